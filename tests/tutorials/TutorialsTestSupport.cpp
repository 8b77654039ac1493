#include "tests/tutorials/TutorialsTestSupport.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Cutscenes/CCutsceneInvoker.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Objects/CHitmapImage.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Porting/WallpaperGenerator.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/QuietEventReporter.h"
#include "tests/support/TestHost.h"

namespace Tovra::Test
{
namespace
{
void WriteArrowPicture(const std::filesystem::path& content)
{
    auto picture = std::make_shared<SImageData>();
    picture->width = static_cast<int32_t>(kArrowPictureWidth);
    picture->height = static_cast<int32_t>(kArrowPictureHeight);
    picture->bpp = 3;
    picture->size = picture->width * picture->height * 3;
    picture->format = "RGB";
    picture->pixels.assign(static_cast<size_t>(picture->size), 128);
    WallpaperGenerator::WriteJpeg(picture, (content / kArrowPicture).string());

    SImageData mask;
    mask.width = 40;
    mask.height = 2;
    mask.bpp = 4;
    mask.pixels.assign(static_cast<size_t>(mask.width * mask.height * mask.bpp), 0);
    for (int x = 0; x < mask.width; ++x)
    {
        if (x < 10 || x >= 24)
            mask.pixels[static_cast<size_t>(mask.width + x) * 4] = 0xFF;
    }
    mask.size = static_cast<int32_t>(mask.pixels.size());
    CHitmapImage hitmap(mask, 1, CHitmapImage::kConvertPrecise);
    std::shared_ptr<IStream> stream = MemoryStream::Create(kArrowHitmap);
    hitmap.WriteBmp(*StreamWriter::Create(stream, false));
    std::ofstream(content / kArrowHitmap, std::ios::binary)
        .write(reinterpret_cast<const char*>(stream->GetData()), static_cast<std::streamsize>(stream->GetSize()));
}

const auto* const g_TutorialsEnvironment =
    AddGameEnvironment({.m_PrepareContent = &WriteArrowPicture, .m_FreshContent = true});

// A host that notes the stretches of time it is told of.
class CScopeHost final : public BaseHost<IHost>
{
public:
    void* GetWindowHandle() const override { return nullptr; }
    int GetClientWidth() const override { return 1024; }
    int GetClientHeight() const override { return 768; }
    std::shared_ptr<IHostActivity> BeginActivity(const std::string& label) override
    {
        Note("scope " + label);
        return std::make_shared<SLabelled>(label);
    }
    void EndActivity(const std::shared_ptr<IHostActivity>& activity) override
    {
        if (auto* labelled = dynamic_cast<SLabelled*>(activity.get()))
            Note("end scope " + labelled->m_Label);
    }

private:
    struct SLabelled final : IHostActivity
    {
        explicit SLabelled(std::string label) : m_Label(std::move(label)) {}
        std::string m_Label;
    };
};

class CJournalReporter final : public CQuietEventReporter
{
public:
    void ReportSkipCutscene(const char* path, int32_t) override { Note(std::string("report skipcutscene ") + path); }
    void ReportStartCutscene(const char* path) override { Note(std::string("report startcutscene ") + path); }
    void ReportSkipTutorial(const char* path) override { Note(std::string("report skiptutorial ") + path); }
};
} // namespace

TV_RTTI_IMPLEMENT(CJournalAction, 0)
TV_RTTI_IMPLEMENT(CTutorialsTarget, 0)
TV_RTTI_IMPLEMENT(CRestartCutsceneAction, 0)

bool CTutorialsTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Value", &CTutorialsTarget::m_Value));
    return true;
}

bool CJournalAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CJournalAction::DoFireAction()
{
    std::shared_ptr<CHierarchyObject> owner = GetParent();
    Note((owner ? owner->GetName() : std::string("?")) + " " + GetCurrentFiringEvent());
    return true;
}

bool CRestartCutsceneAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CRestartCutsceneAction::DoFireAction()
{
    if (std::shared_ptr<CCutsceneInvoker> owner = DynamicCast<CCutsceneInvoker>(GetParent()))
    {
        ++m_Restarts;
        owner->Start();
    }
    return true;
}

std::vector<std::string>& Journal()
{
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

void Note(const std::string& line)
{
    Journal().push_back(line);
}

std::string Prop(const std::string& name, const std::string& value)
{
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

std::string GuidText(const CRttiClass& object)
{
    return GuidToString(object.GetGuid());
}

std::vector<std::string> JournalLines(const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : Journal())
    {
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

STutorialsWorld::STutorialsWorld()
    : m_ProjectHierarchy(CHierarchy::Create(false, false)), m_Input(IInput::Create()),
      m_PreviousInput(SceneServices().m_Input), m_PreviousReporter(SceneServices().m_EventReporter),
      m_PreviousHost(SceneServices().m_Host), m_Host(std::make_unique<CScopeHost>())
{
    m_Project = m_ProjectHierarchy->CreateObject<CProject>("demo", nullptr);
    m_Content = m_ProjectHierarchy->CreateObject<CProject_GameContent>("Content", m_Project);
    m_Project->SetCurrentGameContent(m_Content);
    m_Project->SetActiveHierarchy(h.m_Hierarchy);
    h.m_Hierarchy->SetProject(m_Project);
    SceneServices().m_Input = m_Input;
    SceneServices().m_EventReporter = std::make_shared<CJournalReporter>();
    SceneServices().m_Host = m_Host.get();
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    if (profiles)
    {
        m_PreviousProfile = profiles->GetActiveProfile();
        m_Player = profiles->FindProfile("TutorialsPlayer");
        if (!m_Player)
            m_Player = profiles->CreateNewProfile("TutorialsPlayer");
        profiles->SetActiveProfile(m_Player);
        if (m_Player)
            m_Player->SetTutorialEnabled(true);
    }
    Journal().clear();
}

STutorialsWorld::~STutorialsWorld()
{
    h.m_Hierarchy->Finalize();
    m_Project->SetActiveHierarchy(nullptr);
    m_Project->SetCurrentGameContent(nullptr);
    h.m_Hierarchy->SetProject(nullptr);
    m_ProjectHierarchy->Finalize();
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance(); profiles && m_PreviousProfile)
        profiles->SetActiveProfile(m_PreviousProfile);
    SceneServices().m_Input = m_PreviousInput;
    SceneServices().m_EventReporter = m_PreviousReporter;
    SceneServices().m_Host = m_PreviousHost;
}

void STutorialsWorld::Listen(const std::shared_ptr<CHierarchyObject>& owner, const std::string& list)
{
    Make<CJournalAction>(list + "_Journal", owner);
}

std::shared_ptr<CWidget> STutorialsWorld::MakeWidget(const std::string& name, const vec2& position, const vec2& size,
                                                     const std::shared_ptr<CHierarchyObject>& parent)
{
    auto widget = Make<CWidget>(name, parent);
    widget->SetWidth(size.x);
    widget->SetHeight(size.y);
    widget->SetPositionAbsolute(position);
    return widget;
}

std::shared_ptr<CScenario> STutorialsWorld::MakeScenario(const std::string& name, float seconds,
                                                         const std::shared_ptr<CHierarchyObject>& parent)
{
    auto scenario = Make<CScenario>(name, parent);
    auto target = Make<CTutorialsTarget>(name + "_Target", parent);
    auto track = Make<CTrack>("Track", scenario);
    track->SetTarget(target->GetGuid());
    track->SetProperty("Value", "");
    int index = 0;
    for (const auto& [time, value] : {std::pair{0.0f, 0.0f}, std::pair{seconds, 1.0f}})
    {
        auto key = Make<CKeyFloat>("Key" + std::to_string(index++), track);
        EditFieldText(*key, "Time Offset", std::to_string(time));
        EditFieldText(*key, "Position", std::to_string(value));
    }
    scenario->UpdateDuration();
    return scenario;
}

bool STutorialsWorld::Allows(const CWidget& widget) const
{
    return m_Input->GetWidgetsInputManager()->GetActiveWidgetsFilter()->IsWidgetAllowed(&widget);
}

void STutorialsWorld::SetTutorialsEnabled(bool enabled)
{
    ASSERT_NE(m_Player, nullptr);
    m_Player->SetTutorialEnabled(enabled);
}

bool STutorialsWorld::AreTutorialsEnabled() const
{
    return m_Player && m_Player->IsTutorialEnabled();
}
} // namespace Tovra::Test

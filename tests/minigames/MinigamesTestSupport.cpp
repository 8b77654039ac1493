#include "tests/minigames/MinigamesTestSupport.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/FeaturePack/IAnalyticsService.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IAchievementSink.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Threads/Clock.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/QuietEventReporter.h"

namespace Tovra::Test
{
namespace
{
// A picture whose left column is opaque, for the hitmaps the mahjong piece types generate from it.
constexpr unsigned char kLeftColumnPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x7f, 0xa8, 0x7d, 0x63, 0x00, 0x00, 0x00,
    0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0x0f, 0x04, 0x0c, 0xc8, 0x00, 0x5d, 0x00, 0x00, 0xb7,
    0x6a, 0x07, 0xf9, 0x8e, 0xdc, 0x21, 0xd8, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60,
    0x82};

// Runs during static initialisation, so the environment is registered before any test starts. The
// pointer itself is kept only to have something to initialise.
const auto* const g_MinigamesEnvironment = AddGameEnvironment(
    {.m_PrepareContent =
         [](const std::filesystem::path& content)
     {
         // The two names differ in the case of their letters and extension, while both files hold
         // the same picture.
         for (const char* name : {"tile.png", "TILE2.Png"})
         {
             // Does nothing when the folder is already there, so running it for each name is
             // harmless.
             std::filesystem::create_directories(content / "mahjong");
             std::ofstream(content / "mahjong" / name, std::ios::binary)
                 .write(reinterpret_cast<const char*>(kLeftColumnPng), sizeof(kLeftColumnPng));
         }
     }});

// The time, in milliseconds, that the rig's tick source reports. It lives outside the rig so that
// a lambda without captures can read it.
uint32_t g_GestureClock = 1000;
} // namespace

// ---- CJournalCursor --------------------------------------------------------------------------------------

void CJournalCursor::SetCursorVisible(int32_t layer, bool visible)
{
    m_Lines.push_back((visible ? "show " : "hide ") + std::to_string(layer));
}

void CJournalCursor::RemoveCursor(int32_t layer)
{
    m_Lines.push_back("remove " + std::to_string(layer));
}

// Notes the layer and name only; the points and the number are ignored. The word "image" tells
// this overload from the ones that write "cursor".
bool CJournalCursor::SetCursor(int32_t layer, const std::string& name, const vec2&, const vec2&, float)
{
    m_Lines.push_back("image " + std::to_string(layer) + " " + (name.empty() ? "-" : name));
    return true;
}

// Goes to the overload with a name alone, so its line starts with "cursor" and the point is lost.
bool CJournalCursor::SetCursor(int32_t layer, const std::string& name, const vec2&)
{
    return SetCursor(layer, name);
}

bool CJournalCursor::SetCursor(int32_t layer, const std::string& name)
{
    m_Lines.push_back("cursor " + std::to_string(layer) + " " + (name.empty() ? "-" : name));
    return true;
}

bool CJournalCursor::SetCursor(int32_t layer, int32_t cursorType)
{
    // A type at or past the count becomes an empty name, which the next overload writes as "-".
    return SetCursor(layer, cursorType < kCursorTypeCount ? CursorTypeToString(cursorType) : std::string());
}

// Swaps with an empty list, so each call returns the lines since the last one and leaves the
// journal empty for the next step.
std::vector<std::string> CJournalCursor::Take()
{
    std::vector<std::string> lines;
    lines.swap(m_Lines);
    return lines;
}

// The previous cursor is read in the initialiser list, before the body puts the journal in its
// slot; the destructor gives it back.
SJournalCursorScope::SJournalCursorScope()
    : m_Cursor(std::make_shared<CJournalCursor>()), m_Previous(SceneServices().m_Cursor)
{
    SceneServices().m_Cursor = m_Cursor;
}

SJournalCursorScope::~SJournalCursorScope()
{
    SceneServices().m_Cursor = m_Previous;
}

// ---- Gestures handed to a piece --------------------------------------------------------------------------

SDragGestureEventInfo DragRecordOver(const std::shared_ptr<CWidget>& over)
{
    // A null widget is allowed: source and drop target are then empty and the position keeps its
    // default.
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.source = over;
    drag.dropTarget = over;
    if (over)
        drag.position = over->GetPositionAbsolute();
    return drag;
}

void DragVertically(CWidget& piece, std::initializer_list<float> steps, bool release)
{
    // One record serves the whole drag, so what DragStart writes into it, such as the layer
    // checked below, is still there for the updates and the end.
    SDragGestureEventInfo record;
    piece.DragStart(record);
    EXPECT_EQ(record.layer, CMinigameObject::kDefaultDragRenderGroup);
    // An update before any step, with the delta the record was created with; the steps follow from
    // there.
    piece.DragUpdate(record);
    for (float step : steps)
    {
        record.delta = vec2{0.0f, step};
        piece.DragUpdate(record);
    }
    // Without a release the piece is left in the middle of its drag, for tests that look at that
    // state.
    if (release)
        piece.DragEnd(record);
}

// ---- SGestureRig -----------------------------------------------------------------------------------------

SGestureRig::SGestureRig(SMinigameHierarchy& hierarchy) : m_Hierarchy(hierarchy)
{
    // Each rig starts from the same time, so a test does not depend on how far an earlier one
    // moved the clock.
    g_GestureClock = 1000;
    SetTickSource([] { return g_GestureClock; });
    m_Input = IInput::Create();
    m_Source = std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE);
    m_Input->SetLowLevelSource(m_Source);
    // The same input object fills two service slots, the hierarchy's input and the general one, so
    // code that asks either sees the scripted mouse.
    m_Scope.emplace(SceneServices().m_HierarchyInput, m_Input);
    m_InputScope.emplace(SceneServices().m_Input, m_Input);
    Frame();
}

SGestureRig::~SGestureRig()
{
    // Undoes the constructor backwards: the service slots are restored first, then the source is
    // detached and the input dropped. The tick source goes last, so the teardown still runs on the
    // rig's clock.
    m_InputScope.reset();
    m_Scope.reset();
    m_Input->SetLowLevelSource(nullptr);
    m_Input.reset();
    SetTickSource(nullptr);
}

ILowLevelInput& SGestureRig::Events() const
{
    return *m_Source->m_Listener;
}

void SGestureRig::Frame()
{
    m_Input->Update(m_Hierarchy.m_Hierarchy);
}

// Moves the clock without running a frame; the new time is noticed at the next one.
void SGestureRig::Wait(uint32_t ms)
{
    g_GestureClock += ms;
}

// The pointer arrives in one frame and the button goes down in the next, so the widget under the
// point is known before the press. No time passes here, unlike in MoveTo and Release.
void SGestureRig::Press(const vec2& point)
{
    Events().MouseMove(point, 0);
    Frame();
    Events().MouseButtonDown(point, 0, 0);
    Frame();
}

void SGestureRig::MoveTo(const vec2& point)
{
    Wait(100);
    Events().MouseMove(point, 0);
    Frame();
}

void SGestureRig::Release(const vec2& point)
{
    Wait(100);
    Events().MouseButtonUp(point, 0, 0);
    Frame();
}

// Splits the way into equal parts: from 0 to 300 in 3 steps the pointer stops at 100, 200 and 300,
// so the last move is already at the end. With the release this takes 100 ms for each step plus
// 100. With 0 steps the loop is skipped and the button comes up at the target without a move.
void SGestureRig::Drag(const vec2& from, const vec2& to, int steps)
{
    Press(from);
    for (int step = 1; step <= steps; ++step)
    {
        const float t = static_cast<float>(step) / static_cast<float>(steps);
        MoveTo(from + (to - from) * t);
    }
    Release(to);
}
} // namespace Tovra::Test

// ---- The journal -----------------------------------------------------------------------------------------

namespace Tovra::Test
{
// Built on first use and returned by reference, so callers can both add to it and clear it. It
// outlives single tests, which is why the world's constructor empties it.
std::vector<std::string>& MinigameJournal()
{
    static std::vector<std::string> journal;
    return journal;
}

std::vector<std::string> JournalLines(const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : MinigameJournal())
    {
        // Searching backwards from position 0 can match only at the very start of the line. An
        // empty prefix therefore returns the whole journal.
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

namespace
{
void Note(const std::string& line)
{
    MinigameJournal().push_back(line);
}

class CJournalAchievements final : public IAchievementSink
{
public:
    void Notify(const SAchievementEvent& event) override
    {
        std::string line = "achievement " + EAchievementEvent::ToString(event.Event);
        // Attribute and category are added only when they differ from None and from 9, which keeps
        // the usual line short. An attribute of 2 with category 3 ends in "+2 category 3".
        if (event.Attribute != EAchievementEventAttribute::None)
            line += "+" + std::to_string(event.Attribute);
        if (event.Category != 9)
            line += " category " + std::to_string(event.Category);
        Note(line);
    }
    void ProcessQueue() override {}
    void SaveAchievements() override {}
    bool IsEnabled() const override { return true; }
    void SetContainer(const std::shared_ptr<CAchievementContainer>&) override {}
    std::shared_ptr<CAchievementContainer> GetContainer() const override { return {}; }
};

class CJournalAnalytics final : public IAnalyticsService
{
public:
    void TrackEvent(const char* name, const char* parameters) override
    {
        // Null parameters are written as nothing, but the space before them stays, so the line
        // then ends in a space.
        Note(std::string("analytics ") + name + " " + (parameters != nullptr ? parameters : ""));
    }
    void OnLocationEntered() override {}
    void OnOptionsShown() override {}
    void OnHoGameStarted(const char*) override {}
    void OnHoGameFinished(const char*) override {}
    void OnHoMahjongFinished(const char*) override {}
    // Start, finish and skip are noted under their own words; the remaining callbacks are empty so
    // that they add no lines to compare.
    void OnMinigameStarted(const char* name) override { Note(std::string("started ") + name); }
    void OnMinigameFinished(const char* name) override { Note(std::string("finished ") + name); }
    void OnMinigameSkipped(const char* name) override { Note(std::string("skipped ") + name); }
    void OnHintUsed() override {}
    void OnGameLoaded(int32_t, const char*) override {}
    void OnGameUnloaded(int32_t, const char*) override {}
    void ReportAction() override {}
    void OnCutsceneStarted(const char*) override {}
    void OnCutsceneFinished(const char*) override {}
    void OnCutsceneSkipped(const char*) override {}
    void TrackLinkOpened(const char*) override {}
    void MainMenuEntered() override {}
    void TrackAchievement(const char*) override {}
};

class CJournalFeaturePack final : public IFeaturePack
{
public:
    void OnActivate() override {}
    void OnDeactivate() override {}
    void Update() override {}
    std::shared_ptr<IAnalyticsService> GetAnalyticsService() override { return m_Analytics; }
    std::shared_ptr<IKeyValueReporter> GetKeyValueReporter(int32_t) override { return {}; }
    // One service for the life of the pack, so that repeated requests get the same object.
    std::shared_ptr<IAnalyticsService> m_Analytics = std::make_shared<CJournalAnalytics>();
};

// The minigame records go to the journal; the others are not what these tests are about.
class CJournalReporter final : public CQuietEventReporter
{
public:
    void ReportStartMinigame(const char* path) override { Note(std::string("reporter startmg ") + path); }
    void ReportFinishMinigame(const char* path, int32_t data) override
    {
        Note(std::string("reporter finishmg ") + path + " " + std::to_string(data));
    }
    void ReportSkipMinigame(const char* path, int32_t data) override
    {
        Note(std::string("reporter skipmg ") + path + " " + std::to_string(data));
    }
};
} // namespace

// Runs into the journal as "actions <its event>".
class CJournalAction : public CActionLogic
{
    TV_RTTI_CLASS(CJournalAction, CActionLogic)

protected:
    bool DoFireAction() override
    {
        // The line carries the event being fired, so a test can tell which action list ran.
        // Returning true reports the action as done.
        Note("actions " + GetCurrentFiringEvent());
        return true;
    }
};
TV_RTTI_IMPLEMENT(CJournalAction, 0)
bool CJournalAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// Hears the minigame triggers into the journal.
class CTriggerEar : public CHierarchyObject
{
    TV_RTTI_CLASS(CTriggerEar, CHierarchyObject)

public:
    // Each method names its own trigger in the line, because the call brings no argument that
    // would say which one fired.
    void Started() { Note("trigger Minigame started"); }
    void Stopped() { Note("trigger Minigame stopped"); }
    void Finished() { Note("trigger Minigame finished"); }
    void Skipped() { Note("trigger Minigame skipped"); }
};
TV_RTTI_IMPLEMENT(CTriggerEar, 0)
bool CTriggerEar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Hear connects the triggers by these names, so the two lists have to stay in step.
    type->AddFunction(CreateFunction("Started", &CTriggerEar::Started));
    type->AddFunction(CreateFunction("Stopped", &CTriggerEar::Stopped));
    type->AddFunction(CreateFunction("Finished", &CTriggerEar::Finished));
    type->AddFunction(CreateFunction("Skipped", &CTriggerEar::Skipped));
    return true;
}

std::shared_ptr<CSoundInstance> CJournalSoundManager::Play(const std::string& name, bool)
{
    MinigameJournal().push_back("play " + name);
    // Keeps the instance in the manager, so it lives on when the caller drops the returned pointer
    // and a test can still reach it.
    m_Playing.push_back(std::make_shared<CSoundInstance>());
    return m_Playing.back();
}

// Saves the manager in use before replacing it; from here until the scope ends, sounds played
// through the service are only noted.
SJournalSoundScope::SJournalSoundScope() : m_Previous(SoundServices().m_SoundManager)
{
    SoundServices().m_SoundManager = m_Sounds;
}

SJournalSoundScope::~SJournalSoundScope()
{
    SoundServices().m_SoundManager = m_Previous;
}

std::shared_ptr<IEventReporter> MakeJournalReporter()
{
    return std::make_shared<CJournalReporter>();
}

// Writes "sound", where the sound manager writes "play", so the journal shows which way a sound
// took.
bool CJournalProject::PlayGameSound(const std::string& name)
{
    Note("sound " + name);
    return true;
}

void CJournalProject::RegisterMechanicsSound(const std::string& name)
{
    Note("mechanics " + name);
}

SMinigameWorld::SMinigameWorld()
    : m_PreviousFeaturePack(SceneServices().m_FeaturePack), m_PreviousReporter(SceneServices().m_EventReporter)
{
    m_Project->m_Achievements = std::make_shared<CJournalAchievements>();
    m_Hierarchy->SetProject(m_Project);
    m_Hierarchy->SetName("Loc A");
    SceneServices().m_FeaturePack = std::make_shared<CJournalFeaturePack>();
    SceneServices().m_EventReporter = MakeJournalReporter();
    // Cleared last, after the project and the name are set, so that a test starts with a journal
    // free of setup lines and of those left by earlier tests.
    MinigameJournal().clear();
}

SMinigameWorld::~SMinigameWorld()
{
    SceneServices().m_FeaturePack = m_PreviousFeaturePack;
    SceneServices().m_EventReporter = m_PreviousReporter;
}

// Adds one listener named after the minigame and connects the four triggers to it. A trigger that
// cannot be connected fails the test here, with its name, rather than later as a missing line.
void SMinigameWorld::Hear(const std::shared_ptr<CHierarchyObject>& minigame, const std::vector<std::string>& lists)
{
    auto ear = Make<CTriggerEar>(minigame->GetName() + "Ear");
    for (const auto& [trigger, function] : {std::pair<const char*, const char*>{"Minigame started", "Started"},
                                            {"Minigame stopped", "Stopped"},
                                            {"Minigame finished", "Finished"},
                                            {"Minigame skipped", "Skipped"}})
        EXPECT_TRUE(minigame->ConnectTriggerTo(trigger, ear.get(), function)) << trigger;
    HearLists(minigame, lists);
}

void SMinigameWorld::HearLists(const std::shared_ptr<CHierarchyObject>& object, const std::vector<std::string>& lists)
{
    for (const std::string& list : lists)
        Make<CJournalAction>(list + "_Journal", object);
}

// The project and its content live in a hierarchy of their own, apart from the one under test,
// which is only pointed at the project. The content must exist before it can be made current.
SProjectWorld::SProjectWorld() : m_ProjectHierarchy(CHierarchy::Create(false, false))
{
    m_Project = m_ProjectHierarchy->CreateObject<CProject>("demo", nullptr);
    m_Content = m_ProjectHierarchy->CreateObject<CProject_GameContent>("Content", m_Project);
    m_Project->SetCurrentGameContent(m_Content);
    h->SetProject(m_Project);
}

SProjectWorld::~SProjectWorld()
{
    // The project lets go of its current content before the hierarchy that holds both is
    // finalised.
    m_Project->SetCurrentGameContent(nullptr);
    m_ProjectHierarchy->Finalize();
}

std::string SavedText(SMinigameHierarchy& h)
{
    std::shared_ptr<IStream> stream = MemoryStream::Create("save");
    h->SaveXmlToStream(StreamWriter::Create(stream, false));
    // Uses the stream's size for the length, so the text does not depend on a closing zero byte.
    return std::string(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
}

std::string XmlProperty(const std::string& name, const std::string& value)
{
    // Name and value go in as they are, without escaping, so callers must pass text that is
    // already valid inside XML.
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

std::unique_ptr<SMinigameWorld> LoadedWorld(const std::string& text)
{
    // The world comes first, and its constructor clears the journal; lines noted while the text
    // loads are therefore kept for the test. It lives on the heap, so handing it out neither
    // copies it nor restores the services early.
    auto world = std::make_unique<SMinigameWorld>();
    (*world)->LoadHierarchyFromNode(ParseXmlText(text), true, nullptr);
    return world;
}

std::shared_ptr<CHUD> SMinigameWorld::MakeHUD()
{
    std::shared_ptr<CHUD> hud = Make<CHUD>("HUD");
    hud->OnLoad(); // the HUD registers when it loads
    return hud;
}
} // namespace Tovra::Test

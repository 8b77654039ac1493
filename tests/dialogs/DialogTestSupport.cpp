/*
 * Builds the small game that the dialog tests run in and records what their dialogs do. SetUp
 * loads a project with one location from a map written to the content folder, then adds a separate
 * hierarchy for dialogs with an ear in it. Prepare ties a dialog to that ear and gives it probe
 * actions; both write lines to one shared journal, which the tests read back in order. TearDown
 * takes the parts down again, profiles first and the sound scope last.
 */
#include "tests/dialogs/DialogTestSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
namespace
{
// The initializer of this constant does the registering, so no test has to ask for the
// environment.
const auto* const g_DialogsEnvironment = AddGameEnvironment(
    {.m_PrepareContent =
         [](const std::filesystem::path& content)
     {
         // "Top" sits inside a plain holder and "Lamp" follows it, so the scene the tests expect
         // dialogs in is not simply the root's last child. The stream is a temporary and closes at
         // the end of the statement, which leaves the file complete. Its name must match the one
         // SetUp gives the location.
         std::ofstream(content / "dialogs_location.nilomap")
             << "<HIERARCHY>\n<OBJECT NAME=\"location\" CLASSNAME=\"CHierarchyRoot\" GUID=\"7007:1:0:0:0:0:0:0:0:0:1\">\n"
                " <OBJECT NAME=\"Back\" CLASSNAME=\"CBaseScene2D\" GUID=\"7007:1:0:0:0:0:0:0:0:0:2\"/>\n"
                " <OBJECT NAME=\"Holder\" CLASSNAME=\"CHierarchyObject\" GUID=\"7007:1:0:0:0:0:0:0:0:0:3\">\n"
                "  <OBJECT NAME=\"Top\" CLASSNAME=\"CBaseScene2D\" GUID=\"7007:1:0:0:0:0:0:0:0:0:4\"/>\n"
                " </OBJECT>\n"
                " <OBJECT NAME=\"Lamp\" CLASSNAME=\"CHierarchyObject\" GUID=\"7007:1:0:0:0:0:0:0:0:0:5\"/>\n"
                "</OBJECT>\n</HIERARCHY>\n";
     },
     .m_ScratchUserData = true});
} // namespace

TV_RTTI_IMPLEMENT(CDialogEar, 0)
TV_RTTI_IMPLEMENT(CDialogProbeAction, kClassActionLogic)

std::vector<std::string>& DialogJournal()
{
    // One list lives for the whole run of the program, so entries would pass from test to test if
    // SetUp did not clear it.
    static std::vector<std::string> journal;
    return journal;
}

// Matches at the start of an entry only, so "event OnCancel" leaves out "action OnCancel_probe". A
// longer name with the same start still counts: "event OnDialogHide" also finds "event
// OnDialogHiden".
std::vector<std::string> JournalWith(const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& entry : DialogJournal())
    {
        if (entry.rfind(prefix, 0) == 0)
            found.push_back(entry);
    }
    return found;
}

// Listen connects to these functions by name, so each text here must equal the second text of its
// pair there.
bool CDialogEar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunctionDef("HeardAccept", &CDialogEar::HeardAccept));
    type->AddFunction(CreateFunctionDef("HeardCancel", &CDialogEar::HeardCancel));
    type->AddFunction(CreateFunctionDef("HeardHide", &CDialogEar::HeardHide));
    type->AddFunction(CreateFunctionDef("HeardHiden", &CDialogEar::HeardHiden));
    type->AddFunction(CreateFunctionDef("HeardShow", &CDialogEar::HeardShow));
    type->AddFunction(CreateFunctionDef("HeardSEClick", &CDialogEar::HeardSEClick));
    return true;
}

// One ear can listen to several dialogs. The entries do not say which dialog spoke, so two dialogs
// accepted together give two equal lines.
void CDialogEar::Listen(CRttiClass& dialog)
{
    const char* const pairs[][2] = {{"OnAccept", "HeardAccept"},         {"OnCancel", "HeardCancel"},
                                    {"OnDialogHide", "HeardHide"},       {"OnDialogHiden", "HeardHiden"},
                                    {"OnShow", "HeardShow"},             {"OnSEClick", "HeardSEClick"}};
    for (const auto& pair : pairs)
        dialog.ConnectUniqueTriggerTo(pair[0], this, pair[1], false);
}

void CDialogEar::Write(const char* event)
{
    DialogJournal().push_back(std::string("event ") + event);
}

bool CDialogProbeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// Records the action's own name, so the probe made for "OnOpen" leaves "action OnOpen_probe".
bool CDialogProbeAction::DoFireAction()
{
    DialogJournal().push_back("action " + GetName());
    return true;
}

void DialogStage::SetUp()
{
    DialogJournal().clear();
    m_SoundScope = std::make_unique<CServiceScope<std::shared_ptr<ISoundManager>>>(SoundServices().m_SoundManager,
                                                                                   m_Sounds);
    m_ProjectHierarchy = CHierarchy::Create(false, false);
    m_Project = m_ProjectHierarchy->CreateObject<CProject>("dialogs", nullptr);
    ASSERT_TRUE(m_Project);
    std::shared_ptr<CHierarchyObject> parent = m_Project;
    // Puts a game content object between the project and the location when the fixture asks for
    // it; otherwise the location hangs directly on the project.
    if (InGameContent())
        parent = m_ProjectHierarchy->CreateObject<CProject_GameContent>("Story", m_Project);
    std::shared_ptr<CProject_Hierarchy> location =
        m_ProjectHierarchy->CreateObject<CProject_Hierarchy>("Location", parent);
    ASSERT_TRUE(location);
    location->SetFileName("dialogs_location.nilomap");
    ASSERT_TRUE(m_Project->SetStartUpHierarchy("Location"));
    m_Project->LoadProject();
    // The project loads in the background, and the start-up location is opened only once that has
    // ended.
    while (m_Project->IsLoadingAsync())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_Project->LoadStartUpHierarchy();
    ASSERT_TRUE(Location());
    m_Dialogs = CHierarchy::Create(false, false);
    m_Dialogs->SetProject(m_Project);
    // The root has to exist before the ear, which is created under it.
    m_Dialogs->CreateObject<CHierarchyRoot>("Dialogs", nullptr);
    m_Project->AddDialogHierarchy(0, m_Dialogs);
    m_Ear = m_Dialogs->CreateObject<CDialogEar>("Ear", m_Dialogs->GetRoot());
}

// Also runs when an ASSERT ended SetUp early, hence the checks for members that were not yet set.
void DialogStage::TearDown()
{
    // Every project loads the players again into the one manager of the program: each test leaves none, and
    // deletes them while its project still runs, so that their files go too.
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
    {
        profiles->SetActiveProfile(nullptr);
        // Deletes from the front until none is left; a refused deletion ends the loop, which would
        // otherwise never finish.
        while (profiles->GetProfileCount() > 0 && profiles->DeleteProfile(profiles->GetProfile(0)))
        {
        }
    }
    if (m_Project)
        m_Project->Close(true);
    if (m_Dialogs)
        m_Dialogs->Finalize();
    m_Dialogs.reset();
    m_Project.reset();
    if (m_ProjectHierarchy)
        m_ProjectHierarchy->Finalize();
    m_SoundScope.reset();
}

std::shared_ptr<CHierarchy> DialogStage::Location() const
{
    return std::dynamic_pointer_cast<CHierarchy>(m_Project->GetActiveHierarchy());
}

std::shared_ptr<CBaseScene2D> DialogStage::TopScene() const
{
    return FindObjectNamed<CBaseScene2D>(*Location(), "Top");
}

// Hides the dialog and clears the journal before the ear listens, so the test starts with an empty
// record. This also drops entries of dialogs prepared earlier.
void DialogStage::Prepare(CDialog& dialog)
{
    dialog.Hide();
    DialogJournal().clear();
    m_Ear->Listen(dialog);
    std::shared_ptr<CHierarchyObject> self = dialog.GetSelfAs<CHierarchyObject>();
    for (const char* list : {"OnOpen", "OnAccept", "OnCancel"})
        dialog.GetHierarchy()->CreateObject<CDialogProbeAction>(std::string(list) + "_probe", self);
}

// Sets a reference field from the target's GUID as text. A failed ASSERT returns from this helper
// only, and the calling test goes on.
void Point(CRttiClass& object, const std::string& field, const CHierarchyObject& target, const std::string& group)
{
    const std::shared_ptr<CClassField> found = object.GetTypeInfo()->FindFieldInGroup(group, field);
    ASSERT_TRUE(found) << field;
    ASSERT_TRUE(found->LoadFromString(&object, GuidToString(target.GetGuid()).c_str(), 0, nullptr)) << field;
}

void PointList(CRttiClass& object, const std::string& field,
               const std::vector<std::shared_ptr<CHierarchyObject>>& targets)
{
    const std::shared_ptr<IProperty> property = object.FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    // The count is read anew for each target, so the ids are appended in the given order: three
    // targets in an empty list take places 0, 1 and 2.
    for (const std::shared_ptr<CHierarchyObject>& target : targets)
        ASSERT_TRUE(property->InsertElementId(property->GetElementCount(), target->GetGuid())) << field;
}

void DialogStage::RunFrames(int frames) const
{
    for (int frame = 0; frame < frames; ++frame)
        Location()->Update(1.0f / 60.0f);
}
} // namespace Tovra::Test

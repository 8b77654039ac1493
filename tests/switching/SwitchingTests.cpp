// Location switching, the hierarchy switcher, the fader registry, the dialog hooks and the key handling of
// the project, on projects and maps written into the test's content folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Source/GameObjects/Actions/CSwitchAction.h"
#include "core/Source/GameObjects/Conditions/Condition.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Root/nilo.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/RecordingFeaturePack.h"

using namespace Tovra;
namespace fs = std::filesystem;

namespace
{
void WriteSwitchingFixtures();

// Initialised before main, so the environment is registered by the time the tests start.
// WriteSwitchingFixtures reads the node GUID strings further down, which are initialised after
// this pointer; the callback must therefore not be called during static initialisation.
const auto* const g_Environment = Tovra::Test::AddEngineEnvironment(
    {.m_PrepareContent = [](const fs::path&) { WriteSwitchingFixtures(); }, .m_ScratchUserData = true});

// The shared log capture, with whole-line lookups: the order of the switch's lines is what these tests check.
class CLogCapture
{
public:
    std::vector<std::string> Lines() const { return m_Log.Lines(); }
    // The first line equal to text as a whole, or -1. Since -1 is less than any real index, an
    // order check has to make sure that its first line was found at all.
    int IndexOf(const std::string& text) const
    {
        const std::vector<std::string> lines = Lines();
        for (size_t i = 0; i < lines.size(); ++i)
        {
            if (lines[i] == text)
                return static_cast<int>(i);
        }
        return -1;
    }
    int CountOf(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : Lines())
            count += line == text ? 1 : 0;
        return count;
    }

private:
    Tovra::Test::CCapturedLog m_Log;
};

void WriteContent(const std::string& name, const std::string& text)
{
    std::ofstream(fs::path("content") / name, std::ios::trunc) << text;
}

// group tells the files apart and index the objects within one: Guid(3, 10) is
// "77:3:0:0:0:0:0:0:0:0:10". A map added to a project needs a group of its own, or its objects
// would share GUIDs with another map's.
std::string Guid(int group, int index)
{
    return "77:" + std::to_string(group) + ":0:0:0:0:0:0:0:0:" + std::to_string(index);
}

// A map file: a root holding a scene with one switcher per target node GUID ("S0", "S1", ...).
std::string MapXml(const std::string& name, int id, const std::vector<std::string>& targets,
                   const std::string& extraSwitcherProperties = "")
{
    // Index 1 is the root and 2 the scene. The scene's name matters, because the fixture looks
    // switchers up as "Scene.S0".
    std::string xml = "<HIERARCHY><OBJECT NAME=\"" + name + "\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" +
                      Guid(id, 1) + "\"><OBJECT NAME=\"Scene\" CLASSNAME=\"CBaseScene2D\" GUID=\"" +
                      Guid(id, 2) + "\">";
    // The hall's map, made with id 3 and the targets kCellarNode and kVoidNode, gets S0 with
    // Guid(3, 10) leading to the cellar and S1 with Guid(3, 11) leading to the void node. Without
    // targets the scene stays empty, as in the intro map.
    for (size_t i = 0; i < targets.size(); ++i)
    {
        xml += "<OBJECT NAME=\"S" + std::to_string(i) + "\" CLASSNAME=\"CHierarchySwitcher\" GUID=\"" +
               Guid(id, 10 + static_cast<int>(i)) + "\"><SCHEMA><PROPERTY NAME=\"Logic.Target\">" +
               targets[i] + "</PROPERTY>" + extraSwitcherProperties + "</SCHEMA></OBJECT>";
    }
    return xml + "</OBJECT></OBJECT></HIERARCHY>";
}

// These GUIDs name the project's nodes and also stand in the maps as the switchers' targets, which
// ties the two kinds of file together. Index 1 of the group is the project itself.
const std::string kMenuNode = Guid(1, 2);
const std::string kHallNode = Guid(1, 3);
const std::string kCellarNode = Guid(1, 4);
const std::string kVoidNode = Guid(1, 5);
const std::string kIntroNode = Guid(1, 6);

std::string NodeXml(const char* name, const char* className, const std::string& guid, const char* file,
                    const char* extra = "")
{
    return std::string("<OBJECT NAME=\"") + name + "\" CLASSNAME=\"" + className + "\" GUID=\"" + guid +
           "\"><SCHEMA><PROPERTY NAME=\"Filename\">" + file + "</PROPERTY>" + extra + "</SCHEMA></OBJECT>";
}

// The file system lists its folder once, when the engine starts, so every fixture file is written first.
void WriteSwitchingFixtures()
{
    // Two projects with the same nodes and GUIDs; they differ in the hall's map, whose switchers
    // are stored raised in the second. Both call their project object "switching", so the fixture
    // finds the nodes by the same paths in either.
    for (const bool raised : {false, true})
    {
        const std::string hall = raised ? "hallraised.nilomap" : "hall.nilomap";
        const std::string extra = raised ? "<PROPERTY NAME=\"Logic.Active\">1</PROPERTY>" : "";
        WriteContent(hall, MapXml("hall", 3, {kCellarNode, kVoidNode}, extra));
        WriteContent(
            raised ? "raised.niloproject" : "switching.niloproject",
            "<HIERARCHY><OBJECT NAME=\"switching\" CLASSNAME=\"CProject\" GUID=\"" + Guid(1, 1) +
                "\"><SCHEMA><PROPERTY NAME=\"StartUp Hierarchy\">" + kMenuNode + "</PROPERTY></SCHEMA>" +
                NodeXml("MainMenu", "CProject_Hierarchy", kMenuNode, "menu.nilomap",
                        "<PROPERTY NAME=\"Is Main Menu\">1</PROPERTY>") +
                NodeXml("Hall", "CProject_Location", kHallNode, hall.c_str()) +
                NodeXml("Cellar", "CProject_Location", kCellarNode, "cellar.nilomap") +
                NodeXml("Void", "CProject_Location", kVoidNode, "") +
                NodeXml("Intro", "CProject_CutScene", kIntroNode, "intro.nilomap") + "</OBJECT></HIERARCHY>");
    }
    // A game with no menu: it starts in a location of its content, whose HUD is a map of its own.
    const std::string content = "<OBJECT NAME=\"Standard\" CLASSNAME=\"CProject_GameContent\" GUID=\"" +
                                Guid(8, 2) + "\"><SCHEMA><PROPERTY NAME=\"Content Type\">0</PROPERTY></SCHEMA>";
    // content leaves its OBJECT element open, and the first of the two closing tags after the HUD
    // closes it, so Room and HUD lie inside the game content. Apart from their names, the two
    // files differ in Room's class alone.
    for (const bool inCutScene : {false, true})
        WriteContent(inCutScene ? "hudcutscene.niloproject" : "hudstart.niloproject",
                     "<HIERARCHY><OBJECT NAME=\"hudstart\" CLASSNAME=\"CProject\" GUID=\"" + Guid(8, 1) +
                         "\"><SCHEMA><PROPERTY NAME=\"StartUp Hierarchy\">" + Guid(8, 3) +
                         "</PROPERTY></SCHEMA>" + content +
                         NodeXml("Room", inCutScene ? "CProject_CutScene" : "CProject_Location", Guid(8, 3),
                                 "room.nilomap") +
                         NodeXml("HUD", "CProject_HUD", Guid(8, 4), "hudmap.nilomap") +
                         "</OBJECT></OBJECT></HIERARCHY>");
    // TopScene2D is listed first, so the start-up test, which expects it last, cannot pass on the
    // order of the file alone.
    WriteContent("room.nilomap", "<HIERARCHY><OBJECT NAME=\"room\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" +
                                     Guid(9, 1) + "\"><OBJECT NAME=\"TopScene2D\" CLASSNAME=\"CBaseScene2D\" GUID=\"" +
                                     Guid(9, 2) + "\"/><OBJECT NAME=\"Scene\" CLASSNAME=\"CBaseScene2D\" GUID=\"" +
                                     Guid(9, 3) + "\"/></OBJECT></HIERARCHY>");
    WriteContent("hudmap.nilomap", "<HIERARCHY><OBJECT NAME=\"hud\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" +
                                       Guid(10, 1) + "\"><OBJECT NAME=\"HUDScene\" CLASSNAME=\"CBaseScene2D\" GUID=\"" +
                                       Guid(10, 2) + "\"/></OBJECT></HIERARCHY>");
    WriteContent("menu.nilomap", MapXml("menu", 2, {kHallNode}));
    WriteContent("cellar.nilomap", MapXml("cellar", 4, {kHallNode}));
    WriteContent("intro.nilomap", MapXml("intro", 6, {}));
    WriteContent("loaded.nilomap", "<HIERARCHY><OBJECT NAME=\"r\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" +
                                       Guid(50, 1) +
                                       "\"><OBJECT NAME=\"Old\" CLASSNAME=\"CHierarchySwitcher\" GUID=\"" +
                                       Guid(50, 2) + "\"/></OBJECT></HIERARCHY>");
}

// A project of maps outside any game content: the main menu, a hall, a cellar, a node without a map and a
// cut-scene. The main menu starts; its switcher S0 leads to the hall, the hall's S0 to the cellar and its S1
// to the node without a map.
class SwitchingProject : public ::testing::Test
{
protected:
    // Takes the project from its file to its first map. A failed ASSERT in here keeps the test
    // body from running, so the tests may use m_Project, m_Menu and m_Intro without checking them
    // again.
    void SetUp() override
    {
        m_Project = Tovra::Test::EngineRoot()->LoadProject(m_ProjectFile, 0, 0);
        ASSERT_TRUE(m_Project);
        m_Hierarchy = m_Project->GetHierarchy();
        m_Intro = DynamicCast<CProject_Hierarchy>(m_Hierarchy->FindObjectByPath("switching.Intro"));
        m_Menu = DynamicCast<CProject_Hierarchy>(m_Hierarchy->FindObjectByPath("switching.MainMenu"));
        ASSERT_TRUE(m_Intro && m_Menu);
        m_Project->LoadProject();
        // Waits for at most 5000 sleeps of a millisecond, so a load that never ends fails the test
        // and does not hang the run.
        for (int i = 0; i < 5000 && m_Project->IsLoadingAsync(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(m_Project->IsLoadingAsync());
        m_Project->LoadStartUpHierarchy();
        ASSERT_EQ(ActiveName(), "menu");
    }
    void TearDown() override
    {
        // Google Test calls TearDown even after a failed SetUp, when m_Project may still be null.
        if (m_Project && !m_Project->IsClosed())
            m_Project->Close(true);
    }

    std::shared_ptr<CHierarchy> Active() const
    {
        return std::dynamic_pointer_cast<CHierarchy>(m_Project->GetActiveHierarchy());
    }
    std::shared_ptr<CHierarchySwitcher> Switcher(const std::string& name) const
    {
        // Looks in the map that is active now, so "S0" means another object after a switch. Null
        // when there is no active map or no such switcher in it, for instance because a test
        // destroyed it.
        std::shared_ptr<CHierarchy> active = Active();
        return active ? DynamicCast<CHierarchySwitcher>(active->FindObjectByPath("Scene." + name)) : nullptr;
    }
    std::string ActiveName() const
    {
        std::shared_ptr<CHierarchy> active = Active();
        return active && active->GetRoot() ? active->GetRoot()->GetName() : std::string();
    }
    // Goes to the hall, takes its way on to the cellar ("S1") away and goes to the cellar by the other; the
    // hall's map as it was left, or null where a step did not come.
    std::shared_ptr<CHierarchy> ChangeTheHallAndGoToTheCellar()
    {
        // The destroyed switcher is a mark on this copy of the map: if "S1" is there when the hall
        // is entered again, the map was read from its file and not taken up as it was left.
        Click("S0");
        RunFrames(1);
        if (ActiveName() != "hall")
            return nullptr;
        // Returned as a shared pointer, so the old map's address cannot be given to a new one
        // while a test compares the two.
        const std::shared_ptr<CHierarchy> hall = Active();
        hall->DestroyObject(Switcher("S1"));
        Click("S0");
        RunFrames(1);
        return ActiveName() == "cellar" ? hall : nullptr;
    }
    void RunFrames(int frames)
    {
        // A frame is a sixtieth of a second, so a scenario of 0.05 s takes three of them.
        for (int i = 0; i < frames; ++i)
            m_Project->UpdateProject(1.0 / 60.0);
    }
    void Click(const std::string& name)
    {
        std::shared_ptr<CHierarchySwitcher> switcher = Switcher(name);
        // The ASSERT leaves this method alone: after a missing switcher the test counts as failed,
        // but its body runs on.
        ASSERT_TRUE(switcher) << name;
        switcher->FireClickEvents(CHierarchySwitcher::kMouseClick, vec2{});
    }

    // SetUp reads this name, so a derived fixture has to change it in its constructor.
    std::string m_ProjectFile = "switching.niloproject";
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CProject_Hierarchy> m_Menu;
    std::shared_ptr<CProject_Hierarchy> m_Intro;
};
} // namespace

TEST_F(SwitchingProject, ClickedSwitcherSwitchesOnTheNextFrameWithoutAFader)
{
    std::shared_ptr<CHierarchySwitcher> play = Switcher("S0");
    ASSERT_TRUE(play);
    ASSERT_EQ(m_Project->GetSwitchers().size(), 1u);
    CLogCapture log;
    play->FireClickEvents(CHierarchySwitcher::kMouseClick, vec2{});
    // The click raises the switcher and does not change the map; the switch itself belongs to the
    // project's next update.
    EXPECT_TRUE(play->IsActive());
    RunFrames(1);
    EXPECT_EQ(ActiveName(), "hall");
    EXPECT_EQ(m_Project->GetCurrentNode()->GetName(), "Hall");
    EXPECT_FALSE(play->IsActive()) << "the project consumes the raised switcher";
    const int fade = log.IndexOf("Call NotifyOnFadeOutEnd");
    const int connected = log.IndexOf("Trigger SwitchMap connected");
    const int start = log.IndexOf("Starting switch map");
    const int done = log.IndexOf("Switch done!");
    // One check against -1 is enough: a missing later line would have index -1 and fail the
    // comparison with the line before it.
    EXPECT_GE(fade, 0);
    EXPECT_LT(fade, connected);
    EXPECT_LT(connected, start);
    EXPECT_LT(start, done);
    EXPECT_EQ(m_Project->GetSwitchers().size(), 2u) << "the hall's switchers replace the menu's";
    EXPECT_FLOAT_EQ(m_Project->GetRenderToBitmapCountdown(), 2.0f);
}

// Work polled on the project's working thread (a background save or load) holds every switch: the raised
// switcher stays raised and is taken at the first frame after the work is done.
TEST_F(SwitchingProject, RaisedSwitcherWaitsWhileTheWorkingThreadHasWork)
{
    // The poller has no work of its own. Its connection to the trigger is what the project takes
    // for work in progress, and "Hide" names the method that the trigger calls.
    std::shared_ptr<CHierarchy> menu = Active();
    std::shared_ptr<CHierarchyObject2D> poller = menu->CreateObject<CHierarchyObject2D>("Poller", menu->GetRoot());
    ASSERT_TRUE(m_Project->ConnectTriggerTo("UpdateWorkingThread", poller.get(), "Hide"));
    Click("S0");
    RunFrames(3);
    EXPECT_EQ(ActiveName(), "menu");
    EXPECT_TRUE(Switcher("S0")->IsActive());
    m_Project->DisconnectTriggerFrom("UpdateWorkingThread", poller.get(), "Hide");
    // There is no second click: the switcher was left raised, and one frame is enough to take it.
    RunFrames(1);
    EXPECT_EQ(ActiveName(), "hall");
}

TEST_F(SwitchingProject, SwitcherWhoseTargetIsItsOwnLocationDoesNothing)
{
    std::shared_ptr<CHierarchySwitcher> play = Switcher("S0");
    // Points the menu's switcher at the menu's own node. The refusal already shows at the click,
    // which leaves the switcher down, and not first at the switch.
    play->SetTarget(m_Menu);
    play->FireClickEvents(CHierarchySwitcher::kMouseClick, vec2{});
    EXPECT_FALSE(play->IsActive());
    RunFrames(2);
    EXPECT_EQ(ActiveName(), "menu");
}

TEST_F(SwitchingProject, TargetWithoutAMapFallsBackToTheMainMenu)
{
    // The menu has no way to the void node, so the test goes through the hall, whose S1 leads
    // there.
    Click("S0");
    RunFrames(1);
    ASSERT_EQ(ActiveName(), "hall");
    CLogCapture log;
    Click("S1");
    // This frame finds no map and asks for the main menu. The switch to the menu takes the next
    // frame, which is why the request can be seen in between.
    RunFrames(1);
    EXPECT_GE(log.IndexOf("Next map not found"), 0);
    EXPECT_TRUE(m_Project->IsMainMenuRequested());
    RunFrames(1);
    EXPECT_EQ(ActiveName(), "menu") << "the player is not left without a map";
    EXPECT_FALSE(m_Project->IsMainMenuRequested());
    EXPECT_EQ(log.CountOf("Switch done!"), 2);
}

namespace
{
struct SwitchingProjectWithRaisedSwitchers : SwitchingProject
{
    // Runs after the base has set the default name and before SetUp reads it, so this project file
    // is the one loaded.
    SwitchingProjectWithRaisedSwitchers() { m_ProjectFile = "raised.niloproject"; }
};
} // namespace

// A switcher saved while raised would start a switch the moment its map is entered.
TEST_F(SwitchingProjectWithRaisedSwitchers, EnteringAMapLowersSwitchersSavedActive)
{
    Click("S0");
    RunFrames(1);
    ASSERT_EQ(ActiveName(), "hallraised");
    // Both switchers are stored with Logic.Active 1; left raised, they would take the player on to
    // the cellar or the void node.
    EXPECT_FALSE(Switcher("S0")->IsActive());
    EXPECT_FALSE(Switcher("S1")->IsActive());
    RunFrames(3);
    EXPECT_EQ(ActiveName(), "hallraised");
}

TEST_F(SwitchingProject, TransitionScenarioHoldsTheSwitchUntilItEnds)
{
    std::shared_ptr<CHierarchySwitcher> play = Switcher("S0");
    std::shared_ptr<CHierarchy> menu = Active();
    std::shared_ptr<CScenario> transition = menu->CreateObject<CScenario>("Transition", menu->GetRoot());
    // Three frames long: the scenario still runs after the two frames below and ends within the
    // four that follow.
    transition->SetForcedTime(0.05f);
    // Sets the field by name through the type information, with the scenario's GUID as text, the
    // form in which the maps above store a switcher's target.
    play->GetTypeInfo()
        ->FindFieldInGroup("Logic", "On Switch Target Scenario")
        ->LoadFromString(play.get(), GuidToString(transition->GetGuid()).c_str(), 0, nullptr);
    play->FireClickEvents(CHierarchySwitcher::kMouseClick, vec2{});
    // With a scenario to play first, the click starts it and leaves the switcher down; the end of
    // the scenario raises it.
    EXPECT_FALSE(play->IsActive());
    EXPECT_TRUE(transition->IsPlaying());
    RunFrames(2);
    EXPECT_EQ(ActiveName(), "menu");
    RunFrames(4); // the scenario ends, raises the switcher, and the next frame switches
    EXPECT_EQ(ActiveName(), "hall");
}

TEST_F(SwitchingProject, FadeOutFaderDelaysTheSwitchUntilItsEnd)
{
    std::shared_ptr<CHierarchy> menu = Active();
    std::shared_ptr<CFaderScenario> fadeOut = menu->CreateObject<CFaderScenario>("FadeOut", menu->GetRoot());
    fadeOut->SetFader(1, 2); // a node named "MainMenu" fades at the main menu's level
    // Six frames. The first frame below starts the fade, and the ten after it outlast the rest and
    // leave room for the switch.
    fadeOut->SetForcedTime(0.1f);
    CLogCapture log;
    // A fader joins its project when its location is entered. This one was made after the menu was
    // entered, so it is registered by hand.
    m_Project->RegisterFader(fadeOut);
    EXPECT_GE(log.IndexOf("Scenario was registered: menu.FadeOut"), 0);
    EXPECT_FLOAT_EQ(m_Project->GetFaderDuration(1, 2), 0.1f);
    Click("S0");
    RunFrames(1);
    EXPECT_GE(log.IndexOf("Play FadeOut fader"), 0);
    EXPECT_TRUE(m_Project->IsFadeInProgress());
    EXPECT_EQ(ActiveName(), "menu");
    RunFrames(10);
    EXPECT_EQ(ActiveName(), "hall");
    EXPECT_FALSE(m_Project->IsFadeInProgress());
}

TEST_F(SwitchingProject, SwitchActionRaisesTheSwitcherAndMarksItWhenAllowed)
{
    std::shared_ptr<CHierarchySwitcher> play = Switcher("S0");
    std::shared_ptr<CHierarchy> menu = Active();
    std::shared_ptr<CSwitchAction> action = menu->CreateObject<CSwitchAction>("Go", menu->GetRoot());
    // SetTarget takes other objects too, as the last check shows with the root; whether the target
    // is a switcher counts when the action fires.
    action->SetTarget(play);
    // Allowing the switch on save is what makes the action leave its mark on the switcher.
    action->SetAllowSwitchOnSave(true);
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(play->IsActive());
    EXPECT_TRUE(play->HasSwitchActionMark());
    play->SetActive(false);
    EXPECT_FALSE(play->HasSwitchActionMark()) << "a change of Active drops the mark";

    action->SetTarget(menu->GetRoot());
    EXPECT_FALSE(action->FireAction()) << "an action whose target is no switcher does nothing";
}

namespace
{
// Differs from CDialog in one answer, that it may be accepted by key, so the two dialogs in the
// test below differ in nothing but the rule for Enter.
class CEnterDialog final : public CDialog
{
    TV_RTTI_CLASS(CEnterDialog, CDialog)

public:
    bool CanAcceptByKey() const override { return true; }
};
TV_RTTI_IMPLEMENT(CEnterDialog, 0)
bool CEnterDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace

TEST_F(SwitchingProject, EnterClosesOnlyDialogsThatAcceptByKeyAndEscapeClosesTheTopDialog)
{
    std::shared_ptr<CHierarchy> menu = Active();
    std::shared_ptr<CDialog> plain = menu->CreateObject<CDialog>("Plain", menu->GetRoot());
    std::shared_ptr<CDialog> info = menu->CreateObject<CEnterDialog>("Info", menu->GetRoot());
    plain->ShowDialog(menu, 0.0f);
    // Key 19 is Enter; 23, further down, is Escape.
    m_Project->HandleKey(19, 0, false);
    RunFrames(2);
    EXPECT_EQ(menu->GetTopDialog(), plain) << "Enter leaves a plain dialog open";
    // Shown over the plain dialog, which becomes the top dialog again once this one is hidden.
    info->ShowDialog(menu, 0.0f);
    m_Project->HandleKey(19, 0, false);
    RunFrames(20);
    EXPECT_EQ(menu->GetTopDialog(), plain) << "Enter hid the info dialog";
    m_Project->HandleKey(23, 0, false);
    RunFrames(20);
    EXPECT_FALSE(menu->GetTopDialog());
}

// ---- Templates and dialog hierarchies ------------------------------------------------------------------

TEST(ProjectTemplates, SuffixesFollowTheContentType)
{
    struct SCase
    {
        std::vector<std::string> m_Present;
        int32_t m_ContentType;
        const char* m_Expected;
    };
    // Type 2 tries _Extras, _CE, _SE and the bare name in turn, type 1 starts at _CE and type 0 at
    // _SE, while type 4 takes the bare name. So type 1 with Item, Item_SE and Item_Extras present
    // gives Item_SE: _Extras is passed over, and _CE is not there.
    const SCase cases[] = {
        {{"Item", "Item_SE", "Item_CE", "Item_Extras"}, 2, "Item_Extras"},
        {{"Item", "Item_SE", "Item_CE"}, 2, "Item_CE"},
        {{"Item", "Item_SE"}, 2, "Item_SE"},
        {{"Item"}, 2, "Item"},
        {{"Item", "Item_SE", "Item_CE", "Item_Extras"}, 1, "Item_CE"},
        {{"Item", "Item_SE", "Item_Extras"}, 1, "Item_SE"},
        {{"Item", "Item_CE"}, 0, "Item"},
        {{"Item", "Item_SE", "Item_CE"}, 0, "Item_SE"},
        {{"Item", "Item_SE", "Item_CE"}, 4, "Item"},
        {{"Item_CE"}, 0, ""},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(std::string("type ") + std::to_string(row.m_ContentType) + " expects " + row.m_Expected);
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
        std::shared_ptr<CProject> project = hierarchy->CreateObject<CProject>("p", nullptr);
        std::shared_ptr<CHierarchy> templates = CHierarchy::Create(false, false);
        templates->EnsureRoot();
        for (const std::string& name : row.m_Present)
            templates->CreateObject<CHierarchyObject>(name, templates->GetRoot());
        project->AddTemplatesHierarchy(templates);
        std::shared_ptr<CHierarchyObject> found = project->FindTemplate("Item", row.m_ContentType);
        EXPECT_EQ(found ? found->GetName() : std::string(), row.m_Expected);
        templates->Finalize();
        hierarchy->Finalize();
    }
}

TEST(ProjectTemplates, MissingTemplatesHierarchyIsReported)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    // No templates hierarchy is added to this project; the lookup has to log that and give null.
    std::shared_ptr<CProject> project = hierarchy->CreateObject<CProject>("p", nullptr);
    CLogCapture log;
    EXPECT_FALSE(project->FindTemplate("Item", 0));
    EXPECT_GE(log.IndexOf("No templates hierarchy registered!"), 0);
    hierarchy->Finalize();
}

TEST(ProjectDialogs, SecondDialogHierarchyOfAContentTypeIsRefusedAndTheFirstStays)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    std::shared_ptr<CProject> project = hierarchy->CreateObject<CProject>("p", nullptr);
    std::shared_ptr<CHierarchy> first = CHierarchy::Create(false, false);
    first->EnsureRoot();
    std::shared_ptr<CDialog> quit = first->CreateObject<CDialog>("Quit", first->GetRoot());
    std::shared_ptr<CHierarchy> second = CHierarchy::Create(false, false);
    second->EnsureRoot();
    second->CreateObject<CDialog>("Other", second->GetRoot());
    CLogCapture log;
    // A null hierarchy must not take the place of content type 0; if it did, first would be the
    // one refused.
    project->AddDialogHierarchy(0, nullptr);
    project->AddDialogHierarchy(0, first);
    project->AddDialogHierarchy(0, second);
    EXPECT_GE(log.IndexOf("Dialogs hierarchy for this game content(0) already exists!"), 0);
    EXPECT_EQ(project->FindDialog("CDialog"), quit);
    EXPECT_FALSE(project->FindDialog("CNoSuchDialogClass"));
    first->Finalize();
    second->Finalize();
    hierarchy->Finalize();
}

// The first dialog of a class in the walk order (an object before its children, a child's whole subtree
// before its next sibling), passing over objects of the class that are no dialog.
TEST(ProjectDialogs, FindDialogReturnsTheFirstDialogOfTheClassInTreeOrder)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    std::shared_ptr<CProject> project = hierarchy->CreateObject<CProject>("p", nullptr);
    std::shared_ptr<CHierarchy> dialogs = CHierarchy::Create(false, false);
    dialogs->EnsureRoot();
    // Group, Plain, Deep and Inner are nested in that order below the root, and Sibling is the
    // root's second child. A walk level by level would meet Sibling before Deep, and one from the
    // leaves up would meet Inner first.
    std::shared_ptr<CHierarchyObject> group = dialogs->CreateObject<CHierarchyObject>("Group", dialogs->GetRoot());
    std::shared_ptr<CHierarchyObject> plain = dialogs->CreateObject<CHierarchyObject>("Plain", group);
    std::shared_ptr<CDialog> deep = dialogs->CreateObject<CDialog>("Deep", plain);
    dialogs->CreateObject<CDialog>("Inner", deep);
    std::shared_ptr<CDialog> sibling = dialogs->CreateObject<CDialog>("Sibling", dialogs->GetRoot());
    project->AddDialogHierarchy(0, dialogs);
    struct SCase
    {
        const char* m_Class;
        std::shared_ptr<CDialog> m_Expected;
    };
    // The lookup also counts derived classes: Deep is created as a CDialog and is found as a
    // CWidget and as a CHierarchyObject.
    const SCase cases[] = {
        {"CDialog", deep},          // below two plain objects, yet before the root's later child
        {"CHierarchyObject", deep}, // the root, the group and the plain object are of the class, no dialog
        {"CWidget", deep},
        {"CNoSuchDialogClass", nullptr},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.m_Class);
        EXPECT_EQ(project->FindDialog(row.m_Class), row.m_Expected);
    }
    dialogs->Finalize();
    hierarchy->Finalize();
}

// ---- Fader registry ------------------------------------------------------------------------------------

TEST(ProjectFaders, RegistryKeepsOneFaderPerKindAndLevel)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    std::shared_ptr<CProject> project = hierarchy->CreateObject<CProject>("p", nullptr);
    std::shared_ptr<CFaderScenario> first = hierarchy->CreateObject<CFaderScenario>("First", project);
    std::shared_ptr<CFaderScenario> second = hierarchy->CreateObject<CFaderScenario>("Second", project);
    std::shared_ptr<CFaderScenario> high = hierarchy->CreateObject<CFaderScenario>("High", project);
    // first and second claim the same place, kind 1 at level 0; high has the same kind at level 3.
    first->SetFader(1, 0);
    second->SetFader(1, 0);
    high->SetFader(1, 3);
    EXPECT_FLOAT_EQ(project->GetFaderDuration(1, 0), 0.5f) << "no fader registered";

    CLogCapture log;
    project->RegisterFader(first);
    project->RegisterFader(first);
    EXPECT_EQ(log.CountOf("Scenario was registered: p.First"), 1) << "registering again changes nothing";
    project->RegisterFader(second);
    // A replacement logs four lines in a row. The checks from overwrite + 1 to overwrite + 3 fix
    // their order and that no other line comes between them.
    const int overwrite = log.IndexOf("Registering of fader scenario will overwrite previous data");
    ASSERT_GE(overwrite, 0);
    EXPECT_EQ(log.IndexOf("  previous: p.First"), overwrite + 1);
    EXPECT_EQ(log.IndexOf("  new:      p.Second"), overwrite + 2);
    EXPECT_EQ(log.IndexOf("Scenario was registered: p.Second"), overwrite + 3);
    EXPECT_EQ(project->GetFader(1, 0), second);
    EXPECT_FALSE(project->GetFader(0, 0));

    project->RegisterFader(high);
    // Level 3 is logged like the others, yet GetFader has nothing for it, so the log line does not
    // prove that a fader can be looked up.
    EXPECT_GE(log.IndexOf("Scenario was registered: p.High"), 0);
    EXPECT_FALSE(project->GetFader(1, 3));

    // first has lost its place to second. Unregistering it now must not empty the place, which
    // belongs to second.
    project->UnregisterFader(first);
    EXPECT_GE(log.IndexOf("Try to unregister not registered scenario"), 0);
    EXPECT_GE(log.IndexOf("  scenario: p.First"), 0);
    EXPECT_EQ(project->GetFader(1, 0), second);
    project->UnregisterFader(second);
    EXPECT_GE(log.IndexOf("Scenario was unregistered: p.Second"), 0);
    EXPECT_FALSE(project->GetFader(1, 0));
    hierarchy->Finalize();
}

TEST(ProjectFaders, AFaderJoinsItsHierarchysProjectOnEnteringAndLeavesItWhenDestroyed)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    std::shared_ptr<CProject> project = hierarchy->CreateObject<CProject>("p", nullptr);
    // The fader lives in a hierarchy other than the project's, as a map's faders do, and
    // SetProject ties that hierarchy to the registry.
    std::shared_ptr<CHierarchy> scene = CHierarchy::Create(true, false);
    scene->SetProject(project);
    std::shared_ptr<CFaderScenario> fader = scene->CreateObject<CFaderScenario>("Fade", scene->GetRoot());
    fader->SetFader(1, 2);
    fader->EnterLocation();
    EXPECT_EQ(project->GetFader(1, 2), fader);
    // The test makes no call to UnregisterFader: destroying the object has to be enough, or the
    // registry would go on giving out a dead fader.
    scene->DestroyObject(fader);
    EXPECT_FALSE(project->GetFader(1, 2));
    scene->Finalize();
    hierarchy->Finalize();
}

TEST(ProjectFaders, FadeOutWithoutAFaderConnectsTheSwitchAtOnce)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    std::shared_ptr<CProject> project = hierarchy->CreateObject<CProject>("p", nullptr);
    CLogCapture log;
    // Kind 1 is the fade-out. With nothing to play, the end of the fade is handled inside this
    // call: no frame is run before the checks.
    project->PlayFader(1, nullptr);
    EXPECT_FALSE(project->IsFadeInProgress());
    EXPECT_GE(log.IndexOf("Call NotifyOnFadeOutEnd"), 0);
    EXPECT_GE(log.IndexOf("Trigger SwitchMap connected"), 0);
    hierarchy->Finalize();
}

// ---- Switcher on its own -------------------------------------------------------------------------------

namespace
{
class CRefusingCondition final : public CCondition
{
    TV_RTTI_CLASS(CRefusingCondition, CCondition)

public:
    // Refuses whatever the state, so a switcher with this condition below it cannot have its
    // conditions met.
    bool CheckCondition() override { return false; }
};
TV_RTTI_IMPLEMENT(CRefusingCondition, 0)
bool CRefusingCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

std::shared_ptr<CHierarchy> MakeLooseHierarchy()
{
    // A root and no project, which is enough for a switcher that is clicked but not followed. The
    // caller has to finalize the hierarchy.
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    hierarchy->EnsureRoot();
    return hierarchy;
}
} // namespace

TEST(HierarchySwitcher, FreshSwitcherIsFixedAndLoadedOneKeepsItsStoredFlag)
{
    std::shared_ptr<CHierarchy> hierarchy = MakeLooseHierarchy();
    auto fresh = hierarchy->CreateObject<CHierarchySwitcher>("Fresh", hierarchy->GetRoot());
    EXPECT_TRUE(fresh->IsFixedSwitcher());
    std::shared_ptr<CHierarchy> loaded = CHierarchy::Create(false, false);
    // The file stores no flag for this switcher, and it comes out as not fixed: what a switcher
    // made by CreateObject starts with does not reach a loaded one.
    loaded->Load("loaded.nilomap", true);
    auto old = DynamicCast<CHierarchySwitcher>(loaded->FindObjectByPath("Old"));
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->IsFixedSwitcher());
    EXPECT_EQ(old->GetCursor(), "Default");
    loaded->Finalize();
    hierarchy->Finalize();
}

// Without touch input (every desktop) a tap needs no touch context first.
TEST(HierarchySwitcher, ClicksAndTapsRaiseTheSwitchOnlyWhenItsConditionsHold)
{
    struct SCase
    {
        const char* m_Name;
        int32_t m_Button;
        bool m_Refuse;
        bool m_Raised;
    };
    // Click and tap raise the switcher, button 1 does nothing, and an unmet condition holds click
    // and tap back alike.
    const SCase cases[] = {
        {"click", CHierarchySwitcher::kMouseClick, false, true},
        {"tap", CHierarchySwitcher::kTap, false, true},
        {"right button", 1, false, false},
        {"click, condition unmet", CHierarchySwitcher::kMouseClick, true, false},
        {"tap, condition unmet", CHierarchySwitcher::kTap, true, false},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        std::shared_ptr<CHierarchy> hierarchy = MakeLooseHierarchy();
        auto switcher = hierarchy->CreateObject<CHierarchySwitcher>("Door", hierarchy->GetRoot());
        if (row.m_Refuse)
            hierarchy->CreateObject<CRefusingCondition>("Conditions_Locked", switcher);
        switcher->FireClickEvents(row.m_Button, vec2{});
        EXPECT_EQ(switcher->IsActive(), row.m_Raised);
        EXPECT_FALSE(switcher->IsTouchContextShown());
        hierarchy->Finalize();
    }
}

TEST(HierarchySwitcher, HintImageFallsBackToTheHoverCursor)
{
    std::shared_ptr<CHierarchy> hierarchy = MakeLooseHierarchy();
    auto switcher = hierarchy->CreateObject<CHierarchySwitcher>("Door", hierarchy->GetRoot());
    // Writes a field of the Logic group by its name. The values build up: the cursor is still set
    // when the hint image is added, which shows that the hint image takes precedence.
    auto set = [&](const char* name, const char* value)
    {
        switcher->GetTypeInfo()
            ->FindFieldInGroup("Logic", name)
            ->LoadFromString(switcher.get(), value, 0, nullptr);
    };
    // A cursor is a name in the cursor preset, no picture of its own: with no preset to give its picture the
    // hint carries none (the renderer was asked for a file "default").
    EXPECT_EQ(switcher->GetHintImage(), "");
    set("Custom Cursor", "door.png");
    EXPECT_EQ(switcher->GetHintImage(), "door.png");
    set("Hint Image", "hint.png");
    EXPECT_EQ(switcher->GetHintImage(), "hint.png");
    hierarchy->Finalize();
}

TEST(ProjectUrls, OnlyWebAddressesAreOpened)
{
    const char* refused[] = {
        "file:///etc/passwd", "mailto:someone@example.com", "javascript:alert(1)", "/usr/bin/xterm", "http:",
        "ftp://example.com/", "xhttp://example.com/"};
    for (const char* url : refused)
    {
        SCOPED_TRACE(url);
        CLogCapture log;
        EXPECT_FALSE(CProject::OpenGameUrl(url));
        EXPECT_GE(log.IndexOf(std::string("Refusing to open \"") + url + "\": not a web address"), 0);
    }
    EXPECT_FALSE(CProject::OpenGameUrl(""));
}

TEST_F(SwitchingProject, BackInACutSceneGoesToTheMainMenuOnlyWhenTheNodeAllowsIt)
{
    // Through this field the node decides whether the back key leaves a cut-scene. The test
    // presses the key once with the field as loaded and once with it turned on.
    std::shared_ptr<CClassField> allow =
        m_Intro->GetTypeInfo()->FindFieldInGroup("Hardware Buttons", "Back: Switch To Main Menu");
    ASSERT_TRUE(allow);
    // No switcher in the maps leads to the intro, so the menu's is pointed there.
    Switcher("S0")->SetTarget(m_Intro);
    Click("S0");
    RunFrames(1);
    ASSERT_EQ(ActiveName(), "intro");
    ASSERT_EQ(m_Project->GetCurrentLocationKind(), 2);
    // Key 132 is the back key. Where it is allowed to leave, it sets a request and the next frame
    // does the switch, so the two can be checked apart.
    m_Project->HandleKey(132, 0, false);
    EXPECT_FALSE(m_Project->IsMainMenuRequested());
    RunFrames(1);
    EXPECT_EQ(ActiveName(), "intro");
    allow->LoadFromString(m_Intro.get(), "1", 0, nullptr);
    m_Project->HandleKey(132, 0, false);
    EXPECT_TRUE(m_Project->IsMainMenuRequested());
    RunFrames(1);
    EXPECT_EQ(ActiveName(), "menu");
    EXPECT_FALSE(m_Project->IsMainMenuRequested()) << "the switch to the main menu clears the request";
}

// Outside a game, the back key closes the "more games" view while it is shown, and does nothing more: the
// next back key goes on to what the location does with it (here, back to the main menu).
TEST_F(SwitchingProject, BackClosesTheMoreGamesViewBeforeAnythingElse)
{
    Click("S0");
    RunFrames(1);
    ASSERT_EQ(ActiveName(), "hall");
    std::shared_ptr<CProject_Hierarchy> hall = m_Project->GetCurrentNode();
    ASSERT_TRUE(hall);
    std::shared_ptr<CClassField> allow =
        hall->GetTypeInfo()->FindFieldInGroup("Hardware Buttons", "Back: Switch To Main Menu");
    ASSERT_TRUE(allow);
    // With leaving allowed, a first back key that did more than close the view would show as a
    // request for the main menu.
    allow->LoadFromString(hall.get(), "1", 0, nullptr);
    auto pack = std::make_shared<Tovra::Test::CRecordingFeaturePack>();
    // Puts the recording pack into the scene services; its journal tells how often the view was
    // closed.
    CSceneServiceScope<std::shared_ptr<IFeaturePack>> scope(SceneServices().m_FeaturePack, pack);
    ASSERT_TRUE(pack->m_MoreGames);
    pack->m_MoreGames->ShowMoreGames();
    m_Project->HandleKey(132, 0, false);
    EXPECT_FALSE(pack->m_MoreGames->IsViewShown());
    EXPECT_EQ(std::count(pack->m_Journal.begin(), pack->m_Journal.end(), "MoreGames.CloseView"), 1);
    EXPECT_FALSE(m_Project->IsMainMenuRequested()) << "the key closed the view and went no further";
    m_Project->HandleKey(132, 0, false);
    EXPECT_TRUE(m_Project->IsMainMenuRequested());
    EXPECT_EQ(std::count(pack->m_Journal.begin(), pack->m_Journal.end(), "MoreGames.CloseView"), 1);
}

TEST_F(SwitchingProject, ReloadOfTheCurrentLocationEntersItsMapAfreshAtTheNextFrame)
{
    std::shared_ptr<CHierarchy> old = Active();
    // Marks this copy of the map, so a fresh one can be told from it by its contents as well as by
    // its address.
    old->DestroyObject(Switcher("S0"));
    ASSERT_FALSE(Switcher("S0"));
    CLogCapture log;
    ASSERT_TRUE(m_Project->RequestReload(m_Menu));
    // The request changes nothing in place, so whatever runs between it and the next frame still
    // works on the old map.
    EXPECT_EQ(Active(), old) << "the map in use stays until the frame's switch";
    RunFrames(1);
    ASSERT_NE(Active(), old);
    // The test still holds old, so this checks that the map was shut down and not merely dropped
    // by its last owner.
    EXPECT_FALSE(old->IsInitialized()) << "the map read before lets its objects go";
    EXPECT_EQ(ActiveName(), "menu");
    EXPECT_EQ(m_Project->GetCurrentNode(), m_Menu);
    EXPECT_TRUE(Switcher("S0")) << "what was done in the location is undone";
    EXPECT_EQ(m_Project->GetSwitchers().size(), 1u);
    // The registry has to hold the new map too, or a later visit to the menu would find the old
    // one.
    EXPECT_EQ(m_Project->GetNodeRegistry().at(m_Menu.get()).m_Hierarchy, Active());
    EXPECT_EQ(log.CountOf("Switch done!"), 1);
    const std::shared_ptr<CHierarchy> reloaded = Active();
    // The first switch has to use the request up; if it stayed, the following frames would read
    // the map again.
    RunFrames(2);
    EXPECT_EQ(Active(), reloaded) << "one request reads the map once";
    EXPECT_EQ(log.CountOf("Switch done!"), 1);
}

TEST_F(SwitchingProject, ReloadOfAnotherLocationWaitsUntilItIsEntered)
{
    auto hall = DynamicCast<CProject_Hierarchy>(m_Hierarchy->FindObjectByPath("switching.Hall"));
    ASSERT_TRUE(hall);
    const std::shared_ptr<CHierarchy> old = ChangeTheHallAndGoToTheCellar();
    ASSERT_TRUE(old);
    ASSERT_TRUE(m_Project->RequestReload(hall));
    EXPECT_FALSE(m_Project->GetPendingJumpTarget()) << "only the current location is entered again";
    RunFrames(1);
    EXPECT_EQ(ActiveName(), "cellar");
    // The changed map stays registered for now; the request waits until the hall is entered.
    EXPECT_EQ(m_Project->GetNodeRegistry().at(hall.get()).m_Hierarchy, old);
    Click("S0");
    RunFrames(1);
    ASSERT_EQ(ActiveName(), "hall");
    EXPECT_NE(Active(), old);
    EXPECT_TRUE(Switcher("S1"));
}

// A location left behind lets its map go at once; entering it again reads it from its file, and the
// location the player is in keeps its map.
TEST_F(SwitchingProject, ALeftLocationReleasedIsReadAnewWhenEntered)
{
    auto hall = DynamicCast<CProject_Hierarchy>(m_Hierarchy->FindObjectByPath("switching.Hall"));
    auto cellar = DynamicCast<CProject_Hierarchy>(m_Hierarchy->FindObjectByPath("switching.Cellar"));
    ASSERT_TRUE(hall && cellar);
    const std::shared_ptr<CHierarchy> old = ChangeTheHallAndGoToTheCellar();
    ASSERT_TRUE(old);
    const std::shared_ptr<CHierarchy> current = Active();

    // A refusal must leave the registry alone, since the player still stands in this map.
    EXPECT_FALSE(m_Project->ReleaseLeftLocation(cellar)) << "the location the player is in";
    EXPECT_EQ(m_Project->GetNodeRegistry().at(cellar.get()).m_Hierarchy, current);
    ASSERT_TRUE(m_Project->ReleaseLeftLocation(hall));
    EXPECT_FALSE(old->IsInitialized()) << "the map left behind lets its objects go";
    // The node's entry stays and its map alone is null; at() would throw if the entry were gone.
    EXPECT_FALSE(m_Project->GetNodeRegistry().at(hall.get()).m_Hierarchy);
    EXPECT_FALSE(m_Project->GetPendingJumpTarget());
    EXPECT_TRUE(m_Project->ReleaseLeftLocation(hall)) << "a released location may be released again";
    RunFrames(1);
    EXPECT_EQ(Active(), current);

    Click("S0");
    RunFrames(1);
    ASSERT_EQ(ActiveName(), "hall");
    EXPECT_NE(Active(), old);
    EXPECT_EQ(m_Project->GetNodeRegistry().at(hall.get()).m_Hierarchy, Active());
    EXPECT_TRUE(Switcher("S1")) << "what was done in the location is undone";
}

TEST_F(SwitchingProject, ReloadIsRefusedForANodeWithoutAMapOfTheProjectsOwn)
{
    auto nowhere = DynamicCast<CProject_Hierarchy>(m_Hierarchy->FindObjectByPath("switching.Void"));
    ASSERT_TRUE(nowhere);
    // This node names a map file that exists, but it was created after the project was loaded and
    // is not among its registered nodes, so a file name alone does not earn a reload.
    auto unregistered = m_Hierarchy->CreateObject<CProject_Hierarchy>("Elsewhere", m_Project);
    unregistered->SetFileName("cellar.nilomap");
    for (const std::shared_ptr<CProject_Hierarchy>& node :
         {nowhere, unregistered, std::shared_ptr<CProject_Hierarchy>()})
    {
        EXPECT_FALSE(m_Project->RequestReload(node)) << (node ? node->GetName() : "no node");
        EXPECT_FALSE(m_Project->ReleaseLeftLocation(node)) << (node ? node->GetName() : "no node");
        EXPECT_FALSE(m_Project->GetPendingJumpTarget());
    }
    RunFrames(1);
    EXPECT_EQ(ActiveName(), "menu");
}

namespace
{
// The project started in its first location, its background load over.
std::shared_ptr<CProject> StartProject(const std::string& file)
{
    // Follows the order of the fixture's SetUp, for a test that starts two projects in turn. Null
    // when the project cannot be loaded; closing the project is left to the caller.
    std::shared_ptr<CProject> project = Tovra::Test::EngineRoot()->LoadProject(file, 0, 0);
    if (!project)
        return nullptr;
    project->LoadProject();
    for (int i = 0; i < 5000 && project->IsLoadingAsync(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    project->LoadStartUpHierarchy();
    return project;
}
} // namespace

// A game that starts in a location of its content (no menu to switch from) has its HUD moved into the
// location, below the top scene, so that the location's frames update it; a cut-scene start keeps it apart.
TEST(SwitchingStartUp, AGameStartedInAContentLocationHasItsHudInThatLocation)
{
    for (const bool inCutScene : {false, true})
    {
        SCOPED_TRACE(inCutScene ? "cut-scene" : "location");
        std::shared_ptr<CProject> project =
            StartProject(inCutScene ? "hudcutscene.niloproject" : "hudstart.niloproject");
        ASSERT_TRUE(project);
        auto active = std::dynamic_pointer_cast<CHierarchy>(project->GetActiveHierarchy());
        ASSERT_TRUE(active && active->GetRoot());
        EXPECT_EQ(active->GetRoot()->GetName(), "room");
        // room.nilomap has no scene of this name, so finding it here means that it was moved in
        // from the HUD's own map.
        std::shared_ptr<CHierarchyObject> hud = active->FindObjectByPath("HUDScene");
        if (inCutScene)
        {
            EXPECT_FALSE(hud);
        }
        else
        {
            ASSERT_TRUE(hud);
            EXPECT_EQ(hud->GetParent(), active->GetRoot());
            std::shared_ptr<CHierarchyRoot> root = active->GetRoot();
            // The room's own two scenes and the HUD's. The check also keeps the index below from
            // wrapping when there are no children.
            ASSERT_GE(root->GetChildCount(), 3u);
            EXPECT_EQ(root->GetChild(root->GetChildCount() - 1)->GetName(), "TopScene2D")
                << "the top scene stays over the HUD";
        }
        project->Close(true);
    }
}

// The menu's play button: which dialogs it shows and where it switches, for the builds' editions, the
// profile's bonus chapter and the player's saved games. The project is loaded from small files; the saves
// are answered by a file system that knows which save files exist and pass their check.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <thread>

#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/GameObjects/Actions/CPlayGameAction.h"
#include "core/Source/GameObjects/Actions/CProfileActions.h"
#include "core/Source/GameObjects/Dialogs/CUnlockedContentDialogs.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/Profile/IProfileMonitor.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/GameObjects/Dialogs/CPlayGameContentDialog.h"
#include "core/Source/GameObjects/Dialogs/CPlayGameDifficultyDialog.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_CutSceneWorkingThread.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/Root/nilo.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/actions_menu/MenuActionsTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/PlayerProject.h"

namespace Tovra::Test
{
namespace
{
// The group keeps the files apart: 1 for the project, 2 for the menu, 3 for the loading map.
// PlayGuid(1, 11) gives 4040:1:0:0:0:0:0:0:0:0:11.
std::string PlayGuid(int group, int index)
{
    return "4040:" + std::to_string(group) + ":0:0:0:0:0:0:0:0:" + std::to_string(index);
}

// Shared by PlayProject, which gives these guids to its nodes, and PlayMenu, which points the
// action at them. The two files link up only while both use the same constants.
const std::string kMenuNode = PlayGuid(1, 2);
const std::string kNewSE = PlayGuid(1, 11);
const std::string kSavedSE = PlayGuid(1, 12);
const std::string kNewCE = PlayGuid(1, 13);
const std::string kSavedCE = PlayGuid(1, 14);

// The project of one edition: a menu whose button fires the play action, the two contents with their
// loading screens.
std::string PlayProject(bool collectorsEdition, bool survey, bool allScreens)
{
    // Builds one object element; the children go after the closed SCHEMA, inside the object, which
    // makes them its child nodes.
    auto object = [](const std::string& name, const std::string& className, const std::string& guid,
                     const std::string& properties, const std::string& children = {})
    {
        return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className + "\" GUID=\"" + guid + "\"><SCHEMA>" +
               properties + "</SCHEMA>" + children + "</OBJECT>";
    };
    const std::string seContent = object(
        "Standard", "CProject_GameContent", PlayGuid(1, 3), Prop("Content Type", "0"),
        object("NewGameSE", "CProject_CutSceneWorkingThread", kNewSE, Prop("Filename", "playload.nilomap")) +
            object("FromSaveSE", "CProject_CutSceneWorkingThread", kSavedSE,
                   Prop("Filename", "playload.nilomap")));
    // Without allScreens the NewGameCE node is left out, while the menu's action still names its
    // guid. That dangling reference is what the missing loading screen test needs.
    const std::string ceContent = object(
        "Bonus", "CProject_GameContent", PlayGuid(1, 4), Prop("Content Type", "1"),
        (allScreens ? object("NewGameCE", "CProject_CutSceneWorkingThread", kNewCE,
                             Prop("Filename", "playload.nilomap"))
                    : std::string()) +
            object("FromSaveCE", "CProject_CutSceneWorkingThread", kSavedCE, Prop("Filename", "playload.nilomap")));
    // The start-up hierarchy is given by the guid of the MainMenu node, and that node names
    // playmenu.nilomap, so LoadStartUpHierarchy ends up in the menu built by PlayMenu.
    return "<HIERARCHY>" +
           object("playgame", "CProject", PlayGuid(1, 1),
                  Prop("StartUp Hierarchy", kMenuNode) + Prop("is_ce", collectorsEdition ? "1" : "0") +
                      Prop("Survey", survey ? "1" : "0"),
                  object("MainMenu", "CProject_Hierarchy", kMenuNode, Prop("Filename", "playmenu.nilomap") +
                                                                          Prop("Is Main Menu", "1")) +
                      seContent + ceContent) +
           "</HIERARCHY>";
}

// The object names matter: FindAction looks the action up by the path Play.OnClick_Play, and other
// tests hang their own actions below Play.
std::string PlayMenu()
{
    const std::string action =
        "<OBJECT NAME=\"OnClick_Play\" CLASSNAME=\"CPlayGameAction\" GUID=\"" + PlayGuid(2, 4) + "\"><SCHEMA>" +
        Prop("Loading Screens.New Game SE", kNewSE) + Prop("Loading Screens.From Save SE", kSavedSE) +
        Prop("Loading Screens.New Game CE", kNewCE) + Prop("Loading Screens.From Save CE", kSavedCE) +
        "</SCHEMA></OBJECT>";
    return "<HIERARCHY><OBJECT NAME=\"playmenu\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + PlayGuid(2, 1) +
           "\"><SCHEMA></SCHEMA><OBJECT NAME=\"Play\" CLASSNAME=\"CWidget\" GUID=\"" + PlayGuid(2, 3) +
           "\"><SCHEMA></SCHEMA>" + action + "</OBJECT><OBJECT NAME=\"Scene\" CLASSNAME=\"CBaseScene2D\" GUID=\"" +
           PlayGuid(2, 5) + "\"><SCHEMA></SCHEMA></OBJECT></OBJECT></HIERARCHY>";
}

// Answers for the saved games by path: whether each exists and passes its check. Everything else goes to
// the engine's own file system.
class CPlaySaveFiles final : public CFileSystem
{
public:
    CPlaySaveFiles() : CFileSystem(nullptr) {}
    // Presence and validity are separate answers. A path not in the map gives exists false and
    // returns false; a path mapped to false gives exists true and still returns false, a save that
    // is there but fails its check.
    bool CheckPackage(const std::string& folder, bool& exists) override
    {
        const auto entry = m_Files.find(folder);
        exists = entry != m_Files.end();
        return exists && entry->second;
    }
    std::map<std::string, bool> m_Files;
};

// Filled by position in the tests: {true, false, true, true, false} reads as collector's edition,
// no survey, bonus chapter open, a main-game save, no bonus save.
struct SPlayCase
{
    bool m_CollectorsEdition;
    bool m_Survey;
    bool m_BonusEnabled;
    bool m_SaveSE;
    bool m_SaveCE;
};

class PlayGame : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite, so the projects and the maps they name are
    // indexed before any Start loads them.
    static void SetUpTestSuite()
    {
        WriteContentFile("playmenu.nilomap", PlayMenu());
        WriteContentFile("playload.nilomap", "<HIERARCHY><OBJECT NAME=\"load\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" +
                                                 PlayGuid(3, 1) + "\"><SCHEMA></SCHEMA></OBJECT></HIERARCHY>");
        // The flags are collector's edition, survey and all loading screens, in that order;
        // play_ce_gap differs from play_ce only in the last one.
        WriteContentFile("play_se.niloproject", PlayProject(false, false, true));
        WriteContentFile("play_survey.niloproject", PlayProject(true, true, true));
        WriteContentFile("play_ce.niloproject", PlayProject(true, false, true));
        WriteContentFile("play_ce_gap.niloproject", PlayProject(true, false, false));
    }

    // Brings a test to the point where the button can be fired. The order counts: the project
    // comes before the player, the player before the save names taken from it, and the menu before
    // the action searched in it. A failed ASSERT here leaves only Start, not the test that called
    // it.
    void Start(const char* projectFile, const SPlayCase& c)
    {
        ASSERT_TRUE(m_Fixture.Load(projectFile));
        m_Project = m_Fixture.m_Project;
        ASSERT_TRUE(m_Fixture.AddPlayer("Play", 2, false));
        m_Player = m_Fixture.m_Player;
        std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        if (c.m_BonusEnabled)
            m_Player->EnableCEContent();
        // The map is searched by exact text, so the key has to be the same folder and file name
        // the action asks for. Index 0 is the main game's save, 1 the bonus chapter's. Clearing
        // first matters for tests that call Start more than once.
        const std::string folder = profiles->GetProfileDirectory();
        m_Saves->m_Files.clear();
        if (c.m_SaveSE)
            m_Saves->m_Files[folder + m_Player->GetSaveFileName(0)] = true;
        if (c.m_SaveCE)
            m_Saves->m_Files[folder + m_Player->GetSaveFileName(1)] = true;
        m_Project->LoadStartUpHierarchy();

        std::shared_ptr<CHierarchyRoot> root = m_Fixture.DialogsRoot(true);
        m_Dialogs = m_Fixture.m_Dialogs;
        m_Content = m_Dialogs->CreateObject<CPlayGameContentDialog>("Content", root);
        m_Difficulty = m_Dialogs->CreateObject<CPlayGameDifficultyDialog>("Difficulty", root);
        // Both dialogs are hidden before anything fires, so a dialog found on top later is one the
        // test caused to show.
        m_Content->Hide();
        m_Difficulty->Hide();
        // FindAction searches the active hierarchy, so it finds the action only after
        // LoadStartUpHierarchy has made the menu active.
        m_Action = FindAction();
        ASSERT_TRUE(m_Action);
    }

    // Called by the framework after each test and also by hand in tests that start several
    // projects, so it has to bear being run twice in a row.
    void TearDown() override
    {
        // HasFailure covers the whole test, so after a failure in one pass of a loop the later
        // passes print the log too. The printed log is the fixture's own, which has listened since
        // before Start.
        if (HasFailure())
        {
            for (const std::string& line : m_Log.Lines())
                std::cerr << "log: " << line << "\n";
        }
        // Play already puts the engine's file system back; this covers a test that left Play early
        // through an exception.
        SceneServices().m_FileSystem = m_Engine;
        m_Fixture.Close();
    }

    // Gives null when there is no active hierarchy or the object is missing or of another type;
    // Start turns that into a test failure.
    std::shared_ptr<CPlayGameAction> FindAction() const
    {
        std::shared_ptr<CHierarchy> menu = std::dynamic_pointer_cast<CHierarchy>(m_Project->GetActiveHierarchy());
        return menu ? DynamicCast<CPlayGameAction>(menu->FindObjectByPath("Play.OnClick_Play")) : nullptr;
    }
    std::shared_ptr<CHierarchy> Menu() const
    {
        return std::dynamic_pointer_cast<CHierarchy>(m_Project->GetActiveHierarchy());
    }
    // Fires the play action with the saves answered by the fixture, and lets the dialog it shows come in:
    // a dialog takes no input while it fades in.
    void Play()
    {
        // The prepared saves are installed only while the action fires. The dialog frames that
        // follow run on the engine's own file system, so an action that needs the save answers has
        // to ask for them during FireAction.
        SceneServices().m_FileSystem = m_Saves;
        m_Action->FireAction();
        SceneServices().m_FileSystem = m_Engine;
        RunDialogs();
    }
    // The dialogs' show and hide transitions run on the frame of the menu they are shown over.
    void RunDialogs(float seconds = 0.5f)
    {
        // The default half second makes about 30 updates. Menu() is asked again for each frame, so
        // the updates go to whichever hierarchy is active by then.
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            Menu()->Update(1.0f / 60.0f);
    }
    // Closes the dialog as Enter (accept) or Escape (cancel) would once it has come in, and lets it fade out.
    void Close(const std::shared_ptr<CDialog>& dialog, bool cancel)
    {
        // The first run lets the dialog finish coming in, the second lets it finish hiding. The
        // second must last longer than kDialogFade, or the dialog would still be on its way out
        // when Close returns.
        RunDialogs();
        dialog->HideDialog(cancel, kDialogFade);
        RunDialogs();
    }
    std::shared_ptr<CDialog> TopDialog() const { return Menu()->GetTopDialog(); }
    // Takes the path from the live node instead of spelling it out, so the project must be loaded
    // when this is called. For an unknown guid the text matches no switch line, and the check
    // fails with a readable message.
    std::string SwitchLine(const std::string& guid) const
    {
        std::shared_ptr<CHierarchyObject> node = DynamicCast<CHierarchyObject>(
            CObjectRegistry::Get().FindObjectByGuid(StringToGuid(guid)));
        return node ? "PlayGameAction switching to map: " + node->GetPath() : std::string("(no node)");
    }

    CCapturedLog m_Log;
    // Reads the service when the fixture is built, before Play ever replaces it, so this is the
    // file system that Play and TearDown put back.
    std::shared_ptr<IFileSystem> m_Engine = SceneServices().m_FileSystem;
    std::shared_ptr<CPlaySaveFiles> m_Saves = std::make_shared<CPlaySaveFiles>();
    SPlayerProject m_Fixture;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CProfile> m_Player;
    std::shared_ptr<CHierarchy> m_Dialogs;
    std::shared_ptr<CPlayGameContentDialog> m_Content;
    std::shared_ptr<CPlayGameDifficultyDialog> m_Difficulty;
    std::shared_ptr<CPlayGameAction> m_Action;
    SDryRunReset m_DryRun;
};
} // namespace

// A build without the bonus chapter (or a survey build): the difficulty is asked before a new game; with a
// save the game goes straight on.
TEST_F(PlayGame, StandardEditionAsksTheDifficultyOnlyForANewGame)
{
    Start("play_se.niloproject", {false, false, false, false, false});
    CCapturedLog log;
    CLevelLog levels;
    Play();
    // Showing the question must not switch yet: the new game loads only after the difficulty has
    // been accepted.
    EXPECT_EQ(TopDialog(), m_Difficulty);
    EXPECT_EQ(log.Count("PlayGameAction switching to map"), 0);
    m_Difficulty->OnExpertClick();
    // Accepts the dialog; the level picked by the click before is what the profile is expected to
    // hold afterwards.
    Close(m_Difficulty, false);
    EXPECT_TRUE(log.HasLine("Difficulty Accepted"));
    EXPECT_TRUE(log.HasLine("Difficulty Hiden"));
    EXPECT_TRUE(log.HasLine(SwitchLine(kNewSE))) << SwitchLine(kNewSE);
    EXPECT_EQ(m_Player->GetDifficulty(), kDifficultyExpert);
    // FindLine gives a negative index for a missing line, which would pass this comparison. The
    // HasLine checks above rule that out.
    EXPECT_LT(log.FindLine("Difficulty Accepted"), log.FindLine(SwitchLine(kNewSE)));
}

// The bonus chapter is enabled for the player in both passes, yet no content question may appear.
// The survey project is marked as a collector's edition too, so this also checks that the survey
// setting wins over it.
TEST_F(PlayGame, WithAStandardSaveTheGameGoesStraightOn)
{
    for (const char* project : {"play_se.niloproject", "play_survey.niloproject"})
    {
        SCOPED_TRACE(project);
        Start(project, {false, false, true, true, false});
        CCapturedLog log;
        CLevelLog levels;
        Play();
        EXPECT_EQ(TopDialog(), nullptr);
        EXPECT_TRUE(log.HasLine(SwitchLine(kSavedSE)));
        // Closes this pass's project before the next Start loads another. The handles are dropped
        // as well, so the fixture doesn't hold the old project, player and dialogs hierarchy while
        // the new ones load.
        TearDown();
        m_Project.reset();
        m_Player.reset();
        m_Dialogs.reset();
    }
}

// Collector's edition with the bonus chapter open, a main-game save but none of the bonus chapter: the
// content is asked, and the bonus chapter starts new without a difficulty question.
TEST_F(PlayGame, BonusChapterChosenWithoutItsSaveStartsNewWithoutDifficulty)
{
    Start("play_ce.niloproject", {true, false, true, true, false});
    CCapturedLog log;
    CLevelLog levels;
    Play();
    ASSERT_EQ(TopDialog(), m_Content);
    // The main game's save must not count for the bonus chapter: with only that save present, the
    // expected screen is the one for a new bonus game.
    m_Content->OnCEClick();
    RunDialogs();
    EXPECT_EQ(TopDialog(), nullptr);
    const std::vector<std::string> expected = {"Selected CE", "Content Hide", "Content Hiden", SwitchLine(kNewCE)};
    // Checks the order of the lines, not just their presence: each search starts where the last
    // line was found. With Selected CE at 4, Content Hide is looked for from 4 on. A missing line
    // leaves the position alone, so the rest are still checked from the last good place.
    int at = 0;
    for (const std::string& line : expected)
    {
        const int found = log.FindLine(line, at);
        EXPECT_GE(found, at) << line;
        at = found < 0 ? at : found;
    }
    EXPECT_EQ(log.Count("Difficulty"), 0);
    // The connections went with the dialog's close: a later click reaches no action.
    CCapturedLog later;
    // Fires the trigger directly, since the dialog is already hidden. The second log starts after
    // the first choice, so the earlier Selected line doesn't disturb the count.
    m_Content->FireTrigger("OnSEClick");
    EXPECT_EQ(later.Count("Selected"), 0);
}

// No save at all: either content is followed by the difficulty question, which opens while the content
// dialog is still closing; the switch waits until the last dialog has gone.
TEST_F(PlayGame, WithoutAnySaveEitherChoiceIsFollowedByTheDifficulty)
{
    for (const bool chooseBonus : {false, true})
    {
        SCOPED_TRACE(chooseBonus);
        Start("play_ce.niloproject", {true, false, true, false, false});
        CCapturedLog log;
        CLevelLog levels;
        Play();
        ASSERT_EQ(TopDialog(), m_Content);
        if (chooseBonus)
            m_Content->OnCEClick();
        else
            m_Content->OnSEClick();
        EXPECT_EQ(TopDialog(), m_Difficulty) << "the difficulty opens as the content dialog starts hiding";
        RunDialogs();
        // By now the content dialog has had its time to hide, but the difficulty is still open, so
        // the end of the first dialog alone must not switch.
        EXPECT_EQ(log.Count("PlayGameAction switching"), 0);
        Close(m_Difficulty, false);
        // The content chosen in the first dialog has to survive the second one: the screen depends
        // on it, although the difficulty dialog knows nothing of the choice.
        EXPECT_TRUE(log.HasLine(SwitchLine(chooseBonus ? kNewCE : kNewSE)));
        TearDown();
        m_Project.reset();
        m_Player.reset();
        m_Dialogs.reset();
    }
}

// The bonus chapter not yet open: with a main-game save straight on, without one the content question with
// the difficulty to follow.
TEST_F(PlayGame, BonusChapterClosedGoesOnFromTheSaveOrAsksEverything)
{
    {
        // The inner block ends this part's logs before the second Start, so lines of one project
        // can't be counted for the other.
        Start("play_ce.niloproject", {true, false, false, true, false});
        CCapturedLog log;
        CLevelLog levels;
        Play();
        EXPECT_EQ(TopDialog(), nullptr);
        EXPECT_TRUE(log.HasLine(SwitchLine(kSavedSE)));
        TearDown();
        m_Project.reset();
        m_Player.reset();
        m_Dialogs.reset();
    }
    // Same edition and player state, but without the save: now the content question comes first,
    // and choosing the main game leads on to the difficulty.
    Start("play_ce.niloproject", {true, false, false, false, false});
    Play();
    ASSERT_EQ(TopDialog(), m_Content);
    m_Content->OnSEClick();
    EXPECT_EQ(TopDialog(), m_Difficulty);
}

TEST_F(PlayGame, ClosingWithoutAChoiceOrCancellingSwitchesNowhere)
{
    Start("play_ce.niloproject", {true, false, true, false, false});
    CCapturedLog log;
    CLevelLog levels;
    Play();
    // Closes the content dialog with nothing clicked. It still reports its hide, but with no
    // choice made neither the difficulty nor a switch may follow.
    Close(m_Content, true);
    EXPECT_TRUE(log.HasLine("Content Hide"));
    EXPECT_TRUE(log.HasLine("Content Hiden"));
    EXPECT_EQ(TopDialog(), nullptr);
    EXPECT_EQ(log.Count("PlayGameAction switching"), 0);
    EXPECT_EQ(m_Content->GetTrigger("OnSEClick")->GetCount(), 0u) << "the connections are taken off";

    // Cancelled difficulty: no switch; firing again starts over.
    Play();
    m_Content->OnSEClick();
    // Lets the content dialog finish hiding first, so that cancelling the difficulty is the last
    // event the action reacts to.
    RunDialogs();
    Close(m_Difficulty, true);
    EXPECT_TRUE(log.HasLine("Difficulty Canceled"));
    EXPECT_EQ(log.Count("PlayGameAction switching"), 0);
    // The content question comes up again, so the choice made before the cancelled difficulty has
    // not been kept.
    Play();
    EXPECT_EQ(TopDialog(), m_Content);
}

// A dialog closed with no hide time (one closed under another, or by code) is gone as soon as it starts
// hiding: its result must already have been reported, or the play action would wait for an accept that
// comes after the end it reacts to.
TEST_F(PlayGame, AnAcceptWithoutHideTimeIsReportedBeforeTheDialogHasHidden)
{
    Start("play_se.niloproject", {false, false, false, false, false});
    CCapturedLog log;
    Play();
    ASSERT_EQ(TopDialog(), m_Difficulty);
    // With a hide time of 0 the whole chain runs inside this call: accept, hidden, switch. No
    // frame is run before the checks, so anything put off to a later update would fail them.
    m_Difficulty->HideDialog(false, 0.0f);
    EXPECT_EQ(TopDialog(), nullptr);
    // Needed before the comparison below: a missing accept has a negative index and would seem to
    // come first.
    ASSERT_GE(log.FindLine("Difficulty Accepted"), 0);
    EXPECT_LT(log.FindLine("Difficulty Accepted"), log.FindLine("Difficulty Hiden"));
    EXPECT_TRUE(log.HasLine(SwitchLine(kNewSE))) << SwitchLine(kNewSE);

    // Cancelled the same way: the cancel is known at the end, nothing switches.
    Play();
    m_Difficulty->HideDialog(true, 0.0f);
    // The log still holds the first round's Difficulty Hiden line, so the search for the second
    // one starts at the cancel line.
    const int canceled = log.FindLine("Difficulty Canceled");
    ASSERT_GE(canceled, 0);
    EXPECT_GE(log.FindLine("Difficulty Hiden", canceled), 0);
    // The one switch belongs to the accepted round above; a cancel that switched would make it 2.
    EXPECT_EQ(log.Count("PlayGameAction switching"), 1);
}

// A dialog of the dialogs hierarchy is shown inside the top scene of the hierarchy the player is in (drawn,
// updated and clicked there) and goes home when it has hidden; its OK button accepts it.
TEST_F(PlayGame, ADialogFromElsewhereIsShownInTheTopSceneAndGoesHomeWhenHidden)
{
    Start("play_se.niloproject", {false, false, false, false, false});
    std::shared_ptr<CHierarchy> location = Menu();
    std::shared_ptr<CHierarchyRoot> root = location->GetRoot();
    std::shared_ptr<CHierarchyObject> holder = location->CreateObject<CHierarchyObject>("Holder", root);
    // The scene sits one level down, below a plain object, and the menu already has a scene of its
    // own. The dialog must land in this one, so the search has to go deeper than the root's
    // children and pick the topmost scene.
    std::shared_ptr<CBaseScene2D> top = location->CreateObject<CBaseScene2D>("Top", holder);
    std::shared_ptr<CWidget> ok = m_Dialogs->CreateObject<CWidget>("OK", m_Difficulty);
    // Sets the button reference through the type information, as text holding the widget's guid,
    // because the dialog was made in code and no file has filled the field.
    m_Difficulty->GetTypeInfo()
        ->FindFieldInGroup("", "OK Widget")
        ->LoadFromString(m_Difficulty.get(), GuidToString(ok->GetGuid()).c_str(), 0, nullptr);
    m_Difficulty->OnLoad();
    // Loading a second time must change nothing: the checks below have to hold just as after a
    // single load.
    m_Difficulty->OnLoad();

    CCapturedLog log;
    // A show time of 0 skips the fade-in, during which a dialog takes no input, so the clicks
    // below count without running any frames.
    m_Difficulty->ShowDialog(location, 0.0f);
    EXPECT_EQ(m_Difficulty->GetParent(), top);
    EXPECT_EQ(location->GetTopDialog(), m_Difficulty);
    EXPECT_EQ(ok->GetHierarchy(), location) << "the dialog's children move with it";

    // No frame runs between the clicks, so the second arrives while the first one's hide is still
    // under way.
    ok->FireClickEvents(CLICK_LEFT, vec2{});
    ok->FireClickEvents(CLICK_LEFT, vec2{});
    // 30 frames of 1/60 make half a second, enough for the fade-out. They go to the location,
    // since the dialog lives there while it is shown.
    for (int frame = 0; frame < 30; ++frame)
        location->Update(1.0f / 60.0f);
    EXPECT_EQ(location->GetTopDialog(), nullptr);
    EXPECT_EQ(m_Difficulty->GetParent(), m_Dialogs->GetRoot());
    EXPECT_EQ(ok->GetHierarchy(), m_Dialogs);
    EXPECT_FALSE(m_Difficulty->IsVisible());
    EXPECT_EQ(log.Count("No dialog to close"), 0) << "one click closes, the second finds it on its way out";
}

TEST_F(PlayGame, RefiringWhileTheDialogIsUpConnectsOnce)
{
    Start("play_ce.niloproject", {true, false, true, false, false});
    CCapturedLog log;
    CLevelLog levels;
    Play();
    // Fires again while the content dialog is still open. If each firing added its own connection,
    // the count would be 2 and one click would log Selected SE twice.
    Play();
    EXPECT_EQ(m_Content->GetTrigger("OnSEClick")->GetCount(), 1u);
    m_Content->OnSEClick();
    EXPECT_EQ(log.CountLine("Selected SE"), 1);
}

TEST_F(PlayGame, MissingLoadingScreenOrDialogIsOneErrorLineAndNoSwitch)
{
    // This project lacks the loading screen for a new bonus game. With the bonus chapter open and
    // only a main-game save, choosing the bonus chapter leads exactly to that screen.
    Start("play_ce_gap.niloproject", {true, false, true, true, false});
    CCapturedLog log;
    CLevelLog levels;
    Play();
    m_Content->OnCEClick();
    RunDialogs();
    // The content dialog was shown as usual, so the missing screen is noticed only once the choice
    // calls for it.
    EXPECT_TRUE(log.HasLine("PlayGameAction can't find CutsceneWorkingThread! Aborting..."));
    EXPECT_EQ(log.Count("PlayGameAction switching"), 0);

    // Removes the dialog from its hierarchy and drops the fixture's own reference, so the next
    // firing has no content dialog to find.
    m_Dialogs->DestroyObject(m_Content->GetGuid());
    m_Content.reset();
    Play();
    EXPECT_TRUE(log.HasLine("PlayGameAction can't find PlayGameContentDialog! Aborting..."));
    EXPECT_EQ(TopDialog(), nullptr);
}

TEST_F(PlayGame, DryRunShowsNothing)
{
    Start("play_se.niloproject", {false, false, false, false, false});
    // The scope opens after Start, so loading is done for real and only the firing inside Play is
    // a dry run. It lasts to the end of the test, which keeps the checks below inside it.
    CActionLogic::CFakeFireScope dryRun;
    Play();
    EXPECT_EQ(TopDialog(), nullptr);
    EXPECT_FALSE(CActionLogic::WasGameProgressionActionFired());
}

// ---- Difficulty, progress and the unlock notices ---------------------------------------------------------

namespace
{
// Keeps the reported levels in order, so one comparison shows both the values and how often the
// monitor was told.
class CDifficultyListener final : public CProfileMonitorBase
{
public:
    void OnDifficultyChanged(const std::shared_ptr<IProfile>&, int32_t difficulty) override
    {
        m_Changes.push_back(difficulty);
    }
    std::vector<int32_t> m_Changes;
};

std::shared_ptr<CProject_GameContent> ContentOfType(CProject& project, int32_t type)
{
    return project.GetGameContent(type);
}
} // namespace

TEST_F(PlayGame, DifficultyIsStoredOnceAndProgressCountsPerContent)
{
    Start("play_ce.niloproject", {true, false, false, false, false});
    auto listener = std::make_shared<CDifficultyListener>();
    // Added after Start, so changes made while the player was being set up are not in the list.
    CProfileManager::GetInstance()->AddProfileMonitor(listener);
    std::shared_ptr<CHierarchy> menu = Menu();
    std::shared_ptr<CHierarchyObject> play = menu->FindObjectByPath("Play");
    auto difficulty = menu->CreateObject<CSetDifficultyAction>("SetDifficulty", play);
    difficulty->SetDifficulty(2);
    EXPECT_TRUE(difficulty->FireAction());
    EXPECT_TRUE(difficulty->FireAction()) << "the same level again";
    EXPECT_EQ(m_Player->GetDifficulty(), 2);
    EXPECT_EQ(listener->m_Changes, std::vector<int32_t>{2}) << "an unchanged level tells nobody";

    auto progress = menu->CreateObject<CPushGameProgressAction>("Progress", play);
    CCapturedLog log;
    CLevelLog levels;
    // The action reports failure and leaves the count at 0, since the project has no current
    // content to count for.
    EXPECT_FALSE(progress->FireAction()) << "in the menu no content is played";
    EXPECT_EQ(m_Player->GetProgress(0), 0);
    // Each row is the content to play and the two totals expected after one push. Two pushes for
    // content 0 give 1/0 and 2/0; one for content 1 then gives 2/1, which shows that the totals
    // don't touch each other.
    const struct
    {
        int32_t m_Type;
        int32_t m_SE;
        int32_t m_CE;
    } steps[] = {{0, 1, 0}, {0, 2, 0}, {1, 2, 1}};
    for (const auto& step : steps)
    {
        m_Project->SetCurrentGameContent(ContentOfType(*m_Project, step.m_Type));
        EXPECT_TRUE(progress->FireAction());
        EXPECT_EQ(m_Player->GetProgress(0), step.m_SE);
        EXPECT_EQ(m_Player->GetProgress(1), step.m_CE);
    }
    // The message carries the new total, so each line can appear only once; a push counted twice
    // would skip or repeat a number.
    EXPECT_EQ(levels.CountAt('m', 3, "CProfile::PushProgress SE: 1"), 1);
    EXPECT_EQ(levels.CountAt('m', 3, "CProfile::PushProgress SE: 2"), 1);
    EXPECT_EQ(levels.CountAt('m', 3, "CProfile::PushProgress CE: 1"), 1);

    // Back in the menu nothing is counted.
    m_Project->SetCurrentGameContent(nullptr);
    EXPECT_FALSE(progress->FireAction());
    EXPECT_EQ(m_Player->GetProgress(0), 2);
}

TEST_F(PlayGame, UnlockNoticesShowOncePerPlayerAndOnlyWhenUnlocked)
{
    Start("play_ce.niloproject", {true, false, false, false, false});
    std::shared_ptr<CHierarchy> menu = Menu();
    std::shared_ptr<CHierarchyObject> play = menu->FindObjectByPath("Play");
    auto bonus = menu->CreateObject<CCheckBonusChapterUnlockedAction>("Bonus", play);
    auto extras = menu->CreateObject<CCheckExtrasUnlockedAction>("Extras", play);

    CCapturedLog log;
    CLevelLog levels;
    // Succeeds although no notice dialog exists yet. The counts of exactly 1 further down show
    // that these first firings logged no error, so the unlock is checked before the dialog is
    // looked for.
    EXPECT_TRUE(bonus->FireAction()) << "not unlocked: nothing to tell";
    EXPECT_TRUE(extras->FireAction());
    m_Player->EnableCEContent();
    m_Player->EnableExtras();
    // Now unlocked but with no dialog to show, the action fails. It must not use up the notice:
    // the same action shows it below, once the dialog exists.
    EXPECT_FALSE(bonus->FireAction());
    EXPECT_EQ(levels.CountAt('e', 1, "CCheckBonusChapterUnlockedAction can't find BonusChapterUnlockedDialog!"), 1);
    EXPECT_FALSE(extras->FireAction());
    EXPECT_EQ(levels.CountAt('e', 1, "CCheckExtrasUnlockedAction can't find CExtrasUnlockedDialog!"), 1);

    auto bonusNotice = m_Dialogs->CreateObject<CBonusChapterUnlockedDialog>("BonusNotice", m_Dialogs->GetRoot());
    auto extrasNotice = m_Dialogs->CreateObject<CExtrasUnlockedDialog>("ExtrasNotice", m_Dialogs->GetRoot());
    bonusNotice->Hide();
    extrasNotice->Hide();
    EXPECT_TRUE(bonus->FireAction());
    EXPECT_EQ(TopDialog(), bonusNotice);
    EXPECT_TRUE(m_Player->IsCEContentNotifyShown()) << "the notice marks the player as it shows";
    // Each notice is closed before the next action fires, so the top dialog checked afterwards is
    // the new one.
    Close(bonusNotice, true);
    EXPECT_TRUE(extras->FireAction());
    EXPECT_EQ(TopDialog(), extrasNotice);
    EXPECT_TRUE(m_Player->IsExtrasNotifyShown());
    Close(extrasNotice, true);

    // Both are still unlocked and their dialogs still exist, so only the marks on the player hold
    // the notices back. Having nothing to show counts as success.
    EXPECT_TRUE(bonus->FireAction());
    EXPECT_TRUE(extras->FireAction());
    EXPECT_EQ(TopDialog(), nullptr) << "each notice once per player";
}

TEST_F(PlayGame, BonusNoticeIsNotShownInAStandardBuild)
{
    // The chapter is enabled and the notice dialog exists, so the edition is the only thing left
    // that can keep the notice away.
    Start("play_se.niloproject", {false, false, true, false, false});
    auto notice = m_Dialogs->CreateObject<CBonusChapterUnlockedDialog>("BonusNotice", m_Dialogs->GetRoot());
    notice->Hide();
    std::shared_ptr<CHierarchy> menu = Menu();
    auto bonus = menu->CreateObject<CCheckBonusChapterUnlockedAction>("Bonus", menu->FindObjectByPath("Play"));
    EXPECT_TRUE(bonus->FireAction());
    EXPECT_EQ(TopDialog(), nullptr);
    // The player isn't marked either, so the notice isn't spent by a build that can't show it.
    EXPECT_FALSE(m_Player->IsCEContentNotifyShown());
}
} // namespace Tovra::Test

// The stock dialogs: information and question dialogs with their variants, the notices of unlocked content,
// the minigame help, the content choice and the simple dialogs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "core/Source/GameObjects/Dialogs/CInfoDialog.h"
#include "core/Source/GameObjects/Dialogs/CMGHelpDialog.h"
#include "core/Source/GameObjects/Dialogs/CPlayGameContentDialog.h"
#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"
#include "core/Source/GameObjects/Dialogs/CSimpleDialogs.h"
#include "core/Source/GameObjects/Dialogs/CUnlockedContentDialogs.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CTutorialObject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_CutSceneWorkingThread.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/Widgets/CLabel.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/TestHost.h"

namespace Tovra::Test
{
namespace
{

using StockDialogs = DialogStage;

// The host's event queue, where a close of the host window lands, for the time of a test.
class CHostQueue
{
public:
    // Puts the test's own host into the scene services, so that a close asked for by a dialog goes
    // through m_Host. The queue must exist before the dialog is accepted.
    CHostQueue() : m_HostScope(SceneServices().m_Host, &m_Host)
    {
        // SDL counts the starts of a subsystem, so this one is paired with the quit in the
        // destructor and does not disturb another user of the events. The flush drops a quit left
        // in the process-wide queue, which would make QuitPending true before the test has done
        // anything.
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        SDL_FlushEvent(SDL_QUIT);
    }
    // The body runs before the members are destroyed, so the queue is emptied while the test host
    // is still there. The flush comes before the subsystem is released and keeps this test's quit
    // from the tests that follow.
    ~CHostQueue()
    {
        SDL_FlushEvent(SDL_QUIT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // A copy would release the event subsystem once more in its destructor without having started
    // it.
    CHostQueue(const CHostQueue&) = delete;
    CHostQueue& operator=(const CHostQueue&) = delete;
    // Static, since the queue belongs to SDL and not to this object: the witnesses below can ask
    // without a reference to the CHostQueue. Looking does not take the event out, so the answer
    // stays true until SDL_FlushEvent is called.
    static bool QuitPending()
    {
        SDL_PumpEvents();
        return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
    }

private:
    // Declared before m_HostScope, which is given its address: members are built in this order and
    // destroyed in reverse, so the host outlives the scope.
    CTestHost m_Host;
    CServiceScope<IHost*> m_HostScope;
};

// Notes, for each accept it hears, whether the host had been asked to close by then.
class CQuitWitness : public CHierarchyObject
{
    TV_RTTI_CLASS(CQuitWitness, CHierarchyObject)

public:
    void Heard(const SEventCallInfo&) { m_QuitAlready.push_back(CHostQueue::QuitPending()); }

    // One entry per accept heard, in order, so the size counts the accepts and the values tell
    // what each one found in the queue.
    std::vector<bool> m_QuitAlready;
};

// An action that notes the same when it runs.
class CQuitWitnessAction : public CActionLogic
{
    TV_RTTI_CLASS(CQuitWitnessAction, CActionLogic)

public:
    std::vector<bool> m_QuitAlready;

protected:
    bool DoFireAction() override
    {
        m_QuitAlready.push_back(CHostQueue::QuitPending());
        return true;
    }
};
} // namespace

// The implementations stand outside the unnamed namespace but inside Tovra::Test, where the
// classes of that namespace are still visible by their plain names.
TV_RTTI_IMPLEMENT(CQuitWitness, 0)
TV_RTTI_IMPLEMENT(CQuitWitnessAction, kClassActionLogic)

bool CQuitWitness::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The quit test connects the trigger by this string, so the name here and the one passed to
    // ConnectTriggerTo must stay the same.
    type->AddFunction(CreateFunctionDef("Heard", &CQuitWitness::Heard));
    return true;
}

// Nothing to register: the test hangs this action under the dialog as "OnAccept_witness" and calls
// none of its functions by name.
bool CQuitWitnessAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// ---- Information and question dialogs ---------------------------------------------------------------------

TEST_F(StockDialogs, AnInformationDialogWithoutItsButtonLoadsSilently)
{
    std::shared_ptr<CInfoDialog> info = MakeDialog<CInfoDialog>("Info");
    // Capturing starts after the dialog is made, so the check covers the lines of OnLoad alone.
    CCapturedLog log;
    info->OnLoad();
    EXPECT_TRUE(log.Lines().empty());
    // Acceptance by key does not depend on the OK widget, which this dialog lacks.
    EXPECT_TRUE(info->CanAcceptByKey());
}

// Loaded twice, a button still gives one sound and one close per click; OK accepts and Cancel cancels.
TEST_F(StockDialogs, ButtonsAreConnectedOnceAndCloseWithTheirResult)
{
    for (const bool cancel : {false, true})
    {
        SCOPED_TRACE(cancel);
        std::shared_ptr<CQuestionDialog> question = MakeDialog<CQuestionDialog>("Question");
        // Both buttons exist in both passes, so each pass also shows that the button left alone
        // reports nothing.
        std::shared_ptr<CWidget> ok = Make<CWidget>("OK", question);
        std::shared_ptr<CWidget> no = Make<CWidget>("Cancel", question);
        Point(*question, "OK Widget", *ok);
        Point(*question, "Cancel Widget", *no);
        EditFieldText(*question, "Widget Click Sound", "question_click");
        // Loading twice is the point of the test: if the second load connected the click again,
        // the one click below would give two sounds and two "HideDialog" lines.
        question->OnLoad();
        question->OnLoad();
        question->ShowDialog(Location(), 0.0f);
        // Drops what loading and showing may have played, so the comparison below sees the sounds
        // of the click alone.
        m_Sounds->m_Played.clear();
        CCapturedLog log;
        (cancel ? no : ok)->FireClickEvents(CLICK_LEFT, vec2{});
        EXPECT_EQ(m_Sounds->m_Played, (std::vector<std::string>{"question_click"}));
        EXPECT_EQ(log.CountLine("HideDialog: Question"), 1);
        EXPECT_EQ(JournalWith(cancel ? "event OnCancel" : "event OnAccept").size(), 1u);
        EXPECT_TRUE(JournalWith(cancel ? "event OnAccept" : "event OnCancel").empty());
        // The dialog stays on top while it fades out; the hide time has to pass before the
        // location has no top dialog.
        RunSeconds(CDialog::kDialogTime);
        EXPECT_FALSE(Location()->GetTopDialog());
        // The next pass makes another dialog named "Question", so this one goes first.
        m_Dialogs->DestroyObject(question);
    }
}

TEST(StockDialogsOffline, ADataOnlyHierarchyConnectsNoButton)
{
    SHierarchyHolder tool(true);
    tool->CreateObject<CHierarchyRoot>("Tool", nullptr);
    std::shared_ptr<CQuestionDialog> question = tool->CreateObject<CQuestionDialog>("Question", tool->GetRoot());
    std::shared_ptr<CWidget> ok = tool->CreateObject<CWidget>("OK", question);
    Point(*question, "OK Widget", *ok);
    // One widget serves as both the OK and the exit button, so the counts of its triggers cover
    // the connections of both fields.
    Point(*question, "Exit Widget", *ok);
    question->OnLoad();
    EXPECT_EQ(ok->GetTrigger("OnClick")->GetCount(), 0u);
    EXPECT_EQ(ok->GetTrigger("OnMouseEnter")->GetCount(), 0u);
}

// Accepting the quit question reports "OnAccept" and then asks the host to close, which it does after the
// frame, once the "OnAccept" actions have run; Enter accepts it as its OK button does, and Escape cancels
// without quitting.
TEST_F(StockDialogs, TheQuitQuestionQuitsAfterItsAcceptByButtonOrByEnter)
{
    CHostQueue queue;
    std::shared_ptr<CQuestionQuitDialog> quit = MakeDialog<CQuestionQuitDialog>("Quit");
    std::shared_ptr<CWidget> ok = Make<CWidget>("OK", quit);
    Point(*quit, "OK Widget", *ok);
    quit->OnLoad();
    std::shared_ptr<CQuitWitness> witness = Make<CQuitWitness>("Witness");
    // Two listeners watch the same accept: the witness through a connected trigger, the action as
    // a child of the dialog whose name begins with the event.
    quit->ConnectTriggerTo("OnAccept", witness.get(), "Heard");
    std::shared_ptr<CQuitWitnessAction> action = Make<CQuitWitnessAction>("OnAccept_witness", quit);

    quit->ShowDialog(Location(), 0.0f);
    // The cancel comes first, while the queue is known to be empty, so a quit found after the hide
    // time could only come from this round.
    m_Project->HandleKey(kKeyEscape, 0, false);
    RunSeconds(CDialog::kDialogTime);
    EXPECT_FALSE(CHostQueue::QuitPending()) << "cancelled";

    quit->ShowDialog(Location(), 0.0f);
    ok->FireClickEvents(CLICK_LEFT, vec2{});
    // Checked before any time runs: the request is in the queue as soon as the click returns, not
    // at the end of the fade.
    EXPECT_TRUE(CHostQueue::QuitPending());
    RunSeconds(CDialog::kDialogTime);
    // Without this flush the quit of the button round would still be pending, so the Enter round
    // would pass without asking for one and the witness would note true for its accept.
    SDL_FlushEvent(SDL_QUIT);

    quit->ShowDialog(Location(), 0.0f);
    m_Project->HandleKey(kKeyEnter, 0, false);
    EXPECT_TRUE(CHostQueue::QuitPending()) << "Enter quits too";
    // Two entries, one for the button and one for Enter; the cancelled round adds none. False
    // means that no quit was pending when "OnAccept" was reported.
    EXPECT_EQ(witness->m_QuitAlready, (std::vector<bool>{false, false}));
    // The close is a request the host takes up after the frame: the actions run before the program ends.
    EXPECT_EQ(action->m_QuitAlready.size(), 2u);
}

TEST_F(StockDialogs, TheDeleteQuestionNamesThePlayerInPlaceOfTheFirstPlaceholder)
{
    const struct
    {
        // The rows cover a plain fill, a second placeholder that stays as written, a text without
        // a placeholder, one whose closing bracket is missing and an empty template. The last
        // three come back unchanged.
        const char* m_Template;
        const char* m_Name;
        const char* m_Filled;
    } cases[] = {{"Delete $(PLAYER_NAME)?", "Anna", "Delete Anna?"},
                 {"$(PLAYER_NAME) and $(PLAYER_NAME)", "Bo", "Bo and $(PLAYER_NAME)"},
                 {"Delete the player?", "Anna", "Delete the player?"},
                 {"$(PLAYER_NAME", "Anna", "$(PLAYER_NAME"},
                 {"", "Anna", ""}};
    for (const auto& row : cases)
        EXPECT_EQ(CQuestionDeleteProfileDialog::FillPlayerName(row.m_Template, row.m_Name), row.m_Filled)
            << row.m_Template;

    // Shown, the label's own text is the template, read once; without a profile box the name is empty.
    std::shared_ptr<CQuestionDeleteProfileDialog> question = MakeDialog<CQuestionDeleteProfileDialog>("Delete");
    std::shared_ptr<CLabel> label = Make<CLabel>("Question", question);
    label->SetText("Delete $(PLAYER_NAME) and $(PLAYER_NAME)?");
    Point(*question, "Question Label", *label);
    question->ShowDialog(Location(), 0.0f);
    // The empty name leaves the spaces on both sides of the placeholder, hence the two blanks
    // after "Delete".
    EXPECT_EQ(label->GetText(), "Delete  and $(PLAYER_NAME)?");
    EXPECT_EQ(question->GetDefaultQuestion(), "Delete $(PLAYER_NAME) and $(PLAYER_NAME)?");
    // The first argument of HideDialog tells whether the dialog is cancelled, the second is the
    // hide time.
    question->HideDialog(true, 0.0f);
    question->ShowDialog(Location(), 0.0f);
    // Had the second show taken the label's filled text as its template, the placeholder still in
    // it would have been filled too, giving "Delete  and ?".
    EXPECT_EQ(label->GetText(), "Delete  and $(PLAYER_NAME)?") << "the template, not the filled text";
    question->HideDialog(true, 0.0f);

    // A template set in the data is used as it is.
    std::shared_ptr<CQuestionDeleteProfileDialog> given = MakeDialog<CQuestionDeleteProfileDialog>("Given");
    std::shared_ptr<CLabel> other = Make<CLabel>("Question", given);
    // A marker text: if the label were read in spite of the field set below, "never read" would
    // turn up in the result.
    other->SetText("never read");
    Point(*given, "Question Label", *other);
    EditFieldText(*given, "Default Question", "Gone, $(PLAYER_NAME)?");
    given->ShowDialog(Location(), 0.0f);
    EXPECT_EQ(other->GetText(), "Gone, ?");
}

// Enter accepts the stock question and information dialogs; the playing-mode question takes only its
// buttons, though Escape still cancels it.
TEST_F(StockDialogs, ThePlayingModeQuestionIgnoresEnter)
{
    std::shared_ptr<CPlayingModeDialog> mode = MakeDialog<CPlayingModeDialog>("Mode");
    mode->ShowDialog(Location(), 0.0f);
    m_Project->HandleKey(kKeyEnter, 0, false);
    EXPECT_EQ(Location()->GetTopDialog(), mode);
    EXPECT_TRUE(JournalWith("event OnAccept").empty());
    m_Project->HandleKey(kKeyEscape, 0, false);
    EXPECT_EQ(JournalWith("event OnCancel").size(), 1u);

    // These dialogs are created by class name and are never shown; the loop asks for their key
    // rules alone.
    for (const char* name : {"CInfoNoSoundCardDialog", "CQuestionBackToMenuDialog", "CMGHelpDialog"})
    {
        // The cast gives null if the named class is no dialog, and the assertion then stops the
        // test before the pointer is used.
        const std::shared_ptr<CDialog> dialog =
            DynamicCast<CDialog>(FindTypeInfo(name)->CreateInstance(NILO_GUID{}, name));
        ASSERT_TRUE(dialog) << name;
        EXPECT_TRUE(dialog->CanAcceptByKey()) << name;
        EXPECT_TRUE(dialog->CanCancelByKey()) << name;
    }
}

// The skip question skips the minigame that asked, while it lives; one gone by the accept is left alone.
TEST_F(StockDialogs, TheSkipQuestionSkipsItsMinigameOnlyWhileItLives)
{
    std::shared_ptr<CQuestionSkipMinigameDialog> skip = MakeDialog<CQuestionSkipMinigameDialog>("Skip");
    EXPECT_TRUE(skip->PausesGame());
    std::shared_ptr<CBaseMinigame> game = Location()->CreateObject<CBaseMinigame>("Game", TopScene());
    // The minigame has to be running before the question is accepted, so that IsFinished below can
    // be put down to the skip.
    game->LaunchGame();
    ASSERT_TRUE(game->IsRunning());
    skip->SetMinigame(game);
    skip->ShowDialog(Location(), 0.0f);
    skip->HideDialog(false, 0.0f);
    EXPECT_TRUE(game->IsFinished());

    std::shared_ptr<CBaseMinigame> gone = Location()->CreateObject<CBaseMinigame>("Gone", TopScene());
    gone->LaunchGame();
    skip->SetMinigame(gone);
    skip->ShowDialog(Location(), 0.0f);
    Location()->DestroyObject(gone);
    // The test's own pointer has to go as well: a shared pointer still held here would keep the
    // object alive after DestroyObject, and the case of a vanished minigame would not be reached.
    gone.reset();
    CCapturedLog log;
    skip->HideDialog(false, 0.0f);
    EXPECT_FALSE(skip->GetMinigame());
    EXPECT_EQ(log.CountLetter('e'), 0);
    EXPECT_EQ(log.CountLetter('w'), 0);
}

TEST_F(StockDialogs, TheTutorialSkipQuestionSkipsItsTutorialOnAccept)
{
    std::shared_ptr<CQuestionSkipTutorialDialog> skip = MakeDialog<CQuestionSkipTutorialDialog>("SkipTutorial");
    std::shared_ptr<CTutorialObject> tutorial = Location()->CreateObject<CTutorialObject>("Tutorial", TopScene());
    skip->SetTutorial(tutorial, SEventCallInfo{});
    skip->ShowDialog(Location(), 0.0f);
    skip->HideDialog(true, 0.0f);
    EXPECT_FALSE(tutorial->IsTutorialFinished()) << "cancelled";
    // The tutorial is not set again: the dialog keeps it through a cancel, so the second show can
    // still skip it.
    skip->ShowDialog(Location(), 0.0f);
    skip->HideDialog(false, 0.0f);
    EXPECT_TRUE(tutorial->IsTutorialFinished());
}

// ---- Notices of unlocked content ---------------------------------------------------------------------------

namespace
{
class UnlockNotices : public DialogStage
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the project and its hierarchy are used below.
        DialogStage::SetUp();
        std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        m_Player = profiles->CreateNewProfile("Noticed");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_Player
        // without checking it.
        ASSERT_TRUE(m_Player);
        profiles->SetActiveProfile(m_Player);
        // Two screens, so that a test can park m_Other as the pending switch and see whether a
        // notice replaces it with m_Screen.
        m_Screen = m_ProjectHierarchy->CreateObject<CProject_CutSceneWorkingThread>("Loading", m_Project);
        m_Other = m_ProjectHierarchy->CreateObject<CProject_CutSceneWorkingThread>("Other", m_Project);
    }

    std::shared_ptr<CProfile> m_Player;
    std::shared_ptr<CProject_CutSceneWorkingThread> m_Screen;
    std::shared_ptr<CProject_CutSceneWorkingThread> m_Other;
};
} // namespace

// Whatever time it is shown with, a notice comes in over the stock time, and marks the player.
TEST_F(UnlockNotices, ComeInOverTheStockTimeAndMarkThePlayer)
{
    std::shared_ptr<CBonusChapterUnlockedDialog> bonus = MakeDialog<CBonusChapterUnlockedDialog>("Bonus");
    std::shared_ptr<CExtrasUnlockedDialog> extras = MakeDialog<CExtrasUnlockedDialog>("Extras");
    for (const float time : {0.0f, 2.0f})
    {
        // Neither 0 nor 2 seconds is taken: in both passes the remaining time is kDialogTime.
        bonus->ShowDialog(Location(), time);
        float remaining = 0.0f;
        EXPECT_TRUE(bonus->IsAnimating(remaining)) << time;
        EXPECT_FLOAT_EQ(remaining, CDialog::kDialogTime) << time;
        // Ends the fade-in, so that the hide starts from a dialog fully shown.
        bonus->FastForward();
        bonus->HideDialog(true, 0.0f);
    }
    // The mark is set by showing, not by accepting: both rounds above were cancelled.
    EXPECT_TRUE(m_Player->IsCEContentNotifyShown());
    // Each notice has its own mark; the bonus notice leaves that of the extras alone.
    EXPECT_FALSE(m_Player->IsExtrasNotifyShown());
    extras->ShowDialog(Location(), 0.0f);
    EXPECT_TRUE(m_Player->IsExtrasNotifyShown());
}

// Accepted, the notice hands its loading screen to the project once it has faded out, once; cancelled, it
// hands nothing. An accept without hide time switches too, since the end comes after the result.
TEST_F(UnlockNotices, AnAcceptedNoticeSwitchesOnceAtTheEndOfItsHide)
{
    std::shared_ptr<CBonusChapterUnlockedDialog> bonus = MakeDialog<CBonusChapterUnlockedDialog>("Bonus");
    bonus->SetLoadingScreen(m_Screen);
    bonus->ShowDialog(Location(), 0.0f);
    bonus->FastForward();
    bonus->HideDialog(false, CDialog::kDialogTime);
    EXPECT_FALSE(m_Project->GetPendingSwitch()) << "not while it fades out";
    RunSeconds(CDialog::kDialogTime);
    EXPECT_EQ(m_Project->GetPendingSwitch(), m_Screen);
    // Replaces the screen just handed over, so that a repeated request would show as m_Screen
    // coming back.
    m_Project->SetPendingSwitch(m_Other);
    bonus->Hide();
    EXPECT_EQ(m_Project->GetPendingSwitch(), m_Other) << "a second end asks nothing";

    std::shared_ptr<CExtrasUnlockedDialog> extras = MakeDialog<CExtrasUnlockedDialog>("Extras");
    extras->SetLoadingScreen(m_Screen);
    extras->ShowDialog(Location(), 0.0f);
    extras->FastForward();
    extras->HideDialog(true, 0.0f);
    EXPECT_EQ(m_Project->GetPendingSwitch(), m_Other) << "cancelled";
    EXPECT_TRUE(m_Player->IsExtrasNotifyShown()) << "the notice stays marked";
    // A notice already marked as shown can be shown again, and its loading screen is still set
    // after the cancel.
    extras->ShowDialog(Location(), 0.0f);
    extras->FastForward();
    extras->HideDialog(false, 0.0f);
    EXPECT_EQ(m_Project->GetPendingSwitch(), m_Screen);
}

TEST_F(UnlockNotices, WithoutItsLoadingScreenTheAcceptIsAnError)
{
    std::shared_ptr<CBonusChapterUnlockedDialog> bonus = MakeDialog<CBonusChapterUnlockedDialog>("Bonus");
    // No loading screen was set, so the accept has nothing to hand over: it logs one error and
    // leaves the project without a pending switch.
    bonus->ShowDialog(Location(), 0.0f);
    bonus->FastForward();
    CCapturedLog log;
    bonus->HideDialog(false, 0.0f);
    EXPECT_EQ(log.CountLine("BonusChapterUnlockedDialog can't find CutsceneWorkingThread! Aborting..."), 1);
    EXPECT_FALSE(m_Project->GetPendingSwitch());
}

// ---- Help, content choice and simple dialogs ----------------------------------------------------------------

// The minigame help shows the help of the minigame the HUD serves at each show, and nothing without one.
TEST_F(StockDialogs, TheMinigameHelpShowsTheCurrentMinigamesHelpOrNothing)
{
    std::shared_ptr<CMGHelpDialog> help = MakeDialog<CMGHelpDialog>("Help");
    std::string font = "untouched";
    // Without its label the dialog answers false and must leave the caller's string as it was.
    EXPECT_FALSE(help->GetLabelFontName(font));
    EXPECT_EQ(font, "untouched");
    std::shared_ptr<CDynamicLabel> label = Make<CDynamicLabel>("Text", help);
    Point(*help, "Context Dynamic Label", *label);
    // Old text in the label, so the check after the show proves that it is emptied and not merely
    // never filled.
    label->SetText("the previous help");
    // The 3 seconds asked for are replaced by the stock time, as the remaining time below shows.
    help->ShowDialog(Location(), 3.0f);
    EXPECT_EQ(label->GetText(), "") << "no HUD";
    float remaining = 0.0f;
    EXPECT_TRUE(help->IsAnimating(remaining));
    EXPECT_FLOAT_EQ(remaining, CDialog::kDialogTime);
    help->HideDialog(false, 0.0f);

    std::shared_ptr<CHUD> hud = Location()->CreateObject<CHUD>("HUD", TopScene());
    hud->OnLoad(); // the HUD registers when it loads
    std::shared_ptr<CBaseMinigame> game = Location()->CreateObject<CBaseMinigame>("Game", TopScene());
    game->SetHelpText("MG_CLOCK_HELP");
    hud->SetCurrentMinigame(game);
    help->ShowDialog(Location(), 0.0f);
    EXPECT_EQ(label->GetText(), "MG_CLOCK_HELP");
    help->HideDialog(false, 0.0f);
    // With the HUD still there but serving no minigame, the help of the round before must not stay
    // in the label.
    hud->SetCurrentMinigame(nullptr);
    help->ShowDialog(Location(), 0.0f);
    EXPECT_EQ(label->GetText(), "");
    EXPECT_TRUE(help->GetLabelFontName(font));
    EXPECT_EQ(font, label->GetFontName());
}

// A content button sounds, reports its choice and then closes the dialog as accepted.
TEST_F(StockDialogs, AContentChoiceIsReportedBeforeTheAccept)
{
    std::shared_ptr<CPlayGameContentDialog> content = MakeDialog<CPlayGameContentDialog>("Content");
    std::shared_ptr<CWidget> standard = Make<CWidget>("SE", content);
    Point(*content, "SE Widget", *standard);
    EditFieldText(*content, "Widget Click Sound", "content_click");
    content->OnLoad();
    // As with the OK and Cancel buttons, a second load must not connect the click again; one sound
    // and one "OnSEClick" prove it.
    content->OnLoad();
    content->ShowDialog(Location(), 0.0f);
    DialogJournal().clear();
    standard->FireClickEvents(CLICK_LEFT, vec2{});
    // The played sounds are not cleared after the show, so this also demands that loading and
    // showing the dialog played none.
    EXPECT_EQ(m_Sounds->m_Played, (std::vector<std::string>{"content_click"}));
    EXPECT_EQ(JournalWith("event OnSEClick").size(), 1u);
    const auto& journal = DialogJournal();
    EXPECT_LT(std::find(journal.begin(), journal.end(), "event OnSEClick"),
              std::find(journal.begin(), journal.end(), "event OnAccept"));
    // Needed beside the order check: if "OnAccept" were missing, find would return the end, which
    // lies after any entry found, and the comparison above would still hold.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "event OnAccept"), journal.end());
}

TEST_F(StockDialogs, OnlyTheCollectibleDialogMayPauseTheGame)
{
    std::shared_ptr<CCollectibleDialog> collectible = MakeDialog<CCollectibleDialog>("Collectible");
    EXPECT_FALSE(collectible->PausesGame());
    // Pausing is a field of this dialog, off by default, and the change takes effect without a
    // reload.
    EditFieldText(*collectible, "Pausing game", "1");
    EXPECT_TRUE(collectible->PausesGame());
    for (const char* name : {"CMGHelpDialog", "CPlayGameContentDialog", "CMoreInfoDialog", "CHelpDialog",
                             "CExtrasDialog", "CInfoDialog", "CQuestionDialog"})
    {
        const std::shared_ptr<CDialog> dialog =
            DynamicCast<CDialog>(FindTypeInfo(name)->CreateInstance(NILO_GUID{}, name));
        ASSERT_TRUE(dialog) << name;
        EXPECT_FALSE(dialog->PausesGame()) << name;
    }
}
} // namespace Tovra::Test

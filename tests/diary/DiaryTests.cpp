// The diary, its buttons, tabs, pages and page numbers, loaded from map XML as content writes them: a diary
// with a "Notes" tab of three pages (the middle one locked, a letter on it), a second tab, two buttons, the
// inventory and the hint system. Mechanics sounds and the action lists the tests listen to go into one
// journal, in order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Actions/CDiaryActions.h"
#include "core/Source/GameObjects/Diary/CDiary.h"
#include "core/Source/GameObjects/Diary/CDiaryButton.h"
#include "core/Source/GameObjects/Diary/CDiaryPage.h"
#include "core/Source/GameObjects/Diary/CDiaryPageNumber.h"
#include "core/Source/GameObjects/Diary/CDiaryTab.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/Objects/CScenario.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
const auto* const g_DiaryEnvironment = AddGameEnvironment();

std::string Ref(int number)
{
    return "5432:1:0:0:0:0:0:0:0:0:" + std::to_string(number);
}

// A scenario that plays for the given seconds once started.
std::string Scenario(const std::string& name, int number, float seconds)
{
    return Object(name, "CScenario", number,
                  Prop("Force scenario time", "1") + Prop("Forced scenario time", std::to_string(seconds)) +
                      Prop("Forward direction", "1"));
}

struct SDiaryLook
{
    std::string m_Diary;
    std::string m_Button;
    std::string m_Tab;
    std::string m_Extra;
    std::string m_ButtonChildren;
};

std::string DiaryXml(const SDiaryLook& look = {})
{
    const std::string pages =
        Object("Page1", "CDiaryPage", 30, Prop("unlocked", "1") + Prop("page_number", "0")) +
        Object("Page2", "CDiaryPage", 31, "", Object("Letter", "CDiaryPageContent", 32, "")) +
        Object("Page3", "CDiaryPage", 33, Prop("unlocked", "1") + Prop("page_number", "1"));
    const std::string tab = Object(
        "Notes", "CDiaryTab", 11,
        Prop("Active page widget", Ref(12)) + Prop("All pages widget", Ref(13)) +
            Prop("Switch page scenario", Ref(14)) + Prop("Content changed scenario", Ref(15)) + look.m_Tab,
        Object("Active", "CWidget", 12, "") + Object("All", "CWidget", 13, "", pages) +
            Scenario("Switch", 14, 0.1f) + Scenario("Notice", 15, 0.1f) +
            Object("Number", "CDiaryPageNumber", 16, Prop("Page number type", "2") + Prop("Display Page Count", "1")) +
            Object("OnFirstPageReached_heard", "CControlsActionRecorder", 17, "") +
            Object("OnLastPageReached_heard", "CControlsActionRecorder", 18, "") +
            Object("OnContentChanged_heard", "CControlsActionRecorder", 19, ""));
    const std::string diary =
        Object("Diary", "CDiary", 10,
               Size(1024, 768) + Prop("Diary button", Ref(20)) + Prop("Diary secondary button", Ref(21)) +
                   look.m_Diary,
               tab + Object("Map", "CDiaryTab", 25, "") +
                   Object("OnContentRead_heard", "CControlsActionRecorder", 26, ""));
    return diary + Object("DiaryButton", "CDiaryButton", 20, Size(60, 60) + look.m_Button, look.m_ButtonChildren) +
           Object("Secondary", "CDiaryButton", 21, Size(60, 60)) + Object("Inventory", "CInventory", 40, "") +
           Object("Hints", "CHintSystem", 41, "") + Object("Held", "CItem", 42, "") + look.m_Extra;
}

class DiaryTest : public CControlsFixture
{
protected:
    void LoadDiary(const SDiaryLook& look = {}, bool dataOnly = false) { LoadControls(DiaryXml(look), dataOnly); }
    template <class T>
    std::shared_ptr<T> Find(const std::string& name)
    {
        return FindObjectNamed<T>(*hierarchy, name);
    }
    std::shared_ptr<CDiary> Diary() { return Find<CDiary>("Diary"); }
    std::shared_ptr<CDiaryButton> Button() { return Find<CDiaryButton>("DiaryButton"); }
    std::shared_ptr<CDiaryTab> Notes() { return Find<CDiaryTab>("Notes"); }
    // Frames of the given step until the seconds have passed.
    void Run(float seconds, float step = 0.02f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += step)
            Frame(step);
    }
    int Heard(const std::string& entry)
    {
        return static_cast<int>(std::count(ControlsJournal().begin(), ControlsJournal().end(), entry));
    }
    // The diary on screen as its open scenario would leave it.
    void ShowDiary()
    {
        Diary()->SetVisible(true);
        Diary()->SetAlpha(1.0f);
    }
};
} // namespace

// The first load in a game hides the diary and says so in a saved field; a hierarchy loaded for a report
// keeps it as authored; the diary loaded last is the current one.
TEST_F(DiaryTest, TheFirstGameLoadHidesTheDiaryAndTheLastLoadedIsCurrent)
{
    LoadDiary();
    EXPECT_FALSE(Diary()->IsVisibleLocal());
    EXPECT_TRUE(Diary()->IsGameInitialized());
    EXPECT_EQ(CDiary::GetInstance(), Diary());

    LoadDiary({}, true);
    EXPECT_TRUE(Diary()->IsVisibleLocal());
    EXPECT_FALSE(Diary()->IsGameInitialized());

    LoadDiary({.m_Diary = Prop("GameInitialized", "1"),
               .m_Extra = Object("Later", "CDiary", 50, Prop("GameInitialized", "1"))});
    EXPECT_TRUE(Diary()->IsVisibleLocal()) << "a saved game keeps the diary as it was saved";
    EXPECT_EQ(CDiary::GetInstance(), Find<CDiary>("Later"));
    hierarchy->DestroyObject(Find<CDiary>("Later")->GetGuid());
    EXPECT_EQ(CDiary::GetInstance(), nullptr) << "not the diary loaded before it";
}

// Unlocking the letter unlocks its page, which joins the tab's pages; the diary records unread content and
// both buttons want their notice, with the tab's notice queued once. Showing the diary reads it once.
TEST_F(DiaryTest, UnlockingAnEntryReachesThePageTheTabTheDiaryAndBothButtons)
{
    LoadDiary();
    auto letter = Find<CDiaryPageContent>("Letter");
    auto page = Find<CDiaryPage>("Page2");
    ASSERT_FALSE(letter->IsVisibleLocal());
    ASSERT_FALSE(page->IsVisibleLocal());
    ASSERT_EQ(Notes()->GetPageCount(), 2);
    auto unlock = hierarchy->CreateObject<CUnlockDiaryEntryAction>("Unlock", nullptr);
    unlock->SetTarget(letter);

    EXPECT_TRUE(unlock->FireAction());
    EXPECT_TRUE(letter->IsVisibleLocal());
    EXPECT_TRUE(page->IsVisibleLocal());
    EXPECT_TRUE(page->IsUnlocked());
    EXPECT_EQ(Notes()->GetPageCount(), 3);
    EXPECT_EQ(page->GetPageNumber(), 2) << "an unlocked page comes last";
    EXPECT_EQ(page->GetParent(), Find<CWidget>("Active")) << "the diary brings it up";
    EXPECT_TRUE(Diary()->HasUnreadContent());
    EXPECT_EQ(Heard("action OnContentChanged_heard"), 1);
    for (const char* name : {"DiaryButton", "Secondary"})
    {
        SCOPED_TRACE(name);
        auto button = Find<CDiaryButton>(name);
        EXPECT_TRUE(button->IsNoticeWanted());
        EXPECT_EQ(button->GetQueuedContentScenarios(), 1u);
    }
    EXPECT_TRUE(unlock->FireAction());
    EXPECT_EQ(Button()->GetQueuedContentScenarios(), 1u) << "a second unlock queues nothing";
    EXPECT_EQ(Heard("action OnContentChanged_heard"), 1) << "the tab holds the page already";

    Diary()->SetVisible(true);
    EXPECT_FALSE(Diary()->HasUnreadContent());
    EXPECT_FALSE(Button()->IsNoticeWanted());
    Diary()->SetVisible(false);
    Diary()->SetVisible(true);
    EXPECT_EQ(Heard("action OnContentRead_heard"), 1);
}

// At a step of 0.02 s the state machine steps every third frame; without scenarios the shown state follows
// the wanted one at the next step.
TEST_F(DiaryTest, TheButtonStepsOnceEvery50MillisecondsAndWithoutScenariosAtOnce)
{
    LoadDiary();
    Button()->OpenDiary();
    EXPECT_TRUE(Button()->IsTargetOpen());
    Frame(0.02f);
    Frame(0.02f);
    EXPECT_FALSE(Button()->IsCurrentOpen()) << "0.04 s: no step yet";
    Frame(0.02f);
    EXPECT_TRUE(Button()->IsCurrentOpen());
    Button()->CloseDiary();
    Run(0.06f);
    EXPECT_FALSE(Button()->IsCurrentOpen());
}

// A close asked for while the open scenario plays starts once the open one has ended and been collected;
// the tab's notice waits until the diary is closed and at rest.
TEST_F(DiaryTest, ScenariosPlayOneAtATimeAndTheNoticeWaitsForAClosedDiary)
{
    LoadDiary({.m_Button = Prop("Open diary scenario", Ref(60)) + Prop("Close diary scenario", Ref(61)),
               .m_Extra = Scenario("Opening", 60, 0.2f) + Scenario("Closing", 61, 0.2f)});
    auto opening = Find<CScenario>("Opening");
    auto closing = Find<CScenario>("Closing");
    auto notice = Find<CScenario>("Notice");
    Button()->OpenDiary();
    Run(0.06f);
    ASSERT_TRUE(opening->IsPlaying());
    Button()->CloseDiary();
    Button()->OnNewContent(Notes());
    bool overlapped = false;
    bool noticeWhileOpen = false;
    for (int frame = 0; frame < 30 && !closing->IsPlaying(); ++frame)
    {
        Frame(0.02f);
        overlapped = overlapped || (opening->IsPlaying() && closing->IsPlaying());
        noticeWhileOpen = noticeWhileOpen || notice->IsPlaying();
    }
    EXPECT_TRUE(closing->IsPlaying());
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(opening->IsPlaying());
    EXPECT_FALSE(noticeWhileOpen);
    EXPECT_EQ(Button()->GetQueuedContentScenarios(), 1u);
    bool noticePlayed = false;
    for (int frame = 0; frame < 20; ++frame)
    {
        Frame(0.02f);
        noticePlayed = noticePlayed || notice->IsPlaying();
        EXPECT_FALSE(notice->IsPlaying() && closing->IsPlaying());
    }
    EXPECT_FALSE(Button()->IsCurrentOpen());
    EXPECT_EQ(Button()->GetQueuedContentScenarios(), 0u);
    EXPECT_TRUE(noticePlayed) << "once the diary is closed and at rest";
}

// Left and right clicks toggle, a touch does nothing, a held item blocks; "Block closing with button" keeps
// an open diary open against its button but not against a click on the panel.
TEST_F(DiaryTest, ClicksToggleButTouchesAndHeldItemsDoNotAndBlockingLeavesThePanel)
{
    LoadDiary({.m_Button = Prop("Block closing with button", "1")});
    Button()->FireClickEvents(CLICK_TOUCH, vec2{5, 5});
    EXPECT_FALSE(Button()->IsTargetOpen());
    Button()->FireClickEvents(CLICK_RIGHT, vec2{5, 5});
    EXPECT_TRUE(Button()->IsTargetOpen());
    ShowDiary();
    Button()->FireClickEvents(CLICK_LEFT, vec2{5, 5});
    EXPECT_TRUE(Button()->IsTargetOpen()) << "blocked";
    Diary()->FireClickEvents(CLICK_RIGHT, vec2{5, 5});
    EXPECT_TRUE(Button()->IsTargetOpen()) << "a right click on the panel closes nothing";
    Diary()->FireClickEvents(CLICK_LEFT, vec2{5, 5});
    EXPECT_FALSE(Button()->IsTargetOpen());

    Diary()->SetVisible(false);
    auto inventory = Find<CInventory>("Inventory");
    inventory->SetSelectedItem(Find<CItem>("Held"));
    Find<CDiaryButton>("Secondary")->FireClickEvents(CLICK_LEFT, vec2{5, 5});
    EXPECT_FALSE(Find<CDiaryButton>("Secondary")->IsTargetOpen()) << "an item in the hand";
}

// Opening locks the inventory once per button and closes it, refreshes the page numbers, stops the hint
// effects and plays "Diary open"; "Diary close" plays only when the diary was wanted open.
TEST_F(DiaryTest, OpeningLocksTheInventoryOnceRefreshesNumbersAndStopsHints)
{
    LoadDiary();
    auto inventory = Find<CInventory>("Inventory");
    auto hints = Find<CHintSystem>("Hints");
    const int32_t stops = hints->GetHintEffectStops();
    Button()->CloseDiary();
    EXPECT_EQ(Heard("sound Diary close"), 0) << "the diary was not wanted open";
    Button()->OpenDiary();
    Button()->OpenDiary();
    EXPECT_EQ(inventory->GetHideCounter(), 1);
    EXPECT_EQ(hints->GetHintEffectStops(), stops + 2);
    EXPECT_EQ(Find<CDiaryPageNumber>("Number")->GetText(), "1 / 2");
    EXPECT_EQ(Heard("sound Diary open"), 2);
    ShowDiary();
    Button()->CloseDiary();
    EXPECT_EQ(inventory->GetHideCounter(), 0);
    EXPECT_EQ(Heard("sound Diary close"), 1);
    Diary()->SetVisible(false);
    EXPECT_FALSE(inventory->IsHidden());
}

// A button finds its diary in its own hierarchy: it says so when there is none, and once that it takes the
// first of two.
TEST_F(DiaryTest, TheButtonSaysWhenItFindsNoDiaryOrMoreThanOne)
{
    LoadControls(Object("Lonely", "CDiaryButton", 20, ""));
    CCapturedLog log;
    Find<CDiaryButton>("Lonely")->DoToggleAction();
    Find<CDiaryButton>("Lonely")->DoToggleAction();
    EXPECT_EQ(log.CountLine("Diary button could not find diary!"), 2);

    CCapturedLog twice;
    LoadControls(Object("First", "CDiary", 10, "") + Object("Second", "CDiary", 11, "") +
                 Object("Button", "CDiaryButton", 20, ""));
    EXPECT_EQ(Find<CDiaryButton>("Button")->GetDiary(), Find<CDiary>("First"));
    EXPECT_EQ(Find<CDiaryButton>("Button")->GetDiary(), Find<CDiary>("First"));
    EXPECT_EQ(twice.CountLine("Diary button found more than one diary! Selecting first found..."), 1)
        << "once, when the button first looks";
    EXPECT_EQ(twice.CountLine("Diary button could not find diary!"), 0);
}

// The buttons take a diary on screen as open: an opaque one, and one halfway through its fade, so that a
// click closes it and a close asked for mid-fade is not taken for an opening.
TEST_F(DiaryTest, AnOpaqueOrFadingDiaryIsOpen)
{
    LoadDiary();
    const struct
    {
        float m_Alpha;
        bool m_Open;
    } rows[] = {{1.0f, true}, {0.5f, true}, {0.01f, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Alpha);
        Diary()->SetVisible(true);
        Diary()->SetAlpha(row.m_Alpha);
        EXPECT_EQ(Diary()->IsOpen(), row.m_Open);
        EXPECT_EQ(Diary()->IsShown(), row.m_Open);
    }
    ShowDiary();
    Button()->OpenDiary();
    Button()->DoToggleAction();
    EXPECT_FALSE(Button()->IsTargetOpen()) << "the click closes the opaque diary";
}

// A button left standing open with no close scenario, and no diary to close, comes back to rest: a
// fast-forward does not wait for it for ever.
TEST_F(DiaryTest, AnOpenStateWithoutCloseScenarioOrDiaryComesToRest)
{
    LoadControls(Object("Lonely", "CDiaryButton", 20, Prop("Is current diary open?", "1")));
    auto button = Find<CDiaryButton>("Lonely");
    float remaining = 0.0f;
    ASSERT_TRUE(button->IsAnimating(remaining));
    button->FastForward();
    EXPECT_FALSE(button->IsCurrentOpen());
    EXPECT_FALSE(button->IsAnimating(remaining));
}

// The game fast-forwards before every save. A diary that content shows and hides from the button's action
// lists (not from its scenarios) closes there as a click closes it: hidden, the inventory free again, the
// button at rest; so the continued game finds it closed, and the next click opens it with its sound instead
// of closing a diary the button took for closed.
TEST_F(DiaryTest, AFastForwardClosesADiaryShownFromTheButtonsActionLists)
{
    const std::string fade = Prop("Target", Ref(10)) + Prop("Do fade", "1") + Prop("Fade time", "0.1");
    const std::string lists = Object("OnDiaryShow_Show", "CShowAction", 70, fade) +
                              Object("OnDiaryHide_Hide", "CHideAction", 71, fade);
    LoadDiary({.m_Button = Prop("Open diary scenario", Ref(60)) + Prop("Close diary scenario", Ref(61)),
               .m_Extra = Scenario("Opening", 60, 0.2f) + Scenario("Closing", 61, 0.2f),
               .m_ButtonChildren = lists});
    auto inventory = Find<CInventory>("Inventory");
    Button()->FireClickEvents(CLICK_LEFT, vec2{5, 5});
    Run(0.4f);
    ASSERT_TRUE(Diary()->IsOpen());
    ASSERT_TRUE(Button()->IsCurrentOpen());
    ASSERT_EQ(inventory->GetHideCounter(), 1);

    hierarchy->FastForward(nullptr);
    EXPECT_FALSE(Diary()->IsVisibleLocal());
    EXPECT_FALSE(Button()->IsTargetOpen());
    EXPECT_FALSE(Button()->IsCurrentOpen()) << "the close scenario ran to its end";
    EXPECT_EQ(inventory->GetHideCounter(), 0);
    float remaining = 0.0f;
    EXPECT_FALSE(Button()->IsAnimating(remaining));

    const int opened = Heard("sound Diary open");
    Button()->FireClickEvents(CLICK_LEFT, vec2{5, 5});
    EXPECT_TRUE(Button()->IsTargetOpen()) << "the click after the save opens the diary";
    EXPECT_EQ(Heard("sound Diary open"), opened + 1);
    Run(0.4f);
    const int closed = Heard("sound Diary close");
    Button()->FireClickEvents(CLICK_LEFT, vec2{5, 5});
    EXPECT_EQ(Heard("sound Diary close"), closed + 1);
}

// A current page past the last one is reported and attaches nothing; the first entry into a location of a
// tab without pages fires both reached lists; turns need a switch scenario that does not play.
TEST_F(DiaryTest, TabsReportAMissingPageAndTurnOnlyThroughTheirSwitchScenario)
{
    LoadDiary();
    auto notes = Notes();
    auto active = Find<CWidget>("Active");
    auto page = Find<CDiaryPage>("Page2");
    page->Unlock(nullptr);
    EditFieldText(*notes, "current_page", "3");
    CCapturedLog log;
    notes->SwitchPages();
    EXPECT_EQ(log.CountLine("Diary encountered strange error! Actual page 3, page count 3"), 1);
    EXPECT_EQ(active->GetChildCount(), 0u);

    notes->SetCurrentPage(0);
    notes->SwitchPages();
    Find<CScenario>("Switch")->Play();
    notes->ShowNextPage();
    EXPECT_EQ(notes->GetCurrentPage(), 0) << "the switch scenario plays";
    Run(0.2f);
    notes->ShowNextPage();
    EXPECT_EQ(notes->GetCurrentPage(), 1);

    LoadControls(Object("Diary", "CDiary", 10, "",
                        Object("Empty", "CDiaryTab", 11, "",
                               Object("OnFirstPageReached_heard", "CControlsActionRecorder", 17, "") +
                                   Object("OnLastPageReached_heard", "CControlsActionRecorder", 18, ""))));
    auto empty = Find<CDiaryTab>("Empty");
    empty->EnterLocation();
    EXPECT_EQ(Heard("action OnFirstPageReached_heard"), 1);
    EXPECT_EQ(Heard("action OnLastPageReached_heard"), 1);
    empty->EnterLocation();
    EXPECT_EQ(Heard("action OnFirstPageReached_heard"), 1) << "only the first entry";
    empty->ShowNextPage();
    EXPECT_EQ(empty->GetCurrentPage(), -1) << "no pages and no switch scenario: nothing turns";
}

// Page 3 of 5 (index 2): the left and right page of a spread, a single page and the index, with the count.
TEST_F(DiaryTest, PageNumbersShowTheSpreadSingleOrIndexWithTheCount)
{
    std::string pages;
    for (int i = 0; i < 5; ++i)
        pages += Object("P" + std::to_string(i), "CDiaryPage", 30 + i,
                        Prop("unlocked", "1") + Prop("page_number", std::to_string(i)));
    std::string labels;
    const struct
    {
        int m_Type;
        const char* m_Text;
    } rows[] = {{0, "5 / 10"}, {1, "6 / 10"}, {2, "3 / 5"}, {7, "2 / 5"}};
    for (const auto& row : rows)
        labels += Object("Type" + std::to_string(row.m_Type), "CDiaryPageNumber", 40 + row.m_Type,
                         Prop("Page number type", std::to_string(row.m_Type)) + Prop("Display Page Count", "1"));
    LoadControls(Object("Tab", "CDiaryTab", 11, Prop("current_page", "2"), pages + labels));
    Find<CDiaryTab>("Tab")->UpdatePageNumbers();
    for (const auto& row : rows)
        EXPECT_EQ(Find<CDiaryPageNumber>("Type" + std::to_string(row.m_Type))->GetText(), row.m_Text) << row.m_Type;
}

// The map button's over image fades in over "Fade time" while the pointer is over it and the button grows
// toward "Scale (over)".
TEST_F(DiaryTest, TheMapButtonFadesItsOverImageInAndGrowsWhileHovered)
{
    LoadControls(Object("Map", "CVelundMapButton", 20,
                        Size(60, 60) + Prop("Graphics.Texture Name (up)", "dot.png") +
                            Prop("Graphics.Texture Name (over)", "dot.png") + Prop("Fade time", "0.3") +
                            Prop("Scale (over)", "1.2")));
    auto map = Find<CVelundMapButton>("Map");
    map->FireMouseEnter(nullptr, vec2{5, 5});
    Run(0.15f, 0.05f);
    EXPECT_NEAR(map->GetHoverProgress(), 0.5f, 1e-4f);
    ASSERT_TRUE(map->GetStateImage(CButton::STATE_IMAGE_OVER));
    EXPECT_NEAR(map->GetStateImage(CButton::STATE_IMAGE_OVER)->GetColor().a, 0.5f, 1e-4f);
    EXPECT_NEAR(map->GetScale().x, 1.1f, 1e-4f);
    Run(0.3f, 0.05f);
    EXPECT_NEAR(map->GetScale().x, 1.2f, 1e-4f);
    map->FireMouseLeave(nullptr, vec2{5, 5});
    Run(0.3f, 0.05f);
    EXPECT_NEAR(map->GetScale().x, 1.0f, 1e-4f);
}
} // namespace Tovra::Test

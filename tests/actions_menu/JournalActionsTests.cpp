// The diary actions and the achievement, collectible and extras-page actions, on small hierarchies made in
// the test; achievement events go through a queue the test delivers, as the project's frame does.

#include <gtest/gtest.h>

#include <deque>
#include <regex>

#include "core/Source/Base/NiloEnums.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/GameObjects/Achievements/CCollectible.h"
#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"
#include "core/Source/GameObjects/Actions/CAchievementActions.h"
#include "core/Source/GameObjects/Actions/CDiaryActions.h"
#include "core/Source/GameObjects/Diary/CDiary.h"
#include "core/Source/GameObjects/Diary/CDiaryButton.h"
#include "core/Source/GameObjects/Diary/CDiaryObjective.h"
#include "core/Source/GameObjects/Diary/CDiaryPage.h"
#include "core/Source/GameObjects/Diary/CDiaryPageGenerator.h"
#include "core/Source/GameObjects/Diary/CDiaryTab.h"
#include "core/Source/GameObjects/Extras/CExtrasPageContainer.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/HierarchyFileSupport.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IAchievementSink.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/actions_menu/MenuActionsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// ---- Diary ----------------------------------------------------------------------------------------------

// A diary with its button, a tab of three unlocked pages (the current one under the tab's active-page widget,
// the others under its all-pages widget) and a switch scenario, a second tab, an entry on a locked page and
// an objective below a generator.
struct SDiaryFixture
{
    // The order matters: the tab's fields, its pages and the locked entry are in place before the
    // tab's OnLoad, and the generator has its area before its own OnLoad. The objective is made
    // only after that.
    SDiaryFixture()
    {
        m_Root = m_H.Make<CHierarchyRoot>("Root");
        m_Diary = m_H.Make<CDiary>("Diary", m_Root);
        m_Button = m_H.Make<CDiaryButton>("DiaryButton", m_Root);
        m_Diary->SetDiaryButton(reference_ptr<CDiaryButton>(m_Button));
        m_Tab = m_H.Make<CDiaryTab>("Notes", m_Diary);
        m_OtherTab = m_H.Make<CDiaryTab>("Map", m_Diary);
        m_Active = m_H.Make<CWidget>("Active", m_Tab);
        m_All = m_H.Make<CWidget>("All", m_Tab);
        m_Switch = m_H.Make<CScenario>("Switch", m_Tab);
        // The widgets and the scenario are tied to the tab by field name and by their GUIDs as
        // text, so these names must match the fields the tab declares.
        EditFieldText(*m_Tab, "Active page widget", GuidToString(m_Active->GetGuid()));
        EditFieldText(*m_Tab, "All pages widget", GuidToString(m_All->GetGuid()));
        EditFieldText(*m_Tab, "Switch page scenario", GuidToString(m_Switch->GetGuid()));
        for (const char* name : {"Page1", "Page2", "Page3"})
        {
            m_Pages.push_back(m_H.Make<CDiaryPage>(name, m_All));
            EditFieldText(*m_Pages.back(), "unlocked", "1");
        }
        // Its unlocked field is not touched, so it does not belong to the pages the tab counts.
        // Unlocking the entry below it later raises the count from 3 to 4.
        m_Locked = m_H.Make<CDiaryPage>("Locked", m_All);
        m_Entry = m_H.Make<CDiaryPageContent>("Entry", m_Locked);
        // Hidden at the start, so a test that finds it visible knows that the unlocking has shown
        // it.
        m_Entry->Hide();
        m_Tab->OnLoad();
        m_Generator = m_H.Make<CDiaryPageGenerator>("Objectives", m_Diary);
        auto area = m_H.Make<CDiaryPageGenerationArea>("Area", m_Generator);
        area->SetWidth(400.0f);
        area->SetHeight(400.0f);
        m_Generator->OnLoad();
        m_Objective = m_H.Make<CDiaryObjective>("FindKey", m_Generator);
        m_Objective->SetTexts("Find the key", "It lies in the hall");
        // The holder hangs under the root beside the diary, so actions placed in it cannot reach
        // the generator through their own parents.
        m_Holder = m_H.Make<CActionsEventHolder>("Holder", m_Root);
    }

    // Declared first, the hierarchy is built before the pointers below are filled and is destroyed
    // after they are released.
    SActionsHierarchy m_H;
    std::shared_ptr<CHierarchyRoot> m_Root;
    std::shared_ptr<CDiary> m_Diary;
    std::shared_ptr<CDiaryButton> m_Button;
    std::shared_ptr<CDiaryTab> m_Tab;
    std::shared_ptr<CDiaryTab> m_OtherTab;
    std::shared_ptr<CWidget> m_Active;
    std::shared_ptr<CWidget> m_All;
    std::shared_ptr<CScenario> m_Switch;
    std::vector<std::shared_ptr<CDiaryPage>> m_Pages;
    std::shared_ptr<CDiaryPage> m_Locked;
    std::shared_ptr<CDiaryPageContent> m_Entry;
    std::shared_ptr<CDiaryPageGenerator> m_Generator;
    std::shared_ptr<CDiaryObjective> m_Objective;
    std::shared_ptr<CActionsEventHolder> m_Holder;
};
} // namespace

// The action looks for the diary itself. A failed search is repeated and warned about at every
// firing, while a diary once found is kept until it is destroyed.
TEST(DiaryActions, ActivateButtonWarnsAtEveryFiringWithoutADiaryAndOnceForTwo)
{
    SActionsHierarchy h;
    auto root = h.Make<CHierarchyRoot>("Root");
    auto action = h.Make<CActivateDiaryButtonAction>("Activate", root);
    {
        // The inner scope ends both logs before the diaries are made, so the two parts of the test
        // count their warnings separately.
        CCapturedLog log;
        CLevelLog levels;
        EXPECT_FALSE(action->FireAction());
        EXPECT_FALSE(action->FireAction());
        EXPECT_EQ(levels.CountAt('w', 2, "CActivateDiaryButtonAction could not find diary!"), 2);
    }

    auto first = h.Make<CDiary>("First", root);
    auto second = h.Make<CDiary>("Second", root);
    auto button = h.Make<CDiaryButton>("Button", root);
    auto other = h.Make<CDiaryButton>("Other", root);
    first->SetDiaryButton(reference_ptr<CDiaryButton>(button));
    second->SetDiaryButton(reference_ptr<CDiaryButton>(other));
    // The button starts without input, so the activation has something to change.
    button->SetNoInput(true);
    CCapturedLog log;
    CLevelLog levels;
    action->SetActivate(true);
    EXPECT_TRUE(action->FireAction());
    action->SetActivate(false);
    EXPECT_TRUE(action->FireAction());
    // Two firings with two diaries give one warning, because the second firing uses the diary
    // already found and does not search.
    EXPECT_EQ(levels.CountAt('w', 3, "CActivateDiaryButtonAction found more than one diary! Selecting first found..."),
              1)
        << "the diary found is kept while it lives";
    EXPECT_EQ(action->GetDiary(), first);
    EXPECT_FALSE(button->IsInputEnabled());
    EXPECT_TRUE(other->IsInputEnabled()) << "only the first diary's button";
    action->SetActivate(true);
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(button->IsInputEnabled());

    // The cached diary gone, the search runs again and finds the other one.
    h->DestroyObject(first->GetGuid());
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(action->GetDiary(), second);
    // A diary without a button.
    second->SetDiaryButton(reference_ptr<CDiaryButton>());
    // A diary was found, but without a button there is nothing to switch, and that counts as a
    // failure.
    EXPECT_FALSE(action->FireAction());
}

// Opening and closing go to the button, which wants the diary open or closed (its scenarios and lists show
// and hide it); the tab shows through its diary; an entry unlocks itself and its page.
TEST(DiaryActions, OpenCloseShowTabAndUnlockEntry)
{
    SDiaryFixture f;
    auto open = f.m_H.Make<COpenCloseDiaryAction>("Open", f.m_Root);
    // The target is the button, not the diary, and the flag says whether it should want the diary
    // open or closed.
    open->SetTarget(f.m_Button, true);
    EXPECT_TRUE(open->FireAction());
    EXPECT_TRUE(f.m_Button->IsTargetOpen());
    open->SetTarget(f.m_Button, false);
    EXPECT_TRUE(open->FireAction());
    EXPECT_FALSE(f.m_Button->IsTargetOpen());
    EXPECT_TRUE(open->FireAction()) << "closing a closed diary is the button's business";
    open->SetTarget(nullptr, true);
    EXPECT_FALSE(open->FireAction());

    auto show = f.m_H.Make<CShowDiaryTabAction>("ShowTab", f.m_Root);
    show->SetTarget(f.m_OtherTab);
    // Hidden first, so that its being visible afterwards is the work of the action.
    f.m_OtherTab->Hide();
    EXPECT_TRUE(show->FireAction());
    EXPECT_TRUE(f.m_OtherTab->IsVisibleLocal());
    // The diary shows one tab at a time: bringing up the other one hides this one, although the
    // action names only the tab to show.
    EXPECT_FALSE(f.m_Tab->IsVisibleLocal());
    show->SetTarget(nullptr);
    EXPECT_FALSE(show->FireAction());

    auto unlock = f.m_H.Make<CUnlockDiaryEntryAction>("Unlock", f.m_Root);
    // The target field takes a general object, so a page can be assigned, but it is not a page
    // content and the firing fails without unlocking anything.
    unlock->SetTarget(f.m_Pages[0]);
    EXPECT_FALSE(unlock->FireAction()) << "a page is not an entry";
    unlock->SetTarget(f.m_Entry);
    EXPECT_TRUE(unlock->FireAction());
    EXPECT_TRUE(f.m_Entry->IsUnlocked());
    EXPECT_TRUE(f.m_Entry->IsVisibleLocal());
    EXPECT_TRUE(f.m_Locked->IsUnlocked());
    // The count goes from 3 to 4 because unlocking the entry has unlocked the page it lies on.
    EXPECT_EQ(f.m_Tab->GetPageCount(), 4);

    // An entry destroyed while the action still holds it: false, without a line about a leak.
    f.m_H->DestroyObject(f.m_Entry->GetGuid());
    CCapturedLog log;
    CLevelLog levels;
    EXPECT_FALSE(unlock->FireAction());
    EXPECT_EQ(log.CountLetter('e'), 0);
}

// A turn moves the index within the tab's pages and starts the switch scenario; the relay action attaches
// the page the index names.
TEST(DiaryActions, PagesTurnWithinTheTabAndStopAtItsEnds)
{
    SDiaryFixture f;
    auto next = f.m_H.Make<CChangeDiaryPageAction>("Next", f.m_Root);
    next->SetTarget(f.m_Tab, true);
    auto previous = f.m_H.Make<CChangeDiaryPageAction>("Previous", f.m_Root);
    previous->SetTarget(f.m_Tab, false);
    auto relay = f.m_H.Make<CSwitchDiaryPageAction>("Relay", f.m_Root);
    relay->SetTarget(f.m_Tab);
    // With three pages the index runs from 0 to 2. The steps try to pass both ends: backwards at 0
    // stays at 0, the third step forwards stays at 2, and the last step backwards stays at 0
    // again.
    const struct
    {
        std::shared_ptr<CChangeDiaryPageAction> m_Action;
        int32_t m_Page;
    } steps[] = {{previous, 0}, {next, 1}, {next, 2}, {next, 2}, {previous, 1}, {previous, 0}, {previous, 0}};
    for (const auto& step : steps)
    {
        EXPECT_TRUE(step.m_Action->FireAction()) << "at either end nothing turns and the action succeeds";
        // A turn starts the switch scenario. Stopping it here gives each step the same starting
        // point, with the relay fired by hand instead.
        f.m_Switch->Stop();
        EXPECT_EQ(f.m_Tab->GetCurrentPage(), step.m_Page);
        EXPECT_TRUE(relay->FireAction());
        // All three pages are checked, not only the new one, so a page that was not returned to
        // the all-pages widget shows up. At index 2, page 2 lies under the active widget and pages
        // 0 and 1 under the other.
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(f.m_Pages[static_cast<size_t>(i)]->GetParent(), i == step.m_Page ? f.m_Active : f.m_All) << i;
    }
    relay->SetTarget(nullptr);
    next->SetTarget(nullptr, true);
    EXPECT_FALSE(relay->FireAction());
    EXPECT_FALSE(next->FireAction());
}

// The generator is found by going up from the objective, so the place of the action in the
// hierarchy plays no part. The state goes from 0 to 1 when unlocked and to 2 when completed.
TEST(DiaryActions, ObjectivesReachTheirGeneratorFromTheObjectiveSide)
{
    SDiaryFixture f;
    // The actions sit outside the diary; the objective lies below its generator.
    auto unlock = f.m_H.Make<CUnlockDiaryObjectiveAction>("Unlock", f.m_Holder);
    unlock->SetTarget(f.m_Objective);
    auto complete = f.m_H.Make<CCompleteDiaryObjectiveAction>("Complete", f.m_Holder);
    complete->SetTarget(f.m_Objective);
    EXPECT_TRUE(unlock->FireAction());
    EXPECT_EQ(f.m_Objective->GetState(), 1);
    // Asserted before completing: the unlocked objective must have been entered in its generator's
    // list.
    ASSERT_EQ(f.m_Generator->GetObjectives().size(), 1u);
    EXPECT_TRUE(complete->FireAction());
    EXPECT_EQ(f.m_Objective->GetState(), 2);

    // An objective below no generator fails at every firing.
    auto stray = f.m_H.Make<CDiaryObjective>("Stray", f.m_Root);
    unlock->SetTarget(stray);
    complete->SetTarget(stray);
    // The second round shows that a failed firing neither remembers a generator nor changes the
    // objective, whose state is still 0 at the end.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(unlock->FireAction());
        EXPECT_FALSE(complete->FireAction());
    }
    EXPECT_EQ(stray->GetState(), 0);
}

// Before any firing, the action can name the texts it will bring up and the font each one needs,
// which it reads from the styles of the objective's generator.
TEST(DiaryActions, FontPassAddsTheObjectiveTextsUnderTheGeneratorsFonts)
{
    SDiaryFixture f;
    auto activeTitle = f.m_H.Make<CDiaryObjectiveStyle>("ActiveTitle", f.m_Generator);
    activeTitle->SetFontName("TitleFont");
    auto inactiveDescription = f.m_H.Make<CDiaryObjectiveStyle>("InactiveDesc", f.m_Generator);
    inactiveDescription->SetFontName("SmallFont");
    // The title is expected under the active title font and the description under the inactive
    // description font. The two fonts have different names, so a mix-up of the styles would show.
    f.m_Generator->SetStyle(CDiaryPageGenerator::kActiveTitleFont, activeTitle);
    f.m_Generator->SetStyle(CDiaryPageGenerator::kInactiveDescriptionFont, inactiveDescription);
    auto unlock = f.m_H.Make<CUnlockDiaryObjectiveAction>("Unlock", f.m_Holder);
    unlock->SetTarget(f.m_Objective);
    std::vector<std::pair<std::string, std::string>> texts;
    unlock->GatherFontTexts(texts);
    const std::vector<std::pair<std::string, std::string>> expected = {{"TitleFont", "Find the key"},
                                                                       {"SmallFont", "It lies in the hall"}};
    // The order is compared as well: title first, then description.
    EXPECT_EQ(texts, expected);

    auto stray = f.m_H.Make<CDiaryObjective>("Stray", f.m_Root);
    stray->SetTexts("Lost", "Nowhere");
    unlock->SetTarget(stray);
    // Cleared so that the check below sees only what the second call gathers. Without a generator
    // there are no fonts to name, and the texts are left out altogether.
    texts.clear();
    unlock->GatherFontTexts(texts);
    EXPECT_TRUE(texts.empty());
}

// A dry run has to answer as a real firing would, yet leave the entry locked, the objective in
// state 0 and the mark of game progress unset.
TEST(DiaryActions, DryRunChangesNothing)
{
    // Declared before the fixture and the dry run, the reset is destroyed after both of them.
    SDryRunReset reset;
    SDiaryFixture f;
    auto unlock = f.m_H.Make<CUnlockDiaryEntryAction>("Unlock", f.m_Root);
    unlock->SetTarget(f.m_Entry);
    auto objective = f.m_H.Make<CUnlockDiaryObjectiveAction>("Objective", f.m_Root);
    objective->SetTarget(f.m_Objective);
    // The scope opens after the fixture is complete, so building the diary is not part of the dry
    // run.
    CActionLogic::CFakeFireScope dryRun;
    EXPECT_TRUE(unlock->FireAction());
    EXPECT_TRUE(objective->FireAction());
    EXPECT_FALSE(f.m_Entry->IsUnlocked());
    EXPECT_EQ(f.m_Objective->GetState(), 0);
    EXPECT_FALSE(CActionLogic::WasGameProgressionActionFired());
}

// ---- Achievements, collectibles, extras pages ---------------------------------------------------------------

namespace
{
// The project's achievement queue as the actions reach it: events wait until the test delivers them.
class CQueuedAchievements final : public IAchievementSink
{
public:
    void Notify(const SAchievementEvent& event) override { m_Queue.push_back(event); }
    void ProcessQueue() override
    {
        while (!m_Queue.empty())
        {
            // The event is copied and taken off the queue before it is delivered. An event queued
            // in answer to it then joins the end and is handled by the same loop, and the copy
            // stays valid meanwhile.
            const SAchievementEvent event = m_Queue.front();
            m_Queue.pop_front();
            // Without a container the event is still removed, so the loop ends in any case.
            if (m_Container)
                m_Container->NotifyAchievements(event);
        }
    }
    void SaveAchievements() override {}
    bool IsEnabled() const override { return true; }
    void SetContainer(const std::shared_ptr<CAchievementContainer>& container) override { m_Container = container; }
    std::shared_ptr<CAchievementContainer> GetContainer() const override { return m_Container; }

    // Open to the tests, which look here to see whether a firing has queued anything before it is
    // delivered.
    std::deque<SAchievementEvent> m_Queue;
    std::shared_ptr<CAchievementContainer> m_Container;
};

// The project is the way from an action to the achievements, so handing out the recording sink
// here is enough to catch what the actions send.
class CAchievementProject final : public CDeferringProject
{
public:
    std::shared_ptr<IAchievementSink> GetAchievements() const override { return m_Sink; }
    // Kept under its own type, so the tests can reach the queue directly and not only the
    // interface.
    std::shared_ptr<CQueuedAchievements> m_Sink = std::make_shared<CQueuedAchievements>();
};

struct SAchievementFixture
{
    SAchievementFixture()
    {
        // The project is set before any object is made, so everything in the hierarchy has it from
        // the start. The sink gets its container last, once that exists.
        m_H->SetProject(m_Project);
        m_Root = m_H.Make<CHierarchyRoot>("Root");
        m_Container = m_H.Make<CAchievementContainer>("Achievements", m_Root);
        m_Project->m_Sink->SetContainer(m_Container);
    }
    template <class T>
    std::shared_ptr<T> Achievement(const std::string& name, int32_t count, bool unique)
    {
        // Placed below the container the sink delivers to, which is how an event reaches the
        // achievement.
        auto achievement = m_H.Make<T>(name, m_Container);
        achievement->SetCount(count);
        achievement->SetUnique(unique);
        return achievement;
    }
    // A copy of the achievement through its text or binary saved form, as a load gives it back.
    std::shared_ptr<CEventAchievement> Restored(const std::shared_ptr<CEventAchievement>& achievement, bool binary)
    {
        // Both ways put the copy into the same container as the original, so a caller must destroy
        // it before making the next one if leftovers matter.
        return DynamicCast<CEventAchievement>(binary ? m_H->CloneObjectBinary(achievement, m_Container, nullptr)
                                                     : m_H->CloneObject(achievement, m_Container));
    }
    // A plain event achievement of count 3 fired twice by its collect action, so it stands at 2 of 3.
    std::shared_ptr<CEventAchievement> PlainFiredTwice(std::shared_ptr<CCollectAchievementAction>& action)
    {
        auto plain = Achievement<CEventAchievement>("Plain", 3, false);
        // The action is handed back through the parameter, so a test can point it at a restored
        // copy and fire it a third time.
        action = m_H.Make<CCollectAchievementAction>("Action", m_Root);
        action->SetTarget(plain);
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_TRUE(action->FireAction());
            m_Project->m_Sink->ProcessQueue();
        }
        return plain;
    }

    // Declared before the hierarchy, since the constructor hands it over, and therefore also
    // destroyed after it.
    std::shared_ptr<CAchievementProject> m_Project = std::make_shared<CAchievementProject>();
    SActionsHierarchy m_H;
    std::shared_ptr<CHierarchyRoot> m_Root;
    std::shared_ptr<CAchievementContainer> m_Container;
};
} // namespace

// A unique achievement counts each source once and needs different sources to get on, while the
// other kind counts every firing, even from the same action.
TEST(AchievementActions, UniqueCountsOneSourceOnceOthersCountEveryFiring)
{
    SAchievementFixture f;
    auto unique = f.Achievement<CEventAchievement>("Unique", 3, true);
    auto plain = f.Achievement<CEventAchievement>("Plain", 3, false);
    auto first = f.m_H.Make<CCollectAchievementAction>("First", f.m_Root);
    auto second = f.m_H.Make<CCollectAchievementAction>("Second", f.m_Root);
    first->SetTarget(unique);
    second->SetTarget(unique);
    auto repeated = f.m_H.Make<CCollectAchievementAction>("Repeated", f.m_Root);
    repeated->SetTarget(plain);

    // The count goes 1 after the first action, stays at 1 when it fires again and reaches 2 with
    // the second action, one short of the 3 needed.
    EXPECT_TRUE(first->FireAction());
    f.m_Project->m_Sink->ProcessQueue();
    EXPECT_EQ(unique->GetRepetitionCount(), 1);
    EXPECT_TRUE(first->FireAction()) << "the answer does not tell whether it counted";
    // Looked at before the delivery: the repeat is already turned away when the action fires, not
    // when the queue is worked off.
    EXPECT_TRUE(f.m_Project->m_Sink->m_Queue.empty()) << "a source already counted queues nothing";
    f.m_Project->m_Sink->ProcessQueue();
    EXPECT_EQ(unique->GetRepetitionCount(), 1);
    EXPECT_TRUE(second->FireAction());
    f.m_Project->m_Sink->ProcessQueue();
    EXPECT_EQ(unique->GetRepetitionCount(), 2);
    EXPECT_FALSE(unique->IsCompleted());

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(repeated->FireAction());
        f.m_Project->m_Sink->ProcessQueue();
    }
    EXPECT_EQ(plain->GetRepetitionCount(), 3);
    EXPECT_TRUE(plain->IsCompleted());
    EXPECT_EQ(plain->GetState(), EAchievementState::Completed);
    // Completed: nothing more is queued or counted, and the action still answers true.
    EXPECT_TRUE(repeated->FireAction());
    EXPECT_TRUE(f.m_Project->m_Sink->m_Queue.empty());
    EXPECT_EQ(plain->GetRepetitionCount(), 3);
}

// A source becomes known to the achievement only when its event is delivered. Two firings before
// the first delivery therefore both queue an event and both count, giving 2, unlike firings with a
// delivery in between.
TEST(AchievementActions, UniqueSeesOnlyDeliveredSources)
{
    SAchievementFixture f;
    // A count of 5 keeps the achievement from completing, which would stop further events for
    // another reason.
    auto unique = f.Achievement<CEventAchievement>("Unique", 5, true);
    auto action = f.m_H.Make<CCollectAchievementAction>("Action", f.m_Root);
    action->SetTarget(unique);
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(action->FireAction());
    f.m_Project->m_Sink->ProcessQueue();
    EXPECT_EQ(unique->GetRepetitionCount(), 2);
    EXPECT_TRUE(unique->HasContributed(action));
}

// The sources a unique achievement has counted are part of its saved state: restored from the achievements
// file (text) or a saved game (binary), a source already counted does not count again.
TEST(AchievementActions, VisitedSourcesSurviveASaveAndLoad)
{
    SAchievementFixture f;
    auto unique = f.Achievement<CEventAchievement>("Unique", 5, true);
    auto counted = f.m_H.Make<CCollectAchievementAction>("Counted", f.m_Root);
    auto other = f.m_H.Make<CCollectAchievementAction>("Other", f.m_Root);
    counted->SetTarget(unique);
    EXPECT_TRUE(counted->FireAction());
    f.m_Project->m_Sink->ProcessQueue();
    ASSERT_TRUE(unique->HasContributed(counted));

    for (const bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        std::shared_ptr<CEventAchievement> restored = f.Restored(unique, binary);
        ASSERT_TRUE(restored);
        // The copy must be an object of its own, otherwise the checks below would only look at the
        // original again.
        ASSERT_NE(restored, unique);
        EXPECT_TRUE(restored->HasContributed(counted));
        // The other action never fired, so a restored copy that simply answered yes for every
        // source would be caught here.
        EXPECT_FALSE(restored->HasContributed(other));
        counted->SetTarget(restored);
        EXPECT_TRUE(counted->FireAction());
        EXPECT_TRUE(f.m_Project->m_Sink->m_Queue.empty()) << "a restored source is not counted again";
        // Removed before the second form is tried, so the binary round starts with the same
        // container as the text round.
        f.m_H->DestroyObject(restored->GetGuid());
    }
}

// The count of an achievement that is not unique is saved too: restored, it goes on from where it was, so
// the third firing completes a count of three whatever load came between.
TEST(AchievementActions, RepetitionCountSurvivesASaveAndLoad)
{
    SAchievementFixture f;
    std::shared_ptr<CCollectAchievementAction> action;
    auto plain = f.PlainFiredTwice(action);
    ASSERT_EQ(plain->GetRepetitionCount(), 2);

    // Only the copy is fired at, so the original stays at 2 and both forms are restored from the
    // same state.
    for (const bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        std::shared_ptr<CEventAchievement> restored = f.Restored(plain, binary);
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->GetRepetitionCount(), 2);
        // Two of three is still open: a restored count must not by itself complete the
        // achievement.
        EXPECT_EQ(restored->GetState(), EAchievementState::Possible);
        EXPECT_FALSE(restored->IsCompleted());
        action->SetTarget(restored);
        EXPECT_TRUE(action->FireAction());
        f.m_Project->m_Sink->ProcessQueue();
        EXPECT_EQ(restored->GetRepetitionCount(), 3);
        EXPECT_TRUE(restored->IsCompleted());
        f.m_H->DestroyObject(restored->GetGuid());
    }
}

// The achievements file as older builds wrote it (no count) and as a damaged disk may give it back: the
// count is never negative and the state one the achievement knows, so counting goes on from a sound start.
TEST(AchievementActions, SavedCountsFromOlderOrDamagedFilesLoadInRange)
{
    // One real save is taken as text, single properties in it are replaced, and each variant is
    // loaded as a new achievement. The variants thus differ from a true file in one place each.
    SAchievementFixture f;
    std::shared_ptr<CCollectAchievementAction> action;
    auto plain = f.PlainFiredTwice(action);
    ASSERT_EQ(plain->GetState(), EAchievementState::Possible);
    std::shared_ptr<IXMLNode> node = HierarchyFileSupport::CreateNode();
    f.m_H->SaveToNode(node, plain, true);
    auto* document = dynamic_cast<CXMLNodeEx*>(node.get());
    ASSERT_NE(document, nullptr);
    const std::string saved = document->SaveToString();
    // The name may have something in front of it, the value must be the 2 just saved, and the
    // white space behind goes too, so that the line can be removed cleanly.
    const std::regex countLine("<PROPERTY NAME=\"[^\"]*Repetition Count\">2</PROPERTY>\\s*");
    const std::regex stateLine("<PROPERTY NAME=\"[^\"]*State\">[0-9]+</PROPERTY>");
    // Without a match regex_replace returns the text unchanged, and the altered cases would
    // quietly test the file as saved.
    ASSERT_TRUE(std::regex_search(saved, countLine)) << saved;

    // The value at fault is replaced on its own: -9 and "x7" become a count of 0 with the state
    // kept, while the state 77 becomes Pending with the count of 2 kept.
    const struct
    {
        const char* m_What;
        std::string m_Text;
        int64_t m_Count;
        int32_t m_State;
    } cases[] = {
        {"as saved", saved, 2, EAchievementState::Possible},
        {"an older file without the count", std::regex_replace(saved, countLine, ""), 0,
         EAchievementState::Possible},
        {"a negative count", std::regex_replace(saved, countLine, "<PROPERTY NAME=\"Repetition Count\">-9</PROPERTY>"),
         0, EAchievementState::Possible},
        {"a count that is no number",
         std::regex_replace(saved, countLine, "<PROPERTY NAME=\"Repetition Count\">x7</PROPERTY>"), 0,
         EAchievementState::Possible},
        {"a state no achievement has",
         std::regex_replace(saved, stateLine, "<PROPERTY NAME=\"State\">77</PROPERTY>"), 2,
         EAchievementState::Pending},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_What);
        // The loaded achievement is appended as the last child, so the number of children before
        // the load is also its index afterwards.
        const uint32_t before = f.m_Container->GetChildCount();
        std::shared_ptr<CXMLNodeEx> damaged = CXMLNodeEx::Create();
        damaged->LoadFromBytes(row.m_Text.data(), static_cast<uint32_t>(row.m_Text.size()), "achievements");
        f.m_H->LoadFromNode(damaged, f.m_Container, nullptr);
        ASSERT_EQ(f.m_Container->GetChildCount(), before + 1);
        auto loaded = DynamicCast<CEventAchievement>(f.m_Container->GetChild(before));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetRepetitionCount(), row.m_Count);
        EXPECT_EQ(loaded->GetState(), row.m_State);
        // Removed again so that the next case does not load beside it.
        f.m_H->DestroyObject(loaded->GetGuid());
    }
}

// One firing completes a collectible with a count of 1. A target that is not set, or not of the
// kind the action needs, makes the firing fail with an error line and queues nothing.
TEST(AchievementActions, CollectibleCompletesAndUnsetTargetsAreErrors)
{
    SAchievementFixture f;
    auto collectible = f.Achievement<CCollectible>("Feather", 1, false);
    auto plain = f.Achievement<CEventAchievement>("Plain", 1, false);
    auto collect = f.m_H.Make<CCollectCollectibleAction>("Collect", f.m_Root);
    collect->SetTarget(collectible);
    EXPECT_TRUE(collect->FireAction());
    f.m_Project->m_Sink->ProcessQueue();
    EXPECT_TRUE(collectible->IsCompleted());

    CCapturedLog log;
    CLevelLog levels;
    auto empty = f.m_H.Make<CCollectAchievementAction>("Empty", f.m_Root);
    EXPECT_FALSE(empty->FireAction());
    EXPECT_EQ(levels.CountAt('e', 0, "Failed to collect event achievement. Target is not set."), 1);
    // A plain achievement named in a collectible's field does not resolve.
    collect->SetTarget(plain);
    EXPECT_FALSE(collect->FireAction());
    // An object of the wrong kind is reported with the same words as a target that was never set.
    EXPECT_EQ(levels.CountAt('e', 0, "Failed to collect Collectible. Target is not set."), 1);
    EXPECT_TRUE(f.m_Project->m_Sink->m_Queue.empty());
}

// 2147483647 is the largest signed 32-bit value. Starting at 2147483646, one firing has to land
// exactly on it and complete the achievement, not turn negative.
TEST(AchievementActions, CountsDoNotWrapRound)
{
    SAchievementFixture f;
    auto achievement = f.Achievement<CEventAchievement>("Many", 2147483647, false);
    auto action = f.m_H.Make<CCollectAchievementAction>("Action", f.m_Root);
    action->SetTarget(achievement);
    achievement->SetRepetitionCount(2147483646);
    EXPECT_TRUE(action->FireAction());
    f.m_Project->m_Sink->ProcessQueue();
    EXPECT_EQ(achievement->GetRepetitionCount(), 2147483647);
    EXPECT_TRUE(achievement->IsCompleted());
}

// The action answers true, but the queue stays empty, so there is nothing to deliver and the
// achievement cannot move even though one event would complete it.
TEST(AchievementActions, DryRunCreditsNothing)
{
    SDryRunReset reset;
    SAchievementFixture f;
    auto achievement = f.Achievement<CEventAchievement>("A", 1, false);
    auto action = f.m_H.Make<CCollectAchievementAction>("Action", f.m_Root);
    action->SetTarget(achievement);
    CActionLogic::CFakeFireScope dryRun;
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(f.m_Project->m_Sink->m_Queue.empty());
}

// The action does not switch the page by itself but goes to the container the page lies in. No
// target and a page without a container both fail.
TEST(ExtrasPageAction, ShowsThePageThroughItsContainer)
{
    SActionsHierarchy h;
    auto root = h.Make<CHierarchyRoot>("Root");
    auto container = h.Make<CExtrasPageContainer>("Extras", root);
    auto main = h.Make<CExtrasPage>("Main", container);
    auto gallery = h.Make<CExtrasPage>("Gallery", container);
    // The parent is set before InitPages, so the container knows the relation between the two
    // pages when it prepares them.
    gallery->SetParentPage(main);
    container->InitPages();
    auto action = h.Make<CShowExtrasPageAction>("Show", root);
    EXPECT_FALSE(action->FireAction()) << "no target";
    action->SetTarget(gallery);
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(container->GetActivePage(), gallery);
    // The parent page is not simply closed: its state records that one of its children is being
    // shown.
    EXPECT_EQ(main->GetPageState(), CExtrasPage::kPageChildShown);
    EXPECT_TRUE(action->FireAction()) << "the shown page again";
    EXPECT_EQ(container->GetActivePage(), gallery);

    // Made directly under the root, so going up from it meets no container.
    auto loose = h.Make<CExtrasPage>("Loose", root);
    action->SetTarget(loose);
    EXPECT_FALSE(action->FireAction()) << "a page outside any container";
}
} // namespace Tovra::Test

// The achievement kinds: the basic achievement's repetitions, order, times and corrections; the event
// achievement counted through its collect action; the finish rules of hidden-object scenes and minigames;
// the finished game.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Achievements/CBasicAchievement.h"
#include "core/Source/GameObjects/Achievements/CEventAchievement.h"
#include "core/Source/GameObjects/Achievements/CFinishGameAchievement.h"
#include "core/Source/GameObjects/Achievements/CFinishHiddenObjectAchievement.h"
#include "core/Source/GameObjects/Achievements/CFinishMiniGameAchievement.h"
#include "core/Source/GameObjects/Actions/CAchievementActions.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHoMinigameBase.h"
#include "core/Source/HierarchyAndObjects/HierarchyFileSupport.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/achievements/AchievementWorld.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"

using namespace Tovra;
using namespace Tovra::Test;

namespace
{
using E = EAchievementEvent::Type;
using A = EAchievementEventAttribute::Type;
using C = EAchievementCategory::Type;
using S = EAchievementState::Type;


// One step of an event sequence: what arrives, the state after it and the debug line it logs (empty: none).
struct SStep
{
    E m_Event;
    C m_Category;
    A m_Attribute;
    int32_t m_Subject;
    S m_State;
    const char* m_Line;
};
} // namespace

// "Count" 3: each accepted event counts and says so, the third completes; the shown progress follows.
TEST(BasicAchievement, CountsRepetitionsUntilTheCount)
{
    SAchievementWorld world;
    auto lamps = world.Basic("Lamps", E::Use, C::Item, 3);
    CCapturedLog log;
    for (int i = 1; i <= 3; ++i)
    {
        SCOPED_TRACE(i);
        world.Deliver(E::Use, C::Item);
        EXPECT_EQ(lamps->GetRepetitionCount(), i);
        EXPECT_FLOAT_EQ(lamps->GetProgress(), static_cast<float>(i) / 3.0f);
    }
    EXPECT_EQ(log.CountLine("Lamps: 1/3 repetitions are done."), 1);
    EXPECT_EQ(log.CountLine("Lamps: 2/3 repetitions are done."), 1);
    EXPECT_EQ(log.Count("Lamps: 3/3"), 0);
    EXPECT_EQ(lamps->GetState(), S::Completed);
    EXPECT_TRUE(lamps->IsCompleted());
    EXPECT_EQ(log.CountLine("Achievement \"Lamps\": Pending -> Completed"), 1);
}

// "In Order" A, B, C: fed B first it starts again; in order it completes; a list shorter than the count
// is an error when the repetition has no entry.
TEST(BasicAchievement, InOrderFollowsTheEventObjects)
{
    SAchievementWorld world;
    auto a = world.Make<CHierarchyObject>("A", world.m_Root);
    auto b = world.Make<CHierarchyObject>("B", world.m_Root);
    auto c = world.Make<CHierarchyObject>("C", world.m_Root);
    auto ordered = world.Basic("Ordered", E::Use, C::Item, 3);
    EditFieldText(*ordered, "Repetition.In Order", "1");
    EditFieldText(*ordered, "Context.Unique", "0");
    ordered->SetEventObjects({a, b, c});
    auto short_ = world.Basic("Short", E::Use, C::Item, 3);
    EditFieldText(*short_, "Repetition.In Order", "1");
    EditFieldText(*short_, "Context.Unique", "0");
    short_->SetEventObjects({a, b});

    CCapturedLog log;
    world.Deliver(E::Use, C::Item, b);
    EXPECT_EQ(log.CountLine("Ordered: Progress was made not in order."), 1);
    EXPECT_EQ(ordered->GetRepetitionCount(), 0);
    for (const auto& object : {a, b, c})
        world.Deliver(E::Use, C::Item, object);
    EXPECT_TRUE(ordered->IsCompleted());
    EXPECT_EQ(short_->GetRepetitionCount(), 0) << "its first entry is A, so B restarted it and C found no entry";
    EXPECT_EQ(log.CountLine("Short: Invalid achievement repetition count. List of event object is incomplete or "
                            "repetition count is too high."),
              1);
}

// A loaded "Completed" that no longer holds is an invalid transition back to Pending; an edited "Count" of
// 0 becomes 1 with an error, and any edit of "Count" restarts the counting.
TEST(BasicAchievement, InvalidTransitionsAndEditedCountsAreCorrected)
{
    SAchievementWorld world;
    auto stale = world.Basic("Stale", E::Use, C::Item, 3);
    EditFieldText(*stale, "State.Last State", std::to_string(S::Completed));
    CCapturedLog log;
    world.Deliver(E::Use, C::Hint);
    EXPECT_EQ(log.CountLine("Stale: Invalid transition from Completed state to Pending."), 1);
    EXPECT_EQ(stale->GetState(), S::Pending);

    world.Deliver(E::Use, C::Item);
    EXPECT_EQ(stale->GetRepetitionCount(), 1);
    EditFieldText(*stale, "Repetition.Count", "0");
    EXPECT_EQ(log.CountLine("Stale: Repetition count must be positive number."), 1);
    EXPECT_EQ(stale->GetCount(), 1);
    EXPECT_EQ(stale->GetRepetitionCount(), 0);
    EXPECT_EQ(stale->GetStartTimes().size(), 1u);
    world.Deliver(E::Use, C::Item);
    EXPECT_TRUE(stale->IsCompleted());
}

// A stored "Count" below 1 or beyond any play sizes the window sanely: at least one time, at most 65,536.
TEST(BasicAchievement, StoredCountsSizeTheStartTimeWindowWithinBounds)
{
    SAchievementWorld world;
    const struct
    {
        int32_t m_Count;
        size_t m_Window;
    } rows[] = {{-5, 1}, {0, 1}, {4, 4}, {2147483647, 65536}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Count);
        auto achievement = world.Make<CBasicAchievement>("Stored");
        achievement->SetCount(row.m_Count);
        achievement->PushStartTime(7.0f);
        ASSERT_EQ(achievement->GetStartTimes().size(), row.m_Window);
        EXPECT_FLOAT_EQ(achievement->GetStartTimes().front(), 7.0f);
        world.m_Hierarchy->DestroyObject(achievement->GetGuid());
    }
}

// The window is a ring once pushes pass its size, yet its saved field holds the times newest first, as a
// window shifted on every push held them; a loaded window goes on from where the saved one stopped.
TEST(BasicAchievement, StartTimeWindowSavesAndReloadsNewestFirst)
{
    SAchievementWorld world;
    auto achievement = world.Make<CBasicAchievement>("Window");
    achievement->SetCount(4);
    std::vector<float> model;
    const auto push = [&](float time)
    {
        achievement->PushStartTime(time);
        if (model.size() != 4)
            model.assign(4, 0.0f);
        model.insert(model.begin(), time);
        model.pop_back();
    };
    const auto savedWindow = [&]()
    {
        std::shared_ptr<IXMLNode> node = HierarchyFileSupport::CreateNode();
        world.m_Hierarchy->SaveToNode(node, achievement, true);
        const std::string text = dynamic_cast<CXMLNodeEx&>(*node).SaveToString();
        const std::string open = "<PROPERTY NAME=\"State.Start Time Vector\">";
        const size_t start = text.find(open);
        EXPECT_NE(start, std::string::npos) << text;
        if (start == std::string::npos)
            return std::make_pair(std::string(), text);
        const size_t from = start + open.size();
        return std::make_pair(text.substr(from, text.find('<', from) - from), text);
    };
    for (int time = 1; time <= 7; ++time)
        push(static_cast<float>(time));
    EXPECT_EQ(savedWindow().first, "7|6|5|4");

    // Reloaded from the saved text, then pushed past the slot the ring had reached.
    const std::string text = savedWindow().second;
    world.m_Hierarchy->DestroyObject(achievement->GetGuid());
    std::shared_ptr<CXMLNodeEx> saved = CXMLNodeEx::Create();
    saved->LoadFromBytes(text.data(), static_cast<uint32_t>(text.size()), "achievements");
    world.m_Hierarchy->LoadFromNode(saved, world.m_Container, nullptr);
    achievement = DynamicCast<CBasicAchievement>(world.m_Container->FindChild("Window"));
    ASSERT_TRUE(achievement);
    model.insert(model.begin(), 0.0f);
    model.pop_back();
    EXPECT_EQ(achievement->GetStartTimes(), model) << "the loaded window, and the start at 0 s its activation adds";
    for (const float time : {8.0f, 9.0f, 10.0f, 11.0f, 12.0f})
    {
        push(time);
        EXPECT_EQ(achievement->GetStartTimes(), model) << time;
    }
    EXPECT_EQ(savedWindow().first, "12|11|10|9");
}

// "Overall" 10 over three repetitions judged from a window that has wrapped: the time logged is that of
// the newest start too old for the limit, so a window read oldest first would log another.
TEST(BasicAchievement, OverallTimeIsJudgedFromTheWrappedWindowNewestFirst)
{
    SAchievementWorld world;
    auto late = world.Basic("Late", E::Use, C::Item, 3);
    EditFieldText(*late, "Time Constrain.Overall", "10");
    EditFieldText(*late, "Context.Unique", "0");
    CCapturedLog log;
    const auto waiting = [](const char* seconds)
    {
        return std::string("Late: Overall time constrain failed. Waiting for subsequent events. ") + seconds +
               " seconds recorded. Expected maximum 10.00 seconds.";
    };
    for (const float time : {0.0f, 5.0f, 21.0f})
        world.Deliver(E::Use, C::Item, nullptr, A::None, time);
    EXPECT_EQ(log.CountLine(waiting("16.00")), 1) << "21 s against the start at 5 s";
    world.Deliver(E::Use, C::Item, nullptr, A::None, 22.0f);
    EXPECT_EQ(log.CountLine(waiting("17.00")), 1) << "22 s against the start at 5 s";
    EXPECT_FALSE(late->IsCompleted());
    world.Deliver(E::Use, C::Item, nullptr, A::None, 23.0f);
    EXPECT_TRUE(late->IsCompleted()) << "21, 22 and 23 s lie within 10 s";

    // A stored count two short of three reaches the last repetition with slots never pushed: they hold
    // starts at 0 s, which the limit measures against.
    for (const float time : {15.0f, 5.0f})
    {
        SCOPED_TRACE(time);
        auto resumed = world.Basic("Resumed", E::Use, C::Hint, 3);
        EditFieldText(*resumed, "Time Constrain.Overall", "10");
        EditFieldText(*resumed, "Context.Unique", "0");
        EditFieldText(*resumed, "State.Repetition Count", "2");
        world.Deliver(E::Use, C::Hint, nullptr, A::None, time);
        EXPECT_EQ(resumed->IsCompleted(), time < 10.0f);
        EXPECT_EQ(log.CountLine("Resumed: Overall time constrain failed. Waiting for subsequent events. 15.00 seconds "
                                "recorded. Expected maximum 10.00 seconds."),
                  1);
        world.m_Hierarchy->DestroyObject(resumed->GetGuid());
    }
}

// "Overall" 10 over two repetitions: without "Continuous" a late pair waits for the next event, with it
// the counting starts again.
TEST(BasicAchievement, OverallTimeLimitsTheLastRepetitions)
{
    for (const bool continuous : {false, true})
    {
        SCOPED_TRACE(continuous ? "continuous" : "waiting");
        SAchievementWorld world;
        auto quick = world.Basic("Quick", E::Use, C::Item, 2);
        EditFieldText(*quick, "Time Constrain.Overall", "10");
        EditFieldText(*quick, "Repetition.Continuous", continuous ? "1" : "0");
        EditFieldText(*quick, "Context.Unique", "0");
        CCapturedLog log;
        world.Deliver(E::Use, C::Item, nullptr, A::None, 0.0f);
        world.Deliver(E::Use, C::Item, nullptr, A::None, 15.0f);
        EXPECT_FALSE(quick->IsCompleted());
        if (continuous)
        {
            EXPECT_EQ(log.CountLine("Quick: Overall time constrain failed. 15.00 seconds recorded. Expected maximum "
                                    "10.00 seconds."),
                      1);
            EXPECT_EQ(quick->GetRepetitionCount(), 0);
            world.Deliver(E::Use, C::Item, nullptr, A::None, 20.0f);
            EXPECT_FALSE(quick->IsCompleted()) << "the count starts again at 20 s";
            world.Deliver(E::Use, C::Item, nullptr, A::None, 25.0f);
        }
        else
        {
            EXPECT_EQ(log.CountLine("Quick: Overall time constrain failed. Waiting for subsequent events. 15.00 "
                                    "seconds recorded. Expected maximum 10.00 seconds."),
                      1);
            EXPECT_EQ(quick->GetRepetitionCount(), 1);
            world.Deliver(E::Use, C::Item, nullptr, A::None, 20.0f);
        }
        EXPECT_TRUE(quick->IsCompleted());
    }
}

// A cutscene counts from its Start to its Finish; a skip counts only with "Allow Skip", otherwise it
// cancels (the count kept) or, with "Continuous", rejects (count and shown progress reset).
TEST(BasicAchievement, CutscenesCountFromStartToFinishAndJudgeSkips)
{
    const struct
    {
        const char* m_What;
        const char* m_AllowSkip;
        const char* m_Continuous;
        int32_t m_Count;
        float m_Progress;
        bool m_Logged;
    } rows[] = {{"skips allowed", "1", "0", 2, 1.0f, false},
                {"cancelled", "0", "0", 1, 0.5f, true},
                {"rejected", "0", "1", 0, 0.0f, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_What);
        SAchievementWorld world;
        auto movies = world.Basic("Movies", E::Finish, C::Cutscene, 2);
        EditFieldText(*movies, "Condition.Allow Skip", row.m_AllowSkip);
        EditFieldText(*movies, "Repetition.Continuous", row.m_Continuous);
        world.Deliver(E::Start, C::Cutscene);
        EXPECT_EQ(movies->GetState(), S::Possible);
        world.Deliver(E::Finish, C::Cutscene);
        EXPECT_EQ(movies->GetRepetitionCount(), 1);
        CCapturedLog log;
        world.Deliver(E::Start, C::Cutscene);
        world.Deliver(E::Finish, C::Cutscene, nullptr, A::Skip);
        EXPECT_EQ(log.CountLine("Movies: Skips are not accepted."), row.m_Logged ? 1 : 0);
        EXPECT_EQ(movies->GetRepetitionCount(), row.m_Count);
        EXPECT_FLOAT_EQ(movies->GetProgress(), row.m_Progress);
        EXPECT_EQ(movies->IsCompleted(), row.m_Count == 2);
    }
}

// The context list limits the objects; "Strict" also asks the object to be open in the top context, and
// with an empty list refuses every event that names an object.
TEST(BasicAchievement, ContextObjectsAndStrictLimitTheEvents)
{
    SAchievementWorld world;
    auto kitchen = world.Make<CHierarchyObject>("Kitchen", world.m_Root);
    auto hall = world.Make<CHierarchyObject>("Hall", world.m_Root);
    auto listed = world.Basic("Listed", E::Use, C::Level, 1);
    listed->SetContextObjects({kitchen});
    auto strict = world.Basic("Strict", E::Use, C::Level, 1);
    strict->SetContextObjects({kitchen});
    EditFieldText(*strict, "Context.Strict", "1");
    auto bare = world.Basic("Bare", E::Use, C::Level, 1);
    EditFieldText(*bare, "Context.Strict", "1");

    world.Deliver(E::Use, C::Level, hall);
    EXPECT_FALSE(listed->IsCompleted()) << "not listed";
    EXPECT_FALSE(bare->IsCompleted()) << "strict without a list refuses named objects";
    world.Deliver(E::Use, C::Level, kitchen);
    EXPECT_TRUE(listed->IsCompleted());
    EXPECT_FALSE(strict->IsCompleted()) << "listed but not open";
    world.Deliver(E::Enter, C::Level, kitchen);
    world.Deliver(E::Use, C::Level, kitchen);
    EXPECT_TRUE(strict->IsCompleted());
    world.Deliver(E::Use, C::Level);
    EXPECT_TRUE(bare->IsCompleted()) << "an event without object passes";
}

// "Instance" limits one watched play: a finish after longer play than allowed does not count.
TEST(BasicAchievement, InstanceTimeLimitsOneWatchedPlay)
{
    SAchievementWorld world;
    auto scene = world.Make<CHOInstance>("Desk", world.m_Root);
    auto fast = world.Make<CFinishHiddenObjectAchievement>("Fast");
    EditFieldText(*fast, "Time Constrain.Instance", "30");
    EditFieldText(*fast, "Context.Unique", "0");
    CCapturedLog log;
    world.Deliver(E::Start, C::HiddenObject, scene);
    EditFieldText(*scene, "PlayTime", "45000");
    world.Deliver(E::Finish, C::HiddenObject, scene);
    EXPECT_EQ(log.CountLine("Fast: Instance time constrain failed. 45.00 seconds recorded. Expected maximum 30.00 "
                            "seconds."),
              1);
    EXPECT_FALSE(fast->IsCompleted());
    world.Deliver(E::Start, C::HiddenObject, scene);
    EditFieldText(*scene, "PlayTime", "20000");
    world.Deliver(E::Finish, C::HiddenObject, scene);
    EXPECT_TRUE(fast->IsCompleted());
}

// Three firings of the collect action count 1/3, 2/3 and 3/3; under "Unique" one action counts once.
TEST(EventAchievement, CollectActionsCountUntilTheCount)
{
    SAchievementWorld world;
    auto letters = world.Make<CEventAchievement>("Letters");
    EditFieldText(*letters, "Repetition.Count", "3");
    EditFieldText(*letters, "Context.Unique", "0");
    auto keys = world.Make<CEventAchievement>("Keys");
    EditFieldText(*keys, "Repetition.Count", "3");
    auto read = world.Make<CCollectAchievementAction>("Read", world.m_Root);
    read->SetTarget(letters);
    auto pick = world.Make<CCollectAchievementAction>("Pick", world.m_Root);
    pick->SetTarget(keys);

    CCapturedLog log;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(read->FireAction());
        EXPECT_TRUE(pick->FireAction());
        world.Drain();
    }
    EXPECT_EQ(log.CountLine("Letters: 1/3 repetitions are done."), 1);
    EXPECT_EQ(log.CountLine("Letters: 2/3 repetitions are done."), 1);
    EXPECT_EQ(log.CountLine("Letters: 3/3 repetitions are done."), 1);
    EXPECT_TRUE(letters->IsCompleted());
    EXPECT_EQ(letters->GetState(), S::Completed);
    EXPECT_EQ(keys->GetRepetitionCount(), 1) << "the same action counts once";
    EXPECT_TRUE(keys->HasContributed(pick));
    EXPECT_FALSE(keys->IsCompleted());
}

// The hidden-object finish: a Start opens the watch, and what follows decides. Each row is a fresh world.
TEST(FinishAchievements, HiddenObjectScenesAreJudgedFromStartToFinish)
{
    const struct
    {
        const char* m_What;
        const char* m_Field;
        const char* m_Value;
        std::vector<SStep> m_Steps;
        bool m_Completed;
    } rows[] = {
        {"a plain play", "", "", {{E::Start, C::HiddenObject, A::None, 1, S::Possible, ""},
                                  {E::Finish, C::HiddenObject, A::None, 1, S::Completed, ""}}, true},
        {"leaving the scene", "", "", {{E::Enter, C::HiddenObject, A::None, 1, S::Pending, ""},
                                       {E::Start, C::HiddenObject, A::None, 1, S::Possible, ""},
                                       {E::Leave, C::HiddenObject, A::None, 1, S::Pending, "Desk: Context lost."}},
         false},
        {"a skip not allowed", "Condition.Allow Skip", "0",
         {{E::Start, C::HiddenObject, A::None, 1, S::Possible, ""},
          {E::Finish, C::HiddenObject, A::Skip, 1, S::Pending, "Desk: Skips are not accepted."}}, false},
        {"three wrong moves with two allowed", "Condition.Allowed Mistakes", "2",
         {{E::Start, C::HiddenObject, A::None, 1, S::Possible, ""},
          {E::Move, C::Action, A::Wrong, 0, S::Possible, ""},
          {E::Move, C::Action, A::Wrong, 0, S::Possible, ""},
          {E::Move, C::Action, A::Wrong, 0, S::Pending, "Desk: Wrong moves are not accepted."}}, false},
        {"a hint not allowed", "Condition.Allow Hints", "0",
         {{E::Start, C::HiddenObject, A::None, 1, S::Possible, ""},
          {E::Use, C::Hint, A::None, 0, S::Pending, "Desk: Hints are not accepted. Cancelling..."}}, false},
        {"a scene already played", "", "",
         {{E::Start, C::HiddenObject, A::None, 2, S::Pending, "Desk: Only new HO instances are accepted."}}, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_What);
        SAchievementWorld world;
        auto desk = world.Make<CFinishHiddenObjectAchievement>("Desk");
        if (*row.m_Field != '\0')
            EditFieldText(*desk, row.m_Field, row.m_Value);
        auto scene = world.Make<CHOInstance>("Scene", world.m_Root);
        auto played = world.Make<CHOInstance>("Played", world.m_Root);
        played->SetCounts(2, 5);
        auto board = world.Make<CHoMinigameBase>("Board", world.m_Root);
        board->SetHoInstance(played);
        const std::shared_ptr<CRttiClass> subjects[] = {nullptr, scene, board};
        for (const SStep& step : row.m_Steps)
        {
            CCapturedLog log;
            world.Deliver(step.m_Event, step.m_Category, subjects[step.m_Subject], step.m_Attribute);
            EXPECT_EQ(desk->GetState(), step.m_State) << EAchievementEvent::ToString(step.m_Event);
            if (*step.m_Line != '\0')
                EXPECT_EQ(log.CountLine(step.m_Line), 1) << step.m_Line;
        }
        EXPECT_EQ(desk->IsCompleted(), row.m_Completed);
    }
}

// The minigame finishes: a finish at another depth is not the watched one's; a retry not allowed rejects
// with "Continuous"; the board kind refuses a scene already in progress unless "Allow Continue".
TEST(FinishAchievements, MinigamesAreJudgedAtTheirOwnDepth)
{
    SAchievementWorld world;
    auto puzzle = world.Make<CFinishMiniGameAchievement>("Puzzle");
    EditFieldText(*puzzle, "Condition.Allow Retry", "0");
    EditFieldText(*puzzle, "Repetition.Continuous", "1");
    EditFieldText(*puzzle, "Context.Unique", "0");
    auto game = world.Make<CHierarchyObject>("Game", world.m_Root);
    auto inner = world.Make<CHierarchyObject>("Inner", world.m_Root);
    auto played = world.Make<CHOInstance>("Played", world.m_Root);
    played->SetCounts(1, 4);
    auto board = world.Make<CHoMinigameBase>("Board", world.m_Root);
    board->SetHoInstance(played);

    CCapturedLog log;
    world.Deliver(E::Enter, C::Minigame, game);
    world.Deliver(E::Start, C::Minigame, game);
    EXPECT_EQ(puzzle->GetState(), S::Possible);
    EXPECT_EQ(puzzle->GetContextDepth(), 1);
    world.Deliver(E::Enter, C::Level, inner);
    world.Deliver(E::Finish, C::Minigame, inner);
    EXPECT_EQ(puzzle->GetState(), S::Possible) << "a finish deeper down is not the watched one";
    world.Deliver(E::Leave, C::Level, inner);
    world.Deliver(E::Retry, C::Minigame, game);
    EXPECT_EQ(log.CountLine("Puzzle: Retries are not accepted. Rejecting..."), 1);
    EXPECT_EQ(puzzle->GetState(), S::Pending);
    world.Deliver(E::Start, C::Minigame, game);
    world.Deliver(E::Finish, C::Minigame, game);
    EXPECT_TRUE(puzzle->IsCompleted());

    auto boards = world.Make<CFinishHOMiniGameAchievement>("Boards");
    EditFieldText(*boards, "Condition.Allow Continue", "0");
    world.Deliver(E::Start, C::Minigame, board);
    EXPECT_EQ(log.CountLine("Boards: Only new HO instances are accepted."), 1);
    EXPECT_EQ(boards->GetState(), S::Pending);
    EditFieldText(*boards, "Condition.Allow Continue", "1");
    world.Deliver(E::Start, C::Minigame, board);
    EXPECT_EQ(boards->GetState(), S::Possible);

    auto skipless = world.Make<CFinishMiniGameAchievement>("Skipless");
    EditFieldText(*skipless, "Condition.Allow Skip", "0");
    world.Deliver(E::Start, C::Minigame, game);
    world.Deliver(E::Finish, C::Minigame, game, A::Skip);
    EXPECT_EQ(log.CountLine("Skipless: Skips are not accepted. Cancelling..."), 1);
    EXPECT_EQ(skipless->GetState(), S::Pending);
}

// The finish kinds keep the fields that describe them: an edit to another value is put back with an error.
TEST(FinishAchievements, EditedDescribingFieldsArePutBack)
{
    SAchievementWorld world;
    auto puzzle = world.Make<CFinishMiniGameAchievement>("Puzzle");
    auto desk = world.Make<CFinishHiddenObjectAchievement>("Desk");
    const struct
    {
        std::shared_ptr<CBasicAchievement> m_Achievement;
        const char* m_Field;
        const char* m_Value;
        const char* m_Line;
    } rows[] = {
        {puzzle, "Context.Category", "5", "Puzzle: For this achievement, only valid context category is Minigame."},
        {desk, "Context.Category", "9", "Desk: For this achievement, only valid context category is HiddenObject."},
        {desk, "Event.Type", "3", "Desk: For this achievement, Finish event type must be set."},
        {puzzle, "Event.Attribute", "512", "Puzzle: For this achievement, event attribute must not be set."},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Line);
        CCapturedLog log;
        EditFieldText(*row.m_Achievement, row.m_Field, row.m_Value);
        EXPECT_EQ(log.CountLine(row.m_Line), 1);
    }
    world.Deliver(E::Start, C::Minigame);
    world.Deliver(E::Finish, C::Minigame);
    EXPECT_TRUE(puzzle->IsCompleted()) << "still a minigame achievement";
}

// A finished game completes by its difficulty class, only without a difficulty change when a mode is set,
// and only through the Game/Finish event that follows the end.
TEST(FinishGameAchievement, CompletesOnTheFinishAfterTheGamesEnd)
{
    const struct
    {
        const char* m_What;
        int32_t m_Mode;
        int32_t m_Difficulty;
        bool m_ChangeDuringGame;
        bool m_Completed;
        const char* m_Line;
    } rows[] = {
        {"mode 3 at difficulty 2", 3, 2, false, true, ""},
        {"mode 3 at difficulty 3", 3, 3, false, true, ""},
        {"mode 3 at difficulty 5", 3, 5, false, true, ""},
        {"mode 3 at difficulty 1", 3, 1, false, false, ""},
        {"mode 1 with a change", 1, 0, true, false,
         "Ending: Difficulty was changed during gameplay. Rejecting achievement..."},
        {"mode 0 with a change", 0, 1, true, true, ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_What);
        SAchievementWorld world;
        auto ending = world.Make<CFinishGameAchievement>("Ending");
        EditFieldText(*ending, "Game Mode", std::to_string(row.m_Mode));
        std::shared_ptr<CProfile> player = world.UsePlayer("Ann", row.m_Difficulty);
        ASSERT_TRUE(player);
        player->SetGameStarted(0);
        EXPECT_EQ(ending->GetGameContentType(), 0);
        if (row.m_ChangeDuringGame)
            world.Deliver(E::Change, C::Difficulty);
        world.Deliver(E::Finish, C::Game);
        EXPECT_FALSE(ending->IsCompleted()) << "the game has not ended yet";
        CCapturedLog log;
        player->ClearGameStarted(0);
        if (*row.m_Line != '\0')
            EXPECT_EQ(log.CountLine(row.m_Line), 1);
        EXPECT_FALSE(ending->IsCompleted()) << "only the Game/Finish event reads it out";
        world.Deliver(E::Finish, C::Game);
        EXPECT_EQ(ending->IsCompleted(), row.m_Completed);
        world.m_Profiles->DeleteProfile(player);
    }
}

// The events the container hands an achievement: a waiting basic one only its own kind in its own category
// and attribute (or one whose last reported state is not yet Pending again), a cutscene's its start and its
// finish, one in a state Notify must mend (a loaded "Possible" outside a cutscene) every kind, and the finish
// kinds, which follow their contexts' enters and leaves, every kind. An event passed over must leave the
// state as Notify would have: that event ends as Pending without a count.
TEST(BasicAchievement, TheContainerHandsOnlyTheEventsThatMayCount)
{
    SAchievementWorld world;
    auto uses = world.Basic("Uses", E::Use, C::Item, 5);
    auto movies = world.Basic("Movies", E::Finish, C::Cutscene, 5);
    auto loaded = world.Basic("Loaded", E::Use, C::Item, 5);
    EditFieldText(*loaded, "State.Last State", std::to_string(S::Possible));
    auto reported = world.Basic("Reported", E::Use, C::Item, 5);
    reported->SetReportedState(S::Possible);
    auto scenes = world.Make<CFinishHiddenObjectAchievement>("Scenes");
    const auto event = [](int32_t kind, int32_t category, int32_t attribute = EAchievementEventAttribute::None)
    { return SAchievementEvent(nullptr, kind, attribute, category, nullptr); };
    struct SCase
    {
        const char* name;
        std::shared_ptr<CAchievement> achievement;
        SAchievementEvent event;
        bool counts;
    };
    const SCase cases[] = {
        {"its own kind", uses, event(E::Use, C::Item), true},
        {"its own kind, another category", uses, event(E::Use, C::Hint), false},
        {"its own kind, another attribute", uses, event(E::Use, C::Item, EAchievementEventAttribute::Skip), false},
        {"another kind", uses, event(E::Enter, C::Item), false},
        {"a finish for a use", uses, event(E::Finish, C::Item), false},
        {"another category, reported otherwise", reported, event(E::Use, C::Hint), true},
        {"another kind, reported otherwise", reported, event(E::Enter, C::Item), false},
        {"a cutscene's start", movies, event(E::Start, C::Cutscene), true},
        {"a cutscene's finish", movies, event(E::Finish, C::Cutscene), true},
        {"a use for a cutscene", movies, event(E::Use, C::Cutscene), false},
        {"a state to mend, another kind", loaded, event(E::Enter, C::Level), true},
        {"a finish kind, an enter", scenes, event(E::Enter, C::Level), true},
        {"a finish kind, a leave", scenes, event(E::Leave, C::Level), true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.achievement->MayCount(c.event), c.counts) << c.name;

    // The loaded state is mended by an event of any kind, as before the kinds were asked.
    CCapturedLog log;
    world.Deliver(E::Enter, C::Level);
    EXPECT_EQ(log.CountLine("Loaded: Invalid transition from Possible state to Pending."), 1);
    EXPECT_EQ(loaded->GetState(), S::Pending);
    EXPECT_TRUE(loaded->MayCount(event(E::Use, C::Item)));
    EXPECT_FALSE(loaded->MayCount(event(E::Enter, C::Level))) << "mended, it waits for its own kind again";
    // Its own kind in another category brings the reported state back to Pending, as Notify's answer would.
    world.Deliver(E::Use, C::Hint);
    EXPECT_EQ(reported->GetReportedState(), S::Pending);
    EXPECT_FALSE(reported->MayCount(event(E::Use, C::Hint)));
    // Events passed over count nothing; its own kind in its own category still counts.
    world.Deliver(E::Collect, C::Item);
    world.Deliver(E::Use, C::Item);
    EXPECT_EQ(uses->GetRepetitionCount(), 1);
    EXPECT_EQ(loaded->GetRepetitionCount(), 1);
}

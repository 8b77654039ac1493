// The hall end to end. The lever: the player clicks "Play" and then the lever; the lever's list opens the
// door (an active element going from "Closed" to "Open") and, after a delay, fires a once-only custom action
// that tints the lever, logs "door opened" and counts a step of the game's progress. A second click on the
// lever opens nothing new and logs nothing more. The sea chest by the door: its notched dial, held and turned
// by drag arcs, opens it on the card of the wall safe's turns. The hall clock: its hands dragged round to
// twelve set it, its rod steps both a notch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
// Location A takes clicks from this frame on, once the new game has started: the wall safe is opened then,
// and the lever in it takes clicks from the second frame on.
constexpr int kSafeFrame = 60 + kNewGameFrames;
constexpr int kLeverClickFrame = kSafeFrame + kHallSafeFrames;
constexpr const char* kDoor = "cd \"3735928559:4:0:0:0:0:0:0:0:0:120\"\n";

// The chest on the floor by the door, and its dial's middle in the close-up (the close-up's 400 x 300 stands
// in the middle of the screen; the dial at 200, 120 in it).
constexpr float kChestX = 827.0f, kChestY = 570.0f;
constexpr float kChestDialX = 512.0f, kChestDialY = 354.0f, kChestDialRim = 45.0f;
constexpr const char* kChestLock = "3735928559:500:0:0:0:0:0:0:0:1:20";

std::string Cd(const std::string& guid)
{
    return "cd \"" + guid + "\"";
}

// The five windows' captions, the lock's own state, whether the room shows the chest open, the card lies in
// it and the card is tucked beside the safe's dial.
std::vector<std::string> ChestReads()
{
    std::vector<std::string> reads;
    for (int i = 1; i <= 5; ++i)
    {
        reads.push_back(Cd("3735928559:500:0:0:0:0:0:0:0:1:" + std::to_string(20 + i)));
        reads.push_back("getp Caption");
    }
    for (const int part : {1, 41, 50})
    {
        reads.push_back(Cd("3735928559:500:0:0:0:0:0:0:0:1:" + std::to_string(part)));
        reads.push_back("getp \"|General|Graphics\" Visible");
    }
    return reads;
}

// The playthrough's steps at the chest: from its first click to the card taken.
std::string ChestSteps()
{
    const std::string script = PlaythroughScript();
    const size_t from = script.find("# On the floor by the big door stands grandfather's sea chest");
    const size_t to = script.find("# Behind the outer door, above the lever");
    return from == std::string::npos || to == std::string::npos || to < from ? std::string()
                                                                               : script.substr(from, to - from);
}

// The script before the chest's steps: the playthrough up to them.
std::string PlaythroughToTheChest()
{
    const std::string script = PlaythroughScript();
    const size_t from = script.find("# On the floor by the big door stands grandfather's sea chest");
    return from == std::string::npos ? std::string() : script.substr(0, from);
}

// The hall clock's hub on the screen (locationa.xml: the clock at 430, 270, its hands' hub at 60, 84 in it).
constexpr float kClockHubX = 490.0f, kClockHubY = 354.0f;
constexpr const char* kMinuteHand = "3735928559:620:0:0:0:0:0:0:0:1:1";
constexpr const char* kHourHand = "3735928559:620:0:0:0:0:0:0:0:1:2";

// A press at the angle (degrees clockwise from twelve) and distance from the hub, `after` frames after the
// step before, a drag round the hub to the second angle and distance in steps two frames apart, and the
// release there.
std::string DragRoundTheHub(float fromDegrees, float fromRadius, float toDegrees, float toRadius, int after)
{
    const auto at = [](float degrees, float radius)
    {
        const float a = degrees * 3.1415927f / 180.0f;
        return std::to_string(static_cast<int>(std::lround(kClockHubX + radius * std::sin(a)))) + " " +
               std::to_string(static_cast<int>(std::lround(kClockHubY - radius * std::cos(a))));
    };
    constexpr int kSteps = 10;
    std::string lines = "@+" + std::to_string(after) + " mouse_move " + at(fromDegrees, fromRadius) +
                        "\nmouse_down " + at(fromDegrees, fromRadius) + " left\n";
    for (int step = 1; step <= kSteps; ++step)
    {
        const float t = static_cast<float>(step) / kSteps;
        lines += "@+2 mouse_move " + at(fromDegrees + (toDegrees - fromDegrees) * t,
                                        fromRadius + (toRadius - fromRadius) * t) +
                 "\n";
    }
    return lines + "@+2 mouse_up " + at(toDegrees, toRadius) + " left\n";
}

// The playthrough up to the clock's steps, and the hall clock read: its hands' positions and whether the face
// at midnight shows.
std::string PlaythroughToTheClock()
{
    const std::string script = PlaythroughScript();
    const size_t from = script.find("# The clock stands stopped at twenty to ten");
    return from == std::string::npos ? std::string() : script.substr(0, from);
}

std::vector<std::string> ClockReads()
{
    return {Cd(kMinuteHand), "getp \"Current position\"", Cd(kHourHand), "getp \"Current position\"",
            Cd("3735928559:4:0:0:0:0:0:0:0:62:8"), "getp \"|General|Graphics\" Visible"};
}

SDriverRun WalkTheHall(const std::string& walk, const std::string& name)
{
    return RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 30) +
                             InputScriptArguments(name + ".input", walk),
                         std::string(), name);
}

std::vector<std::string> DoorStates(const std::string& output)
{
    return GetpValues(output, "m_CurState");
}
} // namespace

TEST(DemoHall, TheLeverOpensTheDoorAndLogsOnce)
{
    // The console runs a line a frame: the door is read before the lever's click and well after it, while
    // the hall is still the current location.
    const std::string console = std::string(50 + kNewGameFrames, '\n') + kDoor +
                                "getp \"Logic.m_CurState\"\n" + std::string(50 + kHallSafeFrames, '\n') +
                                kDoor + "getp \"Logic.m_CurState\"\n";
    std::ofstream("hall.console") << console;
    const std::string clicks = StartNewGameLines() + OpenHallSafeLines(kSafeFrame) +
                               ClickLines(kLeverX, kLeverY, kLeverClickFrame) +
                               ClickLines(kLeverX, kLeverY, kLeverClickFrame + 20);
    const SDriverRun run = RunDemoDriver("--console hall.console --frames " +
                                             std::to_string(150 + kNewGameFrames + kHallSafeFrames) +
                                             InputScriptArguments("hall-clicks.txt", clicks),
                                         std::string(), "hall-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos) << run.m_Output;
    EXPECT_EQ(DoorStates(run.m_Output), (std::vector<std::string>{"Closed", "Open"})) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, ":I:1: door opened"), 1u) << run.m_Output;
    // The door's opening is a step of the main game's progress, counted once with the custom action.
    EXPECT_EQ(CountOf(run.m_Output, "CProfile::PushProgress SE: 1"), 1u) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "CProfile::PushProgress"), 1u) << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output, {"time = "}), "");
}
// The lever wears: each pull counts a counter down and the third pull jams it (greyed, logged once). Each
// click comes after the previous pull's cut-in has ended, and all before A's timer leaves for B.
TEST(DemoHall, TheThirdPullJamsTheLever)
{
    constexpr int kSpacing = 18;
    std::string clicks = StartNewGameLines() + OpenHallSafeLines(kSafeFrame);
    for (int pull = 0; pull < 3; ++pull)
        clicks += ClickLines(kLeverX, kLeverY, kLeverClickFrame + pull * kSpacing);
    const SDriverRun run =
        RunDemoDriver("--frames " + std::to_string(kLeverClickFrame + 3 * kSpacing) +
                          InputScriptArguments("hall-wear.txt", clicks),
                      std::string(), "hall-wear");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_EQ(CountOf(run.m_Output, ":I:1: lever pulled"), 3u) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, ":I:1: lever jammed"), 1u) << run.m_Output;
    const size_t second = run.m_Output.find(":I:1: lever pulled", run.m_Output.find(":I:1: lever pulled") + 1);
    EXPECT_GT(run.m_Output.find(":I:1: lever jammed"), run.m_Output.find(":I:1: lever pulled", second + 1))
        << "jammed at the third pull, not before";
}

// The playthrough's way: the chest's close-up says how its dial goes; five turns held on its rim, two
// notches counter-clockwise, five clockwise, two counter-clockwise, three clockwise and four
// counter-clockwise, show 2, 7, 9, 6 and 0 under the red mark, each in its window with its direction, the
// dial ticking at each notch it passes; the last opens the lid (the room shows it open) on the card, and the
// card taken goes beside the safe's dial. The safe's own turns then open its inner door as before.
TEST(DemoHall, TheSeaChestsNotchedDialOpensItOnTheCardOfTheSafesTurns)
{
    const std::string steps = ChestSteps();
    ASSERT_FALSE(steps.empty());
    const size_t card = steps.rfind("@+20 mouse_move 512 429");
    ASSERT_NE(card, std::string::npos) << "the playthrough's click on the card";
    const size_t turns = steps.find("@+20 mouse_move 557 354");
    ASSERT_NE(turns, std::string::npos) << "the playthrough's first turn";
    // The comment in the HUD as the close-up has come, read before the first turn; the chest read before the
    // card is taken (the lid open, the card in the chest) and after it.
    const std::string comment = ConsoleAfter({"cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"", "getp Caption"});
    const std::string walk = PlaythroughToTheChest() + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             ConsoleAfter(ChestReads(), 10) + steps.substr(0, turns) +
                             comment + steps.substr(turns, card - turns) +
                             ConsoleAfter(ChestReads(), 10) + steps.substr(card) + ConsoleAfter(ChestReads(), 10) +
                             TurnSafeDialAfter(10) + "@+40\n";
    const SDriverRun run = WalkTheHall(walk, "hall-chest");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const std::vector<std::string> shut(5, "");
    const std::vector<std::string> entered = {"L2", "R7", "L9", "R6", "L0"};
    std::vector<std::string> captions = shut;
    captions.push_back("demo_help_chest");
    captions.insert(captions.end(), entered.begin(), entered.end());
    captions.insert(captions.end(), entered.begin(), entered.end());
    EXPECT_EQ(GetpValues(out, "Caption"), captions) << out;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "0", "0", "1", "1", "0", "1", "0", "1"}))
        << "shut; open with the card in it; the card by the safe's dial\n"
        << out;
    EXPECT_EQ(CountOf(out, "ChestLock OnSequenceCompleted: the sea chest opens"), 1u) << out;
    EXPECT_EQ(CountOf(out, "ChestLock OnSequenceCorrupted"), 0u) << out;
    EXPECT_EQ(CountOf(out, ":I:1: chest card taken"), 1u) << out;
    // A tick for each notch passed (2 + 5 + 2 + 3 + 4).
    EXPECT_EQ(CountOf(out, "Playing sound 'chest_dial.snd'"), 16u) << out;
    EXPECT_EQ(FirstMissingInOrder(out, {"ChestLock OnSequenceCompleted", "Playing sound 'safe_open.snd'",
                                        "Playing sound 'paper.snd'", "chest card taken",
                                        "SafeDial OnSequenceCompleted: the safe's inner door opens"}),
              "")
        << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The dial's faults, played: a first turn the wrong way (clockwise) spoils the sequence at once, its window
// shows it, the lock slips (its sound) and a second later it is back at nought with its windows empty. Then
// the first turn again, whose pointer goes back against the turn's way before it is let go: the dial stays
// where it got to and does not tick, and the release enters the digit it reached, the right one. The chest
// stays shut.
TEST(DemoHall, TheSeaChestsDialSlipsBackOnAWrongTurnAndIgnoresAPointerGoingBack)
{
    const std::vector<std::string> lock = {Cd(kChestLock), "getp Transformation Rotation"};
    std::vector<std::string> first = {Cd("3735928559:500:0:0:0:0:0:0:0:1:21"), "getp Caption"};
    std::string walk = PlaythroughTo("Hall") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                       ClickAfter(kChestX, kChestY, 10) + "@+50\n" +
                       ArcDragAfter(kChestDialX, kChestDialY, kChestDialRim, 0.0f, 72.0f, 20) +
                       ConsoleAfter(first, 5) + "@+70\n" + ConsoleAfter(first, 1) + ConsoleAfter(lock, 1);
    // Pressed at the left, two notches counter-clockwise and, still held, back two: the pointer going back
    // turns nothing.
    const std::string there = ArcDragAfter(kChestDialX, kChestDialY, kChestDialRim, 270.0f, 198.0f, 20);
    const std::string back = ArcDragAfter(kChestDialX, kChestDialY, kChestDialRim, 198.0f, 270.0f, 0);
    const size_t release = there.rfind("@+2 mouse_up");
    const size_t press = back.find("mouse_down");
    ASSERT_NE(release, std::string::npos);
    ASSERT_NE(press, std::string::npos);
    walk += there.substr(0, release) + back.substr(back.find('\n', press) + 1);
    walk += ConsoleAfter(first, 5) + ConsoleAfter(lock, 1) + ConsoleAfter(ChestReads(), 1) + "@+30\n";
    const SDriverRun run = WalkTheHall(walk, "hall-chest-faults");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const std::vector<std::string> captions = GetpValues(out, "Caption");
    ASSERT_EQ(captions.size(), 8u) << out;
    EXPECT_EQ(captions[0], "R8") << "two notches clockwise show 8 under the mark";
    EXPECT_EQ(captions[1], "") << "the slip clears the windows";
    EXPECT_EQ(captions[2], "L2") << "two notches counter-clockwise; the pointer's way back is not followed";
    EXPECT_EQ(std::vector<std::string>(captions.begin() + 3, captions.end()),
              (std::vector<std::string>{"L2", "", "", "", ""}));
    const std::vector<float> rotations = PropertyReadings(out, "Rotation");
    ASSERT_EQ(rotations.size(), 2u) << out;
    EXPECT_NEAR(rotations[0], 0.0f, 1e-4f) << "back at nought";
    EXPECT_NEAR(rotations[1], 8.0f * 6.2831855f / 10.0f, 1e-3f) << "two notches back from nought";
    EXPECT_EQ(CountOf(out, "ChestLock OnSequenceCorrupted: the lock slips back"), 1u) << out;
    EXPECT_EQ(FirstMissingInOrder(out, {"ChestLock OnSequenceCorrupted", "Playing sound 'locked.snd'",
                                        "Playing sound 'click.snd'"}),
              "")
        << "the slip, then the right first digit\n"
        << out;
    // Two notches each time: the way back ticks nothing.
    EXPECT_EQ(CountOf(out, "Playing sound 'chest_dial.snd'"), 4u) << out;
    EXPECT_EQ(CountOf(out, "ChestLock OnSequenceCompleted"), 0u) << out;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "0", "0"})) << "the chest stays shut";
    EXPECT_EQ(FirstErrorLine(out), "");
}
// The hall clock stopped at twenty to ten: each hand is pressed on its blade and dragged round the hub, and
// let go it snaps to its nearest notch (a drag short of half a notch springs back), a tick as it turns; a click
// turns it a notch on. Only
// both hands at twelve set the clock: it strikes, "Well done" comes up and the face shows midnight.
TEST(DemoHall, TheClocksHandsDraggedRoundToTwelveSetItAndNothingLessDoes)
{
    const struct
    {
        const char* m_Name;
        std::string m_Drags;
        std::vector<std::string> m_Reads;
        bool m_Sets;
    } cases[] = {
        // The hour hand pressed near the hub, the minute hand out on its blade, beyond the hour hand's reach.
        {"both hands round to twelve",
         DragRoundTheHub(300.0f, 16.0f, 360.0f, 40.0f, 20) + DragRoundTheHub(240.0f, 40.0f, 360.0f, 40.0f, 20),
         {"0", "0", "1"}, true},
        {"the minute hand alone", DragRoundTheHub(240.0f, 40.0f, 360.0f, 40.0f, 20), {"0", "10", "0"}, false},
        // Out along the blade while it turns, so that the short turn is still a drag, not a click.
        {"a drag short of half a notch", DragRoundTheHub(240.0f, 40.0f, 252.0f, 70.0f, 20), {"8", "10", "0"},
         false},
        // A press and a release with no drag is a click: a notch on.
        {"a click on the minute hand", DragRoundTheHub(240.0f, 40.0f, 240.0f, 40.0f, 20), {"9", "10", "0"},
         false},
        {"the minute hand back past nine", DragRoundTheHub(240.0f, 40.0f, 170.0f, 40.0f, 20), {"6", "10", "0"},
         false},
    };
    const std::string to = PlaythroughToTheClock();
    ASSERT_FALSE(to.empty());
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        const std::string walk = to + ConsoleAfter({"sound.logsounds 1"}, 5) + ConsoleAfter(ClockReads(), 5) +
                                 row.m_Drags + ConsoleAfter(ClockReads(), 60);
        const SDriverRun run = WalkTheHall(walk, "hall-clock");
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        const std::string& out = run.m_Output;
        std::vector<std::string> expected = {"8", "10"};
        expected.insert(expected.end(), row.m_Reads.begin(), row.m_Reads.begin() + 2);
        EXPECT_EQ(GetpValues(out, "Current position"), expected) << out;
        EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", row.m_Reads[2]})) << out;
        EXPECT_GE(CountOf(out, "Playing sound 'pendulum.snd'"), 1u) << "the hands tick as they turn\n" << out;
        EXPECT_EQ(out.find("MG1 OnFinished: the hall clock is set") != std::string::npos, row.m_Sets) << out;
        EXPECT_EQ(out.find("ShowDialog: WellDoneDialog") != std::string::npos, row.m_Sets) << out;
        EXPECT_EQ(out.find("Playing sound 'clock_strike.snd'") != std::string::npos, row.m_Sets) << out;
        EXPECT_EQ(out.find("Skipping MG"), std::string::npos) << out;
        EXPECT_EQ(FirstErrorLine(out), "");
    }
}

// The playthrough's way at the clock: the rod pulled a notch steps both hands on and says so (its slide and
// the hands' tick), then the two drags set it; the rod after the clock is set moves no hand and says nothing.
TEST(DemoHall, TheClocksRodStepsBothHandsANotchAndThePlaythroughsDragsSetIt)
{
    const std::string script = PlaythroughScript();
    const size_t from = script.find("# The clock stands stopped at twenty to ten");
    const size_t to = script.find("# On the table lies a note");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    const std::string steps = script.substr(from, to - from);
    const size_t drags = steps.find("@+20 mouse_move");
    ASSERT_NE(drags, std::string::npos);
    // After the rod's notch, the HUD's comment and the hands; at the end the rod clicked once more.
    const std::string walk = PlaythroughToTheClock() + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             steps.substr(0, drags) +
                             ConsoleAfter({"cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"", "getp Caption"}) +
                             ConsoleAfter(ClockReads()) + steps.substr(drags) + ConsoleAfter(ClockReads(), 10) +
                             ClickAfter(724.0f, 256.0f, 10) + ConsoleAfter(ClockReads(), 40);
    const SDriverRun run = WalkTheHall(walk, "hall-clock-rod");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_hall_clock_rod"}) << out;
    EXPECT_EQ(GetpValues(out, "Current position"), (std::vector<std::string>{"9", "11", "0", "0", "0", "0"}))
        << out;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "1", "1"})) << out;
    EXPECT_EQ(CountOf(out, "hall clock hands moved"), 2u) << out;
    EXPECT_EQ(CountOf(out, "MG1 OnFinished: the hall clock is set"), 1u) << out;
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'strip_slide.snd'", "Playing sound 'pendulum.snd'",
                                        "Playing sound 'clock_strike.snd'", "ShowDialog: WellDoneDialog",
                                        "HideDialog: WellDoneDialog", "Playing sound 'strip_slide.snd'"}),
              "")
        << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test

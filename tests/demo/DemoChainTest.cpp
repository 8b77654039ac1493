// The lantern's three parts are earned: the glass from the attic's chest (after the desk's search, the candle
// lit in the study and the attic's search; cleaned of its soot by the sewing box's cloth), the oil from the
// workshop's store behind the cellar door (lit by the lamp its switch panel lights; opened by the key in
// grandfather's chest, whose padlock the key the study's picture search leaves on the desk frees; poured
// through the funnel of the bench drawer's labyrinth), the flame from the matchbox the desk's search gives. A
// speed-runner who walks straight to the harbour has nothing to light it with, and one who played only the
// desk's search to get the matchbox finds the lantern refusing the flame: it wants its glass first. The
// playthrough, which plays every step, lights it (DemoPlaythroughTest). End to end through the headless
// driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::Chain
{
namespace
{
const std::string kWick = "cd \"3735928559:37:0:0:0:0:0:0:0:97:1\"";
const std::string kMatchbox = "cd \"3735928559:6:0:0:0:0:0:0:0:40:30\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
const std::string kOilStore = "cd \"3735928559:91:0:0:0:0:0:0:0:114:1\"";
const std::string kStoreKey = "cd \"3735928559:6:0:0:0:0:0:0:0:114:3\"";
// harbour.xml: the wick of the lantern hanging at (300, 220); the workshop's doors and the study's door.
constexpr float kWickX = 332.0f, kWickY = 282.0f;

// Input lines that drag the item in the bar's slot (counted from 0) onto the point, as the playthrough does.
std::string DragFromBarAfter(int slot, float x, float y, int after)
{
    const std::string sx = std::to_string(304 + 104 * slot);
    const std::string tx = std::to_string(static_cast<int>(x)), ty = std::to_string(static_cast<int>(y));
    return "@+" + std::to_string(after) + " mouse_move " + sx + " 740\n@+30 mouse_move " + sx + " 713\n@+30 mouse_down " +
           sx + " 713 left\n@+4 mouse_move 400 600\n@+4 mouse_move " + tx + " " + ty + "\n@+4 mouse_up " + tx + " " +
           ty + " left\n";
}

// The workshop's cellar lever freed of its catch: the pull brings up the catch's ball tray, whose ball and the
// right arrow beside it roll the ball into the cup.
std::string FreeTheCellarLever()
{
    return ClickAfter(278.0f, 425.0f, 10) + ClickAfter(448.0f, 370.0f, 30) + ClickAfter(512.0f, 370.0f, 20) +
           "@+60\n";
}

// The walk from the study (its door down) to the library, the workshop and the harbour.
std::string StudyToHarbour()
{
    return ClickAfter(870.0f, 400.0f, 20) + "@+60\n" + ClickAfter(277.0f, 388.0f, 20) + "@+60\n" +
           ClickAfter(910.0f, 475.0f, 30) + "@+150\n";
}

} // namespace

TEST(DemoChain, AStraightRunToTheHarbourHasNoFlameAndTheLanternNamesWhatItWants)
{
    // The hall's lever and door, the library, the workshop (whose cellar lever's catch wants no item, and whose
    // cellar, its door pulled open, is dark, and
    // whose chest's padlock does not turn without its key), the harbour; back through the library (the stair
    // is open once the workshop was seen) into the study, which hands over nothing; down again and out to the
    // harbour, where a click on the lantern is all there is.
    const std::string walk =
        PlaythroughToTheStepInto("Library") + "@+100\n" + ClickAfter(277.0f, 388.0f, 20) + "@+60\n" +
        FreeTheCellarLever() + "@+10 mouse_move 278 425\nmouse_down 278 425 left\nmouse_up 278 425 left\n@+100\n" +
        ConsoleAfter({"sound.logsounds 1"}, 5) + ClickAfter(182.0f, 510.0f, 10) + ConsoleAfter({kCommentLabel, "getp Caption", kOilStore, "getp Logic m_CurState"}, 20) +
        ClickAfter(226.0f, 630.0f, 60) + ConsoleAfter({kCommentLabel, "getp Caption"}, 10) +
        ClickAfter(512.0f, 668.0f, 20) + "@+80\n" + ClickAfter(900.0f, 200.0f, 20) + "@+60\n" + StudyToHarbour() +
        ClickAfter(kWickX, kWickY, 10) +
        ConsoleAfter({kCommentLabel, "getp Caption", kWick, "getp Logic m_CurState", kMatchbox, "getp \"Object state\""}, 20) +
        "@+200\n";
    const SDriverRun run = RunWalk("chain-straight", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Study"), std::string::npos) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Caption"),
              (std::vector<std::string>{"demo_cellar_dark", "demo_chest_locked", "demo_lantern_wants_parts"}))
        << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Default"}))
        << run.m_Output;
    // Every refusal is heard.
    EXPECT_EQ(CountOf(run.m_Output, "Playing sound 'locked.snd'"), 3u) << run.m_Output;
    // The matchbox never came into the bar, and the ending never started.
    EXPECT_EQ(GetpValues(run.m_Output, "Object state"), std::vector<std::string>{"0"}) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Start Cutscene from \"EndingCutscene\""), std::string::npos) << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}

TEST(DemoChain, TheMatchboxAloneCannotLightTheLantern)
{
    // The desk's search played for its matchbox and nothing more: at the harbour the matchbox dragged onto
    // the wick is refused with a word (the glass is missing) and stays in the bar; the lantern stays dark.
    const std::string walk = PlaythroughTo("Study from the desk") + ClickAfter(512.0f, 340.0f, 10) + "@+60\n" +
                             StudyToHarbour() + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             DragFromBarAfter(1, kWickX, kWickY, 10) +
                             ConsoleAfter({kCommentLabel, "getp Caption", kWick, "getp Logic m_CurState", kMatchbox,
                                           "getp \"Object state\""},
                                          30) +
                             "@+200\n";
    const SDriverRun run = RunWalk("chain-matchbox", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Harbour"), std::string::npos) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Caption"), std::vector<std::string>{"demo_lantern_wants_glass"})
        << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Logic.m_CurState"), std::vector<std::string>{"Default"}) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Object state"), std::vector<std::string>{"1"}) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Playing sound 'wrong.snd'"), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Playing sound 'ending.snd'"), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Start Cutscene from \"EndingCutscene\""), std::string::npos) << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}
TEST(DemoChain, EveryLockedExitSaysWhyWithASound)
{
    // A new player clicks each way on before it opens: the hall's big door before the lever, then (through
    // it) the library's stair before the workshop and its lane door before the harbour. Each names why in the
    // comment and rattles.
    struct SLocked
    {
        float m_X, m_Y;
        const char* m_Why;
    };
    const SLocked hall{905.0f, 350.0f, "demo_door_locked"};
    const SLocked library[] = {{900.0f, 200.0f, "demo_stair_locked"}, {690.0f, 580.0f, "demo_lane_locked"}};
    const auto tryIt = [](const SLocked& locked)
    { return ClickAfter(locked.m_X, locked.m_Y, 20) + ConsoleAfter({kCommentLabel, "getp Caption"}, 10) + "@+120\n"; };
    std::string walk = PlaythroughTo("Hall") + ConsoleAfter({"sound.logsounds 1"}, 5) + tryIt(hall) +
                       PlaythroughBetween("Hall", "Library") + "@+60\n";
    for (const SLocked& locked : library)
        walk += tryIt(locked);
    const SDriverRun run = RunWalk("chain-locked", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.LocationB"), std::string::npos) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Caption"),
              (std::vector<std::string>{"demo_door_locked", "demo_stair_locked", "demo_lane_locked"}))
        << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "Playing sound 'locked.snd'"), 3u) << run.m_Output;
    // Still in the library: neither way let the player through.
    EXPECT_EQ(run.m_Output.find("Entering map demo.Standard.Study"), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Entering map demo.Standard.Harbour"), std::string::npos) << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}

// The store key from grandfather's chest does not open the oil store in the dark: behind the cellar door,
// pulled open before its lamp burns, the darkness takes no key (the bar keeps it); once the switch panel has
// lit the lamp the same drag turns the store's lock and brings up its valve's gauge (the store stays shut
// until the gauge is set).
TEST(DemoChain, TheStoreKeyWantsTheCellarLit)
{
    const std::vector<std::string> reads = {kOilStore, "getp Logic m_CurState", kStoreKey, "getp \"Object state\""};
    // Into the workshop again: the padlock's key from the bar's second slot onto the chest, its right knob, the
    // strongbox in the chest opened with its picklock (the hook, the lock, the lock again), the store key out of
    // it (second in the bar, after the matchbox: the glass is in the tool belt); the lever freed of its catch and
    // pulled, the key
    // dragged into the dark doorway; then the panel and its button, and the key dragged there again.
    const std::string walk = PlaythroughTo("Library again") + ClickAfter(277.0f, 388.0f, 20) + "@+60\n" +
                             DragFromBarAfter(1, 226.0f, 630.0f, 10) + ClickAfter(594.0f, 476.0f, 40) +
                             ClickAfter(226.0f, 614.0f, 120) + ClickAfter(420.0f, 362.0f, 30) +
                             ClickAfter(564.0f, 375.0f, 20) + ClickAfter(564.0f, 380.0f, 40) +
                             ClickAfter(226.0f, 614.0f, 60) + FreeTheCellarLever() + ClickAfter(278.0f, 425.0f, 60) +
                             ConsoleAfter({"sound.logsounds 1"}, 100) + DragFromBarAfter(1, 182.0f, 510.0f, 10) +
                             ConsoleAfter(reads, 30) + ClickAfter(310.0f, 480.0f, 10) +
                             ClickAfter(352.0f, 521.0f, 30) + DragFromBarAfter(1, 182.0f, 510.0f, 90) +
                             ConsoleAfter(reads, 30) + "@+30\n";
    const SDriverRun run = RunWalk("chain-dark-cellar", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Collect Item from \"StoreKey\""), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Default"})) << out;
    EXPECT_NE(out.find("Starting 'CMeterMinigame' minigame", out.find("IconPanel OnFinished")), std::string::npos)
        << "the key turned brings up the valve's gauge\n" << out;
    EXPECT_EQ(GetpValues(out, "Object state"), (std::vector<std::string>{"1", "-1"}))
        << "kept in the bar in the dark, used once the lamp burns\n"
        << out;
    const size_t refused = out.find("Wrong Use \"StoreKey\"");
    EXPECT_NE(refused, std::string::npos) << out;
    EXPECT_LT(refused, out.find("IconPanel OnFinished: the cellar lamp lights")) << out;
    EXPECT_NE(out.find("Good Use \"StoreKey\"", out.find("IconPanel OnFinished")), std::string::npos) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The oil can poured without the funnel from the workshop's bench drawer is refused: the burner's mouth is
// too narrow, the can stays in the bar and the lantern stays dry; with the funnel in the mouth the same pour
// fills it.
TEST(DemoChain, TheOilWantsTheFunnelInTheBurnersMouthFirst)
{
    const std::vector<std::string> reads = {"cd \"3735928559:37:0:0:0:0:0:0:0:114:2\"",
                                            "getp Logic m_CurState",
                                            "cd \"3735928559:37:0:0:0:0:0:0:0:120:1\"",
                                            "getp Logic m_CurState",
                                            kCommentLabel,
                                            "getp Caption"};
    // At the harbour the bar holds the matchbox, the funnel, the oil can and the wick (the glass is in the tool
    // belt).
    const std::string walk = PlaythroughTo("Harbour again") + DragFromBarAfter(2, kWickX, kWickY, 10) +
                             ConsoleAfter(reads, 30) + DragFromBarAfter(1, kWickX, kWickY, 30) +
                             DragFromBarAfter(1, kWickX, kWickY, 60) + ConsoleAfter(reads, 30);
    const SDriverRun run = RunWalk("chain-funnel", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "m_CurState"), (std::vector<std::string>{"Default", "Default", "Filled", "In"}))
        << out;
    const std::vector<std::string> captions = GetpValues(out, "Caption");
    ASSERT_FALSE(captions.empty()) << out;
    EXPECT_EQ(captions.front(), "demo_lantern_wants_funnel") << out;
    EXPECT_NE(out.find("Good Use \"Funnel\" Item"), std::string::npos) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::Chain

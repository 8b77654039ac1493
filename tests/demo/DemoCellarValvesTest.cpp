// The lighthouse cellar's valve bank end to end, walked to as the playthrough does (down the trap door's
// steps). On the oil tank's face, under its valve box, three outlet valves wait for the bulb; lit, their
// plate comes up with three handles on upright rails, linked by rods under it: the first drives the second
// the same way and the third against it, the second drives the third against it. Until all three stand on
// their marks the valve box's pipes stay shut. The console reads the handles, the log their events.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoCellarValves
{
namespace
{
std::string Object670(const std::string& rest)
{
    return "cd \"3735928559:670:0:0:0:0:0:0:0:" + rest + "\"";
}
const std::string kBank = Object670("1:1");
const std::string kPlate = Object670("2:1");
const std::string kGame = Object670("2:10");
const std::string kHandles[] = {Object670("2:11"), Object670("2:12"), Object670("2:13")};
const std::string kPipeTank = "cd \"3735928559:420:0:0:0:0:0:0:0:3:30\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
const std::string kVisible = "getp \"|General|Graphics.Visible\"";
// lighthousecellar.xml: the fuse box and its three fuses, the bank on the tank's face and the valve box above
// it; the handles' rails at x 412, 512 and 612 from y 230 (top) to 470, their marks at 350, 290 and 410.
constexpr float kFuseBoxX = 440.0f, kFuseBoxY = 300.0f, kFuseY = 370.0f;
constexpr float kFuseX[] = {360.0f, 440.0f, 520.0f};
constexpr float kBankX = 660.0f, kBankY = 496.0f;
constexpr float kValveBoxX = 660.0f, kValveBoxY = 375.0f;
constexpr float kRailX[] = {412.0f, 512.0f, 612.0f};
constexpr float kMarkY[] = {350.0f, 290.0f, 410.0f};
const char* const kValveSteps = "# On the tank's face under the valve box";
const char* const kPipeSteps = "# In the bulb's light the oil tank by the right wall";

std::string LightTheCellar()
{
    return ClickAfter(kFuseBoxX, kFuseBoxY, 20) + ClickAfter(kFuseX[0], kFuseY, 40) +
           ClickAfter(kFuseX[1], kFuseY, 40) + ClickAfter(kFuseX[2], kFuseY, 40) + "@+120\n";
}

// A hand's drag of a handle along its rail: pressed on its middle, a small sideways nudge to take hold (the
// handle keeps to its rail), then along to the point and let go.
std::string SlideHandle(int handle, float fromY, float toY)
{
    const auto at = [](float x, float y)
    { return std::to_string(std::lround(x)) + " " + std::to_string(std::lround(y)); };
    const float x = kRailX[handle];
    std::string lines = "@+20 mouse_move " + at(x, fromY) + "\n@+4 mouse_down " + at(x, fromY) + " left\n" +
                        "@+3 mouse_move " + at(x + 6.0f, fromY) + "\n@+3 mouse_move " + at(x + 12.0f, fromY) +
                        "\n";
    for (int step = 1; step <= 4; ++step)
        lines += "@+3 mouse_move " + at(x + 12.0f, fromY + (toY - fromY) * step / 4.0f) + "\n";
    return lines + "@+4 mouse_up " + at(x + 12.0f, toY) + " left\n@+20\n";
}

std::string ReadHandles()
{
    std::vector<std::string> reads;
    for (const std::string& handle : kHandles)
    {
        reads.push_back(handle);
        reads.push_back("getp Transformation Position");
    }
    reads.push_back(kGame);
    reads.push_back("getp Logic Finished");
    return ConsoleAfter(reads);
}

// The handles' heights, read as "x:y", in order.
std::vector<float> Heights(const std::string& out)
{
    std::vector<float> heights;
    for (const std::string& value : GetpValues(out, "Transformation.Position"))
        heights.push_back(std::stof(value.substr(value.find(':') + 1)));
    return heights;
}

void ExpectHeights(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1.0f) << "reading " << i;
}
} // namespace

// In the dark the bank only says so, and lit, the valve box's pipes wait for it. Its plate up, the middle
// handle slid first to its mark brings the right one onto its own; the left one then, slid to its mark,
// drives the middle one down and the right one up off theirs, and the drop leaves the valves shut. The middle
// one slid back up to its mark brings the right one down with it: all three on their marks, the valves open,
// the plate goes, and the valve box's pipes take their turns.
TEST(DemoCellarValves, TheHandlesOnTheirMarksOpenTheValvesThatThePipesWaitFor)
{
    const std::string walk = PlaythroughTo("Cellar");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come down to the cellar";
    const std::string caption = ConsoleAfter({kCommentLabel, "getp Caption"}, 30);
    const std::string play =
        walk + ConsoleAfter({"sound.logsounds 1"}, 5) + ClickAfter(kBankX, kBankY, 20) + caption +
        ConsoleAfter({kPlate, kVisible}) + LightTheCellar() + ClickAfter(kValveBoxX, kValveBoxY, 20) +
        caption + ConsoleAfter({kPipeTank, kVisible}) + ClickAfter(kBankX, kBankY, 20) + "@+30\n" +
        ConsoleAfter({kPlate, kVisible, kGame, kVisible}) + ReadHandles() +
        SlideHandle(1, 410.0f, kMarkY[1]) + ReadHandles() + SlideHandle(0, 230.0f, kMarkY[0]) +
        ReadHandles() + SlideHandle(1, 410.0f, kMarkY[1]) + "@+60\n" + ReadHandles() +
        ConsoleAfter({kPlate, kVisible, kBank, "getp Logic m_CurState", kCommentLabel, "getp Caption"}) +
        ClickAfter(kValveBoxX, kValveBoxY, 30) + "@+30\n" + ConsoleAfter({kPipeTank, kVisible}) + "@+200\n";
    const SDriverRun run = RunWalk("cellar-valves", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(
        GetpValues(out, "Caption"),
        (std::vector<std::string>{"demo_tank_valves_dark", "demo_pipe_tank_shut", "demo_valve_bank_done"}));
    // The plate hidden in the dark and the pipes shut while lit; the plate and its game up; the plate gone
    // with the finish and the pipes then up.
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"0", "0", "1", "1", "0", "1"}));
    // Left, middle, right: as they start; the middle and the right on their marks; the left on its own, the
    // others pushed off; all three on their marks.
    ExpectHeights(Heights(out), {230.0f, 410.0f, 290.0f, //
                                 230.0f, 290.0f, 410.0f, //
                                 350.0f, 410.0f, 290.0f, //
                                 350.0f, 290.0f, 410.0f});
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "0", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), std::vector<std::string>{"Open"});
    EXPECT_EQ(CountOf(out, "OnSliderPickedUp"), 3u);
    EXPECT_EQ(CountOf(out, "Playing sound 'valve_slide.snd'"), 3u) << "each handle taken is heard";
    EXPECT_EQ(CountOf(out, "OnIncorrectPosition"), 2u) << "the left handle's drag pushed the other two off";
    EXPECT_EQ(CountOf(out, "Playing sound 'valve_set.snd'"), 5u)
        << "the middle and the right onto their marks twice, the left once";
    EXPECT_EQ(CountOf(out, "ValveBank OnFinished"), 1u);
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'locked.snd'", "FuseCircuit OnFinished",
                                        "Playing sound 'locked.snd'", "Start Minigame from \"ValveBank\"",
                                        "Playing sound 'valve_slide.snd'", "Playing sound 'valve_set.snd'",
                                        "OnIncorrectPosition", "Finish Minigame from \"ValveBank\"",
                                        "ValveBank OnFinished", "Playing sound 'valve_open.snd'",
                                        "Start Minigame from \"PipeTank\""}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "CStartMGAction::DoFireAction - PipeTank"), 1u)
        << "the pipes waited for the valves";
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The HUD's hint, asked with the plate up, gives the bank's own hint; the skip, once charged, sets every
// handle on its mark and opens the valves as the handles do, and the valve box's pipes then take their turns.
TEST(DemoCellarValves, TheHintNamesTheFirstHandleAndTheSkipOpensTheValves)
{
    const std::string walk = PlaythroughTo("Cellar");
    ASSERT_FALSE(walk.empty());
    const std::string play =
        walk + ConsoleAfter({"sound.logsounds 1"}, 5) + LightTheCellar() + ClickAfter(kBankX, kBankY, 20) +
        "@+30\n" + ClickAfter(980.0f, 660.0f, 20) + ConsoleAfter({kCommentLabel, "getp Caption"}, 60) +
        ClickAfter(950.0f, 42.0f, 200) + ClickAfter(432.0f, 458.0f, 30) + "@+60\n" + ReadHandles() +
        ConsoleAfter({kBank, "getp Logic m_CurState"}) + ClickAfter(kValveBoxX, kValveBoxY, 30) + "@+30\n" +
        ConsoleAfter({kPipeTank, kVisible});
    const SDriverRun run = RunWalk("cellar-valves-skip", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_NE(out.find("Found Hint On Minigame: ValveBank"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_hint_valve_bank"});
    ExpectHeights(Heights(out), {kMarkY[0], kMarkY[1], kMarkY[2]});
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), std::vector<std::string>{"Open"});
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), std::vector<std::string>{"1"});
    EXPECT_EQ(
        FirstMissingInOrder(out, {"Skipping MG ValveBank", "ValveBank OnFinished",
                                  "Playing sound 'valve_open.snd'", "Start Minigame from \"PipeTank\""}),
        "")
        << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The playthrough's own valve steps: the left handle down to its mark, then the middle one up to its own,
// which brings the right one onto its mark; the valves open before the pipes' steps.
TEST(DemoCellarValves, ThePlaythroughsTwoSlidesOpenTheValves)
{
    const std::string walk = PlaythroughTo("Cellar");
    ASSERT_FALSE(walk.empty());
    const std::string cellar = PlaythroughBetween("Cellar", "Foot from the cellar");
    const size_t valves = cellar.find(kValveSteps);
    const size_t pipes = cellar.find(kPipeSteps);
    ASSERT_NE(valves, std::string::npos);
    ASSERT_NE(pipes, std::string::npos);
    ASSERT_LT(valves, pipes) << "the valves come before the pipes";
    const std::string play = walk + cellar.substr(0, pipes) + ReadHandles();
    const SDriverRun run = RunWalk("cellar-valves-playthrough", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ExpectHeights(Heights(out), {kMarkY[0], kMarkY[1], kMarkY[2]});
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(CountOf(out, "OnSliderPickedUp"), 2u);
    EXPECT_EQ(CountOf(out, "OnIncorrectPosition"), 0u);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A game saved with the middle handle slid to its mark (and the right one with it) comes back with the
// handles where they were, not at their starts: the left one's slide then pushes the other two off as before,
// and the middle one's brings all three home and opens the valves.
TEST(DemoCellarValves, ASavedGameKeepsTheHandlesWhereTheyStoodAndTheirRodsStillDriveThem)
{
    const std::string walk = PlaythroughTo("Cellar");
    ASSERT_FALSE(walk.empty());
    const std::string before = walk + LightTheCellar() + ClickAfter(kBankX, kBankY, 20) + "@+30\n" +
                               SlideHandle(1, 410.0f, kMarkY[1]) + ReadHandles() + SaveAndQuitLines();
    const std::string after = ContinueLines(EChapter::Lighthouse) + "@+240\n" + ReadHandles() +
                              ClickAfter(kBankX, kBankY, 20) + "@+30\n" + SlideHandle(0, 230.0f, kMarkY[0]) +
                              ReadHandles() + SlideHandle(1, 410.0f, kMarkY[1]) + "@+60\n" + ReadHandles();
    const std::string userData = "cellar-valves-saved";
    const SDriverRun first =
        RunDemoDriver("--frames " + std::to_string(FramesOf(before).m_LastFrame + 300) +
                          InputScriptArguments("cellar-valves-saved-before.input", before),
                      std::string(), userData);
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    ASSERT_NE(first.m_Output.find("SAVE GAME"), std::string::npos) << first.m_Output;
    ExpectHeights(Heights(first.m_Output), {230.0f, 290.0f, 410.0f});
    const SDriverRun second =
        RunDemoDriver("--frames " + std::to_string(FramesOf(after).m_LastFrame + 300) +
                          InputScriptArguments("cellar-valves-saved-after.input", after),
                      std::string(), userData, false);
    ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
    const std::string& out = second.m_Output;
    ExpectHeights(Heights(out), {230.0f, 290.0f, 410.0f, //
                                 350.0f, 410.0f, 290.0f, //
                                 350.0f, 290.0f, 410.0f});
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1"}));
    EXPECT_EQ(CountOf(out, "ValveBank OnFinished"), 1u);
    EXPECT_EQ(FirstErrorLine(first.m_Output), "");
    EXPECT_EQ(FirstErrorLine(out), "");
}

// Asked in the room with the rest of the cellar done, the HUD's hint leads to the valve bank while the valves
// are shut (the valve box would only say so), and to the valve box once they are open.
TEST(DemoCellarValves, TheRoomsHintLeadsToTheValvesBeforeThePipes)
{
    const std::string walk = PlaythroughTo("Cellar");
    ASSERT_FALSE(walk.empty());
    const std::string cellar = PlaythroughBetween("Cellar", "Foot from the cellar");
    struct SCase
    {
        const char* m_Upto;
        const char* m_Hint;
    };
    for (const SCase& c : {SCase{kValveSteps, "Found Hint Use Object: TankValves"},
                           SCase{kPipeSteps, "Found Hint Use Object: ValveBox"}})
    {
        SCOPED_TRACE(c.m_Hint);
        const size_t upto = cellar.find(c.m_Upto);
        ASSERT_NE(upto, std::string::npos);
        const std::string play = walk + cellar.substr(0, upto) + ClickAfter(980.0f, 660.0f, 30) + "@+60\n";
        const SDriverRun run = RunWalk("cellar-valves-hint", play);
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        // The room's hint is the first one found since the player came into the cellar: a walk played from
        // the start logged the house's and the tower's hints before.
        const std::string cellarOn =
            OutputFromTheLastLineEndingWith(run.m_Output, "Entering map demo.Bonus.LighthouseCellar");
        ASSERT_FALSE(cellarOn.empty()) << run.m_Output;
        const size_t found = cellarOn.find("Found Hint");
        ASSERT_NE(found, std::string::npos) << run.m_Output;
        EXPECT_EQ(cellarOn.substr(found, std::string(c.m_Hint).size()), c.m_Hint);
        EXPECT_EQ(FirstErrorLine(run.m_Output), "");
    }
}
} // namespace Tovra::Test::DemoCellarValves

// Grandfather's work bench end to end: once the bench cabinet's labyrinth has opened its drawer, the jumble
// in it opens a full-screen scene of the bench, whose board names the twelve things to find in words; each
// found fades its word, the last one ends the scene, and back in the workshop the jumble is gone and the oil
// can's funnel, which lay under it, is presented and goes into the bar. The funnel comes from nowhere else.
// At "Advanced" random clicks on the picture punish, with the punishment's cursor; the hint sparkles on a
// thing still to find.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoWorkshopBench
{
namespace
{
constexpr const char* kBench = "cd \"3735928559:640:0:0:0:0:0:0:0:0:11\"";
constexpr const char* kList = "cd \"3735928559:640:0:0:0:0:0:0:0:0:70\"";
// The first thing to find (the screwdriver) and the last (the tape measure).
constexpr const char* kFirstThing = "cd \"3735928559:640:0:0:0:0:0:0:0:0:20\"";
constexpr const char* kLastThing = "cd \"3735928559:640:0:0:0:0:0:0:0:0:31\"";
// In the workshop: the jumble in the open drawer, the way in; the HUD's funnel.
constexpr const char* kJumble = "cd \"3735928559:640:0:0:0:0:0:0:0:1:1\"";
constexpr const char* kFunnel = "cd \"3735928559:6:0:0:0:0:0:0:0:120:1\"";
constexpr const char* kVisible = "getp \"|General|Graphics\" Visible";
// The HUD's comment line, where grandfather's remarks show.
constexpr const char* kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";

// The playthrough's clicks in the bench's search, one per thing, in its order (the tape measure last).
std::vector<std::string> BenchFinds()
{
    const std::string bench = PlaythroughBetween("Bench", "Workshop from the bench");
    std::vector<std::string> finds;
    for (size_t at = bench.find("@+20 mouse_move"); at != std::string::npos;
         at = bench.find("@+20 mouse_move", at + 1))
    {
        const size_t end = bench.find("mouse_up", at);
        finds.push_back(bench.substr(at, bench.find('\n', end) + 1 - at));
    }
    return finds;
}

std::string Joined(const std::vector<std::string>& steps, size_t from, size_t count)
{
    std::string out;
    for (size_t i = from; i < from + count && i < steps.size(); ++i)
        out += steps[i];
    return out;
}
} // namespace

// The drawer opened by its labyrinth shows the jumble, and the funnel is nowhere yet. The scene starts on
// entering; its list is of words (no frog list), each thing named by a dictionary text; twelve clicks find
// twelve things, each one move, the first hiding its thing; the last ends the scene with its sound, and back
// in the workshop the jumble is gone and the funnel, presented there with grandfather's remark, goes into the
// bar with a click (given as the won scene was left, the switch hurried the panel and the funnel flew to the
// bar unseen).
TEST(DemoWorkshopBench, TwelveWordsFindTheirThingsAndTheLastGivesTheFunnel)
{
    const std::vector<std::string> finds = BenchFinds();
    ASSERT_EQ(finds.size(), 12u) << "the playthrough's bench has one click per thing";
    const std::string read =
        ConsoleAfter({kBench, "getp \"HO Required Items count\"", "getp \"FROG Instance\"", "getp FoundItems",
                      kList, "getp \"Frog Inventory\"", kFirstThing, "getp \"HO Item name\"", kVisible,
                      kLastThing, kVisible, kFunnel, "getp \"Object state\""});
    // Read before the way in too: the drawer open on the jumble, the funnel nowhere yet.
    const std::string script = PlaythroughToInOneRun("Bench");
    const size_t into = script.find("# A click on the jumble in the drawer");
    ASSERT_NE(into, std::string::npos);
    const std::string walk =
        script.substr(0, into) + ConsoleAfter({kJumble, kVisible, kFunnel, "getp \"Object state\""}, 5) +
        script.substr(into) + ConsoleAfter({"sound.logsounds 1"}, 5) + read + Joined(finds, 0, 1) +
        "@+160\n" + read + Joined(finds, 1, 11) + "@+180\n" +
        ConsoleAfter({kBench, "getp FoundItems", kJumble, kVisible, kFunnel, "getp \"Object state\""}) +
        ConsoleAfter({kCommentLabel, "getp Caption"}) + ClickAfter(496.0f, 344.0f, 10) + "@+60\n" +
        ConsoleAfter({kFunnel, "getp \"Object state\""});
    const SDriverRun run = RunWalk("workshop-bench", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"Ho Instance ready to start: workshopbench.SceneB.Bench",
                                        "BenchLabyrinth OnFinished: the bench drawer opens",
                                        "Entering map demo.Standard.WorkshopBench",
                                        "Starting Ho Instance: workshopbench.SceneB.Bench",
                                        "Finish \"Bench\" HiddenObject",
                                        "Bench OnFinished: the funnel lay under the rags",
                                        "Entering map demo.Standard.Workshop", "Playing sound 'pickup.snd'",
                                        "Collect Item from \"Funnel\""}),
              "")
        << out;
    EXPECT_EQ(GetpValues(out, "HO Required Items count"), (std::vector<std::string>{"12", "12"}));
    EXPECT_EQ(GetpValues(out, "FROG Instance"), (std::vector<std::string>{"0", "0"})) << "a list of words";
    EXPECT_EQ(GetpValues(out, "Frog Inventory"), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(GetpValues(out, "HO Item name"),
              (std::vector<std::string>{"demo_bench_ho_screwdriver", "demo_bench_ho_screwdriver"}));
    EXPECT_EQ(GetpValues(out, "FoundItems"), (std::vector<std::string>{"0", "1", "12"}));
    // Each reading: the jumble in the open drawer; the screwdriver and the tape measure, before the first
    // find and after it; then the jumble back in the workshop.
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"1", "1", "1", "0", "1", "0"}))
        << out;
    // The funnel: nowhere before the search nor during it, presented on the way back, in the bar after the
    // panel's click.
    EXPECT_EQ(GetpValues(out, "Object state"), (std::vector<std::string>{"0", "0", "0", "0", "1"})) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), (std::vector<std::string>{"demo_bench_done"})) << out;
    EXPECT_EQ(HandledEvents(out, "Good Move \"Bench\" Action"), 12u) << out;
    EXPECT_EQ(out.find("Ho Item: Trying to pick item which can not be picked"), std::string::npos);
    EXPECT_NE(out.find("Playing sound 'solved.snd'", out.find("Finish \"Bench\" HiddenObject")),
              std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

// At "Advanced" the picture counts wrong clicks: two quick ones on the bare planks are let pass, a third
// punishes, with the punishment's own cursor (its picture loads); a thing clicked during the punishment is
// not found (the click is one more wrong one, and punishes anew); once that is over, the same click finds it.
TEST(DemoWorkshopBench, AtAdvancedTheThirdQuickWrongClickPunishes)
{
    const std::string walk = PlaythroughToAtAdvanced("Bench");
    ASSERT_FALSE(walk.empty());
    const std::vector<std::string> finds = BenchFinds();
    ASSERT_FALSE(finds.empty());
    const std::string planks = ClickAfter(600.0f, 245.0f, 10) + ClickAfter(620.0f, 247.0f, 5);
    // A find is booked once its flight and its word's fade are over; the punishment lasts 2 seconds.
    const std::string found = ConsoleAfter({kBench, "getp FoundItems"}, 160);
    const struct
    {
        const char* m_Name;
        std::string m_Clicks;
        bool m_Punished;
        size_t m_Wrong;
        std::vector<std::string> m_Found;
    } cases[] = {
        {"two wrong clicks", planks + finds[0] + found, false, 2, {"1"}},
        {"three wrong clicks",
         planks + ClickAfter(640.0f, 249.0f, 5) + finds[0] + found + "@+40\n" + finds[0] + found,
         true,
         4,
         {"0", "1"}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        const SDriverRun run = RunWalk("workshop-bench-advanced", walk + row.m_Clicks);
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        ASSERT_NE(run.m_Output.find("Starting Ho Instance: workshopbench.SceneB.Bench"), std::string::npos)
            << run.m_Output;
        EXPECT_EQ(run.m_Output.find("Player is punished!") != std::string::npos, row.m_Punished)
            << run.m_Output;
        EXPECT_EQ(GetpValues(run.m_Output, "FoundItems"), row.m_Found) << run.m_Output;
        EXPECT_EQ(HandledEvents(run.m_Output, "Wrong Move \"Bench\" Action"), row.m_Wrong) << run.m_Output;
        EXPECT_EQ(run.m_Output.find("Failed to load cursor image"), std::string::npos) << run.m_Output;
        EXPECT_EQ(FirstErrorLine(run.m_Output), "");
    }
}

// With eleven things found, the hint button points at the one left, the tape measure, and its sparkle (a copy
// of the HUD's template, under the HUD) shines where it lies (766, 404); with one found, at one of the eleven
// still to find, never at the screwdriver.
TEST(DemoWorkshopBench, TheHintSparklesOnAThingStillToFind)
{
    const std::vector<std::string> finds = BenchFinds();
    ASSERT_EQ(finds.size(), 12u);
    const std::string sparkle =
        ConsoleAfter({"cd \"3735928559:80:0:0:0:0:0:0:0:0:1\"", "cd ..", "cd HintTempObjectsParent",
                      "cd HintSparkleScenario", "cd HintSparkle", "getp Transformation Position",
                      "getp \"|General|Graphics.Visible\""});
    const std::string walk = PlaythroughTo("Bench") + Joined(finds, 0, 11) + "@+60\n" +
                             ClickAfter(980.0f, 660.0f, 20) + "@+40\n" + sparkle;
    const SDriverRun run = RunWalk("workshop-bench-hint", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_NE(out.find("Found hint on Ho Item: TapeMeasure"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Transformation.Position"), std::vector<std::string>{"766:404"}) << out;
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), std::vector<std::string>{"1"}) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoWorkshopBench

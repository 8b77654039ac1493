// The observatory end to end: the player climbs the clock room's ladder as the playthrough does. The eye
// pressed on the wrong stars leaves the telescope's cap on; a lock button takes no second click while its
// picture rolls; the two star pictures turned to the Plough and the Swan and the eye pressed take the cap off
// and start the star map, whose lamps took no click before. There a way into the corner's dead end puts the
// map out again, and the lamps lit each once in their one order show grandfather's chart of the point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoObservatory
{
namespace
{
std::string Cd(const char* id)
{
    return std::string("cd \"3735928559:212:0:0:0:0:0:0:0:") + id + "\"";
}

// Reads, in this order: the two pictures' numbers, the cap, the starlight and the chart shown, whether the
// star pictures and the star map run and are finished.
std::string ReadRoom()
{
    return ConsoleAfter({Cd("1:10"), "getp \"Start texture number\"", Cd("1:11"), "getp \"Start texture number\"",
                         Cd("0:31"), "getp \"|General|Graphics\" Visible", Cd("0:32"),
                         "getp \"|General|Graphics\" Visible", Cd("0:40"), "getp \"|General|Graphics\" Visible",
                         Cd("1:0"), "getp Logic Active", "getp Logic Finished", Cd("2:0"), "getp Logic Active",
                         "getp Logic Finished"});
}

// Where the star map's lamps stand (observatory.xml), the first lit from the start.
constexpr float kLamps[5][2] = {{720, 400}, {740, 220}, {820, 320}, {900, 200}, {930, 400}};
constexpr float kUpperLock[2] = {144, 330};
constexpr float kLowerLock[2] = {296, 330};
constexpr float kEye[2] = {220, 374};
} // namespace

TEST(DemoObservatory, TheStarsTakeTheTelescopesCapOffAndTheLitMapShowsTheChart)
{
    std::string walk = PlaythroughTo("Observatory");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the observatory";
    // The eye on the pictures as they are, and a lamp of the dark map: neither does anything.
    walk += ClickAfter(kEye[0], kEye[1], 20) + ClickAfter(kLamps[1][0], kLamps[1][1], 40) + "@+40\n" + ReadRoom();
    // The upper lock clicked twice within its roll turns its picture once.
    walk += ClickAfter(kUpperLock[0], kUpperLock[1], 10) + ClickAfter(kUpperLock[0], kUpperLock[1], 20) + "@+70\n" +
            ReadRoom();
    walk += ClickAfter(kUpperLock[0], kUpperLock[1], 10) + ClickAfter(kLowerLock[0], kLowerLock[1], 70) +
            ClickAfter(kLowerLock[0], kLowerLock[1], 70) + ClickAfter(kEye[0], kEye[1], 70) + "@+60\n" + ReadRoom();
    // Lamps: the start's neighbour, then the middle's far neighbour, then the corner, a dead end; again in order.
    for (int lamp : {1, 3, 4})
        walk += ClickAfter(kLamps[lamp][0], kLamps[lamp][1], 40);
    walk += "@+60\n";
    for (int lamp : {1, 2, 3, 4})
        walk += ClickAfter(kLamps[lamp][0], kLamps[lamp][1], 40);
    walk += "@+60\n" + ReadRoom() + ConsoleAfter({Cd("2:14"), "getp \"Slot has been visited\""}) +
            ClickAfter(512.0f, 668.0f, 10) + "@+100\n";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("observatory-walk.input", walk),
                                         std::string(), "observatory-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t entered = out.find("Entering map demo.Standard.Observatory");
    ASSERT_NE(entered, std::string::npos) << out;
    EXPECT_EQ(FirstMissingInOrder(out.substr(entered),
                                  {"Starting 'CRotatingFieldsMinigame' minigame",
                                   "StarPictures OnWrongSolution: the cap stays on",
                                   "StarPictures OnFinished: the telescope's cap comes off",
                                   "Starting 'CVisitOnceMinigame' minigame", "StarMap OnReset: the lamps go dark",
                                   "StarMap OnFinished: the chart of the point",
                                   "Entering map demo.Standard.ClockRoom"}),
              "");
    EXPECT_EQ(CountOf(out, "StarPictures OnWrongSolution"), 1u);
    EXPECT_EQ(CountOf(out, "StarPictures OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "StarMap OnReset"), 1u);
    EXPECT_EQ(CountOf(out, "StarMap OnFinished"), 1u);

    // Per reading: the two pictures (0 the Plough, 1 the Swan, 2 the Lyre, 3 the Crown), the cap, the light,
    // the chart, the star pictures running and done, the star map running and done.
    const std::vector<std::string> pictures = GetpValues(out, "Start texture number");
    const std::vector<std::string> visible = GetpValues(out, "Visible");
    const std::vector<std::string> active = GetpValues(out, "Logic.Active");
    const std::vector<std::string> finished = GetpValues(out, "Logic.Finished");
    const struct
    {
        const char* moment;
        const char* upper;
        const char* lower;
        const char* cap;
        const char* light;
        const char* chart;
        const char* starsRun;
        const char* starsDone;
        const char* mapRuns;
        const char* mapDone;
    } kMoments[] = {
        {"the wrong stars checked", "2", "3", "1", "0", "0", "1", "0", "0", "0"},
        {"a lock clicked twice in a roll", "3", "3", "1", "0", "0", "1", "0", "0", "0"},
        {"the Plough and the Swan checked", "0", "1", "0", "1", "0", "0", "1", "1", "0"},
        {"every lamp lit", "0", "1", "0", "1", "1", "0", "1", "0", "1"},
    };
    ASSERT_EQ(pictures.size(), 2 * std::size(kMoments)) << out;
    ASSERT_EQ(visible.size(), 3 * std::size(kMoments));
    ASSERT_EQ(active.size(), 2 * std::size(kMoments));
    ASSERT_EQ(finished.size(), 2 * std::size(kMoments));
    for (size_t i = 0; i < std::size(kMoments); ++i)
    {
        const auto& m = kMoments[i];
        EXPECT_EQ(pictures[2 * i], m.upper) << m.moment;
        EXPECT_EQ(pictures[2 * i + 1], m.lower) << m.moment;
        EXPECT_EQ(visible[3 * i], m.cap) << m.moment;
        EXPECT_EQ(visible[3 * i + 1], m.light) << m.moment;
        EXPECT_EQ(visible[3 * i + 2], m.chart) << m.moment;
        EXPECT_EQ(active[2 * i], m.starsRun) << m.moment;
        EXPECT_EQ(finished[2 * i], m.starsDone) << m.moment;
        EXPECT_EQ(active[2 * i + 1], m.mapRuns) << m.moment;
        EXPECT_EQ(finished[2 * i + 1], m.mapDone) << m.moment;
    }
    EXPECT_EQ(GetpValues(out, "Slot has been visited"), std::vector<std::string>{"1"}) << "the corner lamp came last";
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A stuck player skips both with the HUD's skip and its question's OK once the bar has filled: the pictures
// show the Plough and the Swan and the cap comes off; the map shows its one way lit, and the chart.
TEST(DemoObservatory, SkippedTheStarsStillOpenTheTelescopeAndTheMapStillShowsTheChart)
{
    std::string walk = PlaythroughTo("Observatory");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the observatory";
    for (int i = 0; i < 2; ++i)
        walk += ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30);
    walk += "@+90\n" + ReadRoom() +
            ConsoleAfter({Cd("2:10"), "getp \"Slot has been visited\"", Cd("2:14"), "getp \"Slot has been visited\""});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("observatory-skips.input", walk),
                                         std::string(), "observatory-skips");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t entered = out.find("Entering map demo.Standard.Observatory");
    ASSERT_NE(entered, std::string::npos) << out;
    EXPECT_EQ(FirstMissingInOrder(out.substr(entered),
                                  {"Skipping MG StarPictures", "StarPictures OnFinished", "Skipping MG StarMap",
                                   "StarMap OnFinished"}),
              "")
        << out;
    EXPECT_EQ(GetpValues(out, "Start texture number"), (std::vector<std::string>{"0", "1"}));
    // The cap off, the light and the chart shown.
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "1", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(GetpValues(out, "Slot has been visited"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoObservatory

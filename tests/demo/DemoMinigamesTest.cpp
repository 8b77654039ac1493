// The demo's minigames end to end: the hall clock ("MG1") starts as the player enters the hall and holds the
// HUD's minigame mode with its skip time, after which the HUD's skip button asks and OK skips it; the library's
// two-stage bookcase starts its first stage on entry; the library's puzzle cabinet turns its rings as the
// player drags them and solves itself when its skip is set.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoMinigames
{
namespace
{
// The HUD's skip button (120 x 44 at 890, 20) and the skip question's OK (120 x 44 at 100, 172 of the
// question at 272, 264).
constexpr float kSkipX = 950.0f, kSkipY = 42.0f;
constexpr float kSkipOKX = 432.0f, kSkipOKY = 458.0f;
// The cabinet's rings turn about (890, 351) (locationb.xml: the cabinet at 800, 285 at 0.6 of its size, the
// rings at 150, 110 in it); the outer ring reaches 60 from there, the inner one 36.
constexpr float kRingsX = 890.0f, kRingsY = 351.0f;
constexpr float kHalfPi = 1.5707964f;

// A press on the outer ring right of the pivot `after` frames after the step before, a quarter turn round it
// in steps, one a frame, and a release.
std::string QuarterTurnLines(int after)
{
    std::string lines;
    const float radius = 48.0f;
    for (int step = 0; step <= 12; ++step)
    {
        const float angle = kHalfPi * static_cast<float>(step) / 12.0f;
        const float x = kRingsX + radius * std::cos(angle);
        const float y = kRingsY + radius * std::sin(angle);
        lines += "@+" + std::to_string(step == 0 ? after : 1) + " mouse_move " + std::to_string(x) + " " +
                 std::to_string(y) + "\n";
        if (step == 0)
            lines += "mouse_down " + std::to_string(x) + " " + std::to_string(y) + " left\n";
    }
    lines += "@+4 mouse_up " + std::to_string(kRingsX) + " " + std::to_string(kRingsY + radius) + " left\n";
    return lines;
}

SDriverRun Walk(const std::string& walk, const std::string& name, int extra)
{
    return RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + extra) +
                             InputScriptArguments(name + ".input", walk),
                         std::string(), name);
}
} // namespace

TEST(DemoMinigames, TheHallClocksSkipButtonAsksAndOKSkipsIt)
{
    // The player comes into the hall as the playthrough does and waits out the clock's skip time.
    const std::string walk =
        PlaythroughTo("Hall") + ClickAfter(kSkipX, kSkipY, 200) + ClickAfter(kSkipOKX, kSkipOKY, 30);
    const SDriverRun run = Walk(walk, "minigames-skip", 60);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t skipped = out.find("Skipping MG MG1");
    ASSERT_NE(skipped, std::string::npos) << out;
    EXPECT_NE(out.find("MG1 OnFinished", skipped), std::string::npos) << out;
    // The finish asks for a save, which the game makes at the next switch or, here, as the run ends.
    EXPECT_NE(out.find("SAVE GAME", skipped), std::string::npos) << out;
    EXPECT_NE(out.find("WellDoneDialog", skipped), std::string::npos) << "the clock's finish says well done\n" << out;
}

TEST(DemoMinigames, TheHallClockAndTheBookcaseStartAsTheirLocationsAreEntered)
{
    const SDriverRun hall = Walk(PlaythroughTo("Hall"), "minigames-hall", 60);
    ASSERT_EQ(hall.m_ExitCode, 0) << hall.m_Output;
    EXPECT_NE(hall.m_Output.find("CStartMGAction::DoFireAction - MG1"), std::string::npos) << hall.m_Output;
    EXPECT_NE(hall.m_Output.find("Starting 'CBaseMinigame' minigame on hierarchy"), std::string::npos)
        << hall.m_Output;

    const std::string walk = PlaythroughTo("Library") +
                             ConsoleAfter({"cd \"3735928559:5:0:0:0:0:0:0:0:62:1\"", "getp Logic Active",
                                           "cd \"3735928559:5:0:0:0:0:0:0:0:62:2\"", "getp Logic Active"},
                                          40);
    const SDriverRun library = Walk(walk, "minigames-library", 5);
    ASSERT_EQ(library.m_ExitCode, 0) << library.m_Output;
    EXPECT_NE(library.m_Output.find("Starting 'CStageMinigame' minigame on hierarchy"), std::string::npos)
        << library.m_Output;
    // The first stage runs, the second waits for it.
    const size_t first = library.m_Output.find("getp: value of 'Logic.Active'= '1'");
    const size_t second = library.m_Output.find("getp: value of 'Logic.Active'= '0'");
    EXPECT_NE(first, std::string::npos) << library.m_Output;
    EXPECT_NE(second, std::string::npos) << library.m_Output;
    EXPECT_LT(first, second) << library.m_Output;
}

TEST(DemoMinigames, TheCabinetsOuterRingTurnsAQuarterWithTheInnerOneAndItsSkipSaysWellDone)
{
    const std::vector<std::string> rotations = {"cd \"3735928559:5:0:0:0:0:0:0:0:63:2\"",
                                                "getp Transformation Rotation",
                                                "cd \"3735928559:5:0:0:0:0:0:0:0:63:3\"",
                                                "getp Transformation Rotation"};
    // The rings read before the drag and after it; then the skip, and 1.1 s later the message.
    const std::string walk =
        PlaythroughTo("Library") + ConsoleAfter(rotations, 56) + QuarterTurnLines(1) +
        ConsoleAfter(rotations, 14) +
        ConsoleAfter({"cd \"3735928559:5:0:0:0:0:0:0:0:63:1\"", "setp \"Perform Skip\" 1"}) +
        ConsoleAfter({"cd \"3735928559:72:0:0:0:0:0:0:0:21:9\"", "getp \"|General|Graphics\" Visible"}, 64);
    const SDriverRun run = Walk(walk, "minigames-cabinet", 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Starting 'CInteractiveRingsContainer' on hierarchy"), std::string::npos) << out;
    ASSERT_NE(out.find("Starting 'CInteractiveScrollablePartsContainer' on hierarchy"), std::string::npos) << out;
    const std::vector<float> rotation = PropertyReadings(out, "Rotation");
    ASSERT_EQ(rotation.size(), 4u) << out;
    EXPECT_NEAR(rotation[2] - rotation[0], kHalfPi, 0.02f) << "the dragged ring\n" << out;
    EXPECT_NEAR(rotation[3] - rotation[1], kHalfPi, 0.02f) << "its partner\n" << out;
    const std::regex visible("getp: value of '[^']*Visible'= '([^']*)'");
    std::smatch shown;
    ASSERT_TRUE(std::regex_search(out, shown, visible)) << out;
    EXPECT_EQ(shown[1], "1") << "well done within 1.1 s\n" << out;
    EXPECT_NE(out.find("CabinetRings OnFinished"), std::string::npos) << out;
}
TEST(DemoMinigames, TheBookcasesSkipEndsItsRunningShelfAndTheBookcase)
{
    const std::string walk =
        PlaythroughTo("Library") + ClickAfter(kSkipX, kSkipY, 260) + ClickAfter(kSkipOKX, kSkipOKY, 30);
    const SDriverRun run = Walk(walk, "minigames-bookcase-skip", 40);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t skipped = out.find("Skipping MG Bookcase");
    ASSERT_NE(skipped, std::string::npos) << out;
    EXPECT_NE(out.find("Skipping MG UpperShelves", skipped), std::string::npos) << "the running shelf\n" << out;
    EXPECT_EQ(out.find("Starting 'CBaseMinigame' minigame on hierarchy", skipped), std::string::npos)
        << "the second shelf is not started by a default skip\n" << out;
}
} // namespace Tovra::Test::DemoMinigames

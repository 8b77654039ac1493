// The workshop's moving things on the hardware renderer: two runs under Xvfb in which the player drags the
// hose onto the tap and pulls the cellar lever, photographed before, during and after. The curtain sways
// from one picture to the next; the fountain is dry until the hose is on the tap and then sprays, the drops
// moving on from frame to frame; the cellar door swings open over its dark doorway. The second run's pictures
// are the first run's byte for byte: the effects draw from the engine's seeded generator and the fixed clock.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/support/DemoShot.h"
#include "tests/support/DemoDriver.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
// Before the player acts, the curtain a little later, the fountain one frame apart, the door mid-swing and
// open.
constexpr int kWorkshopShots[] = {60, 90, 160, 161, 140, 230};

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The hose's nozzle dragged from its hook (558, 540) onto the tap (592, 646), then the cellar lever (278, 425).
std::string WorkshopInput()
{
    return "@80 mouse_move 558 540\n@82 mouse_down 558 540 left\n@86 mouse_move 566 566\n"
           "@90 mouse_move 575 593\n@94 mouse_move 583 619\n@98 mouse_move 592 646\n@102 mouse_up 592 646 left\n" +
           ClickLines(278.0f, 425.0f, 110);
}

struct SWorkshopRun
{
    std::string m_Output;
    std::map<int, std::filesystem::path> m_Shots;
};

SWorkshopRun RunWorkshop(const CScratchFolder& folder, const std::string& name)
{
    SWorkshopRun result;
    const std::filesystem::path console = folder.Path() / (name + ".console");
    std::ofstream(console) << "map workshop\n";
    const std::filesystem::path input = folder.Path() / (name + "-input.txt");
    std::ofstream(input) << WorkshopInput();
    std::string shots;
    for (const int frame : kWorkshopShots)
    {
        result.m_Shots[frame] = folder.Path() / (name + "-" + std::to_string(frame) + ".png");
        shots += " --screenshot " + result.m_Shots[frame].string() + "@" + std::to_string(frame);
    }
    const SDriverRun run = RunDemoDriver(
        "--renderer hardware --frames 232 --console " + console.string() + " --input " + input.string() + shots,
        XDisplayPrefix() + " env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0",
        name + "-run");
    result.m_Output = run.m_Output + "\nexit code " + std::to_string(run.m_ExitCode);
    return result;
}

// How many of every other pixel of the rectangle differ in brightness between the two pictures.
int Changed(const SDemoShot& a, const SDemoShot& b, int left, int top, int right, int bottom)
{
    int changed = 0;
    for (int y = top; y < bottom; y += 2)
        for (int x = left; x < right; x += 2)
            changed += a.Brightness(x, y) != b.Brightness(x, y) ? 1 : 0;
    return changed;
}
} // namespace

TEST(DemoWorkshopScreen, TheCurtainSwaysTheHoseStartsTheFountainAndTheCellarDoorSwingsOpen)
{
    if (XDisplayPrefix().empty())
        GTEST_SKIP() << "no X display and no Xvfb";
    CScratchFolder folder("demo-workshop");
    const SWorkshopRun first = RunWorkshop(folder, "first");
    if (first.m_Output.find("the hardware renderer needs a display") != std::string::npos)
        GTEST_SKIP() << first.m_Output;
    ASSERT_NE(first.m_Output.find("Entering map demo.Standard.Workshop"), std::string::npos) << first.m_Output;
    std::map<int, SDemoShot> shot;
    for (const int frame : kWorkshopShots)
    {
        shot[frame] = ReadDemoShot(first.m_Shots.at(frame));
        ASSERT_EQ(shot[frame].m_Width, 1024) << frame << "\n" << first.m_Output;
    }

    // The curtain (96 x 360 at 6, 62) sways on its own.
    EXPECT_GT(Changed(shot[60], shot[90], 6, 62, 102, 422), 200) << "the curtain sways";
    // The spray above the bowl (the fountain stands at 720, 541): none before the hose is on the tap, then
    // drops that move on from one frame to the next.
    EXPECT_LT(shot[60].MeanBrightness(660, 445, 780, 525), shot[160].MeanBrightness(660, 445, 780, 525))
        << "the drops are lighter than the wall behind them";
    EXPECT_GT(Changed(shot[160], shot[161], 660, 440, 780, 560), 20) << "the drops move on";
    // The cellar door (its leaf closes the doorway at 112 .. 252, 320 .. 600): closed, swinging, open. Open,
    // the dark doorway shows where the leaf stood.
    const int doorLeft = 118;
    const int doorTop = 326;
    const int doorRight = 246;
    const int doorBottom = 594;
    EXPECT_GT(Changed(shot[60], shot[140], doorLeft, doorTop, doorRight, doorBottom), 200) << "it swings";
    EXPECT_GT(Changed(shot[140], shot[230], doorLeft, doorTop, doorRight, doorBottom), 200) << "and swings on";
    EXPECT_LT(shot[230].MeanBrightness(150, 340, 240, 590), shot[60].MeanBrightness(150, 340, 240, 590))
        << "the doorway is darker than the leaf";
    // Far from everything that moves the floor stays as it was.
    EXPECT_EQ(shot[60].Brightness(470, 615), shot[230].Brightness(470, 615));

    const SWorkshopRun second = RunWorkshop(folder, "second");
    for (const int frame : kWorkshopShots)
    {
        const std::string bytes = FileBytes(first.m_Shots.at(frame));
        ASSERT_FALSE(bytes.empty()) << frame;
        EXPECT_TRUE(bytes == FileBytes(second.m_Shots.at(frame))) << frame << "\n" << second.m_Output;
    }
}
} // namespace Tovra::Test

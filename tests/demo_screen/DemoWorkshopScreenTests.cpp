// The workshop's moving things on the hardware renderer: two runs under Xvfb in which the player walks into
// the workshop as the playthrough does, frees the hose from the net and the cellar lever from its catch, drags the
// hose onto the tap and pulls the lever, photographed
// before, during and after. The curtain sways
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
// Frames after the player has come into the workshop: before the player acts, the curtain a little later, the
// fountain one frame apart, the door mid-swing and open.
constexpr int kWorkshopShots[] = {0, 30, 100, 101, 80, 170};

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Into the workshop as the playthrough goes, the net on the hose's reel untangled as it does, which frees
// the hose, and the cellar lever's catch freed (its pull brings up the ball tray, whose ball at 448, 370 the
// right arrow beside it rolls into the cup); the pictures wait for the remarks to leave the top of the wall.
std::string IntoTheWorkshopWithTheHoseFree()
{
    const std::string room = PlaythroughBetween("Workshop", "Harbour");
    const size_t from = room.find("# An old fishing net");
    const size_t to = room.find("# Out through the quay door");
    return PlaythroughTo("Workshop") +
           (from == std::string::npos || to == std::string::npos ? std::string() : room.substr(from, to - from)) +
           ClickAfter(278.0f, 425.0f, 10) + ClickAfter(448.0f, 370.0f, 30) + ClickAfter(512.0f, 370.0f, 20) +
           "@+360 mouse_move 558 540\n";
}

// Then the hose's nozzle dragged from its hook (558, 540) onto the tap (592, 646), and the cellar lever (278,
// 425).
std::string WorkshopInput()
{
    return IntoTheWorkshopWithTheHoseFree() +
           "@+20 mouse_move 558 540\n@+2 mouse_down 558 540 left\n@+4 mouse_move 566 566\n"
           "@+4 mouse_move 575 593\n@+4 mouse_move 583 619\n@+4 mouse_move 592 646\n@+4 mouse_up 592 646 left\n" +
           ClickAfter(278.0f, 425.0f, 8);
}

// The frame at which the player, in the workshop, has freed the hose: the pictures count from there.
int WorkshopArrival()
{
    return FramesOf(IntoTheWorkshopWithTheHoseFree()).m_LastFrame;
}

struct SWorkshopRun
{
    std::string m_Output;
    std::map<int, std::filesystem::path> m_Shots;
};

SWorkshopRun RunWorkshop(const CScratchFolder& folder, const std::string& name)
{
    SWorkshopRun result;
    const std::filesystem::path input = folder.Path() / (name + "-input.txt");
    std::ofstream(input) << WorkshopInput();
    // The sound is mixed frame by frame, as the pictures are drawn: a sound that ended in the sound card's own
    // time (a remark's voice on the way) would change what the two runs show.
    std::string shots;
    for (const int frame : kWorkshopShots)
    {
        result.m_Shots[frame] = folder.Path() / (name + "-" + std::to_string(frame) + ".png");
        shots += " --screenshot " + result.m_Shots[frame].string() + "@" + std::to_string(WorkshopArrival() + frame);
    }
    const SDriverRun run = RunDemoDriver(
        "--renderer hardware --draw screenshots --frames " + std::to_string(WorkshopArrival() + 172) + " --input " + input.string() +
            shots + " --audio " + (folder.Path() / (name + ".wav")).string(),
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
    EXPECT_GT(Changed(shot[0], shot[30], 6, 62, 102, 422), 200) << "the curtain sways";
    // The spray above the bowl (the spout is at 720, 541): none before the hose is on the tap, then drops
    // that move on from one frame to the next.
    EXPECT_LT(shot[0].MeanBrightness(660, 470, 780, 535), shot[100].MeanBrightness(660, 470, 780, 535))
        << "the drops are lighter than the wall behind them";
    EXPECT_GT(Changed(shot[100], shot[101], 660, 470, 780, 590), 20) << "the drops move on";
    // The cellar door (its leaf closes the doorway at 112 .. 252, 320 .. 600): closed, swinging, open. Open,
    // the dark doorway shows where the leaf stood.
    const int doorLeft = 116;
    const int doorTop = 326;
    const int doorRight = 248;
    const int doorBottom = 594;
    EXPECT_GT(Changed(shot[0], shot[80], doorLeft, doorTop, doorRight, doorBottom), 200) << "it swings";
    EXPECT_GT(Changed(shot[80], shot[170], doorLeft, doorTop, doorRight, doorBottom), 200) << "and swings on";
    EXPECT_LT(shot[170].MeanBrightness(210, 340, 246, 580), shot[0].MeanBrightness(210, 340, 246, 580))
        << "the doorway is darker than the leaf";
    // Far from everything that moves the floor stays as it was.
    EXPECT_EQ(shot[0].Brightness(900, 680), shot[170].Brightness(900, 680));
    // The room's name stands across the top of its wall, as every other room's does: right of the
    // achievement notice, which may be sliding down over its middle, its last letters are light on the planks.
    int lettering = 0;
    for (int y = 22; y < 58; ++y)
        for (int x = 600; x < 720; ++x)
            lettering += shot[0].Brightness(x, y) > 600 ? 1 : 0;
    EXPECT_GT(lettering, 300) << "the workshop's title";

    const SWorkshopRun second = RunWorkshop(folder, "second");
    for (const int frame : kWorkshopShots)
    {
        const std::string bytes = FileBytes(first.m_Shots.at(frame));
        ASSERT_FALSE(bytes.empty()) << frame;
        EXPECT_TRUE(bytes == FileBytes(second.m_Shots.at(frame))) << frame << "\n" << second.m_Output;
    }
}
} // namespace Tovra::Test

// The harbour's chest glows under the pointer: two hardware runs under Xvfb, the pointer on the chest in one
// and on the quay in the other, and the chest's body is brighter in the first, while the quay beside it is
// the same in both. On the first visit the highlight darkens the harbour round a hole on the chest. The water
// surface is a projected, waving mesh: its rows differ as the waves tilt them, and they move from frame to
// frame; the band it draws lies where the null back end's run of the same input puts its far and near edges
// (two probes of the surface), dark blue between them, with the sky above and the quay below as painted.
// Each run walks to the harbour as the demo's playthrough does.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/DemoShot.h"
#include "tests/support/DemoDriver.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
using SShot = SDemoShot;

SShot ReadShot(const std::filesystem::path& path)
{
    return ReadDemoShot(path);
}

// The console lines that read the water's two edge markers, and the positions they printed.
constexpr const char* kReadEdges = "@+1 console cd \"3735928559:37:0:0:0:0:0:0:0:2:4\"\n"
                                   "@+1 console getp Transformation Position\n"
                                   "@+1 console cd \"3735928559:37:0:0:0:0:0:0:0:2:5\"\n"
                                   "@+1 console getp Transformation Position\n";

std::vector<std::array<float, 2>> EdgesOf(const std::string& output)
{
    std::vector<std::array<float, 2>> edges;
    const std::regex line("getp: value of 'Transformation.Position'= '([-0-9.e]+):([-0-9.e]+)'");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        edges.push_back({std::stof((*it)[1]), std::stof((*it)[2])});
    return edges;
}

// The frame of the player's click on the workshop's quay door, the last step before the harbour: the runs
// count their frames from it, as the cheat's runs counted from its first frame.
int QuayDoorFrame()
{
    return FramesOf(PlaythroughToTheStepInto("Harbour")).m_LastFrame;
}

// The harbour with the pointer moved to the point 140 frames after the click (after the first-visit
// highlight), photographed at each of the frames after the click, and the water's edges read 160 frames after
// it. Each hardware run under Xvfb costs seconds, so the cases share two runs: the pointer on the quay,
// photographed through the highlight, the waves and the plain harbour; and the pointer on the chest.
struct SHarbourRun
{
    bool m_Ran = false;
    std::string m_Output;
    std::vector<SShot> m_Shots;
};

std::string HarbourInput(int x, int y)
{
    std::ostringstream lines;
    lines << PlaythroughToTheStepInto("Harbour") << "@+140 mouse_move " << x << " " << y << "\n@+17\n" << kReadEdges;
    return lines.str();
}

SHarbourRun RunHarbour(const CScratchFolder& folder, const std::string& name, int x, int y,
                       const std::vector<int>& frames)
{
    SHarbourRun result;
    const std::filesystem::path input = folder.Path() / (name + ".input");
    std::ofstream(input) << HarbourInput(x, y);
    const int start = QuayDoorFrame();
    std::string screenshots;
    for (const int frame : frames)
        screenshots += " --screenshot " + (folder.Path() / (name + "-" + std::to_string(frame) + ".png")).string() +
                       "@" + std::to_string(start + frame);
    const SDriverRun run = RunDemoDriver(
        "--renderer hardware --draw screenshots --frames " + std::to_string(start + frames.back() + 1) + " --input " + input.string() +
            screenshots,
        XDisplayPrefix() + " env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0",
        name + "-run");
    result.m_Ran = true;
    result.m_Output = run.m_Output;
    const bool entered = run.m_Output.find("Entering map demo.Standard.Harbour") != std::string::npos;
    for (const int frame : frames)
        result.m_Shots.push_back(run.m_ExitCode == 0 && entered
                                     ? ReadShot(folder.Path() / (name + "-" + std::to_string(frame) + ".png"))
                                     : SShot{});
    return result;
}

// The frames the quay run photographs, in order.
enum EQuayShot
{
    kHighlighted, // 85 frames after the click, during the first-visit highlight
    kAfterHighlight,
    kWaterFirst,
    kWaterLater,
    kPlain,
};

class DemoHarbourScreen : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (XDisplayPrefix().empty())
            return;
        s_Folder = new CScratchFolder("demo-harbour");
        s_Quay = RunHarbour(*s_Folder, "quay", 150, 720, {85, 130, 140, 160, 165});
        // The same input on the null back end: where the water's edges are, with no picture.
        s_Null = RunDemoDriver("--frames " + std::to_string(QuayDoorFrame() + 166) +
                                   InputScriptArguments("harbour-null.input", HarbourInput(150, 720)),
                               std::string(), "harbour-null-run");
        if (s_Quay.m_Output.find("the hardware renderer needs a display") == std::string::npos)
            s_Chest = RunHarbour(*s_Folder, "chest", 500, 520, {165});
    }

    static void TearDownTestSuite()
    {
        delete s_Folder;
        s_Folder = nullptr;
    }

    void SetUp() override
    {
        if (XDisplayPrefix().empty())
            GTEST_SKIP() << "no X display and no Xvfb";
        if (s_Quay.m_Output.find("the hardware renderer needs a display") != std::string::npos)
            GTEST_SKIP() << s_Quay.m_Output;
    }

    static const SShot& Quay(EQuayShot shot) { return s_Quay.m_Shots[static_cast<size_t>(shot)]; }

    static CScratchFolder* s_Folder;
    static SHarbourRun s_Quay;
    static SHarbourRun s_Chest;
    static SDriverRun s_Null;
};

CScratchFolder* DemoHarbourScreen::s_Folder = nullptr;
SHarbourRun DemoHarbourScreen::s_Quay;
SHarbourRun DemoHarbourScreen::s_Chest;
SDriverRun DemoHarbourScreen::s_Null;
} // namespace

TEST_F(DemoHarbourScreen, TheFirstVisitHighlightDarkensAllButAHoleOnTheChest)
{
    const SShot& during = Quay(kHighlighted);
    const SShot& after = Quay(kAfterHighlight);
    ASSERT_EQ(during.m_Width, 1024) << s_Quay.m_Output;
    ASSERT_EQ(after.m_Width, 1024) << s_Quay.m_Output;
    // The quay far from the chest is dark under the overlay; the chest's body in the hole is not.
    EXPECT_LT(during.Brightness(150, 640) * 2, after.Brightness(150, 640));
    EXPECT_NEAR(during.Brightness(500, 600), after.Brightness(500, 600), 40);
}

TEST_F(DemoHarbourScreen, HoveringTheChestLightsIt)
{
    ASSERT_EQ(s_Chest.m_Shots.size(), 1u) << s_Quay.m_Output;
    const SShot& hovered = s_Chest.m_Shots[0];
    const SShot& plain = Quay(kPlain);
    ASSERT_EQ(hovered.m_Width, 1024) << s_Chest.m_Output;
    ASSERT_EQ(plain.m_Width, 1024) << s_Quay.m_Output;
    // The chest's wooden body, away from the cursor drawn at the pointer.
    for (const std::array<int, 2> point : {std::array<int, 2>{440, 600}, std::array<int, 2>{560, 610}})
        EXPECT_GT(hovered.Brightness(point[0], point[1]), plain.Brightness(point[0], point[1]) + 60)
            << point[0] << "," << point[1];
    // The quay beside the chest is not lit.
    EXPECT_NEAR(hovered.Brightness(330, 700), plain.Brightness(330, 700), 6);
}

TEST_F(DemoHarbourScreen, TheWaterWavesRowByRowAndMovesOnFromFrameToFrame)
{
    const SShot& first = Quay(kWaterFirst);
    const SShot& later = Quay(kWaterLater);
    ASSERT_EQ(first.m_Width, 1024) << s_Quay.m_Output;
    ASSERT_EQ(later.m_Width, 1024) << s_Quay.m_Output;
    // The open water between the boat and the owl, over the rows the projected surface covers.
    int unevenRows = 0;
    int rowMeanLow = 1 << 20;
    int rowMeanHigh = 0;
    int changed = 0;
    int sampled = 0;
    for (int y = 430; y < 490; y += 2)
    {
        int low = 1 << 20;
        int high = 0;
        int sum = 0;
        int count = 0;
        for (int x = 300; x < 600; x += 6)
        {
            const int value = first.Brightness(x, y);
            low = std::min(low, value);
            high = std::max(high, value);
            sum += value;
            ++count;
            ++sampled;
            if (std::abs(value - later.Brightness(x, y)) > 8)
                ++changed;
        }
        if (high - low > 20)
            ++unevenRows;
        rowMeanLow = std::min(rowMeanLow, sum / count);
        rowMeanHigh = std::max(rowMeanHigh, sum / count);
    }
    // A flat band would give every row one colour and the same colour in every row.
    EXPECT_GE(unevenRows, 3) << "ripples along the rows";
    EXPECT_GT(rowMeanHigh - rowMeanLow, 60) << "rows differ from each other";
    EXPECT_GT(changed * 4, sampled) << "the waves move: " << changed << " of " << sampled;
}
// The band lies where the null back end put the water's edges (the probes on its far and near rows, read in
// the frame the picture was taken): dark blue water between them, the painted sky above the far edge and
// the painted quay below the near one, in the open columns left of the chest.
TEST_F(DemoHarbourScreen, TheWaterBandLiesBetweenTheEdgesTheNullBackEndComputes)
{
    ASSERT_EQ(s_Null.m_ExitCode, 0) << s_Null.m_Output;
    const std::vector<std::array<float, 2>> expected = EdgesOf(s_Null.m_Output);
    ASSERT_EQ(expected.size(), 2u) << s_Null.m_Output;
    EXPECT_EQ(EdgesOf(s_Quay.m_Output), expected) << "both back ends move the surface alike";
    const float far = expected[0][1];
    const float near = expected[1][1];
    ASSERT_LT(far + 60.0f, near) << "the far edge lies above the near one";
    const SShot& water = Quay(kWaterFirst);
    ASSERT_EQ(water.m_Width, 1024) << s_Quay.m_Output;
    const SShot art = ReadShot(DemoArtFolder() / "harbour_background.png");
    ASSERT_EQ(art.m_Width, 1024);
    int samples = 0;
    int blue = 0;
    for (int x = 290; x <= 390; x += 20)
    {
        for (const int y : {static_cast<int>(far) - 8, static_cast<int>(near) + 14})
        {
            const std::array<int, 3> seen = water.At(x, y);
            const std::array<int, 3> painted = art.At(x, y);
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(seen[channel], painted[channel], 6) << x << "," << y << " outside the band";
        }
        for (int y = static_cast<int>(far) + 6; y < static_cast<int>(near) - 6; y += 6)
        {
            const std::array<int, 3> seen = water.At(x, y);
            ++samples;
            blue += seen[2] > seen[0] + 15 && seen[2] >= seen[1] && seen[0] + seen[1] + seen[2] < 360 ? 1 : 0;
        }
    }
    EXPECT_GE(blue * 10, samples * 9) << blue << " of " << samples << " water samples are dark blue";
}
} // namespace Tovra::Test

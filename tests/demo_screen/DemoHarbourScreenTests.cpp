// The harbour's chest glows under the pointer: two hardware runs under Xvfb, the pointer on the chest in one
// and on the quay in the other, and the chest's body is brighter in the first, while the quay beside it is
// the same in both. On the first visit the highlight darkens the harbour round a hole on the chest. The water
// surface is a projected, waving mesh: its rows differ as the waves tilt them, and they move from frame to
// frame.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/demo_screen/DemoShot.h"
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

// The harbour with the pointer moved to the point at frame 140 (after the first-visit highlight), photographed
// at each of the frames. Each hardware run under Xvfb costs seconds, so the cases share two runs: the pointer
// on the quay, photographed through the highlight, the waves and the plain harbour; and the pointer on the chest.
struct SHarbourRun
{
    bool m_Ran = false;
    std::string m_Output;
    std::vector<SShot> m_Shots;
};

SHarbourRun RunHarbour(const CScratchFolder& folder, const std::string& name, int x, int y,
                       const std::vector<int>& frames)
{
    SHarbourRun result;
    const std::filesystem::path console = folder.Path() / (name + ".console");
    const std::filesystem::path input = folder.Path() / (name + ".txt");
    std::ofstream(console) << "map harbour\n";
    std::ofstream(input) << "@140 mouse_move " << x << " " << y << "\n";
    std::string screenshots;
    for (const int frame : frames)
        screenshots += " --screenshot " + (folder.Path() / (name + "-" + std::to_string(frame) + ".png")).string() +
                       "@" + std::to_string(frame);
    const SDriverRun run = RunDemoDriver(
        "--renderer hardware --frames " + std::to_string(frames.back() + 1) + " --console " + console.string() +
            " --input " + input.string() + screenshots,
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
    kHighlighted, // frame 85, during the first-visit highlight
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
};

CScratchFolder* DemoHarbourScreen::s_Folder = nullptr;
SHarbourRun DemoHarbourScreen::s_Quay;
SHarbourRun DemoHarbourScreen::s_Chest;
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
            if (std::abs(value - later.Brightness(x, y)) > 30)
                ++changed;
        }
        if (high - low > 100)
            ++unevenRows;
        rowMeanLow = std::min(rowMeanLow, sum / count);
        rowMeanHigh = std::max(rowMeanHigh, sum / count);
    }
    // A flat band would give every row one colour and the same colour in every row.
    EXPECT_GE(unevenRows, 3) << "glints along the rows";
    EXPECT_GT(rowMeanHigh - rowMeanLow, 100) << "rows differ from each other";
    EXPECT_GT(changed * 5, sampled) << "the waves move: " << changed << " of " << sampled;
}
} // namespace Tovra::Test

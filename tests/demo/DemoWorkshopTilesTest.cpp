// The workshop's cracked tile picture end to end on the headless driver: its two tiles hang the wrong way
// round; a click takes the picture up, a tap on one tile and one on the other swap them home, and the mended
// tile turns over on the oil valve's setting, the gauge's proper value in the cellar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::WorkshopTiles
{
namespace
{
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
// workshop.xml: the frame (120 x 64 at 612, 462) and the relief inside it (112 x 56 at 616, 466), its two tiles
// 56 wide.
const std::string kFrame = "cd \"3735928559:380:0:0:0:0:0:0:0:2:1\"";
const std::string kRelief = "cd \"3735928559:380:0:0:0:0:0:0:0:2:10\"";
constexpr float kFrameX = 672.0f, kTileY = 494.0f, kLeftX = 644.0f, kRightX = 700.0f;

} // namespace

// The tiles hang swapped, dealt as the room was first loaded, and no move has been saved yet. A tap on the
// left tile chooses it and a second tap on it lets it go again: nothing moves. Chosen again, a tap on the right
// tile swaps the two at once in the saved places ("0:1", each piece on its own cell), the swap's clink plays, and when they have flown home the picture is
// finished, once: the relief goes, the frame shows the tile's back with the chime, and a later click on it
// reads the valve's setting.
TEST(DemoWorkshopTiles, TwoTapsSwapTheTilesHomeAndTheTileTurnsOverOnTheValvesSetting)
{
    const std::vector<std::string> relief = {kRelief, "getp \"|General|Graphics\" Visible", "getp Logic Finished",
                                             "getp \"Save String\"", kFrame, "getp Logic m_CurState"};
    const std::string walk = PlaythroughTo("Workshop") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             ClickAfter(kFrameX, kTileY, 10) + ConsoleAfter(relief, 20) +
                             ClickAfter(kLeftX, kTileY, 10) + ClickAfter(kLeftX, kTileY, 10) +
                             ConsoleAfter(relief, 30) + ClickAfter(kLeftX, kTileY, 10) +
                             ClickAfter(kRightX, kTileY, 10) + ConsoleAfter(relief, 1) + ConsoleAfter(relief, 90) +
                             ClickAfter(kFrameX, kTileY, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 10);
    const SDriverRun run = RunWalk("workshop-tiles", walk, 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(CountOf(out, "Starting 'CReliefMinigame' minigame"), 1u) << out;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "1", "1", "0"})) << out;
    EXPECT_EQ(GetpValues(out, "Finished"), (std::vector<std::string>{"0", "0", "0", "1"}))
        << "the swap is stored at once, the finish waits for the flight\n" << out;
    EXPECT_EQ(GetpValues(out, "Save String"), (std::vector<std::string>{"", "", "0:1", "0:1"})) << out;
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Default", "Default", "Back"}))
        << out;
    EXPECT_EQ(CountOf(out, "Playing sound 'tile.snd'"), 1u) << "one swap\n" << out;
    EXPECT_EQ(CountOf(out, "TileRelief OnFinished: the tile turns over on the valve's setting"), 1u) << out;
    EXPECT_NE(out.find("Playing sound 'chime.snd'", out.find("TileRelief OnFinished")), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_tile_back"}) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::WorkshopTiles

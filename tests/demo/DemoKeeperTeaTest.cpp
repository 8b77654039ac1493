// The keeper's tea end to end: the tea chest's search gives his caddy spoon and tea strainer into the bar;
// his kettle in the cottage's fireplace takes the spoon's leaves into the pot and then the strainer, which
// pours the tea, each used up with its word and sound, and the hot pot goes into the bar. The strainer before
// the leaves is refused and kept. Out in the courtyard the hot tea thaws the garden tiles iced into the
// cobbles, which the trowel only prises out once they are thawed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoKeeperTea
{
namespace
{
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
const std::string kKettle = "cd \"3735928559:690:0:0:0:0:0:0:0:12:1\"";
const std::string kTiles = "cd \"3735928559:540:0:0:0:0:0:0:0:3:10\"";
const std::string kState = "getp Logic m_CurState";
// cottage.xml: the kettle at 408, 400 (120 x 96); courtyard.xml: the iced tiles at 76, 614 (180 x 84). The
// bar's places, 104 apart from 304: the well's crank in the first, then the tea things as they came.
constexpr float kKettleX = 468.0f, kKettleY = 448.0f;
constexpr float kTilesX = 168.0f, kTilesY = 652.0f;
constexpr float kSecondPlace = 408.0f, kThirdPlace = 512.0f;

// A thing dragged from the bar's place onto a point, as the playthrough drags.
std::string FromTheBar(float place, float x, float y)
{
    return "@+10 mouse_move " + std::to_string(static_cast<int>(place)) + " 740\n" +
           DragAfter(place, 713.0f, x, y, 30);
}

std::string ReadComment()
{
    return ConsoleAfter({kCommentLabel, "getp Caption"}, 20);
}
} // namespace

TEST(DemoKeeperTea, TheSpoonAndThenTheStrainerOnTheKettleMakeTheKeepersTea)
{
    const std::string walk = PlaythroughTo("Cottage for the tea");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come back from the tea chest";
    const std::string play =
        walk + ConsoleAfter({"sound.logsounds 1", kKettle, kState}, 5) + ClickAfter(kKettleX, kKettleY, 20) +
        ReadComment() +
        // The strainer first: the pot is empty, and the strainer stays in the bar's third place.
        FromTheBar(kThirdPlace, kKettleX, kKettleY) + ReadComment() + ConsoleAfter({kKettle, kState}) +
        FromTheBar(kSecondPlace, kKettleX, kKettleY) + ReadComment() + ConsoleAfter({kKettle, kState}, 40) +
        FromTheBar(kSecondPlace, kKettleX, kKettleY) + ReadComment() + ConsoleAfter({kKettle, kState}, 60) +
        ClickAfter(kKettleX, kKettleY, 20) + ReadComment();
    const SDriverRun run = RunWalk("keeper-tea", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_tea_kettle", "demo_tea_no_leaves", "demo_tea_spooned",
                                        "demo_tea_made", "demo_tea_kettle_made"}));
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"),
              (std::vector<std::string>{"Default", "Default", "Spooned", "Made"}));
    EXPECT_EQ(
        FirstMissingInOrder(out, {"Collect Item from \"CaddySpoon\"", "Collect Item from \"TeaStrainer\"",
                                  "Entering map demo.Bonus.Cottage", "Playing sound 'locked.snd'",
                                  "Playing sound 'locked.snd'", "Playing sound 'tea_spoon.snd'",
                                  "KeeperKettle: the caddy spoon's leaves go into the pot",
                                  "Playing sound 'tea_pour.snd'", "KeeperKettle: the keeper's tea is made",
                                  "Collect Item from \"KeeperTea\""}),
        "")
        << out;
    EXPECT_EQ(CountOf(out, "Playing sound 'tea_spoon.snd'"), 1u);
    EXPECT_EQ(CountOf(out, "Playing sound 'tea_pour.snd'"), 1u);
    EXPECT_EQ(FirstErrorLine(out), "");
}

// In the courtyard the iced tiles say so at a click; the hot tea dragged onto them thaws them (used up), and
// a click then says they only want prising out.
TEST(DemoKeeperTea, TheHotTeaThawsTheCourtyardsIcedTiles)
{
    const std::string walk = PlaythroughTo("Courtyard");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come out into the courtyard";
    const std::string play =
        walk + ConsoleAfter({"sound.logsounds 1", kTiles, kState}, 5) + ClickAfter(kTilesX, kTilesY, 20) +
        ReadComment() + FromTheBar(kSecondPlace, kTilesX, kTilesY) + ReadComment() +
        ConsoleAfter({kTiles, kState}, 40) + ClickAfter(kTilesX, kTilesY, 20) + ReadComment();
    const SDriverRun run = RunWalk("keeper-tea-tiles", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_cy_tiles_frozen", "demo_cy_tiles_thawed",
                                        "demo_cy_tiles_thawed_click"}));
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Thawed"}));
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'locked.snd'", "Playing sound 'tea_pour.snd'",
                                        "FrozenTiles: the keeper's hot tea thaws the ice",
                                        "Playing sound 'click.snd'"}),
              "")
        << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoKeeperTea

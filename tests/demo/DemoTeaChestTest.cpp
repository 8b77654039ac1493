// The keeper's tea chest end to end: a click on the chest in the cottage opens its hidden-object scene, whose
// replacement game (the mahjong board of its custom map) has loaded under the scene's target node as the scene
// started; the tiles' button switches the search to the board. A first run lists the twelve tiles through the
// console; a second one clears the board with the clicks a search over that listing finds (pairs of free
// tiles of one picture, the teapots last, once their padlocks open), and the scene is won with both items.
// The playthrough's own steps clear it too; the hint lights a free pair, and the shuffle button deals the
// tiles again and stays dimmed while it recharges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"
#include "tests/support/DemoMahjongTile.h"

// A namespace of its own: the unity build puts the demo tests' helpers side by side.
namespace Tovra::Test::TeaChest
{
namespace
{
constexpr const char* kScene = "cd \"3735928559:570:0:0:0:0:0:0:0:1:1\"";
constexpr const char* kBoard = "cd \"3735928559:570:0:0:0:0:0:0:0:3:2\"";
constexpr const char* kTiles = "cd \"3735928559:570:0:0:0:0:0:0:0:3:11\"";
constexpr const char* kRing = "cd \"3735928559:570:0:0:0:0:0:0:0:3:30\"";
constexpr const char* kSparkleFirst = "cd \"3735928559:570:0:0:0:0:0:0:0:3:31\"";
constexpr const char* kSparkleSecond = "cd \"3735928559:570:0:0:0:0:0:0:0:3:32\"";
constexpr const char* kShuffle = "cd \"3735928559:570:0:0:0:0:0:0:0:3:50\"";
constexpr const char* kShuffleSpent = "cd \"3735928559:570:0:0:0:0:0:0:0:3:51\"";
constexpr const char* kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
constexpr int kTileCount = 12;
// The tiles' parent in the scene (teachest_mahjong.xml), and a tile's step on the bottom layer (64 x 84
// tiles, a margin of 5): a tile's position is its middle's.
constexpr float kTilesX = 542.0f;
constexpr float kTilesY = 340.0f;
constexpr float kStepX = 59.0f;
constexpr float kStepY = 79.0f;
constexpr float kBottomLeft = -118.0f;
constexpr float kBottomTop = -79.0f;
// The chest in the cottage, the tiles' button, the HUD's hint, the shuffle button, the list's way back.
constexpr float kChestX = 952.0f, kChestY = 536.0f;
constexpr float kPlayTilesX = 972.0f, kPlayTilesY = 136.0f;
constexpr float kHintX = 980.0f, kHintY = 660.0f;
constexpr float kShuffleX = 796.0f, kShuffleY = 300.0f;

SDriverRun Walk(const std::string& name, const std::string& walk)
{
    return RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 30) +
                             InputScriptArguments(name + ".input", walk),
                         std::string(), name);
}

// The playthrough into the cottage's last visit, up to the click on the tea chest.
std::string WalkToTheChest()
{
    const std::string visit = PlaythroughBetween("Cottage for the courtyard", "Courtyard");
    const size_t chest = visit.find("# The keeper's tea chest");
    EXPECT_NE(chest, std::string::npos) << "no tea chest in the cottage's steps";
    return PlaythroughTo("Cottage for the courtyard") + visit.substr(0, chest);
}

// Into the chest and over to the tiles, as the playthrough goes.
std::string IntoTheTiles()
{
    return ClickAfter(kChestX, kChestY, 20) + "@+60\n" + ClickAfter(kPlayTilesX, kPlayTilesY, 20) + "@+40\n";
}

// A key matches any key, any other picture only itself.
bool Match(const SMahjongTile& a, const SMahjongTile& b)
{
    const auto key = [](const SMahjongTile& tile) { return tile.picture.starts_with("teachest_tile_key_"); };
    return a.picture == b.picture || (key(a) && key(b));
}

// The pairs in an order that clears the board (a search with backtracking), as indices of the listing; the
// teapots' pair last, with the upper one slid beside the lower where they stood on each other.
bool Clear(std::vector<SMahjongTile>& tiles, std::vector<std::pair<size_t, size_t>>& order)
{
    std::vector<size_t> left;
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        if (!tiles[i].gone)
            left.push_back(i);
    }
    if (left.empty())
        return true;
    if (left.size() == 2 && tiles[left[0]].locked && tiles[left[1]].locked)
    {
        SMahjongTile& lower = tiles[left[0]].layer <= tiles[left[1]].layer ? tiles[left[0]] : tiles[left[1]];
        SMahjongTile& upper = &lower == &tiles[left[0]] ? tiles[left[1]] : tiles[left[0]];
        if (upper.layer > lower.layer && upper.column == lower.column && upper.row == lower.row)
        {
            upper.layer = 0;
            upper.column = lower.column >= 1 ? lower.column - 1 : lower.column + 1;
            upper.x = kBottomLeft + kStepX * static_cast<float>(upper.column);
            upper.y = kBottomTop + kStepY * static_cast<float>(upper.row);
        }
        order.emplace_back(left[0], left[1]);
        return true;
    }
    for (size_t a = 0; a < left.size(); ++a)
    {
        for (size_t b = a + 1; b < left.size(); ++b)
        {
            SMahjongTile& first = tiles[left[a]];
            SMahjongTile& second = tiles[left[b]];
            if (!IsFreeMahjongTile(tiles, first) || !IsFreeMahjongTile(tiles, second) ||
                !Match(first, second))
                continue;
            first.gone = second.gone = true;
            order.emplace_back(left[a], left[b]);
            if (Clear(tiles, order))
                return true;
            order.pop_back();
            first.gone = second.gone = false;
        }
    }
    return false;
}

std::string ClicksOf(const std::vector<SMahjongTile>& tiles,
                     const std::vector<std::pair<size_t, size_t>>& order)
{
    std::string clicks;
    for (size_t i = 0; i < order.size(); ++i)
    {
        const SMahjongTile& a = tiles[order[i].first];
        const SMahjongTile& b = tiles[order[i].second];
        // The last pair waits for the padlocks and the slide.
        clicks += ClickAfter(kTilesX + a.x, kTilesY + a.y, i + 1 == order.size() ? 100 : 40);
        clicks += ClickAfter(kTilesX + b.x, kTilesY + b.y, 15);
    }
    return clicks;
}
} // namespace

TEST(DemoTeaChest, ClicksFoundFromTheListingOfTheTilesClearTheBoardAndWinTheScene)
{
    const std::string start = WalkToTheChest() + IntoTheTiles();
    const SDriverRun listing =
        Walk("teachest-listing", start + ConsoleAfter({kBoard, "getp \"|General|Graphics\" Visible"}, 5) +
                                     ConsoleAfter(MahjongTileListing(kTiles, kTileCount)));
    ASSERT_EQ(listing.m_ExitCode, 0) << listing.m_Output;
    std::vector<SMahjongTile> tiles = ReadMahjongTiles(listing.m_Output);
    ASSERT_EQ(tiles.size(), static_cast<size_t>(kTileCount)) << listing.m_Output;
    // The board shows over the scene: twelve tiles on two layers, the teapots locked.
    EXPECT_EQ(GetpValues(listing.m_Output, "Visible"), std::vector<std::string>{"1"});
    EXPECT_EQ(
        std::count_if(tiles.begin(), tiles.end(), [](const SMahjongTile& tile) { return tile.layer == 1; }),
        4);
    EXPECT_EQ(std::count_if(tiles.begin(), tiles.end(), [](const SMahjongTile& tile) { return tile.locked; }),
              2);
    EXPECT_EQ(std::count_if(tiles.begin(), tiles.end(),
                            [](const SMahjongTile& tile)
                            { return tile.picture == "teachest_tile_teapot.png"; }),
              2);
    EXPECT_EQ(std::count_if(tiles.begin(), tiles.end(),
                            [](const SMahjongTile& tile)
                            { return tile.picture == "teachest_tile_glass.png"; }),
              2)
        << "one pair of glasses for the first item, the teapots for the last";
    std::vector<std::pair<size_t, size_t>> order;
    ASSERT_TRUE(Clear(tiles, order)) << listing.m_Output;
    ASSERT_EQ(order.size(), 6u);

    const std::string read = "getp FoundItems";
    const SDriverRun run =
        Walk("teachest-clear", start + ConsoleAfter({"sound.logsounds 1", kScene, read}, 5) +
                                   ClickAfter(kTilesX + tiles[order[0].first].x, kTilesY + tiles[order[0].first].y, 20) +
                                   ConsoleAfter({kRing, "getp \"|General|Graphics\" Visible"}) +
                                   ClickAfter(kTilesX + tiles[order[0].second].x,
                                              kTilesY + tiles[order[0].second].y, 15) +
                                   ClicksOf(tiles, std::vector<std::pair<size_t, size_t>>(order.begin() + 1, order.end())) +
                                   "@+120\n" + ConsoleAfter({kScene, read, kCommentLabel, "getp Caption"}));
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    // The finds are counted from the chest's own scene on: a walk played from the start found the house's
    // things before it.
    const std::string chest =
        OutputFromTheLastLineEndingWith(run.m_Output, "Entering map demo.Bonus.TeaChest");
    ASSERT_FALSE(chest.empty()) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "FoundItems"), (std::vector<std::string>{"0", "2"})) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Visible"), std::vector<std::string>{"1"}) << "the ring round the first tile";
    EXPECT_EQ(FirstMissingInOrder(chest, {"Entering map demo.Bonus.TeaChest",
                                          "Starting Ho Instance: teachest.SceneTea.TeaChestSearch",
                                          "Starting 'CMahjongMinigame' minigame on hierarchy 'teachest'",
                                          "Playing mechanics sound Mahjong_Piece_Selection",
                                          "Playing sound 'tile.snd'", "Playing mechanics sound HO_Finding",
                                          "Playing sound 'chime.snd'",
                                          "Finish \"TeaChestSearch\" HiddenObject from \"TeaList\"",
                                          "teachest: the tea chest is searched", "Playing sound 'solved.snd'",
                                          "Entering map demo.Bonus.Cottage"}),
              "")
        << run.m_Output;
    EXPECT_EQ(CountOf(chest, "Playing mechanics sound HO_Finding"), 2u) << "an item a hidden-object pair";
    EXPECT_EQ(GetpValues(run.m_Output, "Caption"), std::vector<std::string>{"demo_teachest_searched"});
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}

TEST(DemoTeaChest, ThePlaythroughsStepsClearTheTilesAndGoOnToTheCourtyard)
{
    const SDriverRun run =
        Walk("teachest-playthrough", PlaythroughTo("Cottage for the courtyard") +
                                         PlaythroughBetween("Cottage for the courtyard", "Courtyard") +
                                         ConsoleAfter({kScene, "getp FoundItems"}));
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "FoundItems"), std::vector<std::string>{"2"}) << run.m_Output;
    // The won scene goes back to the cottage by itself, whose back door then leads on.
    EXPECT_EQ(FirstMissingInOrder(run.m_Output,
                                  {"Entering map demo.Bonus.TeaChest", "teachest: the tea chest is searched",
                                   "Entering map demo.Bonus.Cottage", "Entering map demo.Bonus.Courtyard"}),
              "")
        << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}

// The HUD's hint over the board lights a free pair of one picture with the two sparkles; the shuffle button
// deals the tiles again (they glide to their new places) and stays dimmed, taking no click, until its 15 s
// recharge is over.
TEST(DemoTeaChest, TheHintLightsAFreePairAndTheShuffleButtonRecharges)
{
    const std::string position = "getp Transformation Position";
    const std::string input = "getp \"No Input\"";
    const SDriverRun run = Walk(
        "teachest-hint",
        WalkToTheChest() + IntoTheTiles() + ConsoleAfter(MahjongTileListing(kTiles, kTileCount)) +
            ClickAfter(kHintX, kHintY, 20) +
            ConsoleAfter(
                {kSparkleFirst, "getp \"|General|Graphics\" Visible", position, kSparkleSecond, position},
                10) +
            ClickAfter(kShuffleX, kShuffleY, 20) +
            ConsoleAfter({kShuffle, input, kShuffleSpent, "getp \"|General|Graphics\" Visible"}, 10) +
            "@+960\n" + ConsoleAfter({kShuffle, input, kShuffleSpent, "getp \"|General|Graphics\" Visible"}));
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::vector<SMahjongTile> tiles = ReadMahjongTiles(run.m_Output);
    ASSERT_EQ(tiles.size(), static_cast<size_t>(kTileCount)) << run.m_Output;
    // The sparkles stand on two free tiles of one picture (the effects' positions, read after the tiles', are
    // absolute).
    std::vector<std::string> sparkles = GetpValues(run.m_Output, "Transformation.Position");
    ASSERT_EQ(sparkles.size(), static_cast<size_t>(kTileCount) + 2u) << run.m_Output;
    sparkles.erase(sparkles.begin(), sparkles.begin() + kTileCount);
    const auto tileAt = [&](const std::string& place) -> const SMahjongTile*
    {
        float x = 0.0f;
        float y = 0.0f;
        char colon = 0;
        std::istringstream(place) >> x >> colon >> y;
        for (const SMahjongTile& tile : tiles)
        {
            if (std::abs(kTilesX + tile.x - x) < 1.0f && std::abs(kTilesY + tile.y - y) < 1.0f)
                return &tile;
        }
        return nullptr;
    };
    const SMahjongTile* first = tileAt(sparkles[0]);
    const SMahjongTile* second = tileAt(sparkles[1]);
    ASSERT_TRUE(first && second) << sparkles[0] << " " << sparkles[1] << run.m_Output;
    EXPECT_NE(first, second);
    EXPECT_TRUE(Match(*first, *second)) << first->picture << " " << second->picture << " at " << sparkles[0] << ", "
                                        << sparkles[1];
    EXPECT_TRUE(IsFreeMahjongTile(tiles, *first) && IsFreeMahjongTile(tiles, *second));
    EXPECT_EQ(GetpValues(run.m_Output, "No Input"), (std::vector<std::string>{"1", "0"})) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Visible"), (std::vector<std::string>{"1", "1", "0"})) << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}
} // namespace Tovra::Test::TeaChest

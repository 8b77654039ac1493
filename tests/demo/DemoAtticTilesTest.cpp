// The attic heap played as grandfather's sewing tiles, end to end: the heap's scene loads its tile board (a
// custom map under the scene's target node) as it starts, and the tiles' box in its corner switches the
// search to the board, which drops in over the darkened heap above its strip of shapes. Two free tiles of one
// picture come off together; a pair of candles, reels, thimbles or watches finds a thing of the heap, and the
// sewing box's pair, padlocked till it is all that is left, the last one: the lid glows, and the scene ends as
// the search does, on the sewing box in the attic. The box switches back to the search (the board rises away,
// and finds by hand count) and again to the board; the HUD's hint over the board lays out the card of its
// rules, and a second hint puts it away; left with the board up, the heap comes back on it; the playthrough's
// steps clear the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"
#include "tests/support/DemoMahjongTile.h"

namespace Tovra::Test::AtticTiles
{
namespace
{
constexpr const char* kHeap = "cd \"3735928559:630:0:0:0:0:0:0:0:0:11\"";
constexpr const char* kBoard = "cd \"3735928559:710:0:0:0:0:0:0:0:3:2\"";
constexpr const char* kTiles = "cd \"3735928559:710:0:0:0:0:0:0:0:3:11\"";
constexpr const char* kRing = "cd \"3735928559:710:0:0:0:0:0:0:0:3:30\"";
constexpr const char* kGlow = "cd \"3735928559:710:0:0:0:0:0:0:0:3:40\"";
constexpr const char* kHintCard = "cd \"3735928559:710:0:0:0:0:0:0:0:3:80\"";
constexpr const char* kSewingBox = "cd \"3735928559:38:0:0:0:0:0:0:0:122:1\"";
constexpr const char* kSkipControls = "cd \"3735928559:6:0:0:0:0:0:0:0:8:2\"";
constexpr const char* kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
constexpr const char* kVisible = "getp \"|General|Graphics\" Visible";
constexpr const char* kPosition = "getp Transformation Position";
constexpr int kTileCount = 24;
// The tiles' parent in the scene (atticheap_tiles.xml): a tile's position is taken from it.
constexpr float kTilesX = 540.0f;
constexpr float kTilesY = 320.0f;
// The tiles' box in the heap's corner, the HUD's hint button.
constexpr float kBoxX = 918.0f, kBoxY = 572.0f;
constexpr float kHintX = 980.0f, kHintY = 660.0f;

std::string IntoTheTiles()
{
    return PlaythroughTo("Attic heap") + ClickAfter(kBoxX, kBoxY, 20) + "@+40\n";
}

// The pairs in an order that clears the board (a search with backtracking), as indices of the listing; the
// padlocked pair last, which opens once it is all that is left, and where one stood on the other the upper
// one slides off to the cell beside the lower (to its left, or its right at the left edge), a bottom-layer
// cell whose place the listing gives.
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
            for (const SMahjongTile& cell : tiles)
            {
                if (cell.layer == 0 && cell.column == upper.column)
                    upper.x = cell.x;
                if (cell.layer == 0 && cell.row == upper.row)
                    upper.y = cell.y;
            }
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
                first.picture != second.picture)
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

std::string ClickOn(const SMahjongTile& tile, int after)
{
    return ClickAfter(kTilesX + tile.x, kTilesY + tile.y, after);
}

std::string ClicksOf(const std::vector<SMahjongTile>& tiles,
                     const std::vector<std::pair<size_t, size_t>>& order)
{
    std::string clicks;
    for (size_t i = 0; i < order.size(); ++i)
    {
        // The last pair waits for its padlocks to open and for the slide off a stack.
        clicks += ClickOn(tiles[order[i].first], i + 1 == order.size() ? 100 : 30);
        clicks += ClickOn(tiles[order[i].second], 15);
    }
    return clicks;
}

// One run lists the board as it is dealt; the clicks that clear it follow from that listing.
std::vector<SMahjongTile> ListedTiles(const std::string& name, const std::string& walk, std::string& output)
{
    const SDriverRun listing = RunWalk(name, walk + ConsoleAfter(MahjongTileListing(kTiles, kTileCount)));
    output = listing.m_Output;
    EXPECT_EQ(listing.m_ExitCode, 0) << listing.m_Output;
    return ReadMahjongTiles(listing.m_Output);
}
} // namespace

// Into the board: it drops in from above the scene (half way down a few frames on, home after its 0.4 s), the
// strip of shapes stays below it, the box's sound and remark; the deal is of twenty-four tiles on two layers,
// the sewing box's two padlocked, and every other pair one of the heap's things but for the plain moths and
// buttons. Cleared pair by pair, the last pair opens with a chime, the lid glows over the board, and only
// then does the scene end with all twelve found, back in the attic on the sewing box.
TEST(DemoAtticTiles, TheTilesBoxPlaysTheHeapAsTilesAndTheirLastPairEndsTheSearch)
{
    std::string listed;
    std::vector<SMahjongTile> tiles = ListedTiles("attic-tiles-listing", IntoTheTiles(), listed);
    ASSERT_EQ(tiles.size(), static_cast<size_t>(kTileCount)) << listed;
    EXPECT_EQ(
        std::count_if(tiles.begin(), tiles.end(), [](const SMahjongTile& tile) { return tile.layer == 1; }),
        6);
    EXPECT_EQ(std::count_if(tiles.begin(), tiles.end(), [](const SMahjongTile& tile) { return tile.locked; }),
              2);
    EXPECT_EQ(std::count_if(tiles.begin(), tiles.end(),
                            [](const SMahjongTile& tile)
                            { return tile.picture == "atticheap_tile_box.png"; }),
              2);
    const auto finder = [](const SMahjongTile& tile)
    {
        return tile.picture != "atticheap_tile_box.png" && tile.picture != "atticheap_tile_moth.png" &&
               tile.picture != "atticheap_tile_button.png";
    };
    EXPECT_EQ(std::count_if(tiles.begin(), tiles.end(), finder), 22)
        << "eleven finding pairs, the box the twelfth";
    std::vector<std::pair<size_t, size_t>> order;
    ASSERT_TRUE(Clear(tiles, order)) << listed;
    ASSERT_EQ(order.size(), 12u);

    const std::vector<std::string> read = {kHeap, "getp FoundItems"};
    const std::string walk =
        PlaythroughTo("Attic heap") + ConsoleAfter({"sound.logsounds 1"}, 5) + ConsoleAfter(read) +
        ClickAfter(kBoxX, kBoxY, 20) + ConsoleAfter({kBoard, kPosition}, 6) + "@+34\n" +
        ConsoleAfter({kBoard, kPosition, kVisible}) + ConsoleAfter(read) +
        ClickOn(tiles[order[0].first], 10) + ConsoleAfter({kRing, kVisible}) +
        ClickOn(tiles[order[0].second], 15) +
        ClicksOf(tiles, std::vector<std::pair<size_t, size_t>>(order.begin() + 1, order.end())) +
        ConsoleAfter({kGlow, kVisible, kHeap, "getp FoundItems"}, 10) + "@+200\n" +
        ConsoleAfter({kSewingBox, kVisible});
    const SDriverRun run = RunWalk("attic-tiles-clear", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    // The finds counted from the heap's arrival on: a walk played from the start found the house's earlier
    // searches' things before it.
    const std::string heap = OutputFromTheLastLineEndingWith(out, "Entering map demo.Standard.AtticHeap");
    ASSERT_FALSE(heap.empty()) << out;
    EXPECT_EQ(FirstMissingInOrder(
                  heap, {"Starting Ho Instance: atticheap.SceneH.Heap",
                         "Starting 'CMahjongMinigame' minigame on hierarchy 'atticheap'",
                         "Playing sound 'attic_tiles.snd'", "Heap: grandfather's sewing tiles come out",
                         "Playing sound 'tile.snd'", "Playing mechanics sound Mahjong_Piece_Selection",
                         "Playing mechanics sound HO_Finding", "Playing sound 'chime.snd'",
                         "Finish \"Heap\" HiddenObject", "Heap OnFinished: the sewing box is uncovered",
                         "Entering map demo.Standard.Attic"}),
              "")
        << out;
    EXPECT_EQ(CountOf(heap, "Playing mechanics sound HO_Finding"), 12u) << "a thing a finding pair";
    const std::vector<std::string> places = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(places.size(), 2u) << out;
    float x = 0.0f, y = 0.0f;
    char colon = 0;
    std::istringstream(places[0]) >> x >> colon >> y;
    EXPECT_LT(y, -50.0f) << "still dropping in: " << places[0];
    EXPECT_GT(y, -620.0f) << places[0];
    EXPECT_EQ(places[1], "0:0");
    // Found before and with the board, and as the last pair comes off, while the lid glows (the win's scene
    // holds the scene's end); the board, the ring round the first tile, the glow, the sewing box in the
    // attic.
    EXPECT_EQ(GetpValues(out, "FoundItems"), (std::vector<std::string>{"0", "0", "12"})) << out;
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"1", "1", "1", "1"}))
        << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// Back to the search and in again, the way a player stuck on the board goes on (the HUD offers no skip over
// it): the box's second click lifts the board away (hidden once it has risen),
// with the box's remark, and a thing clicked in the heap is found by hand; a third click drops the board in
// again, the same deal as before, not launched a second time.
TEST(DemoAtticTiles, TheBoxSwitchesBackToTheSearchAndInAgain)
{
    const std::string candlestick = ClickAfter(157.0f, 399.0f, 20);
    const std::string walk =
        IntoTheTiles() + ConsoleAfter({kTiles, "cd piece0", kPosition, kSkipControls, kVisible}) +
        ClickAfter(kBoxX, kBoxY, 10) + "@+40\n" +
        ConsoleAfter({kBoard, kVisible, kCommentLabel, "getp Caption"}) + candlestick + "@+160\n" +
        ConsoleAfter({kHeap, "getp FoundItems"}) + ClickAfter(kBoxX, kBoxY, 10) + "@+40\n" +
        ConsoleAfter({kBoard, kVisible, kTiles, "cd piece0", kPosition});
    const SDriverRun run = RunWalk("attic-tiles-switch", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    // The HUD's skip is not offered over the board (the scene keeps the HUD, as for its search); the board
    // risen away; the board back.
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "0", "1"})) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_atticheap_tiles_closed"}) << out;
    EXPECT_EQ(GetpValues(out, "FoundItems"), std::vector<std::string>{"1"}) << out;
    const std::vector<std::string> first = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(first.size(), 2u) << out;
    EXPECT_EQ(first[0], first[1]) << "the same deal";
    EXPECT_EQ(CountOf(out, "Heap: grandfather's sewing tiles come out"), 2u) << out;
    EXPECT_EQ(CountOf(out, "Starting 'CMahjongMinigame' minigame on hierarchy 'atticheap'"), 1u) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A wrong move: two free tiles of different pictures do not come off (the ring goes over to the second, and
// every tile stays); a padlocked tile takes no click. The HUD's hint over the board lays out the card of its
// rules below the lid, and the next hint, once the button has recharged, puts it away.
TEST(DemoAtticTiles, AWrongPairStaysAndTheHintLaysOutTheRulesCard)
{
    std::string listed;
    std::vector<SMahjongTile> tiles = ListedTiles("attic-tiles-wrong-listing", IntoTheTiles(), listed);
    ASSERT_EQ(tiles.size(), static_cast<size_t>(kTileCount)) << listed;
    const SMahjongTile* first = nullptr;
    const SMahjongTile* second = nullptr;
    for (const SMahjongTile& a : tiles)
    {
        for (const SMahjongTile& b : tiles)
        {
            if (!first && &a != &b && IsFreeMahjongTile(tiles, a) && IsFreeMahjongTile(tiles, b) &&
                a.picture != b.picture)
            {
                first = &a;
                second = &b;
            }
        }
    }
    ASSERT_TRUE(first && second) << listed;
    const auto locked =
        std::find_if(tiles.begin(), tiles.end(), [](const SMahjongTile& tile) { return tile.locked; });
    ASSERT_NE(locked, tiles.end());
    std::vector<std::string> readTiles;
    for (int i = 0; i < kTileCount; ++i)
        readTiles.insert(readTiles.end(), {kTiles, "cd piece" + std::to_string(i), "getp \"No Input\""});
    const std::string walk = IntoTheTiles() + ConsoleAfter({"sound.logsounds 1"}) + ClickOn(*first, 10) +
                             ClickOn(*second, 15) + ClickOn(*locked, 15) + "@+30\n" +
                             ConsoleAfter(readTiles) + ConsoleAfter({kRing, kPosition}) +
                             ConsoleAfter({kHintCard, kVisible}) + ClickAfter(kHintX, kHintY, 10) + "@+20\n" +
                             ConsoleAfter({kHintCard, kVisible, "cd Words", "getp Caption"}) + "@+1900\n" +
                             ClickAfter(kHintX, kHintY, 10) + "@+20\n" + ConsoleAfter({kHintCard, kVisible});
    const SDriverRun run = RunWalk("attic-tiles-wrong", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    // What the clicks on the board did, from the heap's arrival on (a walk played from the start went through
    // the house's searches before it).
    const std::string heap = OutputFromTheLastLineEndingWith(out, "Entering map demo.Standard.AtticHeap");
    ASSERT_FALSE(heap.empty()) << out;
    const std::vector<std::string> collected = GetpValues(out, "No Input");
    ASSERT_EQ(collected.size(), static_cast<size_t>(kTileCount)) << out;
    EXPECT_EQ(std::count(collected.begin(), collected.end(), "1"), 0)
        << "a collected tile takes no input" << out;
    EXPECT_EQ(CountOf(heap, "Playing mechanics sound HO_Finding"), 0u) << out;
    EXPECT_EQ(CountOf(heap, "Playing mechanics sound Mahjong_Piece_Selection"), 2u)
        << "the locked tile is not picked";
    const std::vector<std::string> ring = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(ring.size(), 1u) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_atticheap_tiles_hint_card"}) << out;
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "1", "0"})) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The playthrough's own steps clear the board, and the way goes on from the attic as before.
TEST(DemoAtticTiles, ThePlaythroughsStepsClearTheTilesAndUncoverTheSewingBox)
{
    const SDriverRun run = RunWalk("attic-tiles-playthrough", PlaythroughTo("Attic from the heap") +
                                                                  ConsoleAfter({kHeap, "getp FoundItems"}));
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "FoundItems"), std::vector<std::string>{"12"}) << run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(run.m_Output, {"Heap: grandfather's sewing tiles come out",
                                                 "Finish \"Heap\" HiddenObject",
                                                 "Heap OnFinished: the sewing box is uncovered"}),
              "")
        << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}

// Left with the board up (the strip's arrow back to the attic), the board steps aside as the scene goes; back
// in the heap the board comes up again by itself, as it was, with the thing its pair found still found.
TEST(DemoAtticTiles, LeftWithTheBoardUpTheHeapComesBackOnTheBoard)
{
    std::string listed;
    std::vector<SMahjongTile> tiles = ListedTiles("attic-tiles-leave-listing", IntoTheTiles(), listed);
    std::vector<std::pair<size_t, size_t>> order;
    ASSERT_TRUE(Clear(tiles, order)) << listed;
    const std::string walk = IntoTheTiles() + ClickOn(tiles[order[0].first], 10) +
                             ClickOn(tiles[order[0].second], 15) + "@+30\n" + ClickAfter(68.0f, 654.0f, 10) +
                             "@+80\n" + ClickAfter(150.0f, 600.0f, 10) + "@+90\n" +
                             ConsoleAfter({kHeap, "getp FoundItems", kBoard, kVisible, kPosition});
    const SDriverRun run = RunWalk("attic-tiles-leave", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"Heap: grandfather's sewing tiles come out",
                                        "Entering map demo.Standard.Attic",
                                        "Entering map demo.Standard.AtticHeap"}),
              "")
        << out;
    EXPECT_EQ(GetpValues(out, "FoundItems"), std::vector<std::string>{"1"}) << out;
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), std::vector<std::string>{"1"}) << out;
    EXPECT_EQ(GetpValues(out, "Transformation.Position"), std::vector<std::string>{"0:0"}) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::AtticTiles

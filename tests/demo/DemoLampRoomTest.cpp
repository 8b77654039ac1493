// The lamp room end to end: the player climbs the clock room's stair as the playthrough does. The round
// stained pane comes shuffled by the run's fixed seed; a first run reads how, a second solves it by clicks,
// slice and neighbour, after a click on a slice too far away has let the chosen one go. The whole pane gives
// the great lamp its red sector. Then the floor's two lanterns, carried from their shelf, light every tile
// and show the burner's place, and the burner plate, turned by drags round its hub, brings its ball down
// through the grooves into the socket: the burner turns up under the lens. Then the paint table's four pours,
// after a pot dropped on the jar is sent home with a remark: both pots into the bowl make purple, the bowl
// fills the jug and the jug the jar, and the lamp takes its purple glass. Last, the lamp turning and the
// cellar's oil risen to it, its lens opens the aiming board: two clicks on each mirror bring the lamp's light
// onto the red glass and the great lamp burns; a stuck player's skip lights it all the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoLampRoom
{
namespace
{
constexpr const char* kCdPane = "cd \"3735928559:213:0:0:0:0:0:0:0:1:0\"";
constexpr const char* kCdRedSector = "cd \"3735928559:213:0:0:0:0:0:0:0:0:31\"";
constexpr const char* kCdFloorLamps = "cd \"3735928559:213:0:0:0:0:0:0:0:3:10\"";
constexpr const char* kCdBurnerMark = "cd \"3735928559:213:0:0:0:0:0:0:0:3:2\"";
constexpr const char* kCdBurnerPlate = "cd \"3735928559:213:0:0:0:0:0:0:0:2:0\"";
constexpr const char* kCdPlateBoard = "cd \"3735928559:213:0:0:0:0:0:0:0:2:20\"";
constexpr const char* kCdPlateBall = "cd \"3735928559:213:0:0:0:0:0:0:0:2:30\"";
constexpr const char* kCdLampBurner = "cd \"3735928559:213:0:0:0:0:0:0:0:2:70\"";
constexpr const char* kCdPaintTable = "cd \"3735928559:300:0:0:0:0:0:0:0:1:1\"";
constexpr const char* kCdRedPot = "cd \"3735928559:300:0:0:0:0:0:0:0:1:2\"";
constexpr const char* kCdBowl = "cd \"3735928559:300:0:0:0:0:0:0:0:1:4\"";
constexpr const char* kCdJug = "cd \"3735928559:300:0:0:0:0:0:0:0:1:5\"";
constexpr const char* kCdJar = "cd \"3735928559:300:0:0:0:0:0:0:0:1:6\"";
constexpr const char* kCdPurpleGlass = "cd \"3735928559:300:0:0:0:0:0:0:0:1:13\"";
constexpr const char* kCdLampBeams = "cd \"3735928559:430:0:0:0:0:0:0:0:1:10\"";
constexpr const char* kCdMirrorUpper = "cd \"3735928559:430:0:0:0:0:0:0:0:1:14\"";
constexpr const char* kCdMirrorLower = "cd \"3735928559:430:0:0:0:0:0:0:0:1:16\"";
constexpr const char* kCdRedGlass = "cd \"3735928559:430:0:0:0:0:0:0:0:1:19\"";
constexpr const char* kCdLampLit = "cd \"3735928559:430:0:0:0:0:0:0:0:1:1\"";
constexpr const char* kCdCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";

// The floor's tiles (lamproom.xml's "FloorLamps" at 60, 560, tiles of 60 x 50), the shelf's two lanterns and
// the burner plate's hub.
std::pair<float, float> TilePoint(int col, int row)
{
    return {90.0f + 60.0f * static_cast<float>(col), 585.0f + 50.0f * static_cast<float>(row)};
}
constexpr float kShelfX = 312.0f, kUpperLanternY = 593.0f, kLowerLanternY = 657.0f;
constexpr float kHubX = 905.0f, kHubY = 300.0f;

std::string TileCommand(int col, int row)
{
    // Tiles 20… row by row (lamproom.xml).
    return "cd \"3735928559:213:0:0:0:0:0:0:0:3:" + std::to_string(20 + 3 * row + col) + "\"";
}

// A lantern taken off the shelf with a click and set down on a tile with another, as a mouse player carries it.
std::string CarryLantern(float shelfY, int col, int row)
{
    const auto [x, y] = TilePoint(col, row);
    std::ostringstream lines;
    lines << ClickAfter(kShelfX, shelfY, 30) << "@+10 mouse_move " << (kShelfX + x) / 2 << " " << (shelfY + y) / 2
          << "\n" << ClickAfter(x, y, 10);
    return lines.str();
}

// A turn of the burner plate: down on the plate 70 from the hub at the pointer angle `from` (degrees, 0 to the
// right, growing clockwise), out to 90 at the same angle (the drag begins there), then round to `to`.
std::string TurnPlate(int from, int to)
{
    auto at = [](int degrees, float radius)
    {
        const double a = degrees * M_PI / 180.0;
        return std::to_string(std::lround(kHubX + radius * std::cos(a))) + " " +
               std::to_string(std::lround(kHubY + radius * std::sin(a)));
    };
    std::string lines = "@+30 mouse_move " + at(from, 70.0f) + "\n@+5 mouse_down " + at(from, 70.0f) + " left\n" +
                        "@+3 mouse_move " + at(from, 85.0f) + "\n@+3 mouse_move " + at(from, 90.0f) + "\n";
    const int step = to > from ? 45 : -45;
    for (int d = from + step; step > 0 ? d < to : d > to; d += step)
        lines += "@+3 mouse_move " + at(d, 90.0f) + "\n";
    return lines + "@+3 mouse_move " + at(to, 90.0f) + "\n@+3 mouse_up " + at(to, 90.0f) + " left\n@+60\n";
}

// The playthrough's lamp room up to the floor: the pane solved with its own clicks.
std::string WalkToTheSolvedPane()
{
    std::string walk = PlaythroughTo("Lamp room");
    if (walk.empty())
        return walk;
    const std::string room = PlaythroughBetween("Lamp room", "Main menu from the lighthouse");
    return walk + room.substr(0, room.find("# On the floor"));
}

// The pane's six slices round its middle (lamproom.xml): slot i runs clockwise from i sixths of a turn past
// twelve o'clock; a click lands in its middle, 72 of the pane's 120 out.
std::pair<float, float> SlotPoint(int slot)
{
    const double angle = (slot + 0.5) * M_PI / 3.0;
    return {static_cast<float>(std::lround(260.0 + 72.0 * std::sin(angle))),
            static_cast<float>(std::lround(320.0 - 72.0 * std::cos(angle)))};
}

// The saved "Object_Ids" text: for each slice, in the order of the slots it belongs in, the slot it is in.
std::vector<int> SlotsOfSlices(const std::string& text)
{
    std::vector<int> slots;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, '|');)
        slots.push_back(std::stoi(item));
    return slots;
}

// The fewest swaps of neighbouring slots round the ring, in turn, that put every slice home (a breadth-first
// search over the 720 ways six slices can lie; the first of equal ways, by slot, wins).
std::vector<std::pair<int, int>> SwapsThatSolve(const std::vector<int>& slotOfSlice)
{
    const int n = static_cast<int>(slotOfSlice.size());
    std::vector<int> start(static_cast<size_t>(n));
    for (int slice = 0; slice < n; ++slice)
        start[static_cast<size_t>(slotOfSlice[static_cast<size_t>(slice)])] = slice;
    std::map<std::vector<int>, std::pair<std::vector<int>, int>> cameFrom{{start, {{}, -1}}};
    std::deque<std::vector<int>> queue{start};
    std::vector<int> home(static_cast<size_t>(n));
    std::iota(home.begin(), home.end(), 0);
    while (!queue.empty() && !cameFrom.count(home))
    {
        const std::vector<int> board = queue.front();
        queue.pop_front();
        for (int i = 0; i < n; ++i)
        {
            std::vector<int> next = board;
            std::swap(next[static_cast<size_t>(i)], next[static_cast<size_t>((i + 1) % n)]);
            if (cameFrom.emplace(next, std::make_pair(board, i)).second)
                queue.push_back(next);
        }
    }
    std::vector<std::pair<int, int>> swaps;
    for (std::vector<int> at = home; cameFrom.count(at) && cameFrom[at].second >= 0; at = cameFrom[at].first)
        swaps.emplace_back(cameFrom[at].second, (cameFrom[at].second + 1) % n);
    std::reverse(swaps.begin(), swaps.end());
    return swaps;
}

// The one colour the console read is the glass's red, (1, 0.2, 0.15, 1), to a saved game's precision: a walk
// that goes on from a game saved on the way has its colours back at eight bits a channel.
::testing::AssertionResult IsTheRedGlass(const std::vector<std::string>& read)
{
    const std::array<float, 4> red = {1.0f, 0.2f, 0.15f, 1.0f};
    if (read.size() != 1)
        return ::testing::AssertionFailure() << read.size() << " colours read";
    std::istringstream channels(read[0]);
    std::string channel;
    for (const float wanted : red)
    {
        if (!std::getline(channels, channel, ':') || std::abs(std::stof(channel) - wanted) > 0.5f / 255.0f)
            return ::testing::AssertionFailure() << "read " << read[0];
    }
    return ::testing::AssertionSuccess();
}

std::string ClickSlot(int slot, int after)
{
    const auto [x, y] = SlotPoint(slot);
    return ClickAfter(x, y, after);
}
} // namespace

TEST(DemoLampRoom, TheShuffledPaneSolvedByClicksGivesTheLampItsRedSector)
{
    std::string walk = PlaythroughTo("Lamp room");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the lamp room";
    walk += ConsoleAfter({kCdPane, "getp Object_Ids", kCdRedSector, "getp \"|General|Graphics\" Visible"}, 10);
    const SDriverRun dealt = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                               InputScriptArguments("lamproom-deal.input", walk),
                                           std::string(), "lamproom-deal");
    ASSERT_EQ(dealt.m_ExitCode, 0) << dealt.m_Output;
    const std::vector<std::string> ids = GetpValues(dealt.m_Output, "Object_Ids");
    ASSERT_EQ(ids.size(), 1u) << dealt.m_Output;
    const std::vector<int> slots = SlotsOfSlices(ids[0]);
    ASSERT_EQ(slots.size(), 6u) << ids[0];
    const std::vector<std::pair<int, int>> swaps = SwapsThatSolve(slots);
    ASSERT_FALSE(swaps.empty()) << "the pane came whole: the shuffle did not run";
    EXPECT_EQ(GetpValues(dealt.m_Output, "Visible"), std::vector<std::string>{"0"}) << "no red sector yet";
    // The playthrough's own clicks in the lamp room are the ones this deal wants: a change of the game's
    // random draws on the way (a room's deal) changes the deal, and the script's clicks with it.
    std::vector<std::string> wanted;
    for (const auto& [from, to] : swaps)
        for (const int slot : {from, to})
            wanted.push_back("mouse_down " + std::to_string(static_cast<int>(SlotPoint(slot).first)) + " " +
                             std::to_string(static_cast<int>(SlotPoint(slot).second)) + " left");
    std::vector<std::string> scripted;
    std::istringstream steps(PlaythroughBetween("Lamp room", "Main menu from the lighthouse"));
    for (std::string line; std::getline(steps, line) && scripted.size() < wanted.size();)
        if (line.rfind("mouse_down ", 0) == 0)
            scripted.push_back(line);
    EXPECT_EQ(scripted, wanted) << "the playthrough's lamp room should click, one line each, where these press";

    // The same walk deals the same pane. A slice chosen and one across the pane clicked: the choice goes.
    std::string play = walk + ClickSlot(0, 10) + ClickSlot(3, 20);
    std::string clicks;
    for (const auto& [from, to] : swaps)
        clicks += ClickSlot(from, 40) + ClickSlot(to, 20);
    play += clicks + "@+60\n" + ConsoleAfter({kCdPane, "getp Object_Ids", "getp Logic Finished", kCdRedSector,
                                              "getp \"|General|Graphics\" Visible"});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(play).m_LastFrame + 5) +
                                             InputScriptArguments("lamproom-play.input", play),
                                         std::string(), "lamproom-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Object_Ids"), (std::vector<std::string>{ids[0], "0|1|2|3|4|5"}))
        << "the second run dealt otherwise, or the clicks did not solve it; the playthrough's lamp room wants:\n"
        << clicks;
    EXPECT_EQ(CountOf(out, "StainedPane OnDeselect"), 1u);
    EXPECT_EQ(CountOf(out, "StainedPane OnSwap"), swaps.size());
    EXPECT_GE(CountOf(out, "StainedPane OnFinished: the lamp's red sector"), 1u);
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoLampRoom, TheLitFloorShowsTheBurnersPlaceAndTheTurnedPlateTurnsTheBurner)
{
    std::string play = WalkToTheSolvedPane();
    ASSERT_FALSE(play.empty()) << "the playthrough does not come to the lamp room";
    // Before the floor is lit the plate stays in its housing: a click is told so, and a drag turns nothing.
    play += ClickAfter(kHubX, 250.0f, 30) + TurnPlate(-90, 0) +
            ConsoleAfter({kCdPlateBoard, "getp \"Allow Drag\"", "getp Transformation Rotation"});
    // The shelf's lanterns: the first on the top left lights the top row and the left column, no more.
    play += ClickAfter(kShelfX, kUpperLanternY, 30) + CarryLantern(kUpperLanternY, 0, 0) +
            ConsoleAfter({TileCommand(2, 0), "getp \"|General|Graphics\" Visible", TileCommand(0, 2),
                          "getp \"|General|Graphics\" Visible", TileCommand(2, 2),
                          "getp \"|General|Graphics\" Visible", kCdFloorLamps, "getp Logic Finished"},
                         20);
    play += CarryLantern(kLowerLanternY, 2, 2) + "@+120\n" +
            ConsoleAfter({kCdFloorLamps, "getp Logic Finished", kCdBurnerMark, "getp \"|General|Graphics\" Visible"});
    // The plate: a quarter clockwise drops the ball into the middle groove, three eighths back into the outer
    // one, a quarter clockwise brings the socket under it.
    play += ClickAfter(kHubX, 250.0f, 30) + TurnPlate(-90, 0) + ConsoleAfter({kCdPlateBall, "getp \"Current Ring Number\""});
    play += TurnPlate(90, -45) + ConsoleAfter({kCdPlateBall, "getp \"Current Ring Number\""});
    play += TurnPlate(-90, 0) + "@+60\n" +
            ConsoleAfter({kCdBurnerPlate, "getp Logic Finished", kCdLampBurner, "getp \"|General|Graphics\" Visible"});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(play).m_LastFrame + 5) +
                                             InputScriptArguments("lamproom-burner.input", play),
                                         std::string(), "lamproom-burner");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Allow Drag"), std::vector<std::string>{"0"}) << "the plate started in the dark";
    EXPECT_EQ(PropertyReadings(out, "Transformation.Rotation"), std::vector<float>{0.0f});
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1", "1"}))
        << "the floor is lit by the second lantern, the plate finished by its third turn";
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "1", "0", "1", "1"}))
        << "one lantern: its row and column lit, the far corner dark; both: the burner's mark; the burner";
    EXPECT_EQ(GetpValues(out, "Current Ring Number"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(FirstMissingInOrder(out, {"StainedPane OnFinished: the lamp's red sector",
                                        "FloorLamps OnFinished: the burner's place",
                                        "BurnerBall OnEndReached: the ball in the socket",
                                        "BurnerPlate OnFinished: the burner turns"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "BurnerBall OnEndReached"), 1u);
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A stuck player skips the pane with the HUD's skip and its question's OK: every slice goes home at once and
// the lamp has its red sector all the same.
TEST(DemoLampRoom, SkippedThePaneStillGivesTheLampItsRedSector)
{
    std::string walk = PlaythroughTo("Lamp room");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the lamp room";
    walk += ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30) + "@+60\n" +
            ConsoleAfter({kCdPane, "getp Object_Ids", "getp Logic Finished", kCdRedSector,
                          "getp \"|General|Graphics\" Visible"});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("lamproom-skip.input", walk),
                                         std::string(), "lamproom-skip");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"Entering map demo.Bonus.LampRoom", "Skipping MG StainedPane",
                                        "StainedPane OnFinished: the lamp's red sector"}),
              "")
        << out;
    EXPECT_EQ(GetpValues(out, "Object_Ids"), std::vector<std::string>{"0|1|2|3|4|5"});
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "Visible"), std::vector<std::string>{"1"});
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A stuck player skips the floor (its lanterns fly to the corners and land) and then the plate (it stops where
// it is): the burner's mark, the plate's start and the burner come all the same, each after its own step.
TEST(DemoLampRoom, SkippedTheFloorAndThePlateStillTurnTheBurner)
{
    std::string play = WalkToTheSolvedPane();
    ASSERT_FALSE(play.empty()) << "the playthrough does not come to the lamp room";
    play += ClickAfter(kShelfX, kUpperLanternY, 30) + ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30) +
            "@+150\n" +
            ConsoleAfter({kCdFloorLamps, "getp Logic Finished", TileCommand(2, 2), "getp \"|General|Graphics\" Visible",
                          kCdBurnerMark, "getp \"|General|Graphics\" Visible"});
    play += ClickAfter(kHubX, 250.0f, 30) + ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30) +
            "@+60\n" +
            ConsoleAfter({kCdBurnerPlate, "getp Logic Finished", kCdPlateBoard, "getp \"Allow Drag\"", kCdLampBurner,
                          "getp \"|General|Graphics\" Visible"});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(play).m_LastFrame + 5) +
                                             InputScriptArguments("lamproom-skip-burner.input", play),
                                         std::string(), "lamproom-skip-burner");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"Skipping MG FloorLamps", "FloorLamps OnFinished: the burner's place",
                                        "Skipping MG BurnerPlate", "BurnerPlate OnFinished: the burner turns"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "BurnerBall OnEndReached"), 0u) << "a skipped plate's ball never reached the socket";
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "1", "1"}))
        << "the far corner lit by a landed lantern, the burner's mark, the burner";
    EXPECT_EQ(GetpValues(out, "Allow Drag"), std::vector<std::string>{"0"}) << "a skipped plate turns no more";
    EXPECT_EQ(FirstErrorLine(out), "");
}
// The paint table's pours, one at a time, each read where it leaves the vessels: a pot dropped on the jar first
// (it flies home, the jar says what it wants), then the playthrough's four drags.
TEST(DemoLampRoom, ThePaintTablesFourPoursFillTheJarAndGiveTheLampItsPurpleGlass)
{
    std::string walk = PlaythroughTo("Lamp room");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the lamp room";
    const std::string room = PlaythroughBetween("Lamp room", "Outer gallery");
    const size_t table = room.find("# The burner lit shows the lamp's glass clear");
    const size_t shelf = room.find("# Over the stained pane, grandfather's battery shelf");
    ASSERT_NE(table, std::string::npos);
    ASSERT_NE(shelf, std::string::npos);
    walk += ConsoleAfter({"sound.logsounds 1"}, 5) + room.substr(0, table);
    // The red pot dropped on the jar.
    walk += "@+30 mouse_move 834 474\n@+5 mouse_down 834 474 left\n@+3 mouse_move 900 474\n@+3 mouse_move 960 474\n"
            "@+3 mouse_move 980 474\n@+5 mouse_up 980 474 left\n@+60\n" +
            ConsoleAfter({kCdRedPot, "getp Transformation Position", kCdCommentLabel, "getp Caption"});
    // Each of the four pours, then the vessels' states.
    const std::string pours = room.substr(table, shelf - table);
    std::vector<std::string> drags;
    for (size_t at = pours.find("@+30 mouse_move"); at != std::string::npos;)
    {
        const size_t next = pours.find("@+30 mouse_move", at + 1);
        drags.push_back(pours.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    ASSERT_EQ(drags.size(), 4u) << pours;
    const std::vector<std::string> reads = {kCdBowl,  "getp StateProperties Color", kCdJug,
                                            "getp StateProperties Color", "getp StateProperties Amount", kCdJar,
                                            "getp \"Already Solved\""};
    for (const std::string& drag : drags)
        walk += drag + ConsoleAfter(reads, 20);
    walk += ConsoleAfter({kCdPaintTable, "getp Logic Finished", kCdPurpleGlass, "getp \"|General|Graphics\" Visible"}, 30);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("lamproom-paint-table.input", walk),
                                         std::string(), "lamproom-paint-table");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_paint_jar_wants_purple"});
    EXPECT_EQ(PropertyReadings(out, "Transformation.Position"), std::vector<float>{44.0f})
        << "the refused pot flew home";
    // Red into the bowl, then blue (purple), then the bowl fills the jug to 3, then the jug is poured out.
    EXPECT_EQ(GetpValues(out, "StateProperties.Color"),
              (std::vector<std::string>{"Red", "", "Purple", "", "Purple", "Purple", "Purple", ""}));
    EXPECT_EQ(GetpValues(out, "StateProperties.Amount"), (std::vector<std::string>{"", "", "3", ""}));
    EXPECT_EQ(GetpValues(out, "Already Solved"), (std::vector<std::string>{"0", "0", "0", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "Visible"), std::vector<std::string>{"1"}) << "the lamp's purple glass";
    EXPECT_EQ(FirstMissingInOrder(out, {"BurnerPlate OnFinished", "Start Minigame from \"PaintTable\"",
                                        "Playing sound 'wrong.snd'", "Playing sound 'splash.snd'",
                                        "PaintTable StageFinished: the jar is full of purple",
                                        "PaintTable OnFinished: the lamp's coloured glass",
                                        "Start Minigame from \"BatteryShelf\""}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "PaintTable StageFinished"), 1u);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}
// A stuck player skips the paint table once its skip bar has filled: the jar counts as filled, the lamp takes its
// purple glass and the battery shelf wakes all the same; the vessels are left as they stood.
TEST(DemoLampRoom, ASkippedPaintTableStillGivesThePurpleGlassAndWakesTheBatteryShelf)
{
    std::string walk = PlaythroughTo("Lamp room");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the lamp room";
    const std::string room = PlaythroughBetween("Lamp room", "Outer gallery");
    const size_t table = room.find("# The burner lit shows the lamp's glass clear");
    ASSERT_NE(table, std::string::npos);
    walk += room.substr(0, table) + ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30) + "@+60\n" +
            ConsoleAfter({kCdPaintTable, "getp Logic Finished", kCdJar, "getp \"Already Solved\"", kCdBowl,
                          "getp StateProperties Color", kCdPurpleGlass, "getp \"|General|Graphics\" Visible"});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("lamproom-skip-paint.input", walk),
                                         std::string(), "lamproom-skip-paint");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"Skipping MG PaintTable", "PaintTable OnFinished: the lamp's coloured glass",
                                        "Start Minigame from \"BatteryShelf\""}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "PaintTable StageFinished"), 0u) << "a skip ends no stage";
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "Already Solved"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "StateProperties.Color"), std::vector<std::string>{""}) << "the bowl was never filled";
    EXPECT_EQ(GetpValues(out, "Visible"), std::vector<std::string>{"1"});
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The lamp's light aimed by clicks on the board's two mirrors (lamproom.xml's "LampBeams" at 262, 150, its box
// at 20, 20 within, the mirrors turning round their middles at 230, 90 and 230, 270 of the box): each click
// turns a mirror an eighth; two on each bring the light onto the red glass, which turns red, and the minigame
// finishes with the great lamp burning.
std::string BeamsReads()
{
    return ConsoleAfter({kCdMirrorUpper, "getp Transformation Rotation", kCdMirrorLower, "getp Transformation Rotation",
                         kCdLampBeams, "getp Logic Finished"},
                        20);
}

TEST(DemoLampRoom, TheTwoMirrorsTurnedByClicksBringTheLampsLightOntoTheRedGlass)
{
    // The lamp's last step, once the cellar's oil has risen, grandfather's log is read and the keeper's name
    // has lifted the lens's shutter.
    const std::string upTo = PlaythroughUpToLine("# With the oil risen and the log read, the lens opens");
    ASSERT_FALSE(upTo.empty()) << "the playthrough does not come back up to the lamp";
    // From the cellar on at the latest: the tank is filled on the way.
    const std::string lamp = PlaythroughTo("Lamp room for the lamp");
    ASSERT_EQ(upTo.compare(0, lamp.size(), lamp), 0) << "the lens opens in the lamp room come back to";
    std::string walk = PlaythroughToGoingOnFrom("Lamp room for the lamp", "Cellar") + upTo.substr(lamp.size());
    walk += ConsoleAfter({"sound.logsounds 1"}, 5);
    walk += ClickAfter(680.0f, 260.0f, 20) + "@+60\n" + BeamsReads();
    for (const float y : {260.0f, 260.0f, 440.0f, 440.0f})
        walk += ClickAfter(512.0f, y, 20) + BeamsReads();
    walk += "@+60\n" + ConsoleAfter({kCdRedGlass, "getp Graphics Color", kCdLampLit,
                                     "getp \"|General|Graphics\" Visible"});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("lamproom-beams.input", walk),
                                         std::string(), "lamproom-beams");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Transformation.Rotation"),
              (std::vector<std::string>{"0.785398", "0.785398", "1.5708", "0.785398", "2.35619", "0.785398",
                                        "2.35619", "1.5708", "2.35619", "2.35619"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "0", "0", "1"}));
    EXPECT_TRUE(IsTheRedGlass(GetpValues(out, "Graphics.Color"))) << "the glass turned red";
    EXPECT_EQ(GetpValues(out, "Visible"), std::vector<std::string>{"1"}) << "the great lamp burns";
    EXPECT_EQ(FirstMissingInOrder(out, {"PipeTank OnFinished", "Start Minigame from \"LampBeams\"",
                                        "Playing sound 'click.snd'", "Playing sound 'glass_swap.snd'",
                                        "Finish Minigame from \"LampBeams\"",
                                        "LampBeams OnFinished: the great lamp burns",
                                        "Playing sound 'lamp_on.snd'"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "LampBeams OnFinished"), 1u);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A stuck player skips the aiming board: the mirrors jump to their correct eighths, the light comes onto the
// glass and the great lamp burns all the same.
TEST(DemoLampRoom, ASkippedAimingBoardStillLightsTheGreatLamp)
{
    std::string walk = PlaythroughUpToLine("# With the oil risen and the log read, the lens opens");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come back up to the lamp";
    walk +=
        ClickAfter(680.0f, 260.0f, 20) + ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30) +
        "@+60\n" + BeamsReads() +
        ConsoleAfter({kCdRedGlass, "getp Graphics Color", kCdLampLit, "getp \"|General|Graphics\" Visible"});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("lamproom-skip-beams.input", walk),
                                         std::string(), "lamproom-skip-beams");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"Skipping MG LampBeams", "LampBeams OnFinished: the great lamp burns"}), "")
        << out;
    EXPECT_EQ(GetpValues(out, "Transformation.Rotation"), (std::vector<std::string>{"2.35619", "2.35619"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_TRUE(IsTheRedGlass(GetpValues(out, "Graphics.Color")));
    EXPECT_EQ(GetpValues(out, "Visible"), std::vector<std::string>{"1"});
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoLampRoom

// The lamp room's battery shelf end to end: once the paint table has given the lamp its purple glass, the
// lamp's spark waits on grandfather's shelf over the stained pane, two brass links each wanting a sum of the
// numbers its two cells carry (5 and 7). The four cells lie about the room; a click takes each into the bar,
// and each is dragged from the bar into a clip. Each clip takes its cell's colour, each link's window shows its
// sum, and a link lights its bulb only with both clips full at its number; both lit, a spark jumps to the lamp's
// wiring and wakes it. Cells put in the wrong pairs light nothing and wake nothing, until a stuck player's skip
// gives the spark all the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoLampRoomBattery
{
namespace
{
const std::string kShelf = "cd \"3735928559:510:0:0:0:0:0:0:0:2:20\"";
const std::string kLinkLeft = "cd \"3735928559:510:0:0:0:0:0:0:0:2:30\"";
const std::string kLinkRight = "cd \"3735928559:510:0:0:0:0:0:0:0:2:50\"";
const std::string kBulbLeft = "cd \"3735928559:510:0:0:0:0:0:0:0:2:32\"";
const std::string kBulbRight = "cd \"3735928559:510:0:0:0:0:0:0:0:2:52\"";
const std::string kSumLeft = "cd \"3735928559:510:0:0:0:0:0:0:0:2:33\"";
const std::string kSumRight = "cd \"3735928559:510:0:0:0:0:0:0:0:2:53\"";
const std::string kClipLeft1 = "cd \"3735928559:510:0:0:0:0:0:0:0:2:40\"";
const std::string kWiring = "cd \"3735928559:213:0:0:0:0:0:0:0:26:10\"";
const std::string kVisible = "getp \"|General|Graphics.Visible\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
// The HUD's hint button.
constexpr float kHintX = 980.0f, kHintY = 660.0f;

// Where the room's block of the playthrough turns to the shelf, and to the wiring after it.
const char* const kShelfSteps = "# Over the stained pane, grandfather's battery shelf";
const char* const kWiringSteps = "# The burner turned up wakes the lamp's wiring";

// lamproom.xml: the cells where they lie (their middles), the shelf at 125, 70 with its links at 10, 8 and
// 144, 8 and each link's clips 34 x 58 at 8, 16 and 46, 16; the bar's slots 104 apart from 304.
struct SPoint
{
    int x;
    int y;
};
constexpr SPoint kCells[] = {{44, 496}, {264, 494}, {384, 624}, {652, 620}};
constexpr SPoint kClipLeft1Point{160, 123}, kClipLeft2Point{198, 123}, kClipRight1Point{294, 123},
    kClipRight2Point{332, 123};

std::string Room()
{
    return PlaythroughBetween("Lamp room", "Outer gallery");
}

// The playthrough up to the shelf, and its own steps there.
std::string WalkToTheShelf()
{
    std::string walk = PlaythroughTo("Lamp room");
    const std::string room = Room();
    const size_t shelf = room.find(kShelfSteps);
    return walk.empty() || shelf == std::string::npos ? std::string() : walk + room.substr(0, shelf);
}

// The slot the playthrough's drags to the shelf start from: the first cell's, the others moving up after it.
SPoint BarSlotOfTheShelfSteps()
{
    const std::string room = Room();
    const size_t shelf = room.find(kShelfSteps);
    const size_t down = room.find("@+90 mouse_down ", shelf);
    SPoint slot{0, 0};
    if (down != std::string::npos)
        std::sscanf(room.c_str() + down, "@+90 mouse_down %d %d", &slot.x, &slot.y);
    return slot;
}

// A click that takes a cell where it lies.
std::string TakeCell(const SPoint& cell)
{
    return ClickAfter(static_cast<float>(cell.x), static_cast<float>(cell.y), 30) + "@+60\n";
}

// The bar raised by the pointer at the bottom edge, the cell in the slot dragged up to a clip.
std::string DragFromBar(const SPoint& slot, const SPoint& clip)
{
    const std::string to = std::to_string(clip.x) + " " + std::to_string(clip.y);
    return "@+20 mouse_move " + std::to_string(slot.x) + " 740\n@+30 mouse_move " + std::to_string(slot.x) + " " +
           std::to_string(slot.y) + "\n@+90 mouse_down " + std::to_string(slot.x) + " " + std::to_string(slot.y) +
           " left\n@+4 mouse_move " + std::to_string((slot.x + clip.x) / 2) + " " +
           std::to_string((slot.y + clip.y) / 2) + "\n@+4 mouse_move " + std::to_string(clip.x) + " " +
           std::to_string(clip.y + 8) + "\n@+4 mouse_move " + to + "\n@+4 mouse_up " + to + " left\n@+40\n";
}

std::string ReadShelf()
{
    return ConsoleAfter({kLinkLeft, "getp Sum", "getp On", kLinkRight, "getp Sum", "getp On", kShelf,
                         "getp Logic Finished"});
}
} // namespace

TEST(DemoLampRoomBattery, FourCellsFoundInTheRoomLightBothLinksAndTheSparkWakesTheWiring)
{
    const std::string walk = WalkToTheShelf();
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the battery shelf";
    const SPoint slot = BarSlotOfTheShelfSteps();
    ASSERT_GT(slot.x, 0) << "the playthrough's shelf steps drag nothing from the bar";
    std::string play = walk + ConsoleAfter({"sound.logsounds 1"}, 5) + ReadShelf() +
                       ConsoleAfter({kWiring, "getp Logic Finished"});
    for (const SPoint& cell : kCells)
        play += TakeCell(cell);
    // The cells come into the bar as they were taken, 1, 2, 4 and 5; each drag takes the first of them.
    for (const SPoint& clip : {kClipLeft1Point, kClipRight1Point, kClipLeft2Point, kClipRight2Point})
        play += DragFromBar(slot, clip) + ReadShelf();
    play += "@+30\n" + ConsoleAfter({kClipLeft1, "getp Graphics Color", kSumLeft, "getp Caption", kSumRight,
                                     "getp Caption", kBulbLeft, kVisible, kBulbRight, kVisible});
    const SDriverRun run = RunWalk("lamproom-battery", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    // Empty; 1 on the left; 2 on the right; 1 + 4 = 5 lights the left; 2 + 5 = 7 the right, and the shelf ends.
    EXPECT_EQ(GetpValues(out, "Sum"),
              (std::vector<std::string>{"0", "0", "1", "0", "1", "2", "5", "2", "5", "7"}));
    EXPECT_EQ(GetpValues(out, "On"),
              (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "1", "0", "1", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "0", "0", "0", "1"}))
        << "the wiring waits; the shelf ends only with both links lit";
    EXPECT_EQ(GetpValues(out, "Graphics.Color"), std::vector<std::string>{"0.901961:0.784314:0.313726:1"})
        << "the clip of the cell 1 takes its yellow";
    EXPECT_EQ(GetpValues(out, "Caption"), (std::vector<std::string>{"5", "7"}));
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(FirstMissingInOrder(out, {"PaintTable OnFinished", "Start Minigame from \"BatteryShelf\"",
                                        "Playing sound 'battery_cell.snd'", "LinkLeft on: its bulb lights",
                                        "LinkRight on: its bulb lights", "Finish Minigame from \"BatteryShelf\"",
                                        "BatteryShelf OnFinished: the lamp's spark", "Playing sound 'spark.snd'",
                                        "Start Minigame from \"LampWiring\""}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "LinkLeft on"), 1u);
    EXPECT_EQ(CountOf(out, "Playing sound 'battery_cell.snd'"), 4u) << out;
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");

    // The playthrough's own shelf steps take the same cells and fill the same clips.
    const std::string room = Room();
    const std::string steps = room.substr(room.find(kShelfSteps), room.find(kWiringSteps) - room.find(kShelfSteps));
    std::string scripted;
    for (const SPoint& cell : kCells)
        scripted += TakeCell(cell);
    for (const SPoint& clip : {kClipLeft1Point, kClipRight1Point, kClipLeft2Point, kClipRight2Point})
        scripted += DragFromBar(slot, clip);
    EXPECT_NE(steps.find(scripted), std::string::npos) << "the playthrough's shelf steps should be:\n" << scripted;
}

TEST(DemoLampRoomBattery, CellsInTheWrongPairsLightNothingUntilASkipGivesTheSpark)
{
    const std::string walk = WalkToTheShelf();
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the battery shelf";
    const SPoint slot = BarSlotOfTheShelfSteps();
    std::string play = walk;
    for (const SPoint& cell : kCells)
        play += TakeCell(cell);
    // 1 + 2 on the left (3, not 5), 4 + 5 on the right (9, not 7).
    for (const SPoint& clip : {kClipLeft1Point, kClipLeft2Point, kClipRight1Point, kClipRight2Point})
        play += DragFromBar(slot, clip);
    play += "@+30\n" + ReadShelf() + ConsoleAfter({kSumLeft, "getp Caption", kBulbLeft, kVisible, kWiring,
                                                   "getp Logic Finished"});
    // The HUD's hint, asked at the unlit shelf, gives the shelf's own hint.
    play += ClickAfter(kHintX, kHintY, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 60);
    play += ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30) + "@+60\n" + ReadShelf();
    const SDriverRun run = RunWalk("lamproom-battery-wrong", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Sum"), (std::vector<std::string>{"3", "9", "3", "9"}));
    EXPECT_EQ(GetpValues(out, "On"), (std::vector<std::string>{"0", "0", "0", "0"}));
    EXPECT_EQ(GetpValues(out, "Caption"), (std::vector<std::string>{"3", "demo_hint_battery_shelf"}));
    EXPECT_NE(out.find("Found Hint On Minigame: BatteryShelf"), std::string::npos);
    EXPECT_EQ(GetpValues(out, "Visible"), std::vector<std::string>{"0"});
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1"}))
        << "the shelf and the wiring wait; the skip ends the shelf";
    EXPECT_EQ(CountOf(out, "on: its bulb lights"), 0u);
    EXPECT_EQ(FirstMissingInOrder(out, {"Skipping MG BatteryShelf", "BatteryShelf OnFinished: the lamp's spark",
                                        "Start Minigame from \"LampWiring\""}),
              "")
        << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoLampRoomBattery

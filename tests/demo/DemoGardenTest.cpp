// Grandfather's garden end to end: the door in the courtyard's wall opens on his walled garden, a hidden-object
// scene of two things whose flower bed, loaded into the scene from its own map, is played in place of the
// search. The seed packet's sign switches to the bed and back; the rake rakes it over. As the bed comes up the
// player is told to pick the three roses standing together; they and the primroses on the right take the box
// bushes and hedges they touch, whose leaves fly into the leaf basket; the full basket, set down on the bed,
// knocks out the piece it lands on and jolts the bird feeder on its spring; set down on the old stone it lets
// a bluebell fall in beside the mole hill, and a click on those bluebells sends the mole along the bottom row,
// digging out both walled tins at once: the bed blooms, the scene is won and gives grandfather's trowel, which
// prises the frozen tiles out of the courtyard's cobbles. A tin dug out before the end flies to the list.
// The console reads the board's cells, the basket, the remarks and the scene's count, the log the sounds and
// events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoGarden
{
namespace
{
const std::string kBoard = "cd \"3735928559:540:0:0:0:0:0:0:0:1:2\"";
const std::string kScene = "cd \"3735928559:540:0:0:0:0:0:0:0:0:11\"";
const std::string kComment = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
// gardenboard.xml: the leaf basket (the power-up), the bird feeder it and the mole jolt, where the ghosts of the
// hedges' leaves and of the tins land (by the basket, on the list), and the bed's top left tile.
const std::string kBasket = "cd \"3735928559:600:0:0:0:0:0:0:0:1:10\"";
const std::string kFeeder = "cd \"3735928559:600:0:0:0:0:0:0:0:1:21\"";
const std::string kLeafLanding = "cd \"3735928559:600:0:0:0:0:0:0:0:1:31\"";
const std::string kListLanding = "cd \"3735928559:600:0:0:0:0:0:0:0:1:30\"";
const std::string kTopLeftTile = "cd \"3735928559:540:0:0:0:0:0:0:0:2:1\"";
const std::string kBasketCount = "getp \"Current collected objects (progress)\"";
// garden.xml: the seed packet's sign right of the list, the rake beside the bed; the bed's cells are 60 apart
// from (332, 200), the centre of the top left one; the basket above the bed's right half.
constexpr float kSignX = 945.0f, kSignY = 648.0f, kRakeX = 800.0f, kRakeY = 490.0f;
constexpr float kBasketX = 684.0f, kBasketY = 112.0f;
constexpr float CellX(int column) { return 332.0f + 60.0f * static_cast<float>(column); }
constexpr float CellY(int row) { return 200.0f + 60.0f * static_cast<float>(row); }

// The basket is taken up by a click, carried over the bed and set down by a second click.
std::string CarryBasketTo(float x, float y)
{
    std::string lines = ClickAfter(kBasketX, kBasketY, 10);
    for (int step = 1; step <= 8; ++step)
        lines += "@+4 mouse_move " + std::to_string(kBasketX + (x - kBasketX) * static_cast<float>(step) / 8.0f) +
                 " " + std::to_string(kBasketY + (y - kBasketY) * static_cast<float>(step) / 8.0f) + "\n";
    return lines + ClickAfter(x, y, 10);
}

// The playthrough's garden, cut at the step that begins with the line (which goes with what follows).
std::string Cut(const std::string& garden, const std::string& line, std::string& rest)
{
    const size_t at = garden.find(line);
    EXPECT_NE(at, std::string::npos) << "the playthrough's garden has no \"" << line << "\"";
    if (at == std::string::npos)
    {
        rest.clear();
        return garden;
    }
    rest = garden.substr(at);
    return garden.substr(0, at);
}
} // namespace

TEST(DemoGarden, TheBasketAndTheMoleDigOutBothTinsAtOnceAndWinTheTrowel)
{
    const std::string garden = PlaythroughBetween("Garden", "Courtyard from the garden");
    ASSERT_FALSE(garden.empty()) << "the playthrough has no garden";
    // The playthrough's garden: the sign; the roses and the primroses; the basket onto the old stone; the
    // bluebells beside the mole hill; the back arrow.
    std::string fromRoses, fromBasket, fromBluebells, fromBack;
    const std::string sign = Cut(garden, "@+90 mouse_move 332 380", fromRoses);
    const std::string flowers = Cut(fromRoses, "@+180 mouse_move 684 112", fromBasket);
    const std::string basket = Cut(fromBasket, "@+120 mouse_move 332 440", fromBluebells);
    // The click on the bluebells, without the wait after it.
    const std::string bluebells = Cut(fromBluebells, "@+240", fromBack);
    const std::string walk =
        PlaythroughTo("Garden") + ConsoleAfter({"sound.logsounds 1"}, 5) + "@+60\n" +
        ConsoleAfter({kBoard, "getp is_paused", kScene, "getp FoundItems"}) +
        // The sign twice: the bed comes up and goes again; a third time it stays, and the roses stand.
        ClickAfter(kSignX, kSignY, 20) + ConsoleAfter({kBoard, "getp is_paused"}, 90) +
        ClickAfter(kSignX, kSignY, 10) + ConsoleAfter({kBoard, "getp is_paused"}, 60) + sign +
        ConsoleAfter({kComment, "getp Caption", kTopLeftTile, "getp \"current gem\""}, 20) +
        // The basket filled from the console and set down on the top left flower knocks out its square.
        ConsoleAfter({kBasket, "setp \"Current collected objects (progress)\" 9"}) + CarryBasketTo(CellX(0), CellY(0)) +
        ConsoleAfter({kComment, "getp Caption", kBasket, kBasketCount}, 5) +
        ConsoleAfter({kTopLeftTile, "getp \"current gem\""}, 60) + "@+30\n" +
        // The roses and primroses fill it again (their bushes' and hedges' leaves fly to it) ...
        flowers + "@+30\n" + ConsoleAfter({kBasket, kBasketCount, kComment, "getp Caption", kLeafLanding, "ls"}) +
        ConsoleAfter({kFeeder, "getp \"Transformation.Position\""}) +
        // ... it goes onto the old stone ...
        basket + ConsoleAfter({kComment, "getp Caption", kFeeder, "getp \"Transformation.Position\""}, 1) +
        ConsoleAfter({kScene, "getp FoundItems"}) +
        // ... and the bluebells beside the mole hill set the mole off.
        bluebells + ConsoleAfter({kComment, "getp Caption"}, 1) + "@+200\n" +
        ConsoleAfter({kScene, "getp FoundItems"}) + "@+30\n";
    const SDriverRun run = RunWalk("garden", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Bonus.Garden"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "is_paused"), (std::vector<std::string>{"1", "0", "1"}))
        << "waiting behind the scene, shown by the sign and hidden by it again";
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_garden_tutorial_roses", "demo_garden_basket_tipped",
                                        "demo_garden_basket_full", "demo_garden_basket_tipped",
                                        "demo_garden_mole"}))
        << "told to pick the roses while they stand; the basket's and the mole's words";
    const std::vector<std::string> topLeft = GetpValues(out, "current gem");
    ASSERT_EQ(topLeft.size(), 2u) << out;
    EXPECT_NE(topLeft[0], topLeft[1]) << "the basket's square: the top left flower is knocked out and replaced";
    EXPECT_NE(topLeft[1].find(':'), std::string::npos) << "and the cell filled again";
    EXPECT_EQ(GetpValues(out, "Current collected objects (progress)"), (std::vector<std::string>{"0", "9"}))
        << "emptied by its use; nine leaves of the bushes and hedges fill it again";
    // The leaves fly to the basket: ghosts are on their way there after the primroses.
    const size_t landing = out.find("List for '");
    EXPECT_NE(out.find("= 'ghost_", landing == std::string::npos ? 0 : landing), std::string::npos)
        << "the hedges' leaves fly to the basket";
    const std::vector<std::string> feeder = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(feeder.size(), 2u) << out;
    EXPECT_NE(feeder[0], feeder[1]) << "the basket's jolt swings the bird feeder";
    EXPECT_EQ(GetpValues(out, "FoundItems"), (std::vector<std::string>{"0", "0", "2"}))
        << "no tin before the mole; both walled tins in its run";
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'garden_basket.snd'", "Playing sound 'garden_pluck.snd'",
                                        "Playing sound 'garden_leaves.snd'", "Playing sound 'garden_basket.snd'",
                                        "Playing sound 'garden_dig.snd'", "Playing sound 'solved.snd'",
                                        "Playing sound 'garden_mole.snd'", "Finish \"Garden\" HiddenObject",
                                        "Collect Item from \"Trowel\""}),
              "")
        << "the win scenario's sound before the scene is won, then the trowel";
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoGarden, ATinDugOutBeforeTheEndFliesToTheListAndTheRosesWordGoesWithThem)
{
    const std::string garden = PlaythroughBetween("Garden", "Courtyard from the garden");
    std::string fromRoses, fromPrimroses, rest;
    const std::string sign = Cut(garden, "@+90 mouse_move 332 380", fromRoses);
    const std::string roses = Cut(fromRoses, "@+180 mouse_move 572 380", fromPrimroses);
    const std::string primroses = Cut(fromPrimroses, "@+180 mouse_move 684 112", rest);
    // Without the basket, the bluebells dig the left tin out through the old stone, short of the mole hill.
    const std::string walk = PlaythroughTo("Garden") + sign + roses + "@+30\n" + ClickAfter(kSignX, kSignY, 10) +
                             ClickAfter(kSignX, kSignY, 60) + ConsoleAfter({kComment, "getp Caption"}, 20) +
                             primroses + "@+30\n" + ClickAfter(CellX(0), CellY(4), 10) +
                             ConsoleAfter({kListLanding, "ls"}, 20) + "@+90\n" +
                             ConsoleAfter({kListLanding, "ls", kScene, "getp FoundItems", kBoard, "getp \"Is game active?\""}) +
                             "@+30\n";
    const SDriverRun run = RunWalk("garden-ghost", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"), (std::vector<std::string>{"demo_garden_bed_open"}))
        << "the roses gone, the bed's plain word";
    const size_t first = out.find("Console command: ls");
    const size_t second = out.find("Console command: ls", first + 1);
    ASSERT_NE(second, std::string::npos) << out;
    EXPECT_NE(out.substr(first, second - first).find("= 'ghost_"), std::string::npos)
        << "the dug-out tin's ghost flies to the list";
    EXPECT_EQ(out.substr(second, out.find("getp FoundItems", second) - second).find("= 'ghost_"), std::string::npos)
        << "landed, it goes back to the board's pool";
    EXPECT_EQ(GetpValues(out, "FoundItems"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(GetpValues(out, "Is game active?"), (std::vector<std::string>{"1"})) << "one tin is still buried";
    EXPECT_EQ(CountOf(out, "Playing sound 'garden_mole.snd'"), 0u) << "the mole hill was not touched";
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoGarden, TheRakeRakesTheShownBedOverAndTheTrowelPrisesTheCourtyardsTiles)
{
    const std::string toTheCourtyard = PlaythroughTo("Courtyard from the garden");
    const std::string afterIt = PlaythroughBetween("Courtyard from the garden", "Boathouse");
    const size_t tiles = afterIt.find("@+10 mouse_move 166 656");
    ASSERT_NE(tiles, std::string::npos);
    const std::string walk = PlaythroughTo("Garden") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             ClickAfter(kSignX, kSignY, 60) + ClickAfter(kRakeX, kRakeY, 90) + "@+120\n" +
                             ConsoleAfter({kBoard, "getp is_paused"}) + ClickAfter(CellX(0), CellY(0), 10) +
                             "@+60\n";
    const SDriverRun run = RunWalk("garden-rake", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_NE(out.find("Playing sound 'garden_rake.snd'"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "is_paused"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(FirstErrorLine(out), "");

    // Back in the courtyard with the trowel: the tiles, frozen before, come free and lay out their bed.
    const std::string frozen = "cd \"3735928559:540:0:0:0:0:0:0:0:3:10\"";
    const std::string back = toTheCourtyard + ConsoleAfter({"sound.logsounds 1"}, 5) + afterIt.substr(0, tiles) +
                             "@+10 mouse_move 166 656\nmouse_down 166 656 left\nmouse_up 166 656 left\n@+60\n" +
                             ConsoleAfter({frozen, "getp \"|General|Graphics.Visible\"", kComment, "getp Caption"});
    const SDriverRun courtyard = RunWalk("garden-trowel", back);
    ASSERT_EQ(courtyard.m_ExitCode, 0) << courtyard.m_Output;
    EXPECT_EQ(FirstMissingInOrder(courtyard.m_Output, {"Good Use \"Trowel\" Item", "Playing sound 'garden_dig.snd'"}), "")
        << courtyard.m_Output;
    EXPECT_EQ(GetpValues(courtyard.m_Output, "|General|Graphics.Visible"), (std::vector<std::string>{"0"}))
        << "the frost is gone from the tiles";
    EXPECT_EQ(GetpValues(courtyard.m_Output, "Caption"), (std::vector<std::string>{"demo_cy_tile_path_start"}))
        << "the tiles, prised free, lay out their bed at a click";
    EXPECT_EQ(FirstErrorLine(courtyard.m_Output), "");
}
} // namespace Tovra::Test::DemoGarden

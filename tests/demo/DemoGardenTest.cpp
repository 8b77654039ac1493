// Grandfather's garden end to end: the door in the courtyard's wall opens on his walled garden, a hidden-object
// scene of two things whose flower bed, loaded into the scene from its own map, is played in place of the
// search. The seed packet's sign switches to the bed and back; the rake rakes it over; the three roses laid out
// in the bed's fourth row, picked, go with the hedges they touch and their cells fill again from above; the
// two tins walled in below are dug out by the groups that fall onto them, each finding one thing of the list,
// and the bed won gives grandfather's trowel, which prises the frozen tiles out of the courtyard's cobbles.
// The console reads the board's cells and the scene's count, the log the sounds and events.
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
// gardenboard.xml: the tiles of the bed's fourth row, left to right, named tile_<row>_<column>.
const char* const kRoseRow[] = {"3735928559:540:0:0:0:0:0:0:0:2:31", "3735928559:540:0:0:0:0:0:0:0:2:32",
                                "3735928559:540:0:0:0:0:0:0:0:2:33"};
// garden.xml: the seed packet's sign right of the list, the rake beside the bed; the bed's cells are 60 apart
// from (332, 200), the centre of the top left one.
constexpr float kSignX = 945.0f, kSignY = 648.0f, kRakeX = 800.0f, kRakeY = 490.0f;
constexpr float CellX(int column) { return 332.0f + 60.0f * static_cast<float>(column); }
constexpr float CellY(int row) { return 200.0f + 60.0f * static_cast<float>(row); }

SDriverRun RunWalk(const std::string& name, const std::string& walk)
{
    return RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                             InputScriptArguments(name + ".input", walk),
                         std::string(), name + "-run");
}

std::vector<std::string> ReadRoseRow()
{
    std::vector<std::string> lines;
    for (const char* tile : kRoseRow)
    {
        lines.push_back(std::string("cd \"") + tile + "\"");
        lines.push_back("getp \"current gem\"");
    }
    return lines;
}
} // namespace

TEST(DemoGarden, TheSignSwitchesToTheBedWhoseGroupsRefillDigOutTheTinsAndWinTheTrowel)
{
    const std::string garden = PlaythroughBetween("Garden", "Courtyard from the garden");
    ASSERT_FALSE(garden.empty()) << "the playthrough has no garden";
    // The playthrough's clicks in the garden: the sign, the four groups, the back arrow.
    const size_t roses = garden.find("@+90 mouse_move 332 380");
    ASSERT_NE(roses, std::string::npos) << "the playthrough does not pick the roses";
    const size_t bluebells = garden.find("@+180 mouse_move 392 440");
    const std::string walk =
        PlaythroughTo("Garden") + ConsoleAfter({"sound.logsounds 1"}, 5) + "@+60\n" +
        ConsoleAfter({kBoard, "getp is_paused", kScene, "getp FoundItems"}) +
        // The sign twice: the bed comes up and goes again; a third time it stays.
        ClickAfter(kSignX, kSignY, 20) + ConsoleAfter({kBoard, "getp is_paused"}, 90) +
        ClickAfter(kSignX, kSignY, 10) + ConsoleAfter({kBoard, "getp is_paused"}, 60) +
        garden.substr(0, roses) + "@+90\n" + ConsoleAfter(ReadRoseRow()) + garden.substr(roses, bluebells - roses) +
        "@+150\n" + ConsoleAfter(ReadRoseRow()) + garden.substr(bluebells) +
        ConsoleAfter({kScene, "getp FoundItems"}) + "@+30\n";
    const SDriverRun run = RunWalk("garden", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Standard.Garden"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "is_paused"), (std::vector<std::string>{"1", "0", "1"}))
        << "waiting behind the scene, shown by the sign and hidden by it again";
    const std::vector<std::string> gems = GetpValues(out, "current gem");
    ASSERT_EQ(gems.size(), 6u) << out;
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NE(gems[i], gems[i + 3]) << "the picked rose's cell " << i << " holds a new flower";
        EXPECT_NE(gems[i + 3].find(':'), std::string::npos) << "cell " << i << " filled again";
    }
    EXPECT_EQ(GetpValues(out, "FoundItems"), (std::vector<std::string>{"0", "2"}));
    // The roses and their three hedges go within a third of a second, but a destroy sound plays at most once a
    // tenth of a second: fewer sounds than pieces.
    const size_t plucks = CountOf(out, "Playing sound 'garden_pluck.snd'");
    EXPECT_GE(plucks, 4u);
    EXPECT_LT(plucks, 24u) << "four groups of three flowers and their hedges";
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'garden_pluck.snd'", "Playing sound 'garden_dig.snd'",
                                        "Playing sound 'solved.snd'", "Collect Item from \"Trowel\""}),
              "");
    EXPECT_NE(out.find("Trowel"), std::string::npos) << "the trowel goes into the bar";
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
    const std::string comment = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
    const std::string back = toTheCourtyard + ConsoleAfter({"sound.logsounds 1"}, 5) + afterIt.substr(0, tiles) +
                             "@+10 mouse_move 166 656\nmouse_down 166 656 left\nmouse_up 166 656 left\n@+60\n" +
                             ConsoleAfter({frozen, "getp \"|General|Graphics.Visible\"", comment, "getp Caption"});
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

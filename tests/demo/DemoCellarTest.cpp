// The way down to the lighthouse's cellar end to end, walked to as the playthrough does (down the tower to the
// foot, the outer gallery done). The foot's trap door is held by two sickles turned by drags round their hubs:
// a sickle dragged against its arrow does not move, one let go short of the way swings back, and both dragged
// free open the lid on the steps down. In the dark cellar the fuse box opens on three fuses; each click turns
// one a quarter (a second click while it turns is lost), and the three laid along the line light the bulb and
// the cellar. The HUD's skip lights it all the same. The console reads the pieces, the log their events. In
// the light the water round grandfather's strongbox keeps it shut until the pump's fuse rack, five spare fuses
// dragged into its lit sockets in their one order, runs the pump; then the strongbox opens by its wheel's
// buttons on the turns chalked by the fuse box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoCellar
{
namespace
{
const std::string kTrapDoor = "cd \"3735928559:200:0:0:0:0:0:0:0:8:1\"";
const std::string kToCellar = "cd \"3735928559:200:0:0:0:0:0:0:0:8:5\"";
const std::string kTrapDoorGame = "cd \"3735928559:200:0:0:0:0:0:0:0:8:10\"";
const std::string kLeftBlade = "cd \"3735928559:200:0:0:0:0:0:0:0:8:31\"";
const std::string kRightBlade = "cd \"3735928559:200:0:0:0:0:0:0:0:8:32\"";
const std::string kCellarDark = "cd \"3735928559:231:0:0:0:0:0:0:0:0:30\"";
const std::string kBulbLit = "cd \"3735928559:231:0:0:0:0:0:0:0:0:21\"";
const std::string kFuseBox = "cd \"3735928559:231:0:0:0:0:0:0:0:1:1\"";
const std::string kCircuit = "cd \"3735928559:231:0:0:0:0:0:0:0:2:0\"";
const char* const kFuses[] = {"3735928559:231:0:0:0:0:0:0:0:2:11", "3735928559:231:0:0:0:0:0:0:0:2:12",
                              "3735928559:231:0:0:0:0:0:0:0:2:13"};
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
const std::string kVisible = "getp \"|General|Graphics.Visible\"";
// lighthouse.xml: the trap door in the foot's floor, and the close-up's two hubs (its panel at 304, 150).
constexpr float kTrapDoorX = 336.0f, kTrapDoorY = 634.0f;
constexpr float kLeftHubX = 416.0f, kRightHubX = 608.0f, kHubY = 326.0f;
// lighthousecellar.xml: the fuse box's door and its three fuses in a row.
constexpr float kFuseBoxX = 440.0f, kFuseBoxY = 300.0f, kFuseY = 370.0f;
constexpr float kFuseX[] = {360.0f, 440.0f, 520.0f};

// lighthousecellar.xml: the pump's fuse rack on the wall, its close-up's sockets (the board at 392, 190, fields
// of 80; the lower left one broken off) and the five spare fuses its tray lays out, their middles 80 apart.
constexpr float kRackX = 815.0f, kRackY = 367.0f;
const std::string kRackGame = "cd \"3735928559:310:0:0:0:0:0:0:0:10:10\"";
const std::string kWater = "cd \"3735928559:310:0:0:0:0:0:0:0:10:32\"";
const std::string kPumpRunning = "cd \"3735928559:310:0:0:0:0:0:0:0:10:31\"";

std::string DragPoints(float fx, float fy, float tx, float ty)
{
    std::string lines = "@+20 mouse_move " + std::to_string(std::lround(fx)) + " " + std::to_string(std::lround(fy)) +
                        "\n@+5 mouse_down " + std::to_string(std::lround(fx)) + " " +
                        std::to_string(std::lround(fy)) + " left\n";
    for (int k = 1; k <= 4; ++k)
        lines += "@+3 mouse_move " + std::to_string(std::lround(fx + (tx - fx) * k / 4.0f)) + " " +
                 std::to_string(std::lround(fy + (ty - fy) * k / 4.0f)) + "\n";
    return lines + "@+5 mouse_up " + std::to_string(std::lround(tx)) + " " + std::to_string(std::lround(ty)) +
           " left\n";
}

// Spare fuse `fuse` (0 to 4, left to right in the tray) into socket (x, y).
std::string FuseInto(int fuse, int x, int y)
{
    return DragPoints(352.0f + 80.0f * fuse, 446.0f, 432.0f + 80.0f * x, 230.0f + 80.0f * y);
}

// The rack clicked open and its five sockets filled in their one order: the lit upper left, its right
// neighbour, the one below that, the lower right, the upper right.
std::string SolveFuseRack()
{
    return ClickAfter(kRackX, kRackY, 20) + FuseInto(0, 0, 0) + FuseInto(1, 1, 0) + FuseInto(2, 1, 1) +
           FuseInto(3, 2, 1) + FuseInto(4, 2, 0) + "@+120\n";
}

// A drag round the hub: down 45 from it at the pointer angle `from` (degrees, 0 to the right, growing
// clockwise on the screen), out to 55 at the same angle, where the drag begins, then round in 15 degree steps
// to `to`, and let go.
std::string DragRound(float hubX, float hubY, int from, int to)
{
    auto at = [&](int degrees, float radius)
    {
        const double a = degrees * M_PI / 180.0;
        return std::to_string(std::lround(hubX + radius * std::cos(a))) + " " +
               std::to_string(std::lround(hubY + radius * std::sin(a)));
    };
    std::string lines = "@+30 mouse_move " + at(from, 45.0f) + "\n@+5 mouse_down " + at(from, 45.0f) + " left\n" +
                        "@+3 mouse_move " + at(from, 50.0f) + "\n@+3 mouse_move " + at(from, 55.0f) + "\n";
    const int step = to > from ? 15 : -15;
    for (int d = from + step; step > 0 ? d < to : d > to; d += step)
        lines += "@+3 mouse_move " + at(d, 55.0f) + "\n";
    return lines + "@+3 mouse_move " + at(to, 55.0f) + "\n@+3 mouse_up " + at(to, 55.0f) + " left\n@+60\n";
}

std::string ReadBlades()
{
    return ConsoleAfter({kLeftBlade, "getp Transformation Rotation", kRightBlade, "getp Transformation Rotation"});
}

std::vector<float> Numbers(const std::vector<std::string>& values)
{
    std::vector<float> numbers;
    for (const std::string& value : values)
        numbers.push_back(std::stof(value));
    return numbers;
}

// The playthrough's way from the tower's foot to the trap door's lid: the gallery's key dragged from the bar
// onto the lid's padlock.
std::string UnlockTheTrapDoor()
{
    const std::string foot = PlaythroughBetween("Foot from the tower", "Cellar");
    return foot.substr(0, foot.find("# In the foot's floor, the cellar's trap door: a click"));
}

std::string ReadCellar()
{
    std::vector<std::string> reads = {kCellarDark, kVisible, kBulbLit, kVisible, kCircuit, "getp Logic Finished"};
    for (const char* fuse : kFuses)
    {
        reads.push_back(std::string("cd \"") + fuse + "\"");
        reads.push_back("getp rotation_state");
    }
    return ConsoleAfter(reads);
}
} // namespace

TEST(DemoCellar, TheSicklesDraggedFreeOpenTheTrapDoorOnTheStepsDown)
{
    const std::string walk = PlaythroughTo("Foot from the tower");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come back down to the foot";
    // The left sickle dragged anticlockwise, against its arrow, stays hooked; dragged the right way but only
    // 45 degrees of its 90 and let go, it swings back. Then both are dragged free, the left clockwise and the
    // right anticlockwise, and the opened trap door takes the player down.
    const std::string play =
        walk + UnlockTheTrapDoor() + ConsoleAfter({"sound.logsounds 1"}, 5) +
        ConsoleAfter({kTrapDoor, "getp Logic m_CurState", kToCellar, kVisible, kTrapDoorGame, kVisible}) +
        ClickAfter(kTrapDoorX, kTrapDoorY, 20) + "@+30\n" + ConsoleAfter({kTrapDoorGame, kVisible}) +
        DragRound(kLeftHubX, kHubY, 0, -60) + ReadBlades() + DragRound(kLeftHubX, kHubY, 0, 45) +
        ReadBlades() + DragRound(kLeftHubX, kHubY, 0, 100) + DragRound(kRightHubX, kHubY, 180, 80) +
        "@+60\n" + ReadBlades() +
        ConsoleAfter({kTrapDoorGame, "getp Logic Finished", kVisible, kTrapDoor, "getp Logic m_CurState",
                      kToCellar, kVisible, kCommentLabel, "getp Caption"}) +
        ClickAfter(kTrapDoorX, kTrapDoorY, 30) + "@+60\n";
    const SDriverRun run = RunWalk("cellar-trapdoor", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    // Shut, its way down hidden and its close-up put away; the click brings the close-up.
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Open"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"0", "0", "1", "0", "1"}))
        << "the way down shows only once the lid is open, and the close-up goes with the solve";
    const std::vector<float> blades = Numbers(GetpValues(out, "Transformation.Rotation"));
    ASSERT_EQ(blades.size(), 6u) << out;
    // Against its arrow the left sickle does not turn, nor does the right one with it; let go short, it is
    // back home; dragged free, each stands a quarter turn its own way.
    EXPECT_NEAR(blades[0], 0.0f, 1e-4f);
    EXPECT_NEAR(blades[1], 0.0f, 1e-4f);
    EXPECT_NEAR(blades[2], 0.0f, 1e-3f);
    EXPECT_NEAR(blades[4], 1.5707964f, 1e-3f);
    EXPECT_NEAR(blades[5], -1.5707964f, 1e-3f);
    EXPECT_EQ(CountOf(out, "Sickle in right position! SickleBladeLeft"), 1u);
    EXPECT_EQ(CountOf(out, "Sickle in right position! SickleBladeRight"), 1u);
    EXPECT_EQ(CountOf(out, "TrapDoorGame OnSickleInserted"), 2u);
    EXPECT_EQ(CountOf(out, "Playing sound 'miss.snd'"), 2u) << "twice the left sickle was let go before it was free";
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_trapdoor_open"});
    EXPECT_EQ(
        FirstMissingInOrder(out, {"Start Minigame from \"TrapDoorGame\"", "Playing sound 'lever.snd'",
                                  "Playing mechanics sound TrapDoor_SickleTurn", "Playing sound 'miss.snd'",
                                  "TrapDoorGame OnSickleInserted", "TrapDoorGame OnSickleInserted",
                                  "Finish Minigame from \"TrapDoorGame\"", "TrapDoorGame OnFinished",
                                  "Playing sound 'door.snd'", "Playing sound 'steps.snd'",
                                  "Entering map demo.Bonus.LighthouseCellar"}),
        "");
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

// Until the key from the gallery's invitation case comes, the lid is padlocked: a click on it or on the
// padlock says so with the rattle and brings no close-up. The key dragged onto the padlock opens it (it drops
// from the hasp, the key used up), and the lid's click then brings the sickles.
TEST(DemoCellar, TheTrapDoorIsPadlockedUntilTheGallerysKeyOpensIt)
{
    const std::string walk = PlaythroughTo("Foot from the tower");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come back down to the foot";
    const std::string padlock = "cd \"3735928559:650:0:0:0:0:0:0:0:2:1\"";
    const std::string reads = "@+30\n" + ConsoleAfter({kCommentLabel, "getp Caption", kTrapDoorGame, kVisible,
                                                       padlock, "getp Logic m_CurState", kVisible});
    const std::string play = walk + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             ClickAfter(kTrapDoorX, kTrapDoorY, 20) + reads + ClickAfter(398.0f, 616.0f, 20) +
                             reads + UnlockTheTrapDoor() + reads + ClickAfter(kTrapDoorX, kTrapDoorY, 20) +
                             "@+30\n" + ConsoleAfter({kTrapDoorGame, kVisible});
    const SDriverRun run = RunWalk("cellar-padlock", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_foot_trap_locked", "demo_foot_trap_locked",
                                        "demo_foot_trap_unlocked"}));
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Default", "Open"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"0", "1", "0", "1", "0", "0", "1"}))
        << "the close-up shut and the padlock on the hasp until the key; then the padlock gone and the "
           "sickles up";
    EXPECT_EQ(CountOf(out, "Playing sound 'locked.snd'"), 2u);
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'locked.snd'", "Playing sound 'locked.snd'",
                                        "Playing sound 'safe_open.snd'",
                                        "foot: the gallery's key opens the trap door's padlock",
                                        "Start Minigame from \"TrapDoorGame\""}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "CStartMGAction::DoFireAction - TrapDoorGame"), 1u) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoCellar, TheFusesLaidAlongTheLineLightTheBulbAndTheCellar)
{
    const std::string walk = PlaythroughTo("Cellar");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come down to the cellar";
    // The box opened, the middle fuse first and the left one: two of three lit, the bulb stays dark. The right
    // one clicked twice within its half-second turn turns once, and the line is whole.
    std::string play = walk + ConsoleAfter({"sound.logsounds 1"}, 5) + ReadCellar() +
                       ClickAfter(kFuseBoxX, kFuseBoxY, 20) + ClickAfter(kFuseX[1], kFuseY, 40) +
                       ClickAfter(kFuseX[0], kFuseY, 40) + "@+60\n" + ReadCellar() +
                       ClickAfter(kFuseX[2], kFuseY, 40) + ClickAfter(kFuseX[2], kFuseY, 10) + "@+120\n" +
                       ReadCellar() + ConsoleAfter({kFuseBox, "getp Logic m_CurState", kCommentLabel, "getp Caption"});
    const SDriverRun run = RunWalk("cellar-fuses", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    // For each read: the dark, the lit bulb, then the circuit's finish and the three fuses' states.
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"1", "0", "1", "0", "0", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1"}));
    EXPECT_EQ(GetpValues(out, "rotation_state"),
              (std::vector<std::string>{"1", "3", "1", "2", "0", "1", "2", "0", "2"}));
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), std::vector<std::string>{"Open"});
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_cellar_lit"});
    EXPECT_EQ(CountOf(out, "LampCable OnPowerTurnedOn"), 1u);
    EXPECT_EQ(CountOf(out, "Playing sound 'click.snd'"), 4u) << "each click on a fuse";
    EXPECT_EQ(CountOf(out, "Playing sound 'closeup.snd'"), 1u) << "the box's circuit coming close";
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'door.snd'", "Start Minigame from \"FuseCircuit\"",
                                        "LampCable OnPowerTurnedOn: the bulb lights", "Playing sound 'lamp_on.snd'",
                                        "Finish Minigame from \"FuseCircuit\"", "FuseCircuit OnFinished",
                                        "Playing sound 'solved.snd'"}),
              "");
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoCellar, TheSkipLaysTheFusesAlongTheLineAndLightsTheCellar)
{
    const std::string walk = PlaythroughTo("Cellar");
    ASSERT_FALSE(walk.empty());
    // The box opened, and once the skip has charged, the HUD's skip (at 890, 20) and its question's OK.
    const std::string play = walk + ClickAfter(kFuseBoxX, kFuseBoxY, 20) + "@+300\n" + ClickAfter(950.0f, 42.0f, 30) +
                             ClickAfter(432.0f, 458.0f, 30) + "@+120\n" + ReadCellar();
    const SDriverRun run = RunWalk("cellar-skip", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_NE(out.find("Skipping MG FuseCircuit"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "rotation_state"), (std::vector<std::string>{"2", "0", "2"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(CountOf(out, "FuseCircuit OnFinished"), 1u);
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The strongbox in the dark only says so. Lit, its close-up opens: three to the right twice and again fixes
// D, G and J, a wrong code: the lid stays shut and the wheel and letters turn back. Then three to the right,
// three more (a slip, taken back by the undo button), two to the left and four to the right: D, B, F opens
// the lid on the log book, whose click reads its last page.
TEST(DemoCellar, TheStrongboxOpensOnTheChalkedTurnsAndAWrongCodeTurnsItBack)
{
    const std::string walk = PlaythroughTo("Cellar");
    ASSERT_FALSE(walk.empty());
    // lighthousecellar.xml: the strongbox on the floor, its close-up at (252, 140) and its buttons.
    const auto box = [] { return ClickAfter(905.0f, 645.0f, 20); };
    const auto right3 = [] { return ClickAfter(696.0f, 416.0f, 90); };
    const auto right4 = [] { return ClickAfter(696.0f, 506.0f, 90); };
    const auto left2 = [] { return ClickAfter(328.0f, 416.0f, 90); };
    const auto undo = [] { return ClickAfter(718.0f, 266.0f, 90); };
    const std::string game = "cd \"3735928559:231:0:0:0:0:0:0:0:132:10\"";
    std::vector<std::string> letters;
    for (int i = 0; i < 3; ++i)
        for (const std::string& line :
             {"cd \"3735928559:231:0:0:0:0:0:0:0:132:7" + std::to_string(i) + "\"", std::string("getp current")})
            letters.push_back(line);
    const std::string play =
        walk + ConsoleAfter({"sound.logsounds 1"}, 5) + box() + ConsoleAfter({kCommentLabel, "getp Caption"}, 10) +
        ClickAfter(kFuseBoxX, kFuseBoxY, 20) + ClickAfter(kFuseX[0], kFuseY, 40) + ClickAfter(kFuseX[1], kFuseY, 40) +
        ClickAfter(kFuseX[2], kFuseY, 40) + "@+120\n" + box() + ConsoleAfter({kCommentLabel, "getp Caption"}, 10) +
        SolveFuseRack() + box() + right3() + right3() + right3() + "@+120\n" +
        ConsoleAfter(letters) + right3() + right3() + undo() + left2() + right4() + "@+120\n" + ConsoleAfter(letters) +
        ConsoleAfter({game, "getp Logic Finished", "getp \"|General|Graphics\" Visible"}) +
        ClickAfter(905.0f, 627.0f, 30) + "@+30\n";
    const SDriverRun run = RunWalk("cellar-strongbox", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"), (std::vector<std::string>{"demo_strongbox_dark", "demo_strongbox_flooded"}));
    // After the wrong code the reset turned every letter back to A; then D, B, F.
    EXPECT_EQ(GetpValues(out, "current"), (std::vector<std::string>{"0", "0", "0", "3", "1", "5"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), std::vector<std::string>{"0"});
    EXPECT_EQ(CountOf(out, "SafeGame OnBadCode"), 1u);
    EXPECT_EQ(CountOf(out, "SafeGame OnGoodCode"), 1u);
    EXPECT_EQ(CountOf(out, "Playing sound 'minigame_BasementSafe_RotateWheel_3.snd'"), 6u);
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'locked.snd'", "FuseCircuit OnFinished",
                                        "Playing sound 'splash.snd'", "FuseRackGame OnFinished",
                                        "Start Minigame from \"SafeGame\"", "SafeGame OnBadCode",
                                        "Playing sound 'wrong.snd'",
                                        "Playing sound 'minigame_BasementSafe_RotateWheel_4.snd'",
                                        "Playing sound 'click.snd'",
                                        "Playing sound 'minigame_BasementSafe_RotateWheel_2.snd'",
                                        "Playing sound 'minigame_BasementSafe_RotateWheel_4.snd'", "SafeGame OnGoodCode",
                                        "Finish Minigame from \"SafeGame\"", "SafeGame OnFinished",
                                        "Playing sound 'safe_open.snd'", "LogBook OnUse", "Playing sound 'page_flip.snd'"}),
              "");
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}
// The pump's fuse rack: in the dark a click on it only says so. Lit, its close-up shows five sockets, the
// upper left lit; a fuse let go on a dull socket goes back to the tray (miss.snd) and the board is as before;
// the five fuses dragged in their one order (each a plug's click) fill the rack: the pump runs, the water round
// the strongbox drains, and the close-up goes.
TEST(DemoCellar, TheFusesDraggedIntoThePumpsRackInTheirOrderDrainTheWater)
{
    const std::string walk = PlaythroughTo("Cellar");
    ASSERT_FALSE(walk.empty());
    const std::string reads = ConsoleAfter({kRackGame, "getp GameState", kWater, kVisible, kPumpRunning, kVisible});
    const std::string play =
        walk + ConsoleAfter({"sound.logsounds 1"}, 5) + ClickAfter(kRackX, kRackY, 20) +
        ConsoleAfter({kCommentLabel, "getp Caption"}, 10) + ClickAfter(kFuseBoxX, kFuseBoxY, 20) +
        ClickAfter(kFuseX[0], kFuseY, 40) + ClickAfter(kFuseX[1], kFuseY, 40) + ClickAfter(kFuseX[2], kFuseY, 40) +
        "@+120\n" + ClickAfter(kRackX, kRackY, 20) + FuseInto(0, 2, 1) + "@+20\n" + reads + FuseInto(0, 0, 0) +
        FuseInto(1, 1, 0) + FuseInto(2, 1, 1) + FuseInto(3, 2, 1) + FuseInto(4, 2, 0) + "@+120\n" + reads;
    const SDriverRun run = RunWalk("cellar-fuserack", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_fuserack_dark"});
    // x-major: (0, 0), (0, 1) broken, (1, 0), (1, 1), (2, 0), (2, 1).
    EXPECT_EQ(GetpValues(out, "GameState"), (std::vector<std::string>{"2|0|1|1|1|1", "3|0|3|3|3|3"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"1", "0", "0", "1"}));
    EXPECT_EQ(CountOf(out, "Playing sound 'plug_in.snd'"), 5u);
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'locked.snd'", "FuseCircuit OnFinished",
                                        "Start Minigame from \"FuseRackGame\"", "Playing sound 'miss.snd'",
                                        "Playing sound 'plug_in.snd'", "FuseRackGame OnFinished",
                                        "Playing sound 'tide.snd'"}),
              "");
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

namespace
{
// lighthousecellar.xml: the oil tank's valve box on the tank by the right wall, the pipe tank's close-up (its
// frame at 322, 150: cells of 100, their middles from 412, 270) and the riser up the wall.
std::string Object420(const std::string& rest)
{
    return "cd \"3735928559:420:0:0:0:0:0:0:0:" + rest + "\"";
}
const std::string kValveBox = Object420("3:1");
const std::string kPipeTank = Object420("3:30");
const std::string kRiser = Object420("3:21");
constexpr float kValveX = 660.0f, kValveY = 375.0f;
const char* const kPipeSteps = "# In the bulb's light the oil tank by the right wall";
const char* const kUpSteps = "# Up the steps to the foot.";

float CellX(int column)
{
    return 412.0f + 100.0f * static_cast<float>(column);
}
float CellY(int row)
{
    return 270.0f + 100.0f * static_cast<float>(row);
}

// The nine pieces' turns, row by row, and the tank's finish.
std::string ReadPipes()
{
    std::vector<std::string> reads;
    for (int piece = 31; piece <= 39; ++piece)
    {
        reads.push_back(Object420("3:" + std::to_string(piece)));
        reads.push_back("getp rotation_state");
    }
    reads.push_back(kPipeTank);
    reads.push_back("getp Logic Finished");
    return ConsoleAfter(reads);
}
} // namespace

TEST(DemoCellar, TheValveBoxWaitsForTheBulbAndThePipesJoinedLeadTheOilUpToTheLampRoom)
{
    const std::string walk = PlaythroughTo("Cellar");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come down to the cellar";
    const std::string cellar = PlaythroughBetween("Cellar", "Foot from the cellar");
    const size_t pipes = cellar.find(kPipeSteps);
    ASSERT_NE(pipes, std::string::npos);
    const std::string before = cellar.substr(0, pipes);
    const std::string steps = cellar.substr(pipes, cellar.find(kUpSteps) - pipes);
    // In the dark the valve box is a remark and a rattle; the pieces as the cellar's first visit deals them,
    // then the playthrough's three clicks, and the box clicked again once the oil has risen.
    const std::string play = walk + ConsoleAfter({"sound.logsounds 1"}, 5) + ClickAfter(kValveX, kValveY, 20) +
                             "@+30\n" + ConsoleAfter({kCommentLabel, "getp Caption", kPipeTank, kVisible}) + before +
                             ReadPipes() + ConsoleAfter({kRiser, kVisible}) + steps + ReadPipes() +
                             ConsoleAfter({kValveBox, "getp Logic m_CurState", kRiser, kVisible, kPipeTank, kVisible,
                                           kCommentLabel, "getp Caption"}) +
                             ClickAfter(kValveX, kValveY, 30) + "@+30\n" +
                             ConsoleAfter({kCommentLabel, "getp Caption"});
    const SDriverRun run = RunWalk("cellar-pipes", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"), (std::vector<std::string>{"demo_pipe_tank_dark", "demo_pipe_tank_done",
                                                                    "demo_pipe_tank_risen"}));
    // Row by row; the inlet (lower left) and the riser's end (upper right) are fixed at their turn. The top
    // piece twice round to bend the upright pipes over into the riser; the rest as dealt.
    EXPECT_EQ(GetpValues(out, "rotation_state"),
              (std::vector<std::string>{"3", "2", "0", "1", "0", "1", "0", "0", "0", //
                                        "3", "0", "0", "1", "0", "1", "0", "0", "0"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), std::vector<std::string>{"Risen"});
    // Hidden in the dark; the riser dark until the oil rises; the close-up gone with the finish.
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "0", "1", "0"}));
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'locked.snd'", "FuseCircuit OnFinished",
                                        "Start Minigame from \"PipeTank\"",
                                        "Playing sound 'gear.snd'", "PipeTank OnSolved",
                                        "Playing sound 'splash.snd'", "Finish Minigame from \"PipeTank\"",
                                        "PipeTank OnFinished", "Playing sound 'solved.snd'"}),
              "");
    EXPECT_EQ(CountOf(out, "Playing sound 'gear.snd'"), 2u) << "each turn's end is heard once";
    EXPECT_EQ(CountOf(out, "PipeTank OnSolved"), 1u);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoCellar, TheTanksInletNeverTurnsAndTheSkipTurnsEveryPipeHome)
{
    const std::string walk = PlaythroughTo("Cellar");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come down to the cellar";
    const std::string cellar = PlaythroughBetween("Cellar", "Foot from the cellar");
    const std::string before = cellar.substr(0, cellar.find(kPipeSteps));
    // The tank opened; a click on the fixed inlet turns nothing, one on the top middle piece turns it a quarter
    // (still short of the riser); once charged, the HUD's skip and its OK turn every piece home.
    const std::string play = walk + ConsoleAfter({"sound.logsounds 1"}, 5) + before +
                             ClickAfter(kValveX, kValveY, 20) + "@+40\n" + ClickAfter(CellX(0), CellY(2), 20) +
                             ClickAfter(CellX(1), CellY(0), 20) + "@+40\n" + ReadPipes() + "@+200\n" +
                             ClickAfter(950.0f, 42.0f, 30) + ClickAfter(432.0f, 458.0f, 30) + "@+180\n" + ReadPipes() +
                             ConsoleAfter({kRiser, kVisible});
    const SDriverRun run = RunWalk("cellar-pipes-skip", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "rotation_state"),
              (std::vector<std::string>{"3", "3", "0", "1", "0", "1", "0", "0", "0", //
                                        "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), std::vector<std::string>{"1"});
    EXPECT_EQ(FirstMissingInOrder(out, {"Skipping MG PipeTank", "PipeTank OnFinished"}), "");
    EXPECT_EQ(CountOf(out, "PipeTank OnFinished"), 1u);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoCellar

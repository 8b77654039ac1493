// The clock room end to end: the player climbs the foot's stair as the playthrough does. A hint there names
// the back plate's knob; the two ways up are shut and say so; the knob, dragged along the plate's groove,
// passes the gear (a quarter turn in half a second, read from the gear while it turns) to the latch, which
// frees the pendulum and starts the chime; the chime's blue hook refuses the red bell, and two drags hang the
// bells so that each cord joins one colour: the chime rings and wakes the music box, whose tune struck back
// opens the hatch; grandfather's puzzle box,
// its upper bar lifted by a click on its arrow and its L dragged onto the brass outline, opens on the clock's
// key, which winds the clock; its weight's ball, the gear behind it turned a quarter by its left knob, is led
// by the pointer up the track to the star, and the weight drops and wakes the dial; the dial's sun window set
// to nine and its moon window to three set the hours; the face's picture, its twelve cells of a gear filled
// in, frees the hands' gearwork; the loose gear of the hands' train carried onto its empty pin turns the hands, which strike the clock and open the stair gate; the ladder then leads up to the
// observatory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoClockRoom
{
namespace
{
std::string Cd(const char* id)
{
    return std::string("cd \"3735928559:210:0:0:0:0:0:0:0:") + id + "\"";
}

// The console lines that read, in this order: the pendulum held and free, the hatch open, the stair gate open,
// the key in the open box and in the clock; whether the chime, the dial and the puzzle box run and are
// finished.
std::string ReadRoom()
{
    return ConsoleAfter({Cd("1:41"), "getp \"|General|Graphics\" Visible", Cd("1:42"),
                         "getp \"|General|Graphics\" Visible", Cd("4:11"), "getp \"|General|Graphics\" Visible",
                         Cd("4:22"), "getp \"|General|Graphics\" Visible", Cd("5:50"),
                         "getp \"|General|Graphics\" Visible", Cd("5:70"), "getp \"|General|Graphics\" Visible",
                         Cd("2:0"), "getp Logic Active", "getp Logic Finished", Cd("3:0"), "getp Logic Active",
                         "getp Logic Finished", Cd("5:10"), "getp Logic Active", "getp Logic Finished"});
}

std::string Drag(const std::vector<std::pair<int, int>>& points, int hold)
{
    std::string lines = "@+5 mouse_move " + std::to_string(points[0].first) + " " + std::to_string(points[0].second) +
                        "\n@+5 mouse_down " + std::to_string(points[0].first) + " " +
                        std::to_string(points[0].second) + " left\n";
    for (size_t i = 1; i < points.size(); ++i)
        lines += "@+3 mouse_move " + std::to_string(points[i].first) + " " + std::to_string(points[i].second) + "\n";
    return lines + "@+" + std::to_string(hold) + " mouse_up " + std::to_string(points.back().first) + " " +
           std::to_string(points.back().second) + " left\n";
}

// The face's picture opened by its plate and filled in, its twelve cells of a gear from the top row down.
std::string FillFacePictureAfter(int after)
{
    static const int kGear[][2] = {{0, 2}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1},
                                   {2, 3}, {2, 4}, {3, 1}, {3, 2}, {3, 3}, {4, 2}};
    std::string lines = ClickAfter(760.0f, 252.0f, after) + "@+40\n";
    for (const auto& cell : kGear)
        lines += ClickAfter(466.0f + 48.0f * static_cast<float>(cell[1]), 338.0f + 48.0f * static_cast<float>(cell[0]), 10);
    return lines + "@+60\n";
}

// The seconds stamp of the first log line after `from` that holds the text, -1 when there is none.
double StampOf(const std::string& out, const std::string& text, size_t from = 0)
{
    const size_t at = out.find(text, from);
    if (at == std::string::npos)
        return -1.0;
    const size_t open = out.rfind('[', at);
    const size_t colon = out.find(':', open);
    return std::strtod(out.c_str() + colon + 1, nullptr);
}
} // namespace

TEST(DemoClockRoom, ThePlateTheChimeAndTheDialOpenTheWaysUpOneAfterAnother)
{
    std::string walk = PlaythroughTo("Clock room");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the clock room";
    // The hint button, over the running back plate, says in a comment what to do with it.
    walk += ClickAfter(980.0f, 660.0f, 20) + ConsoleAfter({"cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"", "getp Caption"}, 30);
    // Both ways up are shut while the chime and the clock are silent: a click on either keeps the player here.
    walk += ClickAfter(950.0f, 350.0f, 20) + ClickAfter(740.0f, 510.0f, 40) + "@+40\n" + ReadRoom();
    // The knob from its start over the gear, the gear read before, during and after its turn.
    walk += ConsoleAfter({Cd("1:20"), "getp Transformation Rotation"}) + "@+5 mouse_move 120 430\n" +
            "@+5 mouse_down 120 430 left\n@+3 mouse_move 180 430\n@+3 mouse_move 260 330\n" +
            ConsoleAfter({"getp Transformation Rotation"}, 1) + ConsoleAfter({"getp Transformation Rotation"}, 44) +
            ConsoleAfter({"getp Transformation Rotation"}, 15) + ConsoleAfter({"getp Transformation Rotation"}, 40) +
            "@+5 mouse_move 300 280\n@+60 mouse_move 400 310\n@+60 mouse_up 400 310 left\n@+40\n" +
            ConsoleAfter({Cd("1:22"), "getp Transformation Position"}) + ReadRoom();
    // The red bell tried on the blue hook flies back to the top one; then the two drags that ring the chime.
    walk += Drag({{530, 202}, {500, 280}, {470, 340}, {460, 366}}, 5) + "@+40\n" +
            ConsoleAfter({Cd("2:21"), "getp Transformation Position"}) + Drag({{460, 366}, {530, 366}, {600, 366}}, 5) +
            "@+40\n" + ReadRoom() + Drag({{600, 366}, {570, 290}, {530, 202}}, 5) + "@+60\n" + ReadRoom();
    // The chime wakes the music box, whose tune struck back on its bells, east, south, west and north, opens
    // the hatch.
    walk += ClickAfter(844.0f, 62.0f, 10) + ClickAfter(616.0f, 384.0f, 200) + ClickAfter(512.0f, 488.0f, 20) +
            ClickAfter(408.0f, 384.0f, 20) + ClickAfter(512.0f, 280.0f, 20) + "@+60\n";
    // The puzzle box: the upper bar's top arrow lifts it to the top row, one drag takes the L two cells right
    // onto its outline; the L's and the bar's cells are read, then the key winds the clock.
    walk += ClickAfter(145.0f, 615.0f, 10) + ClickAfter(632.0f, 330.0f, 40) +
            Drag({{392, 264}, {420, 264}, {480, 264}, {540, 264}, {556, 264}}, 10) + "@+60\n" +
            ConsoleAfter({Cd("5:12"), "getp \"Current grid position X\"", "getp \"Current grid position Y\"", Cd("5:13"),
                          "getp \"Current grid position X\"", "getp \"Current grid position Y\""}) +
            ReadRoom() + ClickAfter(145.0f, 611.0f, 10) + "@+60\n" + ReadRoom();
    // The weight's track: the left knob turns the gear's slot along the groove, the pointer leads the ball
    // up through the gear to the star.
    walk += ClickAfter(368.0f, 384.0f, 10) + "@+45 mouse_move 512 360\n@+200 mouse_move 665 231\n@+150\n" + ReadRoom();
    // The dial: the sun's window three times to nine, the moon's once to three.
    for (int i = 0; i < 3; ++i)
        walk += ClickAfter(696.0f, 250.0f, 30);
    walk += "@+30\n" + ReadRoom() + ClickAfter(824.0f, 250.0f, 10) + "@+60\n" + ReadRoom();
    // The face's picture filled in frees the hands' gearwork, which opens their train; the loose gear carried
    // from the shelf onto the middle pin.
    walk += FillFacePictureAfter(10) + ClickAfter(760.0f, 322.0f, 10) + ClickAfter(512.0f, 504.0f, 40) +
            "@+20 mouse_move 508 420\n@+10 mouse_move 502 334\n" + ClickAfter(502.0f, 334.0f, 10) + "@+90\n" +
            ReadRoom() + ClickAfter(950.0f, 350.0f, 10) + "@+100\n";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("clockroom-walk.input", walk),
                                         std::string(), "clockroom-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t entered = out.find("Entering map demo.Bonus.ClockRoom");
    ASSERT_NE(entered, std::string::npos) << out;
    EXPECT_EQ(out.find("Entering map demo.Bonus.Observatory"),
              out.rfind("Entering map demo.Bonus.Observatory"))
        << "the hatch let the player up before the chime";
    EXPECT_EQ(out.find("Entering map demo.Bonus.LampRoom"), std::string::npos)
        << "the stair gate let the player up";
    EXPECT_NE(out.find("Entering map demo.Bonus.Observatory", entered), std::string::npos)
        << "the open hatch leads to the observatory";

    // The gear turns a quarter, right, in half a second of the fixed clock while the knob flies over it.
    const std::vector<float> rotation = PropertyReadings(out, "Transformation.Rotation");
    ASSERT_EQ(rotation.size(), 5u) << out;
    EXPECT_FLOAT_EQ(rotation[0], 0.0f);
    EXPECT_FLOAT_EQ(rotation[1], 0.0f) << "the knob has not reached the gear yet";
    EXPECT_GT(rotation[2] + rotation[3], 0.0f) << "the gear was read while it turned";
    EXPECT_NEAR(rotation[4], 1.5708f, 1e-3f);
    const double turnStart = StampOf(out, "LAB: RotateRight90 BackPlateGear", entered);
    const double turnEnd = StampOf(out, "LAB: CheckSolution (BackPlateGear)", entered);
    ASSERT_GT(turnStart, 0.0);
    EXPECT_NEAR(turnEnd - turnStart, 0.5, 0.02);
    const std::vector<std::string> steps = {"LAB: current GearPoint", "LAB: RotateRight90 BackPlateGear",
                                            "LAB: current AbovePoint", "LAB: current LatchPoint",
                                            "BackPlate OnFinished: the pendulum swings free",
                                            "Starting 'CSwapComplexSymbols' minigame", "Chime OnFinished: the chime rings",
                                            "MusicBoxTune OnFinished: the tune lifts the hatch's catch",
                                            "Starting 'CSliderMinigame' minigame", "BoxBoard OnSolved: the L is home",
                                            "BoxGame OnFinished: the box opens on the clock's key",
                                            "ClockKey OnUse: the key winds the clock",
                                            "WeightTrack OnFinished: the weight drops",
                                            "Starting 'CCheckConditionsMinigame' minigame",
                                            "Dial OnFinished: the hours are set",
                                            "FacePicture OnFinished: the picture shows a gear",
                                            "HandsTrain OnFinished: the hands turn"};
    // Counted in the room: a walk played from the start went through the house, whose workshop has a dial of
    // its own.
    const std::string room = out.substr(entered);
    EXPECT_EQ(FirstMissingInOrder(room, steps), "");
    EXPECT_NE(room.find("Found Hint On Minigame: BackPlate"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_hint_backplate"});
    EXPECT_EQ(CountOf(room, "BackPlate OnFinished"), 1u);
    EXPECT_EQ(CountOf(room, "Chime OnFinished"), 1u);
    EXPECT_EQ(CountOf(room, "Dial OnFinished"), 1u);
    EXPECT_EQ(CountOf(room, "BoxBoard OnSolved"), 1u);
    EXPECT_EQ(CountOf(room, "BoxGame OnFinished"), 1u);
    EXPECT_EQ(CountOf(room, "Skipping MG BoxGame"), 0u);
    // The L's pivot on the outline's top cell, the upper bar lifted to the top row.
    EXPECT_EQ(GetpValues(out, "Current grid position X"), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(GetpValues(out, "Current grid position Y"), (std::vector<std::string>{"0", "0"}));

    // The knob rests on the latch, the red bell back on its own hook after the blue one refused it.
    const std::vector<std::string> positions = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(positions.size(), 2u) << out;
    EXPECT_EQ(positions[0], "360:310");
    EXPECT_EQ(positions[1], "530:202");

    // Per reading: pendulum held, free, hatch open, gate open, key in the box, key in the clock; chime, dial
    // and box each running and finished.
    const std::vector<std::string> visible = GetpValues(out, "Visible");
    const std::vector<std::string> active = GetpValues(out, "Logic.Active");
    const std::vector<std::string> finished = GetpValues(out, "Logic.Finished");
    ASSERT_EQ(visible.size(), 10u * 6u) << out;
    ASSERT_EQ(active.size(), 10u * 3u);
    ASSERT_EQ(finished.size(), 10u * 3u);
    const struct
    {
        const char* moment;
        const char* held;
        const char* free;
        const char* hatch;
        const char* gate;
        const char* keyInBox;
        const char* keyWound;
        const char* chimeRuns;
        const char* chimeDone;
        const char* dialRuns;
        const char* dialDone;
        const char* boxRuns;
        const char* boxDone;
    } kMoments[] = {
        {"on entering", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
        {"the pendulum free", "0", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "0"},
        {"after one drag", "0", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "0"},
        {"the chime rung: the hatch waits for the tune", "0", "1", "0", "0", "0", "0", "0", "1", "0", "0", "0", "0"},
        {"the box open on its key", "0", "1", "1", "0", "1", "0", "0", "1", "0", "0", "0", "1"},
        {"the clock wound, its weight caught", "0", "1", "1", "0", "0", "1", "0", "1", "0", "0", "0", "1"},
        {"the weight dropped: the dial wakes", "0", "1", "1", "0", "0", "1", "0", "1", "1", "0", "0", "1"},
        {"the moon's window still at twelve", "0", "1", "1", "0", "0", "1", "0", "1", "1", "0", "0", "1"},
        {"the hours set: the hands wait", "0", "1", "1", "0", "0", "1", "0", "1", "0", "1", "0", "1"},
        {"the hands turned: the clock struck", "0", "1", "1", "1", "0", "1", "0", "1", "0", "1", "0", "1"},
    };
    for (size_t i = 0; i < std::size(kMoments); ++i)
    {
        const auto& m = kMoments[i];
        EXPECT_EQ(visible[6 * i], m.held) << m.moment;
        EXPECT_EQ(visible[6 * i + 1], m.free) << m.moment;
        EXPECT_EQ(visible[6 * i + 2], m.hatch) << m.moment;
        EXPECT_EQ(visible[6 * i + 3], m.gate) << m.moment;
        EXPECT_EQ(visible[6 * i + 4], m.keyInBox) << m.moment;
        EXPECT_EQ(visible[6 * i + 5], m.keyWound) << m.moment;
        EXPECT_EQ(active[3 * i], m.chimeRuns) << m.moment;
        EXPECT_EQ(finished[3 * i], m.chimeDone) << m.moment;
        EXPECT_EQ(active[3 * i + 1], m.dialRuns) << m.moment;
        EXPECT_EQ(finished[3 * i + 1], m.dialDone) << m.moment;
        EXPECT_EQ(active[3 * i + 2], m.boxRuns) << m.moment;
        EXPECT_EQ(finished[3 * i + 2], m.boxDone) << m.moment;
    }
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A stuck player skips each of the seven with the HUD's skip and its question's OK, once its bar has filled:
// the skips still open the ways up. The back plate puts its knob on the latch and its gear turned a quarter,
// the chime hangs every bell on its own hook, the music box opens the hatch as its tune would, the puzzle
// box, skipped, opens on its key all the same (its pieces stay where they were: a slider's skip moves none),
// and the dial, woken by the key, which a skip alone does not end, turns its two windows to their hours, whose
// right numerals then end it; the weight's track puts its ball on the star, the face's picture fills in its
// gear, and the hands' train sets its loose gear on the middle pin.
TEST(DemoClockRoom, SkippedThePuzzlesStillFreeThePendulumRingTheChimeAndStrikeTheClock)
{
    std::string walk = PlaythroughTo("Clock room");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the clock room";
    for (int i = 0; i < 2; ++i)
        walk += ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30);
    // The music box the chime wakes, opened and skipped.
    walk += ClickAfter(844.0f, 62.0f, 60) + ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30);
    // The box's puzzle opened by a click on the box and skipped, the key used, the dial skipped.
    walk += ClickAfter(145.0f, 615.0f, 60) + ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30) +
            ClickAfter(145.0f, 611.0f, 60) + ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30) +
            ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30);
    // The face's picture opened by its plate and skipped, then the hands' train from its gearwork.
    walk += ClickAfter(760.0f, 252.0f, 60) + ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30);
    walk += ClickAfter(760.0f, 322.0f, 60) + ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30);
    walk += "@+60\n" +
            ConsoleAfter({Cd("5:12"), "getp \"Current grid position X\""}) +
            ConsoleAfter({Cd("1:20"), "getp Transformation Rotation", Cd("1:22"), "getp Transformation Position",
                          Cd("2:20"), "getp Transformation Position", Cd("2:21"), "getp Transformation Position",
                          Cd("2:22"), "getp Transformation Position", Cd("3:40"), "getp \"Current Position\"",
                          Cd("3:41"), "getp \"Current Position\""}) +
            ReadRoom();
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("clockroom-skips.input", walk),
                                         std::string(), "clockroom-skips");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t entered = out.find("Entering map demo.Bonus.ClockRoom");
    ASSERT_NE(entered, std::string::npos) << out;
    EXPECT_EQ(FirstMissingInOrder(out.substr(entered),
                                  {"Skipping MG BackPlate", "BackPlate OnFinished", "Skipping MG Chime",
                                   "Chime OnFinished", "Skipping MG MusicBoxTune", "MusicBoxTune OnFinished",
                                   "Skipping MG BoxGame", "BoxGame OnFinished",
                                   "ClockKey OnUse", "Skipping MG WeightTrack", "WeightTrack OnFinished",
                                   "Skipping MG Dial", "Dial OnFinished", "Skipping MG FacePicture",
                                   "FacePicture OnFinished", "Skipping MG HandsTrain",
                                   "PinMiddle OnGearAttached", "HandsTrain OnFinished"}),
              "")
        << out;
    const std::vector<float> rotation = PropertyReadings(out, "Transformation.Rotation");
    ASSERT_EQ(rotation.size(), 1u) << out;
    EXPECT_NEAR(rotation[0], 1.5708f, 1e-3f) << "the skip turns the gear as the knob would";
    // The knob on the latch; the great bell on the top hook, the red on the right, the blue on the left.
    EXPECT_EQ(GetpValues(out, "Transformation.Position"),
              (std::vector<std::string>{"360:310", "530:202", "600:366", "460:366"}));
    EXPECT_EQ(GetpValues(out, "Current Position"), (std::vector<std::string>{"3", "1"})) << "IX and III";
    EXPECT_EQ(CountOf(out, "BoxBoard OnSolved"), 0u) << "the skipped box was not solved";
    EXPECT_EQ(GetpValues(out, "Current grid position X"), std::vector<std::string>{"0"}) << "the L stayed put";
    // Pendulum held, free, hatch open, gate open, the key gone from the box into the clock; the chime, the
    // dial and the box each finished, none running.
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "1", "1", "1", "0", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.Active"), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_EQ(FirstErrorLine(out), "");
}
// The weight's ball track and the hands' gear train as the playthrough plays them: the key starts the track,
// the left knob turns its gear a quarter (its slot along the groove, the gate point free), the ball led by
// the pointer's moves runs up through the gear to the star and the weight drops, which wakes the dial; the
// hours set, the gearwork under the dial opens the train, whose loose gear, carried from the shelf to the
// empty pin, meshes the motor with the hands: they turn, the clock strikes and the stair gate opens.
TEST(DemoClockRoom, TheBallReachesTheStarAndTheLooseGearTurnsTheHands)
{
    std::string walk = PlaythroughToGoingOnFrom("Lamp room", "Clock room");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the lamp room";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("clockroom-gears.input", walk),
                                         std::string(), "clockroom-gears");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t entered = out.find("Entering map demo.Bonus.ClockRoom");
    ASSERT_NE(entered, std::string::npos) << out;
    EXPECT_EQ(FirstMissingInOrder(
                  out.substr(entered),
                  {"ClockKey OnUse: the key winds the clock", "Starting 'CGearsMinigame' minigame",
                   "TrackGear On solved: the groove lies along the track",
                   "WeightTrack OnFinished: the weight drops", "Starting 'CCheckConditionsMinigame' minigame",
                   "Dial OnFinished: the hours are set", "Starting 'CGears2Minigame' minigame",
                   "PinMiddle OnGearAttached: the gear meshes", "HandsTrain OnFinished: the hands turn",
                   "Entering map demo.Bonus.LampRoom"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "WeightTrack OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "HandsTrain OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "Skipping MG"), 0u) << "both were played, not skipped";
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The ball held at the gear's gate while the slot lies across, the hands' gearwork silent before the hours
// are set, and both kinds skipped by a stuck player: the skip turns the gear to its solution and puts the
// ball on the star, and the train's skip sets the loose gear on its pin, so the hands turn all the same.
TEST(DemoClockRoom, TheGateHoldsTheBallUntilTheGearTurnsAndBothSkipsStillOpenTheWay)
{
    const std::string script = PlaythroughTo("Observatory");
    ASSERT_FALSE(script.empty());
    // Up to the key's click, then the pointer pulls the ball up toward the gear without turning it.
    const size_t key = script.rfind("@+10 mouse_move 145 611");
    ASSERT_NE(key, std::string::npos);
    std::string walk = script.substr(0, key) + ClickAfter(760.0f, 322.0f, 10) +
                       ConsoleAfter({"cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"", "getp Caption"}, 30) +
                       ClickAfter(145.0f, 611.0f, 40) + "@+30 mouse_move 512 360\n@+200\n" +
                       ConsoleAfter({"cd \"3735928559:350:0:0:0:0:0:0:0:1:30\"", "getp Transformation Position"}) +
                       ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30) + "@+60\n" +
                       ConsoleAfter({"getp Transformation Position"});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("clockroom-gate.input", walk),
                                         std::string(), "clockroom-gate");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t entered = out.find("Entering map demo.Bonus.ClockRoom");
    ASSERT_NE(entered, std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_clock_hands_too_soon"})
        << "the gearwork waits for the hours";
    // Held at the gate point, then on the star after the skip (places on the track's plate).
    EXPECT_EQ(GetpValues(out, "Transformation.Position"), (std::vector<std::string>{"200:200", "340:60"})) << out;
    EXPECT_EQ(FirstMissingInOrder(out.substr(entered), {"Skipping MG WeightTrack", "TrackGear On solved",
                                                        "WeightTrack OnFinished: the weight drops",
                                                        "Starting 'CCheckConditionsMinigame' minigame"}),
              "")
        << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
// The face's picture as a player meets it: before the hours are set its plate stays shut and says so; with
// the hours set the hands' gearwork is held until the picture is filled in. A click on the plate opens the
// board over the room, its numbers written beside the rows and above the columns; a wrong cell tapped and
// tapped again goes blank, the middle row filled in locks, and a tap on its gap shows the red cross with the
// lock's rattle instead of filling it. The twelve cells of the gear fill the picture: the board goes, the
// plate shows the gear in gold, and the gearwork opens the hands' train.
TEST(DemoClockRoom, TheFacePictureFilledInFreesTheHandsGearwork)
{
    const std::string script = PlaythroughTo("Lamp room");
    ASSERT_FALSE(script.empty()) << "the playthrough does not come to the lamp room";
    const size_t dial = script.find("# The clock's dial has two windows");
    const size_t picture = script.find("# The hours set, the little enamel square");
    ASSERT_NE(dial, std::string::npos);
    ASSERT_NE(picture, std::string::npos);
    const auto cell = [](int row, int column, int after)
    { return ClickAfter(466.0f + 48.0f * static_cast<float>(column), 338.0f + 48.0f * static_cast<float>(row), after); };
    const std::string caption = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
    const std::string cross = "cd \"3735928559:470:0:0:0:0:0:0:0:1:2\"";
    // The plate before the hours, then the dial as the playthrough sets it, then the gearwork too soon.
    std::string walk = script.substr(0, dial) + ClickAfter(760.0f, 252.0f, 10) + ConsoleAfter({caption, "getp Caption"}, 30) +
                       script.substr(dial, picture - dial) + ClickAfter(760.0f, 322.0f, 10) +
                       ConsoleAfter({caption, "getp Caption"}, 30);
    // The plate opens the board; the clues of the middle row and of the first column read.
    walk += ClickAfter(760.0f, 252.0f, 40) + "@+40\n" +
            ConsoleAfter({"cd \"3735928559:470:0:0:0:0:0:0:0:3:4\"", "getp Caption", "cd \"3735928559:470:0:0:0:0:0:0:0:3:5\"",
                          "getp Caption", "cd \"3735928559:470:0:0:0:0:0:0:0:3:15\"", "getp Caption"});
    // A wrong corner cell, twice; the middle row; its gap, locked (the cross, the rattle).
    walk += cell(0, 0, 10) + cell(0, 0, 20) + cell(2, 0, 20) + cell(2, 1, 20) + cell(2, 3, 20) + cell(2, 4, 20) +
            cell(2, 2, 20) + ConsoleAfter({cross, "getp \"|General|Graphics\" Visible"}, 5) +
            ConsoleAfter({"cd \"3735928559:470:0:0:0:0:0:0:0:2:12\"", "getp \"State 0\"", "getp \"State 1\"",
                          "cd \"3735928559:470:0:0:0:0:0:0:0:2:0\"", "getp \"State 0\""});
    // The rest of the gear, and then the gearwork, which now opens the train.
    for (const auto& [row, column] : std::vector<std::pair<int, int>>{{0, 2}, {1, 1}, {1, 2}, {1, 3}, {3, 1}, {3, 2}, {3, 3}, {4, 2}})
        walk += cell(row, column, 20);
    walk += "@+90\n" +
            ConsoleAfter({cross, "getp \"|General|Graphics\" Visible", "cd \"3735928559:470:0:0:0:0:0:0:0:1:0\"",
                          "getp \"|General|Graphics\" Visible", "getp Logic Finished",
                          "cd \"3735928559:470:0:0:0:0:0:0:0:6:1\"", "getp \"|General|Graphics\" Visible"}) +
            ClickAfter(760.0f, 322.0f, 10) + "@+60\n";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("clockroom-picture.input", walk),
                                         std::string(), "clockroom-picture");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t entered = out.find("Entering map demo.Bonus.ClockRoom");
    ASSERT_NE(entered, std::string::npos) << out;
    // The remarks, then the clues: the middle row 2 2, the first column 1 (its upper line empty).
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_clock_face_too_soon", "demo_clock_hands_held", "2", "2", "1"}))
        << out;
    // The cross up over the locked gap, which stays blank and locked; the corner blank again. At the end the
    // cross has faded, the board is gone and finished, the plate's gold picture shows.
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "0", "0", "1"})) << out;
    EXPECT_EQ(GetpValues(out, "State 0"), (std::vector<std::string>{"0", "0"})) << out;
    EXPECT_EQ(GetpValues(out, "State 1"), std::vector<std::string>{"1"}) << out;
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"}) << out;
    EXPECT_EQ(FirstMissingInOrder(out.substr(entered), {"Starting 'CPicrossMinigame' minigame",
                                                        "FacePicture OnFinished: the picture shows a gear",
                                                        "Starting 'CGears2Minigame' minigame"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "Skipping MG FacePicture"), 0u);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoClockRoom

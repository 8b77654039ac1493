// The boathouse's fair claw machine end to end, played by its stick and its button as the playthrough does:
// in the dark corner it is not to be found; lit, its close-up steers the claw a cell a push, a press over an
// empty cell grabs nothing, a press over the token grabs it, a press away from the chute lets it tumble back,
// and a press over the chute drops it into the prize flap, where a click takes it into the bar. The console
// reads the claw's cell and the prize's pictures, the log the machine's events and sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoBoathouseClaw
{
namespace
{
// boathouse.xml: the machine in the corner, its close-up game, the claw, the token on the case's floor and in
// the claw's grip, and the token in the machine's prize flap.
const std::string kMachine = "cd \"3735928559:580:0:0:0:0:0:0:0:1:1\"";
const std::string kGame = "cd \"3735928559:580:0:0:0:0:0:0:0:1:10\"";
const std::string kClaw = "cd \"3735928559:580:0:0:0:0:0:0:0:1:21\"";
const std::string kFloorToken = "cd \"3735928559:580:0:0:0:0:0:0:0:1:20\"";
const std::string kHeldToken = "cd \"3735928559:580:0:0:0:0:0:0:0:1:22\"";
const std::string kPrize = "cd \"3735928559:580:0:0:0:0:0:0:0:1:2\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
const std::string kVisible = "getp \"|General|Graphics.Visible\"";
// The machine's glass (the 116 x 236 cabinet at 696, 120), the GRAB button's middle in the close-up, the
// HUD's hint button.
constexpr float kMachineX = 754.0f, kMachineY = 240.0f;
constexpr float kButtonX = 592.0f, kButtonY = 480.0f;
constexpr float kHintX = 980.0f, kHintY = 660.0f;

// The playthrough's boathouse cut where the claw machine's steps begin and end, and those steps at each push
// of the stick ("@+10 mouse_move 450 490", its knob) and press of the button.
struct SClawWalk
{
    std::string m_BeforeTheLamp, m_UpToTheClaw;
    std::vector<std::string> m_Steps;
};

SClawWalk SplitClawWalk()
{
    const std::string walk = PlaythroughBetween("Boathouse", "Foot from the boathouse");
    const size_t lamp = walk.find("# The right of the boathouse is dark");
    const size_t claw = walk.find("# In the lamp's light a fair's claw machine");
    const size_t cabin = walk.find("# The old boat's cabin");
    if (lamp == std::string::npos || claw == std::string::npos || cabin == std::string::npos ||
        !(lamp < claw && claw < cabin))
        return {};
    SClawWalk parts{walk.substr(0, lamp), walk.substr(lamp, claw - lamp), {}};
    const std::string steps = walk.substr(claw, cabin - claw);
    size_t from = 0;
    for (;;)
    {
        size_t next = std::string::npos;
        for (const char* mark :
             {"@+10 mouse_move 450 490", "@+10 mouse_move 592 480", "@+10 mouse_move 741 324"})
        {
            const size_t at = steps.find(mark, from + 1);
            if (at != std::string::npos && (next == std::string::npos || at < next))
                next = at;
        }
        parts.m_Steps.push_back(
            steps.substr(from, next == std::string::npos ? std::string::npos : next - from));
        if (next == std::string::npos)
            break;
        from = next;
    }
    return parts;
}

std::vector<std::string> ReadClaw()
{
    return {kGame,
            "getp Logic Finished",
            kVisible,
            "getp \"Claw Pos X\"",
            "getp \"Claw Pos Y\"",
            "getp Picked",
            kClaw,
            "getp Transformation Position",
            kFloorToken,
            kVisible,
            kHeldToken,
            kVisible,
            kPrize,
            kVisible};
}

std::string Caption(int after = 10)
{
    return ConsoleAfter({kCommentLabel, "getp Caption"}, after);
}

} // namespace

TEST(DemoBoathouseClaw, TheStickSteersTheClawOverTheTokenAndTheButtonGrabsAndDropsItDownTheChute)
{
    // The playthrough's steps: the machine's click, a push right, a push up (two cells), a press (the grab),
    // a push down (two cells), a push left, a press (the drop), the flap's click. Around them: the machine
    // clicked in the dark, a press over the chute before anything is held, the hint, and a press over the
    // token's place with the token held (it slips), then a press there again (held again).
    const SClawWalk walk = SplitClawWalk();
    ASSERT_EQ(walk.m_Steps.size(), 8u) << "the playthrough's claw machine is not the one this test knows";
    const std::vector<std::string>& step = walk.m_Steps;
    const std::string press = ClickAfter(kButtonX, kButtonY, 10) + "@+40\n";
    const std::string script =
        PlaythroughTo("Boathouse") + ConsoleAfter({"sound.logsounds 1"}, 5) + walk.m_BeforeTheLamp +
        ClickAfter(kMachineX, kMachineY, 10) + Caption() + ConsoleAfter(ReadClaw()) + walk.m_UpToTheClaw +
        step[0] + ConsoleAfter(ReadClaw()) + ClickAfter(kHintX, kHintY, 10) + Caption(30) + press +
        ConsoleAfter(ReadClaw()) + step[1] + ConsoleAfter(ReadClaw()) + step[2] + ConsoleAfter(ReadClaw()) +
        step[3] + Caption(1) + ConsoleAfter(ReadClaw()) + press + Caption(1) + ConsoleAfter(ReadClaw()) +
        press + ConsoleAfter(ReadClaw()) + step[4] + step[5] + ConsoleAfter(ReadClaw()) + step[6] +
        Caption(1) + ConsoleAfter(ReadClaw()) + step[7] + ConsoleAfter(ReadClaw()) +
        ClickAfter(kMachineX, kMachineY, 10) + Caption() + "@+20\n";
    const SDriverRun run = RunWalk("boathouse-claw", script);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Bonus.Boathouse"), std::string::npos) << out;

    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_bh_too_dark", "demo_bh_hint_claw", "demo_bh_claw_grab",
                                        "demo_bh_claw_slip", "demo_bh_claw_won", "demo_bh_claw_empty"}))
        << out;
    EXPECT_NE(out.find("Found Hint On Minigame: ClawGame"), std::string::npos) << out;
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"ClawGame\"", "Playing sound 'claw_clack.snd'",
                                        "Playing sound 'claw_motor.snd'", "ClawGame OnGrab",
                                        "Playing sound 'claw_grab.snd'", "ClawGame OnDrop", "ClawGame OnGrab",
                                        "Finish Minigame from \"ClawGame\"", "ClawGame OnFinished",
                                        "Playing sound 'coin.snd'", "Collect Item from \"ClawToken\""}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "CStartMGAction::DoFireAction - ClawGame"), 1u)
        << "the dark corner or the paid machine started it";
    EXPECT_EQ(CountOf(out, "ClawGame OnGrab"), 2u);
    EXPECT_EQ(CountOf(out, "ClawGame OnDrop"), 1u);
    EXPECT_EQ(CountOf(out, "ClawGame OnFinished"), 1u);
    // The machine's click, then a step a cell: one right, two up, two down, one left.
    EXPECT_EQ(CountOf(out, "Playing sound 'claw_motor.snd'"), 7u) << "a push stepped more or fewer cells";
    EXPECT_EQ(CountOf(out, "Playing sound 'claw_clack.snd'"), 5u);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);

    // Per read: in the dark, open (the claw over the chute), after the empty press, after the push right,
    // after the push up, after the grab, after the slip, after the grab again, after the pushes down and
    // left, after the drop, after the flap's click.
    EXPECT_EQ(GetpValues(out, "Claw Pos X"),
              (std::vector<std::string>{"0", "0", "0", "1", "1", "1", "1", "1", "0", "0", "0"}));
    EXPECT_EQ(GetpValues(out, "Claw Pos Y"),
              (std::vector<std::string>{"2", "2", "2", "2", "0", "0", "0", "0", "2", "2", "2"}));
    EXPECT_EQ(GetpValues(out, "Picked"),
              (std::vector<std::string>{"0", "0", "0", "0", "0", "1", "0", "1", "1", "1", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"),
              (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "0", "0", "0", "1", "1"}));
    // The claw stands on the grid's points: the chute's at the near row's left (0, 160), then one column on
    // (140, 160), then at the far row's middle (140, 0), the token's place.
    EXPECT_EQ(GetpValues(out, "Transformation.Position"),
              (std::vector<std::string>{"0:160", "0:160", "0:160", "140:160", "140:0", "140:0", "140:0",
                                        "140:0", "0:160", "0:160", "0:160"}));
    // Per read: the game, the token on the floor, in the grip, in the flap.
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"0", "1", "0", "0",   // in the dark
                                        "1", "1", "0", "0",   // open
                                        "1", "1", "0", "0",   // the empty press
                                        "1", "1", "0", "0",   // right
                                        "1", "1", "0", "0",   // up
                                        "1", "0", "1", "0",   // grabbed
                                        "1", "1", "0", "0",   // slipped
                                        "1", "0", "1", "0",   // grabbed again
                                        "1", "0", "1", "0",   // over the chute
                                        "0", "0", "0", "1",   // dropped into the flap
                                        "0", "0", "0", "0"})) // taken
        << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoBoathouseClaw

// The keeper's locker under his bench at the lighthouse's foot, end to end: back from the boathouse with the
// claw machine's fair token, the player finds the ladder's loose rungs with nothing to lash them (the cord is
// locked away) and the locker shut on its token slot; the token dragged from the bar onto it opens it on the
// keeper's cord (where the hint points it first), and only then does the ladder's close-up come, whose cord
// lashes the rungs and leaves the locker empty. The console reads the locker's state and the ladder's game,
// the log the token's use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::FootLocker
{
namespace
{
const std::string kLocker = "cd \"3735928559:580:0:0:0:0:0:0:0:2:1\"";
const std::string kLadderGame = "cd \"3735928559:520:0:0:0:0:0:0:0:2:10\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
// lighthouse.xml: the 160 x 58 locker at 436, 492 under the bench; the ladder lying at 700, 566; the cord at
// the foot of its close-up.
constexpr float kLockerX = 516.0f, kLockerY = 521.0f;
constexpr float kLadderX = 810.0f, kLadderY = 596.0f;
constexpr float kCordX = 612.0f, kCordY = 574.0f;
// The HUD's hint button.
constexpr float kHintX = 980.0f, kHintY = 660.0f;

// The playthrough's first steps back at the foot: the token from the bar onto the locker.
std::string TheTokenOnTheLocker()
{
    const std::string foot = PlaythroughBetween("Foot from the boathouse", "Clock room");
    const size_t ladder = foot.find("# The stair door stands open");
    return ladder == std::string::npos ? std::string() : foot.substr(0, ladder);
}

std::vector<std::string> ReadFoot()
{
    return {kLocker, "getp Logic m_CurState", kLadderGame, "getp Logic Finished",
            "getp \"|General|Graphics.Visible\""};
}

std::string Caption(int after = 10)
{
    return ConsoleAfter({kCommentLabel, "getp Caption"}, after);
}
} // namespace

TEST(DemoFootLocker, TheClawMachinesTokenOpensTheKeepersLockerOnTheCordTheLadderWants)
{
    const std::string token = TheTokenOnTheLocker();
    ASSERT_NE(token.find("mouse_up 516 521"), std::string::npos)
        << "the playthrough's foot has no locker step";
    const std::string walk =
        PlaythroughTo("Foot from the boathouse") + ConsoleAfter({"sound.logsounds 1"}, 5) +
        ClickAfter(kHintX, kHintY, 10) + "@+60\n" + ConsoleAfter(ReadFoot()) +
        ClickAfter(kLadderX, kLadderY, 10) + Caption() + ConsoleAfter(ReadFoot()) +
        ClickAfter(kLockerX, kLockerY, 60) + Caption() + token + Caption(1) + ConsoleAfter(ReadFoot()) +
        ClickAfter(kLadderX, kLadderY, 10) + ConsoleAfter(ReadFoot(), 40) + ClickAfter(kCordX, kCordY, 10) +
        "@+60\n" + ConsoleAfter(ReadFoot()) + ClickAfter(kLockerX, kLockerY, 10) + "@+30\n";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("foot-locker.input", walk),
                                         std::string(), "foot-locker-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Bonus.Lighthouse"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_foot_ladder_no_cord", "demo_foot_locker_shut",
                                        "demo_foot_locker_opened"}))
        << out;
    // Asked on arrival, the hint points the token at the locker.
    EXPECT_NE(out.find("Found Hint Item on Object: ClawToken(Fair token) on KeeperLocker"), std::string::npos)
        << out;
    // The ladder's close-up starts only after the token's use, and once.
    const size_t used = out.find("Good Use \"ClawToken\" Item");
    ASSERT_NE(used, std::string::npos) << out;
    EXPECT_EQ(out.rfind("Start Minigame from \"LadderGame\"", used), std::string::npos)
        << "the ladder wanted no cord";
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'locked.snd'", "Playing sound 'locked.snd'",
                                        "Good Use \"ClawToken\" Item", "Playing sound 'coin.snd'",
                                        "foot: the token opens the keeper's locker",
                                        "Start Minigame from \"LadderGame\"", "LadderGame OnFinished"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "CStartMGAction::DoFireAction - LadderGame"), 1u);
    // Per read: back from the boathouse, after the ladder's click, after the token, in the ladder's close-up,
    // after the cord. The empty locker's click says nothing more.
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"),
              (std::vector<std::string>{"Default", "Default", "Open", "Open", "Empty"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "0", "0", "1"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"0", "0", "0", "1", "0"}));
    EXPECT_EQ(CountOf(out, "Playing sound 'locked.snd'"), 2u) << "the empty locker still rattled";
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::FootLocker

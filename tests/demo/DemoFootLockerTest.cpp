// The keeper's locker under his bench at the lighthouse's foot and the ladder his cord mends, end to end:
// back from the boathouse with the claw machine's fair token, the player finds the ladder's loose rungs with
// nothing to lash them (the cord is locked away) and the locker shut on its token slot; the token dragged
// from the bar onto it opens it on the keeper's cord (where the hint points it first), which the ladder's
// click then only names; a click on the open locker takes the cord into the bar, and only then does the
// ladder's close-up come. There a rung clicked bare only knocks on its peg; the cord dragged from the bar
// onto each loose rung lashes that one (seen lashed), dragged onto a rung already lashed it does nothing, and
// the second rung lashed finishes the close-up once, the cord spent. The console reads the locker's, the
// rungs' and the cord's states and the ladder's game, the log the uses and the sounds.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::FootLocker
{
namespace
{
const std::string kLocker = "cd \"3735928559:580:0:0:0:0:0:0:0:2:1\"";
const std::string kLadderGame = "cd \"3735928559:520:0:0:0:0:0:0:0:2:10\"";
const std::string kUpperRung = "cd \"3735928559:520:0:0:0:0:0:0:0:2:11\"";
const std::string kLowerRung = "cd \"3735928559:520:0:0:0:0:0:0:0:2:12\"";
const std::string kCord = "cd \"3735928559:750:0:0:0:0:0:0:0:3:1\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
// lighthouse.xml: the 160 x 58 locker at 436, 492 under the bench; the ladder lying at 700, 566; in the
// close-up at 312, 134 the loose rungs' 170 x 60 panels at 112, 150 and 112, 330, their middles on the wood.
constexpr float kLockerX = 516.0f, kLockerY = 521.0f;
constexpr float kLadderX = 810.0f, kLadderY = 596.0f;
constexpr int kUpperRungX = 509, kUpperRungY = 314, kLowerRungX = 509, kLowerRungY = 494;
// The item the HUD presents, in the middle of its panel (hud.xml: the panel at 448, 300; the cord 96 x 88).
constexpr float kPresentedX = 496.0f, kPresentedY = 344.0f;
// The HUD's hint button.
constexpr float kHintX = 980.0f, kHintY = 660.0f;
// Frames enough for the hint button to recharge after its last use.
constexpr int kRecharge = 1250;

// The playthrough's first step back at the foot: the token from the bar onto the locker, up to the wait after
// it (the click that takes the cord follows).
std::string TheTokenOnTheLocker()
{
    const std::string foot = PlaythroughBetween("Foot from the boathouse", "Clock room");
    const std::string drop = "mouse_up 516 521 left\n@+60\n";
    const size_t dropped = foot.find(drop);
    return dropped == std::string::npos ? std::string() : foot.substr(0, dropped + drop.size());
}

// The bar's first slot (the cord's, the token spent) dragged onto a point, as the playthrough drags it.
std::string CordOnto(int x, int y, int after)
{
    const std::string to = std::to_string(x) + " " + std::to_string(y);
    return "@+" + std::to_string(after) +
           " mouse_move 304 740\n@+30 mouse_move 304 713\n@+30 mouse_down 304 713 left\n" +
           "@+4 mouse_move 400 560\n@+4 mouse_move " + to + "\n@+4 mouse_up " + to + " left\n";
}

std::vector<std::string> ReadFoot()
{
    return {kLocker,
            "getp Logic m_CurState",
            kLadderGame,
            "getp Logic Finished",
            "getp \"|General|Graphics.Visible\"",
            kUpperRung,
            "getp Logic m_CurState",
            kLowerRung,
            "getp Logic m_CurState",
            kCord,
            "getp \"Object state\""};
}

// How often the game raised an event (its handling, logged too, not counted).
size_t GameEvents(const std::string& output, const std::string& event)
{
    size_t count = 0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        count += line.find("]:D:0: Game event") != std::string::npos && line.find(event) != std::string::npos;
    return count;
}

std::string Caption(int after = 10)
{
    return ConsoleAfter({kCommentLabel, "getp Caption"}, after);
}
} // namespace

TEST(DemoFootLocker, TheLockersCordTakenIntoTheBarLashesEachLooseRungAndMendsTheLadder)
{
    const std::string token = TheTokenOnTheLocker();
    ASSERT_NE(token.find("mouse_up 516 521"), std::string::npos)
        << "the playthrough's foot has no locker step";
    const std::string walk =
        PlaythroughTo("Foot from the boathouse") + ConsoleAfter({"sound.logsounds 1"}, 5) +
        ClickAfter(kHintX, kHintY, 10) + "@+60\n" + ConsoleAfter(ReadFoot()) +
        // 1: locked away; 2: the shut locker; then the token.
        ClickAfter(kLadderX, kLadderY, 10) + Caption() + ConsoleAfter(ReadFoot()) +
        ClickAfter(kLockerX, kLockerY, 60) + Caption() + token + Caption(1) + ConsoleAfter(ReadFoot()) +
        // The cord lies in the open locker: the ladder names it, the hint points at the locker.
        ClickAfter(kLadderX, kLadderY, 60) + Caption() + ConsoleAfter(ReadFoot()) +
        ClickAfter(kHintX, kHintY, kRecharge) + "@+60\n" +
        // The cord into the bar; then the ladder's close-up.
        ClickAfter(kLockerX, kLockerY, 10) + Caption(60) + ConsoleAfter(ReadFoot()) +
        ClickAfter(kPresentedX, kPresentedY, 10) + "@+60\n" + ConsoleAfter(ReadFoot()) +
        ClickAfter(kLadderX, kLadderY, 10) + ConsoleAfter(ReadFoot(), 40) +
        // A bare click on the upper rung; the cord onto it; onto it again; onto the lower one.
        ClickAfter(static_cast<float>(kUpperRungX), static_cast<float>(kUpperRungY), 10) + Caption() +
        ClickAfter(kHintX, kHintY, kRecharge) + Caption(60) + CordOnto(kUpperRungX, kUpperRungY, 40) +
        Caption(20) + ConsoleAfter(ReadFoot()) + CordOnto(kUpperRungX, kUpperRungY, 60) + "@+40\n" +
        ConsoleAfter(ReadFoot()) + CordOnto(kLowerRungX, kLowerRungY, 60) + "@+60\n" + Caption(1) +
        ConsoleAfter(ReadFoot()) + ClickAfter(kLockerX, kLockerY, 10) + "@+30\n";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("foot-locker.input", walk),
                                         std::string(), "foot-locker-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Bonus.Lighthouse"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_foot_ladder_no_cord", "demo_foot_locker_shut",
                                        "demo_foot_locker_opened", "demo_foot_ladder_cord_in_locker",
                                        "demo_foot_cord_taken", "demo_ladder_rung_loose", "demo_hint_ladder",
                                        "demo_ladder_upper_lashed", "demo_ladder_up"}))
        << out;
    // Asked on arrival, the hint points the token at the locker.
    EXPECT_NE(out.find("Found Hint Item on Object: ClawToken(Fair token) on KeeperLocker"), std::string::npos)
        << out;
    // With the cord in the open locker the hint points at the locker; in the close-up the hint system sees
    // the cord's use on a rung, and the button's hint says it in words.
    EXPECT_NE(out.find("Found Hint Use Object: KeeperLocker"), std::string::npos) << out;
    EXPECT_NE(out.find("Found Hint Item on Object: KeeperCord(The keeper's cord) on LooseRungUpper"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Found Hint On Minigame: LadderGame"), std::string::npos) << out;
    // The ladder's close-up starts only once the cord is in the bar, and once.
    const size_t taken = out.find("Collect Item from \"KeeperCord\"");
    ASSERT_NE(taken, std::string::npos) << out;
    EXPECT_EQ(out.rfind("Start Minigame from \"LadderGame\"", taken), std::string::npos)
        << "the ladder's close-up came with the cord still in the locker";
    EXPECT_EQ(
        FirstMissingInOrder(out, {"Playing sound 'locked.snd'", "Playing sound 'locked.snd'",
                                  "Good Use \"ClawToken\" Item", "Playing sound 'coin.snd'",
                                  "foot: the token opens the keeper's locker",
                                  "Playing sound 'rung_knock.snd'", "Playing sound 'cloth.snd'",
                                  "Collect Item from \"KeeperCord\"", "Start Minigame from \"LadderGame\"",
                                  "Playing sound 'rung_knock.snd'", "Good Use \"KeeperCord\" Item",
                                  "Playing sound 'cord_lash.snd'", "LadderGame: the upper rung lashed",
                                  "Playing sound 'cord_lash.snd'", "LadderGame: the lower rung lashed",
                                  "LadderGame OnFinished", "Playing sound 'block_drop.snd'"}),
        "")
        << out;
    EXPECT_EQ(CountOf(out, "CStartMGAction::DoFireAction - LadderGame"), 1u);
    EXPECT_EQ(CountOf(out, "LadderGame OnFinished"), 1u) << out;
    // The cord onto the rung already lashed lashed nothing again and only said it was the wrong use.
    EXPECT_EQ(CountOf(out, "LadderGame: the upper rung lashed"), 1u) << out;
    EXPECT_EQ(CountOf(out, "Playing sound 'cord_lash.snd'"), 2u) << out;
    EXPECT_EQ(GameEvents(out, "Good Use \"KeeperCord\" Item"), 2u) << out;
    EXPECT_EQ(GameEvents(out, "Wrong Use \"KeeperCord\" Item"), 1u) << out;
    // Per read: back from the boathouse, after the ladder's click, after the token, after the ladder's click
    // with the cord in the locker, the cord taken out and presented, sent into the bar, in the close-up, the
    // upper rung lashed, the cord on it again, both lashed. The empty locker's click says nothing more.
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"),
              (std::vector<std::string>{"Default", "Default", "Default", "Default", "Default", "Default",
                                        "Open",    "Default", "Default", "Open",    "Default", "Default",
                                        "Empty",   "Default", "Default", "Empty",   "Default", "Default",
                                        "Empty",   "Default", "Default", "Empty",   "Lashed",  "Default",
                                        "Empty",   "Lashed",  "Default", "Empty",   "Lashed",  "Lashed"}))
        << out;
    EXPECT_EQ(GetpValues(out, "Logic.Finished"),
              (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "0", "0", "0", "1"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "1", "1", "1", "0"}));
    // The cord: in the locker, presented, in the bar from the click on it, spent by the mended ladder.
    EXPECT_EQ(GetpValues(out, "Object state"),
              (std::vector<std::string>{"0", "0", "0", "0", "0", "1", "1", "1", "1", "-1"}))
        << out;
    EXPECT_EQ(CountOf(out, "Playing sound 'locked.snd'"), 2u) << "the empty locker still rattled";
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::FootLocker

// Grandfather's strongbox end to end on the headless driver: the chest's padlock opens the chest on it, a click
// brings up its close-up, a lock and, on the lid's hook, a picklock; hook, lock and lock again (the picklock
// taken, seated, turned) open it on the oil store's key, which a click takes into the bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::WorkshopStrongbox
{
namespace
{
// workshop.xml: the strongbox standing in the chest (80 x 52 at 186, 574), its close-up (256 x 220 at 384, 270)
// with the picklock on its hook (at 22, 44 within it), the lock (80 x 110 at 140, 50), the picklock seated in
// the lock and the keyhole's cover; the store key over the strongbox.
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
const std::string kStrongbox = "cd \"3735928559:480:0:0:0:0:0:0:0:2:1\"";
const std::string kGame = "cd \"3735928559:480:0:0:0:0:0:0:0:2:10\"";
const std::string kOnHook = "cd \"3735928559:480:0:0:0:0:0:0:0:2:14\"";
const std::string kSeated = "cd \"3735928559:480:0:0:0:0:0:0:0:2:13\"";
const std::string kStoreKey = "cd \"3735928559:33:0:0:0:0:0:0:0:135:58\"";
constexpr float kChestX = 226.0f, kChestY = 630.0f, kBoxX = 226.0f, kBoxY = 614.0f;
constexpr float kHintX = 980.0f, kHintY = 660.0f;
constexpr float kHookX = 420.0f, kHookY = 362.0f, kLockX = 564.0f, kLockY = 375.0f;

// Input lines that drag the item in the bar's slot (counted from 0) onto the point, as the playthrough does.
std::string DragFromBarAfter(int slot, float x, float y, int after)
{
    const std::string sx = std::to_string(304 + 104 * slot);
    const std::string tx = std::to_string(static_cast<int>(x)), ty = std::to_string(static_cast<int>(y));
    return "@+" + std::to_string(after) + " mouse_move " + sx + " 740\n@+30 mouse_move " + sx +
           " 713\n@+30 mouse_down " + sx + " 713 left\n@+4 mouse_move 350 650\n@+4 mouse_move " + tx + " " +
           ty + "\n@+4 mouse_up " + tx + " " + ty + " left\n";
}

} // namespace

// The padlock opened (its key from the bar's second slot, one press of its right knob), the chest shows the
// strongbox, shut, and no store key yet. Its close-up comes with a click, and the hint explains it; a click on
// the lock with nothing in hand does nothing. The hook gives the picklock (state 1, gone from the hook); the lock seats it (state 2, its
// sound, the picklock in the keyhole); the lock again turns it: the game finishes once, the lock counted opened
// (the index on, the hand empty), the strongbox opens on the key and the key goes into the bar.
TEST(DemoWorkshopStrongbox, HookLockAndLockAgainOpenTheStrongboxOnTheStoreKey)
{
    const std::vector<std::string> game = {kGame,    "getp \"Picklock state\"", "getp \"Picklock index\"",
                                           "getp Logic Finished",               kOnHook,
                                           "getp \"|General|Graphics\" Visible",         kSeated,
                                           "getp \"|General|Graphics\" Visible"};
    const std::vector<std::string> box = {kStrongbox, "getp Logic m_CurState", "getp \"|General|Graphics\" Visible",
                                          kStoreKey, "getp \"|General|Graphics\" Visible"};
    const std::string walk =
        PlaythroughTo("Library again") + ClickAfter(277.0f, 388.0f, 20) + "@+60\n" +
        ConsoleAfter({"sound.logsounds 1"}, 5) + DragFromBarAfter(1, kChestX, kChestY, 10) +
        ClickAfter(594.0f, 476.0f, 40) + ConsoleAfter(box, 120) + ClickAfter(kBoxX, kBoxY, 10) +
        ConsoleAfter(game, 20) + ClickAfter(kHintX, kHintY, 10) +
        ConsoleAfter({kCommentLabel, "getp Caption"}, 40) + ClickAfter(kLockX, kLockY, 10) + ConsoleAfter(game, 10) +
        ClickAfter(kHookX, kHookY, 10) + ConsoleAfter(game, 10) + ClickAfter(kLockX, kLockY, 10) +
        ConsoleAfter(game, 40) + ClickAfter(kLockX, kLockY + 5.0f, 10) + ConsoleAfter(game, 30) +
        ConsoleAfter(box, 1) + ClickAfter(kBoxX, kBoxY, 30) + "@+60\n";
    const SDriverRun run = RunWalk("workshop-strongbox", walk, 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Standard.Workshop"), std::string::npos) << out;
    const size_t opened = out.find("ChestPadlock OnFinished: the chest opens");
    ASSERT_NE(opened, std::string::npos) << out;
    EXPECT_EQ(CountOf(out, "Starting 'CPicklockMinigame' minigame"), 1u) << out;
    // While it runs the hint explains it.
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_hint_picklock"}) << out;
    EXPECT_NE(out.find("Found Hint On Minigame: StrongboxGame"), std::string::npos) << out;
    // Before the hook, with the picklock in hand, seated, turned.
    EXPECT_EQ(GetpValues(out, "Picklock state"), (std::vector<std::string>{"0", "0", "1", "2", "0"})) << out;
    EXPECT_EQ(GetpValues(out, "Picklock index"), (std::vector<std::string>{"0", "0", "0", "0", "1"})) << out;
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "0", "0", "1"})) << out;
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Open"})) << out;
    // Box and key, then hook and seated picklock five times over, then box and key again.
    EXPECT_EQ(GetpValues(out, "Graphics.Visible"),
              (std::vector<std::string>{"1", "0", "1", "0", "1", "0", "0", "0", "0", "1", "0", "1", "1", "1"}))
        << out;
    EXPECT_EQ(CountOf(out, "StrongboxGame OnFinished: the strongbox opens"), 1u) << out;
    const size_t finished = out.find("StrongboxGame OnFinished");
    EXPECT_NE(out.find("Playing sound 'picklock_lift.snd'", opened), std::string::npos) << out;
    EXPECT_LT(out.find("Playing sound 'picklock_seat.snd'", opened), finished) << out;
    // The turn is heard as the lock's answer has run, the finish among it.
    EXPECT_NE(out.find("Playing sound 'picklock_turn.snd'", finished), std::string::npos) << out;
    EXPECT_NE(out.find("Playing sound 'strongbox_open.snd'", opened), std::string::npos) << out;
    EXPECT_EQ(out.find("Collect Item from \"StoreKey\""), out.find("Collect Item from \"StoreKey\"", finished))
        << "the key comes only out of the open strongbox\n"
        << out;
    EXPECT_NE(out.find("Collect Item from \"StoreKey\"", finished), std::string::npos) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::WorkshopStrongbox

// The workshop's carved cupboard end to end on the headless driver: its door carries a fish, a star and an
// anchor, each over its notches (two, three and one), and they open it pressed in by their notches, the anchor,
// the fish and the star. A carving out of turn sinks them all back; the right three open the door on the
// lantern's new wick, which a click takes into the bar. The lock's hint is on: the hint falls on the carving to
// press next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::WorkshopCupboard
{
namespace
{
// workshop.xml: the cupboard (96 x 164 at 922, 162), its lock and its three carvings (44 x 44 each: the fish at
// 948, 174, the star at 948, 222, the anchor at 948, 270) and the wick on its shelf; the hint button (hud.xml).
const std::string kCupboard = "cd \"3735928559:560:0:0:0:0:0:0:0:2:1\"";
const std::string kLock = "cd \"3735928559:560:0:0:0:0:0:0:0:2:10\"";
const std::string kWick = "cd \"3735928559:560:0:0:0:0:0:0:0:4:1\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
constexpr float kSymbolX = 970.0f, kFishY = 196.0f, kStarY = 244.0f, kAnchorY = 292.0f;
constexpr float kWickX = 970.0f, kWickY = 272.0f;
constexpr float kHintX = 980.0f, kHintY = 660.0f;

} // namespace

// The fish pressed first is out of turn: the carvings sink back with a word. Then the anchor, the fish and the
// star open the door once; a press after that changes nothing, and the wick on the shelf goes into the bar.
TEST(DemoWorkshopCupboard, TheCarvingsPressedByTheirNotchesOpenTheCupboardOnTheWick)
{
    const std::vector<std::string> reads = {kCupboard, "getp Logic m_CurState", kLock, "getp current_symbol"};
    const std::string walk = PlaythroughTo("Workshop") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             ClickAfter(kSymbolX, kFishY, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 10) +
                             ConsoleAfter(reads, 1) + ClickAfter(kSymbolX, kAnchorY, 30) +
                             ClickAfter(kSymbolX, kFishY, 20) + ClickAfter(kSymbolX, kStarY, 20) +
                             ConsoleAfter(reads, 30) + ClickAfter(kSymbolX, kStarY, 10) + "@+20\n" +
                             ClickAfter(kWickX, kWickY, 30) + ConsoleAfter({kWick, "getp \"Object state\""}, 60);
    const SDriverRun run = RunWalk("cupboard-open", walk, 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_workshop_cupboard_reset"}) << out;
    EXPECT_EQ(GetpValues(out, "m_CurState"), (std::vector<std::string>{"Default", "Open"})) << out;
    EXPECT_EQ(GetpValues(out, "current_symbol"), (std::vector<std::string>{"0", "3"})) << out;
    EXPECT_EQ(CountOf(out, "CupboardLock OnSequenceSolved: the cupboard opens on the wick"), 1u) << out;
    EXPECT_EQ(CountOf(out, "Playing sound 'carving_press.snd'"), 3u) << out;
    EXPECT_EQ(CountOf(out, "Playing sound 'workshop_cupboard_open.snd'"), 1u) << out;
    EXPECT_NE(out.find("Playing sound 'wrong.snd'"), std::string::npos) << out;
    EXPECT_NE(out.find("Collect Item from \"Wick\""), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Object state"), std::vector<std::string>{"1"}) << "the wick is in the bar\n" << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The hint falls on the cupboard's lock, which stands on the carving to press next: on the anchor at first, on
// the fish once the anchor is in. Asked where the playthrough comes to the cupboard, with everything else in the
// workshop done, the lock is the room's one hint.
TEST(DemoWorkshopCupboard, TheHintShowsTheNextCarving)
{
    const std::string script = PlaythroughScript();
    const size_t cupboard = script.find("# Right of the lamp, above the quay door, hangs grandfather's narrow oak cupboard");
    ASSERT_NE(cupboard, std::string::npos);
    const std::vector<std::string> reads = {kLock, "getp Transformation Position"};
    const std::string walk = script.substr(0, cupboard) + ConsoleAfter(reads, 5) +
                             ClickAfter(kSymbolX, kAnchorY, 10) + ConsoleAfter(reads, 10) +
                             ClickAfter(kHintX, kHintY, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 60);
    const SDriverRun run = RunWalk("cupboard-hint", WithResumeMarks(walk), 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Position"), (std::vector<std::string>{"948:270", "948:174"}))
        << "the lock moves on from the anchor to the fish\n" << out;
    const size_t asked = out.rfind("Use Hint from \"HintSystem\"");
    ASSERT_NE(asked, std::string::npos) << out;
    EXPECT_EQ(out.rfind("Found Hint", asked), out.rfind("Found Hint Use Object: CupboardLock", asked)) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_hint_workshop_cupboard"}) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::WorkshopCupboard

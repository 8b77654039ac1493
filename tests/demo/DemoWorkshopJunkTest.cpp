// The workshop's junk drawer end to end on the headless driver: the drawer on its bracket by the quay door brings
// up its close-up, where five pieces of junk lie in the open well beside the lid hinged shut over its right
// end, and the gold coin lies under two of them. A piece dropped on the shut lid slides back off it; the coin
// takes no click while a piece covers it; the rag and the tin lid moved aside, a click on the coin finishes the
// drawer and drops the coin into the coat pocket, which the study's chest takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::WorkshopJunk
{
namespace
{
// A drag of a piece by the pointer: pressed ten frames after the move onto it, four moves, let go ten
// frames on.
constexpr SDragPace kJunkDrag = {10, 4, 3, 10};

// workshop.xml: the drawer (84 x 70 at 750, 350), its close-up (440 x 280 at 292, 330), the spool of twine
// (56 x 56 at 200, 30 in it), the rag (100 x 56 at 64, 120), the lid's closed area (128 x 256 at 300, 12 in it) and the coin (40 x 40 at 96,
// 112 in it, under the tin lid and the rag); the coat pocket's first slot (hud.xml).
const std::string kDrawer = "cd \"3735928559:560:0:0:0:0:0:0:0:1:1\"";
const std::string kJunkGame = "cd \"3735928559:560:0:0:0:0:0:0:0:1:10\"";
const std::string kSpool = "cd \"3735928559:560:0:0:0:0:0:0:0:1:22\"";
const std::string kRag = "cd \"3735928559:560:0:0:0:0:0:0:0:1:26\"";
const std::string kPocketSlot = "cd \"3735928559:6:0:0:0:0:0:0:0:42:10\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
constexpr const char* kNoObject = "0:0:0:0:0:0:0:0:0:0:0";
constexpr float kDrawerX = 792.0f, kDrawerY = 385.0f;
constexpr float kCoinX = 408.0f, kCoinY = 462.0f;
constexpr float kSpoolX = 520.0f, kSpoolY = 388.0f;
constexpr float kSpoolStartX = 200.0f, kLidLeft = 300.0f, kSpoolWidth = 56.0f, kRagStartX = 64.0f;

// The playthrough's junk drawer: from its comment to the blank line after it.
std::string JunkStep()
{
    const std::string script = PlaythroughScript();
    const size_t begin = script.find("# On a bracket beside the quay door rests grandfather's old junk drawer");
    if (begin == std::string::npos)
        return std::string();
    return script.substr(begin, script.find("\n\n", begin) + 1 - begin);
}

} // namespace

// The spool dragged onto the shut lid slides back off it, in twentieths of its way, to the first place clear of
// the lid (seven twentieths of the way out), with the drawer's own sounds. A click on the coin while the rag
// covers it takes up the rag (a loose piece goes with the pointer at a click, and a second click sets it down
// there) and not the coin.
TEST(DemoWorkshopJunk, APieceDroppedOnTheLidSlidesBackAndTheCoveredCoinTakesNoClick)
{
    const std::string walk = PlaythroughTo("Workshop") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             ClickAfter(kDrawerX, kDrawerY, 10) +
                             DragAfter(kSpoolX, kSpoolY, kSpoolX + 120.0f, kSpoolY, 30, kJunkDrag) +
                             ConsoleAfter({kSpool, "getp Transformation Position"}, 20) +
                             ClickAfter(kCoinX, kCoinY, 20) + ClickAfter(kCoinX + 100.0f, kCoinY + 110.0f, 20) +
                             ConsoleAfter({kRag, "getp Transformation Position", kJunkGame, "getp Logic Finished",
                                           kPocketSlot, "getp \"Item Instance\""},
                                          20);
    const SDriverRun run = RunWalk("junk-lid", walk, 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Starting 'CCollectMoneyMinigame' minigame"), std::string::npos) << out;
    const std::vector<float> placed = PropertyReadings(out, "Position");
    ASSERT_EQ(placed.size(), 2u) << out;
    EXPECT_NEAR(placed[0], kSpoolStartX + 120.0f * 7.0f / 20.0f, 0.5f) << out;
    EXPECT_LT(placed[0] + kSpoolWidth, kLidLeft) << "the spool rests clear of the lid\n" << out;
    EXPECT_NEAR(placed[1], kRagStartX + 100.0f, 0.5f) << "the rag went with the pointer\n" << out;
    EXPECT_EQ(GetpValues(out, "Finished"), std::vector<std::string>{"0"}) << out;
    EXPECT_EQ(GetpValues(out, "Item Instance"), std::vector<std::string>{kNoObject}) << out;
    EXPECT_EQ(out.find("JunkPile OnFinished"), std::string::npos) << "the covered coin was taken\n" << out;
    EXPECT_EQ(CountOf(out, "Playing sound 'junk_lift.snd'"), 2u) << out;
    EXPECT_EQ(CountOf(out, "Playing sound 'junk_drop.snd'"), 2u) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The playthrough's drawer: the rag and the tin lid moved aside, the coin clicked. The drawer finishes once, the
// coin lies in the pocket's first slot, the close-up is gone, and the drawer clicked again says it holds only
// junk without starting again.
TEST(DemoWorkshopJunk, TheRagAndTheTinLidMovedAsideShowTheCoinThatGoesIntoThePocket)
{
    const std::string step = JunkStep();
    ASSERT_FALSE(step.empty()) << "the playthrough has no junk drawer";
    const std::string walk = PlaythroughTo("Workshop") + ConsoleAfter({"sound.logsounds 1"}, 5) + step +
                             ConsoleAfter({kPocketSlot, "getp \"Item Instance\"", kJunkGame,
                                           "getp \"|General|Graphics\" Visible", "getp Logic Finished", kDrawer,
                                           "getp Logic m_CurState"},
                                          10) +
                             "@+200\n" + ClickAfter(kDrawerX, kDrawerY, 10) +
                             ConsoleAfter({kCommentLabel, "getp Caption"}, 10);
    const SDriverRun run = RunWalk("junk-coin", walk, 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(CountOf(out, "JunkPile OnFinished: the coin goes into the coat pocket"), 1u) << out;
    EXPECT_EQ(CountOf(out, "Starting 'CCollectMoneyMinigame' minigame"), 1u) << out;
    const std::vector<std::string> held = GetpValues(out, "Item Instance");
    ASSERT_EQ(held.size(), 1u) << out;
    EXPECT_NE(held[0], kNoObject) << "the coin is in the pocket\n" << out;
    EXPECT_EQ(GetpValues(out, "Visible"), std::vector<std::string>{"0"}) << out;
    EXPECT_EQ(GetpValues(out, "Finished"), std::vector<std::string>{"1"}) << out;
    EXPECT_EQ(GetpValues(out, "m_CurState"), std::vector<std::string>{"Searched"}) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_junk_drawer_empty"}) << out;
    EXPECT_EQ(CountOf(out, "Playing sound 'junk_lift.snd'"), 2u) << out;
    EXPECT_NE(out.find("Playing sound 'coin.snd'"), std::string::npos) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::WorkshopJunk

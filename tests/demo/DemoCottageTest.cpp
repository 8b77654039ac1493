// The keeper's cottage end to end: the knight's tour on the hearth (a 4 x 3 board, its first tile marked
// visited) solved by the playthrough's eleven clicks finishes and gives the stair key's first half; the torn
// portrait, started from its authored arrangement with two pieces exchanged, is swapped whole by one click on
// their marked edge and finishes once the switch has flown; its half joins the first into the stair key,
// which opens the foot's stair door. Half a key is refused there with a word and a sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

// A namespace of its own: the unity build puts the demo tests' helpers side by side.
namespace Tovra::Test::Cottage
{
namespace
{
constexpr const char* kKnightTour = "cd \"3735928559:201:0:0:0:0:0:0:0:2:1\"";
constexpr const char* kPortrait = "cd \"3735928559:201:0:0:0:0:0:0:0:3:1\"";
constexpr const char* kFirstTile = "cd \"3735928559:201:0:0:0:0:0:0:0:2:10\"";
constexpr const char* kLastTile = "cd \"3735928559:201:0:0:0:0:0:0:0:2:21\"";
constexpr const char* kStairKey = "cd \"3735928559:6:0:0:0:0:0:0:0:200:1\"";
constexpr const char* kStairDoor = "cd \"3735928559:200:0:0:0:0:0:0:0:0:30\"";
constexpr const char* kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
constexpr const char* kLetterTray = "cd \"3735928559:201:0:0:0:0:0:0:0:4:1\"";
constexpr const char* kBackDoor = "cd \"3735928559:201:0:0:0:0:0:0:0:1:1\"";
constexpr const char* kToCourtyard = "cd \"3735928559:201:0:0:0:0:0:0:0:1:20\"";
constexpr const char* kFirstSlot = "cd \"3735928559:201:0:0:0:0:0:0:0:4:10\"";
constexpr const char* kYardNote = "cd \"3735928559:89:0:0:0:0:0:0:0:200:1\"";
constexpr const char* kPortraitWall = "cd \"3735928559:201:0:0:0:0:0:0:0:5:1\"";
constexpr const char* kPortraitGlow = "cd \"3735928559:201:0:0:0:0:0:0:0:5:20\"";
// The back door's middle (cottage.xml puts the 140 x 316 door at 40, 220).
constexpr float kBackDoorX = 110.0f;
constexpr float kBackDoorY = 380.0f;

SDriverRun Walk(const std::string& name, const std::string& walk)
{
    return RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 30) +
                             InputScriptArguments(name + ".input", walk),
                         std::string(), name);
}

// The playthrough's steps in the cottage up to the moment the hearth's tour is done, the half presented.
std::string TheTourOfTheHearth()
{
    const std::string cottage = PlaythroughBetween("Cottage", "Foot from the cottage");
    const size_t done = cottage.find("# screenshot hearth\n");
    EXPECT_NE(done, std::string::npos) << "no hearth in the cottage's steps";
    return cottage.substr(0, done);
}

// The playthrough's steps at the foot that clear the crates from the stair door, before the key is used.
std::string TheCratesOffTheDoor()
{
    const std::string foot = PlaythroughBetween("Foot from the cottage", "Cottage again");
    const size_t key = foot.find("# The stair key, dragged");
    EXPECT_NE(key, std::string::npos) << "no stair key at the foot";
    return foot.substr(0, key);
}
} // namespace

TEST(DemoCottage, TheHearthAndThePortraitGiveTheStairKeyThatOpensTheStairDoor)
{
    const std::string state = "getp Logic Finished";
    const std::string walk =
        PlaythroughToEntering("Cottage") +
        ConsoleAfter({"sound.logsounds 1", kKnightTour, state, kFirstTile, "getp State IsSelected", kLastTile,
                      "getp State IsSelected", kPortrait, state},
                     5) +
        PlaythroughBetween("Cottage", "Foot from the cottage") +
        ConsoleAfter({kKnightTour, state, kLastTile, "getp State IsSelected", kPortrait, state, kStairKey,
                      "getp \"instances Collected\""}) +
        // The crates off the stair door as the playthrough clears them, then the stair key from the bar's
        // first slot onto the door, as it drags it.
        TheCratesOffTheDoor() +
        "@+10 mouse_move 304 740\n@+30 mouse_move 304 713\n@+30 mouse_down 304 713 left\n@+4 mouse_move 500 600\n"
        "@+4 mouse_move 800 420\n@+4 mouse_move 844 386\n@+4 mouse_up 844 386 left\n" +
        ConsoleAfter({kStairDoor, "getp Logic m_CurState", kCommentLabel, "getp Caption", kStairKey,
                      "getp \"Object state\""},
                     40);
    const SDriverRun run = Walk("cottage-key", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    // Both boards were running unsolved when the player came in; the tour's first tile was visited, its last
    // not. The eleven clicks visited every tile, the tour finished, and the portrait began.
    EXPECT_EQ(GetpValues(run.m_Output, "IsSelected"), (std::vector<std::string>{"1", "0", "1"})) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1", "1"}))
        << run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(
                  run.m_Output, {"Starting 'CKnightMinigame' minigame on hierarchy 'cottage'",
                                 "Playing mechanics sound Knight_Move", "Playing mechanics sound Knight_Tile",
                                 "Finish Minigame from \"HearthTour\"", "cottage: the knight's tour is done",
                                 "Collect Item from \"StairKey\"",
                                 "Starting 'CSwitchTrianglesMinigame' minigame on hierarchy 'cottage'",
                                 "Playing mechanics sound Portrait_Turn", "Finish Minigame from \"Portrait\"",
                                 "cottage: the portrait is whole", "Collect Item from \"StairKey\"",
                                 "Entering map demo.Bonus.Lighthouse", "Good Use \"StairKey\" Item"}),
              "")
        << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "Playing mechanics sound Knight_Move"), 11u) << "a hop a click";
    // The two halves made the whole key, which the door took: it opened, said so, and the key is used up.
    EXPECT_EQ(GetpValues(run.m_Output, "instances Collected"), std::vector<std::string>{"2"}) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "m_CurState"), std::vector<std::string>{"Open"}) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Caption"), std::vector<std::string>{"demo_foot_stair_opened"})
        << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Object state"), std::vector<std::string>{"-1"}) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Playing sound 'door.snd'"), std::string::npos) << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}

TEST(DemoCottage, HalfAKeyDoesNotTurnTheStairDoor)
{
    const std::string walk =
        PlaythroughTo("Cottage") + TheTourOfTheHearth() + ClickAfter(512.0f, 340.0f, 70) +
        ClickAfter(620.0f, 652.0f, 80) + "@+60\n" + ConsoleAfter({"sound.logsounds 1"}) +
        "@+10 mouse_move 304 740\n@+30 mouse_move 304 713\n@+30 mouse_down 304 713 left\n@+4 mouse_move 500 600\n"
        "@+4 mouse_move 800 420\n@+4 mouse_move 844 386\n@+4 mouse_up 844 386 left\n" +
        ConsoleAfter({kStairDoor, "getp Logic m_CurState", kCommentLabel, "getp Caption", kStairKey,
                      "getp \"Object state\""},
                     20);
    const SDriverRun run = Walk("cottage-half-key", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Bonus.Lighthouse"), std::string::npos) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "m_CurState"), std::vector<std::string>{"Default"}) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Caption"), std::vector<std::string>{"demo_foot_stair_half_key"})
        << run.m_Output;
    EXPECT_NE(run.m_Output.find("Playing sound 'wrong.snd'"), std::string::npos) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Object state"), std::vector<std::string>{"1"}) << "back in the bar";
}
// Grandfather's blocks, found behind the portrait, lie in the tray as D, R, A, Y; the back door is locked
// and says so. Six clicks carry them into YARD: the board finishes and notes the word in the diary, and with
// the twins found on the portrait wall after it the back door opens on the way to the courtyard.
TEST(DemoCottage, GrandfathersBlocksSpellTheWordThatOpensTheBackDoor)
{
    const std::string read = "getp Logic Finished";
    const std::string walk =
        PlaythroughTo("Cottage again") +
        ConsoleAfter({"sound.logsounds 1", kLetterTray, read, kFirstSlot, "getp \"Inserted item\"", kToCourtyard,
                      "getp \"|General|Graphics\" Visible", kYardNote, "getp unlocked"},
                     5) +
        ClickAfter(kBackDoorX, kBackDoorY, 5) +
        ConsoleAfter({kCommentLabel, "getp Caption", kBackDoor, "getp Logic m_CurState"}, 20) +
        PlaythroughBetween("Cottage again", "Foot, both doors open") +
        ConsoleAfter({kLetterTray, read, kBackDoor, "getp Logic m_CurState", kToCourtyard,
                      "getp \"|General|Graphics\" Visible", kYardNote, "getp unlocked"});
    const SDriverRun run = Walk("cottage-letters", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Logic.Finished"), (std::vector<std::string>{"0", "1"})) << run.m_Output;
    // The first slot held the D (the letters are the tray's children from 20 on: Y, A, R, D); the console
    // prints an identifier's first number as it likes, so only the rest is compared.
    const std::vector<std::string> first = GetpValues(run.m_Output, "Inserted item");
    ASSERT_EQ(first.size(), 1u) << run.m_Output;
    EXPECT_TRUE(first[0].ends_with(":201:0:0:0:0:0:0:0:4:23")) << first[0];
    EXPECT_EQ(GetpValues(run.m_Output, "Caption"), std::vector<std::string>{"demo_cottage_back_door_locked"})
        << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "m_CurState"), (std::vector<std::string>{"Default", "Open"})) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Visible"), (std::vector<std::string>{"0", "1"})) << run.m_Output;
    // The word is kept in grandfather's notes in the diary.
    EXPECT_EQ(GetpValues(run.m_Output, "unlocked"), (std::vector<std::string>{"0", "1"})) << run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(run.m_Output, {"Playing sound 'locked.snd'", "Playing sound 'block.snd'",
                                                  "Finish Minigame from \"LetterTray\"",
                                                  "cottage: the blocks spell YARD", "Playing sound 'door.snd'"}),
              "")
        << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}
// The word turns the lock but not the latch: the door says the twins keep it, and the portrait wall runs.
// The playthrough's clicks choose the left twin and the cousin (the wrong pair: its sound, the glow gone
// again), then the left twin and the right one: the wall finishes and the back door swings open.
TEST(DemoCottage, TheTwinsOnThePortraitWallLiftTheBackDoorsLatch)
{
    const std::string again = PlaythroughBetween("Cottage again", "Foot, both doors open");
    const size_t wall = again.find("# The word turns the lock");
    ASSERT_NE(wall, std::string::npos) << "no portrait wall in the cottage's steps";
    const std::string read = "getp Logic Finished";
    const std::string walk =
        PlaythroughTo("Cottage again") + again.substr(0, wall) +
        ConsoleAfter({"sound.logsounds 1", kPortraitWall, read, kBackDoor, "getp Logic m_CurState"}, 5) +
        ClickAfter(kBackDoorX, kBackDoorY, 5) + ConsoleAfter({kCommentLabel, "getp Caption"}, 20) +
        again.substr(wall) + ConsoleAfter({kPortraitWall, read, kBackDoor, "getp Logic m_CurState", kPortraitGlow,
                                           "getp Transformation Position"});
    const SDriverRun run = Walk("cottage-portrait-wall", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Logic.Finished"), (std::vector<std::string>{"0", "1"})) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "m_CurState"), (std::vector<std::string>{"Default", "Open"})) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Caption"), std::vector<std::string>{"demo_cottage_back_door_latched"})
        << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Transformation.Position"), std::vector<std::string>{"-1000:-1000"})
        << "the glow out of sight again";
    EXPECT_EQ(FirstMissingInOrder(run.m_Output, {"Playing sound 'click.snd'", "Playing sound 'wrong.snd'",
                                                  "Playing sound 'click.snd'", "Playing sound 'solved.snd'",
                                                  "Finish Minigame from \"PortraitWall\"",
                                                  "cottage: the twins side by side", "Playing sound 'door.snd'"}),
              "")
        << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}
// A player who closes the game with a block taken from its slot in the hand finds it back in its slot when
// the game goes on (it used to be lost, the word never spelled), and spells the word as before.
TEST(DemoCottage, ABlockInTheHandWhenTheGameClosesIsBackInItsSlotLater)
{
    const std::string taken = PlaythroughTo("Cottage again") + ClickAfter(712.0f, 448.0f, 20) + "@+30\n";
    const SDriverRun closed = Walk("cottage-block-closed", taken);
    ASSERT_EQ(closed.m_ExitCode, 0) << closed.m_Output;
    ASSERT_NE(closed.m_Output.find("Grabbing item LetterD"), std::string::npos) << closed.m_Output;
    // Play goes on from the save: after the ending it asks the chapter, and the lighthouse's card continues
    // the lighthouse's own saved game.
    const std::string cottage = PlaythroughBetween("Cottage again", "Foot, both doors open");
    const size_t blocks = cottage.find("@+20 mouse_move 712 448");
    ASSERT_NE(blocks, std::string::npos) << cottage;
    const std::string goOn = ClickAfter(kPlayButtonX, kPlayButtonY, 30) +
                             ClickAfter(kLighthouseChapterX, kLighthouseChapterY, kChapterClickDelay) + "@+120\n" +
                             ConsoleAfter({kFirstSlot, "getp \"Inserted item\""}) + cottage.substr(blocks);
    const SDriverRun continued = RunDemoDriver("--frames " + std::to_string(FramesOf(goOn).m_LastFrame + 30) +
                                                   InputScriptArguments("cottage-block-continued.input", goOn),
                                               std::string(), "cottage-block-closed", false);
    ASSERT_EQ(continued.m_ExitCode, 0) << continued.m_Output;
    EXPECT_NE(continued.m_Output.find("Entering map demo.Bonus.Cottage"), std::string::npos)
        << continued.m_Output;
    const std::vector<std::string> first = GetpValues(continued.m_Output, "Inserted item");
    ASSERT_EQ(first.size(), 1u) << continued.m_Output;
    EXPECT_TRUE(first[0].ends_with(":201:0:0:0:0:0:0:0:4:23")) << "the D in the first slot again: " << first[0];
    EXPECT_NE(continued.m_Output.find("cottage: the blocks spell YARD"), std::string::npos) << continued.m_Output;
    EXPECT_EQ(FirstErrorLine(continued.m_Output), "");
}

// A player who saves on coming back into the cottage, the tray running with its blocks as D, R, A, Y, and
// continues the lighthouse from Play's question later swaps the blocks as one who played on: the
// playthrough's six clicks spell YARD, the back door's lock turns, and the way goes on into the courtyard.
// Each click on a full slot swaps: the block taken out is the next one in the hand. A swap refused after the
// load would leave the tray unsolvable and the player stuck in the cottage.
TEST(DemoCottage, BlocksSavedInTheirTrayAreSwappedIntoTheWordAfterTheGameGoesOn)
{
    const SDriverRun saved = Walk("cottage-again-saved", PlaythroughTo("Cottage again") + SaveAndQuitLines());
    ASSERT_EQ(saved.m_ExitCode, 0) << saved.m_Output;
    ASSERT_NE(saved.m_Output.find("SAVE GAME"), std::string::npos) << saved.m_Output;
    const std::string goOn =
        ContinueLines(EChapter::Lighthouse) + ConsoleAfter({"sound.logsounds 1", kLetterTray, "getp Logic Finished"}) +
        PlaythroughBetween("Cottage again", "Courtyard") +
        ConsoleAfter({kLetterTray, "getp Logic Finished", kBackDoor, "getp Logic m_CurState"});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(goOn).m_LastFrame + 30) +
                                             InputScriptArguments("cottage-again-continued.input", goOn),
                                         std::string(), "cottage-again-saved", false);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(
        FirstMissingInOrder(run.m_Output,
                            {"Entering map demo.Bonus.Cottage", "Grabbing item LetterD",
                             "Grabbing item LetterY", "Playing sound 'block.snd'", "Grabbing item LetterR",
                             "Grabbing item LetterA", "Finish Minigame from \"LetterTray\"",
                             "cottage: the blocks spell YARD", "Entering map demo.Bonus.Courtyard"}),
        "")
        << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Logic.Finished"), (std::vector<std::string>{"0", "1"}))
        << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "m_CurState"), std::vector<std::string>{"Open"}) << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}
} // namespace Tovra::Test::Cottage

namespace Tovra::Test::Cottage
{
// The cupboard's dice end to end: once the snow globe's slip has woken them, a right click turns nothing, the left
// die clicked once and the right one twice make the plaque's 5, which lights, the minigame finishes, the
// cupboard opens and its crank goes into the bar.
TEST(DemoCottage, TheDiceClickedToFiveOpenTheCupboardOnTheCrank)
{
    const std::string plaque = "cd \"3735928559:201:0:0:0:0:0:0:0:126:20\"";
    const std::string cupboard = "cd \"3735928559:201:0:0:0:0:0:0:0:126:10\"";
    const std::string left = "cd \"3735928559:201:0:0:0:0:0:0:0:126:21\"";
    const std::string read = "getp \"Texture Name\"";
    const std::string dice = PlaythroughTo("Cottage for the courtyard") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             ConsoleAfter({plaque, read}, 30) +
                             "@+1 mouse_move 940 210\n@+1 mouse_down 940 210 right\n@+1 mouse_up 940 210 right\n" +
                             ConsoleAfter({left, "getp \"Dice value\""}, 10) + ClickAfter(940.0f, 210.0f, 20) +
                             ClickAfter(986.0f, 210.0f, 20) + ClickAfter(986.0f, 210.0f, 20) + "@+60\n" +
                             ConsoleAfter({plaque, read, cupboard, "getp \"Logic.m_CurState\""});
    const SDriverRun run = Walk("cottage-dice", dice);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Texture Name"),
              (std::vector<std::string>{"cottage_plaque_dull.png", "cottage_plaque_lit.png"}))
        << out;
    EXPECT_EQ(GetpValues(out, "Dice value"), (std::vector<std::string>{"0"})) << "a right click turns nothing";
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Open"}));
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"CupboardDice\"", "Playing sound 'dice.snd'",
                                        "Finish Minigame from \"CupboardDice\"",
                                        "CupboardDice OnFinished: the cupboard opens"}),
              "");
    EXPECT_EQ(CountOf(out, "CupboardDice OnFinished: the cupboard opens"), 1u);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::Cottage

namespace Tovra::Test::Cottage
{
// The keeper's supper end to end: set out by the blocks' word, its plate taken up rides on the cursor, and
// meanwhile the cottage's arrow back takes no click; a second click on the pile puts the plate back. Then the
// playthrough's four clicks (the plate, the chalk ring, the bowl, the plate under it) lay the keeper's place,
// set 1 of the table, and the supper: the minigame finishes, says so, and wakes the mantel's ornaments.
TEST(DemoCottage, TheKeepersSupperLaidByFourClicksWakesTheMantelsOrnaments)
{
    const std::string pilePlate = "cd \"3735928559:340:0:0:0:0:0:0:0:1:21\"";
    const std::string place = "cd \"3735928559:340:0:0:0:0:0:0:0:1:11\"";
    const std::string again = PlaythroughBetween("Cottage again", "Foot, both doors open");
    const size_t supper = again.find("# The word has also set out the keeper's supper");
    ASSERT_NE(supper, std::string::npos) << "no supper in the cottage's steps";
    const std::string visible = "getp \"|General|Graphics\" Visible";
    const std::string walk = PlaythroughTo("Cottage again") + again.substr(0, supper) +
                             ConsoleAfter({"sound.logsounds 1"}, 5) + ClickAfter(728.0f, 637.0f, 20) +
                             ConsoleAfter({pilePlate, visible}, 10) + ClickAfter(620.0f, 672.0f, 20) +
                             ClickAfter(728.0f, 637.0f, 20) + ConsoleAfter({pilePlate, visible}, 10) +
                             again.substr(supper) +
                             ConsoleAfter({place, "getp \"Texture Name\"", "getp \"No Input\""});
    const SDriverRun run = Walk("cottage-supper", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "1"}))
        << "taken up, then back on its pile: " << out;
    EXPECT_EQ(GetpValues(out, "Texture Name"), std::vector<std::string>{"cottage_plate_1.png"}) << out;
    EXPECT_EQ(GetpValues(out, "No Input"), std::vector<std::string>{"1"}) << "the bowl on it locks the place";
    // The set's event follows the finish in the frame that completes the table.
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"Supper\"", "Playing sound 'pickup.snd'",
                                        "Playing sound 'putting.snd'", "Finish Minigame from \"Supper\"",
                                        "Supper OnFinished: the supper is laid", "Playing sound 'solved.snd'",
                                        "Start Minigame from \"Mantel\"",
                                        "Supper OnSolvedSet_1: the keeper's place is laid"}),
              "")
        << out;
    EXPECT_EQ(out.find("Entering map demo.Standard.Foot", out.find("Start Minigame from \"Supper\"")),
              out.rfind("Entering map demo.Standard.Foot"))
        << "the arrow back took no click while the plate was carried";
    EXPECT_EQ(CountOf(out, "Supper OnFinished: the supper is laid"), 1u);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::Cottage

namespace Tovra::Test::Cottage
{
namespace
{
constexpr const char* kMantel = "cd \"3735928559:410:0:0:0:0:0:0:0:1:1\"";
constexpr const char* kMantelClock = "cd \"3735928559:410:0:0:0:0:0:0:0:2:1\"";
constexpr const char* kCandlestick = "cd \"3735928559:410:0:0:0:0:0:0:0:1:20\"";
constexpr const char* kChinaDog = "cd \"3735928559:410:0:0:0:0:0:0:0:1:21\"";
constexpr const char* kShipInBottle = "cd \"3735928559:410:0:0:0:0:0:0:0:1:22\"";
// The candlestick's first place, the ship's (cottage.xml puts the places 70 x 94 at y 178 from x 222).
constexpr const char* kMantelDrag = "@+20 mouse_move 409 214\n@+2 mouse_down 409 214 left\n@+4 mouse_move 330 214\n"
                                    "@+4 mouse_move 257 214\n@+4 mouse_up 257 214 left\n@+40\n";

// The playthrough's steps in the cottage's second visit before the mantel's ornaments are put home.
std::string TheCottageBeforeTheMantel()
{
    const std::string again = PlaythroughBetween("Cottage again", "Foot, both doors open");
    const size_t mantel = again.find("# The supper laid, the keeper's ornaments");
    EXPECT_NE(mantel, std::string::npos) << "no mantel in the cottage's steps";
    return again.substr(0, mantel);
}

// Where each ornament stands, by the end of its place's identifier (candlestick, dog, ship).
std::vector<std::string> OrnamentPlaces(const std::string& output)
{
    std::vector<std::string> places;
    for (const std::string& value : GetpValues(output, "Slot settings.Start slot"))
        places.push_back(value.substr(value.rfind(':') + 1));
    return places;
}
} // namespace

// The mantel's ornaments end to end. Before the supper is laid the mantel does not run: a drag leaves the
// candlestick where it stands, and the stopped clock says why with the lock's rattle. The supper laid, the
// playthrough's two drags (the candlestick onto the dog, then the dog onto the ship) exchange them pair by
// pair until each stands on its own plate's place: the minigame finishes once, and the clock ticks.
TEST(DemoCottage, TheMantelsOrnamentsPutHomeByTwoDragsStartTheClock)
{
    const std::string places = "getp \"Slot settings\" \"Start slot\"";
    const std::string stance = ConsoleAfter({kCandlestick, places, kChinaDog, places, kShipInBottle, places});
    const std::string again = PlaythroughBetween("Cottage again", "Foot, both doors open");
    const std::string before = TheCottageBeforeTheMantel();
    const size_t supper = before.find("# The word has also set out the keeper's supper");
    ASSERT_NE(supper, std::string::npos) << "no supper in the cottage's steps";
    const std::string walk =
        PlaythroughTo("Cottage again") + before.substr(0, supper) + ConsoleAfter({"sound.logsounds 1"}, 5) +
        kMantelDrag + stance + ClickAfter(496.0f, 190.0f, 10) +
        ConsoleAfter({kCommentLabel, "getp Caption", kMantel, "getp Logic Finished"}, 20) + before.substr(supper) +
        again.substr(before.size()) + ConsoleAfter({kMantel, "getp Logic Finished", kMantelClock,
                                                    "getp Logic m_CurState"}) + stance;
    const SDriverRun run = Walk("cottage-mantel", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    // Dealt in the file: the dog on the candlestick's place (10), the ship on the dog's (11), the candlestick
    // on the ship's (12); the early drag moved nothing. Home, each stands on its own.
    EXPECT_EQ(OrnamentPlaces(out), (std::vector<std::string>{"12", "10", "11", "10", "11", "12"})) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_cottage_clock_stopped"}) << out;
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1"})) << out;
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), std::vector<std::string>{"Ticking"}) << out;
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'locked.snd'", "Finish Minigame from \"Supper\"",
                                        "Start Minigame from \"Mantel\"", "Playing sound 'pickup.snd'",
                                        "Playing sound 'putting.snd'", "Playing sound 'pickup.snd'",
                                        "Finish Minigame from \"Mantel\"", "cottage: the mantel's ornaments are home",
                                        "Playing sound 'pendulum.snd'"}),
              "")
        << out;
    const size_t started = out.find("Start Minigame from \"Mantel\"");
    ASSERT_NE(started, std::string::npos) << out;
    EXPECT_EQ(CountOf(out.substr(started), "Playing sound 'pickup.snd'"), 2u) << "an ornament lifted a drag";
    EXPECT_EQ(CountOf(out, "cottage: the mantel's ornaments are home"), 1u);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::Cottage

namespace Tovra::Test::Cottage
{
namespace
{
constexpr const char* kSnowGlobe = "cd \"3735928559:410:0:0:0:0:0:0:0:3:1\"";
constexpr const char* kSnowGlobeGame = "cd \"3735928559:410:0:0:0:0:0:0:0:3:10\"";
// The block's faces: top, right, left.
const std::vector<std::string> kGlobeFaces = {"cd \"3735928559:410:0:0:0:0:0:0:0:3:20\"",
                                              "cd \"3735928559:410:0:0:0:0:0:0:0:3:21\"",
                                              "cd \"3735928559:410:0:0:0:0:0:0:0:3:22\""};

std::string GlobeFacesRead()
{
    std::vector<std::string> commands;
    for (const std::string& face : kGlobeFaces)
    {
        commands.push_back(face);
        commands.push_back("getp \"Texture Name\"");
    }
    return ConsoleAfter(commands);
}
} // namespace

// The snow globe end to end. While the mantel clock is stopped a click on the globe only says it lies still,
// with the lock's rattle, and brings nothing close. Once it ticks the globe opens over the room on the deal the
// cottage's first visit mixed (the ship on top, the lighthouse on the right, the star on the left); the
// playthrough's two switches, each a face and then a lit neighbour with the glass's chink, put the star on top,
// the ship right and the lighthouse left: the globe finishes and goes (the solving switch's chink after the
// finish), its base opens on grandfather's slip, whose words name the dice.
TEST(DemoCottage, TheSnowGlobesFacesSwitchedHomeOpenItsBaseOnTheDiceClue)
{
    const std::string again = PlaythroughBetween("Cottage again", "Foot, both doors open");
    const size_t globe = again.find("# The clock ticking, the snow stirs");
    ASSERT_NE(globe, std::string::npos) << "no snow globe in the cottage's steps";
    const std::string before = TheCottageBeforeTheMantel();
    const std::string shown = "getp \"|General|Graphics\" Visible";
    const std::string walk =
        PlaythroughTo("Cottage again") + before + ConsoleAfter({"sound.logsounds 1"}, 5) +
        ClickAfter(576.0f, 221.0f, 10) +
        ConsoleAfter({kCommentLabel, "getp Caption", kSnowGlobeGame, "getp Logic Finished", shown}, 20) +
        again.substr(before.size(), globe - before.size()) + GlobeFacesRead() + again.substr(globe) +
        GlobeFacesRead() +
        ConsoleAfter({kSnowGlobeGame, "getp Logic Finished", shown, kSnowGlobe, "getp Logic m_CurState"});
    const SDriverRun run = Walk("cottage-globe", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_cottage_globe_still"}) << out;
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1"})) << out;
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "0"}))
        << "brought close only while it runs: " << out;
    EXPECT_EQ(GetpValues(out, "Texture Name"),
              (std::vector<std::string>{"cottage_globe_ship_top.png", "cottage_globe_lighthouse_right.png",
                                        "cottage_globe_star_left.png", "cottage_globe_star_top.png",
                                        "cottage_globe_ship_right.png", "cottage_globe_lighthouse_left.png"}))
        << out;
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), std::vector<std::string>{"Open"}) << out;
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'locked.snd'", "Finish Minigame from \"Mantel\"",
                                        "Start Minigame from \"SnowGlobeGame\"", "Playing sound 'glass_swap.snd'",
                                        "Finish Minigame from \"SnowGlobeGame\"",
                                        "cottage: the snow globe's base opens", "Playing sound 'drawer.snd'",
                                        "Playing sound 'glass_swap.snd'"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "Playing sound 'glass_swap.snd'"), 2u) << "a chink a switch";
    const size_t opened = out.find("Finish Minigame from \"SnowGlobeGame\"");
    EXPECT_NE(opened, std::string::npos);
    EXPECT_GT(out.find("Start Minigame from \"CupboardDice\""), opened)
        << "the dice wake at the end of the chain the slip begins (the cards, the floor's rose)";
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::Cottage

namespace Tovra::Test::Cottage
{
// A player who leaves the cottage with the globe half switched finds it on coming back as he left it, close
// and running, not mixed again: the one switch he made is kept, and the one left finishes it.
TEST(DemoCottage, AGlobeLeftHalfSwitchedIsFoundAsItWasAndFinishes)
{
    const std::string again = PlaythroughBetween("Cottage again", "Foot, both doors open");
    const size_t globe = again.find("# The clock ticking, the snow stirs");
    ASSERT_NE(globe, std::string::npos) << "no snow globe in the cottage's steps";
    const std::string walk =
        PlaythroughTo("Cottage again") + again.substr(0, globe) + ConsoleAfter({"sound.logsounds 1"}, 5) +
        ClickAfter(576.0f, 221.0f, 20) + ClickAfter(512.0f, 300.0f, 40) + ClickAfter(467.0f, 420.0f, 20) +
        GlobeFacesRead() +
        // The arrow back to the foot, and the side door into the cottage again.
        ClickAfter(620.0f, 652.0f, 30) + ClickAfter(157.0f, 400.0f, 90) + "@+90\n" + GlobeFacesRead() +
        ConsoleAfter({kSnowGlobeGame, "getp \"|General|Graphics\" Visible"}) + ClickAfter(467.0f, 420.0f, 20) +
        ClickAfter(557.0f, 420.0f, 20) + ConsoleAfter({kSnowGlobeGame, "getp Logic Finished"}, 60);
    const SDriverRun run = Walk("cottage-globe-left", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const std::vector<std::string> halfway = {"cottage_globe_star_top.png", "cottage_globe_lighthouse_right.png",
                                              "cottage_globe_ship_left.png"};
    std::vector<std::string> both = halfway;
    both.insert(both.end(), halfway.begin(), halfway.end());
    EXPECT_EQ(GetpValues(out, "Texture Name"), both) << out;
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), std::vector<std::string>{"1"}) << out;
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"}) << out;
    EXPECT_EQ(FirstMissingInOrder(
                  out, {"Entering map demo.Bonus.Lighthouse", "Entering map demo.Bonus.Cottage",
                        "Finish Minigame from \"SnowGlobeGame\"", "cottage: the snow globe's base opens"}),
              "")
        << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::Cottage

// The keeper's two cards and grandfather's floor rose end to end. The cards on the table lie still (a word and
// the lock's rattle) until the snow globe's base opens; then a click brings them close, face down, and the
// playthrough's two clicks turn each up on its own face (the template's face stays hidden) and make the pair,
// whose tune wakes the rose. The rose is set fast until then; a drag too short to pass six tenths of a tile
// springs back, and the playthrough's two drags (the middle row a tile east, the middle column a tile south)
// make it whole: the board goes, the niche opens and its lever wakes the cupboard's dice, asleep until then. A
// player who leaves with one drag made finds the board as he left it, not dealt again.
namespace Tovra::Test::CottageRose
{
namespace
{
constexpr const char* kCards = "cd \"3735928559:550:0:0:0:0:0:0:0:3:1\"";
constexpr const char* kCardsGame = "cd \"3735928559:550:0:0:0:0:0:0:0:4:1\"";
constexpr const char* kTemplateFace = "cd \"3735928559:550:0:0:0:0:0:0:0:4:11\"";
constexpr const char* kInlay = "cd \"3735928559:550:0:0:0:0:0:0:0:0:1\"";
constexpr const char* kFloorMosaic = "cd \"3735928559:550:0:0:0:0:0:0:0:1:1\"";
// The rose's middle piece, laid on the cell above the middle one (cottage.xml's pieces go row by row).
constexpr const char* kRoseMiddle = "cd \"3735928559:550:0:0:0:0:0:0:0:1:106\"";
constexpr const char* kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
constexpr const char* kShown = "getp \"|General|Graphics\" Visible";
constexpr float kCardsX = 640.0f;
constexpr float kCardsY = 464.0f;
constexpr float kInlayX = 99.0f;
constexpr float kInlayY = 615.0f;

SDriverRun Walk(const std::string& name, const std::string& walk)
{
    return RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 30) +
                             InputScriptArguments(name + ".input", walk),
                         std::string(), name);
}

std::string ReadRoseMiddle()
{
    return ConsoleAfter({kRoseMiddle, "getp \"Grid X\"", "getp \"Grid Y\""}, 5);
}

// The cottage's second visit cut at the globe, the cards, the rose and its two drags.
struct SCottageSteps
{
    SCottageSteps()
    {
        const std::string again = PlaythroughBetween("Cottage again", "Foot, both doors open");
        const size_t globe = again.find("# The clock ticking, the snow stirs");
        const size_t cards = again.find("# The globe's base open, the keeper's two cards");
        const size_t rose = again.find("# As the tune goes, grandfather's compass rose");
        const size_t back = again.find("# Back to the foot by the cottage's arrow");
        const size_t drags = again.find("@+30 mouse_move 510 356", rose);
        const size_t column = again.find("@+30 mouse_move 510 356", drags + 1);
        EXPECT_LT(globe, cards) << "no globe before the cards in the cottage's steps";
        EXPECT_LT(cards, rose) << "no cards before the rose in the cottage's steps";
        EXPECT_LT(rose, drags);
        EXPECT_LT(drags, column);
        EXPECT_LT(column, back);
        EXPECT_NE(back, std::string::npos);
        if (back == std::string::npos || column >= back)
            return;
        toGlobe = again.substr(0, globe);
        globeSteps = again.substr(globe, cards - globe);
        cardSteps = again.substr(cards, rose - cards);
        opening = again.substr(rose, drags - rose);
        row = again.substr(drags, column - drags);
        columnDrag = again.substr(column, back - column);
    }
    std::string toGlobe;
    std::string globeSteps;
    std::string cardSteps;
    std::string opening;
    std::string row;
    std::string columnDrag;
};
} // namespace

TEST(DemoCottageRose, TheKeepersCardsTurnedUpAsAPairNameTheTuneThatWakesTheRose)
{
    const SCottageSteps steps;
    // The playthrough's two card clicks, each followed by a look at the faces.
    const size_t second = steps.cardSteps.find("@+20 mouse_move 568 322");
    ASSERT_NE(second, std::string::npos) << steps.cardSteps;
    const std::string faces = ConsoleAfter({kTemplateFace, kShown}, 10);
    const std::string walk =
        PlaythroughTo("Cottage again") + steps.toGlobe + ConsoleAfter({"sound.logsounds 1"}, 5) +
        // Before the globe opens: the cards lie still, and so does the rose.
        ClickAfter(kCardsX, kCardsY, 10) + ConsoleAfter({kCommentLabel, "getp Caption", kCardsGame, kShown}, 20) +
        ClickAfter(kInlayX, kInlayY, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 20) + steps.globeSteps +
        steps.cardSteps.substr(0, second) + faces + steps.cardSteps.substr(second) +
        ConsoleAfter({kCardsGame, "getp Logic Finished", kShown, kCards, "getp Logic m_CurState"}) +
        ClickAfter(kCardsX, kCardsY, 10) + ConsoleAfter({kCommentLabel, "getp Caption", kFloorMosaic, kShown}, 20);
    const SDriverRun run = Walk("cottage-cards", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"), (std::vector<std::string>{"demo_cottage_cards_later",
                                                                     "demo_cottage_mosaic_still",
                                                                     "demo_cottage_cards_read"}))
        << out;
    // The cards brought close only while they run; the template's face never shows, each dealt card turns its own.
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "0", "0", "0"})) << out;
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"}) << out;
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), std::vector<std::string>{"Turned"}) << out;
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'locked.snd'", "Finish Minigame from \"SnowGlobeGame\"",
                                        "Start Minigame from \"CardsGame\"", "Playing mechanics sound Memo_Card",
                                        "Selected first : CardLeft", "Playing mechanics sound Memo_Card",
                                        "Selected second : CardRight", "PAIR", "Playing mechanics sound Memo_Pair",
                                        "Finish Minigame from \"CardsGame\"",
                                        "cottage: the keeper's cards make a pair"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "FAIL"), 0u);
    EXPECT_EQ(out.find("Start Minigame from \"FloorMosaic\""), std::string::npos) << "the rose waits for its click";
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoCottageRose, TheRoseDraggedWholeOpensTheNicheAndOnlyThenWakesTheDice)
{
    const SCottageSteps steps;
    // A drag of a fifth of a tile along the middle row, let go: it springs back.
    const std::string shortDrag = "@+30 mouse_move 510 356\n@+2 mouse_down 510 356 left\n@+4 mouse_move 520 356\n"
                                  "@+4 mouse_move 530 356\n@+4 mouse_up 530 356 left\n@+30\n";
    const std::string walk =
        PlaythroughTo("Cottage again") + steps.toGlobe + steps.globeSteps + ConsoleAfter({"sound.logsounds 1"}, 5) +
        // The globe is open, the cards are not turned: the rose is still set fast.
        ClickAfter(kInlayX, kInlayY, 10) + ConsoleAfter({kCommentLabel, "getp Caption", kFloorMosaic, kShown}, 20) +
        steps.cardSteps + steps.opening + ConsoleAfter({kFloorMosaic, kShown}, 5) + shortDrag + ReadRoseMiddle() +
        steps.row + ReadRoseMiddle() + steps.columnDrag + ReadRoseMiddle() +
        ConsoleAfter({kFloorMosaic, "getp Logic Finished", kShown, kInlay, "getp Logic m_CurState"}) +
        ClickAfter(kInlayX, kInlayY, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 20);
    const SDriverRun run = Walk("cottage-rose", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_cottage_mosaic_still", "demo_cottage_mosaic_open"}))
        << out;
    EXPECT_EQ(GetpValues(out, "Grid X"), (std::vector<std::string>{"2", "2", "2"})) << out;
    EXPECT_EQ(GetpValues(out, "Grid Y"), (std::vector<std::string>{"1", "1", "2"}))
        << "the short drag and the row leave it above the middle, the column brings it down: " << out;
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "1", "0"}))
        << "brought close only while it runs: " << out;
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"}) << out;
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), std::vector<std::string>{"Open"}) << out;
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'locked.snd'", "Finish Minigame from \"CardsGame\"",
                                        "Start Minigame from \"FloorMosaic\"", "Playing sound 'block_lift.snd'",
                                        "Finish Minigame from \"FloorMosaic\"",
                                        "cottage: the floor mosaic's niche opens", "Playing sound 'drawer.snd'",
                                        "Start Minigame from \"CupboardDice\""}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "cottage: the floor mosaic's niche opens"), 1u) << "finished once, not again at the click";
    EXPECT_GT(out.find("Start Minigame from \"CupboardDice\""), out.find("Finish Minigame from \"FloorMosaic\""))
        << "the dice sleep until the niche opens";
    EXPECT_EQ(FirstErrorLine(out), "");
}

// Left with the row dragged, the rose is found on coming back as it was left, close and running, not dealt
// again at the load: the column's drag then finishes it.
TEST(DemoCottageRose, ARoseLeftHalfDoneIsFoundAsItWasAndFinishes)
{
    const SCottageSteps steps;
    const std::string walk =
        PlaythroughTo("Cottage again") + steps.toGlobe + steps.globeSteps + steps.cardSteps + steps.opening +
        steps.row + ReadRoseMiddle() +
        // The arrow back to the foot, and the side door into the cottage again.
        ClickAfter(620.0f, 652.0f, 30) + ClickAfter(157.0f, 400.0f, 90) + "@+90\n" + ReadRoseMiddle() +
        ConsoleAfter({kFloorMosaic, kShown}) + steps.columnDrag + ConsoleAfter({kFloorMosaic, "getp Logic Finished"}, 30);
    const SDriverRun run = Walk("cottage-rose-left", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Grid X"), (std::vector<std::string>{"2", "2"})) << out;
    EXPECT_EQ(GetpValues(out, "Grid Y"), (std::vector<std::string>{"1", "1"})) << out;
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), std::vector<std::string>{"1"}) << out;
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"}) << out;
    EXPECT_EQ(FirstMissingInOrder(
                  out, {"Entering map demo.Bonus.Lighthouse", "Entering map demo.Bonus.Cottage",
                        "Finish Minigame from \"FloorMosaic\"", "cottage: the floor mosaic's niche opens"}),
              "")
        << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::CottageRose

// The lamp room's gallery door lock end to end, walked to as the playthrough does (the lamp's wiring done).
// A click on the door brings up its face: grandfather's handle in a round window of four glass quarters, the
// lamp's light through the right half after the handle's opening swing. Each click on the handle turns it a
// quarter and the light a quarter on round the window (right, bottom, left, top); the bolt under the window
// draws only with the light in the upper half and at rest, and the bolt drawn lets the door open. The console
// reads the quarters and the handle, the log the acts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoDoorPuzzle
{
namespace
{
std::string Object740(int last)
{
    return "cd \"3735928559:740:0:0:0:0:0:0:0:1:" + std::to_string(last) + "\"";
}
const std::string kPuzzle = Object740(1);
// Top left, top right, bottom left, bottom right.
const std::string kQuarters[] = {Object740(10), Object740(11), Object740(12), Object740(13)};
const std::string kHandle = Object740(20);
const std::string kDoor = "cd \"3735928559:213:0:0:0:0:0:0:0:8:1\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
const std::string kVisible = "getp \"|General|Graphics.Visible\"";
constexpr float kPi = 3.14159265f;
// lamproom.xml: the door at 425, 300, 120 x 240; the lock at 272, 120, its window's middle (the handle's hub)
// 240, 200 within it and the bolt 120 x 64 at 310, 384.
constexpr float kDoorX = 485.0f, kDoorY = 420.0f;
constexpr float kHandleX = 512.0f, kHandleY = 320.0f;
constexpr float kBoltX = 627.0f, kBoltY = 536.0f;
// A quarter turn and its cross-fade take two seconds; the opening swing a second and a half.
const char* const kTurnWait = "@+150\n";
const char* const kOpeningWait = "@+120\n";
const char* const kLockSteps = "# The lamp turning, the gallery door's latch is free";

std::string ReadLock()
{
    std::vector<std::string> reads;
    for (const std::string& quarter : kQuarters)
    {
        reads.push_back(quarter);
        reads.push_back(kVisible);
    }
    reads.insert(reads.end(), {kHandle, "getp Transformation Rotation", kPuzzle, "getp Logic Finished"});
    return ConsoleAfter(reads);
}

std::string Turn()
{
    return ClickAfter(kHandleX, kHandleY, 20) + kTurnWait;
}

// The quarters lit after each read, as "0101" (top left, top right, bottom left, bottom right).
std::vector<std::string> LitQuarters(const std::string& out)
{
    const std::vector<std::string> visible = GetpValues(out, "|General|Graphics.Visible");
    std::vector<std::string> lit;
    for (size_t i = 0; i + 4 <= visible.size(); i += 4)
        lit.push_back(visible[i] + visible[i + 1] + visible[i + 2] + visible[i + 3]);
    return lit;
}

void ExpectRotations(const std::string& out, const std::vector<float>& expected)
{
    const std::vector<float> rotations = PropertyReadings(out, "Transformation.Rotation");
    ASSERT_EQ(rotations.size(), expected.size()) << out;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(rotations[i], expected[i], 1e-3f) << "reading " << i;
}
} // namespace

// The light goes round the window a quarter a turn; the bolt tried with the light on the right, and again
// while the last turn's light still fades in above, sticks with a remark and the rattle; at rest above, it
// draws, and only then does the door open on its grille.
TEST(DemoDoorPuzzle, TheHandleTurnsTheLightRoundTheWindowAndTheBoltDrawsOnlyWithItAbove)
{
    const std::string walk = PlaythroughUpToLine(kLockSteps);
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the gallery door's lock";
    // A click on the dark lower half of the window, over the door behind the lock, is the lock's own.
    std::string play = walk + ConsoleAfter({"sound.logsounds 1"}, 5) + ClickAfter(kDoorX, kDoorY, 20) +
                       kOpeningWait + ReadLock() + ConsoleAfter({kDoor, "getp Logic m_CurState"}) +
                       ClickAfter(kDoorX, 440.0f, 20) + "@+20\n";
    play += ClickAfter(kBoltX, kBoltY, 20) + "@+30\n" + ConsoleAfter({kCommentLabel, "getp Caption"}) +
            ReadLock();
    play += Turn() + ReadLock() + Turn() + ReadLock();
    // The third turn and the bolt at once: the upper quarters are still coming in.
    play += ClickAfter(kHandleX, kHandleY, 20) + ClickAfter(kBoltX, kBoltY, 30) + "@+120\n" + ReadLock();
    play += ClickAfter(kBoltX, kBoltY, 20) + "@+60\n" + ReadLock() +
            ConsoleAfter({kCommentLabel, "getp Caption"}) + ClickAfter(kDoorX, kDoorY, 20) + "@+60\n" +
            ConsoleAfter({kDoor, "getp Logic m_CurState"});
    const SDriverRun run = RunWalk("doorpuzzle-solve", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(LitQuarters(out), (std::vector<std::string>{"0101", "0101", "0011", "1010", "1100", "1100"}))
        << "right, the bolt stuck; bottom; left; top, the bolt stuck and then drawn";
    ExpectRotations(out, {3.0f * kPi, 3.0f * kPi, 3.5f * kPi, 4.0f * kPi, 4.5f * kPi, 4.5f * kPi});
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "0", "0", "0", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Open"}))
        << "the door stays shut while the lock holds";
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_doorlock_stuck", "demo_doorlock_drawn"}));
    EXPECT_EQ(CountOf(out, "DoorPuzzle: the bolt will not draw"), 2u);
    EXPECT_EQ(CountOf(out, "DoorPuzzle: the handle turns a quarter"), 3u);
    EXPECT_EQ(FirstMissingInOrder(
                  out, {"Start Minigame from \"DoorPuzzle\"", "Playing sound 'riddle_plate.snd'",
                        "Playing sound 'locked.snd'", "Playing sound 'door_handle.snd'",
                        "Playing sound 'locked.snd'", "DoorPuzzle OnFinished: the bolt draws back",
                        "Playing sound 'bolt_draw.snd'", "Playing sound 'door.snd'", "GalleryDoor opened"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "GalleryDoor opened"), 1u);
    EXPECT_EQ(CountOf(out, "CStartMGAction::DoFireAction - DoorPuzzle"), 1u);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The HUD's hint, asked with the lock up, gives the lock's own hint; the skip, once charged, draws the bolt
// as the right turns do, and the door then opens.
TEST(DemoDoorPuzzle, TheHintNamesThePlateAndTheSkipDrawsTheBolt)
{
    const std::string walk = PlaythroughUpToLine(kLockSteps);
    ASSERT_FALSE(walk.empty());
    const std::string play =
        walk + ConsoleAfter({"sound.logsounds 1"}, 5) + ClickAfter(kDoorX, kDoorY, 20) + kOpeningWait +
        ClickAfter(980.0f, 660.0f, 20) + ConsoleAfter({kCommentLabel, "getp Caption"}, 60) +
        ClickAfter(950.0f, 42.0f, 200) + ClickAfter(432.0f, 458.0f, 30) + "@+60\n" + ReadLock() +
        ClickAfter(kDoorX, kDoorY, 20) + "@+60\n" + ConsoleAfter({kDoor, "getp Logic m_CurState"});
    const SDriverRun run = RunWalk("doorpuzzle-skip", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_NE(out.find("Found Hint On Minigame: DoorPuzzle"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_hint_doorlock"});
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), std::vector<std::string>{"Open"});
    EXPECT_EQ(
        FirstMissingInOrder(out, {"Skipping MG DoorPuzzle", "DoorPuzzle OnFinished: the bolt draws back",
                                  "Playing sound 'bolt_draw.snd'", "GalleryDoor opened"}),
        "")
        << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A game saved with the light turned to the bottom comes back with the lock up as it was left: the handle
// where it stood and the lower quarters lit, so that two more turns bring the light above and the bolt draws.
TEST(DemoDoorPuzzle, ASavedGameKeepsTheLightWhereTheHandleLeftIt)
{
    const std::string walk = PlaythroughUpToLine(kLockSteps);
    ASSERT_FALSE(walk.empty());
    const std::string before =
        walk + ClickAfter(kDoorX, kDoorY, 20) + kOpeningWait + Turn() + ReadLock() + SaveAndQuitLines();
    const std::string after = ContinueLines(EChapter::Lighthouse) + "@+240\n" + ReadLock() + Turn() + Turn() +
                              ClickAfter(kBoltX, kBoltY, 20) + "@+60\n" + ReadLock();
    const std::string userData = "doorpuzzle-saved";
    const SDriverRun first = RunDemoDriver("--frames " + std::to_string(FramesOf(before).m_LastFrame + 300) +
                                               InputScriptArguments("doorpuzzle-saved-before.input", before),
                                           std::string(), userData);
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    ASSERT_NE(first.m_Output.find("SAVE GAME"), std::string::npos) << first.m_Output;
    EXPECT_EQ(LitQuarters(first.m_Output), std::vector<std::string>{"0011"});
    const SDriverRun second = RunDemoDriver("--frames " + std::to_string(FramesOf(after).m_LastFrame + 300) +
                                                InputScriptArguments("doorpuzzle-saved-after.input", after),
                                            std::string(), userData, false);
    ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
    const std::string& out = second.m_Output;
    EXPECT_EQ(LitQuarters(out), (std::vector<std::string>{"0011", "1100"}));
    ExpectRotations(out, {3.5f * kPi, 4.5f * kPi});
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(CountOf(out, "DoorPuzzle OnFinished"), 1u);
    EXPECT_EQ(FirstErrorLine(first.m_Output), "");
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A game saved a moment into a turn, the menu's save and quit taken while the handle still swings and the
// quarters still cross-fade, comes back with that turn done: the handle at rest a quarter on and the light at
// the left, the quarter fading in lit and the one fading out dark, so that one more turn brings the light
// above and the bolt draws.
TEST(DemoDoorPuzzle, AGameSavedDuringATurnComesBackWithTheTurnDone)
{
    const std::string walk = PlaythroughUpToLine(kLockSteps);
    ASSERT_FALSE(walk.empty());
    const std::string before = walk + ClickAfter(kDoorX, kDoorY, 20) + kOpeningWait + Turn() + ReadLock() +
                               ClickAfter(kHandleX, kHandleY, 10) + ReadLock() + SaveAndQuitLines();
    const std::string after = ContinueLines(EChapter::Lighthouse) + "@+240\n" + ReadLock() + Turn() +
                              ClickAfter(kBoltX, kBoltY, 20) + "@+60\n" + ReadLock();
    const std::string userData = "doorpuzzle-saved-turning";
    const SDriverRun first =
        RunDemoDriver("--frames " + std::to_string(FramesOf(before).m_LastFrame + 300) +
                          InputScriptArguments("doorpuzzle-saved-turning-before.input", before),
                      std::string(), userData);
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    ASSERT_NE(first.m_Output.find("SAVE GAME"), std::string::npos) << first.m_Output;
    // Read a moment before the menu: the handle half-way, the top left fading in and the bottom right out.
    EXPECT_EQ(LitQuarters(first.m_Output), (std::vector<std::string>{"0011", "1011"}));
    const std::vector<float> turning = PropertyReadings(first.m_Output, "Transformation.Rotation");
    ASSERT_EQ(turning.size(), 2u);
    EXPECT_GT(turning[1], 3.5f * kPi + 0.05f);
    EXPECT_LT(turning[1], 4.0f * kPi - 0.05f);
    EXPECT_EQ(CountOf(first.m_Output, "DoorPuzzle: the handle turns a quarter"), 2u);
    const SDriverRun second =
        RunDemoDriver("--frames " + std::to_string(FramesOf(after).m_LastFrame + 300) +
                          InputScriptArguments("doorpuzzle-saved-turning-after.input", after),
                      std::string(), userData, false);
    ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
    const std::string& out = second.m_Output;
    EXPECT_EQ(LitQuarters(out), (std::vector<std::string>{"1010", "1100"}));
    ExpectRotations(out, {4.0f * kPi, 4.5f * kPi});
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(CountOf(out, "DoorPuzzle OnFinished"), 1u);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(first.m_Output), "");
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A player who clicks the handle again and again while it turns leaves it at rest off the quarters, the
// light where the first of those clicks sent it; clicks made at rest from there still take the light round,
// to the left and then above, and the bolt draws.
TEST(DemoDoorPuzzle, AfterFastClicksFurtherTurnsStillBringTheLightAboveAndTheBoltDraws)
{
    const std::string walk = PlaythroughUpToLine(kLockSteps);
    ASSERT_FALSE(walk.empty());
    std::string play = walk + ClickAfter(kDoorX, kDoorY, 20) + kOpeningWait +
                       ClickAfter(kHandleX, kHandleY, 20) + ClickAfter(kHandleX, kHandleY, 20) +
                       ClickAfter(kHandleX, kHandleY, 15) + "@+240\n" + ReadLock();
    for (int turn = 0; turn < 2; ++turn)
        play += Turn() + ClickAfter(kBoltX, kBoltY, 20) + "@+60\n" + ReadLock();
    const SDriverRun run = RunWalk("doorpuzzle-fastclicks", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(CountOf(out, "DoorPuzzle: the handle turns a quarter"), 5u) << out;
    EXPECT_EQ(LitQuarters(out), (std::vector<std::string>{"0011", "1010", "1100"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1"}));
    EXPECT_EQ(CountOf(out, "DoorPuzzle: the bolt will not draw"), 1u);
    EXPECT_EQ(CountOf(out, "DoorPuzzle OnFinished: the bolt draws back"), 1u);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoDoorPuzzle

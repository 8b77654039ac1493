// The bonus chapter's way in and its first room, end to end: the ending opens the chapter for the player, the
// main menu's notice says so once and its OK goes through the chapter's loading screen to the lighthouse's
// foot; turned down, the chapter waits behind Play's chapter question, whose lighthouse card is locked until
// the ending. The harbour's signpost along the point shows only once the chapter is open. At the foot the
// stair door, locked, says why and rattles; the crates piled against it keep the key from turning until
// their puzzle is solved by the player's tap and drag. Past the opened door the stair's first flight has
// fallen in: the keeper's ladder, mended in its close-up by the HUD's skip, is the way up to the clock room.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

// A namespace of its own: the unity build puts the demo tests' helpers side by side.
namespace Tovra::Test::Lighthouse
{
namespace
{
constexpr const char* kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
constexpr const char* kStairDoor = "cd \"3735928559:200:0:0:0:0:0:0:0:0:30\"";
constexpr const char* kPointPath = "cd \"3735928559:37:0:0:0:0:0:0:0:200:1\"";
constexpr const char* kQuayDoor = "cd \"3735928559:37:0:0:0:0:0:0:0:2:1\"";
constexpr const char* kLighthouseCard = "cd \"3735928559:72:0:0:0:0:0:0:0:200:13\"";
constexpr const char* kLockedCard = "cd \"3735928559:72:0:0:0:0:0:0:0:200:14\"";
constexpr const char* kVisible = "getp \"|General|Graphics\" Visible";
constexpr const char* kCrateGame = "cd \"3735928559:200:0:0:0:0:0:0:0:5:1\"";
constexpr const char* kCrateStack = "cd \"3735928559:200:0:0:0:0:0:0:0:5:2\"";
// The keeper's ladder: lying on the floor, its close-up, standing in the doorway; the way up the stair.
constexpr const char* kLadderLying = "cd \"3735928559:520:0:0:0:0:0:0:0:2:2\"";
constexpr const char* kLadderGame = "cd \"3735928559:520:0:0:0:0:0:0:0:2:10\"";
constexpr const char* kLadderUp = "cd \"3735928559:520:0:0:0:0:0:0:0:2:1\"";
constexpr const char* kToClockRoom = "cd \"3735928559:200:0:0:0:0:0:0:0:0:60\"";
constexpr const char* kUpperRung = "cd \"3735928559:520:0:0:0:0:0:0:0:2:11\"";
constexpr const char* kLowerRung = "cd \"3735928559:520:0:0:0:0:0:0:0:2:12\"";
constexpr const char* kKeeperCord = "cd \"3735928559:750:0:0:0:0:0:0:0:3:1\"";
// lighthouse.xml: the 220 x 60 ladder lying at 700, 566 (clear of the HUD's compass and hint button); the close-up at 312, 134, its upper loose rung at
// 112, 150 (170 x 60) in it.
constexpr float kLadderX = 810.0f, kLadderY = 596.0f;
constexpr float kLooseRungX = 509.0f, kLooseRungY = 314.0f;
// The stair key from the bar's first slot onto the stair door, as the playthrough drags it.
constexpr const char* kStairKeyDrag =
    "@+10 mouse_move 304 740\n@+30 mouse_move 304 713\n@+30 mouse_down 304 713 left\n@+4 mouse_move 500 600\n"
    "@+4 mouse_move 800 420\n@+4 mouse_move 844 386\n@+4 mouse_up 844 386 left\n";
// The stair door's middle (lighthouse.xml puts the 168 x 348 door at 760, 212).
constexpr float kStairDoorX = 844.0f;
constexpr float kStairDoorY = 386.0f;
// The notice's Cancel (dialogs.xml: the 480 x 300 notice at 272, 234, its Cancel at 300, 236, 120 x 44) and
// the chapter question's lighthouse card (the 520 x 300 question at 252, 234, the card at 290, 100,
// 200 x 150).
constexpr float kNoticeCancelX = 632.0f;
constexpr float kNoticeCancelY = 492.0f;

SDriverRun Walk(const std::string& name, const std::string& walk)
{
    // Frames enough after the last step for the switch it starts to end.
    return RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 150) +
                             InputScriptArguments(name + ".input", walk),
                         std::string(), name);
}

// The playthrough's first steps back from the boathouse: the claw machine's token opens the keeper's locker
// on the cord the ladder wants, which a click takes into the bar.
std::string TheLockerOpened()
{
    const std::string foot = PlaythroughBetween("Foot from the boathouse", "Clock room");
    const size_t ladder = foot.find("# The stair door stands open");
    EXPECT_NE(ladder, std::string::npos) << "no ladder after the locker";
    return foot.substr(0, ladder);
}

// The playthrough's steps on the crate stack, from the click on it to the wait for its end.
std::string TheCrateStack()
{
    const std::string foot = PlaythroughBetween("Foot from the cottage", "Cottage again");
    const size_t key = foot.find("# The stair key, dragged");
    EXPECT_NE(key, std::string::npos) << "no stair key after the crates";
    return foot.substr(0, key);
}

::testing::AssertionResult NoErrorLine(const std::string& output)
{
    const std::string error = FirstErrorLine(output);
    if (!error.empty())
        return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}
} // namespace

TEST(DemoLighthouse, TheEndingsNoticeLeadsToTheFootOnceAndItsStairDoorIsLocked)
{
    // The house played to its end and on, through the notice, to the foot: a run of it may begin from a game
    // saved in the house, but not from one who finished it, who sees no notice.
    const std::string walk = PlaythroughTo("Main menu again") + PlaythroughBetween("Main menu again", "Foot") +
                             ConsoleAfter({"sound.logsounds 1"}, 5) +
                             ClickAfter(kStairDoorX, kStairDoorY, 10) +
                             ConsoleAfter({kCommentLabel, "getp Caption", kStairDoor, "getp Logic m_CurState"}, 20) +
                             PlaythroughBetween("Foot", "Cottage") + SaveAndQuitLines();
    const SDriverRun run = Walk("lighthouse-way-in", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    // The ending opened the chapter; the menu's notice came up and its OK went through the chapter's
    // loading screen to the foot.
    EXPECT_EQ(FirstMissingInOrder(run.m_Output, {"GameContent: GameFinished", "Entering map demo.MainMenu",
                                                 "ShowDialog: BonusChapterUnlockedDialog",
                                                 "HideDialog: BonusChapterUnlockedDialog",
                                                 "Entering map demo.BonusChapterLoading",
                                                 "Entering map demo.Bonus.Lighthouse"}),
              "")
        << run.m_Output;
    EXPECT_EQ(ProfileValue("lighthouse-way-in", "CE_Contetnt_Enabled"), "1");
    EXPECT_EQ(ProfileValue("lighthouse-way-in", "CE_Content_Notify_Shown"), "1");
    // Back on the main menu from the lighthouse (the point's path and the cottage walked), the notice does not
    // come again.
    EXPECT_EQ(CountOf(run.m_Output, "ShowDialog: BonusChapterUnlockedDialog"), 1u) << run.m_Output;
    const size_t finished = run.m_Output.find("GameContent: GameFinished");
    EXPECT_EQ(CountOf(run.m_Output.substr(std::min(finished, run.m_Output.size())), "Entering map demo.MainMenu"), 2u)
        << run.m_Output;
    // The locked stair door says why and rattles; it stays shut.
    EXPECT_EQ(GetpValues(run.m_Output, "Caption"), std::vector<std::string>{"demo_foot_stair_locked"}) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "m_CurState"), std::vector<std::string>{"Default"}) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Playing sound 'locked.snd'"), std::string::npos) << run.m_Output;
    // The side door and the point's path make their sounds too.
    EXPECT_NE(run.m_Output.find("Playing sound 'door.snd'"), std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Playing sound 'steps.snd'"), std::string::npos) << run.m_Output;
    EXPECT_TRUE(NoErrorLine(run.m_Output));
}

TEST(DemoLighthouse, ANoticeTurnedDownLeavesTheChapterBehindPlaysLighthouseCard)
{
    const std::string walk = PlaythroughTo("Main menu again") + ClickAfter(kNoticeCancelX, kNoticeCancelY, 10) +
                             ClickAfter(kPlayButtonX, kPlayButtonY, 30) +
                             ConsoleAfter({kLighthouseCard, kVisible, kLockedCard, kVisible}, 12) +
                             ClickAfter(kLighthouseChapterX, kLighthouseChapterY, 2) + "@+12 key_down Return\nkey_up Return\n";
    const SDriverRun run = Walk("lighthouse-later", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    // Cancel went nowhere; Play asked the chapter, the lighthouse's card open and its lock gone; the lighthouse
    // and the difficulty went through the chapter's loading screen to the foot.
    EXPECT_EQ(
        FirstMissingInOrder(run.m_Output,
                            {"HideDialog: BonusChapterUnlockedDialog", "ShowDialog: ChapterDialog",
                             "Selected CE", "Difficulty Accepted", "Entering map demo.BonusChapterLoading",
                             "Entering map demo.Bonus.Lighthouse"}),
        "")
        << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "Entering map demo.BonusChapterLoading"), 1u) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Visible"), (std::vector<std::string>{"1", "0"})) << run.m_Output;
    EXPECT_TRUE(NoErrorLine(run.m_Output));
}

TEST(DemoLighthouse, TheChapterStaysShutBeforeTheEnding)
{
    // A new player's Play: the chapter question shows the lighthouse's card locked; at the harbour no signpost
    // points along the point. After the ending it stands there.
    const std::string start = "@32 mouse_move 230 340\nmouse_down 230 340 left\nmouse_up 230 340 left\n" +
                              ConsoleAfter({kLighthouseCard, kVisible, kLockedCard, kVisible}, 12) + "@+10\n";
    const SDriverRun question = Walk("lighthouse-shut-question", start);
    ASSERT_EQ(question.m_ExitCode, 0) << question.m_Output;
    EXPECT_NE(question.m_Output.find("ShowDialog: ChapterDialog"), std::string::npos) << question.m_Output;
    EXPECT_EQ(GetpValues(question.m_Output, "Visible"), (std::vector<std::string>{"0", "1"}))
        << question.m_Output;

    // The lighthouse's harbour is its chapter's own: the quay door back into the house's workshop is not
    // there, as the house's game is not.
    // Each harbour is read where the playthrough comes into it, the house's before the ending and the
    // lighthouse's after it.
    const std::string reads = ConsoleAfter({kPointPath, kVisible, kQuayDoor, kVisible}, 5);
    const struct
    {
        const char* m_Place;
        const char* m_Node;
        std::vector<std::string> m_Visible;
    } harbours[] = {{"Harbour", "Entering map demo.Standard.Harbour", {"0", "1"}},
                    {"Harbour by the point", "Entering map demo.Bonus.Harbour", {"1", "0"}}};
    for (const auto& harbour : harbours)
    {
        SCOPED_TRACE(harbour.m_Place);
        const SDriverRun run = Walk("lighthouse-shut-harbour", PlaythroughTo(harbour.m_Place) + reads);
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        EXPECT_EQ(GetpValues(run.m_Output, "Visible"), harbour.m_Visible) << run.m_Output;
        EXPECT_NE(run.m_Output.find(harbour.m_Node), std::string::npos) << run.m_Output;
    }
}

// Each chapter keeps a saved game of its own. A player who finished the house saves and quits in the
// lighthouse's cottage: the save is the lighthouse's alone. A new game of the house from Play's question
// (no difficulty asked: the player has a game begun) saves beside it and leaves it as it was; then the
// lighthouse's card goes on in the cottage and the house's card in the hall, each from its own save; a
// damaged lighthouse save falls back to the lighthouse's own backup.
TEST(DemoLighthouse, EachChapterGoesOnFromASaveOfItsOwn)
{
    const std::string user = "lighthouse-saves";
    const std::filesystem::path folder = DemoProfileFolder(std::filesystem::absolute(user));
    const auto bytesOf = [](const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const auto again = [&user](const std::string& name, const std::string& walk)
    {
        return RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 150) +
                                 InputScriptArguments(name + ".input", walk),
                             std::string(), user, false);
    };

    const SDriverRun cottage = Walk(user, PlaythroughTo("Cottage") + SaveAndQuitLines());
    ASSERT_EQ(cottage.m_ExitCode, 0) << cottage.m_Output;
    EXPECT_EQ(FirstMissingInOrder(cottage.m_Output, {"Entering map demo.Bonus.Cottage", "SAVE GAME",
                                                     "Entering map demo.MainMenu"}),
              "")
        << cottage.m_Output;
    ASSERT_TRUE(std::filesystem::exists(folder / "SaveCE_01.nlo")) << cottage.m_Output;
    EXPECT_FALSE(std::filesystem::exists(folder / "Save_01.nlo")) << "the lighthouse saved as the house";
    EXPECT_TRUE(NoErrorLine(cottage.m_Output));
    const std::string lighthouseSave = bytesOf(folder / "SaveCE_01.nlo");

    // Play and the house's card, the game loaded and the hall taking clicks.
    const std::string houseCard = "@+30\n" + ClickAfter(kPlayButtonX, kPlayButtonY, 1) +
                                  ClickAfter(kHouseChapterX, kHouseChapterY, kChapterClickDelay) + "@+120\n";
    const SDriverRun newHouse = again("lighthouse-saves-new-house", houseCard + SaveAndQuitLines());
    ASSERT_EQ(newHouse.m_ExitCode, 0) << newHouse.m_Output;
    EXPECT_EQ(FirstMissingInOrder(newHouse.m_Output,
                                  {"ShowDialog: ChapterDialog", "Selected SE",
                                   "Entering map demo.NewGameLoading", "Entering map demo.Standard.LocationA",
                                   "SAVE GAME", "Entering map demo.MainMenu"}),
              "")
        << newHouse.m_Output;
    EXPECT_EQ(newHouse.m_Output.find("Difficulty "), std::string::npos) << newHouse.m_Output;
    EXPECT_TRUE(std::filesystem::exists(folder / "Save_01.nlo")) << newHouse.m_Output;
    EXPECT_EQ(bytesOf(folder / "SaveCE_01.nlo"), lighthouseSave)
        << "the house's new game touched the lighthouse's";
    EXPECT_TRUE(NoErrorLine(newHouse.m_Output));
    const std::string houseSave = bytesOf(folder / "Save_01.nlo");

    const SDriverRun lighthouse =
        again("lighthouse-saves-continued", ContinueLines(EChapter::Lighthouse) + SaveAndQuitLines());
    ASSERT_EQ(lighthouse.m_ExitCode, 0) << lighthouse.m_Output;
    EXPECT_EQ(
        FirstMissingInOrder(lighthouse.m_Output,
                            {"Selected CE", "Entering map demo.BonusChapterLoading", "Load saves",
                             "Entering map demo.Bonus.Cottage", "SAVE GAME", "Entering map demo.MainMenu"}),
        "")
        << lighthouse.m_Output;
    EXPECT_EQ(lighthouse.m_Output.find("Entering map demo.Bonus.Lighthouse"), std::string::npos)
        << "the lighthouse began again at its foot\n"
        << lighthouse.m_Output;
    EXPECT_EQ(lighthouse.m_Output.find("Difficulty "), std::string::npos) << lighthouse.m_Output;
    EXPECT_EQ(bytesOf(folder / "Save_01.nlo"), houseSave) << "the lighthouse touched the house's save";
    EXPECT_TRUE(NoErrorLine(lighthouse.m_Output));

    // The lighthouse's save damaged (cut short on the disk): its card goes on from the lighthouse's backup,
    // the save before, still in the cottage; the house's save is not the one it falls back to.
    std::filesystem::resize_file(folder / "SaveCE_01.nlo",
                                 std::filesystem::file_size(folder / "SaveCE_01.nlo") / 2);
    const SDriverRun damaged = again("lighthouse-saves-damaged", ContinueLines(EChapter::Lighthouse));
    ASSERT_EQ(damaged.m_ExitCode, 0) << damaged.m_Output;
    EXPECT_EQ(FirstMissingInOrder(damaged.m_Output, {"Selected CE", "Package is corrupted", "SaveCE_01",
                                                     "Entering map demo.Bonus.Cottage"}),
              "")
        << damaged.m_Output;
    EXPECT_EQ(damaged.m_Output.find("Entering map demo.Bonus.Lighthouse"), std::string::npos)
        << damaged.m_Output;
    EXPECT_EQ(FirstErrorLine(damaged.m_Output, {"time = ", "Direct Sound", "Package is corrupted"}), "");
    EXPECT_EQ(bytesOf(folder / "Save_01.nlo"), houseSave);

    const SDriverRun hall = again("lighthouse-saves-house", houseCard);
    ASSERT_EQ(hall.m_ExitCode, 0) << hall.m_Output;
    EXPECT_EQ(FirstMissingInOrder(hall.m_Output, {"Selected SE", "Entering map demo.SavedGameLoading",
                                                  "Entering map demo.Standard.LocationA"}),
              "")
        << hall.m_Output;
    EXPECT_EQ(hall.m_Output.find("Entering map demo.Bonus."), std::string::npos) << hall.m_Output;
    EXPECT_TRUE(NoErrorLine(hall.m_Output));
}

// The crates piled before the stair door: the whole stair key will not open it while they stand there. A
// click on them starts their puzzle, a tap walks the keeper beside the crate and a drag pushes it onto the
// chalk cross; the board says it is solved, the minigame finishes, the crates are gone from the scene, and
// the key opens the door.
TEST(DemoLighthouse, TheCratesBeforeTheStairDoorArePushedClearByATapAndADrag)
{
    const std::string finished = "getp Logic Finished";
    const std::string walk =
        PlaythroughTo("Foot from the cottage") +
        ConsoleAfter({"sound.logsounds 1", kCrateGame, finished, kVisible, kCrateStack, kVisible}, 5) +
        kStairKeyDrag + ConsoleAfter({kCommentLabel, "getp Caption", kStairDoor, "getp Logic m_CurState"}, 40) +
        TheCrateStack() +
        ConsoleAfter({kCrateGame, finished, kVisible, kCrateStack, kVisible, kCommentLabel, "getp Caption"}) +
        kStairKeyDrag + ConsoleAfter({kStairDoor, "getp Logic m_CurState"}, 40);
    const SDriverRun run = Walk("lighthouse-crates", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(run.m_Output, {"Starting 'CSokobanMinigame' minigame on hierarchy 'lighthouse'",
                                                  "Playing sound 'block.snd'", "Sokoban event: OnPushBegin",
                                                  "Sokoban event: OnSolved", "Finish Minigame from \"CrateGame\"",
                                                  "foot: the crates are off the stair door",
                                                  "Playing sound 'solved.snd'", "Good Use \"StairKey\" Item"}),
              "")
        << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "Sokoban event: OnSolved"), 1u) << run.m_Output;
    // Shut and hidden before, the crates in the scene; finished and hidden after, the crates gone.
    EXPECT_EQ(GetpValues(run.m_Output, "Logic.Finished"), (std::vector<std::string>{"0", "1"})) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Visible"), (std::vector<std::string>{"0", "1", "0", "0"}))
        << run.m_Output;
    // The key against the crates said why it would not turn; the solve said well done; then the door opened.
    EXPECT_EQ(GetpValues(run.m_Output, "Caption"),
              (std::vector<std::string>{"demo_foot_stair_crates", "demo_crates_well_done"}))
        << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "m_CurState"), (std::vector<std::string>{"Default", "Open"})) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Playing sound 'locked.snd'"), std::string::npos) << run.m_Output;
    EXPECT_TRUE(NoErrorLine(run.m_Output));
}

// The keeper's ladder lies before the stair door. While the door is locked a click on it only says so. With
// the door open and the keeper's cord taken from his locker into the bar (the playthrough's foot from the
// boathouse), a click on the doorway only says that its first flight is gone: the ladder's close-up comes
// first, where a loose rung clicked bare only knocks on its peg and the picture takes clicks with nothing
// happening; the HUD's skip, once its bar has filled, and the question's OK finish it as the cord would:
// both rungs lashed, the cord spent, the ladder standing in the doorway, which leads up to the clock room.
TEST(DemoLighthouse, TheKeepersLadderMendedInItsCloseUpIsTheWayUpToTheClockRoom)
{
    const std::string shut = PlaythroughTo("Foot") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             ClickAfter(kLadderX, kLadderY, 10) +
                             ConsoleAfter({kCommentLabel, "getp Caption", kLadderGame, kVisible}, 20);
    const SDriverRun locked = Walk("lighthouse-ladder-shut", shut);
    ASSERT_EQ(locked.m_ExitCode, 0) << locked.m_Output;
    EXPECT_EQ(GetpValues(locked.m_Output, "Caption"), std::vector<std::string>{"demo_foot_ladder_shut"});
    EXPECT_EQ(GetpValues(locked.m_Output, "Visible"), std::vector<std::string>{"0"});
    EXPECT_EQ(locked.m_Output.find("Start Minigame from \"LadderGame\""), std::string::npos) << locked.m_Output;
    EXPECT_NE(locked.m_Output.find("Playing sound 'locked.snd'"), std::string::npos) << locked.m_Output;
    EXPECT_TRUE(NoErrorLine(locked.m_Output));

    const std::string finished = "getp Logic Finished";
    const std::string walk =
        PlaythroughTo("Foot from the boathouse") + TheLockerOpened() +
        ConsoleAfter({"sound.logsounds 1", kToClockRoom, kVisible}, 5) +
        ClickAfter(kStairDoorX, kStairDoorY, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 20) +
        "@+40\n" + ClickAfter(kLadderX, kLadderY, 10) + ClickAfter(kLooseRungX, kLooseRungY, 40) +
        ClickAfter(512.0f, 560.0f, 10) +
        ConsoleAfter({kLadderGame, finished, kVisible, kCommentLabel, "getp Caption"}, 20) +
        ClickAfter(950.0f, 42.0f, 200) + ClickAfter(432.0f, 458.0f, 30) + "@+60\n" +
        ConsoleAfter({kLadderGame, finished, kVisible, kLadderLying, kVisible, kLadderUp, kVisible,
                      kToClockRoom, kVisible, kCommentLabel, "getp Caption", kUpperRung,
                      "getp Logic m_CurState", kLowerRung, "getp Logic m_CurState", kKeeperCord,
                      "getp \"Object state\""}) +
        ClickAfter(kStairDoorX, kStairDoorY, 10);
    const SDriverRun run = Walk("lighthouse-ladder", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t started = out.find("Start Minigame from \"LadderGame\"");
    ASSERT_NE(started, std::string::npos) << out;
    EXPECT_EQ(out.rfind("Entering map demo.Bonus.ClockRoom", started), std::string::npos)
        << "the open doorway led up before the ladder stood";
    EXPECT_EQ(
        FirstMissingInOrder(out, {"Start Minigame from \"LadderGame\"", "Playing sound 'block_lift.snd'",
                                  "Skipping MG LadderGame", "LadderGame OnFinished: the ladder stands",
                                  "Playing sound 'block_drop.snd'", "Entering map demo.Bonus.ClockRoom"}),
        "")
        << out;
    EXPECT_EQ(CountOf(out, "LadderGame OnFinished"), 1u) << out;
    // Running and shown after the clicks on its rung and its picture; finished and hidden after the skip,
    // the lying ladder gone, the standing one and the way up shown, both rungs lashed and the cord spent.
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1"})) << out;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "1", "0", "0", "1", "1"})) << out;
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_foot_stair_gone", "demo_ladder_rung_loose", "demo_ladder_up"}))
        << out;
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Lashed", "Lashed"})) << out;
    EXPECT_EQ(GetpValues(out, "Object state"), std::vector<std::string>{"-1"}) << out;
    EXPECT_NE(out.find("Playing sound 'rung_knock.snd'"), std::string::npos) << out;
    EXPECT_EQ(out.find("Playing sound 'cord_lash.snd'"), std::string::npos) << "the skip lashed by hand";
    EXPECT_TRUE(NoErrorLine(out));
}
} // namespace Tovra::Test::Lighthouse

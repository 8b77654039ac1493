// The demo's minigames end to end: the hall clock ("MG1") starts as the player enters the hall and holds the
// HUD's minigame mode with its skip time, after which the HUD's skip button asks and OK skips it (before, the
// button takes no click; the library's bookcase likewise); the
// library's two-stage bookcase starts its first stage on entry; the library's puzzle cabinet turns its rings
// as the player drags them and solves itself when its skip is set; the hall's wall safe, the workshop's bench
// labyrinth and the attic's sewing tray are solved by the player's clicks and drags and give the lever, the
// funnel and the cloth.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoMinigames
{
namespace
{
// The HUD's skip button (120 x 44 at 890, 20) and the skip question's OK (120 x 44 at 100, 172 of the
// question at 272, 264).
constexpr float kSkipX = 950.0f, kSkipY = 42.0f;
constexpr float kSkipOKX = 432.0f, kSkipOKY = 458.0f;
// "Well done"'s OK.
constexpr float kWellDoneX = 512.0f, kWellDoneY = 458.0f;
// The cabinet's rings turn about (890, 351) (locationb.xml: the cabinet at 800, 285 at 0.6 of its size, the
// rings at 150, 110 in it); the outer ring reaches 60 from there, the inner one 36. The outer ring shows once
// the rose window is solved, by a tap on its left circle's band (the window at 623, 75 at 0.62 of its size,
// the circle about 95, 75 in it, of radius 55).
constexpr float kRingsX = 890.0f, kRingsY = 351.0f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kRoseTapX = 682.0f, kRoseTapY = 88.0f;

// A press on the outer ring right of the pivot `after` frames after the step before, a quarter turn round it
// in steps, one a frame, and a release.
std::string QuarterTurnLines(int after)
{
    std::string lines;
    const float radius = 48.0f;
    for (int step = 0; step <= 12; ++step)
    {
        const float angle = kHalfPi * static_cast<float>(step) / 12.0f;
        const float x = kRingsX + radius * std::cos(angle);
        const float y = kRingsY + radius * std::sin(angle);
        lines += "@+" + std::to_string(step == 0 ? after : 1) + " mouse_move " + std::to_string(x) + " " +
                 std::to_string(y) + "\n";
        if (step == 0)
            lines += "mouse_down " + std::to_string(x) + " " + std::to_string(y) + " left\n";
    }
    lines += "@+4 mouse_up " + std::to_string(kRingsX) + " " + std::to_string(kRingsY + radius) + " left\n";
    return lines;
}

// The bookcase's six loose books (locationb.xml), the upper shelf's left to right and then the lower one's, and
// where a player clicks each one's spine.
const char* const kBookIds[] = {"3735928559:5:0:0:0:0:0:0:0:64:1", "3735928559:5:0:0:0:0:0:0:0:64:2",
                                "3735928559:5:0:0:0:0:0:0:0:64:3", "3735928559:5:0:0:0:0:0:0:0:64:4",
                                "3735928559:5:0:0:0:0:0:0:0:64:5", "3735928559:5:0:0:0:0:0:0:0:64:6"};
constexpr float kBookX[] = {65.0f, 113.0f, 161.0f};
constexpr float kUpperBookY = 262.0f, kLowerBookY = 372.0f;

std::string BookStateReads(int after)
{
    std::vector<std::string> commands;
    for (const char* id : kBookIds)
    {
        commands.push_back(std::string("cd \"") + id + "\"");
        commands.push_back("getp Logic m_CurState");
    }
    return ConsoleAfter(commands, after);
}

// The states the reads found, in the books' order, "L" for a leaning book and "U" for an upright one.
std::string BookStates(const std::string& out)
{
    const std::regex reading("getp: value of 'Logic.m_CurState'= '([^']*)'");
    std::string states;
    for (std::sregex_iterator at(out.begin(), out.end(), reading), end; at != end; ++at)
        states += (*at)[1] == "Leaning" ? "L" : (*at)[1] == "Default" ? "U" : "?";
    return states;
}

// A drag with the left button from one point to another `after` frames after the step before: three moves a
// few frames apart, then the release, as a player's hand moves.
std::string DragAfter(float fromX, float fromY, float toX, float toY, int after)
{
    const auto at = [](float x, float y)
    { return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)); };
    std::string lines = "@+" + std::to_string(after) + " mouse_move " + at(fromX, fromY) +
                        "\n@+5 mouse_down " + at(fromX, fromY) + " left\n";
    for (const float t : {0.3f, 0.7f, 1.0f})
        lines += "@+3 mouse_move " + at(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t) + "\n";
    return lines + "@+5 mouse_up " + at(toX, toY) + " left\n";
}

SDriverRun Walk(const std::string& walk, const std::string& name, int extra)
{
    return RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + extra) +
                             InputScriptArguments(name + ".input", walk),
                         std::string(), name);
}
} // namespace

// The hall clock and the library's bookcase hold their skip while the HUD's bar fills over the difficulty's
// time (ten seconds on "Casual"): five seconds in, the bar half full, the skip button is not shown, takes no
// click and none asks; once the bar is full the button shows, asks and OK skips, which gives what solving
// gives: the clock at midnight with its "Well done", the bookcase's books all standing.
TEST(DemoMinigames, TheHallClockAndTheBookcaseHoldTheirSkipUntilTheBarHasFilled)
{
    const struct
    {
        const char* m_Place;
        const char* m_Minigame;
        const char* m_Finished;
        std::vector<std::string> m_SolvedReads;
    } cases[] = {
        {"Hall", "MG1", "MG1 OnFinished: the hall clock is set",
         {"cd \"3735928559:4:0:0:0:0:0:0:0:62:8\"", "getp \"|General|Graphics\" Visible",
          "cd \"3735928559:620:0:0:0:0:0:0:0:1:1\"", "getp \"Current position\"",
          "cd \"3735928559:620:0:0:0:0:0:0:0:1:2\"", "getp \"Current position\""}},
        {"Library", "Bookcase", "Bookcase OnFinished: the books stand upright", {}},
    };
    // The bar's fill (120 wide when full) and the skip button's input and showing, read together.
    const std::vector<std::string> bar = {"cd \"3735928559:6:0:0:0:0:0:0:0:62:1\"", "getp \"|General|Graphics\" Width",
                                          "cd \"3735928559:6:0:0:0:0:0:0:0:8:3\"", "getp \"No Input\"",
                                          "getp \"|General|Graphics\" Visible"};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Place);
        const bool library = std::string(row.m_Place) == "Library";
        const std::string early = ConsoleAfter(bar, 300) + ClickAfter(kSkipX, kSkipY, 1) + "@+30\n";
        // In the hall "Well done" comes up, and its OK lets the hands finish their turn home.
        const std::string full = ConsoleAfter(bar, 330) + ClickAfter(kSkipX, kSkipY, 1) +
                                 ClickAfter(kSkipOKX, kSkipOKY, 30) +
                                 (library ? BookStateReads(200)
                                          : ClickAfter(kWellDoneX, kWellDoneY, 60) + "@+60\n" +
                                                ConsoleAfter(row.m_SolvedReads));
        const SDriverRun run = Walk(PlaythroughTo(row.m_Place) + early + full, "minigames-skip", 20);
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        const std::string& out = run.m_Output;
        const std::vector<float> widths = PropertyReadings(out, "Graphics.Width");
        ASSERT_EQ(widths.size(), 2u) << out;
        EXPECT_GT(widths[0], 40.0f) << "half way";
        EXPECT_LT(widths[0], 100.0f) << "half way";
        EXPECT_EQ(widths[1], 120.0f) << "full";
        EXPECT_EQ(GetpValues(out, "No Input"), (std::vector<std::string>{"1", "0"})) << out;
        const std::vector<std::string> visible = GetpValues(out, "Visible");
        ASSERT_GE(visible.size(), 2u) << out;
        const std::vector<std::string> shown(visible.begin(), visible.begin() + 2);
        EXPECT_EQ(shown, (std::vector<std::string>{"0", "1"})) << "the skip button shows once the bar is full\n"
                                                               << out;
        // The early click asked nothing: the only question is the one after the bar filled.
        EXPECT_EQ(CountOf(out, "ShowDialog: SkipDialog"), 1u) << out;
        const size_t asked = out.find("ShowDialog: SkipDialog");
        const size_t fullAt = out.find("getp: value of 'No Input'= '0'");
        ASSERT_NE(fullAt, std::string::npos) << out;
        EXPECT_GT(asked, fullAt) << out;
        const size_t skipped = out.find(std::string("Skipping MG ") + row.m_Minigame);
        ASSERT_NE(skipped, std::string::npos) << out;
        EXPECT_GT(skipped, fullAt) << out;
        EXPECT_NE(out.find(row.m_Finished, skipped), std::string::npos) << out;
        if (library)
        {
            EXPECT_EQ(BookStates(out), "UUUUUU") << out;
        }
        else
        {
            // The finish asks for a save, which the game makes at the next switch or, here, as the run ends.
            EXPECT_NE(out.find("SAVE GAME", skipped), std::string::npos) << out;
            EXPECT_NE(out.find("WellDoneDialog", skipped), std::string::npos) << out;
            EXPECT_EQ(std::vector<std::string>(visible.begin() + 2, visible.end()), std::vector<std::string>{"1"})
                << "the face at midnight";
            EXPECT_EQ(GetpValues(out, "Current position"), (std::vector<std::string>{"0", "0"}))
                << "both hands turned on to twelve\n"
                << out;
        }
        EXPECT_EQ(FirstErrorLine(out), std::string());
    }
}

TEST(DemoMinigames, TheHallClockAndTheBookcaseStartAsTheirLocationsAreEntered)
{
    const SDriverRun hall = Walk(PlaythroughTo("Hall"), "minigames-hall", 60);
    ASSERT_EQ(hall.m_ExitCode, 0) << hall.m_Output;
    EXPECT_NE(hall.m_Output.find("CStartMGAction::DoFireAction - MG1"), std::string::npos) << hall.m_Output;
    EXPECT_NE(hall.m_Output.find("Starting 'CLanternMinigame' minigame on hierarchy"), std::string::npos)
        << hall.m_Output;

    const std::string walk = PlaythroughToEntering("Library") +
                             ConsoleAfter({"cd \"3735928559:5:0:0:0:0:0:0:0:62:1\"", "getp Logic Active",
                                           "cd \"3735928559:5:0:0:0:0:0:0:0:62:2\"", "getp Logic Active"},
                                          40);
    const SDriverRun library = Walk(walk, "minigames-library", 5);
    ASSERT_EQ(library.m_ExitCode, 0) << library.m_Output;
    EXPECT_NE(library.m_Output.find("Starting 'CStageMinigame' minigame on hierarchy"), std::string::npos)
        << library.m_Output;
    // The first stage runs, the second waits for it.
    const size_t first = library.m_Output.find("getp: value of 'Logic.Active'= '1'");
    const size_t second = library.m_Output.find("getp: value of 'Logic.Active'= '0'");
    EXPECT_NE(first, std::string::npos) << library.m_Output;
    EXPECT_NE(second, std::string::npos) << library.m_Output;
    EXPECT_LT(first, second) << library.m_Output;
}

// The library entered, its books stood up as the playthrough does (the tales' middle and right books, the
// poems' left and right ones), and the rose window that wakes then solved by its one tap.
std::string LibraryLitByTheRoseWindow()
{
    return PlaythroughToEntering("Library") + ClickAfter(kBookX[1], kUpperBookY, 30) + ClickAfter(kBookX[2], kUpperBookY, 20) +
           ClickAfter(kBookX[0], kLowerBookY, 20) + ClickAfter(kBookX[2], kLowerBookY, 20) +
           ClickAfter(kRoseTapX, kRoseTapY, 50);
}

TEST(DemoMinigames, TheRoseWindowWakesWithTheBooksStoodUpAndOneTapLightsTheCabinetsFirstRing)
{
    const std::vector<std::string> reads = {"cd \"3735928559:5:0:0:0:0:0:0:0:131:2\"", "getp Logic Active",
                                            "cd \"3735928559:5:0:0:0:0:0:0:0:63:2\"",
                                            "getp \"|General|Graphics\" Visible"};
    const std::string walk = PlaythroughTo("Library") + ConsoleAfter(reads, 20) + ClickAfter(kRoseTapX, kRoseTapY, 5) +
                             LibraryLitByTheRoseWindow().substr(PlaythroughToEntering("Library").size()) +
                             ConsoleAfter(reads, 40);
    const SDriverRun run = Walk(walk, "minigames-rose-window", 5);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Active"), (std::vector<std::string>{"0", "0"})) << "it waits for the books\n" << out;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "1"})) << "the first ring dark, then lit\n"
                                                                                << out;
    const size_t started = out.find("Starting 'CIntersectingCirclesMinigame' minigame on hierarchy");
    ASSERT_NE(started, std::string::npos) << out;
    EXPECT_GT(started, out.find("getp: value of 'Logic.Active'= '0'")) << "started by the bookcase's end\n" << out;
    EXPECT_NE(out.find("RoseWindow OnFinished", started), std::string::npos) << "one tap solves it\n" << out;
}

TEST(DemoMinigames, TheCabinetsOuterRingTurnsAQuarterWithTheInnerOneAndItsSkipGivesGrandfathersNotes)
{
    const std::vector<std::string> rotations = {"cd \"3735928559:5:0:0:0:0:0:0:0:63:2\"",
                                                "getp Transformation Rotation",
                                                "cd \"3735928559:5:0:0:0:0:0:0:0:63:3\"",
                                                "getp Transformation Rotation"};
    // The rings read before the drag and after it; then the skip, and 1.1 s later the message.
    const std::string walk =
        LibraryLitByTheRoseWindow() + ConsoleAfter({"cd \"3735928559:89:0:0:0:0:0:0:0:114:1\"", "getp unlocked"}, 20) +
        ConsoleAfter(rotations, 36) + QuarterTurnLines(1) +
        ConsoleAfter(rotations, 14) +
        ConsoleAfter({"cd \"3735928559:5:0:0:0:0:0:0:0:63:1\"", "setp \"Perform Skip\" 1"}) +
        ConsoleAfter({"cd \"3735928559:72:0:0:0:0:0:0:0:114:1\"", "getp \"|General|Graphics\" Visible",
                      "cd \"3735928559:72:0:0:0:0:0:0:0:21:9\"", "getp \"|General|Graphics\" Visible",
                      "cd \"3735928559:89:0:0:0:0:0:0:0:114:1\"", "getp unlocked"},
                     64);
    const SDriverRun run = Walk(walk, "minigames-cabinet", 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Starting 'CInteractiveRingsContainer' on hierarchy"), std::string::npos) << out;
    ASSERT_NE(out.find("Starting 'CInteractiveScrollablePartsContainer' on hierarchy"), std::string::npos) << out;
    const std::vector<float> rotation = PropertyReadings(out, "Rotation");
    ASSERT_EQ(rotation.size(), 4u) << out;
    EXPECT_NEAR(rotation[2] - rotation[0], kHalfPi, 0.02f) << "the dragged ring\n" << out;
    EXPECT_NEAR(rotation[3] - rotation[1], kHalfPi, 0.02f) << "its partner\n" << out;
    // The cabinet's own "Well done" within 1.1 s, not the hall clock's; and grandfather's notes from the cabinet
    // are unlocked in the diary.
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "0"})) << "well done within 1.1 s\n" << out;
    EXPECT_EQ(GetpValues(out, "unlocked"), (std::vector<std::string>{"0", "1"})) << out;
    EXPECT_NE(out.find("CabinetRings OnFinished"), std::string::npos) << out;
}
TEST(DemoMinigames, TheBookcasesSkipEndsItsRunningShelfAndTheBookcaseAndStandsEveryBookUp)
{
    // After the skip a click on a book of each shelf: the shelves stay tidy.
    const std::string walk = PlaythroughTo("Library") + ClickAfter(kSkipX, kSkipY, 660) +
                             ClickAfter(kSkipOKX, kSkipOKY, 30) + ClickAfter(kBookX[1], kUpperBookY, 40) +
                             ClickAfter(kBookX[0], kLowerBookY, 20) + BookStateReads(20);
    const SDriverRun run = Walk(walk, "minigames-bookcase-skip", 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t skipped = out.find("Skipping MG Bookcase");
    ASSERT_NE(skipped, std::string::npos) << out;
    EXPECT_NE(out.find("Skipping MG UpperShelves", skipped), std::string::npos) << "the running shelf\n" << out;
    EXPECT_EQ(out.find("Starting 'CBaseMinigame' minigame on hierarchy", skipped), std::string::npos)
        << "the second shelf is not started by a default skip\n" << out;
    EXPECT_NE(out.find("Bookcase OnFinished", skipped), std::string::npos) << out;
    EXPECT_EQ(BookStates(out), "UUUUUU") << out;
}

// The bookcase is a puzzle of two shelves, each of three loose books: a click stands a leaning book up or
// tips an upright one over, and knocks over or stands up its neighbours with it; a shelf is done when its
// three books stand. The upper shelf starts with its left book leaning, the lower one with both its outer
// books leaning, and the lower shelf's books do not move before the upper shelf is done.
TEST(DemoMinigames, TheBookcasesBooksKnockTheirNeighboursAndTheShelvesStoodUpInTurnFinishIt)
{
    struct SCase
    {
        const char* m_Name;
        std::vector<std::pair<int, bool>> m_Clicks; // a book of the upper shelf (0..2) or of the lower one
        const char* m_States;
        bool m_Finished;
    };
    const SCase cases[] = {
        {"untouched", {}, "LUULUL", false},
        {"the upper shelf's left book stands and knocks the middle one over", {{0, true}}, "ULULUL", false},
        {"the upper shelf's middle book moves all three", {{1, true}}, "ULLLUL", false},
        {"the lower shelf waits for the top one", {{0, false}, {2, false}}, "LUULUL", false},
        {"the upper shelf done, the lower one's left book moves two", {{1, true}, {2, true}, {0, false}}, "UUUULL",
         false},
        // The playthrough's own way: both shelves stood up, the bookcase is finished.
        {"both shelves done", {{1, true}, {2, true}, {0, false}, {2, false}}, "UUUUUU", true},
    };
    for (const SCase& test : cases)
    {
        std::string walk = PlaythroughTo("Library");
        for (const auto& [book, upper] : test.m_Clicks)
            walk += ClickAfter(kBookX[book], upper ? kUpperBookY : kLowerBookY, 20);
        walk += BookStateReads(20);
        const SDriverRun run = Walk(walk, "minigames-books", 5);
        ASSERT_EQ(run.m_ExitCode, 0) << test.m_Name << "\n" << run.m_Output;
        const std::string& out = run.m_Output;
        EXPECT_EQ(BookStates(out), test.m_States) << test.m_Name << "\n" << out;
        EXPECT_EQ(out.find("Bookcase OnFinished") != std::string::npos, test.m_Finished) << test.m_Name << "\n" << out;
        EXPECT_EQ(out.find("Skipping MG"), std::string::npos) << test.m_Name;
        EXPECT_EQ(FirstErrorLine(out), "") << test.m_Name;
    }
}

// The playthrough stands the books up as a player would, and the bookcase ends solved, not skipped, before the
// player leaves the library.
TEST(DemoMinigames, ThePlaythroughSolvesTheBookcaseInTheLibrary)
{
    const SDriverRun run = Walk(PlaythroughToEntering("Workshop"), "minigames-bookcase-playthrough", 5);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"Entering map demo.Standard.LocationB", "Finish Minigame from \"UpperShelves\"",
                                        "Start Minigame from \"LowerShelves\"", "Finish Minigame from \"LowerShelves\"",
                                        "Finish Minigame from \"Bookcase\"", "Bookcase OnFinished",
                                        "Entering map demo.Standard.Workshop"}),
              "")
        << out;
    EXPECT_EQ(out.find("Skipping MG Bookcase"), std::string::npos) << out;
}
} // namespace Tovra::Test::DemoMinigames

namespace Tovra::Test::DemoMinigames
{
namespace
{
// locationa.xml: the wall safe's three buttons (left, middle, right); the left lists the middle, the middle
// the right, the right none.
const char* const kSafeButtonIds[] = {"3735928559:4:0:0:0:0:0:0:0:123:11",
                                      "3735928559:4:0:0:0:0:0:0:0:123:12",
                                      "3735928559:4:0:0:0:0:0:0:0:123:13"};

std::string SafeButtonReads(int after)
{
    std::vector<std::string> commands;
    for (const char* id : kSafeButtonIds)
    {
        commands.push_back(std::string("cd \"") + id + "\"");
        commands.push_back("getp Toggled");
    }
    return ConsoleAfter(commands, after);
}
} // namespace

// The hall's wall safe: its shut outer door hides the big door's lever, so a click there wakes the lock's
// buttons and pulls nothing; each press lights the button and the one it lists, the two presses that light
// all three open the door, and only then does the lever pull.
TEST(DemoMinigames, TheSafesButtonsLightInTurnAndOpenItsDoorOnTheLever)
{
    const std::string walk =
        PlaythroughTo("Hall") + ClickAfter(kLeverX, kLeverY, 10) + SafeButtonReads(30) +
        ClickAfter(kHallSafeLeftButtonX, kHallSafeButtonY, 10) + SafeButtonReads(10) +
        ClickAfter(kHallSafeRightButtonX, kHallSafeButtonY, 10) + SafeButtonReads(10) +
        ClickAfter(kLeverX, kLeverY, 40) +
        ConsoleAfter({"cd \"3735928559:4:0:0:0:0:0:0:0:123:3\"", "getp \"|General|Graphics\" Visible"}, 20);
    const SDriverRun run = Walk(walk, "minigames-safe", 60);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Toggled"),
              (std::vector<std::string>{"0", "0", "0", "1", "1", "0", "1", "1", "1"}))
        << "off; the left and its neighbour; all three\n"
        << out;
    EXPECT_EQ(CountOf(out, "Starting 'CToggleLinkedButtonsMinigame' minigame"), 1u) << out;
    EXPECT_EQ(CountOf(out, "SafeButtons OnFinished: the safe's outer door opens"), 1u) << out;
    EXPECT_EQ(CountOf(out, ":I:1: lever pulled"), 1u) << "the shut safe's click pulls no lever\n" << out;
    EXPECT_LT(out.find("SafeButtons OnFinished"), out.find(":I:1: lever pulled")) << out;
    EXPECT_EQ(GetpValues(out, "Visible").back(), "0") << "the outer door swung away";
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The hall's two locks of symbols. The desk close-up's drawer: clicks on its drums' halves and taps on its
// strip set anchor, star, moon and 7, the cipher's "OnSolve" opens the drawer and only then lies the brass key
// there to take. The wall safe's inner door, behind the outer one: five arcs dragged round its dial enter the
// combination turn by turn, each in its window, and "OnSequenceCompleted" opens the compartment on
// grandfather's letter.
TEST(DemoMinigames, ClicksOpenTheDeskDrawersCipherAndDragArcsEnterTheSafesCombination)
{
    std::vector<std::string> drums;
    for (const char* id : {"3735928559:4:0:0:0:0:0:0:0:153:11", "3735928559:4:0:0:0:0:0:0:0:153:12",
                           "3735928559:4:0:0:0:0:0:0:0:153:13"})
    {
        drums.push_back(std::string("cd \"") + id + "\"");
        drums.push_back("getp current");
    }
    drums.push_back("cd \"3735928559:4:0:0:0:0:0:0:0:153:14\"");
    drums.push_back("getp \"Current Position\"");
    std::vector<std::string> windows;
    for (int i = 1; i <= 5; ++i)
    {
        windows.push_back("cd \"3735928559:4:0:0:0:0:0:0:0:152:" + std::to_string(20 + i) + "\"");
        windows.push_back("getp Caption");
    }
    windows.push_back("cd \"3735928559:4:0:0:0:0:0:0:0:152:20\"");
    windows.push_back("getp \"Is locked\"");
    const std::string walk = PlaythroughTo("Hall") + ClickAfter(625, 450, 10) + OpenDeskDrawerAfter(60) +
                             ConsoleAfter(drums, 40) + ClickAfter(kDeskKeyX, kDeskKeyY, 20) +
                             ClickAfter(512, 324, 40) + OpenHallSafeAfter(60) + TurnSafeDialAfter(10) +
                             ConsoleAfter(windows, 40) + ClickAfter(kSafeLetterX, kSafeLetterY, 10);
    const SDriverRun run = Walk(walk, "minigames-hall-locks", 60);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "current"), (std::vector<std::string>{"0", "1", "2"})) << out;
    EXPECT_EQ(GetpValues(out, "Current Position"), std::vector<std::string>{"7"}) << out;
    EXPECT_EQ(CountOf(out, "DrawerCipher OnSolve: the desk drawer opens"), 1u) << out;
    EXPECT_EQ(CountOf(out, ":I:1: desk key taken"), 1u) << "the key lies in the shut drawer until it opens\n" << out;
    EXPECT_LT(out.find("DrawerCipher OnSolve"), out.find(":I:1: desk key taken")) << out;
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_dial_l3", "demo_dial_r8", "demo_dial_l1", "demo_dial_r5", "demo_dial_l0"}))
        << out;
    EXPECT_EQ(GetpValues(out, "Is locked"), std::vector<std::string>{"1"}) << out;
    EXPECT_EQ(CountOf(out, "SafeDial OnSequenceCompleted: the safe's inner door opens"), 1u) << out;
    EXPECT_EQ(CountOf(out, ":I:1: safe letter taken"), 1u) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The workshop's bench drawer: its brass labyrinth's handle, dragged along the lower track, turns the big
// gear a quarter with its progress over the track's second stretch (and the small gear through its scenario
// the other way), then runs through the gear's groove, now across, to the star: the drawer opens on a jumble
// of bench things, whose click leads into the bench's search.
TEST(DemoMinigames, TheBenchLabyrinthsHandleTurnsTheGearOnItsWayAndOpensTheDrawerOnTheBenchsJumble)
{
    const std::vector<std::string> gears = {
        "cd \"3735928559:33:0:0:0:0:0:0:0:120:30\"", "getp Transformation Rotation",
        "cd \"3735928559:33:0:0:0:0:0:0:0:120:5\"", "getp Transformation Rotation"};
    std::string walk = PlaythroughTo("Workshop") + ClickAfter(319.0f, 320.0f, 20) + ConsoleAfter(gears, 20) +
                       "@+10 mouse_move 319 416\n@+5 mouse_down 319 416 left\n@+3 mouse_move 334 416\n"
                       "@+3 mouse_move 349 416\n@+20 mouse_move 369 416\n";
    // Half way along the gear's stretch: the pointer waits there while the gear is read.
    walk +=
        ConsoleAfter(gears, 20) +
        "@+3 mouse_move 389 416\n@+30 mouse_move 389 390\n@+3 mouse_move 389 366\n" +
        ConsoleAfter(gears, 30) +
        "@+3 mouse_move 429 366\n@+30 mouse_move 479 366\n@+30 mouse_move 479 340\n@+3 mouse_move 479 322\n"
        "@+30 mouse_move 504 322\n@+40 mouse_up 504 322 left\n" +
        ConsoleAfter({"cd \"3735928559:33:0:0:0:0:0:0:0:120:1\"", "getp Logic m_CurState",
                      "cd \"3735928559:640:0:0:0:0:0:0:0:1:1\"", "getp \"|General|Graphics.Visible\""},
                     30) +
        ClickAfter(367.0f, 364.0f, 20) + "@+60\n";
    const SDriverRun run = Walk(walk, "minigames-labyrinth", 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const std::vector<float> turns = PropertyReadings(out, "Rotation");
    ASSERT_EQ(turns.size(), 6u) << out;
    EXPECT_FLOAT_EQ(turns[0], 0.0f);
    EXPECT_FLOAT_EQ(turns[1], 0.0f);
    EXPECT_GT(turns[2], 0.2f) << "half way the gear has turned part of its quarter";
    EXPECT_LT(turns[2], 1.4f);
    EXPECT_LT(turns[3], -0.3f) << "and the small gear the other way";
    EXPECT_NEAR(turns[4], 1.5708f, 1e-3f) << "past the stretch the quarter is whole";
    EXPECT_NEAR(turns[5], -2.7489f, 1e-3f);
    EXPECT_EQ(CountOf(out, "BenchLabyrinth OnFinished: the bench drawer opens"), 1u) << out;
    EXPECT_EQ(GetpValues(out, "m_CurState"), (std::vector<std::string>{"Open"})) << out;
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"1"})) << out;
    EXPECT_NE(out.find("Entering map demo.Standard.WorkshopBench", out.find("BenchLabyrinth OnFinished")),
              std::string::npos)
        << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The attic's sewing box: a block dropped where it fits but is not its place sits there without solving the
// tray; the three in their places finish it, and the cloth under the tray, the only thing that cleans the
// lantern glass, lets the glass be taken: clicked while sooty it stays in the chest.
TEST(DemoMinigames, TheSewingTrayWantsEachBlockInItsPlaceAndItsClothCleansTheGlass)
{
    const std::string script = PlaythroughScript();
    const size_t search = script.find("# == Attic");
    const size_t glass = script.find("# The lantern's glass lies in the open chest");
    ASSERT_NE(search, std::string::npos);
    ASSERT_NE(glass, std::string::npos);
    // The box stands uncovered once the heap over it is searched: the playthrough's glass click and heap.
    const size_t box = script.find("# Grandfather's sewing box stands open", glass);
    ASSERT_NE(box, std::string::npos);
    const std::vector<std::string> longBlock = {"cd \"3735928559:38:0:0:0:0:0:0:0:122:14\"",
                                                "getp \"Block board coordinates\""};
    std::string walk = script.substr(0, box) + ClickAfter(80.0f, 510.0f, 30);
    // The long block along the tray's bottom row: it fits there, but its place is the top.
    walk += DragAfter(200.0f, 540.0f, 80.0f, 640.0f, 30) + ConsoleAfter(longBlock, 30) +
            DragAfter(80.0f, 640.0f, 80.0f, 576.0f, 10) + ConsoleAfter(longBlock, 30) +
            DragAfter(168.0f, 584.0f, 56.0f, 608.0f, 10) + DragAfter(266.0f, 658.0f, 120.0f, 640.0f, 30) +
            ClickAfter(216.0f, 628.0f, 60) +
            "@+20 mouse_move 512 740\n@+30 mouse_move 512 713\n@+90 mouse_down 512 713 left\n"
            "@+4 mouse_move 600 600\n@+4 mouse_move 728 466\n@+4 mouse_up 728 466 left\n" +
            ClickAfter(730.0f, 464.0f, 60) + "@+60\n";
    const SDriverRun run = Walk(WithResumeMarks(walk), "minigames-sewing", 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Block board coordinates"), (std::vector<std::string>{"0:2", "0:0"})) << out;
    const size_t solved = out.find("SewingTray OnFinished: the tray is sorted");
    ASSERT_NE(solved, std::string::npos) << out;
    EXPECT_EQ(CountOf(out, "SewingTray OnFinished"), 1u) << out;
    const size_t cloth = out.find("Collect Item from \"Cloth\"", solved);
    const size_t cleaned = out.find("Good Use \"Cloth\" Item", cloth);
    ASSERT_NE(cleaned, std::string::npos) << out;
    const size_t taken = out.find("transfered from 'GlassInChest' , to 'LanternSlot'");
    EXPECT_NE(taken, std::string::npos) << out;
    EXPECT_GT(taken, cleaned) << "the sooty glass stays in the chest until the cloth has cleaned it";
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The attic's fuse box: in the dark a click says the attic is too dark; the box opens on its six symbol
// sockets, and the playthrough's four drags swap the plugs until every cable sits on its two symbols, the
// first two cables locking as they come right. The lamp comes on, the dark goes, and the search goes on: the
// rag taken from its card wipes the chest's plate.
TEST(DemoMinigames, TheFuseBoxsCablesSolvedByDragsLightTheAtticLamp)
{
    const std::string script = PlaythroughScript();
    const size_t attic = script.find("# == Attic");
    ASSERT_NE(attic, std::string::npos);
    const size_t lit = script.find("# screenshot attic", attic);
    ASSERT_NE(lit, std::string::npos);
    const std::vector<std::string> dark = {"cd \"3735928559:38:0:0:0:0:0:0:0:128:1\"",
                                           "getp \"|General|Graphics.Visible\""};
    const size_t mouse = script.find("# A mouse sits on the iron key", lit);
    ASSERT_NE(mouse, std::string::npos);
    // On through the search's first steps: the rag, taken from its card, wipes the chest's plate.
    const std::vector<std::string> chest = {"cd \"3735928559:38:0:0:0:0:0:0:0:0:50\"", "getp Logic m_CurState"};
    const std::string walk = script.substr(0, lit) + ConsoleAfter(dark, 30) + script.substr(lit, mouse - lit) +
                             ConsoleAfter(chest, 30);
    const SDriverRun run = Walk(WithResumeMarks(walk), "minigames-fuse", 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"link Links_0 , Ok", "link Links_1 , Ok",
                                        "FuseBoard OnFinished: the attic lamp lights"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "link Links_2 , Ok"), 1u) << out;
    EXPECT_EQ(CountOf(out, "link Links_0 , Wrong"), 0u) << "a locked cable is never undone: " << out;
    EXPECT_EQ(CountOf(out, "FuseBoard OnFinished"), 1u) << out;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0"})) << "the attic's dark is gone: " << out;
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Clean"})) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The clock room's switchboard: the playthrough's four drags swap the plugs until each cable sits in the two
// jacks of its own symbol, the red one locking as it comes right; the bell below rings.
TEST(DemoMinigames, TheSwitchboardsPlugsSwappedByDragsRingTheBellBelow)
{
    const std::string script = PlaythroughScript();
    const size_t room = script.find("# Grandfather's telephone switchboard");
    const size_t plate = script.find("# The clock under the lamp room stands still", room);
    ASSERT_NE(room, std::string::npos);
    ASSERT_NE(plate, std::string::npos);
    const std::string walk = PlaythroughTo("Clock room") + script.substr(room, plate - room) + "@+30\n";
    const SDriverRun run = Walk(walk, "minigames-switchboard", 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    for (const char* line : {"Links_0 OnLinkOk", "Links_1 OnLinkOk", "Links_2 OnLinkOk"})
        EXPECT_EQ(CountOf(out, line), 1u) << line << ": " << out;
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"Switchboard\"", "Links_0 OnLinkOk",
                                        "Switchboard OnFinished: a bell rings below"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "Switchboard OnFinished"), 1u) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoMinigames

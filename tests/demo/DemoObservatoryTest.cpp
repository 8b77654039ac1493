// The observatory end to end: the player climbs the clock room's ladder as the playthrough does. The eye
// pressed on the wrong stars leaves the telescope's cap on; a lock button takes no second click while its
// picture rolls; the two star pictures turned to the Plough and the Swan and the eye pressed take the cap
// off, but the telescope stays dark until the mirror board below sends it the dome's light, which the board
// takes no click for while the cap is on. The mirror dragged into its socket lights the eyepiece's pipe, and
// the light falls through the telescope on the lens stand, dark until then; the lens's four quarters laid in
// its ring go into the telescope and start the star map, whose lamps took no click before. There a way into
// the corner's dead end puts the map out again, and the lamps lit each once in their one order show
// grandfather's chart of the point.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoObservatory
{
namespace
{
std::string Cd(const char* id)
{
    return std::string("cd \"3735928559:212:0:0:0:0:0:0:0:") + id + "\"";
}

// Reads, in this order: the two pictures' numbers, the cap, the starlight, the chart, the pipe's light and
// the telescope's lens shown, whether the star pictures, the star map, the mirror board and the lens run and
// are finished.
std::string ReadRoom()
{
    return ConsoleAfter({Cd("1:10"),
                         "getp \"Start texture number\"",
                         Cd("1:11"),
                         "getp \"Start texture number\"",
                         Cd("0:31"),
                         "getp \"|General|Graphics\" Visible",
                         Cd("0:32"),
                         "getp \"|General|Graphics\" Visible",
                         Cd("0:40"),
                         "getp \"|General|Graphics\" Visible",
                         Cd("3:8"),
                         "getp \"|General|Graphics\" Visible",
                         Cd("4:9"),
                         "getp \"|General|Graphics\" Visible",
                         Cd("1:0"),
                         "getp Logic Active",
                         "getp Logic Finished",
                         Cd("2:0"),
                         "getp Logic Active",
                         "getp Logic Finished",
                         Cd("3:0"),
                         "getp Logic Active",
                         "getp Logic Finished",
                         Cd("4:0"),
                         "getp Logic Active",
                         "getp Logic Finished"});
}

// Where the star map's lamps stand (observatory.xml), the first lit from the start.
constexpr float kLamps[5][2] = {{720, 400}, {740, 220}, {820, 320}, {900, 200}, {930, 400}};
constexpr float kUpperLock[2] = {144, 330};
constexpr float kLowerLock[2] = {296, 330};
constexpr float kEye[2] = {220, 374};
// The mirror board's name plate, which starts it, and its sockets' middles (column, row).
constexpr float kMirrorPlate[2] = {154, 534};
std::pair<float, float> Socket(int column, int row)
{
    return {86.0f + 68.0f * static_cast<float>(column), 590.0f + 68.0f * static_cast<float>(row)};
}

// A press on a point, a drag across in three steps and the release over another, as a hand does.
std::string Drag(std::pair<float, float> from, std::pair<float, float> to, int after)
{
    const auto [fx, fy] = from;
    const auto [tx, ty] = to;
    std::ostringstream lines;
    lines << "@+" << after << " mouse_move " << fx << " " << fy << "\n@+5 mouse_down " << fx << " " << fy
          << " left\n";
    for (int k = 1; k <= 3; ++k)
        lines << "@+3 mouse_move " << fx + (tx - fx) * static_cast<float>(k) / 3.0f << " "
              << fy + (ty - fy) * static_cast<float>(k) / 3.0f << "\n";
    lines << "@+5 mouse_up " << tx << " " << ty << " left\n";
    return lines.str();
}

std::string DragSocket(std::pair<int, int> from, std::pair<int, int> to, int after)
{
    return Drag(Socket(from.first, from.second), Socket(to.first, to.second), after);
}

// The lens stand's name plate, which starts the lens once the stand is lit; where its four quarters lie and
// where each belongs in the ring (upper left, upper right, lower left, lower right).
constexpr float kLensPlate[2] = {730, 608};
constexpr std::pair<float, float> kQuarterLies[4] = {{900, 580}, {830, 520}, {910, 505}, {830, 585}};
constexpr std::pair<float, float> kQuarterPlace[4] = {{706, 521}, {754, 521}, {706, 569}, {754, 569}};

std::string SolveLens()
{
    std::string lines = ClickAfter(kLensPlate[0], kLensPlate[1], 10);
    for (int k = 0; k < 4; ++k)
        lines += Drag(kQuarterLies[k], kQuarterPlace[k], k == 0 ? 30 : 20);
    return lines + "@+60\n";
}

// Whether a socket's "Mirror in box" reading names the board's mirror (an empty one reads all noughts).
bool HoldsTheMirror(const std::string& reading)
{
    const std::string mirror = ":212:0:0:0:0:0:0:0:3:40";
    return reading.size() > mirror.size() &&
           reading.compare(reading.size() - mirror.size(), mirror.size(), mirror) == 0;
}

// The mirror from its lower middle socket into the upper right one, over the eyepiece's pipe.
std::string SolveMirrors()
{
    return ClickAfter(kMirrorPlate[0], kMirrorPlate[1], 10) + DragSocket({1, 1}, {2, 0}, 30) + "@+60\n";
}
} // namespace

TEST(DemoObservatory, TheStarsTakeTheTelescopesCapOffAndTheLitMapShowsTheChart)
{
    std::string walk = PlaythroughTo("Observatory");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the observatory";
    // The eye on the pictures as they are, a lamp of the dark map and the mirror board under its cap's lock:
    // none does anything.
    walk += ClickAfter(kEye[0], kEye[1], 20) + ClickAfter(kLamps[1][0], kLamps[1][1], 40) +
            ClickAfter(kMirrorPlate[0], kMirrorPlate[1], 40) + "@+40\n" + ReadRoom();
    // The upper lock clicked twice within its roll turns its picture once.
    walk += ClickAfter(kUpperLock[0], kUpperLock[1], 10) + ClickAfter(kUpperLock[0], kUpperLock[1], 20) +
            "@+70\n" + ReadRoom();
    walk += ClickAfter(kUpperLock[0], kUpperLock[1], 10) + ClickAfter(kLowerLock[0], kLowerLock[1], 70) +
            ClickAfter(kLowerLock[0], kLowerLock[1], 70) + ClickAfter(kEye[0], kEye[1], 70) + "@+60\n" +
            ReadRoom();
    // A lamp of the map, still dark, and then the mirror set.
    walk += ClickAfter(kLamps[1][0], kLamps[1][1], 10) + ClickAfter(kLensPlate[0], kLensPlate[1], 40) +
            SolveMirrors() + ReadRoom();
    // A quarter let go 20 points right of its place stays loose and is carried back; then the lens.
    const std::pair<float, float> nearly{kQuarterPlace[0].first + 20.0f, kQuarterPlace[0].second};
    walk += ClickAfter(kLamps[1][0], kLamps[1][1], 10) + ClickAfter(kLensPlate[0], kLensPlate[1], 10) +
            Drag(kQuarterLies[0], nearly, 30) + Drag(nearly, kQuarterLies[0], 30) + SolveLens() + ReadRoom();
    // Lamps: the start's neighbour, then the middle's far neighbour, then the corner, a dead end; again in
    // order.
    for (int lamp : {1, 3, 4})
        walk += ClickAfter(kLamps[lamp][0], kLamps[lamp][1], 40);
    walk += "@+60\n";
    for (int lamp : {1, 2, 3, 4})
        walk += ClickAfter(kLamps[lamp][0], kLamps[lamp][1], 40);
    walk += "@+60\n" + ReadRoom() + ConsoleAfter({Cd("2:14"), "getp \"Slot has been visited\""}) +
            ClickAfter(512.0f, 668.0f, 10) + "@+100\n";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("observatory-walk.input", walk),
                                         std::string(), "observatory-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t entered = out.find("Entering map demo.Standard.Observatory");
    ASSERT_NE(entered, std::string::npos) << out;
    EXPECT_EQ(
        FirstMissingInOrder(
            out.substr(entered),
            {"Starting 'CRotatingFieldsMinigame' minigame", "StarPictures OnWrongSolution: the cap stays on",
             "StarPictures OnFinished: the telescope's cap comes off",
             "Starting 'CMoveMirrorsMinigame' minigame", "OnCorrectLaserEnter",
             "MirrorBoard OnFinished: the dome's light reaches the lens stand",
             "Starting 'CJigsawMinigame' minigame", "LensJigsaw OnFinished: the lens goes into the telescope",
             "Starting 'CVisitOnceMinigame' minigame", "StarMap OnReset: the lamps go dark",
             "StarMap OnFinished: the chart of the point", "Entering map demo.Standard.ClockRoom"}),
        "");
    EXPECT_EQ(CountOf(out, "StarPictures OnWrongSolution"), 1u);
    EXPECT_EQ(CountOf(out, "StarPictures OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "StarMap OnReset"), 1u);
    EXPECT_EQ(CountOf(out, "StarMap OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "Starting 'CMoveMirrorsMinigame' minigame"), 1u)
        << "the capped board stayed asleep";
    EXPECT_EQ(CountOf(out, "MirrorBoard OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "Starting 'CJigsawMinigame' minigame"), 1u) << "the dark stand stayed asleep";
    EXPECT_EQ(CountOf(out, "Block is in final position!"), 4u);
    EXPECT_EQ(CountOf(out, "LensJigsaw OnFinished"), 1u);

    // Per reading: the two pictures (0 the Plough, 1 the Swan, 2 the Lyre, 3 the Crown); shown or not, the
    // cap, the light, the chart, the pipe's light and the telescope's lens; running and done, the star
    // pictures, the star map, the mirrors and the lens.
    const std::vector<std::string> pictures = GetpValues(out, "Start texture number");
    const std::vector<std::string> visible = GetpValues(out, "Visible");
    const std::vector<std::string> active = GetpValues(out, "Logic.Active");
    const std::vector<std::string> finished = GetpValues(out, "Logic.Finished");
    const struct
    {
        const char* moment;
        const char* pictures;
        const char* shown;
        const char* running;
        const char* done;
    } kMoments[] = {
        {"the wrong stars checked", "23", "10000", "1000", "0000"},
        {"a lock clicked twice in a roll", "33", "10000", "1000", "0000"},
        {"the Plough and the Swan checked", "01", "00000", "0000", "1000"},
        {"the mirror set", "01", "00010", "0000", "1010"},
        {"the lens whole", "01", "01011", "0100", "1011"},
        {"every lamp lit", "01", "01111", "0000", "1111"},
    };
    const auto joined = [](const std::vector<std::string>& values, size_t first, size_t count)
    {
        std::string text;
        for (size_t k = first; k < first + count && k < values.size(); ++k)
            text += values[k];
        return text;
    };
    ASSERT_EQ(pictures.size(), 2 * std::size(kMoments)) << out;
    ASSERT_EQ(visible.size(), 5 * std::size(kMoments));
    ASSERT_EQ(active.size(), 4 * std::size(kMoments));
    ASSERT_EQ(finished.size(), 4 * std::size(kMoments));
    for (size_t i = 0; i < std::size(kMoments); ++i)
    {
        const auto& m = kMoments[i];
        EXPECT_EQ(joined(pictures, 2 * i, 2), m.pictures) << m.moment;
        EXPECT_EQ(joined(visible, 5 * i, 5), m.shown) << m.moment;
        EXPECT_EQ(joined(active, 4 * i, 4), m.running) << m.moment;
        EXPECT_EQ(joined(finished, 4 * i, 4), m.done) << m.moment;
    }
    EXPECT_EQ(GetpValues(out, "Slot has been visited"), std::vector<std::string>{"1"})
        << "the corner lamp came last";
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The mirror board by the player's drags, on the run's seed 1: a drop on the catcher's socket sends the
// mirror back to its stand, one in the upper middle socket turns the light down past the pipe to the frame's
// edge, and the mirror carried on into the upper right socket turns it down into the pipe: the target's
// "OnCorrectLaserEnter", once, and then the board's finish, whose light falls on the lens stand.
TEST(DemoObservatory, TheMirrorDraggedIntoItsSocketLightsThePipeAndFinishesTheBoard)
{
    std::string walk = PlaythroughTo("Observatory");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the observatory";
    walk += ClickAfter(kUpperLock[0], kUpperLock[1], 10) + ClickAfter(kUpperLock[0], kUpperLock[1], 70) +
            ClickAfter(kLowerLock[0], kLowerLock[1], 70) + ClickAfter(kLowerLock[0], kLowerLock[1], 70) +
            ClickAfter(kEye[0], kEye[1], 70) + ClickAfter(kMirrorPlate[0], kMirrorPlate[1], 90);
    const std::vector<std::string> readSockets = {Cd("3:14"), "getp \"Mirror in box\"",
                                                  Cd("3:11"), "getp \"Mirror in box\"",
                                                  Cd("3:12"), "getp \"Mirror in box\""};
    walk += DragSocket({1, 1}, {0, 0}, 30) + "@+40\n" + ConsoleAfter(readSockets);
    walk += DragSocket({1, 1}, {1, 0}, 10) + "@+20\n" + ConsoleAfter(readSockets);
    walk += DragSocket({1, 0}, {2, 0}, 10) + "@+60\n" + ConsoleAfter(readSockets) +
            ConsoleAfter({Cd("3:8"), "getp \"|General|Graphics\" Visible", Cd("4:2"),
                          "getp \"|General|Graphics\" Visible", Cd("3:0"), "getp Logic Finished"});
    const SDriverRun run =
        RunDemoDriver("--seed 1 --frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                          InputScriptArguments("observatory-mirrors.input", walk),
                      std::string(), "observatory-mirrors");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t started = out.find("Starting 'CMoveMirrorsMinigame' minigame");
    ASSERT_NE(started, std::string::npos) << out;
    // The readings after the second drag end with the sixth socket read.
    size_t middle = started;
    for (int k = 0; k < 6 && middle != std::string::npos; ++k)
        middle = out.find("Mirror in box", middle + 1);
    ASSERT_NE(middle, std::string::npos) << out;
    EXPECT_EQ(out.find("OnCorrectLaserEnter", started), out.find("OnCorrectLaserEnter", middle))
        << "the pipe lit before the mirror stood over it";
    EXPECT_EQ(FirstMissingInOrder(out.substr(middle), {"OnCorrectLaserEnter", "MirrorBoard OnFinished"}), "")
        << out;
    EXPECT_EQ(CountOf(out, "OnCorrectLaserEnter"), 1u);
    EXPECT_EQ(CountOf(out, "OnCorrectLaserLeave"), 0u);
    EXPECT_EQ(CountOf(out, "MirrorBoard OnFinished"), 1u);
    // Per reading, which of the lower middle, upper middle and upper right sockets holds the mirror.
    std::string holds;
    for (const std::string& value : GetpValues(out, "Mirror in box"))
        holds += HoldsTheMirror(value) ? 'M' : '-';
    EXPECT_EQ(holds, "M---M---M");
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "1"}))
        << "the pipe's and the stand's light";
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A stuck player skips all three with the HUD's skip and its question's OK once the bar has filled: the
// pictures show the Plough and the Swan and the cap comes off; the mirror stands in its socket and the pipe
// is lit; the map shows its one way lit, and the chart.
TEST(DemoObservatory, SkippedTheStarsStillOpenTheTelescopeAndTheMapStillShowsTheChart)
{
    std::string walk = PlaythroughTo("Observatory");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the observatory";
    walk += ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30) +
            ClickAfter(kMirrorPlate[0], kMirrorPlate[1], 60);
    walk += ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30) +
            ClickAfter(kLensPlate[0], kLensPlate[1], 60);
    for (int i = 0; i < 2; ++i)
        walk += ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30);
    walk += "@+90\n" + ReadRoom() +
            ConsoleAfter({Cd("2:10"), "getp \"Slot has been visited\"", Cd("2:14"),
                          "getp \"Slot has been visited\"", Cd("3:12"), "getp \"Mirror in box\""});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("observatory-skips.input", walk),
                                         std::string(), "observatory-skips");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t entered = out.find("Entering map demo.Standard.Observatory");
    ASSERT_NE(entered, std::string::npos) << out;
    EXPECT_EQ(FirstMissingInOrder(out.substr(entered), {"Skipping MG StarPictures", "StarPictures OnFinished",
                                                        "Skipping MG MirrorBoard", "MirrorBoard OnFinished",
                                                        "Skipping MG LensJigsaw", "LensJigsaw OnFinished",
                                                        "Skipping MG StarMap", "StarMap OnFinished"}),
              "")
        << out;
    EXPECT_EQ(GetpValues(out, "Start texture number"), (std::vector<std::string>{"0", "1"}));
    // The cap off, the light, the chart, the pipe's light and the lens shown.
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "1", "1", "1", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"1", "1", "1", "1"}));
    const std::vector<std::string> socket = GetpValues(out, "Mirror in box");
    ASSERT_EQ(socket.size(), 1u) << out;
    EXPECT_TRUE(HoldsTheMirror(socket[0])) << "the skip set the mirror in its socket: " << socket[0];
    EXPECT_EQ(GetpValues(out, "Slot has been visited"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoObservatory

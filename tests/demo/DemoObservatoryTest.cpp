// The observatory end to end: the player climbs the clock room's ladder as the playthrough does. The dome is
// shut, and nothing of the room answers but grandfather's ball rack, its shutter's catch: one click of an
// arrow drops its ball to the bottom row, the catch lets go and the shutter is wiped away on the night sky.
// Grandfather's code machine, its two type keys found and set in, prints POLESTAR and gives the star chart,
// which starts the star pictures. Then the eye pressed on the wrong stars leaves the telescope's cap on; a
// lock button takes no second click while its picture rolls; the two star pictures turned to the Plough and
// the Swan and the eye pressed take the cap off, but the telescope stays dark until the mirror board below
// sends it the dome's light, which the board takes no click for while the cap is on. The mirror dragged into
// its socket lights the eyepiece's pipe, and the light falls on the lens stand, dark until then, where a brass
// magic square locks the box of the lens; its tiles swapped until every line makes fifteen open the box on the
// lens's four quarters, which laid in the stand's ring go into the telescope. Starlight falls on the star map,
// whose chart is cut into three linked strips out of line; slid into line they show the date of grandfather's
// last log, which the diary keeps, and start the map, whose lamps took no click before. There a way into the
// corner's dead end puts the map out again, and the lamps lit each once in their one order wake the little
// door in the floor, whose bolt's gearwork, its big loose gear set on the bare middle pin, draws the bolt
// back; then its portal of nine turning stones, its middle row's arrow clicked once (the row and then the
// middle column turn home), opens the door on grandfather's chart of the point.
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

// Reads, in this order: the two pictures' numbers; whether the cap, the starlight, the chart, the pipe's
// light, the telescope's lens, the dome's shutter, the lens's quarters, the square's lid and the open box
// are shown; whether the ball rack, the star pictures, the mirror board, the square, the lens, the strips and
// the star map run and are finished.
constexpr const char* kShown[] = {"0:31", "0:32", "0:40", "3:8", "4:9", "5:1", "4:30", "6:1", "6:2"};
constexpr const char* kGames[] = {"5:0", "1:0", "3:0", "6:0", "4:0", "7:0", "2:0"};
constexpr size_t kShownCount = std::size(kShown);
constexpr size_t kGameCount = std::size(kGames);

std::string ReadRoom()
{
    std::vector<std::string> commands = {Cd("1:10"), "getp \"Start texture number\"", Cd("1:11"),
                                         "getp \"Start texture number\""};
    for (const char* id : kShown)
    {
        commands.push_back(Cd(id));
        commands.push_back("getp \"|General|Graphics\" Visible");
    }
    for (const char* id : kGames)
    {
        commands.push_back(Cd(id));
        commands.push_back("getp Logic Active");
        commands.push_back("getp Logic Finished");
    }
    return ConsoleAfter(commands);
}

// The rack's top row's right arrow, which drops the ball; then the shutter's wipe to its end.
constexpr float kRackRight0[2] = {576, 116};
std::string OpenDome()
{
    return ClickAfter(kRackRight0[0], kRackRight0[1], 10) + "@+200\n";
}

// The code machine's objects (observatory.xml's block of its own).
std::string CdMachine(const char* id)
{
    return std::string("cd \"3735928559:490:0:0:0:0:0:0:0:") + id + "\"";
}

// Where the two type keys lie once the dome is open, the machine on its shelf, and in its close-up the lever
// and print position p's number key.
constexpr float kTypeKeyL[2] = {348, 608};
constexpr float kTypeKeyA[2] = {992, 548};
constexpr float kTypeMachine[2] = {155, 106};
constexpr float kTypeLever[2] = {822, 340};
// The HUD's comment, whose caption names the last remark.
constexpr const char* kComment = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
std::pair<float, float> NumberKey(int position)
{
    return {224.0f + 72.0f * static_cast<float>(position), 398.0f};
}

// The item in the bar's first slot dragged onto a point, as the playthrough drags one; the wait before it lets
// an item just taken land in the bar.
std::string DragFromBar(float x, float y, int after)
{
    std::ostringstream lines;
    lines << "@+" << after << " mouse_move 304 740\n@+30 mouse_move 304 713\n@+30 mouse_down 304 713 left\n";
    for (int k = 1; k <= 4; ++k)
        lines << "@+4 mouse_move " << 304.0f + (x - 304.0f) * static_cast<float>(k) / 4.0f << " "
              << 713.0f + (y - 713.0f) * static_cast<float>(k) / 4.0f << "\n";
    lines << "@+4 mouse_up " << x << " " << y << " left\n";
    return lines.str();
}

// Both type keys taken and set in the machine, one after the other: its close-up opens and it starts.
std::string FillTypeMachine()
{
    return ClickAfter(kTypeKeyL[0], kTypeKeyL[1], 10) + DragFromBar(kTypeMachine[0], kTypeMachine[1], 160) +
           "@+60\n" + ClickAfter(kTypeKeyA[0], kTypeKeyA[1], 10) +
           DragFromBar(kTypeMachine[0], kTypeMachine[1], 160) + "@+60\n";
}

// The fourth and fifth number keys swapped (a click picks the 0 up, a click on the 2 swaps them, a click
// back sets the 2 down), then the lever, and the print run to its end.
std::string SwapTheNumbersAndPrint()
{
    const auto [fx, fy] = NumberKey(3);
    const auto [tx, ty] = NumberKey(4);
    return ClickAfter(fx, fy, 10) + ClickAfter(tx, ty, 30) + ClickAfter(fx, fy, 30) +
           ClickAfter(kTypeLever[0], kTypeLever[1], 30) + "@+180\n";
}

std::string SolveTypeMachine()
{
    return FillTypeMachine() + SwapTheNumbersAndPrint();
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

// The square's cells' middles (row by row from the top left); the deal in the file is 8 3 6 / 9 5 1 / 4 7 2,
// two swaps from 2 7 6 / 9 5 1 / 4 3 8.
std::pair<float, float> Cell(int index)
{
    return {840.0f + 36.0f * static_cast<float>(index % 3), 500.0f + 36.0f * static_cast<float>(index / 3)};
}

std::string SolveSquare()
{
    return Drag(Cell(0), Cell(8), 30) + Drag(Cell(1), Cell(7), 20) + "@+60\n";
}

// A strip slid down by `by` from a point on it: pressed, moved a pixel at a time until the drag takes hold,
// then on in three steps, as the playthrough does.
std::string Slide(float x, float y, float by, int after)
{
    std::ostringstream lines;
    lines << "@+" << after << " mouse_move " << x << " " << y << "\n@+5 mouse_down " << x << " " << y
          << " left\n";
    for (int k = 1; k <= 6; ++k)
        lines << "@+2 mouse_move " << x << " " << y + static_cast<float>(k) << "\n";
    for (int k = 1; k <= 3; ++k)
        lines << "@+3 mouse_move " << x << " " << y + 6.0f + by * static_cast<float>(k) / 3.0f << "\n";
    lines << "@+5 mouse_up " << x << " " << y + 6.0f + by << " left\n";
    return lines.str();
}

// The strips stand 60, 100 and 40 pixels out; the left one drags the middle one along, the middle one the
// right one the other way.
std::string SolveStrips()
{
    return Slide(700, 270, 60, 30) + Slide(790, 230, 40, 20) + Slide(940, 240, 80, 20) + "@+60\n";
}

constexpr const char* kLastLogNote = "cd \"3735928559:89:0:0:0:0:0:0:0:212:1\"";

// The little door in the floor, and the arrow beside its portal's middle row (observatory.xml's "InnerDoor"
// and "TurnRow1" in "PortalGame" at 322, 170).
constexpr float kInnerDoor[2] = {708, 690};
constexpr float kMiddleRowArrow[2] = {652, 320};

// The door's bolt gearwork, up once the map is lit: the big gear dragged from the tray onto the middle pin
// (observatory.xml's "DoorTrain" at 312, 150) meshes the star's drive with the bolt's gear.
std::string DrawTheBolt()
{
    return DragAfter(422.0f, 462.0f, 502.0f, 280.0f, 40, SDragPace{5, 5, 3, 5}) + "@+90\n";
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

TEST(DemoObservatory, TheRoomsPuzzlesOpenOneAnotherFromTheDomeToTheChart)
{
    std::string walk = PlaythroughToEntering("Observatory");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the observatory";
    // Under the shut dome the eye, a lamp of the dark map, the mirror board's plate and the lens stand's:
    // none does anything. Then the rack.
    walk += ClickAfter(kEye[0], kEye[1], 20) + ClickAfter(kLamps[1][0], kLamps[1][1], 40) +
            ClickAfter(kMirrorPlate[0], kMirrorPlate[1], 40) + ClickAfter(kLensPlate[0], kLensPlate[1], 40) +
            "@+40\n" + ReadRoom() + ConsoleAfter({kLastLogNote, "getp unlocked"}) + OpenDome() +
            SolveTypeMachine() + ReadRoom();
    // The eye on the pictures as they are; the upper lock clicked twice within its roll turns its picture
    // once.
    walk += ClickAfter(kEye[0], kEye[1], 20) + ClickAfter(kUpperLock[0], kUpperLock[1], 40) +
            ClickAfter(kUpperLock[0], kUpperLock[1], 20) + "@+70\n" + ReadRoom();
    walk += ClickAfter(kUpperLock[0], kUpperLock[1], 10) + ClickAfter(kLowerLock[0], kLowerLock[1], 70) +
            ClickAfter(kLowerLock[0], kLowerLock[1], 70) + ClickAfter(kEye[0], kEye[1], 70) + "@+60\n" +
            ReadRoom();
    // A lamp of the map, still dark, the stand's plate in the dark, and then the mirror set.
    walk += ClickAfter(kLamps[1][0], kLamps[1][1], 10) + ClickAfter(kLensPlate[0], kLensPlate[1], 40) +
            SolveMirrors() + ReadRoom();
    // The stand's plate while the square locks the box; then the square.
    walk += ClickAfter(kLensPlate[0], kLensPlate[1], 10) + "@+40\n" + SolveSquare() + ReadRoom();
    // A quarter let go 20 points right of its place stays loose and is carried back; then the lens.
    const std::pair<float, float> nearly{kQuarterPlace[0].first + 20.0f, kQuarterPlace[0].second};
    walk += ClickAfter(kLamps[1][0], kLamps[1][1], 10) + ClickAfter(kLensPlate[0], kLensPlate[1], 10) +
            Drag(kQuarterLies[0], nearly, 30) + Drag(nearly, kQuarterLies[0], 30) + SolveLens() + ReadRoom();
    // A lamp while the strips are out of line, and the strips.
    walk += ClickAfter(kLamps[1][0], kLamps[1][1], 10) + "@+40\n" + SolveStrips() + ReadRoom();
    // Lamps: the start's neighbour, then the middle's far neighbour, then the corner, a dead end; again in
    // order.
    for (int lamp : {1, 3, 4})
        walk += ClickAfter(kLamps[lamp][0], kLamps[lamp][1], 40);
    walk += "@+60\n";
    for (int lamp : {1, 2, 3, 4})
        walk += ClickAfter(kLamps[lamp][0], kLamps[lamp][1], 40);
    walk += "@+60\n" + ReadRoom() + ClickAfter(kInnerDoor[0], kInnerDoor[1], 10) + DrawTheBolt() +
            ClickAfter(kInnerDoor[0], kInnerDoor[1], 10) +
            ClickAfter(kMiddleRowArrow[0], kMiddleRowArrow[1], 40) + "@+150\n" + ReadRoom() +
            ConsoleAfter({Cd("2:14"), "getp \"Slot has been visited\""}) +
            ConsoleAfter({kLastLogNote, "getp unlocked"}) + ClickAfter(512.0f, 668.0f, 10) + "@+100\n";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("observatory-walk.input", walk),
                                         std::string(), "observatory-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t entered = out.find("Entering map demo.Bonus.Observatory");
    ASSERT_NE(entered, std::string::npos) << out;
    EXPECT_EQ(FirstMissingInOrder(out.substr(entered),
                                  {"Starting 'CBallDropMinigame' minigame",
                                   "BallRack OnFinished: the dome opens on the night sky",
                                   "Starting 'CSymbolsMinigame' minigame",
                                   "TypeMachineGame OnFinished",
                                   "Starting 'CRotatingFieldsMinigame' minigame",
                                   "StarPictures OnWrongSolution: the cap stays on",
                                   "StarPictures OnFinished: the telescope's cap comes off",
                                   "Starting 'CMoveMirrorsMinigame' minigame",
                                   "OnCorrectLaserEnter",
                                   "MirrorBoard OnFinished: the dome's light reaches the lens stand",
                                   "Starting 'CMagicSquareMinigame' minigame",
                                   "LensSquare OnFinished: the box opens on the lens's quarters",
                                   "Starting 'CJigsawMinigame' minigame",
                                   "LensJigsaw OnFinished: the lens goes into the telescope",
                                   "Starting 'CMatchScrollablePartsMinigame' minigame",
                                   "StarStrips OnFinished: the map's lines join on his last log",
                                   "Starting 'CVisitOnceMinigame' minigame",
                                   "StarMap OnReset: the lamps go dark",
                                   "StarMap OnFinished: the inner door's bolt gearwork wakes",
                                   "Starting 'CGears3Minigame' minigame",
                                   "DoorTrain OnFinished: the bolt draws back from the little door",
                                   "Starting 'CPortalMinigame' minigame",
                                   "PortalGame OnFinished: the inner door opens on the chart of the point",
                                   "Entering map demo.Bonus.ClockRoom"}),
              "");
    for (const char* once : {"Starting 'CRotatingFieldsMinigame' minigame", "StarPictures OnWrongSolution",
                             "StarPictures OnFinished", "StarMap OnReset", "StarMap OnFinished",
                             "Starting 'CMoveMirrorsMinigame' minigame", "MirrorBoard OnFinished",
                             "Starting 'CMagicSquareMinigame' minigame", "LensSquare OnFinished",
                             "Starting 'CJigsawMinigame' minigame", "LensJigsaw OnFinished",
                             "StarStrips OnFinished", "BallRack OnFinished", "Starting 'CPortalMinigame' minigame",
                             "PortalGame OnFinished"})
        EXPECT_EQ(CountOf(out.substr(entered), once), 1u) << once;
    EXPECT_EQ(CountOf(out.substr(entered), "Block is in final position!"), 4u);

    // Per reading: the two pictures (0 the Plough, 1 the Swan, 2 the Lyre, 3 the Crown); shown or not, the
    // cap, the starlight, the chart, the pipe's light, the telescope's lens, the shutter, the quarters, the
    // square's lid and the open box; running and done, the rack, the star pictures, the mirrors, the square,
    // the lens, the strips and the star map.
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
        {"the dome shut", "23", "100001010", "1000000", "0000000"},
        {"the rack's ball dropped", "23", "100000010", "0100000", "1000000"},
        {"a lock clicked twice in a roll", "33", "100000010", "0100000", "1000000"},
        {"the Plough and the Swan checked", "01", "000000010", "0000000", "1100000"},
        {"the mirror set", "01", "000100010", "0001000", "1110000"},
        {"the square's lines all fifteen", "01", "000100101", "0000000", "1111000"},
        {"the lens whole", "01", "010110001", "0000010", "1111100"},
        {"the strips in line", "01", "010110001", "0000001", "1111110"},
        {"every lamp lit", "01", "010110001", "0000000", "1111111"},
        {"the portal's stones home", "01", "011110001", "0000000", "1111111"},
    };
    const auto joined = [](const std::vector<std::string>& values, size_t first, size_t count)
    {
        std::string text;
        for (size_t k = first; k < first + count && k < values.size(); ++k)
            text += values[k];
        return text;
    };
    ASSERT_EQ(pictures.size(), 2 * std::size(kMoments)) << out;
    ASSERT_EQ(visible.size(), kShownCount * std::size(kMoments));
    ASSERT_EQ(active.size(), kGameCount * std::size(kMoments));
    ASSERT_EQ(finished.size(), kGameCount * std::size(kMoments));
    for (size_t i = 0; i < std::size(kMoments); ++i)
    {
        const auto& m = kMoments[i];
        EXPECT_EQ(joined(pictures, 2 * i, 2), m.pictures) << m.moment;
        EXPECT_EQ(joined(visible, kShownCount * i, kShownCount), m.shown) << m.moment;
        EXPECT_EQ(joined(active, kGameCount * i, kGameCount), m.running) << m.moment;
        EXPECT_EQ(joined(finished, kGameCount * i, kGameCount), m.done) << m.moment;
    }
    EXPECT_EQ(GetpValues(out, "Slot has been visited"), std::vector<std::string>{"1"})
        << "the corner lamp came last";
    EXPECT_EQ(GetpValues(out, "unlocked"), (std::vector<std::string>{"0", "1"}))
        << "the diary keeps the last log's date once the strips are in line";
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The mirror board by the player's drags, on the playthrough's own deal: a drop on the catcher's socket sends the
// mirror back to its stand, one in the upper middle socket turns the light down past the pipe to the frame's
// edge, and the mirror carried on into the upper right socket turns it down into the pipe: the target's
// "OnCorrectLaserEnter", once, and then the board's finish, whose light falls on the lens stand.
TEST(DemoObservatory, TheMirrorDraggedIntoItsSocketLightsThePipeAndFinishesTheBoard)
{
    std::string walk = PlaythroughTo("Observatory");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the observatory";
    walk += OpenDome() + SolveTypeMachine() + ClickAfter(kUpperLock[0], kUpperLock[1], 10) +
            ClickAfter(kUpperLock[0], kUpperLock[1], 70) + ClickAfter(kLowerLock[0], kLowerLock[1], 70) +
            ClickAfter(kLowerLock[0], kLowerLock[1], 70) + ClickAfter(kEye[0], kEye[1], 70) +
            ClickAfter(kMirrorPlate[0], kMirrorPlate[1], 90);
    const std::vector<std::string> readSockets = {Cd("3:14"), "getp \"Mirror in box\"",
                                                  Cd("3:11"), "getp \"Mirror in box\"",
                                                  Cd("3:12"), "getp \"Mirror in box\""};
    walk += DragSocket({1, 1}, {0, 0}, 30) + "@+40\n" + ConsoleAfter(readSockets);
    walk += DragSocket({1, 1}, {1, 0}, 10) + "@+20\n" + ConsoleAfter(readSockets);
    walk += DragSocket({1, 0}, {2, 0}, 10) + "@+60\n" + ConsoleAfter(readSockets) +
            ConsoleAfter({Cd("3:8"), "getp \"|General|Graphics\" Visible", Cd("4:2"),
                          "getp \"|General|Graphics\" Visible", Cd("3:0"), "getp Logic Finished"});
    const SDriverRun run =
        RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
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

// The rack by the player's click, on the playthrough's own deal: its ball rests on the middle row's peg until one click
// of the top row's right arrow shifts the top row over the gap beside the peg; the ball falls to the bottom
// row, the rack finishes and shows the code machine's two type keys (the star pictures wait for its chart),
// and the shutter is wiped away in two seconds.
TEST(DemoObservatory, OneArrowClickDropsTheRacksBallAndWipesTheDomeOpen)
{
    std::string walk = PlaythroughToEntering("Observatory");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the observatory";
    const std::vector<std::string> readRack = {
        Cd("5:11"), "getp \"Current Row\"", Cd("5:21"), "getp \"Current Shift\"",
        Cd("5:0"),  "getp Logic Finished",  Cd("5:1"),  "getp \"|General|Graphics\" Visible"};
    walk += "@+60\n" + ConsoleAfter(readRack) + ClickAfter(kRackRight0[0], kRackRight0[1], 10) + "@+90\n" +
            ConsoleAfter(readRack) + "@+130\n" + ConsoleAfter(readRack);
    const SDriverRun run =
        RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                          InputScriptArguments("observatory-rack.input", walk),
                      std::string(), "observatory-rack");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"Starting 'CBallDropMinigame' minigame", "BallRack OnFinished"}), "")
        << out;
    EXPECT_EQ(CountOf(out, "BallRack OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "Starting 'CRotatingFieldsMinigame' minigame"), 0u);
    // Per reading: the ball's row, the top row's shift, the rack done, the shutter shown.
    const auto values = [&out](const char* property)
    {
        std::string text;
        for (const std::string& value : GetpValues(out, property))
            text += value + " ";
        return text;
    };
    EXPECT_EQ(values("Current Row"), "0 2 2 ");
    EXPECT_EQ(values("Current Shift"), "0 1 1 ");
    EXPECT_EQ(values("Logic.Finished"), "0 1 1 ");
    EXPECT_EQ(values("Visible"), "1 1 0 ") << "the shutter wiped away after the finish";
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A player who leaves half way and comes back up the ladder finds the room as left: the shutter gone, the
// rack done, the square with its one swap made and still to be played, which the second swap then finishes.
TEST(DemoObservatory, LeavingHalfWayKeepsTheOpenDomeAndTheHalfSwappedSquare)
{
    std::string walk = PlaythroughToEntering("Observatory");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the observatory";
    walk += OpenDome() + SolveTypeMachine() + ClickAfter(kUpperLock[0], kUpperLock[1], 10) +
            ClickAfter(kUpperLock[0], kUpperLock[1], 70) + ClickAfter(kLowerLock[0], kLowerLock[1], 70) +
            ClickAfter(kLowerLock[0], kLowerLock[1], 70) + ClickAfter(kEye[0], kEye[1], 70) + "@+60\n" +
            SolveMirrors() + Drag(Cell(0), Cell(8), 30) + "@+60\n";
    // Down the hatch and up the clock room's ladder again.
    walk += ClickAfter(512.0f, 668.0f, 10) + "@+100\n" + ClickAfter(950.0f, 350.0f, 10) + "@+100\n";
    const std::vector<std::string> readBack = {Cd("5:1"),           "getp \"|General|Graphics\" Visible",
                                               Cd("5:0"),           "getp Logic Finished",
                                               Cd("6:0"),           "getp \"Current state \"",
                                               "getp Logic Active", "getp Logic Finished"};
    walk += ConsoleAfter(readBack) + Drag(Cell(1), Cell(7), 20) + "@+60\n" + ConsoleAfter(readBack);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("observatory-back.input", walk),
                                         std::string(), "observatory-back");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(CountOf(out, "Entering map demo.Bonus.Observatory"), 2u) << out;
    EXPECT_EQ(CountOf(out, "BallRack OnFinished"), 1u) << "the rack stayed done";
    EXPECT_EQ(
        FirstMissingInOrder(out, {"Entering map demo.Bonus.ClockRoom", "Entering map demo.Bonus.Observatory",
                                  "Entering map demo.Bonus.ClockRoom", "Entering map demo.Bonus.Observatory",
                                  "LensSquare OnFinished"}),
        "");
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(GetpValues(out, "Current state "),
              (std::vector<std::string>{"2|3|6|9|5|1|4|7|8", "2|7|6|9|5|1|4|3|8"}));
    EXPECT_EQ(GetpValues(out, "Logic.Active"), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"1", "0", "1", "1"}));
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A stuck player skips all ten with the HUD's skip and its question's OK once the bar has filled: the
// rack's ball lies in the bottom row and the shutter goes; the code machine, its two type keys set in by
// hand, finishes and gives the star chart; the pictures show the Plough and the Swan and the
// cap comes off; the mirror stands in its socket and the pipe is lit; the square's tiles make fifteen every
// way and the box opens; the strips stand in line; the map shows its one way lit; the little door's bolt
// gearwork and its portal, skipped too, draw the bolt and open the door on the chart.
TEST(DemoObservatory, SkippedTheRoomsPuzzlesStillOpenTheDomeTheTelescopeAndTheChart)
{
    std::string walk = PlaythroughTo("Observatory");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the observatory";
    const std::string skip = ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30);
    walk += skip + "@+200\n" + FillTypeMachine() + skip + "@+200\n" + skip +
            ClickAfter(kMirrorPlate[0], kMirrorPlate[1], 60) + skip + "@+30\n" +
            skip + ClickAfter(kLensPlate[0], kLensPlate[1], 60) + skip + "@+30\n" + skip + "@+30\n" + skip +
            "@+90\n" + ClickAfter(kInnerDoor[0], kInnerDoor[1], 10) + skip + "@+90\n" +
            ClickAfter(kInnerDoor[0], kInnerDoor[1], 10) + skip + "@+90\n" + ReadRoom() +
            ConsoleAfter({Cd("2:10"), "getp \"Slot has been visited\"", Cd("2:14"),
                          "getp \"Slot has been visited\"", Cd("3:12"), "getp \"Mirror in box\"", Cd("6:0"),
                          "getp \"Current state \"", Cd("7:1"), "getp \"Start offset\"", Cd("7:2"),
                          "getp \"Start offset\"", Cd("7:3"), "getp \"Start offset\"", kLastLogNote,
                          "getp unlocked"});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("observatory-skips.input", walk),
                                         std::string(), "observatory-skips");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t entered = out.find("Entering map demo.Bonus.Observatory");
    ASSERT_NE(entered, std::string::npos) << out;
    EXPECT_EQ(
        FirstMissingInOrder(out.substr(entered),
                            {"Skipping MG BallRack", "BallRack OnFinished", "Skipping MG TypeMachineGame",
                             "TypeMachineGame OnFinished", "Skipping MG StarPictures",
                             "StarPictures OnFinished", "Skipping MG MirrorBoard", "MirrorBoard OnFinished",
                             "Skipping MG LensSquare", "LensSquare OnFinished", "Skipping MG LensJigsaw",
                             "LensJigsaw OnFinished", "Skipping MG StarStrips", "StarStrips OnFinished",
                             "Skipping MG StarMap", "StarMap OnFinished", "Skipping MG DoorTrain",
                             "DoorTrain OnFinished", "Skipping MG PortalGame",
                             "PortalGame OnFinished"}),
        "")
        << out;
    EXPECT_EQ(GetpValues(out, "Start texture number"), (std::vector<std::string>{"0", "1"}));
    // The cap off; the starlight, the chart, the pipe's light and the lens shown; the shutter gone; the
    // quarters gone into the lens; the lid gone and the box open.
    EXPECT_EQ(GetpValues(out, "Visible"),
              (std::vector<std::string>{"0", "1", "1", "1", "1", "0", "0", "0", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>(kGameCount, "1"));
    const std::vector<std::string> socket = GetpValues(out, "Mirror in box");
    ASSERT_EQ(socket.size(), 1u) << out;
    EXPECT_TRUE(HoldsTheMirror(socket[0])) << "the skip set the mirror in its socket: " << socket[0];
    EXPECT_EQ(GetpValues(out, "Current state "), std::vector<std::string>{"2|7|6|9|5|1|4|3|8"});
    EXPECT_EQ(GetpValues(out, "Start offset"), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(GetpValues(out, "unlocked"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "Slot has been visited"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(FirstErrorLine(out), "");
}
// Grandfather's code machine, as a player meets it: before the dome opens it does not answer; then a click
// on it says two type keys are missing, and they lie in the room, the L on the floor and the A on the
// ledge; a press of the star pictures' eye does nothing, for they wait for the chart. The first key set in
// leaves the machine shut; the second opens its close-up and starts it. The lever prints the keys moved on
// by their numbers, POLCUTAR, and nothing happens (nor does a click on the room under the close-up). The
// fourth and fifth numbers swapped by three clicks, the lever prints POLESTAR: the close-up goes, the star
// chart goes up by the star pictures, and they start.
TEST(DemoObservatory, TheCodeMachinePrintsPolestarWithTheRoomsTwoTypeKeysAndGivesTheStarChart)
{
    std::string walk = PlaythroughTo("Observatory");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the observatory";
    // Per reading: the two type keys lying in the room, the close-up's frame and the star chart shown; the
    // machine running and done; the star pictures running; the fourth and fifth number keys' pictures.
    const std::vector<std::string> read = {
        CdMachine("1:3"), "getp \"|General|Graphics\" Visible", CdMachine("1:4"),
        "getp \"|General|Graphics\" Visible", CdMachine("6:1"), "getp \"|General|Graphics\" Visible",
        CdMachine("6:2"), "getp \"|General|Graphics\" Visible", CdMachine("3:0"), "getp Logic Active",
        "getp Logic Finished", Cd("1:0"), "getp Logic Active", CdMachine("4:15"), "getp \"Texture Name\"",
        CdMachine("4:14"), "getp \"Texture Name\"", kComment, "getp Caption"};
    walk += ClickAfter(kTypeMachine[0], kTypeMachine[1], 20) + "@+40\n" + ConsoleAfter(read) + OpenDome() +
            ConsoleAfter(read) + ClickAfter(kTypeMachine[0], kTypeMachine[1], 10) + "@+40\n" +
            ConsoleAfter({kComment, "getp Caption"}) + ClickAfter(kEye[0], kEye[1], 10) + "@+40\n";
    walk += ClickAfter(kTypeKeyL[0], kTypeKeyL[1], 10) + DragFromBar(kTypeMachine[0], kTypeMachine[1], 160) +
            "@+60\n" + ConsoleAfter(read) + ClickAfter(kTypeKeyA[0], kTypeKeyA[1], 10) +
            DragFromBar(kTypeMachine[0], kTypeMachine[1], 160) + "@+60\n" + ConsoleAfter(read);
    // The close-up stands over the mirror board's name plate: a click there does not reach the board.
    walk += ClickAfter(kMirrorPlate[0], kMirrorPlate[1], 10) + "@+40\n" +
            ClickAfter(kTypeLever[0], kTypeLever[1], 10) + "@+180\n" + ConsoleAfter(read) +
            SwapTheNumbersAndPrint() + ConsoleAfter(read) + ClickAfter(kTypeMachine[0], kTypeMachine[1], 10) +
            "@+40\n" + ConsoleAfter({kComment, "getp Caption"});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("observatory-machine.input", walk),
                                         std::string(), "observatory-machine");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t entered = out.find("Entering map demo.Bonus.Observatory");
    ASSERT_NE(entered, std::string::npos) << out;
    EXPECT_EQ(FirstMissingInOrder(out.substr(entered),
                                  {"BallRack OnFinished", "Starting 'CSymbolsMinigame' minigame",
                                   "TypeMachineGame On lever pushed", "words: POLESTAR - POLCUTAR",
                                   "TypeMachineGame On lever pushed", "words: POLESTAR - POLESTAR",
                                   "TypeMachineGame OnFinished", "Starting 'CRotatingFieldsMinigame' minigame"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out.substr(entered), "Starting 'CSymbolsMinigame' minigame"), 1u);
    EXPECT_EQ(CountOf(out.substr(entered), "TypeMachineGame OnFinished"), 1u);
    EXPECT_EQ(CountOf(out.substr(entered), "StarPictures OnWrongSolution"), 0u)
        << "the eye answered before the chart";
    const std::vector<std::string> shown = GetpValues(out, "Visible");
    const std::vector<std::string> active = GetpValues(out, "Logic.Active");
    const std::vector<std::string> done = GetpValues(out, "Logic.Finished");
    const std::vector<std::string> pictures = GetpValues(out, "Texture Name");
    const std::vector<std::string> captions = GetpValues(out, "Caption");
    const struct
    {
        const char* moment;
        const char* shown;
        const char* active;
        const char* done;
        const char* fourth;
        const char* fifth;
        const char* remark;
    } kMoments[] = {
        {"the dome shut", "0000", "00", "0", "obs_type_key_0.png", "obs_type_key_2.png", nullptr},
        {"the dome open", "1100", "00", "0", "obs_type_key_0.png", "obs_type_key_2.png", "demo_dome_open"},
        {"the L set in", "0100", "00", "0", "obs_type_key_0.png", "obs_type_key_2.png", "demo_obs_type_one_in"},
        {"the A set in", "0010", "10", "0", "obs_type_key_0.png", "obs_type_key_2.png", "demo_obs_type_start"},
        {"POLCUTAR printed", "0010", "10", "0", "obs_type_key_0.png", "obs_type_key_2.png", "demo_obs_type_start"},
        {"POLESTAR printed", "0001", "01", "1", "obs_type_key_2.png", "obs_type_key_0.png", "demo_obs_type_solved"},
    };
    // The readings' remarks, and one after each click on the machine: two keys missing, and its word printed.
    ASSERT_EQ(captions.size(), std::size(kMoments) + 2) << out;
    EXPECT_NE(captions[0], "demo_obs_type_missing") << "the machine answered under the shut dome";
    EXPECT_EQ(captions[2], "demo_obs_type_missing");
    EXPECT_EQ(captions.back(), "demo_obs_type_done");
    ASSERT_EQ(shown.size(), 4 * std::size(kMoments)) << out;
    ASSERT_EQ(active.size(), 2 * std::size(kMoments));
    ASSERT_EQ(done.size(), std::size(kMoments));
    ASSERT_EQ(pictures.size(), 2 * std::size(kMoments));
    for (size_t i = 0; i < std::size(kMoments); ++i)
    {
        const auto& m = kMoments[i];
        EXPECT_EQ(shown[4 * i] + shown[4 * i + 1] + shown[4 * i + 2] + shown[4 * i + 3], m.shown) << m.moment;
        EXPECT_EQ(active[2 * i] + active[2 * i + 1], m.active) << m.moment << ": the machine, the star pictures";
        EXPECT_EQ(done[i], m.done) << m.moment;
        EXPECT_EQ(pictures[2 * i], m.fourth) << m.moment;
        EXPECT_EQ(pictures[2 * i + 1], m.fifth) << m.moment;
        if (m.remark != nullptr)
            EXPECT_EQ(captions[i <= 1 ? i : i + 1], m.remark) << m.moment;
    }
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoObservatory

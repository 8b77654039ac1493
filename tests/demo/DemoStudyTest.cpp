// The study end to end: its sign is shown on entering by an "OnEnter" action whose condition reads
// "demo_show_sign" from "game.json", and the library's staircase leads up to it only once the workshop has
// been visited. The player walks there as the playthrough does; the test reads the sign through the console.
// Grandfather's bookshelf is dealt as the player first comes in: a first run reads how, a second
// solves it by clicks, which open the diary on its fourth page; the attic's ladder comes down only once both
// the shelf is solved and the candle lit, in either order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kSign = "cd \"3735928559:34:0:0:0:0:0:0:0:0:11\"\n";
// The library's staircase up to the study (locationb_background.png, taken by its switcher).
constexpr float kStairsX = 900.0f;
constexpr float kStairsY = 200.0f;

// The sign's visibility as the console printed it: "1", "0", or empty when it printed none.
std::string SignVisibility(const std::string& output)
{
    std::smatch match;
    if (std::regex_search(output, match, std::regex("getp: value of '[^']*Visible'= '([^']*)'")))
        return match[1];
    return {};
}

SDriverRun Walk(const std::string& name, const std::string& walk, const std::string& extra = {})
{
    return RunDemoDriver(InputScriptArguments(name + ".input", walk) + extra, std::string(), name + "-run");
}

// The bookshelf (study.xml's "Bookshelf" at 578, 70): three shelves of three places, books of 40 x 56 at
// columns 16, 72 and 128 and shelves 14, 84 and 154 of the board; book n (1 to 8) is "Book<n>", 131:(10 + n),
// at home in place n - 1 row by row, the gap's home the last place. Book 6 is the key book.
constexpr float kShelfX = 578.0f, kShelfY = 70.0f;
constexpr std::array<float, 3> kColumnX{16.0f, 72.0f, 128.0f};
constexpr std::array<float, 3> kRowY{14.0f, 84.0f, 154.0f};
constexpr const char* kCdShelf = "cd \"3735928559:34:0:0:0:0:0:0:0:131:1\"";
constexpr const char* kCdLadder = "cd \"3735928559:34:0:0:0:0:0:0:0:46:1\"";
constexpr const char* kCdCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
constexpr const char* kCdArrow = "cd \"3735928559:34:0:0:0:0:0:0:0:131:41\"";
constexpr const char* kCdKeyBookNote = "cd \"3735928559:89:0:0:0:0:0:0:0:131:2\"";
using Board = std::array<int, 9>; // the book in each place, 0 for the gap

std::string CdBook(int book)
{
    return "cd \"3735928559:34:0:0:0:0:0:0:0:131:" + std::to_string(10 + book) + "\"";
}

int NearestIndex(const std::array<float, 3>& lines, float at)
{
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(lines[static_cast<size_t>(i)] - at) < std::fabs(lines[static_cast<size_t>(best)] - at))
            best = i;
    return best;
}

// The board the getp lines of the eight books' positions tell ("x:y" each, in book order); empty when a
// reading is missing or two books share a place.
std::vector<int> BoardOf(const std::vector<std::string>& positions)
{
    if (positions.size() != 8)
        return {};
    std::vector<int> board(9, 0);
    for (int book = 1; book <= 8; ++book)
    {
        float x = 0.0f, y = 0.0f;
        char colon = 0;
        std::istringstream in(positions[static_cast<size_t>(book - 1)]);
        if (!(in >> x >> colon >> y))
            return {};
        const int place = 3 * NearestIndex(kRowY, y) + NearestIndex(kColumnX, x);
        if (board[static_cast<size_t>(place)] != 0)
            return {};
        board[static_cast<size_t>(place)] = book;
    }
    return board;
}

// The fewest slides that put every book home, each the place of the book that slides into the gap (a
// breadth-first search over the boards; of equal ways the first found, neighbours tried right, up, left,
// down of the gap).
std::vector<int> SlidesThatSolve(const std::vector<int>& dealt)
{
    Board start{};
    std::copy(dealt.begin(), dealt.end(), start.begin());
    const Board home{1, 2, 3, 4, 5, 6, 7, 8, 0};
    std::map<Board, std::pair<Board, int>> cameFrom{{start, {start, -1}}};
    std::deque<Board> queue{start};
    while (!queue.empty() && !cameFrom.count(home))
    {
        const Board board = queue.front();
        queue.pop_front();
        const int gap = static_cast<int>(std::find(board.begin(), board.end(), 0) - board.begin());
        constexpr int kSteps[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
        for (const auto& step : kSteps)
        {
            const int row = gap / 3 + step[0], column = gap % 3 + step[1];
            if (row < 0 || row > 2 || column < 0 || column > 2)
                continue;
            Board next = board;
            std::swap(next[static_cast<size_t>(gap)], next[static_cast<size_t>(3 * row + column)]);
            if (cameFrom.emplace(next, std::make_pair(board, 3 * row + column)).second)
                queue.push_back(next);
        }
    }
    std::vector<int> slides;
    for (Board at = home; cameFrom.count(at) && cameFrom[at].second >= 0; at = cameFrom[at].first)
        slides.push_back(cameFrom[at].second);
    std::reverse(slides.begin(), slides.end());
    return slides;
}

// A click on the book in the place, on its side towards the gap (the book slides the way of the side it is
// clicked on): 12 from its middle across, 18 along.
std::pair<int, int> SlideClickPoint(int place, int gap)
{
    const float x = kShelfX + kColumnX[static_cast<size_t>(place % 3)] + 20.0f;
    const float y = kShelfY + kRowY[static_cast<size_t>(place / 3)] + 28.0f;
    const int dx = gap % 3 - place % 3, dy = gap / 3 - place / 3;
    return {static_cast<int>(x) + 12 * dx, static_cast<int>(y) + 18 * dy};
}

// The playthrough's clicks for the slides, one mouse_down line each, from the dealt board on.
std::vector<std::string> SlideClickLines(std::vector<int> board, const std::vector<int>& slides)
{
    std::vector<std::string> lines;
    for (const int place : slides)
    {
        const int gap = static_cast<int>(std::find(board.begin(), board.end(), 0) - board.begin());
        const auto [x, y] = SlideClickPoint(place, gap);
        lines.push_back("mouse_down " + std::to_string(x) + " " + std::to_string(y) + " left");
        std::swap(board[static_cast<size_t>(place)], board[static_cast<size_t>(gap)]);
    }
    return lines;
}

std::string SlideClicks(std::vector<int> board, const std::vector<int>& slides)
{
    std::string clicks;
    for (const int place : slides)
    {
        const int gap = static_cast<int>(std::find(board.begin(), board.end(), 0) - board.begin());
        const auto [x, y] = SlideClickPoint(place, gap);
        clicks += ClickAfter(static_cast<float>(x), static_cast<float>(y), 30);
        std::swap(board[static_cast<size_t>(place)], board[static_cast<size_t>(gap)]);
    }
    return clicks;
}

std::vector<std::string> BookPositionCommands()
{
    std::vector<std::string> commands;
    for (int book = 1; book <= 8; ++book)
    {
        commands.push_back(CdBook(book));
        commands.push_back("getp Transformation Position");
    }
    return commands;
}

// The bookshelf as the player finds it on the first visit, read a while after the playthrough's player comes
// into the study; empty when it could not be read.
std::vector<int> DealtBookshelf(std::string& output)
{
    const std::string walk = PlaythroughTo("Study") + ConsoleAfter(BookPositionCommands(), 150);
    const SDriverRun dealt = Walk("bookshelf-deal", walk, " --frames " + std::to_string(FramesOf(walk).m_LastFrame + 5));
    output = dealt.m_Output;
    return dealt.m_ExitCode == 0 ? BoardOf(GetpValues(dealt.m_Output, "Position")) : std::vector<int>{};
}

// The study's steps of the playthrough up to its first search of the desk, cut where the desk's pedestal is
// clicked: the bookshelf's block, then the coin.
std::string StudyStepsBefore(const std::string& comment)
{
    const std::string room = PlaythroughBetween("Study", "Desk");
    return room.substr(0, room.find(comment));
}
} // namespace

TEST(DemoStudy, TheSignShowsOnlyWhenGameJsonAsksForIt)
{
    // The player walks up to the study as the playthrough does.
    const std::string walk =
        PlaythroughTo("Study") + "@+1 console " + kSign + "@+1 console getp \"|General|Graphics\" Visible\n";
    const SDriverRun shown = Walk("study-sign", walk);
    ASSERT_EQ(shown.m_ExitCode, 0) << shown.m_Output;
    ASSERT_NE(shown.m_Output.find("Entering map demo.Standard.Study"), std::string::npos) << shown.m_Output;
    EXPECT_EQ(SignVisibility(shown.m_Output), "1") << shown.m_Output;

    // The same game beside a "game.json" without the switch.
    const std::filesystem::path host = BuildFolder() / "host";
    const std::filesystem::path root = std::filesystem::absolute("study-no-sign");
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    for (const char* file : {"Game.nlo", "tovra.nilo"})
        std::filesystem::copy_file(host / file, root / file);
    std::ofstream(root / "game.json") << R"({"languages": "en"})";
    const SDriverRun hidden = Walk("study-no-sign", walk, " --root " + (root / "Game").string());
    ASSERT_EQ(hidden.m_ExitCode, 0) << hidden.m_Output;
    ASSERT_NE(hidden.m_Output.find("Entering map demo.Standard.Study"), std::string::npos) << hidden.m_Output;
    EXPECT_EQ(SignVisibility(hidden.m_Output), "0") << hidden.m_Output;
}

// The library's staircase takes the player up only once the workshop has been visited: straight from the
// hall the click on it leads nowhere; after the workshop and the harbour (the playthrough's way) it leads to
// the study, whose door leads back down.
TEST(DemoStudy, TheStairsOpenOnlyOnceTheWorkshopWasVisited)
{
    const SDriverRun locked = Walk("stairs-locked", PlaythroughTo("Library") + ClickAfter(kStairsX, kStairsY, 20) + "@+60 console getgamespeed\n");
    ASSERT_EQ(locked.m_ExitCode, 0) << locked.m_Output;
    ASSERT_NE(locked.m_Output.find("Console command: getgamespeed"), std::string::npos) << locked.m_Output;
    EXPECT_EQ(locked.m_Output.find("Entering map demo.Standard.Study"), std::string::npos) << locked.m_Output;

    const SDriverRun open = Walk("stairs-open", PlaythroughToGoingOnFrom("Study", "Library") + ClickAfter(870.0f, 400.0f, 20) + "@+60 console getgamespeed\n");
    ASSERT_EQ(open.m_ExitCode, 0) << open.m_Output;
    const size_t workshop = open.m_Output.find("Entering map demo.Standard.Workshop");
    const size_t study = open.m_Output.find("Entering map demo.Standard.Study");
    ASSERT_NE(workshop, std::string::npos) << open.m_Output;
    ASSERT_NE(study, std::string::npos) << open.m_Output;
    EXPECT_LT(workshop, study);
    EXPECT_NE(open.m_Output.find("Entering map demo.Standard.LocationB", study), std::string::npos)
        << "the door leads back down\n" << open.m_Output;
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// The bookshelf is dealt as the player first comes into the study, the key book kept in its place; a
// deterministic run deals the study alone from the seed, so the playthrough's clicks there hold whatever the
// rooms before it draw, and a run of another seed finds another shelf. A first run reads the deal; a second
// points at the first book to slide, on its side towards the gap (the arrow shows, turned that way), and plays
// the fewest slides: every book home, the shelf finishes once, its slides heard, and the diary opens on its new
// fourth page, the key book's note. The ladder stays up: the candle is not lit yet.
TEST(DemoStudy, TheDealtBookshelfSolvedByClicksOpensTheDiaryOnItsFourthPage)
{
    const std::string walk = PlaythroughTo("Study");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the study";
    std::vector<std::string> reads = BookPositionCommands();
    reads.insert(reads.end(), {kCdShelf, "getp Logic Finished"});
    const std::string dealWalk = walk + ConsoleAfter(reads, 150);
    const SDriverRun dealt = Walk("bookshelf-deal", dealWalk, " --frames " + std::to_string(FramesOf(dealWalk).m_LastFrame + 5));
    ASSERT_EQ(dealt.m_ExitCode, 0) << dealt.m_Output;
    const std::vector<int> board = BoardOf(GetpValues(dealt.m_Output, "Position"));
    ASSERT_EQ(board.size(), 9u) << dealt.m_Output;
    EXPECT_EQ(board[5], 6) << "the key book is never dealt: it stands in its place";
    EXPECT_NE(board, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0})) << "the shelf is dealt out of order";
    EXPECT_EQ(GetpValues(dealt.m_Output, "Finished"), std::vector<std::string>{"0"});
    const std::vector<int> slides = SlidesThatSolve(board);
    ASSERT_FALSE(slides.empty()) << "the shelf stands in order: nothing to solve";
    const SDriverRun otherSeed = Walk("bookshelf-seed", dealWalk,
                                      " --seed 1 --frames " + std::to_string(FramesOf(dealWalk).m_LastFrame + 5));
    ASSERT_EQ(otherSeed.m_ExitCode, 0) << otherSeed.m_Output;
    const std::vector<int> otherBoard = BoardOf(GetpValues(otherSeed.m_Output, "Position"));
    ASSERT_EQ(otherBoard.size(), 9u) << otherSeed.m_Output;
    EXPECT_NE(otherBoard, board) << "another seed, another shelf";

    // The deal's clicks are the playthrough's.
    const std::vector<std::string> wanted = SlideClickLines(board, slides);
    std::vector<std::string> scripted;
    std::istringstream steps(StudyStepsBefore("# A gold coin"));
    for (std::string line; std::getline(steps, line);)
        if (line.rfind("mouse_down ", 0) == 0)
            scripted.push_back(line);
    std::ostringstream lines;
    for (const std::string& line : wanted)
        lines << "@+30 mouse_move " << line.substr(11, line.size() - 16) << "\n" << line << "\n"
              << "mouse_up " << line.substr(11) << "\n";
    ASSERT_GE(scripted.size(), wanted.size()) << "the playthrough's bookshelf should click:\n" << lines.str();
    scripted.resize(wanted.size());
    EXPECT_EQ(scripted, wanted) << "the playthrough's bookshelf should click:\n" << lines.str();

    // The pointer on the first book to slide, on its side towards the gap: the arrow over it points there.
    const int firstGap = static_cast<int>(std::find(board.begin(), board.end(), 0) - board.begin());
    const auto [overX, overY] = SlideClickPoint(slides.front(), firstGap);
    const float towards = std::atan2(static_cast<float>(firstGap / 3 - slides.front() / 3),
                                     static_cast<float>(firstGap % 3 - slides.front() % 3));
    const std::string pointed = "@+5 mouse_move " + std::to_string(overX) + " " + std::to_string(overY) + "\n" +
                                ConsoleAfter({kCdArrow, "getp \"|General|Graphics\" Visible", "getp Transformation Rotation"}, 10);

    std::vector<std::string> after = BookPositionCommands();
    after.insert(after.end(), {kCdShelf, "getp Logic Finished", kCdKeyBookNote, "getp \"|General|Graphics\" Visible",
                               kCdLadder, "getp \"|General|Graphics\" Visible"});
    const std::string play = walk + "@+150\n" + pointed + SlideClicks(board, slides) + "@+150\n" + ConsoleAfter(after);
    std::ofstream("bookshelf.console") << "sound.logsounds 1\n";
    const SDriverRun run = Walk("bookshelf-play", play,
                                " --console bookshelf.console --frames " + std::to_string(FramesOf(play).m_LastFrame + 5));
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(BoardOf(GetpValues(out, "Position")), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0}))
        << "the clicks did not bring every book home; the playthrough's bookshelf wants:\n" << lines.str();
    EXPECT_EQ(CountOf(out, "Bookshelf OnFinished: the key book opens the diary's fourth page"), 1u);
    EXPECT_EQ(GetpValues(out, "Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "1", "0"}))
        << "the arrow shows over the first book; the key book's note is shown, the ladder not yet";
    const std::vector<float> turned = PropertyReadings(out, "Rotation");
    ASSERT_EQ(turned.size(), 1u) << out;
    EXPECT_NEAR(turned[0], towards, 1e-3f) << "the arrow points into the gap";
    EXPECT_EQ(CountOf(out, "Playing sound 'book_slide.snd'"), slides.size());
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// The ladder wants both the shelf solved and the candle lit: a player who lights the candle first is told that
// a catch behind the shelf still holds the ladder, and solving the shelf then brings it down at once.
TEST(DemoStudy, TheCandleLitBeforeTheBookshelfLeavesTheLadderUpUntilTheShelfIsSolved)
{
    std::string dealOutput;
    const std::vector<int> board = DealtBookshelf(dealOutput);
    ASSERT_EQ(board.size(), 9u) << dealOutput;
    const std::vector<int> slides = SlidesThatSolve(board);
    ASSERT_FALSE(slides.empty());

    // The playthrough's study without its bookshelf, up to the candle lit (the steps before the ladder).
    std::string study = PlaythroughBetween("Study", "Study from the shelf") +
                        PlaythroughBetween("Study from the shelf", "Attic");
    const size_t shelfAt = study.find("# Grandfather's bookshelf");
    const size_t coinAt = study.find("# A gold coin");
    ASSERT_NE(shelfAt, std::string::npos);
    ASSERT_NE(coinAt, std::string::npos);
    study.erase(shelfAt, coinAt - shelfAt);
    const size_t ladderAt = study.find("# The desk searched, the attic's ladder");
    ASSERT_NE(ladderAt, std::string::npos);
    study.erase(ladderAt);

    const std::string play = PlaythroughTo("Study") + study +
                             ConsoleAfter({kCdLadder, "getp \"|General|Graphics\" Visible", kCdCommentLabel,
                                           "getp Caption"}, 10) +
                             SlideClicks(board, slides) + "@+150\n" +
                             ConsoleAfter({kCdLadder, "getp \"|General|Graphics\" Visible"}) +
                             ClickAfter(850.0f, 450.0f, 10) + ClickAfter(120.0f, 300.0f, 30) + "@+90\n";
    const SDriverRun run = Walk("bookshelf-late", play, " --frames " + std::to_string(FramesOf(play).m_LastFrame + 5));
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "1"}))
        << "the ladder stays up while the shelf holds it, and comes down with the shelf solved";
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_candle_lit_shelf"})
        << "the remark says the shelf's catch holds the ladder";
    EXPECT_EQ(CountOf(out, "Bookshelf OnFinished: the key book opens the diary's fourth page"), 1u);
    EXPECT_NE(out.find("Entering map demo.Standard.Attic", out.find("Bookshelf OnFinished")), std::string::npos)
        << "the ladder leads up to the attic";
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test

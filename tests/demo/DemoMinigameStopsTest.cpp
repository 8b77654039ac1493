// A player who saves and quits in the middle of a minigame, a move or two made, and continues later from Play
// finds the board as it was left and finishes it with the moves that were still to make: boards of each
// kind, the keeper's cards and the portrait wall's faces, the floor rose's and the clock face's grids, the
// fuse box's and the switchboard's cables, the bookshelf's and the puzzle box's sliders and the porthole's
// rings and the keeper's ladder, each stopped where the playthrough stops in it. The console reads each
// board's pieces before the first move, as the game is saved and as it comes back; the log shows the minigame
// going on from its saved state, not dealt again, and won by the player's moves, not skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::MinigameStops
{
namespace
{
struct SStopCase
{
    const char* m_Name;
    // The playthrough's comment that opens the minigame's steps, the stop mark in them, and the first line
    // after them.
    const char* m_Begin;
    const char* m_Stop;
    const char* m_End;
    // The console lines that read the board's state, whether they read it too before the first move (a board
    // dealt as it comes up has nothing to read then), and what they read as the game is saved and when it
    // comes back: the state the moves before the stop left (empty where the board is dealt at random: it
    // comes back as it was saved).
    std::vector<std::string> m_Reads;
    bool m_ReadBeforeMoves;
    std::vector<std::string> m_Saved;
    // The log lines of the minigame's running on to its end after the load, in order.
    std::vector<std::string> m_Finish;
};

std::string Cd(const char* guid)
{
    return std::string("cd \"3735928559:") + guid + "\"";
}

// The playthrough's lines from the one that begins with `from` up to the one that begins with `to` (not
// included); the line of `from` itself left out when `past`.
std::string StepsBetween(const std::string& from, const std::string& to, bool past)
{
    const std::string script = PlaythroughScript();
    size_t at = script.find("\n" + from);
    const size_t end = at == std::string::npos ? at : script.find("\n" + to, at + 1);
    if (end == std::string::npos)
    {
        ADD_FAILURE() << "no steps from " << from << " to " << to;
        return std::string();
    }
    at = past ? script.find('\n', at + 1) : at;
    return script.substr(at + 1, end - at);
}

// The values a run's getp lines printed: a reference without its first number, which the console prints as
// it likes (the table names references by the rest), and a number with a fraction to three places, where the
// two compilers' sums may part.
std::vector<std::string> ReadValues(const std::string& output)
{
    std::vector<std::string> values = GetpValues(output);
    for (std::string& value : values)
    {
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        if (std::count(value.begin(), value.end(), ':') == 10)
            value.erase(0, value.find(':'));
        else if (!value.empty() && *end == '\0' && value.find_first_of(".e") != std::string::npos)
        {
            char text[32];
            std::snprintf(text, sizeof(text), "%.3f", std::abs(number) < 0.0005 ? 0.0 : number);
            value = text;
        }
    }
    return values;
}

std::string NameOf(const ::testing::TestParamInfo<SStopCase>& info)
{
    return info.param.m_Name;
}

class DemoMinigameStops : public ::testing::TestWithParam<SStopCase>
{
};

TEST_P(DemoMinigameStops, AHalfSolvedBoardSavedAndContinuedIsFinishedByTheMovesStillToMake)
{
    const SStopCase& stop = GetParam();
    const std::string name = std::string("minigame-stop-") + stop.m_Name;
    const std::string reads = ConsoleAfter(stop.m_Reads, 5);
    const std::string before = PlaythroughUpToLine(stop.m_Begin) + (stop.m_ReadBeforeMoves ? reads : "") +
                               StepsBetween(stop.m_Begin, stop.m_Stop, false) + "@+40\n" + reads +
                               SaveAndQuitLines();
    const SDriverRun saved = RunDemoDriver("--frames " + std::to_string(FramesOf(before).m_LastFrame + 30) +
                                               InputScriptArguments(name + "-saved.input", before),
                                           std::string(), name);
    ASSERT_EQ(saved.m_ExitCode, 0) << saved.m_Output;
    ASSERT_NE(saved.m_Output.find("SAVE GAME"), std::string::npos) << saved.m_Output;
    const auto reading = [](const std::string& line) { return line.rfind("getp ", 0) == 0; };
    const size_t count =
        static_cast<size_t>(std::count_if(stop.m_Reads.begin(), stop.m_Reads.end(), reading));
    std::vector<std::string> moved = ReadValues(saved.m_Output);
    ASSERT_EQ(moved.size(), (stop.m_ReadBeforeMoves ? 2 : 1) * count) << saved.m_Output;
    if (stop.m_ReadBeforeMoves)
    {
        const std::vector<std::string> unmoved(moved.begin(),
                                               moved.begin() + static_cast<std::ptrdiff_t>(count));
        moved.erase(moved.begin(), moved.begin() + static_cast<std::ptrdiff_t>(count));
        EXPECT_NE(unmoved, moved) << "the board as it came up";
    }
    if (!stop.m_Saved.empty())
        EXPECT_EQ(moved, stop.m_Saved) << "the moves before the stop: " << saved.m_Output;

    // The mark is two lines of comment: the steps after it begin past both, and a player who continues plays
    // what leaving the place undid.
    const std::string after = ContinueLines(ChapterAtEndOf(before)) + ConsoleAfter(stop.m_Reads, 30) +
                              AsContinued(StepsBetween(stop.m_Stop, stop.m_End, true)) + "@+60\n";
    const SDriverRun continued =
        RunDemoDriver("--frames " + std::to_string(FramesOf(after).m_LastFrame + 30) +
                          InputScriptArguments(name + "-continued.input", after),
                      std::string(), name, false);
    ASSERT_EQ(continued.m_ExitCode, 0) << continued.m_Output;
    const std::string& out = continued.m_Output;
    EXPECT_EQ(ReadValues(out), moved) << "the board as it was saved: " << out;
    std::vector<std::string> expected = {ChapterAtEndOf(before) == EChapter::Lighthouse
                                             ? "Entering map demo.BonusChapterLoading"
                                             : "Entering map demo.SavedGameLoading"};
    expected.insert(expected.end(), stop.m_Finish.begin(), stop.m_Finish.end());
    EXPECT_EQ(FirstMissingInOrder(out, expected), "") << out;
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The cards are dealt as they come close and their turn is given up as the player leaves the cottage: the
// card turned before the stop lies face down again, the deal kept, and is turned anew; the portrait wall's
// open pair, the left twin marked, is kept, and the right twin closes it. The floor rose's middle row stands
// turned a tile east (its first tile on the second column, its last on the first), the clock face's first
// two cells of the gear filled in, the fuse box's red plug on the sun and the plug that sat there on the
// drop (the attic's search, begun as the attic was entered, goes on after the box: the rag's card, used,
// takes the key, which the player finds), the switchboard's red plug in the upper left jack, the bookshelf's
// books where two slides left them (dealt at random on the first visit), the puzzle box's upper bar lifted to
// the top row, the porthole's outer ring with its mark at the top, the inner one three eighths short of it,
// and the keeper's ladder with its upper rung lashed and his cord back in the bar for the lower one.
const SStopCase kStops[] = {
    {"Cards",
     "# The globe's base open, the keeper's two cards",
     "# ---- Stop: in the keeper's cards",
     "# As the tune goes, grandfather's compass rose",
     {Cd("550:0:0:0:0:0:0:0:4:1"), "getp Pairs", Cd("550:0:0:0:0:0:0:0:4:2"), "cd CardLeft", "getp Tag",
      "cd ..", "cd CardRight", "getp Tag"},
     false,
     {"1", "Type 0", "Type 0"},
     {"Entering map demo.Bonus.Cottage", "Selected first : CardLeft", "Selected second : CardRight", "PAIR",
      "cottage: the keeper's cards make a pair"}},
    {"PortraitWall",
     "# The word turns the lock, but the latch holds",
     "# ---- Stop: at the portrait wall",
     "# The word has also set out the keeper's supper",
     {Cd("201:0:0:0:0:0:0:0:5:1"), "getp Selected"},
     true,
     {":201:0:0:0:0:0:0:0:5:10"},
     {"Entering map demo.Bonus.Cottage", "cottage: the twins side by side"}},
    {"FloorRose",
     "# As the tune goes, grandfather's compass rose",
     "# ---- Stop: in the floor rose",
     "# Back to the foot by the cottage's arrow: the stair door stands open",
     {Cd("550:0:0:0:0:0:0:0:1:109"), "getp \"Grid X\"", Cd("550:0:0:0:0:0:0:0:1:113"), "getp \"Grid X\""},
     true,
     {"1", "0"},
     {"Entering map demo.Bonus.Cottage", "cottage: the floor mosaic's niche opens"}},
    {"FacePicture",
     "# The hours set, the little enamel square",
     "# ---- Stop: in the clock face's picture",
     "# The hours are set, but the hands stand still.",
     {Cd("470:0:0:0:0:0:0:0:2:2"), "getp \"State 0\"", Cd("470:0:0:0:0:0:0:0:2:6"), "getp \"State 0\""},
     true,
     {"1", "1"},
     {"Entering map demo.Bonus.ClockRoom", "FacePicture OnFinished: the picture shows a gear"}},
    {"FuseBox",
     "# The attic is dark: a click on the old chest says so.",
     "# ---- Stop: in the fuse box",
     "# The lantern's glass lies in the open chest",
     {Cd("38:0:0:0:0:0:0:0:128:14"), "getp \"Connector Y\"", Cd("38:0:0:0:0:0:0:0:128:10"),
      "getp \"Connector Y\""},
     true,
     {"1", "0"},
     {"Entering map demo.Standard.Attic", "FuseBoard OnFinished: the attic lamp lights",
      "transfered from 'RagOnFloor'", "Found 1 active IHOS items", "transfered from 'FeatherOnFloor'",
      "MouseBoard OnFinished", "transfered from 'KeyOnFloor'"}},
    {"Switchboard",
     "# Grandfather's telephone switchboard",
     "# ---- Stop: in the switchboard",
     "# The clock under the lamp room stands still",
     {Cd("210:0:0:0:0:0:0:0:130:13"), "getp \"Cur Slot\""},
     true,
     {":210:0:0:0:0:0:0:0:130:5"},
     {"Entering map demo.Bonus.ClockRoom", "Links_0 OnLinkOk", "Switchboard OnFinished: a bell rings below"}},
    {"Bookshelf",
     "# Grandfather's bookshelf between the window and the door",
     "# ---- Stop: at the bookshelf",
     "# A gold coin from the workshop's junk drawer",
     {Cd("34:0:0:0:0:0:0:0:131:11"), "getp Transformation Position", Cd("34:0:0:0:0:0:0:0:131:12"),
      "getp Transformation Position", Cd("34:0:0:0:0:0:0:0:131:13"), "getp Transformation Position",
      Cd("34:0:0:0:0:0:0:0:131:14"), "getp Transformation Position", Cd("34:0:0:0:0:0:0:0:131:15"),
      "getp Transformation Position", Cd("34:0:0:0:0:0:0:0:131:16"), "getp Transformation Position",
      Cd("34:0:0:0:0:0:0:0:131:17"), "getp Transformation Position", Cd("34:0:0:0:0:0:0:0:131:18"),
      "getp Transformation Position"},
     true,
     {},
     {"Entering map demo.Standard.Study",
      "Bookshelf OnFinished: the key book opens the diary's fourth page"}},
    {"PuzzleBox",
     "# Grandfather's puzzle box lies on the floor",
     "# ---- Stop: in the puzzle box",
     "# The key in the open box winds the clock",
     {Cd("210:0:0:0:0:0:0:0:5:13"), "getp \"Current grid position Y\"", Cd("210:0:0:0:0:0:0:0:5:12"),
      "getp \"Current grid position X\""},
     true,
     {"0", "0"},
     {"Entering map demo.Bonus.ClockRoom", "BoxGame OnFinished: the box opens on the clock's key"}},
    {"Porthole",
     "# On the gallery round the lantern, high over the bay",
     "# ---- Stop: in the porthole",
     "# Right of the tower grandfather's telescope",
     {Cd("230:0:0:0:0:0:0:0:1:1"), "getp Transformation Rotation", Cd("230:0:0:0:0:0:0:0:1:2"),
      "getp Transformation Rotation"},
     true,
     {"0.000", "2.356"},
     {"Entering map demo.Bonus.OuterGallery", "Porthole OnFinished: the porthole opens on the bay"}},
    {"Ladder",
     "# The stair door stands open, but the stair's first flight has fallen in.",
     "# ---- Stop: at the keeper's ladder",
     "# The lighthouse's tower, from the foot with its stair door open",
     {Cd("520:0:0:0:0:0:0:0:2:11"), "getp Logic m_CurState", Cd("520:0:0:0:0:0:0:0:2:12"),
      "getp Logic m_CurState", Cd("750:0:0:0:0:0:0:0:3:1"), "getp \"Object state\""},
     true,
     {"Lashed", "Default", "1"},
     {"Entering map demo.Bonus.Lighthouse", "LadderGame: the lower rung lashed",
      "LadderGame OnFinished: the ladder stands on the landing"}},
};

INSTANTIATE_TEST_SUITE_P(EachKindOfBoard, DemoMinigameStops, ::testing::ValuesIn(kStops), NameOf);
} // namespace
} // namespace Tovra::Test::MinigameStops

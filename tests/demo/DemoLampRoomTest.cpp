// The lamp room end to end: the player climbs the clock room's stair as the playthrough does. The round
// stained pane comes shuffled by the run's fixed seed; a first run reads how, a second solves it by clicks,
// slice and neighbour, after a click on a slice too far away has let the chosen one go. The whole pane gives
// the great lamp its red sector.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoLampRoom
{
namespace
{
constexpr const char* kCdPane = "cd \"3735928559:213:0:0:0:0:0:0:0:1:0\"";
constexpr const char* kCdRedSector = "cd \"3735928559:213:0:0:0:0:0:0:0:0:31\"";

// The pane's six slices round its middle (lamproom.xml): slot i runs clockwise from i sixths of a turn past
// twelve o'clock; a click lands in its middle, 72 of the pane's 120 out.
std::pair<float, float> SlotPoint(int slot)
{
    const double angle = (slot + 0.5) * M_PI / 3.0;
    return {static_cast<float>(std::lround(260.0 + 72.0 * std::sin(angle))),
            static_cast<float>(std::lround(320.0 - 72.0 * std::cos(angle)))};
}

// The saved "Object_Ids" text: for each slice, in the order of the slots it belongs in, the slot it is in.
std::vector<int> SlotsOfSlices(const std::string& text)
{
    std::vector<int> slots;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, '|');)
        slots.push_back(std::stoi(item));
    return slots;
}

// The fewest swaps of neighbouring slots round the ring, in turn, that put every slice home (a breadth-first
// search over the 720 ways six slices can lie; the first of equal ways, by slot, wins).
std::vector<std::pair<int, int>> SwapsThatSolve(const std::vector<int>& slotOfSlice)
{
    const int n = static_cast<int>(slotOfSlice.size());
    std::vector<int> start(static_cast<size_t>(n));
    for (int slice = 0; slice < n; ++slice)
        start[static_cast<size_t>(slotOfSlice[static_cast<size_t>(slice)])] = slice;
    std::map<std::vector<int>, std::pair<std::vector<int>, int>> cameFrom{{start, {{}, -1}}};
    std::deque<std::vector<int>> queue{start};
    std::vector<int> home(static_cast<size_t>(n));
    std::iota(home.begin(), home.end(), 0);
    while (!queue.empty() && !cameFrom.count(home))
    {
        const std::vector<int> board = queue.front();
        queue.pop_front();
        for (int i = 0; i < n; ++i)
        {
            std::vector<int> next = board;
            std::swap(next[static_cast<size_t>(i)], next[static_cast<size_t>((i + 1) % n)]);
            if (cameFrom.emplace(next, std::make_pair(board, i)).second)
                queue.push_back(next);
        }
    }
    std::vector<std::pair<int, int>> swaps;
    for (std::vector<int> at = home; cameFrom.count(at) && cameFrom[at].second >= 0; at = cameFrom[at].first)
        swaps.emplace_back(cameFrom[at].second, (cameFrom[at].second + 1) % n);
    std::reverse(swaps.begin(), swaps.end());
    return swaps;
}

std::string ClickSlot(int slot, int after)
{
    const auto [x, y] = SlotPoint(slot);
    return ClickAfter(x, y, after);
}
} // namespace

TEST(DemoLampRoom, TheShuffledPaneSolvedByClicksGivesTheLampItsRedSector)
{
    std::string walk = PlaythroughTo("Lamp room");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the lamp room";
    walk += ConsoleAfter({kCdPane, "getp Object_Ids", kCdRedSector, "getp \"|General|Graphics\" Visible"}, 10);
    const SDriverRun dealt = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                               InputScriptArguments("lamproom-deal.input", walk),
                                           std::string(), "lamproom-deal");
    ASSERT_EQ(dealt.m_ExitCode, 0) << dealt.m_Output;
    const std::vector<std::string> ids = GetpValues(dealt.m_Output, "Object_Ids");
    ASSERT_EQ(ids.size(), 1u) << dealt.m_Output;
    const std::vector<int> slots = SlotsOfSlices(ids[0]);
    ASSERT_EQ(slots.size(), 6u) << ids[0];
    const std::vector<std::pair<int, int>> swaps = SwapsThatSolve(slots);
    ASSERT_FALSE(swaps.empty()) << "the pane came whole: the shuffle did not run";
    EXPECT_EQ(GetpValues(dealt.m_Output, "Visible"), std::vector<std::string>{"0"}) << "no red sector yet";
    // The playthrough's own clicks in the lamp room are the ones this deal wants: a change of the game's
    // random draws on the way (a room's deal) changes the deal, and the script's clicks with it.
    std::vector<std::string> wanted;
    for (const auto& [from, to] : swaps)
        for (const int slot : {from, to})
            wanted.push_back("mouse_down " + std::to_string(static_cast<int>(SlotPoint(slot).first)) + " " +
                             std::to_string(static_cast<int>(SlotPoint(slot).second)) + " left");
    std::vector<std::string> scripted;
    std::istringstream steps(PlaythroughBetween("Lamp room", "Main menu from the lighthouse"));
    for (std::string line; std::getline(steps, line) && scripted.size() < wanted.size();)
        if (line.rfind("mouse_down ", 0) == 0)
            scripted.push_back(line);
    EXPECT_EQ(scripted, wanted) << "the playthrough's lamp room should click, one line each, where these press";

    // The same walk deals the same pane. A slice chosen and one across the pane clicked: the choice goes.
    std::string play = walk + ClickSlot(0, 10) + ClickSlot(3, 20);
    std::string clicks;
    for (const auto& [from, to] : swaps)
        clicks += ClickSlot(from, 40) + ClickSlot(to, 20);
    play += clicks + "@+60\n" + ConsoleAfter({kCdPane, "getp Object_Ids", "getp Logic Finished", kCdRedSector,
                                              "getp \"|General|Graphics\" Visible"});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(play).m_LastFrame + 5) +
                                             InputScriptArguments("lamproom-play.input", play),
                                         std::string(), "lamproom-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Object_Ids"), (std::vector<std::string>{ids[0], "0|1|2|3|4|5"}))
        << "the second run dealt otherwise, or the clicks did not solve it; the playthrough's lamp room wants:\n"
        << clicks;
    EXPECT_EQ(CountOf(out, "StainedPane OnDeselect"), 1u);
    EXPECT_EQ(CountOf(out, "StainedPane OnSwap"), swaps.size());
    EXPECT_GE(CountOf(out, "StainedPane OnFinished: the lamp's red sector"), 1u);
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A stuck player skips the pane with the HUD's skip and its question's OK: every slice goes home at once and
// the lamp has its red sector all the same.
TEST(DemoLampRoom, SkippedThePaneStillGivesTheLampItsRedSector)
{
    std::string walk = PlaythroughTo("Lamp room");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the lamp room";
    walk += ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30) + "@+60\n" +
            ConsoleAfter({kCdPane, "getp Object_Ids", "getp Logic Finished", kCdRedSector,
                          "getp \"|General|Graphics\" Visible"});
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("lamproom-skip.input", walk),
                                         std::string(), "lamproom-skip");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"Entering map demo.Standard.LampRoom", "Skipping MG StainedPane",
                                        "StainedPane OnFinished: the lamp's red sector"}),
              "")
        << out;
    EXPECT_EQ(GetpValues(out, "Object_Ids"), std::vector<std::string>{"0|1|2|3|4|5"});
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "Visible"), std::vector<std::string>{"1"});
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoLampRoom

// The lamp room end to end: the player climbs the clock room's stair as the playthrough does. The round
// stained pane comes shuffled by the run's fixed seed; a first run reads how, a second solves it by clicks,
// slice and neighbour, after a click on a slice too far away has let the chosen one go. The whole pane gives
// the great lamp its red sector.
#include <gtest/gtest.h>

#include <cmath>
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

// The neighbouring pairs of slots to swap, in turn, that put every slice home (a bubble sort over the slots).
std::vector<std::pair<int, int>> SwapsThatSolve(const std::vector<int>& slotOfSlice)
{
    std::vector<int> sliceIn(slotOfSlice.size());
    for (size_t slice = 0; slice < slotOfSlice.size(); ++slice)
        sliceIn[static_cast<size_t>(slotOfSlice[slice])] = static_cast<int>(slice);
    std::vector<std::pair<int, int>> swaps;
    for (size_t pass = 0; pass < sliceIn.size(); ++pass)
        for (size_t i = 0; i + 1 < sliceIn.size(); ++i)
            if (sliceIn[i] > sliceIn[i + 1])
            {
                std::swap(sliceIn[i], sliceIn[i + 1]);
                swaps.emplace_back(static_cast<int>(i), static_cast<int>(i + 1));
            }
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

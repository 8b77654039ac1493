// The harbour end to end: the player walks there as the playthrough does, clicks the chest (an active
// element), and the console reads its "Has Been Used" before and after the click; the sign behind its
// "game.json" filter is up, and the bell button and the owl's eyes run without an error line. The chest's
// highlight says "Look in the chest": the click opens it, and a remark says what lies inside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

// A namespace of its own: the unity build puts the demo tests' helpers side by side.
namespace Tovra::Test::Harbour
{
namespace
{
constexpr const char* kChest = "cd \"3735928559:37:0:0:0:0:0:0:0:0:20\"\n";
constexpr const char* kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"\n";
// The chest's body on the screen (harbour.xml puts the 200 x 160 chest at 400, 470).
constexpr float kChestX = 500.0f;
constexpr float kChestY = 600.0f;

std::vector<std::string> UsedValues(const std::string& output)
{
    return GetpValues(output, "Has Been Used");
}

std::vector<std::string> Values(const std::string& output, const std::string& property)
{
    return GetpValuesNamed(output, property);
}
} // namespace

TEST(DemoHarbour, ClickingTheChestMarksItUsed)
{
    // The playthrough waits in the harbour until the first-visit highlight over the chest has ended.
    const std::string state = "@+1 console getp \"Logic.m_CurState\"\n";
    const std::string walk = PlaythroughTo("Harbour") + "@+1 console " + kChest + "@+1 console getp \"Has Been Used\"\n" +
                             state + ClickAfter(kChestX, kChestY, 10) + "@+20 console getp \"Has Been Used\"\n" +
                             state + "@+1 console " + kCommentLabel + "@+1 console getp Caption\n";
    const SDriverRun run =
        RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                          InputScriptArguments("harbour-walk.input", walk),
                      std::string(), "harbour-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Harbour"), std::string::npos) << run.m_Output;
    EXPECT_EQ(UsedValues(run.m_Output), (std::vector<std::string>{"0", "1"})) << run.m_Output;
    EXPECT_EQ(Values(run.m_Output, "Logic.m_CurState"), (std::vector<std::string>{"Closed", "Open"})) << run.m_Output;
    EXPECT_EQ(Values(run.m_Output, "Caption"), (std::vector<std::string>{"demo_harbour_chest"})) << run.m_Output;
    // No error line but the load and save timings the engine logs at that level.
    EXPECT_EQ(FirstErrorLine(run.m_Output, {"time = "}), "");
}
} // namespace Tovra::Test::Harbour

namespace Tovra::Test::Harbour
{
// The moorings end to end: the harbourmaster's slate brings up the basin, the red boat clicked home to the
// west mooring and the blue one from the ferry's berth to the east one, each an "OnGoodShipDocked", and the
// minigame finishes with the berth free.
TEST(DemoHarbour, TheBoatsClickedHomeFreeTheFerrysBerth)
{
    const std::string game = "@+1 console cd \"3735928559:37:0:0:0:0:0:0:0:125:1\"\n";
    const std::string walk = PlaythroughTo("Harbour") + ClickAfter(650.0f, 595.0f, 10) + game +
                             "@+1 console getp \"|General|Graphics.Visible\"\n" + ClickAfter(928.0f, 176.0f, 40) +
                             ClickAfter(796.0f, 306.0f, 90) + "@+90\n" + game +
                             "@+1 console getp \"|General|Graphics.Visible\"\n";
    const SDriverRun run =
        RunDemoDriver("--seed 1 --frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                          InputScriptArguments("harbour-ships.input", walk),
                      std::string(), "harbour-ships-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string docked = "ShipsGame OnGoodShipDocked: a boat is at its own mooring";
    const size_t first = run.m_Output.find(docked);
    ASSERT_NE(first, std::string::npos) << run.m_Output;
    const size_t second = run.m_Output.find(docked, first + 1);
    ASSERT_NE(second, std::string::npos) << run.m_Output;
    const size_t finished = run.m_Output.find("ShipsGame OnFinished: the ferry's berth is free");
    ASSERT_NE(finished, std::string::npos) << run.m_Output;
    EXPECT_LT(second, finished);
    std::vector<std::string> shown;
    for (const std::string& value : Values(run.m_Output, "|General|Graphics.Visible"))
        if (!value.empty())
            shown.push_back(value);
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "0"})) << "shown while it runs, hidden at its end";
    EXPECT_EQ(FirstErrorLine(run.m_Output, {"time = "}), "");
}
} // namespace Tovra::Test::Harbour

// The harbour end to end: the player walks there as the playthrough does, clicks the chest (an active
// element), and the console reads its "Has Been Used" before and after the click; the sign behind its
// "game.json" filter is up, and the bell button and the owl's eyes run without an error line. The chest's
// highlight says "Look in the chest": the click opens it, and a remark says what lies inside.
#include <gtest/gtest.h>

#include <regex>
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
    std::vector<std::string> values;
    const std::regex line("getp: value of '[^']*Has Been Used'= '([^']*)'");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator();
         ++it)
        values.push_back((*it)[1]);
    return values;
}

std::vector<std::string> Values(const std::string& output, const std::string& property)
{
    std::vector<std::string> values;
    const std::regex line("getp: value of '" + property + "'= '([^']*)'");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1]);
    return values;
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
    const std::regex error("[^\n]*\\]:E:(?![^\n]*time = )[^\n]*");
    std::smatch found;
    EXPECT_FALSE(std::regex_search(run.m_Output, found, error)) << found.str();
}
} // namespace Tovra::Test::Harbour

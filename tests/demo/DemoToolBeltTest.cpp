// The tool belt end to end: the attic's lantern glass, rubbed clean, goes at a click into the belt's lantern
// slot at the screen's top left and not into the bar; it rides there through the house to the harbour, where
// the player drags it from the slot onto the lantern, which takes it: the glass is fitted, used up, and the
// slot stands empty and for nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::ToolBelt
{
namespace
{
// hud.xml: the belt's lantern slot and the glass's tool definition; harbour.xml: the lantern's glass part.
const std::string kLanternSlot = "cd \"3735928559:6:0:0:0:0:0:0:0:44:13\"";
// (the console's reading of a reference gives its first word clamped, so only the rest is compared)
const std::string kGlassTool = ":6:0:0:0:0:0:0:0:44:10";
const std::string kLanternGlass = "cd \"3735928559:37:0:0:0:0:0:0:0:114:1\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
constexpr const char* kNoObject = "0:0:0:0:0:0:0:0:0:0:0";

// The playthrough's drag of the glass from the belt onto the lantern: the harbour step's lines up to its
// first drop on the burner.
std::string GlassStep()
{
    const std::string script = PlaythroughScript();
    const size_t begin = script.find("# The lantern wants its parts");
    const size_t drop = script.find("mouse_up 332 282 left\n", begin);
    if (begin == std::string::npos || drop == std::string::npos)
        return std::string();
    return script.substr(begin, drop + std::string("mouse_up 332 282 left\n").size() - begin);
}
} // namespace

TEST(DemoToolBelt, TheCleanGlassRidesInTheBeltsLanternSlotUntilTheLanternTakesIt)
{
    const std::string step = GlassStep();
    ASSERT_NE(step.find("mouse_down 162 32"), std::string::npos)
        << "the glass step starts at the belt's slot";
    const std::vector<std::string> reads = {kLanternSlot, "getp \"Item Instance\"", "getp Definition",
                                            kLanternGlass, "getp Logic m_CurState"};
    const std::string walk = PlaythroughToGoingOnFrom("Harbour again", "Desk") + ConsoleAfter(reads, 2) + step +
                             ConsoleAfter({kCommentLabel, "getp Caption"}, 20) + ConsoleAfter(reads, 1) +
                             "@+10\n";
    const SDriverRun run = RunWalk("toolbelt-glass", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;

    // Taken in the attic, the glass went into the belt's slot, not into the bar.
    const size_t cleaned = out.find("Good Use \"Cloth\" Item");
    const size_t taken = out.find("transfered from 'GlassInChest' , to 'LanternSlot'");
    ASSERT_NE(taken, std::string::npos) << out;
    EXPECT_GT(taken, cleaned) << "the glass stays under its soot until the cloth has cleaned it";
    EXPECT_EQ(out.find("Collect Item from \"LanternGlass\""), std::string::npos) << out;

    // At the harbour the slot holds it; dragged onto the lantern it is fitted, and the slot is empty and
    // stands for no tool any more.
    const std::vector<std::string> held = GetpValues(out, "Item Instance");
    ASSERT_EQ(held.size(), 2u) << out;
    EXPECT_NE(held[0], kNoObject) << out;
    EXPECT_EQ(held[1], kNoObject) << out;
    const std::vector<std::string> wanted = GetpValues(out, "Definition");
    ASSERT_EQ(wanted.size(), 2u) << out;
    EXPECT_TRUE(wanted[0].ends_with(kGlassTool)) << wanted[0];
    EXPECT_EQ(wanted[1], kNoObject) << out;
    EXPECT_EQ(GetpValues(out, "m_CurState"), (std::vector<std::string>{"Default", "Fitted"})) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_lantern_glass_in"}) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::ToolBelt

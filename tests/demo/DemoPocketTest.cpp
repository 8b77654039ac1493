// The coat pocket end to end: the player walks to the study as the playthrough does, the gold coin from the
// workshop's junk drawer in the pocket's first place, and plays its coin step (a drag from that place onto the
// chest by the door). The console reads the pocket's first slot as the player comes in and again, with the
// chest's state, after the drag: the coin came along through the rooms between, and dragged onto the chest it
// pays it and is used up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoPocket
{
namespace
{
constexpr const char* kFirstSlot = "cd \"3735928559:6:0:0:0:0:0:0:0:42:10\"\n";
constexpr const char* kChest = "cd \"3735928559:34:0:0:0:0:0:0:0:42:20\"\n";
constexpr const char* kNoObject = "0:0:0:0:0:0:0:0:0:0:0";

// The playthrough's coin step in the study: its lines from its comment to the blank line after it.
std::string CoinStep()
{
    const std::string script = PlaythroughScript();
    const size_t begin = script.find("# A gold coin from the workshop's junk drawer");
    if (begin == std::string::npos)
        return std::string();
    return script.substr(begin, script.find("\n\n", begin) + 1 - begin);
}

} // namespace

TEST(DemoPocket, TheCoinFromTheWorkshopRestsInTheFirstSlotAndPaysTheChest)
{
    const std::string drag = CoinStep();
    ASSERT_NE(drag.find("mouse_up"), std::string::npos) << "the playthrough's coin step has no drag";
    const std::string walk = PlaythroughToInOneRun("Study") + "@+2 console " + kFirstSlot +
                             "@+1 console getp \"Item Instance\"\n" + drag + "@+1 console " + kChest +
                             "@+1 console getp Logic m_CurState\n@+1 console " + kFirstSlot +
                             "@+1 console getp \"Item Instance\"\n";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("pocket-walk.input", walk),
                                         std::string(), "pocket-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Study"), std::string::npos) << run.m_Output;

    // The coin, taken in the workshop, rests in the first slot as the player comes into the study.
    const std::vector<std::string> held = GetpValues(run.m_Output, "Item Instance");
    ASSERT_EQ(held.size(), 2u) << run.m_Output;
    EXPECT_NE(held[0], kNoObject);
    EXPECT_LT(run.m_Output.find("JunkPile OnFinished"), run.m_Output.find("Entering map demo.Standard.Study"));
    // Dragged onto the chest, the coin paid it and was used up: the slot is empty again.
    EXPECT_EQ(GetpValues(run.m_Output, "Logic.m_CurState"), std::vector<std::string>{"Paid"});
    EXPECT_EQ(held[1], kNoObject);
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}
} // namespace Tovra::Test::DemoPocket

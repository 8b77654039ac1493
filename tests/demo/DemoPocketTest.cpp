// The coat pocket end to end: the player walks to the study as the playthrough does and plays its coin step
// (a click on the coin lying on the desk, a drag from the pocket's first place onto the chest by the door).
// The console reads the pocket's first slot just after the click and again, with the chest's state, after
// the drag: the coin lands in the slot at once (its definition forbids the insert flight, and the drag from
// the slot a few frames later finds it resting there), and dragged onto the chest it pays it and is used up.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoPocket
{
namespace
{
constexpr const char* kFirstSlot = "cd \"3735928559:6:0:0:0:0:0:0:0:42:10\"\n";
constexpr const char* kCoinOnRug = "cd \"3735928559:34:0:0:0:0:0:0:0:42:10\"\n";
constexpr const char* kChest = "cd \"3735928559:34:0:0:0:0:0:0:0:42:20\"\n";
constexpr const char* kNoObject = "0:0:0:0:0:0:0:0:0:0:0";

// The playthrough's coin step: its lines from its comment to the blank line after it, split after the
// click that picks the coin up.
std::pair<std::string, std::string> CoinStep()
{
    const std::string script = PlaythroughScript();
    const size_t begin = script.find("# A gold coin lies on the desk");
    if (begin == std::string::npos)
        return {};
    const size_t end = script.find("\n\n", begin);
    const std::string step = script.substr(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
    const size_t click = step.find("mouse_up");
    const size_t split = step.find('\n', click) + 1;
    return {step.substr(0, split), step.substr(split)};
}

} // namespace

TEST(DemoPocket, TheCoinDropsIntoTheFirstSlotAndPaysTheChest)
{
    const auto [click, drag] = CoinStep();
    ASSERT_FALSE(click.empty()) << "the playthrough has no coin step";
    ASSERT_NE(drag.find("mouse_up"), std::string::npos) << "the coin step ends in no drag";
    const std::string walk = PlaythroughTo("Study") + click + "@+2 console " + kFirstSlot +
                             "@+1 console getp \"Item Instance\"\n@+1 console " + kCoinOnRug +
                             "@+1 console getp \"Item Instance\"\n" + drag + "@+1 console " + kChest +
                             "@+1 console getp Logic m_CurState\n@+1 console " + kFirstSlot +
                             "@+1 console getp \"Item Instance\"\n";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("pocket-walk.input", walk),
                                         std::string(), "pocket-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Study"), std::string::npos) << run.m_Output;

    // Two frames after the click the coin rests in the first slot and the rug holds no other: the pick-up
    // gave its one coin.
    const std::vector<std::string> held = GetpValues(run.m_Output, "Item Instance");
    ASSERT_EQ(held.size(), 3u) << run.m_Output;
    EXPECT_NE(held[0], kNoObject);
    EXPECT_EQ(held[1], kNoObject);
    EXPECT_TRUE(std::regex_search(run.m_Output,
                                  std::regex("Item '__ItemV2Instance_[0-9A-F_]+' transfered from 'CoinOnRug' , "
                                             "to 'PocketSlot1'")))
        << run.m_Output;
    // Dragged onto the chest, the coin paid it and was used up: the slot is empty again.
    EXPECT_EQ(GetpValues(run.m_Output, "Logic.m_CurState"), std::vector<std::string>{"Paid"});
    EXPECT_EQ(held[2], kNoObject);
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
}
} // namespace Tovra::Test::DemoPocket

// Grandfather's ferry ticket end to end: the study's little chest, paid with the workshop's gold coin, opens
// on it, and a click takes it into the coat pocket, which stays out; at the harbour the ferry's fare box
// wants it before the lantern's flame: with the lantern ready and the box empty the matchbox is refused with
// a word and kept, the ticket dragged from the pocket onto the box pays it (and the pocket goes), and the
// matchbox then lights the lantern and the ending starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::FerryFare
{
namespace
{
// hud.xml: the pocket's first slot, the pocket and the matchbox; study.xml: the ticket in the chest;
// harbour.xml: the fare box and the lantern's burner.
const std::string kPocketSlot = "cd \"3735928559:6:0:0:0:0:0:0:0:42:10\"";
const std::string kPocket = "cd \"3735928559:6:0:0:0:0:0:0:0:42:1\"";
const std::string kMatchbox = "cd \"3735928559:6:0:0:0:0:0:0:0:40:30\"";
const std::string kTicketInChest = "cd \"3735928559:34:0:0:0:0:0:0:0:171:1\"";
const std::string kFareBox = "cd \"3735928559:37:0:0:0:0:0:0:0:171:1\"";
const std::string kBurner = "cd \"3735928559:37:0:0:0:0:0:0:0:97:1\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
constexpr const char* kNoObject = "0:0:0:0:0:0:0:0:0:0:0";

// The playthrough's lines from the comment that starts with `comment` up to the blank line after the step.
std::string Step(const std::string& comment)
{
    const std::string script = PlaythroughScript();
    const size_t begin = script.find("# " + comment);
    if (begin == std::string::npos)
        return std::string();
    return script.substr(begin, script.find("\n\n", begin) + 1 - begin);
}

// The playthrough's steps at the harbour after it comes in, up to the step of the comment (without it).
std::string HarbourStepsBefore(const std::string& comment)
{
    const std::string script = PlaythroughScript();
    const size_t begin = script.find("# == Harbour again");
    const size_t end = script.find("# " + comment, begin);
    if (begin == std::string::npos || end == std::string::npos)
        return std::string();
    const size_t from = script.find('\n', begin) + 1;
    return script.substr(from, end - from);
}
} // namespace

TEST(DemoFerryFare, TheStudysChestOpensOnTheTicketThatAClickPutsInThePocket)
{
    const std::string coin = Step("A gold coin from the workshop's junk drawer");
    const std::string ticket = Step("The open chest holds grandfather's ferry ticket");
    ASSERT_NE(ticket.find("mouse_down"), std::string::npos) << "the playthrough's ticket step has no click";
    const std::vector<std::string> reads = {kPocketSlot,    "getp \"Item Instance\"",
                                            kTicketInChest, "getp \"Item Instance\"",
                                            kPocket,        "getp \"|General|Graphics.Visible\""};
    const std::string walk = PlaythroughTo("Study") + ConsoleAfter({"sound.logsounds 1"}, 2) + coin +
                             ConsoleAfter({kCommentLabel, "getp Caption"}, 1) + ConsoleAfter(reads, 1) +
                             ticket + ConsoleAfter(reads, 1) + "@+10\n";
    const SDriverRun run = RunWalk("fare-study", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_study_chest_fare"}) << out;
    // Paid, the chest shows the ticket and the pocket is empty; clicked, the ticket is in the pocket's first
    // place, which stays out to carry it.
    const std::vector<std::string> held = GetpValues(out, "Item Instance");
    ASSERT_EQ(held.size(), 4u) << out;
    EXPECT_EQ(held[0], kNoObject) << "the coin is spent";
    EXPECT_NE(held[1], kNoObject) << "the ticket lies in the open chest";
    EXPECT_NE(held[2], kNoObject) << "the ticket is in the pocket";
    EXPECT_EQ(held[3], kNoObject) << "the chest is empty";
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "1"})) << out;
    EXPECT_NE(out.find("Playing sound 'coin.snd'"), std::string::npos) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoFerryFare, TheLanternsFlameWaitsForTheTicketInTheFareBox)
{
    const std::string ready = HarbourStepsBefore("The ferry stops only for a paid fare");
    const std::string fare = Step("The ferry stops only for a paid fare");
    const std::string flame = Step("The ending: the player drags the matchbox");
    ASSERT_NE(fare.find("mouse_down 990 388"), std::string::npos) << "the fare step starts at the pocket";
    ASSERT_NE(flame.find("mouse_up 332 282"), std::string::npos) << "the ending's step drops the matchbox";
    const std::vector<std::string> reads = {
        kFareBox,  "getp Logic m_CurState", kBurner, "getp Logic m_CurState",
        kMatchbox, "getp \"Object state\"", kPocket, "getp \"|General|Graphics.Visible\""};
    // The lantern made ready as the playthrough makes it; a click on the empty box; the matchbox (refused);
    // the ticket onto the box; the matchbox again.
    const std::string walk = PlaythroughTo("Harbour again") + ConsoleAfter({"sound.logsounds 1"}, 5) + ready +
                             ClickAfter(326.0f, 560.0f, 10) +
                             ConsoleAfter({kCommentLabel, "getp Caption"}, 10) + "@+150\n" + flame +
                             ConsoleAfter({kCommentLabel, "getp Caption"}, 1) + ConsoleAfter(reads, 1) +
                             "@+150\n" + fare + ConsoleAfter({kCommentLabel, "getp Caption"}, 1) +
                             ConsoleAfter(reads, 1) + flame + ConsoleAfter(reads, 1) + "@+30\n";
    const SDriverRun run = RunWalk("fare-harbour", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_fare_box_empty", "demo_lantern_no_fare", "demo_fare_box_paid"}))
        << out;
    // Fare box and burner after the refusal, after the ticket and after the flame.
    EXPECT_EQ(GetpValues(out, "m_CurState"),
              (std::vector<std::string>{"Default", "Default", "Paid", "Default", "Paid", "Lit"}))
        << out;
    EXPECT_EQ(GetpValues(out, "Object state"), (std::vector<std::string>{"1", "1", "-1"}))
        << "the matchbox is kept until the fare is paid\n"
        << out;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "0", "0"})) << out;
    const size_t paid = out.find("FareBox: the ferry's fare is paid");
    const size_t started = out.find("Start Cutscene from \"EndingCutscene\"");
    ASSERT_NE(paid, std::string::npos) << out;
    ASSERT_NE(started, std::string::npos) << out;
    const size_t refused = out.find("Playing sound 'wrong.snd'");
    ASSERT_NE(refused, std::string::npos) << out;
    EXPECT_LT(refused, paid) << out;
    EXPECT_LT(paid, started);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::FerryFare

// The workshop's spyglass end to end on the headless driver: a click on it by the quay door brings up the
// round view of the sea, a drag held right of its middle slides the view until the ship far out lies there,
// which names her (the night ferry, the Evening Star) and finishes the view; the harbour's slate keeps her
// berth and refuses the moorings to a player who has not looked out to sea.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::WorkshopSpyglass
{
namespace
{
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
// workshop.xml: the spyglass on its pegs (84 x 40 at 746, 468); its view (400 x 400 at 110, 190), whose
// round window (280 x 280 at 170, 250 on the screen, its middle at 310, 390) shows the sea strip (840 wide, its left edge on the
// window's at first), the ferry's control point on it.
const std::string kView = "cd \"3735928559:380:0:0:0:0:0:0:0:1:10\"";
const std::string kScene = "cd \"3735928559:380:0:0:0:0:0:0:0:1:11\"";
constexpr float kSpyglassX = 788.0f, kSpyglassY = 488.0f;
// The slate of the moorings at the harbour.
constexpr float kSlateX = 650.0f, kSlateY = 595.0f;
constexpr float kQuayDoorX = 910.0f, kQuayDoorY = 475.0f;

// A drag from the window's middle to a point right of it, held there for `hold` frames.
std::string HoldRightOfTheMiddle(int offset, int hold)
{
    const std::string to = std::to_string(310 + offset);
    return "@+30 mouse_move 310 390\n@+5 mouse_down 310 390 left\n@+3 mouse_move " + to + " 390\n@+" +
           std::to_string(hold) + " mouse_up " + to + " 390 left\n";
}

} // namespace

// The view comes up with the spyglass's click, the sea strip's left edge on the window's. Held 20 from the
// middle, inside the still circle, it does not move; held 120 right of it, it slides left some 5 a frame,
// with the brass tube's turning heard; let go, it stays. Held again, it brings the ferry into the middle:
// "Point checked 1", the view finishes once, goes, and the ferry's horn and name follow. A later click on the
// spyglass only says she is still out at sea.
TEST(DemoWorkshopSpyglass, HeldRightOfTheMiddleTheViewBringsTheFerryInAndNamesHer)
{
    const std::vector<std::string> view = {kView, "getp \"|General|Graphics\" Visible", "getp Logic Finished",
                                           kScene, "getp Transformation Position"};
    const std::string walk = PlaythroughTo("Workshop") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             ClickAfter(kSpyglassX, kSpyglassY, 10) + ConsoleAfter(view, 30) +
                             HoldRightOfTheMiddle(20, 30) + ConsoleAfter(view, 5) + HoldRightOfTheMiddle(120, 40) +
                             ConsoleAfter(view, 5) + ConsoleAfter(view, 30) + HoldRightOfTheMiddle(120, 120) +
                             ConsoleAfter(view, 30) + ClickAfter(kSpyglassX, kSpyglassY, 10) +
                             ConsoleAfter({kCommentLabel, "getp Caption"}, 10);
    const SDriverRun run = RunWalk("workshop-spyglass", walk, 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(CountOf(out, "Starting 'CTelescopeMinigame2' minigame"), 1u) << out;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "1", "1", "1", "0"})) << out;
    EXPECT_EQ(GetpValues(out, "Finished"), (std::vector<std::string>{"0", "0", "0", "0", "1"})) << out;
    std::vector<float> x, y;
    for (const std::string& value : GetpValues(out, "Transformation.Position"))
    {
        x.push_back(std::stof(value));
        y.push_back(std::stof(value.substr(value.find(':') + 1)));
    }
    ASSERT_EQ(x.size(), 5u) << out;
    EXPECT_FLOAT_EQ(x[0], 60.0f) << "the strip's left edge on the window's";
    EXPECT_FLOAT_EQ(x[1], 60.0f) << "inside the still circle nothing moves";
    // 120 out of the window's half height of 140 at 6 a frame at most: some 5.1 a frame for about 40 frames.
    EXPECT_LT(x[2], 60.0f - 120.0f) << out;
    EXPECT_GT(x[2], 60.0f - 260.0f) << out;
    EXPECT_FLOAT_EQ(x[3], x[2]) << "let go, the view stays";
    EXPECT_LT(x[4], x[3]) << out;
    for (float at : y)
        EXPECT_FLOAT_EQ(at, 50.0f) << "held on the middle's row, the view moves neither up nor down";
    EXPECT_EQ(CountOf(out, "Point checked 1"), 1u) << out;
    EXPECT_EQ(CountOf(out, "SpyglassView OnFinished: the ferry's name is read"), 1u) << out;
    EXPECT_NE(out.find("Playing sound 'ring_turn.snd'"), std::string::npos) << out;
    EXPECT_NE(out.find("Playing sound 'ship_horn.snd'", out.find("Point checked 1")), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_spyglass_seen"}) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The harbour's slate keeps the ferry's berth by her name: come from the workshop without having looked
// through the spyglass, a click on it says so, with the latch's rattle, and the moorings do not come up; the
// playthrough's way, by the spyglass, brings them up at the first click.
TEST(DemoWorkshopSpyglass, TheHarbourSlateWantsTheFerrysNameBeforeTheMoorings)
{
    const std::string workshop = PlaythroughBetween("Workshop", "Harbour");
    const size_t look = workshop.find("# Beside the quay door grandfather's spyglass");
    const size_t out_ = workshop.find("# Out through the quay door to the harbour.");
    ASSERT_NE(look, std::string::npos) << "the playthrough no longer looks through the spyglass";
    ASSERT_NE(out_, std::string::npos);
    struct SCase
    {
        const char* what;
        std::string walk;
        bool known;
    };
    const std::string slate = ConsoleAfter({"sound.logsounds 1"}, 5) + ClickAfter(kSlateX, kSlateY, 10) +
                              ConsoleAfter({kCommentLabel, "getp Caption"}, 20);
    const SCase cases[] = {
        {"without the ferry's name",
         PlaythroughTo("Workshop") + ClickAfter(kQuayDoorX, kQuayDoorY, 30) + "@+150\n" + slate, false},
        {"with it", PlaythroughTo("Harbour") + slate, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const SDriverRun run =
            RunWalk(std::string("workshop-slate-") + (c.known ? "known" : "unknown"), c.walk, 20);
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        const std::string& out = run.m_Output;
        const size_t entered = out.rfind("Entering map demo.Standard.Harbour");
        ASSERT_NE(entered, std::string::npos) << out;
        EXPECT_EQ(out.find("Starting 'CHarborMinigame' minigame", entered) != std::string::npos, c.known) << out;
        EXPECT_EQ(out.find("Playing sound 'locked.snd'", entered) != std::string::npos, !c.known) << out;
        const std::vector<std::string> captions = GetpValues(out, "Caption");
        if (c.known)
            EXPECT_NE(captions, std::vector<std::string>{"demo_moorings_unknown"}) << out;
        else
            EXPECT_EQ(captions, std::vector<std::string>{"demo_moorings_unknown"}) << out;
        EXPECT_EQ(FirstErrorLine(out), "");
    }
}
} // namespace Tovra::Test::WorkshopSpyglass

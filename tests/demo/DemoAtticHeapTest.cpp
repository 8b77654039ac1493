// The heap under the attic's eaves end to end: once the attic is lit and its chest opened, the heap of lumber
// by the left wall opens a full-screen scene of grandfather's things, whose strip shows the twelve to find as
// dark silhouettes; each found fills its shape, the last one ends the scene, and back in the attic the heap is
// gone and the sewing box it hid stands by the wall. At "Advanced" random clicks on the picture punish, with
// the punishment's cursor; the hint sparkles on a thing still to find.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoAtticHeap
{
namespace
{
constexpr const char* kHeap = "cd \"3735928559:630:0:0:0:0:0:0:0:0:11\"";
// The first thing's silhouette, its piece in the list and its picture once found (the candlestick's), and the
// last thing's silhouette (the boot's).
constexpr const char* kFirstShape = "cd \"3735928559:630:0:0:0:0:0:0:0:0:101\"";
constexpr const char* kFirstFound = "cd \"3735928559:630:0:0:0:0:0:0:0:0:103\"";
constexpr const char* kLastFound = "cd \"3735928559:630:0:0:0:0:0:0:0:0:147\"";
// In the attic: the heap's way in and the sewing box under it.
constexpr const char* kHeapSearch = "cd \"3735928559:630:0:0:0:0:0:0:0:1:1\"";
constexpr const char* kSewingBox = "cd \"3735928559:38:0:0:0:0:0:0:0:122:1\"";
constexpr const char* kVisible = "getp \"|General|Graphics\" Visible";

// A click on each thing, in the strip's order (the boot last): the candlestick by the broom, the sailboat on
// the trunk behind the rocking horse, the horseshoe under the shawl's fringe, the hourglass by the blue trunk,
// the tin soldier by the hat boxes, the top by the drum, the bell under the kite, the teapot under the hat
// box's lid, the fan by the books, the anchor on the rafter, the pipe on the floor and the boot under the
// blue book's corner. (The playthrough plays the heap as tiles instead.)
std::vector<std::string> HeapFinds()
{
    constexpr float kThings[][2] = {{157, 399}, {649, 332}, {477, 483}, {845, 234}, {313, 277}, {751, 511},
                                    {562, 193}, {934, 456}, {396, 442}, {245, 179}, {696, 436}, {85, 530}};
    std::vector<std::string> finds;
    for (const auto& thing : kThings)
        finds.push_back(ClickAfter(thing[0], thing[1], 20));
    return finds;
}

std::string Joined(const std::vector<std::string>& steps, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count && i < steps.size(); ++i)
        out += steps[i];
    return out;
}
} // namespace

// The scene waits for its place and starts on entering; its list is of silhouettes (a frog list of one shape
// per thing, each shape shown, its found picture hidden); twelve clicks find twelve things, each one move; the
// last ends the scene and the way back returns to the attic, where the heap is gone and the sewing box shown.
TEST(DemoAtticHeap, TwelveFindsFillTheirSilhouettesAndUncoverTheSewingBox)
{
    const std::vector<std::string> finds = HeapFinds();
    const std::string read =
        ConsoleAfter({kHeap, "getp \"HO Required Items count\"", "getp \"FROG Instance\"", "getp FoundItems",
                      kFirstShape, kVisible, kFirstFound, kVisible, kLastFound, kVisible});
    const std::string walk =
        PlaythroughToInOneRun("Attic heap") + ConsoleAfter({"sound.logsounds 1"}, 5) + read +
        Joined(finds, 1) + "@+160\n" + read +
        Joined(std::vector<std::string>(finds.begin() + 1, finds.end()), 11) + "@+180\n" +
        ConsoleAfter({kHeap, "getp FoundItems", kHeapSearch, kVisible, kSewingBox, kVisible});
    const SDriverRun run = RunWalk("attic-heap", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"Ho Instance ready to start: atticheap.SceneH.Heap",
                                        "Entering map demo.Standard.AtticHeap",
                                        "Starting Ho Instance: atticheap.SceneH.Heap", "Finish \"Heap\" HiddenObject",
                                        "Heap OnFinished: the sewing box is uncovered",
                                        "Entering map demo.Standard.Attic"}),
              "");
    EXPECT_EQ(GetpValues(out, "HO Required Items count"), (std::vector<std::string>{"12", "12"}));
    EXPECT_EQ(GetpValues(out, "FROG Instance"), (std::vector<std::string>{"1", "1"})) << "a list of shapes";
    EXPECT_EQ(GetpValues(out, "FoundItems"), (std::vector<std::string>{"0", "1", "12"}));
    // Each reading: the candlestick's shape, its found picture, the boot's found picture; before the first
    // find, after it; then the heap's way in and the sewing box back in the attic.
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"1", "0", "0", "1", "1", "0", "0", "1"}))
        << out;
    EXPECT_EQ(HandledEvents(out, "Good Move \"Heap\" Action"), 12u) << out;
    EXPECT_EQ(out.find("Ho Item: Trying to pick item which can not be picked"), std::string::npos);
    EXPECT_EQ(out.find("Unable to ling FrogItem"), std::string::npos);
    EXPECT_NE(out.find("Playing sound 'solved.snd'", out.find("Finish \"Heap\" HiddenObject")), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

// At "Advanced" the picture counts wrong clicks: two quick ones on the bare wall are let pass, a third
// punishes, with the punishment's own cursor (its picture loads); a thing clicked during the punishment is
// not found (the click is one more wrong one, and punishes anew); once that is over, the same click finds it.
TEST(DemoAtticHeap, AtAdvancedTheThirdQuickWrongClickPunishes)
{
    const std::string walk = PlaythroughToAtAdvanced("Attic heap");
    ASSERT_FALSE(walk.empty());
    const std::vector<std::string> finds = HeapFinds();
    ASSERT_FALSE(finds.empty());
    const std::string wall = ClickAfter(620.0f, 60.0f, 10) + ClickAfter(640.0f, 64.0f, 5);
    // A find is booked once its flight and its shape's fade are over (2.3 seconds); the punishment lasts 2.
    const std::string found = ConsoleAfter({kHeap, "getp FoundItems"}, 160);
    const struct
    {
        const char* m_Name;
        std::string m_Clicks;
        bool m_Punished;
        size_t m_Wrong;
        std::vector<std::string> m_Found;
    } cases[] = {
        {"two wrong clicks", wall + finds[0] + found, false, 2, {"1"}},
        {"three wrong clicks", wall + ClickAfter(660.0f, 68.0f, 5) + finds[0] + found + "@+40\n" + finds[0] + found,
         true, 4, {"0", "1"}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        const SDriverRun run = RunWalk("attic-heap-advanced", walk + row.m_Clicks);
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        ASSERT_NE(run.m_Output.find("Starting Ho Instance: atticheap.SceneH.Heap"), std::string::npos) << run.m_Output;
        EXPECT_EQ(run.m_Output.find("Player is punished!") != std::string::npos, row.m_Punished) << run.m_Output;
        EXPECT_EQ(GetpValues(run.m_Output, "FoundItems"), row.m_Found) << run.m_Output;
        EXPECT_EQ(HandledEvents(run.m_Output, "Wrong Move \"Heap\" Action"), row.m_Wrong) << run.m_Output;
        EXPECT_EQ(run.m_Output.find("Failed to load cursor image"), std::string::npos) << run.m_Output;
        EXPECT_EQ(FirstErrorLine(run.m_Output), "");
    }
}

// With eleven things found, the hint button points at the one left, the boot, and its sparkle (a copy of the
// HUD's template, under the HUD) shines where the boot lies (60, 500).
TEST(DemoAtticHeap, TheHintSparklesOnTheThingStillToFind)
{
    const std::vector<std::string> finds = HeapFinds();
    ASSERT_EQ(finds.size(), 12u);
    const std::string walk = PlaythroughTo("Attic heap") + Joined(finds, 11) + "@+60\n" +
                             ClickAfter(980.0f, 660.0f, 20) + "@+40\n" +
                             ConsoleAfter({"cd \"3735928559:80:0:0:0:0:0:0:0:0:1\"", "cd ..", "cd HintTempObjectsParent",
                                           "cd HintSparkleScenario", "cd HintSparkle", "getp Transformation Position",
                                           "getp \"|General|Graphics.Visible\""});
    const SDriverRun run = RunWalk("attic-heap-hint", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_NE(out.find("Found hint on Ho Item: Boot"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Transformation.Position"), std::vector<std::string>{"60:500"}) << out;
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), std::vector<std::string>{"1"}) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoAtticHeap

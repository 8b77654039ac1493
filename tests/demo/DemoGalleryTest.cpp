// The gallery end to end, walked to as the playthrough does: a drag scrolls the room and its release glides it
// back; the bell sends the butler along his graph to the door, where his chat starts; its options lead through
// its three states to its end, he walks back to his place by the arch, and rung again, he comes to the door
// once more and offers the clue heard. The console reads the
// scroller's place; the room's log lines tell the rest.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoGallery
{
namespace
{
const std::string kScroller = "cd \"3735928559:39:0:0:0:0:0:0:0:0:20\"";

std::string ReadScroller(int after)
{
    return ConsoleAfter({kScroller, "getp Transformation Position"}, after);
}

// A drag leftwards across the room, held at its end while the console reads, then let go.
std::string DragAcross()
{
    std::string lines = "@+5 mouse_move 700 300\n@+2 mouse_down 700 300 left\n";
    for (int x = 650; x >= 400; x -= 50)
        lines += "@+3 mouse_move " + std::to_string(x) + " 300\n";
    return lines + ReadScroller(10) + "@+1 mouse_up 400 300 left\n";
}

// A player who stops: `before` (ending with a save and quit) from a new players' folder, then `after` (starting
// with Play) in the same folder, each run going on five seconds past its last step.
std::pair<SDriverRun, SDriverRun> StopAndContinue(const std::string& name, const std::string& before,
                                                  const std::string& after)
{
    SDriverRun first = RunDemoDriver("--frames " + std::to_string(FramesOf(before).m_LastFrame + 300) +
                                         InputScriptArguments(name + "-before.input", before),
                                     std::string(), name);
    SDriverRun second = RunDemoDriver("--frames " + std::to_string(FramesOf(after).m_LastFrame + 300) +
                                          InputScriptArguments(name + "-after.input", after),
                                      std::string(), name, false);
    return {std::move(first), std::move(second)};
}
} // namespace

TEST(DemoGallery, ADragScrollsTheRoomAndTheBellBringsTheButlerToTalk)
{
    const std::string gallery = PlaythroughBetween("Gallery", "Hall from the gallery");
    ASSERT_FALSE(gallery.empty()) << "the playthrough has no gallery step";
    const std::string walk = PlaythroughTo("Gallery") + ReadScroller(5) + DragAcross() + ReadScroller(120) + gallery;
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("gallery-walk.input", walk),
                                         std::string(), "gallery-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Standard.Gallery"), std::string::npos) << out;
    // Still at first, dragged along with the pointer (twice the pointer's way: the room is twice the screen),
    // and back home after the release.
    const std::vector<float> x = PropertyReadings(out, "Position");
    ASSERT_EQ(x.size(), 3u) << out;
    EXPECT_FLOAT_EQ(x[0], 0.0f);
    EXPECT_LT(x[1], -100.0f);
    EXPECT_NEAR(x[2], 0.0f, 0.01f);
    // The bell: the view glides to the door, the butler walks there and talks; the player's three choices end
    // the chat and he walks back to the arch; rung again, he comes to the door, the greeting offers the clue as
    // well, and good night ends it.
    EXPECT_EQ(FirstMissingInOrder(out, {"Entering map demo.Standard.Gallery", "bell rung", "butler at the door",
                                        "butler: greeting", "butler: whereabouts", "butler: clue", "butler chat ended",
                                        "butler back by the arch", "bell rung", "butler at the door",
                                        "butler: greeting", "butler chat ended", "Entering map demo.Standard.LocationA"}),
              std::string())
        << out;
    EXPECT_EQ(CountOf(out, "butler back by the arch"), 1u) << "the player left while he walked back the second time";
    EXPECT_GE(CountOf(out, "gallery shows the door"), 1u) << out;
    EXPECT_EQ(FirstErrorLine(out), std::string()) << out;
}
// A player who saves and quits once the butler's first talk has ended and he has walked back to the arch, and
// continues later, finds him standing there, on the arch's node, and the bell brings him to the door to talk as
// in a game played without a break. (That the node itself is kept, wherever he stands, the characters' own
// tests show: here it is the one the content starts him on.)
TEST(DemoGallery, AfterSavingOnceHeTalkedTheContinuedGameFindsTheButlerByTheArchAndTheBellBringsHim)
{
    // Where he stands.
    const std::string reads = ConsoleAfter({"cd \"3735928559:39:0:0:0:0:0:0:0:0:36\"", "getp \"Current Node\"",
                                            "getp Transformation Position", "cd .."});
    const std::string script = PlaythroughTo("Hall from the gallery");
    const size_t cut = script.find("# Rung again, the butler walks");
    ASSERT_NE(cut, std::string::npos) << "the playthrough has no second ring of the bell";
    const std::string before = script.substr(0, cut) + reads + SaveAndQuitLines();
    const std::string after = ContinueLines() + reads + script.substr(cut);
    const auto [first, second] = StopAndContinue("gallery-saved", before, after);
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    ASSERT_EQ(FirstMissingInOrder(first.m_Output, {"butler at the door", "butler chat ended", "butler back by the arch",
                                                   "Console command: getp \"Current Node\"", "SAVE GAME"}),
              std::string())
        << first.m_Output;
    ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
    const std::string& out = second.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"Entering map demo.SavedGameLoading", "Entering map demo.Standard.Gallery",
                                        "Console command: getp \"Current Node\"", "bell rung", "butler at the door",
                                        "butler: greeting", "butler chat ended", "Entering map demo.Standard.LocationA"}),
              std::string())
        << out;
    for (const SDriverRun* run : {&first, &second})
    {
        // The node by the arch (its identifier's first number aside), where he stands still.
        const std::vector<std::string> nodes = GetpValues(run->m_Output, "Current Node");
        ASSERT_EQ(nodes.size(), 1u) << run->m_Output;
        EXPECT_NE(nodes[0].find(":39:0:0:0:0:0:0:0:0:30"), std::string::npos) << "not by the arch: " << nodes[0];
        EXPECT_EQ(GetpValues(run->m_Output, "Position"), std::vector<std::string>{"420:400"}) << run->m_Output;
        EXPECT_EQ(FirstErrorLine(run->m_Output), std::string()) << run->m_Output;
    }
}
// A player who saves and quits while the butler walks back to the arch finds him, in the continued game,
// standing idle on the last node he reached, not between two nodes walking on the spot; the bell brings him
// from there to the door.
TEST(DemoGallery, AGameSavedWhileTheButlerWalksBackFindsHimStandingOnTheNodeHeReached)
{
    const std::string reads = ConsoleAfter({"cd \"3735928559:39:0:0:0:0:0:0:0:0:36\"", "getp \"Current Node\"",
                                            "getp Transformation Position", "getp \"Texture Name\"", "cd .."});
    const std::string script = PlaythroughTo("Hall from the gallery");
    const size_t cut = script.find("# The view comes back to the bell");
    ASSERT_NE(cut, std::string::npos) << "the playthrough has no walk back to the arch";
    const std::string before = script.substr(0, cut) + SaveAndQuitLines();
    const std::string after = ContinueLines() + reads + ClickAfter(547.0f, 545.0f, 10);
    // The bell's click is the last step of the continued game: its run goes on for his walk to the door.
    const auto [first, second] = StopAndContinue("gallery-walking", before, after);
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    ASSERT_EQ(FirstMissingInOrder(first.m_Output, {"butler chat ended", "SAVE GAME"}), std::string()) << first.m_Output;
    ASSERT_EQ(first.m_Output.find("butler back by the arch"), std::string::npos) << "saved after he arrived";
    ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
    const std::string& out = second.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"Entering map demo.Standard.Gallery", "Console command: getp \"Current Node\"",
                                        "bell rung", "butler at the door", "butler: greeting"}),
              std::string())
        << out;
    // The place of each node of his graph (gallery.xml), by the last number of its identifier.
    const std::vector<std::pair<std::string, std::string>> places = {
        {":30", "420:400"}, {":31", "880:400"}, {":32", "1340:400"}, {":33", "1660:400"}};
    const std::vector<std::string> nodes = GetpValues(out, "Current Node");
    ASSERT_EQ(nodes.size(), 1u) << out;
    std::string place;
    for (const auto& [ending, at] : places)
        if (nodes[0].size() > ending.size() && nodes[0].compare(nodes[0].size() - ending.size(), ending.size(), ending) == 0)
            place = at;
    EXPECT_NE(place, "420:400") << "he was on his way, not there yet";
    EXPECT_EQ(GetpValues(out, "Position"), std::vector<std::string>{place}) << out;
    EXPECT_EQ(GetpValues(out, "Texture Name"), std::vector<std::string>{"butler_idle.png"}) << out;
    EXPECT_EQ(FirstErrorLine(out), std::string()) << out;
}
} // namespace Tovra::Test::DemoGallery

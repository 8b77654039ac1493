// The gallery end to end, walked to as the playthrough does: a drag scrolls the room and its release glides it
// back; the bell sends the butler along his graph to the door, where his chat starts; its options lead through
// its three states to its end, and rung again, he offers the clue heard once more. The console reads the
// scroller's place; the room's log lines tell the rest.
#include <gtest/gtest.h>

#include <string>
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
    // the chat; rung again, the greeting offers the clue as well, and good night ends it.
    EXPECT_EQ(FirstMissingInOrder(out, {"Entering map demo.Standard.Gallery", "bell rung", "butler at the door",
                                        "butler: greeting", "butler: whereabouts", "butler: clue", "butler chat ended",
                                        "bell rung", "butler: greeting", "butler chat ended",
                                        "Entering map demo.Standard.LocationA"}),
              std::string())
        << out;
    EXPECT_EQ(CountOf(out, "butler at the door"), 1u) << "the second ring found him there";
    EXPECT_GE(CountOf(out, "gallery shows the door"), 1u) << out;
    EXPECT_EQ(FirstErrorLine(out), std::string()) << out;
}
// A player who saves and quits once the butler's first talk has ended, and continues later, finds him
// answering the bell as in a game played without a break: still at the door, he talks at once (he once
// lost his place in the save, and the entering put him back by the arch, too far for the playthrough's
// second ring).
TEST(DemoGallery, AfterSavingOnceHeTalkedTheContinuedGameStillBringsTheButlerToTheBell)
{
    const std::string script = PlaythroughTo("Hall from the gallery");
    const size_t cut = script.find("# The view has come back to the bell");
    ASSERT_NE(cut, std::string::npos) << "the playthrough has no second ring of the bell";
    const std::string before = script.substr(0, cut) + SaveAndQuitLines();
    const std::string after = ContinueLines() + script.substr(cut);
    const SDriverRun first = RunDemoDriver("--frames " + std::to_string(FramesOf(before).m_LastFrame + 300) +
                                               InputScriptArguments("gallery-talked.input", before),
                                           std::string(), "gallery-saved");
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    ASSERT_EQ(FirstMissingInOrder(first.m_Output, {"butler at the door", "butler chat ended", "SAVE GAME"}),
              std::string())
        << first.m_Output;
    const SDriverRun second = RunDemoDriver("--frames " + std::to_string(FramesOf(after).m_LastFrame + 5) +
                                                InputScriptArguments("gallery-continued.input", after),
                                            std::string(), "gallery-saved", false);
    ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
    const std::string& out = second.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"Entering map demo.SavedGameLoading", "Entering map demo.Standard.Gallery",
                                        "bell rung", "butler: greeting", "butler chat ended",
                                        "Entering map demo.Standard.LocationA"}),
              std::string())
        << out;
    EXPECT_EQ(CountOf(out, "butler at the door"), 0u) << "he did not walk: he stood there\n" << out;
    EXPECT_EQ(FirstErrorLine(out), std::string()) << out;
}
} // namespace Tovra::Test::DemoGallery

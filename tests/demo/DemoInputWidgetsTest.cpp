// The workshop's notes and drawer end to end: the notes hang in a snapping scroll area with a scroll bar
// beside them, the tools lie in a drawer pulled by a brass handle. The player walks to the workshop as the
// playthrough does, drags the notes up by 130 with the mouse and lets go slowly, clicks the handle, and the
// test reads the objects through the console.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kNotes = "cd \"3735928559:33:0:0:0:0:0:0:0:0:151\"\n";
constexpr const char* kDrawer = "cd \"3735928559:33:0:0:0:0:0:0:0:0:160\"\n";
constexpr const char* kNotesBar = "cd \"3735928559:33:0:0:0:0:0:0:0:0:152\"\n";

bool PrintedValue(const std::string& output, const std::string& property, const std::string& value)
{
    return output.find("getp: value of '" + property + "'= '" + value + "'") != std::string::npos;
}

// The notes area spans (40, 60) to (280, 260): the pointer goes down 150 into it, moves up 120 quickly,
// rests, then creeps up the last 10 a pixel a frame, so the release is slow.
std::string NotesDragLines()
{
    std::string lines = "@+20 mouse_move 160 210\n@+1 mouse_down 160 210 left\n";
    for (int step = 1; step <= 6; ++step)
        lines += "@+1 mouse_move 160 " + std::to_string(210 - 20 * step) + "\n";
    lines += "@+12\n";
    for (int step = 1; step <= 10; ++step)
        lines += "@+1 mouse_move 160 " + std::to_string(90 - step) + "\n";
    lines += "@+3 mouse_up 160 80 left\n";
    return lines;
}

TEST(DemoInputWidgets, NotesSettleOnTheNearerNoteAndTheHandleOpensTheDrawer)
{
    // The player walks into the workshop as the playthrough does. The handle hangs below the hidden drawer
    // at (840, 20), 80 x 28.
    const std::string walk = PlaythroughTo("Workshop") + NotesDragLines() + "@+100 console " + kNotes +
                             "@+1 console getp Transformation Position\n@+1 console " + kNotesBar +
                             "@+1 console getp Value\n@+1 console " + kDrawer + "@+1 console getp ShowRatio\n" +
                             ClickAfter(880.0f, 34.0f, 10) + "@+120 console " + kDrawer +
                             "@+1 console getp ShowRatio\n@+1 console getp Transformation Position\n";
    const SDriverRun run =
        RunDemoDriver(InputScriptArguments("inputwidgets.input", walk), std::string(), "inputwidgets-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Workshop"), std::string::npos) << run.m_Output;

    // 130 up and a slow release: the nearer of the notes' tops (every 100) is the second note.
    EXPECT_TRUE(PrintedValue(run.m_Output, "Transformation.Position", "0:-100")) << run.m_Output;
    // The bar stands half way (100 of a range of 200).
    EXPECT_TRUE(PrintedValue(run.m_Output, "Value", "0.5")) << run.m_Output;
    // Closed while the notes moved, open after the click, where content put it.
    const size_t closed = run.m_Output.find("getp: value of 'ShowRatio'= '0'");
    ASSERT_NE(closed, std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("getp: value of 'ShowRatio'= '1'", closed), std::string::npos)
        << run.m_Output;
    EXPECT_TRUE(PrintedValue(run.m_Output, "Transformation.Position", "780:20")) << run.m_Output;
}
} // namespace
} // namespace Tovra::Test

// The demo is built with its own load information: the build "Demo" of content/demo/buildsettings.nilomap,
// written into its package by tovra-pack. The library's movie panel names a movie descriptor that the build
// converted away, so the movie only plays because the packed set's container (WebM) stands for it; the
// hall zooms under two fingers only because the set allows locations 1.5 (the desktop device allows none),
// and no further however far the fingers spread. The pack tool refuses a document or a build it cannot use,
// and packs nothing then.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kCdMoviePanel = "cd \"3735928559:5:0:0:0:0:0:0:0:0:20\"";

SDriverRun RunPackTool(const std::string& arguments)
{
    // Without a display, as the driver runs: the message bus client would otherwise find a session through
    // it, and the leak checker would end the output with the suppressions it used.
    const std::string command =
        "env -u DISPLAY " + (BuildFolder() / "tools" / "tovra-pack").string() + " " + arguments + " 2>&1";
    return RunShellCommand(command);
}
// Two fingers set down close together on the hall's bare wall (between the window and the clock's rod,
// where nothing takes a touch) and spread apart over twenty frames to sixteen times their distance.
std::string SpreadTwoFingers(float x, float y)
{
    std::string lines = "@+30 touch_down 0 " + std::to_string(x - 20) + " " + std::to_string(y) +
                        "\ntouch_down 1 " + std::to_string(x + 20) + " " + std::to_string(y) + "\n";
    for (int step = 1; step <= 20; ++step)
    {
        const float half = 20.0f + 15.0f * static_cast<float>(step);
        lines += "@+1 touch_move 0 " + std::to_string(x - half) + " " + std::to_string(y) +
                 "\ntouch_move 1 " + std::to_string(x + half) + " " + std::to_string(y) + "\n";
    }
    return lines + "@+1 touch_up 0 " + std::to_string(x - 320) + " " + std::to_string(y) + "\ntouch_up 1 " +
           std::to_string(x + 320) + " " + std::to_string(y) + "\n";
}
} // namespace

TEST(DemoBuildSettings, TheHallsTwoFingerZoomStopsAtThePackedSetsLimit)
{
    // The point right of the library's door (820 to 990 wide) is bare wall in the unzoomed hall. Zoomed about
    // the fingers' middle (645, 140) by z it shows the scene at 645 + 365 / z, which is the door for z from
    // 1.06 to 2.09: the fingers asked for sixteen, the set allows 1.5. The point stands above the coat pocket,
    // which the HUD shows at the screen's right edge while it holds the workshop's coin.
    constexpr float kRightOfTheDoorX = 1010.0f, kRightOfTheDoorY = 300.0f;
    const std::string walk = PlaythroughTo("Hall by the map") +
                             ClickAfter(kRightOfTheDoorX, kRightOfTheDoorY, 30) +
                             ConsoleAfter({"getgamespeed"}, 30) + SpreadTwoFingers(645.0f, 140.0f) +
                             ClickAfter(kRightOfTheDoorX, kRightOfTheDoorY, 30);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 60) +
                                             InputScriptArguments("hall-zoom.input", walk),
                                         std::string(), "hall-zoom");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t hall = out.rfind("Entering map demo.Standard.LocationA");
    ASSERT_NE(hall, std::string::npos) << out;
    const size_t unzoomed = out.find("Console command: getgamespeed", hall);
    ASSERT_NE(unzoomed, std::string::npos) << out;
    EXPECT_EQ(out.find("Entering map demo.Standard.LocationB", hall),
              out.find("Entering map demo.Standard.LocationB", unzoomed))
        << "the first click, before the zoom, found the wall\n"
        << out;
    EXPECT_NE(out.find("Entering map demo.Standard.LocationB", unzoomed), std::string::npos)
        << "the same point, zoomed, is the door\n"
        << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoBuildSettings, TheLibrarysMovieDescriptorPlaysAsThePackedSetsWebmMovie)
{
    const std::string walk =
        PlaythroughTo("Library") + ConsoleAfter({kCdMoviePanel, "getp \"Texture Name\""}, 30);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 60) +
                                             InputScriptArguments("build-settings.input", walk),
                                         std::string(), "build-settings");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Texture Name"), std::vector<std::string>{"demo_movie.tovramovie"});
    EXPECT_NE(run.m_Output.find("Renderer: Movie demo_movie.webm opened"), std::string::npos) << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "");
    EXPECT_TRUE(std::filesystem::exists(BuildFolder() / "host" / "GameContent" / "loadinfo.nilobin"))
        << "the packing wrote the load information beside the content it packed";
}

TEST(DemoBuildSettings, ThePackToolRefusesWhatItCannotBuildAndPacksNothing)
{
    const std::filesystem::path source = std::filesystem::absolute("pack-source");
    std::filesystem::remove_all(source);
    std::filesystem::create_directories(source);
    std::ofstream(source / "note.xml") << "<note/>";
    const std::filesystem::path document = std::filesystem::absolute("buildsettings.nilomap");
    std::filesystem::copy_file(DemoArtFolder().parent_path() / "buildsettings.nilomap", document,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string package = std::filesystem::absolute("pack.nlo").string();
    struct
    {
        const char* m_Options;
        const char* m_Message;
    } cases[] = {
        {"--build Demo", "usage: tovra-pack [--build-settings FILE --build NAME] [--project FILE] "
                         "SOURCE_FOLDER PACKAGE_FILE"},
        {"--build-settings missing.nilomap --build Demo", "build settings not found: "},
        {"--build-settings buildsettings.nilomap --build Nobody", "no build named \"Nobody\" in"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Options);
        std::filesystem::remove(package);
        const SDriverRun run = RunPackTool(std::string(c.m_Options) + " " + source.string() + " " + package);
        EXPECT_EQ(run.m_ExitCode, 1) << run.m_Output;
        EXPECT_NE(run.m_Output.find(c.m_Message), std::string::npos) << run.m_Output;
        EXPECT_FALSE(std::filesystem::exists(package));
        EXPECT_FALSE(std::filesystem::exists(source / "loadinfo.nilobin"));
    }
    // The demo's own build packs, its load information with the rest.
    const SDriverRun run = RunPackTool("--build-settings " + document.string() + " --build Demo " +
                                       source.string() + " " + package);
    EXPECT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_TRUE(run.m_Output.ends_with("tovra-pack: " + package + " written\n")) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "tovra-pack: "), 1u) << "the engine it starts prints nothing\n"
                                                         << run.m_Output;
    EXPECT_TRUE(std::filesystem::exists(source / "loadinfo.nilobin"));
    EXPECT_TRUE(std::filesystem::exists(package));
}
} // namespace Tovra::Test

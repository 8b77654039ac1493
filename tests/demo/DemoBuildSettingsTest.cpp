// The demo is built with its own load information: the build "Demo" of content/demo/buildsettings.nilomap,
// written into its package by tovra-pack. The library's movie panel names a movie descriptor that the build
// converted away, so the movie only plays because the packed set's container (WebM) stands for it. The pack
// tool refuses a document or a build it cannot use, and packs nothing then.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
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
    const std::string command = (BuildFolder() / "tools" / "tovra-pack").string() + " " + arguments + " 2>&1";
    SDriverRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    while (size_t count = fread(buffer.data(), 1, buffer.size(), pipe))
        result.m_Output.append(buffer.data(), count);
    const int status = pclose(pipe);
    result.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
} // namespace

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
        {"--build Demo", "usage: tovra-pack [--build-settings FILE --build NAME] SOURCE_FOLDER PACKAGE_FILE"},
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
    EXPECT_EQ(run.m_Output, "tovra-pack: " + package + " written\n");
    EXPECT_TRUE(std::filesystem::exists(source / "loadinfo.nilobin"));
    EXPECT_TRUE(std::filesystem::exists(package));
}
} // namespace Tovra::Test

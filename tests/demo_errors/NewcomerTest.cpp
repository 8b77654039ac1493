// What a new user meets first: the driver's own help, a content folder of one's own run as the README's
// "Making content" says, a wrong content root that says what is missing and where it was looked for, and the
// game program started where there is no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/CapturedLog.h"
#include "tests/support/DemoDriver.h"
#include "tests/support/TestSupport.h"

namespace
{
namespace fs = std::filesystem;

std::string Text(const Tovra::Test::SCommandOutput& run)
{
    std::string text;
    for (const std::string& line : run.m_Lines)
        text += line + "\n";
    return text;
}

std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

fs::path Tool(const char* name)
{
    return Tovra::Test::BuildFolder() / "tools" / name;
}

fs::path SourceFolder()
{
    const char* source = std::getenv("TOVRA_SOURCE_DIR");
    return source != nullptr ? fs::path(source) : fs::current_path();
}
} // namespace

TEST(Newcomer, TheDriversHelpListsEveryOptionAndExitsCleanly)
{
    const Tovra::Test::SCommandOutput run = Tovra::Test::RunCommand(Quoted(Tool("tovra-run")) + " --help 2>/dev/null");
    const std::string text = Text(run);
    EXPECT_EQ(run.m_ExitCode, 0) << text;
    for (const char* option : {"--root", "--set", "--frames", "--dt", "--seed", "--renderer", "--screenshot", "--draw",
                               "--toggle-fullscreen", "--console", "--input", "--audio", "--audio-output", "--play",
                               "--first-frame-clock", "--help"})
        EXPECT_NE(text.find(std::string("  ") + option + " "), std::string::npos) << option << "\n" << text;
    // A wrong option still fails, with the same list on standard error.
    const Tovra::Test::SCommandOutput wrong =
        Tovra::Test::RunCommand(Quoted(Tool("tovra-run")) + " --no-such-option 1 2>&1 >/dev/null");
    EXPECT_EQ(wrong.m_ExitCode, 2);
    EXPECT_NE(Text(wrong).find("unknown option '--no-such-option'"), std::string::npos) << Text(wrong);
    EXPECT_NE(Text(wrong).find("  --root DIR"), std::string::npos);
}

// The three commands of "Making content": the folder packed into another one, game.json beside the package,
// the driver started on it. The loose folder given as the root instead says what it lacks, on standard error.
TEST(Newcomer, AContentFolderOfOnesOwnRunsPackedAndALooseOneSaysWhatIsMissing)
{
    Tovra::Test::CScratchFolder scratch("newcomer");
    const fs::path mine = scratch.Path() / "mygame";
    fs::create_directories(mine);
    fs::copy(SourceFolder() / "content" / "demo" / "Game", mine / "Game", fs::copy_options::recursive);
    fs::copy_file(SourceFolder() / "content" / "demo" / "game.json", mine / "game.json");
    const fs::path out = scratch.Path() / "out";
    fs::create_directories(out);
    const std::string environment = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" +
                                    Quoted(scratch.Path() / "data") + " ";

    const Tovra::Test::SCommandOutput loose = Tovra::Test::RunCommand(
        environment + Quoted(Tool("tovra-run")) + " --root " + Quoted(mine / "Game") +
        " --set STARTUP_PROJECT=demo.niloproject --frames 5 2>&1 >" + Quoted(scratch.Path() / "loose.log"));
    EXPECT_EQ(loose.m_ExitCode, 255);
    const std::string why = Text(loose);
    EXPECT_NE(why.find("no content package " + (mine / "Game").string() + ".nlo"), std::string::npos) << why;
    EXPECT_NE(why.find("tovra-pack"), std::string::npos) << why;
    std::ifstream logFile(scratch.Path() / "loose.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("Failed to open package: " + (mine / "Game").string() + ".nlo"), std::string::npos)
        << "the log names the file as the disk does";
    EXPECT_EQ(log.find('\\'), std::string::npos) << log;

    const Tovra::Test::SCommandOutput pack = Tovra::Test::RunCommand(
        Quoted(Tool("tovra-pack")) + " " + Quoted(mine / "Game") + " " + Quoted(out / "Game.nlo") + " 2>&1");
    ASSERT_EQ(pack.m_ExitCode, 0) << Text(pack);
    EXPECT_EQ(Text(pack).find("is duplicate"), std::string::npos);
    fs::copy_file(mine / "game.json", out / "game.json");
    const Tovra::Test::SCommandOutput run = Tovra::Test::RunCommand(
        environment + Quoted(Tool("tovra-run")) + " --root " + Quoted(out / "Game") +
        " --set STARTUP_PROJECT=demo.niloproject --frames 30 2>&1");
    const std::string ran = Text(run);
    EXPECT_EQ(run.m_ExitCode, 0) << ran.substr(ran.size() > 3000 ? ran.size() - 3000 : 0);
    EXPECT_NE(ran.find("Run ended after frame 30"), std::string::npos);
}

// Started with no display, the game says so and ends at once instead of running where nobody sees it.
TEST(Newcomer, TheGameWithoutADisplaySaysSoAndEnds)
{
    const fs::path game = Tovra::Test::BuildFolder() / "host" / "tovra";
    if (!fs::exists(game))
        GTEST_SKIP() << "the game program is not built in " << game.parent_path();
    const Tovra::Test::SCommandOutput run = Tovra::Test::RunCommand(
        "cd " + Quoted(game.parent_path()) +
        " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout -k 5 60 ./tovra 2>&1 >/dev/null");
    const std::string text = Text(run);
    EXPECT_EQ(run.m_ExitCode, 1) << text;
    EXPECT_NE(text.find("tovra: no display to show the game on"), std::string::npos) << text;
}

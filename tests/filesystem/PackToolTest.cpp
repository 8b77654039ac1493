/*
 * Runs the built tovra-pack program as a separate process and checks that CFileSystem can open
 * what it packs and that bad input gives a non-zero exit code. Both tests are skipped when the
 * tool has not been built.
 */
#include "FileSystemTestSupport.h"

#include "core/Source/FileSystem/CFileSystem.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>

namespace Tovra::Test
{
namespace
{
namespace fs = std::filesystem;

// The tool is built beside the test programs' folder: <build>/tools/tovra-pack.
fs::path PackTool()
{
    // The link names the running test program, so the result does not depend on the working
    // directory.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "tovra-pack";
}

int RunPackTool(const std::string& arguments)
{
    const std::string command = PackTool().string() + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(PackTool, PacksAFolderTheLoaderOpens)
{
    if (!fs::exists(PackTool()))
        GTEST_SKIP() << "tovra-pack is not built";
    CScratchFolder scratch("pack_tool");
    WriteFile(scratch.Path() / "content" / "Level.nilobin", "level");
    WriteFile(scratch.Path() / "content" / "sub" / "menu.nilobin", "menu");
    WriteFile(scratch.Path() / "content" / "level.nilomap", "never packed");
    // The root folder stays empty, so the files found below can only come from Game.nlo beside it.
    fs::create_directories(scratch.Path() / "Game");

    ASSERT_EQ(
        RunPackTool((scratch.Path() / "content").string() + " " + (scratch.Path() / "Game.nlo").string()), 0);

    CTestEnvironment environment;
    environment.Set("FileSystem.RootPaths", (scratch.Path() / "Game").string());
    CFileSystem fileSystem(&environment);
    ASSERT_TRUE(fileSystem.Initialize(true, false));
    EXPECT_EQ(ReadAll(fileSystem.OpenStream("LEVEL.nilobin")), "level");
    // Packed from the sub folder, yet found by its bare name.
    EXPECT_EQ(ReadAll(fileSystem.OpenStream("menu.nilobin")), "menu");
    EXPECT_FALSE(fileSystem.FileExists("level.nilomap"));
    bool exists = false;
    EXPECT_TRUE(fileSystem.CheckPackage((scratch.Path() / "Game").string(), exists));
}

TEST(PackTool, FailsWithNonZeroExit)
{
    // Needed for more than convenience: the shell exits with 127 for a missing program, which
    // would satisfy the non-zero checks below without running the tool.
    if (!fs::exists(PackTool()))
        GTEST_SKIP() << "tovra-pack is not built";
    CScratchFolder scratch("pack_tool_fail");
    EXPECT_NE(RunPackTool(""), 0);
    EXPECT_NE(RunPackTool((scratch.Path() / "missing").string() + " " + (scratch.Path() / "x.nlo").string()),
              0);
    fs::create_directories(scratch.Path() / "empty");
    EXPECT_NE(RunPackTool((scratch.Path() / "empty").string() + " " + (scratch.Path() / "x.nlo").string()),
              0);
    // The source is valid this time, leaving the target's missing folder as the only cause of
    // failure.
    WriteFile(scratch.Path() / "content" / "a.nilobin", "a");
    EXPECT_NE(RunPackTool((scratch.Path() / "content").string() + " " +
                          (scratch.Path() / "no" / "dir" / "x.nlo").string()),
              0);
}
} // namespace Tovra::Test

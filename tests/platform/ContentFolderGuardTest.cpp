// A test program started in a checkout must leave the game's content alone: the services' start-up empties
// and rewrites "content" in the working folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/EngineSetup.h"
#include "tests/support/TestSupport.h"


namespace
{
// Runs the preparation in the folder, as a program started there would, and answers whether it went on.
void PrepareIn(const std::filesystem::path& folder)
{
    if (chdir(folder.c_str()) != 0)
        std::exit(3);
    Tovra::Test::SEngineSetup setup;
    setup.m_FreshContent = true;
    setup.m_PrepareContent = [](const std::filesystem::path& content)
    { std::ofstream(content / "written-by-test.txt") << "x"; };
    Tovra::Test::PrepareContentFolder(setup);
    std::exit(0);
}
} // namespace

TEST(ContentFolderGuardDeathTest, ACheckoutKeepsItsContentAndAFolderOfItsOwnIsPrepared)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Tovra::Test::CScratchFolder checkout("checkout");
    std::filesystem::create_directories(checkout.Path() / ".git");
    std::filesystem::create_directories(checkout.Path() / "content" / "demo");
    std::ofstream(checkout.Path() / "content" / "demo" / "DESIGN.md") << "the game";
    EXPECT_EXIT(PrepareIn(checkout.Path()), testing::ExitedWithCode(2), "is a checkout");
    EXPECT_TRUE(std::filesystem::exists(checkout.Path() / "content" / "demo" / "DESIGN.md"));
    EXPECT_FALSE(std::filesystem::exists(checkout.Path() / "content" / "written-by-test.txt"));

    Tovra::Test::CScratchFolder own("own");
    std::filesystem::create_directories(own.Path() / "content" / "old");
    EXPECT_EXIT(PrepareIn(own.Path()), testing::ExitedWithCode(0), "");
    EXPECT_FALSE(std::filesystem::exists(own.Path() / "content" / "old")) << "a fresh content folder is emptied";
    EXPECT_TRUE(std::filesystem::exists(own.Path() / "content" / "written-by-test.txt"));
}

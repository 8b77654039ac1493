/*
 * Takes the host's Application through whole runs with a logging engine: one ended by a frame
 * count, the other by SIGTERM. SDL starts before each test and quits after it, and the Application
 * is local to the test body, so it is destroyed before SDL_Quit. Initialize has to succeed before
 * Run, which holds the calling thread until the loop ends and then gives the exit code.
 */
#include "HostFakes.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace Tovra::Test
{
namespace
{
// The real SDL window with the video driver the test environment sets (dummy), and the engine stand-in.
class HeadlessHost : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    SHostOptions Options(int closeAfterFrames)
    {
        SHostOptions options;
        options.m_CloseAfterFrames = closeAfterFrames;
        options.m_LockFolder = m_Locks.Path().string();
        return options;
    }

    CScratchFolder m_Locks{"headless_locks"};
};
} // namespace

TEST_F(HeadlessHost, StartsRunsAndClosesCleanly)
{
    int exitCode = -1;
    {
        Application application(CreateLoggingHostEngine(), Options(5));
        ASSERT_TRUE(application.Initialize());
        EXPECT_NE(application.GetWindowHandle(), nullptr);
        EXPECT_EQ(application.GetClientWidth(), 1024);
        EXPECT_EQ(application.GetClientHeight(), 768);
        exitCode = application.Run();
    }
    EXPECT_EQ(exitCode, 0);
}

TEST_F(HeadlessHost, TerminationSignalTakesTheClosePath)
{
    Application application(CreateLoggingHostEngine(), Options(2000));
    ASSERT_TRUE(application.Initialize());
    // Run occupies this thread, so the signal has to come from another one.
    std::thread signaller(
        []
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            kill(getpid(), SIGTERM);
        });
    const auto started = std::chrono::steady_clock::now();
    const int exitCode = application.Run();
    // Joined before the checks, since destroying a std::thread that is still joinable ends the
    // process.
    signaller.join();
    EXPECT_EQ(exitCode, 0);
    // Far sooner than the 2000 frames of the backstop.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_TRUE(application.IsQuitPosted());
}
} // namespace Tovra::Test

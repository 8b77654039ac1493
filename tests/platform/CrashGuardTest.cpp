#include "platform/Source/Platform/CrashGuard.h"
#include "platform/Source/Platform/CallStack.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>

#include "platform/Source/Threads/Thread.h"

namespace Tovra::Test
{
namespace
{
size_t CountLinesStartingWith(const std::string& text, const std::string& start)
{
    size_t count = 0;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        count += line.rfind(start, 0) == 0;
    return count;
}
} // namespace

TEST(CallStack, KeepsOnlyTheKindsOfLinesInTheMask)
{
    const std::string all = GetCallStackText(CallStackTextAll);
    EXPECT_EQ(CountLinesStartingWith(all, "Symbols: "), 1u);
    EXPECT_GE(CountLinesStartingWith(all, "Module: "), 1u);
    EXPECT_GE(CountLinesStartingWith(all, "#00 "), 1u);
    EXPECT_GE(CountLinesStartingWith(all, "#"), 3u);
    EXPECT_NE(all.find("libc.so"), std::string::npos);

    const std::string entries = GetCallStackText(CallStackTextEntries);
    EXPECT_EQ(CountLinesStartingWith(entries, "Symbols: "), 0u);
    EXPECT_EQ(CountLinesStartingWith(entries, "Module: "), 0u);
    EXPECT_EQ(CountLinesStartingWith(entries, "#"), CountLinesStartingWith(entries, ""));

    const std::string modules = GetCallStackText(CallStackTextModules);
    EXPECT_EQ(CountLinesStartingWith(modules, "Module: "), CountLinesStartingWith(modules, ""));
    EXPECT_EQ(GetCallStackText(0), "");
}

TEST(CallStack, AnotherThreadsStackIsAnErrorLineOnly)
{
    Thread thread;
    ASSERT_TRUE(thread.Start([](void*, Thread*) -> uint32_t { return 0; }, 0, nullptr));
    thread.Join();
    const std::string text = GetCallStackText(CallStackTextAll, &thread);
    EXPECT_EQ(CountLinesStartingWith(text, "the stack of thread "), 1u);
    EXPECT_EQ(CountLinesStartingWith(text, "#"), 0u);
    EXPECT_EQ(GetCallStackText(CallStackTextEntries, &thread), "");
    thread.Close();
}

using CrashGuardDeathTest = testing::Test;

TEST_F(CrashGuardDeathTest, FatalSignalIsReportedWithCallStackAndExitsNonZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallCrashGuard();
            std::raise(SIGSEGV);
        },
        testing::ExitedWithCode(CrashExitCode),
        "Fatal signal 11 \\(Segmentation fault\\)(.|\n)*Call stack:(.|\n)*#00 ");
}

TEST_F(CrashGuardDeathTest, ExceptionThatNothingCatchesIsReportedAndExitsNonZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallCrashGuard();
            std::thread([] { throw std::runtime_error("frame failed"); }).join();
        },
        testing::ExitedWithCode(CrashExitCode),
        "Unhandled exception .*: frame failed(.|\n)*Call stack:(.|\n)*#00 ");
}

TEST_F(CrashGuardDeathTest, CrashIsAlsoWrittenToTheLogFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("TV_LOG_CONFIG", "+debug", 1);
            InstallCrashGuard();
            std::raise(SIGFPE);
        },
        testing::ExitedWithCode(CrashExitCode), "\\]:E:0: Fatal signal 8 (.|\n)*\\]:E:0: Call stack:\n");
}
} // namespace Tovra::Test

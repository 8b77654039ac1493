/*
 * Checks the text of call stacks, and how a process ends after a fatal signal, an uncaught
 * exception or SIGTERM. Whatever must end a process runs in a child, and the parent judges it by
 * exit code and by what it wrote to standard error. Most cases use death tests; the last forks by
 * hand, because its parent also has to read the log file the child leaves. In each child the guard
 * or deadline is installed before the signal or exception it has to handle.
 */
#include "platform/Source/Platform/CrashGuard.h"
#include "platform/Source/Platform/CallStack.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/Logger.h"
#include "platform/Source/Threads/Thread.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
// Matches at position 0 only. An empty start matches every line, so it gives the total: "#00
// a\n#01 b\n" counts 2 for "#" and 2 for "", and an empty text counts 0.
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
    // Equal counts mean that no line of another kind slipped in.
    EXPECT_EQ(CountLinesStartingWith(entries, "#"), CountLinesStartingWith(entries, ""));

    const std::string modules = GetCallStackText(CallStackTextModules);
    EXPECT_EQ(CountLinesStartingWith(modules, "Module: "), CountLinesStartingWith(modules, ""));
    EXPECT_EQ(GetCallStackText(0), "");
}

TEST(CallStack, AnotherThreadsStackIsAnErrorLineOnly)
{
    // The thread has already finished when its stack is asked for, but the object is closed only
    // after both calls that take its address.
    Thread thread;
    ASSERT_TRUE(thread.Start([](void*, Thread*) -> uint32_t { return 0; }, 0, nullptr));
    thread.Join();
    const std::string text = GetCallStackText(CallStackTextAll, &thread);
    EXPECT_EQ(CountLinesStartingWith(text, "the stack of thread "), 1u);
    EXPECT_EQ(CountLinesStartingWith(text, "#"), 0u);
    // The error line is not an entry, so a mask of entries alone drops it too.
    EXPECT_EQ(GetCallStackText(CallStackTextEntries, &thread), "");
    thread.Close();
}

using CrashGuardDeathTest = testing::Test;

TEST_F(CrashGuardDeathTest, FatalSignalIsReportedWithCallStackAndExitsNonZero)
{
    // This style runs the test program anew for the child, so it does not inherit a fork of a
    // process with other threads running.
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
    // An exception that leaves a thread's function ends in std::terminate, so the join never hands
    // it to the main thread.
    EXPECT_EXIT(
        {
            InstallCrashGuard();
            std::thread([] { throw std::runtime_error("frame failed"); }).join();
        },
        testing::ExitedWithCode(CrashExitCode),
        "Unhandled exception .*: frame failed(.|\n)*Call stack:(.|\n)*#00 ");
}

namespace
{
// A signal handler may portably write this type; volatile makes the waiting loop read it again on
// each pass.
volatile std::sig_atomic_t g_QuitAsked = 0;
void AskToQuit(int)
{
    g_QuitAsked = 1;
}
} // namespace

// A frame that never returns (it sleeps here; a search of a hostile scene did for hours) cannot keep the game
// from ending after SIGTERM: the handler before (SDL's, here one that only takes note) still hears the signal,
// and the deadline ends the process with the termination code.
TEST_F(CrashGuardDeathTest, TerminationEndsAFrameThatNeverReturnsAfterTheDeadline)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // AskToQuit goes in first, so that it is the earlier handler the deadline has to pass the
    // signal on to. The loop lasts about 30 s (300 x 100 ms) against a deadline of 0.2 s; running
    // to its end exits with 0 and fails the test.
    EXPECT_EXIT(
        {
            std::signal(SIGTERM, &AskToQuit);
            InstallTerminationDeadline(0.2);
            std::raise(SIGTERM);
            for (int i = 0; i < 300; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::fprintf(stderr, g_QuitAsked ? "quit asked but not ended\n" : "never asked\n");
            std::_Exit(0);
        },
        testing::ExitedWithCode(TerminationExitCode), "did not end in time after the termination signal");
}

// A game that ends by itself after the signal ends with its own code.
TEST_F(CrashGuardDeathTest, TerminationLeavesAGameThatEndsInTimeItsOwnExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The loop ends only once AskToQuit has heard the signal. If it were not called, the 5 s
    // deadline would end the child without the expected line.
    EXPECT_EXIT(
        {
            g_QuitAsked = 0;
            std::signal(SIGTERM, &AskToQuit);
            InstallTerminationDeadline(5.0);
            std::raise(SIGTERM);
            while (!g_QuitAsked)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::fprintf(stderr, "ordered shutdown\n");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "ordered shutdown");
}

namespace
{
std::atomic<bool> g_LoggerBlocked{false};

// Keeps the logger's lock for ever once a message asks for it: a crash handler that logs would wait on it.
class CLockHoldingOutput final : public ILogCustomOutput
{
public:
    void Output(char, const char*, int32_t, const char*, int32_t, const char* message) override
    {
        if (std::strstr(message, "hold the logger") == nullptr)
            return;
        g_LoggerBlocked = true;
        // pause returns after a handled signal, so the loop is what keeps this thread from ever
        // leaving.
        for (;;)
            pause();
    }
};

std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

// A crash while another thread is inside the logger (or inside malloc) must still be reported: the handler
// writes the report to standard error and the log file itself, and the process ends with the crash code.
TEST(CrashGuard, FatalSignalIsReportedWhileAnotherThreadHoldsTheLoggersLock)
{
    CScratchFolder scratch("crashreport");
    const std::filesystem::path errors = std::filesystem::absolute(scratch.Path() / "stderr.txt");
    // A write to this page raises SIGSEGV. Mapping it before the fork gives parent and child the
    // same address, which the parent looks for in the report.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    // Brings the log file's path from the child, where the logger is set up anew, to the parent.
    int pathPipe[2];
    ASSERT_EQ(pipe(pathPipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(pathPipe[0]);
        const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(errorFile, STDERR_FILENO);
        std::filesystem::create_directories("out"); // where the logger puts its files
        setenv("TV_LOG_CONFIG", "+file", 1);
        Internal::ResetLogger();
        TV_LOG_INFO(0, "before the crash");
        const std::string logPath = GetLogger()->GetTextFilePath();
        (void)!write(pathPipe[1], logPath.data(), logPath.size());
        close(pathPipe[1]);
        InstallCrashGuard();
        GetLogger()->AddCustomOutput(std::make_shared<CLockHoldingOutput>());
        // Detached because it never returns: a join would wait for ever.
        std::thread([] { TV_LOG_INFO(0, "hold the logger"); }).detach();
        // Crashing before the other thread is inside the output would leave the lock free and
        // prove nothing.
        while (!g_LoggerBlocked)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        *static_cast<volatile int*>(page) = 1;
        // Reached only if the write did not fault; the exit code 0 then fails the check.
        _exit(0);
    }
    // While the parent held this end open, read would never report the end of the data and the
    // loop below would hang.
    close(pathPipe[1]);
    std::string logPath;
    char buffer[512];
    for (ssize_t got; (got = read(pathPipe[0], buffer, sizeof buffer)) > 0;)
        logPath.append(buffer, static_cast<size_t>(got));
    close(pathPipe[0]);
    int status = 0;
    const bool ended = WaitForChild(child, status, 20000);
    munmap(page, 4096);
    ASSERT_TRUE(ended) << "the crash handler hung";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), CrashExitCode);

    char address[64];
    // The newline belongs to the match: "Call stack:" must follow on the very next line. The page
    // is unmapped by now, but only its address is printed.
    std::snprintf(address, sizeof address, "at address %p\n", page);
    const std::string reason = std::string("Fatal signal 11 (Segmentation fault) ") + address;
    const std::string report = ReadWholeFile(errors);
    EXPECT_NE(report.find(reason + "Call stack:\n#00 "), std::string::npos) << report;
    EXPECT_NE(report.find("\n#02 "), std::string::npos) << report;
    ASSERT_FALSE(logPath.empty());
    const std::string log = ReadWholeFile(logPath);
    std::filesystem::remove(logPath);
    EXPECT_NE(log.find("before the crash"), std::string::npos) << log;
    EXPECT_NE(log.find(reason + "Call stack:\n#00 "), std::string::npos) << log;
}

} // namespace Tovra::Test

// The test programs' guard against skips: where every test can run, a program whose test skipped fails and
// names it; a skip for what the machine lacks stays allowed. The cases run in copies of this program.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
struct SCopyRun
{
    // Stays -1 when the copy could not be started or did not exit normally, which matches no
    // expected code.
    int m_ExitCode = -1;
    std::string m_Output;
};

SCopyRun RunCopy(const char* filter, const char* noSkips)
{
    // The shard variables are dropped because a copy that inherited them could leave its single
    // test to another shard and run none; GTEST_OUTPUT, because the copy would write its report
    // where this program's goes. The link is read here, not in the shell, where /proc/self would
    // be another process.
    const std::string command = std::string("env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_OUTPUT ") +
                                (noSkips ? std::string("TOVRA_NO_SKIPS=") + noSkips : "-u TOVRA_NO_SKIPS") + " '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_also_run_disabled_tests --gtest_filter='" + filter + "' 2>&1";
    SCopyRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    // fread gives 0 at the end of the output. Draining the pipe before pclose keeps a copy with
    // much output from blocking on a full pipe.
    while (size_t count = fread(buffer.data(), 1, buffer.size(), pipe))
        run.m_Output.append(buffer.data(), count);
    const int status = pclose(pipe);
    run.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
} // namespace

// Run only by the copies the test below starts.
TEST(SkipGuardCopy, DISABLED_SkipsForNoReasonOfTheMachine)
{
    GTEST_SKIP() << "the fixture was not ready";
}

TEST(SkipGuardCopy, DISABLED_SkipsForWhatTheMachineLacks)
{
    GTEST_SKIP() << "this machine: one processor";
}

TEST(SkipGuardCopy, DISABLED_Passes)
{
    SUCCEED();
}

TEST(SkipGuard, FailsAProgramThatSkippedWhereNothingMaySkip)
{
    struct SCase
    {
        const char* m_Filter;
        const char* m_NoSkips;
        int m_ExitCode;
        bool m_Named;
    };
    // Of the values tried, 1 turns the guard on: the same skip passes with 0 or with the variable
    // unset. The fourth row skips for a reason that names the machine, and the last shows that a
    // program without skips still exits with 0.
    const SCase cases[] = {
        {"SkipGuardCopy.DISABLED_SkipsForNoReasonOfTheMachine", "1", 1, true},
        {"SkipGuardCopy.DISABLED_SkipsForNoReasonOfTheMachine", nullptr, 0, false},
        {"SkipGuardCopy.DISABLED_SkipsForNoReasonOfTheMachine", "0", 0, false},
        {"SkipGuardCopy.DISABLED_SkipsForWhatTheMachineLacks", "1", 0, false},
        {"SkipGuardCopy.DISABLED_Passes", "1", 0, false},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(std::string(row.m_Filter) + " TOVRA_NO_SKIPS=" + (row.m_NoSkips ? row.m_NoSkips : "(unset)"));
        const SCopyRun run = RunCopy(row.m_Filter, row.m_NoSkips);
        EXPECT_EQ(run.m_ExitCode, row.m_ExitCode) << run.m_Output;
        const std::string named = "Skipped where every test must run: SkipGuardCopy.DISABLED_SkipsForNoReasonOfTheMachine: "
                                  "the fixture was not ready";
        EXPECT_EQ(run.m_Output.find(named) != std::string::npos, row.m_Named) << run.m_Output;
    }
}

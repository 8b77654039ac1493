// The demo game end to end: the real engine, started by the headless driver on the packed demo content.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace
{
struct SRunResult
{
    int m_ExitCode = -1;
    std::string m_Output;
};

std::filesystem::path BuildFolder()
{
    const char* folder = std::getenv("TOVRA_BUILD_DIR");
    return folder ? std::filesystem::path(folder) : std::filesystem::current_path();
}

SRunResult RunDemo(const std::string& extraArguments)
{
    const std::filesystem::path build = BuildFolder();
    const std::string command = (build / "tools" / "tovra-run").string() + " --root " +
                                (build / "host" / "Game").string() +
                                " --set STARTUP_PROJECT=demo.niloproject " + extraArguments + " 2>&1";
    SRunResult result;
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

// Each expected line must appear after the one before it.
void ExpectInOrder(const std::string& output, std::initializer_list<const char*> lines)
{
    size_t from = 0;
    for (const char* line : lines)
    {
        const size_t at = output.find(line, from);
        ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\n" << output;
        from = at + 1;
    }
}
} // namespace

TEST(DemoGame, StartsFromItsPackageLoadsItsProjectAndShutsDownInOrder)
{
    const SRunResult run = RunDemo("--frames 30");
    EXPECT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ExpectInOrder(run.m_Output,
                  {"Main package loaded: Game.nlo", "Tovra core was created",
                   "Project file \"demo.niloproject\" was loaded successfully.", "Finalizing audio...",
                   "Finalizing renderer...", "Finalizing io...", "Finalizing atlases..."});
}

TEST(DemoGame, RunsAreRepeatable)
{
    const SRunResult first = RunDemo("--frames 10 --seed 7");
    const SRunResult second = RunDemo("--frames 10 --seed 7");
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    // The profiler's report measures real time; everything else must be the same from run to run.
    auto withoutProfiler = [](const std::string& text)
    {
        std::string kept;
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(start, end - start);
            if (line.find(":I:5:") == std::string::npos && line.find("System version") == std::string::npos)
                kept += line + "\n";
            start = end + 1;
        }
        return kept;
    };
    EXPECT_EQ(withoutProfiler(first.m_Output), withoutProfiler(second.m_Output));
}

// The demo game end to end: the real engine, started by the headless driver on the packed demo content.
#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace
{
using SRunResult = Tovra::Test::SDriverRun;

// Each run keeps its profiles and saves in the given user-data folder (the test's scratch folder by default).
SRunResult RunDemo(const std::string& extraArguments, const std::string& userData = "userdata")
{
    return Tovra::Test::RunDemoDriver(extraArguments, std::string(), userData, false);
}

size_t CountOf(const std::string& output, const std::string& line)
{
    size_t count = 0;
    for (size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1))
        ++count;
    return count;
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
    // Both runs start without profiles or saves, so the second does not continue the first one's game.
    std::filesystem::remove_all("repeat");
    const SRunResult first = RunDemo("--frames 10 --seed 7", "repeat");
    std::filesystem::remove_all("repeat");
    const SRunResult second = RunDemo("--frames 10 --seed 7", "repeat");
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
            // The project's background load writes its lines whenever its thread gets to run.
            const bool loadTask = line.find("Project: Async loading") != std::string::npos ||
                                  line.find("Cached maps") != std::string::npos;
            if (line.find(":I:5:") == std::string::npos && line.find("System version") == std::string::npos &&
                !loadTask)
                kept += line + "\n";
            start = end + 1;
        }
        return kept;
    };
    EXPECT_EQ(withoutProfiler(first.m_Output), withoutProfiler(second.m_Output));
}

// The main menu's timer uses its "Play" switcher, location A's timer its switcher to B; closing saves the
// game.
TEST(DemoGame, PlaysFromTheMainMenuThroughLocationAToBAndSavesOnClose)
{
    std::filesystem::remove_all("first-play");
    const SRunResult run = RunDemo("--frames 300", "first-play");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ExpectInOrder(run.m_Output, {"Starting switch map", "Load saves", "Entering map demo.Standard.LocationA",
                                 "Switch done!", "Starting switch map",
                                 "Entering map demo.Standard.LocationB", "Switch done!", "SAVE GAME"});
    EXPECT_EQ(CountOf(run.m_Output, "Starting switch map"), 2u) << run.m_Output;
}

// Continuing enters the map that held the HUD when the game was saved, whatever the menu's switcher names.
TEST(DemoGame, ContinuingResumesInTheLocationThatHoldsTheHUD)
{
    std::filesystem::remove_all("continue");
    const SRunResult first = RunDemo("--frames 300", "continue");
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    const SRunResult second = RunDemo("--frames 300", "continue");
    ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
    ExpectInOrder(second.m_Output, {"Starting switch map", "Load saves",
                                    "Entering map demo.Standard.LocationB", "Switch done!"});
    EXPECT_EQ(second.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos)
        << second.m_Output;
}

// Location A's timer starts its cut-scene, whose end asks for a save, and then uses the switcher to B: the
// switch writes the save as it enters B, before the location is entered; closing saves again.
TEST(DemoGame, CutSceneEndInLocationAMakesTheSwitchToBSaveTheGame)
{
    std::filesystem::remove_all("auto-save");
    const SRunResult run = RunDemo("--frames 300", "auto-save");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ExpectInOrder(run.m_Output, {"Entering map demo.Standard.LocationA", "Switch done!",
                                 "Starting switch map", "Auto save", "SAVE GAME", "Save time = ",
                                 "Entering map demo.Standard.LocationB", "Switch done!", "SAVE GAME"});
    EXPECT_EQ(CountOf(run.m_Output, "Auto save"), 1u) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "SAVE GAME"), 2u) << "the auto save and the save on close";
    bool main = false;
    bool backup = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("auto-save"))
    {
        main = main || entry.path().filename() == "Save_01.nlo";
        backup = backup || entry.path().filename() == "Save_01_bak.nlo";
    }
    EXPECT_TRUE(main && backup);
}

// A main save cut short (a crash while the disk wrote it) costs nothing: the game continues from the backup,
// which the auto save on entering B left behind.
TEST(DemoGame, TruncatedMainSaveContinuesFromTheBackup)
{
    std::filesystem::remove_all("truncated");
    const SRunResult first = RunDemo("--frames 300", "truncated");
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    std::filesystem::path main;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("truncated"))
    {
        if (entry.path().filename() == "Save_01.nlo")
            main = entry.path();
    }
    ASSERT_FALSE(main.empty()) << first.m_Output;
    std::filesystem::resize_file(main, std::filesystem::file_size(main) / 2);
    const SRunResult second = RunDemo("--frames 300", "truncated");
    ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
    ExpectInOrder(second.m_Output, {"Starting switch map", "Load saves",
                                    "Entering map demo.Standard.LocationB", "Switch done!"});
    EXPECT_EQ(second.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos)
        << second.m_Output;
}

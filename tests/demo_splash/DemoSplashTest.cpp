// The demo's splash screen end to end: the real engine, started by the headless driver on the packed demo
// content, reads the splash list from "game.json", plays the logo for its whole time, and the game goes on
// from the main menu to location A afterwards.
#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>

namespace
{
using SRunResult = Tovra::Test::SDriverRun;

SRunResult RunDemo(const std::string& arguments, const std::string& userData)
{
    return Tovra::Test::RunDemoDriver(arguments, std::string(), userData);
}

struct SLine
{
    size_t m_At = std::string::npos;
    // The driver's fixed clock, in milliseconds, as the log line's time stamp gives it.
    int m_Milliseconds = -1;
};

// The first line holding the text at or after the position, with its time stamp "[ m:ss.hh]".
SLine FindLine(const std::string& output, const std::string& text, size_t from)
{
    SLine found;
    found.m_At = output.find(text, from);
    if (found.m_At == std::string::npos)
        return found;
    const size_t start = output.rfind('\n', found.m_At);
    const std::string line = output.substr(start == std::string::npos ? 0 : start + 1,
                                           found.m_At - (start == std::string::npos ? 0 : start + 1));
    std::smatch match;
    static const std::regex stamp(R"(\[\s*(\d+):(\d\d)\.(\d\d)\])");
    if (std::regex_search(line, match, stamp))
        found.m_Milliseconds =
            (std::stoi(match[1]) * 60 + std::stoi(match[2])) * 1000 + std::stoi(match[3]) * 10;
    return found;
}
} // namespace

TEST(DemoSplash, PlaysTheLogoForItsWholeTimeThenTheGameGoesOnToLocationA)
{
    const SRunResult run = RunDemo("--frames 120" + Tovra::Test::StartNewGameArguments(), "splash");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;

    const SLine found = FindLine(out, "Found 1 splashscreens in game.json configuration file.", 0);
    ASSERT_NE(found.m_At, std::string::npos) << out;
    const SLine shown = FindLine(out, "Showing splash screen 1 of 1: \"splash_logo.png\"", found.m_At);
    ASSERT_NE(shown.m_At, std::string::npos) << "the logo shows after the list was read\n" << out;
    const SLine done = FindLine(out, "Splash screens done", shown.m_At);
    ASSERT_NE(done.m_At, std::string::npos) << "the sequence ends after the logo\n" << out;
    const SLine switching = FindLine(out, "Starting switch map", done.m_At);
    ASSERT_NE(switching.m_At, std::string::npos) << "the menu switches on after the splash ended\n" << out;
    EXPECT_NE(FindLine(out, "Entering map demo.Standard.LocationA", switching.m_At).m_At, std::string::npos)
        << out;

    // "in" 0.08 + "hold" 0.12 + "out" 0.08 seconds of the driver's fixed clock pass between the logo
    // showing and the sequence ending: the logo was not cut short.
    ASSERT_GE(shown.m_Milliseconds, 0) << out;
    ASSERT_GE(done.m_Milliseconds, 0) << out;
    EXPECT_GE(done.m_Milliseconds - shown.m_Milliseconds, 270) << out;

    // One logo and one end, however long the game runs on (the menu's map may be read more than once, each
    // read finding the list).
    auto count = [&](const std::string& text)
    {
        size_t n = 0;
        for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_GE(count("Found 1 splashscreens"), 1u) << out;
    EXPECT_EQ(count("Found 0 splashscreens"), 0u) << "game.json was read beside the content\n" << out;
    EXPECT_EQ(count("Showing splash screen"), 1u) << out;
    EXPECT_EQ(count("Splash screens done"), 1u) << out;
}

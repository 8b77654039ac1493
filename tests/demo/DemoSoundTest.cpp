// The demo's sound output end to end: the engine opens its audio device at start-up and closes it at
// shutdown, runs silent when no device opens, and the headless driver saves what it mixed.
#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using Tovra::Test::RunDemoDriver;

bool HasLogLine(const std::string& output, const std::string& message)
{
    return output.find(": " + message + "\n") != std::string::npos;
}

TEST(DemoSound, OpensTheDeviceAtStartAndClosesItAtShutdown)
{
    const Tovra::Test::SDriverRun run = RunDemoDriver("--frames 40", "SDL_AUDIODRIVER=dummy ", "userdata-sound");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const size_t start = run.m_Output.find("Initialize of Direct Sound audio system ...");
    const size_t thread = run.m_Output.find("Working thread created ... OK");
    const size_t finalizing = run.m_Output.find("Finalizing audio...");
    const size_t closed = run.m_Output.find("Deinitialize of Direct Sound audio system ... OK");
    ASSERT_NE(start, std::string::npos) << run.m_Output;
    ASSERT_NE(thread, std::string::npos) << run.m_Output;
    ASSERT_NE(closed, std::string::npos) << run.m_Output;
    EXPECT_LT(start, thread);
    EXPECT_LT(thread, closed);
    // The device goes before the root lets go of its copy.
    EXPECT_LT(closed, finalizing);
    EXPECT_EQ(run.m_Output.find("Can't create Direct Sound object"), std::string::npos);
}

TEST(DemoSound, RunsSilentWhenNoDeviceOpens)
{
    const Tovra::Test::SDriverRun run =
        RunDemoDriver("--frames 40", "SDL_AUDIODRIVER=no-such-driver ", "userdata-silent");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_TRUE(HasLogLine(run.m_Output, "Can't create Direct Sound object")) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Working thread created ... OK"), std::string::npos);
}

TEST(DemoSound, TheDriverSavesTheMixAsAStereoWave)
{
    const std::string path = std::filesystem::absolute("demo-mix.wav").string();
    std::filesystem::remove(path);
    const Tovra::Test::SDriverRun run =
        RunDemoDriver("--frames 30 --dt 0.02 --audio '" + path + "'", std::string(), "userdata-mix");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << run.m_Output;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 44u);
    auto le = [&bytes](size_t at, int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        return value;
    };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le(22, 2), 2u);
    EXPECT_EQ(le(24, 4), 44100u);
    EXPECT_EQ(le(34, 2), 16u);
    // Thirty frames of 20 ms: 0.6 s of stereo 16-bit samples.
    EXPECT_EQ(le(40, 4), 26460u * 4);
    EXPECT_EQ(bytes.size(), 44u + 26460u * 4);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // Manual mode: the driver steps the system, no thread of its own runs.
    EXPECT_TRUE(HasLogLine(run.m_Output, "Direct Sound object created ... OK"));
    EXPECT_FALSE(HasLogLine(run.m_Output, "Working thread created ... OK"));
}
} // namespace

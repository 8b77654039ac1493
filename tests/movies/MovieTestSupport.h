/*
 * Gives movie tests a scratch content root and the means to judge what a decoder made of it.
 * CMovieTest builds an engine file system from its environment's settings and hands it to the
 * CGfxFileSystem set as the shared instance. Files have to be in place before Restart: Install
 * writes and restarts, while a bare Put needs a Restart after it. A CMovieLog hears only what is
 * logged during its lifetime, so it is made before the code under test runs. FrameIs samples a
 * picture through PixelAt, which settles byte order, and IsColour, which allows for coding loss.
 */
#pragma once
// A content folder with movie files served through a real engine file system and the renderer's file
// system, a log recorder, and colour checks for decoded frames.

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/Config/CConfig.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "newrenderer/Source/AnimatedElements/CMovieFrameBuffer.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "platform/Source/Platform/Logger.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
class CMovieEnvironment : public IFileSystemEnvironment
{
public:
    CMovieEnvironment() : m_Config("/nonexistent/tovra-movies-test") {}
    IConfig* GetConfig() override { return &m_Config; }
    void Set(const std::string& name, const std::string& value) { m_Config.SetString(name, value); }

private:
    CConfig m_Config;
};

// Records every log message while it lives.
class CMovieLog
{
public:
    CMovieLog() : m_Output(std::make_shared<COutput>()) { GetLogger()->AddCustomOutput(m_Output); }
    ~CMovieLog() { GetLogger()->RemoveCustomOutput(m_Output); }

    // Returns a copy taken under the lock, so callers can walk the lines while other threads go on
    // logging. The counting methods rely on this and take no lock themselves; the mutex is not
    // recursive.
    std::vector<std::string> Messages() const
    {
        std::lock_guard<std::mutex> lock(m_Output->mutex);
        return m_Output->lines;
    }
    size_t Count(const std::string& message) const
    {
        size_t count = 0;
        for (const std::string& line : Messages())
            count += line == message ? 1 : 0;
        return count;
    }
    bool Has(const std::string& message) const { return Count(message) > 0; }
    size_t CountContaining(const std::string& part) const
    {
        size_t count = 0;
        for (const std::string& line : Messages())
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

private:
    struct COutput : ILogCustomOutput
    {
        void Output(char, const char*, int32_t, const char*, int32_t, const char* message) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            // A null message is kept as an empty line, since a std::string must not be built from
            // a null pointer.
            lines.push_back(message ? message : "");
        }
        mutable std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<COutput> m_Output;
};

// A file that cannot be opened gives an empty string, not an error, so a caller that needs the
// bytes has to check for emptiness.
inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Content root "Game" in a scratch folder; files put there open by bare name through the renderer.
class CMovieTest : public ::testing::Test
{
protected:
    CMovieTest() : m_Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    void SetUp() override
    {
        std::filesystem::create_directories(Game());
        m_Environment.Set("FileSystem.RootPaths", Game().string());
        m_Environment.Set("FileSystem.NoPacks", "1");
        Restart();
    }

    void TearDown() override
    {
        // The shared instance is cleared first, so that it no longer leads to a file system being
        // torn down. The renderer's file system holds a reference to the engine's through its
        // lambda, so the engine's is released last.
        CGfxFileSystem::SetInstance(nullptr);
        m_GfxFileSystem.reset();
        m_FileSystem.reset();
    }

    std::filesystem::path Game() const { return m_Scratch.Path() / "Game"; }

    // The file system lists the folder when it starts, so files are put in place first.
    void Restart()
    {
        m_FileSystem = std::make_shared<CFileSystem>(&m_Environment);
        ASSERT_TRUE(m_FileSystem->Initialize(false, false));
        // The lambda captures this copy, not the fixture, so a renderer file system keeps the
        // engine it was built with even after a later Restart replaces m_FileSystem.
        std::shared_ptr<IFileSystem> engine = m_FileSystem;
        m_GfxFileSystem = std::make_shared<CGfxFileSystem>([engine]() { return engine; });
        CGfxFileSystem::SetInstance(m_GfxFileSystem);
    }

    static std::string Fixture(const std::string& name)
    {
        return ReadBytes(TestDataFolder() / "movies" / name);
    }

    void Put(const std::string& name, const std::string& bytes)
    {
        std::ofstream out(Game() / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Copies fixtures in under the names given ({content name, fixture}), then restarts the file system.
    void Install(const std::vector<std::pair<std::string, std::string>>& files)
    {
        for (const auto& [name, fixture] : files)
            Put(name, Fixture(fixture));
        Restart();
    }

    CScratchFolder m_Scratch;
    CMovieEnvironment m_Environment;
    std::shared_ptr<CFileSystem> m_FileSystem;
    std::shared_ptr<CGfxFileSystem> m_GfxFileSystem;
};

struct SRGBA
{
    int r, g, b, a;
};

// Reads a pixel of a colour target in either byte order.
inline SRGBA PixelAt(CMovieFrameBuffer& target, uint32_t x, uint32_t y)
{
    const uint32_t word = target.GetPixel(x, y);
    // For a word of 0xFF102030, b0 is 0x30 and b3 is 0xFF: an ARGB target gives r 0x10, g 0x20, b
    // 0x30, any other gives r 0x30, g 0x20, b 0x10. Alpha is the top byte in both.
    const int b0 = word & 0xFF, b1 = (word >> 8) & 0xFF, b2 = (word >> 16) & 0xFF, b3 = word >> 24;
    return target.IsARGB() ? SRGBA{b2, b1, b0, b3} : SRGBA{b0, b1, b2, b3};
}

enum class EColour
{
    Red,
    Green,
    Blue,
    Black,
};

inline const char* ColourName(EColour colour)
{
    switch (colour)
    {
    case EColour::Red:
        return "red";
    case EColour::Green:
        return "green";
    case EColour::Blue:
        return "blue";
    default:
        return "black";
    }
}

// Lossy codecs move colours a little; the dominant channel tells them apart.
inline bool IsColour(const SRGBA& p, EColour colour)
{
    // The ranges do not overlap, so a pixel matches at most one colour, and a mid grey matches
    // none. Green starts above 100, which lets a half-bright (0, 128, 0) pass.
    switch (colour)
    {
    case EColour::Red:
        return p.r > 200 && p.g < 50 && p.b < 50;
    case EColour::Green:
        return p.g > 100 && p.r < 40 && p.b < 40;
    case EColour::Blue:
        return p.b > 200 && p.r < 50 && p.g < 50;
    default:
        return p.r < 30 && p.g < 30 && p.b < 30;
    }
}

// Looks at every fifth pixel each way, 49 of them for 32x32, and stops at the first that is off.
// Alpha gets no tolerance and must be exactly 255. A zero width or height succeeds without reading
// a pixel.
inline ::testing::AssertionResult FrameIs(CMovieFrameBuffer& target, EColour colour, uint32_t width,
                                          uint32_t height)
{
    for (uint32_t y = 0; y < height; y += 5)
        for (uint32_t x = 0; x < width; x += 5)
        {
            const SRGBA p = PixelAt(target, x, y);
            if (!IsColour(p, colour) || p.a != 255)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << "," << y << ") is " << p.r << "," << p.g << "," << p.b << ","
                       << p.a << ", not " << ColourName(colour);
        }
    return ::testing::AssertionSuccess();
}
} // namespace Tovra::Test

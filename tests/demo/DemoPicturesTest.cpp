// The demo's pictures decode as the hardware back end decodes them. A headless start only measures a PNG (its
// header and the checksums of its chunks), so a file whose compressed pixels were wrong before its checksums
// were made starts headless and fails only on a screen: it is found here instead, at no cost to a start.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "newrenderer/Source/ImageLoaders/ImageCodecs.h"
#include "tests/support/PngBytes.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
std::vector<uint8_t> ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HasPngExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png";
}

struct SPictureCheck
{
    // Paths relative to the folder, sorted.
    std::vector<std::string> m_Read;
    // "path: the decoder's reason" for each file it refuses.
    std::vector<std::string> m_Undecodable;
};

// Decodes every PNG file below the folder (by its extension, in any case) with the hardware back end's decoder.
SPictureCheck DecodeEveryPng(const std::filesystem::path& folder)
{
    SPictureCheck check;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file() || !HasPngExtension(entry.path()))
            continue;
        const std::string name = entry.path().lexically_relative(folder).generic_string();
        check.m_Read.push_back(name);
        const std::vector<uint8_t> bytes = ReadWhole(entry.path());
        SDecodedImage image;
        std::string error;
        if (!DecodePng(bytes.data(), bytes.size(), PIXEL_ORDER_BGRA, image, error))
            check.m_Undecodable.push_back(name + ": " + error);
    }
    std::sort(check.m_Read.begin(), check.m_Read.end());
    std::sort(check.m_Undecodable.begin(), check.m_Undecodable.end());
    return check;
}

// A 4 × 3 picture; with a bad block its deflate stream starts with a reserved block type, all its chunk
// checksums still right.
std::vector<uint8_t> SmallPng(bool badBlock)
{
    std::vector<uint8_t> pixels = PngStoredImageData(4, 3);
    if (badBlock)
        pixels[2] = 0x07; // last block, type 3
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    AppendPngChunk(png, "IHDR", PngHeaderData(4, 3));
    AppendPngChunk(png, "IDAT", pixels);
    AppendPngChunk(png, "IEND", {});
    return png;
}

void WriteWhole(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}
} // namespace

TEST(DemoPictures, EveryPngOfTheDemoDecodesAsOnTheHardwareBackEnd)
{
    const char* source = std::getenv("TOVRA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const SPictureCheck check = DecodeEveryPng(std::filesystem::path(source) / "content" / "demo");
    EXPECT_EQ(check.m_Undecodable, std::vector<std::string>{});
    // The walk reached the art tool's folder: its font page and the splash picture are among the files read.
    for (const char* written : {"Game/demo_font.png", "Game/splash_white.png"})
        EXPECT_TRUE(std::binary_search(check.m_Read.begin(), check.m_Read.end(), written)) << written;
}

// The check names each file the decoder refuses, in a subfolder or with an upper-case extension too, and
// only those: the broken one is one a headless start takes, since its checksums are right.
TEST(DemoPictures, TheCheckNamesEachPngThatDoesNotDecode)
{
    CScratchFolder folder("demo_pictures");
    const std::vector<uint8_t> broken = SmallPng(true);
    WriteWhole(folder.Path() / "whole.png", SmallPng(false));
    WriteWhole(folder.Path() / "Sub" / "broken.png", broken);
    WriteWhole(folder.Path() / "LOUD.PNG", broken);
    WriteWhole(folder.Path() / "notes.txt", {1, 2, 3});

    uint32_t width = 0;
    uint32_t height = 0;
    std::string error;
    ASSERT_TRUE(MeasurePng(broken.data(), broken.size(), width, height, error)) << error;
    EXPECT_EQ(width, 4u);
    EXPECT_EQ(height, 3u);

    const SPictureCheck check = DecodeEveryPng(folder.Path());
    EXPECT_EQ(check.m_Read, (std::vector<std::string>{"LOUD.PNG", "Sub/broken.png", "whole.png"}));
    ASSERT_EQ(check.m_Undecodable.size(), 2u);
    EXPECT_EQ(check.m_Undecodable[0].rfind("LOUD.PNG: ", 0), 0u) << check.m_Undecodable[0];
    EXPECT_EQ(check.m_Undecodable[1].rfind("Sub/broken.png: ", 0), 0u) << check.m_Undecodable[1];
    EXPECT_GT(check.m_Undecodable[1].size(), std::string("Sub/broken.png: ").size()) << "a reason is given";
}
} // namespace Tovra::Test

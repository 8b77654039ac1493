// Saving a 1920 x 1080 wallpaper from a 4096 x 4096 PNG: the engine's wallpaper generator (the file found
// through the engine's file system, decoded, scaled to cover the screen, its middle cut out, written as a
// JPEG beside the target and renamed) beside the same work done with the libraries directly: libpng decodes
// the file's bytes into RGB, a plain bilinear loop computes the kept rows only, libjpeg encodes with the same
// settings and the bytes go to a file beside the target, renamed over it. Both sides write the same bytes;
// the bare side checks that first.

#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Source/Porting/WallpaperGenerator.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
namespace
{
constexpr int32_t kSourceSide = 4096;
constexpr int32_t kWallWidth = 1920;
constexpr int32_t kWallHeight = 1080;
constexpr const char* kPictureName = "bench_castle.png";

// An opaque RGB picture that compresses like painted art: smooth gradients with some noise.
std::vector<uint8_t> MakePng()
{
    std::vector<uint8_t> rgb(static_cast<size_t>(kSourceSide) * kSourceSide * 3);
    uint32_t noise = 4096;
    for (int32_t y = 0; y < kSourceSide; ++y)
    {
        for (int32_t x = 0; x < kSourceSide; ++x)
        {
            noise = noise * 1664525u + 1013904223u;
            uint8_t* pixel = &rgb[(static_cast<size_t>(y) * kSourceSide + x) * 3];
            pixel[0] = static_cast<uint8_t>(x / 16 + (noise >> 29));
            pixel[1] = static_cast<uint8_t>(y / 16);
            pixel[2] = static_cast<uint8_t>((x + y) / 32);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kSourceSide;
    image.height = kSourceSide;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::vector<uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr))
        return {};
    png.resize(size);
    return png;
}

class CWallpaperScope
{
public:
    CWallpaperScope()
        : m_Engine("tovra_bench_wallpaper", [](const std::filesystem::path& folder)
                   {
                       const std::vector<uint8_t> png = MakePng();
                       std::ofstream(folder / "content" / kPictureName, std::ios::binary)
                           .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
                       std::filesystem::create_directories(folder / "out");
                   })
    {
    }

    bool IsReady() const { return m_Engine.IsStarted(); }
    std::string SourcePath() const { return (m_Engine.GetFolder() / "content" / kPictureName).string(); }
    std::string OutFolder() const { return (m_Engine.GetFolder() / "out").string(); }
    std::string EnginePath() const
    {
        return OutFolder() + "/" + WallpaperGenerator::GetFileName(kPictureName, kWallWidth, kWallHeight);
    }
    std::string BarePath() const { return OutFolder() + "/bare.jpg"; }

    bool GenerateWithEngine() const
    {
        return WallpaperGenerator::Generate(kPictureName, "", "", "", "", OutFolder(), kWallWidth, kWallHeight);
    }

private:
    CBenchEngineScope m_Engine;
};

bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    const bool read = size > 0 && std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    return read;
}

bool DecodeRgb(const std::vector<uint8_t>& png, std::vector<uint8_t>& rgb, int32_t& width, int32_t& height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    width = static_cast<int32_t>(image.width);
    height = static_cast<int32_t>(image.height);
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

// The picture scaled to cover the wallpaper (its height follows the width here, the wider ratio), bilinear
// with the generator's own arithmetic so that the pixels agree, but only the rows of the middle that is kept.
void ScaleMiddle(const std::vector<uint8_t>& source, int32_t sourceWidth, int32_t sourceHeight,
                 std::vector<uint8_t>& target)
{
    const float ratio = static_cast<float>(kWallWidth) / static_cast<float>(sourceWidth);
    const auto scaledHeight = static_cast<int32_t>(static_cast<float>(sourceHeight) * ratio);
    const int32_t top = (scaledHeight - kWallHeight) / 2;
    const float sx = static_cast<float>(sourceWidth - 1) / static_cast<float>(kWallWidth);
    const float sy = static_cast<float>(sourceHeight - 1) / static_cast<float>(scaledHeight);
    const size_t stride = static_cast<size_t>(sourceWidth) * 3;
    target.resize(static_cast<size_t>(kWallWidth) * kWallHeight * 3);
    for (int32_t row = 0; row < kWallHeight; ++row)
    {
        const float fy = static_cast<float>(row + top) * sy;
        const auto y0 = static_cast<int32_t>(fy);
        const float dy = fy - static_cast<float>(y0);
        const uint8_t* upper = source.data() + static_cast<size_t>(y0) * stride;
        const uint8_t* lower = upper + stride;
        uint8_t* out = target.data() + static_cast<size_t>(row) * kWallWidth * 3;
        for (int32_t column = 0; column < kWallWidth; ++column)
        {
            const float fx = static_cast<float>(column) * sx;
            const auto x0 = static_cast<int32_t>(fx);
            const float dx = fx - static_cast<float>(x0);
            const size_t at = static_cast<size_t>(x0) * 3;
            for (int channel = 0; channel < 3; ++channel)
            {
                const float value = static_cast<float>(upper[at + channel]) * (1 - dx) * (1 - dy) +
                                    static_cast<float>(upper[at + 3 + channel]) * dx * (1 - dy) +
                                    static_cast<float>(lower[at + channel]) * (1 - dx) * dy +
                                    static_cast<float>(lower[at + 3 + channel]) * dx * dy;
                out[column * 3 + channel] = static_cast<uint8_t>(value);
            }
        }
    }
}

bool EncodeToFile(const std::vector<uint8_t>& rgb, const std::string& path)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kWallWidth;
    info.image_height = kWallHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 2;
    for (int component = 1; component < 3; ++component)
    {
        info.comp_info[component].h_samp_factor = 1;
        info.comp_info[component].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + static_cast<size_t>(info.next_scanline) * kWallWidth * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Beside the target, then renamed over it, as any save that must not leave half a file does (the engine
    // writes the same way; on ext4 replacing a file by a rename also waits for the new data to reach disk).
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(buffer, 1, size, file) == size;
    if (file != nullptr)
        written = std::fclose(file) == 0 && written;
    written = written && std::rename(temporary.c_str(), path.c_str()) == 0;
    std::free(buffer);
    return written;
}

// Each wallpaper makes its buffers, as a program that saves one would: a save is a single job, and a 48 MB
// picture is not kept around for the next one.
bool GenerateBare(const CWallpaperScope& scope)
{
    std::vector<uint8_t> file;
    std::vector<uint8_t> source;
    std::vector<uint8_t> wallpaper;
    int32_t width = 0;
    int32_t height = 0;
    if (!ReadWhole(scope.SourcePath(), file) || !DecodeRgb(file, source, width, height))
        return false;
    ScaleMiddle(source, width, height, wallpaper);
    return EncodeToFile(wallpaper, scope.BarePath());
}

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void SetPicture(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * int64_t{kSourceSide} * kSourceSide * 3);
}

void WallpaperEngine(benchmark::State& state)
{
    CWallpaperScope scope;
    if (!scope.IsReady())
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    for (auto _ : state)
    {
        if (!scope.GenerateWithEngine())
        {
            state.SkipWithError("the engine wrote no wallpaper");
            return;
        }
    }
    SetPicture(state);
}

void WallpaperBare(benchmark::State& state)
{
    CWallpaperScope scope;
    if (!scope.IsReady() || !scope.GenerateWithEngine() || !GenerateBare(scope))
    {
        state.SkipWithError("no wallpaper to compare with");
        return;
    }
    // A bare side that wrote other bytes would be timing other work.
    if (FileBytes(scope.EnginePath()) != FileBytes(scope.BarePath()))
    {
        state.SkipWithError("the bare wallpaper differs from the engine's");
        return;
    }
    for (auto _ : state)
    {
        if (!GenerateBare(scope))
        {
            state.SkipWithError("the bare side wrote no wallpaper");
            return;
        }
    }
    SetPicture(state);
}
} // namespace

BENCHMARK(WallpaperEngine)->Name("Wallpaper4096To1080/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(WallpaperBare)->Name("Wallpaper4096To1080/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench

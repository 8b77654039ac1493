// Loading a 1024 x 1024 picture: a PNG through the texture image loader beside libpng decoding the same
// bytes into a buffer allocated once; an engine texture container (STEX) of the same picture, LZ4-compressed
// and raw, through the container reader beside a bare LZ4 decompression or memcpy of its level.

#include <benchmark/benchmark.h>

#include <lz4.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <vector>

#include "newrenderer/Source/ImageLoaders/Image32BitLoader.h"
#include "newrenderer/Source/ImageLoaders/Stex.h"
#include "newrenderer/Source/ImageLoaders/TextureData.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"

namespace Tovra::Bench
{
namespace
{
constexpr uint32_t kSide = 1024;
// 1024 * 1024 * 4 = 4194304 bytes, the size of the decoded picture and of each bare run's output
// buffer.
constexpr uint32_t kPixelBytes = kSide * kSide * 4;

// A picture that compresses like painted content: smooth gradients with some noise, fully opaque.
const std::vector<uint8_t>& Pixels()
{
    // Made on the first call and shared from then on. The fixed start value gives the same picture
    // in each run, so file sizes and timings stay comparable.
    static const std::vector<uint8_t> pixels = []
    {
        std::vector<uint8_t> rgba(kPixelBytes);
        uint32_t state = 2024;
        for (uint32_t y = 0; y < kSide; ++y)
        {
            for (uint32_t x = 0; x < kSide; ++x)
            {
                // Relies on unsigned arithmetic wrapping at 32 bits.
                state = state * 1664525u + 1013904223u;
                uint8_t* pixel = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
                // The top three bits add a noise of 0 to 7 to this channel alone. The sum may pass
                // 255 and wraps in the cast: at x = 1023, 255 + 7 = 262 becomes 6.
                pixel[0] = static_cast<uint8_t>(x / 4 + (state >> 29));
                pixel[1] = static_cast<uint8_t>(y / 4);
                // Stays within a byte without wrapping: (1023 + 1023) / 8 = 255.
                pixel[2] = static_cast<uint8_t>((x + y) / 8);
                pixel[3] = 255;
            }
        }
        return rgba;
    }();
    return pixels;
}

const std::vector<uint8_t>& Png()
{
    static const std::vector<uint8_t> bytes = []
    {
        png_image image;
        // libpng expects the structure zeroed and its version set before the first call.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = kSide;
        image.height = kSide;
        image.format = PNG_FORMAT_RGBA;
        png_alloc_size_t size = 0;
        // With no buffer given, libpng just reports the size needed. The second call writes into a
        // buffer of that size and sets size to the bytes written. The row stride of 0 means
        // tightly packed rows.
        png_image_write_to_memory(&image, nullptr, &size, 0, Pixels().data(), 0, nullptr);
        std::vector<uint8_t> out(size);
        if (!png_image_write_to_memory(&image, out.data(), &size, 0, Pixels().data(), 0, nullptr))
            out.clear();
        out.resize(size);
        return out;
    }();
    return bytes;
}

// An STEX file of the picture as 32-bit pixels, made by the converter from a DDS of the same pixels.
std::vector<uint8_t> Stex(bool compress)
{
    // 128 bytes are the four of the magic word and the 124 of the DDS header. The offsets passed
    // to put count from the start of the file, magic included.
    std::vector<uint8_t> dds(128, 0);
    const auto put = [&](size_t offset, uint32_t value) { std::memcpy(&dds[offset], &value, 4); };
    std::memcpy(dds.data(), "DDS ", 4);
    put(4, 124);
    put(8, 0x1007);
    // Height comes before width in a DDS header; the picture is square, so swapping them would not
    // show here.
    put(12, kSide);
    put(16, kSide);
    put(76, 32);
    put(80, 0x41);
    put(88, 32);
    put(92, 0x00FF0000);
    put(96, 0x0000FF00);
    put(100, 0x000000FF);
    put(104, 0xFF000000);
    put(108, 0x1000);
    dds.insert(dds.end(), Pixels().begin(), Pixels().end());
    std::vector<uint8_t> stex;
    // The outcome is judged by the users of the file: the engine runs check that it loads, the
    // bare ones that it is long enough.
    ConvertToStex(dds, compress, stex);
    return stex;
}

const std::vector<uint8_t>& CompressedStex()
{
    static const std::vector<uint8_t> bytes = Stex(true);
    return bytes;
}

const std::vector<uint8_t>& RawStex()
{
    static const std::vector<uint8_t> bytes = Stex(false);
    return bytes;
}

// Counts decoded bytes, not file bytes, so the rates of PNG, LZ4 and raw loading can be set side
// by side.
void SetPicture(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * int64_t{kPixelBytes});
}

void PngLoadEngine(benchmark::State& state)
{
    // Fetched before the loop, so building and encoding the picture stay out of the timing.
    const std::vector<uint8_t>& png = Png();
    for (auto _ : state)
    {
        // A fresh loader each time, so its setup and teardown are part of what is measured.
        Image32BitStbLoader loader;
        if (!loader.Load(MemoryStream::CreateFromData(png.data(), static_cast<uint32_t>(png.size())), true))
        {
            state.SkipWithError("the PNG did not load");
            return;
        }
        benchmark::DoNotOptimize(loader.GetPixels());
    }
    SetPicture(state);
}

void PngLoadBare(benchmark::State& state)
{
    const std::vector<uint8_t>& png = Png();
    std::vector<uint8_t> pixels(kPixelBytes);
    for (auto _ : state)
    {
        png_image image;
        // Reset in each iteration, since a png_image serves one read: finishing it frees libpng's
        // state.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        {
            state.SkipWithError("libpng refused the PNG");
            return;
        }
        // Must come after the begin call, which fills in the file's own format, and before the
        // finish call, which converts to the one set here.
        image.format = PNG_FORMAT_BGRA;
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    SetPicture(state);
}

void StexLoad(benchmark::State& state, const std::vector<uint8_t>& file)
{
    for (auto _ : state)
    {
        // Stream and texture are made anew in each iteration, so a load starts at the first byte
        // and fills an empty texture.
        std::shared_ptr<IStream> stream =
            MemoryStream::CreateFromData(file.data(), static_cast<uint32_t>(file.size()));
        STextureData texture;
        if (!LoadStex(*stream, "bench.stex", false, texture))
        {
            state.SkipWithError("the STEX did not load");
            return;
        }
        benchmark::DoNotOptimize(texture.levels[0].data.data());
    }
    SetPicture(state);
}

void StexLoadEngine(benchmark::State& state)
{
    StexLoad(state, CompressedStex());
}

void StexRawLoadEngine(benchmark::State& state)
{
    StexLoad(state, RawStex());
}

// The level's LZ4 block sits after the header and the level record (stored size, raw size).
void StexLoadBare(benchmark::State& state)
{
    const std::vector<uint8_t>& file = CompressedStex();
    // Guards the reads below: the stored size is taken from the level record right after the
    // header, and the block starts behind that record.
    if (file.size() < kStexHeaderSize + kStexLevelRecordSize)
    {
        state.SkipWithError("no STEX");
        return;
    }
    uint32_t stored = 0;
    // Copied out rather than read through a cast pointer, because the bytes need not be aligned
    // for a uint32_t.
    std::memcpy(&stored, &file[kStexHeaderSize], 4);
    const char* block = reinterpret_cast<const char*>(&file[kStexHeaderSize + kStexLevelRecordSize]);
    std::vector<char> pixels(kPixelBytes);
    for (auto _ : state)
    {
        // Takes the block's stored size and the capacity of the output, and does not write past
        // that capacity.
        const int written = LZ4_decompress_safe(block, pixels.data(), static_cast<int>(stored),
                                                static_cast<int>(kPixelBytes));
        benchmark::DoNotOptimize(written);
        benchmark::DoNotOptimize(pixels.data());
    }
    SetPicture(state);
}

void StexRawLoadBare(benchmark::State& state)
{
    const std::vector<uint8_t>& file = RawStex();
    std::vector<uint8_t> pixels(kPixelBytes);
    // The copy reads exactly kPixelBytes behind the header and the record, so the file has to hold
    // all three parts.
    if (file.size() < kStexHeaderSize + kStexLevelRecordSize + kPixelBytes)
    {
        state.SkipWithError("no STEX");
        return;
    }
    for (auto _ : state)
    {
        std::memcpy(pixels.data(), &file[kStexHeaderSize + kStexLevelRecordSize], kPixelBytes);
        benchmark::DoNotOptimize(pixels.data());
    }
    SetPicture(state);
}
} // namespace

BENCHMARK(PngLoadEngine)->Name("PngLoad1024/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(PngLoadBare)->Name("PngLoad1024/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(StexLoadEngine)->Name("StexLz4Load1024/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(StexLoadBare)->Name("StexLz4Load1024/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(StexRawLoadEngine)->Name("StexRawLoad1024/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(StexRawLoadBare)->Name("StexRawLoad1024/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench

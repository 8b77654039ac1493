/*
 * Damages small valid texture and bitmap files and pushes the copies through the loaders,
 * converters and size peeks. Each test builds its good files with the support helpers and hands
 * them to Mangle with a lambda that calls the readers. What the readers answer for damaged bytes
 * is compared with nothing, so a test fails through a crash, an uncaught exception or a sanitizer
 * report. The seeds are fixed and separate for each source, so a failing sequence comes back on
 * the next run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "newrenderer/Source/ImageLoaders/CoreImageLoaders.h"
#include "newrenderer/Source/ImageLoaders/DDSTexture.h"
#include "newrenderer/Source/ImageLoaders/ETCReader.h"
#include "newrenderer/Source/ImageLoaders/Image32BitLoader.h"
#include "newrenderer/Source/ImageLoaders/PVRReader.h"
#include "newrenderer/Source/ImageLoaders/Stex.h"
#include "newrenderer/Source/ImageLoaders/TextureData.h"
#include "tests/images/ImagesTestSupport.h"
#include "tests/io/IoTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Feeds the reader random truncations and bit flips of a good file; the reader must neither crash nor read
// outside its buffers (the sanitizers watch), whatever it answers.
void Mangle(const Bytes& good, const std::function<void(const Bytes&)>& read, uint32_t seed, int rounds = 400)
{
    // The generator's output is fixed by the standard, so one seed gives the same damage on each
    // platform. Changing the order or number of random() calls below changes all later files of
    // the sequence.
    std::mt19937 random(seed);
    CLogCapture quiet;
    // The undamaged file goes first, so the readers also run their full path on good input.
    read(good);
    for (int round = 0; round < rounds; ++round)
    {
        Bytes file = good;
        // Rounds cycle through three kinds: 0 only cuts the file, 1 only flips bits, 2 cuts and
        // then flips.
        const int kind = round % 3;
        // The remainder is always below the size, so the copy ends up shorter and can become
        // empty. The second emptiness check then skips the flips, where a limit of 0 would divide
        // by zero.
        if (kind != 1 && !file.empty())
            file.resize(random() % file.size());
        if (kind != 0 && !file.empty())
        {
            // One to four flips; two may hit the same bit and cancel out.
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i)
            {
                // Most flips land in the header, where the sizes are.
                const size_t limit = (random() % 2) ? std::min<size_t>(file.size(), 160) : file.size();
                file[random() % limit] ^= static_cast<uint8_t>(1u << (random() % 8));
            }
        }
        // The reader gets a fresh copy of the good file, so damage does not add up over the
        // rounds.
        read(file);
    }
}

Bytes Stex(const Bytes& source, bool compress)
{
    Bytes out;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(ConvertToStex(source, compress, out));
    return out;
}
} // namespace

TEST(DamagedFiles, StexReadersSurvive)
{
    // The conversion happens here, before Mangle, so the damage lands in the finished stex bytes
    // and not in the DDS, PVR or PKM they came from.
    const Bytes sources[] = {
        Stex(MakeDds(16, 16, "DXT1", PatternBytes(128, 1)), true),
        Stex(MakeDds(8, 8, nullptr, PatternBytes(256, 2)), false),
        Stex(MakePvr(16, 16, 0x19, PatternBytes(128, 3)), true),
        Stex(MakePvr(16, 8, 0x18, PatternBytes(64, 3)), false),
        Stex(MakePvr(4, 4, 0x10, PatternBytes(32, 4)), true),
        Stex(MakePkm(8, 8, PatternBytes(32, 5)), true),
    };
    uint32_t seed = 1;
    for (const Bytes& good : sources)
    {
        Mangle(
            good,
            [](const Bytes& file)
            {
                STextureData texture;
                LoadStex(*StreamOver(file), "fuzz.stex", true, texture);
                // The peek gets its own stream, so it reads from the start and not from where the
                // load stopped.
                uint16_t width = 0, height = 0;
                PeekStexSize(*StreamOver(file), width, height);
            },
            seed++);
    }
}

TEST(DamagedFiles, DdsReadersSurvive)
{
    // Payloads match the block counts: 6 x 6 DXT1 needs four 8-byte blocks, 32 bytes. The DXT3
    // file has two smaller levels: 64 bytes for 8 x 8, then one 16-byte block each for 4 x 4 and 2
    // x 2.
    const Bytes sources[] = {
        MakeDds(6, 6, "DXT1", PatternBytes(32, 6)),
        MakeDds(8, 8, "DXT3", PatternBytes(64 + 16 + 16, 7), 0, 2),
        MakeDds(8, 4, "DXT5", PatternBytes(32, 8)),
        MakeDds(4, 4, nullptr, PatternBytes(64, 9)),
    };
    uint32_t seed = 100;
    for (const Bytes& good : sources)
    {
        Mangle(
            good,
            [](const Bytes& file)
            {
                Bytes stex;
                DDSToStex(StreamOver(file), true, stex);
                DDS::Load(ReaderOver(file));
                STextureData texture;
                LoadDDSTexture(*StreamOver(file), "fuzz.dds", true, texture);
            },
            seed++);
    }
}

TEST(DamagedFiles, PvrAndPkmReadersSurvive)
{
    const Bytes pvrs[] = {
        MakePvr(8, 8, 0x19, PatternBytes(32, 10)),
        MakePvr(16, 8, 0x18, PatternBytes(32, 11), 0, 1, 0x200),
        MakePvr(4, 4, 0x12, PatternBytes(64, 12)),
        MakePvr(4, 4, 0x16, PatternBytes(16, 13), 0, 0, 0, 44),
    };
    uint32_t seed = 200;
    for (const Bytes& good : pvrs)
    {
        Mangle(
            good,
            [](const Bytes& file)
            {
                uint32_t width = 0, height = 0, format = 0;
                bool alpha = false;
                Bytes data;
                PVRReadGfxStream reader(StreamOver(file));
                // Height is passed before width here, while LoadETCImpl below gets width first.
                // Both are uint32_t, so a swap compiles silently.
                LoadPVRImpl(reader, height, width, format, alpha, data, true, true);
                Bytes stex;
                ConvertToStex(file, false, stex);
                uint16_t w16 = 0, h16 = 0;
                PeekPvrSize(*StreamOver(file), w16, h16);
            },
            seed++);
    }
    Mangle(
        MakePkm(12, 8, PatternBytes(48, 14)),
        [](const Bytes& file)
        {
            uint32_t width = 0, height = 0, format = 0;
            bool alpha = false;
            Bytes data;
            ETCReadGfxStream reader(StreamOver(file));
            LoadETCImpl(reader, width, height, format, alpha, data, true, false);
            uint16_t w16 = 0, h16 = 0;
            PeekPkmSize(*StreamOver(file), w16, h16);
        },
        300);
}

TEST(DamagedFiles, BitmapReadersSurvive)
{
    Bytes palette(1024);
    // Bitmap rows are padded to 4 bytes: 3 pixels of 24 bits take 9 bytes, stored as 12, so two
    // rows make 24. The 33-pixel row of 1 bit takes 5 bytes, stored as 8. The negative height
    // marks rows stored top to bottom.
    const Bytes sources[] = {
        MakeBmp(3, 2, 24, PatternBytes(24, 15)),
        MakeBmp(5, -3, 8, PatternBytes(24, 16), palette),
        MakeBmp(2, 2, 32, PatternBytes(16, 17)),
        MakeBmp(3, 2, 16, PatternBytes(16, 18)),
        MakeBmp(33, 2, 1, PatternBytes(16, 19), {0, 0, 0, 0, 255, 255, 255, 0}),
    };
    uint32_t seed = 400;
    for (const Bytes& good : sources)
    {
        Mangle(
            good,
            [](const Bytes& file)
            {
                Bitmap::Load(ReaderOver(file));
                CreateImageLoader(StreamOver(file), true);
                uint32_t width = 0, height = 0;
                PeekHitmapBmpSize(*StreamOver(file), width, height);
            },
            seed++);
    }
}

TEST(DamagedFiles, PngAndJpegReadersSurvive)
{
    Mangle(
        EncodePng(8, 8, PatternBytes(8 * 8 * 4, 20)),
        [](const Bytes& file)
        {
            PNG::Load(ReaderOver(file));
            CreateImageLoader(StreamOver(file), false);
        },
        500);
    Mangle(
        EncodeJpeg(16, 16, PatternBytes(16 * 16 * 3, 21)),
        [](const Bytes& file)
        {
            JPG::Load(ReaderOver(file));
            CreateImageLoader(StreamOver(file), true);
        },
        501);
}
} // namespace Tovra::Test

/*
 * Builds small DDS, PVR and PKM images in memory, converts them to the stex container and checks
 * the result byte by byte or by loading it back into texture data. The offsets used throughout
 * follow one little-endian layout: a 28-byte header with the file size at 8, width at 16,
 * compression flag at 20, source kind at 21, level count at 22 and format at 24. A level follows
 * as stored size, raw size and data, so the first level's data begins at 36. Failure tests damage
 * one property of an otherwise usable input and check the logged message, so the log capture must
 * exist before the call it observes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "newrenderer/Source/ImageLoaders/DDSTexture.h"
#include "newrenderer/Source/ImageLoaders/ETCReader.h"
#include "newrenderer/Source/ImageLoaders/PVRReader.h"
#include "newrenderer/Source/ImageLoaders/Stex.h"
#include "newrenderer/Source/ImageLoaders/TextureData.h"
#include "platform/Source/IO/IStream.h"
#include "tests/images/ImagesTestSupport.h"
#include "tests/io/IoTestSupport.h"

namespace Tovra::Test
{
namespace
{
// The input must hold at least 28 bytes, or the end iterator passes the vector's end; the caller
// asserts the size first.
Bytes Header(const Bytes& stex)
{
    return Bytes(stex.begin(), stex.begin() + 28);
}
} // namespace

TEST(Stex, ConvertsUncompressedDxt1DdsToExactBytes)
{
    // DXT1 packs 4 x 4 pixels into 8 bytes, so 256 x 256 pixels take 64 * 64 * 8 = 32768 bytes.
    const Bytes level = PatternBytes(32768, 1);
    const Bytes dds = MakeDds(256, 256, "DXT1", level);
    Bytes stex;
    ASSERT_TRUE(ConvertToStex(dds, false, stex));

    ASSERT_EQ(stex.size(), 28u + 8u + 32768u);
    // Bytes 8 to 11 spell 0x8024 = 32804, which is 28 + 8 + 32768. The pairs 0, 1 at 16 and 18 are
    // the width and height, 256 in little-endian order.
    const Bytes expectedHeader = {'S', 'T', 'E', 'X', 1, 0, 1, 0, 0x24, 0x80, 0,   0,   28,  0,
                                  0,   0,   0,   1,   0, 1, 0, 2, 1,    0,    'D', 'X', 'T', '1'};
    EXPECT_EQ(Header(stex), expectedHeader);
    EXPECT_EQ(GetLE32(stex, 8), stex.size());
    EXPECT_EQ(GetLE32(stex, 28), 32768u);
    // Without compression the stored size at 28 and the raw size at 32 are equal.
    EXPECT_EQ(GetLE32(stex, 32), 32768u);
    EXPECT_TRUE(std::equal(level.begin(), level.end(), stex.begin() + 36));
}

TEST(Stex, DdsWithMipMapsStillGivesOneLevel)
{
    // Three levels of 16-byte DXT5 blocks, 1024 + 256 + 64 bytes. The first 1024 alone reach the
    // stex file.
    Bytes data = PatternBytes(8 * 8 * 16 + 4 * 4 * 16 + 2 * 2 * 16, 2);
    const Bytes dds = MakeDds(32, 32, "DXT5", data, 0, 3);
    Bytes stex;
    ASSERT_TRUE(ConvertToStex(dds, false, stex));
    EXPECT_EQ(stex[22], 1);
    EXPECT_EQ(stex.size(), 28u + 8u + 1024u);
}

TEST(Stex, CompressedLevelLoadsBackUnchanged)
{
    // The value changes once per 1024 bytes, which gives 16 long runs. Data this repetitive must
    // shrink, so the size comparison below does not depend on how well the compressor does.
    Bytes pixels(64 * 64 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>((i / 64) & 0xF0);
    const Bytes dds = MakeDds(64, 64, nullptr, pixels);
    Bytes stex;
    ASSERT_TRUE(ConvertToStex(dds, true, stex));
    EXPECT_EQ(stex[20], 1);
    EXPECT_EQ(GetLE32(stex, 24), 0x42475241u); // "ARGB"
    EXPECT_LT(stex.size(), pixels.size());
    EXPECT_EQ(GetLE32(stex, 8), stex.size());

    STextureData texture;
    ASSERT_TRUE(LoadStex(*StreamOver(stex), "tex.stex", true, texture));
    ASSERT_EQ(texture.levels.size(), 1u);
    EXPECT_EQ(texture.format, TEXTURE_ARGB32);
    EXPECT_EQ(texture.levels[0].data, pixels);
    EXPECT_EQ(texture.memorySize, pixels.size());
}

TEST(Stex, DdsConverterRefusesWhatItCannotUse)
{
    struct Case
    {
        const char* what;
        Bytes dds;
        const char* message; // null: refused silently
    };
    // The flag value 0x40 marks RGB data without the alpha-pixels bit, although the masks and
    // pixel data are still there.
    Bytes rgbWithoutAlpha = MakeDds(4, 4, nullptr, PatternBytes(64, 3), 0x40);
    Bytes noTextureCaps = MakeDds(4, 4, "DXT1", PatternBytes(8, 3));
    // Offset 108 is the capabilities field, counted from the start of the file with its 4-byte
    // magic. Clearing it removes the texture bit.
    PutLE32(noTextureCaps, 108, 0);
    Bytes wrongMasks = MakeDds(4, 4, nullptr, PatternBytes(64, 3));
    // Offset 104 is the alpha mask, so the pixels no longer match the one 32-bit layout these
    // tests convert.
    PutLE32(wrongMasks, 104, 0);
    Bytes cutHeader = MakeDds(4, 4, "DXT1", {});
    // A DDS file has 128 bytes before its pixels, so 100 bytes end inside the header.
    cutHeader.resize(100);
    // The last case needs 2 x 2 blocks of 8 bytes, 32 in all, and gets 31, so being one byte short
    // is enough to be refused.
    const Case cases[] = {
        {"RGB without the alpha flag", rgbWithoutAlpha, nullptr},
        {"no texture capability", noTextureCaps, nullptr},
        {"header cut short", cutHeader, nullptr},
        {"unknown four-character code", MakeDds(4, 4, "DXT2", PatternBytes(16, 3)), "Unsupported DDS format"},
        {"other masks", wrongMasks, "Unsupported DDS format"},
        {"zero width", MakeDds(0, 4, "DXT1", PatternBytes(8, 3)), "Unsupported DDS size"},
        {"width above the maximum", MakeDds(16388, 4, "DXT1", PatternBytes(8, 3)), "Unsupported DDS size"},
        {"level cut short", MakeDds(8, 8, "DXT1", PatternBytes(31, 3)), "DDS data ends"},
    };
    for (const Case& c : cases)
    {
        CLogCapture log;
        // The output starts non-empty so that the check below proves a refusal clears it.
        Bytes stex = {1, 2, 3};
        EXPECT_FALSE(DDSToStex(StreamOver(c.dds), false, stex)) << c.what;
        EXPECT_TRUE(stex.empty()) << c.what;
        if (c.message)
            EXPECT_TRUE(log.Contains(c.message)) << c.what;
        else
            EXPECT_EQ(log.Count(), 0u) << c.what;
    }
}

TEST(Stex, PartialDxtBlocksAtTheEdgesAreKept)
{
    // 10 x 10 needs 3 x 3 blocks, as the DDS file stores them.
    const Bytes level = PatternBytes(9 * 8, 4);
    Bytes stex;
    ASSERT_TRUE(ConvertToStex(MakeDds(10, 10, "DXT1", level), false, stex));
    // Rounding 10 / 4 down would give 2 x 2 blocks and 32 bytes, losing the right and bottom
    // edges.
    EXPECT_EQ(GetLE32(stex, 32), 72u);
    STextureData texture;
    ASSERT_TRUE(LoadStex(*StreamOver(stex), "ten", false, texture));
    EXPECT_EQ(texture.format, TEXTURE_DXT1);
    EXPECT_EQ(texture.levels[0].data, level);
}

TEST(Stex, PvrConvertsWithFormatAndAlphaBit)
{
    const Bytes pixels = PatternBytes(8 * 4 * 2, 5);
    Bytes stex;
    ASSERT_TRUE(ConvertToStex(MakePvr(8, 4, 0x11, pixels), false, stex)); // RGBA 5551
    EXPECT_EQ(stex[21], STEX_SOURCE_PVR);
    // Pixel type 0x11 is stored as format 1. The alpha mask is 0 here, so the top bit stays clear.
    EXPECT_EQ(GetLE32(stex, 24), 1u);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), stex.begin() + 36));

    // Pixel type 0x10 is stored as format 0, and a non-zero alpha mask sets bit 31, which leaves
    // 0x80000000. Reusing the vector also shows that a conversion replaces the earlier output.
    ASSERT_TRUE(ConvertToStex(MakePvr(8, 4, 0x10, pixels, 0xF), false, stex));
    EXPECT_EQ(GetLE32(stex, 24), 0x80000000u);
}

TEST(Stex, PvrHeaderRulesRejectWithTheirMessages)
{
    struct Case
    {
        const char* what;
        Bytes pvr;
        const char* message;
    };
    const Bytes rgba = PatternBytes(4 * 4 * 4, 6);
    const Case cases[] = {
        {"two surfaces", MakePvr(4, 4, 0x12, rgba, 0, 2), "PVR: Unsupported number of surfaces."},
        {"environment map without surfaces", MakePvr(4, 4, 0x12, rgba, 0, 0, 0x1000),
         "PVR: Unsupported number of surfaces."},
        {"twiddled RGBA 8888", MakePvr(4, 4, 0x12, rgba, 0, 1, 0x200), "Texture should be untwiddled."},
        {"pixel type 0x1A", MakePvr(4, 4, 0x1A, rgba), "Unknown pixel format."},
        {"header size 48", MakePvr(4, 4, 0x12, rgba, 0, 1, 0, 48), "Not a valid PVR."},
        {"zero height", MakePvr(4, 0, 0x12, rgba), "PVR: Unsupported texture size"},
        {"data cut short", MakePvr(4, 4, 0x12, Bytes(rgba.begin(), rgba.end() - 1)),
         "PVR: Unexpected end of file."},
    };
    for (const Case& c : cases)
    {
        CLogCapture log;
        PVRReadGfxStream reader(StreamOver(c.pvr));
        uint32_t width = 0, height = 0, format = 0;
        bool alpha = false;
        Bytes data;
        // The height comes before the width here, while LoadETCImpl takes the width first. Both
        // are uint32_t, so swapped arguments would still compile.
        EXPECT_FALSE(LoadPVRImpl(reader, height, width, format, alpha, data, false, false)) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;

        CLogCapture quietLog;
        // The first attempt has already read from its stream, so the quiet one needs a new reader.
        // Its last argument, true, suppresses the messages but not the refusal.
        PVRReadGfxStream quietReader(StreamOver(c.pvr));
        EXPECT_FALSE(LoadPVRImpl(quietReader, height, width, format, alpha, data, false, true)) << c.what;
        EXPECT_EQ(quietLog.Count(), 0u) << c.what;
        Bytes stex;
        EXPECT_FALSE(ConvertToStex(c.pvr, false, stex)) << c.what;
    }
}

TEST(Stex, OldPvrHeaderKeepsTheFirstDataBytes)
{
    const Bytes pixels = PatternBytes(4 * 4 * 4, 7);
    CLogCapture log;
    // A 44-byte header lacks the last 8 bytes of the 52-byte one. Skipping 52 bytes regardless
    // would swallow the first two pixels and leave 56 of the 64 data bytes.
    PVRReadGfxStream reader(StreamOver(MakePvr(4, 4, 0x12, pixels, 0, 0, 0, 44)));
    uint32_t width = 0, height = 0, format = 0;
    // Starts as true so that the final check proves the loader writes false when the alpha mask is
    // 0.
    bool alpha = true;
    Bytes data;
    ASSERT_TRUE(LoadPVRImpl(reader, height, width, format, alpha, data, false, false));
    EXPECT_TRUE(log.Contains("This is an old PVR - you can use PVRTexTool to update its header."));
    EXPECT_EQ(data, pixels);
    EXPECT_EQ(format, 2u);
    EXPECT_FALSE(alpha);
}

TEST(Stex, PkmConvertsAndRejectsMismatchedSizes)
{
    const Bytes blocks = PatternBytes(2 * 2 * 8, 8);
    Bytes stex;
    ASSERT_TRUE(ConvertToStex(MakePkm(8, 8, blocks), false, stex));
    EXPECT_EQ(stex[21], STEX_SOURCE_ETC);
    EXPECT_EQ(GetLE32(stex, 24), 1u);
    EXPECT_TRUE(std::equal(blocks.begin(), blocks.end(), stex.begin() + 36));

    CLogCapture log;
    // The stored size is 12 x 8 and the image size 10 x 8. Although 10 pixels do need three
    // blocks, 12 pixels wide, the two sizes must be equal for the file to be accepted.
    ETCReadGfxStream reader(StreamOver(MakePkm(12, 8, PatternBytes(3 * 2 * 8, 8), 10, 8)));
    uint32_t width = 0, height = 0, format = 0;
    bool alpha = false;
    Bytes data;
    EXPECT_FALSE(LoadETCImpl(reader, width, height, format, alpha, data, false, false));
    EXPECT_TRUE(log.Contains("ETC1 texture size different from image size: img(12 x 8), tex(10 x 8)"));
    EXPECT_FALSE(ConvertToStex(MakePkm(12, 8, PatternBytes(3 * 2 * 8, 8), 10, 8), false, stex));

    Bytes version = MakePkm(8, 8, blocks);
    // Byte 4, just after the four magic bytes, is the major version digit.
    version[4] = '2';
    ETCReadGfxStream versionReader(StreamOver(version));
    EXPECT_FALSE(LoadETCImpl(versionReader, width, height, format, alpha, data, false, false));
    EXPECT_TRUE(log.Contains("The PKM file is not of version 1.0 but of version 2.0."));
}

TEST(Stex, PeeksReadOnlyTheHeaderAndRestorePosition)
{
    Bytes stex;
    ASSERT_TRUE(ConvertToStex(MakeDds(8, 4, "DXT1", PatternBytes(16, 9)), false, stex));
    const Bytes pvr = MakePvr(16, 8, 0x16, PatternBytes(128, 9));
    const Bytes pkm = MakePkm(12, 4, PatternBytes(24, 9));
    uint16_t width = 0, height = 0;

    auto stexStream = StreamOver(stex);
    stexStream->Seek(0, SEEK_ORIGIN_BEGIN);
    ASSERT_TRUE(PeekStexSize(*stexStream, width, height));
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 4);
    // The position is back at the start, so the same stream can be handed on to a loader.
    EXPECT_EQ(stexStream->Tell(), 0u);

    auto pvrStream = StreamOver(pvr);
    ASSERT_TRUE(PeekPvrSize(*pvrStream, width, height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(pvrStream->Tell(), 0u);

    auto pkmStream = StreamOver(pkm);
    ASSERT_TRUE(PeekPkmSize(*pkmStream, width, height));
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 4);
    EXPECT_EQ(pkmStream->Tell(), 0u);

    // One extra byte makes the stream longer than the size written at offset 8, and that alone
    // makes the peek fail.
    Bytes longer = stex;
    longer.push_back(0);
    EXPECT_FALSE(PeekStexSize(*StreamOver(longer), width, height));
    EXPECT_FALSE(PeekPvrSize(*StreamOver(pkm), width, height));
    EXPECT_FALSE(PeekPkmSize(*StreamOver(pvr), width, height));
}

TEST(Stex, LoaderRefusesDamagedLevels)
{
    Bytes pixels(16 * 16 * 4, 0x55);
    Bytes compressed;
    ASSERT_TRUE(ConvertToStex(MakeDds(16, 16, nullptr, pixels), true, compressed));
    Bytes raw;
    ASSERT_TRUE(ConvertToStex(MakeDds(16, 16, nullptr, pixels), false, raw));

    struct Case
    {
        const char* what;
        Bytes file;
        const char* message;
    };
    Bytes badBlock = compressed;
    badBlock[36] = 0xFF; // a literal run far longer than the block
    Bytes shortRaw = compressed;
    // Claims 1020 raw bytes where 16 x 16 pixels of 4 bytes need 1024.
    PutLE32(shortRaw, 32, 16 * 16 * 4 - 4);
    Bytes hugeRaw = compressed;
    // The claimed size is about 268 million bytes. It is refused by comparison with the 1024
    // needed, so the message differs from that of a failed decompression.
    PutLE32(hugeRaw, 32, 0x0FFFFFF0);
    Bytes storedPastEnd = raw;
    // The file holds 1024 stored bytes and the level now claims 1025.
    PutLE32(storedPastEnd, 28, GetLE32(raw, 28) + 1);
    Bytes newer = raw;
    newer[4] = 2;
    Bytes zeroWidth = raw;
    PutLE16(zeroWidth, 16, 0);
    Bytes twoLevels = raw;
    // The file still ends after level 0, so reading a header for level 1 fails.
    twoLevels[22] = 2;
    Bytes unknownKind = raw;
    // Adding 0x100 raises the second stored character by one, giving a code the loader does not
    // know.
    PutLE32(unknownKind, 24, 0x31545844 + 0x100); // "DXU1"
    const Case cases[] = {
        {"damaged LZ4 block", badBlock, "Decompress fail for 'tex'"},
        {"raw size below the format's need", shortRaw, "holds 1020 bytes where 1024 are needed"},
        {"raw size no block could give", hugeRaw, "where 1024 are needed"},
        {"stored size past the end", storedPastEnd, "runs past the end of the file"},
        {"version 2", newer,
         "Can't load texture 'tex', only versions up to 1 are supported, file version is 2"},
        {"zero width", zeroWidth, "its size is not supported"},
        {"second level missing", twoLevels, "level 1 runs past the end of the file"},
        {"unknown DDS format", unknownKind, "Unknown DDS format for 'tex'"},
    };
    for (const Case& c : cases)
    {
        CLogCapture log;
        STextureData texture;
        EXPECT_FALSE(LoadStex(*StreamOver(c.file), "tex", true, texture)) << c.what;
        // Matters most for the missing second level: level 0 is readable there, yet it must not be
        // left behind in a failed result.
        EXPECT_TRUE(texture.levels.empty()) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
    }
}

TEST(Stex, LoaderConvertsPvrAndEtcLevelsToArgb)
{
    const Bytes pixels4444 = {0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0}; // 0xF00F little-endian
    Bytes stex;
    ASSERT_TRUE(ConvertToStex(MakePvr(2, 2, 0x10, pixels4444), true, stex));
    STextureData texture;
    ASSERT_TRUE(LoadStex(*StreamOver(stex), "pvr", false, texture));
    ASSERT_EQ(texture.levels.size(), 1u);
    // Counts the four 2-byte source pixels, not the wider ARGB pixels they become.
    EXPECT_EQ(texture.memorySize, 8u);
    // From 0xF00F the red and alpha nibbles are F and widen to FF, while green and blue stay 0. In
    // ARGB order that is 0xFFFF0000.
    EXPECT_EQ(GetLE32(texture.levels[0].data, 0), 0xFFFF0000u);

    ASSERT_TRUE(ConvertToStex(MakePvr(2, 2, 0x11, Bytes(8, 0)), false, stex)); // 5551: no back end loads it
    CLogCapture log;
    EXPECT_FALSE(LoadStex(*StreamOver(stex), "five", false, texture));
    EXPECT_TRUE(log.Contains("Unknown pvr format for 'five'"));
}

TEST(Stex, NotStexFailsSilently)
{
    CLogCapture log;
    STextureData texture;
    // Data that is not stex at all is refused without a message, unlike a damaged stex file, which
    // is reported.
    EXPECT_FALSE(LoadStex(*StreamOver(MakeDds(4, 4, "DXT1", PatternBytes(8, 1))), "x", false, texture));
    EXPECT_FALSE(LoadStex(*StreamOver(Bytes{}), "x", false, texture));
    Bytes empty;
    // One empty vector serves as both source and output.
    EXPECT_FALSE(ConvertToStex(empty, false, empty));
    EXPECT_EQ(log.Count(), 0u);
}

TEST(Stex, DdsTextureLoaderReadsMipLevels)
{
    // DXT5 levels of 8, 4 and 2 pixels take 64 + 16 + 16 bytes, because the 2 x 2 level still
    // fills a whole block.
    const Bytes data = PatternBytes(2 * 2 * 16 + 16 + 16, 10);
    STextureData texture;
    ASSERT_TRUE(LoadDDSTexture(*StreamOver(MakeDds(8, 8, "DXT5", data, 0, 2)), "mips", true, texture));
    ASSERT_EQ(texture.levels.size(), 3u);
    EXPECT_EQ(texture.format, TEXTURE_DXT5);
    EXPECT_EQ(texture.memorySize, data.size());
    EXPECT_EQ(texture.levels[2].width, 2u);

    CLogCapture log;
    // The header now promises more levels than the 96 bytes hold. Levels 0 to 2 use them up, so
    // level 3 is the first to fail.
    EXPECT_FALSE(LoadDDSTexture(*StreamOver(MakeDds(8, 8, "DXT5", data, 0, 5)), "mips", true, texture));
    EXPECT_TRUE(log.Contains("level 3 runs past the end of the file"));
    // With false the loader takes the top level alone, 64 bytes. The texture was used before, so
    // this also shows that memorySize starts afresh for a new load.
    ASSERT_TRUE(LoadDDSTexture(*StreamOver(MakeDds(8, 8, "DXT5", data, 0, 2)), "mips", false, texture));
    EXPECT_EQ(texture.memorySize, 64u);
}
} // namespace Tovra::Test

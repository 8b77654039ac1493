// What the null back end makes of PVR and PKM texture files and of buffer sizes: the measuring it shares
// with the hardware back end through the texture-file readers and the buffer size rule.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <random>

#include "newrenderer/Source/ImageLoaders/ETCReader.h"
#include "newrenderer/Source/ImageLoaders/ImageCodecs.h"
#include "newrenderer/Source/ImageLoaders/PVRReader.h"
#include "newrenderer/Source/ImageLoaders/Stex.h"
#include "newrenderer/Source/ImageLoaders/TextureData.h"
#include "newrenderer/Source/ImageLoaders/TextureDecoders.h"
#include "newrenderer/Source/ImageLoaders/TextureLimits.h"
#include "newrenderer/Source/LowLevel/Null/cNullResources.h"
#include "newrenderer/Source/ResourceManagers/CGfxImageManager.h"
#include "tests/images/ImagesTestSupport.h"
#include "tests/renderer/RendererTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/PngBytes.h"

namespace Tovra::Test
{
namespace
{
class NullBackEndFilesTest : public CNullRendererFixture
{
};

uint32_t ReadBigEndian32(const Bytes& bytes, size_t at)
{
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

// Where the chunk of this type starts (its length field) in a PNG file.
size_t FindPngChunk(const Bytes& png, const char* type)
{
    for (size_t at = 8; at + 12 <= png.size(); at += 12 + ReadBigEndian32(png, at))
        if (std::memcmp(png.data() + at + 4, type, 4) == 0)
            return at;
    ADD_FAILURE() << "no " << type << " chunk";
    return 0;
}

// Writes the chunk's checksum again after its bytes were changed.
void ResealPngChunk(Bytes& png, size_t at)
{
    const uint32_t length = ReadBigEndian32(png, at);
    const uint32_t crc = static_cast<uint32_t>(crc32(0, png.data() + at + 4, length + 4));
    for (int shift = 0; shift < 4; ++shift)
        png[at + 8 + length + static_cast<size_t>(shift)] = static_cast<uint8_t>(crc >> (24 - 8 * shift));
}

TEST_F(NullBackEndFilesTest, MeasuresPvrAndPkmTexturesByTheirReadData)
{
    struct SCase
    {
        const char* name;
        Bytes file;
        int32_t width;
        int32_t height;
        uint32_t memory;
    };
    const SCase cases[] = {
        // Only the size of what the readers give back is kept: pixels, PVRTC data and ETC1 blocks as stored.
        {"rgba4444.pvr", MakePvr(4, 2, 0x10, PatternBytes(16, 1)), 4, 2, 16},
        {"old_header.pvr", MakePvr(4, 4, 0x12, PatternBytes(64, 2), 0, 1, 0, 44), 4, 4, 64},
        {"pvrtc4.pvr", MakePvr(8, 8, 0x19, PatternBytes(PVRTCDataSize(false, 8, 8), 3)), 8, 8, 32},
        {"blocks.pkm", MakePkm(8, 4, PatternBytes(16, 4)), 8, 4, 16},
    };
    for (const SCase& row : cases)
    {
        engineFileSystem->Add(row.name, row.file);
        const std::shared_ptr<cTexture> texture = renderer->LoadTexture(row.name);
        ASSERT_NE(texture, nullptr) << row.name;
        EXPECT_EQ(texture->GetWidth(), row.width) << row.name;
        EXPECT_EQ(texture->GetHeight(), row.height) << row.name;
        EXPECT_EQ(texture->GetMemorySize(), row.memory) << row.name;
        EXPECT_EQ(texture->GetFormat(), TEXTURE_ARGB32) << row.name;
    }
}

// An image takes its size from the file's header before its texture loads: for every kind of file the size
// is the one the load measures, whichever kind's header is looked for first, and a file that starts as a PNG
// and is cut in its header is refused by both.
TEST_F(NullBackEndFilesTest, AnImageMeasuresEveryKindOfFileAsItsTextureLoadsIt)
{
    Bytes stex;
    ASSERT_TRUE(ConvertToStex(MakeDds(8, 4, "DXT1", PatternBytes(16, 8)), false, stex));
    const Bytes png = EncodePng(6, 4, PatternBytes(6 * 4 * 4, 9));
    struct SCase
    {
        const char* name;
        Bytes file;
        uint32_t width;
        uint32_t height;
    };
    const SCase cases[] = {
        {"container.stex", stex, 8, 4},
        {"rgba4444.pvr", MakePvr(4, 2, 0x10, PatternBytes(16, 1)), 4, 2},
        {"blocks.pkm", MakePkm(8, 4, PatternBytes(16, 4)), 8, 4},
        {"picture.png", png, 6, 4},
        {"photo.jpg", EncodeJpeg(5, 3, PatternBytes(5 * 3 * 3, 10)), 5, 3},
        {"cut_header.png", Bytes(png.begin(), png.begin() + 20), 0, 0},
    };
    CGfxImageManager images;
    for (const SCase& row : cases)
    {
        engineFileSystem->Add(row.name, row.file);
        const std::shared_ptr<CGfxImage> image = images.Create(row.name);
        const std::shared_ptr<cTexture> texture = renderer->LoadTexture(row.name);
        if (row.width == 0)
        {
            EXPECT_EQ(image, nullptr) << row.name;
            EXPECT_EQ(texture, nullptr) << row.name;
            continue;
        }
        ASSERT_NE(image, nullptr) << row.name;
        ASSERT_NE(texture, nullptr) << row.name;
        EXPECT_EQ(image->GetTextureWidth(), row.width) << row.name;
        EXPECT_EQ(image->GetTextureHeight(), row.height) << row.name;
        EXPECT_EQ(texture->GetWidth(), static_cast<int32_t>(row.width)) << row.name;
        EXPECT_EQ(texture->GetHeight(), static_cast<int32_t>(row.height)) << row.name;
    }
}

TEST_F(NullBackEndFilesTest, CutOrMissingTextureFilesLoadNothing)
{
    const Bytes pvr = MakePvr(4, 4, 0x12, PatternBytes(64, 5));
    const Bytes pkm = MakePkm(8, 8, PatternBytes(32, 6));
    engineFileSystem->Add("cut.pvr", Bytes(pvr.begin(), pvr.end() - 1));
    engineFileSystem->Add("cut.pkm", Bytes(pkm.begin(), pkm.end() - 1));
    CCapturedLog log;
    for (const char* name : {"cut.pvr", "cut.pkm", "missing.pvr"})
    {
        EXPECT_EQ(renderer->LoadTexture(name), nullptr) << name;
        EXPECT_TRUE(log.HasLine(std::string("Renderer: Can't load texture '") + name + "'")) << name;
    }

    // The readers over a named file leave no data behind when the file is not there.
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> data = {1, 2, 3};
    EXPECT_FALSE(LoadPVRFile("missing.pvr", height, width, format, hasAlpha, data, false, true));
    EXPECT_TRUE(data.empty());
    data = {1, 2, 3};
    EXPECT_FALSE(LoadETCFile("missing.pkm", width, height, format, hasAlpha, data, false, true));
    EXPECT_TRUE(data.empty());
}

TEST_F(NullBackEndFilesTest, MipMapsAreRefusedForWholePictureFormats)
{
    engineFileSystem->Add("a.pvr", MakePvr(4, 4, 0x12, PatternBytes(64, 7)));
    engineFileSystem->Add("a.pkm", MakePkm(4, 4, PatternBytes(8, 8)));
    const std::shared_ptr<cNullTexture> texture = MakeRendererTexture<cNullTexture>();
    CCapturedLog log;
    EXPECT_FALSE(texture->TryLoadPVR("a.pvr", true));
    EXPECT_FALSE(texture->TryLoadETC("a.pkm", true));
    EXPECT_TRUE(log.HasLine("Renderer: We don't support mipmaps in PVR format"));
    EXPECT_TRUE(log.HasLine("Renderer: We don't support mipmaps in ECT format"));
    EXPECT_TRUE(texture->TryLoadPVR("a.pvr", false));
    EXPECT_TRUE(texture->TryLoadETC("a.pkm", false));
}

// A headless run must see the same texture a player's does: same size, format and memory as the shared
// reader gives.
TEST_F(NullBackEndFilesTest, ContainerFilesMeasureAsTheSharedReaderReadsThem)
{
    struct SCase
    {
        const char* name;
        Bytes source;
    };
    const SCase cases[] = {
        {"dxt1.stex", MakeDds(16, 8, "DXT1", PatternBytes(64, 1))},
        {"dxt3.stex", MakeDds(8, 8, "DXT3", PatternBytes(64, 2))},
        {"dxt5.stex", MakeDds(12, 4, "DXT5", PatternBytes(48, 3))},
        {"argb.stex", MakeDds(4, 4, nullptr, PatternBytes(64, 4))},
        {"rgba4444.stex", MakePvr(4, 2, 0x10, PatternBytes(16, 5))},
        {"rgba8888.stex", MakePvr(2, 2, 0x12, PatternBytes(16, 6))},
        {"pvrtc4.stex", MakePvr(8, 8, 0x19, PatternBytes(PVRTCDataSize(false, 8, 8), 7))},
        {"etc1.stex", MakePkm(8, 4, PatternBytes(16, 8))},
    };
    for (const bool compress : {false, true})
        for (const SCase& row : cases)
        {
            const std::string name = std::string(compress ? "lz4_" : "") + row.name;
            Bytes stex;
            ASSERT_TRUE(ConvertToStex(row.source, compress, stex)) << name;
            STextureData shared;
            ASSERT_TRUE(LoadStex(*StreamOver(stex), name.c_str(), true, shared)) << name;

            engineFileSystem->Add(name, stex);
            const std::shared_ptr<cTexture> texture = renderer->LoadTexture(name);
            ASSERT_NE(texture, nullptr) << name;
            EXPECT_EQ(texture->GetWidth(), static_cast<int32_t>(shared.width)) << name;
            EXPECT_EQ(texture->GetHeight(), static_cast<int32_t>(shared.height)) << name;
            EXPECT_EQ(texture->GetFormat(), shared.format) << name;
            EXPECT_EQ(texture->GetMemorySize(), shared.memorySize) << name;
        }
}

// Both back ends read containers through the same readers, in the same order and with mip maps where the
// hardware back end asks for them, so a headless run takes and refuses what a player's renderer does.
TEST_F(NullBackEndFilesTest, ContainerFilesAreTakenAndRefusedAsTheHardwareBackEndDoes)
{
    Bytes stex;
    ASSERT_TRUE(ConvertToStex(MakeDds(8, 8, "DXT1", PatternBytes(32, 1)), false, stex));
    Bytes wrongMagic = stex;
    wrongMagic[0] ^= 0xFF;
    Bytes wrongLevelSize = stex;
    wrongLevelSize[32] ^= 0x01; // the first level record's decoded size: 33 bytes where 32 are stored
    struct SCase
    {
        const char* name;
        Bytes file;
        bool loads;
        uint32_t memory;
    };
    const SCase cases[] = {
        {"good.stex", stex, true, 32},
        {"wrong_magic.stex", wrongMagic, false, 0},
        {"wrong_level_size.stex", wrongLevelSize, false, 0},
        // 8 x 8, 4 x 4, 2 x 2 and 1 x 1 blocks of DXT1: the whole chain, not only the first level.
        {"chain.dds", MakeDds(8, 8, "DXT1", PatternBytes(56, 2), 0, 3), true, 56},
    };
    CCapturedLog log;
    for (const SCase& row : cases)
    {
        engineFileSystem->Add(row.name, row.file);
        const std::shared_ptr<cTexture> texture = renderer->LoadTexture(row.name);
        ASSERT_EQ(texture != nullptr, row.loads) << row.name;
        if (!texture)
            continue;
        EXPECT_EQ(texture->GetMemorySize(), row.memory) << row.name;
        EXPECT_EQ(texture->GetFormat(), TEXTURE_DXT1) << row.name;
    }
    EXPECT_TRUE(
        log.Has("Can't load texture 'wrong_level_size.stex', level 0 holds 33 bytes where 32 are needed"));
}

TEST_F(NullBackEndFilesTest, ContainerFilesOfAFormatNoReaderKnowsAreRefusedWithTheReadersReason)
{
    Bytes stex;
    ASSERT_TRUE(ConvertToStex(MakePvr(2, 2, 0x11, Bytes(8, 0)), false, stex)); // RGBA 5551
    engineFileSystem->Add("five.stex", stex);
    CCapturedLog log;
    EXPECT_EQ(renderer->LoadTexture("five.stex"), nullptr);
    // The container reader's reason, as the hardware back end logs it, and the renderer's own line.
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines())
        if (line.find("five.stex") != std::string::npos)
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Unknown pvr format for 'five.stex'");
    EXPECT_TRUE(log.Has("Renderer: Can't load texture 'five.stex'"));
}

TEST_F(NullBackEndFilesTest, PngTexturesMeasureAsTheDecoderSizesThem)
{
    struct SCase
    {
        const char* name;
        uint32_t width;
        uint32_t height;
    };
    const SCase cases[] = {{"dot.png", 1, 1}, {"wide.png", 17, 3}, {"tall.png", 2, 40}};
    for (const SCase& row : cases)
    {
        const Bytes png =
            EncodePng(row.width, row.height, PatternBytes(size_t{row.width} * row.height * 4, 9));
        SDecodedImage decoded;
        std::string error;
        ASSERT_TRUE(DecodePng(png.data(), png.size(), PIXEL_ORDER_BGRA, decoded, error)) << row.name;

        engineFileSystem->Add(row.name, png);
        const std::shared_ptr<cTexture> texture = renderer->LoadTexture(row.name);
        ASSERT_NE(texture, nullptr) << row.name;
        EXPECT_EQ(texture->GetWidth(), static_cast<int32_t>(decoded.width)) << row.name;
        EXPECT_EQ(texture->GetHeight(), static_cast<int32_t>(decoded.height)) << row.name;
        EXPECT_EQ(texture->GetMemorySize(), decoded.width * decoded.height * 4) << row.name;
        EXPECT_EQ(texture->GetFormat(), TEXTURE_ARGB32) << row.name;
    }

    // The decoder needs nothing after the image data, so a file cut right there is measured too.
    const Bytes whole = EncodePng(3, 3, PatternBytes(3 * 3 * 4, 12));
    const size_t pixels = FindPngChunk(whole, "IDAT");
    const Bytes noEnd(whole.begin(),
                      whole.begin() + static_cast<ptrdiff_t>(pixels + 12 + ReadBigEndian32(whole, pixels)));
    SDecodedImage decoded;
    std::string error;
    ASSERT_TRUE(DecodePng(noEnd.data(), noEnd.size(), PIXEL_ORDER_BGRA, decoded, error));
    engineFileSystem->Add("no_end.png", noEnd);
    const std::shared_ptr<cTexture> texture = renderer->LoadTexture("no_end.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 3);
}

// A headless run must refuse the damaged pictures a player's renderer refuses, although it does not decode.
TEST_F(NullBackEndFilesTest, DamagedPngTexturesAreRefusedAsTheDecoderRefusesThem)
{
    const Bytes good = EncodePng(6, 4, PatternBytes(6 * 4 * 4, 10));
    const size_t header = FindPngChunk(good, "IHDR");
    const size_t pixels = FindPngChunk(good, "IDAT");
    const size_t end = pixels + 12 + ReadBigEndian32(good, pixels);

    Bytes headerChanged = good;
    headerChanged[header + 8 + 3] ^= 0x01; // width, checksum left as it was
    Bytes pixelsChanged = good;
    pixelsChanged[pixels + 8 + 2] ^= 0x40;
    Bytes hugeWidth = good;
    hugeWidth[header + 8] = 0x7F;
    ResealPngChunk(hugeWidth, header);
    struct SCase
    {
        const char* name;
        Bytes file;
    };
    // Compressed pixels long enough for the checksum's wide path, changed deep inside.
    std::mt19937 random(7);
    Bytes noise(64 * 64 * 4);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    Bytes largePixelsChanged = EncodePng(64, 64, noise);
    const size_t largePixels = FindPngChunk(largePixelsChanged, "IDAT");
    ASSERT_GT(ReadBigEndian32(largePixelsChanged, largePixels), 4096u);
    largePixelsChanged[largePixels + 8 + 3001] ^= 0x04;
    const SCase cases[] = {
        {"header_changed.png", headerChanged},
        {"pixels_changed.png", pixelsChanged},
        {"large_pixels_changed.png", largePixelsChanged},
        {"too_wide.png", hugeWidth},
        {"cut_in_pixels.png", Bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(pixels + 20))},
        {"cut_in_checksum.png", Bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(end - 2))},
        {"signature_only.png", Bytes(good.begin(), good.begin() + 8)},
    };
    CCapturedLog log;
    for (const SCase& row : cases)
    {
        SDecodedImage decoded;
        std::string error;
        EXPECT_FALSE(DecodePng(row.file.data(), row.file.size(), PIXEL_ORDER_BGRA, decoded, error))
            << row.name;

        engineFileSystem->Add(row.name, row.file);
        EXPECT_EQ(renderer->LoadTexture(row.name), nullptr) << row.name;
        EXPECT_TRUE(log.HasLine(std::string("Renderer: Can't load texture '") + row.name + "'")) << row.name;
    }
}

// The chunk checksum is zlib's CRC-32 whichever path computes it: every length around the wide path's
// start, its 16- and 64-byte steps and their tails, any alignment, any running value, and a long run.
TEST(PngChecksum, Crc32IsZlibsForEveryLengthAlignmentAndRunningValue)
{
    std::mt19937 random(26);
    Bytes bytes(1 << 20);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    for (uint32_t start : {0u, 0xFFFFFFFFu, 0x12345678u})
    {
        for (size_t offset : {0u, 1u, 7u, 13u})
        {
            for (size_t size = 0; size <= 1100; ++size)
            {
                const uint32_t expected =
                    static_cast<uint32_t>(crc32_z(start, bytes.data() + offset, size));
                ASSERT_EQ(Crc32(start, bytes.data() + offset, size), expected)
                    << "start " << start << " offset " << offset << " size " << size;
            }
        }
    }
    EXPECT_EQ(Crc32(0, bytes.data(), bytes.size()), static_cast<uint32_t>(crc32_z(0, bytes.data(), bytes.size())));
    // The check value of the polynomial: "123456789".
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc32(0, check, sizeof check), 0xCBF43926u);
    // Split anywhere, the running value carries on.
    const uint32_t first = Crc32(0, bytes.data(), 5000);
    EXPECT_EQ(Crc32(first, bytes.data() + 5000, 70000), Crc32(0, bytes.data(), 75000));
}

// The pixels are never inflated: a compressed stream that is wrong inside chunks whose checksums are right
// still measures (only decoding could find it, and nothing here keeps pixels).
TEST_F(NullBackEndFilesTest, PngIsMeasuredWithoutInflatingItsPixels)
{
    Bytes png = EncodePng(5, 5, PatternBytes(5 * 5 * 4, 11));
    const size_t pixels = FindPngChunk(png, "IDAT");
    png[pixels + 8] ^= 0xFF; // the stream's first byte: no longer a deflate stream
    ResealPngChunk(png, pixels);
    SDecodedImage decoded;
    std::string error;
    ASSERT_FALSE(DecodePng(png.data(), png.size(), PIXEL_ORDER_BGRA, decoded, error));

    engineFileSystem->Add("unread.png", png);
    const std::shared_ptr<cTexture> texture = renderer->LoadTexture("unread.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 5);
    EXPECT_EQ(texture->GetMemorySize(), 5u * 5u * 4u);
}

// A PNG's header is measured as libpng's reader takes it, also where the usual layout (header, then the image
// data at once) is checked without it: every colour type and depth, every method value, sizes at the limits,
// a header of another length or checksum, another chunk first, a palette with and without its chunk, and
// image data that claims more than the reader takes.
TEST(PngMeasure, HeadersAreTakenAsLibpngsReaderTakesThem)
{
    const auto header = [](uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, uint8_t compression,
                           uint8_t filter, uint8_t interlace)
    {
        Bytes fields = PngHeaderData(width, height);
        fields[8] = depth;
        fields[9] = colour;
        fields[10] = compression;
        fields[11] = filter;
        fields[12] = interlace;
        return fields;
    };
    const Bytes signature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const Bytes pixels = PngStoredImageData(2, 2);
    // The signature, the chunks before the image data, then the image data and the end.
    const auto file = [&](const std::vector<std::pair<const char*, Bytes>>& before, bool checksums = true)
    {
        Bytes png = signature;
        for (const auto& [type, data] : before)
            AppendPngChunk(png, type, data, checksums);
        AppendPngChunk(png, "IDAT", pixels);
        AppendPngChunk(png, "IEND", {});
        return png;
    };
    struct SCase
    {
        std::string name;
        Bytes png;
        // Whether the image data lies whole in the file with its checksums right.
        bool pixelsWhole = true;
    };
    std::vector<SCase> cases;
    for (uint8_t colour = 0; colour <= 7; ++colour)
    {
        for (int depth : {0, 1, 2, 3, 4, 8, 16, 32})
        {
            cases.push_back(SCase{"colour " + std::to_string(colour) + " depth " + std::to_string(depth),
                               file({{"IHDR", header(2, 2, static_cast<uint8_t>(depth), colour, 0, 0, 0)}})});
        }
    }
    for (int number : {1, 2, 64, 255})
    {
        const auto value = static_cast<uint8_t>(number);
        const std::string named = std::to_string(number);
        cases.push_back(SCase{"compression " + named, file({{"IHDR", header(2, 2, 8, 6, value, 0, 0)}})});
        cases.push_back(SCase{"filter " + named, file({{"IHDR", header(2, 2, 8, 6, 0, value, 0)}})});
        cases.push_back(SCase{"interlace " + named, file({{"IHDR", header(2, 2, 8, 6, 0, 0, value)}})});
    }
    for (const auto& [width, height] : std::vector<std::pair<uint32_t, uint32_t>>{
             {0, 2}, {2, 0}, {16384, 1}, {1, 16384}, {16385, 1}, {1, 16385}, {1000001, 1}, {0x80000000u, 1}})
    {
        cases.push_back(SCase{"size " + std::to_string(width) + "x" + std::to_string(height),
                           file({{"IHDR", header(width, height, 8, 6, 0, 0, 0)}})});
    }
    const Bytes plain = header(2, 2, 8, 6, 0, 0, 0);
    Bytes longer = plain;
    longer.push_back(0);
    cases.push_back(SCase{"header of 14 bytes", file({{"IHDR", longer}})});
    cases.push_back(SCase{"header of 12 bytes", file({{"IHDR", Bytes(plain.begin(), plain.end() - 1)}})});
    cases.push_back(SCase{"header checksum wrong", file({{"IHDR", plain}}, false)});
    cases.push_back(SCase{"text before the header", file({{"tEXt", {'a', 0, 'b'}}, {"IHDR", plain}})});
    cases.push_back(SCase{"text after the header", file({{"IHDR", plain}, {"tEXt", {'a', 0, 'b'}}})});
    cases.push_back(SCase{"palette with its chunk",
                       file({{"IHDR", header(2, 2, 8, 3, 0, 0, 0)}, {"PLTE", {1, 2, 3, 4, 5, 6}}})});
    cases.push_back(SCase{"palette chunk in a grey picture",
                       file({{"IHDR", header(2, 2, 8, 0, 0, 0, 0)}, {"PLTE", {1, 2, 3}}})});
    // Image data that claims more than the reader takes, cut where the claim starts.
    Bytes claim = signature;
    AppendPngChunk(claim, "IHDR", plain);
    AppendBigEndian32(claim, 9000000);
    claim.insert(claim.end(), {'I', 'D', 'A', 'T', 0x78, 0x01});
    cases.push_back(SCase{"image data beyond the chunk limit", claim, false});
    const Bytes whole = file({{"IHDR", plain}});
    cases.push_back(SCase{"cut after the header", Bytes(whole.begin(), whole.begin() + 33), false});
    cases.push_back(SCase{"cut in the image data's header", Bytes(whole.begin(), whole.begin() + 39), false});
    Bytes pixelsChanged = whole;
    pixelsChanged[33 + 8 + 4] ^= 0x01;
    cases.push_back(SCase{"image data changed", pixelsChanged, false});

    for (const auto& [name, png, pixelsWhole] : cases)
    {
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        const bool libpngTakes = png_image_begin_read_from_memory(&image, png.data(), png.size()) != 0;
        const uint32_t libpngWidth = image.width;
        const uint32_t libpngHeight = image.height;
        png_image_free(&image);
        const bool expected = libpngTakes && IsTextureSizeValid(libpngWidth, libpngHeight) && pixelsWhole;

        uint32_t width = 0;
        uint32_t height = 0;
        std::string error;
        EXPECT_EQ(MeasurePng(png.data(), png.size(), width, height, error), expected) << name << ": " << error;
        if (expected)
        {
            EXPECT_EQ(width, libpngWidth) << name;
            EXPECT_EQ(height, libpngHeight) << name;
        }
    }
}

TEST_F(NullBackEndFilesTest, BuffersOfNoBytesOrBeyondTheCountersAreRefused)
{
    CCapturedLog log;
    EXPECT_EQ(renderer->CreateVertexBuffer(21, 0), nullptr);
    EXPECT_EQ(renderer->CreateIndexBuffer(0, false), nullptr);
    // One index past what the 32-bit counters hold.
    EXPECT_EQ(renderer->CreateIndexBuffer(0x40000000, false), nullptr);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Renderer: Can't create vertex buffer of 0 vertices (24 bytes each)",
                               "Renderer: Can't create index buffer of 0 indices (2 bytes each)",
                               "Renderer: Can't create index buffer of 1073741824 indices (2 bytes each)",
                           }));
    const std::shared_ptr<cIndexBuffer> small = renderer->CreateIndexBuffer(6, true);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetCount(), 6u);
}
} // namespace
} // namespace Tovra::Test

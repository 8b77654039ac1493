/*
 * Checks the pixel decoders against colours worked out by hand. Most tests build one tiny block or
 * pixel, decode it and compare exact bytes, so a change in rounding, bit order or channel order
 * shows up. Channel order differs between the functions: the DXT block decoders and the DDS loader
 * write alpha first, the per-pixel converters write blue first, and DecodeETC1 and DecodePVRTC
 * write red first. The last two tests go through the whole DDS loader, from header to cropped
 * image.
 */
#include <gtest/gtest.h>

#include "newrenderer/Source/ImageLoaders/CoreImageLoaders.h"
#include "newrenderer/Source/ImageLoaders/TextureDecoders.h"
#include "tests/images/ImagesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Reads pixel number `pixel` from bytes stored A, R, G, B and packs them as 0xAARRGGBB.
uint32_t Argb(const uint8_t* argb, int pixel)
{
    const uint8_t* p = argb + pixel * 4;
    // The alpha byte is widened to unsigned before the shift: as a promoted int, a value of 128 or
    // more would not fit when moved up 24 bits.
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}
} // namespace

TEST(Decoders, PerPixelConversionsGiveArgb)
{
    uint8_t out[4];
    // Read as a little-endian 16-bit value this is 0xF00F: red 15, green 0, blue 0, alpha 15.
    const uint8_t red4444[2] = {0x0F, 0xF0};
    ConvertPixelsRGBA4444(1, 1, red4444, out);
    // Reading the output as little-endian makes the bytes B, G, R, A appear as 0xAARRGGBB. The
    // intensity case below gives white with the intensity as alpha.
    EXPECT_EQ(GetLE32(Bytes(out, out + 4), 0), 0xFFFF0000u);
    const uint8_t intensity = 0x80;
    ConvertPixelsI8(1, 1, &intensity, out);
    EXPECT_EQ(GetLE32(Bytes(out, out + 4), 0), 0x80FFFFFFu);
    const uint8_t rgba[4] = {1, 2, 3, 4};
    ConvertPixelsRGBA8888(1, 1, rgba, out);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{3, 2, 1, 4}));
}

TEST(Decoders, Dxt1EqualColoursGiveHalfwayAndTransparentBlack)
{
    // c0 = c1 = 0xFFFF; indices: pixel 0 -> 2, pixel 1 -> 3, pixel 2 -> 0.
    const uint8_t block[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0x0E, 0, 0, 0};
    // Sixteen pixels of 4 bytes. Equal end colours select the three-colour rule, where index 2 is
    // the halfway colour and index 3 is transparent black. White comes out as F8FCF8 because the
    // 5- and 6-bit channels are only shifted up (31 * 8 = 248, 63 * 4 = 252), without copying high
    // bits into the low ones.
    uint8_t argb[64];
    DecodeDXT1Block(block, argb);
    EXPECT_EQ(Argb(argb, 0), 0xFFF8FCF8u);
    EXPECT_EQ(Argb(argb, 1), 0x00000000u);
    EXPECT_EQ(Argb(argb, 2), 0xFFF8FCF8u);
}

TEST(Decoders, Dxt1FourColourRuleTruncates)
{
    // c0 = pure red (0xF800), c1 = black: colour 2 = 2/3 red, colour 3 = 1/3 red.
    const uint8_t block[8] = {0x00, 0xF8, 0x00, 0x00, 0xE4, 0, 0, 0}; // indices 0, 1, 2, 3
    uint8_t argb[64];
    // The first colour is numerically greater than the second, which selects the four-colour rule.
    // Red 31 expands to 248, so index 2 gives 2 * 248 / 3 = 165 (0xA5) and index 3 gives 82
    // (0x52); rounding to nearest would give 83.
    DecodeDXT1Block(block, argb);
    EXPECT_EQ(Argb(argb, 0), 0xFFF80000u);
    EXPECT_EQ(Argb(argb, 1), 0xFF000000u);
    EXPECT_EQ(Argb(argb, 2), 0xFFA50000u); // 496 / 3
    EXPECT_EQ(Argb(argb, 3), 0xFF520000u); // 248 / 3
}

TEST(Decoders, Dxt5AlphaTables)
{
    struct Case
    {
        uint8_t a0, a1;
        int index;
        uint8_t expected;
    };
    // With a0 > a1 there are six steps between the ends: index 2 is 6 * 255 / 7 = 218 and index 7
    // is 255 / 7 = 36. Otherwise there are four steps, index 2 being 255 / 5 = 51, and indices 6
    // and 7 mean fixed 0 and 255.
    const Case cases[] = {
        {255, 0, 2, 218}, {255, 0, 7, 36}, {0, 255, 6, 0}, {0, 255, 7, 255}, {0, 255, 2, 51}};
    for (const Case& c : cases)
    {
        uint8_t block[16] = {c.a0, c.a1};
        // Every pixel's 3-bit index is c.index.
        uint64_t bits = 0;
        // Sixteen 3-bit indices fill 48 bits, stored lowest byte first in the six bytes after the
        // two alpha ends. Indices cross byte borders, so the last pixel is checked as well as the
        // first.
        for (int pixel = 0; pixel < 16; ++pixel)
            bits |= static_cast<uint64_t>(c.index) << (3 * pixel);
        for (int i = 0; i < 6; ++i)
            block[2 + i] = static_cast<uint8_t>(bits >> (8 * i));
        uint8_t argb[64];
        DecodeDXT5Block(block, argb);
        EXPECT_EQ(argb[0], c.expected) << int(c.a0) << " " << int(c.a1) << " " << c.index;
        EXPECT_EQ(argb[15 * 4], c.expected);
    }
}

TEST(Decoders, Dxt3ExplicitAlpha)
{
    // Four bits of alpha per pixel, low half of the byte first: 0x10 holds 0 and 1, 0x32 holds 2
    // and 3. Each value is multiplied by 17, so that 15 would reach 255.
    uint8_t block[16] = {0x10, 0x32};
    uint8_t argb[64];
    DecodeDXT3Block(block, argb);
    EXPECT_EQ(argb[0], 0);
    EXPECT_EQ(argb[4], 17);
    EXPECT_EQ(argb[8], 34);
    EXPECT_EQ(argb[12], 51);
}

TEST(Decoders, Etc1IndividualAndDifferentialBlocks)
{
    // Individual: base colours 8 and 4 (136 and 68), tables 0 and 7, side by side. Pixel (0,0) index 3
    // (-8), pixel (3,3) index 2 (-47).
    const Bytes individual = {0x84, 0x84, 0x84, 0x1C, 0x80, 0x01, 0x00, 0x01};
    Bytes rgba(4 * 4 * 4);
    DecodeETC1(individual.data(), rgba.data(), 4, 4);
    // Captures the buffer by reference, so after the second decode it reads the new block.
    auto pixel = [&rgba](int x, int y)
    { return Bytes(rgba.begin() + (y * 4 + x) * 4, rgba.begin() + (y * 4 + x) * 4 + 4); };
    // The left half starts at 136: 136 - 8 = 128, and index 0 adds 2 for 138. The right half
    // starts at 68: 68 + 47 = 115 and 68 - 47 = 21.
    EXPECT_EQ(pixel(0, 0), (Bytes{128, 128, 128, 255}));
    EXPECT_EQ(pixel(1, 0), (Bytes{138, 138, 138, 255}));
    EXPECT_EQ(pixel(2, 0), (Bytes{115, 115, 115, 255}));
    EXPECT_EQ(pixel(3, 3), (Bytes{21, 21, 21, 255}));

    // Differential, flipped (top and bottom halves): red 31 and 31-4, green 0 and 3, blue 16 and 16; +2.
    const uint32_t high = (31u << 27) | (4u << 24) | (0u << 19) | (3u << 16) | (16u << 11) | 3u;
    const Bytes differential = {
        uint8_t(high >> 24), uint8_t(high >> 16), uint8_t(high >> 8), uint8_t(high), 0, 0, 0, 0};
    DecodeETC1(differential.data(), rgba.data(), 4, 4);
    // Five bits expand by repeating their top bits: 31 gives 255, 27 gives 222, 3 gives 24, 16
    // gives 132. Adding 2 leaves red clamped at 255 on top and makes 224, 26, 134 below.
    EXPECT_EQ(pixel(3, 1), (Bytes{255, 2, 134, 255}));
    EXPECT_EQ(pixel(0, 3), (Bytes{224, 26, 134, 255}));

    Bytes bgra(4 * 4 * 4);
    ConvertPixelsETC1(4, 4, differential.data(), bgra.data());
    EXPECT_EQ(Bytes(bgra.begin(), bgra.begin() + 4), (Bytes{134, 2, 255, 255}));
}

TEST(Decoders, PvrtcSolidBlocksGiveTheirColours)
{
    struct Case
    {
        bool twoBit;
        uint32_t width, height;
        uint32_t modulation;
        Bytes expected;
    };
    // Colour A opaque red (555), colour B opaque blue.
    const uint32_t colour = 0x801F0000u | 0xFC00u;
    // Modulation bits all 0 pick colour A and all 1 pick colour B.
    const Case cases[] = {
        {false, 8, 8, 0x00000000, {255, 0, 0, 255}}, {false, 8, 8, 0xFFFFFFFF, {0, 0, 255, 255}},
        {true, 16, 8, 0x00000000, {255, 0, 0, 255}}, {true, 16, 8, 0xFFFFFFFF, {0, 0, 255, 255}},
        {false, 4, 4, 0x00000000, {255, 0, 0, 255}}, // below the minimum: decoded at 8 x 8 and cropped
    };
    for (const Case& c : cases)
    {
        const uint64_t size = PVRTCDataSize(c.twoBit, c.width, c.height);
        Bytes data(size);
        for (size_t word = 0; word < size / 8; ++word)
        {
            PutLE32(data, word * 8, c.modulation);
            PutLE32(data, word * 8 + 4, colour);
        }
        // All blocks are equal, so blending with neighbours gives the same colour whether the
        // edges wrap or not.
        for (bool wrap : {false, true})
        {
            // Prefilled with 7, a value in none of the expected colours, so a pixel left unwritten
            // fails.
            Bytes rgba(c.width * c.height * 4, 7);
            DecodePVRTC(data.data(), data.size(), rgba.data(), c.twoBit, c.width, c.height, wrap);
            for (uint32_t i = 0; i < c.width * c.height; ++i)
                ASSERT_EQ(Bytes(rgba.begin() + i * 4, rgba.begin() + i * 4 + 4), c.expected)
                    << c.twoBit << " pixel " << i << " wrap " << wrap;
        }
    }
}

TEST(Decoders, PvrtcPunchThroughClearsAlpha)
{
    // 4-bit punch-through mode (colour bit 0), modulation 2 everywhere.
    const uint32_t colour = 0x801F0000u | 0xFC00u | 1u;
    Bytes data(32);
    for (size_t word = 0; word < 4; ++word)
    {
        PutLE32(data, word * 8, 0xAAAAAAAA);
        PutLE32(data, word * 8 + 4, colour);
    }
    Bytes rgba(8 * 8 * 4);
    DecodePVRTC(data.data(), data.size(), rgba.data(), false, 8, 8, true);
    // Modulation 2 is an even mix here, 255 / 2 = 127 for red and blue, with alpha forced to 0
    // though both colours are opaque.
    EXPECT_EQ(Bytes(rgba.begin(), rgba.begin() + 4), (Bytes{127, 0, 127, 0}));
}

TEST(Decoders, DdsLoaderDecodesBlocksAndDropsPixelsOutsideTheImage)
{
    // 6 x 6 DXT1: four blocks of four different colours.
    Bytes blocks;
    const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    for (uint16_t c : colours)
    {
        // The second colour and all indices are zero, so the whole block shows its first colour.
        const uint8_t block[8] = {uint8_t(c), uint8_t(c >> 8), 0, 0, 0, 0, 0, 0};
        blocks.insert(blocks.end(), block, block + 8);
    }
    auto image = DDS::Load(ReaderOver(MakeDds(6, 6, "DXT1", blocks)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format, "DXT1");
    EXPECT_EQ(image->bpp, 4);
    EXPECT_EQ(image->size, 6 * 6 * 4);
    EXPECT_EQ(image->levels, 1);
    ASSERT_EQ(image->pixels.size(), 144u);
    // The blocks lie two by two. Pixel 5 is column 5 of row 0, in the second block; pixel 24
    // starts row 4, in the third; pixel 35 is the last corner, in the fourth. Rows kept 8 pixels
    // wide would put pixel 24 in row 3, still red.
    EXPECT_EQ(Argb(image->pixels.data(), 0), 0xFFF80000u);
    EXPECT_EQ(Argb(image->pixels.data(), 5), 0xFF00FC00u);
    EXPECT_EQ(Argb(image->pixels.data(), 4 * 6), 0xFF0000F8u);
    EXPECT_EQ(Argb(image->pixels.data(), 35), 0xFFF8FCF8u);
}

TEST(Decoders, DdsLoaderReadsArgbPixelsAlphaFirst)
{
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8};
    // The last argument counts the levels after the first, so 3 is reported as 4. The pixels hold
    // the first level only: two pixels, each with its four bytes reversed from B, G, R, A.
    auto image = DDS::Load(ReaderOver(MakeDds(2, 1, nullptr, data, 0, 3)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format, "A8R8G8B8");
    EXPECT_EQ(image->levels, 4);
    EXPECT_EQ(image->pixels, (Bytes{4, 3, 2, 1, 8, 7, 6, 5}));
}
} // namespace Tovra::Test

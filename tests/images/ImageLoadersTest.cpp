/*
 * Feeds bitmaps, PNGs and JPEGs built in memory to the picture loaders and compares the pixels,
 * sizes and log lines that come out. The first group calls Bitmap, PNG and JPG directly through a
 * reader and sees their own byte orders: RGB for bitmaps and JPEGs, alpha first for PNGs. The
 * second group goes through CreateImageLoader, whose pixels take four bytes with alpha last and
 * whose flag decides whether red and blue change places. Damaged or unsupported input has to give
 * an empty result.
 */
#include <gtest/gtest.h>

#include "newrenderer/Source/ImageLoaders/CoreImageLoaders.h"
#include "newrenderer/Source/ImageLoaders/Image32BitLoader.h"
#include "platform/Source/IO/IStream.h"
#include "tests/images/ImagesTestSupport.h"
#include "tests/io/IoTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A 2 x 2 picture with alpha: red, green / blue, half-transparent white.
const Bytes kRgba2x2 = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

// A one-bit bitmap 3 x 2: top row 1 0 1, bottom row 0 1 0, with an optional palette.
Bytes OneBitBmp(bool topDown, bool paletteBrightFirst, bool withPalette)
{
    // The leftmost pixel is the highest bit: 0xA0 is 10100000, so its first three bits read 1 0 1.
    // Three bits still take a four-byte row, because bitmap rows are padded to a multiple of four
    // bytes.
    const Bytes top = {0xA0, 0, 0, 0};
    const Bytes bottom = {0x40, 0, 0, 0};
    Bytes rows;
    const Bytes& first = topDown ? top : bottom;
    const Bytes& second = topDown ? bottom : top;
    rows.insert(rows.end(), first.begin(), first.end());
    rows.insert(rows.end(), second.begin(), second.end());
    if (paletteBrightFirst)
    {
        // Same picture with the colours exchanged: the bits are inverted.
        for (auto& byte : rows)
            byte = static_cast<uint8_t>(~byte);
    }
    // After the inversion the first top byte is 0x5F, 01011111: its first three bits 0 1 0 look up
    // white, black, white, and the padding bits are now ones that must not leak into the picture.
    Bytes palette;
    if (withPalette)
        palette =
            paletteBrightFirst ? Bytes{255, 255, 255, 0, 0, 0, 0, 0} : Bytes{0, 0, 0, 0, 255, 255, 255, 0};
    return MakeBmp(3, topDown ? -2 : 2, 1, rows, palette);
}
} // namespace

TEST(CoreImageLoaders, BitmapRowsComeTopFirstAsRgb)
{
    // Bottom row blue, red; top row green, white; 24-bit rows stored blue, green, red.
    const Bytes rows = {255, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0};
    auto image = Bitmap::Load(ReaderOver(MakeBmp(2, 2, 24, rows)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (Bytes{0, 255, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0}));
    EXPECT_EQ(image->bpp, 3);
    EXPECT_EQ(image->size, 12);
    EXPECT_EQ(image->format, "RGB");
    EXPECT_EQ(image->levels, 1);

    // Width 3: 9-byte rows padded to 12.
    const Bytes rows3 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
    auto wide = Bitmap::Load(ReaderOver(MakeBmp(3, 1, 24, rows3)));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->pixels, (Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7}));

    // Negative height: rows stored top first.
    auto topDown = Bitmap::Load(ReaderOver(MakeBmp(3, -1, 24, rows3)));
    ASSERT_TRUE(topDown);
    EXPECT_EQ(topDown->pixels, wide->pixels);
}

TEST(CoreImageLoaders, BitmapPaletteAndCompressionName)
{
    Bytes palette(1024, 0);
    palette[4] = 10; // entry 1: blue 10, green 20, red 30
    palette[5] = 20;
    palette[6] = 30;
    auto image = Bitmap::Load(ReaderOver(MakeBmp(1, 1, 8, {1, 0, 0, 0}, palette)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (Bytes{30, 20, 10}));

    auto unknown = Bitmap::Load(ReaderOver(MakeBmp(1, 1, 24, {1, 2, 3, 0}, {}, 9)));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->format, "Unknown");
}

TEST(CoreImageLoaders, BitmapFailuresLogTheirReason)
{
    struct Case
    {
        const char* what;
        Bytes file;
        const char* message;
    };
    Bytes notBmp = MakeBmp(1, 1, 24, {1, 2, 3, 0});
    notBmp[0] = 'X';
    // Four 24-bit pixels fill 12 bytes and need no padding, so 48 bytes are exactly four rows and
    // losing one byte leaves the last row short.
    Bytes cut = MakeBmp(4, 4, 24, Bytes(48, 1));
    cut.pop_back();
    // The most negative height has no positive counterpart in 32 bits, so it must be refused
    // before its sign is dropped. Twelve bits gets past the check for fewer than 8 and has to fail
    // on its own.
    const Case cases[] = {
        {"no BM", notBmp, "Bitmap loading failed. Icorrect file format!"},
        {"four bits", MakeBmp(8, 1, 4, {0, 0, 0, 0}),
         "Bitmap loading failed. Icorrect file format (BPP < 8)!"},
        {"rows cut short", cut, "Bitmap loading failed. Unexpected end of file!"},
        {"zero width", MakeBmp(0, 1, 24, {}), "Bitmap loading failed. Incorrect image size!"},
        {"most negative height", MakeBmp(1, INT32_MIN, 24, {}),
         "Bitmap loading failed. Incorrect image size!"},
        {"twelve bits", MakeBmp(1, 1, 12, {0, 0, 0, 0}),
         "Bitmap loading failed. Unsupported bit depth (12)!"},
        {"empty", Bytes{}, "Bitmap loading failed. Icorrect file format!"},
    };
    for (const Case& c : cases)
    {
        CLogCapture log;
        EXPECT_FALSE(Bitmap::Load(ReaderOver(c.file))) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
    }
}

TEST(CoreImageLoaders, PngLoadsAlphaFirst)
{
    const Bytes png = EncodePng(2, 2, kRgba2x2);
    ASSERT_FALSE(png.empty());
    auto image = PNG::Load(ReaderOver(png));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->bpp, 4);
    EXPECT_EQ(image->size, 16);
    EXPECT_EQ(image->format, "PNG");
    // Alpha, red, green, blue: the red pixel 255, 0, 0, 255 becomes 255, 255, 0, 0. The
    // half-transparent pixel, with 128 first, shows where alpha goes.
    EXPECT_EQ(image->pixels, (Bytes{255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 255, 255, 255}));
}

TEST(CoreImageLoaders, DamagedPngFailsWithALogLine)
{
    const Bytes png = EncodePng(2, 2, kRgba2x2);
    Bytes truncated(png.begin(), png.begin() + static_cast<ptrdiff_t>(png.size() / 2));
    Bytes flipped = png;
    // The file ends with the 12-byte IEND chunk, preceded by the 4-byte checksum of the image
    // data, so 18 from the end is the last data byte but one. The checksum isn't written again and
    // no longer matches.
    flipped[flipped.size() - 18] ^= 0x10; // inside the image data
    for (const Bytes& file : {truncated, flipped, Bytes{1, 2, 3}})
    {
        CLogCapture log;
        EXPECT_FALSE(PNG::Load(ReaderOver(file)));
        EXPECT_TRUE(log.Contains("Failed to load PNG image with error: "));
    }
}

TEST(CoreImageLoaders, JpegLoadsAsRgb)
{
    Bytes rgb(16 * 8 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3)
    {
        rgb[i] = 200;
        rgb[i + 1] = 40;
        rgb[i + 2] = 90;
    }
    const Bytes jpeg = EncodeJpeg(16, 8, rgb);
    auto image = JPG::Load(ReaderOver(jpeg));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 8);
    EXPECT_EQ(image->bpp, 3);
    EXPECT_EQ(image->size, 16 * 8 * 3);
    EXPECT_EQ(image->format, "JPEG");
    // JPEG is lossy: colour conversion and quantising may shift a value slightly, even in a
    // picture of one colour, so a small difference is allowed.
    EXPECT_NEAR(image->pixels[0], 200, 4);
    EXPECT_NEAR(image->pixels[1], 40, 4);
    EXPECT_NEAR(image->pixels[2], 90, 4);
}

TEST(CoreImageLoaders, DamagedJpegFailsWithTheDecodersReason)
{
    const Bytes jpeg = EncodeJpeg(16, 16, PatternBytes(16 * 16 * 3, 3));
    // libjpeg's stock sources only warn when data runs out and supply an end marker themselves;
    // here a cut file has to fail.
    Bytes truncated(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(jpeg.size() * 2 / 3));
    for (const Bytes& file : {truncated, Bytes{'n', 'o', 't', ' ', 'j', 'p', 'g'}})
    {
        CLogCapture log;
        EXPECT_FALSE(JPG::Load(ReaderOver(file)));
        EXPECT_TRUE(log.Contains("Failed to load JPG image with error: ")) << file.size();
    }
}

TEST(ImageLoaders, GeneralLoaderSwapsRedAndBlueKeepingAlpha)
{
    auto loader = CreateImageLoader(StreamOver(EncodePng(2, 2, kRgba2x2)), true);
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->GetWidth(), 2);
    EXPECT_EQ(loader->GetHeight(), 2);
    const uint8_t* last = loader->GetRow(1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(loader->GetLastRow(), last);
    // Row 1 holds blue and half-transparent white. Blue 0, 0, 255, 255 turns into 255, 0, 0, 255,
    // while alpha 128 stays in the fourth byte.
    EXPECT_EQ(Bytes(last, last + 8), (Bytes{255, 0, 0, 255, 255, 255, 255, 128}));
    EXPECT_EQ(loader->GetRow(2), nullptr);
    EXPECT_EQ(loader->GetRow(-1), nullptr);

    // A loader holding pixels refuses a second load.
    EXPECT_FALSE(loader->Load(StreamOver(EncodePng(2, 2, kRgba2x2)), false));

    // JPEG has no alpha, so byte 3, the first pixel's alpha, must be filled in as opaque.
    auto jpeg = CreateImageLoader(StreamOver(EncodeJpeg(8, 8, Bytes(8 * 8 * 3, 100))), false);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->GetPixels()[3], 255);

    auto bmp = CreateImageLoader(StreamOver(MakeBmp(1, 1, 24, {1, 2, 3, 0})), false);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(Bytes(bmp->GetPixels(), bmp->GetPixels() + 4), (Bytes{3, 2, 1, 255}));
}

TEST(ImageLoaders, OneBitBitmapFallsToTheHitmapLoader)
{
    const Bytes expected = {255, 255, 255, 255, 0,   0,   0,   255, 255, 255, 255, 255,
                            0,   0,   0,   255, 255, 255, 255, 255, 0,   0,   0,   255};
    struct Case
    {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"bottom-up", OneBitBmp(false, false, false)},
        {"top-down", OneBitBmp(true, false, false)},
        {"dark palette entry first", OneBitBmp(false, false, true)},
        {"bright palette entry first", OneBitBmp(false, true, true)},
    };
    for (const Case& c : cases)
    {
        auto loader = CreateImageLoader(StreamOver(c.file), true);
        ASSERT_TRUE(loader) << c.what;
        EXPECT_NE(dynamic_cast<Image32BitHitmapLoader*>(loader.get()), nullptr) << c.what;
        ASSERT_EQ(loader->GetWidth(), 3);
        ASSERT_EQ(loader->GetHeight(), 2);
        EXPECT_EQ(Bytes(loader->GetPixels(), loader->GetPixels() + 24), expected) << c.what;

        uint32_t width = 0, height = 0;
        auto stream = StreamOver(c.file);
        // Peeking from byte 5 must still find the header at the start of the file and then put the
        // position back. The top-down file stores height -2, yet 2 is reported.
        stream->Seek(5, SEEK_ORIGIN_BEGIN);
        EXPECT_TRUE(PeekHitmapBmpSize(*stream, width, height));
        EXPECT_EQ(width, 3u);
        EXPECT_EQ(height, 2u);
        EXPECT_EQ(stream->Tell(), 5u);
    }

    Bytes offset58 = OneBitBmp(false, false, false);
    // Byte 10 holds where the rows start. 58 lies between the two layouts accepted above, 54
    // without a palette and 62 with two entries, and both the peek and the loader refuse it.
    PutLE32(offset58, 10, 58);
    uint32_t width = 0, height = 0;
    EXPECT_FALSE(PeekHitmapBmpSize(*StreamOver(offset58), width, height));
    EXPECT_FALSE(CreateImageLoader(StreamOver(offset58), true));
    EXPECT_FALSE(CreateImageLoader(StreamOver(Bytes{1, 2, 3, 4}), true));
}

TEST(ImageLoaders, NamedLoadWithoutRendererFileSystemGivesNothing)
{
    EXPECT_FALSE(CreateImageLoader(std::string("missing.png"), true));
}
} // namespace Tovra::Test

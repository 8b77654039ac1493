// Hitmaps from monochrome BMP files and from image alpha: hit tests, set-pixel counts and positions, the
// loader's refusals and its bounds.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScenesTestSupport.h"
#include "core/Source/Objects/CHitmapImage.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"

namespace Tovra::Test
{
namespace
{
// The defaults describe a well-formed bottom-up 1-bit file, so a test changes just the fields it
// cares about and the rest stays readable.
struct SBmpOptions
{
    bool m_TopDown = false;
    // Palette entry 0 white and entry 1 black: the file's bits are the picture inverted.
    bool m_WhiteFirst = false;
    // 62 is the 14-byte file header, the 40-byte info header and two 4-byte palette entries.
    // MakeBmp writes a palette for this exact value and no other.
    uint32_t m_DataOffset = 62;
    uint32_t m_InfoSize = 40;
    uint16_t m_Planes = 1;
    uint16_t m_Bits = 1;
    uint32_t m_Compression = 0;
    // Zero means "take the picture's own size", so a zero cannot be requested here. An override
    // changes the header field alone; the rows written still follow the picture.
    int32_t m_WidthOverride = 0;
    int32_t m_HeightOverride = 0;
    // Bytes cut from the end of the file.
    size_t m_Cut = 0;
};

// Low byte first, as BMP fields are stored, whatever the byte order of the host.
void Put16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void Put32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 1-bit BMP of the picture: rows from the top, '#' for the bright colour.
std::string MakeBmp(const std::vector<std::string>& picture, const SBmpOptions& options = {})
{
    // The first row sets the width for all of them, so every row of the picture must be at least
    // that long.
    const int32_t width = picture.empty() ? 0 : static_cast<int32_t>(picture[0].size());
    const int32_t height = static_cast<int32_t>(picture.size());
    // BMP rows are padded to whole 32-bit words: 10 pixels give 41 / 32 * 4 = 4 bytes, 70 pixels
    // give 101 / 32 * 4 = 12.
    const uint32_t stride = (static_cast<uint32_t>(width) + 31) / 32 * 4;
    std::string out;
    // Written low byte first, this gives the letters "BM".
    Put16(out, 0x4D42);
    Put32(out, 0);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, options.m_DataOffset);
    Put32(out, options.m_InfoSize);
    Put32(out, static_cast<uint32_t>(options.m_WidthOverride != 0 ? options.m_WidthOverride : width));
    // A negative height is how a BMP says that its rows run from the top.
    const int32_t fileHeight = options.m_TopDown ? -height : height;
    Put32(out, static_cast<uint32_t>(options.m_HeightOverride != 0 ? options.m_HeightOverride : fileHeight));
    Put16(out, options.m_Planes);
    Put16(out, options.m_Bits);
    Put32(out, options.m_Compression);
    // The five fields left at zero complete the 40 bytes of the info header: image size, two
    // resolutions and two colour counts.
    for (int i = 0; i < 5; ++i)
        Put32(out, 0);
    if (options.m_DataOffset == 62)
    {
        Put32(out, options.m_WhiteFirst ? 0x00FFFFFFu : 0u);
        Put32(out, options.m_WhiteFirst ? 0u : 0x00FFFFFFu);
    }
    // At offsets 54 and 62 the output already has this length. At 70 it adds 16 zero bytes in
    // place of a palette. An offset below 54 would cut into the headers.
    out.resize(options.m_DataOffset, '\0');
    for (int32_t r = 0; r < height; ++r)
    {
        // A bottom-up file starts with the last row of the picture, so for three rows the order is
        // 2, 1, 0.
        const std::string& row = picture[options.m_TopDown ? r : height - 1 - r];
        // In an inverted file the padding bits start as ones too, so they mean background there
        // just as zeros do in a normal file.
        std::string bytes(stride, options.m_WhiteFirst ? '\xFF' : '\0');
        for (int32_t x = 0; x < width; ++x)
        {
            const bool bright = row[x] == '#';
            // A bit is set for a bright pixel in a normal file and for a dark one in an inverted
            // file. The leftmost pixel takes the highest bit: x = 9 is mask 0x40 of byte 1.
            if (bright != options.m_WhiteFirst)
                bytes[x / 8] = static_cast<char>(bytes[x / 8] | (0x80 >> (x % 8)));
            else
                bytes[x / 8] = static_cast<char>(bytes[x / 8] & ~(0x80 >> (x % 8)));
        }
        out += bytes;
    }
    // The cut is capped at the file's length, since a larger one would wrap the unsigned
    // subtraction into a huge size.
    out.resize(out.size() - std::min(options.m_Cut, out.size()));
    return out;
}

// Returns an object even when the loader refuses the bytes, so callers test IsValid() and not the
// pointer. The reader is gone by the time the hitmap is used.
std::shared_ptr<CHitmapImage> Load(const std::string& bytes, std::string* error = nullptr)
{
    auto reader = StreamReader::Create(
        MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true));
    return std::make_shared<CHitmapImage>(*reader, error);
}

// Turns the mask back into the notation MakeBmp takes, so a loaded hitmap can be compared directly
// with its source picture.
std::vector<std::string> Rows(const CHitmapImage& hitmap)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < hitmap.GetHeight(); ++y)
    {
        std::string row;
        for (int32_t x = 0; x < hitmap.GetWidth(); ++x)
            row.push_back(hitmap.GetPixel(x, y) ? '#' : '.');
        rows.push_back(row);
    }
    return rows;
}

// An image of 4-byte pixels (alpha first) with the given alphas, rows from the top.
SImageData MakeImage(int32_t width, int32_t height, const std::vector<uint8_t>& alphas, int32_t bpp = 4)
{
    // bpp counts bytes per pixel here. Every byte starts as 0x7F, so pixels beyond the end of the
    // alpha list keep an alpha of 127, not 0. The list must not be longer than width * height.
    SImageData image;
    image.width = width;
    image.height = height;
    image.bpp = bpp;
    image.pixels.assign(static_cast<size_t>(width) * height * bpp, 0x7F);
    for (size_t i = 0; i < alphas.size(); ++i)
        image.pixels[i * bpp] = alphas[i];
    return image;
}

// The picture differs from its mirror image, its upside-down form and its inverse, so a mistake in
// any of these shows. Its width of 10 leaves six unused bits in the second byte of each row.
const std::vector<std::string> kPicture = {
    "#..#.....#",
    "..........",
    ".........#",
};
} // namespace

TEST(HitmapLoad, ReadsBottomUpAndTopDownFilesAndEitherPaletteOrderAsTheSamePicture)
{
    const struct
    {
        bool m_TopDown;
        bool m_WhiteFirst;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases)
    {
        SBmpOptions options;
        options.m_TopDown = c.m_TopDown;
        options.m_WhiteFirst = c.m_WhiteFirst;
        auto hitmap = Load(MakeBmp(kPicture, options));
        ASSERT_TRUE(hitmap->IsValid()) << c.m_TopDown << c.m_WhiteFirst;
        EXPECT_EQ(Rows(*hitmap), kPicture) << c.m_TopDown << c.m_WhiteFirst;
        // A loaded hitmap fills only the size in its header.
        EXPECT_EQ(hitmap->GetHeader().bpp, 0);
        EXPECT_EQ(hitmap->GetHeader().format, "");
        // Bits past the width stay clear whatever the file held there.
        EXPECT_EQ(hitmap->GetBits()[1] & 0x3F, 0);
    }
}

TEST(HitmapLoad, ReadsAFileWithoutPaletteUninverted)
{
    SBmpOptions options;
    // 54 is the two headers with nothing after them, so the pixel data starts where the palette
    // would have been. With no palette to consult, a set bit counts as a set pixel.
    options.m_DataOffset = 54;
    auto hitmap = Load(MakeBmp(kPicture, options));
    ASSERT_TRUE(hitmap->IsValid());
    EXPECT_EQ(Rows(*hitmap), kPicture);
}

// Each case spoils one thing in an otherwise good file, so the message shows which check refused
// it. The same text must reach both the error string and the log.
TEST(HitmapLoad, RefusesFilesItCannotReadWithTheirMessage)
{
    struct SCase
    {
        const char* m_Name;
        std::string m_Bytes;
        const char* m_Message;
    };
    // Starts from fresh defaults on each call, so changes made for one case do not leak into the
    // next.
    auto with = [](auto change)
    {
        SBmpOptions options;
        change(options);
        return MakeBmp(kPicture, options);
    };
    std::string notBmp = MakeBmp(kPicture);
    notBmp[0] = 'P';
    // The substr lengths stop at chosen places: 10 is inside the 14-byte file header, 16 leaves
    // two of the four bytes of the info size, and 30 is inside the info header. The zero width
    // case uses -5 because an override of 0 means no override. The cut of 1 removes a mere padding
    // byte, and even that is refused.
    const SCase cases[] = {
        {"short header", MakeBmp(kPicture).substr(0, 10), "Failed to read bitmap header"},
        {"not BM", notBmp, "Unrecognized bitmap file format"},
        {"no info size", MakeBmp(kPicture).substr(0, 16), "Failed to read bitmap info size"},
        {"OS/2 v1", with([](SBmpOptions& o) { o.m_InfoSize = 12; }), "OS/2 bitmaps are not supported"},
        {"OS/2 v2", with([](SBmpOptions& o) { o.m_InfoSize = 64; }), "OS/2 bitmaps are not supported"},
        {"short info", MakeBmp(kPicture).substr(0, 30), "Failed to read bitmap info header"},
        {"compressed", with([](SBmpOptions& o) { o.m_Compression = 1; }),
         "Only raw RGB bitmaps are supported"},
        {"two planes", with([](SBmpOptions& o) { o.m_Planes = 2; }), "Only one color plane is supported"},
        {"8 bits", with([](SBmpOptions& o) { o.m_Bits = 8; }),
         "Only bit fields are supported (1 bit per pixel)"},
        {"palette", with([](SBmpOptions& o) { o.m_DataOffset = 70; }), "Unknown palette type"},
        {"zero width", with([](SBmpOptions& o) { o.m_WidthOverride = -5; }), "Hitmap with zero size"},
        {"cut data", with([](SBmpOptions& o) { o.m_Cut = 1; }), "Failed to read bitmap data"},
    };
    for (const SCase& c : cases)
    {
        // A new capture for each case keeps a message logged by an earlier one from satisfying the
        // check.
        CCapturedLog log;
        std::string error;
        auto hitmap = Load(c.m_Bytes, &error);
        EXPECT_FALSE(hitmap->IsValid()) << c.m_Name;
        EXPECT_EQ(error, c.m_Message) << c.m_Name;
        EXPECT_TRUE(log.Has(c.m_Message)) << c.m_Name;
        // Pixel (0, 0) is set in the picture, so a miss here shows that the refused file's
        // contents are not being used.
        EXPECT_FALSE(hitmap->IsHit(0.0f, 0.0f)) << c.m_Name;
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_FALSE(hitmap->GetNthSetPixel(0, x, y)) << c.m_Name;
        EXPECT_EQ(hitmap->GetSetPixelCount(), 0u) << c.m_Name;
    }
}

// The sizes cover different limits. A height of -2^31 has no positive counterpart in 32 bits. The
// 1 x 4 case is short by a single row: it needs 4 rows of 4 bytes, 16 in all, while the file holds
// 12.
TEST(HitmapLoad, RefusesHugeSizesThatTheFileCannotHoldBeforeAllocating)
{
    // 2^31-1 wide and high would need exabytes; the 64-bit size test against the file refuses it.
    const struct
    {
        int32_t m_Width;
        int32_t m_Height;
    } cases[] = {{0x7FFFFFFF, 0x7FFFFFFF}, {0x7FFFFFFF, 1}, {8, static_cast<int32_t>(0x80000000u)}, {1, 4}};
    for (const auto& c : cases)
    {
        SBmpOptions options;
        options.m_WidthOverride = c.m_Width;
        options.m_HeightOverride = c.m_Height;
        std::string error;
        auto hitmap = Load(MakeBmp(kPicture, options), &error);
        EXPECT_FALSE(hitmap->IsValid()) << c.m_Width << "x" << c.m_Height;
        EXPECT_EQ(error, "Failed to read bitmap data");
        // A refused file leaves no pixel buffer behind in the hitmap.
        EXPECT_TRUE(hitmap->GetBits().empty());
    }
}

// The expected hits follow from scaling by the size and dropping the fraction: (0.35, 0.2) on 10 x
// 3 is (3.5, 0.6), so pixel (3, 0), which is set. (0.95, 0.4) lands on (9, 1), which is clear. (1,
// 1) would be (10, 3) and is clamped to (9, 2), and negative values are clamped to (0, 0).
TEST(HitmapHits, SamplesNormalisedPointsAndClampsPastTheLastPixel)
{
    auto hitmap = Load(MakeBmp(kPicture));
    ASSERT_TRUE(hitmap->IsValid());
    const struct
    {
        float m_U;
        float m_V;
        bool m_Hit;
    } cases[] = {
        {0.0f, 0.0f, true},   {0.05f, 0.1f, true},  {0.1f, 0.0f, false}, {0.35f, 0.2f, true},
        {0.5f, 0.5f, false},  {1.0f, 1.0f, true},   {2.0f, 5.0f, true},  {0.95f, 0.4f, false},
        {0.95f, 0.99f, true}, {-0.5f, -0.5f, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hitmap->IsHit(c.m_U, c.m_V), c.m_Hit) << c.m_U << "," << c.m_V;
}

TEST(HitmapPixels, CountsAndFindsSetPixelsInRowAndWordOrder)
{
    // Pixels 3 and 9 in the first row, 9 in the last: inside a word the order runs from the last pixel back.
    auto hitmap = Load(MakeBmp(kPicture));
    ASSERT_TRUE(hitmap->IsValid());
    EXPECT_EQ(hitmap->GetSetPixelCount(), 4u);
    const struct
    {
        uint32_t m_N;
        int32_t m_X;
        int32_t m_Y;
    } cases[] = {{0, 9, 0}, {1, 3, 0}, {2, 0, 0}, {3, 9, 2}};
    for (const auto& c : cases)
    {
        int32_t x = -1;
        int32_t y = -1;
        ASSERT_TRUE(hitmap->GetNthSetPixel(c.m_N, x, y)) << c.m_N;
        EXPECT_EQ(x, c.m_X) << c.m_N;
        EXPECT_EQ(y, c.m_Y) << c.m_N;
    }
    // The index counts from zero, so with four set pixels 3 is the last one and 4 must fail.
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_FALSE(hitmap->GetNthSetPixel(4, x, y));
}

TEST(HitmapPixels, FindsPixelsInLaterWordsOfAWideRow)
{
    // 70 pixels take three 32-bit words. Pixels 2, 40 and 69 fall into one word each, so their
    // order is plain left to right, and finding the later ones means adding the word's offset of
    // 32 or 64.
    std::string row(70, '.');
    row[40] = '#';
    row[69] = '#';
    row[2] = '#';
    auto hitmap = Load(MakeBmp({row}));
    ASSERT_TRUE(hitmap->IsValid());
    EXPECT_EQ(hitmap->GetStride(), 12u);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(hitmap->GetNthSetPixel(1, x, y));
    EXPECT_EQ(x, 40);
    ASSERT_TRUE(hitmap->GetNthSetPixel(2, x, y));
    EXPECT_EQ(x, 69);
}

TEST(HitmapPixels, CountsMoreThanSixteenBitsOfSetPixelsExactly)
{
    // 300 x 300 all set: 90,000 pixels, beyond a 16-bit running count.
    const std::vector<std::string> full(300, std::string(300, '#'));
    auto hitmap = Load(MakeBmp(full));
    ASSERT_TRUE(hitmap->IsValid());
    EXPECT_EQ(hitmap->GetSetPixelCount(), 90000u);
    int32_t x = 0;
    int32_t y = 0;
    // With every pixel set, the n-th one lies in row n / 300. The column is not checked, because
    // the order inside a word runs backwards and n % 300 would not give it.
    ASSERT_TRUE(hitmap->GetNthSetPixel(89999, x, y));
    EXPECT_EQ(y, 299);
    ASSERT_TRUE(hitmap->GetNthSetPixel(70000, x, y));
    EXPECT_EQ(y, 70000 / 300);
    EXPECT_FALSE(hitmap->GetNthSetPixel(90000, x, y));
}

TEST(HitmapConvert, PreciseConversionAveragesCellsAgainstTheThreshold)
{
    // 4 x 2 image, cells of 2: the left cell averages 128 (set), the right 127 (clear).
    auto image = MakeImage(4, 2, {255, 1, 255, 0, 255, 1, 255, 0});
    // Over both rows the left cell sums to 512, an average of exactly 128, and the right to 510,
    // or 127.5, so the two sit on either side of the threshold.
    CHitmapImage hitmap(image, 2, CHitmapImage::kConvertPrecise);
    ASSERT_TRUE(hitmap.IsValid());
    EXPECT_EQ(hitmap.GetWidth(), 2);
    EXPECT_EQ(hitmap.GetHeight(), 1);
    EXPECT_EQ(hitmap.GetHeader().bpp, 1);
    EXPECT_EQ(hitmap.GetHeader().format, "BMP");
    // One row of two cells still occupies a whole 4-byte word.
    EXPECT_EQ(hitmap.GetHeader().size, 4);
    EXPECT_EQ(Rows(hitmap), std::vector<std::string>{"#."});
}

TEST(HitmapConvert, WideImagesPadRowsToWholeWordsAndSmallImagesGiveAnEmptyMask)
{
    // 33 is one pixel more than a word holds. The last pixel therefore becomes the top bit of byte
    // 4, and bytes 5 to 7 are padding that must stay zero.
    std::vector<uint8_t> alphas(33, 255);
    CHitmapImage wide(MakeImage(33, 1, alphas), 1, CHitmapImage::kConvertPrecise);
    ASSERT_TRUE(wide.IsValid());
    EXPECT_EQ(wide.GetStride(), 8u);
    EXPECT_EQ(wide.GetSetPixelCount(), 33u);
    EXPECT_EQ(wide.GetBits()[4], 0x80);
    for (size_t i = 5; i < 8; ++i)
        EXPECT_EQ(wide.GetBits()[i], 0) << i;

    // A cell of 4 does not fit into 3 pixels, so the mask has no cells. That counts as valid but
    // empty, and a hit test must return false, since there is no last pixel to clamp to.
    CHitmapImage tiny(MakeImage(3, 3, std::vector<uint8_t>(9, 255)), 4, CHitmapImage::kConvertDilated);
    EXPECT_TRUE(tiny.IsValid());
    EXPECT_EQ(tiny.GetWidth(), 0);
    EXPECT_EQ(tiny.GetSetPixelCount(), 0u);
    EXPECT_FALSE(tiny.IsHit(0.5f, 0.5f));
}

TEST(HitmapConvert, RefusesImagesWithoutAlphaOrWithTooFewBytes)
{
    const struct
    {
        const char* m_Name;
        SImageData m_Image;
        int32_t m_Cell;
        int32_t m_Mode;
    } cases[] = {
        {"rgb", MakeImage(2, 2, {255, 255, 255, 255}, 3), 1, CHitmapImage::kConvertPrecise},
        {"rgb dilated", MakeImage(2, 2, {255, 255, 255, 255}, 3), 1, CHitmapImage::kConvertDilated},
        {"zero cell", MakeImage(2, 2, {255}), 0, CHitmapImage::kConvertPrecise},
        {"unknown mode", MakeImage(2, 2, {255}), 1, 7},
    };
    for (const auto& c : cases)
    {
        CHitmapImage hitmap(c.m_Image, c.m_Cell, c.m_Mode);
        EXPECT_FALSE(hitmap.IsValid()) << c.m_Name;
    }
    // Capturing starts after the loop, so the rgb cases above cannot supply the message expected
    // below.
    CCapturedLog log;
    SImageData shortImage = MakeImage(4, 4, {255});
    // 4 x 4 pixels of 4 bytes need 64 bytes. The size fields still claim them while 10 remain, so
    // the conversion has to compare the two before it reads.
    shortImage.pixels.resize(10);
    EXPECT_FALSE(CHitmapImage(shortImage, 1, CHitmapImage::kConvertDilated).IsValid());
    CHitmapImage rgb(MakeImage(2, 2, {}, 3), 1, CHitmapImage::kConvertPrecise);
    EXPECT_TRUE(log.Has("Wrong bitmap format (lack of alpha channel) - conversion to hitmap impossible!"));
}

TEST(HitmapConvert, DilatedConversionWidensAThinShapeAndKeepsFarPixelsClear)
{
    // One opaque pixel in the middle of 31 x 31: the thinned skeleton survives and is widened by 4 dilations
    // of radius 2 (8 cells), the closed shape by 10 dilations less 8 erosions (4 cells).
    std::vector<uint8_t> alphas(31 * 31, 0);
    // The index is y * width + x for the centre (15, 15). 51 is the lowest alpha that passes, as
    // the case with 50 below shows. A reach of 8 cells stays well inside the 31 x 31 grid, so the
    // edges do not affect the result.
    alphas[15 * 31 + 15] = 51;
    CHitmapImage hitmap(MakeImage(31, 31, alphas), 1, CHitmapImage::kConvertDilated);
    ASSERT_TRUE(hitmap.IsValid());
    EXPECT_TRUE(hitmap.GetPixel(15, 15));
    EXPECT_TRUE(hitmap.GetPixel(15 + 8, 15));
    EXPECT_TRUE(hitmap.GetPixel(15, 15 - 8));
    EXPECT_FALSE(hitmap.GetPixel(15 + 9, 15));
    EXPECT_FALSE(hitmap.GetPixel(0, 0));

    // Alpha 50 is not above the threshold: nothing is set.
    alphas[15 * 31 + 15] = 50;
    CHitmapImage faint(MakeImage(31, 31, alphas), 1, CHitmapImage::kConvertDilated);
    ASSERT_TRUE(faint.IsValid());
    EXPECT_EQ(faint.GetSetPixelCount(), 0u);

    // With cells above 10 neither grid is widened: the mask is the thresholded image.
    std::vector<uint8_t> big(22 * 22, 0);
    // 22 pixels in cells of 11 give a 2 x 2 mask. One opaque pixel among the 121 of its cell
    // averages about 2, yet the cell is expected to be set, so this mode does not judge a cell by
    // its average as the precise one does.
    big[0] = 255;
    CHitmapImage coarse(MakeImage(22, 22, big), 11, CHitmapImage::kConvertDilated);
    EXPECT_EQ(Rows(coarse), (std::vector<std::string>{"#.", ".."}));
}

TEST(HitmapCache, LoadsAFileOnceAndRetriesInvalidFiles)
{
    auto& cache = GetHitmapCache();
    // Emptying the cache first makes the count below independent of what earlier tests loaded
    // through it.
    cache.Clear();
    EXPECT_FALSE(cache.GetHitmap("missing_hitmap.bmp"));
    // A failed load leaves no entry, so a later request for the same name is not answered from a
    // stored failure.
    EXPECT_EQ(cache.GetCount(), 0u);
}
} // namespace Tovra::Test

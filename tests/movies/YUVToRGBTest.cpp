/*
 * Checks the conversion of YUV movie pictures to 32-bit RGB, from the lookup table up to the
 * whole-frame converters, and two helpers for movies with a separate alpha companion. The table's
 * entries and single colours are held against fixed values and a floating-point formula. The
 * converters are run on small frames for byte order, margins and pitch. ConvertOn then produces
 * the table path's bytes as the reference that each vector path has to equal exactly. The path
 * limit is state outside the tests, so code that changes it puts back the previous one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "newrenderer/Source/AnimatedElements/CMovieDecoder.h"
#include "newrenderer/Source/AnimatedElements/YUVToRGB.h"

namespace Tovra::Test
{
namespace
{
struct SColour
{
    int r, g, b;
};

SColour Convert(uint8_t y, uint8_t u, uint8_t v)
{
    const uint32_t rgb = YUVToRGB(GetYUVTable(), y, u, v);
    return {static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
            static_cast<int>(rgb & 0xFF)};
}
} // namespace

TEST(YUVTable, EntriesFollowTheFixedFormulas)
{
    // U entries start at 256 and V entries at 512. From Y = 16 up, a Y entry packs a at bit 0 and
    // again at bit 11, and g, about twice a, at bit 21, above a base of 0x80000000. Y = 16 is
    // black and leaves the bare base; Y = 0 lies 19 below it, from 1.164 * -16 = -18.6.
    const uint32_t* table = GetYUVTable();
    EXPECT_EQ(table[0], 0x7FFFFFEDu);
    EXPECT_EQ(table[16], 0x80000000u);
    // Neutral U holds 512 in the low field, which ends up as blue. Neutral V holds 512 << 11 =
    // 0x100000, in the field that ends up as red.
    EXPECT_EQ(table[256 + 128], 0x200u);
    EXPECT_EQ(table[512 + 128], 0x100000u);
    // Y = 235: a = 255, g = 510.
    EXPECT_EQ(table[235], 0x80000000u + 255u + (255u << 11) + (510u << 21));
    // From 239 up the entries stop growing: 1.164 * 223 = 259.6 gives a = 260, and twice that
    // gives 519.
    for (int y = 239; y < 256; ++y)
        EXPECT_EQ(table[y], table[239]) << y;
    // a = 260, g = 519 above 238.
    EXPECT_EQ(table[239], 0x80000000u + 260u + (260u << 11) + (519u << 21));
}

TEST(YUVTable, ConvertsTheReferenceColours)
{
    // For 81, 90, 240 the rounded terms make red 76 + 179 = 255 and blue 76 - 75 = 1, while green,
    // about -0.8, is clamped to 0.
    const struct
    {
        uint8_t y, u, v;
        SColour expected;
    } cases[] = {
        {235, 128, 128, {255, 255, 255}}, {16, 128, 128, {0, 0, 0}},  {0, 128, 128, {0, 0, 0}},
        {128, 128, 255, {255, 27, 130}},  {81, 90, 240, {255, 0, 1}}, {41, 240, 110, {0, 0, 250}},
        {255, 128, 128, {255, 255, 255}},
    };
    for (const auto& c : cases)
    {
        const SColour got = Convert(c.y, c.u, c.v);
        EXPECT_EQ(got.r, c.expected.r) << int(c.y) << "," << int(c.u) << "," << int(c.v);
        EXPECT_EQ(got.g, c.expected.g) << int(c.y) << "," << int(c.u) << "," << int(c.v);
        EXPECT_EQ(got.b, c.expected.b) << int(c.y) << "," << int(c.u) << "," << int(c.v);
    }
    for (int u = 0; u < 256; u += 17)
        for (int v = 0; v < 256; v += 17)
        {
            const uint32_t a = YUVToRGB(GetYUVTable(), 255, static_cast<uint8_t>(u), static_cast<uint8_t>(v));
            const uint32_t b = YUVToRGB(GetYUVTable(), 239, static_cast<uint8_t>(u), static_cast<uint8_t>(v));
            EXPECT_EQ(a, b);
        }
}

TEST(YUVTable, SaturatesEveryChannelIntoRange)
{
    // Against the plain floating formula: saturation must give the clamped value within rounding.
    for (int y = 16; y < 236; y += 7)
        for (int u = 0; u < 256; u += 15)
            for (int v = 0; v < 256; v += 15)
            {
                const double l = 1.164 * (y - 16);
                auto clamp = [](double x) { return x < 0 ? 0.0 : (x > 255 ? 255.0 : x); };
                const double r = clamp(l + 1.596 * (v - 128));
                const double g = clamp(l - 0.813 * (v - 128) - 0.383 * (u - 128));
                const double b = clamp(l + 1.976 * (u - 128));
                const SColour got =
                    Convert(static_cast<uint8_t>(y), static_cast<uint8_t>(u), static_cast<uint8_t>(v));
                // The margin of 2 is there because the table works with terms already rounded: for
                // 81, 90, 240 the floating formula gives red 254.4, where the table gives 255.
                ASSERT_NEAR(got.r, r, 2.0) << y << "," << u << "," << v;
                ASSERT_NEAR(got.g, g, 2.0) << y << "," << u << "," << v;
                ASSERT_NEAR(got.b, b, 2.0) << y << "," << u << "," << v;
            }
}

TEST(YUVConverters, ByteOrderOfEachConverter)
{
    // 2x2 frame of Y = 81, U = 90, V = 240: red 255, green 0, blue 1.
    const uint8_t y[4] = {81, 81, 81, 81};
    const uint8_t u[1] = {90};
    const uint8_t v[1] = {240};
    const uint8_t uv[2] = {90, 240};
    std::vector<uint8_t> bgra(16), rgba(16), nv12(16);
    ConvertYUV420ToBGRA(bgra.data(), y, u, v, 2, 2, 2, 1, 8, GetYUVTable(), 1, false, false);
    ConvertYUV420ToRGBA(rgba.data(), y, u, v, 2, 2, 2, 1, 8, GetYUVTable(), 1, false, false);
    // NV12 keeps U and V side by side, so its one chroma sample takes two bytes. The stride passed
    // is still 1, as it counts pairs and not bytes.
    ConvertNV12ToBGRA(nv12.data(), y, uv, 2, 2, 2, 1, 8, GetYUVTable(), 1, false, false);
    for (int p = 0; p < 4; ++p)
    {
        EXPECT_EQ(bgra[p * 4 + 0], 1);
        EXPECT_EQ(bgra[p * 4 + 1], 0);
        EXPECT_EQ(bgra[p * 4 + 2], 255);
        EXPECT_EQ(bgra[p * 4 + 3], 255);
        EXPECT_EQ(rgba[p * 4 + 0], 255);
        EXPECT_EQ(rgba[p * 4 + 1], 0);
        EXPECT_EQ(rgba[p * 4 + 2], 1);
        EXPECT_EQ(rgba[p * 4 + 3], 255);
    }
    EXPECT_EQ(nv12, bgra);
}

TEST(YUVConverters, OddSizesUseTheNextChromaSampleAndRepeatTheMargins)
{
    // 3x3 luma all 128; chroma 2x2 with a distinct V per sample so each pixel's sample can be told apart.
    const uint8_t y[9] = {128, 128, 128, 128, 128, 128, 128, 128, 128};
    const uint8_t u[4] = {128, 128, 128, 128};
    const uint8_t v[4] = {100, 140, 180, 220};
    const int pitch = 5 * 4;
    std::vector<uint8_t> out(static_cast<size_t>(pitch) * 5, 0xEE);
    ConvertYUV420ToRGBA(out.data(), y, u, v, 3, 3, 3, 2, pitch, GetYUVTable(), 1, true, true);
    auto red = [&](int x, int row) { return out[static_cast<size_t>(row) * pitch + x * 4]; };
    // With Y and U flat, red depends on V alone: about 85, 149, 213 and a clamped 255 for the four
    // samples.
    const uint8_t sample[4] = {static_cast<uint8_t>(YUVToRGB(GetYUVTable(), 128, 128, 100) >> 16),
                               static_cast<uint8_t>(YUVToRGB(GetYUVTable(), 128, 128, 140) >> 16),
                               static_cast<uint8_t>(YUVToRGB(GetYUVTable(), 128, 128, 180) >> 16),
                               static_cast<uint8_t>(YUVToRGB(GetYUVTable(), 128, 128, 220) >> 16)};
    // Index of the chroma sample behind each pixel. Column 2 and row 2 already use the second
    // sample, as 2 / 2 = 1; column 3 and row 3 are margins that repeat their neighbours.
    const int expected[4][4] = {{0, 0, 1, 1}, {0, 0, 1, 1}, {2, 2, 3, 3}, {2, 2, 3, 3}};
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(red(x, row), sample[expected[row][x]]) << x << "," << row;
    // Nothing beyond the margin column and row is touched.
    EXPECT_EQ(red(4, 0), 0xEE);
    EXPECT_EQ(red(0, 4), 0xEE);
}

TEST(YUVConverters, DestinationPitchIsHonouredRowByRow)
{
    const uint8_t y[4] = {235, 235, 235, 235};
    const uint8_t c[1] = {128};
    std::vector<uint8_t> out(2 * 13, 0x11);
    // A pitch of 13 is used as 12.
    ConvertYUV420ToBGRA(out.data(), y, c, c, 2, 2, 2, 1, 13, GetYUVTable(), 1, false, false);
    // The second row starts at byte 12, so bytes 8 to 11 and those from 20 on lie outside the
    // pixels and keep the marker. White with full alpha makes all eight bytes of a row 255.
    for (int x = 0; x < 8; ++x)
    {
        EXPECT_EQ(out[x], 255);
        EXPECT_EQ(out[12 + x], 255);
    }
    EXPECT_EQ(out[8], 0x11);
    EXPECT_EQ(out[20], 0x11);
}

TEST(YUVConverters, ZeroSizeWritesNothing)
{
    const uint8_t y[1] = {200};
    const uint8_t c[1] = {128};
    // Both margins are switched on, since repeating the last column or row of an empty frame must
    // not copy anything either.
    std::vector<uint8_t> out(16, 0x22);
    ConvertYUV420ToBGRA(out.data(), y, c, c, 0, 2, 1, 1, 8, GetYUVTable(), 1, true, true);
    ConvertYUV420ToBGRA(out.data(), y, c, c, 2, 0, 1, 1, 8, GetYUVTable(), 1, true, true);
    EXPECT_EQ(out, std::vector<uint8_t>(16, 0x22));
}

// The vector paths this processor runs, narrowest first.
std::vector<EYUVConversionPath> VectorPaths()
{
    std::vector<EYUVConversionPath> paths;
    for (const EYUVConversionPath path : {EYUVConversionPath::SSE2, EYUVConversionPath::AVX2})
    {
        // Relies on the enum's values growing with the vector width. Where the best path is the
        // table, the list is empty and loops over it compare nothing.
        if (static_cast<int32_t>(path) <= static_cast<int32_t>(GetBestYUVConversionPath()))
            paths.push_back(path);
    }
    return paths;
}

const char* PathName(EYUVConversionPath path)
{
    switch (path)
    {
    case EYUVConversionPath::TABLE:
        return "table";
    case EYUVConversionPath::SSE2:
        return "SSE2";
    case EYUVConversionPath::AVX2:
        return "AVX2";
    }
    return "?";
}

// Runs one conversion limited to a path, into a destination that starts `offset` bytes after a 64-byte
// boundary (the vector paths choose their stores by the rows' alignment), and returns the bytes.
template <typename TConvert>
std::vector<uint8_t> ConvertOn(EYUVConversionPath path, size_t bytes, size_t offset, TConvert convert)
{
    // The 128 spare bytes cover up to 63 for reaching the boundary plus the offset, at most 32 in
    // these tests. The filler is the same for each run, so bytes a conversion leaves alone compare
    // equal and a stray write into row padding shows up as a difference.
    std::vector<uint8_t> storage(bytes + 128, 0x5A);
    const uintptr_t address = reinterpret_cast<uintptr_t>(storage.data());
    // An address 16 past a boundary moves on by 48 bytes; the outer % 64 keeps one already on a
    // boundary from moving by 64.
    uint8_t* const destination = storage.data() + ((64 - address % 64) % 64) + offset;
    const EYUVConversionPath previous = SetYUVConversionPath(path);
    convert(destination);
    SetYUVConversionPath(previous);
    return std::vector<uint8_t>(destination, destination + bytes);
}

TEST(YUVConverters, UsesTheWidestVectorUnitTheProcessorHas)
{
    // Without this the vector cases below would compare the table with itself on a machine that has them.
#if defined(__x86_64__)
    __builtin_cpu_init();
    EXPECT_EQ(GetBestYUVConversionPath(),
              __builtin_cpu_supports("avx2") ? EYUVConversionPath::AVX2 : EYUVConversionPath::SSE2);
#endif
    // A limit above the best is the best; the previous limit comes back.
    const EYUVConversionPath previous = SetYUVConversionPath(EYUVConversionPath::TABLE);
    EXPECT_EQ(SetYUVConversionPath(static_cast<EYUVConversionPath>(99)), EYUVConversionPath::TABLE);
    // The return value shows what the limit of 99 was taken as, while the call itself puts back
    // the limit found at the start.
    EXPECT_EQ(SetYUVConversionPath(previous), GetBestYUVConversionPath());
}

TEST(YUVConverters, VectorPathsGiveTheTableBytesForEveryColour)
{
    // For each U: chroma columns take every V, and the 2 x 128 pixels under one chroma column every Y.
    constexpr int kWidth = 512;
    constexpr int kHeight = 128;
    std::vector<uint8_t> y(kWidth * kHeight);
    // The 512 x 128 pixels are exactly the 256 x 256 pairs of Y and V, each met once: the pixel at
    // x = 7 in row 5 has Y = 5 * 2 + 1 = 11 and V = 7 / 2 = 3.
    for (int row = 0; row < kHeight; ++row)
        for (int x = 0; x < kWidth; ++x)
            y[static_cast<size_t>(row) * kWidth + x] = static_cast<uint8_t>(row * 2 + (x & 1));
    std::vector<uint8_t> v(kWidth / 2 * kHeight / 2);
    for (size_t index = 0; index < v.size(); ++index)
        v[index] = static_cast<uint8_t>(index % (kWidth / 2));
    std::vector<uint8_t> u(v.size());
    std::vector<uint8_t> uv(v.size() * 2);
    const size_t bytes = size_t{kWidth} * kHeight * 4;
    for (int chroma = 0; chroma < 256; ++chroma)
    {
        std::fill(u.begin(), u.end(), static_cast<uint8_t>(chroma));
        for (size_t index = 0; index < v.size(); ++index)
        {
            uv[index * 2] = static_cast<uint8_t>(chroma);
            uv[index * 2 + 1] = v[index];
        }
        const auto bgra = [&](uint8_t* out)
        {
            ConvertYUV420ToBGRA(out, y.data(), u.data(), v.data(), kWidth, kHeight, kWidth, kWidth / 2, kWidth * 4,
                                GetYUVTable(), 1, false, false);
        };
        const auto rgba = [&](uint8_t* out)
        {
            ConvertYUV420ToRGBA(out, y.data(), u.data(), v.data(), kWidth, kHeight, kWidth, kWidth / 2, kWidth * 4,
                                GetYUVTable(), 1, false, false);
        };
        const auto nv12 = [&](uint8_t* out)
        {
            ConvertNV12ToBGRA(out, y.data(), uv.data(), kWidth, kHeight, kWidth, kWidth / 2, kWidth * 4,
                              GetYUVTable(), 1, false, false);
        };
        // One table result serves BGRA and NV12 alike, since both are given the same chroma. The
        // ASSERTs below stop at the first difference, so one fault is not reported again for the
        // remaining U values.
        const std::vector<uint8_t> bgraTable = ConvertOn(EYUVConversionPath::TABLE, bytes, 0, bgra);
        const std::vector<uint8_t> rgbaTable = ConvertOn(EYUVConversionPath::TABLE, bytes, 0, rgba);
        for (const EYUVConversionPath path : VectorPaths())
        {
            ASSERT_EQ(ConvertOn(path, bytes, 0, bgra), bgraTable) << PathName(path) << ", U " << chroma;
            ASSERT_EQ(ConvertOn(path, bytes, 0, rgba), rgbaTable) << PathName(path) << ", U " << chroma;
            ASSERT_EQ(ConvertOn(path, bytes, 0, nv12), bgraTable) << PathName(path) << ", U " << chroma;
        }
    }
}

TEST(YUVConverters, VectorPathsAgreeOnAwkwardShapes)
{
    // Widths around the eight- and thirty-two-pixel steps (where the wide path hands over to the narrow one
    // and that to the table), odd heights, padded strides and pitches, both margins, rows at every alignment.
    const struct
    {
        int width, height, yPadding, chromaPadding, pitchPadding;
        bool repeatRight, repeatBottom;
    } cases[] = {
        {8, 2, 0, 0, 0, false, false},   {7, 3, 1, 0, 4, true, true},    {9, 5, 3, 2, 0, true, false},
        {15, 1, 0, 0, 8, false, true},   {16, 4, 16, 8, 12, true, true}, {33, 7, 5, 3, 7, false, false},
        {1, 1, 0, 0, 0, true, true},     {24, 9, 0, 1, 4, true, true},   {31, 4, 1, 0, 0, false, false},
        {32, 2, 0, 0, 0, false, false},  {32, 3, 0, 0, 4, true, true},   {40, 6, 8, 4, 28, true, false},
        {63, 5, 1, 1, 0, false, true},   {64, 4, 0, 0, 0, false, false}, {71, 3, 9, 5, 12, true, true},
        {96, 2, 0, 0, 32, false, false},
    };
    // A fixed seed gives the same bytes in each run. The top byte is used because the low bits of
    // such a generator repeat after short periods; the unsigned product simply wraps.
    uint32_t seed = 12345u;
    const auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<uint8_t>(seed >> 24);
    };
    for (const auto& c : cases)
    {
        const int yStride = c.width + c.yPadding;
        const int chromaWidth = (c.width + 1) / 2;
        const int chromaStride = chromaWidth + c.chromaPadding;
        const int chromaRows = (c.height + 1) / 2;
        // Room for a margin column, and below for a margin row, is kept whether or not the case
        // repeats them. The 7x3 case gets 4 chroma samples a row, a pitch of 8 * 4 + 4 = 36 and 36
        // * 4 = 144 bytes.
        const int pitch = (c.width + 1) * 4 + c.pitchPadding;
        std::vector<uint8_t> y(static_cast<size_t>(yStride) * c.height);
        std::vector<uint8_t> u(static_cast<size_t>(chromaStride) * chromaRows);
        std::vector<uint8_t> v(u.size());
        std::vector<uint8_t> uv(u.size() * 2);
        for (uint8_t& value : y)
            value = next();
        for (uint8_t& value : u)
            value = next();
        for (uint8_t& value : v)
            value = next();
        for (uint8_t& value : uv)
            value = next();
        const size_t bytes = static_cast<size_t>(pitch) * (c.height + 1);
        const auto bgra = [&](uint8_t* out)
        {
            ConvertYUV420ToBGRA(out, y.data(), u.data(), v.data(), c.width, c.height, yStride, chromaStride, pitch,
                                GetYUVTable(), 1, c.repeatRight, c.repeatBottom);
        };
        const auto rgba = [&](uint8_t* out)
        {
            ConvertYUV420ToRGBA(out, y.data(), u.data(), v.data(), c.width, c.height, yStride, chromaStride, pitch,
                                GetYUVTable(), 1, c.repeatRight, c.repeatBottom);
        };
        const auto nv12 = [&](uint8_t* out)
        {
            ConvertNV12ToBGRA(out, y.data(), uv.data(), c.width, c.height, yStride, chromaStride, pitch,
                              GetYUVTable(), 1, c.repeatRight, c.repeatBottom);
        };
        const std::vector<uint8_t> bgraTable = ConvertOn(EYUVConversionPath::TABLE, bytes, 0, bgra);
        const std::vector<uint8_t> rgbaTable = ConvertOn(EYUVConversionPath::TABLE, bytes, 0, rgba);
        const std::vector<uint8_t> nv12Table = ConvertOn(EYUVConversionPath::TABLE, bytes, 0, nv12);
        // Offset 4 misses 16-byte alignment, 16 meets it but not 32-byte alignment, and 32 meets
        // both. Pitches that are no multiple of 32 shift the later rows further.
        for (const EYUVConversionPath path : VectorPaths())
            for (const size_t offset : {size_t{0}, size_t{4}, size_t{16}, size_t{32}})
            {
                const std::string label = std::string(PathName(path)) + " " + std::to_string(c.width) + "x" +
                                          std::to_string(c.height) + " at +" + std::to_string(offset);
                EXPECT_EQ(ConvertOn(path, bytes, offset, bgra), bgraTable) << label;
                EXPECT_EQ(ConvertOn(path, bytes, offset, rgba), rgbaTable) << label;
                EXPECT_EQ(ConvertOn(path, bytes, offset, nv12), nv12Table) << label;
            }
    }
}

TEST(YUVConverters, AnotherTableIsReadEntryByEntry)
{
    // A table of one colour: the result must come from it, never from the built-in formulas.
    std::vector<uint32_t> table(YUV_TABLE_SIZE, 0u);
    // The U and V entries stay zero, so the Y entries carry the 0x200 and 0x100000 that neutral
    // chroma has in the built-in table. The rest unpacks to blue 10, red 20 and green 60 / 2 = 30.
    for (int entry = 0; entry < 256; ++entry)
        table[static_cast<size_t>(entry)] = 0x80000000u + 0x200u + 0x100000u + 10u + (20u << 11) + (60u << 21);
    std::vector<uint8_t> y(16 * 2, 128);
    std::vector<uint8_t> c(8, 128);
    std::vector<uint8_t> out(16 * 2 * 4);
    ConvertYUV420ToBGRA(out.data(), y.data(), c.data(), c.data(), 16, 2, 16, 8, 64, table.data(), 1, false, false);
    for (size_t pixel = 0; pixel < 32; ++pixel)
    {
        ASSERT_EQ(out[pixel * 4 + 0], 10) << pixel;
        ASSERT_EQ(out[pixel * 4 + 1], 30) << pixel;
        ASSERT_EQ(out[pixel * 4 + 2], 20) << pixel;
    }
}

TEST(AlphaTable, MapsCompanionLumaToAlpha)
{
    // From 17 to 233 the cases match 1.164 * (luma - 16) rounded: 125 gives 126.9, so 127. At 234
    // that would be 253.8, yet the table is already at 255, so 254 does not occur.
    const uint8_t* table = CMovieDecoder::GetAlphaTable();
    const struct
    {
        int luma, alpha;
    } cases[] = {{0, 0}, {15, 0}, {16, 0}, {17, 1}, {125, 127}, {233, 253}, {234, 255}, {255, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(table[c.luma], c.alpha) << c.luma;
    for (int k = 1; k < 256; ++k)
        EXPECT_GE(table[k], table[k - 1]);
}

TEST(AlphaCompanion, NameInsertsAlphaBeforeTheExtension)
{
    // Only a dot after the last separator starts an extension, and of several there the last one
    // counts. A dot in a folder name, before either kind of slash, leaves the suffix at the end of
    // the name.
    const struct
    {
        const char* name;
        const char* expected;
    } cases[] = {
        {"movie.webm", "movie_alpha.webm"},           {"movie", "movie_alpha"},
        {"intro.part.ogv", "intro.part_alpha.ogv"},   {"videos/intro.mp4", "videos/intro_alpha.mp4"},
        {"videos.hd/intro", "videos.hd/intro_alpha"}, {"videos.hd\\intro", "videos.hd\\intro_alpha"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMovieDecoder::MakeAlphaName(c.name), c.expected);
}
} // namespace Tovra::Test

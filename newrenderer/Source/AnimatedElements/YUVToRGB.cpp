#include "newrenderer/Source/AnimatedElements/YUVToRGB.h"

#include <atomic>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The AVX2 path is compiled for every x86-64 build and chosen at run time: the baseline is SSE2 only.
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#define TOVRA_YUV_AVX2 1
#include <immintrin.h>
#define TOVRA_TARGET_AVX2 __attribute__((target("avx2")))
#endif

#include "platform/Source/Platform/ProcessorFeatures.h"

namespace Tovra
{
namespace
{
int64_t Round(double value)
{
    return static_cast<int64_t>(std::floor(value + 0.5));
}

struct CYUVTable
{
    uint32_t entries[YUV_TABLE_SIZE];

    CYUVTable()
    {
        // Each channel field carries a bias bit so that negative contributions borrow inside the field;
        // exactly one bias of each field is present in the sum of a Y, a U and a V entry.
        for (int64_t y = 0; y < 256; ++y)
        {
            int64_t entry = 0x80000000LL;
            if (y >= 16)
            {
                const int64_t luma = (y < 239 ? y : 239) - 16;
                const int64_t a = Round(1.164 * static_cast<double>(luma));
                const int64_t g = Round(2.328 * static_cast<double>(luma));
                entry += a + a * (1LL << 11) + g * (1LL << 21);
            }
            else
            {
                entry += Round(1.164 * static_cast<double>(y - 16));
            }
            entries[y] = static_cast<uint32_t>(entry & 0xFFFFFFFFLL);
        }
        for (int64_t c = 0; c < 256; ++c)
        {
            const double d = static_cast<double>(c - 128);
            const int64_t u = 0x200LL + Round(1.976 * d) + Round(-0.766 * d) * (1LL << 21);
            const int64_t v = 0x100000LL + Round(1.596 * d) * (1LL << 11) + Round(-1.626 * d) * (1LL << 21);
            entries[256 + c] = static_cast<uint32_t>(u & 0xFFFFFFFFLL);
            entries[512 + c] = static_cast<uint32_t>(v & 0xFFFFFFFFLL);
        }
    }
};

// Clamps every field that left 0..255 at once: a set guard bit fills the field's value bits, and a field
// whose bias bit was borrowed (underflow) then rolls over to 0 while an overflow keeps 255.
inline uint32_t Saturate(uint32_t w)
{
    const uint32_t m = w & 0x40080100u;
    if (m != 0)
    {
        w |= m - (m >> 8);
        w += (~(w >> 1) >> 8) & 0x400801u;
    }
    return w;
}

struct SStoreBGRA
{
    static constexpr bool kRedFirst = false;
    static uint32_t Pack(uint32_t w)
    {
        const uint8_t bytes[4] = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 22),
                                  static_cast<uint8_t>(w >> 11), 255};
        uint32_t word;
        std::memcpy(&word, bytes, 4);
        return word;
    }
};

struct SStoreRGBA
{
    static constexpr bool kRedFirst = true;
    static uint32_t Pack(uint32_t w)
    {
        const uint8_t bytes[4] = {static_cast<uint8_t>(w >> 11), static_cast<uint8_t>(w >> 22),
                                  static_cast<uint8_t>(w), 255};
        uint32_t word;
        std::memcpy(&word, bytes, 4);
        return word;
    }
};

#if defined(__SSE2__)
// Eight pixels of a row at once from the shared table's formulas, without the table: every contribution the
// table packs is round(c × d), which here comes from one high-half multiply, with constants checked against
// the table for every input (the tests compare all 2^24 colours with the table path). The three channel
// fields of a table word never carry into each other, so each channel's sum is kept in its own 16-bit lane.
//
// round(c × d) for a chroma difference d (−128..127) is ((4 × d + offset) × multiplier) >> 16, plus addend:
// the offset, shared by the two terms of one plane, and the addend make the floor of the high half the
// rounded product for every d (found by trying every d). The 16-bit sums wrap, which cannot change a result
// that lies in range.
struct SYUVChromaTerm
{
    int16_t multiplier;
    int16_t addend;
};
constexpr int16_t kUOffset = -32016;
constexpr int16_t kVOffset = -10124;
constexpr SYUVChromaTerm kBlueFromU = {32376, 15817};   // 1.976 × (U − 128)
constexpr SYUVChromaTerm kGreenFromU = {-12549, -6130}; // −0.766 × (U − 128)
constexpr SYUVChromaTerm kRedFromV = {26149, 4040};     // 1.596 × (V − 128)
constexpr SYUVChromaTerm kGreenFromV = {-26641, -4115}; // −1.626 × (V − 128)
constexpr int16_t kGreenFromUVAddend = kGreenFromU.addend + kGreenFromV.addend;

// The luma's contributions, round(1.164 × (min(Y, 239) − 16)) and round(2.328 × (min(Y, 239) − 16)), as
// ((min(Y, 239) × multiplier + addend) × high) >> 16 − bias; the constants give the table's values for every
// Y (the tests check all of them).
constexpr int16_t kLumaBlueMultiplier = 86;
constexpr int16_t kLumaBlueAddend = 139;
constexpr int16_t kLumaBlueHigh = 887;
constexpr int16_t kLumaBlueBias = 20;
constexpr int16_t kLumaGreenMultiplier = 26;
constexpr int16_t kLumaGreenAddend = 14;
constexpr int16_t kLumaGreenHigh = 5868;
constexpr int16_t kLumaGreenBias = 38;

// The three chroma terms of the samples in each lane: blue from U, green from both, red from V.
inline void YUVChromaTerms(__m128i du, __m128i dv, __m128i& blueU, __m128i& greenUV, __m128i& redV)
{
    const __m128i u = _mm_add_epi16(_mm_slli_epi16(du, 2), _mm_set1_epi16(kUOffset));
    const __m128i v = _mm_add_epi16(_mm_slli_epi16(dv, 2), _mm_set1_epi16(kVOffset));
    blueU = _mm_add_epi16(_mm_mulhi_epi16(u, _mm_set1_epi16(kBlueFromU.multiplier)),
                          _mm_set1_epi16(kBlueFromU.addend));
    greenUV = _mm_add_epi16(_mm_add_epi16(_mm_mulhi_epi16(u, _mm_set1_epi16(kGreenFromU.multiplier)),
                                          _mm_mulhi_epi16(v, _mm_set1_epi16(kGreenFromV.multiplier))),
                            _mm_set1_epi16(kGreenFromUVAddend));
    redV = _mm_add_epi16(_mm_mulhi_epi16(v, _mm_set1_epi16(kRedFromV.multiplier)),
                         _mm_set1_epi16(kRedFromV.addend));
}

// Converts pixels x .. x + 7 of one row; chroma holds the U and V differences (−128..127) of samples
// x/2 .. x/2 + 3 in lanes 0..3.
// kStream writes around the caches (the rows are 16-byte aligned): a frame is far larger than they are, and
// the next reader is the texture upload, once.
template <bool kRedFirst, bool kStream>
inline void YUVConvertEight(uint8_t* out, const uint8_t* luma, __m128i blueU, __m128i greenUV, __m128i redV)
{
    const __m128i y =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(luma)), _mm_setzero_si128());
    const __m128i clamped = _mm_min_epi16(y, _mm_set1_epi16(239));
    const __m128i lumaBlue = _mm_sub_epi16(
        _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(clamped, _mm_set1_epi16(kLumaBlueMultiplier)),
                                      _mm_set1_epi16(kLumaBlueAddend)),
                        _mm_set1_epi16(kLumaBlueHigh)),
        _mm_set1_epi16(kLumaBlueBias));
    // Below 16 the luma adds to the blue field only, as the table's entries do.
    const __m128i above = _mm_cmpgt_epi16(y, _mm_set1_epi16(15));
    const __m128i lumaRed = _mm_and_si128(lumaBlue, above);
    const __m128i lumaGreen = _mm_and_si128(
        _mm_sub_epi16(
            _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(clamped, _mm_set1_epi16(kLumaGreenMultiplier)),
                                          _mm_set1_epi16(kLumaGreenAddend)),
                            _mm_set1_epi16(kLumaGreenHigh)),
            _mm_set1_epi16(kLumaGreenBias)),
        above);

    // The sums the table's channel fields hold. Saturating a field as the packed word does it is clamping to
    // 0..255 (green: 0..511, then halved), except for blue sums below −256 (dark luma under a very small U),
    // where the word keeps the field's low byte, plus one when another channel of the pixel saturated.
    const __m128i blue = _mm_add_epi16(lumaBlue, blueU);
    const __m128i red = _mm_add_epi16(lumaRed, redV);
    const __m128i green = _mm_add_epi16(lumaGreen, greenUV);
    __m128i b8 = _mm_packus_epi16(blue, _mm_setzero_si128());
    const __m128i g8 = _mm_packus_epi16(_mm_srai_epi16(green, 1), _mm_setzero_si128());
    const __m128i r8 = _mm_packus_epi16(red, _mm_setzero_si128());
    const __m128i wrapped = _mm_cmplt_epi16(blue, _mm_set1_epi16(-256));
    if (_mm_movemask_epi8(wrapped) != 0)
    {
        const __m128i redSaturated = _mm_or_si128(_mm_cmplt_epi16(red, _mm_setzero_si128()),
                                                  _mm_cmpgt_epi16(red, _mm_set1_epi16(255)));
        const __m128i greenSaturated = _mm_or_si128(_mm_cmplt_epi16(green, _mm_setzero_si128()),
                                                    _mm_cmpgt_epi16(green, _mm_set1_epi16(511)));
        const __m128i bump = _mm_and_si128(_mm_or_si128(redSaturated, greenSaturated), _mm_set1_epi16(1));
        const __m128i low = _mm_and_si128(_mm_add_epi16(_mm_add_epi16(blue, _mm_set1_epi16(512)), bump),
                                          _mm_set1_epi16(0xFF));
        // Lanes outside the wrapped range keep their clamp, which packing does.
        b8 = _mm_packus_epi16(_mm_or_si128(_mm_and_si128(wrapped, low), _mm_andnot_si128(wrapped, blue)),
                              _mm_setzero_si128());
    }
    const __m128i first = _mm_unpacklo_epi8(kRedFirst ? r8 : b8, g8);
    const __m128i second = _mm_unpacklo_epi8(kRedFirst ? b8 : r8, _mm_set1_epi8(static_cast<char>(0xFF)));
    if constexpr (kStream)
    {
        _mm_stream_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(first, second));
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(first, second));
    }
    else
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(first, second));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(first, second));
    }
}

// Four U and four V samples as signed differences in lanes 0..3.
inline void YUVLoadChroma(const uint8_t* u, const uint8_t* v, __m128i& du, __m128i& dv)
{
    int32_t uWord;
    int32_t vWord;
    std::memcpy(&uWord, u, 4);
    std::memcpy(&vWord, v, 4);
    const __m128i centre = _mm_set1_epi16(128);
    du = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(uWord), _mm_setzero_si128()), centre);
    dv = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(vWord), _mm_setzero_si128()), centre);
}

inline void YUVLoadInterleavedChroma(const uint8_t* uv, __m128i& du, __m128i& dv)
{
    const __m128i pairs = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(uv)),
                                            _mm_setzero_si128());
    const __m128i centre = _mm_set1_epi16(128);
    // Lanes u0 v0 u1 v1 ...: the even lanes to the low half, the odd ones to the high half.
    __m128i separated = _mm_shufflelo_epi16(pairs, _MM_SHUFFLE(3, 1, 2, 0));
    separated = _mm_shufflehi_epi16(separated, _MM_SHUFFLE(3, 1, 2, 0));
    separated = _mm_shuffle_epi32(separated, _MM_SHUFFLE(3, 1, 2, 0));
    du = _mm_sub_epi16(separated, centre);
    dv = _mm_sub_epi16(_mm_unpackhi_epi64(separated, separated), centre);
}

// Columns x .. of both rows of a row pair in steps of eight; returns the first column left for the scalar
// loop.
template <bool kRedFirst, bool kStream, typename TChroma>
int32_t YUVConvertRowPairWith(uint8_t* top, uint8_t* bottom, const uint8_t* lumaTop,
                              const uint8_t* lumaBottom, const TChroma& chroma, int32_t chromaRow, int32_t x,
                              int32_t width)
{
    for (; x + 8 <= width; x += 8)
    {
        __m128i du;
        __m128i dv;
        chroma.LoadFour(chromaRow, x / 2, du, dv);
        __m128i blueU4;
        __m128i greenUV4;
        __m128i redV4;
        YUVChromaTerms(du, dv, blueU4, greenUV4, redV4);
        // Each chroma sample serves two neighbouring columns.
        const __m128i blueU = _mm_unpacklo_epi16(blueU4, blueU4);
        const __m128i greenUV = _mm_unpacklo_epi16(greenUV4, greenUV4);
        const __m128i redV = _mm_unpacklo_epi16(redV4, redV4);
        YUVConvertEight<kRedFirst, kStream>(top + static_cast<size_t>(x) * 4, lumaTop + x, blueU, greenUV, redV);
        if (bottom)
            YUVConvertEight<kRedFirst, kStream>(bottom + static_cast<size_t>(x) * 4, lumaBottom + x, blueU,
                                                greenUV, redV);
    }
    return x;
}

#if defined(TOVRA_YUV_AVX2)
// The same arithmetic as the eight-pixel path, sixteen pixels to a register: every step is lane-wise, so the
// bytes cannot differ from it. AVX2 works on two 128-bit halves for unpacking and packing; the results are
// put back in column order before they are stored.
TOVRA_TARGET_AVX2 inline void YUVWideChromaTerms(__m256i du, __m256i dv, __m256i& blueU, __m256i& greenUV,
                                                 __m256i& redV)
{
    const __m256i u = _mm256_add_epi16(_mm256_slli_epi16(du, 2), _mm256_set1_epi16(kUOffset));
    const __m256i v = _mm256_add_epi16(_mm256_slli_epi16(dv, 2), _mm256_set1_epi16(kVOffset));
    blueU = _mm256_add_epi16(_mm256_mulhi_epi16(u, _mm256_set1_epi16(kBlueFromU.multiplier)),
                             _mm256_set1_epi16(kBlueFromU.addend));
    greenUV = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mulhi_epi16(u, _mm256_set1_epi16(kGreenFromU.multiplier)),
                         _mm256_mulhi_epi16(v, _mm256_set1_epi16(kGreenFromV.multiplier))),
        _mm256_set1_epi16(kGreenFromUVAddend));
    redV = _mm256_add_epi16(_mm256_mulhi_epi16(v, _mm256_set1_epi16(kRedFromV.multiplier)),
                            _mm256_set1_epi16(kRedFromV.addend));
}

// How sixteen converted pixels (64 bytes) reach the row: plain stores, or streamed around the caches in
// 16-byte or 32-byte pieces as the row's alignment allows.
enum EYUVWideStore
{
    YUV_STORE_PLAIN,
    YUV_STORE_STREAM16,
    YUV_STORE_STREAM32,
};

template <int kStore>
TOVRA_TARGET_AVX2 inline void YUVWideStore(uint8_t* out, __m256i pixels)
{
    if constexpr (kStore == YUV_STORE_STREAM32)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out), pixels);
    else if constexpr (kStore == YUV_STORE_STREAM16)
    {
        _mm_stream_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(pixels));
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(pixels, 1));
    }
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), pixels);
}

// Pixels x .. x + 15 of one row; the chroma terms hold each sample's value twice, in column order.
template <bool kRedFirst, int kStore>
TOVRA_TARGET_AVX2 inline void YUVConvertSixteen(uint8_t* out, const uint8_t* luma, __m256i blueU,
                                                __m256i greenUV, __m256i redV)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i y = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(luma)));
    const __m256i clamped = _mm256_min_epi16(y, _mm256_set1_epi16(239));
    const __m256i lumaBlue = _mm256_sub_epi16(
        _mm256_mulhi_epu16(
            _mm256_add_epi16(_mm256_mullo_epi16(clamped, _mm256_set1_epi16(kLumaBlueMultiplier)),
                             _mm256_set1_epi16(kLumaBlueAddend)),
            _mm256_set1_epi16(kLumaBlueHigh)),
        _mm256_set1_epi16(kLumaBlueBias));
    const __m256i above = _mm256_cmpgt_epi16(y, _mm256_set1_epi16(15));
    const __m256i lumaRed = _mm256_and_si256(lumaBlue, above);
    const __m256i lumaGreen = _mm256_and_si256(
        _mm256_sub_epi16(
            _mm256_mulhi_epu16(
                _mm256_add_epi16(_mm256_mullo_epi16(clamped, _mm256_set1_epi16(kLumaGreenMultiplier)),
                                 _mm256_set1_epi16(kLumaGreenAddend)),
                _mm256_set1_epi16(kLumaGreenHigh)),
            _mm256_set1_epi16(kLumaGreenBias)),
        above);

    const __m256i blue = _mm256_add_epi16(lumaBlue, blueU);
    const __m256i red = _mm256_add_epi16(lumaRed, redV);
    const __m256i green = _mm256_add_epi16(lumaGreen, greenUV);
    __m256i b8 = _mm256_packus_epi16(blue, zero);
    const __m256i g8 = _mm256_packus_epi16(_mm256_srai_epi16(green, 1), zero);
    const __m256i r8 = _mm256_packus_epi16(red, zero);
    const __m256i wrapped = _mm256_cmpgt_epi16(_mm256_set1_epi16(-256), blue);
    if (_mm256_movemask_epi8(wrapped) != 0)
    {
        const __m256i redSaturated =
            _mm256_or_si256(_mm256_cmpgt_epi16(zero, red), _mm256_cmpgt_epi16(red, _mm256_set1_epi16(255)));
        const __m256i greenSaturated = _mm256_or_si256(_mm256_cmpgt_epi16(zero, green),
                                                       _mm256_cmpgt_epi16(green, _mm256_set1_epi16(511)));
        const __m256i bump =
            _mm256_and_si256(_mm256_or_si256(redSaturated, greenSaturated), _mm256_set1_epi16(1));
        const __m256i low = _mm256_and_si256(
            _mm256_add_epi16(_mm256_add_epi16(blue, _mm256_set1_epi16(512)), bump), _mm256_set1_epi16(0xFF));
        b8 = _mm256_packus_epi16(
            _mm256_or_si256(_mm256_and_si256(wrapped, low), _mm256_andnot_si256(wrapped, blue)), zero);
    }
    // Each half holds its eight pixels' bytes in its low eight bytes.
    const __m256i first = _mm256_unpacklo_epi8(kRedFirst ? r8 : b8, g8);
    const __m256i second =
        _mm256_unpacklo_epi8(kRedFirst ? b8 : r8, _mm256_set1_epi8(static_cast<char>(0xFF)));
    // Pixels 0..3 and 8..11, then 4..7 and 12..15.
    const __m256i low = _mm256_unpacklo_epi16(first, second);
    const __m256i high = _mm256_unpackhi_epi16(first, second);
    YUVWideStore<kStore>(out, _mm256_permute2x128_si256(low, high, 0x20));
    YUVWideStore<kStore>(out + 32, _mm256_permute2x128_si256(low, high, 0x31));
}

// Sixteen U and sixteen V samples as signed differences, in column order.
TOVRA_TARGET_AVX2 inline void YUVLoadWideChroma(const uint8_t* u, const uint8_t* v, __m256i& du, __m256i& dv)
{
    const __m256i centre = _mm256_set1_epi16(128);
    du = _mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u))), centre);
    dv = _mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v))), centre);
}

TOVRA_TARGET_AVX2 inline void YUVLoadWideInterleavedChroma(const uint8_t* uv, __m256i& du, __m256i& dv)
{
    // Each 16-bit lane holds one U (low byte) and V (high byte) pair, in column order.
    const __m256i pairs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(uv));
    const __m256i centre = _mm256_set1_epi16(128);
    du = _mm256_sub_epi16(_mm256_and_si256(pairs, _mm256_set1_epi16(0xFF)), centre);
    dv = _mm256_sub_epi16(_mm256_srli_epi16(pairs, 8), centre);
}

// Each chroma sample serves two neighbouring columns: the terms of samples 0..15 become those of columns
// 0..15 (left) and 16..31 (right). Doubling within the halves gives samples 0..3 with 8..11, then 4..7
// with 12..15.
TOVRA_TARGET_AVX2 inline void YUVSpreadChroma(__m256i terms, __m256i& left, __m256i& right)
{
    const __m256i low = _mm256_unpacklo_epi16(terms, terms);
    const __m256i high = _mm256_unpackhi_epi16(terms, terms);
    left = _mm256_permute2x128_si256(low, high, 0x20);
    right = _mm256_permute2x128_si256(low, high, 0x31);
}

// Both rows of a row pair from x = 0 in steps of thirty-two; returns the first column left.
template <bool kRedFirst, int kStore, typename TChroma>
TOVRA_TARGET_AVX2 int32_t YUVConvertRowPairWide(uint8_t* top, uint8_t* bottom, const uint8_t* lumaTop,
                                                const uint8_t* lumaBottom, const TChroma& chroma,
                                                int32_t chromaRow, int32_t width)
{
    int32_t x = 0;
    for (; x + 32 <= width; x += 32)
    {
        __m256i du;
        __m256i dv;
        chroma.LoadSixteen(chromaRow, x / 2, du, dv);
        __m256i blueU16;
        __m256i greenUV16;
        __m256i redV16;
        YUVWideChromaTerms(du, dv, blueU16, greenUV16, redV16);
        __m256i blueLeft, blueRight, greenLeft, greenRight, redLeft, redRight;
        YUVSpreadChroma(blueU16, blueLeft, blueRight);
        YUVSpreadChroma(greenUV16, greenLeft, greenRight);
        YUVSpreadChroma(redV16, redLeft, redRight);
        uint8_t* const topOut = top + static_cast<size_t>(x) * 4;
        YUVConvertSixteen<kRedFirst, kStore>(topOut, lumaTop + x, blueLeft, greenLeft, redLeft);
        YUVConvertSixteen<kRedFirst, kStore>(topOut + 64, lumaTop + x + 16, blueRight, greenRight, redRight);
        if (bottom)
        {
            uint8_t* const bottomOut = bottom + static_cast<size_t>(x) * 4;
            YUVConvertSixteen<kRedFirst, kStore>(bottomOut, lumaBottom + x, blueLeft, greenLeft, redLeft);
            YUVConvertSixteen<kRedFirst, kStore>(bottomOut + 64, lumaBottom + x + 16, blueRight, greenRight,
                                                 redRight);
        }
    }
    return x;
}
#endif

// Both rows of a row pair from x = 0, on the widest unit allowed; returns the first column left for the
// scalar loop.
template <bool kRedFirst, typename TChroma>
int32_t YUVConvertRowPair(uint8_t* top, uint8_t* bottom, const uint8_t* lumaTop, const uint8_t* lumaBottom,
                          const TChroma& chroma, int32_t chromaRow, int32_t width, [[maybe_unused]] bool wide)
{
    const uintptr_t addresses =
        reinterpret_cast<uintptr_t>(top) | (bottom ? reinterpret_cast<uintptr_t>(bottom) : uintptr_t{0});
    int32_t x = 0;
#if defined(TOVRA_YUV_AVX2)
    if (wide)
    {
        if ((addresses & 31) == 0)
            x = YUVConvertRowPairWide<kRedFirst, YUV_STORE_STREAM32>(top, bottom, lumaTop, lumaBottom, chroma,
                                                                     chromaRow, width);
        else if ((addresses & 15) == 0)
            x = YUVConvertRowPairWide<kRedFirst, YUV_STORE_STREAM16>(top, bottom, lumaTop, lumaBottom, chroma,
                                                                     chromaRow, width);
        else
            x = YUVConvertRowPairWide<kRedFirst, YUV_STORE_PLAIN>(top, bottom, lumaTop, lumaBottom, chroma,
                                                                  chromaRow, width);
    }
#endif
    return (addresses & 15) == 0 ? YUVConvertRowPairWith<kRedFirst, true>(top, bottom, lumaTop, lumaBottom,
                                                                          chroma, chromaRow, x, width)
                                 : YUVConvertRowPairWith<kRedFirst, false>(top, bottom, lumaTop, lumaBottom,
                                                                           chroma, chromaRow, x, width);
}
#endif

// Chroma of column c in a chroma row: separate planes, or interleaved pairs.
struct SPlanarChroma
{
    const uint8_t* u;
    const uint8_t* v;
    int32_t stride;
    uint32_t Lookup(const uint32_t* table, int32_t row, int32_t column) const
    {
        const int64_t offset = static_cast<int64_t>(row) * stride + column;
        return table[256 + u[offset]] + table[512 + v[offset]];
    }
#if defined(__SSE2__)
    void LoadFour(int32_t row, int32_t column, __m128i& du, __m128i& dv) const
    {
        const int64_t offset = static_cast<int64_t>(row) * stride + column;
        YUVLoadChroma(u + offset, v + offset, du, dv);
    }
#endif
#if defined(TOVRA_YUV_AVX2)
    TOVRA_TARGET_AVX2 void LoadSixteen(int32_t row, int32_t column, __m256i& du, __m256i& dv) const
    {
        const int64_t offset = static_cast<int64_t>(row) * stride + column;
        YUVLoadWideChroma(u + offset, v + offset, du, dv);
    }
#endif
};

struct SInterleavedChroma
{
    const uint8_t* uv;
    int32_t stride;
    uint32_t Lookup(const uint32_t* table, int32_t row, int32_t column) const
    {
        const int64_t offset = static_cast<int64_t>(row) * 2 * stride + 2 * column;
        return table[256 + uv[offset]] + table[512 + uv[offset + 1]];
    }
#if defined(__SSE2__)
    void LoadFour(int32_t row, int32_t column, __m128i& du, __m128i& dv) const
    {
        YUVLoadInterleavedChroma(uv + static_cast<int64_t>(row) * 2 * stride + 2 * column, du, dv);
    }
#endif
#if defined(TOVRA_YUV_AVX2)
    TOVRA_TARGET_AVX2 void LoadSixteen(int32_t row, int32_t column, __m256i& du, __m256i& dv) const
    {
        YUVLoadWideInterleavedChroma(uv + static_cast<int64_t>(row) * 2 * stride + 2 * column, du, dv);
    }
#endif
};

EYUVConversionPath DetectYUVConversionPath()
{
#if defined(TOVRA_YUV_AVX2)
    if (GetProcessorFeatures().m_Avx2)
        return EYUVConversionPath::AVX2;
#endif
#if defined(__SSE2__)
    return EYUVConversionPath::SSE2;
#else
    return EYUVConversionPath::TABLE;
#endif
}

// The path conversions may use; below zero until a test or benchmark limits it, meaning the best one.
std::atomic<int32_t> s_YUVPathLimit{-1};

EYUVConversionPath CurrentYUVConversionPath()
{
    const int32_t limit = s_YUVPathLimit.load(std::memory_order_relaxed);
    return limit < 0 ? GetBestYUVConversionPath() : static_cast<EYUVConversionPath>(limit);
}

inline void Store(uint8_t* row, int32_t x, uint32_t word)
{
    std::memcpy(row + static_cast<size_t>(x) * 4, &word, 4);
}

template <typename TStore, typename TChroma>
void Convert(uint8_t* destination, const uint8_t* yPlane, const TChroma& chroma, int32_t width,
             int32_t height, int32_t yStride, int32_t destinationStride, const uint32_t* table,
             bool repeatRight, bool repeatBottom)
{
    if (destination == nullptr || yPlane == nullptr || table == nullptr || width <= 0 || height <= 0)
        return;
    const int64_t pitch = destinationStride & ~3;
    auto pixel = [table](const uint8_t* lumaRow, int32_t x, uint32_t uv)
    { return TStore::Pack(Saturate(table[lumaRow[x]] + uv)); };
    // The vector paths compute the shared table's formulas; any other table is read entry by entry.
    const EYUVConversionPath path =
        table == GetYUVTable() ? CurrentYUVConversionPath() : EYUVConversionPath::TABLE;
    [[maybe_unused]] const bool vector = path != EYUVConversionPath::TABLE;
    [[maybe_unused]] const bool wide = path == EYUVConversionPath::AVX2;

    // Rows go in pairs that share one chroma row; within a pair, columns go in pairs sharing one sample.
    // The pairs go from the bottom up: a decoder writes its planes from the top down, so the rows it wrote
    // last are the likeliest still to be in the nearest cache when the conversion follows (about 10 % less
    // time than top down for a 1280 x 720 frame just decoded by libvpx, and its next decode a little less).
    const int32_t pairs = height / 2;
    for (int32_t pair = pairs - 1; pair >= 0; --pair)
    {
        const int32_t row = pair * 2;
        uint8_t* top = destination + pitch * row;
        uint8_t* bottom = top + pitch;
        const uint8_t* lumaTop = yPlane + static_cast<int64_t>(row) * yStride;
        const uint8_t* lumaBottom = lumaTop + yStride;
        const int32_t chromaRow = row / 2;
        int32_t x = 0;
#if defined(__SSE2__)
        if (vector)
            x = YUVConvertRowPair<TStore::kRedFirst>(top, bottom, lumaTop, lumaBottom, chroma, chromaRow,
                                                     width, wide);
#endif
        for (; x + 1 < width; x += 2)
        {
            const uint32_t uv = chroma.Lookup(table, chromaRow, x / 2);
            Store(top, x, pixel(lumaTop, x, uv));
            Store(bottom, x, pixel(lumaBottom, x, uv));
            Store(top, x + 1, pixel(lumaTop, x + 1, uv));
            Store(bottom, x + 1, pixel(lumaBottom, x + 1, uv));
        }
        if (x < width)
        {
            const uint32_t uv = chroma.Lookup(table, chromaRow, x / 2);
            Store(top, x, pixel(lumaTop, x, uv));
            Store(bottom, x, pixel(lumaBottom, x, uv));
        }
        if (repeatRight)
        {
            std::memcpy(top + static_cast<size_t>(width) * 4, top + static_cast<size_t>(width - 1) * 4, 4);
            std::memcpy(bottom + static_cast<size_t>(width) * 4, bottom + static_cast<size_t>(width - 1) * 4,
                        4);
        }
    }
    if (const int32_t row = pairs * 2; row < height)
    {
        uint8_t* last = destination + pitch * row;
        const uint8_t* luma = yPlane + static_cast<int64_t>(row) * yStride;
        const int32_t chromaRow = row / 2;
        for (int32_t x = 0; x < width; ++x)
            Store(last, x, pixel(luma, x, chroma.Lookup(table, chromaRow, x / 2)));
        if (repeatRight)
            std::memcpy(last + static_cast<size_t>(width) * 4, last + static_cast<size_t>(width - 1) * 4, 4);
    }
    // The margin row repeats the last row whatever the height's parity, so filtering at the picture's
    // lower edge never samples stale texels.
#if defined(__SSE2__)
    // Streamed rows are seen by other threads only after this.
    if (vector)
        _mm_sfence();
#endif
    if (repeatBottom)
    {
        const uint8_t* last = destination + pitch * (height - 1);
        std::memcpy(destination + pitch * height, last,
                    static_cast<size_t>(width + (repeatRight ? 1 : 0)) * 4);
    }
}
} // namespace

EYUVConversionPath GetBestYUVConversionPath()
{
    static const EYUVConversionPath best = DetectYUVConversionPath();
    return best;
}

EYUVConversionPath SetYUVConversionPath(EYUVConversionPath path)
{
    const EYUVConversionPath best = GetBestYUVConversionPath();
    const EYUVConversionPath allowed = static_cast<int32_t>(path) < static_cast<int32_t>(best) ? path : best;
    const int32_t previous = s_YUVPathLimit.exchange(static_cast<int32_t>(allowed));
    return previous < 0 ? best : static_cast<EYUVConversionPath>(previous);
}

const uint32_t* GetYUVTable()
{
    static const CYUVTable table;
    return table.entries;
}

uint32_t YUVToRGB(const uint32_t* table, uint8_t y, uint8_t u, uint8_t v)
{
    const uint32_t w = Saturate(table[y] + table[256 + u] + table[512 + v]);
    return ((w >> 11) & 0xFF) << 16 | ((w >> 22) & 0xFF) << 8 | (w & 0xFF);
}

void ConvertYUV420ToBGRA(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane,
                         const uint8_t* vPlane, int32_t width, int32_t height, int32_t yStride,
                         int32_t chromaStride, int32_t destinationStride, const uint32_t* table,
                         int32_t dither, bool repeatRight, bool repeatBottom)
{
    (void)dither;
    if (uPlane == nullptr || vPlane == nullptr)
        return;
    Convert<SStoreBGRA>(destination, yPlane, SPlanarChroma{uPlane, vPlane, chromaStride}, width, height,
                        yStride, destinationStride, table, repeatRight, repeatBottom);
}

void ConvertYUV420ToRGBA(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uPlane,
                         const uint8_t* vPlane, int32_t width, int32_t height, int32_t yStride,
                         int32_t chromaStride, int32_t destinationStride, const uint32_t* table,
                         int32_t dither, bool repeatRight, bool repeatBottom)
{
    (void)dither;
    if (uPlane == nullptr || vPlane == nullptr)
        return;
    Convert<SStoreRGBA>(destination, yPlane, SPlanarChroma{uPlane, vPlane, chromaStride}, width, height,
                        yStride, destinationStride, table, repeatRight, repeatBottom);
}

void ConvertNV12ToBGRA(uint8_t* destination, const uint8_t* yPlane, const uint8_t* uvPlane, int32_t width,
                       int32_t height, int32_t yStride, int32_t chromaStride, int32_t destinationStride,
                       const uint32_t* table, int32_t dither, bool repeatRight, bool repeatBottom)
{
    (void)dither;
    if (uvPlane == nullptr)
        return;
    Convert<SStoreBGRA>(destination, yPlane, SInterleavedChroma{uvPlane, chromaStride}, width, height,
                        yStride, destinationStride, table, repeatRight, repeatBottom);
}
} // namespace Tovra

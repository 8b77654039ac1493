/*
 * Pins the exact results of the engine's string helpers, from hashes, number parsing and
 * formatting to UTF-8 and code page conversion, XML escaping, splitting and joining. Many of the
 * tests walk a table of rows, call a helper on each and compare the result with a literal. Where a
 * helper may fail, its output variable is first given a marker value, so that a write on failure
 * shows. The number writers are held against snprintf and SplitString against a loop over
 * SplitFirst, because there the rule is agreement with a reference. No test leaves state for
 * another, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/Source/Platform/StringUtils.h"
#include "tests/support/AllocationCounter.h"

namespace Tovra
{
namespace
{
TEST(StringUtilsHash, FnvMatchesKnownValuesAndSignExtendsInStringForm)
{
    struct Case
    {
        const char* text;
        uint32_t stringHash;
        uint32_t byteHash;
    };
    // The first row hashes no byte at all, so both forms return the FNV-1a starting value
    // 0x811C9DC5. The two forms agree as long as each byte is below 0x80 and part from the first
    // one above it.
    const Case cases[] = {
        {"", 0x811C9DC5u, 0x811C9DC5u},
        {"a", 0xE40C292Cu, 0xE40C292Cu},
        {"foobar", 0xBF9CF968u, 0xBF9CF968u},
        // A byte above 0x7F enters the string form as 0xFFFFFFE9, the byte form as 0xE9.
        {"\xE9", 0xEBF38B44u, 0x6C0B6C44u},
        {"H\xC3\xA9", 0x76CFAF2Fu, 0x2D55DF2Fu},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HashFNV1aString(c.text), c.stringHash);
        EXPECT_EQ(HashFNV1a(c.text, std::strlen(c.text)), c.byteHash);
    }
    // A null pointer hashes like the empty string: the starting value comes back unchanged.
    EXPECT_EQ(HashFNV1aString(nullptr), 0x811C9DC5u);
}

TEST(StringUtilsHash, Sha1MatchesStandardVectors)
{
    struct Case
    {
        std::string input;
        const char* digest;
    };
    // The lengths are chosen around the 64-byte block of SHA-1. The 56-character text leaves no
    // room for the padding byte and the eight-byte length (56 + 1 + 8 = 65), so a second block is
    // needed. The million letters fill exactly 15625 blocks, and the padding goes into one of its
    // own.
    const Case cases[] = {
        {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
    };
    for (const Case& c : cases)
    {
        uint8_t digest[20];
        Sha1Digest(digest, c.input.data(), c.input.size());
        // Only the first 16 characters of the input go into the message; otherwise a failure of
        // the last row would print a million letters.
        EXPECT_EQ(BytesToHex(digest, sizeof(digest)), c.digest) << c.input.substr(0, 16);
    }
}

TEST(StringUtilsHex, BytesToHexWritesUpperCasePairs)
{
    EXPECT_EQ(BytesToHex(std::string("abc")), "616263");
    // The zero byte shows that the length argument rules, not a terminator, and that a small value
    // still takes two digits.
    const uint8_t bytes[] = {0x00, 0xAB, 0xFF};
    EXPECT_EQ(BytesToHex(bytes, 3), "00ABFF");
    EXPECT_EQ(BytesToHex(std::string()), "");
}

TEST(StringUtilsHex, ParseHexFollowsPrefixRules)
{
    struct Case
    {
        const char* text;
        bool requireZero;
        bool ok;
        uint32_t value;
    };
    // With requireZero the text must begin with 0x or 0X; without it the text must begin at the x,
    // so "0x1F" is refused there. The text "x1" is refused even though a digit follows the x,
    // while "x1F" gives 31. In the last row nine digits go into 32 bits, and the top one is lost.
    const Case cases[] = {
        {"0x1F", true, true, 31},
        {"0X1f", true, true, 31},
        {"0xFFFFFFFF", true, true, 0xFFFFFFFFu},
        {"0x", true, false, 0},
        {"0x1G", true, false, 0},
        {"1F", true, false, 0},
        {"x1F", false, true, 31},
        {"0x1F", false, false, 0},
        {"x1", false, false, 0},
        {"0x123456789", true, true, 0x23456789u}, // accumulates without an overflow check
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // No row expects 0xDEAD, so finding it afterwards proves that a failed parse wrote
        // nothing. The value column of a failing row is not used.
        uint32_t value = 0xDEADu;
        EXPECT_EQ(ParseHex(c.text, std::strlen(c.text), value, c.requireZero), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 0xDEADu);
    }
}

TEST(StringUtilsParse, ParseBoolAcceptsLeadingPartsAndRejectsOthers)
{
    struct Case
    {
        const char* text;
        bool ok;
        bool value;
    };
    // A text passes if it is a beginning of "true" or "false" in either case, or exactly "1" or
    // "0". One character too many is enough to fail, as in "true1" and "10", and the empty text is
    // not taken as a beginning.
    const Case cases[] = {
        {"TRUE", true, true},  {"true", true, true},    {"1", true, true},      {"tr", true, true},
        {"T", true, true},     {"0", true, false},      {"False", true, false}, {"fal", true, false},
        {"yes", false, false}, {"true1", false, false}, {"10", false, false},   {"", false, false},
        {"2", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected value, so a success that forgets to write is
        // caught. In the failing rows it starts as true and has to stay true.
        bool value = !c.value;
        const bool untouched = value;
        EXPECT_EQ(ParseBool(c.text, std::strlen(c.text), value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : untouched);
    }
}

TEST(StringUtilsParse, ParseBoolComparesOnlyTheGivenLength)
{
    bool value = false;
    // The length of 4 cuts the text down to "true"; taken whole it would be refused as "true1" is.
    EXPECT_TRUE(ParseBool("trueXYZ", 4, value));
    EXPECT_TRUE(value);
}

TEST(StringUtilsParse, ParseIntReadsHexThenDecimalAndFailsOutOfRange)
{
    struct Case
    {
        const char* text;
        bool ok;
        int32_t value;
    };
    // Success does not mean that a number was found: "abc" succeeds with 0, and "12abc" stops at
    // the first letter. Only a decimal value outside the 32-bit range fails, such as 2147483648,
    // one above the largest. Hexadecimal input may use all 32 bits, so 0xFFFFFFFF comes back as
    // -1.
    const Case cases[] = {
        {"0x1F", true, 31},
        {"0x1G", true, 0}, // not hexadecimal: the decimal path reads the leading 0
        {"42", true, 42},
        {"-17", true, -17},
        {"12abc", true, 12},
        {"abc", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"0xFFFFFFFF", true, -1},
        {"2147483648", false, 0},
        {"99999999999", false, 0},
        {"-99999999999", false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // 777 appears in no row, so it shows whether a failed call left the output alone.
        int32_t value = 777;
        EXPECT_EQ(ParseInt(c.text, std::strlen(c.text), value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 777);
    }
}

TEST(StringUtilsParse, ParseIntStopsAtTheGivenLength)
{
    int32_t value = 0;
    // The characters 345 lie directly behind the range and are digits too, so a parser that ran on
    // to the terminator would give 12345.
    EXPECT_TRUE(ParseInt("12345", 2, value));
    EXPECT_EQ(value, 12);
}

TEST(StringUtilsParse, ParseFloatConvertsAndFailsOnOverflow)
{
    float value = 9.0f;
    EXPECT_TRUE(ParseFloat("0.5", 3, value));
    EXPECT_EQ(value, 0.5f);
    // All ten characters are offered, yet the conversion ends before the x: -1.25 times 100 is
    // -125.
    EXPECT_TRUE(ParseFloat("-1.25e2xyz", 10, value));
    EXPECT_EQ(value, -125.0f);
    EXPECT_TRUE(ParseFloat("abc", 3, value));
    EXPECT_EQ(value, 0.0f);
    // Set again because the call before wrote 0. The next one must fail, since 1e39 lies above the
    // largest float of about 3.4e38, and must leave the 9 in place.
    value = 9.0f;
    EXPECT_FALSE(ParseFloat("1e39", 4, value));
    EXPECT_EQ(value, 9.0f);
    // Only the given characters take part.
    EXPECT_TRUE(ParseFloat("2.5e10", 3, value));
    EXPECT_EQ(value, 2.5f);
}

TEST(StringUtilsParse, ParseStringCopiesTheRange)
{
    std::string value;
    EXPECT_TRUE(ParseString("hello", 4, value));
    EXPECT_EQ(value, "hell");
}

TEST(StringUtilsFormat, ValueToStringUsesFixedForms)
{
    EXPECT_EQ(ValueToString(true), "true");
    EXPECT_EQ(ValueToString(false), "false");
    EXPECT_EQ(ValueToString(int32_t{-3}), "-3");
    // 4000000000 does not fit into int32_t; written through the signed form it would come out as
    // -294967296.
    EXPECT_EQ(ValueToString(uint32_t{4000000000u}), "4000000000");
    EXPECT_EQ(ValueToString(0.5f), "0.5");
    // Floating-point values get six significant digits, as with "%g", so 1234567 loses its last
    // digit and takes an exponent. Text made here does not always parse back to the same value.
    EXPECT_EQ(ValueToString(1234567.0), "1.23457e+06");
    // The value is far too small for a float, so the double must reach the formatter without being
    // narrowed to one.
    EXPECT_EQ(ValueToString(-1.0e-300), "-1e-300");
}

TEST(StringUtilsFormat, StringFormatNewHandlesTextsAroundTheBufferSize)
{
    // With its terminator a text of 1023 characters takes 1024 bytes and one of 1024 takes 1025,
    // which puts the two on either side of a 1024-byte limit. The longer ones need several times
    // that room, and length 0 must give an empty string.
    for (size_t length : {0u, 1u, 1023u, 1024u, 2049u, 5000u})
    {
        const std::string filler(length, 'x');
        const std::string result = StringFormatNew("%s", filler.c_str());
        EXPECT_EQ(result.size(), length);
        EXPECT_EQ(result, filler);
    }
    EXPECT_EQ(StringFormatNew("%d-%s-%.2f", 7, "ab", 1.5), "7-ab-1.50");
}

// AppendFixed and AppendDecimal stand in for printf in reports whose bytes are output, so each must write
// exactly what printf writes: ties, the sign of zero, infinities, NaNs, values wider than the field and
// values too long for a conversion buffer; WriteFixed and WriteDecimal the same into a buffer, or nothing
// into one too short.
TEST(StringUtilsFormat, AppendFixedAndDecimalWriteWhatPrintfWrites)
{
    // 0.125 and 0.375 are stored exactly and so are true ties at two places, while 2.675 is stored
    // slightly below its decimal form and prints as 2.67. A negative value that rounds to zero
    // keeps its sign: -0.004 at two places gives -0.00.
    const double values[] = {0.0, -0.0, 0.004, -0.004, 0.005, 0.015, 0.125, 0.375, 2.675, 1.005, 99.995, 100.0,
                             -12.345, 0.1 + 0.2, 1e-300, 5e-324, 123456789.125, 1e15 + 0.5, 1e22, 1e300, -1e300,
                             1.7976931348623157e308, 3.0 * 100.0 / 7.0, 1.0 / 3.0,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
    for (double value : values)
    {
        for (int32_t precision : {0, 2, 4, 6})
        {
            for (size_t width : {0u, 6u, 10u})
            {
                // The longest text is that of the largest double: 309 digits, the point and six
                // decimals make 316 characters, well within 512.
                char expected[512];
                std::snprintf(expected, sizeof expected, "%*.*f", static_cast<int>(width),
                              static_cast<int>(precision), value);
                // The leading x checks that the call appends, and that the width pads the new
                // number alone rather than the whole string.
                std::string text = "x";
                AppendFixed(text, value, precision, width);
                EXPECT_EQ(text, std::string("x") + expected) << value << " %" << width << "." << precision << "f";
                // Into a buffer: the same bytes, or nothing where they would not fit, or where only printf
                // writes them (texts past to_chars' buffer).
                const size_t length = std::strlen(expected);
                char buffer[512];
                char* written = WriteFixed(buffer, buffer + sizeof buffer, value, precision, width);
                // A null result is accepted only for a text of more than 128 characters. For a
                // shorter one the buffer of 512 bytes has room enough, so null would be an error.
                if (written)
                    EXPECT_EQ(std::string(buffer, written), expected) << value;
                else
                    EXPECT_GT(length, 128u) << value;
                // The range ends one byte before the text would, so the writer has to refuse. For
                // "0" without width or decimals the text is one byte long and the range is empty.
                EXPECT_EQ(WriteFixed(buffer, buffer + length - 1, value, precision, width), nullptr) << value;
            }
        }
    }
    // Rounding of every kind: random mantissas, halves and near-halves over the magnitudes a report shows
    // and far beyond (whole numbers past 64 bits, values far below the last digit).
    std::mt19937_64 random(26);
    // The generator has a fixed seed, so a failing value comes up again on each run. Sign, kind of
    // mantissa and precision depend on i modulo 2, 3 and 5, so any 30 rounds in a row meet every
    // combination of them.
    for (int i = 0; i < 30000; ++i)
    {
        // Each third value takes 53 random bits, the full precision of a double. The others are
        // odd numbers of at most 25 bits, which end in a 1 bit: scaled by 2 to the power -1 such a
        // number ends in exactly .5, a true tie at precision 0.
        const uint64_t mantissa = i % 3 == 0 ? (random() >> 11) : (random() >> 40) * 2 + 1;
        // Gives -90 to 29. The remainder is taken while the number is still unsigned, so it cannot
        // be negative before 90 is subtracted.
        const int exponent = static_cast<int>(random() % 120) - 90;
        const double value = (i % 2 ? -1.0 : 1.0) * std::ldexp(static_cast<double>(mantissa), exponent);
        const int32_t precision = static_cast<int32_t>(i % 5);
        char expected[512];
        std::snprintf(expected, sizeof expected, "%10.*f", static_cast<int>(precision), value);
        std::string text;
        AppendFixed(text, value, precision, 10);
        // Stops at the first mismatch instead of printing thousands. The hexadecimal form names
        // the exact double, which a rounded decimal would not.
        ASSERT_EQ(text, expected) << std::hexfloat << value << " precision " << precision;
    }
    // Report magnitudes (percentages, milliseconds) at and beside every half of the last place: the short
    // path must hand each tie and near-tie to the exact conversion rather than round the scaled value.
    for (int32_t precision = 0; precision <= 7; ++precision)
    {
        const double scale = std::pow(10.0, precision);
        // Steps by one close to zero and by seven farther out, which keeps the run short while
        // still reaching several thousand units of the last place.
        for (int64_t k = -3000; k < 3000; k += (k > -40 && k < 40) ? 1 : 7)
        {
            // With k = 12 and precision 2 this is 12.5 / 100 = 0.125, an exact tie. With k = 0 and
            // precision 1 it is 0.05, which a double only comes near to; the neighbours tried
            // below lie one representable step to each side.
            const double half = (static_cast<double>(k) + 0.5) / scale;
            for (double value : {half, std::nextafter(half, -1e9), std::nextafter(half, 1e9),
                                 static_cast<double>(k) / scale, half * 1e6 + 0.5 / scale})
            {
                char expected[512];
                std::snprintf(expected, sizeof expected, "%*.*f", 6, static_cast<int>(precision), value);
                std::string text;
                AppendFixed(text, value, precision, 6);
                ASSERT_EQ(text, expected) << std::hexfloat << value << " precision " << precision;
            }
        }
    }
    // Into a buffer just long enough, and into one a byte short.
    const auto expectWritten = [](auto value, size_t width, const char* expected)
    {
        // The value keeps its own type on the way through, so signed and unsigned integers each
        // reach WriteDecimal as what they are.
        char buffer[64];
        const size_t length = std::strlen(expected);
        // The range is exactly as long as the text and leaves no byte for a terminator. The result
        // is therefore compared as the range from buffer to written, not as a C string.
        char* written = WriteDecimal(buffer, buffer + length, value, width);
        // A failed ASSERT leaves only this lambda; the loops that call it go on with the next
        // value.
        ASSERT_NE(written, nullptr) << value;
        EXPECT_EQ(std::string(buffer, written), expected);
        EXPECT_EQ(WriteDecimal(buffer, buffer + length - 1, value, width), nullptr) << value;
    };
    // 12345678 and -1234567 fill a width of eight exactly, the sign counting as a character, and
    // 123456789 exceeds it and must not be cut. INT64_MIN has no positive counterpart in 64 bits,
    // so a writer that simply negates it would overflow.
    const int64_t integers[] = {0, 7, -7, 12345678, -1234567, 123456789, INT32_MIN, INT64_MAX, INT64_MIN};
    for (int64_t value : integers)
    {
        for (size_t width : {0u, 8u})
        {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%*lld", static_cast<int>(width), static_cast<long long>(value));
            std::string text = "x";
            AppendDecimal(text, value, width);
            EXPECT_EQ(text, std::string("x") + expected) << value;
            expectWritten(value, width, expected);
        }
    }
    // The unsigned form carries the values past INT64_MAX that "%u" of a 64-bit size gives.
    const uint64_t unsignedIntegers[] = {0, 42, uint64_t{INT64_MAX} + 1, UINT64_MAX};
    for (uint64_t value : unsignedIntegers)
    {
        // UINT64_MAX has 20 digits, so only the width of 24 pads it.
        for (size_t width : {0u, 8u, 24u})
        {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%*llu", static_cast<int>(width),
                          static_cast<unsigned long long>(value));
            expectWritten(value, width, expected);
        }
    }
}

TEST(StringUtilsUtf, Utf8ToWideKeepsLowSixteenBitsOfEachCodePoint)
{
    // a, e-acute, euro sign, U+1F600
    const std::u16string wide = Utf8ToWide("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // The emoji is 0x1F600 and its low sixteen bits are 0xF600. It becomes one unit rather than a
    // surrogate pair, so code points above 0xFFFF do not survive the way to wide text and back.
    EXPECT_EQ(wide, (std::u16string{u'a', 0x00E9, 0x20AC, 0xF600}));
}

TEST(StringUtilsUtf, Utf8ToWideNeverReadsPastATruncatedSequence)
{
    // Exactly two bytes are allocated, with no terminator behind them, so a read past the end
    // leaves the allocation and a memory checker can report it. The lead byte 0xE2 announces three
    // bytes; with two of them absent it is taken over as the unit 0x00E2.
    std::unique_ptr<char[]> bytes(new char[2]{'a', '\xE2'});
    const std::u16string wide = Utf8ToWide(std::string_view(bytes.get(), 2));
    EXPECT_EQ(wide, (std::u16string{u'a', 0x00E2}));
}

TEST(StringUtilsUtf, WideToUtf8EncodesEachUnitOnItsOwn)
{
    EXPECT_EQ(WideToUtf8(u"a\u00E9\u20AC"), "a\xC3\xA9\xE2\x82\xAC");
    // A surrogate half is encoded as such, in three bytes.
    EXPECT_EQ(WideToUtf8(std::u16string{0xD83D}), "\xED\xA0\xBD");
    // The literal is split because a hexadecimal escape takes every hex digit that follows:
    // "\x9Fe" would be read as a single escape. Joining the pieces would change the text, here and
    // in the other split literals.
    EXPECT_EQ(WideToUtf8(Utf8ToWide("Stra\xC3\x9F"
                                    "e")),
              "Stra\xC3\x9F"
              "e");
}

TEST(StringUtilsUtf, CaseMappingCoversNonAsciiLetters)
{
    EXPECT_EQ(Utf8ToUpper("\xC3\xA9"
                          "a\xC4\x8D"),
              "\xC3\x89"
              "A\xC4\x8C");
    EXPECT_EQ(Utf8ToLower("\xC3\x80"
                          "B\xC4\x8C"
                          "1"),
              "\xC3\xA0"
              "b\xC4\x8D"
              "1");
    // The cast selects the overload for C strings, which, unlike a string view, can be given a
    // null pointer, as the next check does.
    EXPECT_EQ(Utf8ToLower(static_cast<const char*>("MiXeD")), "mixed");
    EXPECT_EQ(Utf8ToLower(static_cast<const char*>(nullptr)), "");
    // A damaged byte passes through untouched.
    EXPECT_EQ(Utf8ToLower("A\xFF"
                          "B"),
              "a\xFF"
              "b");
}

// A text of ASCII alone is mapped without the locale: every ASCII byte maps as it does beside a letter that
// needs the locale.
TEST(StringUtilsUtf, AsciiTextMapsAsTheLocaleMapsIt)
{
    const std::string other = "\xC3\x89"; // a capital E with an acute accent
    for (int byte = 0; byte < 0x80; ++byte)
    {
        // Built with a count, so that the zero byte is a real character of the text and not its
        // end.
        const std::string ascii(1, static_cast<char>(byte));
        // The left side goes through the locale because of the accented letter, the right side
        // maps the ASCII byte alone. If the two ways disagreed on any byte, the results would
        // differ at its place.
        EXPECT_EQ(Utf8ToLower(ascii + other), Utf8ToLower(ascii) + "\xC3\xA9") << byte;
        EXPECT_EQ(Utf8ToUpper(ascii + other), Utf8ToUpper(ascii) + other) << byte;
    }
    EXPECT_EQ(Utf8ToUpper("Game/Data_09.xml"), "GAME/DATA_09.XML");
    EXPECT_EQ(Utf8ToLower(std::string_view()), "");
}

TEST(StringUtilsUtf, ReplaceInvalidUtf8ReplacesEachDamagedSequenceOnce)
{
    struct Case
    {
        std::string input;
        std::string expected;
    };
    // One damaged sequence costs one replacement, however many of its bytes were there: E2 82
    // before an x gives a single question mark and the x stays. Two stray continuation bytes
    // belong to no sequence and so count as two.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"a\xFF"
         "b",
         "a?b"},                 // invalid lead
        {"\xE2\x82x", "?x"},     // incomplete: its continuation byte goes with it
        {"\xC0\x80x", "?x"},     // overlong
        {"\xED\xA0\x80x", "?x"}, // surrogate code point
        {"a\xE2\x82", "a?"},     // cut off at the very end
        {"a\xF0", "a?"},
        {"\x80\x80", "??"}, // stray continuation bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceInvalidUtf8(c.input, '?'), c.expected) << BytesToHex(c.input);
    // The replacement is a code point and is itself encoded: U+FFFD takes three bytes, so the
    // result can be longer than the input.
    EXPECT_EQ(ReplaceInvalidUtf8("\xFF", 0xFFFD), "\xEF\xBF\xBD");
}

TEST(StringUtilsUtf, Cp1250MapsThroughTheCodePage)
{
    const char bytes[] = "A\x8A\xE9\x81\xB9\xFF";
    // 0x81 has no character in the code page and becomes U+0081, which UTF-8 writes as C2 81. Each
    // other byte above 0x7F goes through the table, for example 0x8A to U+0160.
    EXPECT_EQ(Cp1250ToUtf8(bytes), "A\xC5\xA0\xC3\xA9\xC2\x81\xC4\x85\xCB\x99");
    EXPECT_EQ(Cp1250ToWide(bytes), (std::u16string{u'A', 0x0160, 0x00E9, 0x0081, 0x0105, 0x02D9}));
    // The undefined positions keep their own value.
    for (unsigned char undefinedByte : {0x81, 0x83, 0x88, 0x90, 0x98})
    {
        const char one = static_cast<char>(undefinedByte);
        EXPECT_EQ(Cp1250ToWide(&one, 1), std::u16string(1, static_cast<char16_t>(undefinedByte)));
    }
    EXPECT_EQ(Cp1250ToUtf8("\x80", 1), "\xE2\x82\xAC");
    EXPECT_EQ(Cp1250ToUtf8(nullptr), "");
}

// The ASCII run is found a word at a time: a byte of the upper half at every place of texts around a word's
// length, one or more of them, is converted as each byte alone converts, after what the text held before.
TEST(StringUtilsUtf, Cp1250AppendedAtEveryPlaceOfAnUpperByte)
{
    // Gives the expected bytes for a single character by way of the wide conversion, so the check
    // does not rest on the code that looks for the ASCII run.
    const auto alone = [](unsigned char byte)
    {
        std::string utf8;
        AppendUtf8(utf8, Cp1250ToWide(reinterpret_cast<const char*>(&byte), 1)[0]);
        return utf8;
    };
    for (size_t length = 0; length <= 24; ++length)
    {
        // The last round has place equal to length, so no upper byte is set and the text is ASCII
        // alone.
        for (size_t place = 0; place <= length; ++place)
        {
            for (const unsigned char upper : {0x80, 0x8A, 0xFF})
            {
                std::string bytes(length, 'a');
                std::string expected = "prefix:";
                for (size_t i = 0; i < length; ++i)
                {
                    bytes[i] = static_cast<char>('a' + i % 26);
                    // Sets the byte at place and at each fifth position after it: with length 24
                    // and place 2 these are 2, 7, 12, 17 and 22.
                    if (i >= place && (i - place) % 5 == 0)
                        bytes[i] = static_cast<char>(upper);
                    // The cast is needed where char is signed: there 0x8A would be negative, count
                    // as below 0x80 and be expected unchanged.
                    expected += static_cast<unsigned char>(bytes[i]) < 0x80 ? std::string(1, bytes[i])
                                                                            : alone(upper);
                }
                std::string out = "prefix:";
                AppendCp1250AsUtf8(out, bytes.data(), bytes.size());
                EXPECT_EQ(out, expected) << length << " " << place;
                // Drops the seven characters of "prefix:", which only the appending form has in
                // front.
                EXPECT_EQ(Cp1250ToUtf8(bytes.data(), bytes.size()), expected.substr(7)) << length << " " << place;
            }
        }
    }
    std::string untouched = "kept";
    // A null pointer adds nothing even when the length claims three bytes.
    AppendCp1250AsUtf8(untouched, nullptr, 3);
    EXPECT_EQ(untouched, "kept");
}

TEST(StringUtilsXml, EscapeXmlWritesEntitiesAndNumericReferences)
{
    struct Case
    {
        std::string input;
        std::string expected;
    };
    // A character outside ASCII becomes one decimal reference to its code point, not one for each
    // byte: the four bytes of U+1F600 give 128512. Tab is written as a reference too, 0x7F stays
    // as it is, and a damaged byte turns into a question mark.
    const Case cases[] = {
        {"a<\xC3\xA9", "a&lt;&#233;"},
        {"\"&'<>", "&quot;&amp;&#39;&lt;&gt;"},
        {"tab\there", "tab&#9;here"},
        {"\x7F", "\x7F"},
        {"\xF0\x9F\x98\x80", "&#128512;"},
        {"bad\xFF", "bad?"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(EscapeXml(c.input), c.expected);
        EXPECT_EQ(EscapeXml(c.input.c_str()), c.expected);
        EXPECT_EQ(EscapeXml(c.input.data(), c.input.size()), c.expected);
    }
    EXPECT_EQ(EscapeXml(static_cast<const char*>(nullptr)), "");
}

// The XML writers of the engine share one escaper and differ only in what they ask of it.
TEST(StringUtilsXml, AppendXmlEscapedWritesWhatEachWriterAsksFor)
{
    const std::string text = "'\"&<>\xC3\xA9\t";
    // Without a flag for it the apostrophe stays plain, and two flags choose between its named and
    // numeric forms. XML_ESCAPE_NON_ASCII also turns the tab into a reference, so it covers more
    // than letters beyond ASCII.
    const struct
    {
        uint32_t m_Flags;
        const char* m_Expected;
    } cases[] = {
        {XML_ESCAPE_MARKUP, "'&quot;&amp;&lt;&gt;\xC3\xA9\t"},
        {XML_ESCAPE_APOSTROPHE, "&apos;&quot;&amp;&lt;&gt;\xC3\xA9\t"},
        {XML_ESCAPE_APOSTROPHE_NUMERIC | XML_ESCAPE_NON_ASCII, "&#39;&quot;&amp;&lt;&gt;&#233;&#9;"},
    };
    for (const auto& row : cases)
    {
        std::string out = "kept:";
        AppendXmlEscaped(out, text, row.m_Flags);
        EXPECT_EQ(out, std::string("kept:") + row.m_Expected) << row.m_Flags;
    }
}

TEST(StringUtilsSplit, TrimRemovesSetCharactersAtTheEnds)
{
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(Trim(" \t\r\n"), "");
    // A set passed in takes the place of the default one of blank, tab and line ends. As before,
    // only the ends are cut.
    EXPECT_EQ(Trim("xxaxx", "x"), "a");
    EXPECT_EQ(TrimLeft("xxx", "x"), "");
    EXPECT_EQ(TrimRight("", "x"), "");
}

TEST(StringUtilsSplit, SplitFirstTakesThePieceBeforeTheFirstDelimiter)
{
    std::string text = "a; b,c";
    std::string piece;
    // The piece and its delimiter are both taken off the text, so repeated calls walk along it.
    // The blank after the semicolon stays in the text, since trimming is off.
    SplitFirst(text, piece, ",;", false);
    EXPECT_EQ(piece, "a");
    EXPECT_EQ(text, " b,c");
    SplitFirst(text, piece, ",;", true);
    EXPECT_EQ(piece, "b");
    EXPECT_EQ(text, "c");
    // With no delimiter left, the whole remainder becomes the piece and the text ends up empty.
    SplitFirst(text, piece, ",;", false);
    EXPECT_EQ(piece, "c");
    EXPECT_EQ(text, "");
}

TEST(StringUtilsSplit, SplitStringTable)
{
    struct Case
    {
        const char* text;
        const char* delimiters;
        bool trim;
        bool skipEmpty;
        std::vector<std::string> expected;
    };
    // The last piece is kept even when it is empty and skipEmpty is set, so "a," gives two pieces
    // either way. An empty text gives none, and neither does one of blanks once it has been
    // trimmed; untrimmed, the blanks are one piece.
    const Case cases[] = {
        {" a, b,,c ", ",", true, false, {"a", "b", "", "c"}},
        {" a, b,,c ", ",", true, true, {"a", "b", "c"}},
        {"a,", ",", false, true, {"a", ""}},
        {"a,", ",", false, false, {"a", ""}},
        {"", ",", false, false, {}},
        {"   ", ",", true, false, {}},
        {"   ", ",", false, false, {"   "}},
        {"x", ",", false, false, {"x"}},
        {"a b,c", " ,", false, false, {"a", "b", "c"}},
        {",a", ",", false, false, {"", "a"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<std::string> list = {"stale"};
        SplitString(c.text, list, c.delimiters, c.trim, c.skipEmpty);
        EXPECT_EQ(list, c.expected);
    }
}

// Every text of up to five characters from letters, delimiters and blanks is split as SplitFirst cuts it,
// piece after piece, whatever the delimiters (blanks among them too) and the flags.
TEST(StringUtilsSplit, SplitStringCutsAsSplitFirstDoes)
{
    auto bySplitFirst = [](const std::string& text, const char* delimiters, bool trim, bool skipEmpty)
    {
        std::vector<std::string> list;
        std::string rest = trim ? Trim(text) : text;
        if (rest.empty())
            return list;
        std::string piece;
        while (rest.find_first_of(delimiters) != std::string::npos)
        {
            SplitFirst(rest, piece, delimiters, trim);
            if (!skipEmpty || !piece.empty())
                list.push_back(piece);
        }
        // Added without looking at skipEmpty, which is what gives "a," its empty second piece.
        list.push_back(rest);
        return list;
    };
    const char alphabet[] = {'a', 'b', ',', ' ', '\t', '|'};
    std::vector<std::string> texts = {""};
    for (size_t from = 0; texts.back().size() < 5;)
    {
        // The end is fixed before the inner loop appends, so each round extends only the texts of
        // the previous length. Five rounds give 1 + 6 + 36 + 216 + 1296 + 7776 = 9331 texts.
        const size_t to = texts.size();
        for (size_t i = from; i < to; ++i)
        {
            for (char c : alphabet)
                texts.push_back(texts[i] + c);
        }
        from = to;
    }
    std::vector<std::string> list;
    for (const char* delimiters : {",", ", ", "|,", "\t"})
    {
        for (const std::string& text : texts)
        {
            // Bit 0 is trim and bit 1 is skipEmpty, so 0 to 3 covers the four combinations. The
            // list still holds the pieces of the previous call, which SplitString has to drop.
            for (int flags = 0; flags < 4; ++flags)
            {
                const bool trim = (flags & 1) != 0;
                const bool skipEmpty = (flags & 2) != 0;
                SplitString(text, list, delimiters, trim, skipEmpty);
                ASSERT_EQ(list, bySplitFirst(text, delimiters, trim, skipEmpty))
                    << '"' << text << "\" split at \"" << delimiters << "\" trim " << trim << " skip " << skipEmpty;
            }
        }
    }
}

// A piece longer than a short string's room is the one block a split takes for it, trimmed or not: a long
// list costs its pieces, not copies of what is left of the text after each.
TEST(StringUtilsSplit, SplitStringTakesOneBlockALongPiece)
{
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += " achievement_with_a_long_name|true |";
    text += "achievement_with_a_long_name|true";
    std::vector<std::string> list;
    // Room for all 102 pieces is taken before the counting starts, so growth of the list itself
    // does not show in the count.
    list.reserve(102);
    for (const bool trim : {false, true})
    {
        SCOPED_TRACE(trim);
        const ::Tovra::Test::CAllocationCount count;
        SplitString(text, list, "|", trim, false);
        // 51 long names of 28 characters need a block each, and the 51 short "true" pieces fit
        // inside the string object. The count is read before the checks below, which build strings
        // of their own.
        EXPECT_EQ(count.Made(), 51);
        ASSERT_EQ(list.size(), 102u);
        EXPECT_EQ(list[0], trim ? "achievement_with_a_long_name" : " achievement_with_a_long_name");
        EXPECT_EQ(list[101], "true");
    }
}

TEST(StringUtilsSplit, JoinStringsTable)
{
    struct Case
    {
        std::vector<std::string> items;
        const char* separator;
        bool trim;
        std::string expected;
    };
    // Trimming works on each item, and a null separator joins with nothing between. An empty item
    // still gets its separators, so the number of items can be read from the result.
    const Case cases[] = {
        {{}, ",", false, ""},
        {{" only "}, ",", false, " only "},
        {{" a", "b "}, ",", true, "a,b"},
        {{" a", "b "}, ",", false, " a,b "},
        {{"a", "b", "c"}, nullptr, false, "abc"},
        {{"a", "", "c"}, ", ", false, "a, , c"},
    };
    for (const Case& c : cases)
    {
        std::string text = "stale";
        JoinStrings(c.items, text, c.separator, c.trim);
        EXPECT_EQ(text, c.expected);
        std::string other = "stale";
        // The overload with the output first must give the same text, and it too replaces what the
        // string held.
        JoinStrings(other, c.items, c.separator, c.trim);
        EXPECT_EQ(other, c.expected);
    }
}

TEST(StringUtilsSplit, UnescapeStringReplacesEachEscapeOnceLeftToRight)
{
    struct Case
    {
        std::string input;
        std::string expected;
    };
    // Only the doubled backslash and the backslash with n are escapes. Any other pair, such as the
    // one with t, stays as written, and so does a single backslash at the end.
    const Case cases[] = {
        {"a\\nb", "a\nb"},
        {"a\\\\b", "a\\b"},
        {"a\\\\nb", "a\\nb"}, // the backslash made from a doubled
                              // one starts no escape
        {"\\\\\\n", "\\\n"},
        {"x\\ty", "x\\ty"},
        {"end\\", "end\\"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        std::string text = c.input;
        UnescapeString(text);
        EXPECT_EQ(text, c.expected) << c.input;
    }
}

TEST(StringUtilsMemory, AlignedAllocHonoursTheAlignment)
{
    // 100 is not a multiple of 64, so the allocation may not demand that the size fits the
    // alignment.
    void* memory = AlignedAlloc(100, 64);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % 64, 0u);
    AlignedFree(memory);
    // Null is accepted, so callers need no check of their own.
    AlignedFree(nullptr);
}
} // namespace
} // namespace Tovra

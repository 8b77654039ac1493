/*
 * Exercises the conversions between numbers, vectors, matrices, colours and their texts, and the
 * four-byte form a colour takes in a stream. Most tests walk a table of inputs with exact expected
 * results, and the numeric ones also compare against snprintf and strtod as references. Values go
 * to text and back, so a change in how numbers are printed must stay in step with how they are
 * parsed. The stream tests write, rewind and read in the same order, and the last test runs the
 * same conversions on several threads at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Source/Base/NiloConvert.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
TEST(NiloConvertFormat, LongTextsComeOutWholeAndTerminated)
{
    // The lengths lie around 1024: 1023 characters and a terminator fill 1024 bytes exactly, 1024
    // characters need one byte more, and 5000 is well past it.
    for (size_t length : {1023u, 1024u, 5000u})
    {
        const std::string filler(length, 'y');
        const std::string formatted = Format("%s", filler.c_str());
        EXPECT_EQ(formatted, filler);
        // The size alone would not show a zero byte inside the text or a missing tail; strlen must
        // reach the same length.
        EXPECT_EQ(std::strlen(formatted.c_str()), length);

        // StringFormat replaces what the string held, so nothing of the old text may remain in
        // front.
        std::string out = "previous";
        StringFormat(out, "%s", filler.c_str());
        EXPECT_EQ(out, filler);
    }
    EXPECT_EQ(Format("%d:%s", -4, "x"), "-4:x");
}

TEST(NiloConvertNumbers, FixedFormsOfNumbersAndBooleans)
{
    EXPECT_EQ(IntToString(-5), "-5");
    std::string out = "old";
    IntToString(2147483647, out);
    EXPECT_EQ(out, "2147483647");
    EXPECT_EQ(IntToDecimalString(INT32_MIN), "-2147483648");
    EXPECT_EQ(IntToDecimalString(4294967295u), "4294967295");
    // Written as printf writes them, around each power of ten and at both ends of either type.
    for (int64_t power = 1; power <= 1000000000; power *= 10)
    {
        // The values are 64-bit because the loop's last step takes power to 10000000000, which 32
        // bits cannot hold. For power 10 the row is 9, 10, -10, -9, so the number of digits
        // changes inside it.
        for (const int64_t value :
             {power - 1, power, -power, 1 - power, int64_t{INT32_MAX}, int64_t{INT32_MIN}})
        {
            // The longest text, -2147483648, takes 11 characters and the terminator, so 16 bytes
            // are enough.
            char expected[16];
            std::snprintf(expected, sizeof expected, "%d", static_cast<int32_t>(value));
            EXPECT_EQ(IntToDecimalString(static_cast<int32_t>(value)), expected);
            EXPECT_EQ(IntToString(static_cast<int32_t>(value)), expected);
            // A negative value wraps here, so -1 is checked as 4294967295 and the upper half of
            // the unsigned range is covered as well.
            std::snprintf(expected, sizeof expected, "%u", static_cast<uint32_t>(value));
            EXPECT_EQ(IntToDecimalString(static_cast<uint32_t>(value)), expected);
        }
    }
    EXPECT_EQ(FloatToString(0.5f), "0.5");
    // Six significant digits are kept, as %g does: 1234567 becomes 1.23457e+06, so this text does
    // not read back to the same number.
    EXPECT_EQ(FloatToString(1234567.0f), "1.23457e+06");
    EXPECT_EQ(FloatToString(0.1), "0.1");
    EXPECT_EQ(BoolToString(true), "1");
    EXPECT_EQ(BoolToString(false), "0");
}

// Every layer writes a floating-point number as one text: the longest ones ("%g" of the extremes, infinities,
// NaN) come out whole, and the platform's value texts are the same.
TEST(NiloConvertNumbers, FloatingTextsAreTheOneFormOfEveryLayer)
{
    const struct
    {
        double m_Value;
        const char* m_Text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {-1.0e-300, "-1e-300"},
        {-DBL_MAX, "-1.79769e+308"},
        {-DBL_MIN, "-2.22507e-308"},
        {-DBL_TRUE_MIN, "-4.94066e-324"},
        {-123456.7, "-123457"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const auto& row : cases)
    {
        EXPECT_EQ(FloatToString(row.m_Value), row.m_Text);
        // The platform's ValueToString must give the same text, since either function may have
        // written what the other layer compares or reads.
        EXPECT_EQ(ValueToString(row.m_Value), row.m_Text);
    }
    EXPECT_EQ(FloatToString(-FLT_MAX), "-3.40282e+38");
    EXPECT_EQ(ValueToString(-FLT_MAX), "-3.40282e+38");
    // The two NaN texts are compared with each other only, because the spelling of NaN differs
    // between C libraries.
    EXPECT_EQ(FloatToString(std::nan("")), ValueToString(std::nan("")));
}

TEST(NiloConvertNumbers, StrToIntSkipsBlanksAndSaturates)
{
    struct Case
    {
        const char* text;
        int32_t expected;
    };
    // Reading skips leading blanks, takes one sign and then digits up to the first other
    // character; without a digit the result is 0. Values past either end of int32_t stop at that
    // end, so 2147483648 gives 2147483647.
    const Case cases[] = {
        {"42", 42},
        {"  -12abc", -12},
        {"+7", 7},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999999", 2147483647},
        {"-99999999999", INT32_MIN},
        {"1 2", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.expected);
        EXPECT_EQ(StringToInt(std::string(c.text)), c.expected);
        EXPECT_EQ(StringToInt64(c.text), static_cast<int64_t>(c.expected));
    }
    // The result type is 64 bits wide but the value still saturates at the 32-bit limit:
    // 4294967296 comes back as 2147483647, neither whole nor wrapped to 0.
    EXPECT_EQ(StringToInt64(std::string("4294967296")), 2147483647);
    EXPECT_EQ(StrToInt(nullptr), 0);
}

TEST(NiloConvertNumbers, StrToFloatReadsTheLongestDecimalPrefix)
{
    struct Case
    {
        const char* text;
        double expected;
    };
    // An exponent counts only when digits follow it, so 1e and 1e+ both give 1. Hexadecimal, inf
    // and nan, which strtod would accept, are not numbers here: 0x10 stops after its first zero.
    const Case cases[] = {
        {"1.5e2x", 150.0}, {".5", 0.5},  {"-.5", -0.5},    {"  3", 3.0},   {"1e", 1.0},     {"1e+", 1.0},
        {"2.", 2.0},       {"abc", 0.0}, {"", 0.0},        {"0x10", 0.0},  {"inf", 0.0},    {"nan", 0.0},
        {"-", 0.0},        {".", 0.0},   {"1.25:3", 1.25}, {"+4E-1", 0.4}, {"12abc", 12.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringToDouble(c.text), c.expected);
        EXPECT_EQ(StrToFloat(c.text), static_cast<float>(c.expected));
        EXPECT_EQ(StringToFloat(std::string(c.text)), static_cast<float>(c.expected));
    }
    // Beyond the float range the narrowing gives infinity rather than an undefined conversion.
    EXPECT_EQ(StrToFloat("1e39"), std::numeric_limits<float>::infinity());
    // Overflow in the double itself, past about 1.8e308, keeps its sign through the narrowing,
    // while a value too small for a double becomes 0.
    EXPECT_EQ(StrToFloat("-1e400"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(StringToDouble("1e-400"), 0.0);
}

// Whole numbers, the most common texts of a loaded file, read to the very bits the C conversion gives (a
// float as that double narrowed): around the fifteen digits a double holds exactly, signed zeros, leading
// zeros, what follows them.
TEST(NiloConvertNumbers, WholeNumbersReadAsTheCConversionReadsThem)
{
    // Two entries need rounding: 16777217 is 2^24 + 1, exact as a double but 16777216 as a float,
    // and 9007199254740993 is 2^53 + 1, which a double already rounds to 9007199254740992.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "+0",
                                      "7",
                                      "-22",
                                      "272:224",
                                      "000123",
                                      "12e",
                                      "12e1",
                                      "12.",
                                      "16777217",
                                      "-1x",
                                      "999999999999999",
                                      "-999999999999999",
                                      "1000000000000000",
                                      "9007199254740993",
                                      "18446744073709551617",
                                      "000000000000000000001"};
    // The fixed seed gives the same texts on each run, so a failure can be repeated. Lengths run
    // from 1 to 20 digits, on both sides of the fifteen that are exact, and leading zeros occur by
    // chance.
    std::mt19937_64 random(41);
    for (int i = 0; i < 3000; ++i)
    {
        std::string text = random() % 2 ? "-" : "";
        const size_t digits = 1 + random() % 20;
        for (size_t d = 0; d < digits; ++d)
            text += static_cast<char>('0' + random() % 10);
        texts.push_back(text);
    }
    for (const std::string& text : texts)
    {
        const double expected = std::strtod(text.c_str(), nullptr);
        // Comparing bits rather than values tells -0 from 0, which == treats as equal.
        EXPECT_EQ(std::bit_cast<uint64_t>(StringToDouble(text.c_str())), std::bit_cast<uint64_t>(expected))
            << text;
        EXPECT_EQ(std::bit_cast<uint32_t>(StrToFloat(text.c_str())),
                  std::bit_cast<uint32_t>(static_cast<float>(expected)))
            << text;
    }
}

TEST(NiloConvertNumbers, StringToBoolAndCharToBool)
{
    struct Case
    {
        const char* text;
        bool stringToBool;
        bool charToBool;
    };
    // StringToBool wants the whole text to be 1 or true in either case, while CharToBool decides
    // by the first character. That is why "10", "tr" and "1 " differ between the two columns.
    const Case cases[] = {
        {"TRUE", true, true}, {"True", true, true}, {"1", true, true},       {"yes", false, false},
        {"2", false, false},  {"1 ", false, true},  {"", false, false},      {"10", false, true},
        {"true", true, true}, {"tr", false, true},  {"false", false, false}, {"0", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringToBool(c.text), c.stringToBool);
        EXPECT_EQ(StringToBool(std::string(c.text)), c.stringToBool);
        EXPECT_EQ(CharToBool(c.text), c.charToBool);
    }
    EXPECT_FALSE(StringToBool(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(CharToBool(nullptr));
}

TEST(NiloConvertVectors, TextFormsJoinGValuesWithColons)
{
    EXPECT_EQ(Vec2ToString({1.5f, -2.0f}), "1.5:-2");
    // A colon separates the values because the exponent form, such as 1e-05, already uses the
    // minus sign and the letter e.
    EXPECT_EQ(Vec3ToString({0.0f, 0.25f, 1e-5f}), "0:0.25:1e-05");
    EXPECT_EQ(ColorToString({1.0f, 0.5f, 0.0f, 1.0f}), "1:0.5:0:1");
    EXPECT_EQ(Matrix4ToString(matrix4::Identity()), "1:0:0:0:0:1:0:0:0:0:1:0:0:0:0:1");
}

TEST(NiloConvertVectors, TextFormsReadBackToTheSameValues)
{
    // These values have short decimal forms, so six digits are enough to get the same float back:
    // 0.1f is written as 0.1 and narrows to 0.1f again. Floats in general need up to nine digits.
    const vec2 v2{0.1f, -3.25f};
    EXPECT_EQ(StringToVec2(Vec2ToString(v2)), v2);
    EXPECT_EQ(ParseVec2(Vec2ToString(v2).c_str()), v2);
    const vec3 v3{100.0f, 1e-05f, -0.5f};
    EXPECT_EQ(StringToVec3(Vec3ToString(v3)), v3);
    const color c{0.2f, 0.4f, 0.6f, 0.8f};
    EXPECT_EQ(StringToColor(ColorToString(c)), c);

    matrix4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = static_cast<float>(i) * 0.5f - 3.0f;
    EXPECT_EQ(StringToMatrix4(Matrix4ToString(m)), m);

    // Extreme values give the longest texts; they come out whole and read back.
    matrix4 extreme;
    // Each value is written as -1.17549e-38, 12 characters, so sixteen of them and 15 colons make
    // 207 characters.
    for (float& value : extreme.m)
        value = -FLT_MIN;
    const std::string text = Matrix4ToString(extreme);
    EXPECT_EQ(std::count(text.begin(), text.end(), ':'), 15);
    const matrix4 back = StringToMatrix4(text);
    // The text keeps 1.17549 of 1.17549435, a relative error of about 4e-6, so the comparison
    // needs a tolerance. The value read is slightly below FLT_MIN in size, a subnormal that must
    // not turn into 0.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(back.m[i], -FLT_MIN, FLT_MIN * 1e-5f);
}

TEST(NiloConvertVectors, MalformedTextsGiveTheFallbacks)
{
    // Too few parts give the fallback for the whole value, not a partly filled one, whereas a part
    // that is no number only counts as 0. Extra parts and trailing text are ignored.
    EXPECT_EQ(StringToVec2("1:2"), (vec2{1.0f, 2.0f}));
    EXPECT_EQ(StringToVec2("5"), (vec2{}));
    EXPECT_EQ(StringToVec2(" 1 : 2 "), (vec2{1.0f, 2.0f}));
    EXPECT_EQ(ParseVec2(nullptr), (vec2{}));
    EXPECT_EQ(StringToVec3("1:abc:3"), (vec3{1.0f, 0.0f, 3.0f}));
    EXPECT_EQ(StringToVec3("1:2"), (vec3{}));
    EXPECT_EQ(StringToVec3("1:2:3:4"), (vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(StringToColor("1:2"), (color{0.0f, 0.0f, 0.0f, 0.0f}));
    // Three channels are not taken as an opaque colour: the fallback has all four channels at 0,
    // alpha included.
    EXPECT_EQ(StringToColor("0.5:0.5:0.5"), (color{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(StringToColor("0.5:0.5:0.5:1 trailing"), (color{0.5f, 0.5f, 0.5f, 1.0f}));

    // Fifteen colons read sixteen values even when the last is empty.
    matrix4 expected;
    for (int i = 0; i < 16; ++i)
        expected.m[i] = (i < 15) ? 2.0f : 0.0f;
    EXPECT_EQ(StringToMatrix4("2:2:2:2:2:2:2:2:2:2:2:2:2:2:2:"), expected);
    // One colon fewer leaves fifteen values, and the matrix falls back to identity rather than to
    // zeros.
    EXPECT_EQ(StringToMatrix4("2:2:2:2:2:2:2:2:2:2:2:2:2:2:2"), matrix4::Identity());
    EXPECT_EQ(StringToMatrix4(""), matrix4::Identity());

    matrix3 nine;
    for (int i = 0; i < 9; ++i)
        nine.m[i] = static_cast<float>(i);
    EXPECT_EQ(StringToMatrix3("0:1:2:3:4:5:6:7:8"), nine);
    EXPECT_EQ(StringToMatrix3(std::string("0:1:2:3:4:5:6:7")), matrix3::Identity());
}

TEST(NiloConvertColor, PacksChannelsAsArgb)
{
    // Alpha is the top byte, then red, green and blue. Channels are scaled by 255 and cut, not
    // rounded: 0.5 gives 127.5 and so 0x7F.
    EXPECT_EQ(ColorToARGB({1.0f, 0.5f, 0.0f, 1.0f}), 0xFFFF7F00u);
    EXPECT_EQ(ColorToARGB({0.0f, 0.0f, 1.0f, 0.0f}), 0x000000FFu);
    const color unpacked = ARGBToColor(0xFFFF7F00u);
    // Packing loses precision, so green comes back as 127/255, about 0.498, and not as 0.5.
    EXPECT_EQ(unpacked, (color{1.0f, 127.0f / 255.0f, 0.0f, 1.0f}));
}

TEST(NiloConvertColor, ChannelsOutsideTheRangeAreClampedNotSpilled)
{
    struct Case
    {
        color value;
        uint32_t expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Without the clamp a red of 2.0 would be 510, or 0x1FE, and its high bit would run into
    // alpha. NaN must give 0, since converting it to an integer is undefined in C++.
    const Case cases[] = {
        {{2.0f, 0.0f, 0.0f, 0.0f}, 0x00FF0000u}, {{0.0f, -1.0f, 0.0f, 1.0f}, 0xFF000000u},
        {{nan, nan, nan, nan}, 0x00000000u},     {{inf, -inf, 0.0f, 1.5f}, 0xFFFF0000u},
        {{1.0f, 1.0f, 1.0f, 1.0f}, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToARGB(c.value), c.expected);
}

TEST(NiloConvertStream, ColorRoundTripsThroughTheObjectStream)
{
    const std::shared_ptr<IStream> stream = MemoryStream::Create("colour");
    const std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(stream, false);
    ASSERT_TRUE(writer);
    EXPECT_EQ(WriteColor(*writer, {1.0f, 0.5f, 0.0f, 1.0f}), 4u);
    // Raw bytes and a string follow the colour, so a colour that took more or fewer than four
    // bytes would shift everything read after it.
    const uint8_t raw[] = {0xAB, 0xCD};
    EXPECT_EQ(writer->Write(raw, 2), 2u);
    EXPECT_GT(writer->WriteCompactString("hi"), 2u);

    // Writer and reader work on the same stream, so it must go back to its start before reading.
    ASSERT_TRUE(stream->Seek(0, 0));
    const std::shared_ptr<IStreamReader> reader = StreamReader::Create(stream, false);
    ASSERT_TRUE(reader);
    uint8_t bytes[6] = {};
    ASSERT_EQ(reader->Read(bytes, 6), 6u);
    // The colour lies in the stream as blue, green, red, alpha, which is 0xFFFF7F00 with its
    // lowest byte first; the two raw bytes come right after it.
    const uint8_t expectedBytes[] = {0x00, 0x7F, 0xFF, 0xFF, 0xAB, 0xCD};
    EXPECT_EQ(std::memcmp(bytes, expectedBytes, 6), 0);
    std::string text;
    EXPECT_GT(reader->ReadCompactString(text), 0u);
    EXPECT_EQ(text, "hi");

    ASSERT_TRUE(stream->Seek(0, 0));
    color read;
    EXPECT_EQ(ReadColor(*reader, read), 4u);
    EXPECT_EQ(read, (color{1.0f, 127.0f / 255.0f, 0.0f, 1.0f}));
}

TEST(NiloConvertStream, ShortColorReadLeavesTheColorUnchanged)
{
    const uint8_t two[] = {1, 2};
    const std::shared_ptr<IStream> stream = MemoryStream::CreateFromData(two, 2, false, true);
    const std::shared_ptr<IStreamReader> reader = StreamReader::Create(stream, false);
    ASSERT_TRUE(reader);
    // None of the channels is a value the two bytes 1 and 2 would give, so even a partly stored
    // colour would show.
    color value{0.25f, 0.25f, 0.25f, 0.25f};
    EXPECT_LT(ReadColor(*reader, value), 4u);
    EXPECT_EQ(value, (color{0.25f, 0.25f, 0.25f, 0.25f}));
}

TEST(NiloConvertThreads, ConcurrentConversionsDoNotShareBuffers)
{
    std::vector<std::thread> threads;
    // Each thread counts in its own element and the vector is never resized while they run, so no
    // lock is needed. The counts are checked on the main thread after the joins.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
    {
        // The index is captured by value because the loop goes on changing t while the threads
        // start.
        threads.emplace_back(
            [t, &failures]
            {
                // Numbers and letter differ per thread, so text from another thread's buffer would
                // not match. The halves are exact in both binary and decimal, which lets the
                // parsed vector be compared with !=.
                const vec3 value{static_cast<float>(t), static_cast<float>(t) + 0.5f, -static_cast<float>(t)};
                const std::string expected = Vec3ToString(value);
                const std::string longText(1500, static_cast<char>('a' + t));
                for (int i = 0; i < 2000; ++i)
                {
                    if (Vec3ToString(value) != expected || StringToVec3(expected) != value ||
                        Format("%s", longText.c_str()) != longText)
                        ++failures[t];
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(failures[t], 0) << t;
}
} // namespace
} // namespace Tovra

#include "core/Source/Base/NiloConvert.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/Source/Base/NiloString.h"

namespace Tovra
{
namespace
{
bool IsNumberLeadingSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int64_t ReadSaturatedInt(const char* text)
{
    if (text == nullptr)
        return 0;
    while (IsNumberLeadingSpace(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
    {
        negative = *text == '-';
        ++text;
    }
    // Accumulate in 64 bits and stop growing once past the 32-bit range, so long digit runs cannot overflow.
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    for (; IsAsciiDigit(*text); ++text)
    {
        if (magnitude <= kLimit)
            magnitude = magnitude * 10 + (*text - '0');
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return value;
}

// Sign and magnitude of a decimal integer of any length: the magnitude stops growing once past limit, so a
// long digit run saturates instead of wrapping.
uint64_t ReadSaturatedMagnitude(const char* text, uint64_t limit, bool& negative)
{
    negative = false;
    if (text == nullptr)
        return 0;
    while (IsNumberLeadingSpace(*text))
        ++text;
    if (*text == '+' || *text == '-')
    {
        negative = *text == '-';
        ++text;
    }
    uint64_t magnitude = 0;
    for (; IsAsciiDigit(*text); ++text)
    {
        const auto digit = static_cast<uint64_t>(*text - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    return magnitude;
}

// Whole numbers of up to this many digits are below 2^53: a double holds them exactly.
constexpr size_t kExactWholeDigits = 15;

// The longest prefix of the form [blanks][sign]digits[.digits][(e|E)[sign]digits], read without regard to the
// process locale. Hexadecimal, "inf" and "nan" are not numbers here.
double ReadDecimal(const char* text)
{
    if (text == nullptr)
        return 0.0;
    while (IsNumberLeadingSpace(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
    {
        negative = *text == '-';
        ++text;
    }
    const char* const start = text;
    const char* it = text;
    size_t digits = 0;
    uint64_t whole = 0;
    for (; IsAsciiDigit(*it); ++it)
    {
        if (digits < kExactWholeDigits)
            whole = whole * 10 + static_cast<uint64_t>(*it - '0');
        ++digits;
    }
    const char* const wholeEnd = it;
    if (*it == '.')
    {
        ++it;
        for (; IsAsciiDigit(*it); ++it)
            ++digits;
    }
    if (digits == 0)
        return 0.0;
    if (*it == 'e' || *it == 'E')
    {
        const char* exponent = it + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (IsAsciiDigit(*exponent))
        {
            while (IsAsciiDigit(*exponent))
                ++exponent;
            it = exponent;
        }
    }
    double value = 0.0;
    // Most texts of a loaded file are whole numbers (positions, sizes, flags), exact in a double as they are.
    if (it == wholeEnd && digits <= kExactWholeDigits)
        return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
    const std::from_chars_result result = std::from_chars(start, it, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
    {
        // Too large or too small for a double: the C conversion's answer (infinity or zero) on a bounded
        // copy.
        const std::string copy(start, it);
        value = std::strtod(copy.c_str(), nullptr);
    }
    else if (result.ec != std::errc())
    {
        value = 0.0;
    }
    return negative ? -value : value;
}

float NarrowToFloat(double value)
{
    // Converting a double beyond the float range is undefined; say what IEEE rounding would give.
    if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Reads count floats separated by ':'. Each value starts right after the ':' that follows the previous
// value's start; text behind the last value is ignored. False when a ':' is missing.
bool ReadColonFloats(const char* text, float* values, int count)
{
    if (text == nullptr)
        return false;
    const char* position = text;
    for (int i = 0; i < count; ++i)
    {
        values[i] = NarrowToFloat(ReadDecimal(position));
        if (i + 1 < count)
        {
            const char* colon = std::strchr(position, ':');
            if (colon == nullptr)
                return false;
            position = colon + 1;
        }
    }
    return true;
}

// "a:b:c:d" as a value of four floats, or the type's default when the text holds fewer.
template <class T> T FourColonFloats(const char* text)
{
    T result;
    float values[4];
    if (ReadColonFloats(text, values, 4))
        result = {values[0], values[1], values[2], values[3]};
    return result;
}

uint32_t PackChannel(float channel)
{
    // Out-of-range channels would otherwise spill into their neighbours (and NaN has no integer value at
    // all).
    if (!(channel > 0.0f))
        return 0;
    const float scaled = channel * 255.0f;
    if (scaled >= 255.0f)
        return 255;
    return static_cast<uint32_t>(scaled);
}
} // namespace

// ---- printf-style formatting
// --------------------------------------------------------------------------------------

void StringFormatArgs(std::string& out, const char* format, va_list args)
{
    out = StringFormatV(format, args);
}

void StringFormat(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    StringFormatArgs(out, format, args);
    va_end(args);
}

std::string FormatArgs(const char* format, va_list args)
{
    std::string out;
    StringFormatArgs(out, format, args);
    return out;
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out;
    StringFormatArgs(out, format, args);
    va_end(args);
    return out;
}

// ---- Numbers and booleans to text
// ---------------------------------------------------------------------------------

std::string IntToString(int32_t value)
{
    std::string out;
    IntToString(value, out);
    return out;
}

void IntToString(int32_t value, std::string& out)
{
    FormatDecimalInt(out, value);
}

std::string IntToDecimalString(int32_t value)
{
    std::string out;
    FormatDecimalInt(out, value);
    return out;
}

std::string IntToDecimalString(uint32_t value)
{
    std::string out;
    FormatDecimalInt(out, value);
    return out;
}

std::string FloatToString(float value)
{
    return FloatToString(static_cast<double>(value));
}

// The one text of a floating-point number for every layer ("%g"): the value read back by StringToDouble.
std::string FloatToString(double value)
{
    // "%g" writes at most 13 characters ("-1.23457e+308"), so the formatter's own buffer is never needed.
    char buffer[16];
    const int needed = std::snprintf(buffer, sizeof(buffer), "%g", value);
    if (needed >= 0 && static_cast<size_t>(needed) < sizeof(buffer))
        return std::string(buffer, static_cast<size_t>(needed));
    return StringFormatNew("%g", value);
}

std::string Int64ToText(int64_t value)
{
    char text[24];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string UInt64ToText(uint64_t value)
{
    char text[24];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string DoubleToText(double value)
{
    // The shortest form that reads back as the same bits (ReadDecimal reads it exactly); infinities and NaN
    // have no decimal form and are written as 0, which is what reading their names would give.
    if (!std::isfinite(value))
        return "0";
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0");
}

const std::string& BoolToString(bool value)
{
    static const std::string kTrue("1");
    static const std::string kFalse("0");
    return value ? kTrue : kFalse;
}

std::string Vec2ToString(const vec2& value)
{
    return StringFormatNew("%g:%g", static_cast<double>(value.x), static_cast<double>(value.y));
}

std::string Vec3ToString(const vec3& value)
{
    return StringFormatNew("%g:%g:%g", static_cast<double>(value.x), static_cast<double>(value.y),
                           static_cast<double>(value.z));
}

std::string ColorToString(const color& value)
{
    return StringFormatNew("%g:%g:%g:%g", static_cast<double>(value.r), static_cast<double>(value.g),
                           static_cast<double>(value.b), static_cast<double>(value.a));
}

std::string QuaternionToString(const quaternion& value)
{
    return StringFormatNew("%g:%g:%g:%g", static_cast<double>(value.x), static_cast<double>(value.y),
                           static_cast<double>(value.z), static_cast<double>(value.w));
}

std::string Matrix4ToString(const matrix4& value)
{
    const float* m = value.m;
    return StringFormatNew("%g:%g:%g:%g:%g:%g:%g:%g:%g:%g:%g:%g:%g:%g:%g:%g", static_cast<double>(m[0]),
                           static_cast<double>(m[1]), static_cast<double>(m[2]), static_cast<double>(m[3]),
                           static_cast<double>(m[4]), static_cast<double>(m[5]), static_cast<double>(m[6]),
                           static_cast<double>(m[7]), static_cast<double>(m[8]), static_cast<double>(m[9]),
                           static_cast<double>(m[10]), static_cast<double>(m[11]), static_cast<double>(m[12]),
                           static_cast<double>(m[13]), static_cast<double>(m[14]),
                           static_cast<double>(m[15]));
}

// ---- Text to numbers and booleans
// ---------------------------------------------------------------------------------

int32_t StrToInt(const char* text)
{
    return static_cast<int32_t>(ReadSaturatedInt(text));
}

int32_t StringToInt(const std::string& text)
{
    return StrToInt(text.c_str());
}

int64_t StringToInt64(const char* text)
{
    return ReadSaturatedInt(text);
}

int64_t StringToInt64(const std::string& text)
{
    return ReadSaturatedInt(text.c_str());
}

int64_t TextToInt64(const char* text)
{
    bool negative = false;
    // The negative range reaches one further than the positive one.
    constexpr uint64_t kNegativeLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1;
    const uint64_t magnitude = ReadSaturatedMagnitude(text, kNegativeLimit, negative);
    if (negative)
        return magnitude == kNegativeLimit ? std::numeric_limits<int64_t>::min()
                                           : -static_cast<int64_t>(magnitude);
    return magnitude >= kNegativeLimit ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(magnitude);
}

uint64_t TextToUInt64(const char* text)
{
    bool negative = false;
    const uint64_t magnitude = ReadSaturatedMagnitude(text, std::numeric_limits<uint64_t>::max(), negative);
    return negative ? 0 : magnitude;
}

float StrToFloat(const char* text)
{
    return NarrowToFloat(ReadDecimal(text));
}

float StringToFloat(const std::string& text)
{
    return StrToFloat(text.c_str());
}

double StringToDouble(const char* text)
{
    return ReadDecimal(text);
}

double StringToDouble(const std::string& text)
{
    return ReadDecimal(text.c_str());
}

bool StringToBool(const char* text)
{
    if (text == nullptr)
        return false;
    return std::strcmp(text, "1") == 0 || CompareNoCase(text, "true") == 0;
}

bool StringToBool(const std::string& text)
{
    return StringToBool(text.c_str());
}

bool CharToBool(const char* text)
{
    return text != nullptr && (text[0] == '1' || text[0] == 'T' || text[0] == 't');
}

// ---- Text to vectors, colours and matrices
// ------------------------------------------------------------------------

vec2 ParseVec2(const char* text)
{
    vec2 result;
    float values[2];
    if (ReadColonFloats(text, values, 2))
        result = {values[0], values[1]};
    return result;
}

vec2 StringToVec2(const std::string& text)
{
    return ParseVec2(text.c_str());
}

vec3 StringToVec3(const char* text)
{
    vec3 result;
    float values[3];
    if (ReadColonFloats(text, values, 3))
        result = {values[0], values[1], values[2]};
    return result;
}

vec3 StringToVec3(const std::string& text)
{
    return StringToVec3(text.c_str());
}

color StringToColor(const char* text)
{
    return FourColonFloats<color>(text);
}

color StringToColor(const std::string& text)
{
    return StringToColor(text.c_str());
}

quaternion StringToQuaternion(const char* text)
{
    return FourColonFloats<quaternion>(text);
}

matrix3 StringToMatrix3(const char* text)
{
    matrix3 result;
    float values[9];
    if (ReadColonFloats(text, values, 9))
        std::memcpy(result.m, values, sizeof(values));
    return result;
}

matrix3 StringToMatrix3(const std::string& text)
{
    return StringToMatrix3(text.c_str());
}

matrix4 StringToMatrix4(const char* text)
{
    matrix4 result;
    float values[16];
    if (ReadColonFloats(text, values, 16))
        std::memcpy(result.m, values, sizeof(values));
    return result;
}

matrix4 StringToMatrix4(const std::string& text)
{
    return StringToMatrix4(text.c_str());
}

// ---- Packed colours and the object stream
// -------------------------------------------------------------------------

uint32_t ColorToARGB(const color& value)
{
    return (((PackChannel(value.a) << 8 | PackChannel(value.r)) << 8 | PackChannel(value.g)) << 8) |
           PackChannel(value.b);
}

color ARGBToColor(uint32_t packed)
{
    color result;
    result.r = static_cast<float>((packed >> 16) & 0xFFu) / 255.0f;
    result.g = static_cast<float>((packed >> 8) & 0xFFu) / 255.0f;
    result.b = static_cast<float>(packed & 0xFFu) / 255.0f;
    result.a = static_cast<float>((packed >> 24) & 0xFFu) / 255.0f;
    return result;
}
} // namespace Tovra

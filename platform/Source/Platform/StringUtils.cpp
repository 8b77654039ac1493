#include "platform/Source/Platform/StringUtils.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <iterator>
#include <locale.h>
#include <memory>
#include <optional>

#include <utf8.h>
#include <utf8/unchecked.h>

#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Base/NiloString.h"

namespace Tovra
{
namespace
{
constexpr uint32_t kFnvPrime = 16777619u;

// Windows-1250 upper half. The five positions the code page leaves undefined map to the code points of the
// same value, so every byte has a character and a round trip never loses one.
constexpr char16_t kCp1250High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

char16_t Cp1250ToCodePoint(unsigned char byte)
{
    return byte < 0x80 ? static_cast<char16_t>(byte) : kCp1250High[byte - 0x80];
}

// Case mapping must not depend on whatever locale the process happens to run in, so it uses a UTF-8 C locale
// of its own (the plain "C" locale maps ASCII only).
locale_t CaseMappingLocale()
{
    static const locale_t locale = []() -> locale_t
    {
        locale_t created = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (created == static_cast<locale_t>(nullptr))
            created = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
        return created;
    }();
    return locale;
}

// Number parsing must read "0.5" whatever numeric locale the process was given.
locale_t NumericCLocale()
{
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

template <typename Map>
std::string MapUtf8CodePoints(std::string_view text, Map map)
{
    std::string result;
    result.reserve(text.size());
    const char* it = text.data();
    const char* const end = text.data() + text.size();
    while (it != end)
    {
        const char* start = it;
        uint32_t codePoint = 0;
        if (utf8::internal::validate_next(it, end, codePoint) == utf8::internal::UTF8_OK)
        {
            AppendUtf8(result, map(codePoint));
        }
        else
        {
            // Bytes that are no valid sequence pass through unchanged rather than being invented into
            // characters.
            result.push_back(*start);
            it = start + 1;
        }
    }
    return result;
}

bool IsHexDigit(char c, uint32_t& digit)
{
    if (c >= '0' && c <= '9')
        digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
        digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
        digit = static_cast<uint32_t>(c - 'A' + 10);
    else
        return false;
    return true;
}

// True when the text is a leading part of word (compared without ASCII case). The empty text is not.
bool IsLeadingPartNoCase(const char* text, size_t length, const char* word)
{
    const size_t wordLength = std::strlen(word);
    if (length == 0 || length > wordLength)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        if (LowerAsciiChar(text[i]) != word[i])
            return false;
    }
    return true;
}

// SHA-1 (FIPS 180-4).
class CSha1
{
public:
    void Update(const uint8_t* data, size_t length)
    {
        m_TotalBytes += length;
        while (length > 0)
        {
            const size_t take = std::min(length, sizeof(m_Block) - m_Used);
            std::memcpy(m_Block + m_Used, data, take);
            m_Used += take;
            data += take;
            length -= take;
            if (m_Used == sizeof(m_Block))
            {
                ProcessBlock();
                m_Used = 0;
            }
        }
    }

    void Finish(uint8_t output[20])
    {
        const uint64_t totalBits = m_TotalBytes * 8u;
        m_Block[m_Used++] = 0x80;
        if (m_Used > 56)
        {
            std::memset(m_Block + m_Used, 0, sizeof(m_Block) - m_Used);
            ProcessBlock();
            m_Used = 0;
        }
        std::memset(m_Block + m_Used, 0, 56 - m_Used);
        for (int i = 0; i < 8; ++i)
            m_Block[56 + i] = static_cast<uint8_t>(totalBits >> (56 - 8 * i));
        ProcessBlock();
        for (int i = 0; i < 5; ++i)
        {
            output[4 * i + 0] = static_cast<uint8_t>(m_State[i] >> 24);
            output[4 * i + 1] = static_cast<uint8_t>(m_State[i] >> 16);
            output[4 * i + 2] = static_cast<uint8_t>(m_State[i] >> 8);
            output[4 * i + 3] = static_cast<uint8_t>(m_State[i]);
        }
    }

private:
    static uint32_t Rotl(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

    void ProcessBlock()
    {
        uint32_t w[80];
        for (int i = 0; i < 16; ++i)
        {
            w[i] = (static_cast<uint32_t>(m_Block[4 * i]) << 24) |
                   (static_cast<uint32_t>(m_Block[4 * i + 1]) << 16) |
                   (static_cast<uint32_t>(m_Block[4 * i + 2]) << 8) |
                   static_cast<uint32_t>(m_Block[4 * i + 3]);
        }
        for (int i = 16; i < 80; ++i)
            w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

        uint32_t a = m_State[0], b = m_State[1], c = m_State[2], d = m_State[3], e = m_State[4];
        for (int i = 0; i < 80; ++i)
        {
            uint32_t f, k;
            if (i < 20)
            {
                f = (b & c) | (~b & d);
                k = 0x5A827999u;
            }
            else if (i < 40)
            {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1u;
            }
            else if (i < 60)
            {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDCu;
            }
            else
            {
                f = b ^ c ^ d;
                k = 0xCA62C1D6u;
            }
            const uint32_t temp = Rotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = Rotl(b, 30);
            b = a;
            a = temp;
        }
        m_State[0] += a;
        m_State[1] += b;
        m_State[2] += c;
        m_State[3] += d;
        m_State[4] += e;
    }

    uint32_t m_State[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    uint8_t m_Block[64] = {};
    size_t m_Used = 0;
    uint64_t m_TotalBytes = 0;
};
} // namespace

void AppendUtf8(std::string& out, uint32_t codePoint)
{
    // Beyond Unicode's range no valid sequence exists; the replacement character keeps the text readable.
    if (codePoint > 0x10FFFF)
        codePoint = 0xFFFD;
    utf8::unchecked::append(codePoint, std::back_inserter(out));
}

// ---- Hashes
// -------------------------------------------------------------------------------------------------------

uint32_t HashFNV1aString(const char* text)
{
    uint32_t hash = kFNV1aOffsetBasis;
    if (text == nullptr)
        return hash;
    for (; *text != '\0'; ++text)
        hash = MixFNV1aChar(hash, *text);
    return hash;
}

uint32_t HashFNV1a(const void* bytes, size_t length)
{
    uint32_t hash = kFNV1aOffsetBasis;
    const auto* data = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i)
    {
        hash ^= data[i];
        hash *= kFnvPrime;
    }
    return hash;
}

void Sha1Digest(uint8_t output[20], const void* bytes, size_t length)
{
    CSha1 sha;
    if (bytes != nullptr)
        sha.Update(static_cast<const uint8_t*>(bytes), length);
    sha.Finish(output);
}

// ---- Hexadecimal
// --------------------------------------------------------------------------------------------------

std::string BytesToHex(const void* bytes, size_t length)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string result;
    result.resize(length * 2);
    const auto* data = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i)
    {
        result[2 * i] = kDigits[data[i] >> 4];
        result[2 * i + 1] = kDigits[data[i] & 0x0F];
    }
    return result;
}

std::string BytesToHex(const std::string& text)
{
    return BytesToHex(text.data(), text.size());
}

bool ParseHex(const char* text, size_t length, uint32_t& value, bool requireZero)
{
    if (text == nullptr || length <= 2)
        return false;
    size_t position = 0;
    if (requireZero)
    {
        if (text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
            return false;
        position = 2;
    }
    else
    {
        if (text[0] != 'x')
            return false;
        position = 1;
    }
    uint32_t result = 0;
    for (; position < length; ++position)
    {
        uint32_t digit = 0;
        if (!IsHexDigit(text[position], digit))
            return false;
        result = result * 16u + digit;
    }
    value = result;
    return true;
}

// ---- Parsing values from text
// -------------------------------------------------------------------------------------

bool ParseBool(const char* text, size_t length, bool& value)
{
    if (text == nullptr)
        return false;
    // An empty text is no boolean: every caller treats an empty attribute as "use the default".
    if (IsLeadingPartNoCase(text, length, "true") || (length == 1 && text[0] == '1'))
    {
        value = true;
        return true;
    }
    if (IsLeadingPartNoCase(text, length, "false") || (length == 1 && text[0] == '0'))
    {
        value = false;
        return true;
    }
    return false;
}

bool ParseInt(const char* text, size_t length, int32_t& value)
{
    if (text == nullptr)
        return false;
    uint32_t hex = 0;
    if (ParseHex(text, length, hex, true))
    {
        value = static_cast<int32_t>(hex);
        return true;
    }
    // At most 20 characters take part: enough for any 64-bit number with sign.
    char buffer[21];
    const size_t take = std::min<size_t>(length, 20);
    std::memcpy(buffer, text, take);
    buffer[take] = '\0';
    errno = 0;
    const long long parsed = std::strtoll(buffer, nullptr, 10);
    if (errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

bool ParseFloat(const char* text, size_t length, float& value)
{
    if (text == nullptr)
        return false;
    const std::string copy(text, length);
    errno = 0;
    const locale_t locale = NumericCLocale();
    const float parsed = locale != static_cast<locale_t>(nullptr) ? strtof_l(copy.c_str(), nullptr, locale)
                                                                  : std::strtof(copy.c_str(), nullptr);
    if (errno == ERANGE)
        return false;
    value = parsed;
    return true;
}

bool ParseString(const char* text, size_t length, std::string& value)
{
    if (text == nullptr)
        value.clear();
    else
        value.assign(text, length);
    return true;
}

// ---- Formatting values as text
// ------------------------------------------------------------------------------------

std::string ValueToString(bool value)
{
    return value ? "true" : "false";
}

std::string ValueToString(int32_t value)
{
    std::string text;
    FormatDecimalInt(text, value);
    return text;
}

std::string ValueToString(uint32_t value)
{
    std::string text;
    FormatDecimalInt(text, value);
    return text;
}

std::string ValueToString(float value)
{
    return FloatToString(value);
}

std::string ValueToString(double value)
{
    return FloatToString(value);
}

namespace
{
void AppendPadded(std::string& text, const char* digits, size_t length, size_t width)
{
    if (length < width)
        text.append(width - length, ' ');
    text.append(digits, length);
}
} // namespace

namespace
{
// The digits of value rounded to precision places, for the magnitudes reports show, or false where the
// rounding cannot be told from the scaled double alone (a tie or near one, a non-finite or too large value).
// Half-way cases are left to the exact conversion, so the result is always the one printf gives.
bool FormatFixedShort(char (&digits)[128], size_t& length, double value, int32_t precision)
{
    static constexpr double kScales[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (precision < 0 || precision >= static_cast<int32_t>(std::size(kScales)) || !std::isfinite(value))
        return false;
    const double scaled = std::fabs(value) * kScales[precision];
    // Below 2^40 the product's own rounding error is under 2^-12, far inside the margin kept from a half.
    if (!(scaled < 0x1p40))
        return false;
    const double whole = std::nearbyint(scaled);
    if (std::fabs(scaled - whole) > 0.4999)
        return false;
    uint64_t number = static_cast<uint64_t>(whole);
    char reversed[24];
    size_t count = 0;
    for (int32_t place = 0; place < precision; ++place)
    {
        reversed[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    }
    if (precision > 0)
        reversed[count++] = '.';
    do
    {
        reversed[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    length = 0;
    // printf keeps the sign of a negative value that rounds to zero, and of a negative zero.
    if (std::signbit(value))
        digits[length++] = '-';
    while (count > 0)
        digits[length++] = reversed[--count];
    return true;
}
} // namespace

namespace
{
// What "%.<precision>f" writes for the value, without padding: the length written into digits, or 0 when only
// printf itself can say (a text longer than the buffer).
size_t FixedDigits(char (&digits)[128], double value, int32_t precision)
{
    size_t shortLength = 0;
    if (FormatFixedShort(digits, shortLength, value, precision))
        return shortLength;
    // std::to_chars rounds the exact binary value as printf does and spells infinities and NaNs as it does,
    // at a quarter of its cost.
    const std::to_chars_result result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
    return result.ec == std::errc() ? static_cast<size_t>(result.ptr - digits) : 0;
}
} // namespace

void AppendFixed(std::string& text, double value, int32_t precision, size_t width)
{
    char digits[128];
    const size_t length = FixedDigits(digits, value, precision);
    if (length != 0)
    {
        AppendPadded(text, digits, length, width);
        return;
    }
    const std::string wide = StringFormatNew("%*.*f", static_cast<int>(width), static_cast<int>(precision), value);
    text += wide;
}

char* WriteFixed(char* out, char* end, double value, int32_t precision, size_t width)
{
    char digits[128];
    const size_t length = FixedDigits(digits, value, precision);
    return length != 0 ? WritePadded(out, end, digits, length, width) : nullptr;
}

void AppendDecimal(std::string& text, int64_t value, size_t width)
{
    char digits[24];
    const char* end = WriteDecimal(digits, digits + sizeof digits, value);
    AppendPadded(text, digits, static_cast<size_t>(end - digits), width);
}

// ---- UTF-8, UTF-16 and code pages
// ---------------------------------------------------------------------------------

std::u16string Utf8ToWide(std::string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    const char* it = text.data();
    const char* const end = text.data() + text.size();
    while (it != end)
    {
        const char* start = it;
        uint32_t codePoint = 0;
        if (utf8::internal::validate_next(it, end, codePoint) != utf8::internal::UTF8_OK)
        {
            // A damaged sequence stands for the byte it starts with; decoding never runs past the text.
            codePoint = static_cast<unsigned char>(*start);
            it = start + 1;
        }
        result.push_back(static_cast<char16_t>(codePoint & 0xFFFFu));
    }
    return result;
}

std::string WideToUtf8(std::u16string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char16_t unit : text)
    {
        const uint32_t value = unit;
        if (value <= 0x7F)
        {
            result.push_back(static_cast<char>(value));
        }
        else if (value <= 0x7FF)
        {
            result.push_back(static_cast<char>(0xC0 | (value >> 6)));
            result.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        }
        else
        {
            result.push_back(static_cast<char>(0xE0 | (value >> 12)));
            result.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        }
    }
    return result;
}

namespace
{
// ASCII letters map the same way in every UTF-8 locale: a text of ASCII alone is mapped here, without the case
// mapping locale, whose creation reads the system's locale files (a start maps only ASCII names). Empty when
// the text holds another byte.
std::optional<std::string> MapAsciiLetters(std::string_view text, char first, char last, char offset)
{
    std::string result(text);
    for (char& c : result)
    {
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::nullopt;
        if (c >= first && c <= last)
            c = static_cast<char>(c + offset);
    }
    return result;
}
} // namespace

std::string Utf8ToUpper(std::string_view text)
{
    if (std::optional<std::string> ascii = MapAsciiLetters(text, 'a', 'z', 'A' - 'a'))
        return std::move(*ascii);
    const locale_t locale = CaseMappingLocale();
    return MapUtf8CodePoints(text,
                             [locale](uint32_t codePoint) -> uint32_t
                             {
                                 const wint_t mapped =
                                     locale != static_cast<locale_t>(nullptr)
                                         ? towupper_l(static_cast<wint_t>(codePoint), locale)
                                         : towupper(static_cast<wint_t>(codePoint));
                                 return static_cast<uint32_t>(mapped);
                             });
}

std::string Utf8ToLower(std::string_view text)
{
    if (std::optional<std::string> ascii = MapAsciiLetters(text, 'A', 'Z', 'a' - 'A'))
        return std::move(*ascii);
    const locale_t locale = CaseMappingLocale();
    return MapUtf8CodePoints(text,
                             [locale](uint32_t codePoint) -> uint32_t
                             {
                                 const wint_t mapped =
                                     locale != static_cast<locale_t>(nullptr)
                                         ? towlower_l(static_cast<wint_t>(codePoint), locale)
                                         : towlower(static_cast<wint_t>(codePoint));
                                 return static_cast<uint32_t>(mapped);
                             });
}

std::string Utf8ToLower(const char* text)
{
    return text == nullptr ? std::string() : Utf8ToLower(std::string_view(text));
}

std::string ReplaceInvalidUtf8(std::string_view text, uint32_t replacement)
{
    if (!utf8::internal::is_code_point_valid(replacement))
        replacement = '?';
    std::string result;
    result.reserve(text.size());
    // utfcpp replaces a sequence cut off at the end too, instead of reporting that it ran out of room.
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(result), replacement);
    return result;
}

void AppendCp1250AsUtf8(std::string& out, const char* bytes, size_t length)
{
    if (bytes == nullptr)
        return;
    // The code page agrees with ASCII below 0x80, which is nearly every byte of a log line or a name: the
    // run of it is found eight bytes at a time, the first upper byte's place read from the word's high bits,
    // and a text of ASCII alone is copied at once without reserving room for the longer form.
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    const auto firstHighByte = [](uint64_t high)
    {
        if constexpr (std::endian::native == std::endian::little)
            return static_cast<size_t>(std::countr_zero(high)) / 8;
        else
            return static_cast<size_t>(std::countl_zero(high)) / 8;
    };
    size_t ascii = length;
    if (length >= sizeof(uint64_t))
    {
        uint64_t word = 0;
        size_t at = 0;
        for (; at + sizeof word <= length; at += sizeof word)
        {
            std::memcpy(&word, bytes + at, sizeof word);
            if ((word & kHighBits) != 0)
                break;
        }
        if (at + sizeof word > length && at < length)
        {
            // The last word overlaps bytes already found ASCII, so its first upper byte is past them.
            at = length - sizeof word;
            std::memcpy(&word, bytes + at, sizeof word);
        }
        if (at < length && (word & kHighBits) != 0)
            ascii = at + firstHighByte(word & kHighBits);
    }
    else
    {
        ascii = 0;
        while (ascii < length && static_cast<unsigned char>(bytes[ascii]) < 0x80)
            ++ascii;
    }
    if (ascii == length)
    {
        out.append(bytes, length);
        return;
    }
    out.reserve(out.size() + length);
    out.append(bytes, ascii);
    for (size_t i = ascii; i < length; ++i)
        AppendUtf8(out, Cp1250ToCodePoint(static_cast<unsigned char>(bytes[i])));
}

std::string Cp1250ToUtf8(const char* bytes, size_t length)
{
    std::string result;
    AppendCp1250AsUtf8(result, bytes, length);
    return result;
}

std::string Cp1250ToUtf8(const char* text)
{
    return text == nullptr ? std::string() : Cp1250ToUtf8(text, std::strlen(text));
}

std::u16string Cp1250ToWide(const char* bytes, size_t length)
{
    std::u16string result;
    if (bytes == nullptr)
        return result;
    result.reserve(length);
    for (size_t i = 0; i < length; ++i)
        result.push_back(Cp1250ToCodePoint(static_cast<unsigned char>(bytes[i])));
    return result;
}

std::u16string Cp1250ToWide(const char* text)
{
    return text == nullptr ? std::u16string() : Cp1250ToWide(text, std::strlen(text));
}

// ---- XML escaping
// -------------------------------------------------------------------------------------------------

namespace
{
// The entity of a character the flags escape; null for one written as it is.
const char* XmlEntity(uint32_t codePoint, uint32_t flags)
{
    switch (codePoint)
    {
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '\'':
        if ((flags & XML_ESCAPE_APOSTROPHE_NUMERIC) != 0)
            return "&#39;";
        return (flags & XML_ESCAPE_APOSTROPHE) != 0 ? "&apos;" : nullptr;
    default:
        return nullptr;
    }
}
} // namespace

void AppendXmlEscaped(std::string& out, std::string_view text, uint32_t flags)
{
    if ((flags & XML_ESCAPE_NON_ASCII) == 0)
    {
        for (char c : text)
        {
            if (const char* entity = XmlEntity(static_cast<unsigned char>(c), flags))
                out += entity;
            else
                out += c;
        }
        return;
    }
    const std::string valid = ReplaceInvalidUtf8(text, '?');
    const char* it = valid.data();
    const char* const end = valid.data() + valid.size();
    while (it != end)
    {
        const uint32_t codePoint = utf8::unchecked::next(it);
        if (const char* entity = XmlEntity(codePoint, flags))
        {
            out += entity;
        }
        else if (codePoint >= 32 && codePoint <= 127)
        {
            out.push_back(static_cast<char>(codePoint));
        }
        else
        {
            char buffer[16];
            const int written = std::snprintf(buffer, sizeof(buffer), "&#%u;", codePoint);
            out.append(buffer, static_cast<size_t>(written));
        }
    }
}

std::string EscapeXml(const char* text, size_t length)
{
    if (text == nullptr)
        return std::string();
    std::string result;
    result.reserve(length);
    AppendXmlEscaped(result, std::string_view(text, length),
                     XML_ESCAPE_APOSTROPHE_NUMERIC | XML_ESCAPE_NON_ASCII);
    return result;
}

std::string EscapeXml(const std::string& text)
{
    return EscapeXml(text.data(), text.size());
}

std::string EscapeXml(const char* text)
{
    return text == nullptr ? std::string() : EscapeXml(text, std::strlen(text));
}

// ---- Trimming, splitting, joining
// ---------------------------------------------------------------------------------

std::string TrimLeft(std::string_view text, std::string_view set)
{
    const size_t first = text.find_first_not_of(set);
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRight(std::string_view text, std::string_view set)
{
    const size_t last = text.find_last_not_of(set);
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string Trim(std::string_view text, std::string_view set)
{
    const size_t first = text.find_first_not_of(set);
    if (first == std::string_view::npos)
        return std::string();
    const size_t last = text.find_last_not_of(set);
    return std::string(text.substr(first, last - first + 1));
}

void SplitFirst(std::string& text, std::string& piece, std::string_view delimiters, bool trim)
{
    const size_t position = text.find_first_of(delimiters);
    if (position == std::string::npos)
    {
        piece = std::move(text);
        text.clear();
    }
    else
    {
        piece = text.substr(0, position);
        text.erase(0, position + 1);
    }
    if (trim)
    {
        piece = Trim(piece);
        text = Trim(text);
    }
}

namespace
{
std::string_view TrimmedView(std::string_view text)
{
    const size_t first = text.find_first_not_of(kTrimCharacters);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kTrimCharacters) - first + 1);
}
} // namespace

void SplitString(std::string_view text, std::vector<std::string>& list, std::string_view delimiters,
                 bool trim, bool skipEmpty)
{
    list.clear();
    // The pieces are cut from a view of the text, as SplitFirst cuts them one after another: cut by it, every
    // piece was a copy, trimmed into another, and the rest was moved to the front of its own copy and trimmed
    // into a new one, so that each piece took four blocks besides its own and a long list cost the square of
    // its length.
    std::string_view rest = trim ? TrimmedView(text) : text;
    if (rest.empty())
        return;
    for (size_t position = rest.find_first_of(delimiters); position != std::string_view::npos;
         position = rest.find_first_of(delimiters))
    {
        std::string_view piece = rest.substr(0, position);
        rest.remove_prefix(position + 1);
        if (trim)
        {
            piece = TrimmedView(piece);
            rest = TrimmedView(rest);
        }
        if (!skipEmpty || !piece.empty())
            list.emplace_back(piece);
    }
    list.emplace_back(rest);
}

void JoinStrings(const std::vector<std::string>& list, std::string& text, const char* separator, bool trim)
{
    text.clear();
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (i > 0 && separator != nullptr)
            text += separator;
        if (trim)
            text += Trim(list[i]);
        else
            text += list[i];
    }
}

void JoinStrings(std::string& text, const std::vector<std::string>& list, const char* separator, bool trim)
{
    JoinStrings(list, text, separator, trim);
}

void UnescapeString(std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size())
        {
            if (text[i + 1] == '\\')
            {
                result.push_back('\\');
                ++i;
                continue;
            }
            if (text[i + 1] == 'n')
            {
                result.push_back('\n');
                ++i;
                continue;
            }
        }
        result.push_back(text[i]);
    }
    text = std::move(result);
}

// ---- Memory
// -------------------------------------------------------------------------------------------------------

void* AlignedAlloc(size_t size, size_t alignment)
{
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    void* memory = nullptr;
    if (posix_memalign(&memory, alignment, size == 0 ? 1 : size) != 0)
        return nullptr;
    return memory;
}

void AlignedFree(void* memory)
{
    std::free(memory);
}
std::u32string Utf8ToCodePoints(std::string_view text, uint32_t replacement)
{
    // Made valid first, so every lead byte below is followed by the continuation bytes it announces.
    const std::string valid = ReplaceInvalidUtf8(text, replacement);
    std::u32string codePoints;
    for (size_t i = 0; i < valid.size();)
    {
        const uint8_t lead = static_cast<uint8_t>(valid[i]);
        const size_t extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        uint32_t codePoint = extra == 0 ? lead : lead & (0x3F >> extra);
        for (size_t k = 1; k <= extra && i + k < valid.size(); ++k)
            codePoint = (codePoint << 6) | (static_cast<uint8_t>(valid[i + k]) & 0x3F);
        i += extra + 1;
        codePoints.push_back(codePoint);
    }
    return codePoints;
}
} // namespace Tovra

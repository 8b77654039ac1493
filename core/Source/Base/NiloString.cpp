/*
 * Handles text as UTF-8 characters, as ASCII-folded bytes, as file paths and as formatted numbers.
 * The UTF-8 editing functions count positions in code points and turn them into byte offsets by
 * stepping with one bounded decoder, so malformed text cannot carry them past its end. The path
 * functions only cut strings and never touch the file system. Numbers are written straight into a
 * caller's character range, with a null return for lack of room, while printf-style text is
 * measured first and then built.
 */
#include "core/Source/Base/NiloString.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include <utf8.h>
#include <utf8/unchecked.h>

namespace Tovra
{
namespace
{
// Stands for a sequence cut short by the end of the text or by a terminator.
constexpr uint32_t kReplacementCharacter = 0xFFFD;

// Bytes the lead byte announces; a stray continuation byte or an impossible lead stands alone.
size_t AnnouncedLength(const char* lead)
{
    const auto length = static_cast<size_t>(utf8::internal::sequence_length(lead));
    return length == 0 ? 1 : length;
}

// utfcpp's unchecked decoding, but never past end: a sequence cut short stops at end.
uint32_t NextBounded(const char*& it, const char* end)
{
    // Needs at least one byte at it, because the lead byte is read to learn the length. Only the
    // number of bytes is checked, not whether they are proper continuation bytes.
    if (static_cast<size_t>(end - it) < AnnouncedLength(it))
    {
        it = end;
        return kReplacementCharacter;
    }
    return utf8::unchecked::next(it);
}

// Stops early at end, so a count beyond the text is harmless and yields end itself.
const char* AdvanceBounded(const char* it, const char* end, uint32_t count)
{
    for (uint32_t i = 0; i < count && it != end; ++i)
        NextBounded(it, end);
    return it;
}

size_t LastSeparator(std::string_view path)
{
    return path.find_last_of("/\\");
}
} // namespace

// For zero-terminated text. The caller must stop at the terminator itself: decoding it returns 0
// and moves the cursor behind it.
uint32_t DecodeUtf8Char(const char*& cursor)
{
    const size_t length = AnnouncedLength(cursor);
    for (size_t i = 1; i < length; ++i)
    {
        // A terminator inside the announced bytes means a truncated sequence. The cursor is left
        // on it, so the caller's loop still finds the end.
        if (cursor[i] == '\0')
        {
            cursor += i;
            return kReplacementCharacter;
        }
    }
    return utf8::unchecked::next(cursor);
}

uint32_t DecodeUtf8Char(const char*& cursor, const char* end)
{
    return NextBounded(cursor, end);
}

// Each stray byte counts as one character, and so does a truncated tail, which matches the steps
// AdvanceBounded takes.
uint32_t Utf8Length(std::string_view text)
{
    const char* it = text.data();
    const char* const end = text.data() + text.size();
    uint32_t count = 0;
    while (it != end)
    {
        NextBounded(it, end);
        ++count;
    }
    return count;
}

// For a letter, a two-byte character and another letter, position 1 and count 1 return bytes 1 and
// 2. A count larger than the rest takes the rest.
std::string Utf8Substr(std::string_view text, uint32_t position, uint32_t count)
{
    const uint32_t length = Utf8Length(text);
    if (position >= length)
        return std::string();
    const char* const end = text.data() + text.size();
    const char* start = AdvanceBounded(text.data(), end, position);
    const char* stop = AdvanceBounded(start, end, std::min(count, length - position));
    return std::string(start, stop);
}

void Utf8Erase(std::string& text, uint32_t position, uint32_t count)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* start = AdvanceBounded(begin, end, position);
    const char* stop = AdvanceBounded(start, end, count);
    // The pointers become offsets before the text changes. A position past the end gives an empty
    // range there, so nothing is erased.
    text.erase(static_cast<size_t>(start - begin), static_cast<size_t>(stop - start));
}

// A position past the end appends. The encoder is the unchecked one, so the caller must pass a
// valid code point.
void Utf8InsertChar(std::string& text, uint32_t position, uint32_t codePoint)
{
    const char* const begin = text.data();
    const char* const at = AdvanceBounded(begin, begin + text.size(), position);
    std::string encoded;
    utf8::unchecked::append(codePoint, std::back_inserter(encoded));
    text.insert(static_cast<size_t>(at - begin), encoded);
}

// A null pointer compares as an empty string. Bytes are compared unsigned, so those of non-ASCII
// characters sort after ASCII ones instead of turning negative.
int32_t CompareNoCase(const char* first, const char* second)
{
    const auto* a = reinterpret_cast<const unsigned char*>(first != nullptr ? first : "");
    const auto* b = reinterpret_cast<const unsigned char*>(second != nullptr ? second : "");
    for (;; ++a, ++b)
    {
        const auto foldedA = static_cast<unsigned char>(LowerAsciiChar(static_cast<char>(*a)));
        const auto foldedB = static_cast<unsigned char>(LowerAsciiChar(static_cast<char>(*b)));
        // One terminator test is enough: if only the second text has ended, the bytes already
        // differ.
        if (foldedA != foldedB || foldedA == '\0')
            return static_cast<int32_t>(foldedA) - static_cast<int32_t>(foldedB);
    }
}

bool StrEqualsNoCase(const char* first, const char* second)
{
    return CompareNoCase(first, second) == 0;
}

// Unlike the pointer versions this compares whole views, so a zero byte inside the text does not
// end the comparison.
bool StringEqualsNoCase(std::string_view first, std::string_view second)
{
    if (first.size() != second.size())
        return false;
    for (size_t i = 0; i < first.size(); ++i)
    {
        if (LowerAsciiChar(first[i]) != LowerAsciiChar(second[i]))
            return false;
    }
    return true;
}

void ToLowerAscii(std::string& text)
{
    for (char& c : text)
        c = LowerAsciiChar(c);
}

std::string ToLowerAsciiCopy(std::string_view text)
{
    std::string result(text);
    ToLowerAscii(result);
    return result;
}

void ToUpperAscii(std::string& text)
{
    for (char& c : text)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    // Without this test the subtraction below could wrap: a one-byte text and a two-byte suffix
    // would give npos, which equals a failed rfind and would read as a match. An empty suffix
    // always matches.
    if (suffix.size() > text.size())
        return false;
    return text.rfind(suffix) == text.size() - suffix.size();
}

void StringReplaceAll(std::string& text, std::string_view search, std::string_view replacement)
{
    // An empty search would match at every position forever.
    if (search.empty())
        return;
    size_t position = text.find(search);
    while (position != std::string::npos)
    {
        text.replace(position, search.size(), replacement);
        // Resumes behind the inserted text, so a replacement that contains the search ends: "a" to
        // "aa" turns "aba" into "aabaa". Neither view may point into text, which is being
        // rewritten.
        position = text.find(search, position + replacement.size());
    }
}

// Adds to pieces without clearing it. Empty pieces are kept, so "a," gives "a" and an empty one,
// but an empty text gives none.
void SplitByChar(std::vector<std::string>& pieces, char delimiter, std::string_view text)
{
    size_t cut = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == delimiter)
        {
            pieces.emplace_back(text.substr(cut, i - cut));
            cut = i + 1;
        }
        if (i + 1 == text.size())
            pieces.emplace_back(text.substr(cut));
    }
}

// Any ".." is refused, even inside a name such as "a..b".
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::string ExtractFileName(std::string_view path)
{
    const size_t separator = LastSeparator(path);
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

// Only the last dot of the final component counts: "x.y/b.tar.gz" gives "b.tar", and ".cfg" gives
// an empty title.
std::string ExtractFileTitle(std::string_view path)
{
    std::string name = ExtractFileName(path);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// Keeps the closing separator, so a file name can be appended directly. A colon also ends the
// path: "C:a.txt" gives "C:".
std::string ExtractFilePath(std::string_view path)
{
    const size_t separator = path.find_last_of("/\\:");
    return separator == std::string_view::npos ? std::string() : std::string(path.substr(0, separator + 1));
}

std::string ExtractFileExtension(std::string_view path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return std::string();
    const size_t separator = LastSeparator(path);
    // A dot before the last separator belongs to a directory, so "v1.2/readme" has no extension.
    if (separator != std::string_view::npos && dot < separator)
        return std::string();
    return std::string(path.substr(dot + 1));
}

// The directory part stays: "v1.2/a.png" becomes "v1.2/a", and "v1.2/readme" is returned whole.
std::string RemoveFileExtension(std::string_view path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return std::string(path);
    const size_t separator = LastSeparator(path);
    if (separator != std::string_view::npos && dot < separator)
        return std::string(path);
    return std::string(path.substr(0, dot));
}

void InsertBeforeExtension(const std::string& name, const std::string& suffix, std::string& out)
{
    // Cleared before name and suffix are read, so out must not be either of them. "img/a.png" with
    // "_hd" gives "img/a_hd.png"; without an extension the suffix goes at the end.
    out.clear();
    const size_t separator = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
    {
        out = name + suffix;
        return;
    }
    out = name.substr(0, dot) + suffix + name.substr(dot);
}

std::string InsertFileNameSuffix(const std::string& name, const std::string& suffix)
{
    std::string out;
    InsertBeforeExtension(name, suffix, out);
    return out;
}

// ---- Numbers as text
// ----------------------------------------------------------------------------------------------------

void FormatDecimalInt(std::string& text, int32_t value)
{
    // The longest value, -2147483648, takes 11 characters, so WriteDecimal cannot run out of room
    // and return null here.
    char digits[16];
    text.assign(digits, WriteDecimal(digits, digits + sizeof digits, int64_t{value}));
}

void FormatDecimalInt(std::string& text, uint32_t value)
{
    char digits[16];
    text.assign(digits, WriteDecimal(digits, digits + sizeof digits, uint64_t{value}));
}

// Right-aligns the digits with spaces: "42" at width 5 gets three in front. Longer digits are
// never cut. Without room it returns null and writes nothing; no terminator is added, so the
// caller goes on from the returned end.
char* WritePadded(char* out, char* end, const char* digits, size_t length, size_t width)
{
    const size_t padding = length < width ? width - length : 0;
    if (static_cast<size_t>(end - out) < padding + length)
        return nullptr;
    std::memset(out, ' ', padding);
    std::memcpy(out + padding, digits, length);
    return out + padding + length;
}

namespace
{
template <typename T>
char* WriteDecimalInteger(char* out, char* end, T value, size_t width)
{
    // Unpadded, as in nearly every log line and text, the digits go straight to their place.
    if (width == 0)
    {
        const std::to_chars_result result = std::to_chars(out, end, value);
        return result.ec == std::errc() ? result.ptr : nullptr;
    }
    // Padding depends on the digit count, so the digits are made here first. A 64-bit value needs
    // at most 20 characters, sign included.
    char digits[24];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    return WritePadded(out, end, digits, static_cast<size_t>(result.ptr - digits), width);
}
} // namespace

char* WriteDecimal(char* out, char* end, int64_t value, size_t width)
{
    return WriteDecimalInteger(out, end, value, width);
}

char* WriteDecimal(char* out, char* end, uint64_t value, size_t width)
{
    return WriteDecimalInteger(out, end, value, width);
}

// ---- printf-style formatting
// --------------------------------------------------------------------------------------

std::string StringFormatV(const char* format, va_list args)
{
    if (format == nullptr)
        return std::string();

    // Most texts fit the stack buffer; only longer ones touch the heap.
    char buffer[1024];
    va_list copy;
    // vsnprintf uses up the list it is given, so each pass works on a copy and args stays fresh
    // for the second one.
    va_copy(copy, args);
    const int needed = std::vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    if (needed < 0)
        return std::string();
    // Strictly less, because the terminator needs a byte as well: 1023 characters fit, 1024 go to
    // the heap.
    if (static_cast<size_t>(needed) < sizeof(buffer))
        return std::string(buffer, static_cast<size_t>(needed));

    size_t size = 2049;
    // Grows by half until text and terminator fit: 3000 characters need 3001 bytes, so 2049
    // becomes 3073.
    while (size < static_cast<size_t>(needed) + 1)
        size += size / 2;
    std::unique_ptr<char[]> heap(new char[size]);
    va_copy(copy, args);
    const int written = std::vsnprintf(heap.get(), size, format, copy);
    va_end(copy);
    if (written < 0)
        return std::string();
    // The count is capped at what the buffer holds, in case the second pass reports more than the
    // first.
    return std::string(heap.get(), std::min(static_cast<size_t>(written), size - 1));
}

std::string StringFormatNew(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = StringFormatV(format, args);
    va_end(args);
    return result;
}
} // namespace Tovra

#pragma once
// The string functions the rest of the system shares: code-point-wise UTF-8 editing for the edit box and text
// layout, ASCII case folding for names, keys and file names, replacing and splitting, and file-name pieces.
// Positions and counts of the UTF-8 functions are in code points.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/Base/PrintfFormat.h"

namespace Tovra
{
// '0' to '9' only, whatever the locale.
inline bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The "%d" / "%u" text of an integer.
void FormatDecimalInt(std::string& text, int32_t value);
void FormatDecimalInt(std::string& text, uint32_t value);
// What printf's "%<width>lld" / "%<width>llu" write, byte for byte (spaces before a value narrower than the
// width), into the bytes from out to end: the end of what was written, or nullptr (nothing written) when it
// does not fit. The one integer writer of every layer: the texts above, the log's conversions and the
// reports' numbers are written by it.
char* WriteDecimal(char* out, char* end, int64_t value, size_t width = 0);
char* WriteDecimal(char* out, char* end, uint64_t value, size_t width = 0);
// The digits, spaces before them up to width, into the bytes from out to end; nullptr when they do not fit.
char* WritePadded(char* out, char* end, const char* digits, size_t length, size_t width);

// printf-style formatting into a new string; a null format gives the empty text.
std::string StringFormatV(const char* format, va_list args) TV_PRINTF_FORMAT(1, 0);
std::string StringFormatNew(const char* format, ...) TV_PRINTF_FORMAT(1, 2);

// Decodes the sequence at the cursor and moves the cursor past it. The lead byte is trusted; a sequence cut
// short by the terminating zero (or by end) stops there and decodes as U+FFFD.
uint32_t DecodeUtf8Char(const char*& cursor);
uint32_t DecodeUtf8Char(const char*& cursor, const char* end);

uint32_t Utf8Length(std::string_view text);
// A count beyond the end (such as uint32_t(-1)) takes the rest of the text.
std::string Utf8Substr(std::string_view text, uint32_t position, uint32_t count);
// Position and count are clamped to the text.
void Utf8Erase(std::string& text, uint32_t position, uint32_t count);
void Utf8InsertChar(std::string& text, uint32_t position, uint32_t codePoint);

// Only A to Z and a to z are folded; every other byte, UTF-8 sequences included, compares as it is.
// A null text compares as the empty text.
inline char LowerAsciiChar(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
int32_t CompareNoCase(const char* first, const char* second);
bool StrEqualsNoCase(const char* first, const char* second);
// Every byte counts, a zero inside either text too.
bool StringEqualsNoCase(std::string_view first, std::string_view second);
void ToLowerAscii(std::string& text);
std::string ToLowerAsciiCopy(std::string_view text);
void ToUpperAscii(std::string& text);

bool EndsWith(std::string_view text, std::string_view suffix);
// Text inside an inserted replacement is never searched again. An empty search changes nothing.
void StringReplaceAll(std::string& text, std::string_view search, std::string_view replacement);
// Appends the pieces (empty ones included) to pieces without emptying it first.
void SplitByChar(std::vector<std::string>& pieces, char delimiter, std::string_view text);

// File-name pieces; separators are '/' and '\\'. Plain text handling, nothing touches the file system.
// A name without folder separators, drive colon or "..": it cannot leave the folder it is used in.
bool IsPlainFileName(const std::string& name);
std::string ExtractFileName(std::string_view path);
std::string ExtractFileTitle(std::string_view path);
std::string ExtractFilePath(std::string_view path);
std::string ExtractFileExtension(std::string_view path);
std::string RemoveFileExtension(std::string_view path);
// The name with suffix inserted before the last "." of its file name (a "." in a folder does not count);
// without one the suffix is appended. The out name is emptied first.
void InsertBeforeExtension(const std::string& name, const std::string& suffix, std::string& out);
std::string InsertFileNameSuffix(const std::string& name, const std::string& suffix);
} // namespace Tovra

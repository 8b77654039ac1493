#pragma once
// Free functions the whole engine uses on text and bytes: hashes, hexadecimal, parsing and formatting of
// values, printf-style formatting, UTF-8 / UTF-16 / Windows-1250 conversion and case mapping, XML escaping,
// trimming, splitting, joining and unescaping. Byte strings hold UTF-8 unless a wide (UTF-16) string is
// named.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/Base/NiloString.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
// Characters removed wherever trimming is asked for without an explicit set.
inline constexpr const char* kTrimCharacters = " \t\r\n";

// ---- Hashes
// -------------------------------------------------------------------------------------------------------

// 32-bit FNV-1a over a zero-terminated text. Each character is sign-extended before it is mixed in: tables of
// the reflection registry, the file system and the profiler are keyed by exactly this value. A null text
// hashes as "".
uint32_t HashFNV1aString(const char* text);
// HashFNV1aString one character at a time, for a key hashed as it is walked (lowered, say) without a copy.
inline constexpr uint32_t kFNV1aOffsetBasis = 0x811C9DC5u;
inline uint32_t MixFNV1aChar(uint32_t hash, char c)
{
    return (hash ^ static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)))) * 16777619u;
}
// 32-bit FNV-1a over bytes, each zero-extended.
uint32_t HashFNV1a(const void* bytes, size_t length);
// SHA-1 digest of the bytes, 20 bytes in the standard big-endian order.
void Sha1Digest(uint8_t output[20], const void* bytes, size_t length);

// ---- Hexadecimal
// --------------------------------------------------------------------------------------------------

// Two upper-case digits per byte.
std::string BytesToHex(const void* bytes, size_t length);
std::string BytesToHex(const std::string& text);
// Reads "0x1F" (requireZero) or "x1F" (without) into value; no overflow check. The text must be longer
// than 2.
bool ParseHex(const char* text, size_t length, uint32_t& value, bool requireZero = true);

// ---- Parsing values from text (value written only on success)
// ----------------------------------------------------

bool ParseBool(const char* text, size_t length, bool& value);
bool ParseInt(const char* text, size_t length, int32_t& value);
bool ParseFloat(const char* text, size_t length, float& value);
bool ParseString(const char* text, size_t length, std::string& value);

// ---- Formatting values as text
// ------------------------------------------------------------------------------------

std::string ValueToString(bool value);
std::string ValueToString(int32_t value);
std::string ValueToString(uint32_t value);
std::string ValueToString(float value);
std::string ValueToString(double value);

// Append what printf's "%<width>.<precision>f" and "%<width>d" write, byte for byte (spaces before a value
// narrower than the width), at a fraction of printf's cost: for reports of many numbers.
void AppendFixed(std::string& text, double value, int32_t precision, size_t width = 0);
void AppendDecimal(std::string& text, int64_t value, size_t width = 0);
// The same into the bytes from out to end, for a text composed in a buffer: the end of what was written, or
// nullptr (nothing written) when it does not fit or when only printf itself can write it. (WriteDecimal, the
// integer form, lies with the base strings.)
char* WriteFixed(char* out, char* end, double value, int32_t precision, size_t width = 0);

// ---- UTF-8, UTF-16 and code pages
// ---------------------------------------------------------------------------------

// One 16-bit unit per code point; code points above U+FFFF keep only their low 16 bits.
std::u16string Utf8ToWide(std::string_view text);
// Each 16-bit unit on its own as 1, 2 or 3 bytes (surrogate halves included as such).
std::string WideToUtf8(std::u16string_view text);
// Code point by code point through the C runtime's wide case mapping.
std::string Utf8ToUpper(std::string_view text);
std::string Utf8ToLower(std::string_view text);
std::string Utf8ToLower(const char* text);
// Copies valid sequences; every invalid, incomplete, overlong or out-of-range one becomes the replacement.
std::string ReplaceInvalidUtf8(std::string_view text, uint32_t replacement);
// The code points of a text, invalid sequences each replaced by the replacement code point.
std::u32string Utf8ToCodePoints(std::string_view text, uint32_t replacement = 0xFFFD);
// Appends the UTF-8 form of a code point (U+FFFD for one beyond U+10FFFF).
void AppendUtf8(std::string& out, uint32_t codePoint);
std::string Cp1250ToUtf8(const char* bytes, size_t length);
std::string Cp1250ToUtf8(const char* text);
// Appends the UTF-8 form of code page 1250 bytes: a log line's message, put after its stamp in place.
void AppendCp1250AsUtf8(std::string& out, const char* bytes, size_t length);
std::u16string Cp1250ToWide(const char* bytes, size_t length);
std::u16string Cp1250ToWide(const char* text);

// ---- XML escaping
// -------------------------------------------------------------------------------------------------

// What an escaper writes besides the markup characters '&', '<', '>' and '"', which always become entities.
enum EXmlEscape : uint32_t
{
    XML_ESCAPE_MARKUP = 0,
    // '\'' as "&apos;".
    XML_ESCAPE_APOSTROPHE = 1,
    // '\'' as "&#39;".
    XML_ESCAPE_APOSTROPHE_NUMERIC = 2,
    // Invalid UTF-8 as '?', and every character below 32 or above 127 as a numeric reference.
    XML_ESCAPE_NON_ASCII = 4,
};
// The one XML escaper: appends the text to out with what the flags (EXmlEscape) ask for escaped.
void AppendXmlEscaped(std::string& out, std::string_view text, uint32_t flags);

// For text read back by outside XML readers: apostrophes and non-ASCII as numeric references.
std::string EscapeXml(const char* text, size_t length);
std::string EscapeXml(const std::string& text);
std::string EscapeXml(const char* text);

// ---- Trimming, splitting, joining
// ---------------------------------------------------------------------------------

std::string TrimLeft(std::string_view text, std::string_view set = kTrimCharacters);
std::string TrimRight(std::string_view text, std::string_view set = kTrimCharacters);
std::string Trim(std::string_view text, std::string_view set = kTrimCharacters);
// Moves the text before the first delimiter into piece and drops it and that delimiter from text.
void SplitFirst(std::string& text, std::string& piece, std::string_view delimiters, bool trim);
void SplitString(std::string_view text, std::vector<std::string>& list, std::string_view delimiters,
                 bool trim, bool skipEmpty);
// separator may be null for none.
void JoinStrings(const std::vector<std::string>& list, std::string& text, const char* separator, bool trim);
void JoinStrings(std::string& text, const std::vector<std::string>& list, const char* separator, bool trim);
// Backslash-backslash becomes one backslash and backslash-n a newline, in place, left to right.
void UnescapeString(std::string& text);

// ---- Memory
// -------------------------------------------------------------------------------------------------------

// Aligned allocation for the package file stream's buffers; release with AlignedFree.
void* AlignedAlloc(size_t size, size_t alignment);
void AlignedFree(void* memory);
} // namespace Tovra

#pragma once
// The bytes a package file is made of, shared by the package creator and the package loader: header,
// directory entries, trailer, the scrambling of stored bytes and the keyed integrity hash over them.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovra
{
namespace PackageFormat
{
inline constexpr uint32_t kHeaderSize = 268;
inline constexpr uint32_t kEntrySize = 264;
inline constexpr uint32_t kTrailerSize = 8;
inline constexpr uint32_t kNameFieldSize = 256;
inline constexpr uint32_t kDescriptionFieldSize = 256;
// Longest bare name the file map can hold (its name buffers are 260 characters with the terminator).
inline constexpr size_t kMaxMapNameLength = 259;

inline constexpr const char* kExtension = "nlo";
inline constexpr const char* kDescription = "Paczka danych NILO";

// Every stored byte but the trailer's is combined with this byte; the operation is its own inverse and does
// not depend on the position, so any run of bytes unscrambles by itself.
inline constexpr uint8_t kScrambleByte = 0x9E;
// Plain packages (mobile platforms) end with these two words instead of a hash.
inline constexpr uint32_t kPlainMarkerValue = 0x4E4C4F50;
inline constexpr uint32_t kPlainMarkerStart = 0x4E49414C;
// Length of the integrity hash's key; a package's start position is one of its positions.
inline constexpr uint32_t kHashKeyLength = 64;

struct SHeader
{
    uint32_t fileCount = 0;
};

struct SEntry
{
    // The stored bytes of the name field up to the first NUL; valid only when the field holds a NUL.
    std::string name;
    bool nameTerminated = false;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// Packages are scrambled and hashed everywhere but on the mobile platforms.
bool ArePackagesScrambled();

void Scramble(void* bytes, size_t count);
inline void Unscramble(void* bytes, size_t count)
{
    Scramble(bytes, count);
}
// The scrambled copy of count bytes, in one pass (the source is left as it is).
void ScrambleInto(void* destination, const void* source, size_t count);

// Plain (unscrambled) bytes of a header with the given entry count.
void EncodeHeader(uint8_t (&bytes)[kHeaderSize], uint32_t fileCount);
SHeader DecodeHeader(const uint8_t (&bytes)[kHeaderSize]);
// Plain bytes of one directory entry; at most 255 characters of the name are stored, then a NUL.
void EncodeEntry(uint8_t (&bytes)[kEntrySize], const std::string& name, uint32_t offset, uint32_t size);
SEntry DecodeEntry(const uint8_t (&bytes)[kEntrySize]);
// The same from an entry's kEntrySize bytes as stored (scrambled or not), which stay as they are: only the
// name and the two numbers are unscrambled, not the rest of the name field.
SEntry DecodeStoredEntry(const uint8_t* bytes, bool scrambled);

void WriteUInt32(uint8_t* bytes, uint32_t value);
uint32_t ReadUInt32(const uint8_t* bytes);

// The keyed integrity hash over every stored byte before the trailer.
class CPackageHash
{
public:
    explicit CPackageHash(uint32_t startPosition = 0) { Reset(startPosition); }

    void Reset(uint32_t startPosition);
    void Feed(const void* bytes, size_t count);
    // Feeds the bytes as Scramble would make them, leaving them as they are: a writer hashes its source while
    // the scrambled copy is written elsewhere.
    void FeedScrambled(const void* bytes, size_t count);
    uint32_t GetValue() const { return m_Value; }
    uint32_t GetStartPosition() const { return m_StartPosition; }

private:
    uint32_t m_StartPosition = 0;
    uint32_t m_KeyPosition = 0;
    uint32_t m_Value = 0;
};

// The hash runs a turn of its key at a time on the processor's wide vectors where it has them (the same
// value as byte by byte): 64-byte vectors, else 32-byte ones. Tests turn that off to compare the forms, and
// the 64-byte vectors off to compare the 32-byte form on a processor that has both.
bool IsWideHashAvailable();
void AllowWideHash(bool allowed);
bool IsWideHash512Available();
void AllowWideHash512(bool allowed);

// The trailer words a finished package ends with: hash value and start, or the plain markers.
void EncodeTrailer(uint8_t (&bytes)[kTrailerSize], bool scrambled, const CPackageHash& hash);
} // namespace PackageFormat
} // namespace Tovra

#pragma once
// The 20-byte object identifier: a 16-byte system GUID followed by a 32-bit instance word. Files, saved
// games, references between objects and the registry of live objects all name an object by it.

#include <cstdint>
#include <cstring>
#include <string>

namespace Tovra
{
class IStreamReader;
class IStreamWriter;

struct NILO_GUID
{
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};
    // 0 in every identifier made or parsed here; references keep their hierarchy's instance tag in it.
    uint32_t Instance = 0;

    // Fills the identifier with a fresh GUID and a zero instance word.
    static void Generate(NILO_GUID& guid);

    bool IsEmpty() const;
    bool operator==(const NILO_GUID& other) const
    {
        return std::memcmp(this, &other, sizeof(NILO_GUID)) == 0;
    }
    bool operator!=(const NILO_GUID& other) const { return !(*this == other); }
    // Memory order: the 20 bytes compared as unsigned bytes from byte 0.
    bool operator<(const NILO_GUID& other) const { return std::memcmp(this, &other, sizeof(NILO_GUID)) < 0; }
};
static_assert(sizeof(NILO_GUID) == 20, "NILO_GUID is a 20-byte record in files and streams");

// The all-zero identifier.
inline constexpr NILO_GUID kNullGuid{};

NILO_GUID NewNiloGuid();

// Eleven decimal numbers joined by ":": Data1 as a signed value, Data2, Data3 and the eight Data4 bytes. The
// instance word is not written.
std::string GuidToString(const NILO_GUID& guid);
void GuidToString(const NILO_GUID& guid, std::string& text);
// The inverse of GuidToString; text with fewer than ten ":" gives the empty identifier.
NILO_GUID ParseGuid(const char* text);
NILO_GUID StringToGuid(const std::string& text);

// The instance word does not take part, so identifiers that differ only in it share a bucket.
uint32_t HashNiloGuid(const NILO_GUID& guid);

// Every one of the 20 bytes takes part, the instance word too: identifiers of one file may differ anywhere in
// their 16 bytes (a sequence counts in the last ones), and copies of one file differ only in the instance
// word. For tables that mask the low bits.
inline uint32_t MixNiloGuid(const NILO_GUID& guid)
{
    uint64_t low = 0;
    uint64_t high = 0;
    std::memcpy(&low, &guid, 8);
    std::memcpy(&high, reinterpret_cast<const uint8_t*>(&guid) + 8, 8);
    uint64_t mixed = low ^ (high * 0x9E3779B97F4A7C15ull) ^ (static_cast<uint64_t>(guid.Instance) << 17);
    mixed ^= mixed >> 31;
    mixed *= 0xD6E8FEB86659FD93ull;
    mixed ^= mixed >> 32;
    return static_cast<uint32_t>(mixed);
}

struct SNiloGuidHash
{
    size_t operator()(const NILO_GUID& guid) const { return HashNiloGuid(guid); }
};

// The 20 bytes through the stream's identifier form.
uint32_t WriteGuid(IStreamWriter& writer, const NILO_GUID& guid);
uint32_t ReadGuid(IStreamReader& reader, NILO_GUID& guid);
} // namespace Tovra

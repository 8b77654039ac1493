#include "core/Source/RTTI/NiloGuid.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <random>

#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/ForkGeneration.h"
#include "platform/Source/Platform/PlatformServices.h"

namespace Tovra
{
namespace
{
// The two values no made identifier takes: all zero (a missing one) and all one (the registry's marker).
// Compared by words; a load that finds its identifiers live makes one per object.
bool IsRefusedGuidValue(const uint8_t (&bytes)[16])
{
    uint64_t low = 0;
    uint64_t high = 0;
    std::memcpy(&low, bytes, 8);
    std::memcpy(&high, bytes + 8, 8);
    return (low | high) == 0 || (low & high) == ~uint64_t{0};
}

bool IsGuidTextBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Leading blanks, an optional sign and decimal digits, read as strtoll would read them (p is left after
// them); nothing readable gives 0 and values past the 32-bit range saturate, so hostile text cannot overflow.
// Parsed by hand since loading a hierarchy reads eleven of these per object twice.
int32_t ReadGuidNumber(const char*& p)
{
    while (IsGuidTextBlank(*p))
    {
        ++p;
    }
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
    {
        ++p;
    }
    // Past this magnitude the result is saturated whatever follows.
    constexpr int64_t kCap = int64_t{1} << 32;
    int64_t magnitude = 0;
    while (*p >= '0' && *p <= '9')
    {
        if (magnitude < kCap)
        {
            magnitude = magnitude * 10 + (*p - '0');
        }
        ++p;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX)
    {
        return INT32_MAX;
    }
    if (value < INT32_MIN)
    {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

// The form the writer makes (eleven numbers of an optional minus and one to ten digits, each but the last
// followed at once by a colon), read in one pass; false for anything else, which the general reader then
// reads. Loading a hierarchy reads one such text per object.
bool ReadWrittenGuidNumbers(const char* p, int32_t (&numbers)[11])
{
    for (int i = 0; i < 11; ++i)
    {
        // Most of the eleven numbers are one digit ("0:"): read without the general steps.
        const uint32_t single = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0';
        if (single <= 9 && i < 10 && p[1] == ':')
        {
            numbers[i] = static_cast<int32_t>(single);
            p += 2;
            continue;
        }
        const bool negative = *p == '-';
        p += negative ? 1 : 0;
        uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0';
        if (digit > 9)
        {
            return false;
        }
        uint64_t magnitude = 0;
        int digits = 0;
        do
        {
            magnitude = magnitude * 10 + digit;
            ++p;
            ++digits;
            digit = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0';
        } while (digit <= 9 && digits < 10);
        if (digit <= 9)
        {
            return false;
        }
        // Past the 32-bit range saturated, as the general reader does: ten digits are read exactly either
        // way. Content written elsewhere has the first number unsigned (3735928559:...), beyond the range.
        const int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
        numbers[i] = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
        if (i < 10)
        {
            if (*p != ':')
            {
                return false;
            }
            ++p;
        }
    }
    return true;
}

// A thread's source of new identifiers: a 128-bit counter through a keyed permutation (a four-round Feistel
// network over its halves), seeded once from the system's randomness. Drawing the bytes from the system for
// every identifier cost a few microseconds each, a visible share of making a scene. A permutation never
// gives one thread the same bytes twice; threads (and a forked child, which seeds again before its first
// identifier) start from keys and counters of their own, far apart.
class CGuidSequence
{
public:
    void Next(uint8_t (&bytes)[16])
    {
        if (!m_Seeded || m_ForkGeneration != GetForkGeneration())
        {
            Seed();
        }
        m_Counter[0] += 1;
        m_Counter[1] += m_Counter[0] == 0 ? 1 : 0;
        uint64_t left = m_Counter[0];
        uint64_t right = m_Counter[1];
        for (const uint64_t key : m_Keys)
        {
            const uint64_t next = left ^ Mix(right ^ key);
            left = right;
            right = next;
        }
        std::memcpy(bytes, &left, 8);
        std::memcpy(bytes + 8, &right, 8);
    }

private:
    // The finaliser of a well-mixed 64-bit hash: every input bit moves about half the output bits.
    static uint64_t Mix(uint64_t value)
    {
        value ^= value >> 33;
        value *= 0xFF51AFD7ED558CCDull;
        value ^= value >> 33;
        value *= 0xC4CEB9FE1A85EC53ull;
        value ^= value >> 33;
        return value;
    }

    void Seed()
    {
        uint8_t seed[48];
        bool fromSystem = true;
        for (size_t at = 0; at < sizeof seed && fromSystem; at += 16)
        {
            fromSystem = CreateGuid(seed + at);
        }
        if (!fromSystem)
        {
            std::random_device device;
            for (size_t at = 0; at < sizeof seed; at += 4)
            {
                const uint32_t word = device();
                std::memcpy(seed + at, &word, 4);
            }
        }
        std::memcpy(m_Counter, seed, 16);
        std::memcpy(m_Keys, seed + 16, 32);
        m_ForkGeneration = GetForkGeneration();
        m_Seeded = true;
    }

    uint64_t m_Counter[2] = {};
    uint64_t m_Keys[4] = {};
    uint32_t m_ForkGeneration = 0;
    bool m_Seeded = false;
};

// The initial-exec model reaches it without a call, as the registry's and the arena's thread-local state.
[[gnu::tls_model("initial-exec")]] thread_local CGuidSequence t_GuidSequence;
} // namespace

void NILO_GUID::Generate(NILO_GUID& guid)
{
    uint8_t bytes[16];
    do
    {
        t_GuidSequence.Next(bytes);
    } while (IsRefusedGuidValue(bytes));
    std::memcpy(static_cast<void*>(&guid), bytes, sizeof bytes);
    guid.Instance = 0;
}

bool NILO_GUID::IsEmpty() const
{
    return *this == kNullGuid;
}

NILO_GUID NewNiloGuid()
{
    NILO_GUID guid;
    NILO_GUID::Generate(guid);
    return guid;
}

void GuidToString(const NILO_GUID& guid, std::string& text)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%i:%i:%i:%i:%i:%i:%i:%i:%i:%i:%i", static_cast<int32_t>(guid.Data1),
                  guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                  guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    text = buffer;
}

std::string GuidToString(const NILO_GUID& guid)
{
    std::string text;
    GuidToString(guid, text);
    return text;
}

NILO_GUID ParseGuid(const char* text)
{
    if (text == nullptr)
    {
        return kNullGuid;
    }
    int32_t numbers[11];
    const char* position = text;
    for (int i = ReadWrittenGuidNumbers(text, numbers) ? 11 : 0; i < 11; ++i)
    {
        numbers[i] = ReadGuidNumber(position);
        if (i == 10)
        {
            break;
        }
        // Whatever follows the number up to the next ":" is passed over.
        while (*position != ':')
        {
            if (*position == 0)
            {
                return kNullGuid;
            }
            ++position;
        }
        ++position;
    }
    NILO_GUID guid;
    guid.Data1 = static_cast<uint32_t>(numbers[0]);
    guid.Data2 = static_cast<uint16_t>(numbers[1]);
    guid.Data3 = static_cast<uint16_t>(numbers[2]);
    for (int i = 0; i < 8; ++i)
    {
        guid.Data4[i] = static_cast<uint8_t>(numbers[3 + i]);
    }
    return guid;
}

NILO_GUID StringToGuid(const std::string& text)
{
    return ParseGuid(text.c_str());
}

uint32_t HashNiloGuid(const NILO_GUID& guid)
{
    const uint32_t middle = (static_cast<uint32_t>(guid.Data2) << 16) | guid.Data3;
    const uint32_t tail = (static_cast<uint32_t>(guid.Data4[2]) << 24) | guid.Data4[7];
    return guid.Data1 ^ middle ^ tail;
}

uint32_t WriteGuid(IStreamWriter& writer, const NILO_GUID& guid)
{
    return writer.Write(guid);
}

uint32_t ReadGuid(IStreamReader& reader, NILO_GUID& guid)
{
    return reader.Read(guid);
}
} // namespace Tovra

#include "core/Source/RTTI/NiloGuid.h"

#include <climits>
#include <cstdio>
#include <random>

#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"

namespace Tovra
{
namespace
{
bool AllBytesAre(const uint8_t* bytes, size_t count, uint8_t value)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (bytes[i] != value)
        {
            return false;
        }
    }
    return true;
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

// The form the writer makes (eleven numbers of an optional minus and one to ten digits within the 32-bit
// range, each but the last followed at once by a colon), read in one pass; false for anything else, which
// the general reader then reads. Loading a hierarchy reads one such text per object.
bool ReadWrittenGuidNumbers(const char* p, int32_t (&numbers)[11])
{
    for (int i = 0; i < 11; ++i)
    {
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
        if (digit <= 9 || magnitude > (negative ? uint64_t{1} << 31 : uint64_t{INT32_MAX}))
        {
            return false;
        }
        numbers[i] = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude)
                                                   : static_cast<int64_t>(magnitude));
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
} // namespace

void NILO_GUID::Generate(NILO_GUID& guid)
{
    thread_local std::random_device device;
    uint8_t bytes[16];
    do
    {
        for (size_t i = 0; i < sizeof bytes; i += 4)
        {
            const uint32_t word = device();
            std::memcpy(bytes + i, &word, 4);
        }
    } while (AllBytesAre(bytes, sizeof bytes, 0x00) || AllBytesAre(bytes, sizeof bytes, 0xFF));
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

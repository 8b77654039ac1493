/*
 * Turns a byte stream into typed values: numbers, GUIDs, and strings that follow a fixed or a
 * compact length. The number overloads share ReadFixed and both length-led string forms end in
 * DoReadString, so a short read is handled in one place for each kind. The read methods return
 * byte counts, and a caller learns of a cut-off value by comparing the count with the size it
 * expects. Initialize must succeed before the first read, as the read methods use m_Stream without
 * testing it.
 */
#include "platform/Source/IO/BaseStreamReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/Source/IO/CompactUInt.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Stream forms are little-endian; the fixed-width values are copied as they lie in memory.
static_assert(std::endian::native == std::endian::little, "stream values are read as little-endian memory");

// Size of the stack buffers for string data, and the most that is reserved up front when the
// stream cannot tell how much it holds.
constexpr uint32_t STRING_CHUNK_SIZE = 1024;
constexpr uint32_t SKIP_CHUNK_SIZE = 4096;
} // namespace

BaseStreamReader::~BaseStreamReader()
{
    // m_Stream is still empty when Initialize never ran or refused its arguments.
    if (m_CloseOnDestroy && m_Stream)
        m_Stream->Close();
}

std::shared_ptr<IStreamReader> BaseStreamReader::GetSelf()
{
    // Gives null once the last shared owner is gone.
    return m_Self.lock();
}

std::shared_ptr<IStream> BaseStreamReader::GetStream()
{
    return m_Stream;
}

void BaseStreamReader::Close()
{
    if (m_Stream)
        m_Stream->Close();
}

template <typename T>
uint32_t BaseStreamReader::ReadFixed(T& value)
{
    // Reading into a local buffer first leaves the caller's variable untouched when the stream
    // ends inside the value: with 3 of a uint32_t's 4 bytes the result is 3 and value keeps what
    // it held.
    uint8_t bytes[sizeof(T)];
    const uint32_t read = m_Stream->Read(bytes, sizeof(T));
    if (read == sizeof(T))
        std::memcpy(&value, bytes, sizeof(T));
    return read;
}

// The result counts the 4-byte length as well as the characters: "abc" gives 4 + 3 = 7 and an
// empty string gives 4.
uint32_t BaseStreamReader::Read(std::string& value)
{
    uint32_t length = 0;
    const uint32_t read = ReadFixed(length);
    if (read < sizeof(length))
    {
        value.clear();
        TV_LOG_ERROR(0, "Failed to read string length from %s stream.", m_Stream->GetName());
        return read;
    }
    return read + DoReadString(value, length);
}

uint32_t BaseStreamReader::DoReadString(std::string& value, uint32_t length)
{
    value.clear();
    // A damaged length must not make us reserve gigabytes before the data has shown up.
    uint32_t plausible = std::min(length, STRING_CHUNK_SIZE);
    if (m_Stream->CanSeek())
    {
        const uint32_t size = m_Stream->GetSize();
        const uint32_t position = m_Stream->Tell();
        // Bounded by what the stream still holds: a stated length of 5000 at position 100 of 300
        // bytes reserves 200. A position past the end gives 0 instead of wrapping round.
        plausible = std::min(length, size > position ? size - position : 0u);
    }
    value.reserve(plausible);

    char buffer[STRING_CHUNK_SIZE];
    uint32_t remaining = length;
    while (remaining > 0)
    {
        // A read may bring fewer bytes than asked for, so only a read of none ends the loop early.
        // When each request is filled, 2500 bytes arrive as 1024, 1024 and 452.
        const uint32_t read = m_Stream->Read(buffer, std::min(remaining, STRING_CHUNK_SIZE));
        if (read == 0)
        {
            TV_LOG_ERROR(0, "Failed to read string from %s stream.", m_Stream->GetName());
            break;
        }
        value.append(buffer, read);
        remaining -= read;
    }
    // After an early end the string keeps the bytes that did arrive, and this count is below
    // length.
    return length - remaining;
}

uint32_t BaseStreamReader::Read(NILO_GUID& value)
{
    uint8_t bytes[kGuidStreamBytes];
    const uint32_t read = m_Stream->Read(bytes, kGuidStreamBytes);
    if (read == kGuidStreamBytes)
        std::memcpy(reinterpret_cast<uint8_t*>(&value), bytes, kGuidStreamBytes);
    return read;
}

uint32_t BaseStreamReader::Read(bool& value)
{
    uint8_t byte = 0;
    const uint32_t read = ReadFixed(byte);
    // Comparing a whole byte makes any nonzero value true; copying such a byte straight into a
    // bool could give it an invalid representation.
    if (read == 1)
        value = byte != 0;
    return read;
}

uint32_t BaseStreamReader::Read(uint64_t& value)
{
    return ReadFixed(value);
}
uint32_t BaseStreamReader::Read(float& value)
{
    return ReadFixed(value);
}
uint32_t BaseStreamReader::Read(char& value)
{
    return ReadFixed(value);
}
uint32_t BaseStreamReader::Read(uint16_t& value)
{
    return ReadFixed(value);
}
uint32_t BaseStreamReader::Read(int32_t& value)
{
    return ReadFixed(value);
}
uint32_t BaseStreamReader::Read(uint32_t& value)
{
    return ReadFixed(value);
}
uint32_t BaseStreamReader::Read(unsigned char& value)
{
    return ReadFixed(value);
}
uint32_t BaseStreamReader::Read(signed char& value)
{
    return ReadFixed(value);
}
uint32_t BaseStreamReader::Read(int16_t& value)
{
    return ReadFixed(value);
}
uint32_t BaseStreamReader::Read(int64_t& value)
{
    return ReadFixed(value);
}

uint32_t BaseStreamReader::Read(void* buffer, uint32_t count)
{
    return m_Stream->Read(buffer, count);
}

uint32_t BaseStreamReader::ReadCompactString(std::string& value)
{
    uint8_t bytes[COMPACT_UINT_MAX_LENGTH];
    // The first byte alone tells how many more belong to the length; asking for all five at once
    // could swallow the start of the string.
    uint32_t consumed = m_Stream->Read(bytes, 1);
    const uint32_t length = consumed == 1 ? CompactUIntLength(bytes[0]) : 0;
    // A missing, invalid or cut-off length is a failure (0), never an empty string.
    if (length == 0 || length > COMPACT_UINT_MAX_LENGTH ||
        (length > 1 && (consumed += m_Stream->Read(bytes + 1, length - 1)) != length))
    {
        value.clear();
        TV_LOG_ERROR(0, "Failed to read string length from %s stream.", m_Stream->GetName());
        return 0;
    }
    uint32_t count = 0;
    // Example: the bytes 0x81 0x2C have length 2 and decode to (1 << 8) | 0x2C = 300, so a
    // complete string returns 302.
    DecodeCompactUInt(count, length, bytes);
    return consumed + DoReadString(value, count);
}

uint32_t BaseStreamReader::ReadToEnd(std::string& value)
{
    value.clear();
    char buffer[STRING_CHUNK_SIZE];
    uint32_t total = 0;
    for (;;)
    {
        // Waiting for an empty read needs no size, so this also serves streams that cannot seek.
        const uint32_t read = m_Stream->Read(buffer, STRING_CHUNK_SIZE);
        if (read == 0)
            break;
        value.append(buffer, read);
        total += read;
    }
    return total;
}

uint32_t BaseStreamReader::Skip(uint32_t count)
{
    // A seek is all or nothing, count or 0, while the reading loop below can return a partial
    // count when the stream ends early.
    if (m_Stream->CanSeek())
        return m_Stream->Seek(static_cast<int32_t>(count), SEEK_ORIGIN_CURRENT) ? count : 0;

    uint8_t buffer[SKIP_CHUNK_SIZE];
    uint32_t skipped = 0;
    while (skipped < count)
    {
        const uint32_t read = m_Stream->Read(buffer, std::min(count - skipped, SKIP_CHUNK_SIZE));
        if (read == 0)
            break;
        skipped += read;
    }
    return skipped;
}

bool BaseStreamReader::AtEnd()
{
    // A file stream opened for reading always answers CanRead, so the end test is asked as well; otherwise a
    // loop that waits for AtEnd on a file would never finish.
    return !m_Stream->CanRead() || m_Stream->IsEof();
}

bool BaseStreamReader::Initialize(const std::weak_ptr<IStreamReader>& self,
                                  const std::shared_ptr<IStream>& stream, bool closeOnDestroy)
{
    // The checks come before any assignment, so a refused call changes nothing. self needs a
    // living shared owner, which rules out calling this from a constructor.
    if (self.expired() || !stream)
        return false;
    m_Self = self;
    m_Stream = stream;
    m_CloseOnDestroy = closeOnDestroy;
    return true;
}
} // namespace Tovra

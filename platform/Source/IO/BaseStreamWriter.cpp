/*
 * Puts typed values into a byte stream in the forms that BaseStreamReader takes back. Numbers go
 * through WriteFixed, strings follow a 4-byte or a compact length, and WriteText puts out bare
 * characters with no length. The write methods return the bytes written, so a caller detects a
 * failure by comparing that count with the size it expects. Initialize must succeed first, as
 * these methods use m_Stream without testing it.
 */
#include "platform/Source/IO/BaseStreamWriter.h"

#include <bit>
#include <cstring>
#include <limits>

#include "platform/Source/IO/CompactUInt.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// WriteFixed copies values as they lie, so a big-endian build would produce another byte order; it
// fails to compile instead.
static_assert(std::endian::native == std::endian::little,
              "stream values are written as little-endian memory");

} // namespace

BaseStreamWriter::~BaseStreamWriter()
{
    if (m_CloseOnDestroy && m_Stream)
        m_Stream->Close();
}

std::shared_ptr<IStreamWriter> BaseStreamWriter::GetSelf()
{
    return m_Self.lock();
}

std::shared_ptr<IStream> BaseStreamWriter::GetStream()
{
    return m_Stream;
}

void BaseStreamWriter::Close()
{
    if (m_Stream)
        m_Stream->Close();
}

template <typename T>
uint32_t BaseStreamWriter::WriteFixed(T value)
{
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    return m_Stream->Write(bytes, sizeof(T));
}

uint32_t BaseStreamWriter::Write(std::string_view value)
{
    // The length field has 32 bits, so a longer string is refused before a byte is written.
    if (value.size() > std::numeric_limits<uint32_t>::max())
    {
        TV_LOG_ERROR(0, "Failed to write string length to %s stream.", m_Stream->GetName());
        return 0;
    }
    const uint32_t size = static_cast<uint32_t>(value.size());
    const uint32_t lengthWritten = WriteFixed(size);
    if (lengthWritten != sizeof(size))
    {
        TV_LOG_ERROR(0, "Failed to write string length to %s stream.", m_Stream->GetName());
        // No characters follow an incomplete length, since a reader would take the first of them
        // for the rest of the length.
        return lengthWritten;
    }
    // An empty string is its length alone and returns 4; the data pointer of an empty view may be
    // null, so it is not passed on.
    const uint32_t written = size > 0 ? m_Stream->Write(value.data(), size) : 0;
    if (written < size)
        TV_LOG_ERROR(0, "Failed to write string to %s stream.", m_Stream->GetName());
    return written + lengthWritten;
}

uint32_t BaseStreamWriter::Write(const NILO_GUID& value)
{
    return m_Stream->Write(reinterpret_cast<const uint8_t*>(&value), kGuidStreamBytes);
}

uint32_t BaseStreamWriter::Write(bool value)
{
    // Writes one byte, 0 or 1, whatever size bool has on the platform.
    return WriteFixed(static_cast<uint8_t>(value ? 1 : 0));
}
uint32_t BaseStreamWriter::Write(uint64_t value)
{
    return WriteFixed(value);
}
uint32_t BaseStreamWriter::Write(float value)
{
    return WriteFixed(value);
}
uint32_t BaseStreamWriter::Write(char value)
{
    return WriteFixed(value);
}
uint32_t BaseStreamWriter::Write(uint16_t value)
{
    return WriteFixed(value);
}
uint32_t BaseStreamWriter::Write(int32_t value)
{
    return WriteFixed(value);
}
uint32_t BaseStreamWriter::Write(uint32_t value)
{
    return WriteFixed(value);
}
uint32_t BaseStreamWriter::Write(unsigned char value)
{
    return WriteFixed(value);
}
uint32_t BaseStreamWriter::Write(signed char value)
{
    return WriteFixed(value);
}
uint32_t BaseStreamWriter::Write(int16_t value)
{
    return WriteFixed(value);
}
uint32_t BaseStreamWriter::Write(int64_t value)
{
    return WriteFixed(value);
}

uint32_t BaseStreamWriter::Write(const void* buffer, uint32_t count)
{
    return m_Stream->Write(buffer, count);
}

uint32_t BaseStreamWriter::WriteCompactString(const std::string& value)
{
    if (value.size() > std::numeric_limits<uint32_t>::max())
    {
        TV_LOG_ERROR(0, "Failed to write string length to %s stream.", m_Stream->GetName());
        return 0;
    }
    const uint32_t size = static_cast<uint32_t>(value.size());
    // The length's width depends on its value: 127 characters return 1 + 127 = 128, and 300 return
    // 2 + 300 = 302. The encoded bytes come back through this object's Write(const void*,
    // uint32_t).
    const uint32_t lengthWritten = WriteCompactUInt(size, *this);
    if (lengthWritten == 0)
    {
        TV_LOG_ERROR(0, "Failed to write string length to %s stream.", m_Stream->GetName());
        return 0;
    }
    const uint32_t written = size > 0 ? m_Stream->Write(value.data(), size) : 0;
    if (written < size)
        TV_LOG_ERROR(0, "Failed to write string to %s stream.", m_Stream->GetName());
    return lengthWritten + written;
}

uint32_t BaseStreamWriter::WriteText(const char* text)
{
    // Null and empty text return 0 without touching the stream, so 0 need not mean that a write
    // failed.
    if (text == nullptr)
        return 0;
    const size_t length = std::strlen(text);
    if (length == 0 || length > std::numeric_limits<uint32_t>::max())
        return 0;
    return m_Stream->Write(text, static_cast<uint32_t>(length));
}

uint32_t BaseStreamWriter::WriteText(const std::string& text)
{
    if (text.empty() || text.size() > std::numeric_limits<uint32_t>::max())
        return 0;
    // The size comes from the string object, so zero bytes inside it are written too; the const
    // char* overload stops at the first one.
    return m_Stream->Write(text.data(), static_cast<uint32_t>(text.size()));
}

// Overwrites bytes at an earlier place, such as a length field reserved before its value was
// known, and returns to where writing stood. Patching 4 bytes at 12 while at 100 leaves the stream
// at 100 again, not at 16.
uint32_t BaseStreamWriter::WriteAtPos(const void* buffer, uint32_t count, uint32_t position)
{
    if (!m_Stream->CanSeek())
    {
        TV_LOG_ERROR(0, "%s: Failed to write at position. Stream is not seekable.", m_Stream->GetName());
        return 0;
    }
    const uint32_t previous = m_Stream->Tell();
    if (!m_Stream->Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN))
    {
        TV_LOG_ERROR(0, "%s: Failed to write at position. Seek failed.", m_Stream->GetName());
        return 0;
    }
    const uint32_t written = m_Stream->Write(buffer, count);
    // Done after a short write as well, so that later writes go on from the old position. A
    // failure here is only logged: the result still counts the bytes that were written.
    if (!m_Stream->Seek(static_cast<int32_t>(previous), SEEK_ORIGIN_BEGIN))
        TV_LOG_ERROR(0, "%s: Failed to restore previous write position.", m_Stream->GetName());
    return written;
}

bool BaseStreamWriter::Initialize(const std::weak_ptr<IStreamWriter>& self,
                                  const std::shared_ptr<IStream>& stream, bool closeOnDestroy)
{
    // Both arguments are tested before a field is set, so a refused call leaves the writer as it
    // was.
    if (self.expired() || !stream)
        return false;
    m_Self = self;
    m_Stream = stream;
    m_CloseOnDestroy = closeOnDestroy;
    return true;
}
} // namespace Tovra

#pragma once
// Typed writing over any IStream: fixed-width little-endian values, identifiers, strings and raw text.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Tovra
{
// Bytes of an object identifier (NILO_GUID) in a stream, read and written as they lie in memory.
inline constexpr uint32_t kGuidStreamBytes = 20;

class IStream;
struct NILO_GUID;

// Every Write returns the number of bytes written (0 on failure).
class IStreamWriter
{
public:
    IStreamWriter() = default;
    virtual ~IStreamWriter() = default;
    IStreamWriter(const IStreamWriter&) = delete;
    IStreamWriter& operator=(const IStreamWriter&) = delete;

    virtual std::shared_ptr<IStreamWriter> GetSelf() = 0;
    virtual std::shared_ptr<IStream> GetStream() = 0;
    virtual void Close() = 0;
    // A uint32 byte count, then the bytes.
    virtual uint32_t Write(std::string_view value) = 0;
    virtual uint32_t Write(const NILO_GUID& value) = 0;
    virtual uint32_t Write(bool value) = 0;
    virtual uint32_t Write(uint64_t value) = 0;
    virtual uint32_t Write(float value) = 0;
    virtual uint32_t Write(char value) = 0;
    virtual uint32_t Write(uint16_t value) = 0;
    virtual uint32_t Write(int32_t value) = 0;
    virtual uint32_t Write(uint32_t value) = 0;
    virtual uint32_t Write(unsigned char value) = 0;
    virtual uint32_t Write(const void* buffer, uint32_t count) = 0;
    // A compact unsigned byte count, then the bytes.
    virtual uint32_t WriteCompactString(const std::string& value) = 0;
    // The characters only: no length, no terminator.
    virtual uint32_t WriteText(const char* text) = 0;
    virtual uint32_t WriteText(const std::string& text) = 0;
    // Writes at an absolute position and restores the previous position; needs a seekable stream.
    virtual uint32_t WriteAtPos(const void* buffer, uint32_t count, uint32_t position) = 0;
    virtual bool Initialize(const std::weak_ptr<IStreamWriter>& self, const std::shared_ptr<IStream>& stream,
                            bool closeOnDestroy) = 0;

    // Without these a signed char or int16 would be promoted to the 4-byte overload and silently change a
    // format.
    virtual uint32_t Write(signed char value) = 0;
    virtual uint32_t Write(int16_t value) = 0;
    virtual uint32_t Write(int64_t value) = 0;

    // A C string would otherwise convert to bool and write one byte; use WriteText or Write(std::string).
    uint32_t Write(const char* value) = delete;
};
} // namespace Tovra

#pragma once
// Typed reading over any IStream: fixed-width little-endian values, identifiers and strings.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
class IStream;
// The 20-byte object identifier (16-byte GUID, then the 32-bit fifth word); its stream form is its 20 bytes.
struct NILO_GUID;

// Every Read returns the number of bytes it consumed. A value read short is left unchanged, so a count below
// the value's width is the failure signal.
class IStreamReader
{
public:
    IStreamReader() = default;
    virtual ~IStreamReader() = default;
    IStreamReader(const IStreamReader&) = delete;
    IStreamReader& operator=(const IStreamReader&) = delete;

    // Empty while the reader is being destroyed.
    virtual std::shared_ptr<IStreamReader> GetSelf() = 0;
    virtual std::shared_ptr<IStream> GetStream() = 0;
    virtual void Close() = 0;
    // A uint32 byte count, then the bytes.
    virtual uint32_t Read(std::string& value) = 0;
    virtual uint32_t Read(NILO_GUID& value) = 0;
    virtual uint32_t Read(bool& value) = 0;
    virtual uint32_t Read(uint64_t& value) = 0;
    virtual uint32_t Read(float& value) = 0;
    virtual uint32_t Read(char& value) = 0;
    virtual uint32_t Read(uint16_t& value) = 0;
    virtual uint32_t Read(int32_t& value) = 0;
    virtual uint32_t Read(uint32_t& value) = 0;
    virtual uint32_t Read(unsigned char& value) = 0;
    // Forwards to the stream's Read.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    // A compact unsigned byte count, then the bytes.
    virtual uint32_t ReadCompactString(std::string& value) = 0;
    // Everything from the current position to the end.
    virtual uint32_t ReadToEnd(std::string& value) = 0;
    virtual uint32_t Skip(uint32_t count) = 0;
    // True when the stream has nothing more to read (CanRead is false).
    virtual bool AtEnd() = 0;
    // Two-phase set-up used by the factories; false (nothing stored) when self or stream is empty.
    virtual bool Initialize(const std::weak_ptr<IStreamReader>& self, const std::shared_ptr<IStream>& stream,
                            bool closeOnDestroy) = 0;

    // Widths the fixed list lacks; without them a signed value would bind to a wider overload.
    virtual uint32_t Read(signed char& value) = 0;
    virtual uint32_t Read(int16_t& value) = 0;
    virtual uint32_t Read(int64_t& value) = 0;
};
} // namespace Tovra

#pragma once
// The byte-level pieces the lip-sync file readers and writers share: a little-endian cursor that never reads
// past its bytes, the matching writer, and whole-stream reads and writes.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Tovra
{
class IStreamReader;
class IStreamWriter;

struct SLipsyncByteReader
{
    explicit SLipsyncByteReader(std::string_view data) : bytes(data) {}

    size_t Remaining() const { return bytes.size() - position; }
    bool Take(void* out, size_t count)
    {
        if (count > Remaining())
            return false;
        std::memcpy(out, bytes.data() + position, count);
        position += count;
        return true;
    }
    // The engine writes little-endian files and runs on little-endian machines only.
    bool U32(uint32_t& value) { return Take(&value, sizeof(value)); }
    bool I32(int32_t& value) { return Take(&value, sizeof(value)); }
    bool U16(uint16_t& value) { return Take(&value, sizeof(value)); }
    // A 32-bit length and that many bytes; the length must fit what is left.
    bool String(std::string_view& value)
    {
        uint32_t length = 0;
        if (!U32(length) || length > Remaining())
            return false;
        value = bytes.substr(position, length);
        position += length;
        return true;
    }

    std::string_view bytes;
    size_t position = 0;
};

struct SLipsyncByteWriter
{
    void Put(const void* data, size_t count) { bytes.append(static_cast<const char*>(data), count); }
    void U32(uint32_t value) { Put(&value, sizeof(value)); }
    void I32(int32_t value) { Put(&value, sizeof(value)); }
    void U16(uint16_t value) { Put(&value, sizeof(value)); }
    void String(std::string_view value)
    {
        U32(static_cast<uint32_t>(value.size()));
        Put(value.data(), value.size());
    }

    std::string bytes;
};

// The stream's bytes from its position to its end; false without a stream or when fewer bytes arrive than
// its size promised.
bool ReadWholeLipsyncStream(IStreamReader* reader, std::string& out);
// One write of all the bytes; false when any fell short.
bool WriteLipsyncBytes(IStreamWriter& writer, const std::string& bytes);
// The name up to its last "." (the whole name without one).
std::string LipsyncBaseName(const std::string& name);
} // namespace Tovra

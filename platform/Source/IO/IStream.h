#pragma once
// The one byte-stream interface every file, package entry and memory buffer is read and written through.

#include <cstdint>

namespace Tovra
{
// Origins of IStream::Seek.
enum ESeekOrigin : int32_t
{
    SEEK_ORIGIN_BEGIN = 0,
    SEEK_ORIGIN_CURRENT = 1,
    SEEK_ORIGIN_END = 2,
};

// Every operation returns the number of bytes it moved and never throws; callers add the counts up and
// compare them with what their format needs. Positions and sizes are 32-bit.
class IStream
{
public:
    IStream() = default;
    virtual ~IStream() = default;
    IStream(const IStream&) = delete;
    IStream& operator=(const IStream&) = delete;

    // The stream's bytes when they lie in memory (memory streams), else null.
    virtual uint8_t* GetData() = 0;
    virtual void Close() = 0;
    // Bytes read: 0 at the end or on failure.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    // Bytes written: 0 on failure.
    virtual uint32_t Write(const void* buffer, uint32_t count) = 0;
    // The next byte as 0..255, or -1.
    virtual int32_t ReadByte() = 0;
    // Memory and package streams: 1 when written, else 0. File streams: the value written, or -1.
    virtual int32_t WriteByte(int32_t value) = 0;
    // The offset is added to the origin (ESeekOrigin).
    virtual bool Seek(int32_t offset, int32_t origin) = 0;
    virtual uint32_t Tell() = 0;
    // Up to count bytes from the offset on, the bytes read returned. A file reads them without moving its
    // position or asking the system where it is (one system call instead of three); other streams seek there
    // and read, and are left after what they read.
    virtual uint32_t ReadAt(uint32_t offset, void* buffer, uint32_t count)
    {
        return Seek(static_cast<int32_t>(offset), SEEK_ORIGIN_BEGIN) ? Read(buffer, count) : 0;
    }
    virtual bool CanRead() = 0;
    virtual bool CanWrite() = 0;
    virtual bool CanSeek() = 0;
    // Changes the stream's length where the stream allows it.
    virtual bool SetSize(uint32_t size) = 0;
    virtual uint32_t GetSize() = 0;
    virtual bool IsEof() = 0;
    // Used in every log message about the stream.
    virtual const char* GetName() = 0;
    // Copies everything from the current position to the end into the destination.
    virtual bool CopyTo(IStream& destination) = 0;
    // Copies exactly count bytes from the current position into the destination.
    virtual bool CopyFragmentTo(IStream& destination, uint32_t count) = 0;
};
} // namespace Tovra

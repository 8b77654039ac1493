#pragma once
// The file layer over a plain descriptor: every read and write goes straight to the system.

#include "platform/Source/File/Generic/FileInterface.h"

namespace Tovra
{
class FileUnbufferedStdC final : public FileInterface
{
public:
    ~FileUnbufferedStdC() override;

    bool Initialize(const std::string& path, int32_t mode) override;
    void Close() override;
    bool SetSize(uint32_t size) override;
    uint32_t GetSize() override;
    bool IsEof() override;
    bool Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override;
    int32_t ReadByte() override;
    int32_t WriteByte(int32_t value) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t ReadAt(uint32_t offset, void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    bool Flush() override;

    // Opens path in one of the modes of FileStream::Open (0 read, 1 write, 2 read-write, 3 append) and returns
    // the descriptor, or -1. The open never blocks: a FIFO, a device or a folder in place of a file is refused
    // with a log line, so a player file replaced by one reads as a damaged file instead of hanging the game.
    // Appending creates a missing file only when appendCreates is set (as the C runtime's "a" does).
    static int32_t OpenRegularFile(const std::string& path, int32_t mode, bool appendCreates);
    // The file's size in bytes; 0 for a descriptor that has none (closed, -1).
    static uint32_t DescriptorSize(int32_t descriptor);
    // pread until count bytes, the end of the file or a failure.
    static uint32_t ReadDescriptorAt(int32_t descriptor, uint32_t offset, void* buffer, uint32_t count);

    // Takes over a descriptor opened elsewhere (a temporary file from mkstemp).
    void Adopt(int32_t descriptor);
    int32_t GetDescriptor() const { return m_Descriptor; }

private:
    int32_t m_Descriptor = -1;
};
} // namespace Tovra

#pragma once
// The small C-runtime file layer under FileStream: one open file, read and written at a position.

#include <cstdint>
#include <string>

namespace Tovra
{
class FileInterface
{
public:
    FileInterface() = default;
    virtual ~FileInterface() = default;
    FileInterface(const FileInterface&) = delete;
    FileInterface& operator=(const FileInterface&) = delete;

    // Opens the (already resolved) path in one of the FileStream open modes.
    virtual bool Initialize(const std::string& path, int32_t mode) = 0;
    virtual void Close() = 0;
    virtual bool SetSize(uint32_t size) = 0;
    virtual uint32_t GetSize() = 0;
    virtual bool IsEof() = 0;
    virtual bool Seek(int32_t offset, int32_t origin) = 0;
    virtual uint32_t Tell() = 0;
    virtual int32_t ReadByte() = 0;
    virtual int32_t WriteByte(int32_t value) = 0;
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    // Reads at the offset without moving the file's position.
    virtual uint32_t ReadAt(uint32_t offset, void* buffer, uint32_t count) = 0;
    virtual uint32_t Write(const void* buffer, uint32_t count) = 0;
    // Pushes written data to the disk; used before a temporary file replaces a player's file.
    virtual bool Flush() = 0;
};
} // namespace Tovra

#pragma once
// The file layer over the C runtime's buffered streams.

#include <cstdio>

#include "platform/Source/File/Generic/FileInterface.h"

namespace Tovra
{
class FileBufferedStdC final : public FileInterface
{
public:
    ~FileBufferedStdC() override;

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

private:
    enum class ELastOperation
    {
        None,
        Read,
        Write,
    };
    // The C runtime needs a positioning call between a read and a following write (and back).
    void SwitchTo(ELastOperation operation);

    FILE* m_File = nullptr;
    // The stream's buffer (the size the C runtime picks for files on the usual disks); it outlives m_File.
    char m_Buffer[4096];
    ELastOperation m_LastOperation = ELastOperation::None;
    // Nothing has been read, written or sought since the stream was opened at the file's start.
    bool m_AtStart = false;
};
} // namespace Tovra

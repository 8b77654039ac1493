#pragma once
// The writer stream the file system hands out for files it rewrites from the start (saves, profiles,
// packages, copies). It wraps the platform's AtomicFileStream and commits when closed or dropped, so callers
// that only write and let go still replace the old file only with a complete new one; a write that fell
// short, or Abandon, leaves the old file as it was.

#include <memory>
#include <string>

#include "platform/Source/IO/BaseStream.h"

namespace Tovra
{
class AtomicFileStream;

class CAtomicFileStream : public BaseStream
{
public:
    // path is a user path (FileStream::Open rules). Empty when the temporary file cannot be created.
    static std::shared_ptr<CAtomicFileStream> Open(const std::string& path);

    CAtomicFileStream(const std::string& name, const std::shared_ptr<AtomicFileStream>& file);
    ~CAtomicFileStream() override;

    // Puts the file in place; a failure is logged and the previous file kept.
    void Close() override;
    // Drops what was written; the target stays as it was.
    void Abandon();
    // Closing leaves the folder unsynced; the caller syncs it once after its last rename there.
    void DeferFolderSync();
    // The bytes so far start on their way to the disk; Close then waits for less.
    void StartWriteBack();
    bool HasFailed() const { return m_Failed; }

    uint8_t* GetData() override { return nullptr; }
    uint32_t Read(void*, uint32_t) override { return 0; }
    uint32_t Write(const void* buffer, uint32_t count) override;
    int32_t WriteByte(int32_t value) override;
    bool Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override;
    bool CanRead() override { return false; }
    bool CanWrite() override { return m_File != nullptr; }
    bool CanSeek() override { return true; }
    bool SetSize(uint32_t size) override;
    uint32_t GetSize() override;
    const char* GetName() override { return m_Name.c_str(); }

private:
    std::string m_Name;
    std::shared_ptr<AtomicFileStream> m_File;
    bool m_Failed = false;
};
} // namespace Tovra

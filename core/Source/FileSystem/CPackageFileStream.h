#pragma once
// The read-only stream over one packaged file, usable from any thread. It shares ownership of its file map
// entry and, through it, of the package, so it stays readable after the file map is rebuilt.

#include <memory>

#include "platform/Source/IO/BaseStream.h"

namespace Tovra
{
struct SFileMapEntry;

class CPackageFileStream : public BaseStream
{
public:
    // Empty when the entry is empty or does not belong to a package.
    static std::shared_ptr<CPackageFileStream> Create(const std::shared_ptr<const SFileMapEntry>& entry);

    explicit CPackageFileStream(const std::shared_ptr<const SFileMapEntry>& entry);
    ~CPackageFileStream() override;

    uint8_t* GetData() override { return nullptr; }
    void Close() override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void*, uint32_t) override { return 0; }
    int32_t WriteByte(int32_t) override { return 0; }
    bool Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override { return m_Position; }
    bool CanRead() override { return m_Entry != nullptr; }
    bool CanWrite() override { return false; }
    bool CanSeek() override { return true; }
    bool SetSize(uint32_t) override { return false; }
    uint32_t GetSize() override;
    const char* GetName() override;

private:
    std::shared_ptr<const SFileMapEntry> m_Entry;
    uint32_t m_Position = 0;
};
} // namespace Tovra

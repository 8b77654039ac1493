#pragma once
// A read-only view of a run of another stream's bytes: positions count from the run's start, reading stops at
// its end, and nothing is copied. The parent's position is the view's position; the view does not own the
// parent, which must outlive every read through it.

#include <memory>

#include "platform/Source/IO/BaseStream.h"

namespace Tovra
{
class WindowStream final : public BaseStream
{
public:
    WindowStream() = default;

    // Shows size bytes of the parent from start; the parent is left where it is.
    void SetWindow(IStream* parent, uint32_t start, uint32_t size);

    uint8_t* GetData() override;
    void Close() override {}
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    bool Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override;
    bool CanRead() override;
    bool CanWrite() override { return false; }
    bool CanSeek() override { return true; }
    bool SetSize(uint32_t size) override;
    uint32_t GetSize() override { return m_Size; }
    const char* GetName() override;

private:
    IStream* m_Parent = nullptr;
    uint32_t m_Start = 0;
    uint32_t m_Size = 0;
};
} // namespace Tovra

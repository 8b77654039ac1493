#pragma once
// A seekable memory stream that does not show its bytes (GetData answers null), as a file would not: code
// that takes a faster path over bytes in memory is made to take its other one.

#include <memory>
#include <string>

#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"

namespace Tovra::Test
{
class CHiddenDataStream final : public IStream
{
public:
    uint8_t* GetData() override { return nullptr; }
    void Close() override {}
    uint32_t Read(void* buffer, uint32_t count) override { return m_Inner->Read(buffer, count); }
    uint32_t Write(const void* buffer, uint32_t count) override { return m_Inner->Write(buffer, count); }
    int32_t ReadByte() override { return m_Inner->ReadByte(); }
    int32_t WriteByte(int32_t value) override { return m_Inner->WriteByte(value); }
    bool Seek(int32_t offset, int32_t origin) override { return m_Inner->Seek(offset, origin); }
    uint32_t Tell() override { return m_Inner->Tell(); }
    bool CanRead() override { return m_Inner->CanRead(); }
    bool CanWrite() override { return true; }
    bool CanSeek() override { return true; }
    bool SetSize(uint32_t size) override { return m_Inner->SetSize(size); }
    uint32_t GetSize() override { return m_Inner->GetSize(); }
    bool IsEof() override { return m_Inner->IsEof(); }
    const char* GetName() override { return "hidden data"; }
    bool CopyTo(IStream& destination) override { return m_Inner->CopyTo(destination); }
    bool CopyFragmentTo(IStream& destination, uint32_t count) override
    {
        return m_Inner->CopyFragmentTo(destination, count);
    }

    // The stream with its bytes in view.
    IStream& Inner() { return *m_Inner; }
    std::string Bytes() const
    {
        return std::string(reinterpret_cast<const char*>(m_Inner->GetData()), m_Inner->GetSize());
    }

private:
    std::shared_ptr<IStream> m_Inner = MemoryStream::Create("hidden data");
};
} // namespace Tovra::Test

#pragma once
// Helpers of the stream and platform tests: captured log lines, environment overrides and stream contents.

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Source/IO/BaseStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/Platform/Logger.h"

namespace Tovra::Test
{
// Collects every log message while alive.
class CLogCapture
{
public:
    CLogCapture() : m_Output(std::make_shared<COutput>()) { GetLogger()->AddCustomOutput(m_Output); }
    ~CLogCapture() { GetLogger()->RemoveCustomOutput(m_Output); }

    bool Contains(const std::string& text) const
    {
        for (const std::string& message : m_Output->m_Messages)
        {
            if (message.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    size_t Count() const { return m_Output->m_Messages.size(); }

private:
    struct COutput : ILogCustomOutput
    {
        void Output(char, const char*, int32_t, const char*, int32_t, const char* message) override
        {
            m_Messages.emplace_back(message);
        }
        std::vector<std::string> m_Messages;
    };
    std::shared_ptr<COutput> m_Output;
};

// Sets (or, with no value, removes) an environment variable and puts the old value back afterwards.
class CEnvironmentOverride
{
public:
    CEnvironmentOverride(const char* name, std::optional<std::string> value) : m_Name(name)
    {
        if (const char* old = std::getenv(name))
            m_Old = old;
        Apply(value);
    }
    ~CEnvironmentOverride() { Apply(m_Old); }
    CEnvironmentOverride(const CEnvironmentOverride&) = delete;
    CEnvironmentOverride& operator=(const CEnvironmentOverride&) = delete;

private:
    void Apply(const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(m_Name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(m_Name.c_str());
    }
    std::string m_Name;
    std::optional<std::string> m_Old;
};

// All bytes of a stream, read from the start; the position is restored.
inline std::vector<uint8_t> BytesOf(IStream& stream)
{
    const uint32_t position = stream.Tell();
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    std::vector<uint8_t> bytes(stream.GetSize());
    const uint32_t read = bytes.empty() ? 0 : stream.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    bytes.resize(read);
    stream.Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
    return bytes;
}

// A stream that cannot seek: reads come from a byte list, writes are collected; counts its Close calls.
class CForwardOnlyStream : public BaseStream
{
public:
    explicit CForwardOnlyStream(std::vector<uint8_t> bytes = {}) : m_Bytes(std::move(bytes)) {}

    uint8_t* GetData() override { return nullptr; }
    void Close() override { ++m_CloseCount; }
    uint32_t Read(void* buffer, uint32_t count) override
    {
        uint32_t copied = 0;
        auto* out = static_cast<uint8_t*>(buffer);
        while (copied < count && m_Position < m_Bytes.size())
            out[copied++] = m_Bytes[m_Position++];
        return copied;
    }
    uint32_t Write(const void* buffer, uint32_t count) override
    {
        const auto* in = static_cast<const uint8_t*>(buffer);
        m_Written.insert(m_Written.end(), in, in + count);
        return count;
    }
    bool Seek(int32_t, int32_t) override { return false; }
    uint32_t Tell() override { return static_cast<uint32_t>(m_Position); }
    bool CanRead() override { return m_Position < m_Bytes.size(); }
    bool CanWrite() override { return true; }
    bool CanSeek() override { return false; }
    bool SetSize(uint32_t) override { return false; }
    uint32_t GetSize() override { return static_cast<uint32_t>(m_Bytes.size()); }
    const char* GetName() override { return "forward"; }

    std::vector<uint8_t> m_Bytes;
    size_t m_Position = 0;
    std::vector<uint8_t> m_Written;
    int m_CloseCount = 0;
};
} // namespace Tovra::Test

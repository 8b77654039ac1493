/*
 * Declares a writer that shares ownership of one stream and appends typed values at its current
 * position, apart from WriteAtPos, which writes at a given place and comes back. It is unusable
 * until Initialize has returned true, and from then on it keeps the stream alive for as long as it
 * lives itself.
 */
#pragma once
// The typed writer over any IStream; StreamWriter::Create makes one.

#include "platform/Source/IO/IStreamWriter.h"

namespace Tovra
{
class BaseStreamWriter : public IStreamWriter
{
public:
    ~BaseStreamWriter() override;

    std::shared_ptr<IStreamWriter> GetSelf() override;
    std::shared_ptr<IStream> GetStream() override;
    void Close() override;
    uint32_t Write(std::string_view value) override;
    uint32_t Write(const NILO_GUID& value) override;
    uint32_t Write(bool value) override;
    uint32_t Write(uint64_t value) override;
    uint32_t Write(float value) override;
    uint32_t Write(char value) override;
    uint32_t Write(uint16_t value) override;
    uint32_t Write(int32_t value) override;
    uint32_t Write(uint32_t value) override;
    uint32_t Write(unsigned char value) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    uint32_t WriteCompactString(const std::string& value) override;
    uint32_t WriteText(const char* text) override;
    uint32_t WriteText(const std::string& text) override;
    uint32_t WriteAtPos(const void* buffer, uint32_t count, uint32_t position) override;
    bool Initialize(const std::weak_ptr<IStreamWriter>& self, const std::shared_ptr<IStream>& stream,
                    bool closeOnDestroy) override;
    uint32_t Write(signed char value) override;
    uint32_t Write(int16_t value) override;
    uint32_t Write(int64_t value) override;
    // Without this deletion a string literal would pick the bool overload, because pointer to bool
    // is a standard conversion and beats the user-defined one to string_view; a single byte 1
    // would be written.
    uint32_t Write(const char* value) = delete;

private:
    template <typename T>
    uint32_t WriteFixed(T value);

    std::weak_ptr<IStreamWriter> m_Self;
    std::shared_ptr<IStream> m_Stream;
    // Decides only what the destructor does; an explicit Close closes the stream whatever this
    // says.
    bool m_CloseOnDestroy = false;
};
} // namespace Tovra

/*
 * Declares a reader that shares ownership of one stream and takes typed values from its current
 * position. A new object has no stream: Initialize supplies it together with the weak self
 * reference and the closing rule, and reading may start only after it has returned true.
 */
#pragma once
// The typed reader over any IStream; StreamReader::Create makes one.

#include "platform/Source/IO/IStreamReader.h"

namespace Tovra
{
class BaseStreamReader : public IStreamReader
{
public:
    ~BaseStreamReader() override;

    std::shared_ptr<IStreamReader> GetSelf() override;
    std::shared_ptr<IStream> GetStream() override;
    void Close() override;
    uint32_t Read(std::string& value) override;
    uint32_t Read(NILO_GUID& value) override;
    uint32_t Read(bool& value) override;
    uint32_t Read(uint64_t& value) override;
    uint32_t Read(float& value) override;
    uint32_t Read(char& value) override;
    uint32_t Read(uint16_t& value) override;
    uint32_t Read(int32_t& value) override;
    uint32_t Read(uint32_t& value) override;
    uint32_t Read(unsigned char& value) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    // Returns the length's bytes plus the string's, so a valid empty string gives 1 and 0 means
    // that the length could not be read.
    uint32_t ReadCompactString(std::string& value) override;
    uint32_t ReadToEnd(std::string& value) override;
    uint32_t Skip(uint32_t count) override;
    bool AtEnd() override;
    bool Initialize(const std::weak_ptr<IStreamReader>& self, const std::shared_ptr<IStream>& stream,
                    bool closeOnDestroy) override;
    uint32_t Read(signed char& value) override;
    uint32_t Read(int16_t& value) override;
    uint32_t Read(int64_t& value) override;

protected:
    // Reads up to length bytes into the string; returns how many arrived.
    uint32_t DoReadString(std::string& value, uint32_t length);

private:
    template <typename T>
    uint32_t ReadFixed(T& value);

    // Weak, because a shared pointer to itself would keep the reader alive for good.
    std::weak_ptr<IStreamReader> m_Self;
    std::shared_ptr<IStream> m_Stream;
    // When false, destruction only gives up this reader's share of the stream; Close closes the
    // stream in either case.
    bool m_CloseOnDestroy = false;
};
} // namespace Tovra

#pragma once
// RIFF WAVE files of integer PCM: the data is handed on as it is stored, at the file's own sample size.

#include "platform/Source/Audio2/Decoder.h"

namespace Tovra
{
class cWaveDecoder final : public cDecoderBase
{
public:
    std::shared_ptr<IDecoder> CreateInstance() override;
    bool CanDecode(const std::shared_ptr<IAudioFile>& file) override;
    bool Init(const std::shared_ptr<IAudioFile>& file) override;
    void Close() override;
    bool Read(void* destination, uint32_t count, uint32_t& bytesRead) override;
    bool Seek(uint32_t bytes) override;
    uint32_t GetDataSize() const override { return m_DataSize; }
    const SPcmFormat& GetFormat() const override { return m_Format; }
    const char* GetName() const override { return "Wave Decoder"; }

private:
    // Reads the headers from the file's position: the format, the data size and where the data begins.
    bool ReadHeaders(IAudioFile& file, SPcmFormat& format, uint32_t& dataSize, uint64_t& dataOffset);

    std::shared_ptr<IAudioFile> m_File;
    SPcmFormat m_Format;
    uint32_t m_DataSize = 0;
    uint64_t m_DataOffset = 0;
    uint32_t m_DataPosition = 0;
};
} // namespace Tovra

/*
 * Init opens a file and sets the format and total; Read and Seek then count in bytes of decoded
 * PCM until Close.
 */
#pragma once
// Ogg Vorbis files through libvorbisfile, delivered as signed 16-bit little-endian PCM.

#include <vorbis/vorbisfile.h>

#include "platform/Source/Audio2/Decoder.h"

namespace Tovra
{
class cVorbisDecoder final : public cDecoderBase
{
public:
    cVorbisDecoder();
    ~cVorbisDecoder() override;
    std::shared_ptr<IDecoder> CreateInstance() override;
    bool CanDecode(const std::shared_ptr<IAudioFile>& file) override;
    bool Init(const std::shared_ptr<IAudioFile>& file) override;
    void Close() override;
    // Data running out still answers true, with bytesRead below count; a decoding error answers
    // false.
    bool Read(void* destination, uint32_t count, uint32_t& bytesRead) override;
    // Rounds down to a whole frame: in stereo, byte 10 becomes frame 2.
    bool Seek(uint32_t bytes) override;
    uint32_t GetDataSize() const override { return m_Total; }
    const SPcmFormat& GetFormat() const override { return m_Format; }
    const char* GetName() const override { return "OGG Vorbis Decoder"; }

private:
    // The open stream keeps a raw pointer to this file, so Close clears the stream first.
    std::shared_ptr<IAudioFile> m_File;
    ov_callbacks m_Callbacks;
    OggVorbis_File m_Stream;
    bool m_Opened = false;
    vorbis_info m_Info;
    SPcmFormat m_Format;
    uint32_t m_Total = 0;
    int m_Section = 0;
};
} // namespace Tovra

#pragma once
// Core Audio Format files holding Apple Lossless (through libavcodec), AAC (through FAAD2) or IMA4 ADPCM
// (decoded here), delivered as interleaved little-endian PCM.

#include <string>
#include <vector>

#include "platform/Source/Audio2/Decoder.h"

namespace Tovra
{
class IAudioFile;
class cAlacPacketDecoder;

// What the chunk walk found. Sizes and offsets are bounded by the file before they are kept.
struct CafInfo
{
    bool m_HasDescription = false;
    bool m_HasCookie = false;
    bool m_HasPacketTable = false;
    bool m_HasData = false;
    double m_SampleRate = 0.0;
    char m_FormatId[4] = {0, 0, 0, 0};
    uint32_t m_FormatFlags = 0;
    uint32_t m_BytesPerPacket = 0;
    uint32_t m_FramesPerPacket = 0;
    uint32_t m_ChannelsPerFrame = 0;
    uint32_t m_BitsPerChannel = 0;
    uint64_t m_NumberPackets = 0;
    uint64_t m_ValidFrames = 0;
    uint32_t m_PrimingFrames = 0;
    uint32_t m_RemainderFrames = 0;
    uint64_t m_PacketTableOffset = 0;
    uint64_t m_PacketTableSize = 0;
    std::vector<uint32_t> m_PacketSizes;
    std::vector<uint64_t> m_PacketOffsets;
    uint64_t m_CookieOffset = 0;
    uint64_t m_CookieSize = 0;
    std::vector<uint8_t> m_Cookie;
    uint64_t m_DataOffset = 0;
    uint64_t m_DataSize = 0;

    bool IsFormat(const char* id) const;
};

// A packet-table entry: up to 5 bytes of 7 bits, most significant first, high bit on all but the last.
// Answers false when the entry runs past the end or does not fit 32 bits; position moves past the entry.
bool ReadCafVarInt(const uint8_t* bytes, size_t size, size_t& position, uint32_t& value);

// The published IMA ADPCM step sizes.
extern const int32_t kIma4StepTable[89];

// Decodes k packets of one channel of IMA4 (34-byte packets, every channels-th one starting at channel)
// into every channels-th 16-bit sample of the output; answers the bytes written for that channel.
uint32_t DecodeIma4Packets(const uint8_t* input, int16_t* output, uint32_t channels, uint32_t channel,
                           uint32_t packets);

class cCaffDecoder final : public cDecoderBase
{
public:
    cCaffDecoder();
    ~cCaffDecoder() override;
    std::shared_ptr<IDecoder> CreateInstance() override;
    bool CanDecode(const std::shared_ptr<IAudioFile>& file) override;
    bool Init(const std::shared_ptr<IAudioFile>& file) override;
    void Close() override;
    bool Read(void* destination, uint32_t count, uint32_t& bytesRead) override;
    bool Seek(uint32_t bytes) override;
    uint32_t GetDataSize() const override { return m_Total; }
    const SPcmFormat& GetFormat() const override { return m_Format; }
    const char* GetName() const override { return "CAFF Decoder"; }

private:
    bool InitFormat();
    // Reads the current packet into the destination and moves on; false at the end or for a packet larger
    // than the capacity.
    bool ReadNextPacket(uint8_t* destination, uint32_t capacity, uint32_t& size);
    uint64_t GetPacketOffset(uint64_t packet) const;
    bool ReadAlac(uint8_t* destination, uint32_t count, uint32_t& copied, uint32_t skipBytes);
    bool ReadAac(uint8_t* destination, uint32_t count, uint32_t& copied, uint32_t skipBytes);
    bool ReadIma4(uint8_t* destination, uint32_t count, uint32_t& copied, uint32_t skipBytes);

    std::shared_ptr<IAudioFile> m_File;
    SPcmFormat m_Format;
    CafInfo m_Info;
    std::shared_ptr<cAlacPacketDecoder> m_Alac;
    void* m_Faad = nullptr;
    uint32_t m_Total = 0;
    uint32_t m_SkipFrames = 0;
    uint64_t m_CurrentPacket = 0;
    uint64_t m_PacketCount = 0;
    bool m_Initialised = false;
};
} // namespace Tovra

#pragma once
// Sound files made in memory for the audio tests, the fuzz seeds and the benchmarks: WAV written here,
// Ogg Vorbis through libvorbisenc, CAF files of IMA4 (encoded here), Apple Lossless and AAC (encoded by
// libavcodec), and an audio file over bytes in memory.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Source/Audio2/AudioFile.h"

namespace Tovra::Test
{
struct SWaveLayout
{
    uint16_t m_FormatTag = 1;
    uint16_t m_Channels = 2;
    uint32_t m_Rate = 44100;
    uint16_t m_Bits = 16;
    // 0: channels x bytes per sample.
    uint16_t m_BlockAlign = 0;
    uint32_t m_FormatChunkSize = 16;
    // Chunks put between "fmt " and "data", each of this size (odd sizes get their pad byte).
    uint32_t m_ExtraChunks = 0;
    uint32_t m_ExtraChunkSize = 3;
};
std::string MakeWave(const SWaveLayout& layout, const std::string& data);
std::string MakeWave16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples);

// Interleaved 16-bit samples: a ramp-like deterministic tone that never repeats within a sound.
std::vector<int16_t> MakeTone(uint32_t frames, uint16_t channels, uint32_t seed = 1);
std::string SamplesToBytes(const std::vector<int16_t>& samples);

std::string MakeVorbis(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples, float quality = 0.3f);

// IMA4 in CAF; decoded holds the samples a decoder must give back (the encoder's own reconstruction).
std::string MakeCafIma4(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples,
                        std::vector<int16_t>* decoded = nullptr);
// Damage done to the packets of a made ALAC or AAC file, for the tests of files that lie.
struct SCafPacketDamage
{
    // When not 0: written into the packet table in place of the first packet's size (the data unchanged).
    uint32_t m_FirstPacketTableSize = 0;
    // When m_GrownSize is not 0: packet m_GrownPacket becomes that many zero bytes, in the table and the data
    // alike, so the file stays consistent while the packet outgrows what a packet of its stream can hold.
    uint32_t m_GrownPacket = 0;
    uint32_t m_GrownSize = 0;
};
// Apple Lossless of 16- or 24-bit samples (24-bit ones given in the low 24 bits of each value).
std::string MakeCafAlac(uint16_t channels, uint32_t rate, const std::vector<int32_t>& samples, uint16_t bits,
                        const SCafPacketDamage& damage = {});
std::string MakeCafAac(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples,
                       const SCafPacketDamage& damage = {});

// The parts of a CAF file, for tests that build damaged ones.
struct SCafParts
{
    std::string m_Description;
    std::string m_Cookie;
    std::string m_PacketTable;
    std::string m_Data;
};
std::string CafChunk(const char* type, const std::string& body);
std::string CafHeader(uint16_t version = 1, uint16_t flags = 0);
std::string CafDescription(double rate, const char* format, uint32_t bytesPerPacket, uint32_t framesPerPacket,
                           uint32_t channels, uint32_t bits);
std::string CafVarInt(uint32_t value);

class CMemoryAudioFile final : public IAudioFile
{
public:
    CMemoryAudioFile(std::string name, std::string bytes) : m_Name(std::move(name)), m_Bytes(std::move(bytes)) {}
    bool IsOpen() const override { return true; }
    uint64_t GetSize() const override { return m_Bytes.size(); }
    uint64_t Tell() override { return m_Position; }
    std::string GetName() const override { return m_Name; }
    uint32_t Read(void* buffer, uint32_t count) override;
    bool Skip(uint64_t count) override;
    int32_t Seek(int64_t offset, int32_t origin) override;
    int32_t SeekTo(int64_t offset) override { return Seek(offset, 0); }

private:
    std::string m_Name;
    std::string m_Bytes;
    uint64_t m_Position = 0;
};

// Passes every call on to another file; tests that damage or watch a file override the calls they change.
class CForwardingAudioFile : public IAudioFile
{
public:
    explicit CForwardingAudioFile(std::shared_ptr<IAudioFile> inner) : m_Inner(std::move(inner)) {}
    bool IsOpen() const override { return m_Inner->IsOpen(); }
    uint64_t GetSize() const override { return m_Inner->GetSize(); }
    uint64_t Tell() override { return m_Inner->Tell(); }
    std::string GetName() const override { return m_Inner->GetName(); }
    uint32_t Read(void* buffer, uint32_t count) override { return m_Inner->Read(buffer, count); }
    bool Skip(uint64_t count) override { return m_Inner->Skip(count); }
    int32_t Seek(int64_t offset, int32_t origin) override { return m_Inner->Seek(offset, origin); }
    int32_t SeekTo(int64_t offset) override { return m_Inner->SeekTo(offset); }

protected:
    std::shared_ptr<IAudioFile> m_Inner;
};

class CMemoryAudioFileSystem final : public IAudioFileSystem
{
public:
    std::map<std::string, std::string> m_Files;
    std::shared_ptr<IAudioFile> Open(const std::string& name) override;
};
} // namespace Tovra::Test

#pragma once
// One loaded sound: a decoder, an output buffer and the sound's volume, pan, pitch and loop state. Short
// sounds are decoded whole into their buffer (static); long ones keep a 256 KiB buffer that the working
// thread refills half by half while it plays (streamed). A controller wraps one buffer for its users and
// takes the audio system's lock around every operation.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Source/Audio2/Decoder.h"

namespace Tovra
{
class cAudioSystem;
class cMixerVoice;
class cSoftwareMixer;

// Output units: hundredths of a decibel, truncated towards zero, never below -10000.
int32_t VolumeToDecibels(float volume);
int32_t PanToDecibels(float pan);

class cSoundBuffer : public std::enable_shared_from_this<cSoundBuffer>
{
public:
    static constexpr uint32_t kStreamBufferBytes = 262144;
    static constexpr uint32_t kStreamHalfBytes = kStreamBufferBytes / 2;
    static constexpr uint32_t kLargestStaticBytes = 5242880;

    virtual ~cSoundBuffer() = default;
    virtual std::shared_ptr<cSoundBuffer> Duplicate(cAudioSystem& system) = 0;
    virtual void Release();
    virtual void Refill() = 0;
    virtual bool CreateBuffer(uint32_t bytes, cAudioSystem& system, const SPcmFormat& format) = 0;
    // Fills the whole output buffer from the decoder, starting at that decode position; answers the bytes
    // filled, 0 on failure.
    virtual uint32_t Fill(uint32_t start, const std::shared_ptr<IDecoder>& decoder) = 0;
    uint32_t FillFrom(uint32_t position);
    virtual void SetPlayCursor(uint32_t bytes) = 0;
    virtual void ApplyPan() = 0;
    virtual void ApplyVolume() = 0;
    virtual void ApplyPitch() = 0;
    virtual void PlayBuffer(bool loop) = 0;
    virtual void StopBuffer() = 0;
    virtual bool IsCreated() const = 0;
    virtual bool IsBufferPlaying() = 0;
    virtual uint32_t GetPlayCursor() = 0;
    virtual uint32_t GetDecodedPosition() = 0;

    bool Load(const std::string& name, bool preferStreaming);
    bool Play();
    void Stop();
    bool Seek(uint32_t bytes);
    void SetHardwareLoop(bool loop);
    void SetLooped(bool looped);
    void SetVolume(float volume);
    void SetPan(float pan);
    void SetPitch(float pitch);
    bool RefreshPlaying();
    // A decoder placed at the decode position: the stream's own, or for a static sound a fresh one.
    std::shared_ptr<IDecoder> GetDecoderAt(uint32_t position);

    const std::string& GetName() const { return m_Name; }
    uint32_t GetTotal() const { return m_Total; }
    uint32_t GetDecodePosition() const { return m_DecodePosition; }
    uint32_t GetHardwareSize() const { return m_HardwareSize; }
    uint32_t GetAvgBytesPerSec() const { return m_AvgBytesPerSec; }
    uint16_t GetBlockAlign() const { return m_BlockAlign; }
    float GetPitch() const { return m_Pitch; }
    float GetVolume() const { return m_Volume; }
    float GetPan() const { return m_Pan; }
    bool IsStreamed() const { return m_Streamed; }
    bool IsLooped() const { return m_Looped; }
    bool IsPlayingFlag() const { return m_Playing; }
    bool IsInActiveList() const { return m_InActiveList; }
    void SetInActiveList(bool flag) { m_InActiveList = flag; }

protected:
    // Reads count bytes of sound at the decode position into the destination, wrapping to the start when
    // looped; the rest is zeros. dataEnded tells that the sound's data ran out in this region, and
    // endOffset then where in the region it did.
    bool ReadData(uint8_t* destination, uint32_t count, bool& dataEnded, uint32_t& endOffset);

    std::string m_Name;
    std::shared_ptr<IDecoder> m_Decoder;
    uint32_t m_Total = 0;
    uint32_t m_DecodePosition = 0;
    // Where a stream's decoder stands, so a refill that follows the last one needs no seek.
    uint32_t m_StreamPosition = UINT32_MAX;
    uint32_t m_HardwareSize = 0;
    uint32_t m_AvgBytesPerSec = 0;
    uint32_t m_SampleRate = 0;
    uint16_t m_BlockAlign = 0;
    float m_Pitch = 1.0f;
    float m_Volume = 1.0f;
    float m_Pan = 0.0f;
    bool m_Streamed = false;
    bool m_HardwareLoop = false;
    bool m_Looped = false;
    bool m_Playing = false;
    bool m_InActiveList = false;
};

// A buffer played by one voice of the software mixer.
class cDSSoundBuffer final : public cSoundBuffer
{
public:
    std::shared_ptr<cSoundBuffer> Duplicate(cAudioSystem& system) override;
    void Release() override;
    void Refill() override;
    bool CreateBuffer(uint32_t bytes, cAudioSystem& system, const SPcmFormat& format) override;
    uint32_t Fill(uint32_t start, const std::shared_ptr<IDecoder>& decoder) override;
    void SetPlayCursor(uint32_t bytes) override;
    void ApplyPan() override;
    void ApplyVolume() override;
    void ApplyPitch() override;
    void PlayBuffer(bool loop) override;
    void StopBuffer() override;
    bool IsCreated() const override { return m_Voice != nullptr; }
    bool IsBufferPlaying() override;
    uint32_t GetPlayCursor() override;
    uint32_t GetDecodedPosition() override;

    const std::shared_ptr<cMixerVoice>& GetVoice() const { return m_Voice; }

private:
    std::shared_ptr<cSoftwareMixer> m_Mixer;
    std::shared_ptr<cMixerVoice> m_Voice;
    uint8_t m_ExpectedHalf = 0;
    uint32_t m_HalfStart[2] = {0, 0};
};

class ISoundControler
{
public:
    virtual ~ISoundControler() = default;
    virtual bool PlayFrom(float seconds) = 0;
    virtual bool Play() = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void SetPan(float pan) = 0;
    virtual void SetLooped(bool looped) = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsLooped() = 0;
    virtual float GetDuration() = 0;
    virtual float GetPosition() = 0;
    virtual uint32_t GetPositionBytes() = 0;
    virtual float GetPitch() = 0;
    virtual float GetPan() = 0;
    virtual float GetVolume() = 0;
};

class cSoundControler final : public ISoundControler
{
public:
    explicit cSoundControler(const std::shared_ptr<cSoundBuffer>& buffer) : m_Buffer(buffer) {}
    bool PlayFrom(float seconds) override;
    bool Play() override;
    void Stop() override;
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetPan(float pan) override;
    void SetLooped(bool looped) override;
    bool IsPlaying() override;
    bool IsLooped() override;
    float GetDuration() override;
    float GetPosition() override;
    uint32_t GetPositionBytes() override;
    float GetPitch() override;
    float GetPan() override;
    float GetVolume() override;

    const std::shared_ptr<cSoundBuffer>& GetBuffer() const { return m_Buffer; }

private:
    std::shared_ptr<cSoundBuffer> m_Buffer;
};
} // namespace Tovra

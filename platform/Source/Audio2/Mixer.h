#pragma once
// The software mixer behind the audio system: one output of 44,100 Hz stereo 16-bit, and any number of
// voices standing in for the output API's secondary buffers. A voice has its own PCM format (8 to 32 bits,
// 1 to 8 channels), play cursor, frequency, and volume and pan in hundredths of a decibel (0 full, -10000
// silent; pan attenuates one side only).
//
// Mixing never waits on the audio system's lock: it copies what it needs of every playing voice under the
// mixer's own short lock, mixes without it and writes the cursors back under it. Buffer memory is written
// only in the half the cursor is not in (static sounds are written before they play), so reading it
// unlocked is safe.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Source/Audio2/Decoder.h"

namespace Tovra
{
class cMixerVoice
{
public:
    uint8_t* GetMemory() { return m_Memory->data(); }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_Memory->size()); }
    const SPcmFormat& GetFormat() const { return m_Format; }

private:
    friend class cSoftwareMixer;
    std::shared_ptr<std::vector<uint8_t>> m_Memory;
    SPcmFormat m_Format;
    uint32_t m_Frames = 0;
    // Frames in 32.32 fixed point.
    uint64_t m_Position = 0;
    uint32_t m_Frequency = 0;
    int32_t m_Volume = 0;
    int32_t m_Pan = 0;
    bool m_Playing = false;
    bool m_Looping = false;
    // The frame at which playing stops even while looping; -1 for none.
    int64_t m_EndFrame = -1;
    // Moves with every change from outside, so a mix does not write back a cursor that was set meanwhile.
    uint32_t m_Generation = 0;
};

class cSoftwareMixer
{
public:
    static constexpr uint32_t kOutputRate = 44100;
    static constexpr uint32_t kOutputChannels = 2;
    static constexpr int32_t kSilence = -10000;

    cSoftwareMixer();
    // Empty when the format is not one a voice plays.
    std::shared_ptr<cMixerVoice> CreateVoice(const SPcmFormat& format, uint32_t bytes);
    // A voice over the same memory with its own cursor, volume, pan and frequency.
    std::shared_ptr<cMixerVoice> DuplicateVoice(const std::shared_ptr<cMixerVoice>& voice);
    void ReleaseVoice(const std::shared_ptr<cMixerVoice>& voice);

    void Play(cMixerVoice& voice, bool loop);
    void Stop(cMixerVoice& voice);
    bool IsPlaying(cMixerVoice& voice);
    void SetCursor(cMixerVoice& voice, uint32_t bytes);
    uint32_t GetCursor(cMixerVoice& voice);
    void SetVolume(cMixerVoice& voice, int32_t volume);
    void SetPan(cMixerVoice& voice, int32_t pan);
    void SetFrequency(cMixerVoice& voice, uint32_t frequency);
    int32_t GetVolume(cMixerVoice& voice);
    // Stops the voice when its cursor reaches this byte; a negative value removes the mark.
    void SetEndMark(cMixerVoice& voice, int64_t bytes);

    // Mixes the playing voices into interleaved stereo samples, advancing their cursors.
    void Mix(int16_t* output, uint32_t frames);
    uint32_t GetVoiceCount();

    // The gain of a level in hundredths of a decibel: 10^(level / 2000), 0 at -10000 and below.
    static float LevelToGain(int32_t level);

private:
    struct SVoiceSnapshot
    {
        std::shared_ptr<cMixerVoice> m_Voice;
        uint64_t m_Position;
        uint64_t m_Step;
        float m_Left;
        float m_Right;
        bool m_Looping;
        // 32.32 frames left before the voice stops; UINT64_MAX for never.
        uint64_t m_Remaining;
        uint32_t m_Generation;
        bool m_Ended;
    };
    void MixVoice(SVoiceSnapshot& snapshot, float* accumulator, uint32_t frames);

    std::mutex m_Lock;
    std::vector<std::shared_ptr<cMixerVoice>> m_Voices;
    std::vector<SVoiceSnapshot> m_Snapshots;
    std::vector<float> m_Accumulator;
};
} // namespace Tovra

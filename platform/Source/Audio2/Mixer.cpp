/*
 * Sums the playing voices into 16-bit stereo, in blocks of at most 1024 frames. For each block Mix
 * copies the voices' state under m_Lock, resamples and adds them into a float accumulator without
 * the lock, converts the sums, then takes the lock again to write the cursors back. Calls that
 * start, stop or move a voice raise its generation, and a cursor is not written back when that
 * number has changed. The snapshot list and accumulator are members used outside the lock, so one
 * thread at a time may run Mix.
 */
#include "platform/Source/Audio2/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE__) || defined(_M_X64)
#include <immintrin.h>
#endif

namespace Tovra
{
namespace
{
// More voices than this playing at once are not mixed; the copies are made before mixing starts and
// never grow while a mix runs.
constexpr uint32_t kMaxMixedVoices = 512;
// About 23 ms at 44100 Hz. Voice changes are picked up between blocks, so this bounds how late a
// new volume or a stop is heard within one Mix call.
constexpr uint32_t kMixBlockFrames = 1024;
constexpr uint32_t kLowestFrequency = 100;
constexpr uint32_t kHighestFrequency = 200000;
constexpr float kSideMix = 0.70710678f;

// Scales a little-endian sample to the range from -1 up to just under 1. One-byte samples are
// unsigned with 128 as the middle, so 0 gives -1.0 and 255 gives 127/128; wider ones are signed,
// so the bytes 00 80 give -32768 and thus -1.0.
[[gnu::always_inline]] inline float ReadMixerSample(const uint8_t* bytes, uint32_t size)
{
    switch (size)
    {
    case 1:
        return (static_cast<float>(bytes[0]) - 128.0f) / 128.0f;
    case 2:
        return static_cast<float>(static_cast<int16_t>(bytes[0] | (bytes[1] << 8))) / 32768.0f;
    case 3:
    {
        // The three bytes go into the top of the word so that the shift back by 8 carries the
        // sign: FF FF FF becomes FFFFFF00 and then -1.
        const int32_t value = static_cast<int32_t>((static_cast<uint32_t>(bytes[0]) << 8) |
                                                   (static_cast<uint32_t>(bytes[1]) << 16) |
                                                   (static_cast<uint32_t>(bytes[2]) << 24)) >>
                              8;
        return static_cast<float>(value) / 8388608.0f;
    }
    default:
    {
        const int32_t value = static_cast<int32_t>(
            static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
            (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
        return static_cast<float>(static_cast<double>(value) / 2147483648.0);
    }
    }
}

// One frame as a left and right pair: mono goes to both sides, further channels are folded in at -3 dB
// (the low-frequency channel of 5.1 and 7.1 layouts is left out).
void ReadMixerFrame(const uint8_t* frame, uint32_t channels, uint32_t size, float& left, float& right)
{
    if (channels == 1)
    {
        left = right = ReadMixerSample(frame, size);
        return;
    }
    left = ReadMixerSample(frame, size);
    right = ReadMixerSample(frame + size, size);
    for (uint32_t c = 2; c < channels; ++c)
    {
        if (c == 3 && channels >= 6)
            continue;
        const float value = ReadMixerSample(frame + c * size, size) * kSideMix;
        // In a six-channel frame index 2 goes to both sides, 4 to the left and 5 to the right. A
        // four-channel frame has no shared channel here: 2 goes left and 3 right. The sums may
        // pass 1.0; MixToOutputSample clamps them later.
        if (c == 2 && channels != 4)
        {
            left += value;
            right += value;
        }
        else if (c % 2 == 0)
            left += value;
        else
            right += value;
    }
}
} // namespace

cSoftwareMixer::cSoftwareMixer()
{
    m_Snapshots.reserve(kMaxMixedVoices);
    m_Accumulator.assign(kMixBlockFrames * kOutputChannels, 0.0f);
}

float cSoftwareMixer::LevelToGain(int32_t level)
{
    // The formula would still give 0.00001 at -10000; the cut makes it true zero. Between the
    // limits, -2000 gives 0.1 and -600 about 0.5.
    if (level <= kSilence)
        return 0.0f;
    if (level >= 0)
        return 1.0f;
    return static_cast<float>(std::pow(10.0, static_cast<double>(level) / 2000.0));
}

std::shared_ptr<cMixerVoice> cSoftwareMixer::CreateVoice(const SPcmFormat& format, uint32_t bytes)
{
    const uint32_t sampleBytes = format.m_BitsPerSample / 8u;
    // Later code divides by m_BlockAlign and takes m_Frames - 1 without checking. These tests keep
    // the alignment above zero and make the memory hold at least one whole frame.
    if (format.m_FormatTag != 1 || format.m_Channels < 1 || format.m_Channels > 8 ||
        format.m_BitsPerSample % 8 != 0 || sampleBytes < 1 || sampleBytes > 4 ||
        format.m_BlockAlign != format.m_Channels * sampleBytes || format.m_SamplesPerSec < kLowestFrequency ||
        format.m_SamplesPerSec > kHighestFrequency || bytes < format.m_BlockAlign)
        return nullptr;
    auto voice = std::make_shared<cMixerVoice>();
    voice->m_Memory = std::make_shared<std::vector<uint8_t>>(bytes, 0);
    voice->m_Format = format;
    // A trailing part of a frame is not played: 4099 bytes of 16-bit stereo give 1024 frames.
    voice->m_Frames = bytes / format.m_BlockAlign;
    voice->m_Frequency = format.m_SamplesPerSec;
    std::lock_guard<std::mutex> lock(m_Lock);
    // The mixer holds its own reference, so a voice stays alive until ReleaseVoice even if its
    // creator drops the pointer.
    m_Voices.push_back(voice);
    return voice;
}

std::shared_ptr<cMixerVoice> cSoftwareMixer::DuplicateVoice(const std::shared_ptr<cMixerVoice>& voice)
{
    if (!voice)
        return nullptr;
    auto copy = std::make_shared<cMixerVoice>();
    // Taken before the source is read, because its volume, pan and frequency change under this
    // lock. Cursor, playing state, looping and end mark are not copied: the duplicate begins
    // stopped at frame 0.
    std::lock_guard<std::mutex> lock(m_Lock);
    copy->m_Memory = voice->m_Memory;
    copy->m_Format = voice->m_Format;
    copy->m_Frames = voice->m_Frames;
    copy->m_Frequency = voice->m_Frequency;
    copy->m_Volume = voice->m_Volume;
    copy->m_Pan = voice->m_Pan;
    m_Voices.push_back(copy);
    return copy;
}

void cSoftwareMixer::ReleaseVoice(const std::shared_ptr<cMixerVoice>& voice)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    voice->m_Playing = false;
    // A mix running now may still hold this voice in a snapshot, which keeps its memory alive
    // until the block is done; the new generation stops that mix from writing to the voice.
    ++voice->m_Generation;
    m_Voices.erase(std::remove(m_Voices.begin(), m_Voices.end(), voice), m_Voices.end());
}

// Leaves the cursor where it is, so playing resumes from there. The raised generation also keeps a
// block already being mixed from marking the restarted voice as ended.
void cSoftwareMixer::Play(cMixerVoice& voice, bool loop)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    voice.m_Playing = true;
    voice.m_Looping = loop;
    ++voice.m_Generation;
}

void cSoftwareMixer::Stop(cMixerVoice& voice)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    voice.m_Playing = false;
    ++voice.m_Generation;
}

bool cSoftwareMixer::IsPlaying(cMixerVoice& voice)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return voice.m_Playing;
}

void cSoftwareMixer::SetCursor(cMixerVoice& voice, uint32_t bytes)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Rounds down to a whole frame and holds the cursor on the last one: with 4-byte frames, byte
    // 10 is frame 2.
    const uint32_t frame = std::min(bytes / voice.m_Format.m_BlockAlign, voice.m_Frames - 1);
    voice.m_Position = static_cast<uint64_t>(frame) << 32;
    ++voice.m_Generation;
}

uint32_t cSoftwareMixer::GetCursor(cMixerVoice& voice)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Drops the fraction. The value moves on when Mix writes a block back, so it advances in steps
    // and not sample by sample.
    return static_cast<uint32_t>(voice.m_Position >> 32) * voice.m_Format.m_BlockAlign;
}

void cSoftwareMixer::SetVolume(cMixerVoice& voice, int32_t volume)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // No generation change is needed for volume, pan or frequency: Mix reads them for the next
    // block and does not write them back.
    voice.m_Volume = std::clamp(volume, kSilence, 0);
}

void cSoftwareMixer::SetPan(cMixerVoice& voice, int32_t pan)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    voice.m_Pan = std::clamp(pan, kSilence, -kSilence);
}

void cSoftwareMixer::SetFrequency(cMixerVoice& voice, uint32_t frequency)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // The lower bound also keeps the step in Mix above zero, so a playing voice moves on.
    voice.m_Frequency = std::clamp(frequency, kLowestFrequency, kHighestFrequency);
}

int32_t cSoftwareMixer::GetVolume(cMixerVoice& voice)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return voice.m_Volume;
}

void cSoftwareMixer::SetEndMark(cMixerVoice& voice, int64_t bytes)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Unlike the cursor, the mark may equal m_Frames, one past the last frame, which means the
    // very end of the memory.
    voice.m_EndFrame = bytes < 0 ? -1 : std::min<int64_t>(bytes / voice.m_Format.m_BlockAlign, voice.m_Frames);
    ++voice.m_Generation;
}

uint32_t cSoftwareMixer::GetVoiceCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return static_cast<uint32_t>(m_Voices.size());
}

namespace
{
// The common layouts read with their channel count and sample size known, so the loop below has no call or
// switch per frame; Channels 0 stands for any layout, read as ReadMixerFrame reads it.
template <uint32_t Channels, uint32_t Size>
[[gnu::always_inline]] inline void ReadKnownFrame(const uint8_t* frame, uint32_t channels, uint32_t size,
                                                  float& left, float& right)
{
    if constexpr (Channels == 0)
        ReadMixerFrame(frame, channels, size, left, right);
    else if constexpr (Channels == 1)
        left = right = ReadMixerSample(frame, Size);
    else
    {
        left = ReadMixerSample(frame, Size);
        right = ReadMixerSample(frame + Size, Size);
    }
}

// Resamples by linear interpolation, with the cursor in 32.32 fixed point. A 22050 Hz voice has a
// step of half a frame: it reads positions 0, 0.5, 1 and so on, and each second output frame is
// the mean of two neighbours. The results are added to what earlier voices left in the
// accumulator.
template <uint32_t Channels, uint32_t Size>
void MixVoiceFrames(const uint8_t* memory, const SPcmFormat& format, uint32_t count, bool looping,
                    float gainLeft, float gainRight, uint64_t step, uint64_t& position, uint64_t& remaining,
                    bool& ended, float* accumulator, uint32_t frames)
{
    const uint32_t channels = format.m_Channels;
    const uint32_t size = format.m_BitsPerSample / 8u;
    const uint32_t align = format.m_BlockAlign;
    const uint64_t length = static_cast<uint64_t>(count) << 32;
    for (uint32_t n = 0; n < frames; ++n)
    {
        if (remaining == 0)
        {
            ended = true;
            break;
        }
        const uint32_t index = static_cast<uint32_t>(position >> 32);
        // The cast keeps the low 32 bits, the part of the position between two frames.
        const float fraction = static_cast<float>(static_cast<uint32_t>(position)) * (1.0f / 4294967296.0f);
        float left = 0.0f;
        float right = 0.0f;
        ReadKnownFrame<Channels, Size>(memory + static_cast<size_t>(index) * align, channels, size, left,
                                       right);
        // At 44100 Hz the step is exactly one frame, so a cursor set to a whole frame stays on
        // whole frames and the second read is skipped.
        if (fraction != 0.0f)
        {
            uint32_t next = index + 1;
            // The last frame has no successor in memory. A looping voice blends towards frame 0 so
            // the seam is smooth; a one-shot voice blends with itself.
            if (next >= count)
                next = looping ? 0 : index;
            float nextLeft = 0.0f;
            float nextRight = 0.0f;
            ReadKnownFrame<Channels, Size>(memory + static_cast<size_t>(next) * align, channels, size,
                                           nextLeft, nextRight);
            left += (nextLeft - left) * fraction;
            right += (nextRight - right) * fraction;
        }
        accumulator[2 * n] += left * gainLeft;
        accumulator[2 * n + 1] += right * gainRight;
        position += step;
        // Stops at zero because the value is unsigned and would otherwise wrap to a huge distance.
        // UINT64_MAX is set afresh for each block, and 1024 steps cannot use it up.
        remaining = remaining > step ? remaining - step : 0;
        if (position >= length)
        {
            if (!looping)
            {
                ended = true;
                // A voice that played out is rewound, so the next Play begins at its start.
                position = 0;
                break;
            }
            // A remainder and not one subtraction, because a step can be longer than the loop: at
            // 200000 Hz it is about 4.5 frames.
            position %= length;
        }
    }
}

// The sum as 16-bit output: clamped, then rounded to nearest (even on a tie) as lrint rounds in the default
// mode, which the SSE conversion does without a library call per sample.
[[gnu::always_inline]] inline int16_t MixToOutputSample(float sum)
{
    // std::clamp's comparisons, written out: the call is not inlined in every build.
    const float scaled = sum * 32768.0f;
    // A sum of 1.0 scales to 32768, one more than int16_t holds, so the upper bound is 32767 while
    // the lower reaches -32768.
    const float limited = scaled < -32768.0f ? -32768.0f : (32767.0f < scaled ? 32767.0f : scaled);
#if defined(__SSE__) || defined(_M_X64)
    return static_cast<int16_t>(_mm_cvtss_si32(_mm_set_ss(limited)));
#else
    return static_cast<int16_t>(std::lrint(limited));
#endif
}
} // namespace

void cSoftwareMixer::MixVoice(SVoiceSnapshot& snapshot, float* accumulator, uint32_t frames)
{
    // Memory, format and frame count are set when the voice is made and not changed by the mixer
    // afterwards, so they are read without the lock. What can change comes from the snapshot.
    const cMixerVoice& voice = *snapshot.m_Voice;
    const uint8_t* memory = voice.m_Memory->data();
    const SPcmFormat& format = voice.m_Format;
    uint64_t position = snapshot.m_Position;
    uint64_t remaining = snapshot.m_Remaining;
    bool ended = snapshot.m_Ended;
    // The layout is chosen once per voice and block, outside the frame loop; layouts not listed
    // take the general reader.
    auto mix = [&](auto frameMixer)
    {
        frameMixer(memory, format, voice.m_Frames, snapshot.m_Looping, snapshot.m_Left, snapshot.m_Right,
                   snapshot.m_Step, position, remaining, ended, accumulator, frames);
    };
    const uint32_t size = format.m_BitsPerSample / 8u;
    if (format.m_Channels == 2 && size == 2)
        mix(MixVoiceFrames<2, 2>);
    else if (format.m_Channels == 1 && size == 2)
        mix(MixVoiceFrames<1, 2>);
    else if (format.m_Channels == 2 && size == 1)
        mix(MixVoiceFrames<2, 1>);
    else if (format.m_Channels == 1 && size == 1)
        mix(MixVoiceFrames<1, 1>);
    else
        mix(MixVoiceFrames<0, 0>);
    snapshot.m_Position = position;
    snapshot.m_Remaining = remaining;
    snapshot.m_Ended = ended;
}

void cSoftwareMixer::Mix(int16_t* output, uint32_t frames)
{
    while (frames > 0)
    {
        const uint32_t block = std::min(frames, kMixBlockFrames);
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Snapshots.clear();
            for (const std::shared_ptr<cMixerVoice>& voice : m_Voices)
            {
                // Voices beyond the limit are passed over for this block and their cursors stand
                // still. The limit equals the reserved capacity, so push_back does not allocate
                // under the lock.
                if (!voice->m_Playing || m_Snapshots.size() >= kMaxMixedVoices)
                    continue;
                SVoiceSnapshot snapshot;
                snapshot.m_Voice = voice;
                snapshot.m_Position = voice->m_Position;
                // Source frames per output frame in 32.32: 88200 Hz gives exactly 2.0.
                snapshot.m_Step = (static_cast<uint64_t>(voice->m_Frequency) << 32) / kOutputRate;
                // A positive pan lowers the left side and a negative one the right. Volume -600
                // with pan 1000 gives levels of -1600 left and -600 right.
                snapshot.m_Left = LevelToGain(voice->m_Volume - std::max(voice->m_Pan, 0));
                snapshot.m_Right = LevelToGain(voice->m_Volume + std::min(voice->m_Pan, 0));
                snapshot.m_Looping = voice->m_Looping;
                snapshot.m_Generation = voice->m_Generation;
                snapshot.m_Ended = false;
                snapshot.m_Remaining = UINT64_MAX;
                const uint64_t length = static_cast<uint64_t>(voice->m_Frames) << 32;
                if (voice->m_EndFrame >= 0)
                {
                    const uint64_t end = static_cast<uint64_t>(voice->m_EndFrame) << 32;
                    // A mark behind the cursor is reached through the loop point: with 1000
                    // frames, a cursor at 900 and a mark at 200, 300 frames remain.
                    snapshot.m_Remaining =
                        end >= voice->m_Position ? end - voice->m_Position : end + length - voice->m_Position;
                }
                m_Snapshots.push_back(std::move(snapshot));
            }
        }
        if (m_Snapshots.empty())
        {
            // Silence, as the sum below would give it, without summing: the device asks for it all the time
            // nothing plays.
            std::fill(output, output + block * kOutputChannels, int16_t{0});
            output += block * kOutputChannels;
            frames -= block;
            continue;
        }
        std::fill(m_Accumulator.begin(), m_Accumulator.begin() + block * kOutputChannels, 0.0f);
        for (SVoiceSnapshot& snapshot : m_Snapshots)
            MixVoice(snapshot, m_Accumulator.data(), block);
        const float* const sums = m_Accumulator.data();
        for (uint32_t i = 0; i < block * kOutputChannels; ++i)
            output[i] = MixToOutputSample(sums[i]);
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            for (SVoiceSnapshot& snapshot : m_Snapshots)
            {
                cMixerVoice& voice = *snapshot.m_Voice;
                // Someone started, stopped, moved or released the voice during the mix, and their
                // state wins over the cursor computed here.
                if (voice.m_Generation != snapshot.m_Generation)
                    continue;
                voice.m_Position = snapshot.m_Position;
                if (snapshot.m_Ended)
                {
                    voice.m_Playing = false;
                    // The mark is used up, so it cannot cut off a later Play.
                    voice.m_EndFrame = -1;
                }
            }
        }
        // Drops the references now, outside the lock, so a voice released during the mix is not
        // kept until the next block.
        m_Snapshots.clear();
        output += block * kOutputChannels;
        frames -= block;
    }
}
} // namespace Tovra

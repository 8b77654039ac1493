// The audio system, its buffers and the mixer in manual mode: the test steps the system and pulls the mix,
// so every sample that would reach the speakers can be compared with what was loaded.

#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/Source/Audio2/AudioSystem.h"
#include "platform/Source/Audio2/Mixer.h"
#include "platform/Source/Audio2/SoundBuffer.h"
#include "platform/Source/Audio2/VorbisDecoder.h"
#include "platform/Source/Platform/CrashGuard.h"
#include "platform/Source/Threads/Thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/SoundFixtures.h"

namespace
{
using namespace Tovra;
using namespace Tovra::Test;

// A file that stops giving bytes past a position, as a damaged disk or package would.
class CFailingAudioFile final : public CForwardingAudioFile
{
public:
    CFailingAudioFile(std::shared_ptr<IAudioFile> inner, uint64_t limit) : CForwardingAudioFile(std::move(inner)), m_Limit(limit) {}
    uint32_t Read(void* buffer, uint32_t count) override { return m_Inner->Tell() >= m_Limit ? 0 : m_Inner->Read(buffer, count); }

private:
    uint64_t m_Limit;
};

class CFailingFileSystem final : public IAudioFileSystem
{
public:
    CMemoryAudioFileSystem m_Files;
    uint64_t m_Limit = UINT64_MAX;
    std::shared_ptr<IAudioFile> Open(const std::string& name) override
    {
        std::shared_ptr<IAudioFile> file = m_Files.Open(name);
        return file ? std::make_shared<CFailingAudioFile>(file, m_Limit) : nullptr;
    }
};

class AudioSystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        cDSAudioSystem::SetManualOutput(true);
        m_Files = std::make_shared<CFailingFileSystem>();
        m_System = IAudioSystem::Create();
        ASSERT_TRUE(m_System->Initialize(nullptr));
        m_System->SetFileSystem(m_Files);
        m_Output = std::dynamic_pointer_cast<cDSAudioSystem>(m_System);
    }
    void TearDown() override
    {
        m_System->Deinitialize();
        m_System.reset();
    }
    void Put(const std::string& name, const std::string& bytes) { m_Files->m_Files.m_Files[name] = bytes; }
    std::vector<int16_t> Run(double seconds)
    {
        std::vector<int16_t> out;
        m_Output->RunManual(seconds, out);
        return out;
    }
    static std::shared_ptr<cSoundBuffer> BufferOf(const std::shared_ptr<ISoundControler>& sound)
    {
        return static_cast<cSoundControler*>(sound.get())->GetBuffer();
    }
    // The left (or right) channel of a stereo mix.
    static std::vector<int16_t> Side(const std::vector<int16_t>& mix, int side)
    {
        std::vector<int16_t> out;
        for (size_t i = side; i < mix.size(); i += 2)
            out.push_back(mix[i]);
        return out;
    }

    std::shared_ptr<CFailingFileSystem> m_Files;
    std::shared_ptr<IAudioSystem> m_System;
    std::shared_ptr<cDSAudioSystem> m_Output;
};

TEST(AudioLevels, VolumesAndPansInHundredthsOfADecibel)
{
    const std::pair<float, int32_t> volumes[] = {{1.0f, 0}, {0.5f, -693}, {0.1f, -2302}, {0.0f, -10000},
                                                 {0.00001f, -10000}, {-1.0f, -10000}, {2.0f, 0}};
    for (const auto& [volume, level] : volumes)
        EXPECT_EQ(VolumeToDecibels(volume), level) << volume;
    const std::pair<float, int32_t> pans[] = {{-1.0f, -10000}, {1.0f, 10000}, {0.5f, 693}, {-0.5f, -693}, {0.0f, 0}};
    for (const auto& [pan, level] : pans)
        EXPECT_EQ(PanToDecibels(pan), level) << pan;
    EXPECT_EQ(cSoftwareMixer::LevelToGain(-10000), 0.0f);
    EXPECT_EQ(cSoftwareMixer::LevelToGain(0), 1.0f);
}

TEST(AudioMixer, ReadsEveryFormatAVoiceMayHave)
{
    // One frame repeated: what each sample size and channel layout gives on the two output sides. Further
    // channels are folded in at -3 dB (0.7071): a centre to both sides, the 5.1 and 7.1 low-frequency
    // channel left out, surround and back channels to their own side.
    struct SCase
    {
        const char* m_Name;
        uint16_t m_Bits;
        std::vector<int64_t> m_Frame;
        int32_t m_Left;
        int32_t m_Right;
    };
    const SCase cases[] = {
        {"8-bit mono", 8, {0xC0}, 16384, 16384},
        {"8-bit stereo", 8, {0x40, 0xA0}, -16384, 8192},
        {"16-bit stereo", 16, {8192, -8192}, 8192, -8192},
        {"24-bit stereo", 24, {0x200000, -0x100000}, 8192, -4096},
        {"32-bit mono", 32, {0x40000000}, 16384, 16384},
        {"32-bit stereo", 32, {-0x20000000, 0x10000000}, -8192, 4096},
        {"quad", 16, {1000, 2000, 800, 1600}, 1566, 3131},
        {"5.1", 16, {1000, 2000, 4000, 30000, 800, 1600}, 4394, 5960},
        {"7.1", 16, {1000, 2000, 4000, 30000, 800, 1600, 400, 200}, 4677, 6101},
        {"3 channels", 16, {1000, 2000, 4000}, 3828, 4828},
    };
    for (const SCase& entry : cases)
    {
        SPcmFormat format = MakePcm16Format(static_cast<uint16_t>(entry.m_Frame.size()), 44100);
        format.m_BitsPerSample = entry.m_Bits;
        format.m_BlockAlign = static_cast<uint16_t>(format.m_Channels * entry.m_Bits / 8);
        format.m_AvgBytesPerSec = format.m_BlockAlign * 44100u;
        cSoftwareMixer mixer;
        std::shared_ptr<cMixerVoice> voice = mixer.CreateVoice(format, format.m_BlockAlign * 16u);
        ASSERT_TRUE(voice) << entry.m_Name;
        for (uint32_t frame = 0; frame < 16; ++frame)
            for (size_t c = 0; c < entry.m_Frame.size(); ++c)
                for (uint32_t b = 0; b < entry.m_Bits / 8u; ++b)
                    voice->GetMemory()[frame * format.m_BlockAlign + c * entry.m_Bits / 8 + b] =
                        static_cast<uint8_t>((static_cast<uint64_t>(entry.m_Frame[c]) >> (8 * b)) & 0xFF);
        mixer.Play(*voice, true);
        std::vector<int16_t> out(2 * 40);
        mixer.Mix(out.data(), 40);
        for (size_t i = 0; i < out.size(); i += 2)
        {
            ASSERT_NEAR(out[i], entry.m_Left, 1) << entry.m_Name << " frame " << i / 2;
            ASSERT_NEAR(out[i + 1], entry.m_Right, 1) << entry.m_Name << " frame " << i / 2;
        }
    }
}

TEST(AudioMixer, PlaysAVoiceAtItsOwnFrequencyBetweenItsSamples)
{
    // A ramp at half the output rate: every second output frame falls between two samples.
    cSoftwareMixer mixer;
    std::shared_ptr<cMixerVoice> voice = mixer.CreateVoice(MakePcm16Format(1, 22050), 2 * 100);
    ASSERT_TRUE(voice);
    for (int i = 0; i < 100; ++i)
    {
        const uint16_t value = static_cast<uint16_t>(i * 200);
        voice->GetMemory()[2 * i] = static_cast<uint8_t>(value & 0xFF);
        voice->GetMemory()[2 * i + 1] = static_cast<uint8_t>(value >> 8);
    }
    mixer.Play(*voice, false);
    std::vector<int16_t> out(2 * 250);
    mixer.Mix(out.data(), 250);
    for (int n = 0; n < 198; ++n)
        ASSERT_NEAR(out[2 * n], n * 100, 1) << n;
    // Not looped: the voice stops after its last sample, the rest is silence.
    for (int n = 200; n < 250; ++n)
        ASSERT_EQ(out[2 * n], 0) << n;
    EXPECT_FALSE(mixer.IsPlaying(*voice));
    // Twice the rate: every second sample.
    mixer.SetFrequency(*voice, 44100 * 2);
    mixer.SetCursor(*voice, 0);
    mixer.Play(*voice, false);
    mixer.Mix(out.data(), 20);
    for (int n = 0; n < 20; ++n)
        ASSERT_NEAR(out[2 * n], n * 400, 1) << n;
}

// One wave in every sample size and in mono and stereo (both sides alike) reads as the same values, so the
// layouts the mixer reads in loops of their own must mix, between samples and across the loop's end, to
// the bit what the general reader (24 and 32 bits) mixes.
TEST(AudioMixer, EveryLayoutOfOneWaveMixesToTheSameSamples)
{
    constexpr uint32_t kFrames = 37;
    // 8-bit steps (multiples of 256 in 16 bits): exact in every size.
    auto sample = [](uint32_t frame) { return static_cast<int32_t>((frame * 53u) % 255u) - 127; };
    struct SLayout
    {
        uint16_t m_Channels;
        uint16_t m_Bits;
    };
    const SLayout layouts[] = {{1, 16}, {2, 16}, {1, 8}, {2, 8}, {1, 24}, {2, 32}};
    std::vector<int16_t> reference;
    for (const SLayout& layout : layouts)
    {
        const uint32_t size = layout.m_Bits / 8u;
        SPcmFormat format = MakePcm16Format(layout.m_Channels, 30000);
        format.m_BitsPerSample = layout.m_Bits;
        format.m_BlockAlign = static_cast<uint16_t>(layout.m_Channels * size);
        format.m_AvgBytesPerSec = format.m_BlockAlign * 30000u;
        cSoftwareMixer mixer;
        std::shared_ptr<cMixerVoice> voice = mixer.CreateVoice(format, format.m_BlockAlign * kFrames);
        ASSERT_TRUE(voice);
        for (uint32_t frame = 0; frame < kFrames; ++frame)
        {
            const int32_t value = sample(frame);
            // The sample's top byte is the 8-bit step; 8-bit samples are unsigned around 128.
            const uint32_t stored = size == 1 ? static_cast<uint32_t>(value + 128)
                                              : static_cast<uint32_t>(value) << (8 * (size - 1));
            for (uint32_t c = 0; c < layout.m_Channels; ++c)
                for (uint32_t b = 0; b < size; ++b)
                    voice->GetMemory()[frame * format.m_BlockAlign + c * size + b] =
                        static_cast<uint8_t>((stored >> (8 * b)) & 0xFF);
        }
        mixer.SetPan(*voice, -700);
        mixer.SetVolume(*voice, -300);
        mixer.Play(*voice, true);
        std::vector<int16_t> out(2 * 150);
        mixer.Mix(out.data(), 150);
        if (reference.empty())
        {
            reference = out;
            EXPECT_NE(std::count(out.begin(), out.end(), int16_t{0}), static_cast<ptrdiff_t>(out.size()));
            continue;
        }
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], reference[i])
                << layout.m_Channels << " channels of " << layout.m_Bits << " bits, sample " << i;
    }
}

// With nothing playing (no voice, a voice never started, a voice that ended) every frame asked for is zero,
// over several of the mixer's blocks and whatever the buffer held.
TEST(AudioMixer, NothingPlayingMixesSilenceIntoEveryFrame)
{
    cSoftwareMixer mixer;
    std::vector<int16_t> out(2 * 5000, 0x5A5A);
    mixer.Mix(out.data(), 5000);
    EXPECT_EQ(std::count(out.begin(), out.end(), int16_t{0}), static_cast<ptrdiff_t>(out.size()));

    std::shared_ptr<cMixerVoice> voice = mixer.CreateVoice(MakePcm16Format(1, 44100), 2 * 100);
    ASSERT_TRUE(voice);
    std::fill(voice->GetMemory(), voice->GetMemory() + 2 * 100, uint8_t{0x40});
    std::fill(out.begin(), out.end(), int16_t{0x5A5A});
    mixer.Mix(out.data(), 5000);
    EXPECT_EQ(std::count(out.begin(), out.end(), int16_t{0}), static_cast<ptrdiff_t>(out.size()));

    // Played once: its 100 frames sound, then silence to the end, in this call and the next.
    mixer.Play(*voice, false);
    std::fill(out.begin(), out.end(), int16_t{0x5A5A});
    mixer.Mix(out.data(), 5000);
    EXPECT_NE(out[0], 0);
    EXPECT_EQ(std::count(out.begin() + 2 * 100, out.end(), int16_t{0}), static_cast<ptrdiff_t>(out.size() - 2 * 100));
    std::fill(out.begin(), out.end(), int16_t{0x5A5A});
    mixer.Mix(out.data(), 5000);
    EXPECT_EQ(std::count(out.begin(), out.end(), int16_t{0}), static_cast<ptrdiff_t>(out.size()));
}

TEST_F(AudioSystemTest, VolumeAndPanScaleTheMixByTheOutputsLaws)
{
    // A full-scale square wave, mono.
    std::vector<int16_t> square(4410);
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = (i / 50) % 2 ? 32767 : -32767;
    Put("square.wav", MakeWave16(1, 44100, square));
    std::shared_ptr<ISoundControler> sound = m_System->CreateSound("square.wav", false);
    ASSERT_TRUE(sound);
    sound->SetVolume(0.35f);
    sound->SetLooped(true);
    ASSERT_TRUE(sound->Play());
    auto peak = [](const std::vector<int16_t>& side)
    {
        int32_t loudest = 0;
        for (int16_t sample : side)
            loudest = std::max(loudest, std::abs(static_cast<int32_t>(sample)));
        return loudest / 32767.0;
    };
    std::vector<int16_t> mix = Run(0.05);
    EXPECT_NEAR(peak(Side(mix, 0)), 0.2989, 0.0005);
    EXPECT_NEAR(peak(Side(mix, 1)), 0.2989, 0.0005);
    sound->SetPan(0.5f);
    mix = Run(0.05);
    EXPECT_NEAR(peak(Side(mix, 0)), 0.1346, 0.0005);
    EXPECT_NEAR(peak(Side(mix, 1)), 0.2989, 0.0005);
}

TEST_F(AudioSystemTest, LongSoundsStreamOnlyPastTheirLimits)
{
    struct SCase
    {
        uint32_t m_Bytes;
        bool m_Wish;
        bool m_Streamed;
    };
    const SCase cases[] = {
        {262144, true, false}, {262145, true, true}, {262145, false, false}, {5242880, false, false}, {5242881, false, true},
    };
    for (const SCase& entry : cases)
    {
        SWaveLayout layout;
        layout.m_Channels = 1;
        layout.m_Bits = 8;
        Put("sized.wav", MakeWave(layout, std::string(entry.m_Bytes, '\x80')));
        std::shared_ptr<ISoundControler> sound = m_System->CreateSound("sized.wav", entry.m_Wish);
        ASSERT_TRUE(sound) << entry.m_Bytes;
        EXPECT_EQ(BufferOf(sound)->IsStreamed(), entry.m_Streamed) << entry.m_Bytes << " " << entry.m_Wish;
        EXPECT_EQ(BufferOf(sound)->GetHardwareSize(), entry.m_Streamed ? 262144u : entry.m_Bytes + (entry.m_Bytes & 1));
    }
}

TEST_F(AudioSystemTest, ALoopedWaveRepeatsSampleExact)
{
    const std::vector<int16_t> tone = MakeTone(1000, 1);
    Put("loop.wav", MakeWave16(1, 44100, tone));
    std::shared_ptr<ISoundControler> sound = m_System->CreateSound("loop.wav", false);
    ASSERT_TRUE(sound);
    sound->SetLooped(true);
    ASSERT_TRUE(sound->Play());
    const std::vector<int16_t> left = Side(Run(0.1), 0);
    ASSERT_EQ(left.size(), 4410u);
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_EQ(left[i], tone[i % tone.size()]) << i;
}

// A stereo Vorbis sound and what the bare decoder gives for it.
struct SDecodedVorbis
{
    std::string m_File;
    std::vector<int16_t> m_Samples;
};

SDecodedVorbis MakeDecodedVorbis(uint32_t frames)
{
    SDecodedVorbis result;
    result.m_File = MakeVorbis(2, 44100, MakeTone(frames, 2, frames));
    cVorbisDecoder decoder;
    decoder.Init(std::make_shared<CMemoryAudioFile>("bare", result.m_File));
    result.m_Samples.resize(decoder.GetDataSize() / 2);
    uint32_t got = 0;
    decoder.Read(result.m_Samples.data(), decoder.GetDataSize(), got);
    result.m_Samples.resize(got / 2);
    return result;
}

TEST_F(AudioSystemTest, ALoopedStreamContinuesWithoutAGap)
{
    const SDecodedVorbis vorbis = MakeDecodedVorbis(90000);
    Put("music.ogg", vorbis.m_File);
    std::shared_ptr<ISoundControler> sound = m_System->CreateSound("music.ogg", true);
    ASSERT_TRUE(sound);
    ASSERT_TRUE(BufferOf(sound)->IsStreamed());
    sound->SetLooped(true);
    ASSERT_TRUE(sound->Play());
    const std::vector<int16_t> mix = Run(5.0);
    ASSERT_EQ(mix.size(), 2u * 220500);
    for (size_t i = 0; i < mix.size(); ++i)
        ASSERT_EQ(mix[i], vorbis.m_Samples[i % vorbis.m_Samples.size()]) << "sample " << i;
    EXPECT_TRUE(sound->IsPlaying());
}

TEST_F(AudioSystemTest, AStreamThatIsNotLoopedEndsWithItsLastSample)
{
    // 75,000 frames end while the first half is refilled (the part once lost), 100,000 in the second.
    for (uint32_t frames : {75000u, 100000u})
    {
        const SDecodedVorbis vorbis = MakeDecodedVorbis(frames);
        Put("music.ogg", vorbis.m_File);
        std::shared_ptr<ISoundControler> sound = m_System->CreateSound("music.ogg", true);
        ASSERT_TRUE(sound);
        ASSERT_TRUE(sound->Play());
        const std::vector<int16_t> mix = Run(3.0);
        const size_t count = vorbis.m_Samples.size();
        ASSERT_GT(mix.size(), count);
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(mix[i], vorbis.m_Samples[i]) << frames << " sample " << i;
        for (size_t i = count; i < mix.size(); ++i)
            ASSERT_EQ(mix[i], 0) << frames << " sample " << i;
        EXPECT_FALSE(sound->IsPlaying());
        Run(0.01);
        EXPECT_EQ(m_Output->GetActiveCount(), 0u);
    }
}

TEST_F(AudioSystemTest, AFailedRefillEndsTheSoundInSilence)
{
    // IMA4 streams refill from the file; the file stops giving bytes part-way.
    const std::vector<int16_t> tone = MakeTone(64 * 3000, 1);
    const std::string file = MakeCafIma4(1, 44100, tone);
    Put("broken.caf", file);
    m_Files->m_Limit = file.size() * 4 / 5;
    std::shared_ptr<ISoundControler> sound = m_System->CreateSound("broken.caf", true);
    ASSERT_TRUE(sound);
    sound->SetLooped(true);
    ASSERT_TRUE(sound->Play());
    const std::vector<int16_t> mix = Run(6.0);
    EXPECT_FALSE(sound->IsPlaying());
    // Whatever played, the last second is silence: nothing old was looped.
    for (size_t i = mix.size() - 88200; i < mix.size(); ++i)
        ASSERT_EQ(mix[i], 0) << i;
}

TEST_F(AudioSystemTest, FadeOutOverTwoSecondsTakesAboutFiveHundredSteps)
{
    Put("tone.wav", MakeWave16(1, 44100, MakeTone(4410, 1)));
    std::shared_ptr<ISoundControler> sound = m_System->CreateSound("tone.wav", false);
    ASSERT_TRUE(sound);
    sound->SetLooped(true);
    sound->Play();
    m_System->FadeOut(2.0f);
    for (int i = 0; i < 495; ++i)
        m_System->Update();
    EXPECT_GT(m_Output->GetFadeLevel(), 0.0f);
    for (int i = 0; i < 10; ++i)
        m_System->Update();
    EXPECT_EQ(m_Output->GetFadeLevel(), 0.0f);
    for (int16_t sample : Run(0.02))
        ASSERT_EQ(sample, 0);
    m_System->FadeIn(0.0f);
    EXPECT_EQ(m_Output->GetFadeLevel(), 1.0f);
    m_System->FadeOut(0.0f);
    for (int16_t sample : Run(0.02))
        ASSERT_EQ(sample, 0);
}

// A file the main thread opens for a new sound: the open waits until the test lets it go on.
class CSlowOpeningFileSystem final : public IAudioFileSystem
{
public:
    std::shared_ptr<IAudioFile> Open(const std::string& name) override
    {
        {
            std::unique_lock<std::mutex> lock(m_Lock);
            m_Opening = true;
            m_Changed.notify_all();
            m_Changed.wait(lock, [this] { return m_Go; });
        }
        return m_Files.Open(name);
    }
    void WaitUntilOpening()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Changed.wait(lock, [this] { return m_Opening; });
    }
    void Go()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Go = true;
        m_Changed.notify_all();
    }

    CMemoryAudioFileSystem m_Files;

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Opening = false;
    bool m_Go = false;
};

// A sound is opened and decoded without the audio lock, which the working thread takes for every step: a
// script of many samples would hold it up load after load.
TEST_F(AudioSystemTest, ASoundIsLoadedWithoutTheAudioLock)
{
    auto files = std::make_shared<CSlowOpeningFileSystem>();
    SWaveLayout layout;
    files->m_Files.m_Files["slow.wav"] = MakeWave(layout, std::string(4000, '\x40'));
    m_System->SetFileSystem(files);
    std::shared_ptr<ISoundControler> sound;
    std::thread creator([&] { sound = m_System->CreateSound("slow.wav", false); });
    files->WaitUntilOpening();
    const bool free = m_Output->GetLock().TryLock();
    if (free)
        m_Output->GetLock().Unlock();
    files->Go();
    creator.join();
    EXPECT_TRUE(free) << "the lock was held across the load";
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sound->Play());
}

TEST_F(AudioSystemTest, OnlyOneSystemIsInitialisedAtATime)
{
    CCapturedLog log;
    std::shared_ptr<IAudioSystem> second = IAudioSystem::Create();
    EXPECT_FALSE(second->Initialize(nullptr));
    EXPECT_EQ(log.CountLetter('e') + log.CountLetter('w'), 0);
    EXPECT_FALSE(second->CreateSound("anything.wav", false));
}

TEST_F(AudioSystemTest, BuffersLiveWhileTheirControllersDo)
{
    Put("short.wav", MakeWave16(2, 44100, MakeTone(441, 2)));
    std::shared_ptr<ISoundControler> sound = m_System->CreateSound("short.wav", false);
    ASSERT_TRUE(sound);
    ASSERT_TRUE(sound->Play());
    EXPECT_EQ(m_Output->GetActiveCount(), 1u);
    // Played to its end: stopped, rewound, out of the active list.
    Run(0.02);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(m_Output->GetActiveCount(), 0u);
    EXPECT_EQ(sound->GetPosition(), 0.0f);
    ASSERT_TRUE(sound->Play());
    EXPECT_EQ(m_Output->GetActiveCount(), 1u);
    // Dropped while playing: released at the next step.
    EXPECT_EQ(m_Output->GetMixer()->GetVoiceCount(), 1u);
    sound.reset();
    m_System->Update();
    EXPECT_EQ(m_Output->GetBufferCount(), 0u);
    EXPECT_EQ(m_Output->GetMixer()->GetVoiceCount(), 0u);
    CCapturedLog log;
    EXPECT_FALSE(m_System->CreateSound("missing.wav", false));
    EXPECT_TRUE(log.HasLine("Can't load audio file 'missing.wav'"));
    Put("noise.bin", std::string(100, 'x'));
    EXPECT_FALSE(m_System->CreateSound("noise.bin", false));
    EXPECT_TRUE(log.HasLine("Can't find decoder for file 'noise.bin'"));
}

TEST_F(AudioSystemTest, PlayPositionsRoundDownToAWholeFrame)
{
    // 2,000 frames are loaded whole; 80,000 (320,000 bytes, asked to stream) stream.
    for (uint32_t frames : {2000u, 80000u})
    {
        const std::vector<int16_t> tone = MakeTone(frames, 2);
        Put("stereo.wav", MakeWave16(2, 44100, tone));
        std::shared_ptr<ISoundControler> sound = m_System->CreateSound("stereo.wav", true);
        ASSERT_TRUE(sound);
        ASSERT_EQ(BufferOf(sound)->IsStreamed(), frames > 2000u);
        // 0.0001 s is 17.64 bytes: the sound starts at frame 4, never between the channels of a frame.
        ASSERT_TRUE(sound->PlayFrom(0.0001f));
        const std::vector<int16_t> mix = Run(0.001);
        for (size_t i = 0; i < mix.size(); ++i)
            ASSERT_EQ(mix[i], tone[8 + i]) << frames << " frames, sample " << i;
        sound->Stop();
    }
}

TEST_F(AudioSystemTest, AMasterVolumeChangeWaitsForTheWorkingThreadsStep)
{
    // The volume is applied to every buffer of the list the working thread frees buffers from: while a step
    // holds the system lock, a change waits for it.
    Put("tone.wav", MakeWave16(1, 44100, MakeTone(4410, 1)));
    std::shared_ptr<ISoundControler> sound = m_System->CreateSound("tone.wav", false);
    ASSERT_TRUE(sound);
    std::atomic<bool> applied{false};
    std::thread change;
    {
        ScopedLock step(m_Output->GetLock());
        change = std::thread(
            [&]()
            {
                m_System->SetMasterVolume(0.5f);
                applied.store(true);
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(applied.load());
    }
    change.join();
    EXPECT_TRUE(applied.load());
    auto* buffer = static_cast<cDSSoundBuffer*>(BufferOf(sound).get());
    EXPECT_EQ(m_Output->GetMixer()->GetVolume(*buffer->GetVoice()), -693);
}

TEST_F(AudioSystemTest, ADuplicatedStreamHasItsOwnStream)
{
    const SDecodedVorbis vorbis = MakeDecodedVorbis(80000);
    Put("music.ogg", vorbis.m_File);
    std::shared_ptr<ISoundControler> sound = m_System->CreateSound("music.ogg", true);
    ASSERT_TRUE(sound);
    std::shared_ptr<ISoundControler> copy = m_System->DuplicateSound(sound);
    ASSERT_TRUE(copy);
    auto* original = static_cast<cDSSoundBuffer*>(BufferOf(sound).get());
    auto* duplicate = static_cast<cDSSoundBuffer*>(BufferOf(copy).get());
    ASSERT_TRUE(duplicate->IsStreamed());
    EXPECT_NE(original->GetVoice()->GetMemory(), duplicate->GetVoice()->GetMemory());
    // The original plays half a second ahead; both still play the sound exactly, halves and all.
    ASSERT_TRUE(sound->PlayFrom(0.5f));
    ASSERT_TRUE(copy->Play());
    sound->SetVolume(0.0f);
    const std::vector<int16_t> mix = Run(1.5);
    for (size_t i = 0; i < mix.size(); ++i)
        ASSERT_EQ(mix[i], vorbis.m_Samples[i]) << i;
}

TEST_F(AudioSystemTest, MasterVolumeScalesEverySound)
{
    Put("tone.wav", MakeWave16(1, 44100, MakeTone(4410, 1)));
    std::shared_ptr<ISoundControler> sound = m_System->CreateSound("tone.wav", false);
    ASSERT_TRUE(sound);
    sound->SetLooped(true);
    sound->Play();
    m_System->SetMasterVolume(0.5f);
    EXPECT_EQ(m_System->GetMasterVolume(), 0.5f);
    EXPECT_EQ(cAudioSystem::GetEffectiveMasterGain(), 0.5f);
    auto* buffer = static_cast<cDSSoundBuffer*>(BufferOf(sound).get());
    EXPECT_EQ(m_Output->GetMixer()->GetVolume(*buffer->GetVoice()), -693);
    m_System->SetMasterVolume(3.0f);
    EXPECT_EQ(m_System->GetMasterVolume(), 1.0f);
}

TEST_F(AudioSystemTest, SteppingAndMixingPlayingSoundsAllocatesNothing)
{
    // Static and streamed voices of every decoder that streams, a duplicate sharing a static voice's memory,
    // a short sound that ends inside the counted time, and a fade moving the master gain on every step.
    Put("loop.wav", MakeWave16(2, 22050, MakeTone(3000, 2)));
    Put("short.wav", MakeWave16(1, 44100, MakeTone(30000, 1)));
    Put("music.ogg", MakeVorbis(2, 44100, MakeTone(90000, 2)));
    Put("wind.caf", MakeCafIma4(1, 44100, MakeTone(64 * 3000, 1)));
    std::vector<std::shared_ptr<ISoundControler>> sounds;
    for (const char* name : {"loop.wav", "music.ogg", "wind.caf"})
    {
        sounds.push_back(m_System->CreateSound(name, true));
        ASSERT_TRUE(sounds.back()) << name;
        sounds.back()->SetLooped(true);
    }
    ASSERT_FALSE(BufferOf(sounds[0])->IsStreamed());
    ASSERT_TRUE(BufferOf(sounds[1])->IsStreamed());
    ASSERT_TRUE(BufferOf(sounds[2])->IsStreamed());
    sounds.push_back(m_System->DuplicateSound(sounds[0]));
    ASSERT_TRUE(sounds.back());
    sounds.back()->SetLooped(true);
    for (const std::shared_ptr<ISoundControler>& sound : sounds)
        ASSERT_TRUE(sound->Play());
    const CAllocationCount loading;
    std::shared_ptr<ISoundControler> shortSound = m_System->CreateSound("short.wav", false);
    ASSERT_TRUE(shortSound);
    ASSERT_GT(loading.Made(), 0) << "the counter sees the engine library's allocations";

    // Warm-up: every stream refills both halves and the mixer's working arrays reach their size.
    std::vector<int16_t> mix;
    mix.reserve(2u * 44100 * 4);
    m_Output->RunManual(1.0, mix);
    ASSERT_TRUE(shortSound->Play());
    m_System->FadeOut(20.0f);
    mix.clear();

    const CAllocationCount allocations;
    m_Output->RunManual(3.0, mix);
    int16_t block[2 * 512];
    for (int i = 0; i < 50; ++i)
        m_Output->MixManual(block, 512);
    EXPECT_EQ(allocations.Made(), 0);

    EXPECT_FALSE(shortSound->IsPlaying()) << "the short sound ended inside the counted time";
    for (const std::shared_ptr<ISoundControler>& sound : sounds)
        EXPECT_TRUE(sound->IsPlaying());
    EXPECT_LT(m_Output->GetFadeLevel(), 1.0f);
    ASSERT_EQ(mix.size(), 2u * 44100 * 3);
    const auto loudest = std::max_element(mix.end() - 4410, mix.end(),
                                          [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*loudest), 1000) << "the voices were heard to the end";
}

// ---- A system destroyed on its own working thread ---------------------------------------------------------

// What the working thread did when it was the last owner of its system.
struct SOwnThreadEnd
{
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_InStep = false;
    bool m_Released = false;
    bool m_Ended = false;
    bool m_EndedDetached = false;
    uint32_t m_StepThread = 0;
    uint32_t m_FileSystemGoneOn = 0;

    template <typename TCondition>
    bool WaitFor(TCondition condition)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Changed.wait_for(lock, std::chrono::seconds(10), condition);
    }
    void Set(bool SOwnThreadEnd::*flag)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        this->*flag = true;
        m_Changed.notify_all();
    }
};

SOwnThreadEnd g_OwnThreadEnd;

// Lives in the thread-local storage of the working thread: its destructor runs as that thread ends, after
// the routine returned, and tells whether anything is left to join the thread.
struct SThreadEndProbe
{
    ~SThreadEndProbe()
    {
        pthread_attr_t attributes;
        int state = PTHREAD_CREATE_JOINABLE;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0)
        {
            pthread_attr_getdetachstate(&attributes, &state);
            pthread_attr_destroy(&attributes);
        }
        g_OwnThreadEnd.m_EndedDetached = state == PTHREAD_CREATE_DETACHED;
        g_OwnThreadEnd.Set(&SOwnThreadEnd::m_Ended);
    }
};

// The streamed sound's file: the working thread drops it when it releases the dropped sound, in the middle
// of a step; there it waits until the test has let go of the system, so the step's own reference is last.
class CHoldingAudioFile final : public CForwardingAudioFile
{
public:
    explicit CHoldingAudioFile(const std::string& bytes)
        : CForwardingAudioFile(std::make_shared<CMemoryAudioFile>("held.wav", bytes)), m_MainThread(GetCurrentThreadId())
    {
    }
    ~CHoldingAudioFile() override
    {
        if (GetCurrentThreadId() == m_MainThread)
            return;
        thread_local SThreadEndProbe probe;
        (void)probe;
        {
            std::lock_guard<std::mutex> lock(g_OwnThreadEnd.m_Lock);
            g_OwnThreadEnd.m_StepThread = GetCurrentThreadId();
        }
        g_OwnThreadEnd.Set(&SOwnThreadEnd::m_InStep);
        g_OwnThreadEnd.WaitFor([] { return g_OwnThreadEnd.m_Released; });
    }

private:
    uint32_t m_MainThread;
};

class CHoldingFileSystem final : public IAudioFileSystem
{
public:
    explicit CHoldingFileSystem(std::string bytes) : m_Bytes(std::move(bytes)) {}
    // The system drops its file system while it is destroyed.
    ~CHoldingFileSystem() override
    {
        std::lock_guard<std::mutex> lock(g_OwnThreadEnd.m_Lock);
        g_OwnThreadEnd.m_FileSystemGoneOn = GetCurrentThreadId();
    }
    std::shared_ptr<IAudioFile> Open(const std::string&) override { return std::make_shared<CHoldingAudioFile>(m_Bytes); }

private:
    std::string m_Bytes;
};

TEST(AudioSystemThread, ASystemWhoseLastOwnerIsItsThreadIsDestroyedThereAndLetsTheThreadGo)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    cDSAudioSystem::SetManualOutput(false);
    std::shared_ptr<IAudioSystem> system = IAudioSystem::Create();
    const bool initialized = system->Initialize(nullptr);
    cDSAudioSystem::SetManualOutput(true);
    ASSERT_TRUE(initialized) << "the dummy output opens";
    SWaveLayout layout;
    layout.m_Channels = 1;
    layout.m_Bits = 8;
    system->SetFileSystem(std::make_shared<CHoldingFileSystem>(MakeWave(layout, std::string(300000, '\x80'))));
    std::shared_ptr<ISoundControler> sound = system->CreateSound("held.wav", true);
    ASSERT_TRUE(sound);
    // Whatever fails below, the working thread is let go on.
    struct SRelease
    {
        ~SRelease() { g_OwnThreadEnd.Set(&SOwnThreadEnd::m_Released); }
    } release;
    sound.reset();
    ASSERT_TRUE(g_OwnThreadEnd.WaitFor([] { return g_OwnThreadEnd.m_InStep; })) << "the thread releases the sound";
    system.reset();
    g_OwnThreadEnd.Set(&SOwnThreadEnd::m_Released);
    // A thread that waited for itself would never end; one that did not let itself go would end joinable and
    // keep its resources for ever.
    ASSERT_TRUE(g_OwnThreadEnd.WaitFor([] { return g_OwnThreadEnd.m_Ended; })) << "the working thread ends";
    std::lock_guard<std::mutex> lock(g_OwnThreadEnd.m_Lock);
    EXPECT_TRUE(g_OwnThreadEnd.m_EndedDetached);
    EXPECT_NE(g_OwnThreadEnd.m_StepThread, GetCurrentThreadId());
    EXPECT_EQ(g_OwnThreadEnd.m_FileSystemGoneOn, g_OwnThreadEnd.m_StepThread) << "destroyed on the working thread";
    // It was deinitialised there: another system can be the current one.
    std::shared_ptr<IAudioSystem> next = IAudioSystem::Create();
    EXPECT_TRUE(next->Initialize(nullptr));
    next->Deinitialize();
}

// A real output device (SDL's dummy driver) for the scope of a test, closed in the given way from its
// Deinitialize on; manual output and the immediate close come back at the end.
class CDummyOutputDevice
{
public:
    explicit CDummyOutputDevice(void (*closeMode)(bool)) : m_CloseMode(closeMode)
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        cDSAudioSystem::SetManualOutput(false);
        m_CloseMode(true);
    }
    ~CDummyOutputDevice()
    {
        m_CloseMode(false);
        cDSAudioSystem::FinishClosingDevice();
        cDSAudioSystem::SetManualOutput(true);
    }
    CDummyOutputDevice(const CDummyOutputDevice&) = delete;
    CDummyOutputDevice& operator=(const CDummyOutputDevice&) = delete;

private:
    void (*m_CloseMode)(bool);
};

// A device closed in the background is paused first: its callback, which mixes through the system's mixer,
// never runs once the system has let the mixer go, though SDL's thread goes on until the close is over.
TEST(AudioSystemDevice, ClosingInTheBackgroundStopsTheCallbackBeforeTheMixerGoes)
{
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    const CDummyOutputDevice output(&cDSAudioSystem::SetCloseDeviceInBackground);
    // Each system after the first opens its device while the last one may still be closing.
    for (int round = 0; round < 3; ++round)
    {
        std::shared_ptr<IAudioSystem> system = IAudioSystem::Create();
        ASSERT_TRUE(system->Initialize(nullptr)) << round;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ASSERT_TRUE(system->Deinitialize()) << round;
        system.reset();
        // Time for SDL's thread to call back into a freed mixer if it still could.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the last close is still pending";
    cDSAudioSystem::FinishClosingDevice();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the close gave SDL's audio back";
    cDSAudioSystem::FinishClosingDevice();
}

// How many of SDL's open output devices are in each state (ids are small indices, reused after a close).
struct SDeviceStates
{
    int m_Playing = 0;
    int m_Paused = 0;
};

SDeviceStates CountOpenDevices()
{
    SDeviceStates states;
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
    {
        const SDL_AudioStatus status = SDL_GetAudioDeviceStatus(id);
        states.m_Playing += status == SDL_AUDIO_PLAYING;
        states.m_Paused += status == SDL_AUDIO_PAUSED;
    }
    return states;
}

// A device left to the exit is paused and stays open (its callback would reach a freed mixer otherwise); a
// system initialised later closes it before opening its own, and QuitSdlForExit takes down every subsystem
// but the audio that still holds it.
TEST(AudioSystemDevice, ADeviceLeftToTheExitStaysOpenPausedUntilTheNextSystemOrTheClose)
{
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    const CDummyOutputDevice output(&cDSAudioSystem::SetLeaveDeviceToExit);
    for (int round = 0; round < 2; ++round)
    {
        std::shared_ptr<IAudioSystem> system = IAudioSystem::Create();
        ASSERT_TRUE(system->Initialize(nullptr)) << round;
        SDeviceStates open = CountOpenDevices();
        EXPECT_EQ(open.m_Playing, 1) << round;
        EXPECT_EQ(open.m_Paused, 0) << round << ": the device left by the last system is closed";
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ASSERT_TRUE(system->Deinitialize()) << round;
        system.reset();
        open = CountOpenDevices();
        EXPECT_EQ(open.m_Playing, 0) << round;
        EXPECT_EQ(open.m_Paused, 1) << round;
        // Time for SDL's thread to call back into the freed mixer if it still could.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }

    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER), 0);
    cDSAudioSystem::QuitSdlForExit();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO, 0u);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the left device keeps SDL's audio";
    EXPECT_EQ(CountOpenDevices().m_Paused, 1);

    // Asked to finish, the left device is closed and SDL's audio given back; with nothing left, the exit's
    // quit is SDL_Quit.
    cDSAudioSystem::FinishClosingDevice();
    EXPECT_EQ(CountOpenDevices().m_Paused, 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    cDSAudioSystem::QuitSdlForExit();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

// Deinitialising stops the working thread in its wait between two 4 ms steps: waiting out the step would put
// up to 4 ms on every shutdown. The quickest of a few tries is taken, so a loaded machine does not fail it.
TEST(AudioSystemThread, AStopWakesTheThreadFromItsWaitBetweenSteps)
{
    // The device is only paused, so the time measured is the thread's.
    const CDummyOutputDevice output(&cDSAudioSystem::SetLeaveDeviceToExit);
    auto quickest = std::chrono::steady_clock::duration::max();
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        std::shared_ptr<IAudioSystem> system = IAudioSystem::Create();
        ASSERT_TRUE(system->Initialize(nullptr)) << attempt;
        // The thread starts with the first sound.
        auto files = std::make_shared<CMemoryAudioFileSystem>();
        files->m_Files["tone.wav"] = MakeWave16(1, 44100, MakeTone(441, 1));
        system->SetFileSystem(files);
        ASSERT_TRUE(system->CreateSound("tone.wav", false)) << attempt;
        // Past the first step, into the wait before the second.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(system->Deinitialize()) << attempt;
        quickest = std::min(quickest, std::chrono::steady_clock::now() - start);
    }
    EXPECT_LT(quickest, std::chrono::microseconds(2000)) << std::chrono::duration_cast<std::chrono::microseconds>(quickest).count();
}

std::set<std::string> ProcessThreadIds()
{
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(entry.path().filename().string());
    return ids;
}

// Counted by the threads that were not there before: a thread of an earlier test that ends meanwhile (a kept
// task thread's idle end, a device left to the exit) must not look like the system's thread stopping.
size_t ThreadsAddedSince(const std::set<std::string>& before)
{
    size_t added = 0;
    for (const std::string& id : ProcessThreadIds())
        added += before.count(id) == 0 ? 1 : 0;
    return added;
}

// A system with a device starts its working thread only when there is something for a step to do: the first
// sound loaded (a stream is refilled from its first play on) or the first timed fade, which must then run its
// course though no sound exists. Deinitialised and initialised again, it waits again.
TEST(AudioSystemThread, TheWorkingThreadStartsWithTheFirstSoundOrTimedFade)
{
    const CDummyOutputDevice output(&cDSAudioSystem::SetLeaveDeviceToExit);
    enum class EFirstWork
    {
        Sound,
        StreamedSound,
        TimedFade
    };
    for (const EFirstWork first : {EFirstWork::Sound, EFirstWork::StreamedSound, EFirstWork::TimedFade})
    {
        const int round = static_cast<int>(first);
        std::shared_ptr<IAudioSystem> system = IAudioSystem::Create();
        ASSERT_TRUE(system->Initialize(nullptr)) << round;
        auto files = std::make_shared<CMemoryAudioFileSystem>();
        files->m_Files["tone.wav"] = MakeWave16(1, 44100, MakeTone(44100, 1));
        system->SetFileSystem(files);
        const std::set<std::string> before = ProcessThreadIds();
        // Nothing to do yet: an untimed fade and a volume are applied at once, without the thread.
        system->FadeIn(0.0f);
        system->SetMasterVolume(0.8f);
        EXPECT_EQ(ThreadsAddedSince(before), 0u) << round;
        auto* ds = static_cast<cDSAudioSystem*>(system.get());
        std::shared_ptr<ISoundControler> sound;
        if (first == EFirstWork::TimedFade)
        {
            system->FadeOut(0.05f);
            EXPECT_EQ(ThreadsAddedSince(before), 1u) << round;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (ds->GetFadeLevel() > 0.0f && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_EQ(ds->GetFadeLevel(), 0.0f) << round << ": the fade runs with no sound";
        }
        else
        {
            sound = system->CreateSound("tone.wav", first == EFirstWork::StreamedSound);
            ASSERT_TRUE(sound) << round;
            EXPECT_EQ(ThreadsAddedSince(before), 1u) << round;
            system->CreateSound("tone.wav", false);
            EXPECT_EQ(ThreadsAddedSince(before), 1u) << round << ": one thread for all sounds";
        }
        sound.reset();
        ASSERT_TRUE(system->Deinitialize()) << round;
        // A joined thread's entry stays listed until the kernel has reaped it, a moment after the join.
        const auto reaped = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (ThreadsAddedSince(before) != 0 && std::chrono::steady_clock::now() < reaped)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(ThreadsAddedSince(before), 0u) << round << ": stopped with the system";
        system->FadeOut(1.0f);
        EXPECT_EQ(ThreadsAddedSince(before), 0u) << round << ": not started again once deinitialised";
        system.reset();
    }
}

TEST(AudioCrashReport, TakesTheFirstFreeNumber)
{
    namespace fs = std::filesystem;
    fs::remove_all("Out");
    fs::create_directories("Out");
    std::ofstream("Out/AudioCrash000.txt") << "old";
    std::ofstream("Out/AudioCrash001.txt") << "old";
    char name[64];
    ASSERT_TRUE(FindAudioCrashReportName(name, sizeof name));
    EXPECT_STREQ(name, "./Out/AudioCrash002.txt");
    fs::remove("Out/AudioCrash000.txt");
    ASSERT_TRUE(FindAudioCrashReportName(name, sizeof name));
    EXPECT_STREQ(name, "./Out/AudioCrash000.txt");
    WriteAudioCrashReport("frame 0: somewhere");
    std::ifstream written("Out/AudioCrash000.txt");
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "\n\nframe 0: somewhere");
    fs::remove_all("Out");
    // Without the folder nothing is written.
    WriteAudioCrashReport("lost");
    EXPECT_FALSE(fs::exists("Out"));
}

TEST(AudioCrashReportDeathTest, AFaultOnTheAudioThreadWritesTheReport)
{
    namespace fs = std::filesystem;
    fs::remove_all("Out");
    fs::create_directories("Out");
    EXPECT_EXIT(
        {
            InstallCrashGuard();
            std::thread audio(
                []()
                {
                    SetThreadCrashReportHook(&WriteAudioCrashReport);
                    std::raise(SIGSEGV);
                });
            audio.join();
        },
        testing::ExitedWithCode(CrashExitCode), "");
    std::ifstream written("Out/AudioCrash000.txt");
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.substr(0, 2), "\n\n");
    EXPECT_GT(text.size(), 2u);
    fs::remove_all("Out");
}

TEST(AudioFiles, SeeksAnswerZeroOrMinusOneAndCountTheEndFromTheSize)
{
    std::ofstream("plain.bin", std::ios::binary) << std::string(100, 'p');
    cAudioFile plain;
    ASSERT_TRUE(plain.Open("plain.bin"));
    CMemoryAudioFile memory("memory", std::string(100, 'm'));
    IAudioFile* files[] = {&plain, &memory};
    for (IAudioFile* file : files)
    {
        EXPECT_EQ(file->Seek(-10, 2), 0);
        EXPECT_EQ(file->Tell(), 90u);
        EXPECT_EQ(file->Seek(5, 1), 0);
        EXPECT_EQ(file->Tell(), 95u);
        EXPECT_EQ(file->Seek(10, 1), -1);
        EXPECT_EQ(file->Seek(1, 2), -1);
        EXPECT_EQ(file->Seek(-1, 0), -1);
        EXPECT_EQ(file->Seek(0, 7), -1);
        EXPECT_EQ(file->SeekTo(100), 0);
        EXPECT_FALSE(file->Skip(1));
    }
    plain.Close();
    EXPECT_EQ(plain.Seek(0, 0), -1);
}
} // namespace

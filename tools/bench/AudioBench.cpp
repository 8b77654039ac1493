// Sound output: a streamed Ogg Vorbis sound's refills (128 KiB of PCM each, through the sound buffer, the
// decoder and its file interface) beside bare ov_read of the same amount, and the mixer mixing 32 playing
// voices (16-bit stereo, one with a frequency that needs interpolation) beside a plain summation loop. The
// Vorbis file is the demo's game music.

#include <benchmark/benchmark.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Source/Audio2/AudioFile.h"
#include "platform/Source/Audio2/AudioSystem.h"
#include "platform/Source/Audio2/Mixer.h"
#include "platform/Source/Audio2/SoundBuffer.h"

namespace Tovra::Bench
{
namespace
{
// One refill is half of the streaming buffer as the engine run drives it, and the bare run decodes
// the same number of bytes a step, so their byte rates compare directly.
constexpr uint32_t kRefillBytes = 131072;
constexpr uint32_t kMixFrames = 1024;
constexpr int kVoices = 32;

std::string DemoMusicPath()
{
    return (std::filesystem::path(TOVRA_BENCH_DEMO_GAME_DIR) / "music_game.ogg").string();
}

void BM_VorbisRefill_engine(benchmark::State& state)
{
    cDSAudioSystem::SetManualOutput(true);
    std::shared_ptr<IAudioSystem> system = IAudioSystem::Create();
    if (!system->Initialize(nullptr))
    {
        state.SkipWithError("no audio system");
        return;
    }
    std::shared_ptr<ISoundControler> sound = system->CreateSound(DemoMusicPath(), true);
    if (!sound)
    {
        state.SkipWithError("the demo's music does not load");
        return;
    }
    // Looping keeps data coming however many refills the benchmark library asks for; the bare run
    // gets the same effect by seeking back to the start.
    sound->SetLooped(true);
    // The refill and cursor calls are reached through the concrete classes. Both pointers are
    // borrowed, so they are valid only until the sound and the system are released below.
    auto* buffer = static_cast<cSoundControler*>(sound.get())->GetBuffer().get();
    auto* output = static_cast<cAudioSystem*>(system.get());
    // Starting at 1 puts the first cursor at byte 131072, so the first half is refilled; the next
    // step puts it at 0 and the second half is refilled, and so on in turn.
    uint32_t half = 1;
    for (auto _ : state)
    {
        // Taken and released within each step, so the lock's cost counts as engine time and the
        // teardown after the loop runs without it.
        ScopedLock lock(output->GetLock());
        // The cursor enters the half the last refill did not write: the other one is refilled.
        buffer->SetPlayCursor(half * kRefillBytes);
        buffer->Refill();
        half = 1 - half;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRefillBytes);
    sound.reset();
    system->Deinitialize();
}
BENCHMARK(BM_VorbisRefill_engine)->Name("VorbisRefill/engine")->Unit(benchmark::kMicrosecond);

void BM_VorbisRefill_bare(benchmark::State& state)
{
    // The whole file is read ahead, so the timed loop decodes from memory and not from disk. The
    // stream reads straight out of this string, which must therefore outlive the decoder.
    std::ifstream in(DemoMusicPath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FILE* memory = fmemopen(bytes.data(), bytes.size(), "rb");
    OggVorbis_File file;
    if (!memory || ov_open(memory, &file, nullptr, 0) != 0)
    {
        state.SkipWithError("the demo's music does not open");
        return;
    }
    std::vector<char> region(kRefillBytes);
    int section = 0;
    for (auto _ : state)
    {
        uint32_t filled = 0;
        // One ov_read call may return far less than asked for, so the region is filled piece by
        // piece: signed 16-bit little-endian samples, each call continuing where the last one
        // stopped.
        while (filled < kRefillBytes)
        {
            const long got = ov_read(&file, region.data() + filled, static_cast<int>(kRefillBytes - filled), 0, 2, 1,
                                     &section);
            // Zero means the end of the music; decoding goes on from the first sample and the
            // region is still filled completely.
            if (got <= 0)
            {
                ov_pcm_seek(&file, 0);
                continue;
            }
            filled += static_cast<uint32_t>(got);
        }
        benchmark::DoNotOptimize(region.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRefillBytes);
    // After a successful ov_open the decoder owns the stream, and this closes it too.
    ov_clear(&file);
}
BENCHMARK(BM_VorbisRefill_bare)->Name("VorbisRefill/bare")->Unit(benchmark::kMicrosecond);

// The samples are interleaved, two a frame, and the index counts samples, not frames. Each voice
// gets its own pitch at a peak of 3000, so no two voices hold the same data.
std::vector<int16_t> MixBenchVoiceSamples(int voice, uint32_t frames)
{
    std::vector<int16_t> samples(frames * 2);
    for (uint32_t i = 0; i < frames * 2; ++i)
        samples[i] = static_cast<int16_t>(std::lrint(3000.0 * std::sin(0.001 * (voice + 1) * i)));
    return samples;
}

void BM_Mix32Voices_engine(benchmark::State& state)
{
    cSoftwareMixer mixer;
    SPcmFormat format;
    // Plain PCM; the sizes must agree with each other: 2 channels of 2 bytes make a 4-byte block,
    // and 44100 blocks a second make 176400 bytes.
    format.m_FormatTag = 1;
    format.m_Channels = 2;
    format.m_SamplesPerSec = 44100;
    format.m_BitsPerSample = 16;
    format.m_BlockAlign = 4;
    format.m_AvgBytesPerSec = 176400;
    const uint32_t frames = 44100;
    std::vector<std::shared_ptr<cMixerVoice>> voices;
    for (int v = 0; v < kVoices; ++v)
    {
        std::shared_ptr<cMixerVoice> voice = mixer.CreateVoice(format, frames * 4);
        const std::vector<int16_t> samples = MixBenchVoiceSamples(v, frames);
        std::memcpy(voice->GetMemory(), samples.data(), frames * 4);
        mixer.SetVolume(*voice, -600);
        if (v == 0)
            mixer.SetFrequency(*voice, 48000);
        mixer.Play(*voice, true);
        voices.push_back(voice);
    }
    std::vector<int16_t> output(kMixFrames * 2);
    for (auto _ : state)
    {
        mixer.Mix(output.data(), kMixFrames);
        benchmark::DoNotOptimize(output.data());
    }
    // Items are output frames, not frames times voices; the bare run counts the same way.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMixFrames);
}
BENCHMARK(BM_Mix32Voices_engine)->Name("Mix32Voices/engine")->Unit(benchmark::kMicrosecond);

void BM_Mix32Voices_bare(benchmark::State& state)
{
    const uint32_t frames = 44100;
    std::vector<std::vector<int16_t>> voices;
    for (int v = 0; v < kVoices; ++v)
        voices.push_back(MixBenchVoiceSamples(v, frames));
    // -600 hundredths of a decibel is a factor of 10^-0.3, about 0.501, matching the volume set on
    // the engine's voices.
    const float gain = static_cast<float>(std::pow(10.0, -600.0 / 2000.0));
    std::vector<float> accumulator(kMixFrames * 2);
    std::vector<int16_t> output(kMixFrames * 2);
    uint32_t position = 0;
    for (auto _ : state)
    {
        std::fill(accumulator.begin(), accumulator.end(), 0.0f);
        // The modulo wraps each voice at its end, even within a block: after 43 mixes the position
        // is 44032, so sample 88064 + 136 is index 0 again. Voice 0 is summed like the others,
        // without interpolation.
        for (const std::vector<int16_t>& voice : voices)
            for (uint32_t i = 0; i < kMixFrames * 2; ++i)
                accumulator[i] += voice[(position * 2 + i) % (frames * 2)] / 32768.0f * gain;
        // 32 voices with peaks near 1500 could add up to about 48000, beyond 16 bits, so the sum
        // is clamped before it is narrowed.
        for (uint32_t i = 0; i < kMixFrames * 2; ++i)
            output[i] = static_cast<int16_t>(std::lrint(std::clamp(accumulator[i] * 32768.0f, -32768.0f, 32767.0f)));
        position = (position + kMixFrames) % frames;
        benchmark::DoNotOptimize(output.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMixFrames);
}
BENCHMARK(BM_Mix32Voices_bare)->Name("Mix32Voices/bare")->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace Tovra::Bench

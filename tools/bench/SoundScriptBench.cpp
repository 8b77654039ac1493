// Sound scripts: one frame of the sound manager over 200 playing copies of a three-level script (the root,
// a container, a sample and its file) beside a bare loop over as many plain trees of the same shape: each
// level a node of its own with virtual calls, the frame asking each file's engine sound whether it still
// plays and handing the ambient fade's factor down to each file's volume, as a script must (its levels are
// content's, any depth and kind). The engine sounds only keep their values, so the figure is the script
// tree's own cost.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/SoundServices.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kSounds = 200;

class CKeepingSound final : public ISoundLow
{
public:
    bool Load(const std::string&) override { return true; }
    void Unload() override {}
    bool PlayFrom(float) override { return Play(); }
    bool Play() override { return m_Playing = true; }
    void Stop() override { m_Playing = false; }
    void Pause() override {}
    bool IsPlaying() override { return m_Playing; }
    bool IsPaused() override { return false; }
    bool IsLoaded() override { return true; }
    bool IsLooped() override { return true; }
    float GetDuration() override { return 60.0f; }
    float GetPosition() override { return 1.0f; }
    float GetPitch() override { return 1.0f; }
    float GetPan() override { return 0.0f; }
    float GetVolume() override { return m_Volume; }
    void SetVolume(float volume) override { m_Volume = volume; }
    void SetPitch(float) override {}
    void SetPan(float) override {}
    void SetLooped(bool) override {}
    std::shared_ptr<ISoundLow> Duplicate() override { return std::make_shared<CKeepingSound>(); }
    void SetPreferStreaming(bool) override {}

    bool m_Playing = false;
    float m_Volume = 1.0f;
};

class CKeepingDevice final : public IAudioDevice
{
public:
    bool Initialize(const std::shared_ptr<IFileSystem>&) override { return true; }
    bool Finalize() override { return true; }
    std::shared_ptr<ISoundLow> CreateSound() override { return std::make_shared<CKeepingSound>(); }
    std::shared_ptr<IMusicLow> CreateMusic() override { return nullptr; }
    void SetMasterVolume(float) override {}
    float GetMasterVolume() override { return 1.0f; }
    void Mute(uint32_t, float) override {}
    void Unmute(uint32_t, float) override {}
    bool IsMuted() const override { return false; }
    bool IsSuspended() override { return false; }
    void OnEnterBackground() override {}
    void OnEnterForeground() override {}
};

const char* const kScript = R"(<Sound Looped="1" Ambient="1"><CSoundContainer Volume="0.8">)"
                            R"(<CSample><CSampleFile FileName="loop.wav" Looped="1"/></CSample>)"
                            R"(</CSoundContainer></Sound>)";

void BM_ScriptFrame_engine(benchmark::State& state)
{
    SSoundServices services;
    services.m_Device = std::make_shared<CKeepingDevice>();
    SoundServices() = services;
    CSoundManager manager;
    std::vector<std::shared_ptr<CSoundInstance>> held;
    // Each play loads its own template: the limit of ten copies is per sound.
    for (int i = 0; i < kSounds; ++i)
        held.push_back(manager.PlayScriptText(kScript));
    manager.Update(0.016f);
    // The ambient fade reaches every copy each frame, as a location's volume change does.
    manager.SetAmbientMasterVolume(0.2f, 1000.0f);
    for (auto _ : state)
        manager.Update(0.016f);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSounds);
    held.clear();
    SoundServices() = {};
}
BENCHMARK(BM_ScriptFrame_engine)->Name("SoundScriptFrame/engine")->Unit(benchmark::kMicrosecond);

// One level of a plain sound tree: a container over its children, or a file over its engine sound.
struct SBareSoundNode
{
    virtual ~SBareSoundNode() = default;
    // Whether the node still plays after the frame.
    virtual bool Update() = 0;
    virtual void SetFactor(float factor) = 0;
};

struct SBareSoundFile final : SBareSoundNode
{
    bool Update() override { return m_Sound->IsPlaying(); }
    void SetFactor(float factor) override { m_Sound->SetVolume(m_Volume * factor); }

    std::shared_ptr<ISoundLow> m_Sound;
    float m_Volume = 1.0f;
};

struct SBareSoundContainer final : SBareSoundNode
{
    bool Update() override
    {
        bool playing = false;
        for (const std::unique_ptr<SBareSoundNode>& child : m_Children)
            playing = child->Update() || playing;
        return playing;
    }
    void SetFactor(float factor) override
    {
        for (const std::unique_ptr<SBareSoundNode>& child : m_Children)
            child->SetFactor(factor * m_Volume);
    }

    std::vector<std::unique_ptr<SBareSoundNode>> m_Children;
    float m_Volume = 1.0f;
};

void BM_ScriptFrame_bare(benchmark::State& state)
{
    // The root, the container at 0.8, the sample and its file over a playing sound.
    std::vector<std::unique_ptr<SBareSoundContainer>> roots;
    for (int i = 0; i < kSounds; ++i)
    {
        auto file = std::make_unique<SBareSoundFile>();
        file->m_Sound = std::make_shared<CKeepingSound>();
        file->m_Sound->Play();
        auto sample = std::make_unique<SBareSoundContainer>();
        sample->m_Children.push_back(std::move(file));
        auto container = std::make_unique<SBareSoundContainer>();
        container->m_Volume = 0.8f;
        container->m_Children.push_back(std::move(sample));
        auto root = std::make_unique<SBareSoundContainer>();
        root->m_Children.push_back(std::move(container));
        roots.push_back(std::move(root));
    }
    float volume = 1.0f;
    int playing = 0;
    for (auto _ : state)
    {
        volume = volume > 0.2f ? volume - 0.0001f : 1.0f;
        for (const std::unique_ptr<SBareSoundContainer>& root : roots)
            root->SetFactor(volume);
        for (const std::unique_ptr<SBareSoundContainer>& root : roots)
            playing += root->Update() ? 1 : 0;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(playing);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSounds);
}
BENCHMARK(BM_ScriptFrame_bare)->Name("SoundScriptFrame/bare")->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace Tovra::Bench

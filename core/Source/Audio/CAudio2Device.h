#pragma once
// The engine audio device over the audio system, the null device that stands in without output, and the
// mute-request bookkeeping both share.

#include <memory>
#include <set>

#include "core/Source/Audio/IAudioDevice.h"

namespace Tovra
{
class IAudioSystem;

class CAudioDeviceMuteController : public IAudioDevice
{
public:
    void Mute(uint32_t requester, float fadeSeconds) override;
    void Unmute(uint32_t requester, float fadeSeconds) override;
    bool IsMuted() const override { return !m_MuteRequesters.empty(); }

protected:
    virtual void FadeOut(float seconds) = 0;
    virtual void FadeIn(float seconds) = 0;

private:
    std::set<uint32_t> m_MuteRequesters;
    float m_PendingFadeOut = 0.0f;
    float m_PendingFadeIn = 0.0f;
};

class CAudio2Device final : public CAudioDeviceMuteController
{
public:
    ~CAudio2Device() override;
    bool Initialize(const std::shared_ptr<IFileSystem>& fileSystem) override;
    bool Finalize() override;
    std::shared_ptr<ISoundLow> CreateSound() override;
    std::shared_ptr<IMusicLow> CreateMusic() override;
    void SetMasterVolume(float volume) override;
    float GetMasterVolume() override;
    bool IsSuspended() override { return false; }
    void OnEnterBackground() override;
    void OnEnterForeground() override;

    // Empty before initialisation and after Finalize.
    std::shared_ptr<IAudioSystem> GetAudioSystem() const { return m_AudioSystem; }

protected:
    void FadeOut(float seconds) override;
    void FadeIn(float seconds) override;

private:
    std::shared_ptr<IFileSystem> m_FileSystem;
    std::shared_ptr<IAudioSystem> m_AudioSystem;
};

class CNullDevice final : public CAudioDeviceMuteController
{
public:
    bool Initialize(const std::shared_ptr<IFileSystem>&) override { return true; }
    bool Finalize() override { return true; }
    std::shared_ptr<ISoundLow> CreateSound() override;
    std::shared_ptr<IMusicLow> CreateMusic() override;
    void SetMasterVolume(float volume) override { m_MasterVolume = volume; }
    float GetMasterVolume() override { return m_MasterVolume; }
    bool IsSuspended() override { return false; }
    void OnEnterBackground() override {}
    void OnEnterForeground() override {}

protected:
    void FadeOut(float) override {}
    void FadeIn(float) override {}

private:
    float m_MasterVolume = 0.0f;
};
} // namespace Tovra

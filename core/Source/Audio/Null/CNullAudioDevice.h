#pragma once
// The audio back end without output (the device's null mode: headless runs, no sound card): the device
// accepts every call and keeps its master volume and mute requests; its sounds accept every call and play
// nothing.

#include <memory>
#include <string>

#include "core/Source/Audio/AudioDeviceMuteController.h"

namespace Tovra
{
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

class CNullSound final : public ISoundLow, public IMusicLow
{
public:
    bool Load(const std::string&) override { return true; }
    void Unload() override {}
    bool PlayFrom(float) override { return true; }
    bool Play() override { return true; }
    void Stop() override {}
    void Pause() override {}
    bool IsPlaying() override { return false; }
    bool IsPaused() override { return false; }
    bool IsLoaded() override { return true; }
    bool IsLooped() override { return false; }
    float GetDuration() override { return 0.0f; }
    float GetPosition() override { return 0.0f; }
    float GetPitch() override { return 0.0f; }
    float GetPan() override { return 0.0f; }
    float GetVolume() override { return 1.0f; }
    void SetVolume(float) override {}
    void SetPitch(float) override {}
    void SetPan(float) override {}
    void SetLooped(bool) override {}
    std::shared_ptr<ISoundLow> Duplicate() override { return nullptr; }
    void SetPreferStreaming(bool) override {}
};
} // namespace Tovra

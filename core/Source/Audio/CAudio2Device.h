#pragma once
// The engine audio device over the audio system (its null stand-in is core/Source/Audio/Null/).

#include <memory>

#include "core/Source/Audio/AudioDeviceMuteController.h"

namespace Tovra
{
class IAudioSystem;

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
} // namespace Tovra

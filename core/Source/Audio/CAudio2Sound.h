/*
 * Declares one class that serves as both sound and music, told apart by the streaming preference.
 * Settings and duration are cached, so their getters answer without a controller, while position,
 * playing and looped queries ask the controller.
 */
#pragma once
// The sound object of the engine audio device: CAudio2Sound plays one file through the audio system.

#include <memory>

#include "core/Source/Audio/IAudioDevice.h"

namespace Tovra
{
class IAudioSystem;
class ISoundControler;

class CAudio2Sound final : public ISoundLow, public IMusicLow
{
public:
    explicit CAudio2Sound(const std::shared_ptr<IAudioSystem>& system) : m_AudioSystem(system) {}
    ~CAudio2Sound() override = default;

    bool Load(const std::string& name) override;
    // The settings outlive the controller and are passed to the next one when it starts.
    void Unload() override { m_Controller.reset(); }
    bool PlayFrom(float seconds) override;
    bool Play() override;
    void Stop() override;
    void Pause() override;
    bool IsPlaying() override;
    bool IsPaused() override { return m_Paused; }
    bool IsLoaded() override { return m_Controller != nullptr; }
    bool IsLooped() override;
    float GetDuration() override { return m_Duration; }
    float GetPosition() override;
    float GetPitch() override { return m_Pitch; }
    float GetPan() override { return m_Pan; }
    float GetVolume() override { return m_Volume; }
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetPan(float pan) override;
    void SetLooped(bool looped) override;
    std::shared_ptr<ISoundLow> Duplicate() override;
    void SetPreferStreaming(bool prefer) override { m_PreferStreaming = prefer; }

private:
    // Volume, pitch (refreshing the duration) and pan go to the controller after every start.
    void PassSettingsOn();

    // Null until a Load succeeds and again after Unload; IsLoaded tests just this.
    std::shared_ptr<ISoundControler> m_Controller;
    // Weak, so a sound does not keep the audio system alive; Load and Duplicate fail once it is
    // gone.
    std::weak_ptr<IAudioSystem> m_AudioSystem;
    float m_Duration = 0.0f;
    float m_Volume = 1.0f;
    float m_Pan = 0.0f;
    float m_Pitch = 1.0f;
    bool m_Paused = false;
    bool m_PreferStreaming = false;
    bool m_Looped = false;
    // In seconds; it has meaning only while m_Paused is set.
    float m_PausePosition = 0.0f;
};
} // namespace Tovra

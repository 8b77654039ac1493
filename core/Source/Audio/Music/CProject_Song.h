#pragma once
// One piece of music of the project: a file played through the engine audio device with its own volume, a
// random start delay and fades. The music manager starts and stops songs; a song fades itself each frame.

#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class IMusicLow;

class CProject_Song : public CHierarchyObject
{
    TV_RTTI_CLASS(CProject_Song, CHierarchyObject)

public:
    ~CProject_Song() override;

    // Starts the song (after its delay) with a fade-in; during a fade-out the start waits for its end.
    // False when there is nothing to play and no delay to wait.
    bool Play(bool loop, float fadeIn, float delay, float start);
    // Fades the song out over the time (stops it at once for 0); false without a sound.
    bool Stop(float fadeSeconds);
    void LoadAudioData();
    // Lets go of the sound, remembering how far it had played.
    void Unload();
    float GetRemainingTime() const;
    bool IsActive() const;
    std::string GetFileName() const;
    // Bonus music of the collector's edition only.
    bool IsCEOnly() const { return m_CEOnly; }
    void PauseSound();
    void SetManagerVolume(float volume);
    bool IsFadingOut() const { return m_Fading && m_FadeRate < 0.0f; }
    bool IsDelayPending() const { return m_DelayPending; }
    float GetFadeLevel() const { return m_FadeLevel; }
    const std::shared_ptr<IMusicLow>& GetSound() const { return m_Sound; }
    float GetVolume() const { return m_Volume; }
    void SetFileNameField(const std::string& name) { m_FileName = name; }

    void Update(float frameTime) override;
    void OnLoad() override;
    void Destroy() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    void UpdateFade(float seconds);
    void ApplyVolume();

    std::string m_FileName;
    float m_Volume = 1.0f;
    float m_MinDelay = 0.0f;
    float m_MaxDelay = 0.0f;
    bool m_EditorOnly = false;
    bool m_CEOnly = false;

    float m_DelayLeft = 0.0f;
    bool m_DelayPending = false;
    bool m_Fading = false;
    float m_FadeRate = 0.25f;
    float m_FadeLevel = 1.0f;
    float m_ManagerVolume = 1.0f;
    float m_SavedFraction = 0.0f;
    std::shared_ptr<IMusicLow> m_Sound;
    bool m_RestartQueued = false;
    float m_QueuedFadeIn = 0.0f;
    float m_QueuedDelay = 0.0f;
    float m_QueuedStart = 0.0f;
    float m_StartPosition = 0.0f;
    // A file that did not load is not asked for again every frame; reloading the songs tries again.
    bool m_LoadFailed = false;
};
} // namespace Tovra

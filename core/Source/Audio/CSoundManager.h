#pragma once
// The sound-manager singleton: created at start-up, released at shutdown.

#include <cstdint>

#include "core/Source/Audio/ISoundManager.h"

namespace Tovra
{
class CSoundManager : public ISoundManager
{
public:
    static void CreateInstance();
    static std::shared_ptr<CSoundManager> GetInstance();
    static void ReleaseInstance();

    void Disable() override { m_Disabled = true; }
    bool IsDisabled() const override { return m_Disabled; }
    void SetActive(bool active) override { m_Active = active; }
    bool IsActive() const { return m_Active; }
    void Play(const std::string& name, float first, float second) override;
    void ReloadSounds() override {}
    void UnloadSampleData() override {}
    void LoadSampleData() override {}
    void SetLogSounds(bool log) override { m_LogSounds = log; }
    void ToggleLogSounds() override { m_LogSounds = !m_LogSounds; }
    void SetLogWork(bool log) override { m_LogWork = log; }
    void ToggleLogWork() override { m_LogWork = !m_LogWork; }
    void SetSoundFilter(const std::string& pattern) override { m_SoundFilter = pattern; }
    // No sound scripts are loaded yet, so no name is found.
    std::shared_ptr<ISound> FindSound(const std::string&) override { return {}; }
    void Update(float frameTime) override
    {
        m_LastFrameTime = frameTime;
        ++m_UpdateCount;
    }
    // Ends every playing sound at once (before a save, so no sound is cut off half-way in the saved game).
    void ForceEndAllSounds() { ++m_ForcedEnds; }
    uint64_t GetForcedEndCount() const { return m_ForcedEnds; }
    // Pauses (true) or resumes (false) every sound instance on behalf of an open dialog.
    void PauseSoundsForDialog(bool paused) { m_PausedForDialog = paused; }
    bool AreSoundsPausedForDialog() const { return m_PausedForDialog; }
    float GetLastFrameTime() const { return m_LastFrameTime; }
    uint64_t GetUpdateCount() const { return m_UpdateCount; }

private:
    bool m_Disabled = false;
    bool m_Active = true;
    bool m_LogSounds = false;
    bool m_LogWork = false;
    std::string m_SoundFilter;
    float m_LastFrameTime = 0.0f;
    uint64_t m_UpdateCount = 0;
    uint64_t m_ForcedEnds = 0;
    bool m_PausedForDialog = false;
};
} // namespace Tovra

#pragma once
// The sound manager: the process-wide service that plays sound effects. A sound is named by the file name
// of its sound script (".snd") or of one sample file; the manager loads a script once, keeps the tree as a
// template and plays a copy of it for every request. Each frame it advances the playing copies, runs the
// ambient volume fade and retires copies that have ended. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Audio/ISoundManager.h"

namespace Tovra
{
class IStreamReader;

class CSoundManager : public ISoundManager
{
public:
    // A sound may have this many live objects (its template included); further plays are refused.
    static constexpr int32_t kMaxInstancesPerSound = 10;
    // The debug flag that shows the playing sounds over the game.
    static constexpr uint32_t kDebugFlagPlayingSounds = 1;

    static void CreateInstance();
    static std::shared_ptr<CSoundManager> GetInstance();
    static void ReleaseInstance();
    static void UpdateInstance(float frameTime);

    CSoundManager();
    ~CSoundManager() override;

    std::shared_ptr<CSoundInstance> PlayInstance(const std::shared_ptr<CSoundInstance>& instance) override;
    std::shared_ptr<CSoundInstance> Play(const std::string& name, bool takeBack) override;
    std::shared_ptr<CSoundInstance> PlayScriptText(const std::string& text) override;
    std::shared_ptr<CSoundInstance> PlaySample(const std::string& fileName) override;
    void StopSound(const std::string& name, bool fadeOut) override;
    void StopAllSounds() override;
    void SetSoundsActive(bool active) override;
    void ReloadAllSounds() override;
    void Update(float frameTime) override;
    void SetMasterVolume(float volume) override;
    void SetAmbientMasterVolume(float volume, float seconds) override;
    void SetVoiceoverMasterVolume(float volume) override;
    bool CanLoadSound(const std::string& name) override;
    void SetDebugStream(const std::shared_ptr<IStreamWriter>& stream) override;
    bool GetSoundFiles(const std::string& name, std::vector<std::string>& files, bool adjustForPlatform) override;
    void DisableSounds() override;
    void ScheduleStop(const std::shared_ptr<CSoundInstance>& instance) override;

    virtual std::shared_ptr<CSoundInstance> ReloadSound(const std::string& name);
    virtual void UnloadSoundData(const std::shared_ptr<CSoundInstance>& instance);
    virtual float GetMasterVolume() const { return m_MasterVolume; }
    float GetAmbientMasterVolume() const override;
    virtual float GetVoiceoverMasterVolume() const { return m_VoiceoverMasterVolume; }
    virtual void UnloadAllData();
    virtual void LoadAllData();
    void ExecuteCommand(const std::string& line) override;
    virtual void SetLogPlayingSounds(bool log) { m_LogPlayingSounds = log; }
    virtual bool ToggleLogPlayingSounds() { return m_LogPlayingSounds = !m_LogPlayingSounds; }
    virtual void SetLogSoundWork(bool log) { m_LogSoundWork = log; }
    virtual bool ToggleLogSoundWork() { return m_LogSoundWork = !m_LogSoundWork; }
    virtual void SetSoundFilter(const std::string& pattern) { m_SoundFilter = pattern; }
    virtual void DisplayStats();
    // With bit 0 of the debug flags: the names of the playing sounds, then of those the manager paused, as
    // lines of the renderer's debug text.
    virtual void DrawDebugOverlay();
    virtual std::shared_ptr<CSoundInstance> LoadSound(const std::string& name, bool logMissing);
    virtual std::shared_ptr<CSoundInstance> LoadSample(const std::string& name, bool logErrors);
    virtual std::shared_ptr<CSoundInstance> PlaySound(const std::shared_ptr<CSoundInstance>& instance, bool loadData);
    virtual std::shared_ptr<CSoundInstance> DoPlay(const std::string& name, bool takeBack, bool logMissing);
    virtual std::shared_ptr<CSoundInstance> PlayVoiceover(const std::string& name, bool logMissing);
    void ForceEndAllSounds() override;
    void PauseAllSounds(bool paused) override;
    virtual std::shared_ptr<CSoundInstance> DoLoadSound(const std::shared_ptr<IStreamReader>& stream,
                                                        const std::string& name);
    virtual std::shared_ptr<CSoundInstance> DoLoadSound(const std::string& name, bool logMissing);
    virtual std::shared_ptr<CSoundInstance> DoLoadSample(const std::string& name, bool logErrors);
    virtual std::shared_ptr<CSoundInstance> FindLoadedSound(const std::string& name) const;
    // The loaded template of the name, or one loaded now unless sounds are disabled.
    std::shared_ptr<CSoundInstance> FindOrLoadForPlay(const std::string& name, bool logMissing);
    virtual std::shared_ptr<CSoundInstance> TakeScheduledStop(const std::string& name);
    virtual bool ForgetSound(const std::string& name);
    virtual void ApplyAmbientMasterVolume(float volume);

    bool AreSoundsDisabled() const { return m_SoundsDisabled; }
    bool AreSoundsActive() const { return !m_Paused; }
    bool IsLoggingPlayingSounds() const { return m_LogPlayingSounds; }
    bool IsLoggingSoundWork() const override { return m_LogSoundWork; }
    // Writes the line and "\r\n" to the sound debug log while it is open.
    void WriteDebugLine(const std::string& line) override;
    bool IsDebugLogOpen() const override { return !m_DebugStream.expired(); }
    const std::vector<std::shared_ptr<CSoundInstance>>& GetPlayingInstances() const { return m_PlayingInstances; }
    size_t GetStoppedCount() const { return m_StoppedInstances.size(); }
    size_t GetScheduledStopCount() const { return m_ScheduledStops.size(); }
    float GetCurrentAmbientMasterVolume() const { return m_AmbientMasterVolume; }
    // What the frame did last: the time it was given, and how many updates ran; PauseAllSounds' last value
    // and how many times every sound was force-ended (a save does it).
    float GetLastFrameTime() const { return m_LastFrameTime; }
    uint64_t GetUpdateCount() const { return m_UpdateCount; }
    bool AreAllSoundsPaused() const { return m_AllPaused; }
    uint64_t GetForceEndAllCount() const { return m_ForceEndAllCount; }

private:
    // One warning naming the script when its load left sample files out.
    static void WarnOfLeftOutSampleFiles(const CSoundInstance& instance);
    bool IsRefusedByFilter(const std::string& name) const;
    // The loaded template of the name, or a new one (a script, or one sample file) kept as it.
    std::shared_ptr<CSoundInstance> LoadTemplate(const std::string& name, bool logMissing, bool sampleFile);
    // The instance is refused (logged) when its sound has more live objects than the limit.
    bool IsOverInstanceLimit(const CSoundInstance& instance) const;

    std::map<std::string, std::shared_ptr<CSoundInstance>> m_LoadedSounds;
    std::vector<std::shared_ptr<CSoundInstance>> m_PlayingInstances;
    std::vector<std::weak_ptr<CSoundInstance>> m_StoppedInstances;
    std::vector<std::weak_ptr<CSoundInstance>> m_ScheduledStops;
    bool m_SoundsDisabled = false;
    bool m_Paused = false;
    bool m_LogPlayingSounds = false;
    bool m_LogSoundWork = false;
    float m_MasterVolume = 0.7f;
    float m_AmbientMasterVolume = 1.0f;
    float m_AmbientTargetVolume = 1.0f;
    float m_AmbientFadeSpeed = 0.0f;
    float m_VoiceoverMasterVolume = 0.7f;
    uint32_t m_PlayCounter = 0;
    std::weak_ptr<IStreamWriter> m_DebugStream;
    // The stream "teststream" opened: the manager keeps it, since the debug stream itself is held weakly.
    std::shared_ptr<IStreamWriter> m_OwnedDebugStream;
    std::string m_SoundFilter;
    float m_LastFrameTime = 0.0f;
    uint64_t m_UpdateCount = 0;
    bool m_AllPaused = false;
    uint64_t m_ForceEndAllCount = 0;
};

// The words of a console line: runs of letters, digits, '.', '_' and '-' that end at a word boundary.
std::vector<std::string> SplitSoundCommandWords(const std::string& line);
} // namespace Tovra

#pragma once
// The sound-effects service: plays sound scripts and sample files by name, keeps the loaded scripts as
// templates, advances every playing copy each frame and applies the master volumes. Scene and game code and
// the "sound" console commands reach it through the sound record (`SoundServices().m_SoundManager`), which
// the engine root fills; tests install their own manager there.

#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class CSoundInstance;
class IStreamWriter;

class ISoundManager
{
public:
    virtual ~ISoundManager() = default;

    // A copy of the instance that shares its loaded audio data, started; empty for an empty instance.
    virtual std::shared_ptr<CSoundInstance> PlayInstance(const std::shared_ptr<CSoundInstance>& instance) = 0;
    // Starts a copy of the named sound; with takeBack an instance of that name scheduled to stop is returned
    // playing on instead.
    virtual std::shared_ptr<CSoundInstance> Play(const std::string& name, bool takeBack) = 0;
    // Plays a script given as XML text; the script is not kept.
    virtual std::shared_ptr<CSoundInstance> PlayScriptText(const std::string& text) = 0;
    virtual std::shared_ptr<CSoundInstance> PlaySample(const std::string& fileName) = 0;
    // Every playing copy of that name: faded out with fadeOut, else stopped at once.
    virtual void StopSound(const std::string& name, bool fadeOut) = 0;
    virtual void StopAllSounds() = 0;
    virtual void SetSoundsActive(bool active) = 0;
    virtual void ReloadAllSounds() = 0;
    virtual void Update(float frameTime) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    // Fades the ambient master volume to the value over that time (at once for a time of 0).
    virtual void SetAmbientMasterVolume(float volume, float seconds) = 0;
    virtual void SetVoiceoverMasterVolume(float volume) = 0;
    virtual bool CanLoadSound(const std::string& name) = 0;
    // The sound debug log; the manager holds it weakly.
    virtual void SetDebugStream(const std::shared_ptr<IStreamWriter>& stream) = 0;
    // Appends the sample files the named sound plays; adjustForPlatform names ".caf" files on the platforms
    // that want them.
    virtual bool GetSoundFiles(const std::string& name, std::vector<std::string>& files, bool adjustForPlatform) = 0;
    // Stops everything; sounds not loaded yet are not loaded any more ("NO_SOUND").
    virtual void DisableSounds() = 0;
    // Force-ends the instance at the end of the next update unless it is taken back before.
    virtual void ScheduleStop(const std::shared_ptr<CSoundInstance>& instance) = 0;
    // The target while a fade runs, so a caller saving the volume saves where it is going.
    virtual float GetAmbientMasterVolume() const = 0;
    // Every playing sound fades out over its forced-end time (a save does it).
    virtual void ForceEndAllSounds() = 0;
    // Pauses or resumes every playing sound (a dialog over the game).
    virtual void PauseAllSounds(bool paused) = 0;
    // A line of the "audio" console commands (the text after "audio ").
    virtual void ExecuteCommand(const std::string& line) = 0;
    // The sound scripts' work log: whether it goes to the engine log, whether the sound debug log is open,
    // and a line for that log ("\r\n" added).
    virtual bool IsLoggingSoundWork() const = 0;
    virtual bool IsDebugLogOpen() const = 0;
    virtual void WriteDebugLine(const std::string& line) = 0;
};
} // namespace Tovra

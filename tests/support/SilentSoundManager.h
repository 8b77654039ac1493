/*
 * Gives ISoundManager a body for each call without any state behind it: commands are ignored and
 * queries return fixed values. A test double can therefore override a single method without having
 * to keep the others consistent.
 */
#pragma once
// A sound manager that plays nothing and answers every question as an idle one would. The tests' sound
// doubles derive from it and override only what they watch (which names are played).

#include <memory>
#include <string>
#include <vector>

#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/ISoundManager.h"

namespace Tovra::Test
{
class CSilentSoundManager : public ISoundManager
{
public:
    // The empty result is a null pointer, so code under test that uses the returned instance has
    // to check it first.
    std::shared_ptr<CSoundInstance> PlayInstance(const std::shared_ptr<CSoundInstance>&) override { return {}; }
    std::shared_ptr<CSoundInstance> Play(const std::string&, bool) override { return {}; }
    std::shared_ptr<CSoundInstance> PlayScriptText(const std::string&) override { return {}; }
    std::shared_ptr<CSoundInstance> PlaySample(const std::string&) override { return {}; }
    void StopSound(const std::string&, bool) override {}
    void StopAllSounds() override {}
    void SetSoundsActive(bool) override {}
    void ReloadAllSounds() override {}
    void Update(float) override {}
    void SetMasterVolume(float) override {}
    void SetAmbientMasterVolume(float, float) override {}
    void SetVoiceoverMasterVolume(float) override {}
    // Reports any name as loadable, even though GetSoundFiles below finds none, so callers that
    // check first still go on to the play call.
    bool CanLoadSound(const std::string&) override { return true; }
    void SetDebugStream(const std::shared_ptr<IStreamWriter>&) override {}
    // Returns false and leaves the caller's list as it was.
    bool GetSoundFiles(const std::string&, std::vector<std::string>&, bool) override { return false; }
    void DisableSounds() override {}
    void ScheduleStop(const std::shared_ptr<CSoundInstance>&) override {}
    // Stays at full volume whatever SetAmbientMasterVolume was given.
    float GetAmbientMasterVolume() const override { return 1.0f; }
    void ForceEndAllSounds() override {}
    void PauseAllSounds(bool) override {}
    void ExecuteCommand(const std::string&) override {}
    bool IsLoggingSoundWork() const override { return false; }
    bool IsDebugLogOpen() const override { return false; }
    void WriteDebugLine(const std::string&) override {}
};
} // namespace Tovra::Test

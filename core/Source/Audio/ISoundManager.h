#pragma once
// The sound manager as the engine root sees it: a process-wide singleton that plays sound scripts by name.
// Until the sound system exists, `CSoundManager` keeps its switches and plays nothing.

#include <memory>
#include <string>

namespace Tovra
{
// One sound script as scene objects hold it.
class ISound
{
public:
    virtual ~ISound() = default;
    virtual const std::string& GetName() const = 0;
};

class ISoundManager
{
public:
    virtual ~ISoundManager() = default;

    // Silences the manager for the rest of the run ("NO_SOUND").
    virtual void Disable() = 0;
    virtual bool IsDisabled() const = 0;
    virtual void SetActive(bool active) = 0;
    virtual void Play(const std::string& name, float first, float second) = 0;
    virtual void ReloadSounds() = 0;
    virtual void UnloadSampleData() = 0;
    virtual void LoadSampleData() = 0;
    virtual void SetLogSounds(bool log) = 0;
    virtual void ToggleLogSounds() = 0;
    virtual void SetLogWork(bool log) = 0;
    virtual void ToggleLogWork() = 0;
    virtual void SetSoundFilter(const std::string& pattern) = 0;
    // The sound of that name (the manager holds sounds weakly); empty when no sound has it.
    virtual std::shared_ptr<ISound> FindSound(const std::string& name) = 0;
    // The per-frame update; the project passes 0 while a menu pauses the game.
    virtual void Update(float frameTime) = 0;
};
} // namespace Tovra

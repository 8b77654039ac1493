#pragma once
// The sound record: the audio device and the sound manager, and what the sound scripts and the sound
// manager need of the rest of the engine (the file system the scripts and samples are found in, the
// regular-expression match the sound filter uses, the debug switches and text the playing-sounds overlay is
// drawn with). It is the one place the device and the manager live: the engine root fills it at start-up and
// empties it at shutdown, and hands out what is in it; the scene, the game and the "sound" console commands
// read it. A test installs its own device or manager by setting the entry (CServiceScope puts the previous
// one back).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Source/Base/NiloMath.h"
#include "core/Source/Base/ServiceScope.h"

namespace Tovra
{
class IAudioDevice;
class IFileSystem;
class ISoundManager;

struct SSoundServices
{
    std::shared_ptr<IFileSystem> m_FileSystem;
    // The device that makes engine sounds and music (IAudioDevice::GetInstance reads it).
    std::shared_ptr<IAudioDevice> m_Device;
    // The sound-effects service; the root's is a CSoundManager (CSoundManager::GetInstance), a test may set
    // another.
    std::shared_ptr<ISoundManager> m_SoundManager;
    // True when the pattern matches somewhere in the text.
    std::function<bool(const std::string& pattern, const std::string& text)> m_RegexMatch;
    // The platform plays ".caf" files where content names ".wav" ones (the sound file lists name those).
    bool m_PrefersCafFiles = false;
    // True when every bit of the mask is set in the engine's debug-flag word.
    std::function<bool(uint32_t mask)> m_IsDebugFlagSet;
    // Adds a line to the renderer's debug text for the coming frame; does nothing while no renderer runs.
    std::function<void(const std::string& text, const color& value, float scale)> m_DrawDebugText;
};

SSoundServices& SoundServices();
} // namespace Tovra

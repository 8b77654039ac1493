#pragma once
// What the sound scripts and the sound manager need of the rest of the engine: the file system the scripts
// and samples are found in, the audio device that makes engine sounds, and the regular-expression match the
// sound filter uses, and the debug switches and text the playing-sounds overlay is drawn with. The engine
// root fills the record at start-up; tests install their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class IAudioDevice;
class IFileSystem;

struct SSoundServices
{
    std::shared_ptr<IFileSystem> m_FileSystem;
    std::shared_ptr<IAudioDevice> m_Device;
    // True when the pattern matches somewhere in the text.
    std::function<bool(const std::string& pattern, const std::string& text)> m_RegexMatch;
    // The platform plays ".caf" files where content names ".wav" ones (the sound file lists name those).
    bool m_PrefersCafFiles = false;
    // True when every bit of the mask is set in the engine's debug-flag word.
    std::function<bool(uint32_t mask)> m_IsDebugFlagSet;
    // Adds a line to the renderer's debug text for the coming frame; does nothing while no renderer runs.
    std::function<void(const std::string& text, const color& value, float scale)> m_DrawDebugText;
};

void SetSoundServices(const SSoundServices& services);
const SSoundServices& GetSoundServices();
} // namespace Tovra

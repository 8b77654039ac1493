#pragma once
// What the sound scripts and the sound manager need of the rest of the engine: the file system the scripts
// and samples are found in, the audio device that makes engine sounds, and the regular-expression match the
// sound filter uses. The engine root fills the record at start-up; tests install their own.

#include <functional>
#include <memory>
#include <string>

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
};

void SetSoundServices(const SSoundServices& services);
const SSoundServices& GetSoundServices();
} // namespace Tovra

#pragma once
// The audio output as the engine root sees it: one process-wide device, created at start-up and destroyed at
// shutdown. Until the audio system exists the device is silent: it keeps its mute requests and plays nothing.

#include <cstdint>
#include <memory>

namespace Tovra
{
class IFileSystem;
class INilo;

class IAudioDevice
{
public:
    virtual ~IAudioDevice() = default;

    // Makes the device and keeps it as the process-wide one.
    static void Create(IFileSystem* fileSystem, INilo* root, int32_t mode);
    static std::shared_ptr<IAudioDevice> GetInstance();
    // Deinitialises the device and lets go of the process-wide reference.
    static void Destroy();

    // Adds the requester to the set of mute requesters and fades the output out; the longest fade wins.
    virtual void Mute(uint32_t requester, float fadeSeconds) = 0;
    // Removes the requester; the output fades back in when none is left.
    virtual void Unmute(uint32_t requester, float fadeSeconds) = 0;
    virtual bool IsMuted() const = 0;
};
} // namespace Tovra

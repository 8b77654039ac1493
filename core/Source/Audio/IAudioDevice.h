#pragma once
// The engine's sound output: one process-wide audio device, created at start-up after the renderer and
// destroyed at shutdown after the sound and music managers. It hands out sound objects (ISoundLow for
// effects, IMusicLow for streamed music; one object serves both) and keeps a set of mute requests: the
// output fades out when the first requester asks and back in when the last one lets go.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
class IFileSystem;

// What every sound object does. Times are seconds of playing time at the current pitch; volumes 0 to 1,
// pans -1 to 1, pitches 0.5 to 2.
class ISfxBase
{
public:
    virtual ~ISfxBase() = default;
    virtual bool Load(const std::string& name) = 0;
    virtual void Unload() = 0;
    virtual bool PlayFrom(float seconds) = 0;
    virtual bool Play() = 0;
    virtual void Stop() = 0;
    // Keeps the position so that the next Play resumes there.
    virtual void Pause() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsPaused() = 0;
    virtual bool IsLoaded() = 0;
    virtual bool IsLooped() = 0;
    virtual float GetDuration() = 0;
    virtual float GetPosition() = 0;
    virtual float GetPitch() = 0;
    virtual float GetPan() = 0;
    virtual float GetVolume() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void SetPan(float pan) = 0;
    virtual void SetLooped(bool looped) = 0;
};

class ISoundLow : public virtual ISfxBase
{
public:
    // A second sound over the same loaded data that plays on its own; empty when it cannot be made.
    virtual std::shared_ptr<ISoundLow> Duplicate() = 0;
    // Used by the next Load: music streams as soon as it is longer than the stream buffer.
    virtual void SetPreferStreaming(bool prefer) = 0;
};

class IMusicLow : public virtual ISfxBase
{
};

class IAudioDevice
{
public:
    // The modes of Create: any but kModeNull makes the real device.
    static constexpr int32_t kModeOutput = 0;
    static constexpr int32_t kModeNull = 2;

    virtual ~IAudioDevice() = default;

    // Makes and initialises the device and puts it in the sound record (SoundServices().m_Device). False
    // without a file system, when the record holds a device already (the root's or a test's) or when the
    // device does not initialise.
    static bool Create(const std::shared_ptr<IFileSystem>& fileSystem, int32_t mode);
    // The record's device, whoever put it there.
    static std::shared_ptr<IAudioDevice> GetInstance();
    // Finalises the record's device and empties the entry.
    static void Destroy();

    virtual bool Initialize(const std::shared_ptr<IFileSystem>& fileSystem) = 0;
    virtual bool Finalize() = 0;
    // Empty while the device has no output.
    virtual std::shared_ptr<ISoundLow> CreateSound() = 0;
    virtual std::shared_ptr<IMusicLow> CreateMusic() = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float GetMasterVolume() = 0;
    // Adds the requester to the set of mute requesters; the first request fades the output out.
    virtual void Mute(uint32_t requester, float fadeSeconds) = 0;
    // Removes the requester; the output fades back in, over the longest time given since, when none is left.
    virtual void Unmute(uint32_t requester, float fadeSeconds) = 0;
    virtual bool IsMuted() const = 0;
    virtual bool IsSuspended() = 0;
    virtual void OnEnterBackground() = 0;
    virtual void OnEnterForeground() = 0;
};
} // namespace Tovra

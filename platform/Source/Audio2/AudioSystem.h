#pragma once
// The lowest layer of sound output: the audio system owns the output device, the decoders, every loaded
// sound buffer and a working thread that keeps streamed buffers filled and drives the master fade.
// cAudioSystem holds what does not depend on the output; cDSAudioSystem plays through one SDL device and
// the software mixer (levels, pan and frequencies in the output API's units, see Mixer.h).
//
// The working thread starts with the first sound loaded or the first timed fade: until then a step has
// nothing to do, and a run that never plays a sound starts no thread for it.
//
// Manual mode (SetManualOutput before Initialize) opens no device and starts no thread: the caller steps
// the system and pulls the mix itself, so tests and the headless driver hear exactly what was played.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Source/Threads/CriticalSection.h"
#include "platform/Source/Threads/Thread.h"

namespace Tovra
{
class IAudioFile;
class IAudioFileSystem;
class IDecoder;
class ISoundControler;
class cSoundBuffer;
class cSoftwareMixer;

class IAudioSystem
{
public:
    virtual ~IAudioSystem() = default;
    // A new, uninitialised system that knows its own weak pointer.
    static std::shared_ptr<IAudioSystem> Create();

    virtual bool Initialize(void* window) = 0;
    virtual bool Deinitialize() = 0;
    virtual std::shared_ptr<ISoundControler> CreateSound(const std::string& name, bool preferStreaming) = 0;
    virtual std::shared_ptr<ISoundControler> DuplicateSound(const std::shared_ptr<ISoundControler>& sound) = 0;
    virtual void SetFileSystem(const std::shared_ptr<IAudioFileSystem>& fileSystem) = 0;
    virtual void RegisterDecoder(const std::shared_ptr<IDecoder>& decoder) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float GetMasterVolume() = 0;
    virtual void FadeOut(float seconds) = 0;
    virtual void FadeIn(float seconds) = 0;
    virtual void OnEnterBackground() = 0;
    virtual void OnEnterForeground() = 0;
    virtual void SetSelf(IAudioSystem* self, const std::weak_ptr<IAudioSystem>& weak) = 0;
    // One step of the working thread.
    virtual void Update() = 0;
    virtual bool IsInitialized() = 0;
    virtual void ApplyMasterGain(float gain) = 0;
};

class cAudioSystem : public IAudioSystem
{
public:
    // The one step length the working thread keeps and the fade assumes.
    static constexpr uint32_t kStepMilliseconds = 4;
    static constexpr float kStepSeconds = 0.004f;
    // What the working thread waits on between steps (shared with it: the system may go while it waits).
    struct SWorkerWake;

    ~cAudioSystem() override;

    void SetFileSystem(const std::shared_ptr<IAudioFileSystem>& fileSystem) override;
    void RegisterDecoder(const std::shared_ptr<IDecoder>& decoder) override;
    void SetMasterVolume(float volume) override;
    float GetMasterVolume() override { return m_MasterVolume.load(); }
    void FadeOut(float seconds) override;
    void FadeIn(float seconds) override;
    void OnEnterBackground() override {}
    void OnEnterForeground() override {}
    void SetSelf(IAudioSystem* self, const std::weak_ptr<IAudioSystem>& weak) override;
    std::shared_ptr<ISoundControler> DuplicateSound(const std::shared_ptr<ISoundControler>& sound) override;
    void Update() override;

    // Levels 0 information, 1 warning, 2 error, 3 critical; other levels log nothing.
    static void Log(int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::shared_ptr<IDecoder> FindDecoder(const std::shared_ptr<IAudioFile>& file);
    void AddToActiveList(const std::shared_ptr<cSoundBuffer>& buffer);
    std::shared_ptr<IAudioFileSystem> GetFileSystem() const { return m_FileSystem; }
    CriticalSection& GetLock() { return m_Lock; }
    float GetFadeLevel() const { return m_FadeLevel.load(); }
    size_t GetBufferCount() const { return m_Buffers.size(); }
    size_t GetActiveCount() const { return m_Active.size(); }

    // The one initialised system; buffers, controllers and the decoders' file access find it here.
    static std::shared_ptr<cAudioSystem> GetCurrent();
    // Master volume times fade level, as last applied: every buffer multiplies its volume by it.
    static float GetEffectiveMasterGain();

protected:
    static void SetCurrent(const std::shared_ptr<cAudioSystem>& system);
    static void SetEffectiveMasterGain(float gain);
    bool StartWorkingThread();
    // Starts the working thread held back by Initialize, on the first thing it has to do (a sound loaded,
    // a timed fade); false only when it was due and could not be started.
    bool StartDeferredWorkingThread();
    // Stops the working thread: waits for it, or lets it go when called on the thread itself.
    void StopWorkingThread();
    std::shared_ptr<IAudioSystem> GetSelf() const { return m_Self.lock(); }
    bool IsSelfExpired() const { return m_Self.expired(); }

    std::shared_ptr<IAudioFileSystem> m_FileSystem;
    std::weak_ptr<IAudioSystem> m_Self;
    std::vector<std::weak_ptr<cSoundBuffer>> m_Active;
    std::vector<std::shared_ptr<cSoundBuffer>> m_Buffers;
    std::vector<std::shared_ptr<IDecoder>> m_Decoders;
    // Written by the main thread without the lock, read by the working thread.
    std::atomic<float> m_FadeLevel{1.0f};
    std::atomic<float> m_FadeTarget{1.0f};
    std::atomic<float> m_FadeSpeed{1.0f};
    std::atomic<float> m_MasterVolume{1.0f};
    Thread m_Thread;
    std::shared_ptr<SWorkerWake> m_Wake;
    std::atomic<uint8_t> m_Stop{0};
    // Set by Initialize when the thread is wanted but nothing needs it yet; cleared under m_Lock.
    std::atomic<bool> m_WorkerDeferred{false};
    CriticalSection m_Lock;

private:
    static uint32_t WorkingThreadRoutine(void* argument, Thread* thread);
};

class cDSAudioSystem final : public cAudioSystem
{
public:
    cDSAudioSystem();
    ~cDSAudioSystem() override;

    // Process-wide: systems initialised from now on open no device and start no thread.
    static void SetManualOutput(bool manual);
    static bool IsManualOutput();
    // Process-wide: from now on a device is closed on a thread of its own while the caller goes on (its
    // callback stops at once). Whoever turns this on calls FinishClosingDevice before SDL_Quit.
    static void SetCloseDeviceInBackground(bool background);
    // Waits for a device being closed in the background, and closes one left to the exit; returns at once
    // when there is neither.
    static void FinishClosingDevice();
    // Process-wide, for a process that ends once its audio system is deinitialised: the device is paused
    // (its callback stops at once) and left open for the exit to take away, instead of SDL letting two
    // buffers of silence drain first. A system initialised later closes it first. Whoever turns this on
    // ends SDL with QuitSdlForExit.
    static void SetLeaveDeviceToExit(bool leave);
    // SDL_Quit, except that a device left to the exit stays open (and SDL's audio with it).
    static void QuitSdlForExit();

    bool Initialize(void* window) override;
    bool Deinitialize() override;
    std::shared_ptr<ISoundControler> CreateSound(const std::string& name, bool preferStreaming) override;
    bool IsInitialized() override;
    void ApplyMasterGain(float gain) override;

    // Empty until initialised.
    std::shared_ptr<cSoftwareMixer> GetMixer() const { return m_Mixer; }
    bool IsManual() const { return m_Manual; }
    // Manual mode: steps the system every 4 ms of the given time and appends that much of the mix
    // (interleaved stereo) to the output. Fractions of a step or of a sample are carried to the next call.
    void RunManual(double seconds, std::vector<int16_t>& output);
    // Manual mode: one mix of the given number of frames, without a step.
    void MixManual(int16_t* output, uint32_t frames);

private:
    static void OnAudioCallback(void* user, uint8_t* stream, int length);
    void DeinitializeLocked();

    std::shared_ptr<cSoftwareMixer> m_Mixer;
    uint32_t m_Device = 0;
    bool m_Manual = false;
    double m_ManualClock = 0.0;
    uint64_t m_ManualSteps = 0;
    uint64_t m_ManualFrames = 0;
};

// Writes interleaved 16-bit stereo samples at the output rate as a WAV file, through a temporary file in the
// same folder renamed over the target. False with the reason when it cannot.
bool SaveMixAsWave(const std::string& path, const std::vector<int16_t>& samples, std::string& error);

// The audio crash report's file: the first "./Out/AudioCrash%03d.txt" that cannot be opened for reading.
// False when all thousand exist. Safe inside a signal handler.
bool FindAudioCrashReportName(char* name, size_t size);
// Writes two newlines and the text into that file; nothing when the "Out" folder is missing.
void WriteAudioCrashReport(const char* text);
} // namespace Tovra

#include "platform/Source/Audio2/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

#include "platform/Source/Audio2/AudioFile.h"
#include "platform/Source/Audio2/CaffDecoder.h"
#include "platform/Source/Audio2/Mixer.h"
#include "platform/Source/Audio2/SoundBuffer.h"
#include "platform/Source/Audio2/VorbisDecoder.h"
#include "platform/Source/Audio2/WaveDecoder.h"
#include "platform/Source/Platform/CrashGuard.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
// The working thread's wait between steps, ended early by a stop. A semaphore rather than an event: a
// condition wait leaves its mutex marked contended, so every step (timed out, nobody to wake) ended in a
// futex wake for no one; a semaphore's timed wait takes no lock, and a post enters the kernel only when the
// thread is asleep on it.
struct cAudioSystem::SWorkerWake
{
    sem_t m_Semaphore;

    SWorkerWake() { sem_init(&m_Semaphore, 0, 0); }
    ~SWorkerWake() { sem_destroy(&m_Semaphore); }
    SWorkerWake(const SWorkerWake&) = delete;
    SWorkerWake& operator=(const SWorkerWake&) = delete;

    void Post() { sem_post(&m_Semaphore); }

    // Until the post or the time has passed (on the monotonic clock); a signal does not end it early.
    void WaitFor(uint32_t milliseconds)
    {
        timespec deadline{};
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
        deadline.tv_sec += static_cast<time_t>(milliseconds / 1000 + deadline.tv_nsec / 1000000000L);
        deadline.tv_nsec %= 1000000000L;
        while (sem_clockwait(&m_Semaphore, CLOCK_MONOTONIC, &deadline) != 0 && errno == EINTR)
        {
        }
    }
};

namespace
{
constexpr uint32_t kWorkingThreadStack = 1024 * 1024;
constexpr uint16_t kDeviceSamples = 1024;

// What the working thread is started with. The wake is its own to hold: the system may go while it waits.
struct SWorkingThreadStart
{
    std::shared_ptr<IAudioSystem> m_System;
    std::shared_ptr<cAudioSystem::SWorkerWake> m_Wake;
};

struct SCurrentAudioSystem
{
    std::mutex m_Lock;
    std::weak_ptr<cAudioSystem> m_System;
};

SCurrentAudioSystem& CurrentAudioSystem()
{
    static SCurrentAudioSystem current;
    return current;
}

std::atomic<float> g_EffectiveMasterGain{1.0f};
std::atomic<bool> g_ManualOutput{false};
std::atomic<bool> g_CloseDeviceInBackground{false};
std::atomic<bool> g_LeaveDeviceToExit{false};

// SDL closes an output device only after its thread has let two more buffers drain (about 46 ms at 1024
// samples), whether anything plays or not, and that thread first finishes its wait for the next buffer
// (up to 23 ms more). Closed on a thread of its own, that wait overlaps the rest of a shutdown; left to the
// process's exit (paused, so no callback runs), it is not waited for at all: the kernel closes the device's
// files and a sound server drops the client. SDL's audio is used again (or SDL quit) only after the close.
class CDeviceCloser
{
public:
    // A device left to the exit stays open here: closing it now would be the very wait it was left to skip.
    ~CDeviceCloser()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        JoinLocked();
    }

    void Start(SDL_AudioDeviceID device)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        FinishLocked();
        m_Thread = std::thread([device] { SDL_CloseAudioDevice(device); });
    }

    void Leave(SDL_AudioDeviceID device)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        FinishLocked();
        m_Left = device;
    }

    void Finish()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        FinishLocked();
    }

    // Waits for a close in the background only; true when a device is left to the exit.
    bool FinishAllButLeft()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        JoinLocked();
        return m_Left != 0;
    }

private:
    void FinishLocked()
    {
        JoinLocked();
        if (m_Left == 0)
            return;
        SDL_CloseAudioDevice(m_Left);
        m_Left = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void JoinLocked()
    {
        if (!m_Thread.joinable())
            return;
        m_Thread.join();
        // The subsystem's count is not thread-safe in SDL: it is taken back here, on the joining thread.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::mutex m_Lock;
    std::thread m_Thread;
    SDL_AudioDeviceID m_Left = 0;
};

CDeviceCloser& DeviceCloser()
{
    static CDeviceCloser closer;
    return closer;
}
} // namespace

// ---- cAudioSystem -----------------------------------------------------------------------------------------

std::shared_ptr<IAudioSystem> IAudioSystem::Create()
{
    std::shared_ptr<IAudioSystem> system = std::make_shared<cDSAudioSystem>();
    system->SetSelf(system.get(), system);
    return system;
}

cAudioSystem::~cAudioSystem()
{
    StopWorkingThread();
}

void cAudioSystem::Log(int32_t level, const char* format, ...)
{
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    const char* file = "Source/Audio2/AudioSystem";
    const char* function = "Tovra::cAudioSystem::Log";
    switch (level)
    {
    case 0:
        LogInfo(file, __LINE__, function, 0, "%s", buffer);
        break;
    case 1:
        LogWarning(file, __LINE__, function, 0, "%s", buffer);
        break;
    case 2:
        LogError(file, __LINE__, function, 0, "%s", buffer);
        break;
    case 3:
        LogError(file, __LINE__, function, 0, "!!! CRITICAL !!! %s", buffer);
        break;
    default:
        break;
    }
}

std::shared_ptr<cAudioSystem> cAudioSystem::GetCurrent()
{
    SCurrentAudioSystem& current = CurrentAudioSystem();
    std::lock_guard<std::mutex> lock(current.m_Lock);
    return current.m_System.lock();
}

void cAudioSystem::SetCurrent(const std::shared_ptr<cAudioSystem>& system)
{
    SCurrentAudioSystem& current = CurrentAudioSystem();
    std::lock_guard<std::mutex> lock(current.m_Lock);
    current.m_System = system;
}

float cAudioSystem::GetEffectiveMasterGain()
{
    return g_EffectiveMasterGain.load();
}

void cAudioSystem::SetEffectiveMasterGain(float gain)
{
    g_EffectiveMasterGain.store(gain);
}

void cAudioSystem::SetFileSystem(const std::shared_ptr<IAudioFileSystem>& fileSystem)
{
    m_FileSystem = fileSystem;
}

void cAudioSystem::RegisterDecoder(const std::shared_ptr<IDecoder>& decoder)
{
    if (decoder)
        m_Decoders.push_back(decoder);
}

void cAudioSystem::SetMasterVolume(float volume)
{
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    m_MasterVolume.store(clamped);
    ApplyMasterGain(clamped * m_FadeLevel.load());
}

void cAudioSystem::FadeOut(float seconds)
{
    if (seconds <= 0.0f)
    {
        m_FadeLevel.store(0.0f);
        m_FadeTarget.store(0.0f);
        m_FadeSpeed.store(1.0f);
        SetMasterVolume(m_MasterVolume.load());
        return;
    }
    m_FadeSpeed.store(1.0f / seconds);
    m_FadeTarget.store(0.0f);
    StartDeferredWorkingThread();
}

void cAudioSystem::FadeIn(float seconds)
{
    if (seconds <= 0.0f)
    {
        m_FadeLevel.store(1.0f);
        m_FadeTarget.store(1.0f);
        m_FadeSpeed.store(1.0f);
        SetMasterVolume(m_MasterVolume.load());
        return;
    }
    m_FadeSpeed.store(1.0f / seconds);
    m_FadeTarget.store(1.0f);
    StartDeferredWorkingThread();
}

void cAudioSystem::SetSelf(IAudioSystem* self, const std::weak_ptr<IAudioSystem>& weak)
{
    if (self == this)
        m_Self = weak;
}

std::shared_ptr<IDecoder> cAudioSystem::FindDecoder(const std::shared_ptr<IAudioFile>& file)
{
    if (!file)
        return nullptr;
    for (const std::shared_ptr<IDecoder>& decoder : m_Decoders)
    {
        if (decoder->CanDecode(file))
            return decoder;
    }
    Log(1, "Can't find decoder for file '%s'", file->GetName().c_str());
    return nullptr;
}

void cAudioSystem::AddToActiveList(const std::shared_ptr<cSoundBuffer>& buffer)
{
    if (!buffer || buffer->IsInActiveList())
        return;
    m_Active.push_back(buffer);
    buffer->SetInActiveList(true);
}

std::shared_ptr<ISoundControler> cAudioSystem::DuplicateSound(const std::shared_ptr<ISoundControler>& sound)
{
    ScopedLock lock(m_Lock);
    auto* controller = dynamic_cast<cSoundControler*>(sound.get());
    if (!controller || !controller->GetBuffer())
        return nullptr;
    std::shared_ptr<cSoundBuffer> copy = controller->GetBuffer()->Duplicate(*this);
    if (!copy)
        return nullptr;
    m_Buffers.push_back(copy);
    return std::make_shared<cSoundControler>(copy);
}

void cAudioSystem::Update()
{
    ScopedLock lock(m_Lock);
    for (size_t i = 0; i < m_Active.size();)
    {
        std::shared_ptr<cSoundBuffer> buffer = m_Active[i].lock();
        if (!buffer)
        {
            m_Active.erase(m_Active.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (buffer->RefreshPlaying())
        {
            if (buffer->IsStreamed())
                buffer->Refill();
            ++i;
            continue;
        }
        buffer->Stop();
        buffer->SetInActiveList(false);
        m_Active.erase(m_Active.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (size_t i = 0; i < m_Buffers.size();)
    {
        if (m_Buffers[i].use_count() == 1)
        {
            m_Buffers[i]->Release();
            m_Buffers.erase(m_Buffers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    const float level = m_FadeLevel.load();
    const float target = m_FadeTarget.load();
    const float speed = m_FadeSpeed.load();
    if (level != target && speed != 0.0f)
    {
        const float step = speed * kStepSeconds;
        float next = level < target ? level + step : level - step;
        if ((level < target && next > target) || (level > target && next < target))
            next = target;
        m_FadeLevel.store(next);
        SetMasterVolume(m_MasterVolume.load());
    }
}

bool cAudioSystem::StartWorkingThread()
{
    std::shared_ptr<IAudioSystem> self = GetSelf();
    if (!self)
        return false;
    // A stop wakes the thread from its wait between steps, so the one stopping it does not wait out a step.
    auto wake = std::make_shared<SWorkerWake>();
    // The thread gets a strong pointer only to turn it into a weak one: it never keeps the system alive.
    auto* handed = new SWorkingThreadStart{std::move(self), wake};
    m_Stop.store(0);
    if (!m_Thread.Start(&cAudioSystem::WorkingThreadRoutine, kWorkingThreadStack, handed))
    {
        delete handed;
        return false;
    }
    m_Wake = std::move(wake);
    m_Thread.SetName("Audio");
    return true;
}

bool cAudioSystem::StartDeferredWorkingThread()
{
    if (!m_WorkerDeferred.load())
        return true;
    ScopedLock lock(m_Lock);
    if (!m_WorkerDeferred.load())
        return true;
    m_WorkerDeferred.store(false);
    if (!IsInitialized())
        return true;
    if (StartWorkingThread())
        return true;
    // Asked again by the next sound: none is made without the thread that refills streams and releases
    // finished buffers.
    m_WorkerDeferred.store(true);
    Log(2, "Can't create working thread");
    return false;
}

void cAudioSystem::StopWorkingThread()
{
    m_Stop.store(1);
    if (!m_Thread.IsStarted())
        return;
    if (m_Wake)
        m_Wake->Post();
    // The last strong pointer can be dropped by the thread itself at the end of a step; it cannot wait for
    // itself, so it lets its own handle go.
    if (m_Thread.GetId() == GetCurrentThreadId())
        m_Thread.Close();
    else
    {
        m_Thread.Join();
        m_Thread.Close();
    }
    m_Wake.reset();
}

uint32_t cAudioSystem::WorkingThreadRoutine(void* argument, Thread*)
{
    std::weak_ptr<IAudioSystem> weak;
    std::shared_ptr<SWorkerWake> wake;
    {
        std::unique_ptr<SWorkingThreadStart> handed(static_cast<SWorkingThreadStart*>(argument));
        weak = handed->m_System;
        wake = std::move(handed->m_Wake);
    }
    SetThreadCrashReportHook(&WriteAudioCrashReport);
    for (;;)
    {
        bool stop = false;
        {
            std::shared_ptr<IAudioSystem> system = weak.lock();
            if (!system)
                break;
            auto* base = static_cast<cAudioSystem*>(system.get());
            ScopedLock lock(base->m_Lock);
            stop = base->m_Stop.load() != 0;
            if (!system->IsInitialized())
                break;
            system->Update();
        }
        if (stop)
            break;
        // Woken early only by a stop, which the next step sees.
        wake->WaitFor(kStepMilliseconds);
    }
    SetThreadCrashReportHook(nullptr);
    return 0;
}

// ---- cDSAudioSystem ---------------------------------------------------------------------------------------

cDSAudioSystem::cDSAudioSystem() = default;

cDSAudioSystem::~cDSAudioSystem()
{
    // The last owner may be the working thread at the end of a step: a system already deinitialised goes
    // quietly, so the log does not depend on which thread let go last.
    if (IsInitialized())
        Deinitialize();
    StopWorkingThread();
}

void cDSAudioSystem::SetManualOutput(bool manual)
{
    g_ManualOutput.store(manual);
}

bool cDSAudioSystem::IsManualOutput()
{
    return g_ManualOutput.load();
}

void cDSAudioSystem::SetCloseDeviceInBackground(bool background)
{
    g_CloseDeviceInBackground.store(background);
}

void cDSAudioSystem::FinishClosingDevice()
{
    DeviceCloser().Finish();
}

void cDSAudioSystem::SetLeaveDeviceToExit(bool leave)
{
    g_LeaveDeviceToExit.store(leave);
}

void cDSAudioSystem::QuitSdlForExit()
{
    if (!DeviceCloser().FinishAllButLeft())
    {
        SDL_Quit();
        return;
    }
    // SDL_Quit would close the device left open; everything else goes as SDL_Quit takes it down (the video
    // subsystem gives back a changed display mode). Each call takes one reference of each subsystem.
    for (Uint32 others = SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO; others != 0;
         others = SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO)
        SDL_QuitSubSystem(others);
}

bool cDSAudioSystem::Initialize(void*)
{
    ScopedLock lock(m_Lock);
    if (GetCurrent() || IsSelfExpired())
        return false;
    // The output needs no window: a run without one initialises the same way.
    Log(0, "Initialize of Direct Sound audio system ...");
    if (m_Mixer)
        return true;
    const bool manual = IsManualOutput();
    auto mixer = std::make_shared<cSoftwareMixer>();
    if (!manual)
    {
        DeviceCloser().Finish();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            Log(2, "Can't create Direct Sound object");
            return false;
        }
        SDL_AudioSpec wanted;
        std::memset(&wanted, 0, sizeof wanted);
        wanted.freq = static_cast<int>(cSoftwareMixer::kOutputRate);
        wanted.format = AUDIO_S16SYS;
        wanted.channels = cSoftwareMixer::kOutputChannels;
        wanted.samples = kDeviceSamples;
        wanted.callback = &cDSAudioSystem::OnAudioCallback;
        wanted.userdata = mixer.get();
        SDL_AudioSpec obtained;
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device == 0)
        {
            Log(2, "Can't create Direct Sound object");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        m_Device = device;
    }
    m_Mixer = mixer;
    m_Manual = manual;
    Log(0, "Direct Sound object created ... OK");
    Log(0, "Cooperative level set ... OK");
    SetFileSystem(std::make_shared<cAudioFileSystem>());
    RegisterDecoder(std::make_shared<cWaveDecoder>());
    RegisterDecoder(std::make_shared<cVorbisDecoder>());
    RegisterDecoder(std::make_shared<cCaffDecoder>());
    SetEffectiveMasterGain(m_MasterVolume.load() * m_FadeLevel.load());
    if (!manual)
    {
        // The thread itself waits for its first work (StartDeferredWorkingThread), unless a fade asked for
        // before is still to run.
        m_WorkerDeferred.store(true);
        if (m_FadeLevel.load() != m_FadeTarget.load() && !StartDeferredWorkingThread())
        {
            DeinitializeLocked();
            return false;
        }
        SDL_PauseAudioDevice(m_Device, 0);
    }
    // Stepped by its owner, the system's work runs in the owner's steps in place of a thread of its own: the
    // start is reported all the same, so that a log tells a started system whichever way it runs.
    Log(0, "Working thread created ... OK");
    SetCurrent(std::static_pointer_cast<cAudioSystem>(std::static_pointer_cast<cDSAudioSystem>(
        std::shared_ptr<IAudioSystem>(GetSelf()))));
    return true;
}

bool cDSAudioSystem::Deinitialize()
{
    {
        ScopedLock lock(m_Lock);
        DeinitializeLocked();
    }
    // The working thread sees the system deinitialised at its next step and ends; waiting for it here means
    // the caller, not the thread, lets go of the system last, so nothing the system holds (the engine's
    // file system among it) is destroyed on the audio thread while the process shuts down.
    StopWorkingThread();
    return true;
}

void cDSAudioSystem::DeinitializeLocked()
{
    m_WorkerDeferred.store(false);
    for (const std::shared_ptr<IDecoder>& decoder : m_Decoders)
        decoder->Close();
    m_Decoders.clear();
    m_Active.clear();
    for (const std::shared_ptr<cSoundBuffer>& buffer : m_Buffers)
        buffer->Release();
    m_Buffers.clear();
    if (m_Device != 0)
    {
        if (g_LeaveDeviceToExit.load())
        {
            // Pausing takes the device's lock, so no callback runs from here on and the mixer can go now.
            SDL_PauseAudioDevice(m_Device, 1);
            DeviceCloser().Leave(m_Device);
        }
        else if (g_CloseDeviceInBackground.load())
        {
            // Pausing takes the device's lock, so no callback runs from here on and the mixer can go now;
            // a sound still playing is cut, as at any exit.
            SDL_PauseAudioDevice(m_Device, 1);
            DeviceCloser().Start(m_Device);
        }
        else
        {
            // Closing waits for a running callback, which takes only the mixer's lock.
            SDL_CloseAudioDevice(m_Device);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        m_Device = 0;
    }
    const bool wasInitialized = m_Mixer != nullptr;
    m_Mixer.reset();
    if (wasInitialized)
    {
        std::shared_ptr<cAudioSystem> current = GetCurrent();
        if (!current || current.get() == this)
            SetCurrent(nullptr);
    }
    m_FileSystem.reset();
    Log(0, "Deinitialize of Direct Sound audio system ... OK");
}

std::shared_ptr<ISoundControler> cDSAudioSystem::CreateSound(const std::string& name, bool preferStreaming)
{
    if (name.empty() || !m_FileSystem || !m_Mixer)
        return nullptr;
    // Before the load: a stream's buffers are refilled from its first play on.
    if (!StartDeferredWorkingThread())
        return nullptr;
    // The file is opened and its first bytes decoded without the lock: nothing else knows the buffer yet,
    // and under the lock the working thread, which refills every stream in it, would wait for each load a
    // script makes (and the main thread for each of its steps).
    auto buffer = std::make_shared<cDSSoundBuffer>();
    if (!buffer->Load(name, preferStreaming))
    {
        Log(1, "Can't load audio file '%s'", name.c_str());
        return nullptr;
    }
    ScopedLock lock(m_Lock);
    m_Buffers.push_back(buffer);
    return std::make_shared<cSoundControler>(buffer);
}

bool cDSAudioSystem::IsInitialized()
{
    return m_Mixer != nullptr;
}

void cDSAudioSystem::ApplyMasterGain(float gain)
{
    // The working thread frees buffers under this lock; walking the list without it would meet freed ones.
    ScopedLock lock(m_Lock);
    SetEffectiveMasterGain(gain);
    for (const std::shared_ptr<cSoundBuffer>& buffer : m_Buffers)
        buffer->SetVolume(buffer->GetVolume());
}

void cDSAudioSystem::OnAudioCallback(void* user, uint8_t* stream, int length)
{
    auto* mixer = static_cast<cSoftwareMixer*>(user);
    const uint32_t frames = static_cast<uint32_t>(length) / (cSoftwareMixer::kOutputChannels * sizeof(int16_t));
    mixer->Mix(reinterpret_cast<int16_t*>(stream), frames);
}

void cDSAudioSystem::MixManual(int16_t* output, uint32_t frames)
{
    std::shared_ptr<cSoftwareMixer> mixer;
    {
        ScopedLock lock(m_Lock);
        mixer = m_Mixer;
    }
    if (mixer)
        mixer->Mix(output, frames);
    else
        std::memset(output, 0, static_cast<size_t>(frames) * cSoftwareMixer::kOutputChannels * sizeof(int16_t));
}

void cDSAudioSystem::RunManual(double seconds, std::vector<int16_t>& output)
{
    if (!(seconds > 0.0))
        return;
    m_ManualClock += seconds;
    const double rate = static_cast<double>(cSoftwareMixer::kOutputRate);
    const uint64_t target = static_cast<uint64_t>(std::floor(m_ManualClock * rate + 1e-6));
    while (m_ManualFrames < target)
    {
        const uint64_t stepFrame =
            static_cast<uint64_t>(std::floor(static_cast<double>(m_ManualSteps) * kStepSeconds * rate + 1e-6));
        if (m_ManualFrames >= stepFrame)
        {
            Update();
            ++m_ManualSteps;
            continue;
        }
        const uint64_t end = std::min(target, stepFrame);
        const uint32_t frames = static_cast<uint32_t>(end - m_ManualFrames);
        const size_t at = output.size();
        output.resize(at + static_cast<size_t>(frames) * cSoftwareMixer::kOutputChannels);
        MixManual(output.data() + at, frames);
        m_ManualFrames = end;
    }
}

// ---- Mix files --------------------------------------------------------------------------------------------

bool SaveMixAsWave(const std::string& path, const std::vector<int16_t>& samples, std::string& error)
{
    const uint64_t dataBytes = static_cast<uint64_t>(samples.size()) * sizeof(int16_t);
    if (dataBytes > 0xFFFFFFFFull - 36)
    {
        error = "the mix is too long for a WAV file";
        return false;
    }
    std::string header = "RIFF";
    auto putLe = [&header](uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            header.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const uint32_t blockAlign = cSoftwareMixer::kOutputChannels * 2;
    putLe(static_cast<uint32_t>(36 + dataBytes), 4);
    header += "WAVEfmt ";
    putLe(16, 4);
    putLe(1, 2);
    putLe(cSoftwareMixer::kOutputChannels, 2);
    putLe(cSoftwareMixer::kOutputRate, 4);
    putLe(cSoftwareMixer::kOutputRate * blockAlign, 4);
    putLe(blockAlign, 2);
    putLe(16, 2);
    header += "data";
    putLe(static_cast<uint32_t>(dataBytes), 4);
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
    {
        error = std::string("cannot create '") + temporary + "'";
        return false;
    }
    std::string body(header);
    body.reserve(header.size() + dataBytes);
    for (int16_t sample : samples)
    {
        const uint16_t value = static_cast<uint16_t>(sample);
        body.push_back(static_cast<char>(value & 0xFF));
        body.push_back(static_cast<char>(value >> 8));
    }
    const bool written = std::fwrite(body.data(), 1, body.size(), file) == body.size() && std::fflush(file) == 0 &&
                         fsync(fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        error = std::string("cannot write '") + path + "'";
        return false;
    }
    return true;
}

// ---- Crash report -----------------------------------------------------------------------------------------

bool FindAudioCrashReportName(char* name, size_t size)
{
    for (int number = 0; number < 1000; ++number)
    {
        std::snprintf(name, size, "./Out/AudioCrash%03d.txt", number);
        const int probe = open(name, O_RDONLY | O_CLOEXEC);
        if (probe < 0)
            return true;
        close(probe);
    }
    return false;
}

void WriteAudioCrashReport(const char* text)
{
    char name[64];
    if (!FindAudioCrashReportName(name, sizeof name))
        return;
    const int file = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return;
    const char* parts[2] = {"\n\n", text ? text : ""};
    for (const char* part : parts)
    {
        size_t length = std::strlen(part);
        while (length > 0)
        {
            const ssize_t written = write(file, part, length);
            if (written <= 0)
                break;
            part += written;
            length -= static_cast<size_t>(written);
        }
    }
    close(file);
}
} // namespace Tovra

/*
 * Keeps the engine's one audio device in the sound services and implements it over an audio
 * system. Create stores a device only once it has initialized, GetInstance hands it out, and
 * Destroy finalizes and drops it. The device makes sounds and music only between Initialize and
 * Finalize. Volume, background and fade calls go straight to the audio system and do nothing while
 * there is none.
 */
#include "core/Source/Audio/CAudio2Device.h"

#include "core/Source/Audio/CAudio2File.h"
#include "core/Source/Audio/CAudio2Sound.h"
#include "core/Source/Audio/Null/CNullAudioDevice.h"
#include "core/Source/Audio/SoundServices.h"
#include "platform/Source/Audio2/AudioSystem.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Platform/PlatformServices.h"

namespace Tovra
{
bool IAudioDevice::Create(const std::shared_ptr<IFileSystem>& fileSystem, int32_t mode)
{
    std::shared_ptr<IAudioDevice>& entry = SoundServices().m_Device;
    // A second Create fails until Destroy has emptied the entry, so a device in use is not
    // replaced.
    if (!fileSystem || entry)
        return false;
    std::shared_ptr<IAudioDevice> device;
    if (mode == kModeNull)
        device = std::make_shared<CNullDevice>();
    else
        device = std::make_shared<CAudio2Device>();
    if (!device->Initialize(fileSystem))
        return false;
    // Stored only after Initialize succeeded; a device that failed is released on return and the
    // entry stays empty, so Create can be tried again.
    entry = device;
    return true;
}

std::shared_ptr<IAudioDevice> IAudioDevice::GetInstance()
{
    return SoundServices().m_Device;
}

void IAudioDevice::Destroy()
{
    std::shared_ptr<IAudioDevice>& entry = SoundServices().m_Device;
    if (!entry)
        return;
    // Other holders may keep the device object alive past the reset, so the audio system is shut
    // down explicitly here.
    entry->Finalize();
    entry.reset();
}

// ---- Mute requests ----------------------------------------------------------------------------------------

// ---- CAudio2Device ----------------------------------------------------------------------------------------

CAudio2Device::~CAudio2Device()
{
    // After Destroy this is the second Finalize; it is harmless because the first one left both
    // pointers empty.
    Finalize();
}

bool CAudio2Device::Initialize(const std::shared_ptr<IFileSystem>& fileSystem)
{
    // m_FileSystem is set last, so it marks a finished initialization and a repeated call fails
    // until Finalize.
    if (!fileSystem || m_FileSystem)
        return false;
    if (!m_AudioSystem)
    {
        m_AudioSystem = IAudioSystem::Create();
        // The host the engine was started with; the output needs no window, so a device made without one
        // still plays.
        IHost* host = GetPlatformHost();
        if (!m_AudioSystem->Initialize(host ? host->GetWindowHandle() : nullptr))
            return false;
    }
    if (!m_AudioSystem)
        return false;
    m_AudioSystem->SetFileSystem(std::make_shared<CAudio2FileSystem>(fileSystem));
    m_FileSystem = fileSystem;
    return true;
}

bool CAudio2Device::Finalize()
{
    if (m_AudioSystem)
        m_AudioSystem->Deinitialize();
    m_AudioSystem.reset();
    m_FileSystem.reset();
    return true;
}

std::shared_ptr<ISoundLow> CAudio2Device::CreateSound()
{
    if (!m_FileSystem || !m_AudioSystem)
        return nullptr;
    return std::make_shared<CAudio2Sound>(m_AudioSystem);
}

std::shared_ptr<IMusicLow> CAudio2Device::CreateMusic()
{
    if (!m_FileSystem || !m_AudioSystem)
        return nullptr;
    auto music = std::make_shared<CAudio2Sound>(m_AudioSystem);
    // Music is the same class as a sound, told to prefer streaming; the flag must be set before
    // Load, which hands it to the audio system.
    music->SetPreferStreaming(true);
    return music;
}

void CAudio2Device::SetMasterVolume(float volume)
{
    if (m_AudioSystem)
        m_AudioSystem->SetMasterVolume(volume);
}

float CAudio2Device::GetMasterVolume()
{
    return m_AudioSystem ? m_AudioSystem->GetMasterVolume() : 1.0f;
}

void CAudio2Device::OnEnterBackground()
{
    if (m_AudioSystem)
        m_AudioSystem->OnEnterBackground();
}

void CAudio2Device::OnEnterForeground()
{
    if (m_AudioSystem)
        m_AudioSystem->OnEnterForeground();
}

void CAudio2Device::FadeOut(float seconds)
{
    if (m_AudioSystem)
        m_AudioSystem->FadeOut(seconds);
}

void CAudio2Device::FadeIn(float seconds)
{
    if (m_AudioSystem)
        m_AudioSystem->FadeIn(seconds);
}
} // namespace Tovra

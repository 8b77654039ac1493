/*
 * Drives one controller obtained from the audio system and keeps the volume, pitch, pan and loop
 * settings beside it. The setters work before Load too, since the values are stored and passed on
 * at the next start. Pausing is built on stopping: Pause notes the position and the next Play
 * starts from there.
 */
#include "core/Source/Audio/CAudio2Sound.h"

#include <algorithm>

#include "platform/Source/Audio2/AudioSystem.h"
#include "platform/Source/Audio2/SoundBuffer.h"

namespace Tovra
{
bool CAudio2Sound::Load(const std::string& name)
{
    std::shared_ptr<IAudioSystem> system = m_AudioSystem.lock();
    if (!system)
        return false;
    // The streaming preference is used here, so a change made after loading waits for the next
    // Load.
    m_Controller = system->CreateSound(name, m_PreferStreaming);
    m_Duration = m_Controller ? m_Controller->GetDuration() : 0.0f;
    return m_Controller != nullptr;
}

// Needs a controller; both callers test for one first.
void CAudio2Sound::PassSettingsOn()
{
    m_Controller->SetVolume(m_Volume);
    m_Controller->SetPitch(m_Pitch);
    // Read after SetPitch so that the stored duration is the controller's value at the current
    // pitch.
    m_Duration = m_Controller->GetDuration();
    m_Controller->SetPan(m_Pan);
}

bool CAudio2Sound::PlayFrom(float seconds)
{
    if (!m_Controller)
        return false;
    // A given start position cancels a pause, so a later Play does not return to the old pause
    // position.
    m_Paused = false;
    m_Controller->SetLooped(m_Looped);
    m_Controller->PlayFrom(seconds);
    PassSettingsOn();
    return true;
}

bool CAudio2Sound::Play()
{
    if (!m_Controller)
        return false;
    m_Controller->SetLooped(m_Looped);
    // m_Paused chooses the start and is cleared only afterwards: paused at 12.5 seconds, the sound
    // resumes from 12.5.
    if (m_Paused)
        m_Controller->PlayFrom(m_PausePosition);
    else
        m_Controller->Play();
    PassSettingsOn();
    m_Paused = false;
    return true;
}

void CAudio2Sound::Stop()
{
    // Stopping a paused sound forgets the pause, so the next Play is an ordinary start.
    m_Paused = false;
    if (m_Controller)
        m_Controller->Stop();
}

void CAudio2Sound::Pause()
{
    // A repeated Pause returns here and keeps the position saved by the first.
    if (m_Paused || !m_Controller || !m_Controller->IsPlaying())
        return;
    m_PausePosition = m_Controller->GetPosition();
    m_Paused = true;
    m_Controller->Stop();
}

bool CAudio2Sound::IsPlaying()
{
    return m_Controller && m_Controller->IsPlaying();
}

bool CAudio2Sound::IsLooped()
{
    return m_Controller && m_Controller->IsLooped();
}

float CAudio2Sound::GetPosition()
{
    return m_Controller ? m_Controller->GetPosition() : 0.0f;
}

void CAudio2Sound::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_Controller)
        m_Controller->SetVolume(m_Volume);
}

void CAudio2Sound::SetPitch(float pitch)
{
    m_Pitch = std::clamp(pitch, 0.5f, 2.0f);
    if (m_Controller)
    {
        m_Controller->SetPitch(m_Pitch);
        m_Duration = m_Controller->GetDuration();
    }
}

void CAudio2Sound::SetPan(float pan)
{
    m_Pan = std::clamp(pan, -1.0f, 1.0f);
    if (m_Controller)
        m_Controller->SetPan(m_Pan);
}

void CAudio2Sound::SetLooped(bool looped)
{
    m_Looped = looped;
    if (m_Controller)
        m_Controller->SetLooped(looped);
}

std::shared_ptr<ISoundLow> CAudio2Sound::Duplicate()
{
    std::shared_ptr<IAudioSystem> system = m_AudioSystem.lock();
    if (!system || !m_Controller)
        return nullptr;
    std::shared_ptr<ISoundControler> controller = system->DuplicateSound(m_Controller);
    if (!controller)
        return nullptr;
    // The copy has its own controller and starts unpaused, with default volume, pitch, pan and
    // looping.
    auto copy = std::make_shared<CAudio2Sound>(system);
    copy->m_Controller = controller;
    copy->m_Duration = m_Duration;
    copy->m_PreferStreaming = m_PreferStreaming;
    return copy;
}
} // namespace Tovra

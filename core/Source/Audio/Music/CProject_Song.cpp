/*
 * Plays one music file through the audio device and shapes its start and end with a delay and a
 * fade. Play sets up the delay and the fade, and Update then counts the delay down, starts the
 * sound and moves the fade level frame by frame. A Play that arrives during a fade-out is queued
 * and carried out by UpdateFade when the level reaches zero. The sound is created on the first
 * Play that needs it, and Unload keeps the played fraction so that LoadAudioData can resume there.
 */
#include "core/Source/Audio/Music/CProject_Song.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/IMusicManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CProject_Song, 0)

namespace
{
const char* const kSongVolumeField = "Volume";

// From the music's own stream: a song draws whenever the one before it ends, which with a sound card is the
// card's time, and the shared sequence must not follow that.
float SongRandom01()
{
    // Yields 0 to 0.9999 and never 1, so a random delay stays just short of its upper bound.
    return static_cast<float>(NiloRand(ERandomStream::Music) % 10000) / 10000.0f;
}
} // namespace

bool CProject_Song::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Filename", &CProject_Song::m_FileName)) | FieldFlags(kFieldFileName) |
        FieldDescription("Music file to play.");
    type->AddField(CreateField("", kSongVolumeField, &CProject_Song::m_Volume));
    type->AddField(CreateField("", "Min Delay", &CProject_Song::m_MinDelay));
    type->AddField(CreateField("", "Max Delay", &CProject_Song::m_MaxDelay));
    type->AddField(CreateField("", "Editor Only", &CProject_Song::m_EditorOnly));
    type->AddField(CreateField("Editor Only", "CE_Only", &CProject_Song::m_CEOnly) | FieldFlags(0x01));
    return true;
}

CProject_Song::~CProject_Song() = default;

void CProject_Song::OnLoad()
{
    CHierarchyObject::OnLoad();
    if (std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager)
        music->AddSong(GetSelfAs<CProject_Song>());
}

void CProject_Song::Destroy()
{
    CHierarchyObject::Destroy();
    if (std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager)
        music->RemoveSong(this);
    if (m_Sound)
        m_Sound->Stop();
    m_Sound.reset();
}

void CProject_Song::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    // Only an edit of the volume is clamped, so 1.5 becomes 1; a null field changes nothing here.
    if (field != nullptr && field->GetName() == kSongVolumeField)
        m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
}

std::string CProject_Song::GetFileName() const
{
    return m_FileName;
}

void CProject_Song::ApplyVolume()
{
    // The three factors multiply: volume 0.8, fade level 0.5 and manager volume 0.5 give 0.2.
    // Without a sound they are just kept until a later call has one.
    if (m_Sound)
        m_Sound->SetVolume(m_Volume * m_FadeLevel * m_ManagerVolume);
}

void CProject_Song::SetManagerVolume(float volume)
{
    m_ManagerVolume = volume;
    ApplyVolume();
}

void CProject_Song::LoadAudioData()
{
    // Cleared first, so a direct call retries a failed file. A missing name or device returns
    // without setting it again, which lets a later Play try once more.
    m_LoadFailed = false;
    const std::shared_ptr<IAudioDevice>& device = SoundServices().m_Device;
    if (m_FileName.empty() || !device)
        return;
    m_Sound = device->CreateMusic();
    if (!m_Sound)
    {
        TV_LOG_ERROR(1, "Failed to create music object: %s", m_FileName.c_str());
        m_LoadFailed = true;
        return;
    }
    if (!m_Sound->Load(m_FileName))
    {
        TV_LOG_ERROR(1, "Failed to load music: %s", m_FileName.c_str());
        m_Sound.reset();
        m_LoadFailed = true;
        return;
    }
    // Only a song that was playing at Unload has a fraction to resume from. It is cleared after a
    // successful load, so a failed one keeps it for the next attempt.
    if (m_SavedFraction != 0.0f)
        m_Sound->PlayFrom(m_Sound->GetDuration() * m_SavedFraction);
    m_SavedFraction = 0.0f;
}

void CProject_Song::Unload()
{
    m_SavedFraction = 0.0f;
    // Stored as a fraction of the length: 30 seconds into 120 gives 0.25. The duration test avoids
    // a division by zero, since a sound may report length 0, as the null device's does.
    if (m_Sound && m_Sound->IsPlaying() && m_Sound->GetDuration() > 0.0f)
        m_SavedFraction = m_Sound->GetPosition() / m_Sound->GetDuration();
    if (m_Sound)
        m_Sound->Stop();
    m_Sound.reset();
}

bool CProject_Song::Play(bool loop, float fadeIn, float delay, float start)
{
    TV_LOG_INFO(1, "Play on song %s with fade %f delay %f loop %d start position %f", m_FileName.c_str(), fadeIn,
                delay, loop ? 1 : 0, start);
    if (IsFadingOut())
    {
        m_RestartQueued = true;
        m_QueuedFadeIn = fadeIn;
        m_QueuedDelay = delay;
        m_QueuedStart = start;
        return true;
    }
    // A file that failed to load stays failed until the songs are reloaded: loading it again on every
    // hand-over would log and read the file each time.
    if (!m_FileName.empty() && !m_Sound && !m_LoadFailed)
        LoadAudioData();
    if (m_Sound)
        m_Sound->SetLooped(loop);
    // With bounds 2 and 6, a draw of 0.5 and a delay of 4, the wait is 0.5 * 4 + 2 + 4 = 8
    // seconds. A draw is taken even when the bounds are equal.
    const float totalDelay = SongRandom01() * (m_MaxDelay - m_MinDelay) + m_MinDelay + delay;
    // Past this point a zero delay implies a sound, which the PlayFrom below relies on. With a
    // delay but no sound the song still waits its time and Play returns true.
    if (!m_Sound && totalDelay <= 0.0f)
        return false;
    if (totalDelay > 0.0f)
    {
        m_DelayPending = true;
        m_DelayLeft = totalDelay;
        m_StartPosition = start;
    }
    else
    {
        m_DelayPending = false;
        m_Sound->PlayFrom(start);
    }
    if (fadeIn > 0.0f)
    {
        m_Fading = true;
        m_FadeRate = 1.0f / fadeIn;
        m_FadeLevel = 0.0f;
    }
    else
    {
        m_Fading = false;
        m_FadeRate = 1.0f;
        m_FadeLevel = 1.0f;
    }
    ApplyVolume();
    return true;
}

bool CProject_Song::Stop(float fadeSeconds)
{
    // Dropped before the sound test, so a song that is only waiting out its delay is cancelled
    // even though the answer is false.
    m_DelayPending = false;
    if (!m_Sound)
        return false;
    TV_LOG_INFO(1, "Stop on song %s with fade %f", m_FileName.c_str(), fadeSeconds);
    if (fadeSeconds > 0.0f)
    {
        m_Fading = true;
        m_FadeRate = -1.0f / fadeSeconds;
        m_FadeLevel = 1.0f;
    }
    else
    {
        m_Fading = false;
        m_FadeRate = 1.0f;
        m_FadeLevel = 0.0f;
        m_Sound->Stop();
    }
    // A later Stop also cancels a start that was queued during the fade-out.
    m_RestartQueued = false;
    ApplyVolume();
    return true;
}

void CProject_Song::PauseSound()
{
    if (m_Sound)
        m_Sound->Pause();
}

float CProject_Song::GetRemainingTime() const
{
    if (!m_Sound)
        return m_DelayPending ? m_DelayLeft : 0.0f;
    // The wait counts as time left: a 180 second song starting at 10 with 3 seconds of delay left
    // gives 173.
    if (m_DelayPending)
        return m_Sound->GetDuration() + m_DelayLeft - m_StartPosition;
    if (!m_Fading && !m_Sound->IsPlaying() && !m_Sound->IsPaused())
        return 0.0f;
    return m_Sound->GetDuration() - m_Sound->GetPosition();
}

bool CProject_Song::IsActive() const
{
    return m_DelayPending || (m_Sound && m_Sound->IsPlaying());
}

void CProject_Song::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    if (m_DelayPending)
    {
        m_DelayLeft -= frameTime;
        // Returning here holds the fade back until the music starts, so none of the fade-in is
        // spent on silence.
        if (m_DelayLeft > 0.0f)
            return;
        m_DelayPending = false;
        if (m_Sound)
            m_Sound->PlayFrom(m_StartPosition);
    }
    UpdateFade(frameTime);
}

void CProject_Song::UpdateFade(float seconds)
{
    if (!m_Fading || !m_Sound)
        return;
    // The rate is level per second, negative when fading out: a 4 second fade-in has rate 0.25, so
    // a 0.1 second frame adds 0.025.
    m_FadeLevel += seconds * m_FadeRate;
    if (m_FadeRate > 0.0f)
    {
        if (m_FadeLevel >= 1.0f)
        {
            m_FadeLevel = 1.0f;
            m_Fading = false;
        }
    }
    else if (m_FadeLevel <= 0.0f)
    {
        m_FadeLevel = 0.0f;
        m_Fading = false;
        // Read before Stop, which clears m_RestartQueued. Stop(0) also ends the fading state;
        // otherwise Play would see a fade-out and queue itself again.
        const bool restart = m_RestartQueued;
        const float fadeIn = m_QueuedFadeIn;
        const float delay = m_QueuedDelay;
        const float start = m_QueuedStart;
        Stop(0.0f);
        if (restart)
            Play(false, fadeIn, delay, start);
    }
    ApplyVolume();
}
} // namespace Tovra

/*
 * Turns the volume, pitch, pan and fade times of a sound script into calls on engine sounds. A
 * CSample passes nearly every call on to its files, first multiplying its own volume and pitch by
 * the factors handed down from the tree. Each CSampleFile keeps its own values apart from those
 * factors and combines them again on every change, so either side can change without losing the
 * other. Load reads only the description, LoadData fetches the sound data, and Play then starts
 * it. After that Update must run each frame, since it moves the fades and notices when the engine
 * sound has ended.
 */
#include "core/Source/Audio/CSample.h"

#include <algorithm>

#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/SoundScript.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/XMLParser/IXMLNode.h"

namespace Tovra
{
// ---- CSampleFile -----------------------------------------------------------------------------------------

CSampleFile::CSampleFile()
{
    CreateSound();
}

// Playback state is left at its defaults, so a copy of a sounding file starts out stopped and
// without a fade. Settings and owned flags are carried over, so later calls from the tree treat
// the copy as they treat the source.
CSampleFile::CSampleFile(const CSampleFile& source, bool share)
    : m_OwnPitch(source.m_OwnPitch), m_OwnPan(source.m_OwnPan), m_OwnVolume(source.m_OwnVolume),
      m_PitchFactor(source.m_PitchFactor), m_PanOffset(source.m_PanOffset), m_VolumeFactor(source.m_VolumeFactor),
      m_MasterFactor(source.m_MasterFactor), m_Looped(source.m_Looped), m_FadeInTime(source.m_FadeInTime),
      m_FadeOutTime(source.m_FadeOutTime), m_ForcedEndTime(source.m_ForcedEndTime),
      m_FadeInTimeOwned(source.m_FadeInTimeOwned), m_FadeOutTimeOwned(source.m_FadeOutTimeOwned),
      m_ForcedEndTimeOwned(source.m_ForcedEndTimeOwned), m_Depth(source.m_Depth), m_PlayId(source.m_PlayId)
{
    // This also creates the copy's own engine sound, which stays in use when nothing is shared or
    // Duplicate returns null; such a copy still needs LoadData.
    SetFileName(source.m_FileName);
    if (share && source.m_Sound)
    {
        if (std::shared_ptr<ISoundLow> duplicate = source.m_Sound->Duplicate())
        {
            m_Sound = duplicate;
            // A duplicate does not pass through LoadData, so the length must come along: with a
            // duration of 0 Update would begin the fade-out far too early.
            m_Duration = source.m_Duration;
        }
    }
}

CSampleFile::~CSampleFile()
{
    // GatherSounds hands out shared pointers to this sound, so the data is unloaded explicitly
    // rather than when the last holder lets go.
    if (m_Sound)
        m_Sound->Unload();
}

bool CSampleFile::CreateSound()
{
    if (const std::shared_ptr<IAudioDevice>& device = SoundServices().m_Device)
        m_Sound = device->CreateSound();
    return m_Sound != nullptr;
}

void CSampleFile::LogD(const std::string& message) const
{
    LogSoundWork(false, nullptr, m_PlayId, m_Depth, message);
}

void CSampleFile::LogE(const std::string& message) const
{
    LogSoundWork(true, nullptr, m_PlayId, m_Depth, message);
}

void CSampleFile::SetFileName(const std::string& name)
{
    m_FileName = name;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
    {
        // Swaps the dot and the three characters after it, keeping the rest: "a.wav" gives
        // "a.caf". The min is for short extensions: in "a.x" dot + 4 is 5 but the size is 3, and
        // substr throws when it starts past the end.
        const std::string caf = name.substr(0, dot) + ".caf" + name.substr(std::min(dot + 4, name.size()));
        const std::shared_ptr<IFileSystem>& files = SoundServices().m_FileSystem;
        if (caf != name && files && files->FileExists(caf))
            m_FileName = caf;
    }
    if (!m_Sound)
        CreateSound();
}

// A failed load is only logged; the settings are still sent and the file stays usable as an
// object. The setters run again because values set while there was no engine sound were only
// stored in the members.
void CSampleFile::LoadData()
{
    if (!m_Sound)
        CreateSound();
    if (m_Sound && !m_FileName.empty() && !m_Sound->Load(m_FileName))
        LogE(Format("Can't load sample file '%s'", m_FileName.c_str()));
    SetVolume(m_OwnVolume);
    SetPan(m_OwnPan);
    SetPitch(m_OwnPitch);
    SetLooped(m_Looped);
    m_Fading = false;
    if (m_Sound)
        m_Duration = m_Sound->GetDuration();
}

void CSampleFile::UnloadData()
{
    if (!m_Sound)
        return;
    m_Paused = false;
    m_Fading = false;
    m_Playing = false;
    m_Sound->Unload();
}

void CSampleFile::Play()
{
    // A paused file counts as playing, so Play does not resume it; that is left to Pause(false).
    if (IsPlaying())
        return;
    if (!m_Sound)
    {
        LogD(Format("Can't play '%s' - there is no sample loaded", m_FileName.c_str()));
        return;
    }
    float start = m_VolumeFactor * m_OwnVolume;
    // A fade-in of zero or less starts at full volume (a negative one would never end).
    if (m_FadeInTime > 0.0f)
    {
        m_Fading = true;
        m_FadeStart = 0.0f;
        m_FadeTarget = start;
        m_FadeRemaining = m_FadeTotal = m_FadeInTime;
        start = 0.0f;
    }
    LogD(Format("CSampleFile::Play sample='%s' , vol=%f , pitch=%f , pan=%f", m_FileName.c_str(), m_OwnVolume,
                m_OwnPitch, m_OwnPan));
    // The volume goes to the engine before its Play, so a fade-in begins at silence instead of
    // with a burst at full volume. SetVolume is not used here because it would send the full
    // product and undo the zero start.
    m_Sound->SetVolume(m_MasterFactor * start);
    SetPan(m_OwnPan);
    SetPitch(m_OwnPitch);
    SetLooped(m_Looped);
    m_Sound->Play();
    m_Playing = true;
    m_Paused = false;
}

void CSampleFile::Stop()
{
    if (m_Sound)
        m_Sound->Stop();
    m_Paused = false;
    m_Fading = false;
    m_Playing = false;
}

void CSampleFile::SetVolume(float volume)
{
    // Only the file's own part is stored. With own volume 0.5, factor 0.8 and master 0.5 the
    // engine gets 0.2, while m_OwnVolume stays 0.5 for the next change of a factor.
    m_OwnVolume = std::clamp(volume, 0.0f, 1.0f);
    if (m_Sound)
        m_Sound->SetVolume(m_OwnVolume * m_VolumeFactor * m_MasterFactor);
}

void CSampleFile::SetPitch(float pitch)
{
    m_OwnPitch = std::clamp(pitch, 0.5f, 2.0f);
    // The product is clamped again, since two values in range can leave it together: 1.5 * 1.6 =
    // 2.4 is sent as 2.0.
    if (m_Sound)
        m_Sound->SetPitch(std::clamp(m_OwnPitch * m_PitchFactor, 0.5f, 2.0f));
}

void CSampleFile::SetPan(float pan)
{
    m_OwnPan = std::clamp(pan, -1.0f, 1.0f);
    if (m_Sound)
        m_Sound->SetPan(CombinePan(m_PanOffset, m_OwnPan));
}

void CSampleFile::SetLooped(bool looped)
{
    m_Looped = looped;
    if (m_Sound)
        m_Sound->SetLooped(looped);
}

void CSampleFile::SetVolumeFactor(float factor)
{
    m_VolumeFactor = std::clamp(factor, 0.0f, 1.0f);
    // Setting the unchanged own volume again is what sends the new product to the engine. The
    // pitch and pan setters below work in the same way.
    SetVolume(m_OwnVolume);
}

void CSampleFile::SetPitchFactor(float factor)
{
    m_PitchFactor = std::clamp(factor, 0.5f, 2.0f);
    SetPitch(m_OwnPitch);
}

void CSampleFile::SetPanOffset(float offset)
{
    m_PanOffset = std::clamp(offset, -1.0f, 1.0f);
    SetPan(m_OwnPan);
}

void CSampleFile::SetFadeInTime(float seconds)
{
    // An owned time belongs to the file itself and wins over what the tree hands down. The
    // fade-out and forced-end times follow the same rule.
    if (!m_FadeInTimeOwned)
        m_FadeInTime = seconds;
}

void CSampleFile::SetFadeOutTime(float seconds)
{
    if (!m_FadeOutTimeOwned)
        m_FadeOutTime = seconds;
}

void CSampleFile::SetForcedEndTime(float seconds)
{
    if (!m_ForcedEndTimeOwned)
        m_ForcedEndTime = seconds;
}

void CSampleFile::SetMasterFactor(float factor)
{
    m_MasterFactor = factor;
    // During a fade the new factor is picked up by ApplyVolume on the next step; sending the full
    // volume here would make the fade jump. A file that is not playing gets the factor in Play.
    if (m_Sound && m_Playing && !m_Fading)
        m_Sound->SetVolume(m_VolumeFactor * m_OwnVolume * m_MasterFactor);
}

bool CSampleFile::Load(IXMLNode* element)
{
    if (element == nullptr)
        return false;
    m_OwnPan = ReadFloatAttribute(*element, "Pan", 0.0f);
    m_OwnPitch = ReadFloatAttribute(*element, "Pitch", 1.0f);
    m_OwnVolume = ReadFloatAttribute(*element, "Volume", 1.0f);
    const std::string fileName = element->GetAttribute("FileName");
    m_Looped = ReadBoolAttribute(*element, "Looped", false);
    m_FadeInTime = ReadFloatAttribute(*element, "FadeInTime", 0.0f, &m_FadeInTimeOwned);
    m_FadeOutTime = ReadFloatAttribute(*element, "FadeOutTime", 0.0f, &m_FadeOutTimeOwned);
    m_ForcedEndTime = ReadFloatAttribute(*element, "ForcedEndTime", 2.0f, &m_ForcedEndTimeOwned);
    // Comes before the setters because it creates a missing engine sound, which they then write
    // to. They also clamp the raw values read above.
    SetFileName(fileName);
    SetVolume(m_OwnVolume);
    SetPan(m_OwnPan);
    SetPitch(m_OwnPitch);
    SetLooped(m_Looped);
    return true;
}

bool CSampleFile::Save(IXMLNode* element) const
{
    if (element == nullptr)
        return false;
    element->SetAttribute("Pan", FloatToString(m_OwnPan));
    element->SetAttribute("Pitch", FloatToString(m_OwnPitch));
    element->SetAttribute("Volume", FloatToString(m_OwnVolume));
    element->SetAttribute("FileName", m_FileName);
    element->SetAttribute("Looped", BoolToString(m_Looped));
    return true;
}

void CSampleFile::ApplyVolume(float volume)
{
    if (m_Sound)
        m_Sound->SetVolume(m_MasterFactor * volume);
}

void CSampleFile::StartFade(float from, float to, float seconds)
{
    m_Fading = true;
    m_FadeStart = from;
    m_FadeTarget = to;
    m_FadeRemaining = m_FadeTotal = seconds;
}

void CSampleFile::Update(float frameTime)
{
    // A paused file keeps its place: its engine sound reports not playing, which must not end it.
    if (!IsPlaying() || !m_Sound || m_Paused)
        return;
    // For a file of 10 seconds with a fade-out of 2, the fade begins once the position passes 8.
    // The test for a running fade keeps it from being restarted each frame; looped files have no
    // end to fade towards.
    if (!m_Looped && !m_Fading && m_FadeOutTime > 0.0f && m_Sound->GetPosition() > m_Duration - m_FadeOutTime)
        StartFade(m_VolumeFactor * m_OwnVolume, 0.0f, m_FadeOutTime);
    // A running fade keeps the file alive by itself, so its last step is still applied.
    m_Playing = m_Fading || m_Sound->IsPlaying();
    if (!m_Fading)
        return;
    m_FadeRemaining -= frameTime;
    float volume = m_FadeTarget;
    // With a total of 2 and 1.5 remaining the fraction is 0.25, so a fade from 0.8 to 0 stands at
    // 0.6. A total of zero or less counts as finished, which avoids the division.
    const float fraction = m_FadeTotal > 0.0f ? (m_FadeTotal - m_FadeRemaining) / m_FadeTotal : 1.0f;
    if (fraction >= 1.0f)
        m_Fading = false;
    else
        volume = m_FadeStart + (m_FadeTarget - m_FadeStart) * fraction;
    ApplyVolume(volume);
    // Reaching silence stops the engine sound, but m_Playing stays true until the next Update asks
    // the engine again.
    if (!m_Fading && volume <= 0.0f)
        m_Sound->Stop();
}

void CSampleFile::Pause(bool paused)
{
    // Pausing twice, or resuming what was not paused, does nothing. m_Playing stays set during a
    // pause, and a fade keeps its remaining time because Update returns early.
    if (!m_Playing || paused == m_Paused)
        return;
    m_Paused = paused;
    if (!m_Sound)
        return;
    // Resuming calls the engine sound directly: this object's own Play would return at once, as
    // the file still counts as playing.
    if (paused)
        m_Sound->Pause();
    else
        m_Sound->Play();
}

// Ends the sound with a fade of m_ForcedEndTime, after which Update stops it. Looping is switched
// off first, even when a fade already running is kept.
void CSampleFile::ForceEnd()
{
    if (m_Playing && (!m_Sound || m_Sound->IsPlaying()) && m_ForcedEndTime > 0.0f)
    {
        LogD("CSampleFile::ForceEnd()");
        SetLooped(false);
        float volume = m_VolumeFactor * m_OwnVolume;
        if (m_Fading)
        {
            // In the middle of a fade the new one starts from the volume reached so far, not from
            // the full one, so nothing jumps.
            const float fraction = m_FadeTotal > 0.0f ? (m_FadeTotal - m_FadeRemaining) / m_FadeTotal : 1.0f;
            volume = m_FadeStart + (m_FadeTarget - m_FadeStart) * std::min(fraction, 1.0f);
            // A fade to silence that ends soon enough is left alone: with 0.5 seconds remaining
            // and a forced-end time of 2 it goes on, while with 3 remaining it is replaced by the
            // shorter one.
            if (m_FadeTarget <= 0.0f && m_FadeRemaining <= m_ForcedEndTime)
                return;
        }
        StartFade(volume, 0.0f, m_ForcedEndTime);
        return;
    }
    // Not sounding, or asked to end without a fade (a forced-end time of zero or less): it ends now.
    m_Paused = false;
    m_Playing = false;
    m_Looped = false;
    m_Fading = false;
    if (m_Sound)
    {
        m_Sound->SetLooped(false);
        m_Sound->Stop();
    }
}

void CSampleFile::FadeTo(float volume, float seconds)
{
    const float target = std::clamp(volume, 0.0f, 1.0f);
    const float from = m_VolumeFactor * m_OwnVolume;
    // Stored directly, because SetVolume would send the target to the engine at once and spoil the
    // fade.
    m_OwnVolume = target;
    // Written as a negation so that a time that is not a number also takes this branch.
    if (!(seconds > 0.0f))
    {
        m_Fading = false;
        ApplyVolume(target * m_VolumeFactor);
        return;
    }
    StartFade(from, target * m_VolumeFactor, seconds);
}

void CSampleFile::GatherSounds(std::vector<std::shared_ptr<ISoundLow>>& sounds)
{
    if (m_FileName.empty())
        return;
    // A file whose engine sound could not be created earlier gets another try here, including its
    // data.
    if (!m_Sound)
        LoadData();
    if (m_Sound)
        sounds.push_back(m_Sound);
}

void CSampleFile::GatherFileNames(std::vector<std::string>& names) const
{
    if (!m_FileName.empty())
        names.push_back(m_FileName);
}

// ---- CSample ---------------------------------------------------------------------------------------------

void CSample::Play()
{
    // Only the first file is started. The check is needed because front() on an empty vector is
    // undefined.
    if (!m_Files.empty())
        m_Files.front()->Play();
}

void CSample::Stop()
{
    if (!m_Files.empty())
        m_Files.front()->Stop();
}

void CSample::ForceEnd()
{
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->ForceEnd();
}

bool CSample::IsPlaying() const
{
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
    {
        if (file->IsPlaying())
            return true;
    }
    return false;
}

void CSample::SetVolume(float volume)
{
    // A sample may amplify up to 100, but each file limits the factor it receives to 1. With a
    // factor of 0.4 from the parent, own volume 2 gives 0.8, and own volume 4 gives 1.6, which the
    // file takes as 1.
    m_OwnVolume = std::clamp(volume, 0.0f, 100.0f);
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->SetVolumeFactor(m_OwnVolume * m_VolumeFactor);
}

void CSample::SetPitch(float pitch)
{
    m_OwnPitch = pitch;
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->SetPitchFactor(m_PitchFactor * m_OwnPitch);
}

void CSample::SetPan(float pan)
{
    m_OwnPan = std::clamp(pan, -1.0f, 1.0f);
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->SetPanOffset(CombinePan(m_PanOffset, m_OwnPan));
}

void CSample::GatherSounds(std::vector<std::shared_ptr<ISoundLow>>& sounds)
{
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->GatherSounds(sounds);
}

void CSample::GatherFileNames(std::vector<std::string>& names) const
{
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->GatherFileNames(names);
}

void CSample::SetForcedEndTime(float seconds)
{
    CContainerContent::SetForcedEndTime(seconds);
    // Passes on the stored member rather than the argument: when the sample owns its time, the
    // files get that one.
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->SetForcedEndTime(m_ForcedEndTime);
}

void CSample::SetFadeInTime(float seconds)
{
    CContainerContent::SetFadeInTime(seconds);
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->SetFadeInTime(m_FadeInTime);
}

void CSample::SetFadeOutTime(float seconds)
{
    CContainerContent::SetFadeOutTime(seconds);
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->SetFadeOutTime(m_FadeOutTime);
}

void CSample::FadeTo(float volume, float seconds)
{
    // The target becomes each file's own volume and is still scaled by the sample: with a file
    // factor of 0.5, a fade to 1 ends at 0.5. The sample's own volume does not change.
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->FadeTo(volume, seconds);
}

void CSample::MovePan(float pan, float)
{
    // The time is not used: a sample takes the new pan at once, whereas a container moves there
    // gradually.
    SetPan(pan);
}

void CSample::Update(float frameTime)
{
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->Update(frameTime);
}

bool CSample::Advance(float frameTime)
{
    // A file's frame changes only its own playing state, so each is asked right after its own frame rather
    // than all of them again after the last one.
    bool playing = false;
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
    {
        file->Update(frameTime);
        playing = file->IsPlaying() || playing;
    }
    return playing;
}

void CSample::LoadData()
{
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->LoadData();
}

void CSample::UnloadData()
{
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->UnloadData();
}

std::shared_ptr<ISoundInstance> CSample::Clone(bool share) const
{
    std::shared_ptr<CSample> copy = std::make_shared<CSample>();
    copy->CopyNodeState(*this);
    copy->m_Files.reserve(m_Files.size());
    // Each file is copied, never shared between samples, so the clone can play and fade on its
    // own; share concerns only the loaded data.
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        copy->m_Files.push_back(std::make_shared<CSampleFile>(*file, share));
    return copy;
}

bool CSample::Load(IXMLNode* element)
{
    if (element == nullptr)
        return false;
    ReadCommonAttributes(*element);
    m_Files.clear();
    const uint32_t count = element->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        std::shared_ptr<IXMLNode> fileElement = element->GetChild(i);
        if (!fileElement)
            continue;
        // The budget is shared across the tree being loaded; without one there is no limit. With 2
        // left and three file elements, two files are made and the third only raises m_LeftOut.
        if (m_Budget != nullptr)
        {
            if (m_Budget->m_Left == 0)
            {
                ++m_Budget->m_LeftOut;
                continue;
            }
            --m_Budget->m_Left;
        }
        std::shared_ptr<CSampleFile> file = std::make_shared<CSampleFile>();
        file->Load(fileElement.get());
        file->SetDepth(static_cast<int16_t>(m_Depth + 1));
        file->SetPlayId(m_PlayId);
        m_Files.push_back(file);
    }
    return true;
}

bool CSample::Save(IXMLNode* element) const
{
    if (element == nullptr)
        return false;
    element->SetAttribute("Pan", FloatToString(m_OwnPan));
    element->SetAttribute("Pitch", FloatToString(m_OwnPitch));
    element->SetAttribute("Volume", FloatToString(m_OwnVolume));
    element->SetAttribute("Weight", IntToString(m_Weight));
    element->SetAttribute("Looped", BoolToString(m_Looped));
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
    {
        std::shared_ptr<IXMLNode> fileElement = element->AddChild();
        fileElement->SetName("CSampleFile");
        file->Save(fileElement.get());
    }
    return true;
}

void CSample::StopLooping()
{
    // Goes to the files only, so m_Looped of the sample keeps its value for Save and
    // AddSampleFile.
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->SetLooped(false);
}

void CSample::Pause(bool paused)
{
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->Pause(paused);
}

void CSample::SetMasterFactor(float factor)
{
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->SetMasterFactor(factor);
}

void CSample::SetPlayId(int16_t playId)
{
    m_PlayId = playId;
    for (const std::shared_ptr<CSampleFile>& file : m_Files)
        file->SetPlayId(playId);
}

bool CSample::AddSampleFile(const std::string& name)
{
    if (name.empty())
        return false;
    m_Files.clear();
    std::shared_ptr<CSampleFile> file = std::make_shared<CSampleFile>();
    file->SetFileName(name);
    // The sample's values become the file's own ones here, while the file's factors stay at their
    // defaults until the next SetVolume, SetPitch or SetPan on the sample.
    file->SetVolume(m_OwnVolume);
    file->SetPan(m_OwnPan);
    file->SetPitch(m_OwnPitch);
    file->SetLooped(m_Looped);
    file->SetDepth(static_cast<int16_t>(m_Depth + 1));
    file->SetPlayId(m_PlayId);
    m_Files.push_back(file);
    return true;
}
} // namespace Tovra

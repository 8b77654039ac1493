/*
 * Adds to a plain container what the root of a sound needs: a live count shared between a template
 * and its copies, looping of the whole tree, the manager's pause, and the master and ambient
 * factors. Clone is where a copy joins the count and the destructor is where it leaves. The two
 * factors reach the children as one product, whichever of them changed last.
 */
#include "core/Source/Audio/CSoundInstance.h"

#include <algorithm>

#include "core/Source/Audio/CSample.h"
#include "core/Source/Audio/SoundScript.h"
#include "core/Source/XMLParser/IXMLNode.h"

namespace Tovra
{
// The count starts at 1 for the object itself. A template with three live copies reads 4, and 3
// once one copy is destroyed.
CSoundInstance::CSoundInstance() : m_InstanceCounter(std::make_shared<int32_t>(1))
{
}

CSoundInstance::~CSoundInstance()
{
    --*m_InstanceCounter;
}

void CSoundInstance::Play()
{
    if (IsSoundDebugLogOpen())
        WriteSoundDebugLine(Format("W:[%d,%d]%*c CSoundInstance::Play() file = '%s'", m_PlayId, m_Depth,
                                   2 * m_Depth, ' ', m_Name.c_str()));
    CSoundContainer::Play();
}

void CSoundInstance::ForceEnd()
{
    // Tells ScheduleStop and TakeScheduledStop that this sound is ending, so it is neither
    // scheduled again nor handed back to a new play.
    m_ForceEnded = true;
    CSoundContainer::ForceEnd();
}

void CSoundInstance::Update(float frameTime)
{
    if (m_PausedByManager || !m_Playing)
        return;
    CSoundContainer::Update(frameTime);
    // Restarts in the same frame in which the pass ended, before the manager asks IsPlaying and
    // would move the sound to its stopped list.
    if (!m_Playing && m_Looped)
        Play();
}

std::shared_ptr<ISoundInstance> CSoundInstance::Clone(bool share) const
{
    std::shared_ptr<CSoundInstance> copy = std::make_shared<CSoundInstance>();
    CloneInto(*copy, share);
    // Replaces the counter the constructor made for the copy; the increment must go with it, as
    // the copy's destructor will decrement the shared one.
    copy->m_InstanceCounter = m_InstanceCounter;
    ++*m_InstanceCounter;
    copy->m_Name = m_Name;
    copy->m_PausedByManager = m_PausedByManager;
    copy->m_Ambient = m_Ambient;
    copy->m_ForceEnded = m_ForceEnded;
    copy->m_Voiceover = m_Voiceover;
    copy->m_MasterFactor = m_MasterFactor;
    copy->m_AmbientFactor = m_AmbientFactor;
    return copy;
}

bool CSoundInstance::Load(IXMLNode* element)
{
    SSampleFileBudget budget;
    m_Budget = &budget;
    const bool loaded = CSoundContainer::Load(element);
    // The budget lives on this stack frame, so the pointer is cleared before either return.
    m_Budget = nullptr;
    m_LeftOutSampleFiles = budget.m_LeftOut;
    if (!loaded)
        return false;
    m_Looped = ReadBoolAttribute(*element, "Looped", false);
    m_Ambient = ReadBoolAttribute(*element, "Ambient", false);
    const float volume = ReadFloatAttribute(*element, "Volume", 1.0f);
    const float pan = ReadFloatAttribute(*element, "Pan", 0.0f);
    const float pitch = ReadFloatAttribute(*element, "Pitch", 1.0f);
    // The script's own values become the factors, so what game code sets multiplies with them.
    m_OwnVolume = 1.0f;
    m_OwnPan = 0.0f;
    m_OwnPitch = 1.0f;
    // A script volume of 150 is taken as 100 and a pan of -3 as -1, while pitch is stored as read.
    m_VolumeFactor = std::clamp(volume, 0.0f, 100.0f);
    m_PanOffset = std::clamp(pan, -1.0f, 1.0f);
    m_PitchFactor = pitch;
    SetPan(m_OwnPan);
    SetPitch(m_OwnPitch);
    SetVolume(m_OwnVolume);
    return true;
}

bool CSoundInstance::Save(IXMLNode* element) const
{
    if (!CSoundContainer::Save(element))
        return false;
    element->SetAttribute("Looped", BoolToString(m_Looped));
    element->SetAttribute("Ambient", BoolToString(m_Ambient));
    return true;
}

void CSoundInstance::Pause(bool paused)
{
    // A sound the manager has paused ignores a plain resume; SetManagerPause clears the flag first
    // and calls the base class directly, so its own resume gets through.
    if (!paused && m_PausedByManager)
        return;
    CSoundContainer::Pause(paused);
}

void CSoundInstance::SetMasterFactor(float factor)
{
    m_MasterFactor = factor;
    CSoundContainer::SetMasterFactor(factor * m_AmbientFactor);
}

void CSoundInstance::SetAmbientFactor(float factor)
{
    // A sound that is not ambient keeps the factor 1. With master 0.5 and ambient 0.4, an ambient
    // sound passes down 0.2 and another one 0.5.
    if (m_Ambient)
        m_AmbientFactor = factor;
    CSoundContainer::SetMasterFactor(m_AmbientFactor * m_MasterFactor);
}

void CSoundInstance::SetManagerPause(bool paused)
{
    m_PausedByManager = paused;
    CSoundContainer::Pause(paused);
}

bool CSoundInstance::SetSampleFile(const std::string& name)
{
    m_Children.clear();
    std::shared_ptr<CSample> sample = std::make_shared<CSample>();
    sample->SetDepth(static_cast<int16_t>(m_Depth + 1));
    sample->SetPlayId(m_PlayId);
    sample->AddSampleFile(name);
    m_Children.push_back(sample);
    // The sample is built by hand here rather than read from a script, so the root's times are
    // handed to it explicitly.
    sample->SetFadeInTime(m_FadeInTime);
    sample->SetFadeOutTime(m_FadeOutTime);
    sample->SetForcedEndTime(m_ForcedEndTime);
    SetPan(m_OwnPan);
    SetPitch(m_OwnPitch);
    SetVolume(m_OwnVolume);
    m_OwnVolume = 1.0f;
    m_OwnPan = 0.0f;
    m_OwnPitch = 1.0f;
    m_Looped = false;
    m_Ambient = false;
    SetPan(m_OwnPan);
    SetPitch(m_OwnPitch);
    SetVolume(m_OwnVolume);
    return true;
}
} // namespace Tovra

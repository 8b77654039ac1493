/*
 * Playing asks the sound manager for an instance, sets its volume, pitch and pan, and keeps hold
 * of it so that leaving the location or destroying the action can end it. The unique variant adds
 * a table shared by all such actions, keyed by group, and stops the group's previous sound before
 * playing its own. Stopping works by sound and not by instance, so it needs no link to the action
 * that started it.
 */
#include "core/Source/GameObjects/Actions/CSoundActions.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPlaySoundAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CPlayUniqueSoundAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CStopSoundAction, kClassActionLogic)

namespace
{
constexpr const char* kPanField = "Pan";
constexpr const char* kPitchField = "Pitch";
constexpr const char* kVolumeField = "Volume";

// The finite test comes first because std::clamp would let a NaN through. Infinity takes the
// fallback too, not the nearer limit: a volume of 1.7 becomes 1, an infinite one kDefaultVolume.
float ClampSoundValue(float value, float low, float high, float fallback)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// One entry a group: the instance the group's last action started. Entries stay; an ended instance no
// longer resolves.
std::map<int32_t, std::weak_ptr<CSoundInstance>>& SoundGroups()
{
    // Created on first use and kept for the life of the program, so groups reach across scenes and
    // hierarchies.
    static std::map<int32_t, std::weak_ptr<CSoundInstance>> groups;
    return groups;
}
} // namespace

float CPlaySoundAction::ClampPan(float pan)
{
    return ClampSoundValue(pan, -1.0f, 1.0f, kDefaultPan);
}

float CPlaySoundAction::ClampPitch(float pitch)
{
    // From half to double: 3 becomes 2 and 0.1 becomes 0.5.
    return ClampSoundValue(pitch, 0.5f, 2.0f, kDefaultPitch);
}

float CPlaySoundAction::ClampVolume(float volume)
{
    return ClampSoundValue(volume, 0.0f, 1.0f, kDefaultVolume);
}

bool CPlaySoundAction::DoFireAction()
{
    // Checked before fast-forward, so a missing manager answers false even then.
    std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager;
    if (!sounds)
        return false;
    // Fast-forward runs through what a visit would do; its sounds would all start at once.
    if (std::shared_ptr<IHierarchyProject> project = GetProject(); project && project->IsFastForward())
        return true;
    // The hierarchy can be fast-forwarding by itself, so it is asked as well as the project. A
    // skipped sound still answers true.
    if (m_pHierarchy != nullptr && m_pHierarchy->IsFastForwarding())
        return true;
    std::shared_ptr<CSoundInstance> instance = sounds->Play(m_Sound, false);
    // Replaces the instance of an earlier firing without ending it; from then on only the newest
    // one is ended with the action. If nothing could be played the action tracks nothing, yet
    // still answers true.
    m_Instance = instance;
    if (instance)
    {
        // Values loaded from a file never went through the edit clamps.
        instance->SetVolume(ClampVolume(m_Volume));
        instance->SetPitch(ClampPitch(m_Pitch));
        instance->SetPan(ClampPan(m_Pan));
    }
    return true;
}

void CPlaySoundAction::EndTrackedInstance()
{
    // The lock fails once the instance is gone, and then only the reference is cleared, so calling
    // this twice, on leaving and again on destruction, does no harm.
    if (std::shared_ptr<CSoundInstance> instance = m_Instance.lock())
        instance->ForceEnd();
    m_Instance.reset();
}

void CPlaySoundAction::LeaveLocation()
{
    CActionLogic::LeaveLocation();
    EndTrackedInstance();
}

void CPlaySoundAction::Destroy()
{
    CActionLogic::Destroy();
    EndTrackedInstance();
}

void CPlaySoundAction::OnPropertyChange(const CClassField* field)
{
    CActionLogic::OnPropertyChange(field);
    // Without a field there is no telling which value changed, so nothing is clamped.
    if (field == nullptr)
        return;
    if (field->GetName() == kPanField)
        m_Pan = ClampPan(m_Pan);
    else if (field->GetName() == kPitchField)
        m_Pitch = ClampPitch(m_Pitch);
    else if (field->GetName() == kVolumeField)
        m_Volume = ClampVolume(m_Volume);
}

bool CPlaySoundAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Sound", &CPlaySoundAction::m_Sound)) | FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", kPanField, &CPlaySoundAction::m_Pan));
    type->AddField(CreateField("", kPitchField, &CPlaySoundAction::m_Pitch));
    type->AddField(CreateField("", kVolumeField, &CPlaySoundAction::m_Volume));
    return true;
}

std::shared_ptr<CSoundInstance> CPlayUniqueSoundAction::GetGroupInstance(int32_t group)
{
    // Uses find and not the index operator, so asking about an unknown group adds no entry. An
    // unknown group and an ended sound both give null.
    auto found = SoundGroups().find(group);
    return found != SoundGroups().end() ? found->second.lock() : nullptr;
}

bool CPlayUniqueSoundAction::DoFireAction()
{
    // Happens before the base action decides whether to play, so the group's previous sound stops
    // even when fast-forward or a missing manager keeps the new one silent.
    if (std::shared_ptr<CSoundInstance> previous = GetGroupInstance(m_GroupId))
        previous->Stop();
    const bool result = CPlaySoundAction::DoFireAction();
    // Here the index operator is wanted: it creates the group's entry on first use. Actions with
    // the same "Group ID" replace each other's sound; the default is shared like any other number.
    SoundGroups()[m_GroupId] = m_Instance;
    return result;
}

bool CPlayUniqueSoundAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Group ID", &CPlayUniqueSoundAction::m_GroupId));
    return true;
}

bool CStopSoundAction::DoFireAction()
{
    std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager;
    if (!sounds)
        return false;
    // The answer is true whether or not the sound was playing.
    sounds->StopSound(m_Sound, m_UseFade);
    return true;
}

bool CStopSoundAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Sound", &CStopSoundAction::m_Sound)) | FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Use Fade", &CStopSoundAction::m_UseFade));
    return true;
}
} // namespace Tovra

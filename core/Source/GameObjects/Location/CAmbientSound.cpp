/*
 * Plays a sound through the sound manager and holds the running instance only by weak reference,
 * so an instance that has gone reads as no sound. Start creates it, SetZoom moves its volume and
 * pan, and Stop or Destroy ends it and clears the reference. Start takes its levels from
 * GetVolumeFor and GetPanFor, so the zoom variant changes the choice by overriding those two. The
 * variant's SetZoom may also end the sound or call Start, which the base version does not do.
 */
#include "core/Source/GameObjects/Location/CAmbientSound.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CAmbientSound, 0)
TV_RTTI_IMPLEMENT(CZoomAmbientSound, 0)

namespace
{
// Gliding to the zoom values and back.
constexpr float kZoomGlideSeconds = 0.5f;
} // namespace

bool CAmbientSound::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Sound", &CAmbientSound::m_Sound)) | FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Pan", &CAmbientSound::m_Pan));
    type->AddField(CreateField("", "Zoom pan", &CAmbientSound::m_ZoomPan));
    type->AddField(CreateField("", "Pitch", &CAmbientSound::m_Pitch));
    type->AddField(CreateField("", "Volume", &CAmbientSound::m_Volume));
    type->AddField(CreateField("", "Zoom volume", &CAmbientSound::m_ZoomVolume));
    type->AddField(CreateFlagField("", "All conditions must be true", &CAmbientSound::m_Flags, kAllConditionsBit)) |
        FieldDescription("Indicates that all of the conditions must be true to fire the action.");
    type->AddField(CreateFlagField("", "Compatibility", &CAmbientSound::m_Flags, kCompatibilityBit));
    // No member backs this field; Start finds the conditions by this name, so the two strings must
    // stay equal.
    type->AddField(SetFieldFlags(CreateField("", "Conditions"), kFieldCustom));
    return true;
}

bool CAmbientSound::Start(const std::shared_ptr<CZoomContent>& zoom)
{
    std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager;
    if (!sounds)
        return false;
    // Tested before the check for a running sound: a repeated call whose conditions no longer hold
    // returns false but leaves the sound playing.
    if (!CheckConditions("Conditions", (m_Flags & kAllConditionsBit) != 0))
        return false;
    // A second call keeps the running instance instead of layering another, and does not touch its
    // volume or pan.
    if (std::shared_ptr<CSoundInstance> playing = m_Instance.lock(); playing && playing->IsPlaying())
        return true;
    std::shared_ptr<IHierarchyProject> project = GetProject();
    // Reports success with no instance created, so after a true result m_Instance may still be
    // empty.
    if (project && project->IsFastForward())
        return true;
    const float volume = GetVolumeFor(zoom);
    if (volume <= 0.0f)
        return false;
    const float pan = GetPanFor(zoom);
    std::shared_ptr<CSoundInstance> instance = sounds->Play(m_Sound, true);
    m_Instance = instance;
    if (!instance)
        return false;
    instance->SetVolume(volume);
    instance->SetPitch(m_Pitch);
    instance->SetPan(pan);
    return true;
}

void CAmbientSound::SetZoom(const std::shared_ptr<CZoomContent>& zoom)
{
    std::shared_ptr<CSoundInstance> instance = m_Instance.lock();
    if (!instance)
        return;
    instance->FadeTo(zoom ? m_ZoomVolume : m_Volume, kZoomGlideSeconds);
    instance->MovePan(zoom ? m_ZoomPan : m_Pan, kZoomGlideSeconds);
}

bool CAmbientSound::Stop()
{
    std::shared_ptr<CSoundInstance> instance = m_Instance.lock();
    if (!instance)
        return false;
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->ScheduleStop(instance);
    else
        instance->ForceEnd();
    // Forgetting the instance now lets a Start made before the delayed stop reach Play, instead of
    // returning early because the old one still plays.
    m_Instance.reset();
    return true;
}

float CAmbientSound::GetVolumeFor(const std::shared_ptr<CZoomContent>& zoom) const
{
    return zoom ? m_ZoomVolume : m_Volume;
}

float CAmbientSound::GetPanFor(const std::shared_ptr<CZoomContent>& zoom) const
{
    return zoom ? m_ZoomPan : m_Pan;
}

void CAmbientSound::Destroy()
{
    CHierarchyObject::Destroy();
    if (std::shared_ptr<CSoundInstance> instance = m_Instance.lock())
        instance->ForceEnd();
    m_Instance.reset();
}

void CAmbientSound::OnLoad()
{
    CHierarchyObject::OnLoad();
    // While the flag is set, saved zoom levels are overwritten: Volume 0.4 and Zoom volume 1.0
    // load as 0.4 and 0.4, so a zoom leaves the level alone.
    if (IsCompatibility())
    {
        m_ZoomVolume = m_Volume;
        m_ZoomPan = m_Pan;
    }
}

void CAmbientSound::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    CHierarchy* hierarchy = GetHierarchyPtr();
    if (field == nullptr || hierarchy == nullptr || !hierarchy->GetCreationFlag1())
        return;
    const std::string_view name = field->GetName();
    // A change to one of these levels clears the flag, so OnLoad no longer copies over the zoom
    // values. The names must match those in RegisterMembers.
    if (name == "Volume" || name == "Zoom volume" || name == "Pan" || name == "Zoom pan")
        m_Flags &= ~kCompatibilityBit;
}

bool CZoomAmbientSound::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Zoom content", &CZoomAmbientSound::m_ZoomContent)) |
        FieldDescription("First level zoom content in which this sound will use 'Zoom volume'");
    return true;
}

void CZoomAmbientSound::SetZoomContent(const std::shared_ptr<CZoomContent>& zoom)
{
    m_ZoomContent = reference_ptr<CZoomContent>(zoom);
}

bool CZoomAmbientSound::IsOwnZoom(const std::shared_ptr<CZoomContent>& zoom) const
{
    // Without the first test, an unset m_ZoomContent would equal an empty zoom, and the zoom
    // values would apply outside zooms.
    return zoom && m_ZoomContent.lock() == zoom;
}

void CZoomAmbientSound::SetZoom(const std::shared_ptr<CZoomContent>& zoom)
{
    const float target = GetVolumeFor(zoom);
    if (std::shared_ptr<CSoundInstance> instance = m_Instance.lock(); instance && instance->IsPlaying())
    {
        // With Volume 0 and Zoom volume 0.8, closing the own zoom gives target 0 and the sound
        // ends at once, without a fade.
        if (target <= 0.0f)
        {
            instance->ForceEnd();
            m_Instance.reset();
            return;
        }
        instance->FadeTo(target, kZoomGlideSeconds);
        instance->MovePan(GetPanFor(zoom), kZoomGlideSeconds);
        return;
    }
    if (target <= 0.0f || !Start(zoom))
        return;
    if (std::shared_ptr<CSoundInstance> started = m_Instance.lock())
    {
        // Start has already set the full target, so the volume drops to 0 first and the fade then
        // climbs, for example from 0 to 0.8.
        started->SetVolume(0.0f);
        started->FadeTo(target, kZoomGlideSeconds);
    }
}

float CZoomAmbientSound::GetVolumeFor(const std::shared_ptr<CZoomContent>& zoom) const
{
    return IsOwnZoom(zoom) ? m_ZoomVolume : m_Volume;
}

float CZoomAmbientSound::GetPanFor(const std::shared_ptr<CZoomContent>& zoom) const
{
    return IsOwnZoom(zoom) ? m_ZoomPan : m_Pan;
}
} // namespace Tovra

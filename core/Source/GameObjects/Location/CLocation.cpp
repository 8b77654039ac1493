/*
 * Switches music and ambient sound as the player enters and leaves a location. EnterLocation
 * remembers the current ambient volume and music multiplier, applies the location's own, picks a
 * playlist, starts the ambient sounds and then hooks up the zoom events; LeaveLocation unhooks
 * them, restores the remembered values and stops the sounds. The remembered values sit in one pair
 * of members, so enter and leave must alternate. Zoom events end in ZoomOpenedWith, which stores
 * the open zoom and passes it to the ambient sounds. Those sounds and the conditional playlists
 * are gathered anew from named list fields whenever they are needed.
 */
#include "core/Source/GameObjects/Location/CLocation.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/IMusicManager.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/Music/CProject_MusicPlaylist.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/GameObjects/Location/CAmbientSound.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLocationPlaylist, 0)
TV_RTTI_IMPLEMENT(CLocation, 0)

namespace
{
// These names both register the fields and look them up later, so a rename here changes both sides
// together.
const char* const kAmbientSoundsField = "Ambient Sounds";
const char* const kPlaylistConditionField = "Playlist Condition";
const char* const kPlaylistsField = "Playlists";
const char* const kConditionsField = "Conditions";
// The ambient master volume moves to a location's value, and back, over this time.
constexpr float kAmbientVolumeFadeSeconds = 1.0f;
} // namespace

// ---- CLocationPlaylist -----------------------------------------------------------------------------------

bool CLocationPlaylist::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Location Playlist", &CLocationPlaylist::m_Playlist));
    type->AddField(CreateField("", "Replace Immediately", &CLocationPlaylist::m_ReplaceImmediately));
    type->AddField(CreateField("", "Force New Track", &CLocationPlaylist::m_ForceNewTrack));
    type->AddField(
        CreateFlagField("", "All conditions must be true", &CLocationPlaylist::m_Flags, kAllConditionsBit)) |
        FieldDescription("Indicates that all of the conditions must be true to fire the action.");
    type->AddField(SetFieldFlags(CreateField("", kConditionsField), kFieldCustom));
    return true;
}

std::shared_ptr<CProject_MusicPlaylist> CLocationPlaylist::GetPlaylist() const
{
    return m_Playlist.lock();
}

void CLocationPlaylist::SetPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist)
{
    m_Playlist = reference_ptr<CProject_MusicPlaylist>(playlist);
}

// ---- CLocation -------------------------------------------------------------------------------------------

bool CLocation::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Ambient Sounds Volume", &CLocation::m_AmbientVolume), 1));
    type->AddField(SetFieldFlags(CreateField("", "Music Volume", &CLocation::m_MusicVolume), 1));
    type->AddField(CreateField("Music", "Location Playlist", &CLocation::m_LocationPlaylist));
    type->AddField(CreateField("Music", "Replace Immediately", &CLocation::m_ReplaceImmediately));
    type->AddField(CreateField("Music", "Force New Track", &CLocation::m_ForceNewTrack));
    type->AddField(SetFieldFlags(CreateField("", kAmbientSoundsField), kFieldCustom));
    type->AddField(SetFieldFlags(CreateField("", kPlaylistConditionField), kFieldCustom));
    type->AddField(CreateField("", "All conditions must be true", &CLocation::m_AllPlaylistConditions));
    type->AddField(SetFieldFlags(CreateField("", kPlaylistsField), kFieldCustom));
    // ConnectZoomEvents and DisconnectZoomEvents refer to these two functions by the same strings.
    type->AddFunction(CreateFunction("ZoomOpened", &CLocation::ZoomOpened));
    type->AddFunction(CreateFunction("ZoomClosed", &CLocation::ZoomClosed));
    return true;
}

void CLocation::OnCreate(bool loading)
{
    CLogicObject::OnCreate(loading);
    // Applies to plain CLocation objects only; an object of a derived class keeps the input
    // setting it has.
    if (GetTypeInfo() == GetStaticTypeInfo())
        SetNoInput(true);
}

std::shared_ptr<CProject_MusicPlaylist> CLocation::GetLocationPlaylist() const
{
    return m_LocationPlaylist.lock();
}

void CLocation::EnterLocation()
{
    {
        TV_PROFILE_SCOPE("Location::EnterLocation");
        if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        {
            // Must be read before the new volume is set. With a master volume of 1.0 and a
            // location value of 0.4, 1.0 is saved, the volume moves to 0.4, and leaving moves it
            // back to 1.0. A second enter without a leave would overwrite that 1.0.
            m_SavedAmbientVolume = sounds->GetAmbientMasterVolume();
            // A value of 0, the default, means that the location has no volume of its own and the
            // current one stays; the music volume below follows the same rule.
            if (m_AmbientVolume != 0.0f)
                sounds->SetAmbientMasterVolume(m_AmbientVolume, kAmbientVolumeFadeSeconds);
        }
        if (std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager)
        {
            m_SavedMusicVolume = music->GetVolumeMultiplier();
            if (m_MusicVolume != 0.0f)
                music->SetVolumeMultiplier(m_MusicVolume);
        }
    }
    {
        TV_PROFILE_SCOPE("Location::EnterLocation.OnEnter");
        // Runs before m_Entered is set and the zoom events are connected, so the ambient sounds
        // start with whatever zoom m_OpenZoom already holds.
        OnLocationEnter();
    }
    m_Entered = true;
    ConnectZoomEvents();
    CLogicObject::EnterLocation();
}

void CLocation::LeaveLocation()
{
    // Comes first, together with clearing m_Entered, so that a zoom closing during the rest of the
    // leave cannot start a zoom sound again.
    DisconnectZoomEvents();
    m_Entered = false;
    // A remark does not follow the player into the next location.
    CComment::StopVoice(true, true);
    // Restored even if this location set no volume, so changes others made to the master volume
    // during the stay are undone too.
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->SetAmbientMasterVolume(m_SavedAmbientVolume, kAmbientVolumeFadeSeconds);
    if (std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager)
        music->SetVolumeMultiplier(m_SavedMusicVolume);
    CLogicObject::LeaveLocation();
    // The reverse of the enter order: there the location's sound work precedes the base class,
    // here it follows it.
    OnLocationLeave();
}

void CLocation::OnLocationEnter()
{
    {
        TV_PROFILE_SCOPE("SetPlaylist");
        PlayLocationMusic();
    }
    {
        TV_PROFILE_SCOPE("Start ambients");
        StartAmbients();
    }
}

void CLocation::OnLocationLeave()
{
    // The objects are kept, so the next enter can start them again.
    StopAmbients(false);
    if (std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager)
        music->EndOverride();
}

void CLocation::PlayLocationMusic()
{
    std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager;
    if (!music)
        return;
    std::shared_ptr<CProject_MusicPlaylist> own = m_LocationPlaylist.lock();
    // The location's own playlist goes first. If its conditions fail, the list below is tried, and
    // if nothing there matches either, the music manager is not called and its music is left as it
    // was.
    if (own && CheckConditions(kPlaylistConditionField, m_AllPlaylistConditions))
    {
        music->SetPlaylist(own, m_ReplaceImmediately, m_ForceNewTrack);
        music->Play();
        return;
    }
    std::shared_ptr<CClassField> field = GetTypeInfo()->FindField(kPlaylistsField);
    std::shared_ptr<CHierarchyObjectCollection> entries = CollectListFieldObjects(this, field.get());
    // List order is the priority: if the first entry's conditions fail and the second and third
    // both hold, the second plays and the third is not tested.
    for (uint32_t i = 0; i < entries->GetCount(); ++i)
    {
        std::shared_ptr<CLocationPlaylist> entry = DynamicCast<CLocationPlaylist>(entries->GetAt(i));
        if (!entry || !entry->CheckConditions(kConditionsField, entry->AreAllConditionsRequired()))
            continue;
        music->SetPlaylist(entry->GetPlaylist(), entry->IsReplaceImmediately(), entry->IsForceNewTrack());
        music->Play();
        return;
    }
}

void CLocation::RefreshPlaylist()
{
    std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager;
    std::shared_ptr<CProject_MusicPlaylist> own = m_LocationPlaylist.lock();
    // Unlike PlayLocationMusic, this does not fall back to the conditional playlists; when a test
    // fails the music stays as it is.
    if (!music || !own || !CheckConditions(kPlaylistConditionField, m_AllPlaylistConditions))
        return;
    music->SetPlaylist(own, m_ReplaceImmediately, m_ForceNewTrack);
    music->Play();
}

bool CLocation::GetAmbientSounds(std::vector<std::shared_ptr<CAmbientSound>>& sounds) const
{
    std::shared_ptr<CClassField> field = GetTypeInfo()->FindField(kAmbientSoundsField);
    std::shared_ptr<CHierarchyObjectCollection> entries = CollectListFieldObjects(this, field.get());
    for (uint32_t i = 0; i < entries->GetCount(); ++i)
    {
        // Entries of other types are skipped, while a CZoomAmbientSound passes as a derived class.
        if (std::shared_ptr<CAmbientSound> sound = DynamicCast<CAmbientSound>(entries->GetAt(i)))
            sounds.push_back(sound);
    }
    // The vector is appended to and not cleared, so the result speaks for this location only if
    // the caller passes an empty one.
    return !sounds.empty();
}

void CLocation::StartAmbients()
{
    std::vector<std::shared_ptr<CAmbientSound>> sounds;
    GetAmbientSounds(sounds);
    const std::shared_ptr<CZoomContent> zoom = m_OpenZoom.lock();
    // The result is ignored: a sound held back by its conditions or a volume of 0 does not keep
    // the others from starting.
    for (const std::shared_ptr<CAmbientSound>& sound : sounds)
        sound->Start(zoom);
}

void CLocation::StopAmbients(bool destroy)
{
    // This separate list holds strong references, so destroying one object in the loop cannot
    // invalidate the iteration.
    std::vector<std::shared_ptr<CAmbientSound>> sounds;
    GetAmbientSounds(sounds);
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    for (const std::shared_ptr<CAmbientSound>& sound : sounds)
    {
        // Destroying needs the hierarchy; without one the sounds are only stopped.
        if (destroy && hierarchy)
            hierarchy->DestroyObject(sound);
        else
            sound->Stop();
    }
}

void CLocation::SetLocationPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool apply,
                                    bool checkSong)
{
    // Stored before the tests below, so an empty playlist clears the setting without touching the
    // music that plays now.
    m_LocationPlaylist = reference_ptr<CProject_MusicPlaylist>(playlist);
    std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager;
    if (!playlist || !music || !apply)
        return;
    std::shared_ptr<CProject> project = CProject::GetInstance();
    // A location outside the active hierarchy must not change the music the player hears; its new
    // playlist waits for the next enter.
    if (!project || project->GetActiveHierarchy() != std::static_pointer_cast<IHierarchy>(GetHierarchy()))
        return;
    // The playlist conditions are not consulted here, and checkSong takes the place that "Replace
    // Immediately" has in the other calls.
    music->SetPlaylist(playlist, checkSong, true);
    music->Play();
}

std::shared_ptr<CHierarchyObject> CLocation::FindZoomScene() const
{
    return CZoomScene::FindZoomSceneOfHierarchy(GetHierarchyPtr(), false);
}

void CLocation::ConnectZoomEvents()
{
    // The zoom scene is looked up on each call instead of being stored; if there is none, the
    // ambient sounds get no zoom events.
    if (std::shared_ptr<CHierarchyObject> scene = FindZoomScene())
    {
        scene->ConnectUniqueTriggerTo("OnShowFirst", this, "ZoomOpened", false);
        scene->ConnectUniqueTriggerTo("OnHideLast", this, "ZoomClosed", false);
    }
}

void CLocation::DisconnectZoomEvents()
{
    if (std::shared_ptr<CHierarchyObject> scene = FindZoomScene())
    {
        scene->DisconnectTriggerFrom("OnShowFirst", this, "ZoomOpened");
        scene->DisconnectTriggerFrom("OnHideLast", this, "ZoomClosed");
    }
}

void CLocation::ZoomOpened()
{
    ZoomOpenedWith(CZoomScene::GetOpenZoomContent());
}

void CLocation::ZoomClosed()
{
    ZoomOpenedWith(nullptr);
}

void CLocation::ZoomOpenedWith(const std::shared_ptr<CZoomContent>& zoom)
{
    // Stored even when nobody is in the location, so that a later StartAmbients begins with the
    // levels for this zoom.
    m_OpenZoom = zoom;
    // A zoom sound may start on a zoom change; a location nobody is in stays silent.
    if (!m_Entered)
        return;
    std::vector<std::shared_ptr<CAmbientSound>> sounds;
    GetAmbientSounds(sounds);
    // The call is virtual: a plain ambient sound takes its zoom levels for whichever zoom is
    // given, a CZoomAmbientSound only for its own, and an empty zoom sends both back to their
    // normal levels.
    for (const std::shared_ptr<CAmbientSound>& sound : sounds)
        sound->SetZoom(zoom);
}
} // namespace Tovra

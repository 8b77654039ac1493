/*
 * Sends scripted audio changes to one of three receivers: the music manager for the song and its
 * volume, the sound manager for the ambient master volume, or a location for its own ambients and
 * playlist. Each action fetches its receiver anew when it fires and keeps nothing between firings.
 * A missing manager gives false, and so does a missing location except in the playlist swap. True
 * means that the request was passed on, not that anything is already heard. Values go through as
 * entered, with no range check here.
 */
#include "core/Source/GameObjects/Actions/CMusicActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/IMusicManager.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/Music/CProject_MusicPlaylist.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/GameObjects/Location/CLocation.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CForcePlaylistAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CStopSongAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CStopSongForTimeAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CSetAmbientVolumeAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CSetMusicVolumeMultiplerAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CStopLocationAmbientsAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CStartLocationAmbientsAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CSwapLocationPlaylistAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CRefreshLocationPlaylistAction, kClassActionLogic)

bool CForcePlaylistAction::DoFireAction()
{
    std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager;
    if (!music)
        return false;
    // Resolved before the manager is touched, so a dangling playlist leaves the current music as
    // it was.
    std::shared_ptr<CProject_MusicPlaylist> playlist = m_Playlist.lock();
    if (!playlist)
        return false;
    // The playlist is forced before Play, so that playback is requested with the new list already
    // in place.
    music->ForcePlaylist(playlist, m_StopOnLocationLeave);
    music->Play();
    return true;
}

bool CForcePlaylistAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Playlist", &CForcePlaylistAction::m_Playlist));
    type->AddField(CreateField("", "Stop On Location Leave", &CForcePlaylistAction::m_StopOnLocationLeave));
    return true;
}

bool CStopSongAction::DoFireAction()
{
    std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager;
    if (!music)
        return false;
    // No duration is given, so this action arranges no return of the music; CStopSongForTimeAction
    // is the one that passes a time.
    music->StopWithFade();
    return true;
}

bool CStopSongAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CStopSongForTimeAction::DoFireAction()
{
    std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager;
    if (!music)
        return false;
    // With the default field value this asks for a pause of 1.0.
    music->PauseFor(m_SilenceTime);
    return true;
}

bool CStopSongForTimeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Silence time", &CStopSongForTimeAction::m_SilenceTime));
    return true;
}

bool CSetAmbientVolumeAction::DoFireAction()
{
    // Ambient volume belongs to the sound manager, so this action works even when there is no
    // music manager.
    std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager;
    if (!sounds)
        return false;
    // This is the master volume, not that of one location. The defaults, volume 1.0 and fade time
    // 0.0, ask for the full level with no fade.
    sounds->SetAmbientMasterVolume(m_Volume, m_FadeTime);
    return true;
}

bool CSetAmbientVolumeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Volume", &CSetAmbientVolumeAction::m_Volume));
    type->AddField(CreateField("", "Fade Time", &CSetAmbientVolumeAction::m_FadeTime));
    return true;
}

bool CSetMusicVolumeMultiplerAction::DoFireAction()
{
    std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager;
    if (!music)
        return false;
    // Unlike the ambient volume, the multiplier is sent without a fade time.
    music->SetVolumeMultiplier(m_Volume);
    return true;
}

bool CSetMusicVolumeMultiplerAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Volume", &CSetMusicVolumeMultiplerAction::m_Volume));
    return true;
}

bool CStopLocationAmbientsAction::DoFireAction()
{
    std::shared_ptr<CLocation> location = m_Target.lock();
    if (!location)
        return false;
    // The flag is off by default, so the location is asked to destroy its sounds only where the
    // script says so.
    location->StopAmbients(m_DestroySounds);
    return true;
}

bool CStopLocationAmbientsAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CStopLocationAmbientsAction::m_Target));
    type->AddField(CreateField("", "Destroy Sounds", &CStopLocationAmbientsAction::m_DestroySounds));
    return true;
}

bool CStartLocationAmbientsAction::DoFireAction()
{
    std::shared_ptr<CLocation> location = m_Target.lock();
    if (!location)
        return false;
    location->StartAmbients();
    return true;
}

bool CStartLocationAmbientsAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CStartLocationAmbientsAction::m_Target));
    return true;
}

bool CSwapLocationPlaylistAction::DoFireAction()
{
    // The manager is only a gate here: the swap itself goes through the location, yet without a
    // manager the location is left untouched and the answer is false.
    if (!SceneServices().m_MusicManager)
        return false;
    // A playlist that does not resolve is passed on as null, whereas CForcePlaylistAction stops in
    // that case.
    if (std::shared_ptr<CLocation> location = m_Location.lock())
        location->SetLocationPlaylist(m_Playlist.lock(), m_ForceNewTrack, m_ReplaceImmediately);
    return true;
}

bool CSwapLocationPlaylistAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Playlist", &CSwapLocationPlaylistAction::m_Playlist));
    type->AddField(CreateField("", "Location", &CSwapLocationPlaylistAction::m_Location));
    type->AddField(CreateField("", "Force New Track", &CSwapLocationPlaylistAction::m_ForceNewTrack));
    type->AddField(CreateField("", "Replace Immediately", &CSwapLocationPlaylistAction::m_ReplaceImmediately));
    return true;
}

bool CRefreshLocationPlaylistAction::DoFireAction()
{
    // Here a missing location is a failure, unlike in the swap above, and no music manager is
    // asked for.
    std::shared_ptr<CLocation> location = m_Location.lock();
    if (!location)
        return false;
    location->RefreshPlaylist();
    return true;
}

bool CRefreshLocationPlaylistAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Location", &CRefreshLocationPlaylistAction::m_Location));
    return true;
}
} // namespace Tovra

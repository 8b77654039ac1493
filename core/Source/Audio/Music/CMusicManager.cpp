/*
 * Runs the background music as a small state machine over one current playlist, a current song and
 * a next song. Play starts the current song, and Update, called once per frame, hands over to
 * NextSong when the song nears its end or is gone. Playlists come in through SetPlaylist, which
 * gives way to a running override, or through ForcePlaylist, which begins one. Both take over the
 * playlist's times first and change a playing song through SwitchTo, which relies on Stop clearing
 * m_Playing before Play runs. Songs and registered playlists are held weakly, so each use locks
 * them and copes with an empty result.
 */
#include "core/Source/Audio/Music/CMusicManager.h"

#include <algorithm>
#include <cmath>

#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/Music/CProject_MusicPlaylist.h"
#include "core/Source/Audio/Music/CProject_Song.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
const char* SongName(const std::shared_ptr<CProject_Song>& song)
{
    // The placeholder gives the "%s" of a log line a valid string when there is no song.
    return song ? song->GetName().c_str() : "<no song>";
}

bool IsMobilePlatform()
{
    // Without a scene environment the platform counts as not mobile, so StopForCutscene then does
    // nothing.
    ISceneEnvironment* environment = SceneServices().m_Environment;
    return environment != nullptr && IsMobilePlatformCode(environment->GetPlatform());
}
} // namespace

void CMusicManager::StopForCutscene(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool logEach)
{
    // A handheld plays a cut-scene's own music in step with the cut-scene, which cannot wait for a fade.
    if (!playlist->IsSyncWithCutscene() || !IsMobilePlatform())
        return;
    // SetPlaylist and ForcePlaylist call this after TakeTimes, so the zero replaces the old
    // playlist's fade for the switch that follows. Both set m_FadeOutTime from the new playlist
    // again at their end.
    m_FadeOutTime = 0.0f;
    // The walk runs over a copy, so it stays valid even if m_Songs changes while a song is being
    // stopped.
    const std::vector<std::weak_ptr<CProject_Song>> songs = m_Songs;
    for (const std::weak_ptr<CProject_Song>& entry : songs)
    {
        const std::shared_ptr<CProject_Song> song = entry.lock();
        if (!song || !song->IsActive())
            continue;
        if (logEach)
            TV_LOG_INFO(1, "Forced STOPPING: %s", song->GetName().c_str());
        song->Stop(0.0f);
    }
    // With no current song left, the Stop inside SwitchTo has nothing to fade and leaves the wait
    // at zero. m_Playing is left alone, because the callers still test it to decide whether to
    // switch.
    m_CurrentSong.reset();
    m_WaitTimer = 0.0f;
}

void CMusicManager::CreateInstance()
{
    // A music service a test installed in the record stays, whatever its class.
    if (!SceneServices().m_MusicManager)
        SceneServices().m_MusicManager = std::make_shared<CMusicManager>();
}

std::shared_ptr<CMusicManager> CMusicManager::GetInstance()
{
    // The cast is empty when the record holds nothing or a manager of another class, so
    // UpdateInstance and the stop in Finalize skip such a manager.
    return std::dynamic_pointer_cast<CMusicManager>(SceneServices().m_MusicManager);
}

void CMusicManager::ReleaseInstance()
{
    SceneServices().m_MusicManager.reset();
}

void CMusicManager::UpdateInstance(float frameTime)
{
    if (std::shared_ptr<CMusicManager> manager = GetInstance())
        manager->Update(frameTime);
}

void CMusicManager::Finalize()
{
    if (std::shared_ptr<CMusicManager> manager = GetInstance())
        manager->StopWithFade();
    // Empties the record whatever class its manager has, even when the cast above found none to
    // stop.
    ReleaseInstance();
}

std::shared_ptr<CProject_MusicPlaylist> CMusicManager::GetCurrentPlaylist() const
{
    return m_CurrentPlaylist.lock();
}

void CMusicManager::RegisterPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist)
{
    if (playlist)
        m_Playlists.push_back(playlist);
}

void CMusicManager::ResetPlaylists()
{
    // Entries of destroyed playlists are skipped here and stay in the list.
    for (const std::weak_ptr<CProject_MusicPlaylist>& entry : m_Playlists)
    {
        if (std::shared_ptr<CProject_MusicPlaylist> playlist = entry.lock())
            playlist->Reset();
    }
}

void CMusicManager::AddSong(const std::shared_ptr<CProject_Song>& song)
{
    if (song)
        m_Songs.push_back(song);
}

void CMusicManager::RemoveSong(const CProject_Song* song)
{
    // Expired entries go as well. This matters when a song calls in from its own destructor: its
    // weak pointers no longer lock by then, so the address comparison alone would not find it.
    std::erase_if(m_Songs, [song](const std::weak_ptr<CProject_Song>& entry)
                  {
                      std::shared_ptr<CProject_Song> live = entry.lock();
                      return !live || live.get() == song;
                  });
}

void CMusicManager::ApplyVolumeToCurrentSong()
{
    if (std::shared_ptr<CProject_Song> song = m_CurrentSong.lock())
        song->SetManagerVolume(ManagerVolume());
}

void CMusicManager::Play()
{
    std::shared_ptr<CProject_MusicPlaylist> playlist = m_CurrentPlaylist.lock();
    // Disabling only blocks this start; a song already playing is not stopped by it.
    if (m_Disabled || m_Playing || !playlist)
        return;
    std::shared_ptr<CProject_Song> song = m_CurrentSong.lock();
    if (!song)
    {
        TV_LOG_INFO(1, "Song isn't set yet ... setting from playlist %s", playlist->GetPath().c_str());
        song = playlist->GetCurrentSong();
        m_CurrentSong = song;
        m_NextSong = playlist->GetNextSong();
    }
    if (song)
    {
        // After a pause the song resumes at once, without fade-in or delay; a fresh start gets
        // both from the playlist's times.
        m_Playing = m_Paused ? song->Play(false, 0.0f, 0.0f, 0.0f) : song->Play(true, m_FadeInTime, m_Delay, 0.0f);
        song->SetManagerVolume(ManagerVolume());
    }
    m_Paused = false;
    TV_LOG_INFO(1, "Song Play ... %s vol : %f (%s)", m_Playing ? "OK" : "Fail", ManagerVolume(), SongName(song));
}

void CMusicManager::StopWithFade()
{
    Stop(true, m_FadeOutTime);
}

void CMusicManager::StopNow()
{
    Stop(true, 0.0f);
}

void CMusicManager::Stop(bool returnToPrevious, float fadeSeconds)
{
    TV_LOG_INFO(1, "Song Stop");
    // Paused music does not count as playing, so a stop leaves it paused and keeps the return
    // playlist.
    if (!m_Playing)
        return;
    if (std::shared_ptr<CProject_Song> song = m_CurrentSong.lock())
    {
        song->Stop(fadeSeconds);
        // The wait only grows: with 1 s left and a 2 s fade it becomes 2 s, with 3 s left it stays
        // 3 s.
        m_WaitTimer = std::max(m_WaitTimer, fadeSeconds);
    }
    // Must be cleared before SetPlaylist below, which then only selects the songs of the playlist
    // returned to and does not start them.
    m_Playing = false;
    m_Paused = false;
    std::shared_ptr<CProject_MusicPlaylist> returnTo = m_ReturnPlaylist.lock();
    m_ReturnPlaylist = reference_ptr<CProject_MusicPlaylist>();
    if (returnToPrevious && returnTo)
        SetPlaylist(returnTo, false, false);
}

void CMusicManager::Pause()
{
    TV_LOG_INFO(1, "Pause Song");
    if (!m_Playing)
        return;
    if (std::shared_ptr<CProject_Song> song = m_CurrentSong.lock())
        song->PauseSound();
    m_Playing = false;
    // Makes the next Play resume the song instead of starting it afresh.
    m_Paused = true;
}

void CMusicManager::PauseFor(float seconds)
{
    TV_LOG_INFO(1, "Song pause for %f sec", seconds);
    if (!m_Playing)
        return;
    if (std::shared_ptr<CProject_Song> song = m_CurrentSong.lock())
    {
        song->Stop(m_FadeOutTime);
        m_WaitTimer = std::max(m_WaitTimer, m_FadeOutTime);
        // The pause length is passed where other starts pass the playlist's delay, and the fade-in
        // follows the playlist. m_Playing stays true throughout, so Update goes on watching the
        // song.
        song->Play(false, m_FadeInTime, seconds, 0.0f);
    }
}

void CMusicManager::NextSong()
{
    TV_LOG_INFO(1, "Next Song ...");
    // A playlist whose songs all fail to exist would hand over to itself for ever; its length bounds it.
    for (int32_t guard = 0; guard < 1024 && m_Playing; ++guard)
    {
        if (std::shared_ptr<CProject_Song> current = m_CurrentSong.lock())
        {
            current->Stop(m_FadeOutTime);
            m_WaitTimer = std::max(m_WaitTimer, m_FadeOutTime);
        }
        std::shared_ptr<CProject_MusicPlaylist> playlist = m_CurrentPlaylist.lock();
        std::shared_ptr<CProject_Song> song = m_NextSong.lock();
        m_CurrentSong = song;
        m_NextSong = playlist ? playlist->GetNextSong() : nullptr;
        if (song)
        {
            song->SetManagerVolume(ManagerVolume());
            song->Play(false, m_FadeInTime, m_Delay, 0.0f);
            TV_LOG_INFO(1, "Next Song %s", song->GetName().c_str());
            return;
        }
        // A missing song with another one behind it is skipped by a further round. Only when both
        // are missing has the playlist ended.
        if (m_NextSong.lock())
            continue;
        // Cleared before SetPlaylist, which during an override would merely store the playlist and
        // return.
        m_Override = false;
        if (playlist)
            TV_LOG_INFO(1, "Playlist '%s' end", playlist->GetName().c_str());
        // m_Playing is still true here and the current song is empty. For a different playlist,
        // SetPlaylist with both flags false therefore just puts that playlist's current song in
        // m_NextSong, and the next Update, finding no current song, calls NextSong to start it.
        if (std::shared_ptr<CProject_MusicPlaylist> returnTo = m_ReturnPlaylist.lock())
            SetPlaylist(returnTo, false, false);
        else
            m_Playing = false;
        return;
    }
}

void CMusicManager::SetSongPlaying(bool playing)
{
    std::shared_ptr<CProject_Song> song = m_CurrentSong.lock();
    if (!m_Playing || !song || !song->GetSound())
        return;
    if (playing)
        song->GetSound()->Play();
    else
        song->GetSound()->Pause();
    // Update resumes a silent cut-scene song only while this flag is set, so a song paused here is
    // not started again by the next frame. m_Playing is unchanged, as the manager still owns the
    // song.
    m_SongShouldPlay = playing;
}

void CMusicManager::ExtendWait(float seconds)
{
    m_WaitTimer = std::max(m_WaitTimer, seconds);
}

void CMusicManager::UnloadSongs()
{
    for (const std::weak_ptr<CProject_Song>& entry : m_Songs)
    {
        if (std::shared_ptr<CProject_Song> song = entry.lock())
            song->Unload();
    }
    // Pause leaves m_Paused set, which is what tells ReloadSongs to start the music again.
    if (m_Playing)
        Pause();
}

void CMusicManager::ReloadSongs()
{
    for (const std::weak_ptr<CProject_Song>& entry : m_Songs)
    {
        if (std::shared_ptr<CProject_Song> song = entry.lock())
            song->LoadAudioData();
    }
    // Music that was paused before the unload resumes here too.
    if (m_Paused)
        Play();
}

void CMusicManager::TakeTimes(const std::shared_ptr<CProject_MusicPlaylist>& oldPlaylist,
                              const std::shared_ptr<CProject_MusicPlaylist>& newPlaylist)
{
    m_FadeInTime = newPlaylist->GetFadeInTime();
    // The song about to fade out belongs to the old playlist, so its time applies. With 3 s on the
    // old playlist and 1 s on the new, the switch fades over 3 s, and the caller then stores 1 s
    // for the songs that follow.
    m_FadeOutTime = oldPlaylist ? oldPlaylist->GetFadeOutTime() : newPlaylist->GetFadeOutTime();
    m_Delay = newPlaylist->GetDelayTime();
}

void CMusicManager::SwitchTo(const std::shared_ptr<CProject_MusicPlaylist>& playlist)
{
    TV_LOG_INFO(1, "Switching song ...");
    // Passing false keeps Stop from calling SetPlaylist in the middle of a switch. Stop also
    // clears m_Playing, without which Play below would return at once, and m_Paused, so the new
    // song gets its fade-in and delay.
    Stop(false, m_FadeOutTime);
    std::shared_ptr<CProject_Song> song = playlist->GetCurrentSong();
    m_CurrentSong = song;
    m_NextSong = playlist->GetNextSong();
    TV_LOG_INFO(1, "Cur song set to %s", song ? song->GetName().c_str() : "<none>");
    Play();
}

void CMusicManager::SetPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool checkSong, bool force)
{
    if (!playlist)
        return;
    TV_LOG_INFO(1, "SetPlaylist to ... %s (cur:%s)", playlist->GetName().c_str(), m_Playing ? "playing" : "stopped");
    if (m_Override)
    {
        TV_LOG_INFO(1, "Override in progress ... skipping switch");
        // The running override is not disturbed; the latest playlist set meanwhile replaces the
        // one to return to.
        m_ReturnPlaylist = reference_ptr<CProject_MusicPlaylist>(playlist);
        return;
    }
    m_ReturnPlaylist = reference_ptr<CProject_MusicPlaylist>();
    m_ReturnWhenDone = false;
    std::shared_ptr<CProject_MusicPlaylist> oldPlaylist = m_CurrentPlaylist.lock();
    m_CurrentPlaylist = reference_ptr<CProject_MusicPlaylist>(playlist);
    TakeTimes(oldPlaylist, playlist);
    if (m_Playing)
    {
        StopForCutscene(playlist, false);
        // Read after StopForCutscene, which may just have emptied it.
        std::shared_ptr<CProject_Song> current = m_CurrentSong.lock();
        bool doSwitch = force;
        // Setting the same playlist again without force lets the song play on. A different one
        // cuts in only when checkSong is set and the current song is not on it.
        if (!force && playlist != oldPlaylist)
        {
            if (checkSong && playlist->IndexOfSong(current) == -1)
            {
                doSwitch = true;
            }
            else
            {
                // Also reached when checkSong is false, without looking the song up: the current
                // song plays to its end and the new playlist's current song follows it.
                TV_LOG_INFO(1, "Song is on new playlist");
                m_NextSong = playlist->GetCurrentSong();
            }
        }
        if (doSwitch)
            SwitchTo(playlist);
    }
    else
    {
        // Stopped music stays stopped: the songs are only selected, and a later Play starts them.
        m_CurrentSong = playlist->GetCurrentSong();
        m_NextSong = playlist->GetNextSong();
    }
    m_FadeOutTime = playlist->GetFadeOutTime();
}

void CMusicManager::ForcePlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool returnWhenDone)
{
    if (!playlist)
        return;
    TV_LOG_INFO(1, "ForcePlaylist to ... %s (cur:%s)", playlist->GetName().c_str(),
                m_Playing ? "playing" : "stopped");
    std::shared_ptr<CProject_MusicPlaylist> oldPlaylist = m_CurrentPlaylist.lock();
    // A playlist that was itself forced is not taken as the one to return to.
    if (oldPlaylist && !m_Override)
        m_ReturnPlaylist = reference_ptr<CProject_MusicPlaylist>(oldPlaylist);
    m_Override = true;
    m_ReturnWhenDone = returnWhenDone;
    m_CurrentPlaylist = reference_ptr<CProject_MusicPlaylist>(playlist);
    // Has to come before the songs are read below, so that they are taken from the reset playlist.
    playlist->Reset();
    TakeTimes(oldPlaylist, playlist);
    StopForCutscene(playlist, true);
    if (m_Playing)
    {
        SwitchTo(playlist);
        std::shared_ptr<CProject_MusicPlaylist> returnTo = m_ReturnPlaylist.lock();
        if (!m_Playing && m_Override && returnTo)
        {
            m_Override = false;
            SetPlaylist(returnTo, false, true);
        }
    }
    else
    {
        std::shared_ptr<CProject_Song> song = playlist->GetCurrentSong();
        m_CurrentSong = song;
        m_NextSong = playlist->GetNextSong();
        TV_LOG_INFO(1, "Cur song set to %s", song ? song->GetName().c_str() : "<none>");
    }
    m_FadeOutTime = playlist->GetFadeOutTime();
    // Unlike SetPlaylist, forcing a playlist also starts music that was stopped.
    if (!m_Playing)
    {
        TV_LOG_INFO(1, "Calling Play");
        Play();
    }
}

void CMusicManager::EndOverride()
{
    if (!m_Playing || !m_ReturnWhenDone || !m_Override)
        return;
    if (std::shared_ptr<CProject_MusicPlaylist> returnTo = m_ReturnPlaylist.lock())
    {
        // Cleared first, since SetPlaylist would otherwise only store the playlist. The song check
        // lets the current song play on if the returning playlist contains it.
        m_Override = false;
        SetPlaylist(returnTo, true, false);
    }
    else
    {
        StopWithFade();
    }
}

void CMusicManager::Update(float frameTime)
{
    m_LastFrameTime = frameTime;
    ++m_UpdateCount;
    // Runs down while the music is stopped too and rests just below zero: 0.010 s left with a
    // 0.016 s frame gives -0.006, and later frames leave it there.
    if (m_WaitTimer >= 0.0f)
        m_WaitTimer -= frameTime;
    if (!m_Playing)
        return;
    std::shared_ptr<CProject_Song> song = m_CurrentSong.lock();
    std::shared_ptr<CProject_MusicPlaylist> playlist = m_CurrentPlaylist.lock();
    if (playlist && playlist->IsSyncWithCutscene() && song && m_SongShouldPlay && song->GetSound())
    {
        std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(playlist->GetProject());
        // A playlist whose project is not a CProject counts as not paused.
        const bool paused = project && project->IsInGameMenuShown();
        if (paused && song->IsActive())
        {
            TV_LOG_INFO(1, "SyncWithCutscene: pause music");
            // Pausing the sound directly keeps m_Playing true, so later updates still get here and
            // can resume it when the menu closes.
            song->GetSound()->Pause();
        }
        else if (!paused && !song->IsActive())
        {
            song->GetSound()->Play();
            TV_LOG_INFO(1, "SyncWithCutscene: resume music");
        }
    }
    // Hands over early so that the end of the song is its fade: with a 2 s fade-out, NextSong runs
    // once 2 s or less remain. The fading check keeps a song already on its way out from
    // triggering another handover each frame.
    if (!song || (song->GetRemainingTime() <= m_FadeOutTime && !song->IsFadingOut()))
        NextSong();
}

void CMusicManager::SetVolume(float volume)
{
    // A NaN would pass through std::clamp unchanged, so a value that is not finite keeps the
    // previous volume; 1.4 becomes 1.
    m_MusicVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : m_MusicVolume;
    ApplyVolumeToCurrentSong();
}

void CMusicManager::SetVolumeMultiplier(float multiplier)
{
    // The song receives the product of both values: volume 0.7 with multiplier 0.5 gives 0.35.
    m_VolumeMultiplier = std::isfinite(multiplier) ? std::clamp(multiplier, 0.0f, 1.0f) : m_VolumeMultiplier;
    ApplyVolumeToCurrentSong();
}

float CMusicManager::GetSongPosition() const
{
    std::shared_ptr<CProject_Song> song = m_CurrentSong.lock();
    // A paused sound also reports 0, not the position it was paused at.
    if (!song || !song->GetSound() || !song->GetSound()->IsPlaying())
        return 0.0f;
    return song->GetSound()->GetPosition();
}

void CMusicManager::ExecuteCommand(const std::string& line)
{
    const std::vector<std::string> words = SplitSoundCommandWords(line);
    if (words.empty())
        return;
    // Only the first word selects the command; further words are ignored.
    const std::string& command = words[0];
    if (command == "unloaddata")
    {
        UnloadSongs();
        TV_LOG_WARNING(1, "Music Manager - Unload Samples");
    }
    else if (command == "loaddata")
    {
        ReloadSongs();
        TV_LOG_WARNING(1, "Music Manager - Load Samples");
    }
    else if (command == "next")
    {
        NextSong();
    }
    else if (command == "disable")
    {
        Disable();
    }
    else
    {
        TV_LOG_WARNING(1, "Unknown music command '%s'", command.c_str());
    }
}
} // namespace Tovra

#pragma once
// The music manager: plays the game's background music from the playlists content defines in the project.
// It keeps one current playlist, a current and a next song, fades songs in and out with delays between
// them, lets a script force a playlist for a while and then return to the one before, pauses music for a
// time and follows the game's pause state for playlists marked "Sync with Cutscene". Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Audio/IMusicManager.h"

namespace Tovra
{
class CProject_MusicPlaylist;
class CProject_Song;

class CMusicManager : public IMusicManager
{
public:
    static void CreateInstance();
    static std::shared_ptr<CMusicManager> GetInstance();
    static void ReleaseInstance();
    static void UpdateInstance(float frameTime);
    // Stops the music with its fade and drops the manager (engine shutdown).
    static void Finalize();

    void Play() override;
    void StopWithFade() override;
    void StopNow() override;
    void SetPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool checkSong, bool force) override;
    void ForcePlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool returnWhenDone) override;
    void NextSong() override;
    void SetSongPlaying(bool playing) override;
    bool IsDisabled() const override { return m_Disabled; }
    void ExtendWait(float seconds) override;
    void UnloadSongs() override;
    void ReloadSongs() override;

    virtual void Stop(bool returnToPrevious, float fadeSeconds);
    virtual void Pause();
    void PauseFor(float seconds) override;
    void EndOverride() override;
    void Update(float frameTime) override;
    void RegisterPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist) override;
    virtual void Disable() { m_Disabled = true; }
    virtual std::shared_ptr<CProject_MusicPlaylist> GetCurrentPlaylist() const;
    void SetVolume(float volume) override;
    void SetVolumeMultiplier(float multiplier) override;
    float GetVolumeMultiplier() const override { return m_VolumeMultiplier; }
    virtual float GetVolume() const { return m_MusicVolume; }
    float GetSongPosition() const override;
    void ExecuteCommand(const std::string& line) override;
    void ResetPlaylists() override;

    void AddSong(const std::shared_ptr<CProject_Song>& song) override;
    void RemoveSong(const CProject_Song* song) override;

    bool IsPlaying() const { return m_Playing; }
    bool IsPaused() const { return m_Paused; }
    bool IsOverride() const { return m_Override; }
    float GetWaitTimer() const { return m_WaitTimer; }
    float GetFadeOutTime() const { return m_FadeOutTime; }
    std::shared_ptr<CProject_Song> GetCurrentSong() const { return m_CurrentSong.lock(); }
    std::shared_ptr<CProject_Song> GetNextSong() const { return m_NextSong.lock(); }
    // The time the last update was given and how many updates ran.
    float GetLastFrameTime() const { return m_LastFrameTime; }
    uint64_t GetUpdateCount() const { return m_UpdateCount; }

private:
    float ManagerVolume() const { return m_MusicVolume * m_VolumeMultiplier; }
    // Copies the fade and delay times of the playlist set last (the fade-out of the old one when there was).
    void TakeTimes(const std::shared_ptr<CProject_MusicPlaylist>& oldPlaylist,
                   const std::shared_ptr<CProject_MusicPlaylist>& newPlaylist);
    // Stops the current song and starts the new playlist's current song.
    void SwitchTo(const std::shared_ptr<CProject_MusicPlaylist>& playlist);
    // On a handheld, a playlist synchronised with a cut-scene stops every active song at once (each logged
    // with logEach) and forgets the current song and the wait.
    void StopForCutscene(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool logEach);
    void ApplyVolumeToCurrentSong();

    std::vector<std::weak_ptr<CProject_MusicPlaylist>> m_Playlists;
    reference_ptr<CProject_MusicPlaylist> m_CurrentPlaylist;
    reference_ptr<CProject_MusicPlaylist> m_ReturnPlaylist;
    std::weak_ptr<CProject_Song> m_CurrentSong;
    std::weak_ptr<CProject_Song> m_NextSong;
    bool m_Playing = false;
    bool m_Paused = false;
    bool m_ReturnWhenDone = false;
    bool m_Disabled = false;
    bool m_Override = false;
    float m_FadeInTime = 0.0f;
    float m_FadeOutTime = 0.0f;
    float m_Delay = 0.0f;
    float m_MusicVolume = 0.7f;
    float m_VolumeMultiplier = 1.0f;
    float m_WaitTimer = 0.0f;
    std::vector<std::weak_ptr<CProject_Song>> m_Songs;
    bool m_SongShouldPlay = true;
    float m_LastFrameTime = 0.0f;
    uint64_t m_UpdateCount = 0;
};
} // namespace Tovra

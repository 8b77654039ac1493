#pragma once
// The music service: what game code asks of the background music. Game and scene code reach it through the
// scene record (`SceneServices().m_MusicManager`), which the engine root fills; tests install their own
// manager. It sits beside the sound service so that scene widgets (movie panels) can follow and pause the
// music without depending on the game layer that implements it.

#include <memory>
#include <string>

namespace Tovra
{
class CProject_MusicPlaylist;
class CProject_Song;

class IMusicManager
{
public:
    virtual ~IMusicManager() = default;
    virtual void Play() = 0;
    virtual void StopWithFade() = 0;
    virtual void StopNow() = 0;
    virtual void SetPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool checkSong,
                             bool force) = 0;
    virtual void ForcePlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist,
                               bool returnWhenDone) = 0;
    // Ends a forced playlist and goes back to the one it replaced.
    virtual void EndOverride() = 0;
    virtual void NextSong() = 0;
    virtual void SetSongPlaying(bool playing) = 0;
    virtual bool IsDisabled() const = 0;
    virtual void ExtendWait(float seconds) = 0;
    // Silences the playing song for that many seconds and fades it in again; a manager without a song
    // playing has nothing to silence.
    virtual void PauseFor(float /*seconds*/) {}
    // The playback position of the current song in seconds; 0 while no song plays.
    virtual float GetSongPosition() const = 0;
    virtual void UnloadSongs() = 0;
    virtual void ReloadSongs() = 0;
    virtual void Update(float frameTime) = 0;
    virtual void SetVolume(float volume) = 0;
    // A factor over the volume (a location lowers the music with it).
    virtual void SetVolumeMultiplier(float multiplier) = 0;
    virtual float GetVolumeMultiplier() const = 0;
    // A line of the "music" console commands (the text after "music ").
    virtual void ExecuteCommand(const std::string& line) = 0;
    // Every playlist starts again from its beginning (a new game).
    virtual void ResetPlaylists() = 0;
    // Playlists and songs announce themselves when they load and songs leave when they are destroyed.
    virtual void RegisterPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist) = 0;
    virtual void AddSong(const std::shared_ptr<CProject_Song>& song) = 0;
    virtual void RemoveSong(const CProject_Song* song) = 0;
};
} // namespace Tovra

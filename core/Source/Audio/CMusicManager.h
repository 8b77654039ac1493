#pragma once
// The music-manager singleton: created at start-up, stopped and released at shutdown. Until the music
// system exists it keeps its switches, its master volume, its playlists' positions and the time it was
// advanced by, and plays nothing.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tovra
{
// A playlist as the music manager holds it: only its current song is of interest here.
class CMusicPlaylist
{
public:
    int32_t GetCurrentSong() const { return m_CurrentSong; }
    void SetCurrentSong(int32_t index) { m_CurrentSong = index; }

private:
    int32_t m_CurrentSong = 0;
};

class CMusicManager
{
public:
    static void CreateInstance();
    static std::shared_ptr<CMusicManager> GetInstance();
    static void ReleaseInstance();

    // Silences the manager for the rest of the run ("NO_MUSIC").
    void Disable() { m_Disabled = true; }
    bool IsDisabled() const { return m_Disabled; }
    void SetActive(bool active) { m_Active = active; }
    bool IsActive() const { return m_Active; }
    void Stop() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }

    // Music keeps playing while a menu pauses the game, so the project hands it the frame time always.
    void Update(float frameTime)
    {
        m_LastFrameTime = frameTime;
        m_PlayedTime += frameTime;
        ++m_UpdateCount;
    }
    float GetLastFrameTime() const { return m_LastFrameTime; }
    double GetPlayedTime() const { return m_PlayedTime; }
    uint64_t GetUpdateCount() const { return m_UpdateCount; }

    // A volume from a damaged profile must not push the mixer past full scale or below silence.
    void SetMasterVolume(float volume) { m_MasterVolume = std::clamp(volume, 0.0f, 1.0f); }
    float GetMasterVolume() const { return m_MasterVolume; }

    // Playlists are owned by the content that plays them; the manager only watches them.
    void AddPlaylist(const std::shared_ptr<CMusicPlaylist>& playlist) { m_Playlists.push_back(playlist); }
    // Every playlist still alive starts again from its first song.
    void ResetPlaylists()
    {
        for (const std::weak_ptr<CMusicPlaylist>& entry : m_Playlists)
        {
            if (std::shared_ptr<CMusicPlaylist> playlist = entry.lock())
                playlist->SetCurrentSong(0);
        }
    }

private:
    bool m_Disabled = false;
    bool m_Active = true;
    bool m_Playing = false;
    float m_MasterVolume = 1.0f;
    float m_LastFrameTime = 0.0f;
    double m_PlayedTime = 0.0;
    uint64_t m_UpdateCount = 0;
    std::vector<std::weak_ptr<CMusicPlaylist>> m_Playlists;
};
} // namespace Tovra

#pragma once
// A music service that does nothing but count what it was told: for code that drives the music, and for
// checking that a music service of another class than the root's manager is served as it is.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Audio/IMusicManager.h"

namespace Tovra::Test
{
class CRecordingMusic final : public IMusicManager
{
public:
    void Play() override { ++m_Plays; }
    void StopWithFade() override { ++m_FadedStops; }
    void StopNow() override { ++m_InstantStops; }
    void SetPlaylist(const std::shared_ptr<CProject_MusicPlaylist>&, bool, bool) override {}
    void ForcePlaylist(const std::shared_ptr<CProject_MusicPlaylist>&, bool) override {}
    void EndOverride() override {}
    void NextSong() override {}
    void SetSongPlaying(bool) override {}
    bool IsDisabled() const override { return m_Disabled; }
    void ExtendWait(float seconds) override { m_Waits.push_back(seconds); }
    float GetSongPosition() const override { return m_SongPosition; }
    void UnloadSongs() override {}
    void ReloadSongs() override {}
    void Update(float) override {}
    void SetVolume(float) override {}
    void SetVolumeMultiplier(float) override {}
    float GetVolumeMultiplier() const override { return 1.0f; }
    void ExecuteCommand(const std::string&) override {}
    void ResetPlaylists() override {}
    void RegisterPlaylist(const std::shared_ptr<CProject_MusicPlaylist>&) override {}
    void AddSong(const std::shared_ptr<CProject_Song>&) override {}
    void RemoveSong(const CProject_Song*) override {}

    int32_t m_Plays = 0;
    int32_t m_FadedStops = 0;
    int32_t m_InstantStops = 0;
    std::vector<float> m_Waits;
    float m_SongPosition = 0.0f;
    bool m_Disabled = false;
};
} // namespace Tovra::Test

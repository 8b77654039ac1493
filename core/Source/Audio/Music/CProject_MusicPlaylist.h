#pragma once
// A playlist of the project: CProject_SongLink children name its songs with a weight; the playlist decides
// which song follows which, in order or at random by weight.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CProject_Song;

class CProject_SongLink : public CHierarchyObject
{
    TV_RTTI_CLASS(CProject_SongLink, CHierarchyObject)

public:
    std::shared_ptr<CProject_Song> GetSong() const;
    void SetSong(const std::shared_ptr<CProject_Song>& song);
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }

private:
    reference_ptr<CProject_Song> m_Song;
    float m_Weight = 1.0f;
};

class CProject_MusicPlaylist : public CHierarchyObject
{
    TV_RTTI_CLASS(CProject_MusicPlaylist, CHierarchyObject)

public:
    // The song of the current entry; empty past the end or when the song is gone.
    std::shared_ptr<CProject_Song> GetCurrentSong() const;
    // Moves to the next entry (by weight when "Random") and answers its song.
    std::shared_ptr<CProject_Song> GetNextSong();
    int32_t IndexOfSong(const std::shared_ptr<CProject_Song>& song) const;
    // Back to the first entry.
    void Reset() { m_Index = 0; }
    // Reads the entries from the "Songs" list again.
    void RefreshEntries();

    float GetFadeInTime() const { return m_FadeInTime; }
    float GetFadeOutTime() const { return m_FadeOutTime; }
    float GetDelayTime() const { return m_DelayTime; }
    bool IsRandom() const { return m_Random; }
    bool IsLooped() const { return m_Looped; }
    bool IsSyncWithCutscene() const { return m_SyncWithCutscene; }
    size_t GetEntryCount() const { return m_Entries.size(); }
    uint32_t GetIndex() const { return m_Index; }

    void OnLoad() override;

private:
    std::string m_PlaylistName;
    float m_FadeInTime = 4.0f;
    float m_FadeOutTime = 4.0f;
    float m_DelayTime = 4.0f;
    bool m_Random = false;
    bool m_Looped = true;
    bool m_SyncWithCutscene = false;
    std::vector<std::pair<std::weak_ptr<CProject_Song>, float>> m_Entries;
    uint32_t m_Index = 0;
};
} // namespace Tovra

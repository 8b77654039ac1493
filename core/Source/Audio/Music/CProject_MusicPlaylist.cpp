/*
 * Keeps a playlist's songs as weighted entries and hands out the one that m_Index points at. On
 * load the object registers with the music manager, if there is one, and then builds the entries
 * from the links in its "Songs" field. GetNextSong moves the index, in list order or by a weighted
 * draw, and GetCurrentSong turns it into a song. Entries hold songs weakly, so a song that goes
 * away leaves an expired entry until RefreshEntries runs again.
 */
#include "core/Source/Audio/Music/CProject_MusicPlaylist.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/Music/CProject_Song.h"
#include "core/Source/Audio/IMusicManager.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CProject_SongLink, 0)
TV_RTTI_IMPLEMENT(CProject_MusicPlaylist, 0)

namespace
{
// Registration and the lookup in RefreshEntries share this name; the list is found only while both
// agree.
const char* const kSongsField = "Songs";
} // namespace

bool CProject_SongLink::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Song", &CProject_SongLink::m_Song));
    type->AddField(CreateField("", "Weight", &CProject_SongLink::m_Weight));
    return true;
}

std::shared_ptr<CProject_Song> CProject_SongLink::GetSong() const
{
    return m_Song.lock();
}

void CProject_SongLink::SetSong(const std::shared_ptr<CProject_Song>& song)
{
    m_Song = reference_ptr<CProject_Song>(song);
}

bool CProject_MusicPlaylist::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Playlist Name", &CProject_MusicPlaylist::m_PlaylistName)) |
        FieldDescription("Name of the playlist.");
    type->AddField(SetFieldFlags(CreateField("", kSongsField), kFieldCustom));
    type->AddField(CreateField("", "Fade In Time", &CProject_MusicPlaylist::m_FadeInTime));
    type->AddField(CreateField("", "Fade Out Time", &CProject_MusicPlaylist::m_FadeOutTime));
    type->AddField(CreateField("", "Delay Time", &CProject_MusicPlaylist::m_DelayTime));
    type->AddField(CreateField("", "Random", &CProject_MusicPlaylist::m_Random));
    type->AddField(CreateField("", "Looped", &CProject_MusicPlaylist::m_Looped));
    type->AddField(CreateField("", "Sync with Cutscene", &CProject_MusicPlaylist::m_SyncWithCutscene));
    return true;
}

void CProject_MusicPlaylist::OnLoad()
{
    CHierarchyObject::OnLoad();
    if (std::shared_ptr<IMusicManager> music = SceneServices().m_MusicManager)
        music->RegisterPlaylist(GetSelfAs<CProject_MusicPlaylist>());
    // Entries must be read before the draw, as GetNextSong does nothing on an empty list. The draw
    // gives a random playlist a random first song, while an ordered one begins at entry 0.
    RefreshEntries();
    if (m_Random)
        GetNextSong();
}

void CProject_MusicPlaylist::RefreshEntries()
{
    // m_Index is left alone here; if the list got shorter, the range check in GetCurrentSong
    // answers null.
    m_Entries.clear();
    std::shared_ptr<CClassField> field = GetTypeInfo()->FindField(kSongsField);
    std::shared_ptr<CHierarchyObjectCollection> links = CollectListFieldObjects(this, field.get());
    for (uint32_t i = 0; i < links->GetCount(); ++i)
    {
        std::shared_ptr<CProject_SongLink> link = DynamicCast<CProject_SongLink>(links->GetAt(i));
        if (!link)
            continue;
        if (std::shared_ptr<CProject_Song> song = link->GetSong())
            m_Entries.emplace_back(song, link->GetWeight());
    }
}

std::shared_ptr<CProject_Song> CProject_MusicPlaylist::GetCurrentSong() const
{
    return m_Index < m_Entries.size() ? m_Entries[m_Index].first.lock() : nullptr;
}

std::shared_ptr<CProject_Song> CProject_MusicPlaylist::GetNextSong()
{
    if (m_Entries.empty())
        return nullptr;
    if (m_Random)
    {
        // Expired entries add no weight. With weights 1 and 3 the sum is 4: a draw of 2000 makes
        // pick 0.8 and takes the first entry, while 5000 makes pick 2.0, which passes 1 and takes
        // the second.
        float sum = 0.0f;
        for (const auto& entry : m_Entries)
        {
            if (!entry.first.expired())
                sum += entry.second;
        }
        // The music's own stream, drawn at the sound card's time as a song's pause is.
        const float pick = static_cast<float>(NiloRand(ERandomStream::Music) % 10000) / 10000.0f * sum;
        // Stands when the loop selects nothing, as when every song has expired; GetCurrentSong
        // then returns null.
        m_Index = static_cast<uint32_t>(m_Entries.size() - 1);
        float running = 0.0f;
        for (size_t i = 0; i < m_Entries.size(); ++i)
        {
            if (m_Entries[i].first.expired())
                continue;
            running += m_Entries[i].second;
            if (pick <= running)
            {
                m_Index = static_cast<uint32_t>(i);
                break;
            }
        }
    }
    else
    {
        ++m_Index;
        // Without looping the index parks at the entry count, where GetCurrentSong returns null.
        // Another call steps past it and is set back to the count, so the index does not run on.
        if (m_Index >= m_Entries.size())
            m_Index = m_Looped ? 0 : static_cast<uint32_t>(m_Entries.size());
    }
    return GetCurrentSong();
}

int32_t CProject_MusicPlaylist::IndexOfSong(const std::shared_ptr<CProject_Song>& song) const
{
    // An expired entry locks to null, so without this test a null song would match it.
    if (!song)
        return -1;
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].first.lock() == song)
            return static_cast<int32_t>(i);
    }
    return -1;
}
} // namespace Tovra

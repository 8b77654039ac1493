#pragma once
// A location of the game inside its own hierarchy file, with the location's sound setting: the music
// playlist that plays here (one fixed playlist with conditions, or the first of a list of conditional
// playlists), how loud the ambient sounds and the music are here, the ambient sounds that run here, and how
// those follow a close-up zoom opening over the location. CLocationPlaylist is one conditional playlist.

#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CAmbientSound;
class CProject_MusicPlaylist;
class CZoomContent;

class CLocationPlaylist : public CHierarchyObject
{
    TV_RTTI_CLASS(CLocationPlaylist, CHierarchyObject)

public:
    static constexpr uint32_t kAllConditionsBit = 0x20000000;

    std::shared_ptr<CProject_MusicPlaylist> GetPlaylist() const;
    void SetPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist);
    bool IsReplaceImmediately() const { return m_ReplaceImmediately; }
    bool IsForceNewTrack() const { return m_ForceNewTrack; }
    bool AreAllConditionsRequired() const { return (m_Flags & kAllConditionsBit) != 0; }

private:
    reference_ptr<CProject_MusicPlaylist> m_Playlist;
    bool m_ReplaceImmediately = false;
    bool m_ForceNewTrack = false;
    uint32_t m_Flags = kAllConditionsBit;
};

class CLocation : public CLogicObject
{
    TV_RTTI_CLASS(CLocation, CLogicObject)

public:
    void EnterLocation() override;
    void LeaveLocation() override;
    void OnCreate(bool loading) override;

    // Chooses the music, then starts the ambient sounds.
    virtual void OnLocationEnter();
    // Stops the ambient sounds and ends a forced playlist that returns when done.
    virtual void OnLocationLeave();
    // Stops every ambient sound; with destroy they are destroyed instead.
    virtual void StopAmbients(bool destroy);
    virtual void StartAmbients();
    // Keeps the playlist for the next enter; with apply, on the current location, it plays at once.
    virtual void SetLocationPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool apply,
                                     bool checkSong);
    // The "Ambient Sounds" that are ambient sounds, in list order; true when there is one.
    virtual bool GetAmbientSounds(std::vector<std::shared_ptr<CAmbientSound>>& sounds) const;

    void PlayLocationMusic();
    // Hands the location's own playlist to the music again, when it is set and its conditions hold.
    virtual void RefreshPlaylist();
    void ConnectZoomEvents();
    void DisconnectZoomEvents();
    void ZoomOpened();
    void ZoomClosed();
    // The zoom events with the content given (the reflected ones ask the zoom scene for it).
    void ZoomOpenedWith(const std::shared_ptr<CZoomContent>& zoom);

    std::shared_ptr<CProject_MusicPlaylist> GetLocationPlaylist() const;
    std::shared_ptr<CZoomContent> GetOpenZoomContent() const { return m_OpenZoom.lock(); }

private:
    std::shared_ptr<CHierarchyObject> FindZoomScene() const;

    reference_ptr<CProject_MusicPlaylist> m_LocationPlaylist;
    std::weak_ptr<CZoomContent> m_OpenZoom;
    bool m_Entered = false;
    bool m_ForceNewTrack = false;
    bool m_ReplaceImmediately = false;
    bool m_AllPlaylistConditions = false;
    float m_SavedAmbientVolume = 1.0f;
    float m_SavedMusicVolume = 1.0f;
    float m_AmbientVolume = 0.0f;
    float m_MusicVolume = 0.0f;
};
} // namespace Tovra

#pragma once
// Actions that steer the background music and the locations' ambient sounds: forcing a playlist, stopping
// or silencing the song, the music and ambient volumes, a location's ambients and its playlist. None does
// anything in a dry run.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CLocation;
class CProject_MusicPlaylist;

class CForcePlaylistAction : public CActionLogic
{
    TV_RTTI_CLASS(CForcePlaylistAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CProject_MusicPlaylist> m_Playlist;
    bool m_StopOnLocationLeave = false;
};

class CStopSongAction : public CActionLogic
{
    TV_RTTI_CLASS(CStopSongAction, CActionLogic)

protected:
    bool DoFireAction() override;
};

class CStopSongForTimeAction : public CActionLogic
{
    TV_RTTI_CLASS(CStopSongForTimeAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    float m_SilenceTime = 1.0f;
};

class CSetAmbientVolumeAction : public CActionLogic
{
    TV_RTTI_CLASS(CSetAmbientVolumeAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    float m_Volume = 1.0f;
    float m_FadeTime = 0.0f;
};

class CSetMusicVolumeMultiplerAction : public CActionLogic
{
    TV_RTTI_CLASS(CSetMusicVolumeMultiplerAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    float m_Volume = 1.0f;
};

class CStopLocationAmbientsAction : public CActionLogic
{
    TV_RTTI_CLASS(CStopLocationAmbientsAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CLocation> m_Target;
    bool m_DestroySounds = false;
};

class CStartLocationAmbientsAction : public CActionLogic
{
    TV_RTTI_CLASS(CStartLocationAmbientsAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CLocation> m_Target;
};

class CSwapLocationPlaylistAction : public CActionLogic
{
    TV_RTTI_CLASS(CSwapLocationPlaylistAction, CActionLogic)

protected:
    // True also when the location does not resolve: the swap is only a wish for later visits.
    bool DoFireAction() override;

private:
    reference_ptr<CProject_MusicPlaylist> m_Playlist;
    reference_ptr<CLocation> m_Location;
    bool m_ForceNewTrack = false;
    bool m_ReplaceImmediately = false;
};

class CRefreshLocationPlaylistAction : public CActionLogic
{
    TV_RTTI_CLASS(CRefreshLocationPlaylistAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CLocation> m_Location;
};
} // namespace Tovra

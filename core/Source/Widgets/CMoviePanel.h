#pragma once
// A panel playing a movie kept in step with the background music: with "AV Sync" on, starting it hands the
// movie a timer on the current song's position ("Time Offset" added), and a linked scenario ("Fire Track
// Scenario") is moved to that time every frame instead of running by itself. The movie's texture exists
// only while the panel is visible.

#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CScenario;
class IAVSyncTimer;

class CMoviePanel : public CPanel
{
    TV_RTTI_CLASS(CMoviePanel, CPanel)

public:
    void Play() override;
    void Update(float frameTime) override;
    void LoadResources() override;
    void OnVisibilityChange() override;

    bool IsAVSync() const { return m_AVSync; }
    float GetTimeOffset() const { return m_TimeOffset; }
    std::shared_ptr<CScenario> GetFireTrackScenario() const;
    std::shared_ptr<IAVSyncTimer> GetSyncTimer() const { return m_SyncTimer.lock(); }

    // Whether a movie can follow the sound at all: an audio device and a music manager exist, the music is
    // not disabled and the output is not suspended.
    static bool IsSoundSyncPossible();

private:
    bool m_AVSync = true;
    float m_TimeOffset = 0.0f;
    reference_ptr<CScenario> m_FireTrackScenario;
    // The movie image owns the timer while it plays; a later start makes a new one.
    std::weak_ptr<IAVSyncTimer> m_SyncTimer;
};

// The resource and visibility rules both movie panels share: a movie texture is loaded only for a visible
// panel, and follows the panel's visibility once its hierarchy has loaded its resources.
void LoadMoviePanelResources(CPanel& panel);
void ApplyMoviePanelVisibility(CPanel& panel);
} // namespace Tovra

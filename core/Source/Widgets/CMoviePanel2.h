#pragma once
// A panel playing a movie with a soundtrack of its own: with "AV Sync" on and a "Soundtrack" named,
// starting it stops the music, plays the soundtrack and keeps a linked scenario ("Fire Track Scenario") on
// the soundtrack's time; the picture keeps its own clock. Stopping or ending the movie stops the soundtrack
// and hands the sound back to the music, which waits for the soundtrack's fade first. "Fullscreen movie"
// narrows a full-screen picture to 4:3 when the build asks for it.

#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CScenario;
class IAVSyncTimer;
class ISoundInstance;

class CMoviePanel2 : public CPanel
{
    TV_RTTI_CLASS(CMoviePanel2, CPanel)

public:
    // The longest the music waits for a stopped soundtrack, and its wait when the rest is unknown.
    static constexpr float kMaxMusicWait = 2.01f;
    // The image width of a 4:3 picture on a panel of that width, for the native resolution's aspect.
    static float Crop43Width(float panelWidth, const vec2& nativeResolution);

    void Play() override;
    void Stop() override;
    void FireAnimationEnd() override;
    void UpdateImageSize() override;
    void Update(float frameTime) override;
    void LoadResources() override;
    void OnVisibilityChange() override;
    void Destroy() override;

    // Stops the soundtrack and lets the music play again after the soundtrack's rest (at most 2.01 s).
    void StopSoundtrack();

    bool IsAVSync() const { return m_AVSync; }
    const std::string& GetSoundtrack() const { return m_Soundtrack; }
    std::shared_ptr<CScenario> GetFireTrackScenario() const;
    const std::shared_ptr<IAVSyncTimer>& GetSyncTimer() const { return m_SyncTimer; }
    std::shared_ptr<ISoundInstance> GetSoundtrackInstance() const { return m_SoundtrackInstance.lock(); }

private:
    bool m_AVSync = true;
    bool m_FullscreenMovie = false;
    float m_TimeOffset = 0.0f;
    reference_ptr<CScenario> m_FireTrackScenario;
    std::string m_Soundtrack;
    std::shared_ptr<IAVSyncTimer> m_SyncTimer;
    std::weak_ptr<ISoundInstance> m_SoundtrackInstance;
};
} // namespace Tovra

/*
 * Swaps the music for the movie's own soundtrack while the movie runs, and gives the sound back
 * afterwards. Play stops the music, starts the soundtrack and builds a timer on it; Update moves
 * the scenario by that timer, and StopSoundtrack undoes all of this from both Stop and
 * FireAnimationEnd. Whether m_SyncTimer is set decides who drives the scenario: the soundtrack's
 * time, or the scenario's own playback. The rest fits the picture into the panel, narrowed to 4:3
 * on request.
 */
#include "core/Source/Widgets/CMoviePanel2.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/IMusicManager.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/ILoadInfo.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CAVSyncTimer2.h"
#include "core/Source/Widgets/CMoviePanel.h"
#include "core/Source/Widgets/ControlsCommon.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMoviePanel2, 0)

namespace
{
// iOS stops the music at once: a fade there overlaps the soundtrack's start.
constexpr int32_t kPlatformIOS = 2;
} // namespace

// Width over aspect gives the height of a picture filling the panel, and 4/3 of that height is the
// width wanted. A panel 1366 wide at 1366x768 gives 768 and then 1024; at 1024x768 the width stays
// 1024.
float CMoviePanel2::Crop43Width(float panelWidth, const vec2& nativeResolution)
{
    // Written as negated comparisons so that NaN, like zero or a negative size, also leaves the
    // width as it is instead of reaching the division.
    if (!(nativeResolution.x > 0.0f) || !(nativeResolution.y > 0.0f))
        return panelWidth;
    const float aspect = nativeResolution.x / nativeResolution.y;
    return panelWidth / aspect * 4.0f / 3.0f;
}

void CMoviePanel2::Play()
{
    if (m_pAnimatedImage != nullptr && !m_pAnimatedImage->IsPlaying())
    {
        const SSceneServices& services = SceneServices();
        // IsSoundSyncPossible also vouches for the music manager, which is used below without
        // another null check.
        if (m_AVSync && !m_Soundtrack.empty() && CMoviePanel::IsSoundSyncPossible())
        {
            const bool onIOS = services.m_Environment != nullptr && services.m_Environment->GetPlatform() == kPlatformIOS;
            if (onIOS)
                services.m_MusicManager->StopNow();
            else
                services.m_MusicManager->StopWithFade();
            std::shared_ptr<CSoundInstance> soundtrack;
            // Without a sound manager the pointer stays empty and no timer is made here.
            if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
                soundtrack = sounds->PlaySample(m_Soundtrack);
            m_SoundtrackInstance = soundtrack;
            // The picture keeps its own clock: only the scenario follows the soundtrack.
            if (soundtrack)
                m_SyncTimer = std::make_shared<CAVSyncTimer2>(m_TimeOffset, soundtrack);
        }
        if (std::shared_ptr<CScenario> scenario = m_FireTrackScenario.lock())
        {
            scenario->UpdateDuration();
            // Rewinding would run the scenario to its end and raise "OnEnd": the time is only reset.
            scenario->ResetTime();
            // With a timer, Update sets the scenario's time; letting it play as well would give it
            // two clocks.
            if (!m_SyncTimer)
                scenario->Play();
        }
    }
    // Last, because this starts the image and raises the start events: handlers then find the
    // soundtrack and the scenario already set up.
    CPanel::Play();
}

void CMoviePanel2::StopSoundtrack()
{
    const SSceneServices& services = SceneServices();
    // This value stands when there is no soundtrack left, when it has no sound or a paused one,
    // and when the rest is not a number.
    float wait = kMaxMusicWait;
    if (std::shared_ptr<ISoundInstance> soundtrack = m_SoundtrackInstance.lock())
    {
        std::vector<std::shared_ptr<ISoundLow>> sounds;
        soundtrack->GatherSounds(sounds);
        if (!sounds.empty() && sounds.front() && !sounds.front()->IsPaused())
        {
            // A sound of 30 s at 29 makes the music wait 1 s; at 10 the rest of 20 is cut to 2.01,
            // and at 31 the rest of -1 becomes 0.
            const float rest = sounds.front()->GetDuration() - sounds.front()->GetPosition();
            // A position past the length (or a broken length) must not make the music wait a negative time.
            if (!std::isnan(rest))
                wait = std::clamp(rest, 0.0f, kMaxMusicWait);
        }
        const bool skipping = m_pHierarchy != nullptr && m_pHierarchy->IsFastForwarding();
        if (std::shared_ptr<ISoundManager> manager = SoundServices().m_SoundManager)
            manager->StopSound(m_Soundtrack, !skipping);
        m_SoundtrackInstance.reset();
    }
    if (services.m_MusicManager)
    {
        // The wait goes in before Play, so that the music is not asked to start ahead of it.
        services.m_MusicManager->ExtendWait(wait);
        services.m_MusicManager->Play();
    }
    // Only a scenario that runs by itself is stopped; one led by the timer just stops being moved.
    // The test needs the timer, so the reset comes after it.
    if (std::shared_ptr<CScenario> scenario = m_FireTrackScenario.lock(); scenario && !m_SyncTimer)
        scenario->Stop();
    m_SyncTimer.reset();
}

void CMoviePanel2::Stop()
{
    StopSoundtrack();
    CPanel::Stop();
}

void CMoviePanel2::FireAnimationEnd()
{
    // A movie that runs out gets here from the base update without passing through Stop. The
    // soundtrack is ended before the base raises the end events, so their handlers already find
    // the sound handed back.
    StopSoundtrack();
    CPanel::FireAnimationEnd();
}

void CMoviePanel2::Update(float frameTime)
{
    // The base update may end the movie, and FireAnimationEnd then drops m_SyncTimer; the checks
    // below must therefore follow it.
    CPanel::Update(frameTime);
    if (m_pAnimatedImage == nullptr || !m_pAnimatedImage->IsPlaying())
        return;
    std::shared_ptr<CScenario> scenario = m_FireTrackScenario.lock();
    if (!scenario || !m_SyncTimer)
        return;
    // For a duration of 10, a time of 9.8 passes the first test below. A time of 10.3 passes only
    // the second, as the scenario still stands at 9.8; once it stands at 10 or later, neither
    // holds.
    const float time = m_SyncTimer->GetTime();
    // Inside the scenario it follows the soundtrack; past its end it is taken there once and then left.
    if (time <= scenario->GetDuration() || scenario->GetTime() < scenario->GetDuration())
    {
        scenario->SetTime(time);
        scenario->ApplyTimeToTracks(time);
    }
}

void CMoviePanel2::UpdateImageSize()
{
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (!gfx || !m_Image)
        return;
    bool crop = false;
    if (ISceneEnvironment* environment = SceneServices().m_Environment; environment != nullptr && m_FullscreenMovie)
    {
        std::shared_ptr<ILoadInfo> loadInfo = environment->GetLoadInfo(true);
        crop = loadInfo && loadInfo->IsCrop43FullscreenMovies();
    }
    if (!crop)
    {
        SetDrawableSize(*m_Image, vec2{m_Width, m_Height});
        // Clears the shift an earlier cropped layout may have left on the image.
        m_Image->SetTransform(TranslationMatrix(0.0f, 0.0f));
        return;
    }
    // The native resolution as the panel's scene knows it (a 4:3 scene keeps 4:3 whatever the project's
    // width); a panel outside a scene takes the project's.
    vec2 native = CBaseScene2D::GetProjectNativeResolution();
    // Walks up from the parent and stops at the nearest scene, so with nested scenes the inner one
    // decides.
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent())
    {
        if (std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(parent))
        {
            native = scene->GetNativeResolution();
            break;
        }
    }
    const float width = Crop43Width(m_Width, native);
    SetDrawableSize(*m_Image, vec2{width, m_Height});
    // Half of the width left over goes to each side: a picture of 1024 on a panel of 1366 is moved
    // right by 171.
    m_Image->SetTransform(TranslationMatrix((m_Width - width) * 0.5f, 0.0f));
}

void CMoviePanel2::LoadResources()
{
    LoadMoviePanelResources(*this);
}

void CMoviePanel2::OnVisibilityChange()
{
    // Asked before the base call and the unloading below, which could change the playing state. It
    // only reports; the movie is not stopped here.
    if (!IsVisible() && IsPlaying())
    {
        TV_LOG_ERROR(0, "\"%s\" : Visibility changed to false while movie was still playing! This might cause "
                        "unknown behaviour!",
                     GetPath().c_str());
    }
    CPanel::OnVisibilityChange();
    ApplyMoviePanelVisibility(*this);
}

void CMoviePanel2::Destroy()
{
    CPanel::Destroy();
    // The panel itself owns this timer, unlike the first movie panel, whose image owns it, so it
    // has to be let go here.
    m_SyncTimer.reset();
}

std::shared_ptr<CScenario> CMoviePanel2::GetFireTrackScenario() const
{
    return m_FireTrackScenario.lock();
}

bool CMoviePanel2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Graphics", "AV Sync", &CMoviePanel2::m_AVSync));
    type->AddField(CreateField("Graphics", "Time Offset", &CMoviePanel2::m_TimeOffset));
    type->AddField(CreateField("Graphics", "Fullscreen movie", &CMoviePanel2::m_FullscreenMovie));
    type->AddField(CreateField("Graphics", "Fire Track Scenario", &CMoviePanel2::m_FireTrackScenario));
    type->AddField(CreateField("Graphics", "Soundtrack", &CMoviePanel2::m_Soundtrack)) | FieldFlags(kFieldFileName) |
        FieldFileFilter("") | FieldDescription("Soundtrack which movie will be synchronized with");
    return true;
}
} // namespace Tovra

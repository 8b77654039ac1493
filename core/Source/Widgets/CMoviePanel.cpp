/*
 * Puts a movie and an optional scenario on the clock of the music. Play builds a timer from the
 * music manager and the audio device, hands it to the image and keeps only a weak reference;
 * Update then reads that timer to place the scenario. The two free functions take a plain CPanel,
 * so the other movie panel can apply the same resource rules without deriving from this class.
 */
#include "core/Source/Widgets/CMoviePanel.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/CAVSyncTimer.h"
#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/IMusicManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CScenario.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMoviePanel, 0)

void LoadMoviePanelResources(CPanel& panel)
{
    TV_PROFILE_SCOPE("PopUpContent::LoadResources");
    // The qualified call matters: a virtual one would land in the panel's LoadResources override,
    // which calls this function again without end.
    if (panel.IsVisible())
        panel.CHierarchyObject2D::LoadResources();
}

void ApplyMoviePanelVisibility(CPanel& panel)
{
    CHierarchy* hierarchy = panel.GetHierarchyPtr();
    if (hierarchy == nullptr || !hierarchy->AreResourcesLoaded())
        return;
    if (panel.IsVisible())
        panel.CHierarchyObject2D::LoadResources();
    else
        panel.CHierarchyObject2D::UnloadResources();
}

bool CMoviePanel::IsSoundSyncPossible()
{
    const std::shared_ptr<IMusicManager>& music = SceneServices().m_MusicManager;
    const std::shared_ptr<IAudioDevice>& device = SoundServices().m_Device;
    return device && music && !music->IsDisabled() && !device->IsSuspended();
}

void CMoviePanel::Play()
{
    // This has to come before CPanel::Play, which starts the image; afterwards IsPlaying would be
    // true and the block would be skipped.
    if (m_pAnimatedImage != nullptr && !m_pAnimatedImage->IsPlaying() && m_AVSync)
    {
        if (IsSoundSyncPossible())
        {
            // The local pointer keeps the timer alive until the image has it, since the member is
            // only weak.
            auto timer = std::make_shared<CAVSyncTimer>(m_TimeOffset, SceneServices().m_MusicManager,
                                                        SoundServices().m_Device);
            m_SyncTimer = timer;
            m_pAnimatedImage->SetSyncTimer(timer);
        }
        if (std::shared_ptr<CScenario> scenario = m_FireTrackScenario.lock())
            scenario->UpdateDuration();
    }
    CPanel::Play();
}

void CMoviePanel::Update(float frameTime)
{
    // The base update may run the movie's end events, so the image and its playing state are
    // looked at only afterwards.
    CPanel::Update(frameTime);
    if (m_pAnimatedImage == nullptr || !m_pAnimatedImage->IsPlaying() || !m_AVSync)
        return;
    std::shared_ptr<CScenario> scenario = m_FireTrackScenario.lock();
    std::shared_ptr<IAVSyncTimer> timer = m_SyncTimer.lock();
    if (!scenario || !timer)
        return;
    // With a duration of 10 and the scenario at 9.9, a timer value of 10.2 is still passed on; a
    // scenario that stands at 10 or later is left alone.
    if (scenario->GetDuration() > scenario->GetTime())
        scenario->SetTime(timer->GetTime());
}

void CMoviePanel::LoadResources()
{
    LoadMoviePanelResources(*this);
}

void CMoviePanel::OnVisibilityChange()
{
    CPanel::OnVisibilityChange();
    ApplyMoviePanelVisibility(*this);
}

std::shared_ptr<CScenario> CMoviePanel::GetFireTrackScenario() const
{
    return m_FireTrackScenario.lock();
}

bool CMoviePanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Graphics", "AV Sync", &CMoviePanel::m_AVSync));
    type->AddField(CreateField("Graphics", "Time Offset", &CMoviePanel::m_TimeOffset));
    type->AddField(CreateField("Graphics", "Fire Track Scenario", &CMoviePanel::m_FireTrackScenario));
    return true;
}
} // namespace Tovra

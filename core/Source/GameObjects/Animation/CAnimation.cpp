/*
 * Plays one animation through either a scenario or a pair of panels, one for each direction.
 * Requests look for the scenario first and drive a panel only when there is none; m_Forward then
 * decides which panel is current. OnLoad connects the end and loop triggers of the source to OnEnd
 * and OnLoop, which pass them on to listeners and to the action lists. Whether it plays is asked
 * of the source each time, while Update copies the source's time into m_Time until it finds the
 * source stopped.
 */
#include "core/Source/GameObjects/Animation/CAnimation.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CAnimation, 8)

bool CAnimation::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Objects", "Scenario", &CAnimation::m_Scenario)) |
        FieldDescription("Scenario used for animating objects. Is set then panels are not used.");
    type->AddField(CreateField("Objects", "Forward Anim Panel", &CAnimation::m_ForwardPanel)) |
        FieldDescription("Panel with 'play forward' animation niloimage. Only used if scenario is not defined.");
    type->AddField(CreateField("Objects", "Backward Anim Panel", &CAnimation::m_BackwardPanel)) |
        FieldDescription("Panel with 'play backward' animation niloimage. Only used if scenario is not defined.");
    // These lists have no member behind them. FireActions finds them by name, so the names here
    // must match the strings used in OnEnd, OnLoop, Play and FakePlay.
    for (const char* name : {"OnPlay", "OnPlayBackward", "OnEnd", "OnLoop"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    type->AddTrigger(CreateTrigger<>("OnEnd"));
    type->AddTrigger(CreateTrigger<>("OnLoop"));
    // Registered as functions so that the triggers of a scenario or panel can be connected to them
    // by name.
    type->AddFunction(CreateFunction("OnEnd", &CAnimation::OnEnd));
    type->AddFunction(CreateFunction("OnLoop", &CAnimation::OnLoop));
    return true;
}

// Running backward without a backward panel falls back to the forward one. That can happen with a
// scenario, which may turn round without any panels.
std::shared_ptr<CPanel> CAnimation::CurrentPanel() const
{
    if (!m_Forward)
    {
        if (std::shared_ptr<CPanel> backward = m_BackwardPanel.lock())
            return backward;
    }
    return m_ForwardPanel.lock();
}

// The panel to hide, or null when there is none. One panel set for both directions counts as
// current and is not returned, so it is not hidden right after being shown.
std::shared_ptr<CPanel> CAnimation::OtherPanel() const
{
    const std::shared_ptr<CPanel> current = CurrentPanel();
    std::shared_ptr<CPanel> forward = m_ForwardPanel.lock();
    if (forward && forward != current)
        return forward;
    std::shared_ptr<CPanel> backward = m_BackwardPanel.lock();
    return backward != current ? backward : nullptr;
}

bool CAnimation::IsFastForwarding() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->IsFastForwarding();
}

void CAnimation::OnEnd()
{
    // Listeners on the trigger hear of the end before the action list is fired.
    FireTrigger("OnEnd");
    FireActions("OnEnd");
}

void CAnimation::OnLoop()
{
    FireTrigger("OnLoop");
    FireActions("OnLoop");
}

void CAnimation::Play()
{
    if (IsPlaying())
    {
        TV_LOG_WARNING(1, "%s", "Animation already playing");
        return;
    }
    const std::shared_ptr<CScenario> scenario = m_Scenario.lock();
    const std::shared_ptr<CPanel> current = CurrentPanel();
    if (scenario)
        scenario->Play();
    else if (current)
        current->Play();
    // Done with a scenario too: the scenario does the playing, but the panels still switch
    // visibility to match the direction.
    if (current)
        current->SetVisible(true);
    if (const std::shared_ptr<CPanel> other = OtherPanel())
        other->SetVisible(false);
    FireActions(m_Forward ? "OnPlay" : "OnPlayBackward");
    // Lets Update store the time again; it had set the flag once it found the source stopped.
    m_Stopped = false;
}

void CAnimation::PlayBackward()
{
    // Tested before turning, since SetForward would otherwise turn a running animation round and
    // Play would then only log its warning.
    if (IsPlaying())
        return;
    SetForward(false);
    Play();
}

void CAnimation::PlayForward()
{
    if (IsPlaying())
        return;
    SetForward(true);
    Play();
}

void CAnimation::Pause()
{
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
        scenario->Pause();
    else if (const std::shared_ptr<CPanel> panel = CurrentPanel())
        panel->Pause();
}

void CAnimation::Unpause()
{
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
        scenario->Unpause();
    else if (const std::shared_ptr<CPanel> panel = CurrentPanel())
        panel->Resume();
}

// Leaves m_Stopped alone, so the next Update outside fast forward stores the time once more and
// then sets the flag itself.
void CAnimation::Stop()
{
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
        scenario->Stop();
    else if (const std::shared_ptr<CPanel> panel = CurrentPanel())
        panel->Stop();
}

// A scenario answers alone, even if a panel happens to play. Without any source the animation
// counts as not playing.
bool CAnimation::IsPlaying() const
{
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
        return scenario->IsPlaying();
    const std::shared_ptr<CPanel> panel = CurrentPanel();
    return panel && panel->IsPlaying();
}

bool CAnimation::IsPaused() const
{
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
        return scenario->IsPaused();
    const std::shared_ptr<CPanel> panel = CurrentPanel();
    return panel && panel->IsPaused();
}

bool CAnimation::IsLooped() const
{
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
        return scenario->IsLooped();
    const std::shared_ptr<CPanel> panel = CurrentPanel();
    return panel && panel->IsLooped();
}

void CAnimation::Replay()
{
    if (!IsPlaying())
    {
        TV_LOG_WARNING(1, "%s", "Replay can only be used wit animations which are already playing");
        return;
    }
    // Only the time moves. The source is not started again, so the "OnPlay" actions do not fire a
    // second time.
    SetTime(0.0f);
}

void CAnimation::SetPlaying(bool playing)
{
    if (playing == IsPlaying())
        return;
    if (playing)
        Play();
    else
        Stop();
}

void CAnimation::SetPaused(bool paused)
{
    // Pausing applies only to a playing animation, so lifting a pause here relies on the source
    // still reporting that it plays while paused.
    if (!IsPlaying() || paused == IsPaused())
        return;
    if (paused)
        Pause();
    else
        Unpause();
}

// Works through ChangeDirection, which can leave the direction as it is when no backward panel is
// set.
void CAnimation::SetForward(bool forward)
{
    if (forward != m_Forward)
        ChangeDirection();
}

void CAnimation::SetLooped(bool looped)
{
    if (looped == IsLooped())
        return;
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
        scenario->SetLoop(looped);
    else if (const std::shared_ptr<CPanel> panel = CurrentPanel())
        panel->SetLoop(looped);
}

void CAnimation::SetPanels(const std::shared_ptr<CPanel>& forward, const std::shared_ptr<CPanel>& backward)
{
    if (forward)
        m_ForwardPanel.Set(forward);
    else
        m_ForwardPanel.Reset();
    if (backward)
        m_BackwardPanel.Set(backward);
    else
        m_BackwardPanel.Reset();
}

void CAnimation::SetScenario(const std::shared_ptr<CScenario>& scenario)
{
    if (!scenario)
    {
        // Only the reference is dropped; the former scenario is not stopped.
        m_Scenario.Reset();
        return;
    }
    m_Scenario.Set(scenario);
    // The flag may have been set before there was a scenario to receive it, so it is handed over
    // here.
    scenario->SetFastForwardExcluded(m_FastForwardExcluded);
    // A scenario given after the load (an old file's scenario upgraded to an animation) ends the animation
    // as one found at the load does.
    if (m_pHierarchy != nullptr && !m_pHierarchy->GetCreationFlag1())
    {
        scenario->ConnectUniqueTriggerTo("OnEnd", this, "OnEnd", false);
        scenario->ConnectUniqueTriggerTo("OnLoop", this, "OnLoop", false);
    }
}

void CAnimation::SetFastForwardExcluded(bool excluded)
{
    m_FastForwardExcluded = excluded;
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
        scenario->SetFastForwardExcluded(excluded);
}

// Reaches a scenario only; an animation made of panels does nothing here.
void CAnimation::FastForward()
{
    if (m_FastForwardExcluded)
        return;
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
        scenario->FastForward();
}

void CAnimation::ChangeDirection()
{
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
    {
        // The scenario turns itself round, so only the flag has to follow and no time is mirrored
        // here.
        scenario->ChangeDirection();
        m_Forward = !m_Forward;
        return;
    }
    if (!m_BackwardPanel.lock())
    {
        TV_LOG_WARNING(1, "Change Direction not posible in %s because 'backward panel' is not configured",
                       GetPath().c_str());
        return;
    }
    // Read before the flip, while CurrentPanel still means the old panel; afterwards the same call
    // would ask the new one.
    const bool paused = IsPaused();
    // An idle animation only turns round: starting its panel here would make the Play that follows (as in
    // PlayBackward) find it playing and refuse, without "OnPlayBackward".
    const bool playing = IsPlaying();
    // The panel that was current gives the time still to run, which is where the mirrored panel stands.
    const std::shared_ptr<CPanel> before = CurrentPanel();
    // In a 4 second animation at 1 second the other panel has to stand at 3 seconds to show the
    // same moment.
    const float mirrored = before ? before->GetAnimationDuration() - before->GetAnimationTime() : 0.0f;
    // From here on CurrentPanel and OtherPanel answer for the new direction, so what follows shows
    // and hides the right panels.
    m_Forward = !m_Forward;
    if (const std::shared_ptr<CPanel> now = CurrentPanel())
    {
        // The panel is started directly and not through CAnimation::Play, so turning round in the
        // middle fires neither "OnPlay" nor "OnPlayBackward".
        now->SetVisible(true);
        if (playing && !now->IsPlaying())
            now->Play();
        if (paused)
            now->Pause();
        else
            now->Resume();
    }
    if (const std::shared_ptr<CPanel> other = OtherPanel())
    {
        other->SetVisible(false);
        if (other->IsPlaying())
            other->Stop();
    }
    // SetTime mirrors a backward time once more; hand it the forward-running equivalent.
    SetTime(m_Forward ? mirrored : GetDuration() - mirrored);
}

// Takes a time counted in the forward direction. Running backward in a 4 second animation, 1
// becomes 3 before it goes to the source.
void CAnimation::SetTime(float seconds)
{
    float t = seconds;
    if (!m_Forward)
        t = GetDuration() - t;
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
    {
        scenario->ApplyTimeToTracks(t);
        scenario->SetTime(t);
    }
    else if (const std::shared_ptr<CPanel> panel = CurrentPanel())
    {
        panel->SetFrameAtTime(t);
    }
    // Stored at once because Update no longer does so after the animation has stopped.
    StoreTime();
}

void CAnimation::SetDuration(float seconds)
{
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
    {
        scenario->SetDuration(seconds);
        return;
    }
    // Both panels get the same duration, not just the current one, so a time mirrored on turning
    // round fits the other panel.
    for (const std::shared_ptr<CPanel>& panel : {m_ForwardPanel.lock(), m_BackwardPanel.lock()})
    {
        if (panel)
            panel->SetAnimationDuration(seconds);
    }
}

// With neither a scenario nor a panel the duration is 0.
float CAnimation::GetDuration() const
{
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
        return scenario->GetDuration();
    const std::shared_ptr<CPanel> panel = CurrentPanel();
    return panel ? panel->GetAnimationDuration() : 0.0f;
}

// Has an effect only with a scenario. The start actions are fired before the scenario's own dry
// run, whereas Play starts the source first.
void CAnimation::FakePlay()
{
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
    {
        FireActions(m_Forward ? "OnPlay" : "OnPlayBackward");
        scenario->FakePlay();
    }
}

void CAnimation::SetCheckHierarchyAnimating(bool check)
{
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
    {
        scenario->SetCheckHierarchyAnimating(check);
        return;
    }
    for (const std::shared_ptr<CPanel>& panel : {m_ForwardPanel.lock(), m_BackwardPanel.lock()})
    {
        if (panel)
            panel->SetCheckHierarchyAnimating(check);
    }
}

// A panel's time is turned back into forward time: a backward panel at 1 of 4 seconds stores 3.
// With no source m_Time keeps its last value.
void CAnimation::StoreTime()
{
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
    {
        m_Time = scenario->GetTime();
        return;
    }
    if (const std::shared_ptr<CPanel> panel = CurrentPanel())
        m_Time = m_Forward ? panel->GetAnimationTime() : panel->GetAnimationDuration() - panel->GetAnimationTime();
}

void CAnimation::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    if (m_Stopped || IsFastForwarding())
        return;
    // Stored before the test, so the time at which the source came to rest is still recorded in
    // the frame that sets m_Stopped.
    StoreTime();
    if (!IsPlaying())
        m_Stopped = true;
}

void CAnimation::OnLoad()
{
    CHierarchyObject::OnLoad();
    if (m_pHierarchy != nullptr && m_pHierarchy->GetCreationFlag1())
        return;
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
    {
        scenario->ConnectUniqueTriggerTo("OnEnd", this, "OnEnd");
        scenario->ConnectUniqueTriggerTo("OnLoop", this, "OnLoop");
        // Returning here leaves the panels unconnected when a scenario drives the animation, so
        // their ends and loops are not reported as the animation's.
        return;
    }
    for (const std::shared_ptr<CPanel>& panel : {m_ForwardPanel.lock(), m_BackwardPanel.lock()})
    {
        if (!panel)
            continue;
        panel->ConnectUniqueTriggerTo("OnEnd", this, "OnEnd");
        panel->ConnectUniqueTriggerTo("OnLoop", this, "OnLoop");
    }
}
} // namespace Tovra

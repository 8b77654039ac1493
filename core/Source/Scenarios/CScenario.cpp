/*
 * Runs a timeline clock that moves forward or backward between zero and a duration, firing actions
 * and triggers as it starts, loops and ends. The play methods choose a start time and go through
 * Start; Update then moves the time each frame and hands over to ReachEnd once it passes the limit
 * for the current direction. Direction, playing, looping and autostart are bits of one shared
 * field, while pause is a separate flag that counts only during play. The fader variant adds its
 * registration with the owning project.
 */
#include "core/Source/Scenarios/CScenario.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/ProjectObjects/CProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CScenario, 0)
TV_RTTI_IMPLEMENT(CFaderScenario, 0)

CScenario::CScenario()
{
    m_BoolFields |= kAutostartOnceBit | kForwardBit;
}

// A running play keeps its old m_Duration, since the new time is only read when UpdateDuration
// next runs.
void CScenario::SetForcedTime(float seconds)
{
    m_ForcedTime = seconds;
    SetBit(kForceTimeBit, true);
}

float CScenario::UpdateDuration()
{
    // Without the force bit the duration is zero, so a forward play ends on the first frame with a
    // positive time.
    m_Duration = (m_BoolFields & kForceTimeBit) != 0 ? m_ForcedTime : 0.0f;
    return m_Duration;
}

// Leaves m_Time alone, so callers set it first. The playing bit is set before the actions fire, so
// an action that calls Stop is not overridden afterwards.
void CScenario::Start(bool forward)
{
    UpdateDuration();
    m_Paused = false;
    SetBit(kForwardBit, forward);
    SetBit(kPlayingBit, true);
    FireActions(forward ? "OnPlay" : "OnPlayBackward");
}

void CScenario::Play()
{
    if (IsPlaying())
    {
        TV_LOG_WARNING(3, "Scenario %s is already playing", GetPath().c_str());
        return;
    }
    m_Time = IsForward() ? 0.0f : UpdateDuration();
    Start(IsForward());
}

void CScenario::PlayBackward()
{
    if (IsPlaying())
    {
        TV_LOG_WARNING(3, "Scenario %s is already playing", GetPath().c_str());
        return;
    }
    m_Time = UpdateDuration();
    Start(false);
}

void CScenario::PlayForward()
{
    if (IsPlaying())
    {
        TV_LOG_WARNING(3, "Scenario %s is already playing", GetPath().c_str());
        return;
    }
    // Unlike Play, this keeps m_Time: a scenario stopped at 2 seconds carries on from there.
    Start(true);
}

// The time is kept, so a running scenario turns round where it is.
void CScenario::ChangeDirection()
{
    SetBit(kForwardBit, !IsForward());
}

// Fires no end event and keeps m_Time.
void CScenario::Stop()
{
    SetBit(kPlayingBit, false);
}

// The playing bit stays set, so Play on a paused scenario only logs the warning; Unpause resumes
// it.
void CScenario::Pause()
{
    if (IsPlaying())
        m_Paused = true;
}

void CScenario::Unpause()
{
    if (IsPlaying())
        m_Paused = false;
}

void CScenario::Rewind()
{
    m_Time = IsForward() ? 0.0f : UpdateDuration();
}

void CScenario::Replay()
{
    // Play refuses a scenario that is still playing, so it has to be stopped first.
    Stop();
    Play();
}

void CScenario::ReachEnd()
{
    if ((m_BoolFields & kAutoLoopBit) != 0)
    {
        // The overshoot is dropped: with a duration of 2, time 1.9 and a frame of 0.3 restart at
        // 0, not at 0.2.
        m_Time = IsForward() ? 0.0f : m_Duration;
        FireTrigger("OnLoop");
        FireActions("OnLoop");
        return;
    }
    m_Time = IsForward() ? m_Duration : 0.0f;
    // Cleared before the end events, so that a handler can call Play again without being refused.
    SetBit(kPlayingBit, false);
    FireTrigger("OnEnd");
    FireActions("OnEnd");
    if ((m_BoolFields & kAutoDeleteBit) != 0 && m_pHierarchy != nullptr)
        m_pHierarchy->DestroyObjectLater(GetSelfAs<CHierarchyObject>());
}

void CScenario::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    if (!IsPlaying() || m_Paused)
        return;
    if (IsForward())
    {
        m_Time += frameTime;
        // The comparison is strict, so a time exactly equal to the duration plays on until the
        // next frame.
        if (m_Time > m_Duration)
            ReachEnd();
    }
    else
    {
        m_Time -= frameTime;
        // The duration test ends a zero-length backward play even when the frame time is 0 and
        // m_Time stays at 0.
        if (m_Time < 0.0f || m_Duration <= 0.0f)
            ReachEnd();
    }
}

void CScenario::EnterLocation()
{
    CHierarchyObject::EnterLocation();
    if ((m_BoolFields & kAutostartBit) == 0)
        return;
    // The flag is used up on this entry even if the scenario is already playing, so later entries
    // don't start it.
    if ((m_BoolFields & kAutostartOnceBit) != 0)
        SetBit(kAutostartBit, false);
    if (!IsPlaying())
        Play();
}

// A looping scenario has no end to wait for, so it answers false and leaves remaining untouched.
// With duration 5 and time 2, remaining is 3 forward and 2 backward.
bool CScenario::IsAnimating(float& remaining)
{
    if (!IsPlaying() || (m_BoolFields & kAutoLoopBit) != 0)
        return false;
    remaining = IsForward() ? m_Duration - m_Time : m_Time;
    return true;
}

// Ends a paused scenario too, with the usual end events; a looping one is left running.
void CScenario::FastForward()
{
    if (IsPlaying() && (m_BoolFields & kAutoLoopBit) == 0)
        ReachEnd();
}

bool CScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Time indicator", &CScenario::m_TimeIndicator)) |
        FieldDescription("Indicates time offset, at which new actions or keys will be added.");
    type->AddField(CreateField("", "Forced scenario time", &CScenario::m_ForcedTime));
    type->AddField(CreateFlagField("", "Auto delete", &CScenario::m_BoolFields, kAutoDeleteBit));
    type->AddField(CreateFlagField("", "Auto loop", &CScenario::m_BoolFields, kAutoLoopBit));
    type->AddField(CreateFlagField("", "Force scenario time", &CScenario::m_BoolFields, kForceTimeBit));
    type->AddField(CreateFlagField("", "Forward direction", &CScenario::m_BoolFields, kForwardBit));
    type->AddField(CreateFlagField("", "Autostart", &CScenario::m_BoolFields, kAutostartBit));
    type->AddField(CreateFlagField("", "Autostart Once", &CScenario::m_BoolFields, kAutostartOnceBit)) |
        FieldDescription("Select to clear autostart flag after first invoke.");
    type->AddField(CreateFlagField("", "Playing", &CScenario::m_BoolFields, kPlayingBit)) | FieldFlags(0x1);
    // These names must match the strings passed to FireActions in Start and ReachEnd.
    for (const char* name : {"OnPlay", "OnPlayBackward", "OnEnd", "OnLoop"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    type->AddFunction(CreateFunction("Play", &CScenario::Play));
    type->AddFunction(CreateFunction("PlayBackward", &CScenario::PlayBackward));
    type->AddFunction(CreateFunction("PlayForward", &CScenario::PlayForward));
    type->AddFunction(CreateFunction("ChangeDirection", &CScenario::ChangeDirection));
    type->AddFunction(CreateFunction("Pause", &CScenario::Pause));
    type->AddFunction(CreateFunction("Unpause", &CScenario::Unpause));
    type->AddFunction(CreateFunction("Rewind", &CScenario::Rewind));
    type->AddFunction(CreateFunction("Stop", &CScenario::Stop));
    type->AddFunction(CreateFunction("Replay", &CScenario::Replay));
    type->AddTrigger(CreateTrigger<>("OnEnd"));
    type->AddTrigger(CreateTrigger<>("OnLoop"));
    return true;
}

// ---- CFaderScenario ------------------------------------------------------------------------------------

void CFaderScenario::RegisterWithProject()
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    std::shared_ptr<CProject> project =
        hierarchy ? std::dynamic_pointer_cast<CProject>(hierarchy->GetProject()) : nullptr;
    // Without a hierarchy or a project the fader simply stays unregistered.
    if (project)
        project->RegisterFader(GetSelfAs<CFaderScenario>());
}

void CFaderScenario::OnLoad()
{
    CScenario::OnLoad();
    RegisterWithProject();
}

void CFaderScenario::EnterLocation()
{
    CScenario::EnterLocation();
    // Loading registers a fader of any type; entering a location repeats it only for a nonzero
    // type, so the project can receive the same fader more than once.
    if (m_Type != 0)
        RegisterWithProject();
}

void CFaderScenario::Destroy()
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    std::shared_ptr<CProject> project =
        hierarchy ? std::dynamic_pointer_cast<CProject>(hierarchy->GetProject()) : nullptr;
    // Done ahead of the base Destroy, while the hierarchy that leads to the project has just been
    // looked up.
    if (project)
        project->UnregisterFader(GetSelfAs<CFaderScenario>());
    CScenario::Destroy();
}

bool CFaderScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Direction", &CFaderScenario::m_Direction)) | FieldFlags(0x40);
    type->AddField(CreateField("", "Type", &CFaderScenario::m_Type)) | FieldFlags(0x40);
    return true;
}
} // namespace Tovra

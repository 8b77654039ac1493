/*
 * Counts seconds down in Update, runs a list of actions when they are used up and, if looped,
 * starts the next interval. A real firing, Update and FastForward all go through OnDelayElapsed,
 * which runs the list and decides on a repeat; a dry run calls the list directly. The counting
 * bit, the time left and the replays left carry a countdown from one update to the next.
 */
#include "core/Source/GameObjects/Actions/CDelayAction.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDelayAction, kClassActionLogic)

namespace
{
// A time that never elapses (not a number, infinite) would hold the countdown for ever: it runs at once.
float FiniteSecondsOrZero(float seconds)
{
    return std::isfinite(seconds) ? seconds : 0.0f;
}
} // namespace

bool CDelayAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Delay", &CDelayAction::m_Delay));
    type->AddField(CreateField("", "Interval const", &CDelayAction::m_IntervalConst));
    type->AddField(CreateField("", "Interval var", &CDelayAction::m_IntervalVar));
    type->AddField(CreateField("", "Replay number", &CDelayAction::m_ReplayNumber));
    type->AddField(CreateFlagField("", "Looped", &CDelayAction::m_BoolFields, kLoopedBit));
    type->AddField(SetFieldFlags(CreateField("", "Actions"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(CreateField("", "m_TimeLeftToFire", &CDelayAction::m_TimeLeftToFire));
    type->AddField(CreateFlagField("", "m_Counting", &CDelayAction::m_BoolFields, kCountingBit));
    type->AddField(CreateField("", "m_ReplaysLeft", &CDelayAction::m_ReplaysLeft));
    return true;
}

void CDelayAction::StartCountdown(float seconds)
{
    SetCounting(true);
    // Checked here as well because a repeat passes an interval computed from two fields that
    // DoFireAction has not tested.
    m_TimeLeftToFire = FiniteSecondsOrZero(seconds);
}

bool CDelayAction::DoFireAction()
{
    // A delay fired again while it counts first runs what is pending, so the new countdown does
    // not swallow it.
    if (IsCounting())
        FastForward();
    m_ReplaysLeft = m_ReplayNumber;
    const float delay = FiniteSecondsOrZero(m_Delay);
    // Only a delay of exactly zero runs the list within the firing; a negative one starts a
    // countdown that ends at the next counted update.
    if (delay == 0.0f)
        OnDelayElapsed();
    else
        StartCountdown(delay);
    return true;
}

bool CDelayAction::DoFakeFireAction()
{
    if (!CountDelayDryRun(GetSelfAs<CDelayAction>()))
    {
        TV_LOG_ERROR(1, "Infinite loop in CDelayAction! %s", GetName().c_str());
        return false;
    }
    FireDelayedActions();
    return true;
}

void CDelayAction::Update(float frameTime)
{
    CActionLogic::Update(frameTime);
    if (!IsCounting())
        return;
    // Overshoot is not carried over: with 0.1 seconds left, a frame of 0.5 runs the list once and
    // a repeat starts with its full interval.
    m_TimeLeftToFire -= frameTime;
    if (m_TimeLeftToFire <= 0.0f)
        OnDelayElapsed();
}

void CDelayAction::OnDelayElapsed()
{
    // Cleared before the list runs: a list that fires this delay again starts a countdown of its own
    // rather than running this one's pending run over and over.
    SetCounting(false);
    FireDelayedActions();
    // Counting at this point means that the list fired this delay anew; that countdown stands.
    if (IsCounting() || !IsLooped())
        return;
    if (m_ReplayNumber > 0)
    {
        // The first run is not a replay: a replay number of 2 gives three runs in normal play.
        if (m_ReplaysLeft <= 0)
            return;
        --m_ReplaysLeft;
    }
    // A remainder of 2500 gives 0.25, so a constant of 2 and a variable part of 4 wait 3 seconds.
    const float fraction = static_cast<float>(NiloRand() % 10000) / 10000.0f;
    StartCountdown(m_IntervalConst + m_IntervalVar * fraction);
}

void CDelayAction::FireDelayedActions()
{
    // The list may destroy this delay; the reference keeps it alive until FireList returns.
    std::shared_ptr<CDelayAction> keep = GetSelfAs<CDelayAction>();
    FireList(*CollectList("", "Actions"));
}

void CDelayAction::FastForward()
{
    if (!IsCounting())
        return;
    OnDelayElapsed();
    int32_t runs = 1;
    // An endless loop has no replays left to count, so its list runs once and the countdown is
    // then stopped.
    while (IsCounting() && m_ReplaysLeft > 0)
    {
        if (runs == kMaxFastForwardRuns)
        {
            TV_LOG_WARNING(1, "Delay %s: fast-forward stopped after %d runs", GetPath().c_str(), runs);
            break;
        }
        OnDelayElapsed();
        ++runs;
    }
    SetCounting(false);
}

bool CDelayAction::IsAnimating(float& remaining)
{
    if (!IsCounting())
        return false;
    remaining = m_TimeLeftToFire;
    return true;
}
} // namespace Tovra

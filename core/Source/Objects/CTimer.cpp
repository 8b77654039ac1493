/*
 * Counts a period down in Update, raises an event when it runs out, then repeats, stops or
 * destroys the timer. Each event goes through Raise, which fires the trigger and then the action
 * list and counts how deeply raises are nested. An expiring one-shot timer can be reused by its
 * owner as the next timer through RestartInOwnExpiry, which works only while Update is raising the
 * expiry. The modifier builds on the same countdown and turns its progress into a value written to
 * a property of another object.
 */
#include "core/Source/Objects/CTimer.h"

#include <iterator>
#include <string>
#include <utility>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Objects/TimelineMath.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CTimer, 0)
TV_RTTI_IMPLEMENT(CModifier, 8)

namespace
{
// 10000 equally spaced values in [low, high).
float TimerRandomRange(float low, float high)
{
    // With low 2, high 3 and a remainder of 2500 the result is 2.25. Equal bounds give exactly
    // low.
    return low + static_cast<float>(NiloRand() % 10000) / 10000.0f * (high - low);
}
} // namespace

bool CTimer::IsInDataOnlyHierarchy() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->GetCreationFlag1();
}

namespace
{
// ETimerEvent values index this array, so its order must match the enumeration. A name added here
// also needs an entry in TimerEventName, which lists its strings one by one.
const char* const kTimerEventNames[] = {"OnStart", "OnStop", "OnTimer"};

// A class's definitions of the timer's events as its look-up by name found them, and its number of events
// then: events are only ever added to a class, so while the number stays, so do the answers.
struct STimerEventSlots
{
    const CClassTypeInfo* m_Type = nullptr;
    uint32_t m_TriggerCount = 0;
    std::shared_ptr<CTriggerDef> m_Events[std::size(kTimerEventNames)];
};

STimerEventSlots ResolveTimerEvents(const CClassTypeInfo* type)
{
    STimerEventSlots slots;
    if (type == nullptr)
        return slots;
    slots.m_Type = type;
    slots.m_TriggerCount = type->GetTriggerCount();
    for (uint32_t event = 0; event < std::size(kTimerEventNames); ++event)
        slots.m_Events[event] = type->FindTrigger(kTimerEventNames[event]);
    return slots;
}

const std::string& TimerEventName(uint32_t event)
{
    static const std::string names[] = {kTimerEventNames[0], kTimerEventNames[1], kTimerEventNames[2]};
    return names[event];
}
} // namespace

// Every start, stop and expiry of a timer raises an event, and every named timer connects its expiry: the
// two timer classes find their events once. Another class (one that may define an event of the same name
// over these) or a class given events since is asked by name.
const std::shared_ptr<CTriggerDef>* CTimer::FoundEvent(ETimerEvent event) const
{
    static const STimerEventSlots timerSlots = ResolveTimerEvents(CTimer::GetStaticTypeInfoPtr());
    static const STimerEventSlots modifierSlots = ResolveTimerEvents(CModifier::GetStaticTypeInfoPtr());
    const CClassTypeInfo* type = GetTypeInfo().get();
    const STimerEventSlots* slots = type == timerSlots.m_Type      ? &timerSlots
                                    : type == modifierSlots.m_Type ? &modifierSlots
                                                                   : nullptr;
    // Null tells the caller to go by name. The definition is tested before the type is read, and a
    // changed trigger count means the stored answers may be out of date. A non-null result points
    // into a function-local static, so it outlives the timer.
    if (slots == nullptr || !slots->m_Events[event] || type->GetTriggerCount() != slots->m_TriggerCount)
        return nullptr;
    return &slots->m_Events[event];
}

bool CTimer::ConnectExpiryTo(CRttiClass* target, const std::string& functionName)
{
    const std::shared_ptr<CTriggerDef>* expiry = target != nullptr ? FoundEvent(kEventTimer) : nullptr;
    if (expiry == nullptr)
        return ConnectUniqueTriggerTo(TimerEventName(kEventTimer), target, functionName);
    return ConnectUniqueTriggerTo(*expiry, target, functionName);
}

bool CTimer::IsExpiryOnlyConnectedTo(const CRttiClass& target, const std::string& functionName) const
{
    const CTrigger* only = m_Triggers.GetHead();
    // One trigger with one connection is required, so a single extra listener on this or another
    // event makes the answer false.
    if (only == nullptr || only->GetNext() || only->GetCount() != 1)
        return false;
    const std::shared_ptr<CTriggerDef>* expiry = FoundEvent(kEventTimer);
    const std::shared_ptr<CTriggerDef>& definition = only->GetDefinition();
    const bool isExpiry = expiry != nullptr ? definition == *expiry
                                            : definition && definition->GetName() == TimerEventName(kEventTimer);
    return isExpiry && only->FindConnection(&target, functionName) == 0;
}

void CTimer::RestartAsNew(float seconds, bool useFastForward)
{
    StopTimer();
    SetUpOneRun(seconds, useFastForward);
    StartTimer();
}

// Prepares exactly one expiry followed by deletion. With m_IntervalVar at zero, DrawPeriod returns
// the given seconds unchanged.
void CTimer::SetUpOneRun(float seconds, bool useFastForward)
{
    m_IntervalVar = 0.0f;
    m_RepeatCount = 0;
    m_Looped = false;
    m_Interval = seconds;
    m_AutoDelete = true;
    m_UseFastForward = useFastForward;
}

namespace
{
// Set only while Update raises an outermost expiry on this thread.
[[gnu::tls_model("initial-exec")]] thread_local CTimer* t_ExpiringInUpdate = nullptr;
} // namespace

CTimer* CTimer::GetExpiringInUpdate()
{
    return t_ExpiringInUpdate;
}

// Reuses this timer instead of having the owner make a new one. False means that nothing was
// changed and the caller has to start a timer in another way; the conditions limit reuse to a
// plain, childless one-shot timer that would be deleted after this expiry.
bool CTimer::RestartInOwnExpiry(const std::string& name, CHierarchyObject& owner, const std::string& functionName,
                                float seconds, bool useFastForward)
{
    // Of a nested event the expiry's end is not the one that would leave the timer running.
    if (t_ExpiringInUpdate != this || m_RestartedInExpiry || m_RaiseDepth != 1 || m_Looped || !m_AutoDelete ||
        GetChildCount() != 0 || GetTypeInfo().get() != CTimer::GetStaticTypeInfoPtr() || m_pParent != &owner)
        return false;
    // The frame's walk is visiting this timer now and does not come back to it, nor to a timer made now, which
    // would go last among the owner's children: this one goes there. A class keeping a list of its own over
    // its children would hear the new one added now and this one leave at the frame's end, and an editor is
    // told of each timer made and ended. Under a name the owner has already, a new timer would be numbered.
    const uint32_t count = owner.GetChildCount();
    const bool last = count != 0 && owner.GetChildPtr(count - 1) == this;
    const int32_t index = last ? static_cast<int32_t>(count - 1) : owner.GetChildIndex(this);
    if (m_pHierarchy == nullptr || !m_pHierarchy->IsUpdating() || m_pHierarchy->IsFastForwarding() ||
        index < 0 || !owner.KeepsPlainChildList() || owner.FindChildPtr(name) != nullptr ||
        EditorDispatcher() != nullptr)
        return false;
    const std::shared_ptr<CTriggerDef>* expiry = FoundEvent(kEventTimer);
    // The rebinding is the last test because it is the first step that changes anything. After it
    // succeeds, the rest runs without another way to refuse.
    if (expiry == nullptr || !m_Triggers.RebindOnlyConnection(*expiry, owner, functionName))
        return false;
    if (!last)
    {
        // A timer at index 1 of 4 children ends up at index 3, where a newly added one would be.
        owner.RemChild(static_cast<uint32_t>(index));
        owner.AddChild(this);
    }
    SetName(name);
    SetUpOneRun(seconds, useFastForward);
    // Update reads this flag after the event and then skips its own ending, which would otherwise
    // clear m_Active and delete the timer. It also refuses a second reuse within the same expiry.
    m_RestartedInExpiry = true;
    StartTimer();
    return true;
}

void CTimer::Raise(ETimerEvent event)
{
    ++m_RaiseDepth;
    if (const std::shared_ptr<CTriggerDef>* definition = FoundEvent(event))
        FireFoundTrigger(definition->get());
    else
        FireTrigger(TimerEventName(event));
    FireActions(TimerEventName(event));
    --m_RaiseDepth;
}

float CTimer::Progress() const
{
    // A period of 0 or less has nothing left to count: it is complete, never NaN.
    if (!(m_Interval > 0.0f))
        return 1.0f;
    // An interval of 4 with 1 left gives 0.75. The drawn period may be longer than m_Interval:
    // with an interval of 2 and 3 left the result is -0.5, so users of the value must clamp it as
    // CModifier does.
    return 1.0f - m_TimeLeft / m_Interval;
}

float CTimer::DrawPeriod() const
{
    return TimerRandomRange(m_Interval, m_Interval + m_IntervalVar);
}

void CTimer::DestroyLater()
{
    if (m_pHierarchy == nullptr)
        return;
    std::shared_ptr<CHierarchyObject> self = GetSelfAs<CHierarchyObject>();
    if (m_pHierarchy->GetProject())
        m_pHierarchy->DestroyObjectLater(self);
    else
        m_pHierarchy->DestroyObject(self);
}

bool CTimer::Start(bool reset)
{
    if (!reset)
    {
        // Without a reset only a paused timer resumes: it keeps its remaining time and repeats,
        // and no start event is raised.
        if (!m_Paused)
            return false;
        m_Active = true;
        m_Paused = false;
        return true;
    }
    m_Active = true;
    m_Paused = false;
    m_RepeatLeft = m_RepeatCount;
    m_TimeLeft = DrawPeriod();
    if (!IsInDataOnlyHierarchy())
        Raise(kEventStart);
    return true;
}

bool CTimer::Stop()
{
    // The flag is cleared before the event, so handlers see a stopped timer. The event is raised
    // even if the timer was not running.
    m_Active = false;
    if (!IsInDataOnlyHierarchy())
        Raise(kEventStop);
    return true;
}

bool CTimer::PauseTimer()
{
    if (!m_Active || m_Paused)
        return false;
    m_Paused = true;
    return true;
}

void CTimer::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    if (!m_Active || m_Paused || IsInDataOnlyHierarchy())
        return;
    m_TimeLeft -= frameTime;
    OnProgress(Progress());
    if (m_TimeLeft > 0.0f)
        return;
    // Holds a reference for the rest of the method, since a handler of the expiry may drop the
    // others.
    std::shared_ptr<CHierarchyObject> keep = GetSelfAs<CHierarchyObject>();
    const bool outermost = m_RaiseDepth == 0;
    // A nested expiry of the same timer stores null, so GetExpiringInUpdate does not offer it for
    // reuse. The previous value is put back afterwards, which keeps an expiry of another timer
    // further out intact.
    CTimer* const outer = std::exchange(t_ExpiringInUpdate, outermost ? this : nullptr);
    Raise(kEventTimer);
    t_ExpiringInUpdate = outer;
    // Started again by its own expiry as the next timer of its owner: it counts that timer's period now.
    if (outermost && std::exchange(m_RestartedInExpiry, false))
        return;
    OnProgress(1.0f);
    // This comes after the event, so a one-shot timer that a handler restarted with a plain Start
    // is still ended here; only RestartInOwnExpiry gets past it.
    m_Active = false;
    if (!m_Looped)
    {
        if (m_AutoDelete)
            DestroyLater();
        return;
    }
    // Repeats count only for a looped timer, and a count of 0 loops without end. A count of 2
    // gives three expiries: the first two lower m_RepeatLeft to 1 and then 0, and the third finds
    // 0 and leaves the timer inactive, without deleting it.
    if (m_RepeatCount == 0)
    {
        m_Active = true;
    }
    else if (m_RepeatLeft != 0)
    {
        --m_RepeatLeft;
        m_Active = true;
    }
    // The overshoot is not carried over: a timer that reached -0.02 with a fixed period of 1
    // starts again at 1, not 0.98. One update therefore raises at most one expiry.
    if (m_Active)
        m_TimeLeft = DrawPeriod();
}

bool CTimer::IsAnimating(float& /*remaining*/)
{
    // The conditions are those under which FastForward acts. The remaining time is not written, so
    // callers cannot read it from here.
    return m_Active && !m_Paused && !m_Looped && m_UseFastForward;
}

void CTimer::FastForward()
{
    if (!m_Active || m_Paused || m_Looped || !m_UseFastForward)
        return;
    std::shared_ptr<CHierarchyObject> keep = GetSelfAs<CHierarchyObject>();
    TV_LOG_WARNING(1, "FF for timer %s", GetPath().c_str());
    Raise(kEventTimer);
    OnProgress(1.0f);
    m_Active = false;
    // Repeats still left are collapsed into one: the timer stays active with m_RepeatLeft at 0,
    // and the next fast-forward finishes it.
    if (m_RepeatCount != 0 && m_RepeatLeft != 0)
    {
        m_RepeatLeft = 0;
        m_Active = true;
    }
    if (!m_Active && m_AutoDelete)
        DestroyLater();
}

void CTimer::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    if (field == nullptr)
        return;
    if (field->GetName() == "Active")
    {
        // The field already holds its new value here, so switching it on runs a full Start with a
        // new period and the start event.
        if (m_Active)
            Start(true);
        else
            Stop();
    }
    else if (field->GetName() == "Timer")
    {
        // The countdown begins again from the plain interval, without the random part that
        // DrawPeriod adds.
        m_TimeLeft = m_Interval;
    }
}

bool CTimer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Active", &CTimer::m_Active)) |
        FieldDescription("When selected, the Timer is active and counting.");
    type->AddField(CreateField("", "Timer", &CTimer::m_Interval)) |
        FieldDescription("Time in seconds until the Timer stops or loops.");
    type->AddField(CreateField("", "Interval Var", &CTimer::m_IntervalVar));
    type->AddField(CreateField("", "Repeat Count", &CTimer::m_RepeatCount));
    type->AddField(CreateField("", "Looped", &CTimer::m_Looped)) |
        FieldDescription("When selected, the timer will re-activate itself automatically.");
    type->AddField(CreateField("", "TimeLeft", &CTimer::m_TimeLeft)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Repeat Left", &CTimer::m_RepeatLeft)) | FieldFlags(0x1);
    type->AddField(CreateField("", "TimerPaused", &CTimer::m_Paused)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Use Fast Forward", &CTimer::m_UseFastForward));
    type->AddField(CreateField("", "Auto Delete", &CTimer::m_AutoDelete)) | FieldFlags(0x1);
    for (const char* name : kTimerEventNames)
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    type->AddFunction(CreateFunction("StartTimer", &CTimer::StartTimer));
    type->AddFunction(CreateFunction("StopTimer", &CTimer::StopTimer));
    // These triggers share their names with the action fields above, because Raise uses one name
    // for both.
    for (const char* name : kTimerEventNames)
        type->AddTrigger(CreateTrigger<>(name));
    return true;
}

// ---- CModifier ---------------------------------------------------------------------------------------------

void CModifier::StartTimer()
{
    // The start event is raised before the start value is written, so its handlers still see the
    // property's earlier value. The call after it applies the start value now instead of in the
    // first update.
    Start(true);
    OnProgress(0.0f);
}

void CModifier::SetTargetProperty(const std::shared_ptr<CHierarchyObject>& target,
                                  const std::string& propertyName, const std::string& propertyGroup)
{
    m_Target.Set(target);
    m_PropertyName = propertyName;
    m_PropertyGroup = propertyGroup;
}

void CModifier::OnProgress(float progress)
{
    // Overshoot on the last frame and a drawn period longer than the interval both take progress
    // outside 0 to 1.
    ClampInPlace(progress, 0.0f, 1.0f);
    std::shared_ptr<CHierarchyObject> target = m_Target.lock();
    if (!target)
        return;
    // The field is looked up by name on each call, so a changed target or property takes effect
    // with the next progress. A lost target or an unknown field ends the call without an error.
    std::shared_ptr<CClassField> field = target->GetTypeInfo()->FindFieldInGroup(m_PropertyGroup, m_PropertyName);
    if (!field)
        return;
    const STimelineTarget write{target.get(), field.get()};
    const int32_t kind = write.GetValueKind();
    if (kind == kValueKindFloat)
    {
        // A float property uses only the x components of the start and end values. Kinds other
        // than float and vec2 are left unwritten.
        WriteTargetValue(write, TimelineDetail::LerpFloat(m_StartValue.x, m_EndValue.x, progress));
    }
    else if (kind == kValueKindVec2)
    {
        WriteTargetValue(write, TimelineDetail::Lerp(m_StartValue, m_EndValue, progress));
    }
}

bool CModifier::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CModifier::m_Target)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Start value", &CModifier::m_StartValue)) | FieldFlags(0x1);
    type->AddField(CreateField("", "End value", &CModifier::m_EndValue)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Prop name", &CModifier::m_PropertyName)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Prop group", &CModifier::m_PropertyGroup)) | FieldFlags(0x1);
    return true;
}
} // namespace Tovra

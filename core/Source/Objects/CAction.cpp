/*
 * Drives a track's target property over time: a base clock counts frames, works out how far the
 * action has come, and hands that fraction to a typed Apply that blends from a captured start
 * value to the goal. Start resolves the target through the parent track and resets the clock;
 * Update then advances it, applies the value and fires the finishing trigger. The target object is
 * held weakly and locked again for each write, so an action whose target has died keeps counting
 * but writes nothing. The typed classes share one helper that captures the start value on the
 * first successful write. Registration at the end exposes goals, clocks and captured state by
 * name, and several methods look fields up by those same names.
 */
#include "core/Source/Objects/CAction.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Objects/CTrack.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CAction, 0)
TV_RTTI_IMPLEMENT(CActionColor, 0)
TV_RTTI_IMPLEMENT(CActionVec2, 0)
TV_RTTI_IMPLEMENT(CActionVec2Sin, 0)
TV_RTTI_IMPLEMENT(CActionVec3, 0)
TV_RTTI_IMPLEMENT(CActionFloat, 0)
TV_RTTI_IMPLEMENT(CActionBool, 0)
TV_RTTI_IMPLEMENT(CActionQuaternion, 0)

namespace
{
constexpr const char* kActionTimeOffsetName = "Time Offset";
// Run-time state: saved in binary saves, never in hierarchy files, not edited.
constexpr uint32_t kActionStateFlags = kFieldReadOnly | kFieldNoXmlLoad | kFieldNoXmlSave;

// Goes through the reflected property rather than the member, so that a change passes the property
// machinery. A name that is not registered is ignored silently, hence the names used here must
// match those in RegisterMembers.
void SetOwnFloatField(CAction& action, const char* name, float value)
{
    if (std::shared_ptr<IProperty> property = action.FindProperty(name, ""))
        property->SetValue(value);
}

// Captures the start value on the first application (`relative` adds it to the target once), then writes
// start + (target - start) * weight through `blend`.
template <class T, class Blend>
void ApplyTimedValue(const STimelineTarget& target, int32_t kind, T& goal, T& start, bool& initialized,
                     bool relative, Blend&& blend)
{
    // A property of another type than the action drives is left alone, without an error.
    if (!target || target.GetValueKind() != kind)
        return;
    // The start is read once and kept for the whole run, because later reads would return values
    // this action has already written. With start 10, goal 30 and weight 0.25 the written value is
    // 15.
    if (!initialized)
    {
        // A failed read leaves the flag unset, so the next application tries again.
        if (!ReadFieldValue(*target.m_pObject, *target.m_pField, start))
            return;
        // Only vec2 actions can be relative; for other types this block is not compiled and the
        // flag has no effect.
        if constexpr (std::is_same_v<T, vec2>)
        {
            // The goal itself becomes absolute here: a move of (5, 0) from (10, 20) turns into the
            // goal (15, 20). The flag set below keeps it from being added again on the next frame.
            if (relative)
                goal = goal + start;
        }
        initialized = true;
    }
    WriteTargetValue(target, blend(start, goal));
}

// Written as two weighted terms so that a weight of 1 gives the goal itself and not a rounded
// neighbour. From (0, 10) to (100, 30) at 0.25 the result is (25, 15).
vec2 WeightedVec2(const vec2& start, const vec2& goal, float w)
{
    const float inverse = 1.0f - w;
    return {w * goal.x + inverse * start.x, w * goal.y + inverse * start.y};
}
} // namespace

// ---- CAction ---------------------------------------------------------------------------------------------

void CAction::SetDuration(float seconds)
{
    SetOwnFloatField(*this, "Duration", seconds);
}

void CAction::SetTimeOffset(float seconds)
{
    SetOwnFloatField(*this, kActionTimeOffsetName, seconds);
}

// Empty when the action has no parent or its parent is not a track.
std::shared_ptr<CTrack> CAction::GetTrack() const
{
    return DynamicCast<CTrack>(GetParent());
}

// Finds the object and field the parent track points at. Both are cleared first, so a failed
// resolve leaves no stale target behind for LockTarget to hand out.
bool CAction::ResolveTarget()
{
    m_TargetObject.reset();
    m_TargetField.reset();
    std::shared_ptr<CTrack> track = GetTrack();
    if (!track)
        return false;
    // The object is received in a strong pointer and stored weakly, so an action does not keep its
    // target alive.
    std::shared_ptr<CRttiClass> object;
    if (!track->ResolveTargetField(object, m_TargetField))
        return false;
    m_TargetObject = object;
    return true;
}

// The caller must keep `object` for as long as it uses `target`, which holds raw pointers only.
bool CAction::LockTarget(std::shared_ptr<CRttiClass>& object, STimelineTarget& target) const
{
    object = m_TargetObject.lock();
    if (!object || !m_TargetField)
        return false;
    target = {object.get(), m_TargetField.get()};
    return true;
}

// An action without a hierarchy counts as not being edited and may write.
bool CAction::IsEditingHierarchy() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->GetCreationFlag1();
}

// Starts from the beginning, also when the action is already playing. Without a target it answers
// false and leaves the clock and the playing flag as they were. The captured start value is not
// cleared; that is the work of ResetInitState.
bool CAction::Start()
{
    if (!ResolveTarget())
        return false;
    SetPlaying(true);
    m_PlayingTime = 0.0f;
    return true;
}

// Resuming continues from the current playing time; it neither resolves the target nor resets the
// clock as Start does.
void CAction::SetPaused(bool paused)
{
    SetPlaying(!paused);
}

// Resolves afresh to get the name, so the stored target changes as a side effect.
std::string CAction::GetTargetPropertyName()
{
    return ResolveTarget() ? std::string(m_TargetField->GetName()) : std::string();
}

void CAction::Update(float frameTime)
{
    CActionKey::Update(frameTime);
    if (!IsPlaying())
        return;
    // The clock includes the delay: with an offset of 1 and a duration of 2 the value moves
    // between playing times 1 and 3.
    const float time = m_PlayingTime + frameTime;
    m_PlayingTime = time;
    const float end = m_TimeOffset + m_Duration;
    // Testing the end first also covers a duration of zero, which finishes at once and never
    // reaches the division below.
    if (time >= end)
    {
        // The first argument is the part of this frame that lies before the end. With the end at
        // 3, a frame of 1.0 that reaches 3.5 passes 0.5. The fraction is exactly 1, so the last
        // write lands on the goal.
        Apply(frameTime - (time - m_TimeOffset - m_Duration), 1.0);
        // Stopped before the trigger fires, so a handler that starts the action again does not
        // have its playing flag cleared afterwards.
        SetPlaying(false);
        FireTrigger("OnFinished");
    }
    else if (time >= m_TimeOffset)
    {
        Apply(frameTime, (time - m_TimeOffset) / m_Duration);
    }
}

// Jumps the clock and shows the value for that time if the action is playing. A jump past the end
// writes the final value but does not finish the action; the next Update does that and fires the
// trigger. A jump into the delay writes nothing.
void CAction::SetPlayingTime(float seconds)
{
    m_PlayingTime = seconds;
    if (!IsPlaying())
        return;
    if (seconds >= m_TimeOffset + m_Duration)
        Apply(m_TimeOffset + m_Duration - seconds, 1.0);
    else if (seconds >= m_TimeOffset)
        Apply(0.0, (seconds - m_TimeOffset) / m_Duration);
}

void CAction::OnLoad()
{
    CActionKey::OnLoad();
    // The resolved target is not a registered field, so an action loaded in mid-play has to find
    // it again; one that cannot is stopped.
    if (IsPlaying() && !ResolveTarget())
        SetPlaying(false);
}

void CAction::OnPropertyChange(const CClassField* field)
{
    CActionKey::OnPropertyChange(field);
    if (field == nullptr || field->GetName() != kActionTimeOffsetName)
        return;
    // The track orders its keys, and a changed delay can move this action among them.
    if (std::shared_ptr<CTrack> track = GetTrack())
        track->SortKeys();
}

// ---- The typed actions -------------------------------------------------------------------------------------

void CActionColor::Apply(double /*elapsed*/, double fraction)
{
    // Holds the target object alive while the raw pointers in `target` are in use.
    std::shared_ptr<CRttiClass> keep;
    STimelineTarget target;
    if (IsEditingHierarchy() || !LockTarget(keep, target))
        return;
    const float w = static_cast<float>(fraction);
    ApplyTimedValue(target, kValueKindColor, m_Target, m_Start, m_Initialized, false,
                    [w](const color& s, const color& g)
                    {
                        const float i = 1.0f - w;
                        return color{w * g.r + i * s.r, w * g.g + i * s.g, w * g.b + i * s.b, w * g.a + i * s.a};
                    });
}

void CActionVec2::Apply(double /*elapsed*/, double fraction)
{
    std::shared_ptr<CRttiClass> keep;
    STimelineTarget target;
    if (IsEditingHierarchy() || !LockTarget(keep, target))
        return;
    // The weight comes from a virtual method, so the sine variant changes only the curve and
    // shares everything else.
    const float w = WeightFor(fraction);
    ApplyTimedValue(target, kValueKindVec2, m_Target, m_Start, m_Initialized, m_RelativeMove,
                    [w](const vec2& s, const vec2& g) { return WeightedVec2(s, g, w); });
}

float CActionVec2Sin::WeightFor(double fraction) const
{
    // A quarter sine wave: quick at first, flat at the end. A third of the way gives 0.5, halfway
    // gives about 0.71, and the end gives 1.
    return static_cast<float>(std::sin(fraction * static_cast<double>(1.5707964f)));
}

void CActionVec3::Apply(double /*elapsed*/, double fraction)
{
    std::shared_ptr<CRttiClass> keep;
    STimelineTarget target;
    if (IsEditingHierarchy() || !LockTarget(keep, target))
        return;
    const float w = static_cast<float>(fraction);
    ApplyTimedValue(target, kValueKindVec3, m_Target, m_Start, m_Initialized, false,
                    [w](const vec3& s, const vec3& g)
                    {
                        const float i = 1.0f - w;
                        return vec3{w * g.x + i * s.x, w * g.y + i * s.y, w * g.z + i * s.z};
                    });
}

void CActionFloat::Apply(double /*elapsed*/, double fraction)
{
    std::shared_ptr<CRttiClass> keep;
    STimelineTarget target;
    if (IsEditingHierarchy() || !LockTarget(keep, target))
        return;
    const float w = static_cast<float>(fraction);
    ApplyTimedValue(target, kValueKindFloat, m_Target, m_Start, m_Initialized, false,
                    [w](float s, float g) { return (1.0f - w) * s + w * g; });
}

// A switch cannot be blended, so it flips at the halfway point: with no delay and a duration of 2
// the goal is written from second 1 on. Until then the property is not touched.
void CActionBool::Apply(double /*elapsed*/, double fraction)
{
    std::shared_ptr<CRttiClass> keep;
    STimelineTarget target;
    if (IsEditingHierarchy() || !LockTarget(keep, target))
        return;
    const int32_t kind = target.GetValueKind();
    // Integer properties are accepted too and receive the same switch value.
    if (kind != kValueKindBool && kind != kValueKindInt32)
        return;
    if (!m_Initialized)
    {
        if (!ReadFieldValue(*target.m_pObject, *target.m_pField, m_Start))
            return;
        m_Initialized = true;
    }
    if (fraction >= 0.5)
        WriteTargetValue(target, m_Target);
}

void CActionQuaternion::Apply(double /*elapsed*/, double fraction)
{
    std::shared_ptr<CRttiClass> keep;
    STimelineTarget target;
    if (IsEditingHierarchy() || !LockTarget(keep, target))
        return;
    const float f = static_cast<float>(fraction);
    // Spherical interpolation keeps the result a rotation and turns at an even speed, which a
    // component-wise blend would not.
    ApplyTimedValue(target, kValueKindQuaternion, m_Target, m_Start, m_Initialized, false,
                    [f](const quaternion& s, const quaternion& g) { return QuaternionSlerp(s, g, f); });
}

// ---- Registrations ---------------------------------------------------------------------------------------

bool CAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // SetDuration looks the field up by this name.
    type->AddField(CreateField("", "Duration", &CAction::m_Duration)) | FieldDescription("Duration of the action.");
    type->AddField(CreateField("", kActionTimeOffsetName, &CAction::m_TimeOffset)) |
        FieldDescription("Delay of the action in relation to the start of the scenario.");
    type->AddField(CreateField("", "Playing Time", &CAction::m_PlayingTime)) | FieldFlags(kFieldReadOnly);
    // Playing is a single bit of the shared flag word, exposed as a field of its own.
    type->AddField(CreateFlagField("", "Playing", &CAction::m_BoolFields, kPlayingBit)) | FieldFlags(kFieldReadOnly);
    // Update fires the trigger by this name, so both strings must stay equal.
    type->AddTrigger(CreateTrigger<>("OnFinished"));
    return true;
}

bool CActionColor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Color", &CActionColor::m_Target)) |
        FieldDescription("Target color value to be set by the action. Select the color value from the pallete or "
                         "edit the primaries directly.");
    // The captured start and its flag belong together: restored as a pair, they let a saved action
    // go on blending from the original value instead of from a half-way one.
    type->AddField(CreateField("", "Start Color", &CActionColor::m_Start)) | FieldFlags(kActionStateFlags);
    type->AddField(CreateField("", "Initialized", &CActionColor::m_Initialized)) | FieldFlags(kActionStateFlags);
    return true;
}

bool CActionVec2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Position", &CActionVec2::m_Target)) |
        FieldDescription("Target position to be set by the action.");
    type->AddField(CreateField("", "Relative Move", &CActionVec2::m_RelativeMove)) |
        FieldDescription("Relative translation to be set by the action.");
    type->AddField(CreateField("", "StartPosition", &CActionVec2::m_Start)) | FieldFlags(kActionStateFlags);
    type->AddField(CreateField("", "Initialized", &CActionVec2::m_Initialized)) | FieldFlags(kActionStateFlags);
    // Callable by name, so that the next application captures the start value anew.
    type->AddFunction(CreateFunction("ResetInitState", &CActionVec2::ResetInitState));
    return true;
}

// Adds no fields of its own; only the weight curve differs from the parent class.
bool CActionVec2Sin::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CActionVec3::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Position", &CActionVec3::m_Target)) |
        FieldDescription("Target values to be set by the action.");
    type->AddField(CreateField("", "StartPosition", &CActionVec3::m_Start)) | FieldFlags(kActionStateFlags);
    type->AddField(CreateField("", "Initialized", &CActionVec3::m_Initialized)) | FieldFlags(kActionStateFlags);
    return true;
}

bool CActionFloat::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Position", &CActionFloat::m_Target)) |
        FieldDescription("Target value to be set by the action.");
    type->AddField(CreateField("", "StartPosition", &CActionFloat::m_Start)) | FieldFlags(kActionStateFlags);
    type->AddField(CreateField("", "Initialized", &CActionFloat::m_Initialized)) | FieldFlags(kActionStateFlags);
    return true;
}

bool CActionBool::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "State", &CActionBool::m_Target)) |
        FieldDescription("Target state to be set by the action.");
    type->AddField(CreateField("", "StartPosition", &CActionBool::m_Start)) | FieldFlags(kActionStateFlags);
    type->AddField(CreateField("", "Initialized", &CActionBool::m_Initialized)) | FieldFlags(kActionStateFlags);
    return true;
}

bool CActionQuaternion::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Rotation", &CActionQuaternion::m_Target)) |
        FieldDescription("Target rotation in degrees to be set by the action.");
    type->AddField(CreateField("", "StartPosition", &CActionQuaternion::m_Start)) | FieldFlags(kActionStateFlags);
    type->AddField(CreateField("", "Initialized", &CActionQuaternion::m_Initialized)) |
        FieldFlags(kActionStateFlags);
    return true;
}
} // namespace Tovra

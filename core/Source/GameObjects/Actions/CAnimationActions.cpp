/*
 * Starts, stops and positions timelines, choosing the operation by the runtime type of the
 * referenced object. A target that is empty or gone makes each action answer false. Playing first
 * writes the chosen direction and duration into the target and then starts it, and the dry run
 * keeps that order with FakePlay in place of Play. Those settings stay on the target afterwards,
 * as nothing here puts them back.
 */
#include "core/Source/GameObjects/Actions/CAnimationActions.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Animation/CAnimation.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPlayAnimationAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CStopAnimAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CJumpToAnimationTimeAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CSetScenarioTimeAction, kClassActionLogic)

namespace
{
// RegisterMembers and OnPropertyChange both find these two fields by name, so the shared constants
// keep them in step.
constexpr const char* kFillTimeField = "Fill Time";
constexpr const char* kPlayTimeField = "Time";
} // namespace

// Touches only what its switch bits allow; otherwise the target keeps its own values. With 0x1000
// set alone the target runs forward, with 0x3000 backward, and with 0x2000 alone the direction is
// not written at all. The compile-time branch is there because the scenario's setter has another
// name than the animation's.
template <class T>
void CPlayAnimationAction::ApplySettings(T& target)
{
    if ((m_BoolFields & kSetDirectionBit) != 0)
    {
        const bool forward = (m_BoolFields & kBackwardBit) == 0;
        if constexpr (std::is_same_v<T, CScenario>)
            target.SetDirection(forward);
        else
            target.SetForward(forward);
    }
    if ((m_BoolFields & kSetTimeBit) != 0)
        target.SetDuration(m_Time);
}

bool CPlayAnimationAction::DoFireAction()
{
    std::shared_ptr<CHierarchyObject> target = m_Target.lock();
    if (!target)
        return false;
    // An animation is asked first: it may drive a scenario or panels of its own.
    if (std::shared_ptr<CAnimation> animation = DynamicCast<CAnimation>(target))
    {
        ApplySettings(*animation);
        animation->Play();
        return true;
    }
    if (std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(target))
    {
        ApplySettings(*scenario);
        scenario->Play();
        return true;
    }
    if (std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(target))
    {
        panel->Play();
        return true;
    }
    return false;
}

// The types are tried in the same order as in DoFireAction. If the orders differed, a target of
// two kinds would raise other events in the dry run than in play.
bool CPlayAnimationAction::DoFakeFireAction()
{
    std::shared_ptr<CHierarchyObject> target = m_Target.lock();
    if (!target)
        return false;
    // The settings are applied as in play, so the events the dry run raises are those play would raise.
    if (std::shared_ptr<CAnimation> animation = DynamicCast<CAnimation>(target))
    {
        ApplySettings(*animation);
        animation->FakePlay();
    }
    else if (std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(target))
    {
        ApplySettings(*scenario);
        scenario->FakePlay();
    }
    else if (std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(target))
    {
        panel->FakePlay();
    }
    return true;
}

void CPlayAnimationAction::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    // Other property changes end here, and so does a call without a field, once the base class has
    // seen them.
    if (field == nullptr || field->GetName() != kFillTimeField)
        return;
    // Only a scenario can supply a length; with an animation or a panel as target, "Time" keeps
    // its value.
    std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(m_Target.lock());
    if (!scenario)
        return;
    const float duration = scenario->UpdateDuration();
    if (std::shared_ptr<CClassField> time = GetTypeInfo()->FindFieldInGroup("", kPlayTimeField))
        time->SetValue(this, &duration, 0);
}

bool CPlayAnimationAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CPlayAnimationAction::m_Target));
    // The three switches share one word with the "all conditions" bit of the base class,
    // 0x20000000, so a new flag needs a bit that none of them uses.
    type->AddField(CreateFlagField("", "Set direction", &CPlayAnimationAction::m_BoolFields, kSetDirectionBit));
    type->AddField(CreateFlagField("", "Backward", &CPlayAnimationAction::m_BoolFields, kBackwardBit));
    type->AddField(CreateFlagField("", "Set time", &CPlayAnimationAction::m_BoolFields, kSetTimeBit));
    type->AddField(CreateField("", kPlayTimeField, &CPlayAnimationAction::m_Time));
    // No member stands behind this field: it exists to be triggered in the editor, and
    // OnPropertyChange does the work when it sees the name.
    type->AddField(SetFieldFlags(CreateField("", kFillTimeField), kFieldEditorAction)) |
        FieldDescription("Fills Time property with duration of Target scenario");
    return true;
}

// Handles scenarios and panels; a target that is neither gives false. The jump to the end comes
// before the stop for a scenario, but after it for a panel.
bool CStopAnimAction::DoFireAction()
{
    std::shared_ptr<CHierarchyObject> target = m_Scenario.lock();
    if (!target)
        return false;
    if (std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(target))
    {
        if (m_JumpToEnd)
        {
            // A looping scenario would start over instead of reaching its end.
            const bool looped = scenario->SetLoop(false);
            scenario->FastForward();
            // Gives the scenario its former loop setting back, so that the jump does not change
            // how it plays next time.
            scenario->SetLoop(looped);
        }
        scenario->Stop();
        return true;
    }
    if (std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(target))
    {
        panel->Stop();
        if (m_JumpToEnd)
        {
            // Frames count from zero, so 12 frames give index 11. The count is unsigned, and
            // without the test an empty panel would wrap from 0 to 4294967295.
            const uint32_t frames = panel->GetFrameCount();
            panel->SetFrame(frames > 0 ? frames - 1 : 0);
            panel->FinishAnimation();
        }
        return true;
    }
    return false;
}

bool CStopAnimAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Scenario", &CStopAnimAction::m_Scenario)) |
        FieldDescription("Select a Scenario to be stopped by this action.");
    type->AddField(CreateField("", "Jump To End", &CStopAnimAction::m_JumpToEnd));
    return true;
}

bool CJumpToAnimationTimeAction::DoFireAction()
{
    std::shared_ptr<CPanel> panel = m_Target.lock();
    if (!panel)
        return false;
    panel->SetAnimationTime(m_TimeToSet);
    return true;
}

bool CJumpToAnimationTimeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CJumpToAnimationTimeAction::m_Target));
    type->AddField(CreateField("", "Time to set", &CJumpToAnimationTimeAction::m_TimeToSet));
    return true;
}

// Moves the scenario's time and makes no play or stop call of its own.
bool CSetScenarioTimeAction::DoFireAction()
{
    std::shared_ptr<CScenario> scenario = m_Target.lock();
    if (!scenario)
        return false;
    scenario->SetTime(m_Time);
    return true;
}

bool CSetScenarioTimeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CSetScenarioTimeAction::m_Target));
    type->AddField(CreateField("", "Time", &CSetScenarioTimeAction::m_Time));
    return true;
}
} // namespace Tovra

/*
 * Judges whether a widget can be used, picking the test by the target's class: game objects first,
 * then logic objects, then plain widgets. For a game object with zoom content it briefly changes
 * the assume-shown flag of that zoom.
 */
#include "core/Source/GameObjects/Conditions/IsActiveCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsActiveCondition, 0)

bool CIsActiveCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CIsActiveCondition::m_Target)) |
        FieldDescription("Select a target to be checked by this condition.");
    return true;
}

void CIsActiveCondition::SetTarget(const std::shared_ptr<CWidget>& target)
{
    m_Target = reference_ptr<CWidget>(target);
}

bool CIsActiveCondition::CheckCondition()
{
    std::shared_ptr<CWidget> target = m_Target.lock();
    if (!target)
    {
        TV_LOG_ERROR(1, "%s: The condition has no target!", GetPath().c_str());
        // Gives the Reverse flag back, so the condition stays unfulfilled whether or not it is
        // reversed.
        return IsReversed();
    }
    if (std::shared_ptr<CGameObject> object = DynamicCast<CGameObject>(target))
    {
        std::shared_ptr<CZoomContent> zoom = DynamicCast<CZoomContent>(object->GetZoomContent());
        if (!zoom)
            return object->IsInteractive();
        // The earlier value is saved and put back, not simply cleared, so an assumption already in
        // force survives this check.
        const bool assumed = zoom->IsAssumeShown();
        zoom->SetAssumeShown(true);
        const bool interactive = object->IsInteractive();
        // Must run before returning, or the zoom would go on being treated as shown after the
        // question is answered.
        zoom->SetAssumeShown(assumed);
        return interactive;
    }
    if (std::shared_ptr<CLogicObject> logic = DynamicCast<CLogicObject>(target))
        return logic->IsInteractive();
    // A target that is neither a game object nor a logic object is judged by its input flag alone.
    return target->IsInputEnabled();
}
} // namespace Tovra

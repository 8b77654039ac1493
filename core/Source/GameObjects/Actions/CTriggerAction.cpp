/*
 * Passes a fire on to a custom action held by reference and returns that action's answer. Real and
 * dry runs both come through DoFireAction.
 */
#include "core/Source/GameObjects/Actions/CTriggerAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Actions/CCustomAction.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CTriggerAction, kClassActionLogic)

bool CTriggerAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Custom action", &CTriggerAction::m_CustomAction)) |
        FieldDescription("Select a CustomAction to be fired by this action.");
    return true;
}

void CTriggerAction::SetCustomAction(const std::shared_ptr<CCustomAction>& action)
{
    m_CustomAction = reference_ptr<CCustomAction>(action);
}

bool CTriggerAction::DoFireAction()
{
    std::shared_ptr<CCustomAction> target = m_CustomAction.lock();
    if (!target)
    {
        // A dry run logs this as well, since DoFakeFireAction calls this method.
        TV_LOG_ERROR(1, "Null target for %s: Trigger Action", GetPath().c_str());
        return false;
    }
    // Passing a constant false here would turn a dry run into a real one for the target's list.
    return target->Fire(IsFakeFireMode());
}
} // namespace Tovra

/*
 * Looks up the target's receiving function by name at each firing and calls it with the configured
 * text.
 */
#include "core/Source/GameObjects/Actions/CSendValueAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/Function.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSendValueAction, kClassActionLogic)

bool CSendValueAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Value", &CSendValueAction::m_Value));
    type->AddField(CreateField("", "Target", &CSendValueAction::m_Target));
    return true;
}

bool CSendValueAction::DoFireAction()
{
    // An unresolved target also answers true, so the result never tells whether the value was
    // delivered.
    std::shared_ptr<CHierarchyObject> target = m_Target.lock();
    if (!target)
        return true;
    // The signature belongs to the contract with the receiver: one constant string reference and
    // no result.
    Function<void(const std::string&)> receive;
    target->BindFunction("ReceiveCustomValue", receive);
    if (receive.IsValid())
        receive.Call(GetSelf(), m_Value);
    return true;
}
} // namespace Tovra

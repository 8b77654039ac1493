/*
 * Looks up a function by name on the referenced object at each firing and calls it, so a changed
 * object or name counts from the next firing on.
 */
#include "core/Source/GameObjects/Actions/CCallFunctionAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/Function.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCallFunctionAction, kClassActionLogic)

bool CCallFunctionAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Object", &CCallFunctionAction::m_Object));
    type->AddField(CreateField("", "Function", &CCallFunctionAction::m_Function));
    return true;
}

// A function of that name with another signature counts as missing.
bool CCallFunctionAction::DoFireAction()
{
    Function<void()> callable;
    if (std::shared_ptr<CHierarchyObject> object = m_Object.lock())
        object->BindFunction(m_Function, callable);
    // One test covers both failures: with no object the callable was never bound, and with no
    // matching function it is not valid either.
    if (!callable.IsValid())
        return false;
    callable.Call(std::shared_ptr<CRttiClass>());
    return true;
}
} // namespace Tovra

/*
 * Registers the pivot list action by name; its target and value lists come from the shared
 * template.
 */
#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyPivotAction.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CChangeVectorPropertyPivotAction, kClassActionLogic)

bool CChangeVectorPropertyPivotAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    return RegisterListFields(type);
}
} // namespace Tovra

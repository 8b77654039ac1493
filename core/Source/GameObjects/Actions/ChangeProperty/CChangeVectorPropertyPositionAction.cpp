/*
 * Registers the position list action by name; its target and value lists come from the shared
 * template.
 */
#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyPositionAction.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CChangeVectorPropertyPositionAction, kClassActionLogic)

bool CChangeVectorPropertyPositionAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    return RegisterListFields(type);
}
} // namespace Tovra

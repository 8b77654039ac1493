/*
 * Registers the rotation list action by name; its target and value lists come from the shared
 * template.
 */
#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyRotationAction.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CChangeVectorPropertyRotationAction, kClassActionLogic)

bool CChangeVectorPropertyRotationAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    return RegisterListFields(type);
}
} // namespace Tovra

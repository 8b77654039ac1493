/*
 * Registers the colour list action by name; its target and value lists come from the shared
 * template.
 */
#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyColorAction.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CChangeVectorPropertyColorAction, kClassActionLogic)

bool CChangeVectorPropertyColorAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    return RegisterListFields(type);
}
} // namespace Tovra

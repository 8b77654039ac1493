/*
 * Registers the scale list action by name; its target and value lists come from the shared
 * template.
 */
#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyScaleAction.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CChangeVectorPropertyScaleAction, kClassActionLogic)

bool CChangeVectorPropertyScaleAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    return RegisterListFields(type);
}
} // namespace Tovra

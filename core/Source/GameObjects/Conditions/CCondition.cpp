/*
 * Registers the base condition class with the type system, adding no fields.
 */
#include "core/Source/GameObjects/Conditions/CCondition.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCondition, kClassCondition)

bool CCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}
} // namespace Tovra

/*
 * Supplies the hook's runtime type information and destructor; its registration adds no fields,
 * functions or triggers.
 */
#include "core/Source/GameObjects/HUD/CHintLogicObjectHook.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHintLogicObjectHook, 0)

CHintLogicObjectHook::~CHintLogicObjectHook() = default;

bool CHintLogicObjectHook::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}
} // namespace Tovra

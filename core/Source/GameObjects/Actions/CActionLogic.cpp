#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CActionLogic, kClassActionLogic)

bool CActionLogic::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}
} // namespace Tovra

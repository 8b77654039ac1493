#include "core/Source/Objects/CGroup.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGroup, 0)

bool CGroup::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}
} // namespace Tovra

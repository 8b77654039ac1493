#include "core/Source/Widgets/CSlider.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSlider, 0)

bool CSlider::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Current state", &CSlider::m_CurrentState));
    return true;
}
} // namespace Tovra

#include "core/Source/GameObjects/Conditions/ZoomCurrentlyOpenCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CZoomCurrentlyOpenCondition, 0)

bool CZoomCurrentlyOpenCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Zoom", &CZoomCurrentlyOpenCondition::m_Zoom)) |
        FieldDescription("A ZoomContent object to be checked by this condition.");
    return true;
}

void CZoomCurrentlyOpenCondition::SetZoom(const std::shared_ptr<CZoomContent>& target)
{
    m_Zoom = reference_ptr<CZoomContent>(target);
}

bool CZoomCurrentlyOpenCondition::CheckCondition()
{
    std::shared_ptr<CZoomContent> zoom = m_Zoom.lock();
    return zoom ? zoom->IsVisible() : IsReversed();
}
} // namespace Tovra

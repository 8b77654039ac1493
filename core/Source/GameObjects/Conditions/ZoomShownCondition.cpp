#include "core/Source/GameObjects/Conditions/ZoomShownCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CZoomShownCondition, 0)

bool CZoomShownCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Zoom", &CZoomShownCondition::m_Zoom)) |
        FieldDescription("A ZoomContent object to be checked by this condition.");
    return true;
}

void CZoomShownCondition::SetZoom(const std::shared_ptr<CZoomContent>& target)
{
    m_Zoom = reference_ptr<CZoomContent>(target);
}

bool CZoomShownCondition::CheckCondition()
{
    std::shared_ptr<CZoomContent> zoom = m_Zoom.lock();
    return zoom ? zoom->WasShown() : IsReversed();
}
} // namespace Tovra

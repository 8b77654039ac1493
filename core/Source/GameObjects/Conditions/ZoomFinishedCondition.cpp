#include "core/Source/GameObjects/Conditions/ZoomFinishedCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CZoomFinishedCondition, 0)

bool CZoomFinishedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Zoom", &CZoomFinishedCondition::m_Zoom)) |
        FieldDescription("A ZoomContent object to be checked by this condition.");
    return true;
}

void CZoomFinishedCondition::SetZoom(const std::shared_ptr<CZoomContent>& target)
{
    m_Zoom = reference_ptr<CZoomContent>(target);
}

bool CZoomFinishedCondition::CheckCondition()
{
    std::shared_ptr<CZoomContent> zoom = m_Zoom.lock();
    return zoom ? zoom->IsExpired() : IsReversed();
}
} // namespace Tovra

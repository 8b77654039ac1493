/*
 * Computes the centre of a highlight hole from a target widget looked up through a lockable
 * reference, and orders holes by their left edges. The centre is worked out anew on each call, so
 * it follows a widget that moves.
 */
#include "core/Source/GameObjects/Highlight/CHighLightSpot.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHighLightSpot, 0)

bool CHighLightSpot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CHighLightSpot::m_Target));
    type->AddField(CreateField("", "Offset", &CHighLightSpot::m_Offset));
    type->AddField(CreateField("", "Radius", &CHighLightSpot::m_Radius));
    return true;
}

vec2 CHighLightSpot::GetCenter() const
{
    if (std::shared_ptr<CWidget> target = m_Target.lock())
        return target->GetPositionAbsolute() + m_Offset;
    return vec2{512.0f, 384.0f};
}

void CHighLightSpot::SetTarget(const std::shared_ptr<CWidget>& target)
{
    m_Target = reference_ptr<CWidget>(target);
}

bool CHighLightSpot::IsLeftOf(const CHighLightSpot& a, const CHighLightSpot& b)
{
    // A spot at x 300 with radius 100 (edge 200) sorts before one at x 250 with radius 20 (edge
    // 230).
    return a.GetCenter().x - a.m_Radius < b.GetCenter().x - b.m_Radius;
}
} // namespace Tovra

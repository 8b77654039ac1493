#include "core/Source/Physics/CCloth2D.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCloth2D, 0)

bool CCloth2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Points DescriptionRelative", &CCloth2D::m_PointsDescriptionRelative));
    return true;
}

void CCloth2D::SetRelativeDescription(const std::string& description)
{
    m_PointsDescriptionRelative = description;
    ++m_Rebuilds;
}
} // namespace Tovra

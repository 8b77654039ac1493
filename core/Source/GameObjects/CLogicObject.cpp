#include "core/Source/GameObjects/CLogicObject.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLogicObject, 0)
TV_RTTI_IMPLEMENT(CGameObject, 0)

bool CLogicObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("Events", "OnEnter"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

bool CGameObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

void CLogicObject::EnterLocation()
{
    if (m_pHierarchy != nullptr)
        m_pHierarchy->MarkVisited();
    CPanel::EnterLocation();
    FireActions("OnEnter");
}
} // namespace Tovra

#include "core/Source/GameObjects/GameMap/CGameMap.h"

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGameMap, 0)

std::shared_ptr<CGameMap> CGameMap::FindInHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    std::shared_ptr<CHierarchyRoot> root = hierarchy ? hierarchy->GetRoot() : nullptr;
    if (!root)
        return nullptr;
    std::shared_ptr<CHierarchyObjectCollection> found =
        root->CollectDescendantsOfType(CGameMap::GetStaticTypeInfoPtr());
    return found && found->GetCount() > 0 ? DynamicCast<CGameMap>(found->GetAt(0)) : nullptr;
}

void CGameMap::Open()
{
    m_Open = true;
    Show();
}

void CGameMap::Close()
{
    m_Open = false;
    Hide();
}

bool CGameMap::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace Tovra

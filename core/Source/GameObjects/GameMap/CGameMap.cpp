#include "core/Source/GameObjects/GameMap/CGameMap.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGameMap, 0)
TV_RTTI_IMPLEMENT(CProgressControler, 0)

namespace
{
float g_HintPerFrame = 1.0f;
constexpr float kLeastHintPerFrame = 0.05f;
constexpr float kMostHintPerFrame = 30.0f;
} // namespace

void CGameMap::SetHintPerFrame(float perFrame)
{
    // A NaN stays out: it would stop the map's stepping for good.
    g_HintPerFrame = perFrame == perFrame ? std::clamp(perFrame, kLeastHintPerFrame, kMostHintPerFrame)
                                          : kLeastHintPerFrame;
}

float CGameMap::GetHintPerFrame()
{
    return g_HintPerFrame;
}

bool CProgressControler::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Active", &CProgressControler::m_Active));
    return true;
}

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

bool CGameMap::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("SetHintPerFrame", &CGameMap::SetHintPerFrame, kFunctionTextCallable));
    type->AddFunction(CreateFunction("SetHPS", &CGameMap::SetHintPerFrame, kFunctionTextCallable));
    return true;
}
} // namespace Tovra

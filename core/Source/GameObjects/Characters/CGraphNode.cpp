#include "core/Source/GameObjects/Characters/CGraphNode.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGraphNode, 0)

namespace
{
constexpr const char* kOnEnter = "OnEnter";
constexpr const char* kOnLeave = "OnLeave";
} // namespace

bool CGraphNode::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Active", &CGraphNode::m_Active));
    type->AddField(CreateField("", "Character Scale", &CGraphNode::m_CharacterScale));
    for (const char* list : {kOnEnter, kOnLeave})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddTrigger(CreateTrigger<>(kOnEnter));
    type->AddTrigger(CreateTrigger<>(kOnLeave));
    return true;
}

void CGraphNode::FireEnter()
{
    FireTrigger(kOnEnter);
    FireActions(kOnEnter);
}

void CGraphNode::FireLeave()
{
    FireTrigger(kOnLeave);
    FireActions(kOnLeave);
}
} // namespace Tovra

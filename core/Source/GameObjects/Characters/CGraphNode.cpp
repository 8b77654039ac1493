/*
 * Gives a graph node its reflected fields, its enter and leave events, its answer to clicks and a
 * debug outline. A click passes through the widget's own handling and then asks the default graph
 * character to walk here. Listeners learn of a switched node through the field handle that
 * RegisterMembers fills, so notices from ChangeActive depend on that registration.
 */
#include "core/Source/GameObjects/Characters/CGraphNode.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/GameObjects/Characters/CGraphCharacter.h"
#include "core/Source/GameObjects/Characters/GraphDebugLines.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGraphNode, 0)

SFieldHandle CGraphNode::s_ActiveField;

bool CGraphNode::ChangeActive(bool active)
{
    if (m_Active == active)
        return false;
    // The value is stored before the notice goes out, so a listener that reads the node back sees
    // the new state.
    m_Active = active;
    NotifyFieldChanged(s_ActiveField);
    return true;
}

namespace
{
constexpr const char* kNodeOnEnter = "OnEnter";
constexpr const char* kNodeOnLeave = "OnLeave";
} // namespace

bool CGraphNode::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_ActiveField.Set(type->AddField(CreateField("", "Active", &CGraphNode::m_Active)));
    type->AddField(CreateField("", "Character Scale", &CGraphNode::m_CharacterScale));
    // Each name becomes both a field and, below, a trigger, which lets FireEnter and FireLeave
    // pass one constant to both of their calls.
    for (const char* list : {kNodeOnEnter, kNodeOnLeave})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddTrigger(CreateTrigger<>(kNodeOnEnter));
    type->AddTrigger(CreateTrigger<>(kNodeOnLeave));
    return true;
}

void CGraphNode::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    if (const std::shared_ptr<CGraphCharacter> character = CGraphCharacter::GetDefaultCharacter())
        character->WalkToNode(GetSelfAs<CGraphNode>());
}

void CGraphNode::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (IGfxRenderer* renderer = GraphDebugRenderer())
    {
        const vec2& at = GetPositionAbsolute();
        // Adding 0.5 before the truncating cast rounds a positive coordinate to the nearest whole
        // number: 12.6 becomes 13 and 12.4 becomes 12.
        const float x = static_cast<float>(static_cast<int32_t>(at.x + 0.5f));
        const float y = static_cast<float>(static_cast<int32_t>(at.y + 0.5f));
        const color shade = DebugColour(IsNoInput() != 0 ? 246 : 251, IsNoInput() != 0 ? 101 : 185,
                                        IsNoInput() != 0 ? 171 : 23, m_Active);
        // The four lines close a diamond around the node: at (100, 50) its corners are (110, 50),
        // (100, 60), (90, 50) and (100, 40).
        renderer->AddDebugLine(vec2{x + 10.0f, y}, vec2{x, y + 10.0f}, shade);
        renderer->AddDebugLine(vec2{x - 10.0f, y}, vec2{x, y + 10.0f}, shade);
        renderer->AddDebugLine(vec2{x + 10.0f, y}, vec2{x, y - 10.0f}, shade);
        renderer->AddDebugLine(vec2{x - 10.0f, y}, vec2{x, y - 10.0f}, shade);
    }
}

void CGraphNode::FireEnter()
{
    FireTrigger(kNodeOnEnter);
    FireActions(kNodeOnEnter);
}

void CGraphNode::FireLeave()
{
    FireTrigger(kNodeOnLeave);
    FireActions(kNodeOnLeave);
}
} // namespace Tovra

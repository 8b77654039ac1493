/*
 * Runs a list of actions once a character stands at a node. DoFireAction asks for the move and
 * either fires the list at once or connects OnActionEnded to the character's end-of-move trigger.
 * That handler removes the connection and fires the list unless the walk was replaced.
 */
#include "core/Source/GameObjects/Characters/CInvokeActionInNode.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Characters/CGraphActions.h"
#include "core/Source/GameObjects/Characters/CGraphCharacter.h"
#include "core/Source/GameObjects/Characters/CGraphNode.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CInvokeActionInNode, kClassActionLogic)

namespace
{
constexpr const char* kInvokerActions = "Actions";
constexpr const char* kInvokerEnded = "OnActionEnded";
} // namespace

bool CInvokeActionInNode::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Character", &CInvokeActionInNode::m_TargetCharacter));
    type->AddField(CreateField("", "Target Node", &CInvokeActionInNode::m_TargetNode));
    type->AddField(SetFieldFlags(CreateField("", kInvokerActions), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction(kInvokerEnded, &CInvokeActionInNode::OnActionEnded));
    return true;
}

bool CInvokeActionInNode::DoFireAction()
{
    const std::shared_ptr<CGraphCharacter> character = CharacterOrDefault(m_TargetCharacter);
    const std::shared_ptr<CGraphNode> node = m_TargetNode.lock();
    if (!character || !node)
        return false;
    // MoveToNode answers twice: its result says whether the request was accepted, and this flag
    // whether a walk is now under way that has to be waited for.
    bool moving = false;
    if (!character->MoveToNode(node, moving))
        return false;
    // Connected after the request, so the notice it gave the walk it replaced does not reach this one.
    if (moving)
        character->ConnectUniqueTriggerTo(CGraphCharacter::kOnMoveEnded, this, kInvokerEnded);
    else
        FireNodeActions();
    return true;
}

void CInvokeActionInNode::OnActionEnded(const SEventCallInfo& info, bool replaced)
{
    // Disconnecting comes before the actions fire: one of them may run this object again and
    // connect it to a new walk, and a later disconnect would remove that new connection.
    if (info.m_Sender)
        info.m_Sender->DisconnectTriggerFrom(CGraphCharacter::kOnMoveEnded, this, kInvokerEnded);
    if (!replaced)
        FireNodeActions();
}

void CInvokeActionInNode::FireNodeActions()
{
    FireListField(kInvokerActions);
}
} // namespace Tovra

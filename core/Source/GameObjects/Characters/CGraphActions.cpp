/*
 * Turns what content stores in its event lists into calls on the character graph. The move action
 * and the condition resolve their character through CharacterOrDefault and their node by locking
 * its reference, then leave the decision to CGraphCharacter. The four switches share SwitchActive
 * and differ only in target type and flag. References are locked at the moment of firing, so a
 * target that is gone by then gives false. The classes add no state beyond the fields
 * RegisterMembers describes.
 */
#include "core/Source/GameObjects/Characters/CGraphActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Characters/CGraphCharacter.h"
#include "core/Source/GameObjects/Characters/CGraphConnection.h"
#include "core/Source/GameObjects/Characters/CGraphNode.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMoveCharacterToNodeAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CPlayCharacterAnimationAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CActivateGraphNodeAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CDeactivateGraphNodeAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CActivateGraphConnectionAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CDeactivateGraphConnectionAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CIsCharacterInNodeCondition, 0)

namespace
{
// The result both switches answer: whether the target exists; a change is reported only when it happens.
template <class T>
bool SwitchActive(const reference_ptr<T>& target, bool active)
{
    // The shared pointer keeps the target alive through ChangeActive, whose notification may run
    // other code.
    const std::shared_ptr<T> object = target.lock();
    if (!object)
        return false;
    // The result of ChangeActive is dropped on purpose of the answer: a connection that is already
    // active returns false there, yet the action still answers true, because its target exists.
    object->ChangeActive(active);
    return true;
}
} // namespace

std::shared_ptr<CGraphCharacter> CharacterOrDefault(const reference_ptr<CGraphCharacter>& character)
{
    // An expired reference counts like an empty one. The result can still be null, when no default
    // character lives, so callers test it.
    std::shared_ptr<CGraphCharacter> named = character.lock();
    return named ? named : CGraphCharacter::GetDefaultCharacter();
}

bool CMoveCharacterToNodeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Character", &CMoveCharacterToNodeAction::m_TargetCharacter));
    type->AddField(CreateField("", "Target Node", &CMoveCharacterToNodeAction::m_TargetNode));
    return true;
}

bool CMoveCharacterToNodeAction::DoFireAction()
{
    const std::shared_ptr<CGraphCharacter> character = CharacterOrDefault(m_TargetCharacter);
    const std::shared_ptr<CGraphNode> node = m_TargetNode.lock();
    // The tests run left to right, so WalkToNode gets a live node. True means the request was
    // accepted, not that the character has arrived: it is also true when the character already
    // stands there, and false when no path leads to the node.
    return character && node && character->WalkToNode(node);
}

bool CPlayCharacterAnimationAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Character", &CPlayCharacterAnimationAction::m_TargetCharacter));
    type->AddField(CreateField("", "Target Node", &CPlayCharacterAnimationAction::m_TargetNode));
    type->AddField(CreateField("", "Animation", &CPlayCharacterAnimationAction::m_Animation));
    return true;
}

bool CPlayCharacterAnimationAction::DoFireAction()
{
    return false;
}

bool CActivateGraphNodeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Node", &CActivateGraphNodeAction::m_TargetNode));
    return true;
}

bool CActivateGraphNodeAction::DoFireAction()
{
    return SwitchActive(m_TargetNode, true);
}

bool CDeactivateGraphNodeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Node", &CDeactivateGraphNodeAction::m_TargetNode));
    return true;
}

bool CDeactivateGraphNodeAction::DoFireAction()
{
    return SwitchActive(m_TargetNode, false);
}

bool CActivateGraphConnectionAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Connection", &CActivateGraphConnectionAction::m_TargetConnection));
    return true;
}

bool CActivateGraphConnectionAction::DoFireAction()
{
    return SwitchActive(m_TargetConnection, true);
}

bool CDeactivateGraphConnectionAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Connection", &CDeactivateGraphConnectionAction::m_TargetConnection));
    return true;
}

bool CDeactivateGraphConnectionAction::DoFireAction()
{
    return SwitchActive(m_TargetConnection, false);
}

bool CIsCharacterInNodeCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Character", &CIsCharacterInNodeCondition::m_TargetCharacter));
    type->AddField(CreateField("", "Target Node", &CIsCharacterInNodeCondition::m_TargetNode));
    return true;
}

bool CIsCharacterInNodeCondition::CheckCondition()
{
    const std::shared_ptr<CGraphCharacter> character = CharacterOrDefault(m_TargetCharacter);
    const std::shared_ptr<CGraphNode> node = m_TargetNode.lock();
    // A missing node or character makes the condition false, so a negated use of it would hold for
    // an empty target too.
    return character && node && character->IsInNode(node);
}
} // namespace Tovra

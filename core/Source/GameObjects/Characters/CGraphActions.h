#pragma once
// What content does with the character graph from its event lists: send a character to a node, switch nodes
// and connections on and off (the next path search sees it; a step under way goes on), and ask whether a
// character stands still on a node. A character left empty is the default one.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CGraphCharacter;
class CGraphConnection;
class CGraphNode;

// The named character, else the default one.
std::shared_ptr<CGraphCharacter> CharacterOrDefault(const reference_ptr<CGraphCharacter>& character);

// Starts the walk (or places a character standing nowhere yet) and is done: content that acts on arrival
// listens to "OnMoveEnded" or uses the node action invoker.
class CMoveCharacterToNodeAction : public CActionLogic
{
    TV_RTTI_CLASS(CMoveCharacterToNodeAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CGraphCharacter> m_TargetCharacter;
    reference_ptr<CGraphNode> m_TargetNode;
};

// Carries its fields through files and saves; playing such an animation is not defined, so it does nothing
// and says it did not fire.
class CPlayCharacterAnimationAction : public CActionLogic
{
    TV_RTTI_CLASS(CPlayCharacterAnimationAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CGraphCharacter> m_TargetCharacter;
    reference_ptr<CGraphNode> m_TargetNode;
    std::string m_Animation;
};

class CActivateGraphNodeAction : public CActionLogic
{
    TV_RTTI_CLASS(CActivateGraphNodeAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CGraphNode> m_TargetNode;
};

class CDeactivateGraphNodeAction : public CActionLogic
{
    TV_RTTI_CLASS(CDeactivateGraphNodeAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CGraphNode> m_TargetNode;
};

class CActivateGraphConnectionAction : public CActionLogic
{
    TV_RTTI_CLASS(CActivateGraphConnectionAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CGraphConnection> m_TargetConnection;
};

class CDeactivateGraphConnectionAction : public CActionLogic
{
    TV_RTTI_CLASS(CDeactivateGraphConnectionAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CGraphConnection> m_TargetConnection;
};

// False while the character walks through or towards the node and while a transition plays there.
class CIsCharacterInNodeCondition : public CCondition
{
    TV_RTTI_CLASS(CIsCharacterInNodeCondition, CCondition)

public:
    bool CheckCondition() override;

private:
    reference_ptr<CGraphCharacter> m_TargetCharacter;
    reference_ptr<CGraphNode> m_TargetNode;
};
} // namespace Tovra

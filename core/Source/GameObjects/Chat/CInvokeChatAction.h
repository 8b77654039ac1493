#pragma once
// Content starts a dialogue from any event with the action, and tests whether a state of a dialogue has
// ever been shown with the condition (in actions, switchers and the options of other dialogues).

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CChat;
class CChatState;

class CInvokeChatAction : public CActionLogic
{
    TV_RTTI_CLASS(CInvokeChatAction, CActionLogic)

protected:
    // The dry run of the hint system starts no dialogue: the base answer stands.
    bool DoFireAction() override;

private:
    reference_ptr<CChat> m_TargetChat;
};

class CIsChatStateReachedCondition : public CCondition
{
    TV_RTTI_CLASS(CIsChatStateReachedCondition, CCondition)

public:
    bool CheckCondition() override;

private:
    reference_ptr<CChatState> m_TargetState;
};
} // namespace Tovra

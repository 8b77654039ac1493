/*
 * Connects dialogues to the action and condition system: an action that starts a chat, and a
 * condition that tests whether a chat state has been shown.
 */
#include "core/Source/GameObjects/Chat/CInvokeChatAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Chat/CChat.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CInvokeChatAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CIsChatStateReachedCondition, 0)

bool CInvokeChatAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Chat", &CInvokeChatAction::m_TargetChat));
    return true;
}

bool CInvokeChatAction::DoFireAction()
{
    const std::shared_ptr<CChat> chat = m_TargetChat.lock();
    // Fails when the chat does not resolve or when Invoke finds no panel or starting state.
    return chat && chat->Invoke();
}

bool CIsChatStateReachedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target State", &CIsChatStateReachedCondition::m_TargetState));
    return true;
}

bool CIsChatStateReachedCondition::CheckCondition()
{
    const std::shared_ptr<CChatState> state = m_TargetState.lock();
    // A state that does not resolve counts as not reached.
    return state && state->IsReached();
}
} // namespace Tovra

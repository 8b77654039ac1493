#pragma once
// Actions that sign the player in to a service and out again, and post to the player's Facebook timeline,
// every time or once per player. Log-in and the post with an achievement panel answer later: their
// callbacks reach the action only while it lives.

#include <cstdint>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CAchievementItemPanel;

class CFPServiceLoginAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPServiceLoginAction, CActionLogic)

public:
    // The service's answer: on success the message is the user's name, else an error text.
    virtual void LoginCallback(bool success, const std::string& message);
    bool IsLoginInProgress() const { return m_LoginInProgress; }

protected:
    bool DoFireAction() override;

private:
    int32_t m_Service = 0;
    reference_ptr<CHierarchyObject> m_UsernameLabel;
    // Not saved: a reloaded action starts idle.
    bool m_LoginInProgress = false;
};

class CFPServiceLogoutAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPServiceLogoutAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    int32_t m_Service = 0;
};

class CFPPostToFacebookAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPPostToFacebookAction, CActionLogic)

public:
    // The service's answer to a post made with an achievement panel; empty when it failed.
    void StorePosted(const std::string& result);

protected:
    bool DoFireAction() override;

private:
    std::string m_Message;
    reference_ptr<CAchievementItemPanel> m_Achievement;
};

// Remembers an accepted post in the shared preferences under "Key", across runs.
class CFPPostOnceToFacebookAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPPostOnceToFacebookAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    std::string m_Key;
    std::string m_Message;
};

namespace FeaturePackActions
{
// The message key's text ("json:" keys from the game's values, others from the dictionaries) with every
// "[Username]" replaced by the name.
std::string BuildPostText(const std::string& messageKey, const std::string& userName);
} // namespace FeaturePackActions
} // namespace Tovra

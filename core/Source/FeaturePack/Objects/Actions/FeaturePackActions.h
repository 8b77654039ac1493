#pragma once
// Actions that talk to the player and to the world outside the game: a message box, a web address, a mail
// link, and the pack's support and tell-a-friend requests (which need a pack that offers them).

#include <cstdint>
#include <string>

#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CFPShowMessageBoxAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPShowMessageBoxAction, CActionLogic)

public:
    // Fires "On Close Actions" however the box was closed (index -1: not by a button).
    virtual void Callback(int32_t pressed);

    void SetTexts(const std::string& title, const std::string& message, const std::string& button);

protected:
    bool DoFireAction() override;

private:
    std::string m_Title;
    std::string m_Message;
    std::string m_Button;
};

class CFPOpenURLAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPOpenURLAction, CActionLogic)

public:
    void SetUrl(const std::string& url) { m_Url = url; }

protected:
    bool DoFireAction() override;

private:
    std::string m_Url;
    bool m_InternalBrowser = false;
};

class CFPSendMailAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPSendMailAction, CActionLogic)

public:
    void SetMail(const std::string& recipient, const std::string& subject, const std::string& message);

protected:
    bool DoFireAction() override;

private:
    std::string m_Recipient;
    std::string m_Subject;
    std::string m_Message;
};

class CFPSupportAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPSupportAction, CActionLogic)

public:
    void SetKind(int32_t kind) { m_Kind = kind; }

protected:
    bool DoFireAction() override;

private:
    int32_t m_Kind = 0;
};

class CFPTellAFriendAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPTellAFriendAction, CActionLogic)

protected:
    bool DoFireAction() override;
};
} // namespace Tovra

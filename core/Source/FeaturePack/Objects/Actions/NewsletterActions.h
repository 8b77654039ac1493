#pragma once
// The publisher's newsletter sign-up: the action that opens it and fires "OnWasSent" once the service says
// it went, the action that resets it, and an invisible object that raises "OnHideNewsletter" whenever the
// service reports the sign-up done. The service's listeners reach these objects only while they live.

#include <cstdint>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CFPDisplayNewsletterAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPDisplayNewsletterAction, CActionLogic)

public:
    // The service's "sent" notification: fires "OnWasSent" and ends the registration.
    void OnNewsletterSent();
    void Destroy() override;
    int32_t GetListenerHandle() const { return m_ListenerHandle; }

protected:
    bool DoFireAction() override;

private:
    int32_t m_Method = 0;
    int32_t m_ListenerHandle = 0;
};

class CFPResetNewsletterAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPResetNewsletterAction, CActionLogic)

protected:
    bool DoFireAction() override;
};

class CFPNewsletter : public CHierarchyObject
{
    TV_RTTI_CLASS(CFPNewsletter, CHierarchyObject)

public:
    void RaiseAction();
    void Register();
    int32_t GetListenerHandle() const { return m_ListenerHandle; }

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void Destroy() override;

private:
    int32_t m_ListenerHandle = 0;
};
} // namespace Tovra

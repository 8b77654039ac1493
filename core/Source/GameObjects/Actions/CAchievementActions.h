#pragma once
// Content credits an achievement or a collectible at a scripted moment, and switches the extras screen to a
// page. The credit is queued and counted later in the frame; the action's answer does not tell whether it
// counted. In a dry run nothing is credited, so hint searches never collect anything.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CCollectible;
class CEventAchievement;
class CExtrasPage;

class CCollectAchievementAction : public CActionLogic
{
    TV_RTTI_CLASS(CCollectAchievementAction, CActionLogic)

public:
    template <class T>
    void SetTarget(const std::shared_ptr<T>& achievement)
    {
        m_Achievement = reference_ptr<CEventAchievement>(achievement);
    }

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CEventAchievement> m_Achievement;
};

class CCollectCollectibleAction : public CActionLogic
{
    TV_RTTI_CLASS(CCollectCollectibleAction, CActionLogic)

public:
    // Any object may be named; only a collectible resolves.
    template <class T>
    void SetTarget(const std::shared_ptr<T>& collectible)
    {
        m_Collectible.SetId(collectible ? collectible->GetGuid() : NILO_GUID{});
    }

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CCollectible> m_Collectible;
};

class CShowExtrasPageAction : public CActionLogic
{
    TV_RTTI_CLASS(CShowExtrasPageAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CExtrasPage>& page);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CExtrasPage> m_TargetPage;
};
} // namespace Tovra

/*
 * Implements actions that resolve their target when fired and leave the real work to it.
 * CActionLogic calls DoFireAction once the conditions hold and no dry run is on, so none of these
 * methods tests for either. The collecting actions answer true as soon as the target has been
 * called, while the page action passes on the page's answer.
 */
#include "core/Source/GameObjects/Actions/CAchievementActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Achievements/CCollectible.h"
#include "core/Source/GameObjects/Extras/CExtrasPageContainer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCollectAchievementAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CCollectCollectibleAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CShowExtrasPageAction, kClassActionLogic)

bool CCollectAchievementAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Achievement", &CCollectAchievementAction::m_Achievement)) |
        FieldDescription("Select EventAchievement object which should be collected while this action is fired.");
    return true;
}

bool CCollectAchievementAction::DoFireAction()
{
    // The strong pointer holds the target until the call returns. A target that doesn't resolve is
    // logged and makes the action answer false.
    std::shared_ptr<CEventAchievement> achievement = m_Achievement.lock();
    if (!achievement)
    {
        TV_LOG_ERROR(0, "Failed to collect event achievement. Target is not set.");
        return false;
    }
    achievement->Collect(GetSelf());
    return true;
}

bool CCollectCollectibleAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Collectible", &CCollectCollectibleAction::m_Collectible)) |
        FieldDescription("Select Collectible object which should be collected while this action is fired.");
    return true;
}

bool CCollectCollectibleAction::DoFireAction()
{
    std::shared_ptr<CCollectible> collectible = m_Collectible.lock();
    if (!collectible)
    {
        TV_LOG_ERROR(0, "Failed to collect Collectible. Target is not set.");
        return false;
    }
    // The action hands itself over as the source of the credit.
    collectible->Collect(GetSelf());
    return true;
}

bool CShowExtrasPageAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target ExtrasPage", &CShowExtrasPageAction::m_TargetPage));
    return true;
}

void CShowExtrasPageAction::SetTarget(const std::shared_ptr<CExtrasPage>& page)
{
    m_TargetPage = reference_ptr<CExtrasPage>(page);
}

bool CShowExtrasPageAction::DoFireAction()
{
    std::shared_ptr<CExtrasPage> page = m_TargetPage.lock();
    // A page that doesn't resolve gives false without a log line, unlike the collecting actions.
    return page && page->ShowThisPage();
}
} // namespace Tovra

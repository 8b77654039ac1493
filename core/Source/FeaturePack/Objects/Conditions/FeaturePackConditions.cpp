/*
 * Answers yes-or-no questions from content about the network and the online services. Each check
 * fetches the feature pack afresh from the scene services, asks it for one service and puts the
 * question to that, so nothing is cached between checks and a pack that is replaced or taken away
 * counts from the next check on. The network check and the constant Facebook check go without the
 * pack. The two rating checks share one lookup helper.
 */
#include "core/Source/FeaturePack/Objects/Conditions/FeaturePackConditions.h"

#include <memory>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/FeaturePack/ICredentialsService.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/FeaturePack/INewsletterService.h"
#include "core/Source/FeaturePack/IPublisherServices.h"
#include "core/Source/FeaturePack/IRateMyAppService.h"
#include "core/Source/FeaturePack/Utilities/Common/FeaturePackPlatform.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFPIsNetworkAvailableCondition, 0)
TV_RTTI_IMPLEMENT(CFPIsNewsletterSentCondition, 0)
TV_RTTI_IMPLEMENT(CFPIsServiceLoggedInCondition, 0)
TV_RTTI_IMPLEMENT(CFPCanShowTellAFriendButtonCondition, 0)
TV_RTTI_IMPLEMENT(CFPIsRatedCondition, 0)
TV_RTTI_IMPLEMENT(CFPIsRatingBannedCondition, 0)
TV_RTTI_IMPLEMENT(CFPIsFacebookAvailableCondition, 0)

namespace
{
std::shared_ptr<IRateMyAppService> RateMyApp()
{
    // The local copy of the pointer keeps the pack alive until the service has been fetched, even
    // if its owner lets go of it meanwhile.
    const std::shared_ptr<IFeaturePack> pack = SceneServices().m_FeaturePack;
    return pack ? pack->GetRateMyAppService() : nullptr;
}
} // namespace

bool CFPIsNetworkAvailableCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFPIsNetworkAvailableCondition::CheckCondition()
{
    return IsNetworkAvailable();
}

bool CFPIsNewsletterSentCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// Two links may be empty here, the pack and its newsletter service; either one ends the chain as
// "not sent", so content can't tell a missing service from an unsent newsletter.
bool CFPIsNewsletterSentCondition::CheckCondition()
{
    const std::shared_ptr<IFeaturePack> pack = SceneServices().m_FeaturePack;
    const std::shared_ptr<INewsletterService> newsletter = pack ? pack->GetNewsletterService() : nullptr;
    return newsletter && newsletter->IsSent();
}

bool CFPIsServiceLoggedInCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The field is a plain 32-bit integer in content and becomes a Credentials::Type only at the
    // check, without a range test here.
    type->AddField(CreateField("", "Service", &CFPIsServiceLoggedInCondition::m_Service)) |
        FieldDescription("Kind of the credentials to use for the Condition.");
    return true;
}

bool CFPIsServiceLoggedInCondition::CheckCondition()
{
    const std::shared_ptr<IFeaturePack> pack = SceneServices().m_FeaturePack;
    const std::shared_ptr<ICredentialsService> credentials =
        pack ? pack->GetCredentialsService(static_cast<Credentials::Type>(m_Service)) : nullptr;
    // A missing pack ends up here as well as a missing service, and the error is logged on every
    // check, not just the first. A player who is merely logged out gives the same false but logs
    // nothing.
    if (!credentials)
    {
        TV_LOG_ERROR(0, "FPIsServiceLoggedInCondition Error: Unable to get CredentialsService for Type=%d",
                     static_cast<int>(m_Service));
        return false;
    }
    return credentials->IsLoggedIn();
}

bool CFPCanShowTellAFriendButtonCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFPCanShowTellAFriendButtonCondition::CheckCondition()
{
    const std::shared_ptr<IFeaturePack> pack = SceneServices().m_FeaturePack;
    // Only the existence of the service counts; nothing is asked of the service itself.
    return pack && pack->GetTellAFriendService() != nullptr;
}

bool CFPIsRatedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFPIsRatedCondition::CheckCondition()
{
    const std::shared_ptr<IRateMyAppService> service = RateMyApp();
    return service && service->IsRated();
}

bool CFPIsRatingBannedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFPIsRatingBannedCondition::CheckCondition()
{
    const std::shared_ptr<IRateMyAppService> service = RateMyApp();
    return service && service->IsBanned();
}

bool CFPIsFacebookAvailableCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFPIsFacebookAvailableCondition::CheckCondition()
{
    return false;
}
} // namespace Tovra

#pragma once
// The feature pack: the one door to the optional online and platform services. Each getter answers the
// service anew, empty when it is absent; a caller tests the answer and takes its own branch without it. On
// the desktop every service is absent. The engine root holds the pack (SceneServices().m_FeaturePack); a
// pack that overrides no getter counts as one without services.

#include <cstdint>
#include <memory>

#include "core/Source/HierarchyAndObjects/GameEnums.h"

namespace Tovra
{
class IAchievementsService;
class IAdsService;
class IAnalyticsService;
class ICredentialsService;
class IDashboardService;
class IEventTrackingService;
class IHeadTrackingService;
class IKeyValueReporter;
class IMoreGamesService;
class INewsletterService;
class IPublishService;
class IRateMyAppService;
class IRemoteDescriptorService;
class ISupportService;
class ITellAFriendService;

class IFeaturePack
{
public:
    virtual ~IFeaturePack() = default;

    // The host loop's per-frame call: the head-tracking service's step when there is one.
    virtual void Update() {}
    virtual std::shared_ptr<IDashboardService> GetDashboardService() { return {}; }
    virtual std::shared_ptr<IRateMyAppService> GetRateMyAppService() { return {}; }
    virtual std::shared_ptr<IAdsService> GetAdsService() { return {}; }
    virtual std::shared_ptr<INewsletterService> GetNewsletterService() { return {}; }
    virtual std::shared_ptr<ITellAFriendService> GetTellAFriendService() { return {}; }
    virtual std::shared_ptr<ISupportService> GetSupportService() { return {}; }
    virtual std::shared_ptr<IMoreGamesService> GetMoreGamesService() { return {}; }
    // The sign-in service of a credentials kind.
    virtual std::shared_ptr<ICredentialsService> GetCredentialsService(Credentials::Type /*kind*/)
    {
        return {};
    }
    // The achievements and the posting service of the kind the credentials sign in to; empty credentials
    // stand for kind 0, the publisher's own services.
    virtual std::shared_ptr<IAchievementsService>
    GetAchievementsService(std::shared_ptr<ICredentialsService> /*credentials*/)
    {
        return {};
    }
    virtual std::shared_ptr<IPublishService>
    GetPublishService(std::shared_ptr<ICredentialsService> /*credentials*/)
    {
        return {};
    }
    virtual std::shared_ptr<IAnalyticsService> GetAnalyticsService() { return {}; }
    // Where the game-event reporter sends its records.
    virtual std::shared_ptr<IEventTrackingService> GetEventTrackingService() { return {}; }
    // Reporters 0 to 2.
    virtual std::shared_ptr<IKeyValueReporter> GetKeyValueReporter(int32_t /*index*/) { return {}; }
    // The cross-promotion carousel's remote descriptor.
    virtual std::shared_ptr<IRemoteDescriptorService> GetRemoteDescriptorService() { return {}; }
    virtual std::shared_ptr<IHeadTrackingService> GetHeadTrackingService() { return {}; }

    // The application became active or inactive.
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
};
} // namespace Tovra

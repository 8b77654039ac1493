#pragma once
// The feature pack: optional online services behind one interface. On the desktop every service is absent,
// so callers take their service-unavailable branch.

#include <cstdint>
#include <memory>

namespace Tovra
{
class IAchievementsService;
class IAnalyticsService;
class ICredentialsService;
class ICrossPromotionService;
class IEventTrackingService;
class IKeyValueReporter;

class IFeaturePack
{
public:
    virtual ~IFeaturePack() = default;

    virtual void OnActivate() = 0;
    virtual void OnDeactivate() = 0;
    // The host loop's per-frame call.
    virtual void Update() = 0;
    // Empty when the feature pack did not create the service.
    virtual std::shared_ptr<IAnalyticsService> GetAnalyticsService() = 0;
    // Reporters 0 to 2; empty when absent.
    virtual std::shared_ptr<IKeyValueReporter> GetKeyValueReporter(int32_t index) = 0;
    // The achievements service of a credentials kind (1 GameCenter .. 5 Google Play Games); empty when absent.
    virtual std::shared_ptr<IAchievementsService> GetAchievementsService(int32_t /*kind*/) { return {}; }
    // The sign-in service of a credentials kind; empty when absent.
    virtual std::shared_ptr<ICredentialsService> GetCredentialsService(int32_t /*kind*/) { return {}; }
    // The achievements service that belongs to a sign-in service, or the kind-less one without credentials.
    std::shared_ptr<IAchievementsService> GetAchievementsServiceFor(
        const std::shared_ptr<ICredentialsService>& credentials);
    // Where the game-event reporter sends its records; empty when absent.
    virtual std::shared_ptr<IEventTrackingService> GetEventTrackingService() { return {}; }
    // The view of the publisher's other games; empty when absent.
    virtual std::shared_ptr<ICrossPromotionService> GetCrossPromotionService() { return {}; }
};
} // namespace Tovra

#pragma once
// The feature pack's one implementation: it asks the platform's factories for the services its mask
// requests, once, and keeps what they answer. Only the per-kind table changes afterwards: a look-up of a kind
// it does not hold adds an entry of empty services.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/Source/FeaturePack/FeaturePackImpl/FeaturePackFactories.h"
#include "core/Source/FeaturePack/IFeaturePack.h"

class FeaturePackImpl : public Tovra::IFeaturePack
{
public:
    template <class TService>
    using Ptr = std::shared_ptr<TService>;

    FeaturePackImpl() = default;
    FeaturePackImpl(const FeaturePackImpl&) = delete;
    FeaturePackImpl& operator=(const FeaturePackImpl&) = delete;

    // Fills the services from the factories; self keeps the pack alive during the factories' calls only.
    bool Initialize(std::shared_ptr<FeaturePackImpl> self, uint32_t mask,
                    const Tovra::SFeaturePackFactories& factories);

    void Update() override;
    Ptr<Tovra::IDashboardService> GetDashboardService() override { return m_Dashboard; }
    Ptr<Tovra::IRateMyAppService> GetRateMyAppService() override { return m_RateMyApp; }
    Ptr<Tovra::IAdsService> GetAdsService() override { return m_Ads; }
    Ptr<Tovra::INewsletterService> GetNewsletterService() override { return m_Newsletter; }
    Ptr<Tovra::ITellAFriendService> GetTellAFriendService() override { return m_TellAFriend; }
    Ptr<Tovra::ISupportService> GetSupportService() override { return m_Support; }
    Ptr<Tovra::IMoreGamesService> GetMoreGamesService() override { return m_MoreGames; }
    Ptr<Tovra::ICredentialsService> GetCredentialsService(Tovra::Credentials::Type kind) override;
    Ptr<Tovra::IAchievementsService>
    GetAchievementsService(Ptr<Tovra::ICredentialsService> credentials) override;
    Ptr<Tovra::IPublishService> GetPublishService(Ptr<Tovra::ICredentialsService> credentials) override;
    Ptr<Tovra::IAnalyticsService> GetAnalyticsService() override { return m_Analytics; }
    Ptr<Tovra::IEventTrackingService> GetEventTrackingService() override { return m_EventTracking; }
    Ptr<Tovra::IKeyValueReporter> GetKeyValueReporter(int32_t index) override;
    Ptr<Tovra::IRemoteDescriptorService> GetRemoteDescriptorService() override { return m_RemoteDescriptor; }
    Ptr<Tovra::IHeadTrackingService> GetHeadTrackingService() override { return m_HeadTracking; }

    // The kinds of the per-kind table, in order, and the indexes of the reporters held: what a test of the
    // tables reads.
    std::vector<Tovra::Credentials::Type> GetServiceKinds() const;
    std::vector<int32_t> GetKeyValueReporterIndexes() const;

private:
    struct SKindServices
    {
        Ptr<Tovra::ICredentialsService> m_Credentials;
        Ptr<Tovra::IAchievementsService> m_Achievements;
        Ptr<Tovra::IPublishService> m_Publish;
    };
    // The entry of a kind, added with empty services when there is none.
    SKindServices& KindEntry(Tovra::Credentials::Type kind) { return m_ByKind[kind]; }
    SKindServices& KindEntryOf(const Ptr<Tovra::ICredentialsService>& credentials);

    Ptr<Tovra::IDashboardService> m_Dashboard;
    Ptr<Tovra::IRateMyAppService> m_RateMyApp;
    Ptr<Tovra::IAdsService> m_Ads;
    Ptr<Tovra::INewsletterService> m_Newsletter;
    Ptr<Tovra::ITellAFriendService> m_TellAFriend;
    Ptr<Tovra::ISupportService> m_Support;
    Ptr<Tovra::IMoreGamesService> m_MoreGames;
    Ptr<Tovra::IAnalyticsService> m_Analytics;
    Ptr<Tovra::IEventTrackingService> m_EventTracking;
    Ptr<Tovra::IRemoteDescriptorService> m_RemoteDescriptor;
    Ptr<Tovra::IHeadTrackingService> m_HeadTracking;
    std::map<Tovra::Credentials::Type, SKindServices> m_ByKind;
    std::map<int32_t, Ptr<Tovra::IKeyValueReporter>> m_Reporters;
};

namespace Tovra
{
// A pack of the mask's services from the factories; empty when it could not be set up.
std::shared_ptr<IFeaturePack> CreateFeaturePack(uint32_t mask, const SFeaturePackFactories& factories);
} // namespace Tovra

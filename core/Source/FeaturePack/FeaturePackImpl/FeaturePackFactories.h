#pragma once
// What a platform gives the feature pack: one factory per service. The pack asks each factory whose service
// its mask requests and keeps the answer, which may be empty. A factory left empty in the table answers
// empty, as CreateEmptyService does.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/Source/FeaturePack/IFeaturePack.h"

namespace Tovra
{
// The service mask's bits; a bit without a service here is ignored.
namespace FeaturePackService
{
enum Bit : uint32_t
{
    Dashboard = 1u << 0,
    RateMyApp = 1u << 1,
    Ads = 1u << 2,
    Newsletter = 1u << 3,
    TellAFriend = 1u << 4,
    Support = 1u << 5,
    MoreGames = 1u << 7,
    Credentials = 1u << 8,
    Achievements = 1u << 9,
    Publish = 1u << 10,
    Analytics = 1u << 11,
    EventTracking = 1u << 12,
    KeyValueReporters = 1u << 13,
    RemoteDescriptor = 1u << 14,
    HeadTracking = 1u << 15,
    // What the objects library asks for.
    All = 0xffffu,
};
} // namespace FeaturePackService

// The number of key/value reporters a pack asks for: indexes 0 to 2.
inline constexpr int32_t kKeyValueReporterCount = 3;

struct SFeaturePackFactories
{
    template <class TService>
    using Factory = std::function<std::shared_ptr<TService>()>;
    template <class TService>
    using KindFactory = std::function<std::shared_ptr<TService>(Credentials::Type)>;

    Factory<IDashboardService> m_Dashboard;
    Factory<IRateMyAppService> m_RateMyApp;
    Factory<IAdsService> m_Ads;
    Factory<INewsletterService> m_Newsletter;
    Factory<ITellAFriendService> m_TellAFriend;
    Factory<ISupportService> m_Support;
    Factory<IMoreGamesService> m_MoreGames;
    KindFactory<ICredentialsService> m_Credentials;
    KindFactory<IAchievementsService> m_Achievements;
    KindFactory<IPublishService> m_Publish;
    Factory<IAnalyticsService> m_Analytics;
    Factory<IEventTrackingService> m_EventTracking;
    std::function<std::shared_ptr<IKeyValueReporter>(int32_t)> m_KeyValueReporter;
    Factory<IRemoteDescriptorService> m_RemoteDescriptor;
    Factory<IHeadTrackingService> m_HeadTracking;
};

// The factory of a service the platform does not have.
template <class TService, class... TArguments>
std::shared_ptr<TService> CreateEmptyService(TArguments...)
{
    return {};
}

// Linux has none of the online services: CreateEmptyService throughout.
SFeaturePackFactories LinuxFeaturePackFactories();
} // namespace Tovra

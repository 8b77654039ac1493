/*
 * Fills a factory table in which every slot that FeaturePackImpl reads points at an instance of
 * CreateEmptyService, so the pack finds a factory to call whichever services its mask asks for.
 */
#include "core/Source/FeaturePack/FeaturePackImpl/FeaturePackFactories.h"

namespace Tovra
{
SFeaturePackFactories LinuxFeaturePackFactories()
{
    SFeaturePackFactories factories;
    factories.m_Dashboard = &CreateEmptyService<IDashboardService>;
    factories.m_RateMyApp = &CreateEmptyService<IRateMyAppService>;
    factories.m_Ads = &CreateEmptyService<IAdsService>;
    factories.m_Newsletter = &CreateEmptyService<INewsletterService>;
    factories.m_TellAFriend = &CreateEmptyService<ITellAFriendService>;
    factories.m_Support = &CreateEmptyService<ISupportService>;
    factories.m_MoreGames = &CreateEmptyService<IMoreGamesService>;
    // The second template argument is the type of the parameter the pack passes, here the
    // credentials kind.
    factories.m_Credentials = &CreateEmptyService<ICredentialsService, Credentials::Type>;
    factories.m_Achievements = &CreateEmptyService<IAchievementsService, Credentials::Type>;
    factories.m_Publish = &CreateEmptyService<IPublishService, Credentials::Type>;
    factories.m_Analytics = &CreateEmptyService<IAnalyticsService>;
    factories.m_EventTracking = &CreateEmptyService<IEventTrackingService>;
    // The reporter factory takes an index instead, which the pack counts from 0 to
    // kKeyValueReporterCount - 1.
    factories.m_KeyValueReporter = &CreateEmptyService<IKeyValueReporter, int32_t>;
    factories.m_RemoteDescriptor = &CreateEmptyService<IRemoteDescriptorService>;
    factories.m_HeadTracking = &CreateEmptyService<IHeadTrackingService>;
    return factories;
}
} // namespace Tovra

// The feature pack from the platform's factories: what the Linux table and a table with services give, the
// per-kind and reporter tables, and the frame's step.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Source/FeaturePack/FeaturePackImpl/FeaturePackImpl.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/RecordingFeaturePack.h"

namespace Tovra::Test
{
namespace
{
// Builds packs in two ways, from the Linux factory table and from CRecordingFeaturePack, and
// compares what their getters return with what was made. The Linux tests go through LinuxPack and
// expect empty services beside a filled table of kinds. The recording tests read m_FactoryCalls,
// which counts requests by factory name, together with the objects the recorder kept. The mask
// given at construction decides which factories are asked, so the counts are settled before a
// getter runs. This constant exists for its initialiser, which calls AddGameEnvironment during
// static initialisation.
const auto* const g_FeaturePackEnvironment = AddGameEnvironment();

std::shared_ptr<FeaturePackImpl> LinuxPack(uint32_t mask)
{
    // The downcast is unchecked, so it holds only while CreateFeaturePack builds a FeaturePackImpl
    // for this table. The tests want that type to read the tables of kinds and reporter indexes.
    return std::static_pointer_cast<FeaturePackImpl>(CreateFeaturePack(mask, LinuxFeaturePackFactories()));
}

// The order matters: GetServiceKinds is compared with this vector as a whole, so a different order
// fails just as a missing kind does.
const std::vector<Credentials::Type> kSixKinds = {
    Credentials::TypeNone,       Credentials::TypeGameCenter, Credentials::TypeFacebook,
    Credentials::TypeGameCircle, Credentials::TypeSteam,      Credentials::TypeGooglePlayGames};
} // namespace

TEST(FeaturePack, LinuxFactoriesGiveAPackWithoutServicesAndSixKinds)
{
    // The two masks ask for everything in the low 16 bits and for nothing. Both must end alike,
    // since the Linux table supplies no service.
    for (const uint32_t mask : {0xffffu, 0u})
    {
        // The capture starts before the pack is made because the configuration line is written
        // while it is made, and it is renewed for each mask so that the count stays 1.
        CCapturedLog log;
        const std::shared_ptr<FeaturePackImpl> pack = LinuxPack(mask);
        ASSERT_TRUE(pack) << mask;
        EXPECT_EQ(log.CountLine("Feature pack is configured for: \"Tovra Studio\""), 1) << mask;
        EXPECT_EQ(pack->GetServiceKinds(), kSixKinds) << "every kind has its entry, whatever the mask";
        EXPECT_TRUE(pack->GetKeyValueReporterIndexes().empty());

        EXPECT_FALSE(pack->GetDashboardService());
        EXPECT_FALSE(pack->GetRateMyAppService());
        EXPECT_FALSE(pack->GetAdsService());
        EXPECT_FALSE(pack->GetNewsletterService());
        EXPECT_FALSE(pack->GetTellAFriendService());
        EXPECT_FALSE(pack->GetSupportService());
        EXPECT_FALSE(pack->GetMoreGamesService());
        EXPECT_FALSE(pack->GetAnalyticsService());
        EXPECT_FALSE(pack->GetEventTrackingService());
        EXPECT_FALSE(pack->GetRemoteDescriptorService());
        EXPECT_FALSE(pack->GetHeadTrackingService());
        for (const Credentials::Type kind : kSixKinds)
        {
            EXPECT_FALSE(pack->GetCredentialsService(kind)) << kind;
            // The credentials are null here, so this asks with null credentials in each round,
            // whatever the loop's kind is.
            EXPECT_FALSE(pack->GetAchievementsService(pack->GetCredentialsService(kind))) << kind;
            EXPECT_FALSE(pack->GetPublishService(pack->GetCredentialsService(kind))) << kind;
        }
        for (int32_t index = 0; index < 3; ++index)
            EXPECT_FALSE(pack->GetKeyValueReporter(index)) << index;
        // The error count that follows covers the creation, the lookups above and this frame step,
        // which runs without head tracking.
        pack->Update();
        EXPECT_EQ(log.CountLetter('e'), 0) << "an absent service is no failure";
    }
}

TEST(FeaturePack, LookUpsOfAKindAddItsEntryButReporterLookUpsAddNothing)
{
    const std::shared_ptr<FeaturePackImpl> pack = LinuxPack(0xffff);
    // Kind 9 lies outside the six. The lookup returns null yet leaves an entry, so the kinds grow
    // from six to seven with 9 at the end.
    EXPECT_FALSE(pack->GetCredentialsService(static_cast<Credentials::Type>(9)));
    std::vector<Credentials::Type> withNine = kSixKinds;
    withNine.push_back(static_cast<Credentials::Type>(9));
    EXPECT_EQ(pack->GetServiceKinds(), withNine);

    EXPECT_FALSE(pack->GetKeyValueReporter(1));
    EXPECT_FALSE(pack->GetKeyValueReporter(7));
    EXPECT_TRUE(pack->GetKeyValueReporterIndexes().empty());
}

TEST(FeaturePack, CredentialsToStringNamesTheSixKindsAndRefusesOthers)
{
    // The kind is a plain int32_t so that the table can hold 7 and -1, which are no kinds. Both
    // read "None", the same text as kind 0.
    const struct
    {
        int32_t kind;
        const char* text;
    } cases[] = {{0, "None"},  {1, "GameCenter"},      {2, "Facebook"}, {3, "GameCircle"},
                 {4, "Steam"}, {5, "GooglePlayGames"}, {7, "None"},     {-1, "None"}};
    for (const auto& c : cases)
    {
        CCapturedLog log;
        EXPECT_EQ(Credentials::ToString(c.kind), c.text) << c.kind;
        // Since the text cannot tell kind 0 from an unknown value, the log line does: 0 gives
        // "None" and no line, 7 gives "None" and one line.
        const bool known = c.kind >= 0 && c.kind <= 5;
        EXPECT_EQ(
            log.CountLine("Credentials::ToString: '" + std::to_string(c.kind) + "' is not valid identifier."),
            known ? 0 : 1)
            << c.kind;
    }
}

TEST(FeaturePack, ServicesOfTheMaskComeFromTheFactoriesOnce)
{
    CRecordingFeaturePack pack;
    EXPECT_EQ(pack.GetAnalyticsService(), pack.m_Analytics);
    EXPECT_EQ(pack.GetEventTrackingService(), pack.m_Tracking);
    EXPECT_EQ(pack.GetDashboardService(), pack.m_Dashboard);
    EXPECT_EQ(pack.GetMoreGamesService(), pack.m_MoreGames);
    EXPECT_EQ(pack.GetRemoteDescriptorService(), pack.m_RemoteDescriptor);
    EXPECT_EQ(pack.GetHeadTrackingService(), pack.m_HeadTracking);
    // Read after the getters, a count of 1 shows that they return the stored service and do not
    // ask the factory again. Credentials are asked for once per kind, reporters for three indexes.
    EXPECT_EQ(pack.m_FactoryCalls["Analytics"], 1);
    EXPECT_EQ(pack.m_FactoryCalls["Credentials"], 6);
    EXPECT_EQ(pack.m_FactoryCalls["KeyValueReporter"], 3);

    // The per-kind services follow the kind the credentials report; empty credentials stand for kind 0.
    const std::shared_ptr<ICredentialsService> steam = pack.GetCredentialsService(Credentials::TypeSteam);
    ASSERT_TRUE(steam);
    EXPECT_EQ(steam->GetType(), Credentials::TypeSteam);
    EXPECT_EQ(pack.GetAchievementsService(steam), pack.m_Achievements[Credentials::TypeSteam]);
    EXPECT_EQ(pack.GetPublishService(steam), pack.m_Publish[Credentials::TypeSteam]);
    EXPECT_EQ(pack.GetAchievementsService(nullptr), pack.m_Achievements[Credentials::TypeNone]);
    EXPECT_NE(pack.GetAchievementsService(nullptr), pack.GetAchievementsService(steam));
}

TEST(FeaturePack, UpdateReachesHeadTrackingOnlyWhenThePackHasIt)
{
    CRecordingFeaturePack with;
    with.Update();
    with.Update();
    ASSERT_TRUE(with.m_HeadTracking);
    // Each Update of the pack must arrive once, so two frames give 2.
    EXPECT_EQ(with.m_HeadTracking->m_Updates, 2);

    CRecordingFeaturePack without(FeaturePackService::All & ~FeaturePackService::HeadTracking);
    EXPECT_FALSE(without.m_HeadTracking) << "the factory was not asked";
    EXPECT_FALSE(without.GetHeadTrackingService());
    // There is no counter to read without the service, so this passes by returning: the frame step
    // has to cope with its absence.
    without.Update();
}

TEST(FeaturePack, EmptyReportersAreNotStored)
{
    // The second argument names the indexes the recorder gives a reporter for, so the requests for
    // 0 and 2 come back empty.
    CRecordingFeaturePack pack(FeaturePackService::All, {1});
    EXPECT_EQ(pack.m_FactoryCalls["KeyValueReporter"], 3) << "each index is asked for";
    EXPECT_EQ(pack.GetKeyValueReporterIndexes(), std::vector<int32_t>{1});
    EXPECT_EQ(pack.GetKeyValueReporter(1), pack.m_Reporters[1]);
    EXPECT_FALSE(pack.GetKeyValueReporter(0));
    EXPECT_FALSE(pack.GetKeyValueReporter(2));
}

TEST(FeaturePack, EachBitAsksForItsServiceAlone)
{
    const struct
    {
        uint32_t bit;
        const char* factory;
    } cases[] = {{FeaturePackService::Dashboard, "Dashboard"},
                 {FeaturePackService::RateMyApp, "RateMyApp"},
                 {FeaturePackService::Ads, "Ads"},
                 {FeaturePackService::Newsletter, "Newsletter"},
                 {FeaturePackService::TellAFriend, "TellAFriend"},
                 {FeaturePackService::Support, "Support"},
                 {FeaturePackService::MoreGames, "MoreGames"},
                 {FeaturePackService::Credentials, "Credentials"},
                 {FeaturePackService::Achievements, "Achievements"},
                 {FeaturePackService::Publish, "Publish"},
                 {FeaturePackService::Analytics, "Analytics"},
                 {FeaturePackService::EventTracking, "EventTracking"},
                 {FeaturePackService::KeyValueReporters, "KeyValueReporter"},
                 {FeaturePackService::RemoteDescriptor, "RemoteDescriptor"},
                 {FeaturePackService::HeadTracking, "HeadTracking"}};
    for (const auto& c : cases)
    {
        // With a single bit in the mask, one name in the call map proves that no other factory was
        // asked. The map's size is checked and not the count, because credentials and reporters
        // are asked for several times.
        CRecordingFeaturePack pack(c.bit);
        ASSERT_EQ(pack.m_FactoryCalls.size(), 1u) << c.factory;
        EXPECT_EQ(pack.m_FactoryCalls.begin()->first, c.factory);
        // The table of kinds does not depend on the mask: even the Ads bit alone gives six
        // entries.
        EXPECT_EQ(pack.GetServiceKinds(), kSixKinds) << c.factory;
    }
    CRecordingFeaturePack none(1u << 6);
    EXPECT_TRUE(none.m_FactoryCalls.empty()) << "bit 6 names no service";
}
} // namespace Tovra::Test

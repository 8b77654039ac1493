/*
 * Builds the set of services a mask asks for and hands them out through one object.
 * CreateFeaturePack makes the object and runs Initialize, where a set bit lets the matching
 * factory fill a member or a table. The getters then answer from what was stored: plain members, a
 * table keyed by credentials kind and a table keyed by reporter index. The achievement and publish
 * look-ups take a credentials object and use its kind to reach the entry. Initialize has to run
 * first, as the getters create no service themselves.
 */
#include "core/Source/FeaturePack/FeaturePackImpl/FeaturePackImpl.h"

#include "core/Source/FeaturePack/ICredentialsService.h"
#include "core/Source/FeaturePack/IHeadTrackingService.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// The publisher this build's feature pack is configured for, as the start-up log names it.
constexpr const char* kFeaturePackPublisher = "\"Tovra Studio\"";

// Stores the factory's answer when the mask asks for the service; an absent factory answers empty.
template <class TService, class TFactory>
void RequestPackService(uint32_t mask, uint32_t bit, const TFactory& factory,
                        std::shared_ptr<TService>& service)
{
    // A clear bit leaves the service as it was, while a set bit overwrites it, even with an empty
    // answer.
    if ((mask & bit) != 0)
        service = factory ? factory() : nullptr;
}

// The per-kind form hands the kind on to the factory, so one factory can serve the whole table.
template <class TService, class TFactory>
void RequestPackKindService(uint32_t mask, uint32_t bit, const TFactory& factory, Credentials::Type kind,
                            std::shared_ptr<TService>& service)
{
    if ((mask & bit) != 0)
        service = factory ? factory(kind) : nullptr;
}
} // namespace
} // namespace Tovra

bool FeaturePackImpl::Initialize(std::shared_ptr<FeaturePackImpl> self, uint32_t mask,
                                 const Tovra::SFeaturePackFactories& factories)
{
    // The names of the pack's own namespace, for this function only: the class lives outside it.
    using namespace Tovra;
    TV_LOG_INFO(0, "Feature pack is configured for: %s", kFeaturePackPublisher);
    RequestPackService(mask, FeaturePackService::RemoteDescriptor, factories.m_RemoteDescriptor,
                       m_RemoteDescriptor);
    RequestPackService(mask, FeaturePackService::Dashboard, factories.m_Dashboard, m_Dashboard);
    // Unlike its neighbours, this service is requested only while the member is empty, so a second
    // Initialize would keep the object callers may already hold.
    if (!m_RateMyApp)
        RequestPackService(mask, FeaturePackService::RateMyApp, factories.m_RateMyApp, m_RateMyApp);
    RequestPackService(mask, FeaturePackService::Ads, factories.m_Ads, m_Ads);
    RequestPackService(mask, FeaturePackService::Newsletter, factories.m_Newsletter, m_Newsletter);
    RequestPackService(mask, FeaturePackService::TellAFriend, factories.m_TellAFriend, m_TellAFriend);
    RequestPackService(mask, FeaturePackService::Support, factories.m_Support, m_Support);
    RequestPackService(mask, FeaturePackService::MoreGames, factories.m_MoreGames, m_MoreGames);
    RequestPackService(mask, FeaturePackService::Analytics, factories.m_Analytics, m_Analytics);
    RequestPackService(mask, FeaturePackService::EventTracking, factories.m_EventTracking, m_EventTracking);
    RequestPackService(mask, FeaturePackService::HeadTracking, factories.m_HeadTracking, m_HeadTracking);
    // Every kind has its entry, whatever the mask asks for.
    for (int32_t value = Credentials::TypeNone; value <= Credentials::TypeGooglePlayGames; ++value)
    {
        const auto kind = static_cast<Credentials::Type>(value);
        // A std::map does not move its entries, so the reference stays good through the three
        // requests below.
        SKindServices& entry = KindEntry(kind);
        RequestPackKindService(mask, FeaturePackService::Credentials, factories.m_Credentials, kind,
                               entry.m_Credentials);
        RequestPackKindService(mask, FeaturePackService::Achievements, factories.m_Achievements, kind,
                               entry.m_Achievements);
        RequestPackKindService(mask, FeaturePackService::Publish, factories.m_Publish, kind, entry.m_Publish);
    }
    // The loop calls the factory without the helpers above, so the test for an absent one is made
    // here.
    if ((mask & FeaturePackService::KeyValueReporters) != 0 && factories.m_KeyValueReporter)
    {
        for (int32_t index = 0; index < kKeyValueReporterCount; ++index)
        {
            // Only the reporters that exist are kept, so a look-up of a missing one stays a miss.
            if (std::shared_ptr<IKeyValueReporter> reporter = factories.m_KeyValueReporter(index))
                m_Reporters[index] = std::move(reporter);
        }
    }
    // self is a copy of the caller's pointer: this drops one reference, and the pack lives on
    // through the caller's own.
    self.reset();
    return true;
}

void FeaturePackImpl::Update()
{
    // Empty when the mask did not ask for head tracking or its factory gave nothing.
    if (m_HeadTracking)
        m_HeadTracking->Update();
}

// An empty pointer leads to the TypeNone entry, so a caller without credentials still gets an
// answer. GetType gives a plain int32_t, hence the cast to the table's key type.
FeaturePackImpl::SKindServices&
FeaturePackImpl::KindEntryOf(const Ptr<Tovra::ICredentialsService>& credentials)
{
    return KindEntry(credentials ? static_cast<Tovra::Credentials::Type>(credentials->GetType())
                                 : Tovra::Credentials::TypeNone);
}

std::shared_ptr<Tovra::ICredentialsService>
FeaturePackImpl::GetCredentialsService(Tovra::Credentials::Type kind)
{
    return KindEntry(kind).m_Credentials;
}

std::shared_ptr<Tovra::IAchievementsService>
FeaturePackImpl::GetAchievementsService(Ptr<Tovra::ICredentialsService> credentials)
{
    return KindEntryOf(credentials).m_Achievements;
}

std::shared_ptr<Tovra::IPublishService>
FeaturePackImpl::GetPublishService(Ptr<Tovra::ICredentialsService> credentials)
{
    return KindEntryOf(credentials).m_Publish;
}

std::shared_ptr<Tovra::IKeyValueReporter> FeaturePackImpl::GetKeyValueReporter(int32_t index)
{
    // find adds nothing for an absent index, unlike the per-kind look-up, so a miss leaves
    // GetKeyValueReporterIndexes unchanged.
    const auto found = m_Reporters.find(index);
    return found != m_Reporters.end() ? found->second : nullptr;
}

std::vector<Tovra::Credentials::Type> FeaturePackImpl::GetServiceKinds() const
{
    std::vector<Tovra::Credentials::Type> kinds;
    kinds.reserve(m_ByKind.size());
    // A map is walked in ascending key order, so the list needs no sorting.
    for (const auto& entry : m_ByKind)
        kinds.push_back(entry.first);
    return kinds;
}

std::vector<int32_t> FeaturePackImpl::GetKeyValueReporterIndexes() const
{
    std::vector<int32_t> indexes;
    indexes.reserve(m_Reporters.size());
    for (const auto& entry : m_Reporters)
        indexes.push_back(entry.first);
    return indexes;
}

namespace Tovra
{
std::shared_ptr<IFeaturePack> CreateFeaturePack(uint32_t mask, const Tovra::SFeaturePackFactories& factories)
{
    auto pack = std::make_shared<FeaturePackImpl>();
    // The argument is a second reference to the pack, which Initialize gives up before it returns.
    if (!pack->Initialize(pack, mask, factories))
        return nullptr;
    return pack;
}
} // namespace Tovra

/*
 * Forwards game events to the analytics service that the feature pack in the scene services offers
 * at that moment. Nearly all the functions go through one helper, which looks the service up and
 * drops the event when there is none; nothing is queued for later. Properties take another route,
 * to a key/value reporter of the same pack.
 */
#include "core/Source/FeaturePack/Analytics.h"

#include "core/Source/FeaturePack/IAnalyticsService.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra
{
namespace
{
// Runs the call at once, before returning, which is why the callers' lambdas may capture their
// arguments by reference. The local pointer keeps the service alive until the call ends.
template <class TCall>
void CallAnalytics(const TCall& call)
{
    if (std::shared_ptr<IAnalyticsService> service = GetAnalyticsService())
        call(*service);
}
} // namespace

// Empty both when there is no pack and when the pack has no such service, so callers need just one
// test.
std::shared_ptr<IAnalyticsService> GetAnalyticsService()
{
    const std::shared_ptr<IFeaturePack>& featurePack = SceneServices().m_FeaturePack;
    return featurePack ? featurePack->GetAnalyticsService() : nullptr;
}

void ReportAnalyticsEvent(const char* name, const char* parameters)
{
    CallAnalytics([&](IAnalyticsService& service) { service.TrackEvent(name, parameters); });
}

void SetAnalyticsProperty(const char* name, const char* value, int32_t flags)
{
    const std::shared_ptr<IFeaturePack>& featurePack = SceneServices().m_FeaturePack;
    if (!featurePack)
        return;
    // Reporter 1 is the second of the pack's three (indexes 0 to 2). The analytics service is not
    // consulted, so a property can be set even where events are dropped.
    if (std::shared_ptr<IKeyValueReporter> reporter = featurePack->GetKeyValueReporter(1))
        reporter->SetProperty(name, value, flags);
}

void TrackLocationEntered()
{
    CallAnalytics([](IAnalyticsService& service) { service.OnLocationEntered(); });
}
void TrackMainMenuEntered()
{
    CallAnalytics([](IAnalyticsService& service) { service.MainMenuEntered(); });
}
void TrackOptionsShown()
{
    CallAnalytics([](IAnalyticsService& service) { service.OnOptionsShown(); });
}
void TrackHiddenObjectStarted(const char* name)
{
    CallAnalytics([&](IAnalyticsService& service) { service.OnHoGameStarted(name); });
}
void TrackHiddenObjectFinished(const char* name)
{
    CallAnalytics([&](IAnalyticsService& service) { service.OnHoGameFinished(name); });
}
void TrackMahjongFinished(const char* name)
{
    CallAnalytics([&](IAnalyticsService& service) { service.OnHoMahjongFinished(name); });
}
void TrackMinigameStarted(const char* name)
{
    CallAnalytics([&](IAnalyticsService& service) { service.OnMinigameStarted(name); });
}
void TrackMinigameFinished(const char* name)
{
    CallAnalytics([&](IAnalyticsService& service) { service.OnMinigameFinished(name); });
}
void TrackMinigameSkipped(const char* name)
{
    CallAnalytics([&](IAnalyticsService& service) { service.OnMinigameSkipped(name); });
}
void TrackHintUsed()
{
    CallAnalytics([](IAnalyticsService& service) { service.OnHintUsed(); });
}
// The kind is handed on unread, and nothing here matches loads with unloads: callers must pair
// them.
void TrackContentLoaded(int32_t kind, const char* name)
{
    CallAnalytics([&](IAnalyticsService& service) { service.OnGameLoaded(kind, name); });
}
void TrackContentUnloaded(int32_t kind, const char* name)
{
    CallAnalytics([&](IAnalyticsService& service) { service.OnGameUnloaded(kind, name); });
}
void TrackReportAction()
{
    CallAnalytics([](IAnalyticsService& service) { service.ReportAction(); });
}
void TrackCutsceneStarted(const char* name)
{
    CallAnalytics([&](IAnalyticsService& service) { service.OnCutsceneStarted(name); });
}
void TrackCutsceneFinished(const char* name)
{
    CallAnalytics([&](IAnalyticsService& service) { service.OnCutsceneFinished(name); });
}
// The service hears of a stop as a skip, so a cutscene that ran to its end belongs in
// TrackCutsceneFinished instead.
void TrackCutsceneStopped(const char* name)
{
    CallAnalytics([&](IAnalyticsService& service) { service.OnCutsceneSkipped(name); });
}
void TrackLinkOpened(const char* link)
{
    CallAnalytics([&](IAnalyticsService& service) { service.TrackLinkOpened(link); });
}
// Repeated calls with one id are all forwarded; no record of earlier ones is kept here.
void TrackAchievementCompleted(const char* id)
{
    CallAnalytics([&](IAnalyticsService& service) { service.TrackAchievement(id); });
}
} // namespace Tovra

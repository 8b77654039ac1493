#pragma once
// Analytics reports of game code. Each asks the feature pack the engine carries for its service anew and does
// nothing when there is none, so a game without online services calls them freely.

#include <cstdint>
#include <memory>

namespace Tovra
{
class IAnalyticsService;

std::shared_ptr<IAnalyticsService> GetAnalyticsService();
void ReportAnalyticsEvent(const char* name, const char* parameters);
void SetAnalyticsProperty(const char* name, const char* value, int32_t flags);
void TrackLocationEntered();
void TrackMainMenuEntered();
void TrackOptionsShown();
void TrackHiddenObjectStarted(const char* name);
void TrackHiddenObjectFinished(const char* name);
void TrackMahjongFinished(const char* name);
void TrackMinigameStarted(const char* name);
void TrackMinigameFinished(const char* name);
void TrackMinigameSkipped(const char* name);
void TrackHintUsed();
void TrackContentLoaded(int32_t kind, const char* name);
void TrackContentUnloaded(int32_t kind, const char* name);
void TrackReportAction();
void TrackCutsceneStarted(const char* name);
void TrackCutsceneFinished(const char* name);
void TrackCutsceneStopped(const char* name);
void TrackAchievementCompleted(const char* id);
// A link the player opened (a carousel element's).
void TrackLinkOpened(const char* link);
} // namespace Tovra

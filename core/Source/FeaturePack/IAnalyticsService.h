#pragma once
// The optional analytics service of the feature pack and its key/value reporters. The desktop feature pack
// creates neither; game code reports through the Track... functions of Analytics.h.

#include <cstdint>

namespace Tovra
{
class IAnalyticsService
{
public:
    virtual ~IAnalyticsService() = default;

    // An achievement completed, by its identifier at the online services.
    virtual void TrackAchievement(const char* id) = 0;
    // The parameter text may be null.
    virtual void TrackEvent(const char* name, const char* parameters) = 0;
    virtual void TrackLinkOpened(const char* link) = 0;
    virtual void OnLocationEntered() = 0;
    virtual void OnOptionsShown() = 0;
    virtual void OnHoGameStarted(const char* name) = 0;
    virtual void OnHoGameFinished(const char* name) = 0;
    virtual void OnHoMahjongFinished(const char* name) = 0;
    virtual void OnMinigameStarted(const char* path) = 0;
    virtual void OnMinigameFinished(const char* path) = 0;
    virtual void OnMinigameSkipped(const char* path) = 0;
    virtual void OnHintUsed() = 0;
    // A game content's kind code and name.
    virtual void OnGameLoaded(int32_t kind, const char* name) = 0;
    virtual void OnGameUnloaded(int32_t kind, const char* name) = 0;
    virtual void ReportAction() = 0;
    virtual void OnCutsceneStarted(const char* name) = 0;
    virtual void OnCutsceneFinished(const char* name) = 0;
    virtual void OnCutsceneSkipped(const char* name) = 0;
    // A main-menu hierarchy was entered.
    virtual void MainMenuEntered() = 0;
};

class IKeyValueReporter
{
public:
    virtual ~IKeyValueReporter() = default;

    virtual void SetProperty(const char* name, const char* value, int32_t flags) = 0;
};
} // namespace Tovra

#pragma once
// The optional analytics service of the feature pack and its key/value reporters. The desktop feature pack
// creates neither, so game code's reports end in the root's reporting functions.

#include <cstdint>

namespace Tovra
{
class IAnalyticsService
{
public:
    virtual ~IAnalyticsService() = default;

    virtual void ReportEvent(const char* name, const char* parameters) = 0;
    virtual void LocationEntered() = 0;
    virtual void OptionsShown() = 0;
    virtual void HiddenObjectStarted(const char* name) = 0;
    virtual void HiddenObjectFinished(const char* name) = 0;
    virtual void MahjongFinished(const char* name) = 0;
    virtual void MinigameStarted(const char* name) = 0;
    virtual void MinigameFinished(const char* name) = 0;
    virtual void MinigameSkipped(const char* name) = 0;
    virtual void HintUsed() = 0;
    virtual void ContentLoaded(int32_t kind, const char* name) = 0;
    virtual void ContentUnloaded(int32_t kind, const char* name) = 0;
    virtual void ReportAction() = 0;
    virtual void CutsceneStarted(const char* name) = 0;
    virtual void CutsceneFinished(const char* name) = 0;
    virtual void CutsceneStopped(const char* name) = 0;
    // A main-menu hierarchy was entered.
    virtual void MainMenuEntered() {}
    // An achievement completed, by its identifier at the online services.
    virtual void TrackAchievement(const char* /*id*/) {}
};

class IKeyValueReporter
{
public:
    virtual ~IKeyValueReporter() = default;

    virtual void SetProperty(const char* name, const char* value, int32_t flags) = 0;
};
} // namespace Tovra

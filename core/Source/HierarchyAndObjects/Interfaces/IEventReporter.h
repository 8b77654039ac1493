#pragma once
// Where scene and game code report the player's progress for the game's event tracking: one operation per
// kind of event, most with the reporting object's hierarchy path and some with a number. The game layer
// implements it (CEventReporter), which turns each report into a text record for the feature pack; the
// scene layer only reports through the scene services' entry.

#include <cstdint>

namespace Tovra
{
class IEventReporter
{
public:
    virtual ~IEventReporter() = default;

    virtual void ReportStartNewGame() = 0;
    virtual void ReportShowHelpDialog() = 0;
    virtual void ReportShowAchievementsDialog() = 0;
    virtual void ReportEnterLocation(const char* path) = 0;
    virtual void ReportStartHO(const char* path) = 0;
    virtual void ReportFinishHO(const char* path, int32_t data) = 0;
    virtual void ReportStartIHOS(const char* path) = 0;
    virtual void ReportFinishIHOS(const char* path, int32_t data) = 0;
    virtual void ReportHOMinigameUsed(const char* path, int32_t data) = 0;
    virtual void ReportFinishMinigame(const char* path, int32_t data) = 0;
    virtual void ReportSkipMinigame(const char* path, int32_t data) = 0;
    virtual void ReportStartMinigame(const char* path) = 0;
    virtual void ReportSkipCutscene(const char* path, int32_t data) = 0;
    virtual void ReportStartCutscene(const char* path) = 0;
    virtual void ReportShowMap(const char* path) = 0;
    virtual void ReportSkipTutorial(const char* path) = 0;
    // A named event of content; with inGame and a current game content it carries the game time.
    virtual void ReportLocationEventWithData(const char* event, const char* path, int32_t data, bool inGame) = 0;
    virtual void ReportLocationEvent(const char* event, const char* path, bool inGame) = 0;
    virtual void ReportItemCollect(const char* itemPath, const char* locationPath) = 0;
    virtual void ReportItemGoodUse(const char* itemPath, const char* locationPath, int32_t data) = 0;
    virtual void ReportUseHint(const char* path, bool flag) = 0;
    virtual void ReportOpenDiary(const char* path) = 0;
    virtual void ReportOpenStrategyGuide() = 0;
    virtual void ReportShowRatePrompt(int32_t data) = 0;
    virtual void ReportRateAction() = 0;
    virtual void ReportVoiceOversEnabledChanged(bool enabled) = 0;
    virtual void ReportLeftHandedModeChanged(bool enabled) = 0;
    virtual void ReportDifficultyChanged(int32_t difficulty) = 0;
    virtual void ReportOpenNewsletter() = 0;
    // The player's first input of the run.
    virtual void NotifyFirstInput() = 0;
};
} // namespace Tovra

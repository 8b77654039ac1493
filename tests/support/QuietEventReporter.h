/*
 * Gives the reports of IEventReporter empty bodies, so a derived class overrides just those it
 * wants to note and the rest stay silent. Nothing is stored and no argument is read, so a null
 * name or an odd number has no effect here, and calls may come in any order.
 */
#pragma once
// An event reporter that hears every report and does nothing with it, for a test's reporter to derive from
// and note only the reports it is about.

#include <cstdint>

#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"

namespace Tovra::Test
{
// Left open for derivation, unlike a finished fake. When the interface gains a pure virtual
// report, an empty override belongs here too; without it this class and the reporters derived from
// it become abstract and can no longer be created. Derived methods should be marked override, so
// that a changed signature fails to compile instead of leaving the empty body in charge.
class CQuietEventReporter : public IEventReporter
{
public:
    void ReportStartNewGame() override {}
    void ReportShowHelpDialog() override {}
    void ReportShowAchievementsDialog() override {}
    void ReportEnterLocation(const char*) override {}
    void ReportStartHO(const char*) override {}
    void ReportFinishHO(const char*, int32_t) override {}
    void ReportStartIHOS(const char*) override {}
    void ReportFinishIHOS(const char*, int32_t) override {}
    void ReportHOMinigameUsed(const char*, int32_t) override {}
    void ReportFinishMinigame(const char*, int32_t) override {}
    void ReportSkipMinigame(const char*, int32_t) override {}
    void ReportStartMinigame(const char*) override {}
    void ReportSkipCutscene(const char*, int32_t) override {}
    void ReportStartCutscene(const char*) override {}
    void ReportShowMap(const char*) override {}
    void ReportSkipTutorial(const char*) override {}
    void ReportLocationEventWithData(const char*, const char*, int32_t, bool) override {}
    void ReportLocationEvent(const char*, const char*, bool) override {}
    void ReportItemCollect(const char*, const char*) override {}
    void ReportItemGoodUse(const char*, const char*, int32_t) override {}
    void ReportUseHint(const char*, bool) override {}
    void ReportOpenDiary(const char*) override {}
    void ReportOpenStrategyGuide() override {}
    void ReportShowRatePrompt(int32_t) override {}
    void ReportRateAction() override {}
    void ReportVoiceOversEnabledChanged(bool) override {}
    void ReportLeftHandedModeChanged(bool) override {}
    void ReportDifficultyChanged(int32_t) override {}
    void ReportOpenNewsletter() override {}
    void NotifyFirstInput() override {}
};
} // namespace Tovra::Test

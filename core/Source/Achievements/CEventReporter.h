#pragma once
// Turns the player's progress into short text records for the feature pack's event tracking: the inside of
// a JSON object whose values are all quoted strings (the event, the location and object taken from a
// hierarchy path, a number, the current game content). A record goes with the game time when it belongs to
// a game (the main game or the bonus content) and without it otherwise; without a feature pack or its
// tracking service nothing is sent. The engine root creates the one reporter and hands it the project.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"

namespace Tovra
{
class CProject;
class IEventTrackingService;

class CEventReporter : public IEventReporter
{
public:
    void SetProject(const std::shared_ptr<CProject>& project) { m_Project = project; }
    std::shared_ptr<CProject> GetProject() const { return m_Project.lock(); }

    void ReportStartNewGame() override;
    void ReportShowHelpDialog() override;
    void ReportShowAchievementsDialog() override;
    void ReportEnterLocation(const char* path) override;
    void ReportStartHO(const char* path) override;
    void ReportFinishHO(const char* path, int32_t data) override;
    void ReportStartIHOS(const char* path) override;
    void ReportFinishIHOS(const char* path, int32_t data) override;
    void ReportHOMinigameUsed(const char* path, int32_t data) override;
    void ReportFinishMinigame(const char* path, int32_t data) override;
    void ReportSkipMinigame(const char* path, int32_t data) override;
    void ReportStartMinigame(const char* path) override;
    void ReportSkipCutscene(const char* path, int32_t data) override;
    void ReportStartCutscene(const char* path) override;
    void ReportShowMap(const char* path) override;
    void ReportSkipTutorial(const char* path) override;
    void ReportLocationEventWithData(const char* event, const char* path, int32_t data, bool inGame) override;
    void ReportLocationEvent(const char* event, const char* path, bool inGame) override;
    void ReportItemCollect(const char* itemPath, const char* locationPath) override;
    void ReportItemGoodUse(const char* itemPath, const char* locationPath, int32_t data) override;
    void ReportUseHint(const char* path, bool flag) override;
    void ReportOpenDiary(const char* path) override;
    void ReportOpenStrategyGuide() override;
    void ReportShowRatePrompt(int32_t data) override;
    void ReportRateAction() override;
    void ReportVoiceOversEnabledChanged(bool enabled) override;
    void ReportLeftHandedModeChanged(bool enabled) override;
    void ReportDifficultyChanged(int32_t difficulty) override;
    void ReportOpenNewsletter() override;
    void NotifyFirstInput() override;

    // The three record forms, with the content type of the moment (0 without a project).
    std::string FormatEventRecord(const char* event) const;
    std::string FormatLocationRecord(const char* event, const char* path) const;
    std::string FormatLocationDataRecord(const char* event, const char* path, int32_t data) const;
    // Sends with the game time, only in a game content (not the extras); "Empty Project!" without a project.
    void ReportGameEvent(const std::string& record) const;
    // Sends without the game time, whatever the content.
    void SendCustomRecord(const std::string& record) const;
    // The game rule when a game content is current, else the custom one.
    void ReportOrSendCustom(const std::string& record) const;

    // A path without its save prefix ("Save_1_", "SaveCE_2_"), as records name locations.
    static std::string StripSavePrefix(const std::string& path);
    // The text with quotes, backslashes and control characters escaped for a JSON string.
    static std::string EscapeJson(const std::string& text);

private:
    int32_t GetContentType() const;
    bool HasGameContent() const;
    std::string GetActiveHierarchyName() const;

    // Weak: the reporter must not keep a closed project alive.
    std::weak_ptr<CProject> m_Project;
};

// The feature pack's event-tracking service; empty without a feature pack or without the service.
std::shared_ptr<IEventTrackingService> GetEventTrackingService();
} // namespace Tovra

#pragma once
// A feature pack whose event-tracking and analytics services keep what they were given, for tests that
// check what the game reports. Install it with CSceneServiceScope on SceneServices().m_FeaturePack.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/FeaturePack/IAnalyticsService.h"
#include "core/Source/FeaturePack/IEventTrackingService.h"
#include "core/Source/FeaturePack/IFeaturePack.h"

namespace Tovra::Test
{
class CRecordingEventTracking final : public IEventTrackingService
{
public:
    void ReportSessionEvent(const std::string& sessionId, bool isNew) override
    {
        m_Sessions.emplace_back(sessionId, isNew);
    }
    void ReportEvent(const std::string& record) override { m_Untimed.push_back(record); }
    void ReportGameEvent(const std::string& record, uint32_t gameTime) override
    {
        m_Timed.emplace_back(record, gameTime);
    }
    void NotifyUserActivity() override { ++m_FirstInputs; }

    std::vector<std::pair<std::string, bool>> m_Sessions;
    std::vector<std::string> m_Untimed;
    std::vector<std::pair<std::string, uint32_t>> m_Timed;
    int m_FirstInputs = 0;
};

class CRecordingAnalytics final : public IAnalyticsService
{
public:
    void ReportEvent(const char* name, const char* parameters) override
    {
        m_Events.emplace_back(name != nullptr ? name : "");
        m_EventParameters.emplace_back(parameters != nullptr ? parameters : "");
    }
    void LocationEntered() override {}
    void OptionsShown() override { ++m_OptionsShown; }
    void HiddenObjectStarted(const char* name) override { m_HiddenObjects.push_back(std::string("start ") + name); }
    void HiddenObjectFinished(const char* name) override { m_HiddenObjects.push_back(std::string("finish ") + name); }
    void MahjongFinished(const char* name) override { m_HiddenObjects.push_back(std::string("mahjong ") + name); }
    void MinigameStarted(const char*) override {}
    void MinigameFinished(const char*) override {}
    void MinigameSkipped(const char*) override {}
    void HintUsed() override {}
    void ContentLoaded(int32_t, const char*) override {}
    void ContentUnloaded(int32_t, const char*) override {}
    void ReportAction() override {}
    void CutsceneStarted(const char*) override {}
    void CutsceneFinished(const char*) override {}
    void CutsceneStopped(const char*) override {}
    void TrackAchievement(const char* id) override { m_Achievements.emplace_back(id != nullptr ? id : ""); }

    std::vector<std::string> m_Achievements;
    std::vector<std::string> m_Events;
    // The parameter text of each of m_Events, at the same index.
    std::vector<std::string> m_EventParameters;
    int m_OptionsShown = 0;
    // The hidden-object scenes' "start", "finish" and "mahjong" reports with the scene's name.
    std::vector<std::string> m_HiddenObjects;
};

class CRecordingFeaturePack final : public IFeaturePack
{
public:
    void OnActivate() override {}
    void OnDeactivate() override {}
    void Update() override {}
    std::shared_ptr<IAnalyticsService> GetAnalyticsService() override { return m_Analytics; }
    std::shared_ptr<IKeyValueReporter> GetKeyValueReporter(int32_t) override { return {}; }
    std::shared_ptr<IEventTrackingService> GetEventTrackingService() override { return m_Tracking; }

    // Either service may be reset to stand for a pack without it.
    std::shared_ptr<CRecordingEventTracking> m_Tracking = std::make_shared<CRecordingEventTracking>();
    std::shared_ptr<CRecordingAnalytics> m_Analytics = std::make_shared<CRecordingAnalytics>();
};
} // namespace Tovra::Test

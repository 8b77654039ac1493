// The game-event reporter: the records it formats, which game contents let them through and with what
// time, and the tracking session a saved game carries.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/Achievements/CEventReporter.h"
#include "core/Source/Achievements/CEventTrackingSession.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "tests/achievements/AchievementWorld.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/RecordingFeaturePack.h"

using namespace Tovra;
using namespace Tovra::Test;

namespace
{
// A reporter of the world's project, sending to a recording feature pack.
struct SReporting
{
    SReporting() { m_Reporter.SetProject(m_World.m_Project); }

    std::shared_ptr<CRecordingFeaturePack> m_Pack = std::make_shared<CRecordingFeaturePack>();
    CSceneServiceScope<std::shared_ptr<IFeaturePack>> m_Scope{SceneServices().m_FeaturePack, m_Pack};
    SAchievementWorld m_World;
    CEventReporter m_Reporter;
    CRecordingEventTracking& Tracking() const { return *m_Pack->m_Tracking; }
};

std::string Located(const char* event, const char* location, const char* object, int content)
{
    return std::string("\"event\":\"") + event + "\",\"location\":\"" + location + "\",\"object\":\"" + object +
           "\",\"gamecontent\":\"" + std::to_string(content) + "\"";
}
} // namespace

// The save prefix goes, the path splits at its first dot; items are named within their location.
TEST(EventReporter, RecordsNameTheLocationAndObjectOfThePath)
{
    SReporting r;
    r.m_World.m_Content->SetPlayTime(7000);
    const struct
    {
        const char* m_Path;
        const char* m_Location;
        const char* m_Object;
    } rows[] = {{"Save_1_Kitchen.Door", "Kitchen", "Door"},
                {"SaveCE_2_Kitchen.Door", "Kitchen", "Door"},
                {"Save", "Save", ""},
                {"Save_1", "Save_1", ""},
                {"Hall", "Hall", ""},
                {"Hall.Shelf.Book", "Hall", "Shelf.Book"},
                {"", "", ""}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Path);
        r.Tracking().m_Timed.clear();
        r.m_Reporter.ReportEnterLocation(row.m_Path);
        ASSERT_EQ(r.Tracking().m_Timed.size(), 1u);
        EXPECT_EQ(r.Tracking().m_Timed[0].first, Located("enterlocation", row.m_Location, row.m_Object, 0));
        EXPECT_EQ(r.Tracking().m_Timed[0].second, 7000u);
    }
    r.Tracking().m_Timed.clear();
    r.m_Reporter.ReportItemCollect("Save_1_Lamp", "Kitchen");
    r.m_Reporter.ReportFinishHO("Save_1_Desk.Scene", 42);
    r.m_Reporter.ReportUseHint("Kitchen", true);
    r.m_Reporter.ReportDifficultyChanged(2);
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {Located("itemcollect", "Kitchen", "Lamp", 0), 7000},
        {"\"event\":\"finishho\",\"location\":\"Desk\",\"object\":\"Scene\",\"eventdata\":\"42\",\"gamecontent\":\"0\"",
         7000},
        {"\"event\":\"usehint\",\"location\":\"Kitchen\",\"object\":\"\",\"eventdata\":\"1\",\"gamecontent\":\"0\"", 7000},
        {"\"event\":\"difficultychanged\",\"location\":\"\",\"object\":\"\",\"eventdata\":\"2\",\"gamecontent\":\"0\"",
         7000}};
    EXPECT_EQ(r.Tracking().m_Timed, expected);
}

// A path may hold any text content gave its objects: quotes, backslashes and control characters cannot
// break the record out of its string.
TEST(EventReporter, RecordsEscapeTheTextsTheyCarry)
{
    SReporting r;
    r.m_Reporter.ReportEnterLocation("Save_1_Ann's \"Room\".Door\\Left\n\x01");
    ASSERT_EQ(r.Tracking().m_Timed.size(), 1u);
    EXPECT_EQ(r.Tracking().m_Timed[0].first,
              "\"event\":\"enterlocation\",\"location\":\"Ann's \\\"Room\\\"\",\"object\":\"Door\\\\Left\\n\\u0001\","
              "\"gamecontent\":\"0\"");
    EXPECT_EQ(CEventReporter::EscapeJson("a\tb\rc\bd\fe"), "a\\tb\\rc\\bd\\fe");
}

// Which records each content lets through, and how: the new game only in the main game at time 0, game
// records not in the extras or without content, custom ones always with the content as it is.
TEST(EventReporter, TheGameContentDecidesWhatIsSent)
{
    SReporting r;
    r.m_World.m_Content->SetPlayTime(3000);
    r.m_Reporter.ReportStartNewGame();
    ASSERT_EQ(r.Tracking().m_Timed.size(), 1u);
    EXPECT_EQ(r.Tracking().m_Timed[0],
              std::make_pair(std::string("\"event\":\"startnewgame\",\"gamecontent\":\"0\""), 0u));

    r.m_World.SetContent(EGameContentType::Bonus);
    r.m_Reporter.ReportStartNewGame();
    r.m_Reporter.ReportShowMap("Map");
    EXPECT_EQ(r.Tracking().m_Timed.size(), 2u) << "no new game in the bonus content, its map is sent";

    r.m_World.SetContent(EGameContentType::Extras);
    r.m_Reporter.ReportFinishHO("Desk", 1);
    r.m_Reporter.ReportShowHelpDialog();
    r.m_Reporter.ReportOpenNewsletter();
    EXPECT_EQ(r.Tracking().m_Timed.size(), 2u);
    EXPECT_EQ(r.Tracking().m_Untimed, std::vector<std::string>{"\"event\":\"opennewsletter\",\"gamecontent\":\"2\""});

    r.m_World.SetContent(EGameContentType::None);
    r.m_Reporter.ReportShowHelpDialog();
    r.m_Reporter.ReportLocationEvent("foundkey", "Hall.Key", true);
    EXPECT_EQ(r.Tracking().m_Untimed.size(), 3u) << "without content the custom rule sends";
    EXPECT_EQ(r.Tracking().m_Untimed[2], Located("foundkey", "Hall", "Key", 4));
    EXPECT_EQ(r.Tracking().m_Timed.size(), 2u);
}

// Without a project the game records are dropped with a warning; no feature pack, nothing at all.
TEST(EventReporter, WithoutProjectOrServiceNothingGoesOut)
{
    auto pack = std::make_shared<CRecordingFeaturePack>();
    CSceneServiceScope<std::shared_ptr<IFeaturePack>> scope(SceneServices().m_FeaturePack, pack);
    CEventReporter reporter;
    CCapturedLog log;
    reporter.ReportEnterLocation("Kitchen.Door");
    EXPECT_EQ(log.CountLine("Empty Project!"), 1);
    EXPECT_TRUE(pack->m_Tracking->m_Timed.empty());
    reporter.ReportOpenNewsletter();
    EXPECT_EQ(pack->m_Tracking->m_Untimed, std::vector<std::string>{"\"event\":\"opennewsletter\",\"gamecontent\":\"0\""});

    // A pack without event tracking: the reports have nowhere to go.
    auto withoutTracking = std::make_shared<CRecordingFeaturePack>(FeaturePackService::All & ~FeaturePackService::EventTracking);
    ASSERT_EQ(withoutTracking->GetEventTrackingService(), nullptr);
    SceneServices().m_FeaturePack = withoutTracking;
    reporter.ReportOpenNewsletter();
    reporter.NotifyFirstInput();
    EXPECT_EQ(pack->m_Tracking->m_Untimed.size(), 1u);
    EXPECT_EQ(pack->m_Tracking->m_FirstInputs, 0);
    SceneServices().m_FeaturePack.reset();
    reporter.ReportEnterLocation("Kitchen.Door");
    EXPECT_EQ(log.CountLine("Empty Project!"), 1) << "without a feature pack nothing is even tried";
}

// A fast-forward's cut-scene skips are not the player's; the first input reaches the service.
TEST(EventReporter, FastForwardSkipsAreNotReportedAndTheFirstInputIs)
{
    SReporting r;
    r.m_World.m_Project->FastForward(nullptr, false);
    r.m_Reporter.ReportSkipCutscene("Intro.Movie", 1);
    EXPECT_TRUE(r.Tracking().m_Timed.empty());
    r.m_World.m_Project->StopFastForward();
    r.m_Reporter.ReportSkipCutscene("Intro.Movie", 1);
    EXPECT_EQ(r.Tracking().m_Timed.size(), 1u);
    r.m_Reporter.NotifyFirstInput();
    EXPECT_EQ(r.Tracking().m_FirstInputs, 1);
}

// A session made for a new game is announced as new; loaded back, the same identifier is announced as
// known.
TEST(EventTrackingSession, IsMadeOnceAndAnnouncedAgainAfterEveryLoad)
{
    SReporting r;
    auto session = r.m_World.Make<CEventTrackingSession>(CEventTrackingSession::kObjectName, r.m_World.m_Root);
    const std::string id = session->GetSessionId();
    EXPECT_EQ(std::count(id.begin(), id.end(), ':'), 10) << id;
    ASSERT_EQ(r.Tracking().m_Sessions.size(), 1u);
    EXPECT_EQ(r.Tracking().m_Sessions[0], std::make_pair(id, true));

    auto loaded = DynamicCast<CEventTrackingSession>(r.m_World.m_Hierarchy->CloneObject(session, r.m_World.m_Root));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetSessionId(), id);
    ASSERT_EQ(r.Tracking().m_Sessions.size(), 2u);
    EXPECT_EQ(r.Tracking().m_Sessions[1], std::make_pair(id, false));
}

// The online services' actions: event reports, log-in and posting, score submission, rating and its prompt,
// the strategy-guide dialog and the newsletter; without a pack (the desktop), with recorded services, and
// while the game fast-forwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/BuildSettings/CBuildSettings.h"
#include "core/Source/FeaturePack/FeaturePackImpl/SharedPreferences.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/FeaturePack/Objects/Actions/AccountActions.h"
#include "core/Source/FeaturePack/Objects/Actions/NewsletterActions.h"
#include "core/Source/FeaturePack/Objects/Actions/RatingActions.h"
#include "core/Source/FeaturePack/Objects/Actions/ReportActions.h"
#include "core/Source/FeaturePack/Objects/Actions/ScoreActions.h"
#include "core/Source/FeaturePack/Objects/Dialogs/CFPZPHStrategyGuideDialog.h"
#include "core/Source/FeaturePack/Objects/FeaturePackObjects.h"
#include "core/Source/FeaturePack/Objects/Widgets/CFPZPHNewsletterButton.h"
#include "core/Source/GameObjects/Achievements/CAchievementItemPanel.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/Interfaces/ILoadInfo.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Localization/CLocaleSystem.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CLabel.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "platform/Source/Host/IHost.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/QuietEventReporter.h"
#include "tests/support/RecordingFeaturePack.h"
#include "tests/support/SceneEnvironmentScope.h"

namespace Tovra::Test
{
namespace
{
// The reports that reach the game's event tracking, as "operation event path data session" lines; a path
// that is no text at all reads "(none)".
class CNotedReports final : public CQuietEventReporter
{
public:
    // The reports without parameters leave one fixed word each, so a test can compare the whole
    // list at once and see order, repeats and gaps.
    void ReportShowHelpDialog() override { m_Lines.push_back("help"); }
    void ReportShowAchievementsDialog() override { m_Lines.push_back("achievements"); }
    void ReportOpenStrategyGuide() override { m_Lines.push_back("guide"); }
    void ReportRateAction() override { m_Lines.push_back("rate"); }
    void ReportOpenNewsletter() override { m_Lines.push_back("newsletter"); }
    void ReportLocationEvent(const char* event, const char* path, bool inGame) override
    {
        // The session mark is added only when inGame is true: "found" with path P gives "event
        // found P", or "event found P session".
        m_Lines.push_back(std::string("event ") + event + " " + Path(path) + (inGame ? " session" : ""));
    }
    void ReportLocationEventWithData(const char* event, const char* path, int32_t data, bool inGame) override
    {
        // The number stands between the path and the session mark, so -7 in a session reads "event
        // found P -7 session". A line without a number therefore came through ReportLocationEvent.
        m_Lines.push_back(std::string("event ") + event + " " + Path(path) + " " + std::to_string(data) +
                          (inGame ? " session" : ""));
    }
    std::vector<std::string> m_Lines;

private:
    // A std::string must not be built from a null pointer, and the separate text lets a test tell
    // no path from an empty one.
    static std::string Path(const char* path) { return path != nullptr ? path : "(none)"; }
};

// A project whose fast-forward state is a plain switch, for actions that ask the project. The
// hierarchy's own FastForward is another route, which CServicesFastForwardTicker covers.
class CFastForwardProject final : public CProject
{
public:
    bool IsFastForward() const override { return m_FastForward; }
    bool m_FastForward = false;
};

// The build's load information with a rate-prompt mode the test sets.
class CModeLoadInfo final : public ILoadInfo
{
public:
    // Loading reports success without reading the stream; the tests write their values straight
    // into m_Build.
    bool Load(const std::shared_ptr<IStreamReader>&) override { return true; }
    bool LoadForDevice(const std::shared_ptr<CBuildSettings_Build>&, const std::string&,
                       const std::string&) override
    {
        return true;
    }
    bool IsLoaded() const override { return true; }
    // Hands out the same object the test writes to, so a changed mode, or m_Build reset to null,
    // shows at the next request.
    std::shared_ptr<CBuildSettings_LoadInfo> GetLoadInfo() const override { return m_Build; }
    std::shared_ptr<CBuildSettings_ResSetLoadInfo> GetResSetLoadInfo() const override { return {}; }
    std::shared_ptr<CBuildSettings_LoadInfo> m_Build = std::make_shared<CBuildSettings_LoadInfo>();
};

class CModeEnvironment final : public CQuietSceneEnvironment
{
public:
    // The argument is ignored, so a caller gets the same load information whichever value it
    // passes.
    std::shared_ptr<ILoadInfo> GetLoadInfo(bool) override { return m_LoadInfo; }
    std::shared_ptr<CModeLoadInfo> m_LoadInfo = std::make_shared<CModeLoadInfo>();
};

} // namespace

// Animates until a fast-forward runs it on, then fires its "Tick" list in the middle of the fast-forward.
class CServicesFastForwardTicker final : public CHierarchyObject
{
    TV_RTTI_CLASS(CServicesFastForwardTicker, CHierarchyObject)

public:
    // Reports an animation until FastForward has run, which gives the hierarchy's fast-forward
    // something to run on. The remaining time is not written, so the caller's own value stands.
    bool IsAnimating(float&) override { return !m_Done; }
    void FastForward() override
    {
        // Set before the list fires, so that an action asking during the firing already finds the
        // animation over. If it stayed false, IsAnimating would go on returning true.
        m_Done = true;
        FireActions("Tick");
    }
    bool m_Done = false;
};
TV_RTTI_IMPLEMENT(CServicesFastForwardTicker, 0)
bool CServicesFastForwardTicker::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The name must match the text given to FireActions above and the list name the tests use when
    // they attach actions.
    type->AddField(SetFieldFlags(CreateField("Events", "Tick"), kFieldCustom));
    return true;
}

// An achievement panel whose record of the post the test decides.
class CServicesPostedPanel final : public CAchievementItemPanel
{
    TV_RTTI_CLASS(CServicesPostedPanel, CAchievementItemPanel)

public:
    bool StorePost() override
    {
        // Counted before the answer is given, so a test can tell a panel that refused from a panel
        // that was not asked.
        ++m_Stored;
        return m_Answer;
    }
    bool m_Answer = true;
    int m_Stored = 0;
};
TV_RTTI_IMPLEMENT(CServicesPostedPanel, 0)
bool CServicesPostedPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
// Turns literals into strings so that a whole journal is compared in one expectation, its length
// and order included.
std::vector<std::string> Lines(std::initializer_list<const char*> lines)
{
    return {lines.begin(), lines.end()};
}
} // namespace

// Common ground for the service tests: no pack at the start, a reporter that takes notes, and a
// project with a switchable fast-forward. SceneServices is shared with other tests, so the three
// slots changed here are saved when the fixture is constructed and put back in TearDown.
class OnlineServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts without a pack even if an earlier one was in place, so a test that wants services
        // has to call UsePack.
        SceneServices().m_FeaturePack.reset();
        SceneServices().m_EventReporter = m_Reports;
        m_H->SetProject(m_Project);
    }
    void TearDown() override
    {
        // The fixture's members outlive TearDown, so the hierarchy is taken down after the
        // services have been put back.
        SceneServices().m_FeaturePack = m_PreviousPack;
        SceneServices().m_EventReporter = m_PreviousReporter;
        SceneServices().m_LocaleSystem = m_PreviousLocale;
    }
    // Installs a new recorder in place of the current pack, so a second call starts with an empty
    // journal. The mask chooses its services, and the returned pointer is the way to its journal
    // and recorded objects.
    std::shared_ptr<CRecordingFeaturePack> UsePack(uint32_t mask = FeaturePackService::All)
    {
        auto pack = std::make_shared<CRecordingFeaturePack>(mask);
        SceneServices().m_FeaturePack = pack;
        return pack;
    }

    std::shared_ptr<CNotedReports> m_Reports = std::make_shared<CNotedReports>();
    std::shared_ptr<CFastForwardProject> m_Project = std::make_shared<CFastForwardProject>();
    SActionsHierarchy m_H;
    // These three are filled by member initialisers, which run before SetUp. Reading them at the
    // end of SetUp would save the fixture's own values and lose the previous ones.
    std::shared_ptr<IFeaturePack> m_PreviousPack = SceneServices().m_FeaturePack;
    std::shared_ptr<IEventReporter> m_PreviousReporter = SceneServices().m_EventReporter;
    std::shared_ptr<ILocaleSystem> m_PreviousLocale = SceneServices().m_LocaleSystem;
};

// ---- Reports -------------------------------------------------------------------------------------------

TEST_F(OnlineServices, OnlyReportIdTwoReachesTheAnalyticsService)
{
    // The same checks run for the base action and for CFPZPHReportAction, which derives from it
    // and must answer alike.
    for (const bool publisher : {false, true})
    {
        SCOPED_TRACE(publisher ? "CFPZPHReportAction" : "CFPReportAction");
        std::shared_ptr<CFPReportAction> report =
            publisher ? m_H.Make<CFPZPHReportAction>("Zph") : m_H.Make<CFPReportAction>("Report");
        // The first round leaves its recorder in place. It has to go, or the second round's firing
        // without a service would find one.
        SceneServices().m_FeaturePack.reset();
        // These ids are refused while no pack is set, so the refusal comes from the id and not
        // from a missing service.
        for (const int32_t id : {0, 1, 3})
        {
            report->SetActionId(id);
            CCapturedLog log;
            EXPECT_FALSE(report->FireAction());
            EXPECT_EQ(log.CountLine("ReportAction: Unknown Action ID."), 1) << id;
        }
        report->SetActionId(2);
        {
            CCapturedLog log;
            EXPECT_TRUE(report->FireAction()) << "no service still counts as done";
            EXPECT_TRUE(log.Lines().empty());
        }
        std::shared_ptr<CRecordingFeaturePack> pack = UsePack();
        EXPECT_TRUE(report->FireAction());
        report->SetActionId(0);
        EXPECT_FALSE(report->FireAction());
        // One entry for two firings: id 2 reached the service and id 0 did not. Each round has its
        // own recorder, so nothing carries over from the round before.
        EXPECT_EQ(pack->m_Journal, Lines({"Analytics.ReportAction"}));
    }
}

TEST_F(OnlineServices, ThePublishersReportLogsTheArgumentsText)
{
    auto locale = std::make_shared<CLocaleSystem>(nullptr);
    locale->SetEntryText("REPORT_DESK_DONE", "The desk is searched.");
    SceneServices().m_LocaleSystem = locale;
    auto report = m_H.Make<CFPK7ReportAction>("K7");
    // The argument is a key with an entry, an empty text and a text without an entry. Only the
    // first is replaced by the entry's text; the other two are logged as they stand.
    const struct
    {
        const char* m_Argument;
        const char* m_Line;
    } cases[] = {
        {"REPORT_DESK_DONE", "Reporting (K7): The desk is searched."},
        {"", "Reporting (K7): "},
        {"not a key", "Reporting (K7): not a key"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Argument);
        report->SetArgument(c.m_Argument);
        CCapturedLog log;
        EXPECT_TRUE(report->FireAction());
        EXPECT_EQ(log.CountLine(c.m_Line), 1);
    }
    // The argument is still "not a key", which succeeded a moment ago, so the failure below comes
    // from the missing locale system alone.
    SceneServices().m_LocaleSystem.reset();
    CCapturedLog log;
    EXPECT_FALSE(report->FireAction());
    EXPECT_EQ(log.CountLine("Reporting (K7) failed. No locale service."), 1);
    // The colon tells the two lines apart: a report begins "Reporting (K7): " and the failure
    // "Reporting (K7) failed".
    EXPECT_FALSE(log.Has("Reporting (K7): "));
}

TEST_F(OnlineServices, ACustomEventCarriesItsDataAndTheObjectsPath)
{
    auto holder = m_H.Make<CActionsEventHolder>("Desk");
    auto report = m_H.Make<CFPReportCustomEventAction>("Custom");
    EditFieldText(*report, "Event Name", "found");
    EditFieldText(*report, "Object", GuidText(*holder));
    // Data is text read as a number up to the first character that does not fit: "42" gives 42, "
    // -7x" gives -7 and "abc" gives 0. Empty text is not 0 but no data, and takes the report
    // without a number. The line is a std::string because the object's path is known only at run
    // time.
    const struct
    {
        const char* m_Data;
        const char* m_Session;
        std::string m_Line;
    } cases[] = {
        {"42", "0", "event found " + holder->GetPath() + " 42"},
        {"abc", "0", "event found " + holder->GetPath() + " 0"},
        {"  -7x", "1", "event found " + holder->GetPath() + " -7 session"},
        {"", "0", "event found " + holder->GetPath()},
        {"", "1", "event found " + holder->GetPath() + " session"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Data);
        // The notes pile up over the firings, so they are emptied before each case to leave a
        // single line.
        m_Reports->m_Lines.clear();
        EditFieldText(*report, "Data", c.m_Data);
        EditFieldText(*report, "Is Session Event", c.m_Session);
        EXPECT_TRUE(report->FireAction());
        EXPECT_EQ(m_Reports->m_Lines, std::vector<std::string>{c.m_Line});
    }
    // A deleted object sends no path at all.
    m_H->DestroyObject(holder);
    // The test's own reference is dropped as well, so that it does not keep the destroyed object
    // alive.
    holder.reset();
    m_Reports->m_Lines.clear();
    EditFieldText(*report, "Data", "5");
    EditFieldText(*report, "Is Session Event", "0");
    EXPECT_TRUE(report->FireAction());
    EXPECT_EQ(m_Reports->m_Lines, Lines({"event found (none) 5"}));
    // Without a reporter the action is done all the same.
    SceneServices().m_EventReporter.reset();
    EXPECT_TRUE(report->FireAction());
}

TEST_F(OnlineServices, TheDialogReportsNameTheirEvent)
{
    std::vector<std::shared_ptr<CActionLogic>> actions = {
        m_H.Make<CFPReportShowHelpDialogAction>("Help"),
        m_H.Make<CFPReportShowAchievementsDialogAction>("Ach"),
        m_H.Make<CFPReportOpenStrategyGuideAction>("Guide")};
    for (const std::shared_ptr<CActionLogic>& action : actions)
        EXPECT_TRUE(action->FireAction());
    // The lines follow the order of the actions vector, so the two lists have to be changed
    // together.
    EXPECT_EQ(m_Reports->m_Lines, Lines({"help", "achievements", "guide"}));
    // A hint's dry run reaches no receiver.
    {
        SDryRunReset dryRun;
        CActionLogic::SetFakeFireMode(true);
        for (const std::shared_ptr<CActionLogic>& action : actions)
            EXPECT_TRUE(action->FireAction());
    }
    // Still the three lines from the real firings: the dry run returned true for each action and
    // added nothing.
    EXPECT_EQ(m_Reports->m_Lines.size(), 3u);
    SceneServices().m_EventReporter.reset();
    for (const std::shared_ptr<CActionLogic>& action : actions)
        EXPECT_TRUE(action->FireAction());
}

TEST_F(OnlineServices, ASignificantEventNeedsTheRatingServiceButNotWhileFastForwarding)
{
    auto notify = m_H.Make<CFPNotifyAboutSignificantEventAction>("Notify");
    EXPECT_FALSE(notify->FireAction()) << "no service";
    // While the project fast-forwards the action counts as done with or without a service: first
    // without a pack, then with one whose journal stays empty.
    m_Project->m_FastForward = true;
    EXPECT_TRUE(notify->FireAction());
    std::shared_ptr<CRecordingFeaturePack> pack = UsePack();
    EXPECT_TRUE(notify->FireAction());
    EXPECT_TRUE(pack->m_Journal.empty()) << "a fast-forward asks for no service";
    m_Project->m_FastForward = false;
    EXPECT_TRUE(notify->FireAction());
    EditFieldText(*notify, "Can prompt", "0");
    EXPECT_TRUE(notify->FireAction());
    // The number at the end is the "Can prompt" field. The first firing came before the edit, so
    // its 1 is the field's default.
    EXPECT_EQ(pack->m_Journal,
              Lines({"RateMyApp.NotifySignificantEvent 1", "RateMyApp.NotifySignificantEvent 0"}));
}

// ---- Log-in and posting --------------------------------------------------------------------------------

TEST_F(OnlineServices, ALogInWithoutItsServiceFailsAlikeEachTime)
{
    auto login = m_H.Make<CFPServiceLoginAction>("Login");
    EditFieldText(*login, "Service", "2");
    std::shared_ptr<CActionsProbe> failed = m_H.Probe(login, "On Failure Actions");
    std::shared_ptr<CActionsProbe> succeeded = m_H.Probe(login, "On Success Actions");
    // The second round shows that a failure leaves no log-in in progress, which would make the
    // next firing skip. The failure list fires in each round, so its count equals the round.
    for (int round = 1; round <= 2; ++round)
    {
        CCapturedLog log;
        EXPECT_FALSE(login->FireAction());
        EXPECT_EQ(log.CountLine("FPServiceLoginAction Error: Unable to get CredentialsService for Type=2"),
                  1);
        EXPECT_EQ(failed->m_Fired, round);
        EXPECT_FALSE(login->IsLoginInProgress());
    }
    EXPECT_EQ(succeeded->m_Fired, 0);
    auto logout = m_H.Make<CFPServiceLogoutAction>("Logout");
    EditFieldText(*logout, "Service", "2");
    CCapturedLog log;
    EXPECT_FALSE(logout->FireAction());
    EXPECT_EQ(log.CountLine("FPServiceLogoutAction Error: Unable to get CredentialsService for Type=2"), 1);
}

TEST_F(OnlineServices, ALogInWaitsForItsAnswerAndKeysTheLabel)
{
    std::shared_ptr<CRecordingFeaturePack> pack = UsePack();
    auto label = m_H.Make<CLabel>("Name");
    auto login = m_H.Make<CFPServiceLoginAction>("Login");
    EditFieldText(*login, "Service", "2");
    EditFieldText(*login, "Username Label", GuidText(*label));
    std::shared_ptr<CActionsProbe> failed = m_H.Probe(login, "On Failure Actions");
    std::shared_ptr<CActionsProbe> succeeded = m_H.Probe(login, "On Success Actions");
    // The service is made on the first request; a deferred answer keeps the log-in in progress.
    ASSERT_TRUE(pack->GetCredentialsService(Credentials::TypeFacebook));
    std::shared_ptr<CRecordingCredentials> credentials = pack->m_Credentials.at(2);
    credentials->m_DeferLogin = true;
    credentials->m_UserName = "Ann";
    // True means only that the request went out. The result comes later through m_PendingLogin,
    // which the test calls itself.
    EXPECT_TRUE(login->FireAction());
    EXPECT_TRUE(login->IsLoginInProgress());
    {
        CCapturedLog log;
        // The firing during the wait is refused but leaves the first request intact, as its
        // callback still completes below.
        EXPECT_FALSE(login->FireAction());
        EXPECT_EQ(log.CountLine("FPServiceLoginAction: Login Already in progress, skipping."), 1);
    }
    ASSERT_TRUE(credentials->m_PendingLogin);
    credentials->m_PendingLogin(true, "Ann");
    EXPECT_FALSE(login->IsLoginInProgress());
    EXPECT_EQ(label->GetText(), "Ann");
    EXPECT_EQ(succeeded->m_Fired, 1);
    EXPECT_EQ(failed->m_Fired, 0);

    // An answer inside Login clears the flag before the firing returns; a refusal fires the failures.
    credentials->m_DeferLogin = false;
    credentials->m_LoginSucceeds = false;
    CCapturedLog log;
    // The firing returns true although the log-in is denied: the return value stands for the
    // request, and the failure list carries the result.
    EXPECT_TRUE(login->FireAction());
    EXPECT_FALSE(login->IsLoginInProgress());
    EXPECT_EQ(log.CountLine("FPServiceLoginAction::LoginCallback Error message: denied"), 1);
    EXPECT_EQ(failed->m_Fired, 1);
    EXPECT_EQ(succeeded->m_Fired, 1);
}

TEST_F(OnlineServices, ALogInAnswerAfterTheActionIsGoneReachesNothing)
{
    std::shared_ptr<CRecordingFeaturePack> pack = UsePack();
    ASSERT_TRUE(pack->GetCredentialsService(Credentials::TypeGameCenter));
    pack->m_Credentials.at(1)->m_DeferLogin = true;
    auto login = m_H.Make<CFPServiceLoginAction>("Login");
    EditFieldText(*login, "Service", "1");
    EXPECT_TRUE(login->FireAction());
    // A weak pointer watches the action without keeping it alive. Once it has expired the action
    // is really gone, and only then does the late answer test anything.
    std::weak_ptr<CFPServiceLoginAction> watched = login;
    m_H->DestroyObject(login);
    login.reset();
    ASSERT_TRUE(watched.expired());
    CCapturedLog log;
    // The recorder still holds the callback and calls it after the action's end. The callback must
    // neither touch the freed action nor have kept it alive; the latter would already have failed
    // the check on the weak pointer.
    pack->m_Credentials.at(1)->m_PendingLogin(true, "Ann");
    EXPECT_FALSE(log.Has("FPServiceLoginAction::LoginCallback"));
}

TEST_F(OnlineServices, APostNamesTheUserWhereverTheMessageAsks)
{
    auto locale = std::make_shared<CLocaleSystem>(nullptr);
    // The placeholder stands twice, so a replacement that stopped after the first one would show
    // in the published text.
    locale->SetEntryText("POST_TEXT", "[Username] found it, well done [Username]!");
    SceneServices().m_LocaleSystem = locale;
    auto post = m_H.Make<CFPPostToFacebookAction>("Post");
    EditFieldText(*post, "Message", "POST_TEXT");
    std::shared_ptr<CActionsProbe> failed = m_H.Probe(post, "On Failure Actions");
    std::shared_ptr<CActionsProbe> succeeded = m_H.Probe(post, "On Success Actions");
    {
        CCapturedLog log;
        EXPECT_FALSE(post->FireAction());
        EXPECT_EQ(
            log.CountLine("FPPostToFacebookAction Error: Unable to get CredentialsService for Facebook"), 1);
    }
    {
        // Only the publish bit is cleared, so the credentials are found and the error comes from
        // the step after them.
        UsePack(FeaturePackService::All & ~FeaturePackService::Publish);
        CCapturedLog log;
        EXPECT_FALSE(post->FireAction());
        EXPECT_EQ(log.CountLine("FPPostToFacebookAction Error: Unable to get PublishService"), 1);
    }
    std::shared_ptr<CRecordingFeaturePack> pack = UsePack();
    ASSERT_TRUE(pack->GetCredentialsService(Credentials::TypeFacebook));
    pack->m_Credentials.at(2)->m_UserName = "Ann";
    EXPECT_TRUE(post->FireAction());
    EXPECT_EQ(pack->m_Journal, Lines({"Publish2.Publish Ann found it, well done Ann!"}));
    // Without an achievement panel no list hears the answer, whatever it is.
    pack->m_Publish.at(2)->m_Accepts = false;
    EXPECT_FALSE(post->FireAction());
    // Zero covers four firings: no credentials, no publish service, an accepted post and a refused
    // one.
    EXPECT_EQ(failed->m_Fired, 0);
    EXPECT_EQ(succeeded->m_Fired, 0);
}

TEST_F(OnlineServices, APostWithAnAchievementPanelFiresItsListsByTheAnswer)
{
    std::shared_ptr<CRecordingFeaturePack> pack = UsePack();
    // The services are asserted first because at(2) throws when there is no entry for that kind.
    ASSERT_TRUE(pack->GetCredentialsService(Credentials::TypeFacebook));
    ASSERT_TRUE(pack->GetPublishService(pack->m_Credentials.at(2)));
    auto panel = m_H.Make<CServicesPostedPanel>("Panel");
    auto post = m_H.Make<CFPPostToFacebookAction>("Post");
    EditFieldText(*post, "Message", "plain");
    EditFieldText(*post, "Achievement", GuidText(*panel));
    std::shared_ptr<CActionsProbe> failed = m_H.Probe(post, "On Failure Actions");
    std::shared_ptr<CActionsProbe> succeeded = m_H.Probe(post, "On Success Actions");
    // The last three columns are running totals, as neither the probes nor the panel are reset
    // between rows. Row two adds a success-free failure and a store call, from 1, 0, 1 to 1, 1, 2;
    // row three adds only a failure, to 1, 2, 2.
    const struct
    {
        bool m_Accepted;
        bool m_Stored;
        int m_Successes;
        int m_Failures;
        int m_StoreCalls;
    } cases[] = {
        {true, true, 1, 0, 1},  // posted and recorded on the panel
        {true, false, 1, 1, 2}, // posted, but the panel could not record it
        {false, true, 1, 2, 2}, // refused: the panel is not asked
    };
    for (const auto& c : cases)
    {
        pack->m_Publish.at(2)->m_Accepts = c.m_Accepted;
        panel->m_Answer = c.m_Stored;
        // The return value follows the service alone: in row two it is true although the failure
        // list fires.
        EXPECT_EQ(post->FireAction(), c.m_Accepted);
        EXPECT_EQ(succeeded->m_Fired, c.m_Successes);
        EXPECT_EQ(failed->m_Fired, c.m_Failures);
        EXPECT_EQ(panel->m_Stored, c.m_StoreCalls);
    }
}

TEST_F(OnlineServices, APostOnceIsRememberedOnlyWhenTheServiceTookIt)
{
    IHost* host = SceneServices().m_Host;
    ASSERT_NE(host, nullptr);
    // The save folder belongs to the shared host, so it is remembered here and given back at the
    // end for the tests that follow.
    const std::string previousFolder = host->GetUserDataFolder();
    const std::filesystem::path folder = std::filesystem::absolute("online_services_data");
    // A folder left from an earlier run could already hold DeskDone, and the first firing would
    // then skip instead of posting.
    std::filesystem::remove_all(folder);
    host->SetSaveFolderName(folder.string() + "/");
    // Closing the store makes its next use open it in the folder that is set by then. The test
    // does this at each change of folder.
    CloseSharedPreferencesStore();

    std::shared_ptr<CRecordingFeaturePack> pack = UsePack();
    ASSERT_TRUE(pack->GetCredentialsService(Credentials::TypeFacebook));
    ASSERT_TRUE(pack->GetPublishService(pack->m_Credentials.at(2)));
    auto post = m_H.Make<CFPPostOnceToFacebookAction>("Once");
    EditFieldText(*post, "Key", "DeskDone");
    EditFieldText(*post, "Message", "plain [Username]");
    // Opened under the action's own name so that the test reads the record the action writes. The
    // entry inside it is named by the "Key" field.
    const std::shared_ptr<SharedPreferences> stored = CreateSharedPreferences("FPPostOnceToFacebookAction");
    ASSERT_TRUE(stored);

    pack->m_Publish.at(2)->m_Accepts = false;
    EXPECT_FALSE(post->FireAction());
    EXPECT_FALSE(stored->GetBool("DeskDone", false)) << "a rejected post is tried again next time";
    pack->m_Publish.at(2)->m_Accepts = true;
    EXPECT_TRUE(post->FireAction());
    EXPECT_TRUE(stored->GetBool("DeskDone", false));
    {
        CCapturedLog log;
        // A post already made counts as done, so the firing returns true although nothing is sent.
        EXPECT_TRUE(post->FireAction());
        EXPECT_EQ(log.CountLine("Message has already been posted before. Skipping."), 1);
    }
    // Two posts for three firings, the refused one and the accepted one. The test has set no user
    // name, and the recorder's "player" fills the placeholder.
    EXPECT_EQ(pack->m_Journal, Lines({"Publish2.Publish plain player", "Publish2.Publish plain player"}));

    // A folder the store cannot open leaves the action without preferences.
    CloseSharedPreferencesStore();
    host->SetSaveFolderName("/proc/tovra-no-such-folder/");
    {
        CCapturedLog log;
        // DeskDone was recorded in the earlier folder, yet the action fails and does not skip,
        // because without preferences it has no record to read.
        EXPECT_FALSE(post->FireAction());
        EXPECT_EQ(log.CountLine("Failed to Post to Facebook (Once). Shared preferences are not available."),
                  1);
    }
    CloseSharedPreferencesStore();
    host->SetSaveFolderName(previousFolder);
}

TEST_F(OnlineServices, NoAccountActionLeavesTheGameWhileTheHierarchyFastForwards)
{
    std::shared_ptr<CRecordingFeaturePack> pack = UsePack();
    // The actions hang in the ticker's list, so they fire from inside the hierarchy's
    // fast-forward. The project's own switch stays off throughout, which keeps the two routes
    // apart.
    auto ticker = m_H.Make<CServicesFastForwardTicker>("Ticker");
    m_H.Add<CFPServiceLoginAction>(ticker, "Tick", "Login");
    m_H.Add<CFPServiceLogoutAction>(ticker, "Tick", "Logout");
    m_H.Add<CFPPostToFacebookAction>(ticker, "Tick", "Post");
    m_H.Add<CFPPostOnceToFacebookAction>(ticker, "Tick", "Once");
    m_H.Add<CFPRateAction>(ticker, "Tick", "Rate");
    m_H.Add<CFPBanRateAction>(ticker, "Tick", "Ban");
    // Placed behind the six actions, so its single firing shows that the list ran through to the
    // end.
    std::shared_ptr<CActionsProbe> after = m_H.Probe(ticker, "Tick", "ZLast");
    m_H->FastForward(nullptr);
    ASSERT_TRUE(ticker->m_Done);
    EXPECT_EQ(after->m_Fired, 1) << "every action reported done";
    EXPECT_TRUE(pack->m_Journal.empty());
    EXPECT_FALSE(pack->m_RateMyApp->m_Rated);
    EXPECT_FALSE(pack->m_RateMyApp->m_Banned);
}

// ---- Scores ---------------------------------------------------------------------------------------------

TEST_F(OnlineServices, AScoreMustReachItsThresholdAndThenWalksItsServices)
{
    auto submit = m_H.Make<CFPSubmitScoreAction>("Submit");
    m_H.Add<CFPServiceIdPair>(submit, "Services", "GameCenter");
    // An entry that is not a CFPServiceIdPair is put among the pairs to show that the walk passes
    // over it.
    m_H.Add<CActionsProbe>(submit, "Services", "NotAPair");
    // This pair is made under an object named "Services" below the action and not through Add. It
    // has to be found too, which brings the walk to 2.
    m_H.Make<CFPServiceIdPair>("Steam", m_H.Make<CHierarchyObject>("Services", submit));
    // A score equal to the threshold passes, as 100 against 100 shows. The last row uses the ends
    // of the 32-bit range: their difference, 4294967295, does not fit 32 bits, so comparing by
    // subtraction in that width would go wrong.
    const struct
    {
        const char* m_Score;
        const char* m_Threshold;
        const char* m_Warning; // null: none, the services are walked
    } cases[] = {
        {"50", "100", "Submit: Score 50 is lower than treshold 100. Result is ignored."},
        {"100", "100", nullptr},
        {"-1", "0", "Submit: Score -1 is lower than treshold 0. Result is ignored."},
        {"2147483647", "-2147483648", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Score);
        EditFieldText(*submit, "Score", c.m_Score);
        EditFieldText(*submit, "Threshold", c.m_Threshold);
        // A rejected score must leave the earlier count alone. Row three starts with the 2 that
        // row two left and has to keep it.
        const int32_t walkedBefore = submit->GetLastWalkedServices();
        CCapturedLog log;
        // The result is false in each row, so it cannot tell a rejected score from a walked one;
        // the log and the walk count do.
        EXPECT_FALSE(submit->FireAction()) << "no leaderboard takes it in this build";
        if (c.m_Warning != nullptr)
        {
            EXPECT_EQ(log.CountLine(c.m_Warning), 1);
            EXPECT_EQ(submit->GetLastWalkedServices(), walkedBefore) << "a rejected score walks nothing";
        }
        else
        {
            EXPECT_FALSE(log.Has("Submit: Score"));
            EXPECT_EQ(submit->GetLastWalkedServices(), 2) << "both pairs, not the probe";
        }
    }
}

TEST_F(OnlineServices, PlayTimesAreScoresWhileTheirObjectsLive)
{
    auto hoTime = m_H.Make<CFPSubmitHOTimeAction>("HOTime");
    auto minigameTime = m_H.Make<CFPSubmitMinigameTimeAction>("MGTime");
    const struct
    {
        std::shared_ptr<CFPBaseSubmitScoreAction> m_Action;
        const char* m_Error;
    } unset[] = {
        {hoTime, "Failed to submit HO scene time, reference to scene is invalid."},
        {minigameTime, "Failed to submit minigame time, reference to minigame is invalid."},
    };
    for (const auto& c : unset)
    {
        // With 1000 as the threshold, a score of 0 passed on in place of the missing time would
        // bring the threshold warning. Its absence shows that the action stopped at the reference.
        EditFieldText(*c.m_Action, "Threshold", "1000");
        CCapturedLog log;
        EXPECT_FALSE(c.m_Action->FireAction());
        EXPECT_EQ(log.CountLine(c.m_Error), 1);
        EXPECT_FALSE(log.Has(c.m_Action->GetName() + ": Score")) << "no threshold check without a score";
    }
    auto scene = m_H.Make<CHOInstance>("Scene");
    EditFieldText(*hoTime, "HO Scene", GuidText(*scene));
    // Starts at -1 so that a GetScore that returned true without writing would not match the
    // scene's play time.
    int64_t score = -1;
    EXPECT_TRUE(hoTime->GetScore(score));
    EXPECT_EQ(score, scene->GetPlayTime());
    // The action must not keep the scene alive. Once it is destroyed and the test lets go,
    // GetScore fails in the same way as with no scene set.
    m_H->DestroyObject(scene);
    scene.reset();
    CCapturedLog log;
    EXPECT_FALSE(hoTime->GetScore(score));
    EXPECT_EQ(log.CountLine("Failed to submit HO scene time, reference to scene is invalid."), 1);

    // The base class alone has no time to offer, so it gives no score even though a variable is
    // there to fill.
    CFPBaseSubmitScoreAction base;
    EXPECT_FALSE(base.GetScore(score));
}

TEST_F(OnlineServices, ARunningMinigameClockAddsTheGameTimeSinceItStarted)
{
    auto content = std::make_shared<CProject_GameContent>();
    // The running clock is measured by the game's play time: launched at 1000 and read at 1500 it
    // has run 500, and with the stored 200 the score is 700.
    content->SetPlayTime(1000);
    m_Project->SetCurrentGameContent(content);
    auto minigame = m_H.Make<CBaseMinigame>("Clock");
    EditFieldText(*minigame, "Logic.PlayTime", "200");
    auto submit = m_H.Make<CFPSubmitMinigameTimeAction>("MGTime");
    EditFieldText(*submit, "Minigame", GuidText(*minigame));
    int64_t score = 0;
    EXPECT_TRUE(submit->GetScore(score));
    EXPECT_EQ(score, 200) << "a clock that does not run adds nothing";
    m_Project->SetActiveHierarchy(m_H.m_Hierarchy);
    minigame->LaunchGame();
    // Asserted because a launch that did not take would leave the clock still and the next score
    // at 200.
    ASSERT_TRUE(minigame->IsActive()) << "launched";
    content->SetPlayTime(1500);
    EXPECT_TRUE(submit->GetScore(score));
    EXPECT_EQ(score, 700) << "the stored 200 and the 500 since the clock started";
    m_Project->SetActiveHierarchy(nullptr);
    m_Project->SetCurrentGameContent(nullptr);
}

TEST_F(OnlineServices, ThePlatformScreensAndTheGuideActionDoNothing)
{
    std::shared_ptr<CRecordingFeaturePack> pack = UsePack();
    std::vector<std::shared_ptr<CActionLogic>> actions = {
        m_H.Make<CFPShowNativeAchievementDialogAction>("Achievements"),
        m_H.Make<CFPShowNativeLeaderboardsDialogAction>("Leaderboards"),
        m_H.Make<CFPShowOverlayDialogAction>("Overlay"), m_H.Make<CFPZPHShowStrategyGuideAction>("Guide")};
    // Index 3 is the guide action. Giving it an ID shows that its false does not come from an
    // empty field.
    EditFieldText(*actions[3], "Wrapped ID", "game-123");
    for (const std::shared_ptr<CActionLogic>& action : actions)
        EXPECT_FALSE(action->FireAction()) << action->GetName();
    EXPECT_TRUE(pack->m_Journal.empty());
}

// ---- Rating ---------------------------------------------------------------------------------------------

TEST_F(OnlineServices, WithoutTheRatingServiceEveryRatingActionIsUndone)
{
    std::vector<std::shared_ptr<CActionLogic>> actions = {
        m_H.Make<CFPRateAction>("Rate"), m_H.Make<CFPBanRateAction>("Ban"),
        m_H.Make<CFPResetRateMyAppAction>("Reset"), m_H.Make<CFPShowRatePromptAction>("Prompt")};
    for (const std::shared_ptr<CActionLogic>& action : actions)
        EXPECT_FALSE(action->FireAction()) << action->GetName();
    // The project's fast-forward holds back the reset and the prompt, not the other two.
    m_Project->m_FastForward = true;
    // Runs parallel to the actions vector, so rate and ban come first with false. A change in one
    // order needs the same change in the other.
    const bool expected[] = {false, false, true, true};
    for (size_t index = 0; index < actions.size(); ++index)
        EXPECT_EQ(actions[index]->FireAction(), expected[index]) << actions[index]->GetName();
    // The rate action was fired twice without its service and must not have reported a rating
    // either time.
    EXPECT_TRUE(m_Reports->m_Lines.empty());
}

TEST_F(OnlineServices, RatingRecordsWithTheService)
{
    std::shared_ptr<CRecordingFeaturePack> pack = UsePack();
    auto rate = m_H.Make<CFPRateAction>("Rate");
    auto ban = m_H.Make<CFPBanRateAction>("Ban");
    auto reset = m_H.Make<CFPResetRateMyAppAction>("Reset");
    EXPECT_TRUE(rate->FireAction());
    EXPECT_TRUE(pack->m_RateMyApp->m_Rated);
    EXPECT_EQ(m_Reports->m_Lines, Lines({"rate"}));
    EXPECT_TRUE(ban->FireAction());
    EXPECT_TRUE(pack->m_RateMyApp->m_Banned);
    EXPECT_TRUE(reset->FireAction());
    // One reset clears both records, although the rating and the ban were set by two different
    // actions.
    EXPECT_FALSE(pack->m_RateMyApp->m_Rated);
    EXPECT_FALSE(pack->m_RateMyApp->m_Banned);
    EXPECT_EQ(m_Reports->m_Lines, Lines({"rate"})) << "only the rate is reported";
}

// Adds what the prompt needs: a recorder as the pack, load information whose mode the test picks,
// a dialog and a probe on the rated list. The dialog is made but not yet set as the target, so a
// test that wants it shown calls SetTargetDialog.
class OnlineServicesPrompt : public OnlineServices
{
protected:
    void SetUp() override
    {
        // The base has to come first, because it clears the pack that the next line installs and
        // gives the hierarchy its project.
        OnlineServices::SetUp();
        m_Pack = UsePack();
        m_Dialog = m_H.Make<CDialog>("RateDialog");
        m_Prompt = m_H.Make<CFPShowRatePromptAction>("Prompt");
        m_Rated = m_H.Probe(m_Prompt, "On Rated Actions");
        SetMode(2);
    }
    // Writes through m_Build, which must therefore not have been reset. The next firing reads the
    // new value.
    void SetMode(int32_t mode) { m_Environment.m_LoadInfo->m_Build->m_RateMyAppMode = mode; }

    // Declared before m_Scope, which takes its address, so the environment is constructed first
    // and destroyed last.
    CModeEnvironment m_Environment;
    CSceneEnvironmentScope m_Scope{&m_Environment};
    std::shared_ptr<CRecordingFeaturePack> m_Pack;
    std::shared_ptr<CDialog> m_Dialog;
    std::shared_ptr<CFPShowRatePromptAction> m_Prompt;
    std::shared_ptr<CActionsProbe> m_Rated;
};

TEST_F(OnlineServicesPrompt, ModeZeroOrNoLoadInformationShowsNoPrompt)
{
    SetMode(0);
    EXPECT_FALSE(m_Prompt->FireAction());
    // Back to mode 2 before the build is dropped, so that the next refusal comes from the missing
    // information and not from mode 0. The other order would write through a null pointer.
    SetMode(2);
    m_Environment.m_LoadInfo->m_Build.reset();
    EXPECT_FALSE(m_Prompt->FireAction());
    {
        // Inside this block there is not even an environment to ask for the load information.
        CSceneEnvironmentScope none(nullptr);
        EXPECT_FALSE(m_Prompt->FireAction());
    }
    EXPECT_TRUE(m_Pack->m_Journal.empty());
    EXPECT_EQ(m_Rated->m_Fired, 0);
}

TEST_F(OnlineServicesPrompt, ARatedOrBannedGameIsAskedAgainOnlyWhenTheActionSaysSo)
{
    for (const bool banned : {false, true})
    {
        // One of the two marks is set in each round and the other cleared, so each has to hold the
        // prompt back by itself.
        m_Pack->m_RateMyApp->m_Rated = !banned;
        m_Pack->m_RateMyApp->m_Banned = banned;
        m_Prompt->SetShowUntilRated(true);
        m_Pack->m_Journal.clear();
        CCapturedLog log;
        // Skipping counts as done, so the firing returns true here just as it does when the prompt
        // is shown; the log and the journal tell the two apart.
        EXPECT_TRUE(m_Prompt->FireAction());
        EXPECT_EQ(log.CountLine("Rate dialog has already been shown or is banned. Skipping..."), 1);
        EXPECT_TRUE(m_Pack->m_Journal.empty());
        m_Prompt->SetShowUntilRated(false);
        EXPECT_TRUE(m_Prompt->FireAction());
        EXPECT_EQ(m_Pack->m_Journal, Lines({"RateMyApp.ShowPrompt"}));
    }
}

TEST_F(OnlineServicesPrompt, TheStyleFollowsTheModeAndTheTargetDialog)
{
    m_Prompt->SetTargetDialog(m_Dialog);
    // Mode 1 is the service's own prompt even with a dialog; its "rate" answer fires the list.
    SetMode(1);
    EXPECT_TRUE(m_Prompt->FireAction());
    EXPECT_EQ(m_Pack->m_Journal, Lines({"RateMyApp.ShowPrompt"}));
    EXPECT_FALSE(m_H->IsDialogShown(m_Dialog));
    EXPECT_EQ(m_Rated->m_Fired, 1);

    // Any other mode shows the game's own dialog, which never fires the list.
    m_Pack->m_Journal.clear();
    SetMode(2);
    EXPECT_TRUE(m_Prompt->FireAction());
    EXPECT_TRUE(m_H->IsDialogShown(m_Dialog));
    EXPECT_EQ(m_Pack->m_Journal, Lines({"RateMyApp.NotifyPromptShown"}));
    // Still the 1 from the prompt in mode 1, as the probe is not reset.
    EXPECT_EQ(m_Rated->m_Fired, 1);

    // A dialog that is gone leaves the service's prompt.
    m_Pack->m_Journal.clear();
    m_H->HideDialog(nullptr, false, 0.0f);
    // The mode is still 2 and the target was set, so the only thing that changes for the next
    // firing is that the dialog no longer exists.
    m_H->DestroyObject(m_Dialog);
    m_Dialog.reset();
    EXPECT_TRUE(m_Prompt->FireAction());
    EXPECT_EQ(m_Pack->m_Journal, Lines({"RateMyApp.ShowPrompt"}));
}

TEST_F(OnlineServicesPrompt, ANativeAnswerOtherThanRateCancelsTheOpenDialogs)
{
    m_Project->SetActiveHierarchy(m_H.m_Hierarchy);
    std::shared_ptr<CActionsProbe> cancelled = m_H.Probe(m_Dialog, "OnCancel");
    std::shared_ptr<CActionsProbe> accepted = m_H.Probe(m_Dialog, "OnAccept");
    m_Dialog->ShowDialog(m_H.m_Hierarchy, 0.0f);
    ASSERT_TRUE(m_H->IsDialogShown(m_Dialog));
    // The answer 1 is one that does not count as "rate", so the rated list must stay silent while
    // the open dialog's cancel list fires.
    m_Pack->m_RateMyApp->m_PromptAnswer = static_cast<RateResult::Type>(1);
    EXPECT_TRUE(m_Prompt->FireAction());
    EXPECT_EQ(cancelled->m_Fired, 1);
    EXPECT_EQ(accepted->m_Fired, 0);
    EXPECT_EQ(m_Rated->m_Fired, 0);
    // With nothing open the cancel only says so.
    m_H->RemoveDialog(m_Dialog);
    CCapturedLog log;
    EXPECT_TRUE(m_Prompt->FireAction());
    EXPECT_EQ(log.CountLine("No dialog to close"), 1);
    m_Project->SetActiveHierarchy(nullptr);
}

// ---- The strategy guide -------------------------------------------------------------------------------

std::string GuideXml()
{
    // The GUID in "Launch Widget" and the one on the child object must be the same text, since the
    // link between dialog and button rests on it.
    return Obj("Guide", "CFPZPHStrategyGuideDialog", Prop("Launch Widget", "4321:39:0:0:0:0:0:0:0:0:9001"),
               "<OBJECT NAME=\"Launch\" CLASSNAME=\"CWidget\" GUID=\"4321:39:0:0:0:0:0:0:0:0:9001\">"
               "<SCHEMA>" +
                   Prop("Width", "100") + Prop("Height", "40") + "</SCHEMA></OBJECT>");
}

TEST(OnlineServicesGuide, ALoadedGuideClosesFromItsLaunchButtonAndHoldsTheGameStill)
{
    SActionsHierarchy h;
    h.Load(GuideXml());
    auto guide = FindObjectNamed<CFPZPHStrategyGuideDialog>(*h.m_Hierarchy, "Guide");
    auto launch = FindObjectNamed<CWidget>(*h.m_Hierarchy, "Launch");
    ASSERT_TRUE(guide && launch);
    EXPECT_TRUE(guide->PausesGame());
    // A plain dialog does not hold the game, so the pause checked above belongs to the guide's own
    // class.
    EXPECT_FALSE(CDialog().PausesGame());
    guide->ShowDialog(h.m_Hierarchy, 0.0f);
    ASSERT_TRUE(h->IsDialogShown(guide));
    CCapturedLog log;
    // The test connects nothing itself: the click on the widget reaches the guide through the link
    // made while loading.
    launch->FireClickEvents(CLICK_LEFT, vec2{10.0f, 10.0f});
    EXPECT_EQ(log.CountLine("HideDialog: Guide"), 1);
    EXPECT_TRUE(guide->IsFading()) << "a fade, not an instant hide";
    float remaining = 0.0f;
    EXPECT_TRUE(guide->IsAnimating(remaining));
    // No frame has passed since the click, so the whole dialog time is still to run.
    EXPECT_FLOAT_EQ(remaining, CDialog::kDialogTime);
}

TEST(OnlineServicesGuide, AnInspectionOnlyLoadConnectsNothing)
{
    // The argument makes this an inspection-only hierarchy. The objects are loaded from the same
    // text and can be found by name, but the click has nothing to set off.
    SActionsHierarchy h(true);
    h.Load(GuideXml());
    auto guide = FindObjectNamed<CFPZPHStrategyGuideDialog>(*h.m_Hierarchy, "Guide");
    auto launch = FindObjectNamed<CWidget>(*h.m_Hierarchy, "Launch");
    ASSERT_TRUE(guide && launch);
    CCapturedLog log;
    launch->FireClickEvents(CLICK_LEFT, vec2{10.0f, 10.0f});
    EXPECT_FALSE(log.Has("HideDialog: Guide"));
}

// ---- The newsletter -----------------------------------------------------------------------------------

TEST_F(OnlineServices, TheNewsletterActionsNeedTheirService)
{
    auto display = m_H.Make<CFPDisplayNewsletterAction>("Display");
    auto reset = m_H.Make<CFPResetNewsletterAction>("Reset");
    auto listener = m_H.Make<CFPNewsletter>("Listener");
    EXPECT_FALSE(display->FireAction());
    EXPECT_FALSE(reset->FireAction());
    // Made while there is no pack, the listener has no service to register with, and its handle of
    // 0 stands for no registration.
    EXPECT_EQ(listener->GetListenerHandle(), 0);
    EXPECT_TRUE(m_Reports->m_Lines.empty());
}

TEST_F(OnlineServices, ADisplayedNewsletterListensOnceUntilItIsSent)
{
    std::shared_ptr<CRecordingFeaturePack> pack = UsePack();
    auto display = m_H.Make<CFPDisplayNewsletterAction>("Display");
    EditFieldText(*display, "Method", "4");
    std::shared_ptr<CActionsProbe> sent = m_H.Probe(display, "OnWasSent");
    EXPECT_TRUE(display->FireAction());
    EXPECT_TRUE(display->FireAction());
    ASSERT_NE(pack->m_Newsletter, nullptr);
    // Two displays but one registration, so the notice below fires the list once and not twice.
    EXPECT_EQ(pack->m_Newsletter->m_Listeners.size(), 1u);
    EXPECT_EQ(pack->m_Journal, Lines({"Newsletter.Display 4", "Newsletter.Display 4"}));
    EXPECT_EQ(m_Reports->m_Lines, Lines({"newsletter", "newsletter"}));

    pack->m_Newsletter->NotifySent();
    EXPECT_EQ(sent->m_Fired, 1);
    // The third line comes from the notice that the newsletter was sent; the two firings account
    // for the first two.
    EXPECT_EQ(m_Reports->m_Lines, Lines({"newsletter", "newsletter", "newsletter"}));
    EXPECT_TRUE(pack->m_Newsletter->m_Listeners.empty());
    EXPECT_EQ(display->GetListenerHandle(), 0);
    // The next firing registers anew, and a destroyed action takes its registration along.
    EXPECT_TRUE(display->FireAction());
    EXPECT_EQ(pack->m_Newsletter->m_Listeners.size(), 1u);
    // The test still holds the action, so the registration has to be taken back by DestroyObject
    // and cannot wait for the destructor.
    m_H->DestroyObject(display);
    EXPECT_TRUE(pack->m_Newsletter->m_Listeners.empty());

    auto reset = m_H.Make<CFPResetNewsletterAction>("Reset");
    EXPECT_TRUE(reset->FireAction());
    EXPECT_FALSE(pack->m_Newsletter->m_Sent);
}

TEST_F(OnlineServices, TheNewsletterObjectRaisesItsEventOnlyOnceSignedUp)
{
    std::shared_ptr<CRecordingFeaturePack> pack = UsePack();
    // The service is asked for before the listener is made, because the listener registers as it
    // is created.
    ASSERT_TRUE(pack->GetNewsletterService());
    auto listener = m_H.Make<CFPNewsletter>("Listener");
    std::shared_ptr<CActionsProbe> hide = m_H.Probe(listener, "OnHideNewsletter");
    EXPECT_NE(listener->GetListenerHandle(), 0);
    EXPECT_EQ(pack->m_Newsletter->m_Listeners.size(), 1u);
    listener->RaiseAction();
    EXPECT_EQ(hide->m_Fired, 0) << "not signed up yet";
    CCapturedLog log;
    pack->m_Newsletter->NotifySent();
    pack->m_Newsletter->NotifySent();
    // This listener stays registered after a notice, unlike the display action, which lets go
    // after the first. Two notices therefore fire the list twice.
    EXPECT_EQ(hide->m_Fired, 2);
    EXPECT_EQ(log.CountLine("Newsletter event: OnHideNewsletter"), 2);
    // A load after the creation keeps one registration.
    listener->OnLoad();
    EXPECT_EQ(pack->m_Newsletter->m_Listeners.size(), 1u);
    // As with the display action, the test keeps its reference, so the registration must end with
    // the destruction and not with the last pointer.
    m_H->DestroyObject(listener);
    EXPECT_TRUE(pack->m_Newsletter->m_Listeners.empty());
}

// A 64 x 32 button whose pictures are 2 x 2 pixels, uploaded through the test program's renderer.
class NewsletterButton : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SceneServices().m_Renderer) << "the game environment has a renderer";
        m_Button = m_H.Make<CFPZPHNewsletterButton>("Newsletter");
        m_Clicks = m_H.Probe(m_Button, "OnClick");
    }
    // Builds a picture whose size on screen, 64 by 32, is separate from its size in pixels. A
    // pixel takes four bytes, so the default 2 by 2 has 16.
    static std::shared_ptr<SNewsletterImageEntry> Entry(const std::string& name, int32_t width = 2,
                                                        int32_t height = 2)
    {
        auto entry = std::make_shared<SNewsletterImageEntry>();
        entry->m_Name = name;
        entry->m_Width = 64.0f;
        entry->m_Height = 32.0f;
        entry->m_PixelWidth = width;
        entry->m_PixelHeight = height;
        // Pixels are filled in only for positive sizes with a product under 1024. The product is
        // taken in 64 bits because 65536 x 65536 does not fit 32. Other sizes keep an empty
        // buffer, so the tests with huge sizes allocate nothing for them.
        if (width > 0 && height > 0 && static_cast<int64_t>(width) * height < 1024)
            entry->m_Pixels.assign(static_cast<size_t>(width * height * 4), 0xAB);
        return entry;
    }
    // Brings the button to its idle state with both pictures up and none waiting. A failed
    // assertion here leaves only this helper and marks the test failed; the calling test still
    // goes on.
    void Uploaded()
    {
        ASSERT_TRUE(m_Button->SetImages(m_Normal, m_Highlighted));
        m_Button->RefreshRenderState();
        ASSERT_EQ(m_Button->GetPendingCount(), 0u);
    }
    // The button spans -32..32 by -16..16 around its centre once its pictures are up.
    static SGestureEventInfo Touch(float x, float y)
    {
        SGestureEventInfo gesture;
        // The same gesture type that the button names in GetExpectedGestures.
        gesture.type = 9;
        gesture.position = vec2{x, y};
        return gesture;
    }

    SActionsHierarchy m_H;
    std::shared_ptr<CFPZPHNewsletterButton> m_Button;
    std::shared_ptr<CActionsProbe> m_Clicks;
    // The fixture keeps the entries so that a test can change or read the very object the button
    // was given, such as emptying its pixels after SetImages.
    std::shared_ptr<SNewsletterImageEntry> m_Normal = Entry("nl_normal");
    std::shared_ptr<SNewsletterImageEntry> m_Highlighted = Entry("nl_highlighted");
};

TEST_F(NewsletterButton, ItsScaleFollowsTheScenesWholePixelsButNotUnderOne)
{
    // The scale is the height over its whole-number part, used for both axes: 768.5 / 768 is about
    // 1.00065, where the width would give 1024.5 / 1024. A height of 0.5 or 0 has a whole part of
    // 0 and gives 1 in place of a division by zero.
    const struct
    {
        float m_Width;
        float m_Height;
        float m_Scale;
    } cases[] = {
        {1024.0f, 768.0f, 1.0f}, {1024.5f, 768.5f, 768.5f / 768.0f}, {0.5f, 0.5f, 1.0f}, {0.0f, 0.0f, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_Width) + " x " + std::to_string(c.m_Height));
        auto scene = m_H.Make<CBaseScene2D>("Scene");
        scene->SetViewRect(rect{0.0f, 0.0f, c.m_Width, c.m_Height}, 0.0f, false);
        // Checks the set-up itself, since the expected scales rest on the scene really showing
        // this height.
        ASSERT_FLOAT_EQ(scene->GetVisibleRect().bottom - scene->GetVisibleRect().top, c.m_Height);
        // Made, the button has no scene yet (it is placed after its creation); a load finds the scene.
        auto button = m_H.Make<CFPZPHNewsletterButton>("InScene", scene);
        EXPECT_FLOAT_EQ(button->GetSceneScale().y, 1.0f);
        // The scene is looked up here, so the scale moves from 1 to the expected value only after
        // this call.
        button->OnLoad();
        EXPECT_FLOAT_EQ(button->GetSceneScale().x, c.m_Scale);
        EXPECT_FLOAT_EQ(button->GetSceneScale().y, c.m_Scale);
        m_H->DestroyObject(scene);
    }
}

TEST_F(NewsletterButton, PicturesWhosePixelsDoNotMatchTheirSizeAreRefused)
{
    // Each row defeats a simpler check. The products of the two huge sizes do not fit 32 bits, two
    // negative sizes multiply to a positive number, and the last size is fine but its buffer holds
    // 15 bytes where 2 x 2 x 4 = 16 are needed.
    const struct
    {
        int32_t m_Width;
        int32_t m_Height;
        bool m_ShortBuffer;
    } cases[] = {{0, 2, false},           {2, -1, false},
                 {65536, 65536, false},   {2147483647, 2147483647, false},
                 {-65536, -65536, false}, {2, 2, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_Width) + "x" + std::to_string(c.m_Height));
        std::shared_ptr<SNewsletterImageEntry> entry = Entry("bad", c.m_Width, c.m_Height);
        if (c.m_ShortBuffer)
            entry->m_Pixels.resize(15);
        CCapturedLog log;
        EXPECT_FALSE(m_Button->SetImages(entry, nullptr));
        EXPECT_EQ(log.Count("ZPH Newsletter Button: Image \"bad\""), 1);
        // A refusal must leave nothing behind, neither a picture waiting for its upload nor one in
        // the normal slot.
        EXPECT_EQ(m_Button->GetPendingCount(), 0u);
        EXPECT_FALSE(m_Button->GetNormalImage());
    }
}

TEST_F(NewsletterButton, UploadedPicturesTakeTheirSlotsAndSizeTheButton)
{
    CCapturedLog log;
    ASSERT_TRUE(m_Button->SetImages(m_Normal, m_Highlighted));
    // SetImages only queues the pictures. The upload happens in RefreshRenderState, which is why
    // the count is 2 here and 0 after it.
    EXPECT_EQ(m_Button->GetPendingCount(), 2u);
    m_Button->RefreshRenderState();
    EXPECT_EQ(log.CountLine("ZPH Newsletter Button: Texture \"nl_normal\" uploaded."), 1);
    EXPECT_EQ(log.CountLine("ZPH Newsletter Button: Texture \"nl_highlighted\" uploaded."), 1);
    EXPECT_EQ(m_Button->GetPendingCount(), 0u);
    ASSERT_TRUE(m_Button->GetNormalImage());
    EXPECT_TRUE(m_Button->GetNormalImage()->m_Texture);
    // The button takes the entry's 64 by 32 and not the 2 by 2 of its pixels.
    EXPECT_FLOAT_EQ(m_Button->GetWidth(), 64.0f);
    EXPECT_FLOAT_EQ(m_Button->GetHeight(), 32.0f);
    // Nothing is uploaded again on later refreshes.
    m_Button->RefreshRenderState();
    EXPECT_EQ(log.Count("ZPH Newsletter Button: Texture"), 2);
}

TEST_F(NewsletterButton, AFailingUploadIsTriedThreeTimesAndThenWaits)
{
    ASSERT_TRUE(m_Button->SetImages(m_Normal, nullptr));
    // Emptied only after SetImages, which would have refused the entry. The button shares the
    // entry, so it meets the empty buffer when it uploads.
    m_Normal->m_Pixels.clear();
    CCapturedLog log;
    // Six refreshes bring three failures: the third uses up the last attempt, and the remaining
    // three leave the picture alone.
    for (int refresh = 0; refresh < 6; ++refresh)
        m_Button->RefreshRenderState();
    EXPECT_EQ(log.CountLine("ZPH Newsletter Button: Failed to upload texture \"nl_normal\"."), 3);
    EXPECT_EQ(m_Normal->m_AttemptsLeft, 0);
    EXPECT_EQ(m_Button->GetPendingCount(), 1u) << "it waits for pixels that work";
    EXPECT_FALSE(m_Normal->m_Texture);
}

TEST_F(NewsletterButton, AnIdleRefreshTakesNoMemory)
{
    // The uploads are over before the counter is made, so that it sees idle refreshes alone.
    Uploaded();
    CAllocationCount count;
    for (int frame = 0; frame < 600; ++frame)
        m_Button->RefreshRenderState();
    EXPECT_EQ(count.Made(), 0);
}

// An idle refresh asks one count of waiting pictures for every button, not each button's own list: a
// button whose pictures are given, uploaded or dropped must leave another's waiting pictures to be uploaded
// at that one's refresh, and the refresh still gives the drawable its draw order.
TEST_F(NewsletterButton, AButtonUploadsItsPicturesWhateverOtherButtonsHaveDone)
{
    Uploaded();
    auto other = m_H.Make<CFPZPHNewsletterButton>("Other");
    auto dropped = m_H.Make<CFPZPHNewsletterButton>("Dropped");
    std::shared_ptr<SNewsletterImageEntry> waiting = Entry("nl_other");
    std::shared_ptr<SNewsletterImageEntry> never = Entry("nl_dropped");
    ASSERT_TRUE(other->SetImages(waiting, nullptr));
    ASSERT_TRUE(dropped->SetImages(never, nullptr));
    // One button destroyed with a picture still waiting, another with its pictures up.
    m_H->DestroyObject(dropped);
    // This button has nothing waiting, while the one destroyed just before had one picture. If
    // either destruction upset the shared count and left it at zero, the other button would take
    // itself for idle and skip its upload.
    m_H->DestroyObject(m_Button);
    CCapturedLog log;
    other->RefreshRenderState();
    EXPECT_EQ(log.CountLine("ZPH Newsletter Button: Texture \"nl_other\" uploaded."), 1);
    EXPECT_EQ(other->GetPendingCount(), 0u);
    // Its button was destroyed before a refresh came, so the picture has no texture.
    EXPECT_FALSE(never->m_Texture);
    ASSERT_EQ(other->GetDrawables().size(), 1u);
    const uint32_t first = other->GetDrawables()[0]->GetRenderOrder();
    other->RefreshRenderState();
    EXPECT_NE(other->GetDrawables()[0]->GetRenderOrder(), first) << "each refresh numbers the drawable anew";
}

// An idle button is passed by in the frames' pre-render like a plain widget: pictures given to one later
// are work that brings it back to the walk, which uploads them at the next frame.
TEST_F(NewsletterButton, AButtonTheFramesPassByUploadsPicturesGivenLater)
{
    Uploaded();
    auto later = m_H.Make<CFPZPHNewsletterButton>("Later");
    // A few frames let both buttons settle, so that the order noted below belongs to a button the
    // walk already passes by.
    for (int frame = 0; frame < 3; ++frame)
        m_H->PreRender();
    ASSERT_EQ(m_Button->GetDrawables().size(), 1u);
    const uint32_t order = m_Button->GetDrawables()[0]->GetRenderOrder();
    // A refresh would number the drawable anew, so an unchanged order after this frame shows that
    // the button was not refreshed.
    m_H->PreRender();
    EXPECT_EQ(m_Button->GetDrawables()[0]->GetRenderOrder(), order) << "an idle frame keeps its order";
    std::shared_ptr<SNewsletterImageEntry> picture = Entry("nl_later");
    CCapturedLog log;
    ASSERT_TRUE(later->SetImages(picture, nullptr));
    // The test does not refresh the button itself: SetImages has to bring it back to the walk, or
    // this frame would pass it by and the picture would go on waiting.
    m_H->PreRender();
    EXPECT_EQ(log.CountLine("ZPH Newsletter Button: Texture \"nl_later\" uploaded."), 1);
    EXPECT_EQ(later->GetPendingCount(), 0u);
    EXPECT_EQ(later->GetDrawables().size(), 1u);
    // Bringing one button back to the walk does not bring the idle one along, so its order still
    // stands.
    EXPECT_EQ(m_Button->GetDrawables()[0]->GetRenderOrder(), order);
}

TEST_F(NewsletterButton, OnlyAPressAndReleaseInsideClick)
{
    Uploaded();
    // With half sizes of 32 and 16 the point (10, 5) lies inside, while an x of 100 or -100 lies
    // outside. Each way of leaving or entering during the touch has its own row.
    const struct
    {
        const char* m_Name;
        vec2 m_Start;
        vec2 m_End;
        int m_Clicks;
    } cases[] = {
        {"in-in", {0.0f, 0.0f}, {10.0f, 5.0f}, 1},
        {"in-out", {0.0f, 0.0f}, {100.0f, 0.0f}, 0},
        {"out-in", {-100.0f, 0.0f}, {0.0f, 0.0f}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The probe is emptied for each case because m_Clicks holds the clicks of that touch alone
        // and not a running total.
        m_Clicks->m_Fired = 0;
        SGestureEventInfo start = Touch(c.m_Start.x, c.m_Start.y);
        SGestureEventInfo end = Touch(c.m_End.x, c.m_End.y);
        m_Button->SimpleTouchStart(start);
        // The finger is moved to its end point before it is lifted there, as in a real drag.
        m_Button->SimpleTouchUpdate(end);
        m_Button->SimpleTouchEnd(end);
        EXPECT_EQ(m_Clicks->m_Fired, c.m_Clicks);
        EXPECT_FALSE(m_Button->IsHovered()) << "a lifted finger highlights nothing";
        EXPECT_FALSE(m_Button->IsPressed());
    }
    // The mouse keeps its highlight after the click.
    m_Clicks->m_Fired = 0;
    m_Button->FireMouseButtonDown(0, vec2{0.0f, 0.0f});
    EXPECT_TRUE(m_Button->IsPressed());
    m_Button->FireMouseButtonUp(0, vec2{5.0f, 5.0f});
    EXPECT_EQ(m_Clicks->m_Fired, 1);
    EXPECT_TRUE(m_Button->IsHovered());
    // The highlight lasts only while the pointer is over the button, and x = 200 is well past its
    // edge at 32.
    m_Button->FireMouseMoveOver(vec2{200.0f, 0.0f});
    EXPECT_FALSE(m_Button->IsHovered());
    std::set<int32_t> gestures;
    // The set starts empty, so the comparison shows that 9 is the only gesture the button adds.
    m_Button->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, std::set<int32_t>{9});
}

TEST_F(NewsletterButton, TheHighlightSwapsThePictureAndDestroyReleasesBoth)
{
    Uploaded();
    // The pointer is put over the button first, so it is destroyed while highlighted; both
    // textures must be released whichever picture is in use.
    m_Button->FireMouseMoveOver(vec2{0.0f, 0.0f});
    EXPECT_TRUE(m_Button->IsHovered());
    CCapturedLog log;
    m_H->DestroyObject(m_Button);
    EXPECT_EQ(log.CountLine("ZPH Newsletter Button: Texture \"nl_normal\" destroyed."), 1);
    EXPECT_EQ(log.CountLine("ZPH Newsletter Button: Texture \"nl_highlighted\" destroyed."), 1);
    // The fixture still holds the button, so it can be asked after its destruction. Both slots
    // must be empty by then, without waiting for the last reference to go.
    EXPECT_FALSE(m_Button->GetNormalImage());
    EXPECT_FALSE(m_Button->GetHighlightedImage());
}
} // namespace Tovra::Test

/*
 * Builds a feature pack whose services note their calls and answer from fields a test can set. The
 * pack's constructor hands Initialize a table of factories; each one counts the request, makes a
 * service and keeps a typed pointer to the same object it returns, so the test can look into what
 * the game uses. Calls land either in the pack's one journal or in a service's own lists, counters
 * and flags. Services refer to the journal and factories refer to the pack, so the pack has to
 * outlive both their use.
 */
#pragma once
// A feature pack made as the platform's is, from a factory table, whose services keep what they were given:
// for tests that check what the game reports and for the branches where a service is present. Install it
// with CSceneServiceScope on SceneServices().m_FeaturePack. The mask leaves services out as a platform's
// factories would; a service left out is null here too.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/FeaturePack/FeaturePackImpl/FeaturePackImpl.h"
#include "core/Source/FeaturePack/IAchievementsService.h"
#include "core/Source/FeaturePack/IAdsService.h"
#include "core/Source/FeaturePack/IAnalyticsService.h"
#include "core/Source/FeaturePack/ICredentialsService.h"
#include "core/Source/FeaturePack/IEventTrackingService.h"
#include "core/Source/FeaturePack/IHeadTrackingService.h"
#include "core/Source/FeaturePack/IMoreGamesService.h"
#include "core/Source/FeaturePack/INewsletterService.h"
#include "core/Source/FeaturePack/IPublishService.h"
#include "core/Source/FeaturePack/IPublisherServices.h"
#include "core/Source/FeaturePack/IRateMyAppService.h"
#include "core/Source/FeaturePack/IRemoteDescriptorService.h"

namespace Tovra::Test
{
// The calls the services of one pack were given, in order, as "Service.Operation" (with the argument
// after a space where it tells something).
using CServiceJournal = std::vector<std::string>;

// Shared base of the journaling services. They inherit it privately, so Record and Text do not
// show through the service interfaces. It holds the journal by reference: services of one pack
// write into one list, which keeps their calls in order across services, and the journal must live
// as long as calls can come.
class CRecordingService
{
public:
    explicit CRecordingService(CServiceJournal& journal) : m_Journal(journal) {}

protected:
    void Record(std::string call) const { m_Journal.push_back(std::move(call)); }
    // Building a std::string from a null pointer is undefined, so null becomes a visible word; an
    // empty text stays empty and the two can be told apart in the journal.
    static std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

private:
    CServiceJournal& m_Journal;
};

// User and set-up calls go to the journal, sessions and events to lists of their own. The order
// between a journal entry and an event can therefore not be read back.
class CRecordingEventTracking final : public IEventTrackingService, CRecordingService
{
public:
    using CRecordingService::CRecordingService;
    void UpdateUser(const std::string& userId, const std::string&) override
    {
        Record("EventTracking.UpdateUser " + userId);
    }
    void RegisterUser(const std::string& userId, const std::string&) override
    {
        Record("EventTracking.RegisterUser " + userId);
    }
    // Answers the test's flag alone: RegisterUser and UpdateUser do not change it, just as the
    // SetUp calls leave m_SetUp as it was.
    bool IsUserKnown() const override { return m_UserKnown; }
    void ReportSessionEvent(const std::string& sessionId, int32_t isNew) override
    {
        // Any non-zero value counts as new, so 2 is kept as true.
        m_Sessions.emplace_back(sessionId, isNew != 0);
    }
    void ReportEvent(const std::string& record) override { m_Untimed.push_back(record); }
    void ReportGameEvent(const std::string& record, uint32_t gameTime) override
    {
        m_Timed.emplace_back(record, gameTime);
    }
    void Commit() override { ++m_Commits; }
    void NotifyUserActivity() override { ++m_FirstInputs; }
    bool IsSetUp() const override { return m_SetUp; }
    void SetUpWithSettings(const std::string& userId, const std::string&, const std::string&,
                           const std::string&) override
    {
        Record("EventTracking.SetUpWithSettings " + userId);
    }
    void SetUpFromProject(const std::string& userId, const std::string&, const std::string&, bool, int32_t,
                          int32_t, int32_t) override
    {
        Record("EventTracking.SetUpFromProject " + userId);
    }

    std::vector<std::pair<std::string, bool>> m_Sessions;
    // Records without and with a game time are kept apart; each list has its own order, but the
    // order between the two is not kept.
    std::vector<std::string> m_Untimed;
    std::vector<std::pair<std::string, uint32_t>> m_Timed;
    int m_FirstInputs = 0;
    int m_Commits = 0;
    bool m_UserKnown = false;
    bool m_SetUp = false;
};

// Null texts are treated in two ways: achievements and events turn them into an empty string,
// while journal entries show "(null)".
class CRecordingAnalytics final : public IAnalyticsService, CRecordingService
{
public:
    using CRecordingService::CRecordingService;
    void TrackAchievement(const char* id) override { m_Achievements.emplace_back(id != nullptr ? id : ""); }
    void TrackEvent(const char* name, const char* parameters) override
    {
        m_Events.emplace_back(name != nullptr ? name : "");
        // Pushed on every event, even without parameters, because the two lists are matched by
        // index.
        m_EventParameters.emplace_back(parameters != nullptr ? parameters : "");
    }
    void TrackLinkOpened(const char* link) override { Record("Analytics.TrackLinkOpened " + Text(link)); }
    void OnLocationEntered() override { Record("Analytics.OnLocationEntered"); }
    void OnOptionsShown() override { ++m_OptionsShown; }
    void OnHoGameStarted(const char* name) override
    {
        // The three kinds of scene report share one list, so their order can be checked: a start
        // and then a finish of "attic" give "start attic", "finish attic".
        m_HiddenObjects.push_back(std::string("start ") + name);
    }
    void OnHoGameFinished(const char* name) override
    {
        m_HiddenObjects.push_back(std::string("finish ") + name);
    }
    void OnHoMahjongFinished(const char* name) override
    {
        m_HiddenObjects.push_back(std::string("mahjong ") + name);
    }
    void OnMinigameStarted(const char* path) override { Record("Analytics.OnMinigameStarted " + Text(path)); }
    void OnMinigameFinished(const char* path) override
    {
        Record("Analytics.OnMinigameFinished " + Text(path));
    }
    void OnMinigameSkipped(const char* path) override { Record("Analytics.OnMinigameSkipped " + Text(path)); }
    void OnHintUsed() override { Record("Analytics.OnHintUsed"); }
    void OnGameLoaded(int32_t kind, const char* name) override
    {
        Record("Analytics.OnGameLoaded " + std::to_string(kind) + " " + Text(name));
    }
    void OnGameUnloaded(int32_t kind, const char* name) override
    {
        Record("Analytics.OnGameUnloaded " + std::to_string(kind) + " " + Text(name));
    }
    void ReportAction() override { Record("Analytics.ReportAction"); }
    void OnCutsceneStarted(const char* name) override { Record("Analytics.OnCutsceneStarted " + Text(name)); }
    void OnCutsceneFinished(const char* name) override
    {
        Record("Analytics.OnCutsceneFinished " + Text(name));
    }
    void OnCutsceneSkipped(const char* name) override { Record("Analytics.OnCutsceneSkipped " + Text(name)); }
    void MainMenuEntered() override { Record("Analytics.MainMenuEntered"); }

    std::vector<std::string> m_Achievements;
    std::vector<std::string> m_Events;
    // The parameter text of each of m_Events, at the same index.
    std::vector<std::string> m_EventParameters;
    int m_OptionsShown = 0;
    // The hidden-object scenes' "start", "finish" and "mahjong" reports with the scene's name.
    std::vector<std::string> m_HiddenObjects;
};

class CRecordingKeyValueReporter final : public IKeyValueReporter, CRecordingService
{
public:
    CRecordingKeyValueReporter(CServiceJournal& journal, int32_t index)
        : CRecordingService(journal), m_Index(index)
    {
    }
    void SetProperty(const char* name, const char* value, int32_t flags) override
    {
        // For reporter 1, the name "level", the value "3" and flags 0 give "KeyValue1.SetProperty
        // level=3 0".
        Record("KeyValue" + std::to_string(m_Index) + ".SetProperty " + Text(name) + "=" + Text(value) + " " +
               std::to_string(flags));
    }

private:
    int32_t m_Index;
};

// Credentials with a scripted log-in. The test picks the outcome through the public fields before
// the game calls Login; the kind is part of each journal entry, so several credentials can share
// the journal.
class CRecordingCredentials final : public ICredentialsService, CRecordingService
{
public:
    CRecordingCredentials(CServiceJournal& journal, int32_t kind) : CRecordingService(journal), m_Kind(kind)
    {
    }
    int32_t GetType() const override { return m_Kind; }
    void Login(LoginCallback callback) override
    {
        Record("Credentials" + std::to_string(m_Kind) + ".Login");
        if (m_DeferLogin)
        {
            // The logged-in state is not touched here. A test that ends the wait calls the kept
            // callback and sets m_LoggedIn itself; a second deferred log-in replaces the first
            // callback.
            m_PendingLogin = std::move(callback);
            return;
        }
        // Set before the callback runs, so that a callback asking IsLoggedIn sees the new state. A
        // failed log-in also ends an earlier signed-in state.
        m_LoggedIn = m_LoginSucceeds;
        if (callback)
            callback(m_LoginSucceeds, m_LoginSucceeds ? m_UserName : m_LoginError);
    }
    void Logout() override
    {
        Record("Credentials" + std::to_string(m_Kind) + ".Logout");
        m_LoggedIn = false;
    }
    bool IsLoggedIn() const override { return m_LoggedIn; }
    // Reports the present state and changes nothing. The return value is true even when not logged
    // in; the callback's first argument carries the answer.
    bool Authenticate(LoginCallback callback) override
    {
        Record("Credentials" + std::to_string(m_Kind) + ".Authenticate");
        if (callback)
            callback(m_LoggedIn, m_UserName);
        return true;
    }
    void GetUserName(std::string& name) const override { name = m_UserName; }

    bool m_LoggedIn = false;
    std::string m_UserName = "player";
    // A log-in answers at once unless deferred; a deferred one waits in m_PendingLogin for the test.
    bool m_DeferLogin = false;
    bool m_LoginSucceeds = true;
    // Second argument of the callback on failure: by default a success calls back with true and
    // "player", a failure with false and "denied".
    std::string m_LoginError = "denied";
    LoginCallback m_PendingLogin;

private:
    int32_t m_Kind;
};

// Credentials of one kind, signed in, that do nothing else: for packs a test writes by hand.
class CSignedInCredentials final : public ICredentialsService
{
public:
    explicit CSignedInCredentials(int32_t kind) : m_Kind(kind) {}
    int32_t GetType() const override { return m_Kind; }
    // The callback is dropped, here and in Authenticate, so code that waits for an answer gets
    // none.
    void Login(LoginCallback) override {}
    void Logout() override {}
    bool IsLoggedIn() const override { return true; }
    bool Authenticate(LoginCallback) override { return false; }
    // Leaves the caller's string as it was.
    void GetUserName(std::string&) const override {}

private:
    int32_t m_Kind;
};

class CRecordingAchievements final : public IAchievementsService, CRecordingService
{
public:
    CRecordingAchievements(CServiceJournal& journal, int32_t kind) : CRecordingService(journal), m_Kind(kind)
    {
    }
    std::shared_ptr<IAchievement> GetAchievement(const std::string& id) override
    {
        Record(Name() + ".GetAchievement " + id);
        // No achievement is ever handed out, so callers go through their branch for a missing one;
        // the journal still shows which id was asked for.
        return {};
    }
    // Not journaled, so a test cannot see releases.
    void ReleaseAchievement(const std::shared_ptr<IAchievement>&) override {}
    void ResetAll() override { Record(Name() + ".ResetAll"); }
    void SetProfileMonitor(const std::shared_ptr<IProfileMonitor>&) override
    {
        Record(Name() + ".SetProfileMonitor");
    }
    void SetNotificationPosition(int32_t position) override
    {
        Record(Name() + ".SetNotificationPosition " + std::to_string(position));
    }

private:
    std::string Name() const { return "Achievements" + std::to_string(m_Kind); }
    int32_t m_Kind;
};

class CRecordingPublish final : public IPublishService, CRecordingService
{
public:
    CRecordingPublish(CServiceJournal& journal, int32_t kind) : CRecordingService(journal), m_Kind(kind) {}
    bool Publish(const std::string& message, PublishCallback callback) override
    {
        Record("Publish" + std::to_string(m_Kind) + ".Publish " + message);
        // Runs before Publish returns, so the caller has to be ready for the answer while still
        // inside the call. An accepted post gets its own message back.
        if (callback)
            callback(m_Accepts ? message : std::string());
        return m_Accepts;
    }

    // A rejected post answers false and calls back with an empty text.
    bool m_Accepts = true;

private:
    int32_t m_Kind;
};

// Prompts and events are journaled; rating and banning show up as flags alone.
class CRecordingRateMyApp final : public IRateMyAppService, CRecordingService
{
public:
    using CRecordingService::CRecordingService;
    void NotifySignificantEvent(bool mayPrompt) override
    {
        Record(std::string("RateMyApp.NotifySignificantEvent ") + (mayPrompt ? "1" : "0"));
    }
    void NotifyPromptShown() override { Record("RateMyApp.NotifyPromptShown"); }
    bool ShowPrompt(PromptCallback callback) override
    {
        Record("RateMyApp.ShowPrompt");
        // The answer comes inside the call and leaves m_Rated and m_Banned alone: an answer of
        // Rate marks nothing until someone calls Rate().
        if (callback)
            callback(m_PromptAnswer);
        return true;
    }
    bool PromptFallback() override { return false; }
    // What the player answers the service's own prompt.
    RateResult::Type m_PromptAnswer = RateResult::Rate;
    void Rate() override { m_Rated = true; }
    bool IsRated() const override { return m_Rated; }
    void Ban() override { m_Banned = true; }
    bool IsBanned() const override { return m_Banned; }
    // The two flags are independent and may both be set, so both are cleared.
    void Reset() override { m_Rated = m_Banned = false; }

    bool m_Rated = false;
    bool m_Banned = false;
};

// Keeps no banner state: a hide without a show is journaled like any other, and the order of the
// entries is what a test can check. The banner size is fixed at 320 x 50.
class CRecordingAds final : public IAdsService, CRecordingService
{
public:
    using CRecordingService::CRecordingService;
    int32_t GetBannerWidth() const override { return 320; }
    int32_t GetBannerHeight() const override { return 50; }
    void SetPlacement(int32_t placement) override { Record("Ads.SetPlacement " + std::to_string(placement)); }
    void ShowBanner() override { Record("Ads.ShowBanner"); }
    void HideBanner() override { Record("Ads.HideBanner"); }
    void SkipBanner() override { Record("Ads.SkipBanner"); }
    void PauseBanner() override { Record("Ads.PauseBanner"); }
    void ResumeBanner() override { Record("Ads.ResumeBanner"); }
};

class CRecordingNewsletter final : public INewsletterService, CRecordingService
{
public:
    using CRecordingService::CRecordingService;
    void Display(int32_t method) override { Record("Newsletter.Display " + std::to_string(method)); }
    // The service's "sent" notification to every listener, as a platform's would after a sign-up.
    void NotifySent()
    {
        // Set first, so that a listener asking IsSent gets true.
        m_Sent = true;
        // The walk is over a copy, so a listener may add or remove listeners, itself included,
        // without breaking the loop. One removed during the walk is still called this time, and
        // one added has to wait for the next notification.
        const std::map<int32_t, std::function<void()>> listeners = m_Listeners;
        for (const auto& [handle, listener] : listeners)
            listener();
    }
    bool IsSent() const override { return m_Sent; }
    // Clears the flag alone; listeners stay registered.
    void Reset() override { m_Sent = false; }
    int32_t AddListener(std::function<void()> listener) override
    {
        // Handles start at 1 and are not used again: after adding 1 and 2 and removing 1, the next
        // listener gets 3.
        m_Listeners[++m_LastHandle] = std::move(listener);
        return m_LastHandle;
    }
    void RemoveListener(int32_t handle) override { m_Listeners.erase(handle); }

    bool m_Sent = false;
    std::map<int32_t, std::function<void()>> m_Listeners;

private:
    int32_t m_LastHandle = 0;
};

class CRecordingTellAFriend final : public ITellAFriendService, CRecordingService
{
public:
    using CRecordingService::CRecordingService;
    bool TellAFriend() override
    {
        Record("TellAFriend.TellAFriend");
        return true;
    }
};

class CRecordingSupport final : public ISupportService, CRecordingService
{
public:
    using CRecordingService::CRecordingService;
    void RequestSupportKind0() override { Record("Support.RequestSupportKind0"); }
    void RequestSupportKind1() override { Record("Support.RequestSupportKind1"); }
    void RequestSupportKind2() override { Record("Support.RequestSupportKind2"); }
};

class CRecordingMoreGames final : public IMoreGamesService, CRecordingService
{
public:
    using CRecordingService::CRecordingService;
    void ShowMoreGames() override
    {
        Record("MoreGames.ShowMoreGames");
        m_Shown = true;
    }
    bool IsViewShown() const override { return m_Shown; }
    void CloseView() override
    {
        Record("MoreGames.CloseView");
        m_Shown = false;
    }

    // True from ShowMoreGames to CloseView. A test can clear it directly to act as a player who
    // closes the view, which leaves no journal entry.
    bool m_Shown = false;
};

class CRecordingDashboard final : public IDashboardService, CRecordingService
{
public:
    using CRecordingService::CRecordingService;
    void SetClosedCallback(std::function<void()> callback) override
    {
        // The text has to be chosen before the move below, which may leave the callback empty. The
        // "(none)" form marks that the callback was taken away.
        Record(callback ? "Dashboard.SetClosedCallback" : "Dashboard.SetClosedCallback (none)");
        m_Closed = std::move(callback);
    }

    // Nothing here calls it; the test does, to play the closing of the dashboard.
    std::function<void()> m_Closed;
};

// Downloads stay open until the test answers them, and cached texts come from one field whatever
// name is asked for.
class CRecordingRemoteDescriptor final : public IRemoteDescriptorService, CRecordingService
{
public:
    using CRecordingService::CRecordingService;
    void Download(const std::string& address, const std::string& name, DownloadCallback callback,
                  Validator) override
    {
        Record("RemoteDescriptor.Download " + address + " " + name);
        // The test calls this to deliver the outcome. The validator is ignored, so the delivered
        // text is not checked here, and a new download replaces a callback still waiting.
        m_Pending = std::move(callback);
    }
    bool LoadCached(const std::string& name, std::string& text, bool fallback) override
    {
        Record("RemoteDescriptor.LoadCached " + name + (fallback ? " 1" : " 0"));
        // Written on a miss as well: with m_Cached empty the caller's text is emptied and the
        // answer is false.
        text = m_Cached;
        return !m_Cached.empty();
    }

    std::string m_Cached;
    DownloadCallback m_Pending;
};

class CRecordingHeadTracking final : public IHeadTrackingService, CRecordingService
{
public:
    using CRecordingService::CRecordingService;
    void AddListener(IHeadTrackingListener* listener) override { m_Listeners.push_back(listener); }
    // Erases every entry of the listener, so one removal undoes two additions of the same pointer.
    void RemoveListener(IHeadTrackingListener* listener) override { std::erase(m_Listeners, listener); }
    void Update() override { ++m_Updates; }

    // Not owned, and not called by Update, which just counts. A test that calls through these
    // pointers must make sure the listeners still exist.
    std::vector<IHeadTrackingListener*> m_Listeners;
    int m_Updates = 0;
};

class CRecordingFeaturePack final : public FeaturePackImpl
{
public:
    // Key/value reporters exist for the indexes of reporterIndexes only, as on a platform whose factory
    // answers empty for the others.
    explicit CRecordingFeaturePack(uint32_t mask = FeaturePackService::All,
                                   std::vector<int32_t> reporterIndexes = {0, 1, 2})
        : m_ReporterIndexes(std::move(reporterIndexes))
    {
        // Called in the body, when the journal, the maps and the reporter indexes are already
        // constructed: factories that run during Initialize write into them.
        Initialize(nullptr, mask, Factories());
    }

    // The services the pack asked for; those its mask left out stay null. Per-kind services by kind.
    CServiceJournal m_Journal;
    std::shared_ptr<CRecordingEventTracking> m_Tracking;
    std::shared_ptr<CRecordingAnalytics> m_Analytics;
    std::shared_ptr<CRecordingHeadTracking> m_HeadTracking;
    std::shared_ptr<CRecordingDashboard> m_Dashboard;
    std::shared_ptr<CRecordingRateMyApp> m_RateMyApp;
    std::shared_ptr<CRecordingAds> m_Ads;
    std::shared_ptr<CRecordingNewsletter> m_Newsletter;
    std::shared_ptr<CRecordingTellAFriend> m_TellAFriend;
    std::shared_ptr<CRecordingSupport> m_Support;
    std::shared_ptr<CRecordingMoreGames> m_MoreGames;
    std::shared_ptr<CRecordingRemoteDescriptor> m_RemoteDescriptor;
    // Keyed by kind. Asking again for a kind puts the newer service in its place, so the entry is
    // the last one made.
    std::map<int32_t, std::shared_ptr<CRecordingCredentials>> m_Credentials;
    std::map<int32_t, std::shared_ptr<CRecordingAchievements>> m_Achievements;
    std::map<int32_t, std::shared_ptr<CRecordingPublish>> m_Publish;
    std::map<int32_t, std::shared_ptr<CRecordingKeyValueReporter>> m_Reporters;
    // How often the factories were asked, by factory: what a test of the pack's creation reads.
    std::map<std::string, int> m_FactoryCalls;

private:
    // Makes a factory for a service of which the pack keeps one. A second request raises the count
    // to 2 and leaves the newer service in the member.
    template <class TService>
    std::function<std::shared_ptr<TService>()> Keep(const char* name, std::shared_ptr<TService>& kept)
    {
        // The reference is to the pack's own member, not to something local to Keep, so it stays
        // valid after Keep returns. The name is kept as a bare pointer, which is why callers pass
        // literals.
        return [this, name, &kept]
        {
            ++m_FactoryCalls[name];
            kept = std::make_shared<TService>(m_Journal);
            return kept;
        };
    }
    template <class TService, class TInterface>
    std::function<std::shared_ptr<TInterface>(Credentials::Type)>
    KeepOfKind(const char* name, std::map<int32_t, std::shared_ptr<TService>>& kept)
    {
        return [this, name, &kept](Credentials::Type kind) -> std::shared_ptr<TInterface>
        {
            ++m_FactoryCalls[name];
            // The kind serves as map key and as the number in the journal: the publish service of
            // kind 2 writes "Publish2.Publish" and the message.
            return kept[kind] = std::make_shared<TService>(m_Journal, kind);
        };
    }
    // Fills the table for every service, whatever the mask is; choosing among them is left to
    // Initialize. A new kind of service needs a member to be kept in and an entry here.
    SFeaturePackFactories Factories()
    {
        SFeaturePackFactories factories;
        factories.m_EventTracking = Keep("EventTracking", m_Tracking);
        factories.m_Analytics = Keep("Analytics", m_Analytics);
        factories.m_HeadTracking = Keep("HeadTracking", m_HeadTracking);
        factories.m_Dashboard = Keep("Dashboard", m_Dashboard);
        factories.m_RateMyApp = Keep("RateMyApp", m_RateMyApp);
        factories.m_Ads = Keep("Ads", m_Ads);
        factories.m_Newsletter = Keep("Newsletter", m_Newsletter);
        factories.m_TellAFriend = Keep("TellAFriend", m_TellAFriend);
        factories.m_Support = Keep("Support", m_Support);
        factories.m_MoreGames = Keep("MoreGames", m_MoreGames);
        factories.m_RemoteDescriptor = Keep("RemoteDescriptor", m_RemoteDescriptor);
        // The interface appears only in the return type, so it cannot be deduced and both template
        // arguments are spelled out.
        factories.m_Credentials =
            KeepOfKind<CRecordingCredentials, ICredentialsService>("Credentials", m_Credentials);
        factories.m_Achievements =
            KeepOfKind<CRecordingAchievements, IAchievementsService>("Achievements", m_Achievements);
        factories.m_Publish = KeepOfKind<CRecordingPublish, IPublishService>("Publish", m_Publish);
        factories.m_KeyValueReporter = [this](int32_t index) -> std::shared_ptr<IKeyValueReporter>
        {
            // Counted before the index is looked up, so refused requests count too. With indexes 0
            // and 2, a request for 1 raises the count, returns null and leaves no entry in
            // m_Reporters.
            ++m_FactoryCalls["KeyValueReporter"];
            for (int32_t wanted : m_ReporterIndexes)
            {
                if (wanted == index)
                    return m_Reporters[index] =
                               std::make_shared<CRecordingKeyValueReporter>(m_Journal, index);
            }
            return {};
        };
        return factories;
    }

    // The order does not matter, and a repeated index has no effect, since the first match
    // returns.
    std::vector<int32_t> m_ReporterIndexes;
};
} // namespace Tovra::Test

// The feature pack's conditions and the actions that show message boxes, open links and ask the pack for
// support and recommendations: with recorded services, without a pack, and while fast-forwarding.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/FeaturePack/Objects/Actions/FeaturePackActions.h"
#include "core/Source/FeaturePack/Objects/Conditions/FeaturePackConditions.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IAchievementSink.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/JSON/CJSONManager.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/IProperty.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Network/NetworkStatus.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Threads/DispatchQueue.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/featurepack/FeaturePackTestHost.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/RecordingFeaturePack.h"

namespace Tovra::Test
{
namespace
{
// RecordLink has no object to write to, so the record is shared by the whole program. SetUp
// empties it; a test that fires several cases and compares each one alone has to clear it in
// between.
std::vector<std::string> g_Links;
// The answer true stands for a link that was opened. The mail test swaps in a launcher that
// answers false to see the failure come back out of FireAction.
bool RecordLink(const std::string& url)
{
    g_Links.push_back(url);
    return true;
}

// Stands in for the achievements: Notify keeps a copy of each event in the order of arrival, and
// the rest does nothing. IsEnabled answers true, so a caller that asks first is not turned away,
// and GetContainer gives a null pointer.
class CEventList final : public IAchievementSink
{
public:
    void Notify(const SAchievementEvent& event) override { m_Events.push_back(event); }
    void ProcessQueue() override {}
    void SaveAchievements() override {}
    bool IsEnabled() const override { return true; }
    void SetContainer(const std::shared_ptr<CAchievementContainer>&) override {}
    std::shared_ptr<CAchievementContainer> GetContainer() const override { return {}; }
    std::vector<SAchievementEvent> m_Events;
};

// A project whose game content has been played for a while, and which keeps what the achievements hear.
class CPlayedProject final : public CProject
{
public:
    std::shared_ptr<IAchievementSink> GetAchievements() const override { return m_Achievements; }
    // GetAchievements hands out this same object at each call, so the events of several firings
    // gather in one vector and the test can read them here.
    std::shared_ptr<CEventList> m_Achievements = std::make_shared<CEventList>();
};

// The project's fast-forward is a plain switch here. It is separate from the fast-forward that a
// hierarchy runs by itself: one test turns this flag on, another leaves it off and calls
// FastForward on the hierarchy.
class CSwitchedProject final : public CDeferringProject
{
public:
    bool IsFastForward() const override { return m_FastForward; }
    std::shared_ptr<IAchievementSink> GetAchievements() const override { return m_Achievements; }
    bool m_FastForward = false;
    std::shared_ptr<CEventList> m_Achievements = std::make_shared<CEventList>();
};
} // namespace

// Animates until a hierarchy's fast-forward runs it on, and then fires its "Tick" list: an action list that
// fires in the middle of a fast-forward, as a scenario's or a timer's does.
class CFastForwardedTicker final : public CHierarchyObject
{
    TV_RTTI_CLASS(CFastForwardedTicker, CHierarchyObject)

public:
    // The float is left as the caller passed it; only the result counts. It turns false for good
    // once FastForward has run.
    bool IsAnimating(float&) override { return !m_Done; }
    void FastForward() override
    {
        // Set before the list is fired, so an action in the list that looks at the ticker already
        // finds it finished.
        m_Done = true;
        FireActions("Tick");
    }
    bool m_Done = false;
};
TV_RTTI_IMPLEMENT(CFastForwardedTicker, 0)
bool CFastForwardedTicker::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // "Tick" is the name that FireActions uses above and that the test gives to Add and Probe. If
    // it is changed, all of them have to change together.
    type->AddField(SetFieldFlags(CreateField("Events", "Tick"), kFieldCustom));
    return true;
}

// Gives each test a host of its own, a project with a fast-forward switch and no feature pack, and
// puts the shared services back afterwards. SceneServices is global, so whatever a test replaces
// there would otherwise reach the tests that run after it.
class FeaturePackObjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Links.clear();
        SetUrlLauncher(&RecordLink);
        SceneServices().m_Host = &m_Host;
        SceneServices().m_FeaturePack.reset();
        m_H->SetProject(m_Project);
        // Runs what is already due, so that a later DispatchDueEvents in the test body deals with
        // the events which that test has queued itself.
        DispatchDueEvents();
    }
    void TearDown() override
    {
        // Comes before the services are put back: an event the test left queued still runs with
        // the test's own host, pack and launcher, and not later with those of another test.
        DispatchDueEvents();
        SceneServices().m_FeaturePack = m_PreviousPack;
        SceneServices().m_JSONManager = m_PreviousJson;
        // The services hold the host as a raw pointer and m_Host dies with the fixture, so the
        // pointer has to be replaced before that. This also covers the test that sets it to null.
        SceneServices().m_Host = m_PreviousHost;
        SetUrlLauncher(nullptr);
    }
    // Puts a fresh pack in place of the current one and returns it, so that the test can set its
    // services' answers and read its journal. The mask says which services the pack has. Objects
    // made before the call see the new pack as well, because they look it up when they are asked
    // and not when they are made.
    std::shared_ptr<CRecordingFeaturePack> UsePack(uint32_t mask = FeaturePackService::All)
    {
        auto pack = std::make_shared<CRecordingFeaturePack>(mask);
        SceneServices().m_FeaturePack = pack;
        return pack;
    }

    CFeaturePackTestHost m_Host;
    std::shared_ptr<CSwitchedProject> m_Project = std::make_shared<CSwitchedProject>();
    // Declared after the host and the project and therefore destroyed before them, so the objects
    // in the hierarchy go while both still exist.
    SActionsHierarchy m_H;
    // These three are initialised when the fixture is constructed, which is before SetUp changes
    // the services. Filling them in SetUp after its assignments would save the test's own values.
    IHost* m_PreviousHost = SceneServices().m_Host;
    std::shared_ptr<IFeaturePack> m_PreviousPack = SceneServices().m_FeaturePack;
    std::shared_ptr<IJSONManager> m_PreviousJson = SceneServices().m_JSONManager;
};

TEST_F(FeaturePackObjects, WithoutAPackEveryServiceConditionIsFalseAndTrueReversed)
{
    auto loggedIn = m_H.Make<CFPIsServiceLoggedInCondition>("LoggedIn");
    // The number chosen here comes back at the end of the expected error line, "Type=2", which
    // shows that the field's value is the one looked up.
    EditFieldText(*loggedIn, "Service", "2");
    std::vector<std::shared_ptr<CCondition>> conditions = {
        m_H.Make<CFPIsNewsletterSentCondition>("Newsletter"), loggedIn,
        m_H.Make<CFPCanShowTellAFriendButtonCondition>("TellAFriend"), m_H.Make<CFPIsRatedCondition>("Rated"),
        m_H.Make<CFPIsRatingBannedCondition>("Banned"), m_H.Make<CFPIsFacebookAvailableCondition>("Facebook")};
    const std::string error = "FPIsServiceLoggedInCondition Error: Unable to get CredentialsService for Type=2";
    for (const std::shared_ptr<CCondition>& condition : conditions)
    {
        SCOPED_TRACE(condition->GetName());
        for (const bool reversed : {false, true})
        {
            condition->SetReversed(reversed);
            // A new capture for each pass, so the count of 1 belongs to one IsFulfilled call and
            // does not add up over the plain and the reversed check.
            CCapturedLog log;
            EXPECT_EQ(condition->IsFulfilled(), reversed);
            // Only the login condition reports the missing service, and it does so in both passes:
            // reversing changes the answer, not the lookup behind it.
            EXPECT_EQ(log.Count(error), condition == loggedIn ? 1 : 0);
        }
    }
}

TEST_F(FeaturePackObjects, RecordedServicesDriveTheConditions)
{
    std::shared_ptr<CRecordingFeaturePack> pack = UsePack();
    auto newsletter = m_H.Make<CFPIsNewsletterSentCondition>("Newsletter");
    auto loggedIn = m_H.Make<CFPIsServiceLoggedInCondition>("LoggedIn");
    EditFieldText(*loggedIn, "Service", "2");
    auto tellAFriend = m_H.Make<CFPCanShowTellAFriendButtonCondition>("TellAFriend");
    auto rated = m_H.Make<CFPIsRatedCondition>("Rated");
    auto banned = m_H.Make<CFPIsRatingBannedCondition>("Banned");
    auto facebook = m_H.Make<CFPIsFacebookAvailableCondition>("Facebook");

    EXPECT_FALSE(newsletter->IsFulfilled());
    EXPECT_FALSE(rated->IsFulfilled());
    EXPECT_FALSE(banned->IsFulfilled());
    CCapturedLog log;
    EXPECT_FALSE(loggedIn->IsFulfilled());
    // The answer is false with or without a credentials service. The absent error line is what
    // tells a service that says "not logged in" from one that could not be found.
    EXPECT_FALSE(log.Has("FPIsServiceLoggedInCondition Error"));
    // True without any setup: unlike the other services here, this one counts as soon as the pack
    // has it.
    EXPECT_TRUE(tellAFriend->IsFulfilled());
    EXPECT_FALSE(facebook->IsFulfilled());

    // The conditions are the same objects that answered false above. They are not made again, so
    // each IsFulfilled has to read the services anew.
    pack->m_Newsletter->m_Sent = true;
    pack->m_RateMyApp->m_Rated = true;
    // 2 is the number given to the condition's Service field; a login under another number would
    // leave the condition false.
    pack->m_Credentials.at(2)->m_LoggedIn = true;
    EXPECT_TRUE(newsletter->IsFulfilled());
    EXPECT_TRUE(rated->IsFulfilled());
    // Rated and banned are two separate answers of one service: with only m_Rated set, the banned
    // condition has to stay false.
    EXPECT_FALSE(banned->IsFulfilled());
    EXPECT_TRUE(loggedIn->IsFulfilled());
    pack->m_RateMyApp->m_Banned = true;
    EXPECT_TRUE(banned->IsFulfilled());

    // A pack that leaves the tell-a-friend service out hides the button.
    UsePack(FeaturePackService::All & ~FeaturePackService::TellAFriend);
    EXPECT_FALSE(tellAFriend->IsFulfilled());
}

TEST_F(FeaturePackObjects, TheNetworkConditionFollowsTheHostsStatus)
{
    auto online = m_H.Make<CFPIsNetworkAvailableCondition>("Online");
    auto offline = m_H.Make<CFPIsNetworkAvailableCondition>("Offline");
    // Both conditions ask the same status, so at each step exactly one of the pair is fulfilled.
    offline->SetReversed(true);
    EXPECT_FALSE(online->IsFulfilled());
    EXPECT_TRUE(offline->IsFulfilled());
    m_Host.m_Network->m_Connected = true;
    EXPECT_TRUE(online->IsFulfilled());
    EXPECT_FALSE(offline->IsFulfilled());
    // A host with no answer of its own leaves it to the machine's interfaces.
    m_Host.m_Network.reset();
    // Whether the machine running the test is online is not known, so the expected value is asked
    // of a second NetworkStatusImpl instead of being written down.
    NetworkStatusImpl machine;
    EXPECT_EQ(online->IsFulfilled(), machine.IsConnected());
    // Having no host is not the same as having a host without an answer: the machine's interfaces
    // are not asked, and the result is false even on a machine that is online.
    SceneServices().m_Host = nullptr;
    EXPECT_FALSE(online->IsFulfilled()) << "no host, no network";
}

TEST_F(FeaturePackObjects, AMessageBoxOpensAfterTheFrameAndEveryCloseFiresItsListOnce)
{
    auto box = m_H.Make<CFPShowMessageBoxAction>("About");
    // The texts match no translation and are shown as they are. The host records a box as title,
    // message and button, here "Not a key: Plain words [OK]".
    box->SetTexts("Not a key", "Plain words", "OK");
    std::shared_ptr<CActionsProbe> probe = m_H.Probe(box, "On Close Actions");
    // The host gives this answer when the box closes. The list has to fire for both values, so the
    // action must not make the firing depend on it.
    for (const int answer : {0, -1})
    {
        SCOPED_TRACE(answer);
        // The action, the probe and the host serve both passes; without the reset the second pass
        // would find two boxes and a count of 2.
        m_Host.m_Boxes.clear();
        probe->m_Fired = 0;
        m_Host.m_Answer = answer;
        // FireAction only queues the box and reports success. The next DispatchDueEvents opens it,
        // and as the test host answers at once, the close and its list run within that same call.
        EXPECT_TRUE(box->FireAction());
        EXPECT_TRUE(m_Host.m_Boxes.empty()) << "no box inside the action";
        EXPECT_EQ(probe->m_Fired, 0);
        CCapturedLog log;
        DispatchDueEvents();
        EXPECT_EQ(m_Host.m_Boxes, std::vector<std::string>{"Not a key: Plain words [OK]"});
        EXPECT_EQ(probe->m_Fired, 1);
        EXPECT_TRUE(log.Has("FPShowMessageBoxAction::Callback Closed MessageBox"));
    }
}

TEST_F(FeaturePackObjects, AMessageBoxOfAGoneActionFiresNothing)
{
    auto box = m_H.Make<CFPShowMessageBoxAction>("About");
    box->SetTexts("T", "M", "B");
    std::weak_ptr<CActionsProbe> probe = m_H.Probe(box, "On Close Actions");
    EXPECT_TRUE(box->FireAction());
    // Weak pointers let the test watch the objects without keeping them alive. The expiry asserted
    // below also shows that the queued event does not own the action; if it did, the action would
    // outlive DestroyObject.
    std::weak_ptr<CFPShowMessageBoxAction> watched = box;
    m_H->DestroyObject(box);
    box.reset();
    ASSERT_TRUE(watched.expired());
    CCapturedLog log;
    DispatchDueEvents();
    // The box had been queued with its texts and still opens. Only its close finds no action any
    // more, so the callback's log line is missing.
    EXPECT_EQ(m_Host.m_Boxes.size(), 1u);
    EXPECT_FALSE(log.Has("FPShowMessageBoxAction::Callback"));
}

TEST_F(FeaturePackObjects, DuringFastForwardNothingLeavesTheGame)
{
    auto box = m_H.Make<CFPShowMessageBoxAction>("Box");
    auto url = m_H.Make<CFPOpenURLAction>("Url");
    url->SetUrl("https://a.b/c");
    auto mail = m_H.Make<CFPSendMailAction>("Mail");
    mail->SetMail("a@b.c", "", "");
    // Switched on after the objects are made, so the actions have to ask the project when they
    // fire.
    m_Project->m_FastForward = true;
    // The three actions report success although they do nothing: being held back by a fast-forward
    // is not a failure.
    EXPECT_TRUE(box->FireAction());
    EXPECT_TRUE(url->FireAction());
    EXPECT_TRUE(mail->FireAction());
    // A box opens only when events are dispatched. Without this call m_Boxes would be empty in any
    // case and the check below would prove nothing.
    DispatchDueEvents();
    EXPECT_TRUE(m_Host.m_Boxes.empty());
    EXPECT_TRUE(g_Links.empty());
}

TEST_F(FeaturePackObjects, AMessageBoxFiredWhileTheHierarchyFastForwardsShowsNothing)
{
    auto ticker = m_H.Make<CFastForwardedTicker>("Ticker");
    auto box = m_H.Add<CFPShowMessageBoxAction>(ticker, "Tick", "About");
    box->SetTexts("T", "M", "B");
    // Added to the list after the box, so it fires only if the list goes on past the box.
    std::shared_ptr<CActionsProbe> after = m_H.Probe(ticker, "Tick");
    std::shared_ptr<CActionsProbe> closed = m_H.Probe(box, "On Close Actions");
    // The project's own switch stays off here. The box has to learn of the fast-forward from the
    // hierarchy that is running it.
    m_H->FastForward(nullptr);
    ASSERT_TRUE(ticker->m_Done);
    EXPECT_EQ(after->m_Fired, 1) << "the list went on past the box";
    DispatchDueEvents();
    EXPECT_TRUE(m_Host.m_Boxes.empty());
    EXPECT_EQ(closed->m_Fired, 0);

    // The same list outside a fast-forward shows the box.
    ticker->FireActions("Tick");
    DispatchDueEvents();
    EXPECT_EQ(m_Host.m_Boxes, std::vector<std::string>{"T: M [B]"});
    EXPECT_EQ(closed->m_Fired, 1);
}

TEST_F(FeaturePackObjects, TheUrlActionOpensTheStoredAddressElseItsText)
{
    std::string language = "en";
    // The callback reads the variable by reference, so assigning to language in the loop changes
    // which entry of "help" is picked, with no need for a new manager.
    auto json = std::make_shared<CJSONManager>("", [&language] { return language; });
    json->InsertJsonData(R"({"website": "https://example.org/tovra",
                             "help": {"en": "https://example.org/help", "de": "https://example.org/hilfe"}})");
    SceneServices().m_JSONManager = json;
    struct SCase
    {
        const char* m_Url;
        const char* m_Language;
        std::vector<std::string> m_Opened;
    };
    const SCase cases[] = {
        {"website", "en", {"https://example.org/tovra"}},
        {"help", "en", {"https://example.org/help"}},
        {"help", "de", {"https://example.org/hilfe"}},
        {"example.org", "en", {"http://example.org"}},
        {"", "en", {}},
        {"file:///etc/passwd", "en", {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Url);
        g_Links.clear();
        language = c.m_Language;
        auto action = m_H.Make<CFPOpenURLAction>("Url");
        EditFieldText(*action, "URL", c.m_Url);
        // True for each case, including those that open nothing, so the result does not tell
        // whether a link was opened. That has to be read from g_Links.
        EXPECT_TRUE(action->FireAction());
        EXPECT_EQ(g_Links, c.m_Opened);
    }
    // Without a store the text is the address.
    SceneServices().m_JSONManager.reset();
    g_Links.clear();
    auto bare = m_H.Make<CFPOpenURLAction>("Bare");
    bare->SetUrl("website");
    EXPECT_TRUE(bare->FireAction());
    EXPECT_EQ(g_Links, std::vector<std::string>{"http://website"});
}

TEST_F(FeaturePackObjects, TheMailActionAlwaysGivesBodyAndSubject)
{
    auto mail = m_H.Make<CFPSendMailAction>("Mail");
    EditFieldText(*mail, "Recipient", "a@b.c");
    // Fired before subject and message are filled in: both parameters still appear in the link,
    // with nothing after the equals sign.
    EXPECT_TRUE(mail->FireAction());
    EditFieldText(*mail, "Subject", "Hi there");
    EditFieldText(*mail, "Message", "caf\xC3\xA9 & more");
    EXPECT_TRUE(mail->FireAction());
    // The body comes before the subject. Escaping works on the UTF-8 bytes, so the accented
    // letter, two bytes long, becomes "%C3%A9", and a space becomes "%20". Both links are in the
    // record because it is not cleared between the two firings.
    EXPECT_EQ(g_Links, (std::vector<std::string>{"mailto:a@b.c?body=&subject=",
                                                 "mailto:a@b.c?body=caf%C3%A9%20&%20more&subject=Hi%20there"}));
    SetUrlLauncher([](const std::string&) { return false; });
    // The launcher's refusal comes back as the action's result.
    EXPECT_FALSE(mail->FireAction());
}

TEST_F(FeaturePackObjects, SupportAsksForItsKindOnlyWithAService)
{
    auto support = m_H.Make<CFPSupportAction>("Support");
    EXPECT_FALSE(support->FireAction());
    std::shared_ptr<CRecordingFeaturePack> pack = UsePack();
    const struct
    {
        const char* m_Kind;
        std::vector<std::string> m_Calls;
    } cases[] = {
        {"0", {"Support.RequestSupportKind0"}},
        {"1", {"Support.RequestSupportKind1"}},
        {"2", {"Support.RequestSupportKind2"}},
        {"5", {}},
        {"-1", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Kind);
        // The pack is shared by the cases, so its journal would otherwise still hold the requests
        // of the earlier ones.
        pack->m_Journal.clear();
        EditFieldText(*support, "Kind", c.m_Kind);
        EXPECT_TRUE(support->FireAction());
        EXPECT_EQ(pack->m_Journal, c.m_Calls);
    }
    // A pack without the support service counts the same as no pack at all.
    UsePack(FeaturePackService::All & ~FeaturePackService::Support);
    EXPECT_FALSE(support->FireAction());
}

TEST_F(FeaturePackObjects, TellAFriendNeedsItsService)
{
    auto tell = m_H.Make<CFPTellAFriendAction>("Tell");
    EXPECT_FALSE(tell->FireAction());
    // The invitation is reported only when it could be made; a failed action leaves no event
    // behind.
    EXPECT_TRUE(m_Project->m_Achievements->m_Events.empty());
    std::shared_ptr<CRecordingFeaturePack> pack = UsePack();
    EXPECT_TRUE(tell->FireAction());
    EXPECT_EQ(pack->m_Journal, std::vector<std::string>{"TellAFriend.TellAFriend"});
    // The project here has no game content: the invitation is reported at time 0.
    ASSERT_EQ(m_Project->m_Achievements->m_Events.size(), 1u);
    const SAchievementEvent& event = m_Project->m_Achievements->m_Events[0];
    EXPECT_EQ(event.Event, 7);
    EXPECT_EQ(event.Category, 3);
    EXPECT_EQ(event.Source, tell);
    EXPECT_TRUE(event.HasTime);
    EXPECT_EQ(event.Time, 0.0f);
}

TEST_F(FeaturePackObjects, TellAFriendReportsTheTimeTheGameHasBeenPlayed)
{
    UsePack();
    auto project = std::make_shared<CPlayedProject>();
    auto content = std::make_shared<CProject_GameContent>();
    // The counter is in ten-thousandths, so 123450 / 10000 gives the 12.345 expected below.
    content->SetPlayTime(123450);
    m_H->SetProject(project);
    auto tell = m_H.Make<CFPTellAFriendAction>("Tell");
    // Without a current game content the time is 0; with one it is its counter in ten-thousandths.
    EXPECT_TRUE(tell->FireAction());
    project->SetCurrentGameContent(content);
    // The same action fired again: the play time is read at the moment of firing, so setting the
    // content in between is enough to change it.
    EXPECT_TRUE(tell->FireAction());
    ASSERT_EQ(project->m_Achievements->m_Events.size(), 2u);
    EXPECT_EQ(project->m_Achievements->m_Events[0].Time, 0.0f);
    const SAchievementEvent& played = project->m_Achievements->m_Events[1];
    EXPECT_EQ(played.Event, 7);
    EXPECT_EQ(played.Category, 3);
    EXPECT_TRUE(played.HasTime);
    EXPECT_FLOAT_EQ(played.Time, 12.345f);
    // The content and the project are local to this test. The fixture's project goes back in, so
    // TearDown and the end of the hierarchy work with the one they started with.
    project->SetCurrentGameContent(nullptr);
    m_H->SetProject(m_Project);
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// Content names these classes in its files: each is made by its name, with its fields' defaults, and the
// texts the editor shows for them.
TEST(FeaturePackObjectClasses, EachIsMadeByNameWithItsDefaults)
{
    SHierarchyHolder h;
    const struct
    {
        const char* m_Class;
        const char* m_Field; // null: no field to look at
        const char* m_Default;
        const char* m_Description;
    } cases[] = {
        {"CFPIsNetworkAvailableCondition", nullptr, nullptr, nullptr},
        {"CFPIsNewsletterSentCondition", nullptr, nullptr, nullptr},
        {"CFPIsServiceLoggedInCondition", "Service", "0", "Kind of the credentials to use for the Condition."},
        {"CFPCanShowTellAFriendButtonCondition", nullptr, nullptr, nullptr},
        {"CFPIsRatedCondition", nullptr, nullptr, nullptr},
        {"CFPIsRatingBannedCondition", nullptr, nullptr, nullptr},
        {"CFPIsFacebookAvailableCondition", nullptr, nullptr, nullptr},
        {"CFPShowMessageBoxAction", "Title", "", "MessageBox Title Text."},
        {"CFPOpenURLAction", "URL", "", ""},
        {"CFPSendMailAction", "Recipient", "", "Message's recipient"},
        {"CFPSupportAction", "Kind", "0", "Kind of the support request."},
        {"CFPTellAFriendAction", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Class);
        // The object's name differs from its class name, so the two checks below would notice if
        // they were mixed up.
        const std::shared_ptr<CHierarchyObject> object = h->CreateObject(std::string("My") + c.m_Class, c.m_Class, h->GetRoot());
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetTypeInfo()->GetName(), c.m_Class);
        EXPECT_EQ(object->GetName(), std::string("My") + c.m_Class);
        if (c.m_Field == nullptr)
            continue;
        // The default is read from the new object through its property, while the description
        // further down comes from the class's type info, which is shared by all objects of the
        // class.
        const std::shared_ptr<IProperty> property = object->FindProperty(c.m_Field, "");
        ASSERT_TRUE(property);
        EXPECT_EQ(property->GetValueText(), c.m_Default);
        const std::shared_ptr<CClassField> field = object->GetTypeInfo()->FindField(c.m_Field);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetDescription(), c.m_Description);
    }
    // The message box's texts are translated texts, and its list lies in the events group.
    const std::shared_ptr<CClassTypeInfo> box = CFPShowMessageBoxAction::GetStaticTypeInfo();
    for (const char* text : {"Title", "Message", "Button"})
        EXPECT_NE(box->FindField(text)->GetFlags() & kFieldLocalized, 0u) << text;
    // Looked up by group and name, so the check also fails if the list is moved to another group.
    const std::shared_ptr<CClassField> list = box->FindFieldInGroup("Events", "On Close Actions");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetDescription(), "Actions in this group will be fired, when the MessageBox is closed.");
}
} // namespace Tovra::Test

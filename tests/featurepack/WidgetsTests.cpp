// The feature pack's widgets: the connect button's looks, clicks, sounds and polls; the studio's overlay
// pages with their actions and condition; the publisher's pages, key trigger and hidden-object tracker; the
// ad banner's place. Each without a pack (the desktop's case) and with recorded or hand-written services.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/FeaturePack/ICredentialsService.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/FeaturePack/Objects/Widgets/CFPAdWidget.h"
#include "core/Source/FeaturePack/Objects/Widgets/CFPConnectButton.h"
#include "core/Source/FeaturePack/Objects/Widgets/CFPHVUI.h"
#include "core/Source/FeaturePack/Objects/Widgets/CFPK7UI.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHoMinigameBase.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CTrigger.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Threads/DispatchQueue.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/RecordingFeaturePack.h"

namespace Tovra::Test
{
namespace
{
// A window-less host that remembers the frame skippers registered with it.
class CSkipperHost final : public BaseHost<IHost>
{
public:
    void* GetWindowHandle() const override { return nullptr; }
    int GetClientWidth() const override { return 800; }
    // The publisher's pages measure this size: 768 scene units over 600 pixels give the 1.28 units
    // per pixel expected further down.
    int GetClientHeight() const override { return 600; }
    // Duplicates are kept, so a page that registered twice would show up in the comparison of the
    // list; the removal erases every entry of the skipper.
    void AddFrameSkipper(IFrameSkipper* skipper) override { m_Skippers.push_back(skipper); }
    void RemoveFrameSkipper(IFrameSkipper* skipper) override { std::erase(m_Skippers, skipper); }
    std::vector<IFrameSkipper*> m_Skippers;
};

// Hears the mute requests as "Mute 0.5" and "Unmute 0.5"; everything else does nothing.
class CMuteRecorder final : public IAudioDevice
{
public:
    bool Initialize(const std::shared_ptr<IFileSystem>&) override { return true; }
    bool Finalize() override { return true; }
    std::shared_ptr<ISoundLow> CreateSound() override { return {}; }
    std::shared_ptr<IMusicLow> CreateMusic() override { return {}; }
    void SetMasterVolume(float) override {}
    float GetMasterVolume() override { return 1.0f; }
    void Mute(uint32_t requester, float fade) override { Record("Mute", requester, fade); }
    void Unmute(uint32_t requester, float fade) override { Record("Unmute", requester, fade); }
    bool IsMuted() const override { return false; }
    bool IsSuspended() override { return false; }
    void OnEnterBackground() override {}
    void OnEnterForeground() override {}

    std::vector<std::string> m_Calls;
    std::vector<uint32_t> m_Requesters;

private:
    void Record(const char* what, uint32_t requester, float fade)
    {
        // std::to_string gives "0.500000", of which the first three characters are kept. Fades
        // that differ later, such as 0.5 and 0.55, therefore look the same.
        m_Calls.push_back(std::string(what) + " " + std::to_string(fade).substr(0, 3));
        // Grows in step with m_Calls, so one index in both lists speaks of one request; a test
        // uses this to match an unmute with its mute.
        m_Requesters.push_back(requester);
    }
};

// A project that keeps the game sounds asked for, and that can tell its active hierarchy.
class CWidgetsProject final : public CProject
{
public:
    // Reports success without playing anything and keeps repeated names, since the tests count how
    // often a sound was asked for.
    bool PlayGameSound(const std::string& name) override
    {
        m_Sounds.push_back(name);
        return true;
    }
    std::vector<std::string> m_Sounds;
};

// Credentials whose log-in answers only when the test says so, as a real service does after a round trip.
class CHeldCredentials final : public ICredentialsService
{
public:
    int32_t GetType() const override { return 2; }
    // Keeps the callback uncalled. The test sets m_LoggedIn and calls m_Held itself, and whatever
    // the callback captured lives until m_Held is replaced or cleared.
    void Login(LoginCallback callback) override { m_Held = std::move(callback); }
    void Logout() override { m_LoggedIn = false; }
    bool IsLoggedIn() const override { return m_LoggedIn; }
    bool Authenticate(LoginCallback) override { return false; }
    void GetUserName(std::string&) const override {}
    LoginCallback m_Held;
    bool m_LoggedIn = false;
};

// A pack that has credentials for kind 2 and null for any other, so it serves both as the slow
// service and as a pack without the button's kind.
class CHeldLoginPack final : public IFeaturePack
{
public:
    std::shared_ptr<ICredentialsService> GetCredentialsService(Credentials::Type kind) override
    {
        return kind == 2 ? m_Credentials : nullptr;
    }
    std::shared_ptr<CHeldCredentials> m_Credentials = std::make_shared<CHeldCredentials>();
};

int CountOf(const std::vector<std::string>& list, const std::string& item)
{
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

// Puts the scene's services back as they were.
class CWidgetServices
{
public:
    CWidgetServices()
    {
        // The m_Previous members are already filled at this point, because member initialisers run
        // before the constructor's body.
        SceneServices().m_Host = &m_Host;
        // Each test starts without a pack; those that need one call UsePack or set their own.
        SceneServices().m_FeaturePack.reset();
    }
    ~CWidgetServices()
    {
        // Events still queued run while the test's services are in place; left in the queue, they
        // would run in the middle of a later test.
        DispatchDueEvents();
        SceneServices().m_Host = m_PreviousHost;
        SceneServices().m_FeaturePack = m_PreviousPack;
        SoundServices().m_Device = m_PreviousAudio;
    }
    // Returns the concrete type, so that a test can read the journal of the pack that the widgets
    // reach through the scene services.
    std::shared_ptr<CRecordingFeaturePack> UsePack()
    {
        auto pack = std::make_shared<CRecordingFeaturePack>();
        SceneServices().m_FeaturePack = pack;
        return pack;
    }
    std::shared_ptr<CMuteRecorder> UseMuteRecorder()
    {
        auto audio = std::make_shared<CMuteRecorder>();
        SoundServices().m_Device = audio;
        return audio;
    }

    CSkipperHost m_Host;

private:
    IHost* m_PreviousHost = SceneServices().m_Host;
    std::shared_ptr<IFeaturePack> m_PreviousPack = SceneServices().m_FeaturePack;
    std::shared_ptr<IAudioDevice> m_PreviousAudio = SoundServices().m_Device;
};

// The editor's "Generate Layout" command: a field without a value, run through the change it reports.
void GenerateLayout(CFPConnectButton& button)
{
    // The static keeps the field by a weak pointer, so the lock can come back empty; the assertion
    // then leaves the helper before a null is dereferenced.
    const std::shared_ptr<CClassField> command = CFPConnectButton::s_GenerateLayoutField.m_Field.lock();
    ASSERT_TRUE(command);
    button.OnPropertyChange(command.get());
}

uint32_t ConnectionsOf(const std::shared_ptr<CRttiClass>& object, const char* trigger)
{
    // A trigger that does not exist counts as 0 connections, the same as one that nobody is
    // connected to.
    const std::shared_ptr<CTrigger> found = object->FindTrigger(trigger);
    return found ? found->GetCount() : 0u;
}

// The connect button of the tests spans x from 100 to 300 and y from 100 to 150, so the first
// point lies on it and the second misses it by x alone.
const vec2 kInside{150.0f, 120.0f};
const vec2 kOutside{400.0f, 120.0f};
} // namespace

class FeaturePackWidgets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Empties the queue of whatever earlier tests left, so that no foreign event fires into
        // this one.
        DispatchDueEvents();
        m_H->SetProject(m_Project);
        m_Scene = m_H.Make<CBaseScene2D>("Scene");
    }

    // Declared first and therefore destroyed last: objects that end with m_H still find the test's
    // host when they unregister from it.
    CWidgetServices m_Services;
    std::shared_ptr<CWidgetsProject> m_Project = std::make_shared<CWidgetsProject>();
    SActionsHierarchy m_H;
    std::shared_ptr<CBaseScene2D> m_Scene;
};

// ---- Connect button ------------------------------------------------------------------------------------

// A button of 200 x 50 at (100, 100) with its generated looks; the events' probes by name.
class ConnectButton : public FeaturePackWidgets
{
protected:
    void SetUp() override
    {
        FeaturePackWidgets::SetUp();
        m_Button = m_H.Make<CFPConnectButton>("Connect Button", m_Scene);
        // Kind 2 is the one CHeldLoginPack answers for, and it appears in the recording pack's
        // journal as "Credentials2".
        m_Button->SetService(2);
        m_Button->SetPosition(vec2{100.0f, 100.0f});
        m_Button->SetWidth(200.0f);
        m_Button->SetHeight(50.0f);
        // Creates the look widgets that GetStateWidget returns; before this call Shown would have
        // nothing to list.
        GenerateLayout(*m_Button);
        for (const char* list : {"OnConnect", "OnDisconnect", "OnWaitStart", "OnWaitEnd", "OnClick"})
            m_Probes[list] = m_H.Probe(m_Button, list);
    }
    // The at call throws for a list without a probe, so a misspelt name fails the test instead of
    // passing as a count of 0.
    int Fired(const std::string& list) { return m_Probes.at(list)->m_Fired; }
    // The shown state widgets as "Look.State", in look and state order.
    std::string Shown() const
    {
        std::string shown;
        for (const bool disconnect : {false, true})
        {
            for (int state = 0; state < CFPConnectButton::STATE_COUNT; ++state)
            {
                const std::shared_ptr<CWidget> widget =
                    m_Button->GetStateWidget(disconnect, static_cast<CFPConnectButton::EState>(state));
                // A state whose widget has ended is skipped just like a hidden one; tests that
                // care about the difference ask GetStateWidget themselves.
                if (widget && widget->IsVisibleLocal())
                    shown += (shown.empty() ? "" : " ") +
                             std::string(disconnect ? "Disconnect." : "Connect.") + widget->GetName();
            }
        }
        return shown;
    }
    static SGestureEventInfo Touch(const vec2& at)
    {
        SGestureEventInfo touch;
        touch.device = GESTURE_DEVICE_TOUCH;
        touch.type = GESTURE_SIMPLE_TOUCH;
        touch.position = at;
        return touch;
    }
    // No leave follows the release, so the button stays hovered and shows an Over state
    // afterwards, whereas TouchClick ends with a Normal one.
    void MouseClick(const vec2& at = kInside)
    {
        m_Button->FireMouseEnter(nullptr, at);
        m_Button->FireMouseButtonDown(MOUSE_CODE_LEFT, at);
        m_Button->FireMouseButtonUp(MOUSE_CODE_LEFT, at);
    }
    void TouchClick(const vec2& at = kInside)
    {
        SGestureEventInfo touch = Touch(at);
        m_Button->SimpleTouchStart(touch);
        m_Button->SimpleTouchEnd(touch);
    }

    std::shared_ptr<CFPConnectButton> m_Button;
    std::map<std::string, std::shared_ptr<CActionsProbe>> m_Probes;
};

TEST_F(ConnectButton, WithoutCredentialsItAlwaysShowsConnectAndClicksOnlyAsAWidget)
{
    EXPECT_EQ(Shown(), "Connect.Normal");
    MouseClick();
    EXPECT_EQ(Shown(), "Connect.Over");
    TouchClick();
    EXPECT_EQ(Shown(), "Connect.Normal") << "a lifted finger hovers nowhere";
    // Two seconds exceed the poll interval of one and a half, so a poll without any service has
    // taken place before the events are counted.
    m_Button->Update(2.0f);
    EXPECT_EQ(Fired("OnClick"), 2);
    EXPECT_EQ(Fired("OnConnect") + Fired("OnDisconnect") + Fired("OnWaitStart") + Fired("OnWaitEnd"), 0);
    // A pack without credentials of the kind is the same.
    SceneServices().m_FeaturePack = std::make_shared<CHeldLoginPack>();
    // The pack knows kind 2 alone, so asking for kind 3 gives null although a pack is present.
    m_Button->SetService(3);
    MouseClick();
    EXPECT_EQ(Shown(), "Connect.Over");
    EXPECT_EQ(Fired("OnConnect"), 0);
}

TEST_F(ConnectButton, APressThatEndsOutsideNeitherClicksNorLogsIn)
{
    // With a service present, a press wrongly taken for a click would show in the journal as a
    // log-in.
    std::shared_ptr<CRecordingFeaturePack> pack = m_Services.UsePack();
    m_Button->FireMouseEnter(nullptr, kInside);
    m_Button->FireMouseButtonDown(MOUSE_CODE_LEFT, kInside);
    m_Button->FireMouseMoveOver(kOutside);
    EXPECT_EQ(Shown(), "Connect.Push") << "pressed and not hovered";
    m_Button->FireMouseButtonUp(MOUSE_CODE_LEFT, kOutside);
    EXPECT_EQ(Shown(), "Connect.Normal");

    SGestureEventInfo touch = Touch(kInside);
    m_Button->SimpleTouchStart(touch);
    // The gesture moves off the button before it ends, which is the touch form of the mouse
    // release outside.
    touch.position = kOutside;
    m_Button->SimpleTouchUpdate(touch);
    m_Button->SimpleTouchEnd(touch);

    // A press that starts outside and ends inside is no click either.
    m_Button->FireMouseButtonDown(MOUSE_CODE_LEFT, kOutside);
    m_Button->FireMouseButtonUp(MOUSE_CODE_LEFT, kInside);
    // Nor a right click.
    m_Button->FireMouseButtonDown(MOUSE_CODE_RIGHT, kInside);
    m_Button->FireMouseButtonUp(MOUSE_CODE_RIGHT, kInside);

    // Covers all four attempts at once: the mouse and the touch released outside, the press begun
    // outside, and the right button.
    EXPECT_EQ(Fired("OnClick"), 0);
    EXPECT_EQ(CountOf(pack->m_Journal, "Credentials2.Login"), 0);
    EXPECT_TRUE(m_Project->m_Sounds.empty());
}

TEST_F(ConnectButton, HoverWinsOverThePressAndACancelledTouchKeepsThePress)
{
    m_Button->FireMouseEnter(nullptr, kInside);
    m_Button->FireMouseButtonDown(MOUSE_CODE_LEFT, kInside);
    EXPECT_EQ(Shown(), "Connect.Over");
    m_Button->FireMouseMoveOver(kOutside);
    EXPECT_EQ(Shown(), "Connect.Push");
    m_Button->FireMouseMoveOver(kInside);
    EXPECT_EQ(Shown(), "Connect.Over");
    m_Button->FireMouseLeave(nullptr, kInside);
    EXPECT_FALSE(m_Button->IsHovered()) << "left for a widget drawn over it: hovered no more";
    // Ends the mouse's press, so that the pressed state seen after the cancelled touch can only
    // come from that touch.
    m_Button->FireMouseButtonUp(MOUSE_CODE_LEFT, kOutside);

    SGestureEventInfo touch = Touch(kInside);
    m_Button->SimpleTouchStart(touch);
    m_Button->SimpleTouchCancel(touch);
    EXPECT_TRUE(m_Button->IsPressed());
    EXPECT_EQ(Shown(), "Connect.Push");
    m_Button->Update(2.0f);
    EXPECT_EQ(Shown(), "Connect.Push") << "until the next press starts or ends";
    touch.position = kOutside;
    // A new press that misses the button clears the one the cancelled touch left behind, and the
    // look returns to Normal without a click.
    m_Button->SimpleTouchStart(touch);
    EXPECT_EQ(Shown(), "Connect.Normal");
    EXPECT_EQ(Fired("OnClick"), 0);
}

TEST_F(ConnectButton, TheClickSoundFollowsTheSettingAndTheButtonFlag)
{
    // The setting and the flag each add one click sound of their own, so both together give two.
    // The hover sound depends on the flag alone.
    struct SCase
    {
        bool plays;
        bool flag;
        int clicks;
    };
    for (const SCase& c :
         {SCase{false, false, 0}, SCase{true, false, 1}, SCase{false, true, 1}, SCase{true, true, 2}})
    {
        SCOPED_TRACE(testing::Message() << "plays " << c.plays << ", flag " << c.flag);
        EditFieldText(*m_Button, "Logic.Plays mechanics sounds", c.plays ? "1" : "0");
        m_Button->SetPlaysButtonSounds(c.flag);
        for (const bool touch : {false, true})
        {
            m_Project->m_Sounds.clear();
            touch ? TouchClick() : MouseClick();
            EXPECT_EQ(CountOf(m_Project->m_Sounds, "Button_Click"), c.clicks) << (touch ? "touch" : "mouse");
            EXPECT_EQ(CountOf(m_Project->m_Sounds, "Button_Over"), c.flag ? 1 : 0);
            // Ends the hover, so that the next click enters the button anew and its hover sound is
            // counted for that click.
            m_Button->FireMouseLeave(nullptr, kOutside);
        }
    }
}

TEST_F(ConnectButton, TheRoutingsReportOfAClickAndThePointersGesturesClickNoSecondTime)
{
    std::shared_ptr<CRecordingFeaturePack> pack = m_Services.UsePack();
    // The routing reports a release's click after the release itself, and the pointer's presses also come as
    // simple-touch gestures of the mouse.
    SGestureEventInfo pointer = Touch(kInside);
    pointer.device = GESTURE_DEVICE_MOUSE;
    m_Button->FireMouseEnter(nullptr, kInside);
    m_Button->FireMouseButtonDown(MOUSE_CODE_LEFT, kInside);
    m_Button->SimpleTouchStart(pointer);
    // The release itself makes the click. The routing's report and the end of the mouse gesture
    // that follow describe the same click and must add nothing.
    m_Button->FireMouseButtonUp(MOUSE_CODE_LEFT, kInside);
    m_Button->FireClickEvents(CLICK_LEFT, kInside);
    m_Button->SimpleTouchEnd(pointer);
    EXPECT_EQ(Fired("OnClick"), 1);
    EXPECT_EQ(CountOf(m_Project->m_Sounds, "Button_Click"), 1);
    // The recording service logs in at once, so a click counted twice would have logged out again
    // and left a second entry here.
    EXPECT_EQ(pack->m_Journal, (CServiceJournal{"Credentials2.Login"}));
    EXPECT_EQ(Shown(), "Disconnect.Over") << "the pointer's gesture did not take the hover away";
    // A click the button did not make itself is the routing's alone, and counts.
    m_Button->FireClickEvents(CLICK_LEFT, kInside);
    EXPECT_EQ(Fired("OnClick"), 2);
}

TEST_F(ConnectButton, GeneratingTheLayoutAddsOnlyWhatIsMissing)
{
    // A separate button is needed because SetUp has already generated the layout of the fixture's
    // own.
    SActionsHierarchy h;
    auto button = h.Make<CFPConnectButton>("Button");
    // A plain widget that happens to bear the name of a look: the command has to accept it and its
    // child rather than replace them or add a second pair.
    auto foreign = h.Make<CWidget>("Connect", button);
    auto normal = h.Make<CWidget>("Normal", foreign);
    GenerateLayout(*button);

    ASSERT_EQ(button->FindChild("Connect"), foreign);
    EXPECT_EQ(foreign->GetTypeInfo()->GetName(), "CWidget");
    EXPECT_EQ(foreign->FindChild("Normal"), normal);
    for (const char* look : {"Connect", "Disconnect"})
    {
        const std::shared_ptr<CHierarchyObject> group = button->FindChild(look);
        ASSERT_TRUE(group) << look;
        // Normal, Over, Push and the spinner. Under "Connect" three of them are new and one is the
        // widget made above.
        EXPECT_EQ(group->GetChildren().size(), 4u) << look;
        for (const char* state : {"Over", "Push", "Spin (overlay)"})
        {
            const std::shared_ptr<CWidget> child = DynamicCast<CWidget>(group->FindChild(state));
            ASSERT_TRUE(child) << look << "/" << state;
            EXPECT_EQ(child->GetTypeInfo()->GetName(), "CPanel");
            EXPECT_EQ(child->IsNoInput(), 1) << "the button alone takes input";
        }
    }
    EXPECT_EQ(button->FindChild("Disconnect")->GetTypeInfo()->GetName(), "CGroup");
    EXPECT_EQ(foreign->IsNoInput(), 1);
    // The widget found by its name also serves as the button's state, just as a generated panel
    // would.
    EXPECT_EQ(button->GetStateWidget(false, CFPConnectButton::STATE_NORMAL), normal);
    GenerateLayout(*button);
    EXPECT_EQ(foreign->GetChildren().size(), 4u) << "a second run adds nothing";
}

TEST_F(ConnectButton, AVisibleButtonPollsAtItsFirstFrameAndThenEveryOneAndAHalfSeconds)
{
    std::shared_ptr<CRecordingFeaturePack> pack = m_Services.UsePack();
    // Asked for first because the next statement looks the kind up with at, which throws if the
    // pack has no entry for it.
    ASSERT_TRUE(pack->GetCredentialsService(static_cast<Credentials::Type>(2)));
    CRecordingCredentials& credentials = *pack->m_Credentials.at(2);
    // Changed behind the button's back, without a callback, so a poll is the one way for the
    // button to find out.
    credentials.m_LoggedIn = true;
    m_Button->Update(0.01f);
    EXPECT_EQ(Fired("OnConnect"), 1) << "the first frame looks at once";
    EXPECT_EQ(Shown(), "Disconnect.Normal");

    credentials.m_LoggedIn = false;
    m_Button->Update(1.0f);
    // 1.0 and 0.49 seconds make 1.49, just short of the interval of 1.5; the 0.02 that follow pass
    // it.
    m_Button->Update(0.49f);
    EXPECT_EQ(Fired("OnDisconnect"), 0);
    m_Button->Update(0.02f);
    EXPECT_EQ(Fired("OnDisconnect"), 1);
    EXPECT_EQ(Shown(), "Connect.Normal");

    m_Button->Hide();
    credentials.m_LoggedIn = true;
    // Ten seconds would be enough for several polls, so the unchanged count shows that a hidden
    // button skips them.
    m_Button->Update(10.0f);
    EXPECT_EQ(Fired("OnConnect"), 1) << "a hidden button does not poll";
    m_Button->Show();
    // Had the hidden ten seconds counted, the poll would fall due in this frame; as it is, 1.4
    // seconds are too few and the next 0.2 complete the interval.
    m_Button->Update(1.4f);
    EXPECT_EQ(Fired("OnConnect"), 1) << "hidden frames did not count down";
    m_Button->Update(0.2f);
    EXPECT_EQ(Fired("OnConnect"), 2);
}

TEST_F(ConnectButton, AClickLogsInAndTheNextOneLogsOut)
{
    std::shared_ptr<CRecordingFeaturePack> pack = m_Services.UsePack();
    // The recording service answers inside the Login call, so the whole log-in is over when the
    // click returns.
    MouseClick();
    EXPECT_EQ(pack->m_Journal, (CServiceJournal{"Credentials2.Login"}));
    EXPECT_EQ(Fired("OnConnect"), 1);
    EXPECT_EQ(Shown(), "Disconnect.Over");
    TouchClick();
    EXPECT_EQ(pack->m_Journal, (CServiceJournal{"Credentials2.Login", "Credentials2.Logout"}));
    EXPECT_EQ(Fired("OnDisconnect"), 1);
    // The touch took the hover away as it ended, hence Normal here and not the Over seen after the
    // mouse click.
    EXPECT_EQ(Shown(), "Connect.Normal");
    EXPECT_EQ(Fired("OnWaitStart"), 0) << "a service that answers at once leaves nothing to wait for";
    // A button loaded while the player is logged in hears no news of it.
    pack->m_Credentials.at(2)->m_LoggedIn = true;
    // Loading takes over the service's present state silently, so the look made next finds no
    // change and OnConnect stays at the one from the mouse click.
    m_Button->OnLoad();
    m_Button->UpdateLook();
    EXPECT_EQ(Fired("OnConnect"), 1);
}

TEST_F(ConnectButton, ALogInWaitsWithTheSpinnerUntilTheServiceAnswers)
{
    auto pack = std::make_shared<CHeldLoginPack>();
    SceneServices().m_FeaturePack = pack;
    TouchClick();
    EXPECT_TRUE(m_Button->IsWaiting());
    EXPECT_EQ(Fired("OnWaitStart"), 1);
    // The spinner is an overlay: it appears together with the state widget and does not replace
    // it.
    EXPECT_EQ(Shown(), "Connect.Normal Connect.Spin (overlay)");
    ASSERT_TRUE(pack->m_Credentials->m_Held);
    // Set before the answer is given, so that the service's state and its answer agree when the
    // button makes its look.
    pack->m_Credentials->m_LoggedIn = true;
    pack->m_Credentials->m_Held(true, "player");
    EXPECT_FALSE(m_Button->IsWaiting());
    EXPECT_EQ(Fired("OnWaitEnd"), 1);
    EXPECT_EQ(Fired("OnConnect"), 1);
    EXPECT_EQ(Shown(), "Disconnect.Normal");

    // The service keeps the button alive while it holds the answer, past the button's scene.
    pack->m_Credentials->m_LoggedIn = false;
    TouchClick();
    ASSERT_TRUE(m_Button->IsWaiting());
    // A weak pointer observes the button's life without prolonging it, which the checks on expired
    // below depend on.
    std::weak_ptr<CFPConnectButton> button = m_Button;
    m_H->DestroyObject(m_Button);
    m_Button.reset();
    EXPECT_FALSE(button.expired());
    // The answer arrives after the button has left its hierarchy; it still has to end the wait
    // without touching anything that is gone.
    pack->m_Credentials->m_Held(false, "");
    EXPECT_FALSE(button.lock()->IsWaiting());
    // The held callback owns the last reference, so the button ends when the callback is cleared.
    pack->m_Credentials->m_Held = nullptr;
    EXPECT_TRUE(button.expired());
}

// The poll makes the look again from the widgets that live: one shown by another hand is hidden, and an
// ended one leaves its place to the next state's (the over state to the push, the push to the normal).
TEST_F(ConnectButton, APollHidesWhatItDidNotShowAndPassesOverEndedStates)
{
    // The first frame polls at once, which brings the look into a known state before the test
    // disturbs it.
    m_Button->Update(0.01f);
    ASSERT_EQ(Shown(), "Connect.Normal");
    m_Button->GetStateWidget(true, CFPConnectButton::STATE_NORMAL)->Show();
    ASSERT_EQ(Shown(), "Connect.Normal Disconnect.Normal");
    m_Button->Update(2.0f);
    EXPECT_EQ(Shown(), "Connect.Normal");

    m_Button->FireMouseEnter(nullptr, kInside);
    m_Button->FireMouseButtonDown(MOUSE_CODE_LEFT, kInside);
    ASSERT_EQ(Shown(), "Connect.Over");
    const struct
    {
        CFPConnectButton::EState m_Ended;
        const char* m_Shown;
    } cases[] = {{CFPConnectButton::STATE_OVER, "Connect.Push"},
                 {CFPConnectButton::STATE_PUSH, "Connect.Normal"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Shown);
        // The button remains hovered and pressed throughout, so each change of look comes from the
        // missing widget: first Over gives way to Push, then Push to Normal.
        m_H->DestroyObject(m_Button->GetStateWidget(false, c.m_Ended));
        ASSERT_FALSE(m_Button->GetStateWidget(false, c.m_Ended)) << "gone with its last holder";
        m_Button->Update(2.0f);
        EXPECT_EQ(Shown(), c.m_Shown);
    }
    // The fallback concerns the look alone; the input state behind it has not changed.
    EXPECT_TRUE(m_Button->IsHovered() && m_Button->IsPressed());
}

TEST_F(ConnectButton, FramesOfTheWidgetsAllocateNothingOncePlaying)
{
    std::shared_ptr<CRecordingFeaturePack> pack = m_Services.UsePack();
    auto studio = m_H.Make<CFPHVMoreGames>("Studio", m_Scene);
    auto publisher = m_H.Make<CFPK7Dashboard>("Publisher", m_Scene);
    auto ad = m_H.Make<CFPAdWidget>("Ad", m_Scene);
    const std::vector<std::shared_ptr<CHierarchyObject>> widgets = {m_Button, studio, publisher, ad};
    // The first poll and anything set up in a first frame happen here, before the counting starts.
    for (const std::shared_ptr<CHierarchyObject>& widget : widgets)
        widget->Update(2.0f);
    CAllocationCount count;
    // 200 frames of a sixtieth make about 3.33 seconds, which takes in the polls due at 1.5 and at
    // 3.0 seconds.
    for (int frame = 0; frame < 200; ++frame)
    {
        for (const std::shared_ptr<CHierarchyObject>& widget : widgets)
            widget->Update(1.0f / 60.0f);
    }
    EXPECT_EQ(count.Made(), 0) << "200 frames, two polls of the button among them";
}

// ---- Studio pages --------------------------------------------------------------------------------------

// Pages of a platform that has an overlay: it answers every open with a handle.
class CShownDashboard final : public CFPHVDashboard
{
    TV_RTTI_CLASS(CShownDashboard, CFPHVDashboard)

public:
    // The returned handle lets Open succeed, where the plain studio page of these tests gets none
    // and skips.
    int32_t ShowPlatformUI(PlatformOverlay) override { return 7; }
};
class CShownMoreGames final : public CFPHVMoreGames
{
    TV_RTTI_CLASS(CShownMoreGames, CFPHVMoreGames)

public:
    int32_t ShowPlatformUI(PlatformOverlay) override { return 3; }
};
TV_RTTI_IMPLEMENT(CShownDashboard, 0)
TV_RTTI_IMPLEMENT(CShownMoreGames, 0)
bool CShownDashboard::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    // The class adds no fields of its own; what the tests probe and edit on it comes from its base
    // classes.
    return true;
}
bool CShownMoreGames::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

class StudioPages : public FeaturePackWidgets
{
protected:
    // Made and then loaded, as a location's file brings it: the page lays itself out in its scene.
    template <class T>
    std::shared_ptr<T> Page(const std::string& name, bool inScene = true)
    {
        // Without a scene the page is made without a parent, which is the case where it must
        // neither lay itself out nor register.
        auto page = m_H.Make<T>(name, inScene ? m_Scene : nullptr);
        page->OnLoad();
        // The probes are keyed by page and list, as in "More.OnOpen", so that several pages in one
        // test are counted apart.
        for (const char* list : {"OnOpen", "OnClose", "OnSkip", "OnPlay"})
            m_Probes[name + "." + list] = m_H.Probe(page, list);
        return page;
    }
    int Fired(const std::string& list) { return m_Probes.at(list)->m_Fired; }
    std::map<std::string, std::shared_ptr<CActionsProbe>> m_Probes;
};

TEST_F(StudioPages, APageCoversItsSceneAndRegistersWithTheHost)
{
    auto page = Page<CFPHVMoreGames>("More");
    EXPECT_EQ(page->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(page->GetWidth(), 1024.0f);
    EXPECT_EQ(page->GetHeight(), 768.0f);
    EXPECT_EQ(page->GetSceneWidth(), 1024);
    EXPECT_EQ(page->GetSceneHeight(), 768);
    EXPECT_TRUE(page->GetEventListener());
    // Exactly one entry: the load registered the page once.
    EXPECT_EQ(m_Services.m_Host.m_Skippers, (std::vector<IFrameSkipper*>{page.get()}));
    EXPECT_FALSE(page->HitTest(vec2{512.0f, 384.0f})) << "it never takes a tap from the widgets below";
    page->RefreshRenderState();
    EXPECT_EQ(page->GetDisplayRatio(), 1.0f);
    // The host keeps plain pointers, so a page has to remove itself when it ends or the list would
    // hold a dead one.
    m_H->DestroyObject(page);
    EXPECT_TRUE(m_Services.m_Host.m_Skippers.empty());

    // Without a scene nothing is laid out or registered.
    auto loose = Page<CFPHVMoreGames>("Loose", false);
    EXPECT_FALSE(loose->GetEventListener());
    EXPECT_TRUE(m_Services.m_Host.m_Skippers.empty());
}

TEST_F(StudioPages, WithoutAnOverlayEveryOpenIsSkipped)
{
    auto page = Page<CFPHVMoreGames>("More");
    auto isOpen = m_H.Make<CFPHVIsUIOpenCondition>("IsOpen");
    isOpen->SetTarget(page);
    auto open = m_H.Make<CFPHVOpenUIAction>("Open");
    open->SetTarget(page);
    auto close = m_H.Make<CFPHVCloseUIAction>("Close");
    close->SetTarget(page);

    // Entering the location tries to open the page; no overlay answers, so OnSkip fires in place
    // of OnOpen.
    page->EnterLocation();
    EXPECT_EQ(Fired("More.OnSkip"), 1);
    EXPECT_FALSE(isOpen->IsFulfilled());
    EXPECT_TRUE(open->FireAction()) << "an open that was refused still fired";
    EXPECT_EQ(Fired("More.OnSkip"), 2);
    // Unlike the open action, the close action reports false when its page is not open.
    EXPECT_FALSE(close->FireAction());
    // Leaving closes a page that is open; this one never was, so no OnClose may follow.
    page->LeaveLocation();
    EXPECT_EQ(Fired("More.OnOpen") + Fired("More.OnClose"), 0);

    // Targets that resolve to nothing.
    for (const std::shared_ptr<CFPHVUI>& none : {std::shared_ptr<CFPHVUI>()})
    {
        isOpen->SetTarget(none);
        open->SetTarget(none);
        close->SetTarget(none);
    }
    // With no target the condition is false, and both actions report that they did nothing.
    EXPECT_FALSE(isOpen->IsFulfilled());
    EXPECT_FALSE(open->FireAction());
    EXPECT_FALSE(close->FireAction());
}

TEST_F(StudioPages, AnOpenDashboardMutesClosesOnItsExitButtonAndPlaysOnATile)
{
    // Installed before the page opens, because the opening itself sends the mute request.
    std::shared_ptr<CMuteRecorder> audio = m_Services.UseMuteRecorder();
    auto dashboard = Page<CShownDashboard>("Dash");
    auto isOpen = m_H.Make<CFPHVIsUIOpenCondition>("IsOpen");
    isOpen->SetTarget(dashboard);
    dashboard->EnterLocation();
    EXPECT_TRUE(isOpen->IsFulfilled());
    EXPECT_EQ(Fired("Dash.OnOpen"), 1);
    EXPECT_EQ(audio->m_Calls, (std::vector<std::string>{"Mute 0.5"}));
    dashboard->Open();
    EXPECT_EQ(Fired("Dash.OnOpen"), 1) << "open already";

    dashboard->GetEventListener()->OnEvent("crosspromo.button.tile");
    EXPECT_EQ(Fired("Dash.OnPlay"), 0) << "queued, not fired inside the overlay's call";
    // Runs the queued event; until then the tile press has no effect on the page.
    DispatchDueEvents();
    EXPECT_EQ(Fired("Dash.OnPlay"), 1);
    EXPECT_TRUE(dashboard->IsOpen());

    // Near misses of the exit event: a trailing space, a capital letter, an empty text and a mere
    // beginning. The name has to match exactly.
    for (const char* ignored : {"crosspromo.button.exit ", "Crosspromo.button.exit", "", "crosspromo.button"})
    {
        dashboard->GetEventListener()->OnEvent(ignored);
        dashboard->Update(0.1f);
        DispatchDueEvents();
        EXPECT_TRUE(dashboard->IsOpen()) << "'" << ignored << "'";
    }
    dashboard->GetEventListener()->OnEvent("crosspromo.button.exit");
    EXPECT_TRUE(dashboard->IsOpen()) << "closed by the next update";
    // The exit event just leaves a request behind, and it is the page's own update that closes the
    // page.
    dashboard->Update(0.1f);
    EXPECT_FALSE(dashboard->IsOpen());
    EXPECT_EQ(Fired("Dash.OnClose"), 1);
    // The second Open and the tile added no calls, so one mute is matched by one unmute.
    EXPECT_EQ(audio->m_Calls, (std::vector<std::string>{"Mute 0.5", "Unmute 0.5"}));
    // The unmute has to carry the same requester as the mute, since the audio device is told who
    // asks in both calls.
    EXPECT_EQ(audio->m_Requesters[0], audio->m_Requesters[1]);
    EXPECT_EQ(Fired("Dash.OnPlay"), 1);

    // A tile queued just before the dashboard goes fires nothing.
    dashboard->Open();
    dashboard->GetEventListener()->OnEvent("crosspromo.button.tile");
    // Held past the page's end to imitate an overlay that still reports events to a listener whose
    // page is gone.
    std::shared_ptr<CFPHVUI::EventListener> listener = dashboard->GetEventListener();
    m_H->DestroyObject(dashboard);
    dashboard.reset();
    EXPECT_EQ(audio->m_Calls.back(), "Unmute 0.5") << "destroyed while open: closed";
    listener->OnEvent("crosspromo.button.exit");
    // The queued tile event is still dispatched, but it finds no page, so the count stays at the 1
    // from earlier.
    DispatchDueEvents();
    EXPECT_EQ(Fired("Dash.OnPlay"), 1);
}

TEST_F(StudioPages, MoreGamesIgnoresTilesAndLeavingClosesOnlyWhenAsked)
{
    auto more = Page<CShownMoreGames>("More");
    more->Open();
    // The dashboard fires OnPlay for the same event; this page has to let it pass and stay open.
    more->GetEventListener()->OnEvent("crosspromo.button.tile");
    DispatchDueEvents();
    more->Update(0.1f);
    EXPECT_EQ(Fired("More.OnPlay"), 0);
    EXPECT_TRUE(more->IsOpen());

    // With the setting off, leaving the location leaves the page open; the edit to "1" below makes
    // the same call close it.
    EditFieldText(*more, "Close UI On Leave Location", "0");
    more->LeaveLocation();
    EXPECT_TRUE(more->IsOpen());
    EditFieldText(*more, "Close UI On Leave Location", "1");
    more->LeaveLocation();
    EXPECT_FALSE(more->IsOpen());
    EXPECT_EQ(Fired("More.OnClose"), 1);

    // An exit pressed while closed waits for the next open, which forgets it.
    more->GetEventListener()->OnEvent("crosspromo.button.exit");
    // A closed page does not act on the request in its update and leaves it standing, which is why
    // Open has to clear it.
    more->Update(0.1f);
    EXPECT_TRUE(more->IsCloseRequested());
    more->Open();
    more->Update(0.1f);
    EXPECT_TRUE(more->IsOpen());
    EXPECT_EQ(Fired("More.OnClose"), 1);
}

// The publisher's page that remembers what it was told to do.
class CToldMoreGames final : public CFPK7MoreGames
{
    TV_RTTI_CLASS(CToldMoreGames, CFPK7MoreGames)

public:
    // Records the order and does not call the base class, so the page neither opens nor closes
    // when it is told to.
    void SetShown(bool shown) override { m_Told.push_back(shown); }
    std::vector<bool> m_Told;
};
TV_RTTI_IMPLEMENT(CToldMoreGames, 0)
bool CToldMoreGames::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

TEST_F(StudioPages, ShowMoreGamesTellsThePublishersPageOrAsksTheService)
{
    auto action = m_H.Make<CFPShowMoreGamesAction>("ShowMore");
    EXPECT_FALSE(action->FireAction()) << "no page and no pack";

    auto page = Page<CToldMoreGames>("Page");
    action->SetMoreGames(page);
    EXPECT_TRUE(action->FireAction());
    // Action 1 hides the page, while the unchanged action of the first firing shows it; hence true
    // and then false in the list.
    action->SetAction(1);
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(page->m_Told, (std::vector<bool>{true, false}));

    // Another class is no page: the service's turn.
    action->SetMoreGames(m_H.Make<CFPHVMoreGames>("Studio", m_Scene));
    EXPECT_FALSE(action->FireAction());
    std::shared_ptr<CRecordingFeaturePack> pack = m_Services.UsePack();
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(pack->m_Journal, (CServiceJournal{"MoreGames.ShowMoreGames"}));
    // Still the two orders from before: once another target is set, the first page hears nothing
    // more.
    EXPECT_EQ(page->m_Told.size(), 2u);
}

// ---- Publisher pages, key trigger, tracker -------------------------------------------------------------

TEST_F(StudioPages, ThePublishersMoreGamesOpensAtTheFirstFrameAndClosesAfterTheTick)
{
    auto more = Page<CFPK7MoreGames>("More");
    auto dashboard = Page<CFPK7Dashboard>("Dash");
    // The second round shows that the entry is armed again each time: OnOpen goes from 0 to 1 and
    // then to 2, with OnClose following one step behind.
    for (int entry = 1; entry <= 2; ++entry)
    {
        SCOPED_TRACE(entry);
        more->EnterLocation();
        dashboard->EnterLocation();
        EXPECT_EQ(Fired("More.OnOpen"), entry - 1) << "not at the entry itself";
        more->Update(0.02f);
        dashboard->Update(0.02f);
        EXPECT_EQ(Fired("More.OnOpen"), entry);
        EXPECT_EQ(Fired("More.OnClose"), entry - 1);
        // This frame comes before the events are dispatched, so it must neither open the page
        // again nor close it.
        more->Update(0.02f);
        EXPECT_EQ(Fired("More.OnOpen"), entry) << "once per entry";
        DispatchDueEvents();
        EXPECT_EQ(Fired("More.OnClose"), entry);
    }
    // The dashboard went through the same entries and frames, but unlike the other page it opens
    // nothing by itself.
    EXPECT_EQ(Fired("Dash.OnOpen") + Fired("Dash.OnClose"), 0);

    // A page gone before the tick closes nothing.
    more->EnterLocation();
    more->Update(0.02f);
    m_H->DestroyObject(more);
    more.reset();
    // The close queued by the third opening is dispatched here and finds no page, so OnClose stays
    // at 2.
    DispatchDueEvents();
    EXPECT_EQ(Fired("More.OnClose"), 2);
}

// An idle frame asks one count of the pages that wait, not each page: a page entered twice, or updated
// twice, or ended while it waited, and one ended that never waited, must leave another's entry and another's
// close request to that page's own next update.
TEST_F(StudioPages, APageWaitsForItsOwnUpdateWhateverOtherPagesDid)
{
    auto waiting = Page<CFPK7MoreGames>("Waiting");
    auto twice = Page<CFPK7MoreGames>("Twice");
    auto gone = Page<CFPK7MoreGames>("Gone");
    auto never = Page<CFPK7Dashboard>("Never");
    waiting->EnterLocation();
    twice->EnterLocation();
    twice->EnterLocation();
    twice->Update(0.02f);
    // The page no longer waits, so this update must not take a second one off the shared count,
    // which still includes the first page.
    twice->Update(0.02f);
    EXPECT_EQ(Fired("Twice.OnOpen"), 1) << "two entries before an update are one";
    gone->EnterLocation();
    // One of these pages still waits and the other never did, so ending them has to lower the
    // count by one and not by two. Moving the pointers in leaves the test no reference that would
    // keep them alive.
    for (std::shared_ptr<CFPK7UI> page :
         {std::shared_ptr<CFPK7UI>(std::move(gone)), std::shared_ptr<CFPK7UI>(std::move(never))})
        m_H->DestroyObject(page);
    EXPECT_TRUE(waiting->IsEnteredLocationPending());
    waiting->Update(0.02f);
    EXPECT_EQ(Fired("Waiting.OnOpen"), 1);
    EXPECT_FALSE(waiting->IsEnteredLocationPending());

    auto asked = Page<CShownDashboard>("Asked");
    auto again = Page<CShownDashboard>("Again");
    auto ended = Page<CShownDashboard>("Ended");
    auto quiet = Page<CShownDashboard>("Quiet");
    for (const std::shared_ptr<CShownDashboard>& page : {asked, again, ended, quiet})
        page->Open();
    asked->GetEventListener()->OnEvent("crosspromo.button.exit");
    // Two requests on one page have to count as one, since its next update takes back just one.
    again->GetEventListener()->OnEvent("crosspromo.button.exit");
    again->GetEventListener()->OnEvent("crosspromo.button.exit");
    again->Update(0.02f);
    again->Update(0.02f);
    EXPECT_EQ(Fired("Again.OnClose"), 1);
    // A request honoured by a close of another kind is dropped with it.
    again->Open();
    again->GetEventListener()->OnEvent("crosspromo.button.exit");
    // This close did not come from the request but has to withdraw it, or the page would shut
    // right after being opened again.
    again->Close();
    again->Open();
    again->Update(0.02f);
    EXPECT_TRUE(again->IsOpen()) << "the dropped request does not close the page opened again";
    ended->GetEventListener()->OnEvent("crosspromo.button.exit");
    // Again one page ends with its request pending and one without, and only the first may change
    // the count.
    for (std::shared_ptr<CShownDashboard> page : {std::move(ended), std::move(quiet)})
        m_H->DestroyObject(page);
    EXPECT_TRUE(asked->IsOpen());
    // After all the other pages' requests, closes and endings, this page's own request is still
    // noticed in its update.
    asked->Update(0.02f);
    EXPECT_FALSE(asked->IsOpen());
    EXPECT_EQ(Fired("Asked.OnClose"), 1);
}

TEST_F(StudioPages, ThePublishersPageMeasuresTheWindowAndKeepsOneWithoutIt)
{
    auto page = Page<CFPK7Dashboard>("Dash");
    EXPECT_EQ(page->GetWidth(), 1024.0f);
    EXPECT_EQ(page->GetHeight(), 768.0f);
    EXPECT_EQ(page->GetWindowHeightInPixels(), 600);
    EXPECT_EQ(page->GetSceneWidthInPixels(), 800);
    // 768 units of scene height over 600 pixels of window height make 1.28.
    EXPECT_FLOAT_EQ(page->GetUnitsPerPixelY(), 1.28f);
    EXPECT_FALSE(page->HitTest(vec2{10.0f, 10.0f}));
    EXPECT_TRUE(m_Services.m_Host.m_Skippers.empty()) << "the publisher's pages never register";

    // Pages must load without a host as well; the destructor of CWidgetServices puts the earlier
    // host back.
    SceneServices().m_Host = nullptr;
    auto windowless = Page<CFPK7Dashboard>("Windowless");
    EXPECT_EQ(windowless->GetWindowHeightInPixels(), 0);
    EXPECT_EQ(windowless->GetSceneWidthInPixels(), 0);
    // The pixel sizes are 0 here and could not serve as divisors, so the ratio stays at one unit
    // per pixel.
    EXPECT_EQ(windowless->GetUnitsPerPixelX(), 1.0f);
    EXPECT_EQ(windowless->GetUnitsPerPixelY(), 1.0f);
}

TEST_F(StudioPages, TheDialogNotificationIsConnectedOnceAndGoesWithThePage)
{
    auto more = Page<CToldMoreGames>("More");
    // Page has loaded it once already, so these are the second and third loads, and one connection
    // must remain.
    more->OnLoad();
    more->OnLoad();
    EXPECT_EQ(ConnectionsOf(m_Project, "OnShowDialog"), 1u);
    m_Project->FireTrigger("OnShowDialog");
    EXPECT_TRUE(more->m_Told.empty()) << "the active hierarchy is another";
    // A dialog concerns the page only while the project's active hierarchy is the page's own; now
    // the notification tells it to hide.
    m_Project->SetActiveHierarchy(m_H.m_Hierarchy);
    m_Project->FireTrigger("OnShowDialog");
    EXPECT_EQ(more->m_Told, (std::vector<bool>{false}));
    m_H->DestroyObject(more);
    EXPECT_EQ(ConnectionsOf(m_Project, "OnShowDialog"), 0u);
    // Cleared so that the project no longer names this test's hierarchy when both are torn down.
    m_Project->SetActiveHierarchy(nullptr);
}

TEST_F(FeaturePackWidgets, AKeyTriggerFiresOnTheReleaseOfItsKeyAndEveryTriggerOfItFires)
{
    constexpr int32_t kSpace = 18;
    auto first = m_H.Make<CFPK7KeyTrigger>("First", m_Scene);
    auto second = m_H.Make<CFPK7KeyTrigger>("Second", m_Scene);
    auto unset = m_H.Make<CFPK7KeyTrigger>("Unset", m_Scene);
    EXPECT_EQ(unset->GetCharacter(), CFPK7KeyTrigger::kNoKey);
    // One key is set as text through the editor's field and the other by the setter; both have to
    // lead to the same trigger.
    EditFieldText(*first, "Character", std::to_string(kSpace));
    second->SetCharacter(kSpace);
    std::shared_ptr<CActionsProbe> a = m_H.Probe(first, "OnKeyPressed");
    std::shared_ptr<CActionsProbe> b = m_H.Probe(second, "OnKeyPressed");
    std::shared_ptr<CActionsProbe> c = m_H.Probe(unset, "OnKeyPressed");

    EXPECT_FALSE(m_H->DispatchKey(kSpace, true)) << "a press is no release";
    EXPECT_EQ(a->m_Fired + b->m_Fired, 0);
    EXPECT_TRUE(m_H->DispatchKey(kSpace, false));
    EXPECT_EQ(a->m_Fired, 1);
    // A trigger that has handled the key does not keep it from the next one.
    EXPECT_EQ(b->m_Fired, 1);
    EXPECT_FALSE(m_H->DispatchKey(kSpace + 1, false));
    EXPECT_FALSE(first->KeyboardKeyUp(82));
    // One firing each from the first two; the trigger without a key stayed silent through the
    // presses and releases.
    EXPECT_EQ(a->m_Fired + b->m_Fired + c->m_Fired, 2);
}

// A hidden-object scene whose replacement minigame the test hands it.
class CTrackedScene final : public CHOInstance
{
    TV_RTTI_CLASS(CTrackedScene, CHOInstance)

public:
    // The board is held weakly, so the scene has no minigame until the test hands one over, nor
    // after that one has ended.
    bool HasHoMinigame() const override { return m_Board.lock() != nullptr; }
    std::shared_ptr<CHoMinigameBase> GetHoMinigameBase() const override { return m_Board.lock(); }
    std::weak_ptr<CHoMinigameBase> m_Board;
};
TV_RTTI_IMPLEMENT(CTrackedScene, 0)
bool CTrackedScene::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

TEST_F(FeaturePackWidgets, TheTrackerReportsTheFirstFinishAfterTheMinigameLoaded)
{
    auto scene = m_H.Make<CTrackedScene>("Scene HO", m_Scene);
    auto board = m_H.Make<CHoMinigameBase>("Board", m_Scene);
    scene->m_Board = board;
    // A second scene without a board, to show that the tracker chooses by the minigame and not by
    // the class.
    auto plain = m_H.Make<CTrackedScene>("Plain HO", m_Scene);
    auto tracker = m_H.Make<CFPK7HoTracker>("Tracker", m_Scene);
    std::shared_ptr<CActionsProbe> byScene = m_H.Probe(tracker, "OnTriggeredByHoScene");
    std::shared_ptr<CActionsProbe> byGame = m_H.Probe(tracker, "OnTriggeredByHoGame");

    tracker->OnLoad();
    tracker->OnLoad();
    EXPECT_EQ(ConnectionsOf(scene, "OnMinigameLoaded"), 1u) << "a second load doubles nothing";
    EXPECT_EQ(ConnectionsOf(scene, "OnWin"), 0u) << "no wiring before the minigame loaded";
    // The notification uses up its own connection and wires OnWin on both the scene and its board.
    scene->FireTrigger("OnMinigameLoaded");
    EXPECT_EQ(ConnectionsOf(scene, "OnMinigameLoaded"), 0u);
    EXPECT_EQ(ConnectionsOf(scene, "OnWin"), 1u);
    EXPECT_EQ(ConnectionsOf(board, "OnWin"), 1u);
    EXPECT_EQ(ConnectionsOf(plain, "OnWin"), 0u) << "a scene without a minigame is not tracked";
    // A repeated Init arms the tracker again but must not connect a second time.
    tracker->Init();
    EXPECT_EQ(ConnectionsOf(scene, "OnWin"), 1u);

    board->FireTrigger("OnWin");
    EXPECT_EQ(byGame->m_Fired, 1);
    // After the board's win, neither the scene nor the board can trigger the tracker again until
    // Init is called.
    scene->FireTrigger("OnWin");
    board->FireTrigger("OnWin");
    EXPECT_EQ(byScene->m_Fired, 0) << "disarmed until the next Init";
    EXPECT_EQ(byGame->m_Fired, 1);
    tracker->Init();
    scene->FireTrigger("OnWin");
    EXPECT_EQ(byScene->m_Fired, 1);
    EXPECT_TRUE(tracker->IsTriggered());

    // An editor's load wires nothing.
    SActionsHierarchy editor(true);
    auto edited = editor.Make<CTrackedScene>("Scene HO");
    auto editedTracker = editor.Make<CFPK7HoTracker>("Tracker");
    editedTracker->OnLoad();
    EXPECT_EQ(ConnectionsOf(edited, "OnMinigameLoaded"), 0u);
}

// ---- Ad widget ------------------------------------------------------------------------------------------

TEST_F(FeaturePackWidgets, TheAdSitsCentredAtTheTopOrTheBottomAndNothingElseMovesIt)
{
    auto ad = m_H.Make<CFPAdWidget>("Ad", m_Scene);
    EXPECT_EQ(ad->GetWidth(), 768.0f);
    EXPECT_EQ(ad->GetHeight(), 75.0f);
    struct SCase
    {
        const char* top;
        vec2 at;
    };
    // The scene is 1024 by 768, so x is (1024 - 768) / 2 = 128, and y is 768 - 75 = 693 at the
    // bottom or 0 at the top.
    for (const SCase& c : {SCase{"0", {128.0f, 693.0f}}, SCase{"1", {128.0f, 0.0f}}})
    {
        SCOPED_TRACE(c.top);
        EditFieldText(*ad, "Place at the top", c.top);
        EXPECT_EQ(ad->GetPosition(), c.at);
        // All three ways of moving a widget are tried, and the position has to remain the one the
        // placement gives.
        ad->SetPosition(vec2{5.0f, 5.0f});
        ad->SetPositionAbsolute(vec2{6.0f, 6.0f});
        ad->Move(vec2{7.0f, 7.0f});
        EXPECT_EQ(ad->GetPosition(), c.at);
    }
    // An unknown placement puts the banner in the corner at the origin, whereas placement 0
    // centres it at the top.
    ad->SetPlacement(9);
    EXPECT_EQ(ad->GetPosition(), (vec2{0.0f, 0.0f}));
    ad->SetPlacement(0);
    EXPECT_EQ(ad->GetPosition(), (vec2{128.0f, 0.0f}));
    // The size is the banner's, not an edit's.
    EditFieldText(*ad, "|General|Graphics.Width", "300");
    ad->SetHeight(20.0f);
    EXPECT_EQ(ad->GetWidth(), 768.0f);
    EXPECT_EQ(ad->GetHeight(), 75.0f);

    CCapturedLog log;
    ad->SetOrientation(1);
    EXPECT_TRUE(log.Has("Changing orientation of FPAdWidget is currently not supported. Only Landscape is "
                        "available."));
}

TEST_F(FeaturePackWidgets, ThePlaceholderFollowsTheTextureAndShowsOnlyWhileEditing)
{
    auto ad = m_H.Make<CFPAdWidget>("Ad", m_Scene);
    EXPECT_FALSE(ad->GetPlaceholder());
    EditFieldText(*ad, "Texture Name", "banner.png");
    std::shared_ptr<IGfxImage2D> first = ad->GetPlaceholder();
    ASSERT_TRUE(first);
    EXPECT_EQ(ad->GetDrawables().size(), 1u);
    // The image exists and is listed among the drawables, yet outside the editor both it and the
    // widget stay hidden.
    EXPECT_FALSE(first->IsVisible());
    EXPECT_FALSE(ad->IsVisible());
    ad->SetTexture("other.png");
    // A new texture name reuses the image that is there; an empty name is what removes it.
    EXPECT_EQ(ad->GetPlaceholder(), first);
    EXPECT_EQ(ad->GetTextureName(), "other.png");
    ad->SetTexture("");
    EXPECT_FALSE(ad->GetPlaceholder());
    EXPECT_TRUE(ad->GetDrawables().empty());
    ad->SetTexture("banner.png");
    ASSERT_TRUE(ad->GetPlaceholder());
    // The test still holds the first image, so a new one cannot happen to get the same address and
    // the comparison is meaningful.
    EXPECT_NE(ad->GetPlaceholder(), first);
    EXPECT_EQ(ad->GetDrawables().size(), 1u);

    SActionsHierarchy editor(true);
    auto edited = editor.Make<CFPAdWidget>("Ad");
    EXPECT_TRUE(edited->IsVisible());
    // Editing makes the widget visible by default, but hiding it still has to work.
    edited->Hide();
    EXPECT_FALSE(edited->IsVisible());
}

TEST_F(FeaturePackWidgets, TheBannerShowsInItsLocationAndHidesUnderItsDialogs)
{
    auto quiet = m_H.Make<CFPAdWidget>("Quiet", m_Scene);
    std::shared_ptr<CActionsProbe> quietStart = m_H.Probe(quiet, "OnStart");
    quiet->EnterLocation();
    quiet->Pause();
    quiet->Skip();
    EXPECT_EQ(quietStart->m_Fired, 0) << "no service, no banner";
    // Ended before the pack arrives, so that the journal below speaks of one banner.
    m_H->DestroyObject(quiet);

    std::shared_ptr<CRecordingFeaturePack> pack = m_Services.UsePack();
    auto ad = m_H.Make<CFPAdWidget>("Ad", m_Scene);
    // With a pack the banner measures 320 by 50 instead of the 768 by 75 it has without one.
    EXPECT_EQ(ad->GetWidth(), 320.0f);
    EXPECT_EQ(ad->GetHeight(), 50.0f);
    EditFieldText(*ad, "Place at the top", "0");
    // Centred at (1024 - 320) / 2 = 352, and at the bottom by 768 - 50 = 718.
    EXPECT_EQ(ad->GetPosition(), (vec2{352.0f, 718.0f}));
    std::map<std::string, std::shared_ptr<CActionsProbe>> probes;
    for (const char* list : {"OnStart", "OnStop", "OnSkip", "OnPause", "OnResume"})
        probes[list] = m_H.Probe(ad, list);
    // Creating the widget and editing its place may already have reached the service, so the
    // journal starts afresh here.
    pack->m_Journal.clear();

    ad->EnterLocation();
    ad->OnLoad();
    ad->OnLoad();
    EXPECT_EQ(ConnectionsOf(m_Project, "OnShowDialog"), 1u) << "loaded again, connected once";
    EXPECT_EQ(ConnectionsOf(m_Project, "OnHideDialog"), 1u);
    m_Project->SetActiveHierarchy(m_H.m_Hierarchy);
    m_Project->FireTrigger("OnShowDialog");
    m_Project->FireTrigger("OnHideDialog");
    ad->Pause();
    ad->Resume();
    ad->Skip();
    ad->LeaveLocation();
    // In order: the entry places and shows the banner, each of the two loads places it, the dialog
    // hides it, the dialog's end places and shows it again, and then come the pause, the resume,
    // the skip and the hiding on leaving.
    EXPECT_EQ(pack->m_Journal,
              (CServiceJournal{"Ads.SetPlacement 2", "Ads.ShowBanner", "Ads.SetPlacement 2",
                               "Ads.SetPlacement 2", "Ads.HideBanner", "Ads.SetPlacement 2", "Ads.ShowBanner",
                               "Ads.PauseBanner", "Ads.ResumeBanner", "Ads.SkipBanner", "Ads.HideBanner"}));
    // OnStart fires at the entry and when the dialog ends, OnStop when the dialog appears and when
    // the location is left.
    EXPECT_EQ(probes.at("OnStart")->m_Fired, 2);
    EXPECT_EQ(probes.at("OnStop")->m_Fired, 2);
    for (const char* list : {"OnSkip", "OnPause", "OnResume"})
        EXPECT_EQ(probes.at(list)->m_Fired, 1) << list;

    // A dialog of another location leaves the banner alone; the notifications go with the widget.
    m_Project->SetActiveHierarchy(nullptr);
    pack->m_Journal.clear();
    m_Project->FireTrigger("OnShowDialog");
    EXPECT_TRUE(pack->m_Journal.empty());
    m_H->DestroyObject(ad);
    EXPECT_EQ(ConnectionsOf(m_Project, "OnShowDialog"), 0u);
    EXPECT_EQ(ConnectionsOf(m_Project, "OnHideDialog"), 0u);
}
} // namespace Tovra::Test

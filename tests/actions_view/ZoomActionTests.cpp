// Zooming a scene, blocking the player's zoom, the sudden-zoom scale animation, the zoom expiry counter and
// starting the auto-play.

#include <cmath>
#include <deque>
#include <limits>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CZoomActions.h"
#include "core/Source/GameObjects/CSuddenZoom.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Objects/CNonWideScene2D.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/ProjectObjects/Project/CProject_FastForward.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Makes a scene resting at its full view, with a maximum zoom of 2. The tests measure the zoomed
// view against that full view.
std::shared_ptr<CNonWideScene2D> MakeZoomScene(SActionsHierarchy& h)
{
    auto scene = h.Make<CNonWideScene2D>("Scene");
    scene->SetVisibleRect(rect{0.0f, 0.0f, 2048.0f, 1536.0f});
    scene->SetMaxZoom(1, 2.0f);
    scene->ZoomToAnchor(0.0f);
    return scene;
}

// A back switcher that counts its switches instead of switching.
class CCountingBackSwitcher : public CBackSwitcher
{
    // The class still counts as a CBackSwitcher, so an expiring zoom that looks for a back
    // switcher finds it.
    TV_RTTI_CLASS(CCountingBackSwitcher, CBackSwitcher)

public:
    // The base is deliberately not called, so the count is the only effect.
    void DoSwitchTarget() override { ++m_Switches; }
    int m_Switches = 0;
};

TV_RTTI_IMPLEMENT(CCountingBackSwitcher, 0)

bool CCountingBackSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    // There are no members of its own to register.
    return true;
}
} // namespace

// Both actions work on the same scene flag, so the unblocking is checked on a scene that the other
// action has really blocked.
TEST(ZoomActions, BlockAndUnblockSetTheScenesFlagAndFailWithoutAScene)
{
    SActionsHierarchy h;
    auto scene = MakeZoomScene(h);
    auto block = h.Make<CBlockZoomingAction>("Block");
    auto unblock = h.Make<CUnblockZoomingAction>("Unblock");
    EXPECT_FALSE(block->FireAction());
    EXPECT_FALSE(scene->IsZoomingBlocked());

    // A reference to an object that is no scene resolves to nothing.
    auto notAScene = h.Make<CHierarchyObject2D>("Lamp");
    EditFieldText(*block, "Target", GuidText(*notAScene));
    EXPECT_FALSE(block->FireAction());

    EditFieldText(*block, "Target", GuidText(*scene));
    EditFieldText(*unblock, "Target", GuidText(*scene));
    EXPECT_TRUE(block->FireAction());
    EXPECT_TRUE(scene->IsZoomingBlocked());
    EXPECT_TRUE(unblock->FireAction());
    EXPECT_FALSE(scene->IsZoomingBlocked());
}

// Zooms in and out with a time of 0, so the view can be read straight after firing, without any
// update.
TEST(ZoomActions, ZoomToPointCentresThePointAtTheMaximumAndUnzoomGoesBack)
{
    SActionsHierarchy h;
    auto scene = MakeZoomScene(h);
    // Taken before zooming, as the reference for the halved view and for the return to it.
    const vec2 fullSize = scene->GetViewSize();
    auto zoomIn = h.Make<CZoomToPointAction>("ZoomIn");
    EditFieldText(*zoomIn, "Target", GuidText(*scene));
    // The point lies off the middle of the scene but far enough from its edges. With a full view
    // of 2048 by 1536, the halved view runs from (488, 316) to (1512, 1084), inside the visible
    // rectangle, so no edge pushes it away from the point.
    zoomIn->m_Position = vec2{1000.0f, 700.0f};
    EditFieldText(*zoomIn, "Time", "0");
    EditFieldText(*zoomIn, "Block zooming", "1");
    ASSERT_TRUE(zoomIn->FireAction());
    EXPECT_NEAR(scene->GetViewSize().x, fullSize.x / 2.0f, 1e-3f);
    // The view position is a corner, so half the view size is added to reach the centre.
    const vec2 centre = scene->GetViewPosition() + scene->GetViewSize() * 0.5f;
    EXPECT_NEAR(centre.x, 1000.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 700.0f, 1e-3f);
    EXPECT_TRUE(scene->IsZoomingBlocked());

    auto zoomOut = h.Make<CUnzoomAction>("ZoomOut");
    EditFieldText(*zoomOut, "Target", GuidText(*scene));
    EditFieldText(*zoomOut, "Time", "0");
    // Zooming in has set the flag. It is cleared here so that the last check can tell whether
    // zooming out sets it.
    scene->SetZoomingBlocked(false);
    ASSERT_TRUE(zoomOut->FireAction());
    EXPECT_NEAR(scene->GetViewSize().x, fullSize.x, 1e-3f);
    // Without "Block zooming" the flag is left as it was.
    EXPECT_FALSE(scene->IsZoomingBlocked());

    auto orphan = h.Make<CUnzoomAction>("Orphan");
    EXPECT_FALSE(orphan->FireAction());
}

TEST(ZoomActions, SuddenZoomInterpolatesTheScaleAndEndsExactlyAtTheEndScale)
{
    SActionsHierarchy h;
    auto target = h.Make<CHierarchyObject2D>("Vase");
    auto zoom = h.Make<CSuddenZoomAction>("Zoom");
    EditFieldText(*zoom, "Zoom target", GuidText(*target));
    ASSERT_TRUE(zoom->FireAction());
    EXPECT_TRUE(zoom->IsRunning());
    zoom->Update(0.15f);
    EXPECT_NEAR(target->GetScale().x, 1.5f, 1e-5f);
    EXPECT_NEAR(target->GetScale().y, 1.5f, 1e-5f);
    // The total of 0.35 seconds overshoots the end. The exact comparison requires the end scale
    // itself; continuing the line would give about 2.17.
    zoom->Update(0.2f);
    EXPECT_EQ(target->GetScale().x, 2.0f);
    EXPECT_EQ(target->GetScale().y, 2.0f);
    EXPECT_FALSE(zoom->IsRunning());

    // An idle action leaves the scale to others.
    target->SetScale(vec2{3.0f, 3.0f});
    zoom->Update(0.1f);
    EXPECT_EQ(target->GetScale().x, 3.0f);

    // Firing again starts over from the start scale.
    ASSERT_TRUE(zoom->FireAction());
    // A step of no time applies the start scale without advancing, which replaces the 3 set above
    // by 1.
    zoom->Update(0.0f);
    EXPECT_EQ(target->GetScale().x, 1.0f);
}

// Zero and negative times give no usable division, an infinite time is never reached, and NaN
// fails every ordered comparison, so a plain test for too small a value would let it through. All
// four must be replaced when the action fires.
TEST(ZoomActions, SuddenZoomTimesThatCouldNeverEndBecomeTheShortestTime)
{
    const char* const times[] = {"0", "-2", "nan", "inf"};
    for (const char* time : times)
    {
        SCOPED_TRACE(time);
        SActionsHierarchy h;
        auto target = h.Make<CHierarchyObject2D>("Vase");
        auto zoom = h.Make<CSuddenZoomAction>("Zoom");
        EditFieldText(*zoom, "Zoom target", GuidText(*target));
        // Different ends for x and y show that the axes are not mixed up.
        zoom->m_EndScale = vec2{3.0f, 4.0f};
        EditFieldText(*zoom, "Zoom time", time);
        ASSERT_TRUE(zoom->FireAction());
        // The correction is written back to the field itself, not only used for the run.
        EXPECT_EQ(zoom->m_ZoomTime, CSuddenZoomAction::kMinZoomTime);
        // One step of 0.011 seconds must finish the run, so the shortest time may not be raised
        // above that without changing this step.
        zoom->Update(0.011f);
        EXPECT_FALSE(zoom->IsRunning());
        EXPECT_EQ(target->GetScale().x, 3.0f);
        EXPECT_EQ(target->GetScale().y, 4.0f);
    }
}

TEST(ZoomActions, SuddenZoomWithoutItsTargetScalesNothing)
{
    SActionsHierarchy h;
    auto zoom = h.Make<CSuddenZoomAction>("Zoom");
    // With no target the firing fails and no run is started.
    EXPECT_FALSE(zoom->FireAction());
    EXPECT_FALSE(zoom->IsRunning());

    // A target deleted while the animation runs: the animation still ends on time.
    auto target = h.Make<CHierarchyObject2D>("Vase");
    EditFieldText(*zoom, "Zoom target", GuidText(*target));
    ASSERT_TRUE(zoom->FireAction());
    zoom->Update(0.1f);
    // The object is destroyed in the hierarchy and the test's own pointer is dropped as well,
    // since a pointer kept here would keep the object alive.
    h->DestroyObject(target->GetGuid());
    target.reset();
    // At 0.2 seconds the run is still going without its target. The next step brings it to 0.4,
    // past the end.
    zoom->Update(0.1f);
    EXPECT_TRUE(zoom->IsRunning());
    zoom->Update(0.2f);
    EXPECT_FALSE(zoom->IsRunning());
}

// The action hands back the result of the zoom it starts, so a refusal by the zoom is a failure of
// the action too.
TEST(ZoomActions, StartSuddenZoomPassesOnTheZoomsAnswer)
{
    SActionsHierarchy h;
    auto start = h.Make<CStartSuddenZoomAction>("Start");
    EXPECT_FALSE(start->FireAction());

    // A sudden zoom outside any scene refuses to start and says why.
    auto sudden = h.Make<CSuddenZoom>("Sudden");
    // The zoom is made without a parent scene, which is the reason for its refusal. The log must
    // be captured before firing to hold the message.
    EditFieldText(*start, "Target", GuidText(*sudden));
    CCapturedLog log;
    EXPECT_FALSE(start->FireAction());
    EXPECT_TRUE(log.Has("SuddenZoom " + sudden->GetPath() + " can not find scene!"));
}

// Follows one counter from 2 to 0 and once beyond. The action has no target set and reaches the
// content as its parent.
TEST(ZoomActions, ZoomCounterCountsDownTheContentThatHoldsTheAction)
{
    SActionsHierarchy h;
    auto content = h.Make<CZoomContent>("Content");
    content->SetExpiredCounter(2);
    // The probe sits in the content's OnExpired event and counts how often it fires.
    auto expired = h.Probe(content, "OnExpired");
    auto counter = h.Make<CDecZoomCounterAction>("OnUse_Dec", content);
    CCapturedLog log;
    EXPECT_TRUE(counter->FireAction());
    EXPECT_EQ(log.CountLine("Decrementing zoom counter in action CDecZoomCounterAction"), 1);
    EXPECT_EQ(content->GetExpiredCounter(), 1);
    EXPECT_EQ(expired->m_Fired, 0);
    EXPECT_TRUE(counter->FireAction());
    EXPECT_EQ(content->GetExpiredCounter(), 0);
    EXPECT_EQ(expired->m_Fired, 1);
    // The log covers both firings, so a count of one means that only the step from 1 to 0 tried to
    // hide the zoom.
    EXPECT_EQ(log.CountLine("Try to hide zoom"), 1);
    // Expired for good: further decrements change nothing and fire nothing.
    EXPECT_TRUE(counter->FireAction());
    EXPECT_EQ(content->GetExpiredCounter(), 0);
    EXPECT_EQ(expired->m_Fired, 1);
}

// Content and logic both enclose the action here, and the two counters show which one was chosen.
// A content wins over the logic, and exactly one counter moves at each firing.
TEST(ZoomActions, ZoomCounterFindsTheContentFirstThenTheFullscreenLogic)
{
    SActionsHierarchy h;
    auto logic = h.Make<CFullscreenZoomLogic>("Fullscreen");
    logic->SetExpiredCounter(3);
    auto content = h.Make<CZoomContent>("Content", logic);
    content->SetExpiredCounter(3);
    auto inner = h.Make<CDecZoomCounterAction>("Inner", content);
    // The content goes from 3 to 2 while the logic keeps its 3.
    ASSERT_TRUE(inner->FireAction());
    EXPECT_EQ(content->GetExpiredCounter(), 2);
    EXPECT_EQ(logic->GetExpiredCounter(), 3);

    // A named content that is gone does not fall back to the enclosing content, but to the logic.
    auto gone = h.Make<CZoomContent>("Gone");
    // The target field stays filled in after the object has gone. That differs from an empty
    // field, which made the action look among its parents.
    EditFieldText(*inner, "Target", GuidText(*gone));
    h->DestroyObject(gone->GetGuid());
    gone.reset();
    CCapturedLog log;
    ASSERT_TRUE(inner->FireAction());
    EXPECT_EQ(content->GetExpiredCounter(), 2);
    EXPECT_EQ(logic->GetExpiredCounter(), 2);
    EXPECT_EQ(log.CountLine("Decrementing fullscreen zoom counter in action CDecZoomCounterAction"), 1);

    // This action has neither a content nor a logic around it, so there is nothing to count.
    auto loose = h.Make<CDecZoomCounterAction>("Loose");
    EXPECT_FALSE(loose->FireAction());
}

// Goes through the whole expiry with real back switchers, whose active state shows which one was
// switched. The counter starts at 2, so the first firing must leave everything as it was.
TEST(ZoomActions, AnExpiredFullscreenZoomLocksItsSwitcherAndTheFirstBackSwitcherLeaves)
{
    SActionsHierarchy h;
    auto entry = h.Make<CFullscreenZoomSwitcher>("CloseUpSwitcher");
    // Depth first from the root, parents before children: the nested back switcher comes first.
    auto frame = h.Make<CWidget>("Frame");
    auto nestedBack = h.Make<CBackSwitcher>("NavBack", frame);
    auto laterBack = h.Make<CBackSwitcher>("OtherBack");
    auto logic = h.Make<CFullscreenZoomLogic>("Fullscreen");
    EditFieldText(*logic, "Switcher", GuidText(*entry));
    EditFieldText(*logic, "Expired Counter", "2");
    auto expired = h.Probe(logic, "OnExpired");
    auto counter = h.Make<CDecZoomCounterAction>("Dec", logic);

    ASSERT_TRUE(counter->FireAction());
    EXPECT_EQ(expired->m_Fired, 0);
    EXPECT_TRUE(entry->IsInputEnabled());
    EXPECT_FALSE(nestedBack->IsActive());

    // The step from 1 to 0 does three things together: it fires the event, disables the input of
    // the entry switcher and activates a back switcher.
    ASSERT_TRUE(counter->FireAction());
    EXPECT_EQ(logic->GetExpiredCounter(), 0);
    EXPECT_EQ(expired->m_Fired, 1);
    EXPECT_FALSE(entry->IsInputEnabled()) << "the expired zoom cannot be entered again";
    EXPECT_TRUE(nestedBack->IsActive()) << "the first back switcher leaves the zoom";
    EXPECT_FALSE(laterBack->IsActive());

    // Expired for good: nothing fires or switches again.
    nestedBack->SetActive(false);
    ASSERT_TRUE(counter->FireAction());
    EXPECT_EQ(expired->m_Fired, 1);
    EXPECT_FALSE(nestedBack->IsActive());
}

// Covers the two odd states of the logic: the counter of -1, which decrementing leaves alone, and
// an expiry with nobody to lock or to switch.
TEST(ZoomActions, AFullscreenZoomWithoutSwitchersOrCounterExpiresAloneOrNever)
{
    SActionsHierarchy h;
    auto logic = h.Make<CFullscreenZoomLogic>("Fullscreen");
    auto expired = h.Probe(logic, "OnExpired");
    EXPECT_EQ(logic->GetExpiredCounter(), -1) << "a new logic never expires";
    logic->DecrementCounter();
    EXPECT_EQ(logic->GetExpiredCounter(), -1);
    EXPECT_EQ(expired->m_Fired, 0);

    // A switcher that is gone and no back switcher: the expiry still fires.
    auto gone = h.Make<CFullscreenZoomSwitcher>("Gone");
    logic->SetSwitcher(gone);
    // The logic is left pointing to a switcher that has been destroyed. Its expiry must get past
    // that reference and still fire the event.
    h->DestroyObject(gone->GetGuid());
    gone.reset();
    logic->SetExpiredCounter(1);
    logic->DecrementCounter();
    EXPECT_EQ(logic->GetExpiredCounter(), 0);
    EXPECT_EQ(expired->m_Fired, 1);
}

// The switch is called directly. The flag is false before it in both passes, so a true value
// afterwards comes from the switch and not from the field being edited.
TEST(ZoomActions, AFullscreenZoomSwitcherStopsGlimmeringAfterItsSwitchOnlyWhenAsked)
{
    SActionsHierarchy h;
    for (const bool turnOff : {false, true})
    {
        SCOPED_TRACE(turnOff);
        // Both switchers live in the same hierarchy, hence the two names.
        auto switcher = h.Make<CFullscreenZoomSwitcher>(turnOff ? "Quiet" : "Glimmering");
        EXPECT_FALSE(switcher->IsNoGlimmering());
        EditFieldText(*switcher, "Turn off glimmering after visit", turnOff ? "1" : "0");
        switcher->DoSwitchTarget();
        EXPECT_TRUE(switcher->IsActive());
        EXPECT_EQ(switcher->IsNoGlimmering(), turnOff);
    }
}

TEST(ZoomActions, ZoomCounterDryRunFiresTheExpiryOnlyForTheLastStep)
{
    // Declared first and therefore destroyed last, after the hierarchy and the dry-run scope at
    // the end of the test.
    SDryRunReset reset;
    SActionsHierarchy h;
    auto content = h.Make<CZoomContent>("Content");
    auto expired = h.Probe(content, "OnExpired");
    // Marks the probe as an action that advances the game, which is what the dry run looks for.
    expired->m_Progress = true;
    auto counter = h.Make<CDecZoomCounterAction>("Dec", content);
    // The hint system's question: would this decrement advance the game? Only the last one would.
    for (const int32_t left : {2, 1, 0})
    {
        SCOPED_TRACE(left);
        // Set before the dry-run scope opens; the scope of the previous pass has already ended.
        content->SetExpiredCounter(left);
        CActionLogic::CFakeFireScope dryRun;
        // The answer has to be cleared for each pass. Otherwise the true result for 1 would still
        // stand when 0 is tried.
        CActionLogic::ResetFakeFireState();
        EXPECT_TRUE(counter->FireAction());
        EXPECT_EQ(CActionLogic::WasGameProgressionActionFired(), left == 1);
        // Even for the last step the event is only asked, not really fired, and the counter keeps
        // its value.
        EXPECT_EQ(expired->m_Fired, 0);
        EXPECT_EQ(content->GetExpiredCounter(), left);
    }
    // Nothing to count: the dry run still answers true.
    auto loose = h.Make<CDecZoomCounterAction>("Loose");
    // The same firing outside a dry run fails, as the test of the lookup order shows.
    CActionLogic::CFakeFireScope dryRun;
    EXPECT_TRUE(loose->FireAction());
}

namespace
{
// A hint search that always finds a click on one object.
class CViewHints final : public IFastForwardHints
{
public:
    bool IsHudActive() override { return true; }
    // Hands out a new hint at every call and never runs dry, so only the stop conditions can end a
    // run in these tests.
    bool SearchHints(std::vector<std::shared_ptr<SHintData>>& hints, bool) override
    {
        auto hint = std::make_shared<SHintData>();
        hint->m_Kind = 1;
        hint->m_Focus = m_Object;
        hints.push_back(hint);
        return true;
    }
    // The click has no effect on any object. Its count tells the tests how many steps the run has
    // made.
    void SimulateClick(const std::shared_ptr<CHierarchyObject>&, const std::shared_ptr<CHierarchyObject>&) override
    {
        ++m_Clicks;
    }
    // This and the other empty answers below only complete the interface; the tests read nothing
    // from them.
    void CheatPickNextItem(const std::shared_ptr<CHierarchyObject>&) override {}
    void CloseOpenZoom() override {}
    bool TravelMapStep(const std::shared_ptr<CHierarchyObject>&) override { return true; }
    void SimulateItemUse(const std::shared_ptr<CHierarchyObject>&, const std::shared_ptr<CHierarchyObject>&) override
    {
    }
    void ExecuteHook(const std::shared_ptr<CHierarchyObject>&, int32_t, const std::shared_ptr<CHierarchyObject>&) override
    {
    }
    void Collect(const std::shared_ptr<CHierarchyObject>&) override {}

    // Filled by the fixture before the hints are handed to the project.
    std::shared_ptr<CHierarchyObject> m_Object;
    int m_Clicks = 0;
};

// Gives the actions in h a project to run in. The project lives in a hierarchy of its own and is
// joined to h by SetProject; the hints are shared by all projects through a static setter.
class FastForwardAction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_ProjectHierarchy = CHierarchy::Create(false, false);
        m_Project = m_ProjectHierarchy->CreateObject<CProject>("demo", nullptr);
        ASSERT_TRUE(m_Project);
        m_Project->SetGameLoaded(true);
        m_Hints = std::make_shared<CViewHints>();
        m_Hints->m_Object = h.Make<CHierarchyObject>("Door");
        CProject::SetFastForwardHints(m_Hints);
        // Without this link the action finds no project and fails, as the test without a project
        // shows.
        h->SetProject(m_Project);
    }
    void TearDown() override
    {
        // The hints are static and would otherwise outlast this test and reach the next one.
        CProject::SetFastForwardHints(nullptr);
        m_Project->Close(true);
    }

    SActionsHierarchy h;
    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CViewHints> m_Hints;
};
} // namespace

// Firing only starts the run. The first project update then asks the stop conditions before making
// a step, and an empty list counts as fulfilled, so the run ends with no step and no click.
TEST_F(FastForwardAction, EmptyStopConditionsEndTheRunBeforeAStep)
{
    auto action = h.Make<CFastForwardAction>("Auto");
    CCapturedLog log;
    ASSERT_TRUE(action->FireAction());
    EXPECT_EQ(log.CountLine("FastForward!!"), 1);
    EXPECT_TRUE(m_Project->IsFastForwarding());
    EXPECT_FALSE(m_Project->IsFastForwardWithResources());
    EXPECT_TRUE(action->CheckStopConditions());
    m_Project->UpdateProject(0.016);
    EXPECT_FALSE(m_Project->IsFastForwarding());
    EXPECT_EQ(log.Count("FastForward Step #"), 0);
    EXPECT_EQ(m_Hints->m_Clicks, 0);
}

// A condition that can be switched by the test keeps the run going for two updates and ends it in
// the third.
TEST_F(FastForwardAction, RunGoesOnWhileAStopConditionFailsAndEndsWhenItHolds)
{
    auto action = h.Make<CFastForwardAction>("Auto");
    EditFieldText(*action, "With Resources", "1");
    // The condition goes into the action's own list of stop conditions, so that list is no longer
    // empty and its answer decides.
    auto stop = h.Add<CActionsCondition>(action, "Stop Conditions", "Done");
    stop->m_Answer = false;
    CCapturedLog log;
    ASSERT_TRUE(action->FireAction());
    EXPECT_TRUE(m_Project->IsFastForwardWithResources());
    m_Project->UpdateProject(0.016);
    m_Project->UpdateProject(0.016);
    // Each update makes one step, and each step one click.
    EXPECT_EQ(m_Hints->m_Clicks, 2);
    EXPECT_TRUE(m_Project->IsFastForwarding());
    stop->m_Answer = true;
    // The condition is asked before the step, so the clicks stay at 2.
    m_Project->UpdateProject(0.016);
    EXPECT_FALSE(m_Project->IsFastForwarding());
    EXPECT_EQ(m_Hints->m_Clicks, 2);
    m_Project->StopFastForward();
}

// A plain test under its own suite name, because the fixture would attach a project and gtest does
// not allow both kinds in one suite.
TEST(ZoomActionsNoProject, FastForwardOutsideAProjectFails)
{
    SActionsHierarchy h;
    auto action = h.Make<CFastForwardAction>("Auto");
    CCapturedLog log;
    EXPECT_FALSE(action->FireAction());
    // The failure comes before the start is logged.
    EXPECT_FALSE(log.Has("FastForward!!"));
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// The full-screen zoom's count reaching 0 fires "OnExpired" once, takes the input of its switcher, which must
// not open the expired zoom again, and sends the player back by the first back switcher of the map; without
// one, only the first two happen.
TEST(ZoomActions, TheFullscreenCountExpiresOnceDisablesItsSwitcherAndGoesBack)
{
    // Each pass builds its own hierarchy, so no back switcher from the first pass can be found in
    // the second.
    for (bool withBack : {true, false})
    {
        SCOPED_TRACE(withBack ? "a back switcher" : "no back switcher");
        SActionsHierarchy h;
        auto logic = h.Make<CFullscreenZoomLogic>("Fullscreen");
        logic->SetExpiredCounter(2);
        auto expired = h.Probe(logic, "OnExpired");
        auto switcher = h.Make<CFullscreenZoomSwitcher>("ToZoom");
        logic->SetSwitcher(switcher);
        // Both stay null in the pass without back switchers, which is why the checks on them are
        // guarded.
        std::shared_ptr<CCountingBackSwitcher> first;
        std::shared_ptr<CCountingBackSwitcher> second;
        if (withBack)
        {
            // The group is made before the second switcher and holds the first one. In depth-first
            // order Back therefore comes before BackAgain, although it lies deeper.
            auto group = h.Make<CHierarchyObject2D>("Group");
            first = h.Make<CCountingBackSwitcher>("Back", group);
            second = h.Make<CCountingBackSwitcher>("BackAgain");
        }
        logic->DecrementCounter();
        EXPECT_EQ(expired->m_Fired, 0);
        EXPECT_EQ(switcher->IsNoInput(), 0);
        // The count goes from 1 to 0 here, and this call alone brings the effects.
        logic->DecrementCounter();
        EXPECT_EQ(expired->m_Fired, 1);
        EXPECT_EQ(switcher->IsNoInput(), 1);
        if (withBack)
        {
            EXPECT_EQ(first->m_Switches, 1) << "the first found, in the tree's order";
            EXPECT_EQ(second->m_Switches, 0);
        }
        // A call at 0 must not fire the event or switch back a second time.
        logic->DecrementCounter();
        EXPECT_EQ(expired->m_Fired, 1) << "expired for good";
        if (withBack)
        {
            EXPECT_EQ(first->m_Switches, 1);
        }
    }
}
} // namespace Tovra::Test

// The cut-scene invoker: its steps, clicks and skip, the black bars and skip button of the HUD, input layer
// 6, the reports and the save at the end, and the damaged or unusual content it must survive.

#include <gtest/gtest.h>

#include <functional>

#include "core/Source/GameObjects/Actions/CInvokeCutsceneAction.h"
#include "core/Source/GameObjects/Cutscenes/CCutsceneInvoker.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CTrigger.h"
#include "tests/support/CapturedLog.h"
#include "tests/tutorials/TutorialsTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A HUD with black bars whose show scenario takes half a second, a skip button and a cut-scene parent, and
// an invoker named "Intro" with three scenario steps of one second each under the root.
struct SCutscene
{
    SCutscene()
    {
        m_Hud = w.Make<CHUD>("HUD");
        m_Bars = w.Make<CWidget>("Bars", m_Hud);
        m_Bars->SetVisible(false);
        m_ShowBars = w.MakeScenario("ShowScenario", 0.5f, m_Bars);
        m_Skip = w.MakeWidget("Skip", vec2{900.0f, 700.0f}, vec2{80.0f, 40.0f}, m_Hud);
        m_Skip->SetVisible(false);
        m_Parent = w.Make<CWidget>("CutsceneParent", m_Hud);
        EditFieldText(*m_Hud, "Blackbars widget", GuidText(*m_Bars));
        EditFieldText(*m_Hud, "Cutscene Skip button", GuidText(*m_Skip));
        EditFieldText(*m_Hud, "Cutscene parent", GuidText(*m_Parent));
        m_Hud->OnLoad();
        m_Room = w.Make<CWidget>("Room");
        m_Invoker = w.Make<CCutsceneInvoker>("Intro", m_Room);
        for (int i = 0; i < 3; ++i)
            AddStep("Step" + std::to_string(i));
        for (const char* list : {"OnStepForward", "OnSkip", "OnFinished", "OnScenarioPlay", "OnScenarioEnd",
                                 "OnCutscenePlay"})
            w.Listen(m_Invoker, list);
        m_Invoker->OnLoad();
        Journal().clear();
    }
    std::shared_ptr<CScenario> AddStep(const std::string& name)
    {
        auto scenario = w.MakeScenario(name + "Scenario", 1.0f, m_Room);
        auto step = w.Make<CInvokeCutsceneAction>("Scenarios_" + name, m_Invoker);
        EditFieldText(*step, "Target", GuidText(*scenario));
        m_Scenarios.push_back(scenario);
        return scenario;
    }
    std::vector<std::string> Lists() const { return JournalLines("Intro "); }

    STutorialsWorld w;
    std::shared_ptr<CHUD> m_Hud;
    std::shared_ptr<CWidget> m_Bars;
    std::shared_ptr<CScenario> m_ShowBars;
    std::shared_ptr<CWidget> m_Skip;
    std::shared_ptr<CWidget> m_Parent;
    std::shared_ptr<CWidget> m_Room;
    std::shared_ptr<CCutsceneInvoker> m_Invoker;
    std::vector<std::shared_ptr<CScenario>> m_Scenarios;
};

using Lines = std::vector<std::string>;

uint32_t Connections(CRttiClass& object, const std::string& trigger)
{
    std::shared_ptr<CTrigger> found = object.FindTrigger(trigger);
    return found ? found->GetCount() : 0;
}
} // namespace

TEST(CutsceneInvoker, ThreeListedStepsPlayInTurnUnderTheCutsceneParentAndTheEndRestoresEverything)
{
    SCutscene c;
    auto bystander = c.w.MakeWidget("Bystander", vec2{10.0f, 10.0f}, vec2{10.0f, 10.0f});
    CCapturedLog log;
    c.m_Invoker->Start();
    EXPECT_EQ(c.m_Invoker->GetStepsCount(), 3u) << "a count of 1 is raised to the listed steps";
    EXPECT_EQ(c.m_Invoker->GetParent(), c.m_Parent);
    EXPECT_TRUE(c.m_Invoker->IsVisibleLocal());
    EXPECT_TRUE(c.m_Skip->IsVisibleLocal());
    EXPECT_TRUE(c.m_Scenarios[0]->IsPlaying());
    EXPECT_FALSE(c.m_Scenarios[1]->IsPlaying());
    EXPECT_FALSE(c.w.Allows(*bystander)) << "layer 6 blocks every widget";
    EXPECT_TRUE(c.w.Allows(*c.m_Invoker));
    EXPECT_TRUE(c.w.Allows(*c.m_Skip));
    EXPECT_EQ(c.Lists(), (Lines{"Intro OnScenarioPlay", "Intro OnCutscenePlay"}));
    EXPECT_EQ(JournalLines("scope"), (Lines{"scope Cutscene: Intro"}));
    EXPECT_EQ(JournalLines("report"), (Lines{"report startcutscene " + c.m_Invoker->GetPath()}));

    for (int i = 0; i < 3; ++i)
        c.m_Scenarios[static_cast<size_t>(i)]->Update(1.5f);
    EXPECT_FALSE(c.m_Invoker->IsRunning());
    EXPECT_EQ(c.m_Invoker->GetParent(), c.m_Room) << "back where it was";
    EXPECT_FALSE(c.m_Invoker->IsVisibleLocal());
    EXPECT_FALSE(c.m_Skip->IsVisibleLocal());
    EXPECT_EQ(Connections(*c.m_Skip, "OnClick"), 0u);
    EXPECT_TRUE(c.w.Allows(*bystander)) << "layer 6 cleared";
    EXPECT_TRUE(c.m_Hud->AreBlackbarsHidden());
    EXPECT_TRUE(c.m_Invoker->IsAlreadyPlayed());
    EXPECT_TRUE(c.w.m_Project->IsSaveRequested());
    EXPECT_EQ(JournalLines("end scope"), (Lines{"end scope Cutscene: Intro"}));
    EXPECT_EQ(log.CountLine("Hud is NOT active."), 1);
    EXPECT_EQ(log.CountLine("Hud is active."), 1);
    const Lines expected{"Intro OnScenarioPlay", "Intro OnCutscenePlay", "Intro OnStepForward", "Intro OnScenarioPlay",
                         "Intro OnScenarioEnd", "Intro OnStepForward", "Intro OnScenarioPlay", "Intro OnScenarioEnd",
                         "Intro OnFinished",    "Intro OnScenarioEnd"};
    EXPECT_EQ(c.Lists(), expected);
}

TEST(CutsceneInvoker, ASkipAtTheFirstOfThreeStepsWalksTheRestThenFinishesThenFiresOnSkip)
{
    SCutscene c;
    c.m_Invoker->Start();
    const std::string path = c.m_Invoker->GetPath();
    Journal().clear();
    c.m_Skip->FireClickEvents(CLICK_LEFT, vec2{910.0f, 710.0f});
    EXPECT_FALSE(c.m_Invoker->IsRunning());
    EXPECT_TRUE(c.m_Invoker->WasSkipped());
    EXPECT_TRUE(c.m_Invoker->IsAlreadyPlayed());
    const Lines expected{"Intro OnStepForward", "Intro OnScenarioPlay", "Intro OnStepForward", "Intro OnScenarioPlay",
                         "Intro OnFinished",    "Intro OnSkip"};
    EXPECT_EQ(c.Lists(), expected);
    EXPECT_EQ(JournalLines("report"), (Lines{"report skipcutscene " + path})) << "reported while under the cut-scene parent";
    for (const auto& scenario : c.m_Scenarios)
        EXPECT_FALSE(scenario->IsPlaying()) << "each step was fast-forwarded";
}

TEST(CutsceneInvoker, LeftAndTouchClicksStepRightAndMiddleClicksNever)
{
    struct SCase
    {
        int32_t kind;
        uint32_t step;
    };
    for (const SCase& c : {SCase{CLICK_LEFT, 1}, SCase{CLICK_TOUCH, 1}, SCase{CLICK_RIGHT, 0}, SCase{CLICK_MIDDLE, 0}})
    {
        SCutscene s;
        s.m_Invoker->Start();
        s.m_Invoker->FireClickEvents(c.kind, vec2{5.0f, 5.0f});
        EXPECT_EQ(s.m_Invoker->GetCurrentStep(), c.step) << c.kind;
    }
    SCutscene s;
    EditFieldText(*s.m_Invoker, "Step Forward On Click", "false");
    s.m_Invoker->Start();
    s.m_Invoker->FireClickEvents(CLICK_LEFT, vec2{5.0f, 5.0f});
    EXPECT_EQ(s.m_Invoker->GetCurrentStep(), 0u) << "clicks switched off";
}

TEST(CutsceneInvoker, StepsCountedBeyondTheListWaitForClicks)
{
    SCutscene c;
    c.m_Invoker->SetStepsCount(5);
    c.m_Invoker->Start();
    for (const auto& scenario : c.m_Scenarios)
    {
        ASSERT_TRUE(scenario->IsPlaying());
        scenario->Update(1.5f);
    }
    EXPECT_TRUE(c.m_Invoker->IsRunning());
    EXPECT_EQ(c.m_Invoker->GetCurrentStep(), 3u);
    c.m_Invoker->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_TRUE(c.m_Invoker->IsRunning());
    c.m_Invoker->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_FALSE(c.m_Invoker->IsRunning());
}

TEST(CutsceneInvoker, DelayedStartWaitsForTheBarsAndAClickMeanwhileStartsAndPassesTheFirstStep)
{
    SCutscene c;
    EditFieldText(*c.m_Invoker, "Delayed Start", "true");
    c.m_Invoker->Start();
    EXPECT_FALSE(c.m_Invoker->IsStarted());
    EXPECT_FALSE(c.m_Scenarios[0]->IsPlaying());
    c.m_ShowBars->Update(1.0f);
    EXPECT_TRUE(c.m_Invoker->IsStarted()) << "the bars' scenario calls DoStart";
    EXPECT_TRUE(c.m_Scenarios[0]->IsPlaying());

    SCutscene early;
    EditFieldText(*early.m_Invoker, "Delayed Start", "true");
    early.m_Invoker->Start();
    early.m_Invoker->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_TRUE(early.m_Invoker->IsStarted());
    EXPECT_EQ(early.m_Invoker->GetCurrentStep(), 1u);
    EXPECT_TRUE(early.m_Scenarios[1]->IsPlaying());

    SCutscene shown;
    EditFieldText(*shown.m_Invoker, "Delayed Start", "true");
    shown.m_Hud->ShowBlackbars();
    shown.m_ShowBars->Update(1.0f);
    shown.m_Invoker->Start();
    EXPECT_TRUE(shown.m_Invoker->IsStarted()) << "bars already shown: no wait";
}

TEST(CutsceneInvoker, HideBlackbarsChoosesWhenTheBarsGo)
{
    struct SCase
    {
        const char* code;
        bool hiddenAtEnd;
        bool hiddenOnEnter;
    };
    for (const SCase& c : {SCase{"0", true, true}, SCase{"1", false, true}, SCase{"2", false, false}})
    {
        SCutscene s;
        EditFieldText(*s.m_Invoker, "Hide blackbars", c.code);
        s.m_Invoker->Start();
        s.m_Invoker->SkipCutscene();
        EXPECT_EQ(s.m_Hud->AreBlackbarsHidden(), c.hiddenAtEnd) << c.code;
        s.m_Hud->EnterLocation();
        EXPECT_EQ(s.m_Hud->AreBlackbarsHidden(), c.hiddenOnEnter) << c.code;
    }
}

TEST(CutsceneInvoker, SkipAutoSaveAsksForNoSave)
{
    for (const bool skipSave : {false, true})
    {
        SCutscene c;
        EditFieldText(*c.m_Invoker, "Skip Auto Save", skipSave ? "true" : "false");
        c.m_Invoker->Start();
        c.m_Invoker->SkipCutscene();
        EXPECT_EQ(c.w.m_Project->IsSaveRequested(), !skipSave);
    }
}

TEST(CutsceneInvoker, ASkipOfAnIdleInvokerStartsItsStepAndFiresOnSkipAndFastForwardOfAnIdleOneDoesNothing)
{
    SCutscene c;
    c.m_Invoker->FastForward();
    EXPECT_TRUE(c.Lists().empty());
    c.m_Invoker->SkipCutscene();
    EXPECT_EQ(c.Lists(), (Lines{"Intro OnScenarioPlay", "Intro OnSkip"}));
    EXPECT_TRUE(c.m_Scenarios[0]->IsPlaying());
}

TEST(CutsceneInvoker, ALoopedStepEndsItsLoopAtTheFirstClickAndAClickBeforeItPassesIt)
{
    SCutscene c;
    auto looped = c.w.Make<CCutsceneInvokerLooped>("Looped", c.m_Room);
    std::vector<std::shared_ptr<CScenario>> steps;
    for (int i = 0; i < 3; ++i)
    {
        auto scenario = c.w.MakeScenario("Loop" + std::to_string(i), 1.0f, c.m_Room);
        auto step = c.w.Make<CInvokeCutsceneAction>("Scenarios_" + std::to_string(i), looped);
        EditFieldText(*step, "Target", GuidText(*scenario));
        steps.push_back(scenario);
    }
    steps[1]->SetLoop(true);
    looped->OnLoad();
    looped->Start();
    looped->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(looped->GetCurrentStep(), 2u) << "a click in a normal step passes the looping one after it";
    EXPECT_FALSE(steps[1]->IsLooped());

    steps[2]->SetLoop(true);
    EditFieldText(*looped, "Step Forward On Click", "false");
    looped->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(looped->GetCurrentStep(), 2u) << "clicks off: the click only ends the loop";
    EXPECT_FALSE(steps[2]->IsLooped());
    steps[2]->Update(1.5f);
    EXPECT_FALSE(looped->IsRunning()) << "the step then finishes by itself";
}

// Content may save a cut-scene visible and taking input before it ever runs. Idle, it still covers the whole
// screen, so it must let clicks through to the location; while it runs it takes them.
TEST(CutsceneInvoker, AnIdleInvokerSavedVisibleAndTakingInputPassesClicksToTheLocation)
{
    STutorialsWorld w;
    auto under = w.MakeWidget("Under", vec2{0.0f, 0.0f}, vec2{1024.0f, 768.0f});
    auto invoker = w.Make<CCutsceneInvoker>("Idle");
    auto scenario = w.MakeScenario("IdleScenario", 1.0f);
    auto step = w.Make<CInvokeCutsceneAction>("Scenarios_Idle", invoker);
    EditFieldText(*step, "Target", GuidText(*scenario));
    EditFieldText(*invoker, "No Input", "false");
    invoker->SetVisible(true);
    invoker->OnLoad();
    w.m_Input->GetPositionsTransformer()->Transform(vec2{50.0f, 50.0f});
    const auto found = [&]() { return w.h->FindWidgetAt(vec2{50.0f, 50.0f}, false); };
    ASSERT_TRUE(invoker->IsVisible());
    ASSERT_EQ(invoker->IsNoInput(), 0);
    EXPECT_FALSE(invoker->IsInputEnabled());
    EXPECT_EQ(found(), under) << "not started";

    invoker->Start();
    EXPECT_TRUE(invoker->IsInputEnabled());
    EXPECT_EQ(found(), invoker) << "running";

    invoker->SkipCutscene();
    EditFieldText(*invoker, "No Input", "false");
    invoker->SetVisible(true);
    EXPECT_FALSE(invoker->IsInputEnabled());
    EXPECT_EQ(found(), under) << "finished";
}

// ---- Damaged and unusual content ----------------------------------------------------------------------

TEST(CutsceneInvoker, AHugeSavedStepsCountIsCappedAtLoadSoASkipEnds)
{
    SCutscene c;
    c.m_Invoker->SetStepsCount(4294967295u);
    CCapturedLog log;
    c.m_Invoker->OnLoad();
    EXPECT_EQ(c.m_Invoker->GetStepsCount(), CCutsceneInvoker::kMaxStepsCount);
    EXPECT_EQ(log.CountLetter('w'), 1);
    EXPECT_EQ(c.m_Invoker->GetStepListSize(), 3u) << "a second load does not double the steps";
    c.m_Invoker->Start();
    c.m_Invoker->SkipCutscene();
    EXPECT_FALSE(c.m_Invoker->IsRunning());
}

TEST(CutsceneInvoker, ACutsceneWithNothingToPlayEndsAtOnceWithoutTakingTheScreen)
{
    SCutscene c;
    auto empty = c.w.Make<CCutsceneInvoker>("Empty", c.m_Room);
    empty->SetStepsCount(0);
    for (const char* list : {"OnCutscenePlay", "OnFinished"})
        c.w.Listen(empty, list);
    auto bystander = c.w.MakeWidget("Bystander", vec2{10.0f, 10.0f}, vec2{10.0f, 10.0f});
    CCapturedLog log;
    empty->Start();
    EXPECT_FALSE(empty->IsRunning());
    EXPECT_TRUE(empty->IsAlreadyPlayed());
    EXPECT_TRUE(c.w.Allows(*bystander));
    EXPECT_TRUE(c.m_Hud->AreBlackbarsHidden()) << "no bars for nothing";
    EXPECT_EQ(log.CountLine("Hud is NOT active."), 0);
    EXPECT_TRUE(c.w.m_Project->IsSaveRequested());
    EXPECT_EQ(JournalLines("Empty "), (Lines{"Empty OnCutscenePlay", "Empty OnFinished"}));

    for (const bool blocked : {false, true})
    {
        auto scene = c.w.Make<CBaseScene2D>("Scene");
        auto inScene = c.w.Make<CCutsceneInvoker>("EmptyInScene", scene);
        inScene->SetStepsCount(0);
        EditFieldText(*inScene, "Skip Auto Save", "true");
        inScene->SetVisible(true);
        scene->SetZoomingBlocked(blocked);
        c.w.m_Project->ClearSaveRequest();
        inScene->Start();
        EXPECT_EQ(scene->IsZoomingBlocked(), blocked) << "the scene's zoom as it was";
        EXPECT_FALSE(inScene->IsVisibleLocal());
        EXPECT_FALSE(c.w.m_Project->IsSaveRequested()) << "Skip Auto Save";
    }
}

TEST(CutsceneInvoker, ContentRestartingTheCutsceneAtItsEndStopsTheSkipInsteadOfSpinning)
{
    SCutscene c;
    auto restart = c.w.Make<CRestartCutsceneAction>("OnFinished_Restart", c.m_Invoker);
    c.m_Invoker->Start();
    c.m_Invoker->SkipCutscene();
    EXPECT_EQ(restart->m_Restarts, 1);
    EXPECT_TRUE(c.m_Invoker->IsRunning()) << "the new run goes on";
    EXPECT_EQ(c.m_Invoker->GetCurrentStep(), 0u);
}

TEST(CutsceneInvoker, StartingARunningCutsceneKeepsItsFirstParentAndDropsTheStaleStep)
{
    SCutscene c;
    c.m_Invoker->Start();
    c.m_Invoker->FireClickEvents(CLICK_LEFT, vec2{});
    ASSERT_EQ(c.m_Invoker->GetCurrentStep(), 1u);
    c.m_Invoker->Start();
    EXPECT_EQ(c.m_Invoker->GetCurrentStep(), 0u);
    EXPECT_EQ(Connections(*c.m_Scenarios[1], "OnEnd"), 0u) << "the step that was playing is let go";
    c.m_Scenarios[1]->Update(1.5f);
    EXPECT_EQ(c.m_Invoker->GetCurrentStep(), 0u) << "its end no longer steps the new run";
    c.m_Invoker->SkipCutscene();
    EXPECT_EQ(c.m_Invoker->GetParent(), c.m_Room) << "the parent before the first launch";
}

TEST(CutsceneInvoker, ZoomingIsBlockedWhileItRunsAndARestartKeepsTheFlagFromBeforeTheFirstLaunch)
{
    for (const bool blockedBefore : {false, true})
    {
        SCutscene c;
        auto scene = c.w.Make<CBaseScene2D>("Scene");
        auto invoker = c.w.Make<CCutsceneInvoker>("InScene", scene);
        scene->SetZoomingBlocked(blockedBefore);
        invoker->Start();
        EXPECT_TRUE(scene->IsZoomingBlocked());
        invoker->Start();
        invoker->SkipCutscene();
        EXPECT_EQ(scene->IsZoomingBlocked(), blockedBefore) << "the restart did not take the invoker's own flag";
    }
}

TEST(CutsceneInvoker, AFullScreenStepCoversWhatLiesBehindOnlyWhileItsPanelIsVisibleAndOpaque)
{
    SCutscene c;
    auto movie = c.w.Make<CPanel>("Movie", c.m_Room);
    auto step = c.w.Make<CInvokeCutsceneAction>("Scenarios_Movie", c.m_Invoker);
    EditFieldText(*step, "Movie", GuidText(*movie));
    c.m_Invoker->OnLoad();
    int32_t layer = 7;
    int32_t order = 0;
    ASSERT_NE(c.m_Invoker->GetStepElement(3), nullptr);
    EXPECT_FALSE(c.m_Invoker->GetStepElement(3)->GetOcclusionDepth(layer, order)) << "not marked full screen";
    EditFieldText(*step, "Treat as full screen element", "true");
    EXPECT_TRUE(c.m_Invoker->GetStepElement(3)->GetOcclusionDepth(layer, order));
    EXPECT_EQ(layer, movie->GetLayer());
    movie->SetAlpha(0.5f);
    EXPECT_FALSE(c.m_Invoker->GetStepElement(3)->GetOcclusionDepth(layer, order)) << "see-through";
    movie->SetAlpha(1.0f);
    movie->SetVisible(false);
    EXPECT_FALSE(c.m_Invoker->GetStepElement(3)->GetOcclusionDepth(layer, order)) << "hidden";
}

// While a full-screen movie step plays over an opaque panel, the frame leaves out what is ordered behind
// that panel; a see-through panel, an ordinary step and an idle invoker leave the frame whole.
TEST(CutsceneInvoker, ARunningFullScreenStepCutsOffWhatIsDrawnBehindItsPanelForTheFrame)
{
    std::shared_ptr<CGfxRenderer> renderer = std::dynamic_pointer_cast<CGfxRenderer>(SceneServices().m_Renderer);
    ASSERT_TRUE(renderer);
    SCutscene c;
    auto movie = c.w.Make<CPanel>("Movie", c.m_Room);
    movie->SetLayer(9);
    auto step = c.w.Make<CInvokeCutsceneAction>("Scenarios_Movie", c.m_Invoker);
    EditFieldText(*step, "Movie", GuidText(*movie));
    EditFieldText(*step, "Treat as full screen element", "true");
    c.m_Invoker->OnLoad();
    const auto frame = [&]()
    {
        renderer->Render();
        renderer->SetRenderOrder(500);
        movie->RefreshRenderState();
        c.m_Invoker->RefreshRenderState();
        return renderer->GetQueueMinimum();
    };
    EXPECT_EQ(frame(), 0u) << "idle";
    c.m_Invoker->Start();
    EXPECT_EQ(frame(), 0u) << "the first step is an ordinary scenario";
    for (int i = 0; i < 3; ++i)
        c.m_Invoker->FireClickEvents(CLICK_LEFT, vec2{});
    ASSERT_EQ(c.m_Invoker->GetCurrentStep(), 3u);
    ASSERT_EQ(movie->GetRenderOrder(), 500);
    EXPECT_EQ(frame(), (9u << 28) | 500u);
    movie->SetAlpha(0.5f);
    EXPECT_EQ(frame(), 0u) << "see-through";
    movie->SetAlpha(1.0f);
    EXPECT_EQ(frame(), (9u << 28) | 500u);
    renderer->Render();
    EXPECT_EQ(renderer->GetQueueMinimum(), 0u) << "the cut-off holds for one frame";
    c.m_Invoker->FireClickEvents(CLICK_LEFT, vec2{});
    ASSERT_FALSE(c.m_Invoker->IsRunning());
    EXPECT_EQ(frame(), 0u) << "finished";
}

TEST(CutsceneInvoker, ACutsceneDestroyedWhileItRunsClearsLayerSix)
{
    SCutscene c;
    auto bystander = c.w.MakeWidget("Bystander", vec2{10.0f, 10.0f}, vec2{10.0f, 10.0f});
    c.m_Invoker->Start();
    ASSERT_FALSE(c.w.Allows(*bystander));
    c.w.h->DestroyObject(c.m_Invoker->GetGuid());
    EXPECT_TRUE(c.w.Allows(*bystander));
    EXPECT_EQ(JournalLines("end scope"), (Lines{"end scope Cutscene: Intro"}));
}
// The HUD's inventory bar goes down behind the black bars: one left raised when the cut-scene starts closes,
// and none rises while it runs (it once stood over the lower bar for the whole ending). However the
// cut-scene ends, played out, skipped or removed, the bar opens again; one without bars leaves it alone.
TEST(CutsceneInvoker, TheInventoryBarStaysDownBehindTheBlackBarsUntilTheEnd)
{
    struct SCase
    {
        const char* name;
        bool bars;
        std::function<void(SCutscene&)> end;
    };
    const SCase cases[] = {
        {"played out", true, [](SCutscene& c) { for (auto& step : c.m_Scenarios) step->Update(1.5f); }},
        {"skipped", true, [](SCutscene& c) { c.m_Invoker->SkipCutscene(); }},
        {"removed", true, [](SCutscene& c) { c.w.h->DestroyObject(c.m_Invoker->GetGuid()); }},
        {"without bars", false, [](SCutscene& c) { for (auto& step : c.m_Scenarios) step->Update(1.5f); }},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        SCutscene c;
        auto bar = c.w.Make<CInventory>("Bar", c.m_Hud);
        bar->Initialize(c.w.h.m_Hierarchy);
        ASSERT_EQ(CInventory::GetInstance(), bar);
        const auto settle = [&bar]
        {
            for (int i = 0; i < 120; ++i)
                bar->Update(1.0f / 60.0f);
        };
        bar->Open();
        settle();
        // The slide may end a step past the open position.
        const auto open = [&bar] { return bar->GetOpenProgress() >= 1.0f; };
        ASSERT_TRUE(open());
        EditFieldText(*c.m_Invoker, "Show blackbars", row.bars ? "1" : "0");
        c.m_Invoker->Start();
        settle();
        EXPECT_EQ(open(), !row.bars);
        EXPECT_EQ(bar->GetOpenProgress() <= 0.0f, row.bars);
        bar->Open();
        settle();
        EXPECT_EQ(open(), !row.bars) << "the pointer over the bar while it runs";
        row.end(c);
        EXPECT_FALSE(bar->IsHidden());
        bar->Open();
        settle();
        EXPECT_TRUE(open()) << "after the end";
        c.w.h->DestroyObject(bar->GetGuid());
    }
}
} // namespace Tovra::Test

// The cut-scene action: a scenario between the HUD's black bars, a switcher, an invoker and its movie; and
// the HUD's bars themselves.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CInvokeCutsceneAction.h"
#include "core/Source/GameObjects/Cutscenes/CCutsceneInvoker.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/actions_media/MediaTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// A panel that notes when it is asked to play, beside the probes of the same journal.
class CJournalPanel : public CPanel
{
    // The journal pointer is dereferenced unchecked, so a test must set m_Journal before anything
    // can play the panel.
    TV_RTTI_CLASS(CJournalPanel, CPanel)

public:
    // Replaces the base Play without calling it, so a recorded line proves that the call arrived,
    // not that a movie ran.
    void Play() override { m_Journal->push_back(GetName() + ".Play"); }
    // Not owned: it points at a vector local to the test, which has to live as long as the panel
    // can still be played.
    std::vector<std::string>* m_Journal = nullptr;
};
TV_RTTI_IMPLEMENT(CJournalPanel, 0)
bool CJournalPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
// A HUD whose bars widget is bound and hidden, the starting state of the tests that watch the bars
// appear and go. m_H is declared first, so it is destroyed after the two pointers to its objects.
struct SBars
{
    SBars()
    {
        m_Hud = m_H.Make<CHUD>("HUD");
        m_Hud->OnLoad();
        m_Bars = m_H.Make<CWidget>("Bars", m_Hud);
        // Hidden from the start, so that a later visible check can be credited to the call under
        // test.
        m_Bars->SetVisible(false);
        // The field takes the widget's GUID as text, which is why the widget has to exist before
        // the binding is made.
        EditFieldText(*m_Hud, "Blackbars widget", GuidText(*m_Bars));
    }
    SActionsHierarchy m_H;
    std::shared_ptr<CHUD> m_Hud;
    std::shared_ptr<CWidget> m_Bars;
};

// Counts the connections on a named trigger. A trigger that is not found also gives 0, so a 0 does
// not prove that the trigger exists.
uint32_t Connections(CRttiClass& object, const std::string& trigger)
{
    std::shared_ptr<CTrigger> found = object.FindTrigger(trigger);
    return found ? found->GetCount() : 0;
}
} // namespace

// Firing twice before the scenario ends must still leave one pending hide. The first firing shows
// the bars and connects to OnEnd; the second answers true as well but adds no connection, so the
// end of the scenario brings the HUD back once.
TEST(CutsceneAction, AScenarioPlaysBetweenTheBarsAndTwoFiringsHideThemOnce)
{
    SBars b;
    auto scenario = MakeTimedScenario(b.m_H, "Scenario", 1.0f);
    auto action = b.m_H.Make<CInvokeCutsceneAction>("Cutscene");
    EditFieldText(*action, "Target", GuidText(*scenario));
    // Built before the first firing, so the lines of both firings fall into the counts below.
    CCapturedLog log;
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_TRUE(b.m_Bars->IsVisibleLocal());
    EXPECT_FALSE(b.m_Hud->AreBlackbarsHidden());
    EXPECT_FALSE(b.m_Hud->IsActive()) << "the HUD takes no input behind the bars";
    // Two connections here would mean that the end of the scenario runs the hiding twice.
    EXPECT_EQ(Connections(*scenario, "OnEnd"), 1u);
    EXPECT_EQ(log.CountLine("Hud is NOT active."), 1);

    // One step of 1.5 carries the 1.0 long scenario past its last key, which raises OnEnd and with
    // it the hiding.
    scenario->Update(1.5f);
    EXPECT_FALSE(b.m_Bars->IsVisibleLocal());
    EXPECT_TRUE(b.m_Hud->AreBlackbarsHidden());
    EXPECT_TRUE(b.m_Hud->IsActive());
    EXPECT_EQ(log.CountLine("Hud is active."), 1);
}

TEST(CutsceneAction, WithoutAHudTheScenarioPlaysWithoutBars)
{
    SActionsHierarchy h;
    auto scenario = MakeTimedScenario(h, "Scenario", 1.0f);
    auto action = h.Make<CInvokeCutsceneAction>("Cutscene");
    EditFieldText(*action, "Target", GuidText(*scenario));
    // The HUD is reached through a static accessor, so this asserts that none is registered before
    // the path without bars is tried.
    ASSERT_EQ(CHUD::GetInstance(), nullptr);
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(scenario->IsPlaying());
    // With no bars to take down there is nothing to wait for, so the action leaves OnEnd alone.
    EXPECT_EQ(Connections(*scenario, "OnEnd"), 0u);
}

// False is not a failure here: the invoker runs and the movie is played although the action
// answers false. Callers cannot read the result as "nothing started".
TEST(CutsceneAction, AnInvokerWithAMovieStartsBothAndAnswersFalse)
{
    SActionsHierarchy h;
    std::vector<std::string> journal;
    auto invoker = h.Make<CCutsceneInvoker>("Invoker");
    EditFieldText(*invoker, "Steps count", "2");
    auto started = h.Probe(invoker, "OnCutscenePlay");
    auto movie = h.Make<CJournalPanel>("Movie");
    movie->m_Journal = &journal;
    auto action = h.Make<CInvokeCutsceneAction>("Cutscene");
    EditFieldText(*action, "Target", GuidText(*invoker));
    EditFieldText(*action, "Movie", GuidText(*movie));
    EXPECT_FALSE(action->FireAction());
    EXPECT_TRUE(invoker->IsRunning());
    EXPECT_EQ(started->m_Fired, 1);
    // Compares the whole journal, so a second Play would fail the test as surely as a missing one.
    EXPECT_EQ(journal, std::vector<std::string>{"Movie.Play"});

    // A movie panel as the target is its own movie.
    auto lone = h.Make<CJournalPanel>("Lone");
    lone->m_Journal = &journal;
    auto direct = h.Make<CInvokeCutsceneAction>("Direct");
    EditFieldText(*direct, "Target", GuidText(*lone));
    EXPECT_FALSE(direct->FireAction());
    EXPECT_EQ(journal.back(), "Lone.Play");
    // No Movie field was set on this action; the panel comes from Target, and the scenario getter
    // stays null because a panel is no scenario.
    EXPECT_EQ(direct->GetMoviePanel(), lone);
    EXPECT_EQ(direct->GetTargetScenario(), nullptr);
}

// Separates three states of Target: resolved, naming an object since destroyed, and not set. The
// last two both count as no progress.
TEST(CutsceneAction, OnlyALiveTargetCountsAsProgressAndADryRunStartsNothing)
{
    SActionsHierarchy h;
    auto scenario = MakeTimedScenario(h, "Scenario", 1.0f);
    auto doomed = h.Make<CMediaTarget>("Doomed");
    auto live = h.Make<CInvokeCutsceneAction>("Live");
    auto dangling = h.Make<CInvokeCutsceneAction>("Dangling");
    auto empty = h.Make<CInvokeCutsceneAction>("Empty");
    EditFieldText(*live, "Target", GuidText(*scenario));
    EditFieldText(*dangling, "Target", GuidText(*doomed));
    // Destroyed after its GUID was written into the field, so the action still holds an identifier
    // that no longer leads to an object.
    h->DestroyObject(doomed->GetGuid());
    EXPECT_TRUE(live->IsGameProgressionAction());
    EXPECT_FALSE(dangling->IsGameProgressionAction());
    EXPECT_FALSE(empty->IsGameProgressionAction());
    EXPECT_FALSE(empty->FireAction());

    // The dry-run mode is set through a static call and so belongs to no object of this test; the
    // guard is put in place before the switch.
    SDryRunReset reset;
    CActionLogic::SetFakeFireMode(true);
    EXPECT_TRUE(live->FireAction());
    EXPECT_FALSE(scenario->IsPlaying());
}

// The list size and the playable elements are separate matters: both steps count towards the size
// of 2, while the element at index 1 reads as null because its target is neither scenario nor
// panel.
TEST(CutsceneAction, AnInvokerTakesEveryListedStepAndOnlyThoseNamingAScenarioOrAMoviePlay)
{
    SActionsHierarchy h;
    auto scenario = MakeTimedScenario(h, "Scenario", 1.0f);
    auto other = h.Make<CMediaTarget>("Other");
    auto invoker = h.Make<CCutsceneInvoker>("Invoker");
    auto first = h.Add<CInvokeCutsceneAction>(invoker, "Scenarios", "First");
    auto idle = h.Add<CInvokeCutsceneAction>(invoker, "Scenarios", "Idle");
    EditFieldText(*first, "Target", GuidText(*scenario));
    EditFieldText(*idle, "Target", GuidText(*other));
    // Called after the steps are added and their targets are written, since the step list is read
    // from the loaded invoker.
    invoker->OnLoad();
    EXPECT_EQ(invoker->GetStepListSize(), 2u);
    EXPECT_NE(invoker->GetStepElement(0), nullptr);
    EXPECT_EQ(invoker->GetStepElement(1), nullptr) << "a step that names neither waits for a click";
}

TEST(HudBlackbars, AShowScenarioCallsItsTargetOnceAndASecondShowDoesNothing)
{
    SBars b;
    // The test gives the HUD no reference to this scenario. It is made as a child of the bars
    // under this name, and showing the bars starts it.
    auto show = MakeTimedScenario(b.m_H, "ShowScenario", 0.5f, b.m_Bars);
    auto target = b.m_H.Make<CMediaTarget>("Waiting");
    EXPECT_TRUE(b.m_Hud->ShowBlackbars(target, "Called"));
    EXPECT_TRUE(show->IsPlaying());
    EXPECT_FALSE(b.m_Hud->ShowBlackbars(target, "Called")) << "already shown";
    // Runs the 0.5 long scenario past its end, which is when the waiting target is called.
    show->Update(1.0f);
    EXPECT_EQ(target->m_Calls, 1);
    // Plays the same scenario to its end again without a new ShowBlackbars, so a target left
    // registered would raise the count to 2.
    show->Play();
    show->Update(1.0f);
    EXPECT_EQ(target->m_Calls, 1) << "the completion target runs once";

    b.m_Hud->HideBlackbars();
    EXPECT_TRUE(b.m_Hud->IsActive());
    EXPECT_FALSE(b.m_Bars->IsVisibleLocal());

    // A HUD without bars does nothing at all.
    SActionsHierarchy h;
    auto bare = h.Make<CHUD>("Bare");
    EXPECT_FALSE(bare->ShowBlackbars(nullptr, ""));
    // Showing bars would have switched the HUD off, so staying active confirms that the refused
    // show changed no state.
    EXPECT_TRUE(bare->IsActive());
}
TEST(HudBlackbars, HidingTheBarsEmptiesEveryLabelOnThemOnce)
{
    SBars b;
    auto caption = b.m_H.Make<CLabel>("Caption", b.m_Bars);
    // Puts the subtitle two levels below the bars (Bars, Strip, Subtitle), so clearing just the
    // direct children would leave its text.
    auto strip = b.m_H.Make<CPanel>("Strip", b.m_Bars);
    auto subtitle = b.m_H.Make<CLabel>("Subtitle", strip);
    // A child of the HUD beside the bars, there to catch a clearing that starts from the HUD
    // instead of from the bars.
    auto elsewhere = b.m_H.Make<CLabel>("Score", b.m_Hud);
    for (const auto& label : {caption, subtitle, elsewhere})
        label->SetText("Chapter II");

    b.m_Hud->ShowBlackbars();
    EXPECT_EQ(caption->GetText(), "Chapter II") << "showing leaves the captions";
    b.m_Hud->HideBlackbars();
    EXPECT_EQ(caption->GetText(), "");
    EXPECT_EQ(subtitle->GetText(), "") << "labels deeper on the bars too";
    EXPECT_EQ(elsewhere->GetText(), "Chapter II") << "only the bars' labels";

    // Already hidden: a second hide does nothing at all.
    caption->SetText("Epilogue");
    // The new caption survives because labels are emptied on the change from shown to hidden, not
    // on each call.
    b.m_Hud->HideBlackbars();
    EXPECT_EQ(caption->GetText(), "Epilogue");
}
} // namespace Tovra::Test

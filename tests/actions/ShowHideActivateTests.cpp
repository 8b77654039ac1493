// Showing, hiding, activating and deactivating widgets, with the owner as the fallback target.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CActivateAction.h"
#include "core/Source/GameObjects/Actions/CShowAction.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/Widgets/CEditBox.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// These four helpers spell the log texts out a second time, so a change of wording in the actions
// has to be repeated here. The path is read from the action itself, so a line about another action
// does not match.
std::string ShowWarning(const CHierarchyObject& action)
{
    return "Show Action: '" + action.GetPath() + "' could not lock some of its targets (wrong GUID or incorrect content).";
}
// The two texts differ in punctuation as well as in wording: the warning has a colon after
// "Action", while the error has none and puts a comma after the quoted path.
std::string ShowError(const CHierarchyObject& action)
{
    return "Show Action '" + action.GetPath() + "', has targets but will show parent object, this is probably an error.";
}
std::string HideWarning(const CHierarchyObject& action)
{
    return "Hide Action: '" + action.GetPath() + "' could not lock some of its targets (wrong GUID or incorrect content).";
}
std::string HideError(const CHierarchyObject& action)
{
    return "Hide Action '" + action.GetPath() + "', has targets but will hide parent object, this is probably an error.";
}
} // namespace

// The cases show how the owner comes into play. With no entries it is shown silently. With only an
// empty entry it is shown too, but a warning and an error are logged. One live target is enough to
// leave the owner alone, and a destroyed target shows nothing and answers false.
TEST(ShowHide, TheFourTargetCasesOfShowing)
{
    enum EList
    {
        kNoElements,
        kOneEmpty,
        kLiveAndEmpty,
        // Kept apart from kOneEmpty because the outcome differs: an entry that never named a
        // widget falls back to the owner, one whose widget was destroyed does not.
        kOneDestroyed,
    };
    struct SCase
    {
        const char* what;
        EList list;
        bool warning;
        bool error;
        bool ownerShown;
        bool liveShown;
        bool result;
    };
    // Read the columns in the order of SCase. The third row, for example, expects the warning for
    // its empty entry, no error, the owner still hidden, the live widget shown and the answer
    // true.
    const SCase cases[] = {
        {"empty list", kNoElements, false, false, true, false, true},
        {"one empty element", kOneEmpty, true, true, true, false, true},
        {"live and empty", kLiveAndEmpty, true, false, false, true, true},
        {"only a destroyed target", kOneDestroyed, true, false, false, false, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SActionsHierarchy h;
        auto owner = h.Make<CGameObject>("Owner");
        auto live = h.Make<CWidget>("Live");
        auto doomed = h.Make<CWidget>("Doomed");
        // Both start hidden, so a widget found visible after the firing was shown by the action.
        owner->SetVisible(false);
        live->SetVisible(false);
        auto action = h.Make<CShowAction>("Show", owner);
        if (c.list == kOneEmpty)
            action->AddTarget(nullptr);
        if (c.list == kLiveAndEmpty)
        {
            action->AddTarget(live);
            action->AddTarget(nullptr);
        }
        if (c.list == kOneDestroyed)
        {
            action->AddTarget(doomed);
            // The test still holds a shared pointer to the widget here, so the object itself lives
            // on. Leaving the hierarchy is enough for the action to count the target as lost.
            h->DestroyObject(doomed->GetGuid());
        }
        CCapturedLog log;
        EXPECT_EQ(action->FireAction(), c.result);
        EXPECT_EQ(log.HasLine(ShowWarning(*action)), c.warning);
        EXPECT_EQ(log.HasLine(ShowError(*action)), c.error);
        EXPECT_EQ(owner->IsVisibleLocal(), c.ownerShown);
        EXPECT_EQ(live->IsVisibleLocal(), c.liveShown);
    }
}

// Hiding treats a destroyed target differently from showing. CShowAction answers false and leaves
// the owner alone, while CHideAction logs both its lines, hides the owner and answers true.
TEST(ShowHide, HideFallsBackToTheOwnerWhenNothingResolves)
{
    SActionsHierarchy h;
    auto owner = h.Make<CGameObject>("Owner");
    auto doomed = h.Make<CWidget>("Doomed");
    auto action = h.Make<CHideAction>("Hide", owner);
    action->AddTarget(doomed);
    h->DestroyObject(doomed->GetGuid());
    CCapturedLog log;
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(log.HasLine(HideWarning(*action)));
    EXPECT_TRUE(log.HasLine(HideError(*action)));
    EXPECT_FALSE(owner->IsVisibleLocal());

    auto loose = h.Make<CHideAction>("Loose");
    EXPECT_FALSE(loose->FireAction()) << "no owner and nothing to hide";
}

TEST(ShowHide, FadingInStartsFromZeroOnlyForAHiddenWidget)
{
    SActionsHierarchy h;
    auto hidden = h.Make<CWidget>("Hidden");
    // The alpha of this widget is never set by the test, so the 0.0 expected after the firing is
    // the start value given by the action. The visible widget keeps its 0.5 and fades on from
    // there.
    hidden->SetVisible(false);
    auto visible = h.Make<CWidget>("Visible");
    visible->SetAlpha(0.5f);
    auto action = h.Make<CShowAction>("Show");
    action->AddTarget(hidden);
    action->AddTarget(visible);
    EditFieldText(*action, "Do fade", "1");
    EditFieldText(*action, "Fade time", "0.5");
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(hidden->IsFading());
    EXPECT_TRUE(hidden->IsVisibleLocal());
    EXPECT_FLOAT_EQ(hidden->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(visible->GetColor().a, 0.5f);
    // 40 steps of 0.025 make 1.0 second, twice the fade time of 0.5, so both fades are over well
    // before the final alpha is read.
    for (int i = 0; i < 40; ++i)
    {
        hidden->Update(0.025f);
        visible->Update(0.025f);
    }
    EXPECT_FLOAT_EQ(hidden->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(visible->GetColor().a, 1.0f);
}

TEST(ShowHide, SetAlphaToOneOnlyWhenAskedAndNotDuringAFade)
{
    for (bool alphaToOne : {true, false})
    {
        SCOPED_TRACE(alphaToOne);
        SActionsHierarchy h;
        auto widget = h.Make<CWidget>("Widget");
        widget->SetVisible(false);
        // Hidden and at alpha 0, the widget shows the two effects apart: both passes make it
        // visible, but only the pass with the field at "1" raises the alpha. In the other pass it
        // is visible with alpha 0.
        widget->SetAlpha(0.0f);
        auto action = h.Make<CShowAction>("Show");
        action->AddTarget(widget);
        EditFieldText(*action, "Set alpha to one", alphaToOne ? "1" : "0");
        EXPECT_TRUE(action->FireAction());
        EXPECT_TRUE(widget->IsVisibleLocal());
        EXPECT_FLOAT_EQ(widget->GetColor().a, alphaToOne ? 1.0f : 0.0f);
    }
}

TEST(ShowHide, OnlyShowingCountsAsProgressAndTheDryRunChangesNothing)
{
    // The dry-run mode is set through a static function and so is not tied to this hierarchy.
    // Being declared first, this object is destroyed last, after the actions are gone.
    SDryRunReset reset;
    SActionsHierarchy h;
    auto widget = h.Make<CWidget>("Widget");
    auto show = h.Make<CShowAction>("Show");
    show->AddTarget(widget);
    auto hide = h.Make<CHideAction>("Hide");
    hide->AddTarget(widget);
    CActionLogic::SetFakeFireMode(true);
    // Hiding has to be fired first. The progress flag is read after each firing, and once showing
    // has raised it, it could no longer prove that hiding leaves it down.
    EXPECT_TRUE(hide->FireAction());
    EXPECT_FALSE(CActionLogic::WasGameProgressionActionFired());
    EXPECT_TRUE(widget->IsVisibleLocal());
    EXPECT_TRUE(show->FireAction());
    EXPECT_TRUE(CActionLogic::WasGameProgressionActionFired());
}

TEST(ShowHide, ANewActionInTheEditorGetsOneEmptyTargetSlot)
{
    // The argument true makes this an editor hierarchy. The same class made in the plain hierarchy
    // below starts with no slot, so the empty entry is not part of the class's own defaults.
    SActionsHierarchy editor(true);
    auto placed = editor.Make<CShowAction>("Show");
    EXPECT_EQ(placed->FindProperty("Target", "")->GetElementCount(), 1u);
    SActionsHierarchy play;
    EXPECT_EQ(play.Make<CShowAction>("Show")->FindProperty("Target", "")->GetElementCount(), 0u);
}

TEST(Activation, EachKindOfTargetTakesItsOwnStep)
{
    SActionsHierarchy h;
    auto game = h.Make<CGameObject>("Game");
    auto edit = h.Make<CEditBox>("Edit");
    auto plain = h.Make<CWidget>("Plain");
    auto deactivate = h.Make<CDeactivateAction>("Off");
    // The casts bring the three pointers to one type, which the braced list needs for its element
    // type to be deduced.
    for (const auto& target : {std::static_pointer_cast<CWidget>(game), std::static_pointer_cast<CWidget>(edit), plain})
        deactivate->AddTarget(target);
    // Switched on first, so that the "0" read after the firing is a change made by the action.
    EditFieldText(*edit, "Active", "1");
    EXPECT_TRUE(deactivate->FireAction());
    EXPECT_TRUE(game->IsNoInput());
    EXPECT_TRUE(plain->IsNoInput());
    EXPECT_EQ(edit->FindProperty("Active", "")->GetValueText(), "0");
    EXPECT_FALSE(edit->IsNoInput()) << "an edit box changes its Active, not its input";

    auto activate = h.Make<CActivateAction>("On");
    activate->AddTarget(game);
    activate->AddTarget(plain);
    EXPECT_TRUE(activate->FireAction());
    EXPECT_FALSE(game->IsNoInput());
    EXPECT_FALSE(plain->IsNoInput());
}

TEST(Activation, ANamedTargetThatIsGoneAnswersTrueWithoutTheOwner)
{
    SActionsHierarchy h;
    auto owner = h.Make<CGameObject>("Owner");
    auto doomed = h.Make<CWidget>("Doomed");
    auto action = h.Make<CDeactivateAction>("Off", owner);
    action->AddTarget(doomed);
    h->DestroyObject(doomed->GetGuid());
    // Unlike the destroyed targets in the showing tests, this one also loses the test's own
    // pointer, so nothing here keeps the object alive.
    doomed.reset();
    CCapturedLog log;
    // A lost target counts as handled: the answer is true, the owner keeps its input and nothing
    // is logged as warning or error. The owner steps in only for an action that has no targets at
    // all, as the second half shows.
    EXPECT_TRUE(action->FireAction());
    EXPECT_FALSE(owner->IsNoInput());
    EXPECT_EQ(log.CountLetter('w') + log.CountLetter('e'), 0) << testing::PrintToString(log.Lines());

    auto fallback = h.Make<CDeactivateAction>("Fallback", owner);
    EXPECT_TRUE(fallback->FireAction());
    EXPECT_TRUE(owner->IsNoInput());
    EXPECT_TRUE(fallback->IsGameProgressionAction()) << "the owner is a game object";
    auto loose = h.Make<CActivateAction>("Loose");
    EXPECT_FALSE(loose->FireAction());
    EXPECT_FALSE(loose->IsGameProgressionAction());
    auto plain = h.Make<CWidget>("Plain");
    // The action has no owner, so its answer about progress depends on its targets alone, and it
    // stays false with the widget added.
    loose->AddTarget(plain);
    EXPECT_FALSE(loose->IsGameProgressionAction()) << "a plain widget is no progress";
}
} // namespace Tovra::Test

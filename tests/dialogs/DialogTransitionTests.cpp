// How a dialog comes in and goes out: the fade, the zoom and the slides, their easing curves, and what ends
// them early.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
namespace
{
class DialogTransitions : public DialogStage
{
protected:
    // A 200 x 100 dialog at (300, 200) with a button inside, coming in and going out with the effects.
    std::shared_ptr<CDialog> MakeMoving(int showEffect, int hideEffect, int interpolation = 0)
    {
        std::shared_ptr<CDialog> dialog = MakeDialog<CDialog>("Moving");
        dialog->SetWidth(200.0f);
        dialog->SetHeight(100.0f);
        dialog->SetPosition(vec2{300.0f, 200.0f});
        m_Button = Make<CWidget>("Button", dialog);
        m_Button->SetWidth(50.0f);
        m_Button->SetHeight(30.0f);
        m_Button->SetPosition(vec2{10.0f, 10.0f});
        EditFieldText(*dialog, "Show Effect Type", std::to_string(showEffect));
        EditFieldText(*dialog, "Hide Effect Type", std::to_string(hideEffect));
        EditFieldText(*dialog, "Show Effect Interpolation", std::to_string(interpolation));
        EditFieldText(*dialog, "Hide Effect Interpolation", std::to_string(interpolation));
        return dialog;
    }
    // The dialog's bounding box in its scene's units.
    static rect SceneBox(CDialog& dialog)
    {
        std::shared_ptr<CBaseScene2D> scene = FindParentScene(&dialog);
        rect box{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                 -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
        for (const vec2& corner : dialog.GetWorldQuad())
        {
            const vec2 point = scene->ViewToScene(corner);
            box = rect{std::min(box.left, point.x), std::min(box.top, point.y), std::max(box.right, point.x),
                       std::max(box.bottom, point.y)};
        }
        return box;
    }
    // What the player's click at the middle of the button reaches.
    std::shared_ptr<CWidget> ClickTarget() const
    {
        const vec2 point = m_Button->LocalToWorld(vec2{25.0f, 15.0f}, true);
        SceneServices().m_Input->GetPositionsTransformer()->Transform(point);
        return Location()->FindWidgetAt(point, false);
    }

    // The scale that keeps a dialog of scale 1 at its size on the screen in the top scene.
    vec2 OwnScale() const
    {
        const std::shared_ptr<CBaseScene2D> scene = TopScene();
        return vec2{scene->GetViewSize().x / scene->GetScreenSize().x, scene->GetViewSize().y / scene->GetScreenSize().y};
    }

    std::shared_ptr<CWidget> m_Button;
};
} // namespace

TEST(DialogCurves, EaseTheProgressAsTheirTableSays)
{
    const struct
    {
        int m_Interpolation;
        float m_T;
        float m_Expected;
    } cases[] = {{0, 0.25f, 0.25f},   {1, 0.5f, 0.5f},    {1, 0.25f, 0.15625f}, {2, 0.5f, 0.70710677f},
                 {3, 0.5f, 0.29289323f}, {4, 0.5f, 1.0510384f}, {5, 0.25f, 0.15625f}, {9, 0.3f, 0.3f},
                 {-1, 0.7f, 0.7f}};
    for (const auto& row : cases)
        EXPECT_NEAR(CDialog::Interpolate(row.m_Interpolation, row.m_T), row.m_Expected, 1e-4f)
            << row.m_Interpolation << " at " << row.m_T;
    for (int interpolation = 0; interpolation <= 5; ++interpolation)
    {
        EXPECT_NEAR(CDialog::Interpolate(interpolation, 0.0f), 0.0f, 1e-6f) << interpolation;
        EXPECT_NEAR(CDialog::Interpolate(interpolation, 1.0f), 1.0f, 1e-6f) << interpolation;
    }
}

TEST_F(DialogTransitions, TimeZeroShowsAtOnceWithFullAlphaAndTheFadeTakesItsTime)
{
    std::shared_ptr<CDialog> dialog = MakeMoving(0, 0);
    dialog->SetAlpha(0.3f);
    dialog->ShowDialog(Location(), 0.0f);
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_FLOAT_EQ(dialog->GetColor().a, 1.0f);
    EXPECT_FALSE(dialog->IsTransitioning());
    dialog->HideDialog(true, 0.0f);

    dialog->ShowDialog(Location(), CDialog::kDialogTime);
    EXPECT_FLOAT_EQ(dialog->GetColor().a, 0.0f);
    EXPECT_TRUE(dialog->IsTransitioning());
    RunFrames(4);
    EXPECT_NEAR(dialog->GetColor().a, 4.0f / 60.0f / CDialog::kDialogTime, 1e-4f);
    RunSeconds(CDialog::kDialogTime);
    EXPECT_FLOAT_EQ(dialog->GetColor().a, 1.0f);
    EXPECT_FALSE(dialog->IsTransitioning());
}

// A zoom starts from nothing; the dialog takes no click until it has grown to its own size and place.
TEST_F(DialogTransitions, AZoomStartsFromNothingAndTakesNoInputUntilItEnds)
{
    std::shared_ptr<CDialog> dialog = MakeMoving(CDialog::kEffectZoom, 0);
    dialog->ShowDialog(Location(), CDialog::kDialogTime);
    EXPECT_EQ(dialog->GetScale(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(dialog->GetTransition(), CDialog::kShowing);
    EXPECT_FALSE(dialog->IsEnabled());
    RunFrames(4);
    EXPECT_GT(dialog->GetScale().x, 0.0f);
    EXPECT_LT(dialog->GetScale().x, OwnScale().x);
    EXPECT_NE(ClickTarget(), m_Button);
    RunSeconds(CDialog::kDialogTime);
    EXPECT_EQ(dialog->GetScale(), OwnScale());
    EXPECT_EQ(dialog->GetTransition(), CDialog::kNoTransition);
    EXPECT_TRUE(dialog->IsEnabled());
    EXPECT_EQ(ClickTarget(), m_Button);
}

// Each slide starts with the dialog just outside its edge of the scene's visible rectangle and ends at the
// dialog's own place.
TEST_F(DialogTransitions, ASlideStartsJustOutsideItsEdgeOfTheVisibleRectangle)
{
    for (int effect = CDialog::kEffectSlideFromTop; effect <= CDialog::kEffectSlideFromRight; ++effect)
    {
        SCOPED_TRACE(effect);
        std::shared_ptr<CDialog> dialog = MakeMoving(effect, 0);
        dialog->ShowDialog(Location(), CDialog::kDialogTime);
        const rect visible = TopScene()->GetVisibleRect();
        const rect box = SceneBox(*dialog);
        switch (effect)
        {
        case CDialog::kEffectSlideFromTop:
            EXPECT_NEAR(box.bottom, visible.top, 1e-2f);
            break;
        case CDialog::kEffectSlideFromBottom:
            EXPECT_NEAR(box.top, visible.bottom, 1e-2f);
            break;
        case CDialog::kEffectSlideFromLeft:
            EXPECT_NEAR(box.right, visible.left, 1e-2f);
            break;
        default:
            EXPECT_NEAR(box.left, visible.right, 1e-2f);
            break;
        }
        EXPECT_FALSE(dialog->IsEnabled());
        RunSeconds(CDialog::kDialogTime);
        const vec2 onScreen = TopScene()->SceneToView(dialog->GetPosition());
        EXPECT_NEAR(onScreen.x, 300.0f, 1e-2f);
        EXPECT_NEAR(onScreen.y, 200.0f, 1e-2f);
        EXPECT_TRUE(dialog->IsEnabled());
        dialog->HideDialog(true, 0.0f);
        m_Dialogs->DestroyObject(dialog);
    }
}

// Going out through the bottom, the dialog moves down, is hidden at the end and has its own place again.
TEST_F(DialogTransitions, HidingThroughTheBottomEndsHiddenAtItsOwnPlace)
{
    std::shared_ptr<CDialog> dialog = MakeMoving(0, CDialog::kEffectSlideFromBottom, 9);
    dialog->ShowDialog(Location(), 0.0f);
    const vec2 own = dialog->GetPosition();
    const float bottom = TopScene()->GetVisibleRect().bottom;
    const float top = SceneBox(*dialog).top;
    dialog->HideDialog(true, 0.25f);
    EXPECT_EQ(dialog->GetTransition(), CDialog::kHiding);
    RunFrames(7);
    // Linear: about half way to the bottom edge after half the time.
    EXPECT_NEAR(dialog->GetPosition().y - own.y, (bottom - top) * 7.0f / 15.0f, 1.0f);
    EXPECT_TRUE(dialog->IsVisible());
    RunSeconds(0.25f);
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_FALSE(Location()->GetTopDialog());
    EXPECT_EQ(dialog->GetParent(), m_Dialogs->GetRoot());
    EXPECT_EQ(dialog->GetPosition(), (vec2{300.0f, 200.0f}));
}

// An effect that is not listed shows and hides the dialog with no transition; a hide whose effect cannot
// start hides at once, after its result.
TEST_F(DialogTransitions, AnUnlistedEffectShowsAndHidesAtOnce)
{
    std::shared_ptr<CDialog> dialog = MakeMoving(9, 9);
    dialog->ShowDialog(Location(), CDialog::kDialogTime);
    EXPECT_FALSE(dialog->IsTransitioning());
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(dialog->GetScale(), OwnScale());
    dialog->HideDialog(false, CDialog::kDialogTime);
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_FALSE(Location()->GetTopDialog());
    EXPECT_LT(std::find(DialogJournal().begin(), DialogJournal().end(), "event OnAccept"),
              std::find(DialogJournal().begin(), DialogJournal().end(), "event OnDialogHiden"));
}

// Times that are no positive finite number show and hide at once instead of leaving the dialog without input.
TEST_F(DialogTransitions, NoTimeOrAnEndlessOneShowsAtOnce)
{
    for (const float time : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(time);
        std::shared_ptr<CDialog> dialog = MakeMoving(CDialog::kEffectZoom, CDialog::kEffectZoom);
        dialog->ShowDialog(Location(), time);
        EXPECT_FALSE(dialog->IsTransitioning());
        EXPECT_TRUE(dialog->IsEnabled());
        dialog->HideDialog(true, time);
        EXPECT_FALSE(dialog->IsVisible());
        m_Dialogs->DestroyObject(dialog);
    }
}

// Fast-forward ends an effect at once: a show at its end place and enabled, a hide hidden.
TEST_F(DialogTransitions, FastForwardEndsTheEffectAtOnce)
{
    std::shared_ptr<CDialog> dialog = MakeMoving(CDialog::kEffectZoom, CDialog::kEffectSlideFromLeft);
    dialog->ShowDialog(Location(), CDialog::kDialogTime);
    float remaining = 0.0f;
    EXPECT_TRUE(dialog->IsAnimating(remaining));
    EXPECT_FLOAT_EQ(remaining, CDialog::kDialogTime);
    dialog->FastForward();
    EXPECT_EQ(dialog->GetScale(), OwnScale());
    EXPECT_TRUE(dialog->IsEnabled());
    EXPECT_FALSE(dialog->IsAnimating(remaining));
    dialog->HideDialog(true, CDialog::kDialogTime);
    EXPECT_TRUE(dialog->IsVisible());
    dialog->FastForward();
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_FALSE(Location()->GetTopDialog());
}

// A show or hide started while an effect runs first puts the dialog where that effect would have ended.
TEST_F(DialogTransitions, ANewEffectStartsFromTheEndOfTheRunningOne)
{
    std::shared_ptr<CDialog> dialog = MakeMoving(CDialog::kEffectZoom, CDialog::kEffectZoom);
    dialog->ShowDialog(Location(), CDialog::kDialogTime);
    RunFrames(3);
    ASSERT_LT(dialog->GetScale().x, OwnScale().x);
    dialog->BeginHide(CDialog::kDialogTime);
    EXPECT_EQ(dialog->GetTransition(), CDialog::kHiding);
    EXPECT_EQ(dialog->GetScale(), OwnScale()) << "the hide starts at the dialog's own scale";
    RunSeconds(CDialog::kDialogTime);
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(dialog->GetScale(), (vec2{1.0f, 1.0f})) << "home again, at its own scale";
}

// A hide of no length runs the dialog's disappearing steps once, after its result, and takes its alpha down.
TEST_F(DialogTransitions, AnInstantHideDisappearsOnceAfterItsResult)
{
    std::shared_ptr<CDialog> dialog = MakeMoving(0, 0);
    dialog->ShowDialog(Location(), 0.0f);
    CCapturedLog log;
    DialogJournal().clear();
    dialog->HideDialog(false, 0.0f);
    EXPECT_EQ(log.CountLine("DialogHiden: Moving"), 1);
    EXPECT_EQ(DialogJournal(), (std::vector<std::string>{"event OnAccept", "action OnAccept_probe",
                                                         "event OnDialogHiden", "event OnDialogHide"}));
    EXPECT_FLOAT_EQ(dialog->GetColor().a, 0.0f);
    EXPECT_FALSE(dialog->IsTransitioning());
    dialog->ShowDialog(Location(), 0.0f);
    EXPECT_FLOAT_EQ(dialog->GetColor().a, 1.0f);
}
} // namespace Tovra::Test

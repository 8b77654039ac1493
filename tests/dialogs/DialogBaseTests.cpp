// The dialog base: where a dialog is shown and where it goes back to, its stack and its results, its layer,
// background and full-screen cut-off, its exit widget and the swap of its buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Porting/CDeviceTypeInfo.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
namespace
{
using DialogBase = DialogStage;

std::shared_ptr<CGfxRenderer> Renderer()
{
    return std::dynamic_pointer_cast<CGfxRenderer>(SceneServices().m_Renderer);
}
} // namespace

// ---- Where a dialog is shown --------------------------------------------------------------------------------

// A dialog of the dialogs hierarchy shown while the player is in a location goes into the location's last
// top-level scene (past the plain object at the end) and is shown on the location's stack, whatever hierarchy
// the caller named; hidden, it goes back under its own hierarchy's root, at the place it had.
TEST_F(DialogBase, ShownInALocationMovesUnderItsLastTopLevelSceneAndBackHomeOnHiding)
{
    std::shared_ptr<CDialog> dialog = MakeDialog<CDialog>("Dialog");
    std::shared_ptr<CWidget> button = Make<CWidget>("Button", dialog);
    dialog->SetPosition(vec2{100.0f, 50.0f});
    CCapturedLog log;
    dialog->ShowDialog(m_Dialogs, 0.0f);
    EXPECT_EQ(log.CountLine("Invoking dialog on hierarchy other than current. Force current."), 1);
    EXPECT_EQ(dialog->GetParent(), TopScene());
    EXPECT_EQ(button->GetHierarchy(), Location()) << "the dialog's subtree moves with it";
    EXPECT_EQ(Location()->GetTopDialog(), dialog);
    EXPECT_EQ(dialog->GetHomeHierarchy(), m_Dialogs);
    // The same place on the screen, in the scene's units.
    const vec2 onScreen = TopScene()->SceneToView(dialog->GetPosition());
    EXPECT_NEAR(onScreen.x, 100.0f, 1e-3f);
    EXPECT_NEAR(onScreen.y, 50.0f, 1e-3f);
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(log.CountLine("ShowDialog: Dialog"), 1);

    dialog->ShowDialog(Location(), 0.0f);
    EXPECT_EQ(log.CountLine("Dialog already shown: Dialog"), 1);

    dialog->HideDialog(true, 0.0f);
    EXPECT_EQ(dialog->GetParent(), m_Dialogs->GetRoot());
    EXPECT_EQ(button->GetHierarchy(), m_Dialogs);
    EXPECT_FALSE(Location()->GetTopDialog());
    EXPECT_FALSE(dialog->GetHomeHierarchy());
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(dialog->GetPosition(), (vec2{100.0f, 50.0f}));
    EXPECT_EQ(log.CountLine("HideDialog: Dialog"), 1);
    EXPECT_EQ(log.CountLine("DialogHiden: Dialog"), 1);
    EXPECT_EQ(DialogJournal(), (std::vector<std::string>{"event OnShow", "action OnOpen_probe", "event OnCancel",
                                                         "action OnCancel_probe", "event OnDialogHiden",
                                                         "event OnDialogHide"}));
}

// Outside a project a dialog goes where it is asked; a hierarchy without a scene below its root keeps the
// dialog in its own hierarchy, on its own stack.
TEST(DialogWithoutScene, IsShownInItsOwnHierarchyAfterTheError)
{
    SHierarchyHolder home("home");
    SHierarchyHolder elsewhere("elsewhere");
    home->CreateObject<CHierarchyRoot>("Home", nullptr);
    elsewhere->CreateObject<CHierarchyRoot>("Elsewhere", nullptr);
    elsewhere->CreateObject<CHierarchyObject>("Plain", elsewhere->GetRoot());
    std::shared_ptr<CDialog> dialog = home->CreateObject<CDialog>("Lonely", home->GetRoot());
    CCapturedLog log;
    dialog->ShowDialog(elsewhere.m_Hierarchy, 0.0f);
    EXPECT_EQ(log.CountLine("Can't find scene in destinaion hierarchy!"), 1);
    EXPECT_EQ(dialog->GetHierarchy(), home.m_Hierarchy);
    EXPECT_EQ(home->GetTopDialog(), dialog);
    EXPECT_FALSE(elsewhere->GetTopDialog());
    dialog->HideDialog(false, 0.0f);
    EXPECT_FALSE(home->GetTopDialog());
    EXPECT_EQ(dialog->GetParent(), home->GetRoot());
}

TEST_F(DialogBase, FindsADialogByItsClassAndNamesTheClassItCannotFind)
{
    std::shared_ptr<CDialog> asking = MakeDialog<CDialog>("Asking");
    std::shared_ptr<CQuestionQuitDialog> quit = MakeDialog<CQuestionQuitDialog>("Quit");
    CCapturedLog log;
    EXPECT_EQ(asking->FindDialogType("CQuestionQuitDialog"), quit);
    EXPECT_EQ(asking->FindDialogType("CQuestionDialog"), quit) << "a class finds the dialogs derived from it";
    EXPECT_FALSE(asking->FindDialogType("CHelpDialog"));
    EXPECT_EQ(log.CountLine("Failed to find dialog: CHelpDialog!"), 1);
}

// ---- The stack --------------------------------------------------------------------------------------------

// Closing a dialog below the top closes those above it at once with the same result, top first, and the
// named one at once too.
TEST_F(DialogBase, ClosingADialogBelowTheTopClosesThoseAboveWithTheSameResult)
{
    std::shared_ptr<CDialog> lower = MakeDialog<CDialog>("Lower");
    std::shared_ptr<CDialog> upper = MakeDialog<CDialog>("Upper");
    m_Ear->Listen(*upper);
    lower->ShowDialog(Location(), 0.0f);
    upper->ShowDialog(Location(), 0.0f);
    DialogJournal().clear();
    lower->HideDialog(false, CDialog::kDialogTime);
    EXPECT_FALSE(Location()->GetTopDialog()) << "both closed at once";
    EXPECT_FALSE(upper->IsVisible());
    EXPECT_FALSE(lower->IsVisible());
    EXPECT_EQ(JournalWith("event OnAccept").size(), 2u);
    EXPECT_EQ(JournalWith("action OnAccept_probe").size(), 2u);
    EXPECT_TRUE(JournalWith("event OnCancel").empty());
}

// A dialog that is not on the stack closes nothing: the walk from the top down to it would have closed every
// dialog shown. Its request is still logged and reported.
TEST_F(DialogBase, ADialogNotOnTheStackClosesNothing)
{
    std::shared_ptr<CDialog> first = MakeDialog<CDialog>("First");
    std::shared_ptr<CDialog> second = MakeDialog<CDialog>("Second");
    std::shared_ptr<CDialog> stranger = MakeDialog<CDialog>("Stranger");
    first->ShowDialog(Location(), 0.0f);
    second->ShowDialog(Location(), 0.0f);
    // In the location like the others, but never shown.
    ASSERT_TRUE(m_Dialogs->MoveObject(stranger, TopScene(), false));
    DialogJournal().clear();
    CCapturedLog log;
    stranger->HideDialog(false, 0.0f);
    EXPECT_EQ(Location()->GetTopDialog(), second);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
    EXPECT_EQ(log.CountLine("HideDialog: Stranger"), 1);
    EXPECT_EQ(log.Count("No dialog to close"), 0);
    EXPECT_EQ(DialogJournal(), (std::vector<std::string>{"event OnDialogHide"}));
}

TEST_F(DialogBase, WithNothingShownTheCloseIsLoggedAndStillReported)
{
    std::shared_ptr<CDialog> dialog = MakeDialog<CDialog>("Alone");
    CCapturedLog log;
    dialog->HideDialog(true, CDialog::kDialogTime);
    EXPECT_EQ(log.CountLine("No dialog to close"), 1);
    EXPECT_EQ(DialogJournal(), (std::vector<std::string>{"event OnDialogHide"}));
}

// A dialog on its way in or out is passed over: asked again, it neither hides nor reports a result, and
// "OnDialogHide" still comes; a second show is refused by the stack.
TEST_F(DialogBase, ADialogInTransitionIsPassedOverAndShownOnce)
{
    // A dialog of the location itself: shown where it lives.
    std::shared_ptr<CDialog> dialog = Location()->CreateObject<CDialog>("Busy", TopScene());
    Prepare(*dialog);
    dialog->ShowDialog(Location(), CDialog::kDialogTime);
    ASSERT_TRUE(dialog->IsTransitioning());
    const vec2 midway = dialog->GetScale();
    CCapturedLog log;
    dialog->ShowDialog(Location(), CDialog::kDialogTime);
    EXPECT_EQ(log.CountLine("Dialog is already opened!"), 1);
    // The refused show is still reported after the refusal, and its effect runs on untouched.
    const int refused = log.FindLine("Dialog is already opened!");
    const int shown = log.FindLine("ShowDialog: Busy");
    EXPECT_GE(refused, 0);
    EXPECT_GT(shown, refused);
    EXPECT_EQ(dialog->GetScale(), midway);
    EXPECT_EQ(dialog->GetLayer(), 13);
    DialogJournal().clear();
    dialog->HideDialog(true, CDialog::kDialogTime);
    EXPECT_EQ(DialogJournal(), (std::vector<std::string>{"event OnDialogHide"}));
    RunSeconds(CDialog::kDialogTime);
    EXPECT_EQ(Location()->GetTopDialog(), dialog);
    EXPECT_TRUE(dialog->IsVisible());
    dialog->HideDialog(true, CDialog::kDialogTime);
    EXPECT_TRUE(dialog->IsTransitioning());
    dialog->HideDialog(true, CDialog::kDialogTime);
    EXPECT_EQ(JournalWith("event OnCancel").size(), 1u) << "the second close finds it on its way out";
    RunSeconds(CDialog::kDialogTime);
    EXPECT_FALSE(Location()->GetTopDialog());
}

// Leaving the location closes every dialog as cancelled, also one that is still coming in, so none is left
// on the stack of a location nobody looks at (and with it, in that location's hierarchy).
TEST_F(DialogBase, LeavingTheLocationClosesEveryDialogAlsoOneComingIn)
{
    std::shared_ptr<CDialog> settled = MakeDialog<CDialog>("Settled");
    std::shared_ptr<CDialog> coming = MakeDialog<CDialog>("Coming");
    m_Ear->Listen(*coming);
    settled->ShowDialog(Location(), 0.0f);
    coming->ShowDialog(Location(), CDialog::kDialogTime);
    DialogJournal().clear();
    Location()->LeaveLocation();
    EXPECT_FALSE(Location()->GetTopDialog());
    EXPECT_EQ(settled->GetHierarchy(), m_Dialogs);
    EXPECT_EQ(coming->GetHierarchy(), m_Dialogs);
    EXPECT_EQ(JournalWith("event OnCancel").size(), 2u);
}

// ---- Layer, background and cut-off -----------------------------------------------------------------------

TEST_F(DialogBase, AShownDialogAndItsSubtreeAreDrawnOnLayerThirteen)
{
    std::shared_ptr<CDialog> dialog = MakeDialog<CDialog>("Layered");
    std::shared_ptr<CWidget> inner = Make<CWidget>("Inner", Make<CWidget>("Outer", dialog));
    dialog->ShowDialog(Location(), 0.0f);
    EXPECT_EQ(dialog->GetLayer(), CDialog::kDialogLayer);
    EXPECT_EQ(inner->GetLayer(), CDialog::kDialogLayer);
}

// The background is a white texture tinted with the background colour times the dialog's own colour, over the
// whole base screen from its origin; it shows only while the dialog is shown, and goes with the switch.
TEST_F(DialogBase, TheScreenBackgroundCoversTheBaseScreenTintedByTheDialogsAlpha)
{
    std::shared_ptr<CDialog> dialog = MakeDialog<CDialog>("Tinted");
    EditFieldText(*dialog, "Screen Background", "1");
    IGfxImage2D* background = dialog->GetBackground() ? dialog->GetBackground()->AsImage2D() : nullptr;
    ASSERT_TRUE(background);
    EXPECT_EQ(background->GetTextureName(), "_whiteTex.png");
    EXPECT_EQ(background->GetBlendMode(), 1);
    EXPECT_FALSE(background->IsVisible());
    dialog->ShowDialog(Location(), 0.0f);
    EXPECT_TRUE(background->IsVisible());
    const SScreenSize& screen = CProject::GetBaseScreenSize();
    EXPECT_FLOAT_EQ(background->GetWidth(), static_cast<float>(screen.m_Width));
    EXPECT_FLOAT_EQ(background->GetHeight(), static_cast<float>(screen.m_Height));
    EXPECT_FLOAT_EQ(background->GetColor().a, 200.0f / 255.0f);
    dialog->SetAlpha(0.5f);
    dialog->UpdateGfxColor();
    EXPECT_FLOAT_EQ(background->GetColor().a, 0.5f * 200.0f / 255.0f);
    dialog->HideDialog(true, 0.0f);
    EXPECT_FALSE(background->IsVisible());

    const std::shared_ptr<IGfxObject2D> first = dialog->GetBackground();
    EditFieldText(*dialog, "Screen Background", "0");
    EXPECT_FALSE(dialog->GetBackground());
    EXPECT_EQ(std::count(dialog->GetDrawables().begin(), dialog->GetDrawables().end(), first), 0);
    EditFieldText(*dialog, "Screen Background", "1");
    EXPECT_TRUE(dialog->GetBackground());
    EXPECT_NE(dialog->GetBackground(), first);
}

// A full-screen dialog raises the frame's cut-off to its layer and the draw order it takes before its own
// drawables (the background's), so nothing drawn before it shows; while it fades in, it does not.
TEST_F(DialogBase, AFullScreenDialogCutsOffWhatIsBehindItOnlyWhenNotFading)
{
    std::shared_ptr<CGfxRenderer> renderer = Renderer();
    ASSERT_TRUE(renderer);
    std::shared_ptr<CDialog> dialog = MakeDialog<CDialog>("Full");
    EditFieldText(*dialog, "Treat as FullScreen Dialog", "1");
    EditFieldText(*dialog, "Screen Background", "1");
    dialog->ShowDialog(Location(), CDialog::kDialogTime);
    renderer->Render();
    dialog->UpdateGfx();
    EXPECT_EQ(renderer->GetQueueMinimum(), 0u) << "fading in";
    RunSeconds(CDialog::kDialogTime);
    ASSERT_FALSE(dialog->IsFading());
    renderer->Render();
    renderer->SetRenderOrder(500);
    dialog->UpdateGfx();
    EXPECT_EQ(renderer->GetQueueMinimum(), (13u << 28) | 500u);
    EXPECT_EQ(dialog->GetBackground()->GetRenderOrder(), 500u);
    renderer->Render();
    EXPECT_EQ(renderer->GetQueueMinimum(), 0u) << "the cut-off holds for one frame";
}

// ---- Exit widget and buttons ---------------------------------------------------------------------------------

TEST_F(DialogBase, TheExitWidgetSoundsAndCancelsOverTheStockTime)
{
    std::shared_ptr<CDialog> dialog = MakeDialog<CDialog>("Exitable");
    std::shared_ptr<CWidget> exit = Make<CWidget>("Exit", dialog);
    Point(*dialog, "Exit Widget", *exit);
    EditFieldText(*dialog, "Widget Click Sound", "dialog_click");
    EditFieldText(*dialog, "Widget Over Sound", "dialog_over");
    dialog->OnLoad();
    dialog->OnLoad();
    dialog->ShowDialog(Location(), 0.0f);
    exit->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(m_Sounds->m_Played, (std::vector<std::string>{"dialog_over"}));
    exit->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(m_Sounds->m_Played, (std::vector<std::string>{"dialog_over", "dialog_click"}))
        << "loaded twice, connected once";
    EXPECT_EQ(JournalWith("event OnCancel").size(), 1u);
    EXPECT_TRUE(dialog->IsTransitioning());
    RunFrames(4);
    EXPECT_TRUE(dialog->IsVisible()) << "still fading out";
    RunSeconds(CDialog::kDialogTime);
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_FALSE(Location()->GetTopDialog());
}

TEST_F(DialogBase, ButtonsSwapPlacesUnlessTheirParentsDiffer)
{
    std::shared_ptr<CDialog> dialog = MakeDialog<CDialog>("Swapping");
    std::shared_ptr<CWidget> ok = Make<CWidget>("OK", dialog);
    std::shared_ptr<CWidget> cancel = Make<CWidget>("Cancel", dialog);
    ok->SetPosition(vec2{10.0f, 0.0f});
    cancel->SetPosition(vec2{90.0f, 0.0f});
    CDialog::SwapButtonPositions(ok, cancel, dialog.get());
    EXPECT_EQ(ok->GetPosition(), (vec2{90.0f, 0.0f}));
    EXPECT_EQ(cancel->GetPosition(), (vec2{10.0f, 0.0f}));

    std::shared_ptr<CWidget> apart = Make<CWidget>("Apart", Make<CWidget>("Box", dialog));
    apart->SetPosition(vec2{50.0f, 0.0f});
    CCapturedLog log;
    CDialog::SwapButtonPositions(ok, apart, dialog.get());
    EXPECT_EQ(log.CountLine("OK and Cancel buttons have different parents! " + dialog->GetPath()), 1);
    EXPECT_EQ(ok->GetPosition(), (vec2{90.0f, 0.0f}));
    EXPECT_EQ(apart->GetPosition(), (vec2{50.0f, 0.0f}));
    CDialog::SwapButtonPositions(ok, nullptr, dialog.get());
    CDialog::SwapButtonPositions(ok, cancel, nullptr);
    EXPECT_EQ(ok->GetPosition(), (vec2{90.0f, 0.0f}));
}

// The question's OK and Cancel swap once, at the first show, on a handheld platform that allows it; the
// desktop the game runs as never swaps them.
TEST_F(DialogBase, ButtonsAreReversedOnceOnAndroidAndNeverOnTheDesktop)
{
    std::shared_ptr<CQuestionDialog> question = MakeDialog<CQuestionDialog>("Question");
    std::shared_ptr<CWidget> ok = Make<CWidget>("OK", question);
    std::shared_ptr<CWidget> cancel = Make<CWidget>("Cancel", question);
    ok->SetPosition(vec2{10.0f, 0.0f});
    cancel->SetPosition(vec2{90.0f, 0.0f});
    Point(*question, "OK Widget", *ok);
    Point(*question, "Cancel Widget", *cancel);
    EditFieldText(*question, "Allow Reversed Buttons", "1");
    question->ShowDialog(Location(), 0.0f);
    question->HideDialog(true, 0.0f);
    EXPECT_FALSE(question->AreButtonsReversed());
    EXPECT_EQ(ok->GetPosition(), (vec2{10.0f, 0.0f}));

    CDeviceScope android(CDeviceTypeInfo::Create(10, "android_smartphone", "Android Smartphone", {}, 3));
    question->ShowDialog(Location(), 0.0f);
    question->HideDialog(true, 0.0f);
    EXPECT_TRUE(question->AreButtonsReversed());
    EXPECT_EQ(ok->GetPosition(), (vec2{90.0f, 0.0f}));
    question->ShowDialog(Location(), 0.0f);
    question->HideDialog(true, 0.0f);
    EXPECT_EQ(ok->GetPosition(), (vec2{90.0f, 0.0f})) << "swapped once only";
}
} // namespace Tovra::Test

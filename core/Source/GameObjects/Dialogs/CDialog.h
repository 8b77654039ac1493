#pragma once
// The base of every dialog. A dialog is found by class name in the project's dialogs hierarchies and shown
// over the hierarchy the player is in: it moves into that hierarchy's last top-level scene (so that it is
// drawn, updated and clicked there), goes on its dialog stack and comes in with a fade, a zoom or a slide.
// It is closed with an accept or a cancel result by its buttons, its exit widget, the project's keys or
// actions; the hierarchy reports the result through "OnAccept" or "OnCancel", and once its effect has ended
// the dialog leaves the stack and goes back under its own hierarchy's root. A dialog may draw a tinted
// background over the whole screen and, full screen, cut off everything drawn behind it.

#include <cstdint>
#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyDialog.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CBaseScene2D;
class CHierarchy;
class CProfile;
class IGfxObject2D;

class CDialog : public CPanel, public IHierarchyDialog
{
    TV_RTTI_CLASS(CDialog, CPanel)

public:
    // The time of the stock dialogs' show and hide by buttons, actions and keys, in seconds.
    static constexpr float kDialogTime = 0.125f;
    // The layer a shown dialog and everything below it is drawn on.
    static constexpr int32_t kDialogLayer = 13;

    // Show and hide effects.
    enum EEffect : int32_t
    {
        kEffectFade = 0,
        kEffectZoom = 1,
        kEffectSlideFromTop = 2,
        kEffectSlideFromBottom = 3,
        kEffectSlideFromLeft = 4,
        kEffectSlideFromRight = 5,
    };
    // The running effect.
    enum ETransition : uint8_t
    {
        kNoTransition = 0,
        kShowing = 1,
        kHiding = 2,
    };

    CDialog();
    ~CDialog() override;

    // ---- IHierarchyDialog
    std::shared_ptr<CDialog> GetDialog() override { return GetSelfAs<CDialog>(); }
    std::shared_ptr<CWidget> GetDialogWidget() override { return GetSelfAs<CWidget>(); }
    IHierarchyDialog* AsHierarchyDialog() override { return this; }
    void BeginShow(float seconds) override;
    void BeginHide(float seconds) override;
    bool IsTransitioning() const override;
    void FinishTransition() override;
    void EndInstantHide() override;
    void OnCancelled() override {}
    void OnAccepted() override {}

    // ---- Showing and hiding
    // Shows the dialog over the hierarchy (the project's active one when the dialog plays in a project):
    // the effect lasts the time, at once for 0 or less.
    virtual void ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds);
    // Asks the dialog's hierarchy to close it, and every dialog above it, with the result; "OnDialogHide"
    // follows whether or not it closed.
    virtual void HideDialog(bool cancel, float seconds);
    // The end of the hide: off the stack, back home, background hidden, placement restored.
    void Hide() override;
    virtual bool CanCancelByKey() const { return true; }
    virtual bool CanAcceptByKey() const { return false; }
    virtual bool IsPermanent() const { return m_Permanent; }
    // Whether the game behind holds still while the dialog is shown.
    virtual bool PausesGame() const { return false; }
    // The exit widget's click: its sound, then a cancel over the stock time.
    virtual void OnExitClick();
    virtual void OnWidgetOver();
    // Dialogs with OK and Cancel buttons swap them on the platforms that put OK on the right.
    virtual void SwapButtons() {}

    // The dialog of that class in the project's dialogs hierarchies, after an error line when there is none.
    std::shared_ptr<CDialog> FindDialogType(const std::string& className) const;
    // Exchanges the two buttons' positions; buttons under different parents stay where they are, reported
    // with the dialog's path.
    static void SwapButtonPositions(const std::shared_ptr<CWidget>& ok, const std::shared_ptr<CWidget>& cancel,
                                    const CHierarchyObject* context);
    // Plays the dialog's click sound, when it names one.
    void PlayClickSound() const;
    // A button's close: the click sound, then the result over the stock time.
    void CloseWithClick(bool cancel);
    // The player whose settings and flags the dialogs read and write; empty when none is active.
    static std::shared_ptr<CProfile> ActiveProfile();

    // ---- Effects
    // Where the effect starts (the off-screen place of a slide, scale 0 for a zoom); false for an effect
    // that is not listed or a dialog outside any scene, the outputs then holding the dialog's own values.
    bool ComputeEffectStart(int32_t effect, vec2& position, vec2& scale);
    // The eased progress of an interpolation at t (0 to 1); an interpolation that is not listed is linear.
    static float Interpolate(int32_t interpolation, float t);
    uint8_t GetTransition() const { return m_Transition; }

    // ---- Fields read by the project and the tests
    bool IsScreenBackground() const { return m_ScreenBackground; }
    bool IsFullScreenDialog() const { return m_FullScreen; }
    bool AreButtonsReversed() const { return m_ButtonsAlreadyReversed; }
    const color& GetBackgroundColor() const { return m_BackgroundColor; }
    const std::shared_ptr<IGfxObject2D>& GetBackground() const { return m_Background; }
    std::shared_ptr<CWidget> GetExitWidget() const { return m_ExitWidget.lock(); }
    const std::string& GetClickSound() const { return m_ClickSound; }
    const std::string& GetOverSound() const { return m_OverSound; }
    // The hierarchy the dialog came from while it is shown in another one.
    std::shared_ptr<CHierarchy> GetHomeHierarchy() const { return m_HomeHierarchy.lock(); }

    // ---- Overrides
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void Destroy() override;
    void UpdateGfx(bool unused = false) override;
    void UpdateGfxColor() override;

protected:
    // Creates, tints or drops the full-screen background as "Screen Background" says.
    void UpdateBackground();
    // Connects a button's click to the function and its pointer entry to the over sound.
    void ConnectButton(const reference_ptr<CWidget>& button, const char* function);

    std::string m_OverSound;
    std::string m_ClickSound;
    // Held weakly: a dialog that found no scene is shown in its own hierarchy, which would then own it twice.
    std::weak_ptr<CHierarchy> m_HomeHierarchy;
    bool m_ScreenBackground = false;
    bool m_FullScreen = false;
    bool m_Permanent = false;
    bool m_AllowReversedButtons = false;
    bool m_ButtonsAlreadyReversed = false;
    color m_BackgroundColor{0.0f, 0.0f, 0.0f, 200.0f / 255.0f};
    std::shared_ptr<IGfxObject2D> m_Background;
    reference_ptr<CWidget> m_ExitWidget;
    int32_t m_ShowInterpolation = 0;
    int32_t m_HideInterpolation = 0;
    int32_t m_ShowEffect = kEffectFade;
    int32_t m_HideEffect = kEffectFade;
    vec2 m_SavedPosition{0.0f, 0.0f};
    vec2 m_SavedScale{1.0f, 1.0f};
    vec2 m_StartScale{0.0f, 0.0f};
    vec2 m_EndScale{0.0f, 0.0f};
    vec2 m_StartPosition{0.0f, 0.0f};
    vec2 m_EndPosition{0.0f, 0.0f};
    float m_Duration = 0.0f;
    float m_Elapsed = 0.0f;
    uint8_t m_Transition = kNoTransition;
    // Whether the saved placement belongs to a show that has not hidden yet.
    bool m_PlacementSaved = false;

private:
    // Set while an instant hide takes the alpha down: the fade's own end would run the hide a second time.
    bool m_HidingAtOnce = false;
    // The pending hide has no length: it waits only for the result to be reported.
    bool m_InstantHide = false;
};
} // namespace Tovra

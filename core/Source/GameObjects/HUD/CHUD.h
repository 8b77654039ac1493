#pragma once
// The in-game heads-up display: one panel that content places in the game's hierarchy and the rest of the
// game reaches through CHUD::GetInstance. It holds the HUD widgets other code needs (black bars, the
// cursor-context label, menu and skip buttons, the minigame help and skip controls, the parents highlights
// and cut-scenes move under), switches its controls between four modes (the inventory, a minigame's skip and
// help, a hidden-object scene's and an interactive search's), places the text beside the cursor every frame,
// shows the cut-scene black bars, and can be made inert while something else owns the screen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/HUD/CHintSystem.h"
#include "core/Source/GameObjects/HUD/cHudModeManager.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/ICursorContextDisplay.h"

namespace Tovra
{
class CAnimation;
class CBaseLabel;
class CBaseMinigame;
class CCustomAction;
class CHUD;
class CLabel;
class CMGHelpDialog;
class CPopupSwitcher;
class CScenario;

class cMinigameHudModeManager final : public cHudModeManager
{
public:
    cMinigameHudModeManager() : cHudModeManager(1) {}
    void OnEnterMode(CHUD& hud, bool flag) override;
    void OnLeaveMode(CHUD& hud, bool flag) override;
};

class cHOHudModeManager final : public cHudModeManager
{
public:
    cHOHudModeManager() : cHudModeManager(2) {}
};

class cIHOSHudModeManager final : public cHudModeManager
{
public:
    cIHOSHudModeManager() : cHudModeManager(3) {}
    void OnLeaveMode(CHUD& hud, bool flag) override;
};

class CHUD : public CPanel, public ICursorContextDisplay
{
    TV_RTTI_CLASS(CHUD, CPanel)

public:
    // The HUD modes.
    static constexpr int32_t kInventoryMode = 0;
    static constexpr int32_t kMinigameMode = 1;
    static constexpr int32_t kHOMode = 2;
    static constexpr int32_t kIHOSMode = 3;
    // Layers of the cursor-context label: above everything while raised, with the widgets otherwise.
    static constexpr int32_t kRaisedLabelLayer = 13;
    static constexpr int32_t kLabelLayer = 7;

    CHUD();
    ~CHUD() override;

    static std::shared_ptr<CHUD> GetInstance() { return s_Instance.lock(); }

    // ---- Modes and minigame controls
    virtual bool SetHUDMode(int32_t mode, bool flag);
    int32_t GetHUDMode() const;
    void SetInventoryMode(bool flag) { SetHUDMode(kInventoryMode, flag); }
    void EnterMinigameMode(float skipTime, const std::shared_ptr<CBaseMinigame>& minigame, float restoredTime);
    // The minigame gives the HUD back: to the mode it left for the minigame (the inventory's when that was
    // none), the interactive search's list shown again when the search's mode was that one.
    void LeaveMinigameMode(bool flag);
    // A mode asked for while a minigame holds the HUD: taken at once, or, while the minigame mode is on, kept
    // for the minigame to give the HUD back to.
    void SetModeUnderMinigame(int32_t mode);
    std::shared_ptr<CBaseMinigame> GetCurrentMinigame() const { return m_CurrentMinigame.lock(); }
    void SetCurrentMinigame(const std::shared_ptr<CBaseMinigame>& minigame) { m_CurrentMinigame = minigame; }
    void ShowMgButtons(bool show);
    void HideMgButtons() { ShowMgButtons(false); }
    void DisableSkipMinigameButton();
    void EnableSkipMinigameButton();
    float GetSkipProgressTime() const;
    float GetSkipTime() const { return m_SkipTime; }
    float GetRestoredSkipTime() const { return m_RestoredSkipTime; }
    // The skip progress moves on by that many seconds (the progress animation with it); the skip button takes
    // input once it reaches the skip time. Only in the minigame mode.
    void AdvanceSkipProgress(float seconds);
    // The developer's shortcut: the progress at its end at once.
    void FillSkipProgress() { AdvanceSkipProgress(m_SkipTime); }
    std::shared_ptr<CWidget> GetSkipMinigameButton() const { return m_SkipButton.lock(); }
    // The help text of the minigame served, as the minigame hands it over.
    void SetHelpText(const std::string& text) { m_MinigameHelpText = text; }
    const std::string& GetHelpText() const { return m_MinigameHelpText; }
    // The font of the minigame help dialog's label; false without the dialog or its label.
    bool GetMGHelpDialogFontName(std::string& font) const;
    bool ShowMgHelp(bool show, const std::string& text);
    bool ShowMgHelpInDialog(const std::string& text);
    bool GetMgHelpFont(std::string& font) const;
    void PlayerPushedSkipButton();
    void PlayerPushedMgGuidelines();
    void ForgetCurrentMinigame() { m_CurrentMinigame.reset(); }

    // ---- Activation
    virtual void FinishTransitions();
    void ReturnToForeground() { FinishTransitions(); }
    int32_t GetForegroundReturns() const { return m_ForegroundReturns; }
    virtual void Activate();
    virtual void Deactivate();
    virtual bool IsActive() const { return IsInputEnabled() && IsEnabled(); }
    virtual void SetActive(bool active);
    // The cut-scene parent, skip button and step button that lie in the HUD's own subtree (the HUD itself
    // included): a deactivation leaves the way to them open.
    std::vector<std::shared_ptr<CHierarchyObject>> GetCutsceneWidgetsUnderHud() const;

    // ---- Black bars: a second show or hide does nothing; a completion target runs once.
    bool ShowBlackbars(const std::shared_ptr<CRttiClass>& target, const std::string& functionName);
    bool HideBlackbars(const std::shared_ptr<CRttiClass>& target, const std::string& functionName);
    void ShowBlackbars() { ShowBlackbars(nullptr, std::string()); }
    void HideBlackbars() { HideBlackbars(nullptr, std::string()); }
    bool AreBlackbarsHidden() const { return m_BlackbarsHidden; }
    void RequestHideBlackbarsOnEnter() { m_HideBlackbarsOnEnter = true; }
    void OnBlackbarsShown();
    void OnBlackbarsHidden();

    // ---- Cursor-context text
    bool ShowCursorContextText(const std::string& text, bool raise, const color& textColor,
                               const std::string& background) override;
    bool ShowCursorContextText(const std::string& text, const color& textColor, const std::string& background)
    {
        return ShowCursorContextText(text, false, textColor, background);
    }
    void HideCursorContextText(bool lower) override;
    void HideCursorContextText() { HideCursorContextText(false); }
    // The object the text stands beside; empty: the text follows the cursor.
    void SetCursorContextOwner(const std::shared_ptr<CHierarchyObject2D>& owner) { m_CursorContextOwner = owner; }
    bool GetCursorContextFont(std::string& font) const;
    bool GetCursorContextFontName(std::string& font) const { return GetCursorContextFont(font); }
    void UpdateCursorContextPosition();
    bool IsCursorContextShown() const { return m_CursorContextShown; }
    // The text last asked for, shown or not.
    const std::string& GetCursorContextText() const { return m_CursorContextText; }
    const vec2& GetLastCursorContextPosition() const { return m_LastCursorContextPosition; }

    // ---- Accessors
    std::shared_ptr<CHierarchyObject> GetHighlightParent();
    void SetHighlightParent(const std::shared_ptr<CHierarchyObject>& parent);
    std::shared_ptr<CHierarchyObject> GetCutsceneParent() const;
    std::shared_ptr<CCustomAction> GetBadUseItemAction() const;
    void SetBadUseItemAction(const std::shared_ptr<CCustomAction>& action);
    std::shared_ptr<CWidget> GetMenuButton() const;
    std::shared_ptr<CWidget> GetCutsceneSkipButton() const;
    std::shared_ptr<CWidget> GetCutsceneButtonRef() const;
    std::shared_ptr<CScenario> GetTouchDeviceSwitcherScenario() const;
    std::shared_ptr<CHierarchyObject2D> GetMgSkipParent() const;
    std::shared_ptr<CWidget> GetMgSkipButton() const;
    std::shared_ptr<CAnimation> GetSkipProgressAnimation() const;
    std::shared_ptr<CLabel> GetCursorContextLabel() const;
    bool IsTutorialSkipped() const { return m_TutorialSkipped; }

    // ---- Overrides
    void OnLoad() override;
    void Update(float frameTime) override;
    void EnterLocation() override;
    void Destroy() override;
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& groupPath,
                                                 bool& wholeValue) override;

private:
    void ConvertScenariosToAnimations();
    std::shared_ptr<CScenario> FindBlackbarsScenario(const char* name) const;
    bool StartBlackbarsScenario(const std::shared_ptr<CWidget>& bars, const char* scenarioName, bool show,
                                const std::shared_ptr<CRttiClass>& target, const std::string& functionName);
    static void ForgetInstance();

    friend class cMinigameHudModeManager;

    static std::weak_ptr<CHUD> s_Instance;

    reference_ptr<CWidget> m_BlackbarsWidget;
    reference_ptr<CLabel> m_CursorContextLabel;
    float m_CursorContextMoveMargin = 20.0f;
    reference_ptr<CHierarchyObject> m_HighlightParent;
    reference_ptr<CCustomAction> m_BadUseItemAction;
    reference_ptr<CWidget> m_MenuButton;
    reference_ptr<CWidget> m_CutsceneSkipButton;
    reference_ptr<CScenario> m_NoteWriteScenario;
    reference_ptr<CHierarchyObject> m_CutsceneParent;
    reference_ptr<CScenario> m_TouchDeviceSwitcherScenario;
    reference_ptr<CWidget> m_CutsceneButtonRef;
    std::vector<reference_ptr<CWidget>> m_AdditionalWidgets;
    // The HUD's own widgets a deactivation disabled in its place, while cut-scene widgets under it stay
    // reachable; an activation enables these again and no others.
    std::vector<std::weak_ptr<CWidget>> m_DisabledAroundCutscene;
    reference_ptr<CLabel> m_HelpLabel;
    reference_ptr<CScenario> m_ShowHelpScenario;
    reference_ptr<CMGHelpDialog> m_HelpDialog;
    reference_ptr<CWidget> m_GuidelinesButton;
    reference_ptr<CPopupSwitcher> m_GuidelinesSwitcher;
    reference_ptr<CWidget> m_SkipButton;
    reference_ptr<CHierarchyObject2D> m_SkipParent;
    reference_ptr<CAnimation> m_SkipProgressAnimation;
    reference_ptr<CScenario> m_ShowSkipScenario;
    bool m_RestoreSkipTime = false;
    reference_ptr<CScenario> m_ProgressBarScenario;
    bool m_TutorialSkipped = false;
    bool m_BlackbarsHidden = true;
    bool m_HideBlackbarsOnEnter = false;

    bool m_CursorContextShown = false;
    vec2 m_LastCursorContextPosition{0.0f, 0.0f};
    std::weak_ptr<CHierarchyObject2D> m_CursorContextOwner;
    std::string m_SavedLabelBackground;
    std::string m_CursorContextText;
    float m_SkipTime = 0.0f;
    float m_RestoredSkipTime = 0.0f;
    float m_SkipProgressTime = 0.0f;
    std::string m_MinigameHelpText;
    int32_t m_ForegroundReturns = 0;
    std::weak_ptr<CBaseMinigame> m_CurrentMinigame;
    int32_t m_ModeBeforeMinigame = kInventoryMode;
    std::shared_ptr<cHudModeManager> m_CurrentMode;
    std::shared_ptr<cHudModeManager> m_Modes[4];
};

} // namespace Tovra

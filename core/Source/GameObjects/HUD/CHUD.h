#pragma once
// The HUD object, the hint system and the tutorial object as the project sees them: each registers itself
// as the one instance while it exists. The HUD's panels, hints and tutorials come with their subsystem.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"
#include "core/Source/Widgets/ICursorContextDisplay.h"

namespace Tovra
{
class CBaseLabel;
class CBaseMinigame;
class CCustomAction;
class CScenario;
class cHudModeManager;

class CHUD : public CWidget, public ICursorContextDisplay
{
    TV_RTTI_CLASS(CHUD, CWidget)

public:
    // The HUD's modes.
    static constexpr int32_t kInventoryMode = 0;
    static constexpr int32_t kMinigameMode = 1;
    static constexpr int32_t kHiddenObjectMode = 2;
    static constexpr int32_t kSearchMode = 3;

    CHUD();
    ~CHUD() override;

    // Leaves the current mode's manager and enters the new one's; the current mode changes nothing, and a
    // number without a manager is refused.
    virtual bool SetHUDMode(int32_t mode, bool flag);
    int32_t GetHUDMode() const;

    // The text beside the cursor while a widget asks for it, on the cursor-context label when there is one.
    void ShowCursorContextText(const std::string& text, const color& textColor,
                               const std::string& backgroundTexture) override;
    void HideCursorContextText() override;
    void HideCursorContextText(bool /*immediately*/) { HideCursorContextText(); }
    // The object whose cursor-context text shows now; empty clears it.
    void SetCursorContextOwner(const std::shared_ptr<CHierarchyObject>& owner) { m_CursorContextOwner = owner; }
    std::shared_ptr<CHierarchyObject> GetCursorContextOwner() const { return m_CursorContextOwner.lock(); }
    static std::shared_ptr<CHUD> GetInstance() { return s_Instance.lock(); }
    void OnCreate(bool loading) override;
    void Destroy() override;
    // A cut-scene that asked for it has its bars hidden when the next location is entered.
    void EnterLocation() override;
    // The application came back: the inventory's hide effect and a running HUD scenario end at once.
    void ReturnToForeground();
    int32_t GetForegroundReturns() const { return m_ForegroundReturns; }

    // The action run when the player uses an item where it does not fit; empty when none is set.
    std::shared_ptr<CCustomAction> GetBadUseItemAction() const;
    void SetBadUseItemAction(const std::shared_ptr<CCustomAction>& action);
    // The game objects' form: the text on the HUD's cursor-context label; an error line without a label.
    void ShowCursorContextText(const std::string& text, bool flag, const color& tint, const std::string& second);
    // The font of the cursor-context label; false without a label.
    bool GetCursorContextFont(std::string& font) const;
    const std::string& GetCursorContextText() const { return m_CursorContextText; }
    bool IsCursorContextShown() const { return m_CursorContextShown; }
    // Where highlights live while shown, above every scene layer: the "Highlight parent" when it is alive,
    // else the HUD itself.
    std::shared_ptr<CHierarchyObject> GetHighlightParent();
    void SetHighlightParent(const std::shared_ptr<CHierarchyObject>& parent);

    // The cut-scene black bars: the "Blackbars widget" with its children "ShowScenario" and "HideScenario".
    // While the bars show, the HUD takes no input. A second show or hide does nothing. With a target and
    // a function name, the function runs once when the bars' scenario ends; true when it was connected.
    bool ShowBlackbars(const std::shared_ptr<CRttiClass>& target, const std::string& functionName);
    bool HideBlackbars(const std::shared_ptr<CRttiClass>& target, const std::string& functionName);
    void ShowBlackbars() { ShowBlackbars(nullptr, std::string()); }
    void HideBlackbars() { HideBlackbars(nullptr, std::string()); }
    bool AreBlackbarsHidden() const { return m_BlackbarsHidden; }
    void RequestHideBlackbarsOnEnter() { m_HideBlackbarsOnEnter = true; }
    // A completion target runs once: the bars' scenario forgets its connections when it ends.
    void OnBlackbarsShown();
    void OnBlackbarsHidden();
    virtual void Activate();
    virtual void Deactivate();
    bool IsActive() const { return IsNoInput() == 0 && IsEnabled(); }

    // ---- Minigame mode (CHUD_Minigame.cpp): what the minigame core asks of the HUD while a minigame runs
    void SetInventoryMode(bool flag) { SetHUDMode(kInventoryMode, flag); }
    // What the minigame mode's manager does as the mode is entered (the skip progress starts where the
    // minigame left it) and left (the minigame goes, the skip button takes no input).
    void OnMinigameModeEntered();
    void OnMinigameModeLeft();
    // Serves the minigame with its skip time and the skip progress it had made before (seconds).
    void EnterMinigameMode(float skipTime, const std::shared_ptr<CBaseMinigame>& minigame, float restoredTime);
    // The minigame the HUD serves now, held weakly; empty when none.
    std::shared_ptr<CBaseMinigame> GetCurrentMinigame() const { return m_CurrentMinigame.lock(); }
    void SetCurrentMinigame(const std::shared_ptr<CBaseMinigame>& minigame) { m_CurrentMinigame = minigame; }
    float GetSkipTime() const { return m_SkipTime; }
    float GetRestoredSkipTime() const { return m_RestoredSkipTime; }
    // How far the skip progress has come (seconds); the skip button takes input once it reaches the skip time.
    float GetSkipProgressTime() const { return m_SkipProgressTime; }
    void AdvanceSkipProgress(float seconds);
    // The developer's shortcut: the progress at its end at once.
    void FillSkipProgress() { AdvanceSkipProgress(m_SkipTime); }
    void DisableSkipMinigameButton();
    void EnableSkipMinigameButton();
    std::shared_ptr<CWidget> GetSkipMinigameButton() const { return m_SkipButton.lock(); }
    void SetHelpText(const std::string& text) { m_MinigameHelpText = text; }
    const std::string& GetHelpText() const { return m_MinigameHelpText; }
    // The font of the "Help Label"; false without the label.
    bool GetMgHelpFont(std::string& font) const;
    // The font of the minigame help dialog's label; false without the dialog.
    bool GetMGHelpDialogFontName(std::string& font) const;

private:
    static void RegisterMinigameMembers(const std::shared_ptr<CClassTypeInfo>& type);
    static std::unique_ptr<cHudModeManager> MakeMinigameModeManager();

    std::shared_ptr<CScenario> FindBlackbarsScenario(const char* name) const;
    bool StartBlackbarsScenario(const std::shared_ptr<CWidget>& bars, const char* scenarioName, bool show,
                                const std::shared_ptr<CRttiClass>& target, const std::string& functionName);

    static std::weak_ptr<CHUD> s_Instance;
    reference_ptr<CWidget> m_BlackbarsWidget;
    bool m_BlackbarsHidden = true;
    bool m_HideBlackbarsOnEnter = false;
    reference_ptr<CHierarchyObject> m_HighlightParent;
    int32_t m_ForegroundReturns = 0;
    reference_ptr<CCustomAction> m_BadUseItemAction;
    reference_ptr<CBaseLabel> m_CursorContextLabel;
    std::string m_CursorContextText;
    bool m_CursorContextShown = false;
    std::weak_ptr<CBaseMinigame> m_CurrentMinigame;
    std::weak_ptr<CHierarchyObject> m_CursorContextOwner;
    std::array<std::unique_ptr<cHudModeManager>, 4> m_ModeManagers;
    cHudModeManager* m_CurrentModeManager = nullptr;
    float m_SkipTime = 0.0f;
    float m_RestoredSkipTime = 0.0f;
    float m_SkipProgressTime = 0.0f;
    std::string m_MinigameHelpText;
    reference_ptr<CWidget> m_SkipButton;
    reference_ptr<CBaseLabel> m_HelpLabel;
};

class CHintSystem : public CWidget
{
    TV_RTTI_CLASS(CHintSystem, CWidget)

public:
    static std::shared_ptr<CHintSystem> GetInstance() { return s_Instance.lock(); }
    void OnCreate(bool loading) override;
    void Destroy() override;
    std::shared_ptr<CWidget> GetHintButton() const { return m_HintButton.lock(); }
    std::shared_ptr<CWidget> GetNavigateButton() const { return m_NavigateButton.lock(); }
    // Stops the hint effect on show (its scenarios, particles and temporary objects).
    void StopHintEffects() { ++m_HintEffectStops; }
    void StopHintEffect() { StopHintEffects(); }
    // Whether the item has a use on some object inside the root (a zoom content); the search comes with the
    // hint system, until then every item counts as useful.
    bool CanUseItemIn(const std::shared_ptr<CHierarchyObject>& /*root*/,
                      const std::shared_ptr<CHierarchyObject>& /*item*/) const
    {
        return true;
    }
    int32_t GetHintEffectStops() const { return m_HintEffectStops; }
    // Objects the hint search looks into while they are open (the travel map); added once.
    void AddOrRemoveTrackedObject(const std::shared_ptr<CHierarchyObject>& object, bool remove);
    bool IsTracked(const std::shared_ptr<CHierarchyObject>& object) const;

private:
    static std::weak_ptr<CHintSystem> s_Instance;
    reference_ptr<CWidget> m_HintButton;
    reference_ptr<CWidget> m_NavigateButton;
    int32_t m_HintEffectStops = 0;
    std::vector<std::weak_ptr<CHierarchyObject>> m_TrackedObjects;
};

class CTutorialObject : public CWidget
{
    TV_RTTI_CLASS(CTutorialObject, CWidget)

public:
    static std::shared_ptr<CTutorialObject> GetInstance() { return s_Instance.lock(); }
    bool IsTutorialFinished() const { return m_TutorialFinished; }
    void SetTutorialFinished(bool finished) { m_TutorialFinished = finished; }
    // Ends the tutorial: the pop-up hides; with markFinished it also counts as finished.
    virtual void CloseTutorial(bool markFinished);
    // The player chose to skip the tutorial: its "OnSkip" actions run and it closes as finished. The argument
    // is what the tutorial passed along with its question.
    virtual void SkipTutorial(const std::shared_ptr<CRttiClass>& argument);
    // A tutorial pop-up never takes clicks itself.
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void Destroy() override;
    // Old files stored the targets one by one as "Target1" .. "Target8": they load into "Targets".
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& groupPath,
                                                 bool& wholeValue) override;
    // The name of the i-th target's field (from 0) in old files, and of the list fired when it is clicked.
    static std::string TargetFieldName(int32_t index);
    static std::string TargetEventName(int32_t index);
    size_t GetTargetCount() const { return m_Targets.size(); }
    std::shared_ptr<CHierarchyObject> GetTarget(size_t index) const;

private:
    static std::weak_ptr<CTutorialObject> s_Instance;
    std::vector<reference_ptr<CHierarchyObject>> m_Targets;
    bool m_TutorialFinished = false;
};
} // namespace Tovra

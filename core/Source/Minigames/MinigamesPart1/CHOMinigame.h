#pragma once
// The base of the minigames played in place of a hidden-object scene's item search. The scene runs it through
// the core's replacement-game slots: launches it, pauses and resumes it as the player switches between the
// two, tells it the scene's items are all found (its win) and asks it whether the scene may end. The
// minigame turns these into its scenarios, its visibility, the HO item list's show or hide, its play clocks
// and its own achievement events; it never ends through the core's finish: once its win scenario has
// played, it hands the end back to the scene's inventory. Registered hidden: content places its derived
// boards, which call these overrides from theirs.

#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CHOInventory;
class CScenario;
class CWidget;

class CHOMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CHOMinigame, CBaseMinigame)

public:
    CHOMinigame();
    ~CHOMinigame() override;

    // ---- The scene's slots
    // Paused, or one of its four scenarios still playing.
    bool IsSuspended() const override;
    void SetPaused(bool paused) override;
    // While paused the scene plays, and may end; else only once the win no longer waits for its scenario.
    bool CanEndReplacement() const override { return m_Paused || m_FinishAllowed; }
    void WinGame() override;
    void PauseOnLeave() override;
    bool IsReplacementStyle() const override { return true; }
    // Its activate or deactivate scenario holds the board.
    bool IsBusy() const override;

    // ---- Hints: the hint screen toggles; the hint system offers it no minigame hint of its own
    bool ShowHint() override;
    bool IsMinigameHintAvailable() const override { return false; }
    bool IsHintScreenShown() const;
    bool IsHintScreenVisible() const { return IsHintScreenShown(); }

    // ---- State
    bool IsInteractive() const override { return m_MgActive; }
    bool IsMinigamePaused() const { return m_Paused; }
    bool IsLoadedFromSave() const { return m_LoadedFromSave; }
    bool WasPausedOnLeave() const { return m_WasPausedOnLeave; }
    bool IsStartScenarioPlayed() const { return m_StartScenarioPlayed; }
    bool IsWinPending() const { return m_WinPending; }
    bool ShowsHOVisuals() const { return m_ShowHOVisuals; }
    void SetActivateScenario(const std::shared_ptr<CScenario>& scenario);
    void SetDeactivateScenario(const std::shared_ptr<CScenario>& scenario);
    void SetWinScenario(const std::shared_ptr<CScenario>& scenario);
    void SetStartScenario(const std::shared_ptr<CScenario>& scenario);
    void SetHintScreen(const std::shared_ptr<CWidget>& widget);

    // ---- Life
    void StartGame() override;
    // Gives the scene its item list back; the core's finish (its event, scenario and records) is the
    // scene's to do.
    void FinishGame() override;
    void SkipGame() override;

    // ---- Overrides
    void Update(float frameTime) override;
    void EnterLocation() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    // The scene owns the HUD while it runs.
    void AttachToHUD() override {}
    void DetachFromHUD(bool /*flag*/) override {}
    bool SuppressesMinigameReports() const override { return true; }

protected:
    // The scene, not the location, shows and hides the game.
    void OnShownInScene() override {}
    void OnHiddenFromScene() override {}

private:
    static bool IsScenarioPlaying(const reference_ptr<CScenario>& scenario);
    // The achievement events of the run, with the scene's HO instance as their context (none outside a
    // running scene): each opening has its closing.
    void ReportOpeningEvents();
    void ReportClosingEvents(bool cancelled);

    reference_ptr<CScenario> m_ActivateScenario;
    reference_ptr<CScenario> m_DeactivateScenario;
    reference_ptr<CScenario> m_WinScenario;
    reference_ptr<CScenario> m_StartScenario;
    bool m_LoadedFromSave = false;
    bool m_WasPausedOnLeave = false;
    bool m_Paused = false;
    bool m_StartScenarioPlayed = false;
    reference_ptr<CWidget> m_HintScreen;
    bool m_ShowHOVisuals = false;
    bool m_MgActive = false;

    // The scene may end now, without waiting for the win scenario.
    bool m_FinishAllowed = false;
    // Won, and the scene not yet ended by the minigame.
    bool m_WinPending = false;
};
} // namespace Tovra

#pragma once
// The frame every minigame shares. Its life: launched (at once in the location the player is in, else when
// its location is entered), paused, finished as solved or skipped, reset; one-time initialisation and start
// hooks that minigame kinds fill; the triggers and action lists content hears; the achievement, analytics
// and event-reporter records of a start, finish and skip; the play-time clocks. While it runs in view it
// holds the HUD in its minigame mode (skip timer, help text, guidelines), runs its animators, lets go of a
// held piece on a right click or a dialog, and answers the developer keys of the cheat mode.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/Minigames/Core/CForwarder.h"
#include "core/Source/Minigames/Core/MinigameInputFilter.h"

namespace Tovra
{
class CHUD;
class CInventory;
class CMinigameObject;
class CPopUpContent;
class CZoomingRectangle;

class CBaseMinigame : public CGameObject
{
    TV_RTTI_CLASS(CBaseMinigame, CGameObject)

public:
    // The achievement category of minigames.
    static constexpr int32_t kAchievementCategory = 9;
    // The input service's codes of the developer keys and of the button that drops a held piece.
    static constexpr int32_t kSkipKey = 0x52;
    static constexpr int32_t kFillSkipKeyH = 0x2B;
    static constexpr int32_t kFillSkipKeyS = 0x36;
    static constexpr int32_t kDropButton = 2;
    // The cursor level of the carried image, and the input filter level that keeps the player in the game.
    static constexpr int32_t kCarriedCursorLevel = 8;
    static constexpr int32_t kInputFilterLevel = MinigameInput::kFilterLevel;

    CBaseMinigame();
    ~CBaseMinigame() override;

    // ---- Life
    // A run at once where the player is, or on the next entry into the minigame's location; nothing in a
    // data-only hierarchy.
    void LaunchGame();
    // The launch itself: nothing while running or finished.
    void DoLaunchGame();
    // Stops a run without finishing it.
    void PauseGame();
    // Ends a run as solved, or as skipped when a skip asked for it; every kind's finish ends here.
    virtual void FinishGame();
    // The player's skip: refused unless the minigame runs, its HUD is the player's, no image is carried
    // and no item held.
    void SkipMinigame();
    // The skip without those checks (the stage and multi minigames skip their children so).
    void InvokeSkip();
    // What a skip does to the puzzle: the base finishes.
    virtual void SkipGame() { FinishGame(); }
    // Called from SkipGame by a kind whose skip animates to the solution and finishes in a later frame: the
    // skip stays marked until that finish, so it counts as skipped, and a second skip meanwhile is refused.
    void KeepSkipUntilFinish() { m_SkipKeptUntilFinish = true; }
    // Back to the start state; a kind without one says so to the player.
    virtual void ResetGame();
    // Build the board: at most once after each load. "FirstTimeInitialized" tells the first one ever.
    virtual void InitializeGame() {}
    // Start a run: at each launch, also after a pause.
    virtual void StartGame() {}
    // The activate and deactivate actions.
    void Activate() override { LaunchGame(); }
    void Deactivate() override { PauseGame(); }

    // ---- State
    bool IsActive() const { return m_Active; }
    bool IsRunning() const { return m_Active; }
    bool IsFinished() const { return m_Finished; }
    bool IsFirstTimeInitialized() const { return m_FirstTimeInitialized; }
    bool IsFirstTimeStarted() const { return m_FirstTimeStarted; }
    bool IsSkipping() const { return m_Skipping; }
    // Whether the last run ended in a skip.
    bool WasSkipped() const { return m_SkipResult; }
    bool IsInitialized() const { return m_Initialized; }
    virtual bool GetStartOnEnter() const { return m_StartOnEnter; }
    bool IsLaunchPending() const { return m_StartOnEnter; }
    bool IsDontTouchHUD() const { return m_DontTouchHUD; }
    void SetDontTouchHUD(bool dontTouch) { m_DontTouchHUD = dontTouch; }
    std::string GetHelpText() const { return m_HelpText; }
    void SetHelpText(const std::string& text) { m_HelpText = text; }
    float GetSkipSavedTime() const { return m_SkipSavedTime; }
    // Game time with the minigame running (milliseconds), the clock that runs now included.
    int32_t GetPlayTime() const;
    // Seconds until the skip button is available, by the active player's difficulty.
    float GetMinigameTime() const;
    // The play time the event reporter is told, advanced to now.
    virtual int32_t UpdateReportedPlayTime();
    // The stage and multi minigames report for their children, which send no reporter records.
    virtual void DisableEventReports() { m_ReportsEnabled = false; }
    bool AreEventReportsEnabled() const { return m_ReportsEnabled; }
    // True for kinds that send no achievement events and no "ce_" analytics records.
    virtual bool SuppressesMinigameReports() const { return false; }
    // True while the minigame's own animations hold the game (kinds that have such); the busy span does not
    // count in the reported play time.
    virtual bool IsBusy() const { return false; }

    // ---- As a hidden-object scene's replacement game (kinds of that style override these)
    // Whether the minigame has stepped aside for the scene it replaces; a minigame that has not is the game
    // being played, and the scene counts no wrong clicks. Time stepped aside is no reported play time.
    virtual bool IsSuspended() const { return false; }
    virtual void SetPaused(bool /*paused*/) {}
    virtual bool CanEndReplacement() const { return true; }
    // Every item of the scene is found: the minigame's win.
    virtual void WinGame() {}
    // The scene's location is left while the minigame is the game being played.
    virtual void PauseOnLeave() {}
    // The scene's names for the two above.
    virtual void OnReplacementClosed() { WinGame(); }
    virtual void OnReplacementLeave() { PauseOnLeave(); }
    virtual bool IsReplacementStyle() const { return false; }

    // ---- HUD, hints and guidelines
    // Empty with "Dont touch HUD".
    std::shared_ptr<CHUD> GetHUD() const;
    std::shared_ptr<CInventory> GetInventory() const;
    // The HUD serves this minigame now.
    bool IsHUDOwner() const;
    virtual void AttachToHUD();
    virtual void DetachFromHUD(bool flag);
    // Whether the hint system may point at the minigame.
    virtual bool IsMinigameHintAvailable() const;
    bool IsHintAvailable() const override { return true; }
    bool ShouldUseUpHint() const override { return false; }
    // Runs "OnShowHint"; kinds show their own hint after it.
    bool ShowHint() override;
    void ShowGuidelines(bool show, const std::shared_ptr<CHierarchyObject>& opener);
    void ToggleGuidelines(const std::shared_ptr<CHierarchyObject>& opener);
    // The scene zooms into "ZoomingRectangle for game", or back out.
    void SetZoomedIn(bool zoomedIn);

    // ---- The held piece and the carried image
    // Lets go of the held piece: its cursor request or carried image goes, the input limit too.
    virtual void DropHoldObject();
    const std::shared_ptr<CMinigameObject>& GetHeldPiece() const { return m_HeldPiece; }
    // The image of that name is carried at the cursor (the empty name: none); while one is, the player can
    // neither leave the scene nor press buttons, nor skip.
    void SetCarriedCursorImage(const std::string& name, const vec2& offset = vec2{});
    bool AreControlsBlocked() const { return m_ControlsBlocked; }
    // Only minigame pieces and minigames take input, or every widget again.
    static void RestrictInputToPieces(bool restrict);
    // The switchers and buttons stop taking input, or take it again.
    static void BlockNavigationWidgets(bool block);
    // Any dialog that opens while the minigame is in view.
    virtual void OnOpenDialog();

    // ---- Animators
    std::shared_ptr<CRotator> AddRotator(const std::shared_ptr<CHierarchyObject2D>& target, float angle,
                                         float duration, float delay = 0.0f);
    // A timed turn by a rotator when the duration is above 0, else the object's rotation changed at once.
    void RotateObjectBy(const std::shared_ptr<CHierarchyObject2D>& object, float angle, float duration);
    std::shared_ptr<CSimpleFader> AddFader(const std::shared_ptr<CHierarchyObject2D>& target, bool fadeIn,
                                           float duration, float delay = 0.0f);
    std::shared_ptr<CPathWalker> AddPathWalker(const std::shared_ptr<CHierarchyObject2D>& target,
                                               const CLinePath& path, float delay = 0.0f);
    // A walk to the point (absolute, or in the parent's frame for MoveObjectTo) over the duration; with no
    // duration the object is put there at once and no walker is made.
    std::shared_ptr<CPathWalker> MoveWidgetTo(const std::shared_ptr<CHierarchyObject2D>& widget, const vec2& point,
                                              float duration);
    std::shared_ptr<CPathWalker> MoveObjectTo(const std::shared_ptr<CHierarchyObject2D>& object, const vec2& point,
                                              float duration);
    bool HasNoAnimators() const { return m_Forwarders.IsEmpty(); }
    CForwarderList& GetAnimators() { return m_Forwarders; }

    // ---- Pieces
    // Every piece below the root, in search order; with a target and a function, each piece's
    // "OnMouseLeftButtonDown" reaches that function of the target.
    static void CollectMinigameObjects(std::vector<std::shared_ptr<CMinigameObject>>& pieces,
                                       const std::shared_ptr<CHierarchyObject>& root,
                                       const std::shared_ptr<CRttiClass>& target, const std::string& functionName);
    // Hand (on) or no hover cursor; "Use" or none; input on or off.
    static void SetObjectsState(const std::vector<std::shared_ptr<CMinigameObject>>& pieces, bool on);
    static void SetObjectsUseCursor(const std::vector<std::shared_ptr<CMinigameObject>>& pieces, bool on);
    static void SetObjectsInputEnabled(const std::vector<std::shared_ptr<CMinigameObject>>& pieces, bool on);

    // ---- Overrides
    void Update(float frameTime) override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    // A minigame takes no input itself: its pieces do.
    void SetDefaultNoInput() override;
    bool IsInteractive() const override { return m_Active; }
    void OnZoomShowed() override { OnShownInScene(); }
    void OnZoomHidden() override { OnHiddenFromScene(); }
    void SimulateClick(const std::shared_ptr<CWidget>& item) override;
    // A minigame going away while it carries an image takes its cursor request and input block along.
    void Destroy() override;

protected:
    // The player sees the minigame's scene, or no longer: HUD mode, play clocks, reports.
    virtual void OnShownInScene();
    virtual void OnHiddenFromScene();
    void StartPlayTimeClock();
    void StopPlayTimeClock();
    bool IsPlayClockRunning() const { return m_PlayClockRunning; }
    // Whether the Enter and Start achievement events of this run are out, awaiting their Finish and Leave.
    bool AreStartEventsReported() const { return m_StartReported; }
    void SetStartEventsReported(bool reported) { m_StartReported = reported; }
    // The reported play time takes the game time since its mark, and the mark moves to now.
    void CountReportedPlayTime();
    // The reported play time starts counting from now.
    void MarkReportedPlayTime();
    // A piece the player holds: it follows the pointer, or is shown as the carried cursor image.
    void SetHeldPiece(const std::shared_ptr<CMinigameObject>& piece, bool followsPointer);

    CForwarderList m_Forwarders;

private:
    void ReportStartEvents();
    void ReportStopEvents(int32_t attribute);
    void OnOpenDialogCalled() { OnOpenDialog(); }

    bool m_Active = false;
    bool m_FirstTimeInitialized = true;
    bool m_FirstTimeStarted = true;
    bool m_Finished = false;
    bool m_DontTouchHUD = false;
    bool m_StartOnEnter = false;
    int32_t m_PlayTime = 0;
    float m_SkipSavedTime = 0.0f;
    float m_MinigameTime = 60.0f;
    float m_AdvancedTime = 90.0f;
    float m_ExpertTime = 120.0f;
    std::string m_HelpText;
    reference_ptr<CPopUpContent> m_GuidelinesPopup;
    reference_ptr<CZoomingRectangle> m_ZoomingRectangle;
    bool m_PlaysMechanicsSounds = true;
    bool m_HideZoomsOnSkip = true;

    bool m_Initialized = false;
    bool m_Skipping = false;
    bool m_SkipKeptUntilFinish = false;
    bool m_SkipResult = false;
    bool m_StartReported = false;
    bool m_ReportsEnabled = true;
    bool m_PlayClockRunning = false;
    int64_t m_PlayClockMark = -1;
    int64_t m_ReportedPlayTime = 0;
    int64_t m_ReportedPlayTimeMark = 0;
    bool m_ControlsBlocked = false;
    std::shared_ptr<CMinigameObject> m_HeldPiece;
    bool m_HeldPieceFollowsPointer = false;
};
} // namespace Tovra

#pragma once
// The base of puzzles that live inside an ordinary scene rather than in a minigame of their own. Such a puzzle
// is a game object with minigame pieces below it; it shares the minigame's outer life (launched, paused,
// finished, with the same event names) but has no HUD mode, skip button, help text, play-time or analytics.
// It prepares itself once, reacts to every dialog that opens while it is in view, runs its animators in its
// own update, and takes part in the hint system through a hidden hook child.

#include <cstdint>
#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/GameObjects/HUD/CHintLogicObjectHook.h"
#include "core/Source/Minigames/Core/CForwarder.h"
#include "core/Source/Minigames/Core/MinigameInputFilter.h"

namespace Tovra
{
class CBaseInteractiveObjectHintHook;
class CMinigameObject;

class CBaseInteractiveObject : public CGameObject
{
    TV_RTTI_CLASS(CBaseInteractiveObject, CGameObject)

public:
    // The name of the hint hook child the object makes for itself.
    static constexpr const char* kHintHookName = "__HintHook";
    static constexpr int32_t kCarriedCursorLevel = 8;
    static constexpr int32_t kDropButton = 2;

    CBaseInteractiveObject();
    ~CBaseInteractiveObject() override;

    // ---- Life
    // A run of the puzzle; nothing in a data-only hierarchy. The activate action calls it.
    virtual void LaunchGame();
    // The deactivate action: the pause.
    virtual void PauseGame() { Stop(); }
    // The pause itself: only while running.
    void Stop() override;
    // The puzzle is solved: only while running; final.
    virtual void Finish();
    // Puts the puzzle in its solved state; the base has none.
    virtual void SkipToSolution() {}
    // The one-time preparation of the puzzle (at the first location entry or launch).
    virtual void InitializePuzzle() {}
    // What a puzzle does at each launch.
    virtual void OnLaunch() {}
    // Back to the start: no base puzzle has one, and says so.
    virtual void Reset();
    void Activate() override { LaunchGame(); }
    void Deactivate() override { PauseGame(); }

    bool IsActive() const { return m_Active; }
    bool IsFinished() const { return m_Finished; }
    bool IsPrepared() const { return m_Prepared; }
    bool PlaysMechanicsSounds() const { return m_PlaysMechanicsSounds; }

    // ---- What the player holds
    virtual void DropHoldObject();
    const std::shared_ptr<CMinigameObject>& GetHeldObject() const { return m_HeldObject; }
    // The image of that name at the cursor (the empty name: none); while one is shown the player can neither
    // leave the scene nor press buttons.
    void SetCarriedCursorImage(const std::string& name, const vec2& hotSpot = vec2{});
    bool IsCarryingImage() const { return m_CarriedImage; }
    static void RestrictInputToPieces(bool restrict);
    static void BlockNavigationWidgets(bool block);
    // Any dialog shown while the puzzle is in view.
    virtual void OnOpenDialog();
    void ListenForDialogs();
    void StopListeningForDialogs();

    // ---- Hints
    bool ShouldUseUpHint() const override { return m_ShouldUseUpHint; }
    bool IsHintAvailable() const override { return true; }
    // Runs "OnShowHint"; puzzles show their own hint after it.
    bool ShowHint() override;
    // Whether the hint system can show the hint now: one is available and the puzzle is in view.
    bool IsReachableForHint() const;
    std::shared_ptr<CBaseInteractiveObjectHintHook> GetHintHook() const { return m_HintHook.lock(); }
    // Solves and finishes the puzzle, as the hint system's performed hint does.
    void SimulateClick(const std::shared_ptr<CWidget>& item) override;
    bool CanGlimmer() const override { return false; }

    // ---- Animators
    CForwarderList& GetAnimators() { return m_Forwarders; }

    // ---- Overrides
    bool IsInteractive() const override { return m_Active; }
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    // An interactive object takes no input itself: its pieces do.
    void SetDefaultNoInput() override;
    void OnZoomShowed() override { ListenForDialogs(); }
    void OnZoomHidden() override { StopListeningForDialogs(); }
    void Destroy() override;

protected:
    // The launch itself: nothing while running or finished.
    void DoLaunch();
    // A piece the player holds: it follows the pointer, or its image is the cursor.
    void SetHeldObject(const std::shared_ptr<CMinigameObject>& piece, bool followsPointer);
    bool IsDataOnlyHierarchy() const;
    // Prepares the puzzle when that has not happened yet.
    void PrepareOnce();

    CForwarderList m_Forwarders;

private:
    void OnOpenDialogCalled() { OnOpenDialog(); }
    void AttachHintHook();

    bool m_PlaysMechanicsSounds = true;
    bool m_ShouldUseUpHint = false;
    bool m_Active = false;
    bool m_Finished = false;

    bool m_Prepared = false;
    bool m_CarriedImage = false;
    std::weak_ptr<CBaseInteractiveObjectHintHook> m_HintHook;
    std::shared_ptr<CMinigameObject> m_HeldObject;
    bool m_HeldObjectFollowsPointer = false;
};

// The hint system's view of an interactive object: its name and path, whether it has a hint now, the hint
// shown on it, and the hint performed (the puzzle solved).
class CBaseInteractiveObjectHintHook : public CHintLogicObjectHook
{
    TV_RTTI_CLASS(CBaseInteractiveObjectHintHook, CHintLogicObjectHook)

public:
    std::shared_ptr<CBaseInteractiveObject> GetObject() const { return m_Object.lock(); }
    void SetObject(const std::shared_ptr<CBaseInteractiveObject>& object)
    {
        m_Object = reference_ptr<CBaseInteractiveObject>(object);
    }

    // The object's name and path; empty without the object.
    std::string GetHintName() override;
    std::string GetHintPath() override;
    // The object runs, is not finished and its hint can be shown.
    bool FakeUse() override;
    // Solves and finishes the puzzle.
    bool DoHintAction() override;
    // The object's hint, when it can be shown.
    bool ShowHint() override;

private:
    reference_ptr<CBaseInteractiveObject> m_Object;
};
} // namespace Tovra

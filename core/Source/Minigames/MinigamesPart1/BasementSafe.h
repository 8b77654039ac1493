#pragma once
// The basement safe: a letter wheel and a row of cipher slide fields that stand for the code's digits.
//
// A field is a vertical strip of up to twelve symbols seen through three quarter-height windows; it slides up
// or down by whole symbols, one step after another, and says when it comes to rest on one of its two
// accepted symbols. On its own a click slides it one symbol (below its middle line up, above it down).
//
// The safe's fields start hidden. A turn of the wheel by N letters, once the wheel stops, slides every field
// not yet entered by N (right: up, left: down) and reveals the first of them, which is then entered; so field
// i shows the running sum of turns 0 to i. With every field entered and nothing moving, the code is compared
// once ("OnGoodCode" or "OnBadCode"). Turns are taken back newest first; the undo history and the entered
// count are saved, so a saved game resumes between two turns.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CRotator;
class IGfxObject2D;

class CBasementCipherSlideField : public CGameObject
{
    TV_RTTI_CLASS(CBasementCipherSlideField, CGameObject)

public:
    static constexpr int32_t kMaxSymbols = 12;
    static constexpr int32_t kWindows = 4;
    static constexpr int32_t kCursorLevel = 8;
    enum ESlide : int32_t
    {
        kIdle = 0,
        kSlidingDown = 1,
        kSlidingUp = 2,
    };

    CBasementCipherSlideField();

    // Start a slide of that many symbols; refused while one runs, while "current" and "target" differ and
    // for no steps (or fewer).
    void SlideUp(int32_t steps);
    void SlideDown(int32_t steps);
    void SlideOneUp() { SlideUp(1); }
    void SlideOneDown() { SlideDown(1); }
    // Shows the solution symbol at once, as the rest state: "target" follows, so later slides still run.
    virtual void Solve();

    int32_t GetCurrent() const { return m_Current; }
    int32_t GetTarget() const { return m_Target; }
    int32_t GetSymbolCount() const { return m_SymbolCount; }
    int32_t GetInitialPosition() const { return m_InitialPosition; }
    int32_t GetSolutionPosition() const { return m_SolutionPosition; }
    int32_t GetSlideState() const { return m_SlideState; }
    bool IsSliding() const { return m_SlideState != kIdle; }
    bool IsAccepted(int32_t symbol) const;
    bool IsOnSolution() const { return IsAccepted(m_Current); }
    float GetStepTime() const { return m_StepTime; }
    // The absolute y of the middle of the middle window, at the field's rest position.
    float GetClickLineY();
    const std::vector<std::shared_ptr<IGfxObject2D>>& GetImages() const { return m_Images; }

    void SetSymbols(const std::vector<std::string>& textures);
    void SetSymbolCount(int32_t count);
    void SetPositions(int32_t initial, int32_t solution, int32_t solution2 = -1);
    void SetSwitchTime(float seconds) { m_SwitchTime = seconds; }
    void SetCursors(int32_t up, int32_t down)
    {
        m_CursorUp = up;
        m_CursorDown = down;
    }

    // ---- Overrides
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& /*gesture*/) override {}
    void DragEnd(SDragGestureEventInfo& /*gesture*/) override {}
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireMouseMoveOver(const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    int32_t Wrap(int64_t symbol) const;
    void RefreshImages();
    void ShowEdgeWindows(bool first);
    // "Symbol count" into 1..12 and the symbols into range: a damaged count would loop for ever in the
    // cyclic arithmetic or read past the textures.
    void Sanitize();
    bool InEditor() const;
    void EndOnRest();
    void RequestCursor(int32_t type);

    std::string m_Textures[kMaxSymbols];
    int32_t m_CursorUp = 0;
    int32_t m_CursorDown = 0;
    int32_t m_InitialPosition = 0;
    int32_t m_SolutionPosition = 0;
    int32_t m_SolutionPosition2 = -1;
    int32_t m_SymbolCount = 10;
    int32_t m_Current = 0;
    int32_t m_Target = 0;
    bool m_LoadedFromSave = false;
    float m_SwitchTime = 1.0f;

    std::vector<std::shared_ptr<IGfxObject2D>> m_Images;
    int32_t m_SlideState = kIdle;
    float m_Elapsed = 0.0f;
    float m_StepTime = 0.0f;
    vec2 m_StepStart{0.0f, 0.0f};
    vec2 m_StepEnd{0.0f, 0.0f};
    int32_t m_Hover = 0;
};

class CBasementSafeMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CBasementSafeMinigame, CBaseMinigame)

public:
    static constexpr float kPi = 3.1415927f;
    static constexpr float kTwoPi = 6.2831855f;
    static constexpr const char* kRotateSoundPrefix = "minigame_BasementSafe_RotateWheel_";
    static constexpr int32_t kResetSoundSteps = 4;

    // The object's own turn stays reachable beside the wheel's.
    using CBaseMinigame::Rotate;
    // One turn of the wheel; false when refused (not running, busy, no wheel, no letters, the code complete).
    bool Rotate(int32_t steps, bool right, bool undo);
    void Undo();
    bool IsBusy() const override;
    bool IsCodeCorrect() const;
    void Rotate2Right() { Rotate(2, true, false); }
    void Rotate2Left() { Rotate(2, false, false); }
    void Rotate3Right() { Rotate(3, true, false); }
    void Rotate3Left() { Rotate(3, false, false); }
    void Rotate4Right() { Rotate(4, true, false); }
    void Rotate4Left() { Rotate(4, false, false); }
    void Rotate7Right() { Rotate(7, true, false); }
    void Rotate7Left() { Rotate(7, false, false); }

    const std::vector<std::shared_ptr<CBasementCipherSlideField>>& GetFields() const { return m_Fields; }
    uint32_t GetCurrentDigitIndex() const { return m_CurrentDigitIndex; }
    bool IsLastDigitChecked() const { return m_LastDigitCheck; }
    const std::vector<int32_t>& GetRotations() const { return m_Rotations; }
    const std::vector<uint32_t>& GetAmounts() const { return m_Amounts; }
    const std::shared_ptr<CRotator>& GetWheelRotator() const { return m_WheelRotator; }
    void SetWheel(const std::shared_ptr<CWidget>& wheel);
    void SetCipherParent(const std::shared_ptr<CHierarchyObject>& parent);
    void SetLetterCount(uint32_t count) { m_LetterCount = count; }
    void SetWheelSpeed(float degreesPerSecond) { m_WheelSpeed = degreesPerSecond; }

    // ---- Overrides
    void Update(float frameTime) override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;

private:
    void StartWheelRotation(float angle);
    void PlayRotateSound(int32_t steps);
    void FinishPendingRotation();
    void ApplyRotation(int32_t steps, bool right, bool undo);
    // Ends a running turn and its slides at once, as an undo or a skip needs before it acts.
    void CompleteRunningTurn();
    void CheckCode();
    bool InEditor() const;

    reference_ptr<CWidget> m_Wheel;
    uint32_t m_LetterCount = 12;
    float m_WheelSpeed = 90.0f;
    reference_ptr<CHierarchyObject> m_CipherParent;
    uint32_t m_CurrentDigitIndex = 0;
    bool m_LastDigitCheck = false;
    // 1 for a turn to the left (its undo turns right), 0 for one to the right.
    std::vector<int32_t> m_Rotations;
    std::vector<uint32_t> m_Amounts;

    std::vector<std::shared_ptr<CBasementCipherSlideField>> m_Fields;
    bool m_FieldsCollected = false;
    std::shared_ptr<CRotator> m_WheelRotator;
    int32_t m_PendingSteps = 0;
    bool m_PendingRight = true;
    bool m_PendingUndo = false;
};

class CBasementSafeMGRotateAction : public CActionLogic
{
    TV_RTTI_CLASS(CBasementSafeMGRotateAction, CActionLogic)

public:
    void Set(const std::shared_ptr<CBasementSafeMinigame>& minigame, uint32_t amount, bool right);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CBasementSafeMinigame> m_Minigame;
    uint32_t m_RotationAmount = 1;
    bool m_RotateRight = true;
};

class CBasementSafeMGUndoAction : public CActionLogic
{
    TV_RTTI_CLASS(CBasementSafeMGUndoAction, CActionLogic)

public:
    void Set(const std::shared_ptr<CBasementSafeMinigame>& minigame);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CBasementSafeMinigame> m_Minigame;
};
} // namespace Tovra

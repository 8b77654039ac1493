#pragma once
// The two combination dials of a safe, pieces placed in a scene and wired through their events; neither is a
// minigame of its own.
//
// CNewSafeLockMinigame is a dial of ten notches turned by a drag round its centre or by the two-finger
// rotation. A released turn snaps to the nearest notch, and the notches it moved enter one symbol of a
// five-symbol combination: "L" for a turn that lowered the angle (counter-clockwise) or "R", and the
// position the dial now shows. Five symbols lock it, solved or wrong; "Reset" turns it back to 0 the short way.
//
// CSafeLock is the simpler dial: held with the left button, it jumps from notch to notch as the pointer goes
// round it, one way only per symbol, and the release enters the number of the notch. Symbols alternate in
// direction, the first in the one "FirstRotation" names.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
class CLabel;

class CNewSafeLockMinigame : public CMinigameObject
{
    TV_RTTI_CLASS(CNewSafeLockMinigame, CMinigameObject)

public:
    static constexpr int32_t kSymbols = 5;
    static constexpr int32_t kPositions = 10;
    static constexpr float kStepAngle = 6.2831855f / 10.0f;
    // Turn directions: the angle went up (clockwise, "R") or down (counter-clockwise, "L").
    static constexpr int32_t kClockwise = 1;
    static constexpr int32_t kCounterClockwise = 2;

    // One finished turn's symbol: the position (10 counts as 0) and the direction.
    void EnterSymbol(int32_t position, int32_t direction);
    // Back to position 0 the short way, the combination cleared; nothing once solved.
    void Reset();
    // Enters the five solutions as if turned.
    virtual void ForceSolve();
    virtual bool IsSnapping() const { return m_Snapping; }
    // One increment of a turn; steps of a half turn or more are the jump of the angle across its seam.
    void ApplyRotation(float delta);
    // Turns the finished turn into a position change and a symbol.
    void EvaluateTurn();

    int32_t GetCurrentStep() const { return m_CurrentStep; }
    int32_t GetEnteredLength() const { return m_EnteredLength; }
    bool IsLocked() const { return m_IsLocked; }
    bool IsCorrupted() const { return m_SequenceCorrupted; }
    bool IsSolved() const override { return m_Solved; }
    bool IsResetting() const { return m_Resetting; }
    int32_t GetTurnDirection() const { return m_TurnDirection; }
    int32_t GetDerivedSolution(int32_t index) const { return m_Solution2[index]; }
    void SetSolution(int32_t index, const std::string& symbol) { m_Solutions[index] = symbol; }
    void SetLabel(int32_t index, const std::shared_ptr<CLabel>& label);
    void SetStepSound(const std::string& name) { m_StepSound = name; }
    void SetResetSound(const std::string& name) { m_ResetSound = name; }
    void SetText(bool left, int32_t position, const std::string& text)
    {
        (left ? m_LeftTexts : m_RightTexts)[position] = text;
    }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override { DragEnd(gesture); }
    void RotateStart(SDragGestureEventInfo& gesture) override;
    void RotateUpdate(SDragGestureEventInfo& gesture) override;
    void RotateEnd(SDragGestureEventInfo& gesture) override;
    void RotateCancel(SDragGestureEventInfo& gesture) override { RotateEnd(gesture); }
    void FireMouseButtonDown(int32_t button, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    void BeginTurn();
    void ReleaseTurn();
    void StepReset(float frameTime);
    void StepSnap(float frameTime);
    void PlayStep();
    void SanitizeProgress();

    reference_ptr<CLabel> m_Labels[kSymbols];
    std::string m_Solutions[kSymbols];
    std::string m_LeftTexts[kPositions];
    std::string m_RightTexts[kPositions];
    std::string m_StepSound;
    std::string m_ResetSound;
    bool m_IsLocked = false;
    int32_t m_Solution2[kSymbols] = {};
    int32_t m_EnteredLength = 0;
    bool m_SequenceCorrupted = false;
    int32_t m_CurrentStep = 0;

    bool m_Dragging = false;
    bool m_Rotating = false;
    bool m_Snapping = false;
    bool m_Resetting = false;
    bool m_Solved = false;
    bool m_AtZero = true;
    vec2 m_LastPointer{0.0f, 0.0f};
    int32_t m_TurnDirection = 0;
    float m_StartRotation = 0.0f;
    float m_TurnTotal = 0.0f;
    float m_LastTickTotal = 0.0f;
    float m_TickCooldown = 0.0f;
    float m_SnapOffset = 0.0f;
    float m_SnapOffsetAtRelease = 0.0f;
    float m_ResetRemaining = 0.0f;
};

class CSafeLock : public CMinigameObject
{
    TV_RTTI_CLASS(CSafeLock, CMinigameObject)

public:
    static constexpr int32_t kSymbols = 5;
    static constexpr int32_t kNotches = 10;
    static constexpr int32_t kClockwise = 1;
    static constexpr int32_t kCounterClockwise = 2;
    // The input code of the button that holds the dial.
    static constexpr int32_t kHoldButton = 1;

    // Shows the notch nearest to the accumulated angle.
    void SnapToNotch();
    void EnterSymbol(int32_t number, int32_t direction);
    // The direction open again, the dial at 0 and the combination cleared.
    void Reset();

    int32_t GetNotch() const { return m_Position; }
    int32_t GetDirection() const { return m_Direction; }
    int32_t GetEntered() const { return m_Entered; }
    bool IsCorrupted() const { return m_Corrupted; }
    bool IsHeld() const { return m_Held; }
    float GetRotationValue() const { return m_RotationValue; }
    void SetSolution(int32_t index, int32_t number) { m_Solutions[index] = number; }
    void SetFirstRotation(int32_t direction) { m_FirstRotation = direction; }
    void SetStepSound(const std::string& name) { m_StepSound = name; }
    void SetLabel(int32_t index, const std::shared_ptr<CLabel>& label);

    void Update(float frameTime) override;
    void OnLoad() override;
    void FireMouseButtonDown(int32_t button, const vec2& position) override;

private:
    reference_ptr<CLabel> m_Labels[kSymbols];
    int32_t m_Solutions[kSymbols] = {};
    std::string m_StepSound;
    int32_t m_FirstRotation = kClockwise;

    bool m_Held = false;
    vec2 m_LastPointer{0.0f, 0.0f};
    float m_RotationValue = 0.0f;
    int32_t m_Position = 0;
    int32_t m_Direction = 0;
    int32_t m_Entered = 0;
    bool m_Corrupted = false;
};
} // namespace Tovra

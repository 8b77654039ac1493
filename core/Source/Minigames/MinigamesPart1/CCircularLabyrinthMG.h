#pragma once
// The circular labyrinth: a board of concentric rings the player turns by dragging it around its centre,
// and balls that gravity rolls along their rings, that bounce off blockades, drop or climb through links
// and come to rest on end points. The balls move in fixed steps of 0.01 s; angles are radians, 0 straight
// up from the centre and growing clockwise, so a ball at angle t on radius r stands at (sin t, -cos t) * r
// in its parent's frame, the ring centre being that parent's origin.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CCircularLabyrinthMG;
class CCircularLabyrinthObject;
class CSoundInstance;
class CWidget;

// A ring mark as one ball sees it in one step: for a link, from is the ball's side and to the other ring.
struct SLabyrinthMark
{
    float m_Angle = 0.0f;
    float m_Width = 0.0f;
    int32_t m_FromRing = 0;
    int32_t m_ToRing = 0;
    int32_t m_Kind = 0;
    // Its place in the order the records were made, which breaks ties of angle so the sort is stable.
    int32_t m_Order = 0;
};

// What the minigame hands each ball for one physics step.
struct SLabyrinthStep
{
    int32_t m_Ring = 0;
    float m_Dt = 0.0f;
    vec2 m_Gravity{0.0f, 0.0f};
    float m_Beta = 0.0f;
    float m_DeltaBeta = 0.0f;
    // Sorted by ascending angle.
    const SLabyrinthMark* m_Marks = nullptr;
    size_t m_MarkCount = 0;
    CCircularLabyrinthMG* m_Minigame = nullptr;
};

class CCircularLabyrinthBoard : public CPanel
{
    TV_RTTI_CLASS(CCircularLabyrinthBoard, CPanel)

public:
    // Turns towards the dragged angle by at most one full turn a second, the short way; keeps the rotate
    // sound going while it turns.
    virtual void RotationStep(float dt);
    virtual void SetAllowDrag(bool allow);
    void SetMinigame(const std::shared_ptr<CCircularLabyrinthMG>& minigame) { m_Minigame = minigame; }

    bool IsDragAllowed() const { return m_AllowDrag; }
    float GetTargetAngle() const { return m_TargetAngle; }
    float GetCurrentAngle() const { return m_CurrentAngle; }
    bool HasRotateSound() const { return !m_RotateSound.expired(); }

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void Destroy() override;

private:
    vec2 Centre();
    float PointerAngle(const SDragGestureEventInfo& gesture);
    void StopRotateSound();

    bool m_AllowDrag = false;
    int32_t m_OverCursor = 2;
    float m_DragStartAngle = 0.0f;
    float m_DragStartRotation = 0.0f;
    float m_CurrentAngle = 0.0f;
    float m_TargetAngle = 0.0f;
    bool m_Rotating = false;
    float m_RotateSoundTimer = 0.0f;
    std::weak_ptr<CCircularLabyrinthMG> m_Minigame;
    std::weak_ptr<CSoundInstance> m_RotateSound;
};

class CCircularLabyrinthBall : public CPanel
{
    TV_RTTI_CLASS(CCircularLabyrinthBall, CPanel)

public:
    void Step(const SLabyrinthStep& step);
    void TransitionStep(const SLabyrinthStep& step);
    // Back to the saved start ring and angle, at rest.
    void Reset(const CCircularLabyrinthMG& minigame);
    // The mark as read this frame: from and to hold its two rings.
    bool UsesMark(const SLabyrinthMark& mark) const;
    float GravityComponent(const SLabyrinthStep& step) const;
    // Every saved number brought into range: angles and speeds that are no number, radii of 0 or less,
    // rings below 0 or past the last one a board can have.
    void Sanitize(const CCircularLabyrinthMG& minigame);
    // Remembers where the ball starts, for a reset.
    void SaveStart()
    {
        m_SavedRing = m_CurrentRing;
        m_SavedAngle = m_BallAngle;
    }

    int32_t GetCurrentRing() const { return m_CurrentRing; }
    int32_t GetTargetRing() const { return m_TargetRing; }
    float GetBallAngle() const { return m_BallAngle; }
    float GetCurRadius() const { return m_CurRadius; }
    float GetCurSpeed() const { return m_CurSpeed; }
    bool IsInTransition() const { return m_InTransition; }
    bool IsOnFinalPos() const { return m_FinalPos; }
    void SetCurrentRing(int32_t ring) { m_CurrentRing = m_TargetRing = ring; }
    void SetBallAngle(float angle) { m_BallAngle = angle; }
    void SetCurRadius(float radius) { m_CurRadius = radius; }
    void SetCurSpeed(float speed) { m_CurSpeed = speed; }

private:
    // Half the ball's width as an angle on its radius, kept to what a ring can hold.
    float HalfSize() const;
    void Place(float beta);
    void StartTransition(int32_t toRing, const CCircularLabyrinthMG& minigame);

    int32_t m_CurrentRing = 0;
    int32_t m_TargetRing = 0;
    float m_BallAngle = 0.1f;
    float m_SavedRadius = 100.0f;
    float m_CurRadius = 100.0f;
    float m_CurSpeed = 0.0f;
    float m_TargetRadius = 100.0f;
    bool m_InTransition = false;
    int32_t m_SavedRing = 0;
    float m_SavedAngle = 0.0f;
    bool m_FinalPos = false;
};

class CCircularLabyrinthMG : public CBaseMinigame
{
    TV_RTTI_CLASS(CCircularLabyrinthMG, CBaseMinigame)

public:
    // Every listed ball rests on an end point (none listed: solved).
    bool IsSolved() const { return AllBallsOnFinalPos(); }
    // One physics step for the board's angle and every ball.
    void BallsStep(float dt);
    vec2 GetGravity();
    // Plays "Hit Sound" unless one played within the last quarter second of the hierarchy's time.
    void PlayHitSound();
    // Reads the ring marks of "Blockades" into plain records; the frame does it before its steps.
    void RefreshMarks();
    // Every number a document or an edit may have damaged brought into the editor's ranges.
    void SanitizeSettings();

    float RingRadius(int32_t ring) const;
    bool LocksBallOnFinalPos() const { return m_LockBallOnFinalPos; }
    float GetThresholdSpeed() const { return m_ThresholdSpeed; }
    float GetHitDamping() const { return m_HitDamping; }
    float GetRotateSoundDelay() const { return m_RotateSoundDelay; }
    const std::string& GetRotateSound() const { return m_RotateSoundName; }
    float GetCumulativeDt() const { return m_CumulativeDt; }
    float GetLastBoardAngle() const { return m_LastBoardAngle; }
    std::shared_ptr<CCircularLabyrinthBoard> GetBoard() const { return m_Board.lock(); }
    const std::vector<std::weak_ptr<CCircularLabyrinthBall>>& GetBalls() const { return m_Balls; }
    void SetBoard(const std::shared_ptr<CCircularLabyrinthBoard>& board);
    void SetHitSound(const std::string& name) { m_HitSound = name; }
    void SetLockBallOnFinalPos(bool lock) { m_LockBallOnFinalPos = lock; }
    void SetThresholdSpeed(float speed) { m_ThresholdSpeed = speed; }
    void SetGravityWidget(const std::shared_ptr<CWidget>& widget);

    // The steps a frame may run: a saved or huge backlog of time must not hold the game in one frame.
    static constexpr int32_t kMostStepsAFrame = 100;
    static constexpr float kStepSeconds = 0.01f;

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void Update(float frameTime) override;
    void EnterLocation() override;
    void StartGame() override;
    void FinishGame() override;
    void SkipGame() override;
    void ResetGame() override;

private:
    void RebuildBalls();
    bool AllBallsOnFinalPos() const;

    int32_t m_FirstRingDistance = 100;
    int32_t m_RingsCount = 6;
    int32_t m_RingWidth = 30;
    bool m_LockBallOnFinalPos = true;
    reference_ptr<CWidget> m_GravityWidget;
    float m_HitDamping = 0.6f;
    float m_ThresholdSpeed = 200.0f;
    reference_ptr<CCircularLabyrinthBoard> m_Board;
    std::string m_RotateSoundName;
    float m_RotateSoundDelay = 0.1f;
    std::string m_HitSound;
    bool m_Initialized2 = false;
    float m_LastBoardAngle = 0.0f;
    float m_CumulativeDt = 0.0f;

    std::vector<std::weak_ptr<CCircularLabyrinthBall>> m_Balls;
    float m_LastHitSoundTime = 0.0f;
    bool m_HitSoundPlayed = false;
    // The marks as read this frame, and one ball's records; both keep their room from step to step.
    std::vector<SLabyrinthMark> m_MarkData;
    std::vector<SLabyrinthMark> m_Records;
};
} // namespace Tovra

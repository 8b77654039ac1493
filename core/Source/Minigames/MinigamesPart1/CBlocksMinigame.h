#pragma once
// The blocks puzzle: blocks slide by drags along the links of a path point graph, one block a point, and
// turntables carry the blocks standing at their sides round to the next side that has a point. The game is
// solved when a drag ends with every block on its own point at its own whole-degree rotation.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CBlocksMinigame;
class CPathpoint;

class CBlock : public CPanel
{
    TV_RTTI_CLASS(CBlock, CPanel)

public:
    static constexpr const char* kCorrectSetEvent = "OnCorrectPathpointSet";
    static constexpr const char* kCorrectLeftEvent = "OnCorrectPathpointLeft";
    // A drag point this far from the paths, or a projection this far from the block, is a jump: ignored.
    static constexpr float kMostDragJump = 60.0f;
    static constexpr int32_t kCursorLevel = 8;

    // A rotation in radians as whole degrees in 0 ... 359 (0 for one not finite).
    static int32_t GetNormalizedAngle(float radians);

    void SetMinigame(const std::shared_ptr<CBlocksMinigame>& minigame) { m_Minigame = minigame; }
    std::shared_ptr<CPathpoint> GetCurrentPathpoint() const { return m_CurrentPathpoint.lock(); }
    void SetCurrentPathpoint(const std::shared_ptr<CPathpoint>& point);
    std::shared_ptr<CPathpoint> GetStartPathpoint() const { return m_StartPathpoint.lock(); }
    std::shared_ptr<CPathpoint> GetCorrectPathpoint() const { return m_CorrectPathpoint.lock(); }
    void SetStartPathpoint(const std::shared_ptr<CPathpoint>& point);
    void SetCorrectPathpoint(const std::shared_ptr<CPathpoint>& point);
    int32_t GetCorrectRotation() const { return m_CorrectRotation; }
    void SetCorrectRotation(int32_t degrees) { m_CorrectRotation = degrees; }
    int32_t GetStartRotation() const { return m_StartRotation; }
    float GetAngleToRotate() const { return m_AngleToRotate; }
    bool IsDragging() const { return m_Dragging; }
    bool IsTurning() const { return m_AngleToRotate > 0.0f; }

    void AttachToRotator(float angle, const vec2& centre, const std::shared_ptr<CPathpoint>& next,
                         bool counterClockwise);
    void FinishTurn();
    void MoveToCorrectPlace();
    void MoveToStart();
    bool IsOnPathpoint(const std::shared_ptr<CPathpoint>& point) const;
    bool IsOnCorrectPlace() const;
    void NotifyPathpointChange(const std::shared_ptr<CPathpoint>& previous, int32_t previousRotation);
    std::shared_ptr<CPathpoint> FindNearestPathpoint(const vec2& point) const;
    vec2 ProjectOntoPaths(const vec2& point) const;

    void Update(float frameTime) override;
    void OnLoad() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override { DragEnd(gesture); }
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void OnPropertyChange(const CClassField* field) override;

private:
    friend class CBlocksMinigame;
    void MoveTo(const std::shared_ptr<CPathpoint>& point, int32_t degrees);
    void EndTurn();
    void SanitizeTurn();

    reference_ptr<CPathpoint> m_StartPathpoint;
    reference_ptr<CPathpoint> m_CorrectPathpoint;
    int32_t m_CorrectRotation = 0;
    reference_ptr<CPathpoint> m_NextPathpoint;
    float m_AngleToRotate = 0.0f;
    reference_ptr<CPathpoint> m_CurrentPathpoint;
    int32_t m_StartRotation = 0;
    int32_t m_Cursor = 0;

    std::weak_ptr<CBlocksMinigame> m_Minigame;
    bool m_CounterClockwise = false;
    bool m_Dragging = false;
    float m_MoveSoundTimer = 1.0f;
};

class CBlocksRotator : public CPanel
{
    TV_RTTI_CLASS(CBlocksRotator, CPanel)

public:
    enum ESide : int32_t
    {
        kTop,
        kRight,
        kBottom,
        kLeft,
        kSideCount
    };

    void SetMinigame(const std::shared_ptr<CBlocksMinigame>& minigame) { m_Minigame = minigame; }
    void SetSidePathpoint(ESide side, const std::shared_ptr<CPathpoint>& point);
    std::shared_ptr<CPathpoint> GetSidePathpoint(ESide side) const;
    bool IsCounterClockwise() const { return m_CounterClockwise; }
    void SetCounterClockwise(bool counterClockwise) { m_CounterClockwise = counterClockwise; }
    void SetStepsToChangeRotation(uint32_t steps) { m_StepsToChangeRotation = steps; }
    int32_t GetRotatorAngle() const { return m_RotatorAngle; }
    int32_t GetRotatorStartAngle() const { return m_RotatorStartAngle; }
    float GetAngleToRotate() const { return m_AngleToRotate; }
    bool IsTurning() const { return m_AngleToRotate > 0.0f; }
    // The step counter is loaded from the setting: at the first start and by a click that finds it at 0.
    void ReloadStepCounter() { m_StepCounter = static_cast<int64_t>(m_StepsToChangeRotation); }

    // The turn in whole degrees from the angle to the next side that has a point (360 when none has).
    int32_t GetNextStopAngle(int32_t angle) const;
    std::shared_ptr<CPathpoint> GetNextStopPathpoint(int32_t angle) const;
    // Every side point closed but the one the rotator points at.
    void UpdateConnections();
    void FinishTurn();
    // The click's turn, as the widget's click starts it.
    void StartTurn();
    // Back to the start angle, a running turn completed first.
    void ResetToStart();

    void Update(float frameTime) override;
    void OnLoad() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void OnPropertyChange(const CClassField* field) override;

private:
    friend class CBlocksMinigame;
    void EndTurn();
    void SanitizeAngles();
    // The side a whole-degree angle points at, or kSideCount for one between sides.
    static ESide SideOf(int64_t degrees);
    reference_ptr<CPathpoint>& SideReference(ESide side);
    const reference_ptr<CPathpoint>& SideReference(ESide side) const
    {
        return const_cast<CBlocksRotator*>(this)->SideReference(side);
    }

    reference_ptr<CPathpoint> m_Top;
    reference_ptr<CPathpoint> m_Bottom;
    reference_ptr<CPathpoint> m_Left;
    reference_ptr<CPathpoint> m_Right;
    bool m_CounterClockwise = false;
    uint32_t m_StepsToChangeRotation = 0;
    int32_t m_RotatorStartAngle = 0;
    float m_AngleToRotate = 0.0f;
    int32_t m_RotatorAngle = 0;
    int32_t m_Cursor = 0;

    std::weak_ptr<CBlocksMinigame> m_Minigame;
    int64_t m_StepCounter = 0;
};

class CBlocksMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CBlocksMinigame, CBaseMinigame)

public:
    const std::vector<std::weak_ptr<CBlock>>& GetBlocks() const { return m_Blocks; }
    const std::vector<std::weak_ptr<CBlocksRotator>>& GetRotators() const { return m_Rotators; }
    const std::vector<std::weak_ptr<CPathpoint>>& GetPathpoints() const { return m_Pathpoints; }

    void CheckSolution();
    std::shared_ptr<CBlock> FindBlockOnPathpoint(const std::shared_ptr<CPathpoint>& point) const;
    bool IsBlockOverlapping(const CBlock& block) const;
    bool IsAnyRotatorTurning() const;
    // A drag moved a block: the move sound, when it is due.
    void PlayMoveSound() { PlayGameSound(m_MoveSound); }
    float GetSoundDuration() const { return m_SoundDuration; }
    bool HasMoveSound() const { return !m_MoveSound.empty(); }

    void InitializeGame() override;
    void FinishGame() override;
    void SkipGame() override;
    void ResetGame() override;
    void Destroy() override;

private:
    std::string m_MoveSound;
    float m_SoundDuration = 0.0f;

    std::vector<std::weak_ptr<CPathpoint>> m_Pathpoints;
    std::vector<std::weak_ptr<CBlock>> m_Blocks;
    std::vector<std::weak_ptr<CBlocksRotator>> m_Rotators;
};
} // namespace Tovra

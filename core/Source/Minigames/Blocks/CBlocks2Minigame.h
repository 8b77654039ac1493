#pragma once
// The second sliding-blocks puzzle: blocks are dragged through a network of path points along the shortest
// free route toward the point nearest the pointer, and turntables with up to four side points carry the block
// on one of their sides round to the next side. Of a turntable's side points only the one it rests at is
// open. Solved when a block comes to rest with every block on its own point at its own whole-degree turn.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/PathpointLinks.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CBlocks2Minigame;
class CPathpoint;

class CBlock2 : public CPanel
{
    TV_RTTI_CLASS(CBlock2, CPanel)

public:
    static constexpr const char* kCorrectSetEvent = "OnCorrectPathpointSet";
    static constexpr const char* kCorrectLeftEvent = "OnCorrectPathpointLeft";

    // A rotation in radians as whole degrees 0 ... 359, halves rounded up (0 for one that is no number).
    static int32_t NormalizedDegrees(float radians);
    int32_t GetNormalizedAngle() const { return NormalizedDegrees(GetRotation()); }

    void SetOwner(const std::shared_ptr<CBlocks2Minigame>& owner) { m_Owner = owner; }
    bool HasOwner() const { return !m_Owner.expired(); }
    std::shared_ptr<CPathpoint> GetCurrentPathpoint() const { return m_CurrentPathpoint.lock(); }
    void SetCurrentPathpoint(const std::shared_ptr<CPathpoint>& point);
    std::shared_ptr<CPathpoint> GetStartPathpoint() const { return m_StartPathpoint.lock(); }
    void SetStartPathpoint(const std::shared_ptr<CPathpoint>& point);
    std::shared_ptr<CPathpoint> GetCorrectPathpoint() const { return m_CorrectPathpoint.lock(); }
    void SetCorrectPathpoint(const std::shared_ptr<CPathpoint>& point);
    int32_t GetCorrectRotation() const { return m_CorrectRotation; }
    void SetCorrectRotation(int32_t degrees) { m_CorrectRotation = degrees; }
    int32_t GetStartRotation() const { return m_StartRotation; }
    void SetStartRotation(int32_t degrees) { m_StartRotation = degrees; }
    bool IsDragging() const { return m_Dragging; }
    bool IsMoving() const { return m_Moving; }

    bool IsCorrect() const;
    bool IsAtPathpoint(const CPathpoint* point) const { return m_CurrentPathpoint.lock().get() == point; }
    // Of the current point and its open neighbours, the one nearest the point (the current one on a tie).
    std::shared_ptr<CPathpoint> FindSnapPathpoint(const vec2& point) const;
    void NotifyPathpointChange(const std::shared_ptr<CPathpoint>& previous, int32_t previousDegrees);
    // One frame of a rotator's turn about its centre; on its last frame the block takes the point given.
    void RotateWithRotator(float angle, const vec2& rotatorPosition, const std::shared_ptr<CPathpoint>& landing);
    void PlaceOnSolution();
    void ResetToStart();
    void MoveBlock(float frameTime);

    void Update(float frameTime) override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void OnLoad() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override { DragEnd(gesture); }
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    void PlaceOn(const std::shared_ptr<CPathpoint>& point, int32_t degrees);

    reference_ptr<CPathpoint> m_StartPathpoint;
    reference_ptr<CPathpoint> m_CorrectPathpoint;
    int32_t m_CorrectRotation = 0;
    reference_ptr<CPathpoint> m_NextPathpoint;
    float m_AngleToRotate = 0.0f;
    reference_ptr<CPathpoint> m_CurrentPathpoint;
    int32_t m_StartRotation = 0;
    int32_t m_OverCursor = 0;

    std::weak_ptr<CBlocks2Minigame> m_Owner;
    bool m_Dragging = false;
    bool m_Moving = false;
    vec2 m_DragPoint{0.0f, 0.0f};
    float m_SoundTimer = 1.0f;
};

class CBlocks2Rotator : public CPanel
{
    TV_RTTI_CLASS(CBlocks2Rotator, CPanel)

public:
    enum ESide : int32_t
    {
        kTop,
        kRight,
        kBottom,
        kLeft,
        kSideCount
    };

    void SetOwner(const std::shared_ptr<CBlocks2Minigame>& owner) { m_Owner = owner; }
    void SetSidePathpoint(ESide side, const std::shared_ptr<CPathpoint>& point);
    std::shared_ptr<CPathpoint> GetSidePathpoint(ESide side) const;
    int32_t GetRotatorAngle() const { return m_RotatorAngle; }
    void SetRotatorAngle(int32_t degrees) { m_RotatorAngle = degrees; }
    int32_t GetRotatorStartAngle() const { return m_RotatorStartAngle; }
    void SetRotatorStartAngle(int32_t degrees) { m_RotatorStartAngle = degrees; }
    float GetAngleToRotate() const { return m_AngleToRotate; }
    bool IsDragging() const { return m_Dragging; }
    bool IsTurning() const { return m_Dragging || m_AngleToRotate != 0.0f; }

    // Closes every side point but the one of the stop the rotator rests at, which it opens and returns.
    std::shared_ptr<CPathpoint> UpdateConnectedPathpoint();
    // Degrees (90 ... 360) to the next stop ahead of the angle that has a point; 360 when no side has one.
    int32_t GetRotationToNextStop(int32_t degrees) const;
    void RotateStep(float frameTime, bool instant);
    void Reset();

    void Update(float frameTime) override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void OnLoad() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    reference_ptr<CPathpoint>& SideReference(ESide side);
    const reference_ptr<CPathpoint>& SideReference(ESide side) const
    {
        return const_cast<CBlocks2Rotator*>(this)->SideReference(side);
    }

    reference_ptr<CPathpoint> m_Top;
    reference_ptr<CPathpoint> m_Bottom;
    reference_ptr<CPathpoint> m_Left;
    reference_ptr<CPathpoint> m_Right;
    int32_t m_RotatorStartAngle = 0;
    float m_AngleToRotate = 0.0f;
    int32_t m_RotatorAngle = 0;
    int32_t m_OverCursor = 0;

    std::weak_ptr<CBlocks2Minigame> m_Owner;
    bool m_Dragging = false;
    vec2 m_LastDragPoint{0.0f, 0.0f};
    float m_SoundTimer = 1.0f;
    float m_HighlightTimer = 0.0f;
};

class CBlocks2Minigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CBlocks2Minigame, CBaseMinigame)

public:
    static constexpr const char* kExploredNodeError = "Blocks2: trying to change distance for already explored node";

    size_t GetPathpointCount() const { return m_Pathpoints.size(); }
    const std::vector<std::weak_ptr<CBlock2>>& GetBlocks() const { return m_Blocks; }
    const std::vector<std::weak_ptr<CBlocks2Rotator>>& GetRotators() const { return m_Rotators; }

    std::shared_ptr<CPathpoint> FindNearestPathpoint(const vec2& point) const;
    void CalculatePath(const vec2& point, const CBlock2& block);
    std::shared_ptr<CPathpoint> GetNextPathpoint(const vec2& point, const CBlock2& block);
    vec2 GetNextPosition(const vec2& point, const CBlock2& block);
    static vec2 ClosestPointNearPathpoint(const vec2& point, const CPathpoint* pathpoint);
    void DropPathHead(const CPathpoint* point, const CBlock2& block);
    std::shared_ptr<CBlock2> FindBlockAtPathpoint(const CPathpoint* point) const;
    bool IsIdle() const;
    bool IsAnyRotatorTurning() const;
    bool IsBlockOverlapping(CBlock2& block) const;
    void CheckSolution();
    // A block left its point by other means than its own slide (a reset, a skip, a turntable): a route found
    // for it before starts from a point it no longer stands on.
    void ForgetPathOf(const CBlock2& block);

    // The cached route: the points still to enter, the first after the block's point first.
    size_t GetPathLength() const { return m_Path.size() - m_PathHead; }
    CPathpoint* GetPathEntry(size_t i) const { return m_Path[m_PathHead + i].get(); }
    const CPathpoint* GetPathTarget() const { return m_PathTarget.get(); }
    // How many times the search itself ran: a repeated ask for the same block and target reuses its route.
    uint64_t GetSearchCount() const { return m_SearchCount; }

    float GetBlockSpeed() const { return m_BlockSpeed; }
    void SetBlockSpeed(float speed) { m_BlockSpeed = speed; }
    bool UsesBlockSpeedDuringDrag() const { return m_UseSpeedDuringDrag; }
    void SetUseBlockSpeedDuringDrag(bool use) { m_UseSpeedDuringDrag = use; }
    const std::string& GetMoveSound() const { return m_MoveSound; }
    void SetMoveSound(const std::string& sound) { m_MoveSound = sound; }
    float GetSoundDuration() const { return m_SoundDuration; }
    void SetSoundDuration(float seconds) { m_SoundDuration = seconds; }
    const std::string& GetRotationSound() const { return m_RotationSound; }
    void SetRotationSound(const std::string& sound) { m_RotationSound = sound; }
    bool IsHighlightOn() const { return m_Highlight; }
    void SetHighlight(bool on) { m_Highlight = on; }
    float GetClickHighlightLength() const { return m_ClickHighlightLength; }

    void InitializeGame() override;
    void FinishGame() override;
    void SkipGame() override;
    void ResetGame() override;
    void Destroy() override;

private:
    void CancelGesture() const;
    // The search's table slot of a point, made on first sight (a neighbour outside the hierarchy's list too).
    int32_t SlotOf(CPathpoint* point);
    void RunSearch(CPathpoint* source, CPathpoint* target);

    float m_BlockSpeed = 300.0f;
    bool m_UseSpeedDuringDrag = false;
    std::string m_MoveSound;
    float m_SoundDuration = 0.0f;
    std::string m_RotationSound;
    float m_RotationSoundDuration = 0.0f;
    bool m_Highlight = false;
    float m_ClickHighlightLength = 0.5f;

    // With the object itself beside each reference: the nearest-point search reads every point at each ask.
    std::vector<SPathpointLink<CPathpoint>> m_Pathpoints;
    std::vector<std::weak_ptr<CBlock2>> m_Blocks;
    std::vector<std::weak_ptr<CBlocks2Rotator>> m_Rotators;

    std::shared_ptr<CBlock2> m_PathBlock;
    std::shared_ptr<CPathpoint> m_PathTarget;
    std::vector<std::shared_ptr<CPathpoint>> m_Path;
    size_t m_PathHead = 0;
    uint64_t m_SearchCount = 0;

    // The search's tables, kept between searches so that a search makes no allocation once they have grown.
    struct SOpenEntry
    {
        int64_t m_Key;
        int32_t m_Slot;
    };
    std::vector<const CPathpoint*> m_SlotKeys;
    std::vector<int32_t> m_SlotValues;
    std::vector<CPathpoint*> m_SlotPoints;
    std::vector<int64_t> m_Distance;
    std::vector<int32_t> m_Predecessor;
    // A slot's distance and predecessor hold for the search whose generation its stamp carries.
    std::vector<uint32_t> m_Stamp;
    std::vector<vec2> m_SlotPosition;
    uint32_t m_Generation = 0;
    std::vector<const CPathpoint*> m_Occupied;
    // Ordered by falling key, so that the smallest key is taken from the back.
    std::vector<SOpenEntry> m_Open;
};
} // namespace Tovra

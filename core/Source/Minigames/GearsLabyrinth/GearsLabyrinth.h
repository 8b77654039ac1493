#pragma once
// The first gears labyrinth: two handles the player drags along a graph of path points. A handle slides on
// its segment after the pointer, with an acceleration, a limit that shrinks near the pointer and a coast of
// two seconds after the release; at a segment's end it goes on along the segment at the reached point that
// lies nearest to the pointer. Gears sit on the graph: a handle passing from an outer point of a gear to its
// middle one makes the gear block both, turn by 90 degrees and fly the handle on to the other outer point.
// Blocked points stop the handles. The game ends through content's finish or a skip.
//
// All motion is measured in view coordinates, through the scene that shows the labyrinth.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/Core/MinigameGeometry.h"
#include "core/Source/Minigames/GearsLabyrinth/GLPathpoint.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CGearsLabyrinthHandle : public CMinigameObject
{
    TV_RTTI_CLASS(CGearsLabyrinthHandle, CMinigameObject)

public:
    bool IsDragging() const { return m_Dragging; }
    bool WasDragged() const { return m_WasDragged; }
    const vec2& GetRestPoint() const { return m_RestPoint; }
    void SetRestPoint(const vec2& point) { m_RestPoint = point; }
    // Where the handle is pulled: the last drag position once a drag began, before that its rest point.
    vec2 GetDragTarget() const { return m_WasDragged ? GetLastPointerPosition() : m_RestPoint; }
    std::shared_ptr<CGLPathpoint> GetSkipPathpoint() const { return m_SkipPathpoint.lock(); }
    void SetSkipPathpoint(const std::shared_ptr<CGLPathpoint>& point)
    {
        m_SkipPathpoint = reference_ptr<CGLPathpoint>(point);
    }
    void MoveToSkipPathpoint();

    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    // Only drags, whatever the gesture switches say; the minigame moves the handle, never the drag itself.
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    reference_ptr<CGLPathpoint> m_SkipPathpoint;
    bool m_Dragging = false;
    bool m_WasDragged = false;
    vec2 m_RestPoint{0.0f, 0.0f};
};

class CGearsLabyrinthGear : public CPanel
{
    TV_RTTI_CLASS(CGearsLabyrinthGear, CPanel)

public:
    static constexpr float kRotationDuration = 0.5f;

    virtual void RotateLeft90();
    virtual void RotateRight90();
    virtual void RotateLeft45();
    virtual void RotateRight45();
    void ChangeDirectionOfNextRotation() { m_ChangeDirection = true; }
    // The point a handle that moved from `from` to `to` must fly to; empty when this gear does not send it.
    std::shared_ptr<CGLPathpoint> CheckPath(const std::shared_ptr<CGLPathpoint>& from,
                                            const std::shared_ptr<CGLPathpoint>& to);
    // The end of a turn: the angle event, then the marked points unblocked.
    void CheckSolution();
    // The skip's end of a turn: no events, the angle content asked for.
    void ApplySkipRotation();

    bool IsRotating() const { return m_Rotating; }
    int32_t GetCurrentSetting() const { return m_CurrentSetting; }
    void SetCurrentSetting(int32_t degrees) { m_CurrentSetting = degrees; }
    bool GetSetSkipRotation() const { return m_SetSkipRotation; }
    void SetPathpoints(const std::shared_ptr<CGLPathpoint>& first, const std::shared_ptr<CGLPathpoint>& middle,
                       const std::shared_ptr<CGLPathpoint>& last);
    void SetPathpointToBlock(const std::shared_ptr<CGLPathpoint>& point)
    {
        m_PathpointToBlock = reference_ptr<CGLPathpoint>(point);
    }
    void SetSkipRotation(bool set, int32_t degrees)
    {
        m_SetSkipRotation = set;
        m_SkipRotation = degrees;
    }
    void SetUnblockAutomatically(bool unblock) { m_UnblockAutomatically = unblock; }
    bool GetUnblockAfter1() const { return m_Unblock1; }
    bool GetUnblockAfter3() const { return m_Unblock3; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void OnLoad() override;

private:
    enum class ETurn
    {
        Left90,
        Right90,
        Left45,
        Right45,
    };
    void RequestTurn(ETurn turn);
    void UnblockPair(const reference_ptr<CGLPathpoint>& outer, const char* line);

    reference_ptr<CGLPathpoint> m_PathpointToBlock;
    int32_t m_CurrentSetting = 0;
    reference_ptr<CGLPathpoint> m_Pathpoint1;
    reference_ptr<CGLPathpoint> m_Pathpoint2;
    reference_ptr<CGLPathpoint> m_Pathpoint3;
    bool m_UnblockAutomatically = true;
    bool m_Unblock1 = false;
    bool m_Unblock3 = false;
    bool m_ChangeDirection = false;
    bool m_SetSkipRotation = false;
    int32_t m_SkipRotation = 0;

    bool m_Rotating = false;
    float m_RotationTime = 0.0f;
    float m_RotationDelta = 0.0f;
    float m_RotationStart = 0.0f;
};

class CGearsLabyrinthMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CGearsLabyrinthMinigame, CBaseMinigame)

public:
    // A link between two path points; its parameter runs from 0 at First to 1 at Second.
    struct SSegment
    {
        std::weak_ptr<CGLPathpoint> m_First;
        std::weak_ptr<CGLPathpoint> m_Second;
    };

    static constexpr int kHandleCount = 2;
    static constexpr float kCoastTime = 2.0f;
    static constexpr float kAcceleration = 800.0f;
    static constexpr float kSpeedScale = 200.0f;
    static constexpr float kSlowDistance = 20.0f;
    static constexpr float kSlowDivisor = 21.0f;
    static constexpr float kOvershootDamping = 1.2f;
    static constexpr float kShortestSegment = 1.0f;
    static constexpr float kRedirectFlightTime = 0.5f;

    // ---- Graph
    std::shared_ptr<SSegment> FindSegment(const CGLPathpoint* a, const CGLPathpoint* b) const;
    std::shared_ptr<SSegment> FindFirstSegmentAt(const CGLPathpoint* p) const;
    const std::vector<std::shared_ptr<SSegment>>& GetSegments() const { return m_Segments; }
    size_t GetPathpointCount() const { return m_Pathpoints.size(); }
    size_t GetGearCount() const { return m_Gears.size(); }

    // ---- Per handle, index 0 or 1
    std::shared_ptr<CGearsLabyrinthHandle> GetHandle(int n) const { return HandleField(n).lock(); }
    void SetHandle(int n, const std::shared_ptr<CGearsLabyrinthHandle>& handle)
    {
        HandleField(n) = reference_ptr<CGearsLabyrinthHandle>(handle);
    }
    void SetStartPathpoint(int n, const std::shared_ptr<CGLPathpoint>& point)
    {
        StartField(n) = reference_ptr<CGLPathpoint>(point);
    }
    std::shared_ptr<CGLPathpoint> GetCurrentPathpoint(int n) const { return CurrentField(n).lock(); }
    std::shared_ptr<CGLPathpoint> GetPreviousPathpoint(int n) const { return PreviousField(n).lock(); }
    std::shared_ptr<SSegment> GetCurrentSegment(int n) const { return m_CurrentSegment[n]; }
    float GetSpeed(int n) const { return m_Speed[n]; }
    bool IsInitializedMG() const { return m_IsInitialized; }

    // ---- Geometry, in view coordinates
    vec2 SceneToView(const vec2& point) { return m_View.SceneToView(*this, point); }
    vec2 ViewToScene(const vec2& point) { return m_View.ViewToScene(*this, point); }
    // Not clamped; 0 on a segment whose ends share a view point or that lost an end.
    float ProjectOnSegment(const vec2& viewPoint, const SSegment& segment);
    float MoveHandleAlongSegment(const std::shared_ptr<SSegment>& segment, float frameTime, int n);
    void PlaceHandleOnSegment(const SSegment& segment, float t, int n);
    void SwitchToBestSegment(int n);

    void Update(float frameTime) override;
    void OnLoad() override;
    void InitializeGame() override;
    void StartGame() override {}
    void SkipGame() override;

private:
    void CollectPathpoints();
    void BuildSegments();
    void CollectGears();
    void PlaceHandleAt(int n, const std::shared_ptr<CGLPathpoint>& point);
    void PinHandle(int n);

    // The saved references of handle n.
    reference_ptr<CGearsLabyrinthHandle>& HandleField(int n) { return n == 0 ? m_Handle1 : m_Handle2; }
    const reference_ptr<CGearsLabyrinthHandle>& HandleField(int n) const { return n == 0 ? m_Handle1 : m_Handle2; }
    reference_ptr<CGLPathpoint>& StartField(int n) { return n == 0 ? m_StartPathpoint1 : m_StartPathpoint2; }
    reference_ptr<CGLPathpoint>& CurrentField(int n) { return n == 0 ? m_CurrentPathpoint1 : m_CurrentPathpoint2; }
    const reference_ptr<CGLPathpoint>& CurrentField(int n) const
    {
        return n == 0 ? m_CurrentPathpoint1 : m_CurrentPathpoint2;
    }
    reference_ptr<CGLPathpoint>& PreviousField(int n) { return n == 0 ? m_PreviousPathpoint1 : m_PreviousPathpoint2; }
    const reference_ptr<CGLPathpoint>& PreviousField(int n) const
    {
        return n == 0 ? m_PreviousPathpoint1 : m_PreviousPathpoint2;
    }

    reference_ptr<CGearsLabyrinthHandle> m_Handle1;
    reference_ptr<CGearsLabyrinthHandle> m_Handle2;
    reference_ptr<CGLPathpoint> m_StartPathpoint1;
    reference_ptr<CGLPathpoint> m_StartPathpoint2;
    reference_ptr<CGLPathpoint> m_CurrentPathpoint1;
    reference_ptr<CGLPathpoint> m_PreviousPathpoint1;
    reference_ptr<CGLPathpoint> m_CurrentPathpoint2;
    reference_ptr<CGLPathpoint> m_PreviousPathpoint2;
    bool m_IsInitialized = false;

    std::vector<std::weak_ptr<CGLPathpoint>> m_Pathpoints;
    std::vector<std::shared_ptr<SSegment>> m_Segments;
    std::vector<std::weak_ptr<CGearsLabyrinthGear>> m_Gears;
    std::shared_ptr<SSegment> m_CurrentSegment[kHandleCount];
    float m_Speed[kHandleCount] = {0.0f, 0.0f};
    float m_DragTimer[kHandleCount] = {kCoastTime, kCoastTime};
    SSceneViewMapping m_View;
};
} // namespace Tovra

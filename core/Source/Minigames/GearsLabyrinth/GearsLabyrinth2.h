#pragma once
// The second gears labyrinth: handles the player drags along a graph of path points, travelling at one speed
// along the shortest route towards the segment nearest to the pointer. Moving a handle along a gear's
// activation segment turns the gear with the handle's progress; while a gear turns its spokes are cut off
// the graph, and when it stops it links the path points its spokes now point at. A gear drives other gears
// and scrubs scenarios through its connections. The game is solved when every handle stands on its goal.
//
// Speeds, distances and route costs are measured in view coordinates, the same on every screen.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/Core/MinigameGeometry.h"
#include "core/Source/Minigames/GearsLabyrinth/GLPathpoint.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CGearsLabyrinthGear2;
class CGearsLabyrinthMinigame2;
class CScenario;
class IDropDownList;

// A link of the graph; its progress runs from 0 at First to 1 at Second.
struct SGLSegment2
{
    std::weak_ptr<CGLPathpoint2> m_First;
    std::weak_ptr<CGLPathpoint2> m_Second;
    // The gear moving along the segment turns; empty for most segments.
    std::weak_ptr<CGearsLabyrinthGear2> m_ActivatedGear;
    // The gear's activation runs from Second to First.
    bool m_Reversed = false;
    // The route search's mark: the segment is a candidate while this equals the search's current stamp.
    uint32_t m_CandidateStamp = 0;

    // Scene units; 0 when an end has gone.
    float GetLength() const;
    bool HasEnd(const CGLPathpoint2* p) const;
    void SetEnds(const std::shared_ptr<CGLPathpoint2>& first, const std::shared_ptr<CGLPathpoint2>& second);
    // The ends while they live in their hierarchy, else null: for the searches, which compare and measure
    // many segments a frame and need no reference of their own.
    CGLPathpoint2* First() const { return Alive(m_First, m_FirstPoint); }
    CGLPathpoint2* Second() const { return Alive(m_Second, m_SecondPoint); }

private:
    static CGLPathpoint2* Alive(const std::weak_ptr<CGLPathpoint2>& end, CGLPathpoint2* point)
    {
        return !end.expired() && point->GetHierarchyPtr() != nullptr ? point : nullptr;
    }
    CGLPathpoint2* m_FirstPoint = nullptr;
    CGLPathpoint2* m_SecondPoint = nullptr;
};

class CGearsLabyrinthHandle2 : public CMinigameObject
{
    TV_RTTI_CLASS(CGearsLabyrinthHandle2, CMinigameObject)

public:
    static constexpr float kAtPointTolerance = 0.1f;

    void SetMinigame(const std::shared_ptr<CGearsLabyrinthMinigame2>& minigame) { m_Minigame = minigame; }
    void SetSegment(const std::shared_ptr<SGLSegment2>& segment);
    std::shared_ptr<SGLSegment2> GetSegment() const { return m_CurrentSegment.lock(); }
    // Runs the solution test when the point is the handle's goal.
    void SetCurrentPathpoint(const std::shared_ptr<CGLPathpoint2>& point);
    std::shared_ptr<CGLPathpoint2> GetCurrentPathpoint() const { return m_CurrentPathpoint.lock(); }
    const reference_ptr<CGLPathpoint2>& GetCurrentPathpointField() const { return m_CurrentPathpoint; }
    std::shared_ptr<CGLPathpoint2> GetStartPathpoint() const { return m_StartPathpoint.lock(); }
    std::shared_ptr<CGLPathpoint2> GetSkipPathpoint() const { return m_SkipPathpoint.lock(); }
    const reference_ptr<CGLPathpoint2>& GetSkipPathpointField() const { return m_SkipPathpoint; }
    std::shared_ptr<CGLPathpoint2> GetPrevPathpoint() const { return m_PrevPathpoint.lock(); }
    void SetPrevPathpoint(const std::shared_ptr<CGLPathpoint2>& point)
    {
        m_PrevPathpoint = reference_ptr<CGLPathpoint2>(point);
    }
    void SetPathpoints(const std::shared_ptr<CGLPathpoint2>& start, const std::shared_ptr<CGLPathpoint2>& skip)
    {
        m_StartPathpoint = reference_ptr<CGLPathpoint2>(start);
        m_SkipPathpoint = reference_ptr<CGLPathpoint2>(skip);
    }
    void MoveToSkipPathpoint();
    // The pointer while dragged, else where the handle stands.
    vec2 GetDragPosition();
    bool IsDragging() const { return m_Dragging; }

    void Update(float frameTime) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    bool IsHierarchyFastForwarding() const;
    bool IsNear(const std::shared_ptr<CGLPathpoint2>& point);
    void DriveGear();

    reference_ptr<CGLPathpoint2> m_StartPathpoint;
    reference_ptr<CGLPathpoint2> m_SkipPathpoint;
    reference_ptr<CGLPathpoint2> m_CurrentPathpoint;
    reference_ptr<CGLPathpoint2> m_PrevPathpoint;

    bool m_Dragging = false;
    std::weak_ptr<SGLSegment2> m_CurrentSegment;
    // Weak: the minigame owns its handles' lives, and a shared reference both ways would keep both alive.
    std::weak_ptr<CGearsLabyrinthMinigame2> m_Minigame;
};

// The start and end of a gear's activation segment, and how far the whole segment turns the gear.
class CGearsLabyrinthGear2ActivationSegment : public CHierarchyObject
{
    TV_RTTI_CLASS(CGearsLabyrinthGear2ActivationSegment, CHierarchyObject)

public:
    std::shared_ptr<CGLPathpoint2> GetStartPathpoint() const { return m_Start.lock(); }
    std::shared_ptr<CGLPathpoint2> GetEndPathpoint() const { return m_End.lock(); }
    float GetRotationAmount() const { return m_RotationAmount; }
    void Set(const std::shared_ptr<CGLPathpoint2>& start, const std::shared_ptr<CGLPathpoint2>& end, float amount)
    {
        m_Start = reference_ptr<CGLPathpoint2>(start);
        m_End = reference_ptr<CGLPathpoint2>(end);
        m_RotationAmount = amount;
    }

private:
    reference_ptr<CGLPathpoint2> m_Start;
    reference_ptr<CGLPathpoint2> m_End;
    float m_RotationAmount = 1.5707964f;
};

// The editor's choices for a new entry of the gear's two record lists ("Activation Segments", "Connected
// Gears"): "..." and the record's class with its descendants.
std::shared_ptr<IDropDownList> GearActivationSegmentClassDropDown();
std::shared_ptr<IDropDownList> GearConnectionClassDropDown();

// A gear or a scenario that follows this gear's turns, by a factor.
class CGearsLabyrinthGear2ConnectionData : public CHierarchyObject
{
    TV_RTTI_CLASS(CGearsLabyrinthGear2ConnectionData, CHierarchyObject)

public:
    std::shared_ptr<CGearsLabyrinthGear2> GetConnectedGear() const { return m_ConnectedGear.lock(); }
    std::shared_ptr<CScenario> GetScenario() const;
    float GetRotationMultiplier() const { return m_RotationMultiplier; }
    void Set(const std::shared_ptr<CGearsLabyrinthGear2>& gear, const std::shared_ptr<CScenario>& scenario,
             float multiplier);

private:
    reference_ptr<CGearsLabyrinthGear2> m_ConnectedGear;
    reference_ptr<CScenario> m_Scenario;
    float m_RotationMultiplier = 1.0f;
};

class CGearsLabyrinthGear2 : public CPanel
{
    TV_RTTI_CLASS(CGearsLabyrinthGear2, CPanel)

public:
    // A spoke this close to a path point's direction links it.
    static constexpr float kLinkTolerance = 0.0872665f;

    struct SActivation
    {
        std::shared_ptr<CGLPathpoint2> m_Start;
        std::shared_ptr<CGLPathpoint2> m_End;
    };

    void SetMinigame(const std::shared_ptr<CGearsLabyrinthMinigame2>& minigame) { m_Minigame = minigame; }
    std::vector<SActivation> GetActivationSegments() const;
    // In play, made on first need when the gear has connected points.
    std::shared_ptr<CGLPathpoint2> GetCenterPathpoint();
    void ConnectPaths();
    void DisconnectPaths();
    void StartRotation(float progress);
    void EndRotation();
    void SetRotationProgress(float progress, const SGLSegment2& segment);
    void ApplyRotation(float amount, float progress);
    void ClearPropagationMark() { m_PropagationMark = false; }

    // The direction of v from straight up, clockwise, in 0 .. 2π.
    static float DirectionAngle(const vec2& v);

    bool IsDuringRotation() const { return m_DuringRotation; }
    float GetLastRotation() const { return m_LastRotation; }
    bool GetRotateOnSkip() const { return m_RotateOnSkip; }
    float GetSkipRotation() const { return m_SkipRotation; }
    void SetSkipRotation(bool rotate, float rotation)
    {
        m_RotateOnSkip = rotate;
        m_SkipRotation = rotation;
    }
    // The skip's end of a phase: no events, the angle content asked for.
    void ApplySkipRotation();
    void SetPaths(const std::vector<float>& angles, const std::vector<std::shared_ptr<CGLPathpoint2>>& points);
    void SetRotationSound(const std::string& sound, float length)
    {
        m_RotationSound = sound;
        m_SoundLength = length;
    }

    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    template <class T>
    void CollectChildren(const SFieldHandle& field, std::vector<std::shared_ptr<T>>& out) const;
    bool IsDataOnlyHierarchy() const;
    void SanitizeSettings();

    std::vector<float> m_InputPathAngles;
    std::vector<reference_ptr<CGLPathpoint2>> m_ConnectedPathpoints;
    bool m_RotateOnSkip = false;
    float m_SkipRotation = 0.0f;
    std::string m_RotationSound;
    float m_SoundLength = 1.0f;
    bool m_DuringRotation = false;
    float m_LastRotation = 0.0f;
    reference_ptr<CGLPathpoint2> m_CenterPathpoint;

    std::weak_ptr<CGearsLabyrinthMinigame2> m_Minigame;
    bool m_RotatingForward = true;
    bool m_RotationSoundPending = false;
    float m_SoundTimer = 0.0f;
    bool m_PropagationMark = false;
};

class CGearsLabyrinthMinigame2 : public CBaseMinigame
{
    TV_RTTI_CLASS(CGearsLabyrinthMinigame2, CBaseMinigame)

public:
    // ---- Graph
    void AddSegment(const std::shared_ptr<CGLPathpoint2>& a, const std::shared_ptr<CGLPathpoint2>& b);
    void RemoveSegment(const std::shared_ptr<CGLPathpoint2>& a, const std::shared_ptr<CGLPathpoint2>& b);
    std::shared_ptr<SGLSegment2> FindSegment(const CGLPathpoint2* a, const CGLPathpoint2* b) const;
    std::shared_ptr<SGLSegment2> FindFirstSegmentAt(const CGLPathpoint2* p) const;
    const std::vector<std::shared_ptr<SGLSegment2>>& GetSegments() const { return m_Segments; }
    size_t GetPathpointCount() const { return m_Pathpoints.size(); }
    void AddHandle(const std::shared_ptr<CGearsLabyrinthHandle2>& handle) { m_Handles.emplace_back(handle); }
    void SetRequireManualFinish(bool manual) { m_RequireManualFinish = manual; }
    void SetVelocity(float velocity) { m_Velocity = velocity; }
    void SetSearchPathDistance(float distance) { m_SearchPathDistance = distance; }
    float GetVelocity() const { return m_Velocity; }
    float GetSearchPathDistance() const { return m_SearchPathDistance; }
    bool IsInitializedMG() const { return m_IsInitialized; }

    void CheckSolution();
    void ResetSearch();
    void ClearGearMarks();

    // ---- Route search
    std::shared_ptr<CGLPathpoint2> GetNextRouteTarget(CGearsLabyrinthHandle2& handle);
    std::shared_ptr<SGLSegment2> GetTargetSegment() const { return m_TargetSegment.lock(); }
    void UpdateRoute(CGearsLabyrinthHandle2& handle);
    void CollectNearbySegments(CGLPathpoint2* point, const SGLSegment2* fromSegment, float distance, float limit);
    void FindRoute(const std::shared_ptr<CGLPathpoint2>& from, const std::shared_ptr<CGLPathpoint2>& to,
                   const SGLSegment2* targetSegment);
    const std::vector<std::shared_ptr<CGLPathpoint2>>& GetRoute() const { return m_Route; }
    size_t GetCandidateCount() const { return m_CandidateSegments.size(); }
    bool IsCandidate(const SGLSegment2* segment) const;

    // ---- Geometry, in view coordinates
    vec2 SceneToView(const vec2& point) { return m_View.SceneToView(*this, point); }
    vec2 ViewToScene(const vec2& point) { return m_View.ViewToScene(*this, point); }
    // Clamped to 0 .. 1; 0 on a segment whose ends share a view point or that lost an end.
    float GetSegmentProgress(const vec2& viewPoint, const SGLSegment2& segment);
    float SceneLengthToView(float length) { return m_View.SceneLengthToView(*this, length); }

    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void FinishGame() override;
    void InitializeGame() override;
    void StartGame() override {}
    void SkipGame() override;

private:
    void CollectPathpoints();
    void GenerateSegments();
    void SanitizeSettings();

    std::vector<reference_ptr<CGearsLabyrinthHandle2>> m_Handles;
    bool m_IsInitialized = false;
    float m_Velocity = 400.0f;
    float m_SearchPathDistance = 150.0f;
    bool m_RequireManualFinish = false;

    std::vector<std::weak_ptr<CGLPathpoint2>> m_Pathpoints;
    std::vector<std::shared_ptr<SGLSegment2>> m_Segments;
    std::vector<std::weak_ptr<CGearsLabyrinthGear2>> m_Gears;
    // Kept in insertion order: the target choice's tie goes to the first examined, and an ordered walk keeps
    // that choice the same from run to run.
    std::vector<std::weak_ptr<SGLSegment2>> m_CandidateSegments;
    std::vector<std::shared_ptr<CGLPathpoint2>> m_Route;
    std::weak_ptr<SGLSegment2> m_TargetSegment;
    SSceneViewMapping m_View;

    // The route search's working state by graph index, kept between searches so that one allocates
    // nothing: the distances (-1: none yet), the predecessors (-1: none) and the queue, ordered by key from
    // the largest to the smallest so that the next node leaves from the back. Keys are unique and wide
    // enough that bumping one past a saturated distance cannot overflow.
    struct SQueued
    {
        int64_t m_Key;
        int32_t m_Node;
    };
    int32_t GraphIndex(const CGLPathpoint2* point) const;
    // The points of Pathpoints by graph index, for look-ups that only compare.
    std::vector<const CGLPathpoint2*> m_PathpointPointers;
    void Enqueue(int32_t node, int32_t distance);
    // The segments at each point of the graph, by graph index, in the order of Segments: a look-up by a
    // pair or by a point scans the few at one end instead of the whole list. Points outside the graph (none
    // once it is built) are looked up in the whole list.
    void IndexSegment(const std::shared_ptr<SGLSegment2>& segment);
    void UnindexSegment(const SGLSegment2* segment);
    std::vector<std::vector<std::shared_ptr<SGLSegment2>>> m_SegmentsAt;
    uint32_t m_CandidateStamp = 1;
    std::vector<int32_t> m_SearchDistances;
    std::vector<int32_t> m_SearchPredecessors;
    std::vector<SQueued> m_SearchQueue;
};
} // namespace Tovra

#pragma once
// A multi-flight flies itself, and whatever hangs below it (typically an icon), through a list of reference
// points given from code: the hint system and the invoke action clone a template, hand it the points and
// start it. It keeps markers on the first and last point, fires "OnStart" and "OnEnd", and removes itself
// once it has ended and nothing that depends on it still plays. The plain class never moves; the curve
// variants fly along a timeline sampled from Hermite segments, at a speed, with a start delay, an early
// warning before the end, waits at the points and scenarios driven by the progress.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"

namespace Tovra
{
class CPanel;
class CParticleEffect2D;
class CScenario;
class CWidget;

class CMultiFlight : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CMultiFlight, CHierarchyObject2D)

public:
    // An object held on one reference point while the flight runs (the circle flight's mid-point effects,
    // which are no widgets).
    struct SPinnedObject
    {
        uint32_t m_PointIndex = 0;
        reference_ptr<CHierarchyObject2D> m_Object;
    };

    virtual bool IsUsingLocalCoordinates() const { return m_UseLocalCoordinates; }
    // Moves the flight on by the frame time; false once it has reached its end (at once here).
    virtual bool Advance(float /*frameTime*/) { return false; }
    // False while a dependent scenario plays.
    virtual bool CanBeDestroyed();
    virtual void OnFlightStarted();
    virtual void FinishFlight();
    // Builds the path again when the change at the one-based point lies ahead of the flight.
    virtual void RebuildPath(uint32_t /*fromPoint*/) {}

    // Fewer than two usable points are refused (false, nothing changes); points that are not finite
    // numbers are left out.
    bool SetReferenceObjects(const std::vector<std::weak_ptr<CHierarchyObject2D>>& objects);
    bool SetReferencePositions(const std::vector<vec2>& positions);
    // Once; false on a second call and, firing nothing, while fewer than two points are set.
    bool Start();
    void SetReferenceIcon(const std::string& texture);
    void SetReferenceIconSize(float width, float height);
    // The one-based index of the last reference point that moved more than half a pixel, or 0.
    uint32_t UpdateReferencePositions();

    const std::vector<vec2>& GetReferencePositions() const { return m_ReferencePositions; }
    bool IsStarted() const { return m_Started; }
    bool IsFinished() const { return m_Finished; }
    void AddStartMarker(const std::shared_ptr<CWidget>& marker);
    void AddEndMarker(const std::shared_ptr<CWidget>& marker);
    void AddDependentObject(const std::shared_ptr<CHierarchyObject>& object);

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& groupPath,
                                                 bool& wholeValue) override;

protected:
    // Moves an object to a reference position by the coordinate rule: local positions are converted to
    // global ones first.
    void PlaceOnPoint(CHierarchyObject2D& object, const vec2& position);
    vec2 ReadReferencePosition(CHierarchyObject2D& object);
    void Raise(const char* event);
    void DestroySelf();

    std::vector<reference_ptr<CWidget>> m_StartMarkers;
    std::vector<reference_ptr<CWidget>> m_EndMarkers;
    std::vector<reference_ptr<CHierarchyObject>> m_DependentObjects;
    reference_ptr<CPanel> m_IconPanel;
    bool m_Started = false;
    bool m_Finished = false;
    bool m_UseLocalCoordinates = false;
    std::vector<std::weak_ptr<CHierarchyObject2D>> m_ReferenceObjects;
    std::vector<vec2> m_ReferencePositions;
    std::vector<SPinnedObject> m_PinnedObjects;
};

class CCurveMultiFlight : public CMultiFlight
{
    TV_RTTI_CLASS(CCurveMultiFlight, CMultiFlight)

public:
    // A control node of the path: kind 1 arrives at a reference point, kind 2 leaves one.
    struct SNode
    {
        vec2 m_Position;
        vec2 m_Tangent;
        int32_t m_Kind = 0;
    };
    // A segment is sampled once every 20 pixels of chord, at most this often.
    static constexpr uint32_t kMaxSamplesPerSegment = 4096;

    bool IsUsingLocalCoordinates() const override { return false; }
    bool Advance(float frameTime) override;
    void OnFlightStarted() override;
    void RebuildPath(uint32_t fromPoint) override;

    virtual void OnStartTimeReached();
    virtual void OnEndTimeReached();
    virtual void OnPointReached(uint32_t /*arrivedCount*/) {}
    virtual void OnPointLeft(uint32_t /*leftCount*/) {}
    virtual void BuildNodes(std::vector<SNode>& /*nodes*/) {}
    // May give the sample times between two points new values; false keeps them.
    virtual bool RetimeSegment(std::vector<float>& /*times*/) { return false; }

    const std::map<float, vec2>& GetTimeline() const { return m_Timeline; }
    const std::vector<float>& GetArrivalTimes() const { return m_ArrivalTimes; }
    const std::vector<float>& GetLeaveTimes() const { return m_LeaveTimes; }
    float GetClock() const { return m_Clock; }
    void SetMovementSpeed(float speed) { m_MovementSpeed = speed; }
    void SetStartTime(float seconds) { m_StartTime = seconds; }
    void SetEndTime(float seconds) { m_EndTime = seconds; }

protected:
    bool IsWaiting() const { return m_Waited < m_Wait; }

    float m_StartTime = 0.0f;
    float m_EndTime = 0.0f;
    float m_MovementSpeed = 650.0f;
    float m_Clock = 0.0f;
    float m_Waited = 0.0f;
    float m_Wait = 0.0f;
    float m_StartCountdown = 0.0f;
    uint32_t m_ArrivedCount = 0;
    uint32_t m_LeftCount = 0;
    bool m_StartTimeFired = false;
    bool m_EndTimeFired = false;
    std::map<float, vec2> m_Timeline;
    std::vector<float> m_ArrivalTimes;
    std::vector<float> m_LeaveTimes;
};

class CCurveScenarioMultiFlight : public CCurveMultiFlight
{
    TV_RTTI_CLASS(CCurveScenarioMultiFlight, CCurveMultiFlight)

public:
    void Update(float frameTime) override;
    void OnPointReached(uint32_t arrivedCount) override;
    void BuildNodes(std::vector<SNode>& nodes) override;
    bool RetimeSegment(std::vector<float>& times) override;

    // The inverse of 3u^2 - 2u^3 on [0, 1], piecewise linear over 21 samples.
    static float InverseSmoothstep(float y);

    void SetWaitDuration(float seconds) { m_WaitDuration = seconds; }
    void SetSmoothMove(bool smooth) { m_SmoothMove = smooth; }

private:
    void Drive(const reference_ptr<CScenario>& reference, float progress);

    float m_ExitDeviationAngle = 0.5f;
    float m_EntryDeviationAngle = -0.5f;
    float m_TangentMultiplier = 1.3f;
    float m_WaitDuration = 0.5f;
    bool m_SmoothMove = true;
    reference_ptr<CScenario> m_Starting;
    reference_ptr<CScenario> m_Ending;
    std::vector<reference_ptr<CScenario>> m_FlyingBetweenPoints;
    std::vector<reference_ptr<CScenario>> m_InsidePoints;
};
// The curve multi-flight that swings onto a circle around each further point, runs once round it and leaves
// for the next; particle effects go with it: a trail, a marker effect while it circles, a glow at each point
// and a one-shot effect cloned at every middle point and pinned there.
class CCurveCircleMultiFlight : public CCurveMultiFlight
{
    TV_RTTI_CLASS(CCurveCircleMultiFlight, CCurveMultiFlight)

public:
    // One circle of the path, around reference point i >= 1.
    struct SCircle
    {
        vec2 m_Centre;
        float m_Direction = 1.0f;
        float m_Radius = 0.0f;
        float m_Entry = 0.0f;
        float m_Exit = 0.0f;
    };

    void Update(float frameTime) override;
    bool CanBeDestroyed() override;
    void FinishFlight() override;
    void OnStartTimeReached() override;
    void OnPointReached(uint32_t arrivedCount) override;
    void OnPointLeft(uint32_t leftCount) override;
    void BuildNodes(std::vector<SNode>& nodes) override;

    // The circles the path runs round, as the last build made them.
    const std::vector<SCircle>& GetCircles() const { return m_Circles; }
    const std::vector<reference_ptr<CParticleEffect2D>>& GetSpawnedEffects() const { return m_SpawnedEffects; }
    void SetEffects(const std::shared_ptr<CParticleEffect2D>& main, const std::shared_ptr<CParticleEffect2D>& marker,
                    const std::shared_ptr<CParticleEffect2D>& glow, const std::shared_ptr<CParticleEffect2D>& midPoint);

private:
    void GiveLayer(CParticleEffect2D& effect);

    reference_ptr<CParticleEffect2D> m_MainFx;
    reference_ptr<CParticleEffect2D> m_MarkerFx;
    reference_ptr<CParticleEffect2D> m_GlowFx;
    reference_ptr<CParticleEffect2D> m_MidPointFx;
    std::vector<reference_ptr<CParticleEffect2D>> m_SpawnedEffects;
    float m_GlowTime = 0.5f;
    float m_GlowDelay = 0.0f;
    float m_MidPointDelay = 0.0f;
    float m_MiddleRadius = 40.0f;
    float m_LastRadius = 60.0f;
    float m_DeviationAngle = 0.5f;
    float m_TangentMultiplier = 1.3f;
    float m_MidPointCountdown = -1.0f;
    float m_GlowClock = 2.0f;
    bool m_Glowing = false;
    std::vector<SCircle> m_Circles;
};
} // namespace Tovra

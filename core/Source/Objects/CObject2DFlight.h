#pragma once
// The path of one flight of a 2-D object from a start point to an end point: a straight line, a straight line
// with a sideways sine swing, or a half circle. The object that flies holds the path, advances it every frame
// and drops it when it ends; the path places the object, fires "OnFlightUpdate" on the way and
// "OnFlightFinished" exactly on the end point.

#include <cstdint>
#include <memory>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class CHierarchyObject2D;

class CObject2DFlight
{
public:
    // "value" is the trip's time in seconds (type 0) or its speed in units a second (type 1).
    static constexpr int32_t kTypeDuration = 0;
    static constexpr int32_t kTypeSpeed = 1;

    virtual ~CObject2DFlight() = default;

    // Stores the trip and computes its duration; true, and running, when the duration is above 0.
    bool Start(CHierarchyObject2D* target, const vec2& start, const vec2& end, float value, bool absolute,
               int32_t type);
    // The point of the path at normalised time t (0 at the start, 1 at the end).
    virtual bool Evaluate(float t, vec2& position) const;
    virtual bool GetDuration(float& seconds) const;

    // Adds the frame time; places the target on the path, or finishes at the end.
    void Update(float frameTime);
    // Puts the target exactly on the end point and reports "OnFlightFinished" once; nothing when not running.
    void Finish();
    bool IsRunning() const { return m_Running; }
    float GetElapsedTime() const { return m_Elapsed; }
    float GetFlightDuration() const { return m_Duration; }
    bool IsAbsolute() const { return m_Absolute; }
    const vec2& GetStart() const { return m_Start; }
    const vec2& GetEnd() const { return m_End; }

protected:
    // The unit vector (d.y, -d.x) beside the trip; (0, 0) for a trip of length 0.
    vec2 Perpendicular() const;
    float TripLength() const;
    // The duration as the type gives it: "value" itself, or the path's length at the speed "value".
    bool DurationOver(float pathLength, float& seconds) const;

    std::weak_ptr<CHierarchyObject2D> m_Target;
    // Objects made outside a hierarchy have no shared owner; the raw pointer stands in for them.
    CHierarchyObject2D* m_RawTarget = nullptr;
    bool m_Running = false;
    vec2 m_Start{0.0f, 0.0f};
    vec2 m_End{0.0f, 0.0f};
    float m_Value = 0.0f;
    bool m_Absolute = false;
    int32_t m_Type = kTypeDuration;
    float m_Duration = 0.0f;
    float m_Elapsed = 0.0f;

private:
    CHierarchyObject2D* ResolveTarget(std::shared_ptr<CHierarchyObject2D>& keep) const;
    void Place(CHierarchyObject2D& target, const vec2& position) const;
};

// A straight trip with a sideways swing of sin(repetitions x pi x t) times the amplitude.
class CObject2DSinFlight : public CObject2DFlight
{
public:
    CObject2DSinFlight(float amplitude, int32_t repetitions) : m_Amplitude(amplitude), m_Repetitions(repetitions)
    {
    }
    bool Evaluate(float t, vec2& position) const override;
    bool GetDuration(float& seconds) const override;
    float GetAmplitude() const { return m_Amplitude; }

private:
    float m_Amplitude = 0.0f;
    int32_t m_Repetitions = 0;
};

// A half circle over the trip, bulging to the side of (d.y, -d.x).
class CObject2DCurveFlight : public CObject2DFlight
{
public:
    bool Evaluate(float t, vec2& position) const override;
    bool GetDuration(float& seconds) const override;
};
} // namespace Tovra

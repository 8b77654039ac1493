#pragma once
// A flight that moves a 2-D object along an interpolation over a time, raising "OnFlightUpdate" on every
// step and "OnFlightFinished" at the end. This form flies in a straight line; the animation subsystem adds
// curves and speeds by overriding the interpolation.

#include <cstdint>
#include <memory>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class CHierarchyObject2D;

class CObject2DFlight
{
public:
    virtual ~CObject2DFlight() = default;

    // True when the flight has a positive duration and runs.
    virtual bool Start(CHierarchyObject2D* owner, const vec2& from, const vec2& to, float timeOrSpeed,
                       int32_t mode, int32_t extra);
    // Writes the position with the absolute setter instead of the parent-relative one.
    void SetAbsolute(bool absolute) { m_Absolute = absolute; }
    bool IsAbsolute() const { return m_Absolute; }
    // The position at normalised time t in 0..1.
    virtual vec2 Interpolate(float t) const;
    virtual void Step(float frameTime);
    void Update(float frameTime) { Step(frameTime); }
    virtual bool IsRunning() const { return m_Running; }
    // Puts the owner at the end point and tells it the flight finished.
    virtual void Finish();
    void Stop() { Finish(); }
    float GetRemainingTime() const { return m_Duration - m_Elapsed; }

protected:
    void WritePosition(CHierarchyObject2D& target, const vec2& position) const;

    std::weak_ptr<CHierarchyObject2D> m_Target;
    CHierarchyObject2D* m_pOwner = nullptr;
    vec2 m_From{0.0f, 0.0f};
    vec2 m_To{0.0f, 0.0f};
    float m_Duration = 0.0f;
    float m_Elapsed = 0.0f;
    bool m_Running = false;
    bool m_Absolute = false;
};
} // namespace Tovra

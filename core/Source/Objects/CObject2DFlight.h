#pragma once
// A flight that moves a 2-D object from a start point to an end point over a time. The animation subsystem
// adds curves, speeds and modes behind the same operations; this form flies in a straight line at constant
// speed.

#include <cstdint>

#include "core/Source/NiloMath.h"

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
    // Moves the owner and fires its "OnFlightUpdate"; at the end tells the owner it finished.
    virtual void Update(float frameTime);
    virtual bool IsRunning() const { return m_Running; }
    // Puts the owner at the end point and tells it the flight finished.
    virtual void Finish();
    float GetRemainingTime() const { return m_Duration - m_Elapsed; }

protected:
    CHierarchyObject2D* m_pOwner = nullptr;
    vec2 m_From{0.0f, 0.0f};
    vec2 m_To{0.0f, 0.0f};
    float m_Duration = 0.0f;
    float m_Elapsed = 0.0f;
    bool m_Running = false;
};
} // namespace Tovra

/*
 * Moves one object along a path by elapsed time. Start stores the trip and asks GetDuration how
 * long it takes; Update then turns the elapsed time into a fraction of that duration, has Evaluate
 * turn the fraction into a point and places the target there. Once the fraction reaches 1, Finish
 * takes over. The sine and half-circle variants replace only Evaluate and GetDuration, so timing,
 * target lookup and events are shared.
 */
#include "core/Source/Objects/CObject2DFlight.h"

#include <cmath>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"

namespace Tovra
{
namespace
{
constexpr float kFlightPi = 3.1415927f;
constexpr float kFlightHalfPi = 1.5707964f;

float FlightLength(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

bool CObject2DFlight::Start(CHierarchyObject2D* target, const vec2& start, const vec2& end, float value,
                            bool absolute, int32_t type)
{
    m_RawTarget = target;
    m_Target = target != nullptr ? target->GetSelfAs<CHierarchyObject2D>() : nullptr;
    m_Start = start;
    m_End = end;
    m_Value = value;
    m_Absolute = absolute;
    m_Type = type;
    m_Duration = 0.0f;
    m_Elapsed = 0.0f;
    float duration = 0.0f;
    if (!GetDuration(duration))
        return false;
    m_Duration = duration;
    // A NaN duration is not above 0 either: such a flight would never end.
    if (!(m_Duration > 0.0f) || std::isinf(m_Duration))
        return false;
    m_Running = true;
    return true;
}

float CObject2DFlight::TripLength() const
{
    return FlightLength(m_End - m_Start);
}

vec2 CObject2DFlight::Perpendicular() const
{
    const vec2 d = m_End - m_Start;
    vec2 n{d.y, -d.x};
    const float length = FlightLength(n);
    // A trip of length 0 has no direction; the test avoids a division by zero and leaves the
    // sideways part of the curved paths at 0.
    if (length > 0.0f)
        n = n * (1.0f / length);
    else
        n = vec2{0.0f, 0.0f};
    return n;
}

bool CObject2DFlight::Evaluate(float t, vec2& position) const
{
    position = m_Start + (m_End - m_Start) * t;
    return true;
}

bool CObject2DFlight::DurationOver(float pathLength, float& seconds) const
{
    if (m_Type == kTypeDuration)
    {
        seconds = m_Value;
        return true;
    }
    // Written as a negated comparison so that a NaN speed is refused along with zero and negative
    // ones. At speed 150 a path of 300 units takes 300 / 150 = 2 seconds.
    if (m_Type != kTypeSpeed || !(m_Value > 0.0f))
        return false;
    seconds = pathLength / m_Value;
    return true;
}

bool CObject2DFlight::GetDuration(float& seconds) const
{
    return DurationOver(TripLength(), seconds);
}

bool CObject2DSinFlight::Evaluate(float t, vec2& position) const
{
    // With amplitude 10 and 2 repetitions the swing is 10 at t = 0.25, 0 at t = 0.5 and -10 at t =
    // 0.75. Because the repetitions are whole, it is back at about 0 when t reaches 1.
    const float swing = m_Amplitude * std::sin(static_cast<float>(m_Repetitions) * kFlightPi * t);
    position = m_Start + (m_End - m_Start) * t + Perpendicular() * swing;
    return true;
}

bool CObject2DSinFlight::GetDuration(float& seconds) const
{
    // An estimate of the wave's length: each half wave adds about root 2 times the amplitude.
    return DurationOver(std::sqrt(2.0f) * std::abs(m_Amplitude) * static_cast<float>(m_Repetitions) + TripLength(),
                        seconds);
}

bool CObject2DCurveFlight::Evaluate(float t, vec2& position) const
{
    const vec2 half = (m_End - m_Start) * 0.5f;
    const float radius = FlightLength(half);
    const vec2 centre = m_Start + half;
    // The angle runs from -pi/2 to pi/2. From (0, 0) to (100, 0) the radius is 50 and the
    // perpendicular (0, -1): t = 0 gives the start, t = 0.5 gives (50, -50) and t = 1 gives the
    // end.
    const float angle = kFlightPi * t - kFlightHalfPi;
    position = centre + half * std::sin(angle) + Perpendicular() * (std::cos(angle) * radius);
    return true;
}

bool CObject2DCurveFlight::GetDuration(float& seconds) const
{
    return DurationOver(TripLength() * 0.5f * kFlightPi, seconds);
}

CHierarchyObject2D* CObject2DFlight::ResolveTarget(std::shared_ptr<CHierarchyObject2D>& keep) const
{
    keep = m_Target.lock();
    if (keep)
        return keep.get();
    // A target that had a shared owner and lost it is gone; one that never had one is used as given.
    const bool hadOwner = m_Target.owner_before(std::weak_ptr<CHierarchyObject2D>{}) ||
                          std::weak_ptr<CHierarchyObject2D>{}.owner_before(m_Target);
    // An expired weak pointer still orders differently from an empty one, which is how a lost
    // owner is told from one that never existed.
    return hadOwner ? nullptr : m_RawTarget;
}

void CObject2DFlight::Place(CHierarchyObject2D& target, const vec2& position) const
{
    if (m_Absolute)
        target.SetPositionAbsolute(position);
    else
        target.SetPosition(position);
}

void CObject2DFlight::Update(float frameTime)
{
    // Holds a shared target alive until the call returns, even if an event handler drops the last
    // other reference to it.
    std::shared_ptr<CHierarchyObject2D> keep;
    CHierarchyObject2D* target = ResolveTarget(keep);
    if (!m_Running || target == nullptr)
        return;
    m_Elapsed += frameTime;
    const float x = m_Elapsed / m_Duration;
    if (x >= 1.0f)
    {
        // The last frame goes to Finish instead of Evaluate, so a long frame cannot overshoot the
        // end, and no "OnFlightUpdate" is fired for it.
        Finish();
        return;
    }
    vec2 position{0.0f, 0.0f};
    Evaluate(x, position);
    Place(*target, position);
    // Built once: the name would otherwise be made afresh for every flying object every frame.
    static const std::string s_OnFlightUpdate = "OnFlightUpdate";
    target->FireEvent(s_OnFlightUpdate);
}

void CObject2DFlight::Finish()
{
    if (!m_Running)
        return;
    // Cleared before the target is notified, so a handler that calls Finish again returns at the
    // check above.
    m_Running = false;
    std::shared_ptr<CHierarchyObject2D> keep;
    CHierarchyObject2D* target = ResolveTarget(keep);
    if (target == nullptr)
        return;
    Place(*target, m_End);
    target->NotifyFlightFinished();
}
} // namespace Tovra

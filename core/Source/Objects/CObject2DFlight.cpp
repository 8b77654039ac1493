#include "core/Source/Objects/CObject2DFlight.h"

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"

namespace Tovra
{
bool CObject2DFlight::Start(CHierarchyObject2D* owner, const vec2& from, const vec2& to, float timeOrSpeed,
                            int32_t /*mode*/, int32_t /*extra*/)
{
    m_pOwner = owner;
    m_Target = owner != nullptr ? owner->GetSelfAs<CHierarchyObject2D>() : nullptr;
    m_From = from;
    m_To = to;
    m_Duration = timeOrSpeed;
    m_Elapsed = 0.0f;
    m_Running = owner != nullptr && m_Duration > 0.0f;
    if (m_Running)
        WritePosition(*owner, from);
    return m_Running;
}

vec2 CObject2DFlight::Interpolate(float t) const
{
    return m_From + (m_To - m_From) * t;
}

void CObject2DFlight::WritePosition(CHierarchyObject2D& target, const vec2& position) const
{
    if (m_Absolute)
    {
        target.SetPositionAbsolute(position);
    }
    else
    {
        target.SetPosition(position);
    }
}

// The owner is reached through a weak reference when it was made by the hierarchy, so a flight that
// outlives its object does nothing; owners built outside one are used as given.
static CHierarchyObject2D* Resolve(const std::weak_ptr<CHierarchyObject2D>& target, CHierarchyObject2D* owner,
                                   std::shared_ptr<CHierarchyObject2D>& keep)
{
    keep = target.lock();
    if (keep)
        return keep.get();
    return target.owner_before(std::weak_ptr<CHierarchyObject2D>{}) ||
                   std::weak_ptr<CHierarchyObject2D>{}.owner_before(target)
               ? nullptr
               : owner;
}

void CObject2DFlight::Step(float frameTime)
{
    std::shared_ptr<CHierarchyObject2D> keep;
    CHierarchyObject2D* target = Resolve(m_Target, m_pOwner, keep);
    if (!m_Running || target == nullptr)
        return;
    m_Elapsed += frameTime;
    const float t = m_Elapsed / m_Duration;
    if (t >= 1.0f)
    {
        Finish();
        return;
    }
    vec2 position{0.0f, 0.0f};
    position = Interpolate(t);
    WritePosition(*target, position);
    target->FireEvent("OnFlightUpdate");
}

void CObject2DFlight::Finish()
{
    std::shared_ptr<CHierarchyObject2D> keep;
    CHierarchyObject2D* target = Resolve(m_Target, m_pOwner, keep);
    if (!m_Running || target == nullptr)
        return;
    m_Running = false;
    m_Elapsed = m_Duration;
    WritePosition(*target, m_To);
    target->NotifyFlightFinished();
}
} // namespace Tovra

#include "core/Source/Objects/CObject2DFlight.h"

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"

namespace Tovra
{
bool CObject2DFlight::Start(CHierarchyObject2D* owner, const vec2& from, const vec2& to, float timeOrSpeed,
                            int32_t /*mode*/, int32_t /*extra*/)
{
    m_pOwner = owner;
    m_From = from;
    m_To = to;
    m_Duration = timeOrSpeed;
    m_Elapsed = 0.0f;
    m_Running = owner != nullptr && m_Duration > 0.0f;
    if (m_Running)
        owner->SetPosition(from);
    return m_Running;
}

void CObject2DFlight::Update(float frameTime)
{
    if (!m_Running || m_pOwner == nullptr)
        return;
    m_Elapsed += frameTime;
    if (m_Elapsed >= m_Duration)
    {
        Finish();
        return;
    }
    const float progress = m_Elapsed / m_Duration;
    m_pOwner->SetPosition(m_From + (m_To - m_From) * progress);
    m_pOwner->FireEvent("OnFlightUpdate");
}

void CObject2DFlight::Finish()
{
    if (!m_Running || m_pOwner == nullptr)
        return;
    m_Running = false;
    m_Elapsed = m_Duration;
    m_pOwner->SetPosition(m_To);
    m_pOwner->NotifyFlightFinished();
}
} // namespace Tovra

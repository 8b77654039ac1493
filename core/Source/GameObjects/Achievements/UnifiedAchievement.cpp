/*
 * Presents a list of service handles as one achievement, with the list's order choosing the handle
 * that answers and null entries passed over.
 */
#include "core/Source/GameObjects/Achievements/UnifiedAchievement.h"

namespace Tovra
{
std::shared_ptr<UnifiedAchievement> UnifiedAchievement::Create(const Handles& handles)
{
    auto unified = std::make_shared<UnifiedAchievement>();
    // A refused object is dropped at once; its destructor then walks an empty list and releases
    // nothing.
    return unified->SetHandles(handles) ? unified : nullptr;
}

UnifiedAchievement::~UnifiedAchievement()
{
    for (const std::shared_ptr<IAchievement>& handle : m_Handles)
    {
        if (std::shared_ptr<IAchievementsService> service = handle ? handle->GetService() : nullptr)
            service->ReleaseAchievement(handle);
    }
}

bool UnifiedAchievement::SetHandles(const Handles& handles)
{
    if (handles.empty())
        return false;
    m_Handles = handles;
    return true;
}

std::shared_ptr<IAchievementsService> UnifiedAchievement::GetService() const
{
    // No later handle stands in for a null first one. With {null, B} this returns null,
    // IsCompleted gives false and GetProgress 0, while SetProgress still reaches B.
    return m_Handles.empty() || !m_Handles.front() ? nullptr : m_Handles.front()->GetService();
}

bool UnifiedAchievement::IsCompleted() const
{
    return !m_Handles.empty() && m_Handles.front() && m_Handles.front()->IsCompleted();
}

void UnifiedAchievement::SetProgress(float progress)
{
    for (const std::shared_ptr<IAchievement>& handle : m_Handles)
    {
        if (handle)
            handle->SetProgress(progress);
    }
}

float UnifiedAchievement::GetProgress() const
{
    return m_Handles.empty() || !m_Handles.front() ? 0.0f : m_Handles.front()->GetProgress();
}
} // namespace Tovra

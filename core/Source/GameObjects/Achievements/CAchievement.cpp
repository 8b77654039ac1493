#include "core/Source/GameObjects/Achievements/CAchievement.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CAchievement, 0)
TV_RTTI_IMPLEMENT(CCollectible, 0)

bool CAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Progress", &CAchievement::m_Progress));
    return true;
}

bool CCollectible::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

void CAchievement::SetProgress(float progress, bool force)
{
    // A NaN from a damaged save or a division counts as no progress instead of passing the clamp.
    const float value = progress == progress ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    if (value <= m_Progress && !force)
        return;
    m_Progress = value;
    OnProgressChanged();
}

void CAchievement::SetParent(CHierarchyObject* parent)
{
    CHierarchyObject::SetParent(parent);
    if (parent != nullptr)
        RegisterWithContainer();
}

void CAchievement::OnLoad()
{
    CHierarchyObject::OnLoad();
    RegisterWithContainer();
}

void CAchievement::RegisterWithContainer()
{
    if (m_Registered)
        return;
    for (std::shared_ptr<CHierarchyObject> above = GetParent(); above; above = above->GetParent())
    {
        if (auto container = DynamicCast<CAchievementContainer>(above))
        {
            container->AddAchievement(GetSelfAs<CAchievement>());
            m_Registered = true;
            return;
        }
    }
}

void CAchievementContainer::AddAchievement(std::shared_ptr<CAchievement> achievement)
{
    if (!achievement)
        return;
    m_Achievements.push_back(achievement);
    if (achievement->TestFlag1())
        m_LiveAchievements.push_back(achievement);
    achievement.reset();
}
} // namespace Tovra

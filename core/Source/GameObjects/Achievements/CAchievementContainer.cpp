#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IAchievementSink.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CAchievementContainer, 0)
TV_RTTI_IMPLEMENT(CServiceNotificationPositionPair, 0)

bool CAchievementContainer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CServiceNotificationPositionPair::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Service", &CServiceNotificationPositionPair::m_ServiceKind));
    type->AddField(CreateField("", "Position", &CServiceNotificationPositionPair::m_Position));
    return true;
}

int32_t CAchievementContainer::NotifyAchievements(const SAchievementEvent&)
{
    return kTaken;
}

void CAchievementContainer::OnCreate(bool loading)
{
    CHierarchyObject::OnCreate(loading);
    Register(true);
}

void CAchievementContainer::OnLoad()
{
    CHierarchyObject::OnLoad();
    Register(true);
}

void CAchievementContainer::Destroy()
{
    Register(false);
    CHierarchyObject::Destroy();
}

void CAchievementContainer::Register(bool present)
{
    std::shared_ptr<IHierarchyProject> project = GetProject();
    std::shared_ptr<IAchievementSink> sink = project ? project->GetAchievements() : nullptr;
    if (!sink)
        return;
    if (present)
    {
        sink->SetContainer(GetSelfAs<CAchievementContainer>());
    }
    else if (sink->GetContainer().get() == this)
    {
        // A newer container may have registered already while this one is being replaced.
        sink->SetContainer(nullptr);
    }
}
} // namespace Tovra

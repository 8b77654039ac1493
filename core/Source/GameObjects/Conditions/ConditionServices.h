#pragma once
// What the conditions on game state read: the profile manager and its active player, and the project that
// owns a condition's hierarchy. Each answers empty when the service is missing.

#include <memory>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"

namespace Tovra
{
inline std::shared_ptr<CProfile> ConditionActiveProfile()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    return profiles ? profiles->GetActiveProfile() : nullptr;
}

inline std::shared_ptr<CProject> ConditionProject(const CHierarchyObject& condition)
{
    return std::dynamic_pointer_cast<CProject>(condition.GetProject());
}
} // namespace Tovra

#pragma once
// What the online-service actions share: the engine's feature pack and the guards that keep a
// fast-forwarded game from reaching any service.

#include <memory>

#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra::FeaturePackActions
{
inline std::shared_ptr<IFeaturePack> Pack()
{
    return SceneServices().m_FeaturePack;
}

// The object's own hierarchy runs the game forward; an object outside any hierarchy never skips.
inline bool HierarchyFastForwards(const CHierarchy* hierarchy)
{
    return hierarchy != nullptr && hierarchy->IsFastForwarding();
}

// The same, or the object's project plays itself forward.
inline bool GameFastForwards(const CHierarchyObject& object, const CHierarchy* hierarchy)
{
    if (hierarchy == nullptr)
        return false;
    if (hierarchy->IsFastForwarding())
        return true;
    const std::shared_ptr<IHierarchyProject> project = object.GetProject();
    return project && project->IsFastForward();
}
} // namespace Tovra::FeaturePackActions

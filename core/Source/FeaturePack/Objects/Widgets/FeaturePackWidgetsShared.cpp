/*
 * Answers what page widgets ask about the object they belong to: which rectangle of its 2-D scene
 * applies, and whether its hierarchy is the project's active one. Both rectangle calls go through
 * one scene lookup and leave the output untouched when it finds none; the hierarchy test builds on
 * the project lookup.
 */
#include "core/Source/FeaturePack/Objects/Widgets/FeaturePackWidgetsShared.h"

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/ProjectObjects/Project/CProject.h"

namespace Tovra
{
namespace
{
std::shared_ptr<CBaseScene2D> FindScene(const CHierarchyObject& object)
{
    return DynamicCast<CBaseScene2D>(object.GetScene());
}
} // namespace

bool FindCoveredSceneRect(const CHierarchyObject& object, rect& covered)
{
    const std::shared_ptr<CBaseScene2D> scene = FindScene(object);
    if (!scene)
        return false;
    const vec2 size = scene->GetNativeResolution();
    covered = rect{0.0f, 0.0f, size.x, size.y};
    return true;
}

bool FindVisibleSceneRect(const CHierarchyObject& object, rect& visible)
{
    const std::shared_ptr<CBaseScene2D> scene = FindScene(object);
    if (!scene)
        return false;
    visible = scene->GetVisibleRect();
    return true;
}

std::shared_ptr<CProject> FindProjectOf(const CHierarchyObject& object)
{
    return std::dynamic_pointer_cast<CProject>(object.GetProject());
}

bool IsInActiveHierarchy(const CHierarchyObject& object)
{
    const std::shared_ptr<CProject> project = FindProjectOf(object);
    if (!project)
        return false;
    const std::shared_ptr<IHierarchy> active = project->GetActiveHierarchy();
    const std::shared_ptr<CHierarchy> own = object.GetHierarchy();
    // Both sides are compared by address as IHierarchy pointers; a null on either side counts as
    // not active.
    return active && own && active.get() == static_cast<IHierarchy*>(own.get());
}
} // namespace Tovra

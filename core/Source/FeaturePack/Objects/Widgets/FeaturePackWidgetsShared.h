#pragma once
// What the feature pack's page widgets share: the rectangle of the 2-D scene they cover, the project whose
// dialog events they follow, and whether the hierarchy is the project's active one.

#include <memory>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class CHierarchyObject;
class CProject;

// The scene's rectangle (left, top, right, bottom) from its origin over its native resolution; false when
// no 2-D scene holds the object.
bool FindCoveredSceneRect(const CHierarchyObject& object, rect& covered);
// The scene's visible rectangle; false when no 2-D scene holds the object.
bool FindVisibleSceneRect(const CHierarchyObject& object, rect& visible);
std::shared_ptr<CProject> FindProjectOf(const CHierarchyObject& object);
// Whether the project's active hierarchy is the object's own.
bool IsInActiveHierarchy(const CHierarchyObject& object);
} // namespace Tovra

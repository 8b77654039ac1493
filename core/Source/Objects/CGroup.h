#pragma once
// A plain node that bundles other objects under one name; it adds nothing to the hierarchy object.

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CGroup : public CHierarchyObject
{
    TV_RTTI_CLASS(CGroup, CHierarchyObject)
};
} // namespace Tovra

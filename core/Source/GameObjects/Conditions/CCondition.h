#pragma once
// A test of game state placed in a condition list of an object. The conditions subsystem adds the kinds.

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CCondition : public CHierarchyObject
{
    TV_RTTI_CLASS(CCondition, CHierarchyObject)

public:
    virtual bool IsFulfilled() { return false; }
};
} // namespace Tovra

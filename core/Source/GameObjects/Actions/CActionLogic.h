#pragma once
// One scripted action, placed under an object in one of its event lists. The actions subsystem adds the
// conditions of an action and its kinds; the hierarchy only fires it.

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CActionLogic : public CHierarchyObject
{
    TV_RTTI_CLASS(CActionLogic, CHierarchyObject)

public:
    // Fires the action after testing its conditions; true when it fired.
    virtual bool FireAction() { return DoFireAction(); }

protected:
    virtual bool DoFireAction() { return false; }
};
} // namespace Tovra

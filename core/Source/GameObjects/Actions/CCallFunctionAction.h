#pragma once
// Calls a reflected function of any scene object by name: one that takes no arguments and returns nothing.

#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CCallFunctionAction : public CActionLogic
{
    TV_RTTI_CLASS(CCallFunctionAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CHierarchyObject> m_Object;
    std::string m_Function;
};
} // namespace Tovra

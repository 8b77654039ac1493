#pragma once
// Hands a text value to an object that takes one through its reflected function "ReceiveCustomValue"
// (several minigames do); a target without it is left alone and the action still answers true.

#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CSendValueAction : public CActionLogic
{
    TV_RTTI_CLASS(CSendValueAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    std::string m_Value;
    reference_ptr<CHierarchyObject> m_Target;
};
} // namespace Tovra

#pragma once
// Tests a game-wide switch of "game.json": whether it is set, or whether its value read as a bool equals
// "Value".

#include <string>

#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CVarCondition : public CCondition
{
    TV_RTTI_CLASS(CVarCondition, CCondition)

public:
    bool CheckCondition() override;

    void Set(const std::string& name, bool value, bool checkIfSet)
    {
        m_VarName = name;
        m_Value = value;
        m_CheckIfSet = checkIfSet;
    }

private:
    std::string m_VarName;
    bool m_Value = true;
    bool m_CheckIfSet = false;
};
} // namespace Tovra

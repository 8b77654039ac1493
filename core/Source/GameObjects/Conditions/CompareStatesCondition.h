#pragma once
// Whether two active elements are in the same state ("Equal" set) or in different states.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CActiveElement;

class CCompareStatesCondition : public CCondition
{
    TV_RTTI_CLASS(CCompareStatesCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetEqual(bool value) { m_Equal = value; }
    void SetTargetA(const std::shared_ptr<CActiveElement>& target);
    void SetTargetB(const std::shared_ptr<CActiveElement>& target);

private:
    bool m_Equal = true;
    reference_ptr<CActiveElement> m_TargetA;
    reference_ptr<CActiveElement> m_TargetB;
};
} // namespace Tovra

/*
 * Compares the current states of two referenced active elements and matches the outcome against
 * the Equal flag.
 */
#include "core/Source/GameObjects/Conditions/CompareStatesCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/CActiveElement.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCompareStatesCondition, 0)

bool CCompareStatesCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Equal", &CCompareStatesCondition::m_Equal));
    type->AddField(CreateField("", "Target A", &CCompareStatesCondition::m_TargetA));
    type->AddField(CreateField("", "Target B", &CCompareStatesCondition::m_TargetB));
    return true;
}

void CCompareStatesCondition::SetTargetA(const std::shared_ptr<CActiveElement>& target)
{
    m_TargetA = reference_ptr<CActiveElement>(target);
}

void CCompareStatesCondition::SetTargetB(const std::shared_ptr<CActiveElement>& target)
{
    m_TargetB = reference_ptr<CActiveElement>(target);
}

bool CCompareStatesCondition::CheckCondition()
{
    std::shared_ptr<CActiveElement> a = m_TargetA.lock();
    std::shared_ptr<CActiveElement> b = m_TargetB.lock();
    // Returning the Reverse flag leaves the condition unfulfilled either way: IsFulfilled negates
    // the raw true when Reverse is set and keeps the raw false when it is not.
    if (!a || !b)
        return IsReversed();
    // With Equal cleared, two elements in different states give false == false, so the raw answer
    // is true.
    return (a->GetCurrentState() == b->GetCurrentState()) == m_Equal;
}
} // namespace Tovra

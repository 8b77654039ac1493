#pragma once
// Whether a hidden-object item belongs to the list of the scene being played.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CHOItemBase;

class CIsHoItemOnTheListCondition : public CCondition
{
    TV_RTTI_CLASS(CIsHoItemOnTheListCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetTarget(const std::shared_ptr<CHOItemBase>& target);

private:
    reference_ptr<CHOItemBase> m_Target;
};
} // namespace Tovra

#pragma once
// Whether an item of the first item system is complete: all its parts, or any instance, collected. Without
// a target it asks about the item the player holds.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CItem;

class CItemIsCompletedCondition : public CCondition
{
    TV_RTTI_CLASS(CItemIsCompletedCondition, CCondition)

public:
    bool CheckCondition() override;
    void SetTarget(const std::shared_ptr<CItem>& item);

private:
    reference_ptr<CItem> m_Target;
};
} // namespace Tovra

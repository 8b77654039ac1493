#pragma once
// Whether a hidden-object item has been found while a hidden-object scene runs; the item need not belong to
// the running scene.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CHOItemBase;

class CIsHoItemCollectedCondition : public CCondition
{
    TV_RTTI_CLASS(CIsHoItemCollectedCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetTarget(const std::shared_ptr<CHOItemBase>& target);

private:
    reference_ptr<CHOItemBase> m_Target;
};
} // namespace Tovra

#pragma once
// Whether an item of the first item system is used up ("Object state" -1).

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CItem;

class CItemUsedUpCondition : public CCondition
{
    TV_RTTI_CLASS(CItemUsedUpCondition, CCondition)

public:
    bool CheckCondition() override;
    void SetItem(const std::shared_ptr<CItem>& item);

private:
    reference_ptr<CItem> m_Item;
};
} // namespace Tovra

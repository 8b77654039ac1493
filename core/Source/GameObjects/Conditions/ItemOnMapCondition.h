#pragma once
// Whether an item of the first item system is in its location ("Object state" 0).

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CItem;

class CItemOnMapCondition : public CCondition
{
    TV_RTTI_CLASS(CItemOnMapCondition, CCondition)

public:
    bool CheckCondition() override;
    void SetItem(const std::shared_ptr<CItem>& item);

private:
    reference_ptr<CItem> m_Item;
};
} // namespace Tovra

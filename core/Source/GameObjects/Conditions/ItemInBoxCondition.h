#pragma once
// Whether an item box holds the named item, or, without one, a good item.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CItem;
class CItemBox;

class CItemInBoxCondition : public CCondition
{
    TV_RTTI_CLASS(CItemInBoxCondition, CCondition)

public:
    bool CheckCondition() override;
    void SetItemBox(const std::shared_ptr<CItemBox>& box);
    void SetItem(const std::shared_ptr<CItem>& item);

private:
    reference_ptr<CItemBox> m_ItemBox;
    reference_ptr<CItem> m_Item;
};
} // namespace Tovra

#pragma once
// Whether the item is the one the player holds. Unless marked a bad-item condition it makes its action a
// game-progression action.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CItem;

class CItemPickedCondition : public CCondition
{
    TV_RTTI_CLASS(CItemPickedCondition, CCondition)

public:
    bool CheckCondition() override;
    uint32_t GetGameProgressionStatus() override;
    bool IsBadItemCondition() const { return m_BadItemCondition; }
    std::shared_ptr<CItem> GetItem() const;
    void SetItem(const std::shared_ptr<CItem>& item);

private:
    reference_ptr<CItem> m_Item;
    bool m_BadItemCondition = false;
};
} // namespace Tovra

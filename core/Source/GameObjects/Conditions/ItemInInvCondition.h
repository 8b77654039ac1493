#pragma once
// Whether an item of the first item system is in the inventory: in the bar or in the hand.

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CItem;

// The field the three item-state conditions share: the item whose "Object state" they read.
template <class C>
void RegisterItemStateField(const std::shared_ptr<CClassTypeInfo>& type, reference_ptr<CItem> C::*member)
{
    type->AddField(CreateField("", "Item", member)) |
        FieldDescription("An Item object to be checked by this condition.");
}

class CItemInInvCondition : public CCondition
{
    TV_RTTI_CLASS(CItemInInvCondition, CCondition)

public:
    bool CheckCondition() override;
    void SetItem(const std::shared_ptr<CItem>& item);

private:
    reference_ptr<CItem> m_Item;
};
} // namespace Tovra

#pragma once
// Slots of the second item system's inventories and their layouts: an inventory slot is an owner that
// passes its events on to its inventory and plays the inventory's pick and put sounds; a tool slot holds
// only the tool it stands for; a layout sizes itself to its inventory and lists the slots.

#include <memory>
#include <vector>

#include "core/Source/GameObjects/Items/CItemV2.h"

namespace Tovra
{
class CItemV2InvSlot : public CItemV2Owner
{
    TV_RTTI_CLASS(CItemV2InvSlot, CItemV2Owner)

public:
    void SetInventory(const std::shared_ptr<CItemV2Inventory>& inventory);
    std::shared_ptr<CItemV2Inventory> GetInventory() const { return m_Inventory.lock(); }

    void OnItemWidgetPicked(const std::shared_ptr<CItemV2Widget>& widget) override;
    void OnItemWidgetDropped(const std::shared_ptr<CItemV2Widget>& widget) override;
    void OnItemWidgetClicked(const std::shared_ptr<CItemV2Widget>& widget) override;
    void OnItemUsed(const std::shared_ptr<CItemV2Widget>& widget, bool used, bool gameProgression) override;
    void OnItemWidgetAnimationEnd(const std::shared_ptr<CItemV2Widget>& widget) override;
    void OnItemWidgetAnimationStart(const std::shared_ptr<CItemV2Widget>& widget) override;
    void OnItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance) override;
    void OnItemTransfered(const std::shared_ptr<CItemV2Instance>& instance) override;
    void OnItemInserted(const std::shared_ptr<CItemV2Instance>& instance) override;
    void TakeBackInstance(const std::shared_ptr<CItemV2Instance>& instance) override;
    bool InsertInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate) override;
    bool HoldsInstance(const std::shared_ptr<CItemV2Instance>& instance) override;
    bool UseOnInstance(const std::shared_ptr<CItemV2Instance>& instance) override;
    int32_t GetAppearanceState() const override { return CItemV2Def::kStateInSlot; }

protected:
    // A slot that stands for one definition names it beside the cursor while it is still empty.
    void ShowWantedItemName(const std::shared_ptr<CItemV2Def>& definition);
    static void HideWantedItemName();
    // Such a slot takes a new definition only of its own class, and keeps the one it stood for when the
    // redefinition fails; handing its item on, it stands for nothing any more.
    template <class Wanted>
    bool RedefineWanted(reference_ptr<Wanted>& wanted, const std::shared_ptr<CItemV2Def>& definition)
    {
        std::shared_ptr<Wanted> next = DynamicCast<Wanted>(definition);
        if (!next)
            return false;
        const reference_ptr<Wanted> previous = wanted;
        wanted.Set(next);
        const bool redefined = CItemV2InvSlot::RedefineItem(definition);
        if (!redefined)
            wanted = previous;
        return redefined;
    }
    template <class Wanted>
    bool TransferForgettingWanted(reference_ptr<Wanted>& wanted, const std::shared_ptr<CItemV2Instance>& instance,
                                  const std::shared_ptr<CItemV2Owner>& target, bool animate, bool allowSwap)
    {
        if (!CItemV2InvSlot::TransferInstanceTo(instance, target, animate, allowSwap))
            return false;
        wanted.Reset();
        return true;
    }

private:
    reference_ptr<CItemV2Inventory> m_Inventory;
};

class CToolItemSlot : public CItemV2InvSlot
{
    TV_RTTI_CLASS(CToolItemSlot, CItemV2InvSlot)

public:
    std::shared_ptr<CToolItemDef> GetDefinition() const;

    bool CheckAccept(const std::shared_ptr<CItemV2Instance>& instance, bool ignoreHeld,
                     bool ignoreOtherOwner) override;
    void OnItemUsed(const std::shared_ptr<CItemV2Widget>& widget, bool used, bool gameProgression) override;
    void OnItemWidgetAnimationEnd(const std::shared_ptr<CItemV2Widget>& widget) override;
    void OnItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance) override;
    bool RedefineItem(const std::shared_ptr<CItemV2Def>& definition) override;
    bool TransferInstanceTo(const std::shared_ptr<CItemV2Instance>& instance,
                            const std::shared_ptr<CItemV2Owner>& target, bool animate,
                            bool allowSwap) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;

private:
    reference_ptr<CToolItemDef> m_Definition;
    bool m_HideIfNotPicked = false;
    bool m_DropOnNonGpa = false;
};

class CItemInvSlotsLayout : public CWidget
{
    TV_RTTI_CLASS(CItemInvSlotsLayout, CWidget)

public:
    // Takes the inventory's size and pivot and no input; false for none.
    virtual bool AttachToInventory(const std::shared_ptr<CItemV2Inventory>& inventory);
    virtual void ClearSlots();
    virtual bool GenerateSlots() { return false; }
    virtual void ArrangeSlots() {}
    virtual std::vector<std::shared_ptr<CItemV2Owner>> GetSlots() const;
    // Every instance the slots hold, in slot order; false when none.
    virtual bool CollectItemInstances(std::vector<std::shared_ptr<CItemV2Instance>>& instances) const;
    void AddSlot(const std::shared_ptr<CItemV2Owner>& slot);
    std::shared_ptr<CItemV2Inventory> GetInventory() const { return m_Inventory.lock(); }

private:
    reference_ptr<CItemV2Inventory> m_Inventory;
    std::vector<reference_ptr<CItemV2Owner>> m_Slots;
};

class CToolSlotsLayout : public CItemInvSlotsLayout
{
    TV_RTTI_CLASS(CToolSlotsLayout, CItemInvSlotsLayout)

public:
    bool AttachToInventory(const std::shared_ptr<CItemV2Inventory>& inventory) override;
    void ClearSlots() override {}
    bool GenerateSlots() override { return true; }
    std::vector<std::shared_ptr<CItemV2Owner>> GetSlots() const override;
};
} // namespace Tovra

#pragma once
// The items of an interactive hidden-object search: a definition the search may list, an instance that can
// be collected only while a slot of the running list stands for its definition and dragged only out of the
// list, a slot that stands for one wanted definition and shows its help picture until the item lands, the
// layout that makes the list's slots, and the two actions that change whether a definition is listed and put
// one on the running list.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Items/CItemV2.h"

namespace Tovra
{
class CIHOSInventory;

class CIHOSItemDef : public CItemV2Def
{
    TV_RTTI_CLASS(CIHOSItemDef, CItemV2Def)

public:
    virtual void SetListed(bool listed) { m_Listed = listed; }
    virtual bool IsListed() const { return m_Listed; }

    // The registered inventory of kind 1 when it is a search list.
    std::shared_ptr<CItemV2Inventory> GetInventory() override;
    std::shared_ptr<CHierarchyObject> GetFlyEffectTemplate() override;
    std::shared_ptr<CItemV2Instance> CreateInstanceObject() override;

private:
    bool m_Listed = true;
};

class CIHOSItemInstance : public CItemV2Instance
{
    TV_RTTI_CLASS(CIHOSItemInstance, CItemV2Instance)

public:
    bool IsAssignedToSlot() const { return m_AssignedToSlot; }
    void SetAssignedToSlot(bool assigned) { m_AssignedToSlot = assigned; }

    // Out of the list only: never from the scene.
    bool CanDrag() const override;
    // Only while a slot of the running list would take it.
    bool CanGrab() const override;

private:
    bool m_AssignedToSlot = false;
};

class CIHOSItemSlot : public CItemV2InvSlot
{
    TV_RTTI_CLASS(CIHOSItemSlot, CItemV2InvSlot)

public:
    // The slot stands for the definition and shows its help picture, scaled to fill the slot.
    void SetDefinition(const std::shared_ptr<CIHOSItemDef>& definition);
    std::shared_ptr<CIHOSItemDef> GetDefinition() const { return m_Definition.lock(); }
    std::shared_ptr<CItemV2Appearance> GetHelpAppearance() const { return m_HelpAppearance.lock(); }
    virtual void DestroyHelpAppearance();

    // Only a search item of the slot's definition.
    bool CheckAccept(const std::shared_ptr<CItemV2Instance>& instance, bool ignoreHeld,
                     bool ignoreOtherOwner) override;
    bool CanAccept(const std::shared_ptr<CItemV2Instance>& instance) override;
    bool HoldsInstance(const std::shared_ptr<CItemV2Instance>& instance) override;
    // A search item dropped on any list slot only goes back where it came from.
    bool UseOnInstance(const std::shared_ptr<CItemV2Instance>& instance) override;
    void OnItemWidgetAnimationEnd(const std::shared_ptr<CItemV2Widget>& widget) override;
    void OnItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance) override;
    bool RedefineItem(const std::shared_ptr<CItemV2Def>& definition) override;
    bool TransferInstanceTo(const std::shared_ptr<CItemV2Instance>& instance,
                            const std::shared_ptr<CItemV2Owner>& target, bool animate,
                            bool allowSwap) override;
    // The speeds of the search list, or the owners' 10 without one.
    float GetInsertFlightSpeed() const override;
    float GetDropFlightSpeed() const override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;

private:
    reference_ptr<CIHOSItemDef> m_Definition;
    reference_ptr<CItemV2Appearance> m_HelpAppearance;
};

class CIHOSSlotsLayout : public CItemInvSlotsLayout
{
    TV_RTTI_CLASS(CIHOSSlotsLayout, CItemInvSlotsLayout)

public:
    // One copy of the inventory's slot template a listed item, side by side across the inventory, each
    // holding a list slot; false without a search inventory or template.
    bool GenerateSlots() override;
};

// Gives the definition's "Listed" the action's value and fills the list again.
class CChangeIHOSListedStateAction : public CActionLogic
{
    TV_RTTI_CLASS(CChangeIHOSListedStateAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CIHOSItemDef> m_Definition;
    bool m_Listed = true;
};

// Puts the definition into a free slot of the running search list; false while no list runs.
class CAddToIHOSListAction : public CActionLogic
{
    TV_RTTI_CLASS(CAddToIHOSListAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CIHOSItemDef> m_Definition;
};
} // namespace Tovra

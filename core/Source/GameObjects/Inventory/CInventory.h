#pragma once
// The inventory as the project and the switchers see it: the item the player holds, taking it back, and
// the panel that presents a newly found item. Items, slots and grabbing come with the inventory subsystem.

#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CNewObjectPanel : public CPanel
{
    TV_RTTI_CLASS(CNewObjectPanel, CPanel)

public:
    void OnCreate(bool loading) override;
    void Destroy() override;
    bool IsShown() const { return IsVisible(); }
    void Close() { Hide(); }
};

class CItem : public CWidget
{
    TV_RTTI_CLASS(CItem, CWidget)

public:
    // The panel that presents a newly found item; empty when there is none.
    static std::shared_ptr<CNewObjectPanel> GetNewObjectPanel();
};

// An object of a scene that goes into the inventory: on a touch screen, one picked up by a tap is held over
// the inventory's held-item icon.
class CItemObject : public CWidget
{
    TV_RTTI_CLASS(CItemObject, CWidget)
};

// A place in a scene that takes items from the inventory; what it accepts comes with the items subsystem.
class CItemBox : public CGameObject
{
    TV_RTTI_CLASS(CItemBox, CGameObject)
};

class CInventory : public CWidget
{
    TV_RTTI_CLASS(CInventory, CWidget)

public:
    static std::shared_ptr<CInventory> GetInstance() { return s_Instance.lock(); }
    void OnCreate(bool loading) override;
    void Destroy() override;
    std::shared_ptr<CHierarchyObject> GetSelectedItem() const { return m_Selected.lock(); }
    void SetSelectedItem(const std::shared_ptr<CHierarchyObject>& item) { m_Selected = item; }
    // Returns the item the player holds to the inventory ("OnItemDrop", and "OnItemDropToInv" when asked).
    void TakeBackItem(bool fireDrop, bool fireDropToInventory);
    // Uses the item on the object through the object's reflected "UseOnObject"; false when the object has
    // no such function.
    bool UseItemOnObject(const std::shared_ptr<CHierarchyObject>& object, const std::shared_ptr<CWidget>& item);
    // The icon that follows the pointer while an item is held; empty when the inventory shows none.
    std::shared_ptr<CHierarchyObject2D> GetGrabbedItemIcon() const { return m_GrabbedItemIcon.lock(); }
    void SetGrabbedItemIcon(const std::shared_ptr<CHierarchyObject2D>& icon) { m_GrabbedItemIcon = icon; }
    // Whoever needs the bar out of the way counts itself in and out; the bar hides while the count is above
    // 0. An unlock without a lock is ignored, so one object's extra unlock cannot show a bar another hides.
    void LockInventory(const CHierarchyObject* locker);
    void UnlockInventory(const CHierarchyObject* locker);
    int32_t GetLockCount() const { return m_LockCount; }
    bool IsLocked() const { return m_LockCount > 0; }

private:
    static std::weak_ptr<CInventory> s_Instance;
    int32_t m_LockCount = 0;
    std::weak_ptr<CHierarchyObject> m_Selected;
    std::weak_ptr<CHierarchyObject2D> m_GrabbedItemIcon;
};

// The inventory as the touch grab manager asks it: item objects are items, and the held-item icon is the
// inventory's.
class CInventoryHeldItems final : public IHeldItemSource
{
public:
    // The one the project hands to the input service; it lives as long as the process.
    static std::shared_ptr<IHeldItemSource> Shared();
    bool IsItemObject(const CWidget& widget) const override;
    std::shared_ptr<CHierarchyObject2D> GetGrabbedItemIcon() const override;
};
} // namespace Tovra

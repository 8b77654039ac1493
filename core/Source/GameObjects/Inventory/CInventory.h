#pragma once
// The inventory as the project, the switchers and the item actions see it: the items it holds, the item
// the player holds, taking it back or using it up, the panel that presents a newly found item, and the
// bar's locks, freezing and auto hiding. Slots, flights and grabbing come with the inventory subsystem.

#include <cstdint>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CItem;

// How an item enters the inventory. The bits are what content and the item objects ask for.
struct SItemAddRequest
{
    static constexpr uint32_t kInstant = 0x02;
    static constexpr uint32_t kFromPointer = 0x04;
    static constexpr uint32_t kPresent = 0x08;
    static constexpr uint32_t kCustomTexture = 0x10;

    uint32_t flags = 0;
    std::shared_ptr<CHierarchyObject> source;
    std::string texture;
};

class CNewObjectPanel : public CPanel
{
    TV_RTTI_CLASS(CNewObjectPanel, CPanel)

public:
    void OnCreate(bool loading) override;
    void Destroy() override;
    bool IsShown() const { return IsVisible(); }
    void Close() { Hide(); }
    // Shows the item before it goes into the inventory; the item is taken when the panel lets it go.
    void PresentItem(const std::shared_ptr<CItem>& item, const SItemAddRequest& request);
    std::shared_ptr<CItem> GetPresentedItem() const { return m_Presented.lock(); }
    // The font of the panel's label; false when the panel has none.
    bool GetLabelFontName(std::string& fontName) const;

private:
    std::weak_ptr<CItem> m_Presented;
};

class CItemBox;

class CItem : public CGameObject
{
    TV_RTTI_CLASS(CItem, CGameObject)

public:
    // "Object state": where the item is.
    enum EObjectState : int32_t
    {
        kUsedUp = -1,
        kInLocation = 0,
        kInInventory = 1,
        kInHand = 2,
    };

    // The panel that presents a newly found item; empty when there is none.
    static std::shared_ptr<CNewObjectPanel> GetNewObjectPanel();
    bool IsCollectable() const { return m_Collectable; }
    void SetCollectable(bool collectable) { m_Collectable = collectable; }
    const std::string& GetItemName() const { return m_ItemName; }
    int32_t GetObjectState() const { return m_ObjectState; }
    void SetObjectState(int32_t state) { m_ObjectState = state; }
    // Gives the item to the inventory as the request says: presented first (0x08, collectable item), or
    // taken at once and placed from the pointer (0x04), without a flight (0x02) or flying from its source.
    void AddToInventory(const SItemAddRequest& request);
    // The box the item lies in; empty when none.
    std::shared_ptr<CItemBox> GetBox() const { return m_Box.lock(); }
    void SetBox(const std::shared_ptr<CItemBox>& box) { m_Box = box; }
    // How the item last came in: kFromPointer, kInstant or 0 (from its source).
    uint32_t GetPlacement() const { return m_Placement; }

private:
    std::string m_ItemName = "NO NAME";
    bool m_Collectable = true;
    int32_t m_ObjectState = kInLocation;
    uint32_t m_Placement = 0;
    std::weak_ptr<CItemBox> m_Box;
};

// An object of a scene that goes into the inventory: on a touch screen, one picked up by a tap is held over
// the inventory's held-item icon.
class CItemObject : public CGameObject
{
    TV_RTTI_CLASS(CItemObject, CGameObject)

public:
    std::shared_ptr<CItem> GetItem() const { return m_Item.lock(); }
    void SetItem(const std::shared_ptr<CItem>& item) { m_Item = reference_ptr<CItem>(item); }
    // While an item is held only takes its own item back; otherwise gives its item to the inventory with
    // itself as the source, fires "OnPickup" and stops taking input.
    void PickUp(bool instant);

private:
    reference_ptr<CItem> m_Item;
    std::string m_FlightTexture;
};

// A place in a scene that takes items from the inventory: the items of "Insertable Items", or those whose
// name is "Item Pattern Name" or "Good Item Pattern Name" (the good one).
class CItemBox : public CGameObject
{
    TV_RTTI_CLASS(CItemBox, CGameObject)

public:
    // Puts the item in (returning it from the hand first); "Unfit Item Clicked" answers for an item that
    // does not fit, and an item in another box stays there.
    bool InsertItemToBox(const std::shared_ptr<CItem>& item, bool playSound);
    std::shared_ptr<CItem> GetBoxItem() const { return m_Item.lock(); }
    bool Accepts(const CItem& item) const;
    bool IsGoodItem(const CItem& item) const;

private:
    std::string m_ItemPattern;
    std::string m_GoodItemPattern;
    std::string m_InsertSound;
    std::vector<reference_ptr<CItem>> m_Insertable;
    std::weak_ptr<CItem> m_Item;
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
    // The held item back to the inventory, with the item's "OnItemDrop", "OnItemDropToInv", "InsertItem".
    void DropSelectedItem();
    // Takes the item out of the hand and its slot; used up for good.
    void RemoveItem(const std::shared_ptr<CHierarchyObject>& item);
    // Takes the item into a slot; false when it is there already.
    bool TakeItem(const std::shared_ptr<CItem>& item);
    bool HoldsItem(const CHierarchyObject* item) const;
    size_t GetItemCount() const { return m_Items.size(); }
    // Exchanges the item with the held one; false when nothing is held or the item is empty.
    bool SwapStaticItem(const std::shared_ptr<CItem>& item);
    std::shared_ptr<CNewObjectPanel> GetNewObjectPanel() const { return CItem::GetNewObjectPanel(); }
    // Uses the item on the object through the object's reflected "UseOnObject"; false when the object has
    // no such function.
    bool UseItemOnObject(const std::shared_ptr<CHierarchyObject>& object, const std::shared_ptr<CWidget>& item);
    // The icon that follows the pointer while an item is held; empty when the inventory shows none.
    std::shared_ptr<CHierarchyObject2D> GetGrabbedItemIcon() const { return m_GrabbedItemIcon.lock(); }
    void SetGrabbedItemIcon(const std::shared_ptr<CHierarchyObject2D>& icon) { m_GrabbedItemIcon = icon; }
    // Whoever needs the bar out of the way takes a lock of its own, once however often it asks; the bar
    // hides while a lock is held. Only the holder releases its lock, so one object's unlock cannot show a
    // bar another hides.
    void LockInventory(const CHierarchyObject* locker);
    void UnlockInventory(const CHierarchyObject* locker);
    int32_t GetLockCount() const { return static_cast<int32_t>(m_LockHolders.size()); }
    bool IsLocked() const { return !m_LockHolders.empty(); }
    // The bar slides out of view, or in.
    void Close();
    void SlideIn();
    bool IsSlidIn() const { return m_SlidIn; }
    // Keeps the bar where the request puts it (shown with both flags) until unfrozen; a locked bar and one
    // that does not hide by itself ignore it.
    void Freeze(bool freeze, bool slidIn);
    bool IsFrozen() const { return m_Frozen; }
    // Off shows a bar that is not fully shown.
    void SetAutoHiding(bool autoHiding);
    bool IsAutoHiding() const { return m_AutoHiding; }
    // How the held item follows the player (0 to 3).
    int32_t GetGrabMode() const { return m_GrabMode; }
    void SetGrabMode(int32_t mode) { m_GrabMode = mode; }
    // The next use keeps the held item in the hand (the click that started a cut-in, for one).
    void SetKeepItemAfterUse(bool keep) { m_KeepItemAfterUse = keep; }
    bool IsKeepItemAfterUse() const { return m_KeepItemAfterUse; }
    void SetItemDropEnabled(bool enabled) { m_ItemDropEnabled = enabled; }
    bool IsItemDropEnabled() const { return m_ItemDropEnabled; }
    // How long an item dragged over a zoom switcher rests before the zoom opens: an item that has a use
    // inside, and one that has none.
    float GetItemDragTimeOverZS() const { return m_ItemDragTimeOverZS; }
    float GetBadItemDragTimeOverZS() const { return m_BadItemDragTimeOverZS; }
    // How long an item held still over a zoom's close button waits before the zoom closes.
    float GetHoverDelay() const { return m_HoverDelay; }
    // The bar's state: 0, 2 and 3 keep an open zoom open when an item is used on its background.
    int32_t GetState() const { return m_State; }
    void SetState(int32_t state) { m_State = state; }
    // A grab of an item has begun and not yet completed.
    bool IsGrabPending() const { return m_GrabPending; }
    void SetGrabPending(bool pending) { m_GrabPending = pending; }

private:
    static std::weak_ptr<CInventory> s_Instance;
    // Compared by address only, never followed: a holder may be gone before it unlocks.
    std::vector<const CHierarchyObject*> m_LockHolders;
    std::vector<std::weak_ptr<CItem>> m_Items;
    bool m_SlidIn = false;
    bool m_Frozen = false;
    bool m_AutoHiding = true;
    int32_t m_GrabMode = 0;
    bool m_KeepItemAfterUse = false;
    bool m_ItemDropEnabled = true;
    bool m_GrabPending = false;
    float m_ItemDragTimeOverZS = 0.66f;
    float m_BadItemDragTimeOverZS = 1.33f;
    float m_HoverDelay = 1.0f;
    int32_t m_State = 0;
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

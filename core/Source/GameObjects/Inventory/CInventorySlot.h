#pragma once
// One slot of the inventory bar: it holds at most one item, shows the item's icon on its display panel and
// a counter with a plate at its lower right corner for items that count parts or instances, plays the
// arrival particle when an item lands, sets the cursor and the HUD's text while the pointer is over it, and
// hands the player's drags and grabs on it to the inventory. Content reaches it by "UseObject" (the item
// into the hand) and "UseOnObject" (the held item let go on the slot).

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Inventory/CSlotBase.h"

namespace Tovra
{
class CInventory;
class CItem;
class IGfxImage2D;
class IGfxText2D;
class IGfxObject2D;

class CInventorySlot : public CSlotBase
{
    TV_RTTI_CLASS(CInventorySlot, CSlotBase)

public:
    static constexpr const char* kDockParticlePrefix = "____ITEM__DOCK__PARTCLE_";
    // The cursor priority of the hover.
    static constexpr int32_t kCursorLayer = 11;

    // The slot's item into the hand (the argument is not read).
    virtual void UseObject(bool fromGesture);
    // The held item let go on the slot: dropped into the bar, or exchanged for this slot's item.
    virtual void UseOnObject(std::shared_ptr<CItem> held);
    // The held item used on the object through the widget's own item use.
    bool UseOnObject(const std::shared_ptr<CWidget>& item) override;
    virtual void LayoutCounterLabel();
    virtual vec2 GetLabelMargin() const;
    virtual vec2 GetLabelOffset() const;

    std::shared_ptr<CItem> GetItem() const;
    // True for the item it holds already; false while it holds another.
    bool PutItem(const std::shared_ptr<CItem>& item);
    // Lets the item go; with relayout the inventory compacts its slots.
    std::shared_ptr<CItem> TakeItem(bool relayout);
    bool SwapItems(const std::shared_ptr<CInventorySlot>& other);
    // Drops the reference to the item without telling it: a copy of a slot holds nothing.
    void ForgetItem() { m_Item.Reset(); }
    void RefreshItem();
    void RefreshLabel();
    void SpawnDockParticle();
    // The end scale of a pick-up flight into this slot: the icon's pixel size in the tighter dimension.
    vec2 GetFitScale(const std::shared_ptr<CItem>& item);
    bool IsItemFlying() const;
    std::shared_ptr<CInventory> GetInventory() const;
    bool IsMoving() const { return CMovablePanel::IsMoving(); }
    // Whether the slot offers its item to drags and grabs now.
    bool CanDragItem() const;
    const vec2& GetCounterOffset() const { return m_CounterOffset; }
    std::shared_ptr<IGfxText2D> GetCounterLabel() const;
    std::shared_ptr<IGfxImage2D> GetCounterPlate() const;

    bool HasItem() const override;
    void EnterLocation() override;
    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void OnVisibilityChange() override;
    void UpdateGfxColor() override;
    bool LoadMissingField(const std::string& name, const std::string& groupPath,
                          const std::string& text) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabUpdate(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    // The label and the plate are shown with an item that counts; the update hands in the item it holds.
    void RefreshLabelVisibility();
    void RefreshLabelVisibility(const CItem* item);
    // The inventory whose items may be used now: open enough and not hidden.
    std::shared_ptr<CInventory> GetUsableInventory() const;

    bool m_ContentFlight = false;
    reference_ptr<CItem> m_Item;
    vec2 m_CounterOffset{0.0f, 0.0f};

    std::shared_ptr<IGfxObject2D> m_CounterLabel;
    std::shared_ptr<IGfxObject2D> m_CounterPlate;
    bool m_LabelDirty = true;
};
} // namespace Tovra

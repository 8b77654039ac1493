#pragma once
// The inventory bar of the first item system, the one object the game asks for "the inventory". Over the
// bar's motion and slots (CInventoryBase) it takes collected items into free slots, compacts the slots when
// an item leaves, keeps the item the player holds (the selected item) with its drag icon and input filter,
// drops it back into its slot or returns it to the map, flies items into and out of the bar, uses the held
// item on scene objects (judged first in the actions' dry run), and turns the drags and grabs that slots,
// item boxes and item objects hand it into holding and using items.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Inventory/CInventoryBase.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"

namespace Tovra
{
class CGameObject;
class CInventorySlot;
class CItemFlight;
class CNewObjectPanel;
class CParticleEffect2D;

class CInventory : public CInventoryBase
{
    TV_RTTI_CLASS(CInventory, CInventoryBase)

public:
    // How the held item is held: dragged or grabbed, by the primary pointer or another one.
    enum EHoldMode : int32_t
    {
        kHoldDrag = 0,
        kHoldGrab = 1,
        kHoldDragOther = 2,
        kHoldGrabOther = 3,
        kHoldNone = 4,
    };
    // The cursor layer of the held item, its types, and the input filter level while an item is held.
    static constexpr int32_t kCursorLayer = 12;
    static constexpr int32_t kCursorInvItem = 36;
    static constexpr int32_t kCursorInvItemActive = 37;
    static constexpr int32_t kCursorStaticItem = 38;
    static constexpr int32_t kCursorStaticItemActive = 39;
    static constexpr int32_t kInputFilterLevel = 3;
    static constexpr int32_t kDragIconLayer = 13;
    static constexpr const char* kDragIconName = "drag_item_panel";
    static constexpr const char* kCursorIconName = "item_icon";
    static constexpr float kAutoUsePeriod = 2.0f;
    // The key of the developer shortcut that collects every item (F2).
    static constexpr int32_t kCollectItemsKey = 83;

    // The registered inventory; empty before its hierarchy loaded and after it was destroyed.
    static std::shared_ptr<CInventory> GetInstance() { return s_Instance.lock(); }

    CInventory();
    ~CInventory() override;

    virtual bool CollectItem(const std::shared_ptr<CItem>& item);
    // Replaces the held static item by another static item.
    virtual bool SwapHeldItem(const std::shared_ptr<CItem>& item);
    virtual void DropSelectedItem(bool instant, bool keepGrab);
    virtual void SelectItem(const std::shared_ptr<CItem>& item);
    virtual void ShowItemHint(const std::shared_ptr<CItem>& item);
    virtual void GetItems(std::vector<std::shared_ptr<CItem>>& items);
    virtual void FlyItemToInventory(const std::shared_ptr<CItem>& item,
                                    const std::shared_ptr<CHierarchyObject>& source);
    virtual void FlyItemFromPanel(const std::shared_ptr<CItem>& item, const SItemPickInfo& info);
    virtual void PlayDropFlight(const std::shared_ptr<CItem>& item, const SItemPickInfo& info);
    virtual void ReturnItemToMap(const std::shared_ptr<CItem>& item);
    virtual void UseItemOnObject(const std::shared_ptr<CItem>& item,
                                 const std::shared_ptr<CHierarchyObject>& target);
    virtual std::shared_ptr<CItem> ReleaseHeldStaticItem();
    virtual bool GrabItemToHand(const std::shared_ptr<CItem>& item);
    virtual bool ReleaseItemFromHand(const std::shared_ptr<CItem>& item);
    virtual void CompactSlots();
    virtual bool AutoUseItem();
    virtual void BringItemSlotIntoView(const std::shared_ptr<CItem>& item);
    // Hooks of derived bars: true stops the gesture handler.
    virtual bool InterceptGrabEnd(SGrabGestureEventInfo& gesture, const std::shared_ptr<CWidget>& source);
    virtual bool InterceptDragEnd(SDragGestureEventInfo& gesture);
    virtual bool InterceptGrabStart(SGrabGestureEventInfo& gesture, const std::shared_ptr<CWidget>& source,
                                    const std::shared_ptr<CItem>& item);
    virtual bool InterceptDragStart(SDragGestureEventInfo& gesture, const std::shared_ptr<CWidget>& source,
                                    const std::shared_ptr<CItem>& item);
    // The dry run, the achievement event and the game-event report; true when the use made progress.
    virtual bool ReportItemUse(const std::shared_ptr<CGameObject>& target,
                               const std::shared_ptr<CItem>& item);

    // ---- The hand
    std::shared_ptr<CItem> GetSelectedItem() const { return m_Selected.lock(); }
    // Whether an item is held, without taking a reference to it: the hint search's dry runs ask it of every
    // target for every item.
    bool HasSelectedItem() const { return !m_Selected.expired(); }
    // Only the slot: the hint system's dry run puts candidates into the hand this way.
    void SetSelectedItem(const std::shared_ptr<CItem>& item) { m_Selected = item; }
    void RemoveItem(const std::shared_ptr<CItem>& item);
    bool DetachItemFromInventory(const std::shared_ptr<CItem>& item);
    void DropSelectedItemInstantly() { DropSelectedItem(true, false); }
    int32_t GetHoldMode() const { return m_HoldMode; }
    void SetHoldMode(int32_t mode) { m_HoldMode = mode; }
    std::shared_ptr<CInventorySlot> GetSourceSlot() const { return m_SourceSlot.lock(); }
    bool IsDragging() const { return m_Dragging; }
    // A grab's fast-grab mark as the start copied it (a drag clears it): the pick-up then makes no flight.
    bool IsSilentPick() const { return m_SilentPick; }
    void SetKeepItemAfterUse(bool keep) { m_KeepItemAfterUse = keep; }
    bool IsKeepItemAfterUse() const { return m_KeepItemAfterUse; }
    void SetPlayerCanDropItem(bool canDrop) { m_PlayerCanDropItem = canDrop; }
    bool IsPlayerCanDropItem() const { return m_PlayerCanDropItem; }
    bool IsAnySlotBusy() const;

    // ---- Held-item visuals, input filter and automatic use
    void UpdateHeldItemVisuals();
    void ApplyItemInputFilter();
    void RemoveItemInputFilter();
    std::shared_ptr<CPanel> CreateDragIcon();
    std::shared_ptr<CPanel> GetGrabbedItemIcon() const { return m_DragIcon; }
    void SetDraggedItemShown(bool show);
    vec2 GetHeldItemPosition() const;
    void PrepareAutoUse(const std::shared_ptr<CItem>& item);
    void ResetAutoUse();
    void TrackHoveredObject(const std::shared_ptr<CWidget>& widget);
    bool IsAutoUseActive() const { return m_AutoUseActive; }
    bool IsDraggedItemHighlightOn() const { return m_DraggedItemHighlight && !m_AutoUseActive; }
    std::shared_ptr<CHierarchyObject2D> GetFollower() const { return m_Follower.lock(); }

    // ---- Gestures handed over by slots, item boxes and item objects
    // How slots, item boxes and item objects hand their drags and grabs on: with the widget as the source and
    // the item it would move; nothing happens while there is no inventory.
    enum class EGesturePhase
    {
        Start,
        Update,
        End,
        Cancel,
    };
    static void RelayItemGesture(EGesturePhase phase, SDragGestureEventInfo& gesture, CWidget& source,
                                 const std::shared_ptr<CItem>& item);
    static void RelayItemGesture(EGesturePhase phase, SGrabGestureEventInfo& gesture, CWidget& source,
                                 const std::shared_ptr<CItem>& item);
    void ItemDragStart(SDragGestureEventInfo& gesture, const std::shared_ptr<CWidget>& source,
                       const std::shared_ptr<CItem>& item);
    void ItemDragUpdate(SDragGestureEventInfo& gesture);
    void ItemDragEnd(SDragGestureEventInfo& gesture);
    void ItemDragCancel(SDragGestureEventInfo& gesture);
    void ItemGrabStart(SGrabGestureEventInfo& gesture, const std::shared_ptr<CWidget>& source,
                       const std::shared_ptr<CItem>& item);
    void ItemGrabUpdate(SGrabGestureEventInfo& gesture, const std::shared_ptr<CWidget>& source);
    void ItemGrabEnd(SGrabGestureEventInfo& gesture, const std::shared_ptr<CWidget>& source);
    void ItemGrabCancel(SGrabGestureEventInfo& gesture);

    // ---- Settings
    // "Item panel" when it is a new-object panel.
    std::shared_ptr<CNewObjectPanel> GetItemPanel() const;
    std::shared_ptr<CParticleEffect2D> GetFlightParticle() const;
    std::shared_ptr<CHierarchyObject> GetFlightEndParticle() const { return m_FlightEndParticle.lock(); }
    vec2 GetPausePosition() const;
    vec2 GetPanelStartPosition() const;
    float GetItemDragTimeOverZS() const { return m_ItemDragTimeOverZS; }
    float GetBadItemDragTimeOverZS() const { return m_BadItemDragTimeOverZS; }
    // How long an item held still over a zoom's close button waits before the zoom closes.
    float GetHoverDelay() const { return m_HoverDelay; }
    // The bar's state as zooms read it: the hold mode (0, 2 and 3 keep an open zoom open when an item is
    // used on its background).
    int32_t GetState() const { return m_HoldMode; }
    const std::string& GetLabelFont() const { return m_LabelFont; }
    const color& GetLabelColor() const { return m_LabelColor; }
    const color& GetCompletedLabelColor() const { return m_CompletedLabelColor; }
    const std::string& GetLabelBackground() const { return m_LabelBackground; }
    const vec2& GetLabelMargin() const { return m_LabelMargin; }
    const vec2& GetLabelOffset() const { return m_LabelOffset; }
    bool IsShowOnObjectCollect() const { return m_ShowOnObjectCollect; }
    float GetInvUpTimeAfterHint() const { return m_InvUpTimeAfterHint; }
    bool AreItemCursorsEnabled() const { return m_ItemCursorsEnabled; }
    // The developer shortcut: every item a pick-up condition or a use action names is collected.
    void DebugCollectItems();

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreate(bool loading) override;
    void EnterLocation() override;
    void Update(float frameTime) override;
    void Destroy() override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    bool CanAutoHide() override;

private:
    void OnDropAnimEnded();
    void DropSelectedReflected() { DropSelectedItem(false, false); }
    // The four steps that put a static item back in its location at once.
    void PutBackAtOnce(const std::shared_ptr<CItem>& item);
    // Sets up a flight with the three speed values.
    std::shared_ptr<CItemFlight> PrepareFlight(const std::shared_ptr<CItem>& item);
    // The scale the item has in its location, seen from the object's scene and ancestors.
    vec2 GetMapScale(const std::shared_ptr<CItem>& item, const CHierarchyObject2D& measured) const;
    void ShowDragIcon(const std::shared_ptr<CItem>& item, bool withHighlight);
    void ClearHand();
    void HighlightOverTargets(const std::shared_ptr<CWidget>& under);
    void ShowHeldItemName();
    void ShowMissTap(const vec2& point);
    void EndRunningGrab();

    static std::weak_ptr<CInventory> s_Instance;

    reference_ptr<CHierarchyObject> m_ItemPanel;
    float m_PauseTime = 0.25f;
    reference_ptr<CHierarchyObject2D> m_PausePosition;
    reference_ptr<CHierarchyObject2D> m_PanelStartPosition;
    reference_ptr<CHierarchyObject> m_FlightParticle;
    reference_ptr<CHierarchyObject> m_FlightEndParticle;
    std::string m_LabelFont = "Default";
    color m_LabelColor{1.0f, 1.0f, 1.0f, 1.0f};
    color m_CompletedLabelColor{0.0f, 0.0f, 1.0f, 1.0f};
    std::string m_LabelBackground;
    vec2 m_LabelMargin{0.0f, 0.0f};
    vec2 m_LabelOffset{0.0f, 0.0f};
    std::string m_ItemCountCharset;
    bool m_ShowOnObjectCollect = true;
    float m_InvUpTimeAfterHint = 3.0f;
    float m_ItemDragTimeOverZS = 0.66f;
    float m_BadItemDragTimeOverZS = 1.33f;
    bool m_DraggedItemHighlight = true;
    bool m_ItemCursorsEnabled = false;
    float m_GrabTime = 0.1f;
    vec2 m_IconSize{0.0f, 0.0f};
    vec2 m_IconOffset{0.0f, 0.0f};
    bool m_PlayerCanDropItem = true;

    std::weak_ptr<CItem> m_Selected;
    std::weak_ptr<CInventorySlot> m_SourceSlot;
    int32_t m_HoldMode = kHoldNone;
    float m_HoverDelay = 1.0f;
    bool m_SilentPick = false;
    std::shared_ptr<CPanel> m_DragIcon;
    std::weak_ptr<CHierarchyObject2D> m_Follower;
    vec2 m_CursorIconOffset{0.0f, 0.0f};
    std::vector<std::shared_ptr<CGameObject>> m_AutoUseTargets;
    bool m_AutoUseActive = false;
    bool m_AutoUseHovering = false;
    float m_AutoUseElapsed = 0.0f;
    float m_AutoUseDelay = 0.0f;
    std::shared_ptr<CGameObject> m_AutoUseTarget;
    bool m_KeepItemAfterUse = false;
    bool m_Dragging = false;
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

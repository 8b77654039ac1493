#pragma once
// The second item system's HUD inventories, one per kind (0 items, 1 interactive search lists, 2 tools):
// each registers itself as the one of its kind, holds its slots through a slot layout and passes every event
// of its slots on to its event handlers, of which the open logic slides it open and shut. Inventory slots
// are owners that know their inventory; a slot layout sizes itself to its inventory and lists the slots.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CInvOpenBehavior;
class CInvOpenBehaviorMove;
class CInventoryEventHandler;
class CItemInvSlotsLayout;
class CItemV2Def;
class CItemV2Instance;
class CItemV2Owner;
class CItemV2Widget;
class CParticleEffect2D;
class CToolItemDef;
class CToolItemSlot;
struct SDragGestureEventInfo;

class CItemV2Inventory : public CWidget
{
    TV_RTTI_CLASS(CItemV2Inventory, CWidget)

public:
    static constexpr int32_t kKinds = 3;

    // The registered inventory of the kind (0 to 2); empty for any other kind or when none lives.
    static std::shared_ptr<CItemV2Inventory> GetInventory(int32_t kind);
    // The carried instance, else the held one.
    static std::shared_ptr<CItemV2Instance> GetSelectedInstance();
    virtual int32_t GetKind() const { return 0; }

    virtual void OnItemPlacedInSlot(const std::shared_ptr<CItemV2Instance>& /*instance*/) {}
    // Spans the inventory between its two snap anchors.
    virtual void SnapToObjects();
    virtual void OnFirstEnter() {}
    // The slots' events, passed to every handler in order.
    virtual void OnItemWidgetPicked(const std::shared_ptr<CItemV2Owner>& slot,
                                    const std::shared_ptr<CItemV2Widget>& widget);
    virtual void OnItemWidgetAnimationEnd(const std::shared_ptr<CItemV2Owner>& slot,
                                          const std::shared_ptr<CItemV2Widget>& widget);
    virtual void OnItemWidgetAnimationStart(const std::shared_ptr<CItemV2Owner>& slot,
                                            const std::shared_ptr<CItemV2Widget>& widget);
    virtual void OnItemWidgetDropped(const std::shared_ptr<CItemV2Owner>& slot,
                                     const std::shared_ptr<CItemV2Widget>& widget);
    virtual void OnItemWidgetClicked(const std::shared_ptr<CItemV2Owner>& slot,
                                     const std::shared_ptr<CItemV2Widget>& widget);
    virtual void OnItemUsed(const std::shared_ptr<CItemV2Owner>& slot,
                            const std::shared_ptr<CItemV2Widget>& widget, bool used, bool gameProgression);
    virtual void OnItemDestroyed(const std::shared_ptr<CItemV2Owner>& slot,
                                 const std::shared_ptr<CItemV2Instance>& instance);
    virtual void OnItemTransfered(const std::shared_ptr<CItemV2Owner>& slot,
                                  const std::shared_ptr<CItemV2Instance>& instance);
    virtual void OnItemInserted(const std::shared_ptr<CItemV2Owner>& slot,
                                const std::shared_ptr<CItemV2Instance>& instance);
    virtual void OnItemTakenBack(const std::shared_ptr<CItemV2Owner>& slot,
                                 const std::shared_ptr<CItemV2Instance>& instance);
    // The first slot of the layout whose instance is of that definition; only while initialised.
    virtual std::shared_ptr<CItemV2Owner>
    FindSlotByDefinition(const std::shared_ptr<CItemV2Def>& definition) const;
    // A test only: would a slot take the instance?
    virtual bool CanInsertItemInstance(const std::shared_ptr<CItemV2Instance>& instance);
    // Into the first slot that takes it (an instance already in a slot is asked back to it).
    virtual bool PickItemInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate);
    virtual void SetLocked(bool locked) { m_Locked = locked; }
    virtual void SetNotFullyOpen(bool notFullyOpen) { m_NotFullyOpen = notFullyOpen; }
    virtual bool CollectItemInstances(std::vector<std::shared_ptr<CItemV2Instance>>& instances) const;
    virtual std::shared_ptr<CParticleEffect2D> GetItemFlyFXTemplate() const;
    virtual bool IsInstanceRunning() const { return m_Initialized; }
    virtual bool IsLocked() const { return m_Locked; }
    virtual bool IsNotFullyOpen() const { return m_NotFullyOpen; }

    // "Slot Template", made ("_Slot_Template", a green 100 x 100 panel far off the screen) when content gives
    // none. A derived inventory may hand out a template of its own making, or none when it cannot make one:
    // a list then cannot be generated.
    virtual std::shared_ptr<CWidget> GetSlotTemplate();
    std::shared_ptr<CItemInvSlotsLayout> GetSlotLayout() const { return m_SlotLayout.lock(); }
    void SetSlotLayout(const std::shared_ptr<CItemInvSlotsLayout>& layout);
    bool IsInitialized() const { return m_Initialized; }
    void SetInitialized(bool initialized) { m_Initialized = initialized; }
    const std::vector<std::shared_ptr<CInventoryEventHandler>>& GetHandlers() const { return m_Handlers; }

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void EnterLocation() override;
    void Destroy() override;

private:
    template <class Call>
    void ForEachHandler(Call call);
    void ArrangeLayout();

    reference_ptr<CWidget> m_SlotTemplate;
    reference_ptr<CParticleEffect2D> m_ItemFlyFXTemplate;
    std::vector<reference_ptr<CInventoryEventHandler>> m_EventHandlers;
    bool m_Initialized = false;
    bool m_FirstEnter = true;
    bool m_FirstLoad = true;
    reference_ptr<CItemInvSlotsLayout> m_SlotLayout;
    reference_ptr<CHierarchyObject2D> m_SnapLeft;
    reference_ptr<CHierarchyObject2D> m_SnapRight;
    std::vector<std::shared_ptr<CInventoryEventHandler>> m_Handlers;
    bool m_Locked = false;
    bool m_NotFullyOpen = false;
};

class CToolInventory : public CItemV2Inventory
{
    TV_RTTI_CLASS(CToolInventory, CItemV2Inventory)

public:
    int32_t GetKind() const override { return 2; }
    std::vector<std::shared_ptr<CToolItemSlot>> GetToolSlots() const;
    // Makes its own layout ("__SlotLayout") of its tool slots instead of snapping.
    void SnapToObjects() override;

private:
    std::vector<reference_ptr<CToolItemSlot>> m_ToolSlots;
};

// Told of the events of an inventory's slots; every reaction is empty here.
class CInventoryEventHandler : public CHierarchyObject
{
    TV_RTTI_CLASS(CInventoryEventHandler, CHierarchyObject)

public:
    using Inventory = std::shared_ptr<CItemV2Inventory>;
    using Slot = std::shared_ptr<CItemV2Owner>;
    using Widget = std::shared_ptr<CItemV2Widget>;
    using Instance = std::shared_ptr<CItemV2Instance>;

    virtual void OnItemWidgetPicked(const Inventory&, const Slot&, const Widget&) {}
    virtual void OnItemWidgetAnimationEnd(const Inventory&, const Slot&, const Widget&) {}
    virtual void OnItemWidgetAnimationStart(const Inventory&, const Slot&, const Widget&) {}
    virtual void OnItemWidgetDropped(const Inventory&, const Slot&, const Widget&) {}
    virtual void OnItemWidgetClicked(const Inventory&, const Slot&, const Widget&) {}
    virtual void OnItemUsed(const Inventory&, const Slot&, const Widget&, bool /*used*/, bool /*progression*/)
    {
    }
    virtual void OnItemDestroyed(const Inventory&, const Slot&, const Instance&) {}
    virtual void OnItemTransfered(const Inventory&, const Slot&, const Instance&) {}
    virtual void OnItemInserted(const Inventory&, const Slot&, const Instance&) {}
    virtual void OnItemTakenBack(const Inventory&, const Slot&, const Instance&) {}
};

// Slides an inventory open and shut along an open progress from 0 (closed) to 1 (open), handing every value
// to its open behaviours: it opens while an item of the inventory is held or the pointer is over it, closes a
// delay after a timed open, and lets a drag on a handle pull the inventory by its move behaviour.
class CInventoryOpenLogic : public CInventoryEventHandler
{
    TV_RTTI_CLASS(CInventoryOpenLogic, CInventoryEventHandler)

public:
    void OnItemWidgetPicked(const Inventory&, const Slot&, const Widget&) override;
    void OnItemWidgetAnimationEnd(const Inventory&, const Slot&, const Widget&) override { TimedOpen(); }
    void OnItemWidgetAnimationStart(const Inventory&, const Slot&, const Widget&) override { Open(); }
    void OnItemWidgetDropped(const Inventory&, const Slot&, const Widget&) override { m_Dragging = false; }
    void OnItemInserted(const Inventory&, const Slot&, const Instance&) override { TimedOpen(); }
    void OnItemTakenBack(const Inventory&, const Slot&, const Instance&) override { TimedOpen(); }

    virtual void Open();
    virtual void TimedOpen();
    virtual void Close();
    virtual void NotifyOnMouseEnter();
    virtual void NotifyOnMouseLeave();
    // Jumps to the progress, clamped to 0..1, without animating.
    virtual void SetOpenProgress(float progress);
    virtual void StartAnimating() { m_Animating = true; }
    virtual void RemoteDragStart(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget);
    virtual void RemoteDragUpdate(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget);
    virtual void RemoteDragEnd(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget);
    virtual void ApplyProgress(const std::shared_ptr<CItemV2Inventory>& inventory, float progress);
    // Neither an item of the inventory held nor the pointer over it.
    virtual bool CanClose() const { return !m_Dragging && !m_MouseOver; }
    virtual float GetOpenProgress() const { return m_Progress; }

    bool IsMoving() const { return m_Animating; }
    bool IsClosePending() const { return m_ClosePending; }
    float GetSpeed() const { return m_Speed; }
    float GetHideCountdown() const { return m_HideCountdown; }
    const std::vector<std::shared_ptr<CInvOpenBehavior>>& GetBehaviors() const { return m_Behaviors; }
    std::shared_ptr<CInvOpenBehaviorMove> GetMoveBehavior() const { return m_MoveBehavior; }

    void Update(float frameTime) override;
    void OnLoad() override;
    void Destroy() override;

private:
    // While the hierarchy fast-forwards or the in-game menu is up, nothing opens or closes.
    bool IsBlocked() const;
    // The progress the move behaviour reads from a drag on the widget, as if the inventory had been dragged.
    bool ApplyRemoteDrag(const SDragGestureEventInfo* gesture, const std::shared_ptr<CWidget>& widget);
    void PlayMechanicsSound(const char* name);

    float m_ProgressSpeed = 1.0f;
    float m_HideDelay = 1.0f;
    reference_ptr<CItemV2Inventory> m_Inventory;
    float m_Progress = 1.0f;
    float m_Speed = 1.0f;
    float m_HideCountdown = 0.0f;
    bool m_Animating = false;
    bool m_ClosePending = false;
    bool m_Dragging = false;
    bool m_MouseOver = false;
    std::vector<std::shared_ptr<CInvOpenBehavior>> m_Behaviors;
    std::shared_ptr<CInvOpenBehaviorMove> m_MoveBehavior;
};
} // namespace Tovra

#include "core/Source/GameObjects/Items/CItemV2Slots.h"

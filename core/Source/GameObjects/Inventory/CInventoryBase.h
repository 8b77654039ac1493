#pragma once
// The base of the inventory bar: everything about the bar that does not concern items. Its motion between
// closed and open (an open progress from 0 to 1, driven over time, by drags and by direct requests) and the
// open behaviours that show it; the rules that refuse or postpone opening and closing (lockers that hold it
// hidden, freezing, the full hide of the HUD's other modes, the auto-hide countdown); and the strip of
// slots inside a "Slots panel" that slides in steps when there are more slots than fit.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CInvOpenBehavior;
class CInvOpenBehaviorMove;
class CItem;
class CItemFlight;
class CScenario;
class CSlotBase;

class CInventoryBase : public CLogicObject
{
    TV_RTTI_CLASS(CInventoryBase, CLogicObject)

public:
    // The slide queue's length: requests made while it is full are dropped.
    static constexpr size_t kSlideQueueLength = 10;
    // Slots a bar fills its strip with on its first entry.
    static constexpr size_t kFilledSlotCount = 20;
    static constexpr const char* kRefSlotName = "__INV_REF_SLOT__";
    static constexpr const char* kCreatedSlotPrefix = "__INV_SLOT_";
    static constexpr const char* kFlightNamePrefix = "____ITEM__FLIGHT__";

    CInventoryBase();

    virtual void Open();
    // Opens and hides again "Auto hide delay" seconds later; a repeated call restarts the countdown.
    virtual void TimedOpen();
    // Answers the progress after the call.
    virtual float SetOpenProgress(float progress);
    virtual void ResumeOpenMotion() { m_Moving = true; }
    virtual void Close();
    virtual float GetOpenProgress() const { return m_OpenProgress; }
    // Open and close that skip the blocking rules for the one call they make.
    virtual void ForceOpen();
    virtual void ForceClose();
    // The bar follows a drag that started on another widget (its grab widget); the widget is not read.
    virtual void RemoteDragStart(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget);
    virtual void RemoteDragUpdate(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget);
    virtual void RemoteDragEnd(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget);
    virtual void FastForwardHideEffect();
    virtual bool CanSlideForward();
    virtual bool CanSlideBackward();
    virtual void ShiftSlotsForward(uint32_t first, uint32_t last, uint32_t steps);
    virtual void SlideForward();
    virtual void ShiftSlotsBackward(uint32_t first, uint32_t last, uint32_t steps);
    virtual void SlideBackward();
    // Freezing keeps the bar as it is; unfreezing closes it.
    virtual void SetFrozen(bool freeze, bool openFirst);
    virtual void FullHide();
    virtual void RevertFullHide();
    // A locker holds at most one lock; only the same locker's unlock releases it.
    virtual void LockInventory(const std::shared_ptr<CRttiClass>& locker);
    virtual void UnlockInventory(const std::shared_ptr<CRttiClass>& locker);
    virtual void AddSlot(const std::shared_ptr<CSlotBase>& slot);
    virtual void RemoveSlot(const std::shared_ptr<CSlotBase>& slot);
    virtual void NotifyOnMouseEnter();
    virtual void NotifyOnMouseLeave();
    virtual bool IsHidden() const { return m_HideCounter > 0 || m_InventoryHidden; }
    virtual bool IsInventoryHidden() const { return m_InventoryHidden; }
    virtual bool AreItemsUnblocked() const { return m_ItemsUnblocked; }
    virtual void SetItemsUnblocked(bool unblocked) { m_ItemsUnblocked = unblocked; }
    // Puts the slots in order of their x (a sliding slot at the end of its slide) when they moved; an empty
    // entry is dropped first.
    virtual void SortItems();
    void SortSlots() { SortItems(); }
    virtual void RunQueuedSlide();
    virtual bool IsSlotVisible(const std::shared_ptr<CSlotBase>& slot, bool fully);
    virtual void BringSlotIntoView(const std::shared_ptr<CSlotBase>& slot, float keepOpenSeconds);
    virtual void UpdateSlotVisibility(bool fully);
    virtual void PlayHideEffect(const std::shared_ptr<CScenario>& scenario);
    virtual std::shared_ptr<CSlotBase> CreateSlot();
    virtual std::shared_ptr<CSlotBase> GetLastOccupiedSlot();
    virtual std::shared_ptr<CSlotBase> GetLastEmptySlot();
    virtual std::shared_ptr<CSlotBase> GetLastVisibleSlot(bool fully);
    // A derived class adds its own reasons to stay open.
    virtual bool CanAutoHide();

    void ApplyOpenBehaviors(float progress);
    bool IsAnySlotSliding() const;
    bool IsMoving() const { return m_Moving; }
    // A flight object under the flight root that fits the item (empty: a collectable one); empty outside a
    // hierarchy.
    std::shared_ptr<CItemFlight> CreateItemFlight(const std::shared_ptr<CItem>& item);
    // Off opens the bar and keeps it open; the blocking rules do not apply.
    void SetCanBeClosed(bool canBeClosed);
    bool CanBeClosed() const { return m_CanBeClosed; }

    int32_t GetHideCounter() const { return m_HideCounter; }
    bool IsFrozen() const { return m_Frozen; }
    bool IsMouseOver() const { return m_MouseOver; }
    bool IsCountdownArmed() const { return m_Counter; }
    float GetTimeToHide() const { return m_TimeToHide; }
    bool IsAutoClosePending() const { return m_AutoClosePending; }
    float GetVelocity() const { return m_Velocity; }
    float GetOpenSpeed() const { return m_OpenSpeed; }
    float GetKeepOpenTime() const { return m_KeepOpenTime; }
    size_t GetQueuedSlideCount() const { return m_SlideQueue.size(); }
    const std::vector<std::shared_ptr<CSlotBase>>& GetSlots() const { return m_Slots; }
    std::shared_ptr<CSlotBase> GetRefSlot() const;
    float GetSlotsDistance() const { return m_SlotsDistance; }
    const vec2& GetSlotsOffset() const { return m_SlotsOffset; }
    const std::vector<std::shared_ptr<CInvOpenBehavior>>& GetOpenBehaviors() const { return m_OpenBehaviors; }
    // The slot order must be sorted again before use.
    void MarkSlotsDirty() { m_SlotsDirty = true; }

    void Update(float frameTime) override;
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& groupPath,
                                                 bool& wholeValue) override;
    void EnterLocation() override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;

protected:
    // Whether an open, a timed open, a progress or a drag request is refused now.
    bool IsOpenBlocked() const;
    bool IsCloseBlocked() const;
    bool IsFastForwarding() const;
    // The x by which slots are ordered: where a running slide ends, else the slot's position.
    static float SortKey(const CSlotBase& slot);
    void ShiftSlots(uint32_t first, uint32_t last, uint32_t steps, float direction);
    void RequestSlide(int32_t direction);
    void RunSnapLayout();

    // Item-flight tuning: held here, registered and used by the inventory.
    float m_AverageSpeed = 200.0f;
    float m_SpeedSineMultiplier = 1.5f;
    float m_MinFlightTime = 0.5f;
    float m_StartScale = 0.4f;
    float m_KeepOpenTime = 0.0f;

    reference_ptr<CPanel> m_SlotsPanel;
    reference_ptr<CScenario> m_FullHideScenario;
    reference_ptr<CScenario> m_RevertFullHideScenario;
    float m_SlotsSlideSpeed = 100.0f;
    float m_SlotsDistance = 80.0f;
    float m_AutoHideDelay = 1.0f;
    reference_ptr<CWidget> m_SlideLeftButton;
    reference_ptr<CWidget> m_SlideRightButton;
    bool m_CanBeClosed = true;
    reference_ptr<CScenario> m_ShowEffectScenario;
    reference_ptr<CScenario> m_HideEffectScenario;
    reference_ptr<CWidget> m_ItemFlightRoot;
    reference_ptr<CWidget> m_StaticItemFlightRoot;
    reference_ptr<CHierarchyObject2D> m_SnapLeft;
    reference_ptr<CHierarchyObject2D> m_SnapRight;
    bool m_MouseOver = false;
    bool m_Counter = false;
    vec2 m_SlotsOffset{0.0f, 0.0f};
    reference_ptr<CSlotBase> m_RefSlot;
    float m_TimeToHide = 0.0f;
    bool m_InventoryHidden = false;
    bool m_FirstEnter = true;

private:
    float m_OpenProgress = 0.0f;
    float m_OpenSpeed = 1.0f;
    float m_Velocity = 1.0f;
    bool m_Moving = false;
    bool m_AutoClosePending = false;
    bool m_DragOffsetPending = false;
    vec2 m_DragOffset{0.0f, 0.0f};
    bool m_SlotsDirty = true;
    bool m_ForceOpen = false;
    bool m_ForceClose = false;
    bool m_ItemsUnblocked = true;
    bool m_Frozen = false;
    int32_t m_HideCounter = 0;
    std::vector<std::weak_ptr<CRttiClass>> m_Lockers;
    std::vector<std::shared_ptr<CSlotBase>> m_Slots;
    std::deque<int32_t> m_SlideQueue;
    std::vector<std::shared_ptr<CInvOpenBehavior>> m_OpenBehaviors;
    std::shared_ptr<CInvOpenBehaviorMove> m_MoveBehavior;
    std::shared_ptr<CScenario> m_RunningHideScenario;
};
} // namespace Tovra

#pragma once
// The second item system's items in play: an instance is one copy of a definition; it has at most one owner
// at a time (a plain place in a location, a pick-up that hands out items of one definition, an inventory
// slot) and is shown by an item widget carrying a copy of the appearance for its state, which the player
// taps, drags or grabs. Owners announce everything that happens to their item through their event lists.
// Inventories, slots and layouts are in CItemV2Inventory.h, included below for the callers of this header.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Items/CItemV2Appearance.h"
#include "core/Source/GameObjects/Items/CItemV2Def.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CItemV2CurveFlight;
class CItemV2Instance;
class CItemV2Inventory;
class CItemV2Owner;
class CItemV2Widget;
class IGfxImage2D;
struct SGestureEventInfo;

// The process-wide carried-appearance flag, on at start: while it is on a dragged or grabbed widget shows its
// appearance. A cursor animation switches it off for its length, and such a widget hides its appearance then.
void SetItemV2WidgetsNormalState(bool normal);
bool IsItemV2WidgetsNormalState();

class CItemV2Instance : public CHierarchyObject
{
    TV_RTTI_CLASS(CItemV2Instance, CHierarchyObject)

public:
    using CHierarchyObject::Initialize;
    virtual bool Initialize(const std::shared_ptr<CItemV2Def>& definition);
    virtual bool CanUseOn(const std::shared_ptr<CHierarchyObject>& /*object*/) { return false; }
    // Logs that a plain instance has no use of its own; false.
    virtual bool Use();
    virtual void NotifyOwner();
    virtual bool IsAlive() const { return m_IsAlive; }
    virtual bool CanDrag() const { return IsAlive(); }
    virtual bool CanGrab() const { return IsAlive(); }
    virtual bool IsDropBackRequested() const { return m_DropBackRequested; }
    virtual std::shared_ptr<CItemV2Def> GetDefinition() const { return m_Definition.lock(); }
    virtual std::shared_ptr<CItemV2Owner> GetOwner() const { return m_Owner.lock(); }
    virtual std::string GetItemName() const;
    virtual std::shared_ptr<CItemV2Inventory> GetInventory() const;
    virtual std::shared_ptr<CHierarchyObject2D> GetHintTarget() const;
    virtual void SetOwner(const std::shared_ptr<CItemV2Owner>& owner);
    virtual void Select();
    static void ClearSelection();
    virtual void RequestDropBack() { m_DropBackRequested = true; }
    void ClearDropBackRequest() { m_DropBackRequested = false; }
    // Both without owner and alive: the two exchange definitions and refresh their appearances.
    virtual bool SwapDefinitions(const std::shared_ptr<CItemV2Instance>& other);
    // The instance's widget, made ("__ItemV2Widget_…") when missing and asked to.
    virtual std::shared_ptr<CItemV2Widget> GetWidget(bool create);
    // Where the player sees the instance: the inventory slot that holds it, else its widget, else nothing.
    std::shared_ptr<CWidget> GetShownWidget();
    // Asks the owner to bring the instance into view.
    void ShowInOwner();
    // The definition's name; empty without one.
    std::string GetDefinitionName() const;

    static void SetCarried(const std::shared_ptr<CItemV2Instance>& instance);
    static std::shared_ptr<CItemV2Instance> GetHeld();
    static std::shared_ptr<CItemV2Instance> GetCarried();
    // The first live instance of the definition, in the order they were made.
    static std::shared_ptr<CItemV2Instance>
    FindAliveInstanceOf(const std::shared_ptr<CItemV2Def>& definition);
    static size_t GetLiveInstanceCount();
    // The one way to end an instance: no longer held or carried, out of its owner, its widget and itself
    // destroyed through the hierarchy. An empty instance changes nothing.
    static void DestroyInstance(const std::shared_ptr<CItemV2Instance>& instance);

    void OnCreate(bool loading) override;
    void Destroy() override;

private:
    void RemoveFromLiveList();

    reference_ptr<CItemV2Def> m_Definition;
    reference_ptr<CItemV2Widget> m_Widget;
    reference_ptr<CItemV2Owner> m_Owner;
    bool m_IsAlive = false;
    bool m_DropBackRequested = false;
};

// A widget that holds at most one instance and its widget.
class CItemV2Owner : public CWidget
{
    TV_RTTI_CLASS(CItemV2Owner, CWidget)

public:
    static constexpr uint32_t kUsedBit = 0x800;

    // The events of the item, each firing its list.
    virtual void OnItemWidgetPicked(const std::shared_ptr<CItemV2Widget>& widget);
    virtual void OnItemWidgetDropped(const std::shared_ptr<CItemV2Widget>& widget);
    virtual void OnItemWidgetClicked(const std::shared_ptr<CItemV2Widget>& /*widget*/) {}
    virtual void OnItemUsed(const std::shared_ptr<CItemV2Widget>& widget, bool used, bool gameProgression);
    // The item has arrived: its widget docks in the owner; the insert sound plays.
    virtual void OnItemWidgetAnimationEnd(const std::shared_ptr<CItemV2Widget>& widget);
    virtual void OnItemWidgetAnimationStart(const std::shared_ptr<CItemV2Widget>& widget);
    virtual void OnItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance);
    virtual void OnItemTransfered(const std::shared_ptr<CItemV2Instance>& instance);
    virtual void OnItemInserted(const std::shared_ptr<CItemV2Instance>& instance);
    virtual void TakeBackInstance(const std::shared_ptr<CItemV2Instance>& /*instance*/) {}

    virtual bool CheckAccept(const std::shared_ptr<CItemV2Instance>& instance, bool ignoreHeld,
                             bool ignoreOtherOwner);
    virtual bool CanAccept(const std::shared_ptr<CItemV2Instance>& instance)
    {
        return CheckAccept(instance, false, false);
    }
    virtual bool CanDragItem() { return IsVisibleAndActive(); }
    virtual bool CanGrabItem() { return false; }
    virtual bool HoldsInstance(const std::shared_ptr<CItemV2Instance>& instance);
    virtual bool IsUsed() const { return (m_BoolFields & kUsedBit) != 0; }
    bool HasBeenUsed() const { return IsUsed(); }
    // The glimmering's question: a plain owner never glimmers.
    virtual bool CanGlimmer() { return false; }
    // Brings the held instance into view; a plain owner has nothing to scroll.
    virtual void ShowInstance(const std::shared_ptr<CItemV2Instance>& /*instance*/) {}
    // The held instance takes the definition; "OnItemRedefined" fires.
    virtual bool RedefineItem(const std::shared_ptr<CItemV2Def>& definition);
    // Takes the instance in, its widget flying from where it stands when animate is set.
    virtual bool InsertInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate);
    // Hands the held instance to the target (its item coming here when swapping is allowed); false, and the
    // instance stays here, when the target does not take it.
    virtual bool TransferInstanceTo(const std::shared_ptr<CItemV2Instance>& instance,
                                    const std::shared_ptr<CItemV2Owner>& target, bool animate,
                                    bool allowSwap);
    virtual bool Collect(bool /*animate*/) { return false; }
    virtual bool TransferToInventory(bool animate);
    virtual bool IsVisibleAndActive() const { return IsActive() && IsVisible(); }
    virtual bool IsActive() const { return m_Active; }
    virtual bool IsInOpenZoom() const;
    virtual void SetActive(bool active);
    virtual float GetInsertFlightSpeed() const { return 10.0f; }
    virtual float GetDropFlightSpeed() const { return 10.0f; }
    virtual vec2 GetDockPoint() const;
    virtual void SpawnItemInstance() {}
    virtual std::shared_ptr<CItemV2Instance> GetItemInstance() const { return m_ItemInstance.lock(); }
    virtual std::shared_ptr<CItemV2Widget> GetItemWidget() const { return m_ItemWidget.lock(); }
    virtual std::shared_ptr<CItemV2Def> GetItemDefinition() const;
    virtual int32_t GetOverCursor() const { return m_OverCursor; }
    virtual bool ShowsCursorContext() const { return m_ShowCursorContext; }
    virtual bool HasItemInstance() const { return GetItemInstance() != nullptr; }
    virtual int32_t GetAppearanceState() const { return CItemV2Def::kStateInOwner; }
    virtual void SetUsed();
    virtual void UpdateOwnerSize();
    // The dropped instance is this owner's: it goes back.
    virtual bool UseOnInstance(const std::shared_ptr<CItemV2Instance>& instance);

    const vec2& GetDefaultSize() const { return m_DefaultSize; }
    bool UseOnObject(const std::shared_ptr<CWidget>& item) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

protected:
    void ForgetItem();

private:
    bool m_Active = true;
    int32_t m_OverCursor = 2;
    bool m_ShowCursorContext = true;
    bool m_ForceDockInCenter = true;
    reference_ptr<CItemV2Instance> m_ItemInstance;
    reference_ptr<CItemV2Widget> m_ItemWidget;
    vec2 m_DefaultSize{-1.0f, -1.0f};
    bool m_SizingForItem = false;
};

// A place in a location that holds an item, without further behaviour.
class CItemV2Slot : public CItemV2Owner
{
    TV_RTTI_CLASS(CItemV2Slot, CItemV2Owner)
};

// Hands out "Pickups Count" items of its definition, one at a time, into the item inventory.
class CItemV2Pickup : public CItemV2Owner
{
    TV_RTTI_CLASS(CItemV2Pickup, CItemV2Owner)

public:
    static constexpr float kFadeSeconds = 0.5f;

    virtual void Refill();
    int32_t GetPickupsCount() const { return m_PickupsCount; }

    void SpawnItemInstance() override { Refill(); }
    // The two ways of taking the instance, as the hint search asks them: active, shown and holding one.
    virtual bool CanCollectItem() { return IsVisibleAndActive() && GetItemInstance() != nullptr; }
    virtual bool CanPickItem() { return CanCollectItem(); }
    bool CanGlimmer() override { return CanPickItem(); }
    void OnItemWidgetClicked(const std::shared_ptr<CItemV2Widget>& widget) override;
    void OnItemTransfered(const std::shared_ptr<CItemV2Instance>& instance) override;
    bool CanDragItem() override;
    bool CanGrabItem() override;
    bool Collect(bool animate) override;
    bool TransferToInventory(bool animate) override;
    std::shared_ptr<CItemV2Def> GetItemDefinition() const override { return m_Definition.lock(); }
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void SetVisible(bool visible) override;
    void EnterLocation() override;

private:
    void RefreshImage();

    std::string m_TextureName;
    reference_ptr<CItemV2Def> m_Definition;
    int32_t m_PickupsCount = 1;
    bool m_ShowItem = false;
    bool m_AutoFadeOut = true;
    std::shared_ptr<IGfxImage2D> m_Image;
};

// The on-screen body of an instance.
class CItemV2Widget : public CWidget
{
    TV_RTTI_CLASS(CItemV2Widget, CWidget)

public:
    static constexpr int32_t kDraggedLayer = 13;
    static constexpr int32_t kRestingLayer = 7;
    static constexpr int32_t kCursorContext = 11;
    static constexpr float kOwnerlessSpeed = 500.0f;
    static constexpr float kMaxProgressSpeed = 3.0f;

    virtual bool SetInstance(const std::shared_ptr<CItemV2Instance>& instance);
    virtual bool SelectAppearance(int32_t state, bool fallBackToDefault);
    virtual bool RefreshAppearance();
    // Back into the owner along a curve flight ("__Flight"), the widget without input meanwhile.
    virtual void StartFlight();
    virtual void SetAppearanceVisible(bool visible);
    virtual std::shared_ptr<CItemV2Instance> GetInstance() const { return m_Instance.lock(); }
    virtual std::shared_ptr<CItemV2Owner> GetOwner() const;
    virtual std::shared_ptr<CHierarchyObject2D> GetHintTarget() const;
    virtual bool IsGrabbing() const { return m_Grabbing; }
    virtual bool IsDragging() const { return m_Dragging; }
    virtual void SetAllowDrag(bool allow) { m_AllowDrag = allow; }
    virtual void SetAllowGrab(bool allow) { m_AllowGrab = allow; }
    virtual void SetAllowClick(bool allow) { m_AllowClick = allow; }
    virtual void FitAppearance();
    // Both sides at once, with the appearance fitted once to the two: a flight's every step and a dock
    // change both, and the fit to the first alone was overwritten by the second.
    void Resize(float width, float height);
    virtual void KeepInsideScreen();
    // The item used on the object: a dry run for its progress, then for real; the owner hears the result.
    virtual bool UseOnTarget(const std::shared_ptr<CWidget>& target, const SGestureEventInfo& gesture);
    virtual void OnUseResult(const std::shared_ptr<CItemV2Instance>& instance, bool used, bool progression,
                             const SGestureEventInfo& gesture);
    virtual void OnOwnerHoverStart(const std::shared_ptr<CItemV2Owner>& owner);
    virtual void OnOwnerHoverEnd();
    virtual void FinishReturn();
    // Released over a zoom's background, the item keeps the zoom open when this answers true.
    virtual bool KeepsZoomOpen() const { return false; }

    std::shared_ptr<CItemV2Appearance> GetAppearance() const { return m_Appearance.lock(); }
    void SetAppearance(const std::shared_ptr<CItemV2Appearance>& appearance);
    bool IsAppearanceVisible() const { return m_AppearanceVisible; }
    bool IsHiddenWhileHeld() const { return m_HiddenWhileHeld; }
    bool IsReturning() const { return m_Returning; }
    bool AllowsDrag() const { return m_AllowDrag; }
    bool AllowsGrab() const { return m_AllowGrab; }
    bool AllowsClick() const { return m_AllowClick; }
    int32_t GetSelectedAppearance() const { return m_SelectedAppearance; }
    const vec2& GetCurrentHotspot() const { return m_CurrentHotspot; }
    std::shared_ptr<CItemV2CurveFlight> GetFlight() const;
    // The drag and grab marks as the rest of the game sets them.
    void SetDragging(bool dragging) { m_Dragging = dragging; }
    void SetGrabbing(bool grabbing) { m_Grabbing = grabbing; }

    void OnCreate(bool loading) override;
    void OnPropertyChange(const CClassField* field) override;
    void Update(float frameTime) override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabUpdate(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void SetActiveAreaOffset(const vec2& offset) override;
    bool UseOnObject(const std::shared_ptr<CWidget>& item) override;

private:
    void ClearAppearance();
    void TakeAppearance(const std::shared_ptr<CItemV2Appearance>& templateAppearance, int32_t state);
    // Shows the copy the widget has in the given state when it was made from that appearance; false when a
    // new copy is needed.
    bool KeepAppearance(const std::shared_ptr<CItemV2Appearance>& templateAppearance, int32_t state);
    void ApplyAppearanceVisibility();
    void BeginCarry(bool grab);
    void EndInteraction(bool grab, bool pointer, bool cancelled);
    void DropFlight();
    static bool IsPointerGesture(const SGestureEventInfo& gesture);

    reference_ptr<CItemV2Instance> m_Instance;
    reference_ptr<CItemV2Appearance> m_Appearance;
    // The definition's appearance the widget's copy was made from, so a refresh that names it again keeps
    // the copy (not saved: a loaded widget's first refresh copies anew).
    std::weak_ptr<CItemV2Appearance> m_AppearanceSource;
    vec2 m_CurrentHotspot{0.0f, 0.0f};
    int32_t m_SelectedAppearance = 0;
    bool m_AppearanceVisible = true;
    bool m_AllowDrag = true;
    bool m_AllowGrab = true;
    bool m_AllowClick = true;
    std::weak_ptr<CItemV2CurveFlight> m_Flight;
    bool m_Returning = false;
    bool m_HiddenWhileHeld = false;
    bool m_Hovered = false;
    bool m_HoverApplied = false;
    bool m_Dragging = false;
    bool m_Grabbing = false;
    // While a resize runs, a side's change notes that the appearance wants its fit.
    bool m_FitHeld = false;
    bool m_FitMissed = false;
};
} // namespace Tovra

#include "core/Source/GameObjects/Items/CItemV2Inventory.h"

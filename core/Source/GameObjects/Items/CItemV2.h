#pragma once
// The second item system as the actions see it: definitions that make instances, the widgets that show
// them, the owners (slots, pick-ups) that hold one instance each, and the registered inventories of the
// three kinds. Appearances, flights, drag and grab and the pick-ups' own logic come with the item system.

#include <cstdint>
#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Items/CItemV2Appearance.h"
#include "core/Source/GameObjects/Items/CItemV2Def.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CItemV2Instance;
class CItemV2Inventory;
class CItemV2Owner;

// The process-wide normal state of the item widgets, true at start. A cut-in at the pointer clears it for
// its length: the cursor that stands for a held item is hidden then, so a dragged or grabbed widget shows
// its own appearance instead.
void SetItemV2WidgetsNormalState(bool normal);
bool IsItemV2WidgetsNormalState();

// The widget that shows an instance.
class CItemV2Widget : public CWidget
{
    TV_RTTI_CLASS(CItemV2Widget, CWidget)

public:
    std::shared_ptr<CItemV2Appearance> GetAppearance() const;
    void SetAppearance(const std::shared_ptr<CItemV2Appearance>& appearance);
    // Whether the appearance may show at all ("Appearance Visible").
    virtual void SetAppearanceVisible(bool visible);
    bool IsAppearanceVisible() const { return m_AppearanceVisible; }
    virtual bool IsDragging() const { return m_Dragging; }
    // Released over a zoom's background, the item keeps the zoom open when this answers true.
    virtual bool KeepsZoomOpen() const { return false; }
    virtual bool IsGrabbing() const { return m_Grabbing; }
    // The drag and grab gestures come with the item system; until then their start and end are marked here.
    void SetDragging(bool dragging) { m_Dragging = dragging; }
    void SetGrabbing(bool grabbing) { m_Grabbing = grabbing; }
    // In hand while the item widgets are in their normal state: the cursor shows the item then.
    bool IsHiddenWhileHeld() const { return m_HiddenWhileHeld; }

    void Update(float frameTime) override;

private:
    void ApplyAppearanceVisibility();

    reference_ptr<CItemV2Appearance> m_Appearance;
    bool m_AppearanceVisible = true;
    bool m_HiddenWhileHeld = false;
    bool m_Dragging = false;
    bool m_Grabbing = false;
};

class CItemV2Instance : public CHierarchyObject
{
    TV_RTTI_CLASS(CItemV2Instance, CHierarchyObject)

public:
    using CHierarchyObject::Initialize;
    bool Initialize(const std::shared_ptr<CItemV2Def>& definition);
    std::shared_ptr<CItemV2Def> GetDefinition() const { return m_Definition.lock(); }
    std::shared_ptr<CItemV2Owner> GetOwner() const;
    void SetOwner(const std::shared_ptr<CItemV2Owner>& owner);
    bool IsAlive() const { return m_IsAlive; }
    // The instance's widget, made ("__ItemV2Widget_…") when missing and asked to.
    virtual std::shared_ptr<CItemV2Widget> GetWidget(bool create);
    bool SwapDefinitions(const std::shared_ptr<CItemV2Instance>& other);

    // The held instance (a tap picked it) and the carried one (a drag started on its widget).
    void Select();
    static void ClearSelection();
    static void SetCarried(const std::shared_ptr<CItemV2Instance>& instance);
    static std::shared_ptr<CItemV2Instance> GetHeld();
    static std::shared_ptr<CItemV2Instance> GetCarried();

    // The one way to end an instance: no longer held or carried, out of its owner, its widget and itself
    // destroyed through the hierarchy. An empty instance changes nothing.
    static void DestroyInstance(const std::shared_ptr<CItemV2Instance>& instance);

private:
    reference_ptr<CItemV2Def> m_Definition;
    reference_ptr<CHierarchyObject> m_Owner;
    reference_ptr<CWidget> m_Widget;
    bool m_IsAlive = false;
};

// A widget that holds at most one instance: an inventory slot, a pick-up, a place to use an item on.
class CItemV2Owner : public CWidget
{
    TV_RTTI_CLASS(CItemV2Owner, CWidget)

public:
    std::shared_ptr<CItemV2Instance> GetItemInstance() const { return m_ItemInstance.lock(); }
    bool IsActive() const { return m_Active; }
    void SetActive(bool active);
    virtual bool CheckAccept(const std::shared_ptr<CItemV2Instance>& instance, bool ignoreHeld,
                             bool ignoreOtherOwner);
    bool CanAccept(const std::shared_ptr<CItemV2Instance>& instance)
    {
        return CheckAccept(instance, false, false);
    }
    // Takes the instance in, flying it from where its widget stands when animate is set.
    virtual bool InsertInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate);
    // The held instance takes the definition; "OnItemRedefined" fires.
    virtual bool RedefineItem(const std::shared_ptr<CItemV2Def>& definition);
    virtual void OnItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance);
    // Whether the last instance taken in came animated.
    bool WasLastInsertAnimated() const { return m_LastInsertAnimated; }

private:
    bool m_Active = true;
    reference_ptr<CItemV2Instance> m_ItemInstance;
    reference_ptr<CWidget> m_ItemWidget;
    bool m_LastInsertAnimated = false;
};

// An inventory of instances; its slots are the owners among its children. One inventory of each kind
// registers itself when it is created.
class CItemV2Inventory : public CWidget
{
    TV_RTTI_CLASS(CItemV2Inventory, CWidget)

public:
    static constexpr int32_t kKinds = 3;

    static std::shared_ptr<CItemV2Inventory> GetInventory(int32_t kind);
    // The carried instance, else the held one.
    static std::shared_ptr<CItemV2Instance> GetSelectedInstance();
    virtual int32_t GetKind() const { return 0; }
    // Into the first free slot; false when none takes it.
    virtual bool AddInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate);
    // The first slot, in child order, whose instance is of that definition.
    std::shared_ptr<CItemV2Owner> FindSlotOfDefinition(const std::shared_ptr<CItemV2Def>& definition) const;

    void OnCreate(bool loading) override;
    void Destroy() override;
};
} // namespace Tovra

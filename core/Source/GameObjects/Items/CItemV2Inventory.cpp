/*
 * Keeps items in inventory slots and moves the inventory between open and closed. Each live
 * inventory is entered in a table by its kind and reaches its slots through a layout object. An
 * event starts at a slot, which runs its base class's step first and then tells its inventory; the
 * inventory passes it to its handlers in list order and, when an item was inserted, transferred or
 * destroyed, arranges the layout afterwards. The open logic is one such handler: it turns requests
 * into a progress that its behaviours apply. OnLoad has to run first, as it gathers the handlers
 * and the behaviours.
 */
#include "core/Source/GameObjects/Items/CItemV2Inventory.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInvOpenBehavior.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Particles/CParticleSystem.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItemV2Inventory, 0)
TV_RTTI_IMPLEMENT(CToolInventory, 0)
TV_RTTI_IMPLEMENT(CInventoryEventHandler, kClassHiddenInList)
TV_RTTI_IMPLEMENT(CInventoryOpenLogic, 0)
TV_RTTI_IMPLEMENT(CItemV2InvSlot, kClassHiddenInList)
TV_RTTI_IMPLEMENT(CToolItemSlot, 0)
TV_RTTI_IMPLEMENT(CItemInvSlotsLayout, kClassOwnedElement)
TV_RTTI_IMPLEMENT(CToolSlotsLayout, kClassOwnedElement)

namespace
{
// One entry for each kind. The references are weak, so the table keeps no inventory alive, and an
// entry whose inventory has gone reads as null.
std::array<std::weak_ptr<CItemV2Inventory>, CItemV2Inventory::kKinds> g_Inventories;
SFieldHandle s_SnapLeftField;
SFieldHandle s_SnapRightField;
const color kInventoryContextTextColor{1.0f, 1.0f, 1.0f, 1.0f};
} // namespace

// ---- Inventory ----------------------------------------------------------------------------------------

bool CItemV2Inventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Slot Template", &CItemV2Inventory::m_SlotTemplate));
    type->AddField(CreateField("", "Item Fly FX Template", &CItemV2Inventory::m_ItemFlyFXTemplate));
    type->AddField(CreateField("", "Event Handlers List", &CItemV2Inventory::m_EventHandlers));
    // The read-only fields are state that the code below keeps by itself; the others name the
    // objects it works with.
    type->AddField(
        SetFieldFlags(CreateField("", "Initialized", &CItemV2Inventory::m_Initialized), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "FirstEnter", &CItemV2Inventory::m_FirstEnter), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "FirstLoad", &CItemV2Inventory::m_FirstLoad), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Slot Layout", &CItemV2Inventory::m_SlotLayout), kFieldReadOnly));
    s_SnapLeftField.Set(
        type->AddField(CreateField("", "Snap To Object Left", &CItemV2Inventory::m_SnapLeft)));
    s_SnapRightField.Set(
        type->AddField(CreateField("", "Snap To Object Right", &CItemV2Inventory::m_SnapRight)));
    return true;
}

// Gives null both for a kind outside 0 to kKinds - 1 and for a kind without a live inventory, so
// callers have to check the result.
std::shared_ptr<CItemV2Inventory> CItemV2Inventory::GetInventory(int32_t kind)
{
    if (kind < 0 || kind >= kKinds)
        return nullptr;
    return g_Inventories[static_cast<size_t>(kind)].lock();
}

// A carried instance goes before a held one; the result is null when there is neither.
std::shared_ptr<CItemV2Instance> CItemV2Inventory::GetSelectedInstance()
{
    if (std::shared_ptr<CItemV2Instance> carried = CItemV2Instance::GetCarried())
        return carried;
    return CItemV2Instance::GetHeld();
}

void CItemV2Inventory::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    const int32_t kind = GetKind();
    // An inventory whose kind has no entry in the table still exists, but GetInventory cannot find
    // it.
    if (kind < 0 || kind >= kKinds)
        return;
    std::weak_ptr<CItemV2Inventory>& entry = g_Inventories[static_cast<size_t>(kind)];
    // The first live inventory of a kind keeps the entry, and a second one is logged and left out.
    // An entry whose inventory has gone counts as free.
    if (std::shared_ptr<CItemV2Inventory> current = entry.lock(); current && current.get() != this)
    {
        TV_LOG_ERROR(1,
                     "Attempt to register second singleton for CItemV2Inventory, current : '%s' new : '%s'",
                     current->GetName().c_str(), GetName().c_str());
        return;
    }
    entry = GetSelfAs<CItemV2Inventory>();
}

void CItemV2Inventory::OnLoad()
{
    CWidget::OnLoad();
    // In the editor no handler is gathered and nothing is snapped, and m_FirstLoad stays set.
    if (IsInEditor())
        return;
    // Filled from empty, so that loading again does not list a handler twice. Entries whose object
    // cannot be found are dropped here, and the list then holds strong references to the rest.
    m_Handlers.clear();
    for (const reference_ptr<CInventoryEventHandler>& entry : m_EventHandlers)
    {
        if (std::shared_ptr<CInventoryEventHandler> handler = entry.lock())
            m_Handlers.push_back(handler);
    }
    // Snapping happens at the first load alone; the flag falls after the call, so SnapToObjects
    // still sees it set.
    if (m_FirstLoad)
    {
        SnapToObjects();
        m_FirstLoad = false;
    }
}

void CItemV2Inventory::EnterLocation()
{
    CWidget::EnterLocation();
    // OnFirstEnter runs once, on the first entry of a location, and the flag is cleared after it
    // has returned.
    if (!m_FirstEnter)
        return;
    OnFirstEnter();
    m_FirstEnter = false;
}

void CItemV2Inventory::Destroy()
{
    CWidget::Destroy();
    const int32_t kind = GetKind();
    // The entry is cleared just by the inventory that holds it. One that OnCreate left out would
    // otherwise remove the registered inventory from the table.
    if (kind >= 0 && kind < kKinds && g_Inventories[static_cast<size_t>(kind)].lock().get() == this)
        g_Inventories[static_cast<size_t>(kind)].reset();
    m_Handlers.clear();
}

// Stretches the inventory between two marker objects. Without both markers and a parent it changes
// nothing.
void CItemV2Inventory::SnapToObjects()
{
    std::shared_ptr<CHierarchyObject2D> left = m_SnapLeft.lock();
    std::shared_ptr<CHierarchyObject2D> right = m_SnapRight.lock();
    CHierarchyObject2D* parent = GetParent2D();
    if (!left || !right || parent == nullptr)
        return;
    // The markers may have other parents, so both points are brought into the space in which this
    // inventory's own position is given.
    const vec2 leftPoint = parent->WorldToLocal(left->GetPositionAbsolute(), false);
    const vec2 rightPoint = parent->WorldToLocal(right->GetPositionAbsolute(), false);
    // The order of the markers does not matter for the width, and fractions are cut off: points at
    // 100 and 740.6 give 640.
    const float width = std::trunc(std::fabs(rightPoint.x - leftPoint.x));
    // An equal width counts as snapped already, and the position is then left alone as well.
    if (width == GetWidth())
        return;
    SetWidth(width);
    // Adding the pivot puts the left edge, not the pivot, on the left marker: with a pivot of 320
    // and the marker at 100, x becomes 420. The y stays.
    SetPosition(vec2{GetPivot().x + leftPoint.x, GetPosition().y});
}

void CItemV2Inventory::SetSlotLayout(const std::shared_ptr<CItemInvSlotsLayout>& layout)
{
    if (layout)
        m_SlotLayout.Set(layout);
    else
        m_SlotLayout.Reset();
}

// Calls each handler in list order, with the inventory itself as the first argument.
template <class Call>
void CItemV2Inventory::ForEachHandler(Call call)
{
    const std::shared_ptr<CItemV2Inventory> self = GetSelfAs<CItemV2Inventory>();
    // A handler may change m_Handlers while it runs, for instance by destroying the inventory,
    // which clears the list. Going by index, with the size read again on each turn and the handler
    // held by its own pointer, stays valid then; self keeps the inventory alive meanwhile.
    for (size_t i = 0; i < m_Handlers.size(); ++i)
    {
        if (std::shared_ptr<CInventoryEventHandler> handler = m_Handlers[i])
            call(*handler, self);
    }
}

void CItemV2Inventory::ArrangeLayout()
{
    // An inventory without a layout has nothing to arrange, which is no error.
    if (std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout())
        layout->ArrangeSlots();
}

void CItemV2Inventory::OnItemWidgetPicked(const std::shared_ptr<CItemV2Owner>& slot,
                                          const std::shared_ptr<CItemV2Widget>& widget)
{
    ForEachHandler([&](CInventoryEventHandler& handler, const CInventoryEventHandler::Inventory& self)
                   { handler.OnItemWidgetPicked(self, slot, widget); });
}

void CItemV2Inventory::OnItemWidgetAnimationEnd(const std::shared_ptr<CItemV2Owner>& slot,
                                                const std::shared_ptr<CItemV2Widget>& widget)
{
    ForEachHandler([&](CInventoryEventHandler& handler, const CInventoryEventHandler::Inventory& self)
                   { handler.OnItemWidgetAnimationEnd(self, slot, widget); });
}

void CItemV2Inventory::OnItemWidgetAnimationStart(const std::shared_ptr<CItemV2Owner>& slot,
                                                  const std::shared_ptr<CItemV2Widget>& widget)
{
    ForEachHandler([&](CInventoryEventHandler& handler, const CInventoryEventHandler::Inventory& self)
                   { handler.OnItemWidgetAnimationStart(self, slot, widget); });
}

void CItemV2Inventory::OnItemWidgetDropped(const std::shared_ptr<CItemV2Owner>& slot,
                                           const std::shared_ptr<CItemV2Widget>& widget)
{
    ForEachHandler([&](CInventoryEventHandler& handler, const CInventoryEventHandler::Inventory& self)
                   { handler.OnItemWidgetDropped(self, slot, widget); });
}

void CItemV2Inventory::OnItemWidgetClicked(const std::shared_ptr<CItemV2Owner>& slot,
                                           const std::shared_ptr<CItemV2Widget>& widget)
{
    ForEachHandler([&](CInventoryEventHandler& handler, const CInventoryEventHandler::Inventory& self)
                   { handler.OnItemWidgetClicked(self, slot, widget); });
}

void CItemV2Inventory::OnItemUsed(const std::shared_ptr<CItemV2Owner>& slot,
                                  const std::shared_ptr<CItemV2Widget>& widget, bool used,
                                  bool gameProgression)
{
    ForEachHandler([&](CInventoryEventHandler& handler, const CInventoryEventHandler::Inventory& self)
                   { handler.OnItemUsed(self, slot, widget, used, gameProgression); });
}

void CItemV2Inventory::OnItemDestroyed(const std::shared_ptr<CItemV2Owner>& slot,
                                       const std::shared_ptr<CItemV2Instance>& instance)
{
    ForEachHandler([&](CInventoryEventHandler& handler, const CInventoryEventHandler::Inventory& self)
                   { handler.OnItemDestroyed(self, slot, instance); });
    // Arranged after the handlers have run, so the layout takes in whatever they changed. Transfer
    // and insertion below keep the same order.
    ArrangeLayout();
}

void CItemV2Inventory::OnItemTransfered(const std::shared_ptr<CItemV2Owner>& slot,
                                        const std::shared_ptr<CItemV2Instance>& instance)
{
    ForEachHandler([&](CInventoryEventHandler& handler, const CInventoryEventHandler::Inventory& self)
                   { handler.OnItemTransfered(self, slot, instance); });
    ArrangeLayout();
}

void CItemV2Inventory::OnItemInserted(const std::shared_ptr<CItemV2Owner>& slot,
                                      const std::shared_ptr<CItemV2Instance>& instance)
{
    ForEachHandler([&](CInventoryEventHandler& handler, const CInventoryEventHandler::Inventory& self)
                   { handler.OnItemInserted(self, slot, instance); });
    ArrangeLayout();
}

void CItemV2Inventory::OnItemTakenBack(const std::shared_ptr<CItemV2Owner>& slot,
                                       const std::shared_ptr<CItemV2Instance>& instance)
{
    ForEachHandler([&](CInventoryEventHandler& handler, const CInventoryEventHandler::Inventory& self)
                   { handler.OnItemTakenBack(self, slot, instance); });
}

// Finds the first slot whose item has this very definition object; definitions are compared by
// pointer, not by content. Null means no such slot, no definition, no layout, or an inventory that
// is not initialized yet.
std::shared_ptr<CItemV2Owner>
CItemV2Inventory::FindSlotByDefinition(const std::shared_ptr<CItemV2Def>& definition) const
{
    std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout();
    if (!m_Initialized || !layout || !definition)
        return nullptr;
    for (const std::shared_ptr<CItemV2Owner>& slot : layout->GetSlots())
    {
        // A layout can hand out null slots for objects that have gone, hence the test here and in
        // the loops below.
        std::shared_ptr<CItemV2Instance> instance = slot ? slot->GetItemInstance() : nullptr;
        if (instance && instance->GetDefinition() == definition)
            return slot;
    }
    return nullptr;
}

// Asks the slots without changing them: one that accepts is enough. A locked inventory takes
// nothing.
bool CItemV2Inventory::CanInsertItemInstance(const std::shared_ptr<CItemV2Instance>& instance)
{
    std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout();
    if (!instance || m_Locked || !layout)
        return false;
    for (const std::shared_ptr<CItemV2Owner>& slot : layout->GetSlots())
    {
        // The flags are ignoreHeld = false and ignoreOtherOwner = true, so that belonging to
        // another owner is not by itself a reason to refuse.
        if (slot && slot->CheckAccept(instance, false, true))
            return true;
    }
    return false;
}

// Offers the instance to the slots in layout order and stops at the first that takes it. Returns
// false, with no collection reported, when the inventory is locked or not initialized or when each
// slot refuses.
bool CItemV2Inventory::PickItemInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate)
{
    std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout();
    if (!instance || !m_Initialized || m_Locked || !layout)
        return false;
    std::shared_ptr<CItemV2Owner> owner = instance->GetOwner();
    for (const std::shared_ptr<CItemV2Owner>& slot : layout->GetSlots())
    {
        // Has to come before the comparison with the owner: for an instance without an owner, a
        // null slot would compare equal and the item would be dropped back instead of placed.
        if (!slot)
            continue;
        // The item already lives in this slot, so it is sent back there. That counts as success
        // but not as a collection, and nothing is reported.
        if (slot == owner)
        {
            instance->RequestDropBack();
            return true;
        }
        // An owned instance goes through its owner, which has a part in giving it up; a free one
        // is inserted directly. Swapping is not allowed, so an occupant is not exchanged for it.
        const bool taken = owner ? owner->TransferInstanceTo(instance, slot, animate, false)
                                 : slot->InsertInstance(instance, animate);
        if (!taken)
            continue;
        if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
        {
            const std::string hierarchy = m_pHierarchy != nullptr ? m_pHierarchy->GetName() : std::string();
            reporter->ReportItemCollect(hierarchy.c_str(), instance->GetItemName().c_str());
        }
        return true;
    }
    return false;
}

// Appends to the vector without clearing it. The result is true when at least one instance was
// added.
bool CItemV2Inventory::CollectItemInstances(std::vector<std::shared_ptr<CItemV2Instance>>& instances) const
{
    std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout();
    return m_Initialized && layout && layout->CollectItemInstances(instances);
}

std::shared_ptr<CParticleEffect2D> CItemV2Inventory::GetItemFlyFXTemplate() const
{
    return m_ItemFlyFXTemplate.lock();
}

// Gives the assigned template or builds a plain one: a green panel of 100 by 100, placed far off
// at (-1000, -1000) and taking no input. It is stored in m_SlotTemplate, so a later call finds it
// as long as it lives. Null is returned without a hierarchy or when the panel cannot be created.
std::shared_ptr<CWidget> CItemV2Inventory::GetSlotTemplate()
{
    if (std::shared_ptr<CWidget> slotTemplate = m_SlotTemplate.lock())
        return slotTemplate;
    CHierarchy* hierarchy = GetHierarchyPtr();
    std::shared_ptr<CPanel> panel =
        hierarchy != nullptr
            ? DynamicCast<CPanel>(hierarchy->CreateObject("_Slot_Template", CPanel::GetStaticTypeInfo(),
                                                          GetSelfAs<CHierarchyObject>()))
            : nullptr;
    if (!panel)
        return nullptr;
    panel->SetWidth(100.0f);
    panel->SetHeight(100.0f);
    panel->SetPivotInCenter(true);
    panel->SetNoInput(true);
    panel->SetTexture("_whiteTex.png");
    panel->SetColor(color{0.0f, 1.0f, 0.0f, 1.0f});
    panel->SetPosition(vec2{-1000.0f, -1000.0f});
    m_SlotTemplate.Set(panel);
    return panel;
}

// ---- Tool inventory -----------------------------------------------------------------------------------

bool CToolInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Tool Slots", &CToolInventory::m_ToolSlots));
    return true;
}

// Entries whose slot cannot be found are left out, so the result holds no null and may be shorter
// than the list.
std::vector<std::shared_ptr<CToolItemSlot>> CToolInventory::GetToolSlots() const
{
    std::vector<std::shared_ptr<CToolItemSlot>> slots;
    for (const reference_ptr<CToolItemSlot>& entry : m_ToolSlots)
    {
        if (std::shared_ptr<CToolItemSlot> slot = entry.lock())
            slots.push_back(slot);
    }
    return slots;
}

// Does not stretch between markers as the base does, but creates the layout that exposes the tool
// slots. Until this has succeeded the inventory is not marked initialized, and PickItemInstance
// refuses everything.
void CToolInventory::SnapToObjects()
{
    CHierarchy* hierarchy = GetHierarchyPtr();
    if (hierarchy == nullptr)
        return;
    std::shared_ptr<CToolSlotsLayout> layout = DynamicCast<CToolSlotsLayout>(hierarchy->CreateObject(
        "__SlotLayout", CToolSlotsLayout::GetStaticTypeInfo(), GetSelfAs<CHierarchyObject>()));
    if (!layout || !layout->AttachToInventory(GetSelfAs<CItemV2Inventory>()))
        return;
    SetSlotLayout(layout);
    SetInitialized(true);
    // From here on the slots can pass their events to this inventory; a slot without one handles
    // them by itself.
    for (const std::shared_ptr<CToolItemSlot>& slot : GetToolSlots())
        slot->SetInventory(GetSelfAs<CItemV2Inventory>());
}

// ---- Handlers -----------------------------------------------------------------------------------------

bool CInventoryEventHandler::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CInventoryOpenLogic::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Progress Speed", &CInventoryOpenLogic::m_ProgressSpeed));
    type->AddField(CreateField("", "Hide Delay", &CInventoryOpenLogic::m_HideDelay));
    type->AddField(CreateField("", "Inventory", &CInventoryOpenLogic::m_Inventory));
    // Not bound to a member: OnLoad looks the field up by this very name and gathers its objects,
    // so the two strings have to stay the same.
    type->AddField(SetFieldFlags(CreateField("", "Open Behavior"), kFieldCustom));
    type->AddFunction(CreateFunction("Open", &CInventoryOpenLogic::Open));
    type->AddFunction(CreateFunction("Close", &CInventoryOpenLogic::Close));
    type->AddFunction(CreateFunction("TimedOpen", &CInventoryOpenLogic::TimedOpen));
    type->AddFunction(CreateFunction("NotifyOnMouseEnter", &CInventoryOpenLogic::NotifyOnMouseEnter));
    type->AddFunction(CreateFunction("NotifyOnMouseLeave", &CInventoryOpenLogic::NotifyOnMouseLeave));
    type->AddFunction(CreateFunction("GetOpenProgress", &CInventoryOpenLogic::GetOpenProgress));
    type->AddFunction(CreateFunction("RemoteDragStart", &CInventoryOpenLogic::RemoteDragStart));
    type->AddFunction(CreateFunction("RemoteDragUpdate", &CInventoryOpenLogic::RemoteDragUpdate));
    type->AddFunction(CreateFunction("RemoteDragEnd", &CInventoryOpenLogic::RemoteDragEnd));
    return true;
}

// Gathers the active behaviours from the custom list field. Both members are emptied first, so a
// behaviour removed since an earlier load is not kept.
void CInventoryOpenLogic::OnLoad()
{
    CInventoryEventHandler::OnLoad();
    m_Behaviors.clear();
    m_MoveBehavior.reset();
    std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup("", "Open Behavior");
    if (!field)
        return;
    std::shared_ptr<CHierarchyObjectCollection> entries = CollectListFieldObjects(this, field.get());
    for (uint32_t i = 0; i < entries->GetCount(); ++i)
    {
        std::shared_ptr<CInvOpenBehavior> behavior = DynamicCast<CInvOpenBehavior>(entries->GetAt(i));
        if (!behavior || !behavior->IsActive())
            continue;
        m_Behaviors.push_back(behavior);
        // With several move behaviours the last one counts. It is the one a remote drag reads its
        // progress from.
        if (std::shared_ptr<CInvOpenBehaviorMove> move = DynamicCast<CInvOpenBehaviorMove>(behavior))
            m_MoveBehavior = move;
    }
}

void CInventoryOpenLogic::Destroy()
{
    CInventoryEventHandler::Destroy();
    m_Behaviors.clear();
    m_MoveBehavior.reset();
}

// While this is true, requests to open, close or drag are dropped, not kept for later. Without a
// hierarchy and a project nothing blocks.
bool CInventoryOpenLogic::IsBlocked() const
{
    if (m_pHierarchy != nullptr && m_pHierarchy->IsFastForwarding())
        return true;
    std::shared_ptr<IHierarchyProject> project = GetProject();
    return project && (project->IsFastForward() || project->IsInGameMenuShown());
}

void CInventoryOpenLogic::PlayMechanicsSound(const char* name)
{
    PlayGameSound(name);
}

void CInventoryOpenLogic::OnItemWidgetPicked(const Inventory&, const Slot&, const Widget&)
{
    m_Dragging = true;
    Open();
}

// Starts from the present progress, so an inventory that is half closed turns round where it is.
// It also calls off a pending close, except when the request is dropped by the first test.
void CInventoryOpenLogic::Open()
{
    // The sign of m_Speed is the direction: positive opens, negative closes. A second request
    // while it is opening would otherwise play the sound again.
    if (IsBlocked() || (m_Animating && m_Speed > 0.0f))
        return;
    m_HideCountdown = 0.0f;
    m_ClosePending = false;
    if (m_Progress < 1.0f)
    {
        m_Speed = m_ProgressSpeed;
        StartAnimating();
        PlayMechanicsSound("Inventory_up");
    }
}

// Closes now or, when that is not possible yet, leaves a pending close that Update carries out
// later.
void CInventoryOpenLogic::Close()
{
    if (IsBlocked() || (m_Animating && m_Speed < 0.0f))
        return;
    // A held item or the pointer over the inventory keeps it open: the close waits for both to go.
    if (!CanClose())
    {
        m_ClosePending = true;
        m_HideCountdown = m_HideDelay;
        return;
    }
    // Stops an opening that is still under way before the direction is turned. At progress 0
    // nothing more happens and no sound is played.
    m_Animating = false;
    m_ClosePending = false;
    m_HideCountdown = 0.0f;
    if (m_Progress > 0.0f)
    {
        m_Speed = -m_ProgressSpeed;
        StartAnimating();
        PlayMechanicsSound("Inventory_down");
    }
}

// Opens and closes again after the hide delay. When it is fully open already, just the delay
// starts anew.
void CInventoryOpenLogic::TimedOpen()
{
    if (IsBlocked())
        return;
    if (m_Progress < 1.0f)
        Open();
    // Has to come after Open, which clears both of these fields.
    m_ClosePending = true;
    m_HideCountdown = m_HideDelay;
}

void CInventoryOpenLogic::NotifyOnMouseEnter()
{
    m_MouseOver = true;
    Open();
}

void CInventoryOpenLogic::NotifyOnMouseLeave()
{
    // The flag has to fall before Close asks CanClose, or the pointer would still count as being
    // over the inventory and the close would be put off.
    m_MouseOver = false;
    Close();
}

// Sets the progress directly, without animation. The sound and the sign of the speed follow from
// the direction of the change: going from 0.3 to 0.7 counts as opening.
void CInventoryOpenLogic::SetOpenProgress(float progress)
{
    if (IsBlocked())
        return;
    // A running animation stops even when the value then proves to be unusable or the same as
    // before.
    m_Animating = false;
    // A value that is no number leaves the progress where it is.
    if (std::isnan(progress))
        return;
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (progress == m_Progress)
        return;
    const bool opening = progress > m_Progress;
    m_Speed = opening ? m_ProgressSpeed : -m_ProgressSpeed;
    PlayMechanicsSound(opening ? "Inventory_up" : "Inventory_down");
    m_HideCountdown = 0.0f;
    ApplyProgress(m_Inventory.lock(), progress);
}

void CInventoryOpenLogic::ApplyProgress(const std::shared_ptr<CItemV2Inventory>& inventory, float progress)
{
    // The progress is kept even without an inventory, so opening and closing run their course and
    // merely show nothing.
    m_Progress = progress;
    if (!inventory)
        return;
    inventory->SetNotFullyOpen(progress < 1.0f);
    for (const std::shared_ptr<CInvOpenBehavior>& behavior : m_Behaviors)
        behavior->Apply(progress, inventory);
}

// Turns the drag point into a progress through the move behaviour. The result tells whether a
// progress was applied; RemoteDragEnd depends on it.
bool CInventoryOpenLogic::ApplyRemoteDrag(const SDragGestureEventInfo* gesture,
                                          const std::shared_ptr<CWidget>& widget)
{
    std::shared_ptr<CItemV2Inventory> inventory = m_Inventory.lock();
    // A remote drag needs the move behaviour to read the progress from; without one it does nothing.
    if (gesture == nullptr || !m_MoveBehavior || !inventory || IsBlocked() || !CanClose())
        return false;
    vec2 point = gesture->position + gesture->offset;
    // The drag may come from another widget, so the point is shifted by the distance between the
    // two: with the widget at (500, 100) and the inventory at (500, 700), a drag at (520, 110) is
    // read as (520, 710).
    if (widget)
        point = point + (inventory->GetPositionAbsolute() - widget->GetPositionAbsolute());
    ApplyProgress(inventory, m_MoveBehavior->GetProgressForPosition(point, inventory));
    return true;
}

void CInventoryOpenLogic::RemoteDragStart(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget)
{
    if (gesture == nullptr || !m_MoveBehavior || IsBlocked() || !CanClose())
        return;
    // The drag takes over from any animation and calls off a close that was waiting, so that
    // neither works against it.
    m_Animating = false;
    m_ClosePending = false;
    m_HideCountdown = 0.0f;
    ApplyRemoteDrag(gesture, widget);
}

void CInventoryOpenLogic::RemoteDragUpdate(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget)
{
    if (gesture == nullptr || !m_MoveBehavior || IsBlocked() || !CanClose())
        return;
    // Something may have started an animation since the last drag event; left running, Update
    // would move the progress away from the pointer.
    m_Animating = false;
    ApplyRemoteDrag(gesture, widget);
}

void CInventoryOpenLogic::RemoteDragEnd(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> widget)
{
    // A drag that could not be applied gives no progress to decide by, so the state stays as it
    // was.
    if (!ApplyRemoteDrag(gesture, widget))
        return;
    // Past half way it opens the rest of the way and closes later; at half or below it closes.
    if (m_Progress > 0.5f)
    {
        // The delay counts from the end of the opening, since Update does not run it down while
        // animating. A release at 0.6 therefore opens fully, waits and closes; a release at
        // exactly 0.5 closes right away.
        m_HideCountdown = m_HideDelay;
        m_ClosePending = true;
        m_Speed = m_ProgressSpeed;
    }
    else
    {
        m_HideCountdown = 0.0f;
        m_ClosePending = false;
        m_Speed = -m_ProgressSpeed;
    }
    StartAnimating();
}

// Does one of two things in a frame: moves the progress or counts down to a pending close.
void CInventoryOpenLogic::Update(float frameTime)
{
    CInventoryEventHandler::Update(frameTime);
    if (m_Animating)
    {
        // The step is speed times frame time: from 0.5 at speed 2, a frame of 0.1 leads to 0.7
        // when opening and to 0.3 when closing.
        const float progress = m_Progress + frameTime * m_Speed;
        // Decided before the new progress is applied, so on the last step the behaviours already
        // run with the animation marked as over.
        if (m_Speed > 0.0f)
            m_Animating = progress < 1.0f;
        else if (m_Speed < 0.0f)
            m_Animating = progress > 0.0f;
        ApplyProgress(m_Inventory.lock(), progress);
        return;
    }
    // The countdown stands still while something keeps the inventory open and goes on from the
    // same value afterwards.
    if (!m_ClosePending || !CanClose())
        return;
    // A delay of 1.0 with frames of 0.4 leaves 0.6, 0.2 and -0.2, so the close comes on the third
    // frame. A delay of 0 closes on the first one.
    m_HideCountdown -= frameTime;
    if (m_HideCountdown <= 0.0f)
    {
        Close();
        m_HideCountdown = 0.0f;
        m_ClosePending = false;
    }
}

// ---- Inventory slots ----------------------------------------------------------------------------------

bool CItemV2InvSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Inventory", &CItemV2InvSlot::m_Inventory), kFieldReadOnly));
    return true;
}

void CItemV2InvSlot::SetInventory(const std::shared_ptr<CItemV2Inventory>& inventory)
{
    if (inventory)
        m_Inventory.Set(inventory);
    else
        m_Inventory.Reset();
}

// The pattern of the slot events below: the base class acts first, so the handlers see its result,
// and then the inventory is told with this slot as the source. A slot without an inventory stops
// after the base step.
void CItemV2InvSlot::OnItemWidgetPicked(const std::shared_ptr<CItemV2Widget>& widget)
{
    CItemV2Owner::OnItemWidgetPicked(widget);
    if (widget)
        PlayGameSound("Item_Pick_from_Inventory");
    if (std::shared_ptr<CItemV2Inventory> inventory = GetInventory())
        inventory->OnItemWidgetPicked(GetSelfAs<CItemV2Owner>(), widget);
}

void CItemV2InvSlot::OnItemWidgetDropped(const std::shared_ptr<CItemV2Widget>& widget)
{
    CItemV2Owner::OnItemWidgetDropped(widget);
    if (std::shared_ptr<CItemV2Inventory> inventory = GetInventory())
        inventory->OnItemWidgetDropped(GetSelfAs<CItemV2Owner>(), widget);
}

void CItemV2InvSlot::OnItemWidgetClicked(const std::shared_ptr<CItemV2Widget>& widget)
{
    CItemV2Owner::OnItemWidgetClicked(widget);
    if (std::shared_ptr<CItemV2Inventory> inventory = GetInventory())
        inventory->OnItemWidgetClicked(GetSelfAs<CItemV2Owner>(), widget);
}

void CItemV2InvSlot::OnItemUsed(const std::shared_ptr<CItemV2Widget>& widget, bool used, bool gameProgression)
{
    CItemV2Owner::OnItemUsed(widget, used, gameProgression);
    if (std::shared_ptr<CItemV2Inventory> inventory = GetInventory())
        inventory->OnItemUsed(GetSelfAs<CItemV2Owner>(), widget, used, gameProgression);
}

// The item has arrived. The handlers hear of it first; with a widget, the inventory then records
// the placing and the sound is played, the latter even for a slot without an inventory.
void CItemV2InvSlot::OnItemWidgetAnimationEnd(const std::shared_ptr<CItemV2Widget>& widget)
{
    CItemV2Owner::OnItemWidgetAnimationEnd(widget);
    if (std::shared_ptr<CItemV2Inventory> inventory = GetInventory())
        inventory->OnItemWidgetAnimationEnd(GetSelfAs<CItemV2Owner>(), widget);
    if (!widget)
        return;
    // Fetched again instead of kept from above, because a handler may have changed the slot's
    // inventory in the meantime.
    if (std::shared_ptr<CItemV2Inventory> inventory = GetInventory())
        inventory->OnItemPlacedInSlot(widget->GetInstance());
    PlayGameSound("Item_Putting_in_Inventory");
}

void CItemV2InvSlot::OnItemWidgetAnimationStart(const std::shared_ptr<CItemV2Widget>& widget)
{
    CItemV2Owner::OnItemWidgetAnimationStart(widget);
    if (std::shared_ptr<CItemV2Inventory> inventory = GetInventory())
        inventory->OnItemWidgetAnimationStart(GetSelfAs<CItemV2Owner>(), widget);
}

void CItemV2InvSlot::OnItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance)
{
    CItemV2Owner::OnItemDestroyed(instance);
    if (std::shared_ptr<CItemV2Inventory> inventory = GetInventory())
        inventory->OnItemDestroyed(GetSelfAs<CItemV2Owner>(), instance);
}

void CItemV2InvSlot::OnItemTransfered(const std::shared_ptr<CItemV2Instance>& instance)
{
    CItemV2Owner::OnItemTransfered(instance);
    if (std::shared_ptr<CItemV2Inventory> inventory = GetInventory())
        inventory->OnItemTransfered(GetSelfAs<CItemV2Owner>(), instance);
}

void CItemV2InvSlot::OnItemInserted(const std::shared_ptr<CItemV2Instance>& instance)
{
    CItemV2Owner::OnItemInserted(instance);
    if (std::shared_ptr<CItemV2Inventory> inventory = GetInventory())
        inventory->OnItemInserted(GetSelfAs<CItemV2Owner>(), instance);
}

void CItemV2InvSlot::TakeBackInstance(const std::shared_ptr<CItemV2Instance>& instance)
{
    CItemV2Owner::TakeBackInstance(instance);
    if (std::shared_ptr<CItemV2Inventory> inventory = GetInventory())
        inventory->OnItemTakenBack(GetSelfAs<CItemV2Owner>(), instance);
}

bool CItemV2InvSlot::InsertInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate)
{
    if (!CItemV2Owner::InsertInstance(instance, animate))
        return false;
    if (std::shared_ptr<CItemV2Widget> widget = GetItemWidget())
    {
        // An item in an inventory slot is dragged or grabbed, not clicked. This is set at each
        // insertion, as the widget may come with other settings. An insertion can succeed with no
        // widget to set up.
        widget->SetAllowClick(false);
        widget->SetAllowDrag(true);
        widget->SetAllowGrab(true);
    }
    return true;
}

// Answers whether the slot would accept the instance, not whether it lies here now; UseOnInstance
// tests that separately.
bool CItemV2InvSlot::HoldsInstance(const std::shared_ptr<CItemV2Instance>& instance)
{
    return CheckAccept(instance, false, true);
}

// Uses the instance on this slot, in one of three ways: its own item is sent back to its place, an
// item of another owner is transferred through that owner, and an item without an owner is
// inserted. An instance the slot would not accept changes nothing.
bool CItemV2InvSlot::UseOnInstance(const std::shared_ptr<CItemV2Instance>& instance)
{
    if (!instance || !HoldsInstance(instance))
        return false;
    if (GetItemInstance() == instance)
    {
        instance->RequestDropBack();
        return true;
    }
    if (std::shared_ptr<CItemV2Owner> owner = instance->GetOwner())
        return owner->TransferInstanceTo(instance, GetSelfAs<CItemV2Owner>(), true, false);
    return InsertInstance(instance, true);
}

// Shows the name just while the slot is empty; a filled slot shows its item anyway.
void CItemV2InvSlot::ShowWantedItemName(const std::shared_ptr<CItemV2Def>& definition)
{
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    if (hud && !GetItemInstance() && definition)
        hud->ShowCursorContextText(definition->GetItemName(), false, kInventoryContextTextColor,
                                   std::string());
}

// Hides the text without checking that this slot put it up, so text shown by something else goes
// as well.
void CItemV2InvSlot::HideWantedItemName()
{
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        hud->HideCursorContextText();
}

// ---- Tool slot ----------------------------------------------------------------------------------------

bool CToolItemSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Definition", &CToolItemSlot::m_Definition));
    type->AddField(CreateField("", "Hide If Not Picked", &CToolItemSlot::m_HideIfNotPicked));
    type->AddField(CreateField("", "Drop On Non GPA", &CToolItemSlot::m_DropOnNonGpa));
    return true;
}

std::shared_ptr<CToolItemDef> CToolItemSlot::GetDefinition() const
{
    return m_Definition.lock();
}

// Narrows the slot to a single definition and leaves the remaining conditions to the base.
bool CToolItemSlot::CheckAccept(const std::shared_ptr<CItemV2Instance>& instance, bool ignoreHeld,
                                bool ignoreOtherOwner)
{
    // The test for a definition is needed by itself: an instance without a definition would
    // otherwise match a slot without one. A slot whose definition was cleared accepts nothing.
    if (!instance || !m_Definition.lock() || instance->GetDefinition() != m_Definition.lock())
        return false;
    return CItemV2InvSlot::CheckAccept(instance, ignoreHeld, ignoreOtherOwner);
}

void CToolItemSlot::OnItemUsed(const std::shared_ptr<CItemV2Widget>& widget, bool used, bool gameProgression)
{
    CItemV2InvSlot::OnItemUsed(widget, used, gameProgression);
    // With this option set, a use that did not further the game sends the tool back to its slot.
    // Whether the use itself succeeded plays no part.
    if (!widget || !m_DropOnNonGpa || gameProgression)
        return;
    if (std::shared_ptr<CItemV2Instance> instance = widget->GetInstance())
        instance->RequestDropBack();
}

void CToolItemSlot::OnItemWidgetAnimationEnd(const std::shared_ptr<CItemV2Widget>& widget)
{
    // Base first, so the handlers and the sound have had their turn before the widget is hidden.
    CItemV2InvSlot::OnItemWidgetAnimationEnd(widget);
    if (widget && m_HideIfNotPicked)
        widget->SetAppearanceVisible(false);
}

// Reacts just to the slot's own present item; news of any other instance is dropped before it
// reaches the inventory.
void CToolItemSlot::OnItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance)
{
    if (!instance || instance != GetItemInstance())
        return;
    // Cleared before the base passes the event on, so the handlers already meet a slot that wants
    // no tool. From then on CheckAccept refuses every instance, until a definition is set again.
    m_Definition.Reset();
    CItemV2InvSlot::OnItemDestroyed(instance);
}

bool CToolItemSlot::RedefineItem(const std::shared_ptr<CItemV2Def>& definition)
{
    return RedefineWanted(m_Definition, definition);
}

bool CToolItemSlot::TransferInstanceTo(const std::shared_ptr<CItemV2Instance>& instance,
                                       const std::shared_ptr<CItemV2Owner>& target, bool animate,
                                       bool allowSwap)
{
    return TransferForgettingWanted(m_Definition, instance, target, animate, allowSwap);
}

void CToolItemSlot::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CItemV2InvSlot::FireMouseEnter(from, position);
    // Shows the name of the missing tool; for a filled slot or one without a definition the helper
    // shows nothing.
    ShowWantedItemName(m_Definition.lock());
}

void CToolItemSlot::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CItemV2InvSlot::FireMouseLeave(to, position);
    HideWantedItemName();
}

// ---- Layouts ------------------------------------------------------------------------------------------

bool CItemInvSlotsLayout::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        SetFieldFlags(CreateField("", "Inventory", &CItemInvSlotsLayout::m_Inventory), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Slots", &CItemInvSlotsLayout::m_Slots), kFieldReadOnly));
    return true;
}

// A null inventory detaches the layout and counts as failure, which CToolSlotsLayout makes use of.
bool CItemInvSlotsLayout::AttachToInventory(const std::shared_ptr<CItemV2Inventory>& inventory)
{
    if (!inventory)
    {
        m_Inventory.Reset();
        return false;
    }
    m_Inventory.Set(inventory);
    // Size and pivot are copied once, so a later change of the inventory's size does not reach the
    // layout by itself.
    SetWidth(inventory->GetWidth());
    SetHeight(inventory->GetHeight());
    SetPivot(inventory->GetPivot());
    SetNoInput(true);
    return true;
}

// Detaches the layout and gives up its slots. The objects are handed to the hierarchy for later
// destruction; without a hierarchy the references are merely dropped.
void CItemInvSlotsLayout::ClearSlots()
{
    m_Inventory.Reset();
    CHierarchy* hierarchy = GetHierarchyPtr();
    for (const reference_ptr<CItemV2Owner>& entry : m_Slots)
    {
        if (std::shared_ptr<CItemV2Owner> slot = entry.lock(); slot && hierarchy != nullptr)
            hierarchy->DestroyObjectLater(slot);
    }
    m_Slots.clear();
}

// Keeps the order and the number of the entries, so a slot that has gone appears as null and
// callers have to test for it.
std::vector<std::shared_ptr<CItemV2Owner>> CItemInvSlotsLayout::GetSlots() const
{
    std::vector<std::shared_ptr<CItemV2Owner>> slots;
    for (const reference_ptr<CItemV2Owner>& entry : m_Slots)
        slots.push_back(entry.lock());
    return slots;
}

void CItemInvSlotsLayout::AddSlot(const std::shared_ptr<CItemV2Owner>& slot)
{
    reference_ptr<CItemV2Owner> entry;
    entry.Set(slot);
    m_Slots.push_back(entry);
}

// Appends the item of each filled slot in slot order. Empty and vanished slots are passed over,
// and false means that nothing was added.
bool CItemInvSlotsLayout::CollectItemInstances(std::vector<std::shared_ptr<CItemV2Instance>>& instances) const
{
    bool any = false;
    for (const std::shared_ptr<CItemV2Owner>& slot : GetSlots())
    {
        if (std::shared_ptr<CItemV2Instance> instance = slot ? slot->GetItemInstance() : nullptr)
        {
            instances.push_back(instance);
            any = true;
        }
    }
    return any;
}

bool CToolSlotsLayout::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CToolSlotsLayout::AttachToInventory(const std::shared_ptr<CItemV2Inventory>& inventory)
{
    // Any inventory that is not a tool inventory turns into null in the cast, so the base detaches
    // the layout and returns false.
    return CItemInvSlotsLayout::AttachToInventory(DynamicCast<CToolInventory>(inventory));
}

// Reads the slots from the tool inventory at each call instead of keeping its own list, so a
// change there shows at once. Without a tool inventory the base list serves.
std::vector<std::shared_ptr<CItemV2Owner>> CToolSlotsLayout::GetSlots() const
{
    std::shared_ptr<CToolInventory> inventory = DynamicCast<CToolInventory>(GetInventory());
    if (!inventory)
        return CItemInvSlotsLayout::GetSlots();
    std::vector<std::shared_ptr<CItemV2Owner>> slots;
    for (const std::shared_ptr<CToolItemSlot>& slot : inventory->GetToolSlots())
        slots.push_back(slot);
    return slots;
}
} // namespace Tovra

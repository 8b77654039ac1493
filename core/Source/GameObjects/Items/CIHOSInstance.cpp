/*
 * Runs item searches and the list that shows what is to be found. An instance keeps the state of
 * one search, while the inventory shows one instance at a time in a slot layout. A start goes from
 * TryStartInstance through DoStartInstance to the inventory's StartInstance, which builds and
 * fills a layout or takes back a parked one. Leaving the location parks the layout on the
 * instance; placing the final item finishes the search. FinishInstance and EndInstance call each
 * other, so each changes its own state before the call. Two file-wide lists hold weak references
 * to the created and the started instances.
 */
#include "core/Source/GameObjects/Items/CIHOSInstance.h"

#include <algorithm>
#include <set>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Console/IInGameConsole.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Items/CIHOSItems.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIHOSInstance, 0)
TV_RTTI_IMPLEMENT(CIHOSInventory, 0)

namespace
{
// Main thread only, as the rest of the item system.
std::vector<std::weak_ptr<CIHOSInstance>> g_Instances;
// An instance leaves this list when it is suspended, finished or destroyed; while the list has
// entries, the "ho" cheat starts nothing.
std::vector<std::weak_ptr<CIHOSInstance>> g_Started;

// Matches by address and removes at most one entry; a missing one is no error. An expired entry
// locks to null and matches no instance, so this has to run while the instance still has an owner.
void RemoveFirst(std::vector<std::weak_ptr<CIHOSInstance>>& list, const CIHOSInstance* instance)
{
    auto found = std::find_if(list.begin(), list.end(), [instance](const std::weak_ptr<CIHOSInstance>& entry)
                              { return entry.lock().get() == instance; });
    if (found != list.end())
        list.erase(found);
}

double GameTime()
{
    std::shared_ptr<CProject> project = CProject::GetInstance();
    return project ? project->GetGameTime() : 0.0;
}

void SetHudMode(int32_t mode)
{
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        hud->SetModeUnderMinigame(mode);
}

// The null tests matter: a search without a final item and an instance without a definition would
// otherwise compare equal as two nulls and finish the search.
bool IsDefinitionOf(const std::shared_ptr<CItemV2Instance>& instance, const std::shared_ptr<CIHOSItemDef>& definition)
{
    return instance && definition && instance->GetDefinition() == definition;
}
} // namespace

// ---- Instance -----------------------------------------------------------------------------------------

bool CIHOSInstance::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Items Count", &CIHOSInstance::m_ItemsCount));
    type->AddField(CreateField("", "Auto Start", &CIHOSInstance::m_AutoStart));
    type->AddField(CreateField("", "Final Item", &CIHOSInstance::m_FinalItem));
    type->AddField(CreateField("", "Additional Items Roots", &CIHOSInstance::m_AdditionalRoots));
    type->AddField(CreateField("", "Auto Leave", &CIHOSInstance::m_AutoLeave));
    type->AddField(SetFieldFlags(CreateField("", "IHOS Enabled", &CIHOSInstance::m_Enabled), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Running", &CIHOSInstance::m_Running), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Finished", &CIHOSInstance::m_Finished), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Slots Layout", &CIHOSInstance::m_SlotsLayout), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Inventory", &CIHOSInstance::m_Inventory), kFieldReadOnly));
    // This name and the bit below are what CheckStartConditions uses, so they have to change
    // together.
    type->AddField(SetFieldFlags(CreateField("", "Conditions"), kFieldCustom)) |
        FieldDropDownFactory(&ConditionClassDropDown);
    type->AddField(
        CreateFlagField("", "All Conditions Must Be True", &CIHOSInstance::m_BoolFields, kAllConditionsBit));
    // FireActions is given these same names further down; a list renamed only here would no longer
    // be the one that is fired.
    for (const char* list : {"OnStarted", "OnFinishing", "OnFinished"})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CIHOSInstance::OnCreate(bool loading)
{
    CHierarchyObject::OnCreate(loading);
    g_Instances.push_back(GetSelfAs<CIHOSInstance>());
    // The sound is registered only in a data-only hierarchy; in play FinishInstance just plays it.
    if (IsEditing())
        RegisterMechanicsSound("IHOS_Finishing");
}

void CIHOSInstance::Destroy()
{
    CHierarchyObject::Destroy();
    RemoveFirst(g_Instances, this);
    RemoveFirst(g_Started, this);
}

size_t CIHOSInstance::GetInstancesCount()
{
    return g_Instances.size();
}

// Both an index past the end and an expired entry give null, so a loop over the count must check
// each result.
std::shared_ptr<CIHOSInstance> CIHOSInstance::GetInstanceAt(size_t index)
{
    return index < g_Instances.size() ? g_Instances[index].lock() : nullptr;
}

size_t CIHOSInstance::GetStartedCount()
{
    return g_Started.size();
}

bool CIHOSInstance::IsEditing() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly();
}

void CIHOSInstance::LeaveStartedList()
{
    RemoveFirst(g_Started, this);
}

// Adds the time since the last mark and moves the mark, so two calls in a row count nothing twice.
// A mark of 0 means none is set yet and adds nothing. With the mark at 100 and the time at 130, 30
// is added; a second call at 130 adds 0. DoStartInstance sets a new mark, which leaves out the
// time between a suspension and the return.
void CIHOSInstance::BookTime()
{
    const double now = GameTime();
    if (m_TimeMark == 0.0)
        m_TimeMark = now;
    m_TimeSpent += now - m_TimeMark;
    m_TimeMark = now;
}

std::shared_ptr<CIHOSItemDef> CIHOSInstance::GetFinalItem() const
{
    return m_FinalItem.lock();
}

std::shared_ptr<CIHOSInventory> CIHOSInstance::GetInventory() const
{
    return m_Inventory.lock();
}

std::shared_ptr<CItemInvSlotsLayout> CIHOSInstance::GetSlotsLayout() const
{
    return m_SlotsLayout.lock();
}

bool CIHOSInstance::CheckStartConditions()
{
    if (m_Finished)
        return false;
    // A deferred start was already accepted, so entering its location does not ask the conditions
    // again, even if they would now fail.
    if (m_StartDeferred)
        return true;
    return CheckConditions("Conditions", (m_BoolFields & kAllConditionsBit) != 0);
}

bool CIHOSInstance::TryStartInstance()
{
    if (m_Finished || m_Running || IsEditing())
        return false;
    return CheckStartConditions() && DoStartInstance();
}

bool CIHOSInstance::DoStartInstance()
{
    // Tested here again because the cheat calls this directly, without TryStartInstance and its
    // conditions.
    if (m_Finished || m_Running || IsEditing())
        return false;
    // An instance started before goes back to the same inventory. Otherwise the common lookup is
    // asked, and an inventory of another type counts as none.
    std::shared_ptr<CIHOSInventory> inventory = m_Inventory.lock();
    if (!inventory)
        inventory = DynamicCast<CIHOSInventory>(CItemV2Inventory::GetInventory(1));
    if (!inventory)
        return false;
    // Asked for from another location, the search waits for its own to be entered.
    if (std::shared_ptr<CProject> project = CProject::GetInstance())
    {
        std::shared_ptr<IHierarchy> active = project->GetActiveHierarchy();
        if (active && active.get() != static_cast<IHierarchy*>(m_pHierarchy))
        {
            // The two flags work together: the first makes EnterLocation try again, the second
            // takes that try past the conditions. The answer is true although nothing runs yet.
            m_AutoStart = true;
            m_StartDeferred = true;
            return true;
        }
    }
    m_StartDeferred = false;
    // Set before the inventory is asked and left set if it refuses, so the next entry into the
    // location tries again. The function answers true in that case too; m_Running tells whether
    // the search really runs.
    m_Enabled = true;
    m_Inventory.Set(inventory);
    m_FinishPending = false;
    TV_LOG_INFO(0, "Starting instance ...");
    // Time is booked when a search is suspended, so one that returns with time on it is not
    // reported as started again.
    if (m_TimeSpent == 0.0)
    {
        if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
            reporter->ReportStartIHOS(GetPath().c_str());
    }
    m_TimeMark = GameTime();
    // Read before the reference is reset below; afterwards a resumed search would look like a new
    // one and fire "OnStarted" again.
    const bool resumed = GetSlotsLayout() != nullptr;
    if (inventory->StartInstance(GetSelfAs<CIHOSInstance>()))
    {
        // The layout now belongs with the inventory. The reference must be empty while the search
        // runs, because SuspendInstance refuses to park a layout when one is already held.
        m_SlotsLayout.Reset();
        m_Running = true;
        SetHudMode(CHUD::kIHOSMode);
        if (!resumed)
            FireActions("OnStarted");
    }
    // Each search once: a refused start listed again would keep the "ho" cheat blocked after its finish.
    RemoveFirst(g_Started, this);
    g_Started.push_back(GetSelfAs<CIHOSInstance>());
    return true;
}

bool CIHOSInstance::SuspendInstance(const std::shared_ptr<CItemInvSlotsLayout>& layout)
{
    // A refusal comes before any change, so the search keeps the state it had.
    if (!layout || GetSlotsLayout())
        return false;
    m_SlotsLayout.Set(layout);
    // As a hidden child of the instance the layout keeps its filled slots until StartInstance
    // moves it back. m_Enabled is left set, which is what makes EnterLocation try to resume the
    // search.
    layout->MoveTo(GetSelfAs<CHierarchyObject>(), false);
    layout->SetVisible(false);
    m_Running = false;
    m_FinishPending = false;
    SetHudMode(CHUD::kInventoryMode);
    LeaveStartedList();
    BookTime();
    return true;
}

void CIHOSInstance::FinishInstance()
{
    if (m_Finished)
        return;
    m_AutoStart = false;
    m_Enabled = false;
    m_Running = false;
    // Has to be set before EndInstance, which calls back into this function: with the flag still
    // false, the nested call would report, save and fire the events a second time.
    m_Finished = true;
    m_FinishPending = false;
    if (std::shared_ptr<CIHOSInventory> inventory = m_Inventory.lock())
        inventory->EndInstance();
    SetHudMode(CHUD::kInventoryMode);
    LeaveStartedList();
    // Booked before the report so that the last stretch is included. The cast drops the fraction:
    // 95.7 is reported as 95.
    BookTime();
    if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
        reporter->ReportFinishIHOS(GetPath().c_str(), static_cast<int32_t>(m_TimeSpent));
    FireActions("OnFinishing");
    if (std::shared_ptr<CProject> project = CProject::GetInstance())
        project->RequestSaveGame();
    if (m_AutoLeave && m_pHierarchy != nullptr)
    {
        // The first back switcher in the order of the walk is used. Without one nothing is left
        // waiting, and the "OnFinished" actions run within this call.
        for (CHierarchyIterator walk(m_pHierarchy->GetRoot()); std::shared_ptr<CHierarchyObject> object =
                                                                     walk.GetCurrent();
             walk.Advance())
        {
            if (std::shared_ptr<CBackSwitcher> back = DynamicCast<CBackSwitcher>(object))
            {
                // Marked before the switch: a switch that leaves at once finds the finish waiting.
                m_FinishPending = true;
                back->DoSwitchTarget();
                break;
            }
        }
    }
    if (!m_FinishPending)
    {
        FireActions("OnFinished");
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            hud->Activate();
    }
    PlayGameSound("IHOS_Finishing");
}

void CIHOSInstance::OnItemTaken(const std::shared_ptr<CItemV2Instance>& instance)
{
    // Taking the final item only turns the HUD off; the search finishes when the item is placed.
    // The HUD is turned on again after the "OnFinished" actions, in FinishInstance or in
    // LeaveLocation.
    if (!IsDefinitionOf(instance, m_FinalItem.lock()))
        return;
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        hud->Deactivate();
}

void CIHOSInstance::OnItemPlaced(const std::shared_ptr<CItemV2Instance>& instance)
{
    if (IsDefinitionOf(instance, m_FinalItem.lock()))
        FinishInstance();
}

bool CIHOSInstance::CollectSlotItems(std::vector<std::shared_ptr<CItemV2Instance>>& instances) const
{
    std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotsLayout();
    // Only a parked layout is answered for: while the search runs, the layout is with the
    // inventory, the reference here is empty and the result is false.
    if (m_Finished || !m_Enabled || !layout)
        return false;
    return layout->CollectItemInstances(instances);
}

void CIHOSInstance::CollectPickups(std::vector<std::shared_ptr<CItemV2Pickup>>& pickups) const
{
    auto collect = [&pickups](const std::shared_ptr<CHierarchyObject>& root)
    {
        for (CHierarchyIterator walk(root); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
             walk.Advance())
        {
            if (std::shared_ptr<CItemV2Pickup> pickup = DynamicCast<CItemV2Pickup>(object))
                pickups.push_back(std::move(pickup));
        }
    };
    // The instance's own part of the tree comes first, then the additional roots in the order of
    // the field. FillIHOSList hands out slots in this order, so it decides which items are listed
    // when there are more items than slots.
    collect(GetSelfAs<CHierarchyObject>());
    for (const reference_ptr<CHierarchyObject>& root : m_AdditionalRoots)
    {
        if (std::shared_ptr<CHierarchyObject> resolved = root.lock())
            collect(resolved);
    }
}

void CIHOSInstance::EnterLocation()
{
    CHierarchyObject::EnterLocation();
    // The pick-ups hold their items before the list looks for them.
    if (m_pHierarchy != nullptr)
    {
        // Walks the whole hierarchy, not just the part below the instance, so owners under
        // additional roots elsewhere in this location get their items too.
        for (CHierarchyIterator walk(m_pHierarchy->GetRoot()); std::shared_ptr<CHierarchyObject> object =
                                                                     walk.GetCurrent();
             walk.Advance())
        {
            if (std::shared_ptr<CItemV2Owner> owner = DynamicCast<CItemV2Owner>(object))
                owner->SpawnItemInstance();
        }
    }
    if (std::shared_ptr<IHierarchyInput> input = GetHierarchyInput())
    {
        if (std::shared_ptr<IWidgetsInputManager> manager = input->GetWidgetsInputManager())
            manager->AddListener(GetSelfAs<CHierarchyObject>(), std::set<int32_t>{GESTURE_TAP});
    }
    // Covers both a search that is to start by itself and one that was suspended. Conditions that
    // fail now get another chance at the next entry.
    if (!m_Finished && (m_AutoStart || m_Enabled))
        TryStartInstance();
}

void CIHOSInstance::OnInputTap(const std::shared_ptr<CWidget>& /*widget*/, const vec2& position)
{
    // The listener is registered at every entry, whatever the state of the search, so the state is
    // tested here at the tap.
    if (!m_Enabled || m_Finished)
        return;
    if (std::shared_ptr<CProject> project = CProject::GetInstance())
        project->ShowTapIndicator("OnTap", position);
}

void CIHOSInstance::LeaveLocation()
{
    // Several searches can use the same list, so the list is sent away below only by the one it
    // shows; otherwise this call would suspend somebody else's search.
    CHierarchyObject::LeaveLocation();
    // The list lives in the HUD, which hears of no location change: it leaves with the search it shows.
    if (std::shared_ptr<CIHOSInventory> inventory = m_Inventory.lock();
        inventory && inventory->GetCurrentInstance().get() == this)
        inventory->LeaveLocation();
    if (std::shared_ptr<IHierarchyInput> input = GetHierarchyInput())
    {
        if (std::shared_ptr<IWidgetsInputManager> manager = input->GetWidgetsInputManager())
            manager->RemoveListener(this);
    }
    if (m_FinishPending)
    {
        // Cleared before the actions run, so a location left again because of them does not fire
        // them once more. This completes a finish that FinishInstance left waiting for the switch.
        m_FinishPending = false;
        FireActions("OnFinished");
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            hud->Activate();
    }
}

void CIHOSInstance::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    if (IsEditing() || m_Finished || !m_Running || !CProfileManager::IsCheatProfileActive())
        return;
    IInGameConsole* console = IInGameConsole::GetInstance();
    // With the console open, a key press may be meant for its text and must not finish the search.
    if (console != nullptr && console->IsActive())
        return;
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    if (input && (input->IsKeyDown(kFinishKey) || input->IsKeyDown(kFinishKeyAlternative)))
        FinishInstance();
}

void CIHOSInstance::ExecuteCheat(const std::string& text)
{
    CHierarchyObject::ExecuteCheat(text);
    // One started search anywhere blocks the cheat, so when several instances get the same text,
    // the first to enter the started list keeps the others out. The start itself skips the
    // conditions.
    if (m_Finished || !g_Started.empty())
        return;
    if (text == "ho")
        DoStartInstance();
}

// ---- Inventory ----------------------------------------------------------------------------------------

bool CIHOSInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Insert Flight Speed", &CIHOSInventory::m_InsertFlightSpeed));
    type->AddField(CreateField("", "Drop Flight Speed", &CIHOSInventory::m_DropFlightSpeed));
    return true;
}

std::shared_ptr<CIHOSInstance> CIHOSInventory::GetCurrentInstance() const
{
    return m_CurrentInstance.lock();
}

void CIHOSInventory::SnapToObjects()
{
    CItemV2Inventory::SnapToObjects();
    SetInitialized(true);
}

bool CIHOSInventory::CanInsertItemInstance(const std::shared_ptr<CItemV2Instance>& instance)
{
    return DynamicCast<CIHOSItemInstance>(instance) && CItemV2Inventory::CanInsertItemInstance(instance);
}

bool CIHOSInventory::PickItemInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate)
{
    // The base class has to accept the pick before the search hears of it; otherwise a refused
    // pick of the final item would already turn the HUD off.
    if (!DynamicCast<CIHOSItemInstance>(instance) || !CItemV2Inventory::PickItemInstance(instance, animate))
        return false;
    if (std::shared_ptr<CIHOSInstance> current = GetCurrentInstance())
        current->OnItemTaken(instance);
    return true;
}

void CIHOSInventory::OnItemPlacedInSlot(const std::shared_ptr<CItemV2Instance>& instance)
{
    if (std::shared_ptr<CIHOSInstance> current = GetCurrentInstance())
        current->OnItemPlaced(instance);
}

int32_t CIHOSInventory::GetItemsCount() const
{
    std::shared_ptr<CIHOSInstance> current = GetCurrentInstance();
    if (!current)
        return 0;
    const int32_t count = current->GetItemsCount();
    // A count above the limit is logged and cut to it, so the search still runs, with a shorter
    // list than it asks for.
    if (count > kMaxItemsCount)
    {
        TV_LOG_ERROR(0, "IHOS instance '%s' asks for %d items, the list shows %d", current->GetPath().c_str(),
                     count, kMaxItemsCount);
        return kMaxItemsCount;
    }
    return count;
}

bool CIHOSInventory::StartInstance(const std::shared_ptr<CIHOSInstance>& instance)
{
    if (!instance)
        return false;
    // While a search is shown, only that same search is answered with true, and nothing is rebuilt
    // for it. Another one is refused until the current one is suspended or ended.
    if (std::shared_ptr<CIHOSInstance> current = GetCurrentInstance())
        return current == instance;
    TV_LOG_INFO(0, "Starting IHOS instance '%s'...", instance->GetPath().c_str());
    const std::shared_ptr<CHierarchyObject> self = GetSelfAs<CHierarchyObject>();
    // A parked layout comes back with its slots as they were, so this branch neither generates nor
    // fills any.
    if (std::shared_ptr<CItemInvSlotsLayout> parked = instance->GetSlotsLayout())
    {
        TV_LOG_INFO(0, "Restoring old instance ...");
        parked->MoveTo(self, false);
        parked->SetPosition(vec2{0.0f, 0.0f});
        parked->SetVisible(true);
        m_CurrentInstance.Set(instance);
        SetSlotLayout(parked);
    }
    else
    {
        TV_LOG_INFO(0, "Creating new instance ...");
        CHierarchy* hierarchy = GetHierarchyPtr();
        std::shared_ptr<CItemInvSlotsLayout> layout =
            hierarchy != nullptr ? DynamicCast<CItemInvSlotsLayout>(
                                       hierarchy->CreateObject<CIHOSSlotsLayout>("__Layout", self))
                                 : nullptr;
        // The inventory has not taken on the instance yet, so it stays free for another start.
        if (!layout)
            return false;
        layout->AttachToInventory(GetSelfAs<CItemV2Inventory>());
        layout->SetPosition(vec2{0.0f, 0.0f});
        // Set before the slots are generated, because GetItemsCount answers 0 as long as no
        // instance is current.
        m_CurrentInstance.Set(instance);
        TV_LOG_INFO(0, "Generating slots ...");
        if (!layout->GenerateSlots())
        {
            // A failed generation leaves no layout behind: a retry would otherwise add another.
            m_CurrentInstance.Reset();
            hierarchy->DestroyObject(layout);
            return false;
        }
        // Must come before the filling, since FillIHOSList takes the layout from GetSlotLayout and
        // returns at once without one.
        SetSlotLayout(layout);
        TV_LOG_INFO(0, "Filling slots ...");
        FillIHOSList();
    }
    SetVisible(true);
    return true;
}

void CIHOSInventory::FillIHOSList()
{
    std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout();
    std::shared_ptr<CIHOSInstance> current = GetCurrentInstance();
    if (!layout || !current)
        return;
    const std::vector<std::shared_ptr<CItemV2Owner>> slots = layout->GetSlots();
    std::vector<std::shared_ptr<CItemV2Pickup>> pickups;
    current->CollectPickups(pickups);
    // Collected first and handed out afterwards, in order. With 5 candidates and 3 free slots the
    // first 3 are listed and the other 2 stay unassigned; with 2 candidates the third slot stays
    // inactive.
    std::vector<std::shared_ptr<CIHOSItemInstance>> candidates;
    for (const std::shared_ptr<CItemV2Pickup>& pickup : pickups)
    {
        std::shared_ptr<CIHOSItemInstance> item = DynamicCast<CIHOSItemInstance>(pickup->GetItemInstance());
        // Passes over pick-ups that hold no item of this kind and items that already have their
        // slot.
        if (!item || item->IsAssignedToSlot())
            continue;
        std::shared_ptr<CIHOSItemDef> definition = DynamicCast<CIHOSItemDef>(item->GetDefinition());
        if (definition && definition->IsListed())
            candidates.push_back(std::move(item));
    }
    for (const std::shared_ptr<CItemV2Owner>& owner : slots)
    {
        // A slot that already has a definition stays active and is skipped by the filling below;
        // the empty ones are turned off here and on again as they are filled.
        if (std::shared_ptr<CIHOSItemSlot> slot = DynamicCast<CIHOSItemSlot>(owner))
            slot->SetActive(slot->GetDefinition() != nullptr);
    }
    TV_LOG_INFO(0, "Found %d active IHOS items ...", static_cast<int>(candidates.size()));
    size_t next = 0;
    for (const std::shared_ptr<CItemV2Owner>& owner : slots)
    {
        if (next == candidates.size())
            break;
        std::shared_ptr<CIHOSItemSlot> slot = DynamicCast<CIHOSItemSlot>(owner);
        if (!slot || slot->GetDefinition())
            continue;
        // The index moves on only when a slot takes a candidate, so skipped slots lose none.
        const std::shared_ptr<CIHOSItemInstance>& candidate = candidates[next++];
        slot->SetActive(true);
        slot->SetDefinition(DynamicCast<CIHOSItemDef>(candidate->GetDefinition()));
        // Keeps a later filling from listing the same item a second time.
        candidate->SetAssignedToSlot(true);
        TV_LOG_WARNING(0, "'%s' item assigned to '%s' slot", candidate->GetName().c_str(), slot->GetName().c_str());
    }
    // Comes last, when it is settled which slots are active.
    layout->ArrangeSlots();
}

bool CIHOSInventory::AddDefinitionToList(const std::shared_ptr<CIHOSItemDef>& definition)
{
    std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout();
    if (!definition || !layout || !GetCurrentInstance())
        return false;
    // The first slot without a definition takes it. With every slot taken the list stays as it is
    // and the answer is false.
    for (const std::shared_ptr<CItemV2Owner>& owner : layout->GetSlots())
    {
        std::shared_ptr<CIHOSItemSlot> slot = DynamicCast<CIHOSItemSlot>(owner);
        if (!slot || slot->GetDefinition())
            continue;
        slot->SetActive(true);
        slot->SetDefinition(definition);
        TV_LOG_WARNING(0, "'%s' item definition assigned to '%s' slot", definition->GetName().c_str(),
                       slot->GetName().c_str());
        return true;
    }
    return false;
}

void CIHOSInventory::EndInstance()
{
    std::shared_ptr<CIHOSInstance> current = GetCurrentInstance();
    std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout();
    if (!current || !layout)
        return;
    // Both are let go before FinishInstance is called, because it calls back into this function;
    // the nested call then stops at the test above. The local pointers keep the instance and the
    // layout at hand for the rest.
    m_CurrentInstance.Reset();
    SetSlotLayout(nullptr);
    layout->ClearSlots();
    current->FinishInstance();
    // The end may come from OnItemPlacedInSlot, while a slot of this very layout is still at work,
    // so the layout is destroyed later and not within the call.
    if (CHierarchy* hierarchy = layout->GetHierarchyPtr())
        hierarchy->DestroyObjectLater(layout);
    SetVisible(false);
}

void CIHOSInventory::EnterLocation()
{
    CItemV2Inventory::EnterLocation();
    // A list without a search or without a layout stays hidden until StartInstance shows it.
    SetVisible(GetCurrentInstance() && GetSlotLayout());
}

void CIHOSInventory::LeaveLocation()
{
    CItemV2Inventory::LeaveLocation();
    std::shared_ptr<CIHOSInstance> current = GetCurrentInstance();
    if (current)
    {
        // The layout is handed over before the references are dropped; after that SuspendInstance
        // would get null and refuse, and the filled slots would not be there on the return. If it
        // does refuse, the error is logged and the list lets go of the search all the same.
        if (!current->SuspendInstance(GetSlotLayout()))
            TV_LOG_ERROR(0, "Error during leaving IHOS instance !");
        m_CurrentInstance.Reset();
        SetSlotLayout(nullptr);
    }
    // The empty list leaves the screen with its search too: nothing else hides a list in the HUD.
    SetVisible(false);
}
} // namespace Tovra

/*
 * Carries out what the start, finds, stop and end of an HO scene mean for what surrounds it: the
 * inventory bar, the HUD, the way back, the zoom and the label list. Handlers that need the
 * inventory lock a weak pointer on entry and do nothing when it is gone; those that need the scene
 * ask the inventory for it on each call. The full hide made when a full-screen scene starts is
 * taken back by both the stop and the finish handler. The two list handlers differ in how
 * completion is reached: one calls it directly, the other hands its name to the effects.
 */
#include "core/Source/GameObjects/HO/CHOMechanics.h"

#include "core/Source/GameObjects/HO/CFrogItem.h"
#include "core/Source/GameObjects/HO/CHOEffects.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"

namespace Tovra
{
namespace
{
// The scene the inventory runs, when it runs.
std::shared_ptr<CHOInstance> RunningSceneOf(const CHOInventory& inventory)
{
    std::shared_ptr<CHOInstance> instance = inventory.GetHoInstance();
    return instance && instance->IsRunning() ? instance : nullptr;
}
} // namespace

// ---- Full screen ---------------------------------------------------------------------------------------

bool CHOFullscreenMechanics::IsActive() const
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    std::shared_ptr<CHOInstance> instance = inventory ? RunningSceneOf(*inventory) : nullptr;
    // A scene can only come from a locked inventory, so the inventory needs no second test here. A
    // running scene that lies in another hierarchy does not count.
    return instance && instance->GetHierarchyPtr() == inventory->GetHierarchyPtr();
}

void CHOFullscreenMechanics::OnHoStarted()
{
    if (std::shared_ptr<CInventory> bar = CInventory::GetInstance())
        bar->FullHide();
}

void CHOFullscreenMechanics::OnItemFound()
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    std::shared_ptr<CHOInstance> instance = inventory ? inventory->GetHoInstance() : nullptr;
    // Acts only once the progress count is 0; earlier finds leave the HUD as it is.
    if (!instance || instance->GetProgressCount() != 0)
        return;
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        hud->Deactivate();
}

void CHOFullscreenMechanics::OnHoStopped()
{
    if (std::shared_ptr<CInventory> bar = CInventory::GetInstance())
        bar->RevertFullHide();
}

std::shared_ptr<CBackSwitcher> CHOFullscreenMechanics::FindBackSwitcher()
{
    // When the cached reference no longer locks, the search runs again. A search that found
    // nothing is not remembered, so the next call repeats it.
    if (std::shared_ptr<CBackSwitcher> cached = m_BackSwitcher.lock())
        return cached;
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    std::shared_ptr<CHierarchyObjectCollection> found =
        inventory ? inventory->CollectDescendantsOfType(CBackSwitcher::GetStaticTypeInfoPtr()) : nullptr;
    if (!found || found->GetCount() == 0)
        return nullptr;
    std::shared_ptr<CBackSwitcher> back = DynamicCast<CBackSwitcher>(found->GetAt(0));
    m_BackSwitcher = reference_ptr<CBackSwitcher>(back);
    return back;
}

void CHOFullscreenMechanics::OnHoFinished()
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    if (!inventory)
        return;
    // The inventory and the bar are dealt with before the scene is tested, so a scene built into a
    // location still gets both; only the switch back is skipped for it.
    inventory->Hide();
    if (std::shared_ptr<CInventory> bar = CInventory::GetInstance())
        bar->RevertFullHide();
    std::shared_ptr<CHOInstance> instance = inventory->GetHoInstance();
    if (!instance || instance->IsBuiltInLocation())
        return;
    if (std::shared_ptr<CBackSwitcher> back = FindBackSwitcher())
        back->SwitchToTarget();
}

// ---- Mini ----------------------------------------------------------------------------------------------

bool CHOMiniMechanics::IsActive() const
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    std::shared_ptr<CHOInstance> instance = inventory ? RunningSceneOf(*inventory) : nullptr;
    std::shared_ptr<CHierarchyObject> zoom = instance ? instance->GetEnclosingZoomContent() : nullptr;
    return zoom && zoom->IsVisible();
}

void CHOMiniMechanics::OnHoFinished()
{
    // Takes the scene whether or not it still runs. The running test used by IsActive would give
    // null for a scene that has already stopped, and its zoom would stay open.
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    std::shared_ptr<CHOInstance> instance = inventory ? inventory->GetHoInstance() : nullptr;
    std::shared_ptr<CZoomContent> zoom = instance ? DynamicCast<CZoomContent>(instance->GetEnclosingZoomContent()) : nullptr;
    if (zoom)
        zoom->Hide();
}

// ---- Standard and frog lists ---------------------------------------------------------------------------

void CHOStandardMechanics::OnItemInInventory(const std::shared_ptr<CHOItemBase>& item)
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    if (!inventory)
        return;
    if (CHOEffects* effects = inventory->GetEffects())
        effects->ActualizeInventoryElementsPositions(inventory->GetItemList(), item, inventory->GetLabelAppearance(),
                                                     "");
    // Stands outside the effects test, so an inventory without effects still reaches completion.
    inventory->InventoryEffectsOnItemFoundFinished();
}

void CHOFrogMechanics::OnItemInInventory(const std::shared_ptr<CHOItemBase>& item)
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    if (!inventory)
        return;
    // The completion method is passed by name as a string, so the compiler does not tie it to the
    // inventory's method: renaming one means changing the other.
    if (CHOEffects* effects = inventory->GetEffects())
        effects->ActualizeInventoryElementsPositions(inventory->GetItemList(), item, inventory->GetLabelAppearance(),
                                                     "InventoryEffectsOnItemFoundFinished");
}

void CHOFrogMechanics::OnHoEnded()
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    if (!inventory)
        return;
    for (const std::weak_ptr<CHOItemBase>& entry : inventory->GetItemList())
    {
        std::shared_ptr<CFrogItem> piece = DynamicCast<CFrogItem>(entry.lock());
        // Entries that are gone or have no frog element are passed over. Elements are not checked
        // for repeats, so one shared by several pieces is sent home once for each of them.
        if (std::shared_ptr<CFrogElement> element = piece ? piece->GetFrogElement() : nullptr)
            element->ReturnToHomeParent();
    }
}
} // namespace Tovra

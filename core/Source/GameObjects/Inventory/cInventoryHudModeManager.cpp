/*
 * Reverts the inventory's full hide on entering the mode and applies it on leaving, so the two
 * must stay a pair; without an inventory both do nothing.
 */
#include "core/Source/GameObjects/Inventory/cInventoryHudModeManager.h"

#include "core/Source/GameObjects/Inventory/CInventory.h"

namespace Tovra
{
void cInventoryHudModeManager::OnEnterMode(CHUD& /*hud*/, bool /*flag*/)
{
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->RevertFullHide();
}

void cInventoryHudModeManager::OnLeaveMode(CHUD& /*hud*/, bool /*flag*/)
{
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->FullHide();
}
} // namespace Tovra

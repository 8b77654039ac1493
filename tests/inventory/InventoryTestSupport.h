#pragma once
// The pieces the inventory tests share: a bar with its slots panel and slots, items to put into it, and
// small helpers to edit fields and read drawables.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CInventorySlot.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"

namespace Tovra::Test
{
std::string Ref(const CRttiClass& object);
void Edit(CRttiClass& object, const std::string& field, const std::string& value);

// A bar of slots 80 units apart inside a "Slots panel" that shows `visible` of them.
struct SBar
{
    explicit SBar(size_t slotCount = 3, size_t visible = 3, SGameHierarchy* into = nullptr);

    std::shared_ptr<CItem> MakeItem(const std::string& name, int32_t type = CItem::kSingle);
    // The item in the first free slot, arrived (as after its flight).
    std::shared_ptr<CItem> Collect(const std::string& name);

    std::unique_ptr<SGameHierarchy> m_Own;
    SGameHierarchy& h;
    std::shared_ptr<CInventory> inventory;
    std::shared_ptr<CPanel> panel;
    std::vector<std::shared_ptr<CInventorySlot>> slots;
};

// The item of each slot in the bar's slot order ("" for an empty one).
std::vector<std::string> SlotContents(const CInventory& inventory);
} // namespace Tovra::Test

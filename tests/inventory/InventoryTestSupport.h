#pragma once
// The pieces the inventory tests share: a bar with its slots panel and slots, items to put into it, and
// small helpers to edit fields and read drawables.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CInventorySlot.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"
#include "tests/support/CursorDouble.h"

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

// A cursor that keeps the last request of each layer: a name, "#<type>" for a cursor type, "" once cleared.
// Installed as the cursor service while it lives.
class CLayerCursor final : public CCursorDouble
{
public:
    CLayerCursor();
    ~CLayerCursor() override;
    CLayerCursor(const CLayerCursor&) = delete;
    CLayerCursor& operator=(const CLayerCursor&) = delete;

    bool SetCursor(int32_t layer, const std::string& name, const vec2&, const vec2&, float) override;
    bool SetCursor(int32_t layer, const std::string& name, const vec2&) override;
    bool SetCursor(int32_t layer, const std::string& name) override;
    bool SetCursor(int32_t layer, int32_t type) override;
    // The layer's last request; "-" when it never had one.
    std::string At(int32_t layer) const;

    std::map<int32_t, std::string> m_Layers;

private:
    std::shared_ptr<ICursor> m_Previous;
    std::shared_ptr<CLayerCursor> m_Installed;
};

// The item of each slot in the bar's slot order ("" for an empty one).
std::vector<std::string> SlotContents(const CInventory& inventory);
} // namespace Tovra::Test

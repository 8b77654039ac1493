#pragma once
// The scene most item tests stand in: a hierarchy with an item inventory whose layout holds its slots, and
// the definitions and owners a test makes in it. The held and carried instances are let go at the end.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"

namespace Tovra::Test
{
struct SItemsScene
{
    explicit SItemsScene(int slots = 2)
    {
        inventory = h.Make<CItemV2Inventory>("Bag");
        layout = h.Make<CItemInvSlotsLayout>("Layout", inventory);
        layout->AttachToInventory(inventory);
        for (int i = 0; i < slots; ++i)
        {
            auto slot = h.Make<CItemV2InvSlot>("Slot" + std::to_string(i), layout);
            slot->SetWidth(80.0f);
            slot->SetHeight(80.0f);
            slot->SetPosition(vec2{100.0f * static_cast<float>(i), 0.0f});
            slot->SetInventory(inventory);
            layout->AddSlot(slot);
            this->slots.push_back(slot);
        }
        inventory->SetSlotLayout(layout);
        inventory->SetInitialized(true);
    }
    ~SItemsScene()
    {
        CItemV2Instance::ClearSelection();
        CItemV2Instance::SetCarried(nullptr);
    }

    std::shared_ptr<CItemV2Def> Definition(const std::string& name)
    {
        auto definition = h.Make<CItemV2Def>(name);
        EditFieldText(*definition, "Item Name", name);
        return definition;
    }
    template <class T = CItemV2Owner>
    std::shared_ptr<T> Owner(const std::string& name, const vec2& position = vec2{300.0f, 300.0f})
    {
        auto owner = h.Make<T>(name);
        owner->SetWidth(60.0f);
        owner->SetHeight(60.0f);
        owner->SetPosition(position);
        return owner;
    }
    // An owner holding a fresh instance of the definition, put in without a flight.
    template <class T = CItemV2Owner>
    std::shared_ptr<T> Holding(const std::string& name, const std::shared_ptr<CItemV2Def>& definition)
    {
        auto owner = Owner<T>(name);
        std::shared_ptr<CItemV2Instance> instance = definition->CreateInstance();
        EXPECT_TRUE(owner->InsertInstance(instance, false)) << name;
        return owner;
    }

    SGameHierarchy h;
    std::shared_ptr<CItemV2Inventory> inventory;
    std::shared_ptr<CItemInvSlotsLayout> layout;
    std::vector<std::shared_ptr<CItemV2InvSlot>> slots;
};

// An object's identifier as a reference field's text.
inline std::string GuidOf(const CHierarchyObject& object)
{
    return GuidToString(object.GetGuid());
}

// The names of the children of an object that carry the name.
inline size_t ChildrenCalled(const CHierarchyObject& parent, const std::string& name)
{
    size_t count = 0;
    for (CHierarchyObject* child : parent.GetChildren())
        count += child->GetName() == name ? 1 : 0;
    return count;
}
} // namespace Tovra::Test

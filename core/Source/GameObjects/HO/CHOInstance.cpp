#include "core/Source/GameObjects/HO/CHOInstance.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHOInstance, 0)
TV_RTTI_IMPLEMENT(CHOInventory, 0)
TV_RTTI_IMPLEMENT(CHOItemBase, 0)
TV_RTTI_IMPLEMENT(CHoMinigameBase, 0)

namespace
{
// Every hidden-object inventory alive, in creation order; main thread only.
std::vector<std::weak_ptr<CHOInventory>>& HOInventories()
{
    static std::vector<std::weak_ptr<CHOInventory>> inventories;
    return inventories;
}

// Every hidden-object scene alive, in creation order; main thread only.
std::vector<std::weak_ptr<CHOInstance>>& HOInstances()
{
    static std::vector<std::weak_ptr<CHOInstance>> instances;
    return instances;
}
} // namespace

void CHOInstance::OnCreate(bool loading)
{
    CHierarchyObject::OnCreate(loading);
    std::erase_if(HOInstances(), [](const std::weak_ptr<CHOInstance>& entry) { return entry.expired(); });
    HOInstances().push_back(GetSelfAs<CHOInstance>());
}

void CHOInstance::Destroy()
{
    std::erase_if(HOInstances(), [this](const std::weak_ptr<CHOInstance>& entry)
                  { return entry.expired() || entry.lock().get() == this; });
    CHierarchyObject::Destroy();
}

bool CHOInstance::ResetInstancesOfHierarchy(const CHierarchy* hierarchy)
{
    // A copy: a reset runs content, which may create or destroy scenes.
    const std::vector<std::weak_ptr<CHOInstance>> instances = HOInstances();
    bool any = false;
    for (const std::weak_ptr<CHOInstance>& entry : instances)
    {
        std::shared_ptr<CHOInstance> instance = entry.lock();
        if (!instance || hierarchy == nullptr || instance->GetHierarchyPtr() != hierarchy)
            continue;
        instance->Reset();
        any = true;
    }
    return any;
}

void CHOInstance::Reset()
{
    if (m_Running)
    {
        m_ResetPending = true;
        return;
    }
    m_ResetPending = false;
    m_FoundItems = 0;
    m_PendingItems = 0;
}

bool CHOInstance::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "FoundItems", &CHOInstance::m_FoundItems)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "RealHoItemsToFound", &CHOInstance::m_RealHoItemsToFound)) |
        FieldFlags(kFieldReadOnly);
    return true;
}

bool CHOInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CHoMinigameBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CHOItemBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Item found", &CHOItemBase::m_ItemFound)) | FieldFlags(kFieldReadOnly);
    return true;
}

std::shared_ptr<CHOInventory> CHOInventory::GetActiveInventory()
{
    for (const std::weak_ptr<CHOInventory>& entry : HOInventories())
    {
        std::shared_ptr<CHOInventory> inventory = entry.lock();
        if (inventory && inventory->IsActive())
            return inventory;
    }
    return nullptr;
}

void CHOInventory::OnCreate(bool loading)
{
    Super::OnCreate(loading);
    std::vector<std::weak_ptr<CHOInventory>>& inventories = HOInventories();
    std::erase_if(inventories, [](const std::weak_ptr<CHOInventory>& entry) { return entry.expired(); });
    inventories.push_back(GetSelfAs<CHOInventory>());
}

void CHOInventory::Destroy()
{
    std::erase_if(HOInventories(),
                  [this](const std::weak_ptr<CHOInventory>& entry)
                  {
                      std::shared_ptr<CHOInventory> inventory = entry.lock();
                      return !inventory || inventory.get() == this;
                  });
    CWidget::Destroy();
}
} // namespace Tovra

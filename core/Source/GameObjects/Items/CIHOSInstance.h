#pragma once
// Interactive hidden-object searches: an instance placed in a location names the items to find (the item
// pick-ups of its subtree and of further roots), how many the list shows at once and the item that ends the
// search. It starts on entering its location or when asked, runs its list in the inventory of kind 1, parks
// the list under itself while the location is left and finishes once. The inventory builds the list's slots,
// fills them from the search's pick-ups and gives them back when the search is left or finished.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CIHOSInventory;
class CIHOSItemDef;
class CItemV2Pickup;

class CIHOSInstance : public CHierarchyObject
{
    TV_RTTI_CLASS(CIHOSInstance, CHierarchyObject)

public:
    // Bit of the flag-field word, as for every owner of conditions.
    static constexpr uint32_t kAllConditionsBit = 0x20000000;
    // The developer's keys that finish a running search in cheat mode: F1 and Space.
    static constexpr int32_t kFinishKey = 82;
    static constexpr int32_t kFinishKeyAlternative = 18;

    // The final item reached the list: the HUD takes no input while it lands.
    virtual void OnItemTaken(const std::shared_ptr<CItemV2Instance>& instance);
    // The final item landed in its slot: the search is over.
    virtual void OnItemPlaced(const std::shared_ptr<CItemV2Instance>& instance);
    // Parks the list's layout under the instance while its location is left; false for none or a second one.
    virtual bool SuspendInstance(const std::shared_ptr<CItemInvSlotsLayout>& layout);
    virtual int32_t GetItemsCount() const { return m_ItemsCount; }
    // The items the parked list holds, while the search is enabled and not over.
    virtual bool CollectSlotItems(std::vector<std::shared_ptr<CItemV2Instance>>& instances) const;
    virtual void FinishInstance();
    virtual bool TryStartInstance();
    virtual bool DoStartInstance();

    // The item pick-ups of the instance's subtree, then of each further root, depth-first in child order.
    void CollectPickups(std::vector<std::shared_ptr<CItemV2Pickup>>& pickups) const;
    std::shared_ptr<CItemInvSlotsLayout> GetSlotsLayout() const;
    bool CheckStartConditions();
    bool IsSearchEnabled() const { return m_Enabled; }
    bool IsRunning() const { return m_Running; }
    bool IsFinished() const { return m_Finished; }
    bool IsAutoStart() const { return m_AutoStart; }
    bool IsAutoLeave() const { return m_AutoLeave; }
    bool IsFinishPending() const { return m_FinishPending; }
    bool IsStartDeferred() const { return m_StartDeferred; }
    std::shared_ptr<CIHOSItemDef> GetFinalItem() const;
    std::shared_ptr<CIHOSInventory> GetInventory() const;
    // The game time the search has run, summed over its stays in the location.
    double GetTimeSpent() const { return m_TimeSpent; }

    static size_t GetInstancesCount();
    static std::shared_ptr<CIHOSInstance> GetInstanceAt(size_t index);
    // The searches started and neither left nor finished since, each once.
    static size_t GetStartedCount();

    void OnCreate(bool loading) override;
    void Destroy() override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void Update(float frameTime) override;
    void ExecuteCheat(const std::string& text) override;
    // While the search is on and not over, a tap shows the project's tap indicator where it fell.
    void OnInputTap(const std::shared_ptr<CWidget>& widget, const vec2& position) override;

private:
    bool IsEditing() const;
    void BookTime();
    void LeaveStartedList();

    int32_t m_ItemsCount = 4;
    bool m_AutoStart = true;
    reference_ptr<CIHOSItemDef> m_FinalItem;
    std::vector<reference_ptr<CHierarchyObject>> m_AdditionalRoots;
    bool m_AutoLeave = true;
    bool m_Enabled = false;
    bool m_Running = false;
    bool m_Finished = false;
    reference_ptr<CItemInvSlotsLayout> m_SlotsLayout;
    reference_ptr<CIHOSInventory> m_Inventory;
    bool m_StartDeferred = false;
    bool m_FinishPending = false;
    double m_TimeSpent = 0.0;
    double m_TimeMark = 0.0;
};

class CIHOSInventory : public CItemV2Inventory
{
    TV_RTTI_CLASS(CIHOSInventory, CItemV2Inventory)

public:
    // A list takes no more slots than this; content asking for more gets these and an error line.
    static constexpr int32_t kMaxItemsCount = 64;

    int32_t GetKind() const override { return 1; }
    void SnapToObjects() override;
    bool CanInsertItemInstance(const std::shared_ptr<CItemV2Instance>& instance) override;
    bool PickItemInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate) override;
    void OnItemPlacedInSlot(const std::shared_ptr<CItemV2Instance>& instance) override;
    bool IsInstanceRunning() const override { return GetCurrentInstance() != nullptr; }

    // Shows the instance's list: its parked layout back, or a new one generated and filled. True for the
    // instance already shown, false for none or while another is shown.
    virtual bool StartInstance(const std::shared_ptr<CIHOSInstance>& instance);
    // Gives the free slots the next listed, unassigned items of the search's pick-ups.
    virtual void FillIHOSList();
    // The running instance's "Items Count", bounded to the list's largest size; 0 without one.
    virtual int32_t GetItemsCount() const;
    // Clears the list and finishes the instance it shows; nothing when it shows none.
    virtual void EndInstance();
    // Gives the definition to the first free slot of the running list.
    virtual bool AddDefinitionToList(const std::shared_ptr<CIHOSItemDef>& definition);
    virtual float GetInsertFlightSpeed() const { return m_InsertFlightSpeed; }
    virtual float GetDropFlightSpeed() const { return m_DropFlightSpeed; }

    std::shared_ptr<CIHOSInstance> GetCurrentInstance() const;

    void EnterLocation() override;
    void LeaveLocation() override;

private:
    float m_InsertFlightSpeed = 500.0f;
    float m_DropFlightSpeed = 500.0f;
    reference_ptr<CIHOSInstance> m_CurrentInstance;
};
} // namespace Tovra

// The interactive search's list filled from its pick-ups: 500 pick-ups under ten rooms, a list of 20 slots
// that all stand for an item already, so that each fill walks the search's roots, looks at every pick-up's
// item and finds nothing new ("IHOSFill500/engine"), beside a bare depth-first walk of the same rooms that
// picks out the pick-ups by class into a reused array ("IHOSFill500/bare").

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Items/CIHOSInstance.h"
#include "core/Source/GameObjects/Items/CIHOSItems.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kRooms = 10;
constexpr int kPickupsPerRoom = 50;
// Written as text into the search's "Items Count" and compared with the list's slot count before
// the timing starts.
constexpr int kSlots = 20;

struct SSearchRig
{
    // The order matters: the list and the search come first, then the rooms with their pick-ups,
    // and the search is started last, when its roots are already filled.
    SSearchRig() : m_Hierarchy(CHierarchy::Create(false, false))
    {
        m_List = m_Hierarchy->CreateObject<CIHOSInventory>("SearchList", nullptr);
        m_List->SetWidth(800.0f);
        m_List->SetHeight(80.0f);
        m_List->SnapToObjects();
        m_Search = m_Hierarchy->CreateObject<CIHOSInstance>("Search", nullptr);
        m_Search->GetPropertyByName("Items Count")->SetValueFromText(std::to_string(kSlots).c_str());
        std::shared_ptr<IProperty> roots = m_Search->FindProperty("Additional Items Roots", "");
        for (int room = 0; room < kRooms; ++room)
        {
            auto parent = m_Hierarchy->CreateObject<CWidget>("Room" + std::to_string(room), nullptr);
            // The roots are an array of GUIDs, so each room has to be created before it is
            // entered; room 0 goes to index 0, room 9 to index 9.
            roots->InsertElementId(static_cast<uint32_t>(room), parent->GetGuid());
            m_Rooms.push_back(parent);
            for (int i = 0; i < kPickupsPerRoom; ++i)
            {
                const std::string name = "Item" + std::to_string(room) + "_" + std::to_string(i);
                // A definition per pick-up makes 500 different items. The definitions sit outside
                // the rooms, so the bare walk never meets them.
                auto definition = m_Hierarchy->CreateObject<CIHOSItemDef>(name, nullptr);
                auto pickup = m_Hierarchy->CreateObject<CItemV2Pickup>("Pickup" + name, parent);
                std::shared_ptr<CItemV2Instance> instance = definition->CreateInstance();
                pickup->InsertInstance(instance, false);
            }
        }
        m_Search->TryStartInstance();
    }
    // The search is finished while its objects still stand; finalizing the hierarchy comes after.
    ~SSearchRig()
    {
        m_Search->FinishInstance();
        m_Hierarchy->Finalize();
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CIHOSInventory> m_List;
    std::shared_ptr<CIHOSInstance> m_Search;
    std::vector<std::shared_ptr<CWidget>> m_Rooms;
};

void FillEngine(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_ihos_fill");
    SSearchRig rig;
    if (!rig.m_Search->IsRunning() || rig.m_List->GetSlotLayout()->GetSlots().size() != kSlots)
        state.SkipWithError("the search did not start with its slots");
    // After SkipWithError the loop body runs zero times, so a search that did not start is
    // reported without a return above.
    for (auto _ : state)
        rig.m_List->FillIHOSList();
    // Counts pick-ups, not fills: 10 * 50 = 500 for each iteration, the same as in the bare run,
    // so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * kRooms * kPickupsPerRoom);
}

void FillBare(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_ihos_fill");
    SSearchRig rig;
    // Both arrays live outside the loop and keep their capacity, so later iterations need no new
    // memory. Raw pointers are enough because the rig owns the tree and the walk changes nothing
    // in it.
    std::vector<CHierarchyObject*> pending;
    std::vector<CItemV2Pickup*> found;
    for (auto _ : state)
    {
        found.clear();
        for (const std::shared_ptr<CWidget>& room : rig.m_Rooms)
        {
            pending.assign(1, room.get());
            while (!pending.empty())
            {
                CHierarchyObject* object = pending.back();
                pending.pop_back();
                if (auto* pickup = dynamic_cast<CItemV2Pickup*>(object))
                    found.push_back(pickup);
                // Children are pushed last to first so that the first is popped next: with three,
                // 2, 1 and 0 go on and 0 comes off. Counting from the child count down to 1 also
                // keeps the unsigned index from wrapping below zero.
                for (uint32_t i = object->GetChildCount(); i > 0; --i)
                    pending.push_back(object->GetChildPtr(i - 1));
            }
        }
        benchmark::DoNotOptimize(found.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRooms * kPickupsPerRoom);
}
} // namespace

BENCHMARK(FillEngine)->Name("IHOSFill500/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(FillBare)->Name("IHOSFill500/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

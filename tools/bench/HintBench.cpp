// The hint search over a game's worth of locations: 20 locations of 300 objects each (30 of them clickable,
// none a move), 30 items in the inventory, the one move at the end of a chain of six doors and the other
// locations hanging off it. The full search with its per-root list of game objects ("/engine") beside the
// same search walking every subtree again each time it asks ("/bare"): the cache must win. And the travel
// map's question whether one location holds a hint beside the 16.7 ms of a frame at 60 Hz: the share of a
// frame one question takes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/HUD/CHintSystem.h"
#include "core/Source/GameObjects/HUD/CPAHintLogic.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CInventorySlot.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CPanel.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
namespace
{
// Has to stay above kHintChain: the chain takes the indices 0 to 6 and the goal goes into
// m_Locations[kHintChain]. With 20 and 6, seven locations form the chain and 13 hang off it.
constexpr int kHintLocations = 20;
// The clickables are counted in here, so a location gets 30 active elements and 270 panels. Doors,
// the goal and the inventory come on top.
constexpr int kHintObjects = 300;
constexpr int kHintClickables = 30;
constexpr int kHintItems = 30;
constexpr int kHintChain = 6;

// A move the dry run takes for progress.
class CBenchProgressAction : public CActionLogic
{
    TV_RTTI_CLASS(CBenchProgressAction, CActionLogic)

public:
    bool IsGameProgressionAction() override { return true; }
};
TV_RTTI_IMPLEMENT(CBenchProgressAction, 0)
bool CBenchProgressAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A property name the object does not know is skipped silently, so a renamed property shows at the
// earliest in the checks the benchmarks make before timing.
void SetField(CRttiClass& object, const char* field, const std::string& value)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(field))
        property->SetValueFromText(value.c_str());
}

struct SHintWorld
{
    // Built in stages that lean on each other: the project and its content, a node with its
    // hierarchy per location, then the doors, which need the GUIDs of nodes made earlier, and last
    // the inventory in location 0.
    SHintWorld() : m_ProjectHierarchy(CHierarchy::Create(false, false))
    {
        m_Project = m_ProjectHierarchy->CreateObject<CProject>("bench", nullptr);
        auto content = m_ProjectHierarchy->CreateObject<CProject_GameContent>("Content", m_Project);
        m_Project->SetCurrentGameContent(content);
        for (int i = 0; i < kHintLocations; ++i)
        {
            auto node = m_ProjectHierarchy->CreateObject<CProject_Location>("L" + std::to_string(i), m_Project);
            node->SetFileName("l" + std::to_string(i) + ".nilomap");
            std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
            hierarchy->EnsureRoot();
            // The hierarchy is built in memory and handed over as the node's loaded one; the file
            // name above is just set on the node.
            m_Project->SetLoadedHierarchy(node, hierarchy);
            for (int j = 0; j < kHintObjects; ++j)
            {
                if (j < kHintClickables)
                    hierarchy->CreateObject<CActiveElement>("Element" + std::to_string(j), nullptr);
                else
                    hierarchy->CreateObject<CPanel>("Panel" + std::to_string(j), nullptr);
            }
            m_Nodes.push_back(node);
            m_Locations.push_back(hierarchy);
        }
        // The chain 0 -> 1 -> ... -> 6, the move in 6; every other location hangs off the chain.
        for (int i = 0; i < kHintChain; ++i)
            AddDoor(i, i + 1);
        // Spreads the side locations over 0 to 5 in turn: 7 hangs off (7 - 6 - 1) % 6 = 0, 12 off
        // 5, and 13 off 0 again. Location 6 gets no side door, so the goal's location stays a dead
        // end.
        for (int i = kHintChain + 1; i < kHintLocations; ++i)
            AddDoor((i - kHintChain - 1) % kHintChain, i);
        auto goal = m_Locations[kHintChain]->CreateObject<CActiveElement>("Goal", nullptr);
        m_Locations[kHintChain]->CreateObject<CBenchProgressAction>("OnUse_Progress", goal);
        m_Project->SetActiveHierarchy(m_Locations[0]);

        m_Inventory = m_Locations[0]->CreateObject<CInventory>("Inventory", nullptr);
        auto panel = m_Locations[0]->CreateObject<CPanel>("SlotsPanel", m_Inventory);
        // The inventory refers to its panel by GUID, so the panel has to exist before the field is
        // set.
        SetField(*m_Inventory, "Slots panel", GuidToString(panel->GetGuid()));
        for (int i = 0; i < kHintItems; ++i)
            m_Locations[0]->CreateObject<CInventorySlot>("Slot" + std::to_string(i), panel);
        // As many items as slots, one for each. No frames run in this constructor, so the start
        // and the end of each item's flight are called by hand after it is collected.
        for (int i = 0; i < kHintItems; ++i)
        {
            auto item = m_Locations[0]->CreateObject<CItem>("Item" + std::to_string(i), nullptr);
            m_Inventory->CollectItem(item);
            item->OnFlightStart();
            item->OnFlightEnd();
        }
    }
    // Takes down in reverse: the project lets go of the active hierarchy and the content, the
    // inventory pointer is dropped before its location is finalized, and the project's own
    // hierarchy, which holds the nodes, goes last.
    ~SHintWorld()
    {
        m_Project->SetActiveHierarchy(nullptr);
        m_Project->SetCurrentGameContent(nullptr);
        m_Inventory.reset();
        for (const std::shared_ptr<CHierarchy>& location : m_Locations)
            location->Finalize();
        m_ProjectHierarchy->Finalize();
    }
    // Both indices must already have their node and hierarchy. AddDoor(0, 1) makes "To1From0" in
    // location 0 and points it at the GUID of node 1, not at the loaded hierarchy.
    void AddDoor(int from, int to)
    {
        auto door = m_Locations[from]->CreateObject<CLocationSwitcher>(
            "To" + std::to_string(to) + "From" + std::to_string(from), nullptr);
        SetField(*door, "Logic.Target", GuidToString(m_Nodes[to]->GetGuid()));
    }

    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CProject> m_Project;
    // Runs parallel to m_Locations: index i is the same location in both, which AddDoor relies on.
    std::vector<std::shared_ptr<CProject_Location>> m_Nodes;
    std::vector<std::shared_ptr<CHierarchy>> m_Locations;
    std::shared_ptr<CInventory> m_Inventory;
};

// Shared body of both search benchmarks; they differ in the cache flag and the engine scope's
// name, so the measured gap comes from the cache.
void SearchHint(benchmark::State& state, bool cache)
{
    // Declared before the world, so it is destroyed after it and the world's destructor still runs
    // inside the scope.
    CBenchEngineScope engine(cache ? "tovra_bench_hint_search" : "tovra_bench_hint_search_bare");
    SHintWorld world;
    CPAHintLogic logic;
    logic.SetCacheEnabled(cache);
    logic.SetLogFound(false);
    HintList found;
    const bool searched = logic.SearchHint(world.m_Locations[0]->GetRoot(), true, found, false, true, nullptr);
    // One search outside the timed loop proves that this world gives the expected two entries.
    // Without it, a search that gave up early would be timed as a very fast one.
    if (!searched || found.size() != 2)
    {
        const std::string why = "the search does not find the move at the chain's end: " +
                                std::string(searched ? "found " : "nothing, ") + std::to_string(found.size());
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state)
    {
        logic.SearchHint(world.m_Locations[0]->GetRoot(), true, found, false, true, nullptr);
        benchmark::DoNotOptimize(found.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void SearchHintEngine(benchmark::State& state)
{
    SearchHint(state, true);
}

void SearchHintBare(benchmark::State& state)
{
    SearchHint(state, false);
}

// The hint system lives in a hierarchy of its own, apart from the locations it is asked about, and
// OnLoad is called by hand before the first question.
void HasHintInEngine(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_has_hint_in");
    SHintWorld world;
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    auto hints = hierarchy->CreateObject<CHintSystem>("Hints", nullptr);
    hints->OnLoad();
    // Asks about location 6, which holds the move, so a system that answers no to everything is
    // caught here. The timed loop below asks about location 0 instead.
    if (!hints->HasHintIn(world.m_Locations[kHintChain]))
    {
        state.SkipWithError("the chain's last location holds no hint");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(hints->HasHintIn(world.m_Locations[0]));
    state.SetItemsProcessed(state.iterations());
    // Our pointer is dropped before the hierarchy that created the object is finalized.
    hints.reset();
    hierarchy->Finalize();
}

// The frame the question has to fit in.
void HasHintInBare(benchmark::State& state)
{
    // 16667 microseconds is one second divided by 60, so dividing the engine's time by this one
    // gives the share of a frame.
    for (auto _ : state)
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
}
} // namespace

BENCHMARK(SearchHintEngine)->Name("HintSearch20x300/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(SearchHintBare)->Name("HintSearch20x300/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(HasHintInEngine)->Name("HasHintInFrame/engine")->Unit(benchmark::kMillisecond);
// A sleeping thread uses almost no CPU time. Real time is therefore needed both for a reading near
// 16.7 ms and to keep the library from raising the iteration count in search of enough CPU time.
BENCHMARK(HasHintInBare)->Name("HasHintInFrame/bare")->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace Tovra::Bench

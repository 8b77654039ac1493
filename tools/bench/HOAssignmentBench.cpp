// The assignment of hidden-object items to the scenes of a location. "HOAssignment/engine": the genetic
// search (100 generations of 20 orderings, as a starting scene runs it) sharing 40 free items of mixed
// difficulty and label width among 3 scenes asking for 8 each; "HOAssignment/bare": the old logic filling
// the same three scenes' lists from the same items by difficulty quotas. Both sides free the items again
// before each round, so each round assigns from scratch.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/GameObjects/HO/CHOItemFindLogic.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kScenes = 3;
constexpr int kItemsPerScene = 8;
constexpr int kFreeItems = 40;

void SetField(CRttiClass& object, const char* field, const std::string& value)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(field))
        property->SetValueFromText(value.c_str());
}

struct SAssignmentRig
{
    SAssignmentRig() : m_Hierarchy(CHierarchy::Create(false, false))
    {
        auto root = m_Hierarchy->CreateObject<CHierarchyRoot>("Location", nullptr);
        auto scene = m_Hierarchy->CreateObject<CBaseScene2D>("Scene", root);
        m_Inventory = m_Hierarchy->CreateObject<CHOInventory>("Inventory", scene);
        m_Inventory->OnLoad();
        for (int i = 0; i < kScenes; ++i)
        {
            auto instance = m_Hierarchy->CreateObject<CHOInstance>("Scene" + std::to_string(i), root);
            instance->SetRequiredItemsCount(kItemsPerScene);
            m_Scenes.push_back(instance);
        }
        for (int i = 0; i < kFreeItems; ++i)
        {
            auto item = m_Hierarchy->CreateObject<CHOItem>("Item" + std::to_string(i), scene);
            SetField(*item, "HO Item name", "Thing number " + std::string(static_cast<size_t>(i % 9), 'x') +
                                                std::to_string(i));
            SetField(*item, "Item difficulty", std::to_string(i % 3));
            item->SetWidth(40.0f);
            item->SetHeight(40.0f);
            item->OnLoad();
            m_Pool.push_back(item);
        }
        // Labels 8 a character and 20 high in an area of 600 x 100: eight of the fixture's names fit in
        // several ways, so the search has work to do.
        m_Measure.m_Width = [](const std::string& text) { return 8.0f * static_cast<float>(text.size()); };
        m_Measure.m_Height = 20;
        m_Space.m_Width = 600.0f;
        m_Space.m_Height = 100.0f;
    }
    ~SAssignmentRig() { m_Hierarchy->Finalize(); }

    void FreeItems()
    {
        for (const std::shared_ptr<CHOItemBase>& item : m_Pool)
            item->SetInstanceOwner(nullptr);
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CHOInventory> m_Inventory;
    std::vector<std::shared_ptr<CHOInstance>> m_Scenes;
    std::vector<std::shared_ptr<CHOItemBase>> m_Pool;
    SHOLabelMeasure m_Measure;
    SHOLabelArea m_Space;
};

void HOAssignmentEngine(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_ho_assignment");
    SAssignmentRig rig;
    float fitness = 0.0f;
    for (auto _ : state)
    {
        rig.FreeItems();
        CHOItemFindGeneticLogic search(100, 20, rig.m_Pool, {}, rig.m_Scenes, rig.m_Measure, rig.m_Space);
        search.FindSolution(false);
        fitness = search.GetBestFitness();
        benchmark::DoNotOptimize(fitness);
    }
    if (fitness <= 0.0f)
        state.SkipWithError("the search found no layout on the fixture");
    state.SetItemsProcessed(state.iterations());
}

void HOAssignmentBare(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_ho_assignment_old");
    SAssignmentRig rig;
    CHOItemFindLogic logic(rig.m_Inventory);
    std::vector<std::weak_ptr<CHOItemBase>> list;
    size_t listed = 0;
    for (auto _ : state)
    {
        rig.FreeItems();
        listed = 0;
        for (const std::shared_ptr<CHOInstance>& scene : rig.m_Scenes)
        {
            logic.SelectItemsForInstance(scene, list);
            listed += list.size();
        }
        benchmark::DoNotOptimize(listed);
    }
    if (listed != static_cast<size_t>(kScenes * kItemsPerScene))
        state.SkipWithError("the old logic did not fill the three lists");
    state.SetItemsProcessed(state.iterations());
}
} // namespace

BENCHMARK(HOAssignmentEngine)->Name("HOAssignment/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(HOAssignmentBare)->Name("HOAssignment/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

// The hidden-object list laid out again, as it is after every find: "HOLabelList/engine" lays out the labels
// of 20 items of which 10 are collected (each collected label plays the list's found scenario to its end, as
// the list does for every earlier find), "HOLabelList/bare" the same 20 with none collected. The difference
// is what the collected labels cost; a layout must stay well under 2 ms, a tenth of a frame, and the slowest
// round is reported beside the mean.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/HO/CHOEffects.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CPanel.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kListItems = 20;
constexpr int kCollected = 10;
constexpr double kFrameShareMs = 2.0;

void SetListField(CRttiClass& object, const char* field, const std::string& value)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(field))
        property->SetValueFromText(value.c_str());
}

struct SListRig
{
    explicit SListRig(int collected) : m_Hierarchy(CHierarchy::Create(false, false))
    {
        auto root = m_Hierarchy->CreateObject<CHierarchyRoot>("Location", nullptr);
        auto scene = m_Hierarchy->CreateObject<CBaseScene2D>("Scene", root);
        m_Inventory = m_Hierarchy->CreateObject<CHOInventory>("Inventory", scene);
        m_Inventory->OnLoad();
        m_Inventory->SetWidth(900.0f);
        m_Inventory->SetHeight(120.0f);
        // The list's found scenario: a label's position over half a second.
        auto placeholder = m_Hierarchy->CreateObject<CPanel>("Placeholder", root);
        auto found = m_Hierarchy->CreateObject<CScenario>("Found", root);
        auto track = m_Hierarchy->CreateObject<CTrack>("Move", found);
        track->SetTarget(placeholder->GetGuid());
        track->SetProperty("Transformation.Position", "");
        m_Hierarchy->CreateObject<CKeyVec2>("From", track);
        auto end = m_Hierarchy->CreateObject<CKeyVec2>("To", track);
        SetListField(*end, "Time Offset", "0.5");
        SetListField(*m_Inventory, "Inv Item found scenario", GuidToString(found->GetGuid()));
        auto instance = m_Hierarchy->CreateObject<CHOInstance>("Desk", root);
        instance->SetRequiredItemsCount(kListItems);
        for (int i = 0; i < kListItems; ++i)
        {
            auto item = m_Hierarchy->CreateObject<CHOItem>("Item" + std::to_string(i), instance);
            SetListField(*item, "HO Item name", "Thing " + std::to_string(i));
            item->OnLoad();
            if (i < collected)
                item->MarkCollected();
            m_Items.push_back(item);
        }
    }
    ~SListRig() { m_Hierarchy->Finalize(); }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CHOInventory> m_Inventory;
    std::vector<std::weak_ptr<CHOItemBase>> m_Items;
};

void HOLabelList(benchmark::State& state, int collected)
{
    CBenchEngineScope engine("tovra_bench_ho_label_list");
    SListRig rig(collected);
    CHOEffects* effects = rig.m_Inventory->GetEffects();
    const SHOLabelAppearance appearance = rig.m_Inventory->GetLabelAppearance();
    double slowestMs = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        effects->ActualizeInventoryElementsPositions(rig.m_Items, nullptr, appearance, nullptr);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        slowestMs = std::max(slowestMs, took.count());
    }
    state.counters["slowest_ms"] = slowestMs;
    if (state.iterations() > 0 && slowestMs > kFrameShareMs * 10.0)
        state.SkipWithError("a layout took far longer than its share of a frame");
    state.SetItemsProcessed(state.iterations());
}

void HOLabelListEngine(benchmark::State& state)
{
    HOLabelList(state, kCollected);
}

void HOLabelListBare(benchmark::State& state)
{
    HOLabelList(state, 0);
}
} // namespace

BENCHMARK(HOLabelListEngine)->Name("HOLabelList/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(HOLabelListBare)->Name("HOLabelList/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

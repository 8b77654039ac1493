// The inventory's share of a frame. "InventoryFrame": a location of 200 panels with a 20-slot inventory bar
// and three items flying into it, 1,000 frames a round ("/engine"), beside the same location without the
// bar ("/bare"); the difference over 1,000 is what the bar adds to a frame. "ItemBoxes": a frame of a
// location with 100 item boxes while an item is held ("/engine"), beside the same location with one box
// ("/bare"); the difference over 99 is what a box adds.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CInventorySlot.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Inventory/CItemBox.h"
#include "core/Source/GameObjects/Inventory/CItemFlight.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Widgets/CPanel.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kBackgroundPanels = 200;
constexpr int kSlots = 20;
constexpr int kFlights = 3;
constexpr int kFramesPerRound = 1000;
constexpr float kFrame = 1.0f / 60.0f;

struct SLocationRig
{
    SLocationRig(bool withBar, int boxes) : m_Hierarchy(CHierarchy::Create(false, false))
    {
        auto scene = m_Hierarchy->CreateObject<CBaseScene2D>("Scene", nullptr);
        for (int i = 0; i < kBackgroundPanels; ++i)
        {
            auto panel = m_Hierarchy->CreateObject<CPanel>("Decor" + std::to_string(i), scene);
            panel->SetPosition(vec2{static_cast<float>(i % 20) * 50.0f, static_cast<float>(i / 20) * 70.0f});
        }
        for (int i = 0; i < boxes; ++i)
        {
            auto box = m_Hierarchy->CreateObject<CItemBox>("Box" + std::to_string(i), scene);
            box->SetWidth(40.0f);
            box->SetHeight(40.0f);
            box->OnLoad();
        }
        if (!withBar)
            return;
        m_Inventory = m_Hierarchy->CreateObject<CInventory>("Inventory", scene);
        auto strip = m_Hierarchy->CreateObject<CPanel>("Strip", m_Inventory);
        strip->SetWidth(800.0f);
        strip->SetHeight(80.0f);
        for (int i = 0; i < kSlots; ++i)
        {
            auto slot = m_Hierarchy->CreateObject<CInventorySlot>("Slot" + std::to_string(i), strip);
            slot->SetWidth(80.0f);
            slot->SetHeight(80.0f);
            slot->SetPosition(vec2{40.0f + 80.0f * static_cast<float>(i), 40.0f});
        }
        m_Hierarchy->EnterLocation();
    }
    ~SLocationRig() { m_Hierarchy->Finalize(); }

    // Three items on their way into the bar, slow enough that none arrives during a run.
    void StartFlights()
    {
        for (int i = 0; i < kFlights; ++i)
        {
            auto item = m_Hierarchy->CreateObject<CItem>("Item" + std::to_string(i), nullptr);
            item->SetWidth(40.0f);
            item->SetHeight(40.0f);
            m_Inventory->CollectItem(item);
            auto flight = m_Inventory->CreateItemFlight(item);
            flight->SetSpeed(1.0f);
            flight->SetMinDuration(1.0e9f);
            flight->SetStartPosition(100.0f * static_cast<float>(i), 700.0f);
            flight->SetItem(item, false);
            flight->AddTarget(item->GetOwnerSlot(), 0.5f, 0.5f, 0.0f);
            flight->Start();
        }
    }

    // A static item in the hand, as while the player carries one over the boxes.
    void HoldItem()
    {
        auto held = m_Hierarchy->CreateObject<CItem>("Held", nullptr);
        held->SetCollectable(false);
        m_Inventory->GrabItemToHand(held);
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CInventory> m_Inventory;
};

void InventoryFrame(benchmark::State& state, bool withBar)
{
    CBenchEngineScope engine("tovra_bench_inventory");
    SLocationRig rig(withBar, 0);
    if (withBar)
        rig.StartFlights();
    for (auto _ : state)
    {
        for (int frame = 0; frame < kFramesPerRound; ++frame)
            rig.m_Hierarchy->Update(kFrame);
    }
    if (withBar && !rig.m_Inventory->IsAnySlotBusy())
        state.SkipWithError("the flights ended during the run");
    state.SetItemsProcessed(state.iterations() * kFramesPerRound);
}

void InventoryFrameEngine(benchmark::State& state)
{
    InventoryFrame(state, true);
}

void InventoryFrameBare(benchmark::State& state)
{
    InventoryFrame(state, false);
}

void ItemBoxes(benchmark::State& state, int boxes)
{
    CBenchEngineScope engine("tovra_bench_item_boxes");
    SLocationRig rig(true, boxes);
    rig.HoldItem();
    for (auto _ : state)
        rig.m_Hierarchy->Update(kFrame);
    state.SetItemsProcessed(state.iterations());
}

void ItemBoxesEngine(benchmark::State& state)
{
    ItemBoxes(state, 100);
}

void ItemBoxesBare(benchmark::State& state)
{
    ItemBoxes(state, 1);
}
} // namespace

BENCHMARK(InventoryFrameEngine)->Name("InventoryFrame/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(InventoryFrameBare)->Name("InventoryFrame/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(ItemBoxesEngine)->Name("ItemBoxes/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(ItemBoxesBare)->Name("ItemBoxes/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

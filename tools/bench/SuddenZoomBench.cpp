// 1,000 sudden-zoom actions running at once, one frame each: the actions' update (interpolation, target
// lookup by identifier, SetScale) beside setting the same 1,000 objects' scales directly. The scale grows
// with the elapsed time on both sides, so every frame really changes every object.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Actions/CZoomActions.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kZooms = 1000;
constexpr float kZoomTime = 1.0e9f;

struct SSuddenZoomRig
{
    SSuddenZoomRig() : m_Hierarchy(CHierarchy::Create(false, false))
    {
        for (int i = 0; i < kZooms; ++i)
        {
            auto target = m_Hierarchy->CreateObject<CHierarchyObject2D>("Target" + std::to_string(i), nullptr);
            auto zoom = m_Hierarchy->CreateObject<CSuddenZoomAction>("Zoom" + std::to_string(i), nullptr);
            zoom->m_ZoomTarget = reference_ptr<CHierarchyObject2D>(target);
            // Long enough that no frame of the run ends an animation; the scale follows the elapsed time.
            zoom->m_ZoomTime = kZoomTime;
            zoom->m_StartScale = vec2{0.0f, 0.0f};
            zoom->m_EndScale = vec2{kZoomTime, kZoomTime};
            zoom->FireAction();
            m_Targets.push_back(target.get());
            m_Zooms.push_back(zoom.get());
        }
    }
    ~SSuddenZoomRig() { m_Hierarchy->Finalize(); }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::vector<CHierarchyObject2D*> m_Targets;
    std::vector<CSuddenZoomAction*> m_Zooms;
};

void SuddenZoomFrameEngine(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_sudden_zoom");
    SSuddenZoomRig rig;
    for (auto _ : state)
    {
        for (CSuddenZoomAction* zoom : rig.m_Zooms)
            zoom->Update(0.016f);
    }
    benchmark::DoNotOptimize(rig.m_Targets.front()->GetScale());
    state.SetItemsProcessed(state.iterations() * kZooms);
}

void SuddenZoomFrameBare(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_sudden_zoom");
    SSuddenZoomRig rig;
    float elapsed = 0.0f;
    for (auto _ : state)
    {
        elapsed += 0.016f;
        const vec2 scale{elapsed, elapsed};
        for (CHierarchyObject2D* target : rig.m_Targets)
            target->SetScale(scale);
    }
    benchmark::DoNotOptimize(rig.m_Targets.front()->GetScale());
    state.SetItemsProcessed(state.iterations() * kZooms);
}
} // namespace

BENCHMARK(SuddenZoomFrameEngine)->Name("SuddenZoom1000/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(SuddenZoomFrameBare)->Name("SuddenZoom1000/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

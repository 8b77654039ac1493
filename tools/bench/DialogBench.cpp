// Shown dialogs inside a zoom: 1,000 dialogs at rest (no effect running), each updated and given its draw
// orders once a frame, as the project's frame does to the dialogs over a close-up. Beside it, the same number
// of bare panels: what a dialog adds is the question whether an effect runs and its cut-off test.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "tools/bench/BenchNullRenderer.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kDialogs = 1000;
constexpr float kDialogFrameTime = 1.0f / 60.0f;

template <class TPanel>
void UpdateInZoom(benchmark::State& state)
{
    CBenchNullRenderer renderer;
    if (!renderer.IsStarted())
    {
        state.SkipWithError("no renderer");
        return;
    }
    std::shared_ptr<IGfx2DRenderer> orders = GetGfx2DRenderer();
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    auto root = hierarchy->CreateObject<CHierarchyRoot>("Root", nullptr);
    auto zoom = hierarchy->CreateObject<CZoomScene>("Zoom", root);
    std::vector<std::shared_ptr<TPanel>> panels;
    panels.reserve(kDialogs);
    for (int index = 0; index < kDialogs; ++index)
    {
        auto panel = hierarchy->CreateObject<TPanel>(std::string("P").append(std::to_string(index)), zoom);
        if constexpr (std::is_base_of_v<CDialog, TPanel>)
            panel->ShowDialog(hierarchy, 0.0f);
        panels.push_back(panel);
    }
    for (auto _ : state)
    {
        orders->SetRenderOrder(1);
        for (const std::shared_ptr<TPanel>& panel : panels)
        {
            panel->Update(kDialogFrameTime);
            panel->UpdateGfx();
        }
    }
    state.SetItemsProcessed(state.iterations() * kDialogs);
    panels.clear();
    hierarchy->Finalize();
}

void DialogsEngine(benchmark::State& state)
{
    UpdateInZoom<CDialog>(state);
}

void DialogsBare(benchmark::State& state)
{
    UpdateInZoom<CPanel>(state);
}
} // namespace

BENCHMARK(DialogsEngine)->Name("DialogsInZoom1k/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(DialogsBare)->Name("DialogsInZoom1k/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

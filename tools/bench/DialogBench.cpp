// Shown dialogs inside a zoom: 1,000 dialogs at rest (no effect running), each updated and given its draw
// orders once a frame, as the project's frame does to the dialogs over a close-up. Beside it, the same number
// of bare panels: what a dialog adds is the question whether an effect runs and its cut-off test.
//
// The options dialog at rest over 10,000 frames, with its sliders, switches and aspect-correction parent:
// each frame it keeps its full-screen switch and that parent in step with the project. Beside it, a bare
// dialog of the same project with the same widgets under it, over as many frames.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/GameObjects/Dialogs/COptionsDialog.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CCheckbox.h"
#include "core/Source/Widgets/CScrollBar.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "tools/bench/BenchEngineScope.h"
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
constexpr int kOptionsFrames = 10000;

void PointAt(CRttiClass& object, const char* field, const CHierarchyObject& target)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(field))
        property->SetValueFromText(GuidToString(target.GetGuid()).c_str());
}

template <class TDialog>
void UpdateShownDialog(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_options");
    std::shared_ptr<CHierarchy> projectHierarchy = CHierarchy::Create(true, false);
    auto project = projectHierarchy->CreateObject<CProject>("bench", nullptr);
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    hierarchy->SetProject(project);
    auto root = hierarchy->CreateObject<CHierarchyRoot>("Dialogs", nullptr);
    auto dialog = hierarchy->CreateObject<TDialog>("Dialog", root);
    if (!engine.IsStarted() || !project || !dialog)
    {
        state.SkipWithError("no engine");
        return;
    }
    // The same widgets under both; only the options dialog is pointed at them.
    for (const char* field : {"Music volume scrollbar", "Sound volume scrollbar", "Voiceovers volume scrollbar"})
        PointAt(*dialog, field, *hierarchy->CreateObject<CScrollBar>(field, dialog));
    for (const char* field : {"Fullscreen checkbox", "Aspect correction checkbox", "Cursor checkbox",
                              "Voiceovers checkbox", "Tutorial enabled checkbox", "Left handed mode checkbox"})
        PointAt(*dialog, field, *hierarchy->CreateObject<CCheckbox>(field, dialog));
    PointAt(*dialog, "Aspect correction parent", *hierarchy->CreateObject<CPanel>("AspectParent", dialog));
    dialog->OnLoad();
    dialog->ShowDialog(hierarchy, 0.0f);
    for (auto _ : state)
    {
        for (int frame = 0; frame < kOptionsFrames; ++frame)
            dialog->Update(kDialogFrameTime);
    }
    state.SetItemsProcessed(state.iterations() * kOptionsFrames);
    hierarchy->Finalize();
    projectHierarchy->Finalize();
}

void OptionsEngine(benchmark::State& state)
{
    UpdateShownDialog<COptionsDialog>(state);
}

void OptionsBare(benchmark::State& state)
{
    UpdateShownDialog<CDialog>(state);
}
} // namespace

BENCHMARK(OptionsEngine)->Name("OptionsUpdate10k/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(OptionsBare)->Name("OptionsUpdate10k/bare")->Unit(benchmark::kMicrosecond);
BENCHMARK(DialogsEngine)->Name("DialogsInZoom1k/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(DialogsBare)->Name("DialogsInZoom1k/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

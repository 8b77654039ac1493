// Idle panels: 10,000 panels showing a still texture, each updated once a frame, as a location full of
// decoration is. Beside it, the same number of bare widgets: what a panel adds to a widget's update is the
// question its animation asks of its image.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"

namespace Tovra::Bench
{
namespace
{
// Times nothing but the Update calls on one class of widget, which the template parameter picks.
// UpdateIdleWidgets starts a null renderer, makes it the scene's 2D renderer for an inner block,
// and fills a hierarchy there before the loop starts. Teardown goes the other way: widgets,
// hierarchy, service scope, renderer, factory.
constexpr int kIdleWidgets = 10000;
constexpr float kIdleFrameTime = 1.0f / 60.0f;

template <class TWidget>
void UpdateIdleWidgets(benchmark::State& state, bool textured)
{
    // Must be set before Create, which needs it to get its low-level renderer.
    CGfxRenderer::SetLowLevelFactory([](int32_t) -> std::shared_ptr<IRenderer>
                                     { return std::make_shared<cNullRenderer>(); });
    std::shared_ptr<IGfxRenderer> renderer = IGfxRenderer::Create(nullptr, nullptr, RENDERER_NULL, false);
    if (!renderer)
    {
        state.SkipWithError("no renderer");
        return;
    }
    {
        // Ends with the inner block, before the renderer it refers to is finalized.
        CSceneServiceScope<std::shared_ptr<IGfx2DRenderer>> rendererScope(SceneServices().m_Gfx2DRenderer,
                                                                          renderer);
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
        std::vector<std::shared_ptr<TWidget>> widgets;
        widgets.reserve(kIdleWidgets);
        for (int index = 0; index < kIdleWidgets; ++index)
        {
            auto widget =
                hierarchy->CreateObject<TWidget>(std::string("W").append(std::to_string(index)), nullptr);
            // The discarded branch is not instantiated, so the CWidget version compiles without
            // needing a SetTexture.
            if constexpr (std::is_base_of_v<CPanel, TWidget>)
            {
                if (textured)
                    widget->SetTexture("__NO_TEX__");
            }
            widgets.push_back(widget);
        }
        for (auto _ : state)
        {
            for (const std::shared_ptr<TWidget>& widget : widgets)
                widget->Update(kIdleFrameTime);
        }
        state.SetItemsProcessed(state.iterations() * kIdleWidgets);
        // Drops the bench's own references first, so that none of them outlasts the hierarchy's
        // Finalize.
        widgets.clear();
        hierarchy->Finalize();
    }
    renderer->Finalize();
    // The factory is static state, so it is cleared for whatever runs next in the process.
    CGfxRenderer::SetLowLevelFactory(nullptr);
}

void IdlePanelsEngine(benchmark::State& state)
{
    UpdateIdleWidgets<CPanel>(state, true);
}

void IdlePanelsBare(benchmark::State& state)
{
    UpdateIdleWidgets<CWidget>(state, false);
}
} // namespace

BENCHMARK(IdlePanelsEngine)->Name("IdlePanels10k/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(IdlePanelsBare)->Name("IdlePanels10k/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

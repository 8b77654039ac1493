// Buttons under a moving pointer: 2,000 buttons with three state images and a caption, each hovered, updated,
// left and updated again every round, as a screen of buttons is while the pointer sweeps over it. Beside it,
// the same rounds on 2,000 plain widgets: what a button adds is its image choice, its caption layout and its
// action lists.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CButton.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kHoveredWidgets = 2000;
constexpr float kHoverFrameTime = 1.0f / 60.0f;

void SetButtonField(CRttiClass& object, const char* name, const char* value)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(name))
        property->SetValueFromText(value);
}

template <class TWidget>
void HoverWidgets(benchmark::State& state)
{
    CGfxRenderer::SetLowLevelFactory([](int32_t) -> std::shared_ptr<IRenderer>
                                     { return std::make_shared<cNullRenderer>(); });
    std::shared_ptr<IGfxRenderer> renderer = IGfxRenderer::Create(nullptr, nullptr, RENDERER_NULL, false);
    if (!renderer)
    {
        state.SkipWithError("no renderer");
        return;
    }
    {
        CSceneServiceScope<std::shared_ptr<IGfx2DRenderer>> rendererScope(SceneServices().m_Gfx2DRenderer,
                                                                          renderer);
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
        std::vector<std::shared_ptr<TWidget>> widgets;
        widgets.reserve(kHoveredWidgets);
        for (int index = 0; index < kHoveredWidgets; ++index)
        {
            auto widget =
                hierarchy->CreateObject<TWidget>(std::string("W").append(std::to_string(index)), nullptr);
            if constexpr (std::is_base_of_v<CButton, TWidget>)
            {
                SetButtonField(*widget, "Graphics.Texture Name (up)", "__NO_TEX__");
                SetButtonField(*widget, "Graphics.Texture Name (over)", "__NO_TEX__");
                SetButtonField(*widget, "Graphics.Texture Name (down)", "__NO_TEX__");
                SetButtonField(*widget, "Graphics.Caption", "Play");
            }
            widgets.push_back(widget);
        }
        const vec2 inside{5.0f, 5.0f};
        for (auto _ : state)
        {
            for (const std::shared_ptr<TWidget>& widget : widgets)
            {
                widget->FireMouseEnter(nullptr, inside);
                widget->Update(kHoverFrameTime);
                widget->FireMouseLeave(nullptr, inside);
                widget->Update(kHoverFrameTime);
            }
        }
        state.SetItemsProcessed(state.iterations() * kHoveredWidgets);
        widgets.clear();
        hierarchy->Finalize();
    }
    renderer->Finalize();
    CGfxRenderer::SetLowLevelFactory(nullptr);
}

void HoveredButtonsEngine(benchmark::State& state)
{
    HoverWidgets<CButton>(state);
}

void HoveredButtonsBare(benchmark::State& state)
{
    HoverWidgets<CWidget>(state);
}
} // namespace

BENCHMARK(HoveredButtonsEngine)->Name("HoveredButtons2k/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(HoveredButtonsBare)->Name("HoveredButtons2k/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

// Two questions the game asks of zooms all the time. "Is a zoom open?" over 32 loaded zoom scenes, the last
// one showing a content, beside a loop over 32 flags that finds the first set one and asks its content's
// flag: what the engine adds is the list's weak references and the visibility walk. And 200 zoom switchers
// hovered, updated, left and updated again every round, beside 200 plain panels doing the same: what a
// switcher adds is its cursor, its conditions and its glow.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Widgets/CPanel.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kZoomScenes = 32;
constexpr int kHoveredSwitchers = 200;
constexpr float kSwitcherFrameTime = 1.0f / 60.0f;

struct SZoomScenesRig
{
    SZoomScenesRig() : m_Hierarchy(CHierarchy::Create(false, false))
    {
        for (int i = 0; i < kZoomScenes; ++i)
        {
            auto scene = m_Hierarchy->CreateObject<CZoomScene>("Zooms" + std::to_string(i), nullptr);
            scene->SetVisible(i == kZoomScenes - 1);
            scene->OnLoad();
            m_Scenes.push_back(scene);
        }
        auto node = m_Hierarchy->CreateObject<CWidget>("Content", m_Scenes.back());
        auto desk = m_Hierarchy->CreateObject<CZoomContent>("Desk", node);
        m_Scenes.back()->SetZoomContent(desk);
    }
    ~SZoomScenesRig()
    {
        m_Scenes.clear();
        m_Hierarchy->Finalize();
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::vector<std::shared_ptr<CZoomScene>> m_Scenes;
};

void ZoomOpenEngine(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_zoom_open");
    SZoomScenesRig rig;
    if (!CZoomScene::IsZoomOpen())
    {
        state.SkipWithError("the last scene shows no content");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CZoomScene::IsZoomOpen());
    state.SetItemsProcessed(state.iterations());
}

void ZoomOpenBare(benchmark::State& state)
{
    std::array<bool, kZoomScenes> visible{};
    visible.back() = true;
    bool contentVisible = true;
    benchmark::DoNotOptimize(visible.data());
    for (auto _ : state)
    {
        bool open = false;
        for (const bool shown : visible)
        {
            if (shown)
            {
                open = contentVisible;
                break;
            }
        }
        benchmark::DoNotOptimize(open);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

template <class TWidget>
void HoverSwitchers(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_zoom_switchers");
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    auto content = hierarchy->CreateObject<CZoomContent>("Desk", nullptr);
    content->SetVisible(false);
    std::vector<std::shared_ptr<TWidget>> widgets;
    for (int i = 0; i < kHoveredSwitchers; ++i)
    {
        auto widget = hierarchy->CreateObject<TWidget>("Spot" + std::to_string(i), nullptr);
        widget->SetTexture("desk.png");
        if constexpr (std::is_same_v<TWidget, CZoomSwitcher>)
            widget->SetTarget(content);
        widgets.push_back(widget);
    }
    const vec2 inside{5.0f, 5.0f};
    for (auto _ : state)
    {
        for (const std::shared_ptr<TWidget>& widget : widgets)
        {
            widget->FireMouseEnter(nullptr, inside);
            widget->Update(kSwitcherFrameTime);
            widget->FireMouseLeave(nullptr, inside);
            widget->Update(kSwitcherFrameTime);
        }
    }
    state.SetItemsProcessed(state.iterations() * kHoveredSwitchers);
    widgets.clear();
    hierarchy->Finalize();
}

void HoveredSwitchersEngine(benchmark::State& state)
{
    HoverSwitchers<CZoomSwitcher>(state);
}

void HoveredSwitchersBare(benchmark::State& state)
{
    HoverSwitchers<CPanel>(state);
}
} // namespace

BENCHMARK(ZoomOpenEngine)->Name("IsZoomOpen32/engine");
BENCHMARK(ZoomOpenBare)->Name("IsZoomOpen32/bare");
BENCHMARK(HoveredSwitchersEngine)->Name("HoveredSwitchers200/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(HoveredSwitchersBare)->Name("HoveredSwitchers200/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

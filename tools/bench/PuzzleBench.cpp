// The puzzles in scenes where their cost grows. Sliders: 50 linked sliders on rails of 200, the first linked to
// the other 49, with "Check Solution State Every Frame" on, the first dragged up and down for 1,000 frames,
// beside the same projection, wrapping moves and solution checks on plain structs. Reshuffle: rings without
// partners, so that no set passes and every set of 2 to n - 1 rings is tried (2^n - n - 2 sets), for n = 3 to 16.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/InteractiveObjects/CInteractiveLinkedSliders.h"
#include "core/Source/Minigames/InteractiveObjects/CInteractiveRingsContainer.h"
#include "core/Source/Widgets/CPanel.h"
#include "tools/bench/BenchEngineScope.h"
#include "tools/bench/BenchNullRenderer.h"
#include "tools/bench/BenchPairing.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kSliders = 50;
constexpr int kDragFrames = 1000;
constexpr float kRail = 200.0f;
constexpr float kTolerance = 5.0f;

// The pointer's height in a frame: up and down the rail and a little past its ends.
float PointerAt(int frame)
{
    return 100.0f + 120.0f * std::sin(static_cast<float>(frame) * 0.05f);
}

// The engine's sliders under a started root, as in a game: the sliders' references to each other and to
// their container resolve. A step is one drag of the first slider over the frames.
class CEngineSliders
{
public:
    CEngineSliders()
    {
        m_Container = m_Hierarchy->CreateObject<CInteractiveLinkedSlidersContainer>("Sliders", nullptr);
        m_Container->SetCheckSolutionEveryFrame(true);
        for (int i = 0; i < kSliders; ++i)
        {
            auto slider =
                m_Hierarchy->CreateObject<CInteractiveLinkedSlider>("S" + std::to_string(i), m_Container);
            const float x = static_cast<float>(i) * 20.0f;
            slider->SetRail(vec2{x, 0.0f}, vec2{x, kRail});
            slider->SetProgresses(static_cast<float>(i % 10) / 10.0f, 0.95f);
            slider->SetTolerance(kTolerance);
            m_Sliders.push_back(slider);
        }
        for (int i = 1; i < kSliders; ++i)
            m_Sliders.front()->AddLinkedSlider(m_Sliders[static_cast<size_t>(i)], i % 2 == 0);
        m_Container->LaunchGame();
    }
    ~CEngineSliders()
    {
        m_Sliders.clear();
        m_Container.reset();
        m_Hierarchy->Finalize();
    }
    CEngineSliders(const CEngineSliders&) = delete;
    CEngineSliders& operator=(const CEngineSliders&) = delete;

    bool Ready() const
    {
        return m_Engine.IsStarted() && m_Container->GetSliders().size() == static_cast<size_t>(kSliders);
    }
    bool Step()
    {
        CInteractiveLinkedSlider& first = *m_Sliders.front();
        SDragGestureEventInfo record;
        record.position = first.GetPositionAbsolute();
        first.DragStart(record);
        first.DragUpdate(record);
        for (int frame = 0; frame < kDragFrames; ++frame)
        {
            record.position = vec2{0.0f, PointerAt(frame)};
            first.DragUpdate(record);
        }
        first.DragEnd(record);
        return !m_Container->IsFinished();
    }
    const vec2& LastPosition() const { return m_Sliders.back()->GetPosition(); }

private:
    CBenchEngineScope m_Engine{"tovra_bench_linked_sliders"};
    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CInteractiveLinkedSlidersContainer> m_Container;
    std::vector<std::shared_ptr<CInteractiveLinkedSlider>> m_Sliders;
};

void DragLinkedSliders(benchmark::State& state)
{
    CEngineSliders sliders;
    if (!sliders.Ready())
    {
        state.SkipWithError("the sliders were not set up as a game has them");
        return;
    }
    for (auto _ : state)
        sliders.Step();
    benchmark::DoNotOptimize(sliders.LastPosition());
    state.SetItemsProcessed(state.iterations() * kDragFrames * kSliders);
}

// A slider as plain data: its rail, where it stands and what the engine's slider keeps of a drag. The end
// panels are the engine's optional references: none here, as none there.
struct SPlainSlider
{
    vec2 top{0.0f, 0.0f};
    vec2 bottom{0.0f, 0.0f};
    vec2 position{0.0f, 0.0f};
    float correctProgress = 0.0f;
    float solutionProgress = 0.0f;
    bool inPlace = false;
    bool reverse = false;
    CPanel* topPanel = nullptr;
    CPanel* bottomPanel = nullptr;
};

float PlainLength(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

vec2 PlainPointAt(const SPlainSlider& slider, float progress)
{
    return slider.top + (slider.bottom - slider.top) * progress;
}

bool PlainInPlace(const SPlainSlider& slider)
{
    return PlainLength(slider.position - PlainPointAt(slider, slider.correctProgress)) <= kTolerance;
}

bool PlainSolved(const std::vector<SPlainSlider>& sliders)
{
    for (const SPlainSlider& slider : sliders)
    {
        if (!PlainInPlace(slider))
            return false;
    }
    return true;
}

void PlainShowPanels(SPlainSlider& slider, bool visible, bool top, bool bottom)
{
    if (top && slider.topPanel != nullptr)
        slider.topPanel->SetVisible(visible);
    if (bottom && slider.bottomPanel != nullptr)
        slider.bottomPanel->SetVisible(visible);
}

// The place test of a slider and, for the dragged one (the only one that has looked for its container), the
// test of the whole solution, as every place test does with "Check Solution State Every Frame".
void PlainCheck(SPlainSlider& slider, const std::vector<SPlainSlider>& all, bool solution, int& solved)
{
    slider.inPlace = PlainInPlace(slider);
    if (solution && PlainSolved(all))
        ++solved;
}

// The engine's rail arithmetic on plain structs: the pointer projected on the dragged slider's rail, the
// distance it moved and which way, and each linked slider moved as far along its own rail (its progress
// from where it stands, wrapped round the ends) and tested at its correct point.
class CPlainSliders
{
public:
    CPlainSliders() : m_Sliders(kSliders)
    {
        for (int i = 0; i < kSliders; ++i)
        {
            SPlainSlider& slider = m_Sliders[static_cast<size_t>(i)];
            const float x = static_cast<float>(i) * 20.0f;
            slider.top = vec2{x, 0.0f};
            slider.bottom = vec2{x, kRail};
            slider.position = PlainPointAt(slider, static_cast<float>(i % 10) / 10.0f);
            slider.correctProgress = 0.95f;
            slider.reverse = i % 2 == 0;
        }
    }

    bool Step()
    {
        for (int frame = 0; frame < kDragFrames; ++frame)
            Frame(vec2{0.0f, PointerAt(frame)});
        return true;
    }
    const vec2& LastPosition() const { return m_Sliders.back().position; }
    int Solved() const { return m_Solved; }

private:
    void Frame(const vec2& pointer)
    {
        SPlainSlider& first = m_Sliders.front();
        const vec2 rail = first.bottom - first.top;
        const float t = ((pointer.x - first.top.x) * rail.x + (pointer.y - first.top.y) * rail.y) /
                        (rail.x * rail.x + rail.y * rail.y);
        vec2 next = first.top;
        if (t < 0.0f)
            PlainShowPanels(first, false, true, false);
        else if (t > 1.0f)
            PlainShowPanels(first, false, false, true);
        else
            PlainShowPanels(first, true, true, true);
        if (t >= 1.0f)
            next = first.bottom;
        else if (t > 0.0f)
            next = first.top + rail * t;
        const vec2 old = first.position;
        const float moved = PlainLength(next - old);
        const float length = std::fmax(PlainLength(rail), 1.0f);
        const vec2 fromOld = first.top - old;
        const vec2 fromNext = first.top - next;
        const bool towardsTop =
            fromOld.x * fromOld.x + fromOld.y * fromOld.y > fromNext.x * fromNext.x + fromNext.y * fromNext.y;
        first.position = next;
        first.solutionProgress += towardsTop ? moved / length : -moved / length;
        for (size_t i = 1; i < m_Sliders.size(); ++i)
        {
            SPlainSlider& linked = m_Sliders[i];
            const bool up = linked.reverse ? !towardsTop : towardsTop;
            const float own = PlainLength(linked.bottom - linked.top);
            if (own > 0.0f)
            {
                float progress = PlainLength(linked.position - linked.top) / own;
                if (up)
                {
                    progress -= moved / own;
                    if (progress < 0.0f)
                        progress += std::ceil(-progress);
                }
                else
                {
                    progress += moved / own;
                    if (progress > 1.0f)
                        progress -= std::floor(progress);
                }
                linked.position = PlainPointAt(linked, progress);
            }
            PlainCheck(linked, m_Sliders, false, m_Solved);
        }
        PlainCheck(first, m_Sliders, true, m_Solved);
    }

    std::vector<SPlainSlider> m_Sliders;
    int m_Solved = 0;
};

void DragPlainSliders(benchmark::State& state)
{
    CPlainSliders sliders;
    for (auto _ : state)
        sliders.Step();
    benchmark::DoNotOptimize(sliders.Solved());
    benchmark::DoNotOptimize(sliders.LastPosition());
    state.SetItemsProcessed(state.iterations() * kDragFrames * kSliders);
}

// Both sides in the same rounds (BenchPairing.h), after a first drag of each has been checked to leave the
// last slider on the same point.
void DragSlidersPaired(benchmark::State& state)
{
    CEngineSliders engine;
    CPlainSliders bare;
    if (!engine.Ready() || !engine.Step() || !bare.Step() || !(engine.LastPosition() == bare.LastPosition()))
    {
        state.SkipWithError("the two sides do not move the sliders alike");
        return;
    }
    MeasurePaired(
        state, 3, [&] { return engine.Step(); }, [&] { return bare.Step(); }, "the puzzle finished");
    benchmark::DoNotOptimize(bare.Solved());
}

void ReshuffleRings(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    auto container = hierarchy->CreateObject<CInteractiveRingsContainer>("Rings", nullptr);
    for (int i = 0; i < count; ++i)
        container->AddRing(hierarchy->CreateObject<CMinigameObject>("R" + std::to_string(i), container), 0.0f);
    container->LaunchGame();
    for (auto _ : state)
    {
        container->Reshuffle();
        benchmark::DoNotOptimize(container->GetReshufflePlan().size());
    }
    state.SetItemsProcessed(state.iterations() * ((int64_t{1} << count) - count - 2));
    container.reset();
    hierarchy->Finalize();
}
} // namespace

BENCHMARK(DragLinkedSliders)->Name("LinkedSliders/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(DragPlainSliders)->Name("LinkedSliders/bare")->Unit(benchmark::kMicrosecond);
// 41 rounds (40 counted) of three drags a side.
BENCHMARK(DragSlidersPaired)->Name("LinkedSlidersPaired")->Unit(benchmark::kMicrosecond)->Iterations(41);
BENCHMARK(ReshuffleRings)->Name("RingsReshuffle")->DenseRange(3, 16)->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

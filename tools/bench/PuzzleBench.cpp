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
#include "tools/bench/BenchEngineScope.h"
#include "tools/bench/BenchNullRenderer.h"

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

void DragLinkedSliders(benchmark::State& state)
{
    // A started root, as in a game: the sliders' references to each other and to their container resolve.
    CBenchEngineScope engine("tovra_bench_linked_sliders");
    CBenchNullRenderer renderer;
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    auto container = hierarchy->CreateObject<CInteractiveLinkedSlidersContainer>("Sliders", nullptr);
    container->SetCheckSolutionEveryFrame(true);
    std::vector<std::shared_ptr<CInteractiveLinkedSlider>> sliders;
    for (int i = 0; i < kSliders; ++i)
    {
        auto slider = hierarchy->CreateObject<CInteractiveLinkedSlider>("S" + std::to_string(i), container);
        const float x = static_cast<float>(i) * 20.0f;
        slider->SetRail(vec2{x, 0.0f}, vec2{x, kRail});
        slider->SetProgresses(static_cast<float>(i % 10) / 10.0f, 0.95f);
        slider->SetTolerance(kTolerance);
        sliders.push_back(slider);
    }
    for (int i = 1; i < kSliders; ++i)
        sliders.front()->AddLinkedSlider(sliders[static_cast<size_t>(i)], i % 2 == 0);
    container->LaunchGame();
    for (auto _ : state)
    {
        SDragGestureEventInfo record;
        record.position = sliders.front()->GetPositionAbsolute();
        sliders.front()->DragStart(record);
        sliders.front()->DragUpdate(record);
        for (int frame = 0; frame < kDragFrames; ++frame)
        {
            record.position = vec2{0.0f, PointerAt(frame)};
            sliders.front()->DragUpdate(record);
        }
        sliders.front()->DragEnd(record);
    }
    benchmark::DoNotOptimize(sliders.back()->GetPosition());
    state.SetItemsProcessed(state.iterations() * kDragFrames * kSliders);
    sliders.clear();
    container.reset();
    hierarchy->Finalize();
}

struct SPlainSlider
{
    float x = 0.0f;
    float y = 0.0f;
    float correct = 0.0f;
    bool inPlace = false;
    bool reverse = false;
};

bool PlainSolved(const std::vector<SPlainSlider>& sliders)
{
    for (const SPlainSlider& slider : sliders)
    {
        if (std::fabs(slider.y - slider.correct) > kTolerance)
            return false;
    }
    return true;
}

// The place test of a slider and, for the dragged one (the only one that has looked for its container), the
// test of the whole solution, as every place test does with "Check Solution State Every Frame".
void PlainCheck(SPlainSlider& slider, const std::vector<SPlainSlider>& all, bool solution, int& solved)
{
    slider.inPlace = std::fabs(slider.y - slider.correct) <= kTolerance;
    if (solution && PlainSolved(all))
        ++solved;
}

void DragPlainSliders(benchmark::State& state)
{
    std::vector<SPlainSlider> sliders(kSliders);
    for (int i = 0; i < kSliders; ++i)
    {
        SPlainSlider& slider = sliders[static_cast<size_t>(i)];
        slider.x = static_cast<float>(i) * 20.0f;
        slider.y = static_cast<float>(i % 10) / 10.0f * kRail;
        slider.correct = 0.95f * kRail;
        slider.reverse = i % 2 == 0;
    }
    int solved = 0;
    for (auto _ : state)
    {
        float anchor = 0.0f;
        for (int frame = 0; frame < kDragFrames; ++frame)
        {
            SPlainSlider& first = sliders.front();
            const float target = std::fmin(std::fmax(PointerAt(frame) + anchor, 0.0f), kRail);
            const float moved = std::fabs(target - first.y);
            const bool towardsTop = target < first.y;
            first.y = target;
            for (size_t i = 1; i < sliders.size(); ++i)
            {
                SPlainSlider& linked = sliders[i];
                const bool up = linked.reverse ? !towardsTop : towardsTop;
                float progress = linked.y / kRail + (up ? -moved : moved) / kRail;
                if (progress < 0.0f)
                    progress += std::ceil(-progress);
                if (progress > 1.0f)
                    progress -= std::floor(progress);
                linked.y = progress * kRail;
                PlainCheck(linked, sliders, false, solved);
            }
            PlainCheck(first, sliders, true, solved);
        }
    }
    benchmark::DoNotOptimize(solved);
    benchmark::DoNotOptimize(sliders.back().y);
    state.SetItemsProcessed(state.iterations() * kDragFrames * kSliders);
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
BENCHMARK(ReshuffleRings)->Name("RingsReshuffle")->DenseRange(3, 16)->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

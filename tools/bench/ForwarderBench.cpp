// A minigame's animator list stepping 1,000 animators for 10,000 frames of 1/60 s (167 s), beside the same
// countdown and walk as arithmetic on plain structs. "Delayed": every animator waits out a start delay longer
// than the run, which is the list's own cost per animator. "Walking": their starts spread over the run (the
// last at 150 s), each then walking a long straight line, which moves a scene object every frame. The bare
// side's walkers and the objects they move are 1,000 separate heap blocks each, every object reached through
// a weak reference locked for its move, as the engine's animators reach theirs.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Minigames/Core/CForwarder.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kForwarders = 1000;
constexpr int kFrames = 10000;
constexpr float kFrameTime = 1.0f / 60.0f;
// Longer than the run: no walk ends, so every frame steps all of them.
constexpr float kWalkSeconds = 1000.0f;

// The start delays: spread over the first run, or past the end of every run the benchmark makes.
float DelayOf(int index, bool delayed)
{
    return delayed ? 1.0e6f + static_cast<float>(index) : static_cast<float>(index) * 0.15f;
}

void StepForwarders(benchmark::State& state, bool delayed)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    std::vector<std::shared_ptr<CHierarchyObject2D>> targets;
    CForwarderList list;
    for (int i = 0; i < kForwarders; ++i)
    {
        auto target = hierarchy->CreateObject<CHierarchyObject2D>("T" + std::to_string(i), nullptr);
        list.AddPathWalker(target, CLinePath(kWalkSeconds, vec2{1000.0f, 500.0f}), DelayOf(i, delayed));
        targets.push_back(target);
    }
    for (auto _ : state)
    {
        for (int frame = 0; frame < kFrames; ++frame)
            list.Update(kFrameTime);
    }
    benchmark::DoNotOptimize(targets.back()->GetPosition());
    state.SetItemsProcessed(state.iterations() * kForwarders * kFrames);
    targets.clear();
    hierarchy->Finalize();
}

// The object a plain walker moves.
struct SPlainTarget
{
    vec2 position;
};

struct SPlainWalker
{
    float delay = 0.0f;
    float progress = 0.0f;
    vec2 velocity;
    vec2 position;
    std::weak_ptr<SPlainTarget> target;
};

void StepPlainWalkers(benchmark::State& state, bool delayed)
{
    std::vector<std::shared_ptr<SPlainTarget>> targets;
    std::vector<std::unique_ptr<SPlainWalker>> walkers;
    for (int i = 0; i < kForwarders; ++i)
    {
        // Made in turn, as the engine's targets and walkers are: each its own block.
        targets.push_back(std::make_shared<SPlainTarget>());
        auto walker = std::make_unique<SPlainWalker>();
        walker->delay = DelayOf(i, delayed);
        walker->velocity = vec2{1000.0f / kWalkSeconds, 500.0f / kWalkSeconds};
        walker->target = targets.back();
        walkers.push_back(std::move(walker));
    }
    for (auto _ : state)
    {
        for (int frame = 0; frame < kFrames; ++frame)
        {
            for (const std::unique_ptr<SPlainWalker>& walker : walkers)
            {
                float dt = kFrameTime;
                if (walker->delay > 0.0f)
                {
                    if (dt < walker->delay)
                    {
                        walker->delay -= dt;
                        continue;
                    }
                    dt -= walker->delay;
                    walker->delay = 0.0f;
                }
                walker->position = walker->position + walker->velocity * dt;
                walker->progress += dt;
                if (const std::shared_ptr<SPlainTarget> target = walker->target.lock())
                    target->position = walker->position;
            }
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(targets.back()->position);
    state.SetItemsProcessed(state.iterations() * kForwarders * kFrames);
}

void DelayedForwardersEngine(benchmark::State& state)
{
    StepForwarders(state, true);
}
void DelayedForwardersBare(benchmark::State& state)
{
    StepPlainWalkers(state, true);
}
void WalkingForwardersEngine(benchmark::State& state)
{
    StepForwarders(state, false);
}
void WalkingForwardersBare(benchmark::State& state)
{
    StepPlainWalkers(state, false);
}
} // namespace

BENCHMARK(DelayedForwardersEngine)->Name("DelayedForwarders1000/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(DelayedForwardersBare)->Name("DelayedForwarders1000/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(WalkingForwardersEngine)->Name("WalkingForwarders1000/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(WalkingForwardersBare)->Name("WalkingForwarders1000/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench

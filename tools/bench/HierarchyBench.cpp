// Whole frames (update, then pre-render, with a tenth of the visible objects moved each frame) of a hierarchy
// of scene objects, a third of them visible 2-D objects, at 10,000 and 100,000 objects, beside a bare walk over
// the same tree shape of plain nodes with one virtual call each; and their growth per object measured in
// interleaved rounds. The 100,000-object case also tells what an object costs in memory. A null 2-D renderer
// stands in so the pre-render pass runs without a window. (A lone update or pre-render pass over a scene where
// nothing moves is no yardstick: frame walks skip idle subtrees, and such a pass walks next to nothing.)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/ObjectArena.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "tools/bench/BenchEngineScope.h"
#include "tools/bench/BenchPairing.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TV_BENCH_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define TV_BENCH_TOGGLE_COLLECT() ((void)0)
#endif

namespace Tovra::Bench
{
namespace
{
constexpr int kObjectCount = 10000;
// Every hundredth object opens a new group under the root; the rest go into the latest group.
constexpr int kGroupEvery = 100;
constexpr float kFrameTime = 1.0f / 60.0f;

bool IsVisible2D(int index)
{
    return index % 3 == 2;
}

// Hands out no drawables and draws nothing, so only the hierarchy's own walk is timed.
class CNullRenderer2D final : public IGfx2DRenderer
{
public:
    std::shared_ptr<IGfxObject2D> CreateImage2D() override { return {}; }
    std::shared_ptr<IGfxObject2D> CreateText2D() override { return {}; }
    std::shared_ptr<IGfxObject2D> CreateCustom2D() override { return {}; }
    std::shared_ptr<IGfxObject2D> CreateAnimatedCustom2D() override { return {}; }
    std::shared_ptr<IGfxObject2D> CreateParticleEmitter2D() override { return {}; }
    std::shared_ptr<IGfxObject2D> CreateWideImage2D() override { return {}; }
    std::shared_ptr<IGfxScene2D> CreateScene2D() override { return {}; }
    std::shared_ptr<IGfxRenderWindow> CreateRenderWindow() override { return {}; }
    std::shared_ptr<IGfxRenderTexture> CreateRenderTexture(const std::string&, int32_t, int32_t,
                                                           uint8_t) override
    {
        return {};
    }
    bool AddRenderPass(const std::shared_ptr<IGfxRenderTarget>&, const std::shared_ptr<IGfxViewport>&,
                       const std::shared_ptr<IGfxScene>&) override
    {
        return false;
    }
    int32_t NextRenderOrder() override { return m_Order++; }
    void SetRenderOrder(int32_t order) override { m_Order = order; }
    uint32_t TakeRenderedCount() override { return 0; }
    bool RenderFrame() override
    {
        ++m_Frames;
        return true;
    }

    int32_t m_Order = 0;
    int m_Frames = 0;
};

// The null renderer stands in for the window's for the scope's life.
class CEngineScope
{
public:
    CEngineScope() = default;
    CEngineScope(const CEngineScope&) = delete;
    CEngineScope& operator=(const CEngineScope&) = delete;

    bool IsStarted() const { return m_Engine.IsStarted(); }

    CBenchEngineScope m_Engine{"tovra_bench_hierarchy"};
    std::shared_ptr<CNullRenderer2D> m_Renderer = std::make_shared<CNullRenderer2D>();
    // Last, so that the previous renderer is back before the null one and the engine go.
    CSceneServiceScope<std::shared_ptr<IGfx2DRenderer>> m_RendererScope{SceneServices().m_Gfx2DRenderer,
                                                                        m_Renderer};
};

struct SSceneTree
{
    explicit SSceneTree(int count = kObjectCount) : m_Hierarchy(CHierarchy::Create(false, false)), m_Count(count)
    {
        m_Hierarchy->SetName("Bench");
        std::shared_ptr<CHierarchyObject> group;
        for (int i = 0; i < count; ++i)
        {
            const std::string name = std::string("object").append(std::to_string(i));
            const std::shared_ptr<CHierarchyObject> parent = i % kGroupEvery == 0 ? nullptr : group;
            std::shared_ptr<CHierarchyObject> object;
            if (IsVisible2D(i))
            {
                auto visible = m_Hierarchy->CreateObject<CHierarchyObject2D>(name, parent);
                if (visible)
                {
                    visible->SetVisible(true);
                    ++m_Visible2D;
                }
                object = visible;
            }
            else
                object = m_Hierarchy->CreateObject<CHierarchyObject>(name, parent);
            if (!object)
                continue;
            ++m_Created;
            if (i % kGroupEvery == 0)
                group = object;
            if (IsMoved(i) && object->GetAs2D() != nullptr)
                m_Moved.push_back(object->GetAs2D());
        }
    }
    ~SSceneTree()
    {
        if (m_Hierarchy->IsInitialized())
            m_Hierarchy->Finalize();
    }
    SSceneTree(const SSceneTree&) = delete;
    SSceneTree& operator=(const SSceneTree&) = delete;

    bool Complete() const { return m_Created == m_Count; }

    // Every tenth visible object, which the frame cases move each frame.
    static bool IsMoved(int index) { return index % 30 == 2; }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    int m_Count = 0;
    int m_Created = 0;
    int m_Visible2D = 0;
    std::vector<CHierarchyObject2D*> m_Moved;
    int m_Frame = 0;
};

void SetPerObject(benchmark::State& state, int count = kObjectCount)
{
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_object"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The bare side: the same tree shape as plain nodes, one virtual call per node and a recursive walk.
struct SBareNode
{
    virtual ~SBareNode() = default;
    virtual void Update(float frameTime)
    {
        for (const auto& child : m_Children)
            child->Update(frameTime);
    }
    virtual void PreRender(int32_t& order)
    {
        for (const auto& child : m_Children)
            child->PreRender(order);
    }
    std::vector<std::unique_ptr<SBareNode>> m_Children;
};

struct SBareNode2D final : SBareNode
{
    void Update(float frameTime) override
    {
        m_Time += frameTime;
        SBareNode::Update(frameTime);
    }
    void PreRender(int32_t& order) override
    {
        if (m_Visible)
            m_Order = order++;
        SBareNode::PreRender(order);
    }
    float m_Time = 0.0f;
    int32_t m_Order = 0;
    bool m_Visible = true;
};

std::unique_ptr<SBareNode> BareTree(int count = kObjectCount)
{
    auto root = std::make_unique<SBareNode>();
    SBareNode* group = nullptr;
    for (int i = 0; i < count; ++i)
    {
        std::unique_ptr<SBareNode> node =
            IsVisible2D(i) ? std::unique_ptr<SBareNode>(new SBareNode2D()) : std::make_unique<SBareNode>();
        SBareNode* raw = node.get();
        (i % kGroupEvery == 0 ? root.get() : group)->m_Children.push_back(std::move(node));
        if (i % kGroupEvery == 0)
            group = raw;
    }
    return root;
}

// ---- Whole frames at 10,000 and 100,000 objects -------------------------------------------------------------

constexpr int kSmallFrameCount = 10000;
constexpr int kLargeFrameCount = 100000;

// A tenth of the visible objects moves (back and forth by a pixel), as in a scene where some things animate
// and most stand still; then the update and the pre-render.
void EngineFrame(SSceneTree& tree)
{
    const vec2 position{(tree.m_Frame++ & 1) != 0 ? 1.0f : 0.0f, 0.0f};
    for (CHierarchyObject2D* moved : tree.m_Moved)
        moved->SetPosition(position);
    tree.m_Hierarchy->Update(kFrameTime);
    tree.m_Hierarchy->PreRender();
}

void BareFrame(SBareNode& root)
{
    root.Update(kFrameTime);
    int32_t order = 1;
    root.PreRender(order);
    benchmark::DoNotOptimize(order);
    benchmark::ClobberMemory();
}

// The heap's bytes in use, its own mappings of large blocks included, and the object slabs in use (a large
// hierarchy makes its objects there). Not the resident size: a case runs several times in one process, and a
// later run reuses the pages an earlier one freed.
size_t HeapBytesInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd + CObjectArena::GetLiveSlabCount() * CObjectArena::kSlabBytes;
}

void HierarchyFrameEngine(benchmark::State& state, int count)
{
    CEngineScope engine;
    if (!engine.IsStarted())
    {
        state.SkipWithError("the engine root did not start");
        return;
    }
    const size_t heapBefore = HeapBytesInUse();
    SSceneTree tree(count);
    const size_t heapAfter = HeapBytesInUse();
    if (!tree.Complete())
    {
        state.SkipWithError("the scene objects were not all created");
        return;
    }
    EngineFrame(tree);
    for (auto _ : state)
        EngineFrame(tree);
    // What an object of the tree costs the process (its block, its name, its parent's list entries and the
    // registry's entry), against the object's own size, the mean over the tree's mix of classes.
    state.counters["heap_bytes_per_object"] =
        static_cast<double>(heapAfter - std::min(heapBefore, heapAfter)) / count;
    state.counters["object_size"] = (static_cast<double>(count - tree.m_Visible2D) * sizeof(CHierarchyObject) +
                                     static_cast<double>(tree.m_Visible2D) * sizeof(CHierarchyObject2D)) /
                                    count;
    SetPerObject(state, count);
}

void HierarchyFrameBare(benchmark::State& state, int count)
{
    const auto root = BareTree(count);
    for (auto _ : state)
        BareFrame(*root);
    SetPerObject(state, count);
}

// A fixed count of steady frames on a tree built and walked before, the same number of object visits at both
// sizes, for a cache model that counts lines rather than a clock shared with other tenants: under
//   valgrind --tool=callgrind --cache-sim=yes --LL=524288,8,64 --collect-atstart=no
// only the steady frames are counted (the build and the first frames warm the model's caches uncounted).
// Outside valgrind the toggles do nothing and the case is one more timing of whole frames.
void HierarchyFrameSteady(benchmark::State& state, int count)
{
    CEngineScope engine;
    if (!engine.IsStarted())
    {
        state.SkipWithError("the engine root did not start");
        return;
    }
    SSceneTree tree(count);
    if (!tree.Complete())
    {
        state.SkipWithError("the scene objects were not all created");
        return;
    }
    // Both positions once, so that every moved object has been through a move before the counted frames.
    EngineFrame(tree);
    EngineFrame(tree);
    TV_BENCH_TOGGLE_COLLECT();
    for (auto _ : state)
        EngineFrame(tree);
    TV_BENCH_TOGGLE_COLLECT();
    SetPerObject(state, count);
}

// The machine's speed changes from one second to the next with its other tenants, so the two sizes are timed
// in the same rounds: ten frames of the 10,000-object tree, then one of the 100,000-object tree, each by the
// process's processor time. bench.sh prints the median of the rounds' own ratios (the least of each side
// beside it); the first round is left out.
template <class SmallFrame, class LargeFrame>
void MeasureFrameGrowth(benchmark::State& state, const SmallFrame& small, const LargeFrame& large)
{
    std::vector<double> ratios;
    double leastSmall = 0.0;
    double leastLarge = 0.0;
    int rounds = 0;
    for (auto _ : state)
    {
        double start = ProcessSeconds();
        for (int i = 0; i < kLargeFrameCount / kSmallFrameCount; ++i)
            small();
        const double smallTime = ProcessSeconds() - start;
        start = ProcessSeconds();
        large();
        const double largeTime = ProcessSeconds() - start;
        if (rounds++ == 0)
            continue;
        leastSmall = rounds == 2 ? smallTime : std::min(leastSmall, smallTime);
        leastLarge = rounds == 2 ? largeTime : std::min(leastLarge, largeTime);
        ratios.push_back(largeTime / smallTime);
    }
    if (ratios.empty())
    {
        state.SkipWithError("the growth needs two rounds at least");
        return;
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["growth_median"] = ratios[ratios.size() / 2];
    state.counters["growth"] = leastLarge / leastSmall;
    state.counters["small_ns_per_object"] = leastSmall / kLargeFrameCount * 1e9;
    state.counters["large_ns_per_object"] = leastLarge / kLargeFrameCount * 1e9;
    state.SetItemsProcessed(state.iterations() * 2 * kLargeFrameCount);
}

void HierarchyFrameGrowthEngine(benchmark::State& state)
{
    CEngineScope engine;
    if (!engine.IsStarted())
    {
        state.SkipWithError("the engine root did not start");
        return;
    }
    SSceneTree small(kSmallFrameCount);
    SSceneTree large(kLargeFrameCount);
    if (!small.Complete() || !large.Complete())
    {
        state.SkipWithError("the scene objects were not all created");
        return;
    }
    MeasureFrameGrowth(state, [&] { EngineFrame(small); }, [&] { EngineFrame(large); });
}

void HierarchyFrameGrowthBare(benchmark::State& state)
{
    const auto small = BareTree(kSmallFrameCount);
    const auto large = BareTree(kLargeFrameCount);
    MeasureFrameGrowth(state, [&] { BareFrame(*small); }, [&] { BareFrame(*large); });
}
} // namespace

BENCHMARK_CAPTURE(HierarchyFrameEngine, , kSmallFrameCount)
    ->Name("HierarchyFrame10k/engine")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HierarchyFrameBare, , kSmallFrameCount)
    ->Name("HierarchyFrame10k/bare")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HierarchyFrameEngine, , kLargeFrameCount)
    ->Name("HierarchyFrame100k/engine")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HierarchyFrameBare, , kLargeFrameCount)
    ->Name("HierarchyFrame100k/bare")
    ->Unit(benchmark::kMicrosecond);
// Two million object visits at each size (an even count of frames, so both positions as often).
BENCHMARK_CAPTURE(HierarchyFrameSteady, , kSmallFrameCount)
    ->Name("HierarchyFrameSteady10k")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(HierarchyFrameSteady, , kLargeFrameCount)
    ->Name("HierarchyFrameSteady100k")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);
// Forty rounds (thirty-nine counted), a few tenths of a second each side.
BENCHMARK(HierarchyFrameGrowthEngine)
    ->Name("HierarchyFrameGrowth")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK(HierarchyFrameGrowthBare)
    ->Name("HierarchyFrameGrowthBare")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
} // namespace Tovra::Bench

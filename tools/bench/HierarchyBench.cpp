// One update pass and one pre-render pass over a hierarchy of 10,000 scene objects, a third of them
// visible 2-D objects, beside a bare walk over the same tree shape of plain nodes with one virtual call each.
// A null 2-D renderer stands in so the pre-render pass runs without a window.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "tools/bench/BenchEngineScope.h"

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
    SSceneTree() : m_Hierarchy(CHierarchy::Create(false, false))
    {
        m_Hierarchy->SetName("Bench");
        std::shared_ptr<CHierarchyObject> group;
        for (int i = 0; i < kObjectCount; ++i)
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
        }
    }
    ~SSceneTree()
    {
        if (m_Hierarchy->IsInitialized())
            m_Hierarchy->Finalize();
    }
    SSceneTree(const SSceneTree&) = delete;
    SSceneTree& operator=(const SSceneTree&) = delete;

    bool Complete() const { return m_Created == kObjectCount; }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    int m_Created = 0;
    int m_Visible2D = 0;
};

void SetPerObject(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kObjectCount);
    state.counters["per_object"] = benchmark::Counter(
        kObjectCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void HierarchyUpdateEngine(benchmark::State& state)
{
    CEngineScope engine;
    if (!engine.IsStarted())
    {
        state.SkipWithError("the engine root did not start");
        return;
    }
    SSceneTree tree;
    if (!tree.Complete())
    {
        state.SkipWithError("the scene objects were not all created");
        return;
    }
    for (auto _ : state)
        tree.m_Hierarchy->Update(kFrameTime);
    state.counters["visible_2d"] = tree.m_Visible2D;
    SetPerObject(state);
}

void HierarchyPreRenderEngine(benchmark::State& state)
{
    CEngineScope engine;
    if (!engine.IsStarted())
    {
        state.SkipWithError("the engine root did not start");
        return;
    }
    SSceneTree tree;
    if (!tree.Complete())
    {
        state.SkipWithError("the scene objects were not all created");
        return;
    }
    // The first pass settles transformations and colours; the timed passes are steady frames.
    tree.m_Hierarchy->Update(kFrameTime);
    for (auto _ : state)
        tree.m_Hierarchy->PreRender();
    if (engine.m_Renderer->m_Frames == 0)
        state.SkipWithError("the pre-render pass never reached the renderer");
    state.counters["visible_2d"] = tree.m_Visible2D;
    SetPerObject(state);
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

std::unique_ptr<SBareNode> BareTree()
{
    auto root = std::make_unique<SBareNode>();
    SBareNode* group = nullptr;
    for (int i = 0; i < kObjectCount; ++i)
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

void HierarchyUpdateBare(benchmark::State& state)
{
    const auto root = BareTree();
    for (auto _ : state)
    {
        root->Update(kFrameTime);
        benchmark::ClobberMemory();
    }
    SetPerObject(state);
}

void HierarchyPreRenderBare(benchmark::State& state)
{
    const auto root = BareTree();
    for (auto _ : state)
    {
        int32_t order = 1;
        root->PreRender(order);
        benchmark::DoNotOptimize(order);
    }
    SetPerObject(state);
}
} // namespace

BENCHMARK(HierarchyUpdateEngine)->Name("HierarchyUpdate/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(HierarchyUpdateBare)->Name("HierarchyUpdate/bare")->Unit(benchmark::kMicrosecond);
BENCHMARK(HierarchyPreRenderEngine)->Name("HierarchyPreRender/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(HierarchyPreRenderBare)->Name("HierarchyPreRender/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

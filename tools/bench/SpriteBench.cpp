// One frame of 1,000 / 5,000 / 10,000 sprites on the null back end: every sprite an image drawable showing a
// different rectangle of one texture page, in one scene drawn by one pass. Reports the CPU time per sprite
// and the draw calls and render-state changes that reach the low-level renderer per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"
#include "tests/renderer/MixedSceneSupport.h"

namespace Tovra::Bench
{
namespace
{
// Counts what a device would receive.
class CCountingRenderer final : public cNullRenderer
{
public:
    // Draws are tallied and not forwarded, so the base's own handling of these two overloads does
    // not run. Declaring them would hide the base's other overloads of the same names, which the
    // using-declarations bring back.
    void Render(int32_t, uint32_t, uint32_t) override { ++drawCalls; }
    void RenderIndexed(int32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { ++drawCalls; }
    using cNullRenderer::Render;
    using cNullRenderer::RenderIndexed;
    std::shared_ptr<cTexture> SetTexture(int32_t stage, const std::shared_ptr<cTexture>& texture) override
    {
        // The base does the swap and hands back the old texture; binding the texture that is
        // already bound adds nothing.
        std::shared_ptr<cTexture> previous = cNullRenderer::SetTexture(stage, texture);
        stateChanges += previous != texture ? 1 : 0;
        return previous;
    }
    int32_t SetSrcBlend(int32_t factor) override { return Count(cNullRenderer::SetSrcBlend(factor), factor); }
    int32_t SetDstBlend(int32_t factor) override { return Count(cNullRenderer::SetDstBlend(factor), factor); }
    int32_t SetBlendOp(int32_t operation) override
    {
        return Count(cNullRenderer::SetBlendOp(operation), operation);
    }
    bool EnableZBuffer(bool enable) override
    {
        const bool previous = cNullRenderer::EnableZBuffer(enable);
        stateChanges += previous != enable ? 1 : 0;
        return previous;
    }

    // Running totals that are not reset between frames; readers take differences.
    uint64_t drawCalls = 0;
    uint64_t stateChanges = 0;

private:
    // The base setter has already run when this is called, as its result is the argument. Going
    // from 5 to 2 adds one, from 5 to 5 none, and the old value is passed on to the caller.
    int32_t Count(int32_t previous, int32_t value)
    {
        stateChanges += previous != value ? 1 : 0;
        return previous;
    }
};

void SpriteFrame(benchmark::State& state)
{
    std::shared_ptr<CCountingRenderer> lowLevel;
    // Installed before Create so that the renderer is built on the counting device; the captured
    // pointer lets the loop read its counters.
    CGfxRenderer::SetLowLevelFactory(
        [&lowLevel](int32_t) -> std::shared_ptr<IRenderer>
        {
            lowLevel = std::make_shared<CCountingRenderer>();
            return lowLevel;
        });
    std::shared_ptr<IGfxRenderer> renderer = IGfxRenderer::Create(nullptr, nullptr, RENDERER_NULL, false);
    if (!renderer)
    {
        state.SkipWithError("no renderer");
        return;
    }
    const int sprites = static_cast<int>(state.range(0));
    std::shared_ptr<IGfxScene2D> scene = renderer->CreateScene2D();
    std::vector<std::shared_ptr<CGfxImage2D>> images;
    images.reserve(static_cast<size_t>(sprites));
    for (int index = 0; index < sprites; ++index)
    {
        auto image = std::dynamic_pointer_cast<CGfxImage2D>(renderer->CreateImage2D());
        image->SetTexture("__NO_TEX__");
        // The page is cut into 64 full-height columns: index 70 gives column 6, u from 0.09375 to
        // 0.109375. The columns repeat after 64 sprites.
        const float cell = static_cast<float>(index % 64) / 64.0f;
        image->SetTextureRect({cell, 0.0f, cell + 1.0f / 64.0f, 1.0f});
        image->SetSize(16.0f, 16.0f);
        matrix4 place;
        // Rows of 100 at a spacing of 10: index 250 lands at x 500, y 20. At 16 units wide,
        // neighbours overlap.
        place.m[12] = static_cast<float>(index % 100) * 10.0f;
        place.m[13] = static_cast<float>(index / 100) * 10.0f;
        image->SetTransform(place);
        image->SetRenderOrder(static_cast<uint32_t>(index));
        image->Activate();
        scene->AddObject(image);
        images.push_back(image);
    }

    uint64_t drawCalls = 0;
    uint64_t stateChanges = 0;
    for (auto _ : state)
    {
        // Snapshots taken before the frame keep setup work and earlier frames out of the sums.
        const uint64_t draws = lowLevel->drawCalls;
        const uint64_t changes = lowLevel->stateChanges;
        // The pass is added again for each frame, so queuing it is part of the measured time.
        renderer->AddRenderPass(nullptr, nullptr, scene);
        renderer->Render();
        drawCalls += lowLevel->drawCalls - draws;
        stateChanges += lowLevel->stateChanges - changes;
    }
    const auto frames = static_cast<double>(state.iterations());
    // The two flags turn the count into CPU time divided by sprites times iterations: 1,000
    // sprites over 100 iterations in 0.05 s give 500 ns.
    state.counters["per_sprite"] =
        benchmark::Counter(static_cast<double>(sprites),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["draw_calls"] = static_cast<double>(drawCalls) / frames;
    state.counters["state_changes"] = static_cast<double>(stateChanges) / frames;

    // Images and scene drop these references before the renderer that created them is finalized.
    images.clear();
    scene.reset();
    renderer->Finalize();
    // Removes the lambda while the local it captured by reference still exists; a later Create
    // would otherwise write through a dead reference.
    CGfxRenderer::SetLowLevelFactory(nullptr);
}
} // namespace

// The mixed scene of the batching tests with 2,000 sprites (three atlases and three blend modes interleaved,
// runs of text) on the null back end: the batches it is drawn in against the state changes its order forces.
void MixedSceneFrame(benchmark::State& state)
{
    // Driven directly, without the scene and pass layer that SpriteFrame goes through.
    cNullRenderer renderer;
    if (!renderer.Init(OsWinData(), 1280, 720))
    {
        state.SkipWithError("no renderer");
        return;
    }
    Test::CMixedScene scene(2000);
    if (!scene.Create(renderer))
    {
        state.SkipWithError("no scene");
        renderer.Finalize();
        return;
    }
    uint64_t batches = 0;
    int64_t forced = 0;
    for (auto _ : state)
    {
        const uint64_t before = renderer.GetDrawBatchCount();
        renderer.BeginScene();
        forced += scene.Draw(renderer, 1280, 720);
        renderer.EndScene();
        // Read after EndScene, so batches issued while the scene closes count too.
        batches += renderer.GetDrawBatchCount() - before;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(batches) / frames;
    state.counters["forced_changes"] = static_cast<double>(forced) / frames;
    // Empties the scene while the renderer is still up; its destructor would run only after
    // Finalize.
    scene = Test::CMixedScene();
    renderer.Finalize();
}

BENCHMARK(MixedSceneFrame)->Name("MixedScene2000")->Unit(benchmark::kMicrosecond);
// Each Arg arrives as state.range(0), and the setup is repeated for each run.
BENCHMARK(SpriteFrame)->Name("SpriteFrame")->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

// One frame of a 64 x 64 water surface ("FluidSimulate64/engine": the surface's Simulate with its three
// built-in waves, rewriting every vertex, colour and both coordinate sets of its mesh in place) beside a bare
// loop that computes the same heights, normals and sphere-map coordinates into plain arrays
// ("FluidSimulate64/bare").

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/Source/GameObjects/Effects/CFluidSurface.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"

namespace Tovra::Bench
{
namespace
{
constexpr int32_t kFluidSide = 64;

void FluidSimulateEngine(benchmark::State& state)
{
    auto surface = std::make_shared<CFluidSurface>();
    surface->SetWidth(512.0f);
    surface->SetHeight(384.0f);
    surface->SetSegments(kFluidSide, kFluidSide);
    surface->BuildMeshInto(std::make_shared<CGfxCustom2D>());
    float time = 0.0f;
    for (auto _ : state)
    {
        time += 1.0f / 60.0f;
        surface->Simulate(time);
        benchmark::DoNotOptimize(surface->GetMesh().get());
    }
    state.SetItemsProcessed(state.iterations() * kFluidSide * kFluidSide);
}

void FluidSimulateBare(benchmark::State& state)
{
    const CFluidSurface::SWave waves[3] = {
        {0.3e-3f, 2.0f * 3.1415927f / 0.8f, 4.5f * 0.1f * 2.0f * 3.1415927f / 0.8f, 2.0f, 1.2f},
        {0.2e-3f, 2.0f * 3.1415927f / 0.7f, 3.5f * 0.1f * 2.0f * 3.1415927f / 0.7f, -2.0f, 2.0f},
        {0.3e-3f, 2.0f * 3.1415927f / 0.6f, 3.0f * 0.1f * 2.0f * 3.1415927f / 0.6f, 0.0f, -3.0f}};
    const int32_t side = kFluidSide + 1;
    std::vector<float> heights(static_cast<size_t>(side * side));
    std::vector<float> out(static_cast<size_t>(kFluidSide * kFluidSide) * 7);
    float time = 0.0f;
    const float s = 1.0f / static_cast<float>(kFluidSide);
    for (auto _ : state)
    {
        time += 1.0f / 60.0f;
        for (int32_t r = 0; r < side; ++r)
            for (int32_t c = 0; c < side; ++c)
            {
                const float x = -4.0f + 8.0f * static_cast<float>(c) / static_cast<float>(kFluidSide - 1);
                const float y = -4.0f + 8.0f * static_cast<float>(r) / static_cast<float>(kFluidSide - 1);
                heights[static_cast<size_t>(r * side + c)] = CFluidSurface::WaveHeight(waves, 3, x, y, time);
            }
        for (int32_t r = 0; r < kFluidSide; ++r)
            for (int32_t c = 0; c < kFluidSide; ++c)
            {
                const float h = heights[static_cast<size_t>(r * side + c)];
                const float nx = -(heights[static_cast<size_t>(r * side + c + 1)] - h) * s;
                const float ny = -(heights[static_cast<size_t>((r + 1) * side + c)] - h) * s;
                const float nz = s * s;
                const float inverse = CFluidSurface::FastInverseSqrt(nx * nx + ny * ny + nz * nz);
                float* o = &out[static_cast<size_t>(r * kFluidSide + c) * 7];
                o[0] = static_cast<float>(c);
                o[1] = static_cast<float>(r);
                o[2] = h * 10.0f;
                o[3] = nx * inverse * 0.5f + 0.5f;
                o[4] = ny * inverse * 0.5f + 0.5f;
                o[5] = static_cast<float>(c) * s;
                o[6] = static_cast<float>(r) * s;
            }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFluidSide * kFluidSide);
}
} // namespace

BENCHMARK(FluidSimulateEngine)->Name("FluidSimulate64/engine");
BENCHMARK(FluidSimulateBare)->Name("FluidSimulate64/bare");
} // namespace Tovra::Bench

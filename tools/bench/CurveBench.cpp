// Sampling a curve, the way particles and flights read one every frame: 100,000 table samples
// ("CurveSampleTable/engine") and exact samples of a 6-knot spline ("CurveSample/engine"), each beside a bare
// linear interpolation over a plain array of the same table.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/Source/Curves/CCatmulRomSpline.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kCurveSamples = 100000;

CCatmulRomSpline& BenchCurve()
{
    static CCatmulRomSpline curve("bench", "bench.curves");
    if (curve.GetKnotCount() == 0)
    {
        curve.BuildSampleTable(64);
        for (const vec2& knot : {vec2{0, 0}, vec2{0.2f, 0.8f}, vec2{0.4f, 0.3f}, vec2{0.6f, 1.0f},
                                 vec2{0.8f, 0.1f}, vec2{1, 0.5f}})
            curve.AddKnot(knot);
    }
    return curve;
}

float SampleX(int i)
{
    return static_cast<float>(i % 1000) * 0.001f;
}

void CurveSampleTableEngine(benchmark::State& state)
{
    const ICurve& curve = BenchCurve();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kCurveSamples; ++i)
            sum += curve.SampleTable(SampleX(i));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCurveSamples);
}

void CurveSampleEngine(benchmark::State& state)
{
    const ICurve& curve = BenchCurve();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kCurveSamples; ++i)
            sum += curve.Sample(SampleX(i));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCurveSamples);
}

void CurveSampleBare(benchmark::State& state)
{
    const std::vector<float> table = BenchCurve().GetSampleTable();
    const float* values = table.data();
    const float last = static_cast<float>(table.size() - 1);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kCurveSamples; ++i)
        {
            const float position = SampleX(i) * last;
            const auto index = static_cast<size_t>(position);
            const float fraction = position - static_cast<float>(index);
            sum += (1.0f - fraction) * values[index] + fraction * values[index + 1];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCurveSamples);
}
} // namespace

BENCHMARK(CurveSampleTableEngine)->Name("CurveSampleTable/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(CurveSampleEngine)->Name("CurveSample/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(CurveSampleBare)->Name("CurveSampleTable/bare")->Unit(benchmark::kMicrosecond);
BENCHMARK(CurveSampleBare)->Name("CurveSample/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

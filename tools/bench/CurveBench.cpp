// Sampling a curve, the way particles and flights read one every frame: 100,000 table samples
// ("CurveSampleTable/engine") beside a bare linear interpolation over a plain array of the same table, and
// exact samples of a 6-knot spline ("CurveSample/engine") beside a bare loop that does the same work on a
// plain array of the knots (the knot search and the Catmull-Rom weights): a table look-up would skip the
// spline the exact sample must evaluate.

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
// The exact sample as a plain loop writes it: the first knot at or after x, the segment's four knots and the
// Catmull-Rom weights at the segment's fraction, in floats.
void CurveSampleExactBare(benchmark::State& state)
{
    CCatmulRomSpline& curve = BenchCurve();
    std::vector<vec2> knots;
    for (int32_t i = 0; i < curve.GetKnotCount(); ++i)
        knots.push_back(curve.GetKnot(static_cast<uint32_t>(i)));
    const size_t count = knots.size();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kCurveSamples; ++i)
        {
            const float x = SampleX(i);
            size_t k = 0;
            while (k < count && knots[k].x < x)
                ++k;
            if (k == 0 || k == count)
            {
                sum += k == 0 ? knots.front().y : knots.back().y;
                continue;
            }
            const vec2& p0 = knots[k >= 2 ? k - 2 : 0];
            const vec2& p1 = knots[k - 1];
            const vec2& p2 = knots[k];
            const vec2& p3 = knots[k + 1 < count ? k + 1 : count - 1];
            const float t = (x - p1.x) / (p2.x - p1.x);
            const float w0 = t * (t * (2.0f - t) - 1.0f) * 0.5f;
            const float w1 = (t * (t * (3.0f * t - 5.0f)) + 2.0f) * 0.5f;
            const float w2 = t * (t * (4.0f - 3.0f * t) + 1.0f) * 0.5f;
            const float w3 = t * (t * (t - 1.0f)) * 0.5f;
            sum += p0.y * w0 + p1.y * w1 + p2.y * w2 + p3.y * w3;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCurveSamples);
}
} // namespace

BENCHMARK(CurveSampleTableEngine)->Name("CurveSampleTable/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(CurveSampleEngine)->Name("CurveSample/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(CurveSampleBare)->Name("CurveSampleTable/bare")->Unit(benchmark::kMicrosecond);
BENCHMARK(CurveSampleExactBare)->Name("CurveSample/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

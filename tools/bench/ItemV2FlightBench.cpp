// Fifty item widgets of the second item system on their curve flights, each advanced by one frame
// ("ItemV2CurveFlights50/engine": the flight locks its widget, eases the parameter, evaluates its spline and
// sets position, scale, rotation and size), beside a bare loop that eases the same parameters and evaluates
// the same spline points into a plain array ("ItemV2CurveFlights50/bare"). The engine side may cost at
// most five times the bare one.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/GameObjects/Items/CItemV2Flight.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kFlights = 50;
constexpr float kFrame = 1.0f / 60.0f;
// Slow enough that no flight ends during a run.
constexpr float kProgressSpeed = 1.0e-9f;

vec2 FlightStart(int i)
{
    return {40.0f + static_cast<float>(i % 10) * 90.0f, 100.0f + static_cast<float>(i / 10) * 60.0f};
}

vec2 FlightEnd(int i)
{
    return {60.0f + static_cast<float>(i % 5) * 100.0f, 700.0f};
}

void CurveFlightsEngine(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_item_flights");
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    std::vector<std::shared_ptr<CItemV2CurveFlight>> flights;
    std::vector<std::shared_ptr<CItemV2Widget>> widgets;
    for (int i = 0; i < kFlights; ++i)
    {
        auto widget = hierarchy->CreateObject<CItemV2Widget>("Widget" + std::to_string(i), nullptr);
        widget->SetPosition(FlightStart(i));
        widget->SetWidth(40.0f);
        widget->SetHeight(40.0f);
        auto flight = hierarchy->CreateObject<CItemV2CurveFlight>("__Flight", widget);
        flight->Start(widget, 30.0f, vec2{0.5f, 0.5f}, 80.0f, 80.0f, FlightEnd(i));
        flight->SetSpeed(kProgressSpeed);
        widgets.push_back(std::move(widget));
        flights.push_back(std::move(flight));
    }
    for (auto _ : state)
    {
        for (const std::shared_ptr<CItemV2CurveFlight>& flight : flights)
            flight->Update(kFrame);
        benchmark::DoNotOptimize(widgets.front()->GetPosition());
    }
    for (const std::shared_ptr<CItemV2CurveFlight>& flight : flights)
    {
        if (flight->IsFinished())
        {
            state.SkipWithError("a flight ended during the run");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFlights);
    widgets.clear();
    flights.clear();
    hierarchy->Finalize();
}

void CurveFlightsBare(benchmark::State& state)
{
    // The same four control points a flight holds, the same easing and the same blended values.
    struct STrip
    {
        vec2 m_Before;
        vec2 m_Start;
        vec2 m_End;
        vec2 m_After;
        float m_Progress = 0.0f;
    };
    struct SPlaced
    {
        vec2 m_Position;
        vec2 m_Scale;
        float m_Rotation = 0.0f;
        float m_Width = 0.0f;
        float m_Height = 0.0f;
    };
    std::vector<STrip> trips;
    std::vector<SPlaced> placed(kFlights);
    for (int i = 0; i < kFlights; ++i)
    {
        const vec2 start = FlightStart(i);
        const vec2 end = FlightEnd(i);
        const vec2 side{(end - start).x / 3.0f, -250.0f};
        trips.push_back({start - vec2{side.x, 0.0f} + vec2{0.0f, side.y}, start, end,
                         end + vec2{side.x, 0.0f} + vec2{0.0f, side.y}});
    }
    constexpr float pi = std::numbers::pi_v<float>;
    for (auto _ : state)
    {
        for (int i = 0; i < kFlights; ++i)
        {
            STrip& trip = trips[static_cast<size_t>(i)];
            trip.m_Progress = std::fmin(1.0f, std::fmax(0.0f, trip.m_Progress + kFrame * kProgressSpeed));
            const float x = trip.m_Progress;
            const float t = 0.5f + 0.5f * std::atan(pi * x - 1.55f);
            const float w0 = t * (t * (2.0f - t) - 1.0f) / 2.0f;
            const float w1 = ((3.0f * t - 5.0f) * t * t + 2.0f) / 2.0f;
            const float w2 = t * (t * (4.0f - 3.0f * t) + 1.0f) / 2.0f;
            const float w3 = (t - 1.0f) * t * t / 2.0f;
            const float e = (std::sin(pi * x - pi / 2.0f) + 1.0f) / 2.0f;
            SPlaced& out = placed[static_cast<size_t>(i)];
            out.m_Position = trip.m_Before * w0 + trip.m_Start * w1 + trip.m_End * w2 + trip.m_After * w3;
            out.m_Scale = vec2{1.0f, 1.0f} + (vec2{0.5f, 0.5f} - vec2{1.0f, 1.0f}) * e;
            out.m_Rotation = e * 30.0f;
            out.m_Width = 40.0f + e * 40.0f;
            out.m_Height = 40.0f + e * 40.0f;
        }
        benchmark::DoNotOptimize(placed.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFlights);
}
} // namespace

BENCHMARK(CurveFlightsEngine)->Name("ItemV2CurveFlights50/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(CurveFlightsBare)->Name("ItemV2CurveFlights50/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

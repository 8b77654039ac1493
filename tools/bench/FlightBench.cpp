// A thousand 2-D objects in flight, each advanced by one frame ("Flights1000/engine": the path object
// moves its object and reports "OnFlightUpdate"), beside a bare loop that interpolates a thousand start and
// end points into a plain array ("Flights1000/bare").

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Objects/CObject2DFlight.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kFlights = 1000;
constexpr float kFrame = 1.0f / 60.0f;
// Long enough that no flight ends during a run.
constexpr float kTripSeconds = 1.0e7f;

vec2 FlightStart(int i)
{
    return {static_cast<float>(i % 40) * 25.0f, static_cast<float>(i / 40) * 30.0f};
}

vec2 FlightEnd(int i)
{
    return {1000.0f - static_cast<float>(i % 40) * 25.0f, 760.0f - static_cast<float>(i / 40) * 30.0f};
}

void FlightsEngine(benchmark::State& state)
{
    std::vector<std::unique_ptr<CHierarchyObject2D>> objects;
    std::vector<std::shared_ptr<CObject2DFlight>> flights;
    for (int i = 0; i < kFlights; ++i)
    {
        objects.push_back(std::make_unique<CHierarchyObject2D>());
        auto flight = std::make_shared<CObject2DFlight>();
        flight->Start(objects.back().get(), FlightStart(i), FlightEnd(i), kTripSeconds, true,
                      CObject2DFlight::kTypeDuration);
        flights.push_back(std::move(flight));
    }
    for (auto _ : state)
    {
        for (const std::shared_ptr<CObject2DFlight>& flight : flights)
            flight->Update(kFrame);
        benchmark::DoNotOptimize(objects.front()->GetPosition());
    }
    state.SetItemsProcessed(state.iterations() * kFlights);
}

void FlightsBare(benchmark::State& state)
{
    struct STrip
    {
        vec2 m_Start;
        vec2 m_End;
        float m_Elapsed = 0.0f;
    };
    std::vector<STrip> trips;
    std::vector<vec2> positions(kFlights);
    for (int i = 0; i < kFlights; ++i)
        trips.push_back({FlightStart(i), FlightEnd(i)});
    for (auto _ : state)
    {
        for (int i = 0; i < kFlights; ++i)
        {
            STrip& trip = trips[static_cast<size_t>(i)];
            trip.m_Elapsed += kFrame;
            const float t = trip.m_Elapsed / kTripSeconds;
            positions[static_cast<size_t>(i)] = trip.m_Start + (trip.m_End - trip.m_Start) * t;
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFlights);
}
} // namespace

BENCHMARK(FlightsEngine)->Name("Flights1000/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(FlightsBare)->Name("Flights1000/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

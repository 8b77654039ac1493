// A thousand 2-D objects in flight, each advanced by one frame ("Flights1000/engine": the path object
// moves its object and reports "OnFlightUpdate"), beside a bare loop that does a flight's work on plain
// structures ("Flights1000/bare"): each flight reaches its object through a weak reference (a flight must
// neither keep a destroyed object alive nor move it), takes its point from a virtual path, converts it from
// the world into the parent's space, stores it with the object's cached transform marked stale and asks
// whether anything listens for the update. Every trip moves its object every frame, as a player's flights do
// (an unmoved object skips the store and every cache mark, which is not the path a flight takes); both sides
// check after their runs that the last frame moved every object. "Flights1000Interpolation/bare" is the
// older, thinner yardstick: the interpolation alone into a plain array.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Objects/CObject2DFlight.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kFlights = 1000;
constexpr float kFrame = 1.0f / 60.0f;
// Long enough that no flight ends during a run (a run takes well under a million frames, some 17,000 s),
// short enough with the trips below that each frame's step is several units in the last place of the point.
constexpr float kTripSeconds = 1.0e5f;

vec2 FlightStart(int i)
{
    return {static_cast<float>(i % 40) * 25.0f, static_cast<float>(i / 40) * 30.0f};
}

// At least 3,000 units on each axis: a frame's step of 5e-4 units or more moves a point below 2,048 by some
// four units in the last place, so no frame leaves an object where it was.
vec2 FlightEnd(int i)
{
    return FlightStart(i) +
           vec2{3000.0f + static_cast<float>(i % 5) * 500.0f, 3000.0f + static_cast<float>(i % 3) * 400.0f};
}

void FlightsEngine(benchmark::State& state)
{
    // Objects of a hierarchy, shared-owned as a scene's are, so the flights hold them as they do there.
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    std::vector<std::shared_ptr<CHierarchyObject2D>> objects;
    std::vector<std::shared_ptr<CObject2DFlight>> flights;
    for (int i = 0; i < kFlights; ++i)
    {
        objects.push_back(
            hierarchy->CreateObject<CHierarchyObject2D>(std::string("F").append(std::to_string(i)), nullptr));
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
    std::vector<vec2> before;
    for (const std::shared_ptr<CHierarchyObject2D>& object : objects)
        before.push_back(object->GetPosition());
    for (const std::shared_ptr<CObject2DFlight>& flight : flights)
        flight->Update(kFrame);
    for (int i = 0; i < kFlights; ++i)
    {
        if (objects[static_cast<size_t>(i)]->GetPosition() == before[static_cast<size_t>(i)])
        {
            state.SkipWithError("a flight left its object where it was");
            break;
        }
    }
    flights.clear();
    objects.clear();
    hierarchy->Finalize();
}

// The bare side's object and path, laid out as a program written for this one job would lay them out.
struct SBareObject
{
    vec2 m_Position{0.0f, 0.0f};
    bool m_TransformStale = true;
    // The parent's world-to-local linear part and offset, kept by the parent as it moves.
    const float* m_ParentInverse = nullptr;
    std::vector<void (*)(SBareObject&)> m_UpdateListeners;
};

struct SBarePath
{
    virtual ~SBarePath() = default;
    virtual vec2 At(float t) const { return m_Start + (m_End - m_Start) * t; }
    std::weak_ptr<SBareObject> m_Target;
    vec2 m_Start{0.0f, 0.0f};
    vec2 m_End{0.0f, 0.0f};
    float m_Elapsed = 0.0f;
    float m_Duration = 0.0f;
};

void FlightsBare(benchmark::State& state)
{
    // An untransformed parent, as the engine side's objects have.
    static const float kParentInverse[6] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    std::vector<std::shared_ptr<SBareObject>> objects;
    std::vector<std::unique_ptr<SBarePath>> paths;
    for (int i = 0; i < kFlights; ++i)
    {
        objects.push_back(std::make_shared<SBareObject>());
        objects.back()->m_ParentInverse = kParentInverse;
        auto path = std::make_unique<SBarePath>();
        path->m_Target = objects.back();
        path->m_Start = FlightStart(i);
        path->m_End = FlightEnd(i);
        path->m_Duration = kTripSeconds;
        paths.push_back(std::move(path));
    }
    long heard = 0;
    const auto frame = [&]
    {
        for (const std::unique_ptr<SBarePath>& path : paths)
        {
            const std::shared_ptr<SBareObject> target = path->m_Target.lock();
            if (!target)
                continue;
            path->m_Elapsed += kFrame;
            const vec2 world = path->At(path->m_Elapsed / path->m_Duration);
            const float* inverse = target->m_ParentInverse;
            const vec2 local{world.x * inverse[0] + world.y * inverse[2] + inverse[4],
                             world.x * inverse[1] + world.y * inverse[3] + inverse[5]};
            if (!(local == target->m_Position))
            {
                target->m_Position = local;
                target->m_TransformStale = true;
            }
            for (void (*listener)(SBareObject&) : target->m_UpdateListeners)
                listener(*target);
            heard += static_cast<long>(target->m_UpdateListeners.size());
        }
    };
    for (auto _ : state)
    {
        frame();
        benchmark::DoNotOptimize(objects.front()->m_Position);
        benchmark::DoNotOptimize(heard);
    }
    state.SetItemsProcessed(state.iterations() * kFlights);
    std::vector<vec2> before;
    for (const std::shared_ptr<SBareObject>& object : objects)
        before.push_back(object->m_Position);
    frame();
    for (int i = 0; i < kFlights; ++i)
    {
        if (objects[static_cast<size_t>(i)]->m_Position == before[static_cast<size_t>(i)])
        {
            state.SkipWithError("a path left its object where it was");
            break;
        }
    }
}

void FlightsInterpolationBare(benchmark::State& state)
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
BENCHMARK(FlightsInterpolationBare)->Name("Flights1000Interpolation/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

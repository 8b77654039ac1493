#pragma once
// The bare sides the minigame kinds' cases share: the same board as plain structs, tested by the arithmetic
// the engine side does through its scene objects, so that the ratio is what the scene objects cost.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "tools/bench/BenchPairing.h"

namespace Tovra::Bench
{
// Points spread over a board of that size by a fixed sequence, the same on both sides of a case.
inline std::vector<vec2> BoardPoints(int count, float width, float height)
{
    std::vector<vec2> points;
    points.reserve(static_cast<size_t>(count));
    uint32_t state = 12345u;
    for (int i = 0; i < count; ++i)
    {
        state = state * 1103515245u + 12345u;
        const float u = static_cast<float>((state >> 8) & 0xFFFFu) / 65535.0f;
        state = state * 1103515245u + 12345u;
        const float v = static_cast<float>((state >> 8) & 0xFFFFu) / 65535.0f;
        points.push_back(vec2{u * width, v * height});
    }
    return points;
}

// An axis-aligned rectangle at its top-left corner, open at its edges as a widget's area is.
struct SBareRect
{
    vec2 m_Corner;
    vec2 m_Size;
    bool Contains(const vec2& p) const
    {
        const float x = p.x - m_Corner.x;
        const float y = p.y - m_Corner.y;
        return 0.0f < x && x < m_Size.x && 0.0f < y && y < m_Size.y;
    }
};

// A triangle by its corners: inside by the barycentric weights of the first two corners taken from the
// third, on the edges from the third corner included, on the edge between the first two not.
struct SBareTriangle
{
    vec2 m_A;
    vec2 m_B;
    vec2 m_C;
    bool Contains(const vec2& p) const
    {
        const vec2 ea = m_A - m_C;
        const vec2 eb = m_B - m_C;
        const vec2 eq = p - m_C;
        const float aa = ea.x * ea.x + ea.y * ea.y;
        const float ab = ea.x * eb.x + ea.y * eb.y;
        const float aq = ea.x * eq.x + ea.y * eq.y;
        const float bb = eb.x * eb.x + eb.y * eb.y;
        const float bq = eb.x * eq.x + eb.y * eq.y;
        const float k = 1.0f / (aa * bb - ab * ab);
        const float u = (bb * aq - ab * bq) * k;
        const float v = (aa * bq - ab * aq) * k;
        return u >= 0.0f && v >= 0.0f && u + v < 1.0f;
    }
};

// The index of the first shape that holds the point, -1 for none: the scan a board makes for a pointer.
template <class TShape>
int FirstContaining(const std::vector<TShape>& shapes, const vec2& p)
{
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        if (shapes[i].Contains(p))
            return static_cast<int>(i);
    }
    return -1;
}

// A case of the kinds' file: TCase builds both sides once (Ready() false when it could not, or when the two
// sides disagree on what they compute) and times a step of each, Engine() and Bare() (false when a step
// failed). Registers "<name>/engine" and "<name>/bare", each alone, and "<name>Paired", which alternates
// them in the same rounds (MeasurePaired).
template <class TCase>
int RegisterPairedCase(const char* name, int pairedRounds = 21)
{
    auto side = [](benchmark::State& state, bool engine)
    {
        TCase board;
        if (!board.Ready())
        {
            state.SkipWithError("the case's board was not built as both sides need it");
            return;
        }
        for (auto _ : state)
        {
            if (!(engine ? board.Engine() : board.Bare()))
            {
                state.SkipWithError("a step failed");
                return;
            }
        }
    };
    benchmark::RegisterBenchmark((std::string(name) + "/engine").c_str(),
                                 [side](benchmark::State& state) { side(state, true); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(name) + "/bare").c_str(),
                                 [side](benchmark::State& state) { side(state, false); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(name) + "Paired").c_str(),
                                 [](benchmark::State& state)
                                 {
                                     TCase board;
                                     if (!board.Ready())
                                     {
                                         state.SkipWithError("the case's board was not built as both sides need it");
                                         return;
                                     }
                                     MeasurePaired(
                                         state, 1, [&] { return board.Engine(); }, [&] { return board.Bare(); },
                                         "a step failed");
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(pairedRounds);
    return 0;
}
// Breadth-first search over a grid of open (true) and closed cells, four neighbours, from one cell to another:
// the number of steps, or -1 when the target cannot be reached. The queue and the distances are the caller's,
// kept between calls as an engine's search keeps its own.
inline int GridSearchSteps(const std::vector<bool>& open, int columns, int from, int to, std::vector<int>& queue,
                           std::vector<int>& distance)
{
    const int cells = static_cast<int>(open.size());
    distance.assign(open.size(), -1);
    queue.clear();
    queue.push_back(from);
    distance[static_cast<size_t>(from)] = 0;
    for (size_t head = 0; head < queue.size(); ++head)
    {
        const int at = queue[head];
        if (at == to)
            return distance[static_cast<size_t>(at)];
        const int x = at % columns;
        const int neighbours[] = {x > 0 ? at - 1 : -1, x + 1 < columns ? at + 1 : -1, at - columns, at + columns};
        for (int next : neighbours)
        {
            if (next < 0 || next >= cells || !open[static_cast<size_t>(next)] || distance[static_cast<size_t>(next)] >= 0)
                continue;
            distance[static_cast<size_t>(next)] = distance[static_cast<size_t>(at)] + 1;
            queue.push_back(next);
        }
    }
    return -1;
}

} // namespace Tovra::Bench

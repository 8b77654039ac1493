// 10,000 headless frames (the project's update and render) of a project whose start-up location holds 2,000
// scene objects, beside the same frames over an empty location: the difference is what the location's
// objects cost, the empty run is the per-frame cost of the project's own steps. The null renderer draws.

#include <benchmark/benchmark.h>

#include <string>

#include "tools/bench/BenchProjectScope.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kFrames = 10000;
constexpr int kLocationObjects = 2000;
constexpr double kFrameTime = 1.0 / 60.0;

// Objects are read from a file only with an identifier of their own.
std::string Guid(int index)
{
    // The first of the eleven numbers is 32 bits wide; the last eight are single bytes.
    return std::to_string(index + 1) + ":5:1:2:3:4:5:6:7:8:9";
}

// The location file: groups of twenty under the root, every third object a visible 2-D object.
std::string LocationXml(int objects)
{
    std::string xml = "<HIERARCHY>\n<OBJECT NAME=\"location\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" +
                      Guid(objects + 1) + "\">\n";
    for (int i = 0; i < objects; i += 20)
    {
        xml += " <OBJECT NAME=\"group" + std::to_string(i) + "\" CLASSNAME=\"CHierarchyObject\" GUID=\"" +
               Guid(i) + "\">\n";
        for (int j = i + 1; j < i + 20 && j < objects; ++j)
            xml += "  <OBJECT NAME=\"object" + std::to_string(j) + "\" CLASSNAME=\"" +
                   (j % 3 == 2 ? "CHierarchyObject2D" : "CHierarchyObject") + "\" GUID=\"" + Guid(j) +
                   "\"/>\n";
        xml += " </OBJECT>\n";
    }
    return xml + "</OBJECT>\n</HIERARCHY>\n";
}

void RunFrames(benchmark::State& state, int objects)
{
    CBenchProjectScope scope("tovra_bench_frame", LocationXml(objects));
    if (!scope.m_Ready)
    {
        state.SkipWithError("the project did not enter its start-up location");
        return;
    }
    for (auto _ : state)
    {
        scope.m_Project->UpdateProject(kFrameTime);
        scope.m_Project->RenderProject();
    }
    state.counters["objects"] = objects;
    state.counters["frames"] = static_cast<double>(scope.m_Project->GetFramesUpdated());
}

void ProjectFrameEngine(benchmark::State& state)
{
    RunFrames(state, kLocationObjects);
}

void ProjectFrameBare(benchmark::State& state)
{
    RunFrames(state, 0);
}
} // namespace

BENCHMARK(ProjectFrameEngine)
    ->Name("ProjectFrame/engine")
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ProjectFrameBare)->Name("ProjectFrame/bare")->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

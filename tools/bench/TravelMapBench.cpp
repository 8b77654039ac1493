// 2,000 headless frames (the project's update and render, the null renderer drawing) of a location that holds
// a shown travel map of 50 places joined by 80 paths, the map stepping its places' hint checks at rate 1 and
// one place glowing under the mouse, beside the same frames of the same location without the map: the
// difference is what the map costs a frame (asked: under 1 ms).

#include <benchmark/benchmark.h>

#include <string>

#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "tools/bench/BenchProjectScope.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kFrames = 2000;
constexpr int kPlaces = 50;
constexpr int kPaths = 80;
constexpr double kFrameTime = 1.0 / 60.0;

std::string Guid(int index)
{
    return std::to_string(index + 1) + ":8:1:2:3:4:5:6:7:8:9";
}

std::string Property(const std::string& name, const std::string& value)
{
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

// Places 1 .. 50 on a grid, paths from each place to the next and, for the last thirty, to the one ten on;
// all visited and revealed, so every place is drawn and every path carries.
std::string LocationXml(bool withMap)
{
    std::string xml = "<HIERARCHY>\n<OBJECT NAME=\"location\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + Guid(0) +
                      "\">\n";
    xml += "<OBJECT NAME=\"scene\" CLASSNAME=\"CBaseScene2D\" GUID=\"" + Guid(1000) + "\">\n";
    // The same objects beside the map either way: the map's own work is what differs.
    for (int i = 0; i < 20; ++i)
        xml += " <OBJECT NAME=\"decor" + std::to_string(i) + "\" CLASSNAME=\"CPanel\" GUID=\"" + Guid(2000 + i) +
               "\"/>\n";
    if (withMap)
    {
        xml += " <OBJECT NAME=\"map\" CLASSNAME=\"CGameMap\" GUID=\"" + Guid(900) + "\"><SCHEMA>" +
               Property("Hide On Enter", "0") + Property("Hide On Load", "0") + Property("Map Visible", "1") +
               Property("Mouse Over Fade Time", "100") + "</SCHEMA>\n";
        for (int i = 1; i <= kPlaces; ++i)
            xml += "  <OBJECT NAME=\"place" + std::to_string(i) + "\" CLASSNAME=\"CGameMapLocation\" GUID=\"" +
                   Guid(i) + "\"><SCHEMA>" + Property("Transformation.Position",
                                                      std::to_string(i % 10 * 100) + ":" + std::to_string(i / 10 * 100)) +
                   Property("Visited", "1") + Property("Reachable", "1") + Property("Revealed", "1") +
                   Property("First Load", "0") + "</SCHEMA></OBJECT>\n";
        for (int i = 0; i < kPaths; ++i)
        {
            const int from = 1 + i % kPlaces;
            const int to = i < kPlaces ? 1 + (from % kPlaces) : 1 + ((from + 9) % kPlaces);
            xml += "  <OBJECT NAME=\"path" + std::to_string(i) + "\" CLASSNAME=\"CGameMapConnector\" GUID=\"" +
                   Guid(100 + i) + "\"><SCHEMA>" + Property("Start Location", Guid(from)) +
                   Property("End Location", Guid(to)) + Property("Show Available Location", "1") +
                   Property("First Load", "0") + "</SCHEMA></OBJECT>\n";
        }
        xml += " </OBJECT>\n";
    }
    return xml + "</OBJECT>\n</OBJECT>\n</HIERARCHY>\n";
}

void RunFrames(benchmark::State& state, bool withMap)
{
    CBenchProjectScope scope("tovra_bench_travelmap", LocationXml(withMap));
    if (!scope.m_Ready)
    {
        state.SkipWithError("the project did not enter its start-up location");
        return;
    }
    CGameMap::SetHintPerFrame(1.0f);
    std::shared_ptr<CGameMap> map =
        CGameMap::FindInHierarchy(std::dynamic_pointer_cast<CHierarchy>(scope.m_Project->GetActiveHierarchy()));
    if (withMap && (!map || map->GetLocations().size() != kPlaces || map->GetConnectors().size() != kPaths))
    {
        state.SkipWithError("the map did not load its places and paths");
        return;
    }
    if (map)
    {
        map->MarkLocationsForHintCheck();
        // Under the mouse for the whole run: with a fade of 100 s the glow grows on every frame.
        map->GetLocations()[0]->ZoomLocation(false);
    }
    for (auto _ : state)
    {
        scope.m_Project->UpdateProject(kFrameTime);
        scope.m_Project->RenderProject();
    }
    state.counters["places"] = map ? static_cast<double>(map->GetLocations().size()) : 0.0;
    state.counters["frames"] = static_cast<double>(scope.m_Project->GetFramesUpdated());
}

void TravelMapFrameEngine(benchmark::State& state)
{
    RunFrames(state, true);
}

void TravelMapFrameBare(benchmark::State& state)
{
    RunFrames(state, false);
}
} // namespace

BENCHMARK(TravelMapFrameEngine)->Name("TravelMapFrame/engine")->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(TravelMapFrameBare)->Name("TravelMapFrame/bare")->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

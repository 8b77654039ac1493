// 10,000 headless frames (the project's update and render) of a location with a running minigame whose 200
// pieces pulse highlighted, beside the same frames over an empty location: what a minigame in play costs a
// frame. The null renderer draws.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "tools/bench/BenchProjectScope.h"

namespace Tovra::Bench
{
namespace
{
// Both benchmarks go through RunMinigameFrames and differ only in the piece count, which shapes
// the generated location, the check before timing and the reported counter. The scope opens a
// project on that location, one walk of its tree launches the minigame and highlights the pieces,
// and only then does the timed loop start, so set-up stays out of the measurement.
constexpr int kFrames = 10000;
constexpr int kPieces = 200;
constexpr double kFrameTime = 1.0 / 60.0;

// Only the first number varies, one above the index: the root takes index 0 ("1:7:..."), the board
// 1 and piece i takes i + 2, so 200 pieces end at "202:7:..." and no two objects share an id.
std::string Guid(int index)
{
    return std::to_string(index + 1) + ":7:1:2:3:4:5:6:7:8:9";
}

std::string MinigameLocationXml(int pieces)
{
    std::string xml = "<HIERARCHY>\n<OBJECT NAME=\"location\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + Guid(0) +
                      "\">\n";
    // Zero pieces leave out the board as well, so the bare location holds its root alone.
    if (pieces > 0)
    {
        xml += " <OBJECT NAME=\"board\" CLASSNAME=\"CBaseMinigame\" GUID=\"" + Guid(1) + "\">\n";
        for (int i = 0; i < pieces; ++i)
            xml += "  <OBJECT NAME=\"piece" + std::to_string(i) + "\" CLASSNAME=\"CMinigameObject\" GUID=\"" +
                   Guid(i + 2) +
                   "\"><SCHEMA><PROPERTY NAME=\"Texture Name\">__NO_TEX__</PROPERTY></SCHEMA></OBJECT>\n";
        xml += " </OBJECT>\n";
    }
    return xml + "</OBJECT>\n</HIERARCHY>\n";
}

void RunMinigameFrames(benchmark::State& state, int pieces)
{
    CBenchProjectScope scope("tovra_bench_minigame_frame", MinigameLocationXml(pieces));
    if (!scope.m_Ready)
    {
        state.SkipWithError("the project did not enter its start-up location");
        return;
    }
    int highlighted = 0;
    // Without pieces there is no minigame to launch, so the bare side must start as running to
    // pass the check below.
    bool running = pieces == 0;
    std::shared_ptr<CHierarchy> location = std::static_pointer_cast<CHierarchy>(scope.m_Project->GetActiveHierarchy());
    for (CHierarchyIterator walk(location->GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        if (auto minigame = DynamicCast<CBaseMinigame>(object))
        {
            minigame->LaunchGame();
            running = minigame->IsRunning();
        }
        if (auto piece = DynamicCast<CMinigameObject>(object))
        {
            piece->SetHighlighted(true);
            // Counts the state read back, not the calls made, so a piece that did not take the
            // highlight stops the run.
            highlighted += piece->IsHighlighted() ? 1 : 0;
        }
    }
    if (!running || highlighted != pieces)
    {
        state.SkipWithError("the minigame does not run with its pieces highlighted");
        return;
    }
    for (auto _ : state)
    {
        // A fixed step: 10,000 frames advance about 167 simulated seconds however long they take
        // to run.
        scope.m_Project->UpdateProject(kFrameTime);
        scope.m_Project->RenderProject();
    }
    state.counters["pieces"] = pieces;
}

void MinigameFrameEngine(benchmark::State& state)
{
    RunMinigameFrames(state, kPieces);
}

void MinigameFrameBare(benchmark::State& state)
{
    RunMinigameFrames(state, 0);
}
} // namespace

// The fixed iteration count keeps the library from choosing its own, so both sides run equally
// many frames.
BENCHMARK(MinigameFrameEngine)
    ->Name("MinigameFrame/engine")
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(MinigameFrameBare)->Name("MinigameFrame/bare")->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench

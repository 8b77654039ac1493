// Highlighted minigame pieces: 200 pieces whose highlight pulses (a copy of the picture whose alpha follows
// a sine each frame), updated for 10,000 frames, beside 200 bare textured panels updated as often. The ratio
// is what the pulse costs a piece's update.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "tools/bench/BenchNullRenderer.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kPieces = 200;
constexpr int kFrames = 10000;
// Fixed step, so the simulated time doesn't depend on how fast the machine runs: 10,000 frames
// cover about 167 seconds.
constexpr float kFrameTime = 1.0f / 60.0f;

// Both cases share this body, so they differ only in the panel type and the highlight. For a type
// not derived from CMinigameObject, highlighted has no effect.
template <class TPanel>
void UpdatePieces(benchmark::State& state, bool highlighted)
{
    // Declared before the hierarchy and the pieces, so it is destroyed after them.
    CBenchNullRenderer renderer;
    if (!renderer.IsStarted())
    {
        state.SkipWithError("no renderer");
        return;
    }
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    std::vector<std::shared_ptr<TPanel>> pieces;
    pieces.reserve(kPieces);
    for (int index = 0; index < kPieces; ++index)
    {
        auto piece = hierarchy->CreateObject<TPanel>(std::string("P").append(std::to_string(index)), nullptr);
        piece->SetTexture("__NO_TEX__");
        // Decided at compile time: CPanel need not have SetHighlighted for its instantiation to
        // compile.
        if constexpr (std::is_base_of_v<CMinigameObject, TPanel>)
        {
            if (highlighted)
                piece->SetHighlighted(true);
        }
        pieces.push_back(piece);
    }
    if constexpr (std::is_base_of_v<CMinigameObject, TPanel>)
    {
        // Without the copy the run would time pieces that don't pulse. There is no return here:
        // after the skip the timed loop runs no passes, and the clean-up below still happens.
        if (highlighted && !pieces.front()->GetHighlightCopy())
            state.SkipWithError("no highlight copy");
    }
    for (auto _ : state)
    {
        for (int frame = 0; frame < kFrames; ++frame)
        {
            for (const std::shared_ptr<TPanel>& piece : pieces)
                piece->Update(kFrameTime);
        }
    }
    // An item is one piece's update, 200 * 10,000 = 2,000,000 a pass. The 64-bit iteration count
    // comes first, so the product is 64-bit.
    state.SetItemsProcessed(state.iterations() * kPieces * kFrames);
    // Gives up this function's references before the hierarchy is finalized.
    pieces.clear();
    hierarchy->Finalize();
}

void HighlightedPiecesEngine(benchmark::State& state)
{
    UpdatePieces<CMinigameObject>(state, true);
}

void HighlightedPiecesBare(benchmark::State& state)
{
    UpdatePieces<CPanel>(state, false);
}
} // namespace

BENCHMARK(HighlightedPiecesEngine)->Name("HighlightedPieces200/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(HighlightedPiecesBare)->Name("HighlightedPieces200/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench

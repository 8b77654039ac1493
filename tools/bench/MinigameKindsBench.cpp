// The minigame kinds where their cost grows with the board, each case timed as "<Case>/engine" and
// "<Case>/bare" and as "<Case>Paired", both sides in the same rounds (MinigameBenchSupport.h).
// PieceHitScan: the core's own piece test, 100 pieces of 40 × 40 on a 10 × 10 grid asked for 10,000 pointer
// positions which piece is under each (the scan every board makes for a pointer), beside the same rectangles
// as plain structs: what the scene objects cost a hit test.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "tools/bench/BenchNullRenderer.h"
#include "tools/bench/MinigameBenchSupport.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kPoints = 10000;

// ---- PieceHitScan ---------------------------------------------------------------------------------------

constexpr int kHitGrid = 10;
constexpr float kHitCell = 40.0f;

class CPieceHitScan
{
public:
    CPieceHitScan()
    {
        for (int i = 0; i < kHitGrid * kHitGrid; ++i)
        {
            std::string name = "P";
            name += std::to_string(i);
            auto piece = m_Hierarchy->CreateObject<CMinigameObject>(name, nullptr);
            piece->SetWidth(kHitCell);
            piece->SetHeight(kHitCell);
            piece->SetPosition(
                vec2{static_cast<float>(i % kHitGrid) * kHitCell, static_cast<float>(i / kHitGrid) * kHitCell});
            m_Pieces.push_back(piece);
            m_Bare.push_back(SBareRect{piece->GetPositionAbsolute(), vec2{kHitCell, kHitCell}});
        }
        for (const vec2& p : m_Points)
            m_Ready = m_Ready && EngineAt(p) == FirstContaining(m_Bare, p);
    }
    ~CPieceHitScan()
    {
        m_Pieces.clear();
        m_Hierarchy->Finalize();
    }
    CPieceHitScan(const CPieceHitScan&) = delete;
    CPieceHitScan& operator=(const CPieceHitScan&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (const vec2& p : m_Points)
            m_Sink += EngineAt(p);
        benchmark::DoNotOptimize(m_Sink);
        return true;
    }
    bool Bare()
    {
        for (const vec2& p : m_Points)
            m_Sink += FirstContaining(m_Bare, p);
        benchmark::DoNotOptimize(m_Sink);
        return true;
    }

private:
    int EngineAt(const vec2& p) const
    {
        for (size_t i = 0; i < m_Pieces.size(); ++i)
        {
            if (m_Pieces[i]->IsPointInside(p.x, p.y))
                return static_cast<int>(i);
        }
        return -1;
    }

    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::vector<std::shared_ptr<CMinigameObject>> m_Pieces;
    std::vector<SBareRect> m_Bare;
    const std::vector<vec2> m_Points = BoardPoints(kPoints, kHitGrid * kHitCell, kHitGrid * kHitCell);
    bool m_Ready = true;
    int64_t m_Sink = 0;
};

// ---- The cases ------------------------------------------------------------------------------------------
[[maybe_unused]] const int kPieceHitScan = RegisterPairedCase<CPieceHitScan>("PieceHitScan");
} // namespace
} // namespace Tovra::Bench

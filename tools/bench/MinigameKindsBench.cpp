// The minigame kinds where their cost grows with the board, each case timed as "<Case>/engine" and
// "<Case>/bare" and as "<Case>Paired", both sides in the same rounds (MinigameBenchSupport.h).
// PieceHitScan: the core's own piece test, 100 pieces of 40 × 40 on a 10 × 10 grid asked for 10,000 pointer
// positions which piece is under each (the scan every board makes for a pointer), beside the same rectangles
// as plain structs: what the scene objects cost a hit test.
// TriangleHover: a running switch-triangles board of 100 pieces (ten rows of ten triangles) given 10,000
// pointer moves, each choosing the piece under the pointer and the neighbour across the nearest edge when the
// pointer has left the chosen piece, beside the plain barycentric test of the same points over the same
// triangles.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/SwitchTriangles/CSwitchTrianglesMinigame.h"
#include "tools/bench/BenchEngineScope.h"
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
        m_Ready = m_Engine.IsStarted();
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

    // Under a started root, so that the scene's objects are live and references resolve without an error line.
    CBenchEngineScope m_Engine{"tovra_bench_piece_hit_scan"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::vector<std::shared_ptr<CMinigameObject>> m_Pieces;
    std::vector<SBareRect> m_Bare;
    const std::vector<vec2> m_Points = BoardPoints(kPoints, kHitGrid * kHitCell, kHitGrid * kHitCell);
    bool m_Ready = true;
    int64_t m_Sink = 0;
};

// ---- TriangleHover --------------------------------------------------------------------------------------

constexpr int kTriangleRows = 10;
constexpr int kTrianglesInRow = 10;
constexpr float kTriangleWidth = 100.0f;
constexpr float kTriangleHeight = 86.60254f;

class CTriangleHover
{
public:
    CTriangleHover()
    {
        m_Game = m_Hierarchy->CreateObject<CSwitchTrianglesMinigame>("Triangles", nullptr);
        m_Game->SetWidth(kTriangleWidth / 2.0f * (kTrianglesInRow + 1));
        m_Game->SetHeight(kTriangleHeight * kTriangleRows);
        const float third = kTriangleHeight / 3.0f;
        for (int row = 0; row < kTriangleRows; ++row)
        {
            for (int column = 0; column < kTrianglesInRow; ++column)
            {
                std::string name = "T";
                name += std::to_string(row * kTrianglesInRow + column);
                auto piece = m_Hierarchy->CreateObject<CSwitchTrianglesPiece>(name, m_Game);
                piece->SetWidth(kTriangleWidth);
                piece->SetHeight(kTriangleHeight);
                piece->SetPivot(vec2{kTriangleWidth / 2.0f, kTriangleHeight - kTriangleWidth * CSwitchTrianglesPiece::kSqrt3 / 6.0f});
                const bool up = (row + column) % 2 == 0;
                const float x = kTriangleWidth / 2.0f * static_cast<float>(column + 1);
                const float top = kTriangleHeight * static_cast<float>(row);
                piece->SetPosition(vec2{x, top + (up ? 2.0f * third : third)});
                piece->SetRotation(up ? 0.0f : CSwitchTrianglesMinigame::kPi);
                piece->OnLoad();
                const vec2 left{x - kTriangleWidth / 2.0f, up ? top + kTriangleHeight : top};
                const vec2 right{x + kTriangleWidth / 2.0f, left.y};
                const vec2 apex{x, up ? top : top + kTriangleHeight};
                // Turned half a turn, the base's corners change sides.
                m_Bare.push_back(up ? SBareTriangle{left, right, apex} : SBareTriangle{right, left, apex});
            }
        }
        EditShuffleSteps();
        m_Game->OnLoad();
        m_Game->LaunchGame();
        int disagreements = 0;
        for (const vec2& p : m_Points)
        {
            const std::shared_ptr<CSwitchTrianglesPiece> piece = m_Game->PieceAt(p);
            const int index = FirstContaining(m_Bare, p);
            const bool same = index < 0 ? !piece : piece && piece->GetName() == "T" + std::to_string(index);
            disagreements += same ? 0 : 1;
        }
        // Points within a rounding of an edge may fall either way; more than a few is another board.
        m_Ready = m_Engine.IsStarted() && m_Game->IsRunning() && m_Game->GetPieces().size() == m_Bare.size() && disagreements <= kPoints / 100;
    }
    ~CTriangleHover()
    {
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CTriangleHover(const CTriangleHover&) = delete;
    CTriangleHover& operator=(const CTriangleHover&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (const vec2& p : m_Points)
            m_Game->FireMouseMoveOver(p);
        m_Sink += m_Game->GetSelectedPiece() ? 1 : 0;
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
    // The board starts as it is laid out: the shuffle is not what is timed.
    void EditShuffleSteps()
    {
        if (std::shared_ptr<IProperty> steps = m_Game->GetPropertyByName("Shuffle Steps"))
            steps->SetValueFromText("0");
    }

    CBenchEngineScope m_Engine{"tovra_bench_triangle_hover"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CSwitchTrianglesMinigame> m_Game;
    std::vector<SBareTriangle> m_Bare;
    const std::vector<vec2> m_Points =
        BoardPoints(kPoints, kTriangleWidth / 2.0f * (kTrianglesInRow + 1), kTriangleHeight * kTriangleRows);
    bool m_Ready = true;
    int64_t m_Sink = 0;
};

// ---- The cases ------------------------------------------------------------------------------------------
[[maybe_unused]] const int kPieceHitScan = RegisterPairedCase<CPieceHitScan>("PieceHitScan");
[[maybe_unused]] const int kTriangleHover = RegisterPairedCase<CTriangleHover>("TriangleHover");
} // namespace
} // namespace Tovra::Bench

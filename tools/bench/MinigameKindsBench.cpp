// The minigame kinds where their cost grows with the board, each case timed as "<Case>/engine" and
// "<Case>/bare" and as "<Case>Paired", both sides in the same rounds (MinigameBenchSupport.h).
// PieceHitScan: the core's own piece test, 100 pieces of 40 × 40 on a 10 × 10 grid asked for 10,000 pointer
// positions which piece is under each (the scan every board makes for a pointer), beside the same rectangles
// as plain structs: what the scene objects cost a hit test.
// SwapConnections: the swap-complex-symbols board's check of 200 connections between 201 slots, each symbol
// with four attributes, every other pair sharing one, beside a plain nested-loop compare of the same
// attribute vectors: what slots, references and the verdict's event cost a check.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/SwapComplexSymbols/CSwapComplexSymbol.h"
#include "core/Source/Minigames/SwapComplexSymbols/CSwapComplexSymbols.h"
#include "tools/bench/BenchEngineScope.h"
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

// ---- SwapConnections ------------------------------------------------------------------------------------

constexpr int kSwapConnections = 200;

class CSwapConnections
{
public:
    CSwapConnections()
    {
        m_Game = m_Hierarchy->CreateObject<CSwapComplexSymbols>("Board", nullptr);
        std::vector<std::shared_ptr<CSwapComplexSlot>> slots;
        for (int i = 0; i <= kSwapConnections; ++i)
        {
            const std::string number = std::to_string(i);
            auto slot = m_Hierarchy->CreateObject<CSwapComplexSlot>(std::string("S").append(number), m_Game);
            auto symbol = m_Hierarchy->CreateObject<CSwapComplexSymbol>(std::string("Y").append(number), m_Game);
            // Neighbours i and i + 1 share i / 2 when i is even; the other values are the symbol's own.
            symbol->SetAttributes({i + 1000, i + 2000, i + 3000, i / 2});
            slot->Insert(symbol, true);
            slots.push_back(slot);
            m_Symbols.push_back(symbol);
        }
        for (int i = 0; i < kSwapConnections; ++i)
        {
            auto link =
                m_Hierarchy->CreateObject<CSwapComplexConnection>(std::string("C").append(std::to_string(i)), m_Game);
            link->SetSlots(slots[static_cast<size_t>(i)], slots[static_cast<size_t>(i) + 1]);
            m_Links.push_back(link);
            m_Pairs.push_back({&m_Symbols[static_cast<size_t>(i)]->GetAttributes(),
                               &m_Symbols[static_cast<size_t>(i) + 1]->GetAttributes()});
        }
        // Collects the lists; the board is not running, so the check never finishes it.
        m_Game->OnLoad();
        m_Verdicts.resize(m_Pairs.size());
        m_Game->CheckConnections();
        Bare();
        m_Ready = m_Game->GetConnections().size() == m_Links.size();
        for (size_t i = 0; i < m_Links.size(); ++i)
            m_Ready = m_Ready && m_Links[i]->IsCorrect() == (m_Verdicts[i] != 0) && m_Verdicts[i] == (i % 2 == 0);
    }
    ~CSwapConnections()
    {
        m_Links.clear();
        m_Symbols.clear();
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CSwapConnections(const CSwapConnections&) = delete;
    CSwapConnections& operator=(const CSwapConnections&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        m_Game->CheckConnections();
        benchmark::DoNotOptimize(m_Links.back()->IsCorrect());
        return true;
    }
    bool Bare()
    {
        for (size_t i = 0; i < m_Pairs.size(); ++i)
        {
            uint8_t shared = 0;
            for (int32_t a : *m_Pairs[i].first)
            {
                for (int32_t b : *m_Pairs[i].second)
                {
                    if (a == b)
                    {
                        shared = 1;
                        break;
                    }
                }
                if (shared != 0)
                    break;
            }
            m_Verdicts[i] = shared;
        }
        benchmark::DoNotOptimize(m_Verdicts.data());
        return true;
    }

private:
    // References resolve through their cache only under a started root; without one every lock would log.
    CBenchEngineScope m_Engine{"tovra_bench_swap_connections"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CSwapComplexSymbols> m_Game;
    std::vector<std::shared_ptr<CSwapComplexSymbol>> m_Symbols;
    std::vector<std::shared_ptr<CSwapComplexConnection>> m_Links;
    std::vector<std::pair<const std::vector<int32_t>*, const std::vector<int32_t>*>> m_Pairs;
    std::vector<uint8_t> m_Verdicts;
    bool m_Ready = false;
};

// ---- The cases ------------------------------------------------------------------------------------------
[[maybe_unused]] const int kPieceHitScan = RegisterPairedCase<CPieceHitScan>("PieceHitScan");
[[maybe_unused]] const int kSwapConnectionsCase = RegisterPairedCase<CSwapConnections>("SwapConnections");
} // namespace
} // namespace Tovra::Bench

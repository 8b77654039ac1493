// The minigame kinds where their cost grows with the board, each case timed as "<Case>/engine" and
// "<Case>/bare" and as "<Case>Paired", both sides in the same rounds (MinigameBenchSupport.h).
// PieceHitScan: the core's own piece test, 100 pieces of 40 × 40 on a 10 × 10 grid asked for 10,000 pointer
// positions which piece is under each (the scan every board makes for a pointer), beside the same rectangles
// as plain structs: what the scene objects cost a hit test.
// VisitOnceGraphText: the visit-once board's graph built from a 1,000-line text over 1,000 slots (each line a
// hub and two others), beside the same text cut by SplitString and read by strtol: what checking each id's
// written form and linking the slots both ways cost over reading the numbers.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/VisitOnce/CVisitOnceMGSlot.h"
#include "core/Source/Minigames/VisitOnce/CVisitOnceMinigame.h"
#include "platform/Source/Platform/StringUtils.h"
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

// ---- VisitOnceGraphText ---------------------------------------------------------------------------------

constexpr int kGraphNodes = 1000;

class CVisitOnceGraphText
{
public:
    CVisitOnceGraphText()
    {
        m_Game = m_Hierarchy->CreateObject<CVisitOnceMinigame>("StarMap", nullptr);
        for (int i = 0; i < kGraphNodes; ++i)
            m_Hierarchy->CreateObject<CVisitOnceMGSlot>("Slot" + std::to_string(i), m_Game);
        for (int i = 0; i < kGraphNodes; ++i)
            m_Text += std::to_string(i) + "," + std::to_string((i + 1) % kGraphNodes) + ", " +
                      std::to_string((i + 7) % kGraphNodes) + "\n";
        m_Game->SetGraphConnections(m_Text);
        m_Ready = Engine() && Bare() && m_Game->GetGraphErrors().empty() && LinkEntries() == 2 * m_BarePairs;
    }
    ~CVisitOnceGraphText()
    {
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CVisitOnceGraphText(const CVisitOnceGraphText&) = delete;
    CVisitOnceGraphText& operator=(const CVisitOnceGraphText&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        m_Game->BuildGraph();
        benchmark::DoNotOptimize(m_Game->GetSlots().data());
        return m_Game->GetSlots().size() == static_cast<size_t>(kGraphNodes);
    }
    bool Bare()
    {
        m_BarePairs = 0;
        int64_t sum = 0;
        SplitString(m_Text, m_Lines, "\n", true, false);
        for (const std::string& line : m_Lines)
        {
            if (line.empty())
                continue;
            SplitString(line, m_Elements, ",", true, false);
            for (const std::string& element : m_Elements)
                sum += std::strtol(element.c_str(), nullptr, 10);
            m_BarePairs += static_cast<int64_t>(m_Elements.size()) - 1;
        }
        benchmark::DoNotOptimize(sum);
        return true;
    }

private:
    int64_t LinkEntries() const
    {
        int64_t entries = 0;
        for (const std::weak_ptr<CVisitOnceMGSlot>& slot : m_Game->GetSlots())
            entries += static_cast<int64_t>(slot.lock()->Links().size());
        return entries;
    }

    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CVisitOnceMinigame> m_Game;
    std::string m_Text;
    std::vector<std::string> m_Lines;
    std::vector<std::string> m_Elements;
    int64_t m_BarePairs = 0;
    bool m_Ready = false;
};

// ---- The cases ------------------------------------------------------------------------------------------
[[maybe_unused]] const int kPieceHitScan = RegisterPairedCase<CPieceHitScan>("PieceHitScan");
[[maybe_unused]] const int kVisitOnceGraphText = RegisterPairedCase<CVisitOnceGraphText>("VisitOnceGraphText");
} // namespace
} // namespace Tovra::Bench

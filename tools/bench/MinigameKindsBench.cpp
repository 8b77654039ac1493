// The minigame kinds where their cost grows with the board, each case timed as "<Case>/engine" and
// "<Case>/bare" and as "<Case>Paired", both sides in the same rounds (MinigameBenchSupport.h).
// PieceHitScan: the core's own piece test, 100 pieces of 40 × 40 on a 10 × 10 grid asked for 10,000 pointer
// positions which piece is under each (the scan every board makes for a pointer), beside the same rectangles
// as plain structs: what the scene objects cost a hit test.
// SwapConnections: the swap-complex-symbols board's check of 200 connections between 201 slots, each symbol
// with four attributes, every other pair sharing one, beside a plain nested-loop compare of the same
// attribute vectors: what slots, references and the verdict's event cost a check.
// GearsLabyrinthRoute: the second gears labyrinth's route search, a handle held on a corner of a 20 × 20 grid
// of path points 40 apart while 10,000 pointer moves each rebuild the candidates, choose the target segment
// and search the route to it (UpdateRoute through GetNextRouteTarget), beside a plain binary-heap Dijkstra
// over the same links from the same corner to the same target points: what the candidates, the scene objects
// and the keyed queue cost a route.
// VisitOnceGraphText: the visit-once board's graph built from a 1,000-line text over 1,000 slots (each line a
// hub and two others), beside the same text cut by SplitString and read by strtol: what checking each id's
// written form and linking the slots both ways cost over reading the numbers.
// TriangleHover: a running switch-triangles board of 100 pieces (ten rows of ten triangles) given 10,000
// pointer moves, each choosing the piece under the pointer and the neighbour across the nearest edge when the
// pointer has left the chosen piece, beside the plain barycentric test of the same points over the same
// triangles.
// ShapesFitScan: the shapes-fit fit test of a 5 × 5 block (a plus sign) over a 64 × 64 board with holes at
// every offset from (-5, -5) to (64, 64), beside a plain loop over the same cells in std::vector<bool>: what
// the grid's bounds and bit count checks cost.
// SliceAnimate: 64 swap-elements slices turning towards their slots for 10,000 frames (Animate with its layer
// and transform updates), beside the bare angle arithmetic of the same step on plain floats.
// SokobanFindPath: the sokoban board's path search over a 20 × 20 open board, from the figure in a corner to
// every other cell in turn, beside a plain breadth-first search of the same grid as booleans
// (GridSearchSteps): what the cell look-ups, the threat test of each step and the ordered queue cost a path.
// CheckConditionsFrames: a running check-conditions minigame whose list holds 200 variable conditions, none
// of them fulfilled (so every frame asks all of them), given 10,000 frames, beside asking the same 200
// conditions through IsFulfilled directly as often: what the minigame's frame and its list walk cost.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/GameObjects/Conditions/VarCondition.h"
#include "core/Source/Minigames/CheckConditions/CCheckConditionsMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/GearsLabyrinth/GearsLabyrinth2.h"
#include "core/Source/Minigames/ShapesFit/ShapesFitMG.h"
#include "core/Source/Minigames/Sokoban/CSokobanBoard.h"
#include "core/Source/Minigames/SwapElements/CSwapElements.h"
#include "core/Source/Minigames/SwapComplexSymbols/CSwapComplexSymbol.h"
#include "core/Source/Minigames/SwapComplexSymbols/CSwapComplexSymbols.h"
#include "core/Source/Minigames/SwitchTriangles/CSwitchTrianglesMinigame.h"
#include "core/Source/Minigames/VisitOnce/CVisitOnceMGSlot.h"
#include "core/Source/Minigames/VisitOnce/CVisitOnceMinigame.h"
#include "core/Source/Objects/CNonWideScene2D.h"
#include "core/Source/RTTI/IProperty.h"
#include "platform/Source/Platform/StringUtils.h"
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

// ---- GearsLabyrinthRoute ----------------------------------------------------------------------------------

constexpr int kRouteGrid = 20;
constexpr float kRouteCell = 40.0f;
// Far enough that a pointer across the grid finds its segment among the candidates, and the route runs long.
constexpr float kRouteSearchDistance = 400.0f;

class CGearsLabyrinthRoute
{
public:
    CGearsLabyrinthRoute()
    {
        auto scene = m_Hierarchy->CreateObject<CNonWideScene2D>("Scene", nullptr);
        m_Game = m_Hierarchy->CreateObject<CGearsLabyrinthMinigame2>("Labyrinth", scene);
        m_Game->SetSearchPathDistance(kRouteSearchDistance);
        for (int i = 0; i < kRouteGrid * kRouteGrid; ++i)
        {
            auto point = m_Hierarchy->CreateObject<CGLPathpoint2>("N" + std::to_string(i), m_Game);
            point->SetPositionAbsolute(PointAt(i));
            m_Points.push_back(point);
        }
        m_Links.resize(m_Points.size());
        for (int i = 0; i < kRouteGrid * kRouteGrid; ++i)
        {
            if (i % kRouteGrid + 1 < kRouteGrid)
                Link(i, i + 1);
            if (i + kRouteGrid < kRouteGrid * kRouteGrid)
                Link(i, i + kRouteGrid);
        }
        for (const std::shared_ptr<CGLPathpoint2>& point : m_Points)
            point->OnLoad();
        m_Handle = m_Hierarchy->CreateObject<CGearsLabyrinthHandle2>("Handle", m_Game);
        m_Handle->SetPathpoints(m_Points[0], m_Points.back());
        m_Game->AddHandle(m_Handle);
        m_Game->InitializeGame();
        SDragGestureEventInfo drag;
        drag.position = m_Points[0]->GetPositionAbsolute();
        m_Handle->DragStart(drag);
        // The engine's target point for each move, for the bare side to route to; the two must agree on the
        // length of every route.
        for (const vec2& p : m_Moves)
        {
            MoveTo(p);
            m_Game->GetNextRouteTarget(*m_Handle);
            const std::shared_ptr<SGLSegment2> target = m_Game->GetTargetSegment();
            const std::shared_ptr<CGLPathpoint2> first = target ? target->m_First.lock() : nullptr;
            m_Targets.push_back(first ? first->GetGraphIndex() : -1);
            const size_t engineHops = m_Game->GetRoute().size();
            const int bareHops = m_Targets.back() < 0 || target == m_Handle->GetSegment() ? 0 : BareHops(m_Targets.back());
            // The engine's route leaves out the last hop when it runs along the target.
            const int hops = static_cast<int>(engineHops);
            m_Ready = m_Ready && (engineHops == 0 || hops == bareHops || hops + 1 == bareHops);
            m_Routed += engineHops > 0 ? 1 : 0;
        }
        m_Ready = m_Ready && m_Routed > static_cast<int>(m_Moves.size()) / 2;
    }
    ~CGearsLabyrinthRoute()
    {
        m_Handle.reset();
        m_Game.reset();
        m_Points.clear();
        m_Hierarchy->Finalize();
    }
    CGearsLabyrinthRoute(const CGearsLabyrinthRoute&) = delete;
    CGearsLabyrinthRoute& operator=(const CGearsLabyrinthRoute&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (const vec2& p : m_Moves)
        {
            MoveTo(p);
            const std::shared_ptr<CGLPathpoint2> next = m_Game->GetNextRouteTarget(*m_Handle);
            m_Sink += static_cast<int64_t>(m_Game->GetRoute().size()) + (next ? 1 : 0);
        }
        benchmark::DoNotOptimize(m_Sink);
        return true;
    }
    bool Bare()
    {
        for (int target : m_Targets)
            m_Sink += target < 0 ? 0 : BareHops(target);
        benchmark::DoNotOptimize(m_Sink);
        return true;
    }

private:
    static vec2 PointAt(int i)
    {
        return vec2{static_cast<float>(i % kRouteGrid) * kRouteCell, static_cast<float>(i / kRouteGrid) * kRouteCell};
    }
    void Link(int a, int b)
    {
        m_Points[a]->LinkTo(m_Points[b]);
        const vec2 d = PointAt(b) - PointAt(a);
        const int cost = static_cast<int>(std::floor(std::sqrt(d.x * d.x + d.y * d.y)));
        m_Links[a].push_back({b, cost});
        m_Links[b].push_back({a, cost});
    }
    void MoveTo(const vec2& p)
    {
        SDragGestureEventInfo drag;
        drag.position = p;
        m_Handle->DragUpdate(drag);
    }
    // Hops of the shortest way from the corner to the node, by a binary heap over the same links and costs.
    int BareHops(int goal)
    {
        m_Distance.assign(m_Links.size(), INT32_MAX);
        m_Previous.assign(m_Links.size(), -1);
        using SEntry = std::pair<int, int>;
        std::priority_queue<SEntry, std::vector<SEntry>, std::greater<SEntry>> queue;
        m_Distance[0] = 0;
        queue.push({0, 0});
        while (!queue.empty())
        {
            const auto [distance, node] = queue.top();
            queue.pop();
            if (node == goal)
                break;
            if (distance > m_Distance[node])
                continue;
            for (const auto& [next, cost] : m_Links[node])
            {
                if (distance + cost < m_Distance[next])
                {
                    m_Distance[next] = distance + cost;
                    m_Previous[next] = node;
                    queue.push({m_Distance[next], next});
                }
            }
        }
        int hops = 0;
        for (int node = goal; node > 0 && m_Previous[node] >= 0; node = m_Previous[node])
            ++hops;
        return hops;
    }

    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CGearsLabyrinthMinigame2> m_Game;
    std::shared_ptr<CGearsLabyrinthHandle2> m_Handle;
    std::vector<std::shared_ptr<CGLPathpoint2>> m_Points;
    std::vector<std::vector<std::pair<int, int>>> m_Links;
    const std::vector<vec2> m_Moves =
        BoardPoints(kPoints, static_cast<float>(kRouteGrid - 1) * kRouteCell, static_cast<float>(kRouteGrid - 1) * kRouteCell);
    std::vector<int> m_Targets;
    std::vector<int> m_Distance;
    std::vector<int> m_Previous;
    int m_Routed = 0;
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

// ---- CheckConditionsFrames -------------------------------------------------------------------------------

constexpr int kCheckedConditions = 200;
constexpr int kCheckedFrames = 10000;

class CCheckConditionsFrames
{
public:
    CCheckConditionsFrames()
    {
        m_Game = m_Hierarchy->CreateObject<CCheckConditionsMinigame>("Check", nullptr);
        auto list = m_Hierarchy->CreateObject<CHierarchyObject>("Conditions", m_Game);
        for (int i = 0; i < kCheckedConditions; ++i)
        {
            auto condition = m_Hierarchy->CreateObject<CVarCondition>("Var" + std::to_string(i), list);
            condition->Set("bench_door_" + std::to_string(i), true, false);
            m_Conditions.push_back(condition);
        }
        m_Game->LaunchGame();
        m_Game->Update(kFrame);
        m_Ready = m_Engine.IsStarted() && m_Game->IsRunning() && !m_Game->IsFinished() && Bare();
    }
    ~CCheckConditionsFrames()
    {
        m_Conditions.clear();
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CCheckConditionsFrames(const CCheckConditionsFrames&) = delete;
    CCheckConditionsFrames& operator=(const CCheckConditionsFrames&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int frame = 0; frame < kCheckedFrames; ++frame)
            m_Game->Update(kFrame);
        return m_Game->IsRunning() && !m_Game->IsFinished();
    }
    bool Bare()
    {
        int64_t held = 0;
        for (int frame = 0; frame < kCheckedFrames; ++frame)
        {
            for (const std::shared_ptr<CVarCondition>& condition : m_Conditions)
                held += condition->IsFulfilled() ? 1 : 0;
        }
        benchmark::DoNotOptimize(held);
        // Both sides compute the same: no condition holds, so the game runs on.
        return held == 0;
    }

private:
    static constexpr float kFrame = 1.0f / 60.0f;

    CBenchEngineScope m_Engine{"tovra_bench_check_conditions"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CCheckConditionsMinigame> m_Game;
    std::vector<std::shared_ptr<CVarCondition>> m_Conditions;
    bool m_Ready = false;
};

// ---- ShapesFitScan ----------------------------------------------------------------------------------------

constexpr int kFitBoard = 64;
constexpr int kFitBlock = 5;

class CShapesFitScan
{
public:
    CShapesFitScan()
    {
        std::string board;
        for (int r = 0; r < kFitBoard; ++r)
        {
            for (int c = 0; c < kFitBoard; ++c)
                board += (r * 7 + c * 3) % 11 == 0 ? '.' : 'X';
            board += "\\n";
        }
        m_Board.Parse(board);
        m_Block.Parse("..X..\\n..X..\\nXXXXX\\n..X..\\n..X..");
        m_BareBoard.assign(static_cast<size_t>(kFitBoard * kFitBoard), false);
        for (int r = 0; r < kFitBoard; ++r)
            for (int c = 0; c < kFitBoard; ++c)
                m_BareBoard[static_cast<size_t>(r * kFitBoard + c)] = m_Board.GetCell(c, r);
        m_BareBlock.assign(static_cast<size_t>(kFitBlock * kFitBlock), false);
        for (int r = 0; r < kFitBlock; ++r)
            for (int c = 0; c < kFitBlock; ++c)
                m_BareBlock[static_cast<size_t>(r * kFitBlock + c)] = m_Block.GetCell(c, r);
        m_Ready = Engine() && Bare() && m_EngineFits == m_BareFits && m_EngineFits > 0;
    }

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        m_EngineFits = 0;
        for (int y = -kFitBlock; y <= kFitBoard; ++y)
            for (int x = -kFitBlock; x <= kFitBoard; ++x)
                m_EngineFits += SShapeGrid::Fits(m_Block, m_Board, x, y, true) ? 1 : 0;
        benchmark::DoNotOptimize(m_EngineFits);
        return true;
    }
    bool Bare()
    {
        m_BareFits = 0;
        for (int y = -kFitBlock; y <= kFitBoard; ++y)
            for (int x = -kFitBlock; x <= kFitBoard; ++x)
            {
                bool fits = true;
                for (int r = 0; r < kFitBlock && fits; ++r)
                    for (int c = 0; c < kFitBlock && fits; ++c)
                    {
                        if (!m_BareBlock[static_cast<size_t>(r * kFitBlock + c)])
                            continue;
                        const int bx = x + c;
                        const int by = y + r;
                        fits = bx >= 0 && by >= 0 && bx < kFitBoard && by < kFitBoard &&
                               m_BareBoard[static_cast<size_t>(by * kFitBoard + bx)];
                    }
                m_BareFits += fits ? 1 : 0;
            }
        benchmark::DoNotOptimize(m_BareFits);
        return true;
    }

private:
    SShapeGrid m_Board;
    SShapeGrid m_Block;
    std::vector<bool> m_BareBoard;
    std::vector<bool> m_BareBlock;
    int64_t m_EngineFits = 0;
    int64_t m_BareFits = 0;
    bool m_Ready = false;
};

// ---- SliceAnimate -----------------------------------------------------------------------------------------

constexpr int kSlices = 64;
constexpr int kSliceFrames = 10000;
constexpr float kSliceFrame = 0.0003f;
constexpr float kSliceStart = 3.0f;

class CSliceAnimate
{
public:
    CSliceAnimate()
    {
        m_Game = m_Hierarchy->CreateObject<CSwapElements>("Medallion", nullptr);
        for (int i = 0; i < kSlices; ++i)
            m_Slices.push_back(m_Hierarchy->CreateObject<CSwapElementsObject>("Slice" + std::to_string(i), m_Game));
        m_Ready = Engine() && Bare() && std::fabs(m_EngineSum - m_BareSum) < 1e-2;
    }
    ~CSliceAnimate()
    {
        m_Slices.clear();
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CSliceAnimate(const CSliceAnimate&) = delete;
    CSliceAnimate& operator=(const CSliceAnimate&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (const std::shared_ptr<CSwapElementsObject>& slice : m_Slices)
        {
            slice->SetDestRotation(0.0f);
            slice->SetRotation(kSliceStart);
        }
        int moving = 0;
        for (int frame = 0; frame < kSliceFrames; ++frame)
            for (const std::shared_ptr<CSwapElementsObject>& slice : m_Slices)
                moving += slice->Animate(kSliceFrame) ? 1 : 0;
        m_EngineSum = 0.0;
        for (const std::shared_ptr<CSwapElementsObject>& slice : m_Slices)
            m_EngineSum += slice->GetRotation();
        benchmark::DoNotOptimize(moving);
        return moving == kSlices * kSliceFrames;
    }
    bool Bare()
    {
        m_Rotations.assign(kSlices, kSliceStart);
        const float turn = CSwapElementsObject::kDefaultTurnSpeed * kSliceFrame;
        for (int frame = 0; frame < kSliceFrames; ++frame)
            for (float& rotation : m_Rotations)
            {
                const float diff = SwapElements::AngleDifference(rotation, 0.0f);
                if (std::fabs(diff) <= turn)
                    rotation = 0.0f;
                else
                    rotation += diff > 0.0f ? turn : -turn;
            }
        m_BareSum = 0.0;
        for (float rotation : m_Rotations)
            m_BareSum += rotation;
        benchmark::DoNotOptimize(m_BareSum);
        return true;
    }

private:
    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CSwapElements> m_Game;
    std::vector<std::shared_ptr<CSwapElementsObject>> m_Slices;
    std::vector<float> m_Rotations;
    double m_EngineSum = 0.0;
    double m_BareSum = 0.0;
    bool m_Ready = false;
};

// ---- SokobanFindPath ------------------------------------------------------------------------------------

constexpr int kSokobanSide = 20;

class CSokobanFindPath
{
public:
    CSokobanFindPath()
    {
        m_Board = m_Hierarchy->CreateObject<CSokobanBoard>("Board", nullptr);
        m_Board->SetWidth(kSokobanSide * 40.0f);
        m_Board->SetHeight(kSokobanSide * 40.0f);
        std::string layout(kSokobanSide + 2, '#');
        for (int y = 0; y < kSokobanSide; ++y)
            layout += "\\n#" + std::string(kSokobanSide, ' ') + "#";
        layout += "\\n" + std::string(kSokobanSide + 2, '#');
        if (std::shared_ptr<IProperty> property = m_Board->GetPropertyByName("Board Layout"))
            property->SetValueFromText(layout.c_str());
        m_Player = m_Hierarchy->CreateObject<CSokobanPlayer>("Figure", m_Board);
        m_Board->Update(0.0f);
        m_Open.assign(kSokobanSide * kSokobanSide, true);
        m_Start = m_Board->FindCell({0, 0});
        m_Ready = m_Engine.IsStarted() && m_Start && m_Board->GetCellCount() == m_Open.size();
        // Both sides find paths of the same length to every cell.
        for (int target = 1; m_Ready && target < kSokobanSide * kSokobanSide; ++target)
        {
            m_Path.clear();
            const auto& to = m_Board->FindCell({target % kSokobanSide, target / kSokobanSide});
            m_Ready = m_Board->FindPath(m_Start, to, m_Path, true) &&
                      static_cast<int>(m_Path.size()) - 1 ==
                          GridSearchSteps(m_Open, kSokobanSide, 0, target, m_Queue, m_Distance);
        }
    }
    ~CSokobanFindPath()
    {
        m_Path.clear();
        m_Start.reset();
        m_Player.reset();
        m_Board.reset();
        m_Hierarchy->Finalize();
    }
    CSokobanFindPath(const CSokobanFindPath&) = delete;
    CSokobanFindPath& operator=(const CSokobanFindPath&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        size_t steps = 0;
        for (int target = 1; target < kSokobanSide * kSokobanSide; ++target)
        {
            m_Path.clear();
            m_Board->FindPath(m_Start, m_Board->FindCell({target % kSokobanSide, target / kSokobanSide}), m_Path, true);
            steps += m_Path.size();
        }
        benchmark::DoNotOptimize(steps);
        return steps > 0;
    }
    bool Bare()
    {
        int steps = 0;
        for (int target = 1; target < kSokobanSide * kSokobanSide; ++target)
            steps += GridSearchSteps(m_Open, kSokobanSide, 0, target, m_Queue, m_Distance) + 1;
        benchmark::DoNotOptimize(steps);
        return steps > 0;
    }

private:
    CBenchEngineScope m_Engine{"tovra_bench_sokoban_find_path"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CSokobanBoard> m_Board;
    std::shared_ptr<CSokobanPlayer> m_Player;
    std::shared_ptr<CSokobanCell> m_Start;
    std::vector<std::shared_ptr<CSokobanCell>> m_Path;
    std::vector<bool> m_Open;
    std::vector<int> m_Queue;
    std::vector<int> m_Distance;
    bool m_Ready = false;
};

// ---- The cases ------------------------------------------------------------------------------------------
[[maybe_unused]] const int kPieceHitScan = RegisterPairedCase<CPieceHitScan>("PieceHitScan");
[[maybe_unused]] const int kSwapConnectionsCase = RegisterPairedCase<CSwapConnections>("SwapConnections");
[[maybe_unused]] const int kGearsLabyrinthRoute = RegisterPairedCase<CGearsLabyrinthRoute>("GearsLabyrinthRoute");
[[maybe_unused]] const int kVisitOnceGraphText = RegisterPairedCase<CVisitOnceGraphText>("VisitOnceGraphText");
[[maybe_unused]] const int kTriangleHover = RegisterPairedCase<CTriangleHover>("TriangleHover");
[[maybe_unused]] const int kShapesFitScan = RegisterPairedCase<CShapesFitScan>("ShapesFitScan");
[[maybe_unused]] const int kSliceAnimate = RegisterPairedCase<CSliceAnimate>("SliceAnimate");
[[maybe_unused]] const int kSokobanFindPath = RegisterPairedCase<CSokobanFindPath>("SokobanFindPath");
[[maybe_unused]] const int kCheckConditionsFrames =
    RegisterPairedCase<CCheckConditionsFrames>("CheckConditionsFrames");
} // namespace
} // namespace Tovra::Bench

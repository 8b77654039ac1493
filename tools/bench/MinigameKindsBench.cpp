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
// LaserTrace: the move-mirrors board's laser tracing over a 24 × 24 grid of boxes, an emitter at the start
// of every other row and mirrors that turn each laser down and back right every fourth column (so lasers
// cross, cut each other and continue), traced 100 times a round, beside the same steps (trace, cut, count,
// continue) over plain cells in a vector indexed by column and row: what the boxes, mirrors and the table
// of places cost a trace, which allocates nothing once its lists have grown.
// SokobanFindPath: the sokoban board's path search over a 20 × 20 open board, from the figure in a corner to
// every other cell in turn, beside a plain breadth-first search of the same grid as booleans
// (GridSearchSteps): what the cell look-ups, the threat test of each step and the ordered queue cost a path.
// MahjongMoves: a mahjong board of 144 pieces on five layers (8 x 8, 6 x 6, 6 x 4, 4 x 4 and 2 x 2, centred)
// cleared pair by pair in its dealing order, the move counter and the board's refresh (every piece's look by
// the free-piece rule) after each of the 72 collections, beside the same free tests, pair grouping and a
// colour written per piece over a plain 3-D array of picture numbers: what the pieces as scene objects cost
// the counter and the looks. The engine side also puts its pieces back after the last pair (a restore of the
// grid from their places).
// MatchManyRefill: a 30 x 15 match-many board of four gem kinds emptied and refilled, 600 frames of its tiles
// asking for gems (new ones dropping over the top row, the rest falling into the cells below), beside the
// same refill over a plain grid of ints by cached cell index: what the tiles' cell look-ups, the gem copies
// and the fall cost the board's frames.
// MatchManyFindGroup: the group fill of a 30 x 15 board of one kind from every cell in turn, beside a plain
// flood over an int array with the same order of neighbours: what the tiles, their gems and the template test
// cost a hover or a click.
// MatchManyCrossChain: a CROSS blast chained through ten explosive items standing in a staircase on a 30 x 15
// board of gems (each item in the row or column of the one before), every object of the ten crosses given
// its delay, beside the same walk on a plain grid of ints (a kind, a state and a mark per cell, the delay from
// the cell's distance): what the tiles, the virtual destroy of each piece and the chain's lists cost a blast.
// The engine side puts ten fresh items down and idles its gems before each chain.
// SliderDrag: 10,000 drag updates of an L block (four pieces) on an open 10 × 10 slider board, the pointer
// swinging along the row so that the block crosses cells and stops at the edges, beside the same steps over a
// plain occupancy array (each piece walked each way to the nearest stop, the pivot clamped to the range, the
// pieces moved when the pivot's cell changes): what the cells, the axis rule and the block's transform cost.
// TelescopeFrames: a running spyglass (the second telescope) dragged for 10,000 frames, its pointer swinging
// round the clip window's centre so the view slides every way and is held at its edges, six control points
// asked each frame under the window's centre, beside a bare minigame's frame over the same window, view and
// points with the same steps in plain code (the speed, the view held in the window's cover by clamping, the
// view moved, the points read and tested): what the zones, the cover test and the references cost.
// PanoramaFrames: a running telescope (the first) moving for 10,000 frames by taps round its centre, each tap
// travelling its distance, its panorama held over the window, two scales following and six control points
// asked each frame under the crosshair, beside a bare minigame's frame over the same panorama, scales and
// points with the same steps in plain code: what the references, the boxes and the point tests cost.
// CheckConditionsFrames: a running check-conditions minigame whose list holds 200 variable conditions, none
// of them fulfilled (so every frame asks all of them), given 10,000 frames, beside asking the same 200
// conditions through IsFulfilled directly as often: what the minigame's frame and its list walk cost.
// TableWareFrames: a running table of 200 pieces in the frame's scan (120 right cutlery pieces with their wrong
// twins, 40 plate places and 40 bowl places, in five sets) with eight switched-off positions, given 10,000
// frames (the switched-off step, the win test and the five sets' test), beside a plain loop over the same
// shown, picture and set flags: what the pieces as scene objects cost the table's frame.
// DigitMaskWipe: a 20 × 20 grid wipe mask of 800 × 800 wiped from start to end in 512 frames (its Update
// stepping the wipe over all 400 cells each frame, the widget hiding at the end), beside 512 frames of 400
// plain flag writes from the same corner sums and front: what the cells' drawables cost a wipe.
// MixColorsFind: 10,000 colour look-ups by name on a colour-mixing game of 50 named colours, beside a plain
// loop over the same 50 names: what the list field's walk over the game's children costs a look-up.
// LabyrinthSteps: a circular labyrinth of 8 balls on three rings among 40 marks (blockades and links) given
// 10,000 physics steps, the marks' list read before each ten as a frame does, beside the same steps'
// arithmetic on plain structs (the records of each ball's marks made, sorted and scanned, the rolls, bounces
// and drops): what the scene objects and the marks' list cost. A step takes no memory (CircularLabyrinthTests.cpp holds it to that).
// JigsawWinTest: the jigsaw's win test over 200 pieces, all but the last on their places, asked 1,000 times
// (a frame each), beside a plain loop of the same distance and turn tests over the same places.
// CircuitPowerPass: the circuit's full power pass over a chain of 250 fragments and 250 connectors fed from
// its first fragment (the flood, both commits and the win test), beside a breadth-first search over the same
// chain as index arrays: what the pieces, their weak links and the side rule cost a pass.
// LampsApplyLantern: the lamps board's light of a lantern added and taken away on each of the 900 cells of a
// 30 × 30 board with a wall every seventh tile (four rays each way, the tiles shown and hidden, the win
// test), beside the same rays and test over a plain grid of counts.
// PathpointWalk: 100,000 steps over a loaded graph of 10,000 path points (a ring with a chord from every
// tenth point), each step taking a neighbour by GetConnection, beside the same walk over nodes that hold
// plain pointers to their neighbours: what the references and their checks cost a walk.
// PreyEscape: the catch-prey board's search for the prey's step on a 20 × 20 board walled by a ring of locks
// with one gap, 1,000 searches a round, beside the same breadth-first search over a plain int grid.
// GearTrainFrames: 100 gears on pins in 10 motor trains turned for 10,000 frames of the second gear train,
// beside the same propagation over plain structs and an adjacency array. GearMeshing: the meshing of 200
// gears on a grid rebuilt, beside a bare pairwise loop over plain positions.
// PathStampRedraw: a find-path route of 200 segments, 1,000 stamps, redrawn in place 100 times, beside a plain loop writing
// the same 4,000 vertices, their coordinates and indices: what the drawable's calls cost a redraw.
// CirclesFindElement: the intersecting circles' choice of the ring that takes a pointer, 8 rings of 12 slots
// (two rows of four, each crossing its neighbours) asked for 10,000 points which band holds each and whose
// centre is nearest, beside the same ring test over plain centres and radii: what the references and the
// rings' frames cost a hit test.
// BookShuffle: the book case's deal of a 6 x 6 board of 35 books and a hole (100 legal moves by the
// shuffle's draws, each probing right, up, left and down over the board's blocks), beside 100 plain swaps of
// a random neighbour of the hole on an int grid: what the blocks, their widgets and the probing cost a deal.
// CipherStripScroll: a cipher strip of ten stretched symbols (its symbol size fixed by its layout, kept
// until its textures change) scrolling 10,000 frames, thrown on by a slide whenever it rests, each frame
// moving, decaying, snapping, texturing and laying out its three images, beside the same arithmetic on plain
// floats with the symbol size fixed: what the scene object, its drawables and its events cost a frame.
// DiceLinks: a running dice minigame of 200 six-sided dice paired by 100 links, none of them showing its sum
// (so every frame asks all of them), given 10,000 frames, beside the same sums compared and the good or bad
// picture chosen over plain arrays of values: what the links' references and the minigame's frame cost.
// RingsReshuffle/<n>: the rings minigame's search for a reshuffle's driver set over n rings, ring 2k - 1
// driving ring 2k (every set of up to half the rings is tried before one covers all), beside the same search
// over bit masks in a plain loop.
// MapFootprints: the map walk's render-state pass over a 6 x 5 map with 99 steps walked (its draw orders
// and the placement of its 99 footprints, each turned and scaled onto its cell), 1,000 frames, beside 99
// plain matrix builds of the same transforms a frame into an array: what the drawables cost a frame.
// UntangleCollisions: the untangle net's collision pass over 100 threads on a zigzag of 101 knots, every pair
// tested, beside the same segment test and shared-end rule over plain records: what the threads' ends as
// scene objects cost a pass, which allocates nothing once its list has grown.
// SeparateDrift: 50 floating objects of the separate game drifting for 10,000 frames towards five grouping
// objects within the game area, each frame the drift, the area's push and the overlap test against all the
// others, beside the same arithmetic on plain structs: what the references and the scene positions cost.
// Blocks2PathSearch: the second blocks puzzle's route search (CalculatePath) from a block on a corner of a
// 20 × 20 grid of path points 40 apart to a new target point on every call, beside a plain Dijkstra over index
// arrays with a binary heap and the same whole-unit edge lengths: what the keyed open set, the occupancy test
// and the scene objects cost a route. A search makes no allocation once its tables have grown.
// BeamsTurns: 40 mirrors and 4 sources in a beams box, 10,000 turns of a mirror through the box's
// OnElementRotated, beside the same segment-quad tests and reflections over plain structs; after the warm-up
// a turn makes no beam object.
// MemoGemSteps: 200 loose memo-gate gems thrown about a boundary widget for 10,000 physics steps each (the
// gravity, the edge tests and mirrored bounces, the rest on the floor), beside the same arithmetic on plain
// structs: what the scene objects, the boundary's corners and the position writes cost a step. A step takes
// no memory (MemoGateTests.cpp holds it to that) and checks at most fifty edges.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <climits>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/GameObjects/Conditions/VarCondition.h"
#include "core/Source/Minigames/Beams/BeamsMinigame.h"
#include "core/Source/Minigames/Blocks/CBlocks2Minigame.h"
#include "core/Source/Minigames/Cables/CCables2Minigame.h"
#include "core/Source/Minigames/Cables/CPhysicsCableObject.h"
#include "core/Source/Minigames/CheckConditions/CCheckConditionsMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/CTelescopeMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/CTelescopeMinigame2.h"
#include "core/Source/Minigames/Cipher/CipherSlideField2.h"
#include "core/Source/Minigames/Circuit/CCircuitMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/Gears/CGears2Minigame.h"
#include "core/Source/Minigames/GearsLabyrinth/GearsLabyrinth2.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Inventory/CItemBox.h"
#include "core/Source/Minigames/MinigamesPart1/CBatteryMinigame.h"
#include "core/Source/Minigames/MinigamesPart1/CCatchPreyMinigame.h"
#include "core/Source/Minigames/MinigamesPart1/CCollectMoneyMinigame.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Minigames/MinigamesPart1/CDiceMinigame.h"
#include "core/Source/Minigames/MinigamesPart1/CDigitMask.h"
#include "core/Source/Minigames/MinigamesPart1/CFindPathMinigame.h"
#include "core/Source/Minigames/MoveMirrors/CMoveMirrorsMinigame.h"
#include "core/Source/Minigames/MinigamesPart1/CCircularLabyrinthMG.h"
#include "core/Source/Minigames/MinigamesPart1/CCircularLabyrinthObject.h"
#include "core/Source/Minigames/MinigamesPart1/CJigsawMGPiece.h"
#include "core/Source/Minigames/MinigamesPart1/CJigsawMinigame.h"
#include "core/Source/Minigames/MinigamesPart1/BookCaseMinigame.h"
#include "core/Source/Minigames/MinigamesPart1/IntersectingCirclesMinigame.h"
#include "core/Source/Minigames/MinigamesPart1/MapMinigame.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Minigames/Lamps/LampsMinigame.h"
#include "core/Source/Minigames/Mahjong/CMahjongMinigame.h"
#include "core/Source/Minigames/Mahjong/CMahjongPieceType.h"
#include "core/Source/Minigames/MatchMany/CMMExplosiveItem.h"
#include "core/Source/Minigames/MatchMany/CMMGem.h"
#include "core/Source/Minigames/MatchMany/CMMTile.h"
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"
#include "core/Source/Minigames/MinigamesPart2/CPortalMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/SwitchableMosaicMinigame.h"
#include "core/Source/Minigames/Adder/CAdderElement.h"
#include "core/Source/Minigames/MinigamesPart1/CCheckSolutionMinigame.h"
#include "core/Source/Minigames/Pipes/CPipesMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/MemoGateMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/RingsMG.h"
#include "core/Source/Minigames/MinigamesPart2/CTableWareMinigame.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/Minigames/MinigamesPart2/CSeparateMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/CUntangleMinigame.h"
#include "core/Source/Minigames/MixColors/CMixColorsMinigame.h"
#include "core/Source/Minigames/ShapesFit/ShapesFitMG.h"
#include "core/Source/Minigames/Slider/CSliderBoard.h"
#include "core/Source/Minigames/Sokoban/CSokobanBoard.h"
#include "core/Source/Minigames/SwapElements/CSwapElements.h"
#include "core/Source/Minigames/SwapComplexSymbols/CSwapComplexSymbol.h"
#include "core/Source/Minigames/SwapComplexSymbols/CSwapComplexSymbols.h"
#include "core/Source/Minigames/MinigamesPart2/CReliefMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/CSwapSimilarMinigame.h"
#include "core/Source/Minigames/SwitchTriangles/CSwitchTrianglesMinigame.h"
#include "core/Source/Minigames/VisitOnce/CVisitOnceMGSlot.h"
#include "core/Source/Minigames/VisitOnce/CVisitOnceMinigame.h"
#include "core/Source/Objects/CNonWideScene2D.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/RTTI/IProperty.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "platform/Source/Host/LowLevelInput.h"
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

// ---- DigitMaskWipe ----------------------------------------------------------------------------------------

constexpr uint32_t kWipeGrid = 20;
constexpr float kWipeSide = 800.0f;
constexpr int kWipeFrames = 512;

class CDigitMaskWipe
{
public:
    CDigitMaskWipe()
    {
        m_Mask = m_Hierarchy->CreateObject<CDigitMask>("DustyWindow", nullptr);
        m_Mask->SetWidth(kWipeSide);
        m_Mask->SetHeight(kWipeSide);
        m_Mask->SetAnimTime(1.0f);
        m_Mask->SetGrid(kWipeGrid, kWipeGrid);
        const float cell = kWipeSide / static_cast<float>(kWipeGrid);
        for (uint32_t i = 0; i < kWipeGrid * kWipeGrid; ++i)
            m_Corners.push_back(static_cast<float>(i % kWipeGrid) * cell + static_cast<float>(i / kWipeGrid) * cell);
        m_Shown.assign(m_Corners.size(), 1);
        m_Ready = m_Mask->GetCells().size() == m_Corners.size() && Agree();
    }
    ~CDigitMaskWipe()
    {
        m_Mask.reset();
        m_Hierarchy->Finalize();
    }
    CDigitMaskWipe(const CDigitMaskWipe&) = delete;
    CDigitMaskWipe& operator=(const CDigitMaskWipe&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        m_Mask->StartAnimation();
        for (int frame = 0; frame < kWipeFrames; ++frame)
            m_Mask->Update(kWipeFrame);
        const bool ended = !m_Mask->IsVisible();
        m_Mask->SetVisible(true);
        return ended;
    }
    bool Bare()
    {
        float remaining = 1.0f;
        for (int frame = 0; frame < kWipeFrames; ++frame)
            BareFrame(remaining);
        benchmark::DoNotOptimize(m_Shown.data());
        return remaining <= 0.0f;
    }

private:
    static constexpr float kWipeFrame = 1.0f / static_cast<float>(kWipeFrames);

    void BareFrame(float& remaining)
    {
        remaining = std::max(0.0f, remaining - kWipeFrame);
        const float threshold = 2.0f * kWipeSide * (1.0f - remaining);
        for (size_t i = 0; i < m_Corners.size(); ++i)
            m_Shown[i] = m_Corners[i] >= threshold ? 1 : 0;
    }
    // Frame by frame, the cells the mask draws are the flags the bare side sets.
    bool Agree()
    {
        m_Mask->StartAnimation();
        float remaining = 1.0f;
        for (int frame = 0; frame + 1 < kWipeFrames; ++frame)
        {
            m_Mask->Update(kWipeFrame);
            BareFrame(remaining);
            for (size_t i = 0; i < m_Corners.size(); ++i)
            {
                if (m_Mask->GetCells()[i]->IsVisible() != (m_Shown[i] != 0))
                    return false;
            }
        }
        m_Mask->FastForward();
        m_Mask->SetVisible(true);
        return true;
    }

    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CDigitMask> m_Mask;
    std::vector<float> m_Corners;
    std::vector<uint8_t> m_Shown;
    bool m_Ready = false;
};

// ---- LaserTrace -------------------------------------------------------------------------------------------

constexpr int32_t kLaserSide = 24;
constexpr int kLaserTraces = 100;

class CLaserTrace
{
public:
    using SPoint = MoveMirrors::SBoardPoint;

    CLaserTrace()
    {
        m_Game = m_Hierarchy->CreateObject<CMoveMirrorsMinigame>("Mirrors", nullptr);
        for (const char* side : {"Board width", "Board height"})
            m_Game->GetPropertyByName(side)->SetValueFromText(std::to_string(kLaserSide).c_str());
        m_Cells.resize(static_cast<size_t>(kLaserSide * kLaserSide));
        for (int32_t y = 0; y < kLaserSide; ++y)
        {
            for (int32_t x = 0; x < kLaserSide; ++x)
            {
                auto box = m_Hierarchy->CreateObject<CMoveMirrorsMGBox>(
                    "Box_" + std::to_string(x) + "_" + std::to_string(y), m_Game);
                box->SetBoardPosition(SPoint{x, y});
                SBareBox& bare = m_BareBoxes.emplace_back();
                bare.m_At = SPoint{x, y};
                if (x == 0 && y % 2 == 0)
                {
                    box->SetEmiterInBox(
                        m_Hierarchy->CreateObject<CMoveMirrorsMGEmiter>("E" + std::to_string(y), m_Game));
                    bare.m_Emiter = true;
                }
                else if (x % 4 == 3 && y % 2 == 0 && y + 1 < kLaserSide)
                {
                    AddMirror(*box, bare, {false, true, true, false});
                }
                else if (x % 4 == 3 && y % 2 == 1)
                {
                    AddMirror(*box, bare, {true, false, true, true});
                }
            }
        }
        m_Game->InitializeGame();
        m_Ready = Engine() && Bare() && SamePaths();
    }
    ~CLaserTrace()
    {
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CLaserTrace(const CLaserTrace&) = delete;
    CLaserTrace& operator=(const CLaserTrace&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int i = 0; i < kLaserTraces; ++i)
            m_Game->TraceLasers();
        benchmark::DoNotOptimize(m_Game->GetLaserPaths().data());
        return !m_Game->GetLaserPaths().empty();
    }
    bool Bare()
    {
        for (int i = 0; i < kLaserTraces; ++i)
            BareTrace();
        benchmark::DoNotOptimize(m_BarePaths.data());
        return m_BarePathCount > 0;
    }

private:
    struct SSides
    {
        bool top;
        bool bottom;
        bool left;
        bool right;
    };
    // The board as plain records, read again by every bare trace as the engine reads its boxes.
    struct SBareBox
    {
        SPoint m_At;
        int32_t m_Mirror = -1;
        bool m_Emiter = false;
    };
    struct SBareMirror
    {
        SSides m_Sides{};
        bool m_Lifted = false;
    };
    struct SCell
    {
        bool m_Blocks = false;
        bool m_Mirror = false;
        SSides m_Sides{};
        bool m_Laser = false;
        uint8_t m_Turns = 0;
        uint32_t m_TurnMark = 0;
        int32_t m_Visits = 0;
    };

    void AddMirror(CMoveMirrorsMGBox& box, SBareBox& bare, SSides sides)
    {
        auto mirror = m_Hierarchy->CreateObject<CMoveMirrorsMGMirror>("M" + std::to_string(m_Mirrors++), m_Game);
        mirror->SetReflectingSides(sides.top, sides.bottom, sides.left, sides.right);
        box.SetMirrorInBox(mirror);
        bare.m_Mirror = static_cast<int32_t>(m_BareMirrors.size());
        m_BareMirrors.push_back(SBareMirror{sides, false});
    }

    static SPoint Step(int32_t d)
    {
        static const SPoint steps[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {0, 0}};
        return steps[d < 0 || d > 4 ? 4 : d];
    }
    static SPoint Toward(const SPoint& a, const SPoint& b)
    {
        if (a.x == b.x && a.y != b.y)
            return {0, b.y > a.y ? 1 : -1};
        if (a.y == b.y && a.x != b.x)
            return {b.x > a.x ? 1 : -1, 0};
        return {0, 0};
    }
    static int32_t DirectionOf(const SPoint& s)
    {
        for (int32_t d = 0; d < 4; ++d)
        {
            if (Step(d) == s)
                return d;
        }
        return 4;
    }
    SCell* CellAt(const SPoint& p)
    {
        if (p.x < 0 || p.y < 0 || p.x >= kLaserSide || p.y >= kLaserSide)
            return nullptr;
        return &m_Cells[static_cast<size_t>(p.x + p.y * kLaserSide)];
    }
    static bool Reflects(const SSides& s, int32_t d)
    {
        return d == 0 ? s.bottom : d == 1 ? s.top : d == 2 ? s.right : d == 3 ? s.left : false;
    }
    static int32_t Reflected(const SSides& s, int32_t d)
    {
        if (s.top && d != 1)
            return 0;
        if (s.bottom && d != 0)
            return 1;
        if (s.left && d != 3)
            return 2;
        if (s.right && d != 2)
            return 3;
        return 4;
    }
    void BareTraceInto(std::vector<SPoint>& path, SPoint p, int32_t d)
    {
        ++m_TraceMark;
        for (;;)
        {
            if (d < 0 || d > 3)
            {
                path.push_back(p);
                return;
            }
            const SPoint s = Step(d);
            SCell* stop = nullptr;
            SPoint q = p;
            for (;;)
            {
                q = SPoint{p.x + s.x, p.y + s.y};
                SCell* cell = CellAt(q);
                if (cell == nullptr)
                    break;
                if (cell->m_Blocks || cell->m_Laser)
                {
                    stop = cell;
                    break;
                }
                cell->m_Laser = true;
                p = q;
            }
            if (stop == nullptr)
            {
                path.push_back(p);
                return;
            }
            path.push_back(q);
            if (stop->m_Laser || !stop->m_Mirror || !Reflects(stop->m_Sides, d))
                return;
            const int32_t turned = Reflected(stop->m_Sides, d);
            if (stop->m_TurnMark != m_TraceMark)
            {
                stop->m_TurnMark = m_TraceMark;
                stop->m_Turns = 0;
            }
            const uint8_t bit = static_cast<uint8_t>(1u << (turned & 3));
            if (turned == 4 || (stop->m_Turns & bit) != 0)
                return;
            stop->m_Turns |= bit;
            p = q;
            d = turned;
        }
    }
    void BareTrace()
    {
        m_Cells.assign(m_Cells.size(), SCell{});
        m_BareEmiters.clear();
        for (const SBareBox& box : m_BareBoxes)
        {
            SCell& cell = m_Cells[static_cast<size_t>(box.m_At.x + box.m_At.y * kLaserSide)];
            const SBareMirror* mirror =
                box.m_Mirror >= 0 ? &m_BareMirrors[static_cast<size_t>(box.m_Mirror)] : nullptr;
            cell.m_Mirror = mirror != nullptr;
            cell.m_Sides = mirror != nullptr ? mirror->m_Sides : SSides{};
            cell.m_Blocks = box.m_Emiter || (mirror != nullptr && !mirror->m_Lifted);
            if (box.m_Emiter)
                m_BareEmiters.push_back(box.m_At);
        }
        m_BarePathCount = 0;
        for (const SPoint& at : m_BareEmiters)
        {
            if (m_BarePathCount == m_BarePaths.size())
                m_BarePaths.emplace_back();
            std::vector<SPoint>& path = m_BarePaths[m_BarePathCount++];
            path.clear();
            path.push_back(at);
            BareTraceInto(path, at, 3);
        }
        for (size_t i = 0; i < m_BarePathCount; ++i)
        {
            const SPoint e = m_BarePaths[i].back();
            for (size_t j = 0; j < m_BarePathCount; ++j)
            {
                std::vector<SPoint>& other = m_BarePaths[j];
                for (size_t k = 1; j != i && k < other.size(); ++k)
                {
                    const SPoint a = other[k - 1];
                    const SPoint b = other[k];
                    const bool on = (e.x - a.x) * (b.y - a.y) == (b.x - a.x) * (e.y - a.y) &&
                                    std::min(a.x, b.x) <= e.x && e.x <= std::max(a.x, b.x) &&
                                    std::min(a.y, b.y) <= e.y && e.y <= std::max(a.y, b.y);
                    if (on && !(e == a) && !(e == b))
                    {
                        other.resize(k + 1);
                        other[k] = e;
                        break;
                    }
                }
            }
        }
        for (SCell& cell : m_Cells)
        {
            cell.m_Laser = false;
            cell.m_Visits = 0;
        }
        for (size_t i = 0; i < m_BarePathCount; ++i)
        {
            const std::vector<SPoint>& path = m_BarePaths[i];
            for (size_t k = 1; k < path.size(); ++k)
            {
                const SPoint s = Toward(path[k - 1], path[k]);
                for (SPoint c = path[k - 1];; c = SPoint{c.x + s.x, c.y + s.y})
                {
                    SCell* cell = CellAt(c);
                    if (cell == nullptr)
                        break;
                    cell->m_Laser = true;
                    if (c == path[k] || s == SPoint{0, 0})
                        break;
                    ++cell->m_Visits;
                }
            }
            if (SCell* end = CellAt(path.back()))
                ++end->m_Visits;
        }
        for (size_t i = 0; i < m_BarePathCount; ++i)
        {
            std::vector<SPoint>& path = m_BarePaths[i];
            const SPoint e = path.back();
            const SPoint f = path[path.size() - 2];
            SCell* cell = CellAt(e);
            if (cell == nullptr || cell->m_Visits >= 2 || cell->m_Blocks)
                continue;
            cell->m_Laser = false;
            path.pop_back();
            const SPoint back = Toward(e, f);
            BareTraceInto(path, SPoint{e.x + back.x, e.y + back.y}, DirectionOf(Toward(f, e)));
        }
    }
    bool SamePaths() const
    {
        const auto paths = m_Game->GetLaserPaths();
        if (paths.size() != m_BarePathCount)
            return false;
        for (size_t i = 0; i < m_BarePathCount; ++i)
        {
            if (paths[i].m_Points != m_BarePaths[i])
                return false;
        }
        return true;
    }

    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CMoveMirrorsMinigame> m_Game;
    int m_Mirrors = 0;
    std::vector<SBareBox> m_BareBoxes;
    std::vector<SBareMirror> m_BareMirrors;
    std::vector<SCell> m_Cells;
    std::vector<SPoint> m_BareEmiters;
    std::vector<std::vector<SPoint>> m_BarePaths;
    size_t m_BarePathCount = 0;
    uint32_t m_TraceMark = 0;
    bool m_Ready = false;
};

// ---- LabyrinthSteps and JigsawWinTest -----------------------------------------------------------------------

constexpr int kLabyrinthBalls = 8;
constexpr int kLabyrinthMarks = 40;
constexpr int kLabyrinthFrames = 1000;
constexpr int kLabyrinthStepsAFrame = 10;
constexpr float kBenchTwoPi = 6.2831855f;

// A ball as plain numbers, moved by the same rules as the engine's ball on a board that does not turn.
struct SBareBall
{
    int32_t m_Ring = 0;
    int32_t m_Target = 0;
    float m_Angle = 0.0f;
    float m_Radius = 100.0f;
    float m_Speed = 0.0f;
    float m_SavedRadius = 100.0f;
    float m_TargetRadius = 100.0f;
    bool m_InTransition = false;
};

class CLabyrinthSteps
{
public:
    CLabyrinthSteps()
    {
        m_Game = m_Hierarchy->CreateObject<CCircularLabyrinthMG>("Labyrinth", nullptr);
        auto list = m_Hierarchy->CreateObject<CHierarchyObject>("Blockades", m_Game);
        for (int i = 0; i < kLabyrinthMarks; ++i)
        {
            const float angle = 0.157f * static_cast<float>(i);
            const int32_t ring = i % 3;
            SLabyrinthMark mark;
            mark.m_Angle = angle;
            if (i % 4 == 0)
            {
                auto link = m_Hierarchy->CreateObject<CCircularLabyrinthLink>("Link" + std::to_string(i), list);
                link->SetAngle(angle);
                link->SetWidth(0.3f);
                link->SetRings(ring, ring + 1);
                mark = {angle, 0.3f, ring, ring + 1, CCircularLabyrinthObject::KIND_LINK, 0};
            }
            else
            {
                auto blockade = m_Hierarchy->CreateObject<CCircularLabyrinthBlockade>("Stop" + std::to_string(i), list);
                blockade->SetAngle(angle);
                blockade->SetWidth(0.05f);
                blockade->SetRingNumber(ring);
                mark = {angle, 0.05f, ring, ring, CCircularLabyrinthObject::KIND_BLOCKADE, 0};
            }
            m_BareMarks.push_back(mark);
        }
        for (int i = 0; i < kLabyrinthBalls; ++i)
        {
            auto ball = m_Hierarchy->CreateObject<CCircularLabyrinthBall>("Ball" + std::to_string(i), m_Game);
            ball->SetWidth(20.0f);
            ball->SetHeight(20.0f);
            m_Balls.push_back(ball);
        }
        m_Game->OnLoad();
        m_Records.reserve(m_BareMarks.size() * 5);
        m_Ready = Engine() && Bare();
        for (int i = 0; i < kLabyrinthBalls && m_Ready; ++i)
            m_Ready = std::fabs(m_Balls[i]->GetBallAngle() - m_Bare[i].m_Angle) < 1e-3f &&
                      m_Balls[i]->GetCurrentRing() == m_Bare[i].m_Ring;
    }
    ~CLabyrinthSteps()
    {
        m_Balls.clear();
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CLabyrinthSteps(const CLabyrinthSteps&) = delete;
    CLabyrinthSteps& operator=(const CLabyrinthSteps&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int i = 0; i < kLabyrinthBalls; ++i)
        {
            CCircularLabyrinthBall& ball = *m_Balls[i];
            ball.SetCurrentRing(i % 3);
            ball.SetBallAngle(0.7f * static_cast<float>(i) + 0.05f);
            ball.SaveStart();
            ball.Reset(*m_Game);
        }
        // A frame's steps as the frame runs them: the marks read, then ten steps.
        for (int frame = 0; frame < kLabyrinthFrames; ++frame)
        {
            m_Game->RefreshMarks();
            for (int step = 0; step < kLabyrinthStepsAFrame; ++step)
                m_Game->BallsStep(CCircularLabyrinthMG::kStepSeconds);
        }
        benchmark::DoNotOptimize(m_Balls.front()->GetBallAngle());
        return true;
    }
    bool Bare()
    {
        m_Bare.assign(kLabyrinthBalls, SBareBall{});
        for (int i = 0; i < kLabyrinthBalls; ++i)
        {
            SBareBall& ball = m_Bare[static_cast<size_t>(i)];
            ball.m_Ring = ball.m_Target = i % 3;
            ball.m_Angle = 0.7f * static_cast<float>(i) + 0.05f;
            ball.m_Radius = ball.m_SavedRadius = ball.m_TargetRadius = RingRadius(i % 3);
        }
        for (int step = 0; step < kLabyrinthFrames * kLabyrinthStepsAFrame; ++step)
            for (SBareBall& ball : m_Bare)
                Step(ball);
        benchmark::DoNotOptimize(m_Bare.front().m_Angle);
        return true;
    }

private:
    static float RingRadius(int32_t ring) { return 100.0f + 30.0f * static_cast<float>(std::max(ring, 0)); }
    static bool Through(const SBareBall& ball, const SLabyrinthMark& link)
    {
        float x = std::sin(link.m_Angle);
        float y = -std::cos(link.m_Angle);
        if (link.m_ToRing < ball.m_Ring)
        {
            x = -x;
            y = -y;
        }
        return 10.0f * y >= 0.0f;
    }
    void Records(const SBareBall& ball)
    {
        m_Records.clear();
        int32_t order = 0;
        for (const SLabyrinthMark& mark : m_BareMarks)
        {
            const bool current = mark.m_FromRing == ball.m_Ring || mark.m_ToRing == ball.m_Ring;
            const bool target = mark.m_FromRing == ball.m_Target || mark.m_ToRing == ball.m_Target;
            if (ball.m_InTransition ? !(mark.m_Kind == CCircularLabyrinthObject::KIND_BLOCKADE && (current || target))
                                    : !current)
                continue;
            SLabyrinthMark record = mark;
            if (mark.m_Kind == CCircularLabyrinthObject::KIND_LINK && mark.m_FromRing != ball.m_Ring)
                std::swap(record.m_FromRing, record.m_ToRing);
            const float centre = std::fmod(mark.m_Angle, kBenchTwoPi);
            for (int turn = -2; turn <= 2; ++turn)
            {
                record.m_Angle = centre + static_cast<float>(turn) * kBenchTwoPi;
                record.m_Order = order++;
                m_Records.push_back(record);
            }
        }
        std::sort(m_Records.begin(), m_Records.end(), [](const SLabyrinthMark& a, const SLabyrinthMark& b)
                  { return a.m_Angle < b.m_Angle || (!(b.m_Angle < a.m_Angle) && a.m_Order < b.m_Order); });
    }
    void Step(SBareBall& ball)
    {
        Records(ball);
        const float dt = CCircularLabyrinthMG::kStepSeconds;
        const float h = std::min((20.0f / 2.0f) / ball.m_Radius, 1000.0f);
        if (ball.m_InTransition)
        {
            ball.m_Speed = (10.0f * -std::cos(ball.m_Angle) * dt * 100.0f + ball.m_Speed) * 0.98f;
            const bool savedLower = ball.m_SavedRadius <= ball.m_TargetRadius;
            const float lower = savedLower ? ball.m_SavedRadius : ball.m_TargetRadius;
            const float upper = savedLower ? ball.m_TargetRadius : ball.m_SavedRadius;
            const float next = ball.m_Radius + dt * ball.m_Speed;
            if (lower <= next && next <= upper)
            {
                ball.m_Radius = next;
                return;
            }
            const bool atLower = next < lower;
            ball.m_Ring = ball.m_Target = atLower ? (savedLower ? ball.m_Ring : ball.m_Target)
                                                  : (savedLower ? ball.m_Target : ball.m_Ring);
            ball.m_Radius = atLower ? lower : upper;
            ball.m_InTransition = false;
            ball.m_Speed = 0.0f;
            const float arrived = std::min((20.0f / 2.0f) / ball.m_Radius, 1000.0f);
            for (const SLabyrinthMark& mark : m_Records)
            {
                if (mark.m_Kind != CCircularLabyrinthObject::KIND_BLOCKADE || mark.m_FromRing != ball.m_Ring)
                    continue;
                const float s = std::min(std::max(mark.m_Width / 2.0f + arrived, 0.0f), 1000.0f);
                if (mark.m_Angle - s <= ball.m_Angle && ball.m_Angle <= mark.m_Angle + s)
                {
                    ball.m_Angle = ball.m_Angle <= mark.m_Angle ? mark.m_Angle - s - 0.1f * arrived
                                                                : mark.m_Angle + s + 0.1f * arrived;
                    break;
                }
            }
            return;
        }
        float v = (10.0f * std::sin(ball.m_Angle) * dt * 100.0f + ball.m_Speed) * 0.98f;
        float theta = ball.m_Angle;
        float from = theta;
        theta += v * dt / ball.m_Radius;
        ball.m_Radius = RingRadius(ball.m_Ring);
        for (int pass = 0; pass < 100; ++pass)
        {
            bool bounced = false;
            bool entered = false;
            const bool up = theta > from;
            const float lo = std::min(theta, from);
            const float hi = std::max(theta, from);
            const size_t count = m_Records.size();
            for (size_t n = 0; n < count && !bounced && !entered; ++n)
            {
                const SLabyrinthMark& mark = m_Records[up ? n : count - 1 - n];
                const float a = mark.m_Angle;
                if (mark.m_Kind == CCircularLabyrinthObject::KIND_LINK)
                {
                    const float s = std::min(std::max(mark.m_Width / 2.0f - h, 0.0f), 1000.0f);
                    if (!(lo - s <= a && a <= hi + s) || !(std::fabs(v) < 200.0f) || !Through(ball, mark))
                        continue;
                    if (theta < a - mark.m_Width / 2.0f || theta > a + mark.m_Width / 2.0f)
                        theta = a;
                    v = mark.m_ToRing < ball.m_Ring ? -0.25f * std::fabs(v) : 0.25f * std::fabs(v);
                    ball.m_Target = mark.m_ToRing;
                    ball.m_SavedRadius = ball.m_Radius;
                    ball.m_TargetRadius = RingRadius(mark.m_ToRing);
                    ball.m_InTransition = true;
                    entered = true;
                }
                else if (mark.m_Kind == CCircularLabyrinthObject::KIND_BLOCKADE)
                {
                    const float s = std::min(std::max(mark.m_Width / 2.0f + h, 0.0f), 1000.0f);
                    if (!(lo - s <= a && a <= hi + s))
                        continue;
                    if (v <= 0.0f)
                    {
                        theta = a + s + 0.005f + (a + s - theta) * 0.6f;
                        from = a + s + 0.02f;
                    }
                    else
                    {
                        theta = a - s - 0.005f - (theta - a + s) * 0.6f;
                        from = a - s - 0.02f;
                    }
                    v = -0.8f * v;
                    bounced = true;
                }
            }
            if (!bounced)
                break;
        }
        ball.m_Speed = v;
        ball.m_Angle = std::fmod(std::fmod(theta, kBenchTwoPi) + kBenchTwoPi, kBenchTwoPi);
    }

    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CCircularLabyrinthMG> m_Game;
    std::vector<std::shared_ptr<CCircularLabyrinthBall>> m_Balls;
    std::vector<SLabyrinthMark> m_BareMarks;
    std::vector<SLabyrinthMark> m_Records;
    std::vector<SBareBall> m_Bare;
    bool m_Ready = false;
};

constexpr int kJigsawPieces = 200;
constexpr int kJigsawFrames = 1000;

// A piece as plain numbers: where it stands, its place and the two turns.
struct SBarePiece
{
    vec2 m_At;
    vec2 m_Place;
    float m_Turn = 0.0f;
    float m_PlaceTurn = 0.0f;
};

class CJigsawWinTest
{
public:
    CJigsawWinTest()
    {
        m_Game = m_Hierarchy->CreateObject<CJigsawMinigame>("Jigsaw", nullptr);
        auto board = m_Hierarchy->CreateObject<CPanel>("Board", m_Game);
        m_Game->SetBlocksWidget(board);
        m_Game->SetRandomize(false);
        for (int i = 0; i < kJigsawPieces; ++i)
        {
            auto piece = m_Hierarchy->CreateObject<CJigsawMGPiece>("P" + std::to_string(i), board);
            const vec2 place{static_cast<float>(i % 20) * 50.0f, static_cast<float>(i / 20) * 50.0f};
            // The last lies two units off: every piece is asked, and the game does not end.
            const vec2 at = i + 1 == kJigsawPieces ? place + vec2{2.0f, 0.0f} : place;
            const float turn = 1.5707964f * static_cast<float>(i % 4);
            piece->SetCorrectPlacement(place, turn);
            piece->SetPosition(at);
            piece->SetRotation(turn + (i % 2 == 0 ? 6.2831855f : 0.0f));
            m_BarePieces.push_back(SBarePiece{at, place, piece->GetRotation(), turn});
        }
        m_Game->LaunchGame();
        m_Ready = m_Engine.IsStarted() && m_Game->GetPieces().size() == static_cast<size_t>(kJigsawPieces) &&
                  Engine() && Bare() && m_EngineCount == m_BareCount;
    }
    ~CJigsawWinTest()
    {
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CJigsawWinTest(const CJigsawWinTest&) = delete;
    CJigsawWinTest& operator=(const CJigsawWinTest&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        m_EngineCount = 0;
        for (int frame = 0; frame < kJigsawFrames; ++frame)
            m_EngineCount += m_Game->AreAllBlocksPlaced() ? 1 : 0;
        benchmark::DoNotOptimize(m_EngineCount);
        return true;
    }
    bool Bare()
    {
        m_BareCount = 0;
        for (int frame = 0; frame < kJigsawFrames; ++frame)
        {
            bool all = true;
            for (const SBarePiece& piece : m_BarePieces)
            {
                const vec2 d = piece.m_At - piece.m_Place;
                if (!(std::sqrt(d.x * d.x + d.y * d.y) <= 1.0f))
                {
                    all = false;
                    break;
                }
                const float a = std::fmod(std::fmod(piece.m_PlaceTurn, kBenchTwoPi) + kBenchTwoPi, kBenchTwoPi);
                const float b = std::fmod(std::fmod(piece.m_Turn, kBenchTwoPi) + kBenchTwoPi, kBenchTwoPi);
                float diff = std::fabs(b - a);
                if (diff > 3.1415927f)
                    diff = kBenchTwoPi - diff;
                if (!(diff <= 3.1415927f / 180.0f))
                {
                    all = false;
                    break;
                }
            }
            m_BareCount += all ? 1 : 0;
        }
        benchmark::DoNotOptimize(m_BareCount);
        return true;
    }

private:
    CBenchEngineScope m_Engine{"tovra_bench_jigsaw_win_test"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CJigsawMinigame> m_Game;
    std::vector<SBarePiece> m_BarePieces;
    int64_t m_EngineCount = -1;
    int64_t m_BareCount = -2;
    bool m_Ready = false;
};

// ---- CircuitPowerPass -------------------------------------------------------------------------------------

constexpr int kCircuitLinks = 250;

class CCircuitPowerPass
{
public:
    CCircuitPowerPass()
    {
        m_Game = m_Hierarchy->CreateObject<CCircuitMinigame>("Circuit", nullptr);
        std::vector<std::shared_ptr<CCircuitFragment>> fragments;
        for (int i = 0; i < kCircuitLinks; ++i)
            fragments.push_back(
                m_Hierarchy->CreateObject<CCircuitFragment>(std::string("F").append(std::to_string(i)), m_Game));
        fragments.front()->SetPowerSource(true);
        // A target no connector reaches: every pass runs the win test to its end and never finishes.
        m_Game->AddTarget(m_Hierarchy->CreateObject<CCircuitFragment>("Far", m_Game));
        for (int i = 0; i < kCircuitLinks; ++i)
        {
            auto connector =
                m_Hierarchy->CreateObject<CCircuitConnector>(std::string("C").append(std::to_string(i)), m_Game);
            connector->SetNeighbour(CCircuitConnector::kLeft, fragments[static_cast<size_t>(i)]);
            if (i + 1 < kCircuitLinks)
                connector->SetNeighbour(CCircuitConnector::kRight, fragments[static_cast<size_t>(i) + 1]);
            connector->SetFlow(CCircuitConnector::kLeft, true);
            connector->SetFlow(CCircuitConnector::kRight, true);
            m_Connectors.push_back(connector);
        }
        for (const auto& fragment : fragments)
            fragment->OnLoad();
        for (const auto& connector : m_Connectors)
            connector->OnLoad();
        m_Game->InitializeGame();
        m_Fragments = fragments;
        // The bare chain: fragment i links to connector i - 1 and i, connector i to fragments i and i + 1.
        m_Ready = m_Engine.IsStarted() && Engine() && Bare() && m_EngineCount == m_BareCount &&
                  m_BareCount == 2 * kCircuitLinks - 1;
    }
    ~CCircuitPowerPass()
    {
        m_Connectors.clear();
        m_Fragments.clear();
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CCircuitPowerPass(const CCircuitPowerPass&) = delete;
    CCircuitPowerPass& operator=(const CCircuitPowerPass&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        m_Game->UpdatePower();
        m_EngineCount = 0;
        for (const auto& fragment : m_Fragments)
            m_EngineCount += fragment->IsPowered() ? 1 : 0;
        for (const auto& connector : m_Connectors)
            m_EngineCount += connector->HasPower() ? 1 : 0;
        benchmark::DoNotOptimize(m_EngineCount);
        return true;
    }
    bool Bare()
    {
        m_FragmentLit.assign(kCircuitLinks, 0);
        m_ConnectorLit.assign(kCircuitLinks, 0);
        m_Queue.clear();
        m_Queue.push_back(0);
        m_FragmentLit[0] = 1;
        for (size_t head = 0; head < m_Queue.size(); ++head)
        {
            const int f = m_Queue[head];
            for (int c : {f - 1, f})
            {
                if (c < 0 || c >= kCircuitLinks)
                    continue;
                const int other = c == f ? c + 1 : c;
                if (other >= kCircuitLinks)
                    continue;
                m_ConnectorLit[static_cast<size_t>(c)] = 1;
                if (!m_FragmentLit[static_cast<size_t>(other)])
                {
                    m_FragmentLit[static_cast<size_t>(other)] = 1;
                    m_Queue.push_back(other);
                }
            }
        }
        m_BareCount = 0;
        for (int i = 0; i < kCircuitLinks; ++i)
            m_BareCount += m_FragmentLit[static_cast<size_t>(i)] + m_ConnectorLit[static_cast<size_t>(i)];
        benchmark::DoNotOptimize(m_BareCount);
        return true;
    }

private:
    CBenchEngineScope m_Engine{"tovra_bench_circuit_power"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CCircuitMinigame> m_Game;
    std::vector<std::shared_ptr<CCircuitFragment>> m_Fragments;
    std::vector<std::shared_ptr<CCircuitConnector>> m_Connectors;
    std::vector<uint8_t> m_FragmentLit;
    std::vector<uint8_t> m_ConnectorLit;
    std::vector<int> m_Queue;
    int m_EngineCount = 0;
    int m_BareCount = 0;
    bool m_Ready = false;
};

// ---- LampsApplyLantern ------------------------------------------------------------------------------------

constexpr int kLampsSide = 30;
constexpr int kLampsWallEvery = 7;

class CLampsApplyLantern
{
public:
    CLampsApplyLantern()
    {
        m_Game = m_Hierarchy->CreateObject<CLampsMinigame>("Lamps", nullptr);
        auto tiles = m_Hierarchy->CreateObject<CHierarchyObject2D>("Tiles", m_Game);
        for (int i = 0; i < kLampsSide * kLampsSide; ++i)
        {
            auto tile = m_Hierarchy->CreateObject<CLampsTile>(std::string("T").append(std::to_string(i)), tiles);
            tile->SetPosition(vec2{64.0f * static_cast<float>(i % kLampsSide), 64.0f * static_cast<float>(i / kLampsSide)});
            tile->SetDisabled(i % kLampsWallEvery == 3);
        }
        m_Game->SetContainers(tiles, m_Hierarchy->CreateObject<CHierarchyObject2D>("Lanterns", m_Game),
                              m_Hierarchy->CreateObject<CLampsLantern>("Template", m_Game),
                              m_Hierarchy->CreateObject<CHierarchyObject2D>("Boxes", m_Game));
        m_Game->StartGame();
        m_Walls.resize(static_cast<size_t>(kLampsSide * kLampsSide));
        for (int i = 0; i < kLampsSide * kLampsSide; ++i)
            m_Walls[static_cast<size_t>(i)] = i % kLampsWallEvery == 3 ? 1 : 0;
        m_Counts.assign(m_Walls.size(), 0);
        // Both sides agree on every tile's count with every lantern standing at once.
        bool same = m_Engine.IsStarted() && m_Game->GetBoard().size() == static_cast<size_t>(kLampsSide);
        for (int cell = 0; cell < kLampsSide * kLampsSide && same; ++cell)
        {
            if (m_Walls[static_cast<size_t>(cell)])
                continue;
            m_Game->ApplyLantern(cell % kLampsSide, cell / kLampsSide, true);
            BareApply(cell % kLampsSide, cell / kLampsSide, 1);
        }
        for (int cell = 0; cell < kLampsSide * kLampsSide && same; ++cell)
            same = m_Game->GetBoard()[static_cast<size_t>(cell / kLampsSide)][static_cast<size_t>(cell % kLampsSide)]
                       ->GetLightCount() == m_Counts[static_cast<size_t>(cell)];
        for (int cell = 0; cell < kLampsSide * kLampsSide; ++cell)
        {
            if (m_Walls[static_cast<size_t>(cell)])
                continue;
            m_Game->ApplyLantern(cell % kLampsSide, cell / kLampsSide, false);
            BareApply(cell % kLampsSide, cell / kLampsSide, -1);
        }
        m_Ready = same;
    }
    ~CLampsApplyLantern()
    {
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CLampsApplyLantern(const CLampsApplyLantern&) = delete;
    CLampsApplyLantern& operator=(const CLampsApplyLantern&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int cell = 0; cell < kLampsSide * kLampsSide; ++cell)
        {
            if (m_Walls[static_cast<size_t>(cell)])
                continue;
            m_Game->ApplyLantern(cell % kLampsSide, cell / kLampsSide, true);
            m_Game->ApplyLantern(cell % kLampsSide, cell / kLampsSide, false);
        }
        benchmark::DoNotOptimize(m_Game->GetBoard().front().front()->GetLightCount());
        return true;
    }
    bool Bare()
    {
        for (int cell = 0; cell < kLampsSide * kLampsSide; ++cell)
        {
            if (m_Walls[static_cast<size_t>(cell)])
                continue;
            BareApply(cell % kLampsSide, cell / kLampsSide, 1);
            m_Solved += BareSolved() ? 1 : 0;
            BareApply(cell % kLampsSide, cell / kLampsSide, -1);
        }
        benchmark::DoNotOptimize(m_Counts.data());
        benchmark::DoNotOptimize(m_Solved);
        return true;
    }

private:
    void BareApply(int col, int row, int delta)
    {
        auto at = [this](int c, int r) { return static_cast<size_t>(r * kLampsSide + c); };
        m_Counts[at(col, row)] += delta;
        for (int r = row - 1; r >= 0 && !m_Walls[at(col, r)]; --r)
            m_Counts[at(col, r)] += delta;
        for (int r = row + 1; r < kLampsSide && !m_Walls[at(col, r)]; ++r)
            m_Counts[at(col, r)] += delta;
        for (int c = col - 1; c >= 0 && !m_Walls[at(c, row)]; --c)
            m_Counts[at(c, row)] += delta;
        for (int c = col + 1; c < kLampsSide && !m_Walls[at(c, row)]; ++c)
            m_Counts[at(c, row)] += delta;
    }
    bool BareSolved() const
    {
        for (size_t i = 0; i < m_Counts.size(); ++i)
        {
            if (!m_Walls[i] && m_Counts[i] == 0)
                return false;
        }
        return true;
    }

    CBenchEngineScope m_Engine{"tovra_bench_lamps_apply"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CLampsMinigame> m_Game;
    std::vector<uint8_t> m_Walls;
    std::vector<int32_t> m_Counts;
    int64_t m_Solved = 0;
    bool m_Ready = false;
};

// ---- PathpointWalk ---------------------------------------------------------------------------------------

constexpr int kWalkPoints = 10000;
constexpr int kWalkSteps = 100000;

struct SBareWalkNode
{
    std::vector<SBareWalkNode*> m_Links;
};

class CPathpointWalk
{
public:
    CPathpointWalk()
    {
        for (int i = 0; i < kWalkPoints; ++i)
            m_Points.push_back(m_Hierarchy->CreateObject<CPathpoint>("P" + std::to_string(i), nullptr));
        for (int i = 0; i < kWalkPoints; ++i)
        {
            m_Points[static_cast<size_t>(i)]->LinkTo(m_Points[static_cast<size_t>((i + 1) % kWalkPoints)]);
            if (i % 10 == 0)
                m_Points[static_cast<size_t>(i)]->LinkTo(m_Points[static_cast<size_t>((i + 5000) % kWalkPoints)]);
        }
        for (const std::shared_ptr<CPathpoint>& point : m_Points)
            point->OnLoad();
        // The bare nodes copy the loaded connection lists, so both walks take the same turns.
        m_Bare.resize(m_Points.size());
        for (size_t i = 0; i < m_Points.size(); ++i)
            m_Index[m_Points[i].get()] = i;
        for (size_t i = 0; i < m_Points.size(); ++i)
        {
            for (int32_t c = 0; c < m_Points[i]->GetConnectionCount(); ++c)
                m_Bare[i].m_Links.push_back(&m_Bare[m_Index[m_Points[i]->PeekConnection(c)]]);
        }
        m_Ready = m_Engine.IsStarted() && Engine() && Bare() &&
                  m_Index[m_EngineEnd] == static_cast<size_t>(m_BareEnd - m_Bare.data());
    }
    ~CPathpointWalk()
    {
        m_Points.clear();
        m_Hierarchy->Finalize();
    }
    CPathpointWalk(const CPathpointWalk&) = delete;
    CPathpointWalk& operator=(const CPathpointWalk&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        CPathpoint* at = m_Points.front().get();
        for (int step = 0; step < kWalkSteps; ++step)
        {
            const int32_t count = at->GetConnectionCount();
            std::shared_ptr<CPathpoint> next = at->GetConnection(step % count);
            if (!next)
                return false;
            at = next.get();
        }
        m_EngineEnd = at;
        benchmark::DoNotOptimize(m_EngineEnd);
        return true;
    }
    bool Bare()
    {
        SBareWalkNode* at = &m_Bare.front();
        for (int step = 0; step < kWalkSteps; ++step)
        {
            const auto count = static_cast<int32_t>(at->m_Links.size());
            at = at->m_Links[static_cast<size_t>(step % count)];
        }
        m_BareEnd = at;
        benchmark::DoNotOptimize(m_BareEnd);
        return true;
    }

private:
    CBenchEngineScope m_Engine{"tovra_bench_pathpoint_walk"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::vector<std::shared_ptr<CPathpoint>> m_Points;
    std::vector<SBareWalkNode> m_Bare;
    std::unordered_map<const CPathpoint*, size_t> m_Index;
    CPathpoint* m_EngineEnd = nullptr;
    SBareWalkNode* m_BareEnd = nullptr;
    bool m_Ready = false;
};

// ---- RingsReshuffle -------------------------------------------------------------------------------------

template <int TRings>
class CRingsReshuffle
{
public:
    CRingsReshuffle()
    {
        m_Game = m_Hierarchy->CreateObject<CRingsMinigame>("Rings", nullptr);
        std::string partners;
        for (int i = 0; i + 1 < TRings; i += 2)
        {
            partners += std::to_string(i + 1) + ";" + std::to_string(i + 2) + ";1\\n";
            m_Partner[i] = 1u << (i + 1);
        }
        m_Game->SetPartnersDescription(partners);
        for (int i = 0; i < TRings; ++i)
        {
            auto ring = m_Hierarchy->CreateObject<CMinigameObject>("R" + std::to_string(i), m_Game);
            ring->SetWidth(static_cast<float>(400 - i));
        }
        m_Game->InitializeGame();
        m_Ready = m_Engine.IsStarted() && m_Game->GetRings().size() == static_cast<size_t>(TRings) && Engine() &&
                  Bare() && m_BareDrivers == m_Game->GetReshuffle().size();
    }
    ~CRingsReshuffle()
    {
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CRingsReshuffle(const CRingsReshuffle&) = delete;
    CRingsReshuffle& operator=(const CRingsReshuffle&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        // Each search starts anew: the one before left its animation pending.
        EditFieldText(*m_Game, "Current Reshuffle", "0");
        m_Game->Reshuffle();
        benchmark::DoNotOptimize(m_Game->GetReshuffle().size());
        return !m_Game->GetReshuffle().empty();
    }
    bool Bare()
    {
        m_BareDrivers = 0;
        for (int needed = TRings; needed >= 1 && m_BareDrivers == 0; --needed)
        {
            for (int size = 2; size < TRings && m_BareDrivers == 0; ++size)
            {
                for (uint32_t set = 0; set < (1u << TRings); ++set)
                {
                    if (std::popcount(set) == size && Moved(set) >= needed)
                    {
                        m_BareDrivers = static_cast<size_t>(size);
                        break;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(m_BareDrivers);
        return m_BareDrivers != 0;
    }

private:
    // The rings the drivers with their partners move, each once; -1 when one would move twice.
    int Moved(uint32_t drivers) const
    {
        uint32_t moved = 0;
        for (int i = 0; i < TRings; ++i)
        {
            if ((drivers & (1u << i)) == 0)
                continue;
            const uint32_t mine = (1u << i) | m_Partner[i];
            if ((moved & mine) != 0)
                return -1;
            moved |= mine;
        }
        return std::popcount(moved);
    }
    static void EditFieldText(CRingsMinigame& game, const char* field, const char* value)
    {
        if (std::shared_ptr<IProperty> property = game.GetPropertyByName(field))
            property->SetValueFromText(value);
    }

    CBenchEngineScope m_Engine{"tovra_bench_rings_reshuffle"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CRingsMinigame> m_Game;
    uint32_t m_Partner[TRings] = {};
    size_t m_BareDrivers = 0;
    bool m_Ready = false;
};

template <int... TRings>
int RegisterReshuffleCases(std::integer_sequence<int, TRings...>)
{
    (RegisterPairedCase<CRingsReshuffle<TRings + 3>>(("RingsReshuffle/" + std::to_string(TRings + 3)).c_str()),
     ...);
    return 0;
}

// ---- CirclesFindElement and BookShuffle ---------------------------------------------------------------------

class CCirclesFindElement
{
public:
    static constexpr int kRings = 8;
    static constexpr float kRadius = 100.0f;
    static constexpr float kBand = 20.0f;

    CCirclesFindElement()
    {
        m_Game = m_Hierarchy->CreateObject<CIntersectingCirclesMinigame>("Window", nullptr);
        m_Game->SetRandomizeOnStart(false);
        std::vector<std::shared_ptr<CCirclesMinigameElement>> rings;
        for (int i = 0; i < kRings; ++i)
        {
            auto ring = m_Hierarchy->CreateObject<CCirclesMinigameElement>("R" + std::to_string(i), m_Game);
            const vec2 centre{150.0f + 173.2f * static_cast<float>(i % 4), 150.0f + 173.2f * static_cast<float>(i / 4)};
            ring->SetPosition(centre);
            ring->SetPieceCount(12);
            rings.push_back(ring);
            m_Centres.push_back(centre);
        }
        m_Game->SetCircles(rings);
        m_Game->OnLoad();
        m_Points = BoardPoints(kPoints, 800.0f, 600.0f);
        m_Ready = m_Engine.IsStarted() && Engine() == Bare();
    }
    ~CCirclesFindElement()
    {
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CCirclesFindElement(const CCirclesFindElement&) = delete;
    CCirclesFindElement& operator=(const CCirclesFindElement&) = delete;

    bool Ready() const { return m_Ready; }
    int Engine()
    {
        int hits = 0;
        for (const vec2& p : m_Points)
            hits += m_Game->FindElementAt(p.x, p.y) != nullptr ? 1 : 0;
        benchmark::DoNotOptimize(hits);
        return hits;
    }
    int Bare()
    {
        int hits = 0;
        for (const vec2& p : m_Points)
        {
            int nearest = -1;
            float best = 0.0f;
            for (int i = 0; i < kRings; ++i)
            {
                const vec2 d = p - m_Centres[static_cast<size_t>(i)];
                const float squared = d.x * d.x + d.y * d.y;
                const float distance = std::sqrt(squared);
                if (!(kRadius - kBand < distance && distance < kRadius + kBand))
                    continue;
                if (nearest < 0 || squared < best)
                {
                    nearest = i;
                    best = squared;
                }
            }
            hits += nearest >= 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
        return hits;
    }

private:
    CBenchEngineScope m_Engine{"tovra_bench_circles_find"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CIntersectingCirclesMinigame> m_Game;
    std::vector<vec2> m_Centres;
    std::vector<vec2> m_Points;
    bool m_Ready = false;
};

class CBookShuffle
{
public:
    static constexpr int kSide = 6;

    CBookShuffle()
    {
        m_Game = m_Hierarchy->CreateObject<CBookCaseMinigame>("Shelf", nullptr);
        for (int i = 0; i + 1 < kSide * kSide; ++i)
        {
            auto book = m_Hierarchy->CreateObject<CMinigameObject>("B" + std::to_string(i), m_Game);
            book->SetWidth(60.0f);
            book->SetHeight(100.0f);
            book->SetPosition(vec2{60.0f * static_cast<float>(i % kSide), 100.0f * static_cast<float>(i / kSide)});
        }
        m_Game->InitializeGame();
        m_Grid.resize(kSide * kSide);
        for (int i = 0; i < kSide * kSide; ++i)
            m_Grid[static_cast<size_t>(i)] = i;
        m_Hole = kSide * kSide - 1;
        m_Ready = m_Engine.IsStarted() && m_Game->GetRows().size() == static_cast<size_t>(kSide) &&
                  m_Game->GetRows().back().size() == static_cast<size_t>(kSide) && Engine() && Bare();
    }
    ~CBookShuffle()
    {
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CBookShuffle(const CBookShuffle&) = delete;
    CBookShuffle& operator=(const CBookShuffle&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        m_Game->Shuffle();
        benchmark::DoNotOptimize(m_Game->GetRows().data());
        return true;
    }
    bool Bare()
    {
        int moves = 0;
        for (int attempt = 0; attempt < 1000 && moves < 100; ++attempt)
        {
            const int cell = static_cast<int>(NiloRand() % (kSide * kSide));
            const int row = cell / kSide;
            const int column = cell % kSide;
            if (cell == m_Hole)
                continue;
            const int holeRow = m_Hole / kSide;
            const int holeColumn = m_Hole % kSide;
            if (std::abs(holeRow - row) + std::abs(holeColumn - column) != 1)
                continue;
            std::swap(m_Grid[static_cast<size_t>(cell)], m_Grid[static_cast<size_t>(m_Hole)]);
            m_Hole = cell;
            ++moves;
        }
        benchmark::DoNotOptimize(m_Grid.data());
        return true;
    }

private:
    CBenchEngineScope m_Engine{"tovra_bench_book_shuffle"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CBookCaseMinigame> m_Game;
    std::vector<int> m_Grid;
    int m_Hole = 0;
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

// ---- PreyEscape and PathStampRedraw --------------------------------------------------------------------

constexpr int kPreySide = 20;
constexpr int kPreySearches = 1000;

// The staggered rows' neighbours as offsets, even rows and odd rows.
constexpr int kBareEvenColumn[6] = {-1, 0, 1, 0, -1, -1};
constexpr int kBareOddColumn[6] = {0, 1, 1, 1, 0, -1};
constexpr int kBareRow[6] = {-1, -1, 0, 1, 1, 0};

// Breadth-first search from the prey's cell over free cells (0) of a column-major int grid to the first
// border cell found; the first step of that way, or -1 without one.
int BarePreyStep(const std::vector<int>& cells, int side, int from, std::vector<int>& queue, std::vector<int>& parent)
{
    parent.assign(cells.size(), -2);
    queue.clear();
    queue.push_back(from);
    parent[static_cast<size_t>(from)] = -1;
    for (size_t head = 0; head < queue.size(); ++head)
    {
        const int at = queue[head];
        const int x = at / side;
        const int y = at % side;
        for (int d = 0; d < 6; ++d)
        {
            const int nx = x + ((y % 2) == 1 ? kBareOddColumn[d] : kBareEvenColumn[d]);
            const int ny = y + kBareRow[d];
            if (nx < 0 || ny < 0 || nx >= side || ny >= side)
                continue;
            const int next = nx * side + ny;
            if (cells[static_cast<size_t>(next)] != 0 || parent[static_cast<size_t>(next)] != -2)
                continue;
            parent[static_cast<size_t>(next)] = at;
            queue.push_back(next);
            if (nx == 0 || ny == 0 || nx + 1 == side || ny + 1 == side)
            {
                int step = next;
                while (parent[static_cast<size_t>(step)] != from)
                    step = parent[static_cast<size_t>(step)];
                return step;
            }
        }
    }
    return -1;
}

// The prey's search on a 20 × 20 board walled by a ring of locks with one gap, so that each search crosses
// most of the board, beside the same search over an int grid.
class CPreyEscape
{
public:
    CPreyEscape()
    {
        m_Game = m_Hierarchy->CreateObject<CCatchPreyMinigame>("CatchPrey", nullptr);
        m_Game->SetBoardSize(kPreySide, kPreySide);
        m_Game->SetBlocksLockedAtStart(0);
        m_Game->GenerateBoard();
        m_Cells.assign(kPreySide * kPreySide, 0);
        for (int i = 3; i < kPreySide - 3; ++i)
            for (const auto& [x, y] : {std::pair{i, 3}, std::pair{i, kPreySide - 4}, std::pair{3, i}, std::pair{kPreySide - 4, i}})
                if (!(x == 3 && y == kPreySide / 2))
                {
                    m_Game->GetBlock(x, y)->SetBlockType(1);
                    m_Cells[static_cast<size_t>(x * kPreySide + y)] = 1;
                }
        m_Prey = m_Game->GetPrey();
        m_From = kPreySide / 2 * kPreySide + kPreySide / 2;
        m_Ready = m_Engine.IsStarted() && m_Prey && Engine() && Bare() &&
                  static_cast<int>(m_EngineStep->GetBoardX() * kPreySide + m_EngineStep->GetBoardY()) == m_BareStep;
    }
    ~CPreyEscape()
    {
        m_Prey.reset();
        m_EngineStep.reset();
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CPreyEscape(const CPreyEscape&) = delete;
    CPreyEscape& operator=(const CPreyEscape&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int i = 0; i < kPreySearches; ++i)
            m_EngineStep = m_Game->GetNextRunningBlock(m_Prey);
        benchmark::DoNotOptimize(m_EngineStep.get());
        return m_EngineStep && m_EngineStep != m_Prey;
    }
    bool Bare()
    {
        for (int i = 0; i < kPreySearches; ++i)
            m_BareStep = BarePreyStep(m_Cells, kPreySide, m_From, m_Queue, m_Parent);
        benchmark::DoNotOptimize(m_BareStep);
        return m_BareStep >= 0;
    }

private:
    CBenchEngineScope m_Engine{"tovra_bench_prey_escape"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CCatchPreyMinigame> m_Game;
    std::shared_ptr<CCatchPreyBlock> m_Prey;
    std::shared_ptr<CCatchPreyBlock> m_EngineStep;
    std::vector<int> m_Cells;
    std::vector<int> m_Queue;
    std::vector<int> m_Parent;
    int m_From = 0;
    int m_BareStep = -1;
    bool m_Ready = false;
};

constexpr int kRedrawSegments = 200;
constexpr int kRedrawStampsPerSegment = 5;
constexpr int kRedraws = 100;

// A find-path map's route of 1,000 stamps (200 segments of five) redrawn in place as a drag update redraws it,
// beside a plain loop writing the same 4,000 vertices, their coordinates and 6,000 indices into vectors.
class CPathStampRedraw
{
public:
    CPathStampRedraw()
    {
        m_Game = m_Hierarchy->CreateObject<CFindPathMinigame>("FindPath", nullptr);
        auto stamp = m_Hierarchy->CreateObject<CPanel>("PathStamp", m_Game);
        auto mark = m_Hierarchy->CreateObject<CPanel>("CheckMark", m_Game);
        for (const auto& panel : {stamp, mark})
        {
            panel->SetTexture("stamp.png");
            panel->SetWidth(4.0f);
            panel->SetHeight(4.0f);
        }
        m_Game->SetStampPanels(stamp, mark);
        std::shared_ptr<CPathpoint> last;
        for (int i = 0; i <= kRedrawSegments; ++i)
        {
            auto point = m_Hierarchy->CreateObject<CPathpoint>("P" + std::to_string(i), m_Game);
            point->SetPosition(vec2{20.0f * static_cast<float>(i), 100.0f});
            if (std::shared_ptr<IProperty> special = point->GetPropertyByName("Special pathpoint"))
                special->SetValueFromText("1");
            if (last)
                last->LinkTo(point);
            m_Points.push_back(point);
            last = point;
        }
        for (const auto& point : m_Points)
            point->OnLoad();
        m_Game->OnLoad();
        m_Game->CollectPathpoints();
        m_Game->ShowSolution();
        m_Vertices.reserve(4 * kRedrawSegments * kRedrawStampsPerSegment);
        m_Coords.reserve(8 * kRedrawSegments * kRedrawStampsPerSegment);
        m_Indices.reserve(6 * kRedrawSegments * kRedrawStampsPerSegment);
        const auto* mesh = m_Game->GetPathDrawable() ? dynamic_cast<CGfxMesh2DBase*>(m_Game->GetPathDrawable().get()) : nullptr;
        m_Ready = m_Engine.IsStarted() && mesh != nullptr && Bare() &&
                  mesh->GetMesh().positions.size() == m_Vertices.size();
    }
    ~CPathStampRedraw()
    {
        m_Points.clear();
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CPathStampRedraw(const CPathStampRedraw&) = delete;
    CPathStampRedraw& operator=(const CPathStampRedraw&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int i = 0; i < kRedraws; ++i)
            m_Game->RedrawPath(false);
        return true;
    }
    bool Bare()
    {
        for (int round = 0; round < kRedraws; ++round)
        {
            m_Vertices.clear();
            m_Coords.clear();
            m_Indices.clear();
            for (int s = 0; s < kRedrawSegments; ++s)
            {
                const vec2 a = m_Points[static_cast<size_t>(s)]->GetPosition();
                const vec2 b = m_Points[static_cast<size_t>(s + 1)]->GetPosition();
                const vec2 step = (b - a) * (1.0f / kRedrawStampsPerSegment);
                for (int i = 0; i < kRedrawStampsPerSegment; ++i)
                {
                    const vec2 u = a + step * static_cast<float>(i) - vec2{2.0f, 2.0f};
                    const auto first = static_cast<uint16_t>(m_Vertices.size());
                    m_Vertices.push_back(u);
                    m_Vertices.push_back(vec2{u.x + 4.0f, u.y});
                    m_Vertices.push_back(vec2{u.x, u.y + 4.0f});
                    m_Vertices.push_back(vec2{u.x + 4.0f, u.y + 4.0f});
                    for (const float c : {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f})
                        m_Coords.push_back(c);
                    for (const int k : {0, 1, 3, 0, 3, 2})
                        m_Indices.push_back(static_cast<uint16_t>(first + k));
                }
            }
            benchmark::DoNotOptimize(m_Vertices.data());
        }
        return true;
    }

private:
    CBenchEngineScope m_Engine{"tovra_bench_path_stamp_redraw"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CFindPathMinigame> m_Game;
    std::vector<std::shared_ptr<CPathpoint>> m_Points;
    std::vector<vec2> m_Vertices;
    std::vector<float> m_Coords;
    std::vector<uint16_t> m_Indices;
    bool m_Ready = false;
};

// ---- MahjongMoves ----------------------------------------------------------------------------------------

constexpr int kMahjongColumns = 8;
constexpr int kMahjongRows = 8;
constexpr int kMahjongLayers = 5;

class CMahjongMoves
{
public:
    CMahjongMoves()
    {
        m_Board = m_Hierarchy->CreateObject<CMahjongMinigame>("Board", nullptr);
        auto parent = m_Hierarchy->CreateObject<CHierarchyObject2D>("Pieces", m_Board);
        for (int t = 0; t < 6; ++t)
            m_Hierarchy->CreateObject<CMahjongPieceType>("Type" + std::to_string(t), m_Board)
                ->SetTextures({"picture" + std::to_string(t) + ".png"});
        // Layer sizes, each centred on the 8 x 8 bottom.
        const int sizes[kMahjongLayers][2] = {{8, 8}, {6, 6}, {6, 4}, {4, 4}, {2, 2}};
        std::vector<std::string> layers;
        for (const auto& size : sizes)
        {
            std::string text;
            for (int r = 0; r < kMahjongRows; ++r)
            {
                if (r > 0)
                    text += "\\n";
                for (int c = 0; c < kMahjongColumns; ++c)
                {
                    const int left = (kMahjongColumns - size[0]) / 2;
                    const int top = (kMahjongRows - size[1]) / 2;
                    text += c >= left && c < left + size[0] && r >= top && r < top + size[1] ? 'X' : ' ';
                }
            }
            layers.push_back(text);
        }
        m_Board->SetLevelDescription(layers);
        if (std::shared_ptr<IProperty> property = m_Board->GetPropertyByName("Piece parent"))
            property->SetValueFromText(GuidToString(parent->GetGuid()).c_str());
        NiloSrand(148);
        m_Board->OnLoad();
        for (const auto& entry : m_Board->GetDealOrder())
            if (std::shared_ptr<CMahjongPiece> piece = entry.lock())
                m_Order.push_back(piece);
        // The bare board: a picture number per cell, -1 for none.
        m_Cells.assign(kMahjongLayers * kMahjongRows * kMahjongColumns, -1);
        for (const auto& piece : m_Order)
        {
            const std::string& name = piece->GetTextureName();
            m_OrderCells.push_back(Cell(piece->GetBoardLayer(), piece->GetRow(), piece->GetColumn()));
            m_Cells[static_cast<size_t>(m_OrderCells.back())] = name.empty() ? 0 : name[7] - '0';
        }
        m_Start = m_Cells;
        m_Looks.assign(m_Cells.size(), 0.0f);
        m_Ready = m_Engine.IsStarted() && m_Order.size() == 144 && Agree();
    }
    ~CMahjongMoves()
    {
        m_Order.clear();
        m_Board.reset();
        m_Hierarchy->Finalize();
    }
    CMahjongMoves(const CMahjongMoves&) = delete;
    CMahjongMoves& operator=(const CMahjongMoves&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        int moves = 0;
        for (size_t i = 0; i < m_Order.size(); i += 2)
        {
            m_Order[i]->Collect(nullptr, nullptr);
            m_Order[i + 1]->Collect(nullptr, nullptr);
            moves += m_Board->CountAvailableMoves();
            m_Board->RefreshBoard();
        }
        Reset();
        benchmark::DoNotOptimize(moves);
        return moves > 0;
    }
    bool Bare()
    {
        int moves = 0;
        for (size_t i = 0; i < m_OrderCells.size(); i += 2)
        {
            m_Cells[static_cast<size_t>(m_OrderCells[i])] = -1;
            m_Cells[static_cast<size_t>(m_OrderCells[i + 1])] = -1;
            moves += BareMoves();
            BareRefresh();
        }
        m_Cells = m_Start;
        benchmark::DoNotOptimize(m_Looks.data());
        benchmark::DoNotOptimize(moves);
        return moves > 0;
    }

private:
    static int Cell(int l, int r, int c) { return (l * kMahjongRows + r) * kMahjongColumns + c; }
    bool BareFree(int l, int r, int c) const
    {
        if (l + 1 < kMahjongLayers && m_Cells[static_cast<size_t>(Cell(l + 1, r, c))] >= 0)
            return false;
        return c == 0 || m_Cells[static_cast<size_t>(Cell(l, r, c - 1))] < 0 || c == kMahjongColumns - 1 ||
               m_Cells[static_cast<size_t>(Cell(l, r, c + 1))] < 0;
    }
    int BareMoves()
    {
        m_Free.clear();
        for (int l = 0; l < kMahjongLayers; ++l)
            for (int c = 0; c < kMahjongColumns; ++c)
                for (int r = 0; r < kMahjongRows; ++r)
                    if (m_Cells[static_cast<size_t>(Cell(l, r, c))] >= 0 && BareFree(l, r, c))
                        m_Free.push_back(m_Cells[static_cast<size_t>(Cell(l, r, c))]);
        // The board's grouping: each piece joins the first open candidate of its picture.
        m_Open.clear();
        int pairs = 0;
        for (int picture : m_Free)
        {
            const auto open = std::find(m_Open.begin(), m_Open.end(), picture);
            if (open != m_Open.end())
            {
                *open = -1;
                ++pairs;
            }
            else
            {
                m_Open.push_back(picture);
            }
        }
        return pairs;
    }
    void BareRefresh()
    {
        for (int l = 0; l < kMahjongLayers; ++l)
            for (int c = 0; c < kMahjongColumns; ++c)
                for (int r = 0; r < kMahjongRows; ++r)
                    if (m_Cells[static_cast<size_t>(Cell(l, r, c))] >= 0)
                        m_Looks[static_cast<size_t>(Cell(l, r, c))] = BareFree(l, r, c) ? 1.0f : 0.9f;
    }
    void Reset()
    {
        for (const auto& piece : m_Order)
        {
            piece->FastForward();
            piece->SetVisible(true);
            piece->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
            piece->SetScale(vec2{1.0f, 1.0f});
        }
        m_Board->RestoreGrid();
    }
    // Collection by collection, the counter of both sides agrees, and the board comes back whole.
    bool Agree()
    {
        for (size_t i = 0; i < m_Order.size(); i += 2)
        {
            m_Order[i]->Collect(nullptr, nullptr);
            m_Order[i + 1]->Collect(nullptr, nullptr);
            m_Cells[static_cast<size_t>(m_OrderCells[i])] = -1;
            m_Cells[static_cast<size_t>(m_OrderCells[i + 1])] = -1;
            if (m_Board->CountAvailableMoves() != BareMoves() || (i + 2 < m_Order.size() && BareMoves() == 0))
                return false;
            m_Board->RefreshBoard();
        }
        m_Cells = m_Start;
        Reset();
        return m_Board->CountRemainingPieces() == 144;
    }

    CBenchEngineScope m_Engine{"tovra_bench_mahjong_moves"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CMahjongMinigame> m_Board;
    std::vector<std::shared_ptr<CMahjongPiece>> m_Order;
    std::vector<int> m_OrderCells;
    std::vector<int> m_Cells;
    std::vector<int> m_Start;
    std::vector<int> m_Free;
    std::vector<int> m_Open;
    std::vector<float> m_Looks;
    bool m_Ready = false;
};

// ---- MatchManyRefill, MatchManyFindGroup -----------------------------------------------------------------

constexpr int kMatchManyColumns = 30;
constexpr int kMatchManyRows = 15;
constexpr int kMatchManyFrames = 600;
constexpr float kMatchManyCell = 25.0f;

// A 30 x 15 board of tiles whose gems are of the kinds given, started and shown.
class CMatchManyBench
{
public:
    explicit CMatchManyBench(int kinds)
    {
        m_Board = m_Hierarchy->CreateObject<CMatchManyMinigame>("Board", nullptr);
        auto templates = m_Hierarchy->CreateObject<CHierarchyObject2D>("Templates", m_Board);
        for (int k = 0; k < kinds; ++k)
        {
            auto gem = m_Hierarchy->CreateObject<CMMGem>("Gem" + std::to_string(k), templates);
            if (std::shared_ptr<IProperty> stage = gem->GetPropertyByName("Texture stage 0"))
                stage->SetValueFromText(("gem" + std::to_string(k) + ".png").c_str());
            m_Kinds.push_back(gem);
        }
        if (std::shared_ptr<IProperty> field = m_Board->GetPropertyByName("Gem templates"))
            field->SetValueFromText(GuidToString(templates->GetGuid()).c_str());
        for (int r = 0; r < kMatchManyRows; ++r)
        {
            for (int c = 0; c < kMatchManyColumns; ++c)
            {
                auto tile = m_Hierarchy->CreateObject<CMMTile>("tile_" + std::to_string(r) + "_" + std::to_string(c),
                                                               m_Board);
                tile->SetPosition(vec2{c * kMatchManyCell, r * kMatchManyCell});
                tile->SetWidth(kMatchManyCell);
                tile->SetHeight(kMatchManyCell);
                if (std::shared_ptr<IProperty> gem = tile->GetPropertyByName("Gem"))
                    gem->SetValueFromText(GuidToString(m_Kinds[static_cast<size_t>((r + c) % kinds)]->GetGuid()).c_str());
                tile->OnLoad();
                m_Tiles.push_back(tile);
            }
        }
        m_Board->OnLoad();
        m_Board->LaunchGame();
        m_Board->SetPaused(false);
        m_Ready = m_Board->IsGameActive() && m_Board->GetGrid().size() == static_cast<size_t>(kMatchManyRows);
    }
    ~CMatchManyBench()
    {
        m_Tiles.clear();
        m_Kinds.clear();
        m_Board.reset();
        m_Hierarchy->Finalize();
    }
    CMatchManyBench(const CMatchManyBench&) = delete;
    CMatchManyBench& operator=(const CMatchManyBench&) = delete;

    CBenchEngineScope m_Engine{"tovra_bench_match_many"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CMatchManyMinigame> m_Board;
    std::vector<std::shared_ptr<CMMGem>> m_Kinds;
    std::vector<std::shared_ptr<CMMTile>> m_Tiles;
    bool m_Ready = false;
};

class CMatchManyRefill
{
public:
    bool Ready() const { return m_Bench.m_Ready; }
    bool Engine()
    {
        for (const std::shared_ptr<CMMTile>& tile : m_Bench.m_Tiles)
            tile->Clear();
        NiloSrand(149);
        for (int frame = 0; frame < kMatchManyFrames; ++frame)
        {
            m_Bench.m_Board->Update(kFrame);
        }
        int filled = 0;
        for (const std::shared_ptr<CMMTile>& tile : m_Bench.m_Tiles)
            filled += tile->GetObject() ? 1 : 0;
        benchmark::DoNotOptimize(filled);
        return filled == kMatchManyColumns * kMatchManyRows;
    }
    // The same rule on ints: a kind per cell (-1 empty), a fall position per cell; a new gem over the top row,
    // an idle gem above handed down; the fall by the same gravity to the cell's centre.
    bool Bare()
    {
        m_Kind.assign(kCells, -1);
        m_Offset.assign(kCells, 0.0f);
        m_Speed.assign(kCells, 0.0f);
        NiloSrand(149);
        for (int frame = 0; frame < kMatchManyFrames; ++frame)
        {
            for (int cell = 0; cell < kCells; ++cell)
            {
                const int above = cell - kMatchManyColumns;
                if (m_Kind[static_cast<size_t>(cell)] < 0)
                {
                    if (above < 0)
                    {
                        m_Kind[static_cast<size_t>(cell)] = static_cast<int>(MatchManyRandom01() * 4.0f);
                        m_Offset[static_cast<size_t>(cell)] = -kMatchManyCell;
                        m_Speed[static_cast<size_t>(cell)] = 0.0f;
                    }
                    else if (m_Kind[static_cast<size_t>(above)] >= 0 && m_Offset[static_cast<size_t>(above)] == 0.0f)
                    {
                        m_Kind[static_cast<size_t>(cell)] = m_Kind[static_cast<size_t>(above)];
                        m_Kind[static_cast<size_t>(above)] = -1;
                        m_Offset[static_cast<size_t>(cell)] = -kMatchManyCell;
                        m_Speed[static_cast<size_t>(cell)] = 0.0f;
                    }
                }
                else if (m_Offset[static_cast<size_t>(cell)] < 0.0f)
                {
                    float& offset = m_Offset[static_cast<size_t>(cell)];
                    float& speed = m_Speed[static_cast<size_t>(cell)];
                    offset += speed * kFrame;
                    speed += CMMObject::kFallGravity * kFrame;
                    if (offset > 0.0f)
                        offset = 0.0f;
                }
            }
        }
        const auto filled = std::count_if(m_Kind.begin(), m_Kind.end(), [](int kind) { return kind >= 0; });
        benchmark::DoNotOptimize(filled);
        return filled == kCells;
    }

private:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kCells = kMatchManyColumns * kMatchManyRows;
    CMatchManyBench m_Bench{4};
    std::vector<int> m_Kind;
    std::vector<float> m_Offset;
    std::vector<float> m_Speed;
};

class CMatchManyFindGroup
{
public:
    CMatchManyFindGroup() : m_Cells(kCells, 0), m_Seen(kCells, 0) { m_Group.reserve(kCells); }
    bool Ready() const { return m_Bench.m_Ready; }
    bool Engine()
    {
        size_t total = 0;
        for (const std::shared_ptr<CMMTile>& tile : m_Bench.m_Tiles)
        {
            m_Group.clear();
            std::shared_ptr<CMMObject> gem = tile->GetObject();
            const SMatchManyCell cell = m_Bench.m_Board->FindCell(tile.get());
            m_Bench.m_Board->FindGroup(m_Group, gem, cell.column, cell.row, m_Bench.m_Kinds[0]->GetGuid());
            total += m_Group.size();
        }
        benchmark::DoNotOptimize(total);
        return total == static_cast<size_t>(kCells) * kCells;
    }
    bool Bare()
    {
        size_t total = 0;
        for (int start = 0; start < kCells; ++start)
        {
            std::fill(m_Seen.begin(), m_Seen.end(), 0);
            m_Stack.clear();
            m_Stack.push_back(start);
            while (!m_Stack.empty())
            {
                const int cell = m_Stack.back();
                m_Stack.pop_back();
                if (m_Seen[static_cast<size_t>(cell)] != 0 || m_Cells[static_cast<size_t>(cell)] != 0)
                    continue;
                m_Seen[static_cast<size_t>(cell)] = 1;
                ++total;
                const int c = cell % kMatchManyColumns;
                const int r = cell / kMatchManyColumns;
                if (c + 1 < kMatchManyColumns)
                    m_Stack.push_back(cell + 1);
                if (r + 1 < kMatchManyRows)
                    m_Stack.push_back(cell + kMatchManyColumns);
                if (c >= 1)
                    m_Stack.push_back(cell - 1);
                if (r >= 1)
                    m_Stack.push_back(cell - kMatchManyColumns);
            }
        }
        benchmark::DoNotOptimize(total);
        return total == static_cast<size_t>(kCells) * kCells;
    }

private:
    static constexpr int kCells = kMatchManyColumns * kMatchManyRows;
    CMatchManyBench m_Bench{1};
    std::vector<std::shared_ptr<CMMObject>> m_Group;
    std::vector<int> m_Cells;
    std::vector<uint8_t> m_Seen;
    std::vector<int> m_Stack;
};

// ---- MatchManyCrossChain ---------------------------------------------------------------------------------

class CMatchManyCrossChain
{
public:
    CMatchManyCrossChain()
    {
        m_Bomb = m_Bench.m_Hierarchy->CreateObject<CMMExplosiveItem>("Bomb", m_Bench.m_Board->GetChild(0));
        if (std::shared_ptr<IProperty> stage = m_Bomb->GetPropertyByName("Texture stage 0"))
            stage->SetValueFromText("bomb.png");
        for (const auto& [c, r] : kItems)
            m_ItemTiles.push_back(m_Bench.m_Tiles[static_cast<size_t>(r * kMatchManyColumns + c)]);
        PlaceItems();
        m_Kind.assign(kCells, 0);
        for (const auto& [c, r] : kItems)
            m_Kind[static_cast<size_t>(r * kMatchManyColumns + c)] = 1;
        m_Delay.assign(kCells, 0.0f);
    }
    bool Ready() const { return m_Bench.m_Ready && DynamicCast<CMMExplosiveItem>(m_ItemTiles[0]->GetObject()); }
    bool Engine()
    {
        PlaceItems();
        for (const std::shared_ptr<CMMTile>& tile : m_Bench.m_Tiles)
        {
            if (std::shared_ptr<CMMObject> object = tile->GetObject())
                object->SetState(CMMObject::kIdle);
        }
        m_ItemTiles[0]->GetObject()->Destroy(0.0f);
        int pending = 0;
        for (const std::shared_ptr<CMMTile>& tile : m_Bench.m_Tiles)
        {
            std::shared_ptr<CMMObject> object = tile->GetObject();
            pending += object && object->GetState() == CMMObject::kDestroyPending ? 1 : 0;
        }
        benchmark::DoNotOptimize(pending);
        return pending == kHit;
    }
    bool Bare()
    {
        m_State.assign(kCells, 0);
        m_Exploded.assign(kCells, 0);
        DestroyCell(kItems[0].first, kItems[0].second, 0.0f);
        const auto pending = std::count(m_State.begin(), m_State.end(), 1);
        benchmark::DoNotOptimize(pending);
        return pending == kHit;
    }

private:
    static constexpr int kCells = kMatchManyColumns * kMatchManyRows;
    // Each item in the row or the column of the one before it.
    static constexpr std::pair<int, int> kItems[] = {{0, 0},   {5, 0},  {5, 3},   {10, 3},  {10, 6},
                                                     {15, 6}, {15, 9}, {20, 9},  {20, 12}, {25, 12}};
    // The cells of the ten crosses: five rows and six columns of the board.
    static constexpr int kHit = 5 * kMatchManyColumns + 6 * kMatchManyRows - 5 * 6;

    void PlaceItems()
    {
        for (const std::shared_ptr<CMMTile>& tile : m_ItemTiles)
        {
            tile->Clear();
            tile->PlaceObject(m_Bomb);
        }
    }
    void DestroyCell(int c, int r, float delay)
    {
        const size_t cell = static_cast<size_t>(r * kMatchManyColumns + c);
        if (m_State[cell] == 0)
        {
            m_State[cell] = 1;
            m_Delay[cell] = delay;
        }
        if (m_Kind[cell] == 1 && m_Exploded[cell] == 0)
        {
            m_Exploded[cell] = 1;
            Explode(c, r);
        }
    }
    void Explode(int c, int r)
    {
        const auto hit = [&](int x, int y)
        {
            const float dx = static_cast<float>(x - c) * kMatchManyCell;
            const float dy = static_cast<float>(y - r) * kMatchManyCell;
            DestroyCell(x, y, std::sqrt(dx * dx + dy * dy) * 0.001f);
        };
        for (int x = 0; x < kMatchManyColumns; ++x)
        {
            if (x != c)
                hit(x, r);
        }
        for (int y = 0; y < kMatchManyRows; ++y)
        {
            if (y != r)
                hit(c, y);
        }
    }

    CMatchManyBench m_Bench{1};
    std::shared_ptr<CMMExplosiveItem> m_Bomb;
    std::vector<std::shared_ptr<CMMTile>> m_ItemTiles;
    std::vector<int> m_Kind;
    std::vector<int> m_State;
    std::vector<uint8_t> m_Exploded;
    std::vector<float> m_Delay;
};

// ---- SliderDrag -----------------------------------------------------------------------------------------

constexpr int kSliderSide = 10;
constexpr float kSliderCell = 40.0f;
constexpr int kSliderUpdates = 10000;

// The L block's steps over plain cells: -1 free, 0 the block.
class CBareSliderDrag
{
public:
    CBareSliderDrag() : m_Cells(kSliderSide * kSliderSide, -1) { Occupy(0); }
    // One update: the range each way, as a drag update finds it whatever its axis, then the pointer's pull
    // along the row, as the board's drag takes it once its axis is locked.
    float Step(float pointerX)
    {
        static constexpr int kStep[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        int steps[4] = {INT_MAX, INT_MAX, INT_MAX, INT_MAX};
        for (int d = 0; d < 4; ++d)
        {
            const int dx = kStep[d][0];
            const int dy = kStep[d][1];
            for (const auto& [px, py] : kPieces)
            {
                int x = m_X + px;
                int y = m_Y + py;
                int s = 0;
                while (x + dx >= 0 && x + dx < kSliderSide && y + dy >= 0 && y + dy < kSliderSide &&
                       m_Cells[(y + dy) * kSliderSide + x + dx] <= 0)
                {
                    x += dx;
                    y += dy;
                    ++s;
                }
                steps[d] = std::min(steps[d], s);
            }
        }
        m_Vertical = steps[2] + steps[3];
        const float low = (static_cast<float>(m_X - steps[0]) + 0.5f) * kSliderCell;
        const float high = (static_cast<float>(m_X + steps[1]) + 0.5f) * kSliderCell;
        m_Position = std::clamp(pointerX - m_Grab, low, high);
        const int cell = static_cast<int>(std::floor(m_Position / kSliderCell));
        if (cell != m_X)
        {
            Vacate();
            m_X = cell;
            Occupy(0);
        }
        return m_Position;
    }

private:
    static constexpr std::pair<int, int> kPieces[4] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}};
    void Occupy(int block)
    {
        for (const auto& [px, py] : kPieces)
            m_Cells[(m_Y + py) * kSliderSide + m_X + px] = block;
    }
    void Vacate() { Occupy(-1); }

    std::vector<int> m_Cells;
    int m_X = 0;
    int m_Y = 0;
    float m_Position = 0.5f * kSliderCell;
    float m_Grab = 0.0f;
    int m_Vertical = 0;
};

// The pointer's swing: out along the row past the board's edge and back, seven units a step.
float SliderPointerAt(int update)
{
    const int phase = update % 240;
    return 0.5f * kSliderCell + 7.0f * static_cast<float>(phase < 120 ? phase : 240 - phase);
}

class CSliderDrag
{
public:
    CSliderDrag()
    {
        m_Board = m_Hierarchy->CreateObject<CSliderBoard>("Board", nullptr);
        m_Board->SetWidth(kSliderSide * kSliderCell);
        m_Board->SetHeight(kSliderSide * kSliderCell);
        std::string layout(kSliderSide + 2, 'X');
        for (int y = 0; y < kSliderSide; ++y)
            layout += "\\nX" + std::string(kSliderSide, ' ') + "X";
        layout += "\\n" + std::string(kSliderSide + 2, 'X');
        if (std::shared_ptr<IProperty> property = m_Board->GetPropertyByName("Board Layout"))
            property->SetValueFromText(layout.c_str());
        // The default block is the L of four pieces, its pivot on the top cell.
        m_Block = m_Hierarchy->CreateObject<CSliderBlock>("L", m_Board);
        if (std::shared_ptr<IProperty> property = m_Board->GetPropertyByName("Slider drag sound"))
            property->SetValueFromText("");
        m_Gesture.type = GESTURE_DRAG;
        m_Gesture.position = vec2{0.5f * kSliderCell, 0.5f * kSliderCell};
        m_Gesture.startPosition = m_Gesture.position;
        m_Gesture.offset = vec2{} - m_Gesture.position;
        m_Board->DragStart(m_Gesture);
        // Both sides put the block on the same places, update for update.
        m_Ready = m_Engine.IsStarted() && m_Block && m_Board->GetDraggedBlock() == m_Block &&
                  m_Block->GetPieces().size() == 4;
        CBareSliderDrag bare;
        for (int i = 0; m_Ready && i < 480; ++i)
        {
            m_Gesture.position.x = SliderPointerAt(i);
            m_Board->DragUpdate(m_Gesture);
            m_Ready = m_Block->GetBoardPosition().x == bare.Step(SliderPointerAt(i));
        }
    }
    ~CSliderDrag()
    {
        m_Board->DragCancel(m_Gesture);
        m_Block.reset();
        m_Board.reset();
        m_Hierarchy->Finalize();
    }
    CSliderDrag(const CSliderDrag&) = delete;
    CSliderDrag& operator=(const CSliderDrag&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        float sum = 0.0f;
        for (int i = 0; i < kSliderUpdates; ++i)
        {
            m_Gesture.position.x = SliderPointerAt(i);
            m_Board->DragUpdate(m_Gesture);
            sum += m_Block->GetBoardPosition().x;
        }
        benchmark::DoNotOptimize(sum);
        return sum > 0.0f;
    }
    bool Bare()
    {
        float sum = 0.0f;
        for (int i = 0; i < kSliderUpdates; ++i)
            sum += m_Bare.Step(SliderPointerAt(i));
        benchmark::DoNotOptimize(sum);
        return sum > 0.0f;
    }

private:
    CBenchEngineScope m_Engine{"tovra_bench_slider_drag"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CSliderBoard> m_Board;
    std::shared_ptr<CSliderBlock> m_Block;
    SDragGestureEventInfo m_Gesture;
    CBareSliderDrag m_Bare;
    bool m_Ready = false;
};

// ---- CipherStripScroll -------------------------------------------------------------------------------------

constexpr int kStripSymbols = 10;
constexpr int kStripFrames = 10000;
constexpr float kStripFrame = 1.0f / 60.0f;
constexpr float kStripExtent = 100.0f;

class CCipherStripScroll
{
public:
    CCipherStripScroll()
    {
        m_Strip = m_Hierarchy->CreateObject<CCipherSlideField2>("Strip", nullptr);
        m_Strip->SetWidth(kStripExtent);
        m_Strip->SetHeight(3.0f * kStripExtent);
        std::vector<std::string> textures;
        for (int i = 0; i < kStripSymbols; ++i)
            textures.push_back("symbol" + std::to_string(i) + ".png");
        m_Strip->SetStretch(true, false);
        m_Strip->SetTextures(textures);
        m_Strip->SetValidPositions({7});
        m_Ready = m_Strip->GetSymbolExtent() == kStripExtent && Engine() && Bare() && m_EngineSum == m_BareSum;
    }
    ~CCipherStripScroll()
    {
        m_Strip.reset();
        m_Hierarchy->Finalize();
    }
    CCipherStripScroll(const CCipherStripScroll&) = delete;
    CCipherStripScroll& operator=(const CCipherStripScroll&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        m_Strip->SetPositions(0, 0);
        m_EngineSum = 0;
        for (int frame = 0; frame < kStripFrames; ++frame)
        {
            if (m_Strip->GetSpeed() == 0.0f)
                m_Strip->SlideUp(1);
            m_Strip->Update(kStripFrame);
            m_EngineSum += m_Strip->GetCurrentPosition();
        }
        benchmark::DoNotOptimize(m_EngineSum);
        return true;
    }
    // The strip's frame on plain numbers: move, decay past each boundary, snap, and place the three images.
    bool Bare()
    {
        const float length = kStripExtent * kStripSymbols;
        const auto floorOf = [length](float offset)
        {
            const float inLoop = std::fmod(length + std::fmod(offset, length), length);
            return static_cast<int>(std::floor(inLoop / kStripExtent)) % kStripSymbols;
        };
        float offset = 0.0f;
        float speed = 0.0f;
        int current = 0;
        m_BareSum = 0;
        for (int frame = 0; frame < kStripFrames; ++frame)
        {
            if (speed == 0.0f)
                speed = 2.0f * kStripExtent / 0.9f;
            const int nearestBefore = floorOf(offset + 0.5f * kStripExtent);
            const int floorBefore = floorOf(offset);
            offset += std::clamp(kStripFrame * speed, -0.45f * length, 0.45f * length);
            current = floorOf(offset + 0.5f * kStripExtent);
            const int d = std::abs(floorOf(offset) - floorBefore);
            const int passed = std::min(d, kStripSymbols - d);
            if (passed > 0)
                speed *= std::pow(0.7f, static_cast<float>(passed));
            benchmark::DoNotOptimize(nearestBefore);
            if (std::fabs(speed) < 2.0f * kStripExtent)
            {
                speed = 0.0f;
                offset = std::fmod(static_cast<float>(current) * length / kStripSymbols, length);
            }
            const int shown = floorOf(offset);
            offset = std::fmod(offset, length);
            if (offset < 0.0f)
                offset += length;
            for (int k = 0; k < 3; ++k)
            {
                m_Textures[k] = (shown - 1 + k + kStripSymbols) % kStripSymbols;
                m_Places[k] = static_cast<float>(k) * kStripExtent;
            }
            benchmark::DoNotOptimize(m_Textures);
            benchmark::DoNotOptimize(m_Places);
            m_BareSum += current;
        }
        benchmark::DoNotOptimize(m_BareSum);
        return true;
    }

private:
    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CCipherSlideField2> m_Strip;
    int m_Textures[3] = {};
    float m_Places[3] = {};
    int64_t m_EngineSum = 0;
    int64_t m_BareSum = 0;
    bool m_Ready = false;
};

// ---- Junk pile and battery ----------------------------------------------------------------------------------
// A drop test against ten closed lids, the piece dropped over the last so that it slides back through a few
// twentieths, against the plain segment-crossing loop over the same outlines and steps.
constexpr int kJunkAreas = 10;
constexpr int kJunkDrops = 200;

class CJunkDropTest
{
public:
    CJunkDropTest()
    {
        m_Game = m_Hierarchy->CreateObject<CCollectMoneyMinigame>("Junk", nullptr);
        for (int i = 0; i < kJunkAreas; ++i)
        {
            auto area = m_Hierarchy->CreateObject<CPanel>("Lid" + std::to_string(i), nullptr);
            area->SetPosition(vec2{static_cast<float>(i) * 60.0f, 0.0f});
            area->SetWidth(40.0f);
            area->SetHeight(40.0f);
            m_Game->AddClosedArea(area);
            m_Areas.push_back(CollectMoney::OutlineOf(*area));
        }
        m_Piece = m_Hierarchy->CreateObject<CCollectMoneyMGObject>("Spoon", nullptr);
        m_Piece->SetWidth(20.0f);
        m_Piece->SetHeight(20.0f);
        m_Ready = Engine() && Bare() && m_EnginePlace == m_BarePlace;
    }
    ~CJunkDropTest()
    {
        m_Piece.reset();
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CJunkDropTest(const CJunkDropTest&) = delete;
    CJunkDropTest& operator=(const CJunkDropTest&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int i = 0; i < kJunkDrops; ++i)
        {
            SEventCallInfo info{m_Piece};
            m_Piece->SetPositionAbsolute(kStart);
            m_Game->JunkDragStart(info);
            m_Piece->SetPositionAbsolute(kDrop);
            m_EnginePlace = m_Game->FindRestingPlace(*m_Piece);
        }
        benchmark::DoNotOptimize(m_EnginePlace);
        return true;
    }
    bool Bare()
    {
        for (int i = 0; i < kJunkDrops; ++i)
            m_BarePlace = BarePlace();
        benchmark::DoNotOptimize(m_BarePlace);
        return true;
    }

private:
    static constexpr vec2 kStart{560.0f, 200.0f};
    static constexpr vec2 kDrop{550.0f, 10.0f};

    vec2 BarePlace() const
    {
        const vec2 delta = kDrop - kStart;
        for (int step = 0; step <= 20; ++step)
        {
            const vec2 at = kDrop - delta * (static_cast<float>(step) / 20.0f);
            const CollectMoney::SOutline piece{at, at + vec2{20.0f, 0.0f}, at + vec2{20.0f, 20.0f},
                                               at + vec2{0.0f, 20.0f}};
            bool clear = true;
            for (const CollectMoney::SOutline& area : m_Areas)
            {
                const vec2 a0 = area[0];
                const bool inside = at.x >= a0.x && at.x <= a0.x + 40.0f && at.y >= a0.y && at.y <= a0.y + 40.0f;
                if (inside || CollectMoney::OutlinesCross(area, piece))
                {
                    clear = false;
                    break;
                }
            }
            if (clear)
                return kStart + delta * (static_cast<float>(20 - step) / 20.0f);
        }
        return kStart;
    }

    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CCollectMoneyMinigame> m_Game;
    std::shared_ptr<CCollectMoneyMGObject> m_Piece;
    std::vector<CollectMoney::SOutline> m_Areas;
    vec2 m_EnginePlace;
    vec2 m_BarePlace;
    bool m_Ready = false;
};

// Twenty battery links of four filled boxes updated a frame, nothing changed since the last look, against
// comparing the eighty plain pointers a frame.
constexpr int kBatteryLinks = 20;
constexpr int kBatteryFrames = 100;

class CBatteryLinkFrames
{
public:
    CBatteryLinkFrames()
    {
        for (int l = 0; l < kBatteryLinks; ++l)
        {
            auto link = m_Hierarchy->CreateObject<CBatteryLink>("Link" + std::to_string(l), nullptr);
            for (size_t b = 0; b < CBatteryLink::kBoxCount; ++b)
            {
                const std::string name = std::to_string(l) + "_" + std::to_string(b);
                auto box = m_Hierarchy->CreateObject<CItemBox>("Box" + name, nullptr);
                if (auto property = box->FindProperty("Item Pattern Name", ""))
                    property->SetValue(std::string("Cell"));
                auto cell = m_Hierarchy->CreateObject<CItem>("Cell" + name, nullptr);
                if (auto property = cell->FindProperty("Tag", ""))
                    property->SetValue(std::string("1:255:0:0"));
                box->InsertItemToBox(cell, false);
                link->SetBox(b, box);
                m_Items.push_back(cell.get());
                m_Seen.push_back(cell.get());
            }
            link->SetRequiredValue(4);
            link->Update(0.0f);
            m_Links.push_back(link);
        }
        m_Ready = Engine() && Bare();
    }
    ~CBatteryLinkFrames()
    {
        m_Links.clear();
        m_Hierarchy->Finalize();
    }
    CBatteryLinkFrames(const CBatteryLinkFrames&) = delete;
    CBatteryLinkFrames& operator=(const CBatteryLinkFrames&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        int on = 0;
        for (int frame = 0; frame < kBatteryFrames; ++frame)
        {
            on = 0;
            for (const auto& link : m_Links)
            {
                link->Update(0.016f);
                on += link->IsOn() ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(on);
        return on == kBatteryLinks;
    }
    bool Bare()
    {
        int changed = 0;
        for (int frame = 0; frame < kBatteryFrames; ++frame)
            for (size_t i = 0; i < m_Items.size(); ++i)
            {
                benchmark::DoNotOptimize(m_Items[i]);
                changed += m_Items[i] != m_Seen[i] ? 1 : 0;
            }
        benchmark::DoNotOptimize(changed);
        return changed == 0;
    }

private:
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::vector<std::shared_ptr<CBatteryLink>> m_Links;
    std::vector<CItem*> m_Items;
    std::vector<CItem*> m_Seen;
    bool m_Ready = false;
};

// ---- MapFootprints ------------------------------------------------------------------------------------------

constexpr int kMapSteps = 99;
constexpr int kMapFrames = 1000;

class CMapFootprints
{
public:
    CMapFootprints()
    {
        m_Map = m_Hierarchy->CreateObject<CMapMinigame>("Map", nullptr);
        m_Map->SetWidth(600.0f);
        m_Map->SetHeight(500.0f);
        m_Map->SetFieldsCount(6, 5);
        // A walk back and forth along the top row, every step turned its way.
        std::string steps;
        std::string turns;
        for (int i = 0; i < kMapSteps; ++i)
        {
            const int column = i % 10 < 5 ? i % 5 : 5 - i % 5;
            m_Cells[i] = vec2{static_cast<float>(column), static_cast<float>((i / 10) % 5)};
            m_Turns[i] = CMapMinigame::GetFootRotation(i % 10 < 5 ? -1.0f : 1.0f, 0.0f);
            steps += (i > 0 ? "|" : "") + std::to_string(column) + ":" + std::to_string((i / 10) % 5);
            turns += (i > 0 ? "|" : "") + std::to_string(m_Turns[i]);
        }
        m_Map->OnLoad();
        SetText("Good Steps", steps);
        SetText("Foot Rot", turns);
        m_Ready = m_Map->GetGoodSteps().size() == static_cast<size_t>(kMapSteps) &&
                  m_Map->GetFootprints().size() == 100u && Engine() && Bare() && Agree();
    }
    ~CMapFootprints()
    {
        m_Map.reset();
        m_Hierarchy->Finalize();
    }
    CMapFootprints(const CMapFootprints&) = delete;
    CMapFootprints& operator=(const CMapFootprints&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int frame = 0; frame < kMapFrames; ++frame)
            m_Map->RefreshRenderState();
        benchmark::DoNotOptimize(m_Map->GetFootprints().back());
        return true;
    }
    // The same transforms on plain numbers: centre, turn, scale, place, written into an array.
    bool Bare()
    {
        const float w = 100.0f;
        const float h = 100.0f;
        for (int frame = 0; frame < kMapFrames; ++frame)
        {
            for (int i = 0; i < kMapSteps; ++i)
            {
                const float c = std::cos(m_Turns[i]);
                const float s = std::sin(m_Turns[i]);
                float* m = m_Bare[i];
                m[0] = c * w;
                m[1] = s * h;
                m[2] = -s * w;
                m[3] = c * h;
                m[4] = -0.5f * (m[0] + m[2]) + (m_Cells[i].x + 0.5f) * w;
                m[5] = -0.5f * (m[1] + m[3]) + (m_Cells[i].y + 0.5f) * h;
            }
            benchmark::DoNotOptimize(m_Bare);
        }
        return true;
    }

private:
    // The saved lists as a saved game writes them ("x:y|x:y", "a|b"), read by the fields' own text reader: a
    // list is no single value a property could be given.
    void SetText(const char* field, const std::string& value)
    {
        if (std::shared_ptr<CClassField> found = m_Map->GetTypeInfo()->FindField(field))
            found->SetFromString(m_Map.get(), value.c_str(), 0);
    }
    bool Agree() const
    {
        for (int i = 0; i < kMapSteps; ++i)
        {
            const matrix4& m = m_Map->GetFootprints()[static_cast<size_t>(i)]->GetTransform();
            if (std::fabs(m.m[12] - m_Bare[i][4]) > 0.01f || std::fabs(m.m[13] - m_Bare[i][5]) > 0.01f)
                return false;
        }
        return true;
    }

    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CMapMinigame> m_Map;
    vec2 m_Cells[kMapSteps] = {};
    float m_Turns[kMapSteps] = {};
    float m_Bare[kMapSteps][6] = {};
    bool m_Ready = false;
};

// ---- TelescopeFrames ---------------------------------------------------------------------------------------

constexpr int kSpyglassFrames = 10000;

class CTelescopeFrames
{
public:
    CTelescopeFrames()
    {
        m_Game = m_Hierarchy->CreateObject<CTelescopeMinigame2>("Spyglass", nullptr);
        m_Game->SetWidth(800.0f);
        m_Game->SetHeight(600.0f);
        auto clip = m_Hierarchy->CreateObject<CPanel>("Clip", m_Game);
        clip->SetPosition(vec2{100.0f, 100.0f});
        clip->SetWidth(400.0f);
        clip->SetHeight(400.0f);
        auto view = m_Hierarchy->CreateObject<CPanel>("View", m_Game);
        view->SetWidth(1200.0f);
        view->SetHeight(1200.0f);
        std::vector<std::shared_ptr<CWidget>> points;
        for (int i = 0; i < 6; ++i)
        {
            auto point = m_Hierarchy->CreateObject<CPanel>("Point" + std::to_string(i), view);
            point->SetPosition(vec2{180.0f * static_cast<float>(i), 150.0f * static_cast<float>(i % 3)});
            point->SetWidth(40.0f);
            point->SetHeight(40.0f);
            points.push_back(point);
        }
        m_Game->SetView(view, clip);
        m_Game->SetControlPoints(points);
        m_Game->SetMotion(5.0f, 50.0f, false);
        // The bare minigame holds the same window, view and points: its frame walks the same scene.
        m_Bare = m_Hierarchy->CreateObject<CBaseMinigame>("Bare", nullptr);
        m_Bare->SetWidth(800.0f);
        m_Bare->SetHeight(600.0f);
        auto bareClip = m_Hierarchy->CreateObject<CPanel>("BareClip", m_Bare);
        bareClip->SetPosition(vec2{100.0f, 100.0f});
        bareClip->SetWidth(400.0f);
        bareClip->SetHeight(400.0f);
        m_BareView = m_Hierarchy->CreateObject<CPanel>("BareView", m_Bare);
        m_BareView->SetWidth(1200.0f);
        m_BareView->SetHeight(1200.0f);
        for (int i = 0; i < 6; ++i)
        {
            auto point = m_Hierarchy->CreateObject<CPanel>("BarePoint" + std::to_string(i), m_BareView);
            point->SetPosition(vec2{180.0f * static_cast<float>(i), 150.0f * static_cast<float>(i % 3)});
            point->SetWidth(40.0f);
            point->SetHeight(40.0f);
            m_BarePoints.push_back(point);
        }
        m_Game->LaunchGame();
        m_Bare->LaunchGame();
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        drag.position = vec2{420.0f, 220.0f};
        m_Game->DragStart(drag);
        m_Ready = m_Engine.IsStarted() && m_Game->IsRunning() && m_Game->IsDragging() && m_Bare->IsRunning();
    }
    ~CTelescopeFrames()
    {
        m_Game.reset();
        m_Bare.reset();
        m_BareView.reset();
        m_BarePoints.clear();
        m_Hierarchy->Finalize();
    }
    CTelescopeFrames(const CTelescopeFrames&) = delete;
    CTelescopeFrames& operator=(const CTelescopeFrames&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        // The pointer swings round the window's centre so that the view moves every way and meets its edges.
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        for (int frame = 0; frame < kSpyglassFrames; ++frame)
        {
            const float turn = static_cast<float>(frame) * 0.002f;
            drag.position = vec2{300.0f + 150.0f * std::cos(turn), 300.0f + 150.0f * std::sin(turn)};
            m_Game->DragUpdate(drag);
            m_Game->Update(kFrame);
        }
        return m_Game->IsRunning();
    }
    bool Bare()
    {
        // The same frame in plain code over the same scene objects: the pointer's speed, the view's place held
        // inside the window's cover, the view moved, its six points read and tested under the centre.
        const vec2 centre{300.0f, 300.0f};
        vec2 at{};
        int found = 0;
        for (int frame = 0; frame < kSpyglassFrames; ++frame)
        {
            m_Bare->Update(kFrame);
            const float turn = static_cast<float>(frame) * 0.002f;
            const vec2 pointer{centre.x + 150.0f * std::cos(turn), centre.y + 150.0f * std::sin(turn)};
            const vec2 offset = pointer - centre;
            const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
            const float speed = distance / 200.0f * 5.0f;
            const vec2 step{offset.x > 50.0f ? -speed : (offset.x < -50.0f ? speed : 0.0f),
                            offset.y > 50.0f ? -speed : (offset.y < -50.0f ? speed : 0.0f)};
            at = vec2{std::clamp(at.x + step.x, -700.0f, 100.0f), std::clamp(at.y + step.y, -700.0f, 100.0f)};
            m_BareView->SetPositionAbsolute(at);
            for (const std::shared_ptr<CPanel>& point : m_BarePoints)
            {
                const vec2 corner = point->GetPositionAbsolute();
                found += centre.x >= corner.x && centre.x <= corner.x + 40.0f && centre.y >= corner.y &&
                                 centre.y <= corner.y + 40.0f
                             ? 1
                             : 0;
            }
        }
        benchmark::DoNotOptimize(found);
        return m_Bare->IsRunning();
    }

private:
    static constexpr float kFrame = 1.0f / 60.0f;

    CBenchEngineScope m_Engine{"tovra_bench_telescope"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CTelescopeMinigame2> m_Game;
    std::shared_ptr<CBaseMinigame> m_Bare;
    std::shared_ptr<CPanel> m_BareView;
    std::vector<std::shared_ptr<CPanel>> m_BarePoints;
    bool m_Ready = false;
};

// ---- PanoramaFrames ----------------------------------------------------------------------------------------

constexpr int kPanoramaFrameCount = 10000;

class CPanoramaFrames
{
public:
    CPanoramaFrames()
    {
        m_Game = m_Hierarchy->CreateObject<CTelescopeMinigame>("Telescope", nullptr);
        m_Bare = m_Hierarchy->CreateObject<CBaseMinigame>("Bare", nullptr);
        for (const std::shared_ptr<CBaseMinigame>& game : {std::static_pointer_cast<CBaseMinigame>(m_Game), m_Bare})
        {
            game->SetWidth(1024.0f);
            game->SetHeight(768.0f);
        }
        const auto panel = [this](const char* name, const std::shared_ptr<CHierarchyObject>& parent, const vec2& at,
                                  const vec2& size)
        {
            auto widget = m_Hierarchy->CreateObject<CPanel>(name, parent);
            widget->SetPosition(at);
            widget->SetWidth(size.x);
            widget->SetHeight(size.y);
            return widget;
        };
        const auto set = [this](const char* field, const std::shared_ptr<CHierarchyObject>& object)
        {
            m_Game->GetTypeInfo()->FindField(std::string("Logic.") + field)->SetFromString(
                m_Game.get(), GuidToString(object->GetGuid()).c_str(), 0);
        };
        set("Close clip window", panel("Window", m_Game, vec2{312.0f, 234.0f}, vec2{400.0f, 300.0f}));
        auto panorama = panel("Panorama", m_Game, vec2{}, vec2{2000.0f, 1500.0f});
        set("Panorama group", panorama);
        set("Control Area", panel("Crosshair", m_Game, vec2{492.0f, 364.0f}, vec2{40.0f, 40.0f}));
        set("Direction scale", panel("Direction", m_Game, vec2{312.0f, 560.0f}, vec2{400.0f, 20.0f}));
        set("Inclination scale", panel("Inclination", m_Game, vec2{740.0f, 234.0f}, vec2{20.0f, 300.0f}));
        const char* const points[] = {"Control point 1", "Control point 2", "Control point 3",
                                      "Control point 4", "Control point 5", "Control point 6"};
        for (int i = 0; i < 6; ++i)
            set(points[i], panel(points[i], panorama, PointAt(i), vec2{20.0f, 20.0f}));
        m_BarePanorama = panel("BarePanorama", m_Bare, vec2{}, vec2{2000.0f, 1500.0f});
        m_BareDirection = panel("BareDirection", m_Bare, vec2{312.0f, 560.0f}, vec2{400.0f, 20.0f});
        m_BareInclination = panel("BareInclination", m_Bare, vec2{740.0f, 234.0f}, vec2{20.0f, 300.0f});
        for (int i = 0; i < 6; ++i)
            m_BarePoints.push_back(panel(points[i], m_BarePanorama, PointAt(i), vec2{20.0f, 20.0f}));
        // The move waits for a pointer inside the game area: an input whose pointer stands on the centre.
        m_Source->m_Cursor = vec2{512.0f, 384.0f};
        m_Input->SetLowLevelSource(m_Source);
        m_Game->LaunchGame();
        m_Bare->LaunchGame();
        m_Ready = m_Engine.IsStarted() && m_Game->IsRunning() && m_Bare->IsRunning();
    }
    ~CPanoramaFrames()
    {
        m_Input->SetLowLevelSource(nullptr);
        m_Game.reset();
        m_Bare.reset();
        m_BarePanorama.reset();
        m_BareDirection.reset();
        m_BareInclination.reset();
        m_BarePoints.clear();
        m_Hierarchy->Finalize();
    }
    CPanoramaFrames(const CPanoramaFrames&) = delete;
    CPanoramaFrames& operator=(const CPanoramaFrames&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        SEventCallInfo info;
        int taps = 0;
        for (int frame = 0; frame < kPanoramaFrameCount; ++frame)
        {
            if (!m_Game->IsMoving())
                m_Game->OnMovePanelTap(info, TapAt(taps++));
            m_Game->Update(kFrame);
        }
        benchmark::DoNotOptimize(taps);
        return m_Game->IsRunning();
    }
    bool Bare()
    {
        // The same frame in plain code: the tap's distance measured and travelled at the speed its distance
        // gives, the panorama moved and held over the window, the scales put back and moved, the six points
        // read and tested against the crosshair.
        const vec2 centre{512.0f, 384.0f};
        vec2 at{512.0f - 1000.0f, 384.0f - 750.0f};
        vec2 target{};
        float left = 0.0f;
        bool moving = false;
        int taps = 0;
        int found = 0;
        for (int frame = 0; frame < kPanoramaFrameCount; ++frame)
        {
            m_Bare->Update(kFrame);
            if (!moving)
            {
                target = TapAt(taps++);
                left = -1.0f;
                moving = true;
            }
            const vec2 d = centre - target;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            if (left < 0.0f)
                left = length;
            const float factor = std::min(std::max(length - 30.0f, 0.0f) / 200.0f, 1.0f);
            const float step = 500.0f * kFrame * factor;
            const vec2 move = length > 0.0f ? vec2{d.x / length * step, d.y / length * step} : vec2{};
            left -= std::sqrt(move.x * move.x + move.y * move.y);
            if (left < 0.0f)
                moving = false;
            at = vec2{std::clamp(at.x + move.x, 712.0f - 2000.0f, 312.0f),
                      std::clamp(at.y + move.y, 534.0f - 1500.0f, 234.0f)};
            m_BarePanorama->SetPositionAbsolute(at);
            const float fx = std::clamp((at.x + 1000.0f - 512.0f) / 800.0f, -1.0f, 1.0f);
            const float fy = std::clamp((at.y + 750.0f - 384.0f) / 600.0f, -1.0f, 1.0f);
            m_BareDirection->SetPositionAbsolute(vec2{312.0f + 400.0f * 0.485f * fx, 560.0f});
            m_BareInclination->SetPositionAbsolute(vec2{740.0f, 234.0f + 300.0f * 0.485f * fy});
            for (const std::shared_ptr<CPanel>& point : m_BarePoints)
            {
                const vec2 p = point->GetPositionAbsolute();
                found += p.x >= 492.0f && p.x <= 532.0f && p.y >= 364.0f && p.y <= 404.0f && point->IsVisible() ? 1
                                                                                                                : 0;
            }
        }
        benchmark::DoNotOptimize(found);
        return m_Bare->IsRunning();
    }

private:
    static constexpr float kFrame = 1.0f / 60.0f;

    static vec2 PointAt(int i)
    {
        return vec2{300.0f * static_cast<float>(i) + 100.0f, 200.0f * static_cast<float>(i % 3) + 300.0f};
    }
    // Taps round the centre, 250 out, a twelfth of a turn apart.
    static vec2 TapAt(int tap)
    {
        const float turn = static_cast<float>(tap % 12) * 0.5235988f;
        return vec2{512.0f + 250.0f * std::cos(turn), 384.0f + 250.0f * std::sin(turn)};
    }

    CBenchEngineScope m_Engine{"tovra_bench_panorama"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<IInput> m_Input = IInput::Create();
    std::shared_ptr<CManualInputSource> m_Source = std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE);
    CSceneServiceScope<std::shared_ptr<IInput>> m_InputScope{SceneServices().m_Input, m_Input};
    std::shared_ptr<CTelescopeMinigame> m_Game;
    std::shared_ptr<CBaseMinigame> m_Bare;
    std::shared_ptr<CPanel> m_BarePanorama;
    std::shared_ptr<CPanel> m_BareDirection;
    std::shared_ptr<CPanel> m_BareInclination;
    std::vector<std::shared_ptr<CPanel>> m_BarePoints;
    bool m_Ready = false;
};

// ---- DiceLinks ------------------------------------------------------------------------------------------

constexpr int kDiceLinks = 100;
constexpr int kDiceFrames = 10000;

class CDiceLinks
{
public:
    CDiceLinks()
    {
        m_Game = m_Hierarchy->CreateObject<CDiceMinigame>("Dice", nullptr);
        const std::vector<std::string> sides = {"1.png", "2.png", "3.png", "4.png", "5.png", "6.png"};
        for (int i = 0; i < kDiceLinks; ++i)
        {
            auto first = m_Hierarchy->CreateObject<CDiceObject>("A" + std::to_string(i), nullptr);
            auto second = m_Hierarchy->CreateObject<CDiceObject>("B" + std::to_string(i), nullptr);
            for (const auto& die : {first, second})
                die->SetTextures(sides);
            first->SetValue(static_cast<uint32_t>(i % 6));
            second->SetValue(static_cast<uint32_t>((i / 6) % 6));
            auto link = m_Hierarchy->CreateObject<CDiceLink>("L" + std::to_string(i), nullptr);
            link->SetDice(first, second);
            // Never reached by two dice of six sides.
            const uint32_t sum = 11u + static_cast<uint32_t>(i % 3);
            link->SetSum(sum);
            link->SetTextures("good.png", "bad.png");
            m_First.push_back(first->GetValue());
            m_Second.push_back(second->GetValue());
            m_Sums.push_back(sum);
        }
        m_Pictures.assign(kDiceLinks, nullptr);
        m_Game->LaunchGame();
        m_Game->Update(kFrame);
        m_Ready = m_Engine.IsStarted() && m_Game->IsRunning() && !m_Game->IsFinished() &&
                  m_Game->GetLinkCount() == static_cast<size_t>(kDiceLinks) && Bare();
    }
    ~CDiceLinks()
    {
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CDiceLinks(const CDiceLinks&) = delete;
    CDiceLinks& operator=(const CDiceLinks&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int frame = 0; frame < kDiceFrames; ++frame)
            m_Game->Update(kFrame);
        return m_Game->IsRunning() && !m_Game->IsFinished();
    }
    bool Bare()
    {
        static const std::string good = "good.png";
        static const std::string bad = "bad.png";
        int64_t right = 0;
        for (int frame = 0; frame < kDiceFrames; ++frame)
        {
            for (size_t i = 0; i < m_Sums.size(); ++i)
            {
                const bool ok = static_cast<uint64_t>(m_First[i]) + m_Second[i] == m_Sums[i];
                m_Pictures[i] = ok ? &good : &bad;
                right += ok ? 1 : 0;
            }
            benchmark::DoNotOptimize(m_Pictures.data());
        }
        benchmark::DoNotOptimize(right);
        // Both sides find the same: no link is right, so the game runs on.
        return right == 0;
    }

private:
    static constexpr float kFrame = 1.0f / 60.0f;

    CBenchEngineScope m_Engine{"tovra_bench_dice_links"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CDiceMinigame> m_Game;
    std::vector<uint32_t> m_First;
    std::vector<uint32_t> m_Second;
    std::vector<uint32_t> m_Sums;
    std::vector<const std::string*> m_Pictures;
    bool m_Ready = false;
};

// ---- MemoGemSteps -------------------------------------------------------------------------------------------

constexpr int kGemCount = 200;
constexpr int kGemSteps = 10000;
constexpr float kGemStep = 1.0f / 60.0f;

class CMemoGemSteps
{
public:
    CMemoGemSteps()
    {
        m_Box = m_Hierarchy->CreateObject<CPanel>("Box", nullptr);
        m_Box->SetPosition(vec2{100.0f, 100.0f});
        m_Box->SetWidth(800.0f);
        m_Box->SetHeight(600.0f);
        for (int i = 0; i < kGemCount; ++i)
        {
            auto gem = m_Hierarchy->CreateObject<CMemoGem>("Gem" + std::to_string(i), nullptr);
            gem->SetBoundary(m_Box);
            m_Gems.push_back(gem);
        }
        Throw();
        m_Ready = Engine() && Bare() && m_MostChecks <= CMemoGem::kMostEdgeChecks;
    }
    ~CMemoGemSteps()
    {
        m_Gems.clear();
        m_Box.reset();
        m_Hierarchy->Finalize();
    }
    CMemoGemSteps(const CMemoGemSteps&) = delete;
    CMemoGemSteps& operator=(const CMemoGemSteps&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        Throw();
        double sum = 0.0;
        for (int step = 0; step < kGemSteps; ++step)
        {
            for (const std::shared_ptr<CMemoGem>& gem : m_Gems)
                m_MostChecks = std::max(m_MostChecks, gem->UpdatePhysics(kGemStep));
        }
        for (const std::shared_ptr<CMemoGem>& gem : m_Gems)
            sum += gem->GetPositionAbsolute().y;
        benchmark::DoNotOptimize(sum);
        return std::isfinite(sum);
    }
    // The same step on plain records: the edges of the box's corners, the mirrored bounces and the rest.
    bool Bare()
    {
        ThrowBare();
        const vec2 corners[4] = {{100.0f, 100.0f}, {900.0f, 100.0f}, {900.0f, 700.0f}, {100.0f, 700.0f}};
        double sum = 0.0;
        for (int step = 0; step < kGemSteps; ++step)
        {
            for (SBareGem& gem : m_Bare)
                StepBare(gem, corners);
        }
        for (const SBareGem& gem : m_Bare)
            sum += gem.position.y;
        benchmark::DoNotOptimize(sum);
        return std::isfinite(sum);
    }

private:
    struct SBareGem
    {
        vec2 position;
        vec2 velocity;
    };
    static float Dot(const vec2& a, const vec2& b) { return a.x * b.x + a.y * b.y; }
    static vec2 Unit(const vec2& v)
    {
        const float length = std::sqrt(Dot(v, v));
        return length > 0.0f ? vec2{v.x / length, v.y / length} : vec2{0.0f, 0.0f};
    }
    static void StepBare(SBareGem& gem, const vec2 (&corners)[4])
    {
        const vec2 gravity{0.0f, 2000.0f};
        gem.velocity = gem.velocity + gravity * kGemStep;
        const vec2 start = gem.position;
        vec2 next = start + gem.velocity * kGemStep;
        vec2 normals[4];
        float offsets[4];
        for (int k = 0; k < 4; ++k)
        {
            const vec2& a = corners[k];
            const vec2& b = corners[(k + 1) % 4];
            normals[k] = Unit(vec2{b.y - a.y, a.x - b.x});
            offsets[k] = -(normals[k].x * b.x + normals[k].y * b.y);
        }
        const auto distance = [&](int k, const vec2& p) { return Dot(normals[k], p) + offsets[k]; };
        int k = 0;
        int hits = 0;
        for (int checks = 0; checks < CMemoGem::kMostEdgeChecks && k < 4; ++checks)
        {
            if (distance(k, next) < 0.0f)
            {
                ++k;
                continue;
            }
            const float speed = std::sqrt(Dot(gem.velocity, gem.velocity)) * 0.75f;
            const vec2 u = Unit(corners[(k + 1) % 4] - corners[k]);
            const vec2 onLine = corners[k] + u * Dot(next - corners[k], u);
            next = onLine * 2.0f - next;
            if (distance(k, next) < 0.01f)
                next = next - normals[k] * 0.01f;
            gem.velocity = Unit(u * (2.0f * Dot(u, gem.velocity)) - gem.velocity) * speed;
            ++hits;
            k = 0;
        }
        const vec2 fall = gravity * kGemStep;
        const vec2 landing = gem.velocity + fall;
        if (hits > 0 && std::sqrt(Dot(landing, landing)) < 0.8f * std::sqrt(Dot(fall, fall)) &&
            distance(0, start) < 0.0f && distance(1, start) < 0.0f && distance(2, start) < 0.0f &&
            distance(3, start) < 0.0f)
        {
            gem.velocity = vec2{0.0f, 0.0f};
            next = start;
        }
        gem.position = next;
    }
    // Every gem from its own place with its own throw, the same for both sides.
    void Throw()
    {
        for (int i = 0; i < kGemCount; ++i)
        {
            m_Gems[i]->SetPositionAbsolute(StartOf(i));
            m_Gems[i]->SetVelocity(ThrowOf(i));
        }
    }
    void ThrowBare()
    {
        m_Bare.assign(kGemCount, SBareGem{});
        for (int i = 0; i < kGemCount; ++i)
            m_Bare[static_cast<size_t>(i)] = {StartOf(i), ThrowOf(i)};
    }
    static vec2 StartOf(int i) { return vec2{150.0f + 3.5f * static_cast<float>(i), 150.0f + static_cast<float>(i % 40) * 10.0f}; }
    static vec2 ThrowOf(int i) { return vec2{static_cast<float>(i % 17) * 60.0f - 480.0f, -static_cast<float>(i % 11) * 90.0f}; }

    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CPanel> m_Box;
    std::vector<std::shared_ptr<CMemoGem>> m_Gems;
    std::vector<SBareGem> m_Bare;
    int32_t m_MostChecks = 0;
    bool m_Ready = false;
};

// ---- CableCords ---------------------------------------------------------------------------------------------

constexpr int kCableShortCords = 20;
constexpr int kCableShortNodes = 20;
constexpr int kCableLongNodes = 500;
constexpr int kCableFrames = 200;
constexpr float kCableFrame = 1.0f / 60.0f;

// Twenty cords of twenty nodes and one of five hundred, each stepped and written into its strip every frame,
// against the same step and strip on plain arrays with the same links.
class CCableCords
{
public:
    CCableCords()
    {
        for (int i = 0; i <= kCableShortCords; ++i)
        {
            auto cable = m_Hierarchy->CreateObject<CPhysicsCableObject>("Cord" + std::to_string(i), nullptr);
            cable->SetPosition(vec2{0.0f, 20.0f * static_cast<float>(i)});
            cable->SetWidth(300.0f);
            cable->SetHeight(8.0f);
            cable->SetSegmentsCount(i == kCableShortCords ? kCableLongNodes : kCableShortNodes);
            cable->SetCorrectIterations(5);
            cable->SetCorrectLevels(3);
            cable->LockCordChanges();
            cable->SetWidth(240.0f);
            m_Cables.push_back(cable);
            SBareCord bare;
            const CCableCord& cord = *cable->GetCord();
            const SCordPoint* first = cord.GetNodes().data();
            for (const SCordPoint& node : cord.GetNodes())
            {
                bare.position.push_back(node.position);
                bare.previous.push_back(node.previous);
            }
            for (const SCableLink& link : cord.GetLinks())
                bare.links.push_back({static_cast<uint32_t>(link.a - first), static_cast<uint32_t>(link.b - first),
                                      link.rest, link.stiffness});
            bare.iterations = cord.GetIterations();
            bare.force = cord.GetForce() / 3.0f;
            bare.halfWidth = cord.GetWidth() * 0.5f;
            vec2 start;
            vec2 end;
            float width = 0.0f;
            cable->GetCableEnds(start, end, width);
            bare.start = start;
            bare.end = end;
            bare.normals.resize(bare.position.size());
            bare.vertices.resize(bare.position.size() * 4);
            m_Bare.push_back(std::move(bare));
        }
        m_Ready = m_Cables.back()->GetCord()->GetNodes().size() == static_cast<size_t>(kCableLongNodes) &&
                  m_Cables.back()->GetCordDrawable() != nullptr && Engine() && Bare();
    }
    ~CCableCords()
    {
        m_Cables.clear();
        m_Hierarchy->Finalize();
    }
    CCableCords(const CCableCords&) = delete;
    CCableCords& operator=(const CCableCords&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int frame = 0; frame < kCableFrames; ++frame)
        {
            for (const std::shared_ptr<CPhysicsCableObject>& cable : m_Cables)
                cable->Update(kCableFrame);
        }
        benchmark::DoNotOptimize(m_Cables.back()->GetCord()->GetNodes()[1].position);
        return true;
    }
    bool Bare()
    {
        for (int frame = 0; frame < kCableFrames; ++frame)
        {
            for (SBareCord& cord : m_Bare)
                StepBare(cord);
        }
        benchmark::DoNotOptimize(m_Bare.back().vertices[2]);
        return true;
    }

private:
    struct SBareLink
    {
        uint32_t a;
        uint32_t b;
        float rest;
        float stiffness;
    };
    struct SBareCord
    {
        std::vector<vec2> position;
        std::vector<vec2> previous;
        std::vector<vec2> normals;
        std::vector<float> vertices;
        std::vector<SBareLink> links;
        int iterations = 0;
        float force = 0.0f;
        float halfWidth = 0.0f;
        vec2 start;
        vec2 end;
    };
    static void Relax(SBareCord& cord, const SBareLink& link, size_t last)
    {
        const vec2 d = cord.position[link.b] - cord.position[link.a];
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (!(length > 0.0f))
            return;
        const vec2 c = d * ((1.0f - link.rest / length) * 0.5f * link.stiffness);
        if (link.a != 0 && link.a != last)
            cord.position[link.a] = cord.position[link.a] + c;
        if (link.b != 0 && link.b != last)
            cord.position[link.b] = cord.position[link.b] - c;
    }
    static void StepBare(SBareCord& cord)
    {
        const size_t n = cord.position.size();
        for (size_t i = 1; i + 1 < n; ++i)
        {
            const vec2 v = (cord.position[i] - cord.previous[i]) * 0.8f + vec2{0.0f, cord.force * kCableFrame};
            cord.previous[i] = cord.position[i];
            cord.position[i] = cord.position[i] + v;
        }
        cord.position[0] = cord.start;
        cord.position[n - 1] = cord.end;
        for (int pass = 0; pass < cord.iterations; ++pass)
        {
            if (pass % 2 == 0)
                for (const SBareLink& link : cord.links)
                    Relax(cord, link, n - 1);
            else
                for (auto it = cord.links.rbegin(); it != cord.links.rend(); ++it)
                    Relax(cord, *it, n - 1);
        }
        for (size_t i = 0; i < n; ++i)
        {
            const size_t from = i + 1 < n ? i : i - 1;
            vec2 t = cord.position[from + 1] - cord.position[from];
            const float length = std::sqrt(t.x * t.x + t.y * t.y);
            if (length != 0.0f)
                t = t * (1.0f / length);
            cord.normals[i] = vec2{-t.y, t.x} * cord.halfWidth;
        }
        vec2 previous = cord.normals[0];
        for (size_t i = 0; i < n; ++i)
        {
            const vec2 average = (previous + cord.normals[i]) * 0.5f;
            previous = cord.normals[i];
            const vec2 a = cord.position[i] - average;
            const vec2 b = cord.position[i] + average;
            cord.vertices[4 * i] = a.x;
            cord.vertices[4 * i + 1] = a.y;
            cord.vertices[4 * i + 2] = b.x;
            cord.vertices[4 * i + 3] = b.y;
        }
    }

    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::vector<std::shared_ptr<CPhysicsCableObject>> m_Cables;
    std::vector<SBareCord> m_Bare;
    bool m_Ready = false;
};

// ---- SwitchboardCords ---------------------------------------------------------------------------------------

constexpr int kSwitchCables = 12;
constexpr int kSwitchFrames = 300;

// Twelve cables of the second cable minigame laid between their plugs and stepped every frame, against the
// same cords stepped without the laying.
class CSwitchboardCords
{
public:
    CSwitchboardCords()
    {
        auto scene = m_Hierarchy->CreateObject<CNonWideScene2D>("Scene", nullptr);
        auto game = m_Hierarchy->CreateObject<CCables2Minigame>("Switchboard", scene);
        for (int i = 0; i < kSwitchCables; ++i)
        {
            const float y = 40.0f * static_cast<float>(i);
            auto a = m_Hierarchy->CreateObject<CCables2MGSlot>("A" + std::to_string(i), game);
            auto b = m_Hierarchy->CreateObject<CCables2MGSlot>("B" + std::to_string(i), game);
            a->SetPosition(vec2{100.0f, y});
            b->SetPosition(vec2{400.0f, y + 20.0f});
            auto link = m_Hierarchy->CreateObject<CCables2MGLink>("Links_" + std::to_string(i), game);
            auto plugA = game->CreateConnector(game);
            auto plugB = game->CreateConnector(game);
            a->InsertConnector(plugA, true);
            b->InsertConnector(plugB, true);
            link->SetConnectors(plugA, plugB);
            auto cord = m_Hierarchy->CreateObject<CPhysicsCableObject>("Cord", game);
            cord->SetWidth(300.0f);
            cord->SetHeight(10.0f);
            cord->SetSegmentsCount(20);
            cord->LockCordChanges();
            link->SetCord(cord);
            m_Links.push_back(link);
            m_Cords.push_back(cord);
        }
        m_Ready = m_Cords.back()->GetCord() != nullptr && Engine() && Bare() &&
                  m_Cords.front()->GetWidth() > 250.0f;
    }
    ~CSwitchboardCords()
    {
        m_Links.clear();
        m_Cords.clear();
        m_Hierarchy->Finalize();
    }
    CSwitchboardCords(const CSwitchboardCords&) = delete;
    CSwitchboardCords& operator=(const CSwitchboardCords&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int frame = 0; frame < kSwitchFrames; ++frame)
        {
            for (size_t i = 0; i < m_Links.size(); ++i)
            {
                m_Links[i]->UpdateCord();
                m_Cords[i]->Update(kCableFrame);
            }
        }
        benchmark::DoNotOptimize(m_Cords.back()->GetCord()->GetNodes()[1].position);
        return true;
    }
    bool Bare()
    {
        for (int frame = 0; frame < kSwitchFrames; ++frame)
        {
            for (const std::shared_ptr<CPhysicsCableObject>& cord : m_Cords)
                cord->Update(kCableFrame);
        }
        benchmark::DoNotOptimize(m_Cords.back()->GetCord()->GetNodes()[1].position);
        return true;
    }

private:
    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::vector<std::shared_ptr<CCables2MGLink>> m_Links;
    std::vector<std::shared_ptr<CPhysicsCableObject>> m_Cords;
    bool m_Ready = false;
};

// ---- GearTrainFrames and GearMeshing ---------------------------------------------------------------------

constexpr int kGearTrains = 10;
constexpr int kGearsPerTrain = 10;
constexpr int kGearTrainFrameCount = 10000;
constexpr int kMeshGears = 200;
constexpr float kGearSpacing = 60.0f;
constexpr float kBenchGearRadius = 35.0f;

// A gear as plain data: its radius, whether it is a motor, its step and train of the frame, its turn and
// its neighbours as a range of an index array.
struct SBareGear
{
    float radius = kBenchGearRadius;
    float speed = 0.0f;
    bool fixed = false;
    float step = 0.0f;
    int group = 0;
    float rotation = 0.0f;
    int first = 0;
    int count = 0;
};

struct SBareTrain
{
    std::vector<SBareGear> gears;
    std::vector<int> links;
    std::vector<int> motors;

    void Assign(int gear, int group)
    {
        if (gears[gear].group != 0)
            return;
        gears[gear].group = group;
        for (int i = 0; i < gears[gear].count; ++i)
            Assign(links[gears[gear].first + i], group);
    }
    bool Propagate(int gear, float driverStep, float driverRadius)
    {
        SBareGear& g = gears[gear];
        const float step = -driverStep * driverRadius / g.radius;
        if (!std::isfinite(step))
            return false;
        if (g.fixed || g.step != 0.0f)
            return std::fabs(g.step - step) < 0.01f;
        g.step = step;
        for (int i = 0; i < g.count; ++i)
            if (!Propagate(links[g.first + i], g.step, g.radius))
                return false;
        return true;
    }
    void Frame(float dt)
    {
        int group = 1;
        for (int motor : motors)
        {
            if (gears[motor].group != 0)
                continue;
            Assign(motor, group);
            SBareGear& m = gears[motor];
            m.step = m.speed * dt;
            bool ok = std::isfinite(m.step);
            for (int i = 0; ok && i < m.count; ++i)
                ok = Propagate(links[m.first + i], m.step, m.radius);
            if (!ok)
                for (SBareGear& g : gears)
                    if (g.group == group)
                        g.step = 0.0f, g.group = 0;
            ++group;
        }
        for (SBareGear& g : gears)
        {
            if (g.group != 0 && g.step != 0.0f)
                g.rotation += g.step;
            g.step = 0.0f;
            g.group = 0;
        }
    }
};

// 100 gears on pins in 10 chains, each driven by a motor at its head, turned for 10,000 frames by the second
// train minigame's step of its trains (group pass, drive, propagation, the turns written to the gears, whose
// transforms are only marked: the scene's frame works them out, as for any turned object),
// beside the same propagation over plain structs and an adjacency array: what the weak neighbour links,
// the scene objects and their transforms cost a frame.
class CGearTrainFrames
{
public:
    CGearTrainFrames()
    {
        auto scene = m_Hierarchy->CreateObject<CNonWideScene2D>("Scene", nullptr);
        m_Game = m_Hierarchy->CreateObject<CGears2Minigame>("Train", scene);
        for (int t = 0; t < kGearTrains; ++t)
        {
            for (int g = 0; g < kGearsPerTrain; ++g)
            {
                const vec2 at{kGearSpacing * static_cast<float>(g), 200.0f * static_cast<float>(t)};
                const std::string name = std::to_string(t) + "_" + std::to_string(g);
                auto pin = m_Hierarchy->CreateObject<CGear2Pin>("Pin" + name, m_Game);
                pin->SetPosition(at);
                auto gear = m_Hierarchy->CreateObject<CGear2Object>("Gear" + name, m_Game);
                gear->SetPosition(at);
                gear->SetRadius(kBenchGearRadius);
                SBareGear bare;
                if (g == 0)
                {
                    gear->SetRotationSpeed(1.0f);
                    gear->SetGearLocked(true);
                    bare.speed = 1.0f;
                    bare.fixed = true;
                    m_Bare.motors.push_back(static_cast<int>(m_Bare.gears.size()));
                }
                m_Bare.gears.push_back(bare);
            }
        }
        m_Game->OnLoad();
        // The plain side's links are the engine's meshing, copied.
        const std::vector<std::shared_ptr<CGear2Object>>& gears = m_Game->GetGears();
        for (size_t i = 0; i < gears.size(); ++i)
        {
            m_Bare.gears[i].first = static_cast<int>(m_Bare.links.size());
            for (const CGear2Object* neighbour : gears[i]->Train().m_Neighbours)
            {
                const auto found = std::find_if(gears.begin(), gears.end(),
                                                [neighbour](const auto& gear) { return gear.get() == neighbour; });
                m_Bare.links.push_back(static_cast<int>(found - gears.begin()));
            }
            m_Bare.gears[i].count = static_cast<int>(m_Bare.links.size()) - m_Bare.gears[i].first;
        }
        m_Ready = gears.size() == kGearTrains * kGearsPerTrain && m_Game->GetMotors().size() == kGearTrains &&
                  m_Bare.links.size() == 2 * kGearTrains * (kGearsPerTrain - 1);
    }
    ~CGearTrainFrames()
    {
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CGearTrainFrames(const CGearTrainFrames&) = delete;
    CGearTrainFrames& operator=(const CGearTrainFrames&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int frame = 0; frame < kGearTrainFrameCount; ++frame)
            m_Game->StepTrains(1.0f / 60.0f);
        benchmark::DoNotOptimize(m_Game->GetGears().back()->GetRotation());
        return true;
    }
    bool Bare()
    {
        for (int frame = 0; frame < kGearTrainFrameCount; ++frame)
            m_Bare.Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(m_Bare.gears.back().rotation);
        return true;
    }

private:
    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CGears2Minigame> m_Game;
    SBareTrain m_Bare;
    bool m_Ready = false;
};

// The meshing of 200 gears on pins in a 20 × 10 grid 60 apart (each meshing with its four neighbours),
// rebuilt by the second train minigame (the view mapping of every gear, the pin and carry tests, the weak
// neighbour lists), beside a bare pairwise loop over plain positions filling index lists.
class CGearMeshing
{
public:
    CGearMeshing()
    {
        auto scene = m_Hierarchy->CreateObject<CNonWideScene2D>("Scene", nullptr);
        m_Game = m_Hierarchy->CreateObject<CGears2Minigame>("Train", scene);
        for (int i = 0; i < kMeshGears; ++i)
        {
            const vec2 at{kGearSpacing * static_cast<float>(i % 20), kGearSpacing * static_cast<float>(i / 20)};
            auto pin = m_Hierarchy->CreateObject<CGear2Pin>("Pin" + std::to_string(i), m_Game);
            pin->SetPosition(at);
            auto gear = m_Hierarchy->CreateObject<CGear2Object>("Gear" + std::to_string(i), m_Game);
            gear->SetPosition(at);
            gear->SetRadius(kBenchGearRadius);
            m_Positions.push_back(at);
        }
        m_Game->OnLoad();
        m_Neighbours.resize(kMeshGears);
        m_Ready = m_Game->GetGears().size() == kMeshGears && Bare() &&
                  m_Game->GetGears()[21]->Train().m_Neighbours.size() == m_Neighbours[21].size() &&
                  m_Neighbours[21].size() == 4;
    }
    ~CGearMeshing()
    {
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CGearMeshing(const CGearMeshing&) = delete;
    CGearMeshing& operator=(const CGearMeshing&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        m_Game->RebuildMeshing();
        benchmark::DoNotOptimize(m_Game->GetGears().back()->Train().m_Neighbours.size());
        return true;
    }
    bool Bare()
    {
        for (size_t i = 0; i < m_Positions.size(); ++i)
        {
            m_Neighbours[i].clear();
            for (size_t j = 0; j < m_Positions.size(); ++j)
            {
                if (i == j)
                    continue;
                const vec2 d = m_Positions[j] - m_Positions[i];
                if (std::sqrt(d.x * d.x + d.y * d.y) - 2.0f * kBenchGearRadius < 0.0f)
                    m_Neighbours[i].push_back(static_cast<int>(j));
            }
        }
        benchmark::DoNotOptimize(m_Neighbours.back().size());
        return true;
    }

private:
    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CGears2Minigame> m_Game;
    std::vector<vec2> m_Positions;
    std::vector<std::vector<int>> m_Neighbours;
    bool m_Ready = false;
};

// ---- TableWareFrames ----------------------------------------------------------------------------------------

constexpr int kTableCutlery = 120;
constexpr int kTablePlaces = 40;
constexpr int kTableFrames = 10000;

class CTableWareFrames
{
public:
    CTableWareFrames()
    {
        m_Game = m_Hierarchy->CreateObject<CTableWareMinigame>("Table", nullptr);
        // The pieces stand beside the minigame, as a scene's objects do: the hierarchy's own walk of them is not
        // the table's frame.
        const auto group = [this](const char* name) {
            return m_Hierarchy->CreateObject<CHierarchyObject2D>(name, nullptr);
        };
        auto wrong = group("Wrong");
        auto good = group("Good");
        auto plates = group("Plates");
        auto bowls = group("Bowls");
        const auto piece = [this](const std::shared_ptr<CHierarchyObject>& parent, const std::string& picture) {
            auto made = m_Hierarchy->CreateObject<CMinigameObject>(picture, parent);
            made->SetTexture(picture);
            return made;
        };
        for (int i = 0; i < kTableCutlery; ++i)
        {
            const std::string set = std::to_string(i % 5 + 1);
            piece(wrong, "fork" + std::to_string(i) + "_wrong_" + set + ".png");
            m_Good.push_back(piece(good, "fork" + std::to_string(i) + "_good_" + set + ".png"));
        }
        for (int i = 0; i < kTablePlaces; ++i)
        {
            const std::string set = std::to_string(i % 5 + 1);
            m_Places.push_back(piece(plates, "plate" + std::to_string(i) + "_" + set + ".png"));
            m_Places.push_back(piece(bowls, "bowl" + std::to_string(i) + "_" + set + ".png"));
        }
        m_Game->SetContainers(wrong, good, plates, nullptr, bowls, nullptr);
        // Eight switched-off positions whose elements still take clicks: the frame asks each every time.
        for (int n = 1; n <= CTableWareMinigame::kSwitchedOffCount; ++n)
        {
            auto element = m_Hierarchy->CreateObject<CActiveElement>("Element" + std::to_string(n), m_Game);
            m_Elements.push_back(element);
            m_Game->SetSwitchedOff(n, element, m_Good[static_cast<size_t>(n)]);
        }
        m_Game->LaunchGame();
        // Every right piece on show and every place laid but the first plate: the table is never solved.
        for (const std::shared_ptr<CMinigameObject>& fork : m_Good)
        {
            fork->Show();
            fork->RestoreTexture();
        }
        for (const std::shared_ptr<CMinigameObject>& place : m_Places)
            place->RestoreTexture();
        m_Places.front()->SetTexture(std::string());
        for (const std::shared_ptr<CMinigameObject>& fork : m_Good)
            m_Flags.push_back({fork->IsShownWithTexture(), !fork->HasEmptyTexture(), SetOf(*fork), true});
        for (const std::shared_ptr<CMinigameObject>& place : m_Places)
            m_Flags.push_back({place->IsShownWithTexture(), !place->HasEmptyTexture(), SetOf(*place), false});
        m_Game->Update(kFrame);
        m_Ready = m_Engine.IsStarted() && m_Game->IsRunning() && !m_Game->IsFinished() && Bare();
    }
    ~CTableWareFrames()
    {
        m_Good.clear();
        m_Places.clear();
        m_Elements.clear();
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CTableWareFrames(const CTableWareFrames&) = delete;
    CTableWareFrames& operator=(const CTableWareFrames&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int frame = 0; frame < kTableFrames; ++frame)
            m_Game->Update(kFrame);
        return m_Game->IsRunning() && !m_Game->IsFinished();
    }
    bool Bare()
    {
        int64_t complete = 0;
        int64_t idle = 0;
        bool solved = true;
        for (int frame = 0; frame < kTableFrames; ++frame)
        {
            for (const std::shared_ptr<CActiveElement>& element : m_Elements)
                idle += element->IsInteractive() ? 0 : 1;
            std::array<bool, CTableWareMinigame::kSetCount> sets{};
            sets.fill(true);
            solved = true;
            for (const SFlags& piece : m_Flags)
            {
                solved = solved && (piece.m_Cutlery ? piece.m_Shown : piece.m_HasPicture);
                if (piece.m_Set > 0 && !piece.m_Shown)
                    sets[static_cast<size_t>(piece.m_Set - 1)] = false;
            }
            for (const bool set : sets)
                complete += set ? 1 : 0;
        }
        benchmark::DoNotOptimize(complete);
        benchmark::DoNotOptimize(idle);
        // Both sides see the same: sets 2 to 5 complete, set 1 waiting for its plate, the table unsolved.
        return !solved && complete == int64_t{kTableFrames} * 4;
    }

private:
    struct SFlags
    {
        bool m_Shown;
        bool m_HasPicture;
        int8_t m_Set;
        bool m_Cutlery;
    };
    static int8_t SetOf(const CMinigameObject& piece)
    {
        return static_cast<int8_t>(CTableWareMinigame::SetOfPicture(piece.GetEffectiveTextureName()));
    }
    static constexpr float kFrame = 1.0f / 60.0f;

    CBenchEngineScope m_Engine{"tovra_bench_table_ware"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CTableWareMinigame> m_Game;
    std::vector<std::shared_ptr<CMinigameObject>> m_Good;
    std::vector<std::shared_ptr<CMinigameObject>> m_Places;
    std::vector<std::shared_ptr<CActiveElement>> m_Elements;
    std::vector<SFlags> m_Flags;
    bool m_Ready = false;
};

// ---- UntangleCollisions and SeparateDrift ------------------------------------------------------------------

constexpr int kUntangleThreads = 100;
constexpr int kSeparateObjects = 50;
constexpr int kSeparateFrames = 10000;

// A net of 100 threads between 101 knots on a zigzag (each thread shares a knot with the next), so that many
// pairs cross and many share an end: the engine's collision pass beside the same segment test over plain
// records of the same ends.
class CUntangleCollisions
{
public:
    CUntangleCollisions()
    {
        m_Game = m_Hierarchy->CreateObject<CUntangleMinigame>("Net", nullptr);
        std::vector<std::shared_ptr<CUntangledKnot>> knots;
        for (int i = 0; i <= kUntangleThreads; ++i)
        {
            auto knot = m_Hierarchy->CreateObject<CUntangledKnot>("K" + std::to_string(i), m_Game);
            const vec2 at{static_cast<float>((i * 37) % 400), static_cast<float>(i % 2 == 0 ? 0 : 300 + (i % 7) * 5)};
            knot->SetPosition(at);
            knots.push_back(knot);
            m_Points.push_back(at);
        }
        for (int i = 0; i < kUntangleThreads; ++i)
        {
            auto thread = m_Hierarchy->CreateObject<CUntangledThread>("T" + std::to_string(i), m_Game);
            thread->SetKnots(knots[static_cast<size_t>(i)], knots[static_cast<size_t>(i + 1)]);
            m_Bare.push_back(SBareThread{i, i + 1, false});
        }
        m_Game->InitializeGame();
        m_Game->UpdateCollisions();
        BarePass();
        bool same = m_Engine.IsStarted() && m_Game->GetThreads().size() == m_Bare.size();
        for (size_t i = 0; same && i < m_Bare.size(); ++i)
            same = m_Game->GetThreads()[i].lock()->IsColliding() == m_Bare[i].m_Colliding;
        m_Ready = same;
    }
    ~CUntangleCollisions()
    {
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CUntangleCollisions(const CUntangleCollisions&) = delete;
    CUntangleCollisions& operator=(const CUntangleCollisions&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        m_Game->UpdateCollisions();
        benchmark::DoNotOptimize(m_Game->IsSolved());
        return true;
    }
    bool Bare()
    {
        BarePass();
        benchmark::DoNotOptimize(m_Bare.data());
        return true;
    }

private:
    struct SBareThread
    {
        int m_A;
        int m_B;
        bool m_Colliding;
    };
    void BarePass()
    {
        for (SBareThread& thread : m_Bare)
            thread.m_Colliding = false;
        for (size_t i = 0; i < m_Bare.size(); ++i)
        {
            for (size_t j = i + 1; j < m_Bare.size(); ++j)
            {
                SBareThread& a = m_Bare[i];
                SBareThread& b = m_Bare[j];
                if ((a.m_Colliding && b.m_Colliding) || a.m_A == b.m_A || a.m_A == b.m_B || a.m_B == b.m_A ||
                    a.m_B == b.m_B)
                    continue;
                if (UntangleSegmentsCross(m_Points[static_cast<size_t>(a.m_A)], m_Points[static_cast<size_t>(a.m_B)],
                                          m_Points[static_cast<size_t>(b.m_A)], m_Points[static_cast<size_t>(b.m_B)]))
                    a.m_Colliding = b.m_Colliding = true;
            }
        }
    }

    CBenchEngineScope m_Engine{"tovra_bench_untangle"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CUntangleMinigame> m_Game;
    std::vector<vec2> m_Points;
    std::vector<SBareThread> m_Bare;
    bool m_Ready = false;
};

// 50 floating objects of radius 20 drifting for 10,000 frames towards five grouping objects inside a game
// area, each frame a drift, the area's push back and the overlap test against every other object: the
// engine's floating objects beside the same arithmetic on plain structs.
class CSeparateDrift
{
public:
    CSeparateDrift()
    {
        m_Game = m_Hierarchy->CreateObject<CSeparateMinigame>("Nets", nullptr);
        auto area = m_Hierarchy->CreateObject<CSeparateMGGameArea>("Area", m_Game);
        area->SetPositionAbsolute(vec2{0.0f, 0.0f});
        area->SetRadius(400.0f);
        m_Game->SetArea(area);
        for (int g = 0; g < 5; ++g)
        {
            auto group = m_Hierarchy->CreateObject<CSeparateMGGroupingObject>("G" + std::to_string(g), m_Game);
            const vec2 at{-200.0f + 100.0f * static_cast<float>(g), static_cast<float>((g % 2) * 80 - 40)};
            group->SetPositionAbsolute(at);
            group->SetStrength(1.0f + static_cast<float>(g) * 0.25f);
            m_Game->AddGroupingObject(group);
            m_Groups.push_back(SBareGroup{at, 1.0f + static_cast<float>(g) * 0.25f});
        }
        for (int i = 0; i < kSeparateObjects; ++i)
        {
            auto object = m_Hierarchy->CreateObject<CSeparateMGFloatingObject>("F" + std::to_string(i), m_Game);
            object->SetRadius(20.0f);
            m_Game->AddFloatingObject(object);
            m_Objects.push_back(object);
        }
        m_Game->SetFloatSpeed(30.0f);
        m_Game->LaunchGame();
        m_Start.clear();
        for (int i = 0; i < kSeparateObjects; ++i)
        {
            const vec2 at{static_cast<float>((i * 53) % 600 - 300), static_cast<float>((i * 29) % 400 - 200)};
            m_Start.push_back(at);
        }
        Reset();
        EngineFrames(10);
        BareFrames(10);
        bool same = m_Engine.IsStarted() && m_Game->IsRunning();
        for (size_t i = 0; same && i < m_Objects.size(); ++i)
        {
            const vec2 a = m_Objects[i]->GetPositionAbsolute();
            same = std::fabs(a.x - m_Bare[i].x) < 1e-2f && std::fabs(a.y - m_Bare[i].y) < 1e-2f;
        }
        m_Ready = same;
    }
    ~CSeparateDrift()
    {
        m_Objects.clear();
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CSeparateDrift(const CSeparateDrift&) = delete;
    CSeparateDrift& operator=(const CSeparateDrift&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        Reset();
        EngineFrames(kSeparateFrames);
        benchmark::DoNotOptimize(m_Objects.front()->GetPositionAbsolute());
        return true;
    }
    bool Bare()
    {
        Reset();
        BareFrames(kSeparateFrames);
        benchmark::DoNotOptimize(m_Bare.data());
        benchmark::DoNotOptimize(m_Free);
        return true;
    }

private:
    struct SBareGroup
    {
        vec2 m_At;
        float m_Strength;
    };
    void Reset()
    {
        m_Bare = m_Start;
        for (size_t i = 0; i < m_Objects.size(); ++i)
            m_Objects[i]->SetPositionAbsolute(m_Start[i]);
    }
    // The floating objects' own step without their panels' frame: drift, area and overlap.
    void EngineFrames(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            for (const std::shared_ptr<CSeparateMGFloatingObject>& object : m_Objects)
            {
                // As the object's own frame moves it: not at all while at rest.
                const vec2 here = object->GetPositionAbsolute();
                const vec2 to = m_Game->GetFloatPosition(here, kDt);
                if (to.x != here.x || to.y != here.y)
                    object->SetPositionAbsolute(to);
                m_Game->KeepInsideArea(*object);
                m_Free += m_Game->IsFreeOfOthers(*object) ? 1 : 0;
            }
        }
    }
    void BareFrames(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            for (size_t i = 0; i < m_Bare.size(); ++i)
            {
                vec2& p = m_Bare[i];
                float best = 0.0f;
                vec2 pull{0.0f, 0.0f};
                for (const SBareGroup& group : m_Groups)
                {
                    const vec2 d = group.m_At - p;
                    const float w = group.m_Strength / std::sqrt(d.x * d.x + d.y * d.y);
                    if (w > best)
                    {
                        best = w;
                        pull = d;
                    }
                }
                const float length = std::sqrt(pull.x * pull.x + pull.y * pull.y);
                if (length > 0.0f)
                    p = p + pull * (kDt * 30.0f / length);
                const float from = std::sqrt(p.x * p.x + p.y * p.y);
                if (!(400.0f - 20.0f >= from))
                    p = p + (vec2{-p.x, -p.y} * (1.0f / from)) * (from - 400.0f + 20.0f);
                bool free = true;
                for (size_t j = 0; j < m_Bare.size() && free; ++j)
                {
                    const vec2 d = m_Bare[j] - p;
                    free = j == i || std::sqrt(d.x * d.x + d.y * d.y) >= 40.0f;
                }
                m_Free += free ? 1 : 0;
            }
        }
    }

    static constexpr float kDt = 1.0f / 60.0f;
    CBenchEngineScope m_Engine{"tovra_bench_separate"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CSeparateMinigame> m_Game;
    std::vector<std::shared_ptr<CSeparateMGFloatingObject>> m_Objects;
    std::vector<SBareGroup> m_Groups;
    std::vector<vec2> m_Start;
    std::vector<vec2> m_Bare;
    int64_t m_Free = 0;
    bool m_Ready = false;
};

// ---- MixColorsFind ------------------------------------------------------------------------------------------

// 10,000 colour look-ups by name on a colour-mixing game of 50 named colours (every name asked in turn, and
// one missing name each round), against a plain loop comparing the same names in a vector of strings.
constexpr int kMixColors = 50;
constexpr int kMixLookups = 10000;

class CMixColorsFind
{
public:
    CMixColorsFind()
    {
        auto scene = m_Hierarchy->CreateObject<CNonWideScene2D>("Scene", nullptr);
        m_Game = m_Hierarchy->CreateObject<CMixColorsMinigame>("PaintTable", scene);
        for (int i = 0; i < kMixColors; ++i)
        {
            const std::string name = "Colour " + std::to_string(i);
            const color value{static_cast<float>(i) / kMixColors, 0.5f, 0.25f, 1.0f};
            m_Hierarchy->CreateObject<CMixColorsMGColorDescriptor>("Color List_" + std::to_string(i), m_Game)
                ->Set(name, value);
            m_Names.push_back(name);
            m_Values.push_back(value);
        }
        m_Names.push_back("Missing");
        m_Ready = m_Game->FindColor("Colour 49").r == m_Values.back().r && m_Game->FindColor("Missing").a == 0.0f;
    }
    ~CMixColorsFind() { m_Hierarchy->Finalize(); }
    CMixColorsFind(const CMixColorsFind&) = delete;
    CMixColorsFind& operator=(const CMixColorsFind&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        float sum = 0.0f;
        for (int i = 0; i < kMixLookups; ++i)
            sum += m_Game->FindColor(m_Names[static_cast<size_t>(i) % m_Names.size()]).r;
        benchmark::DoNotOptimize(sum);
        return true;
    }
    bool Bare()
    {
        float sum = 0.0f;
        for (int i = 0; i < kMixLookups; ++i)
        {
            const std::string& name = m_Names[static_cast<size_t>(i) % m_Names.size()];
            for (int c = 0; c < kMixColors; ++c)
            {
                if (m_Names[static_cast<size_t>(c)] == name)
                {
                    sum += m_Values[static_cast<size_t>(c)].r;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        return true;
    }

private:
    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CMixColorsMinigame> m_Game;
    std::vector<std::string> m_Names;
    std::vector<color> m_Values;
    bool m_Ready = false;
};

// ---- ReliefFlights and SimilarHighlight ---------------------------------------------------------------------
// ReliefFlights: a 20 × 20 relief whose every piece flies to the mirrored cell for 10,000 frames (each frame
// every piece stepped with its lift and transform, and the win test), beside the same arithmetic on plain
// records. SimilarHighlight: below.

constexpr int kReliefSide = 20;
constexpr int kReliefFrames = 10000;
constexpr float kReliefFrame = 0.001f;
constexpr float kReliefPi = 3.14159265f;

// Plain records with the relief piece's flight arithmetic: the step, the lift and the 4 × 4 transform.
struct SBareReliefPiece
{
    float x, y, tx, ty, speed, length, cell, scale;
    float transform[16];
};

class CReliefFlights
{
public:
    CReliefFlights()
    {
        m_Game = m_Hierarchy->CreateObject<CReliefMinigame>("Relief", nullptr);
        m_Game->SetWidth(50.0f * kReliefSide);
        m_Game->SetHeight(50.0f * kReliefSide);
        m_Game->SetBoard(kReliefSide, kReliefSide, 0);
        // So long a flight time that every piece flies at the lowest speed and none lands in the run.
        m_Game->SetMoveLimits(1.0f, 1.0e9f);
        m_Game->DestroyPieces();
        m_Game->CreatePieces();
        m_Ready = m_Game->GetPieces().size() == kReliefSide * kReliefSide && Engine() && Bare() &&
                  std::fabs(m_EngineSum - m_BareSum) < 1.0;
    }
    ~CReliefFlights()
    {
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CReliefFlights(const CReliefFlights&) = delete;
    CReliefFlights& operator=(const CReliefFlights&) = delete;

    bool Ready() const { return m_Ready; }
    // Every piece sent to the mirrored cell, then stepped as the running board's frame steps them.
    bool Engine()
    {
        const std::vector<std::shared_ptr<CReliefPiece>>& pieces = m_Game->GetPieces();
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            const vec2 home = m_Game->HomeOf(*pieces[i]);
            pieces[i]->SetPositionAt(home.x, home.y);
            pieces[i]->MoveTo(m_Game->HomeOf(*pieces[pieces.size() - 1 - i]));
        }
        bool arrived = false;
        bool solved = false;
        for (int frame = 0; frame < kReliefFrames; ++frame)
        {
            for (const std::shared_ptr<CReliefPiece>& piece : pieces)
                piece->Step(kReliefFrame, arrived);
            solved = solved || m_Game->IsSolved();
        }
        m_EngineSum = 0.0;
        for (const std::shared_ptr<CReliefPiece>& piece : pieces)
            m_EngineSum += piece->m_Position.x + piece->m_Position.y;
        benchmark::DoNotOptimize(m_EngineSum);
        return !arrived && !solved;
    }
    bool Bare()
    {
        const int count = kReliefSide * kReliefSide;
        m_Bare.assign(count, SBareReliefPiece{});
        for (int i = 0; i < count; ++i)
        {
            const int j = count - 1 - i;
            SBareReliefPiece& p = m_Bare[i];
            p.x = 50.0f * static_cast<float>(i % kReliefSide);
            p.y = 50.0f * static_cast<float>(i / kReliefSide);
            p.tx = 50.0f * static_cast<float>(j % kReliefSide);
            p.ty = 50.0f * static_cast<float>(j / kReliefSide);
            p.length = std::sqrt((p.tx - p.x) * (p.tx - p.x) + (p.ty - p.y) * (p.ty - p.y));
            p.speed = std::max(p.length / 1.0e9f, 1.0f);
            p.cell = 50.0f;
        }
        int arrived = 0;
        for (int frame = 0; frame < kReliefFrames; ++frame)
        {
            bool home = true;
            for (SBareReliefPiece& p : m_Bare)
            {
                const float rx = p.tx - p.x;
                const float ry = p.ty - p.y;
                const float d = std::sqrt(rx * rx + ry * ry);
                const float step = p.speed * kReliefFrame;
                if (d <= step || p.length == 0.0f)
                {
                    p.x = p.tx;
                    p.y = p.ty;
                    p.scale = 1.0f;
                    ++arrived;
                }
                else
                {
                    p.x += rx * (step / d);
                    p.y += ry * (step / d);
                    p.scale = 1.0f + 0.25f * std::sin(kReliefPi * (step + p.length - d) / p.length);
                }
                const float h = p.cell / 2.0f;
                std::fill(std::begin(p.transform), std::end(p.transform), 0.0f);
                p.transform[0] = p.transform[5] = p.scale;
                p.transform[10] = p.transform[15] = 1.0f;
                p.transform[12] = -h * p.scale + p.x + h;
                p.transform[13] = -h * p.scale + p.y + h;
                home = home && static_cast<int>(p.x / p.cell) == static_cast<int>(p.tx / p.cell);
            }
            benchmark::DoNotOptimize(home);
        }
        m_BareSum = 0.0;
        for (const SBareReliefPiece& p : m_Bare)
            m_BareSum += p.x + p.y;
        benchmark::DoNotOptimize(m_BareSum);
        // An even board mirrors no piece onto itself: every one is still flying at the end.
        return arrived == 0;
    }

private:
    CBenchNullRenderer m_Renderer;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CReliefMinigame> m_Game;
    std::vector<SBareReliefPiece> m_Bare;
    double m_EngineSum = 0.0;
    double m_BareSum = 0.0;
    bool m_Ready = false;
};

constexpr int kSimilarSide = 20;
constexpr int kSimilarPasses = 200;

// HighlightSimilar of every tile of a 20 × 20 board (two features each, reach 1.5 tiles), beside the same
// distance and feature test over plain records: what the tiles as scene objects cost the partner search.
class CSimilarHighlight
{
public:
    CSimilarHighlight()
    {
        m_Game = m_Hierarchy->CreateObject<CSwapSimilarMinigame>("Similar", nullptr);
        m_Game->SetBoard(kSimilarSide, kSimilarSide);
        m_Game->SetFeatureCount(2);
        m_Game->SetMaxDistance(1.5f);
        m_Game->RebuildBoard();
        for (const std::shared_ptr<CSwapSimilarMGElement>& tile : m_Game->GetElements())
        {
            const int c = static_cast<int>(tile->GetPosition().x / 50.0f);
            const int r = static_cast<int>(tile->GetPosition().y / 50.0f);
            tile->GetFeatures() = {c % 3, r % 4};
        }
        m_Game->InitializeGame();
        int expected = 0;
        for (const auto& a : m_Game->GetElements())
            for (const auto& b : m_Game->GetElements())
                expected += m_Game->CanSwap(a, b) ? 1 : 0;
        m_Expected = expected;
        m_Ready = m_Game->GetElements().size() == kSimilarSide * kSimilarSide && Engine() && Bare() &&
                  m_BareCount == m_Expected * kSimilarPasses;
    }
    ~CSimilarHighlight()
    {
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CSimilarHighlight(const CSimilarHighlight&) = delete;
    CSimilarHighlight& operator=(const CSimilarHighlight&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int pass = 0; pass < kSimilarPasses; ++pass)
            for (const std::shared_ptr<CSwapSimilarMGElement>& tile : m_Game->GetElements())
                m_Game->HighlightSimilar(tile);
        benchmark::DoNotOptimize(m_Game.get());
        return true;
    }
    bool Bare()
    {
        struct STile
        {
            float x, y;
            int f0, f1;
        };
        std::vector<STile> tiles;
        tiles.reserve(kSimilarSide * kSimilarSide);
        for (const std::shared_ptr<CSwapSimilarMGElement>& tile : m_Game->GetElements())
            tiles.push_back({tile->GetHome().x, tile->GetHome().y, tile->FeatureAt(0), tile->FeatureAt(1)});
        m_BareCount = 0;
        for (int pass = 0; pass < kSimilarPasses; ++pass)
            for (size_t i = 0; i < tiles.size(); ++i)
                for (size_t j = 0; j < tiles.size(); ++j)
                {
                    const float dx = (tiles[j].x - tiles[i].x) / 50.0f;
                    const float dy = (tiles[j].y - tiles[i].y) / 50.0f;
                    if (i != j && std::sqrt(dx * dx + dy * dy) <= 1.5f &&
                        (tiles[i].f0 == tiles[j].f0 || tiles[i].f1 == tiles[j].f1))
                        ++m_BareCount;
                }
        benchmark::DoNotOptimize(m_BareCount);
        return true;
    }

private:
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CSwapSimilarMinigame> m_Game;
    int m_Expected = 0;
    int m_BareCount = 0;
    bool m_Ready = false;
};

// ---- Blocks2PathSearch ------------------------------------------------------------------------------------

constexpr int kBlocks2GridSide = 20;
constexpr int kBlocks2Spacing = 40;

class CBlocks2PathSearch
{
public:
    CBlocks2PathSearch()
    {
        m_Game = m_Hierarchy->CreateObject<CBlocks2Minigame>("Blocks2", nullptr);
        const int count = kBlocks2GridSide * kBlocks2GridSide;
        for (int i = 0; i < count; ++i)
        {
            auto point = m_Hierarchy->CreateObject<CPathpoint>("P" + std::to_string(i), m_Game);
            point->SetPosition(vec2{static_cast<float>((i % kBlocks2GridSide) * kBlocks2Spacing),
                                    static_cast<float>((i / kBlocks2GridSide) * kBlocks2Spacing)});
            m_Points.push_back(point);
        }
        m_Links.resize(static_cast<size_t>(count));
        const auto link = [this](int a, int b) {
            m_Points[static_cast<size_t>(a)]->AddConnection(m_Points[static_cast<size_t>(b)]);
            m_Points[static_cast<size_t>(b)]->AddConnection(m_Points[static_cast<size_t>(a)]);
        };
        for (int i = 0; i < count; ++i)
        {
            if (i % kBlocks2GridSide + 1 < kBlocks2GridSide)
                link(i, i + 1);
            if (i + kBlocks2GridSide < count)
                link(i, i + kBlocks2GridSide);
        }
        // The bare graph copies the connection lists in their order, with the same whole-unit lengths.
        std::unordered_map<const CPathpoint*, int> index;
        for (int i = 0; i < count; ++i)
            index[m_Points[static_cast<size_t>(i)].get()] = i;
        for (int i = 0; i < count; ++i)
        {
            const CPathpoint& point = *m_Points[static_cast<size_t>(i)];
            for (int32_t c = 0; c < point.GetConnectionCount(); ++c)
            {
                const CPathpoint* next = point.PeekConnection(c);
                const vec2 d = next->GetPosition() - point.GetPosition();
                const auto length = static_cast<int64_t>(std::floor(std::sqrt(d.x * d.x + d.y * d.y)));
                m_Links[static_cast<size_t>(i)].push_back({index[next], length});
            }
        }
        m_Block = m_Hierarchy->CreateObject<CBlock2>("Crate", m_Game);
        m_Block->SetStartPathpoint(m_Points.front());
        m_Block->SetPosition(m_Points.front()->GetPosition());
        m_Game->InitializeGame();
        m_Distance.resize(static_cast<size_t>(count));
        m_Predecessor.resize(static_cast<size_t>(count));
        m_Ready = m_Engine.IsStarted() && Engine() && Bare() && m_EngineLengths == m_BareLengths &&
                  m_EngineLengths > 0;
    }
    ~CBlocks2PathSearch()
    {
        m_Points.clear();
        m_Block.reset();
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CBlocks2PathSearch(const CBlocks2PathSearch&) = delete;
    CBlocks2PathSearch& operator=(const CBlocks2PathSearch&) = delete;

    bool Ready() const { return m_Ready; }
    // Each call a new target: every point but the block's own, in turn.
    bool Engine()
    {
        m_EngineLengths = 0;
        for (size_t target = 1; target < m_Points.size(); ++target)
        {
            m_Game->CalculatePath(m_Points[target]->GetPosition(), *m_Block);
            m_EngineLengths += m_Game->GetPathLength();
        }
        benchmark::DoNotOptimize(m_EngineLengths);
        return true;
    }
    bool Bare()
    {
        m_BareLengths = 0;
        using SEntry = std::pair<int64_t, int>;
        for (size_t target = 1; target < m_Points.size(); ++target)
        {
            std::fill(m_Distance.begin(), m_Distance.end(), INT64_MAX);
            std::fill(m_Predecessor.begin(), m_Predecessor.end(), -1);
            std::priority_queue<SEntry, std::vector<SEntry>, std::greater<>> open;
            m_Distance[0] = 0;
            open.push({0, 0});
            while (!open.empty())
            {
                const auto [distance, v] = open.top();
                open.pop();
                if (v == static_cast<int>(target))
                    break;
                if (distance > m_Distance[static_cast<size_t>(v)])
                    continue;
                for (const SBareLink& link : m_Links[static_cast<size_t>(v)])
                {
                    // The block's own point is never entered again, as the engine's search counts it occupied.
                    if (link.m_To == 0)
                        continue;
                    const int64_t j = distance + link.m_Length;
                    if (j < m_Distance[static_cast<size_t>(link.m_To)])
                    {
                        m_Distance[static_cast<size_t>(link.m_To)] = j;
                        m_Predecessor[static_cast<size_t>(link.m_To)] = v;
                        open.push({j, link.m_To});
                    }
                }
            }
            for (int at = static_cast<int>(target); at > 0; at = m_Predecessor[static_cast<size_t>(at)])
                ++m_BareLengths;
        }
        benchmark::DoNotOptimize(m_BareLengths);
        return true;
    }

private:
    struct SBareLink
    {
        int m_To;
        int64_t m_Length;
    };

    CBenchEngineScope m_Engine{"tovra_bench_blocks2_path"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CBlocks2Minigame> m_Game;
    std::shared_ptr<CBlock2> m_Block;
    std::vector<std::shared_ptr<CPathpoint>> m_Points;
    std::vector<std::vector<SBareLink>> m_Links;
    std::vector<int64_t> m_Distance;
    std::vector<int> m_Predecessor;
    size_t m_EngineLengths = 0;
    size_t m_BareLengths = 0;
    bool m_Ready = false;
};

// ---- PortalFrames ------------------------------------------------------------------------------------------
// A running 9 x 9 portal (81 pieces, one required cell it never fills, animated) given 10,000 frames, a
// scripted turn of a row or a column queued every twentieth, beside a bare panel over 81 bare panels given
// as many frames, nine of them slid on the same turns: what the pieces, the fake, the queue and the idle
// frame's win test cost over the slides themselves.

constexpr int kPortalSide = 9;
constexpr int kPortalFrames = 10000;

class CPortalFrames
{
public:
    CPortalFrames()
    {
        m_Game = m_Hierarchy->CreateObject<CPortalMinigame>("Portal", nullptr);
        m_Game->SetWidth(kPortalSide * 40.0f);
        m_Game->SetHeight(kPortalSide * 40.0f);
        m_Game->SetGridSize(kPortalSide, kPortalSide);
        m_Game->SetMoveAnimation(true);
        m_Game->SetTextures({"a.png", "b.png", "c.png"});
        m_Game->SetRequiredPositions({"0:0:7"});
        NiloSrand(137);
        m_Game->OnLoad();
        m_Game->LaunchGame();
        m_Bare = m_Hierarchy->CreateObject<CPanel>("Bare", nullptr);
        // The cells carry the pieces' pictures, so that both sides hold the same drawables, and stand in the
        // same grid.
        for (int i = 0; i < kPortalSide * kPortalSide; ++i)
        {
            std::shared_ptr<CPanel> cell = m_Hierarchy->CreateObject<CPanel>("Cell", m_Bare);
            cell->SetTexture(i % 3 == 0 ? "a.png" : i % 3 == 1 ? "b.png" : "c.png");
            cell->SetPosition(vec2{40.0f * (i % kPortalSide), 40.0f * (i / kPortalSide)});
            m_Cells.push_back(cell.get());
        }
        m_Ready = m_Engine.IsStarted() && m_Game->GetPieces().size() == kPortalSide * kPortalSide &&
                  m_Game->IsRunning();
    }
    ~CPortalFrames()
    {
        m_Game.reset();
        m_Bare.reset();
        m_Hierarchy->Finalize();
    }
    CPortalFrames(const CPortalFrames&) = delete;
    CPortalFrames& operator=(const CPortalFrames&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        static const std::string kTurns[] = {"h:3:1", "v:5:-1", "h:8:-1", "v:0:1"};
        for (int frame = 0; frame < kPortalFrames; ++frame)
        {
            if (frame % 20 == 0)
                m_Game->ReceiveCustomValue(kTurns[(frame / 20) % 4]);
            m_Game->Update(kFrame);
        }
        return m_Game->IsRunning() && !m_Game->IsFinished();
    }
    // The same slides through bare panels: on the same turns, the nine cells of the same line stepped a
    // piece's width at the pieces' speed, then set back, as the pieces come to rest on their new places.
    bool Bare()
    {
        static constexpr SLine kLines[] = {{true, 3, 1}, {false, 5, -1}, {true, 8, -1}, {false, 0, 1}};
        const float step = CPortalPiece::kSpeed * kFrame;
        SLine line{};
        float moved = 0.0f;
        for (int frame = 0; frame < kPortalFrames; ++frame)
        {
            if (frame % 20 == 0)
            {
                line = kLines[(frame / 20) % 4];
                moved = 0.0f;
            }
            if (moved < 40.0f)
            {
                const float delta = std::min(step, 40.0f - moved);
                moved += delta;
                for (int i = 0; i < kPortalSide; ++i)
                {
                    CPanel* cell = line.m_Row ? m_Cells[line.m_Index * kPortalSide + i]
                                              : m_Cells[i * kPortalSide + line.m_Index];
                    const vec2 way = line.m_Row ? vec2{delta * line.m_Way, 0.0f} : vec2{0.0f, delta * line.m_Way};
                    cell->SetPosition(moved < 40.0f ? cell->GetPosition() + way
                                                    : cell->GetPosition() + way - way * (40.0f / delta));
                }
            }
            m_Bare->Update(kFrame);
        }
        return m_Bare->GetChildCount() == kPortalSide * kPortalSide;
    }

private:
    static constexpr float kFrame = 1.0f / 60.0f;
    struct SLine
    {
        bool m_Row = true;
        int m_Index = 0;
        float m_Way = 1.0f;
    };

    CBenchEngineScope m_Engine{"tovra_bench_portal"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CPortalMinigame> m_Game;
    std::shared_ptr<CPanel> m_Bare;
    std::vector<CPanel*> m_Cells;
    bool m_Ready = false;
};

// ---- MosaicFrames ------------------------------------------------------------------------------------------
// A running default mosaic (a 9 x 9 grid, its 3 x 3 main part at (3, 3): 45 pieces and six fakes, one
// required cell it never fills) given 10,000 frames, a scripted turn of a row or a column through the main
// part queued every twentieth (each followed by its crossing line's), beside a bare panel over 51 bare panels
// given as many frames, the eighteen cells of the same two lines set on their next places on the same
// frames: what the pieces at rest, the fakes, the queue and the win test after each turn cost over the turns.

constexpr int kMosaicFrames = 10000;

class CMosaicFrames
{
public:
    CMosaicFrames()
    {
        m_Game = m_Hierarchy->CreateObject<CSwitchableMosaicMinigame>("Mosaic", nullptr);
        m_Game->SetTextures({"a.png", "b.png", "c.png"});
        m_Game->SetSmallTextures({"sa.png", "sb.png", "sc.png"});
        m_Game->SetRequiredPositions({"4:4:7"});
        m_Game->SetOneType(false);
        NiloSrand(150);
        m_Game->OnLoad();
        m_Game->LaunchGame();
        m_Bare = m_Hierarchy->CreateObject<CPanel>("Bare", nullptr);
        // The cells carry the pieces' pictures and stand on the pieces' places, so that both sides hold the
        // same drawables; six more stand hidden for the fakes.
        for (const std::shared_ptr<CMosaicMGPiece>& piece : m_Game->GetPieces())
        {
            std::shared_ptr<CPanel> cell = m_Hierarchy->CreateObject<CPanel>("Cell", m_Bare);
            cell->SetTexture(piece->GetTextureName());
            cell->SetWidth(piece->GetWidth());
            cell->SetHeight(piece->GetHeight());
            cell->SetPosition(piece->GetPosition());
            m_Cells.push_back(cell.get());
        }
        for (int i = 0; i < CSwitchableMosaicMinigame::kFakeCount; ++i)
            m_Hierarchy->CreateObject<CPanel>("Fake", m_Bare)->SetVisible(false);
        m_Ready = m_Engine.IsStarted() && m_Game->GetPieces().size() == 45u &&
                  m_Game->GetSparePieces().size() == 6u && m_Game->IsRunning();
    }
    ~CMosaicFrames()
    {
        m_Game.reset();
        m_Bare.reset();
        m_Hierarchy->Finalize();
    }
    CMosaicFrames(const CMosaicFrames&) = delete;
    CMosaicFrames& operator=(const CMosaicFrames&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        static const std::string kTurns[] = {"h:4:1", "v:3:-1", "h:5:-1", "v:5:1"};
        for (int frame = 0; frame < kMosaicFrames; ++frame)
        {
            if (frame % 20 == 0)
                m_Game->ReceiveCustomValue(kTurns[(frame / 20) % 4]);
            m_Game->Update(kFrame);
        }
        return m_Game->IsRunning() && !m_Game->IsFinished();
    }
    // The same turns through bare panels: on the frame a line turns, its nine cells (and the crossing line's
    // on the next) are each set on a neighbour's place, and back on the turn after, as the pieces jump.
    bool Bare()
    {
        for (int frame = 0; frame < kMosaicFrames; ++frame)
        {
            const int phase = frame % 20;
            if (phase == 0 || phase == 1)
            {
                const int first = (frame / 20 + phase) % 2 == 0 ? 0 : 9;
                const float way = (frame / 20) % 2 == 0 ? 1.0f : -1.0f;
                for (int i = 0; i < 9; ++i)
                {
                    CPanel* cell = m_Cells[static_cast<size_t>(first + i) % m_Cells.size()];
                    cell->SetPosition(cell->GetPosition() + vec2{way, 0.0f});
                }
            }
            m_Bare->Update(kFrame);
        }
        return m_Bare->GetChildCount() == 51u;
    }

private:
    static constexpr float kFrame = 1.0f / 60.0f;

    CBenchEngineScope m_Engine{"tovra_bench_mosaic"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CSwitchableMosaicMinigame> m_Game;
    std::shared_ptr<CPanel> m_Bare;
    std::vector<CPanel*> m_Cells;
    bool m_Ready = false;
};

// ---- PipesUpdateFlow and AdderCheckFrames ---------------------------------------------------------------------

constexpr int kPipesSide = 16;
constexpr int kPipesFlows = 1000;

// A 16 x 16 tank of crosses (every piece open on all four sides): the water from the middle reaches every
// piece but the corners, and the pieces on the rim leak outwards and pass nothing on. Each round traces it 1,000 times; the bare side floods
// an index grid with the same rule.
class CPipesUpdateFlow
{
public:
    CPipesUpdateFlow()
    {
        m_Game = m_Hierarchy->CreateObject<CPipesMinigame>("Tank", nullptr);
        for (int row = 0; row < kPipesSide; ++row)
            for (int column = 0; column < kPipesSide; ++column)
            {
                auto piece = m_Hierarchy->CreateObject<CPipesElement>("P", m_Game);
                piece->SetPosition(vec2{100.0f * column, 100.0f * row});
                piece->SetFlows(true, true, true, true);
                piece->SetOrigin(row == kPipesSide / 2 && column == kPipesSide / 2);
                piece->SetOutflow(row == kPipesSide - 1 && column == kPipesSide - 1);
                m_Pieces.push_back(piece);
            }
        m_Game->BuildGrid("CPipesElement", CPipesMinigame::kGridTolerance);
        m_Game->FindEndpoints();
        m_Ready = m_Engine.IsStarted() && Engine() && Bare() && m_EngineCount == m_BareCount &&
                  m_BareCount == kPipesSide * kPipesSide - 4;
    }
    ~CPipesUpdateFlow()
    {
        m_Pieces.clear();
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CPipesUpdateFlow(const CPipesUpdateFlow&) = delete;
    CPipesUpdateFlow& operator=(const CPipesUpdateFlow&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int flow = 0; flow < kPipesFlows; ++flow)
            m_Game->UpdateFlow();
        m_EngineCount = 0;
        for (const auto& piece : m_Pieces)
            m_EngineCount += piece->m_Reached ? 1 : 0;
        benchmark::DoNotOptimize(m_EngineCount);
        return true;
    }
    bool Bare()
    {
        constexpr int kCells = kPipesSide * kPipesSide;
        for (int flow = 0; flow < kPipesFlows; ++flow)
        {
            m_Reached.assign(kCells, 0);
            m_Leaking.assign(kCells, 0);
            m_Stack.clear();
            m_Stack.push_back(kPipesSide / 2 * kPipesSide + kPipesSide / 2);
            while (!m_Stack.empty())
            {
                const int cell = m_Stack.back();
                m_Stack.pop_back();
                if (m_Reached[static_cast<size_t>(cell)])
                    continue;
                m_Reached[static_cast<size_t>(cell)] = 1;
                const int row = cell / kPipesSide;
                const int column = cell % kPipesSide;
                // Open on every side: a side at the rim has no neighbour to close it.
                if (row == 0 || column == 0 || row == kPipesSide - 1 || column == kPipesSide - 1)
                {
                    m_Leaking[static_cast<size_t>(cell)] = 1;
                    continue;
                }
                for (const int next : {cell - 1, cell + 1, cell - kPipesSide, cell + kPipesSide})
                    m_Stack.push_back(next);
            }
        }
        m_BareCount = 0;
        for (uint8_t reached : m_Reached)
            m_BareCount += reached;
        benchmark::DoNotOptimize(m_BareCount);
        return true;
    }

private:
    CBenchEngineScope m_Engine{"tovra_bench_pipes_flow"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CPipesMinigame> m_Game;
    std::vector<std::shared_ptr<CPipesElement>> m_Pieces;
    std::vector<uint8_t> m_Reached;
    std::vector<uint8_t> m_Leaking;
    std::vector<int> m_Stack;
    int m_EngineCount = 0;
    int m_BareCount = 0;
    bool m_Ready = false;
};

constexpr int kAdderConnectors = 100;
constexpr int kAdderFrames = 1000;

// A running check-solution minigame over 100 adder connectors of four tiles each, every sum right but the
// last one's (so every frame asks all of them), given 1,000 frames, beside a plain loop of the same sums over
// the tiles' numbers in an array.
class CAdderCheckFrames
{
public:
    CAdderCheckFrames()
    {
        m_Game = m_Hierarchy->CreateObject<CCheckSolutionMinigame>("Adder", nullptr);
        // The pieces beside the minigame, not below it: its frame then costs the checks, not their updates.
        auto board = m_Hierarchy->CreateObject<CHierarchyObject2D>("Board", nullptr);
        for (int c = 0; c < kAdderConnectors; ++c)
        {
            auto connector = m_Hierarchy->CreateObject<CAdderConnector>("C", board);
            int32_t sum = 0;
            for (int t = 0; t < 4; ++t)
            {
                auto tile = m_Hierarchy->CreateObject<CAdderElement>("T", board);
                tile->SetNumbers(c + t, 1, 2, 3);
                connector->AddElement(tile);
                m_Numbers.push_back(c + t);
                sum += c + t;
            }
            connector->SetSolutionNumber(c + 1 == kAdderConnectors ? sum + 1 : sum);
            m_Solutions.push_back(connector->GetSolutionNumber());
            m_Game->AddConnector(connector);
        }
        m_Game->LaunchGame();
        m_Game->Update(kFrame);
        m_Ready = m_Engine.IsStarted() && m_Game->IsRunning() && !m_Game->IsFinished() && Bare();
    }
    ~CAdderCheckFrames()
    {
        m_Game.reset();
        m_Hierarchy->Finalize();
    }
    CAdderCheckFrames(const CAdderCheckFrames&) = delete;
    CAdderCheckFrames& operator=(const CAdderCheckFrames&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int frame = 0; frame < kAdderFrames; ++frame)
            m_Game->Update(kFrame);
        return m_Game->IsRunning() && !m_Game->IsFinished();
    }
    bool Bare()
    {
        int64_t right = 0;
        for (int frame = 0; frame < kAdderFrames; ++frame)
            for (size_t c = 0; c < m_Solutions.size(); ++c)
            {
                int64_t sum = 0;
                for (size_t t = 0; t < 4; ++t)
                    sum += m_Numbers[c * 4 + t];
                right += sum == m_Solutions[c] ? 1 : 0;
            }
        benchmark::DoNotOptimize(right);
        // Both sides see the same board: all but the last connector right, so the game runs on.
        return right == static_cast<int64_t>(kAdderFrames) * (kAdderConnectors - 1);
    }

private:
    static constexpr float kFrame = 1.0f / 60.0f;

    CBenchEngineScope m_Engine{"tovra_bench_adder_check"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CCheckSolutionMinigame> m_Game;
    std::vector<int32_t> m_Numbers;
    std::vector<int32_t> m_Solutions;
    bool m_Ready = false;
};

// ---- BeamsTurns ----------------------------------------------------------------------------------------------

constexpr int kBeamsMirrorColumns = 8;
constexpr int kBeamsMirrorRows = 5;
constexpr int kBeamsSources = 4;
constexpr int kBeamsTurnCount = 10000;
constexpr float kBeamsStep = 0.78539816f;

// Plain records of the same board for the bare side: a quad's corners (upper left, upper right, lower right,
// lower left) and whether it reflects.
struct SBareBeamPiece
{
    std::array<vec2, 4> quad;
    bool mirror = false;
    vec2 centre;
    float rotation = 0.0f;
    float half = 0.0f;
};

// A beam of a bare chain: where it starts and heads, where it ends and the piece it ends on (-1 for none).
struct SBareBeamSegment
{
    vec2 start;
    float direction = 0.0f;
    vec2 end;
    int hit = -1;
};

// A box of 1000 x 1000 with 40 square mirrors turning round their centres and 4 sources on its left shooting
// right: each round 10,000 turns of a mirror by an eighth through the box's OnElementRotated. The bare side
// turns the same plain square and, as the box does, traces again only what the turn touches: in each of the
// four chains, from the first beam that ends on the turned square or now crosses it, with the same
// segment-quad tests and reflection over plain structs. Once the pool has grown, a turn makes no beam object and takes no memory
// (BeamsTests.cpp holds it to that).
class CBeamsTurns
{
public:
    CBeamsTurns()
    {
        m_Box = m_Hierarchy->CreateObject<CBeamsMGBoundingBox>("Box", nullptr);
        m_Box->SetWidth(1000.0f);
        m_Box->SetHeight(1000.0f);
        for (int s = 0; s < kBeamsSources; ++s)
        {
            auto source = m_Hierarchy->CreateObject<CBeamsMGSource>("Source", m_Box);
            source->SetPosition(vec2{10.0f, 150.0f + 200.0f * static_cast<float>(s)});
        }
        for (int row = 0; row < kBeamsMirrorRows; ++row)
            for (int column = 0; column < kBeamsMirrorColumns; ++column)
            {
                auto mirror = m_Hierarchy->CreateObject<CBeamsMGMirror>("Mirror", m_Box);
                mirror->SetWidth(40.0f);
                mirror->SetHeight(40.0f);
                mirror->SetPivotInCenter(true);
                const vec2 centre{120.0f + 110.0f * static_cast<float>(column),
                                  150.0f + 200.0f * static_cast<float>(row % kBeamsSources) + 25.0f * static_cast<float>(row / kBeamsSources)};
                mirror->SetPosition(centre);
                mirror->SetRotation(kBeamsStep * static_cast<float>((row + column) % 3));
                m_Mirrors.push_back(mirror);
                SBareBeamPiece piece;
                piece.mirror = true;
                piece.centre = centre;
                piece.rotation = mirror->GetRotation();
                piece.half = 20.0f;
                m_Bare.push_back(piece);
                BareQuad(m_Bare.back());
            }
        m_Box->CollectElements();
        m_Box->UpdateBeams(true);
        // Warm-up: every mirror turned round once, so that the pool holds as many beams as a turn needs.
        for (int i = 0; i < static_cast<int>(m_Mirrors.size()) * 8; ++i)
            Turn(i);
        m_Created = m_Box->GetCreatedBeamCount();
        m_Chains.resize(kBeamsSources);
        for (int s = 0; s < kBeamsSources; ++s)
            BareTrace(m_Chains[static_cast<size_t>(s)], 0, vec2{10.0f, 150.0f + 200.0f * static_cast<float>(s)}, 0.0f, -1);
        m_Ready = !m_Box->GetActiveBeams().empty() && Bare();
    }
    ~CBeamsTurns()
    {
        m_Mirrors.clear();
        m_Box.reset();
        m_Hierarchy->Finalize();
    }
    CBeamsTurns(const CBeamsTurns&) = delete;
    CBeamsTurns& operator=(const CBeamsTurns&) = delete;

    bool Ready() const { return m_Ready; }
    bool Engine()
    {
        for (int i = 0; i < kBeamsTurnCount; ++i)
            Turn(m_Next++);
        // A turn reuses the pool's beams; a new one here would be a beam object made per turn.
        return m_Box->GetCreatedBeamCount() == m_Created;
    }
    bool Bare()
    {
        size_t segments = 0;
        for (int i = 0; i < kBeamsTurnCount; ++i)
        {
            const int turned = m_BareNext++ % static_cast<int>(m_Bare.size());
            SBareBeamPiece& piece = m_Bare[static_cast<size_t>(turned)];
            piece.rotation += kBeamsStep;
            BareQuad(piece);
            for (std::vector<SBareBeamSegment>& chain : m_Chains)
                for (size_t k = 0; k < chain.size(); ++k)
                {
                    const SBareBeamSegment& beam = chain[k];
                    vec2 point;
                    const bool crosses = beam.hit != turned &&
                                         Beams::IntersectSegmentWithQuad(beam.start, beam.end, piece.quad, point) &&
                                         (point.x - beam.start.x) * (point.x - beam.start.x) +
                                                 (point.y - beam.start.y) * (point.y - beam.start.y) <
                                             (beam.end.x - beam.start.x) * (beam.end.x - beam.start.x) +
                                                 (beam.end.y - beam.start.y) * (beam.end.y - beam.start.y);
                    if (beam.hit != turned && !crosses)
                        continue;
                    segments += BareTrace(chain, k, beam.start, beam.direction, k > 0 ? chain[k - 1].hit : -1);
                    break;
                }
        }
        benchmark::DoNotOptimize(segments);
        return segments > 0;
    }

private:
    void Turn(int index)
    {
        const std::shared_ptr<CBeamsMGMirror>& mirror = m_Mirrors[static_cast<size_t>(index) % m_Mirrors.size()];
        mirror->SetRotation(mirror->GetRotation() + kBeamsStep);
        m_Box->OnElementRotated(mirror);
    }
    static void BareQuad(SBareBeamPiece& piece)
    {
        const float c = std::cos(piece.rotation);
        const float s = std::sin(piece.rotation);
        const vec2 corners[4] = {{-piece.half, -piece.half}, {piece.half, -piece.half}, {piece.half, piece.half},
                                 {-piece.half, piece.half}};
        for (int k = 0; k < 4; ++k)
            piece.quad[static_cast<size_t>(k)] = vec2{piece.centre.x + corners[k].x * c - corners[k].y * s,
                                                      piece.centre.y + corners[k].x * s + corners[k].y * c};
    }
    // The chain from its beam at the index on, from the start in the direction, reflected from every mirror up
    // to the depth limit; the number of beams traced.
    size_t BareTrace(std::vector<SBareBeamSegment>& chain, size_t index, vec2 start, float direction,
                     int fromIndex) const
    {
        chain.resize(index);
        size_t segments = 0;
        const SBareBeamPiece* from = fromIndex >= 0 ? &m_Bare[static_cast<size_t>(fromIndex)] : nullptr;
        for (uint32_t depth = static_cast<uint32_t>(index); depth <= Beams::kMaxReflectedDepth + 1; ++depth)
        {
            ++segments;
            const vec2 far{start.x + 2000.0f * std::cos(direction), start.y + 2000.0f * std::sin(direction)};
            const SBareBeamPiece* hit = nullptr;
            vec2 best = far;
            float bestDistance = 2000.0f * 2000.0f;
            for (const SBareBeamPiece& piece : m_Bare)
            {
                if (&piece == from)
                    continue;
                vec2 point;
                if (!Beams::IntersectSegmentWithQuad(start, far, piece.quad, point))
                    continue;
                const float dx = point.x - start.x;
                const float dy = point.y - start.y;
                if (dx * dx + dy * dy < bestDistance)
                {
                    bestDistance = dx * dx + dy * dy;
                    best = point;
                    hit = &piece;
                }
            }
            chain.push_back(SBareBeamSegment{start, direction, best,
                                             hit != nullptr ? static_cast<int>(hit - m_Bare.data()) : -1});
            if (hit == nullptr || depth > Beams::kMaxReflectedDepth)
                break;
            int wall = -1;
            for (int k = 0; k < 4 && wall < 0; ++k)
                if (Beams::IsPointOnSegment(hit->quad[static_cast<size_t>(k)], hit->quad[static_cast<size_t>((k + 1) % 4)], best))
                    wall = k;
            if (wall < 0)
                break;
            const float a = Beams::GetLineAngle(hit->quad[static_cast<size_t>(wall)], hit->quad[static_cast<size_t>((wall + 1) % 4)]);
            direction = 2.0f * a - direction;
            start = best;
            from = hit;
        }
        return segments;
    }

    CBenchEngineScope m_Engine{"tovra_bench_beams_turns"};
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CBeamsMGBoundingBox> m_Box;
    std::vector<std::shared_ptr<CBeamsMGMirror>> m_Mirrors;
    std::vector<SBareBeamPiece> m_Bare;
    std::vector<std::vector<SBareBeamSegment>> m_Chains;
    uint64_t m_Created = 0;
    int m_Next = 0;
    int m_BareNext = 0;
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
[[maybe_unused]] const int kLaserTrace = RegisterPairedCase<CLaserTrace>("LaserTrace");
[[maybe_unused]] const int kSokobanFindPath = RegisterPairedCase<CSokobanFindPath>("SokobanFindPath");
[[maybe_unused]] const int kSliderDrag = RegisterPairedCase<CSliderDrag>("SliderDrag");
[[maybe_unused]] const int kCheckConditionsFrames =
    RegisterPairedCase<CCheckConditionsFrames>("CheckConditionsFrames");
[[maybe_unused]] const int kDigitMaskWipe = RegisterPairedCase<CDigitMaskWipe>("DigitMaskWipe");
[[maybe_unused]] const int kLabyrinthSteps = RegisterPairedCase<CLabyrinthSteps>("LabyrinthSteps");
[[maybe_unused]] const int kJigsawWinTest = RegisterPairedCase<CJigsawWinTest>("JigsawWinTest");
[[maybe_unused]] const int kCircuitPowerPass = RegisterPairedCase<CCircuitPowerPass>("CircuitPowerPass");
[[maybe_unused]] const int kLampsApplyLantern = RegisterPairedCase<CLampsApplyLantern>("LampsApplyLantern");
[[maybe_unused]] const int kPathpointWalk = RegisterPairedCase<CPathpointWalk>("PathpointWalk");
[[maybe_unused]] const int kPreyEscape = RegisterPairedCase<CPreyEscape>("PreyEscape");
[[maybe_unused]] const int kPathStampRedraw = RegisterPairedCase<CPathStampRedraw>("PathStampRedraw");
[[maybe_unused]] const int kCirclesFindElement = RegisterPairedCase<CCirclesFindElement>("CirclesFindElement");
[[maybe_unused]] const int kBookShuffle = RegisterPairedCase<CBookShuffle>("BookShuffle");
[[maybe_unused]] const int kMahjongMoves = RegisterPairedCase<CMahjongMoves>("MahjongMoves");
[[maybe_unused]] const int kMatchManyRefill = RegisterPairedCase<CMatchManyRefill>("MatchManyRefill");
[[maybe_unused]] const int kMatchManyFindGroup = RegisterPairedCase<CMatchManyFindGroup>("MatchManyFindGroup");
[[maybe_unused]] const int kMatchManyCrossChain = RegisterPairedCase<CMatchManyCrossChain>("MatchManyCrossChain");
[[maybe_unused]] const int kCipherStripScroll = RegisterPairedCase<CCipherStripScroll>("CipherStripScroll");
[[maybe_unused]] const int kJunkDropTest = RegisterPairedCase<CJunkDropTest>("JunkDropTest");
[[maybe_unused]] const int kBatteryLinkFrames = RegisterPairedCase<CBatteryLinkFrames>("BatteryLinkFrames");
[[maybe_unused]] const int kMapFootprints = RegisterPairedCase<CMapFootprints>("MapFootprints");
[[maybe_unused]] const int kTelescopeFrames = RegisterPairedCase<CTelescopeFrames>("TelescopeFrames");
[[maybe_unused]] const int kPanoramaFrames = RegisterPairedCase<CPanoramaFrames>("PanoramaFrames");
[[maybe_unused]] const int kDiceLinksCase = RegisterPairedCase<CDiceLinks>("DiceLinks");
[[maybe_unused]] const int kMemoGemSteps = RegisterPairedCase<CMemoGemSteps>("MemoGemSteps");
[[maybe_unused]] const int kCableCords = RegisterPairedCase<CCableCords>("CableCords");
[[maybe_unused]] const int kSwitchboardCords = RegisterPairedCase<CSwitchboardCords>("SwitchboardCords");
[[maybe_unused]] const int kGearTrainFrames = RegisterPairedCase<CGearTrainFrames>("GearTrainFrames");
[[maybe_unused]] const int kGearMeshing = RegisterPairedCase<CGearMeshing>("GearMeshing");
[[maybe_unused]] const int kTableWareFrames = RegisterPairedCase<CTableWareFrames>("TableWareFrames");
[[maybe_unused]] const int kUntangleCollisions = RegisterPairedCase<CUntangleCollisions>("UntangleCollisions");
[[maybe_unused]] const int kSeparateDrift = RegisterPairedCase<CSeparateDrift>("SeparateDrift");
[[maybe_unused]] const int kMixColorsFind = RegisterPairedCase<CMixColorsFind>("MixColorsFind");
[[maybe_unused]] const int kReliefFlights = RegisterPairedCase<CReliefFlights>("ReliefFlights");
[[maybe_unused]] const int kSimilarHighlight = RegisterPairedCase<CSimilarHighlight>("SimilarHighlight");
[[maybe_unused]] const int kBlocks2PathSearch = RegisterPairedCase<CBlocks2PathSearch>("Blocks2PathSearch");
[[maybe_unused]] const int kPortalFramesCase = RegisterPairedCase<CPortalFrames>("PortalFrames");
[[maybe_unused]] const int kMosaicFramesCase = RegisterPairedCase<CMosaicFrames>("MosaicFrames");
[[maybe_unused]] const int kPipesUpdateFlow = RegisterPairedCase<CPipesUpdateFlow>("PipesUpdateFlow");
[[maybe_unused]] const int kAdderCheckFrames = RegisterPairedCase<CAdderCheckFrames>("AdderCheckFrames");
[[maybe_unused]] const int kBeamsTurns = RegisterPairedCase<CBeamsTurns>("BeamsTurns");
[[maybe_unused]] const int kRingsReshuffle = RegisterReshuffleCases(std::make_integer_sequence<int, 14>{});
} // namespace
} // namespace Tovra::Bench

#pragma once
// Packing puzzles on a square-cell board. Every shape (the board and each block) is a grid of filled and
// empty cells read from a one-line text: rows split by a typed backslash-n, a space, "0" or "." an empty
// cell, any other character a filled one. A dropped block snaps to the nearest cell and stays only where its
// filled cells lie on board cells and on no cell of another placed block; blocks never turn.
//
// Two kinds share the grid: the first (`CShapesFitMinigame`) takes plain minigame objects as blocks, keeps
// their shapes and cells in its own lists and is solved by any arrangement that fits; the second
// (`CShapesFit2Minigame`) has blocks of their own class (`CShapesFit2Block`) that carry shape and cell and
// handle their gestures, and is solved only with every block at its designed place.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
class CScenario;
class CWidget;
struct SEventCallInfo;
struct SDragGestureEventInfo;
struct SGrabGestureEventInfo;

// A rectangle of cells, each filled or empty, row major. A cell outside the rectangle or past the bits
// reads as empty.
struct SShapeGrid
{
    // Larger descriptors give an empty grid: a typed text must not ask for gigabytes of cells.
    static constexpr int64_t kMaxCells = 65536;

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::vector<bool> m_Cells;

    bool GetCell(int32_t column, int32_t row) const
    {
        if (column < 0 || row < 0 || column >= m_Width || row >= m_Height)
            return false;
        const size_t index = static_cast<size_t>(row) * static_cast<size_t>(m_Width) + static_cast<size_t>(column);
        return index < m_Cells.size() && m_Cells[index];
    }
    // The growing setter of the first reader: the index uses the width reached so far. False (nothing set)
    // when the grid would pass the cell limit.
    bool SetCell(int32_t column, int32_t row, bool filled);
    // The second reader: lines split at each typed backslash-n, the width of the longest.
    void Parse(const std::string& text);
    void Clear();
    // Every filled cell of the shape, moved by the offset, reads as expected on the other grid.
    static bool Fits(const SShapeGrid& shape, const SShapeGrid& other, int32_t columnOffset, int32_t rowOffset,
                     bool expected);
    bool HasFilledCell() const;
};

namespace ShapesFit
{
// The cell a block is not on the board at.
inline constexpr float kOffBoard = -2147483648.0f;
inline bool IsOffBoard(const vec2& cell) { return cell.x == kOffBoard && cell.y == kOffBoard; }
// Nearest integer, halves up, in the two ways the two kinds round (exact above -10000.5 for the first).
int32_t RoundFirst(float value);
int32_t RoundSecond(float value);
// The block's upper left corner in its parent over the cell size, rounded; false for a cell size that is
// no positive finite number or a cell past the int32 range.
bool BlockCell(const CHierarchyObject2D& block, const vec2& cellSize, bool firstRounding, int32_t& column,
               int32_t& row);
// The board widget's size over the grid's; false when the grid is empty.
bool CellSize(const CHierarchyObject2D& board, const SShapeGrid& grid, vec2& cellSize);
// The block's position in its parent that puts its upper left corner on the cell.
void Snap(CHierarchyObject2D& block, const vec2& cellSize, int32_t column, int32_t row);
// A point inside a widget's rectangle, measured from its upper left corner.
bool AreaContains(CWidget& area, const vec2& point);
} // namespace ShapesFit

class CShapesFitMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CShapesFitMinigame, CBaseMinigame)

public:
    static constexpr int32_t kSetEventCount = 8;
    static constexpr int32_t kBottomBorderScale = 1024;

    struct SBlockSet
    {
        std::vector<std::weak_ptr<CMinigameObject>> m_Blocks;
        bool m_Valid = false;
    };

    // The first reader, into a grid expected new. A descriptor past the cell limit leaves an empty grid
    // and a warning.
    static void ParseShape(std::string text, SShapeGrid& grid);
    static bool Fits(const SShapeGrid& shape, const SShapeGrid& other, int32_t columnOffset, int32_t rowOffset,
                     bool expected)
    {
        return SShapeGrid::Fits(shape, other, columnOffset, rowOffset, expected);
    }
    // The sets text: lines cut at every backslash and letter n, items "g" (1-based block numbers) split at
    // commas; a line not blank after trimming is a set.
    static void ReadBlockSets(const std::string& text, size_t blockCount, std::vector<std::vector<size_t>>& sets);

    void OnBlockPickUp(const SEventCallInfo& info);
    void OnBlockDrop(const SEventCallInfo& info);
    vec2 GetInitBlockPosition(int32_t index);
    bool TryPlaceBlock(const std::shared_ptr<CMinigameObject>& block);
    bool IsBlockAtSolution(const std::shared_ptr<CMinigameObject>& block) const;
    bool IsSolved() const;
    void UpdateSets();
    // Lets the held block go: its hold scenario stops and the drop sound plays.
    void CloseHelp() { DropHoldObject(); }

    const std::vector<std::shared_ptr<CMinigameObject>>& GetBlocks() const { return m_BlockList; }
    const std::vector<vec2>& GetBlockPositions() const { return m_BlockPositions; }
    const std::vector<SBlockSet>& GetBlockSets() const { return m_BlockSets; }
    const std::shared_ptr<CMinigameObject>& GetHeldBlock() const { return m_HeldBlock; }
    const SShapeGrid& GetBoardGrid() const { return m_BoardGrid; }

    // ---- Settings (the editor's fields)
    void SetBlocksRoot(const std::shared_ptr<CHierarchyObject>& root) { m_Blocks.Set(root); }
    void SetHomeParent(const std::shared_ptr<CHierarchyObject>& parent) { m_HomeParent.Set(parent); }
    void SetBoardRect(const std::shared_ptr<CWidget>& board);
    void SetUnmatchedBoardRect(const std::shared_ptr<CWidget>& board);
    // Area 1 to 4.
    void SetClosedArea(int32_t number, const std::shared_ptr<CWidget>& area);
    void SetHoldScenarioObject(const std::shared_ptr<CScenario>& scenario);
    void SetBoardDesc(const std::string& text) { m_BoardDesc = text; }
    void SetBlocksDesc(const std::vector<std::string>& shapes) { m_BlocksDesc = shapes; }
    void SetSetsText(const std::string& text) { m_SetsText = text; }
    void SetBottomBorder(int32_t border) { m_BottomBorder = border; }

    void Update(float frameTime) override;
    void Destroy() override;
    void DropHoldObject() override;
    void FinishGame() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;

private:
    int32_t IndexOf(const CMinigameObject* block) const;
    void PlaceBlocksAtStart();
    void SetBlocksInputEnabled(bool on);
    void SetHoldScenario(bool on);
    void HideBlockChildren(CMinigameObject& block);
    bool InClosedArea(const vec2& point) const;
    bool IsEditor() const;
    // The minigame's frame measured from its pivot.
    vec2 ToLocal(const vec2& absolute) { return WorldToLocal(absolute, false); }
    vec2 ToAbsolute(const vec2& local) { return LocalToWorld(local, false); }

    reference_ptr<CHierarchyObject> m_Blocks;
    reference_ptr<CScenario> m_HoldScenario;
    reference_ptr<CHierarchyObject> m_HomeParent;
    int32_t m_BottomBorder = 100;
    std::string m_BoardDesc;
    std::vector<std::string> m_BlocksDesc;
    reference_ptr<CWidget> m_BoardRect;
    reference_ptr<CWidget> m_UnmatchedBoardRect;
    std::string m_PickUpSound;
    std::string m_DropSound;
    std::string m_SetsText;
    reference_ptr<CWidget> m_ClosedArea1;
    reference_ptr<CWidget> m_ClosedArea2;
    reference_ptr<CWidget> m_ClosedArea3;
    reference_ptr<CWidget> m_ClosedArea4;
    std::vector<reference_ptr<CMinigameObject>> m_BlockObjects;
    std::vector<vec2> m_BlockPositions;

    std::vector<std::shared_ptr<CMinigameObject>> m_BlockList;
    std::vector<std::shared_ptr<CWidget>> m_HomeWidgets;
    std::shared_ptr<CMinigameObject> m_HeldBlock;
    vec2 m_PickUpPosition{};
    SShapeGrid m_BoardGrid;
    std::vector<SShapeGrid> m_BlockShapes;
    std::vector<SBlockSet> m_BlockSets;
};

class CShapesFit2Minigame;

class CShapesFit2Block : public CMinigameObject
{
    TV_RTTI_CLASS(CShapesFit2Block, CMinigameObject)

public:
    static constexpr float kSolutionTolerance = 4.0f;
    static constexpr int32_t kDropSteps = 20;

    bool IsAtSolution() const;
    void SetGameParent(const std::shared_ptr<CShapesFit2Minigame>& minigame);
    std::shared_ptr<CShapesFit2Minigame> GetGameParent() const { return m_GameParent.lock(); }
    const SShapeGrid& GetShapeGrid() const { return m_ShapeGrid; }
    const vec2& GetBoardCoordinates() const { return m_BoardCoordinates; }
    void SetBoardCoordinates(const vec2& cell) { m_BoardCoordinates = cell; }
    void SetBlockDescriptor(const std::string& text);
    void SetAllowDragInAnyPoint(bool any) { m_AllowDragInAnyPoint = any; }
    // Where a drop that began at the start point (absolute) may end.
    vec2 ClampDropPosition(const vec2& start);

    void OnLoad() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;

private:
    void BeginGesture(CShapesFit2Minigame& minigame);
    void ReturnToStart(CShapesFit2Minigame& minigame);
    void Drop();

    bool m_AllowDragInAnyPoint = false;
    std::string m_BlockDescriptor;
    vec2 m_BoardCoordinates{ShapesFit::kOffBoard, ShapesFit::kOffBoard};
    reference_ptr<CShapesFit2Minigame> m_GameParent;

    SShapeGrid m_ShapeGrid;
    vec2 m_PreviousCoordinates{};
    vec2 m_DragStartPosition{};
};

class CShapesFit2BlockSet : public CMinigameObject
{
    TV_RTTI_CLASS(CShapesFit2BlockSet, CMinigameObject)

public:
    const std::vector<reference_ptr<CShapesFit2Block>>& GetBlocks() const { return m_Blocks; }
    void AddBlock(const std::shared_ptr<CShapesFit2Block>& block);
    bool IsValid() const { return m_Valid; }
    void SetValid(bool valid) { m_Valid = valid; }

private:
    std::vector<reference_ptr<CShapesFit2Block>> m_Blocks;
    bool m_Valid = false;
};

class CShapesFit2Minigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CShapesFit2Minigame, CBaseMinigame)

public:
    bool TryPlaceBlock(const std::shared_ptr<CShapesFit2Block>& block);
    bool IsSolved() const;
    void UpdateBlockSets();
    void SetCheckPending() { m_CheckPending = true; }
    bool IsCheckPending() const { return m_CheckPending; }
    const std::vector<std::shared_ptr<CWidget>>& GetClosedAreas() const { return m_ClosedAreas; }
    const std::string& GetPickUpSound() const { return m_PickUpSound; }
    const std::string& GetDropSound() const { return m_DropSound; }
    const std::vector<std::shared_ptr<CShapesFit2Block>>& GetBlocks() const { return m_Blocks2; }
    const SShapeGrid& GetBoardGrid() const { return m_BoardGrid; }
    void SetBoardDescriptor(const std::string& text) { m_BoardDescriptor = text; }
    void SetBoardRect(const std::shared_ptr<CWidget>& board);
    void SetHomeParent(const std::shared_ptr<CHierarchyObject>& parent) { m_HomeParent.Set(parent); }
    void SetClosedAreaParent(const std::shared_ptr<CHierarchyObject>& parent) { m_ClosedAreaParent.Set(parent); }
    vec2 ToLocal(const vec2& absolute) { return WorldToLocal(absolute, false); }
    vec2 ToAbsolute(const vec2& local) { return LocalToWorld(local, false); }

    void Update(float frameTime) override;
    void FinishGame() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;

private:
    void ScatterBlocks();
    void SetBlocksInputEnabled(bool on);

    std::string m_BoardDescriptor;
    reference_ptr<CWidget> m_BoardRect;
    reference_ptr<CHierarchyObject> m_HomeParent;
    reference_ptr<CHierarchyObject> m_ClosedAreaParent;
    std::string m_PickUpSound;
    std::string m_DropSound;

    SShapeGrid m_BoardGrid;
    std::vector<std::shared_ptr<CShapesFit2Block>> m_Blocks2;
    std::vector<std::shared_ptr<CShapesFit2BlockSet>> m_BlockSets;
    std::vector<std::shared_ptr<CWidget>> m_ClosedAreas;
    std::vector<std::shared_ptr<CWidget>> m_HomeWidgets;
    bool m_CheckPending = false;
};
} // namespace Tovra

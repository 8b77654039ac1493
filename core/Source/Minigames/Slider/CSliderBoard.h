#pragma once
// The slider board: a grid of cells read from a text layout inside a border of 'X', each cell saying along
// which axes blocks slide through it ('-' and 'h', 'H' across only, '|' and 'v', 'V' up and down only, 'X'
// never) and what the solution asks of it ('c', 'h', 'v' covered, 'C', 'H', 'V' empty). Its blocks
// (CSliderBlock.h) are below it in the tree; the board records which block covers which cell, takes every
// drag, click and hover over its rectangle and finds the block under the pointer through its cells. A drag
// locks to the first clear axis and follows the pointer within the free cells; a click on an arrow zone sends
// the block as far as it can go. Every completed slide ends with the solution test, which says "OnSolved"
// once each time the board becomes solved.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/Minigames/Slider/CSliderBlock.h"

namespace Tovra
{
class CDebugShapes;
class CSliderMinigame;
class CSoundInstance;

class CSliderBoard : public CGameObject
{
    TV_RTTI_CLASS(CSliderBoard, CGameObject)

public:
    // A layout with more cells than this is refused like a bad border.
    static constexpr int64_t kMaxCells = 65536;
    // Cursor context of the block cursor.
    static constexpr int32_t kCursorContext = 6;

    // Directions, a bit mask: 1 left, 2 right, 4 up (toward the first layout line), 8 down.
    static constexpr int32_t kLeft = 1;
    static constexpr int32_t kRight = 2;
    static constexpr int32_t kUp = 4;
    static constexpr int32_t kDown = 8;
    static constexpr int32_t kAcross = kLeft | kRight;
    static constexpr int32_t kAlong = kUp | kDown;

    // Movement: 1 across, 2 up and down, 3 both, 0 none. Target: 0 either, 1 must be empty, 2 covered.
    struct Cell
    {
        vec2 position;
        int32_t x = 0;
        int32_t y = 0;
        int32_t movement = 0;
        int32_t targetState = 0;
        std::shared_ptr<CSliderBlock> occupant;
    };
    using Cells = std::vector<Cell>;

    CSliderBoard();
    ~CSliderBoard() override;

    // ---- Reflected functions
    void Skip();
    void Reset();

    // ---- Layout and geometry
    // The layout into the grid size and cells; false, with the error logged, on a malformed border, a cell
    // character outside the legend or a grid above kMaxCells. A failed border test leaves the cells as they
    // were; a bad character leaves the cells read before it.
    bool ParseBoard(const std::string& layout, int32_t& rows, int32_t& columns, Cells& cells) const;
    void RebuildBoard();
    void UpdateLayout();
    void LayoutBlocks();
    int32_t GetRows() const { return m_Rows; }
    int32_t GetColumns() const { return m_Columns; }
    float GetCellWidth() const { return m_CellWidth; }
    float GetCellHeight() const { return m_CellHeight; }
    const Cells& GetCells() const { return m_Cells; }

    // ---- Lookups (grid coordinates; points board-local, from the top-left corner)
    const Cell* FindCell(int64_t x, int64_t y) const
    {
        if (x < 0 || y < 0 || x >= m_Columns || y >= m_Rows)
            return nullptr;
        const size_t index = static_cast<size_t>(x + y * m_Columns);
        return index < m_Cells.size() ? &m_Cells[index] : nullptr;
    }
    Cell* FindCell(int64_t x, int64_t y) { return const_cast<Cell*>(std::as_const(*this).FindCell(x, y)); }
    // As FindCell, logging a missing cell.
    const Cell* GetCell(int64_t x, int64_t y) const;
    // False when no cell can lie under the point: no cell size, or a point not finite or far off the grid.
    bool PointToCoords(const vec2& point, SSliderCoords& coords) const;
    Cell* FindCellAtPoint(const vec2& point);
    std::shared_ptr<CSliderBlock> GetBlockAtPoint(const vec2& point);
    Cell* GetNeighbourCell(const Cell& cell, const SSliderCoords& offset);
    // The grid step of a direction; another value logs and gives (0, 0).
    static SSliderCoords GetDirectionOffset(int32_t direction);

    // ---- Blocks
    void NotifyBlockAdded(const std::shared_ptr<CSliderBlock>& block);
    void NotifyBlockRemoved(const std::shared_ptr<CSliderBlock>& block);
    void RefreshBlocks();
    void ResetBlocks(bool toInitial);
    const std::vector<std::weak_ptr<CSliderBlock>>& GetBlocks() const { return m_Blocks; }

    // ---- Solution and lock
    void CheckSolution();
    std::shared_ptr<CSliderMinigame> FindMinigame() const;
    bool IsLocked() const { return m_Locked; }
    void SetLocked(bool locked) { m_Locked = locked; }
    bool IsSolved() const { return m_Solved; }

    // ---- Moves
    int32_t GetAllowedDirections(const SSliderCoords& at, const CSliderBlock* block) const;
    bool CanMove(const Cell& cell, const CSliderBlock* block, int32_t direction) const;
    // The directions in which some piece can step, and the range of the pivot's board position: the
    // nearest stop over all pieces each way.
    int32_t ComputeMoveRange(const CSliderBlock& block, vec2& minimum, vec2& maximum) const;
    int32_t GetArrowDirection(CSliderBlock& block, const vec2& point) const;
    const std::shared_ptr<CSliderBlock>& GetDraggedBlock() const { return m_Dragged; }
    int32_t GetAxisLock() const { return m_AxisLock; }
    float GetBlockSpeed() const { return m_BlockSpeed; }

    // ---- Overrides
    void Update(float frameTime) override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireMouseMoveOver(const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

    // The trigger, then the action list of the same name.
    void FireEvent(const std::string& name);

private:
    vec2 CellCentre(int64_t x, int64_t y) const;
    // Moves the block's pieces off the cells around from and onto the cells around to.
    void MoveOccupancy(const std::shared_ptr<CSliderBlock>& block, const Cell& from, const Cell& to);
    // The block may start a slide: the board is open, the block can slide, stands on a cell and is not flying.
    bool TakesSlide(const CSliderBlock& block);
    // The block at rest on the cell: its grid position, board position and transform.
    void SettleOn(CSliderBlock& block, const Cell& cell);
    void EndDrag();
    void ClearCursor();

    std::string m_BoardLayout;
    float m_BlockSpeed = 400.0f;
    int32_t m_BlockUseCursor = 9;
    bool m_TransformHighlighter = true;
    std::string m_DragSound;

    int32_t m_Rows = 0;
    int32_t m_Columns = 0;
    Cells m_Cells;
    float m_CellWidth = 0.0f;
    float m_CellHeight = 0.0f;
    std::vector<std::weak_ptr<CSliderBlock>> m_Blocks;
    // Set by the first build: a block that registers before the board has read its layout waits for it.
    bool m_Built = false;

    std::shared_ptr<CSliderBlock> m_Dragged;
    vec2 m_GrabOffset;
    int32_t m_AxisLock = 0;
    bool m_SlideStarted = false;
    bool m_DragSoundWarned = false;
    bool m_DragSoundMissing = false;
    std::shared_ptr<CSoundInstance> m_DragSoundInstance;

    bool m_Locked = false;
    bool m_Solved = false;
    std::shared_ptr<CDebugShapes> m_DebugShapes;
};
} // namespace Tovra

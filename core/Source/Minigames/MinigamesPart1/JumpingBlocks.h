#pragma once
// The jumping blocks: a board of square fields holding two groups of blocks and one empty field. A block in
// the empty field's row or column, next to it or one field further (jumping what lies between), moves into
// it. The game is won when each group stands on the other group's starting fields. The designer lays out
// the groups and the empty field on the board and lets the board generate its blocks; the blocks' board
// positions are saved with them and the grid is rebuilt from them after each load.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CJumpingBlocksBoard;
class CJumpingBlocksMinigame;

class CJumpingBlock : public CPanel
{
    TV_RTTI_CLASS(CJumpingBlock, CPanel)

public:
    enum EType : int32_t
    {
        kEmpty = 0,
        kFirstGroup = 1,
        kSecondGroup = 2,
    };

    int32_t GetBlockType() const { return m_BlockType; }
    void SetBlockType(int32_t type) { m_BlockType = type; }
    uint32_t GetBoardX() const { return m_BoardX; }
    uint32_t GetBoardY() const { return m_BoardY; }
    void SetBoardPosition(uint32_t x, uint32_t y)
    {
        m_BoardX = x;
        m_BoardY = y;
    }
    // The nearest board above the block, found once.
    std::shared_ptr<CJumpingBlocksBoard> GetBoard() const;

    // A left click or a tap asks the board to move the block.
    void FireClickEvents(int32_t kind, const vec2& position) override;

    // A player also drags a block onto the field it hops to. Let go there, the drag is that block's click,
    // with the click's events and checks; let go anywhere else, the block goes back to its field and
    // nothing else happens. Only a block of a board in play takes drags, so that clicks elsewhere and
    // before the start reach it as they always did.
    bool IsDragged() const { return m_Dragged; }
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;

private:
    void PutBack();

    int32_t m_BlockType = kEmpty;
    uint32_t m_BoardX = 0;
    uint32_t m_BoardY = 0;
    mutable std::weak_ptr<CJumpingBlocksBoard> m_Board;
    // Where the block stood when the drag took it up.
    vec2 m_DragHome{0.0f, 0.0f};
    bool m_Dragged = false;
};

class CJumpingBlocksBoard : public CWidget
{
    TV_RTTI_CLASS(CJumpingBlocksBoard, CWidget)

public:
    // A side longer than this is a damaged size: it would build millions of cells.
    static constexpr int32_t kMaxSide = 256;

    // A field's coordinate as a cell index: rounded half up; a number that is none lies outside every board.
    static int64_t RoundField(float value);

    void SetBoardSize(const vec2& size) { m_BoardSize = size; }
    void SetBlockSize(float size) { m_BlockSize = size; }
    void SetPadding(float padding) { m_Padding = padding; }
    void SetGroups(std::vector<vec2> first, std::vector<vec2> second, const vec2& empty)
    {
        m_FirstGroupFields = std::move(first);
        m_SecondGroupFields = std::move(second);
        m_EmptyField = empty;
    }
    void SetTextures(const std::string& first, const std::string& second)
    {
        m_FirstGroupTexture = first;
        m_SecondGroupTexture = second;
    }
    // Columns and rows: "Board Size" rounded, each side within 0 to kMaxSide.
    int32_t GetColumns() const;
    int32_t GetRows() const;
    // The block in the cell; empty outside the board or where the cell holds none.
    std::shared_ptr<CJumpingBlock> GetBlock(int64_t x, int64_t y) const;

    // The grid from the blocks below the board, by their board positions.
    void LoadBoard();
    // The editor's: the old blocks deleted, the groups' and the empty field's blocks made anew.
    void GenerateBoard();
    void OnBlockClicked(const std::shared_ptr<CJumpingBlock>& block);
    // The board's minigame is there and takes moves.
    bool IsInPlay() const;
    // The empty field the block may hop into now, or none: the test a click makes before it moves a block.
    std::shared_ptr<CJumpingBlock> HopTarget(const std::shared_ptr<CJumpingBlock>& block);
    // The point (in world coordinates) lies on the empty field.
    bool IsOnEmptyField(const vec2& point);
    bool IsSolved() const;
    // The skip's placement: each group's blocks onto the other group's fields (board positions unchanged).
    void PlaceSolved();

    void Destroy() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    void ResizeGrid();
    // The cell's index in the grid; -1 outside it.
    int64_t CellIndex(int64_t x, int64_t y) const;
    std::weak_ptr<CJumpingBlock>* Cell(int64_t x, int64_t y);
    std::shared_ptr<CJumpingBlock> FindEmptyBlock();
    std::shared_ptr<CJumpingBlocksMinigame> GetMinigame() const;
    float Step() const;
    vec2 FieldPosition(float x, float y) const;
    // A generated block in its cell, reporting a cell taken already.
    void MakeBlock(int64_t x, int64_t y, int32_t type, const std::string& texture, uint32_t& number);
    bool GroupStandsOn(const std::vector<vec2>& fields, int32_t type) const;

    vec2 m_BoardSize{0.0f, 0.0f};
    float m_BlockSize = 50.0f;
    std::vector<vec2> m_FirstGroupFields;
    std::vector<vec2> m_SecondGroupFields;
    vec2 m_EmptyField{0.0f, 0.0f};
    float m_Padding = 0.0f;
    std::string m_FirstGroupTexture;
    std::string m_SecondGroupTexture;
    bool m_GenerateBoard = false;

    // Cell (x, y) at x * rows + y, as the board's columns hold their rows.
    std::vector<std::weak_ptr<CJumpingBlock>> m_Cells;
    int32_t m_GridColumns = 0;
    int32_t m_GridRows = 0;
    std::weak_ptr<CJumpingBlock> m_EmptyBlock;
    mutable std::weak_ptr<CJumpingBlocksMinigame> m_Minigame;
};

class CJumpingBlocksMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CJumpingBlocksMinigame, CBaseMinigame)

public:
    // Every board below the minigame solved.
    bool IsSolved() const;

    void InitializeGame() override;
    void SkipGame() override;
};
} // namespace Tovra

#pragma once
// The ball drop: a stack of rows of square cells, each a wall or free, some free ones holding balls. A row
// shifts left or right by whole cells, by the arrow buttons at its two ends or by dragging it, up to "Max Row
// Shift" cells; its balls ride along and fall straight down through free cells into the rows below. The game
// is won when every proper ball lies in the bottom row and no other ball does; a ball that is not proper
// reaching the bottom row fires "OnNotProperBallReachedBottomRow" instead.
//
// "Board description" generates the board in the editor: a line a row from the top, "#" a wall, "_" a free
// cell, "@" a free cell with a ball (a typed backslash and n also ends a line). The rows, balls and buttons it
// makes are saved with the location; play only finds them again. Every move is a flight of 0.5 s.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CButton.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CBallDropMinigame;
class IGfxObject2D;

// What a row and a ball share: the minigame that made them, and what a landed move sets going.
class CBDPiece : public CPanel
{
public:
    std::shared_ptr<CBallDropMinigame> GetMinigame() const;
    void SetMinigame(const std::shared_ptr<CBallDropMinigame>& minigame);

    // The piece takes the place it flew to, then the board is checked and its balls fall.
    void OnFlightFinishedHook() override;

protected:
    virtual void TakePendingPlace() = 0;

    reference_ptr<CBallDropMinigame> m_Minigame;
};

// One row of cells: "Blocks In Row" is 1 for a wall and 0 for a free cell, left to right; "Current Shift"
// whole cells to the right (negative: left).
class CBDBlocksRow : public CBDPiece
{
    TV_RTTI_CLASS(CBDBlocksRow, CPanel)

public:
    const std::vector<int32_t>& GetBlocks() const { return m_Blocks; }
    void SetBlocks(std::vector<int32_t> blocks) { m_Blocks = std::move(blocks); }
    int32_t GetShift() const { return m_Shift; }
    void SetShift(int32_t shift) { m_Shift = shift; }
    void SetPendingShift(int32_t shift) { m_PendingShift = shift; }
    int32_t GetRowNumber() const { return m_RowNumber; }
    void SetRowNumber(int32_t number) { m_RowNumber = number; }
    void SetBlockTextures(const std::string& block, const std::string& edge);
    const std::vector<std::shared_ptr<IGfxObject2D>>& GetBlockImages() const { return m_BlockImages; }

    // One cell left (or right) in a flight; the shift follows when it lands.
    void Shift(bool left);
    // The images of the walls again, one a cell, the edge texture at both ends.
    void RebuildBlocks();

    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override { DragEnd(gesture); }
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void OnLoad() override;
    void Destroy() override;

private:
    void TakePendingPlace() override;
    void ClearBlockImages();

    std::string m_BlockTexture;
    std::string m_EdgeBlockTexture;
    std::vector<int32_t> m_Blocks;
    int32_t m_Shift = 0;
    int32_t m_RowNumber = 0;

    int32_t m_PendingShift = 0;
    vec2 m_LastDragPoint{0.0f, 0.0f};
    std::vector<std::shared_ptr<IGfxObject2D>> m_BlockImages;
};

class CBDBall : public CBDPiece
{
    TV_RTTI_CLASS(CBDBall, CPanel)

public:
    bool IsProper() const { return m_Proper; }
    void SetProper(bool proper) { m_Proper = proper; }
    int32_t GetPositionInRow() const { return m_PositionInRow; }
    int32_t GetCurrentRow() const { return m_CurrentRow; }
    // Where the ball stands, and where it was generated.
    void Place(int32_t row, int32_t position);
    void SetStart(int32_t row, int32_t position, const vec2& at);
    int32_t GetStartRow() const { return m_StartRow; }
    int32_t GetStartPositionInRow() const { return m_StartPositionInRow; }
    const vec2& GetStartPosition() const { return m_StartPosition; }

    // One cell along with its row, in a flight.
    void MoveWithRow(bool left);
    // Falls onto what lies below it in its column, in one flight of 0.5 s.
    void Fall();
    // The ball lies in the bottom row.
    bool IsOnBottomRow() const;

    void OnLoad() override;

private:
    void TakePendingPlace() override;

    bool m_Proper = true;
    int32_t m_PositionInRow = 0;
    int32_t m_CurrentRow = 0;
    int32_t m_StartPositionInRow = 0;
    int32_t m_StartRow = 0;
    vec2 m_StartPosition{0.0f, 0.0f};

    int32_t m_PendingRow = 0;
    int32_t m_PendingPosition = 0;
};

class CBDControllButton : public CButton
{
    TV_RTTI_CLASS(CBDControllButton, CButton)

public:
    void Setup(const std::shared_ptr<CBallDropMinigame>& minigame, const std::shared_ptr<CBDBlocksRow>& row,
               bool left);
    // The texture of all three state images.
    void SetButtonTexture(const std::string& name);
    bool IsLeft() const { return m_IsLeft; }
    std::shared_ptr<CBDBlocksRow> GetRow() const { return m_Row.lock(); }

    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    reference_ptr<CBDBlocksRow> m_Row;
    reference_ptr<CBallDropMinigame> m_Minigame;
    bool m_IsLeft = true;
};

class CBallDropMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CBallDropMinigame, CBaseMinigame)

public:
    static constexpr float kFlightSeconds = 0.5f;
    // Larger boards are content errors: each cell is an object or an image.
    static constexpr size_t kMaxRows = 64;
    static constexpr size_t kMaxCells = 64;
    static constexpr const char* kUnknownCharacterLine = "Unknown character found while parsing ball drop board.";
    static constexpr const char* kTooLargeLine = "Ball drop board is larger than 64 rows of 64 cells: the rest is left out.";
    static constexpr const char* kNotProperEvent = "OnNotProperBallReachedBottomRow";

    // What a cell holds.
    struct SCell
    {
        bool m_Free = false;
        bool m_Ball = false;
    };

    // ---- The board
    // The rows, balls and buttons again from "Board description", the old ones destroyed.
    void GenerateBoard();
    std::shared_ptr<CBDBlocksRow> FindRow(int32_t number) const;
    SCell IsCellFree(int32_t row, int64_t column) const;
    // Shifts the row and its balls one cell, unless that passes "Max Row Shift".
    void ShiftRow(CBDBlocksRow& row, bool left);
    // Every ball of the row by that distance at once.
    void MoveRowBalls(float distance, int32_t row);
    void DropBalls();
    void CheckWin();
    // Every row and ball back where generation put it (flights stopped first); nothing falls.
    void Reset();

    float GetBlockSize() const { return m_BlockSize; }
    int32_t GetMaxRowShift() const { return m_MaxRowShift; }
    bool IsDragAllowed() const { return m_AllowDrag; }
    bool IsDragging() const { return m_Dragging; }
    void SetDragging(bool dragging) { m_Dragging = dragging; }
    size_t GetRowCount() const { return m_Rows.size(); }
    const std::vector<std::weak_ptr<CBDBlocksRow>>& GetRows() const { return m_Rows; }
    const std::vector<std::weak_ptr<CBDBall>>& GetBalls() const { return m_Balls; }
    bool IsSolved() const;

    bool IsBusy() const override;
    void InitializeGame() override;
    void SkipGame() override;
    void EnterLocation() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void Destroy() override;

private:
    void CollectPieces();
    void Sanitize();

    float m_BlockSize = 40.0f;
    std::string m_BoardDescription;
    std::string m_BlockTexture;
    std::string m_EdgeBlockTexture;
    std::string m_BallTexture;
    std::string m_ButtonTexture;
    int32_t m_MaxRowShift = 2;
    bool m_AllowDrag = true;

    bool m_Dragging = false;
    std::vector<std::weak_ptr<CBDBlocksRow>> m_Rows;
    std::vector<std::weak_ptr<CBDBall>> m_Balls;
};
} // namespace Tovra

#pragma once
// A sliding mosaic on a wrap-around grid of "Pieces in row" x "Pieces in column" cells of which only a
// cross shows: the main part ("Columns" x "Rows" big pieces from "First active cell") and, beyond four
// margins, the small preview pieces of the same rows and columns. Dragging a row or a column through the
// main part turns the whole grid line one cell each time the drag passes 0.6 of a cell; six fake pieces show
// the copies that wrap round or change size while the line slides. Scripted texts ("h:<row>:<cells>",
// "v:<column>:<cells>", each followed by the crossing line's) sent to "ReceiveCustomValue" move lines too.
// Solved when the "Required Positions" cells hold their types or, with "One Type", when the main part
// shows a single type.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/GridLinePieces.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CMosaicMGPiece : public CPanel
{
    TV_RTTI_CLASS(CMosaicMGPiece, CPanel)

public:
    static constexpr float kSpeed = 200.0f;
    // A turn of the line jumps: the pieces land in the next frame whatever its length.
    static constexpr float kJumpSpeed = 10000000.0f;

    template <class C>
    friend void RegisterGridPieceFields(const std::shared_ptr<CClassTypeInfo>& type);

    bool IsFake() const { return m_Fake; }
    void SetFake(bool fake) { m_Fake = fake; }
    int32_t GetGridX() const { return m_GridX; }
    int32_t GetGridY() const { return m_GridY; }
    void SetGridX(int32_t x);
    void SetGridY(int32_t y);
    // How many times any piece's cell was changed through SetGridX or SetGridY: a board's index of its cells
    // holds while the count is the one the board last saw (or brought it to itself).
    static uint64_t GetGridChangeCount() { return s_GridChanges; }
    int32_t GetType() const { return m_Type; }
    void SetType(int32_t type) { m_Type = type; }
    void SetGridSize(float w, float h)
    {
        m_GridW = w;
        m_GridH = h;
    }
    bool HasTwoSides() const { return m_GfxChanges; }
    void SetTwoSides(bool twoSided) { m_GfxChanges = twoSided; }
    bool IsMoving() const { return m_Moving; }
    bool HasArrived() const { return m_Arrived; }
    uint8_t GetSide() const { return m_Side; }
    float GetSpeed() const { return m_Speed; }
    const vec2& GetTarget() const { return m_Target; }
    const rect& GetShownArea() const { return m_Area; }

    // Stands there at once, arrived and at rest.
    void PutAt(const vec2& point);
    // Moves the target by the offset and sets off for it at that speed.
    void Travel(const vec2& offset, float speed);
    // Lands on the target at once.
    void Land();
    // Ends a travel that has nowhere to go: a piece sent to where it stands.
    void LandIfThere();
    // Whether the piece came to rest and its cell's place, size and picture have not been given to it since.
    bool NeedsSettling() const { return m_Arrived && !m_Moving && !m_Settled; }
    void MarkSettled() { m_Settled = true; }
    void SetSide(uint8_t side);
    // Which of its board's pictures the piece wears, as the board numbered them when it gave it one (0 for
    // none known): a turn tells a piece that keeps its picture by that number, not by its name. Any picture
    // given otherwise, or loaded, forgets it.
    uint64_t GetPictureKey() const { return m_PictureKey; }
    void SetPictureKey(uint64_t key) { m_PictureKey = key; }

    void SetTexture(const std::string& name) override;
    void Update(float frameTime) override;
    // A piece at rest, its half shown, has nothing of its own to do: the frames pass it by until it moves.
    const CHierarchyObject* UpdateIdleReference() const override;
    bool IsOwnUpdateIdle() override;
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnLoad() override;

private:
    void ApplyArea();

    static uint64_t s_GridChanges;

    bool m_Fake = false;
    int32_t m_GridX = 0;
    int32_t m_GridY = 0;
    int32_t m_Type = 0;
    float m_GridW = 0.0f;
    float m_GridH = 0.0f;
    bool m_GfxChanges = true;

    bool m_Arrived = false;
    bool m_Moving = false;
    bool m_Settled = false;
    uint8_t m_Side = 0;
    vec2 m_Target;
    float m_Speed = kSpeed;
    rect m_Area{0.0f, 0.0f, 1.0f, 1.0f};
    bool m_AreaPending = true;
    uint64_t m_PictureKey = 0;
};

class CSwitchableMosaicMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CSwitchableMosaicMinigame, CBaseMinigame)

public:
    static constexpr int32_t kFakeCount = 6;
    // Past this many grid cells no board is built.
    static constexpr int64_t kMostCells = 65536;
    // A drag shorter than this many pixels has no axis yet.
    static constexpr float kAxisDistance = 5.0f;
    // How far past its cell a line must be dragged before it turns.
    static constexpr float kTurnPoint = 0.6f;

    using PieceList = std::vector<std::shared_ptr<CMosaicMGPiece>>;
    // The dragged line refers to pieces the board's own lists keep alive.
    using LineList = std::vector<CMosaicMGPiece*>;

    // The scripting entry: queues a move (and the crossing line's) unless the game is not running or a
    // piece still moves.
    void ReceiveCustomValue(const std::string& text);
    // Slide the dragged line by that many cells.
    void MoveRowBy(float step);
    void MoveColumnBy(float step);

    bool CheckRequiredPositions();
    bool CheckOneType() const;
    bool IsInMainPart(int32_t x, int32_t y) const;
    bool IsInPreviewCross(int32_t x, int32_t y) const;
    // Cells of the grid the cross shows, each holding one real piece.
    int64_t CrossCellCount() const;
    // The place in the minigame's space a piece of the cell is given; -1 and N wrap round.
    vec2 GetCellPosition(int32_t x, int32_t y) const;
    std::shared_ptr<CMosaicMGPiece> FindPiece(int32_t x, int32_t y) const;
    std::shared_ptr<CMosaicMGPiece> FindPieceAtPoint(float x, float y) const;

    bool IsMarkedFinished() const { return m_MarkedFinished; }
    bool IsAnyPieceMoving() const { return m_AnyMoving; }
    bool IsDragging() const { return m_Dragging; }
    bool IsAxisChosen() const { return m_AxisChosen; }
    float GetLineOffset() const { return m_LineOffset; }
    size_t GetQueuedMoveCount() const { return m_Queue.size(); }
    const std::vector<SScriptedMove>& GetQueuedMoves() const { return m_Queue; }
    const PieceList& GetPieces() const { return m_Pieces; }
    const PieceList& GetSparePieces() const { return m_Spares; }
    const LineList& GetDraggedLine() const { return m_Line; }
    const std::vector<int32_t>& GetStartLayout() const { return m_StartLayout; }

    void SetTextures(const std::vector<std::string>& textures)
    {
        m_Textures = textures;
        ForgetPictureKeys();
    }
    void SetSmallTextures(const std::vector<std::string>& textures)
    {
        m_SmallTextures = textures;
        ForgetPictureKeys();
    }
    void SetRequiredPositions(const std::vector<std::string>& entries) { m_RequiredEntries = entries; }
    void SetOneType(bool oneType) { m_OneType = oneType; }
    void SetGrid(int32_t piecesInRow, int32_t piecesInColumn)
    {
        m_PiecesInRow = piecesInRow;
        m_PiecesInColumn = piecesInColumn;
    }
    void SetMainPart(int32_t columns, int32_t rows, const vec2& firstCell)
    {
        m_MainColumns = columns;
        m_MainRows = rows;
        m_FirstCell = firstCell;
    }
    const vec2& GetBigSize() const { return m_BigSize; }
    const vec2& GetSmallSize() const { return m_SmallSize; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void Destroy() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override { DragEnd(gesture); }
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;

private:
    void FinishAndMark();
    void FinishUnlessFinished();
    void ParseRequiredPositions();
    void CreateBoard();
    void CollectPieces();
    // Whether every cross cell holds exactly one real piece.
    bool PiecesFillTheCross() const;
    void DestroyPieces();
    void RelayoutPieces();
    // Makes the fakes up to six and takes away any beyond.
    void KeepSixFakes();
    void FitSizeToLayout();
    int32_t RandomPieceType() const;
    int32_t TypeFromTexture(const std::string& name, int32_t saved) const;
    const std::string& GetPieceTexture(int32_t type, bool big) const;
    // Gives the piece the picture of its type and size, unless its key says it wears it already.
    void DressPiece(CMosaicMGPiece& piece, int32_t type, bool big);
    // The picture lists may have changed: no piece's key names a picture any more.
    void ForgetPictureKeys() { m_PictureStamp += 1; }
    std::shared_ptr<CMosaicMGPiece> CreatePiece(int32_t x, int32_t y, bool big, int32_t type);
    bool CollectLine(int32_t x, int32_t y, PieceList& out) const;
    void SelectLine(int32_t line, bool column);
    void AddFakesToLine();
    void SnapSelectedLine();
    void Settle(CMosaicMGPiece& piece);
    // With whether m_CellPlaces is current already known (CellPlacesCurrent).
    void Settle(CMosaicMGPiece& piece, bool placesCurrent);
    void PlaceFakePieces(bool column);
    void ShowFakePieces(float direction);
    void MoveLineBy(float step, bool column);
    void ApplyNextQueuedMove();
    bool AnyRealPieceMoving() const;
    bool AnyLinePieceMoving() const;
    // Lets go of the dragged line; its pieces, if still on their way, are then looked at with the rest.
    void ForgetLine();
    vec2 ComputeCellPosition(int32_t x, int32_t y) const;
    // GetCellPosition with whether m_CellPlaces is current already known.
    vec2 PlaceOfCell(int32_t x, int32_t y, bool placesCurrent) const;
    // Whether m_CellPlaces holds every cell's place for the layout as it is now (made again if not).
    bool CellPlacesCurrent() const;
    // Whether m_CellIndex names each cell's piece as the pieces stand now (made again if not). A board with
    // a piece off the grid or two on one cell has none: the scans over every piece decide for it.
    bool CellIndexCurrent() const;
    void ForgetCellIndex() { m_CellIndexValid = false; }
    // FindPiece's answer as the board's own entry for it (null for none).
    const std::shared_ptr<CMosaicMGPiece>* PieceEntry(int32_t x, int32_t y) const;
    vec2 LocalPoint(const SDragGestureEventInfo& gesture);

    vec2 m_BigSize{60.0f, 60.0f};
    vec2 m_SmallSize{40.0f, 40.0f};
    std::vector<std::string> m_Textures;
    std::vector<std::string> m_SmallTextures;
    std::vector<std::string> m_RequiredEntries;
    bool m_OneType = true;
    int32_t m_MainRows = 3;
    int32_t m_MainColumns = 3;
    int32_t m_PiecesInRow = 9;
    int32_t m_PiecesInColumn = 9;
    vec2 m_FirstCell{3.0f, 3.0f};
    int32_t m_Space = 0;
    int32_t m_MarginTop = 60;
    int32_t m_MarginLeft = 60;
    int32_t m_MarginBottom = 60;
    int32_t m_MarginRight = 60;
    bool m_MarkedFinished = false;
    std::string m_SaveString;

    PieceList m_Pieces;
    PieceList m_Spares;
    std::vector<SRequiredPosition> m_Required;
    std::vector<int32_t> m_StartLayout;
    // The dragged line's real pieces by cell, then the six fakes.
    LineList m_Line;
    PieceList m_Scratch;
    bool m_LineIsColumn = false;
    float m_LineOffset = 0.0f;
    std::vector<SScriptedMove> m_Queue;
    vec2 m_DragStart;
    bool m_Dragging = false;
    bool m_AxisChosen = false;
    bool m_ColumnDrag = false;
    bool m_AnyMoving = false;
    // The win tests run again once the board changed.
    bool m_TestPending = true;
    // A piece may be moving or waiting for its cell's place, or a fake shown: the frame looks at them.
    bool m_PiecesBusy = true;
    // Only the dragged line's pieces and fakes were sent or shown since the board was last at rest: the frame
    // looks at those alone.
    bool m_LineBusy = false;
    // Whether the dragged line's fakes stand beside it as it is now.
    bool m_FakesPlaced = false;
    bool m_Fitting = false;

    // What a cell's place is worked out from; the places are made again when any of it changes.
    struct SCellLayout
    {
        vec2 big;
        vec2 small;
        vec2 first;
        int32_t numbers[9];
    };
    // Each turn places a line's pieces on their cells: looked up, not worked out each time.
    mutable SCellLayout m_CellLayout{};
    mutable std::vector<vec2> m_CellPlaces;
    // Each cell's piece by its place in m_Pieces (-1 for none), row by row: a line is selected and a
    // required cell found without a scan over the board.
    mutable std::vector<int32_t> m_CellIndex;
    mutable bool m_CellIndexValid = false;
    mutable uint64_t m_CellIndexStamp = 0;
    mutable int32_t m_CellIndexRow = 0;
    mutable int32_t m_CellIndexColumn = 0;
    mutable size_t m_CellIndexPieces = 0;
    // The turned line's entries of the index, by cell.
    std::vector<int32_t> m_LineSlots;
    // The upper half of each picture key given: a key of an earlier stamp names a picture of lists since
    // changed.
    uint32_t m_PictureStamp = 1;
    // Whether any fake may be showing: a whole turn, which shows none, then has none to hide.
    bool m_FakesShown = true;
};
} // namespace Tovra

#pragma once
// The magic square: a Size x Size board whose open cells hold number tiles and whose other cells hold fixed
// numbers from "Board Layout" ("x" an open cell, any other entry a number, commas between, row by row). The
// player swaps tiles by dragging or grabbing one onto another; the square is solved when every checked row,
// column and diagonal adds up to "Magic Number". The first entry shuffles the tiles by random swaps until
// some checked line is wrong (the arrangement before the last shuffle is kept as "Solution Vector", which a
// skip restores, so content orders the tiles to solve the square); each line that becomes correct or stops
// being so fires its own entry of "Correct Line Created" or "Correct Line Broken".
//
// Lines by index: the rows from the top, the columns from the left, then the diagonal from the top-left
// corner and the one from the bottom-left corner.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
class CCustomAction;
class CMagicSquareMinigame;

// A number tile: dragged or grabbed out of its cell and let go on another tile to swap with it.
class CMagicSquareMGElement : public CMinigameObject
{
    TV_RTTI_CLASS(CMagicSquareMGElement, CMinigameObject)

public:
    // Layers: at rest, flying to a cell, held.
    static constexpr int32_t kRestLayer = 7;
    static constexpr int32_t kFlyingLayer = 12;
    static constexpr int32_t kHeldLayer = 13;
    // Grab kinds of the input service: made from a short drag, a return it makes up, a grab it keeps going,
    // and the grab gesture's own.
    static constexpr int32_t kFastGrab = 0;
    static constexpr int32_t kReturnGrabEnd = 1;
    static constexpr int32_t kKeepGrabEnd = 2;
    static constexpr int32_t kGestureGrab = 3;

    int32_t GetValue() const { return m_Value; }
    void SetValue(int32_t value) { m_Value = value; }
    // The parent, when it is a magic square.
    std::shared_ptr<CMagicSquareMinigame> GetMinigame() const;
    // Ends a running flight where the tile stands, without its landing.
    void HaltFlight();

    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    bool BlocksFastGrab() const override;
    void OnFlightFinishedHook() override;

private:
    int32_t m_Value = 0;
};

class CMagicSquareMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CMagicSquareMinigame, CBaseMinigame)

public:
    // What a cell holds while it has no tile in it: no line through it reaches a magic number in practice.
    static constexpr int32_t kEmptyCell = -10000;
    // Boards larger than this are content errors: the vectors of a larger one would be huge.
    static constexpr uint32_t kMaxSize = 32;
    // A deal of more random swaps than this takes too long to wait for.
    static constexpr uint32_t kMaxShuffleSteps = 100000;
    // A board that every shuffle leaves solved (no checks, no tiles, equal tiles) is dealt at most this often.
    static constexpr int32_t kMostShuffles = 100;
    static constexpr const char* kLayoutIncorrectLine = "Magic Square: Layout incorrect.";
    static constexpr const char* kShuffleSolvedLine = "Magic Square: Shuffle left every line correct.";
    static constexpr const char* kIncorrectElementLine = "MagicSquareMinigame: Incorrect element";
    static constexpr const char* kResetLine = "Reset Game not implemented in MagicSquareMinigame";

    // ---- The board
    // Reads the layout (while unstarted) and binds the tiles to the open cells in child order.
    void SetupBoard();
    // Shuffles the tiles by random swaps, after keeping the arrangement as the solution.
    void PrepareBoard();
    // Recomputes the line flags; changes fire their line's action, every line's does with initial.
    void UpdateLines(bool initial);
    void ElementRemoved(CMagicSquareMGElement& tile, bool playSound);
    void ReturnElement(CMagicSquareMGElement& tile, bool instant);
    void DropElement(CMagicSquareMGElement& tile, bool chain);
    bool IsOverElementCell(const CMagicSquareMGElement& tile) const;
    // The cell the tile owns, -1 when none.
    int32_t FindElementCell(const CMagicSquareMGElement* tile) const;
    // The centre of the cell in the minigame's own frame; the origin for a board with no cells.
    vec2 GetCellCenter(int32_t index) const;
    void PlayInsertSound();
    // Entry k of each list fires when line k becomes correct, or stops being so.
    void SetLineActions(const std::vector<std::shared_ptr<CCustomAction>>& created,
                        const std::vector<std::shared_ptr<CCustomAction>>& broken);

    // ---- State
    // Every line flag set (a board with no lines is not solved).
    bool IsSolved() const;
    uint32_t GetSize() const { return m_Size; }
    size_t GetCellCount() const { return static_cast<size_t>(m_Size) * m_Size; }
    size_t GetLineCount() const { return 2 * static_cast<size_t>(m_Size) + 2; }
    bool IsLayoutValid() const { return m_LayoutValid; }
    bool IsRandomized() const { return m_Randomized; }
    bool IsFastGrabAllowed() const { return m_AllowFastGrab; }
    int32_t GetOpenCellCount() const { return m_OpenCells; }
    const std::vector<int32_t>& GetCurrentState() const { return m_CurrentState; }
    const std::vector<reference_ptr<CMagicSquareMGElement>>& GetElementsPositions() const { return m_Positions; }
    const std::vector<reference_ptr<CMagicSquareMGElement>>& GetSolutionVector() const { return m_Solution; }
    const std::vector<bool>& GetLineFlags() const { return m_LineFlags; }
    std::shared_ptr<CMagicSquareMGElement> GetCellElement(int32_t index) const;
    // The cell under a point of the minigame's frame, -1 off the board; with strict, a coordinate of 0 or
    // less is off the board too.
    int32_t CellAt(const vec2& point, bool strict) const;

    // ---- Overrides
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void EnterLocation() override;
    void OnPropertyChange(const CClassField* field) override;
    void Update(float frameTime) override;
    void FinishGame() override;
    void SkipGame() override;
    void ResetGame() override;
    void RefreshRenderState() override;

private:
    bool InPlay() const;
    bool IsUnstarted() const;
    std::vector<std::shared_ptr<CMagicSquareMGElement>> CollectTiles() const;
    // Brings the numbers into range and the saved records to the board's length.
    void Sanitize();
    void FireLineAction(const std::vector<reference_ptr<CCustomAction>>& actions, size_t line);
    // The tile goes to the centre of the cell in "Flight Time", or at once when no flight can start.
    void FlyTo(CMagicSquareMGElement& tile, int32_t cell);
    void SetState(int32_t cell, int32_t value);
    void SwapOwners(const CMagicSquareMGElement* a, const CMagicSquareMGElement* b);

    uint32_t m_Size = 3;
    int32_t m_MagicNumber = 0;
    bool m_CheckRows = true;
    bool m_CheckColumns = true;
    bool m_CheckDiagonals = true;
    float m_FlightTime = 0.3f;
    uint32_t m_ShuffleSteps = 100;
    std::string m_BoardLayout;
    std::vector<reference_ptr<CCustomAction>> m_LineCreated;
    std::vector<reference_ptr<CCustomAction>> m_LineBroken;
    std::string m_InsertSound;
    std::string m_RemoveSound;
    bool m_AllowFastGrab = false;
    std::vector<reference_ptr<CMagicSquareMGElement>> m_Solution;
    std::vector<int32_t> m_CurrentState;
    std::vector<reference_ptr<CMagicSquareMGElement>> m_Positions;
    bool m_Randomized = false;

    bool m_LayoutValid = false;
    int32_t m_OpenCells = 0;
    std::vector<bool> m_LineFlags;
};
} // namespace Tovra

#pragma once
// The sokoban board: a grid of cells built from a text layout ('#' wall, ' ' floor, '.' a block's goal, '@'
// the figure's goal, '$' the cell the figure walks to once solved), the register of its pieces and which
// cell each one holds, and the figure's walk. A tap walks the figure to the cell along the cheapest path or
// pushes the block next to it; a drag along a row or column from a block walks the figure round behind it
// and pushes it to the drag's end, stopping at the first threatened cell. The board is solved when every
// block goal holds a block and the figure stands on a goal of its own; it then says "OnSolved" once in its
// life, and content finishes the minigame on it.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/Minigames/Sokoban/CSokobanObject.h"

namespace Tovra
{
class CDebugShapes;
class CSokobanTrap;

class CSokobanBoard : public CGameObject
{
    TV_RTTI_CLASS(CSokobanBoard, CGameObject)

public:
    // A layout with more cells than this is refused: each cell is an object of the scene.
    static constexpr int64_t kMaxCells = 65536;
    // The render layer of the board's drags.
    static constexpr int32_t kDragLayer = 7;

    CSokobanBoard();
    ~CSokobanBoard() override;

    // ---- Reflected functions
    void Skip();
    void Reset();

    // ---- Layout and geometry
    void ParseBoard();
    // Parses again unless a parse runs or waits.
    void Reparse();
    void UpdateLayout();
    void PlaceObjects();
    int32_t GetRows() const { return m_Rows; }
    int32_t GetColumns() const { return m_Columns; }
    float GetCellWidth() const { return m_CellWidth; }
    float GetCellHeight() const { return m_CellHeight; }
    vec2 CellCenter(const SSokobanCoords& coords) const;
    bool IsParsePending() const { return m_ParsePending; }

    // ---- Lookups
    const std::shared_ptr<CSokobanCell>& FindCell(const SSokobanCoords& coords) const;
    // As FindCell, logging a missing cell.
    const std::shared_ptr<CSokobanCell>& GetCell(const SSokobanCoords& coords) const;
    // False when no cell can lie under the point (no cell size, a point far off the grid).
    bool PointToCoords(const vec2& point, SSokobanCoords& coords) const;
    const std::shared_ptr<CSokobanCell>& GetCellAtPoint(const vec2& point) const;
    const std::shared_ptr<CSokobanCell>& CellOf(const CSokobanObject& object) const
    {
        return FindCell(object.GetCoords());
    }

    // ---- Register and occupancy
    void NotifyBlockAdded(const std::shared_ptr<CSokobanObject>& object);
    void NotifyBlockRemoved(const std::shared_ptr<CSokobanObject>& object);
    void SetObjectOnBoard(const std::shared_ptr<CSokobanObject>& object);
    void RemoveObjectFromBoard(const std::shared_ptr<CSokobanObject>& object);
    // Every piece back on its initial cell, the walk ended; nothing while a parse runs or waits.
    void ResetBoard();
    // The registers in registration order; a removed entry stays empty until the list is compacted.
    const std::vector<std::shared_ptr<CSokobanObject>>& GetObjects() const { return m_Objects; }
    size_t GetObjectCount() const { return m_LiveObjects; }
    size_t GetCellCount() const { return m_LiveCells; }
    const std::vector<std::shared_ptr<CSokobanObject>>& GetBlocks() const { return m_Blocks; }
    const std::vector<std::shared_ptr<CSokobanTrap>>& GetTraps() const { return m_Traps; }
    const std::vector<std::weak_ptr<CSokobanCell>>& GetCells() const { return m_Cells; }
    const std::shared_ptr<CSokobanPlayer>& GetPlayer() const { return m_Player; }

    // ---- Solution and lock
    bool IsSolved() const;
    bool GetSolvedFlag() const { return m_Solved; }
    bool IsFinished() const { return m_Finished; }
    bool WasSolvedAnnounced() const { return m_SolvedAnnounced; }
    // The lock of a skip or a finish: input stops, and a solved board says so if it has not yet.
    void Lock();
    // Finished and solved cleared, every piece back, "OnReset".
    void Restart();
    void CommitSolveState();

    // ---- Moves
    void MoveObjectToCell(const std::shared_ptr<CSokobanObject>& object, const std::shared_ptr<CSokobanCell>& cell,
                          bool skipTraps);
    void MoveObjectToPoint(const std::shared_ptr<CSokobanObject>& object, const vec2& point, bool skipTraps);
    void MoveObjectToCoords(const std::shared_ptr<CSokobanObject>& object, const SSokobanCoords& coords,
                            bool skipTraps);
    void RefreshObject(const std::shared_ptr<CSokobanObject>& object);
    void CheckTraps(const std::shared_ptr<CSokobanCell>& cell);
    // Some interactive trap covers the grid position.
    bool IsThreatened(const SSokobanCoords& coords) const;
    bool PlanMove(std::shared_ptr<CSokobanCell> from, const std::shared_ptr<CSokobanCell>& to);
    bool CanPush(const std::shared_ptr<CSokobanCell>& from, const std::shared_ptr<CSokobanCell>& block);
    // The cheapest walk over free floor, threatened cells crossed only when there is no other way; appended to
    // path (the start included when asked).
    bool FindPath(const std::shared_ptr<CSokobanCell>& from, const std::shared_ptr<CSokobanCell>& to,
                  std::vector<std::shared_ptr<CSokobanCell>>& path, bool includeStart);
    void StartMove();
    void UpdateMove(float frameTime);
    void FinishMove();
    void GetPathPoint(size_t index, float t, vec2& point, vec2& tangent) const;
    bool IsMoving() const { return m_Moving; }
    bool IsTurning() const { return m_Turning; }
    bool IsEscaping() const { return m_Escaping; }
    const std::vector<std::shared_ptr<CSokobanCell>>& GetWalkPath() const { return m_Path; }
    const SSokobanCoords& GetFacing() const { return m_Facing; }
    float GetPlayerRotation() const { return m_PlayerRotation; }
    float GetWalkSpeed() const { return m_WalkSpeed; }
    float GetRotationSpeed() const { return m_RotationSpeed; }
    const std::shared_ptr<CSokobanObject>& GetPushedObject() const { return m_Pushed; }
    // A tap and a drag's end as the player makes them, in board coordinates.
    void TapAt(const vec2& local);
    void DragBetween(const vec2& fromLocal, const vec2& toLocal);

    // ---- Overrides
    void Update(float frameTime) override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& /*gesture*/) override {}
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override { DragEnd(gesture); }
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    virtual void OnBoardLoaded() {}

private:
    // The one rule for loaded and edited speeds: a value not above 0 (or not a number) walks at 1.
    void SanitizeSpeeds();
    void RebuildCellIndex() const;
    void MarkCellIndexDirty() { m_CellIndexDirty = true; }
    bool IsLocked() const { return m_Finished || m_Solved; }
    // The solved flag, recomputed while false on a board with pieces and cells.
    void RecomputeSolved();
    // Moves the occupant of cell as a push onto beyond would, tests whether cell is still threatened, and
    // gives every cell back its occupant.
    bool StaysThreatenedAfterPush(const std::shared_ptr<CSokobanCell>& cell,
                                  const std::shared_ptr<CSokobanCell>& beyond);
    // A push of the occupant begins unless one runs, or it is no movable piece other than the figure.
    void BeginPushOf(const std::shared_ptr<CSokobanObject>& occupant);
    void EndPush();
    // Removed entries out of the registers once they are half holes, the slots renumbered.
    void CompactRegisters();
    // The walk stopped where it stands, without its solution test.
    void HaltMove();

    std::string m_BoardLayout;
    float m_WalkSpeed = 10.0f;
    float m_RotationSpeed = 10.0f;

    int32_t m_Rows = 0;
    int32_t m_Columns = 0;
    float m_CellWidth = 0.0f;
    float m_CellHeight = 0.0f;
    vec2 m_Origin;

    std::vector<std::shared_ptr<CSokobanObject>> m_Objects;
    std::vector<std::weak_ptr<CSokobanCell>> m_Cells;
    std::vector<std::shared_ptr<CSokobanObject>> m_Blocks;
    std::vector<std::shared_ptr<CSokobanTrap>> m_Traps;
    std::shared_ptr<CSokobanPlayer> m_Player;
    size_t m_LiveObjects = 0;
    size_t m_LiveCells = 0;
    // A removed cell moves no piece: the reset it asks for waits for the next frame, so that a board
    // losing many cells at once (a new layout, the end of its scene) does not reset once for each.
    bool m_ResetRequested = false;

    // Grid position to the first registered cell there, and that cell's registration rank (the path search's
    // tie order); rebuilt on the first look-up after the cells changed.
    mutable std::vector<std::shared_ptr<CSokobanCell>> m_CellIndex;
    mutable std::vector<int32_t> m_CellRank;
    mutable bool m_CellIndexDirty = true;

    std::vector<std::shared_ptr<CSokobanCell>> m_Path;
    bool m_Moving = false;
    bool m_Turning = false;
    bool m_Escaping = false;
    size_t m_Segment = 0;
    float m_Progress = 0.0f;
    float m_TurnProgress = 0.0f;
    SSokobanCoords m_Motion;
    SSokobanCoords m_Facing{0, -1};
    float m_PlayerRotation = 0.0f;
    std::shared_ptr<CSokobanObject> m_Pushed;

    vec2 m_DragStart;
    bool m_ParseRunning = false;
    bool m_ParsePending = true;
    bool m_Finished = false;
    bool m_Solved = false;
    bool m_SolvedAnnounced = false;
    std::shared_ptr<CDebugShapes> m_DebugShapes;

    // The path search's and the trial push's working sets, kept between calls.
    struct SQueued
    {
        float distance;
        int32_t rank;
        int32_t slot;
    };
    std::vector<float> m_Distance;
    std::vector<int32_t> m_Previous;
    std::vector<uint8_t> m_StepCost;
    std::vector<SQueued> m_Queue;
    std::vector<int32_t> m_Trail;
    std::vector<std::shared_ptr<CSokobanObject>> m_TrialOccupants;
};
} // namespace Tovra

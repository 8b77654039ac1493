#pragma once
// The book case: a sliding-block puzzle laid out by content. The minigame's books (its `CMinigameObject`
// descendants) stand in rows on shelves with gaps where the longest shelf has a book and a shorter one has
// none; the first set-up takes each book's place as its home, writes it into the book ("Index saved X" the
// shelf, "Index saved Y" the place) and shuffles the board by legal moves. The player slides a book one
// place right, left, up or down into an empty place: with a mouse by a click (towards the clicked side when
// that place is empty, else into the first empty place of right, up, left, down; an arrow over the book
// shows which), on a touch screen by a drag a third of the book's width long. One book may be the key
// object: never shuffled, it slides into line with its shelf and column as the game starts. Solved when
// every book stands on its home place and no slide runs.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CBaseMinigameElement.h"

namespace Tovra
{
class CCustomAction;
class CMinigameObject;
class CPathWalker;
class CScenario;
class CWidget;
struct SDragGestureEventInfo;
struct SEventCallInfo;

// One place of the board: a book, or a hole (no widget), which keeps its position itself.
class CBookBlock : public CBaseMinigameElement
{
public:
    // With readHome the book's saved index becomes its home.
    CBookBlock(const std::shared_ptr<CMinigameObject>& book, bool readHome);

    std::shared_ptr<CMinigameObject> GetBook() const { return GetPiece(); }
    // Where the block stands once its slide has ended (relative to the book's parent).
    vec2 GetPosition() const override;
    // Where it stands now, mid-slide or not.
    vec2 GetPresentPosition() const;
    void SetPosition(const vec2& position) override;
    bool IsInPlace() const override;
    bool IsMoving() const;
    void SetWalker(const std::shared_ptr<CPathWalker>& walker) { m_Walker = walker; }
    void UpdateHighlight();
    void StartHighlight();
    void EndHighlight();
    bool IsHighlighted() const { return m_Highlighted; }
    bool IsFixed() const { return m_Fixed; }
    void SetFixed(bool fixed) { m_Fixed = fixed; }

    int32_t m_HomeRow = -1;
    int32_t m_HomeColumn = -1;
    int32_t m_Row = -1;
    int32_t m_Column = -1;

private:
    std::weak_ptr<CPathWalker> m_Walker;
    vec2 m_StoredPosition{0.0f, 0.0f};
    bool m_Fixed = false;
    bool m_Highlighted = false;
};

class CBookCaseMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CBookCaseMinigame, CBaseMinigame)

public:
    using BookRow = std::vector<std::shared_ptr<CBookBlock>>;
    // A slide from place to place, the key book's and the skip's.
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kKeySeconds = 2.0f;
    static constexpr float kSkipSeconds = 1.0f;
    // Books whose y lie closer than this stand on one shelf.
    static constexpr float kShelfTolerance = 20.0f;
    static constexpr int32_t kShuffleMoves = 100;
    static constexpr int32_t kShuffleAttempts = 1000;

    // ---- The books' event handlers
    void CursorOverBlock(const SEventCallInfo& info);
    void CursorLeaveBlock();
    void BlockPressed(const SEventCallInfo& info);
    void BlockDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void BlockDragged(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void BlockDragCancel(const SEventCallInfo& info, SDragGestureEventInfo* drag);

    // ---- The board
    // The books below the minigame grouped into shelves, top to bottom, each left to right.
    std::vector<std::vector<std::shared_ptr<CMinigameObject>>> BuildRows() const;
    void AssignIndices();
    void FillShortRow(size_t longest, size_t shortRow);
    std::shared_ptr<CBookBlock> FindBlock(const std::shared_ptr<CWidget>& book, int32_t& row, int32_t& column) const;
    std::shared_ptr<CBookBlock> GetBlock(int32_t row, int32_t column) const;
    bool MoveBlock(int32_t row, int32_t column, int32_t targetRow, int32_t targetColumn);
    bool TryMoveRight(const vec2& direction);
    bool TryMoveLeft(const vec2& direction);
    bool TryMoveUp(const vec2& direction);
    bool TryMoveDown(const vec2& direction);
    bool TryMove(const std::shared_ptr<CBookBlock>& block, int32_t dx, int32_t dy);
    bool TryMoveAnyDirection(const std::shared_ptr<CBookBlock>& block, int32_t& dx, int32_t& dy);
    // Only tests: nothing moves. The direction found is left in dx, dy.
    bool FindMoveDirection(const std::shared_ptr<CBookBlock>& block, int32_t& dx, int32_t& dy, bool fallback);
    void Shuffle();
    const std::vector<BookRow>& GetRows() const { return m_Rows; }

    // ---- Solving and the arrow
    bool CheckSolved();
    bool IsSolved() const;
    // The pointer's side of the book: (1, 0) right, (-1, 0) left, (0, -1) above, (0, 1) below its centre.
    void GetPointerDirection(const std::shared_ptr<CBookBlock>& block, int32_t& dx, int32_t& dy) const;
    void ShowArrow(const std::shared_ptr<CBookBlock>& block);
    void HideArrow();
    std::shared_ptr<CWidget> GetArrow() const;
    const std::shared_ptr<CBookBlock>& GetHoveredBlock() const { return m_Hovered; }
    void SetKeyObject(const std::shared_ptr<CMinigameObject>& book);
    void SetArrowScenario(const std::shared_ptr<CScenario>& scenario);
    void SetMoveAction(const std::shared_ptr<CCustomAction>& action);

    void Update(float frameTime) override;
    void FinishGame() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;

private:
    bool TryStep(const vec2& direction, const vec2& own, int32_t dr, int32_t dc);
    void FireMoveAction();

    reference_ptr<CMinigameObject> m_KeyObject;
    reference_ptr<CScenario> m_ArrowScenario;
    reference_ptr<CCustomAction> m_MoveAction;

    std::vector<BookRow> m_Rows;
    std::shared_ptr<CBookBlock> m_MovingBlock;
    bool m_AnimateMoves = true;
    bool m_Probing = false;
    std::shared_ptr<CBookBlock> m_Hovered;
    std::shared_ptr<CMinigameObject> m_Dragged;
    vec2 m_DragStart{0.0f, 0.0f};
};
} // namespace Tovra

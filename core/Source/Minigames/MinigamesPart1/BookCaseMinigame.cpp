/*
 * Runs a sliding-book puzzle, where a book may step into a neighbouring hole and the board is
 * solved once each book rests on its home place. InitializeGame gathers the books into shelves,
 * pads short shelves with holes, settles the homes and shuffles a new board. A click or drag is
 * then turned into a direction by FindMoveDirection, which only tries the move, and TryMove
 * carries it out through TryStep and MoveBlock. Those methods share m_MovingBlock, m_Probing and
 * m_AnimateMoves, so whoever changes one of the two flags must put it back. Indices change at once
 * while the picture slides after them, so Update looks for the finished slide before it ends
 * highlights and checks for a solution.
 */
#include "core/Source/Minigames/MinigamesPart1/BookCaseMinigame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/Actions/CCustomAction.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CForwarder.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/Core/MinigameGrid.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBookCaseMinigame, 0)

namespace
{
// The same constants register the handlers in RegisterMembers and connect them in InitializeGame,
// so the two sides cannot drift apart in spelling.
constexpr const char* kBookOverFunction = "CursorOverBlock";
constexpr const char* kBookLeaveFunction = "CursorLeaveBlock";
constexpr const char* kBookPressedFunction = "BlockPressed";
constexpr const char* kBookDragStartFunction = "BlockDragStart";
constexpr const char* kBookDraggedFunction = "BlockDragged";
constexpr const char* kBookDragCancelFunction = "BlockDragCancel";
// Every trigger the minigame connects, cleared first so that a second set-up connects each once.
constexpr const char* kBookTriggers[] = {"OnClick",     "OnMouseEnter", "OnMouseLeave", "OnDragStart",
                                         "OnDragUpdate", "OnDragEnd",    "OnDragCancel"};
// The random draws of the shuffle: a share of the board in steps of a ten-thousandth.
constexpr int32_t kBookRandomSteps = 10000;

// Gives -1, 0 or 1, for example -1 for -37, which turns a pixel distance into a single step on the
// board.
int32_t BookSign(int32_t value)
{
    return (value > 0) - (value < 0);
}

// Needs a count of at least one, since count - 1 would wrap for zero. A draw of 2500 with count 8
// gives 0.25 * 8 = index 2, and 9999 gives 7.9992, cut to 7; the minimum keeps rounding from ever
// reaching count itself.
size_t BookRandomIndex(size_t count)
{
    const double share = static_cast<double>(NiloRand() % kBookRandomSteps) / static_cast<double>(kBookRandomSteps);
    return std::min(static_cast<size_t>(share * static_cast<double>(count)), count - 1);
}
} // namespace

// ---- A place of the board ----------------------------------------------------------------------------------

CBookBlock::CBookBlock(const std::shared_ptr<CMinigameObject>& book, bool readHome) : CBaseMinigameElement(book)
{
    // The home is read from the book only on a resumed board, where the place the book stands on
    // may differ from its home.
    if (readHome && book)
        book->GetSavedIndex(m_HomeRow, m_HomeColumn);
}

// The walker is held weakly, so one that no longer exists counts as finished just like one that
// has reached its end.
bool CBookBlock::IsMoving() const
{
    const std::shared_ptr<CPathWalker> walker = m_Walker.lock();
    return walker && !walker->IsFinished();
}

// Answers where the block belongs on the board rather than where it is drawn: during a slide this
// is the slide's end. A following move computed from it therefore starts at the right place even
// if the picture has not arrived.
vec2 CBookBlock::GetPosition() const
{
    if (IsEmpty())
        return m_StoredPosition;
    if (const std::shared_ptr<CPathWalker> walker = m_Walker.lock(); walker && !walker->IsFinished())
        return walker->GetEndLocalPosition();
    return CBaseMinigameElement::GetPosition();
}

// Unlike GetPosition this ignores a running slide and gives the place on screen now, which
// SkipGame depends on.
vec2 CBookBlock::GetPresentPosition() const
{
    return IsEmpty() ? m_StoredPosition : CBaseMinigameElement::GetPosition();
}

// A hole has no book to carry a position, so it keeps its own; MoveBlock reads it as the
// destination of the next book that enters.
void CBookBlock::SetPosition(const vec2& position)
{
    if (IsEmpty())
        m_StoredPosition = position;
    else
        CBaseMinigameElement::SetPosition(position);
}

// Holes never hold up the solution. A book must have both arrived and stopped, so the game does
// not finish in the middle of the last slide.
bool CBookBlock::IsInPlace() const
{
    if (IsEmpty())
        return true;
    return m_Row == m_HomeRow && m_Column == m_HomeColumn && !IsMoving();
}

// Called from Update, this ends the highlight in the first interactive frame after the slide is
// over.
void CBookBlock::UpdateHighlight()
{
    if (m_Highlighted && !IsMoving())
        EndHighlight();
}

void CBookBlock::StartHighlight()
{
    // The flag keeps starts and ends paired on the book, and BlockDragged also reads it to refuse
    // a second move while the first is still shown.
    if (m_Highlighted)
        return;
    m_Highlighted = true;
    if (const std::shared_ptr<CMinigameObject> book = GetBook())
        book->StartHighlight(false);
}

void CBookBlock::EndHighlight()
{
    if (!m_Highlighted)
        return;
    m_Highlighted = false;
    if (const std::shared_ptr<CMinigameObject> book = GetBook())
        book->EndHighlighter(false);
}

// ---- The minigame --------------------------------------------------------------------------------------------

bool CBookCaseMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBookCaseMinigame;
    type->AddField(CreateField("", "Key object", &C::m_KeyObject)) | FieldDescription("Key object");
    type->AddField(CreateField("", "Arrow scenario", &C::m_ArrowScenario)) |
        FieldDescription("Select a scenario to be shown over the arrow on mouse over.");
    type->AddField(CreateField("", "Action on move block", &C::m_MoveAction)) |
        FieldDescription("Select a custom action to be fired when a block is moved.");
    type->AddFunction(CreateFunction(kBookOverFunction, &C::CursorOverBlock));
    type->AddFunction(CreateFunction(kBookLeaveFunction, &C::CursorLeaveBlock));
    type->AddFunction(CreateFunction(kBookPressedFunction, &C::BlockPressed));
    type->AddFunction(CreateFunction(kBookDragStartFunction, &C::BlockDragStart));
    type->AddFunction(CreateFunction(kBookDraggedFunction, &C::BlockDragged));
    type->AddFunction(CreateFunction(kBookDragCancelFunction, &C::BlockDragCancel));
    return true;
}

void CBookCaseMinigame::SetKeyObject(const std::shared_ptr<CMinigameObject>& book)
{
    m_KeyObject = reference_ptr<CMinigameObject>(book);
}

void CBookCaseMinigame::SetArrowScenario(const std::shared_ptr<CScenario>& scenario)
{
    m_ArrowScenario = reference_ptr<CScenario>(scenario);
}

void CBookCaseMinigame::SetMoveAction(const std::shared_ptr<CCustomAction>& action)
{
    m_MoveAction = reference_ptr<CCustomAction>(action);
}

// ---- Building the board ------------------------------------------------------------------------------------

std::vector<std::vector<std::shared_ptr<CMinigameObject>>> CBookCaseMinigame::BuildRows() const
{
    // Shelves are formed by height: a book joins the first row whose first book lies within
    // kShelfTolerance of it, otherwise it opens a new row. Comparing with the front book alone
    // stops a row from creeping downwards through a chain of slightly lower books. No row is ever
    // empty, which Shuffle relies on.
    std::vector<std::shared_ptr<CMinigameObject>> books;
    CollectMinigameObjects(books, GetSelfAs<CHierarchyObject>(), nullptr, std::string());
    std::vector<std::vector<std::shared_ptr<CMinigameObject>>> rows;
    for (const std::shared_ptr<CMinigameObject>& book : books)
    {
        // A place that is no number would join no shelf and break the order of every sort.
        const vec2 at = book->GetPosition();
        if (!std::isfinite(at.x) || !std::isfinite(at.y))
            book->SetPosition(vec2{std::isfinite(at.x) ? at.x : 0.0f, std::isfinite(at.y) ? at.y : 0.0f});
        // Read again because the position may just have been replaced.
        const float y = book->GetPosition().y;
        auto shelf = std::find_if(rows.begin(), rows.end(),
                                  [y](const auto& row)
                                  { return !row.empty() && std::fabs(row.front()->GetPosition().y - y) < kShelfTolerance; });
        if (shelf != rows.end())
            shelf->push_back(book);
        else
            rows.push_back({book});
    }
    // Stable: books at equal places keep the order they were found in, so a board lays out the same always.
    SortGridRows(rows, false);
    return rows;
}

// Gives a short shelf as many places as the longest one by putting holes where the model has a
// column and the shelf has no book. With a book width of 40 the threshold is 30; against model
// columns at x 0, 50 and 100, a shelf with books at 0 and 100 matches the first, finds 100 too far
// from 50 and gets a hole there, which makes three.
void CBookCaseMinigame::FillShortRow(size_t longest, size_t shortRow)
{
    if (longest >= m_Rows.size() || shortRow >= m_Rows.size() || m_Rows[longest].empty() || m_Rows[shortRow].empty())
        return;
    const BookRow& model = m_Rows[longest];
    BookRow& row = m_Rows[shortRow];
    const int32_t threshold = SaturatedInt32(0.75 * static_cast<double>(model.front()->GetWidth()));
    const float y = row.front()->GetPosition().y;
    // After step i the row holds at least i + 1 places, either matched or inserted, so the insert
    // position below is always within the row or at its end.
    for (size_t i = 0; i < model.size() && row.size() < model.size(); ++i)
    {
        const float x = model[i]->GetPosition().x;
        if (i < row.size() && std::fabs(row[i]->GetPosition().x - x) < static_cast<float>(threshold))
            continue;
        // The hole takes its x from the model and its y from the short shelf, so a book sliding
        // into it lines up with both its column and its shelf.
        auto hole = std::make_shared<CBookBlock>(nullptr, false);
        hole->SetPosition(vec2{x, y});
        row.insert(row.begin() + static_cast<std::ptrdiff_t>(i), hole);
    }
}

void CBookCaseMinigame::AssignIndices()
{
    // Strictly longer wins, so among equal shelves the first is the model. Only shelves shorter
    // than it are filled, which keeps the model itself free of inserted holes.
    size_t longest = 0;
    for (size_t r = 0; r < m_Rows.size(); ++r)
    {
        if (m_Rows[r].size() > m_Rows[longest].size())
            longest = r;
    }
    for (size_t r = 0; r < m_Rows.size(); ++r)
    {
        if (m_Rows[r].size() < m_Rows[longest].size())
            FillShortRow(longest, r);
    }
    // Indices are given out only after the filling, because an inserted hole shifts the columns of
    // the books behind it.
    const int32_t rows = static_cast<int32_t>(m_Rows.size());
    for (int32_t r = 0; r < rows; ++r)
    {
        const BookRow& row = m_Rows[static_cast<size_t>(r)];
        const int32_t columns = static_cast<int32_t>(row.size());
        for (int32_t c = 0; c < columns; ++c)
        {
            CBookBlock& block = *row[static_cast<size_t>(c)];
            block.m_Row = r;
            block.m_Column = c;
            const std::shared_ptr<CMinigameObject> book = block.GetBook();
            if (!book)
                continue;
            // A saved home off the board could never be reached (and the skip would read past the rows): it
            // counts as none, and the place the book stands on becomes its home.
            const bool onBoard = block.m_HomeRow >= 0 && block.m_HomeRow < rows && block.m_HomeColumn >= 0 &&
                                 block.m_HomeColumn < columns;
            if (onBoard)
                continue;
            block.m_HomeRow = r;
            block.m_HomeColumn = c;
            // Stored on the book as well, so that a later set-up with readHome can get it back
            // through GetSavedIndex.
            book->SetSavedIndex(r, c);
        }
    }
}

std::shared_ptr<CBookBlock> CBookCaseMinigame::FindBlock(const std::shared_ptr<CWidget>& book, int32_t& row,
                                                         int32_t& column) const
{
    // Holes are built around no book, so a null argument has to be refused here or it could match
    // the first hole. When nothing is found, row and column are left as the caller set them.
    if (!book)
        return nullptr;
    for (size_t r = 0; r < m_Rows.size(); ++r)
    {
        for (size_t c = 0; c < m_Rows[r].size(); ++c)
        {
            if (m_Rows[r][c]->GetWidget() == book)
            {
                row = static_cast<int32_t>(r);
                column = static_cast<int32_t>(c);
                return m_Rows[r][c];
            }
        }
    }
    return nullptr;
}

// Any index is accepted and one outside the board gives null, so callers may ask for neighbours
// beyond the edge without checking first.
std::shared_ptr<CBookBlock> CBookCaseMinigame::GetBlock(int32_t row, int32_t column) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_Rows.size())
        return nullptr;
    const BookRow& shelf = m_Rows[static_cast<size_t>(row)];
    if (column < 0 || static_cast<size_t>(column) >= shelf.size())
        return nullptr;
    return shelf[static_cast<size_t>(column)];
}

// ---- Moves ---------------------------------------------------------------------------------------------------

bool CBookCaseMinigame::MoveBlock(int32_t row, int32_t column, int32_t targetRow, int32_t targetColumn)
{
    const std::shared_ptr<CBookBlock> block = GetBlock(row, column);
    const std::shared_ptr<CBookBlock> target = GetBlock(targetRow, targetColumn);
    // Only a hole can be entered; this one test covers a missing source, a place off the board and
    // an occupied place.
    if (!block || !target || !target->IsEmpty())
        return false;
    // A probe stops here, after the tests and before anything has changed, so its answer is the
    // one the real move would give.
    if (m_Probing)
        return true;
    // Both places are read before either block is touched, since starting the walker changes what
    // GetPosition returns for the book.
    const vec2 from = block->GetPosition();
    const vec2 to = target->GetPosition();
    if (m_AnimateMoves && block->GetBook())
        block->SetWalker(AddPathWalker(block->GetBook(), CLinePath(kMoveSeconds, to - from)));
    else
        block->SetPosition(to);
    // The hole moves to the place the book left, keeping stored positions and grid slots in step.
    // Row and column members are not updated here: TryStep does that for the moving book, while
    // the hole keeps its old ones.
    target->SetPosition(from);
    std::swap(m_Rows[static_cast<size_t>(row)][static_cast<size_t>(column)],
              m_Rows[static_cast<size_t>(targetRow)][static_cast<size_t>(targetColumn)]);
    return true;
}

bool CBookCaseMinigame::TryStep(const vec2& direction, const vec2& own, int32_t dr, int32_t dc)
{
    // Exact comparison of floats works because TryMove builds the direction from whole numbers,
    // and -1, 0 and 1 are represented exactly.
    if (direction.x != own.x || direction.y != own.y || !m_MovingBlock)
        return false;
    // The block's own indices name its place after every move: a scan of the board is needed only when they
    // do not (a hole's, or a skip's).
    int32_t row = m_MovingBlock->m_Row;
    int32_t column = m_MovingBlock->m_Column;
    if (GetBlock(row, column) != m_MovingBlock && FindBlock(m_MovingBlock->GetWidget(), row, column) != m_MovingBlock)
        return false;
    const int32_t targetRow = row + dr;
    const int32_t targetColumn = column + dc;
    if (targetRow < 0 || static_cast<size_t>(targetRow) >= m_Rows.size() || targetColumn < 0 ||
        static_cast<size_t>(targetColumn) >= m_Rows[static_cast<size_t>(row)].size())
        return false;
    if (!MoveBlock(row, column, targetRow, targetColumn))
        return false;
    // The indices follow only a real move; changing them for a probe would leave the book naming a
    // slot it does not stand in.
    if (!m_Probing)
    {
        m_MovingBlock->m_Row += dr;
        m_MovingBlock->m_Column += dc;
    }
    return true;
}

bool CBookCaseMinigame::TryMoveRight(const vec2& direction)
{
    return TryStep(direction, vec2{1.0f, 0.0f}, 0, 1);
}

bool CBookCaseMinigame::TryMoveLeft(const vec2& direction)
{
    return TryStep(direction, vec2{-1.0f, 0.0f}, 0, -1);
}

bool CBookCaseMinigame::TryMoveUp(const vec2& direction)
{
    return TryStep(direction, vec2{0.0f, -1.0f}, -1, 0);
}

bool CBookCaseMinigame::TryMoveDown(const vec2& direction)
{
    return TryStep(direction, vec2{0.0f, 1.0f}, 1, 0);
}

// At most one of the four attempts matches the direction, so the chain picks a method rather than
// trying several ways. A direction such as (1, 1) or (0, 0) matches none and gives false.
bool CBookCaseMinigame::TryMove(const std::shared_ptr<CBookBlock>& block, int32_t dx, int32_t dy)
{
    if (!block)
        return false;
    m_MovingBlock = block;
    const vec2 direction{static_cast<float>(dx), static_cast<float>(dy)};
    return TryMoveRight(direction) || TryMoveLeft(direction) || TryMoveUp(direction) || TryMoveDown(direction);
}

bool CBookCaseMinigame::TryMoveAnyDirection(const std::shared_ptr<CBookBlock>& block, int32_t& dx, int32_t& dy)
{
    if (!block)
        return false;
    m_MovingBlock = block;
    // The order is right, up, left, down, and the first possible step wins. Outside a probe that
    // step is really made, as Shuffle wants; dx and dy hold the step taken, or the last one tried
    // if all fail.
    constexpr int32_t kOrder[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    for (const auto& step : kOrder)
    {
        dx = step[0];
        dy = step[1];
        if (TryMove(block, dx, dy))
            return true;
    }
    return false;
}

// Asks whether a move is possible without making it, and leaves the usable direction in dx and dy
// for the caller to hand to TryMove. With fallback, a blocked wish is replaced by the first open
// direction: if left is blocked and only up is open, (-1, 0) becomes (0, -1).
bool CBookCaseMinigame::FindMoveDirection(const std::shared_ptr<CBookBlock>& block, int32_t& dx, int32_t& dy,
                                          bool fallback)
{
    // A pointer exactly on the middle of the book gives no direction, which no step would match,
    // so it counts as right.
    if (dx == 0 && dy == 0)
        dx = 1;
    m_Probing = true;
    bool found = TryMove(block, dx, dy);
    if (!found && fallback)
        found = TryMoveAnyDirection(block, dx, dy);
    m_Probing = false;
    return found;
}

void CBookCaseMinigame::Shuffle()
{
    // A board without books has nothing to shuffle (and no shelf to draw from).
    if (m_Rows.empty())
        return;
    // Books jump during the shuffle instead of sliding, so the board is already mixed when it is
    // first shown. The old setting is kept and restored at the end.
    const bool animate = m_AnimateMoves;
    m_AnimateMoves = false;
    int32_t movesLeft = kShuffleMoves;
    // Looked up once: the key's reference is resolved by identifier.
    const std::shared_ptr<CMinigameObject> key = m_KeyObject.lock();
    // The mix is made only of ordinary moves, each of which can be taken back, so the starting
    // layout stays reachable. The limit on attempts ends the loop on a board where no movable book
    // has a hole beside it.
    for (int32_t attempt = 0; attempt < kShuffleAttempts && movesLeft > 0; ++attempt)
    {
        const size_t row = BookRandomIndex(m_Rows.size());
        const size_t column = BookRandomIndex(m_Rows[row].size());
        const std::shared_ptr<CBookBlock> block = m_Rows[row][column];
        // Holes, fixed books and the key book are never picked; such a draw uses up an attempt but
        // not a move.
        if (block->IsEmpty() || block->IsFixed() || (key && block->GetBook() == key))
            continue;
        int32_t dx = 0;
        int32_t dy = 0;
        if (TryMoveAnyDirection(block, dx, dy))
            --movesLeft;
    }
    m_MovingBlock.reset();
    m_AnimateMoves = animate;
    m_Probing = false;
}

// ---- Set-up and start ------------------------------------------------------------------------------------

void CBookCaseMinigame::InitializeGame()
{
    IInput* input = SceneServices().m_Input.get();
    const bool touch = input != nullptr && input->IsTouchAvailable();
    // On the first set-up the books stand in their starting layout, so homes are not read but
    // taken from where they stand; later set-ups must read them, as the books may already be
    // mixed.
    const bool readHomes = !IsFirstTimeInitialized();
    m_Rows.clear();
    m_Hovered.reset();
    m_Dragged.reset();
    m_MovingBlock.reset();
    for (const std::vector<std::shared_ptr<CMinigameObject>>& shelf : BuildRows())
    {
        BookRow& row = m_Rows.emplace_back();
        for (const std::shared_ptr<CMinigameObject>& book : shelf)
        {
            auto block = std::make_shared<CBookBlock>(book, readHomes);
            row.push_back(block);
            // This comes before the input test so that a book which is now fixed also loses
            // connections from an earlier set-up.
            for (const char* trigger : kBookTriggers)
                book->DisconnectTriggerByName(trigger);
            if (book->IsNoInput())
            {
                // A book without input becomes part of the furniture: no trigger is connected and
                // the shuffle passes it by, yet IsSolved still examines it.
                block->SetFixed(true);
                continue;
            }
            if (touch)
            {
                book->SetDragAllowed(true);
                // The book does not follow the finger. The drag only supplies a direction to
                // BlockDragged, and the book then makes the same timed slide as after a click.
                book->SetMoveWithDrag(false);
                book->SetDragDefaultRenderGroup(true);
                book->ConnectTriggerTo("OnDragStart", this, kBookDragStartFunction);
                book->ConnectTriggerTo("OnDragUpdate", this, kBookDraggedFunction);
                // A drag that ends and one that is cancelled need the same clean-up, so both go to
                // one handler.
                book->ConnectTriggerTo("OnDragEnd", this, kBookDragCancelFunction);
                book->ConnectTriggerTo("OnDragCancel", this, kBookDragCancelFunction);
                book->ConnectTriggerTo("OnClick", this, kBookPressedFunction);
            }
            else
            {
                book->ConnectTriggerTo("OnClick", this, kBookPressedFunction);
                book->ConnectTriggerTo("OnMouseEnter", this, kBookOverFunction);
                book->ConnectTriggerTo("OnMouseLeave", this, kBookLeaveFunction);
            }
        }
    }
    HideArrow();
    // Has to come before the shuffle, because a book without a valid home takes the place it
    // stands on, which afterwards would be a mixed one.
    AssignIndices();
    if (IsFirstTimeInitialized())
        Shuffle();
}

void CBookCaseMinigame::StartGame()
{
    const std::shared_ptr<CMinigameObject> key = m_KeyObject.lock();
    if (!key)
        return;
    key->Show();
    int32_t row = 0;
    int32_t column = 0;
    const std::shared_ptr<CBookBlock> block = FindBlock(key, row, column);
    if (!block)
        return;
    // The key book's place is where its shelf's column and its neighbours' height say.
    const std::shared_ptr<CBookBlock> sameColumn = row >= 1 ? GetBlock(row - 1, column) : GetBlock(row + 1, column);
    const std::shared_ptr<CBookBlock> sameShelf = column >= 1 ? GetBlock(row, column - 1) : GetBlock(row, column + 1);
    const vec2 target{sameColumn ? sameColumn->GetPosition().x : 0.0f, sameShelf ? sameShelf->GetPosition().y : 0.0f};
    // While this slide runs the key counts as moving, so it is not yet in place and a click on it
    // is ignored.
    block->SetWalker(AddPathWalker(key, CLinePath(kKeySeconds, target - block->GetPosition())));
}

// ---- Input ---------------------------------------------------------------------------------------------------

void CBookCaseMinigame::GetPointerDirection(const std::shared_ptr<CBookBlock>& block, int32_t& dx,
                                            int32_t& dy) const
{
    dx = 0;
    dy = 0;
    const std::shared_ptr<CWidget> book = block ? block->GetWidget() : nullptr;
    IInput* input = SceneServices().m_Input.get();
    if (!book || input == nullptr)
        return;
    // Measured in the book's own space, so the side pointed at is right for a turned book too. On
    // a book of 40 by 100 a pointer at (30, 20) lies (10, -30) from the middle; the vertical
    // distance is larger, so the result is (0, -1), up. Equal distances count as horizontal.
    const vec2 local = book->WorldToLocal(input->GetPointerPosition(), true);
    dx = SaturatedInt32(local.x) - SaturatedInt32(book->GetWidth() * 0.5f);
    dy = SaturatedInt32(local.y) - SaturatedInt32(book->GetHeight() * 0.5f);
    // Widened first because the absolute value of the lowest 32-bit number does not fit in 32
    // bits.
    if (std::abs(static_cast<int64_t>(dx)) < std::abs(static_cast<int64_t>(dy)))
        dx = 0;
    else
        dy = 0;
    dx = BookSign(dx);
    dy = BookSign(dy);
}

void CBookCaseMinigame::FireMoveAction()
{
    if (const std::shared_ptr<CCustomAction> action = m_MoveAction.lock())
        action->Fire(false);
}

void CBookCaseMinigame::BlockPressed(const SEventCallInfo& info)
{
    if (!IsInteractive())
        return;
    int32_t row = 0;
    int32_t column = 0;
    const std::shared_ptr<CBookBlock> block = FindBlock(DynamicCast<CMinigameObject>(info.m_Sender), row, column);
    if (!block || block->IsEmpty() || block->IsMoving())
        return;
    int32_t dx = 0;
    int32_t dy = 0;
    GetPointerDirection(block, dx, dy);
    // The probe settles the direction, falling back to another open side, and the second call
    // makes that move. The highlight and the move action follow only if it succeeded.
    if (!FindMoveDirection(block, dx, dy, true) || !TryMove(block, dx, dy))
        return;
    block->StartHighlight();
    FireMoveAction();
}

void CBookCaseMinigame::BlockDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag)
{
    const std::shared_ptr<CMinigameObject> book = DynamicCast<CMinigameObject>(info.m_Sender);
    int32_t row = 0;
    int32_t column = 0;
    const std::shared_ptr<CBookBlock> block = FindBlock(book, row, column);
    if (!block || drag == nullptr)
        return;
    // A book still sliding cannot be picked up, so the gesture is cancelled and m_Dragged is not
    // set for it.
    if (block->IsMoving())
    {
        if (IHierarchyInput* input = SceneServices().m_HierarchyInput.get())
        {
            if (IWidgetsInputManager* manager = input->GetWidgetsInputManagerPtr())
                manager->CancelGestures();
        }
        return;
    }
    m_Dragged = book;
    m_DragStart = drag->position;
}

void CBookCaseMinigame::BlockDragged(const SEventCallInfo& info, SDragGestureEventInfo* drag)
{
    if (!m_Dragged || drag == nullptr || info.m_Sender != m_Dragged)
        return;
    const int32_t dx = SaturatedInt32(drag->position.x - m_DragStart.x);
    const int32_t dy = SaturatedInt32(drag->position.y - m_DragStart.y);
    const double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    // The drag must be longer than a third of the book's width. At width 60 a pull of (12, -16) is
    // exactly 20 long and still waits, while (15, -20) is 25 long and moves the book up. Written
    // as a negation, the test also turns away a length or width that is no number.
    if (!(length > static_cast<double>(m_Dragged->GetWidth()) / 3.0))
        return;
    int32_t row = 0;
    int32_t column = 0;
    const std::shared_ptr<CBookBlock> block = FindBlock(m_Dragged, row, column);
    if (!block || block->IsHighlighted())
        return;
    int32_t mx = 0;
    int32_t my = 0;
    // Here an exact diagonal counts as vertical, unlike in GetPointerDirection.
    if (std::abs(static_cast<int64_t>(dx)) > std::abs(static_cast<int64_t>(dy)))
        mx = BookSign(dx);
    else
        my = BookSign(dy);
    // Without the fallback, a drag moves the book only the way it was pulled. After a refusal
    // m_Dragged stays set, so the same gesture can still succeed if it bends towards a hole.
    if (!FindMoveDirection(block, mx, my, false) || !TryMove(block, mx, my))
        return;
    block->StartHighlight();
    // One gesture makes one move: further updates find no dragged book and return.
    m_Dragged.reset();
    FireMoveAction();
}

void CBookCaseMinigame::BlockDragCancel(const SEventCallInfo& /*info*/, SDragGestureEventInfo* /*drag*/)
{
    m_Dragged.reset();
}

void CBookCaseMinigame::CursorOverBlock(const SEventCallInfo& info)
{
    if (!IsInteractive())
        return;
    int32_t row = 0;
    int32_t column = 0;
    const std::shared_ptr<CBookBlock> block = FindBlock(DynamicCast<CMinigameObject>(info.m_Sender), row, column);
    if (!block || block->IsEmpty() || block->IsMoving())
        return;
    // Remembered so that Update can place the arrow anew each frame as the pointer wanders over
    // the book.
    m_Hovered = block;
    ShowArrow(block);
}

void CBookCaseMinigame::CursorLeaveBlock()
{
    HideArrow();
    m_Hovered.reset();
}

// The arrow has no reference of its own; it is the target of the scenario's first track. Callers
// must expect null when the scenario, the track or a widget target is absent.
std::shared_ptr<CWidget> CBookCaseMinigame::GetArrow() const
{
    const std::shared_ptr<CScenario> scenario = m_ArrowScenario.lock();
    if (!scenario || scenario->GetTrackCount() == 0)
        return nullptr;
    const std::shared_ptr<CTrack> track = scenario->GetTrack(0);
    return track ? DynamicCast<CWidget>(track->GetTarget()) : nullptr;
}

void CBookCaseMinigame::ShowArrow(const std::shared_ptr<CBookBlock>& block)
{
    const std::shared_ptr<CScenario> scenario = m_ArrowScenario.lock();
    const std::shared_ptr<CWidget> arrow = GetArrow();
    const std::shared_ptr<CWidget> book = block ? block->GetWidget() : nullptr;
    if (!book || !scenario || !arrow || block->IsMoving())
        return;
    int32_t dx = 0;
    int32_t dy = 0;
    GetPointerDirection(block, dx, dy);
    // The same probe with the same fallback as in BlockPressed, so the arrow points the way a
    // click at this spot would move the book.
    if (!FindMoveDirection(block, dx, dy, true))
        return;
    const float width = book->GetWidth();
    const float height = book->GetHeight();
    // A quarter of the book's size from its middle towards the move: for 40 by 100 and up, that is
    // (20, 25).
    const vec2 local{width * 0.5f + width * static_cast<float>(dx) * 0.25f,
                     height * 0.5f + height * static_cast<float>(dy) * 0.25f};
    arrow->SetPositionAbsolute(book->LocalToWorld(local, true));
    // With y growing downwards, right gives 0, down a quarter turn and up minus a quarter turn.
    // The book's own rotation is added so the arrow turns with it.
    arrow->SetRotation(std::atan2(static_cast<float>(dy), static_cast<float>(dx)) + book->GetRotationAbsolute());
    arrow->Show();
    // Called every frame while hovering, so a running scenario is left alone; starting it each
    // time would hold it at its beginning.
    if (!scenario->IsPlaying())
        scenario->Play();
}

void CBookCaseMinigame::HideArrow()
{
    if (const std::shared_ptr<CScenario> scenario = m_ArrowScenario.lock())
        scenario->Stop();
    if (const std::shared_ptr<CWidget> arrow = GetArrow())
        arrow->Hide();
}

// ---- Frames, solving, skip ---------------------------------------------------------------------------------

bool CBookCaseMinigame::IsSolved() const
{
    for (const BookRow& row : m_Rows)
    {
        for (const std::shared_ptr<CBookBlock>& block : row)
        {
            if (!block->IsInPlace())
                return false;
        }
    }
    return true;
}

bool CBookCaseMinigame::CheckSolved()
{
    if (!IsSolved())
        return false;
    FinishGame();
    return true;
}

void CBookCaseMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (!IsInteractive())
        return;
    for (const BookRow& row : m_Rows)
    {
        // Highlights are ended before the solved check, because a finished game may no longer be
        // interactive and would then not get this far.
        for (const std::shared_ptr<CBookBlock>& block : row)
            block->UpdateHighlight();
    }
    if (m_Hovered)
        ShowArrow(m_Hovered);
    CheckSolved();
}

void CBookCaseMinigame::FinishGame()
{
    for (const BookRow& row : m_Rows)
    {
        for (const std::shared_ptr<CBookBlock>& block : row)
        {
            if (const std::shared_ptr<CMinigameObject> book = block->GetBook())
                book->SetNoInput(true);
        }
    }
    CBaseMinigame::FinishGame();
}

void CBookCaseMinigame::SkipGame()
{
    // Slides still running end first, so that every book's present place is the place it stands on.
    GetAnimators().CompleteAll();
    for (const BookRow& row : m_Rows)
    {
        for (const std::shared_ptr<CBookBlock>& block : row)
        {
            // Holes count as in place, so from here on the block has a book.
            if (block->IsInPlace())
                continue;
            // The slots in m_Rows are left as they are throughout, so this is whichever block
            // stands on the home place, used only for its position.
            const std::shared_ptr<CBookBlock> home = GetBlock(block->m_HomeRow, block->m_HomeColumn);
            if (!home)
                continue;
            block->m_Row = block->m_HomeRow;
            block->m_Column = block->m_HomeColumn;
            // The present position matters when two books trade places: the first is already
            // walking to the second's place, and GetPosition would name that end instead of the
            // spot the second has to reach.
            block->SetWalker(MoveObjectTo(block->GetBook(), home->GetPresentPosition(), kSkipSeconds));
        }
    }
    // The books arrive in a later frame, whose solved check finishes the game as skipped.
    KeepSkipUntilFinish();
    // Finishes at once when every book was already in place and no slide had to be started.
    CheckSolved();
}
} // namespace Tovra

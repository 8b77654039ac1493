/*
 * Two groups of blocks change places on a grid by moving through one empty field. The board keeps
 * a grid of weak pointers to its blocks, built either by LoadBoard from the child blocks that
 * exist or by GenerateBoard from the field lists, and each block also carries its own board
 * coordinates. A click, or a drag dropped on the empty field, ends in OnBlockClicked, which swaps
 * the block with the hidden empty one and then asks the minigame whether all its boards are
 * solved. Cells, board coordinates and drawn positions have to change together in that swap,
 * because hops and the solved test read them separately.
 */
#include "core/Source/Minigames/MinigamesPart1/JumpingBlocks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/RTTI/CClassField.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CJumpingBlock, 0)
TV_RTTI_IMPLEMENT(CJumpingBlocksBoard, 0)
TV_RTTI_IMPLEMENT(CJumpingBlocksMinigame, 0)

namespace
{
// MakeBlock creates blocks by this class name and casts the result to CJumpingBlock, so a name of
// some other class would leave the board without blocks.
constexpr const char* kJumpingBlockClass = "CJumpingBlock";
constexpr const char* kJumpingBlockName = "JumpingBlock";

// Set when the board's members are registered; OnPropertyChange compares against it to tell this
// field from the others.
SFieldHandle s_JumpingGenerateField;

// A move reaches the neighbouring field or the one beyond it.
constexpr int64_t kJumpReach = 2;
} // namespace

// ---- The block --------------------------------------------------------------------------------------------

bool CJumpingBlock::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CJumpingBlock;
    // These three are written by MakeBlock through the setters. LoadBoard relies on the two
    // coordinates to put a block back into its cell.
    type->AddField(SetFieldFlags(CreateField("", "Block type", &C::m_BlockType), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Board position X", &C::m_BoardX), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Board position Y", &C::m_BoardY), kFieldReadOnly));
    return true;
}

std::shared_ptr<CJumpingBlocksBoard> CJumpingBlock::GetBoard() const
{
    return FindCachedAncestor(*this, m_Board);
}

// Only a left click or a touch makes a move; other kinds stop after the base handling. DragEnd
// also comes through here, so a drop and a click follow the same path.
void CJumpingBlock::FireClickEvents(int32_t kind, const vec2& position)
{
    CPanel::FireClickEvents(kind, position);
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    if (const std::shared_ptr<CJumpingBlocksBoard> board = GetBoard())
        board->OnBlockClicked(GetSelfAs<CJumpingBlock>());
}

// The hidden empty block does not ask for drags, nor does any block whose board is out of play.
void CJumpingBlock::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CPanel::GetExpectedGestures(gestures);
    if (m_BlockType == kEmpty)
        return;
    if (const std::shared_ptr<CJumpingBlocksBoard> board = GetBoard(); board && board->IsInPlay())
        gestures.insert(GESTURE_DRAG);
}

void CJumpingBlock::DragStart(SDragGestureEventInfo& gesture)
{
    CPanel::DragStart(gesture);
    // The place to return to, which PutBack needs before any swap is worked out.
    m_DragHome = GetPosition();
    m_Dragged = true;
}

// Does nothing unless a drag is open. The flag is cleared first, so a second call cannot pull the
// block back to an old home after a hop has moved it.
void CJumpingBlock::PutBack()
{
    if (!m_Dragged)
        return;
    m_Dragged = false;
    SetPosition(m_DragHome);
}

void CJumpingBlock::DragEnd(SDragGestureEventInfo& gesture)
{
    if (!m_Dragged)
        return;
    // Back on its own field first: a hop swaps the block's place with the empty field's, as a click does.
    PutBack();
    const std::shared_ptr<CJumpingBlocksBoard> board = GetBoard();
    const std::shared_ptr<CJumpingBlock> self = GetSelfAs<CJumpingBlock>();
    // The hop is tested before the click is fired, so a drop elsewhere or out of reach raises no
    // click at all and the block simply stays home.
    if (!board || !board->IsOnEmptyField(gesture.position) || !board->HopTarget(self))
        return;
    FireClickEvents(gesture.device == GESTURE_DEVICE_TOUCH ? CLICK_TOUCH : CLICK_LEFT, gesture.position);
}

void CJumpingBlock::DragCancel(SDragGestureEventInfo& gesture)
{
    CPanel::DragCancel(gesture);
    PutBack();
}

// ---- The board --------------------------------------------------------------------------------------------

bool CJumpingBlocksBoard::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CJumpingBlocksBoard;
    type->AddField(CreateField("", "Board Size", &C::m_BoardSize)) | FieldDescription("Size of the board");
    type->AddField(CreateField("", "Block Size", &C::m_BlockSize)) | FieldDescription("Size of a single block");
    type->AddField(CreateVectorField("", "First Group Fields", &C::m_FirstGroupFields)) |
        FieldDescription("Positions of blocks from the first group");
    type->AddField(CreateVectorField("", "Second Group Fields", &C::m_SecondGroupFields)) |
        FieldDescription("Positions of blocks from the second group");
    type->AddField(CreateField("", "Empty Field", &C::m_EmptyField)) |
        FieldDescription("Positions of excluded Fields");
    type->AddField(CreateField("", "Padding", &C::m_Padding)) | FieldDescription("Free space between blocks");
    type->AddField(CreateField("", "First Group Texture", &C::m_FirstGroupTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image files to be used as a textures for elements in first group.");
    type->AddField(CreateField("", "Second Group Texture", &C::m_SecondGroupTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image files to be used as a textures for elements in second group.");
    s_JumpingGenerateField.Set(type->AddField(CreateField("", "Generate Board", &C::m_GenerateBoard)) |
                               FieldDescription("Change this value to regenerate board."));
    return true;
}

// Rounds to the nearest whole field, halves upwards: 2.5 gives 3, -0.5 gives 0, -0.6 gives -1. NaN
// and infinities also give -1, which lies outside every grid, so callers need just one range
// check.
int64_t CJumpingBlocksBoard::RoundField(float value)
{
    if (!std::isfinite(value))
        return -1;
    // Far beyond any board either way, and still exact in 64 bits.
    const double rounded = std::floor(static_cast<double>(value) + 0.5);
    return static_cast<int64_t>(std::clamp(rounded, -1.0, 1.0e9));
}

namespace
{
// A side below zero or not finite becomes 0, which makes a grid with no cells.
int32_t ClampedSide(float value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(CJumpingBlocksBoard::RoundField(value), 0, CJumpingBlocksBoard::kMaxSide));
}
} // namespace

int32_t CJumpingBlocksBoard::GetColumns() const
{
    return ClampedSide(m_BoardSize.x);
}

int32_t CJumpingBlocksBoard::GetRows() const
{
    return ClampedSide(m_BoardSize.y);
}

// Cells are stored column after column: with 4 columns and 3 rows, field (2, 1) is at 2 * 3 + 1 =
// 7. The range test uses the sides kept by the last ResizeGrid, not the current "Board Size", so
// editing the size cannot push an index past the cells that exist.
int64_t CJumpingBlocksBoard::CellIndex(int64_t x, int64_t y) const
{
    if (x < 0 || y < 0 || x >= m_GridColumns || y >= m_GridRows)
        return -1;
    return x * m_GridRows + y;
}

std::weak_ptr<CJumpingBlock>* CJumpingBlocksBoard::Cell(int64_t x, int64_t y)
{
    const int64_t index = CellIndex(x, y);
    return index < 0 ? nullptr : &m_Cells[static_cast<size_t>(index)];
}

std::shared_ptr<CJumpingBlock> CJumpingBlocksBoard::GetBlock(int64_t x, int64_t y) const
{
    const int64_t index = CellIndex(x, y);
    return index < 0 ? nullptr : m_Cells[static_cast<size_t>(index)].lock();
}

void CJumpingBlocksBoard::ResizeGrid()
{
    const int32_t columns = GetColumns();
    const int32_t rows = GetRows();
    // The bounds match the rounding: -0.5 still rounds to 0, while kMaxSide + 0.5 would round one
    // too high. NaN fails both comparisons and so is reported as well.
    const auto inRange = [](float side) { return side >= -0.5f && side < kMaxSide + 0.5f; };
    if (!inRange(m_BoardSize.x) || !inRange(m_BoardSize.y))
        TV_LOG_WARNING(0, "Board size %g x %g out of range: clamped to %d x %d", m_BoardSize.x, m_BoardSize.y,
                       columns, rows);
    m_Cells.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), std::weak_ptr<CJumpingBlock>());
    m_GridColumns = columns;
    m_GridRows = rows;
    // The remembered empty block belongs to the old grid, so the next search has to look through
    // the new cells.
    m_EmptyBlock.reset();
}

// Rebuilds the grid from the blocks' own coordinates without creating or moving any. Where two
// blocks claim one field, the first one collected keeps the cell.
void CJumpingBlocksBoard::LoadBoard()
{
    ResizeGrid();
    std::vector<std::shared_ptr<CJumpingBlock>> blocks;
    CollectDescendants<CJumpingBlock>(this, blocks);
    for (const std::shared_ptr<CJumpingBlock>& block : blocks)
    {
        std::weak_ptr<CJumpingBlock>* cell = Cell(block->GetBoardX(), block->GetBoardY());
        if (cell == nullptr)
            TV_LOG_WARNING(0, "Incorrect block found");
        else if (!cell->expired())
            TV_LOG_WARNING(0, "Duplicate block found");
        else
            *cell = block;
    }
}

float CJumpingBlocksBoard::Step() const
{
    return m_BlockSize + m_Padding;
}

// The distance between fields is block size plus padding: with 40 and 5, field (2, 1) lies at (90,
// 45).
vec2 CJumpingBlocksBoard::FieldPosition(float x, float y) const
{
    const vec2 place{x * Step(), y * Step()};
    // A size of no finite number lays the blocks on the board's corner rather than nowhere.
    return vec2{std::isfinite(place.x) ? place.x : 0.0f, std::isfinite(place.y) ? place.y : 0.0f};
}

// A field outside the grid is skipped without using up a number. The counter is shared by both
// groups and the empty field, so names do not repeat within one generation.
void CJumpingBlocksBoard::MakeBlock(int64_t x, int64_t y, int32_t type, const std::string& texture,
                                    uint32_t& number)
{
    std::weak_ptr<CJumpingBlock>* cell = Cell(x, y);
    if (cell == nullptr)
        return;
    if (!cell->expired())
        TV_LOG_WARNING(0, "Field already used (X = %d Y = %d)", static_cast<int32_t>(x), static_cast<int32_t>(y));
    const std::shared_ptr<CJumpingBlock> block = DynamicCast<CJumpingBlock>(
        CreateChildByClassName(kJumpingBlockClass, kJumpingBlockName + std::to_string(number)));
    ++number;
    if (!block)
        return;
    block->SetTexture(texture);
    const float size = std::isfinite(m_BlockSize) ? m_BlockSize : 0.0f;
    block->SetWidth(size);
    block->SetHeight(size);
    block->SetPosition(FieldPosition(static_cast<float>(x), static_cast<float>(y)));
    block->SetBlockType(type);
    block->SetBoardPosition(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    // The empty field is a real block with a type and coordinates, only hidden, so a hop can be a
    // plain swap of two blocks.
    if (type == CJumpingBlock::kEmpty)
        block->SetVisible(false);
    *cell = block;
}

void CJumpingBlocksBoard::GenerateBoard()
{
    std::vector<std::shared_ptr<CJumpingBlock>> old;
    CollectDescendants<CJumpingBlock>(this, old);
    if (const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
    {
        for (const std::shared_ptr<CJumpingBlock>& block : old)
            hierarchy->DestroyObject(block);
    }
    // Has to come after the old blocks are destroyed and before new ones are made: the list above
    // still owns the old blocks, so their cells would not count as expired and MakeBlock would
    // report those fields as used.
    ResizeGrid();
    uint32_t number = 0;
    for (const vec2& field : m_FirstGroupFields)
        MakeBlock(RoundField(field.x), RoundField(field.y), CJumpingBlock::kFirstGroup, m_FirstGroupTexture, number);
    for (const vec2& field : m_SecondGroupFields)
        MakeBlock(RoundField(field.x), RoundField(field.y), CJumpingBlock::kSecondGroup, m_SecondGroupTexture,
                  number);
    MakeBlock(RoundField(m_EmptyField.x), RoundField(m_EmptyField.y), CJumpingBlock::kEmpty, std::string(), number);
}

std::shared_ptr<CJumpingBlocksMinigame> CJumpingBlocksBoard::GetMinigame() const
{
    return FindCachedAncestor(*this, m_Minigame);
}

// The cached block stays right across hops, since the block itself moves and takes its coordinates
// along. Its type is checked again on each use; if the cache fails, all cells are searched and the
// last empty block found is kept.
std::shared_ptr<CJumpingBlock> CJumpingBlocksBoard::FindEmptyBlock()
{
    if (std::shared_ptr<CJumpingBlock> cached = m_EmptyBlock.lock();
        cached && cached->GetBlockType() == CJumpingBlock::kEmpty)
        return cached;
    std::shared_ptr<CJumpingBlock> found;
    for (const std::weak_ptr<CJumpingBlock>& cell : m_Cells)
    {
        if (std::shared_ptr<CJumpingBlock> block = cell.lock(); block && block->GetBlockType() == CJumpingBlock::kEmpty)
            found = block;
    }
    m_EmptyBlock = found;
    return found;
}

// False without a minigame above the board, so a caller that gets true may use GetMinigame without
// a null check, as OnBlockClicked does.
bool CJumpingBlocksBoard::IsInPlay() const
{
    const std::shared_ptr<CJumpingBlocksMinigame> minigame = GetMinigame();
    return minigame && minigame->IsInteractive();
}

// Returns the empty block if this one may hop there, otherwise null. They must share a row or a
// column and be at most two fields apart: with the empty field at x = 3, blocks at 1, 2, 4 and 5
// in its row qualify, 0 does not, and no diagonal does. What stands on the field between is not
// asked.
std::shared_ptr<CJumpingBlock> CJumpingBlocksBoard::HopTarget(const std::shared_ptr<CJumpingBlock>& block)
{
    if (!block || !IsInPlay())
        return nullptr;
    std::shared_ptr<CJumpingBlock> empty = FindEmptyBlock();
    if (!empty || empty == block)
        return nullptr;
    const int64_t ex = empty->GetBoardX();
    const int64_t ey = empty->GetBoardY();
    const int64_t bx = block->GetBoardX();
    const int64_t by = block->GetBoardY();
    const bool alongRow = ey == by && std::llabs(ex - bx) <= kJumpReach;
    const bool alongColumn = ex == bx && std::llabs(ey - by) <= kJumpReach;
    return alongRow || alongColumn ? empty : nullptr;
}

bool CJumpingBlocksBoard::IsOnEmptyField(const vec2& point)
{
    const std::shared_ptr<CJumpingBlock> empty = FindEmptyBlock();
    if (!empty)
        return false;
    // The empty field's block is hidden, so its square is asked directly rather than hit-tested.
    const vec2 local = empty->WorldToLocal(point, true);
    // The far edges are excluded, so a point exactly at the width or height is off the field.
    return local.x >= 0.0f && local.y >= 0.0f && local.x < empty->GetWidth() && local.y < empty->GetHeight();
}

void CJumpingBlocksBoard::OnBlockClicked(const std::shared_ptr<CJumpingBlock>& block)
{
    const std::shared_ptr<CJumpingBlock> empty = HopTarget(block);
    if (!empty)
        return;
    const std::shared_ptr<CJumpingBlocksMinigame> minigame = GetMinigame();
    // Both pairs of coordinates are copied before anything is written, because the swap overwrites
    // them and the cell updates below still need the old values.
    const int64_t ex = empty->GetBoardX();
    const int64_t ey = empty->GetBoardY();
    const int64_t bx = block->GetBoardX();
    const int64_t by = block->GetBoardY();
    const vec2 emptyPlace = empty->GetPosition();
    empty->SetPosition(block->GetPosition());
    empty->SetBoardPosition(block->GetBoardX(), block->GetBoardY());
    block->SetPosition(emptyPlace);
    block->SetBoardPosition(static_cast<uint32_t>(ex), static_cast<uint32_t>(ey));
    if (std::weak_ptr<CJumpingBlock>* cell = Cell(ex, ey))
        *cell = block;
    if (std::weak_ptr<CJumpingBlock>* cell = Cell(bx, by))
        *cell = empty;
    // Every board of the minigame must be solved, not only the one just played.
    if (minigame->IsSolved())
        minigame->FinishGame();
}

// Fields outside the grid are skipped, just as MakeBlock makes no block for them; otherwise the
// puzzle could not be completed. A field with no block or the wrong type fails, and an empty list
// passes.
bool CJumpingBlocksBoard::GroupStandsOn(const std::vector<vec2>& fields, int32_t type) const
{
    for (const vec2& field : fields)
    {
        const int64_t x = RoundField(field.x);
        const int64_t y = RoundField(field.y);
        if (x < 0 || y < 0 || x >= m_GridColumns || y >= m_GridRows)
            continue;
        const std::shared_ptr<CJumpingBlock> block = GetBlock(x, y);
        if (!block || block->GetBlockType() != type)
            return false;
    }
    return true;
}

// Solved means the groups have traded places: each group's starting fields hold blocks of the
// other group. Where the empty field ends up is not checked.
bool CJumpingBlocksBoard::IsSolved() const
{
    return GroupStandsOn(m_FirstGroupFields, CJumpingBlock::kSecondGroup) &&
           GroupStandsOn(m_SecondGroupFields, CJumpingBlock::kFirstGroup);
}

// Moves only the drawn positions; board coordinates and cells keep the layout as it was played.
void CJumpingBlocksBoard::PlaceSolved()
{
    std::vector<std::shared_ptr<CJumpingBlock>> blocks;
    CollectDescendants<CJumpingBlock>(this, blocks);
    const auto place = [&](const std::vector<vec2>& fields, int32_t type) {
        // The search continues behind the last block used, so no block is placed twice. With block
        // types first, second, second, two fields get the second and third block; when blocks run
        // out, the remaining fields are left alone.
        auto next = blocks.begin();
        for (const vec2& field : fields)
        {
            next = std::find_if(next, blocks.end(),
                                [type](const std::shared_ptr<CJumpingBlock>& b) { return b->GetBlockType() == type; });
            if (next == blocks.end())
                return;
            (*next)->SetPosition(FieldPosition(field.x, field.y));
            ++next;
        }
    };
    place(m_FirstGroupFields, CJumpingBlock::kSecondGroup);
    place(m_SecondGroupFields, CJumpingBlock::kFirstGroup);
}

void CJumpingBlocksBoard::Destroy()
{
    m_Cells.clear();
    m_FirstGroupFields.clear();
    m_SecondGroupFields.clear();
    CWidget::Destroy();
}

// The field works as a push button: setting it to true regenerates the board, then it drops back
// to false. It is cleared before the notification, so if that leads back here nothing is generated
// twice.
void CJumpingBlocksBoard::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (!s_JumpingGenerateField.Is(field) || !m_GenerateBoard)
        return;
    GenerateBoard();
    m_GenerateBoard = false;
    NotifyFieldChanged(s_JumpingGenerateField);
}

// ---- The minigame -----------------------------------------------------------------------------------------

bool CJumpingBlocksMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

namespace
{
std::vector<std::shared_ptr<CJumpingBlocksBoard>> BoardsBelow(const CJumpingBlocksMinigame& minigame)
{
    std::vector<std::shared_ptr<CJumpingBlocksBoard>> boards;
    CollectDescendants<CJumpingBlocksBoard>(&minigame, boards);
    return boards;
}
} // namespace

// A minigame with no boards is not solved; without the check, all_of would return true for an
// empty list.
bool CJumpingBlocksMinigame::IsSolved() const
{
    const std::vector<std::shared_ptr<CJumpingBlocksBoard>> boards = BoardsBelow(*this);
    return !boards.empty() && std::all_of(boards.begin(), boards.end(),
                                          [](const std::shared_ptr<CJumpingBlocksBoard>& b) { return b->IsSolved(); });
}

void CJumpingBlocksMinigame::InitializeGame()
{
    CBaseMinigame::InitializeGame();
    // The cells are filled here, after the base setup. Until a board is loaded or generated it has
    // no empty block to find, so HopTarget refuses every move.
    for (const std::shared_ptr<CJumpingBlocksBoard>& board : BoardsBelow(*this))
        board->LoadBoard();
}

void CJumpingBlocksMinigame::SkipGame()
{
    FinishGame();
    for (const std::shared_ptr<CJumpingBlocksBoard>& board : BoardsBelow(*this))
        board->PlaceSolved();
}
} // namespace Tovra

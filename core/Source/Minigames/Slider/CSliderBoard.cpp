/*
 * Runs a sliding-block board: the text layout becomes a grid of cells, blocks register with the
 * board, and each cell remembers which block covers it. That occupancy is the shared state:
 * placement writes it, drags and clicks read it to find how far a block may go, and the solution
 * test compares it with the cells' target states. The grid is built on creation or after loading,
 * and blocks that register earlier wait for that build. A drag moves the block at every update and
 * settles it on release, while a click sends it as far as it can go. Both finish with end events
 * and a solution test, at once or when a flight lands.
 */
#include "core/Source/Minigames/Slider/CSliderBoard.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CDebugShapes.h"
#include "core/Source/Minigames/Core/MinigameLayoutText.h"
#include "core/Source/Minigames/Slider/CSliderMinigame.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/RTTI/CClassField.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSliderBoard, 0)

namespace
{
// The line ends in this text are a backslash followed by an 'n', two characters, not newline
// characters. Without the '#' lines it leaves five trimmed rows of 7 characters, so 5 columns by 3
// rows inside the border. The two 'c' cells are at (4, 1) and (4, 2), counted from 0.
constexpr const char* kSliderDefaultBoardLayout =
    "# Example 5 x 3 board.\\n\\n    XXXXXXX\\n    X     X\\n    X   XcX\\n    X   XcX\\n    XXXXXXX\\n\\n# Legend:\\n#\\n"
    "#   X - border/fixed block (restricted area)\\n#   - - horizontal movement only\\n#   h - horizontal movement "
    "only and must be covered\\n#   H - horizontal movement only and must be empty\\n#   | - vertical movement "
    "only\\n#   v - vertical movement only and must be covered\\n#   V - vertical movement only and must be "
    "empty\\n#   c - must be covered\\n#   C - must be empty\\n#\\n# Use # at the beginning of the line for "
    "comments.\\n#\\n# By default every block is a cross, which mean\\n# block can be moved horizontally or "
    "vertically\\n# trough them.\\n#\\n# Board must be enclosed with border build from\\n# from 'X' symbol.\\n#\\n"
    "# Each block may declare it's target state:\\n# 'covered', 'empty', 'whatever'. See legend for\\n# symbol "
    "description.\\n#\\n# Each block may limit movement possibilities to\\n# horizontal, vertical or none. By "
    "default allow\\n# to all possible movements.\\n#\\n";
constexpr const char* kSliderTransformHighlighterHelp =
    "If set to to true then highlighter will use transformations (i.e. scalling and animated rotation), in other "
    "case only basic yellow highlight will be used.";
// The axis is chosen only near the centre of the pivot's cell, and only for a clearly straight pull.
constexpr float kSliderAxisCentreRadius = 0.3615f;
constexpr float kSliderAxisRatio = 1.2720196f;
// Grid coordinates from a point stop here: a point further off lies on no cell of any grid the board takes.
constexpr float kSliderCoordinateLimit = 1073741824.0f;

// These names must stay equal to the ones RegisterMembers gives to the event fields and triggers,
// because FireEvent finds both by name.
const std::string kSliderBeginEvent = "OnSlideBegin";
const std::string kSliderEndEvent = "OnSlideEnd";
const std::string kSliderResetEvent = "OnReset";
const std::string kSliderSolvedEvent = "OnSolved";

// Filled in by RegisterMembers and compared in OnPropertyChange, to tell an edited layout from
// other changed fields.
SFieldHandle s_SliderBoardLayoutField;

// Movement and target state of a layout character; false for a character outside the legend.
bool SliderCellKind(char c, int32_t& movement, int32_t& target)
{
    // Movement uses the same bits as a block's type, 1 for horizontal and 2 for vertical, so the
    // two can be tested against the same axis value. Target is 0 for no demand, 1 for must be
    // empty and 2 for must be covered. Both outputs are left as they were for an unknown
    // character.
    switch (c)
    {
    case ' ':
        movement = 3, target = 0;
        return true;
    case '-':
        movement = 1, target = 0;
        return true;
    case 'h':
        movement = 1, target = 2;
        return true;
    case 'H':
        movement = 1, target = 1;
        return true;
    case '|':
        movement = 2, target = 0;
        return true;
    case 'v':
        movement = 2, target = 2;
        return true;
    case 'V':
        movement = 2, target = 1;
        return true;
    case 'c':
        movement = 3, target = 2;
        return true;
    case 'C':
        movement = 3, target = 1;
        return true;
    // With no movement bits, no neighbouring cell opens into this one and no piece standing on it
    // can leave.
    case 'X':
        movement = 0, target = 0;
        return true;
    default:
        return false;
    }
}

// An empty string would pass as well; ParseBoard has dropped empty lines before it asks.
bool IsSliderBorderRow(const std::string& line)
{
    return line.find_first_not_of('X') == std::string::npos;
}
} // namespace

bool CSliderBoard::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSliderBoard;
    s_SliderBoardLayoutField.Set(type->AddField(CreateField("", "Board Layout", &C::m_BoardLayout)) |
                           FieldDescription("Layout of the board."));
    type->AddField(CreateField("", "Block speed", &C::m_BlockSpeed));
    type->AddField(SetFieldFlags(CreateField("", "Block Use Cursor", &C::m_BlockUseCursor), kFieldPickedFromList));
    type->AddField(CreateField("", "Transform Highlighter", &C::m_TransformHighlighter)) |
        FieldDescription(kSliderTransformHighlighterHelp);
    type->AddField(CreateField("", "Slider drag sound", &C::m_DragSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    // Each event gets a custom field for its action list here and a trigger of the same name
    // below. A new event needs an entry in both loops.
    for (const char* event : {"OnSlideBegin", "OnSlideEnd", "OnReset", "OnSolved"})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    for (const char* event : {"OnSlideBegin", "OnSlideEnd", "OnReset", "OnSolved"})
        type->AddTrigger(CreateTriggerDef(event));
    type->AddFunction(CreateFunction("Skip", &C::Skip));
    type->AddFunction(CreateFunction("Reset", &C::Reset));
    return true;
}

CSliderBoard::CSliderBoard() : m_BoardLayout(kSliderDefaultBoardLayout) {}

CSliderBoard::~CSliderBoard() = default;

// The trigger goes first, then the action list. Either may call back into the board, so callers
// put their own state in order before firing where it matters.
void CSliderBoard::FireEvent(const std::string& name)
{
    FireTrigger(name);
    FireActions(name);
}

// ---- Reflected functions ---------------------------------------------------------------------------------

void CSliderBoard::Skip()
{
    // The lock makes drags and clicks refuse until Reset clears it. The solution test itself does
    // not look at the lock.
    m_Locked = true;
    CheckSolution();
}

// With one block in flight the whole reset is refused: no flag changes, no block moves and OnReset
// does not fire.
void CSliderBoard::Reset()
{
    // A block on its way to a cell would land on the reset board where its flight ends.
    for (const std::weak_ptr<CSliderBlock>& entry : m_Blocks)
    {
        std::shared_ptr<CSliderBlock> block = entry.lock();
        if (block && block->IsFlying())
            return;
    }
    m_Locked = false;
    m_Solved = false;
    ResetBlocks(true);
    FireEvent(kSliderResetEvent);
}

// ---- Layout ----------------------------------------------------------------------------------------------

bool CSliderBoard::ParseBoard(const std::string& layout, int32_t& rows, int32_t& columns, Cells& cells) const
{
    // On failure the outputs may be half written: a malformed border leaves the new row and column
    // counts, and a bad character leaves the cells read before it. The caller has to clear them,
    // as RebuildBoard does.
    std::vector<std::string> lines;
    SplitLayoutLines(layout, lines);
    // Board lines are trimmed: indentation and two-character line ends do not matter here.
    size_t kept = 0;
    for (std::string& line : lines)
    {
        // A proper row begins and ends with 'X', so trimming cannot take empty cells away from it.
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        // Kept lines are packed to the front of the same vector. The write index never passes the
        // read index, so no unread line is overwritten.
        lines[kept++] = std::move(trimmed);
    }
    lines.resize(kept);
    if (lines.empty())
    {
        // A layout with nothing but blanks and comments is a valid board of no cells, not an
        // error.
        rows = 0;
        columns = 0;
        cells.clear();
        return true;
    }
    // A first line under two characters or a single line leaves no room inside the border: no cells.
    const size_t width = lines.front().size();
    // Signed 64-bit values let a one-character line give -1, which is then raised to 0, where
    // unsigned arithmetic would wrap to a huge width.
    const int64_t rawColumns = static_cast<int64_t>(width) - 2;
    const int64_t rawRows = static_cast<int64_t>(lines.size()) - 2;
    const int64_t gridColumns = std::max<int64_t>(rawColumns, 0);
    const int64_t gridRows = std::max<int64_t>(rawRows, 0);
    // The first and last rows must be all 'X'; the loop then asks every row for the first row's
    // width and an 'X' at both ends. The equal width is also what keeps the character lookups
    // below inside each line.
    bool border = IsSliderBorderRow(lines.front()) && IsSliderBorderRow(lines.back());
    for (size_t i = 0; border && i < lines.size(); ++i)
    {
        const std::string& line = lines[i];
        border = line.size() == width && line.front() == 'X' && line.back() == 'X';
    }
    // Each side is tested before the product, so the multiplication happens only for sides that
    // are within the limit themselves.
    if (gridColumns > kMaxCells || gridRows > kMaxCells || gridColumns * gridRows > kMaxCells)
    {
        TV_LOG_ERROR(1, "Failed to parse slider board %s. Board is too large.", GetPath().c_str());
        return false;
    }
    rows = static_cast<int32_t>(gridRows);
    columns = static_cast<int32_t>(gridColumns);
    if (!border)
    {
        TV_LOG_ERROR(1, "Failed to parse slider board %s. Border is malformed.", GetPath().c_str());
        return false;
    }
    cells.clear();
    cells.reserve(static_cast<size_t>(gridRows * gridColumns));
    for (int32_t y = 0; y < rows; ++y)
    {
        // The added 1, here and in the column lookup, steps over the border: cell (0, 0) is the
        // second character of the second kept line.
        const std::string& line = lines[static_cast<size_t>(y) + 1];
        for (int32_t x = 0; x < columns; ++x)
        {
            const char c = line[static_cast<size_t>(x) + 1];
            Cell cell;
            if (!SliderCellKind(c, cell.movement, cell.targetState))
            {
                TV_LOG_ERROR(1, "Failed to parse slider board %s. '%c' is not valid cell type.", GetPath().c_str(), c);
                return false;
            }
            cell.x = x;
            cell.y = y;
            // This uses the cell size in force now. It matters when one 5 x 3 layout replaces
            // another: the cell size stays the same, so UpdateLayout skips its own pass over the
            // positions.
            cell.position = CellCentre(x, y);
            cells.push_back(std::move(cell));
        }
    }
    return true;
}

void CSliderBoard::RebuildBoard()
{
    // Set before parsing, since RefreshBlocks below does nothing until it is true. It stays true
    // after a failed parse, and the board then simply has no cells.
    m_Built = true;
    if (!ParseBoard(m_BoardLayout, m_Rows, m_Columns, m_Cells))
    {
        m_Rows = 0;
        m_Columns = 0;
        m_Cells.clear();
        m_SlideStarted = false;
        return;
    }
    // Blocks take their cells first, still at the old cell size; UpdateLayout then works out the
    // size for the new row and column counts and lays them out again.
    RefreshBlocks();
    UpdateLayout();
}

// Coordinates may lie outside the grid. With cells 80 wide, column 2 has its centre at 200 and
// column -1 at -40.
vec2 CSliderBoard::CellCentre(int64_t x, int64_t y) const
{
    return {static_cast<float>((static_cast<double>(x) + 0.5) * m_CellWidth),
            static_cast<float>((static_cast<double>(y) + 0.5) * m_CellHeight)};
}

void CSliderBoard::UpdateLayout()
{
    const float w = GetWidth();
    const float h = GetHeight();
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    // Without a grid or a positive finite size the cells get size 0, which PointToCoords reads as
    // a board with no cell under any point. Otherwise a board 400 wide with 5 columns gets cells
    // 80 wide.
    if (m_Rows > 0 && m_Columns > 0 && w > 0.0f && h > 0.0f && std::isfinite(w) && std::isfinite(h))
    {
        cellWidth = w / static_cast<float>(m_Columns);
        cellHeight = h / static_cast<float>(m_Rows);
    }
    if (cellWidth != m_CellWidth || cellHeight != m_CellHeight)
    {
        m_CellWidth = cellWidth;
        m_CellHeight = cellHeight;
        for (Cell& cell : m_Cells)
            cell.position = CellCentre(cell.x, cell.y);
    }
    // Runs even when the cell size is unchanged, so the blocks' boxes and places always follow the
    // current shape and coordinates.
    LayoutBlocks();
}

// Blocks go to the cell stored in their current coordinates, not to where they are drawn, so those
// coordinates must be up to date before this runs.
void CSliderBoard::LayoutBlocks()
{
    for (const std::weak_ptr<CSliderBlock>& entry : m_Blocks)
    {
        std::shared_ptr<CSliderBlock> block = entry.lock();
        if (!block)
            continue;
        // The box starts from the pivot, so that the pivot is always inside it.
        int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (const SSliderCoords& piece : block->GetPieces())
        {
            minX = std::min(minX, piece.x);
            maxX = std::max(maxX, piece.x);
            minY = std::min(minY, piece.y);
            maxY = std::max(maxY, piece.y);
        }
        // The subtraction is done in double so that extreme piece offsets cannot overflow an
        // int32_t. Pieces at (0, 0), (1, 0) and (0, -1) with 80 x 80 cells give a box of 160 x
        // 160.
        block->SetWidth(static_cast<float>(static_cast<double>(maxX) - minX + 1.0) * m_CellWidth);
        block->SetHeight(static_cast<float>(static_cast<double>(maxY) - minY + 1.0) * m_CellHeight);
        // The pivot point is the centre of the pivot piece, measured from the top left of the box.
        // For the same shape, with minX 0 and minY -1, it is (40, 120).
        block->SetPivot(vec2{static_cast<float>(0.5 - minX) * m_CellWidth, static_cast<float>(0.5 - minY) * m_CellHeight});
        const SSliderCoords at = block->GetCurrentCoords();
        block->PlaceAt(CellCentre(at.x, at.y));
    }
}

// ---- Lookups ---------------------------------------------------------------------------------------------

const CSliderBoard::Cell* CSliderBoard::GetCell(int64_t x, int64_t y) const
{
    // For callers that expect the cell to exist, so a miss is logged. FindCell is used directly
    // where a miss is an ordinary answer.
    const Cell* cell = FindCell(x, y);
    if (cell == nullptr)
        TV_LOG_ERROR(1, "Failed to locate Cell at %d, %d.", static_cast<int>(x), static_cast<int>(y));
    return cell;
}

bool CSliderBoard::PointToCoords(const vec2& point, SSliderCoords& coords) const
{
    // Without a cell size every quotient is infinite or not a number: no point lies on a cell.
    if (!(m_CellWidth > 0.0f) || !(m_CellHeight > 0.0f))
        return false;
    // Floor rather than a plain cast: with cells 80 wide, a point at -10 gives column -1, off the
    // grid, where a cast would give column 0.
    const float x = std::floor(point.x / m_CellWidth);
    const float y = std::floor(point.y / m_CellHeight);
    // The tests are negated so that a NaN, which fails every comparison, is refused too. The limit
    // also keeps the casts below within int32_t.
    if (!(std::fabs(x) <= kSliderCoordinateLimit) || !(std::fabs(y) <= kSliderCoordinateLimit))
        return false;
    // Success means the numbers are usable, not that the grid has such a cell. Callers still look
    // the cell up.
    coords = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return true;
}

CSliderBoard::Cell* CSliderBoard::FindCellAtPoint(const vec2& point)
{
    SSliderCoords at;
    return PointToCoords(point, at) ? FindCell(at.x, at.y) : nullptr;
}

// The answer comes from occupancy, not from the block's box, so a point in the empty corner of an
// L-shaped block does not hit it. The point is in board coordinates.
std::shared_ptr<CSliderBlock> CSliderBoard::GetBlockAtPoint(const vec2& point)
{
    const Cell* cell = FindCellAtPoint(point);
    return cell != nullptr ? cell->occupant : nullptr;
}

CSliderBoard::Cell* CSliderBoard::GetNeighbourCell(const Cell& cell, const SSliderCoords& offset)
{
    // Summed in 64 bits, so a far-off piece offset cannot overflow before the lookup.
    return FindCell(static_cast<int64_t>(cell.x) + offset.x, static_cast<int64_t>(cell.y) + offset.y);
}

SSliderCoords CSliderBoard::GetDirectionOffset(int32_t direction)
{
    // Rows count downwards, so up is -1. The argument must be a single direction bit; a
    // combination of bits falls to the default, which logs and gives no movement.
    switch (direction)
    {
    case kLeft:
        return {-1, 0};
    case kRight:
        return {1, 0};
    case kUp:
        return {0, -1};
    case kDown:
        return {0, 1};
    default:
        TV_LOG_ERROR(1, "Unknown move direction.");
        return {0, 0};
    }
}

// ---- Blocks ----------------------------------------------------------------------------------------------

void CSliderBoard::NotifyBlockAdded(const std::shared_ptr<CSliderBlock>& block)
{
    if (!block)
        return;
    // No earlier entry is looked for, so a block must announce itself once. The refresh places all
    // blocks again, not just the new one.
    m_Blocks.push_back(block);
    RefreshBlocks();
}

void CSliderBoard::NotifyBlockRemoved(const std::shared_ptr<CSliderBlock>& block)
{
    if (!block)
        return;
    // Entries whose block no longer exists are swept out along with the one being removed.
    std::erase_if(m_Blocks,
                  [&block](const std::weak_ptr<CSliderBlock>& entry)
                  {
                      std::shared_ptr<CSliderBlock> held = entry.lock();
                      return !held || held == block;
                  });
    // The drag is forgotten before the refresh, so later updates do not go on moving a block that
    // has left the board.
    if (m_Dragged == block)
        EndDrag();
    RefreshBlocks();
}

void CSliderBoard::RefreshBlocks()
{
    // Until the board has read its layout the blocks wait: its build places them all.
    if (!m_Built)
        return;
    // Without a minigame above the board, blocks go to their initial cells. With one, they do so
    // while it reports its first initialization, and otherwise keep their current coordinates.
    const std::shared_ptr<CSliderMinigame> minigame = FindMinigame();
    ResetBlocks(minigame ? minigame->IsFirstTimeInitialized() : true);
}

void CSliderBoard::ResetBlocks(bool toInitial)
{
    // All occupancy is cleared before any block is placed, so nothing remains from a removed
    // block, an earlier shape or an earlier position.
    for (Cell& cell : m_Cells)
        cell.occupant.reset();
    for (const std::weak_ptr<CSliderBlock>& entry : m_Blocks)
    {
        std::shared_ptr<CSliderBlock> block = entry.lock();
        if (!block)
            continue;
        if (toInitial)
            block->SetCurrentCoords(block->GetInitialCoords());
        const SSliderCoords at = block->GetCurrentCoords();
        block->PlaceAt(CellCentre(at.x, at.y));
        for (const SSliderCoords& piece : block->GetPieces())
        {
            const int64_t x = static_cast<int64_t>(at.x) + piece.x;
            const int64_t y = static_cast<int64_t>(at.y) + piece.y;
            Cell* cell = FindCell(x, y);
            // A piece off the grid is logged and skipped, but the block's other pieces still take
            // their cells.
            if (cell == nullptr)
            {
                TV_LOG_ERROR(1, "Cell %d, %d is does not exists.", static_cast<int>(x), static_cast<int>(y));
                continue;
            }
            // Two blocks on one cell are only logged: the later one in the list takes the cell,
            // and the earlier one can no longer be found there.
            if (cell->occupant)
                TV_LOG_ERROR(1, "Cell %d, %d is already occupied.", cell->x, cell->y);
            cell->occupant = block;
        }
    }
    LayoutBlocks();
    // Lets the next successful CheckSolution fire OnSolved again.
    m_Solved = false;
}

// ---- Solution --------------------------------------------------------------------------------------------

std::shared_ptr<CSliderMinigame> CSliderBoard::FindMinigame() const
{
    // The search starts at the parent and stops at the nearest minigame; null if there is none.
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent())
    {
        if (std::shared_ptr<CSliderMinigame> minigame = DynamicCast<CSliderMinigame>(parent))
            return minigame;
    }
    return {};
}

void CSliderBoard::CheckSolution()
{
    // Without this, a board with no blocks or no cells would pass both loops below and count as
    // solved.
    if (m_Blocks.empty() || m_Cells.empty())
        return;
    bool ok = true;
    for (const Cell& cell : m_Cells)
    {
        // State 2 fails when the cell is free and state 1 fails when it is covered; state 0 passes
        // either way.
        if ((cell.targetState == 2 && !cell.occupant) || (cell.targetState == 1 && cell.occupant))
        {
            ok = false;
            break;
        }
    }
    for (size_t i = 0; ok && i < m_Blocks.size(); ++i)
    {
        std::shared_ptr<CSliderBlock> block = m_Blocks[i].lock();
        if (!block)
            continue;
        // A target off the grid, as the default (-1, -1), asks nothing.
        const SSliderCoords target = block->GetTargetCoords();
        if (FindCell(target.x, target.y) == nullptr)
            continue;
        SSliderCoords at;
        // The board position is compared by cell, not by exact point: with 80 x 80 cells, target
        // (2, 1) is met for x from 160 up to but not including 240 and y from 80 up to but not
        // including 160.
        if (!PointToCoords(block->GetBoardPosition(), at) || !(at == target))
            ok = false;
    }
    // Only the change from unsolved to solved goes on. A board that was already solved just stores
    // the new result, so repeated tests do not repeat the event.
    if (m_Solved || !ok)
    {
        m_Solved = ok;
        return;
    }
    // Set before the event fires, so that an action which leads back here finds the board already
    // solved and does not fire it again.
    m_Solved = true;
    FireEvent(kSliderSolvedEvent);
    if (std::shared_ptr<CSliderMinigame> minigame = FindMinigame())
        minigame->OnBoardSolved();
}

// ---- Moves -----------------------------------------------------------------------------------------------

int32_t CSliderBoard::GetAllowedDirections(const SSliderCoords& at, const CSliderBlock* block) const
{
    // This looks at one cell only, not at a whole shape. With a null block, occupancy and block
    // type are ignored and just the cells' movement counts.
    const Cell* cell = GetCell(at.x, at.y);
    if (cell == nullptr)
        return 0;
    // A neighbour takes the block when it allows the same axis and is free or the block's own.
    const auto opens = [this, cell, block](int32_t dx, int32_t dy, int32_t axis)
    {
        const Cell* next = FindCell(static_cast<int64_t>(cell->x) + dx, static_cast<int64_t>(cell->y) + dy);
        return next != nullptr && (next->movement & axis) != 0 &&
               (block == nullptr || !next->occupant || next->occupant.get() == block);
    };
    int32_t mask = 0;
    // Both cells must allow the axis: from a '-' cell (1) a step right onto a '|' cell (2) is
    // refused, while one onto a blank cell (3) is allowed.
    if ((cell->movement & 1) != 0)
    {
        if (opens(-1, 0, 1))
            mask |= kLeft;
        if (opens(1, 0, 1))
            mask |= kRight;
    }
    if ((cell->movement & 2) != 0)
    {
        if (opens(0, -1, 2))
            mask |= kUp;
        if (opens(0, 1, 2))
            mask |= kDown;
    }
    if (block != nullptr)
    {
        if ((block->GetBlockType() & CSliderBlock::kHorizontal) == 0)
            mask &= ~kAcross;
        if ((block->GetBlockType() & CSliderBlock::kVertical) == 0)
            mask &= ~kAlong;
    }
    return mask;
}

bool CSliderBoard::CanMove(const Cell& cell, const CSliderBlock* block, int32_t direction) const
{
    return (GetAllowedDirections({cell.x, cell.y}, block) & direction) != 0;
}

// Gives the centres of the furthest cells the pivot can reach each way from its present cell, and
// a mask of directions. If the board position gives no coordinates, the range stays inverted and
// the mask is 0, so callers must not clamp with it.
int32_t CSliderBoard::ComputeMoveRange(const CSliderBlock& block, vec2& minimum, vec2& maximum) const
{
    minimum = {FLT_MAX, FLT_MAX};
    maximum = {-FLT_MAX, -FLT_MAX};
    SSliderCoords g;
    if (!PointToCoords(block.GetBoardPosition(), g))
        return 0;
    int32_t mask = 0;
    int64_t stepsOf[4] = {0, 0, 0, 0};
    // The bits 1, 2, 4 and 8 are left, right, up and down, so stepsOf holds the distances in that
    // order.
    for (int32_t i = 0; i < 4; ++i)
    {
        const int32_t direction = 1 << i;
        const SSliderCoords o = GetDirectionOffset(direction);
        const int32_t axis = (direction & kAcross) != 0 ? CSliderBlock::kHorizontal : CSliderBlock::kVertical;
        const bool typeAllows = (block.GetBlockType() & axis) != 0;
        // A block without pieces has no stop: its range runs far beyond the board.
        int32_t steps = INT_MAX;
        for (const SSliderCoords& piece : block.GetPieces())
        {
            // CanMove repeated from the piece's cell for this one direction, the cells looked up directly: a
            // drag asks this of every piece each way at every update.
            int64_t x = static_cast<int64_t>(g.x) + piece.x;
            int64_t y = static_cast<int64_t>(g.y) + piece.y;
            const Cell* cell = typeAllows ? FindCell(x, y) : nullptr;
            int32_t s = 0;
            // Walks from the piece's cell until the next one is missing, closed to this axis or
            // held by another block. Cells held by the block itself do not stop it, since its
            // pieces move together.
            while (cell != nullptr && (cell->movement & axis) != 0)
            {
                x += o.x;
                y += o.y;
                const Cell* next = FindCell(x, y);
                if (next == nullptr || (next->movement & axis) == 0 ||
                    (next->occupant && next->occupant.get() != &block))
                    break;
                cell = next;
                ++s;
            }
            // The piece with the least room decides the range, while the mask gets the direction
            // as soon as one piece can step. Pieces with 3 and 0 free cells set the bit but leave
            // a range of 0.
            steps = std::min(steps, s);
            if (s > 0)
                mask |= direction;
        }
        stepsOf[i] = steps;
    }
    // With cells 80 wide, a pivot in column 2, one free step left and two right, x may run from
    // 120 to 360.
    minimum = CellCentre(g.x - stepsOf[0], g.y - stepsOf[2]);
    maximum = CellCentre(g.x + stepsOf[1], g.y + stepsOf[3]);
    return mask;
}

int32_t CSliderBoard::GetArrowDirection(CSliderBlock& block, const vec2& point) const
{
    // The point is absolute, unlike the board coordinates used by the cell lookups.
    return block.GetBlockType() == 0 ? 0 : block.GetArrowDirection(point);
}

// Cells are cleared and taken without a look at who holds them, so the destination must come from
// ComputeMoveRange, which keeps the block off others.
void CSliderBoard::MoveOccupancy(const std::shared_ptr<CSliderBlock>& block, const Cell& from, const Cell& to)
{
    // Clearing and taking need separate passes, because old and new cells can overlap. A block on
    // columns 1 and 2 moving right by one takes 2 and 3; in a single pass, clearing for its second
    // piece would wipe column 2 just after the first took it.
    for (const SSliderCoords& piece : block->GetPieces())
    {
        if (Cell* cell = GetNeighbourCell(from, piece))
            cell->occupant.reset();
    }
    for (const SSliderCoords& piece : block->GetPieces())
    {
        if (Cell* cell = GetNeighbourCell(to, piece))
            cell->occupant = block;
    }
}

bool CSliderBoard::TakesSlide(const CSliderBlock& block)
{
    // A block whose pivot lies on no cell has nowhere to slide from; one still flying to its cell would
    // fight its flight.
    return !m_Locked && !m_Solved && !block.IsFlying() && FindCellAtPoint(block.GetBoardPosition()) != nullptr;
}

void CSliderBoard::SettleOn(CSliderBlock& block, const Cell& cell)
{
    // Coordinates and position change together, as a later LayoutBlocks puts the block back
    // wherever its coordinates say.
    block.SetCurrentCoords({cell.x, cell.y});
    block.PlaceAt(cell.position);
}

// Forgets the drag but leaves the block's position, highlight and occupancy alone. Callers that
// still need the block copy the pointer first.
void CSliderBoard::EndDrag()
{
    m_Dragged.reset();
    m_SlideStarted = false;
    m_AxisLock = 0;
}

void CSliderBoard::DragStart(SDragGestureEventInfo& gesture)
{
    // The board and its blocks keep their layers while a block is dragged.
    gesture.layer = -1;
    EndDrag();
    if (m_Locked || m_Solved)
        return;
    const vec2 p = WorldToLocal(gesture.position, true);
    std::shared_ptr<CSliderBlock> block = GetBlockAtPoint(p);
    if (!block || !TakesSlide(*block))
        return;
    m_Dragged = block;
    // Where inside the block it was grabbed, so that the pivot does not jump to the pointer at the
    // first update.
    m_GrabOffset = p - block->GetBoardPosition();
    m_DragSoundWarned = false;
    m_DragSoundMissing = false;
    block->StartHighlight(m_TransformHighlighter);
    block->HideArrows();
    // The work is in the condition: the block is moved down step by step until MoveDown reports
    // that it can go no further.
    while (block->MoveDown())
    {
    }
}

void CSliderBoard::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (!m_Dragged)
        return;
    // A copy, because the events fired below may run actions that end the drag and clear m_Dragged
    // while the block is still in use.
    const std::shared_ptr<CSliderBlock> block = m_Dragged;
    const vec2 p = WorldToLocal(gesture.position, true);
    const vec2 v = WorldVectorToLocal(gesture.offset);
    vec2 minimum;
    vec2 maximum;
    const int32_t mask = ComputeMoveRange(*block, minimum, maximum);
    const vec2 position = block->GetBoardPosition();
    Cell* start = FindCellAtPoint(position);
    // No cell also covers a cell size of 0, so the divisions below have non-zero divisors and the
    // range is valid for clamping.
    if (start == nullptr)
        return;
    // How far the block lags behind the pointer: pivot at 200, grabbed 10 to its right, pointer
    // now at 245 gives 35.
    vec2 d = p - position - m_GrabOffset;
    if (!std::isfinite(d.x) || !std::isfinite(d.y))
        d = {0.0f, 0.0f};

    // Once an axis is chosen it is kept until EndDrag. While it is 0 the block does not follow the
    // pointer, and each update tries again.
    int32_t axis = m_AxisLock;
    if (axis == 0)
    {
        const vec2 u{(position.x - start->position.x) / m_CellWidth, (position.y - start->position.y) / m_CellHeight};
        // Measured in cell units: with 80 x 80 cells the pivot must be within about 29 of the
        // centre. The pointer must also have moved in this update.
        if (std::sqrt(u.x * u.x + u.y * u.y) < kSliderAxisCentreRadius && v.x * v.x + v.y * v.y > 0.0f)
        {
            // A lag of (10, 7) is horizontal, as 10 exceeds 1.272 * 7 = 8.9. A lag of (10, 8)
            // picks neither axis, because 1.272 * 8 is 10.2. The mask can still leave 0 when that
            // axis is blocked.
            if (std::fabs(d.x) > kSliderAxisRatio * std::fabs(d.y))
                axis = mask & kAcross;
            else if (std::fabs(d.y) > kSliderAxisRatio * std::fabs(d.x))
                axis = mask & kAlong;
        }
    }
    if ((axis & kAcross) != 0)
        d.y = 0.0f;
    else if ((axis & kAlong) != 0)
        d.x = 0.0f;
    else
        d = {0.0f, 0.0f};

    vec2 n = position + d;
    // The limits are cell centres, so a block pushed against an obstacle stops exactly on its last
    // free cell.
    n.x = std::clamp(n.x, minimum.x, maximum.x);
    n.y = std::clamp(n.y, minimum.y, maximum.y);
    // The other coordinate goes to the centre of its row or column, which removes any drift from
    // the line of the slide.
    if ((axis & kAcross) != 0)
        n.y = start->position.y;
    else if ((axis & kAlong) != 0)
        n.x = start->position.x;

    // Occupancy changes when the pivot crosses a cell edge, not at release. One fast update may
    // cross several cells; the range has already checked those in between.
    Cell* next = FindCellAtPoint(n);
    if (next != nullptr && next != start)
        MoveOccupancy(block, *start, *next);
    block->PlaceAt(n);
    m_AxisLock = axis;

    // The begin events belong to the first update of a drag, even if the block has not moved yet.
    // Here the board fires before the block, the reverse of a click.
    if (!m_SlideStarted)
    {
        m_SlideStarted = true;
        FireEvent(kSliderBeginEvent);
        block->FireSlideBegin();
    }
    // A sound that has finished is dropped, so the lines below fetch it again while the drag goes
    // on.
    if (m_DragSoundInstance && !m_DragSoundInstance->IsPlaying())
        m_DragSoundInstance.reset();
    if (!m_DragSoundInstance && !m_DragSoundMissing)
    {
        if (!m_DragSound.empty())
        {
            // A name the sound manager cannot play is not looked up again at every update of the drag.
            m_DragSoundInstance = FindSound(m_DragSound);
            m_DragSoundMissing = !m_DragSoundInstance;
        }
        else if (!m_DragSoundWarned)
        {
            // Once a drag: the drag works without it.
            m_DragSoundWarned = true;
            TV_LOG_WARNING(1, "No drag sound attached to SliderBoard object!");
        }
    }
}

void CSliderBoard::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    if (!m_Dragged)
        return;
    const std::shared_ptr<CSliderBlock> block = m_Dragged;
    EndDrag();
    block->EndHighlighter(false);
    // The cell under the pivot decides where the block settles: released at x 250 with cells 80
    // wide, it goes to column 3, centre 280.
    const Cell* end = FindCellAtPoint(block->GetBoardPosition());
    if (end == nullptr)
        return;
    // The flight is started before SettleOn, so it starts from the point of release and not from
    // the cell centre.
    if (m_BlockSpeed > 0.0f)
        block->StartFlight(block->GetPosition(), end->position, m_BlockSpeed, false, CObject2DFlight::kTypeSpeed);
    SettleOn(*block, *end);
    // Reached without a flight, for example with a speed of 0. Otherwise the end events are left
    // to the landing.
    if (!block->IsFlying())
    {
        block->FireSlideEnd();
        FireEvent(kSliderEndEvent);
        CheckSolution();
    }
}

void CSliderBoard::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    if (!m_Dragged)
        return;
    const std::shared_ptr<CSliderBlock> block = m_Dragged;
    EndDrag();
    block->EndHighlighter(false);
    // Done before the cell lookup, so the layer is restored even when the block lies on no cell.
    block->SetLayerRecursive(CSliderBlock::kRestingLayer);
    const Cell* cell = FindCellAtPoint(block->GetBoardPosition());
    if (cell == nullptr)
        return;
    // Unlike a release there is no flight: the block goes straight to the cell it is over. Since
    // occupancy may have moved during the drag, the end events and the solution test still follow.
    SettleOn(*block, *cell);
    block->FireSlideEnd();
    FireEvent(kSliderEndEvent);
    CheckSolution();
}

void CSliderBoard::FireClickEvents(int32_t kind, const vec2& position)
{
    CGameObject::FireClickEvents(kind, position);
    if (m_Locked || m_Solved || kind == CLICK_RIGHT || kind == CLICK_MIDDLE)
        return;
    const std::shared_ptr<CSliderBlock> block = GetBlockAtPoint(WorldToLocal(position, true));
    if (!block || !TakesSlide(*block) || block == m_Dragged)
        return;
    // The arrow zones take the absolute position, while the block lookup above needed it in board
    // coordinates.
    const int32_t arrow = GetArrowDirection(*block, position);
    vec2 minimum;
    vec2 maximum;
    const int32_t mask = ComputeMoveRange(*block, minimum, maximum);
    // As far as the block can go, not one cell.
    vec2 target = block->GetPosition();
    // The arrow is one direction or 0, so the result is that same bit or 0. With 0 the target
    // remains the block's own position, and the cell comparison below then ends the click.
    switch (arrow & mask)
    {
    case kLeft:
        target.x = minimum.x;
        break;
    case kRight:
        target.x = maximum.x;
        break;
    case kUp:
        target.y = minimum.y;
        break;
    case kDown:
        target.y = maximum.y;
        break;
    default:
        break;
    }
    if (m_BlockSpeed > 0.0f)
        block->StartFlight(block->GetPosition(), target, m_BlockSpeed, false, CObject2DFlight::kTypeSpeed);
    if (block->IsFlying())
        block->StartHighlight(m_TransformHighlighter);
    // The board position has not been changed yet, so this is still the cell the block is leaving.
    Cell* from = FindCellAtPoint(block->GetBoardPosition());
    Cell* to = FindCellAtPoint(target);
    if (from == nullptr || to == nullptr || from == to)
        return;
    block->FireSlideBegin();
    FireEvent(kSliderBeginEvent);
    // The destination is taken at once, even while the block is still flying, so no other block
    // can be sent into those cells meanwhile.
    MoveOccupancy(block, *from, *to);
    block->SetCurrentCoords({to->x, to->y});
    block->PlaceAt(target);
    // Without a flight the slide ends here, as a release does; else the landing ends it.
    if (!block->IsFlying())
    {
        block->FireSlideEnd();
        FireEvent(kSliderEndEvent);
        CheckSolution();
    }
}

void CSliderBoard::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CGameObject::FireMouseEnter(from, position);
}

void CSliderBoard::FireMouseMoveOver(const vec2& position)
{
    // Every block's arrows are hidden first and then at most one is shown, so arrows do not linger
    // on a block the pointer has just left.
    CGameObject::FireMouseMoveOver(position);
    for (const std::weak_ptr<CSliderBlock>& entry : m_Blocks)
    {
        if (std::shared_ptr<CSliderBlock> block = entry.lock())
            block->HideArrows();
    }
    const std::shared_ptr<CSliderBlock> block = GetBlockAtPoint(WorldToLocal(position, true));
    // The block is tested first, so when this is true the code below can use it without a null
    // check.
    const bool open = block && IsInteractive() && !m_Locked && !m_Solved;
    if (open && !m_SlideStarted)
        block->ShowArrow(position);
    // With 0 the board leaves the cursor alone, both here and when the pointer leaves.
    if (m_BlockUseCursor == 0)
        return;
    if (open && block->GetBlockType() != 0)
    {
        if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor)
            cursor->SetCursorType(kCursorContext, m_BlockUseCursor);
    }
    else
        ClearCursor();
}

void CSliderBoard::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CGameObject::FireMouseLeave(to, position);
    // An arrow shown over a block would stay behind the pointer that left the board.
    for (const std::weak_ptr<CSliderBlock>& entry : m_Blocks)
    {
        if (std::shared_ptr<CSliderBlock> block = entry.lock())
            block->HideArrows();
    }
    if (m_BlockUseCursor != 0)
        ClearCursor();
}

void CSliderBoard::ClearCursor()
{
    // Acts on the same context cursor that FireMouseMoveOver sets, and does nothing without a
    // cursor service.
    if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kCursorContext, std::string());
}

void CSliderBoard::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_DRAG);
}

// ---- Life ------------------------------------------------------------------------------------------------

void CSliderBoard::Update(float frameTime)
{
    CGameObject::Update(frameTime);
}

void CSliderBoard::Destroy()
{
    // Cleared first, so a block that unregisters while the base class tears things down does not
    // set off another placement: RefreshBlocks returns at once.
    m_Built = false;
    m_Blocks.clear();
    m_Cells.clear();
    EndDrag();
    m_DragSoundInstance.reset();
    CGameObject::Destroy();
}

void CSliderBoard::OnCreate(bool loading)
{
    CGameObject::OnCreate(loading);
    m_DebugShapes = CreateDebugShapes(GetSelfAs<CHierarchyObject2D>());
    // When loading, the build waits for OnLoad. Blocks that register before then are only listed
    // and get placed by that build.
    if (!loading)
        RebuildBoard();
}

void CSliderBoard::OnLoad()
{
    CGameObject::OnLoad();
    RebuildBoard();
}

void CSliderBoard::OnPropertyChange(const CClassField* field)
{
    CGameObject::OnPropertyChange(field);
    const uint32_t number = SFieldHandle::NumberOf(field);
    // A new size only rescales the cells and moves blocks to their stored coordinates. A new
    // layout parses the grid again and places the blocks anew, possibly on their initial cells.
    if (s_WidthField.IsNumber(number) || s_HeightField.IsNumber(number))
        UpdateLayout();
    else if (s_SliderBoardLayoutField.IsNumber(number))
        RebuildBoard();
}
} // namespace Tovra

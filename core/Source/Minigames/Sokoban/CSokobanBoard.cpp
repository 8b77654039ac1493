/*
 * Runs a grid puzzle in which a player walks over cells and pushes blocks onto goals while traps
 * threaten parts of the grid. ParseBoard turns layout text into cells, pieces register through
 * NotifyBlockAdded, and FindCell answers lookups from an index rebuilt on demand. A tap or drag
 * goes to PlanMove, which fills m_Path; StartMove begins the walk, UpdateMove advances it each
 * frame, and FinishMove settles the pieces and tests for a solution. Occupancy is stored in the
 * cells and coordinates in the pieces, so a piece must leave its old cells before its coordinates
 * change.
 */
#include "core/Source/Minigames/Sokoban/CSokobanBoard.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CDebugShapes.h"
#include "core/Source/Minigames/Core/MinigameLayoutText.h"
#include "core/Source/Minigames/Sokoban/CSokobanTrap.h"
#include "core/Source/RTTI/CClassField.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSokobanBoard, 0)

namespace
{
// Line breaks are spelled as a backslash and an n, and the legend lines start with ';', which
// ParseBoard drops. The outer ring of the drawing is a border without cells: ten drawn lines, at
// most nine characters wide after their indent, become 8 rows by 7 columns, with the final cell at
// (3, 0) and the player goal at (2, 3).
constexpr const char* kDefaultBoardLayout =
    "; Example board.\\n\\n       ####\\n    ####$ ##\\n    #      #\\n    #      #\\n    #  @   ##\\n    ##      "
    "#\\n     ##     #\\n      #   ###\\n      #   #\\n      #####\\n\\n; Legend:\\n;\\n;   #       - Wall\\n;   "
    ".       - Block goal square\\n;   @       - Player goal square\\n;   $       - Final cell, player is moving "
    "there after solving the board.\\n;   (Space) - Floor\\n;\\n; Use ; at the beginning of the line for "
    "comments.\\n;\\n";
// ParseBoard both looks up and creates the group by this name, so a later parse finds the parent
// of the cells again.
constexpr const char* kCellsGroupName = "Cells";
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

// Filled by RegisterMembers and compared in OnPropertyChange to tell which setting was edited.
SFieldHandle s_BoardLayoutField;
SFieldHandle s_WalkSpeedField;
SFieldHandle s_RotationSpeedField;

// The lookups return references; this empty pointer gives them something lasting to refer to when
// there is no cell.
const std::shared_ptr<CSokobanCell> kNoCell;

// Facing up is 0, right a quarter turn, down a half; left is negative, as the remainder keeps the sign.
float Angle(float x, float y)
{
    // Rows grow downward, so y is negated: a step of (1, 0) gives about 1.57, (0, 1) about 3.14
    // and (-1, 0) about -1.57.
    return std::fmod(std::atan2(x, -y), kTwoPi);
}

float Angle(const SSokobanCoords& v)
{
    return Angle(static_cast<float>(v.x), static_cast<float>(v.y));
}

// An empty string counts as blank too, because the search finds nothing in it.
bool IsBlankLine(const std::string& line)
{
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Cubic curve from a to d with b and c as handles. The tangent is the plain derivative, so its
// length varies: at t = 0 it is three times b - a.
vec2 Bezier(const vec2& a, const vec2& b, const vec2& c, const vec2& d, float t, vec2& tangent)
{
    const float u = 1.0f - t;
    tangent = (b - a) * (3.0f * u * u) + (c - b) * (6.0f * u * t) + (d - c) * (3.0f * t * t);
    return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
}
} // namespace

bool CSokobanBoard::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSokobanBoard;
    s_BoardLayoutField.Set(type->AddField(CreateField("", "Board Layout", &C::m_BoardLayout)) |
                           FieldDescription("Layout of the board."));
    s_WalkSpeedField.Set(type->AddField(CreateField("", "Walk Speed", &C::m_WalkSpeed)) |
                         FieldDescription("Speed of walking (blocks per second)."));
    s_RotationSpeedField.Set(type->AddField(CreateField("", "Rotation Speed", &C::m_RotationSpeed)) |
                             FieldDescription("Speed of rotating (full rotations per second)."));
    // Each name is registered as a field here and as a trigger below, because the board fires both
    // FireTrigger and FireActions with it. Restart and CommitSolveState repeat these strings and
    // must match them.
    for (const char* event : {"OnReset", "OnSolved"})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    for (const char* event : {"OnReset", "OnSolved"})
        type->AddTrigger(CreateTriggerDef(event));
    type->AddFunction(CreateFunction("Skip", &C::Skip));
    type->AddFunction(CreateFunction("Reset", &C::Reset));
    return true;
}

CSokobanBoard::CSokobanBoard() : m_BoardLayout(kDefaultBoardLayout) {}

CSokobanBoard::~CSokobanBoard() = default;

// ---- Reflected functions ---------------------------------------------------------------------------------

void CSokobanBoard::Skip()
{
    Lock();
}

void CSokobanBoard::Reset()
{
    Restart();
}

// Freezes the board without moving pieces back. OnSolved goes out only if the pieces solve the
// board at this point, since CommitSolveState looks at m_Solved and not at m_Finished. HaltMove
// comes first, so the solution is judged with the pieces settled on their cells.
void CSokobanBoard::Lock()
{
    // A locked board shows the pieces where the player left them: a walk under way stops on its cell, so
    // that it cannot go on to solve a board that was skipped.
    HaltMove();
    m_Finished = true;
    RecomputeSolved();
    CommitSolveState();
}

// m_Finished is cleared here because ResetBoard leaves it as it is. The wall-to-wall drag calls
// ResetBoard directly and therefore fires no OnReset.
void CSokobanBoard::Restart()
{
    m_Finished = false;
    m_Solved = false;
    ResetBoard();
    FireTrigger(std::string("OnReset"));
    FireActions("OnReset");
}

// ---- Layout ----------------------------------------------------------------------------------------------

void CSokobanBoard::ParseBoard()
{
    // Reuses the cells already on the grid where it can, makes the missing ones and destroys those
    // left over. Callers keep m_ParseRunning set meanwhile, so that pieces registering or leaving
    // do not reset a half-built board, and then run UpdateLayout and ResetBoard.
    std::vector<std::string> lines;
    SplitLayoutLines(m_BoardLayout, lines);
    // A comment is recognised by a ';' in the very first column; an indented one stays in and is
    // read as part of the drawing.
    std::erase_if(lines, [](const std::string& line) { return IsBlankLine(line) || line[0] == ';'; });
    if (lines.empty())
    {
        // With no rows and columns, FindCell answers with the empty pointer for every coordinate.
        m_Rows = 0;
        m_Columns = 0;
        MarkCellIndexDirty();
        return;
    }
    // The smallest indent found is the margin, so the drawing may be shifted right as a whole
    // without changing the board.
    size_t margin = SIZE_MAX;
    size_t width = 0;
    for (const std::string& line : lines)
    {
        const size_t first = std::min(line.find_first_not_of(' '), line.size());
        margin = std::min(margin, first);
        width = std::max(width, line.size() - first);
    }
    // The border gets no cells, hence the 2 taken off, and the clamp keeps a drawing of one or two
    // lines at zero rows. The 64-bit values let the product be checked before anything is
    // narrowed.
    const int64_t rows = std::max<int64_t>(static_cast<int64_t>(lines.size()) - 2, 0);
    const int64_t columns = std::max<int64_t>(static_cast<int64_t>(width) - 2, 0);
    // A board over the limit is refused before m_Rows and m_Columns change, so the previous grid
    // stays in force.
    if (rows * columns > kMaxCells)
    {
        TV_LOG_ERROR(1, "Failed to parse sokoban board %s. Board is too large.", GetPath().c_str());
        return;
    }
    m_Rows = static_cast<int32_t>(rows);
    m_Columns = static_cast<int32_t>(columns);

    // Starts out with the existing cells; those that find a place in the new drawing are struck
    // off and the rest is destroyed at the end. The candidates list keeps them alive until then,
    // since m_Cells holds weak pointers.
    std::unordered_set<const CSokobanCell*> removal;
    std::vector<std::shared_ptr<CSokobanCell>> candidates;
    for (const std::weak_ptr<CSokobanCell>& entry : m_Cells)
    {
        if (std::shared_ptr<CSokobanCell> cell = entry.lock())
        {
            removal.insert(cell.get());
            candidates.push_back(std::move(cell));
        }
    }
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    std::shared_ptr<CHierarchyObject> group = FindChild(kCellsGroupName);
    if (!group && hierarchy)
        group = hierarchy->CreateObject(kCellsGroupName, "CGroup", GetSelfAs<CHierarchyObject>());

    // The grid as the old cells hold it; a cell made here takes its place at once.
    RebuildCellIndex();
    for (int32_t y = 0; y < m_Rows; ++y)
    {
        const std::string& line = lines[static_cast<size_t>(y) + 1];
        for (int32_t x = 0; x < m_Columns; ++x)
        {
            const size_t slot = static_cast<size_t>(y) * static_cast<size_t>(m_Columns) + static_cast<size_t>(x);
            // Read straight from the index and not through FindCell: a cell that registers marks
            // the index dirty, and a rebuild in the middle of this loop would replace the array
            // being filled.
            std::shared_ptr<CSokobanCell> cell = m_CellIndex[slot];
            // A cell that is no longer in a hierarchy counts as missing, so a new one is made in
            // its place.
            if (cell && !cell->GetHierarchy())
                cell.reset();
            if (!cell && hierarchy && group)
            {
                cell = DynamicCast<CSokobanCell>(hierarchy->CreateObject("Cell", "CSokobanCell", group));
                if (!cell)
                    continue;
                cell->SetNoInput(true);
                // ResetBoard returns cells to their initial coordinates, so a new cell needs them
                // set to keep this slot after the next reset.
                cell->SetInitialCoords({x, y});
            }
            if (!cell)
                continue;
            m_CellIndex[slot] = cell;
            cell->SetCoords({x, y});
            // The centre is worked out with the cell size from before this parse. UpdateLayout,
            // which the callers run next, moves the cells if the new grid changes that size.
            cell->SetStoredPosition(CellCenter({x, y}));
            cell->ApplyStoredTransform();
            const size_t column = margin + 1 + static_cast<size_t>(x);
            // The extra 1 skips the left border: with a margin of 4, x = 3 reads column 8. A line
            // that ends early is filled up with floor.
            const char c = column < line.size() ? line[column] : ' ';
            cell->SetFloor(c != '#');
            switch (c)
            {
            case ' ':
            case '#':
                break;
            case '$':
                cell->SetFinal();
                break;
            case '.':
                cell->SetBlockTarget();
                break;
            case '@':
                cell->SetPlayerTarget();
                break;
            default:
                // An unknown character skips the removal.erase below, so a reused cell stays on
                // the list and is destroyed.
                TV_LOG_ERROR(1, "Failed to parse sokoban board %s. '%c' is not valid cell type.", GetPath().c_str(), c);
                continue;
            }
            removal.erase(cell.get());
        }
    }
    for (const std::shared_ptr<CSokobanCell>& cell : candidates)
    {
        if (removal.count(cell.get()) != 0 && hierarchy)
            hierarchy->DestroyObject(cell);
    }
    MarkCellIndexDirty();
}

// UpdateLayout goes before ResetBoard because the reset places pieces with the cell size it
// computes. The running flag must be down again by then, or ResetBoard would return at once. If a
// parse is already pending, Update does this work later.
void CSokobanBoard::Reparse()
{
    if (m_ParseRunning || m_ParsePending)
        return;
    m_ParseRunning = true;
    ParseBoard();
    m_ParseRunning = false;
    UpdateLayout();
    ResetBoard();
}

// With cells 40 wide and 30 high and the origin at zero, (2, 1) gives (100, 45).
vec2 CSokobanBoard::CellCenter(const SSokobanCoords& coords) const
{
    return {(static_cast<float>(coords.x) + 0.5f) * m_CellWidth + m_Origin.x,
            (static_cast<float>(coords.y) + 0.5f) * m_CellHeight + m_Origin.y};
}

// Without rows, columns or a positive board size the cells get size zero, which PointToCoords
// takes as no cell anywhere. PlaceObjects runs even if the cell size is unchanged, so each call
// resizes and seats the pieces again.
void CSokobanBoard::UpdateLayout()
{
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    if (m_Rows > 0 && m_Columns > 0 && GetWidth() > 0.0f && GetHeight() > 0.0f)
    {
        cellWidth = GetWidth() / static_cast<float>(m_Columns);
        cellHeight = GetHeight() / static_cast<float>(m_Rows);
    }
    if (m_Origin != vec2{} || cellWidth != m_CellWidth || cellHeight != m_CellHeight)
    {
        m_Origin = vec2{};
        m_CellWidth = cellWidth;
        m_CellHeight = cellHeight;
        // A cell stays on its own grid position: only its centre moves.
        for (const std::weak_ptr<CSokobanCell>& entry : m_Cells)
        {
            if (std::shared_ptr<CSokobanCell> cell = entry.lock())
            {
                cell->SetStoredPosition(CellCenter(cell->GetCoords()));
                cell->ApplyStoredTransform();
            }
        }
    }
    PlaceObjects();
}

// Gives each piece the size of one cell and a pivot at its middle, then seats it at its
// coordinates. The active flag decides occupancy, and this settles what ResetBoard leaves open, as
// that sets down active and inactive pieces alike. Cells are in m_Objects too, but
// SetObjectOnBoard passes them over.
void CSokobanBoard::PlaceObjects()
{
    const vec2 pivot{m_CellWidth / 2.0f, m_CellHeight / 2.0f};
    for (const std::shared_ptr<CSokobanObject>& object : m_Objects)
    {
        if (!object)
            continue;
        object->SetWidth(m_CellWidth);
        object->SetHeight(m_CellHeight);
        object->SetPivot(pivot);
        object->SetStoredPosition(CellCenter(object->GetCoords()));
        object->ApplyStoredTransform();
        if (object->IsActive())
            SetObjectOnBoard(object);
        else
            RemoveObjectFromBoard(object);
    }
}

// ---- Lookups ---------------------------------------------------------------------------------------------

void CSokobanBoard::RebuildCellIndex() const
{
    const size_t slots = static_cast<size_t>(m_Rows) * static_cast<size_t>(m_Columns);
    // Slots run row by row, y * columns + x: with 7 columns, cell (3, 2) has slot 17. An empty
    // slot keeps a rank of INT32_MAX.
    m_CellIndex.assign(slots, nullptr);
    m_CellRank.assign(slots, INT32_MAX);
    int32_t rank = 0;
    for (const std::weak_ptr<CSokobanCell>& entry : m_Cells)
    {
        std::shared_ptr<CSokobanCell> cell = entry.lock();
        // Expired entries are counted as well, so the rank equals the position in m_Cells.
        // FindPath breaks ties with it.
        const int32_t order = rank++;
        if (!cell)
            continue;
        const SSokobanCoords& at = cell->GetCoords();
        if (at.x < 0 || at.y < 0 || at.x >= m_Columns || at.y >= m_Rows)
            continue;
        const size_t slot = static_cast<size_t>(at.y) * static_cast<size_t>(m_Columns) + static_cast<size_t>(at.x);
        // When two cells claim the same place, the one registered first holds it and the other is
        // not found by coordinates.
        if (!m_CellIndex[slot])
        {
            m_CellIndex[slot] = std::move(cell);
            m_CellRank[slot] = order;
        }
    }
    m_CellIndexDirty = false;
}

// Returns a reference into m_CellIndex that holds until the next rebuild; copy the pointer if
// cells may be added, removed or moved while it is in use. Coordinates off the grid give the empty
// pointer without an error, while GetCell is the variant that logs.
const std::shared_ptr<CSokobanCell>& CSokobanBoard::FindCell(const SSokobanCoords& coords) const
{
    if (coords.x < 0 || coords.y < 0 || coords.x >= m_Columns || coords.y >= m_Rows)
        return kNoCell;
    if (m_CellIndexDirty)
        RebuildCellIndex();
    return m_CellIndex[static_cast<size_t>(coords.y) * static_cast<size_t>(m_Columns) + static_cast<size_t>(coords.x)];
}

const std::shared_ptr<CSokobanCell>& CSokobanBoard::GetCell(const SSokobanCoords& coords) const
{
    const std::shared_ptr<CSokobanCell>& cell = FindCell(coords);
    if (!cell)
        TV_LOG_ERROR(1, "Failed to locate Cell at %d, %d.", coords.x, coords.y);
    return cell;
}

bool CSokobanBoard::PointToCoords(const vec2& point, SSokobanCoords& coords) const
{
    // Without a cell size every quotient is infinite or not a number: no point lies on a cell.
    if (!(m_CellWidth > 0.0f) || !(m_CellHeight > 0.0f))
        return false;
    // Rounding down, where a plain cast would round toward zero, keeps points left of the grid out
    // of column 0: with cells 40 wide, x = -10 gives -1.
    const float x = std::floor((point.x - m_Origin.x) / m_CellWidth);
    const float y = std::floor((point.y - m_Origin.y) / m_CellHeight);
    constexpr float kLimit = static_cast<float>(CSokobanObject::kCoordinateLimit);
    // Tested before the cast, because converting a float beyond the integer's range is undefined.
    // The negated comparison also turns away a value that is not a number.
    if (!(std::fabs(x) <= kLimit) || !(std::fabs(y) <= kLimit))
        return false;
    coords = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return true;
}

const std::shared_ptr<CSokobanCell>& CSokobanBoard::GetCellAtPoint(const vec2& point) const
{
    SSokobanCoords coords;
    const std::shared_ptr<CSokobanCell>& cell = PointToCoords(point, coords) ? FindCell(coords) : kNoCell;
    if (!cell)
        TV_LOG_ERROR(1, "Failed to locate Cell at point (%f, %f).", static_cast<double>(point.x),
                     static_cast<double>(point.y));
    return cell;
}

// ---- Register and occupancy ------------------------------------------------------------------------------

void CSokobanBoard::NotifyBlockAdded(const std::shared_ptr<CSokobanObject>& object)
{
    // m_BoardSlot doubles as the mark of membership: SIZE_MAX means not registered, so a second
    // call for the same piece does nothing.
    if (!object || object->m_BoardSlot != SIZE_MAX)
        return;
    object->m_BoardSlot = m_Objects.size();
    m_Objects.push_back(object);
    ++m_LiveObjects;
    switch (object->GetType())
    {
    case kSokobanBlock:
        m_Blocks.push_back(object);
        break;
    case kSokobanTrap:
        m_Traps.push_back(std::static_pointer_cast<CSokobanTrap>(object));
        break;
    case kSokobanCell:
        // A cell is listed twice, by shared pointer in m_Objects and by weak pointer in m_Cells,
        // and keeps a separate slot number for each.
        object->m_BoardCellSlot = m_Cells.size();
        m_Cells.push_back(std::static_pointer_cast<CSokobanCell>(object));
        ++m_LiveCells;
        MarkCellIndexDirty();
        break;
    case kSokobanPlayer:
        // An extra player stays in m_Objects and is placed like other pieces, but it is not the
        // one that walks.
        if (m_Player)
            TV_LOG_WARNING(1, "Board \"%s\" already has assigned player \"%s\". New player \"%s\" will be ignored.",
                           GetName().c_str(), m_Player->GetName().c_str(), object->GetName().c_str());
        else
            m_Player = std::static_pointer_cast<CSokobanPlayer>(object);
        break;
    default:
        break;
    }
    // A newcomer puts the whole board back to its start, ending a walk under way. During a parse
    // this call returns at once.
    ResetBoard();
}

void CSokobanBoard::NotifyBlockRemoved(const std::shared_ptr<CSokobanObject>& object)
{
    // The slot is compared with the piece actually stored there, so a repeated call, or one after
    // Destroy has cleared the slot numbers, does nothing.
    if (!object || object->m_BoardSlot >= m_Objects.size() || m_Objects[object->m_BoardSlot] != object)
        return;
    RemoveObjectFromBoard(object);
    const CSokobanObject* raw = object.get();
    // The slot is emptied and not erased, so the slot numbers of the remaining pieces stay right
    // until CompactRegisters closes the gaps and renumbers.
    m_Objects[object->m_BoardSlot].reset();
    object->m_BoardSlot = SIZE_MAX;
    --m_LiveObjects;
    bool cell = false;
    switch (object->GetType())
    {
    case kSokobanBlock:
        std::erase_if(m_Blocks, [raw](const std::shared_ptr<CSokobanObject>& entry) { return entry.get() == raw; });
        break;
    case kSokobanTrap:
        std::erase_if(m_Traps, [raw](const std::shared_ptr<CSokobanTrap>& entry) { return entry.get() == raw; });
        break;
    case kSokobanCell:
        if (object->m_BoardCellSlot < m_Cells.size())
        {
            m_Cells[object->m_BoardCellSlot].reset();
            --m_LiveCells;
        }
        object->m_BoardCellSlot = SIZE_MAX;
        static_cast<CSokobanCell*>(object.get())->SetObject(nullptr);
        MarkCellIndexDirty();
        cell = true;
        break;
    default:
        break;
    }
    if (m_Player.get() == raw)
    {
        FinishMove();
        m_Player.reset();
    }
    if (m_Pushed.get() == raw)
        m_Pushed.reset();
    CompactRegisters();
    // A removed cell puts the reset off to the next Update, so dropping many cells costs one
    // reset. Other pieces reset the board at once.
    if (cell)
        m_ResetRequested = true;
    else
        ResetBoard();
}

// Closes gaps once more than half of a register is empty, which spreads the cost of renumbering
// over many removals. With 10 slots and 5 live pieces nothing happens, as 10 > 10 fails; with 4
// live pieces 12 > 10 holds. The relative order is kept, and with it the ranks' tie-breaking
// order.
void CSokobanBoard::CompactRegisters()
{
    if ((m_Objects.size() - m_LiveObjects) * 2 > m_Objects.size())
    {
        std::erase_if(m_Objects, [](const std::shared_ptr<CSokobanObject>& entry) { return !entry; });
        for (size_t i = 0; i < m_Objects.size(); ++i)
            m_Objects[i]->m_BoardSlot = i;
    }
    if ((m_Cells.size() - m_LiveCells) * 2 > m_Cells.size())
    {
        std::vector<std::weak_ptr<CSokobanCell>> kept;
        kept.reserve(m_Cells.size());
        for (const std::weak_ptr<CSokobanCell>& entry : m_Cells)
        {
            // NotifyBlockRemoved sets the cell slot of a removed cell to SIZE_MAX before it calls
            // this, so a cell that is still alive elsewhere is dropped as well.
            if (std::shared_ptr<CSokobanCell> each = entry.lock(); each && each->m_BoardCellSlot != SIZE_MAX)
            {
                each->m_BoardCellSlot = kept.size();
                kept.push_back(entry);
            }
        }
        m_Cells = std::move(kept);
        m_LiveCells = m_Cells.size();
        MarkCellIndexDirty();
    }
}

// The shape lists offsets from the piece's coordinates. Each covered cell takes the piece as its
// occupant and replaces the one before; a part that lies off the grid is logged and the others are
// still placed.
void CSokobanBoard::SetObjectOnBoard(const std::shared_ptr<CSokobanObject>& object)
{
    if (!object || object->GetType() == kSokobanCell)
        return;
    for (const SSokobanCoords& offset : object->GetShape())
    {
        const SSokobanCoords at = object->GetCoords() + offset;
        if (const std::shared_ptr<CSokobanCell>& cell = FindCell(at))
            cell->SetObject(object);
        else
            TV_LOG_ERROR(1, "Failed to place object \"%s\" at %d, %d", object->GetName().c_str(), at.x, at.y);
    }
}

// Works from the piece's current coordinates, so it has to run before SetCoords; afterwards the
// old cells would go on naming a piece that has left.
void CSokobanBoard::RemoveObjectFromBoard(const std::shared_ptr<CSokobanObject>& object)
{
    if (!object)
        return;
    for (const SSokobanCoords& offset : object->GetShape())
    {
        const std::shared_ptr<CSokobanCell>& cell = FindCell(object->GetCoords() + offset);
        // This test matters during a push: the player may already have been entered into the cell
        // the block is leaving and must stay there.
        if (cell && cell->GetObject() == object)
            cell->SetObject(nullptr);
    }
}

// Returns cells and pieces to their initial coordinates and active state, and drops a walk under
// way without settling it or testing for a solution. While a parse is pending or running it
// returns before m_ResetRequested is cleared, so a requested reset is not lost.
void CSokobanBoard::ResetBoard()
{
    if (m_ParseRunning || m_ParsePending)
        return;
    m_PlayerRotation = 0.0f;
    m_Facing = {0, -1};
    // The cells first, so that every piece below is set on the cell that stands at its place.
    for (const std::weak_ptr<CSokobanCell>& entry : m_Cells)
    {
        if (std::shared_ptr<CSokobanCell> cell = entry.lock())
        {
            cell->SetObject(nullptr);
            cell->SetCoords(cell->GetInitialCoords());
        }
    }
    // The cells may have changed places, so the index must be rebuilt before SetObjectOnBoard
    // looks up cells below.
    MarkCellIndexDirty();
    m_ResetRequested = false;
    for (const std::shared_ptr<CSokobanObject>& object : m_Objects)
    {
        if (!object)
            continue;
        object->SetCoords(object->GetInitialCoords());
        object->SetStoredPosition(CellCenter(object->GetCoords()));
        object->ApplyStoredTransform();
        object->SetActiveFlag(object->IsInitiallyActive());
        // Fades of zero length bring the look in line with the active flag at once. In the two
        // mixed cases, active but not shown while activating and the reverse, the fade is left
        // untouched.
        if (object->IsActive() && object->ShowsWhileActivating())
        {
            object->StopFade();
            object->FadeIn(0.0f);
        }
        else if (!object->IsActive() && !object->ShowsWhileActivating())
        {
            object->StopFade();
            object->FadeOut(0.0f);
        }
        if (object == m_Player)
        {
            object->SetStoredRotation(0.0f);
            object->SetRotation(0.0f);
        }
        object->SetWidth(m_CellWidth);
        object->SetHeight(m_CellHeight);
        SetObjectOnBoard(object);
    }
    PlaceObjects();
    m_Path.clear();
    EndPush();
    if (m_Moving)
    {
        m_Moving = false;
        if (m_Player)
            m_Player->NotifyMoveEnd();
    }
    m_Turning = false;
    m_Escaping = false;
    m_Solved = false;
}

// ---- Solution --------------------------------------------------------------------------------------------

bool CSokobanBoard::IsSolved() const
{
    // Each block goal must hold a block, while one occupied player goal is enough among several. A
    // board without player goals needs just the blocks. On the default board, with one player goal
    // and no block goals, the player standing on (2, 3) solves it.
    bool anyPlayerTarget = false;
    bool playerOnTarget = false;
    for (const std::weak_ptr<CSokobanCell>& entry : m_Cells)
    {
        std::shared_ptr<CSokobanCell> cell = entry.lock();
        if (!cell)
            continue;
        if (cell->IsBlockTarget() && !cell->HasObjectOfType(kSokobanBlock))
            return false;
        if (cell->IsPlayerTarget())
        {
            anyPlayerTarget = true;
            playerOnTarget = playerOnTarget || cell->HasObjectOfType(kSokobanPlayer);
        }
    }
    return !anyPlayerTarget || playerOnTarget;
}

// Once true, m_Solved is not taken back here, so the walk to the final cell may leave the player
// goal without undoing the solution. The counts are tested because IsSolved would answer true for
// a board without cells.
void CSokobanBoard::RecomputeSolved()
{
    if (!m_Solved && m_LiveObjects > 0 && m_LiveCells > 0)
        m_Solved = IsSolved();
}

// The announced flag is set before the events fire, so a handler that leads back here cannot fire
// them a second time.
void CSokobanBoard::CommitSolveState()
{
    if (!m_Solved || m_SolvedAnnounced)
        return;
    m_SolvedAnnounced = true;
    TV_LOG_DEBUG(1, "Sokoban event: OnSolved");
    FireTrigger(std::string("OnSolved"));
    FireActions("OnSolved");
}

// ---- Placing pieces --------------------------------------------------------------------------------------

void CSokobanBoard::MoveObjectToCell(const std::shared_ptr<CSokobanObject>& object,
                                     const std::shared_ptr<CSokobanCell>& cell, bool skipTraps)
{
    if (!cell || !object)
        return;
    // The order is fixed: the piece leaves its cells under the old coordinates, takes the new
    // ones, then enters the new cells.
    RemoveObjectFromBoard(object);
    object->SetCoords(cell->GetCoords());
    object->SetStoredPosition(cell->GetStoredPosition());
    // A walk keeps the player's angle in m_PlayerRotation; it is copied here so that position and
    // rotation are applied together.
    if (object == m_Player)
        object->SetStoredRotation(m_PlayerRotation);
    object->ApplyStoredTransform();
    if (object->GetType() == kSokobanCell)
        MarkCellIndexDirty();
    if (object->IsActive())
        SetObjectOnBoard(object);
    if (!skipTraps)
        CheckTraps(cell);
}

void CSokobanBoard::MoveObjectToPoint(const std::shared_ptr<CSokobanObject>& object, const vec2& point,
                                      bool skipTraps)
{
    if (!object)
        return;
    // The piece is registered on the cell that contains the point and then drawn at the point
    // itself, so its occupancy passes to the next cell halfway through a step. For a point off the
    // grid the occupancy stays as it was, while the drawn position still follows the point.
    MoveObjectToCell(object, GetCellAtPoint(point), skipTraps);
    object->SetStoredPosition(point);
    object->ApplyStoredTransform();
}

void CSokobanBoard::MoveObjectToCoords(const std::shared_ptr<CSokobanObject>& object, const SSokobanCoords& coords,
                                       bool skipTraps)
{
    MoveObjectToCell(object, GetCell(coords), skipTraps);
}

// Moves the piece onto the cell it already has, which brings occupancy in line with its active
// flag and lets traps respond. An inactive piece whose own coordinates lie off the grid still has
// the rest of its shape taken off.
void CSokobanBoard::RefreshObject(const std::shared_ptr<CSokobanObject>& object)
{
    if (!object)
        return;
    if (const std::shared_ptr<CSokobanCell>& cell = FindCell(object->GetCoords()))
        MoveObjectToCell(object, cell, false);
    else if (!object->IsActive())
        RemoveObjectFromBoard(object);
}

// MoveObjectToCell calls this after the piece has been entered, because the test reads the cell's
// occupant. An empty cell or a piece that is neither movable nor a player sets off no trap.
void CSokobanBoard::CheckTraps(const std::shared_ptr<CSokobanCell>& cell)
{
    if (!cell)
        return;
    for (const std::shared_ptr<CSokobanTrap>& trap : m_Traps)
    {
        if (!trap->IsActive() || !trap->IsInRange(cell->GetCoords()))
            continue;
        const std::shared_ptr<CSokobanObject>& occupant = cell->GetObject();
        if (occupant && (occupant->IsMovable() || occupant->GetType() == kSokobanPlayer))
            trap->NotifyOnTriggerBegin(cell);
    }
}

// ---- Planning --------------------------------------------------------------------------------------------

bool CSokobanBoard::PlanMove(std::shared_ptr<CSokobanCell> from, const std::shared_ptr<CSokobanCell>& to)
{
    // Turns a request into m_Path; false means there is no walk. With from equal to to, the player
    // walks to that cell. With from as the player's cell, the player walks, or pushes an adjacent
    // piece by one cell. Otherwise from holds a piece that is to be pushed in a straight line as
    // far as to.
    if (m_Moving || !from || !to || !m_Player)
        return false;
    const std::shared_ptr<CSokobanCell>& playerCell = CellOf(*m_Player);
    if (!playerCell)
        return false;
    m_Path.clear();
    if (from == to)
    {
        if (!from->IsFree())
            return false;
        from = playerCell;
    }
    if (from == playerCell)
    {
        if (from->IsAdjacentTo(*to) && to->HasMovableObject() && CanPush(from, to))
        {
            // Two entries are enough for a push: the player steps onto the second cell and the
            // piece is carried ahead of the player.
            m_Path.push_back(from);
            m_Path.push_back(to);
            return true;
        }
        return FindPath(from, to, m_Path, true);
    }
    if (!from->HasMovableObject())
        return false;
    const int32_t dx = to->GetCoords().x - from->GetCoords().x;
    const int32_t dy = to->GetCoords().y - from->GetCoords().y;
    // True when both differences are nonzero or both are zero, so diagonals are refused and the
    // division by count below cannot be by zero.
    if ((dx != 0) == (dy != 0))
        return false;
    int32_t count = std::abs(dx) + std::abs(dy);
    const SSokobanCoords step{dx / count, dy / count};
    // A piece at (2, 3) dragged to (5, 3) gives step (1, 0) and count 3. The player must first
    // reach (1, 3); the path then goes on with (2, 3), (3, 3) and (4, 3), one cell short of the
    // target because the piece travels ahead.
    const std::shared_ptr<CSokobanCell>& behind = FindCell(from->GetCoords() - step);
    if (!CanPush(behind, from))
        return false;
    if (behind == playerCell)
        m_Path.push_back(behind);
    else if (!behind->IsFree() || !FindPath(playerCell, behind, m_Path, true))
    {
        m_Path.clear();
        return false;
    }
    SSokobanCoords at = from->GetCoords();
    for (int32_t j = 1; j <= count; ++j)
    {
        at = at + step;
        const std::shared_ptr<CSokobanCell>& cell = FindCell(at);
        // The player's cell counts as free, because the player has to leave it to get behind the
        // piece before the push starts.
        if (!cell || !(cell->IsFree() || cell->HasObjectOfType(kSokobanPlayer)))
        {
            m_Path.clear();
            return false;
        }
        // The push is cut short at the first cell within a trap's range: if that is the second
        // cell on the way, count becomes 2 and the piece stops there.
        if (cell->IsInTrapRange())
        {
            count = j;
            break;
        }
    }
    at = from->GetCoords();
    for (int32_t j = 0; j < count; ++j)
    {
        m_Path.push_back(FindCell(at));
        at = at + step;
    }
    return true;
}

// Tells whether what stands on block can go one cell further in the direction away from from.
// Whether the occupant is movable is not tested here; PlanMove checks that itself before it relies
// on the answer.
bool CSokobanBoard::CanPush(const std::shared_ptr<CSokobanCell>& from, const std::shared_ptr<CSokobanCell>& block)
{
    if (!from || !block)
        return false;
    const bool threatened = block->IsInTrapRange();
    if (!block->GetObject() && threatened)
        return false;
    const SSokobanCoords d = block->GetCoords() - from->GetCoords();
    const int32_t length = std::abs(d.x) + std::abs(d.y);
    if (length == 0)
        return false;
    // Dividing by the length reduces a straight offset to one step, for example (0, 3) to (0, 1).
    const std::shared_ptr<CSokobanCell>& beyond = FindCell(block->GetCoords() + SSokobanCoords{d.x / length, d.y / length});
    if (!beyond || !(beyond->IsFree() || beyond->HasObjectOfType(kSokobanPlayer)))
        return false;
    // A block on a threatened cell moves only when the push itself takes the threat away.
    return !threatened || !StaysThreatenedAfterPush(block, beyond);
}

// Answers by trial: the piece is moved in coordinates and occupancy, the cell is asked, and the
// board is put back. It does not go through MoveObjectToCell, so stored positions stay as they are
// and CheckTraps is not run.
bool CSokobanBoard::StaysThreatenedAfterPush(const std::shared_ptr<CSokobanCell>& cell,
                                             const std::shared_ptr<CSokobanCell>& beyond)
{
    // Held by copy, because the occupant of this cell is overwritten during the trial.
    std::shared_ptr<CSokobanObject> pushed = cell->GetObject();
    if (!pushed || !beyond)
        return cell->IsInTrapRange();
    // Every cell's occupant, so that a piece of any shape leaves the board as it found it.
    m_TrialOccupants.clear();
    for (const std::weak_ptr<CSokobanCell>& entry : m_Cells)
    {
        std::shared_ptr<CSokobanCell> each = entry.lock();
        m_TrialOccupants.push_back(each ? each->GetObject() : nullptr);
    }
    std::shared_ptr<CSokobanObject> standing = beyond->GetObject();
    RemoveObjectFromBoard(standing);
    RemoveObjectFromBoard(pushed);
    const SSokobanCoords home = pushed->GetCoords();
    pushed->SetCoords(beyond->GetCoords());
    SetObjectOnBoard(pushed);
    const bool threatened = cell->IsInTrapRange();
    pushed->SetCoords(home);
    size_t index = 0;
    for (const std::weak_ptr<CSokobanCell>& entry : m_Cells)
    {
        if (std::shared_ptr<CSokobanCell> each = entry.lock())
            each->SetObject(m_TrialOccupants[index]);
        // Expired entries advance the index too, matching the empty pointers stored for them
        // above.
        ++index;
    }
    m_TrialOccupants.clear();
    return threatened;
}

bool CSokobanBoard::IsThreatened(const SSokobanCoords& coords) const
{
    for (const std::shared_ptr<CSokobanTrap>& trap : m_Traps)
    {
        if (trap->IsInteractive() && trap->IsInRange(coords))
            return true;
    }
    return false;
}

// Dijkstra search over free cells that appends the route to path and leaves path untouched on
// failure. The start may be occupied, as it is by the player, but any other target must be free to
// be entered. If both ends are the same cell, the route is that cell alone, given includeStart.
bool CSokobanBoard::FindPath(const std::shared_ptr<CSokobanCell>& from, const std::shared_ptr<CSokobanCell>& to,
                             std::vector<std::shared_ptr<CSokobanCell>>& path, bool includeStart)
{
    // The search works on slots, so a cell that is not the one indexed at its coordinates, such as
    // a duplicate, is refused.
    if (!from || !to || FindCell(from->GetCoords()) != from || FindCell(to->GetCoords()) != to)
        return false;
    if (m_CellIndexDirty)
        RebuildCellIndex();
    const size_t slots = m_CellIndex.size();
    const int32_t columns = m_Columns;
    const int32_t rows = m_Rows;
    // Entering a threatened cell costs more than the longest route free of threats, so the search
    // crosses a trap's range only when there is no other way. On 8 rows by 7 columns the cost is
    // 57, while a route over 56 cells takes at most 55 plain steps.
    const float threatCost = static_cast<float>(static_cast<int64_t>(m_Rows) * m_Columns + 1);
    // Each cell is asked once whether a step may enter it, and at what cost: the search then reads bytes.
    m_StepCost.resize(slots);
    for (size_t slot = 0; slot < slots; ++slot)
    {
        const CSokobanCell* cell = m_CellIndex[slot].get();
        // 0 bars the cell, 1 is a plain step and 2 stands for threatCost.
        uint8_t cost = 0;
        if (cell != nullptr && cell->IsFree())
            cost = !m_Traps.empty() && IsThreatened(cell->GetCoords()) ? 2 : 1;
        m_StepCost[slot] = cost;
    }
    m_Distance.assign(slots, FLT_MAX);
    m_Previous.assign(slots, -1);
    m_Queue.clear();
    const int32_t source = from->GetCoords().y * columns + from->GetCoords().x;
    const int32_t target = to->GetCoords().y * columns + to->GetCoords().x;
    const auto IsLater = [](const SQueued& a, const SQueued& b)
    { return a.distance > b.distance || (a.distance == b.distance && a.rank > b.rank); };
    m_Distance[static_cast<size_t>(source)] = 0.0f;
    m_Queue.push_back({0.0f, m_CellRank[static_cast<size_t>(source)], source});
    bool found = false;
    // Lazy removal: an entry whose distance was bettered since is passed over. The queue's order (distance,
    // then registration) is the order a scan of the cells would take them in. A cell is done when its entry
    // comes out with its own distance; a negative distance marks it so.
    while (!m_Queue.empty())
    {
        std::pop_heap(m_Queue.begin(), m_Queue.end(), IsLater);
        const SQueued taken = m_Queue.back();
        m_Queue.pop_back();
        const size_t at = static_cast<size_t>(taken.slot);
        if (taken.distance != m_Distance[at])
            continue;
        if (taken.slot == target)
        {
            found = true;
            break;
        }
        m_Distance[at] = -1.0f;
        // Split back into x and y so that a step cannot wrap to another row: with 7 columns, slots
        // 6 and 7 are (6, 0) and (0, 1), which are not neighbours.
        const int32_t x = taken.slot % columns;
        const int32_t y = taken.slot / columns;
        // Left, right, up, down: the order the neighbours are looked at in.
        const int32_t neighbours[] = {x > 0 ? taken.slot - 1 : -1, x + 1 < columns ? taken.slot + 1 : -1,
                                      y > 0 ? taken.slot - columns : -1, y + 1 < rows ? taken.slot + columns : -1};
        for (const int32_t next : neighbours)
        {
            if (next < 0)
                continue;
            const size_t slot = static_cast<size_t>(next);
            const uint8_t step = m_StepCost[slot];
            if (step == 0 || m_Distance[slot] < 0.0f)
                continue;
            const float distance = taken.distance + (step == 2 ? threatCost : 1.0f);
            // Strictly less, so of two equally cheap ways into a cell the one found first stays.
            if (distance < m_Distance[slot])
            {
                m_Distance[slot] = distance;
                m_Previous[slot] = taken.slot;
                m_Queue.push_back({distance, m_CellRank[slot], next});
                std::push_heap(m_Queue.begin(), m_Queue.end(), IsLater);
            }
        }
    }
    if (!found)
        return false;
    m_Trail.clear();
    // The links lead back from the target, so the slots are gathered first and added to path in
    // reverse. The loop stops before the start, which is why includeStart adds it separately.
    for (int32_t slot = target; slot != source; slot = m_Previous[static_cast<size_t>(slot)])
        m_Trail.push_back(slot);
    if (includeStart)
        path.push_back(from);
    for (auto it = m_Trail.rbegin(); it != m_Trail.rend(); ++it)
        path.push_back(m_CellIndex[static_cast<size_t>(*it)]);
    return true;
}

// ---- Walking ---------------------------------------------------------------------------------------------

void CSokobanBoard::StartMove()
{
    if (m_Path.empty() || m_Moving || !m_Player)
        return;
    // PlanMove puts the player's own cell first in the path, so this centres the player before the
    // first step.
    MoveObjectToCell(m_Player, m_Path[0], false);
    m_Progress = 0.0f;
    m_TurnProgress = 0.0f;
    m_Segment = 0;
    m_Moving = true;
    m_Turning = false;
    m_Escaping = false;
    if (m_Path.size() > 1)
    {
        m_Motion = m_Path[1]->GetCoords() - m_Path[0]->GetCoords();
        // A turn on the spot happens just before the first step; later corners are rounded on the
        // move by GetPathPoint.
        m_Turning = !(m_Motion == m_Facing);
    }
    else
    {
        m_Motion = {};
    }
    m_PlayerRotation = Angle(m_Facing);
    m_Player->NotifyMoveBegin();
}

// Unlike FinishMove, this does not check traps, test for a solution or start the walk to the final
// cell. Player and pushed piece are centred on the cells that their coordinates name at this
// moment.
void CSokobanBoard::HaltMove()
{
    if (!m_Moving)
        return;
    if (m_Player)
        MoveObjectToCell(m_Player, CellOf(*m_Player), true);
    if (m_Pushed)
        MoveObjectToCell(m_Pushed, CellOf(*m_Pushed), true);
    m_Path.clear();
    EndPush();
    m_Moving = false;
    m_Turning = false;
    m_Escaping = false;
    if (m_Player)
        m_Player->NotifyMoveEnd();
}

// Called with whatever stands ahead as the walk goes on. The test of m_Pushed makes a push begin
// once and keeps hold of the same piece until EndPush.
void CSokobanBoard::BeginPushOf(const std::shared_ptr<CSokobanObject>& occupant)
{
    if (m_Pushed || !occupant || !occupant->IsMovable() || occupant == m_Player)
        return;
    m_Pushed = occupant;
    m_Pushed->NotifyPushBegin();
    if (m_Player)
        m_Player->NotifyPushBegin();
}

void CSokobanBoard::EndPush()
{
    if (!m_Pushed)
        return;
    // Taken into a local first, so m_Pushed is already empty when the notices run and a nested
    // call returns at once.
    std::shared_ptr<CSokobanObject> pushed = std::move(m_Pushed);
    m_Pushed.reset();
    pushed->NotifyPushEnd();
    if (m_Player)
        m_Player->NotifyPushEnd();
}

// Spends the frame's time on turning first and then on walking. m_Segment is the index in m_Path
// of the cell last reached, and m_Progress is the share of the next step already covered, from 0
// to below 1.
void CSokobanBoard::UpdateMove(float frameTime)
{
    if (!m_Moving || !m_Player)
        return;
    float dt = frameTime;
    if (m_Turning)
    {
        // m_TurnProgress covers one turn from 0 to 1 whatever its angle, so a quarter turn and a
        // half turn take equally long.
        const float t = dt * m_RotationSpeed;
        if (!(t > 0.0f))
            return;
        const float from = Angle(m_Facing);
        const float to = Angle(m_Motion);
        const float p = m_TurnProgress + t;
        if (p < 1.0f)
        {
            // Picks the shorter way round. From up (0) to left (-1.57) the remainder is 4.71, more
            // than half a circle, and becomes -1.57. From down (3.14) to left it is 1.57, a
            // quarter turn onward.
            float delta = std::fmod(to - from + kTwoPi, kTwoPi);
            if (delta >= kPi)
                delta -= kTwoPi;
            m_TurnProgress = p;
            m_PlayerRotation = from + delta * p;
            MoveObjectToCoords(m_Player, m_Path[0]->GetCoords(), false);
            return;
        }
        m_Turning = false;
        // Time beyond the end of the turn goes to walking. At speed 1, a progress of 0.9 and a
        // frame of 0.3 seconds give p = 1.2 and leave 0.2 seconds.
        const float left = (p - 1.0f) / m_RotationSpeed;
        // An endless rotation speed leaves no time over rather than an undefined one.
        dt = std::isfinite(left) ? left : 0.0f;
        m_TurnProgress = 1.0f;
        m_PlayerRotation = to;
        m_Facing = m_Motion;
        MoveObjectToCoords(m_Player, m_Path[0]->GetCoords(), false);
    }
    float r = m_WalkSpeed * dt;
    if (!(r > 0.0f))
        return;
    // Each pass completes at most one step. On a long enough path, a progress of 0.7 and r = 1.5
    // total 2.2 and leave 1.2; the second pass leaves 0.2, which the third draws as part of a
    // step. The end of the path bounds the loop even for a very long frame.
    while (r > 0.0f && m_Moving)
    {
        if (m_Segment + 1 >= m_Path.size())
        {
            FinishMove();
            return;
        }
        const std::shared_ptr<CSokobanCell> current = m_Path[m_Segment];
        if (!m_Escaping)
        {
            const std::shared_ptr<CSokobanCell> next = m_Path[m_Segment + 1];
            // Asked on each pass until an escape begins, so a threat that appears in the middle of
            // a step counts too. Pushing away the piece ahead may itself lift the threat, which
            // the trial below finds out.
            if (next->IsInTrapRange())
            {
                bool threatened = true;
                const std::shared_ptr<CSokobanObject>& occupant = next->GetObject();
                if (occupant && occupant->IsMovable() && occupant != m_Player)
                {
                    const std::shared_ptr<CSokobanCell>& beyond =
                        FindCell(next->GetCoords() + (next->GetCoords() - current->GetCoords()));
                    if (beyond)
                        threatened = StaysThreatenedAfterPush(next, beyond);
                }
                if (threatened)
                {
                    // The rest of the path is replaced by a retreat: standing on B in A, B, C, D
                    // with C threatened, the path becomes A, B, C, B. m_Escaping keeps it from
                    // being cut again on the way back.
                    m_Path.resize(m_Segment + 2);
                    m_Path.push_back(current);
                    m_Escaping = true;
                }
            }
        }
        const float total = m_Progress + r;
        if (total >= 1.0f)
        {
            ++m_Segment;
            if (m_Segment + 1 == m_Path.size())
            {
                // The walk ends on its last cell, however far into the step the frame's last point fell.
                // A frame long enough to cross the whole step still pushes what stands there.
                const std::shared_ptr<CSokobanCell> last = m_Path.back();
                // FinishMove seats the pushed piece at the player's cell plus m_Motion, so the
                // direction of the last step must be set first.
                m_Motion = last->GetCoords() - m_Path[m_Segment - 1]->GetCoords();
                // The occupant has to be taken before the player is entered into the same cell and
                // replaces it there.
                BeginPushOf(last->GetObject());
                MoveObjectToCell(m_Player, last, false);
                FinishMove();
                return;
            }
            r = total - 1.0f;
            m_Progress = 0.0f;
            const std::shared_ptr<CSokobanCell> reached = m_Path[m_Segment];
            BeginPushOf(reached->GetObject());
            m_Motion = reached->GetCoords() - m_Path[m_Segment - 1]->GetCoords();
            vec2 point;
            vec2 tangent;
            // Progress 0 is the curve's point for the reached cell: its centre on a straight
            // stretch, a point cut towards the inside at a corner.
            GetPathPoint(m_Segment, 0.0f, point, tangent);
            m_PlayerRotation = Angle(tangent.x, tangent.y);
            MoveObjectToPoint(m_Player, point, false);
            if (m_Pushed)
                MoveObjectToCoords(m_Pushed, reached->GetCoords() + m_Motion, false);
            const SSokobanCoords onward = m_Path[m_Segment + 1]->GetCoords() - reached->GetCoords();
            // A push lasts as long as the walk keeps straight; at a change of direction the piece
            // stays on the cell ahead. A full reversal during an escape is the point of retreat,
            // where the first active trap that reaches this cell is notified.
            if (!(onward == m_Motion))
            {
                EndPush();
                if (m_Escaping && onward == SSokobanCoords{-m_Motion.x, -m_Motion.y})
                {
                    for (const std::shared_ptr<CSokobanTrap>& trap : m_Traps)
                    {
                        if (trap->IsActive() && trap->IsInRange(reached->GetCoords()))
                        {
                            trap->NotifyOnScarePlayer();
                            break;
                        }
                    }
                    m_Player->NotifyEscape();
                }
            }
            continue;
        }
        m_Progress = total;
        const std::shared_ptr<CSokobanCell> next = m_Path[m_Segment + 1];
        m_Motion = next->GetCoords() - current->GetCoords();
        BeginPushOf(next->GetObject());
        vec2 point;
        vec2 tangent;
        GetPathPoint(m_Segment, m_Progress, point, tangent);
        tangent.NormalizeInPlace();
        m_PlayerRotation = Angle(tangent.x * m_CellWidth, tangent.y * m_CellHeight);
        MoveObjectToPoint(m_Player, point, false);
        if (m_Pushed)
        {
            // The piece keeps one step ahead of the player: at a progress of 0.25 it is drawn 1.25
            // steps from the centre of the current cell.
            const vec2 start = current->GetStoredPosition();
            MoveObjectToPoint(m_Pushed, start + (next->GetStoredPosition() - start) * (m_Progress + 1.0f), false);
        }
        return;
    }
}

// Smooths the walk with curves that join at the midpoints between cells. The first half of a step
// lies on the curve around the cell being left, the second half on the curve around the next.
// Along a straight row the motion is even; on a path (0, 0), (1, 0), (1, 1), progress 0 at the
// middle cell gives (0.875, 0.125) instead of the corner (1, 0).
void CSokobanBoard::GetPathPoint(size_t index, float t, vec2& point, vec2& tangent) const
{
    point = vec2{};
    tangent = vec2{};
    const size_t count = m_Path.size();
    if (count < 2 || index >= count)
        return;
    const auto at = [this](size_t k) { return m_Path[k]->GetStoredPosition(); };
    const vec2 here = at(index);
    // Neighbours missing at the ends of the path are mirrored from the nearest step, so the walk
    // starts and ends straight and on cell centres.
    const vec2 a = index == 0 ? at(0) - (at(1) - at(0)) : at(index - 1);
    const vec2 b = index + 1 < count ? at(index + 1) : here + (here - a);
    const vec2 c = index + 2 < count ? at(index + 2) : b + (b - here);
    const vec2 m0 = (a + here) * 0.5f;
    const vec2 m1 = (here + b) * 0.5f;
    const vec2 m2 = (b + c) * 0.5f;
    if (t < 0.5f)
        point = Bezier(m0, m0 + (here - a) * (1.0f / 3.0f), m1 - (b - here) * (1.0f / 3.0f), m1, t + 0.5f, tangent);
    else
        point = Bezier(m1, m1 + (b - here) * (1.0f / 3.0f), m2 - (c - b) * (1.0f / 3.0f), m2, t - 0.5f, tangent);
}

void CSokobanBoard::FinishMove()
{
    if (!m_Moving)
        return;
    if (m_Player)
    {
        // The player is settled first, because the cell of the pushed piece is derived from the
        // player's.
        MoveObjectToCell(m_Player, CellOf(*m_Player), false);
        if (m_Pushed)
            MoveObjectToCoords(m_Pushed, m_Player->GetCoords() + m_Motion, false);
    }
    if (m_Path.size() >= 2)
    {
        m_Facing = m_Path.back()->GetCoords() - m_Path[m_Path.size() - 2]->GetCoords();
        m_PlayerRotation = Angle(m_Facing);
        if (m_Player)
        {
            m_Player->SetStoredRotation(m_PlayerRotation);
            m_Player->ApplyStoredTransform();
        }
    }
    m_Path.clear();
    EndPush();
    // Taken before RecomputeSolved to tell a board solved by this walk from one that was locked
    // already.
    const bool wasDone = IsLocked();
    RecomputeSolved();
    // Must be down before PlanMove and StartMove below, as both refuse while a walk is under way.
    m_Moving = false;
    m_Turning = false;
    m_Escaping = false;
    if (IsLocked() && !wasDone && m_Player)
    {
        for (const std::weak_ptr<CSokobanCell>& entry : m_Cells)
        {
            std::shared_ptr<CSokobanCell> cell = entry.lock();
            if (!cell || !cell->IsFinal())
                continue;
            // The walk to the final cell returns early, without the end notice, the traps' attack
            // or OnSolved. When it ends, this method runs again with wasDone true and goes on to
            // them. If the first final cell found has no route, they follow right away.
            if (PlanMove(CellOf(*m_Player), cell))
            {
                StartMove();
                return;
            }
            m_Path.clear();
            break;
        }
    }
    if (m_Player)
        m_Player->NotifyMoveEnd();
    // A trap's hit may take pieces off the board: the list is walked by copy.
    for (const std::shared_ptr<CSokobanTrap>& trap : std::vector<std::shared_ptr<CSokobanTrap>>(m_Traps))
    {
        if (trap->IsActive())
            trap->NotifyOnAttackBegin();
    }
    CommitSolveState();
}

// ---- Input -----------------------------------------------------------------------------------------------

void CSokobanBoard::TapAt(const vec2& local)
{
    if (IsLocked())
        return;
    SSokobanCoords coords;
    if (!PointToCoords(local, coords))
        return;
    const std::shared_ptr<CSokobanCell>& cell = FindCell(coords);
    if (!cell || cell->IsProtected() || !m_Player)
        return;
    // With the player's cell as the start, PlanMove chooses between a walk and a one-cell push of
    // an adjacent piece.
    if (PlanMove(CellOf(*m_Player), cell))
        StartMove();
}

void CSokobanBoard::DragBetween(const vec2& fromLocal, const vec2& toLocal)
{
    if (IsLocked())
        return;
    SSokobanCoords fromCoords;
    SSokobanCoords toCoords;
    if (!PointToCoords(fromLocal, fromCoords) || !PointToCoords(toLocal, toCoords))
        return;
    // Held by copy, because starting a walk or a reset can rebuild the index that FindCell's
    // reference points into.
    const std::shared_ptr<CSokobanCell> from = FindCell(fromCoords);
    const std::shared_ptr<CSokobanCell> to = FindCell(toCoords);
    if (!from || !to)
        return;
    if (!from->IsProtected() && !to->IsProtected() && PlanMove(from, to))
        StartMove();
    // A drag from one wall to another puts the board back: the player's way to start again.
    if (from != to && !from->IsFloor() && !to->IsFloor())
        ResetBoard();
}

void CSokobanBoard::DragStart(SDragGestureEventInfo& gesture)
{
    gesture.layer = kDragLayer;
    if (!IsLocked())
        m_DragStart = WorldToLocal(gesture.startPosition, true);
}

void CSokobanBoard::DragEnd(SDragGestureEventInfo& gesture)
{
    if (IsLocked())
        return;
    // A drag counts by its two end points; the way between them is not looked at.
    DragBetween(m_DragStart, WorldToLocal(gesture.position, true));
}

void CSokobanBoard::FireClickEvents(int32_t kind, const vec2& position)
{
    CGameObject::FireClickEvents(kind, position);
    TapAt(WorldToLocal(position, true));
}

void CSokobanBoard::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_DRAG);
}

// ---- Life ------------------------------------------------------------------------------------------------

void CSokobanBoard::Update(float frameTime)
{
    if (m_ParsePending && !m_ParseRunning)
    {
        // Cleared before the work, since ResetBoard returns at once while it is set and the parse
        // would be repeated in each frame.
        m_ParsePending = false;
        m_ParseRunning = true;
        ParseBoard();
        m_ParseRunning = false;
        UpdateLayout();
        ResetBoard();
    }
    // Comes before UpdateMove, so that a walk is not carried on after one of the cells has gone.
    if (m_ResetRequested)
        ResetBoard();
    CGameObject::Update(frameTime);
    UpdateMove(frameTime);
}

void CSokobanBoard::Destroy()
{
    for (const std::weak_ptr<CSokobanCell>& entry : m_Cells)
    {
        if (std::shared_ptr<CSokobanCell> cell = entry.lock())
            cell->SetObject(nullptr);
    }
    for (const std::shared_ptr<CSokobanObject>& object : m_Objects)
    {
        if (object)
        {
            // With the slot numbers cleared, a later NotifyBlockRemoved for one of these pieces
            // returns at its first test. This has to happen while m_Objects still lists them.
            object->m_BoardSlot = SIZE_MAX;
            object->m_BoardCellSlot = SIZE_MAX;
        }
    }
    m_Cells.clear();
    m_LiveCells = 0;
    m_LiveObjects = 0;
    m_Traps.clear();
    m_Blocks.clear();
    m_Player.reset();
    m_Pushed.reset();
    m_Path.clear();
    m_Objects.clear();
    // The index holds shared pointers, so clearing it lets go of the cells. It is marked dirty
    // because m_Rows and m_Columns keep their values, and FindCell would otherwise read beyond the
    // emptied array.
    m_CellIndex.clear();
    m_CellIndexDirty = true;
    CGameObject::Destroy();
}

void CSokobanBoard::OnCreate(bool loading)
{
    CGameObject::OnCreate(loading);
    m_DebugShapes = CreateDebugShapes(GetSelfAs<CHierarchyObject2D>());
    SanitizeSpeeds();
    // A board being loaded gets this step, after another check of the speeds, from OnLoad.
    if (!loading)
        OnBoardLoaded();
}

void CSokobanBoard::OnLoad()
{
    CGameObject::OnLoad();
    SanitizeSpeeds();
    OnBoardLoaded();
}

// The negated tests catch zero, negative values and values that are not a number. UpdateMove
// returns without progress on such a speed, so a walk would stand still. An infinite speed passes
// through here and is handled there.
void CSokobanBoard::SanitizeSpeeds()
{
    if (!(m_WalkSpeed > 0.0f))
        m_WalkSpeed = 1.0f;
    if (!(m_RotationSpeed > 0.0f))
        m_RotationSpeed = 1.0f;
}

void CSokobanBoard::OnPropertyChange(const CClassField* field)
{
    CGameObject::OnPropertyChange(field);
    const uint32_t number = SFieldHandle::NumberOf(field);
    // A new size scales and seats the pieces where they are, while a new layout rebuilds the cells
    // and returns the pieces to their start.
    if (s_WidthField.IsNumber(number) || s_HeightField.IsNumber(number))
        UpdateLayout();
    else if (s_BoardLayoutField.IsNumber(number))
        Reparse();
    else if (s_WalkSpeedField.IsNumber(number) || s_RotationSpeedField.IsNumber(number))
        SanitizeSpeeds();
}
} // namespace Tovra

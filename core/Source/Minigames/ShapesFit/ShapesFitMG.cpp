/*
 * Runs two block-fitting puzzles in which shaped pieces are dragged onto a board divided into
 * filled and empty cells. Text descriptors are parsed into SShapeGrid bitmaps, a dropped block's
 * position is rounded to a cell, and SShapeGrid::Fits tests it against the board and the blocks
 * already lying there. CShapesFitMinigame handles pick-up and drop itself through connected
 * triggers, with parallel lists sharing one block index, and ends once the blocks have cells. In
 * CShapesFit2Minigame the blocks handle their own gestures and call back into the minigame, which
 * ends when they rest at their saved positions. Both must save those positions before spreading
 * the blocks over the home widgets.
 */
#include "core/Source/Minigames/ShapesFit/ShapesFitMG.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/IHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CShapesFitMinigame, 0)
TV_RTTI_IMPLEMENT(CShapesFit2Minigame, 0)
TV_RTTI_IMPLEMENT(CShapesFit2Block, 0)
TV_RTTI_IMPLEMENT(CShapesFit2BlockSet, 0)

namespace
{
// InitializeGame connects block triggers by these names and RegisterMembers publishes the handlers
// under them, so both must go on using the same constants.
constexpr const char* kBlockPickUpFunction = "OnBlockPickUp";
constexpr const char* kBlockDropFunction = "OnBlockDrop";
// Largest distance between a block and its saved position, measured in the minigame's local
// coordinates, that still counts as solved; exactly 4 passes.
constexpr float kBlockSolutionTolerance = 4.0f;
// Start position used when there are no blocks or home widgets, or when the helper widget cannot
// be created.
const vec2 kNoBlockHomePosition{512.0f, 384.0f};

// Space, '0' and '.' mean empty; any other character, letters included, makes a filled cell.
bool IsEmptyShapeCell(char c)
{
    return c == ' ' || c == '0' || c == '.';
}

// Without a scene environment the answer is false, so grab input stays unconnected in
// CShapesFitMinigame.
bool IsShapesFitDesktop()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    return environment != nullptr && IsDesktopPlatformCode(environment->GetPlatform());
}

// Drop positions are clamped to this size; with no project alive it falls back to
// kNoProjectScreen.
vec2 ShapesFitScreenSize()
{
    SScreenSize size = IHierarchyProject::kNoProjectScreen;
    if (std::shared_ptr<IHierarchyProject> project = SceneServices().m_Project.lock())
        size = project->GetWidescreenSize();
    return {static_cast<float>(size.m_Width), static_cast<float>(size.m_Height)};
}

// The child widgets of an object, not the object itself nor the grandchildren.
void ShapesFitChildWidgets(std::vector<std::shared_ptr<CWidget>>& widgets, const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object)
        return;
    // Children that are not widgets are left out, so an index into the result is not a child
    // index.
    for (CHierarchyObject* child : object->GetChildren())
    {
        if (std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(child->GetSelf()))
            widgets.push_back(std::move(widget));
    }
}

void RaiseBlockAboveSiblings(CHierarchyObject& object)
{
    // Each step passes one sibling; the count bounds the walk should a step ever answer true in place.
    const uint32_t limit = object.GetParent() != nullptr ? object.GetParent()->GetChildCount() : 0u;
    // The work is done by the loop condition: MoveDown is repeated until it answers false. With 3
    // children at most 4 calls are made.
    for (uint32_t i = 0; i <= limit && object.MoveDown(); ++i)
    {
    }
}

void CancelShapesFitGesture()
{
    if (IHierarchyInput* input = SceneServices().m_HierarchyInput.get())
    {
        if (IWidgetsInputManager* manager = input->GetWidgetsInputManagerPtr())
            manager->CancelGestures();
    }
}

// Converts only finite values inside the int32 range, because casting any other double to an
// integer is undefined. On failure the output keeps its old value, which RoundFirst and
// RoundSecond use to return 0.
bool ToShapeCellIndex(double value, int32_t& out)
{
    if (!std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}
} // namespace

// ---- The grid ---------------------------------------------------------------------------------------------

bool SShapeGrid::SetCell(int32_t column, int32_t row, bool filled)
{
    // Negative cells are refused, since the grid grows only to the right and downwards.
    if (column < 0 || row < 0)
        return false;
    // Computed in 64 bits so that column + 1 cannot overflow for the largest int32 column, nor the
    // product that is compared with kMaxCells.
    const int64_t newWidth = std::max<int64_t>(m_Width, int64_t{column} + 1);
    const int64_t newHeight = std::max<int64_t>(m_Height, int64_t{row} + 1);
    // Refused before anything is touched, so the grid keeps its old size and cells.
    if (newWidth * newHeight > kMaxCells)
        return false;
    // A wider row lays the earlier rows out again, so that every cell stays where it was drawn.
    if (newWidth != m_Width || m_Cells.size() != static_cast<size_t>(newWidth * newHeight))
    {
        // Cells are stored row by row, so a new width changes the index of every row after the
        // first: in a grid growing from 2 to 4 columns, cell (0,1) moves from index 2 to index 4.
        // Cells that are new start empty.
        std::vector<bool> cells(static_cast<size_t>(newWidth * newHeight), false);
        for (int32_t r = 0; r < m_Height; ++r)
            for (int32_t c = 0; c < m_Width; ++c)
                cells[static_cast<size_t>(r * newWidth + c)] = GetCell(c, r);
        m_Cells.swap(cells);
        m_Width = static_cast<int32_t>(newWidth);
        m_Height = static_cast<int32_t>(newHeight);
    }
    m_Cells[static_cast<size_t>(int64_t{row} * m_Width + column)] = filled;
    return true;
}

void SShapeGrid::Clear()
{
    m_Width = 0;
    m_Height = 0;
    m_Cells.clear();
}

// Builds the grid from text whose rows are separated by the two characters backslash and n, not by
// a real line break. The width is that of the longest row and shorter rows are padded with empty
// cells: rows "11" and "1" give a 2 x 2 grid holding 1, 1, 1, 0. Any earlier contents are
// replaced.
void SShapeGrid::Parse(const std::string& text)
{
    // Cleared first, so that a refused text leaves no old cells behind.
    m_Cells.clear();
    size_t longest = 0;
    size_t lines = 0;
    size_t start = 0;
    // A first pass measures, so that a huge text is refused before any bit is made.
    while (start < text.size())
    {
        const size_t separator = text.find("\\n", start);
        const size_t end = separator == std::string::npos ? text.size() : separator;
        longest = std::max(longest, end - start);
        ++lines;
        if (separator == std::string::npos)
            break;
        // Skips both characters of the separator. A separator at the very end leaves start at
        // text.size(), so it adds no row, while an empty row between two separators is counted.
        start = separator + 2;
    }
    // Text without a single cell ends as a 0 x 0 grid and gives no warning; only the oversized
    // case is logged.
    if (longest == 0 || lines == 0 || static_cast<uint64_t>(longest) * lines > static_cast<uint64_t>(kMaxCells))
    {
        if (longest != 0 && lines != 0)
            TV_LOG_WARNING(1, "Shape descriptor larger than %lld cells (%zu x %zu); the grid stays empty",
                           static_cast<long long>(kMaxCells), longest, lines);
        m_Width = 0;
        m_Height = 0;
        return;
    }
    m_Width = static_cast<int32_t>(longest);
    m_Height = static_cast<int32_t>(lines);
    // Everything starts empty, which is what pads the short rows, as the loop below writes only
    // the characters that exist.
    m_Cells.assign(longest * lines, false);
    start = 0;
    for (size_t row = 0; row < lines; ++row)
    {
        const size_t separator = text.find("\\n", start);
        const size_t end = separator == std::string::npos ? text.size() : separator;
        for (size_t c = start; c < end; ++c)
            m_Cells[row * longest + (c - start)] = !IsEmptyShapeCell(text[c]);
        // The row limit comes from the first pass, so both passes must step over separators in the
        // same way.
        start = separator == std::string::npos ? text.size() : separator + 2;
    }
}

// Moves the shape by the offset and requires every filled cell of it to meet a cell of the other
// grid equal to expected; cells outside the other grid read as empty. With true it tests that a
// block lies wholly on the board, with false that two blocks do not overlap. For example, shape
// "11" at column 2 of board "111" puts its second cell on column 3, outside, so the true test
// fails. A shape with no filled cell passes either way.
bool SShapeGrid::Fits(const SShapeGrid& shape, const SShapeGrid& other, int32_t columnOffset, int32_t rowOffset,
                      bool expected)
{
    // Sizes are held in 64 bits and negative ones taken as 0, so the index arithmetic below
    // neither overflows nor runs backwards.
    const int64_t width = std::max(shape.m_Width, 0);
    const int64_t bits = static_cast<int64_t>(shape.m_Cells.size());
    const int64_t otherWidth = std::max(other.m_Width, 0);
    const int64_t otherHeight = std::max(other.m_Height, 0);
    const int64_t otherBits = static_cast<int64_t>(other.m_Cells.size());
    for (int64_t r = 0; r < shape.m_Height; ++r)
    {
        const int64_t rowStart = r * width;
        // Bounded by the number of stored cells as well as by the height, so a grid whose size and
        // cell list disagree is not read past its end.
        if (rowStart >= bits)
            break;
        const int64_t rowEnd = std::min(rowStart + width, bits);
        const int64_t otherRow = r + rowOffset;
        const bool rowInside = otherRow >= 0 && otherRow < otherHeight;
        const int64_t otherStart = rowInside ? otherRow * otherWidth + columnOffset : 0;
        for (int64_t index = rowStart; index < rowEnd; ++index)
        {
            // Empty cells of the shape put no demand on what lies beneath, so holes and padding
            // may hang over the edge or over another block.
            if (!shape.m_Cells[static_cast<size_t>(index)])
                continue;
            const int64_t otherColumn = index - rowStart + columnOffset;
            bool cell = false;
            // The column is checked on its own, because a column past the width would otherwise
            // give an index that belongs to the next row.
            if (rowInside && otherColumn >= 0 && otherColumn < otherWidth)
            {
                const int64_t otherIndex = otherStart + (index - rowStart);
                cell = otherIndex < otherBits && other.m_Cells[static_cast<size_t>(otherIndex)];
            }
            if (cell != expected)
                return false;
        }
    }
    return true;
}

bool SShapeGrid::HasFilledCell() const
{
    for (bool cell : m_Cells)
    {
        if (cell)
            return true;
    }
    return false;
}

// ---- Cells and snapping -----------------------------------------------------------------------------------

namespace ShapesFit
{
// Rounds to the nearest whole number, halves going up, by shifting the value into the positive
// range before truncating: 2.6 gives 3 and -0.5 gives 0. Below -10000.5 the shifted value is
// negative and truncation goes the other way, so -10001.2 gives -10000 where RoundSecond gives
// -10001. A value with no int32 result gives 0.
int32_t RoundFirst(float value)
{
    int32_t out = 0;
    ToShapeCellIndex(std::trunc(static_cast<double>(value) + 10000.5) - 10000.0, out);
    return out;
}

// Rounds halves up over the whole range: -1.5 gives -1 and 2.5 gives 3. As in RoundFirst, a value
// that cannot be converted gives 0.
int32_t RoundSecond(float value)
{
    int32_t out = 0;
    ToShapeCellIndex(std::floor(static_cast<double>(value) + 0.5), out);
    return out;
}

// Divides the board's size evenly among the grid's cells: a board 600 wide with 12 columns has
// cells 50 wide. Success promises finite, positive sizes, which BlockCell needs before it divides
// by them.
bool CellSize(const CHierarchyObject2D& board, const SShapeGrid& grid, vec2& cellSize)
{
    if (grid.m_Width <= 0 || grid.m_Height <= 0)
        return false;
    cellSize = {board.GetWidth() / static_cast<float>(grid.m_Width),
                board.GetHeight() / static_cast<float>(grid.m_Height)};
    return std::isfinite(cellSize.x) && std::isfinite(cellSize.y) && cellSize.x > 0.0f && cellSize.y > 0.0f;
}

// Finds the cell nearest to the block's corner, which is its position less its pivot. With cells
// 50 wide, a corner at 130 is 2.6 cells along and gives column 3. The two roundings are those of
// RoundFirst and RoundSecond, written out here so that a failed conversion is reported and not
// turned into cell 0.
bool BlockCell(const CHierarchyObject2D& block, const vec2& cellSize, bool firstRounding, int32_t& column,
               int32_t& row)
{
    // GetPosition is used, not the absolute position, and no board position is subtracted, so cell
    // (0,0) lies at the origin of the block's own position coordinates.
    const vec2 corner = block.GetPosition() - block.GetPivot();
    const double x = static_cast<double>(corner.x) / cellSize.x;
    const double y = static_cast<double>(corner.y) / cellSize.y;
    const double cx = firstRounding ? std::trunc(x + 10000.5) - 10000.0 : std::floor(x + 0.5);
    const double cy = firstRounding ? std::trunc(y + 10000.5) - 10000.0 : std::floor(y + 0.5);
    return ToShapeCellIndex(cx, column) && ToShapeCellIndex(cy, row);
}

// The inverse of BlockCell: column 3 with cells 50 wide puts the corner at 150, and adding the
// pivot turns the corner back into a position.
void Snap(CHierarchyObject2D& block, const vec2& cellSize, int32_t column, int32_t row)
{
    block.SetPosition(vec2{static_cast<float>(column) * cellSize.x, static_cast<float>(row) * cellSize.y} +
                      block.GetPivot());
}

// The point is taken into the area's own coordinates first, so width and height can serve as plain
// limits; points on the edges count as inside.
bool AreaContains(CWidget& area, const vec2& point)
{
    const vec2 local = area.WorldToLocal(point, true);
    return local.x >= 0.0f && local.y >= 0.0f && local.x <= area.GetWidth() && local.y <= area.GetHeight();
}
} // namespace ShapesFit

// ---- The first version ------------------------------------------------------------------------------------

bool CShapesFitMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CShapesFitMinigame;
    type->AddField(CreateField("", "Blocks", &C::m_Blocks));
    type->AddField(CreateField("", "Hold block scenario", &C::m_HoldScenario));
    type->AddField(CreateField("", "Blocks home parent", &C::m_HomeParent));
    type->AddField(CreateField("", "Bottom border", &C::m_BottomBorder));
    type->AddField(CreateField("", "Board Desc", &C::m_BoardDesc));
    type->AddField(CreateVectorField("", "Blocks Desc", &C::m_BlocksDesc));
    type->AddField(CreateField("", "Board Rect", &C::m_BoardRect));
    type->AddField(CreateField("", "Unmatched Pieces Board Rect", &C::m_UnmatchedBoardRect));
    type->AddField(CreateField("", "Sound on block pick up", &C::m_PickUpSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Sound on block drop", &C::m_DropSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Sets of blocks with events", &C::m_SetsText));
    type->AddField(CreateField("", "Closed area 1", &C::m_ClosedArea1));
    type->AddField(CreateField("", "Closed area 2", &C::m_ClosedArea2));
    type->AddField(CreateField("", "Closed area 3", &C::m_ClosedArea3));
    type->AddField(CreateField("", "Closed area 4", &C::m_ClosedArea4));
    // Block objects and positions are filled on the first initialization only, and later ones
    // reuse what these two fields hold.
    type->AddField(SetFieldFlags(CreateVectorField("", "Block objects", &C::m_BlockObjects), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateVectorField("", "Block positions", &C::m_BlockPositions), kFieldReadOnly));
    // The names count from 1 while the sets are indexed from 0: UpdateSets fires "OnValidSet_1"
    // for set 0. Both loops must keep the name pattern used there.
    for (int32_t k = 1; k <= kSetEventCount; ++k)
    {
        const std::string name = "OnValidSet_" + std::to_string(k);
        type->AddField(SetFieldFlags(CreateField("Events", name.c_str()), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    for (int32_t k = 1; k <= kSetEventCount; ++k)
    {
        const std::string name = "OnInvalidSet_" + std::to_string(k);
        type->AddField(SetFieldFlags(CreateField("Events", name.c_str()), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    type->AddFunction(CreateFunction(kBlockPickUpFunction, &C::OnBlockPickUp));
    type->AddFunction(CreateFunction(kBlockDropFunction, &C::OnBlockDrop));
    return true;
}

// Adds the text's cells to whatever the grid already holds, so callers pass a new or cleared grid.
// Rows are split at the characters backslash and n. Height grows only when a character is met, so
// trailing separators add no rows, whereas a skipped row between two filled ones does count.
void CShapesFitMinigame::ParseShape(std::string text, SShapeGrid& grid)
{
    // The cells are gathered first and the grid laid out once: growing it cell by cell would copy the
    // rows again for every wider one.
    struct SCell
    {
        int32_t m_Column;
        int32_t m_Row;
        bool m_Filled;
    };
    std::vector<SCell> cells;
    int64_t column = 0;
    int64_t row = 0;
    int64_t width = std::max(grid.m_Width, 0);
    int64_t height = std::max(grid.m_Height, 0);
    // Shared way out for oversized text: the grid is emptied, including cells it held before the
    // call.
    const auto tooLarge = [&] {
        TV_LOG_WARNING(1, "Shape descriptor larger than %lld cells; the grid stays empty",
                       static_cast<long long>(SShapeGrid::kMaxCells));
        grid.Clear();
    };
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n')
        {
            ++row;
            column = 0;
            ++i;
            continue;
        }
        // A carriage return creates no cell, but the column below still advances past it.
        if (c != '\r')
        {
            width = std::max(width, column + 1);
            height = std::max(height, row + 1);
            // Tested at every character, so neither the gathered list nor the bitmap made from it
            // can exceed kMaxCells.
            if (width * height > SShapeGrid::kMaxCells)
                return tooLarge();
            cells.push_back({static_cast<int32_t>(column), static_cast<int32_t>(row), !IsEmptyShapeCell(c)});
        }
        ++column;
    }
    if (cells.empty())
        return;
    // Sized for the old and new cells together. The old ones are copied first, so where both exist
    // the text wins.
    std::vector<bool> bits(static_cast<size_t>(width * height), false);
    for (int32_t r = 0; r < grid.m_Height; ++r)
        for (int32_t c = 0; c < grid.m_Width; ++c)
            bits[static_cast<size_t>(r * width + c)] = grid.GetCell(c, r);
    for (const SCell& cell : cells)
        bits[static_cast<size_t>(int64_t{cell.m_Row} * width + cell.m_Column)] = cell.m_Filled;
    grid.m_Width = static_cast<int32_t>(width);
    grid.m_Height = static_cast<int32_t>(height);
    grid.m_Cells.swap(bits);
}

// Reads one set per line, as block numbers counted from 1 and separated by commas, and stores them
// as indices from 0. With three blocks, a line "1,3" followed by a line "2" gives {0, 2} and {1}.
// Numbers outside 1 to blockCount are dropped.
void CShapesFitMinigame::ReadBlockSets(const std::string& text, size_t blockCount,
                                       std::vector<std::vector<size_t>>& sets)
{
    sets.clear();
    size_t start = 0;
    // The comparison includes text.size(), where start lands after a final separator; that last
    // piece is empty and is skipped below.
    while (start <= text.size())
    {
        // find_first_of stops at either character, a backslash or an n, so the two-character
        // separator ends two pieces. The empty piece between them is dropped by the first < last
        // test.
        size_t end = text.find_first_of("\\n", start);
        if (end == std::string::npos)
            end = text.size();
        size_t first = start;
        size_t last = end;
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (first < last && blank(text[first]))
            ++first;
        while (last > first && blank(text[last - 1]))
            --last;
        if (first < last)
        {
            // The set is added before its items are read, so a line that names no existing block
            // still takes a number and later sets keep their event names. Blank lines take none.
            std::vector<size_t>& set = sets.emplace_back();
            size_t item = first;
            // Runs while item <= last so that the final item, which has no comma after it, is
            // handled too: the search then returns last and item becomes last + 1, ending the
            // loop.
            while (item <= last)
            {
                // Searched within the line only: a text of many lines without commas stays linear.
                const size_t comma = static_cast<size_t>(
                    std::find(text.begin() + static_cast<std::ptrdiff_t>(item),
                              text.begin() + static_cast<std::ptrdiff_t>(last), ',') -
                    text.begin());
                // The leading sign and digits of the item, as a decimal number; saturated so a long run
                // of digits names no block.
                size_t p = item;
                bool negative = false;
                if (p < comma && (text[p] == '+' || text[p] == '-'))
                {
                    negative = text[p] == '-';
                    ++p;
                }
                int64_t value = 0;
                while (p < comma && text[p] >= '0' && text[p] <= '9')
                {
                    // Capped at 2^40 after every digit, so the next multiplication by 10 stays
                    // well inside int64 however long the run is.
                    value = std::min<int64_t>(value * 10 + (text[p] - '0'), int64_t{1} << 40);
                    ++p;
                }
                if (negative)
                    value = -value;
                // An item without leading digits has the value 0 and falls out here together with
                // the negative ones.
                if (value >= 1 && static_cast<uint64_t>(value) <= blockCount)
                    set.push_back(static_cast<size_t>(value - 1));
                item = comma + 1;
            }
        }
        start = end + 1;
    }
}

void CShapesFitMinigame::SetBoardRect(const std::shared_ptr<CWidget>& board)
{
    m_BoardRect.Set(board);
}

void CShapesFitMinigame::SetUnmatchedBoardRect(const std::shared_ptr<CWidget>& board)
{
    m_UnmatchedBoardRect.Set(board);
}

void CShapesFitMinigame::SetClosedArea(int32_t number, const std::shared_ptr<CWidget>& area)
{
    reference_ptr<CWidget>* const areas[] = {&m_ClosedArea1, &m_ClosedArea2, &m_ClosedArea3, &m_ClosedArea4};
    // Areas are numbered from 1, as in the field names; any other number is ignored.
    if (number >= 1 && number <= 4)
        areas[number - 1]->Set(area);
}

void CShapesFitMinigame::SetHoldScenarioObject(const std::shared_ptr<CScenario>& scenario)
{
    m_HoldScenario.Set(scenario);
}

// The index returned here is also the index into m_BlockShapes and m_BlockPositions, which may be
// shorter than the block list, so callers check it against each of them.
int32_t CShapesFitMinigame::IndexOf(const CMinigameObject* block) const
{
    // m_BlockList can hold empty entries for blocks that no longer exist; without this test a null
    // argument would match one of those.
    if (block == nullptr)
        return -1;
    for (size_t i = 0; i < m_BlockList.size(); ++i)
    {
        if (m_BlockList[i].get() == block)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Having no hierarchy counts as the editor too, which keeps Update from finishing such a board.
bool CShapesFitMinigame::IsEditor() const
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    return !hierarchy || hierarchy->IsDataOnly();
}

// The first run collects the blocks, connects their triggers, records their solutions and moves
// them to their start places. Later runs rebuild only the working lists and grids, so recorded
// cells and saved positions survive. Sets are evaluated last, when blocks, shapes and positions
// are all in place.
void CShapesFitMinigame::InitializeGame()
{
    m_HomeWidgets.clear();
    ShapesFitChildWidgets(m_HomeWidgets, m_HomeParent.lock());
    const bool first = IsFirstTimeInitialized();
    if (first)
    {
        std::vector<std::shared_ptr<CMinigameObject>> found;
        CollectDescendants<CMinigameObject>(m_Blocks.lock(), found);
        if (std::shared_ptr<CWidget> unmatched = m_UnmatchedBoardRect.lock())
        {
            // Blocks under the unmatched board follow those under the blocks parent, and this
            // order decides which descriptor belongs to which block.
            for (CHierarchyObject* child : unmatched->GetChildren())
                CollectDescendants<CMinigameObject>(child, found);
        }
        for (const std::shared_ptr<CMinigameObject>& block : found)
            m_BlockObjects.emplace_back(block);
    }
    m_BlockList.clear();
    // Entries that no longer resolve stay as null, so the indices of the remaining blocks do not
    // shift; loops over the list therefore test for null.
    for (const reference_ptr<CMinigameObject>& entry : m_BlockObjects)
        m_BlockList.push_back(entry.lock());
    if (first)
    {
        const bool desktop = IsShapesFitDesktop();
        for (const std::shared_ptr<CMinigameObject>& block : m_BlockList)
        {
            if (!block)
                continue;
            block->ConnectTriggerTo("OnDragStart", this, kBlockPickUpFunction);
            block->ConnectTriggerTo("OnDragEnd", this, kBlockDropFunction);
            block->ConnectTriggerTo("OnDragCancel", this, kBlockDropFunction);
            if (desktop)
            {
                block->ConnectTriggerTo("OnGrabStart", this, kBlockPickUpFunction);
                block->ConnectTriggerTo("OnGrabEnd", this, kBlockDropFunction);
                block->ConnectTriggerTo("OnGrabCancel", this, kBlockDropFunction);
            }
            // The position a block has now is its solution. It must be saved before
            // PlaceBlocksAtStart moves the block away, or IsBlockAtSolution would compare against
            // the start place.
            block->SetSavedPosition(ToLocal(block->GetPositionAbsolute()));
        }
        SetBlocksInputEnabled(true);
        PlaceBlocksAtStart();
    }
    m_BlockShapes.clear();
    m_BlockShapes.resize(m_BlocksDesc.size());
    for (size_t i = 0; i < m_BlocksDesc.size(); ++i)
        ParseShape(m_BlocksDesc[i], m_BlockShapes[i]);
    // ParseShape adds to existing cells, so a second initialization has to start from an empty
    // board.
    m_BoardGrid.Clear();
    ParseShape(m_BoardDesc, m_BoardGrid);
    // One position for each descriptor, all off the board at first. Later runs skip this and keep
    // the cells of blocks already placed.
    if (first)
        m_BlockPositions.resize(m_BlocksDesc.size(), vec2{ShapesFit::kOffBoard, ShapesFit::kOffBoard});
    if (m_BlockShapes.size() < m_BlockList.size())
        TV_LOG_WARNING(1, "Shapes fit minigame %s has %zu blocks but %zu shapes; a block without a shape cannot be "
                       "placed",
                       GetName().c_str(), m_BlockList.size(), m_BlockShapes.size());
    std::vector<std::vector<size_t>> sets;
    ReadBlockSets(m_SetsText, m_BlockList.size(), sets);
    m_BlockSets.clear();
    for (const std::vector<size_t>& indices : sets)
    {
        SBlockSet& set = m_BlockSets.emplace_back();
        for (size_t index : indices)
            set.m_Blocks.push_back(m_BlockList[index]);
    }
    UpdateSets();
}

// Spreads the blocks evenly along the home widgets as if these were joined end to end, each block
// in the middle of its share. With 4 blocks and 2 homes, block 1 gets t = 2 * 1.5 / 4 = 0.75,
// three quarters along home 0, and block 2 gets 1.25, a quarter along home 1.
vec2 CShapesFitMinigame::GetInitBlockPosition(int32_t index)
{
    const size_t n = m_BlockList.size();
    const size_t m = m_HomeWidgets.size();
    if (n == 0 || m == 0)
        return kNoBlockHomePosition;
    const float t = static_cast<float>(m) * (static_cast<float>(index) + 0.5f) / static_cast<float>(n);
    int32_t h = static_cast<int32_t>(t);
    const float f = t - static_cast<float>(h);
    // Guards the list access against an index outside the block range.
    h = std::clamp<int32_t>(h, 0, static_cast<int32_t>(m) - 1);
    const std::shared_ptr<CWidget>& home = m_HomeWidgets[static_cast<size_t>(h)];
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    // A temporary child of the home widget does the conversion: placed at a local point, it
    // reports the absolute position of that point.
    std::shared_ptr<CWidget> dummy =
        hierarchy && home ? DynamicCast<CWidget>(hierarchy->CreateObject("dummyObject", "CWidget", home)) : nullptr;
    if (!dummy)
    {
        TV_LOG_ERROR(1, "Nie udalo sie stworzyc obiektu dummy widget");
        return kNoBlockHomePosition;
    }
    // Blocks line up along the longer side; equal sides use the width.
    if (home->GetWidth() < home->GetHeight())
        dummy->SetPosition({0.0f, home->GetHeight() * f});
    else
        dummy->SetPosition({home->GetWidth() * f, 0.0f});
    const vec2 result = dummy->GetPositionAbsolute();
    // Destroyed again on each call, after its position has been read, so no helper stays behind in
    // the home widget.
    hierarchy->DestroyObject(dummy);
    return result;
}

void CShapesFitMinigame::PlaceBlocksAtStart()
{
    // Null entries are skipped but still take up their share of the spacing.
    for (size_t i = 0; i < m_BlockList.size(); ++i)
    {
        if (m_BlockList[i])
            m_BlockList[i]->SetPositionAbsolute(GetInitBlockPosition(static_cast<int32_t>(i)));
    }
}

void CShapesFitMinigame::SetBlocksInputEnabled(bool on)
{
    const bool desktop = IsShapesFitDesktop();
    for (const std::shared_ptr<CMinigameObject>& block : m_BlockList)
    {
        if (!block)
            continue;
        // Taps stay off whatever the argument; on desktop, grabbing is switched along with
        // dragging.
        block->SetTapAllowed(false);
        block->SetDragAllowed(on);
        block->SetMoveWithDrag(on);
        if (desktop)
        {
            block->SetGrabAllowed(on);
            block->SetMoveWithGrab(on);
            block->SetHideCursorOnGrab(on);
        }
    }
}

// Starts or ends the animation played on the held block. m_HeldBlock has to be set before a call
// with true, because every track is pointed at its GUID; with no held block, true rewinds and
// stops like false.
void CShapesFitMinigame::SetHoldScenario(bool on)
{
    std::shared_ptr<CScenario> scenario = m_HoldScenario.lock();
    if (!scenario)
        return;
    if (on && m_HeldBlock)
    {
        for (uint32_t i = 0; i < scenario->GetTrackCount(); ++i)
        {
            if (std::shared_ptr<CTrack> track = scenario->GetTrack(i))
                track->SetTarget(m_HeldBlock->GetGuid());
        }
        scenario->Play();
        return;
    }
    scenario->SetTime(0.0f);
    // The tracks are applied at time 0 so that the block gets its starting look back instead of
    // staying at a frame in mid-animation.
    scenario->ApplyTimeToTracks(0.0f);
    scenario->Stop();
}

void CShapesFitMinigame::HideBlockChildren(CMinigameObject& block)
{
    for (CHierarchyObject* child : block.GetChildren())
    {
        if (auto* widget = dynamic_cast<CWidget*>(child))
            widget->Hide();
    }
}

// Ends the hold once: when nothing is held it returns early, so a repeated call neither touches
// the scenario nor plays the drop sound again.
void CShapesFitMinigame::DropHoldObject()
{
    CBaseMinigame::DropHoldObject();
    if (!m_HeldBlock)
        return;
    SetHoldScenario(false);
    m_HeldBlock.reset();
    PlayGameSound(m_DropSound);
}

// Takes the block off the board and makes it the held one. Events from objects that are not in the
// block list are ignored, as are events while the game is not running or is being skipped.
void CShapesFitMinigame::OnBlockPickUp(const SEventCallInfo& info)
{
    if (!IsRunning() || IsSkipping())
        return;
    std::shared_ptr<CMinigameObject> block = DynamicCast<CMinigameObject>(info.m_Sender);
    const int32_t index = IndexOf(block.get());
    if (index < 0)
        return;
    // Recorded before the test for the same block, so a repeated pick-up still refreshes the point
    // OnBlockDrop goes back to. It is kept in local coordinates and converted back at the drop.
    m_PickUpPosition = ToLocal(block->GetPositionAbsolute());
    if (m_HeldBlock == block)
        return;
    if (m_HeldBlock)
        CloseHelp();
    m_HeldBlock = block;
    RaiseBlockAboveSiblings(*block);
    SetHoldScenario(true);
    // The cell is given up before UpdateSets runs, so a set containing this block turns invalid
    // the moment it is lifted.
    if (static_cast<size_t>(index) < m_BlockPositions.size())
        m_BlockPositions[static_cast<size_t>(index)] = {ShapesFit::kOffBoard, ShapesFit::kOffBoard};
    HideBlockChildren(*block);
    UpdateSets();
    PlayGameSound(m_PickUpSound);
}

// Closed areas that are not set or no longer exist are passed over.
bool CShapesFitMinigame::InClosedArea(const vec2& point) const
{
    for (const reference_ptr<CWidget>* entry : {&m_ClosedArea1, &m_ClosedArea2, &m_ClosedArea3, &m_ClosedArea4})
    {
        std::shared_ptr<CWidget> area = entry->lock();
        if (area && ShapesFit::AreaContains(*area, point))
            return true;
    }
    return false;
}

// Looks for an allowed place by walking from the drop point back to the pick-up point in 20 steps,
// then tries to place the block there. At each step it tests the point itself, the point moved
// back vertically by a fifth of the drag, and the point moved back horizontally by a fifth. For a
// drag of (100, 50) the first three are (100, 50), (100, 40) and (80, 50) from the start.
void CShapesFitMinigame::OnBlockDrop(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> block = DynamicCast<CMinigameObject>(info.m_Sender);
    if (IndexOf(block.get()) < 0)
        return;
    const vec2 screen = ShapesFitScreenSize();
    // Lower limit for drops: the border takes its share, out of kBottomBorderScale, off the bottom
    // of the screen.
    const float bottom = screen.y - screen.y * static_cast<float>(m_BottomBorder) / kBottomBorderScale;
    const vec2 start = ToAbsolute(m_PickUpPosition);
    const vec2 drop = block->GetPositionAbsolute();
    const vec2 d = drop - start;
    const float bx = 0.2f * d.x;
    const float by = 0.2f * d.y;
    bool placed = false;
    for (int32_t i = 0; i <= 20 && !placed; ++i)
    {
        // The weight falls from 1 at the drop point to 0 at the start, so the place nearest to
        // where the player let go is preferred.
        const float w = static_cast<float>(20 - i) / 20.0f;
        const vec2 p = start + d * w;
        const vec2 candidates[3] = {p, {p.x, p.y - by}, {p.x - bx, p.y}};
        for (const vec2& candidate : candidates)
        {
            // Closed areas are tested on the candidate before it is clamped to the screen.
            if (InClosedArea(candidate))
                continue;
            // A bottom band wider than the screen leaves no room: the top edge is all there is.
            const vec2 clamped{std::clamp(candidate.x, 0.0f, std::max(screen.x, 0.0f)),
                               std::clamp(candidate.y, 0.0f, std::max(bottom, 0.0f))};
            block->SetPositionAbsolute(clamped);
            placed = true;
            break;
        }
    }
    // Reached when every candidate was closed, the start included; the block then goes back there
    // without clamping.
    if (!placed)
        block->SetPositionAbsolute(start);
    if (TryPlaceBlock(block))
    {
        HideBlockChildren(*block);
        CloseHelp();
        UpdateSets();
    }
}

// Snaps the block to the nearest cell if its filled cells all meet filled board cells and none
// meets another block's. The block is moved under a parent widget either way: the unmatched board,
// if there is one, or the main board once it rests at its solution. Only success records a cell;
// without a board, or for an unknown block, nothing changes.
bool CShapesFitMinigame::TryPlaceBlock(const std::shared_ptr<CMinigameObject>& block)
{
    std::shared_ptr<CWidget> board = m_BoardRect.lock();
    const int32_t k = IndexOf(block.get());
    if (!board || k < 0)
        return false;
    std::shared_ptr<CWidget> target = m_UnmatchedBoardRect.lock();
    if (!target)
        target = board;
    const auto refuse = [&] {
        block->MoveTo(target, true);
        return false;
    };
    vec2 cellSize;
    int32_t column = 0;
    int32_t row = 0;
    // A block without a shape, or a board without cells, cannot be placed.
    if (static_cast<size_t>(k) >= m_BlockShapes.size() || static_cast<size_t>(k) >= m_BlockPositions.size() ||
        !ShapesFit::CellSize(*board, m_BoardGrid, cellSize) || !ShapesFit::BlockCell(*block, cellSize, true, column, row))
        return refuse();
    const SShapeGrid& shape = m_BlockShapes[static_cast<size_t>(k)];
    if (!SShapeGrid::Fits(shape, m_BoardGrid, column, row, true))
        return refuse();
    // Compares with every block that has a cell, skipping the block itself and those off the
    // board.
    for (size_t j = 0; j < m_BlockPositions.size(); ++j)
    {
        const vec2& other = m_BlockPositions[j];
        if (j == static_cast<size_t>(k) || ShapesFit::IsOffBoard(other) || j >= m_BlockShapes.size())
            continue;
        // Offset of this block as seen from the other: at column 5 against a block at column 3 it
        // is 2, so this shape's column 0 is tested against the other's column 2.
        const int64_t dc = int64_t{column} - static_cast<int64_t>(other.x);
        const int64_t dr = int64_t{row} - static_cast<int64_t>(other.y);
        // Offsets this far apart cannot overlap, and they would not fit the int32 parameters of
        // Fits.
        if (dc < INT32_MIN || dc > INT32_MAX || dr < INT32_MIN || dr > INT32_MAX)
            continue;
        if (!SShapeGrid::Fits(shape, m_BlockShapes[j], static_cast<int32_t>(dc), static_cast<int32_t>(dr), false))
            return refuse();
    }
    // Both the cell and the snapped position must be set before IsBlockAtSolution is asked,
    // because it refuses blocks off the board and measures from the current position.
    m_BlockPositions[static_cast<size_t>(k)] = {static_cast<float>(column), static_cast<float>(row)};
    ShapesFit::Snap(*block, cellSize, column, row);
    if (IsBlockAtSolution(block))
        target = board;
    block->MoveTo(target, true);
    return true;
}

// Being on the board is not enough: the block must also lie within the tolerance of its saved
// position. An offset of (3, 2) is about 3.6 and passes, (3, 3) is about 4.2 and fails. A null
// block is never at its solution.
bool CShapesFitMinigame::IsBlockAtSolution(const std::shared_ptr<CMinigameObject>& block) const
{
    const int32_t k = IndexOf(block.get());
    if (k < 0 || static_cast<size_t>(k) >= m_BlockPositions.size() ||
        ShapesFit::IsOffBoard(m_BlockPositions[static_cast<size_t>(k)]))
        return false;
    auto& self = const_cast<CShapesFitMinigame&>(*this);
    const vec2 d = self.ToLocal(block->GetPositionAbsolute()) - block->GetSavedPosition();
    return std::sqrt(d.x * d.x + d.y * d.y) <= kBlockSolutionTolerance;
}

// Fires an event only when a set changes between complete and incomplete, so calling it repeatedly
// is harmless. Sets beyond kSetEventCount have no events and are not evaluated.
void CShapesFitMinigame::UpdateSets()
{
    const size_t count = std::min<size_t>(m_BlockSets.size(), kSetEventCount);
    for (size_t k = 0; k < count; ++k)
    {
        SBlockSet& set = m_BlockSets[k];
        bool complete = true;
        for (const std::weak_ptr<CMinigameObject>& entry : set.m_Blocks)
        {
            if (!IsBlockAtSolution(entry.lock()))
            {
                complete = false;
                break;
            }
        }
        const bool was = set.m_Valid;
        // Stored before the actions fire, so an action that leads back here finds the new state
        // and does not fire it twice.
        set.m_Valid = complete;
        if (complete && !was)
            FireActions("OnValidSet_" + std::to_string(k + 1));
        else if (!complete && was)
            FireActions("OnInvalidSet_" + std::to_string(k + 1));
    }
}

// Any arrangement in which all positions hold a cell counts as solved; saved positions matter only
// to the sets. During a skip, the end of the animations is enough.
bool CShapesFitMinigame::IsSolved() const
{
    if (m_HeldBlock)
        return false;
    if (IsSkipping() && HasNoAnimators())
        return true;
    // Every block needs a cell: a position list shorter than the blocks leaves some never placed.
    if (m_BlockPositions.size() < m_BlockList.size())
        return false;
    for (const vec2& cell : m_BlockPositions)
    {
        if (cell.x < 0.0f)
            return false;
    }
    return true;
}

void CShapesFitMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (!IsRunning() || IsEditor() || IsFinished())
        return;
    if (IsSolved())
        FinishGame();
}

// Sends every block to its saved position and ends the movement at once. Input is switched off
// first, so no block can be picked up on the way.
void CShapesFitMinigame::SkipGame()
{
    CloseHelp();
    SetBlocksInputEnabled(false);
    std::shared_ptr<CWidget> board = m_BoardRect.lock();
    for (const std::shared_ptr<CMinigameObject>& block : m_BlockList)
    {
        if (!block)
            continue;
        // The block changes parent before its movement is created; the target is computed from the
        // minigame's coordinates and does not depend on that parent.
        if (board)
            block->MoveTo(board, true);
        const vec2 target = ToAbsolute(block->GetSavedPosition());
        HideBlockChildren(*block);
        MoveWidgetTo(block, target, 1.0f);
    }
    // The core counts a skip only while this call runs: the blocks arrive now and the game ends here.
    GetAnimators().CompleteAll();
    CBaseMinigame::SkipGame();
}

// Locks the blocks and brings the sets up to date for the last time.
void CShapesFitMinigame::FinishGame()
{
    CBaseMinigame::FinishGame();
    SetBlocksInputEnabled(false);
    SetObjectsState(m_BlockList, false);
    // Cell (0, 0) serves here only as a mark for being on the board, so that UpdateSets judges
    // each block by its distance alone, even one that a skip brought in without a cell.
    for (vec2& cell : m_BlockPositions)
        cell = {0.0f, 0.0f};
    UpdateSets();
}

void CShapesFitMinigame::StartGame()
{
    SetObjectsState(m_BlockList, true);
}

// Drops the strong references to blocks and home widgets before the base class tears down.
void CShapesFitMinigame::Destroy()
{
    m_BlockList.clear();
    m_HeldBlock.reset();
    m_HomeWidgets.clear();
    CBaseMinigame::Destroy();
}

// ---- The second version: blocks and sets ------------------------------------------------------------------

bool CShapesFit2Block::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CShapesFit2Block;
    type->AddField(CreateField("", "Allow drag in any point", &C::m_AllowDragInAnyPoint)) |
        FieldDescription("If set to true then object drag position will not be reset to pivot during 'drag start'. "
                         "'Drag with offset can change this' ");
    type->AddField(CreateField("", "Block Descriptor", &C::m_BlockDescriptor));
    type->AddField(SetFieldFlags(CreateField("", "Block board coordinates", &C::m_BoardCoordinates), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Game parent", &C::m_GameParent), kFieldReadOnly));
    return true;
}

// Replaces text and grid together, so that the shape used in the fitting tests matches the stored
// descriptor.
void CShapesFit2Block::SetBlockDescriptor(const std::string& text)
{
    m_BlockDescriptor = text;
    m_ShapeGrid.Parse(text);
}

void CShapesFit2Block::OnLoad()
{
    CMinigameObject::OnLoad();
    // The grid itself is not a registered field, so it is rebuilt from the loaded descriptor; an
    // empty one leaves the grid alone.
    if (!m_BlockDescriptor.empty())
        m_ShapeGrid.Parse(m_BlockDescriptor);
}

void CShapesFit2Block::SetGameParent(const std::shared_ptr<CShapesFit2Minigame>& minigame)
{
    m_GameParent.Set(minigame);
}

// Needs the game parent, whose local coordinates the saved position uses, and a valid board cell;
// without either the answer is false.
bool CShapesFit2Block::IsAtSolution() const
{
    std::shared_ptr<CShapesFit2Minigame> minigame = m_GameParent.lock();
    if (!minigame || ShapesFit::IsOffBoard(m_BoardCoordinates))
        return false;
    auto& self = const_cast<CShapesFit2Block&>(*this);
    const vec2 d = minigame->ToLocal(self.GetPositionAbsolute()) - GetSavedPosition();
    return std::sqrt(d.x * d.x + d.y * d.y) <= kSolutionTolerance;
}

// Remembers the start in the minigame's local coordinates, which ReturnToStart and Drop convert
// back to absolute ones.
void CShapesFit2Block::BeginGesture(CShapesFit2Minigame& minigame)
{
    m_DragStartPosition = minigame.ToLocal(GetPositionAbsolute());
    PlayGameSound(minigame.GetPickUpSound());
}

// Starts a drag and takes the block off the board. A block without a game parent ignores the drag
// altogether, the base handling included.
void CShapesFit2Block::DragStart(SDragGestureEventInfo& gesture)
{
    std::shared_ptr<CShapesFit2Minigame> minigame = m_GameParent.lock();
    if (!minigame)
        return;
    // The base handler runs with a zero offset, and the player's own offset is added to whatever
    // it leaves only when dragging by any point is allowed.
    const vec2 keep = m_AllowDragInAnyPoint ? gesture.offset : vec2{};
    gesture.offset = {};
    CMinigameObject::DragStart(gesture);
    gesture.offset = gesture.offset + keep;
    StartHighlight(false);
    BeginGesture(*minigame);
    // The old cell must be kept before it is overwritten, as a cancelled gesture puts it back.
    m_PreviousCoordinates = m_BoardCoordinates;
    m_BoardCoordinates = {ShapesFit::kOffBoard, ShapesFit::kOffBoard};
}

void CShapesFit2Block::GrabStart(SGrabGestureEventInfo& gesture)
{
    CMinigameObject::GrabStart(gesture);
    std::shared_ptr<CShapesFit2Minigame> minigame = m_GameParent.lock();
    if (!minigame)
        return;
    gesture.offset = {};
    BeginGesture(*minigame);
    // The highlight begun here is ended in GrabEnd or GrabCancel under the same grabKind test, so
    // the three have to agree.
    if (gesture.grabKind == 3)
        StartHighlight(true);
    m_PreviousCoordinates = m_BoardCoordinates;
    m_BoardCoordinates = {ShapesFit::kOffBoard, ShapesFit::kOffBoard};
}

void CShapesFit2Block::DragEnd(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragEnd(gesture);
    EndHighlighter(false);
    Drop();
}

// Tells three endings apart: one mode keeps the block in hand and only marks the drop as pending,
// kind 1 is handled as a cancel, and the rest drop the block.
void CShapesFit2Block::GrabEnd(SGrabGestureEventInfo& gesture)
{
    if (gesture.grabKind == kKeepGrabEndMode)
    {
        gesture.dropPending = true;
        return;
    }
    if (gesture.grabKind == 1)
    {
        GrabCancel(gesture);
        return;
    }
    CMinigameObject::GrabEnd(gesture);
    if (gesture.grabKind == 3)
        EndHighlighter(false);
    // Drop measures the path from the block's current position, so the gesture's final position
    // has to be applied first.
    SetPositionAbsolute(gesture.position);
    Drop();
}

// Restores place and cell together. No fitting test is needed, because the cell was given up only
// when this gesture began.
void CShapesFit2Block::ReturnToStart(CShapesFit2Minigame& minigame)
{
    SetPositionAbsolute(minigame.ToAbsolute(m_DragStartPosition));
    m_BoardCoordinates = m_PreviousCoordinates;
}

void CShapesFit2Block::DragCancel(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragCancel(gesture);
    std::shared_ptr<CShapesFit2Minigame> minigame = m_GameParent.lock();
    if (!minigame)
        return;
    EndHighlighter(true);
    ReturnToStart(*minigame);
}

void CShapesFit2Block::GrabCancel(SGrabGestureEventInfo& gesture)
{
    CMinigameObject::GrabCancel(gesture);
    std::shared_ptr<CShapesFit2Minigame> minigame = m_GameParent.lock();
    if (!minigame)
        return;
    ReturnToStart(*minigame);
    if (gesture.grabKind == 3)
        EndHighlighter(false);
}

// Walks from near the current position back towards start and returns the first point outside all
// closed areas, clamped to the screen. The weights run from 1 - 1 / kDropSteps down to 0, so the
// last point tried is start itself.
vec2 CShapesFit2Block::ClampDropPosition(const vec2& start)
{
    std::shared_ptr<CShapesFit2Minigame> minigame = m_GameParent.lock();
    if (!minigame)
        return start;
    const vec2 screen = ShapesFitScreenSize();
    const vec2 d = GetPositionAbsolute() - start;
    for (int32_t j = 1; j <= kDropSteps; ++j)
    {
        const vec2 p = start + d * (1.0f - static_cast<float>(j) / kDropSteps);
        bool closed = false;
        for (const std::shared_ptr<CWidget>& area : minigame->GetClosedAreas())
        {
            if (area && ShapesFit::AreaContains(*area, p))
            {
                closed = true;
                break;
            }
        }
        if (!closed)
            return {std::clamp(p.x, 0.0f, std::max(screen.x, 0.0f)), std::clamp(p.y, 0.0f, std::max(screen.y, 0.0f))};
    }
    // Every point tried was closed; start is returned as it is, without clamping.
    return start;
}

// Finishes a drag or grab: raises the block, moves it to an allowed point and tries to place it.
// If it fits nowhere it stays at that point, off the board.
void CShapesFit2Block::Drop()
{
    RaiseBlockAboveSiblings(*this);
    std::shared_ptr<CShapesFit2Minigame> minigame = m_GameParent.lock();
    if (!minigame)
        return;
    const vec2 start = minigame->ToAbsolute(m_DragStartPosition);
    // Must be computed before SetPositionAbsolute, since it reads where the block was let go.
    const vec2 p = ClampDropPosition(start);
    PlayGameSound(minigame->GetDropSound());
    SetPositionAbsolute(p);
    minigame->TryPlaceBlock(GetSelfAs<CShapesFit2Block>());
    // Putting a block back exactly where it was picked up requests no check; otherwise the
    // minigame's next Update tests for the solution.
    if (p.x != start.x || p.y != start.y)
        minigame->SetCheckPending();
}

bool CShapesFit2BlockSet::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CShapesFit2BlockSet;
    type->AddField(CreateVectorField("", "Set of blocks", &C::m_Blocks));
    type->AddField(SetFieldFlags(CreateField("Events", "OnSetValid"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", "OnSetInvalid"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CShapesFit2BlockSet::AddBlock(const std::shared_ptr<CShapesFit2Block>& block)
{
    m_Blocks.emplace_back(block);
}

// ---- The second version: the minigame ---------------------------------------------------------------------

bool CShapesFit2Minigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CShapesFit2Minigame;
    type->AddField(CreateField("", "Board Descriptor", &C::m_BoardDescriptor));
    type->AddField(CreateField("", "Board Rect Widget", &C::m_BoardRect));
    type->AddField(CreateField("", "Blocks home parent", &C::m_HomeParent));
    type->AddField(CreateField("", "Closed area parent", &C::m_ClosedAreaParent));
    type->AddField(CreateField("", "Sound on block pick up", &C::m_PickUpSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Sound on block drop", &C::m_DropSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    return true;
}

void CShapesFit2Minigame::SetBoardRect(const std::shared_ptr<CWidget>& board)
{
    m_BoardRect.Set(board);
}

// Collects blocks and sets afresh from its own descendants on every run. Saving solutions and
// scattering happen on the first run only.
void CShapesFit2Minigame::InitializeGame()
{
    m_Blocks2.clear();
    m_BlockSets.clear();
    CollectDescendants<CShapesFit2Block>(this, m_Blocks2);
    CollectDescendants<CShapesFit2BlockSet>(this, m_BlockSets);
    m_HomeWidgets.clear();
    m_ClosedAreas.clear();
    ShapesFitChildWidgets(m_HomeWidgets, m_HomeParent.lock());
    ShapesFitChildWidgets(m_ClosedAreas, m_ClosedAreaParent.lock());
    if (IsFirstTimeInitialized())
    {
        SetBlocksInputEnabled(true);
        std::shared_ptr<CShapesFit2Minigame> self = GetSelfAs<CShapesFit2Minigame>();
        for (const std::shared_ptr<CShapesFit2Block>& block : m_Blocks2)
        {
            // Saved before ScatterBlocks, because the present position is the solution.
            block->SetSavedPosition(ToLocal(block->GetPositionAbsolute()));
            // Without this link a block can neither drag nor report being at its solution.
            block->SetGameParent(self);
        }
        ScatterBlocks();
    }
    m_BoardGrid.Parse(m_BoardDescriptor);
    UpdateBlockSets();
}

// Puts each block at a random point along the longer side of a randomly picked home widget.
// Without home widgets the blocks stay where they are.
void CShapesFit2Minigame::ScatterBlocks()
{
    const size_t n = m_HomeWidgets.size();
    if (n == 0)
        return;
    for (const std::shared_ptr<CShapesFit2Block>& block : m_Blocks2)
    {
        size_t a = 0;
        if (n > 1)
        {
            const double r = NiloRand() % 10000;
            // Rounds to the nearest index, so the two end widgets get half the share of an inner
            // one: with 3 homes, remainders below 2500 pick 0, those from 2500 to 7499 pick 1 and
            // the rest pick 2.
            a = std::min(static_cast<size_t>(std::floor(r / 10000.0 * static_cast<double>(n - 1) + 0.5)), n - 1);
        }
        const std::shared_ptr<CWidget>& home = m_HomeWidgets[a];
        if (!home)
            continue;
        const float w = home->GetWidth();
        const float h = home->GetHeight();
        // Scales the remainder to the range from -1 up to just under 1, and the next line maps
        // that onto the side: 2500 gives -0.5, which on a width of 200 is the point 50. Equal
        // sides use the height.
        const float s = static_cast<float>(NiloRand() % 10000) / 5000.0f - 1.0f;
        const vec2 point = h < w ? vec2{(w + w * s) / 2.0f, 0.0f} : vec2{0.0f, (h + h * s) / 2.0f};
        block->SetPositionAbsolute(home->LocalToWorld(point, false));
    }
}

void CShapesFit2Minigame::SetBlocksInputEnabled(bool on)
{
    for (const std::shared_ptr<CShapesFit2Block>& block : m_Blocks2)
    {
        block->SetTapAllowed(false);
        // Grabbing is switched here on every platform, unlike in CShapesFitMinigame.
        block->SetGrabAllowed(on);
        block->SetDragAllowed(on);
        block->SetMoveWithDrag(on);
        block->SetMoveWithGrab(on);
        block->SetHideCursorOnGrab(on);
    }
}

// Records the nearest cell and snaps the block when it lies wholly on filled board cells and
// overlaps no other block. On failure it changes nothing, so the block stays where it was dropped
// with the off-board mark set at pick-up.
bool CShapesFit2Minigame::TryPlaceBlock(const std::shared_ptr<CShapesFit2Block>& block)
{
    std::shared_ptr<CWidget> board = m_BoardRect.lock();
    vec2 cellSize;
    int32_t column = 0;
    int32_t row = 0;
    if (!board || !block || !ShapesFit::CellSize(*board, m_BoardGrid, cellSize) ||
        !ShapesFit::BlockCell(*block, cellSize, false, column, row))
        return false;
    const SShapeGrid& shape = block->GetShapeGrid();
    if (!SShapeGrid::Fits(shape, m_BoardGrid, column, row, true))
        return false;
    for (const std::shared_ptr<CShapesFit2Block>& other : m_Blocks2)
    {
        if (other == block || ShapesFit::IsOffBoard(other->GetBoardCoordinates()))
            continue;
        int32_t ox = 0;
        int32_t oy = 0;
        // The coordinates are kept as floats; one that has no int32 value is taken as not being on
        // the board.
        if (!ToShapeCellIndex(std::trunc(other->GetBoardCoordinates().x), ox) ||
            !ToShapeCellIndex(std::trunc(other->GetBoardCoordinates().y), oy))
            continue;
        const int64_t dc = int64_t{column} - ox;
        const int64_t dr = int64_t{row} - oy;
        if (dc < INT32_MIN || dc > INT32_MAX || dr < INT32_MIN || dr > INT32_MAX)
            continue;
        if (!SShapeGrid::Fits(shape, other->GetShapeGrid(), static_cast<int32_t>(dc), static_cast<int32_t>(dr), false))
            return false;
    }
    // Stored only after all tests have passed, so a refused block cannot stand in the way of
    // others.
    block->SetBoardCoordinates({static_cast<float>(column), static_cast<float>(row)});
    ShapesFit::Snap(*block, cellSize, column, row);
    return true;
}

// Stricter than CShapesFitMinigame: each block must rest at its own saved position, not merely on
// some free cells.
bool CShapesFit2Minigame::IsSolved() const
{
    for (const std::shared_ptr<CShapesFit2Block>& block : m_Blocks2)
    {
        if (!block->IsAtSolution())
            return false;
    }
    return true;
}

void CShapesFit2Minigame::UpdateBlockSets()
{
    for (const std::shared_ptr<CShapesFit2BlockSet>& set : m_BlockSets)
    {
        // A set without blocks never changes state and fires nothing.
        if (set->GetBlocks().empty())
            continue;
        bool complete = true;
        for (const reference_ptr<CShapesFit2Block>& entry : set->GetBlocks())
        {
            std::shared_ptr<CShapesFit2Block> block = entry.lock();
            if (!block || !block->IsAtSolution())
            {
                complete = false;
                break;
            }
        }
        // Actions run only when the state changes, and here the new state is stored after they
        // have fired.
        if (!complete && set->IsValid())
        {
            set->FireActions("OnSetInvalid");
            set->SetValid(false);
        }
        else if (complete && !set->IsValid())
        {
            set->FireActions("OnSetValid");
            set->SetValid(true);
        }
    }
}

// Does the check that Drop asked for, so the board is evaluated once after a move and not on every
// frame.
void CShapesFit2Minigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (!m_CheckPending)
        return;
    // Cleared before the check, so a request raised by actions fired below is kept for the next
    // update.
    m_CheckPending = false;
    if (IsSolved())
        FinishGame();
    else
        UpdateBlockSets();
}

void CShapesFit2Minigame::SkipGame()
{
    SetBlocksInputEnabled(false);
    for (const std::shared_ptr<CShapesFit2Block>& block : m_Blocks2)
    {
        MoveWidgetTo(block, ToAbsolute(block->GetSavedPosition()), 1.0f);
        // Any cell on the board will do: IsAtSolution rejects off-board blocks and then looks only
        // at the distance.
        block->SetBoardCoordinates({0.0f, 0.0f});
    }
    CBaseMinigame::SkipGame();
}

// Ends any gesture still in progress, locks the blocks and evaluates the sets one last time.
void CShapesFit2Minigame::FinishGame()
{
    CBaseMinigame::FinishGame();
    CancelShapesFitGesture();
    SetBlocksInputEnabled(false);
    // Copied into a vector of the base pointer type, as a vector of derived pointers does not
    // convert to it.
    std::vector<std::shared_ptr<CMinigameObject>> pieces(m_Blocks2.begin(), m_Blocks2.end());
    SetObjectsState(pieces, false);
    UpdateBlockSets();
}

void CShapesFit2Minigame::StartGame()
{
    std::vector<std::shared_ptr<CMinigameObject>> pieces(m_Blocks2.begin(), m_Blocks2.end());
    SetObjectsState(pieces, true);
}
} // namespace Tovra

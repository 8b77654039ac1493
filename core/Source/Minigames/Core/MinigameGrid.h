#pragma once
// Boards laid out by content as loose widgets: a container's child widgets, rows of widgets put in
// reading order by their places, and a grid of rows and columns read off the objects' places.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CMinigameObject;

// The container's own children that are widgets, in child order; nothing for an empty container. Only the
// direct children: a compartment's label or picture below it is no compartment of its own.
void GetChildWidgetsOf(const std::shared_ptr<CHierarchyObject>& container,
                       std::vector<std::shared_ptr<CWidget>>& widgets);

// Rows sorted top to bottom by the y of their first widget (an empty row at 0), then each row left to right
// by x; places relative to each widget's parent, or absolute. Stable, so equal places keep their order.
template <class T>
void SortGridRows(std::vector<std::vector<std::shared_ptr<T>>>& rows, bool absolute)
{
    auto place = [absolute](const std::shared_ptr<T>& widget)
    { return absolute ? widget->GetPositionAbsolute() : widget->GetPosition(); };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const std::vector<std::shared_ptr<T>>& a, const std::vector<std::shared_ptr<T>>& b)
                     {
                         const float ya = a.empty() ? 0.0f : place(a.front()).y;
                         const float yb = b.empty() ? 0.0f : place(b.front()).y;
                         return ya < yb;
                     });
    for (std::vector<std::shared_ptr<T>>& row : rows)
        std::stable_sort(row.begin(), row.end(), [&](const std::shared_ptr<T>& a, const std::shared_ptr<T>& b)
                         { return place(a).x < place(b).x; });
}

// Every minigame object of the container's subtree (the container first when it is one) in rows: an object
// joins the first row whose first object's y lies closer than 20 to its own, else starts one; then sorted as
// SortGridRows does. Places relative to each object's parent, or absolute. The rows are emptied first.
void CollectGrid(const std::shared_ptr<CHierarchyObject>& container,
                 std::vector<std::vector<std::shared_ptr<CMinigameObject>>>& rows, bool absolute);

// A board of rows (ascending y) of cells (ascending x), every row as long as the others; a cell with no object
// is empty.
using ObjectGrid = std::vector<std::vector<std::shared_ptr<CHierarchyObject2D>>>;

// Every descendant of root (not root itself) of the named class or derived from it, placed into rows and
// columns by its absolute position in root's local frame. Places closer than the tolerance share a column (or
// a row). A gap between two columns wider than twice the smallest column step, less twice the tolerance, gets
// one column of empty cells; a gap between rows needs twice the smallest row step plus twice the tolerance,
// so a board with one row left out closes up over it. Two objects in one cell: the later one stays. An
// unknown class name gives an empty grid. The grid is emptied first.
void BuildObjectGrid(CHierarchyObject2D& root, std::string_view className, float tolerance, ObjectGrid& grid);

// The column and the row of one cell of a grid; both -1 for an object that is not in it.
struct SGridCell
{
    int32_t column = -1;
    int32_t row = -1;
    bool IsValid() const { return column >= 0 && row >= 0; }
};

// The cell of the grid holding the object, by a search row by row; (-1, -1) when it is not there.
template <class T>
SGridCell FindObjectInGrid(const std::vector<std::vector<std::shared_ptr<T>>>& grid, const T* object)
{
    if (object == nullptr)
        return {};
    for (size_t r = 0; r < grid.size(); ++r)
    {
        for (size_t c = 0; c < grid[r].size(); ++c)
        {
            if (grid[r][c].get() == object)
                return {static_cast<int32_t>(c), static_cast<int32_t>(r)};
        }
    }
    return {};
}

// The same grid with each cell cast to T (empty where the object is no T).
template <class T>
void BuildObjectGrid(CHierarchyObject2D& root, std::string_view className, float tolerance,
                     std::vector<std::vector<std::shared_ptr<T>>>& grid)
{
    ObjectGrid objects;
    BuildObjectGrid(root, className, tolerance, objects);
    grid.assign(objects.size(), {});
    for (size_t row = 0; row < objects.size(); ++row)
    {
        grid[row].reserve(objects[row].size());
        for (const std::shared_ptr<CHierarchyObject2D>& cell : objects[row])
            grid[row].push_back(DynamicCast<T>(cell));
    }
}
} // namespace Tovra

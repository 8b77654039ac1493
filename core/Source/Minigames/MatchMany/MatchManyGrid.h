#pragma once
// The match-many board's grid of cells, built from where its tiles stand: objects whose coordinates lie
// within the tolerance of each other share a column (or row), and one missing column inside a wide gap is
// put back, so a board laid out with a hole column keeps its shape. Rows fill a gap only when it is wider
// than twice the step plus twice the tolerance. Each cell holds the first object found in it, or nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"

namespace Tovra
{
// The column and the row of one cell; both -1 for an object that is not in the grid.
struct SMatchManyCell
{
    int32_t column = -1;
    int32_t row = -1;
    bool IsValid() const { return column >= 0 && row >= 0; }
};

// The distinct coordinates of the points within the tolerance, sorted, with a missing step put back into
// gaps wider than twice the smallest step; the tolerance widens the gap for rows and narrows it for columns.
std::vector<float> MatchManyGridLines(const std::vector<float>& values, float tolerance, bool rows);
// The index of the first line within the tolerance of the value, -1 when none is.
int32_t MatchManyGridLineOf(const std::vector<float>& lines, float value, float tolerance);

template <class T>
using TMatchManyGrid = std::vector<std::vector<std::shared_ptr<T>>>;

// The objects of class T among the parent and its descendants, laid into rows and columns by their
// positions in the parent's frame. A non-finite position joins no line and takes no cell.
template <class T>
void BuildMatchManyGrid(TMatchManyGrid<T>& grid, const std::shared_ptr<CHierarchyObject2D>& parent, float tolerance)
{
    if (!parent)
        return;
    std::vector<std::shared_ptr<T>> objects;
    CollectDescendants<T>(parent, objects);
    grid.clear();
    std::vector<vec2> points;
    points.reserve(objects.size());
    std::vector<float> xs;
    std::vector<float> ys;
    for (const std::shared_ptr<T>& object : objects)
    {
        const vec2 point = parent->WorldToLocal(object->GetPositionAbsolute(), true);
        points.push_back(point);
        xs.push_back(point.x);
        ys.push_back(point.y);
    }
    const std::vector<float> columns = MatchManyGridLines(xs, tolerance, false);
    const std::vector<float> rows = MatchManyGridLines(ys, tolerance, true);
    grid.assign(rows.size(), std::vector<std::shared_ptr<T>>(columns.size()));
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const int32_t column = MatchManyGridLineOf(columns, points[i].x, tolerance);
        const int32_t row = MatchManyGridLineOf(rows, points[i].y, tolerance);
        if (column >= 0 && row >= 0 && !grid[row][column])
            grid[row][column] = objects[i];
    }
}

// The cell holding the object, by a search row by row; (-1, -1) when it is not in the grid.
template <class T>
SMatchManyCell FindObjectInGrid(const TMatchManyGrid<T>& grid, const T* object)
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
} // namespace Tovra

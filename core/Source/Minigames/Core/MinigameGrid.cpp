/*
 * Turns loosely placed objects into lists and boards. CollectGrid groups objects by y alone and
 * may leave rows of uneven length, while BuildObjectGrid finds the distinct x and y places, fills
 * wide gaps and puts each object in a cell of a rectangular board. The helpers between them serve
 * BuildObjectGrid and depend on its order: distinct places, sorting, smallest step, gaps, then the
 * look-up of each object's cell.
 */
#include "core/Source/Minigames/Core/MinigameGrid.h"

#include <cmath>
#include <limits>

#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/RTTI/CRTTISystem.h"

namespace Tovra
{
void GetChildWidgetsOf(const std::shared_ptr<CHierarchyObject>& container,
                       std::vector<std::shared_ptr<CWidget>>& widgets)
{
    if (!container)
        return;
    for (CHierarchyObject* child : container->GetChildren())
    {
        if (std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(child->GetSelfAs<CHierarchyObject>()))
            widgets.push_back(std::move(widget));
    }
}

void CollectGrid(const std::shared_ptr<CHierarchyObject>& container,
                 std::vector<std::vector<std::shared_ptr<CMinigameObject>>>& rows, bool absolute)
{
    constexpr float kRowTolerance = 20.0f;
    std::vector<std::shared_ptr<CMinigameObject>> objects;
    CollectDescendants<CMinigameObject>(container, objects);
    rows.clear();
    for (std::shared_ptr<CMinigameObject>& object : objects)
    {
        const float y = absolute ? object->GetPositionAbsolute().y : object->GetPosition().y;
        auto row = rows.begin();
        for (; row != rows.end(); ++row)
        {
            // Measured against the row's first object, not its latest, so a row cannot drift: of y
            // 0, 15 and 30 met in that order, 15 joins the row of 0, but 30 starts a new one.
            const float rowY = absolute ? row->front()->GetPositionAbsolute().y : row->front()->GetPosition().y;
            if (std::fabs(rowY - y) < kRowTolerance)
                break;
        }
        if (row == rows.end())
            rows.emplace_back().push_back(std::move(object));
        else
            row->push_back(std::move(object));
    }
    SortGridRows(rows, absolute);
}

namespace
{
// A value is new unless a listed one lies strictly within the tolerance of it.
void AddDistinctPlace(std::vector<float>& values, float value, float tolerance)
{
    for (float listed : values)
        if (std::fabs(listed - value) < tolerance)
            return;
    values.push_back(value);
}

float SmallestGridStep(const std::vector<float>& sorted)
{
    // With fewer than two places the step stays at the largest float, but FillGridGaps then has no
    // gap to compare.
    float step = std::numeric_limits<float>::max();
    for (size_t i = 1; i < sorted.size(); ++i)
        step = std::min(step, sorted[i] - sorted[i - 1]);
    return step;
}

// One value into each gap wider than the threshold, at one step past its lower side; the gaps are those of
// the list as it stood before.
void FillGridGaps(std::vector<float>& sorted, float step, float threshold)
{
    const size_t count = sorted.size();
    // New values land past count, so the loop still compares only the original neighbours; the
    // sort afterwards moves them into place.
    for (size_t i = 1; i < count; ++i)
        if (sorted[i] - sorted[i - 1] > threshold)
            sorted.push_back(sorted[i - 1] + step);
    std::sort(sorted.begin(), sorted.end());
}

size_t FirstPlaceWithin(const std::vector<float>& values, float value, float tolerance)
{
    for (size_t i = 0; i < values.size(); ++i)
        if (std::fabs(values[i] - value) < tolerance)
            return i;
    return values.size();
}
} // namespace

void BuildObjectGrid(CHierarchyObject2D& root, std::string_view className, float tolerance, ObjectGrid& grid)
{
    grid.clear();
    const std::shared_ptr<CTypeInfo> type = FindTypeInfoExact(className);
    if (!type)
        return;
    std::vector<std::shared_ptr<CHierarchyObject2D>> found;
    for (uint32_t i = 0; i < root.GetChildCount(); ++i)
        CollectDescendants<CHierarchyObject2D>(root.GetChildPtr(i), found);
    std::vector<std::shared_ptr<CHierarchyObject2D>> objects;
    std::vector<vec2> places;
    for (std::shared_ptr<CHierarchyObject2D>& object : found)
    {
        if (!object->GetTypeInfo()->IsKindOf(type.get()))
            continue;
        const vec2 place = root.WorldToLocal(object->GetPositionAbsolute(), false);
        // A place of no finite number would never find its column again.
        if (!std::isfinite(place.x) || !std::isfinite(place.y))
            continue;
        // Both lists grow only here, after the filters, so places[i] stays the place of
        // objects[i].
        places.push_back(place);
        objects.push_back(std::move(object));
    }
    std::vector<float> columns;
    std::vector<float> rows;
    for (const vec2& place : places)
        AddDistinctPlace(columns, place.x, tolerance);
    for (const vec2& place : places)
        AddDistinctPlace(rows, place.y, tolerance);
    std::sort(columns.begin(), columns.end());
    std::sort(rows.begin(), rows.end());
    const float columnStep = SmallestGridStep(columns);
    const float rowStep = SmallestGridStep(rows);
    // With tolerance 5 and places 0, 50 and 150, the step is 50. Columns have a threshold of 90,
    // so the gap of 100 gets a place at 100; rows have a threshold of 110, so the same gap stays
    // closed.
    FillGridGaps(columns, columnStep, 2.0f * columnStep - 2.0f * tolerance);
    FillGridGaps(rows, rowStep, 2.0f * rowStep + 2.0f * tolerance);

    grid.assign(rows.size(), std::vector<std::shared_ptr<CHierarchyObject2D>>(columns.size()));
    for (size_t i = 0; i < objects.size(); ++i)
    {
        // The lowest place strictly within the tolerance wins, which need not be the nearest. The
        // tolerance must be above 0: at 0 not even an equal value matches, the look-up returns the
        // list's size and the object is left out.
        const size_t column = FirstPlaceWithin(columns, places[i].x, tolerance);
        const size_t row = FirstPlaceWithin(rows, places[i].y, tolerance);
        if (row < grid.size() && column < columns.size())
            grid[row][column] = objects[i];
    }
}
} // namespace Tovra

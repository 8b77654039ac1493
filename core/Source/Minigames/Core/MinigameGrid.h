#pragma once
// Boards laid out by content as loose widgets: a container's child widgets, and rows of widgets put in
// reading order by their places.

#include <algorithm>
#include <memory>
#include <vector>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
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
} // namespace Tovra

// The item-name list of an ordinary HO inventory: one label per distinct name, coloured by progress, with a
// collected count for names several items share, laid out in centred columns of the labels area.
#include <algorithm>
#include <cmath>
#include <map>

#include "core/Source/GameObjects/HO/CHOEffects.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Walks depth first, an object before its children. This order decides which existing label is
// reused for which name in the next layout.
void CollectLabels(CHierarchyObject* object, std::vector<std::shared_ptr<CLabel>>& out)
{
    if (object == nullptr)
        return;
    if (std::shared_ptr<CLabel> label = DynamicCast<CLabel>(object->GetSelf()))
        out.push_back(label);
    for (CHierarchyObject* child : object->GetChildren())
        CollectLabels(child, out);
}

// The label's size follows its text.
void RebuildLines(CLabel& label)
{
    // The text comes first because the width is fitted to it; callers read the width right
    // afterwards to sort and place the label.
    label.RefreshText();
    label.FitWidthToText();
    label.UpdateLayout();
}

// Higher priorities come first. Equal ones compare as neither before the other, so the stable sort
// keeps them in list order.
bool CompareLabelPriority(const SHOLabelPriority& a, const SHOLabelPriority& b)
{
    return a.m_Priority > b.m_Priority;
}

// Widest first: the sorted list is cut into columns from the top, so in this order each column's
// head is its widest label and can stand for the column's width.
bool CompareLabelWidth(const std::shared_ptr<CLabel>& a, const std::shared_ptr<CLabel>& b)
{
    // Not-a-number widths sort last: the comparison stays a strict weak ordering.
    const float wa = std::isnan(a->GetWidth()) ? -INFINITY : a->GetWidth();
    const float wb = std::isnan(b->GetWidth()) ? -INFINITY : b->GetWidth();
    return wa > wb;
}

// A width that is no number or endless counts as none: the positions stay finite.
float FiniteWidth(float width)
{
    return std::isfinite(width) ? width : 0.0f;
}

// Whether a zoom content holding the item is closed now.
bool InClosedZoom(const CHOItemBase& item)
{
    // An item in no zoom, or in one that is not a visible object, gives false: only a zoom known
    // to be hidden counts as closed.
    std::shared_ptr<CHierarchyObject> zoom = item.GetEnclosingZoomContent();
    std::shared_ptr<CVisibleObject> visible = DynamicCast<CVisibleObject>(zoom);
    return visible && !visible->IsVisible();
}
} // namespace

// Finds a grid for labels filled column by column. The area's width over the average label width
// bounds the column count; then counts are tried until the column heads fit across and the rows
// fit down. Only the first label of each column is measured, so the order of the widths matters.
// Without a fit the result stays unsolved, and with fixedPitch it still gets a usable number of
// columns, rows and a pitch.
SHOLabelColumns SolveHOLabelColumns(const std::vector<float>& widths, float rowHeight, const SHOLabelArea& area,
                                    bool fixedPitch)
{
    SHOLabelColumns result;
    const int64_t n = static_cast<int64_t>(widths.size());
    if (n == 0)
        return result;
    double sum = 0.0;
    for (float width : widths)
        sum += std::isfinite(width) ? std::trunc(width) : 0.0;
    const double average = sum / static_cast<double>(n);
    // An average of 0 or less (labels narrower than a pixel) would make the quotient infinite: such labels
    // allow every column count up to the limits.
    double columns = average > 0.0 ? std::trunc(static_cast<double>(area.m_Width) / average) : static_cast<double>(n);
    // Written as a negation so that a not-a-number quotient is caught along with negative ones;
    // converting it to an integer below would be undefined.
    if (!(columns >= 0.0))
        columns = 0.0;
    columns = std::min({columns, static_cast<double>(n), static_cast<double>(area.m_MaxColumns)});
    const int32_t maxCols = static_cast<int32_t>(columns);
    const float h0 = rowHeight;
    const auto rowsFor = [n](int64_t cols) { return static_cast<int32_t>((n + cols - 1) / cols); };
    const auto headSumFor = [&widths, n](int32_t rows)
    {
        float total = 0.0f;
        // Steps from head to head: ten labels in rows of 3 add up the widths at 0, 3, 6 and 9.
        for (int64_t i = 0; i < n; i += rows)
            total += FiniteWidth(widths[static_cast<size_t>(i)]);
        return total;
    };
    // Each pass tolerates one more missing label in the last row, and within a pass larger column
    // counts come first. An even fill therefore beats more columns, and by the last pass no count
    // is ruled out by its remainder.
    for (int32_t pass = 0; pass <= maxCols && !result.m_Solved; ++pass)
    {
        for (int32_t cols = maxCols; cols >= 1; --cols)
        {
            const int64_t r = n % cols;
            // Ten labels with up to four columns: pass 0 skips 4 and 3 and tries 2, then 1. Four
            // columns leave a remainder of 2, which pass 1 still rejects (2 < 3) and pass 2
            // accepts (2 < 2 fails).
            if (pass == 0 ? r != 0 : (r != 0 && r < (cols - pass) % cols))
                continue;
            const int32_t rows = rowsFor(cols);
            const float headSum = headSumFor(rows);
            // The spacing is a fraction of the average head width. Heads of 120, 100 and 80 with a
            // spacing of 0.2 need 300 + 0.2 * 100 * 2 = 340.
            const float spaced = headSum + area.m_ItemNameSpacing * (headSum / static_cast<float>(cols)) *
                                               static_cast<float>(cols - 1);
            if (!(area.m_Width > headSum) || !(area.m_Width > spaced))
                continue;
            // One minimum gap is counted for each row, the last included: 4 rows of 20 with a
            // spacing of 0.1 need a height of 88.
            if (!(area.m_Height >= static_cast<float>(rows) * h0 * (1.0f + area.m_MinLineSpacing)))
                continue;
            result.m_Solved = true;
            result.m_Columns = cols;
            result.m_Rows = rows;
            result.m_HeadSum = headSum;
            // Shares out the spare width, but never goes below the minimum spacing. Heads of 300
            // in an area of 400 with three columns and a spacing of 0.2 give max(33.3, 20) = 33.3.
            // The two width tests above ensure that either gap keeps the columns inside the area.
            result.m_ColumnGap = std::max((area.m_Width - headSum) / static_cast<float>(cols),
                                          area.m_ItemNameSpacing * headSum / static_cast<float>(cols));
            break;
        }
    }
    if (!result.m_Solved)
    {
        // Without fixedPitch the caller gets the unsolved result before any rows or line gap are
        // set, so it must test m_Solved first.
        if (!fixedPitch || maxCols < 1)
            return result;
        result.m_Columns = maxCols;
        result.m_Rows = maxCols >= 2 ? rowsFor(maxCols) : static_cast<int32_t>(n);
        if (maxCols >= 2)
        {
            // The head of the last column that has one: with fewer labels than cols × rows the last columns
            // stay empty, and the plain index (cols − 1) × rows would read past the labels.
            int64_t head = static_cast<int64_t>(maxCols - 1) * result.m_Rows;
            // Five labels in 4 columns of 2 rows start at index 6 and step back to 4. Index 0 is
            // always a label here, so the loop ends.
            while (head >= n)
                head -= result.m_Rows;
            // The pitch runs from one column's start to the next, unlike m_ColumnGap, which is
            // added to a column's width. A single column needs none.
            result.m_Pitch = (area.m_Width - FiniteWidth(widths[static_cast<size_t>(head)])) /
                                 static_cast<float>(maxCols - 1) -
                             area.m_ItemNameSpacing;
        }
    }
    const float rows = static_cast<float>(result.m_Rows);
    result.m_LineGap = area.m_MaxLineSpacing * h0;
    // With a height of 100, 4 rows of 20 and a wanted gap of 10, 120 is too much and the gap
    // becomes 100 / 4 - 20 = 5. A solved grid keeps at least the minimum spacing; in the fallback
    // the gap can turn negative and the lines overlap.
    if (area.m_Height < rows * (h0 + result.m_LineGap))
        result.m_LineGap = area.m_Height / rows - h0;
    return result;
}

// Rebuilds the whole list in one go: each distinct name gets a label, reused where possible, which
// is coloured and measured, then all are placed, and only then do the final texts and the
// scenarios follow. A null foundItem means a plain refresh, without the sound or the end call.
void CHOStdEffects::ActualizeInventoryElementsPositions(const std::vector<std::weak_ptr<CHOItemBase>>& items,
                                                        const std::shared_ptr<CHOItemBase>& foundItem,
                                                        const SHOLabelAppearance& appearance,
                                                        const char* functionName)
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    std::shared_ptr<CHierarchyObject2D> parent = GetLabelsParent();
    std::shared_ptr<CHierarchy> hierarchy = inventory ? inventory->GetHierarchy() : nullptr;
    if (!inventory || !parent || !hierarchy)
        return;
    std::vector<std::shared_ptr<CLabel>> existing;
    // Gathered before any label is created, so whatever lies past the used ones at the end is
    // surplus from the last layout.
    CollectLabels(parent.get(), existing);
    ShowLabelBackground(false, nullptr);
    ClearTempObjects();
    m_LabelPriorities.clear();
    std::shared_ptr<CHOInstance> instance = inventory->GetHoInstance();
    const bool usePriority = instance && instance->UsesPrioritySorting();
    std::map<std::string, uint32_t> priorities;
    std::vector<std::string> names;
    std::vector<std::shared_ptr<CLabel>> layout;
    std::vector<std::string> texts;
    std::vector<std::shared_ptr<CLabel>> collected;
    std::vector<std::shared_ptr<CLabel>> unavailable;
    size_t used = 0;
    for (size_t j = 0; j < items.size(); ++j)
    {
        std::shared_ptr<CHOItemBase> item = items[j].lock();
        if (!item)
            continue;
        const std::string& name = item->GetHoItemName();
        // The first item of a name has already made the label and counted every later one, so a
        // repeat can only change the priority, where the last value wins.
        if (std::find(names.begin(), names.end(), name) != names.end())
        {
            if (usePriority && priorities[name] != item->GetPriority())
            {
                TV_LOG_ERROR(0, "HOItem with same ID = %s have different priority! Last object priority will be taken.",
                             name.c_str());
                priorities[name] = item->GetPriority();
                const size_t index = static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
                if (index < m_LabelPriorities.size())
                    m_LabelPriorities[index].m_Priority = item->GetPriority();
            }
            continue;
        }
        if (usePriority)
        {
            // The name is new at this point, so a match is always another name. The clash is only
            // logged; both labels stay in the list.
            for (const auto& [other, priority] : priorities)
            {
                if (priority == item->GetPriority())
                    TV_LOG_ERROR(0, "HOItemID %s has same priority as HOITemID %s! This is probably an error!",
                                 name.c_str(), other.c_str());
            }
            priorities[name] = item->GetPriority();
        }
        names.push_back(name);
        std::shared_ptr<CLabel> label =
            used < existing.size() ? existing[used] : hierarchy->CreateObject<CLabel>(kLabelName, parent);
        ++used;
        if (!label)
            continue;
        label->SetNoInput(true);
        label->SetHorizontalAlign(0);
        int32_t total = 0;
        int32_t remaining = 0;
        bool isUnavailable = false;
        bool anyNotFound = false;
        // Starts at j because no earlier item bears this name. An item counts as collected only
        // when it is both found and in the inventory: of three, one arrived, one still on its way
        // and one hidden give 1/3.
        for (size_t k = j; k < items.size(); ++k)
        {
            std::shared_ptr<CHOItem> other = DynamicCast<CHOItem>(items[k].lock());
            if (!other || other->GetHoItemName() != name)
                continue;
            ++total;
            if (!(other->IsFound() && other->IsInInventory()))
                ++remaining;
            // All items of a name share one label. The found item is linked here too, which the
            // test for the just-found label relies on further down.
            other->SetInventoryLabel(label);
            if (!other->IsFound())
            {
                anyNotFound = true;
                // One item out of reach is enough to mark the whole name, even if others that bear
                // it can still be found.
                if (!other->IsActive() || InClosedZoom(*other))
                    isUnavailable = true;
            }
        }
        if (anyNotFound)
            EnableLabelHover(label);
        if (isUnavailable)
            unavailable.push_back(label);
        const std::string shown = name.empty() ? std::string(kNoNameText) : name;
        label->SetFontName(appearance.m_Font);
        if (remaining < 1)
        {
            if (appearance.m_ChangeFoundItemLabelColor)
                label->SetColor(appearance.m_FoundColor);
            // The label of the item found now goes to the front, since only index 0 is considered
            // for the end call.
            if (foundItem && foundItem->GetHoItemName() == name)
                collected.insert(collected.begin(), label);
            else
                collected.push_back(label);
        }
        else
        {
            label->SetColor(appearance.m_NotFoundColor);
        }
        if (total < 2)
        {
            texts.push_back(shown);
            label->SetTextKey(shown);
        }
        else
        {
            std::string localised = shown;
            if (std::shared_ptr<ILocaleSystem> locale = SceneServices().m_LocaleSystem)
                localised = locale->GetText(shown.c_str());
            texts.push_back(localised + " " + std::to_string(total - remaining) + "/" + std::to_string(total));
            // Measured with room for a count.
            label->SetText(localised + " 0/0");
        }
        layout.push_back(label);
        m_LabelPriorities.push_back(SHOLabelPriority{label, item->GetPriority()});
        // The label must have its new width before the placement sorts and measures it.
        RebuildLines(*label);
    }
    // With 12 labels from before and 9 names now, the last 3 go.
    for (size_t i = used; i < existing.size(); ++i)
        hierarchy->DestroyObject(existing[i]->GetGuid());
    SetHoItemLabelPositions(layout);
    // The placement sorts a copy, so layout still matches texts by index. Setting the real count
    // only now keeps the columns from depending on how many items are collected.
    for (size_t i = 0; i < texts.size() && i < layout.size(); ++i)
    {
        layout[i]->SetTextKey(texts[i]);
        RebuildLines(*layout[i]);
    }
    std::shared_ptr<CScenario> foundScenario = inventory->GetInvItemFoundScenario();
    for (size_t i = 0; i < collected.size(); ++i)
    {
        // The label is compared as well because a name with items left is not in this list: after
        // the first of two is found, index 0 may hold a name completed earlier. The end call is
        // thus handed over at most once per layout.
        const bool justFound =
            i == 0 && foundItem && foundItem->GetInventoryLabel() == std::static_pointer_cast<CWidget>(collected[i]);
        PlayScenarioOnObject(foundScenario, collected[i], !justFound, justFound ? functionName : nullptr);
    }
    if (foundItem)
        inventory->PlayGameSound(CHOInventory::kErasingSound);
    std::shared_ptr<CScenario> deactivated = inventory->GetItemDeactivatedLabelScenario();
    for (const std::shared_ptr<CLabel>& label : unavailable)
        PlayScenarioOnObject(deactivated, label, true, nullptr);
}

void CHOStdEffects::SetHoItemLabelPositions(const std::vector<std::shared_ptr<CLabel>>& labels)
{
    std::shared_ptr<CHOInventory> inventory = LockInventory();
    if (!inventory || labels.empty())
        return;
    const bool oldLogic = inventory->UsesOldLogic();
    std::shared_ptr<CHOInstance> instance = inventory->GetHoInstance();
    std::vector<std::shared_ptr<CLabel>> ordered = labels;
    if (!oldLogic && instance && instance->UsesPrioritySorting())
    {
        // In this branch the records, not the argument, supply the labels, so they must have been
        // filled for the same labels just before. Sorting them in place breaks their match with
        // the names, which is why each layout starts them afresh.
        std::stable_sort(m_LabelPriorities.begin(), m_LabelPriorities.end(), CompareLabelPriority);
        ordered.clear();
        for (const SHOLabelPriority& record : m_LabelPriorities)
            ordered.push_back(record.m_Label);
    }
    else
    {
        std::stable_sort(ordered.begin(), ordered.end(), CompareLabelWidth);
    }
    const SHOLabelArea area = SHOLabelArea::FromInventory(*inventory);
    std::vector<float> widths;
    widths.reserve(ordered.size());
    for (const std::shared_ptr<CLabel>& label : ordered)
        widths.push_back(FiniteWidth(label->GetWidth()));
    // The first label's height stands for every row.
    const float h0 = FiniteWidth(ordered.front()->GetHeight());
    const SHOLabelColumns columns = SolveHOLabelColumns(widths, h0, area, !oldLogic);
    // The old logic leaves the labels where they are. The new one goes on with the fallback grid,
    // unless not even one column was possible.
    if (!columns.m_Solved)
    {
        if (oldLogic)
        {
            TV_LOG_ERROR(1, "%s", "HoInventory - couldn't find good enough solution to place labels in inventory, sorry");
            return;
        }
        TV_LOG_ERROR(1, "%s", "This should never be called. Error in Genetic logic");
        TV_LOG_ERROR(1, "%s",
                     "HoInventory - couldn't find good enough solution to place labels in inventory, sorry. Trying to "
                     "put things right");
        if (columns.m_Columns < 1)
            return;
    }
    const int32_t cols = columns.m_Columns;
    const int32_t rows = columns.m_Rows;
    std::shared_ptr<CHierarchyObject2D> areaObject = inventory->GetLabelsArea();
    const vec2 pivot = areaObject ? areaObject->GetPivot() : inventory->GetPivot();
    // Rounds halves up for positions from 0: 16.7 gives 17 and 2.5 gives 3. The pivot is taken off
    // after the rounding.
    const auto nearest = [](float value) { return std::trunc(value + 0.5f); };
    // Centres the solved block: 400 wide with heads of 300 and two gaps of 33.3 starts at about
    // 16.7. The fallback starts at the left edge, where its pitch is counted from.
    float x = columns.m_Solved ? (area.m_Width - (static_cast<float>(cols - 1) * columns.m_ColumnGap + columns.m_HeadSum)) / 2.0f
                               : 0.0f;
    // Centres the rows with gaps only between them: a height of 100, 4 rows of 20 and gaps of 5
    // give 2.5.
    const float y0 = (area.m_Height - (static_cast<float>(rows - 1) * columns.m_LineGap + static_cast<float>(rows) * h0)) / 2.0f;
    const size_t n = ordered.size();
    const bool centre = inventory->CentersHorizontalLabels();
    for (int32_t c = 0; c < cols; ++c)
    {
        const size_t head = static_cast<size_t>(c) * static_cast<size_t>(rows);
        // Rounding the rows up can leave the last columns empty: 5 labels in 4 columns of 2 rows
        // have heads at 0, 2 and 4 only.
        if (head >= n)
            break;
        const float colW = FiniteWidth(ordered[head]->GetWidth());
        for (int32_t r = 0; r < rows; ++r)
        {
            const size_t index = head + static_cast<size_t>(r);
            if (index >= n)
                break;
            CLabel& label = *ordered[index];
            if (centre)
            {
                label.SetWidth(colW);
                label.SetHorizontalAlign(2);
            }
            else
            {
                label.SetHorizontalAlign(0);
            }
            label.SetPosition(vec2{nearest(x) - pivot.x,
                                   nearest(y0 + static_cast<float>(r) * (columns.m_LineGap + h0)) - pivot.y});
        }
        // A solved grid moves on by this column's own width plus the gap; the fallback uses equal
        // steps whatever the width.
        x += columns.m_Solved ? colW + columns.m_ColumnGap : columns.m_Pitch;
    }
}
} // namespace Tovra

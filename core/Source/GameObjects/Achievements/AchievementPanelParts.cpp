/*
 * Helpers for panels that display achievements: they turn a progress fraction into a step count,
 * switch containers and widgets to match, and announce the change. Objects and widgets arrive as
 * references that are locked for the length of a call, and one that no longer resolves is skipped.
 * Nothing is kept between calls, so a panel passes its whole state each time.
 */
#include "core/Source/GameObjects/Achievements/AchievementPanelParts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra::AchievementPanel
{
bool IsLive(const CHierarchyObject& panel)
{
    const CHierarchy* hierarchy = panel.GetHierarchyPtr();
    return hierarchy != nullptr && !hierarchy->IsDataOnly();
}

int32_t ProgressCount(float progress, int32_t steps)
{
    // The clamp comes before the cast, because casting a double outside the int range is
    // undefined. With 10 steps, 0.25 gives 2.5 + 0.5 = 3 and 0.24 gives 2.4 + 0.5, cut to 2.
    const double count = std::trunc(static_cast<double>(progress * static_cast<float>(steps)) + 0.5);
    // Only a NaN differs from itself; it would pass through the clamp unchanged and reach the
    // cast.
    if (!(count == count))
        return 0;
    return static_cast<int32_t>(std::clamp(count, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

void ShowContent(const reference_ptr<CHierarchyObject2D>& locked, const reference_ptr<CHierarchyObject2D>& unlocked,
                 bool isUnlocked)
{
    const std::shared_ptr<CHierarchyObject2D> lockedContent = locked.lock();
    const std::shared_ptr<CHierarchyObject2D> unlockedContent = unlocked.lock();
    if (isUnlocked)
    {
        if (unlockedContent)
            unlockedContent->Show();
        if (lockedContent)
            lockedContent->Hide();
    }
    else
    {
        if (unlockedContent)
            unlockedContent->Hide();
        if (lockedContent)
            lockedContent->Show();
    }
}

void ShowVisualizations(const std::vector<reference_ptr<CWidget>>& visualizations, int64_t count,
                        bool progressive)
{
    std::vector<std::shared_ptr<CWidget>> shown;
    std::vector<std::shared_ptr<CWidget>> hidden;
    for (size_t i = 0; i < visualizations.size(); ++i)
    {
        std::shared_ptr<CWidget> widget = visualizations[i].lock();
        if (!widget)
            continue;
        const auto index = static_cast<int64_t>(i);
        // With four widgets and a count of 2, progressive shows 0, 1 and 2, otherwise just 2.
        // Since indices start at 0, a progressive count of 0 still shows the first widget, and a
        // negative count shows none.
        std::vector<std::shared_ptr<CWidget>>& set = index == count || (progressive && index <= count) ? shown : hidden;
        if (std::find(set.begin(), set.end(), widget) == set.end())
            set.push_back(std::move(widget));
    }
    for (const std::shared_ptr<CWidget>& widget : hidden)
    {
        // A widget listed at both a shown and a hidden place is left out here, so it does not
        // flicker off and on again.
        if (std::find(shown.begin(), shown.end(), widget) == shown.end())
            widget->SetVisible(false);
    }
    for (const std::shared_ptr<CWidget>& widget : shown)
        widget->SetVisible(true);
}

void AddProgressFontText(const reference_ptr<CLabel>& label,
                         std::vector<std::pair<std::string, std::string>>& collector)
{
    if (std::shared_ptr<CLabel> progressLabel = label.lock())
        collector.emplace_back(progressLabel->GetFontName(), kProgressGlyphs);
}

void RaiseProgressChanged(CHierarchyObject& panel)
{
    panel.FireTrigger(kProgressChangedEvent);
    panel.FireActions(kProgressChangedEvent);
}

void RegisterProgressChangedEvent(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The action list and the trigger share one name, which is how RaiseProgressChanged reaches
    // both.
    type->AddField(SetFieldFlags(CreateField("Events", kProgressChangedEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddTrigger(CreateTrigger<>(kProgressChangedEvent));
}
} // namespace Tovra::AchievementPanel

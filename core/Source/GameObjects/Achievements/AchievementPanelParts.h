#pragma once
// What the achievement panels share: the guard that keeps hierarchies loaded only for inspection untouched,
// the locked and unlocked containers, the row of progress visualisations, the progress label's glyphs and
// the "OnProgressChanged" event, raised as a trigger and then as an action list.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"

namespace Tovra
{
class CClassTypeInfo;
class CHierarchyObject;
class CHierarchyObject2D;
class CLabel;
class CWidget;

namespace AchievementPanel
{
inline constexpr const char* kProgressChangedEvent = "OnProgressChanged";
// Every character a progress label of the form "3/10" can show.
inline constexpr const char* kProgressGlyphs = "0123456789/";

// False when the panel is in no hierarchy, or in one loaded only to inspect its content.
bool IsLive(const CHierarchyObject& panel);
// The integer part of progress x steps + 0.5, kept within the int range (a NaN counts as 0).
int32_t ProgressCount(float progress, int32_t steps);
// Shows the unlocked container and hides the locked one, or the other way round; each raises "OnShow" or
// "OnHide" only when its visibility changes.
void ShowContent(const reference_ptr<CHierarchyObject2D>& locked, const reference_ptr<CHierarchyObject2D>& unlocked,
                 bool isUnlocked);
// Visualisation i is shown when i is the count, or up to the count when progressive; a widget listed twice
// stays visible when one of its places is shown.
void ShowVisualizations(const std::vector<reference_ptr<CWidget>>& visualizations, int64_t count,
                        bool progressive);
void AddProgressFontText(const reference_ptr<CLabel>& label,
                         std::vector<std::pair<std::string, std::string>>& collector);
void RaiseProgressChanged(CHierarchyObject& panel);
// The trigger and the action list of "OnProgressChanged".
void RegisterProgressChangedEvent(const std::shared_ptr<CClassTypeInfo>& type);
} // namespace AchievementPanel
} // namespace Tovra

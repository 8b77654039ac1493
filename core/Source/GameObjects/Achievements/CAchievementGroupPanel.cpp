/*
 * Recounts the listed achievements from scratch on each refresh and hands the result to whichever
 * widgets are assigned. Creating and loading the panel refresh the display only, whereas entering
 * the location or becoming visible also compares the achievements with the progress stored for
 * this panel and raises one event for all that are new. Both steps do nothing when
 * AchievementPanel::IsLive refuses the panel.
 */
#include "core/Source/GameObjects/Achievements/CAchievementGroupPanel.h"

#include <cstdio>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Achievements/AchievementPanelParts.h"
#include "core/Source/GameObjects/Achievements/CAchievement.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CProgressBar.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CAchievementGroupPanel, 0)

bool CAchievementGroupPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Achievements", &CAchievementGroupPanel::m_Achievements)) |
        FieldDescription("Select an achievement objects to be presented by this object.");
    type->AddField(CreateField("", "Locked Content", &CAchievementGroupPanel::m_LockedContent)) |
        FieldDescription("The container used to display the Achievement when it is not unlocked.");
    type->AddField(CreateField("", "Unlocked Content", &CAchievementGroupPanel::m_UnlockedContent)) |
        FieldDescription("The container used to display the Achievement when it is unlocked.");
    type->AddField(CreateField("", "Progress Bar", &CAchievementGroupPanel::m_ProgressBar)) |
        FieldDescription("Progress bar to indicate Achievement progress.");
    type->AddField(CreateField("", "Progress Label", &CAchievementGroupPanel::m_ProgressLabel)) |
        FieldDescription("A label to indicate achievement progress as a numerical progress.");
    type->AddField(CreateField("", "Progress Visualizations", &CAchievementGroupPanel::m_ProgressVisualizations));
    type->AddField(
        CreateField("", "Progressive Visualization", &CAchievementGroupPanel::m_ProgressiveVisualization));
    type->AddFunction(CreateFunction("CheckProgressChange", &CAchievementGroupPanel::CheckProgressChange));
    AchievementPanel::RegisterProgressChangedEvent(type);
    return true;
}

void CAchievementGroupPanel::GenerateList()
{
    if (!AchievementPanel::IsLive(*this))
        return;
    // A hidden entry, even a completed one, counts neither as listed nor as completed.
    auto counted = static_cast<uint32_t>(m_Achievements.size());
    uint32_t completed = 0;
    for (const reference_ptr<CAchievement>& entry : m_Achievements)
    {
        // An entry that cannot be locked leaves the total as well, just like a hidden one.
        std::shared_ptr<CAchievement> achievement = entry.lock();
        if (!achievement || achievement->IsHidden())
            --counted;
        else if (achievement->IsCompleted())
            ++completed;
    }
    // Three of eight give 0.375. With nothing to count the guard avoids a division by zero and
    // gives 0, so an empty or wholly hidden list shows "0/0" and the locked state. Equal counts
    // divide to exactly 1, which the >= 1.0f test below relies on.
    const float fraction = counted != 0 ? static_cast<float>(completed) / static_cast<float>(counted) : 0.0f;
    if (std::shared_ptr<CProgressBar> bar = m_ProgressBar.lock())
        bar->SetValue(fraction);
    if (std::shared_ptr<CLabel> label = m_ProgressLabel.lock())
    {
        char text[32];
        // Two 32-bit counts take at most 10 digits each; with the slash and the terminator that is
        // 22 of the 32 characters.
        std::snprintf(text, sizeof(text), "%u/%u", completed, counted);
        label->SetTextKey(text);
    }
    AchievementPanel::ShowContent(m_LockedContent, m_UnlockedContent, fraction >= 1.0f);
    AchievementPanel::ShowVisualizations(m_ProgressVisualizations, completed, m_ProgressiveVisualization);
}

void CAchievementGroupPanel::CheckProgressChange()
{
    if (!AchievementPanel::IsLive(*this))
        return;
    bool changed = false;
    std::shared_ptr<CRttiClass> self = GetSelf();
    for (const reference_ptr<CAchievement>& entry : m_Achievements)
    {
        std::shared_ptr<CAchievement> achievement = entry.lock();
        if (!achievement || achievement->IsHidden())
            continue;
        const int32_t done = achievement->IsCompleted() ? 1 : 0;
        // Starts at 0, so an achievement counts as not yet seen unless the call fills in something
        // else. Only the step from 0 to 1 is news.
        int32_t stored = 0;
        achievement->GetStoredProgress(self, stored);
        if (done > stored)
        {
            achievement->StoreProgress(self, done);
            changed = true;
        }
    }
    // Raised after the loop, once the new completions are stored: three at once give one event.
    if (changed)
        AchievementPanel::RaiseProgressChanged(*this);
}

void CAchievementGroupPanel::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CWidget::GatherFontTexts(collector);
    AchievementPanel::AddProgressFontText(m_ProgressLabel, collector);
}

void CAchievementGroupPanel::EnterLocation()
{
    CWidget::EnterLocation();
    // While hidden, the panel stores nothing as seen; OnVisibilityChange does both steps once it
    // shows.
    if (!IsVisible())
        return;
    // Refreshed before the check, so that a handler of the event finds the widgets showing the new
    // count.
    GenerateList();
    CheckProgressChange();
}

void CAchievementGroupPanel::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    // When loading, the first refresh is left to OnLoad, which runs it after the base class has
    // loaded.
    if (!loading)
        GenerateList();
}

void CAchievementGroupPanel::OnLoad()
{
    CWidget::OnLoad();
    GenerateList();
}

void CAchievementGroupPanel::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    if (!IsVisible())
        return;
    GenerateList();
    CheckProgressChange();
}
} // namespace Tovra

/*
 * Reads the state of one achievement anew on each refresh and passes it to the assigned widgets.
 * Entering the location or becoming visible goes through RefreshSoon, which refreshes at once and
 * sets a countdown that RefreshRenderState works off, one refresh per call. A refresh runs
 * GenerateList before CheckProgressChange; both get the achievement from PresentedAchievement and
 * do nothing when it returns null. StorePost stands apart from this path and takes the reference
 * directly.
 */
#include "core/Source/GameObjects/Achievements/CAchievementItemPanel.h"

#include <algorithm>
#include <cstdio>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Achievements/AchievementPanelParts.h"
#include "core/Source/GameObjects/Achievements/CAchievement.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CProgressBar.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CAchievementItemPanel, 0)

namespace
{
// Refreshes that follow the immediate one, so a single RefreshSoon leads to three in all.
constexpr int32_t kRefreshFrames = 2;
} // namespace

bool CAchievementItemPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Achievement", &CAchievementItemPanel::m_Achievement)) |
        FieldDescription("Select an achievement object to be presented by this object.");
    type->AddField(CreateField("", "Locked Content", &CAchievementItemPanel::m_LockedContent)) |
        FieldDescription("The container used to display the Achievement when it is not unlocked.");
    type->AddField(CreateField("", "Unlocked Content", &CAchievementItemPanel::m_UnlockedContent)) |
        FieldDescription("The container used to display the Achievement when it is unlocked.");
    type->AddField(CreateField("", "Progress Bar", &CAchievementItemPanel::m_ProgressBar)) |
        FieldDescription("Progress bar to indicate Achievement progress.");
    type->AddField(CreateField("", "Progress Max Value", &CAchievementItemPanel::m_ProgressMaxValue)) |
        FieldDescription("Maximum value to calculate numerical progress.");
    type->AddField(CreateField("", "Progress Label", &CAchievementItemPanel::m_ProgressLabel)) |
        FieldDescription("A label to indicate achievement progress as a numerical progress.");
    type->AddField(CreateField("", "Was Posted Icon", &CAchievementItemPanel::m_WasPostedIcon)) |
        FieldDescription("A reference to an image that indicates that the achievement has been posted.");
    type->AddField(CreateField("", "Progress Visualizations", &CAchievementItemPanel::m_ProgressVisualizations));
    type->AddField(
        CreateField("", "Progressive Visualization", &CAchievementItemPanel::m_ProgressiveVisualization));
    type->AddFunction(CreateFunction("GenerateList", &CAchievementItemPanel::GenerateList));
    AchievementPanel::RegisterProgressChangedEvent(type);
    return true;
}

std::shared_ptr<CAchievement> CAchievementItemPanel::GetAchievement() const
{
    return m_Achievement.lock();
}

// The live test comes first so that a panel that is not live returns null quietly; the error is
// logged for a live panel whose reference cannot be locked.
std::shared_ptr<CAchievement> CAchievementItemPanel::PresentedAchievement() const
{
    if (!AchievementPanel::IsLive(*this))
        return nullptr;
    std::shared_ptr<CAchievement> achievement = m_Achievement.lock();
    if (!achievement)
        TV_LOG_ERROR(0, "No target achievement selected for presentation: %s", GetPath().c_str());
    return achievement;
}

void CAchievementItemPanel::GenerateList()
{
    std::shared_ptr<CAchievement> achievement = PresentedAchievement();
    if (!achievement)
        return;
    if (achievement->IsHidden())
    {
        // Returns before the other widgets are touched, so they keep what they last showed. Once
        // the achievement is no longer hidden, a later refresh brings the panel back through
        // SetVisible(true).
        SetVisible(false);
        return;
    }
    SetVisible(true);
    const int32_t count = AchievementPanel::ProgressCount(achievement->GetProgress(), m_ProgressMaxValue);
    if (std::shared_ptr<CProgressBar> bar = m_ProgressBar.lock())
        bar->SetValue(achievement->GetProgress());
    if (std::shared_ptr<CLabel> label = m_ProgressLabel.lock())
    {
        char text[32];
        // A signed 32-bit number takes at most 11 characters, so 24 of the 32 are enough with the
        // slash and the terminator.
        std::snprintf(text, sizeof(text), "%d/%d", count, m_ProgressMaxValue);
        label->SetTextKey(text);
    }
    AchievementPanel::ShowContent(m_LockedContent, m_UnlockedContent, achievement->IsCompleted());
    if (std::shared_ptr<CHierarchyObject2D> icon = m_WasPostedIcon.lock())
    {
        if (achievement->GetWasPosted() > 0)
            icon->Show();
        else
            icon->Hide();
    }
    AchievementPanel::ShowVisualizations(m_ProgressVisualizations, count, m_ProgressiveVisualization);
}

void CAchievementItemPanel::CheckProgressChange()
{
    std::shared_ptr<CAchievement> achievement = PresentedAchievement();
    if (!achievement)
        return;
    // A maximum left at its default of 0 is raised to 1 here, so that progress is still measured
    // on a scale other than 0. The label in GenerateList uses the maximum as it was set.
    const int32_t count = AchievementPanel::ProgressCount(achievement->GetProgress(), std::max(m_ProgressMaxValue, 1));
    int32_t stored = 0;
    std::shared_ptr<CRttiClass> self = GetSelf();
    achievement->GetStoredProgress(self, stored);
    // The stored count is not lowered when progress falls: with 5 stored, a drop to 2 and a climb
    // back to 5 raise nothing, and 6 raises the event.
    if (count <= stored)
        return;
    // Stored before the event is raised, so that a handler leading back here compares against the
    // new count.
    achievement->StoreProgress(self, count);
    AchievementPanel::RaiseProgressChanged(*this);
}

bool CAchievementItemPanel::StorePost()
{
    // Locks the reference itself, because PresentedAchievement would return null for a panel that
    // is not live.
    std::shared_ptr<CAchievement> achievement = m_Achievement.lock();
    if (!achievement)
    {
        TV_LOG_ERROR(0, "Error storing post information to Achievement in panel");
        return false;
    }
    achievement->AddWasPosted(2);
    // Shown at once instead of waiting for GenerateList, which decides on the same icon by
    // GetWasPosted.
    if (std::shared_ptr<CHierarchyObject2D> icon = m_WasPostedIcon.lock())
        icon->Show();
    return true;
}

void CAchievementItemPanel::RefreshSoon()
{
    // A further call starts the countdown again instead of adding to it.
    m_RefreshCountdown = kRefreshFrames;
    GenerateList();
    CheckProgressChange();
}

void CAchievementItemPanel::RefreshRenderState()
{
    CWidget::RefreshRenderState();
    if (m_RefreshCountdown <= 0)
        return;
    // Counted down before the refresh, so that a RefreshSoon reached from within it keeps its full
    // countdown.
    --m_RefreshCountdown;
    GenerateList();
    CheckProgressChange();
}

void CAchievementItemPanel::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CWidget::GatherFontTexts(collector);
    AchievementPanel::AddProgressFontText(m_ProgressLabel, collector);
}

void CAchievementItemPanel::EnterLocation()
{
    CWidget::EnterLocation();
    if (IsVisible())
        RefreshSoon();
}

void CAchievementItemPanel::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    if (IsVisible())
        RefreshSoon();
}
} // namespace Tovra

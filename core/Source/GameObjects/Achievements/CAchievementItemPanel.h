#pragma once
// The widget that presents one achievement on an achievements page: it shows or hides itself, switches a
// locked and an unlocked container, drives a progress bar and a "3/10" label, shows a mark once the
// achievement was posted, switches a row of visualisations by the progress count, and raises
// "OnProgressChanged" when the count rose since this very panel last presented it. It owns none of the
// widgets it drives; content points it at them.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CAchievement;
class CLabel;
class CProgressBar;

class CAchievementItemPanel : public CWidget
{
    TV_RTTI_CLASS(CAchievementItemPanel, CWidget)

public:
    // Brings everything the panel drives up to date with the achievement.
    void GenerateList();
    // Raises "OnProgressChanged" when the progress count is above the count this panel stored last.
    void CheckProgressChange();
    // Marks the achievement as posted and shows the posted icon; false without an achievement. Works in
    // every hierarchy, since a post is made outside the play.
    virtual bool StorePost();

    std::shared_ptr<CAchievement> GetAchievement() const;

    void RefreshRenderState() override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    void EnterLocation() override;
    void OnVisibilityChange() override;

protected:
    // Refreshes now and on each of the next two frames, while the panel's widgets settle.
    void RefreshSoon();

    reference_ptr<CAchievement> m_Achievement;

private:
    // The achievement to show; empty (and said so) without one, and empty in a data-only hierarchy.
    std::shared_ptr<CAchievement> PresentedAchievement() const;

    reference_ptr<CHierarchyObject2D> m_LockedContent;
    reference_ptr<CHierarchyObject2D> m_UnlockedContent;
    reference_ptr<CProgressBar> m_ProgressBar;
    int32_t m_ProgressMaxValue = 0;
    reference_ptr<CLabel> m_ProgressLabel;
    reference_ptr<CHierarchyObject2D> m_WasPostedIcon;
    std::vector<reference_ptr<CWidget>> m_ProgressVisualizations;
    bool m_ProgressiveVisualization = false;

    int32_t m_RefreshCountdown = 0;
};
} // namespace Tovra

#pragma once
// The widget that presents a list of achievements as one overall progress: how many of the listed
// achievements that are not hidden are completed, as a bar, a "3/8" label, a locked and an unlocked
// container and a row of visualisations; it raises "OnProgressChanged" when one of them was completed since
// this panel last looked.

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

class CAchievementGroupPanel : public CWidget
{
    TV_RTTI_CLASS(CAchievementGroupPanel, CWidget)

public:
    // Brings the bar, the label, the containers and the visualisations up to date.
    void GenerateList();
    // Raises "OnProgressChanged" once when any listed achievement was completed since this panel stored it.
    void CheckProgressChange();

    const std::vector<reference_ptr<CAchievement>>& GetAchievements() const { return m_Achievements; }

    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    void EnterLocation() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnVisibilityChange() override;

private:
    std::vector<reference_ptr<CAchievement>> m_Achievements;
    reference_ptr<CHierarchyObject2D> m_LockedContent;
    reference_ptr<CHierarchyObject2D> m_UnlockedContent;
    reference_ptr<CProgressBar> m_ProgressBar;
    reference_ptr<CLabel> m_ProgressLabel;
    std::vector<reference_ptr<CWidget>> m_ProgressVisualizations;
    bool m_ProgressiveVisualization = false;
};
} // namespace Tovra

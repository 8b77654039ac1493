#pragma once
// A panel that spaces a list of widgets evenly inside itself, down its height or across its width, with equal
// gaps before, between and after them. Only visible widgets take space, so showing or hiding the container
// spaces again what is visible then; the editor's "Distribute" button does it on demand.

#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CWidgetContainer : public CPanel
{
    TV_RTTI_CLASS(CWidgetContainer, CPanel)

public:
    // "Distribution Align": 1 stacks the widgets down the container; any other value lays them across.
    static constexpr int32_t kAlignVertical = 1;

    void Distribute();

    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;

    std::vector<reference_ptr<CWidget>> m_Widgets;
    int32_t m_DistributionAlign = 0;
};
} // namespace Tovra

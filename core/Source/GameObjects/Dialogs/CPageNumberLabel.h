#pragma once
// A label that shows the current page of a page container, optionally with a divider and the page count
// ("2 / 5"); it follows every finished page fade of the container and every entry of its location.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CLabel.h"

namespace Tovra
{
class CPageContainer;

class CPageNumberLabel : public CDynamicLabel
{
    TV_RTTI_CLASS(CPageNumberLabel, CDynamicLabel)

public:
    // "Page Container", or, while that is unset, the nearest container above the label.
    std::shared_ptr<CPageContainer> FindPageContainer() const;
    void UpdatePageNumber();

    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    void EnterLocation() override;
    void OnLoad() override;

private:
    reference_ptr<CPageContainer> m_PageContainer;
    bool m_DisplayPageCount = false;
    std::string m_Divider = " / ";
};
} // namespace Tovra

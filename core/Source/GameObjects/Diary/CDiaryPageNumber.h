#pragma once
// A label inside a diary tab that shows the tab's current page number, optionally with a divider and the
// page count ("3 / 12"); it can number single pages or either page of a two-page spread. Its tab refreshes
// it whenever the page changes.

#include <cstdint>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CLabel.h"

namespace Tovra
{
class CDiaryTab;

class CDiaryPageNumber : public CLabel
{
    TV_RTTI_CLASS(CDiaryPageNumber, CLabel)

public:
    // The number kinds of "Page number type": the left and right page of a spread, a single page; any
    // other value shows the index counted from 0.
    static constexpr int32_t kLeftPage = 0;
    static constexpr int32_t kRightPage = 1;
    static constexpr int32_t kSinglePage = 2;

    // Recomputes the text from the tab's page; a label outside any tab keeps its text.
    void UpdateText();
    void FindTab();

    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;

private:
    reference_ptr<CDiaryTab> m_Tab;
    int32_t m_PageNumberType = kLeftPage;
    bool m_DisplayPageCount = false;
    std::string m_DividerString = " / ";
};
} // namespace Tovra

/*
 * Turns the zero-based page index of the enclosing diary tab into label text. UpdateText finds the
 * tab on demand through FindTab, keeps it in m_Tab, works out the number for the chosen kind and
 * hands the string to SetTextKey.
 */
#include "core/Source/GameObjects/Diary/CDiaryPageNumber.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Diary/CDiaryTab.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDiaryPageNumber, 0)

bool CDiaryPageNumber::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Page number type", &CDiaryPageNumber::m_PageNumberType)) | FieldFlags(0x40) |
        FieldDescription("Select a the type of the page number.");
    type->AddField(CreateField("", "Display Page Count", &CDiaryPageNumber::m_DisplayPageCount)) |
        FieldDescription("If set to true, label will add page count to displayed information. \nFormat: "
                         "PageNumber / PageCount");
    type->AddField(CreateField("", "Divider String", &CDiaryPageNumber::m_DividerString)) |
        FieldDescription("Custom divider string used when displaying PageCount.\n Default: ' / '  ");
    return true;
}

void CDiaryPageNumber::FindTab()
{
    m_Tab = reference_ptr<CDiaryTab>(DynamicCast<CDiaryTab>(FindAncestorOfType(CDiaryTab::GetStaticTypeInfoPtr())));
}

void CDiaryPageNumber::UpdateText()
{
    if (!m_Tab.lock())
        FindTab();
    std::shared_ptr<CDiaryTab> tab = m_Tab.lock();
    if (!tab)
        return;
    // A tab without a current page reports -1, which is shown like the first page, and an empty
    // tab counts as one page.
    const int32_t index = std::max(tab->GetCurrentPage(), 0);
    const int32_t count = std::max(tab->GetPageCount(), 1);
    int32_t number = index;
    int32_t shownCount = count;
    switch (m_PageNumberType)
    {
    case kLeftPage:
        // Each index stands for a spread of two pages: index 2 of 5 gives 5 on the left, 6 on the
        // right and a count of 10.
        number = 2 * index + 1;
        shownCount = 2 * count;
        break;
    case kRightPage:
        number = 2 * index + 2;
        shownCount = 2 * count;
        break;
    case kSinglePage: number = index + 1; break;
    default: break;
    }
    std::string text = std::to_string(number);
    if (m_DisplayPageCount)
        text += m_DividerString + std::to_string(shownCount);
    SetTextKey(text);
}

void CDiaryPageNumber::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CLabel::GatherFontTexts(collector);
    // The number is known only at run time, so all digits are listed; a custom divider may hold
    // other characters and is added on its own.
    collector.emplace_back(GetFontName(), "0123456789 /");
    collector.emplace_back(GetFontName(), m_DividerString);
}
} // namespace Tovra

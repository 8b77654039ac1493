/*
 * Shows a page container's current page number as a label's text, followed by the page count when
 * that is switched on. OnLoad connects the container's "OnShowNewPage" trigger to
 * UpdatePageNumber, so the text follows page fades without polling. Loading and entering a
 * location refresh it directly as well. The label keeps no page number of its own: each update
 * finds the container and asks it again.
 */
#include "core/Source/GameObjects/Dialogs/CPageNumberLabel.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Dialogs/CPageContainer.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
bool CPageNumberLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Page Container", &CPageNumberLabel::m_PageContainer));
    type->AddField(CreateField("", "Display Page Count", &CPageNumberLabel::m_DisplayPageCount)) |
        FieldDescription("If set to true, label will add page count to displayed information. \n"
                         "Format: PageNumber / PageCount");
    type->AddField(CreateField("", "Divider string", &CPageNumberLabel::m_Divider)) |
        FieldDescription("Custom divider string used when displaying PageCount.\n Default: ' / '  ");
    type->AddFunction(CreateFunction("UpdatePageNumber", &CPageNumberLabel::UpdatePageNumber));
    return true;
}

std::shared_ptr<CPageContainer> CPageNumberLabel::FindPageContainer() const
{
    return Tovra::FindPageContainer(*this, m_PageContainer);
}

void CPageNumberLabel::UpdatePageNumber()
{
    std::shared_ptr<CPageContainer> container = FindPageContainer();
    // Without a container the label keeps the text it has.
    if (!container)
        return;
    std::string text = std::to_string(container->GetCurrentPage());
    // With six children, the last a common page, and the second showing, this gives "2 / 5" with
    // the default divider. The number is 0 while the container finds no visible page.
    if (m_DisplayPageCount)
        text += m_Divider + std::to_string(container->GetPageCount());
    // Composed digits are no dictionary key and show as they are.
    SetTextKey(text);
}

void CPageNumberLabel::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CDynamicLabel::GatherFontTexts(collector);
    // The numbers are composed at run time, so every digit is listed for the font up front. The
    // divider goes in separately because a custom one may hold other characters.
    collector.emplace_back(GetFontName(), "0123456789 /");
    collector.emplace_back(GetFontName(), m_Divider);
}

void CPageNumberLabel::EnterLocation()
{
    CDynamicLabel::EnterLocation();
    UpdatePageNumber();
}

void CPageNumberLabel::OnLoad()
{
    CDynamicLabel::OnLoad();
    const CHierarchy* hierarchy = GetHierarchyPtr();
    if (hierarchy != nullptr && hierarchy->IsDataOnly())
        return;
    if (std::shared_ptr<CPageContainer> container = FindPageContainer())
    {
        // Connected by name, so the function must stay registered under exactly this one; a unique
        // connect adds no second call if loading repeats.
        if (!container->ConnectUniqueTriggerTo("OnShowNewPage", this, "UpdatePageNumber", false))
            TV_LOG_ERROR(0, "%s: cannot follow the pages of %s", GetPath().c_str(), container->GetPath().c_str());
    }
    // The trigger comes only with a finished page fade, so the first text has to be set here.
    UpdatePageNumber();
}
} // namespace Tovra

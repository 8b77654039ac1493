/*
 * Keeps the unlocked flag of pages and page contents in step with their visibility, and passes an
 * unlock upwards. A content unlocks its page, the page reports to the nearest tab above it, and
 * the tab takes over from there. Flags and page numbers are written through the property system
 * rather than straight into the members.
 */
#include "core/Source/GameObjects/Diary/CDiaryPage.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/GameObjects/Diary/CDiaryTab.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/RTTI/IProperty.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDiaryPage, 0)
TV_RTTI_IMPLEMENT(CDiaryPageContent, 0)

namespace
{
// Asks for the hierarchy's creation flag; an object without a hierarchy counts as not having it.
// When the flag is set, the OnLoad methods below leave visibility as it was loaded, so locked
// items are not hidden.
bool IsLoadedForReport(const CHierarchyObject& object)
{
    std::shared_ptr<CHierarchy> hierarchy = object.GetHierarchy();
    return hierarchy && hierarchy->GetCreationFlag1();
}

// Does nothing when the object has no property of that name, so the string must match the one
// given in RegisterMembers.
void SetThroughProperty(CRttiClass& object, const char* field, bool value)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(field))
        property->SetValue(value);
}
} // namespace

bool CDiaryPage::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "unlocked", &CDiaryPage::m_Unlocked)) |
        FieldDescription("Indicates a page, which is unlocked in the diary.");
    type->AddField(CreateField("", "page_number", &CDiaryPage::m_PageNumber)) | FieldFlags(0x1);
    type->AddTrigger(CreateTrigger<>("OnHidePage"));
    return true;
}

bool CDiaryPageContent::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "unlocked", &CDiaryPageContent::m_Unlocked)) |
        FieldDescription("Indicates content, which is unlocked in the diary.");
    return true;
}

void CDiaryPage::OnLoad()
{
    CWidget::OnLoad();
    if (!IsLoadedForReport(*this))
        SetVisible(m_Unlocked);
}

void CDiaryPage::SetPageNumber(int32_t number)
{
    if (std::shared_ptr<IProperty> property = GetPropertyByName("page_number"))
        property->SetValue(number);
}

std::shared_ptr<CDiaryTab> CDiaryPage::GetParentTab() const
{
    return DynamicCast<CDiaryTab>(FindAncestorOfType(CDiaryTab::GetStaticTypeInfoPtr()));
}

void CDiaryPage::ShowInTab()
{
    if (std::shared_ptr<CDiaryTab> tab = GetParentTab())
        tab->ShowPage(reference_ptr<CDiaryPage>(GetSelfAs<CDiaryPage>()));
}

void CDiaryPage::Unlock(const std::shared_ptr<CRttiClass>& /*unlocker*/)
{
    if (!IsVisible())
        SetVisible(true);
    SetThroughProperty(*this, "unlocked", true);
    // The tab is told last, when the page is already visible and marked unlocked. Unlocking a page
    // again reports again, which is how a further content on an open page reaches the tab.
    if (std::shared_ptr<CDiaryTab> tab = GetParentTab())
        tab->OnContentChanged(reference_ptr<CDiaryPage>(GetSelfAs<CDiaryPage>()));
}

void CDiaryPageContent::OnLoad()
{
    CWidget::OnLoad();
    if (!IsLoadedForReport(*this))
        SetVisibleProperty(m_Unlocked);
}

void CDiaryPageContent::SetVisibleProperty(bool visible)
{
    SetVisible(visible);
}

std::shared_ptr<CDiaryPage> CDiaryPageContent::GetParentPage() const
{
    return DynamicCast<CDiaryPage>(FindAncestorOfType(CDiaryPage::GetStaticTypeInfoPtr()));
}

void CDiaryPageContent::Unlock()
{
    // The content is marked and shown before its page is unlocked, so it is in place by the time
    // the tab hears of the change. A content outside any page is still revealed, but nobody is
    // told.
    SetThroughProperty(*this, "unlocked", true);
    SetVisibleProperty(true);
    if (std::shared_ptr<CDiaryPage> page = GetParentPage())
        page->Unlock(GetSelf());
}
} // namespace Tovra

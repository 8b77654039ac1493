#include "core/Source/GameObjects/Diary/CDiary.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDiaryButton, 0)
TV_RTTI_IMPLEMENT(CDiary, 0)
TV_RTTI_IMPLEMENT(CDiaryPage, 0)
TV_RTTI_IMPLEMENT(CDiaryPageContent, 0)
TV_RTTI_IMPLEMENT(CDiaryTab, 0)
TV_RTTI_IMPLEMENT(CDiaryObjective, 0)
TV_RTTI_IMPLEMENT(CDiaryObjectiveStyle, 0)
TV_RTTI_IMPLEMENT(CDiaryPageGenerator, 0)

std::weak_ptr<CDiary> CDiary::s_Instance;

namespace
{
void AddDiaryEventList(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
}

void PlayDiarySound(const CHierarchyObject& object, const char* sound)
{
    if (std::shared_ptr<IHierarchyProject> project = object.GetProject())
        project->PlayGameSound(sound);
}
} // namespace

void CDiaryButton::HideDiary()
{
    FireActions("OnDiaryHide");
    if (std::shared_ptr<CDiary> diary = CDiary::GetInstance())
        diary->Hide();
}

void CDiaryButton::OpenDiary()
{
    FireActions("OnDiaryShow");
    m_Open = true;
    if (std::shared_ptr<CDiary> diary = CDiary::GetInstance())
        diary->Show();
    PlayDiarySound(*this, "Diary open");
}

void CDiaryButton::CloseDiary()
{
    FireActions("OnDiaryHide");
    if (std::shared_ptr<CDiary> diary = CDiary::GetInstance())
        diary->Hide();
    PlayDiarySound(*this, "Diary close");
    m_Open = false;
}

void CDiary::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    s_Instance = GetSelfAs<CDiary>();
}

void CDiary::Destroy()
{
    if (s_Instance.lock().get() == this)
        s_Instance.reset();
    CWidget::Destroy();
}

void CDiary::ShowTab(const std::shared_ptr<CDiaryTab>& tab)
{
    for (CHierarchyObject* child : GetChildren())
    {
        if (child != tab.get() && child->IsKindOf(CDiaryTab::GetStaticTypeInfoPtr()))
            static_cast<CDiaryTab*>(child)->Hide();
    }
    if (!tab)
        return;
    color full = tab->GetColor();
    full.a = 1.0f;
    tab->SetColor(full);
    tab->CWidget::Show();
}

void CDiaryPageContent::Unlock()
{
    m_Unlocked = true;
    CWidget::Show();
    for (CHierarchyObject* walk = GetParentPtr(); walk != nullptr; walk = walk->GetParentPtr())
    {
        if (walk->IsKindOf(CDiaryPage::GetStaticTypeInfoPtr()))
        {
            static_cast<CDiaryPage*>(walk)->OnEntryUnlocked();
            break;
        }
    }
}

std::shared_ptr<CDiary> CDiaryTab::GetDiary() const
{
    for (CHierarchyObject* walk = GetParentPtr(); walk != nullptr; walk = walk->GetParentPtr())
    {
        if (walk->IsKindOf(CDiary::GetStaticTypeInfoPtr()))
            return walk->GetSelfAs<CDiary>();
    }
    return nullptr;
}

// A tab outside any diary is shown on its own: there is no diary to ask.
void CDiaryTab::Show()
{
    if (std::shared_ptr<CDiary> diary = GetDiary())
        diary->ShowTab(GetSelfAs<CDiaryTab>());
    else
        CWidget::Show();
}

std::vector<std::shared_ptr<CDiaryPage>> CDiaryTab::GetPages() const
{
    std::vector<std::shared_ptr<CDiaryPage>> pages;
    for (CHierarchyObject* child : GetChildren())
    {
        if (child->IsKindOf(CDiaryPage::GetStaticTypeInfoPtr()))
            pages.push_back(child->GetSelfAs<CDiaryPage>());
    }
    return pages;
}

int32_t CDiaryTab::GetPageCount() const
{
    int32_t count = 0;
    for (CHierarchyObject* child : GetChildren())
        count += child->IsKindOf(CDiaryPage::GetStaticTypeInfoPtr()) ? 1 : 0;
    return count;
}

void CDiaryTab::SwitchPages()
{
    const std::vector<std::shared_ptr<CDiaryPage>> pages = GetPages();
    const auto count = static_cast<int32_t>(pages.size());
    if (m_CurrentPage < 0 || m_CurrentPage >= count)
    {
        TV_LOG_ERROR(1, "Diary encountered strange error! Actual page %i, page count %i", m_CurrentPage, count);
        return;
    }
    for (int32_t index = 0; index < count; ++index)
    {
        if (index == m_CurrentPage)
            pages[static_cast<size_t>(index)]->Show();
        else
            pages[static_cast<size_t>(index)]->Hide();
    }
    if (m_CurrentPage == 0)
        FireActions("OnFirstPageReached");
    if (m_CurrentPage == count - 1)
        FireActions("OnLastPageReached");
}

void CDiaryTab::ShowNextPage()
{
    if (m_CurrentPage == 0)
        FireActions("OnFirstPageLeaved");
    ++m_CurrentPage;
    SwitchPages();
}

void CDiaryTab::ShowPreviousPage()
{
    if (m_CurrentPage == GetPageCount() - 1)
        FireActions("OnLastPageLeaved");
    --m_CurrentPage;
    SwitchPages();
}

void CDiaryPageGenerator::OnObjectiveAdded(const std::shared_ptr<CDiaryObjective>& objective)
{
    if (!objective)
        return;
    objective->SetState(1);
    m_LaidOut.push_back(objective);
    FireActions("OnObjectiveAdded");
}

void CDiaryPageGenerator::OnObjectiveCompleted(const std::shared_ptr<CDiaryObjective>& objective)
{
    if (!objective)
        return;
    objective->SetState(2);
    FireActions("OnObjectiveCompleted");
}

bool CDiaryPageGenerator::GetSettingFont(EFontSetting setting, std::string& font) const
{
    if (setting == kAddedObjectiveLabel)
    {
        std::shared_ptr<CLabel> label = m_AddedObjectiveLabel.lock();
        if (!label)
            return false;
        font = label->GetFontName();
        return true;
    }
    const reference_ptr<CDiaryObjectiveStyle>* style = nullptr;
    switch (setting)
    {
    case kActiveTitleFont:
        style = &m_ActiveTitleStyle;
        break;
    case kInactiveTitleFont:
        style = &m_InactiveTitleStyle;
        break;
    case kActiveDescriptionFont:
        style = &m_ActiveDescriptionStyle;
        break;
    default:
        style = &m_InactiveDescriptionStyle;
        break;
    }
    std::shared_ptr<CDiaryObjectiveStyle> resolved = style->lock();
    if (!resolved)
        return false;
    font = resolved->GetFontName();
    return true;
}

void CDiaryPageGenerator::SetStyle(EFontSetting setting, const std::shared_ptr<CDiaryObjectiveStyle>& style)
{
    reference_ptr<CDiaryObjectiveStyle> reference(style);
    switch (setting)
    {
    case kActiveTitleFont:
        m_ActiveTitleStyle = reference;
        break;
    case kInactiveTitleFont:
        m_InactiveTitleStyle = reference;
        break;
    case kActiveDescriptionFont:
        m_ActiveDescriptionStyle = reference;
        break;
    case kInactiveDescriptionFont:
        m_InactiveDescriptionStyle = reference;
        break;
    default:
        break;
    }
}

void CDiaryPageGenerator::SetAddedObjectiveLabel(const std::shared_ptr<CLabel>& label)
{
    m_AddedObjectiveLabel = reference_ptr<CLabel>(label);
}

bool CDiaryButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Opening scenario", &CDiaryButton::m_OpeningScenario));
    type->AddField(CreateField("", "Closing scenario", &CDiaryButton::m_ClosingScenario));
    AddDiaryEventList(type, "OnDiaryHide");
    AddDiaryEventList(type, "OnDiaryShow");
    return true;
}

bool CDiary::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Diary button", &CDiary::m_DiaryButton));
    return true;
}

bool CDiaryPage::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CDiaryPageContent::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "unlocked", &CDiaryPageContent::m_Unlocked));
    return true;
}

bool CDiaryTab::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Current page", &CDiaryTab::m_CurrentPage));
    for (const char* name : {"OnFirstPageReached", "OnLastPageReached", "OnFirstPageLeaved", "OnLastPageLeaved"})
        AddDiaryEventList(type, name);
    type->AddFunction(CreateFunctionDef("SwitchPages", &CDiaryTab::SwitchPages));
    type->AddFunction(CreateFunctionDef("ShowNextPage", &CDiaryTab::ShowNextPage));
    type->AddFunction(CreateFunctionDef("ShowPreviousPage", &CDiaryTab::ShowPreviousPage));
    return true;
}

bool CDiaryObjective::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Stan zadania", &CDiaryObjective::m_State));
    type->AddField(CreateField("", "Title", &CDiaryObjective::m_Title)) | FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Description", &CDiaryObjective::m_Description)) | FieldFlags(kFieldLocalized);
    return true;
}

bool CDiaryObjectiveStyle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Font", &CDiaryObjectiveStyle::m_FontName));
    return true;
}

bool CDiaryPageGenerator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Active title font style", &CDiaryPageGenerator::m_ActiveTitleStyle));
    type->AddField(CreateField("", "Inactive title font style", &CDiaryPageGenerator::m_InactiveTitleStyle));
    type->AddField(CreateField("", "Active desc font style", &CDiaryPageGenerator::m_ActiveDescriptionStyle));
    type->AddField(CreateField("", "Inactive desc font style", &CDiaryPageGenerator::m_InactiveDescriptionStyle));
    type->AddField(CreateField("", "Added objective label", &CDiaryPageGenerator::m_AddedObjectiveLabel));
    AddDiaryEventList(type, "OnObjectiveAdded");
    AddDiaryEventList(type, "OnObjectiveCompleted");
    return true;
}
} // namespace Tovra

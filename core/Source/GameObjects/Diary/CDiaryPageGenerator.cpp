#include "core/Source/GameObjects/Diary/CDiaryPageGenerator.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Widgets/CLabel.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDiaryObjective, 0)
TV_RTTI_IMPLEMENT(CDiaryObjectiveStyle, 0)
TV_RTTI_IMPLEMENT(CDiaryPageGenerator, 0)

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

void CDiaryPageGenerator::ShowPage(int32_t page, int32_t /*previous*/)
{
    m_CurrentPage = page;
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
    for (const char* name : {"OnObjectiveAdded", "OnObjectiveCompleted"})
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}
} // namespace Tovra

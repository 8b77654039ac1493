#include "core/Source/GameObjects/Diary/CDiary.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Objects/CScenario.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDiaryButton, 0)
TV_RTTI_IMPLEMENT(CDiary, 0)
TV_RTTI_IMPLEMENT(CDiaryTab, 0)
TV_RTTI_IMPLEMENT(CDiaryObjective, 0)

std::weak_ptr<CDiary> CDiary::s_Instance;

void CDiaryButton::HideDiary()
{
    FireActions("OnDiaryHide");
    if (std::shared_ptr<CDiary> diary = CDiary::GetInstance())
        diary->Hide();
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

bool CDiaryButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Opening scenario", &CDiaryButton::m_OpeningScenario));
    type->AddField(CreateField("", "Closing scenario", &CDiaryButton::m_ClosingScenario));
    type->AddField(SetFieldFlags(CreateField("Events", "OnDiaryHide"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

bool CDiary::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Diary button", &CDiary::m_DiaryButton));
    return true;
}

bool CDiaryTab::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CDiaryObjective::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Stan zadania", &CDiaryObjective::m_State));
    return true;
}
} // namespace Tovra

/*
 * Tells whether one diary tab can be seen, by resolving the referenced tab at each check and then
 * asking both the tab and the diary above it.
 */
#include "core/Source/GameObjects/Conditions/IsDiaryTabOpenCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Diary/CDiary.h"
#include "core/Source/GameObjects/Diary/CDiaryTab.h"
#include "core/Source/Objects/CScenario.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsDiaryTabOpenCondition, 0)

bool CIsDiaryTabOpenCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Diary Tab", &CIsDiaryTabOpenCondition::m_DiaryTab));
    return true;
}

void CIsDiaryTabOpenCondition::SetDiaryTab(const std::shared_ptr<CDiaryTab>& target)
{
    m_DiaryTab = reference_ptr<CDiaryTab>(target);
}

bool CIsDiaryTabOpenCondition::CheckCondition()
{
    std::shared_ptr<CDiaryTab> tab = m_DiaryTab.lock();
    if (!tab)
        return false;
    // The cast gives null when the tab's direct parent is no diary, and the condition then answers
    // false; a diary further up is not searched for.
    std::shared_ptr<CDiary> diary = DynamicCast<CDiary>(tab->GetParent());
    return diary && diary->IsShown() && tab->IsVisible();
}
} // namespace Tovra

/*
 * Asks a referenced diary whether it is shown at the moment of the check.
 */
#include "core/Source/GameObjects/Conditions/IsDiaryOpenCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Diary/CDiary.h"
#include "core/Source/Objects/CScenario.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsDiaryOpenCondition, 0)

bool CIsDiaryOpenCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Diary", &CIsDiaryOpenCondition::m_Diary));
    return true;
}

void CIsDiaryOpenCondition::SetDiary(const std::shared_ptr<CDiary>& target)
{
    m_Diary = reference_ptr<CDiary>(target);
}

bool CIsDiaryOpenCondition::CheckCondition()
{
    std::shared_ptr<CDiary> diary = m_Diary.lock();
    // A missing diary counts as closed: the raw answer is false, and a reversed condition is
    // fulfilled.
    return diary && diary->IsShown();
}
} // namespace Tovra

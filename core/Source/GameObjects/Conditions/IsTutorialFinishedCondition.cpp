/*
 * Resolves the referenced tutorial at each check and passes on its own finished state, without
 * looking at whether it is visible.
 */
#include "core/Source/GameObjects/Conditions/IsTutorialFinishedCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CTutorialObject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsTutorialFinishedCondition, 0)

bool CIsTutorialFinishedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Tutorial", &CIsTutorialFinishedCondition::m_Tutorial));
    return true;
}

void CIsTutorialFinishedCondition::SetTutorial(const std::shared_ptr<CTutorialObject>& target)
{
    m_Tutorial = reference_ptr<CTutorialObject>(target);
}

bool CIsTutorialFinishedCondition::CheckCondition()
{
    std::shared_ptr<CTutorialObject> tutorial = m_Tutorial.lock();
    // No tutorial counts as not finished, and since this is plain false, a reversed condition
    // without a target is fulfilled.
    return tutorial && tutorial->IsTutorialFinished();
}
} // namespace Tovra

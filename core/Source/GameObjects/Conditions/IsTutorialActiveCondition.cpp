/*
 * Resolves the referenced tutorial at each check and answers from its visibility, so the result
 * follows the tutorial as it is shown and hidden.
 */
#include "core/Source/GameObjects/Conditions/IsTutorialActiveCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CTutorialObject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsTutorialActiveCondition, 0)

bool CIsTutorialActiveCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Tutorial", &CIsTutorialActiveCondition::m_Tutorial));
    return true;
}

void CIsTutorialActiveCondition::SetTutorial(const std::shared_ptr<CTutorialObject>& target)
{
    m_Tutorial = reference_ptr<CTutorialObject>(target);
}

bool CIsTutorialActiveCondition::CheckCondition()
{
    std::shared_ptr<CTutorialObject> tutorial = m_Tutorial.lock();
    // No tutorial gives false, not the flag, so a reversed condition without a target is
    // fulfilled.
    return tutorial && tutorial->IsVisible();
}
} // namespace Tovra

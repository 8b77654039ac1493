/*
 * Compares the definition of the selected inventory instance with the configured one, and
 * separately reports whether the condition marks its action as game progression.
 */
#include "core/Source/GameObjects/Conditions/IsItemPickedV2Condition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Items/CItemV2.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsItemPickedV2Condition, 0)

bool CIsItemPickedV2Condition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Item Definition", &CIsItemPickedV2Condition::m_Definition));
    type->AddField(CreateField("", "Not GPA", &CIsItemPickedV2Condition::m_NotGpa));
    return true;
}

void CIsItemPickedV2Condition::SetDefinition(const std::shared_ptr<CItemV2Def>& definition)
{
    m_Definition = reference_ptr<CItemV2Def>(definition);
}

bool CIsItemPickedV2Condition::CheckCondition()
{
    std::shared_ptr<CItemV2Def> definition = m_Definition.lock();
    if (!definition)
        return IsReversed();
    std::shared_ptr<CItemV2Instance> instance = CItemV2Inventory::GetSelectedInstance();
    // With nothing selected, the flag makes the condition unfulfilled even when reversed; a
    // reversed one needs some other item to be held.
    if (!instance)
        return IsReversed();
    return instance->GetDefinition() == definition;
}

uint32_t CIsItemPickedV2Condition::GetGameProgressionStatus()
{
    if (m_NotGpa)
        return kMakesNoGameProgression;
    // A reversed condition or one without a definition gives 0, claiming neither progression nor
    // the lack of it.
    return m_Definition.lock() && !IsReversed() ? kMakesGameProgression : 0;
}
} // namespace Tovra

/*
 * Asks a referenced collectible whether it is completed, and takes that as collected.
 */
#include "core/Source/GameObjects/Conditions/IsCollectibleCollectedCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Achievements/CCollectible.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsCollectibleCollectedCondition, 0)

bool CIsCollectibleCollectedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        CreateField("", "Target Collectible", &CIsCollectibleCollectedCondition::m_TargetCollectible)) |
        FieldDescription("");
    return true;
}

void CIsCollectibleCollectedCondition::SetTargetCollectible(const std::shared_ptr<CCollectible>& target)
{
    m_TargetCollectible = reference_ptr<CCollectible>(target);
}

bool CIsCollectibleCollectedCondition::CheckCondition()
{
    std::shared_ptr<CCollectible> collectible = m_TargetCollectible.lock();
    // The null check comes first, so a missing collectible is not asked and counts as not
    // collected. A reversed condition is therefore fulfilled while its target is empty.
    return collectible && collectible->IsCompleted();
}
} // namespace Tovra

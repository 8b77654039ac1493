/*
 * Holds a reference to one collectible and supplies the raw test on it; owners get the answer,
 * with Reverse applied, from the inherited IsFulfilled.
 */
#pragma once
// Whether a collectible has been collected.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CCollectible;

class CIsCollectibleCollectedCondition : public CCondition
{
    TV_RTTI_CLASS(CIsCollectibleCollectedCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetTargetCollectible(const std::shared_ptr<CCollectible>& target);

private:
    reference_ptr<CCollectible> m_TargetCollectible;
};
} // namespace Tovra

/*
 * Declares a condition that depends on one tutorial and keeps no result between checks.
 */
#pragma once
// Whether a tutorial is showing.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CTutorialObject;

class CIsTutorialActiveCondition : public CCondition
{
    TV_RTTI_CLASS(CIsTutorialActiveCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetTutorial(const std::shared_ptr<CTutorialObject>& target);

private:
    // May resolve to null, which a check treats as not showing.
    reference_ptr<CTutorialObject> m_Tutorial;
};
} // namespace Tovra

/*
 * Declares a condition that depends on one tutorial and stores no finished state of its own.
 */
#pragma once
// Whether a tutorial has been finished.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CTutorialObject;

class CIsTutorialFinishedCondition : public CCondition
{
    TV_RTTI_CLASS(CIsTutorialFinishedCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetTutorial(const std::shared_ptr<CTutorialObject>& target);

private:
    // May resolve to null, which a check treats as not finished.
    reference_ptr<CTutorialObject> m_Tutorial;
};
} // namespace Tovra

#pragma once
// Whether a hidden-object scene is passed: all its items found, and it is not the scene being played.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CHOInstance;

class CHOPassedCondition : public CCondition
{
    TV_RTTI_CLASS(CHOPassedCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetHoInstance(const std::shared_ptr<CHOInstance>& target);

private:
    reference_ptr<CHOInstance> m_HoInstance;
};
} // namespace Tovra

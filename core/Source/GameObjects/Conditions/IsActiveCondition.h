#pragma once
// Whether the player can use a widget now. A game object inside a closed zoom is judged as if its zoom were
// shown.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CWidget;

class CIsActiveCondition : public CCondition
{
    TV_RTTI_CLASS(CIsActiveCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetTarget(const std::shared_ptr<CWidget>& target);

private:
    reference_ptr<CWidget> m_Target;
};
} // namespace Tovra

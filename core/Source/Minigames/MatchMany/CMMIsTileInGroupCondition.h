#pragma once
// True when the gem on the chosen tile of a match-many board could go with a click: it stands in a group of
// at least three gems. Content gates tutorial steps on it.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CMMTile;

class CMMIsTileInGroupCondition : public CCondition
{
    TV_RTTI_CLASS(CMMIsTileInGroupCondition, CCondition)

public:
    bool CheckCondition() override;

private:
    reference_ptr<CMMTile> m_TargetTile;
};
} // namespace Tovra

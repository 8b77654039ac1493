#pragma once
// Whether the player has been in a location: its scene was entered at least once.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CProject_Location;

class CIsLocationVisitedCondition : public CCondition
{
    TV_RTTI_CLASS(CIsLocationVisitedCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetLocation(const std::shared_ptr<CProject_Location>& target);

private:
    reference_ptr<CProject_Location> m_Location;
};
} // namespace Tovra

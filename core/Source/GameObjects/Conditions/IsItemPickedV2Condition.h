#pragma once
// Whether the player holds an instance of the item definition of the second item system. Unless marked
// "Not GPA" it makes its action a game-progression action.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CItemV2Def;

class CIsItemPickedV2Condition : public CCondition
{
    TV_RTTI_CLASS(CIsItemPickedV2Condition, CCondition)

public:
    bool CheckCondition() override;
    uint32_t GetGameProgressionStatus() override;
    void SetDefinition(const std::shared_ptr<CItemV2Def>& definition);

private:
    reference_ptr<CItemV2Def> m_Definition;
    bool m_NotGpa = false;
};
} // namespace Tovra

#pragma once
// A branch: its conditions do not gate it but choose between "On True Actions" and "On False Actions".
// In a dry run the statuses of those same conditions still decide whether it counts as game progress.

#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CIfElseAction : public CActionLogic
{
    TV_RTTI_CLASS(CIfElseAction, CActionLogic)

public:
    bool CheckConditions() override { return true; }
    bool IsGameProgressionAction() override { return false; }
    bool DoFakeFireAction() override { return DoFireAction(); }

protected:
    bool DoFireAction() override;
};
} // namespace Tovra

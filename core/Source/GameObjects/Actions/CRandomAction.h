#pragma once
// Fires one entry of "Actions" picked at random; a pick whose own conditions refuse is not replaced.

#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CRandomAction : public CActionLogic
{
    TV_RTTI_CLASS(CRandomAction, CActionLogic)

protected:
    bool DoFireAction() override;
};
} // namespace Tovra

#pragma once
// Fires its nested list "Actions" as one step of the list it sits in; its own conditions gate the whole
// group. It answers true whatever the list did.

#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CGroupAction : public CActionLogic
{
    TV_RTTI_CLASS(CGroupAction, CActionLogic)

public:
    bool DoFakeFireAction() override { return DoFireAction(); }

protected:
    bool DoFireAction() override;
};
} // namespace Tovra

#pragma once
// Fires a custom action's list by reference; in a dry run it passes the dry run on, so the once-only mark
// stays unused.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CCustomAction;

class CTriggerAction : public CActionLogic
{
    TV_RTTI_CLASS(CTriggerAction, CActionLogic)

public:
    bool DoFakeFireAction() override { return DoFireAction(); }
    void SetCustomAction(const std::shared_ptr<CCustomAction>& action);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CCustomAction> m_CustomAction;
};
} // namespace Tovra

#pragma once
// Uses a switcher as if the player had clicked it: a location switcher goes to its target, a zoom
// switcher opens its zoom. Content moves the player on with it (a timer's "OnTimer" list, a scenario's
// "OnEnd" list). It counts as game progress whenever its target exists.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CSwitchAction : public CActionLogic
{
    TV_RTTI_CLASS(CSwitchAction, CActionLogic)

public:
    bool IsGameProgressionAction() override;
    void SetTarget(const std::shared_ptr<CHierarchyObject>& target)
    {
        m_Target = reference_ptr<CHierarchyObject>(target);
    }
    void SetAllowSwitchOnSave(bool allow) { m_AllowSwitchOnSave = allow; }

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CHierarchyObject> m_Target;
    bool m_AllowSwitchOnSave = false;
};
} // namespace Tovra

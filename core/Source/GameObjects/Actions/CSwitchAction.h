#pragma once
// The action that uses a switcher as if the player had clicked it: content moves the player on with it
// (a timer's "OnTimer" list, a scenario's "OnEnd" list).

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "Include/RTTI/Reference.h"

namespace Tovra
{
class CSwitchAction : public CActionLogic
{
    TV_RTTI_CLASS(CSwitchAction, CActionLogic)

public:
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

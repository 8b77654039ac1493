#include "core/Source/GameObjects/Actions/CSwitchAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSwitchAction, kClassActionLogic)

bool CSwitchAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CSwitchAction::m_Target));
    type->AddField(CreateField("", "Allow Switch On Save", &CSwitchAction::m_AllowSwitchOnSave));
    return true;
}

bool CSwitchAction::IsGameProgressionAction()
{
    return m_Target.lock() != nullptr;
}

// A zoom switcher opens its zoom when the zooms come; until then only location switchers switch.
bool CSwitchAction::DoFireAction()
{
    std::shared_ptr<CHierarchySwitcher> switcher = DynamicCast<CHierarchySwitcher>(m_Target.lock());
    if (!switcher)
        return false;
    switcher->SwitchToTarget();
    if (m_AllowSwitchOnSave)
        switcher->MarkActionSwitch();
    return true;
}
} // namespace Tovra

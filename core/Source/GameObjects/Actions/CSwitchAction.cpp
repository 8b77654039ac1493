/*
 * Fires a switcher chosen by reference and picks the call by the target's actual type. The target
 * is held as a plain hierarchy object, so the type is checked at each fire.
 */
#include "core/Source/GameObjects/Actions/CSwitchAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"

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

// A location switcher switches as if used; a zoom switcher opens its zoom; any other target does nothing.
bool CSwitchAction::DoFireAction()
{
    std::shared_ptr<CHierarchyObject> target = m_Target.lock();
    // Tested first, so a target that passes both casts is treated as a location switcher.
    std::shared_ptr<CHierarchySwitcher> switcher = DynamicCast<CHierarchySwitcher>(target);
    if (!switcher)
    {
        std::shared_ptr<CZoomSwitcher> zoom = DynamicCast<CZoomSwitcher>(target);
        if (zoom)
            zoom->OpenZoom();
        return zoom != nullptr;
    }
    switcher->SwitchToTarget();
    // Reached only on the location path: the flag has no effect on a zoom.
    if (m_AllowSwitchOnSave)
        switcher->MarkActionSwitch();
    return true;
}
} // namespace Tovra

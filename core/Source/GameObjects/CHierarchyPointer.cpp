/*
 * Keeps references to project hierarchies and switchers and resolves them when they are used. The
 * controller turns the two ends of a progress value into hierarchy switches and ignores everything
 * between them.
 */
#include "core/Source/GameObjects/CHierarchyPointer.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHierarchyPointer, 0)
TV_RTTI_IMPLEMENT(CHierarchySwitchController, 0)

bool CHierarchyPointer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CHierarchyPointer::m_Target));
    return true;
}

std::shared_ptr<CProject_Hierarchy> CHierarchyPointer::GetTarget() const
{
    return m_Target.lock();
}

void CHierarchyPointer::SetTarget(const std::shared_ptr<CProject_Hierarchy>& target)
{
    m_Target = reference_ptr<CProject_Hierarchy>(target);
}

bool CHierarchySwitchController::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Back Switcher", &CHierarchySwitchController::m_BackSwitcher));
    type->AddField(CreateField("", "Map Switcher", &CHierarchySwitchController::m_MapSwitcher));
    return true;
}

void CHierarchySwitchController::SetSwitchers(const std::shared_ptr<CHierarchySwitcher>& back,
                                              const std::shared_ptr<CHierarchySwitcher>& map)
{
    m_BackSwitcher = reference_ptr<CHierarchySwitcher>(back);
    m_MapSwitcher = reference_ptr<CHierarchySwitcher>(map);
}

void CHierarchySwitchController::ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>& /*target*/)
{
    std::shared_ptr<CHierarchySwitcher> switcher;
    // Values at or beyond an end count as that end, while 0.5, for instance, leaves the switcher
    // empty and nothing happens. The last end is not remembered, so each call made at an end asks
    // for the switch again.
    if (progress <= 0.0f)
        switcher = m_BackSwitcher.lock();
    else if (progress >= 1.0f)
        switcher = m_MapSwitcher.lock();
    // A switcher that was never set, or whose reference no longer resolves, is passed over without
    // effect.
    if (switcher)
        switcher->SwitchToTarget();
}
} // namespace Tovra

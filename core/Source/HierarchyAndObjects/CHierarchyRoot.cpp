/*
 * Drives the location events from two bits of m_BoolFields. The constructor arms the first-enter
 * bit, EnterLocation tests and updates both bits around its events, and RegisterMembers exposes
 * each bit as its own field. The trigger names registered there must stay equal to the strings
 * passed to FireEvent.
 */
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHierarchyRoot, 0)

CHierarchyRoot::CHierarchyRoot()
{
    m_BoolFields |= kFirstEnterBit;
}

const std::string& CHierarchyRoot::GetName() const
{
    if (m_pHierarchy != nullptr && !m_pHierarchy->GetName().empty())
        return m_pHierarchy->GetName();
    return CHierarchyObject::GetName();
}

void CHierarchyRoot::SetParent(CHierarchyObject* parent)
{
    if (parent != nullptr)
        TV_LOG_ERROR(1, "Root can't have parent!");
    CHierarchyObject::SetParent(parent);
}

void CHierarchyRoot::EnterLocation()
{
    FireEvent("OnEnterLocation");
    // The first-enter bit outlives the first entry and is cleared by the next one: the two bits go
    // from 0x1 to 0x3, then to 0x2.
    if (IsFirstEnterPassed())
    {
        m_BoolFields &= ~kFirstEnterBit;
        return;
    }
    FireEvent("OnFirstEnterLocation");
    m_BoolFields |= kFirstEnterPassedBit;
}

void CHierarchyRoot::LeaveLocation()
{
    FireEvent("OnLeaveLocation");
}

bool CHierarchyRoot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateFlagField("", "FirstEnter", &CHierarchyRoot::m_BoolFields, kFirstEnterBit));
    type->AddField(
        CreateFlagField("", "FirstEnterPassed", &CHierarchyRoot::m_BoolFields, kFirstEnterPassedBit));
    type->AddTrigger(CreateTrigger<>("OnLeaveLocation"));
    type->AddTrigger(CreateTrigger<>("OnEnterLocation"));
    type->AddTrigger(CreateTrigger<>("OnFirstEnterLocation"));
    return true;
}
} // namespace Tovra

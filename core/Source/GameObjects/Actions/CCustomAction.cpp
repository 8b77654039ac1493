/*
 * Runs a stored action list on request and, when it is set to run once, marks it as used so that
 * later calls fire nothing.
 */
#include "core/Source/GameObjects/Actions/CCustomAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCustomAction, 0)

bool CCustomAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("Events", "OnTrigger"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(CreateFlagField("", "Only Once", &CCustomAction::m_BoolFields, kOnceBit));
    type->AddField(CreateFlagField("", "Was executed", &CCustomAction::m_BoolFields, kExecutedBit));
    return true;
}

bool CCustomAction::Fire(bool dryRun)
{
    // Held for the firing: the list may destroy the custom action.
    std::shared_ptr<CCustomAction> keep = GetSelfAs<CCustomAction>();
    const bool fired = !(IsOnlyOnce() && WasExecuted()) && FireActions("OnTrigger");
    // Set whether or not an entry fired: one real call uses up a once-only list even when that
    // call returns false.
    if (!dryRun && IsOnlyOnce())
        m_BoolFields |= kExecutedBit;
    return fired;
}
} // namespace Tovra

/*
 * Collects the entries of "Actions" anew at each firing, picks one index and passes on that
 * entry's own result.
 */
#include "core/Source/GameObjects/Actions/CRandomAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRandomAction, kClassActionLogic)

bool CRandomAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("Events", "Actions"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

bool CRandomAction::DoFireAction()
{
    std::shared_ptr<CHierarchyObjectCollection> entries = CollectList("Events", "Actions");
    const uint32_t count = entries->GetCount();
    if (count == 0)
    {
        TV_LOG_ERROR(1, "%s: There is no random action!", GetPath().c_str());
        return false;
    }
    // The empty list has to be turned away above, since a remainder by zero is undefined. The cast
    // to unsigned keeps the index in range: with 3 entries, a random 7 picks index 1.
    const uint32_t index = static_cast<uint32_t>(NiloRand()) % count;
    std::shared_ptr<CActionLogic> pick = DynamicCast<CActionLogic>(entries->GetAt(index));
    // An entry that isn't an action gives null and answers false.
    return pick && pick->FireAction();
}
} // namespace Tovra

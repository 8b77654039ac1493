#include "core/Source/GameObjects/Actions/CGroupAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGroupAction, kClassActionLogic)

bool CGroupAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("Events", "Actions"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

bool CGroupAction::DoFireAction()
{
    FireActions("Actions");
    return true;
}
} // namespace Tovra

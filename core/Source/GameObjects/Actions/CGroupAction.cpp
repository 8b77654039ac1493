#include "core/Source/GameObjects/Actions/CGroupAction.h"

#include <string>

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
    // Built once: groups nest, and each level would make the name afresh at every firing.
    static const std::string s_Actions = "Actions";
    FireActions(s_Actions);
    return true;
}
} // namespace Tovra

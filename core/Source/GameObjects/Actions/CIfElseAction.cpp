/*
 * Tests its conditions when fired and runs one of two nested lists, answering true whichever was
 * chosen.
 */
#include "core/Source/GameObjects/Actions/CIfElseAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIfElseAction, kClassActionLogic)

bool CIfElseAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("Events", "On True Actions"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", "On False Actions"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

bool CIfElseAction::DoFireAction()
{
    // The qualified call is required: this class's own CheckConditions() takes no arguments and
    // hides the base overload, so the unqualified name would not compile.
    if (CHierarchyObject::CheckConditions("Conditions", IsAllRequired()))
        FireActions("On True Actions");
    else
        FireActions("On False Actions");
    return true;
}
} // namespace Tovra

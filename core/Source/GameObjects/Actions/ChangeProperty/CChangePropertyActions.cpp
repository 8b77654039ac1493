/*
 * Registers the five single-property actions, whose firing, target and value all come from the
 * shared template. Only rotation adds settings for editing its value.
 */
#include "core/Source/GameObjects/Actions/ChangeProperty/CChangePropertyActions.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CChangePropertyColorAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CChangePropertyPivotAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CChangePropertyPositionAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CChangePropertyRotationAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CChangePropertyScaleAction, kClassActionLogic)

bool CChangePropertyColorAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The template answers the field it made for the value, so a null here means that field was
    // not added.
    return RegisterSingleFields(type) != nullptr;
}

bool CChangePropertyPivotAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    return RegisterSingleFields(type) != nullptr;
}

bool CChangePropertyPositionAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    return RegisterSingleFields(type) != nullptr;
}

bool CChangePropertyRotationAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The precision and step attach to the returned value field, not to "Target".
    RegisterSingleFields(type) | FieldPrecision(2) | FieldStep(1.0f);
    return true;
}

bool CChangePropertyScaleAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    return RegisterSingleFields(type) != nullptr;
}
} // namespace Tovra

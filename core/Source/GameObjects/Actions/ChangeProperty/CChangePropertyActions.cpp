#include "core/Source/GameObjects/Actions/ChangeProperty/CChangePropertyActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Actions/ChangeProperty/ChangePropertyCommon.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CChangePropertyColorAction, kClassActionLogic)

bool CChangePropertyColorAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CChangePropertyColorAction::m_Target));
    type->AddField(CreateField("", "Value", &CChangePropertyColorAction::m_Value));
    return true;
}

void CChangePropertyColorAction::SetTarget(const std::shared_ptr<CHierarchyObject2D>& target)
{
    m_Target = reference_ptr<CHierarchyObject2D>(target);
}

bool CChangePropertyColorAction::DoFireAction()
{
    return ChangeProperty::SetOnTarget(m_Target, m_Value, &CHierarchyObject2D::SetColor);
}

TV_RTTI_IMPLEMENT(CChangePropertyPivotAction, kClassActionLogic)

bool CChangePropertyPivotAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CChangePropertyPivotAction::m_Target));
    type->AddField(CreateField("", "Value", &CChangePropertyPivotAction::m_Value));
    return true;
}

void CChangePropertyPivotAction::SetTarget(const std::shared_ptr<CHierarchyObject2D>& target)
{
    m_Target = reference_ptr<CHierarchyObject2D>(target);
}

bool CChangePropertyPivotAction::DoFireAction()
{
    return ChangeProperty::SetOnTarget(m_Target, m_Value, &CHierarchyObject2D::SetPivot);
}

TV_RTTI_IMPLEMENT(CChangePropertyPositionAction, kClassActionLogic)

bool CChangePropertyPositionAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CChangePropertyPositionAction::m_Target));
    type->AddField(CreateField("", "Value", &CChangePropertyPositionAction::m_Value));
    return true;
}

void CChangePropertyPositionAction::SetTarget(const std::shared_ptr<CHierarchyObject2D>& target)
{
    m_Target = reference_ptr<CHierarchyObject2D>(target);
}

bool CChangePropertyPositionAction::DoFireAction()
{
    return ChangeProperty::SetOnTarget(m_Target, m_Value, &CHierarchyObject2D::SetPosition);
}

TV_RTTI_IMPLEMENT(CChangePropertyRotationAction, kClassActionLogic)

bool CChangePropertyRotationAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CChangePropertyRotationAction::m_Target));
    type->AddField(CreateField("", "Value", &CChangePropertyRotationAction::m_Value)) | FieldPrecision(2) | FieldStep(1.0f);
    return true;
}

void CChangePropertyRotationAction::SetTarget(const std::shared_ptr<CHierarchyObject2D>& target)
{
    m_Target = reference_ptr<CHierarchyObject2D>(target);
}

bool CChangePropertyRotationAction::DoFireAction()
{
    return ChangeProperty::SetOnTarget(m_Target, m_Value, &CHierarchyObject2D::SetRotation);
}

TV_RTTI_IMPLEMENT(CChangePropertyScaleAction, kClassActionLogic)

bool CChangePropertyScaleAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CChangePropertyScaleAction::m_Target));
    type->AddField(CreateField("", "Value", &CChangePropertyScaleAction::m_Value));
    return true;
}

void CChangePropertyScaleAction::SetTarget(const std::shared_ptr<CHierarchyObject2D>& target)
{
    m_Target = reference_ptr<CHierarchyObject2D>(target);
}

bool CChangePropertyScaleAction::DoFireAction()
{
    return ChangeProperty::SetOnTarget(m_Target, m_Value, &CHierarchyObject2D::SetScale);
}

} // namespace Tovra

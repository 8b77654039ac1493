#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyRotationAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Actions/ChangeProperty/ChangePropertyCommon.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CChangeVectorPropertyRotationAction, kClassActionLogic)

std::shared_ptr<CClassField> CChangeVectorPropertyRotationAction::s_TargetsField;
std::shared_ptr<CClassField> CChangeVectorPropertyRotationAction::s_ValuesField;

bool CChangeVectorPropertyRotationAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_TargetsField = type->AddField(CreateVectorField("", "Targets", &CChangeVectorPropertyRotationAction::m_Targets));
    s_ValuesField = type->AddField(CreateVectorField("", "Values", &CChangeVectorPropertyRotationAction::m_Values)) | FieldPrecision(2) | FieldStep(1.0f);
    return true;
}

std::shared_ptr<CClassField> CChangeVectorPropertyRotationAction::FindLegacyField(const std::string& name, const std::string& groupPath,
                                                    bool& wholeValue)
{
    if (std::shared_ptr<CClassField> field = ChangeProperty::FindListLegacyField(name, s_TargetsField, s_ValuesField))
    {
        wholeValue = false;
        return field;
    }
    return CActionLogic::FindLegacyField(name, groupPath, wholeValue);
}

void CChangeVectorPropertyRotationAction::OnLoad()
{
    CActionLogic::OnLoad();
    if (!m_Values.empty())
        return;
    m_Values.push_back(1.0f);
    NotifyFieldChanged(s_ValuesField.get());
}

void CChangeVectorPropertyRotationAction::AddTarget(const std::shared_ptr<CHierarchyObject2D>& target)
{
    m_Targets.emplace_back(target);
}

bool CChangeVectorPropertyRotationAction::DoFireAction()
{
    return ChangeProperty::SetOnTargets(*this, m_Targets, m_Values, &CHierarchyObject2D::SetRotation);
}
} // namespace Tovra

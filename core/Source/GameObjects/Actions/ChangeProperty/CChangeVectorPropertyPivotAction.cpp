#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyPivotAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Actions/ChangeProperty/ChangePropertyCommon.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CChangeVectorPropertyPivotAction, kClassActionLogic)

std::shared_ptr<CClassField> CChangeVectorPropertyPivotAction::s_TargetsField;
std::shared_ptr<CClassField> CChangeVectorPropertyPivotAction::s_ValuesField;

bool CChangeVectorPropertyPivotAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_TargetsField = type->AddField(CreateVectorField("", "Targets", &CChangeVectorPropertyPivotAction::m_Targets));
    s_ValuesField = type->AddField(CreateVectorField("", "Values", &CChangeVectorPropertyPivotAction::m_Values));
    return true;
}

std::shared_ptr<CClassField> CChangeVectorPropertyPivotAction::FindLegacyField(const std::string& name, const std::string& groupPath,
                                                    bool& wholeValue)
{
    if (std::shared_ptr<CClassField> field = ChangeProperty::FindListLegacyField(name, s_TargetsField, s_ValuesField))
    {
        wholeValue = false;
        return field;
    }
    return CActionLogic::FindLegacyField(name, groupPath, wholeValue);
}

void CChangeVectorPropertyPivotAction::OnLoad()
{
    CActionLogic::OnLoad();
    if (!m_Values.empty())
        return;
    m_Values.push_back(vec2{0.0f, 0.0f});
    NotifyFieldChanged(s_ValuesField.get());
}

void CChangeVectorPropertyPivotAction::AddTarget(const std::shared_ptr<CHierarchyObject2D>& target)
{
    m_Targets.emplace_back(target);
}

bool CChangeVectorPropertyPivotAction::DoFireAction()
{
    return ChangeProperty::SetOnTargets(*this, m_Targets, m_Values, &CHierarchyObject2D::SetPivot);
}
} // namespace Tovra

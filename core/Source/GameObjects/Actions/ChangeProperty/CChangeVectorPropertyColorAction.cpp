#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyColorAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Actions/ChangeProperty/ChangePropertyCommon.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CChangeVectorPropertyColorAction, kClassActionLogic)

std::shared_ptr<CClassField> CChangeVectorPropertyColorAction::s_TargetsField;
std::shared_ptr<CClassField> CChangeVectorPropertyColorAction::s_ValuesField;

bool CChangeVectorPropertyColorAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_TargetsField = type->AddField(CreateVectorField("", "Targets", &CChangeVectorPropertyColorAction::m_Targets));
    s_ValuesField = type->AddField(CreateVectorField("", "Values", &CChangeVectorPropertyColorAction::m_Values));
    return true;
}

std::shared_ptr<CClassField> CChangeVectorPropertyColorAction::FindLegacyField(const std::string& name, const std::string& groupPath,
                                                    bool& wholeValue)
{
    if (std::shared_ptr<CClassField> field = ChangeProperty::FindListLegacyField(name, s_TargetsField, s_ValuesField))
    {
        wholeValue = false;
        return field;
    }
    return CActionLogic::FindLegacyField(name, groupPath, wholeValue);
}

void CChangeVectorPropertyColorAction::OnLoad()
{
    CActionLogic::OnLoad();
    if (!m_Values.empty())
        return;
    m_Values.push_back(color{1.0f, 1.0f, 1.0f, 1.0f});
    NotifyFieldChanged(s_ValuesField.get());
}

void CChangeVectorPropertyColorAction::AddTarget(const std::shared_ptr<CHierarchyObject2D>& target)
{
    m_Targets.emplace_back(target);
}

bool CChangeVectorPropertyColorAction::DoFireAction()
{
    return ChangeProperty::SetOnTargets(*this, m_Targets, m_Values, &CHierarchyObject2D::SetColor);
}
} // namespace Tovra

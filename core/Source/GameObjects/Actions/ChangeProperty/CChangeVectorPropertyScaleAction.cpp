#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyScaleAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Actions/ChangeProperty/ChangePropertyCommon.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CChangeVectorPropertyScaleAction, kClassActionLogic)

std::shared_ptr<CClassField> CChangeVectorPropertyScaleAction::s_TargetsField;
std::shared_ptr<CClassField> CChangeVectorPropertyScaleAction::s_ValuesField;

bool CChangeVectorPropertyScaleAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_TargetsField = type->AddField(CreateVectorField("", "Targets", &CChangeVectorPropertyScaleAction::m_Targets));
    s_ValuesField = type->AddField(CreateVectorField("", "Values", &CChangeVectorPropertyScaleAction::m_Values));
    return true;
}

std::shared_ptr<CClassField> CChangeVectorPropertyScaleAction::FindLegacyField(const std::string& name, const std::string& groupPath,
                                                    bool& wholeValue)
{
    if (std::shared_ptr<CClassField> field = ChangeProperty::FindListLegacyField(name, s_TargetsField, s_ValuesField))
    {
        wholeValue = false;
        return field;
    }
    return CActionLogic::FindLegacyField(name, groupPath, wholeValue);
}

void CChangeVectorPropertyScaleAction::OnLoad()
{
    CActionLogic::OnLoad();
    if (!m_Values.empty())
        return;
    m_Values.push_back(vec2{0.0f, 0.0f});
    NotifyFieldChanged(s_ValuesField.get());
}

void CChangeVectorPropertyScaleAction::AddTarget(const std::shared_ptr<CHierarchyObject2D>& target)
{
    m_Targets.emplace_back(target);
}

bool CChangeVectorPropertyScaleAction::DoFireAction()
{
    return ChangeProperty::SetOnTargets(*this, m_Targets, m_Values, &CHierarchyObject2D::SetScale);
}
} // namespace Tovra

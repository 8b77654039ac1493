#pragma once
// What the five list property-change actions share: target i takes value i, every target past the last
// value takes the last one. An unresolved target is reported and skipped, still using up its value. A loaded
// action always holds at least one value, the class's default. Each list class is this template bound to one
// setter of the 2-D object and registered under its own name.

#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Actions/ChangeProperty/ChangePropertyCommon.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"

namespace Tovra
{
// Derived supplies `static Value DefaultValue()`.
template <class Derived, class Value, auto Setter>
class CChangeVectorPropertyAction : public CActionLogic
{
public:
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& groupPath,
                                                 bool& wholeValue) override
    {
        if (std::shared_ptr<CClassField> field = ChangeProperty::FindListLegacyField(name, s_TargetsField, s_ValuesField))
        {
            wholeValue = false;
            return field;
        }
        return CActionLogic::FindLegacyField(name, groupPath, wholeValue);
    }

    void OnLoad() override
    {
        CActionLogic::OnLoad();
        if (!m_Values.empty())
            return;
        m_Values.push_back(Derived::DefaultValue());
        NotifyFieldChanged(s_ValuesField.get());
    }

    void AddTarget(const std::shared_ptr<CHierarchyObject2D>& target) { m_Targets.emplace_back(target); }
    std::vector<Value>& GetValues() { return m_Values; }
    const std::vector<reference_ptr<CHierarchyObject2D>>& GetTargets() const { return m_Targets; }

protected:
    static bool RegisterListFields(const std::shared_ptr<CClassTypeInfo>& type)
    {
        s_TargetsField = type->AddField(CreateVectorField("", "Targets", &CChangeVectorPropertyAction::m_Targets));
        s_ValuesField = type->AddField(CreateVectorField("", "Values", &CChangeVectorPropertyAction::m_Values));
        return true;
    }

    bool DoFireAction() override { return ChangeProperty::SetOnTargets(*this, m_Targets, m_Values, Setter); }

private:
    inline static std::shared_ptr<CClassField> s_TargetsField;
    inline static std::shared_ptr<CClassField> s_ValuesField;

    std::vector<reference_ptr<CHierarchyObject2D>> m_Targets;
    std::vector<Value> m_Values;
};
} // namespace Tovra

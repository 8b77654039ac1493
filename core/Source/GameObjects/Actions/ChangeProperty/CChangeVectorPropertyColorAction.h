#pragma once
// Sets the whole colour, alpha included of a list of 2-D objects at once: target i takes value i, every target past the last
// value takes the last one. An unresolved target is reported and skipped, still using up its value. A
// loaded action always holds at least one value.

#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CHierarchyObject2D;

class CChangeVectorPropertyColorAction : public CActionLogic
{
    TV_RTTI_CLASS(CChangeVectorPropertyColorAction, CActionLogic)

public:
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& groupPath,
                                                 bool& wholeValue) override;
    void OnLoad() override;
    void AddTarget(const std::shared_ptr<CHierarchyObject2D>& target);
    std::vector<color>& GetValues() { return m_Values; }
    const std::vector<reference_ptr<CHierarchyObject2D>>& GetTargets() const { return m_Targets; }

protected:
    bool DoFireAction() override;

private:
    static std::shared_ptr<CClassField> s_TargetsField;
    static std::shared_ptr<CClassField> s_ValuesField;

    std::vector<reference_ptr<CHierarchyObject2D>> m_Targets;
    std::vector<color> m_Values;
};
} // namespace Tovra

#include "core/Source/GameObjects/Conditions/VarCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/JSON/IJSONManager.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CVarCondition, 0)

bool CVarCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Var name", &CVarCondition::m_VarName)) |
        FieldDescription("Provide a name for the var in game.json to be checked.");
    type->AddField(CreateField("", "Check if var is set", &CVarCondition::m_CheckIfSet)) |
        FieldDescription("If marked variable is tested only for empty/not empty - ignores Value field");
    type->AddField(CreateField("", "Value", &CVarCondition::m_Value)) |
        FieldDescription("Variable value is compared with it.");
    return true;
}

bool CVarCondition::CheckCondition()
{
    // Without the store every variable reads empty.
    static const std::string kEmpty;
    std::shared_ptr<IJSONManager> store = SceneServices().m_JSONManager;
    const std::string& text = store ? store->GetValue(m_VarName) : kEmpty;
    if (m_CheckIfSet)
        return !text.empty();
    const bool value = !text.empty() && StringToBool(text);
    return value == m_Value;
}
} // namespace Tovra

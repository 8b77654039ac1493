#include "core/Source/GameObjects/Actions/CShowAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CShowAction, 0)

bool CShowAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateVectorField("", "Target", &CShowAction::m_Targets));
    return true;
}

void CShowAction::AddTarget(const std::shared_ptr<CWidget>& target)
{
    m_Targets.emplace_back(target);
}

std::vector<std::shared_ptr<CWidget>> CShowAction::CollectTargets()
{
    std::vector<std::shared_ptr<CWidget>> targets;
    bool named = false;
    for (const reference_ptr<CWidget>& reference : m_Targets)
    {
        if (reference.GetId().IsEmpty())
            continue;
        named = true;
        if (std::shared_ptr<CWidget> target = reference.lock())
            targets.push_back(target);
    }
    if (!named)
    {
        if (std::shared_ptr<CLogicObject> owner = FindOwner())
            targets.push_back(owner);
    }
    return targets;
}

bool CShowAction::IsGameProgressionAction()
{
    return !CollectTargets().empty();
}

bool CShowAction::DoFireAction()
{
    std::vector<std::shared_ptr<CWidget>> targets = CollectTargets();
    for (const std::shared_ptr<CWidget>& target : targets)
        target->SetVisible(true);
    return !targets.empty();
}
} // namespace Tovra

/*
 * Opens or closes a tool box when an action fires. Target and speed come either from the
 * registered fields or from SetTarget, and both ways write the same two members, so the last write
 * before firing counts.
 */
#include "core/Source/GameObjects/Actions/CToolBoxActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Widgets/CToolBox.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CShowToolBoxAction, 0)
TV_RTTI_IMPLEMENT(CHideToolBoxAction, 0)

void CShowToolBoxAction::SetTarget(const std::shared_ptr<CToolBox>& box, bool instant)
{
    // Replaces both settings together; a null box leaves no target, and firing then answers false.
    m_Target = reference_ptr<CToolBox>(box);
    m_Instant = instant;
}

bool CShowToolBoxAction::DoFireAction()
{
    const std::shared_ptr<CToolBox> box = m_Target.lock();
    // The second argument is fixed to false here and in the hide action; only the instant flag can
    // be set by content.
    return box && box->ShowToolBox(m_Instant, false);
}

bool CShowToolBoxAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target ToolBox", &CShowToolBoxAction::m_Target));
    type->AddField(CreateField("", "Instant", &CShowToolBoxAction::m_Instant));
    return true;
}

void CHideToolBoxAction::SetTarget(const std::shared_ptr<CToolBox>& box, bool instant)
{
    m_Target = reference_ptr<CToolBox>(box);
    m_Instant = instant;
}

bool CHideToolBoxAction::DoFireAction()
{
    const std::shared_ptr<CToolBox> box = m_Target.lock();
    return box && box->HideToolBox(m_Instant, false);
}

bool CHideToolBoxAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target ToolBox", &CHideToolBoxAction::m_Target));
    type->AddField(CreateField("", "Instant", &CHideToolBoxAction::m_Instant));
    return true;
}
} // namespace Tovra

/*
 * Starts whatever kind of cut-scene its target turns out to be. Firing tries the kinds in order: a
 * scenario is played between black bars, a switcher is told to switch, and either ends the firing
 * with true. Otherwise an invoker, a movie panel or both are started, and the answer is false.
 */
#include "core/Source/GameObjects/Actions/CInvokeCutsceneAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Cutscenes/CCutsceneInvoker.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CInvokeCutsceneAction, kClassActionLogic)

std::shared_ptr<CScenario> CInvokeCutsceneAction::GetTargetScenario() const
{
    return DynamicCast<CScenario>(m_Target.lock());
}

// An explicitly set movie wins; otherwise the target itself serves if it is a panel, so a lone
// movie needs only the target field.
std::shared_ptr<CPanel> CInvokeCutsceneAction::GetMoviePanel() const
{
    if (std::shared_ptr<CPanel> movie = m_Movie.lock())
        return movie;
    return DynamicCast<CPanel>(m_Target.lock());
}

bool CInvokeCutsceneAction::DoFireAction()
{
    // The target must resolve even when a separate movie is set; without it nothing plays.
    std::shared_ptr<CHierarchyObject> target = m_Target.lock();
    if (!target)
        return false;
    if (std::shared_ptr<CScenario> scenario = GetTargetScenario())
    {
        scenario->Play();
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        {
            hud->ShowBlackbars();
            // Unique: firing again must not hide the bars twice when the scenario ends.
            scenario->ConnectUniqueTriggerTo("OnEnd", hud.get(), "HideBlackbars");
        }
        return true;
    }
    if (std::shared_ptr<CHierarchySwitcher> switcher = DynamicCast<CHierarchySwitcher>(target))
    {
        switcher->SwitchToTarget();
        return true;
    }
    // There is no return here, so an invoker as target with a movie set starts both.
    if (std::shared_ptr<CCutsceneInvoker> invoker = DynamicCast<CCutsceneInvoker>(target))
        invoker->Start();
    if (std::shared_ptr<CPanel> movie = GetMoviePanel())
        movie->Play();
    // A started invoker or movie still answers false: the cut-scene runs on after the action.
    return false;
}

bool CInvokeCutsceneAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CInvokeCutsceneAction::m_Target));
    type->AddField(CreateField("", "Movie", &CInvokeCutsceneAction::m_Movie));
    type->AddField(
        CreateField("", "Treat as full screen element", &CInvokeCutsceneAction::m_FullScreenElement)) |
        FieldDescription("When selected, no objects behind object will render.");
    return true;
}
} // namespace Tovra

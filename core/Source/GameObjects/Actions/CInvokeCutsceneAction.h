#pragma once
// Starts a cut-scene: plays a scenario between the HUD's black bars (they go when the scenario ends), makes a
// switcher switch, or starts a cut-scene invoker and its movie panel. As a step of an invoker it only names
// the step's scenario and movie panel. A dry run starts nothing.

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "Include/RTTI/Reference.h"

namespace Tovra
{
class CPanel;
class CScenario;

class CInvokeCutsceneAction : public CActionLogic
{
    TV_RTTI_CLASS(CInvokeCutsceneAction, CActionLogic)

public:
    std::shared_ptr<CScenario> GetTargetScenario() const;
    std::shared_ptr<CPanel> GetMoviePanel() const;
    bool IsTreatedAsFullScreenElement() const { return m_FullScreenElement; }
    // Any live target counts: starting a cut-scene moves the game on.
    bool IsGameProgressionAction() override { return m_Target.lock() != nullptr; }
    void SetTarget(const std::shared_ptr<CHierarchyObject>& target)
    {
        m_Target = reference_ptr<CHierarchyObject>(target);
    }

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CHierarchyObject> m_Target;
    reference_ptr<CPanel> m_Movie;
    bool m_FullScreenElement = false;
};
} // namespace Tovra

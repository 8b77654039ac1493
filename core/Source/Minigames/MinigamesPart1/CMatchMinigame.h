#pragma once
// Find the pair: among the widgets under one root exactly one pair is the right one. The first tap marks an
// object (the select panel moves onto it, a sound, its selection effect); the second tap on the same object
// lets it go, on the other object of the pair finishes the game (when the success scenario ends, if there is
// one), on any other plays a copy of the failure scenario on each of the two.

#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CPanel;
class CScenario;
class CWidget;
struct SEventCallInfo;

class CMatchMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CMatchMinigame, CBaseMinigame)

public:
    // The name of the selection effect's copy under a selected object.
    static constexpr const char* kSelectEffectName = "__FANCY__SELECT__EFFECT__";
    // Where the select panel waits, out of sight, while no pair is open.
    static constexpr float kHiddenPanelCoordinate = -1000.0f;

    void SetObjectsRoot(const std::shared_ptr<CHierarchyObject>& root) { m_ObjectsRoot.Set(root); }
    void SetPair(const std::shared_ptr<CHierarchyObject2D>& first, const std::shared_ptr<CHierarchyObject2D>& second)
    {
        m_PairElement1.Set(first);
        m_PairElement2.Set(second);
    }
    std::shared_ptr<CWidget> GetSelected() const { return m_Selected.lock(); }

    void StartGame() override;
    void ResetGame() override;

    void ObjectSelected(const SEventCallInfo& info);
    void DelayedFinish() { FinishGame(); }

    // A private copy of the scenario under the minigame, driving the object, gone when it ends.
    void PlayScenarioOn(const std::shared_ptr<CScenario>& scenario, const std::shared_ptr<CHierarchyObject2D>& object);

private:
    void HideSelectPanel();

    reference_ptr<CHierarchyObject> m_ObjectsRoot;
    reference_ptr<CPanel> m_SelectPanel;
    reference_ptr<CPanel> m_SelectEffectPanel;
    reference_ptr<CScenario> m_ProperMatchScenario;
    reference_ptr<CScenario> m_WrongMatchScenario;
    std::string m_SelectSound;
    std::string m_ProperSelectSound;
    std::string m_WrongSelectSound;
    reference_ptr<CHierarchyObject2D> m_PairElement1;
    reference_ptr<CHierarchyObject2D> m_PairElement2;
    reference_ptr<CWidget> m_Selected;
};
} // namespace Tovra

#pragma once
// A tutorial step that teaches the diary's objectives list: at its first activation it takes the current
// objective among those the diary's page generator has laid out, makes its title label (and, when the
// generator switches descriptions too, its description label) the step's targets, gives the description the
// title's reactions, and keeps an arrow widget beside the title's right edge while it shows.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/HUD/CTutorialObject.h"

namespace Tovra
{
class CDiaryPageGenerator;

class CObjectiveTutorialObject : public CTutorialObject
{
    TV_RTTI_CLASS(CObjectiveTutorialObject, CTutorialObject)

public:
    void Update(float frameTime) override;
    void ActivateTutorial() override;
    // Puts the arrow "Offset" beyond the middle of the target's right edge, in the target's own rotation and
    // scale; nothing without either of them or with "Auto Move" off.
    void PlaceArrow();

    bool IsInitialised() const { return m_Init; }
    std::shared_ptr<CWidget> GetArrowTarget() const { return m_Target.lock(); }

private:
    void CopyFirstTargetReactions();

    reference_ptr<CDiaryPageGenerator> m_Generator;
    reference_ptr<CWidget> m_Arrow;
    vec2 m_Offset{25.0f, 0.0f};
    bool m_AutoMove = true;
    bool m_Init = false;
    reference_ptr<CWidget> m_Target;
};
} // namespace Tovra

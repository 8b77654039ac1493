#pragma once
// The action form of the flight object: fired from an event list, it flies its target to where the end
// object stands, straight or with a sideways sine swing. Content that must react to the arrival listens to
// the target's "OnFlightFinished".

#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CHierarchyObject2D;
class CObject2DFlight;

class CFlyToAction : public CActionLogic
{
    TV_RTTI_CLASS(CFlyToAction, CActionLogic)

public:
    // The path the target flies; straight here.
    virtual std::shared_ptr<CObject2DFlight> CreateFlightObject();

    reference_ptr<CHierarchyObject2D> m_Target;
    reference_ptr<CHierarchyObject2D> m_EndPosition;
    int32_t m_Type = 0;
    float m_TypeValue = 1.0f;
    bool m_AbsoluteFlight = true;

protected:
    // True when the flight was handed to the target (even one too short to start); false, after a log
    // line, when the target, the end object or the path is missing.
    bool DoFireAction() override;
};

class CFlyToSinAction : public CFlyToAction
{
    TV_RTTI_CLASS(CFlyToSinAction, CFlyToAction)

public:
    // A sine path; fewer than one repetition is logged and flown as it is (0 is a straight line).
    std::shared_ptr<CObject2DFlight> CreateFlightObject() override;

    float m_Amplitude = 10.0f;
    int32_t m_Repetitions = 1;
};
} // namespace Tovra

#pragma once
// A flight content can place in a hierarchy: it flies its target to the position its end object has when
// the flight starts, in a given time or at a given speed.

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CHierarchyObject2D;
class CObject2DFlight;

class CFlight : public CHierarchyObject
{
    TV_RTTI_CLASS(CFlight, CHierarchyObject)

public:
    // Starts the target's flight; when a listener and a function name are given, the function runs when the
    // flight ends. False when the target, the end object or the path is missing.
    virtual bool StartAnimation(const std::shared_ptr<CRttiClass>& listener, const std::string& functionName);
    // The path of the flight; straight here.
    virtual std::shared_ptr<CObject2DFlight> CreateFlightObject();

    reference_ptr<CHierarchyObject2D> m_Target;
    reference_ptr<CHierarchyObject2D> m_EndPosition;
    int32_t m_Type = 0;
    float m_TypeValue = 1.0f;
    bool m_AbsoluteFlight = true;
};
} // namespace Tovra

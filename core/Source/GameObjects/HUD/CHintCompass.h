#pragma once
// A panel on the HUD with an arrow that, after every hint, turns toward the object the hint is about, rests
// there for a while and then trembles a little until the next hint. Rotation 0 points the arrow up and a
// positive rotation turns it clockwise on the screen.

#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/HUD/SHintData.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CHintCompass : public CPanel
{
    TV_RTTI_CLASS(CHintCompass, CPanel)

public:
    // Starts a turn of the arrow toward the point (scene coordinates).
    virtual void PointAt(float x, float y);
    // Turns toward the hint's object; nothing when the hint has none to point at.
    virtual void PointAtHint(const std::shared_ptr<SHintData>& hint);
    // The object the compass points at for the hint: what the player should go to, not always the focus.
    static std::shared_ptr<CHierarchyObject2D> GetPointedObject(const SHintData& hint);

    void Update(float frameTime) override;

    std::shared_ptr<CPanel> GetArrow() const { return m_Arrow.lock(); }
    float GetTurnDuration() const { return m_Duration; }
    float GetTurnAngle() const { return m_Turn; }
    float GetStartAngle() const { return m_Start; }
    float GetStandStillRemaining() const { return m_StandStillRemaining; }

private:
    reference_ptr<CPanel> m_Arrow;
    float m_RotationSpeed = 0.2f;
    float m_StandStillTime = 1.0f;
    float m_ClockwiseTremble = 1.0f;
    float m_CounterclockwiseTremble = 1.0f;

    float m_Start = 0.0f;
    float m_Turn = 0.0f;
    float m_Elapsed = 0.0f;
    float m_Duration = 0.0f;
    float m_StandStillRemaining = 0.0f;
};
} // namespace Tovra

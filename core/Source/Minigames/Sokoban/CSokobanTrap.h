#pragma once
// A sokoban trap: a piece with an influence field, the cells around its pivot it threatens, written as a
// text layout. A block or the figure that steps into the field of an active trap arms it; when the walk
// ends the trap attacks the first blocking piece on the straight line towards that cell, sending a copy of
// its particle effect there when it has one, and the victim is put out of play unless it is immune. The
// board's walk keeps away from threatened cells and turns the figure back from one it has to enter.

#include <cstdint>
#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Sokoban/CSokobanObject.h"

namespace Tovra
{
class CParticleEffect2D;
class CSokobanCell;
struct SEventCallInfo;

class CSokobanTrap : public CSokobanObject
{
    TV_RTTI_CLASS(CSokobanTrap, CSokobanObject)

public:
    CSokobanTrap();

    ESokobanObjectType GetType() const override { return kSokobanTrap; }
    void InitShape() override;
    void OnPropertyChange(const CClassField* field) override;

    // The influence of a trap layout: kept lines trimmed of spaces and numbered among themselves, the first
    // 'O' the pivot; false, with the error logged, on a second pivot line, no pivot or another character.
    bool ParseInfluence(const std::string& layout, Shape& influence) const;
    void ReparseInfluence();
    const Shape& GetInfluence() const { return m_Influence; }

    // The grid position is threatened: in the field, not one of the trap's own cells, and (on its row or
    // column) with no blocking piece between.
    bool IsInRange(const SSokobanCoords& position) const;

    void NotifyOnTriggerBegin(const std::shared_ptr<CSokobanCell>& cell);
    void NotifyOnTriggerEnd();
    void NotifyOnScarePlayer() { Notify("OnScarePlayer"); }
    void NotifyOnAttackEnd() { Notify("OnAttackEnd"); }
    // At the end of every walk: an armed trap attacks, or disarms when there is nothing to hit.
    virtual void NotifyOnAttackBegin();
    virtual bool IsAttacking() const { return m_Flights > 0; }

    bool IsArmed() const { return m_Armed; }
    const std::shared_ptr<CSokobanCell>& GetArmedCell() const { return m_ArmedCell; }
    float GetAttackSpeed() const { return m_AttackSpeed; }
    void SetAttackEffect(const std::shared_ptr<CParticleEffect2D>& effect);
    int32_t GetFlightsUnderWay() const { return m_Flights; }

    void OnAttactEffectFlightEnd(const SEventCallInfo& info);

private:
    // The victim is told, put out of play unless immune, and forgotten; the attack ends and the trap disarms.
    void Hit();
    // Sends a copy of the effect towards the victim; false when none flies (no effect, no speed, no path).
    bool LaunchEffect(int32_t distance);

    std::string m_TrapLayout;
    reference_ptr<CParticleEffect2D> m_AttackEffect;
    float m_AttackSpeed = 1.0f;

    Shape m_Influence;
    bool m_Armed = false;
    std::shared_ptr<CSokobanCell> m_ArmedCell;
    std::shared_ptr<CSokobanObject> m_Victim;
    int32_t m_Flights = 0;
};
} // namespace Tovra

#pragma once
// An action whose work is its own action list "OnTrigger": content calls it by reference (the HUD's wrong
// item feedback, for one) or fires it like any action. A trigger that is marked to run once stops after its
// first run. Its fields, conditions and the rest of its behaviour come with the actions subsystem.

#include <cstdint>

#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CCustomAction : public CActionLogic
{
    TV_RTTI_CLASS(CCustomAction, CActionLogic)

public:
    // Bits of the flag-field word: the run-once mark and the mark that it ran.
    static constexpr uint32_t kOnceBit = 0x400;
    static constexpr uint32_t kTriggeredBit = 0x800;

    // Fires "OnTrigger" unless the action runs once and has run; a call with false on a run-once action
    // marks it as run.
    void Trigger(bool repeat);
    uint32_t GetTriggerCount() const { return m_TriggerCount; }

protected:
    bool DoFireAction() override;

private:
    uint32_t m_TriggerCount = 0;
};
} // namespace Tovra

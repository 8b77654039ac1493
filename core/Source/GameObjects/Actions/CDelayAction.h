#pragma once
// Fires its list "Actions" after "Delay" seconds of its own updates, and again after each interval when
// "Looped" ("Replay number" repeats, or without end when it is 0 or less). The countdown is saved with the
// game. A dry run fires the list at once and counts itself, so a delay that refires itself is cut off.

#include <cstdint>

#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CDelayAction : public CActionLogic
{
    TV_RTTI_CLASS(CDelayAction, CActionLogic)

public:
    // Bits of the flag-field word (file format).
    static constexpr uint32_t kLoopedBit = 0x400;
    static constexpr uint32_t kCountingBit = 0x800;
    // A fast-forward runs the repeats left at once; a count from a damaged file could be billions of runs.
    static constexpr int32_t kMaxFastForwardRuns = 1000;

    bool DoFakeFireAction() override;
    void Update(float frameTime) override;
    void FastForward() override;
    bool IsAnimating(float& remaining) override;

    virtual void OnDelayElapsed();
    virtual void FireDelayedActions();

    bool IsCounting() const { return (m_BoolFields & kCountingBit) != 0; }
    bool IsLooped() const { return (m_BoolFields & kLoopedBit) != 0; }
    float GetTimeLeftToFire() const { return m_TimeLeftToFire; }
    int32_t GetReplaysLeft() const { return m_ReplaysLeft; }

protected:
    bool DoFireAction() override;

private:
    void SetCounting(bool counting) { m_BoolFields = counting ? m_BoolFields | kCountingBit : m_BoolFields & ~kCountingBit; }
    void StartCountdown(float seconds);

    float m_Delay = 0.0f;
    float m_IntervalConst = 0.0f;
    float m_IntervalVar = 0.0f;
    int32_t m_ReplayNumber = 0;
    float m_TimeLeftToFire = 0.0f;
    int32_t m_ReplaysLeft = 0;
};
} // namespace Tovra

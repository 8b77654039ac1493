#pragma once
// A timeline that plays while the location runs and raises "OnEnd" (trigger, then action list) when its end
// is reached, or "OnLoop" when it loops. Tracks and keys are not part of this engine yet: a scenario's length
// is its "Forced scenario time" when "Force scenario time" is set, and 0 otherwise. CFaderScenario is the
// scenario the project plays around a location switch; it registers itself with the project of its hierarchy.

#include <cstdint>
#include <memory>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CScenario : public CHierarchyObject
{
    TV_RTTI_CLASS(CScenario, CHierarchyObject)

public:
    static constexpr uint32_t kAutostartOnceBit = 0x40;
    static constexpr uint32_t kAutoLoopBit = 0x80;
    static constexpr uint32_t kAutostartBit = 0x100;
    static constexpr uint32_t kPlayingBit = 0x4000;
    static constexpr uint32_t kAutoDeleteBit = 0x80000;
    static constexpr uint32_t kForceTimeBit = 0x100000;
    static constexpr uint32_t kForwardBit = 0x200000;

    CScenario();

    virtual void Play();
    virtual void PlayBackward();
    virtual void PlayForward();
    virtual void ChangeDirection();
    virtual void Stop();
    void Pause();
    void Unpause();
    void Rewind();
    void Replay();

    bool IsPlaying() const { return (m_BoolFields & kPlayingBit) != 0; }
    bool IsForward() const { return (m_BoolFields & kForwardBit) != 0; }
    bool IsPaused() const { return m_Paused; }
    float GetTime() const { return m_Time; }
    // Recomputes the length from the tracks (here: the forced time or 0) and returns it in seconds.
    float UpdateDuration();
    float GetDuration() const { return m_Duration; }
    void SetAutoDelete(bool on) { SetBit(kAutoDeleteBit, on); }
    void SetAutoLoop(bool on) { SetBit(kAutoLoopBit, on); }
    void SetForcedTime(float seconds);

    void Update(float frameTime) override;
    void EnterLocation() override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;

private:
    void SetBit(uint32_t bit, bool on) { m_BoolFields = on ? (m_BoolFields | bit) : (m_BoolFields & ~bit); }
    void Start(bool forward);
    void ReachEnd();

    bool m_Paused = false;
    float m_Time = 0.0f;
    float m_Duration = 0.0f;
    float m_TimeIndicator = 0.0f;
    float m_ForcedTime = 10.0f;
};

class CFaderScenario : public CScenario
{
    TV_RTTI_CLASS(CFaderScenario, CScenario)

public:
    // "Direction": 0 the fade-in after a switch, 1 the fade-out before it.
    int32_t GetFaderDirection() const { return m_Direction; }
    // "Type": 0 any location, 1 cut-scenes, 2 the main menu.
    int32_t GetFaderType() const { return m_Type; }
    void SetFader(int32_t direction, int32_t type)
    {
        m_Direction = direction;
        m_Type = type;
    }

    void OnLoad() override;
    void EnterLocation() override;
    void Destroy() override;

private:
    void RegisterWithProject();

    int32_t m_Direction = 0;
    int32_t m_Type = 0;
};
} // namespace Tovra

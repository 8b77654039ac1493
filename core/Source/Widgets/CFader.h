#pragma once
// Panels that animate only their own alpha, every frame, without a timeline: CFader flickers smoothly (a
// candle, a glow) from a sum of three sines; CThunderFader flashes like lightning from a random four-state
// timer. Both keep the panel's red, green and blue.

#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CFader : public CPanel
{
    TV_RTTI_CLASS(CFader, CPanel)

public:
    static constexpr uint32_t kActiveBit = 0x2000;

    CFader();

    bool IsActive() const { return (m_BoolFields & kActiveBit) != 0; }
    virtual void SetActive(bool active);
    // Stored as they come, without a change notification: actions drive these while the fader runs.
    virtual void SetDampingTime(float seconds) { m_DampingTime = seconds; }
    virtual void SetMinFade(float value) { m_MinFade = value; }
    virtual void SetMaxFade(float value) { m_MaxFade = value; }

    float GetMinFade() const { return m_MinFade; }
    float GetMaxFade() const { return m_MaxFade; }
    float GetDampingTime() const { return m_DampingTime; }
    float GetAmplitudeMultiplier() const { return m_AmplitudeMultiplier; }
    float GetElapsed() const { return m_Time; }

    void SetDefaultNoInput() override;
    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

protected:
    void ComputeAmplitudeMultiplier();

    float m_MinFade = 0.0f;
    float m_MaxFade = 1.0f;
    float m_Randomize = 0.0f;
    float m_PhaseShift = 0.0f;
    float m_Frequency = 1.0f;
    // Random phases of the two slower sines, in radians, drawn at load.
    float m_PhaseA = 0.0f;
    float m_PhaseB = 0.0f;
    float m_Time = 0.0f;
    float m_AmplitudeMultiplier = 0.0f;
    float m_DampingTime = 0.0f;
};

class CThunderFader : public CPanel
{
    TV_RTTI_CLASS(CThunderFader, CPanel)

public:
    static constexpr uint32_t kActiveBit = 0x2000;

    enum EState : int32_t
    {
        STATE_NOT_STARTED = 0,
        STATE_DARK = 1,
        STATE_BRIGHT = 2,
        STATE_RISING = 3,
        STATE_FALLING = 4,
    };

    CThunderFader();

    bool IsActive() const { return (m_BoolFields & kActiveBit) != 0; }
    virtual void SetActive(bool active);
    // Enters the state with the time already spent in it; the alpha the state starts with, or -1 (nothing
    // changes) for a state outside dark to falling.
    float StartPhase(int32_t state, float overshoot);
    // Whether a flash that has fallen rises again at once for this draw in [0, 1): the draws in a band of
    // the chance's width round the middle do.
    static bool RepeatsFlash(float chance, float draw);

    int32_t GetState() const { return m_State; }
    float GetRemaining() const { return m_Remaining; }
    float GetDuration() const { return m_Duration; }

    void SetDefaultNoInput() override;
    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

protected:
    float m_MinFade = 0.0f;
    // Bright is as dark as dark until content says otherwise.
    float m_MaxFade = 0.0f;
    float m_MinTimeDown = 0.0f;
    float m_MaxTimeDown = 1.0f;
    float m_MinTimeUp = 0.0f;
    float m_MaxTimeUp = 1.0f;
    float m_MinTransitionTime = 0.0f;
    float m_MaxTransitionTime = 1.0f;
    float m_ChanceToRepeat = 0.0f;
    int32_t m_State = STATE_NOT_STARTED;
    float m_Remaining = 0.0f;
    float m_Duration = 0.0f;
};
} // namespace Tovra

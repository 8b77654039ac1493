#pragma once
// A scale that the player sets with sliders: the meter is a UV panel showing a window of its texture, scrolled
// sideways in steps; each notch of a slider scrolls its meter by a number of steps over one second, so a coarse
// and a fine slider can drive one meter. The meter must come, in order, to a list of proper step values; each
// one reached plays a sound and its scenario, and after the last the minigame finishes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CPanelVariants.h"

namespace Tovra
{
class CScenario;

class CMeter : public CUVPanel
{
    TV_RTTI_CLASS(CMeter, CUVPanel)

public:
    static constexpr float kScrollSeconds = 1.0f;

    // Starts a scroll of the given number of steps; false, and nothing changed, while a scroll runs, past
    // either end of the scale, or on a meter without steps.
    bool Scroll(uint32_t steps, bool left);
    // Plays the scenario of every proper value not reached yet.
    void PlayRemainingScenarios();

    bool IsCompleted() const { return m_Completed; }
    bool IsScrolling() const { return m_ToScroll > 0.0f; }
    uint32_t GetCurrentStep() const { return m_CurrentStep; }
    uint32_t GetStepCount() const { return m_NumberOfSteps; }
    int32_t GetLastProperStep() const { return m_LastProperStep; }
    float GetScrollPosition() const { return m_ScrollPosition; }
    float GetStepSize() const { return m_StepSize; }
    void SetSteps(float start, float end, uint32_t steps);
    void SetProperSteps(std::vector<int32_t> values, const std::vector<std::shared_ptr<CScenario>>& scenarios);
    void SetProperStepSound(const std::string& sound) { m_ProperStepSound = sound; }

    rect GetUVRect() const override;
    void OnLoad() override;
    void Update(float frameTime) override;
    void OnPropertyChange(const CClassField* field) override;

private:
    // Brings saved and edited values into range and works out the step size again.
    void Sanitize();
    void ApplyWindow();
    // The scroll has come to its step: the next proper value, when this is it, plays and counts.
    void Arrive();

    float m_ScrollPosition = 0.0f;
    float m_StartScrollPosition = 0.0f;
    float m_EndScrollPosition = 100.0f;
    uint32_t m_NumberOfSteps = 100;
    std::vector<int32_t> m_ProperStepsValues;
    std::vector<reference_ptr<CScenario>> m_ProperStepsScenarios;
    std::string m_ProperStepSound;
    uint32_t m_CurrentStep = 0;
    float m_ToScroll = 0.0f;
    float m_ToScrollTotal = 0.0f;
    bool m_ToScrollLeft = false;
    int32_t m_LastProperStep = -1;
    uint32_t m_NextStep = 0;
    float m_StepSize = 1.0f;
    bool m_Completed = false;
};

class CMeterSlider : public CPanel
{
    TV_RTTI_CLASS(CMeterSlider, CPanel)

public:
    static constexpr float kFlightSeconds = 1.0f;

    void SlideLeft() { Slide(true); }
    void SlideRight() { Slide(false); }
    // One notch and the meter's scroll with it; nothing while the slider flies, without a meter, at the end
    // of the slider's notches or when the meter refuses.
    void Slide(bool left);

    uint32_t GetCurrentStep() const { return m_CurrentStep; }
    void Connect(const std::shared_ptr<CMeter>& meter, uint32_t notches, uint32_t meterSteps, uint32_t distance);

private:
    uint32_t m_NumberOfSteps = 0;
    uint32_t m_DistanceBetweenSteps = 20;
    reference_ptr<CMeter> m_ConnectedMeter;
    uint32_t m_ConnectedMeterSteps = 5;
    uint32_t m_CurrentStep = 0;
};

class CMeterMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CMeterMinigame, CBaseMinigame)

public:
    std::shared_ptr<CMeter> GetMeter() const { return m_Meter.lock(); }

    void InitializeGame() override;
    void Update(float frameTime) override;
    void SkipGame() override;

private:
    // The first meter of the minigame's scene; other meters there are not watched.
    std::weak_ptr<CMeter> m_Meter;
};
} // namespace Tovra

#pragma once
// A cut-scene placed in a location: a full-screen widget that plays its steps while it covers the screen.
// This is the invoker's running state, its skip and its finish: the finish asks the project for a save
// unless "Skip Auto Save" is set. Steps are counted by "Steps count" only; the steps' scenarios and movie
// panels, the black bars and the HUD's skip button come with the cut-scene subsystem.

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CCutsceneInvoker : public CWidget
{
    TV_RTTI_CLASS(CCutsceneInvoker, CWidget)

public:
    virtual bool IsRunning() const { return m_Running; }
    // Starts the cut-scene; nothing while it already runs.
    virtual void Start();
    void Play() { Start(); }
    virtual void SkipCutscene();
    virtual void Finish();
    virtual void DoStart();
    virtual void DoStop();
    // Moves to the next step; the cut-scene finishes after its last one.
    void StepForward();
    // Skipping is what fast-forward and the back key do to a running cut-scene.
    void FastForward() override;

    bool IsShowSkip() const { return m_ShowSkip; }
    bool IsShowBlackbars() const { return m_ShowBlackbars; }
    bool IsSkipAutoSave() const { return m_SkipAutoSave; }
    bool IsAlreadyPlayed() const { return m_AlreadyPlayed; }
    bool WasSkipped() const { return m_Skipped; }
    uint32_t GetCurrentStep() const { return m_CurrentStep; }
    void SetStepsCount(uint32_t count) { m_StepsCount = count; }
    // The steps the "Scenarios" list makes: each cut-scene action that names a scenario or a movie panel.
    uint32_t CountListedSteps() const;
    // The "Custom skip button" resolves to a visible widget.
    bool IsCustomSkipButtonVisible() const;

private:
    bool m_StepForwardOnScenarioEnd = true;
    bool m_StepForwardOnClick = true;
    bool m_ShowBlackbars = true;
    int32_t m_HideBlackbars = 0;
    bool m_DelayedStart = false;
    bool m_ShowSkip = true;
    reference_ptr<CWidget> m_CustomSkipButton;
    bool m_SkipAutoSave = false;
    bool m_PerformUnzoom = true;
    uint32_t m_StepsCount = 1;
    bool m_AlreadyPlayed = false;

    bool m_Running = false;
    bool m_Started = false;
    bool m_Skipped = false;
    uint32_t m_CurrentStep = 0;
};
} // namespace Tovra

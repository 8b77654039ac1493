#pragma once
// A cut-scene placed in a location: a full-screen widget that plays its steps while it covers the screen.
// Each step is a cut-scene action of its "Scenarios" list naming a scenario, a movie panel or both; a step
// ends by its own end, by a click or by the skip. Around the steps the invoker owns the black bars and the
// HUD's cut-scene buttons, input layer 6, the scene's zoom, glimmering, the comment voices, the reports and
// the save at the end.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CBaseScene2D;
class CInvokeCutsceneAction;
class CPanel;
class CScenario;
class CZoomingRectangle;
class IHostActivity;
struct SEventCallInfo;

// The panel and scenario one step plays, built afresh each time the step is asked for.
class CCutsceneElement
{
public:
    CCutsceneElement(std::shared_ptr<CPanel> panel, std::shared_ptr<CScenario> scenario, bool fullScreen);
    virtual ~CCutsceneElement() = default;
    // Null when the action names neither a panel nor a scenario.
    static std::unique_ptr<CCutsceneElement> FromAction(const CInvokeCutsceneAction& action);

    virtual void Play();
    // The panel's "OnEnd", or the scenario's when there is no panel.
    virtual void ConnectOnEnd(CRttiClass* target, const std::string& function);
    virtual void DisconnectOnEnd(CRttiClass* target, const std::string& function);
    virtual bool IsPlaying() const;
    virtual void FastForward();
    virtual void SetLoop(bool loop);
    virtual bool IsLooped() const;
    // A full-screen element covers what lies behind it while its panel is visible and opaque.
    virtual bool GetOcclusionDepth(int32_t& layer, int32_t& order) const;

private:
    std::shared_ptr<CPanel> m_Panel;
    std::shared_ptr<CScenario> m_Scenario;
    bool m_FullScreen = false;
};

class CCutsceneInvoker : public CWidget
{
    TV_RTTI_CLASS(CCutsceneInvoker, CWidget)

public:
    // Saved counts above this are taken as damage: each counted step is walked at a skip.
    static constexpr uint32_t kMaxStepsCount = 1000;
    // The active-widget filter layer a running cut-scene owns.
    static constexpr int32_t kInputLayer = 6;

    CCutsceneInvoker();
    ~CCutsceneInvoker() override;

    virtual bool IsRunning() const { return m_Running; }
    // Launches the cut-scene from its first step; a running one starts over.
    virtual void Start();
    void Play() { Start(); }
    virtual void SkipCutscene();
    virtual void Finish();
    virtual void DoStart();
    // The tear-down half of finishing; the running flag stays as it is.
    virtual void DoStop();
    void StepForward();
    void ScenarioFinished(const SEventCallInfo& info);

    // Idle, the invoker still covers the screen: whatever content saved, it takes no input until it runs.
    bool IsInputEnabled() const override { return m_Running && CWidget::IsInputEnabled(); }
    bool IsAnimating(float& remaining) override;
    // The project's fast-forward and skip key come here: a running cut-scene is skipped.
    void FastForward() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void Destroy() override;
    // A full-screen step tells the renderer to leave out what lies behind it.
    void UpdateGfx(bool unused = false) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

    bool IsShowSkip() const { return m_ShowSkip; }
    bool IsShowBlackbars() const { return m_ShowBlackbars; }
    bool IsSkipAutoSave() const { return m_SkipAutoSave; }
    bool IsAlreadyPlayed() const { return m_AlreadyPlayed; }
    bool WasSkipped() const { return m_Skipped; }
    bool IsStarted() const { return m_Started; }
    bool IsStepClickEnabled() const { return m_StepForwardOnClick; }
    uint32_t GetCurrentStep() const { return m_CurrentStep; }
    uint32_t GetStepsCount() const { return m_StepsCount; }
    void SetStepsCount(uint32_t count) { m_StepsCount = count; }
    size_t GetStepListSize() const { return m_Steps.size(); }
    // The "Custom skip button" resolves to a visible widget.
    bool IsCustomSkipButtonVisible() const;
    std::shared_ptr<CWidget> GetSkipButton() const;
    std::unique_ptr<CCutsceneElement> GetStepElement(uint32_t index) const;
    std::unique_ptr<CCutsceneElement> GetCurrentStepElement() const { return GetStepElement(m_CurrentStep); }

protected:
    void PlayCurrentStep();
    void DisconnectCurrentStep();
    void SetSkipButtonActive(bool active);
    void SetExclusiveInput(bool enable);
    void ClearZoomRectangle();
    std::shared_ptr<CBaseScene2D> GetInvokerScene() const;
    // Raised by each launch, so a skip that sees content launch the cut-scene again stops walking.
    uint32_t GetLaunchCount() const { return m_LaunchCount; }
    void MarkSkipped() { m_Skipped = true; }

private:
    void Prepare();
    void CapStepsCount();
    // The inventory bar goes down behind the black bars and stays down until the cut-scene ends.
    void CoverInventoryBar(bool cover);

    bool m_StepForwardOnScenarioEnd = true;
    bool m_StepForwardOnClick = true;
    bool m_ShowBlackbars = true;
    int32_t m_HideBlackbars = 0;
    bool m_DelayedStart = false;
    bool m_ShowSkip = true;
    reference_ptr<CWidget> m_CustomSkipButton;
    bool m_SkipAutoSave = false;
    bool m_PerformUnzoom = true;
    reference_ptr<CZoomingRectangle> m_ZoomRectangle;
    uint32_t m_StepsCount = 1;
    reference_ptr<CHierarchyObject> m_OriginalParent;
    bool m_AlreadyPlayed = false;

    bool m_Running = false;
    bool m_Started = false;
    bool m_Skipped = false;
    std::vector<std::shared_ptr<CInvokeCutsceneAction>> m_Steps;
    uint32_t m_CurrentStep = 0;
    bool m_WasZoomBlocked = false;
    uint32_t m_StartTime = 0;
    bool m_AchievementsReported = false;
    bool m_ServicesTold = false;
    std::shared_ptr<IHostActivity> m_Scope;
    uint32_t m_LaunchCount = 0;
    bool m_InventoryBarCovered = false;
};

// A cut-scene whose steps may loop until the player clicks.
class CCutsceneInvokerLooped : public CCutsceneInvoker
{
    TV_RTTI_CLASS(CCutsceneInvokerLooped, CCutsceneInvoker)

public:
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void SkipCutscene() override;
};
} // namespace Tovra

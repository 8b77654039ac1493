#pragma once
// A hidden-object scene played through a minigame instead of its item search. CHoMinigameBase is the base
// of such minigames (it implements no game: its start and skip hooks refuse), shown over the scene by its
// CHoMinigameBackground, which plays a show and a hide scenario; a CHoMinigameConfig node holds a concrete
// minigame's settings. The HO instance that loads the minigame hierarchy prepares the minigame for itself:
// the minigame takes a copy of the background template (and of a config outside it) for that one scene and
// moves under the copy's attach node, so that several scenes can share one template.

#include <cstdint>
#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CHOInstance;
class CHoMinigameBackground;
class CHoMinigameConfig;
class CScenario;

class CHoMinigameConfig : public CHierarchyObject
{
    TV_RTTI_CLASS(CHoMinigameConfig, CHierarchyObject)
};

class CHoMinigameBase : public CWidget
{
    TV_RTTI_CLASS(CHoMinigameBase, CWidget)

public:
    // The achievement kind minigames report.
    static constexpr int32_t kAchievementKind = 9;

    // ---- Life
    // Takes a copy of the background for the scene and attaches itself to it; false when that fails.
    bool PrepareHoMinigame(const std::shared_ptr<CHOInstance>& instance);
    void StartMinigame();
    void PauseMinigame();
    void ResumeMinigame();
    void CancelMinigame();
    virtual void ShowMinigame();
    virtual void HideMinigame();
    virtual bool IsMinigameActive() const { return m_MinigameActive; }
    virtual bool IsMinigamePaused() const { return m_MinigamePaused; }
    virtual bool IsMinigameFinished() const { return m_Finished; }
    virtual bool IsMinigameShown() const;
    virtual void OnHoSceneLeave();
    virtual bool IsPlayingAsReplacement() const { return false; }
    virtual void ShowHintEffect();
    virtual void ReservedHook() {}
    virtual bool DoStartMinigame();
    virtual bool DoPauseMinigame() { return true; }
    virtual bool DoResumeMinigame() { return true; }
    virtual bool DoSkipMinigame();
    virtual bool DoCancelMinigame() { return true; }

    // ---- Accessors
    std::shared_ptr<CHoMinigameBackground> GetBackground() const;
    std::shared_ptr<CHoMinigameConfig> GetConfig() const;
    std::shared_ptr<CHOInstance> GetHoInstance() const;
    // The scene the minigame stands for, as preparation sets it.
    void SetHoInstance(const std::shared_ptr<CHOInstance>& instance);
    // "PlayTime" with the running stretch of the play clock (game-time units).
    int32_t GetPlayTime() const;
    // Game time spent active and unpaused.
    int32_t GetActiveTime();

    void EnterLocation() override;

protected:
    void StartPlayClock();
    void StopPlayClock();
    void ShowHoScene();
    void HideHoScene();
    void ReportStart();
    void ReportStop();
    void TakeActiveStamp();
    void AddActivePeriod();
    int32_t GetGameTime() const;

private:
    bool m_MinigameActive = false;
    bool m_MinigamePaused = false;
    bool m_FirstEnter = true;
    bool m_WasPausedOnLeave = false;
    bool m_Finished = false;
    reference_ptr<CHoMinigameBackground> m_BackgroundObject;
    reference_ptr<CHoMinigameConfig> m_ConfigObject;
    reference_ptr<CHOInstance> m_HoInstance;
    int32_t m_PlayTime = 0;

    bool m_ClockRunning = false;
    int32_t m_PlayClockStart = -1;
    int32_t m_ActiveTime = 0;
    int32_t m_ActiveStamp = 0;
};

class CHoMinigameBackground : public CWidget
{
    TV_RTTI_CLASS(CHoMinigameBackground, CWidget)

public:
    virtual void ShowMinigame();
    virtual void HideMinigame(bool immediately);
    virtual void HideMinigameAnimated() { HideMinigame(false); }
    virtual std::shared_ptr<CHoMinigameBase> GetMinigame() const;
    virtual bool IsMinigameHidden() const { return m_MinigameHidden; }
    virtual bool IsMinigameShown() const { return !m_MinigameHidden; }
    bool AttachMinigame(const std::shared_ptr<CHoMinigameBase>& minigame);
    std::shared_ptr<CWidget> GetAttachNode() const;
    bool HidesHoWhenGameShown() const { return m_HideHOWhenGameShown; }
    bool BlocksHoZooming() const { return m_BlockHOZooming; }
    void ShowMinigameEnd();
    void HideMinigameEnd();

private:
    // A transition (show or hide) drives the other one to its end first; from its start to its end the
    // background takes no input and the scene's items refuse to be picked.
    static void FinishPlaying(const std::shared_ptr<CScenario>& other);
    void StartTransition(const std::shared_ptr<CHoMinigameBase>& minigame, bool hidden);
    // The scenario's "OnEnd" calls the end function (one connection however often it plays); without a
    // scenario the end comes at once.
    void PlayTransition(const std::shared_ptr<CScenario>& scenario, const char* endFunction,
                        void (CHoMinigameBackground::*end)());
    // Gives the input back and lets the items be picked again; the attached minigame, if any.
    std::shared_ptr<CHoMinigameBase> EndTransition();

    reference_ptr<CWidget> m_MinigameAttachNode;
    reference_ptr<CScenario> m_ShowScenario;
    reference_ptr<CScenario> m_HideScenario;
    bool m_HideHOWhenGameShown = false;
    bool m_BlockHOZooming = false;
    reference_ptr<CHoMinigameBase> m_Minigame;
    bool m_MinigameHidden = false;
};
} // namespace Tovra

#pragma once
// The button that opens and closes the diary of its hierarchy, and the map button whose over image fades in
// and grows while the pointer is over it.
//
// The diary button keeps three pairs of states, each what its scenarios have shown so far and what the game
// wants now (open, highlight, new-content notice); a small state machine, stepped every 0.05 s, plays one
// scenario at a time to bring the shown states to the wanted ones. A missing scenario makes its change
// instant. Opening locks and closes the inventory bar, plays "Diary open", refreshes the diary's page numbers,
// reports the opening and stops the hint effects; closing plays "Diary close" and releases the inventory.
// Neither changes the diary's visibility: the scenarios and the "OnDiaryShow" and "OnDiaryHide" lists do.

#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CButton.h"

namespace Tovra
{
class CDiary;
class CDiaryTab;
class CScenario;

class CDiaryButton : public CButton
{
    TV_RTTI_CLASS(CDiaryButton, CButton)

public:
    // Seconds of frame time between two steps of the state machine.
    static constexpr double kStepTime = 0.05;
    static constexpr const char* kOpenSound = "Diary open";
    static constexpr const char* kCloseSound = "Diary close";

    // The tab's "Content changed scenario" waits in the queue (one at most) and the notice is wanted.
    virtual void OnNewContent(const std::shared_ptr<CDiaryTab>& tab);
    virtual void OnContentRead();
    virtual void OpenDiary();
    virtual void CloseDiary();
    virtual void HighlightOn();
    virtual void HighlightOff();
    // Closes an open diary, opens a closed one; "Block closing with button" keeps an open one open.
    virtual void DoToggleAction();
    virtual bool HasUnreadContent();
    virtual void SetDiary(const reference_ptr<CDiary>& diary);
    // The scenario the state machine started last, once it has ended: its shown state is reached.
    virtual void CollectFinishedScenario();

    // The diary of the button's own hierarchy, or the one handed over; the first in tree order when there
    // are several.
    std::shared_ptr<CDiary> GetDiary();
    bool IsOpenCloseScenarioPlaying() const;
    // One step: at most one scenario starts.
    void StepStates();

    bool IsCurrentOpen() const { return m_CurrentOpen; }
    bool IsTargetOpen() const { return m_TargetOpen; }
    bool IsHighlightShown() const { return m_Highlight; }
    bool IsHighlightWanted() const { return m_HighlightTarget; }
    bool IsNoticeShown() const { return m_NewContent; }
    bool IsNoticeWanted() const { return m_NewContentTarget; }
    size_t GetQueuedContentScenarios() const { return m_ContentQueue.size(); }

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void Update(float frameTime) override;
    void FastForward() override;
    bool IsAnimating(float& remaining) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    void PlayScenario(const reference_ptr<CScenario>& scenario);
    bool IsScenarioPlaying() const;
    // A running scenario is still to be collected, or the diary stands open or highlighted.
    bool HasPendingReset() const;
    // Brings the shown state to the wanted one through the scenario, or at once without one; true when a
    // scenario was started.
    bool Transition(const reference_ptr<CScenario>& scenario, bool& state, bool value);

    bool m_CurrentOpen = false;
    bool m_TargetOpen = false;
    bool m_Highlight = false;
    bool m_HighlightTarget = false;
    bool m_NewContent = false;
    bool m_NewContentTarget = false;
    double m_StepTimer = 0.0;
    std::weak_ptr<CDiary> m_Diary;
    reference_ptr<CScenario> m_OpenScenario;
    reference_ptr<CScenario> m_CloseScenario;
    reference_ptr<CScenario> m_HighlightEnableScenario;
    reference_ptr<CScenario> m_HighlightDisableScenario;
    reference_ptr<CScenario> m_NewContentEnableScenario;
    std::vector<reference_ptr<CScenario>> m_ContentQueue;
    reference_ptr<CScenario> m_NewContentDisableScenario;
    reference_ptr<CScenario> m_RunningScenario;
    bool m_BlockClosing = false;
};

// A button whose over image fades in and whose size grows over "Fade time" while the pointer is over it;
// its normal and pressed images stay shown beneath.
class CVelundMapButton : public CButton
{
    TV_RTTI_CLASS(CVelundMapButton, CButton)

public:
    float GetHoverProgress() const { return m_HoverProgress; }

    void Update(float frameTime) override;
    void RefreshImage() override;
    void OnPropertyChange(const CClassField* field) override;
    void UpdateGfxColor() override;
    void UpdateGfx(bool unused = false) override;

private:
    void ApplyOverAlpha();

    float m_HoverProgress = 0.0f;
    float m_FadeTime = 0.3f;
    float m_OverScale = 1.0f;
};
} // namespace Tovra

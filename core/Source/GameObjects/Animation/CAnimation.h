#pragma once
// One animation content plays, pauses, reverses, seeks and loops, whatever drives it: a scenario, or a pair
// of stop-motion panels holding the same motion forward and backward. Without a scenario the panel of the
// current direction is shown and its time is mapped onto the animation's. The end and loop of what plays
// are raised as the animation's own "OnEnd" and "OnLoop".

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CPanel;
class CScenario;

class CAnimation : public CHierarchyObject
{
    TV_RTTI_CLASS(CAnimation, CHierarchyObject)

public:
    virtual void OnEnd();
    virtual void OnLoop();
    virtual void Play();
    virtual void PlayBackward();
    virtual void PlayForward();
    virtual void Pause();
    virtual void Unpause();
    virtual void Stop();
    virtual bool IsPlaying() const;
    virtual bool IsPaused() const;
    virtual bool IsLooped() const;
    virtual void Replay();
    virtual void SetPlaying(bool playing);
    virtual void SetPaused(bool paused);
    virtual void SetForward(bool forward);
    virtual void SetLooped(bool looped);
    virtual void SetPanels(const std::shared_ptr<CPanel>& forward, const std::shared_ptr<CPanel>& backward);
    virtual void SetPanel(const std::shared_ptr<CPanel>& panel) { SetPanels(panel, nullptr); }
    virtual void SetScenario(const std::shared_ptr<CScenario>& scenario);
    virtual void ChangeDirection();
    virtual void SetTime(float seconds);
    virtual float GetTime() const { return m_Time; }
    virtual void SetDuration(float seconds);
    virtual float GetDuration() const;
    virtual void FakePlay();
    virtual bool IsForward() const { return m_Forward; }
    virtual void SetCheckHierarchyAnimating(bool check);

    // While excluded, a fast-forward of the hierarchy leaves the animation (and the scenario it plays) running;
    // the hint button's recharge is not finished by the fast-forward's steps.
    void SetFastForwardExcluded(bool excluded);
    bool IsFastForwardExcluded() const { return m_FastForwardExcluded; }

    bool IsAnimating(float& /*remaining*/) override { return false; }
    // Ends what plays at once, unless excluded.
    void FastForward() override;
    void Update(float frameTime) override;
    void OnLoad() override;

private:
    // The backward panel while backward and one is set, else the forward panel.
    std::shared_ptr<CPanel> CurrentPanel() const;
    std::shared_ptr<CPanel> OtherPanel() const;
    void StoreTime();
    bool IsFastForwarding() const;

    reference_ptr<CScenario> m_Scenario;
    reference_ptr<CPanel> m_ForwardPanel;
    reference_ptr<CPanel> m_BackwardPanel;
    bool m_Forward = true;
    float m_Time = 0.0f;
    bool m_Stopped = false;
    bool m_FastForwardExcluded = false;
};
} // namespace Tovra

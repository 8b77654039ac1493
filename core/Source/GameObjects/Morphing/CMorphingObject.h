#pragma once
// A small collectible that keeps appearing and disappearing in its location on random timers; a left click
// or a touch while it shows collects it. Objects count in a group by "Group ID"; the group's manager
// (CMorphingObjectsManager) counts them and the collected ones. The two find each other only through the
// process-wide group tables of this unit, so either may load first and they may live in different
// hierarchies.

#include <cstdint>
#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CEventAchievement;
class CScenario;

class CMorphingObject : public CPanel
{
    TV_RTTI_CLASS(CMorphingObject, CPanel)

public:
    // Collected, or already counted by its achievement (a "Unique" achievement that lists it).
    bool IsCollected() const;
    // Marks it collected without running anything; the manager's restore after a load uses it.
    void SetCollected(bool collected) { m_Collected = collected; }
    int32_t GetGroupId() const { return m_GroupId; }

    // The timers' targets: the hidden phase ended, the shown phase ended, the fade-out ended.
    void ShowEvent();
    void HideEvent();
    void AfterHideEvent();

    // The chance that an entry starts hidden: (min + max / 2) of the hidden phase over both phases' sums.
    float GetHiddenStartChance() const;

    void EnterLocation() override;
    void LeaveLocation() override;
    void Destroy() override;
    void OnLoad() override;
    // Left clicks and touches collect after the widget's own click events; other buttons do not.
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    void Collect();
    void StopCycle();
    void ShowAtOnce();
    void HideAtOnce();
    // Each starts the animation and answers how long it runs.
    float ShowAnimated();
    float HideAnimated();
    bool IsSimple() const;

    bool m_UseSimpleFading = true;
    bool m_Collected = false;
    reference_ptr<CScenario> m_ShowScenario;
    reference_ptr<CScenario> m_CollectScenario;
    float m_FadingTime = 1.0f;
    float m_MinHiddenTime = 1.0f;
    float m_MaxHiddenTime = 1.0f;
    float m_MinShowedTime = 1.0f;
    float m_MaxShowedTime = 1.0f;
    int32_t m_GroupId = 0;
    reference_ptr<CEventAchievement> m_Achievement;

    // The group it was counted in at load, so that a later edit of "Group ID" uncounts the right one.
    int32_t m_CountedGroup = 0;
    bool m_Counted = false;
};
} // namespace Tovra

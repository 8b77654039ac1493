#pragma once
// The object inside the achievements hierarchy that decides what an achievement event does to the
// achievements. It registers itself with the project's achievements node when it is created or loaded and
// unregisters when it is destroyed. This base takes every event and keeps no achievements of its own; the
// achievement classes derive from it.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CAchievement;
class CLabel;
class CPanel;
class CScenario;
class CWidget;
struct SAchievementEvent;

class CAchievementContainer : public CHierarchyObject
{
    TV_RTTI_CLASS(CAchievementContainer, CHierarchyObject)

public:
    // Bits of NotifyAchievements' answer.
    static constexpr int32_t kTaken = 1;
    static constexpr int32_t kDisabled = 2;
    static constexpr int32_t kSaveWanted = 4;
    static constexpr int32_t kContextsChanged = 8;

    // 0 when the event cannot be taken yet; otherwise kTaken or kDisabled, with kSaveWanted and
    // kContextsChanged as they apply.
    virtual int32_t NotifyAchievements(const SAchievementEvent& event);
    // Writes each achievement's completed state into the profile manager's achievement map.
    virtual void PublishCompletion() {}
    // Returns every achievement that is not completed to its start.
    virtual void ResetUnfinished() {}
    // Marks completed every achievement the profile manager's map records as completed.
    virtual void RestoreGlobalCompletion() {}

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void Destroy() override;

    // The achievements that registered with this container, in registration order.
    void AddAchievement(std::shared_ptr<CAchievement> achievement);
    const std::vector<std::shared_ptr<CAchievement>>& GetAllAchievements() const { return m_Achievements; }

    // The presentation: a copy of "Scenario" under the target widget shows one completed achievement at a
    // time, filled from the template labels and icons; the copy's end presents the next one.
    void QueuePresentation(const std::shared_ptr<CAchievement>& achievement);
    void PresentNextAchievement();
    void PresentNextAchievementEnd();
    void DebugPresentFirstAchievement();
    size_t GetPresentationQueueSize() const { return m_PresentationQueue.size(); }
    bool IsPresenting() const { return m_Presenting; }
    // A location was entered since the queue last ran empty: achievements kept for that may show.
    void SetEnterSeen(bool seen) { m_EnterSeen = seen; }

private:
    void Register(bool present);
    std::shared_ptr<CWidget> GetPresentationTarget() const;
    bool IsTargetOnScreen(const std::shared_ptr<CWidget>& target) const;
    // Puts the achievement's texts and icons into the template, or empties it without one.
    void FillTemplate(const CAchievement* achievement);

    std::vector<std::shared_ptr<CAchievement>> m_Achievements;
    std::vector<std::shared_ptr<CAchievement>> m_LiveAchievements;
    std::deque<std::shared_ptr<CAchievement>> m_PresentationQueue;
    bool m_Presenting = false;
    bool m_EnterSeen = false;
    reference_ptr<CWidget> m_ScenarioTarget;
    reference_ptr<CWidget> m_SecondaryScenarioTarget;
    reference_ptr<CScenario> m_Scenario;
    reference_ptr<CLabel> m_TitleLabel;
    reference_ptr<CLabel> m_DescriptionLabel;
    reference_ptr<CLabel> m_CompletedDescriptionLabel;
    reference_ptr<CPanel> m_Icon;
    reference_ptr<CPanel> m_CompletedIcon;
};

// One entry of the achievements node's "Notification Positions": where the achievements service of one
// credentials kind shows its native notification.
class CServiceNotificationPositionPair : public CHierarchyObject
{
    TV_RTTI_CLASS(CServiceNotificationPositionPair, CHierarchyObject)

public:
    int32_t GetServiceKind() const { return m_ServiceKind; }
    int32_t GetPosition() const { return m_Position; }

private:
    int32_t m_ServiceKind = 0;
    int32_t m_Position = 0;
};
} // namespace Tovra

#pragma once
// The object inside the achievements hierarchy that decides what an achievement event does to the
// achievements. It registers itself with the project's achievements node when it is created or loaded and
// unregisters when it is destroyed. This base takes every event and keeps no achievements of its own; the
// achievement classes derive from it.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CAchievement;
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

private:
    void Register(bool present);

    std::vector<std::shared_ptr<CAchievement>> m_Achievements;
    std::vector<std::shared_ptr<CAchievement>> m_LiveAchievements;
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

#pragma once
// An achievement the player collects piece by piece in the scenes. This is what the collect action and the
// collected condition rely on: it counts like an event achievement, stays out of the analytics and raises
// "OnCollected" on completion. Its panels and its own fields come with the collectibles.

#include "core/Source/GameObjects/Achievements/CEventAchievement.h"

namespace Tovra
{
class CCollectible : public CEventAchievement
{
    TV_RTTI_CLASS(CCollectible, CEventAchievement)

public:
    int32_t Notify(const std::shared_ptr<CAchievementContainer>& container, const SAchievementEvent& event) override;
    bool IsLocalOnly() const override { return true; }
};
} // namespace Tovra

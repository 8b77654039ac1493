#pragma once
// One achievement as every online service that knows it sees it: the services' handles, the primary one
// first. Questions go to the primary handle, progress to all; the handles go back to their services when
// this is dropped.

#include <memory>
#include <vector>

#include "core/Source/FeaturePack/IAchievementsService.h"

namespace Tovra
{
class UnifiedAchievement final : public IAchievement
{
public:
    using Handles = std::vector<std::shared_ptr<IAchievement>>;

    // Empty for an empty list: an achievement no service knows keeps its progress to itself.
    static std::shared_ptr<UnifiedAchievement> Create(const Handles& handles);
    ~UnifiedAchievement() override;

    // False, storing nothing, for an empty list.
    bool SetHandles(const Handles& handles);
    const Handles& GetHandles() const { return m_Handles; }

    std::shared_ptr<IAchievementsService> GetService() const override;
    bool IsCompleted() const override;
    void SetProgress(float progress) override;
    float GetProgress() const override;

private:
    Handles m_Handles;
};
} // namespace Tovra

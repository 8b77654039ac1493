#pragma once
// An online service's achievements: handles looked up by the achievement's identifier there. The service
// owns its handles; whoever stops using one gives it back.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
class IAchievementsService;
class IProfileMonitor;

class IAchievement
{
public:
    virtual ~IAchievement() = default;
    virtual std::shared_ptr<IAchievementsService> GetService() const = 0;
    virtual bool IsCompleted() const = 0;
    // Progress from 0 to 1.
    virtual void SetProgress(float progress) = 0;
    virtual float GetProgress() const = 0;
};

class IAchievementsService
{
public:
    virtual ~IAchievementsService() = default;
    // Empty when the service does not know the identifier.
    virtual std::shared_ptr<IAchievement> GetAchievement(const std::string& id) = 0;
    virtual void ReleaseAchievement(const std::shared_ptr<IAchievement>& achievement) = 0;
    virtual void ResetAll() = 0;
    // The profiles whose changes the service follows (a player switch starts other achievements there).
    virtual void SetProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor) = 0;
    // Where the service shows its own notification of a completion (ENotificationPosition).
    virtual void SetNotificationPosition(int32_t position) = 0;
};
} // namespace Tovra

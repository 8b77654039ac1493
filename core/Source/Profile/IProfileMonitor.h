#pragma once
// Listeners of player changes. The manager keeps them weakly and calls them on the thread that changed the
// profile; CProfileMonitorBase lets a listener override only what it needs.

#include <cstdint>
#include <memory>

namespace Tovra
{
class IProfile;

class IProfileMonitor
{
public:
    virtual ~IProfileMonitor() = default;
    virtual void OnGameStarted(const std::shared_ptr<IProfile>& profile, int32_t kind) = 0;
    virtual void OnGameStartedCleared(const std::shared_ptr<IProfile>& profile, int32_t kind) = 0;
    virtual void OnProfilesSaved() = 0;
    virtual void OnProfileDeleted(const std::shared_ptr<IProfile>& profile) = 0;
    virtual void OnSaveDeleted(const std::shared_ptr<IProfile>& profile, int32_t kind) = 0;
    virtual void OnActiveProfileChanged(const std::shared_ptr<IProfile>& profile) = 0;
    virtual void OnDifficultyChanged(const std::shared_ptr<IProfile>& profile, int32_t difficulty) = 0;
};

class CProfileMonitorBase : public IProfileMonitor
{
public:
    void OnGameStarted(const std::shared_ptr<IProfile>&, int32_t) override {}
    void OnGameStartedCleared(const std::shared_ptr<IProfile>&, int32_t) override {}
    void OnProfilesSaved() override {}
    void OnProfileDeleted(const std::shared_ptr<IProfile>&) override {}
    void OnSaveDeleted(const std::shared_ptr<IProfile>&, int32_t) override {}
    void OnActiveProfileChanged(const std::shared_ptr<IProfile>&) override {}
    void OnDifficultyChanged(const std::shared_ptr<IProfile>&, int32_t) override {}
};
} // namespace Tovra

#pragma once
// Where scene objects send their achievement-relevant happenings: the project's achievements node. Objects
// reach it through their hierarchy's project; a project without an achievements node answers none.

#include <memory>

namespace Tovra
{
class CAchievementContainer;
struct SAchievementEvent;

class IAchievementSink
{
public:
    virtual ~IAchievementSink() = default;

    // Queues the event, stamped with the current play time when it carries none.
    virtual void Notify(const SAchievementEvent& event) = 0;
    // Hands the queued events to the achievement container.
    virtual void ProcessQueue() = 0;
    virtual void SaveAchievements() = 0;
    virtual bool IsEnabled() const = 0;
    // The container registers itself when it is created or loaded and passes empty when it goes.
    virtual void SetContainer(const std::shared_ptr<CAchievementContainer>& container) = 0;
    virtual std::shared_ptr<CAchievementContainer> GetContainer() const = 0;
};
} // namespace Tovra

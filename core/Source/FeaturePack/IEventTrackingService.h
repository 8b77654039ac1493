#pragma once
// The feature pack's event tracking: text records of the player's progress, sent with or without the game
// time, the session they belong to and the player's first input. The desktop feature pack has none.

#include <cstdint>
#include <string>

namespace Tovra
{
class IEventTrackingService
{
public:
    virtual ~IEventTrackingService() = default;

    // The saved game's session; isNew only when the identifier was made for a new game.
    virtual void ReportSessionEvent(const std::string& sessionId, bool isNew) = 0;
    // A record sent without the game time.
    virtual void ReportEvent(const std::string& record) = 0;
    // A record with the game time in milliseconds.
    virtual void ReportGameEvent(const std::string& record, uint32_t gameTime) = 0;
    virtual void NotifyUserActivity() = 0;
};
} // namespace Tovra

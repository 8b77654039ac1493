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

    // The player as the service knows them: an identifier and the profile's values (a record of text).
    virtual void UpdateUser(const std::string& userId, const std::string& profile) = 0;
    virtual void RegisterUser(const std::string& userId, const std::string& profile) = 0;
    virtual bool IsUserKnown() const = 0;
    // The saved game's session; isNew is 1 only when the identifier was made for a new game.
    virtual void ReportSessionEvent(const std::string& sessionId, int32_t isNew) = 0;
    // A record sent without the game time.
    virtual void ReportEvent(const std::string& record) = 0;
    // A record with the game time in milliseconds.
    virtual void ReportGameEvent(const std::string& record, uint32_t gameTime) = 0;
    // Sends what is queued (the game goes to the background).
    virtual void Commit() = 0;
    virtual void NotifyUserActivity() = 0;

    // Set-up by the project's settings.
    virtual bool IsSetUp() const = 0;
    virtual void SetUpWithSettings(const std::string& userId, const std::string& appId,
                                   const std::string& version, const std::string& settings) = 0;
    virtual void SetUpFromProject(const std::string& userId, const std::string& appId,
                                  const std::string& version, bool enabled, int32_t trackedUsers,
                                  int32_t periodLow, int32_t periodHigh) = 0;
};
} // namespace Tovra

#pragma once
// The enumerations of the online services, the achievements and the character graph, and the functions that
// give each value its display name. A value outside a table is logged as an error: it can only come from
// damaged content or a caller's fault.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
class CRttiClass;

// ---- Online services
// ---------------------------------------------------------------------------------------

namespace Credentials
{
enum Type : int32_t
{
    TypeNone = 0,
    TypeGameCenter = 1,
    TypeFacebook = 2,
    TypeGameCircle = 3,
    TypeSteam = 4,
    TypeGooglePlayGames = 5,
};

// Logs an error and gives "None" for a value outside 0 to 5.
std::string ToString(int32_t type);
} // namespace Credentials

// ---- Achievements
// ------------------------------------------------------------------------------------------ A value outside
// a table logs an error and gives the empty string.

namespace EAchievementCategory
{
enum Type : int32_t
{
    Unknown = 0,
    Achievement = 1,
    Action = 2,
    Friend = 3,
    Game = 4,
    HiddenObject = 5,
    Hint = 6,
    Item = 7,
    Level = 8,
    Minigame = 9,
    Difficulty = 10,
    Cutscene = 11,
};
std::string ToString(int32_t value);
} // namespace EAchievementCategory

namespace EAchievementEvent
{
enum Type : int32_t
{
    None = 0,
    Enter = 1,
    Leave = 2,
    Start = 3,
    Finish = 4,
    Collect = 5,
    Use = 6,
    Invite = 7,
    Move = 8,
    Retry = 9,
    Change = 16,
};
std::string ToString(int32_t value);
} // namespace EAchievementEvent

namespace EAchievementEventAttribute
{
enum Type : int32_t
{
    None = 0,
    Skip = 512,
    Cancel = 768,
    Good = 1024,
    Wrong = 1280,
};
std::string ToString(int32_t value);
} // namespace EAchievementEventAttribute

namespace EAchievementState
{
enum Type : int32_t
{
    Accepted = 0,
    Possible = 1,
    Rejected = 2,
    Pending = 3,
    Cancelled = 4,
    Completed = 5,
};
std::string ToString(int32_t value);
} // namespace EAchievementState

// The game content types as the achievements and the event reports read the project's current one.
namespace EGameContentType
{
enum Type : int32_t
{
    MainGame = 0,
    Bonus = 1,
    Extras = 2,
    None = 4,
};
} // namespace EGameContentType

// One achievement-relevant event reported by a scene object. The time is stamped later, by whoever queues
// the event.
struct SAchievementEvent
{
    SAchievementEvent() = default;
    SAchievementEvent(const std::shared_ptr<CRttiClass>& source, int32_t event, int32_t category);
    SAchievementEvent(const std::shared_ptr<CRttiClass>& source, int32_t event, int32_t category,
                      const std::shared_ptr<CRttiClass>& subject);
    SAchievementEvent(const std::shared_ptr<CRttiClass>& source, int32_t event, int32_t attribute,
                      int32_t category, const std::shared_ptr<CRttiClass>& subject);

    std::shared_ptr<CRttiClass> Source;
    int32_t Category = EAchievementCategory::Unknown;
    std::shared_ptr<CRttiClass> Subject;
    float Time = 0.0f;
    bool HasTime = false;
    int32_t Event = EAchievementEvent::None;
    int32_t Attribute = EAchievementEventAttribute::None;
    bool Quiet = false;
};

// ---- Character graph
// ---------------------------------------------------------------------------------------

namespace EGraphCharacterAnimation
{
enum Type : uint32_t
{
    Forward = 0,
    Backward = 1,
    Left = 2,
    Right = 3,
    ForwardLeft = 4,
    ForwardRight = 5,
    BackwardLeft = 6,
    BackwardRight = 7,
    None = 8,
    Idle = 9,
    Auto = 10,
    Custom = 11,
};
// A value above 11 logs an error and gives the empty string.
const std::string& ToString(uint32_t value);
} // namespace EGraphCharacterAnimation
} // namespace Tovra

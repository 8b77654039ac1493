/*
 * Turns enumeration values into names and fills in achievement events. Values that run from 0
 * without gaps index a table, so the order of the names must follow the enumeration; scattered
 * values are compared one by one. A value without a name is logged, then answered with the empty
 * string, or with "None" for the credentials. The event constructors only store what they are
 * given and leave the rest at the defaults of the struct.
 */
#include "core/Source/HierarchyAndObjects/GameEnums.h"

#include <array>

#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Needs static storage because the character animation's ToString returns a reference to it.
const std::string kNoEnumName;

const std::array<std::string, 6> kCredentialsNames = {"None",       "GameCenter", "Facebook",
                                                      "GameCircle", "Steam",      "GooglePlayGames"};

const std::array<std::string, 12> kAchievementCategoryNames = {
    "Unknown", "Achievement", "Action", "Friend",   "Game",       "HiddenObject",
    "Hint",    "Item",        "Level",  "Minigame", "Difficulty", "Cutscene"};

const std::array<std::string, 10> kAchievementEventNames = {"None",    "Enter", "Leave",  "Start", "Finish",
                                                            "Collect", "Use",   "Invite", "Move",  "Retry"};

const std::array<std::string, 6> kAchievementStateNames = {"Accepted", "Possible",  "Rejected",
                                                           "Pending",  "Cancelled", "Completed"};
} // namespace

namespace Credentials
{
std::string ToString(int32_t type)
{
    // The cast covers both ends with one comparison: -1 becomes 4294967295 and fails the test just
    // as 6 does.
    if (static_cast<uint32_t>(type) < kCredentialsNames.size())
        return kCredentialsNames[static_cast<uint32_t>(type)];
    TV_LOG_ERROR(0, "Credentials::ToString: '%d' is not valid identifier.", type);
    return kCredentialsNames[TypeNone];
}
} // namespace Credentials

namespace EAchievementCategory
{
std::string ToString(int32_t value)
{
    if (static_cast<uint32_t>(value) < kAchievementCategoryNames.size())
        return kAchievementCategoryNames[static_cast<uint32_t>(value)];
    TV_LOG_ERROR(0, "%d is not proper value of EAchievementCategory. Failed to convert to string.", value);
    return kNoEnumName;
}
} // namespace EAchievementCategory

namespace EAchievementEvent
{
std::string ToString(int32_t value)
{
    if (static_cast<uint32_t>(value) < kAchievementEventNames.size())
        return kAchievementEventNames[static_cast<uint32_t>(value)];
    // Change is 16, beyond the ten table entries 0 to 9, so it is matched by itself before the
    // error is logged.
    if (value == Change)
        return "Change";
    TV_LOG_ERROR(0, "%d is not proper value of EAchievementEvent. Failed to convert to string.", value);
    return kNoEnumName;
}
} // namespace EAchievementEvent

namespace EAchievementEventAttribute
{
std::string ToString(int32_t value)
{
    // The values lie far apart, from 0 to 512 and up to 1280, so a switch takes the place of a
    // table.
    switch (value)
    {
    case None:
        return "None";
    case Skip:
        return "Skip";
    case Cancel:
        return "Cancel";
    case Good:
        return "Good";
    case Wrong:
        return "Wrong";
    default:
        TV_LOG_ERROR(0, "%d is not proper value of EAchievementEventAttribute. Failed to convert to string.",
                     value);
        return kNoEnumName;
    }
}
} // namespace EAchievementEventAttribute

namespace EAchievementState
{
std::string ToString(int32_t value)
{
    if (static_cast<uint32_t>(value) < kAchievementStateNames.size())
        return kAchievementStateNames[static_cast<uint32_t>(value)];
    TV_LOG_ERROR(0, "%d is not proper value of EAchievementState. Failed to convert to string.", value);
    return kNoEnumName;
}
} // namespace EAchievementState

// Subject stays empty and Attribute stays None. No constructor sets a time, so HasTime is false in
// a new event.
SAchievementEvent::SAchievementEvent(const std::shared_ptr<CRttiClass>& source, int32_t event,
                                     int32_t category)
    : Source(source), Category(category), Event(event)
{
}

SAchievementEvent::SAchievementEvent(const std::shared_ptr<CRttiClass>& source, int32_t event,
                                     int32_t category, const std::shared_ptr<CRttiClass>& subject)
    : Source(source), Category(category), Subject(subject), Event(event)
{
}

// Here the attribute comes third and the category fourth, while the shorter forms take the
// category third. Both are plain integers, so the compiler does not notice when they are swapped.
SAchievementEvent::SAchievementEvent(const std::shared_ptr<CRttiClass>& source, int32_t event,
                                     int32_t attribute, int32_t category,
                                     const std::shared_ptr<CRttiClass>& subject)
    : Source(source), Category(category), Subject(subject), Event(event), Attribute(attribute)
{
}

namespace EGraphCharacterAnimation
{
const std::string& ToString(uint32_t value)
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<std::string, 12> names = {
        "Forward",       "Backward",       "Left", "Right", "Forward Left", "Forward Right",
        "Backward Left", "Backward Right", "None", "Idle",  "Auto",         "Custom"};
    if (value < names.size())
        return names[value];
    TV_LOG_ERROR(0, "%d is not proper value of EGraphCharacterAnimation. Failed to convert to string.",
                 static_cast<int32_t>(value));
    return kNoEnumName;
}
} // namespace EGraphCharacterAnimation
} // namespace Tovra

#pragma once
// Where scene and game code report what the player did, for the game's event tracking: the input's first
// touch, named game events with their detail. The game layer implements it (CEventReporter); the scene layer
// only reports through the scene services' entry.

#include <string>

namespace Tovra
{
class IEventReporter
{
public:
    virtual ~IEventReporter() = default;

    // The player's first touch of the run.
    virtual void NotifyFirstTouch() = 0;
    // A named game event with its detail (an object's path).
    virtual void ReportEvent(const std::string& event, const std::string& detail) = 0;
};
} // namespace Tovra

#pragma once
// The publisher's small services: recommending the game to a friend, asking support and the dashboard. The
// desktop feature pack has none of them.

#include <functional>

namespace Tovra
{
class ITellAFriendService
{
public:
    virtual ~ITellAFriendService() = default;
    virtual bool TellAFriend() = 0;
};

class ISupportService
{
public:
    virtual ~ISupportService() = default;
    virtual void RequestSupportKind0() = 0;
    virtual void RequestSupportKind1() = 0;
    virtual void RequestSupportKind2() = 0;
};

class IDashboardService
{
public:
    virtual ~IDashboardService() = default;
    // Called when the player closes the dashboard; an empty callable clears it.
    virtual void SetClosedCallback(std::function<void()> callback) = 0;
};
} // namespace Tovra

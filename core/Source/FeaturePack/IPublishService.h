#pragma once
// Posting to a social network, one service per credentials kind. The desktop feature pack has none.

#include <functional>
#include <string>

namespace Tovra
{
class IPublishService
{
public:
    // The service's answer text once the post has gone (or failed).
    using PublishCallback = std::function<void(const std::string&)>;

    virtual ~IPublishService() = default;
    // True when the service accepted the message; the callback may be empty.
    virtual bool Publish(const std::string& message, PublishCallback callback) = 0;
};
} // namespace Tovra

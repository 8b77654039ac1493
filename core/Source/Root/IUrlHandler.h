#pragma once
// A receiver of URLs handed to the game from outside. Every handler is told of every URL; the first that
// consumes it ends the search.

#include <string>

namespace Tovra
{
class IUrlHandler
{
public:
    virtual ~IUrlHandler() = default;

    virtual std::string GetName() const = 0;
    virtual void OnUrlReceived(const std::string& url) = 0;
    virtual bool TryHandleUrl(const std::string& url) = 0;
};
} // namespace Tovra

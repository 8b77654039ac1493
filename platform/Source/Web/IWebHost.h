#pragma once
// The engine's view of a web page over the game: open it, navigate it, and hear of its progress.

#include <memory>
#include <string>

namespace Tovra
{
class IWebHost;
class Uri;

class IWebHostListener
{
public:
    virtual ~IWebHostListener() = default;
    // Whether the navigation may go on.
    virtual bool OnBeforeNavigate(const std::shared_ptr<IWebHost>& host, const Uri& uri) = 0;
    virtual void OnLoadStarted(const std::shared_ptr<IWebHost>& host) = 0;
    virtual void OnLoadFinished(const std::shared_ptr<IWebHost>& host) = 0;
    virtual void OnLoadFailed(const std::shared_ptr<IWebHost>& host, const std::string& message) = 0;
};

class IWebHost
{
public:
    virtual ~IWebHost() = default;
    virtual void SetListener(const std::shared_ptr<IWebHostListener>& listener) = 0;
    virtual std::shared_ptr<IWebHostListener> GetListener() = 0;
    virtual void SetPageOpen(bool open) = 0;
    virtual bool IsPageOpen() = 0;
    virtual void Navigate(const Uri& uri) = 0;
    // Loading page content from a text; answers at the next tick that it is not implemented.
    virtual void LoadHtml(const std::string& html) = 0;
    virtual bool HasNavigated() = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual bool CanGoBack() = 0;
    virtual bool CanGoForward() = 0;
    virtual void Reload() = 0;
    virtual void Stop() = 0;
};
} // namespace Tovra

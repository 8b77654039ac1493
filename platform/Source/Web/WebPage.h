#pragma once
// A web page shown over the game. No browser can be embedded on this platform, so creating a page fails (a
// path the web host handles); what the page does with URLs and with its pending navigation is kept here as
// plain functions and a small record, the same ones a browser-backed page would use.

#include <functional>
#include <memory>
#include <string>

namespace Tovra
{
class Uri;

class WebPage
{
public:
    virtual ~WebPage() = default;
    // The page in the given window; empty when it cannot be made (always, on this platform).
    static std::shared_ptr<WebPage> Create(void* parentWindow);

    virtual bool Navigate(const std::string& url, std::function<void(bool)> completion) = 0;
    virtual void Resize(int width, int height) = 0;
    // Given a URI, a cancel flag and whether the navigation is the top-level one.
    virtual void SetBeforeNavigateHandler(std::function<void(const Uri&, bool&, bool)> handler) = 0;
};

// A URL without "://" is a file path: backslashes become slashes, the text is percent-encoded and "file://"
// goes in front. Any other URL is returned unchanged.
std::string NormalizeWebUrl(const std::string& url);

// The URL-translation hook: false (no replacement) without a translator, for a URL that is no valid URI
// ("WebPage: Failed to parse URI \"%s\"." is logged) or when the translator declines; true with the
// translated text otherwise.
bool TranslateWebUrl(const std::function<bool(Uri&)>& translator, const std::string& url,
                     std::string& translated);

// The completion of the pending navigation: each callable is called exactly once, with the navigation's
// result, or with false when another navigation starts first.
class CWebNavigation
{
public:
    void Start(std::function<void(bool)> completion);
    void Complete(bool success);
    bool IsPending() const { return static_cast<bool>(m_Completion); }

private:
    std::function<void(bool)> m_Completion;
};
} // namespace Tovra

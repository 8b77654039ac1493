#include "platform/Source/Web/WebPage.h"

#include <algorithm>
#include <atomic>

#include "platform/Source/Network/Uri.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"

namespace Tovra
{
std::shared_ptr<WebPage> WebPage::Create(void* /*parentWindow*/)
{
    // No browser component exists on this platform: every page is refused, and saying so once tells the
    // log's reader everything the same line at each page would.
    static std::atomic<bool> s_Said{false};
    if (!s_Said.exchange(true))
        TV_LOG_ERROR(0, "WebPage: Failed to create IWebBrowser2.");
    return {};
}

std::string NormalizeWebUrl(const std::string& url)
{
    if (url.find("://") != std::string::npos)
        return url;
    std::string path = url;
    std::replace(path.begin(), path.end(), '\\', '/');
    return "file://" + EscapeUriText(path);
}

bool TranslateWebUrl(const std::function<bool(Uri&)>& translator, const std::string& url,
                     std::string& translated)
{
    translated.clear();
    if (!translator)
        return false;
    const std::string normalized = NormalizeWebUrl(url);
    if (!IsValidUri(normalized))
    {
        TV_LOG_ERROR(0, "WebPage: Failed to parse URI \"%s\".", url.c_str());
        return false;
    }
    Uri uri(normalized);
    if (!translator(uri))
        return false;
    translated = uri.GetText();
    return true;
}

void CWebNavigation::Start(std::function<void(bool)> completion)
{
    Complete(false);
    m_Completion = std::move(completion);
}

void CWebNavigation::Complete(bool success)
{
    // Taken out first: the callable may start the next navigation.
    std::function<void(bool)> completion = std::move(m_Completion);
    m_Completion = nullptr;
    if (completion)
        completion(success);
}
} // namespace Tovra

/*
 * Wraps host, locale and platform calls as free functions that ask SceneServices() anew at each
 * call, so a missing host or dictionary gives a fallback result. Mail goes through BuildMailLink
 * into OpenUrl, and message boxes go through ScheduleOnMainThread.
 */
#include "core/Source/FeaturePack/Utilities/Common/FeaturePackPlatform.h"

#include <memory>
#include <utility>

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Network/INetworkStatus.h"
#include "platform/Source/Network/NetworkStatus.h"
#include "platform/Source/Network/Uri.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Threads/DispatchQueue.h"

namespace Tovra
{
void GetWindowClientSize(int& width, int& height)
{
    // Cleared first, so that without a host the caller does not read its own leftover numbers.
    width = 0;
    height = 0;
    if (IHost* host = SceneServices().m_Host)
    {
        width = host->GetClientWidth();
        height = host->GetClientHeight();
    }
}

bool IsNetworkAvailable()
{
    IHost* host = SceneServices().m_Host;
    if (host == nullptr)
        return false;
    // A host without an answer of its own leaves it to the machine's interfaces.
    std::shared_ptr<INetworkStatus> status = host->GetNetworkStatus();
    if (!status)
        status = GetNetworkStatus();
    return status != nullptr && status->IsConnected();
}

std::string GetLocalizedText(const std::string& key)
{
    const std::shared_ptr<ILocaleSystem> locale = SceneServices().m_LocaleSystem;
    return locale ? locale->GetText(key.c_str()) : key;
}

bool OpenURL(const std::string& address, bool)
{
    // OpenUrl itself lets only http, https and mailto through, and logs what it refuses.
    if (address.find("://") == std::string::npos)
        return OpenUrl("http://" + address);
    return OpenUrl(address);
}

std::string BuildMailLink(const char* recipient, const char* subject, const char* body)
{
    std::string link = "mailto:";
    if (recipient != nullptr)
        link += EncodeUri(recipient);
    // The part written first takes "?" and turns the separator to "&": body b and subject s give
    // "?body=b&subject=s", a subject alone gives "?subject=s".
    char separator = '?';
    if (body != nullptr)
    {
        link += separator;
        link += "body=";
        link += EncodeUri(body);
        separator = '&';
    }
    if (subject != nullptr)
    {
        link += separator;
        link += "subject=";
        link += EncodeUri(subject);
    }
    return link;
}

bool SendMail(const char* recipient, const char* subject, const char* body)
{
    return OpenUrl(BuildMailLink(recipient, subject, body));
}

bool ScheduleOnMainThread(std::function<void()> callable, uint32_t delayMs)
{
    // An empty std::function throws when called, so it is refused here, where the caller can still
    // be told.
    if (!callable)
        return false;
    return DispatchAfter(std::move(callable), delayMs);
}

bool ShowMessageBox(std::function<void(int)> callback, const std::string& caption, const std::string& message,
                    const std::vector<std::string>& buttons)
{
    // The box is modal: opened inside the caller it would stop the frame half-way through an action list.
    return ScheduleOnMainThread(
        [callback = std::move(callback), caption, message, buttons]() {
            // The host is looked up when the box opens and not captured, as it may be gone by
            // then; the callback still runs and gets -1.
            IHost* host = SceneServices().m_Host;
            const int pressed = host != nullptr ? host->ShowMessageBox(caption, message, buttons) : -1;
            if (callback)
                callback(pressed);
        },
        0);
}
} // namespace Tovra

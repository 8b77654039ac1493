/*
 * Reads the system's interface list anew for each question, and supplies the status object, asking
 * the host first and building one of its own when the host has none to give.
 */
#include "platform/Source/Network/NetworkStatus.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "platform/Source/Host/IHost.h"
#include "platform/Source/Platform/PlatformServices.h"

namespace Tovra
{
bool NetworkStatusImpl::Initialize()
{
    // The interface list is read on every question, so there is nothing to load up front.
    return true;
}

bool NetworkStatusImpl::IsConnected()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return false;
    bool connected = false;
    for (const ifaddrs* entry = interfaces; entry != nullptr && !connected; entry = entry->ifa_next)
    {
        const unsigned flags = entry->ifa_flags;
        // The three tests must hold for one and the same entry: an interface that is up but not
        // running does not count.
        connected = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(interfaces);
    return connected;
}

std::shared_ptr<INetworkStatus> GetNetworkStatus()
{
    if (IHost* host = GetPlatformHost())
    {
        if (std::shared_ptr<INetworkStatus> status = host->GetNetworkStatus())
            return status;
    }
    auto status = std::make_shared<NetworkStatusImpl>();
    if (!status->Initialize())
        return {};
    return status;
}
} // namespace Tovra

#pragma once
// The network status the engine asks for: the host's own when it offers one, else ours, which looks for an
// interface that is up, running and not the loopback.

#include <memory>

#include "platform/Source/Network/INetworkStatus.h"

namespace Tovra
{
class NetworkStatusImpl final : public INetworkStatus
{
public:
    NetworkStatusImpl() = default;
    NetworkStatusImpl(const NetworkStatusImpl&) = delete;
    NetworkStatusImpl& operator=(const NetworkStatusImpl&) = delete;

    bool Initialize();
    bool IsConnected() override;
};

// A new object on every call; empty when no status can be had.
std::shared_ptr<INetworkStatus> GetNetworkStatus();
} // namespace Tovra

#pragma once
// Answers one question: is the machine connected to a network.

namespace Tovra
{
class INetworkStatus
{
public:
    virtual ~INetworkStatus() = default;
    virtual bool IsConnected() = 0;
};
} // namespace Tovra

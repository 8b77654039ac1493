#pragma once
// Something drawn above the game (a platform's overlay) that may ask the host to leave frames undrawn while
// it covers the screen. Registered with the host by whoever owns it, unregistered before it goes.

#include <cstdint>

namespace Tovra
{
class IFrameSkipper
{
public:
    IFrameSkipper() = default;
    IFrameSkipper(const IFrameSkipper&) = delete;
    IFrameSkipper& operator=(const IFrameSkipper&) = delete;
    virtual ~IFrameSkipper() = default;

    // How many frames the host may skip drawing from now on.
    virtual int32_t GetFramesToSkip() = 0;
};
} // namespace Tovra

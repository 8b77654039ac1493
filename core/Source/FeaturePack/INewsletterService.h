#pragma once
// The newsletter sign-up and whether the player signed up. The desktop feature pack has none.

#include <cstdint>
#include <functional>

namespace Tovra
{
class INewsletterService
{
public:
    virtual ~INewsletterService() = default;
    virtual void Display(int32_t method) = 0;
    virtual bool IsSent() const = 0;
    virtual void Reset() = 0;
    // A handle for RemoveListener; 0 when the listener was not added.
    virtual int32_t AddListener(std::function<void()> listener) = 0;
    virtual void RemoveListener(int32_t handle) = 0;
};
} // namespace Tovra

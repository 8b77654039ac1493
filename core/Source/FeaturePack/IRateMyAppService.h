#pragma once
// The rate-the-game prompt and whether the player rated or refused it. The desktop feature pack has none.

#include <cstdint>
#include <functional>

namespace Tovra
{
namespace RateResult
{
// The prompt's answer; 0: the player chose to rate.
enum Type : int32_t
{
    Rate = 0,
};
} // namespace RateResult

class IRateMyAppService
{
public:
    using PromptCallback = std::function<void(RateResult::Type)>;

    virtual ~IRateMyAppService() = default;
    virtual void NotifySignificantEvent(bool mayPrompt) = 0;
    virtual void NotifyPromptShown() = 0;
    // True when the callback will come.
    virtual bool ShowPrompt(PromptCallback callback) = 0;
    virtual bool PromptFallback() = 0;
    virtual void Rate() = 0;
    virtual bool IsRated() const = 0;
    virtual void Ban() = 0;
    virtual bool IsBanned() const = 0;
    virtual void Reset() = 0;
};
} // namespace Tovra

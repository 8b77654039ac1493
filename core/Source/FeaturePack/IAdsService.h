#pragma once
// The advertisement banner. The desktop feature pack has none.

#include <cstdint>

namespace Tovra
{
class IAdsService
{
public:
    enum EPlacement : int32_t
    {
        kTop = 1,
        kBottom = 2,
    };

    virtual ~IAdsService() = default;
    virtual int32_t GetBannerWidth() const = 0;
    virtual int32_t GetBannerHeight() const = 0;
    virtual void SetPlacement(int32_t placement) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void SkipBanner() = 0;
    virtual void PauseBanner() = 0;
    virtual void ResumeBanner() = 0;
};
} // namespace Tovra

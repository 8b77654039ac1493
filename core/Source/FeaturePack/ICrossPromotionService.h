#pragma once
// The feature pack's cross-promotion view: the publisher's page of other games, which a platform draws over
// the game. The back key closes it while it is shown. The desktop feature pack has none.

namespace Tovra
{
class ICrossPromotionService
{
public:
    virtual ~ICrossPromotionService() = default;

    virtual bool IsViewShown() const = 0;
    virtual void CloseView() = 0;
};
} // namespace Tovra

#pragma once
// The feature pack's page of the publisher's other games, which a platform draws over the game. The back
// key closes it while it is shown. The desktop feature pack has none.

namespace Tovra
{
class IMoreGamesService
{
public:
    virtual ~IMoreGamesService() = default;

    virtual void ShowMoreGames() = 0;
    virtual bool IsViewShown() const = 0;
    virtual void CloseView() = 0;
};
} // namespace Tovra

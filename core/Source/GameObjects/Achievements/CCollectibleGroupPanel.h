#pragma once
// The achievement group panel of a list of collectibles: at every location entry it connects itself to the
// collectibles of its list that are still open, so that each completion refreshes it at once.

#include "core/Source/GameObjects/Achievements/CAchievementGroupPanel.h"

namespace Tovra
{
class CCollectibleGroupPanel : public CAchievementGroupPanel
{
    TV_RTTI_CLASS(CCollectibleGroupPanel, CAchievementGroupPanel)

public:
    // A listed collectible completed: the recount, then the progress event.
    virtual void OnCollected();

    void EnterLocation() override;
};
} // namespace Tovra

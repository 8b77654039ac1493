#pragma once
// The HUD's manager of its inventory mode: the bar shows in that mode only, and every other mode hides it
// completely (a full hide, reverted when the HUD comes back).

#include "core/Source/GameObjects/HUD/cHudModeManager.h"

namespace Tovra
{
class cInventoryHudModeManager final : public cHudModeManager
{
public:
    static constexpr int32_t kMode = 0;

    cInventoryHudModeManager() : cHudModeManager(kMode) {}
    void OnEnterMode(CHUD& hud, bool flag) override;
    void OnLeaveMode(CHUD& hud, bool flag) override;
};
} // namespace Tovra

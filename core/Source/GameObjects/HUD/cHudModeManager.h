#pragma once
// The HUD keeps one manager for each of its modes (0 inventory, 1 minigame, 2 hidden-object scene, 3
// interactive hidden-object search) and tells the one it leaves and the one it enters. A manager of this
// base class only names its mode; the modes that show or hide something derive from it.

#include <cstdint>

namespace Tovra
{
class CHUD;

class cHudModeManager
{
public:
    explicit cHudModeManager(int32_t mode) : m_Mode(mode) {}
    virtual ~cHudModeManager() = default;
    cHudModeManager(const cHudModeManager&) = delete;
    cHudModeManager& operator=(const cHudModeManager&) = delete;

    virtual void OnEnterMode(CHUD& /*hud*/, bool /*flag*/) {}
    virtual void OnLeaveMode(CHUD& /*hud*/, bool /*flag*/) {}
    virtual int32_t GetType() const { return m_Mode; }

private:
    int32_t m_Mode;
};
} // namespace Tovra

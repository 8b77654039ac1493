#pragma once
// The game's concrete switchers: each sets the markers and answers the queries that tell the project what
// kind of switch it starts. Everything else is the hierarchy switcher's.

#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"

namespace Tovra
{
// A door or path to another location; on touch devices the first tap shows where it leads.
class CLocationSwitcher : public CHierarchySwitcher
{
    TV_RTTI_CLASS(CLocationSwitcher, CHierarchySwitcher)

public:
    static constexpr uint32_t kLocationSwitchBit = 1u << 27;
    CLocationSwitcher();
    bool IsLocationSwitch() const override { return (m_BoolFields & kLocationSwitchBit) != 0; }
    bool ShowsCursorContext() const override { return true; }
};

// Leads back to where the player came from; the project aims every back switcher at the back hierarchy.
class CBackSwitcher : public CHierarchySwitcher
{
    TV_RTTI_CLASS(CBackSwitcher, CHierarchySwitcher)

public:
    CBackSwitcher();
    bool IsLocationSwitch() const override
    {
        return (m_BoolFields & CLocationSwitcher::kLocationSwitchBit) != 0;
    }
    bool ShowsCursorContext() const override { return true; }
};

// Leads into a full-screen close-up location; using an item on it does nothing. Its cursor, tooltip and hint
// answers come with the zoom subsystem.
class CFullscreenZoomSwitcher : public CLocationSwitcher
{
    TV_RTTI_CLASS(CFullscreenZoomSwitcher, CLocationSwitcher)

public:
    static constexpr uint32_t kNoGlimmerAfterVisitBit = 0x40000000u;
    CFullscreenZoomSwitcher();
    // The switch, then, with "Turn off glimmering after visit", no more glimmering: the player has seen it.
    void DoSwitchTarget() override;
};

// Closes the game instead of switching.
class CExitGameSwitcher : public CHierarchySwitcher
{
    TV_RTTI_CLASS(CExitGameSwitcher, CHierarchySwitcher)

public:
    CExitGameSwitcher() { m_ExitGame = true; }
};

// Enters its game content without the player's saved game.
class CForceNewGameSwitcher : public CHierarchySwitcher
{
    TV_RTTI_CLASS(CForceNewGameSwitcher, CHierarchySwitcher)

public:
    CForceNewGameSwitcher() { m_ForceNewGame = true; }
};
} // namespace Tovra

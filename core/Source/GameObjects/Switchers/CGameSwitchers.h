#pragma once
// The game's concrete hierarchy switchers: each sets the markers and answers the queries that tell the
// project what kind of switch it starts. Everything else is the hierarchy switcher's.

#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"

namespace Tovra
{
class CItem;

// A door or path to another location; on touch devices the first tap shows where it leads.
class CLocationSwitcher : public CHierarchySwitcher
{
    TV_RTTI_CLASS(CLocationSwitcher, CHierarchySwitcher)

public:
    // Bit of the flag-field word behind "Is On Diary Map".
    static constexpr uint32_t kLocationSwitchBit = 1u << 27;
    CLocationSwitcher();
    bool IsLocationSwitch() const override { return (m_BoolFields & kLocationSwitchBit) != 0; }
    bool ShowsCursorContext() const override { return true; }
};

// Leads back to where the player came from: the project aims it at the hierarchy to return to on every
// switch, which it refuses when that is a hidden-object scene or a minigame it may not lead back into.
class CBackSwitcher : public CLocationSwitcher
{
    TV_RTTI_CLASS(CBackSwitcher, CLocationSwitcher)

public:
    CBackSwitcher();
    void SetTarget(const std::shared_ptr<CProject_Hierarchy>& target) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    bool CanBackToHO() const { return m_CanBackToHO; }
    bool CanBackToMinigame() const { return m_CanBackToMinigame; }

private:
    bool m_CanBackToHO = true;
    bool m_CanBackToMinigame = true;
};

// Leads into a full-screen close-up location, with the "Close Up" cursor; it switches while an item is held
// and using an item on it does nothing.
class CFullscreenZoomSwitcher : public CLocationSwitcher
{
    TV_RTTI_CLASS(CFullscreenZoomSwitcher, CLocationSwitcher)

public:
    static constexpr uint32_t kNoGlimmerAfterVisitBit = 0x40000000u;
    CFullscreenZoomSwitcher();
    void OnCreate(bool loading) override;
    // The switch, then, with "Turn off glimmering after visit", no more glimmering: the player has seen it.
    void DoSwitchTarget() override;
    bool IsLocationSwitch() const override { return false; }
    bool CanUse() const override { return true; }
    bool UseOnObject(const std::shared_ptr<CWidget>& /*item*/) override { return false; }

private:
    void UseOnObjectReflected(std::shared_ptr<CItem> item);
};

// Opens a minigame's hierarchy, with the "Close Up" cursor, whatever its conditions and the held item say.
class CMinigameSwitcher : public CHierarchySwitcher
{
    TV_RTTI_CLASS(CMinigameSwitcher, CHierarchySwitcher)

public:
    static constexpr uint32_t kNoGlimmerAfterVisitBit = 0x40000000u;
    CMinigameSwitcher();
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void DoSwitchTarget() override;
    bool IsLocationSwitch() const override { return false; }
    bool CheckConditions() override { return true; }
    bool CanUse() const override { return true; }
};

// Closes the game instead of switching.
class CExitGameSwitcher : public CHierarchySwitcher
{
    TV_RTTI_CLASS(CExitGameSwitcher, CHierarchySwitcher)

public:
    CExitGameSwitcher() { m_ExitGame = true; }
    bool IsInOpenZoom() const override { return false; }
    bool CanGlimmer() const override { return false; }
};

// Enters its game content without the player's saved game.
class CForceNewGameSwitcher : public CHierarchySwitcher
{
    TV_RTTI_CLASS(CForceNewGameSwitcher, CHierarchySwitcher)

public:
    CForceNewGameSwitcher() { m_ForceNewGame = true; }
};

// Decides whether the in-game menu shows again after its switch.
class CExtrasSwitcher : public CHierarchySwitcher
{
    TV_RTTI_CLASS(CExtrasSwitcher, CHierarchySwitcher)

public:
    bool IsAvailable() const override { return m_ShowInGameMenuOnBack; }

private:
    bool m_ShowInGameMenuOnBack = false;
};

// Goes to the intro on the first run and to the main menu once any saved game has been loaded.
class CSkipIntroSwitcher : public CHierarchySwitcher
{
    TV_RTTI_CLASS(CSkipIntroSwitcher, CHierarchySwitcher)

public:
    void SwitchToTarget() override;
    void SetBaseTarget(const std::shared_ptr<CProject_Hierarchy>& target);
    void SetSkipTarget(const std::shared_ptr<CProject_Hierarchy>& target);

private:
    reference_ptr<CProject_Hierarchy> m_BaseTarget;
    reference_ptr<CProject_Hierarchy> m_SkipTarget;
};
} // namespace Tovra

#pragma once
// Content reactions that are not clicks: CKeyTrigger runs "OnKeyPressed" when the player releases its key
// (only in debug builds unless "Debug mode only" is cleared; the game runs as a release build),
// CBackButtonTrigger runs "OnBackButtonKeyPressed" on the back key, and CLevelActions raises "On level
// enter" when its location is entered, once over the saved game when asked.

#include <cstdint>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CKeyTrigger : public CWidget
{
    TV_RTTI_CLASS(CKeyTrigger, CWidget)

public:
    static constexpr int32_t kDefaultKey = 136;

    bool KeyboardKeyUp(int32_t key) override;

private:
    int32_t m_Key = kDefaultKey;
    bool m_DebugOnly = true;
    // Every build runs as the release game.
    bool m_DebugBuild = false;
};

class CBackButtonTrigger : public CWidget
{
    TV_RTTI_CLASS(CBackButtonTrigger, CWidget)

public:
    static constexpr int32_t kBackKey = 132;

    bool KeyboardKeyUp(int32_t key) override;
};

class CLevelActions : public CHierarchyObject
{
    TV_RTTI_CLASS(CLevelActions, CHierarchyObject)

public:
    void EnterLocation() override;

private:
    bool m_OnlyOnce = true;
    bool m_AlreadyInvoked = false;
};
} // namespace Tovra

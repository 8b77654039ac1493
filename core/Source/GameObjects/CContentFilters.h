#pragma once
// Scene objects that show the group below them only under a condition: in the collector's edition or
// outside it, in one game content, while a "game.json" switch is on, while external links are allowed, in
// debug builds (never, since the game runs as a release build), or for the developers' cheat profile. They
// answer through IsVisible, which every descendant asks, so the group follows the condition at once. The
// platform filter instead deletes its children at load.

#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class IJSONManager;

// The "game.json" text value as a switch: "1" or, in any case, "true"; missing or empty is off.
bool IsGameJsonSwitchOn(const std::string& name);

// One switch as a filter reads it on every visibility question: read again only when the manager's
// revision moves (or the manager or the name changes), so a group of thousands asks the map once.
class CGameJsonSwitch
{
public:
    bool IsOn(const std::string& name) const;

private:
    mutable IJSONManager* m_Manager = nullptr;
    mutable uint64_t m_Revision = 0;
    mutable std::string m_Name;
    mutable bool m_On = false;
};

class CContentFilter : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CContentFilter, CHierarchyObject2D)

public:
    // 0 shows outside the collector's edition, 1 inside it; any other value never.
    bool IsVisible() const override;

private:
    int32_t m_ContentType = 0;
};

class CGameContentFilter : public CWidget
{
    TV_RTTI_CLASS(CGameContentFilter, CWidget)

public:
    // Fixes the visibility for this visit from the game content being played.
    void EnterLocation() override;

private:
    int32_t m_ContentType = 0;
    bool m_Invert = false;
};

class CVarFilter : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CVarFilter, CHierarchyObject2D)

public:
    bool IsVisible() const override;
    void SetVarName(const std::string& name) { m_VarName = name; }

private:
    std::string m_VarName;
    bool m_ShowIfTrue = true;
    CGameJsonSwitch m_Switch;
};

class CExternalLinksFilter : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CExternalLinksFilter, CHierarchyObject2D)

public:
    bool IsVisible() const override;

private:
    bool m_ShowIfAllowed = true;
    CGameJsonSwitch m_Switch;
};

class CDebugFilter : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CDebugFilter, CHierarchyObject2D)

public:
    bool IsVisible() const override;

private:
    bool m_ShowIfDebug = true;
};

class CCheatProfileFilter : public CVisibleObject
{
    TV_RTTI_CLASS(CCheatProfileFilter, CVisibleObject)

public:
    class ProfileMonitor;

    bool IsVisible() const override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void Destroy() override;
    // The active profile changed: the filter and every visible object below it refresh their drawables.
    void RefreshVisibility();
    bool HasMonitor() const { return m_Monitor != nullptr; }

private:
    void RegisterMonitor();
    void UnregisterMonitor();

    bool m_OnlyCheatProfile = true;
    std::shared_ptr<ProfileMonitor> m_Monitor;
};

class CPlatformFilter : public CHierarchyObject
{
    TV_RTTI_CLASS(CPlatformFilter, CHierarchyObject)

public:
    // In the game, with "Remove" set, destroys every child.
    void OnLoad() override;
    bool IsRemove() const { return m_Remove; }
    void SetRemove(bool remove) { m_Remove = remove; }

private:
    bool m_Remove = false;
};
} // namespace Tovra

#pragma once
// The schema nodes of a project file: each CProject_Hierarchy names one scene file and says what kind of
// content it holds; CProject_Group gathers nodes. The project walks them to decide what to load and when.

#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "Include/RTTI/Reference.h"

namespace Tovra
{
class CHierarchy;
class CProject;
class CProject_GameContent;

class CProject_Group : public CHierarchyObject
{
    TV_RTTI_CLASS(CProject_Group, CHierarchyObject)

public:
    bool IsCEOnly() const { return m_CEOnly; }

protected:
    bool m_CEOnly = false;
};

class CProject_Hierarchy : public CHierarchyObject, public IHierarchyProjectNode
{
    TV_RTTI_CLASS(CProject_Hierarchy, CHierarchyObject)

public:
    // The project that owns the node's hierarchy: its root when that root's class is exactly "CProject".
    std::shared_ptr<CProject> GetProjectObject() const;

    virtual void OnEnter(const std::shared_ptr<CProject_GameContent>& /*context*/) {}
    virtual bool CanEnterFromGame() const { return false; }
    virtual bool UsesOwnResGroup() const { return false; }
    virtual bool IsNoResGroup() const { return m_NoResGroup; }
    bool IsMainMenu() const override { return m_IsMainMenu; }
    void OnLocationEntered() override;
    virtual const std::string& GetFileName() const { return m_FileName; }
    virtual bool IsInGameMenuEnabled() const { return true; }
    virtual bool CanBackSwitchToMainMenu() const { return m_BackSwitchToMainMenu; }
    virtual bool CanBackExitGame() const { return m_BackExitGame; }
    virtual bool HandleBackButton(bool /*checkOnly*/) { return false; }
    bool IsCEOnly() const { return m_CEOnly; }
    const std::string& GetCheat() const { return m_Cheat; }
    const base_reference_ptr& GetCustomZoomScene() const { return m_CustomZoomScene; }
    const base_reference_ptr& GetTarget() const { return m_Target; }
    void SetFileName(const std::string& fileName) { m_FileName = fileName; }
    void SetMainMenu(bool mainMenu) { m_IsMainMenu = mainMenu; }

protected:
    std::string m_FileName;
    base_reference_ptr m_Target;
    base_reference_ptr m_CustomZoomScene;
    std::string m_Cheat;
    bool m_ForceNoBack = false;
    bool m_IsMainMenu = false;
    bool m_NoResGroup = false;
    bool m_BackSwitchToMainMenu = false;
    bool m_BackExitGame = false;
    bool m_CEOnly = false;
};

#define TV_PROJECT_NODE(ClassName, BaseName)                                                                 \
    class ClassName : public BaseName                                                                        \
    {                                                                                                        \
        TV_RTTI_CLASS(ClassName, BaseName)                                                                   \
    };

class CProject_Location : public CProject_Hierarchy
{
    TV_RTTI_CLASS(CProject_Location, CProject_Hierarchy)

public:
    static constexpr uint32_t kDisableInGameMenuBit = 0x10000;
    bool IsInGameMenuEnabled() const override { return (m_BoolFields & kDisableInGameMenuBit) == 0; }
    const base_reference_ptr& GetZoomRoot() const { return m_ZoomRoot; }

private:
    base_reference_ptr m_ZoomRoot;
};

TV_PROJECT_NODE(CProject_HOGame, CProject_Hierarchy)
TV_PROJECT_NODE(CProject_MiniGame, CProject_Hierarchy)
TV_PROJECT_NODE(CProject_Diary, CProject_Hierarchy)
TV_PROJECT_NODE(CProject_HUD, CProject_Hierarchy)
TV_PROJECT_NODE(CProject_InGameMenu, CProject_Hierarchy)
TV_PROJECT_NODE(CProject_Items, CProject_Hierarchy)
TV_PROJECT_NODE(CProject_Templates, CProject_Hierarchy)
TV_PROJECT_NODE(CProject_LandingPage, CProject_Hierarchy)
TV_PROJECT_NODE(CProject_Dashboard, CProject_Hierarchy)

class CProject_Zoom : public CProject_Hierarchy
{
    TV_RTTI_CLASS(CProject_Zoom, CProject_Hierarchy)

public:
    bool UsesOwnResGroup() const override { return m_UseOwnResGroup; }

private:
    bool m_UseOwnResGroup = false;
};

class CProject_CutScene : public CProject_Hierarchy
{
    TV_RTTI_CLASS(CProject_CutScene, CProject_Hierarchy)
};

class CProject_StrategyGuide : public CProject_CutScene
{
    TV_RTTI_CLASS(CProject_StrategyGuide, CProject_CutScene)

public:
    bool CanEnterFromGame() const override { return true; }
    // The first entry loads the guide's zoom children into its hierarchy (LoadStrategyGuide).
    void OnEnter(const std::shared_ptr<CProject_GameContent>& context) override;
    void LoadStrategyGuide(const std::shared_ptr<CHierarchy>& hierarchy);
    bool AreContentsBuilt() const { return m_ContentsBuilt; }

private:
    bool m_ContentsBuilt = false;
};

class CProject_Extras : public CProject_Hierarchy
{
    TV_RTTI_CLASS(CProject_Extras, CProject_Hierarchy)

public:
    bool CanEnterFromGame() const override { return m_CanEnterFromGame; }
    // The first entry loads the extras' zoom children into their hierarchy (LoadExtras).
    void OnEnter(const std::shared_ptr<CProject_GameContent>& context) override;
    void LoadExtras(const std::shared_ptr<CHierarchy>& hierarchy);
    bool AreContentsBuilt() const { return m_ContentsBuilt; }
    // The back button leaves the extras by the switcher set for where the player came from: "Back: In Game
    // Switcher" while a game runs, "Back: Main Menu Switcher" otherwise. checkOnly asks without switching.
    bool HandleBackButton(bool checkOnly) override;

private:
    bool m_ContentsBuilt = false;
    bool m_CanEnterFromGame = false;
    base_reference_ptr m_BackInGameSwitcher;
    base_reference_ptr m_BackMainMenuSwitcher;
};

class CProject_Dialogs : public CProject_Hierarchy
{
    TV_RTTI_CLASS(CProject_Dialogs, CProject_Hierarchy)

public:
    int32_t GetContentType() const { return m_ContentType; }

private:
    int32_t m_ContentType = 0;
};

#undef TV_PROJECT_NODE
} // namespace Tovra

/*
 * Enters the project's scene nodes and their editable fields in the type system, and builds what
 * the strategy guide and the extras show. On entry such a node finds its project through its
 * hierarchy's root, asks the project for the hierarchy loaded for the node, fills that with a zoom
 * group per usable zoom child and then has the first zoom scene collect the contents. A flag on
 * the node keeps later entries from building again. The extras' back button takes the same way to
 * the project, whose current game content decides between two switchers.
 */
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"

#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/FeaturePack/Analytics.h"
#include "core/Source/FeaturePack/IAnalyticsService.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CProject_Group, 2)
TV_RTTI_IMPLEMENT(CProject_Hierarchy, 2)
TV_RTTI_IMPLEMENT(CProject_Location, 2)
TV_RTTI_IMPLEMENT(CProject_HOGame, 2)
TV_RTTI_IMPLEMENT(CProject_MiniGame, 2)
TV_RTTI_IMPLEMENT(CProject_Zoom, 2)
TV_RTTI_IMPLEMENT(CProject_CutScene, 2)
TV_RTTI_IMPLEMENT(CProject_StrategyGuide, 2)
TV_RTTI_IMPLEMENT(CProject_Extras, 2)
TV_RTTI_IMPLEMENT(CProject_Diary, 2)
TV_RTTI_IMPLEMENT(CProject_HUD, 2)
TV_RTTI_IMPLEMENT(CProject_InGameMenu, 2)
TV_RTTI_IMPLEMENT(CProject_Items, 2)
TV_RTTI_IMPLEMENT(CProject_Dialogs, 2)
TV_RTTI_IMPLEMENT(CProject_Templates, 2)
TV_RTTI_IMPLEMENT(CProject_LandingPage, 2)
TV_RTTI_IMPLEMENT(CProject_Dashboard, 2)

namespace
{
// The strategy guide's and the extras' contents: each zoom child's file loaded into a zoom group of the
// node's hierarchy, with the pop-up it opens with hidden.
void LoadNodeZoomGroups(const CProject_Hierarchy& node, CHierarchy& hierarchy)
{
    // A child that is no CProject_Zoom, has no file name or gets no group is skipped and the loop
    // goes on with the next, so one unusable child does not cost the others.
    for (uint32_t i = 0; i < node.GetChildCount(); ++i)
    {
        std::shared_ptr<CZoomGroup> group;
        std::string fileName;
        {
            TV_PROFILE_SCOPE("Add zoom group");
            std::shared_ptr<CProject_Zoom> zoom = DynamicCast<CProject_Zoom>(node.GetChild(i));
            if (!zoom || zoom->GetFileName().empty())
                continue;
            fileName = zoom->GetFileName();
            group = DynamicCast<CZoomGroup>(hierarchy.CreateObject(fileName, "CZoomGroup", nullptr));
        }
        if (!group)
            continue;
        // The file has to be loaded before the pop-up search, which walks the children the load
        // brings.
        hierarchy.Load(fileName, group);
        std::shared_ptr<CPopUpContent> popUp;
        {
            TV_PROFILE_SCOPE("FindPopUp");
            group->SetFileName(fileName);
            // The search follows first children only: the group itself, its child 0, that child's
            // child 0 and so on. If the group is not itself a pop-up, one at its child 0 is found
            // on the second pass, while one at index 1 is never reached. Without a find, nothing
            // is hidden.
            std::shared_ptr<CHierarchyObject> at = group;
            while (at && !popUp)
            {
                popUp = DynamicCast<CPopUpContent>(at);
                at = at->GetChildCount() > 0 ? at->GetChild(0) : nullptr;
            }
        }
        TV_PROFILE_SCOPE("Hide popUp");
        if (popUp)
            popUp->SetVisible(false);
    }
}

// Then every zoom content is gathered by the hierarchy's first zoom scene, so that the pages open their zooms
// as a location does.
void AttachToFirstZoomScene(CHierarchy& hierarchy)
{
    std::shared_ptr<CHierarchyRoot> root = hierarchy.GetRoot();
    std::shared_ptr<CHierarchyObjectCollection> scenes =
        root ? root->CollectDescendantsOfType(CZoomScene::GetStaticTypeInfoPtr()) : nullptr;
    if (scenes && scenes->GetCount() > 0)
    {
        if (std::shared_ptr<CZoomScene> scene = DynamicCast<CZoomScene>(scenes->GetAt(0)))
            scene->AttachZoomContents();
    }
}

// The node's own hierarchy as its project loaded it; empty outside a project or before the load.
std::shared_ptr<CHierarchy> LoadedHierarchyOfNode(const CProject_Hierarchy& node)
{
    std::shared_ptr<CProject> project = node.GetProjectObject();
    return project ? project->FindProjectNodeFor(&node) : nullptr;
}
} // namespace

// Called at each entry but builds once. The flag is set after the load and the attach, so a return
// for want of a hierarchy leaves it false. It is set even if some zoom child was skipped, and such
// a child is not tried again at the next entry.
void CProject_StrategyGuide::OnEnter(const std::shared_ptr<CProject_GameContent>& /*context*/)
{
    if (m_ContentsBuilt)
        return;
    // Without its loaded hierarchy there is nothing to build into yet: a later entry tries again.
    std::shared_ptr<CHierarchy> hierarchy = LoadedHierarchyOfNode(*this);
    if (!hierarchy)
        return;
    // The groups must be in the hierarchy before the attach, because the flag set below bars a
    // second attach from here.
    LoadStrategyGuide(hierarchy);
    AttachToFirstZoomScene(*hierarchy);
    m_ContentsBuilt = true;
}

// Neither reads nor sets m_ContentsBuilt: a caller other than OnEnter gets the groups without the
// attach, and the first entry still does its own load.
void CProject_StrategyGuide::LoadStrategyGuide(const std::shared_ptr<CHierarchy>& hierarchy)
{
    TV_PROFILE_SCOPE("LoadStrategyGuide");
    if (hierarchy)
        LoadNodeZoomGroups(*this, *hierarchy);
}

// Follows the guide's order with a flag of its own. Setting that flag ahead of the hierarchy check
// would leave the extras unbuilt after an entry that came too early.
void CProject_Extras::OnEnter(const std::shared_ptr<CProject_GameContent>& /*context*/)
{
    if (m_ContentsBuilt)
        return;
    std::shared_ptr<CHierarchy> hierarchy = LoadedHierarchyOfNode(*this);
    if (!hierarchy)
        return;
    LoadExtras(hierarchy);
    AttachToFirstZoomScene(*hierarchy);
    m_ContentsBuilt = true;
}

// True means that the back button has a switcher to use. Both modes work the answer out the same
// way, so a checkOnly call tells what a real press would return in the same state.
bool CProject_Extras::HandleBackButton(bool checkOnly)
{
    std::shared_ptr<CProject> project = GetProjectObject();
    if (!project)
        return false;
    // There is no fallback between the two: with a game running and "Back: In Game Switcher"
    // leading to no CHierarchySwitcher, the answer is false even when the main menu switcher is
    // set. The choice is made anew on each call.
    const base_reference_ptr& chosen = project->GetCurrentGameContent() ? m_BackInGameSwitcher : m_BackMainMenuSwitcher;
    std::shared_ptr<CHierarchySwitcher> switcher = DynamicCast<CHierarchySwitcher>(chosen.lock());
    if (!switcher)
        return false;
    if (!checkOnly)
        switcher->SwitchToTarget();
    return true;
}

void CProject_Extras::LoadExtras(const std::shared_ptr<CHierarchy>& hierarchy)
{
    TV_PROFILE_SCOPE("LoadExtras");
    if (hierarchy)
        LoadNodeZoomGroups(*this, *hierarchy);
}

// The class is compared by name, so a root of a class derived from CProject does not count and
// yields null, as does a node without a hierarchy. Callers here take null as a normal case: the
// contents are not built, and the back button is not handled.
std::shared_ptr<CProject> CProject_Hierarchy::GetProjectObject() const
{
    CHierarchy* hierarchy = GetHierarchyPtr();
    CHierarchyObject* root = hierarchy ? hierarchy->GetRootPtr() : nullptr;
    if (root == nullptr || root->GetTypeInfo()->GetName() != "CProject")
        return nullptr;
    return root->GetSelfAs<CProject>();
}

void CProject_Hierarchy::OnLocationEntered()
{
    // The game-services sink hears of main menus; the desktop feature pack has none.
    if (!m_IsMainMenu)
        return;
    TrackMainMenuEntered();
}

bool CProject_Group::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Editor Only", "CE_Only", &CProject_Group::m_CEOnly) | FieldFlags(0x01));
    return true;
}

bool CProject_Hierarchy::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Filename", &CProject_Hierarchy::m_FileName) | FieldFlags(0x04) |
                   FieldFileFilter("NILO map (*.nilomap)") | FieldDescription("Hierarchy filename."));
    type->AddField(CreateField("", "Target", &CProject_Hierarchy::m_Target) | FieldDescription("Unused."));
    type->AddField(CreateField("", "Custom ZoomScene", &CProject_Hierarchy::m_CustomZoomScene) |
                   FieldDescription("Select a ZoomScene object to use as a custom Zoom template."));
    type->AddField(
        CreateField("", "Cheat", &CProject_Hierarchy::m_Cheat) |
        FieldDescription("Provide an optional Cheat to forcefully switch to this location during the "
                         "game."));
    type->AddField(
        CreateField("", "Force No Back", &CProject_Hierarchy::m_ForceNoBack) |
        FieldDescription("Select this flag if the player can switch back to this location using the "
                         "BackSwitcher."));
    type->AddField(
        CreateField("", "Is Main Menu", &CProject_Hierarchy::m_IsMainMenu) |
        FieldDescription("Select this flag if this location should be identified as the Main Menu. "
                         "Only one Main Menu location in the project is currently supported."));
    type->AddField(CreateField("", "No Res Group", &CProject_Hierarchy::m_NoResGroup) |
                   FieldDescription("Select this flag to skip resurce generation for this location. This is "
                                    "recommended for copies of locations, e.g. HO Scenes or Minigames in "
                                    "Extras."));
    type->AddField(
        CreateField("Hardware Buttons", "Back: Switch To Main Menu",
                    &CProject_Hierarchy::m_BackSwitchToMainMenu) |
        FieldDescription("Select this flag if the player can switch to main menu by pressing device "
                         "back button"));
    type->AddField(
        CreateField("Hardware Buttons", "Back: Exit Game", &CProject_Hierarchy::m_BackExitGame) |
        FieldDescription("Select this flag if the player can exit game by pressing device back button"));
    type->AddField(CreateField("Editor Only", "CE_Only", &CProject_Hierarchy::m_CEOnly) | FieldFlags(0x01));
    return true;
}

bool CProject_Location::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Zoom Root", &CProject_Location::m_ZoomRoot) |
                   FieldDescription("Select a node to attach zooms to."));
    // Binds one bit of the inherited m_BoolFields instead of a bool of its own.
    // IsInGameMenuEnabled tests the same constant: with 0x10000 set the mask gives a nonzero value
    // and the menu counts as disabled; with it clear the mask gives 0 and the menu stays enabled,
    // whatever the other bits hold.
    type->AddField(CreateFlagField("Customize", "Disable InGameMenu", &CProject_Location::m_BoolFields,
                                   kDisableInGameMenuBit) |
                   FieldDescription("Select this flag to disable opening In Game Menu in this location."));
    return true;
}

bool CProject_Zoom::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Use Own Res Group", &CProject_Zoom::m_UseOwnResGroup));
    return true;
}

bool CProject_Extras::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Can enter from game", &CProject_Extras::m_CanEnterFromGame));
    type->AddField(
        CreateField("Hardware Buttons", "Back: In Game Switcher", &CProject_Extras::m_BackInGameSwitcher));
    type->AddField(CreateField("Hardware Buttons", "Back: Main Menu Switcher",
                               &CProject_Extras::m_BackMainMenuSwitcher));
    return true;
}

bool CProject_Dialogs::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Content Type", &CProject_Dialogs::m_ContentType) | FieldFlags(0x40));
    return true;
}

// A class declared with TV_RTTI_CLASS needs a RegisterMembers body even without fields of its own;
// this one just reports success. A class that gains a field has to leave the list below when it
// gets its own definition, as two would not compile.
#define TV_NO_MEMBERS(ClassName)                                                                             \
    bool ClassName::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)                                  \
    {                                                                                                        \
        return true;                                                                                         \
    }
TV_NO_MEMBERS(CProject_HOGame)
TV_NO_MEMBERS(CProject_MiniGame)
TV_NO_MEMBERS(CProject_CutScene)
TV_NO_MEMBERS(CProject_StrategyGuide)
TV_NO_MEMBERS(CProject_Diary)
TV_NO_MEMBERS(CProject_HUD)
TV_NO_MEMBERS(CProject_InGameMenu)
TV_NO_MEMBERS(CProject_Items)
TV_NO_MEMBERS(CProject_Templates)
TV_NO_MEMBERS(CProject_LandingPage)
TV_NO_MEMBERS(CProject_Dashboard)
#undef TV_NO_MEMBERS
} // namespace Tovra

#pragma once
// The world of the hidden-object tests: a project (recording the mechanics sounds it plays) with a game
// content whose type and play time a test sets and an achievements node that queues the reported events,
// and a location hierarchy of that project with a 2-D scene. Scenes, items and inventories are made there
// as content would make them; a journal records the triggers and action lists an object fires, in order.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/RecordingFeaturePack.h"

namespace Tovra::Test
{
// A project that keeps the names of the mechanics sounds its objects play.
class CHOTestProject : public CProject
{
    TV_RTTI_CLASS(CHOTestProject, CProject)

public:
    bool PlayGameSound(const std::string& name) override
    {
        m_Played.push_back(name);
        return true;
    }
    std::vector<std::string> m_Played;
};

// The triggers and action lists recorded since the last clear, in order.
std::vector<std::string>& HOJournal();

struct SHOWorld
{
    SHOWorld();
    ~SHOWorld();
    SHOWorld(const SHOWorld&) = delete;
    SHOWorld& operator=(const SHOWorld&) = delete;

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return m_Hierarchy->CreateObject<T>(name, parent ? parent : std::static_pointer_cast<CHierarchyObject>(m_Scene));
    }
    // An inventory of that kind under the scene, loaded so that its kind takes effect.
    std::shared_ptr<CHOInventory> AddInventory(const std::string& name = "Inventory", bool mini = false,
                                               bool frog = false);
    // A scene under the scene root with its order number and the number of items it asks for; its "HO Scene
    // Root" is the world's scene.
    std::shared_ptr<CHOInstance> AddScene(const std::string& name, int32_t order = 1, int32_t count = 100);
    // A loaded item named "HO Item name" = the display name; its parent defaults to the scene root.
    std::shared_ptr<CHOItem> AddItem(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr,
                                     int32_t difficulty = 0);
    // The journal gets "<trigger>" each time the object raises one of them.
    void RecordTriggers(const std::shared_ptr<CHierarchyObject>& object, const std::vector<std::string>& triggers);
    // The journal gets "<list>" each time the object fires one of these action lists.
    void RecordLists(const std::shared_ptr<CHierarchyObject>& object, const std::vector<std::string>& lists);
    void SetContentType(int32_t type);
    void SetGameTime(uint32_t milliseconds);
    // The achievement events reported since the last clear, as "event/attribute/category".
    std::vector<std::string> AchievementEvents() const;
    void ClearAchievementEvents();
    // Updates the location that many frames of 1/60 s.
    void RunFrames(int frames);

    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CHOTestProject> m_Project;
    std::shared_ptr<CProject_GameContent> m_Content;
    std::shared_ptr<CProject_Achievements> m_Achievements;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CHierarchyRoot> m_Root;
    std::shared_ptr<CBaseScene2D> m_Scene;
};

// The usual desk of these tests: a full-screen inventory and the scene "Desk" (order 1) with items of those
// names, every one of which it asks for.
struct SDeskSceneWorld : SHOWorld
{
    explicit SDeskSceneWorld(const std::vector<std::string>& names = {"Pen", "Ink", "Seal"});
    // Picks every item, as a player finding them all.
    void FindAll();

    std::shared_ptr<CHOInventory> inventory;
    std::shared_ptr<CHOInstance> desk;
    std::vector<std::shared_ptr<CHOItem>> items;
};

// Writes a reference field to the object's identifier through its property, as the editor does.
void SetHOReference(CRttiClass& owner, const std::string& field, const CRttiClass& target);
// A list field of the empty group read from, or written as, its text (identifiers joined by "|"), as a map
// file holds it.
void SetHOListText(CRttiClass& owner, const std::string& field, const std::string& text);
std::string HOListText(const CRttiClass& owner, const std::string& field);

// While it lives, the feature pack is a recording one.
class CRecordingFeaturePackScope
{
public:
    CRecordingFeaturePackScope();
    ~CRecordingFeaturePackScope();
    CRecordingFeaturePackScope(const CRecordingFeaturePackScope&) = delete;
    CRecordingFeaturePackScope& operator=(const CRecordingFeaturePackScope&) = delete;

    std::shared_ptr<CRecordingFeaturePack> m_Pack = std::make_shared<CRecordingFeaturePack>();

private:
    std::shared_ptr<IFeaturePack> m_Previous;
};
} // namespace Tovra::Test

#pragma once
// Shared pieces of the hint tests: one started game environment for the program; a world with a location
// hierarchy (whose project records mechanics sounds and achievement events into a journal), a project with a
// current game content whose play time the test sets and whose active hierarchy is the location, the
// journal's event reporter and analytics installed; an inventory bar with slots; actions that make progress
// (counting the times they really fired) and a hint hook whose answers the test chooses.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/GameObjects/HUD/CHintLogicObjectHook.h"
#include "core/Source/GameObjects/HUD/CHintSystem.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CInventorySlot.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra
{
class CAnimation;
class CProject;
class CProject_Hierarchy;
class CProject_GameContent;
class CProfile;
class IEventReporter;
class IFeaturePack;
} // namespace Tovra

namespace Tovra::Test
{
// What the tests heard, in order: "sound <name>", "achievement <event> category <category>", "usehint <path>
// <flag>", "analytics hint", "actions <list>", "trigger <name>" and the lines of the test's own objects.
std::vector<std::string>& HintsJournal();
std::vector<std::string> HintsJournalLines(const std::string& prefix);
void HintsNote(const std::string& line);

std::string RefOf(const CRttiClass& object);
void EditField(CRttiClass& object, const std::string& field, const std::string& value);

// Progress when fired; counts the times it really ran (outside the dry run).
class CHintProgressAction : public CActionLogic
{
    TV_RTTI_CLASS(CHintProgressAction, CActionLogic)

public:
    bool IsGameProgressionAction() override { return true; }
    int32_t m_RealFirings = 0;

protected:
    bool DoFireAction() override
    {
        ++m_RealFirings;
        return true;
    }
};

// Notes "actions <list>" when the list it stands in fires for real.
class CJournalListAction : public CActionLogic
{
    TV_RTTI_CLASS(CJournalListAction, CActionLogic)

public:
    std::string m_List;

protected:
    bool DoFireAction() override
    {
        HintsNote("actions " + m_List);
        return true;
    }
};

// Notes "trigger heard" when the trigger it is connected to fires.
class CJournalTriggerEar : public CHierarchyObject
{
    TV_RTTI_CLASS(CJournalTriggerEar, CHierarchyObject)

public:
    void Heard() { HintsNote("trigger heard"); }
};

// A hook whose answers the test sets.
class CTestHintHook : public CHintLogicObjectHook
{
    TV_RTTI_CLASS(CTestHintHook, CHintLogicObjectHook)

public:
    bool FakeUse() override { return m_Use; }
    int32_t GetUseLevel() override { return m_UseLevel; }
    int32_t GetItemLevel() override { return m_ItemLevel; }
    int32_t GetItemV2Level() override { return m_ItemV2Level; }
    bool FakeUseItemV2(const std::shared_ptr<CItemV2Instance>& instance) override;
    bool CanUseItem(const std::shared_ptr<CItem>& item) override
    {
        return item && item == m_WantedItem.lock();
    }
    bool ShowHint() override
    {
        HintsNote("hook shows " + GetName());
        return true;
    }
    bool CanGlimmer() override { return m_Glimmers; }

    bool m_Use = false;
    int32_t m_UseLevel = kDefaultUseLevel;
    int32_t m_ItemLevel = kDefaultItemLevel;
    int32_t m_ItemV2Level = kDefaultItemV2Level;
    std::weak_ptr<CItem> m_WantedItem;
    // The instance whose simulated use fires a progress action.
    std::weak_ptr<CItemV2Instance> m_WantedInstance;
    bool m_Glimmers = false;
};

class CHintsJournalProject final : public IHierarchyProject
{
public:
    void OnDialogShown(bool) override {}
    void OnDialogHidden(bool) override {}
    void DestroyObjectLater(const std::weak_ptr<CHierarchyObject>&) override {}
    bool IsFastForward() const override { return false; }
    bool PlayGameSound(const std::string& name) override;
    void RegisterMechanicsSound(const std::string& name) override { HintsNote("mechanics " + name); }
    std::shared_ptr<IAchievementSink> GetAchievements() const override { return m_Achievements; }

    std::shared_ptr<IAchievementSink> m_Achievements;
};

struct SHintsWorld
{
    explicit SHintsWorld(bool editor = false);
    ~SHintsWorld();
    SHintsWorld(const SHintsWorld&) = delete;
    SHintsWorld& operator=(const SHintsWorld&) = delete;

    template <class T>
    std::shared_ptr<T> Make(const std::string& name,
                            const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return std::static_pointer_cast<T>(h.m_Hierarchy->CreateObject(name, T::GetStaticTypeInfo(), parent));
    }
    std::shared_ptr<CHierarchyRoot> Root() const { return h.m_Hierarchy->GetRoot(); }

    // The hint system as it loads, its fields set by the setup before; "Min Hint Cooldown" 0 unless the setup
    // sets one.
    std::shared_ptr<CHintSystem> MakeHintSystem(const std::function<void(CHintSystem&)>& setup = {},
                                                const std::string& name = "Hints");
    // An animation of a one-second scenario on a marker, as the hint button's recharge.
    std::shared_ptr<CAnimation> MakeAnimation(const std::string& name);
    // An active element whose click makes progress through a counting action under "OnUse".
    std::shared_ptr<CActiveElement> MakeClickable(const std::string& name,
                                                  const std::shared_ptr<CHierarchyObject>& parent = nullptr);
    // An active element that takes the item: its "OnUseItem" uses the item.
    std::shared_ptr<CActiveElement> MakeItemTaker(const std::string& name, const std::shared_ptr<CItem>& item,
                                                  const std::shared_ptr<CHierarchyObject>& parent = nullptr);
    std::shared_ptr<CHintProgressAction> AddProgress(const std::shared_ptr<CHierarchyObject>& owner,
                                                     const std::string& list);
    // A bar of three slots and an item collected into the first free one.
    void MakeInventory();
    std::shared_ptr<CItem> CollectItem(const std::string& name);

    // Another location, loaded as the project's hierarchy of its own node.
    struct SLocation
    {
        std::shared_ptr<CProject_Hierarchy> m_Node;
        std::shared_ptr<CHierarchy> m_Hierarchy;
        std::shared_ptr<CHierarchyRoot> Root() const { return m_Hierarchy->GetRoot(); }
        template <class T>
        std::shared_ptr<T> Make(const std::string& name,
                                const std::shared_ptr<CHierarchyObject>& parent = nullptr)
        {
            return std::static_pointer_cast<T>(
                m_Hierarchy->CreateObject(name, T::GetStaticTypeInfo(), parent));
        }
    };
    SLocation MakeLocation(const std::string& name);
    // A node that names no loaded hierarchy.
    std::shared_ptr<CProject_Hierarchy> MakeUnloadedNode(const std::string& name);
    // A switcher of the class under the parent (the world's root when empty) leading to the node.
    template <class T>
    std::shared_ptr<T> MakeSwitcher(const std::string& name,
                                    const std::shared_ptr<CProject_Hierarchy>& target,
                                    const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        auto switcher = parent ? std::static_pointer_cast<T>(parent->GetHierarchy()->CreateObject(
                                     name, T::GetStaticTypeInfo(), parent))
                               : Make<T>(name);
        if (target)
            EditField(*switcher, "Logic.Target", RefOf(*target));
        return switcher;
    }

    void SetPlaySeconds(float seconds);
    // The active player at that difficulty, for the world's length; the name of the developers' cheat
    // profile makes the cheat profile active.
    void SetDifficulty(int32_t difficulty, const std::string& player = "HintsPlayer");

    SHierarchyHolder h;
    std::shared_ptr<CHintsJournalProject> m_JournalProject = std::make_shared<CHintsJournalProject>();
    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CProject_GameContent> m_Content;
    std::shared_ptr<CInventory> m_Inventory;
    std::vector<std::shared_ptr<CInventorySlot>> m_Slots;
    std::vector<std::shared_ptr<CHierarchy>> m_Locations;

private:
    std::shared_ptr<IEventReporter> m_PreviousReporter;
    std::shared_ptr<IFeaturePack> m_PreviousFeaturePack;
    std::shared_ptr<CProfile> m_PreviousProfile;
    std::shared_ptr<CProfile> m_Player;
};
// A hidden-object scene as content makes one: an HO inventory to run it and the scene (its "HO Scene Root"
// the world's root) with its items under it, each asked for by name; not started.
struct SHintsHOScene
{
    std::shared_ptr<CHOInventory> m_Inventory;
    std::shared_ptr<CHOInstance> m_Scene;
    std::vector<std::shared_ptr<CHOItem>> m_Items;
};
SHintsHOScene MakeHOScene(SHintsWorld& w, const std::string& name, const std::vector<std::string>& items);
// A scene that waits to launch when its location is entered ("LaunchOnEnter", saved as content leaves it).
void SetLaunchOnEnter(CHOInstance& scene, bool launch);

} // namespace Tovra::Test

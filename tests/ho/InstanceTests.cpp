// One hidden-object scene through its life: the first start and the later ones, the stop when the player
// leaves, the win with its finish events at once or at the next leave, the waits, the reset, and the play
// time, the hint item and the item ownership it keeps.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "tests/ho/HOTestSupport.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
const std::vector<std::string> kSceneTriggers{"On HO Instance Started", "On HO Instance Paused",
                                              "On HO Instance Finished", "OnWin"};
const std::vector<std::string> kSceneLists{"OnStarted", "OnHOStart", "OnHOResume", "OnHOStop", "OnFinished"};

// A world with a full-screen inventory and a scene of three items, its triggers and lists recorded.
struct SDeskWorld : SDeskSceneWorld
{
    SDeskWorld()
    {
        RecordTriggers(desk, kSceneTriggers);
        RecordLists(desk, kSceneLists);
    }
};
} // namespace

TEST(HOInstance, TheFirstStartFiresTheStartEventsAndLaterOnesTheResumeEvents)
{
    SDeskWorld world;
    CCapturedLog log;
    world.desk->StartHoGame();
    EXPECT_EQ(HOJournal(), (std::vector<std::string>{"On HO Instance Started", "OnHOStart"}));
    EXPECT_TRUE(log.HasLine("Starting Ho Instance: " + world.desk->GetPath()));
    EXPECT_TRUE(world.desk->IsRunning());
    EXPECT_FALSE(world.desk->IsFirstTimeStarted());
    EXPECT_EQ(CHOInventory::GetActiveInventory(), world.inventory);
    EXPECT_EQ(world.desk->GetRealHoItemsToFound(), 3);

    HOJournal().clear();
    world.desk->StartHoGame();
    EXPECT_TRUE(HOJournal().empty()) << "a running scene does not start again";

    world.desk->LeaveLocation();
    EXPECT_EQ(HOJournal(), (std::vector<std::string>{"On HO Instance Paused", "OnHOStop"}));
    EXPECT_TRUE(log.HasLine("Stopping HoInstance on Leave Location"));
    EXPECT_FALSE(world.desk->IsRunning());
    EXPECT_TRUE(world.desk->IsLaunchOnEnter());
    EXPECT_FALSE(CHOInventory::GetActiveInventory());

    HOJournal().clear();
    world.desk->EnterLocation();
    EXPECT_EQ(HOJournal(), (std::vector<std::string>{"OnHOResume", "OnStarted"}));
    EXPECT_TRUE(world.desk->IsRunning());
    EXPECT_FALSE(world.desk->IsLaunchOnEnter());
}

// "Built in location" fires the finish events right after "OnWin"; otherwise they wait for the leave, and
// "Ignore OnFinish events" keeps them from ever firing.
TEST(HOInstance, TheFinishEventsFireAtOnceOnlyForASceneBuiltIntoItsLocation)
{
    const struct
    {
        const char* m_What;
        bool m_BuiltIn;
        bool m_Ignore;
        std::vector<std::string> m_AtWin;
        std::vector<std::string> m_AtLeave;
    } rows[] = {
        {"built in", true, false, {"OnWin", "On HO Instance Finished", "OnFinished"}, {}},
        {"separate", false, false, {"OnWin"}, {"On HO Instance Finished", "OnFinished"}},
        {"ignored", false, true, {"OnWin"}, {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_What);
        SDeskWorld world;
        EditFieldText(*world.desk, "Built in location", row.m_BuiltIn ? "1" : "0");
        EditFieldText(*world.desk, "Ignore OnFinish events", row.m_Ignore ? "1" : "0");
        world.desk->StartHoGame();
        HOJournal().clear();
        world.FindAll();
        EXPECT_EQ(world.desk->GetFoundItems(), 3);
        EXPECT_TRUE(world.desk->IsFinished(false));
        EXPECT_FALSE(world.desk->IsRunning());
        EXPECT_EQ(HOJournal(), row.m_AtWin);
        EXPECT_EQ(world.desk->IsCallOnFinishedEvents(), !row.m_BuiltIn);
        HOJournal().clear();
        world.desk->LeaveLocation();
        EXPECT_EQ(HOJournal(), row.m_AtLeave);
        EXPECT_EQ(world.desk->IsCallOnFinishedEvents(), row.m_Ignore) << "ignored events stay due";
    }
}

TEST(HOInstance, AStartThatCannotRunWaitsForTheLocation)
{
    SHOWorld world;
    auto desk = world.AddScene("Desk", 1, 3);
    world.AddItem("Pen", desk);
    CCapturedLog log;
    desk->StartHoGame();
    EXPECT_TRUE(log.HasLine("Ho Instance ready to start: " + desk->GetPath())) << "no inventory of its kind";
    EXPECT_TRUE(desk->IsLaunchOnEnter());
    EXPECT_FALSE(desk->IsRunning());

    // The inventory lies in another location: entering tries once and leaves the flag clear.
    SHierarchyHolder elsewhere;
    elsewhere.m_Hierarchy->SetProject(world.m_Project);
    auto root = elsewhere->CreateObject<CHierarchyRoot>("Hud", nullptr);
    auto inventory = elsewhere->CreateObject<CHOInventory>("Inventory", root);
    desk->EnterLocation();
    EXPECT_EQ(log.CountLine("Ho Instance ready to start: " + desk->GetPath()), 2);
    EXPECT_FALSE(desk->IsLaunchOnEnter());
    EXPECT_FALSE(desk->IsRunning());
    EXPECT_FALSE(inventory->IsActive());
}

// The project keeps the hierarchies of other places loaded: a full-screen scene whose location is not the
// one the player is in waits for its enter, and starts there.
TEST(HOInstance, AFullScreenSceneOfAPlaceThePlayerIsNotInWaitsForItsEnter)
{
    SDeskWorld world;
    SHierarchyHolder hall;
    world.m_Project->SetActiveHierarchy(hall.m_Hierarchy);
    CCapturedLog log;
    world.desk->StartHoGame();
    EXPECT_TRUE(log.HasLine("Ho Instance ready to start: " + world.desk->GetPath()));
    EXPECT_TRUE(world.desk->IsLaunchOnEnter());
    EXPECT_FALSE(world.inventory->IsActive());

    world.m_Project->SetActiveHierarchy(world.m_Hierarchy);
    world.desk->EnterLocation();
    EXPECT_TRUE(log.HasLine("Start Ho Instance on Enter Location"));
    EXPECT_TRUE(world.desk->IsRunning());
    EXPECT_TRUE(world.inventory->IsActive());
    world.m_Project->SetActiveHierarchy(nullptr);
}

TEST(HOInstance, ASceneWithoutItsRootSaysSoOnLoad)
{
    SHOWorld world;
    auto desk = world.Make<CHOInstance>("Desk");
    CCapturedLog log;
    desk->OnLoad();
    EXPECT_TRUE(log.HasLine("HO Scene Root not set in HO instance: " + desk->GetPath()));
    SetHOReference(*desk, "HO Scene Root", *world.m_Scene);
    CCapturedLog quiet;
    desk->OnLoad();
    EXPECT_FALSE(quiet.Has("HO Scene Root not set"));
}

TEST(HOInstance, AResetOfARunningSceneWaitsForTheLeave)
{
    SDeskWorld world;
    world.desk->StartHoGame();
    world.items[0]->PickItem();
    ASSERT_EQ(world.desk->GetFoundItems(), 1);
    EXPECT_TRUE(CHOInstance::ResetInstancesInHierarchy(world.m_Hierarchy.get()));
    EXPECT_TRUE(world.desk->IsResetPending());
    EXPECT_EQ(world.desk->GetFoundItems(), 1);
    world.desk->LeaveLocation();
    EXPECT_FALSE(world.desk->IsResetPending());
    EXPECT_EQ(world.desk->GetFoundItems(), 0);
    EXPECT_TRUE(world.desk->IsFirstTimeStarted());
    EXPECT_FALSE(world.desk->IsLaunchOnEnter());
    EXPECT_FALSE(world.items[0]->IsFound());
    EXPECT_TRUE(world.items[0]->IsVisible());
    EXPECT_TRUE(world.items[0]->IsOwnedBy(world.desk.get())) << "claimed again after the reset";
    EXPECT_EQ(world.desk->GetRealHoItemsToFound(), 3) << "the assignment's count stays";

    SHierarchyHolder empty;
    EXPECT_FALSE(CHOInstance::ResetInstancesInHierarchy(empty.m_Hierarchy.get()));
}

TEST(HOInstance, PlayTimeCountsTheGameTimeWhileTheSceneRuns)
{
    SDeskWorld world;
    world.SetGameTime(1000);
    world.desk->StartHoGame();
    world.SetGameTime(4000);
    EXPECT_EQ(world.desk->GetPlayTime(), 3000);
    world.desk->LeaveLocation();
    world.SetGameTime(9000);
    EXPECT_EQ(world.desk->GetPlayTime(), 3000) << "not while stopped";
    world.desk->EnterLocation();
    world.SetGameTime(10000);
    EXPECT_EQ(world.desk->GetPlayTime(), 4000);
}

TEST(HOInstance, TheHintItemIsAnUnfoundItemOfTheScene)
{
    SDeskWorld world;
    world.desk->StartHoGame();
    world.items[0]->PickItem();
    world.items[1]->PickItem();
    EXPECT_EQ(world.desk->FindHintItem(false, nullptr, false), world.items[2]);
    EXPECT_EQ(world.desk->FindHintItem(false, world.m_Root, true), world.items[2]) << "no zoom: the root's area";
    world.items[2]->Deactivate();
    EXPECT_FALSE(world.desk->FindHintItem(true, nullptr, false)) << "only an inactive one is left";
    auto zoom = world.Make<CZoomContent>("Zoom");
    EXPECT_FALSE(world.desk->FindHintItem(false, zoom, false)) << "none in that zoom";
}

// A scene adopts the unowned items among its children and its "Required items", unless some item names it
// already; it accepts only items of its kind.
TEST(HOInstance, ClaimingTakesChildrenAndRequiredItemsOnce)
{
    SHOWorld world;
    auto desk = world.AddScene("Desk");
    auto child = world.AddItem("Pen", desk);
    auto required = world.AddItem("Ink");
    auto loose = world.AddItem("Seal");
    SetHOListText(*desk, "Required items", GuidToString(required->GetGuid()));
    std::vector<std::shared_ptr<CHOItemBase>> items;
    desk->GetHoItems(items);
    // In the order of the hierarchy: the world's scene (holding the required item) comes before the scene.
    EXPECT_EQ(items, (std::vector<std::shared_ptr<CHOItemBase>>{required, child}));
    EXPECT_FALSE(loose->GetInstanceOwner());

    auto shelf = world.AddScene("Shelf");
    auto later = world.AddItem("Cup", desk);
    desk->ClaimItems();
    EXPECT_FALSE(later->GetInstanceOwner()) << "the scene owns items already";

    auto zoom = world.Make<CZoomContent>("Zoom");
    auto mini = world.AddItem("Key", zoom);
    EXPECT_TRUE(mini->IsMiniItem());
    mini->SetInstanceOwner(shelf);
    std::vector<std::shared_ptr<CHOItemBase>> shelfItems;
    shelf->GetHoItems(shelfItems);
    EXPECT_TRUE(shelfItems.empty()) << "a mini item in a full-screen scene";
    EditFieldText(*zoom, "Logic.HO zoom", "1");
    EXPECT_FALSE(mini->IsMiniItem()) << "an item of a hidden-object zoom";
}
namespace
{
// Three scenes of one tree and what a claim or the gathering reads: children nobody owns yet, an item two
// scenes require (the first to claim takes it), a loose item another scene owns (so that scene claims
// nothing), a mini item it owns but does not accept and a loose item no scene may take.
struct SClaimWorld : SHOWorld
{
    SClaimWorld()
    {
        desk = AddScene("Desk");
        shelf = AddScene("Shelf", 2);
        drawer = AddScene("Drawer", 3);
        items = {AddItem("Pen", desk), AddItem("Ink"),          AddItem("Cup", shelf),
                 AddItem("Lamp"),      AddItem("Coin", drawer), AddItem("Seal")};
        SetHOListText(*desk, "Required items", GuidToString(items[1]->GetGuid()));
        SetHOListText(*drawer, "Required items", GuidToString(items[1]->GetGuid()));
        items[3]->SetInstanceOwner(shelf);
        auto zoom = Make<CZoomContent>("Zoom");
        items.push_back(AddItem("Key", zoom));
        items.back()->SetInstanceOwner(shelf);
    }
    // Each scene's items as "Scene: Item Item", in the order asked, then each item's owner.
    std::vector<std::string> Ask(SHOTreeItems* shared)
    {
        std::vector<std::string> found;
        for (const std::shared_ptr<CHOInstance>& scene : {desk, shelf, drawer})
        {
            std::vector<std::shared_ptr<CHOItemBase>> listed;
            if (shared)
                scene->GetHoItems(*shared, listed);
            else
                scene->GetHoItems(listed);
            std::string line = scene->GetName() + ":";
            for (const std::shared_ptr<CHOItemBase>& item : listed)
                line += " " + item->GetName();
            found.push_back(line);
        }
        for (const std::shared_ptr<CHOItem>& item : items)
        {
            std::shared_ptr<CHOInstance> owner = item->GetInstanceOwner();
            found.push_back(item->GetName() + " owned by " +
                            (owner ? owner->GetName() : std::string("none")));
        }
        return found;
    }
    std::shared_ptr<CHOInstance> desk;
    std::shared_ptr<CHOInstance> shelf;
    std::shared_ptr<CHOInstance> drawer;
    std::vector<std::shared_ptr<CHOItem>> items;
};
} // namespace

// A search asks every scene for its items over one walk of the tree: each scene must find what it finds over
// a walk of its own, the claims of the scenes asked before it counted.
TEST(HOInstance, ScenesAskedOverOneWalkOfTheTreeFindWhatEachFindsAlone)
{
    const std::vector<std::string> alone = SClaimWorld().Ask(nullptr);
    EXPECT_EQ(alone,
              (std::vector<std::string>{"Desk: Ink Pen", "Shelf: Lamp", "Drawer: Coin", "Pen owned by Desk",
                                        "Ink owned by Desk", "Cup owned by none", "Lamp owned by Shelf",
                                        "Coin owned by Drawer", "Seal owned by none", "Key owned by Shelf"}));
    SHOTreeItems tree;
    EXPECT_EQ(SClaimWorld().Ask(&tree), alone);
    EXPECT_EQ(tree.m_Items.size(), 7u) << "the world's items, walked once";
}

// A scene of another tree, asked over the same walk, has that tree walked instead.
TEST(HOInstance, ATreeOfItemsIsWalkedAgainForASceneOfAnotherTree)
{
    SDeskSceneWorld world;
    SHierarchyHolder other;
    auto root = other->CreateObject<CHierarchyRoot>("Attic", nullptr);
    auto chest = other->CreateObject<CHOInstance>("Chest", root);
    auto doll = other->CreateObject<CHOItem>("Doll", chest);
    SHOTreeItems tree;
    std::vector<std::shared_ptr<CHOItemBase>> items;
    world.desk->GetHoItems(tree, items);
    EXPECT_EQ(items.size(), 3u);
    items.clear();
    chest->GetHoItems(tree, items);
    EXPECT_EQ(items, (std::vector<std::shared_ptr<CHOItemBase>>{doll}));
}

} // namespace Tovra::Test

// The HO inventory running a scene: the lookups, a second start while a scene runs, the sounds, reports and
// events of a find and of the finish, the inventory bar and the back switcher of a full-screen scene, the
// mini scene's zoom, the open and close animation, and the members older data and the editor change.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInvOpenBehavior.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/Objects/CScenario.h"
#include "tests/ho/HOTestSupport.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
using SInventoryWorld = SDeskSceneWorld;

size_t Count(const std::vector<std::string>& values, const std::string& value)
{
    return static_cast<size_t>(std::count(values.begin(), values.end(), value));
}
} // namespace

TEST(HOInventory, LookupsFindTheFirstLiveInventoryOfAKind)
{
    SHOWorld world;
    EXPECT_FALSE(CHOInventory::FindInventory(true, false));
    auto full = world.AddInventory("Full");
    auto mini = world.AddInventory("Mini", true, false);
    EXPECT_EQ(CHOInventory::FindInventory(false, false), full);
    EXPECT_EQ(CHOInventory::FindInventory(true, false), mini);
    EXPECT_FALSE(CHOInventory::FindInventory(false, true));
    EXPECT_FALSE(CHOInventory::GetActiveInventory()) << "no scene runs";
    world.m_Hierarchy->DestroyObject(full);
    full.reset();
    EXPECT_FALSE(CHOInventory::FindInventory(false, false));
    auto again = world.AddInventory("Again");
    EXPECT_EQ(CHOInventory::FindInventory(false, false), again);
}

// Two locations of full-screen scenes, each with its own list: a scene and its items take the list of their
// own location (the first registered one used to serve both, so the second location's scene never started);
// a location without a list of its own still takes the first.
TEST(HOInventory, ASceneTakesTheListOfItsOwnLocationFirst)
{
    SHOWorld world;
    auto desk = world.AddInventory("DeskList");
    std::shared_ptr<CHierarchy> chest = CHierarchy::Create(false, false);
    chest->SetProject(world.m_Project);
    auto root = chest->CreateObject<CHierarchyRoot>("TeaChest", nullptr);
    auto list = chest->CreateObject<CHOInventory>("TeaList", root);
    list->OnLoad();
    auto scene = chest->CreateObject<CHOInstance>("Tea", root);
    std::shared_ptr<CHierarchy> bare = CHierarchy::Create(false, false);

    EXPECT_EQ(CHOInventory::FindInventory(false, false), desk);
    EXPECT_EQ(CHOInventory::FindInventory(false, false, chest.get()), list);
    EXPECT_EQ(CHOInventory::FindInventory(false, false, world.m_Hierarchy.get()), desk);
    EXPECT_EQ(CHOInventory::FindInventory(false, false, bare.get()), desk);
    EXPECT_FALSE(CHOInventory::FindInventory(true, false, chest.get())) << "no mini list anywhere";
    EXPECT_EQ(scene->GetInventory(), list);
    EXPECT_EQ(world.AddScene("Desk")->GetInventory(), desk);
    bare->Finalize();
    chest->Finalize();
}

// Every load makes new inventories; the entries of those that are gone go as new ones come, so the list
// that is walked several times a frame does not grow with every location.
TEST(HOInventory, TheListDropsDeadEntriesAsInventoriesCome)
{
    const size_t before = CHOInventory::GetRegisteredCount();
    for (int i = 0; i < 5; ++i)
    {
        SHOWorld world;
        world.AddInventory();
    }
    SHOWorld world;
    world.AddInventory();
    EXPECT_LE(CHOInventory::GetRegisteredCount(), before + 1);
}

TEST(HOInventory, ASecondStartStopsTheRunningScene)
{
    SInventoryWorld world;
    auto shelf = world.AddScene("Shelf", 2, 1);
    world.AddItem("Cup", shelf);
    world.desk->StartHoGame();
    world.RecordTriggers(world.desk, {"On HO Instance Paused"});
    world.RecordLists(world.inventory, {"OnHoEnter", "OnHoLeave"});
    CCapturedLog log;
    world.inventory->StartHoGame(shelf);
    EXPECT_TRUE(log.HasLine("Starting new instance of HO, but other is alredy active!"));
    EXPECT_TRUE(log.HasLine("Actual instance: " + world.desk->GetPath()));
    EXPECT_TRUE(log.HasLine("New instance: " + shelf->GetPath()));
    EXPECT_EQ(log.CountLetter('e'), 3) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(HOJournal(), (std::vector<std::string>{"OnHoLeave", "On HO Instance Paused", "OnHoEnter"}));
    EXPECT_FALSE(world.desk->IsRunning());
    EXPECT_EQ(world.inventory->GetHoInstance(), shelf);
}

TEST(HOInventory, AFindPlaysItsSoundAndAWinFinishesTheScene)
{
    CRecordingFeaturePackScope pack;
    SInventoryWorld world;
    world.RecordTriggers(world.inventory, {"On HO Game Start", "On HO Game Finished"});
    world.RecordTriggers(world.desk, {"OnWin"});
    world.RecordLists(world.inventory, {"OnHoEnter", "OnHoItemFound", "OnLastItemFlightEnd", "OnHoFinished"});
    world.desk->StartHoGame();
    EXPECT_EQ(world.m_Project->m_Played, (std::vector<std::string>{"HO_Enter"}));
    EXPECT_EQ(HOJournal(), (std::vector<std::string>{"On HO Game Start", "OnHoEnter"}));
    EXPECT_TRUE(world.inventory->IsVisible());

    HOJournal().clear();
    world.items[0]->PickItem();
    world.items[1]->PickItem();
    EXPECT_EQ(Count(world.m_Project->m_Played, "HO_Finding"), 2u);
    EXPECT_EQ(HOJournal(), (std::vector<std::string>{"OnHoItemFound", "OnHoItemFound"}));
    world.m_Project->m_Played.clear();
    HOJournal().clear();
    world.items[2]->PickItem();
    EXPECT_EQ(world.m_Project->m_Played, (std::vector<std::string>{"HO_Finding", "HO_Erasing", "HO_Finishing"}));
    // A standard list books the last item before its flight's end is looked at: the scene has ended by then.
    EXPECT_EQ(HOJournal(), (std::vector<std::string>{"OnHoItemFound", "OnWin", "On HO Game Finished",
                                                      "OnHoFinished"}));
    EXPECT_FALSE(world.inventory->GetHoInstance());
    EXPECT_FALSE(world.inventory->IsVisible());
    EXPECT_TRUE(world.m_Project->IsSaveRequested());
    const auto& analytics = *pack.m_Pack->m_Analytics;
    const auto hog = std::find(analytics.m_Events.begin(), analytics.m_Events.end(), "ce_hog");
    ASSERT_NE(hog, analytics.m_Events.end());
    EXPECT_EQ(analytics.m_EventParameters[static_cast<std::size_t>(hog - analytics.m_Events.begin())], "Ispy");
    EXPECT_EQ(pack.m_Pack->m_Analytics->m_HiddenObjects, (std::vector<std::string>{"start Desk", "finish Desk"}));
}

TEST(HOInventory, ASceneOfItsOwnSoundPlaysNoFindingSound)
{
    SInventoryWorld world;
    EditFieldText(*world.desk, "HO Finding Sound", "desk_find.snd");
    world.desk->StartHoGame();
    world.items[0]->PickItem();
    EXPECT_EQ(Count(world.m_Project->m_Played, "HO_Finding"), 0u);
}

TEST(HOInventory, TheScenesAchievementEventsAreReported)
{
    SInventoryWorld world;
    world.desk->StartHoGame();
    EXPECT_EQ(world.AchievementEvents(), (std::vector<std::string>{"1/0/5", "3/0/5"}));
    world.ClearAchievementEvents();
    world.items[0]->PickItem();
    EXPECT_EQ(world.AchievementEvents(), (std::vector<std::string>{"8/1024/2"}));
    world.ClearAchievementEvents();
    world.items[1]->PickItem();
    world.items[2]->PickItem();
    // The last find finishes the scene before the find itself is reported.
    EXPECT_EQ(world.AchievementEvents(), (std::vector<std::string>{"8/1024/2", "4/0/5", "2/0/5", "8/1024/2"}));
    world.ClearAchievementEvents();
    auto shelf = world.AddScene("Shelf", 2, 1);
    world.AddItem("Cup", shelf);
    shelf->StartHoGame();
    world.ClearAchievementEvents();
    shelf->StopHoGame();
    EXPECT_EQ(world.AchievementEvents(), (std::vector<std::string>{"4/768/5", "2/0/5"}));
}

// A full-screen scene pushes the inventory bar away while it runs and brings it back when it stops or ends;
// at the end the first back switcher under the HO inventory takes the player back, unless the scene is built
// into its location.
TEST(HOInventory, AFullScreenSceneHidesTheBarAndSwitchesBackAtItsEnd)
{
    for (bool builtIn : {false, true})
    {
        SCOPED_TRACE(builtIn);
        SInventoryWorld world;
        EditFieldText(*world.desk, "Built in location", builtIn ? "1" : "0");
        auto bar = world.Make<CInventory>("Bar");
        auto hide = world.Make<CScenario>("HideBar", world.m_Root);
        auto show = world.Make<CScenario>("ShowBar", world.m_Root);
        SetHOReference(*bar, "Full Hide effect scenario", *hide);
        SetHOReference(*bar, "Revert Full Hide effect scenario", *show);
        auto other = world.Make<CBackSwitcher>("OtherBack");
        auto back = world.Make<CBackSwitcher>("Back", world.inventory);
        auto second = world.Make<CBackSwitcher>("SecondBack", world.inventory);
        world.desk->StartHoGame();
        EXPECT_TRUE(bar->IsInventoryHidden());
        world.FindAll();
        EXPECT_FALSE(bar->IsInventoryHidden());
        EXPECT_EQ(back->HasBeenUsed(), !builtIn);
        EXPECT_FALSE(second->HasBeenUsed());
        EXPECT_FALSE(other->HasBeenUsed());
        world.m_Hierarchy->DestroyObject(bar);
    }
}

TEST(HOInventory, TheLastFindMakesTheHudInert)
{
    SInventoryWorld world;
    auto hud = world.Make<CHUD>("Hud", world.m_Root);
    hud->OnLoad();
    world.desk->StartHoGame();
    world.items[0]->PickItem();
    world.items[1]->PickItem();
    EXPECT_TRUE(hud->IsEnabled());
    world.items[2]->PickItem();
    EXPECT_FALSE(hud->IsEnabled());
    world.desk->LeaveLocation();
    EXPECT_TRUE(hud->IsEnabled()) << "the finish events of a separate scene give the HUD back";
}

// A mini scene runs while the zoom content that holds it is the open one and shown, and asks it to close
// when it ends; a full-screen inventory is never active for it.
TEST(HOInventory, AMiniSceneRunsInItsOpenZoom)
{
    SHOWorld world;
    auto full = world.AddInventory("Full");
    auto inventory = world.AddInventory("Mini", true, false);
    auto zoomScene = world.Make<CZoomScene>("ZoomScene", world.m_Root);
    zoomScene->OnLoad();
    auto zoom = world.Make<CZoomContent>("Zoom");
    auto scene = world.m_Hierarchy->CreateObject<CHOInstance>("Drawer", zoom);
    EditFieldText(*scene, "Mini HO Instance", "1");
    EditFieldText(*scene, "HO Required Items count", "1");
    auto item = world.AddItem("Coin", scene);
    ASSERT_TRUE(item->IsMiniItem());
    scene->StartHoGame();
    EXPECT_FALSE(scene->IsRunning()) << "its zoom is not open";
    EXPECT_TRUE(scene->IsLaunchOnEnter());
    scene->EnterLocation();
    EXPECT_FALSE(scene->IsRunning()) << "a mini scene waits for its zoom, not its location";

    zoomScene->SetZoomContent(zoom);
    zoom->SetVisible(true);
    ASSERT_EQ(CZoomScene::GetOpenZoomContent(), zoom);
    scene->OnZoomShowed();
    EXPECT_TRUE(scene->IsRunning());
    EXPECT_FALSE(scene->IsLaunchOnEnter());
    EXPECT_TRUE(inventory->IsActive());
    EXPECT_FALSE(full->IsActive());
    EXPECT_EQ(CHOInventory::GetActiveInventory(), inventory);
    item->PickItem();
    EXPECT_TRUE(scene->IsFinished(false));
    EXPECT_FALSE(inventory->IsActive());
}

TEST(HOInventory, OpenBehavioursAnimateTheProgress)
{
    SInventoryWorld world;
    auto behaviour = world.Make<CInvOpenBehaviorColor>("Open Behavior_Color", world.inventory);
    EditFieldText(*behaviour, "Time", "0");
    world.inventory->OnLoad();
    EXPECT_EQ(world.inventory->GetOpenProgress(), 1.0f);
    world.inventory->Close();
    EXPECT_TRUE(world.inventory->IsOpenAnimating());
    world.inventory->Update(0.25f);
    EXPECT_FLOAT_EQ(world.inventory->GetOpenProgress(), 0.75f) << "a duration of 0 counts as one second";
    world.inventory->Update(1.0f);
    EXPECT_EQ(world.inventory->GetOpenProgress(), 0.0f);
    EXPECT_FALSE(world.inventory->IsOpenAnimating());
    world.inventory->Open();
    world.inventory->Update(0.5f);
    EXPECT_FLOAT_EQ(world.inventory->GetOpenProgress(), 0.5f);
}

TEST(HOInventory, EditorChangesKeepTheLineSpacingsInOrder)
{
    SHOWorld world;
    auto inventory = world.AddInventory();
    EditFieldText(*inventory, "Min line spacing", "0.5");
    EXPECT_FLOAT_EQ(inventory->GetMinLineSpacing(), 0.5f);
    EXPECT_FLOAT_EQ(inventory->GetMaxLineSpacing(), 0.5f) << "the maximum follows the minimum up";
    EditFieldText(*inventory, "Max line spacing", "1.5");
    EXPECT_FLOAT_EQ(inventory->GetMaxLineSpacing(), 1.0f);
    EditFieldText(*inventory, "Max line spacing", "0.1");
    EXPECT_FLOAT_EQ(inventory->GetMinLineSpacing(), 0.1f) << "the minimum follows the maximum down";
    EditFieldText(*inventory, "Item name spacing", "-2");
    EXPECT_FLOAT_EQ(inventory->GetItemNameSpacing(), 0.0f);
}

TEST(HOInventory, OlderDataLoadsIntoTheCurrentMembers)
{
    const std::string xml =
        "<HIERARCHY><OBJECT NAME=\"Location\" CLASSNAME=\"CHierarchyRoot\" GUID=\"3735928559:75:0:0:0:0:0:0:0:1:9\">"
        "<OBJECT NAME=\"Left\" CLASSNAME=\"CWidget\" GUID=\"3735928559:75:0:0:0:0:0:0:0:1:2\"/>"
        "<OBJECT NAME=\"Inventory\" CLASSNAME=\"CHOInventory\" GUID=\"3735928559:75:0:0:0:0:0:0:0:1:1\"><SCHEMA>"
        "<PROPERTY NAME=\"Click count to punish\">4</PROPERTY>"
        "<PROPERTY NAME=\"Click time to punish\">2.5</PROPERTY>"
        "<PROPERTY NAME=\"Resize Hook A\">3735928559:75:0:0:0:0:0:0:0:1:2</PROPERTY>"
        "</SCHEMA></OBJECT></OBJECT></HIERARCHY>";
    SHierarchyHolder holder;
    holder->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
    auto inventory = FindObjectNamed<CHOInventory>(*holder.m_Hierarchy, "Inventory");
    ASSERT_TRUE(inventory);
    EXPECT_EQ(inventory->FindProperty("Click count to punish", "Expert mode")->GetValueText(), "4");
    EXPECT_EQ(inventory->FindProperty("Click count to punish", "Advanced mode")->GetValueText(), "20");
    auto left = FindObjectNamed<CWidget>(*holder.m_Hierarchy, "Left");
    EXPECT_EQ(inventory->FindProperty("Snap To Object Left", "")->GetValueText(), GuidToString(left->GetGuid()));
}

// The labels area spans the distance between its two snap objects, truncated to whole units.
TEST(HOInventory, TheLabelsAreaSnapsToItsAnchors)
{
    SHOWorld world;
    auto inventory = world.AddInventory();
    auto area = world.Make<CWidget>("Area", inventory);
    auto left = world.Make<CWidget>("Left");
    auto right = world.Make<CWidget>("Right");
    left->SetPosition(vec2{100.0f, 500.0f});
    right->SetPosition(vec2{250.7f, 500.0f});
    SetHOReference(*inventory, "Labels area", *area);
    SetHOReference(*inventory, "Snap To Object Left", *left);
    SetHOReference(*inventory, "Snap To Object Right", *right);
    inventory->EnterLocation();
    EXPECT_EQ(area->GetWidth(), 150.0f);
    EXPECT_EQ(area->GetPosition().x, 100.0f);
    inventory->LeaveLocation();
}
} // namespace Tovra::Test

// The hint search: the record each kind of move leaves, the order of the searches, the log lines, the dry
// run's state after a search, the seeded shuffle, the one-object check and the item test of the zoom
// switchers.

#include <gtest/gtest.h>

#include <functional>

#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HUD/CPAHintLogic.h"
#include "core/Source/GameObjects/HUD/HintRandom.h"
#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/GameObjects/Items/CItemV2Inventory.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "tests/hints/HintsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// The state the seeded generator had before any test touched it.
const int32_t g_FirstHintSeed = GetHintRandomSeed();

// A map whose own hint the test chooses.
class CHintingMap : public CGameMap
{
    TV_RTTI_CLASS(CHintingMap, CGameMap)

public:
    bool HasMapHint() override { return m_Hint; }
    bool m_Hint = true;
};
TV_RTTI_IMPLEMENT(CHintingMap, 0)
bool CHintingMap::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

HintList Search(SHintsWorld& w, const std::shared_ptr<CHierarchyObject>& root = nullptr, bool shuffle = false)
{
    CPAHintLogic logic;
    HintList found;
    logic.SearchHint(root ? root : w.Root(), true, found, shuffle, false, nullptr);
    return found;
}

// An item of the second system in a slot of the pocket (the kind-0 inventory).
std::shared_ptr<CItemV2Instance> PocketInstance(SHintsWorld& w, const std::string& name)
{
    auto pocket = w.Make<CItemV2Inventory>("Pocket");
    auto layout = w.Make<CItemInvSlotsLayout>("PocketLayout", pocket);
    layout->AttachToInventory(pocket);
    auto slot = w.Make<CItemV2InvSlot>("PocketSlot", layout);
    slot->SetInventory(pocket);
    layout->AddSlot(slot);
    pocket->SetSlotLayout(layout);
    pocket->SetInitialized(true);
    auto definition = w.Make<CItemV2Def>(name + "Def");
    std::shared_ptr<CItemV2Instance> instance = definition->CreateInstance();
    EXPECT_TRUE(instance && pocket->PickItemInstance(instance, false));
    return instance;
}
} // namespace

// Each kind of move leaves a record with its own members and focus, and nothing else set.
TEST(HintRecord, EveryKindFillsItsMembersAndFocus)
{
    struct SRow
    {
        int32_t m_Kind;
        // Builds the scene; returns the objects the record must name (by member name).
        std::function<std::map<std::string, std::shared_ptr<CHierarchyObject>>(SHintsWorld&)> m_Build;
    };
    using Named = std::map<std::string, std::shared_ptr<CHierarchyObject>>;
    const std::vector<SRow> rows{
        {kHintCollect,
         [](SHintsWorld& w)
         {
             auto item = w.Make<CItem>("Coin");
             auto object = w.Make<CItemObject>("CoinOnTable");
             object->SetItem(item);
             return Named{{"object", object}, {"focus", object}};
         }},
        {kHintUse,
         [](SHintsWorld& w)
         {
             auto lever = w.MakeClickable("Lever");
             return Named{{"target", lever}, {"focus", lever}};
         }},
        {kHintItemOnObject,
         [](SHintsWorld& w)
         {
             w.MakeInventory();
             auto key = w.CollectItem("Key");
             auto door = w.MakeItemTaker("Door", key);
             return Named{{"item", key}, {"target", door}, {"focus", door}};
         }},
        {kHintMinigame,
         [](SHintsWorld& w)
         {
             auto clock = w.Make<CBaseMinigame>("Clock");
             clock->LaunchGame();
             return Named{{"minigame", clock}, {"focus", clock}};
         }},
        {kHintHO,
         [](SHintsWorld& w)
         {
             SHintsHOScene desk = MakeHOScene(w, "Desk", {"Pen"});
             desk.m_Scene->StartHoGame();
             return Named{{"hoInstance", desk.m_Scene}, {"hoItem", desk.m_Items[0]}, {"focus", desk.m_Items[0]}};
         }},
        {kHintSwitcher,
         [](SHintsWorld& w)
         {
             SHintsWorld::SLocation library = w.MakeLocation("Library");
             auto door = w.MakeSwitcher<CLocationSwitcher>("ToLibrary", library.m_Node);
             auto book = library.Make<CActiveElement>("Book");
             w.AddProgress(book, "OnUse");
             return Named{{"switcher", door}, {"focus", door}};
         }},
        {kHintZoomSwitcher,
         [](SHintsWorld& w)
         {
             auto desk = w.Make<CZoomContent>("DeskZoom");
             desk->SetVisible(false);
             auto drawer = w.MakeClickable("Drawer", desk);
             auto zoom = w.Make<CZoomSwitcher>("DeskSwitcher");
             zoom->SetTarget(desk);
             return Named{{"zoomSwitcher", zoom}, {"focus", zoom}};
         }},
        {kHintMinigameSwitcher,
         [](SHintsWorld& w)
         {
             SHintsWorld::SLocation puzzle = w.MakeLocation("Puzzle");
             auto door = w.MakeSwitcher<CMinigameSwitcher>("ToPuzzle", puzzle.m_Node);
             auto board = puzzle.Make<CActiveElement>("Board");
             w.AddProgress(board, "OnUse");
             return Named{{"switcher", door}, {"focus", door}};
         }},
        {kHintMap,
         [](SHintsWorld& w)
         {
             auto map = w.Make<CHintingMap>("Map");
             return Named{{"gameMap", map}};
         }},
        {kHintItemV2OnObject,
         [](SHintsWorld& w)
         {
             std::shared_ptr<CItemV2Instance> coin = PocketInstance(w, "Coin");
             auto chest = w.Make<CActiveElement>("Chest");
             w.AddProgress(chest, "OnUseItem");
             return Named{{"itemV2", coin}, {"target", chest}, {"focus", chest}};
         }},
        {kHintItemOnHook,
         [](SHintsWorld& w)
         {
             w.MakeInventory();
             auto glass = w.CollectItem("Glass");
             auto hook = w.Make<CTestHintHook>("LanternHook");
             hook->m_WantedItem = glass;
             return Named{{"item", glass}, {"hook", hook}, {"focus", hook}};
         }},
        {kHintItemV2OnHook,
         [](SHintsWorld& w)
         {
             std::shared_ptr<CItemV2Instance> oil = PocketInstance(w, "Oil");
             auto hook = w.Make<CTestHintHook>("LampHook");
             hook->m_WantedInstance = oil;
             w.AddProgress(hook, "OnUseItemV2");
             return Named{{"itemV2", oil}, {"hook", hook}, {"focus", hook}};
         }},
        {kHintHook,
         [](SHintsWorld& w)
         {
             auto hook = w.Make<CTestHintHook>("BookHook");
             hook->m_Use = true;
             return Named{{"hook", hook}, {"focus", hook}};
         }},
        {kHintPickUpItemV2,
         [](SHintsWorld& w)
         {
             auto pickup = w.Make<CItemV2Pickup>("FireflyPickup");
             auto definition = w.Make<CItemV2Def>("Firefly");
             std::shared_ptr<CItemV2Instance> firefly = definition->CreateInstance();
             EXPECT_TRUE(pickup->InsertInstance(firefly, false));
             return Named{{"itemV2", firefly}, {"focus", pickup}};
         }},
    };
    for (const SRow& row : rows)
    {
        SHintsWorld w;
        const std::map<std::string, std::shared_ptr<CHierarchyObject>> expected = row.m_Build(w);
        const HintList found = Search(w);
        ASSERT_FALSE(found.empty()) << "kind " << row.m_Kind;
        const SHintData& hint = *found.back();
        EXPECT_EQ(hint.m_Kind, row.m_Kind);
        const std::map<std::string, std::shared_ptr<CHierarchyObject>> members{
            {"item", hint.m_Item},         {"itemV2", hint.m_ItemV2},
            {"object", hint.m_Object},     {"target", hint.m_Target},
            {"minigame", hint.m_Minigame}, {"hoInstance", hint.m_HoInstance},
            {"hoItem", hint.m_HoItem},     {"gameMap", hint.m_GameMap},
            {"hook", hint.m_Hook},         {"zoomSwitcher", hint.m_ZoomSwitcher},
            {"switcher", hint.m_Switcher}, {"focus", hint.m_Focus}};
        for (const auto& [member, value] : members)
        {
            auto wanted = expected.find(member);
            EXPECT_EQ(value, wanted == expected.end() ? nullptr : wanted->second)
                << "kind " << row.m_Kind << " member " << member;
        }
    }
}

// The close-zoom record names nothing: the open content is asked for when it is shown.
TEST(HintRecord, ACloseZoomRecordCarriesNoObject)
{
    SHintsWorld w;
    CPAHintLogic logic;
    // No zoom is open: nothing to close, and with nothing else to do the search finds nothing.
    HintList found;
    EXPECT_FALSE(logic.SearchHint(w.Root(), true, found, false, true, nullptr));
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(logic.SearchHintOnCloseZoom());
}

// With a zoom open the close-zoom record is found, and the line names the open content; with the log of
// finds off it is found without a line.
TEST(HintRecord, AnOpenZoomIsFoundAsOneToCloseAndNamed)
{
    for (const bool logged : {true, false})
    {
        SCOPED_TRACE(logged ? "logged" : "quiet");
        SHintsWorld w;
        auto zoomScene = w.Make<CZoomScene>("ZoomScene");
        zoomScene->OnLoad();
        zoomScene->ConnectTriggerTo("OnHide", zoomScene.get(), "AfterHide");
        auto drawer = w.Make<CZoomContent>("Drawer");
        zoomScene->SetZoomContent(drawer);
        drawer->SetVisible(true);
        ASSERT_TRUE(CZoomScene::IsZoomOpen());
        CPAHintLogic logic;
        logic.SetLogFound(logged);
        CCapturedLog log;
        EXPECT_TRUE(logic.SearchHintOnCloseZoom());
        EXPECT_EQ(log.CountLine("Found Hint On Close zoom: Drawer"), logged ? 1 : 0);
        drawer->SetVisible(false);
        zoomScene->SetZoomContent(nullptr);
    }
}

// The built-in searches and the hook levels come in a fixed order: a custom level between each pair.
TEST(HintSearch, TheSearchesComeInTheirFixedOrderWithTheHookLevelsBetweenThem)
{
    SHintsWorld w;
    w.MakeInventory();
    auto key = w.CollectItem("Key");
    auto clock = w.Make<CBaseMinigame>("Clock");
    clock->LaunchGame();
    auto door = w.MakeItemTaker("Door", key);
    auto lever = w.MakeClickable("Lever");
    auto coin = w.Make<CItem>("Coin");
    auto coinObject = w.Make<CItemObject>("CoinOnTable");
    coinObject->SetItem(coin);
    std::shared_ptr<CItemV2Instance> oil = PocketInstance(w, "Oil");
    auto lamp = w.Make<CActiveElement>("Lamp");
    w.AddProgress(lamp, "OnUseItem");

    CPAHintLogic logic;
    HintList found;
    std::vector<int32_t> kinds;
    // Each search found takes its move away, so the next search in the order comes up.
    const std::vector<std::function<void()>> takeAway{
        [&] { clock->SetDontTouchHUD(true); },  [&] { lamp->SetVisible(false); },
        [&] { door->SetVisible(false); },       [&] { lever->SetVisible(false); },
        [&] { coinObject->SetVisible(false); },
    };
    for (const std::function<void()>& take : takeAway)
    {
        ASSERT_TRUE(logic.SearchHint(w.Root(), true, found, false, true, nullptr));
        kinds.push_back(found.back()->m_Kind);
        take();
    }
    EXPECT_EQ(kinds, (std::vector<int32_t>{kHintMinigame, kHintItemV2OnObject, kHintItemOnObject, kHintUse,
                                           kHintCollect}));

    // A hook's default levels place its moves right after the built-in search of their kind; level 0 puts
    // its click before everything.
    lever->SetVisible(true);
    auto hook = w.Make<CTestHintHook>("Hook");
    hook->m_Use = true;
    ASSERT_TRUE(logic.SearchHint(w.Root(), true, found, false, true, nullptr));
    EXPECT_EQ(found.back()->m_Kind, kHintUse) << "the built-in click search comes before level 4";
    hook->m_UseLevel = 0;
    clock->SetDontTouchHUD(false);
    ASSERT_TRUE(logic.SearchHint(w.Root(), true, found, false, true, nullptr));
    EXPECT_EQ(found.back()->m_Kind, kHintHook) << "level 0 comes before the minigame search";
    hook->m_UseLevel = 7;
    ASSERT_TRUE(logic.SearchHint(w.Root(), true, found, false, true, nullptr));
    EXPECT_EQ(found.back()->m_Kind, kHintMinigame) << "a level no search uses keeps the move out";
}

// Each hint found writes its line; the held item and the dry run's state are as before the search.
TEST(HintSearch, FoundHintsAreLoggedAndTheHandAndTheDryRunAreRestored)
{
    struct SRow
    {
        const char* m_Line;
        std::function<void(SHintsWorld&)> m_Build;
    };
    const std::vector<SRow> rows{
        {"Found Hint Use Object: Lever", [](SHintsWorld& w) { w.MakeClickable("Lever"); }},
        {"Found Hint Item on Object: Key(NO NAME) on Door",
         [](SHintsWorld& w)
         {
             w.MakeInventory();
             w.MakeItemTaker("Door", w.CollectItem("Key"));
         }},
        {"Found Hint Pick ItemObject : CoinOnTable(NO NAME)",
         [](SHintsWorld& w)
         {
             auto object = w.Make<CItemObject>("CoinOnTable");
             object->SetItem(w.Make<CItem>("Coin"));
         }},
        {"Found Hint On Minigame: Clock",
         [](SHintsWorld& w) { w.Make<CBaseMinigame>("Clock")->LaunchGame(); }},
        {"Found hint on Ho Instance: ",
         [](SHintsWorld& w) { SetLaunchOnEnter(*w.Make<CHOInstance>("Desk"), true); }},
    };
    for (const SRow& row : rows)
    {
        SHintsWorld w;
        row.m_Build(w);
        std::shared_ptr<CItem> held;
        if (w.m_Inventory)
        {
            held = w.Make<CItem>("Held");
            w.m_Inventory->SetSelectedItem(held);
        }
        CCapturedLog log;
        const HintList found = Search(w);
        ASSERT_FALSE(found.empty()) << row.m_Line;
        EXPECT_TRUE(log.Has(row.m_Line)) << row.m_Line;
        if (w.m_Inventory)
            EXPECT_EQ(w.m_Inventory->GetSelectedItem(), held) << "the hand holds what it held";
        EXPECT_FALSE(CActionLogic::IsFakeFireMode());
        EXPECT_FALSE(CActionLogic::WasGameProgressionActionFired());
    }
}

// A dry run carries no move out: the click's and the item's actions never really fire.
TEST(HintSearch, TheDryRunFiresNoActionForReal)
{
    SHintsWorld w;
    auto lever = w.Make<CActiveElement>("Lever");
    auto action = w.AddProgress(lever, "OnUse");
    const HintList found = Search(w);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->m_Target, lever);
    EXPECT_EQ(action->m_RealFirings, 0);
}

// With nothing to do anywhere, the map gives the hint; with the map left out there is none.
TEST(HintSearch, WithNothingElseTheTravelMapIsTheHintUnlessLeftOut)
{
    SHintsWorld w;
    auto map = w.Make<CHintingMap>("Map");
    CPAHintLogic logic;
    HintList found;
    ASSERT_TRUE(logic.SearchHint(w.Root(), true, found, false, false, nullptr));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->m_Kind, kHintMap);
    EXPECT_EQ(found[0]->m_Focus, nullptr);
    HintList untouched{std::make_shared<SHintData>()};
    EXPECT_FALSE(logic.SearchHint(w.Root(), true, untouched, false, true, nullptr));
    EXPECT_EQ(untouched.size(), 1u) << "a search that finds nothing leaves the list as it was";
    map->m_Hint = false;
    EXPECT_FALSE(logic.SearchHint(w.Root(), true, found, false, false, nullptr));
    EXPECT_TRUE(logic.IsIdle());
}

// Items that are collectable but not in the inventory are never tried; the first target any item works on
// wins, with the first item that works on it.
TEST(HintSearch, ItemsAreTriedPerTargetAndOnlyWhenTheyCanBeUsed)
{
    SHintsWorld w;
    w.MakeInventory();
    auto key = w.CollectItem("Key");
    auto stray = w.Make<CItem>("Stray");
    auto strayObject = w.Make<CItemObject>("StrayOnFloor");
    strayObject->SetItem(stray);
    strayObject->SetVisible(false);
    auto chest = w.MakeItemTaker("Chest", stray);
    auto door = w.MakeItemTaker("Door", key);
    const HintList found = Search(w);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->m_Target, door) << "the stray item is collectable and lies in the location";
    EXPECT_EQ(found[0]->m_Item, key);
    (void)chest;
}

// A running HO scene hints one of its items; one with every item found gives no HO hint, and a scene set to
// launch on entering comes ahead of every other move.
TEST(HintSearch, HiddenObjectScenesComeFirstWhileTheyHaveSomethingToFind)
{
    SHintsWorld w;
    auto lever = w.MakeClickable("Lever");
    SHintsHOScene desk = MakeHOScene(w, "Desk", {"Pen", "Ink"});
    desk.m_Scene->StartHoGame();
    ASSERT_TRUE(desk.m_Scene->IsRunning());
    CCapturedLog log;
    desk.m_Items[1]->PickItem();
    HintList found = Search(w);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->m_HoItem, desk.m_Items[0]) << "the one still to be found";
    EXPECT_TRUE(log.HasLine("Found hint on Ho Item: Pen"));

    desk.m_Items[0]->PickItem();
    found = Search(w);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->m_Target, lever) << "nothing left to find: the ordered searches run";

    desk.m_Scene->StopHoGame();
    auto waiting = w.Make<CHOInstance>("Shelf");
    SetLaunchOnEnter(*waiting, true);
    found = Search(w);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->m_Kind, kHintHO);
    EXPECT_EQ(found[0]->m_HoItem, nullptr);
    EXPECT_EQ(found[0]->m_Focus, nullptr);
}

// The seeded generator: its sequence from 1, its start before any seed, reduced seeds and bounds.
TEST(HintRandomness, TheSeededGeneratorGivesItsSequenceAndStaysInRange)
{
    EXPECT_EQ(g_FirstHintSeed, 41);
    SetHintRandomCustomSeed(true);
    SetHintRandomSeed(1);
    std::vector<int32_t> states;
    for (int i = 0; i < 3; ++i)
    {
        HintRandom(100000);
        states.push_back(GetHintRandomSeed());
    }
    EXPECT_EQ(states, (std::vector<int32_t>{32722, 813, 8362}));
    EXPECT_EQ(HintRandom(0), 0);
    EXPECT_EQ(HintRandom(-5), 0);
    struct SSeed
    {
        int32_t m_Seed;
        int32_t m_Reduced;
    };
    for (const SSeed& row :
         {SSeed{-5, 32744}, SSeed{40000, 7251}, SSeed{INT32_MIN, INT32_MIN % 32749 + 32749},
          SSeed{INT32_MAX, INT32_MAX % 32749}})
    {
        SetHintRandomSeed(row.m_Seed);
        EXPECT_EQ(GetHintRandomSeed(), row.m_Reduced) << row.m_Seed;
        for (int i = 0; i < 50; ++i)
        {
            const int32_t value = HintRandom(7);
            EXPECT_GE(value, 0);
            EXPECT_LT(value, 7);
        }
    }
    SetHintRandomCustomSeed(false);
}

// The shuffle swaps element i with element HintRandom(i + 1) mod (i + 1), items first, then targets.
TEST(HintRandomness, ASeededShuffleConsumesTheGeneratorInItsOrder)
{
    SHintsWorld w;
    std::vector<std::shared_ptr<CActiveElement>> elements;
    for (const char* name : {"A", "B", "C", "D"})
        elements.push_back(w.MakeClickable(name));
    // The targets' order after the shuffle, computed the way the search draws.
    SetHintRandomCustomSeed(true);
    SetHintRandomSeed(1);
    std::vector<std::string> expected{"A", "B", "C", "D"};
    for (size_t i = 1; i < expected.size(); ++i)
        std::swap(expected[i], expected[static_cast<size_t>(HintRandom(static_cast<int32_t>(i + 1)))]);
    // The first target in the shuffled order is the hint a seeded search gives.
    SetHintRandomSeed(1);
    CPAHintLogic logic;
    HintList found;
    ASSERT_TRUE(logic.SearchHint(w.Root(), true, found, true, true, nullptr));
    SetHintRandomCustomSeed(false);
    EXPECT_EQ(found.back()->m_Target->GetName(), expected.front());
}
} // namespace Tovra::Test

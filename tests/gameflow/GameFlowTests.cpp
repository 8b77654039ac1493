// The game around the locations: the back key's chain of panels, taps and missed taps, the dialog stack's
// hooks, going to the background and coming back, the concrete switchers, closing, and the achievement
// events and sounds around saving. One project: a main menu and credits outside the game, and a game
// content with a room full of panels, a hall and a cut-scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Config/IConfig.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Console/IInGameConsole.h"
#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"
#include "core/Source/GameObjects/Cutscenes/CCutsceneInvoker.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/GameObjects/Dialogs/CInfoDialog.h"
#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"
#include "core/Source/GameObjects/Diary/CDiary.h"
#include "core/Source/GameObjects/Diary/CDiaryButton.h"
#include "core/Source/GameObjects/Achievements/CAchievement.h"
#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"
#include "core/Source/GameObjects/GameMap/CCurrentLocationNotifier.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CTutorialObject.h"
#include "core/Source/GameObjects/HUD/CNewObjectPanel.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Base/ServiceScope.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/Host/IHost.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Objects/CScenario.h"
#include "tests/support/PlayerProject.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
// Counts the firings of a project trigger connected to it.
class CFlowCounter : public CHierarchyObject
{
    TV_RTTI_CLASS(CFlowCounter, CHierarchyObject)

public:
    void Count() { ++m_Count; }
    int m_Count = 0;
};
TV_RTTI_IMPLEMENT(CFlowCounter, 0)
bool CFlowCounter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("Count", &CFlowCounter::Count));
    return true;
}

// Keeps the achievement events the game reports, in order.
class CRecordingAchievements : public CProject_Achievements
{
public:
    void Notify(const SAchievementEvent& event) override
    {
        std::string subject;
        if (auto object = std::dynamic_pointer_cast<CHierarchyObject>(event.Subject))
            subject = object->GetName();
        m_Events.push_back(EAchievementEvent::ToString(event.Event) + " " +
                           EAchievementCategory::ToString(event.Category) +
                           (subject.empty() ? "" : " " + subject));
    }
    void ProcessQueue() override {}
    void SaveAchievements() override { ++m_Saves; }
    bool IsEnabled() const override { return true; }

    std::vector<std::string> m_Events;
    int m_Saves = 0;
};

namespace
{
namespace fs = std::filesystem;

std::string Guid(int group, int index)
{
    return "91:" + std::to_string(group) + ":0:0:0:0:0:0:0:0:" + std::to_string(index);
}

// Project nodes.
const std::string kMenuNode = Guid(1, 2);
const std::string kCreditsNode = Guid(1, 3);
const std::string kContentNode = Guid(1, 4);
const std::string kRoomNode = Guid(1, 5);
const std::string kHallNode = Guid(1, 6);
const std::string kIntroNode = Guid(1, 7);
// Objects of the room that refer to each other.
const std::string kDiaryButton = Guid(3, 20);
const std::string kHintButton = Guid(3, 21);
const std::string kNewItemSlot = Guid(3, 22);

std::string Object(const std::string& name, const std::string& className, const std::string& guid,
                   const std::string& properties = "", const std::string& children = "")
{
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className + "\" GUID=\"" + guid + "\"><SCHEMA>" +
           properties + "</SCHEMA>" + children + "</OBJECT>";
}

std::string Property(const std::string& name, const std::string& value)
{
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

std::string Map(const std::string& name, int group, const std::string& children)
{
    return "<HIERARCHY>" + Object(name, "CHierarchyRoot", Guid(group, 1), "", children) + "</HIERARCHY>";
}

void Write(const std::string& name, const std::string& text)
{
    std::ofstream(fs::path("content") / name, std::ios::trunc) << text;
}

void WriteFlowFixtures()
{
    Write("flowmenu.nilomap", Map("flowmenu", 2,
                                  Object("Scene", "CBaseScene2D", Guid(2, 2), "",
                                         Object("Continue", "CHierarchySwitcher", Guid(2, 3),
                                                Property("Logic.Target", kRoomNode)) +
                                             Object("NewGame", "CForceNewGameSwitcher", Guid(2, 4),
                                                    Property("Logic.Target", kRoomNode)) +
                                             Object("Quit", "CExitGameSwitcher", Guid(2, 5)))));
    Write("flowroom.nilomap",
          Map("flowroom", 3,
              Object("Scene", "CBaseScene2D", Guid(3, 2), "",
                     Object("Door", "CLocationSwitcher", Guid(3, 3), Property("Logic.Target", kHallNode))) +
                  Object("Zooms", "CZoomScene", Guid(3, 4), Property("Location Zooming.Enabled", "0"),
                         Object("Box", "CZoomContent", Guid(3, 5)) +
                             Object("Note", "CPopUpContent", Guid(3, 6))) +
                  Object("Map", "CGameMap", Guid(3, 7)) +
                  Object("Diary", "CDiary", Guid(3, 8), Property("Diary button", kDiaryButton)) +
                  Object("DiaryButton", "CDiaryButton", kDiaryButton, "",
                         Object("OnDiaryHide_Hide", "CHideAction", Guid(3, 17),
                                Property("Target", Guid(3, 8)))) +
                  Object("Inventory", "CInventory", Guid(3, 9), Property("Item panel", Guid(3, 10))) +
                  Object("NewItem", "CNewObjectPanel", Guid(3, 10), Property("Item slot", kNewItemSlot),
                         Object("NewItemSlot", "CPanel", kNewItemSlot)) +
                  Object("Found", "CItem", Guid(3, 16)) +
                  Object("Intro", "CCutsceneInvoker", Guid(3, 11)) +
                  Object("HUD", "CHUD", Guid(3, 12), "", Object("HudButton", "CWidget", Guid(3, 13))) +
                  Object("Hints", "CHintSystem", Guid(3, 14), Property("Hint button", kHintButton)) +
                  Object("HintButton", "CWidget", kHintButton) +
                  Object("Item", "CItem", Guid(3, 15))));
    Write("flowhall.nilomap",
          Map("flowhall", 4,
              Object("Scene", "CBaseScene2D", Guid(4, 2), "",
                     Object("Back", "CBackSwitcher", Guid(4, 3), Property("Logic.Target", kRoomNode)))));
    Write("flowintro.nilomap",
          Map("flowintro", 5,
              Object("Scene", "CBaseScene2D", Guid(5, 2), "",
                     Object("Next", "CHierarchySwitcher", Guid(5, 3), Property("Logic.Target", kRoomNode)))));
    Write("flowcredits.nilomap", Map("flowcredits", 6, ""));
    // The strategy guide's and the extras' pages, and the zooms they load: one opens with a pop-up at the head
    // of its first-child chain, the other keeps its pop-up aside, where the chain does not reach.
    Write("flowguide.nilomap", Map("flowguide", 20,
                                   Object("Page", "CBaseScene2D", Guid(20, 2)) +
                                       Object("Zooms", "CZoomScene", Guid(20, 3),
                                              Property("Zoom.PopUp Node", Guid(20, 5)),
                                              Object("PopUps", "CWidget", Guid(20, 4), "",
                                                     Object("Cards", "CWidget", Guid(20, 5))))));
    Write("flowextras.nilomap",
          Map("flowextras", 21,
              Object("Page", "CBaseScene2D", Guid(21, 2), "",
                     Object("ToMenu", "CHierarchySwitcher", Guid(21, 3), Property("Logic.Target", kMenuNode)) +
                         Object("ToGame", "CHierarchySwitcher", Guid(21, 4), Property("Logic.Target", kRoomNode)))));
    Write("guidenote.nilomap", Map("guidenote", 22,
                                   Object("Frame", "CWidget", Guid(22, 2), "",
                                          Object("Note", "CPopUpContent", Guid(22, 3), "",
                                                 Object("Text", "CWidget", Guid(22, 4))))));
    Write("extrasplain.nilomap", Map("extrasplain", 23,
                                     Object("Plain", "CWidget", Guid(23, 2)) +
                                         Object("Aside", "CPopUpContent", Guid(23, 3))));
    const auto node = [](const char* name, const char* className, const std::string& guid, const char* file,
                         const std::string& extra = "", const std::string& children = "")
    { return Object(name, className, guid, Property("Filename", file) + extra, children); };
    Write(
        "gameflow.niloproject",
        "<HIERARCHY>" +
            Object("gameflow", "CProject", Guid(1, 1),
                   Property("StartUp Hierarchy", kMenuNode) + Property("In Game Menu Class Name", "CDialog"),
                   node("MainMenu", "CProject_Hierarchy", kMenuNode, "flowmenu.nilomap",
                        Property("Is Main Menu", "1")) +
                       node("Credits", "CProject_Hierarchy", kCreditsNode, "flowcredits.nilomap") +
                       Object("Standard", "CProject_GameContent", kContentNode, "",
                              node("Room", "CProject_Location", kRoomNode, "flowroom.nilomap") +
                                  node("Hall", "CProject_Location", kHallNode, "flowhall.nilomap") +
                                  node("Intro", "CProject_CutScene", kIntroNode, "flowintro.nilomap")) +
                       Object("Taps", "CProject_TapSettings", Guid(1, 8)) +
                       node("Guide", "CProject_StrategyGuide", Guid(1, 9), "flowguide.nilomap",
                            "", node("GuideNote", "CProject_Zoom", Guid(1, 10), "guidenote.nilomap") +
                                    node("GuideBlank", "CProject_Zoom", Guid(1, 11), "") +
                                    Object("GuideOther", "CProject_Group", Guid(1, 12))) +
                       node("Extras", "CProject_Extras", Guid(1, 13), "flowextras.nilomap",
                            Property("Hardware Buttons.Back: Main Menu Switcher", Guid(21, 3)) +
                                Property("Hardware Buttons.Back: In Game Switcher", Guid(21, 4)),
                            node("ExtrasPlain", "CProject_Zoom", Guid(1, 14), "extrasplain.nilomap"))) +
            "</HIERARCHY>");
}

const auto* const g_Environment = AddEngineEnvironment(
    {.m_PrepareContent = [](const fs::path&) { WriteFlowFixtures(); }, .m_ScratchUserData = true});

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

const int32_t kEnter = 19;
const int32_t kEscape = 23;
const int32_t kBack = 132;

class GameFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SceneServices().m_Config->SetInt("USE_SAVE", 1);
        ASSERT_TRUE(m_Fixture.Load("gameflow.niloproject"));
        m_Project = m_Fixture.m_Project;
        // Each test plays a new player, the only one: nothing started, nothing saved.
        ASSERT_TRUE(m_Fixture.AddPlayer("Flow", 1, true));
        m_Player = m_Fixture.m_Player;
        m_Achievements = std::make_shared<CRecordingAchievements>();
        m_Project->SetAchievements(m_Achievements);
        m_Project->LoadStartUpHierarchy();
        ASSERT_EQ(ActiveName(), "flowmenu");

        std::shared_ptr<CHierarchyRoot> root = m_Fixture.DialogsRoot(false);
        m_Dialogs = m_Fixture.m_Dialogs;
        m_Menu = m_Dialogs->CreateObject<CDialog>("InGameMenu", root);
    }
    void TearDown() override { m_Fixture.Close(); }

    std::shared_ptr<CHierarchy> Active() const
    {
        return std::dynamic_pointer_cast<CHierarchy>(m_Project->GetActiveHierarchy());
    }
    std::string ActiveName() const
    {
        std::shared_ptr<CHierarchy> active = Active();
        return active && active->GetRoot() ? active->GetRoot()->GetName() : std::string();
    }
    template <typename T>
    std::shared_ptr<T> Find(const std::string& path) const
    {
        std::shared_ptr<CHierarchy> active = Active();
        return active ? DynamicCast<T>(active->FindObjectByPath(path)) : nullptr;
    }
    void RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            m_Project->UpdateProject(1.0 / 60.0);
    }
    void Use(const std::string& switcherPath)
    {
        std::shared_ptr<CHierarchySwitcher> switcher = Find<CHierarchySwitcher>(switcherPath);
        ASSERT_TRUE(switcher) << switcherPath;
        switcher->FireClickEvents(CHierarchySwitcher::kMouseClick, vec2{});
        RunFrames(1);
    }
    // Enters the room through the main menu's "Continue", with every panel of the room closed.
    void EnterRoom()
    {
        Use("Scene.Continue");
        ASSERT_EQ(ActiveName(), "flowroom");
        ASSERT_TRUE(m_Project->GetCurrentGameContent());
        for (const char* panel : {"Zooms.Box", "Zooms.Note", "Diary", "NewItem", "Intro"})
            Find<CWidget>(panel)->Hide();
        Find<CGameMap>("Map")->HideMap(true);
    }
    bool MenuShown() const
    {
        std::shared_ptr<CHierarchy> active = Active();
        return active && active->GetTopDialog() == m_Menu;
    }

    SPlayerProject m_Fixture;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CProfile> m_Player;
    std::shared_ptr<CRecordingAchievements> m_Achievements;
    std::shared_ptr<CHierarchy> m_Dialogs;
    std::shared_ptr<CDialog> m_Menu;
};
} // namespace

// ---- Back key -------------------------------------------------------------------------------------------

// Each back closes the first open thing of the chain and only that: the running cut-scene, the travel map,
// the diary, the new-item panel, the open zoom; with nothing open it opens the in-game menu.
// The strategy guide and the extras build their pages on the first entry: each zoom child with a file is
// loaded into a zoom group of the page's hierarchy, named and holding that file, the pop-up it opens with is
// hidden, and the page's zoom scene, when it has one, gathers the zoom contents; a second entry loads nothing.
TEST_F(GameFlow, GuideAndExtrasLoadTheirZoomsIntoTheirPagesOnTheFirstEntry)
{
    struct SCase
    {
        const char* m_Node;
        const char* m_Zoom;
        const char* m_PopUp;
        bool m_PopUpShown;
        size_t m_Attached;
    };
    for (const SCase& c : {SCase{"Guide", "guidenote.nilomap", "Note", false, 1},
                           SCase{"Extras", "extrasplain.nilomap", "Aside", true, 0}})
    {
        std::vector<std::shared_ptr<CHierarchyObject>> nodes;
        m_Project->CollectSubtree(nodes);
        std::shared_ptr<CProject_Hierarchy> node;
        for (const std::shared_ptr<CHierarchyObject>& object : nodes)
        {
            if (object->GetName() == c.m_Node)
                node = DynamicCast<CProject_Hierarchy>(object);
        }
        ASSERT_TRUE(node) << c.m_Node;
        const std::shared_ptr<CHierarchy> page = m_Project->FindProjectNodeFor(node.get());
        ASSERT_TRUE(page) << c.m_Node;
        const auto groups = [&page]
        { return page->GetRoot()->CollectDescendantsOfType(CZoomGroup::GetStaticTypeInfoPtr())->GetCount(); };
        EXPECT_EQ(groups(), 0u) << c.m_Node << ": nothing is built before the entry";

        for (int entry = 0; entry < 2; ++entry)
        {
            node->OnEnter(nullptr);
            ASSERT_EQ(groups(), 1u) << c.m_Node << " entry " << entry << ": one group, once";
        }
        auto group = DynamicCast<CZoomGroup>(
            page->GetRoot()->CollectDescendantsOfType(CZoomGroup::GetStaticTypeInfoPtr())->GetAt(0));
        ASSERT_TRUE(group);
        EXPECT_EQ(group->GetName(), c.m_Zoom);
        EXPECT_EQ(group->GetFileName(), c.m_Zoom);
        std::shared_ptr<CPopUpContent> popUp;
        // The page's zoom scene may have taken the pop-up under its node by now.
        std::vector<std::shared_ptr<CHierarchyObject>> loaded;
        page->GetRoot()->CollectSubtree(loaded);
        for (const std::shared_ptr<CHierarchyObject>& object : loaded)
        {
            if (object->GetName() == c.m_PopUp)
                popUp = DynamicCast<CPopUpContent>(object);
        }
        ASSERT_TRUE(popUp) << c.m_Node << ": the zoom file was loaded into its group";
        EXPECT_EQ(popUp->IsVisibleLocal(), c.m_PopUpShown) << c.m_Node;
        auto scenes = page->GetRoot()->CollectDescendantsOfType(CZoomScene::GetStaticTypeInfoPtr());
        std::shared_ptr<CZoomScene> scene = scenes->GetCount() > 0 ? DynamicCast<CZoomScene>(scenes->GetAt(0)) : nullptr;
        std::shared_ptr<CHierarchyObject> cards = scene ? scene->GetContentNode("CPopUpContent") : nullptr;
        EXPECT_EQ(cards ? cards->GetChildCount() : 0u, c.m_Attached) << c.m_Node;
    }
}

TEST_F(GameFlow, BackClosesOneOpenPanelAtATimeInChainOrder)
{
    EnterRoom();
    std::shared_ptr<CCutsceneInvoker> intro = Find<CCutsceneInvoker>("Intro");
    std::shared_ptr<CGameMap> map = Find<CGameMap>("Map");
    std::shared_ptr<CDiary> diary = Find<CDiary>("Diary");
    std::shared_ptr<CNewObjectPanel> newItem = Find<CNewObjectPanel>("NewItem");
    std::shared_ptr<CZoomScene> zooms = Find<CZoomScene>("Zooms");
    std::shared_ptr<CZoomContent> box = Find<CZoomContent>("Zooms.Box");
    std::shared_ptr<CInventory> inventory = Find<CInventory>("Inventory");
    ASSERT_TRUE(intro && map && diary && newItem && zooms && box && inventory);
    ASSERT_EQ(CDiary::GetInstance(), diary);
    ASSERT_EQ(CInventory::GetInstance(), inventory);
    ASSERT_EQ(CItem::GetNewObjectPanel(), newItem);

    intro->Play();
    map->ShowMap(true);
    diary->Show();
    ASSERT_TRUE(newItem->PresentItem(Find<CItem>("Found"), SItemPickInfo{}));
    // The closing animation is content data; here the scene's own "OnHide" ends it at once.
    zooms->ConnectTriggerTo("OnHide", zooms.get(), "AfterHide");
    box->SetVisible(false);
    box->Show();
    zooms->AfterShow();
    ASSERT_EQ(CZoomScene::GetOpenZoomContentOfHierarchy(zooms->GetHierarchyPtr()), box);
    inventory->SetSelectedItem(Find<CItem>("Item"));
    ASSERT_TRUE(intro->IsRunning());

    const struct
    {
        const char* m_Closes;
        std::function<bool()> m_Closed;
    } steps[] = {
        {"cut-scene", [&] { return !intro->IsRunning() && intro->WasSkipped(); }},
        {"travel map", [&] { return !map->IsMapVisible(); }},
        {"diary", [&] { return !diary->IsShown(); }},
        {"new-item panel", [&] { return !newItem->IsShown(); }},
        {"zoom", [&] { return !box->IsShown() && !inventory->GetSelectedItem(); }},
    };
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        m_Project->HandleKey(kBack, 0, false);
        for (size_t j = 0; j < std::size(steps); ++j)
            EXPECT_EQ(steps[j].m_Closed(), j <= i)
                << "after closing the " << steps[i].m_Closes << ", " << steps[j].m_Closes;
        EXPECT_FALSE(MenuShown()) << steps[i].m_Closes;
    }
    m_Project->HandleKey(kBack, 0, false);
    EXPECT_TRUE(MenuShown()) << "nothing left open: the in-game menu";
}

// The panels of the chain answer the device's back key; Escape goes past them to the in-game menu.
TEST_F(GameFlow, EscapeLeavesBackOnlyPanelsOpenAndOpensTheInGameMenu)
{
    EnterRoom();
    std::shared_ptr<CCutsceneInvoker> intro = Find<CCutsceneInvoker>("Intro");
    std::shared_ptr<CGameMap> map = Find<CGameMap>("Map");
    intro->Play();
    map->ShowMap(true);
    m_Project->HandleKey(kEscape, 0, false);
    EXPECT_TRUE(intro->IsRunning());
    EXPECT_TRUE(map->IsMapVisible());
    EXPECT_TRUE(MenuShown());
    // Keys wait for the menu's fade-in to end.
    RunFrames(20);
    m_Project->HandleKey(kEnter, 0, false);
    EXPECT_FALSE(m_Menu->IsTransitioning()) << "a plain dialog does not close on Enter";
    m_Project->HandleKey(kEscape, 0, false);
    EXPECT_TRUE(m_Menu->IsTransitioning()) << "Escape closes the top dialog first";
    EXPECT_TRUE(map->IsMapVisible());
}

TEST_F(GameFlow, DiaryWhoseButtonIsAnimatingStaysOpenAndEndsTheChain)
{
    EnterRoom();
    std::shared_ptr<CDiary> diary = Find<CDiary>("Diary");
    std::shared_ptr<CHierarchy> room = Active();
    std::shared_ptr<CScenario> opening = room->CreateObject<CScenario>("Opening", room->GetRoot());
    opening->SetForcedTime(5.0f);
    Find<CDiaryButton>("DiaryButton")
        ->GetTypeInfo()
        ->FindField("Open diary scenario")
        ->LoadFromString(Find<CDiaryButton>("DiaryButton").get(), GuidToString(opening->GetGuid()).c_str(), 0,
                         nullptr);
    diary->Show();
    opening->Play();
    m_Project->HandleKey(kBack, 0, false);
    EXPECT_TRUE(diary->IsShown());
    EXPECT_FALSE(MenuShown());
    opening->Stop();
    m_Project->HandleKey(kBack, 0, false);
    EXPECT_FALSE(diary->IsShown());
}

// While a tutorial guides, back opens the in-game menu, and missed taps do not highlight the switchers.
TEST_F(GameFlow, TutorialTurnsBackIntoTheInGameMenuAndHoldsBackHighlighting)
{
    EnterRoom();
    std::shared_ptr<CHierarchy> room = Active();
    std::shared_ptr<CTutorialObject> tutorial =
        room->CreateObject<CTutorialObject>("Tutorial", room->GetRoot());
    EXPECT_FALSE(CTutorialObject::GetInstance()) << "a tutorial counts once it guides, not while it waits";
    tutorial->ActivateTutorial();
    ASSERT_EQ(CTutorialObject::GetInstance(), tutorial);
    Find<CGameMap>("Map")->ShowMap(true);
    m_Project->HandleKey(kBack, 0, false);
    EXPECT_TRUE(MenuShown());
    EXPECT_TRUE(Find<CGameMap>("Map")->IsMapVisible()) << "the tutorial case comes before the travel map";
    CCapturedLog log;
    m_Project->HighlightSwitchers(false);
    EXPECT_FALSE(log.Has("Highlight switchers"));
    m_Project->HighlightSwitchers(true);
    EXPECT_EQ(log.Count("Highlight switchers"), 1);
    room->DestroyObject(tutorial);
    EXPECT_FALSE(CTutorialObject::GetInstance()) << "a tutorial that is gone holds nothing back";
}

// ---- Taps -----------------------------------------------------------------------------------------------

TEST_F(GameFlow, TenthMissedTapHighlightsTheSwitchersOnceAndAHitStartsTheCountAgain)
{
    EnterRoom();
    ASSERT_TRUE(m_Project->GetTapSettings());
    CCapturedLog log;
    const vec2 where{10.0f, 10.0f};
    for (int i = 0; i < 9; ++i)
        m_Project->HandleTap(0, nullptr, where);
    EXPECT_EQ(m_Project->GetMissTapCount(), 9);
    EXPECT_FALSE(log.Has("Highlight switchers"));
    m_Project->HandleTap(0, nullptr, where);
    EXPECT_EQ(log.Count("Highlight switchers"), 1);
    m_Project->HandleTap(0, nullptr, where);
    EXPECT_EQ(log.Count("Highlight switchers"), 1) << "the eleventh miss does not highlight again";
    m_Project->HandleTap(0, Find<CHierarchyObject>("Scene.Door"), where);
    EXPECT_EQ(m_Project->GetMissTapCount(), 0);
    for (int i = 0; i < 10; ++i)
        m_Project->HandleTap(0, nullptr, where);
    EXPECT_EQ(log.Count("Highlight switchers"), 2);
}

TEST_F(GameFlow, TapsOnTheHudsOwnButtonsAndTheHintButtonNeitherCountNorReset)
{
    EnterRoom();
    const vec2 where{10.0f, 10.0f};
    for (int i = 0; i < 3; ++i)
        m_Project->HandleTap(0, nullptr, where);
    for (const char* path : {"HUD.HudButton", "HintButton"})
    {
        m_Project->HandleTap(0, Find<CHierarchyObject>(path), where);
        EXPECT_EQ(m_Project->GetMissTapCount(), 3) << path;
    }
    m_Project->HandleTap(0, Find<CHierarchyObject>("Item"), where);
    EXPECT_EQ(m_Project->GetMissTapCount(), 0) << "any other object is a hit";
}

// The project is an input listener of the engine's input service: a key the widgets had first reaches its key
// handling, and a touch tap its tap handling.
TEST_F(GameFlow, TheProjectHearsKeysAndTouchTapsThroughTheInputService)
{
    EnterRoom();
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    ASSERT_TRUE(input);
    auto manager = std::static_pointer_cast<CWidgetsInputManager>(input->GetWidgetsInputManager());
    ASSERT_TRUE(manager->IsListener(m_Project.get()));
    // A tap on nothing is a miss; it reaches the project as a touch tap with no widget.
    const int misses = m_Project->GetMissTapCount();
    manager->HandleTap(kTouchSequenceId, vec2{-500.0f, -500.0f});
    EXPECT_EQ(m_Project->GetMissTapCount(), misses + 1);
    manager->HandleKeyDown(kEscape, 0);
    EXPECT_TRUE(MenuShown());
}

// Entering the start location leaves no limit of the last place on what the player can touch, and so does
// leaving a game for the main menu.
TEST_F(GameFlow, EnteringTheStartLocationAndUnloadingTheGameResetTheActiveWidgetsFilter)
{
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    ASSERT_TRUE(input);
    IActiveWidgetsFilter* filter = input->GetWidgetsInputManager()->GetActiveWidgetsFilter();
    std::shared_ptr<CHierarchy> menu = Active();
    ASSERT_TRUE(menu);
    std::shared_ptr<CWidget> widget = menu->CreateObject<CWidget>("Touchable", menu->GetRoot());
    const auto limit = [&] { filter->AddBlockedClass("CWidget", 7); };

    limit();
    ASSERT_FALSE(filter->IsWidgetAllowed(widget.get()));
    m_Project->LoadStartUpHierarchy();
    EXPECT_TRUE(filter->IsWidgetAllowed(widget.get()));

    EnterRoom();
    limit();
    ASSERT_FALSE(filter->IsWidgetAllowed(widget.get()));
    m_Project->UnloadCurrentGame();
    EXPECT_TRUE(filter->IsWidgetAllowed(widget.get()));
}

// What the input service hears reaches the project beyond keys and taps: typed characters go to the
// in-game console, a drag that starts on nothing closes every touch context, and the three-finger "one, two,
// three" asks for the cheat key panel when the cheat profile plays.
TEST_F(GameFlow, CharactersGesturesAndTheCheatGestureReachTheProject)
{
    class CCharacterConsole final : public IInGameConsole
    {
    public:
        void Shutdown() override {}
        int OnInputEvent(int event) override
        {
            m_Events.push_back(event);
            return 0;
        }
        std::vector<int> m_Events;
    };
    EnterRoom();
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    ASSERT_TRUE(input);
    auto manager = std::static_pointer_cast<CWidgetsInputManager>(input->GetWidgetsInputManager());

    CCharacterConsole console;
    IInGameConsole::SetInstance(&console);
    manager->HandleCharacter('h');
    manager->HandleCharacter(0xE9);
    IInGameConsole::SetInstance(nullptr);
    EXPECT_EQ(console.m_Events, (std::vector<int>{'h', 0xE9}));

    // A touch screen with an on-screen keyboard: switchers show touch contexts, and a key panel can be shown.
    const std::shared_ptr<ILowLevelInputSource> previous = input->GetLowLevelSource();
    auto source = std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE | INPUT_DEVICE_TOUCH |
                                                       INPUT_DEVICE_ONSCREEN_KEYBOARD);
    input->SetLowLevelSource(source);
    std::shared_ptr<CHierarchySwitcher> door = Find<CHierarchySwitcher>("Scene.Door");
    ASSERT_TRUE(door);
    door->ShowTouchContextAgain();
    ASSERT_TRUE(m_Project->IsAnyTouchContextShown());
    SGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.state = GESTURE_STATE_BEGAN;
    m_Project->OnInputGestureStart(nullptr, &drag);
    EXPECT_FALSE(m_Project->IsAnyTouchContextShown());

    SGestureEventInfo oneTwoThree;
    oneTwoThree.type = GESTURE_ONE_TWO_THREE;
    oneTwoThree.state = GESTURE_STATE_RECOGNIZED;
    m_Project->OnInputGestureRecognized(nullptr, &oneTwoThree);
    EXPECT_TRUE(source->m_KeyboardRequests.empty()) << "not without the cheat profile";
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> cheat = profiles->CreateNewProfile("zewpok");
    ASSERT_TRUE(cheat);
    profiles->SetActiveProfile(cheat);
    ASSERT_TRUE(CProfileManager::IsCheatProfileActive());
    m_Project->OnInputGestureRecognized(nullptr, &oneTwoThree);
    profiles->SetActiveProfile(m_Player);
    input->SetLowLevelSource(previous);
    ASSERT_EQ(source->m_KeyboardRequests.size(), 1u);
    EXPECT_EQ(source->m_KeyboardRequests[0].kind, 0);
    EXPECT_EQ(source->m_KeyboardRequests[0].keys,
              (std::vector<int32_t>{20, 49, 41, 54, 43, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 5, 7, 6, 4}));
}

// The back button leaves the extras by the switcher set for where the player came from: the main menu's
// without a game, the game's while one runs; asking only answers without switching, and extras outside a
// project have nothing to answer.
TEST_F(GameFlow, TheBackButtonLeavesTheExtrasByTheSwitcherOfWhereThePlayerCameFrom)
{
    std::vector<std::shared_ptr<CHierarchyObject>> nodes;
    m_Project->CollectSubtree(nodes);
    std::shared_ptr<CProject_Extras> extras;
    for (const std::shared_ptr<CHierarchyObject>& object : nodes)
    {
        if (!extras)
            extras = DynamicCast<CProject_Extras>(object);
    }
    ASSERT_TRUE(extras);
    const std::shared_ptr<CHierarchy> page = m_Project->FindProjectNodeFor(extras.get());
    ASSERT_TRUE(page);
    const auto switcher = [&page](const char* name)
    { return DynamicCast<CHierarchySwitcher>(page->FindObjectByPath(std::string("Page.") + name)); };
    ASSERT_TRUE(switcher("ToMenu") && switcher("ToGame"));
    const auto used = [&](const char* name) { return switcher(name)->HasBeenUsed(); };

    EXPECT_TRUE(extras->HandleBackButton(true));
    EXPECT_FALSE(used("ToMenu")) << "asking does not switch";
    EXPECT_TRUE(extras->HandleBackButton(false));
    EXPECT_TRUE(used("ToMenu"));
    EXPECT_FALSE(used("ToGame"));

    EnterRoom();
    EXPECT_TRUE(extras->HandleBackButton(false));
    EXPECT_TRUE(used("ToGame")) << "with a game running, the game's switcher";

    std::shared_ptr<CHierarchy> loose = CHierarchy::Create(true, false);
    std::shared_ptr<CProject_Extras> outside = loose->CreateObject<CProject_Extras>("Loose", nullptr);
    ASSERT_TRUE(outside);
    EXPECT_FALSE(outside->HandleBackButton(true));
    loose->Finalize();
}

// A screen too small for the windowed mode is told to the player by the project's notice of that class, shown
// over the location; without one nothing is shown.
TEST_F(GameFlow, TheBadScreenSizeNoticeShowsOverTheLocation)
{
    EnterRoom();
    m_Project->ShowBadScreenSizeDialog();
    EXPECT_FALSE(Active()->GetTopDialog()) << "the project has no such notice yet";
    std::shared_ptr<CDialog> notice =
        m_Dialogs->CreateObject<CInfoBadScreenSizeDialog>("BadScreen", m_Fixture.DialogsRoot(false));
    ASSERT_TRUE(notice);
    m_Project->ShowBadScreenSizeDialog();
    EXPECT_EQ(Active()->GetTopDialog(), notice);
}

// The project's load is work the host is told of: it runs under an activity named "Project Loading", handed
// back when the load is done.
TEST(GameFlowLoad, TheProjectLoadRunsUnderAHostActivity)
{
    class CActivityHost final : public BaseHost<IHost>
    {
    public:
        void* GetWindowHandle() const override { return nullptr; }
        int GetClientWidth() const override { return 1024; }
        int GetClientHeight() const override { return 768; }
        std::shared_ptr<IHostActivity> BeginActivity(const std::string& label) override
        {
            m_Events.push_back("begin " + label);
            m_Given = std::make_shared<IHostActivity>();
            return m_Given;
        }
        void EndActivity(const std::shared_ptr<IHostActivity>& activity) override
        {
            // A host takes its time to end an activity (it lets the device sleep again): the load is not
            // over before it has.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            m_Events.push_back(activity == m_Given ? "end the one given" : "end another");
        }
        std::vector<std::string> m_Events;
        std::shared_ptr<IHostActivity> m_Given;
    };
    CActivityHost host;
    SPlayerProject fixture;
    {
        CServiceScope<IHost*> scope(SceneServices().m_Host, &host);
        ASSERT_TRUE(fixture.Load("gameflow.niloproject"));
    }
    EXPECT_EQ(host.m_Events, (std::vector<std::string>{"begin Project Loading", "end the one given"}));
    fixture.Close();
}

// ---- Dialog stack ---------------------------------------------------------------------------------------

// The first dialog over the game pauses the sounds, takes back the held item and fires "OnOpenDialog";
// only the last one to close resumes the sounds and fires "OnHideDialog".
TEST_F(GameFlow, FirstDialogPausesTheGameAndTheLastOneToCloseResumesIt)
{
    EnterRoom();
    std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance();
    ASSERT_TRUE(sounds);
    std::shared_ptr<CHierarchy> room = Active();
    auto opened = room->CreateObject<CFlowCounter>("Opened", room->GetRoot());
    auto hidden = room->CreateObject<CFlowCounter>("Hidden", room->GetRoot());
    ASSERT_TRUE(m_Project->ConnectTriggerTo("OnOpenDialog", opened.get(), "Count"));
    ASSERT_TRUE(m_Project->ConnectTriggerTo("OnHideDialog", hidden.get(), "Count"));
    std::shared_ptr<CInventory> inventory = Find<CInventory>("Inventory");
    inventory->SetSelectedItem(Find<CItem>("Item"));
    auto first = room->CreateObject<CDialog>("First", room->GetRoot());
    auto second = room->CreateObject<CDialog>("Second", room->GetRoot());

    first->ShowDialog(room, 0.0f);
    EXPECT_EQ(opened->m_Count, 1);
    EXPECT_TRUE(sounds->AreAllSoundsPaused());
    EXPECT_FALSE(inventory->GetSelectedItem());
    second->ShowDialog(room, 0.0f);
    EXPECT_EQ(opened->m_Count, 1) << "only the first dialog on an empty stack";
    second->HideDialog(false, 0.0f);
    EXPECT_EQ(hidden->m_Count, 0);
    EXPECT_TRUE(sounds->AreAllSoundsPaused());
    first->HideDialog(false, 0.0f);
    EXPECT_EQ(hidden->m_Count, 1);
    EXPECT_FALSE(sounds->AreAllSoundsPaused());
    m_Project->DisconnectTriggerFrom("OnOpenDialog", opened.get(), "Count");
    m_Project->DisconnectTriggerFrom("OnHideDialog", hidden.get(), "Count");
}

// ---- Background and foreground ---------------------------------------------------------------------------

// Going to the background saves the game, unless the last save is less than 30 seconds of play old; a
// game whose play time is still 0 always saves.
TEST_F(GameFlow, GoingToTheBackgroundSavesUnlessTheLastSaveIsRecent)
{
    EnterRoom();
    std::shared_ptr<CProject_GameContent> content = m_Project->GetCurrentGameContent();
    const struct
    {
        uint32_t m_SavedAt;
        uint32_t m_Now;
        bool m_Saves;
    } cases[] = {{0, 0, true}, {5000, 20000, false}, {5000, 35000, false}, {5000, 35001, true}};
    for (const auto& row : cases)
    {
        content->SetPlayTime(row.m_SavedAt);
        m_Project->SaveProgress(false);
        content->SetPlayTime(row.m_Now);
        CCapturedLog log;
        m_Project->EnterBackground(false);
        EXPECT_TRUE(m_Project->IsInBackground());
        EXPECT_EQ(log.Has("SAVE GAME"), row.m_Saves) << row.m_SavedAt << " " << row.m_Now;
        EXPECT_EQ(log.Has("Skipping save game progress while entering background"), !row.m_Saves);
        m_Project->EnterForeground(false);
        EXPECT_FALSE(m_Project->IsInBackground());
    }
}

// The permanent dialog and every dialog below it come back with the application; the one above does not.
TEST_F(GameFlow, ComingBackRestoresThePermanentDialogAndThoseBelowItAndReturnsTheHud)
{
    EnterRoom();
    std::shared_ptr<CHierarchy> room = Active();
    std::vector<std::shared_ptr<CDialog>> dialogs;
    for (const char* name : {"Bottom", "Permanent", "Top"})
    {
        dialogs.push_back(room->CreateObject<CDialog>(name, room->GetRoot()));
        dialogs.back()->ShowDialog(room, 0.0f);
    }
    dialogs[1]
        ->GetTypeInfo()
        ->FindField("Permanent Dialog")
        ->LoadFromString(dialogs[1].get(), "1", 0, nullptr);
    std::shared_ptr<CHUD> hud = Find<CHUD>("HUD");
    ASSERT_EQ(CHUD::GetInstance(), hud);
    const int32_t returns = hud->GetForegroundReturns();
    CCapturedLog log;
    m_Project->EnterBackground(false);
    EXPECT_TRUE(log.Has("Found 3 active dialogs, 2 permanent"));
    for (size_t i = dialogs.size(); i > 0; --i)
        dialogs[i - 1]->HideDialog(false, 0.0f);
    ASSERT_FALSE(room->GetTopDialog());
    m_Project->EnterForeground(false);
    EXPECT_TRUE(log.Has("Restoring 2 permanent dialogs"));
    EXPECT_EQ(room->GetTopDialog(), dialogs[1]);
    EXPECT_TRUE(dialogs[0]->IsVisible());
    EXPECT_FALSE(dialogs[2]->IsVisible());
    EXPECT_EQ(hud->GetForegroundReturns(), returns + 1);
}

// ---- Concrete switchers ----------------------------------------------------------------------------------

TEST_F(GameFlow, ExitGameSwitcherClosesWithoutLeavingTheLocation)
{
    CCapturedLog log;
    Use("Scene.Quit");
    RunFrames(2);
    EXPECT_EQ(ActiveName(), "flowmenu");
    EXPECT_FALSE(log.Has("Starting switch map"));
    EXPECT_FALSE(Find<CHierarchySwitcher>("Scene.Quit")->IsActive());
}

// A force-new-game switcher enters its content without the saved game, even when there is one.
TEST_F(GameFlow, ForceNewGameSwitcherEntersTheContentWithoutItsSave)
{
    std::shared_ptr<CProject_Hierarchy> menuNode = m_Project->GetMainMenuNode();
    const auto leave = [this, &menuNode]()
    {
        Find<CHierarchySwitcher>("Scene.Door")->SetTarget(menuNode);
        Use("Scene.Door");
        ASSERT_EQ(ActiveName(), "flowmenu");
    };
    EnterRoom();
    leave();
    const struct
    {
        const char* m_Switcher;
        bool m_LoadsSave;
    } cases[] = {{"Scene.NewGame", false}, {"Scene.Continue", true}};
    for (const auto& row : cases)
    {
        CCapturedLog log;
        Use(row.m_Switcher);
        EXPECT_EQ(ActiveName(), "flowroom") << row.m_Switcher;
        EXPECT_EQ(log.Has("Load saves"), row.m_LoadsSave) << row.m_Switcher;
        leave();
    }
}

// Leaving the game for a map outside it saves and unloads the game.
TEST_F(GameFlow, LeavingTheGameThroughASwitcherSavesAndUnloadsIt)
{
    std::shared_ptr<CProject_Hierarchy> menuNode = m_Project->GetMainMenuNode();
    ASSERT_TRUE(menuNode);
    EnterRoom();
    CCapturedLog log;
    Find<CHierarchySwitcher>("Scene.Door")->SetTarget(menuNode);
    Use("Scene.Door");
    ASSERT_EQ(ActiveName(), "flowmenu") << Joined(log.Lines());
    const std::vector<std::string> lines = log.Lines();
    const auto at = [&lines](const std::string& text)
    { return std::find(lines.begin(), lines.end(), text) - lines.begin(); };
    EXPECT_LT(at("Starting switch map"), at("Save saves"));
    EXPECT_LT(at("Save saves"), at("SAVE GAME"));
    EXPECT_LT(at("SAVE GAME"), at("Switch done!"));
    EXPECT_LT(at("Switch done!"), static_cast<std::ptrdiff_t>(lines.size()));
    EXPECT_FALSE(m_Project->GetCurrentGameContent());
    EXPECT_FALSE(m_Project->IsGameLoaded());
}

// Returning to the main menu on request (the dashboard's way out): nothing happens outside a game; inside
// one, with the in-game menu open, the next frames go back to the main menu without saving.
TEST_F(GameFlow, ExitToMainMenuClosesTheDialogsAndLeavesWithoutSaving)
{
    m_Project->ExitToMainMenu();
    EXPECT_FALSE(m_Project->IsMainMenuRequested());
    EnterRoom();
    ASSERT_TRUE(m_Project->ShowInGameMenuDialog(true));
    RunFrames(60);
    ASSERT_TRUE(MenuShown());
    CCapturedLog log;
    m_Project->ExitToMainMenu();
    EXPECT_TRUE(m_Project->IsMainMenuRequested());
    // The in-game menu goes at once: hidden, or on its way out.
    EXPECT_TRUE(!m_Menu->IsVisible() || m_Menu->IsTransitioning());
    RunFrames(120);
    EXPECT_FALSE(m_Menu->IsTransitioning());
    EXPECT_FALSE(m_Menu->IsVisible());
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(ActiveName(), "flowmenu") << Joined(log.Lines());
    EXPECT_FALSE(m_Project->IsMainMenuRequested());
    EXPECT_TRUE(log.Has("Switch done!")) << Joined(log.Lines());
    EXPECT_FALSE(log.Has("SAVE GAME")) << Joined(log.Lines());
}

// A switch taken while another map became active in the meantime is ignored with both warnings.
TEST_F(GameFlow, SwitcherOfAnotherHierarchyIsIgnored)
{
    std::shared_ptr<CHierarchy> menu = Active();
    std::shared_ptr<CFaderScenario> fadeOut = menu->CreateObject<CFaderScenario>("FadeOut", menu->GetRoot());
    fadeOut->SetFader(1, 2);
    fadeOut->SetForcedTime(10.0f);
    m_Project->RegisterFader(fadeOut);
    Use("Scene.Continue");
    ASSERT_TRUE(m_Project->IsFadeInProgress());
    ASSERT_EQ(ActiveName(), "flowmenu");
    std::shared_ptr<CProject_Hierarchy> credits =
        DynamicCast<CProject_Hierarchy>(m_Project->GetHierarchy()->FindObjectByPath("gameflow.Credits"));
    ASSERT_TRUE(credits);
    ASSERT_TRUE(m_Project->FindProperty("StartUp Hierarchy", "")->SetValue(credits->GetGuid()));
    m_Project->LoadStartUpHierarchy();
    ASSERT_EQ(ActiveName(), "flowcredits");
    CCapturedLog log;
    m_Project->NotifyOnFadeOutEnd(SEventCallInfo{});
    RunFrames(1);
    EXPECT_TRUE(log.Has("Trying to switch map using switcher from different hierarchy (Switch ignored) . "
                        "Current location: flowcredits"));
    EXPECT_TRUE(log.Has("Switcher data. Name: flowmenu.Scene.Continue ; Hierarchy: flowmenu"));
    EXPECT_FALSE(log.Has("Starting switch map"));
    EXPECT_EQ(ActiveName(), "flowcredits");
}

// A "you are here" mark on a page shows only in the location it names, checked each time its page comes
// into view.
TEST_F(GameFlow, CurrentLocationNotifierShowsOnlyInItsOwnLocationWhenItsPageOpens)
{
    std::shared_ptr<CHierarchy> menu = Active();
    auto page = menu->CreateObject<CPanel>("Page", menu->GetRoot());
    auto mark = menu->CreateObject<CCurrentLocationNotifier>("Mark", page);
    auto credits = DynamicCast<CProject_Hierarchy>(m_Project->GetHierarchy()->FindObjectByPath("gameflow.Credits"));
    ASSERT_TRUE(credits);
    std::shared_ptr<CProject_Hierarchy> menuNode = m_Project->GetMainMenuNode();
    ASSERT_TRUE(menuNode);
    struct SStep
    {
        std::shared_ptr<CProject_Hierarchy> location;
        bool pageShown;
        bool markVisible;
        const char* what;
    };
    ASSERT_TRUE(m_Project->FindProjectNodeFor(credits.get())) << "the project keeps its credits loaded";
    const SStep steps[] = {{menuNode, false, false, "the page is hidden: nothing is checked"},
                           {menuNode, true, true, "here"},
                           {credits, true, true, "no check while the page stays in view"},
                           {credits, false, true, "hidden page"},
                           {credits, true, false, "it stands in the menu, not in the credits"}};
    mark->SetVisible(false);
    for (const SStep& step : steps)
    {
        mark->SetLocation(step.location);
        page->SetVisible(step.pageShown);
        mark->Update(1.0f / 60.0f);
        EXPECT_EQ(mark->IsVisibleLocal(), step.markVisible) << step.what;
    }
    // A location that is not loaded leaves the mark as it is.
    auto intro = DynamicCast<CProject_Hierarchy>(m_Project->GetHierarchy()->FindObjectByPath("gameflow.Standard.Intro"));
    ASSERT_TRUE(intro);
    ASSERT_FALSE(m_Project->FindProjectNodeFor(intro.get()));
    mark->SetVisible(true);
    page->SetVisible(false);
    mark->Update(1.0f / 60.0f);
    mark->SetLocation(intro);
    page->SetVisible(true);
    mark->Update(1.0f / 60.0f);
    EXPECT_TRUE(mark->IsVisibleLocal());
}

// Completed achievements show one at a time: a copy of the presentation scenario, with the template filled
// from the achievement, plays under the target; its end brings the next one. One kept for the next entry
// waits while no location was entered.
TEST_F(GameFlow, AchievementsArePresentedOneAtATimeFromTheTemplate)
{
    std::shared_ptr<CHierarchy> menu = Active();
    auto root = menu->GetRoot();
    auto container = menu->CreateObject<CAchievementContainer>("Achievements", root);
    auto target = menu->CreateObject<CPanel>("Corner", root);
    auto scenario = menu->CreateObject<CScenario>("Show", root);
    scenario->SetForcedTime(0.5f);
    auto title = menu->CreateObject<CLabel>("Title", scenario);
    auto icon = menu->CreateObject<CPanel>("Icon", scenario);
    EditFieldText(*container, "Achievement Presentation.Scenario", GuidToString(scenario->GetGuid()));
    EditFieldText(*container, "Achievement Presentation.Title Label", GuidToString(title->GetGuid()));
    EditFieldText(*container, "Achievement Presentation.Icon", GuidToString(icon->GetGuid()));
    auto explorer = menu->CreateObject<CAchievement>("Explorer", container);
    EditFieldText(*explorer, "Description.Title", "TXT_EXPLORER");
    EditFieldText(*explorer, "Description.Icon Name", "explorer.png");
    auto collector = menu->CreateObject<CAchievement>("Collector", container);
    EditFieldText(*collector, "Description.Title", "TXT_COLLECTOR");
    auto later = menu->CreateObject<CAchievement>("Later", container);
    EditFieldText(*later, "Description.Present On Next Enter Event", "1");

    // Without a target nothing can show: the queue is dropped.
    container->QueuePresentation(explorer);
    container->PresentNextAchievement();
    EXPECT_EQ(container->GetPresentationQueueSize(), 0u);
    EXPECT_FALSE(container->IsPresenting());

    EditFieldText(*container, "Achievement Presentation.Scenario Target", GuidToString(target->GetGuid()));
    for (auto& achievement : {explorer, collector})
        container->QueuePresentation(achievement);
    container->PresentNextAchievement();
    EXPECT_TRUE(container->IsPresenting());
    ASSERT_EQ(target->GetChildCount(), 1u);
    auto copy = DynamicCast<CScenario>(target->GetChild(0));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsPlaying());
    auto copiedTitle = DynamicCast<CLabel>(copy->FindChild("Title"));
    ASSERT_TRUE(copiedTitle);
    EXPECT_EQ(copiedTitle->GetText(), "TXT_EXPLORER");
    EXPECT_EQ(title->GetText(), "") << "the template is emptied again";
    EXPECT_EQ(icon->GetTextureName(), "");
    container->PresentNextAchievement();
    EXPECT_EQ(target->GetChildCount(), 1u) << "one at a time";

    // The copy's end shows the next one.
    RunFrames(40);
    bool collectorShown = false;
    for (uint32_t i = 0; i < target->GetChildCount(); ++i)
    {
        auto shown = DynamicCast<CScenario>(target->GetChild(i));
        auto label = shown ? DynamicCast<CLabel>(shown->FindChild("Title")) : nullptr;
        collectorShown = collectorShown || (label && label->GetText() == "TXT_COLLECTOR");
    }
    EXPECT_TRUE(collectorShown);
    RunFrames(40);
    EXPECT_FALSE(container->IsPresenting());
    EXPECT_EQ(container->GetPresentationQueueSize(), 0u);

    // Kept for the next entry into a location of a game: the menu's own entries do not let it through.
    const uint32_t before = target->GetChildCount();
    container->QueuePresentation(later);
    container->PresentNextAchievement();
    EXPECT_EQ(container->GetPresentationQueueSize(), 1u);
    EXPECT_EQ(target->GetChildCount(), before);
    container->NotifyAchievements(SAchievementEvent(m_Project, EAchievementEvent::Enter,
                                                    EAchievementCategory::Level, m_Project));
    EXPECT_FALSE(container->IsEnterSeen());
    EXPECT_EQ(container->GetPresentationQueueSize(), 1u);
    EXPECT_FALSE(container->IsPresenting());
}

// ---- Saving, achievements and closing --------------------------------------------------------------------

// A content entered reports the game's start, each location its entry and exit; closing leaves the last
// location and the game. Every save ends the sounds first and saves the achievements.
TEST_F(GameFlow, EnteringLeavingAndSavingReachTheAchievementsAndEndTheSounds)
{
    EnterRoom();
    std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance();
    ASSERT_TRUE(sounds);
    const uint64_t ends = sounds->GetForceEndAllCount();
    Use("Scene.Door");
    ASSERT_EQ(ActiveName(), "flowhall");
    m_Project->SaveProgress(false);
    EXPECT_EQ(sounds->GetForceEndAllCount(), ends + 1);
    EXPECT_EQ(m_Achievements->m_Saves, 1);
    m_Project->Close(true);
    const std::vector<std::string> expected = {"Enter Game",       "Start Game",       "Enter Level Room",
                                               "Leave Level Room", "Enter Level Hall", "Leave Level Hall",
                                               "Leave Game"};
    EXPECT_EQ(m_Achievements->m_Events, expected);
}

// Closing in a cut-scene plays on along the raised switcher to the location the save will start in.
TEST_F(GameFlow, ClosingInACutScenePlaysOnToTheNextLocationBeforeSaving)
{
    EnterRoom();
    std::shared_ptr<CProject_Hierarchy> intro = DynamicCast<CProject_Hierarchy>(
        m_Project->GetHierarchy()->FindObjectByPath("gameflow.Standard.Intro"));
    Find<CHierarchySwitcher>("Scene.Door")->SetTarget(intro);
    Use("Scene.Door");
    ASSERT_EQ(ActiveName(), "flowintro");
    Find<CHierarchySwitcher>("Scene.Next")->SetActive(true);
    CCapturedLog log;
    m_Project->Close(true);
    EXPECT_TRUE(log.Has("Save: next time game will start from flowroom.nilomap"));
    EXPECT_TRUE(log.Has("SAVE GAME"));
    EXPECT_EQ(log.Count("Finalization of map gameflow.MainMenu"), 1);
    EXPECT_EQ(log.Count("Finalization of map gameflow.Credits"), 1);
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// The HUD's skip button skips a running minigame at once when the game has no question dialog to ask with.
TEST_F(GameFlow, TheHudsSkipButtonSkipsAtOnceWithoutAQuestionDialog)
{
    EnterRoom();
    std::shared_ptr<CHUD> hud = Find<CHUD>("HUD");
    ASSERT_EQ(CHUD::GetInstance(), hud);
    std::shared_ptr<CHierarchy> room = Active();
    auto minigame = room->CreateObject<CBaseMinigame>("Clock", room->GetRoot());
    minigame->LaunchGame();
    ASSERT_TRUE(minigame->IsRunning());
    hud->EnterMinigameMode(5.0f, minigame, 0.0f);
    ASSERT_FALSE(m_Project->FindDialog("CQuestionSkipMinigameDialog"));
    hud->PlayerPushedSkipButton();
    EXPECT_TRUE(minigame->WasSkipped());
    EXPECT_TRUE(minigame->IsFinished());
    hud->SetInventoryMode(true);
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// With a question dialog in the game, the skip button asks first and the minigame is skipped on the answer.
TEST_F(GameFlow, TheHudsSkipButtonAsksThroughTheQuestionDialog)
{
    std::shared_ptr<CQuestionSkipMinigameDialog> question =
        m_Dialogs->CreateObject<CQuestionSkipMinigameDialog>("SkipQuestion", m_Dialogs->GetRoot());
    EnterRoom();
    std::shared_ptr<CHUD> hud = Find<CHUD>("HUD");
    ASSERT_EQ(CHUD::GetInstance(), hud);
    std::shared_ptr<CHierarchy> room = Active();
    auto minigame = room->CreateObject<CBaseMinigame>("Clock", room->GetRoot());
    minigame->LaunchGame();
    hud->EnterMinigameMode(5.0f, minigame, 0.0f);
    ASSERT_EQ(m_Project->FindDialog("CQuestionSkipMinigameDialog"), question);
    hud->PlayerPushedSkipButton();
    EXPECT_FALSE(minigame->WasSkipped()) << "asked, not yet skipped";
    EXPECT_EQ(room->GetTopDialog(), question);
    EXPECT_EQ(question->GetMinigame(), minigame);
    question->OnAccepted();
    EXPECT_TRUE(minigame->WasSkipped());
    hud->SetInventoryMode(true);
}
} // namespace Tovra::Test

// Random clicking in a scene: which taps count as wrong, the counts and times of each difficulty, the
// punishment with its cursor, events, input filter and effect, its end, the pop-up that stops the counting,
// and a punishment of no length; the tap indicators a tap shows in an HO game; the developer keys.
#include <gtest/gtest.h>

#include "core/Source/Console/IInGameConsole.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Input/CActiveWidgetsFilter.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Objects/CTapIndicator.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/CProject_Settings.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/ho/HOTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/CursorDouble.h"
#include "platform/Source/Host/LowLevelInput.h"

namespace Tovra::Test
{
namespace
{
// Records the cursor calls of the punishment: "layer/type" and "layer/name".
class CPunishCursor final : public CCursorDouble
{
public:
    bool SetCursor(int32_t layer, int32_t type) override
    {
        m_Calls.push_back(std::to_string(layer) + "/" + std::to_string(type));
        return true;
    }
    bool SetCursor(int32_t layer, const std::string& name) override
    {
        m_Calls.push_back(std::to_string(layer) + "/'" + name + "'");
        return true;
    }
    using CCursorDouble::SetCursor;
    std::vector<std::string> m_Calls;
};

// A running scene whose root is the location's root, so that its items, an active element and a plain
// panel all lie in it; a player of the given difficulty; "Advanced mode" 3 clicks in 2 s, "Expert mode" 2.
struct SPunishWorld : SHOWorld
{
    explicit SPunishWorld(int32_t difficulty, const std::string& player = "Player")
    {
        CProfileManager::ReleaseInstance();
        CProfileManager::CreateInstance();
        m_Profiles = CProfileManager::GetInstance();
        m_Profiles->SetGameFolder("HOPunishment" + std::to_string(++s_Run));
        m_Profiles->SetCompanyFolder("Halvane");
        m_Player = m_Profiles->CreateNewProfile(player);
        m_Profiles->SetActiveProfile(m_Player);
        m_Player->SetDifficulty(difficulty);
        m_PreviousCursor = SceneServices().m_Cursor;
        SceneServices().m_Cursor = m_Cursor;
        inventory = AddInventory();
        for (const auto& [group, count] : {std::pair{"Advanced mode", "3"}, std::pair{"Expert mode", "2"}})
        {
            inventory->FindProperty("Click count to punish", group)->SetValueFromText(count);
            inventory->FindProperty("Click time to punish", group)->SetValueFromText("2");
        }
        EditFieldText(*inventory, "Punishment Time", "2");
        desk = AddScene("Desk", 1, 2);
        SetHOReference(*desk, "HO Scene Root", *m_Root);
        pen = AddItem("Pen", desk);
        AddItem("Ink", desk);
        element = Make<CActiveElement>("Drawer", m_Root);
        plain = Make<CPanel>("Wallpaper", m_Root);
        outside = std::make_shared<CPanel>();
        desk->StartHoGame();
        RecordLists(inventory, {"OnHoPunish", "OnHoPunishEnd"});
        HOJournal().clear();
        m_Cursor->m_Calls.clear();
    }
    ~SPunishWorld()
    {
        // A cheat player leaves the cheat mode on for whoever comes next: a plain one ends it.
        m_Profiles->SetActiveProfile(m_Profiles->CreateNewProfile("After"));
        SceneServices().m_Cursor = m_PreviousCursor;
        m_Player.reset();
        m_Profiles.reset();
        CProfileManager::ReleaseInstance();
        CProfileManager::CreateInstance();
    }
    // A click on the widget, evaluated in the frame that follows.
    void Click(const std::shared_ptr<CWidget>& widget, float frame = 0.1f)
    {
        inventory->OnInputMouseDown(widget, vec2{10.0f, 20.0f}, 1);
        inventory->Update(frame);
    }

    static inline int s_Run = 0;
    std::shared_ptr<CProfileManager> m_Profiles;
    std::shared_ptr<CProfile> m_Player;
    std::shared_ptr<CPunishCursor> m_Cursor = std::make_shared<CPunishCursor>();
    std::shared_ptr<ICursor> m_PreviousCursor;
    std::shared_ptr<CHOInventory> inventory;
    std::shared_ptr<CHOInstance> desk;
    std::shared_ptr<CHOItem> pen;
    std::shared_ptr<CActiveElement> element;
    std::shared_ptr<CPanel> plain;
    std::shared_ptr<CPanel> outside;
};
} // namespace

// Only a plain widget of the scene is a wrong click: an item or an active element of it is not, and a widget
// outside the scene is not looked at.
TEST(HOPunishment, OnlyPlainWidgetsOfTheSceneAreWrongClicks)
{
    SPunishWorld world(1);
    world.Click(world.pen);
    world.Click(world.element);
    world.Click(world.outside);
    EXPECT_EQ(world.inventory->GetWrongClickCount(), 0);
    world.Click(world.plain);
    EXPECT_EQ(world.inventory->GetWrongClickCount(), 1);
    EXPECT_TRUE(world.inventory->IsTapInScene(world.plain));
    EXPECT_FALSE(world.inventory->IsTapInScene(world.outside));
}

// The difficulty picks the threshold: none at 0, "Expert mode" at 2 and 3, "Advanced mode" otherwise.
TEST(HOPunishment, TheDifficultyPicksTheThreshold)
{
    const struct
    {
        int32_t m_Difficulty;
        int m_ClicksToPunish; // 0: never
    } cases[] = {{0, 0}, {1, 3}, {2, 2}, {3, 2}, {4, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Difficulty);
        SPunishWorld world(c.m_Difficulty);
        int punishedAt = 0;
        for (int click = 1; click <= 4 && punishedAt == 0; ++click)
        {
            world.Click(world.plain);
            if (world.inventory->IsPunishing())
                punishedAt = click;
        }
        EXPECT_EQ(punishedAt, c.m_ClicksToPunish);
        if (c.m_Difficulty == 0)
            EXPECT_EQ(world.inventory->GetWrongClickCount(), 0);
    }
}

// Three quick wrong clicks punish: the cursor, "OnHoPunish", the scene's input filtered, the effect at the
// tap and the log line; an item clicked meanwhile is not found; 2 s later everything returns.
TEST(HOPunishment, APunishmentBlocksTheSceneUntilItsTimeHasPassed)
{
    SPunishWorld world(1);
    auto fx = world.Make<CParticleEffect2D>("Sparks", world.m_Root);
    SetHOReference(*world.inventory, "Punishment FX", *fx);
    CCapturedLog log;
    for (int click = 0; click < 3; ++click)
        world.Click(world.plain);
    ASSERT_TRUE(world.inventory->IsPunishing());
    EXPECT_TRUE(log.HasLine("Player is punished!"));
    EXPECT_EQ(HOJournal(), std::vector<std::string>{"OnHoPunish"});
    EXPECT_EQ(world.m_Cursor->m_Calls, std::vector<std::string>{"2/22"});
    std::shared_ptr<CParticleEffect2D> copy;
    for (uint32_t i = 0; i < world.inventory->GetChildCount(); ++i)
        copy = copy ? copy : DynamicCast<CParticleEffect2D>(world.inventory->GetChild(i));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetPositionAbsolute(), (vec2{10.0f, 20.0f}));
    if (std::shared_ptr<IHierarchyInput> input = GetHierarchyInput())
    {
        IActiveWidgetsFilter* filter = input->GetWidgetsInputManager()->GetActiveWidgetsFilter();
        EXPECT_FALSE(filter->IsWidgetAllowed(world.pen.get())) << "an item takes no click now";
    }
    world.pen->PickItem();
    EXPECT_FALSE(world.pen->IsFound());

    world.inventory->Update(1.0f);
    EXPECT_TRUE(world.inventory->IsPunishing());
    world.inventory->Update(1.1f);
    EXPECT_FALSE(world.inventory->IsPunishing());
    EXPECT_EQ(HOJournal(), (std::vector<std::string>{"OnHoPunish", "OnHoPunishEnd"}));
    EXPECT_EQ(world.m_Cursor->m_Calls.back(), "2/''");
    world.pen->PickItem();
    EXPECT_TRUE(world.pen->IsFound());
}

// Wrong clicks further apart than "Click time to punish" never add up.
TEST(HOPunishment, SlowWrongClicksDoNotAddUp)
{
    SPunishWorld world(1);
    for (int click = 0; click < 5; ++click)
        world.Click(world.plain, 2.5f);
    EXPECT_FALSE(world.inventory->IsPunishing());
    EXPECT_EQ(world.inventory->GetWrongClickCount(), 0);
}

// "Punishment Time" 0 starts and ends a punishment in the same frame.
TEST(HOPunishment, APunishmentOfNoLengthEndsInItsFrame)
{
    SPunishWorld world(1);
    EditFieldText(*world.inventory, "Punishment Time", "0");
    for (int click = 0; click < 3; ++click)
        world.Click(world.plain);
    EXPECT_EQ(HOJournal(), (std::vector<std::string>{"OnHoPunish", "OnHoPunishEnd"}));
    EXPECT_FALSE(world.inventory->IsPunishing());
}

// A found item outside a punishment clears the count without an end event.
TEST(HOPunishment, AFindClearsTheCount)
{
    SPunishWorld world(1);
    world.Click(world.plain);
    world.Click(world.plain);
    world.pen->PickItem();
    EXPECT_EQ(world.inventory->GetWrongClickCount(), 0);
    EXPECT_TRUE(HOJournal().empty());
}

// While a pop-up content is open over the scene the player is reading it: clicks beside it are not counted.
TEST(HOPunishment, AnOpenPopUpStopsTheCounting)
{
    SPunishWorld world(1);
    auto zoomScene = world.Make<CZoomScene>("ZoomScene", world.m_Root);
    zoomScene->OnLoad();
    auto note = world.Make<CPopUpContent>("Note");
    zoomScene->SetZoomContent(note);
    note->SetVisible(true);
    ASSERT_EQ(CZoomScene::GetOpenZoomContent(), note);
    for (int click = 0; click < 4; ++click)
        world.Click(world.plain);
    EXPECT_EQ(world.inventory->GetWrongClickCount(), 0);
    EXPECT_FALSE(world.inventory->IsPunishing());
    note->SetVisible(false);
    world.Click(world.plain);
    EXPECT_EQ(world.inventory->GetWrongClickCount(), 1) << "counted again once it closed";
}

namespace
{
// The desk as the project's current node, an HO game, with the project's tap settings and its templates of
// the two indicators (told apart by their widths: "OnTap" 10, "OnHOMissTap" 20).
struct STapWorld : SPunishWorld
{
    explicit STapWorld(int32_t difficulty, const char* nodeClass = "CProject_HOGame") : SPunishWorld(difficulty)
    {
        settings = m_ProjectHierarchy->CreateObject<CProject_TapSettings>("Taps", m_Project);
        m_Project->RegisterTapSettings(settings);
        auto node = m_ProjectHierarchy->CreateObject(nodeClass, nodeClass, m_Project);
        EditFieldText(*m_Project, "StartUp Hierarchy", GuidToString(node->GetGuid()));
        auto root = m_Templates->CreateObject<CHierarchyRoot>("Templates", nullptr);
        m_Templates->CreateObject<CTapIndicator>("OnTap", root)->SetWidth(10.0f);
        m_Templates->CreateObject<CTapIndicator>("OnHOMissTap", root)->SetWidth(20.0f);
        m_Project->AddTemplatesHierarchy(m_Templates);
        m_Project->SetActiveHierarchy(m_Hierarchy);
        m_Project->LoadStartUpHierarchy();
    }
    ~STapWorld()
    {
        m_Project->SetActiveHierarchy(nullptr);
        m_Templates->Finalize();
    }
    // A tap anywhere on the widget, evaluated in the frame that follows; the width of the indicator it
    // showed (0: none), which is then removed.
    float Tap(const std::shared_ptr<CWidget>& widget)
    {
        inventory->OnInputTap(widget, vec2{300.0f, 200.0f});
        inventory->Update(0.1f);
        std::shared_ptr<CHierarchyObject> shown = m_Scene->FindChild("TapIndicator");
        auto indicator = DynamicCast<CHierarchyObject2D>(shown);
        if (!indicator)
            return 0.0f;
        EXPECT_EQ(indicator->GetPositionAbsolute(), (vec2{300.0f, 200.0f}));
        const float width = indicator->GetWidth();
        m_Hierarchy->DestroyObject(shown);
        return width;
    }
    std::shared_ptr<CHierarchy> m_Templates = CHierarchy::Create(false, false);
    std::shared_ptr<CProject_TapSettings> settings;
};
} // namespace

// A tap in an HO game shows "OnHOMissTap" where a wrong one fell and "OnTap" for any other, each as its
// setting allows; a tap during a punishment is no miss to show; a press that is no tap shows none, nor does a
// tap outside an HO game.
TEST(HOPunishment, ATapShowsItsIndicatorInAnHOGame)
{
    {
        STapWorld world(1);
        EXPECT_EQ(world.Tap(world.plain), 20.0f) << "a wrong click";
        EXPECT_EQ(world.Tap(world.pen), 10.0f) << "a find";
        world.settings->m_MissTapInHO = false;
        EXPECT_EQ(world.Tap(world.plain), 10.0f) << "misses shown as plain taps";
        world.settings->m_TapInGame = false;
        EXPECT_EQ(world.Tap(world.element), 0.0f);
        world.settings->m_MissTapInHO = true;
        world.Tap(world.plain);
        ASSERT_TRUE(world.inventory->IsPunishing());
        EXPECT_EQ(world.Tap(world.plain), 0.0f) << "no miss shown while punished";
        world.inventory->OnInputMouseDown(world.plain, vec2{300.0f, 200.0f}, 1);
        world.inventory->Update(0.1f);
        EXPECT_FALSE(world.m_Scene->FindChild("TapIndicator")) << "a press is no tap";
    }
    {
        STapWorld world(1, "CProject_Location");
        EXPECT_EQ(world.Tap(world.plain), 0.0f) << "not an HO game";
    }
}

namespace
{
// The in-game console, shown or not.
class CShownConsole final : public IInGameConsole
{
public:
    void Shutdown() override {}
    bool IsActive() const override { return m_Shown; }
    bool m_Shown = false;
};

// The input service fed by hand: a key held down shows in the next frames until it is let go.
struct SKeyInput
{
    SKeyInput() : m_Previous(SceneServices().m_Input)
    {
        m_Input->SetLowLevelSource(m_Source);
        SceneServices().m_Input = m_Input;
    }
    ~SKeyInput()
    {
        SceneServices().m_Input = m_Previous;
        m_Input->SetLowLevelSource(nullptr);
    }
    void Hold(int32_t key, const std::shared_ptr<CHierarchy>& hierarchy)
    {
        m_Source->m_Listener->KeyDown(key, 0);
        m_Input->Update(hierarchy);
    }
    void Release(int32_t key, const std::shared_ptr<CHierarchy>& hierarchy)
    {
        m_Source->m_Listener->KeyUp(key, 0);
        m_Input->Update(hierarchy);
    }
    std::shared_ptr<IInput> m_Input = IInput::Create();
    std::shared_ptr<CManualInputSource> m_Source = std::make_shared<CManualInputSource>();
    std::shared_ptr<IInput> m_Previous;
};
} // namespace

// In cheat mode F1 or Space completes the running scene and Enter finds one of its items; with the console
// shown, or for a plain player, the keys do nothing.
TEST(HOPunishment, TheDeveloperKeysRunOnlyInCheatModeWithTheConsoleHidden)
{
    const struct
    {
        const char* m_Case;
        const char* m_Player;
        bool m_ConsoleShown;
        int32_t m_Key;
        int32_t m_Found;
    } cases[] = {
        {"F1", "zewpok", false, 82, 2},    {"Space", "zewpok", false, 18, 2}, {"Enter", "zewpok", false, 19, 1},
        {"console shown", "zewpok", true, 82, 0}, {"plain player", "Player", false, 82, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Case);
        SPunishWorld world(1, c.m_Player);
        ASSERT_EQ(CProfileManager::IsCheatProfileActive(), std::string(c.m_Player) == "zewpok");
        CShownConsole console;
        console.m_Shown = c.m_ConsoleShown;
        IInGameConsole* previous = IInGameConsole::GetInstance();
        IInGameConsole::SetInstance(&console);
        SKeyInput keys;
        keys.Hold(c.m_Key, world.m_Hierarchy);
        world.inventory->Update(0.1f);
        keys.Release(c.m_Key, world.m_Hierarchy);
        world.inventory->Update(0.1f);
        IInGameConsole::SetInstance(previous);
        EXPECT_EQ(world.desk->GetFoundItems(), c.m_Found);
    }
}

// The punishment's input filter (group 2) blocks the scene's game objects and items, not its plain widgets,
// and its end lifts it.
TEST(HOPunishment, ThePunishmentFiltersTheScenesObjectsAndItems)
{
    std::shared_ptr<IInput> input = IInput::Create();
    CSceneServiceScope<std::shared_ptr<IHierarchyInput>> scope{SceneServices().m_HierarchyInput, input};
    SPunishWorld world(1);
    IActiveWidgetsFilter* filter = input->GetWidgetsInputManager()->GetActiveWidgetsFilter();
    ASSERT_NE(filter, nullptr);
    for (int click = 0; click < 3; ++click)
        world.Click(world.plain);
    ASSERT_TRUE(world.inventory->IsPunishing());
    EXPECT_FALSE(filter->IsWidgetAllowed(world.pen.get())) << "CHOItemBase";
    EXPECT_FALSE(filter->IsWidgetAllowed(world.element.get())) << "CGameObject";
    EXPECT_TRUE(filter->IsWidgetAllowed(world.plain.get()));
    world.inventory->Update(2.5f);
    ASSERT_FALSE(world.inventory->IsPunishing());
    EXPECT_TRUE(filter->IsWidgetAllowed(world.pen.get()));
    EXPECT_TRUE(filter->IsWidgetAllowed(world.element.get()));
}
} // namespace Tovra::Test

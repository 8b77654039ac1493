// Random clicking in a scene: which taps count as wrong, the counts and times of each difficulty, the
// punishment with its cursor, events, input filter and effect, its end, the pop-up that stops the counting,
// and a punishment of no length.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Input/CActiveWidgetsFilter.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/ho/HOTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/CursorDouble.h"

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
    explicit SPunishWorld(int32_t difficulty)
    {
        CProfileManager::ReleaseInstance();
        CProfileManager::CreateInstance();
        m_Profiles = CProfileManager::GetInstance();
        m_Profiles->SetGameFolder("HOPunishment" + std::to_string(++s_Run));
        m_Profiles->SetCompanyFolder("Halvane");
        m_Player = m_Profiles->CreateNewProfile("Player");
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
} // namespace Tovra::Test

// The findable items: which clicks pick them, the picks that are refused, the touch area grown to a minimum
// size, the state a found item ends in, and activation during a running scene.
#include <gtest/gtest.h>

#include "core/Source/Widgets/CWidget.h"
#include "tests/ho/HOTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/SceneEnvironmentScope.h"

namespace Tovra::Test
{
namespace
{
using SItemWorld = SDeskSceneWorld;
} // namespace

TEST(HOItems, OnlyLeftClicksAndTapsPick)
{
    const struct
    {
        int32_t m_Kind;
        bool m_Picks;
    } rows[] = {{CLICK_LEFT, true}, {CLICK_RIGHT, false}, {CLICK_MIDDLE, false}, {CLICK_TOUCH, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Kind);
        SItemWorld world;
        world.desk->StartHoGame();
        world.RecordTriggers(world.items[0], {"On HO Item Found"});
        world.items[0]->FireClickEvents(row.m_Kind, vec2{0.0f, 0.0f});
        EXPECT_EQ(world.items[0]->IsFound(), row.m_Picks);
        EXPECT_EQ(HOJournal().size(), row.m_Picks ? 1u : 0u);
    }
}

TEST(HOItems, AnItemTakesNoInputUntilItsSceneStarts)
{
    SItemWorld world;
    EXPECT_FALSE(world.items[0]->IsInputEnabled());
    world.items[1]->Deactivate();
    world.desk->StartHoGame();
    EXPECT_TRUE(world.items[0]->IsInputEnabled());
    EXPECT_FALSE(world.items[1]->IsInputEnabled()) << "an inactive item stays deaf";
    world.items[1]->FireClickEvents(CLICK_LEFT, vec2{0.0f, 0.0f});
    EXPECT_FALSE(world.items[1]->IsFound());
    world.items[1]->Activate();
    EXPECT_TRUE(world.items[1]->IsInputEnabled()) << "activated during the scene";
}

// A pick is refused, with its log line and no state change, for a found item, an item without a running
// scene, and an item the running scene does not own.
TEST(HOItems, RefusedPicksChangeNothing)
{
    SItemWorld world;
    auto shelf = world.AddScene("Shelf", 2, 1);
    auto cup = world.AddItem("Cup", shelf);
    const std::string refused = CHOItemBase::kCannotPickLine;
    {
        CCapturedLog log;
        world.items[0]->PickItem();
        EXPECT_EQ(log.CountLine(refused), 1) << "no scene runs";
        EXPECT_FALSE(world.items[0]->IsFound());
    }
    world.desk->StartHoGame();
    world.RecordTriggers(world.items[0], {"On HO Item Found"});
    world.items[0]->PickItem();
    ASSERT_TRUE(world.items[0]->IsFound());
    {
        CCapturedLog log;
        world.items[0]->PickItem();
        EXPECT_EQ(log.CountLine(refused), 1);
        EXPECT_EQ(HOJournal().size(), 1u) << "no second find";
    }
    // Another scene's item: the inventory would not book it, so it must not be saved as found either.
    {
        CCapturedLog log;
        cup->PickItem();
        EXPECT_EQ(log.CountLine(refused), 1);
        EXPECT_FALSE(cup->IsFound());
    }
    // An item of a scene whose replacement minigame is in a transition.
    world.desk->SetBlockedByMinigame();
    {
        CCapturedLog log;
        world.items[1]->PickItem();
        EXPECT_EQ(log.CountLine(refused), 1);
        EXPECT_FALSE(world.items[1]->IsFound());
    }
    world.desk->ClearBlockedByMinigame();
    world.items[1]->PickItem();
    EXPECT_TRUE(world.items[1]->IsFound());
}

TEST(HOItems, AFoundItemEndsHiddenAndInTheInventory)
{
    SItemWorld world;
    world.desk->StartHoGame();
    world.RecordTriggers(world.items[0], {"On HO Item Found", "On HO Item Finished Flight To Inventory"});
    world.RecordLists(world.items[0], {"On HO Item Found"});
    world.items[0]->PickItem();
    EXPECT_TRUE(world.items[0]->IsFound());
    EXPECT_TRUE(world.items[0]->IsInInventory());
    EXPECT_FALSE(world.items[0]->IsVisible());
    EXPECT_EQ(HOJournal(), (std::vector<std::string>{"On HO Item Found", "On HO Item Found",
                                                      "On HO Item Finished Flight To Inventory"}));
    EXPECT_EQ(world.desk->GetFoundItems(), 1);
    EXPECT_EQ(world.desk->GetPendingItems(), 0);
    // Once found, an item no longer changes its activity.
    world.items[0]->Deactivate();
    EXPECT_TRUE(world.items[0]->IsActive());
}

// At 96 dots per inch the minimum touch size of 1 cm is 37.8 pixels: a 10-pixel item answers 13.9 pixels
// beyond each side; a larger item keeps its own area.
TEST(HOItems, TheTouchAreaGrowsToOneCentimetre)
{
    CQuietSceneEnvironment environment;
    CSceneEnvironmentScope scope(&environment);
    SItemWorld world;
    auto item = world.items[0];
    item->SetPosition(vec2{100.0f, 100.0f});
    item->SetWidth(10.0f);
    item->SetHeight(10.0f);
    EXPECT_TRUE(item->IsPointInside(100.0f - 13.0f, 105.0f));
    EXPECT_FALSE(item->IsPointInside(100.0f - 15.0f, 105.0f));
    EXPECT_TRUE(item->IsPointInside(105.0f, 110.0f + 13.0f));
    item->SetWidth(60.0f);
    item->SetHeight(60.0f);
    EXPECT_TRUE(item->IsPointInside(100.5f, 100.5f));
    EXPECT_FALSE(item->IsPointInside(99.0f, 130.0f)) << "no margin once the item is large enough";
}
} // namespace Tovra::Test

// The hint search's questions for other parts of the game: which of some objects have a move of their own,
// whether an item dragged over a zoom switcher has a use in its zoom, and whether a subtree answers a click.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/HUD/CPAHintLogic.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "tests/hints/HintsTestSupport.h"

namespace Tovra::Test
{
// Only the given objects are judged, every move of each is recorded, and each focus is answered once per
// hint: an object with a click and an item move is listed twice.
TEST(HintQueries, CheckHintForListsEachGivenObjectOncePerMoveItHas)
{
    SHintsWorld w;
    w.MakeInventory();
    auto key = w.CollectItem("Key");
    auto door = w.MakeItemTaker("Door", key);
    w.AddProgress(door, "OnUse");
    auto lever = w.MakeClickable("Lever");
    auto idle = w.Make<CActiveElement>("Idle");
    auto outside = w.MakeClickable("Outside");
    CPAHintLogic logic;
    std::vector<std::shared_ptr<CHierarchyObject>> out;
    EXPECT_TRUE(logic.CheckHintFor({idle, door, lever}, out));
    EXPECT_EQ(out, (std::vector<std::shared_ptr<CHierarchyObject>>{door, door, lever}));
    out.clear();
    EXPECT_FALSE(logic.CheckHintFor({idle}, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(logic.IsIdle());
    EXPECT_FALSE(logic.IsShuffle());
    (void)outside;
}

// A dragged item rests over a zoom switcher the shorter time when it has a use inside the zoom; an item
// neither in the inventory nor in the hand is not searched at all, and its state is as before.
TEST(HintQueries, AZoomSwitcherWaitsLongerForAnItemWithNoUseInItsZoom)
{
    SHintsWorld w;
    w.MakeInventory();
    auto hints = w.MakeHintSystem();
    auto key = w.CollectItem("Key");
    auto spoon = w.CollectItem("Spoon");
    auto zoom = w.Make<CZoomContent>("DeskZoom");
    zoom->SetVisible(false);
    auto drawer = w.MakeItemTaker("Drawer", key, zoom);
    auto opener = w.Make<CZoomSwitcher>("DeskSwitcher");
    opener->SetTarget(zoom);
    struct SRow
    {
        std::shared_ptr<CItem> m_Held;
        float m_Rest;
    };
    for (const SRow& row : {SRow{key, 0.66f}, SRow{spoon, 1.33f}})
    {
        w.m_Inventory->SetSelectedItem(row.m_Held);
        EXPECT_FLOAT_EQ(opener->GetDragOverDelay(), row.m_Rest) << row.m_Held->GetName();
        EXPECT_EQ(w.m_Inventory->GetSelectedItem(), row.m_Held);
        EXPECT_FALSE(zoom->IsAssumedShown());
    }
    EXPECT_TRUE(hints->CanUseItemIn(zoom, key));
    key->SetObjectState(CItem::kInLocation);
    EXPECT_FALSE(hints->CanUseItemIn(zoom, key)) << "an item lying in the location is not searched";
    EXPECT_EQ(key->GetObjectState(), CItem::kInLocation);
    key->SetObjectState(CItem::kInHand);
    EXPECT_TRUE(hints->CanUseItemIn(zoom, key));
    EXPECT_EQ(key->GetObjectState(), CItem::kInHand) << "the state is given back";
    EXPECT_FALSE(hints->CanUseItemIn(nullptr, key));
    (void)drawer;
}

// Inside a search the click test shares the search's dry run and cache; outside one it makes its own, so no
// reaction really runs and neither the progress flag nor a cache entry is left for the next search.
TEST(HintQueries, UseHintTestOutsideASearchLeavesNothingBehind)
{
    SHintsWorld w;
    auto book = w.Make<CActiveElement>("Book");
    auto progress = w.AddProgress(book, "OnUse");
    CPAHintLogic logic;
    ASSERT_FALSE(CActionLogic::IsFakeFireMode());
    EXPECT_TRUE(logic.HasUseHintIn(w.Root()));
    EXPECT_EQ(progress->m_RealFirings, 0) << "the click ran in a dry run";
    EXPECT_FALSE(CActionLogic::IsFakeFireMode());
    EXPECT_FALSE(CActionLogic::WasGameProgressionActionFired());
    EXPECT_TRUE(logic.IsIdle()) << "no cache entry stays";

    // A new object below the root is seen by the next test: no stale list was kept.
    book->SetVisible(false);
    EXPECT_FALSE(logic.HasUseHintIn(w.Root()));
    w.MakeClickable("Lever");
    EXPECT_TRUE(logic.HasUseHintIn(w.Root()));

    // Inside a search's dry run the mode stays on and the entry stays for the search to drop.
    {
        CActionLogic::CFakeFireScope dryRun;
        EXPECT_TRUE(logic.HasUseHintIn(w.Root()));
        EXPECT_TRUE(CActionLogic::IsFakeFireMode());
        EXPECT_FALSE(logic.IsIdle());
    }
    EXPECT_FALSE(logic.HasUseHintIn(nullptr));
}
} // namespace Tovra::Test

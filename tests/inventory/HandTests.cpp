// The item in the hand: where its drag icon lives, what takes input while it is held, the cursor it rides,
// what a use of it reports (the dry run, the achievement event, the good-use record), the drop after a wrong
// use, the automatic use of a static item held over its target, and the dry-run mode a report leaves as it
// found it.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Actions/CStateActions.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/CActiveElementState.h"
#include "core/Source/GameObjects/Conditions/ItemPickedCondition.h"
#include "core/Source/GameObjects/Inventory/CGrabbedItemIcon.h"
#include "core/Source/GameObjects/Inventory/CItemLogicSettings.h"
#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/GameObjects/Zoom/CZoomBackground.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Widgets/CButton.h"
#include "tests/inventory/InventoryTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Builds a mouse grab at a point. `under` becomes the gesture's source, which the cursor test uses
// as the widget below the held item. Left null, the grab has no widget under it, as when a drag
// starts.
SGrabGestureEventInfo GrabAt(const vec2& at, const std::shared_ptr<CWidget>& under = nullptr)
{
    SGrabGestureEventInfo grab;
    grab.device = GESTURE_DEVICE_MOUSE;
    grab.grabKind = 0;
    grab.position = at;
    grab.source = under;
    return grab;
}

// The held item's static twin: a statue on its plinth.
struct SStatue
{
    // Clearing the collectable flag is what makes the item static. The link between item and
    // plinth is then set from both ends by hand, so each can find the other when the item is taken
    // or put back.
    explicit SStatue(SBar& bar)
    {
        statue = bar.MakeItem("Statue");
        statue->SetCollectable(false);
        plinth = bar.h.Make<CItemObject>("Plinth");
        plinth->SetItem(statue);
        statue->SetItemObject(plinth);
    }
    std::shared_ptr<CItem> statue;
    std::shared_ptr<CItemObject> plinth;
};
} // namespace

TEST(ItemHand, TheDragIconIsMadeBesideTheGrabbedItemIconOnTheDraggedLayer)
{
    {
        // This bar has its own scope so that its inventory is gone before the second bar makes
        // one. Only one inventory can be registered at a time.
        SBar bar(1, 1);
        auto hud = bar.h.Make<CWidget>("HUD");
        auto icon = bar.h.Make<CGrabbedItemIcon>("Icon", hud);
        auto drag = bar.inventory->CreateDragIcon();
        ASSERT_NE(drag, nullptr);
        EXPECT_EQ(drag->GetName(), CInventory::kDragIconName);
        EXPECT_EQ(drag->GetParent(), hud) << "under the icon's parent";
        EXPECT_EQ(drag->GetLayer(), 13);
        EXPECT_TRUE(drag->IsNoInput());
        EXPECT_FALSE(drag->IsVisibleLocal());
        EXPECT_EQ(drag->GetBlendMode(), 1);
        EXPECT_EQ(bar.inventory->CreateDragIcon(), drag) << "made once";
        bar.h->DestroyObject(icon);
    }
    {
        // Without an icon, beside the inventory; an inventory without a parent holds it itself.
        SBar bar(1, 1);
        auto drag = bar.inventory->CreateDragIcon();
        ASSERT_NE(drag, nullptr);
        EXPECT_EQ(drag->GetParent(), bar.inventory->GetParent());
    }
}

TEST(ItemHand, WhileAnItemIsHeldOnlyTheListedClassesTakeInput)
{
    SBar bar(1, 1);
    auto key = bar.Collect("Key");
    auto button = bar.h.Make<CButton>("Button");
    auto close = bar.h.Make<CZoomCloseButton>("Close");
    auto background = bar.h.Make<CZoomBackground>("Background");
    auto plain = bar.h.Make<CWidget>("Plain");
    // The filter is fetched once, while the hand is empty, and asked again at each stage. The test
    // therefore expects the inventory to change what this filter allows, not to replace it.
    IActiveWidgetsFilter* filter = GetHierarchyInput()->GetWidgetsInputManager()->GetActiveWidgetsFilter();
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(filter->IsWidgetAllowed(button.get()));
    bar.inventory->SelectItem(key);
    EXPECT_FALSE(filter->IsWidgetAllowed(button.get()));
    EXPECT_FALSE(filter->IsWidgetAllowed(plain.get()));
    EXPECT_TRUE(filter->IsWidgetAllowed(close.get()));
    EXPECT_TRUE(filter->IsWidgetAllowed(background.get()));
    EXPECT_TRUE(filter->IsWidgetAllowed(bar.inventory.get()));
    // The first argument asks for an instant return, so the filter can be checked on the next line
    // without running frames for a flight.
    bar.inventory->DropSelectedItem(true, false);
    EXPECT_TRUE(filter->IsWidgetAllowed(button.get())) << "the filter goes with the item";
}

TEST(ItemHand, TheItemCursorShowsTheItemKindAndLightsUpOverATarget)
{
    // Declared before the bar, so it is already the cursor service when the inventory is made and
    // is removed after the inventory has gone.
    CLayerCursor cursor;
    SBar bar(1, 1);
    Edit(*bar.inventory, "Item cursors.Enabled", "1");
    auto key = bar.Collect("Key");
    SStatue statue(bar);
    auto door = bar.h.Make<CActiveElement>("Door");
    auto wall = bar.h.Make<CWidget>("Wall");
    struct SCase
    {
        bool collectable;
        std::shared_ptr<CWidget> under;
        const char* expected;
    };
    // The numbers are cursor types, written with "#" by the recorder. They start at 36, go up by 2
    // for a static item and by 1 over a target, so a statue over the door gives 36 + 2 + 1 = 39.
    const SCase cases[] = {
        {true, wall, "#36"}, {true, door, "#37"}, {false, wall, "#38"}, {false, door, "#39"}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.expected);
        if (c.collectable)
        {
            // A collectable item goes through the real gesture path, from its slot.
            SGrabGestureEventInfo start = GrabAt(vec2{40.0f, 40.0f});
            bar.inventory->ItemGrabStart(start, bar.slots[0], key);
        }
        else
        {
            // The statue lies in no slot, so no grab gesture starts from one. It is put into the
            // hand directly, and the hold mode and visuals are then set by separate calls.
            ASSERT_TRUE(bar.inventory->GrabItemToHand(statue.statue));
            bar.inventory->SetHoldMode(CInventory::kHoldGrab);
            bar.inventory->UpdateHeldItemVisuals();
        }
        ASSERT_NE(bar.inventory->GetSelectedItem(), nullptr);
        SGrabGestureEventInfo over = GrabAt(vec2{500.0f, 300.0f}, c.under);
        bar.inventory->ItemGrabUpdate(over, bar.slots[0]);
        EXPECT_EQ(cursor.At(CInventory::kCursorLayer), c.expected);
        // The hand must be empty before the next case, since GrabItemToHand refuses while
        // something is held.
        bar.inventory->DropSelectedItem(true, false);
    }
}

TEST(ItemHand, AUseThatMakesProgressReportsAGoodUseWithTheHoldMode)
{
    SBar bar(1, 1);
    // Made after the bar, so it is destroyed first and can still put the project back on a live
    // hierarchy.
    SItemUses uses(bar.h);
    auto key = bar.Collect("Key");
    auto chest = OpenedBy(bar.h, "Chest", *key);
    bar.inventory->SelectItem(key);
    bar.inventory->SetHoldMode(CInventory::kHoldGrab);
    EXPECT_TRUE(bar.inventory->ReportItemUse(chest, key));
    EXPECT_EQ(chest->GetCurrentState(), "Default") << "the judgement is a dry run";
    ASSERT_EQ(uses->m_Events.size(), 1u);
    EXPECT_EQ(uses->m_Events[0].Event, 6);
    EXPECT_EQ(uses->m_Events[0].Category, 7);
    EXPECT_EQ(uses->m_Events[0].Attribute, 0x400);
    EXPECT_EQ(uses->m_Events[0].Subject, key);
    ASSERT_EQ(uses->m_GoodUses.size(), 1u);
    // The record reads item path, location, hold mode. The closing 1 is the grab mode set before
    // the use.
    EXPECT_EQ(uses->m_GoodUses[0], key->GetPath() + "|" + bar.h->GetName() + "|1");

    // The same on an element that does not want the key: a wrong use, and no good-use record.
    auto cupboard = bar.h.Make<CActiveElement>("Cupboard");
    // The cupboard has no action for a used item, so nothing would change. The event list grows
    // from 1 to 2, with attribute 0x500 in place of 0x400, while the good-use list stays at 1.
    EXPECT_FALSE(bar.inventory->ReportItemUse(cupboard, key));
    ASSERT_EQ(uses->m_Events.size(), 2u);
    EXPECT_EQ(uses->m_Events[1].Attribute, 0x500);
    EXPECT_EQ(uses->m_GoodUses.size(), 1u);
}

TEST(ItemHand, AWrongUseDropsTheItemOnlyUnderTheSetting)
{
    for (const bool drop : {false, true})
    {
        SCOPED_TRACE(drop);
        // A new bar for each setting, so the second round starts with a closed chest and an empty
        // hand.
        SBar bar(2, 2);
        auto settings = bar.h.Make<CItemLogicSettings>("Settings");
        Edit(*settings, "Drop Item On Wrong Move", drop ? "1" : "0");
        auto key = bar.Collect("Key");
        auto coin = bar.Collect("Coin");
        auto chest = OpenedBy(bar.h, "Chest", *key);
        // The chest's condition names the key, so the coin is the wrong item for it.
        bar.inventory->UseItemOnObject(coin, chest);
        EXPECT_EQ(chest->GetCurrentState(), "Default");
        // Compares two booleans: with the setting off the coin must still be held, with it on the
        // hand must be empty.
        EXPECT_EQ(bar.inventory->GetSelectedItem() == nullptr, drop);
        // With the setting off the coin is still in the hand here and has to leave before the key
        // is tried.
        bar.inventory->DropSelectedItem(true, false);
        // The right item opens it and stays in the hand.
        bar.inventory->UseItemOnObject(key, chest);
        EXPECT_EQ(chest->GetCurrentState(), "Open");
        // No SelectItem came before, so UseItemOnObject itself has put the key in the hand.
        EXPECT_EQ(bar.inventory->GetSelectedItem(), key);
    }
}

TEST(ItemHand, AStaticItemHeldOverItsTargetIsUsedAfterTwoSeconds)
{
    SBar bar(1, 1);
    SStatue statue(bar);
    auto niche = OpenedBy(bar.h, "Niche", *statue.statue);
    std::shared_ptr<IProperty> targets = statue.statue->GetPropertyByName("Automatic Use.Targets");
    ASSERT_NE(targets, nullptr);
    // Targets are listed by GUID, so the niche is found through its identifier and not by name or
    // pointer.
    ASSERT_TRUE(targets->InsertElementId(0, niche->GetGuid()));
    ASSERT_TRUE(bar.inventory->GrabItemToHand(statue.statue));
    bar.inventory->PrepareAutoUse(statue.statue);
    ASSERT_TRUE(bar.inventory->IsAutoUseActive());
    EXPECT_FALSE(bar.inventory->IsDraggedItemHighlightOn()) << "the automatic use has the highlight";
    bar.inventory->TrackHoveredObject(niche);
    // The wait adds up over frames: 1.0 + 0.9 = 1.9 seconds is still short of two, and the next
    // 0.2 makes 2.1 and fires the use.
    bar.inventory->Update(1.0f);
    bar.inventory->Update(0.9f);
    EXPECT_EQ(niche->GetCurrentState(), "Default");
    bar.inventory->Update(0.2f);
    EXPECT_EQ(niche->GetCurrentState(), "Open");

    // Moving off the target starts the wait again.
    niche->SetCurrentState("Default");
    auto wall = bar.h.Make<CWidget>("Wall");
    // Without a restart the two waits would add up to 3.0 seconds and open the niche. Passing over
    // the wall clears the first 1.5, so the second 1.5 alone is too short.
    bar.inventory->Update(1.5f);
    bar.inventory->TrackHoveredObject(wall);
    bar.inventory->TrackHoveredObject(niche);
    bar.inventory->Update(1.5f);
    EXPECT_EQ(niche->GetCurrentState(), "Default");
    bar.inventory->ResetAutoUse();
    EXPECT_FALSE(bar.inventory->IsAutoUseActive());
}

TEST(ItemHand, JudgingAUseLeavesADryRunThatWasOnRunning)
{
    SBar bar(1, 1);
    auto key = bar.Collect("Key");
    auto chest = OpenedBy(bar.h, "Chest", *key);
    bar.inventory->SelectItem(key);
    // Both starting modes are tried, because code that simply switched the dry run off after
    // judging would pass with false and fail with true.
    for (const bool dryRun : {true, false})
    {
        SCOPED_TRACE(dryRun);
        CActionLogic::SetFakeFireMode(dryRun);
        bar.inventory->ReportItemUse(chest, key);
        EXPECT_EQ(CActionLogic::IsFakeFireMode(), dryRun);
    }
    // The mode is static and outlives this test. It is cleared here so that a failed round cannot
    // leave later tests firing their actions dry.
    CActionLogic::SetFakeFireMode(false);
}
} // namespace Tovra::Test

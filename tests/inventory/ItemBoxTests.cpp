// Item boxes, the places in a scene that take items from the hand: which names fit a pattern, what they
// refuse and how, their display panel and cursors, the events of an insertion nested in another, an item
// that another box holds, boxes without an inventory, the old numbered insertable-item properties and the
// registry of live boxes.
#include <gtest/gtest.h>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Actions/CInventoryActions.h"
#include "core/Source/GameObjects/Inventory/CItemBox.h"
#include "tests/inventory/InventoryTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Builds a 60 by 60 box inside the given hierarchy and sets its pattern through the editable
// property, as content would. An empty pattern is allowed: it fits no name, so such a box takes
// only what its item list names.
std::shared_ptr<CItemBox> Box(SGameHierarchy& h, const std::string& name, const std::string& pattern)
{
    auto box = h.Make<CItemBox>(name);
    box->SetWidth(60.0f);
    box->SetHeight(60.0f);
    Edit(*box, "Item Pattern Name", pattern);
    return box;
}
} // namespace

// The match works both ways: whichever of the two strings is shorter must open the longer one.
// "CandleRed" therefore fits the pattern "Candle" and "Candle" fits the pattern "CandleRed", while
// "Cane" and "Candle" share "Can" but neither opens the other.
TEST(ItemBox, APatternFitsTheNamesThatBeginWithItAndThoseItBeginsWith)
{
    EXPECT_TRUE(MatchItemPattern("Candle", "CandleRed"));
    EXPECT_TRUE(MatchItemPattern("CandleRed", "Candle"));
    EXPECT_TRUE(MatchItemPattern("Candle", "Candle"));
    EXPECT_FALSE(MatchItemPattern("Candle", "Cane"));
    EXPECT_FALSE(MatchItemPattern("Cane", "Candle"));
    // An empty string opens every string, so a bare prefix comparison would accept these three.
    // The rule is that an empty side fits nothing, not even another empty one; otherwise a box
    // without a pattern would take every item.
    EXPECT_FALSE(MatchItemPattern("", "Candle"));
    EXPECT_FALSE(MatchItemPattern("Candle", ""));
    EXPECT_FALSE(MatchItemPattern("", ""));
}

TEST(ItemBox, AnUnfitItemIsRefusedWithItsEventAndAStackOfInstancesSilently)
{
    SBar bar(2, 2);
    auto holder = Box(bar.h, "Holder", "Candle");
    AddCountingAction(bar.h, holder, "Unfit Item Clicked");
    AddCountingAction(bar.h, holder, "Item Inserted");
    // Firings are looked up by event name alone, not by box or test, so the counts must be cleared
    // before the part that is measured.
    ResetCountedFirings();
    auto key = bar.Collect("Key");
    EXPECT_FALSE(holder->InsertItemToBox(key, false));
    EXPECT_EQ(CountedFirings("Unfit Item Clicked"), 1);
    // A refusal leaves the item where it was: the key still belongs to the first slot of the bar.
    EXPECT_EQ(key->GetOwnerInventorySlot(), bar.slots[0]);

    // The name "Candles" begins with "Candle", so the pattern would let it in. It is the instances
    // type that gets it refused, and the unfit count stays at the 1 the key left.
    auto candles = bar.MakeItem("Candles", CItem::kInstances);
    EXPECT_FALSE(holder->InsertItemToBox(candles, false));
    EXPECT_EQ(CountedFirings("Unfit Item Clicked"), 1) << "no event for a stack";
    EXPECT_EQ(CountedFirings("Item Inserted"), 0);

    // A plain item with a fitting name goes in, and its owner changes from the bar slot to the
    // box. Both sides of the link are checked, since the way back out depends on the item's owner.
    auto candle = bar.Collect("Candle");
    ASSERT_TRUE(holder->InsertItemToBox(candle, false));
    EXPECT_EQ(CountedFirings("Item Inserted"), 1);
    EXPECT_EQ(holder->GetItem(), candle);
    EXPECT_EQ(candle->GetOwner(), holder);
    EXPECT_EQ(candle->GetOwnerInventorySlot(), nullptr) << "out of the bar";
}

TEST(ItemBox, TheGoodPatternFiresItsOwnEventsOnInsertAndRemoval)
{
    SBar bar(2, 2);
    auto holder = Box(bar.h, "Holder", "Candle");
    // "CandleWhite" satisfies the ordinary pattern "Candle" as well as the good one. The ordinary
    // pattern decides whether the item goes in, the good one whether the extra events fire.
    Edit(*holder, "Good Item Pattern Name", "CandleWhite");
    for (const char* event : {"Good Item Inserted", "Good Item Removed", "Item Removed"})
        AddCountingAction(bar.h, holder, event);
    ResetCountedFirings();
    auto white = bar.Collect("CandleWhite");
    ASSERT_TRUE(holder->InsertItemToBox(white, false));
    EXPECT_TRUE(holder->IsGoodItemInserted());
    EXPECT_EQ(CountedFirings("Good Item Inserted"), 1);
    // Taking the item out moves it into the hand, not back to a bar slot. The good removal event
    // comes in addition to the ordinary one, so both counts reach 1.
    ASSERT_TRUE(holder->TakeItem());
    EXPECT_EQ(bar.inventory->GetSelectedItem(), white);
    EXPECT_EQ(CountedFirings("Good Item Removed"), 1);
    EXPECT_EQ(CountedFirings("Item Removed"), 1);
    EXPECT_EQ(holder->GetItem(), nullptr);
}

// A static item a box held, taken into the hand and let go (a dialog opening, the game closing, a swap for
// another static item), goes back into that box: the inventory's drop reaches the box's "InsertItem", which
// answers whether the item went in. It used to be bound as a function of no result, which no box has, and
// the item stayed out of every box.
TEST(ItemBox, AStaticItemTakenFromItAndLetGoGoesBackIntoIt)
{
    // Both ways of emptying the hand must end alike, so the two passes share their setup and their
    // final checks and differ only in how the block is let go.
    for (const bool swapped : {false, true})
    {
        SCOPED_TRACE(swapped ? "swapped for another" : "let go");
        SBar bar(1, 1);
        auto tray = Box(bar.h, "Tray", "Block");
        auto block = bar.MakeItem("BlockY");
        // Not being collectable is what makes the block static: it has no bar slot to return to,
        // so the box it came from is its only way home.
        block->SetCollectable(false);
        ASSERT_TRUE(tray->InsertItemToBox(block, false));
        ASSERT_TRUE(tray->TakeItem());
        ASSERT_EQ(bar.inventory->GetSelectedItem(), block);
        EXPECT_EQ(tray->GetItem(), nullptr);
        if (swapped)
        {
            auto other = bar.MakeItem("Vase");
            other->SetCollectable(false);
            // The swap has two effects to get right: the vase takes the hand, and the block it
            // pushes out must travel back to the tray without a separate drop.
            ASSERT_TRUE(bar.inventory->SwapHeldItem(other));
        }
        else
        {
            bar.inventory->DropSelectedItem(true, false);
            EXPECT_EQ(bar.inventory->GetSelectedItem(), nullptr);
        }
        EXPECT_EQ(tray->GetItem(), block);
        // Resting in a box counts as being in the location for a static item, so the state must
        // leave the in-hand value as well as the box pointer being restored.
        EXPECT_EQ(block->GetObjectState(), CItem::kInLocation);
    }
}

TEST(ItemBox, ItsDisplayPanelIsMadeOnceWhenItLoads)
{
    SBar bar(1, 1);
    auto holder = Box(bar.h, "Holder", "Candle");
    // Loading twice must find the panel made the first time and not add a second one.
    holder->OnLoad();
    holder->OnLoad();
    size_t panels = 0;
    // The children are counted by name because GetDisplayPanel answers with one pointer and would
    // hide a duplicate.
    for (CHierarchyObject* child : holder->GetChildren())
        panels += child->GetName() == CItemBox::kDisplayPanelName ? 1 : 0;
    EXPECT_EQ(panels, 1u);
    ASSERT_NE(holder->GetDisplayPanel(), nullptr);
    EXPECT_TRUE(holder->GetDisplayPanel()->IsNoInput());
    auto candle = bar.Collect("Candle");
    // The icon is set before the insertion, as the insertion is what puts the picture on the panel
    // and makes the panel show.
    Edit(*candle, "Graphics.Item Box Icon Image", "candle_box.png");
    ASSERT_TRUE(holder->InsertItemToBox(candle, false));
    EXPECT_EQ(holder->GetDisplayPanel()->GetTextureName(), "candle_box.png");
    EXPECT_TRUE(holder->GetDisplayPanel()->IsVisibleLocal());
}

TEST(ItemBox, TheCursorAsksForACloseUpWhenEmptyAndTheHandWhenFull)
{
    CLayerCursor cursor;
    SBar bar(1, 1);
    auto holder = Box(bar.h, "Holder", "Candle");
    holder->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(cursor.At(CItemBox::kCursorLayer), "Close Up");
    auto candle = bar.Collect("Candle");
    ASSERT_TRUE(holder->InsertItemToBox(candle, false));
    // The pointer has not moved since the box was empty, so no new enter event comes. The refresh
    // makes the box choose its cursor again from what it now holds.
    holder->RefreshCursor();
    EXPECT_EQ(cursor.At(CItemBox::kCursorLayer), "Hand");
    holder->FireMouseLeave(nullptr, vec2{});
    // Leaving clears the box's own cursor layer to an empty name, even though the box is still
    // full.
    EXPECT_EQ(cursor.At(CItemBox::kCursorLayer), "");
}

TEST(ItemBox, AnInsertionNestedInItsOwnEventsIsHeardOnceUnderTheFix)
{
    for (const bool fix : {false, true})
    {
        SCOPED_TRACE(fix);
        SBar bar(1, 1);
        auto holder = Box(bar.h, "Holder", "Candle");
        Edit(*holder, "Fix Double Insert", fix ? "1" : "0");
        auto candle = bar.Collect("Candle");
        // This action runs on the box's own "Item Inserted" event and puts the same candle into
        // the same box again, so the second insertion starts before the first has finished.
        auto again = bar.h.Make<CInsertItemToBox>("Item Inserted_Again", holder);
        Edit(*again, "Item", Ref(*candle));
        Edit(*again, "ItemBox", Ref(*holder));
        AddCountingAction(bar.h, holder, "Item Inserted");
        ResetCountedFirings();
        ASSERT_TRUE(holder->InsertItemToBox(candle, false));
        // With the fix on, the nested insertion adds no event and the count is exactly 1. With it
        // off the event is heard again; only "more than once" is required, so the exact number of
        // repeats is not part of the contract.
        if (fix)
            EXPECT_EQ(CountedFirings("Item Inserted"), 1);
        else
            EXPECT_GT(CountedFirings("Item Inserted"), 1);
    }
}

TEST(ItemBox, AnItemAnotherBoxHoldsIsRefusedAndLeftAsItWas)
{
    SBar bar(1, 1);
    auto left = Box(bar.h, "Left", "Candle");
    auto right = Box(bar.h, "Right", "Candle");
    auto candle = bar.Collect("Candle");
    ASSERT_TRUE(left->InsertItemToBox(candle, false));
    // Capturing starts after the first insertion, so the message found below can only come from
    // the refused second one.
    CCapturedLog log;
    EXPECT_FALSE(right->InsertItemToBox(candle, false));
    EXPECT_TRUE(log.Has("Failed to insert item - item is already in other box!"));
    // Three links are checked because a half-done move could break any of them: the right box
    // stays empty, the left box keeps its item, and the item still names the left box as its
    // owner.
    EXPECT_EQ(right->GetItem(), nullptr);
    EXPECT_EQ(left->GetItem(), candle);
    EXPECT_EQ(candle->GetOwner(), left) << "its way back still leads to the left box";
}

TEST(ItemBox, WithoutAnInventoryItemsGoInButCannotBeTakenOut)
{
    // A bare hierarchy is used in place of SBar, so there is no bar and no hand.
    SGameHierarchy h;
    auto holder = Box(h, "Holder", "Candle");
    auto candle = h.Make<CItem>("Candle");
    ASSERT_TRUE(holder->InsertItemToBox(candle, false));
    EXPECT_EQ(holder->GetItem(), candle);
    // Taking out needs a hand to receive the item. Without one the call fails and must leave the
    // item in the box, or it would end up nowhere.
    EXPECT_FALSE(holder->TakeItem());
    EXPECT_EQ(holder->GetItem(), candle);
}

TEST(ItemBox, TheOldNumberedInsertableItemsLoadIntoTheList)
{
    SBar bar(1, 1);
    // The pattern is empty and fits no name, so the fit of the key and the coin below can come
    // only from the loaded list.
    auto holder = Box(bar.h, "Holder", "");
    auto key = bar.Collect("Key");
    auto coin = bar.MakeItem("Coin");
    // Numbers 1 and 8 are the two accepted ends tested here, and 9 lies just past them. A false
    // answer tells the loader that the box does not know the property.
    EXPECT_TRUE(holder->LoadMissingField("Insertable Item 1", "", Ref(*key)));
    EXPECT_TRUE(holder->LoadMissingField("Insertable Item 8", "", Ref(*coin)));
    EXPECT_FALSE(holder->LoadMissingField("Insertable Item 9", "", Ref(*coin)));
    EXPECT_TRUE(holder->IsItemFit(key));
    EXPECT_TRUE(holder->IsItemFit(coin));
    std::shared_ptr<IProperty> insertable = holder->GetPropertyByName("Insertable Items");
    ASSERT_NE(insertable, nullptr);
    // The old numbers are not kept as positions: items 1 and 8 give a list of two with no gaps for
    // 2 to 7, and the refused number 9 adds nothing.
    EXPECT_EQ(insertable->GetElementCount(), 2u);
}

TEST(ItemBox, TheRegistryHoldsEachLiveBoxOnceAndDropsTheDeadOnes)
{
    SGameHierarchy h;
    // Joining drops the entries of boxes other tests left behind: only the live ones count.
    auto first = Box(h, "First", "A");
    // The box is counted without OnLoad having run, so creation alone registers it.
    EXPECT_EQ(CItemBox::GetRegisteredBoxCount(), 1u);
    auto second = Box(h, "Second", "B");
    first->OnLoad();
    first->OnLoad();
    EXPECT_EQ(CItemBox::GetRegisteredBoxCount(), 2u) << "a load joins once";
    h->DestroyObject(first);
    h->DestroyObject(second);
    // The test's own pointers must go too, since a shared pointer left here would keep its box
    // alive after the hierarchy has let it go.
    first.reset();
    second.reset();
    // Dead entries are dropped when another box joins, so the count is read only after this one is
    // made: two leave, one enters, and 1 remains.
    auto third = Box(h, "Third", "C");
    EXPECT_EQ(CItemBox::GetRegisteredBoxCount(), 1u) << "the gone ones left as the next joined";
}
} // namespace Tovra::Test

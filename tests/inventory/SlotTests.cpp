// Slots of the inventory bar: registering with the bar they lie under, their display panel, the counter
// label and its plate, the arrival particles, the fit scale of a flight into them, and what the player's
// use of an item on them does.
#include <gtest/gtest.h>

#include "core/Source/Particles/CParticleEffect2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"
#include "tests/inventory/InventoryTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Compares the channels exactly, with no tolerance. That works because the colours used here (1,
// 0.5, 0.25, 0) have exact binary float values. A channel such as 0.1 that had been through
// arithmetic could miss by a rounding step.
bool SameColor(const color& a, const color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Looks at direct children, not deeper ones, and skips null entries. Matching by prefix also
// counts a second child whose name got a suffix, so a duplicate can't hide behind a changed name.
size_t CountChildrenNamed(const CHierarchyObject& parent, const std::string& prefix)
{
    size_t count = 0;
    for (const CHierarchyObject* child : parent.GetChildren())
    {
        if (child != nullptr && child->GetName().starts_with(prefix))
            ++count;
    }
    return count;
}
} // namespace

TEST(SlotBase, ASlotFollowsTheBarItLiesUnder)
{
    SGameHierarchy h;
    auto first = h.Make<CInventory>("First");
    auto holder = h.Make<CPanel>("Holder", first);
    auto slot = h.Make<CInventorySlot>("Slot", holder);
    // The slot's direct parent is the panel, so the owner has to be found further up the chain of
    // parents.
    EXPECT_EQ(slot->GetOwnerInventory(), first) << "registered through the panel between";
    ASSERT_EQ(first->GetSlots().size(), 1u);

    auto loose = h.Make<CSlotBase>("Loose");
    EXPECT_EQ(loose->GetOwnerInventory(), nullptr);
    EXPECT_FALSE(loose->HasItem());

    auto second = h.Make<CInventory>("Second");
    // The move has to update both bars: the first drops its entry and the second gains one. A
    // stale entry in the first would list a slot that now lies under another bar.
    ASSERT_TRUE(slot->MoveTo(second, false));
    EXPECT_TRUE(first->GetSlots().empty());
    ASSERT_EQ(second->GetSlots().size(), 1u);
    EXPECT_EQ(second->GetSlots().front(), slot);
}

TEST(SlotBase, TheDisplayPanelIsMadeOnceAndShowsTheScaledPicture)
{
    SBar bar(1, 1);
    // The second entry is the point of this sequence: a panel made on each entry without looking
    // for an existing one would give a count of 2 below.
    bar.h->EnterLocation();
    bar.h->LeaveLocation();
    bar.h->EnterLocation();
    const std::shared_ptr<CInventorySlot>& slot = bar.slots[0];
    EXPECT_EQ(CountChildrenNamed(*slot, "__Slot_Display_Panel"), 1u);
    std::shared_ptr<CPanel> display = slot->GetDisplayPanel();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->IsNoInput());
    EXPECT_EQ(display->GetBlendMode(), 1);
    // With no picture set the panel is as wide as the slot, 80. Once a picture is set, the panel
    // takes the scaled picture's size instead, 48 x 36, with its pivot in the middle (48 / 2 =
    // 24).
    EXPECT_EQ(display->GetWidth(), 80.0f);

    slot->SetDisplayImage("chest_open.jpg");
    EXPECT_TRUE(display->IsVisibleLocal());
    EXPECT_EQ(display->GetWidth(), 48.0f);
    EXPECT_EQ(display->GetHeight(), 36.0f);
    EXPECT_EQ(display->GetPivot().x, 24.0f);
    // An empty name means no picture: the panel stays a child of the slot but is hidden, and its
    // texture name is cleared as well.
    slot->SetDisplayImage("");
    EXPECT_FALSE(display->IsVisibleLocal());
    EXPECT_EQ(display->GetTextureName(), "");
}

TEST(InventorySlot, TheCounterTakesTheCompletedColourOnceThePartsAreThere)
{
    SBar bar(1, 1);
    Edit(*bar.inventory, "Item Label.Color", "1:0.5:0.25:1");
    Edit(*bar.inventory, "Item Label.Completed Color", "0:0:1:1");
    bar.h->EnterLocation();
    auto lamp = bar.MakeItem("Lamp", CItem::kParts);
    Edit(*lamp, "Parts Needed", "5");
    Edit(*lamp, "instances Collected", "2");
    ASSERT_TRUE(bar.slots[0]->PutItem(lamp));
    std::shared_ptr<IGfxText2D> label = bar.slots[0]->GetCounterLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "2/5");
    EXPECT_TRUE(SameColor(label->GetColor(), color{1.0f, 0.5f, 0.25f, 1.0f}));
    Edit(*lamp, "instances Collected", "5");
    // The label fetched before is read again after this call, so a refresh has to change the
    // existing label rather than replace it. With 2 of 5 parts the normal colour holds; at 5 of 5
    // the completed one takes over.
    bar.slots[0]->RefreshLabel();
    EXPECT_EQ(label->GetText(), "5/5");
    EXPECT_TRUE(SameColor(label->GetColor(), color{0.0f, 0.0f, 1.0f, 1.0f}));
    // Visibility is checked after an Update, and a step of zero time is enough for it.
    bar.slots[0]->Update(0.0f);
    EXPECT_TRUE(label->IsVisible()) << "a parts item shows its counter";
}

TEST(InventorySlot, ThePlateHugsTheLowerRightCornerAtItsOffset)
{
    SBar bar(1, 1);
    Edit(*bar.inventory, "Item Label.Background Texture", "chest_open.jpg");
    Edit(*bar.inventory, "Item Label.Margin", "4:2");
    Edit(*bar.slots[0], "Counter Offset", "3:0");
    bar.h->EnterLocation();
    auto lamp = bar.MakeItem("Lamp", CItem::kParts);
    Edit(*lamp, "Parts Needed", "5");
    ASSERT_TRUE(bar.slots[0]->PutItem(lamp));
    std::shared_ptr<IGfxImage2D> plate = bar.slots[0]->GetCounterPlate();
    std::shared_ptr<IGfxText2D> label = bar.slots[0]->GetCounterLabel();
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(label, nullptr);
    // The margin counts on both sides: 4 left and 4 right add 8 to the width, 2 above and 2 below
    // add 4 to the height.
    EXPECT_EQ(plate->GetWidth(), label->GetWidth() + 8.0f);
    EXPECT_EQ(plate->GetHeight(), label->GetHeight() + 4.0f);
    // Elements 12 and 13 of the transform hold the x and y translation, here the plate's left and
    // top edge. Adding the plate's size gives the right and bottom edge, compared with the 80 x 80
    // slot: the gap is 3 on the right and 0 below.
    const float plateRight = plate->GetTransform()[12] + plate->GetWidth();
    EXPECT_FLOAT_EQ(80.0f - plateRight, 3.0f);
    EXPECT_FLOAT_EQ(plate->GetTransform()[13] + plate->GetHeight(), 80.0f);
    // Counted back from the slot's right edge: the offset of 3 first, then the plate's margin of
    // 4, then the label's own width.
    EXPECT_FLOAT_EQ(label->GetTransform()[12], 80.0f - label->GetWidth() - 4.0f - 3.0f);

    // The inventory's own offset wins over the slot's.
    Edit(*bar.inventory, "Item Label.Offset", "6:1");
    // The counter is laid out again after the edit. The gap becomes 6, not 3 + 6 = 9, so the
    // inventory's offset replaces the slot's and isn't added to it.
    bar.slots[0]->LayoutCounterLabel();
    EXPECT_FLOAT_EQ(80.0f - (plate->GetTransform()[12] + plate->GetWidth()), 6.0f);
}

TEST(InventorySlot, TheOldCounterMarginLoadsAsAHorizontalOffset)
{
    struct SCase
    {
        const char* text;
        float x;
    };
    // Parsing takes a leading number and ignores what follows, so "3px" gives 3; leading blanks
    // and a plus sign are accepted. Text without a number gives 0, and so does a number too large
    // for 32 bits, which is not clamped to the largest value.
    const SCase cases[] = {{"5", 5.0f},   {"-7", -7.0f}, {" 12", 12.0f},        {"3px", 3.0f},
                           {"abc", 0.0f}, {"", 0.0f},    {"99999999999", 0.0f}, {"+2", 2.0f}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // Each case loads into a hierarchy of its own, so the lookup by name can't find the slot
        // of an earlier case.
        SGameHierarchy h;
        LoadMap(h, Obj("Slot", "CInventorySlot", Prop("Counter margin", c.text)));
        auto slot = FindObjectNamed<CInventorySlot>(*h.m_Hierarchy, "Slot");
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->GetCounterOffset().x, c.x);
        EXPECT_EQ(slot->GetCounterOffset().y, 0.0f);
    }
}

TEST(InventorySlot, EveryArrivalPlaysAParticleOfItsOwnName)
{
    SBar bar(1, 1);
    auto sparkle = bar.h.Make<CParticleEffect2D>("Sparkle");
    Edit(*bar.inventory, "Item Flight.Flight end Particle", Ref(*sparkle));
    // Spawned twice with no update between, so both particles are children of the slot at the same
    // time and need different names.
    bar.slots[0]->SpawnDockParticle();
    bar.slots[0]->SpawnDockParticle();
    std::vector<std::string> names;
    for (const CHierarchyObject* child : bar.slots[0]->GetChildren())
    {
        if (child->GetName().starts_with(CInventorySlot::kDockParticlePrefix))
        {
            names.push_back(child->GetName());
            const auto* effect = dynamic_cast<const CParticleEffect2D*>(child);
            ASSERT_NE(effect, nullptr);
            EXPECT_TRUE(effect->IsAutoDelete());
            EXPECT_TRUE(effect->IsPlaying());
        }
    }
    ASSERT_EQ(names.size(), 2u);
    // The number is read from the first name instead of being expected as a fixed value, so the
    // test requires just that the numbers follow each other: a first suffix of 4 asks for 5 next.
    const int first =
        std::stoi(names[0].substr(std::char_traits<char>::length(CInventorySlot::kDockParticlePrefix)));
    EXPECT_EQ(names[1], CInventorySlot::kDockParticlePrefix + std::to_string(first + 1));
}

TEST(InventorySlot, TheFitScaleIsTheTighterSideAndASidelessItemKeepsOne)
{
    struct SCase
    {
        float width;
        float height;
        float scale;
    };
    // The icon is 48 x 36.
    const SCase cases[] = {{96.0f, 36.0f, 0.5f},
                           {24.0f, 72.0f, 0.5f},
                           {0.0f, 18.0f, 1.0f},
                           {0.0f, 0.0f, 1.0f},
                           {96.0f, 0.0f, 0.5f}};
    SBar bar(1, 1);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        auto item = bar.MakeItem("Item");
        Edit(*item, "Graphics.Icon Image", "chest_open.jpg");
        item->SetWidth(c.width);
        item->SetHeight(c.height);
        const vec2 fit = bar.slots[0]->GetFitScale(item);
        EXPECT_EQ(fit.x, c.scale);
        EXPECT_EQ(fit.y, c.scale);
    }
    // No item at all is accepted too and gives the neutral scale.
    EXPECT_EQ(bar.slots[0]->GetFitScale(nullptr).x, 1.0f);
}

TEST(InventorySlot, PutTakeAndSwapKeepItemsAndOwnersInStep)
{
    SBar bar(2, 2);
    auto key = bar.MakeItem("Key");
    auto coin = bar.MakeItem("Coin");
    // Putting the same item twice succeeds, so a caller may repeat the call. A different item is
    // refused and the held one stays; making room is the caller's job, by TakeItem or SwapItems.
    EXPECT_TRUE(bar.slots[0]->PutItem(key));
    EXPECT_TRUE(bar.slots[0]->PutItem(key)) << "the item it holds";
    EXPECT_FALSE(bar.slots[0]->PutItem(coin)) << "another item";
    EXPECT_EQ(key->GetOwnerInventorySlot(), bar.slots[0]);
    EXPECT_EQ(key->GetObjectState(), CItem::kInInventory);

    // Swapping with an empty slot amounts to a move: the key's slot link has to follow it, and the
    // slot left behind has to report no item.
    EXPECT_TRUE(bar.slots[0]->SwapItems(bar.slots[1]));
    EXPECT_EQ(bar.slots[1]->GetItem(), key);
    EXPECT_EQ(bar.slots[0]->GetItem(), nullptr);
    EXPECT_EQ(key->GetOwnerInventorySlot(), bar.slots[1]);
    EXPECT_FALSE(bar.slots[0]->SwapItems(nullptr));

    // Taking clears both directions of the link, the slot's item and the item's owner. A second
    // take finds nothing and returns null.
    EXPECT_EQ(bar.slots[1]->TakeItem(false), key);
    EXPECT_EQ(key->GetOwnerSlot(), nullptr);
    EXPECT_EQ(bar.slots[1]->TakeItem(false), nullptr);
}

TEST(InventorySlot, AnItemThatLostItsSlotIsRepairedOnEntry)
{
    SBar bar(1, 1);
    bar.h->EnterLocation();
    bar.h->LeaveLocation();
    auto key = bar.MakeItem("Key");
    ASSERT_TRUE(bar.slots[0]->PutItem(key));
    // Breaks one half of the link: the slot still holds the key, but the key no longer knows its
    // slot. Entering the location has to notice the mismatch, report it once as an error and set
    // the link again.
    key->SetOwnerSlot(nullptr);
    // Capturing starts after the setup, so the count covers the lines logged by the entry alone.
    CCapturedLog log;
    bar.h->EnterLocation();
    EXPECT_EQ(log.CountLetter('e'), 1);
    EXPECT_EQ(key->GetOwnerInventorySlot(), bar.slots[0]);
}

TEST(InventorySlot, ReleasingAHeldItemOnASlotDropsItOrExchangesIt)
{
    SBar bar(2, 2);
    auto key = bar.Collect("Key");
    auto coin = bar.Collect("Coin");
    auto dropped = bar.h.Make<CHierarchyObject>("Dropped");

    // On its own slot: back into the bar.
    bar.inventory->SelectItem(key);
    bar.slots[0]->UseOnObject(key);
    EXPECT_EQ(bar.inventory->GetSelectedItem(), nullptr);
    EXPECT_EQ(key->GetObjectState(), CItem::kInInventory);

    // On a slot with another item, grabbed by the primary pointer: the two change places in the hand.
    bar.inventory->SetHoldMode(CInventory::kHoldGrab);
    bar.inventory->SelectItem(key);
    // Both slots are read before the exchange, because the items' owners change during it. From
    // here on keySlot and coinSlot name the places from before the swap.
    std::shared_ptr<CInventorySlot> keySlot = key->GetOwnerInventorySlot();
    std::shared_ptr<CInventorySlot> coinSlot = coin->GetOwnerInventorySlot();
    coinSlot->UseOnObject(key);
    EXPECT_EQ(bar.inventory->GetSelectedItem(), coin);
    EXPECT_EQ(coin->GetObjectState(), CItem::kInHand);
    EXPECT_EQ(key->GetObjectState(), CItem::kInInventory);
    EXPECT_EQ(coin->GetOwnerInventorySlot(), keySlot) << "the clicked item moves into the held item's slot";
    EXPECT_EQ(key->GetOwnerInventorySlot(), coinSlot);
    // The source slot is still keySlot, which now belongs to the coin in the hand, so the held
    // item and its home slot agree.
    EXPECT_EQ(bar.inventory->GetSourceSlot(), keySlot);

    // Dragged, not grabbed: nothing changes over another item's slot.
    bar.inventory->SetHoldMode(CInventory::kHoldDrag);
    // After the exchange coinSlot holds the key while the coin is in the hand, so this is a
    // release over another item's slot.
    coinSlot->UseOnObject(coin);
    EXPECT_EQ(bar.inventory->GetSelectedItem(), coin);
}

TEST(InventorySlot, AMovingSlotTakesOnlyTapsAndWaitsDisabled)
{
    SBar bar(2, 2);
    bar.Collect("Key");
    std::set<int32_t> gestures;
    bar.slots[0]->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_DRAG, GESTURE_GRAB}));
    bar.slots[0]->MoveTo(vec2{80.0f, 0.0f}, 100.0f, true);
    // Emptied before the set is used again, so gestures from the earlier answer can't be mistaken
    // for the new one.
    gestures.clear();
    bar.slots[0]->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, std::set<int32_t>{GESTURE_TAP});
    bar.slots[0]->Update(0.1f);
    EXPECT_FALSE(bar.slots[0]->IsEnabled());

    // A bar that is hidden offers nothing at all.
    bar.inventory->LockInventory(bar.panel);
    gestures.clear();
    // Asks the slot that was not moved, so the empty answer comes from the locked bar and not from
    // a slot under way.
    bar.slots[1]->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
}
} // namespace Tovra::Test

// The inventory itself: its one registered instance, collecting items into free slots, the hand (taking an
// item from its slot, holding a static item, letting go, exchanging), compacting the bar when an item
// leaves, and the held item kept through a saved game.
#include <cmath>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CInventoryActions.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/CObjectFlightAction.h"
#include "core/Source/GameObjects/Inventory/CItemFlight.h"
#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/CActiveWidgetsFilter.h"
#include "core/Source/Profile/CProfileManager.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/InventoryFuzzSupport.h"
#include "tests/inventory/InventoryTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
TEST(Inventory, ASecondInventoryIsRefusedAndTheFirstStaysRegistered)
{
    SGameHierarchy h;
    auto first = h.Make<CInventory>("First");
    // Capture starts after the first inventory is made, so the logged line can come only from the
    // second.
    CCapturedLog log;
    auto second = h.Make<CInventory>("Second");
    EXPECT_TRUE(log.HasLine("Attempt to register second singleton of CInventory"));
    EXPECT_EQ(CInventory::GetInstance(), first);
    // Destroying the registered inventory clears the registration, although the second one still
    // exists.
    h->DestroyObject(first);
    EXPECT_EQ(CInventory::GetInstance(), nullptr) << "the refused one does not step in";
}

TEST(Inventory, CollectingFillsTheFirstFreeSlotAndClonesOneWhenAllAreFull)
{
    SBar bar(2, 2);
    bar.h->EnterLocation();
    // The bar was built with 2 slots. Entering the location fills it up to 20, and the counts
    // below rest on that number.
    ASSERT_EQ(bar.inventory->GetSlots().size(), 20u);
    auto lamp = bar.Collect("Lamp");
    EXPECT_EQ(lamp->GetOwnerInventorySlot(), bar.slots[0]);
    EXPECT_EQ(lamp->GetObjectState(), CItem::kInInventory);

    // An item already in the bar only shows its slot and books one more arriving.
    const int before = lamp->GetInstancesInFlight();
    EXPECT_TRUE(bar.inventory->CollectItem(lamp));
    EXPECT_EQ(lamp->GetInstancesInFlight(), before + 1);
    EXPECT_EQ(lamp->GetOwnerInventorySlot(), bar.slots[0]);

    // The lamp holds one slot, so these 19 items fill the other 19 and leave none free for the
    // next.
    for (int i = 1; i < 20; ++i)
        bar.Collect("Item" + std::to_string(i));
    auto extra = bar.MakeItem("Extra");
    EXPECT_TRUE(bar.inventory->CollectItem(extra));
    EXPECT_EQ(bar.inventory->GetSlots().size(), 21u) << "a slot cloned from the reference slot";
    EXPECT_NE(extra->GetOwnerInventorySlot(), nullptr);

    // A static item goes into the hand instead.
    auto statue = bar.MakeItem("Statue");
    statue->SetCollectable(false);
    CCapturedLog log;
    EXPECT_TRUE(bar.inventory->CollectItem(statue));
    EXPECT_EQ(bar.inventory->GetSelectedItem(), statue);
    // GrabItemToHand writes this line when it takes an item. The count after the refused grab is
    // still 1, which shows that the refusal came before anything was taken.
    EXPECT_TRUE(log.HasLine("Grabbing item Statue"));
    auto other = bar.MakeItem("Other");
    other->SetCollectable(false);
    EXPECT_FALSE(bar.inventory->GrabItemToHand(other)) << "something is held";
    EXPECT_EQ(log.Count("Grabbing item"), 1);
}

TEST(Inventory, RemovingAMiddleItemGlidesTheRestTowardsTheStart)
{
    SBar bar(4, 4);
    std::vector<std::shared_ptr<CItem>> items;
    for (const char* name : {"A", "B", "C"})
        items.push_back(bar.Collect(name));
    bar.inventory->RemoveItem(items[1]);
    EXPECT_EQ(items[1]->GetObjectState(), CItem::kUsedUp);
    // 40 frames of 0.05 give the slots two seconds to glide to their new places.
    for (int frame = 0; frame < 40; ++frame)
        bar.h->Update(0.05f);
    // The slots have moved by position. Sorting brings the slot list into the same order, which
    // SlotContents then reads.
    bar.inventory->SortSlots();
    EXPECT_EQ(SlotContents(*bar.inventory), (std::vector<std::string>{"A", "C", "", ""}));
    // C sat in the third slot, centred at 200, and moves one slot width of 80 to 120. The slot B
    // left goes the other way, from 120 to 200, behind C and ahead of the slot that was empty from
    // the start.
    EXPECT_FLOAT_EQ(items[2]->GetOwnerInventorySlot()->GetPosition().x, 120.0f);
    EXPECT_FLOAT_EQ(bar.slots[1]->GetPosition().x, 200.0f)
        << "the emptied slot comes after the last filled one";
}

TEST(Inventory, TakingAnItemFromItsSlotFiltersInputAndExchangesWithTheHeldOne)
{
    SBar bar(3, 3);
    auto key = bar.Collect("Key");
    auto coin = bar.Collect("Coin");
    AddCountingAction(bar.h, bar.inventory, "OnItemPickFromInv");
    // The firing counts are shared between tests, so they are cleared before the step that is
    // measured.
    ResetCountedFirings();
    bar.inventory->SelectItem(key);
    EXPECT_EQ(bar.inventory->GetSelectedItem(), key);
    EXPECT_EQ(key->GetObjectState(), CItem::kInHand);
    EXPECT_EQ(bar.inventory->GetSourceSlot(), bar.slots[0]);
    EXPECT_EQ(CountedFirings("OnItemPickFromInv"), 1);
    EXPECT_EQ(bar.h.m_Project->m_Played.back(), "Item_Pick_from_Inventory");
    EXPECT_EQ(bar.panel->GetChildren().back(), bar.slots[0].get()) << "the source slot is drawn last";

    // The key came from slot 0 and the coin lies in slot 1. The exchange puts the key into slot 1
    // and gives slot 0 to the coin, so the source slot stays the same while the held item changes.
    bar.inventory->SelectItem(coin);
    EXPECT_EQ(bar.inventory->GetSelectedItem(), coin);
    EXPECT_EQ(coin->GetOwnerInventorySlot(), bar.slots[0]) << "in the held item's slot";
    EXPECT_EQ(key->GetOwnerInventorySlot(), bar.slots[1]);
    EXPECT_EQ(key->GetObjectState(), CItem::kInInventory);
    EXPECT_EQ(bar.inventory->GetSourceSlot(), bar.slots[0]);

    bar.inventory->DropSelectedItem(true, false);
    EXPECT_EQ(bar.inventory->GetSelectedItem(), nullptr);
    EXPECT_EQ(coin->GetObjectState(), CItem::kInInventory);
    // An empty hand has no source slot. Leaving the old one set would tie the next held item to
    // the wrong slot.
    EXPECT_EQ(bar.inventory->GetSourceSlot(), nullptr);

    // A static item in the hand is never exchanged for one from a slot.
    auto statue = bar.MakeItem("Statue");
    statue->SetCollectable(false);
    ASSERT_TRUE(bar.inventory->GrabItemToHand(statue));
    // The call is ignored: a static item has no slot of its own that could be traded for the
    // key's.
    bar.inventory->SelectItem(key);
    EXPECT_EQ(bar.inventory->GetSelectedItem(), statue);
}

TEST(Inventory, AStaticItemLetGoGoesBackToItsPlaceAtOnceOrByAFlight)
{
    struct SCase
    {
        bool instant;
        bool skipFly;
        bool flies;
    };
    // Either flag alone is enough to skip the flight. The item flies only when the drop is not
    // instant and its own setting does not skip the animation.
    const SCase cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.instant) + std::to_string(c.skipFly));
        SBar bar(1, 1);
        auto statue = bar.MakeItem("Statue");
        statue->SetCollectable(false);
        Edit(*statue, "Skip fly animation", c.skipFly ? "1" : "0");
        auto plinth = bar.h.Make<CItemObject>("Plinth");
        plinth->SetItem(statue);
        statue->SetItemObject(plinth);
        AddCountingAction(bar.h, statue, "OnReturnedToMap");
        ResetCountedFirings();
        ASSERT_TRUE(bar.inventory->GrabItemToHand(statue));
        bar.inventory->DropSelectedItem(c.instant, false);
        // The state changes at the drop itself, even when the flight back has only begun. IsFlying
        // is what tells the two situations apart.
        EXPECT_EQ(statue->GetObjectState(), CItem::kInLocation);
        EXPECT_EQ(bar.inventory->GetSelectedItem(), nullptr);
        EXPECT_EQ(statue->IsFlying(), c.flies);
        // The event marks the arrival, not the letting go: it has fired once already without a
        // flight, and not yet while one runs.
        EXPECT_EQ(CountedFirings("OnReturnedToMap"), c.flies ? 0 : 1);
        // The limit of 200 frames, ten seconds of game time, makes a flight that does not end fail
        // the checks below and not hang the test.
        for (int frame = 0; frame < 200 && statue->IsFlying(); ++frame)
            bar.h->Update(0.05f);
        EXPECT_EQ(CountedFirings("OnReturnedToMap"), 1) << "the flight back ends at its place";
        EXPECT_FALSE(plinth->IsNoInput()) << "its object shows again";
    }
}

TEST(Inventory, AnExchangeOfStaticItemsPutsTheHeldOneBack)
{
    SBar bar(1, 1);
    auto statue = bar.MakeItem("Statue");
    auto vase = bar.MakeItem("Vase");
    statue->SetCollectable(false);
    vase->SetCollectable(false);
    EXPECT_FALSE(bar.inventory->SwapHeldItem(vase)) << "nothing held";
    ASSERT_TRUE(bar.inventory->GrabItemToHand(statue));
    // Swapping the held item for itself counts as a success and leaves the hand as it was.
    EXPECT_TRUE(bar.inventory->SwapHeldItem(statue)) << "the held item itself";
    EXPECT_TRUE(bar.inventory->SwapHeldItem(vase));
    EXPECT_EQ(bar.inventory->GetSelectedItem(), vase);
    // The statue has no item object here, yet it still goes back to the location state when the
    // vase takes its place.
    EXPECT_EQ(statue->GetObjectState(), CItem::kInLocation);
    auto key = bar.MakeItem("Key");
    // A key is collectable, and this exchange takes static items only, so the vase stays in the
    // hand.
    EXPECT_FALSE(bar.inventory->SwapHeldItem(key)) << "an inventory item";
}

TEST(Inventory, WhileAnItemIsHeldOnlyWhatItCanBeUsedOnTakesInput)
{
    SBar bar(1, 1);
    auto statue = bar.MakeItem("Statue");
    statue->SetCollectable(false);
    auto button = bar.h.Make<CWidget>("Button");
    auto door = bar.h.Make<CActiveElement>("Door");
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    ASSERT_NE(manager, nullptr);
    IActiveWidgetsFilter* filter = manager->GetActiveWidgetsFilter();
    ASSERT_TRUE(bar.inventory->GrabItemToHand(statue));
    EXPECT_FALSE(filter->IsWidgetAllowed(button.get()));
    // An active element can be the target of a use, so it stays open to input while the plain
    // widget is shut out.
    EXPECT_TRUE(filter->IsWidgetAllowed(door.get()));
    // Slots stay allowed too, even for a statue that did not come from one.
    EXPECT_TRUE(filter->IsWidgetAllowed(bar.slots[0].get()));
    bar.inventory->DropSelectedItem(true, false);
    EXPECT_TRUE(filter->IsWidgetAllowed(button.get()));
}

TEST(Inventory, AHeldItemIsHeldAgainAfterAGameIsLoaded)
{
    std::shared_ptr<IStream> memory = MemoryStream::Create("save game");
    {
        // The scope ends the saved game completely. The loaded hierarchy brings its own inventory,
        // which could not register while this one existed.
        SBar bar(2, 2);
        bar.Collect("Key");
        auto coin = bar.Collect("Coin");
        // The coin is taken and the key left in its slot, so the load has to restore one held item
        // and one that is not.
        bar.inventory->SelectItem(coin);
        bar.h->SaveToStream(StreamWriter::Create(memory, false));
        bar.h->Finalize();
    }
    // Writing has left the stream at its end, and the reader must begin at the start of the saved
    // data.
    ASSERT_TRUE(memory->Seek(0, SEEK_ORIGIN_BEGIN));
    SGameHierarchy loaded;
    loaded->LoadBinary(StreamReader::Create(memory, false), true, nullptr);
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->GetSelectedItem(), nullptr) << "the hand is not saved";
    // Loading alone leaves the hand empty. The coin is taken up again on entering the location,
    // once the objects it needs are all loaded.
    loaded->EnterLocation();
    std::shared_ptr<CItem> coin = FindObjectNamed<CItem>(*loaded.m_Hierarchy, "Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(inventory->GetSelectedItem(), coin);
    // The source slot is restored with the item, so a later drop knows where the coin belongs.
    EXPECT_EQ(inventory->GetSourceSlot(), coin->GetOwnerInventorySlot());
    EXPECT_EQ(FindObjectNamed<CItem>(*loaded.m_Hierarchy, "Key")->GetObjectState(), CItem::kInInventory);
}

TEST(Inventory, FastForwardLetsTheHeldItemGoWithItsFlight)
{
    SBar bar(1, 1);
    auto key = bar.Collect("Key");
    bar.inventory->SelectItem(key);
    float remaining = 0.0f;
    // No flight is running here. Holding an item is enough to count as animating, which gives fast
    // forward something to finish.
    EXPECT_TRUE(bar.inventory->IsAnimating(remaining));
    bar.inventory->FastForward();
    EXPECT_EQ(bar.inventory->GetSelectedItem(), nullptr);
    // The state says the key is back in the bar although its flight has just begun, so code that
    // needs the arrival has to ask IsFlying.
    EXPECT_EQ(key->GetObjectState(), CItem::kInInventory);
    EXPECT_TRUE(key->IsFlying()) << "not instantly: the drop flight runs";
}

TEST(Inventory, TheBarStaysUpWhileAnItemIsTakenOrInFlight)
{
    SBar bar(2, 2);
    auto key = bar.Collect("Key");
    EXPECT_TRUE(bar.inventory->CanAutoHide());
    bar.inventory->SelectItem(key);
    EXPECT_FALSE(bar.inventory->CanAutoHide()) << "an item taken from a slot is held";
    // With the first argument false the key flies back. The hand is empty at once, and it is the
    // busy slot that now keeps the bar up.
    bar.inventory->DropSelectedItem(false, false);
    EXPECT_TRUE(bar.inventory->IsAnySlotBusy()) << "the drop flight runs";
    EXPECT_FALSE(bar.inventory->CanAutoHide());
    for (int frame = 0; frame < 100 && key->IsFlying(); ++frame)
        bar.h->Update(0.05f);
    EXPECT_TRUE(bar.inventory->CanAutoHide());
    bar.inventory->ShowItemHint(key);
    // The test does not set this field, so 3 seconds is its default. The bar is held open by this
    // time alone, as nothing is held or flying any more.
    EXPECT_FLOAT_EQ(bar.inventory->GetKeepOpenTime(), 3.0f) << "\"Inv Up Time After Hint\"";
    EXPECT_FALSE(bar.inventory->CanAutoHide());
}

TEST(Inventory, DetachingAnItemForABoxMakesItABoxItem)
{
    SBar bar(2, 2);
    auto key = bar.Collect("Key");
    bar.inventory->SelectItem(key);
    // Detaching takes the item out of its slot and makes it static, but does not take it out of
    // the hand.
    EXPECT_TRUE(bar.inventory->DetachItemFromInventory(key));
    EXPECT_FALSE(key->IsCollectable());
    EXPECT_EQ(key->GetOwnerSlot(), nullptr);
    EXPECT_EQ(key->GetObjectState(), CItem::kInHand);
    EXPECT_FALSE(bar.inventory->DetachItemFromInventory(nullptr));
    std::vector<std::shared_ptr<CItem>> items;
    bar.inventory->GetItems(items);
    // No slot contains the key any longer, so it can be listed only because the hand is counted as
    // well.
    EXPECT_EQ(items, std::vector<std::shared_ptr<CItem>>{key}) << "a held static item counts";
}

TEST(Inventory, TheCountGlyphsAreGatheredWithTheLabelFont)
{
    SBar bar(1, 1);
    Edit(*bar.inventory, "Item Label.Font", "Digits");
    std::vector<std::pair<std::string, std::string>> texts;
    bar.inventory->GatherFontTexts(texts);
    ASSERT_FALSE(texts.empty());
    // The last entry is checked because other texts may be gathered ahead of it. The glyphs are
    // those a count label can need: digits, slash, minus and space.
    EXPECT_EQ(texts.back(), (std::pair<std::string, std::string>{"Digits", "01234567890/- "}));
    std::vector<std::string> fonts;
    bar.inventory->GetTextFontName("Item Count Charset", 0, fonts, "");
    EXPECT_EQ(fonts, std::vector<std::string>{"Digits"});
}

TEST(Inventory, TheCollectShortcutNeedsCheatMode)
{
    SBar bar(2, 2);
    auto key = bar.MakeItem("Key");
    auto use = bar.h.Make<CUseItemAction>("Use");
    Edit(*use, "Target", Ref(*key));
    // A precondition and not the thing tested: with a cheat profile active the checks below would
    // prove nothing.
    ASSERT_FALSE(CProfileManager::IsCheatProfileActive());
    bar.inventory->DebugCollectItems();
    // Both ways in are tried, the inventory's shortcut and the item's own call, and the key must
    // stay in the location after both.
    key->CollectByCheat();
    EXPECT_EQ(key->GetObjectState(), CItem::kInLocation);
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// The fuzzers' seed of nonsense values, loaded, entered and run for a while: nothing may move to a value
// that is not a number or stay in motion for ever.
TEST(Inventory, ContentOfNonsenseValuesLoadsAndRunsToRest)
{
    SGameHierarchy h;
    h->LoadHierarchyFromNode(ParseXmlText(Fuzz::InventoryXmlSeed()), true, nullptr);
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    ASSERT_NE(inventory, nullptr);
    h->EnterLocation();
    // Opening and sliding are set going on purpose, so the checks below look at motion that has
    // started and not at a bar that was still from the outset.
    inventory->TimedOpen();
    inventory->SlideForward();
    // 30 frames of 0.05 make 1.5 seconds, by which time the slide must have ended.
    for (int frame = 0; frame < 30; ++frame)
        h->Update(0.05f);
    EXPECT_FALSE(inventory->IsAnySlotSliding());
    // isfinite refuses infinities as well as NaN, either of which a division by a zero size or
    // time could produce.
    for (const std::shared_ptr<CSlotBase>& slot : inventory->GetSlots())
        EXPECT_TRUE(std::isfinite(slot->GetPosition().x)) << slot->GetName();
    EXPECT_TRUE(std::isfinite(inventory->GetOpenProgress()));
    auto flight = FindObjectNamed<CObjectFlightAction>(*h.m_Hierarchy, "Flight");
    // A seed without this flight passes, since the check is about a flight that does not end, not
    // about its presence.
    EXPECT_TRUE(!flight || !flight->IsFlying()) << "a flight of no speed ends";
}
} // namespace Tovra::Test

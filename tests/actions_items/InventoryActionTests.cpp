// Giving, using, returning and removing items of the first item system, boxes, and the bar's locks,
// freezing and auto hiding, driven by actions.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CInventoryActions.h"
#include "core/Source/GameObjects/HUD/CNewObjectPanel.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CInventorySlot.h"
#include "core/Source/GameObjects/Inventory/CItemBox.h"
#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/Widgets/CLabel.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// The player's files go to the test's own folder, as in every program of the action tests.
const auto* const g_ItemActionsEnvironment = AddGameEnvironment({.m_ScratchUserData = true});
} // namespace

namespace
{
// An inventory with two slots, held-item candidates and an owner with an "OnUse" list.
struct SInventoryScene
{
    // The order of these members matters: they are initialised from top to bottom, so the
    // hierarchy must exist before anything is made in it, and the inventory before the slots that
    // name it as their parent.
    SActionsHierarchy h;
    std::shared_ptr<CInventory> inventory = h.Make<CInventory>("Inventory");
    std::shared_ptr<CInventorySlot> first = h.Make<CInventorySlot>("First", inventory);
    std::shared_ptr<CInventorySlot> second = h.Make<CInventorySlot>("Second", inventory);
    // The two items are made without a parent and so lie in no slot. The tests expect them to be
    // in the location until something collects them.
    std::shared_ptr<CItem> key = h.Make<CItem>("Key");
    std::shared_ptr<CItem> coin = h.Make<CItem>("Coin");
    std::shared_ptr<CGameObject> door = h.Make<CGameObject>("Door");

    // Moves the second slot 80 units aside, so the two slots do not share one position.
    SInventoryScene() { second->SetPosition(vec2{80.0f, 0.0f}); }

    // The item in a slot and in the hand.
    void Hold(const std::shared_ptr<CItem>& item)
    {
        // An item already in a slot stays there. Otherwise it goes to the first slot, or to the
        // second if the first is taken. There is no case for two full slots, so a test should put
        // no more than two items into this bar.
        if (!item->GetOwnerInventorySlot())
            (first->GetItem() ? second : first)->PutItem(item);
        // Selecting comes after the item has its slot. From here on GetSelectedItem returns it and
        // its state is kInHand.
        inventory->SelectItem(item);
    }
};

// The text form in which the fields "Target", "Item", "ItemBox" and the panel links name an
// object.
std::string Ref(const CRttiClass& object)
{
    return GuidText(object);
}
} // namespace

TEST(AddItemAction, RequestFlagsFollowTheFieldsAndTheItem)
{
    struct SCase
    {
        bool instant;
        bool cursor;
        bool collectable;
        const char* texture;
        uint32_t flags;
    };
    // The flags add up. Instant gives 0x02 and cursor 0x04, so both give 0x06. A collectable item
    // with neither gets 0x08 instead, and a static one gets nothing. A texture adds 0x10, so the
    // last row is 0x08 + 0x10 = 0x18. The sixth row shows that a static item does not suppress the
    // instant flag.
    const SCase cases[] = {
        {true, false, true, "", 0x02},
        {false, true, true, "", 0x04},
        {true, true, true, "", 0x06},
        {false, false, true, "", 0x08},
        {false, false, false, "", 0x00},
        {true, false, false, "", 0x02},
        {false, false, true, "glow.png", 0x18},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.flags));
        SActionsHierarchy h;
        // Both objects come from content text, so the fields also pass through loading. The loaded
        // target is only a placeholder: the coin's own GUID can be read once it exists, and the
        // edit further down then points the action at it.
        h.Load(Obj("Coin", "CItem", Prop("Collectable", c.collectable ? "1" : "0")) +
               Obj("Add", "CAddItemAction",
                   Prop("Target", "4321:39:0:0:0:0:0:0:0:0:0") + Prop("Instant Collect", c.instant ? "1" : "0") +
                       Prop("Collect From Cursor Position", c.cursor ? "1" : "0") +
                       Prop("Custom Pick Tetxure", c.texture)));
        auto coin = FindObjectNamed<CItem>(*h.m_Hierarchy, "Coin");
        auto add = FindObjectNamed<CAddItemAction>(*h.m_Hierarchy, "Add");
        ASSERT_NE(coin, nullptr);
        ASSERT_NE(add, nullptr);
        EditFieldText(*add, "Target", Ref(*coin));
        SItemPickInfo request;
        // Only fills in the request; nothing is given to the player. The source stays null because
        // the target is the item itself and not an object that stands for it.
        add->BuildAddRequest(request);
        EXPECT_EQ(request.flags, c.flags);
        EXPECT_EQ(request.texture, c.texture);
        EXPECT_EQ(request.source, nullptr);
    }
}

TEST(AddItemAction, RequestIsLeftAloneForATargetThatIsNoItem)
{
    SActionsHierarchy h;
    auto object = h.Make<CItemObject>("Vase");
    auto add = h.Make<CAddItemAction>("Add");
    EditFieldText(*add, "Target", Ref(*object));
    EditFieldText(*add, "Instant Collect", "1");
    SItemPickInfo request;
    // A value that none of the rows above produces, so it survives only if the call does not write
    // the flags. "Instant Collect" is switched on to give the call something it could have
    // written.
    request.flags = 0x40;
    add->BuildAddRequest(request);
    EXPECT_EQ(request.flags, 0x40u);
}

TEST(AddItemAction, GivesItemsAndItemObjectsAsTheirKindSays)
{
    SInventoryScene s;
    auto panel = s.h.Make<CNewObjectPanel>("NewObject");
    auto slot = s.h.Make<CPanel>("Slot", panel);
    // Two links are needed for the presentation: the panel has to know its slot and the inventory
    // has to know the panel.
    EditFieldText(*panel, "Item slot", Ref(*slot));
    EditFieldText(*s.inventory, "Item panel", Ref(*panel));
    auto add = s.h.Make<CAddItemAction>("Add");

    // An ordinary add presents a collectable item first; it reaches the bar from the panel.
    EditFieldText(*add, "Target", Ref(*s.key));
    // True means that the add was accepted, not that the item is in the bar: the key is on the
    // panel while its state still says kInLocation.
    EXPECT_TRUE(add->FireAction());
    EXPECT_EQ(panel->GetPresentedItem(), s.key);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(s.key->GetObjectState(), CItem::kInLocation);

    // An instant add runs the flight's two ends back to back.
    auto start = s.h.Probe(s.coin, "OnFlightStart");
    // The probes are attached before the firing, since both ends of the flight happen inside that
    // one call.
    auto end = s.h.Probe(s.coin, "OnFlightEnd");
    EditFieldText(*add, "Target", Ref(*s.coin));
    EditFieldText(*add, "Instant Collect", "1");
    EXPECT_TRUE(add->FireAction());
    EXPECT_EQ(start->m_Fired, 1);
    EXPECT_EQ(end->m_Fired, 1);
    EXPECT_EQ(s.coin->GetObjectState(), CItem::kInInventory);
    EXPECT_EQ(s.coin->GetInstancesCollected(), 1);
    // The key is still on the panel and takes up no slot, so the coin gets the first one.
    EXPECT_EQ(s.first->GetItem(), s.coin);

    // A static item is refused and given nothing.
    auto statue = s.h.Make<CItem>("Statue");
    // The refusal concerns the firing only. The question about progress is answered from the kind
    // of target and stays true for the same item.
    statue->SetCollectable(false);
    EditFieldText(*add, "Target", Ref(*statue));
    EXPECT_FALSE(add->FireAction());
    EXPECT_EQ(statue->GetObjectState(), CItem::kInLocation);
    EXPECT_TRUE(add->IsGameProgressionAction()) << "the collectable flag is not looked at";

    // An item object without an item is asked to pick up and has nothing to give.
    auto empty = s.h.Make<CItemObject>("Empty");
    // Here the answer true goes with no effect at all: "OnPickup" does not fire and the object
    // still takes input.
    auto pickup = s.h.Probe(empty, "OnPickup");
    EditFieldText(*add, "Target", Ref(*empty));
    EXPECT_TRUE(add->FireAction());
    EXPECT_EQ(pickup->m_Fired, 0);
    EXPECT_FALSE(empty->IsNoInput());

    // An item object standing for a static item is refused before it picks anything up.
    auto plinth = s.h.Make<CItemObject>("Plinth");
    // The same refused item, now reached through an object. The probe shows the order of the
    // checks: the item is looked at first, so "OnPickup" has not fired by the time the answer is
    // false.
    plinth->SetItem(statue);
    auto plinthPickup = s.h.Probe(plinth, "OnPickup");
    EditFieldText(*add, "Target", Ref(*plinth));
    EXPECT_FALSE(add->FireAction());
    EXPECT_EQ(plinthPickup->m_Fired, 0);

    // Another class, or nothing: no item, no progress.
    EditFieldText(*add, "Target", Ref(*s.door));
    // A game object is a valid target reference but neither an item nor an item object, so nothing
    // can be given.
    EXPECT_FALSE(add->FireAction());
    EditFieldText(*add, "Target", "0:0:0:0:0:0:0:0:0:0:0");
    EXPECT_FALSE(add->FireAction());
    EXPECT_FALSE(add->IsGameProgressionAction());
}

TEST(AddItemAction, ItemObjectGivesItsItemFromItselfAndOnlyTakesBackItsOwnWhileOneIsHeld)
{
    SInventoryScene s;
    auto vase = s.h.Make<CItemObject>("Vase");
    vase->SetItem(s.coin);
    auto pickup = s.h.Probe(vase, "OnPickup");
    auto add = s.h.Make<CAddItemAction>("Add");
    EditFieldText(*add, "Target", Ref(*vase));

    // The key goes to the first slot and into the hand. The add then answers true although the
    // coin stays where it is, so a caller cannot take the answer as proof that the item was given.
    s.Hold(s.key);
    EXPECT_TRUE(add->FireAction());
    EXPECT_EQ(pickup->m_Fired, 0) << "another item is held: nothing picked up";
    EXPECT_EQ(s.coin->GetObjectState(), CItem::kInLocation);
    EXPECT_EQ(s.inventory->GetSelectedItem(), s.key);

    // Empties the hand, which is all that changes between the two firings. The key returns to the
    // first slot, and that is why the coin is expected in the second.
    s.inventory->DropSelectedItem(true, false);
    EXPECT_TRUE(add->FireAction());
    EXPECT_EQ(pickup->m_Fired, 1);
    // This scene has no panel linked to the inventory, so the coin reaches the bar within the
    // firing even though "Instant Collect" is not set.
    EXPECT_EQ(s.coin->GetObjectState(), CItem::kInInventory);
    EXPECT_EQ(s.coin->GetOwnerInventorySlot(), s.second);
    EXPECT_TRUE(vase->IsNoInput()) << "the object fades out";
}

TEST(AddItemAction, GathersTheItemNameWithTheNewObjectPanelsFont)
{
    SInventoryScene s;
    auto add = s.h.Make<CAddItemAction>("Add");
    EditFieldText(*add, "Target", Ref(*s.key));
    EditFieldText(*s.key, "Item name", "Brass key");
    std::vector<std::pair<std::string, std::string>> texts;
    // The font is found along a chain from the inventory to its panel and on to the panel's label.
    // Each step below adds one link, and a missing one leaves the list as it was.
    add->GatherFontTexts(texts);
    EXPECT_TRUE(texts.empty()) << "no panel";

    auto panel = s.h.Make<CNewObjectPanel>("NewObject");
    EditFieldText(*s.inventory, "Item panel", Ref(*panel));
    add->GatherFontTexts(texts);
    EXPECT_TRUE(texts.empty()) << "a panel without a label";

    auto label = s.h.Make<CLabel>("Caption", panel);
    EditFieldText(*label, "Font Name", "serif");
    EditFieldText(*panel, "Item name label", Ref(*label));
    // The third call on the same list is the first to add anything, so the size is 1. The pair
    // holds the font name first and the text to be drawn second.
    add->GatherFontTexts(texts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].first, label->GetFontName());
    EXPECT_EQ(texts[0].second, "Brass key");
}

TEST(UseItemAction, NoTargetIsLoggedAndAnotherHeldItemFiresNothing)
{
    SInventoryScene s;
    // Declared after the scene and so destroyed before it: the dry-run state is reset while the
    // scene still exists.
    SDryRunReset dry;
    auto use = s.h.Make<CUseItemAction>("Use", s.door);
    auto probe = s.h.Probe(use, "Actions");
    {
        // The block limits the capture to this one firing. An action without a target is the only
        // use in this test that logs an error.
        CCapturedLog log;
        EXPECT_FALSE(use->FireAction());
        EXPECT_TRUE(log.HasLine(use->GetPath() + ": There is no target set for CUseItemAction"));
        EXPECT_EQ(log.CountLetter('e'), 1);
    }
    EditFieldText(*use, "Target", Ref(*s.key));
    // The action wants the key while the coin is in the hand. It refuses, and for as long as that
    // lasts it does not count as progress.
    s.Hold(s.coin);
    EXPECT_FALSE(use->FireAction());
    EXPECT_FALSE(use->IsGameProgressionAction());
    {
        // The dry run lasts until the end of the block. It has to refuse like the real firing;
        // otherwise the action would be reported as possible progress with the wrong item in the
        // hand.
        CActionLogic::CFakeFireScope fake;
        CCapturedLog log;
        EXPECT_FALSE(use->FireAction());
        EXPECT_FALSE(CActionLogic::WasGameProgressionActionFired());
        EXPECT_EQ(log.CountLetter('e'), 0);
    }
    s.inventory->DropSelectedItem(true, false);
    EXPECT_FALSE(use->FireAction()) << "nothing held";
    // The probe has counted since the start, so these two lines cover all the firings above: with
    // no target, with the wrong item, in the dry run and with an empty hand.
    EXPECT_EQ(probe->m_Fired, 0);
    EXPECT_EQ(probe->m_DryRuns, 0);
    EXPECT_EQ(s.coin->GetObjectState(), CItem::kInInventory);
}

TEST(UseItemAction, UsesUpReturnsOrKeepsTheHeldItem)
{
    struct SCase
    {
        int action;
        bool deactivate;
        int state;
        bool held;
        bool ownerNoInput;
    };
    // The field "Action" decides what becomes of the item: 0 uses it up, 1 sends it back to the
    // inventory and 2 leaves it in the hand. "Deactivate Owner" is set only in the second row, so
    // the door losing its input there comes from that field.
    const SCase cases[] = {
        {0, false, CItem::kUsedUp, false, false},
        {1, true, CItem::kInInventory, false, true},
        {2, false, CItem::kInHand, true, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.action);
        // A fresh scene for each row, since the first one uses the key up.
        SInventoryScene s;
        auto use = s.h.Make<CUseItemAction>("Use", s.door);
        auto probe = s.h.Probe(use, "Actions");
        EditFieldText(*use, "Target", Ref(*s.key));
        EditFieldText(*use, "Action", std::to_string(c.action));
        EditFieldText(*use, "Deactivate Owner", c.deactivate ? "1" : "0");
        s.Hold(s.key);
        // Has to be asked before the firing. The answer depends on the wanted item being in the
        // hand, and in two of the three rows it is no longer there afterwards.
        EXPECT_TRUE(use->IsGameProgressionAction());
        EXPECT_TRUE(use->FireAction());
        EXPECT_EQ(probe->m_Fired, 1);
        EXPECT_EQ(s.key->GetObjectState(), c.state);
        EXPECT_EQ(s.inventory->GetSelectedItem() == s.key, c.held);
        EXPECT_EQ(s.door->IsNoInput(), c.ownerNoInput);
    }
}

TEST(UseItemAction, DryRunFiresItsListWithoutTouchingTheItem)
{
    SInventoryScene s;
    SDryRunReset dry;
    auto use = s.h.Make<CUseItemAction>("Use", s.door);
    auto probe = s.h.Probe(use, "Actions");
    EditFieldText(*use, "Target", Ref(*s.key));
    // Set so that there is something to hold back: a real firing with this field would take the
    // door's input.
    EditFieldText(*use, "Deactivate Owner", "1");
    s.Hold(s.key);
    {
        CActionLogic::CFakeFireScope fake;
        // Calls the dry-run step directly instead of going through FireAction. The probe counts
        // dry runs apart from real firings, so it shows that the list was passed through and that
        // its actions were not carried out.
        EXPECT_TRUE(use->DoFakeFireAction());
    }
    EXPECT_EQ(probe->m_DryRuns, 1);
    EXPECT_EQ(probe->m_Fired, 0);
    EXPECT_EQ(s.inventory->GetSelectedItem(), s.key);
    EXPECT_FALSE(s.door->IsNoInput());
}

TEST(DropAndDestroyItemActions, EmptyTargetMeansTheHeldItem)
{
    SInventoryScene s;
    auto drop = s.h.Make<CDropItemAction>("Drop");
    auto destroy = s.h.Make<CDestroyItemAction>("Destroy");
    auto dropped = s.h.Probe(s.key, "OnItemDrop");

    // With no target and no item in the hand there is nothing to act on, and both actions answer
    // false.
    EXPECT_FALSE(drop->FireAction()) << "nothing held";
    EXPECT_FALSE(destroy->FireAction()) << "nothing held";

    s.Hold(s.key);
    EditFieldText(*drop, "Target", Ref(*s.coin));
    // A named target is a condition here: the held key is not the coin, so nothing is dropped.
    // Clearing the field below makes the same action drop whatever is held.
    EXPECT_FALSE(drop->FireAction()) << "another item is named";
    EXPECT_EQ(s.inventory->GetSelectedItem(), s.key);
    EditFieldText(*drop, "Target", "0:0:0:0:0:0:0:0:0:0:0");
    EXPECT_TRUE(drop->FireAction());
    EXPECT_EQ(dropped->m_Fired, 1);
    EXPECT_EQ(s.inventory->GetSelectedItem(), nullptr);
    // Dropping puts the item back into the bar and not into the location.
    EXPECT_EQ(s.key->GetObjectState(), CItem::kInInventory);

    s.Hold(s.coin);
    // The target of this action was never set, so it takes the held coin. Besides the state, the
    // coin must lose its slot, or the bar would go on holding an item that is used up.
    EXPECT_TRUE(destroy->FireAction());
    EXPECT_EQ(s.coin->GetObjectState(), CItem::kUsedUp);
    EXPECT_EQ(s.coin->GetOwnerSlot(), nullptr);
    EXPECT_EQ(s.inventory->GetSelectedItem(), nullptr);
}

TEST(DropAndDestroyItemActions, DestroyingANamedItemThatIsGoneStillSucceeds)
{
    SInventoryScene s;
    auto destroy = s.h.Make<CDestroyItemAction>("Destroy");
    auto doomed = s.h.Make<CItem>("Doomed");
    EditFieldText(*destroy, "Target", Ref(*doomed));
    s.Hold(s.key);
    // The field still holds the GUID of the lost item. That is not the same as an empty target: if
    // it were treated as one, the held key would be destroyed here.
    s.h->DestroyObject(doomed->GetGuid());
    EXPECT_TRUE(destroy->FireAction());
    EXPECT_EQ(s.inventory->GetSelectedItem(), s.key) << "the held item is not the named one";
    EXPECT_EQ(s.key->GetObjectState(), CItem::kInHand);
}

TEST(InsertItemToBox, AnswersAsTheBoxDoes)
{
    SInventoryScene s;
    auto box = s.h.Make<CItemBox>("Box");
    auto other = s.h.Make<CItemBox>("OtherBox");
    // This box has a pattern for its good item, the other box has a plain item pattern. The two
    // fields lead to different events, as the probes below show.
    EditFieldText(*box, "Good Item Pattern Name", "Key");
    EditFieldText(*other, "Item Pattern Name", "Coin");
    auto good = s.h.Probe(box, "Good Item Inserted");
    auto inserted = s.h.Probe(box, "Item Inserted");
    auto unfit = s.h.Probe(box, "Unfit Item Clicked");
    auto insert = s.h.Make<CInsertItemToBox>("Insert");
    EXPECT_FALSE(insert->FireAction()) << "nothing named";

    EditFieldText(*insert, "ItemBox", Ref(*box));
    EditFieldText(*insert, "Item", Ref(*s.coin));
    // The coin does not match the box's pattern. The action passes the refusal on as false, and
    // the box fires its list for unfit items.
    EXPECT_FALSE(insert->FireAction());
    EXPECT_EQ(unfit->m_Fired, 1);
    EXPECT_EQ(box->GetItem(), nullptr);

    s.Hold(s.key);
    EditFieldText(*box, "Fix Double Insert", "1");
    EditFieldText(*insert, "Item", Ref(*s.key));
    // The good item fires both lists, the one for good items and the general one.
    EXPECT_TRUE(insert->FireAction());
    EXPECT_EQ(good->m_Fired, 1);
    EXPECT_EQ(inserted->m_Fired, 1);
    EXPECT_EQ(box->GetItem(), s.key);
    EXPECT_EQ(s.inventory->GetSelectedItem(), nullptr) << "taken from the hand";
    EXPECT_FALSE(s.key->IsCollectable()) << "a box item now";

    CCapturedLog log;
    // The other box would now accept the key by name. Its refusal can therefore only come from the
    // key already lying in the first box.
    EditFieldText(*other, "Item Pattern Name", "Key");
    EditFieldText(*insert, "ItemBox", Ref(*other));
    EXPECT_FALSE(insert->FireAction());
    EXPECT_TRUE(log.HasLine("Failed to insert item - item is already in other box!"));
    EXPECT_EQ(box->GetItem(), s.key);
    EXPECT_EQ(s.key->GetOwnerSlot(), box) << "the item still belongs to its box";
}

TEST(BlockInventoryAction, ALockBelongsToTheActionThatTookIt)
{
    SInventoryScene s;
    // Starts with the bar fully open, so that closing is a movement that can be seen in the
    // velocity.
    s.inventory->SetOpenProgress(1.0f);
    auto block = s.h.Make<CBlockInventoryAction>("Block");
    auto other = s.h.Make<CBlockInventoryAction>("Unblock");
    EditFieldText(*other, "Block", "0");

    EXPECT_TRUE(block->FireAction());
    EXPECT_TRUE(block->FireAction());
    // The lock is counted per action object, so a second firing of the same action adds nothing.
    // Without that rule the counter would be 2 here and the single unblock at the end would leave
    // the bar hidden.
    EXPECT_EQ(s.inventory->GetHideCounter(), 1) << "one holder, one lock";
    EXPECT_TRUE(s.inventory->IsHidden());
    EXPECT_TRUE(s.inventory->IsMoving());
    EXPECT_LT(s.inventory->GetVelocity(), 0.0f) << "the bar closes";

    // The answer is true although nothing changes, since this action holds no lock of its own.
    EXPECT_TRUE(other->FireAction());
    EXPECT_TRUE(s.inventory->IsHidden()) << "another action's unblock releases nothing";

    // The same object is turned round instead of using a second action, because only the holder
    // can give its lock back. The counter then falls from 1 to 0.
    EditFieldText(*block, "Block", "0");
    EXPECT_TRUE(block->FireAction());
    EXPECT_FALSE(s.inventory->IsHidden());
    EXPECT_EQ(s.inventory->GetHideCounter(), 0);
}

TEST(FreezeAndAutoHidingActions, FreezeFollowsTheBarsRules)
{
    {
    // The scene lives in its own block, so its inventory is gone before the second scene makes
    // another one.
    SInventoryScene s;
    auto freezeIn = s.h.Make<CFreezeInventoryAction>("FreezeIn");
    EditFieldText(*freezeIn, "Freeze", "1");
    EditFieldText(*freezeIn, "As Slided in", "1");
    auto unfreeze = s.h.Make<CFreezeInventoryAction>("Unfreeze");
    auto noAutoHide = s.h.Make<CSetInventoryAutoHidingAction>("NoAutoHide");
    EditFieldText(*noAutoHide, "Enable auto hiding", "0");
    auto block = s.h.Make<CBlockInventoryAction>("Block");

    EXPECT_TRUE(freezeIn->FireAction());
    EXPECT_TRUE(s.inventory->IsFrozen());
    EXPECT_GT(s.inventory->GetVelocity(), 0.0f) << "frozen while it opens";
    // Two seconds are enough for the opening to finish. The frozen bar still has to complete this
    // movement.
    s.h->Update(2.0f);
    EXPECT_GE(s.inventory->GetOpenProgress(), 1.0f);
    // This action's "Freeze" was never edited and starts as "0", which makes it the one that
    // unfreezes.
    EXPECT_TRUE(unfreeze->FireAction());
    EXPECT_FALSE(s.inventory->IsFrozen());
    EXPECT_LT(s.inventory->GetVelocity(), 0.0f) << "unfreezing closes the bar";

    block->FireAction();
    // The answer is true even though the lock keeps the bar from freezing, so the state has to be
    // read from the inventory and not from the answer.
    EXPECT_TRUE(freezeIn->FireAction());
    EXPECT_FALSE(s.inventory->IsFrozen()) << "a locked bar ignores freezing";
    }

    SInventoryScene t;
    auto off = t.h.Make<CSetInventoryAutoHidingAction>("Off");
    EditFieldText(*off, "Enable auto hiding", "0");
    EXPECT_TRUE(off->FireAction());
    // Switching auto hiding off has two effects that are checked apart: the bar may no longer be
    // closed, and it starts to open at once.
    EXPECT_FALSE(t.inventory->CanBeClosed());
    EXPECT_TRUE(t.inventory->IsMoving());
    EXPECT_GT(t.inventory->GetVelocity(), 0.0f) << "switching auto hiding off opens the bar";
    auto freeze = t.h.Make<CFreezeInventoryAction>("Freeze");
    EditFieldText(*freeze, "Freeze", "1");
    EXPECT_TRUE(freeze->FireAction());
    EXPECT_FALSE(t.inventory->IsFrozen()) << "a bar that does not hide by itself ignores freezing";
}

// Each action has its own way of coping with a missing inventory. The add answers true and changes
// nothing, the box works as usual, and the others answer false.
TEST(InventoryActions, WithoutAnInventoryOnlyTheBoxWorks)
{
    SActionsHierarchy h;
    auto key = h.Make<CItem>("Key");
    auto box = h.Make<CItemBox>("Box");
    EditFieldText(*box, "Item Pattern Name", "Key");
    auto add = h.Make<CAddItemAction>("Add");
    EditFieldText(*add, "Target", Ref(*key));
    auto use = h.Make<CUseItemAction>("Use");
    EditFieldText(*use, "Target", Ref(*key));
    auto destroy = h.Make<CDestroyItemAction>("Destroy");
    EditFieldText(*destroy, "Target", Ref(*key));
    auto insert = h.Make<CInsertItemToBox>("Insert");
    EditFieldText(*insert, "Item", Ref(*key));
    EditFieldText(*insert, "ItemBox", Ref(*box));

    EXPECT_TRUE(add->FireAction()) << "the item takes the request and finds no inventory";
    EXPECT_EQ(key->GetObjectState(), CItem::kInLocation);
    // Begins after the add, so only the use below is measured. That action has a target, and the
    // error it logs for a missing one must not appear.
    CCapturedLog log;
    EXPECT_FALSE(use->FireAction());
    EXPECT_EQ(log.CountLetter('e'), 0);
    EXPECT_FALSE(use->IsGameProgressionAction());
    // With an inventory, a named item that is lost still gives true. Without one, even an existing
    // item gives false.
    EXPECT_FALSE(destroy->FireAction());
    // None of these has its fields edited, so the loop can make them by name and treat them alike
    // as actions.
    for (const char* name : {"CDropItemAction", "CBlockInventoryAction", "CFreezeInventoryAction",
                             "CSetInventoryAutoHidingAction"})
    {
        SCOPED_TRACE(name);
        auto action = std::static_pointer_cast<CActionLogic>(
            h->CreateObject(std::string(name) + "_1", FindTypeInfo(name), nullptr));
        ASSERT_NE(action, nullptr);
        EXPECT_FALSE(action->FireAction());
    }
    // Comes last because it changes the key: once in the box, the key is no longer the untouched
    // item that the checks above start from.
    EXPECT_TRUE(insert->FireAction());
    EXPECT_EQ(box->GetItem(), key);
}

TEST(InventoryActions, DefaultsAsContentExpectsThem)
{
    SActionsHierarchy h;
    struct SCase
    {
        const char* className;
        const char* field;
        const char* value;
    };
    // The field names are looked up as text and must match the registered spelling, including
    // unusual ones such as "Play inset sound". The values are compared in their text form, so a
    // flag reads "1" or "0".
    const SCase cases[] = {
        {"CInsertItemToBox", "Play inset sound", "1"},
        {"CBlockInventoryAction", "Block", "1"},
        {"CSetInventoryAutoHidingAction", "Enable auto hiding", "1"},
        {"CFreezeInventoryAction", "Freeze", "0"},
        {"CFreezeInventoryAction", "As Slided in", "0"},
        {"CAddItemAction", "Instant Collect", "0"},
        {"CAddItemAction", "Custom Pick Tetxure", ""},
        {"CUseItemAction", "Action", "0"},
        {"CUseItemAction", "Deactivate Owner", "0"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.className) + " " + c.field);
        auto object = h->CreateObject("Default", FindTypeInfo(c.className), nullptr);
        ASSERT_NE(object, nullptr);
        std::string value;
        // Checked for null before use, so a renamed field fails with the class and field named in
        // the trace and does not crash the test.
        std::shared_ptr<IProperty> property = object->GetPropertyByName(c.field);
        ASSERT_NE(property, nullptr);
        // The conversion has to report success first. Otherwise the next line would compare a
        // string that was never filled.
        ASSERT_TRUE(property->ToText(value));
        EXPECT_EQ(value, c.value);
        // Every pass creates its object under the same name "Default", so the old one is removed
        // before the next is made.
        h->DestroyObject(object->GetGuid());
    }
}
} // namespace Tovra::Test

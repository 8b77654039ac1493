// The second item system's inventories: one of each kind, spanned between two anchors, the slot template
// made when content gives none, items put into the first slot that takes them, the slot's gestures, the
// test that moves nothing, and the handlers that hear every slot's events.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/items/ItemsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// A handler that notes what it hears, as "<event> <slot>".
class CNotingInventoryHandler : public CInventoryEventHandler
{
    TV_RTTI_CLASS(CNotingInventoryHandler, CInventoryEventHandler)

public:
    void OnItemWidgetPicked(const Inventory&, const Slot& slot, const Widget&) override
    {
        Note("Picked", slot);
    }
    void OnItemWidgetAnimationEnd(const Inventory&, const Slot& slot, const Widget&) override
    {
        Note("End", slot);
    }
    void OnItemWidgetAnimationStart(const Inventory&, const Slot& slot, const Widget&) override
    {
        Note("Start", slot);
    }
    void OnItemInserted(const Inventory& inventory, const Slot& slot, const Instance&) override
    {
        Note("Inserted", slot);
        m_Inventory = inventory;
    }
    void OnItemTransfered(const Inventory&, const Slot& slot, const Instance&) override
    {
        Note("Transfered", slot);
    }
    void OnItemDestroyed(const Inventory&, const Slot& slot, const Instance&) override
    {
        Note("Destroyed", slot);
    }

    // One list for all events, in the order they arrive, so a test can compare whole sequences; it
    // grows until a test clears it.
    std::vector<std::string> m_Heard;
    Inventory m_Inventory;

private:
    // The inner parentheses matter: they join the space to the name's string first, since a char
    // pointer plus a string literal does not compile. The slot is dereferenced, so it must not be
    // null.
    void Note(const char* event, const Slot& slot) { m_Heard.push_back(event + (" " + slot->GetName())); }
};

TV_RTTI_IMPLEMENT(CNotingInventoryHandler, 0)

bool CNotingInventoryHandler::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

TEST(ItemV2Inventory, OneInventoryOfEachKindAndNoneBeyond)
{
    SItemsScene s;
    EXPECT_EQ(CItemV2Inventory::GetInventory(0), s.inventory);
    // The scene registers an inventory of kind 0 only; the other kinds, and even -1, give null
    // instead of failing.
    EXPECT_EQ(CItemV2Inventory::GetInventory(1), nullptr);
    EXPECT_EQ(CItemV2Inventory::GetInventory(2), nullptr);
    EXPECT_EQ(CItemV2Inventory::GetInventory(3), nullptr);
    EXPECT_EQ(CItemV2Inventory::GetInventory(-1), nullptr);
    // The capture has to exist before the second inventory is made, since the refusal is logged
    // while that happens.
    CCapturedLog log;
    auto second = s.h.Make<CItemV2Inventory>("Pouch");
    EXPECT_TRUE(log.HasLine(
        "Attempt to register second singleton for CItemV2Inventory, current : 'Bag' new : 'Pouch'"));
    EXPECT_EQ(CItemV2Inventory::GetInventory(0), s.inventory);
    // Removing an inventory may clear a place only if that inventory is the one registered there;
    // otherwise destroying 'Pouch' would unregister 'Bag'.
    s.h->DestroyObject(second);
    EXPECT_EQ(CItemV2Inventory::GetInventory(0), s.inventory) << "the refused one leaves the registry alone";
    auto tools = s.h.Make<CToolInventory>("Tools");
    EXPECT_EQ(CItemV2Inventory::GetInventory(2), tools);
    s.h->DestroyObject(s.inventory);
    EXPECT_EQ(CItemV2Inventory::GetInventory(0), nullptr);
}

TEST(ItemV2Inventory, ItSpansTheWholePixelsBetweenItsAnchors)
{
    SGameHierarchy h;
    auto hud = h.Make<CWidget>("Hud");
    auto left = h.Make<CWidget>("Left", hud);
    auto right = h.Make<CWidget>("Right", hud);
    left->SetPosition(vec2{100.0f, 700.0f});
    // The fraction matters: 400.6 - 100 = 300.6, and the width below must come out as 300.
    right->SetPosition(vec2{400.6f, 700.0f});
    auto inventory = h.Make<CItemV2Inventory>("Bag", hud);
    inventory->SetWidth(50.0f);
    inventory->SetPosition(vec2{0.0f, 650.0f});
    inventory->SnapToObjects();
    EXPECT_EQ(inventory->GetWidth(), 50.0f) << "no anchors, no snap";
    EditFieldText(*inventory, "Snap To Object Left", GuidOf(*left));
    EditFieldText(*inventory, "Snap To Object Right", GuidOf(*right));
    inventory->SnapToObjects();
    EXPECT_EQ(inventory->GetWidth(), 300.0f);
    // The position refers to the pivot, so the pivot's x is added to the left anchor's 100 to put
    // the left edge there; y stays as set.
    EXPECT_FLOAT_EQ(inventory->GetPosition().x, inventory->GetPivot().x + 100.0f);
    EXPECT_EQ(inventory->GetPosition().y, 650.0f);
}

TEST(ItemV2Inventory, WithoutATemplateAWhiteSlotTemplateIsMadeOnce)
{
    SItemsScene s;
    std::shared_ptr<CWidget> made = s.inventory->GetSlotTemplate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "_Slot_Template");
    EXPECT_EQ(made->GetParentPtr(), s.inventory.get());
    EXPECT_EQ(made->GetWidth(), 100.0f);
    EXPECT_EQ(made->GetHeight(), 100.0f);
    std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(made);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetTextureName(), "_whiteTex.png");
    // The template is built on the first request and handed out again afterwards; a second build
    // would leave a second child, which the count would show.
    EXPECT_EQ(s.inventory->GetSlotTemplate(), made);
    EXPECT_EQ(ChildrenCalled(*s.inventory, "_Slot_Template"), 1u);

    SItemsScene t;
    auto own = t.h.Make<CWidget>("Cell");
    // With a template named by its identifier, that widget itself is returned and no default takes
    // its place.
    EditFieldText(*t.inventory, "Slot Template", GuidOf(*own));
    EXPECT_EQ(t.inventory->GetSlotTemplate(), own);
}

TEST(ItemV2Inventory, ItemsGoIntoTheFirstSlotThatTakesThem)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    auto key = s.Definition("Key");
    std::shared_ptr<CItemV2Instance> theLamp = lamp->CreateInstance();
    EXPECT_TRUE(s.inventory->CanInsertItemInstance(theLamp));
    EXPECT_EQ(theLamp->GetOwner(), nullptr) << "the test moves nothing";
    // With false the item is in its slot, with its widget, as soon as the call returns, so no
    // Update is needed.
    ASSERT_TRUE(s.inventory->PickItemInstance(theLamp, false));
    EXPECT_EQ(s.slots[0]->GetItemInstance(), theLamp);
    std::shared_ptr<CItemV2Widget> widget = s.slots[0]->GetItemWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_FALSE(widget->AllowsClick()) << "in a slot it is dragged and grabbed, not tapped";
    EXPECT_TRUE(widget->AllowsDrag());
    EXPECT_TRUE(widget->AllowsGrab());

    // Picking an item the inventory already holds counts as success but must not fill a second
    // slot: slot 1 stays empty for the key.
    EXPECT_TRUE(s.inventory->PickItemInstance(theLamp, false)) << "already in: asked back";
    EXPECT_TRUE(theLamp->IsDropBackRequested());
    EXPECT_EQ(s.slots[1]->GetItemInstance(), nullptr);

    auto shelf = s.Holding("Shelf", key);
    std::shared_ptr<CItemV2Instance> theKey = shelf->GetItemInstance();
    // An item held elsewhere is moved, not copied: slot 1 gets the same instance and the shelf is
    // left empty.
    ASSERT_TRUE(s.inventory->PickItemInstance(theKey, false));
    EXPECT_EQ(s.slots[1]->GetItemInstance(), theKey) << "taken from its owner";
    EXPECT_EQ(shelf->GetItemInstance(), nullptr);
    EXPECT_EQ(s.inventory->FindSlotByDefinition(key), s.slots[1]);
    EXPECT_EQ(s.inventory->FindSlotByDefinition(s.Definition("Coin")), nullptr);
    std::vector<std::shared_ptr<CItemV2Instance>> held;
    EXPECT_TRUE(s.inventory->CollectItemInstances(held));
    EXPECT_EQ(held, (std::vector<std::shared_ptr<CItemV2Instance>>{theLamp, theKey}));

    // Both slots of the scene are taken by now, so a second lamp instance finds no place, and the
    // trial and the real pick agree.
    std::shared_ptr<CItemV2Instance> third = lamp->CreateInstance();
    EXPECT_FALSE(s.inventory->CanInsertItemInstance(third)) << "full";
    EXPECT_FALSE(s.inventory->PickItemInstance(third, false));
    EXPECT_FALSE(s.inventory->PickItemInstance(nullptr, false));
}

TEST(ItemV2Inventory, ALockedOrUnreadyInventoryTakesNothing)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    std::shared_ptr<CItemV2Instance> theLamp = lamp->CreateInstance();
    s.inventory->SetLocked(true);
    EXPECT_FALSE(s.inventory->CanInsertItemInstance(theLamp));
    EXPECT_FALSE(s.inventory->PickItemInstance(theLamp, false));
    s.inventory->SetLocked(false);
    // The lock is lifted first, so this refusal comes from the missing initialization alone.
    s.inventory->SetInitialized(false);
    EXPECT_FALSE(s.inventory->PickItemInstance(theLamp, false));
    EXPECT_EQ(s.inventory->FindSlotByDefinition(lamp), nullptr);
    s.inventory->SetInitialized(true);
    // The same instance is used throughout: the refused picks must leave it free and the slots
    // empty, so it now lands in slot 0.
    EXPECT_TRUE(s.inventory->PickItemInstance(theLamp, false));
    EXPECT_EQ(s.inventory->FindSlotByDefinition(lamp), s.slots[0]);
}

TEST(ItemV2Inventory, TheHandlersHearTheSlotsEventsInOrder)
{
    SItemsScene s;
    auto first = s.h.Make<CNotingInventoryHandler>("First");
    auto second = s.h.Make<CNotingInventoryHandler>("Second");
    std::shared_ptr<IProperty> list = s.inventory->FindProperty("Event Handlers List", "");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->InsertElementId(0, first->GetGuid()));
    // A fresh identifier that belongs to no object stands between the two real ones, so a lookup
    // that stopped at the first miss would lose the second handler.
    EXPECT_TRUE(list->InsertElementId(1, NewNiloGuid()));
    EXPECT_TRUE(list->InsertElementId(2, second->GetGuid()));
    // The handlers are taken from the list on loading, so the list has to be filled before this
    // call.
    s.inventory->OnLoad();
    ASSERT_EQ(s.inventory->GetHandlers().size(), 2u) << "a dangling entry is skipped";

    auto lamp = s.Definition("Lamp");
    std::shared_ptr<CItemV2Instance> theLamp = lamp->CreateInstance();
    ASSERT_TRUE(s.inventory->PickItemInstance(theLamp, false));
    // The insert is reported between the start and the end of the animation, even though all three
    // arrive within the one call.
    const std::vector<std::string> insert{"Start Slot0", "Inserted Slot0", "End Slot0"};
    EXPECT_EQ(first->m_Heard, insert);
    EXPECT_EQ(second->m_Heard, insert);
    EXPECT_EQ(first->m_Inventory, s.inventory);

    first->m_Heard.clear();
    ASSERT_TRUE(s.slots[0]->TransferInstanceTo(theLamp, s.slots[1], false, false));
    // The receiving slot reports its whole insert before the giving slot reports the transfer, so
    // a handler hears of the item in Slot1 before it is told that Slot0 gave it up.
    EXPECT_EQ(first->m_Heard,
              (std::vector<std::string>{"Start Slot1", "Inserted Slot1", "End Slot1", "Transfered Slot0"}));
    first->m_Heard.clear();
    // The item sits in Slot1 after the transfer, so that slot reports the destruction.
    CItemV2Instance::DestroyInstance(theLamp);
    EXPECT_EQ(first->m_Heard, std::vector<std::string>{"Destroyed Slot1"});
}
} // namespace Tovra::Test

// Owners of the second item system's instances: the events of an insert in their order, a silent swap, a
// transfer that the target refuses, the pick-up that hands out its count and fades, the live instances of
// a definition, a redefinition that keeps the item, and an instance's own use.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/Items/CItemV2.h"
#include "tests/items/ItemsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// An owner that refuses every insert while told to, to stand for a target that will not take the item.
class CRefusingItemOwner : public CItemV2Owner
{
    // The macro has to declare RegisterMembers for this class, since the body further down has no
    // other declaration to match.
    TV_RTTI_CLASS(CRefusingItemOwner, CItemV2Owner)

public:
    // The refusal is decided before the base class runs, so a refused insert changes nothing in
    // this owner and simply answers false.
    bool InsertInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate) override
    {
        // With m_Refuse off nothing is refused. With it on and no m_Refused, everything is, even a
        // null instance. With m_Refused set to a key definition, a key is refused, while a lamp or
        // a null instance goes on to the base class.
        const bool refused = m_Refuse && (!m_Refused || (instance && instance->GetDefinition() == m_Refused));
        return !refused && CItemV2Owner::InsertInstance(instance, animate);
    }
    // Off at first, so that a test can put an item in before it turns the refusal on.
    bool m_Refuse = false;
    // Only items of this definition are refused, when one is given.
    std::shared_ptr<CItemV2Def> m_Refused;
};

TV_RTTI_IMPLEMENT(CRefusingItemOwner, 0)

bool CRefusingItemOwner::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

TEST(ItemV2Owner, AnInsertWithoutFlightStartsInsertsAndEndsInThatOrder)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    auto shelf = s.Owner("Shelf");
    for (const char* event : {"OnItemWidgetAnimationStart", "OnItemInserted", "OnItemWidgetAnimationEnd"})
        s.h.ProbeEvent(shelf, event);
    std::shared_ptr<CItemV2Instance> instance = lamp->CreateInstance();
    // The capture starts only after the scene is set up, so the comparison below sees just what
    // the insert logs.
    CCapturedLog log;
    ASSERT_TRUE(shelf->InsertInstance(instance, false));
    // Comparing the whole vector catches a missing or repeated event as well as a wrong order.
    EXPECT_EQ(FiredEvents(log), (std::vector<std::string>{"OnItemWidgetAnimationStart", "OnItemInserted",
                                                          "OnItemWidgetAnimationEnd"}));
    EXPECT_EQ(shelf->GetItemInstance(), instance);
    EXPECT_EQ(instance->GetOwner(), shelf);
    EXPECT_EQ(instance->GetParentPtr(), shelf.get()) << "the instance moves under its owner";
    std::shared_ptr<CItemV2Widget> widget = shelf->GetItemWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->GetParentPtr(), shelf.get());
    EXPECT_EQ(widget->GetPosition(), shelf->GetDockPoint()) << "docked at once";
    EXPECT_EQ(widget->GetWidth(), shelf->GetWidth());
    EXPECT_EQ(ChildrenCalled(*widget, "__Flight"), 0u);
    // The shelf still holds the first lamp, so this insert fails because the owner is occupied,
    // not because of the definition.
    EXPECT_FALSE(shelf->InsertInstance(lamp->CreateInstance(), false)) << "one item at a time";
}

TEST(ItemV2Owner, AnInsertThatFliesEndsWhenTheFlightArrives)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    auto shelf = s.Owner("Shelf");
    s.h.ProbeEvent(shelf, "OnItemWidgetAnimationEnd");
    CCapturedLog log;
    ASSERT_TRUE(shelf->InsertInstance(lamp->CreateInstance(), true));
    std::shared_ptr<CItemV2Widget> widget = shelf->GetItemWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->IsReturning());
    EXPECT_EQ(ChildrenCalled(*widget, "__Flight"), 1u);
    // Only the end event is probed here, so an empty list means the flight has not ended. It says
    // nothing about the start and insert events.
    EXPECT_TRUE(FiredEvents(log).empty());
    // Ten pixels a second at the owners' own speed.
    for (int frame = 0; frame < 100 && widget->IsReturning(); ++frame)
        widget->Update(1.0f);
    // The loop above gives up after 100 updates of one second, about 1000 pixels at ten a second.
    // A flight that never arrives therefore fails here instead of hanging the test.
    EXPECT_FALSE(widget->IsReturning());
    EXPECT_EQ(FiredEvents(log), std::vector<std::string>{"OnItemWidgetAnimationEnd"});

    // "No Insert Animation" makes the same insert arrive at once.
    auto coin = s.Definition("Coin");
    // The insert below still asks for animation, so it is this field of the definition that
    // cancels the flight.
    EditFieldText(*coin, "No Insert Animation", "1");
    auto box = s.Owner("Box");
    ASSERT_TRUE(box->InsertInstance(coin->CreateInstance(), true));
    EXPECT_FALSE(box->GetItemWidget()->IsReturning());
    EXPECT_EQ(ChildrenCalled(*box->GetItemWidget(), "__Flight"), 0u);
}

TEST(ItemV2Owner, ASwapIsSilentForTheItemThatComesBack)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    auto key = s.Definition("Key");
    EditFieldText(*lamp, "Insert Sound.Source", "Lamp_In");
    EditFieldText(*lamp, "Insert Sound.Is Mechanic", "1");
    EditFieldText(*key, "Insert Sound.Source", "Key_In");
    EditFieldText(*key, "Insert Sound.Is Mechanic", "1");
    auto shelf = s.Holding("Shelf", lamp);
    auto table = s.Holding("Table", key);
    std::shared_ptr<CItemV2Instance> theLamp = shelf->GetItemInstance();
    std::shared_ptr<CItemV2Instance> theKey = table->GetItemInstance();
    // Forget whatever the setup played, so that the list checked below holds the sounds of the
    // swap alone.
    s.h.m_Project->m_Played.clear();

    // The last argument allows a swap. Without it an occupied target is refused, and the lamp has
    // to stay on the shelf for the next call, which moves the same instance.
    EXPECT_FALSE(shelf->TransferInstanceTo(theLamp, table, false, false)) << "the table is taken";
    ASSERT_TRUE(shelf->TransferInstanceTo(theLamp, table, false, true));
    EXPECT_EQ(table->GetItemInstance(), theLamp);
    EXPECT_EQ(shelf->GetItemInstance(), theKey);
    EXPECT_EQ(s.h.m_Project->m_Played, std::vector<std::string>{"Lamp_In"}) << "the key came back unheard";
    // The count is read through the class, not from one definition, so a suppression left above
    // zero would not be tied to the lamp or the key.
    EXPECT_EQ(CItemV2Def::GetSoundSuppression(), 0);
}

TEST(ItemV2Owner, ATransferTheTargetRefusesLeavesTheItemWhereItWasAndFails)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    auto shelf = s.Holding("Shelf", lamp);
    auto stubborn = s.Owner<CRefusingItemOwner>("Stubborn");
    stubborn->m_Refuse = true;
    std::shared_ptr<CItemV2Instance> theLamp = shelf->GetItemInstance();
    s.h.ProbeEvent(shelf, "OnItemTransfered");
    CCapturedLog log;
    // The target is empty, so the refusal comes from its InsertInstance override and not from an
    // item in the way.
    EXPECT_FALSE(shelf->TransferInstanceTo(theLamp, stubborn, false, false));
    EXPECT_EQ(shelf->GetItemInstance(), theLamp) << "back in its source";
    EXPECT_EQ(theLamp->GetOwner(), shelf);
    EXPECT_EQ(stubborn->GetItemInstance(), nullptr);
    EXPECT_TRUE(FiredEvents(log).empty()) << "no transfer happened";

    // A refused swap-back: the target's own item stays with it, the moved one comes home.
    auto key = s.Definition("Key");
    // Picky never gets m_Refuse set, so it takes the lamp. The failure has to come from the way
    // back, when its key is offered to the keeper.
    auto picky = s.Holding<CRefusingItemOwner>("Picky", key);
    std::shared_ptr<CItemV2Instance> theKey = picky->GetItemInstance();
    auto keeper = s.Owner<CRefusingItemOwner>("Keeper");
    ASSERT_TRUE(keeper->InsertInstance(lamp->CreateInstance(), false));
    std::shared_ptr<CItemV2Instance> second = keeper->GetItemInstance();
    keeper->m_Refuse = true;
    // Narrowing the refusal to keys matters: with m_Refuse alone the keeper would also turn away
    // its own lamp if that came home through InsertInstance.
    keeper->m_Refused = key;
    // The lamp may enter picky, but the key is refused by the keeper, so the half-done swap has to
    // be undone on both sides.
    EXPECT_FALSE(keeper->TransferInstanceTo(second, picky, false, true));
    EXPECT_EQ(keeper->GetItemInstance(), second);
    EXPECT_EQ(picky->GetItemInstance(), theKey);
    EXPECT_EQ(second->GetOwner(), keeper);
    EXPECT_EQ(theKey->GetOwner(), picky);
}

TEST(ItemV2Pickup, APickupOfTwoHandsOutTwoAndThenFadesInHalfASecond)
{
    SItemsScene s;
    auto coin = s.Definition("Coin");
    auto pickup = s.Owner<CItemV2Pickup>("Purse");
    EditFieldText(*pickup, "Definition", GuidOf(*coin));
    EditFieldText(*pickup, "Pickups Count", "2");
    pickup->SpawnItemInstance();
    ASSERT_NE(pickup->GetItemInstance(), nullptr);
    // The count is what remains besides the item on show. Of 2, spawning leaves 1, the refill
    // after the first collect leaves 0, and the second collect finds nothing to refill with.
    EXPECT_EQ(pickup->GetPickupsCount(), 1);
    EXPECT_FALSE(pickup->GetItemWidget()->IsAppearanceVisible()) << "\"Show Item\" is off";

    // Kept before collecting, because afterwards the pick-up holds a different instance.
    std::shared_ptr<CItemV2Instance> first = pickup->GetItemInstance();
    CCapturedLog log;
    ASSERT_TRUE(pickup->Collect(false));
    EXPECT_TRUE(log.HasLine("Item '" + first->GetName() + "' transfered from 'Purse' , to 'Slot0'"));
    EXPECT_EQ(s.slots[0]->GetItemInstance(), first);
    EXPECT_TRUE(pickup->IsUsed());
    ASSERT_NE(pickup->GetItemInstance(), nullptr) << "refilled";
    EXPECT_EQ(pickup->GetPickupsCount(), 0);
    EXPECT_FALSE(pickup->IsFading());

    ASSERT_TRUE(pickup->Collect(false));
    EXPECT_EQ(pickup->GetItemInstance(), nullptr);
    ASSERT_TRUE(pickup->IsFading());
    // At a rate of -2 per second, going from fully shown to gone, 1 to 0, takes 0.5 seconds.
    EXPECT_FLOAT_EQ(pickup->GetFader()->GetRate(), -2.0f) << "out in half a second";
    // Input is already shut off when the fade begins, not only once it is over.
    EXPECT_TRUE(pickup->IsNoInput() != 0);
    EXPECT_FALSE(pickup->Collect(false)) << "nothing left";
}

TEST(ItemV2Pickup, ANegativeCountGivesWithoutEnd)
{
    // Four slots match the four collects below, so the fifth fails for want of room while the
    // pick-up still has an item.
    SItemsScene s(4);
    auto coin = s.Definition("Coin");
    auto pickup = s.Owner<CItemV2Pickup>("Fountain");
    EditFieldText(*pickup, "Definition", GuidOf(*coin));
    EditFieldText(*pickup, "Pickups Count", "-1");
    pickup->SpawnItemInstance();
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(pickup->Collect(false));
        EXPECT_NE(s.slots[static_cast<size_t>(i)]->GetItemInstance(), nullptr);
        EXPECT_NE(pickup->GetItemInstance(), nullptr);
        // A negative count is not a number to count down: it is still -1 after each refill.
        EXPECT_EQ(pickup->GetPickupsCount(), -1);
    }
    EXPECT_FALSE(pickup->IsFading());
    EXPECT_FALSE(pickup->Collect(false)) << "the bag is full";
    EXPECT_NE(pickup->GetItemInstance(), nullptr);
}

TEST(ItemV2Instance, TheFirstLiveInstanceOfADefinitionIsFoundInTheOrderTheyWereMade)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    auto key = s.Definition("Key");
    EXPECT_EQ(CItemV2Instance::FindAliveInstanceOf(nullptr), nullptr);
    EXPECT_EQ(CItemV2Instance::FindAliveInstanceOf(lamp), nullptr);
    // The key is made first, so a search that returned the oldest live instance without comparing
    // definitions would fail for the lamp.
    std::shared_ptr<CItemV2Instance> keyOne = key->CreateInstance();
    std::shared_ptr<CItemV2Instance> lampOne = lamp->CreateInstance();
    std::shared_ptr<CItemV2Instance> lampTwo = lamp->CreateInstance();
    EXPECT_EQ(CItemV2Instance::FindAliveInstanceOf(lamp), lampOne);
    EXPECT_EQ(CItemV2Instance::FindAliveInstanceOf(key), keyOne);
    CItemV2Instance::DestroyInstance(lampOne);
    // The test's own pointer keeps the object in memory, so being alive is a state of the instance
    // and not the lifetime of its pointer.
    EXPECT_FALSE(lampOne->IsAlive());
    EXPECT_EQ(CItemV2Instance::FindAliveInstanceOf(lamp), lampTwo);
    CItemV2Instance::DestroyInstance(lampTwo);
    EXPECT_EQ(CItemV2Instance::FindAliveInstanceOf(lamp), nullptr);
    // Passing null has to be harmless.
    CItemV2Instance::DestroyInstance(nullptr);
}

TEST(ItemV2Instance, DestroyingAnInstanceTakesItOutOfItsOwnerWithItsWidget)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    auto shelf = s.Holding("Shelf", lamp);
    s.h.ProbeEvent(shelf, "OnItemDestroyed");
    std::shared_ptr<CItemV2Instance> instance = shelf->GetItemInstance();
    // Selecting makes it the held instance, so the destroy must also clear that shared reference.
    instance->Select();
    ASSERT_EQ(CItemV2Instance::GetHeld(), instance);
    CCapturedLog log;
    CItemV2Instance::DestroyInstance(instance);
    EXPECT_EQ(shelf->GetItemInstance(), nullptr);
    EXPECT_EQ(shelf->GetItemWidget(), nullptr);
    EXPECT_EQ(CItemV2Instance::GetHeld(), nullptr);
    EXPECT_EQ(FiredEvents(log), std::vector<std::string>{"OnItemDestroyed"});
    EXPECT_EQ(ChildrenCalled(*shelf, instance->GetName()), 0u);
}

TEST(ItemV2Owner, ARedefinitionKeepsTheItemAndGivesItTheNewDefinition)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    auto lit = s.Definition("LitLamp");
    auto shelf = s.Holding("Shelf", lamp);
    std::shared_ptr<CItemV2Instance> instance = shelf->GetItemInstance();
    std::shared_ptr<CItemV2Widget> widget = shelf->GetItemWidget();
    s.h.ProbeEvent(shelf, "OnItemRedefined");
    {
        // This scope ends the first capture, so the later log starts without the successful
        // redefinition's event.
        CCapturedLog log;
        ASSERT_TRUE(shelf->RedefineItem(lit));
        EXPECT_EQ(FiredEvents(log), std::vector<std::string>{"OnItemRedefined"});
    }
    EXPECT_EQ(shelf->GetItemInstance(), instance);
    EXPECT_EQ(shelf->GetItemWidget(), widget);
    EXPECT_EQ(instance->GetDefinition(), lit);
    EXPECT_EQ(instance->GetOwner(), shelf);
    // The redefinition makes a short-lived instance of the new definition, which raises its
    // created count to 1. The live count below shows that only the shelf's own instance remains.
    EXPECT_EQ(lit->GetCreatedInstances(), 1) << "the passing instance counts";
    EXPECT_EQ(CItemV2Instance::GetLiveInstanceCount(), 1u);

    // The lamp definition has already made one instance, and that still counts although the
    // instance now belongs to the other definition. A bound of 1 therefore leaves no room for the
    // way back.
    EditFieldText(*lamp, "Max Instances", "1");
    CCapturedLog log;
    EXPECT_FALSE(shelf->RedefineItem(lamp)) << "at its bound";
    EXPECT_TRUE(FiredEvents(log).empty());
    EXPECT_FALSE(shelf->RedefineItem(nullptr));
    // An owner without an item has nothing to redefine, even when the definition itself is
    // acceptable.
    EXPECT_FALSE(s.Owner("Empty")->RedefineItem(lit));
}

TEST(ItemV2Instance, APlainInstanceHasNoUseOfItsOwn)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    std::shared_ptr<CItemV2Instance> instance = lamp->CreateInstance();
    CCapturedLog log;
    // The default use answers false and logs a line with the class name, so an instance without a
    // use of its own does not fail silently.
    EXPECT_FALSE(instance->Use());
    EXPECT_TRUE(log.HasLine("Use is not implemented for CItemV2Instance class"));
}
} // namespace Tovra::Test

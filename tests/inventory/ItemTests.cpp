// Items of the first item system: counters and names, icons, what the slot shows, the counts instances and
// parts move through, their pick-up from the location, and what content loads and checks.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/HUD/CNewObjectPanel.h"
#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/RTTI/IContentErrorReporter.h"
#include "tests/inventory/InventoryTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Keeps just the message texts, in the order they come, so a test can compare the whole list and
// notice an extra report as well as a missing one.
class CReports final : public IContentErrorReporter
{
public:
    void Report(const std::string& message, const std::string& /*path*/, uint32_t /*flags*/,
                CRttiClass* /*object*/) override
    {
        m_Messages.push_back(message);
    }
    std::vector<std::string> m_Messages;
};

// Collected parts or instances as the inventory books them: one in flight, then its arrival.
void Arrive(CItem& item, int count)
{
    // The arrivals come one after another and do not overlap, so the item is no longer flying when
    // the helper returns. Booking comes before the flight starts, and it is the flight's end that
    // raises the collected count.
    for (int i = 0; i < count; ++i)
    {
        item.AddInstanceInFlight();
        item.OnFlightStart();
        item.OnFlightEnd();
    }
}
} // namespace

TEST(Item, CounterTextAndDisplayNameFollowTheCollectedCount)
{
    SGameHierarchy h;
    auto lamp = h.Make<CItem>("Lamp");
    // Type 1 is an item made of parts. Its counter shows collected against needed, so two arrivals
    // read "2/5" and three more reach 5 of 5, which completes it.
    Edit(*lamp, "Type", "1");
    Edit(*lamp, "Parts Needed", "5");
    Arrive(*lamp, 2);
    EXPECT_EQ(lamp->GetCounterText(), "2/5");
    EXPECT_FALSE(lamp->IsCompleted());
    Arrive(*lamp, 3);
    EXPECT_EQ(lamp->GetCounterText(), "5/5");
    EXPECT_TRUE(lamp->IsCompleted());

    auto coins = h.Make<CItem>("Coins");
    // Type 2 is an item of instances. Its counter shows only the collected number, as there is no
    // target to reach.
    Edit(*coins, "Type", "2");
    Edit(*coins, "Item name", "Coin");
    Edit(*coins, "Item name (multiple instances)", "Coins");
    Edit(*coins, "instances left", "3");
    Arrive(*coins, 1);
    EXPECT_EQ(coins->GetCounterText(), "1");
    EXPECT_EQ(coins->GetDisplayName(), "Coin");
    EXPECT_FALSE(coins->ShowsCounter()) << "one instance shows no counter";
    // The second instance switches the item from its single to its many form: the plural name is
    // used and the counter appears.
    Arrive(*coins, 1);
    EXPECT_EQ(coins->GetDisplayName(), "Coins");
    EXPECT_TRUE(coins->ShowsCounter());
    // Each arrival also takes one from the location: 3 at the start minus 2 arrived leaves 1.
    EXPECT_EQ(coins->GetInstancesLeft(), 1);
}

TEST(Item, IconsFallBackInTheirOrderAndEndWithTheNoTextureName)
{
    struct SCase
    {
        int type;
        int collected;
        int parts;
        const char* icon;
        const char* group;
        const char* completed;
        const char* box;
        const char* inventoryIcon;
        const char* boxIcon;
        const char* flightIcon;
    };
    // A plain item ignores the group and completed pictures. Parts use the completed picture once
    // all are there, then the group one: 3 of 3 without a completed picture gives "g.png", and so
    // does 1 of 3 even though "c.png" is set. A box picture changes only the box icon. For a
    // single instance the bar shows the group picture, while the box and the flight use the plain
    // one.
    const SCase cases[] = {
        {0, 0, 0, "", "", "", "", "__NO_TEX__", "__NO_TEX__", "key.png"},
        {0, 1, 0, "i.png", "g.png", "c.png", "", "i.png", "i.png", "i.png"},
        {0, 0, 0, "i.png", "", "", "b.png", "i.png", "b.png", "i.png"},
        {1, 3, 3, "i.png", "g.png", "c.png", "", "c.png", "c.png", "c.png"},
        {1, 3, 3, "i.png", "g.png", "", "", "g.png", "g.png", "g.png"},
        {1, 1, 3, "i.png", "g.png", "c.png", "", "g.png", "g.png", "g.png"},
        {2, 1, 0, "i.png", "g.png", "", "", "g.png", "i.png", "i.png"},
        {2, 1, 0, "", "", "", "", "__NO_TEX__", "__NO_TEX__", "key.png"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.icon + c.group + c.completed + c.box);
        SGameHierarchy h;
        auto item = h.Make<CItem>("Key");
        Edit(*item, "Type", std::to_string(c.type));
        Edit(*item, "Parts Needed", std::to_string(c.parts));
        Edit(*item, "instances Collected", std::to_string(c.collected));
        Edit(*item, "Graphics.Icon Image", c.icon);
        Edit(*item, "Graphics.Group Icon Image", c.group);
        Edit(*item, "Graphics.Completed Icon Image", c.completed);
        Edit(*item, "Graphics.Item Box Icon Image", c.box);
        // The item's own texture is the last resort of GetIcon alone. With no pictures set, a
        // flight still has "key.png" to show, while the bar and the box get the name that stands
        // for no texture.
        item->SetTexture("key.png");
        EXPECT_EQ(item->GetInventoryIcon(), c.inventoryIcon);
        EXPECT_EQ(item->GetItemBoxIcon(), c.boxIcon);
        EXPECT_EQ(item->GetIcon(), c.flightIcon);
    }
}

TEST(Item, TheSlotShowsTheIconOnlyWhenSomethingHasArrived)
{
    struct SCase
    {
        int type;
        int state;
        int collected;
        int inFlight;
        bool flying;
        bool shown;
    };
    // While something flies, the icon shows only if collected and in flight together make at least
    // 2: 1 + 0 stays hidden, 1 + 1 shows. At rest in the bar, a plain item shows even with a count
    // of 0, but an item of instances needs one. In state 2 one instance is out of the slot, so 2
    // collected still show and 1 does not.
    const SCase cases[] = {
        {0, 1, 0, 0, false, true},  {0, 1, 0, 1, true, false}, {1, 1, 0, 1, true, false},
        {1, 1, 1, 0, true, false},  {1, 1, 1, 1, true, true},  {1, 1, 2, 0, false, true},
        {2, 1, 0, 0, false, false}, {2, 1, 1, 0, true, false}, {2, 1, 1, 1, true, true},
        {2, 1, 2, 0, true, true},   {2, 2, 2, 0, false, true}, {2, 2, 1, 0, false, false},
        {0, 2, 1, 0, false, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.state) + "/" +
                     std::to_string(c.collected) + "/" + std::to_string(c.inFlight) +
                     (c.flying ? " flying" : ""));
        SGameHierarchy h;
        auto item = h.Make<CItem>("Key");
        Edit(*item, "Type", std::to_string(c.type));
        Edit(*item, "Object state", std::to_string(c.state));
        Edit(*item, "instances Collected", std::to_string(c.collected));
        // Instances are booked before the flight starts, the same order Arrive uses.
        for (int i = 0; i < c.inFlight; ++i)
            item->AddInstanceInFlight();
        if (c.flying)
            item->OnFlightStart();
        EXPECT_EQ(item->IsShownInInventory(), c.shown);
    }
}

TEST(Item, ConsumingAnInstanceNeverCountsBelowNothing)
{
    struct SCase
    {
        int collected;
        int left;
        int collectedAfter;
        int stateAfter;
    };
    // Two used up leaves one in the bar; the last one goes home while more wait in the location; an
    // instance used that never arrived leaves no debt behind.
    const SCase cases[] = {{2, 0, 1, 1}, {1, 1, 0, 0}, {1, 0, 0, -1}, {0, 0, 0, -1}, {0, 2, 0, 0}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.collected) + " collected, " + std::to_string(c.left) + " left");
        SGameHierarchy h;
        auto coins = h.Make<CItem>("Coins");
        Edit(*coins, "Type", "2");
        // Starting in state 1 lets the first row show that the state is left alone while an
        // instance remains.
        Edit(*coins, "Object state", "1");
        Edit(*coins, "instances Collected", std::to_string(c.collected));
        Edit(*coins, "instances left", std::to_string(c.left));
        EXPECT_EQ(coins->ConsumeInstance(), c.collectedAfter);
        EXPECT_EQ(coins->GetInstancesCollected(), c.collectedAfter);
        EXPECT_EQ(coins->GetObjectState(), c.stateAfter);
    }
    SGameHierarchy h;
    // An item whose type is not set follows the same path: its one instance is consumed, nothing
    // waits in the location, and it is used up.
    auto key = h.Make<CItem>("Key");
    Edit(*key, "instances Collected", "1");
    EXPECT_EQ(key->ConsumeInstance(), 0);
    EXPECT_EQ(key->GetObjectState(), CItem::kUsedUp);
}

TEST(Item, TheItemCounterFiresChangeThenFinishedThenNothing)
{
    SGameHierarchy h;
    auto key = h.Make<CItem>("Key");
    AddCountingAction(h, key, "OnItemCounterChange");
    AddCountingAction(h, key, "OnItemCounterFinished");
    ResetCountedFirings();
    Edit(*key, "Item Counter", "2");
    // These are running totals, as the counts are not reset between steps. From 2 to 1 fires the
    // change event, from 1 to 0 fires only the finished event, and from 0 to -1 fires neither.
    const int expected[][2] = {{1, 0}, {1, 1}, {1, 1}};
    for (const auto& counts : expected)
    {
        key->DecrementItemCounter();
        EXPECT_EQ(CountedFirings("OnItemCounterChange"), counts[0]);
        EXPECT_EQ(CountedFirings("OnItemCounterFinished"), counts[1]);
    }
    // The counter itself does not stop at zero. Finishing is tied to reaching exactly 0, which is
    // why going below it does not fire the event twice.
    EXPECT_EQ(key->GetItemCounter(), -1);
}

TEST(Item, LoadingTurnsAGroupIconCountOfMinusOneIntoOne)
{
    SGameHierarchy h;
    // The values go through the map loader and not through Edit, because the correction belongs to
    // loading.
    LoadMap(h, Obj("Coins", "CItem", Prop("Type", "2") + Prop("Group Icon Count", "-1")) +
                   Obj("Other", "CItem", Prop("Group Icon Count", "-2")));
    EXPECT_EQ(FindObjectNamed<CItem>(*h.m_Hierarchy, "Coins")->GetGroupIconCount(), 1);
    EXPECT_EQ(FindObjectNamed<CItem>(*h.m_Hierarchy, "Other")->GetGroupIconCount(), -2)
        << "only -1 is mended";
}

TEST(Item, ItemsOfPartsOrInstancesMustNameTheirManyForm)
{
    struct SCase
    {
        int type;
        const char* name;
        bool clean;
    };
    // A plain item may leave the many form empty. For the other two types a name of nothing but
    // spaces, tabs and line breaks counts as missing, just like an empty one.
    const SCase cases[] = {{0, "", true}, {1, "", false}, {2, " \t\r\n", false}, {2, "Coins", true}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + " '" + c.name + "'");
        SGameHierarchy h;
        auto item = h.Make<CItem>("Item");
        Edit(*item, "Type", std::to_string(c.type));
        Edit(*item, "Item name (multiple instances)", c.name);
        CReports reports;
        EXPECT_EQ(item->CheckContent(reports), c.clean);
        // The whole list is compared, so a bad item must give exactly one report and a good one
        // none.
        EXPECT_EQ(reports.m_Messages,
                  c.clean ? std::vector<std::string>{}
                          : std::vector<std::string>{"Not specified name for item multiple instances"});
    }
}

TEST(Item, PickUpPresentsFliesOrPutsTheItemStraightIntoTheHand)
{
    SBar bar;
    auto panel = bar.h.Make<CNewObjectPanel>("NewObject");
    auto picture = bar.h.Make<CPanel>("Picture", panel);
    // The presentation needs both links: the inventory must know the panel, and the panel must
    // know the picture that shows the item.
    Edit(*panel, "Item slot", Ref(*picture));
    Edit(*bar.inventory, "Item panel", Ref(*panel));

    // Presented first: the panel has it, the bar not yet.
    auto key = bar.MakeItem("Key");
    key->PickUp(SItemPickInfo{SItemPickInfo::kPresent, nullptr, {}});
    EXPECT_EQ(panel->GetPresentedItem(), key);
    EXPECT_EQ(key->GetObjectState(), CItem::kInLocation);
    EXPECT_EQ(bar.h.m_Project->m_Played.back(), "Item_Finding_Window_Opening");

    // Instant: in its slot at once.
    auto coin = bar.MakeItem("Coin");
    // The first slot is still free for the coin, because the key was only presented and has not
    // entered the bar.
    coin->PickUp(SItemPickInfo{SItemPickInfo::kInstant, nullptr, {}});
    EXPECT_EQ(coin->GetOwnerInventorySlot(), bar.slots[0]);
    EXPECT_EQ(coin->GetInstancesCollected(), 1);
    EXPECT_FALSE(coin->IsFlying());
    EXPECT_EQ(bar.h.m_Project->m_Played.back(), "Item_Finding");

    // From its source: a flight takes it there.
    auto stone = bar.MakeItem("Stone");
    auto lying = bar.h.Make<CItemObject>("Lying");
    // With no flags and a source the item flies. Its slot is taken at once, so nothing else can
    // claim it during the flight, but the instance is counted only on arrival.
    stone->PickUp(SItemPickInfo{0, lying, {}});
    EXPECT_EQ(stone->GetOwnerInventorySlot(), bar.slots[1]);
    EXPECT_TRUE(stone->IsFlying());
    EXPECT_EQ(stone->GetInstancesCollected(), 0) << "not arrived yet";

    // A static item goes into the hand and its source hides.
    auto statue = bar.MakeItem("Statue");
    statue->SetCollectable(false);
    auto plinth = bar.h.Make<CItemObject>("Plinth");
    // The flags are the same 0 as for the stone; being static is what sends this item to the hand
    // and not on a flight.
    statue->PickUp(SItemPickInfo{0, plinth, {}});
    EXPECT_EQ(bar.inventory->GetSelectedItem(), statue);
    EXPECT_EQ(statue->GetObjectState(), CItem::kInHand);
    EXPECT_FALSE(plinth->IsVisibleLocal());
    EXPECT_EQ(bar.h.m_Project->m_Played.back(), "Item_Static_Finding");

    // A used-up item is never picked up again.
    auto spent = bar.MakeItem("Spent");
    spent->SetObjectState(CItem::kUsedUp);
    // The instant pick-up that gave the coin a slot must do nothing here: the state stays used up
    // and no slot becomes the owner.
    spent->PickUp(SItemPickInfo{SItemPickInfo::kInstant, nullptr, {}});
    EXPECT_EQ(spent->GetObjectState(), CItem::kUsedUp);
    EXPECT_EQ(spent->GetOwnerSlot(), nullptr);
}

TEST(Item, WithoutAnInventoryAPickUpDoesNothing)
{
    SGameHierarchy h;
    auto key = h.Make<CItem>("Key");
    AddCountingAction(h, key, "OnPickedFromLocation");
    ResetCountedFirings();
    // The missing inventory has to be noticed before anything else happens, so there is no event,
    // no change of state and no sound for a pick-up that could not finish.
    key->PickUp(SItemPickInfo{SItemPickInfo::kInstant, nullptr, {}});
    EXPECT_EQ(CountedFirings("OnPickedFromLocation"), 0);
    EXPECT_EQ(key->GetObjectState(), CItem::kInLocation);
    EXPECT_TRUE(h.m_Project->m_Played.empty());
}

TEST(Item, AFlightThatEndsTellsTheOwnerAndSpawnsTheDockParticleOnce)
{
    SBar bar;
    auto key = bar.Collect("Key");
    EXPECT_TRUE(key->IsDockParticleSpawned());
    EXPECT_EQ(key->GetObjectState(), CItem::kInInventory);
    EXPECT_TRUE(bar.slots[0]->GetDisplayPanel() == nullptr || key->IsShownInInventory());
    // A second arrival in the same slot books one more instance, but the particle stays spawned once.
    key->AddInstanceInFlight();
    key->OnFlightStart();
    key->OnFlightEnd();
    // The first collection already booked one instance, so this arrival makes 2.
    EXPECT_EQ(key->GetInstancesCollected(), 2);
}

TEST(Item, ItemsInTheBarOrTheHandAreInteractiveUsedUpOnesNever)
{
    SGameHierarchy h;
    auto key = h.Make<CItem>("Key");
    // In states 1 and 2 the item stays interactive even with input switched off, and in state -1
    // it is not interactive even with input on. Only in state 0 does the input switch decide.
    const struct
    {
        int state;
        bool noInput;
        bool interactive;
    } cases[] = {{1, true, true}, {2, true, true}, {-1, false, false}, {0, false, true}, {0, true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        key->SetObjectState(c.state);
        key->SetNoInput(c.noInput);
        EXPECT_EQ(key->IsInteractive(), c.interactive);
    }
    EXPECT_FALSE(key->CanGlimmer()) << "items never glimmer";
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// An item back on the map tells its own actions only where it has a home there (its item object), whatever
// state it is in; the owner hears of the arrival with or without a home.
TEST(Item, AReturnToTheMapFiresItsActionsOnlyWhereTheItemHasAHome)
{
    struct SCase
    {
        const char* name;
        bool home;
        int32_t state;
        int fired;
    };
    // The state varies only to show that it has no say: a used-up item with a home still fires its
    // action, and an item in the location without a home does not.
    const SCase cases[] = {
        {"at home", true, CItem::kInLocation, 1},
        {"used up, still with its place", true, CItem::kUsedUp, 1},
        {"with no place on the map", false, CItem::kInLocation, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SBar bar(1, 1);
        auto statue = bar.MakeItem("Statue");
        std::shared_ptr<CItemObject> plinth;
        if (c.home)
        {
            // Another object is made first so that the plinth does not come first among its
            // siblings. Its index is then at least 1 and cannot be confused with a default of 0.
            bar.h.Make<CItemObject>("Before");
            plinth = bar.h.Make<CItemObject>("Plinth");
            // No pick-up happens in this test, so both directions of the link are set by hand.
            plinth->SetItem(statue);
            statue->SetItemObject(plinth);
            EXPECT_EQ(statue->GetMapHome(), plinth->GetParent()->GetChildIndex(plinth.get()));
            EXPECT_GE(statue->GetMapHome(), 1);
        }
        else
        {
            // Zero is a valid child index, so having no home is told by -1.
            EXPECT_EQ(statue->GetMapHome(), -1);
        }
        statue->SetObjectState(c.state);
        AddCountingAction(bar.h, statue, "OnReturnedToMap");
        ResetCountedFirings();
        statue->ReturnToMap();
        EXPECT_EQ(CountedFirings("OnReturnedToMap"), c.fired);
    }
}

// The slot "Owner Slot" names takes the item once: a second call, or an item with no slot, changes nothing.
TEST(Item, AnItemAttachesToItsOwnerSlotOnce)
{
    SBar bar(2, 2);
    auto key = bar.MakeItem("Key");
    // An attempt without a slot does not use up the single attachment: the mark stays unset, and
    // the later call with a slot still works.
    key->AttachToOwnerSlot();
    EXPECT_FALSE(key->IsAttachedToOwnerSlot()) << "no slot to attach to";

    // Naming the slot sets only the item's side. The slot stays empty until the attachment puts
    // the item into it and moves the item to the inventory state.
    key->SetOwnerSlot(bar.slots[1]);
    ASSERT_EQ(bar.slots[1]->GetItem(), nullptr);
    key->AttachToOwnerSlot();
    EXPECT_TRUE(key->IsAttachedToOwnerSlot());
    EXPECT_EQ(bar.slots[1]->GetItem(), key);
    EXPECT_EQ(key->GetObjectState(), CItem::kInInventory);

    ASSERT_EQ(bar.slots[1]->TakeItem(false), key);
    // The slot is named again after the item was taken out, so the second call has somewhere to
    // attach to. If the slot stays empty, it is the attached mark that stops the call and not a
    // missing slot.
    key->SetOwnerSlot(bar.slots[1]);
    key->AttachToOwnerSlot();
    EXPECT_EQ(bar.slots[1]->GetItem(), nullptr) << "attached once only";
}
} // namespace Tovra::Test

// Item objects, the pictures of items lying in a scene: the cursor they show, what their pick-up hands the
// item, the rotation they are picked up at, their name without an item, and what a click does while the
// hand holds something.
#include <gtest/gtest.h>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "tests/inventory/InventoryTestSupport.h"

namespace Tovra::Test
{
namespace
{
// An item that notes the pick-up records it is given and how its source stood then.
class CPickNotingItem : public CItem
{
    TV_RTTI_CLASS(CPickNotingItem, CItem)

public:
    // The notes are taken before the base class runs, because the real pick-up may change the
    // source, for example by hiding it. The call is then passed on, so tests can also check the
    // item's final state and owner.
    void PickUp(const SItemPickInfo& info) override
    {
        m_Flags.push_back(info.flags);
        m_Textures.push_back(info.texture);
        // The source may be absent or not a 2D object. Then -1 is noted, which no test here uses
        // as a rotation, and the three lists still grow in step.
        CHierarchyObject2D* source = info.source ? info.source->GetAs2D() : nullptr;
        m_Rotations.push_back(source != nullptr ? source->GetRotationAbsolute() : -1.0f);
        CItem::PickUp(info);
    }

    std::vector<uint32_t> m_Flags;
    std::vector<std::string> m_Textures;
    std::vector<float> m_Rotations;
};

TV_RTTI_IMPLEMENT(CPickNotingItem, 0)

bool CPickNotingItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    // The class offers no properties of its own; the three lists are records for the tests and are
    // not meant to be loaded or edited.
    return true;
}

// An item and the object that pictures it, with a bar ready to receive the item. The object is
// linked to the item through its property, and a flight picture is set only when one is given, so
// the default is tested too.
struct SLyingItem
{
    explicit SLyingItem(const std::string& texture = {})
    {
        item = bar.h.Make<CPickNotingItem>("Key");
        item->SetWidth(40.0f);
        item->SetHeight(40.0f);
        object = bar.h.Make<CItemObject>("KeyOnDesk");
        Edit(*object, "Item reference", Ref(*item));
        if (!texture.empty())
            Edit(*object, "Flight item texture", texture);
    }
    // The bar is declared first because members are built in order of declaration: it must exist
    // when the constructor body makes objects in its hierarchy, and it is destroyed after the two
    // pointers below.
    SBar bar{2, 2};
    std::shared_ptr<CPickNotingItem> item;
    std::shared_ptr<CItemObject> object;
};
} // namespace

TEST(ItemObject, HoverShowsThePickUpCursorOnItsLayer)
{
    CLayerCursor cursor;
    SLyingItem lying;
    lying.object->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(cursor.At(CItemObject::kCursorLayer), "Pick Up");
    // Ties the name to cursor number 8, so that renumbering or renaming one without the other is
    // noticed.
    EXPECT_EQ(cursor.At(CItemObject::kCursorLayer), CursorTypeToString(8));
    lying.object->FireMouseLeave(nullptr, vec2{});
    EXPECT_EQ(cursor.At(CItemObject::kCursorLayer), "");
}

TEST(ItemObject, ThePickUpRecordSaysWhetherItFliesAndWithWhichPicture)
{
    struct SCase
    {
        bool direct;
        const char* texture;
        uint32_t flags;
    };
    // The two inputs add their bits independently: direct gives 2, a picture gives 16, and both
    // together give 2 + 16 = 18. With neither, the flags are 0 and the texture stays empty.
    for (const SCase& c : {SCase{false, "", 0u}, SCase{true, "", 2u}, SCase{false, "glint.png", 16u},
                           SCase{true, "glint.png", 18u}})
    {
        SCOPED_TRACE(c.flags);
        SLyingItem lying(c.texture);
        lying.object->PickUp(c.direct);
        // Stops the test here if nothing was recorded, as the lines below read the first element.
        // It also shows that one call hands over a single record.
        ASSERT_EQ(lying.item->m_Flags.size(), 1u);
        EXPECT_EQ(lying.item->m_Flags[0], c.flags);
        EXPECT_EQ(lying.item->m_Textures[0], c.texture);
        // By now the item points back to the object, which is the way it finds its place on the
        // map later. The object has also stopped taking input, so a second click cannot pick the
        // item up again.
        EXPECT_EQ(lying.item->GetItemObject(), lying.object);
        EXPECT_EQ(lying.item->GetObjectState(), CItem::kInInventory);
        EXPECT_TRUE(lying.object->IsNoInput());
    }
}

TEST(ItemObject, ItIsPickedUpAtItsStartRotationAndKeepsItsOwnAfterwards)
{
    SLyingItem lying;
    Edit(*lying.object, "Start rotation", "0");
    // The object lies at 30 degrees with a start rotation of 0. The item must see 0 during the
    // call, while afterwards the object reads 30 again, so the turn lasts only as long as the
    // pick-up.
    lying.object->SetRotation(30.0f);
    lying.object->PickUp(false);
    ASSERT_EQ(lying.item->m_Rotations.size(), 1u);
    EXPECT_FLOAT_EQ(lying.item->m_Rotations[0], 0.0f);
    EXPECT_FLOAT_EQ(lying.object->GetRotationAbsolute(), 30.0f);

    // A direct pick-up does not turn it.
    SLyingItem direct;
    Edit(*direct.object, "Start rotation", "0");
    direct.object->SetRotation(30.0f);
    direct.object->PickUp(true);
    EXPECT_FLOAT_EQ(direct.item->m_Rotations[0], 30.0f);
}

TEST(ItemObject, WithoutAnItemItIsNamedAsSuchAndAClickDoesNothing)
{
    SBar bar(1, 1);
    auto empty = bar.h.Make<CItemObject>("Empty");
    EXPECT_EQ(empty->GetItemName(), "No Item Related");
    AddCountingAction(bar.h, empty, "OnPickup");
    ResetCountedFirings();
    empty->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(CountedFirings("OnPickup"), 0);
    // The object keeps taking input, so an item given to it later could still be clicked.
    EXPECT_FALSE(empty->IsNoInput());
}

TEST(ItemObject, AClickPicksUpButWhileSomethingIsHeldOnlyItsOwnItemGoesBack)
{
    SLyingItem lying;
    // The coin takes the first slot, which is why the key lands in the second one at the end.
    // Selecting the coin then fills the hand.
    auto coin = lying.bar.Collect("Coin");
    lying.bar.inventory->SelectItem(coin);
    AddCountingAction(lying.bar.h, lying.object, "OnPickup");
    ResetCountedFirings();
    lying.object->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(CountedFirings("OnPickup"), 0) << "the hand is full";
    EXPECT_EQ(lying.bar.inventory->GetSelectedItem(), coin);
    // Only the full hand stood in the way: once the coin is let go, the same click on the same
    // object picks the key up.
    lying.bar.inventory->DropSelectedItem(true, false);

    lying.object->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(CountedFirings("OnPickup"), 1);
    EXPECT_EQ(lying.item->GetOwnerInventorySlot(), lying.bar.slots[1]);
    EXPECT_EQ(lying.object->GetItemName(), lying.item->GetDisplayName());
}

TEST(ItemObject, AStaticItemIsGrabbedFromItsObjectAndComesBackToIt)
{
    SBar bar(1, 1);
    auto statue = bar.MakeItem("Statue");
    statue->SetCollectable(false);
    auto plinth = bar.h.Make<CItemObject>("Plinth");
    Edit(*plinth, "Item reference", Ref(*statue));
    std::set<int32_t> gestures;
    plinth->GetExpectedGestures(gestures);
    // A static item is held and not collected, so its object asks for a grab and not for a tap.
    EXPECT_TRUE(gestures.count(GESTURE_GRAB) == 1 && gestures.count(GESTURE_TAP) == 0);
    EXPECT_TRUE(plinth->IsTouchGrabDisabled()) << "a touch picks it up by a tap";
    // Using the object puts the static item straight into the hand, and no bar slot is involved.
    plinth->UseObject(true);
    EXPECT_EQ(bar.inventory->GetSelectedItem(), statue);
    EXPECT_EQ(statue->GetObjectState(), CItem::kInHand);
    // Its own item used on it goes back.
    plinth->UseOnObject(statue);
    EXPECT_EQ(bar.inventory->GetSelectedItem(), nullptr);
    EXPECT_EQ(statue->GetObjectState(), CItem::kInLocation);
}
} // namespace Tovra::Test

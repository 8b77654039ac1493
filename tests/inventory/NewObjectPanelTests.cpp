// The HUD's panel that presents a found item before it goes into the bar, and the particle effect that
// removes itself once it has stopped emitting.
#include <gtest/gtest.h>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/HUD/CNewObjectPanel.h"
#include "core/Source/GameObjects/Inventory/CItemFlight.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/inventory/InventoryTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A bar with a presentation panel: its picture, its name label and its two fades.
struct SPresenter
{
    // Makes the parts as children of the panel, links them through its named properties, and then
    // links the panel to the inventory. With multiple false the panel holds one item at a time.
    explicit SPresenter(bool multiple = true)
    {
        panel = bar.h.Make<CNewObjectPanel>("NewObject");
        picture = bar.h.Make<CPanel>("Picture", panel);
        label = bar.h.Make<CLabel>("Name", panel);
        fadeIn = bar.h.Make<CScenario>("FadeIn", panel);
        fadeOut = bar.h.Make<CScenario>("FadeOut", panel);
        Edit(*panel, "Item slot", Ref(*picture));
        Edit(*panel, "Item name label", Ref(*label));
        Edit(*panel, "Fade In Scenario", Ref(*fadeIn));
        Edit(*panel, "Fade Out Scenario", Ref(*fadeOut));
        Edit(*panel, "Allow multiple objects", multiple ? "1" : "0");
        Edit(*bar.inventory, "Item panel", Ref(*panel));
    }

    // Picture and shown name both come from the object's name, "Key" giving "Key.png", so a check
    // can tell which item the panel shows. The item is not put into the bar here.
    std::shared_ptr<CItem> Found(const std::string& name)
    {
        std::shared_ptr<CItem> item = bar.MakeItem(name);
        item->SetTexture(name + ".png");
        Edit(*item, "Item name", name);
        return item;
    }

    SBar bar{3, 3};
    std::shared_ptr<CNewObjectPanel> panel;
    std::shared_ptr<CPanel> picture;
    std::shared_ptr<CLabel> label;
    std::shared_ptr<CScenario> fadeIn;
    std::shared_ptr<CScenario> fadeOut;
};

// What a click at the point reaches, as the input's hit test walks the hierarchy.
std::shared_ptr<CHierarchyObject> WidgetAt(CHierarchy& hierarchy, const vec2& point)
{
    bool hit = false;
    std::shared_ptr<CHierarchyObject> found = hierarchy.GetRoot()->HitTestChildren(point, false, hit);
    // The hit flag decides, not the pointer: an object returned without a hit becomes null, so a
    // test can compare a miss with nullptr.
    return hit ? found : nullptr;
}

// Looks at the root's direct children and no deeper. A flight still hanging under the panel is not
// counted, so the count proves that the flights were handed on.
size_t FlightsUnder(CHierarchy& hierarchy)
{
    size_t count = 0;
    for (CHierarchyObject* object : hierarchy.GetRoot()->GetChildren())
        count += object->IsKindOf(CItemFlight::GetStaticTypeInfoPtr()) ? 1 : 0;
    return count;
}
} // namespace

TEST(NewObjectPanel, APresentedItemShowsItsPictureAndNameAndWaitsOutsideTheBar)
{
    SPresenter p;
    auto key = p.Found("Key");
    ASSERT_TRUE(p.panel->PresentItem(key, SItemPickInfo{}));
    EXPECT_TRUE(p.panel->IsPresenting());
    EXPECT_EQ(p.picture->GetTextureName(), "Key.png");
    EXPECT_EQ(p.picture->GetWidth(), key->GetWidth());
    EXPECT_EQ(p.picture->GetPivot(), (vec2{20.0f, 20.0f}));
    EXPECT_EQ(p.label->GetText(), "Key");
    EXPECT_TRUE(p.fadeIn->IsPlaying());
    EXPECT_EQ(key->GetOwnerSlot(), nullptr) << "not in the bar while it is shown";
    EXPECT_EQ(p.bar.h.m_Project->m_Played.back(), "Item_Finding_Window_Opening");
    float remaining = 0.0f;
    EXPECT_TRUE(p.panel->IsAnimating(remaining)) << "an item on show keeps the game from saving at rest";
    std::string font;
    EXPECT_TRUE(p.panel->GetItemNameFont(font));

    // The same item twice, a static item and a custom picture.
    EXPECT_FALSE(p.panel->PresentItem(key, SItemPickInfo{}));
    auto statue = p.Found("Statue");
    statue->SetCollectable(false);
    EXPECT_FALSE(p.panel->PresentItem(statue, SItemPickInfo{}));
    auto coin = p.Found("Coin");
    ASSERT_TRUE(
        p.panel->PresentItem(coin, SItemPickInfo{SItemPickInfo::kCustomTexture, nullptr, "shiny.png"}));
    // The custom texture in the pick info goes before the item's own "Coin.png", and the newest
    // item's picture replaces the one shown before it.
    EXPECT_EQ(p.picture->GetTextureName(), "shiny.png");
    // Key once and Coin once: the repeated Key and the statue were refused and left nothing in the
    // list.
    EXPECT_EQ(p.panel->GetPresentedCount(), 2u);
}

TEST(NewObjectPanel, APanelOfOneItemRefusesASecondAndOneWithoutPictureRefusesAll)
{
    SPresenter single(false);
    ASSERT_TRUE(single.panel->PresentItem(single.Found("Key"), SItemPickInfo{}));
    // The refusal shows in the return value and must leave the first item on show, so the count
    // stays at 1.
    EXPECT_FALSE(single.panel->PresentItem(single.Found("Coin"), SItemPickInfo{}));
    EXPECT_EQ(single.panel->GetPresentedCount(), 1u);

    SBar bar;
    // Nothing is linked to this panel, so it has no picture to show an item in and must not count
    // itself as presenting after the refusal.
    auto bare = bar.h.Make<CNewObjectPanel>("Bare");
    EXPECT_FALSE(bare->PresentItem(bar.MakeItem("Key"), SItemPickInfo{}));
    EXPECT_FALSE(bare->IsPresenting());
}

TEST(NewObjectPanel, LettingGoFliesEveryShownItemIntoTheBarAndClosesThePanel)
{
    SPresenter p;
    auto key = p.Found("Key");
    auto coin = p.Found("Coin");
    ASSERT_TRUE(p.panel->PresentItem(key, SItemPickInfo{}));
    ASSERT_TRUE(p.panel->PresentItem(coin, SItemPickInfo{}));
    CLayerCursor cursor;
    // The hover cursor depends on an item being shown. Letting go has to clear the cursor layer
    // itself, since the test sends no call for the pointer leaving the picture.
    p.panel->OnEnterItemArea();
    EXPECT_EQ(cursor.At(CNewObjectPanel::kCursorLayer), CursorTypeToString(2));
    p.panel->DropToInventory();
    EXPECT_FALSE(p.panel->IsPresenting());
    EXPECT_EQ(p.panel->GetPresentedCount(), 0u);
    // The slots fill in the order in which the items were presented. Each item belongs to its slot
    // at once, while its picture is still on the way there.
    EXPECT_EQ(key->GetOwnerInventorySlot(), p.bar.slots[0]);
    EXPECT_EQ(coin->GetOwnerInventorySlot(), p.bar.slots[1]);
    EXPECT_TRUE(key->IsFlying());
    EXPECT_EQ(FlightsUnder(*p.bar.h.m_Hierarchy), 2u) << "the flights leave the panel for its parent";
    EXPECT_EQ(p.picture->GetTextureName(), "");
    EXPECT_TRUE(p.fadeOut->IsPlaying());
    EXPECT_EQ(cursor.At(CNewObjectPanel::kCursorLayer), "");
    EXPECT_EQ(p.bar.h.m_Project->m_Played.back(), "Item_Finding_Window_Closing");
    // Nothing shown: the hover cursor stays away.
    p.panel->OnEnterItemArea();
    EXPECT_EQ(cursor.At(CNewObjectPanel::kCursorLayer), "");
}

// The flights from the panel into the bar start at the inventory's "Panel start position"; without one, at
// the middle of the screen (512, 384).
TEST(NewObjectPanel, TheFlightsIntoTheBarStartAtThePanelsStartOrTheScreensMiddle)
{
    for (const bool withStart : {false, true})
    {
        SCOPED_TRACE(withStart ? "with a start point" : "without one");
        SPresenter p;
        if (withStart)
        {
            auto start = p.bar.h.Make<CHierarchyObject2D>("Start");
            start->SetPosition(vec2{100.0f, 650.0f});
            Edit(*p.bar.inventory, "Item Flight.Panel start position", Ref(*start));
        }
        auto key = p.Found("Key");
        ASSERT_TRUE(p.panel->PresentItem(key, SItemPickInfo{}));
        p.panel->DropToInventory();
        std::shared_ptr<CItemFlight> flight;
        // The flight is a child of the root by now, not of the panel. The cast gives null for
        // other kinds of objects, so the loop goes on until the first flight.
        const std::shared_ptr<CHierarchyRoot> root = p.bar.h.m_Hierarchy->GetRoot();
        for (uint32_t i = 0; i < root->GetChildCount() && !flight; ++i)
            flight = DynamicCast<CItemFlight>(root->GetChild(i));
        ASSERT_TRUE(flight);
        const vec2 hotspot = key->GetHotspotOffset();
        const vec2 expected = withStart ? vec2{100.0f, 650.0f} : vec2{512.0f, 384.0f};
        // The start point is where the item's hotspot goes, and the flight's own position is off
        // by that offset. With a hotspot of (10, 10), a start at (100, 650) would put the flight
        // at (90, 640).
        EXPECT_EQ(flight->GetPositionAbsolute() + hotspot, expected);
    }
}

TEST(NewObjectPanel, FastForwardPutsTheShownItemsAwayAndHidesThePanel)
{
    SPresenter p;
    auto key = p.Found("Key");
    ASSERT_TRUE(p.panel->PresentItem(key, SItemPickInfo{}));
    // The item gets its slot and the panel is hidden within this call, without waiting for the
    // fade out. IsAnimating must then be false, or the panel would go on holding up a save.
    p.panel->FastForward();
    EXPECT_EQ(key->GetOwnerInventorySlot(), p.bar.slots[0]);
    EXPECT_FALSE(p.panel->IsVisibleLocal());
    float remaining = 0.0f;
    EXPECT_FALSE(p.panel->IsAnimating(remaining));
}

// A panel without fades hides itself at the first entry after a load, as every panel does; presenting then
// brings it at once, so the item is seen and a click on its picture reaches the picture, and taking the item
// takes the panel, name and all, away again. With fades, showing and hiding are theirs.
TEST(NewObjectPanel, WithoutFadesThePanelComesWithItsItemWithinThePointersReachAndGoesWithIt)
{
    SPresenter p;
    // The program's one input service may still hold the filter of an item held in an earlier test, which
    // lets only what an item can be used on take a click.
    p.bar.inventory->RemoveItemInputFilter();
    p.panel->SetPosition(vec2{600.0f, 300.0f});
    Edit(*p.panel, "Fade In Scenario", "0:0:0:0:0:0:0:0:0:0:0");
    Edit(*p.panel, "Fade Out Scenario", "0:0:0:0:0:0:0:0:0:0:0");
    p.panel->OnLoad();
    p.bar.h->EnterLocation();
    ASSERT_FALSE(p.panel->IsVisibleLocal()) << "nothing to restore, hidden all the same";

    ASSERT_TRUE(p.panel->PresentItem(p.Found("Key"), SItemPickInfo{}));
    EXPECT_TRUE(p.panel->IsVisibleLocal());
    // The middle of the picture in its own coordinates, turned into a world point while the panel
    // is shown. The same point is tried again after the panel has gone, when it must hit nothing.
    const vec2 centre =
        p.picture->LocalToWorld(vec2{p.picture->GetWidth() * 0.5f, p.picture->GetHeight() * 0.5f}, true);
    EXPECT_EQ(WidgetAt(*p.bar.h.m_Hierarchy, centre), p.picture) << "the click on the item reaches its slot";

    p.panel->DropToInventory();
    EXPECT_FALSE(p.panel->IsVisibleLocal()) << "its name would stay on the screen";
    EXPECT_EQ(WidgetAt(*p.bar.h.m_Hierarchy, centre), nullptr);

    // A fast-forward puts the panel away transparent; the next item brings it back opaque.
    ASSERT_TRUE(p.panel->PresentItem(p.Found("Coin"), SItemPickInfo{}));
    p.panel->FastForward();
    // Pins down the state the next item meets: being visible is not enough at alpha 0, so
    // presenting Ring has to restore both the visible flag and the alpha.
    ASSERT_EQ(p.panel->GetColor().a, 0.0f);
    ASSERT_TRUE(p.panel->PresentItem(p.Found("Ring"), SItemPickInfo{}));
    EXPECT_TRUE(p.panel->IsVisibleLocal());
    EXPECT_EQ(p.panel->GetColor().a, 1.0f);

    // With fades linked, presenting and letting go both leave the visible flag as it was. The test
    // sets the flag in place of the fades: hidden before the item comes, shown before it goes.
    SPresenter faded;
    faded.panel->SetVisible(false);
    ASSERT_TRUE(faded.panel->PresentItem(faded.Found("Key"), SItemPickInfo{}));
    EXPECT_FALSE(faded.panel->IsVisibleLocal()) << "the fade in shows it in its own time";
    faded.panel->SetVisible(true);
    faded.panel->DropToInventory();
    EXPECT_TRUE(faded.panel->IsVisibleLocal()) << "the fade out hides it in its own time";
}

TEST(NewObjectPanel, AnItemShownWhenTheGameWasSavedGoesIntoTheBarOnEntering)
{
    std::shared_ptr<IStream> memory = MemoryStream::Create("save game");
    {
        SPresenter p;
        ASSERT_TRUE(p.panel->PresentItem(p.Found("Key"), SItemPickInfo{}));
        p.bar.h->SaveToStream(StreamWriter::Create(memory, false));
        // The first game is closed down and destroyed before the second is loaded, so what is
        // found by name afterwards comes from the stream.
        p.bar.h->Finalize();
    }
    // Writing left the stream's position behind the data, and loading has to begin at the first
    // byte.
    ASSERT_TRUE(memory->Seek(0, SEEK_ORIGIN_BEGIN));
    SGameHierarchy loaded;
    loaded->LoadBinary(StreamReader::Create(memory, false), true, nullptr);
    auto panel = FindObjectNamed<CNewObjectPanel>(*loaded.m_Hierarchy, "NewObject");
    auto key = FindObjectNamed<CItem>(*loaded.m_Hierarchy, "Key");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(key, nullptr);
    // The list of shown items is saved with the panel, so Key is still on show after the load.
    // Entering the location then empties the list and hides the panel, with no call to
    // DropToInventory from the test.
    EXPECT_EQ(panel->GetPresentedItem(), key);
    loaded->EnterLocation();
    EXPECT_FALSE(panel->IsVisibleLocal());
    EXPECT_EQ(panel->GetPresentedCount(), 0u);
    EXPECT_EQ(key->GetObjectState(), CItem::kInInventory);
}

TEST(NewObjectPanel, TheNumberedUncollectedPropertiesOfOldFilesLoadIntoTheList)
{
    // Builds one object element. The number becomes the last part of its GUID, which is how the
    // property values point at it: 2 is Key and 3 is Coin.
    auto object =
        [](const std::string& name, const std::string& className, int number, const std::string& properties)
    {
        return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className +
               "\" GUID=\"4321:39:0:0:0:0:0:0:0:0:" + std::to_string(number) + "\"><SCHEMA>" + properties +
               "</SCHEMA></OBJECT>";
    };
    const std::string key = "4321:39:0:0:0:0:0:0:0:0:2";
    const std::string coin = "4321:39:0:0:0:0:0:0:0:0:3";
    SGameHierarchy h;
    h->LoadHierarchyFromNode(ParseXmlText("<HIERARCHY><OBJECT NAME=\"Root\" CLASSNAME=\"CHierarchyRoot\" "
                                          "GUID=\"4321:39:0:0:0:0:0:0:0:0:1\">" +
                                          object("Key", "CItem", 2, "") + object("Coin", "CItem", 3, "") +
                                          object("NewObject", "CNewObjectPanel", 4,
                                                 Prop("Uncollected0", key) + Prop("Uncollected3", coin) +
                                                     Prop("Uncollected9", key)) +
                                          "</OBJECT></HIERARCHY>"),
                             true, nullptr);
    auto panel = FindObjectNamed<CNewObjectPanel>(*h.m_Hierarchy, "NewObject");
    ASSERT_NE(panel, nullptr);
    // The numbers in the property names give no fixed places: Uncollected0 and Uncollected3 become
    // entries 0 and 1, with no empty entries for the missing 1 and 2.
    EXPECT_EQ(panel->GetPresentedCount(), 2u) << "Uncollected9 is no old property";
    EXPECT_EQ(panel->GetPresentedItem(0), FindObjectNamed<CItem>(*h.m_Hierarchy, "Key"));
    EXPECT_EQ(panel->GetPresentedItem(1), FindObjectNamed<CItem>(*h.m_Hierarchy, "Coin"));
}
} // namespace Tovra::Test

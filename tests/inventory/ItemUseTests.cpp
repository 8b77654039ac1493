// Using an item by grab and drag, seen from the widget that hands the gesture over: what a start changes
// before and after the widget's "UseObject", in which order the widget hears of it, where the held item's
// icon goes, what a release does to an object without "UseOnObject", the miss tap of a grab's release,
// the order of the bar's slots and the font of the count labels.
#include <gtest/gtest.h>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Inventory/CSlotBase.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CTapIndicator.h"
#include "core/Source/ProjectObjects/CProject_Settings.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "tests/inventory/InventoryTestSupport.h"
#include "tests/support/SceneEnvironmentScope.h"

namespace Tovra::Test
{
namespace
{
std::vector<std::string>& UseJournal()
{
    static std::vector<std::string> journal;
    return journal;
}

// A widget that takes its item into the hand from "UseObject" and writes down, in order, each call of its
// functions and of its "OnClick" trigger, with how many "OnClick" actions had fired by then.
class CUseJournalWidget : public CWidget
{
    TV_RTTI_CLASS(CUseJournalWidget, CWidget)

public:
    void UseObject(bool use)
    {
        UseJournal().push_back("UseObject " + std::to_string(use) + " actions " +
                               std::to_string(CountedFirings("OnClick")));
        if (use && m_Item && CInventory::GetInstance())
            CInventory::GetInstance()->SelectItem(m_Item);
    }
    void UseOnObjectReflected(std::shared_ptr<CItem> item)
    {
        UseJournal().push_back("UseOnObject " + (item ? item->GetName() : std::string("-")));
    }
    void NoteClick(vec2 where)
    {
        UseJournal().push_back("OnClick trigger actions " + std::to_string(CountedFirings("OnClick")) + " at " +
                               std::to_string(static_cast<int>(where.x)));
    }

    std::shared_ptr<CItem> m_Item;
};

TV_RTTI_IMPLEMENT(CUseJournalWidget, 0)

bool CUseJournalWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("UseObject", &CUseJournalWidget::UseObject));
    type->AddFunction(CreateFunction("UseOnObject", &CUseJournalWidget::UseOnObjectReflected));
    type->AddFunction(CreateFunction("NoteClick", &CUseJournalWidget::NoteClick));
    return true;
}

// A plain widget at the point, hearing its "OnClick" actions and trigger.
std::shared_ptr<CWidget> HeardWidget(SGameHierarchy& h, const std::shared_ptr<CUseJournalWidget>& ear,
                                     const std::string& name, const vec2& at)
{
    auto widget = h.Make<CWidget>(name);
    widget->SetPosition(at);
    widget->SetWidth(100.0f);
    widget->SetHeight(100.0f);
    AddCountingAction(h, widget, "OnClick");
    widget->ConnectTriggerTo("OnClick", ear.get(), "NoteClick");
    return widget;
}

SGrabGestureEventInfo Grab(int32_t device, int32_t kind, const vec2& at, const vec2& offset = {})
{
    SGrabGestureEventInfo grab;
    grab.device = device;
    grab.grabKind = kind;
    grab.position = at;
    grab.offset = offset;
    return grab;
}

// A bar, a key in its first slot, and a journal widget that hands the key out.
struct SUse
{
    SUse()
    {
        UseJournal().clear();
        ResetCountedFirings();
        key = bar.Collect("Key");
        source = bar.h.Make<CUseJournalWidget>("Source");
        source->SetWidth(100.0f);
        source->SetHeight(100.0f);
        source->m_Item = key;
        AddCountingAction(bar.h, source, "OnClick");
        source->ConnectTriggerTo("OnClick", source.get(), "NoteClick");
    }
    SBar bar{2, 2};
    std::shared_ptr<CItem> key;
    std::shared_ptr<CUseJournalWidget> source;
};

// A device that lifts what a finger drags 40 units above the finger.
class CRaisedDragEnvironment final : public CQuietSceneEnvironment
{
public:
    vec2 GetDragOffset() override { return vec2{0.0f, -40.0f}; }
};
} // namespace

// A grab's start by the primary pointer takes only click mode 0; by a finger every mode. Whatever the widget,
// the start takes in the record's offset and index and sets the hold mode and the fast-grab mark before it
// asks the widget: a widget without "UseObject" leaves the hand empty and hears nothing more.
TEST(ItemUse, AGrabStartRefusesOtherMouseModesAndChangesOnlyTheRecordAndModeWithoutUseObject)
{
    for (int32_t kind : {1, 2, 3})
    {
        SUse use;
        SGrabGestureEventInfo grab = Grab(GESTURE_DEVICE_MOUSE, kind, vec2{30.0f, 30.0f}, vec2{5.0f, 5.0f});
        use.bar.inventory->ItemGrabStart(grab, use.source, use.key);
        EXPECT_EQ(grab.offset, (vec2{5.0f, 5.0f})) << kind;
        EXPECT_EQ(use.bar.inventory->GetHoldMode(), CInventory::kHoldNone) << kind;
        EXPECT_TRUE(UseJournal().empty()) << kind;
    }

    SUse use;
    auto plain = HeardWidget(use.bar.h, use.source, "Plain", vec2{0.0f, 0.0f});
    SGrabGestureEventInfo grab = Grab(GESTURE_DEVICE_TOUCH, 2, vec2{30.0f, 30.0f}, vec2{5.0f, 5.0f});
    grab.fastGrab = true;
    grab.layer = 7;
    use.bar.inventory->ItemGrabStart(grab, plain, use.key);
    EXPECT_EQ(grab.offset, (vec2{0.0f, 0.0f}));
    EXPECT_EQ(grab.layer, -1);
    EXPECT_EQ(use.bar.inventory->GetHoldMode(), CInventory::kHoldGrabOther);
    EXPECT_TRUE(use.bar.inventory->IsSilentPick());
    EXPECT_EQ(use.bar.inventory->GetSelectedItem(), nullptr);
    EXPECT_EQ(CountedFirings("OnClick"), 0) << "no \"OnClick\" without \"UseObject\"";
    EXPECT_TRUE(UseJournal().empty());
    EXPECT_FALSE(use.bar.inventory->GetGrabbedItemIcon() && use.bar.inventory->GetGrabbedItemIcon()->IsVisible());
}

// With "UseObject": the widget takes the item, then its "OnClick" actions fire, then its trigger; the held
// item's icon stands at the grab's point, its position plus its offset.
TEST(ItemUse, AGrabStartUsesTheWidgetThenFiresItsClickAndPlacesTheIconAtTheGrabPoint)
{
    SUse use;
    use.source->SetPosition(vec2{200.0f, 100.0f});
    SGrabGestureEventInfo grab = Grab(GESTURE_DEVICE_MOUSE, 0, vec2{230.0f, 130.0f}, vec2{6.0f, -4.0f});
    use.bar.inventory->ItemGrabStart(grab, use.source, use.key);
    EXPECT_EQ(UseJournal(), (std::vector<std::string>{"UseObject 1 actions 0", "OnClick trigger actions 1 at 200"}));
    EXPECT_EQ(use.bar.inventory->GetSelectedItem(), use.key);
    EXPECT_EQ(use.bar.inventory->GetHoldMode(), CInventory::kHoldGrab);
    std::shared_ptr<CPanel> icon = use.bar.inventory->GetGrabbedItemIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetPositionAbsolute(), (vec2{236.0f, 126.0f}));

    // A second start while the key is held is ignored.
    UseJournal().clear();
    SGrabGestureEventInfo again = Grab(GESTURE_DEVICE_MOUSE, 0, vec2{10.0f, 10.0f});
    use.bar.inventory->ItemGrabStart(again, use.source, use.key);
    EXPECT_TRUE(UseJournal().empty());
    EXPECT_EQ(icon->GetPositionAbsolute(), (vec2{236.0f, 126.0f}));
}

// A drag's start: hold mode 0 by the mouse and 2 by a finger, the dragging mark, the device's drag offset
// written into the record, no fast-grab mark; then the widget's use and its click.
TEST(ItemUse, ADragStartWritesTheDevicesOffsetAndHoldsByItsOrigin)
{
    CRaisedDragEnvironment environment;
    CSceneEnvironmentScope scope(&environment);
    struct SCase
    {
        int32_t device;
        int32_t mode;
    };
    for (const SCase& c : {SCase{GESTURE_DEVICE_MOUSE, CInventory::kHoldDrag},
                           SCase{GESTURE_DEVICE_TOUCH, CInventory::kHoldDragOther}})
    {
        SUse use;
        SGrabGestureEventInfo fast = Grab(GESTURE_DEVICE_TOUCH, 3, vec2{30.0f, 30.0f});
        fast.fastGrab = true;
        // A grab on a plain widget sets the mark and leaves the hand empty; the drag must clear it.
        auto plain = use.bar.h.Make<CWidget>("Plain");
        use.bar.inventory->ItemGrabStart(fast, plain, use.key);
        ASSERT_TRUE(use.bar.inventory->IsSilentPick());
        SDragGestureEventInfo drag;
        drag.device = c.device;
        drag.position = vec2{30.0f, 30.0f};
        drag.layer = 4;
        use.bar.inventory->ItemDragStart(drag, use.source, use.key);
        EXPECT_EQ(drag.offset, (vec2{0.0f, -40.0f})) << c.device;
        EXPECT_EQ(drag.layer, -1);
        EXPECT_EQ(use.bar.inventory->GetHoldMode(), c.mode);
        EXPECT_TRUE(use.bar.inventory->IsDragging());
        EXPECT_FALSE(use.bar.inventory->IsSilentPick());
        EXPECT_EQ(use.bar.inventory->GetSelectedItem(), use.key);
        EXPECT_EQ(UseJournal(), (std::vector<std::string>{"UseObject 1 actions 0", "OnClick trigger actions 1 at 0"}));
    }
}

// A release over an object the item cannot be used on still clicks it; one with "UseOnObject" is given the
// held item before its click.
TEST(ItemUse, AReleaseClicksAnObjectWithoutUseOnObjectAndUsesTheItemOnOneWithIt)
{
    SUse use;
    SGrabGestureEventInfo grab = Grab(GESTURE_DEVICE_MOUSE, 0, vec2{30.0f, 30.0f});
    use.bar.inventory->ItemGrabStart(grab, use.source, use.key);
    ASSERT_EQ(use.bar.inventory->GetSelectedItem(), use.key);
    UseJournal().clear();
    ResetCountedFirings();
    auto plain = HeardWidget(use.bar.h, use.source, "Plain", vec2{400.0f, 0.0f});
    SGrabGestureEventInfo release = Grab(GESTURE_DEVICE_MOUSE, 0, vec2{450.0f, 50.0f});
    release.dropTarget = plain;
    use.bar.inventory->ItemGrabEnd(release, use.source);
    EXPECT_EQ(UseJournal(), (std::vector<std::string>{"OnClick trigger actions 1 at 400"}));

    auto taker = use.bar.h.Make<CUseJournalWidget>("Taker");
    taker->SetPosition(vec2{600.0f, 0.0f});
    AddCountingAction(use.bar.h, taker, "OnClick");
    taker->ConnectTriggerTo("OnClick", taker.get(), "NoteClick");
    UseJournal().clear();
    ResetCountedFirings();
    if (!use.bar.inventory->GetSelectedItem())
        use.bar.inventory->SelectItem(use.key);
    SGrabGestureEventInfo onTaker = Grab(GESTURE_DEVICE_MOUSE, 0, vec2{650.0f, 50.0f});
    onTaker.dropTarget = taker;
    use.bar.inventory->ItemGrabEnd(onTaker, use.source);
    EXPECT_EQ(UseJournal(), (std::vector<std::string>{"UseOnObject Key", "OnClick trigger actions 1 at 600"}));
}


// A finger let go over nothing shows the miss tap where it grabbed; a release that used the item never does.
TEST(ItemUse, AFingersGrabLetGoOnNothingShowsTheMissTapButAUseNever)
{
    SBar bar(1, 1);
    auto key = bar.Collect("Key");
    STapProject taps(bar.h);
    auto drawer = OpenedBy(bar.h, "Drawer", *key, vec2{300.0f, 0.0f});
    struct SCase
    {
        const char* name;
        bool onDrawer;
        bool shown;
    };
    for (const SCase& c : {SCase{"nothing", false, true}, SCase{"a use", true, false}})
    {
        SCOPED_TRACE(c.name);
        if (std::shared_ptr<CHierarchyObject> old = taps.Indicator())
            bar.h->DestroyObject(old);
        bar.h->Update(10.0f);
        SGrabGestureEventInfo start = Grab(GESTURE_DEVICE_TOUCH, 3, vec2{40.0f, 40.0f});
        bar.inventory->ItemGrabStart(start, bar.slots[0], key);
        ASSERT_EQ(bar.inventory->GetSelectedItem(), key);
        SGrabGestureEventInfo release = Grab(GESTURE_DEVICE_TOUCH, 3, c.onDrawer ? vec2{350.0f, 50.0f} : vec2{700.0f, 500.0f});
        release.dropTarget = c.onDrawer ? std::shared_ptr<CWidget>(drawer) : nullptr;
        bar.inventory->ItemGrabEnd(release, bar.slots[0]);
        std::shared_ptr<CHierarchyObject> indicator = taps.Indicator();
        EXPECT_EQ(indicator != nullptr, c.shown);
        if (indicator && indicator->GetAs2D())
            EXPECT_EQ(indicator->GetAs2D()->GetPositionAbsolute(), (vec2{700.0f, 500.0f}));
        bar.inventory->DropSelectedItem(true, false);
    }
}

// The slots stand in order of their x, a sliding slot at the end of its slide; the order is made again only
// once the slots moved.
TEST(ItemUse, TheSlotsSortByTheirPlaceASlidingOneByWhereItEnds)
{
    SBar bar(3, 3);
    bar.slots[0]->SetPosition(vec2{300.0f, 0.0f});
    bar.slots[1]->SetPosition(vec2{100.0f, 0.0f});
    bar.slots[2]->SetPosition(vec2{200.0f, 0.0f});
    bar.inventory->MarkSlotsDirty();
    bar.inventory->SortItems();
    std::vector<float> order;
    for (const std::shared_ptr<CSlotBase>& slot : bar.inventory->GetSlots())
        order.push_back(slot->GetPosition().x);
    EXPECT_EQ(order, (std::vector<float>{100.0f, 200.0f, 300.0f}));

    // Without the mark nothing is sorted again.
    bar.slots[0]->SetPosition(vec2{0.0f, 0.0f});
    bar.inventory->SortItems();
    EXPECT_EQ(bar.inventory->GetSlots().back(), bar.slots[0]);
    bar.inventory->MarkSlotsDirty();
    bar.inventory->SortItems();
    EXPECT_EQ(bar.inventory->GetSlots().front(), bar.slots[0]);
}

// The count labels' characters are drawn in the bar's "Font", whatever it holds.
TEST(ItemUse, TheCountCharsetAsksForTheBarsFontEvenEmpty)
{
    for (const char* font : {"Counter", ""})
    {
        SBar bar(1, 1);
        Edit(*bar.inventory, "Item Label.Font", font);
        std::vector<std::string> fonts;
        bar.inventory->GetTextFontName("Item Count Charset", 0, fonts, std::string());
        EXPECT_EQ(fonts, (std::vector<std::string>{font})) << font;
    }
}
} // namespace Tovra::Test

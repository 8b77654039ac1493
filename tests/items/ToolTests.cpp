// The tool inventory: its own layout of the hand-placed tool slots, a tool landing only in its own slot, a
// tool hidden while it rests there, a tool sent back after a use that pushes the game on no further, the
// slot naming its missing tool, and redefinitions.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/Conditions/IsItemPickedV2Condition.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "tests/items/ItemsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// An action that does nothing but count its firings.
class CToolUseAction final : public CActionLogic
{
    TV_RTTI_CLASS(CToolUseAction, CActionLogic)

public:
    int m_Fired = 0;

protected:
    bool DoFireAction() override
    {
        ++m_Fired;
        return true;
    }
};

TV_RTTI_IMPLEMENT(CToolUseAction, 0)

bool CToolUseAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
// A tool inventory with a lantern slot and a hammer slot, listed in that order, loaded as content loads it.
struct STools
{
    STools()
    {
        inventory = h.Make<CToolInventory>("Tools");
        inventory->SetWidth(200.0f);
        inventory->SetHeight(80.0f);
        lantern = Tool("Lantern");
        hammer = Tool("Hammer");
        lanternSlot = Slot("LanternSlot", lantern, vec2{40.0f, 40.0f});
        hammerSlot = Slot("HammerSlot", hammer, vec2{140.0f, 40.0f});
        std::shared_ptr<IProperty> slots = inventory->FindProperty("Tool Slots", "");
        EXPECT_TRUE(slots && slots->InsertElementId(0, lanternSlot->GetGuid()));
        EXPECT_TRUE(slots && slots->InsertElementId(1, hammerSlot->GetGuid()));
        inventory->OnLoad();
    }
    ~STools()
    {
        CItemV2Instance::ClearSelection();
        CItemV2Instance::SetCarried(nullptr);
    }

    std::shared_ptr<CToolItemDef> Tool(const std::string& name)
    {
        auto tool = h.Make<CToolItemDef>(name);
        EditFieldText(*tool, "Item Name", name);
        EditFieldText(*tool, "Max Instances", "0");
        return tool;
    }
    std::shared_ptr<CToolItemSlot> Slot(const std::string& name, const std::shared_ptr<CToolItemDef>& tool,
                                        const vec2& position)
    {
        auto slot = h.Make<CToolItemSlot>(name, inventory);
        slot->SetWidth(60.0f);
        slot->SetHeight(60.0f);
        slot->SetPosition(position);
        EditFieldText(*slot, "Definition", GuidOf(*tool));
        return slot;
    }

    SGameHierarchy h;
    std::shared_ptr<CToolInventory> inventory;
    std::shared_ptr<CToolItemDef> lantern;
    std::shared_ptr<CToolItemDef> hammer;
    std::shared_ptr<CToolItemSlot> lanternSlot;
    std::shared_ptr<CToolItemSlot> hammerSlot;
};

SGrabGestureEventInfo Grab(int32_t device, const vec2& position)
{
    SGrabGestureEventInfo gesture;
    gesture.device = device;
    gesture.position = position;
    gesture.grabKind = 0;
    return gesture;
}
} // namespace

TEST(ToolInventory, ItsLayoutHandsOutTheToolSlotsAndAToolLandsOnlyInItsOwn)
{
    STools t;
    std::shared_ptr<CItemInvSlotsLayout> layout = t.inventory->GetSlotLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetName(), "__SlotLayout");
    EXPECT_EQ(layout->GetParentPtr(), t.inventory.get());
    EXPECT_TRUE(layout->IsKindOf(CToolSlotsLayout::GetStaticTypeInfoPtr()));
    EXPECT_TRUE(t.inventory->IsInitialized());
    EXPECT_EQ(layout->GetSlots(),
              (std::vector<std::shared_ptr<CItemV2Owner>>{t.lanternSlot, t.hammerSlot}));
    EXPECT_EQ(t.lanternSlot->GetInventory(), t.inventory);
    EXPECT_EQ(CItemV2Inventory::GetInventory(2), t.inventory);
    EXPECT_EQ(t.hammer->GetInventory(), t.inventory);
    layout->ClearSlots();
    EXPECT_EQ(layout->GetSlots().size(), 2u) << "the tool layout keeps the content's slots";

    // The hammer passes the lantern's slot by; a second hammer finds its slot taken; a plain item no slot.
    std::shared_ptr<CItemV2Instance> hammer = t.hammer->CreateInstance();
    ASSERT_TRUE(t.inventory->PickItemInstance(hammer, false));
    EXPECT_EQ(t.hammerSlot->GetItemInstance(), hammer);
    EXPECT_EQ(t.lanternSlot->GetItemInstance(), nullptr);
    EXPECT_FALSE(t.inventory->PickItemInstance(t.hammer->CreateInstance(), false));
    auto coin = t.h.Make<CItemV2Def>("Coin");
    EXPECT_FALSE(t.inventory->PickItemInstance(coin->CreateInstance(), false));
    std::shared_ptr<CItemV2Instance> lantern = t.lantern->CreateInstance();
    ASSERT_TRUE(t.inventory->PickItemInstance(lantern, false));
    EXPECT_EQ(t.lanternSlot->GetItemInstance(), lantern);

    // Destroying a tool another slot holds leaves a slot untouched; a plain definition does not redefine.
    CItemV2Instance::DestroyInstance(hammer);
    EXPECT_EQ(t.lanternSlot->GetItemInstance(), lantern);
    EXPECT_EQ(t.lanternSlot->GetDefinition(), t.lantern);
    EXPECT_EQ(t.hammerSlot->GetDefinition(), nullptr) << "a slot whose tool is used up stands for nothing";
    EXPECT_FALSE(t.lanternSlot->RedefineItem(coin));
    EXPECT_EQ(t.lanternSlot->GetDefinition(), t.lantern);
    EXPECT_TRUE(t.lanternSlot->RedefineItem(t.hammer));
    EXPECT_EQ(t.lanternSlot->GetDefinition(), t.hammer);
    EXPECT_EQ(lantern->GetDefinition(), t.hammer);
}

// A tool lying in the scene, picked up beside an item inventory, goes into its own slot of the tool belt
// and not into the item inventory's first free slot; there it can be dragged or grabbed out again but takes
// no click. A second pick-up of the same tool finds the slot taken and keeps its tool; the tool used up, the
// slot is free and stands for nothing.
TEST(ToolInventory, APickedUpToolGoesIntoItsOwnSlotAndNotIntoTheItemInventory)
{
    SItemsScene items;
    STools t;
    ASSERT_EQ(CItemV2Inventory::GetInventory(0), items.inventory);
    auto chest = t.h.Make<CItemV2Pickup>("GlassInChest");
    EditFieldText(*chest, "Definition", GuidOf(*t.lantern));
    EditFieldText(*chest, "Show Item", "1");
    chest->SpawnItemInstance();
    std::shared_ptr<CItemV2Instance> lantern = chest->GetItemInstance();
    ASSERT_NE(lantern, nullptr);

    CCapturedLog log;
    ASSERT_TRUE(chest->Collect(false));
    EXPECT_TRUE(
        log.HasLine("Item '" + lantern->GetName() + "' transfered from 'GlassInChest' , to 'LanternSlot'"));
    EXPECT_EQ(t.lanternSlot->GetItemInstance(), lantern);
    EXPECT_EQ(t.hammerSlot->GetItemInstance(), nullptr);
    for (const std::shared_ptr<CItemV2InvSlot>& slot : items.slots)
        EXPECT_EQ(slot->GetItemInstance(), nullptr) << slot->GetName();
    EXPECT_EQ(chest->GetItemInstance(), nullptr) << "the chest had one to give";
    std::shared_ptr<CItemV2Widget> widget = t.lanternSlot->GetItemWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->AllowsDrag());
    EXPECT_TRUE(widget->AllowsGrab());
    EXPECT_FALSE(widget->AllowsClick());
    EXPECT_TRUE(widget->IsAppearanceVisible()) << "the slot shows its tool";

    auto spare = t.h.Make<CItemV2Pickup>("Spare");
    EditFieldText(*spare, "Definition", GuidOf(*t.lantern));
    spare->SpawnItemInstance();
    std::shared_ptr<CItemV2Instance> second = spare->GetItemInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(spare->Collect(false));
    EXPECT_EQ(spare->GetItemInstance(), second) << "refused, it stays where it lies";
    EXPECT_EQ(t.lanternSlot->GetItemInstance(), lantern);
    EXPECT_EQ(items.slots[0]->GetItemInstance(), nullptr) << "a refused tool does not fall into the item bag";

    CItemV2Instance::DestroyInstance(lantern);
    EXPECT_EQ(t.lanternSlot->GetItemInstance(), nullptr);
    EXPECT_EQ(t.lanternSlot->GetDefinition(), nullptr);
}

TEST(ToolItemSlot, HideIfNotPickedHidesTheToolOnceItHasLandedAndAPickShowsIt)
{
    STools t;
    EditFieldText(*t.lanternSlot, "Hide If Not Picked", "1");
    auto shelf = t.h.Make<CItemV2Owner>("Shelf");
    shelf->SetPosition(vec2{400.0f, 400.0f});
    std::shared_ptr<CItemV2Instance> lantern = t.lantern->CreateInstance();
    ASSERT_TRUE(shelf->InsertInstance(lantern, false));
    ASSERT_TRUE(shelf->TransferToInventory(true));
    std::shared_ptr<CItemV2Widget> widget = t.lanternSlot->GetItemWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->IsAppearanceVisible()) << "shown while it flies";
    ASSERT_TRUE(widget->IsReturning());
    widget->FastForward();
    ASSERT_FALSE(widget->IsReturning());
    EXPECT_FALSE(widget->IsAppearanceVisible()) << "resting in its slot it is hidden";
    SGrabGestureEventInfo gesture = Grab(GESTURE_DEVICE_MOUSE, vec2{40.0f, 40.0f});
    widget->GrabStart(gesture);
    EXPECT_TRUE(widget->IsAppearanceVisible()) << "picked, it shows";
    widget->GrabCancel(gesture);

    // Inserted without a flight it is hidden at once.
    STools other;
    EditFieldText(*other.hammerSlot, "Hide If Not Picked", "1");
    ASSERT_TRUE(other.inventory->PickItemInstance(other.hammer->CreateInstance(), false));
    EXPECT_FALSE(other.hammerSlot->GetItemWidget()->IsAppearanceVisible());
}

TEST(ToolItemSlot, DropOnNonGpaSendsAGrabbedToolBackAfterAUseThatPushesNothingOn)
{
    STools t;
    EditFieldText(*t.lanternSlot, "Drop On Non GPA", "1");
    std::shared_ptr<CItemV2Instance> lantern = t.lantern->CreateInstance();
    ASSERT_TRUE(t.inventory->PickItemInstance(lantern, false));
    std::shared_ptr<CItemV2Widget> widget = t.lanternSlot->GetItemWidget();
    // A stove that takes anything without progress, and a wick whose use of the lantern is progress.
    auto stove = t.h.Make<CActiveElement>("Stove");
    auto warm = t.h.Make<CToolUseAction>("OnUseItem_Warm", stove);
    auto wick = t.h.Make<CActiveElement>("Wick");
    auto light = t.h.Make<CToolUseAction>("OnUseItem_Light", wick);
    auto held = t.h.Make<CIsItemPickedV2Condition>("Conditions_Lantern", light);
    held->SetDefinition(t.lantern);

    // A mouse grab used on the stove: the use pushes nothing on, so the tool lets go and flies home.
    SGrabGestureEventInfo gesture = Grab(GESTURE_DEVICE_MOUSE, vec2{40.0f, 40.0f});
    widget->GrabStart(gesture);
    gesture.dropTarget = stove;
    widget->GrabEnd(gesture);
    EXPECT_EQ(warm->m_Fired, 1);
    EXPECT_FALSE(gesture.dropPending);
    EXPECT_FALSE(widget->IsGrabbing());
    EXPECT_TRUE(widget->IsReturning());
    widget->FastForward();
    EXPECT_EQ(t.lanternSlot->GetItemInstance(), lantern);

    // Used on the wick it is progress: the grab goes on.
    gesture = Grab(GESTURE_DEVICE_MOUSE, vec2{40.0f, 40.0f});
    widget->GrabStart(gesture);
    gesture.dropTarget = wick;
    widget->GrabEnd(gesture);
    EXPECT_EQ(light->m_Fired, 1);
    EXPECT_TRUE(gesture.dropPending);
    EXPECT_TRUE(widget->IsGrabbing());
    widget->GrabCancel(gesture);

    // Without the switch a use without progress keeps the tool on the pointer.
    EditFieldText(*t.lanternSlot, "Drop On Non GPA", "0");
    gesture = Grab(GESTURE_DEVICE_MOUSE, vec2{40.0f, 40.0f});
    widget->GrabStart(gesture);
    gesture.dropTarget = stove;
    widget->GrabEnd(gesture);
    EXPECT_TRUE(gesture.dropPending);
    widget->GrabCancel(gesture);

    // A finger's grab ends with its tap whatever the use, and the tool goes home.
    EditFieldText(*t.lanternSlot, "Drop On Non GPA", "1");
    SGrabGestureEventInfo touch = Grab(GESTURE_DEVICE_TOUCH, vec2{40.0f, 40.0f});
    widget->GrabStart(touch);
    touch.dropTarget = stove;
    widget->GrabEnd(touch);
    EXPECT_FALSE(touch.dropPending);
    EXPECT_FALSE(widget->IsGrabbing());
    EXPECT_EQ(CItemV2Instance::GetCarried(), nullptr);
    widget->FastForward();
    EXPECT_EQ(t.lanternSlot->GetItemInstance(), lantern);
}
} // namespace Tovra::Test

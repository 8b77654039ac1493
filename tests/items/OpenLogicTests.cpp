// The open logic of the second item system's inventories: open at the start, closing and opening at its
// speed through its behaviours, a close that waits while an item is held or the pointer is over it, timed
// opens, jumps to a progress, remote drags by a handle, and nothing moving while the game fast-forwards.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/Inventory/CInvOpenBehavior.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "tests/items/ItemsTestSupport.h"

namespace Tovra::Test
{
namespace
{
// An item inventory at (100, 700) whose open logic moves it linearly between y 700 (closed) and 600 (open)
// at 2 a second, closing 1.5 s after a timed open.
struct SOpening
{
    SOpening()
    {
        s.inventory->SetPosition(vec2{100.0f, 700.0f});
        logic = s.h.Make<CInventoryOpenLogic>("OpenLogic", s.inventory);
        move = s.h.Make<CInvOpenBehaviorMove>("Open Behavior_Move", logic);
        EditFieldText(*move, "Start", "100:700");
        EditFieldText(*move, "End", "100:600");
        EditFieldText(*move, "Linear", "1");
        auto idle = s.h.Make<CInvOpenBehaviorMove>("Open Behavior_Idle", logic);
        EditFieldText(*idle, "Active", "0");
        EditFieldText(*logic, "Inventory", GuidOf(*s.inventory));
        EditFieldText(*logic, "Progress Speed", "2");
        EditFieldText(*logic, "Hide Delay", "1.5");
        logic->OnLoad();
    }
    void Run(float seconds)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f)
            logic->Update(0.05f);
    }
    float Height() const { return s.inventory->GetPosition().y; }

    SItemsScene s;
    std::shared_ptr<CInventoryOpenLogic> logic;
    std::shared_ptr<CInvOpenBehaviorMove> move;
};
} // namespace

TEST(InventoryOpenLogic, ItStartsOpenAndClosesAndOpensAtItsSpeedThroughItsActiveBehaviours)
{
    SOpening o;
    EXPECT_EQ(o.logic->GetOpenProgress(), 1.0f);
    EXPECT_TRUE(o.logic->CanClose());
    EXPECT_EQ(o.logic->GetBehaviors().size(), 1u) << "the inactive behaviour takes no part";
    EXPECT_EQ(o.logic->GetMoveBehavior(), o.move);

    o.logic->Close();
    EXPECT_EQ(o.s.h.m_Project->m_Played.back(), "Inventory_down");
    o.Run(0.25f);
    EXPECT_NEAR(o.logic->GetOpenProgress(), 0.5f, 1e-4f);
    EXPECT_NEAR(o.Height(), 650.0f, 0.01f);
    EXPECT_TRUE(o.s.inventory->IsNotFullyOpen());
    o.Run(0.5f);
    EXPECT_FALSE(o.logic->IsMoving());
    EXPECT_NEAR(o.Height(), 700.0f, 0.01f) << "closed";

    o.logic->Open();
    EXPECT_EQ(o.s.h.m_Project->m_Played.back(), "Inventory_up");
    o.Run(0.6f);
    EXPECT_NEAR(o.Height(), 600.0f, 0.01f);
    EXPECT_FALSE(o.s.inventory->IsNotFullyOpen());
}

TEST(InventoryOpenLogic, ACloseWaitsWhileAnItemIsHeldOrThePointerIsOverTheInventory)
{
    SOpening o;
    auto lamp = o.s.Definition("Lamp");
    ASSERT_TRUE(o.s.inventory->PickItemInstance(lamp->CreateInstance(), false));
    std::shared_ptr<CItemV2Widget> widget = o.s.slots[0]->GetItemWidget();
    // Picking an item from a slot holds the inventory open.
    o.logic->OnItemWidgetPicked(o.s.inventory, o.s.slots[0], widget);
    o.logic->Close();
    EXPECT_TRUE(o.logic->IsClosePending());
    o.Run(3.0f);
    EXPECT_EQ(o.logic->GetOpenProgress(), 1.0f) << "held, it stays open whatever the delay";
    // Let go: the countdown runs, then it closes.
    o.logic->OnItemWidgetDropped(o.s.inventory, o.s.slots[0], widget);
    o.Run(1.0f);
    EXPECT_EQ(o.logic->GetOpenProgress(), 1.0f);
    o.Run(0.6f);
    EXPECT_TRUE(o.logic->IsMoving());
    o.Run(1.0f);
    EXPECT_NEAR(o.Height(), 700.0f, 0.01f);

    // The pointer over it opens it and keeps it open; leaving it closes it after its delay.
    o.logic->NotifyOnMouseEnter();
    o.Run(1.0f);
    EXPECT_NEAR(o.Height(), 600.0f, 0.01f);
    o.logic->TimedOpen();
    o.Run(3.0f);
    EXPECT_NEAR(o.Height(), 600.0f, 0.01f) << "the pointer is still over it";
    o.logic->NotifyOnMouseLeave();
    o.Run(1.0f);
    EXPECT_NEAR(o.Height(), 700.0f, 0.01f);
}

TEST(InventoryOpenLogic, AnItemInsertedOpensItForItsDelay)
{
    SOpening o;
    o.logic->Close();
    o.Run(1.0f);
    ASSERT_NEAR(o.Height(), 700.0f, 0.01f);
    o.logic->OnItemInserted(o.s.inventory, o.s.slots[0], nullptr);
    EXPECT_TRUE(o.logic->IsClosePending());
    o.Run(0.6f);
    EXPECT_NEAR(o.Height(), 600.0f, 0.01f);
    o.Run(1.0f);
    EXPECT_NEAR(o.Height(), 600.0f, 0.01f) << "its delay counts from the timed open";
    o.Run(1.5f);
    EXPECT_NEAR(o.Height(), 700.0f, 0.01f);
    // A timed open of an open inventory only restarts the countdown.
    o.logic->SetOpenProgress(1.0f);
    o.logic->TimedOpen();
    EXPECT_FALSE(o.logic->IsMoving());
    EXPECT_EQ(o.logic->GetHideCountdown(), 1.5f);
}

TEST(InventoryOpenLogic, AJumpToAProgressIsClampedAndTheSameValueChangesNothing)
{
    SOpening o;
    o.logic->SetOpenProgress(0.25f);
    EXPECT_EQ(o.logic->GetOpenProgress(), 0.25f);
    EXPECT_NEAR(o.Height(), 675.0f, 0.01f);
    EXPECT_EQ(o.s.h.m_Project->m_Played.back(), "Inventory_down");
    o.logic->SetOpenProgress(2.0f);
    EXPECT_EQ(o.logic->GetOpenProgress(), 1.0f);
    EXPECT_NEAR(o.Height(), 600.0f, 0.01f);
    EXPECT_EQ(o.s.h.m_Project->m_Played.back(), "Inventory_up");
    const size_t sounds = o.s.h.m_Project->m_Played.size();
    o.logic->SetOpenProgress(1.0f);
    EXPECT_EQ(o.s.h.m_Project->m_Played.size(), sounds) << "the same value changes nothing";
    o.logic->SetOpenProgress(-3.0f);
    EXPECT_EQ(o.logic->GetOpenProgress(), 0.0f);
}

TEST(InventoryOpenLogic, AHandleDragsItOpenAndALetGoAtHalfWayOrBelowCloses)
{
    SOpening o;
    // The handle rides on the inventory; the drag's offset is the handle's place less the pointer's.
    auto handle = o.s.h.Make<CWidget>("Handle", o.s.inventory);
    SDragGestureEventInfo gesture;
    gesture.device = GESTURE_DEVICE_MOUSE;
    for (const auto& [y, opens] : {std::pair{660.0f, false}, std::pair{650.0f, false}, std::pair{640.0f, true}})
    {
        SCOPED_TRACE(y);
        o.logic->SetOpenProgress(0.0f);
        gesture.position = vec2{100.0f, 700.0f};
        gesture.offset = handle->GetPositionAbsolute() - gesture.position;
        o.logic->RemoteDragStart(&gesture, handle);
        gesture.position = vec2{100.0f, y};
        o.logic->RemoteDragUpdate(&gesture, handle);
        EXPECT_NEAR(o.logic->GetOpenProgress(), (700.0f - y) / 100.0f, 1e-4f);
        EXPECT_NEAR(o.Height(), y, 0.01f) << "the inventory follows the drag";
        o.logic->RemoteDragEnd(&gesture, handle);
        EXPECT_TRUE(o.logic->IsMoving());
        EXPECT_EQ(o.logic->GetSpeed() > 0.0f, opens);
        EXPECT_EQ(o.logic->IsClosePending(), opens);
        o.Run(1.0f);
        EXPECT_NEAR(o.Height(), opens ? 600.0f : 700.0f, 0.01f);
    }
    // A handle beside the inventory counts for the inventory: the same drag 300 to its right.
    handle->SetPosition(vec2{300.0f, 0.0f});
    o.logic->SetOpenProgress(0.0f);
    gesture.position = vec2{400.0f, 700.0f};
    gesture.offset = handle->GetPositionAbsolute() - gesture.position;
    gesture.position = vec2{400.0f, 630.0f};
    o.logic->RemoteDragUpdate(&gesture, handle);
    EXPECT_NEAR(o.logic->GetOpenProgress(), 0.7f, 1e-4f);

    // Without an active move behaviour a remote drag does nothing.
    SItemsScene bare;
    auto logic = bare.h.Make<CInventoryOpenLogic>("OpenLogic", bare.inventory);
    EditFieldText(*logic, "Inventory", GuidOf(*bare.inventory));
    logic->OnLoad();
    logic->SetOpenProgress(0.0f);
    logic->RemoteDragEnd(&gesture, handle);
    EXPECT_FALSE(logic->IsMoving());
    EXPECT_EQ(logic->GetOpenProgress(), 0.0f);
}

TEST(InventoryOpenLogic, WhileTheGameFastForwardsNothingOpensOrClosesButAMotionRunsOn)
{
    SOpening o;
    o.logic->Close();
    o.s.h.m_Project->m_FastForward = true;
    o.logic->Open();
    o.logic->SetOpenProgress(0.9f);
    o.logic->TimedOpen();
    EXPECT_LT(o.logic->GetSpeed(), 0.0f) << "still closing";
    o.Run(1.0f);
    EXPECT_NEAR(o.Height(), 700.0f, 0.01f);
    o.s.h.m_Project->m_FastForward = false;
}
} // namespace Tovra::Test

// The item widget of the second item system in the hand: dropped on nothing it reports a failed use and
// flies home unless its definition forbids the flight, a replaced flight gone at once, a grab ended by a
// failed-use tap, a grab kept open by a tap on a zoom's close button, a press that ends a finger's grab and
// its glow, and an owner whose speed would never bring it home.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/GameObjects/Items/CItemV2Appearance.h"
#include "core/Source/GameObjects/Items/CItemV2Flight.h"
#include "core/Source/GameObjects/Zoom/CZoomBackground.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Widgets/CWidgetEffects.h"
#include "tests/items/ItemsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// An owner whose flights into it go at the speed the test gives.
class CSpeedItemOwner : public CItemV2Owner
{
    TV_RTTI_CLASS(CSpeedItemOwner, CItemV2Owner)

public:
    float GetInsertFlightSpeed() const override { return m_Speed; }
    float m_Speed = 10.0f;
};

TV_RTTI_IMPLEMENT(CSpeedItemOwner, 0)

bool CSpeedItemOwner::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// An action that notes the held instance each time it really fires, and whether a dry run reached it.
class CHeldNotingAction : public CActionLogic
{
    TV_RTTI_CLASS(CHeldNotingAction, CActionLogic)

public:
    std::vector<std::shared_ptr<CItemV2Instance>> m_Held;

protected:
    bool DoFireAction() override
    {
        m_Held.push_back(CItemV2Instance::GetHeld());
        return true;
    }
};

TV_RTTI_IMPLEMENT(CHeldNotingAction, 0)

bool CHeldNotingAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
SDragGestureEventInfo MouseDrag(const vec2& position)
{
    SDragGestureEventInfo gesture;
    gesture.device = GESTURE_DEVICE_MOUSE;
    gesture.type = GESTURE_DRAG;
    gesture.position = position;
    return gesture;
}

SGrabGestureEventInfo MouseGrab(const vec2& position, int32_t kind)
{
    SGrabGestureEventInfo gesture;
    gesture.device = GESTURE_DEVICE_MOUSE;
    gesture.position = position;
    gesture.grabKind = kind;
    return gesture;
}
} // namespace

TEST(ItemV2Widget, DroppedOnNothingItReportsAFailedUseAndFliesHome)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    auto shelf = s.Holding("Shelf", lamp);
    std::shared_ptr<CItemV2Widget> widget = shelf->GetItemWidget();
    std::shared_ptr<CItemV2Instance> instance = shelf->GetItemInstance();
    for (const char* event : {"OnItemWidgetPicked", "OnItemUseFailed", "OnItemWidgetDropped"})
        s.h.ProbeEvent(shelf, event);
    CCapturedLog log;
    SDragGestureEventInfo gesture = MouseDrag(vec2{310.0f, 310.0f});
    widget->DragStart(gesture);
    EXPECT_TRUE(widget->IsDragging());
    EXPECT_EQ(CItemV2Instance::GetCarried(), instance);
    gesture.position = vec2{500.0f, 400.0f};
    widget->DragUpdate(gesture);
    widget->DragEnd(gesture);
    EXPECT_EQ(FiredEvents(log),
              (std::vector<std::string>{"OnItemWidgetPicked", "OnItemUseFailed", "OnItemWidgetDropped"}));
    EXPECT_FALSE(widget->IsDragging());
    EXPECT_EQ(CItemV2Instance::GetCarried(), nullptr);
    EXPECT_TRUE(widget->IsReturning());
    EXPECT_EQ(ChildrenCalled(*widget, "__Flight"), 1u);
    EXPECT_FALSE(widget->IsEnabled()) << "no input on the way home";
    for (int frame = 0; frame < 200 && widget->IsReturning(); ++frame)
        widget->Update(1.0f);
    EXPECT_FALSE(widget->IsReturning());
    EXPECT_TRUE(widget->IsEnabled());
    EXPECT_EQ(widget->GetPosition(), shelf->GetDockPoint());
    EXPECT_EQ(shelf->GetItemInstance(), instance);
}

TEST(ItemV2Widget, DroppedOnAGameObjectItIsHeldWhileTheObjectsUseFires)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    auto shelf = s.Holding("Shelf", lamp);
    std::shared_ptr<CItemV2Widget> widget = shelf->GetItemWidget();
    std::shared_ptr<CItemV2Instance> instance = shelf->GetItemInstance();
    auto chest = s.h.Make<CActiveElement>("Chest");
    auto note = s.h.Make<CHeldNotingAction>("OnUseItem_Note", chest);
    s.h.ProbeEvent(shelf, "OnItemUsed");
    CCapturedLog log;
    SDragGestureEventInfo gesture = MouseDrag(vec2{310.0f, 310.0f});
    widget->DragStart(gesture);
    gesture.dropTarget = chest;
    widget->DragEnd(gesture);
    EXPECT_EQ(note->m_Held, std::vector<std::shared_ptr<CItemV2Instance>>{instance}) << "fired once for real";
    EXPECT_EQ(CItemV2Instance::GetHeld(), nullptr) << "let go after the firing";
    EXPECT_EQ(FiredEvents(log), std::vector<std::string>{"OnItemUsed"});
    EXPECT_FALSE(CActionLogic::IsFakeFireMode());

    // A slot is offered no dry run: it takes the item once.
    std::shared_ptr<CItemV2InvSlot> slot = s.slots[0];
    gesture = MouseDrag(vec2{310.0f, 310.0f});
    widget->DragStart(gesture);
    gesture.dropTarget = slot;
    widget->DragEnd(gesture);
    EXPECT_EQ(slot->GetItemInstance(), instance);
    EXPECT_EQ(shelf->GetItemInstance(), nullptr);
}

TEST(ItemV2Widget, NoDropAnimationBringsItHomeAtOnceWithoutAFlight)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    EditFieldText(*lamp, "No Drop Animation", "1");
    auto shelf = s.Holding("Shelf", lamp);
    std::shared_ptr<CItemV2Widget> widget = shelf->GetItemWidget();
    s.h.ProbeEvent(shelf, "OnItemWidgetAnimationEnd");
    CCapturedLog log;
    SDragGestureEventInfo gesture = MouseDrag(vec2{310.0f, 310.0f});
    widget->DragStart(gesture);
    gesture.position = vec2{600.0f, 100.0f};
    widget->DragEnd(gesture);
    EXPECT_EQ(ChildrenCalled(*widget, "__Flight"), 0u);
    EXPECT_FALSE(widget->IsReturning());
    EXPECT_EQ(widget->GetPosition(), shelf->GetDockPoint());
    EXPECT_EQ(FiredEvents(log), std::vector<std::string>{"OnItemWidgetAnimationEnd"});
}

// Dropped into an inventory, whose insert starts a flight, an item without a drop animation still lands at
// once: the insert's flight goes with the return that ended, and nothing moves the docked item afterwards.
TEST(ItemV2Widget, NoDropAnimationIntoAnInventoryLandsAtOnceAndStaysDocked)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    EditFieldText(*lamp, "No Drop Animation", "1");
    auto shelf = s.Holding("Shelf", lamp);
    std::shared_ptr<CItemV2Widget> widget = shelf->GetItemWidget();
    std::shared_ptr<CItemV2Instance> instance = shelf->GetItemInstance();
    std::shared_ptr<CItemV2InvSlot> slot = s.slots[0];
    s.h.ProbeEvent(slot, "OnItemWidgetAnimationEnd");
    CCapturedLog log;
    SDragGestureEventInfo gesture = MouseDrag(vec2{310.0f, 310.0f});
    widget->DragStart(gesture);
    gesture.position = vec2{600.0f, 400.0f};
    gesture.dropTarget = s.inventory;
    widget->DragEnd(gesture);
    ASSERT_EQ(slot->GetItemInstance(), instance);
    ASSERT_EQ(widget->GetParent(), slot);
    EXPECT_FALSE(widget->IsReturning());
    EXPECT_TRUE(widget->IsEnabled());
    EXPECT_EQ(ChildrenCalled(*widget, "__Flight"), 0u);
    for (int frame = 0; frame < 5; ++frame)
        s.h->Update(0.02f);
    EXPECT_EQ(widget->GetPosition(), slot->GetDockPoint());
    EXPECT_EQ(widget->GetWidth(), slot->GetWidth());
    EXPECT_EQ(widget->GetScale(), (vec2{1.0f, 1.0f}));
    EXPECT_EQ(FiredEvents(log), std::vector<std::string>{"OnItemWidgetAnimationEnd"}) << "landed once";
}

// A flight that a new one replaces is destroyed there and then, not at the end of the frame: it takes no
// further step with the widget, and only the new flight's arrival ends the return.
TEST(ItemV2Widget, AReplacedFlightIsGoneAtOnceAndMovesTheWidgetNoMore)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    auto home = s.Owner<CSpeedItemOwner>("Home");
    std::shared_ptr<CItemV2Instance> instance = lamp->CreateInstance();
    std::shared_ptr<CItemV2Widget> widget = instance->GetWidget(true);
    ASSERT_NE(widget, nullptr);
    widget->SetPosition(vec2{500.0f, 100.0f});
    widget->SetRotation(45.0f);
    ASSERT_TRUE(home->InsertInstance(instance, true));
    const std::weak_ptr<CItemV2CurveFlight> first = widget->GetFlight();
    ASSERT_FALSE(first.expired());
    s.h->Update(0.1f);
    ASSERT_GT(widget->GetRotation(), 1.0f) << "the first flight is still turning the widget";
    s.h.ProbeEvent(home, "OnItemWidgetAnimationEnd");
    CCapturedLog log;
    // The new flight arrives as it starts, so any turn in the next frame could only be the old one's.
    home->m_Speed = 0.0f;
    widget->StartFlight();
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(ChildrenCalled(*widget, "__Flight"), 1u);
    const float rotation = widget->GetRotation();
    s.h->Update(0.1f);
    EXPECT_EQ(widget->GetRotation(), rotation);
    EXPECT_FALSE(widget->IsReturning());
    EXPECT_EQ(ChildrenCalled(*widget, "__Flight"), 0u);
    EXPECT_EQ(FiredEvents(log), std::vector<std::string>{"OnItemWidgetAnimationEnd"});
}

// The appearance follows the widget's size however its sides change: a flight's steps and the dock change
// both together, a script one alone; after each the appearance's scale and the hotspot are those a fit of
// their own would give.
TEST(ItemV2Widget, TheAppearanceStaysFittedWhileAFlightAndTheDockResizeTheWidget)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    EditFieldText(*lamp, "Default Texture Name", "lamp.png");
    // Each side fitted on its own, so a fit that missed one shows.
    EditFieldText(*lamp, "Fixed Aspect Ratio", "0");
    auto home = s.Owner<CSpeedItemOwner>("Home");
    home->m_Speed = 600.0f;
    std::shared_ptr<CItemV2Instance> instance = lamp->CreateInstance();
    std::shared_ptr<CItemV2Widget> widget = instance->GetWidget(true);
    ASSERT_NE(widget, nullptr);
    std::shared_ptr<CItemV2Appearance> appearance = widget->GetAppearance();
    ASSERT_NE(appearance, nullptr);
    appearance->SetWidth(10.0f);
    appearance->SetHeight(5.0f);
    appearance->SetHotspotOffset(vec2{2.0f, 1.0f});
    widget->SetPosition(vec2{500.0f, 400.0f});
    widget->SetWidth(20.0f);
    widget->SetHeight(30.0f);
    auto expectFitted = [&](const std::string& when)
    {
        EXPECT_EQ(appearance->GetScale(), (vec2{widget->GetWidth() / 10.0f, widget->GetHeight() / 5.0f}))
            << when;
        const vec2 hotspot = widget->GetCurrentHotspot();
        widget->FitAppearance();
        EXPECT_EQ(widget->GetCurrentHotspot(), hotspot) << when;
    };
    ASSERT_TRUE(home->InsertInstance(instance, true));
    ASSERT_TRUE(widget->IsReturning());
    int steps = 0;
    for (; steps < 100 && widget->IsReturning(); ++steps)
    {
        s.h->Update(0.05f);
        expectFitted("step " + std::to_string(steps));
    }
    EXPECT_GT(steps, 2) << "the flight took a few steps";
    ASSERT_FALSE(widget->IsReturning());
    EXPECT_EQ(widget->GetWidth(), home->GetWidth()) << "docked";
    expectFitted("docked");
    widget->SetHeight(45.0f);
    expectFitted("one side alone");
}

TEST(ItemV2Widget, AGrabEndedByAFailedUseTapEndsAtOnce)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    auto shelf = s.Holding("Shelf", lamp);
    std::shared_ptr<CItemV2Widget> widget = shelf->GetItemWidget();
    s.h.ProbeEvent(shelf, "OnItemUseFailed");
    s.h.ProbeEvent(shelf, "OnItemUsed");
    SGrabGestureEventInfo gesture = MouseGrab(vec2{310.0f, 310.0f}, 1);
    widget->GrabStart(gesture);
    ASSERT_TRUE(widget->IsGrabbing());
    CCapturedLog log;
    gesture.dropTarget = s.Owner("Table");
    widget->GrabEnd(gesture);
    EXPECT_EQ(FiredEvents(log), std::vector<std::string>{"OnItemUseFailed"});
    EXPECT_FALSE(widget->IsGrabbing());
    EXPECT_FALSE(gesture.dropPending);
    EXPECT_EQ(CItemV2Instance::GetCarried(), nullptr);
}

TEST(ItemV2Widget, ATapOnAZoomsCloseButtonKeepsTheGrab)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    auto shelf = s.Holding("Shelf", lamp);
    std::shared_ptr<CItemV2Widget> widget = shelf->GetItemWidget();
    auto close = s.h.Make<CZoomCloseButton>("Close");
    for (const int32_t kind : {0, 3})
    {
        SCOPED_TRACE(kind);
        SGrabGestureEventInfo gesture = MouseGrab(vec2{310.0f, 310.0f}, kind);
        widget->GrabStart(gesture);
        gesture.dropTarget = close;
        widget->GrabEnd(gesture);
        EXPECT_TRUE(gesture.dropPending) << "the tap is handled";
        EXPECT_TRUE(widget->IsGrabbing());
        EXPECT_EQ(CItemV2Instance::GetCarried(), shelf->GetItemInstance());
        widget->GrabCancel(gesture);
        EXPECT_FALSE(widget->IsGrabbing());
    }
    // A mouse tap that uses the item on nothing leaves it in the hand; a finger's tap ends the grab.
    auto table = s.Owner("Table");
    SGrabGestureEventInfo gesture = MouseGrab(vec2{310.0f, 310.0f}, 0);
    widget->GrabStart(gesture);
    gesture.dropTarget = table;
    widget->GrabEnd(gesture);
    EXPECT_TRUE(gesture.dropPending);
    EXPECT_TRUE(widget->IsGrabbing());
    widget->GrabCancel(gesture);
    SGrabGestureEventInfo touch = MouseGrab(vec2{310.0f, 310.0f}, 0);
    touch.device = GESTURE_DEVICE_TOUCH;
    widget->GrabStart(touch);
    touch.dropTarget = table;
    widget->GrabEnd(touch);
    EXPECT_FALSE(touch.dropPending);
    EXPECT_FALSE(widget->IsGrabbing());
    EXPECT_EQ(CItemV2Instance::GetCarried(), nullptr);
}

TEST(ItemV2Widget, APressEndsTheGlowOfAFingersGrabWhetherItDragsOrNot)
{
    for (const bool inside : {true, false})
    {
        SCOPED_TRACE(inside ? "a press on the widget" : "a press beside it");
        SItemsScene s;
        auto lamp = s.Definition("Lamp");
        EditFieldText(*lamp, "Default Texture Name", "lamp.png");
        auto shelf = s.Holding("Shelf", lamp);
        std::shared_ptr<CItemV2Widget> widget = shelf->GetItemWidget();
        std::shared_ptr<CItemV2Appearance> appearance = widget->GetAppearance();
        ASSERT_NE(appearance, nullptr);
        SGrabGestureEventInfo grab = MouseGrab(vec2{310.0f, 310.0f}, 3);
        grab.device = GESTURE_DEVICE_TOUCH;
        widget->GrabStart(grab);
        ASSERT_TRUE(appearance->HasHighlighter()) << "a finger's grab lights the item";
        grab.value = GESTURE_STATE_BEGAN;
        grab.position = inside ? widget->GetPositionAbsolute() : vec2{5.0f, 5.0f};
        widget->GrabUpdate(grab);
        EXPECT_EQ(widget->IsDragging(), inside);
        EXPECT_FALSE(widget->IsGrabbing());
        ASSERT_NE(appearance->GetHighlighter(), nullptr) << "the glow falls back rather than vanishing";
        EXPECT_TRUE(appearance->GetHighlighter()->IsFalling());
        s.h->Update(0.25f);
        EXPECT_FALSE(appearance->HasHighlighter());
    }
}

TEST(ItemV2Widget, AnOwnerSpeedOfNothingOrNoNumberBringsTheItemHomeAtOnce)
{
    for (const float speed :
         {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(speed);
        SItemsScene s;
        auto lamp = s.Definition("Lamp");
        auto home = s.Owner<CSpeedItemOwner>("Home");
        home->m_Speed = speed;
        ASSERT_TRUE(home->InsertInstance(lamp->CreateInstance(), true));
        std::shared_ptr<CItemV2Widget> widget = home->GetItemWidget();
        ASSERT_NE(widget, nullptr);
        widget->Update(0.016f);
        EXPECT_FALSE(widget->IsReturning()) << "arrived in the first frame";
        EXPECT_TRUE(widget->IsEnabled()) << "its input is back";
        EXPECT_EQ(widget->GetPosition(), home->GetDockPoint());
    }
    // A fast owner's flight keeps the cap on its progress.
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    auto home = s.Owner<CSpeedItemOwner>("Home");
    home->m_Speed = 1.0e6f;
    ASSERT_TRUE(home->InsertInstance(lamp->CreateInstance(), true));
    std::shared_ptr<CItemV2CurveFlight> flight = home->GetItemWidget()->GetFlight();
    ASSERT_NE(flight, nullptr);
    EXPECT_FLOAT_EQ(flight->GetSpeed(), CItemV2Widget::kMaxProgressSpeed);
}

TEST(ItemV2Widget, WithoutAnOwnerItFliesAtFiveHundred)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    std::shared_ptr<CItemV2Instance> instance = lamp->CreateInstance();
    std::shared_ptr<CItemV2Widget> widget = instance->GetWidget(true);
    ASSERT_NE(widget, nullptr);
    widget->SetPosition(vec2{400.0f, 300.0f});
    widget->StartFlight();
    std::shared_ptr<CItemV2CurveFlight> flight = widget->GetFlight();
    ASSERT_NE(flight, nullptr);
    ASSERT_GT(flight->GetDistance(), 500.0f / CItemV2Widget::kMaxProgressSpeed) << "below the cap";
    EXPECT_NEAR(flight->GetSpeed(), CItemV2Widget::kOwnerlessSpeed / flight->GetDistance(), 1e-5f);
}
} // namespace Tovra::Test

namespace Tovra::Test
{
namespace
{
std::string TextureShown(const CItemV2Widget& widget)
{
    auto simple = DynamicCast<CItemV2SimpleAppearance>(widget.GetAppearance());
    return simple ? simple->GetTextureName() : std::string("<none>");
}
} // namespace

// A refresh shows what a new copy of the definition's appearance would: the copy it holds when nothing
// changed (still fitted and shown, and without the glow a highlighter lit on it), the other definition's
// after a swap (the old copy gone).
TEST(ItemV2Widget, ARefreshShowsTheDefinitionsAppearanceCopyingItOnlyWhenItChanged)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    auto key = s.Definition("Key");
    EditFieldText(*lamp, "Default Texture Name", "lamp.png");
    EditFieldText(*key, "Default Texture Name", "key.png");
    std::shared_ptr<CItemV2Instance> lampItem = lamp->CreateInstance();
    std::shared_ptr<CItemV2Instance> keyItem = key->CreateInstance();
    std::shared_ptr<CItemV2Widget> widget = lampItem->GetWidget(true);
    std::shared_ptr<CItemV2Widget> other = keyItem->GetWidget(true);
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(other, nullptr);
    widget->SetWidth(40.0f);
    widget->SetHeight(20.0f);
    std::shared_ptr<CItemV2Appearance> first = widget->GetAppearance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TextureShown(*widget), "lamp.png");

    first->SetVisible(false);
    first->SetPosition(vec2{7.0f, 9.0f});
    first->SetScale(vec2{3.0f, 3.0f});
    const vec2 fitted{first->GetWidth() != 0.0f ? 40.0f / first->GetWidth() : 1.0f,
                      first->GetHeight() != 0.0f ? 20.0f / first->GetHeight() : 1.0f};
    ASSERT_TRUE(widget->RefreshAppearance());
    EXPECT_EQ(widget->GetAppearance(), first) << "nothing changed, so nothing is copied";
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(first->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(first->GetScale(), fitted);
    EXPECT_EQ(ChildrenCalled(*widget, first->GetName()), 1u);

    ASSERT_TRUE(lampItem->SwapDefinitions(keyItem));
    EXPECT_EQ(TextureShown(*widget), "key.png");
    EXPECT_EQ(TextureShown(*other), "lamp.png");
    EXPECT_NE(widget->GetAppearance(), first);
    EXPECT_EQ(first->GetParentPtr(), nullptr) << "the old copy is destroyed";
    EXPECT_EQ(ChildrenCalled(*widget, widget->GetAppearance()->GetName()), 1u);

    // The glow pulses the copy's scale and wobbles it; a new copy would be still and fitted.
    auto lit = DynamicCast<CItemV2SimpleAppearance>(widget->GetAppearance());
    ASSERT_NE(lit, nullptr);
    const vec2 fittedScale = lit->GetScale();
    lit->StartHighlight(true);
    s.h->Update(0.05f);
    ASSERT_TRUE(lit->HasHighlighter());
    lit->EndHighlighter(false);
    ASSERT_TRUE(widget->RefreshAppearance());
    EXPECT_EQ(widget->GetAppearance(), lit);
    EXPECT_FALSE(lit->HasHighlighter()) << "a falling glow ends with the refresh";
    EXPECT_EQ(lit->GetScale(), fittedScale);
    EXPECT_EQ(lit->GetRotation(), 0.0f);
    EXPECT_EQ(TextureShown(*widget), "key.png");
    s.h->Update(0.5f);
    EXPECT_FALSE(lit->HasHighlighter()) << "no ending timer is left to fire";
}

// Content that puts an owner inside a definition's appearance makes the widget of an item placed there lie
// inside the appearance it is to show: a copy would hold the owner and the widget again, and each later
// copy all the copies before it.
TEST(ItemV2Widget, AWidgetInsideItsOwnAppearanceTakesNoCopyOfIt)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    EditFieldText(*lamp, "Default Texture Name", "lamp.png");
    std::shared_ptr<CItemV2Appearance> look = lamp->GetDefaultAppearance();
    ASSERT_NE(look, nullptr);
    auto nook = s.h.Make<CItemV2Owner>("Nook", look);
    CCapturedLog log;
    ASSERT_TRUE(nook->InsertInstance(lamp->CreateInstance(), false));
    std::shared_ptr<CItemV2Widget> widget = nook->GetItemWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->GetAppearance(), nullptr);
    EXPECT_EQ(widget->GetChildCount(), 0u);
    EXPECT_TRUE(log.HasLine("Item widget '" + widget->GetName() + "' lies inside its appearance '" +
                            look->GetName() + "'"));
    EXPECT_FALSE(widget->RefreshAppearance() && widget->GetAppearance()) << "nor does a refresh";
}

// Moving between a scene owner and an inventory slot changes the state the widget shows: where both states
// fall back to the definition's default appearance the widget keeps its copy, and only a state with a
// preset of its own makes a new one.
TEST(ItemV2Widget, AStateThatFallsBackToTheSameAppearanceKeepsTheCopy)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    EditFieldText(*lamp, "Default Texture Name", "lamp.png");
    auto shelf = s.Holding("Shelf", lamp);
    std::shared_ptr<CItemV2Widget> widget = shelf->GetItemWidget();
    std::shared_ptr<CItemV2Appearance> copy = widget->GetAppearance();
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(shelf->TransferInstanceTo(shelf->GetItemInstance(), s.slots[0], false, false));
    EXPECT_EQ(widget->GetSelectedAppearance(), CItemV2Def::kStateInSlot);
    EXPECT_EQ(widget->GetAppearance(), copy);
    EXPECT_EQ(ChildrenCalled(*widget, copy->GetName()), 1u);
    EXPECT_EQ(TextureShown(*widget), "lamp.png");

    auto carried = s.h.Make<CItemAppearancePreset>("Appearances_Carried", lamp);
    EditFieldText(*carried, "AppearanceState", std::to_string(CItemV2Def::kStateCarried));
    EditFieldText(*carried, "TextureName", "lamp_held.png");
    ASSERT_TRUE(widget->SelectAppearance(CItemV2Def::kStateCarried, false));
    EXPECT_NE(widget->GetAppearance(), copy);
    EXPECT_EQ(copy->GetParentPtr(), nullptr) << "the old copy is destroyed";
    EXPECT_EQ(TextureShown(*widget), "lamp_held.png");
}
// Selecting a state shows its own preset's appearance, or the default one for a state without a preset:
// a widget already showing the appearance the state comes to keeps its copy (placed, shown and fitted
// again), as every pick-up's widget does when it is refilled on entering a location; a kept copy lit up by a
// highlighter loses its glow, as a new copy would come without one; any other appearance is copied anew.
TEST(ItemV2Widget, SelectingAStateKeepsTheCopyOfTheAppearanceItAlreadyShows)
{
    SItemsScene s;
    auto lamp = s.Definition("Lamp");
    EditFieldText(*lamp, "Default Texture Name", "lamp.png");
    auto slotPreset = s.h.Make<CItemAppearancePreset>("Appearances_InSlot", lamp);
    EditFieldText(*slotPreset, "AppearanceState", std::to_string(CItemV2Def::kStateInSlot));
    EditFieldText(*slotPreset, "TextureName", "lamp_slot.png");
    auto home = s.Owner("Home");
    std::shared_ptr<CItemV2Instance> item = lamp->CreateInstance();
    std::shared_ptr<CItemV2Widget> widget = item->GetWidget(true);
    ASSERT_NE(widget, nullptr);
    std::shared_ptr<CItemV2Appearance> first = widget->GetAppearance();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(home->InsertInstance(item, false));
    ASSERT_EQ(home->GetItemWidget(), widget);
    EXPECT_EQ(widget->GetAppearance(), first) << "the owner's state shows the default the widget came with";
    EXPECT_EQ(TextureShown(*widget), "lamp.png");
    EXPECT_EQ(ChildrenCalled(*widget, first->GetName()), 1u);

    widget->SetWidth(40.0f);
    widget->SetHeight(20.0f);
    first->SetVisible(false);
    first->SetPosition(vec2{7.0f, 9.0f});
    const vec2 fitted{first->GetWidth() != 0.0f ? 40.0f / first->GetWidth() : 1.0f,
                      first->GetHeight() != 0.0f ? 20.0f / first->GetHeight() : 1.0f};
    ASSERT_TRUE(widget->SelectAppearance(CItemV2Def::kStateCarried, true));
    EXPECT_EQ(widget->GetAppearance(), first) << "the state falls back to the default shown already";
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(first->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(first->GetScale(), fitted);
    EXPECT_FALSE(widget->SelectAppearance(CItemV2Def::kStateHelpPicture, false)) << "no preset, no fallback";
    EXPECT_EQ(widget->GetAppearance(), first);

    ASSERT_TRUE(widget->SelectAppearance(CItemV2Def::kStateInSlot, true));
    EXPECT_EQ(TextureShown(*widget), "lamp_slot.png");
    EXPECT_EQ(first->GetParentPtr(), nullptr) << "the default's copy is destroyed";
    std::shared_ptr<CItemV2Appearance> slot = widget->GetAppearance();
    ASSERT_TRUE(widget->SelectAppearance(CItemV2Def::kStateInOwner, true));
    EXPECT_EQ(TextureShown(*widget), "lamp.png") << "back to the default, copied from it again";
    EXPECT_EQ(slot->GetParentPtr(), nullptr);

    std::shared_ptr<CItemV2Appearance> lit = widget->GetAppearance();
    lit->StartHighlight(true);
    ASSERT_TRUE(lit->HasHighlighter());
    ASSERT_TRUE(widget->SelectAppearance(CItemV2Def::kStateCarried, true));
    EXPECT_EQ(widget->GetAppearance(), lit) << "the same appearance, kept";
    EXPECT_FALSE(widget->GetAppearance()->HasHighlighter()) << "its glow ended";
    EXPECT_EQ(TextureShown(*widget), "lamp.png");
}
} // namespace Tovra::Test

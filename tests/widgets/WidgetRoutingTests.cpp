// Routing input to widgets: the widgets input manager driven through a fresh input service over a manual
// source (clicks, hover, keys, drags, grabs and the reset at the end of a frame), the active widgets filter,
// and the touch grab manager with its drag proxy.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "WidgetsTestSupport.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/Input/CActiveWidgetsFilter.h"
#include "core/Source/Input/CTouchGrabManager.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Input/IInput.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/Threads/Clock.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/SceneEnvironmentScope.h"
#include "tests/support/TrackedAllocator.h"

namespace Tovra::Test
{
namespace
{
// The time in milliseconds that the tests set by hand. It lies outside the rig so that the tick
// source, a lambda without captures, can read it.
uint32_t g_RoutingNow = 1000;

// A scene object that hears all input, as tutorials and the project do.
class CRoutingListener : public CHierarchyObject
{
    TV_RTTI_CLASS(CRoutingListener, CHierarchyObject)

public:
    // The handled flag goes into the text, so a test can see whether some widget took the key
    // before the listener was told.
    void OnInputKeyDown(int32_t key, int32_t, bool handled) override
    {
        m_Heard.push_back("key " + std::to_string(key) + (handled ? " handled" : " unhandled"));
    }
    void OnInputClick(const std::shared_ptr<CWidget>& widget, const vec2&, int32_t key) override
    {
        m_Heard.push_back("click " + Name(widget) + " " + std::to_string(key));
    }
    void OnInputTap(const std::shared_ptr<CWidget>& widget, const vec2&) override
    {
        m_Heard.push_back("tap " + Name(widget));
    }
    // Moves are counted instead of listed, so they do not get in the way of tests that compare the
    // heard lines. The hook runs inside the dispatch, which lets a test change the list of
    // listeners while it is being walked.
    void OnInputMouseMove(const std::shared_ptr<CWidget>&, const vec2&, int32_t) override
    {
        ++m_Moves;
        if (m_OnMove)
            m_OnMove();
    }
    // Type and state are written as plain numbers, so the tests compare with texts such as "start
    // ItemKey 2 state 3".
    void OnInputGestureStart(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* gesture) override
    {
        m_Heard.push_back("start " + Name(widget) + " " + std::to_string(gesture->type) + " state " +
                          std::to_string(gesture->state));
    }

    // A null widget is a normal case, as input can land where no widget is, so it gets a name of
    // its own.
    static std::string Name(const std::shared_ptr<CWidget>& widget)
    {
        return widget ? widget->GetName() : "none";
    }
    std::vector<std::string> m_Heard;
    int m_Moves = 0;
    std::function<void()> m_OnMove;
};

TV_RTTI_IMPLEMENT(CRoutingListener, 0)

bool CRoutingListener::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// The inventory as the touch grab manager sees it: every widget named "Item..." is an item, and the icon
// that follows a held item is given by the test.
class CTestHeldItems final : public IHeldItemSource
{
public:
    // The search is tied to position 0, which makes it a prefix test: ItemKey is an item, while
    // Plain and Door are not.
    bool IsItemObject(const CWidget& widget) const override { return widget.GetName().rfind("Item", 0) == 0; }
    std::shared_ptr<CHierarchyObject2D> GetGrabbedItemIcon() const override { return m_Icon.lock(); }
    // The reference is weak so that the source does not keep the icon alive. Once the icon is
    // gone, GetGrabbedItemIcon returns null.
    std::weak_ptr<CHierarchyObject2D> m_Icon;
};

// A scene, a fresh input service over a manual source that the scene's hit test consults, and a clock the
// test sets: events are stamped when they are queued, and Frame hands the batch to the manager.
struct SRoutingRig
{
    SRoutingRig()
    {
        // The journal and the clock are shared by the tests, so both go back to a known state
        // before the rig creates anything that might use them.
        Journal().clear();
        g_RoutingNow = 1000;
        // The test's clock is installed before the service is created, so the times the service
        // reads come from the test from the start.
        SetTickSource([] { return g_RoutingNow; });
        m_Input = IInput::Create();
        m_Source = std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE | INPUT_DEVICE_TOUCH);
        m_Input->SetLowLevelSource(m_Source);
        // The scope puts this input service into the scene services for the rig's lifetime. It is
        // an optional because the service is created in the body of the constructor, after the
        // members.
        m_InputScope.emplace(SceneServices().m_HierarchyInput, m_Input);
        // One empty frame hands the hierarchy to the service before a test queues its first event.
        Frame();
    }
    // The order runs backwards through the setup. The scene services get their former input back
    // first, then the source is detached and the service released, and the test's clock goes last,
    // so the service is taken down on the clock it ran with.
    ~SRoutingRig()
    {
        m_InputScope.reset();
        m_Input->SetLowLevelSource(nullptr);
        m_Input.reset();
        SetTickSource(nullptr);
    }
    // This works only while the source is attached to the service, since the listener behind it is
    // dereferenced unchecked. Events given here wait in a queue until Frame.
    ILowLevelInput& Events() const { return *m_Source->m_Listener; }
    void Frame() { m_Input->Update(m_Holder.m_Hierarchy); }
    // The value is an absolute time, not a step. Tests that want a step add it to g_RoutingNow.
    // Events are stamped when queued, so the clock has to be set before the event it is meant for.
    void At(uint32_t ms) { g_RoutingNow = ms; }
    // The service returns the interface, but the tests need calls of the concrete class. The cast
    // is static, so it relies on the service creating exactly that class.
    CWidgetsInputManager& Manager() const
    {
        return static_cast<CWidgetsInputManager&>(*m_Input->GetWidgetsInputManager());
    }
    // A probe of 100 x 100 at the position, expecting the gesture types.
    std::shared_ptr<CWidgetProbe> Probe(const std::string& name, const vec2& position,
                                        const std::set<int32_t>& expected = {GESTURE_TAP})
    {
        auto probe = Make<CWidgetProbe>(*m_Holder.m_Hierarchy, name, nullptr);
        probe->SetPosition(position);
        probe->m_Expected = expected;
        return probe;
    }
    // The prefix tells several watched widgets apart in the one journal. Lines such as "Dragged
    // DragStart" come from the probe itself and need no Watch.
    std::shared_ptr<CEventJournal> Watch(CWidget& widget, const std::string& prefix = "")
    {
        auto journal = Make<CEventJournal>(*m_Holder.m_Hierarchy, "Journal" + widget.GetName(), nullptr);
        journal->m_Prefix = prefix;
        journal->Watch(widget);
        return journal;
    }
    // The listener is registered without gesture types of its own, so it does not add to the
    // gestures expected of a touch. It still hears clicks, keys and moves.
    std::shared_ptr<CRoutingListener> Listen()
    {
        auto listener = Make<CRoutingListener>(*m_Holder.m_Hierarchy, "Listener", nullptr);
        Manager().AddListener(listener, {});
        return listener;
    }
    // Press and release reach the manager in one frame, yet their stamps differ by heldMs, so the
    // length of the hold is seen even though no frame ran in between.
    void Click(const vec2& point, int32_t button = 0, uint32_t heldMs = 50)
    {
        Events().MouseButtonDown(point, button, 0);
        At(g_RoutingNow + heldMs);
        Events().MouseButtonUp(point, button, 0);
        Frame();
    }
    // The finger stays down for 50 ms, and the clock moves on by 500 ms after the frame. Two taps
    // in a row therefore begin 550 ms apart.
    void Tap(const vec2& point, int32_t id = 1)
    {
        Events().TouchBegin(id, point, true);
        At(g_RoutingNow + 50);
        Events().TouchEnd(id, point, true);
        Frame();
        At(g_RoutingNow + 500);
    }

    // Members are destroyed in reverse order, so the hierarchy, declared first, outlives the
    // source and the input service.
    SHierarchyHolder m_Holder;
    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<CManualInputSource> m_Source;
    std::optional<CSceneServiceScope<std::shared_ptr<IHierarchyInput>>> m_InputScope;
};

// The journal without the hover lines, for tests about what follows a press.
std::string JournalWithoutHover()
{
    // Enter and move-over lines are dropped, but OnMouseLeave stays, since it matters for a
    // release outside the widget. The match is on a part of the entry, so lines with a prefix are
    // dropped too.
    std::string text;
    for (const std::string& entry : Journal())
    {
        if (entry.find("OnMouseEnter") != std::string::npos ||
            entry.find("OnMouseMoveOver") != std::string::npos)
            continue;
        text += (text.empty() ? "" : ", ") + entry;
    }
    return text;
}

// With a part such as "A GrabStart, A GrabEnd" this also checks order and adjacency, because the
// journal is joined with the same separator.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

// ---- Clicks
// ------------------------------------------------------------------------------------------------

TEST(WidgetRouting, ClicksThroughTheManagerFireTheButtonAndClickEventsInOrder)
{
    // Buttons are numbered from 0 here, but the listener hears them from 1, so button 0 gives
    // "click Button 1". Only the left button leads on to OnClick, and through it to the action.
    const struct
    {
        const char* m_Name;
        int32_t m_Button;
        vec2 m_Release;
        const char* m_Expected;
        const char* m_Listener;
    } cases[] = {
        {"left click",
         0,
         {50, 50},
         "OnMouseButtonDown, OnMouseLeftButtonDown, OnMouseButtonUp, OnMouseLeftButtonUp, OnMouseClick, "
         "OnMouseLeftClick, OnClick 50:50, action OnClick_Say",
         "click Button 1"},
        {"right click",
         1,
         {50, 50},
         "OnMouseButtonDown, OnMouseRightButtonDown, OnMouseButtonUp, OnMouseRightButtonUp, OnMouseClick, "
         "OnMouseRightClick",
         "click Button 2"},
        {"middle click",
         2,
         {50, 50},
         "OnMouseButtonDown, OnMouseMiddleButtonDown, OnMouseButtonUp, OnMouseMiddleButtonUp, OnMouseClick, "
         "OnMouseMiddleClick",
         "click Button 3"},
        // Released beside the widget: the button comes up on it, but it was no click.
        {"released outside",
         0,
         {150, 50},
         "OnMouseButtonDown, OnMouseLeftButtonDown, OnMouseLeave, OnMouseButtonUp, OnMouseLeftButtonUp",
         ""},
    };
    for (const auto& c : cases)
    {
        SRoutingRig rig;
        auto button = rig.Probe("Button", {0, 0});
        // The action is a child of the button and carries the event's name before the underscore.
        // It runs after the event's own connections, so its line comes last in the journal.
        Make<CJournalAction>(*rig.m_Holder.m_Hierarchy, "OnClick_Say", button);
        rig.Watch(*button);
        auto listener = rig.Listen();
        rig.Events().MouseButtonDown(vec2{50, 50}, c.m_Button, 0);
        rig.Events().MouseButtonUp(c.m_Release, c.m_Button, 0);
        rig.Frame();
        EXPECT_EQ(JournalWithoutHover(), c.m_Expected) << c.m_Name;
        // The listener hears other things as well, so its last line is compared. An empty list
        // stands for no click at all, as in the last row.
        const std::string heard = listener->m_Heard.empty() ? "" : listener->m_Heard.back();
        EXPECT_EQ(heard, c.m_Listener) << c.m_Name;
        // Nothing stays open on the widget once the pointer has left it.
        EXPECT_EQ(!rig.Manager().GetMouseTarget(), c.m_Release.x > 100) << c.m_Name;
    }
}

TEST(WidgetRouting, AWidgetExpectingDragClicksFromTheTapUpTo600Ms)
{
    // The two values lie on either side of the limit: 600 ms still counts as a tap, 601 ms does
    // not.
    for (const uint32_t held : {600u, 601u})
    {
        SRoutingRig rig;
        auto widget = rig.Probe("Handle", {0, 0}, {GESTURE_TAP, GESTURE_DRAG});
        rig.Watch(*widget);
        auto listener = rig.Listen();
        rig.Click(vec2{50, 50}, 0, held);
        const std::string journal = JournalWithoutHover();
        // The release itself never clicks such a widget.
        EXPECT_TRUE(Contains(journal, "OnMouseLeftButtonUp")) << held;
        // The expected part joins two neighbouring lines, so the click must be followed directly
        // by OnClick with the position of the press.
        EXPECT_EQ(Contains(journal, "OnMouseLeftClick, OnClick 50:50"), held == 600) << journal;
        EXPECT_EQ(listener->m_Heard,
                  held == 600 ? std::vector<std::string>{"click Handle 1"} : std::vector<std::string>{})
            << held;
    }
}

TEST(WidgetRouting, AFourthButtonReachesNoWidget)
{
    SRoutingRig rig;
    auto widget = rig.Probe("Button", {0, 0});
    rig.Watch(*widget);
    // Buttons count from 0, so 3 is the fourth. It is pressed right on the widget, which leaves
    // the button number as the reason for the empty journal.
    rig.Events().MouseButtonDown(vec2{50, 50}, 3, 0);
    rig.Events().MouseButtonUp(vec2{50, 50}, 3, 0);
    rig.Frame();
    // Only buttons 0 to 2 are pressed on a widget: a fourth button reaches none.
    EXPECT_EQ(JournalWithoutHover(), "");
}

// ---- Drags
// -------------------------------------------------------------------------------------------------

TEST(WidgetRouting, ADragMovesTheWidgetOnLayer13AndDropsItOnTheWidgetUnderIt)
{
    SRoutingRig rig;
    auto dragged = rig.Probe("Dragged", {0, 0}, {GESTURE_TAP, GESTURE_DRAG});
    auto target = rig.Probe("Target", {200, 0});
    rig.Watch(*target, "Target ");
    const int32_t layer = dragged->GetLayer();
    // If the probe started on layer 13 already, the checks for the raised layer below would prove
    // nothing.
    ASSERT_NE(layer, 13);

    rig.Events().MouseButtonDown(vec2{50, 50}, 0, 0);
    rig.Frame();
    rig.At(1100);
    rig.Events().MouseMove(vec2{66, 50}, 0);
    rig.Frame();
    EXPECT_EQ(dragged->GetLayer(), 13);
    ASSERT_TRUE(Contains(JoinJournal(), "Dragged DragStart"));

    // The widget follows the pointer keeping its offset; the widget under the dragged one (its position, the
    // pointer plus the offset) hears enter when the drag first comes over it and over on later moves.
    vec2 offset;
    // The target spans x from 200 to 300. The move to 166 does not reach it, the one to 286 brings
    // enter, the one to 296 brings over, and the release adds a second over before the drag ends.
    for (const float x : {166.0f, 286.0f, 296.0f})
    {
        rig.At(g_RoutingNow + 100);
        rig.Events().MouseMove(vec2{x, 60}, 0);
        rig.Frame();
        // The first move fixes the offset between widget and pointer, and the later moves must
        // keep it. For this first move the comparison below holds by construction.
        if (x == 166.0f)
            offset = dragged->GetPositionAbsolute() - vec2{x, 60};
        EXPECT_EQ(dragged->GetPositionAbsolute() - (vec2{x, 60}), offset) << x;
        EXPECT_EQ(dragged->GetLayer(), 13) << x;
    }
    // An offset of zero would mean that the widget had jumped to the pointer, and the constant
    // offset above would then show nothing.
    EXPECT_NE(offset, (vec2{0, 0}));
    rig.At(g_RoutingNow + 100);
    rig.Events().MouseButtonUp(vec2{296, 60}, 0, 0);
    rig.Frame();
    // The raised layer belongs to the drag. Once it has ended the widget is back on the layer it
    // had before.
    EXPECT_EQ(dragged->GetLayer(), layer);
    EXPECT_EQ(dragged->m_DropTarget.lock(), target);
    // The release reports the last position once more before the end.
    EXPECT_EQ(JoinJournal(),
              "Dragged DragStart, Target enter Dragged, Target over Dragged, Target over Dragged, "
              "Dragged DragEnd, Target drop Dragged");
    // No hover reached the target while the drag ran over it; no click came from the drag.
    EXPECT_FALSE(Contains(JoinJournal(), "OnMouseEnter"));
    // The dragged widget can be hit again.
    EXPECT_TRUE(rig.Manager().GetFilter().IsWidgetAllowed(dragged.get()));
}

TEST(WidgetRouting, AStartHandlerKeepingTheLayerKeepsItThroughTheDrag)
{
    SRoutingRig rig;
    auto dragged = rig.Probe("Dragged", {0, 0}, {GESTURE_DRAG});
    // With -1 the probe asks to stay on its own layer, in place of the raised one that the other
    // drag test expects.
    dragged->m_StartLayer = -1;
    const int32_t layer = dragged->GetLayer();
    rig.Events().MouseButtonDown(vec2{50, 50}, 0, 0);
    // The press is already queued with its stamp of 1000, so moving the clock now affects the drag
    // move alone. Both are handled in the same frame.
    rig.At(1100);
    rig.Events().MouseMove(vec2{80, 50}, 0);
    rig.Frame();
    // The drag is still running here. The layer is checked now and once more after the release, so
    // it is neither raised meanwhile nor changed by restoring it.
    EXPECT_EQ(dragged->GetLayer(), layer);
    rig.Events().MouseButtonUp(vec2{80, 50}, 0, 0);
    rig.Frame();
    EXPECT_EQ(dragged->GetLayer(), layer);
}

TEST(WidgetRouting, AQuickShortDragOfAGrabbableWidgetBecomesAGrabUntilTheNextClick)
{
    SRoutingRig rig;
    auto item = rig.Probe("Item", {0, 0}, {GESTURE_TAP, GESTURE_DRAG, GESTURE_GRAB});
    rig.Probe("Shelf", {300, 0});
    CCapturedLog log;
    // The press is stamped 1000, the move 1050 and the release 1100. The whole gesture takes 100
    // ms over 20 units, which is both quick and short.
    rig.Events().MouseButtonDown(vec2{50, 50}, 0, 0);
    rig.At(1050);
    rig.Events().MouseMove(vec2{70, 50}, 0);
    rig.At(1100);
    rig.Events().MouseButtonUp(vec2{70, 50}, 0, 0);
    rig.Frame();
    EXPECT_TRUE(log.Has("FAST GRAB"));
    // The drag has really begun by the time of the release, so it is cancelled, not ended, before
    // the grab takes over. A handler must expect a cancel right after a start.
    EXPECT_EQ(JoinJournal(), "Item DragStart, Item DragCancel, Item GrabStart");
    // The target is dereferenced in the next lines, so a grab that did not come about has to stop
    // the test here.
    ASSERT_TRUE(rig.Manager().GetMouseTarget());
    EXPECT_TRUE(rig.Manager().GetMouseTarget()->IsActive(GESTURE_GRAB));
    EXPECT_TRUE(rig.Manager().GetMouseTarget()->GetGrab().fastGrab);

    // The grab follows the pointer without a button held, and the next click (a tap on a widget that takes
    // taps) puts it down.
    const vec2 before = item->GetPositionAbsolute();
    // The button was released at x = 70, and the pointer now goes to 350 with no button held. The
    // widget must move by the same 280 units.
    rig.At(1500);
    rig.Events().MouseMove(vec2{350, 50}, 0);
    rig.Frame();
    EXPECT_EQ(item->GetPositionAbsolute() - before, (vec2{280, 0}));
    rig.At(2000);
    rig.Click(vec2{350, 50});
    EXPECT_TRUE(Contains(JoinJournal(), "Item GrabStart, Item GrabEnd")) << JoinJournal();
    // After the click the pointer may be over another widget or over none, so the target is
    // checked for null before it is asked about a grab.
    EXPECT_FALSE(rig.Manager().GetMouseTarget() && rig.Manager().GetMouseTarget()->IsActive(GESTURE_GRAB));
}

TEST(WidgetRouting, ASlowDragOfAGrabbableWidgetStaysADrag)
{
    SRoutingRig rig;
    rig.Probe("Item", {0, 0}, {GESTURE_TAP, GESTURE_DRAG, GESTURE_GRAB});
    CCapturedLog log;
    rig.Events().MouseButtonDown(vec2{50, 50}, 0, 0);
    rig.At(1050);
    rig.Events().MouseMove(vec2{70, 50}, 0);
    rig.Frame();
    // The path is the same 20 units as in the quick drag, but the release comes 300 ms after the
    // press instead of 100 ms. Time alone makes the difference.
    rig.At(1300);
    rig.Events().MouseButtonUp(vec2{70, 50}, 0, 0);
    rig.Frame();
    EXPECT_FALSE(log.Has("FAST GRAB"));
    EXPECT_EQ(JoinJournal(), "Item DragStart, Item DragEnd");
}

TEST(WidgetRouting, AGrabbableWidgetIsPickedUpByAClickAndPutDownByTheNext)
{
    SRoutingRig rig;
    auto item = rig.Probe("Item", {0, 0}, {GESTURE_TAP, GESTURE_DRAG, GESTURE_GRAB});
    auto shelf = rig.Probe("Shelf", {300, 0});
    // A press and release at one point, without a move, starts the grab directly. No DragStart
    // shows up in the journal, unlike with the quick drag.
    rig.Click(vec2{10, 10});
    EXPECT_EQ(JoinJournal(), "Item GrabStart");
    rig.At(2000);
    rig.Events().MouseMove(vec2{350, 50}, 0);
    rig.Frame();
    rig.At(3000);
    // The second click both ends the grab and names the drop target, the widget under the pointer.
    // The shelf hears of the drop after the item has heard of the end.
    rig.Click(vec2{350, 50});
    EXPECT_EQ(item->m_DropTarget.lock(), shelf);
    EXPECT_EQ(JoinJournal(), "Item GrabStart, Item GrabEnd, Shelf grab drop Item");
}

// ---- Hover, keys, wheel
// --------------------------------------------------------------------------------------

TEST(WidgetRouting, HoverMovingFromOneWidgetToAnotherLeavesBeforeEntering)
{
    SRoutingRig rig;
    // The two probes touch: A spans 0 to 100 and B 100 to 200. The pointer passes from one to the
    // other without a move over empty ground in between.
    auto a = rig.Probe("A", {0, 0});
    auto b = rig.Probe("B", {100, 0});
    rig.Watch(*a, "A ");
    rig.Watch(*b, "B ");
    auto listener = rig.Listen();
    rig.Events().MouseMove(vec2{50, 50}, 0);
    rig.Frame();
    rig.Events().MouseMove(vec2{150, 50}, 0);
    rig.Frame();
    // A second move inside B brings OnMouseMoveOver. The first move onto a widget brings
    // OnMouseEnter alone.
    rig.Events().MouseMove(vec2{150, 60}, 0);
    rig.Frame();
    rig.Events().MouseMove(vec2{500, 60}, 0);
    rig.Frame();
    EXPECT_EQ(JoinJournal(),
              "A OnMouseEnter, A OnMouseLeave, B OnMouseEnter, B OnMouseMoveOver, B OnMouseLeave");
    // The listener hears the four moves whatever lies beneath them, including the last one at x =
    // 500, where there is no widget.
    EXPECT_EQ(listener->m_Moves, 4);
    EXPECT_FALSE(rig.Manager().GetMouseTarget());
}

TEST(WidgetRouting, HoverReachesAChildOutsideItsParentsBoxAndPassesOverWidgetsAwayFromThePointer)
{
    SRoutingRig rig;
    auto parent = rig.Probe("Parent", {0, 0});
    auto child = Make<CWidgetProbe>(*rig.m_Holder.m_Hierarchy, "Child", parent);
    // The child lies at 300 to 400, wholly outside the parent's 0 to 100. A search that went down
    // only into parents under the pointer would miss it.
    child->SetPosition(vec2{300, 0});
    auto childless = rig.Probe("Childless", {0, 200});
    rig.Watch(*parent, "Parent ");
    rig.Watch(*child, "Child ");
    rig.Watch(*childless, "Childless ");
    // The points hit the child, the parent, the childless probe and then nothing. The last one is
    // there to bring the final OnMouseLeave.
    for (const vec2& point : {vec2{350, 50}, vec2{50, 50}, vec2{50, 250}, vec2{150, 150}})
    {
        rig.Events().MouseMove(point, 0);
        rig.Frame();
    }
    EXPECT_EQ(JoinJournal(), "Child OnMouseEnter, Child OnMouseLeave, Parent OnMouseEnter, Parent OnMouseLeave, "
                             "Childless OnMouseEnter, Childless OnMouseLeave");
}

TEST(WidgetRouting, HoverFollowsAWidgetMovingUnderAStillPointer)
{
    SRoutingRig rig;
    auto a = rig.Probe("A", {0, 0});
    rig.Watch(*a, "A ");
    rig.Events().PointerEnter();
    rig.Events().MouseMove(vec2{50, 50}, 0);
    rig.Frame();
    // The widget moves away and no event is queued, so the leave has to come from the frame itself
    // testing the last pointer position again.
    a->SetPosition(vec2{400, 0});
    rig.Frame();
    EXPECT_EQ(JoinJournal(), "A OnMouseEnter, A OnMouseLeave");
}

TEST(WidgetRouting, KeysReachEveryWidgetAndTheListenersWithHandled)
{
    for (const bool handles : {false, true})
    {
        SRoutingRig rig;
        // Both probes lie at the same place and the pointer is not used at all: keys are not
        // routed by position.
        auto first = rig.Probe("First", {0, 0});
        auto second = rig.Probe("Second", {0, 0});
        second->m_HandlesKeys = handles;
        auto listener = rig.Listen();
        rig.Events().KeyDown(40, 0);
        rig.Frame();
        // The expected text is the same for both values. A widget that handles the key does not
        // keep it from others; it changes the flag the listener gets.
        EXPECT_EQ(JoinJournal(), "First key 40, Second key 40") << handles;
        EXPECT_EQ(listener->m_Heard,
                  std::vector<std::string>{handles ? "key 40 handled" : "key 40 unhandled"});
    }
}

TEST(WidgetRouting, AResetAskedDuringAFrameHappensAtItsEnd)
{
    SRoutingRig rig;
    auto a = rig.Probe("A", {0, 0});
    rig.Watch(*a, "A ");
    rig.Events().MouseMove(vec2{50, 50}, 0);
    rig.Frame();
    CWidgetsInputManager& manager = rig.Manager();
    // The frame is opened by hand, because Frame would run to the end at once and leave no point
    // at which to look at the manager with a reset pending.
    manager.BeginFrame();
    manager.Reset();
    // The reset has been asked for but not carried out: the target is still there, and no leave
    // has been sent.
    EXPECT_TRUE(manager.GetMouseTarget());
    EXPECT_EQ(JoinJournal(), "A OnMouseEnter");
    manager.EndFrame();
    EXPECT_FALSE(manager.GetMouseTarget());
    // Dropping the record closed the hover it held.
    EXPECT_EQ(JoinJournal(), "A OnMouseEnter, A OnMouseLeave");
}

TEST(WidgetRouting, ADestroyedWidgetIsForgottenAndItsPressGoesWithIt)
{
    SRoutingRig rig;
    auto a = rig.Probe("A", {0, 0}, {GESTURE_TAP, GESTURE_DRAG});
    auto listener = rig.Listen();
    rig.Events().MouseButtonDown(vec2{50, 50}, 0, 0);
    rig.At(1100);
    rig.Events().MouseMove(vec2{80, 50}, 0);
    rig.Frame();
    ASSERT_TRUE(rig.Manager().GetMouseTarget());
    // The widget is destroyed in the middle of its drag. The target must be gone right away,
    // without waiting for a frame.
    rig.m_Holder->DestroyObject(a);
    EXPECT_FALSE(rig.Manager().GetMouseTarget());
    rig.m_Holder->DestroyObject(listener);
    EXPECT_EQ(rig.Manager().GetListenerCount(), 0u);
    // The rest of the gesture reaches nothing.
    rig.Events().MouseButtonUp(vec2{80, 50}, 0, 0);
    rig.Frame();
    // The destroyed widget still hears one DragCancel that closes its drag. The release that
    // follows adds no DragEnd.
    EXPECT_EQ(JoinJournal(), "A DragStart, A DragCancel");
}

TEST(WidgetRouting, ADestroyedWidgetIsForgottenInEveryRoleItHeldThere)
{
    // Each role: what puts the widget "A" into it, and whether the manager still holds it there.
    const struct
    {
        const char* m_Name;
        std::function<void(SRoutingRig&, const std::shared_ptr<CWidgetProbe>&)> m_Enter;
        // Says whether the manager still holds "A" in the role. It is asked after the role is
        // entered, after other objects are destroyed, and after "A" itself is.
        std::function<bool(SRoutingRig&)> m_Held;
    } roles[] = {
        {"hovered", [](SRoutingRig& rig, const std::shared_ptr<CWidgetProbe>&)
         {
             rig.Events().MouseMove(vec2{50, 50}, 0);
             rig.Frame();
         },
         [](SRoutingRig& rig) { return rig.Manager().GetMouseTarget() != nullptr; }},
        {"in a touch sequence", [](SRoutingRig& rig, const std::shared_ptr<CWidgetProbe>& a)
         { rig.Manager().BeginSequenceOnWidget(a, false); },
         [](SRoutingRig& rig) { return rig.Manager().IsSequenceTracked(kTouchSequenceId); }},
        {"grabbed by a tap", [](SRoutingRig& rig, const std::shared_ptr<CWidgetProbe>& a)
         {
             a->m_TouchGrab = true;
             rig.Tap(vec2{50, 50});
         },
         [](SRoutingRig& rig) { return rig.Manager().GetTouchGrabManager().GetGrabbed() != nullptr; }},
        {"a listener", [](SRoutingRig& rig, const std::shared_ptr<CWidgetProbe>& a)
         { rig.Manager().AddListener(a, {GESTURE_TAP}); },
         [](SRoutingRig& rig) { return rig.Manager().GetListenerCount() == 2u; }},
    };
    for (const auto& role : roles)
    {
        SCOPED_TRACE(role.m_Name);
        SRoutingRig rig;
        // The probe expects both taps and grabs so that one set-up serves the four roles; the grab
        // by a tap needs both.
        auto a = rig.Probe("A", {0, 0}, {GESTURE_TAP, GESTURE_GRAB});
        auto other = rig.Probe("Other", {300, 0});
        // Another listener and other objects going first: none of them takes A out of its role.
        auto listener = rig.Listen();
        // The listener role is recognised by a count of 2: the one from Listen plus "A". When "A"
        // goes the count falls to 1, and the role is no longer held.
        role.m_Enter(rig, a);
        ASSERT_TRUE(role.m_Held(rig));
        rig.m_Holder->DestroyObject(other);
        rig.m_Holder->DestroyObject(Make<CHierarchyObject>(*rig.m_Holder.m_Hierarchy, "Plain", nullptr));
        EXPECT_TRUE(role.m_Held(rig));
        // Entering the role may have written lines of its own. They are cleared so that the
        // journal holds what the destruction alone causes.
        Journal().clear();
        rig.m_Holder->DestroyObject(a);
        EXPECT_FALSE(role.m_Held(rig));
        if (std::string(role.m_Name) == "grabbed by a tap")
        {
            // A held widget that is destroyed gets a cancel, not an end, since it was not dropped
            // on anything.
            EXPECT_EQ(JoinJournal(), "A GrabCancel");
        }
        // The listener that stood beside "A" in each role must still be registered when "A" is
        // gone.
        EXPECT_TRUE(rig.Manager().IsListener(listener.get()));
    }
}

TEST(WidgetRouting, EachDestroyedListenerLeavesAndTheRestStay)
{
    // Few listeners, so that a registry whose record of its members went wrong after the first leaves
    // would keep a later one; and many, most of them sharing that record with others.
    for (const size_t count : {3u, 100u})
    {
        SRoutingRig rig;
        std::vector<std::shared_ptr<CHierarchyObject>> listeners;
        for (size_t i = 0; i < count; ++i)
        {
            listeners.push_back(
                Make<CHierarchyObject>(*rig.m_Holder.m_Hierarchy, "Listener" + std::to_string(i), nullptr));
            rig.Manager().AddListener(listeners.back(), {GESTURE_TAP});
        }
        for (size_t i = 0; i < count; ++i)
        {
            // An object that is no listener is destroyed before each listener. The count checked
            // next must not change because of it.
            rig.m_Holder->DestroyObject(Make<CHierarchyObject>(*rig.m_Holder.m_Hierarchy, "Plain", nullptr));
            ASSERT_EQ(rig.Manager().GetListenerCount(), count - i) << count;
            // Still held here, so an entry left behind would still count.
            rig.m_Holder->DestroyObject(listeners[i]);
            EXPECT_FALSE(rig.Manager().IsListener(listeners[i].get())) << count << " " << i;
            // The count must fall by exactly one each time: with three listeners it goes 3, 2, 1,
            // 0.
            EXPECT_EQ(rig.Manager().GetListenerCount(), count - i - 1) << count;
        }
    }
}

TEST(WidgetRouting, ListenersChangedDuringADispatchHearFromTheNextEventOn)
{
    SRoutingRig rig;
    // Listeners made here are registered at once. The third is made without this helper, because
    // it is to join later, from inside a dispatch.
    auto listen = [&rig](const std::string& name)
    {
        auto listener = Make<CRoutingListener>(*rig.m_Holder.m_Hierarchy, name, nullptr);
        rig.Manager().AddListener(listener, {});
        return listener;
    };
    auto first = listen("First");
    auto second = listen("Second");
    auto third = Make<CRoutingListener>(*rig.m_Holder.m_Hierarchy, "Third", nullptr);
    bool changed = false;
    // The hook runs while the first event is being handed out. The flag limits the change to that
    // event, or the third listener would be added again on later ones and its own leaving would
    // not last.
    first->m_OnMove = [&]
    {
        if (changed)
            return;
        changed = true;
        rig.Manager().RemoveListener(second.get());
        rig.Manager().AddListener(third, {});
    };
    // The third leaves in its own call, on the second event it hears.
    third->m_OnMove = [&]
    {
        if (third->m_Moves == 2)
            rig.Manager().RemoveListener(third.get());
    };
    // On the first event the second listener is removed before its turn and hears nothing, and the
    // third has joined too late for it. The third then hears events two and three and leaves
    // during the latter, so its count stays at 2.
    const struct
    {
        int m_First;
        int m_Second;
        int m_Third;
    } after[] = {{1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 0, 2}};
    for (size_t i = 0; i < std::size(after); ++i)
    {
        // The point differs each time, so each frame carries a real move, and it lies on empty
        // ground, so no widget takes part.
        rig.Events().MouseMove(vec2{500.0f + static_cast<float>(i), 500.0f}, 0);
        rig.Frame();
        EXPECT_EQ(first->m_Moves, after[i].m_First) << i;
        EXPECT_EQ(second->m_Moves, after[i].m_Second) << i;
        EXPECT_EQ(third->m_Moves, after[i].m_Third) << i;
    }
    EXPECT_EQ(rig.Manager().GetListenerCount(), 1u);
}

// A listener that dies without leaving (the project, a scroll area) leaves an entry whose weak reference
// would hold the object's whole block for as long as the manager lives: the next registration drops the
// entries of dead listeners, so a location that comes and goes does not keep every scroll area it had.
TEST(WidgetRouting, TheNextRegistrationDropsTheEntriesOfListenersThatDied)
{
    // Before the rig: a block still held when the rig goes is given back then.
    bool freed[6] = {};
    SRoutingRig rig;
    int next = 0;
    // The rounds use 1 and 5 listeners, which together fill the six flags: index 0 in the first
    // round and 1 to 5 in the second.
    for (const int dead : {1, 5})
    {
        const int first = next;
        for (int i = 0; i < dead; ++i, ++next)
        {
            // allocate_shared puts the object and its control block into one piece of memory,
            // which is given back when the last weak reference goes. The tracked allocator sets
            // the flag at that moment, not when the object is destroyed.
            auto listener =
                std::allocate_shared<CHierarchyObject>(STrackedAllocator<CHierarchyObject>(&freed[next]));
            rig.Manager().AddListener(listener, {GESTURE_TAP});
            // The listener is still alive here. The local pointer is its one strong owner, so it
            // dies at the end of this pass.
            EXPECT_TRUE(rig.Manager().IsListener(listener.get()));
        }
        EXPECT_EQ(rig.Manager().GetListenerCount(), 0u) << "dead listeners count for nothing";
        // Each registration dropped the listeners that died before it; the last one waits for the next.
        EXPECT_FALSE(freed[next - 1]) << "the entry holds the block of the last listener";
        auto live = Make<CHierarchyObject>(*rig.m_Holder.m_Hierarchy, "Live" + std::to_string(dead), nullptr);
        // This registration is the step under test: it has to drop the entry that still holds the
        // last dead listener's block.
        rig.Manager().AddListener(live, {GESTURE_TAP});
        for (int i = first; i < next; ++i)
            EXPECT_TRUE(freed[i]) << "listener " << i << " of " << dead;
        EXPECT_EQ(rig.Manager().GetListenerCount(), 1u);
        EXPECT_TRUE(rig.Manager().IsListener(live.get()));
        // The live listener leaves again so that the next round also starts with no listener that
        // counts.
        rig.Manager().RemoveListener(live.get());
    }
}

TEST(WidgetRouting, HoverKeysAndListenersAllocateNothingPerEvent)
{
    SRoutingRig rig;
    // Plain widgets are used because a probe writes each key into the journal, and that would
    // allocate.
    Make<CWidget>(*rig.m_Holder.m_Hierarchy, "A", nullptr);
    Make<CWidget>(*rig.m_Holder.m_Hierarchy, "B", nullptr)->SetPosition(vec2{100, 0});
    // Listeners that hear and do nothing, as scenes that may not pan.
    for (const char* name : {"Quiet1", "Quiet2"})
        rig.Manager().AddListener(Make<CHierarchyObject>(*rig.m_Holder.m_Hierarchy, name, nullptr), {});
    // The manager is called directly, without the service's queue and frames, so the count covers
    // its own handling of the events.
    CWidgetsInputManager& manager = rig.Manager();
    // The first events make the record of the hovered widget and size the buffers.
    manager.HandleMouseMove(vec2{150.0f, 50.0f}, 0);
    manager.HandleMouseMove(vec2{50.0f, 50.0f}, 0);
    manager.HandleKeyDown(40, 0);
    CAllocationCount count;
    for (int i = 0; i < 20; ++i)
    {
        // The pointer goes between x = 50, 51 and 52, so it stays on "A". Together with the two
        // key calls and the character, 80 events are counted.
        manager.HandleMouseMove(vec2{50.0f + static_cast<float>(i % 3), 50.0f}, 0);
        manager.HandleKeyDown(40, 0);
        manager.HandleKeyUp(40, 0);
        manager.HandleCharacter('a');
    }
    EXPECT_EQ(count.Made(), 0);
}

TEST(WidgetRouting, TheExpectedGestureBitsAreTheCollectedTypes)
{
    // The input state matches kept recognizers against the bits; they must say what the sets say for every
    // source of types: the widget under the finger, the listeners, the mouse's missing grab and the filter.
    const struct
    {
        const char* m_Name;
        std::set<int32_t> m_Widget;
        std::set<int32_t> m_Listener;
        std::set<int32_t> m_Filter;
        bool m_Exempt;
        // Passed when the sequence begins and tells it to act for the mouse, for which grabs are
        // not expected.
        bool m_Mouse;
        bool m_OnWidget;
    } cases[] = {
        {"listener alone", {}, {GESTURE_TAP, GESTURE_DRAG, GESTURE_SCENE_DRAG}, {}, false, false, false},
        {"widget and listener", {GESTURE_GRAB, GESTURE_PINCH}, {GESTURE_TAP}, {}, false, false, true},
        {"the mouse has no grab gesture", {GESTURE_GRAB, GESTURE_DRAG}, {GESTURE_TAP}, {}, false, true, true},
        {"the filter keeps its own", {GESTURE_TAP, GESTURE_DRAG}, {GESTURE_PINCH}, {GESTURE_TAP, GESTURE_PINCH},
         false, false, true},
        {"an exempt widget is not filtered", {GESTURE_TAP, GESTURE_DRAG}, {GESTURE_PINCH}, {GESTURE_TAP}, true,
         false, true},
        {"no widget is not filtered", {}, {GESTURE_DRAG, GESTURE_PINCH}, {GESTURE_TAP}, false, false, false},
        {"a type beyond the bits", {GESTURE_TAP}, {40}, {}, false, false, true},
    };
    for (const auto& c : cases)
    {
        SRoutingRig rig;
        auto probe = rig.Probe("Probe", vec2{0, 0}, c.m_Widget);
        auto listener = Make<CHierarchyObject>(*rig.m_Holder.m_Hierarchy, "Listener", nullptr);
        rig.Manager().AddListener(listener, c.m_Listener);
        auto* filter = static_cast<CActiveWidgetsFilter*>(rig.Manager().GetActiveWidgetsFilter());
        // An empty set means that the row uses no filter, so the filter gets no entry. Setting an
        // empty set of gestures would be a different case.
        if (!c.m_Filter.empty())
        {
            filter->SetGestures(c.m_Filter, INPUT_FILTER_MINIGAME);
            if (c.m_Exempt)
                filter->AddGestureExemptObject(*probe, INPUT_FILTER_MINIGAME);
        }
        // The probe spans 0 to 100, so the second point is clear of it and the sequence begins on
        // no widget.
        const vec2 at = c.m_OnWidget ? vec2{50, 50} : vec2{500, 500};
        const int32_t id = rig.Manager().BeginTouchSequence(at, c.m_Mouse);
        std::set<int32_t> collected;
        rig.Manager().CollectExpectedGestures(id, collected);
        // The collected set is the reference and the bits are the short form of it. Both are asked
        // for the same sequence while it is open, so they see the same widget, listeners and
        // filter.
        EXPECT_EQ(rig.Manager().GetExpectedGestureBits(id), GestureTypeBits(collected)) << c.m_Name;
        rig.Manager().EndSequence(id);
        EXPECT_FALSE(rig.Manager().IsSequenceTracked(id)) << c.m_Name;
    }
}

TEST(WidgetRouting, TouchSequencesBeginAndEndWithoutCopyingTheListeners)
{
    SRoutingRig rig;
    for (const char* name : {"Quiet1", "Quiet2"})
        rig.Manager().AddListener(Make<CHierarchyObject>(*rig.m_Holder.m_Hierarchy, name, nullptr),
                                  {GESTURE_TAP, GESTURE_DRAG, GESTURE_PINCH, GESTURE_SCENE_DRAG});
    // One sequence is a touch, three moves of 10 units and a lift, with a frame after each step.
    // The 700 ms at the end set it apart from the next one.
    auto sequence = [&rig](float x)
    {
        rig.Events().TouchBegin(1, vec2{x, 600}, true);
        rig.Frame();
        for (int step = 1; step <= 3; ++step)
        {
            rig.Events().TouchMove(1, vec2{x + 10.0f * static_cast<float>(step), 600}, true);
            rig.Frame();
        }
        rig.Events().TouchEnd(1, vec2{x + 30.0f, 600}, true);
        rig.Frame();
        rig.At(g_RoutingNow + 700);
    };
    // Two full sequences run before counting starts, so that buffers and kept objects reach the
    // size they need.
    sequence(100);
    sequence(200);
    CAllocationCount count;
    for (int i = 0; i < 5; ++i)
        sequence(300.0f + static_cast<float>(i));
    EXPECT_EQ(count.Made(), 0);
}

TEST(WidgetRouting, AListenerChangedDuringASequenceChangesOnlyTheNextOne)
{
    SRoutingRig rig;
    auto first = rig.Listen();
    // Listen has registered this listener without gestures; here it is registered again, now for
    // taps. It does not count twice, since one RemoveListener below takes it out altogether.
    rig.Manager().AddListener(first, {GESTURE_TAP});
    rig.Events().TouchBegin(1, vec2{500, 500}, true);
    rig.Frame();
    // Joining during the sequence: the sequence keeps the listeners it began with.
    auto second = Make<CRoutingListener>(*rig.m_Holder.m_Hierarchy, "Second", nullptr);
    rig.Manager().AddListener(second, {GESTURE_TAP});
    rig.At(g_RoutingNow + 50);
    rig.Events().TouchEnd(1, vec2{500, 500}, true);
    rig.Frame();
    // The tap lands on empty ground, so the name is "none". The listener that joined halfway has
    // heard nothing of it.
    EXPECT_EQ(first->m_Heard, (std::vector<std::string>{"tap none"}));
    EXPECT_TRUE(second->m_Heard.empty());
    // Leaving during the sequence: it no longer hears that one.
    rig.At(g_RoutingNow + 700);
    rig.Events().TouchBegin(1, vec2{500, 500}, true);
    rig.Frame();
    rig.Manager().RemoveListener(first.get());
    rig.At(g_RoutingNow + 50);
    rig.Events().TouchEnd(1, vec2{500, 500}, true);
    rig.Frame();
    // This is still the line from the first sequence. Having left during the second one, the
    // listener gets no further line, while the other now has its own.
    EXPECT_EQ(first->m_Heard, (std::vector<std::string>{"tap none"}));
    EXPECT_EQ(second->m_Heard, (std::vector<std::string>{"tap none"}));
    EXPECT_EQ(rig.Manager().GetListenerCount(), 1u);
}

// ---- The active widgets filter
// -------------------------------------------------------------------------------

TEST(ActiveWidgetsFilter, TheLastNonEmptyEntryDecides)
{
    SHierarchyHolder holder;
    // The probe's class derives from CWidget, and the plain widget is a CWidget itself. A rule for
    // CWidget therefore touches both, and a rule for CWidgetProbe just the first.
    auto probe = Make<CWidgetProbe>(*holder.m_Hierarchy, "Probe", nullptr);
    auto plain = Make<CWidget>(*holder.m_Hierarchy, "Plain", nullptr);
    const struct
    {
        const char* m_Name;
        std::function<void(CActiveWidgetsFilter&)> m_Fill;
        bool m_Probe;
        bool m_Plain;
        const char* m_Description;
    } cases[] = {
        {"no entry", [](CActiveWidgetsFilter&) {}, true, true, "NO FILTER"},
        {"entries 2 and 10: only 10 applies",
         [](CActiveWidgetsFilter& f)
         {
             f.AddBlockedClass("CWidget", INPUT_FILTER_TUTORIAL);
             f.AddAllowedClass("CWidgetProbe", INPUT_FILTER_TUTORIAL);
             // This entry is added last but has the lower number, 2 against 10. The filter id
             // decides which entry applies, not the order of the calls.
             f.AddBlockedClass("CWidgetProbe", INPUT_FILTER_HO_PUNISH);
         },
         true, false, "TUTORIAL"},
        {"an entry with gestures only is discarded",
         [](CActiveWidgetsFilter& f)
         {
             f.AddBlockedClass("CWidgetProbe", INPUT_FILTER_HO_PUNISH);
             // The dialog's id, 11, is above that of the blocking entry, 2, and would win if it
             // limited widgets. With gestures alone it is passed over, and the lower entry blocks
             // the probe.
             f.SetGestures({GESTURE_TAP}, INPUT_FILTER_DIALOG);
         },
         false, true, "HO_PUNISH"},
        {"only empty entries",
         [](CActiveWidgetsFilter& f) { f.SetGestures({GESTURE_TAP}, INPUT_FILTER_DIALOG); }, true, true,
         "NO FILTER"},
        {"a derived class of a blocked one is blocked",
         [](CActiveWidgetsFilter& f) { f.AddBlockedClass("CWidget", INPUT_FILTER_INV_ITEM); }, false, false,
         "INV_ITEM"},
        {"the class nearest the widget decides",
         [](CActiveWidgetsFilter& f)
         {
             f.AddAllowedClass("CWidget", INPUT_FILTER_INV_ITEM);
             // For the probe its own class is nearer than CWidget, so the block wins. The plain
             // widget knows only the rule for CWidget and is allowed.
             f.AddBlockedClass("CWidgetProbe", INPUT_FILTER_INV_ITEM);
         },
         false, true, "INV_ITEM"},
        {"a class in both lists is allowed",
         [](CActiveWidgetsFilter& f)
         {
             f.AddBlockedClass("CWidget", INPUT_FILTER_CUTSCENE);
             f.AddAllowedClass("CWidget", INPUT_FILTER_CUTSCENE);
         },
         true, true, "CUTSCENE"},
        {"an allowed object passes a blocked class",
         [&probe](CActiveWidgetsFilter& f)
         {
             f.AddBlockedClass("CWidget", INPUT_FILTER_DIALOG);
             f.AddAllowedObject(*probe, INPUT_FILTER_DIALOG);
         },
         true, false, "DIALOG"},
        {"cleared entries count as none",
         [](CActiveWidgetsFilter& f)
         {
             f.AddBlockedClass("CWidget", INPUT_FILTER_DIALOG);
             f.ClearFilter(INPUT_FILTER_DIALOG);
         },
         true, true, "NO FILTER"},
    };
    for (const auto& c : cases)
    {
        // Each row gets a filter of its own, as a filter keeps its entries until they are cleared
        // or discarded.
        CActiveWidgetsFilter filter;
        c.m_Fill(filter);
        EXPECT_EQ(filter.IsWidgetAllowed(probe.get()), c.m_Probe) << c.m_Name;
        EXPECT_EQ(filter.IsWidgetAllowed(plain.get()), c.m_Plain) << c.m_Name;
        EXPECT_EQ(filter.GetDescription(), c.m_Description) << c.m_Name;
        // The override comes after the normal answers are checked, since from then on the entries
        // no longer decide. A null widget is refused even so.
        filter.SetForceNoFilter(true);
        EXPECT_TRUE(filter.IsWidgetAllowed(probe.get())) << c.m_Name;
        EXPECT_FALSE(filter.IsWidgetAllowed(nullptr)) << c.m_Name;
    }
}

TEST(ActiveWidgetsFilter, AGesturesOnlyEntryRestrictsUntilItIsDiscarded)
{
    SHierarchyHolder holder;
    auto probe = Make<CWidgetProbe>(*holder.m_Hierarchy, "Probe", nullptr);
    auto exempt = Make<CWidgetProbe>(*holder.m_Hierarchy, "Exempt", nullptr);
    CActiveWidgetsFilter filter;
    // The entry leaves those expected gestures that it names too: from tap and drag the tap
    // remains. The grab it also names is not added, because the widget did not expect it.
    filter.SetGestures({GESTURE_TAP, GESTURE_GRAB}, INPUT_FILTER_MINIGAME);
    // An exempt object keeps its full set although the entry applies to other widgets. The second
    // call below shows this with the same input.
    filter.AddGestureExemptObject(*exempt, INPUT_FILTER_MINIGAME);
    std::set<int32_t> gestures = {GESTURE_TAP, GESTURE_DRAG};
    filter.FilterExpectedGestures(*probe, gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_TAP}));
    gestures = {GESTURE_TAP, GESTURE_DRAG};
    filter.FilterExpectedGestures(*exempt, gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_TAP, GESTURE_DRAG}));
    // The entry limits no widget: the next question discards it, and its gestures go with it.
    EXPECT_EQ(filter.GetDescription(), "NO FILTER");
    filter.FilterExpectedGestures(*probe, gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_TAP, GESTURE_DRAG}));
    EXPECT_TRUE(filter.GetEntries().empty());
}

TEST(ActiveWidgetsFilter, DraggedWidgetsAreNeverHitEvenWithoutFilter)
{
    SHierarchyHolder holder;
    auto probe = Make<CWidgetProbe>(*holder.m_Hierarchy, "Probe", nullptr);
    CActiveWidgetsFilter filter;
    // The widget is given every reason to be allowed, a rule of its own and the override, so that
    // being dragged is what refuses it.
    filter.AddAllowedObject(*probe, INPUT_FILTER_DIALOG);
    filter.SetForceNoFilter(true);
    filter.AddDraggedWidget(probe);
    // The widget is added twice on purpose. It is then listed twice in the debug lines, but the
    // single removal below is enough to make it hittable again.
    filter.AddDraggedWidget(probe);
    EXPECT_FALSE(filter.IsWidgetAllowed(probe.get()));
    std::vector<std::string> lines;
    filter.CollectDebugLines(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"Input filter: DIALOG",
                                               "Input filter used widget: Probe(force no filter)",
                                               "Input filter used widget: Probe(force no filter)"}));
    filter.RemoveDraggedWidget(probe.get());
    EXPECT_TRUE(filter.IsWidgetAllowed(probe.get()));
}

TEST(ActiveWidgetsFilter, FilterIdsPrintTheirNames)
{
    // Besides the named ids, the table asks for the gap at 4 and for values beyond both ends, 12
    // and -1. These give UNKNOWN, not a null pointer.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "EVIDENCE"},  {1, "MINIGAME"}, {2, "HO_PUNISH"},        {3, "INV_ITEM"},    {4, "UNKNOWN"},
        {5, "MATCHMANY"}, {6, "CUTSCENE"}, {7, "CURSOR_ANIMATION"}, {8, "SUDDEN_ZOOM"}, {9, "MAPSWITCH"},
        {10, "TUTORIAL"}, {11, "DIALOG"},  {12, "UNKNOWN"},         {-1, "UNKNOWN"}};
    // The function returns C strings, so their text is compared, not their addresses.
    for (const auto& [id, name] : cases)
        EXPECT_STREQ(InputFilterIdToString(id), name) << id;
}

TEST(ActiveWidgetsFilter, TheSceneHitTestSkipsABlockedWidgetForTheOneBelow)
{
    SRoutingRig rig;
    auto below = rig.Probe("Below", {0, 0});
    // This widget is made after the other and is hit first where they overlap. It is a plain
    // CWidget, so the rules below can block it and still let the probe through.
    auto above = Make<CWidget>(*rig.m_Holder.m_Hierarchy, "Above", nullptr);
    auto listener = rig.Listen();
    rig.Manager().GetActiveWidgetsFilter()->AddAllowedClass("CWidgetProbe", INPUT_FILTER_TUTORIAL);
    rig.Manager().GetActiveWidgetsFilter()->AddBlockedClass("CWidget", INPUT_FILTER_TUTORIAL);
    rig.Click(vec2{50, 50});
    EXPECT_EQ(listener->m_Heard, std::vector<std::string>{"click Below 1"});
    // With the rules gone, the same click at the same point goes to the upper widget. The filter
    // was the reason it fell through before.
    rig.Manager().GetActiveWidgetsFilter()->ClearAll();
    rig.Click(vec2{50, 50});
    EXPECT_EQ(listener->m_Heard.back(), "click Above 1");
}

// ---- Touch grabs
// --------------------------------------------------------------------------------------------

TEST(TouchGrabManager, ATapPicksAnItemUpOverTheIconAndTheNextTapDropsIt)
{
    SRoutingRig rig;
    auto held = std::make_shared<CTestHeldItems>();
    rig.Manager().SetHeldItemSource(held);
    auto inventory = Make<CWidget>(*rig.m_Holder.m_Hierarchy, "Inventory", nullptr);
    inventory->SetPosition(vec2{0, 600});
    auto icon = Make<CWidget>(*rig.m_Holder.m_Hierarchy, "Icon", inventory);
    icon->SetPosition(vec2{30, 20});
    icon->SetWidth(64.0f);
    icon->SetHeight(48.0f);
    icon->SetHitmapFile("icon_hitmap.bmp");
    // The icon is handed over before the first tap, because the proxy takes its parent, place,
    // size and hitmap from it when the grab starts.
    held->m_Icon = icon;
    // The name begins with "Item", which makes it an item for the test's source. That brings the
    // proxy; the test with "Plain" shows a grab without one.
    auto item = rig.Probe("ItemKey", {0, 0}, {GESTURE_TAP, GESTURE_GRAB});
    item->m_TouchGrab = true;
    auto door = rig.Probe("Door", {300, 0});
    auto listener = rig.Listen();

    rig.Tap(vec2{50, 50});
    EXPECT_EQ(JoinJournal(), "ItemKey GrabStart");
    EXPECT_EQ(rig.Manager().GetTouchGrabManager().GetGrabbed(), item);
    std::shared_ptr<CTouchDragProxy> proxy = rig.Manager().GetTouchGrabManager().GetProxy();
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->GetName(), "TGMDragProxy");
    EXPECT_EQ(proxy->GetClassName(), "CTouchDragProxy");
    // The proxy is a sibling of the icon, not its child, and covers it exactly: the same absolute
    // position, width, height and hitmap.
    EXPECT_EQ(proxy->GetParent(), inventory);
    EXPECT_EQ(proxy->GetPositionAbsolute(), icon->GetPositionAbsolute());
    EXPECT_EQ(proxy->GetWidth(), 64.0f);
    EXPECT_EQ(proxy->GetHeight(), 48.0f);
    EXPECT_EQ(proxy->GetHitmapFile(), "icon_hitmap.bmp");
    EXPECT_EQ(proxy->GetTarget(), item);
    EXPECT_TRUE(proxy->IsVisible());
    EXPECT_TRUE(proxy->IsInputEnabled());
    ASSERT_FALSE(listener->m_Heard.empty());
    EXPECT_EQ(listener->m_Heard.back(), "start ItemKey 2 state 3");

    // A drop the door cannot take yet keeps the item held, proxy and all.
    item->m_KeepGrab = true;
    rig.Tap(vec2{350, 50});
    EXPECT_EQ(item->m_DropTarget.lock(), door);
    EXPECT_EQ(rig.Manager().GetTouchGrabManager().GetGrabbed(), item);
    EXPECT_TRUE(rig.Manager().GetTouchGrabManager().GetProxy());
    EXPECT_EQ(listener->m_Heard.back(), "start ItemKey 2 state 3");

    item->m_KeepGrab = false;
    rig.Tap(vec2{350, 50});
    EXPECT_FALSE(rig.Manager().GetTouchGrabManager().GetGrabbed());
    EXPECT_FALSE(rig.Manager().GetTouchGrabManager().GetProxy());
    // When the grab is over the listener is told once more, now without a widget and with another
    // state. Before that, the refused drop reported the item itself again.
    EXPECT_EQ(listener->m_Heard.back(), "start none 2 state 5");
    // GrabEnd appears twice, once for the drop that was refused and once for the one that worked.
    // A handler for the end must not assume that it comes once per grab.
    EXPECT_EQ(JoinJournal(), "ItemKey GrabStart, ItemKey GrabEnd, ItemKey GrabEnd");
    // The door got no touch click: the tap was the drop.
    EXPECT_EQ(std::count(listener->m_Heard.begin(), listener->m_Heard.end(), "tap Door"), 0);
}

// What the project hands the input service: item objects are items, and the held-item icon is the
// inventory's.
TEST(TouchGrabManager, TheInventoryNamesItsItemsAndItsHeldItemIcon)
{
    SHierarchyHolder holder;
    auto inventory = Make<CInventory>(*holder.m_Hierarchy, "Inventory", nullptr);
    auto key = Make<CItemObject>(*holder.m_Hierarchy, "Key", nullptr);
    auto door = Make<CWidget>(*holder.m_Hierarchy, "Door", nullptr);
    std::shared_ptr<IHeldItemSource> items = CInventoryHeldItems::Shared();
    EXPECT_TRUE(items->IsItemObject(*key));
    EXPECT_FALSE(items->IsItemObject(*door));
    // The inventory exists but has not made its icon yet, so the answer is null. Callers have to
    // expect that.
    EXPECT_FALSE(items->GetGrabbedItemIcon());
    std::shared_ptr<CPanel> icon = inventory->CreateDragIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(items->GetGrabbedItemIcon(), icon);
    // The test still holds the inventory and the icon, so neither has been freed. The source must
    // give up the icon because the inventory was destroyed, not because a pointer ran out.
    holder->DestroyObject(inventory);
    EXPECT_FALSE(items->GetGrabbedItemIcon());
}

TEST(TouchGrabManager, ATapOnAWidgetThatIsNoTouchGrabIsItsTouchClick)
{
    SRoutingRig rig;
    auto door = rig.Probe("Door", {0, 0});
    rig.Watch(*door);
    auto listener = rig.Listen();
    rig.Tap(vec2{50, 50});
    EXPECT_FALSE(rig.Manager().GetTouchGrabManager().GetGrabbed());
    // A touch ends in OnTouchClick, not in the mouse events, but the common OnClick with the
    // position follows it as it does for the left button.
    EXPECT_TRUE(Contains(JoinJournal(), "OnTouchClick, OnClick 50:50")) << JoinJournal();
    EXPECT_EQ(listener->m_Heard, std::vector<std::string>{"tap Door"});
}

TEST(TouchGrabManager, ADragElsewhereCancelsTheGrabAndReleaseAllEndsAny)
{
    SRoutingRig rig;
    // The name does not begin with "Item", so this widget is grabbed without counting as an item.
    auto item = rig.Probe("Plain", {0, 0}, {GESTURE_TAP, GESTURE_GRAB});
    item->m_TouchGrab = true;
    rig.Probe("Board", {300, 0}, {GESTURE_TAP, GESTURE_DRAG});
    rig.Tap(vec2{50, 50});
    ASSERT_EQ(rig.Manager().GetTouchGrabManager().GetGrabbed(), item);
    // Not an item: no proxy.
    EXPECT_FALSE(rig.Manager().GetTouchGrabManager().GetProxy());
    rig.Events().TouchBegin(2, vec2{350, 50}, true);
    rig.At(g_RoutingNow + 100);
    // The second finger moves 30 units on the board, which expects drags. That drag begins
    // elsewhere and cancels the grab; nothing is dropped on the board.
    rig.Events().TouchMove(2, vec2{380, 50}, true);
    rig.Frame();
    EXPECT_FALSE(rig.Manager().GetTouchGrabManager().GetGrabbed());
    EXPECT_TRUE(Contains(JoinJournal(), "Plain GrabStart, Plain GrabCancel")) << JoinJournal();
    // The finger is lifted and the clock moved on, so that the tap below starts from rest and can
    // pick the same widget up again.
    rig.Events().TouchEnd(2, vec2{380, 50}, true);
    rig.Frame();

    rig.At(g_RoutingNow + 1000);
    rig.Tap(vec2{50, 50});
    ASSERT_EQ(rig.Manager().GetTouchGrabManager().GetGrabbed(), item);
    // No frame is open here, so the reset works at once and lets go of the widget. During a frame
    // it would wait until the end.
    rig.Manager().RequestReset();
    EXPECT_FALSE(rig.Manager().GetTouchGrabManager().GetGrabbed());
}
TEST(TouchGrabManager, ASimulatedTouchGrabPicksTheWidgetUpAtTheEndOfTheFrame)
{
    SRoutingRig rig;
    auto held = std::make_shared<CTestHeldItems>();
    rig.Manager().SetHeldItemSource(held);
    auto item = rig.Probe("ItemKey", {200, 100}, {GESTURE_TAP, GESTURE_GRAB});
    item->m_TouchGrab = true;
    auto plain = rig.Probe("Plain", {0, 0});
    auto listener = rig.Listen();

    // Only a widget that expects grabs can be grabbed this way.
    EXPECT_FALSE(rig.Manager().SimulateGrab(plain, true));
    ASSERT_TRUE(rig.Manager().SimulateGrab(item, true));
    // The call returned true, yet nothing is held so far: it means that the request was taken, and
    // the frame carries it out.
    EXPECT_FALSE(rig.Manager().GetTouchGrabManager().GetGrabbed());
    rig.Frame();
    EXPECT_EQ(rig.Manager().GetTouchGrabManager().GetGrabbed(), item);
    EXPECT_EQ(JoinJournal(), "ItemKey GrabStart");
    ASSERT_FALSE(listener->m_Heard.empty());
    EXPECT_EQ(listener->m_Heard.back(), "start ItemKey 2 state 3");
    // Once only: the next frame simulates nothing more.
    rig.Frame();
    EXPECT_EQ(JoinJournal(), "ItemKey GrabStart");

    // The next tap on a widget puts it down there, as after a real tap.
    rig.Tap(vec2{50, 50});
    // The simulated grab ends in the same way as a real one. The probe under the tap becomes the
    // drop target and the manager holds nothing more.
    EXPECT_FALSE(rig.Manager().GetTouchGrabManager().GetGrabbed());
    EXPECT_EQ(item->m_DropTarget.lock(), plain);
}

// ---- Debug overlay
// ------------------------------------------------------------------------------------------------

namespace
{
// Answers the debug flags it is given and keeps the overlay's lines; the other questions have no root.
class CDebugOverlayEnvironment final : public CQuietSceneEnvironment
{
public:
    // Every bit of the mask must be set. Flags of 1 do not answer a mask of 5, while flags of 5
    // answer 1, 4 and 5.
    bool IsDebugFlagSet(uint32_t mask) override { return (m_Flags & mask) == mask; }
    // The three lists grow together, so one index gives the text, the colour and the scale of the
    // same line.
    void DrawDebugText(const std::string& text, const color& value, float scale) override
    {
        m_Lines.push_back(text);
        m_Colours.push_back(value);
        m_Scales.push_back(scale);
    }

    uint32_t m_Flags = 0;
    std::vector<std::string> m_Lines;
    std::vector<color> m_Colours;
    std::vector<float> m_Scales;
};
} // namespace

TEST(WidgetRouting, TheDebugOverlayShowsTheWidgetUnderTheInputAndTheFilterOnlyWithFlagsOneAndFour)
{
    SRoutingRig rig;
    auto probe = rig.Probe("Probe", vec2{0.0f, 0.0f}, {GESTURE_TAP, GESTURE_DRAG});
    CDebugOverlayEnvironment environment;
    CSceneEnvironmentScope scope(&environment);

    environment.m_Flags = 1;
    rig.Events().MouseMove(vec2{50.0f, 50.0f}, 0);
    rig.Frame();
    EXPECT_TRUE(environment.m_Lines.empty());

    // The value 5 sets the flags 1 and 4 together. With 1 alone, the frame before drew nothing.
    environment.m_Flags = 5;
    rig.Events().MouseMove(vec2{55.0f, 50.0f}, 0);
    rig.Frame();
    // The lines at 0, 1 and 2 are read next. There may be more, so the count is a lower bound.
    ASSERT_GE(environment.m_Lines.size(), 3u);
    EXPECT_EQ(environment.m_Lines[0], "Last input pos widget: " + probe->GetPath());
    EXPECT_EQ(environment.m_Lines[1], "");
    EXPECT_EQ(environment.m_Lines[2].rfind("Input filter: ", 0), 0u) << environment.m_Lines[2];
    EXPECT_EQ(environment.m_Colours[2], (color{1.0f, 1.0f, 1.0f, 1.0f}));

    // Dragged, the probe is out of the hit test: no widget under the input, and the filter names it in grey.
    environment.m_Lines.clear();
    environment.m_Colours.clear();
    rig.Events().MouseButtonDown(vec2{55.0f, 50.0f}, 0, 0);
    rig.At(g_RoutingNow + 20);
    rig.Events().MouseMove(vec2{85.0f, 50.0f}, 0);
    rig.Frame();
    // The former environment is put back before the release, so the recorded lines end with the
    // frame in which the drag was still running.
    SceneServices().m_Environment = scope.Previous();
    rig.Events().MouseButtonUp(vec2{85.0f, 50.0f}, 0, 0);
    rig.Frame();
    const std::vector<std::string>& lines = environment.m_Lines;
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "");
    // The place of this line is not fixed, so it is searched for. Its index then picks the
    // matching colour.
    const auto used = std::find(lines.begin(), lines.end(), "Input filter used widget: Probe");
    ASSERT_NE(used, lines.end());
    EXPECT_EQ(environment.m_Colours[used - lines.begin()], (color{0.2f, 0.2f, 0.2f, 1.0f}));
    for (const float scale : environment.m_Scales)
        EXPECT_EQ(scale, 1.0f);
}
} // namespace Tovra::Test

// The widget base: its members, event order, default gesture handlers, hit test, fades and highlighter.

#include <gtest/gtest.h>

#include "WidgetsTestSupport.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CTimer.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/WidgetGeometry.h"
#include "platform/Source/Platform/Sanitizers.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Gives a test its own hierarchy with helpers to fill it, while the lines the tests compare go to
// the one journal shared by the whole program. A test makes a probe, watches it, calls the widget
// directly or updates the hierarchy, then reads the joined journal. Clearing that shared journal
// on construction keeps one test's lines out of the next, so a loop over cases builds a new
// fixture for each case.
struct SWidgetFixture
{
    // The holder member is built before this body runs, so anything written to the journal while
    // the hierarchy starts up is dropped too, and a test begins with an empty list.
    SWidgetFixture() { Journal().clear(); }
    std::shared_ptr<CWidgetProbe> MakeProbe(const std::string& name,
                                            const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return Make<CWidgetProbe>(*holder.m_Hierarchy, name, parent);
    }
    // Puts a journal object in the same hierarchy, outside the watched widget's subtree, and
    // subscribes it to the widget. The widget therefore gains no child from being watched, and the
    // journal can outlive it, which the test that destroys a fading widget relies on.
    std::shared_ptr<CEventJournal> Watch(CWidget& widget)
    {
        auto journal = Make<CEventJournal>(*holder.m_Hierarchy, "Journal", nullptr);
        journal->Watch(widget);
        return journal;
    }
    SHierarchyHolder holder;
};
} // namespace

// ---- Members -----------------------------------------------------------------------------------------

TEST(WidgetMembers, NewWidgetIsEnabledTakesInputAndHasNoHitAreaFadeOrHighlight)
{
    SHierarchyHolder holder;
    // Created by type name through the hierarchy, so the registration of the class is exercised
    // along with its defaults. The cast yields null if another type came back, and the assertion
    // stops the test before the pointer is used.
    auto widget = std::dynamic_pointer_cast<CWidget>(holder->CreateObject("W", "CWidget", nullptr));
    ASSERT_TRUE(widget);
    EXPECT_TRUE(widget->IsEnabled());
    EXPECT_TRUE(widget->IsInputEnabled());
    EXPECT_EQ(widget->IsNoInput(), 0);
    EXPECT_FALSE(widget->IsFitWidescreen());
    EXPECT_EQ(widget->GetActiveAreaOffset(), (vec2{0.0f, 0.0f}));
    EXPECT_TRUE(widget->GetHitmapFile().empty());
    EXPECT_FALSE(widget->GetLoadedHitmap());
    EXPECT_FALSE(widget->GetFader());
    EXPECT_FALSE(widget->HasHighlighter());
    // The three switches are bits of the flag-field word, saved with the other flag fields.
    EXPECT_EQ(widget->GetBoolFields() & (CWidget::kEnabledBit | CWidget::kNoInputBit | CWidget::kFitWidescreenBit),
              CWidget::kEnabledBit);
}

// Checks what content and scripts can reach by name: the base type, the fields, the callable
// functions and the events. Fields and functions are looked up one at a time, so their order is
// free; the events are compared as a sequence, so adding, removing or moving one fails here.
TEST(WidgetMembers, ReflectedFieldsFunctionsAndEventsInTheirOrder)
{
    std::shared_ptr<CClassTypeInfo> type = FindTypeInfo("CWidget");
    ASSERT_TRUE(type);
    ASSERT_TRUE(type->GetBaseType());
    EXPECT_EQ(type->GetBaseType()->GetName(), "CHierarchyObject2D");
    for (const char* field : {"No Input", "Enabled", "FitWidescreen", "Active Area Offset", "Hitmap file",
                              "WidgetComponents", "Events.OnClick"})
        EXPECT_TRUE(type->FindField(field)) << field;
    SHierarchyHolder holder;
    auto widget = Make<CWidget>(*holder.m_Hierarchy, "W", nullptr);
    for (const char* function : {"IsEnabled", "IsInputEnabled", "SetEnabled", "SetNoInput", "HighlighterEnded"})
        EXPECT_TRUE(widget->FindFunction(function, nullptr)) << function;
    // The event "OnClick" and the action list "OnClick" are two members of the same name.
    std::vector<std::string> events;
    for (uint32_t i = 0; i < widget->GetTriggerDefCount(); ++i)
        events.push_back(widget->GetTriggerDef(i)->GetName());
    const std::vector<std::string> expected = {
        "OnMouseEnter", "OnMouseLeave", "OnMouseMoveOver", "OnMouseButtonDown", "OnMouseLeftButtonDown",
        "OnMouseRightButtonDown", "OnMouseMiddleButtonDown", "OnMouseButtonUp", "OnMouseLeftButtonUp",
        "OnMouseRightButtonUp", "OnMouseMiddleButtonUp", "OnClick", "OnTouchClick", "OnMouseClick",
        "OnMouseLeftClick", "OnMouseRightClick", "OnMouseMiddleClick", "OnRotateStart", "OnRotateUpdate",
        "OnRotateEnd", "OnRotateCancel", "OnZoomStart", "OnZoomUpdate", "OnZoomEnd", "OnZoomCancel",
        "OnFadeInFinished", "OnFadeOutFinished", "OnDragStart", "OnDragUpdate", "OnDragEnd", "OnDragCancel",
        "OnGrabStart", "OnGrabUpdate", "OnGrabEnd", "OnGrabCancel"};
    // The 2-D object's own events come first.
    const auto first = std::find(events.begin(), events.end(), "OnMouseEnter");
    // Compares everything from OnMouseEnter to the end of the list, so an extra event after
    // OnGrabCancel fails as well. If OnMouseEnter were missing, the search would return the end
    // and an empty list would be compared, which fails without reading out of range.
    EXPECT_EQ(std::vector<std::string>(first, events.end()), expected);
}

TEST(WidgetMembers, SettingASwitchToItsValueSendsNoNotification)
{
    SWidgetFixture f;
    auto probe = f.MakeProbe("Probe");
    // Creation may already have counted notifications, so the counter starts again from zero here.
    probe->m_Changes = 0;
    // A new widget is enabled and takes input, so these two calls write the values it already has.
    probe->SetEnabled(true);
    probe->SetNoInput(false);
    EXPECT_EQ(probe->m_Changes, 0);
    probe->SetEnabled(false);
    probe->SetNoInput(true);
    probe->SetActiveAreaOffset(vec2{2.0f, 0.0f});
    probe->SetActiveAreaOffset(vec2{2.0f, 0.0f});
    // Three notifications for four calls: the enabled switch, the no-input switch and the first
    // offset each change something, while the second offset equals the first and adds none.
    EXPECT_EQ(probe->m_Changes, 3);
    EXPECT_FALSE(probe->IsEnabled());
    EXPECT_FALSE(probe->IsInputEnabled());
}

TEST(WidgetMembers, LogShowsEnabledAndInputSwitches)
{
    SWidgetFixture f;
    auto widget = f.MakeProbe("Probe");
    widget->SetNoInput(true);
    CCapturedLog log;
    widget->log("");
    // The two patterns expect different values, so a log that printed one switch under both labels
    // would fail. The second line shows the inverse of the stored switch: no-input set to true
    // reads as IsInputEnabled 0.
    EXPECT_TRUE(log.Matches(".*   IsEnabled: 1$"));
    EXPECT_TRUE(log.Matches(".*   IsInputEnabled: 0$"));
}

TEST(WidgetMembers, ChildWidgetsComeInPreOrderThroughPlainObjects)
{
    SWidgetFixture f;
    auto top = f.MakeProbe("Top");
    // A plain object is no widget, so it is left out of the list, but the walk still goes down
    // through it to First and Second.
    auto plain = Make<CHierarchyObject>(*f.holder.m_Hierarchy, "Plain", top);
    auto first = f.MakeProbe("First", plain);
    auto inner = f.MakeProbe("Inner", first);
    auto second = f.MakeProbe("Second", plain);
    std::vector<std::shared_ptr<CWidget>> widgets;
    CWidget::GetChildWidgets(top, widgets);
    std::vector<std::string> names;
    for (const auto& widget : widgets)
        names.push_back(widget->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Top", "First", "Inner", "Second"}));
    widgets.clear();
    // The start object is itself a candidate: Top was listed first above. Lonely and its leaf are
    // not widgets, so this walk adds nothing.
    auto lonely = Make<CHierarchyObject>(*f.holder.m_Hierarchy, "Lonely", nullptr);
    Make<CHierarchyObject>(*f.holder.m_Hierarchy, "Leaf", lonely);
    CWidget::GetChildWidgets(lonely, widgets);
    EXPECT_TRUE(widgets.empty());
}

// ---- Events ------------------------------------------------------------------------------------------

TEST(WidgetEvents, ClickKindsFireTheirEventsAndOnlyLeftAndTouchRunTheClickActions)
{
    // Each row gives the whole journal for one kind of click, so an event that should stay silent
    // is caught too. OnClick and its action appear for the left button and for touch; right and
    // middle stop after their own mouse events, and kind 4 fires nothing at all.
    const struct
    {
        int32_t m_Kind;
        const char* m_Expected;
    } cases[] = {
        {CLICK_LEFT, "OnMouseClick, OnMouseLeftClick, OnClick 10:20, action OnClick_Say"},
        {CLICK_RIGHT, "OnMouseClick, OnMouseRightClick"},
        {CLICK_MIDDLE, "OnMouseClick, OnMouseMiddleClick"},
        {CLICK_TOUCH, "OnTouchClick, OnClick 10:20, action OnClick_Say"},
        {4, ""},
    };
    for (const auto& c : cases)
    {
        SWidgetFixture f;
        auto widget = f.MakeProbe("Probe");
        // The action is a child of the widget whose name begins with the list it belongs to,
        // OnClick. In the expected lines it runs after the OnClick event, so a listener to the
        // event hears the click before the action does its work.
        Make<CJournalAction>(*f.holder.m_Hierarchy, "OnClick_Say", widget);
        auto journal = f.Watch(*widget);
        widget->FireClickEvents(c.m_Kind, vec2{10.0f, 20.0f});
        EXPECT_EQ(JoinJournal(), c.m_Expected) << c.m_Kind;
    }
}

// Presses and releases with the same code, so one row covers both directions. The general event
// must come before the one for the button, and a code that is none of the three buttons still
// gives the general pair.
TEST(WidgetEvents, ButtonCodesFireTheGeneralThenTheButtonEvent)
{
    const struct
    {
        int32_t m_Code;
        const char* m_Expected;
    } cases[] = {
        {1, "OnMouseButtonDown, OnMouseLeftButtonDown, OnMouseButtonUp, OnMouseLeftButtonUp"},
        {2, "OnMouseButtonDown, OnMouseRightButtonDown, OnMouseButtonUp, OnMouseRightButtonUp"},
        {3, "OnMouseButtonDown, OnMouseMiddleButtonDown, OnMouseButtonUp, OnMouseMiddleButtonUp"},
        // No key at all: only the general events.
        {136, "OnMouseButtonDown, OnMouseButtonUp"},
    };
    for (const auto& c : cases)
    {
        SWidgetFixture f;
        auto widget = f.MakeProbe("Probe");
        auto journal = f.Watch(*widget);
        widget->FireMouseButtonDown(c.m_Code, vec2{});
        widget->FireMouseButtonUp(c.m_Code, vec2{});
        EXPECT_EQ(JoinJournal(), c.m_Expected) << c.m_Code;
    }
}

// Fixes the order between a gesture's event and the widget's own handler, whose lines begin with
// the probe's name. Of the four gestures fired here, the grab's end is the exception: its
// listeners run first, while for the other three the handler has already acted when the event
// arrives.
TEST(WidgetEvents, GrabEndEventRunsBeforeTheHandlerAndDragEndEventAfterIt)
{
    SWidgetFixture f;
    auto widget = f.MakeProbe("Probe");
    auto journal = f.Watch(*widget);
    SGrabGestureEventInfo grab;
    grab.state = GESTURE_STATE_ENDED;
    widget->FireGrabEnd(grab);
    SDragGestureEventInfo drag;
    drag.state = GESTURE_STATE_ENDED;
    widget->FireDragEnd(drag);
    // The infos from the two ends are passed again to a start and a cancel. The call chooses the
    // event, not the state stored in the info, so these lines carry the same 5.
    widget->FireGrabStart(grab);
    widget->FireDragCancel(drag);
    EXPECT_EQ(JoinJournal(), "OnGrabEnd 5, Probe GrabEnd, Probe DragEnd, OnDragEnd 5, Probe GrabStart, "
                             "OnGrabStart 5, Probe DragCancel, OnDragCancel 5");
}

TEST(WidgetEvents, DefaultHandlersFollowThePointerAndTurnAndScaleByTheGesture)
{
    SWidgetFixture f;
    // A plain widget rather than a probe, so what is measured is the base class's own handling of
    // the gestures.
    auto widget = Make<CWidget>(*f.holder.m_Hierarchy, "W", nullptr);
    SDragGestureEventInfo drag;
    drag.position = vec2{100.0f, 50.0f};
    // The new position is the pointer plus the offset: 100 - 10 = 90 and 50 - 5 = 45. The offset
    // keeps the widget at the same distance from the pointer during the drag.
    drag.offset = vec2{-10.0f, -5.0f};
    widget->FireDragUpdate(drag);
    EXPECT_EQ(widget->GetPositionAbsolute(), (vec2{90.0f, 45.0f}));
    drag.position = vec2{200.0f, 60.0f};
    // The end of a drag moves the widget as well, so the last pointer position is not lost: 200 -
    // 10 = 190 and 60 - 5 = 55.
    widget->FireDragEnd(drag);
    EXPECT_EQ(widget->GetPositionAbsolute(), (vec2{190.0f, 55.0f}));
    // Rotation: start rotation plus the angle; pinch: start scale times the factor.
    SDragGestureEventInfo turn;
    // For a turn, the x of the local position holds the rotation at the start and the x of the
    // offset the angle since then: 10 + 5 = 15. The result does not build on the widget's present
    // rotation, so repeated updates do not add up.
    turn.localPosition = vec2{10.0f, 0.0f};
    turn.offset = vec2{5.0f, 0.0f};
    widget->FireRotateUpdate(turn);
    EXPECT_FLOAT_EQ(widget->GetRotation(), 15.0f);
    SDragGestureEventInfo pinch;
    // For a pinch, the local position holds the start scale and the x of the offset one factor for
    // both axes: 2 * 1.5 = 3 and 3 * 1.5 = 4.5. The offset's y of 0 plays no part, or the height
    // would collapse.
    pinch.localPosition = vec2{2.0f, 3.0f};
    pinch.offset = vec2{1.5f, 0.0f};
    widget->FireZoomUpdate(pinch);
    EXPECT_EQ(widget->GetScale(), (vec2{3.0f, 4.5f}));
}

// ---- Hit test ----------------------------------------------------------------------------------------

TEST(WidgetHitTest, ActiveAreaEdgesOffsetsAndHitmap)
{
    // The points are chosen for a new widget's box, which runs from 0 to 100 on both axes with its
    // edges outside. An offset of 10 moves the left edge to -10, so -5 is a hit; an offset of -10
    // moves it to 10, so 5 is a miss. The hitmap is consulted only while the offset is at most
    // 0.1.
    const struct
    {
        const char* m_Name;
        vec2 m_Offset;
        const char* m_Hitmap;
        vec2 m_Point;
        bool m_Expected;
    } cases[] = {
        {"inside", {0, 0}, "", {50, 50}, true},
        {"left edge is outside", {0, 0}, "", {0, 50}, false},
        {"right edge is outside", {0, 0}, "", {100, 50}, false},
        {"grown by the offset", {10, 10}, "", {-5, 50}, true},
        {"shrunk by a negative offset", {-10, -10}, "", {5, 50}, false},
        {"hitmap's set half", {0, 0}, "left_half.bmp", {25, 50}, true},
        {"hitmap's clear half", {0, 0}, "left_half.bmp", {75, 50}, false},
        {"offset 0.1 is no offset: the hitmap decides", {0.1f, 0.1f}, "left_half.bmp", {75, 50}, false},
        {"offset 0.11 skips the hitmap", {0.11f, 0}, "left_half.bmp", {75, 50}, true},
        {"a missing hitmap leaves the rectangle", {0, 0}, "missing.bmp", {75, 50}, true},
    };
    for (const auto& c : cases)
    {
        // A new widget for each row, so a hitmap loaded by one row cannot decide the next.
        SWidgetFixture f;
        auto widget = Make<CWidget>(*f.holder.m_Hierarchy, "W", nullptr);
        widget->SetActiveAreaOffset(c.m_Offset);
        widget->SetHitmapFile(c.m_Hitmap);
        EXPECT_EQ(widget->HitTest(c.m_Point), c.m_Expected) << c.m_Name;
    }
}

TEST(WidgetHitTest, ForcedHitmapSamplesTheGrownRectangle)
{
    SWidgetFixture f;
    auto widget = Make<CWidget>(*f.holder.m_Hierarchy, "W", nullptr);
    widget->SetHitmapFile("left_half.bmp");
    // With offset (5, 0) the grown box runs from -5 to 105: -4.9 samples the first column, -5 is outside.
    EXPECT_TRUE(widget->HitTestActiveArea(vec2{-4.9f, 50.0f}, vec2{5.0f, 0.0f}, true));
    EXPECT_FALSE(widget->HitTestActiveArea(vec2{-5.0f, 50.0f}, vec2{5.0f, 0.0f}, true));
    // The sample is taken in proportion to the grown box: 80 lies 85 units into a width of 110,
    // about 0.77 across, which is the clear half. The last argument forces the hitmap, although an
    // offset of 5 would otherwise skip it.
    EXPECT_FALSE(widget->HitTestActiveArea(vec2{80.0f, 50.0f}, vec2{5.0f, 0.0f}, true));
    // A missing hitmap would leave the rectangle to decide, so this confirms that the picture was
    // really loaded.
    EXPECT_TRUE(widget->GetLoadedHitmap());
}

// Separates the two questions a caller can ask. HitTest answers true everywhere for a no-input
// widget in play, while IsPointInside keeps to the box in both modes and is false for the far
// point.
TEST(WidgetHitTest, NoInputWidgetIsHitAnywhereInPlayButNotInTheEditor)
{
    for (const bool editor : {false, true})
    {
        SHierarchyHolder holder(editor);
        auto widget = Make<CWidget>(*holder.m_Hierarchy, "W", nullptr);
        widget->SetNoInput(true);
        EXPECT_EQ(widget->HitTest(vec2{5000.0f, -300.0f}), !editor) << editor;
        EXPECT_FALSE(widget->IsPointInside(5000.0f, -300.0f));
        // The editor shows widgets as drawn: an offset grows nothing there.
        widget->SetActiveAreaOffset(vec2{10.0f, 10.0f});
        EXPECT_EQ(widget->IsPointInside(-3.0f, 50.0f), !editor) << editor;
    }
}

// Runs one table in both modes. With an offset of -10 the box in play is 10 to 90, so 5 and 95
// miss there but hit in the editor; with 10 it is -10 to 110, so -5 and 109 hit in play alone.
TEST(WidgetHitTest, PlayGrowsOrShrinksTheBoxByTheOffsetAndTheEditorTestsItAsDrawn)
{
    // The axes are independent: offset (10, -10) gives x from -10 to 110 but y from 10 to 90, so
    // point (105, 5) fails on y in play, and on x in the editor.
    const struct
    {
        vec2 m_Offset;
        vec2 m_Point;
        bool m_InPlay;
        bool m_InEditor;
    } cases[] = {
        {{-10, -10}, {5, 50}, false, true},
        {{-10, -10}, {50, 95}, false, true},
        {{10, 10}, {-5, 50}, true, false},
        {{10, 10}, {50, 109}, true, false},
        {{10, -10}, {105, 5}, false, false},
        {{0, 0}, {-0.5f, 50}, false, false},
        {{0, 0}, {50, 100}, false, false},
    };
    for (const bool editor : {false, true})
    {
        SHierarchyHolder holder(editor);
        auto widget = Make<CWidget>(*holder.m_Hierarchy, "W", nullptr);
        // One widget serves all the rows of a mode. Each row sets its offset before testing, so
        // the order of the rows does not matter.
        for (const auto& c : cases)
        {
            widget->SetActiveAreaOffset(c.m_Offset);
            EXPECT_EQ(widget->HitTest(c.m_Point), editor ? c.m_InEditor : c.m_InPlay)
                << "editor " << editor << ", offset " << c.m_Offset.x << ", " << c.m_Offset.y << ", point "
                << c.m_Point.x << ", " << c.m_Point.y;
        }
    }
}

TEST(WidgetHitTest, AClassThatGrowsItsOwnAreaIsHitOutsideItsBox)
{
    // A hidden-object item smaller than the minimal tap size is hit around itself.
    SWidgetFixture f;
    auto item = Make<CHOItem>(*f.holder.m_Hierarchy, "Item", nullptr);
    // The item's box is now 0 to 10 on both axes. The points that hit lie 5 left of it and 4 below
    // it; the one at -40 shows that the added area has an end.
    item->SetWidth(10.0f);
    item->SetHeight(10.0f);
    EXPECT_TRUE(item->HitTest(vec2{-5.0f, 5.0f}));
    EXPECT_TRUE(item->HitTest(vec2{5.0f, 14.0f}));
    EXPECT_FALSE(item->HitTest(vec2{-40.0f, 5.0f}));
}

// ---- Fades -------------------------------------------------------------------------------------------

TEST(WidgetFades, FadeInOverNoTimeReachesFullAlphaThenFinishesAFrameLater)
{
    // The alpha starts at 0 and the widget is hidden, so both the rise and the showing come from
    // FadeIn. The widget becomes visible at the call itself, before any update.
    SWidgetFixture f;
    auto widget = f.MakeProbe("Probe");
    auto journal = f.Watch(*widget);
    widget->SetAlpha(0.0f);
    widget->Hide();
    widget->FadeIn(0.0f);
    EXPECT_TRUE(widget->IsVisibleLocal());
    // A duration of zero gives a large but finite rate instead of a division by zero. A step of
    // 0.016 seconds would add 160, so the alpha is held at its limit of 1.
    EXPECT_FLOAT_EQ(widget->GetFader()->GetRate(), 10000.0f);
    widget->Update(0.0f);
    EXPECT_FLOAT_EQ(widget->GetColor().a, 0.0f) << "a frame of no time does not advance it";
    widget->Update(0.016f);
    EXPECT_FLOAT_EQ(widget->GetColor().a, 1.0f);
    // Reaching full alpha and finishing are separate steps: the frame that arrives at 1 sends
    // nothing, so listeners hear the end one update later, when the fader is released too.
    EXPECT_TRUE(Journal().empty());
    widget->Update(0.016f);
    EXPECT_EQ(JoinJournal(), "OnFadeInFinished");
    EXPECT_FALSE(widget->GetFader());
}

TEST(WidgetFades, FadeOutAtAlphaZeroHidesAndFinishesOnItsFirstStep)
{
    SWidgetFixture f;
    auto widget = f.MakeProbe("Probe");
    auto journal = f.Watch(*widget);
    // The alpha is already at the fade's goal. Unlike a fade that still has to move there, this
    // one finishes and hides the widget in its first update, even though a whole second was asked
    // for.
    widget->SetAlpha(0.0f);
    widget->FadeOut(1.0f);
    EXPECT_FLOAT_EQ(widget->GetFader()->GetRate(), -1.0f);
    widget->Update(0.016f);
    EXPECT_EQ(JoinJournal(), "OnFadeOutFinished");
    EXPECT_FALSE(widget->IsVisibleLocal());
}

TEST(WidgetFades, FadeInReplacesARunningFadeOutWhichFinishesFirst)
{
    SWidgetFixture f;
    auto widget = f.MakeProbe("Probe");
    auto journal = f.Watch(*widget);
    widget->FadeOut(1.0f);
    widget->Update(0.1f);
    widget->FadeIn(1.0f);
    // No update lies between the two calls, so the event comes from FadeIn itself, which ends the
    // running fade before it begins its own. The alpha then stands at 0, not at the strength the
    // fade out had reached, and the widget is shown again.
    EXPECT_EQ(JoinJournal(), "OnFadeOutFinished");
    EXPECT_TRUE(widget->IsVisibleLocal());
    EXPECT_FLOAT_EQ(widget->GetColor().a, 0.0f);
    EXPECT_TRUE(widget->IsFading());
}

TEST(WidgetFades, EnabledSwitchIsClearedDuringTheFadeAndRestoredAfterIt)
{
    // Both values matter: a fade that simply switched the widget on at its end would pass with
    // true but would enable a widget that had been disabled before.
    for (const bool enabled : {true, false})
    {
        SWidgetFixture f;
        auto widget = f.MakeProbe("Probe");
        widget->SetEnabled(enabled);
        widget->SetAlpha(0.0f);
        widget->FadeIn(0.1f);
        EXPECT_FALSE(widget->IsEnabled());
        // The limit of ten updates turns a fade that never ends into a failed check instead of an
        // endless loop; 0.1 seconds at 0.05 a step needs far fewer.
        for (int i = 0; i < 10 && widget->GetFader(); ++i)
            widget->Update(0.05f);
        EXPECT_FALSE(widget->GetFader());
        EXPECT_EQ(widget->IsEnabled(), enabled);
    }
}

TEST(WidgetFades, DestroyingAFadingWidgetFiresNoFinishedEvent)
{
    SWidgetFixture f;
    auto widget = f.MakeProbe("Probe");
    auto journal = f.Watch(*widget);
    widget->FadeOut(1.0f);
    // The widget goes while its fader is still running. The journal object stands beside it in the
    // hierarchy and is still there to hear a finished event, so an empty journal means that none
    // was sent.
    f.holder->DestroyObject(widget);
    EXPECT_TRUE(Journal().empty());
}

#if TOVRA_ADDRESS_SANITIZER
// A finished fader's kept block is still out of bounds for the address checker: a fader used after its end
// is caught as one in the heap's own blocks would be.
TEST(WidgetFadesDeathTest, AFinishedFadersKeptBlockCannotBeRead)
{
    // In this style the child process runs the test again from its start instead of continuing
    // from a fork, so the statement below sees a fade set up in that process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SWidgetFixture f;
    auto widget = Make<CWidget>(*f.holder.m_Hierarchy, "Plain", nullptr);
    widget->SetAlpha(1.0f);
    widget->FadeOut(0.1f);
    // The address is taken while the fader lives and kept past its end. The volatile type keeps
    // the read from being optimized away, since its result is discarded.
    const volatile char* stale = reinterpret_cast<const volatile char*>(widget->GetFader());
    ASSERT_NE(stale, nullptr);
    for (int i = 0; i < 4 && widget->IsFading(); ++i)
        widget->Update(0.05f);
    // Were the fade still running, the block would be in use and the read below would succeed, so
    // the test stops here instead of reporting a misleading failure.
    ASSERT_FALSE(widget->IsFading());
    // The expected report is the one for memory marked off by hand, not the one for freed heap
    // memory, because the block is kept rather than given back to the heap.
    EXPECT_DEATH(static_cast<void>(*stale), "use-after-poison");
}
#endif

// Faders come and go with every fade; the blocks of finished ones are kept for the next fades. Widgets
// fading at the same time, more of them than blocks kept, must each have a fader of their own, and a fade
// replaced before its end, or one that follows a finished fade, takes no block once the first has gone.
TEST(WidgetFades, FadesAtOnceRunApartAndAFadeAfterAFinishedOneTakesNoBlock)
{
    SWidgetFixture f;
    std::vector<std::shared_ptr<CWidget>> widgets;
    for (int i = 0; i < 6; ++i)
        widgets.push_back(Make<CWidget>(*f.holder.m_Hierarchy, "Plain" + std::to_string(i), nullptr));
    // Steps the widgets directly, all by the same 0.05 seconds, so the fades are interleaved and a
    // state shared between two faders would show in the results.
    auto frames = [&widgets](int count)
    {
        for (int i = 0; i < count; ++i)
            for (const std::shared_ptr<CWidget>& widget : widgets)
                widget->Update(0.05f);
    };
    for (size_t i = 0; i < widgets.size(); ++i)
    {
        widgets[i]->SetAlpha(i % 2 == 0 ? 1.0f : 0.0f);
        // The durations are 0.1 seconds for the first two and 1.2, 1.3, 1.4 and 1.5 for the rest.
        // Three frames therefore end just the first pair: two steps to the goal and one to finish.
        const float seconds = i < 2 ? 0.1f : 1.0f + 0.1f * static_cast<float>(i);
        if (i % 2 == 0)
            widgets[i]->FadeOut(seconds);
        else
            widgets[i]->FadeIn(seconds);
    }
    frames(3);
    // The two shortest are over and gave their blocks back; the next two fades take them.
    EXPECT_FALSE(widgets[0]->IsFading());
    EXPECT_FALSE(widgets[1]->IsFading());
    widgets[0]->FadeIn(1.0f);
    widgets[1]->FadeOut(1.0f);
    for (size_t i = 0; i < widgets.size(); ++i)
    {
        ASSERT_TRUE(widgets[i]->IsFading()) << i;
        // Compares each pair of faders once. Two equal addresses would mean that one block was
        // handed out twice while its first user was still fading.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(widgets[i]->GetFader(), widgets[j]->GetFader()) << i << " and " << j;
    }
    EXPECT_GT(widgets[0]->GetFader()->GetRate(), 0.0f);
    EXPECT_LT(widgets[1]->GetFader()->GetRate(), 0.0f);
    // Forty frames are 2 seconds, longer than the longest fade of 1.5, so every widget has
    // finished when its final state is checked.
    frames(40);
    for (size_t i = 0; i < widgets.size(); ++i)
    {
        EXPECT_FALSE(widgets[i]->IsFading()) << i;
        // The first two widgets were turned round after their short fades, so widget 0 ends shown
        // and widget 1 hidden. The other four keep their first direction: odd ones faded in, even
        // ones out.
        const bool shown = i < 2 ? i == 0 : i % 2 == 1;
        EXPECT_FLOAT_EQ(widgets[i]->GetColor().a, shown ? 1.0f : 0.0f) << i;
        EXPECT_EQ(widgets[i]->IsVisibleLocal(), shown) << i;
        EXPECT_TRUE(widgets[i]->IsEnabled()) << i;
    }

    CWidget& widget = *widgets[0];
    // Counting begins after the fades above, when finished blocks are already kept. The three
    // cycles start twelve fades, and not one may allocate.
    CAllocationCount count;
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        widget.FadeOut(0.1f);
        frames(4);
        // One frame of 0.05 seconds leaves this fade halfway, so the next FadeOut really replaces
        // a running fader.
        widget.FadeIn(0.1f);
        frames(1);
        // Replaced before its end: the one it replaces finishes first and gives its block to the next.
        widget.FadeOut(1.0f);
        widget.FadeIn(0.1f);
        frames(4);
    }
    EXPECT_EQ(count.Made(), 0);
    EXPECT_FALSE(widget.IsFading());
    EXPECT_FLOAT_EQ(widget.GetColor().a, 1.0f);
}

// ---- Highlighter ------------------------------------------------------------------------------------

TEST(WidgetHighlight, MaximumStrengthShrinksWithTheSizeOnScreen)
{
    // The strength falls as the size grows, from about 1.32 at 100 pixels to 1.05 at 300. Below
    // that range it levels off: 30 and 60 pixels both give 1.4.
    const struct
    {
        float m_Pixels;
        float m_Expected;
    } cases[] = {{100.0f, 1.3157895f}, {300.0f, 1.05f}, {30.0f, 1.4f}, {60.0f, 1.4f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(WidgetHighlighter::MaximumStrengthForSize(c.m_Pixels), c.m_Expected) << c.m_Pixels;

    SWidgetFixture f;
    auto scene = Make<CBaseScene2D>(*f.holder.m_Hierarchy, "Scene", nullptr);
    auto widget = f.MakeProbe("Probe", scene);
    widget->SetWidth(100.0f);
    widget->SetHeight(40.0f);
    widget->StartHighlight(false);
    ASSERT_TRUE(widget->GetHighlighter());
    // The widget's size is taken through its world transform, and the larger side decides, so the
    // strength follows the size as drawn and not the local width and height.
    const vec2 onScreen = widget->LocalVectorToWorld(vec2{100.0f, 40.0f});
    EXPECT_FLOAT_EQ(widget->GetHighlighter()->GetMaximumStrength(),
                    WidgetHighlighter::MaximumStrengthForSize(std::max(onScreen.x, onScreen.y)));
    // Outside a scene nothing is measured: it stays at strength 1.
    auto outside = f.MakeProbe("Outside");
    outside->StartHighlight(true);
    EXPECT_FLOAT_EQ(outside->GetHighlighter()->GetMaximumStrength(), 1.2f);
    EXPECT_FALSE(outside->GetHighlighter()->IsRising());
}

TEST(WidgetHighlight, EndingFallsBackAndTheTimerEndsItAfterTheRampTime)
{
    SWidgetFixture f;
    auto scene = Make<CBaseScene2D>(*f.holder.m_Hierarchy, "Scene", nullptr);
    auto widget = f.MakeProbe("Probe", scene);
    widget->StartHighlight(true);
    // A quarter of a second takes the highlighter past its rise. The hierarchy is updated rather
    // than the widget alone, so that timers, which are children of the widget, advance as well.
    for (int i = 0; i < 5; ++i)
        f.holder->Update(0.05f);
    ASSERT_FALSE(widget->GetHighlighter()->IsRising());
    widget->EndHighlighter(false);
    EXPECT_NEAR(widget->GetHighlighterEndingTime(), 0.2f, 1e-5f);
    ASSERT_TRUE(widget->FindChild("Timers_EndingHighlighter"));
    // The end is due after 0.2 seconds. The first two updates make 0.19, so the highlighter is
    // still there; the third makes 0.21 and the timer removes it.
    f.holder->Update(0.1f);
    f.holder->Update(0.09f);
    EXPECT_TRUE(widget->HasHighlighter());
    f.holder->Update(0.02f);
    EXPECT_FALSE(widget->HasHighlighter());
    // A new start cancels a pending end.
    widget->StartHighlight(false);
    widget->EndHighlighter(false);
    widget->StartHighlight(false);
    // The cancelled end would have been due 0.2 seconds after it was asked for, so 0.3 seconds is
    // long enough for a timer left behind to show itself.
    f.holder->Update(0.3f);
    EXPECT_TRUE(widget->HasHighlighter());
    // With true the highlighter is removed within the call, without waiting for a timer or an
    // update.
    widget->EndHighlighter(true);
    EXPECT_FALSE(widget->HasHighlighter());
}

// Ends asked for again and again in one frame (an item grabbed over many targets ends its highlight at each)
// keep one ending timer on each widget, and a start after them is not cut short by one of those ends.
TEST(WidgetHighlight, EndsRepeatedInOneFrameKeepOneTimerEachAndAStartAfterThemHolds)
{
    SWidgetFixture f;
    auto scene = Make<CBaseScene2D>(*f.holder.m_Hierarchy, "Scene", nullptr);
    auto widget = f.MakeProbe("Probe", scene);
    auto child = f.MakeProbe("Child", widget);
    widget->StartHighlight(true);
    for (int i = 0; i < 5; ++i)
        f.holder->Update(0.05f);
    for (int i = 0; i < 1000; ++i)
        widget->EndHighlighter(false);
    // Counts an object's direct children by the name prefix that timers get, so a second timer
    // would be found even if it were not the ending one.
    const auto timers = [](const std::shared_ptr<CHierarchyObject>& owner) {
        size_t count = 0;
        for (uint32_t i = 0; i < owner->GetChildCount(); ++i)
            count += owner->GetChildPtr(i)->GetName().starts_with("Timers_") ? 1 : 0;
        return count;
    };
    EXPECT_EQ(timers(widget), 1u);
    EXPECT_EQ(timers(child), 1u);
    // Starting the parent must cancel the child's pending end as well as its own; the child was
    // highlighted through the parent and has a timer of its own.
    widget->StartHighlight(false);
    f.holder->Update(0.3f);
    EXPECT_TRUE(widget->HasHighlighter());
    EXPECT_TRUE(child->HasHighlighter()) << "an end from before the start ran out";
}

// An end asked for again before a frame (a grab's press, then its release) keeps the ending timer that would
// only be started anew to end at the same moment, and still takes the period's draw from the shared random
// sequence; once the fall has moved, or another child came after the timer, the timer is started anew,
// last among the children, and the highlight ends when the fall does either way.
TEST(WidgetHighlight, AnEndAgainBeforeAFrameKeepsTheTimerThatWouldEndAtTheSameMoment)
{
    SWidgetFixture f;
    auto scene = Make<CBaseScene2D>(*f.holder.m_Hierarchy, "Scene", nullptr);
    auto widget = f.MakeProbe("Probe", scene);
    auto child = f.MakeProbe("Child", widget);
    widget->StartHighlight(true);
    for (int i = 0; i < 5; ++i)
        f.holder->Update(0.05f);
    widget->EndHighlighter(false);
    // Holding shared pointers to the first timers keeps them alive, so a new timer cannot be given
    // the same address and pass for the old one in the comparisons below.
    const std::shared_ptr<CHierarchyObject> first = widget->FindChild("Timers_EndingHighlighter");
    const std::shared_ptr<CHierarchyObject> childFirst = child->FindChild("Timers_EndingHighlighter");
    ASSERT_TRUE(first && childFirst);

    // Measures how many draws the call takes. After seeding with 7, the call should use two, so
    // the draw that follows it must equal the third draw of the same sequence started again.
    NiloSrand(7);
    widget->EndHighlighter(false);
    const int32_t next = NiloRand();
    NiloSrand(7);
    NiloRand();
    NiloRand();
    EXPECT_EQ(next, NiloRand()) << "the widget's and the child's kept timers each take their draw";
    EXPECT_EQ(widget->FindChild("Timers_EndingHighlighter"), first);
    EXPECT_EQ(child->FindChild("Timers_EndingHighlighter"), childFirst);

    // Another timer after the ending one: a new ending timer would stand last, so one is started.
    widget->StartTimer("Other", "HighlighterEnded", 5.0f, true);
    widget->EndHighlighter(false);
    const std::shared_ptr<CHierarchyObject> second = widget->FindChild("Timers_EndingHighlighter");
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(widget->GetChildPtr(widget->GetChildCount() - 1), second.get());
    // Removes the extra timer, so the ending timer is again the last of its kind and the next step
    // tests the passing of time alone.
    widget->StopTimer("Other");

    // A frame later the fall has moved on: the end is timed anew from the strength left (by the running timer
    // started again, a whole new period from now).
    f.holder->Update(0.05f);
    widget->EndHighlighter(false);
    std::shared_ptr<CTimer> third = DynamicCast<CTimer>(widget->FindChild("Timers_EndingHighlighter"));
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->IsActive());
    EXPECT_FLOAT_EQ(third->GetTimeLeft(), third->GetInterval());
    // Of the 0.2 second fall 0.05 has passed, so the new period is 0.15. After 0.14 both
    // highlights still stand; at 0.16 both are gone.
    f.holder->Update(0.14f);
    EXPECT_TRUE(widget->HasHighlighter());
    EXPECT_TRUE(child->HasHighlighter());
    f.holder->Update(0.02f);
    EXPECT_FALSE(widget->HasHighlighter());
    EXPECT_FALSE(child->HasHighlighter());
}

// Each highlighter records the whole visible subtree, and each recorded widget highlights its own again: in
// a deep nest of widgets the starts and ends reached the innermost once for every path down to it, twice as
// often at each level. A nest of 26 still starts, falls and ends in a moment, with every list complete.
TEST(WidgetHighlight, ADeepNestStartsAndEndsOnceAtEachLevel)
{
    SWidgetFixture f;
    auto scene = Make<CBaseScene2D>(*f.holder.m_Hierarchy, "Scene", nullptr);
    // Doubling at each level below the first would reach the innermost widget 2 to the power 24,
    // or 16777216, times. A depth of 26 therefore makes a return to that growth plain from the
    // running time.
    constexpr size_t kDepth = 26;
    std::vector<std::shared_ptr<CWidgetProbe>> nest{f.MakeProbe("Level0", scene)};
    for (size_t level = 1; level < kDepth; ++level)
        nest.push_back(f.MakeProbe("Level" + std::to_string(level), nest.back()));
    nest.front()->StartHighlight(true);
    for (size_t level = 0; level < kDepth; ++level)
    {
        ASSERT_TRUE(nest[level]->HasHighlighter()) << level;
        // The list holds the whole subtree below a widget, not just its direct child: 25 entries
        // at level 0, 24 at level 1 and none at level 25.
        EXPECT_EQ(nest[level]->GetHighlighter()->GetChildren().size(), kDepth - 1 - level) << level;
    }
    for (int i = 0; i < 5; ++i)
        f.holder->Update(0.05f);
    nest.front()->EndHighlighter(false);
    for (size_t level = 0; level < kDepth; ++level)
    {
        ASSERT_TRUE(nest[level]->HasHighlighter()) << level;
        EXPECT_TRUE(nest[level]->GetHighlighter()->IsFalling()) << level;
        EXPECT_TRUE(nest[level]->FindChild("Timers_EndingHighlighter")) << level;
    }
    f.holder->Update(0.3f);
    for (size_t level = 0; level < kDepth; ++level)
        EXPECT_FALSE(nest[level]->HasHighlighter()) << level;
}

// Starting again with the same texture keeps the highlighter object, while a changed texture calls
// for one that matches the new picture.
TEST(WidgetHighlight, ASecondStartRestartsTheHighlighterUnlessTheTextureChanged)
{
    SWidgetFixture f;
    auto panel = Make<CPanel>(*f.holder.m_Hierarchy, "Panel", nullptr);
    panel->SetTexture("one.png");
    panel->StartHighlight(true);
    WidgetHighlighter* first = panel->GetHighlighter();
    panel->StartHighlight(true);
    EXPECT_EQ(panel->GetHighlighter(), first);
    panel->SetTexture("two.png");
    panel->StartHighlight(true);
    ASSERT_TRUE(panel->GetHighlighter());
    // Asks about the texture instead of comparing addresses. The first pointer may be stale by
    // now, and a new highlighter could stand at the same address.
    EXPECT_TRUE(panel->GetHighlighter()->MatchesTexture());
}

TEST(WidgetHighlight, VisibleChildWidgetsAreHighlightedWithoutPulseAndHiddenOnesAreNot)
{
    SWidgetFixture f;
    auto top = f.MakeProbe("Top");
    auto shown = f.MakeProbe("Shown", top);
    auto hidden = f.MakeProbe("Hidden", top);
    // This holder is a probe, not the fixture's hierarchy. UnderHidden is never hidden itself and
    // is passed over because its parent is, so hiding a widget shuts out what lies below it.
    auto holder = f.MakeProbe("Holder", top);
    auto underHidden = f.MakeProbe("UnderHidden", holder);
    hidden->Hide();
    holder->Hide();
    top->StartHighlight(true);
    EXPECT_TRUE(shown->HasHighlighter());
    EXPECT_FALSE(shown->GetHighlighter()->GetSettings().m_AnimateWidget);
    EXPECT_FALSE(hidden->HasHighlighter());
    EXPECT_FALSE(underHidden->HasHighlighter());
    EXPECT_EQ(top->GetHighlighter()->GetChildren().size(), 1u);
    top->EndHighlighter(true);
    EXPECT_FALSE(shown->HasHighlighter());
}

// ---- Geometry helpers and the wide-screen fit ----------------------------------------------------------

TEST(WidgetGeometry, EdgeCases)
{
    // Every case is reduced to a float so that one comparison serves them all, with yes and no
    // written as 1 and 0. SmoothStep of 2 shows the plain polynomial: 3 * 4 - 2 * 8 = -4.
    // RectContains counts the right edge as inside, unlike a widget's hit test.
    const struct
    {
        const char* m_Name;
        float m_Value;
        float m_Expected;
    } cases[] = {
        {"Clamp with lower above upper: lower wins", Clamp(5.0f, 3.0f, 1.0f), 3.0f},
        {"Clamp inside", Clamp(2.0f, 1.0f, 3.0f), 2.0f},
        {"Sign of -0", Sign(-0.0f), 0.0f},
        {"Sign of NaN", Sign(std::nanf("")), 0.0f},
        {"Sign negative", Sign(-2.0f), -1.0f},
        {"CeilToInt of -1.5", static_cast<float>(CeilToInt(-1.5f)), -1.0f},
        {"CeilToInt of 2", static_cast<float>(CeilToInt(2.0f)), 2.0f},
        {"CeilFloat of 0.1", CeilFloat(0.1f), 1.0f},
        {"SmoothStep of 0.5", SmoothStep(0.5f), 0.5f},
        {"SmoothStep of 2 is not clamped", SmoothStep(2.0f), -4.0f},
        {"CatmullRom at 0 is p1", CatmullRomInterpolate(1.0f, 2.0f, 3.0f, 4.0f, 0.0f), 2.0f},
        {"CatmullRom at 1 is p2", CatmullRomInterpolate(1.0f, 2.0f, 3.0f, 4.0f, 1.0f), 3.0f},
        {"Length of 3:4", Vec2Length(vec2{3.0f, 4.0f}), 5.0f},
        {"Lerp with t = 2 extrapolates", Lerp(vec2{0.0f, 0.0f}, vec2{10.0f, 4.0f}, 2.0f).x, 20.0f},
        {"Bezier at 0.5", BezierCubic(vec2{0, 0}, vec2{0, 0}, vec2{1, 1}, vec2{1, 1}, 0.5f).x, 0.5f},
        {"Contains the right edge", RectContains(rect{0, 0, 10, 10}, vec2{10.0f, 5.0f}) ? 1.0f : 0.0f, 1.0f},
        {"Zero width contains nothing", RectContains(rect{5, 0, 5, 10}, vec2{5.0f, 5.0f}) ? 1.0f : 0.0f, 0.0f},
        {"FromCorners orders", RectFromCorners(10, 20, 0, 5).top, 5.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.m_Value, c.m_Expected) << c.m_Name;
    // The fraction is the stream's next draw mod 10000: a stream seeded with 1 gives 41, 18467, 6334.
    NiloSrand(ERandomStream::Fader, 1);
    for (float expected : {0.0041f, 0.8467f, 0.6334f})
        EXPECT_FLOAT_EQ(RandomFloat01(ERandomStream::Fader), expected);
    // The largest remainder is 9999, so the fraction ends at 0.9999 and never reaches 1. Code that
    // scales it to an index can rely on staying below the count.
    for (int i = 0; i < 100; ++i)
    {
        const float r = RandomFloat01(ERandomStream::Fader);
        EXPECT_TRUE(r >= 0.0f && r <= 0.9999f) << r;
    }
    matrix4 turn = MatrixRotationZ(1.5707964f);
    // The order matters: the turn comes first and the move second. The other way round, the move
    // itself would be turned, and the point would land at (-6, 6) instead of (5, 7).
    MatrixMultiplyInPlace(turn, MatrixSetTranslation(vec3{5.0f, 6.0f, 0.0f}));
    // A row vector (1, 0) turned a quarter to (0, 1), then moved.
    EXPECT_NEAR(turn.m[0] + turn.m[12], 5.0f, 1e-5f);
    EXPECT_NEAR(turn.m[1] + turn.m[13], 7.0f, 1e-5f);
}

TEST(WidgetWidescreen, FitScalesToTheScreenRatioOnlyOffTheDesktop)
{
    const struct
    {
        int32_t m_Platform;
        bool m_Applies;
    } platforms[] = {{0, false}, {1, false}, {4, false}, {2, true}, {3, true}};
    for (const auto& p : platforms)
        EXPECT_EQ(CWidget::WidescreenFitApplies(p.m_Platform), p.m_Applies) << p.m_Platform;
    EXPECT_FLOAT_EQ(CWidget::FitWidescreenScale(vec2{1.0f, 1.0f}, 1366, 768).x, 1.2499999f);
    EXPECT_FLOAT_EQ(CWidget::FitWidescreenScale(vec2{1.0f, 1.0f}, 1024, 768).x, 1.0f);
    // Only the proportion of the old scale is kept.
    const vec2 fitted = CWidget::FitWidescreenScale(vec2{2.0f, 1.0f}, 1024, 768);
    EXPECT_EQ(fitted, (vec2{1.0f, 0.5f}));
    // On this desktop a loaded widget keeps its scale.
    SWidgetFixture f;
    auto widget = f.MakeProbe("Probe");
    // Adds the bit to the present flags, so the enabled switch and the other flag fields in the
    // same word keep their values.
    widget->SetBoolFields(widget->GetBoolFields() | CWidget::kFitWidescreenBit);
    widget->SetScale(vec2{2.0f, 1.0f});
    // Loading is the moment when the fit may apply. The scale of 2 to 1 would become 1 to 0.5
    // under the fit, so an unchanged scale shows that it was left out; the check holds only where
    // the tests run on a platform without the fit.
    widget->OnLoad();
    EXPECT_EQ(widget->GetScale(), (vec2{2.0f, 1.0f}));
}
} // namespace Tovra::Test

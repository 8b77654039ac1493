// Zooming rectangles, the two zoom actions, tap indicators, and the scene's gestures and edge scrolling.

#include <functional>

#include <gtest/gtest.h>

#include "ScenesTestSupport.h"
#include "core/Source/Objects/CNonWideScene2D.h"
#include "core/Source/GameObjects/Actions/CSceneZoomActions.h"
#include "core/Source/HierarchyAndObjects/Interfaces/ISceneGestureQuestions.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CTapIndicator.h"
#include "core/Source/Objects/CZoomingRectangle.h"
#include "core/Source/Input/GestureEventInfo.h"

namespace Tovra::Test
{
namespace
{
// Feeds hand-made gesture records, zoom actions and time steps straight into scenes, then checks
// the view, the active gestures and the edge-scroll request. A gesture's start decides whether the
// scene takes it, so the tests send a start before the updates and the end that act on it. Where
// the outcome depends on what else is on screen, a fake set of answers replaces the one in the
// shared services record for the length of a scope. Positions are in a 1024 by 768 screen, so a
// 2048 by 1536 scene at zoom factor 2 shows a quarter of its area and has room to pan.
SDragGestureEventInfo Drag(const vec2& start, const vec2& translation, const vec2& movement = {})
{
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.startPosition = start;
    drag.position = start + translation;
    drag.delta = movement;
    return drag;
}

// A pinch record at the screen centre: its scale travels in the offset's x.
SDragGestureEventInfo Pinch(float scale = 1.0f)
{
    SDragGestureEventInfo pinch;
    pinch.type = GESTURE_PINCH;
    pinch.position = vec2{512.0f, 384.0f};
    // A scale of 1 means the fingers have not changed their distance, which suits a pinch that is
    // just starting.
    pinch.offset = vec2{scale, 1.0f};
    return pinch;
}

// The game's subsystems over a scene, with the answers a test sets; the services record asks it while it
// lives and the previous questions again after.
class CFakeGestureQuestions : public ISceneGestureQuestions
{
public:
    // The current questions are remembered before this object takes their place, so the destructor
    // can put them back. Fakes whose lives overlap must therefore end in the reverse order of
    // their creation.
    CFakeGestureQuestions() : m_Previous(SceneServices().m_GestureQuestions)
    {
        SceneServices().m_GestureQuestions = this;
    }
    ~CFakeGestureQuestions() override { SceneServices().m_GestureQuestions = m_Previous; }
    // A copy would hold the same previous pointer, and its destruction would take the original out
    // of the services record while that one is still in use.
    CFakeGestureQuestions(const CFakeGestureQuestions&) = delete;
    CFakeGestureQuestions& operator=(const CFakeGestureQuestions&) = delete;

    bool IsZoomOpen() override { return m_ZoomOpen; }
    bool IsMinigameInPlay() override { return m_MinigameInPlay; }
    bool IsDiaryOpen() override { return m_DiaryOpen; }
    bool IsTravelMapOpen(CHierarchy*) override { return m_TravelMapOpen; }
    bool IsNewObjectPanelShowing() override { return m_NewObjectPanelShowing; }
    // The point is ignored: when the flag is set, a HUD widget is reported at every position.
    bool IsHudWidgetAt(const vec2&) override { return m_HudWidgetEverywhere; }
    bool GetInventoryHeight(float& height) override
    {
        // The height is written even when the answer is no, so a caller must go by the returned
        // value.
        height = m_InventoryHeight;
        return m_InventoryHeight > 0.0f;
    }
    bool IsInsideInventory(const std::shared_ptr<CHierarchyObject>&) override { return m_InsideInventory; }

    bool m_ZoomOpen = false;
    bool m_MinigameInPlay = false;
    bool m_DiaryOpen = false;
    bool m_TravelMapOpen = false;
    bool m_NewObjectPanelShowing = false;
    bool m_HudWidgetEverywhere = false;
    // No inventory while 0.
    float m_InventoryHeight = 0.0f;
    bool m_InsideInventory = false;

private:
    // Not owned; the questions it points to must outlive this object.
    ISceneGestureQuestions* m_Previous = nullptr;
};
} // namespace

TEST(ZoomingRectangle, AreaIsFittedToTheScenesAspectUnlessDeformationIsAllowed)
{
    SHierarchyHolder holder;
    auto scene = MakeScene(holder, rect{0.0f, 0.0f, 1024.0f, 768.0f}, 1.0f);
    auto zoomRect = Make<CZoomingRectangle>(*holder.m_Hierarchy, "Rect", scene);
    zoomRect->SetPosition(vec2{100.0f, 100.0f});
    zoomRect->SetWidth(400.0f);
    zoomRect->SetHeight(200.0f);
    zoomRect->UpdateZoomArea();
    const rect area = zoomRect->GetZoomArea().m_Rect;
    EXPECT_NEAR(SceneRect::Width(area) / SceneRect::Height(area), 4.0f / 3.0f, 1e-4f);
    // The height is kept and the width is trimmed: 200 * 4 / 3 gives about 266.7 of the original
    // 400.
    EXPECT_NEAR(SceneRect::Height(area), 200.0f, 1e-3f);
    // The trimmed width is centred in the rectangle, so the left edge moves in by half of the lost
    // 133.3, from 100 to about 166.7.
    EXPECT_NEAR(area.left, 100.0f + (400.0f - 200.0f * 4.0f / 3.0f) / 2.0f, 1e-3f);
    EXPECT_FALSE(zoomRect->GetZoomArea().m_AllowUserZooming);
    EXPECT_TRUE(zoomRect->GetZoomArea().m_AllowUserDragging);
}

TEST(ZoomingRectangle, SettingItMovesTheViewAndEndsAPinch)
{
    SHierarchyHolder holder;
    auto scene = MakeScene(holder, rect{0.0f, 0.0f, 2048.0f, 1536.0f}, 2.0f);
    SDragGestureEventInfo pinch = Pinch();
    // A pinch has to be active before the action fires, otherwise the later check that it has
    // ended would prove nothing.
    scene->OnGestureStart(nullptr, pinch);
    ASSERT_TRUE(scene->IsUserZoomActive());

    auto zoomRect = Make<CZoomingRectangle>(*holder.m_Hierarchy, "Rect", scene);
    zoomRect->SetPosition(vec2{100.0f, 100.0f});
    zoomRect->SetWidth(400.0f);
    // 400 by 300 already has the scene's 4:3 aspect, so fitting changes nothing and the area's
    // edges can be compared with the rectangle's own.
    zoomRect->SetHeight(300.0f);
    auto action = Make<CSetZoomingRectangleAction>(*holder.m_Hierarchy, "Set", scene);
    action->m_ZoomingRectangle.Set(zoomRect);
    // With no time the view jumps, so it can be read right after the action without an update.
    action->m_Time = 0.0f;
    EXPECT_TRUE(action->FireAction());
    EXPECT_FALSE(scene->IsUserZoomActive());
    // The view now shows the rectangle's whole area.
    const rect area = scene->GetZoomArea().m_Rect;
    EXPECT_NEAR(area.left, 100.0f, 1e-3f);
    EXPECT_NEAR(area.top, 100.0f, 1e-3f);
    const rect visible = scene->GetVisibleRect();
    EXPECT_NEAR(visible.left, area.left, 1e-2f);
    EXPECT_NEAR(visible.right, area.right, 1e-2f);
    EXPECT_NEAR(visible.bottom, area.bottom, 1e-2f);

    // An empty rectangle returns the scene to its own area.
    action->m_ZoomingRectangle.Reset();
    EXPECT_TRUE(action->FireAction());
    // The area is the scene's full rectangle again, so clearing the reference undoes the earlier
    // restriction.
    EXPECT_EQ(scene->GetZoomArea().m_Rect, (rect{0.0f, 0.0f, 2048.0f, 1536.0f}));
}

TEST(EnsureSceneZoom, ZoomsOnlyWhenTheSceneIsOnTheWrongSideOfTheFactor)
{
    const struct
    {
        float m_Start;
        bool m_Greater;
        // The action's own factor, left at its default, is 1.1. With the flag set, a scene below
        // it is raised to it and one above is left alone; without the flag it works the other way
        // round, so 1.5 drops to 1.1 and 1.0 stays.
        float m_Expected;
    } cases[] = {{1.0f, true, 1.1f}, {1.5f, true, 1.5f}, {1.5f, false, 1.1f}, {1.0f, false, 1.0f}};
    for (const auto& c : cases)
    {
        SHierarchyHolder holder;
        // The maximum of 4 leaves room for the starting factor of 1.5, so the limit does not
        // affect any case.
        auto scene = MakeScene(holder, rect{0.0f, 0.0f, 1024.0f, 768.0f}, 4.0f);
        scene->ZoomCenteredOn(vec2{512.0f, 384.0f}, 0.0f, c.m_Start, true);
        auto action = Make<CEnsureSceneZoomAction>(*holder.m_Hierarchy, "Ensure", scene);
        action->m_ZoomShouldBeGreater = c.m_Greater;
        action->m_Time = 0.0f;
        // The action reports success even in the cases where the scene is already on the right
        // side and does not zoom.
        EXPECT_TRUE(action->FireAction());
        // The zoom factor is worked out from the view: at 1.1 the visible height is about 698.2,
        // and 768 / 698.2 gives 1.1 again.
        EXPECT_NEAR(768.0f / scene->GetViewSize().y, c.m_Expected, 1e-4f) << c.m_Start << " " << c.m_Greater;
    }
    SHierarchyHolder holder;
    auto orphan = Make<CEnsureSceneZoomAction>(*holder.m_Hierarchy, "Orphan", nullptr);
    // With no scene as parent there is nothing to zoom, and both actions report failure instead of
    // success.
    EXPECT_FALSE(orphan->FireAction());
    auto orphanSet = Make<CSetZoomingRectangleAction>(*holder.m_Hierarchy, "OrphanSet", nullptr);
    EXPECT_FALSE(orphanSet->FireAction());
}

TEST(TapIndicator, RemovesItselfWhenItsSourceEndsOrAtOnceWithoutOne)
{
    SHierarchyHolder holder;
    auto lonely = Make<CTapIndicator>(*holder.m_Hierarchy, "Lonely", nullptr);
    lonely->OnLoad();
    EXPECT_TRUE(lonely->HasTargetEnded());
    // The identifier is saved first, because the object can no longer be asked for it once the
    // pointer is dropped.
    const NILO_GUID lonelyId = lonely->GetGuid();
    // The test gives up its own reference, so it does not keep the indicator alive through the
    // removal.
    lonely.reset();
    // OnLoad only marks the indicator as ended; its removal is looked for after the hierarchy's
    // next update.
    holder->Update(0.1f);
    EXPECT_FALSE(holder->FindObjectByGuid(lonelyId));

    auto source = Make<CTapIndicator>(*holder.m_Hierarchy, "Source", nullptr);
    auto indicator = Make<CTapIndicator>(*holder.m_Hierarchy, "Indicator", nullptr);
    // A source without "OnEnd" or "OnStop" cannot end the indicator: it ends at once.
    indicator->SetEndEventSource(source);
    indicator->OnLoad();
    EXPECT_TRUE(indicator->HasTargetEnded());
}

TEST(SceneGestures, DragIsRefusedWhenThereIsNothingToPanOrAnAnimationRuns)
{
    SHierarchyHolder holder;
    // The area is as large as the screen and the maximum factor is 1, so there is nothing to pan
    // and no zoom to gain.
    auto scene = MakeScene(holder, rect{0.0f, 0.0f, 1024.0f, 768.0f}, 1.0f);
    EXPECT_FALSE(scene->IsUserDragAllowed());
    EXPECT_FALSE(scene->IsUserZoomAllowed());
    auto large = MakeScene(holder, rect{0.0f, 0.0f, 2048.0f, 1536.0f}, 2.0f);
    // The view is now 1024 by 768 in the middle of the scene, with 512 units free to the left and
    // right and 384 above and below.
    large->ZoomCenteredOn(vec2{1024.0f, 768.0f}, 0.0f, 2.0f, true);
    EXPECT_TRUE(large->IsUserDragAllowed());
    EXPECT_TRUE(large->IsUserZoomAllowed());
    large->AnimateView(vec2{0.0f, 0.0f}, large->GetViewSize(), 1.0f);
    EXPECT_FALSE(large->IsUserDragAllowed());
    // An animation to the current place with no time ends the running one without moving the view.
    // Without this step the refusal below could come from the animation instead of the block.
    large->AnimateView(large->GetViewPosition(), large->GetViewSize(), 0.0f);
    large->SetZoomingBlocked(true);
    EXPECT_FALSE(large->IsUserZoomAllowed());
}

// Whatever else is open on screen refuses drags and pinches at their start; each question answered no
// lets them through again.
TEST(SceneGestures, OpenPanelsAndBlockedZoomingRefuseGesturesAtTheirStart)
{
    SHierarchyHolder holder;
    auto scene = MakeScene(holder, rect{0.0f, 0.0f, 2048.0f, 1536.0f}, 2.0f);
    scene->ZoomCenteredOn(vec2{1024.0f, 768.0f}, 0.0f, 2.0f, true);
    CFakeGestureQuestions questions;
    const struct
    {
        const char* m_Name;
        // The functions refer to the local questions and scene, so both must stay alive until the
        // loop is over.
        std::function<void(bool)> m_Set;
    } cases[] = {
        {"a zoom is open", [&](bool on) { questions.m_ZoomOpen = on; }},
        {"a minigame is in play", [&](bool on) { questions.m_MinigameInPlay = on; }},
        {"the diary is open", [&](bool on) { questions.m_DiaryOpen = on; }},
        {"the travel map is open", [&](bool on) { questions.m_TravelMapOpen = on; }},
        {"the new-object panel shows", [&](bool on) { questions.m_NewObjectPanelShowing = on; }},
        {"zooming is blocked", [&](bool on) { scene->SetZoomingBlocked(on); }},
    };
    SDragGestureEventInfo pinch = Pinch();
    const SDragGestureEventInfo drag = Drag(vec2{500.0f, 400.0f}, vec2{});
    for (const auto& c : cases)
    {
        c.m_Set(true);
        // Both gestures are offered while one obstacle is in place, as each must be refused on its
        // own.
        scene->OnGestureStart(nullptr, drag);
        scene->OnGestureStart(nullptr, pinch);
        EXPECT_FALSE(scene->IsUserDragActive()) << c.m_Name;
        EXPECT_FALSE(scene->IsUserZoomActive()) << c.m_Name;
        // The obstacle is removed before the second try, so the same records must now be accepted
        // and no obstacle carries over to the next case.
        c.m_Set(false);
        scene->OnGestureStart(nullptr, drag);
        scene->OnGestureStart(nullptr, pinch);
        EXPECT_TRUE(scene->IsUserDragActive()) << c.m_Name;
        EXPECT_TRUE(scene->IsUserZoomActive()) << c.m_Name;
        // Both gestures are ended here, or the next case would find them still active and its
        // refusal checks would fail.
        scene->OnGestureEnd(nullptr, drag);
        scene->OnGestureEnd(nullptr, pinch);
    }
}

TEST(SceneGestures, APinchOnAnObjectNeverZooms)
{
    SHierarchyHolder holder;
    auto scene = MakeScene(holder, rect{0.0f, 0.0f, 2048.0f, 1536.0f}, 2.0f);
    auto object = Make<CHierarchyObject2D>(*holder.m_Hierarchy, "Object", scene);
    SDragGestureEventInfo pinch = Pinch();
    // The pinch is given an object under the fingers; the same record with no object is accepted
    // right after.
    scene->OnGestureStart(object, pinch);
    EXPECT_FALSE(scene->IsUserZoomActive());
    scene->OnGestureStart(nullptr, pinch);
    ASSERT_TRUE(scene->IsUserZoomActive());
    pinch.offset.x = 2.0f;
    scene->OnGestureUpdate(nullptr, pinch);
    // The view began at the full width of 2048, and a scale of 2 halves it to 1024, which is also
    // as far as the maximum factor goes.
    EXPECT_NEAR(scene->GetViewSize().x, 1024.0f, 1e-2f);
    scene->OnGestureEnd(nullptr, pinch);
    EXPECT_FALSE(scene->IsUserZoomActive());
}

TEST(SceneGestures, PanningMovesTheViewAgainstTheFinger)
{
    SHierarchyHolder holder;
    auto scene = MakeScene(holder, rect{0.0f, 0.0f, 2048.0f, 1536.0f}, 2.0f);
    scene->ZoomCenteredOn(vec2{1024.0f, 768.0f}, 0.0f, 2.0f, true);
    const vec2 before = scene->GetViewPosition();
    // The translation places the finger, the last argument is the movement since the previous
    // event. Both are 100 to the left.
    auto drag = Drag(vec2{500.0f, 400.0f}, vec2{-100.0f, 0.0f}, vec2{-100.0f, 0.0f});
    scene->OnGestureStart(nullptr, drag);
    ASSERT_TRUE(scene->IsUserDragActive());
    scene->OnGestureUpdate(nullptr, drag);
    // The view moves right by 100, from 512 to 612. Its furthest position is 2048 - 1024 = 1024,
    // so the scene's edge does not cut the movement short.
    EXPECT_NEAR(scene->GetViewPosition().x, before.x + 100.0f, 1e-2f);
    // A pan over a HUD widget does not move the view.
    {
        CFakeGestureQuestions questions;
        questions.m_HudWidgetEverywhere = true;
        // The same movement is sent again. If the widget did not stop it, the view would end at
        // 200 units from the start and the next check would fail.
        scene->OnGestureUpdate(nullptr, drag);
    }
    EXPECT_NEAR(scene->GetViewPosition().x, before.x + 100.0f, 1e-2f);
    // A cancelled gesture must end the drag just as a normal end does.
    scene->OnGestureCancel(nullptr, drag);
    EXPECT_FALSE(scene->IsUserDragActive());
}

TEST(SceneGestures, CarriedObjectsNearTheEdgesRequestScrollingWithCappedFactors)
{
    SHierarchyHolder holder;
    auto scene = MakeScene(holder, rect{0.0f, 0.0f, 2048.0f, 1536.0f}, 2.0f);
    scene->ZoomCenteredOn(vec2{1024.0f, 768.0f}, 0.0f, 2.0f, true);
    auto carried = Make<CHierarchyObject2D>(*holder.m_Hierarchy, "Carried", scene);
    const struct
    {
        const char* m_Name;
        vec2 m_Start;
        vec2 m_Translation;
        uint8_t m_Bits;
        // The scrolling bands take a tenth of the screen on each side: 102.4 units across and 76.8
        // down. The factor is the depth in the band divided by its size, at most 1. At 38.4 from
        // the top it is (76.8 - 38.4) / 76.8 = 0.5; at x = 1000 it is 78.4 / 102.4, about 0.766; a
        // point 200 beyond the top still gives 1.
        vec2 m_Factors;
    } cases[] = {
        {"middle", vec2{500.0f, 400.0f}, vec2{10.0f, 0.0f}, 0, vec2{0.0f, 0.0f}},
        {"5% from the top", vec2{500.0f, 38.4f}, vec2{0.0f, 0.0f}, CBaseScene2D::kScrollUp, vec2{0.0f, 0.5f}},
        {"at the top", vec2{500.0f, 0.0f}, vec2{0.0f, 0.0f}, CBaseScene2D::kScrollUp, vec2{0.0f, 1.0f}},
        {"beyond the top", vec2{500.0f, -200.0f}, vec2{0.0f, 0.0f}, CBaseScene2D::kScrollUp,
         vec2{0.0f, 1.0f}},
        {"right", vec2{1000.0f, 400.0f}, vec2{0.0f, 0.0f}, CBaseScene2D::kScrollRight,
         vec2{(1000.0f - 921.6f) / 102.4f, 0.0f}},
        {"bottom", vec2{500.0f, 730.0f}, vec2{0.0f, 0.0f}, CBaseScene2D::kScrollDown,
         vec2{0.0f, (730.0f - 691.2f) / 76.8f}},
    };
    for (const auto& c : cases)
    {
        auto drag = Drag(c.m_Start, c.m_Translation);
        scene->OnGestureStart(carried, drag);
        ASSERT_TRUE(scene->IsUserDragActive()) << c.m_Name;
        // The drag carries an object, so the update is checked for a scroll request rather than
        // for a panned view.
        scene->OnGestureUpdate(carried, drag);
        EXPECT_EQ(scene->GetEdgeScrollRequest(), c.m_Bits) << c.m_Name;
        EXPECT_NEAR(scene->GetEdgeScrollFactors().x, c.m_Factors.x, 1e-3f) << c.m_Name;
        EXPECT_NEAR(scene->GetEdgeScrollFactors().y, c.m_Factors.y, 1e-3f) << c.m_Name;
        scene->OnGestureEnd(carried, drag);
        // The end of the gesture clears the request, so no scrolling is left over once the object
        // is dropped.
        EXPECT_EQ(scene->GetEdgeScrollRequest(), 0) << c.m_Name;
    }
}

TEST(SceneGestures, TheBottomEdgeScrollsOnlyAfterTheItemHasLeftTheInventoryBar)
{
    SHierarchyHolder holder;
    auto scene = MakeScene(holder, rect{0.0f, 0.0f, 2048.0f, 1536.0f}, 2.0f);
    scene->ZoomCenteredOn(vec2{1024.0f, 768.0f}, 0.0f, 2.0f, true);
    auto item = Make<CHierarchyObject2D>(*holder.m_Hierarchy, "Item", scene);
    CFakeGestureQuestions questions;
    questions.m_InventoryHeight = 100.0f;
    // This answer stays yes for the whole test, so the bottom edge can be enabled later only
    // through the item's position.
    questions.m_InsideInventory = true;
    // Inner bottom: 691.2 - 100; the bar runs from there to 768.
    auto inBar = Drag(vec2{500.0f, 700.0f}, vec2{10.0f, 10.0f});
    scene->OnGestureStart(item, inBar);
    // A drag that starts in the bar has the bottom edge switched off, as the item would otherwise
    // scroll the scene the moment it is picked up.
    EXPECT_FALSE(scene->IsBottomEdgeEnabled());
    scene->OnGestureUpdate(item, inBar);
    // The item is at 710, below the inner bottom of 591.2, yet it requests nothing while the edge
    // is off.
    EXPECT_EQ(scene->GetEdgeScrollRequest(), 0);
    auto outOfBar = Drag(vec2{500.0f, 300.0f}, vec2{10.0f, 10.0f});
    // At 310 the item is well above the bar, and this one update turns the bottom edge on for the
    // rest of the drag.
    scene->OnGestureUpdate(item, outOfBar);
    EXPECT_TRUE(scene->IsBottomEdgeEnabled());
    // Exactly the same record as before now asks for scrolling; the difference is that the item
    // has been outside the bar.
    scene->OnGestureUpdate(item, inBar);
    EXPECT_EQ(scene->GetEdgeScrollRequest(), CBaseScene2D::kScrollDown);
}

TEST(SceneGestures, AnEdgeScrollRequestIsConsumedInTheNextUpdateEvenWithoutTime)
{
    SHierarchyHolder holder;
    auto scene = MakeScene(holder, rect{0.0f, 0.0f, 2048.0f, 1536.0f}, 2.0f);
    scene->ZoomCenteredOn(vec2{1024.0f, 768.0f}, 0.0f, 2.0f, true);
    const vec2 before = scene->GetViewPosition();
    // A point on the left border is at the full depth of its band, hence the factor of 1; its
    // height of 384 is far from the top and bottom bands.
    scene->SetEdgeScrollFromPoint(vec2{0.0f, 384.0f});
    EXPECT_EQ(scene->GetEdgeScrollRequest(), CBaseScene2D::kScrollLeft);
    EXPECT_FLOAT_EQ(scene->GetEdgeScrollFactors().x, 1.0f);
    // The request is used up even though no time passes, so it must be made again before the timed
    // update below.
    scene->Update(0.0f);
    EXPECT_EQ(scene->GetEdgeScrollRequest(), 0);
    EXPECT_EQ(scene->GetViewPosition(), before);
    scene->SetEdgeScrollFromPoint(vec2{0.0f, 384.0f});
    scene->Update(0.5f);
    // 300 units a second without a project.
    EXPECT_NEAR(scene->GetViewPosition().x, before.x - 150.0f, 1e-2f);
}

TEST(SceneGestures, ConvertingAGrabKeepsItsPointsStateAndObjects)
{
    SGrabGestureEventInfo grab;
    // Every coordinate in the record is different, so a value copied into the wrong member would
    // be noticed.
    grab.position = vec2{9.0f, 10.0f};
    grab.offset = vec2{1.0f, 2.0f};
    grab.localPosition = vec2{3.0f, 4.0f};
    grab.delta = vec2{5.0f, 6.0f};
    grab.startPosition = vec2{7.0f, 8.0f};
    grab.state = GESTURE_STATE_CHANGED;
    const SDragGestureEventInfo drag = CBaseScene2D::ConvertGrabToDrag(grab);
    // The converted record is still marked as a grab, so code that receives it can tell it from a
    // real drag.
    EXPECT_EQ(drag.type, GESTURE_GRAB);
    EXPECT_EQ(drag.position, grab.position);
    EXPECT_EQ(drag.offset, grab.offset);
    EXPECT_EQ(drag.localPosition, grab.localPosition);
    EXPECT_EQ(drag.delta, grab.delta);
    EXPECT_EQ(drag.startPosition, grab.startPosition);
    EXPECT_EQ(drag.state, GESTURE_STATE_CHANGED);
}
} // namespace Tovra::Test

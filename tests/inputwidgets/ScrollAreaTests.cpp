// The scroll area: the position model (content no taller than the area, the clamp at both ends and the one
// "OnScrollEnd" per arrival), flings and their cap, snapping of a slow release, touches that begin inside
// the area, two samples in one millisecond, the wheel, the linked scroll bar in both directions and the
// release of the input manager's hold when the area is hidden.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Widgets/CScrollArea.h"
#include "core/Source/Widgets/CScrollBar.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/Threads/Clock.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// Drives scroll areas built from scene text, calling their gesture, wheel and position methods
// directly or through the input manager, and reads back the content's place, the animation target
// and the journal of actions. The fixture puts its own input service and tick source in place, so
// a test holds two separate clocks. Touch velocity follows g_ScrollNowMs, while glides, fades and
// auto scroll follow the seconds given to Frame. A test loads a scene, lets a frame pass so that
// the area listens, and then acts.
const auto* const g_ScrollEnvironment = AddGameEnvironment();

// Milliseconds, raised by hand in the tests. Run leaves it alone, so touch samples with no
// increase between them fall in the same millisecond.
uint32_t g_ScrollNowMs = 1000;

// Only the last field varies, and it has to equal the number given to Object: Ref(3) points at
// "Notes" in these scenes.
std::string Ref(int number)
{
    return "5432:1:0:0:0:0:0:0:0:0:" + std::to_string(number);
}

// Tests keep the returned struct and change its position between start, update and end, so one
// object stands for one finger.
SGestureEventInfo SimpleTouch(const vec2& position)
{
    SGestureEventInfo gesture;
    gesture.device = GESTURE_DEVICE_TOUCH;
    gesture.type = GESTURE_SIMPLE_TOUCH;
    gesture.position = position;
    return gesture;
}

class ScrollAreaTest : public CControlsFixture
{
protected:
    void SetUp() override
    {
        CControlsFixture::SetUp();
        g_ScrollNowMs = 1000;
        // The lambda captures nothing, which is why the time lives at namespace scope and not in
        // the fixture; it is set back to 1000 above so that no test inherits another's time.
        SetTickSource([] { return g_ScrollNowMs; });
        m_Input = IInput::Create();
        m_Source = std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE | INPUT_DEVICE_TOUCH);
        m_Input->SetLowLevelSource(m_Source);
        // Held in an optional so that TearDown can end the replacement at a chosen moment, before
        // the input loses its source.
        m_InputScope.emplace(SceneServices().m_HierarchyInput, m_Input);
    }
    void TearDown() override
    {
        // The scope ends while m_Input is still whole, and the base fixture is torn down last, in
        // the reverse order of SetUp. Clearing the tick source keeps later tests from reading this
        // file's counter.
        m_InputScope.reset();
        m_Input->SetLowLevelSource(nullptr);
        SetTickSource(nullptr);
        CControlsFixture::TearDown();
    }

    // An area 200 x 200 at (100, 50) with content 200 wide and contentHeight high, listening after a frame.
    std::shared_ptr<CScrollArea> LoadArea(float contentHeight, const std::string& extra = {})
    {
        LoadControls(Object("Area", "CScrollArea", 2,
                            Size(200, 200) + Prop("Transformation.Position", "100:50") +
                                Prop("Anchor to move", Ref(3)) + extra,
                            Object("Notes", "CHierarchyObject2D", 3, Size(200, contentHeight))));
        // Also fills notes, which NotesTop dereferences. A missing area comes back as null, so
        // callers assert on the result before using it.
        auto area = Find<CScrollArea>("Area");
        notes = Find<CHierarchyObject2D>("Notes");
        if (area)
        {
            Hear(area, "OnScrollEnd");
            area->Show();
            // Show alone does not register the area with the input manager; that happens in its
            // next update, so without this frame the wheel tests would find it deaf.
            Frame();
        }
        return area;
    }

    // Runs frames of a sixtieth until the time has passed.
    void Run(float seconds)
    {
        // Rounds to the nearest frame count, so that a product falling just short of a whole
        // number does not lose a frame: 0.45 gives 27 frames, 1.05 gives 63.
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i)
            Frame(1.0f / 60.0f);
    }

    // Content offset from the area's top, which these scenes put at y = 50. It is the scroll
    // position negated: at position 120 the content's top is at -120. An area placed elsewhere
    // would need another constant.
    float NotesTop() { return notes->GetPositionAbsolute().y - 50.0f; }

    CWidgetsInputManager& Manager()
    {
        // The cast is unchecked and relies on the input made in SetUp handing out this concrete
        // manager.
        return static_cast<CWidgetsInputManager&>(*m_Input->GetWidgetsInputManager());
    }

    std::shared_ptr<CHierarchyObject2D> notes;
    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<CManualInputSource> m_Source;
    std::optional<CSceneServiceScope<std::shared_ptr<IHierarchyInput>>> m_InputScope;
};
} // namespace

// ---- Position model --------------------------------------------------------------------------------------

TEST_F(ScrollAreaTest, ContentNoTallerThanTheAreaMovesNothing)
{
    // Content less area gives 0 for the first height and -80 for the second; a negative range must
    // behave like an empty one.
    for (const float height : {200.0f, 120.0f})
    {
        auto area = LoadArea(height);
        ASSERT_NE(area, nullptr);
        EXPECT_FLOAT_EQ(area->GetContentHeight(), height);
        EXPECT_FALSE(area->SetScrollPosition(50.0f, false, true));
        EXPECT_FLOAT_EQ(area->GetScrollPosition(), 0.0f);
        EXPECT_FLOAT_EQ(NotesTop(), 0.0f);
        area->OnInputMouseWheel(nullptr, -72.0f, 0);
        EXPECT_FLOAT_EQ(NotesTop(), 0.0f);
    }
}

TEST_F(ScrollAreaTest, AreaWithoutAnchorReadsZeroAndRefusesPositions)
{
    // Without "Anchor to move" there is no object to measure or shift, so reading and setting both
    // have to cope with its absence.
    LoadControls(Object("Area", "CScrollArea", 2, Size(200, 200)));
    auto area = Find<CScrollArea>("Area");
    ASSERT_NE(area, nullptr);
    EXPECT_FLOAT_EQ(area->GetContentHeight(), 0.0f);
    EXPECT_FALSE(area->SetScrollPosition(10.0f, false, true));
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 0.0f);
}

TEST_F(ScrollAreaTest, PositionsBeyondTheRangeStopAtTheEndsAndEachArrivalFiresOneScrollEnd)
{
    auto area = LoadArea(500.0f);
    ASSERT_NE(area, nullptr);
    // The range is 500 - 200 = 300. A position inside it returns true; one that has to be clamped
    // returns false, even though the content may still move to the end.
    EXPECT_TRUE(area->SetScrollPosition(120.0f, false, true));
    EXPECT_FLOAT_EQ(NotesTop(), -120.0f);
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 120.0f);
    EXPECT_FALSE(area->SetScrollPosition(5000.0f, false, true));
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 300.0f);
    // Already at 300, so this is no new arrival. The frames that follow give a late or repeated
    // action time to reach the journal before the count.
    EXPECT_FALSE(area->SetScrollPosition(4000.0f, false, true));
    Run(0.5f);
    EXPECT_EQ(JournalWith("action OnScrollEnd").size(), 1u);
    EXPECT_FALSE(area->SetScrollPosition(-20.0f, false, true));
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 0.0f);
    // NaN compares false with both ends, so a plain clamp could let it through and spoil the
    // content's position.
    EXPECT_FALSE(area->SetScrollPosition(NAN, false, true));
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 0.0f);
    area->SetScrollPosition(301.0f, false, true);
    Run(0.1f);
    // Both counted arrivals are at 300. The visit to 0 between them added none, but leaving the
    // end made a new arrival possible.
    EXPECT_EQ(JournalWith("action OnScrollEnd").size(), 2u) << "a second arrival is a second end";
    // Rounding takes whole units.
    EXPECT_TRUE(area->SetScrollPosition(10.6f, true, false));
    // The second argument asks for rounding. A position altered by rounding still returns true,
    // unlike a clamped one.
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 11.0f);
}

// ---- Flings and snapping ---------------------------------------------------------------------------------

TEST_F(ScrollAreaTest, FlingIsCappedAtNineHundredFiftyAndSlowsByAThousandPerSecondSquared)
{
    auto area = LoadArea(1000.0f);
    ASSERT_NE(area, nullptr);
    area->StartInertia(0.0f, 2000.0f);
    // The speed is cut from 2000 to 950 first. Stopping at 1000 per second squared then takes 950
    // / 1000 = 0.95 seconds and covers 950 x 950 / 2000 = 451.25 units, well inside the range of
    // 800.
    EXPECT_FLOAT_EQ(area->GetAnimationTarget(), 451.25f);
    EXPECT_FLOAT_EQ(area->GetAnimationDuration(), 0.95f);
    Run(0.5f);
    EXPECT_GT(area->GetScrollPosition(), 0.0f);
    EXPECT_LT(area->GetScrollPosition(), 451.25f);
    Run(0.5f);
    EXPECT_FALSE(area->IsAnimating());
    EXPECT_NEAR(area->GetScrollPosition(), 451.25f, 1e-3f);
    // Backwards, from the middle.
    area->StartInertia(451.25f, -600.0f);
    // The sign gives the direction and the square the distance: 600 x 600 / 2000 = 180 units back,
    // to 271.25.
    EXPECT_FLOAT_EQ(area->GetAnimationTarget(), 451.25f - 180.0f);
}

TEST_F(ScrollAreaTest, SnapPointsChooseTheNearerSectionAndTheDurationFollowsTheShare)
{
    // Content of 400 in 4 sections puts a snap point at every 100. From 130 the nearer is 100,
    // three tenths of a section away, and the duration is 1 - 0.3 = 0.7 seconds. The tie at 150
    // goes to the lower point and takes 1 - 0.5 = 0.5.
    const struct
    {
        float start;
        float velocity;
        float target;
        float duration;
    } cases[] = {
        {130.0f, 0.0f, 100.0f, 0.7f},
        {170.0f, 0.0f, 200.0f, 0.7f},
        {150.0f, 0.0f, 100.0f, 0.5f},
        // A fling beyond the content keeps its own target and time.
        {300.0f, 950.0f, 751.25f, 0.95f},
    };
    auto area = LoadArea(400.0f, Prop("Snap Mode", "1") + Prop("Snap Sections", "4"));
    ASSERT_NE(area, nullptr);
    for (const auto& row : cases)
    {
        // The start comes from the argument and not from the content's present place, so a row
        // does not depend on the one before it.
        area->StartInertia(row.start, row.velocity);
        EXPECT_FLOAT_EQ(area->GetAnimationTarget(), row.target) << row.start;
        EXPECT_NEAR(area->GetAnimationDuration(), row.duration, 1e-5f) << row.start;
    }
}

TEST_F(ScrollAreaTest, SlowReleaseAtOneHundredThirtySettlesOnTheSectionAtOneHundredInSevenTenths)
{
    auto area = LoadArea(400.0f, Prop("Snap Mode", "1") + Prop("Snap Sections", "4"));
    ASSERT_NE(area, nullptr);
    // A touch inside the area (world 150, 230) drags the content up 130, holds, and lets go.
    SGestureEventInfo touch = SimpleTouch({150.0f, 230.0f});
    area->OnInputGestureStart(nullptr, &touch);
    ASSERT_TRUE(area->IsTracking());
    g_ScrollNowMs += 100;
    touch.position.y = 100.0f;
    area->OnInputGestureUpdate(nullptr, &touch);
    EXPECT_FLOAT_EQ(NotesTop(), -130.0f);
    // The second update reports no movement over half a second, which brings the velocity to zero.
    // Without it the release would still carry 130 units in 100 ms, a speed of 1300, and fling
    // instead of snapping.
    g_ScrollNowMs += 500;
    area->OnInputGestureUpdate(nullptr, &touch);
    EXPECT_FLOAT_EQ(area->GetVelocity(), 0.0f);
    area->OnInputGestureEnd(nullptr, &touch);
    EXPECT_FALSE(area->IsTracking());
    EXPECT_FLOAT_EQ(area->GetAnimationTarget(), 100.0f);
    // 36 frames leave the 0.7 second glide unfinished; the 6 after them complete it.
    Run(0.6f);
    EXPECT_TRUE(area->IsAnimating());
    Run(0.1f);
    EXPECT_FALSE(area->IsAnimating());
    EXPECT_FLOAT_EQ(NotesTop(), -100.0f);
}

TEST_F(ScrollAreaTest, QuickReleaseFlingsTheWayTheFingerMoved)
{
    auto area = LoadArea(2000.0f);
    ASSERT_NE(area, nullptr);
    SGestureEventInfo touch = SimpleTouch({150.0f, 240.0f});
    area->OnInputGestureStart(nullptr, &touch);
    g_ScrollNowMs += 100;
    touch.position.y = 200.0f;
    area->OnInputGestureUpdate(nullptr, &touch);
    // 40 units in 100 ms. The velocity keeps the finger's sign, negative for upwards, while the
    // scroll position grows that way, so the release has to turn the sign round. The distance is
    // 400 x 400 / 2000 = 80.
    EXPECT_FLOAT_EQ(area->GetVelocity(), -400.0f);
    area->OnInputGestureEnd(nullptr, &touch);
    // The finger went up at 400 a second: the content goes on up, 80 units more.
    EXPECT_FLOAT_EQ(area->GetAnimationTarget(), 40.0f + 80.0f);
}

TEST_F(ScrollAreaTest, SamplesInOneMillisecondKeepTheLastVelocity)
{
    auto area = LoadArea(2000.0f);
    ASSERT_NE(area, nullptr);
    SGestureEventInfo touch = SimpleTouch({150.0f, 240.0f});
    area->OnInputGestureStart(nullptr, &touch);
    g_ScrollNowMs += 50;
    touch.position.y = 220.0f;
    area->OnInputGestureUpdate(nullptr, &touch);
    EXPECT_FLOAT_EQ(area->GetVelocity(), -400.0f);
    // The clock has not moved since the last sample, so dividing these 40 units by the elapsed
    // time would give an infinite velocity. The earlier -400 stays, yet the content still follows
    // the finger: 20 + 40 = 60.
    touch.position.y = 180.0f;
    area->OnInputGestureUpdate(nullptr, &touch);
    EXPECT_FLOAT_EQ(area->GetVelocity(), -400.0f);
    EXPECT_TRUE(std::isfinite(area->GetScrollPosition()));
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 60.0f);
    area->OnInputGestureEnd(nullptr, &touch);
    EXPECT_TRUE(std::isfinite(area->GetAnimationTarget()));
}

TEST_F(ScrollAreaTest, OnlySimpleTouchesBeginningInsideTheAreaAreTracked)
{
    auto area = LoadArea(1000.0f);
    ASSERT_NE(area, nullptr);
    // The area spans x 100 to 300, so x = 50 misses it on the left although y is within its
    // height.
    SGestureEventInfo outside = SimpleTouch({50.0f, 100.0f});
    area->OnInputGestureStart(nullptr, &outside);
    EXPECT_FALSE(area->IsTracking());
    SGestureEventInfo drag = SimpleTouch({150.0f, 100.0f});
    drag.type = GESTURE_DRAG;
    area->OnInputGestureStart(nullptr, &drag);
    EXPECT_FALSE(area->IsTracking());
    // A simple touch at this same point is tracked in the listening test below, so here it is the
    // flag that refuses it.
    area->SetNoInput(true);
    SGestureEventInfo inside = SimpleTouch({150.0f, 100.0f});
    area->OnInputGestureStart(nullptr, &inside);
    EXPECT_FALSE(area->IsTracking());
}

// ---- Wheel -----------------------------------------------------------------------------------------------

TEST_F(ScrollAreaTest, WheelNotchMovesSeventyTwoAtOnceAndStopsAFling)
{
    auto area = LoadArea(1000.0f);
    ASSERT_NE(area, nullptr);
    // An area that is not listening ignores the wheel, so this is settled before the positions are
    // judged.
    ASSERT_TRUE(area->IsListening());
    area->SetScrollPosition(100.0f, false, true);
    area->StartInertia(100.0f, 900.0f);
    // A positive delta goes back towards the top: 100 - 72 = 28. The fling has to stop too, or its
    // next frame would overwrite the new position.
    area->OnInputMouseWheel(nullptr, 72.0f, 0);
    EXPECT_FALSE(area->IsAnimating());
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 28.0f);
    area->OnInputMouseWheel(nullptr, -72.0f, 0);
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 100.0f);
    // Through the input manager, as a wheel turned over anything.
    Manager().HandleMouseWheel(vec2{5.0f, 5.0f}, 72.0f, 0);
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 28.0f);
}

// ---- Scroll bar ------------------------------------------------------------------------------------------

TEST_F(ScrollAreaTest, BarFollowsThePositionAndTheAreaFollowsTheBar)
{
    // The bar is a sibling of the area, linked by number, and stands against its right edge at x =
    // 300.
    LoadControls(
        Object("Area", "CScrollArea", 2,
               Size(200, 200) + Prop("Transformation.Position", "100:50") + Prop("Anchor to move", Ref(3)) +
                   Prop("Scrollbar", Ref(4)),
               Object("Notes", "CHierarchyObject2D", 3, Size(200, 600))) +
        Object("Bar", "CScrollBar", 4,
               Size(17, 200) + Prop("Transformation.Position", "300:50") + Prop("Sound on drag end", "")));
    auto area = Find<CScrollArea>("Area");
    notes = Find<CHierarchyObject2D>("Notes");
    auto bar = Find<CScrollBar>("Bar");
    ASSERT_TRUE(area && bar && notes);
    Frame();
    area->SetScrollPosition(100.0f, false, true);
    // The bar's value is the share of the range: 100 / (600 - 200).
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.25f);
    EXPECT_FALSE(area->IsAnimating()) << "the area's own write to the bar is no click";
    // A click on the bar's lower arrow steps the value: the content glides towards it at 475 a second.
    bar->FireClickEvents(CLICK_LEFT, bar->LocalToWorld(vec2{8.0f, 195.0f}, true));
    EXPECT_TRUE(area->IsAnimating());
    // The glide slows at the same rate as a fling, so 475 a second covers about 112.8 units. It
    // lasts 0.475 seconds, and the full second run below lets it finish.
    EXPECT_NEAR(area->GetAnimationTarget(), 100.0f + 475.0f * 475.0f / 2000.0f, 1e-3f);

    // Dragging the slider moves the content at once, and the area never writes the value back.
    Run(1.0f);
    // Opened after the click, so the count at the end covers the drag alone.
    CCapturedLog log;
    area->SetScrollPosition(0.0f, false, true);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.0f);
    EXPECT_FALSE(area->IsAnimating());
    // With the value at 0 the slider lies just under the 17 unit arrow, from 17 to 34, so y = 25
    // lands on it. That is why the area is sent to the top first.
    SDragGestureEventInfo grab = DragAt(bar->LocalToWorld(vec2{8.0f, 25.0f}, true));
    bar->FireDragStart(grab);
    ASSERT_TRUE(bar->IsDragging());
    // The track is 200 - 3 x 17 = 149 long: half of it from the slider's centre at the top.
    grab.position = bar->LocalToWorld(vec2{8.0f, 17.0f + 8.5f + 74.5f}, true);
    bar->FireDragUpdate(grab);
    const float value = bar->GetValue();
    // The grab was half a unit above the slider's centre at 25.5. A value this close to 0.5 means
    // the centre goes to the pointer; keeping the grab offset would give 75 / 149, about 0.503.
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_NEAR(area->GetScrollPosition(), 200.0f, 0.5f);
    area->SetScrollPosition(50.0f, false, true);
    // An exact comparison: writing the new position back would have set 50 / 400 = 0.125 and
    // pulled the slider out of the user's hand.
    EXPECT_EQ(bar->GetValue(), value);
    EXPECT_EQ(log.CountLine("DraggingScrollBar"), 1);
    // A touch does not start while the slider is held.
    SGestureEventInfo touch = SimpleTouch({150.0f, 100.0f});
    area->OnInputGestureStart(nullptr, &touch);
    EXPECT_FALSE(area->IsTracking());
}

TEST_F(ScrollAreaTest, TheIndicatorRidesTheRightEdgeFadingInOnceAndOutHalfASecondAfterTheLastMove)
{
    LoadControls(Object("Area", "CScrollArea", 2,
                        Size(200, 200) + Prop("Transformation.Position", "100:50") + Prop("Anchor to move", Ref(3)) +
                            Prop("Scrollbar panel", Ref(4)),
                        Object("Notes", "CHierarchyObject2D", 3, Size(200, 600))) +
                 Object("Indicator", "CWidget", 4, Size(10, 40)));
    auto area = Find<CScrollArea>("Area");
    auto panel = Find<CWidget>("Indicator");
    ASSERT_TRUE(area && panel);
    // Placing the content on loading shows the indicator too; let that pass first.
    Frame();
    Run(1.2f);
    ASSERT_FALSE(area->IsPanelShown());
    ASSERT_FALSE(panel->IsFading());

    // A quarter of the range: 160 free pixels, the panel's top 40 down the area's right edge.
    area->SetScrollPosition(100.0f, false, true);
    const vec2 corner = panel->LocalToWorld(vec2{0.0f, 0.0f}, true);
    // The x of 190 is the area's width of 200 less the panel's 10.
    const vec2 expected = area->LocalToWorld(vec2{190.0f, 40.0f}, true);
    EXPECT_NEAR(corner.x, expected.x, 1e-3f);
    EXPECT_NEAR(corner.y, expected.y, 1e-3f);
    // This flag turns true as the fade-in begins, so shown and fading hold together here.
    EXPECT_TRUE(area->IsPanelShown());
    EXPECT_TRUE(panel->IsFading());
    Run(0.2f);
    EXPECT_FALSE(panel->IsFading());

    // Moving again within the half second only moves it; the end of the range puts it at the bottom.
    area->SetScrollPosition(400.0f, false, true);
    EXPECT_FALSE(panel->IsFading());
    EXPECT_NEAR(panel->LocalToWorld(vec2{0.0f, 0.0f}, true).y, area->LocalToWorld(vec2{0.0f, 160.0f}, true).y, 1e-3f);
    // 0.45 seconds after the second move but 0.65 after the first: the panel is still shown
    // because moving again restarted the half second. The next 0.1 takes it past the limit.
    Run(0.45f);
    EXPECT_TRUE(area->IsPanelShown());
    Run(0.1f);
    EXPECT_FALSE(area->IsPanelShown());
    EXPECT_TRUE(panel->IsFading());
}

TEST_F(ScrollAreaTest, TheBarFadesInWhenScrollingStartsAndOutAfterItsVisibleTimeThenAgain)
{
    LoadControls(
        Object("Area", "CScrollArea", 2,
               Size(200, 200) + Prop("Transformation.Position", "100:50") + Prop("Anchor to move", Ref(3)) +
                   Prop("Scrollbar", Ref(4)) + Prop("Enable Scrollbar Fade", "1") +
                   Prop("Scrollbar FadeIn/Out Time", "0.25") + Prop("Scrollbar Visible Time", "1"),
               Object("Notes", "CHierarchyObject2D", 3, Size(200, 600))) +
        Object("Bar", "CScrollBar", 4,
               Size(17, 200) + Prop("Transformation.Position", "300:50") + Prop("Sound on drag end", "")));
    auto area = Find<CScrollArea>("Area");
    auto bar = Find<CScrollBar>("Bar");
    ASSERT_TRUE(area && bar);
    Frame();

    // The second round shows that the bar is properly hidden after the first and can start over.
    // Its position differs from the 150 left behind, so the content really moves.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        area->SetScrollPosition(round == 0 ? 100.0f : 300.0f, false, true);
        EXPECT_TRUE(area->IsBarFading());
        // Unlike the indicator's flag, this one waits until the fade-in has ended.
        EXPECT_FALSE(area->IsBarShown());
        EXPECT_LT(bar->GetColor().a, 0.1f) << "from transparent";
        Run(0.3f);
        EXPECT_TRUE(area->IsBarShown());
        EXPECT_FALSE(area->IsBarFading());
        EXPECT_FLOAT_EQ(bar->GetColor().a, 1.0f);

        // Scrolling while shown starts no second fade.
        area->SetScrollPosition(150.0f, false, true);
        EXPECT_FALSE(area->IsBarFading());
        // Counted from the move to 150, 1.05 seconds falls between the end of the visible time at
        // 1 and the end of the fade-out at 1.25, the window in which the bar is fading. The next
        // 0.3 passes it.
        Run(1.05f);
        EXPECT_TRUE(area->IsBarFading()) << "fading out after a second without scrolling";
        Run(0.3f);
        EXPECT_FALSE(area->IsBarShown());
        EXPECT_FALSE(area->IsBarFading());
    }
}

// ---- Listening -------------------------------------------------------------------------------------------

TEST_F(ScrollAreaTest, HidingTheAreaReleasesTheInputManagersHoldAndShowingAsksAgain)
{
    auto area = LoadArea(1000.0f);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->IsListening());
    EXPECT_TRUE(Manager().IsListener(area.get()));
    // Starts a touch that is never ended, so Hide itself has to drop the tracking.
    SGestureEventInfo touch = SimpleTouch({150.0f, 100.0f});
    area->OnInputGestureStart(nullptr, &touch);
    ASSERT_TRUE(area->IsTracking());
    area->Hide();
    EXPECT_FALSE(area->IsTracking());
    EXPECT_FALSE(area->IsListening());
    EXPECT_FALSE(Manager().IsListener(area.get()));
    // Calls the handler directly, past the manager, to show that the area refuses the wheel by
    // itself; accepting it would have moved the content to 72.
    area->OnInputMouseWheel(nullptr, -72.0f, 0);
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 0.0f) << "a hidden area does not hear the wheel";
    area->Show();
    EXPECT_FALSE(area->IsListening()) << "registration waits for the next update";
    Frame();
    EXPECT_TRUE(Manager().IsListener(area.get()));
    // Leaving the location is another way out, and the manager must let go of the area there as
    // well.
    area->LeaveLocation();
    EXPECT_FALSE(Manager().IsListener(area.get()));
}

TEST_F(ScrollAreaTest, AutoScrollLoopsBackToTheTopOrStopsOnceAtTheEnd)
{
    // 70 a second over a range of 60: the end comes between two frames.
    auto area = LoadArea(260.0f, Prop("Auto Scroll", "1") + Prop("Auto Scroll Speed", "70"));
    // At 70 / 60, about 1.17 units a frame, the range of 60 is used up between the 51st and 52nd
    // frame, so no step lands exactly on the end.
    ASSERT_NE(area, nullptr);
    Hear(area, "OnAutoScrollLoop");
    Hear(area, "OnAutoScrollEnd");
    Run(0.5f);
    // 30 frames cover 35 units; the tolerance leaves room for the frame already run in LoadArea.
    EXPECT_NEAR(area->GetScrollPosition(), 36.0f, 1.5f);
    Run(0.5f);
    EXPECT_EQ(JournalWith("action OnAutoScrollLoop").size(), 1u);
    // About 70 units have been travelled in all, one range and some 10 more, so the content is
    // near the top again.
    EXPECT_LT(area->GetScrollPosition(), 20.0f);
    EXPECT_TRUE(JournalWith("action OnAutoScrollEnd").empty());

    area = LoadArea(260.0f, Prop("Auto Scroll", "1") + Prop("Auto Scroll Loop", "0") +
                                Prop("Auto Scroll Speed", "70"));
    ASSERT_NE(area, nullptr);
    // Loading again made a new area, which needs its own listener. The journal holds no such
    // action from the looping scene, so the count below belongs to this one.
    Hear(area, "OnAutoScrollEnd");
    // Two seconds would cover 140 units, more than twice the range, which gives a repeated end
    // action time to show.
    Run(2.0f);
    EXPECT_EQ(JournalWith("action OnAutoScrollEnd").size(), 1u);
    // The last step would overshoot, so the position has to be clamped to exactly 60 and stay
    // there.
    EXPECT_FLOAT_EQ(area->GetScrollPosition(), 60.0f);
}
} // namespace Tovra::Test

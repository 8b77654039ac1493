// The gesture recognizers, each driven by a script of touches (positions in pixels at 96 dots per inch, so
// 1 cm is 37.8 px) inside a sequence of the gesture types a target expects.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/Source/Input/GestureRecognizers.h"
#include "core/Source/Base/NiloEnums.h"

namespace Tovra::Test
{
namespace
{
// Plays timed touches into gesture sequences and compares what the listener hears, written as
// lines of text, with an expected list. RunScript builds a CGestureSequence for one script, sends
// its steps in order as touches or event-free updates, and returns the lines that a CGestureLog
// collected. The log also keeps the last movement values, which the test of deltas and scales
// reads from a copy, and it can refuse a drop. The refused-drop test drives its sequence directly,
// because it has to change the log between taps. The last test creates recognizers by type number,
// without a sequence.
class CGestureLog final : public IHighInputEventsListener
{
public:
    void HandleKeyDown(int32_t, int32_t) override {}
    void HandleKeyUp(int32_t, int32_t) override {}
    void HandleCharacter(int32_t) override {}
    void HandleMouseButtonDown(const vec2&, int32_t, int32_t) override {}
    void HandleMouseButtonUp(const vec2&, int32_t, int32_t) override {}
    void HandleMouseMove(const vec2&, int32_t) override {}
    void HandleMouseWheel(const vec2&, float, int32_t) override {}
    // No record is passed on here, so a tap leaves m_LastDelta and m_LastOffset as they were;
    // cancelled, recognized and failed gestures do the same.
    void HandleTap(int32_t, const vec2& position) override { Add("tap", GESTURE_TAP, position); }
    void HandleGestureStart(int32_t, SGestureEventInfo* g) override { Add("start", g->type, g->position, g); }
    void HandleGestureUpdate(int32_t, SGestureEventInfo* g) override { Add("update", g->type, g->position, g); }
    // The line is added before the drop is refused, so a refused drop still shows up as an "end
    // Grab" line. The refusal travels back to the recognizer through dropPending in the record it
    // passed in.
    void HandleGestureEnd(int32_t, SGestureEventInfo* g) override
    {
        Add("end", g->type, g->position, g);
        if (g->type == GESTURE_GRAB && m_RefuseDrop)
            static_cast<SGrabGestureEventInfo*>(g)->dropPending = true;
    }
    void HandleGestureCancel(int32_t, SGestureEventInfo* g) override { Add("cancel", g->type, g->position); }
    void HandleGestureRecognized(int32_t, SGestureEventInfo* g) override
    {
        Add("recognized", g->type, g->position);
    }
    void HandleGestureFailed(int32_t, SGestureEventInfo* g) override { Add("failed", g->type, g->position); }
    void RefreshHover(uint32_t) override {}

    std::vector<std::string> m_Lines;
    bool m_RefuseDrop = false;
    // Set by start, update and end of a drag, scene drag, pinch or rotation, so after a script it
    // holds the last such report.
    vec2 m_LastDelta;
    vec2 m_LastOffset;

private:
    // Turns a report into a line such as "start Drag (100,100)". Positions are rounded to whole
    // pixels, which is why a touch at 103.9 is expected as 104.
    void Add(const char* what, int32_t type, const vec2& position, SGestureEventInfo* record = nullptr)
    {
        char text[96];
        std::snprintf(text, sizeof(text), "%s %s (%.0f,%.0f)", what, GestureTypeToString(type).c_str(),
                      static_cast<double>(position.x), static_cast<double>(position.y));
        m_Lines.push_back(text);
        // The static_cast checks nothing at run time, so the list must name just those types whose
        // record really is an SDragGestureEventInfo. Adding a type with another record here would
        // read the wrong memory.
        if (record && (type == GESTURE_DRAG || type == GESTURE_SCENE_DRAG || type == GESTURE_PINCH ||
                       type == GESTURE_ROTATION))
        {
            m_LastDelta = static_cast<SDragGestureEventInfo*>(record)->delta;
            m_LastOffset = static_cast<SDragGestureEventInfo*>(record)->offset;
        }
    }
};

// One step of a script: a touch (phase b, m, e, c) or, with id -99, a frame without events at the time.
struct SStep
{
    int32_t id;
    char phase;
    float x;
    float y;
    uint32_t time;
};

// Stands in the id field of a step, so a real touch in a script must not use this id.
constexpr int32_t kUpdate = -99;

struct SScript
{
    const char* m_Name;
    // A set, so the order in which a script lists its types has no influence on the result.
    std::set<int32_t> m_Types;
    std::vector<SStep> m_Steps;
    // The complete output in order; an empty list demands that the listener hears nothing.
    std::vector<std::string> m_Expected;
};

// The log and the sequence are new for each call, so no gesture state passes from one script to
// the next. Pass external to read the log's other fields as well, since the log itself goes away
// on return.
std::vector<std::string> RunScript(const SScript& script, CGestureLog* external = nullptr)
{
    auto log = std::make_shared<CGestureLog>();
    std::shared_ptr<IHighInputEventsListener> listener(log);
    CGestureSequence sequence(kTouchSequenceId, script.m_Types, listener);
    for (const SStep& step : script.m_Steps)
    {
        if (step.id == kUpdate)
        {
            // Lets time pass without a touch. The long press depends on it: pressed at 1000, it is
            // silent at 1300 and starts at the update of 1301. The position of such a step is
            // ignored.
            sequence.Update(step.time);
            continue;
        }
        STouchInfo touch;
        touch.id = step.id;
        // Any letter other than b, m or e ends up as a cancelled touch, so a mistyped phase is not
        // reported.
        touch.phase = step.phase == 'b' ? TOUCH_BEGAN : step.phase == 'm' ? TOUCH_MOVED
                                                      : step.phase == 'e' ? TOUCH_ENDED
                                                                          : TOUCH_CANCELLED;
        touch.position = vec2{step.x, step.y};
        touch.timeMs = step.time;
        sequence.ProcessTouch(&touch);
    }
    if (external)
        *external = *log;
    return log->m_Lines;
}

// Points on a circle of radius 100 about (500, 500) at the angle in degrees (counter-clockwise, y down).
vec2 OnCircle(float degrees)
{
    const float radians = degrees * 3.14159265f / 180.0f;
    return vec2{500.0f + 100.0f * std::cos(radians), 500.0f - 100.0f * std::sin(radians)};
}
} // namespace

TEST(GestureRecognizers, PixelsPerCentimetreAreThoseOf96DotsPerInch)
{
    // An inch is 2.54 cm, so 96 / 2.54 = 37.795. The limits in the scripts follow from it: 0.4 cm
    // is 15.118 px, hence the moves of 15.1 and 15.2 px on either side.
    EXPECT_NEAR(GetPixelsPerCentimetre(), 37.795f, 0.001f);
}

// Many rows come in pairs that sit just inside and just outside a limit, such as a tap lifted
// after 600 and after 601 ms, so changing a limit or turning a "greater than" into "at least"
// shows up here.
TEST(GestureRecognizers, TouchScriptsGiveTheirGestures)
{
    // Plain subtraction of 359 from 1 gives -358, which would be far beyond the turn that starts a
    // rotation. The row with these two points expects silence, so the difference has to be wrapped
    // to 2 degrees.
    const vec2 a359 = OnCircle(359.0f);
    const vec2 a1 = OnCircle(1.0f);
    const vec2 a9 = OnCircle(9.0f);
    // With the other finger at the centre, the point at 11 degrees is about (598.2, 480.9) and the
    // midpoint (549.1, 490.5), printed as (549,490). The side-by-side row uses a11 * 2 - 500, the
    // same angle at radius 200, so that the finger turns while the distance stays at 200.
    const vec2 a11 = OnCircle(11.0f);
    // Start positions differ by type: a drag reports where the finger went down, while a pinch
    // reports the midpoint at the move that started it, (100 + 204) / 2 = 152, and a scene drag
    // the finger's place at that move. Where a tap is expected too, the drag is held back: 10 px
    // is enough for a drag but still within the tap's 15.1 px, so it starts at the move to 120 and
    // the move to 110 gets no update.
    const SScript scripts[] = {
        {"a tap within 15.1 px lifted at 600 ms", {GESTURE_TAP},
         {{1, 'b', 100, 100, 1000}, {1, 'm', 115.1f, 100, 1300}, {1, 'e', 115.1f, 100, 1600}},
         {"tap Tap (100,100)"}},
        {"a tap lifted at 601 ms", {GESTURE_TAP}, {{1, 'b', 100, 100, 1000}, {1, 'e', 100, 100, 1601}}, {}},
        {"a tap that strays beyond 0.4 cm and back", {GESTURE_TAP},
         {{1, 'b', 100, 100, 1000}, {1, 'm', 115.2f, 100, 1100}, {1, 'e', 100, 100, 1200}}, {}},
        {"a tap held over an event-free frame past 600 ms", {GESTURE_TAP},
         {{1, 'b', 100, 100, 1000}, {kUpdate, 0, 0, 0, 1601}, {1, 'e', 100, 100, 1602}}, {}},
        {"a second finger fails a tap", {GESTURE_TAP}, {{1, 'b', 1, 1, 1000}, {2, 'b', 5, 5, 1010}, {1, 'e', 1, 1, 1020}},
         {}},
        {"a drag of 3.7 px is none", {GESTURE_DRAG}, {{1, 'b', 100, 100, 1000}, {1, 'm', 103.7f, 100, 1100}}, {}},
        {"a drag over 3.78 px within 1000 ms reports its start, then the way so far", {GESTURE_DRAG},
         {{1, 'b', 100, 100, 1000}, {1, 'm', 103.9f, 100, 1100}, {1, 'm', 120, 100, 1200}, {1, 'e', 130, 100, 1300}},
         {"start Drag (100,100)", "update Drag (104,100)", "update Drag (120,100)", "end Drag (130,100)"}},
        {"a touch still for 1001 ms never drags", {GESTURE_DRAG},
         {{1, 'b', 100, 100, 1000}, {1, 'm', 200, 100, 2001}}, {"failed Drag (200,100)"}},
        {"a drag waits for the tap to fail", {GESTURE_TAP, GESTURE_DRAG},
         {{1, 'b', 100, 100, 1000}, {1, 'm', 110, 100, 1100}, {1, 'm', 120, 100, 1200}},
         {"start Drag (100,100)", "update Drag (120,100)"}},
        {"a quick touch on a tap-and-drag target is a tap", {GESTURE_TAP, GESTURE_DRAG},
         {{1, 'b', 100, 100, 1000}, {1, 'm', 102, 100, 1050}, {1, 'e', 102, 100, 1100}},
         {"failed Drag (102,100)", "tap Tap (100,100)"}},
        {"a long press begins after 300 ms", {GESTURE_LONG_PRESS},
         {{1, 'b', 100, 100, 1000}, {kUpdate, 0, 0, 0, 1300}, {kUpdate, 0, 0, 0, 1301}, {1, 'e', 101, 100, 1500}},
         {"start LongPress (100,100)", "end LongPress (100,100)"}},
        {"a press begins at once and ends within 0.5 cm", {GESTURE_PRESS},
         {{1, 'b', 100, 100, 1000}, {1, 'e', 110, 100, 1500}}, {"start Press (100,100)", "end Press (100,100)"}},
        {"a pinch needs more than 3.78 px of change", {GESTURE_PINCH},
         {{1, 'b', 100, 100, 1000}, {2, 'b', 200, 100, 1000}, {2, 'm', 203.7f, 100, 1100}, {2, 'm', 204, 100, 1200},
          {2, 'm', 304, 100, 1300}, {2, 'e', 304, 100, 1400}},
         {"start Pinch (152,100)", "update Pinch (202,100)", "end Pinch (202,100)"}},
        {"fingers less than a pixel apart fail the pinch", {GESTURE_PINCH},
         {{1, 'b', 100, 100, 1000}, {2, 'b', 100.5f, 100, 1000}, {2, 'm', 150, 100, 1100}}, {}},
        {"a rotation of 9 degrees is none, of 11 degrees begins", {GESTURE_ROTATION},
         {{1, 'b', 500, 500, 1000}, {2, 'b', OnCircle(0).x, OnCircle(0).y, 1000}, {2, 'm', a9.x, a9.y, 1100},
          {2, 'm', a11.x, a11.y, 1200}},
         {"start Rotation (549,490)"}},
        {"from 359 to 1 degrees the line turns 2 degrees, not 358", {GESTURE_ROTATION},
         {{1, 'b', 500, 500, 1000}, {2, 'b', a359.x, a359.y, 1000}, {2, 'm', a1.x, a1.y, 1100}}, {}},
        {"a pinch and a rotation run side by side", {GESTURE_PINCH, GESTURE_ROTATION},
         {{1, 'b', 500, 500, 1000}, {2, 'b', 600, 500, 1000}, {2, 'm', 700, 500, 1100}, {2, 'm', a11.x * 2 - 500, a11.y * 2 - 500, 1200},
          {2, 'm', 600, 300, 1300}},
         {"start Pinch (600,500)", "update Pinch (598,481)", "start Rotation (598,481)", "update Pinch (550,400)",
          "update Rotation (550,400)"}},
        {"a straight upward stroke is a flick", {GESTURE_FLICK},
         {{1, 'b', 100, 500, 1000}, {1, 'm', 100.2f, 480, 1050}, {1, 'm', 99.8f, 400, 1100}, {1, 'e', 100.1f, 300, 1200}},
         {"recognized Flick (100,500)"}},
        {"a stroke turning by more than 30 degrees is no flick", {GESTURE_FLICK},
         {{1, 'b', 100, 100, 1000}, {1, 'm', 120, 100, 1050}, {1, 'm', 140, 140, 1100}, {1, 'e', 150, 160, 1150}}, {}},
        {"a grab: a tap picks up, the next tap puts down", {GESTURE_GRAB},
         {{1, 'b', 100, 100, 1000}, {1, 'e', 100, 100, 1100}, {2, 'b', 300, 300, 2000}, {2, 'e', 301, 300, 2100}},
         // The grab's second drag reports, as a drag, that the second tap was no drag.
         {"start Grab (100,100)", "end Grab (301,300)", "failed Drag (300,300)"}},
        {"dragging while holding cancels the grab", {GESTURE_GRAB},
         {{1, 'b', 100, 100, 1000}, {1, 'e', 100, 100, 1100}, {2, 'b', 300, 300, 2000}, {2, 'm', 350, 300, 2050}},
         {"start Grab (100,100)", "cancel Grab (100,100)"}},
        {"a scene drag needs two fingers first", {GESTURE_SCENE_DRAG},
         {{1, 'b', 100, 100, 1000}, {1, 'm', 200, 100, 1100}, {2, 'b', 300, 100, 1200}, {2, 'e', 300, 100, 1300},
          {1, 'm', 203, 100, 1400}, {1, 'm', 210, 100, 1500}, {1, 'm', 220, 100, 1600}, {1, 'e', 220, 100, 1700}},
         {"start SceneDrag (210,100)", "update SceneDrag (220,100)", "end SceneDrag (220,100)"}},
        {"one, two, three in order", {GESTURE_ONE_TWO_THREE},
         {{1, 'b', 0, 0, 1000}, {2, 'b', 0, 0, 1010}, {3, 'b', 0, 0, 1020}, {1, 'e', 0, 0, 1030}, {2, 'e', 0, 0, 1040},
          {3, 'e', 0, 0, 1050}},
         {"recognized OneTwoThree (0,0)"}},
        {"one, two, three lifted out of order", {GESTURE_ONE_TWO_THREE},
         {{1, 'b', 0, 0, 1000}, {2, 'b', 0, 0, 1010}, {3, 'b', 0, 0, 1020}, {2, 'e', 0, 0, 1030}, {1, 'e', 0, 0, 1040},
          {3, 'e', 0, 0, 1050}},
         {}},
        {"four fingers with an event-free frame between them tap", {GESTURE_FOUR_TAP},
         {{1, 'b', 10, 10, 1000}, {kUpdate, 0, 0, 0, 1016}, {2, 'b', 20, 10, 1016}, {3, 'b', 30, 10, 1033},
          {kUpdate, 0, 0, 0, 1050}, {4, 'b', 40, 10, 1050}, {kUpdate, 0, 0, 0, 1066}, {1, 'e', 10, 10, 1200}},
         {"recognized FourTap (10,10)"}},
        {"three fingers do not make a four-finger tap", {GESTURE_FOUR_TAP},
         {{1, 'b', 10, 10, 1000}, {2, 'b', 20, 10, 1000}, {3, 'b', 30, 10, 1000}, {1, 'e', 10, 10, 1100}}, {}},
        {"a fifth finger fails the four-finger tap", {GESTURE_FOUR_TAP},
         {{1, 'b', 1, 1, 1000}, {2, 'b', 1, 1, 1000}, {3, 'b', 1, 1, 1000}, {4, 'b', 1, 1, 1000}, {5, 'b', 1, 1, 1000},
          {1, 'e', 1, 1, 1100}},
         {}},
    };
    // EXPECT_EQ lets the remaining scripts run after a mismatch, and the script's name tells which
    // one failed.
    for (const SScript& script : scripts)
        EXPECT_EQ(RunScript(script), script.m_Expected) << script.m_Name;
}

TEST(GestureRecognizers, ADragReportsItsMovementAndAPinchItsScale)
{
    CGestureLog log;
    RunScript({"drag", {GESTURE_DRAG}, {{1, 'b', 100, 100, 1000}, {1, 'm', 110, 100, 1100}, {1, 'm', 125, 90, 1200}}, {}},
        &log);
    // The step from (110, 100) to (125, 90), not the way from the first touch, which would be (25,
    // -10).
    EXPECT_EQ(log.m_LastDelta, (vec2{15, -10}));
    // The copy replaces the whole log, so nothing of the drag remains in the values read below.
    // The expected lists of both scripts are left empty because the returned lines are not
    // compared here.
    RunScript({"pinch", {GESTURE_PINCH},
         {{1, 'b', 100, 100, 1000}, {2, 'b', 200, 100, 1000}, {2, 'm', 300, 100, 1100}, {2, 'm', 500, 100, 1200}}, {}},
        &log);
    // The fingers are 100, then 200, then 400 px apart. The last move doubles the gap, hence 2 in
    // both components; measured against the first gap the ratio would be 4.
    EXPECT_FLOAT_EQ(log.m_LastOffset.x, 2.0f);
    EXPECT_FLOAT_EQ(log.m_LastOffset.y, 2.0f);
}

// A drop the listener refuses keeps the grab: it goes back to changed, and the next tap tries again.
TEST(GestureRecognizers, ARefusedDropKeepsHolding)
{
    // The test keeps its own pointer to the log, so it can switch m_RefuseDrop while the sequence
    // goes on reporting to the same object.
    auto log = std::make_shared<CGestureLog>();
    log->m_RefuseDrop = true;
    CGestureSequence sequence(kTouchSequenceId, {GESTURE_GRAB}, log);
    // Down and up share one STouchInfo whose position is not changed in between, and 50 ms is well
    // under the 600 ms limit, so this counts as a tap. Callers pass rising times and a new id for
    // each finger.
    auto tap = [&](int32_t id, uint32_t time)
    {
        STouchInfo touch;
        touch.id = id;
        touch.timeMs = time;
        touch.phase = TOUCH_BEGAN;
        sequence.ProcessTouch(&touch);
        touch.phase = TOUCH_ENDED;
        touch.timeMs = time + 50;
        sequence.ProcessTouch(&touch);
    };
    // The first tap picks up; the second tries to put down and is refused.
    tap(1, 1000);
    tap(2, 2000);
    std::shared_ptr<IGestureRecognizer> grab = sequence.FindRecognizer(GESTURE_GRAB);
    EXPECT_EQ(grab->GetState(), GESTURE_STATE_CHANGED);
    log->m_RefuseDrop = false;
    // The same recognizer object must now reach its end, which shows that the refusal did not
    // replace or reset it.
    tap(3, 3000);
    EXPECT_EQ(grab->GetState(), GESTURE_STATE_ENDED);
    size_t grabReports = 0;
    for (const std::string& line : log->m_Lines)
        grabReports += line.find("Grab") != std::string::npos ? 1 : 0;
    // One start from the first tap, one end that was refused and one end that was accepted. Lines
    // about the second drag say "Drag" and are not counted.
    EXPECT_EQ(grabReports, 3u);
    // The grab's second drag is only marked when it is ready: the input state asks the manager to fire it.
    ASSERT_TRUE(sequence.GetDeferredRecognizer());
    EXPECT_EQ(sequence.GetDeferredRecognizer()->GetType(), GESTURE_SECOND_DRAG);
}

TEST(GestureRecognizers, TypesWithoutARecognizerMakeNone)
{
    // Having a name does not mean having a recognizer: 15 is named, yet Create returns null for it
    // below.
    EXPECT_EQ(GestureTypeToString(15), "UserGesture4");
    EXPECT_EQ(GestureTypeToString(24), "Unknown");
    // Samples the gap between 10 and 21 at both ends and in the middle, then the numbers just past
    // either end of the range.
    for (int32_t type : {11, 15, 20, 24, -1})
        EXPECT_FALSE(IGestureRecognizer::Create(type, 1, nullptr)) << type;
    for (int32_t type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 21, 22, 23})
    {
        // No listener is needed to create a recognizer or to read its type and first state; no
        // touch is sent to it here.
        std::shared_ptr<IGestureRecognizer> recognizer = IGestureRecognizer::Create(type, 1, nullptr);
        // Stops the test on null, because the next lines dereference the pointer.
        ASSERT_TRUE(recognizer) << type;
        EXPECT_EQ(recognizer->GetType(), type);
        EXPECT_EQ(recognizer->GetState(), GESTURE_STATE_POSSIBLE);
    }
}
} // namespace Tovra::Test

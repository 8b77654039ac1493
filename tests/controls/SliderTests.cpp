// The slider and its knob: the knob's place for each path type, a click on each zone, a drag through the
// knob's events released past either end, one "OnSliderValueChanged" a glide with the knob already on its
// state, no glide under two states, a state written from outside, and a slider without length.
#include <cmath>
#include <string>

#include "core/Source/Widgets/CSlider.h"
#include "core/Source/Widgets/CSliderElement.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// The initializer runs during static initialization, so the environment is requested without any
// test asking for it.
const auto* const g_SliderEnvironment = AddGameEnvironment();

// With the default height of 90 and three states, the stops lie at y 0, 45 and 90, and each click
// zone is 30 high.
struct SSliderSetup
{
    float height = 90.0f;
    int states = 3;
    int state = 0;
    int type = 0;
    float radius = 1.0f;
    bool withKnob = true;
};

std::string SliderXml(const SSliderSetup& setup)
{
    std::string properties = Size(20, setup.height) + Prop("States count", std::to_string(setup.states)) +
                             Prop("Current state", std::to_string(setup.state)) +
                             Prop("Slider type", std::to_string(setup.type)) +
                             Prop("Slider radius", std::to_string(setup.radius));
    // Without this property the knob is still in the map as the slider's child, but the slider has
    // no panel.
    if (setup.withKnob)
        properties += Prop("Slider panel", "5432:1:0:0:0:0:0:0:0:0:3");
    return Object("Slider", "CSlider", 2, properties, Object("Knob", "CSliderElement", 3, Size(20, 10)));
}

class SliderTest : public CControlsFixture
{
protected:
    // Every call loads a new hierarchy and replaces both pointers, so recorders hung on an earlier
    // slider have to be hung again.
    void LoadSlider(const SSliderSetup& setup = {})
    {
        LoadControls(SliderXml(setup));
        slider = Find<CSlider>("Slider");
        knob = Find<CSliderElement>("Knob");
        ASSERT_NE(slider, nullptr);
        ASSERT_NE(knob, nullptr);
    }

    // Frames until the knob rests; the number of frames it took.
    int Settle()
    {
        // The cap of 600 frames, ten seconds at 1/60, ends the loop even if the knob never rests.
        // A knob already at rest gives 0.
        int frames = 0;
        for (; frames < 600 && slider->IsMoving(); ++frames)
            Frame();
        return frames;
    }

    void DragKnob(const vec2& from, const vec2& to)
    {
        // All three events go to the knob, never to the slider, so the drag reaches the slider
        // only through what it wired to the knob. No frame passes between them, and the release
        // repeats the position of the update.
        SDragGestureEventInfo start = DragAt(from);
        knob->FireDragStart(start);
        SDragGestureEventInfo update = DragAt(to);
        knob->FireDragUpdate(update);
        SDragGestureEventInfo end = DragAt(to);
        knob->FireDragEnd(end);
    }

    std::shared_ptr<CSlider> slider;
    std::shared_ptr<CSliderElement> knob;
};
} // namespace

TEST_F(SliderTest, LoadPlacesTheKnobOnTheStateAlongItsPath)
{
    // States are spread evenly over the height: state 1 of 5 is a quarter of the way, so y is 25
    // at height 100. In the curved cases x equals the radius of 10, halfway along for type 1 and
    // at a quarter for type 2.
    const struct
    {
        SSliderSetup setup;
        vec2 expected;
    } cases[] = {
        {{.height = 100.0f, .states = 3, .state = 1}, {0.0f, 50.0f}},
        {{.height = 100.0f, .states = 3, .state = 2}, {0.0f, 100.0f}},
        {{.height = 100.0f, .states = 3, .state = 1, .type = 1, .radius = 10.0f}, {10.0f, 50.0f}},
        {{.height = 100.0f, .states = 5, .state = 1, .type = 2, .radius = 10.0f}, {10.0f, 25.0f}},
        // An unknown path keeps the knob at the origin.
        {{.height = 100.0f, .states = 3, .state = 2, .type = 3}, {0.0f, 0.0f}},
        // States out of range sit at the ends.
        {{.height = 100.0f, .states = 3, .state = 7}, {0.0f, 100.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "type " << c.setup.type << " state " << c.setup.state);
        LoadSlider(c.setup);
        EXPECT_NEAR(knob->GetPosition().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(knob->GetPosition().y, c.expected.y, 1e-4f);
    }
}

TEST_F(SliderTest, AClickInEachThirdGlidesToItsStateWithOneChangeAction)
{
    // The order matters, because the slider is loaded once and each click starts from the state
    // the last one left: 0 to 2, 0, 1, 2 and back to 0. Two neighbouring cases with the same state
    // would give no action and fail the check for exactly one.
    const struct
    {
        float y;
        int state;
    } cases[] = {{80.0f, 2}, {10.0f, 0}, {40.0f, 1}, {89.0f, 2}, {0.0f, 0}};
    LoadSlider();
    Hear(slider, "OnSliderValueChanged");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "y " << c.y);
        ControlsJournal().clear();
        slider->FireClickEvents(CLICK_LEFT, {5.0f, c.y});
        EXPECT_EQ(slider->GetCurrentState(), c.state);
        Settle();
        EXPECT_EQ(JournalWith("action"), std::vector<std::string>{"action OnSliderValueChanged_heard"});
        EXPECT_FLOAT_EQ(knob->GetPosition().y, slider->FractionForState(c.state) * 90.0f);
    }
    // The zone of the state shown: no distance, no action.
    ControlsJournal().clear();
    // The last case left state 0, and y 5 lies in its zone from 0 to 30.
    slider->FireClickEvents(CLICK_RIGHT, {5.0f, 5.0f});
    Settle();
    EXPECT_TRUE(ControlsJournal().empty());
}

TEST_F(SliderTest, ClicksDuringAGlideAreIgnored)
{
    LoadSlider();
    slider->FireClickEvents(CLICK_LEFT, {5.0f, 80.0f});
    Frame();
    ASSERT_TRUE(slider->IsGliding());
    // At rest, y 40 would select state 1; the state staying at 2 shows that the click was dropped.
    slider->FireClickEvents(CLICK_LEFT, {5.0f, 40.0f});
    EXPECT_EQ(slider->GetCurrentState(), 2);
    // The knob is 20 by 10, so an offset of 5, 5 is on it. The drag is refused because of the
    // glide, not because it misses.
    SDragGestureEventInfo start = DragAt(knob->GetPositionAbsolute() + vec2{5.0f, 5.0f});
    knob->FireDragStart(start);
    EXPECT_FALSE(slider->IsDragging());
}

TEST_F(SliderTest, DragThroughTheKnobSnapsAndReleasesPastTheEndsAsJustInside)
{
    const struct
    {
        int startState;
        float releaseY;
        int state;
    } cases[] = {
        {0, 500.0f, 2},  // past the end: as at 0.99
        {2, -50.0f, 0},  // above the start: as at 0.01
        {0, 50.0f, 1},   // 0.56: nearer state 1 than state 2
        {0, 75.0f, 2},
    };
    // A fresh load for each case puts the knob on startState before the drag.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "release at " << c.releaseY);
        LoadSlider({.state = c.startState});
        Hear(slider, "OnSliderValueChanged");
        // Read after the load, since the place to grip moves with the start state.
        const vec2 onKnob = knob->GetPositionAbsolute() + vec2{5.0f, 5.0f};
        DragKnob(onKnob, {5.0f, c.releaseY});
        EXPECT_FALSE(slider->IsDragging());
        EXPECT_EQ(slider->GetCurrentState(), c.state);
        Settle();
        EXPECT_FLOAT_EQ(knob->GetPosition().y, slider->FractionForState(c.state) * 90.0f);
        // Allows no action as well as one; only a second action for the same drag fails.
        EXPECT_LE(JournalWith("action").size(), 1u);
    }
}

TEST_F(SliderTest, ADragThatStartsOffTheKnobMovesNothing)
{
    LoadSlider();
    // At state 0 the knob covers y 0 to 10, so a start at 60 misses it although the event is fired
    // on the knob itself.
    DragKnob({5.0f, 60.0f}, {5.0f, 80.0f});
    EXPECT_EQ(slider->GetCurrentState(), 0);
    EXPECT_FLOAT_EQ(knob->GetPosition().y, 0.0f);
}

TEST_F(SliderTest, UnderTwoStatesTheKnobNeverGlides)
{
    // A single state leaves no second stop to glide to, so neither the click nor the drag may
    // cause an action.
    LoadSlider({.states = 1});
    Hear(slider, "OnSliderValueChanged");
    slider->FireClickEvents(CLICK_LEFT, {5.0f, 80.0f});
    Settle();
    EXPECT_EQ(slider->GetCurrentState(), 0);
    EXPECT_FLOAT_EQ(knob->GetPosition().y, 0.0f);
    DragKnob({5.0f, 5.0f}, {5.0f, 80.0f});
    Settle();
    EXPECT_TRUE(JournalWith("action").empty());
}

TEST_F(SliderTest, AStateWrittenFromOutsideJumpsInTheNextFrameWithoutActions)
{
    LoadSlider();
    Hear(slider, "OnSliderValueChanged");
    Edit(*slider, "Current state", "2");
    // The write alone moves nothing; the next Update takes the knob from 0 to 90 in a single
    // frame.
    EXPECT_FLOAT_EQ(knob->GetPosition().y, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(knob->GetPosition().y, 90.0f);
    EXPECT_EQ(slider->GetShownState(), 2);
    Settle();
    EXPECT_TRUE(ControlsJournal().empty());
}

TEST_F(SliderTest, ASliderWithoutLengthKeepsItsKnob)
{
    LoadSlider({.height = 0.0f});
    slider->FireClickEvents(CLICK_LEFT, {5.0f, 10.0f});
    DragKnob({5.0f, 5.0f}, {5.0f, 50.0f});
    Settle();
    EXPECT_EQ(slider->GetCurrentState(), 0);
    EXPECT_FALSE(slider->IsDragging());
    // With zero length, a position divided by the length would be infinite or NaN, and this check
    // tells that apart from a merely wrong place.
    EXPECT_TRUE(std::isfinite(knob->GetPosition().y));
    EXPECT_FLOAT_EQ(knob->GetPosition().y, 0.0f);
}

TEST_F(SliderTest, ASliderWithoutKnobLoadsAndStillTakesClicks)
{
    LoadSlider({.withKnob = false});
    EXPECT_EQ(slider->GetSliderPanel(), nullptr);
    // The knob object exists, so LoadSlider's checks pass, but the slider has connected no drag
    // trigger to it.
    EXPECT_EQ(knob->FindTrigger("OnSliderDragStart"), nullptr) << "nothing was wired";
    slider->FireClickEvents(CLICK_LEFT, {5.0f, 80.0f});
    Settle();
    EXPECT_EQ(slider->GetCurrentState(), 2);
}
} // namespace Tovra::Test

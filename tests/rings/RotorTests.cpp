// The rotor: the ring arithmetic (offsets, slot counts, wrapping, depth), the slots its elements fill, the
// drag that turns it, the release that flings or snaps, clicks on the front and side elements, the labels
// that follow the front element, auto scroll, render orders and an empty ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "core/Source/GameObjects/Actions/CRotorActions.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CRotor.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "platform/Source/Threads/Clock.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// The call runs while the globals are initialised, so its effect is in place before the first test
// starts.
const auto* const g_RotorEnvironment = AddGameEnvironment();

// The tests' clock in milliseconds. It moves only where a test adds to it, and it sits at
// namespace scope so that the tick source lambda can read it without a capture.
uint32_t g_RotorNowMs = 1000;

// The last field is the number given as the third argument of Object, so RotorRef(8) points at the
// object built with number 8.
std::string RotorRef(int number)
{
    return "5432:1:0:0:0:0:0:0:0:0:" + std::to_string(number);
}

// Element i gets number 20 + i and the title "Title i", which the tests compare against. Other
// objects in the same scene need numbers outside that range, hence 2 for the ring, 8 and 9 for the
// siblings and 40 upwards for extra elements. The extra text goes to every element.
std::string RotorElements(int count, const std::string& extra = {})
{
    std::string elements;
    for (int i = 0; i < count; ++i)
    {
        const std::string tag = std::to_string(i);
        elements += Object("Elements_" + tag, "CRotorElement", 20 + i,
                           Prop("Title", "Title " + tag) + Prop("Subtitle", "Sub " + tag) +
                               Prop("Image", "card" + tag + ".png") + extra);
    }
    return elements;
}

// x is where the pointer now stands and dx how far it moved since the last event, so a caller must
// keep the two in step: from 300, a move of -400 is RotorDrag(-100, -400).
SDragGestureEventInfo RotorDrag(float x, float dx)
{
    SDragGestureEventInfo gesture;
    gesture.localPosition = vec2{x, 100.0f};
    gesture.delta = vec2{dx, 0.0f};
    return gesture;
}

// Replaces the tick source for the length of a test, so that drag velocities come from exact time
// steps and not from the speed of the machine.
class RotorTest : public CControlsFixture
{
protected:
    void SetUp() override
    {
        CControlsFixture::SetUp();
        // The variable outlives a single test, so it is set back here; otherwise a test would
        // start at the time the previous one left behind.
        g_RotorNowMs = 1000;
        SetTickSource([] { return g_RotorNowMs; });
    }
    void TearDown() override
    {
        // Without this the tests that follow would go on reading a clock that stands still.
        SetTickSource(nullptr);
        CControlsFixture::TearDown();
    }

    // A rotor 400 x 300 at the scene's origin, auto scroll off unless the extra properties say otherwise.
    std::shared_ptr<CRotor> LoadRotor(int elements, int rows, const std::string& extra = {},
                                      const std::string& siblings = {})
    {
        // The extra properties come after the defaults, and a later value wins. The auto scroll
        // test turns "0" into "1" this way, and the test without width replaces the 400 from Size.
        LoadControls(Object("Ring", "CRotor", 2,
                            Size(400, 300) + Prop("Inactive Elements Rows", std::to_string(rows)) +
                                Prop("Auto Scroll Enabled", "0") + extra,
                            RotorElements(elements)) +
                     siblings);
        return Find<CRotor>("Ring");
    }

    // Steps whole frames of a sixtieth of a second, so 0.2 seconds is 12 frames. It leaves the
    // tick source where it is: animations advance by frame time, drag velocity by g_RotorNowMs.
    void Run(float seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i)
            Frame(1.0f / 60.0f);
    }
};
} // namespace

// ---- Ring arithmetic -------------------------------------------------------------------------------------

TEST(RingArithmetic, CircularOffsetsTakeTheShortWayRound)
{
    // Element 0 seen from 4.6 in a ring of 5 is -4.6 away directly and 0.4 the short way. At
    // exactly half a ring both ways are equal and the sign of the plain difference stays: 2 from 0
    // of 4 gives 2, 0 from 2 gives -2. An empty ring gives 0 and must not divide by its count.
    const struct
    {
        float index;
        float position;
        uint32_t count;
        float offset;
    } cases[] = {
        {0.0f, 4.6f, 5, 0.4f},  {4.0f, 4.6f, 5, -0.6f}, {2.0f, 0.0f, 5, 2.0f},   {3.0f, 0.0f, 5, -2.0f},
        {7.0f, 0.2f, 8, -1.2f}, {2.0f, 0.0f, 4, 2.0f},  {0.0f, 2.0f, 4, -2.0f}, {0.0f, 0.0f, 0, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Ring::CircularOffset(c.index, c.position, c.count), c.offset, 1e-5f)
            << c.index << " from " << c.position << " of " << c.count;
}

TEST(RingArithmetic, SlotCountsRepeatTheElementsPastTwoRowsAndCapHugeRowCounts)
{
    // The count is the smallest multiple of the element count that reaches 2 * rows + 3. Two rows
    // need 7, so 2 elements give 8, 3 give 9 and 5 give 10; one row needs 5, which 5 elements fill
    // once. No elements give no slots.
    const struct
    {
        uint32_t elements;
        uint32_t rows;
        uint32_t slots;
    } cases[] = {{2, 2, 8}, {3, 2, 9}, {1, 2, 7}, {5, 2, 10}, {5, 1, 5}, {0, 2, 0}, {1, 0, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(Ring::SlotCount(c.elements, c.rows), c.slots) << c.elements << " elements, " << c.rows;
    // A row count from content of four billions asks for no more slots than the cap allows.
    EXPECT_EQ(Ring::SlotCount(1, 0xFFFFFFFFu), 2 * Ring::kMaxRows + 3);
}

TEST(RingArithmetic, WrappingRefusesNonFinitePositionsAndEndsForFarOnes)
{
    // One step below zero comes in at the other end: -0.2 + 5 = 4.8.
    float position = -0.2f;
    ASSERT_TRUE(Ring::WrapPosition(position, 5));
    EXPECT_NEAR(position, 4.8f, 1e-5f);
    // At this size a float does not change when 7 is subtracted, so wrapping by repeated
    // subtraction would never end.
    position = 1.0e30f;
    ASSERT_TRUE(Ring::WrapPosition(position, 7));
    EXPECT_TRUE(position >= 0.0f && position < 7.0f);
    // An empty ring has one valid position, 0, and moving there counts as success, unlike the
    // refusals below.
    position = 3.5f;
    EXPECT_TRUE(Ring::WrapPosition(position, 0));
    EXPECT_EQ(position, 0.0f);
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()})
    {
        // WrapPosition works on its argument in place, so each bad value goes in as a copy and can
        // be compared afterwards.
        float wrapped = bad;
        EXPECT_FALSE(Ring::WrapPosition(wrapped, 5));
        // A refused infinity must not come back as NaN.
        EXPECT_EQ(std::isnan(bad), std::isnan(wrapped));
    }
}

TEST(RingArithmetic, DepthPutsTheFrontOnTopAndTheRightAboveTheLeft)
{
    // Rank falls with distance from the front, and at equal distance the right side wins. This
    // gives a strict order 0, 1, -1, 2, so no two neighbours compete for the same depth.
    EXPECT_GT(Ring::DepthRank(0.0f, 8), Ring::DepthRank(1.0f, 8));
    EXPECT_GT(Ring::DepthRank(1.0f, 8), Ring::DepthRank(-1.0f, 8));
    EXPECT_GT(Ring::DepthRank(-1.0f, 8), Ring::DepthRank(2.0f, 8));
}

TEST(RingArithmetic, KeysWithoutInnerRowsHaveNoShadow)
{
    // The key list holds the front, one key for each inner row and one outer key: 2 for no rows, 4
    // for two. The same vector goes into both calls, so BuildKeys has to replace what it finds;
    // appending would give 6 the second time.
    std::vector<SRingKey> keys;
    SRingKey intro;
    Ring::BuildKeys(SRingGeometry{}, 0, keys, intro);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1].shadow, 0.0f);
    EXPECT_EQ(keys[1].alpha, 0.0f);
    EXPECT_EQ(intro.size, 0.4f);
    Ring::BuildKeys(SRingGeometry{}, 2, keys, intro);
    ASSERT_EQ(keys.size(), 4u);
    // The first row stands 50 from the centre. The click test relies on this spacing when it aims
    // at the right neighbour.
    EXPECT_NEAR(keys[1].x, 50.0f, 1e-3f);
    EXPECT_EQ(keys[1].shadow, 0.0f);
    EXPECT_NEAR(keys[3].shadow, 0.3f, 1e-6f);
    EXPECT_NEAR(keys[3].size, 0.3f, 1e-6f);
}

TEST(RingArithmetic, AQuadHitsInsideItsTurnedCornersOnly)
{
    // Unturned, a quad of 100 by 200 in the middle of 400 by 300 would span 150 to 250 across and
    // 50 to 250 down. The points test the centre, a place near a corner, and two places 10 beyond
    // an edge.
    SRingKey key;
    key.angle = 0.5f;
    const matrix4 pose = Ring::PoseMatrix(key, 1.0f);
    const auto corners = Ring::QuadCorners(Ring::QuadMatrix(pose, vec2{100.0f, 200.0f}, key, 1.0f, vec2{400.0f, 300.0f}));
    EXPECT_TRUE(Ring::QuadContains(corners, vec2{200.0f, 150.0f}));
    EXPECT_TRUE(Ring::QuadContains(corners, vec2{240.0f, 60.0f}));
    EXPECT_FALSE(Ring::QuadContains(corners, vec2{260.0f, 150.0f}));
    EXPECT_FALSE(Ring::QuadContains(corners, vec2{200.0f, 260.0f}));
}

// ---- Slots and layout ------------------------------------------------------------------------------------

TEST_F(RotorTest, ElementsFillTheRingRepeatedPastTwoRows)
{
    for (const auto& [elements, slots] : {std::pair{2, 8u}, {3, 9u}, {1, 7u}})
    {
        const auto rotor = LoadRotor(elements, 2);
        ASSERT_NE(rotor, nullptr);
        ASSERT_EQ(rotor->GetSlots().size(), slots) << elements;
        // Slots run through the elements in order and start again: with 2 elements and 8 slots the
        // last is 7 % 2 = 1, "Title 1".
        EXPECT_EQ(rotor->GetSlots()[slots - 1].element->GetTitle(),
                  "Title " + std::to_string((slots - 1) % elements));
        // Four images a slot, the over image hidden until hovered.
        EXPECT_EQ(rotor->GetDrawables().size(), 4 * slots);
        EXPECT_FALSE(rotor->GetSlots()[0].over->IsVisible());
    }
}

TEST_F(RotorTest, OffsetsFollowThePosition)
{
    // Five elements with one row fill the ring exactly once, so slot and element indices agree.
    const auto rotor = LoadRotor(5, 1);
    ASSERT_EQ(rotor->GetSlots().size(), 5u);
    rotor->SetRingPosition(4.6f);
    EXPECT_NEAR(rotor->GetSlots()[0].offset, 0.4f, 1e-5f);
    EXPECT_NEAR(rotor->GetSlots()[4].offset, -0.6f, 1e-5f);
    // The front element is drawn larger than a side one.
    const auto& front = rotor->GetSlots()[0].corners;
    // Slot 2 lies 2.4 from the front at position 4.6. Corners 0 and 3 share a vertical edge, so
    // their distance in y is the drawn height.
    const auto& side = rotor->GetSlots()[2].corners;
    EXPECT_GT(std::fabs(front[3].y - front[0].y), std::fabs(side[3].y - side[0].y));
}

TEST_F(RotorTest, NonFinitePositionsAreRefusedAndAnEmptyRingStaysAtZero)
{
    auto rotor = LoadRotor(3, 2);
    rotor->SetRingPosition(2.0f);
    // The refused value must leave the earlier position untouched, which is why the test first
    // moves away from 0.
    rotor->SetRingPosition(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(rotor->GetRingPosition(), 2.0f);

    rotor = LoadRotor(0, 2);
    ASSERT_TRUE(rotor->GetSlots().empty());
    rotor->SetRingPosition(3.5f);
    EXPECT_EQ(rotor->GetRingPosition(), 0.0f);
    // -1 means that no slot was hit.
    EXPECT_EQ(rotor->HitTestElement(vec2{200.0f, 150.0f}), -1);
    // With no slots there is nothing to turn to, so neither the next button nor a click may start
    // an animation.
    rotor->OnClickNext();
    EXPECT_FALSE(rotor->IsAnimating());
    rotor->FireClickEvents(CLICK_LEFT, vec2{200.0f, 150.0f});
    EXPECT_FALSE(rotor->IsAnimating());
}

TEST_F(RotorTest, HiddenElementsTakeNoPlace)
{
    // Of the two conditional elements, one has a condition that holds and the other has one that
    // does not.
    LoadControls(Object("Ring", "CRotor", 2, Size(400, 300) + Prop("Auto Scroll Enabled", "0"),
                        RotorElements(2) +
                            Object("Elements_Hidden", "CRotorElement", 40, Prop("Title", "Hidden"),
                                   Object("Hide Conditions_Always", "CCustomCondition", 41, "")) +
                            Object("Elements_Shown", "CRotorElement", 42, Prop("Title", "Shown"),
                                   Object("Hide Conditions_Never", "CCondition", 43, ""))));
    const auto rotor = Find<CRotor>("Ring");
    ASSERT_NE(rotor, nullptr);
    // Only an element whose every condition holds is hidden: three take part.
    ASSERT_EQ(rotor->GetSlots().size(), 9u);
    // The hidden element leaves no gap: the shown one follows directly after elements 0 and 1.
    EXPECT_EQ(rotor->GetSlots()[2].element->GetTitle(), "Shown");
}

TEST_F(RotorTest, SlotsNeverShareRenderOrdersAndTheFrontIsOnTop)
{
    const auto rotor = LoadRotor(3, 2);
    // Puts slot 1 in front, so that the test does not pass merely because slot 0 comes first.
    rotor->SetRingPosition(1.0f);
    rotor->UpdateGfx();
    std::set<uint32_t> orders;
    // The insert reports false for an order already present. All 36 images, four for each of 9
    // slots, need their own.
    for (const auto& drawable : rotor->GetDrawables())
        EXPECT_TRUE(orders.insert(drawable->GetRenderOrder()).second);
    const auto& slots = rotor->GetSlots();
    for (size_t i = 0; i < slots.size(); ++i)
    {
        if (i != 1)
        {
            // The front's image is compared with the other slots' over images, so a hovered side
            // element cannot cover the front either.
            EXPECT_GT(slots[1].image->GetRenderOrder(), slots[i].over->GetRenderOrder()) << i;
        }
    }
    // Slots 2 and 0 stand one step right and left of the front; the right one is drawn above.
    EXPECT_GT(slots[2].image->GetRenderOrder(), slots[0].image->GetRenderOrder());
}

// The editor's in-between pose turns half a step from the element in front and back to it, as the
// carousel's does, instead of jumping to the first element.
TEST_F(RotorTest, TheInBetweenPoseStaysAtTheFrontElement)
{
    const auto rotor = LoadRotor(3, 2);
    rotor->SetRingPosition(2.0f);
    // The pose is switched by reporting a change of this field, as an edit of the property would.
    const std::shared_ptr<CClassField> toggle = rotor->GetTypeInfo()->FindField("Switch between key positions");
    ASSERT_NE(toggle, nullptr);
    std::set<float> seen;
    for (int i = 0; i < 2; ++i)
    {
        rotor->OnPropertyChange(toggle.get());
        seen.insert(rotor->GetRingPosition());
    }
    // Two changes visit both poses. The set leaves open which comes first, and both values are
    // exact in a float.
    EXPECT_EQ(seen, (std::set<float>{2.0f, 2.5f}));
}

// ---- Hover -----------------------------------------------------------------------------------------------

// The over image of the element under the pointer shows, and only that one: it follows the pointer as it
// enters, moves and leaves, and a hidden rotor shows none.
TEST_F(RotorTest, OnlyTheElementUnderThePointerShowsItsOverImage)
{
    const auto rotor = LoadRotor(5, 1);
    ASSERT_EQ(rotor->GetSlots().size(), 5u);
    rotor->SetRingPosition(2.0f);
    // The mean of a slot's four corners, turned into world space for the mouse events. It reads
    // the corners at each call, so it follows the ring's current layout.
    auto centreOf = [&rotor](size_t slot)
    {
        vec2 sum{0.0f, 0.0f};
        for (const vec2& corner : rotor->GetSlots()[slot].corners)
            sum = sum + corner;
        return rotor->LocalToWorld(sum * 0.25f, true);
    };
    // Lists every slot with a visible over image, so a comparison also catches one left showing
    // after the pointer moved on.
    auto shown = [&rotor]
    {
        std::vector<size_t> slots;
        for (size_t i = 0; i < rotor->GetSlots().size(); ++i)
        {
            if (rotor->GetSlots()[i].over->IsVisible())
                slots.push_back(i);
        }
        return slots;
    };
    EXPECT_EQ(shown(), std::vector<size_t>{});
    rotor->FireMouseEnter(nullptr, centreOf(2));
    EXPECT_EQ(shown(), std::vector<size_t>{2});
    rotor->FireMouseMoveOver(centreOf(1));
    EXPECT_EQ(shown(), std::vector<size_t>{1});
    rotor->FireMouseMoveOver(centreOf(3));
    EXPECT_EQ(shown(), std::vector<size_t>{3});
    rotor->FireMouseMoveOver(rotor->LocalToWorld(vec2{1.0f, 1.0f}, true));
    EXPECT_EQ(shown(), std::vector<size_t>{}) << "a corner of the widget shows no element";
    rotor->FireMouseMoveOver(centreOf(2));
    EXPECT_EQ(shown(), std::vector<size_t>{2});
    rotor->FireMouseLeave(nullptr, centreOf(2));
    EXPECT_EQ(shown(), std::vector<size_t>{});

    rotor->SetVisible(false);
    // The hover state and what is visible are separate: the slot remembers the pointer, while its
    // image stays invisible along with its parent.
    rotor->FireMouseEnter(nullptr, centreOf(2));
    EXPECT_EQ(shown(), std::vector<size_t>{});
    EXPECT_TRUE(rotor->GetSlots()[2].overShown) << "hovered, though hidden with the rotor";
}

// ---- Dragging --------------------------------------------------------------------------------------------

TEST_F(RotorTest, DraggingTheWidthTurnsFourElementsEitherWay)
{
    // The width of 400 stands for four elements, so 100 units of drag turn the ring by one.
    const auto rotor = LoadRotor(5, 2);
    ASSERT_EQ(rotor->GetSlots().size(), 10u);
    SDragGestureEventInfo start = RotorDrag(300.0f, 0.0f);
    rotor->DragStart(start);
    g_RotorNowMs += 16;
    SDragGestureEventInfo left = RotorDrag(-100.0f, -400.0f);
    rotor->DragUpdate(left);
    // Dragging left moves forward: 0 + 400 / 100 = 4.
    EXPECT_NEAR(rotor->GetRingPosition(), 4.0f, 1e-4f);
    g_RotorNowMs += 16;
    SDragGestureEventInfo right = RotorDrag(700.0f, 800.0f);
    rotor->DragUpdate(right);
    // 4 - 800 / 100 = -4, which wraps to 6. The position runs over the 10 slots, not the 5
    // elements.
    EXPECT_NEAR(rotor->GetRingPosition(), 6.0f, 1e-4f);
}

TEST_F(RotorTest, AReleaseFlingsByWholeElementsOrSnaps)
{
    const struct
    {
        float dx;
        uint32_t ms;
        uint8_t kind;
        float target;
    } cases[] = {
        {-50.0f, 10, CRotor::ANIM_FLING, 2.0f},   // -5000 per second: two elements on
        {-10.0f, 10, CRotor::ANIM_SNAP, 0.0f},    // -1000: back to the nearest
        {30.0f, 10, CRotor::ANIM_FLING, -2.0f},   // 3000 the other way: one element back
    };
    for (const auto& c : cases)
    {
        const auto rotor = LoadRotor(5, 2);
        SDragGestureEventInfo start = RotorDrag(200.0f, 0.0f);
        rotor->DragStart(start);
        // The time between the two samples, which sets the velocity: -50 in 10 ms is -5000 per
        // second.
        g_RotorNowMs += c.ms;
        SDragGestureEventInfo move = RotorDrag(200.0f + c.dx, c.dx);
        rotor->DragUpdate(move);
        EXPECT_NEAR(rotor->GetDragVelocity(), c.dx * 1000.0f / static_cast<float>(c.ms), 1e-2f);
        // Read before DragEnd, because the fling target counts from the place of release.
        const float released = rotor->GetRingPosition();
        rotor->DragEnd(move);
        ASSERT_TRUE(rotor->IsAnimating()) << c.dx;
        EXPECT_EQ(rotor->GetAnimationKind(), c.kind) << c.dx;
        if (c.kind == CRotor::ANIM_FLING)
        {
            // Released at 0.5, the left fling goes to 0 + 2 = 2. The right one is released at
            // -0.3, wrapped to 9.7, and goes to 9 - 1 = 8, the same place as -2 round ten slots.
            EXPECT_EQ(rotor->GetAnimationTarget(), std::trunc(released) + (c.dx < 0.0f ? 2.0f : -1.0f)) << c.dx;
        }
        else
        {
            EXPECT_EQ(rotor->GetAnimationTarget(), c.target);
        }
        Run(1.0f);
        EXPECT_FALSE(rotor->IsAnimating());
        const float n = 10.0f;
        // A target may lie outside the ring while the settled position may not. Adding the slot
        // count first keeps fmod from returning a negative result.
        const float expected = std::fmod(rotor->GetAnimationTarget() + n, n);
        EXPECT_NEAR(rotor->GetRingPosition(), expected, 1e-4f) << c.dx;
    }
}

// The clock does not advance between start and update. The elapsed time is 0, and the velocity has
// to stay finite instead of being divided by it.
TEST_F(RotorTest, TwoSamplesInOneMillisecondGiveTheMovementAsVelocity)
{
    const auto rotor = LoadRotor(3, 2);
    SDragGestureEventInfo start = RotorDrag(200.0f, 0.0f);
    rotor->DragStart(start);
    SDragGestureEventInfo move = RotorDrag(215.0f, 15.0f);
    rotor->DragUpdate(move);
    EXPECT_NEAR(rotor->GetDragVelocity(), 15.0f, 1e-4f);
}

TEST_F(RotorTest, ADragOnARotorWithoutWidthLeavesThePosition)
{
    // Drag distance is measured against the width, so a width of 0 has no meaningful turn; the
    // position must stay at exactly 1 and not become infinite or NaN.
    const auto rotor = LoadRotor(3, 2, Prop("|General|Graphics.Width", "0"));
    rotor->SetRingPosition(1.0f);
    SDragGestureEventInfo start = RotorDrag(0.0f, 0.0f);
    rotor->DragStart(start);
    SDragGestureEventInfo move = RotorDrag(-20.0f, -20.0f);
    rotor->DragUpdate(move);
    EXPECT_EQ(rotor->GetRingPosition(), 1.0f);
}

// ---- Clicks, labels and auto scroll ----------------------------------------------------------------------

TEST_F(RotorTest, AClickOnTheFrontFiresItsActionsAndOnASideElementTurnsToIt)
{
    const auto rotor = LoadRotor(3, 2);
    const auto front = Find<CRotorElement>("Elements_0");
    Hear(front, "OnElementClick");
    // The middle of the 400 by 300 widget, where the front element stands. The click must fire
    // once, though element 0 fills several slots.
    rotor->FireClickEvents(CLICK_LEFT, vec2{200.0f, 150.0f});
    EXPECT_EQ(JournalWith("action OnElementClick").size(), 1u);
    EXPECT_FALSE(rotor->IsAnimating());

    // The right neighbour stands 50 to the right, smaller: its right part is not covered by the front.
    rotor->FireClickEvents(CLICK_LEFT, vec2{280.0f, 150.0f});
    ASSERT_TRUE(rotor->IsAnimating());
    EXPECT_EQ(rotor->GetAnimationTarget(), 1.0f);
    Run(0.5f);
    EXPECT_NEAR(rotor->GetRingPosition(), 1.0f, 1e-4f);
    // A right click does not turn the ring.
    rotor->FireClickEvents(CLICK_RIGHT, vec2{280.0f, 150.0f});
    EXPECT_FALSE(rotor->IsAnimating());
}

TEST_F(RotorTest, LabelsShowTheFrontElementOnceTheRingSettles)
{
    // The references 8 and 9 match the numbers of the sibling label and widget, which the rotor
    // finds outside its own children.
    const auto rotor = LoadRotor(3, 2, Prop("Title Label", RotorRef(8)) + Prop("Next Element Widget", RotorRef(9)),
                                 Object("Title", "CDynamicLabel", 8, Prop("Font Name", "label")) +
                                     Object("Next", "CWidget", 9, Size(50, 50)));
    const auto title = Find<CDynamicLabel>("Title");
    ASSERT_NE(title, nullptr);
    // The label is filled on loading, before any turn has taken place.
    EXPECT_EQ(title->GetText(), "Title 0");
    // The click goes to the separate widget, not to the rotor, and still turns the ring one
    // element on.
    Find<CWidget>("Next")->FireClickEvents(CLICK_LEFT, vec2{10.0f, 10.0f});
    ASSERT_TRUE(rotor->IsAnimating());
    // Faded out (0.1 s) while the ring turns (0.3 s).
    Run(0.2f);
    EXPECT_TRUE(rotor->IsAnimating());
    EXPECT_FALSE(title->IsVisible());
    Run(0.5f);
    EXPECT_FALSE(rotor->IsAnimating());
    EXPECT_EQ(title->GetText(), "Title 1");
    EXPECT_TRUE(title->IsVisible());
}

TEST_F(RotorTest, AnUntouchedRotorTurnsByItselfAfterTheDelay)
{
    const auto rotor = LoadRotor(3, 2, Prop("Auto Scroll Enabled", "1"));
    // The wait ends between 4.9 and 5.1 seconds. It builds up from frame time, since the tick
    // source does not move here.
    Run(4.9f);
    EXPECT_FALSE(rotor->IsAnimating());
    Run(0.2f);
    ASSERT_TRUE(rotor->IsAnimating());
    EXPECT_EQ(rotor->GetAnimationTarget(), 1.0f);
}

TEST_F(RotorTest, TheOpeningActionGrowsElementsFromTheCentre)
{
    const auto rotor = LoadRotor(3, 2);
    const auto action = hierarchy->CreateObject<CInvokeRotorStartingAnimAction>("Opening", rotor);
    ASSERT_NE(action, nullptr);
    // Being created under the rotor is not enough: without a target the action reports failure.
    EXPECT_FALSE(action->FireAction());
    action->SetTarget(rotor);
    // Taken before the animation starts, as the measure for both the opening size and the final
    // one.
    const float settledWidth = rotor->GetSlots()[0].corners[1].x - rotor->GetSlots()[0].corners[0].x;
    EXPECT_TRUE(action->FireAction());
    ASSERT_TRUE(rotor->IsAnimating());
    EXPECT_EQ(rotor->GetAnimationKind(), CRotor::ANIM_OPENING);
    Frame(0.05f);
    // Early in the opening the front element has 0.4 of its settled width, the size of the intro
    // key; the tolerance of 0.5 leaves room for growth that has already begun.
    EXPECT_NEAR(rotor->GetSlots()[0].corners[1].x - rotor->GetSlots()[0].corners[0].x, settledWidth * 0.4f, 0.5f);
    Run(0.6f);
    EXPECT_FALSE(rotor->IsAnimating());
    EXPECT_NEAR(rotor->GetSlots()[0].corners[1].x - rotor->GetSlots()[0].corners[0].x, settledWidth, 1e-3f);
}
} // namespace Tovra::Test

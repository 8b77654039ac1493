// The linked sliders: a drag along the rail and past its ends, linked and reverse-linked sliders moving
// with it and coming back in at the other end, the place events, the solution at the drop or at once, one
// slider held at a time, clicks and the catcher, hints, a saved game's positions, the editing aid, and a
// pause or a removal in the middle of the player's touch.

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/InteractiveObjects/CInteractiveLinkedSliders.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// These are the event lists a slider tells its changes through. Their shared beginnings let a test
// pick a group by prefix: "actions OnSlider" matches the pick-up and the drop but not the place
// events.
const std::vector<std::string> kSliderLists = {"OnCorrectPosition", "OnIncorrectPosition", "OnSliderPickedUp",
                                               "OnSliderDropped"};

// A container at (100, 100) with sliders on vertical rails from (x, 0) to (x, 100) of its frame.
struct SSliders
{
    SSliders()
    {
        // The offset keeps the two coordinate frames apart. A slider at (0, 50) on its rail stands
        // at (100, 150) in the scene, so mixing up local and absolute positions shows as an error
        // of 100.
        m_Container->SetPosition(vec2{100.0f, 100.0f});
        h.Hear(m_Container, {"OnStart", "OnFinished", "OnShowHint"});
    }

    // Start and correct are fractions of the rail. With rails 100 long, 0.25 means y 25, and a
    // drag of 10 changes the progress by 0.1. Without a parent the slider goes into the container.
    std::shared_ptr<CInteractiveLinkedSlider> Add(const std::string& name, float x, float start, float correct,
                                                  const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        auto slider = h.Make<CInteractiveLinkedSlider>(name, parent ? parent : m_Container);
        slider->SetRail(vec2{x, 0.0f}, vec2{x, 100.0f});
        slider->SetProgresses(start, correct);
        slider->SetTolerance(5.0f);
        h.HearLists(slider, kSliderLists);
        return slider;
    }

    // The launch puts the sliders at their starts, so tests drag only after it. Clearing the
    // journal removes what the launch told, such as the container's start event.
    void Launch()
    {
        m_Container->LaunchGame();
        MinigameJournal().clear();
    }

    // Picks the slider up where it stands, then moves the pointer down by each step in turn.
    void Drag(const std::shared_ptr<CInteractiveLinkedSlider>& slider, std::initializer_list<float> steps,
              bool drop = true)
    {
        // Gesture positions are absolute, hence the slider's absolute position here, while
        // ExpectAt compares positions in the container's frame.
        SDragGestureEventInfo record;
        record.position = slider->GetPositionAbsolute();
        slider->DragStart(record);
        EXPECT_EQ(record.layer, CInteractiveLinkedSlider::kDragRenderGroup);
        // An update without any movement comes first, so that the steps that follow are measured
        // from the point of the pick-up.
        slider->DragUpdate(record);
        for (float step : steps)
        {
            // The steps add up: from y 50, the steps 10 and 20 lead through 60 to 80. Each one is
            // an update of its own, so events between the steps can be seen too.
            record.position = record.position + vec2{0.0f, step};
            slider->DragUpdate(record);
        }
        if (drop)
            slider->DragEnd(record);
        // The last record is kept so that a test that did not drop can go on with the same
        // gesture, or end it, from where the pointer was.
        m_Last = record;
    }

    // The world has to be declared before the container, whose initializer uses it.
    SMinigameWorld h;
    std::shared_ptr<CInteractiveLinkedSlidersContainer> m_Container =
        h.Make<CInteractiveLinkedSlidersContainer>("Sliders");
    SDragGestureEventInfo m_Last;
};

// The positions are in the container's frame and are compared with a small margin, since they come
// out of float arithmetic along the rail. The slider's name tells which one failed.
void ExpectAt(const std::shared_ptr<CInteractiveLinkedSlider>& slider, float x, float y)
{
    EXPECT_NEAR(slider->GetPosition().x, x, 1e-3f) << slider->GetName();
    EXPECT_NEAR(slider->GetPosition().y, y, 1e-3f) << slider->GetName();
}
} // namespace

TEST(LinkedSliders, TheLaunchPlacesTheSlidersAtTheirStartsOnce)
{
    SSliders world;
    auto slider = world.Add("A", 0.0f, 0.25f, 1.0f);
    // The correct slide is the signed part of the rail still to be travelled. It is set
    // independently of the start and correct fractions, and the launch leaves it as it is.
    slider->SetCorrectSlide(0.75f);
    world.Launch();
    ExpectAt(slider, 0.0f, 25.0f);
    EXPECT_FLOAT_EQ(slider->GetSolutionProgress(), 0.75f);
    // The launch itself sets this flag, not just a load. It marks the sliders as placed, which is
    // what keeps a saved game's positions from being replaced by the starts.
    EXPECT_TRUE(world.m_Container->IsLoadedFromSave());
    EXPECT_EQ(world.m_Container->GetSliders().size(), 1u);
}

TEST(LinkedSliders, ADragFollowsTheRailAndPastAnEndPinsTheSliderAndHidesThatEndsPanel)
{
    SSliders world;
    auto top = world.h.Make<CPanel>("Top", world.m_Container);
    auto bottom = world.h.Make<CPanel>("Bottom", world.m_Container);
    auto slider = world.Add("A", 0.0f, 0.5f, 1.0f);
    slider->SetTexturePanels(top, bottom);
    world.Launch();
    // Both panels are hidden first, so that finding them visible in the middle of the rail proves
    // that the drag shows them.
    top->SetVisible(false);
    bottom->SetVisible(false);

    world.Drag(slider, {10.0f, 20.0f}, false);
    ExpectAt(slider, 0.0f, 80.0f);
    EXPECT_TRUE(top->IsVisibleLocal());
    EXPECT_TRUE(bottom->IsVisibleLocal());
    EXPECT_TRUE(slider->IsHeld());
    // The remaining slide began at 0, and moving down by 30 of 100 takes 0.3 from it. A negative
    // value means the slider has to go back up.
    EXPECT_FLOAT_EQ(slider->GetSolutionProgress(), -0.3f) << "moved down the rail by 0.3";

    SDragGestureEventInfo record = world.m_Last;
    // The pointer is now at 120 on a rail that ends at 100, so the slider stops at the end while
    // the pointer goes on.
    record.position = record.position + vec2{0.0f, 40.0f};
    slider->DragUpdate(record);
    ExpectAt(slider, 0.0f, 100.0f);
    EXPECT_TRUE(top->IsVisibleLocal());
    EXPECT_FALSE(bottom->IsVisibleLocal()) << "pinned at Bottom";

    // From 120 the pointer goes to -30, beyond the other end. The bottom panel's state must give
    // way to the top's within a single update.
    record.position = record.position + vec2{0.0f, -150.0f};
    slider->DragUpdate(record);
    ExpectAt(slider, 0.0f, 0.0f);
    EXPECT_FALSE(top->IsVisibleLocal()) << "pinned at Top";

    // The drop hides both panels, including the one at the end the slider is not pinned to.
    slider->DragEnd(record);
    EXPECT_FALSE(slider->IsHeld());
    EXPECT_FALSE(top->IsVisibleLocal());
    EXPECT_FALSE(bottom->IsVisibleLocal());
    EXPECT_EQ(JournalLines("actions OnSlider"),
              (std::vector<std::string>{"actions OnSliderPickedUp", "actions OnSliderDropped"}));
}

TEST(LinkedSliders, LinkedSlidersComeBackInAtTheOtherEndAndReverseLinkedOnesMoveTheOtherWay)
{
    SSliders world;
    auto a = world.Add("A", 0.0f, 0.5f, 1.0f);
    auto b = world.Add("B", 20.0f, 0.9f, 1.0f);
    auto c = world.Add("C", 40.0f, 0.5f, 1.0f);
    a->AddLinkedSlider(b, false);
    a->AddLinkedSlider(c, true);
    // This link would show if moves were passed on: b moves with a, so c would be moved a second
    // time. The expected positions of c contain a's move alone.
    b->AddLinkedSlider(c, false);
    world.Launch();
    const float before = b->GetSolutionProgress();

    // b goes from 90 to 120, which is 20 past the end, and so comes in again at 20. c runs the
    // other way, from 50 down to 20.
    world.Drag(a, {30.0f});
    ExpectAt(a, 0.0f, 80.0f);
    ExpectAt(b, 20.0f, 20.0f);
    ExpectAt(c, 40.0f, 20.0f);

    // Backwards the same holds at the top: b goes from 20 to -40 and comes in at 60. c, reversed,
    // goes up from 20 to 80.
    world.Drag(a, {-60.0f});
    ExpectAt(a, 0.0f, 20.0f);
    ExpectAt(b, 20.0f, 60.0f);
    ExpectAt(c, 40.0f, 80.0f); // a linked slider passes nothing on
    // b has ended 30 away from its start, yet its remaining slide is unchanged. Being moved
    // through a link does not count towards it.
    EXPECT_FLOAT_EQ(b->GetSolutionProgress(), before);
}

TEST(LinkedSliders, TheToleranceIsADistanceInAnyDirectionItsEdgeIncluded)
{
    // The offsets (3, 4) have a length of exactly 5, so they tell a true distance from a test of
    // each axis. A tolerance of 0 accepts the exact point alone, and a negative one accepts
    // nothing.
    const struct
    {
        float tolerance;
        vec2 offset;
        bool inPlace;
    } cases[] = {
        {5.0f, {0.0f, 5.0f}, true},   {5.0f, {0.0f, -5.0f}, true}, {5.0f, {3.0f, 4.0f}, true},
        {5.0f, {0.0f, 5.01f}, false}, {5.0f, {3.0f, 4.01f}, false}, {0.0f, {0.0f, 0.0f}, true},
        {0.0f, {0.0f, 0.001f}, false}, {-1.0f, {0.0f, 0.0f}, false},
    };
    for (const auto& c : cases)
    {
        SSliders world;
        auto slider = world.Add("A", 0.0f, 0.5f, 0.4f);
        slider->SetTolerance(c.tolerance);
        // The slider is put there directly, without a launch or a drag: the test of the place
        // depends on the current position and not on how it was reached.
        slider->SetPosition(slider->PointAt(0.4f) + c.offset);
        EXPECT_EQ(slider->IsInCorrectPosition(), c.inPlace)
            << c.tolerance << " at " << c.offset.x << ", " << c.offset.y;
    }
}

// A linked slider's move starts from where it stands on the rail it has now, not from where its last move
// left it: a slider put elsewhere (by the editor, a script, a loaded game) or given another rail.
TEST(LinkedSliders, ALinkedMoveStartsFromThePositionAndRailTheSliderHasNow)
{
    SSliders world;
    auto a = world.Add("A", 0.0f, 0.5f, 1.0f);
    auto b = world.Add("B", 20.0f, 0.5f, 1.0f);
    a->AddLinkedSlider(b, false);
    world.Launch();
    world.Drag(a, {10.0f});
    ExpectAt(b, 20.0f, 60.0f);

    // Had the link remembered its last result of 60, the next drag would give 70. Counting from
    // the new position gives 30.
    b->SetPosition(vec2{20.0f, 20.0f});
    world.Drag(a, {10.0f});
    ExpectAt(b, 20.0f, 30.0f);

    // The same top, twice the length: 10 along the new rail is a twentieth of it.
    b->SetRail(vec2{20.0f, 0.0f}, vec2{20.0f, 200.0f});
    // b stands at 30 of 200, a progress of 0.15. The move of 10 adds 0.05, and 0.2 of the new rail
    // is y 40. The distance is what the link hands over, not the fraction.
    world.Drag(a, {10.0f});
    ExpectAt(b, 20.0f, 40.0f);
    EXPECT_NEAR(b->GetProgress(), 0.2f, 1e-5f);
    EXPECT_NEAR(b->GetRailLength(), 200.0f, 1e-4f);

    // A rail moved sideways: the slider's progress is its distance from the new top.
    b->SetRail(vec2{20.0f, 40.0f}, vec2{20.0f, 140.0f});
    // The slider has not moved from y 40, but the rail's top is there now, so the same position
    // reads as progress 0.
    EXPECT_NEAR(b->GetProgress(), 0.0f, 1e-5f);
    world.Drag(a, {10.0f});
    ExpectAt(b, 20.0f, 50.0f);
}

// The links are followed to the sliders they name at each move: one destroyed in the middle of a drag (while
// something still holds it) is passed over from then on, one added between drags is moved.
TEST(LinkedSliders, LinksFollowTheSlidersTheyNameAtEachMove)
{
    SSliders world;
    auto a = world.Add("A", 0.0f, 0.5f, 1.0f);
    auto b = world.Add("B", 20.0f, 0.5f, 1.0f);
    auto c = world.Add("C", 40.0f, 0.5f, 1.0f);
    auto d = world.Add("D", 60.0f, 0.5f, 1.0f);
    a->AddLinkedSlider(b, false);
    a->AddLinkedSlider(c, true);
    world.Launch();
    world.Drag(a, {10.0f}, false);
    ExpectAt(b, 20.0f, 60.0f);
    ExpectAt(c, 40.0f, 40.0f);

    {
        // The captured log keeps the messages of the removal out of the test's output.
        CCapturedLog quiet;
        // The test's own pointer still holds b, so the object lives on after its removal from the
        // hierarchy. The link must therefore go by the removal and not just by whether the object
        // still exists.
        world.h->DestroyObject(b);
        SDragGestureEventInfo record = world.m_Last;
        record.position = record.position + vec2{0.0f, 10.0f};
        a->DragUpdate(record);
        a->DragEnd(record);
    }
    // b stays at 60 where the first step left it, while c, linked after it, has gone on from 40 to
    // 30.
    ExpectAt(b, 20.0f, 60.0f);
    ExpectAt(c, 40.0f, 30.0f);

    a->AddLinkedSlider(d, false);
    // a goes from 70 back to 50. c, reversed, rises from 30 to 50, and the newly linked d goes
    // from 50 to 30.
    world.Drag(a, {-20.0f});
    ExpectAt(c, 40.0f, 50.0f);
    ExpectAt(d, 60.0f, 30.0f);
}

// Content that takes its own slider away when the slider comes into place.
class CTakeSliderAwayAction : public CActionLogic
{
    TV_RTTI_CLASS(CTakeSliderAwayAction, CActionLogic)

protected:
    // The action writes to the journal before it destroys its parent. The local pointer keeps the
    // slider alive until the function returns, and a missing parent is tolerated.
    bool DoFireAction() override
    {
        MinigameJournal().push_back("take away " + GetCurrentFiringEvent());
        std::shared_ptr<CHierarchyObject> slider = GetParent();
        if (slider)
            slider->GetHierarchy()->DestroyObject(slider);
        return true;
    }
};
TV_RTTI_IMPLEMENT(CTakeSliderAwayAction, 0)
bool CTakeSliderAwayAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A linked slider whose place event takes it away in the middle of a move: the move goes on to the sliders
// after it, the one taken away is never moved again, and a drag that moves no slider at all still plays.
TEST(LinkedSliders, ALinkedSliderTakenAwayByItsOwnEventIsPassedOverFromThen)
{
    SSliders world;
    auto a = world.Add("A", 0.0f, 0.5f, 1.0f);
    auto b = world.Add("B", 20.0f, 0.5f, 0.6f);
    auto c = world.Add("C", 40.0f, 0.5f, 1.0f);
    // The action is a child of b and its name begins with the event that fires it. b goes from 50
    // to its correct point 60 in the first step, so it is destroyed while a's move is still
    // running through the links.
    world.h.Make<CTakeSliderAwayAction>("OnCorrectPosition_TakeAway", b);
    a->AddLinkedSlider(b, false);
    a->AddLinkedSlider(c, false);
    // With this on, the solution is also tested during the moves, that is, while one of the
    // container's sliders has just disappeared.
    world.m_Container->SetCheckSolutionEveryFrame(true);
    world.Launch();
    std::weak_ptr<CInteractiveLinkedSlider> gone = b;
    // The test gives up its own pointer, so the weak one expires only if neither the link nor the
    // container keeps the destroyed slider alive.
    b.reset();
    {
        CCapturedLog quiet;
        world.Drag(a, {10.0f, 10.0f});
    }
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(JournalLines("take away"), (std::vector<std::string>{"take away OnCorrectPosition"}));
    // c is linked after b and gets both steps in full, 50 to 60 to 70. Losing b in the first step
    // must not cut the loop short.
    ExpectAt(c, 40.0f, 70.0f);
    ExpectAt(a, 0.0f, 70.0f);
    {
        CCapturedLog quiet;
        world.Drag(a, {-30.0f});
    }
    ExpectAt(c, 40.0f, 40.0f);
    EXPECT_FALSE(world.m_Container->IsFinished());
}

TEST(LinkedSliders, ThePlaceEventsComeOncePerChange)
{
    SSliders world;
    auto slider = world.Add("A", 0.0f, 0.5f, 0.8f);
    world.Launch();
    CCapturedLog log;
    // The correct point is 80 with a tolerance of 5. The steps lead to 78, 79 and 80, all inside
    // it, so the event comes with the first and not again.
    world.Drag(slider, {28.0f, 1.0f, 1.0f}, false);
    EXPECT_TRUE(slider->IsInPlace());
    EXPECT_EQ(log.CountLine("OnCorrectPosition"), 1);
    EXPECT_EQ(JournalLines("actions OnCorrect"), (std::vector<std::string>{"actions OnCorrectPosition"}));
    SDragGestureEventInfo record = world.m_Last;
    // The slider goes to 90 and then 91, both outside, and so leaves its place just once. The
    // captured log is counted as well because the event's name is also written there.
    record.position = record.position + vec2{0.0f, 10.0f};
    slider->DragUpdate(record);
    record.position = record.position + vec2{0.0f, 1.0f};
    slider->DragUpdate(record);
    EXPECT_EQ(log.CountLine("OnIncorrectPosition"), 1);
    EXPECT_EQ(JournalLines("actions OnIncorrect"), (std::vector<std::string>{"actions OnIncorrectPosition"}));
    slider->DragEnd(record);
}

TEST(LinkedSliders, ALinkedMoveThatSolvesFinishesAtTheNextDropUnlessEveryTestChecks)
{
    for (bool everyFrame : {false, true})
    {
        SCOPED_TRACE(everyFrame ? "every test" : "at the drop");
        SSliders world;
        auto a = world.Add("A", 0.0f, 0.5f, 0.8f);
        auto b = world.Add("B", 20.0f, 0.2f, 0.5f);
        a->AddLinkedSlider(b, false);
        world.m_Container->SetCheckSolutionEveryFrame(everyFrame);
        world.Launch();
        // One move solves both: a goes from 50 to 80 and b from 20 to 50, each its correct point.
        // The slider is still held, so only the setting decides whether the puzzle is finished
        // already.
        world.Drag(a, {30.0f}, false);
        EXPECT_EQ(world.m_Container->IsFinished(), everyFrame);
        a->DragEnd(world.m_Last);
        EXPECT_TRUE(world.m_Container->IsFinished());
        // The drag has to release the container in both cases, even when the puzzle was finished
        // before the drop arrived.
        EXPECT_TRUE(world.m_Container->IsFree());
        const std::vector<std::string> finishAndDrop = JournalLines("actions On");
        if (everyFrame)
        {
            EXPECT_EQ(std::count(finishAndDrop.begin(), finishAndDrop.end(), "actions OnSliderDropped"), 0)
                << "finished before the drop, which then tells nothing";
        }
        else
        {
            const auto finished = std::find(finishAndDrop.begin(), finishAndDrop.end(), "actions OnFinished");
            const auto dropped = std::find(finishAndDrop.begin(), finishAndDrop.end(), "actions OnSliderDropped");
            ASSERT_NE(finished, finishAndDrop.end());
            ASSERT_NE(dropped, finishAndDrop.end());
            // Both positions point into the same vector, so comparing them compares the order in
            // which the events were told.
            EXPECT_LT(finished, dropped) << "the drop that solves finishes before it tells of itself";
        }
    }
}

TEST(LinkedSliders, OnlyOneSliderIsHeldAtATime)
{
    SSliders world;
    auto a = world.Add("A", 0.0f, 0.5f, 1.0f);
    auto b = world.Add("B", 20.0f, 0.5f, 1.0f);
    world.Launch();
    world.Drag(a, {10.0f}, false);
    SDragGestureEventInfo other;
    other.position = b->GetPositionAbsolute();
    // The container is taken by a, so this start is refused: b is not held, tells no pick-up, and
    // the update after it leaves b at 50.
    b->DragStart(other);
    EXPECT_FALSE(b->IsHeld());
    other.position = other.position + vec2{0.0f, 20.0f};
    b->DragUpdate(other);
    ExpectAt(b, 20.0f, 50.0f);
    EXPECT_EQ(JournalLines("actions OnSliderPickedUp").size(), 1u);
    a->DragEnd(world.m_Last);
    b->DragStart(other);
    EXPECT_TRUE(b->IsHeld());
}

TEST(LinkedSliders, APauseInTheMiddleOfADragStillGivesTheContainerBackAtTheDrop)
{
    SSliders world;
    auto a = world.Add("A", 0.0f, 0.5f, 1.0f);
    auto b = world.Add("B", 20.0f, 0.5f, 1.0f);
    world.Launch();
    world.Drag(a, {10.0f}, false);
    world.m_Container->PauseGame();
    // The drop has two duties, giving the container back and telling its event. A pause suppresses
    // the second but not the first, or no slider could be picked up after the resume.
    a->DragEnd(world.m_Last);
    EXPECT_FALSE(a->IsHeld());
    EXPECT_TRUE(world.m_Container->IsFree());
    EXPECT_TRUE(JournalLines("actions OnSliderDropped").empty()) << "a paused puzzle tells nothing";
    world.m_Container->LaunchGame();
    SDragGestureEventInfo record;
    record.position = b->GetPositionAbsolute();
    b->DragStart(record);
    EXPECT_TRUE(b->IsHeld());
}

TEST(LinkedSliders, AClickMovesTheSliderToTheClicksHeightAndTheWholeDistanceCounts)
{
    SSliders world;
    auto a = world.Add("A", 0.0f, 0.5f, 1.0f);
    auto b = world.Add("B", 20.0f, 0.1f, 1.0f);
    a->AddLinkedSlider(b, false);
    auto catcher = world.h.Make<CInteractiveLinkedSliderCatcher>("Catcher", world.m_Container);
    // The catcher is an object of its own that hands its clicks to the slider it is connected to,
    // so that slider can be moved by clicking somewhere else.
    catcher->SetConnectedSlider(b);
    a->FireClickEvents(CLICK_LEFT, vec2{100.0f, 130.0f});
    ExpectAt(a, 0.0f, 0.0f); // not launched, not placed

    world.Launch();
    // Height 230 is 130 in the container's frame, 80 below the slider at 50. The slider can go
    // only 50 of it, but the count and the link get all 80: b goes from 10 to 90. The click's x
    // plays no part.
    a->FireClickEvents(CLICK_LEFT, vec2{130.0f, 230.0f});
    ExpectAt(a, 0.0f, 100.0f); // below Bottom: at Bottom
    EXPECT_FLOAT_EQ(a->GetSolutionProgress(), -0.8f) << "the whole 80 of the click";
    ExpectAt(b, 20.0f, 90.0f); // moved by the whole 80 too

    // Height 140 is 40 in the container's frame, and b goes there. It has no links of its own, so
    // nothing else moves.
    catcher->FireClickEvents(CLICK_LEFT, vec2{0.0f, 140.0f});
    ExpectAt(b, 20.0f, 40.0f);
}

TEST(LinkedSliders, HintsPointAlongTheRemainingMoveAndPassOverShortOnes)
{
    SSliders world;
    auto hints = world.h.Make<CHintSystem>("Hints");
    hints->OnLoad();
    auto a = world.Add("A", 0.0f, 0.5f, 0.8f);
    // The hint is the remaining slide times the rail's length: 0.3 of 100 gives 30 downwards. For
    // b, 0.02 gives 2, less than the tolerance of 5, and the hint becomes zero.
    a->SetCorrectSlide(0.3f);
    auto b = world.Add("B", 20.0f, 0.5f, 0.9f);
    b->SetCorrectSlide(0.02f);
    world.Launch();
    EXPECT_TRUE(world.m_Container->IsHintAvailable());
    CCapturedLog log;
    const vec2 hint = a->GetSolutionHint();
    EXPECT_NEAR(hint.y, 30.0f, 1e-3f);
    EXPECT_TRUE(log.Has("Interactive sliders hint 0.000000 30.0000")) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(b->GetSolutionHint(), (vec2{0.0f, 0.0f})) << "2 pixels: under the tolerance";
    EXPECT_TRUE(log.HasLine("Interactive sliders hint 0.000000 0.000000"));

    // The hint is asked for several times because a is the one slider worth showing. Whichever way
    // a slider is picked, each round must give the same path, from a's absolute position to 30
    // below it.
    for (int round = 0; round < 4; ++round)
    {
        MinigameJournal().clear();
        world.m_Container->ShowHint();
        EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnShowHint"}));
        ASSERT_EQ(hints->GetLastHintPath().size(), 2u);
        EXPECT_EQ(hints->GetLastHintPath()[0], (vec2{100.0f, 150.0f}));
        EXPECT_NEAR(hints->GetLastHintPath()[1].y, 180.0f, 1e-3f);
    }
    EXPECT_EQ(hints->GetHintPathCount(), 4);

    // The skip leaves no slide to be made, so hints become unavailable, and asking for one anyway
    // must not add a path.
    world.m_Container->SkipToSolution();
    EXPECT_FALSE(world.m_Container->IsHintAvailable());
    world.m_Container->ShowHint();
    EXPECT_EQ(hints->GetHintPathCount(), 4) << "nothing left to show";
}

TEST(LinkedSliders, ASavedGameKeepsTheSlidersWhereTheyWere)
{
    std::string saved;
    {
        SSliders world;
        auto a = world.Add("A", 0.0f, 0.5f, 1.0f);
        world.Launch();
        world.Drag(a, {20.0f});
        ExpectAt(a, 0.0f, 70.0f);
        std::shared_ptr<IStream> stream = MemoryStream::Create("save");
        world.h->SaveXmlToStream(StreamWriter::Create(stream, false));
        // The length is taken from the stream, so the text is copied whole without relying on a
        // terminating zero.
        saved.assign(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
    }
    SMinigameWorld loaded;
    loaded->LoadHierarchyFromNode(ParseXmlText(saved), true, nullptr);
    auto container = FindObjectNamed<CInteractiveLinkedSlidersContainer>(*loaded.m_Hierarchy, "Sliders");
    auto a = FindObjectNamed<CInteractiveLinkedSlider>(*loaded.m_Hierarchy, "A");
    ASSERT_NE(container, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(container->IsLoadedFromSave());
    // Entering the location after the load would put a at its start, y 50, if the saved flag did
    // not say that the sliders are already placed.
    container->EnterLocation();
    ExpectAt(a, 0.0f, 70.0f);
    EXPECT_EQ(container->GetSliders().size(), 1u);
}

TEST(LinkedSliders, InADataOnlyHierarchyTheSliderDrawsItsRailAndCrosses)
{
    SMinigameHierarchy h(true);
    auto renderer = std::make_shared<CLineRenderer>();
    // The recording renderer takes the place of the scene's renderer for as long as this scope
    // lives. It is set before the slider is made, so drawing can reach no other one.
    CSceneServiceScope<std::shared_ptr<IGfxRenderer>> scope(SceneServices().m_Renderer, renderer);
    auto container = h.Make<CInteractiveLinkedSlidersContainer>("Sliders");
    container->SetPosition(vec2{100.0f, 100.0f});
    auto slider = h.Make<CInteractiveLinkedSlider>("A", container);
    slider->SetRail(vec2{0.0f, 0.0f}, vec2{0.0f, 100.0f});
    slider->SetProgresses(0.2f, 0.8f);
    slider->SetTolerance(10.0f);
    // Lines drawn while the slider was being set up are dropped, so that the count covers a single
    // refresh.
    renderer->m_Lines.clear();
    slider->RefreshRenderState();
    const std::vector<SDebugLine>& lines = renderer->m_Lines;
    // The count is asserted because the checks below index the list up to 7.
    ASSERT_EQ(lines.size(), 8u);
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    // The rail at x 100 is drawn as two parallel lines, 5 to either side of it, in absolute
    // coordinates.
    EXPECT_EQ(lines[0].from, (vec2{105.0f, 100.0f}));
    EXPECT_EQ(lines[0].to, (vec2{105.0f, 200.0f}));
    EXPECT_EQ(lines[1].from, (vec2{95.0f, 100.0f}));
    EXPECT_EQ(lines[0].value, green);
    EXPECT_EQ(lines[1].value, green);
    // The correct fraction 0.8 is the point (100, 180), and the cross reaches 5 from it on both
    // axes. The start at 0.2 gives its cross around (100, 120).
    EXPECT_EQ(lines[2].from, (vec2{105.0f, 185.0f})) << "the correct point's cross";
    EXPECT_EQ(lines[2].to, (vec2{95.0f, 175.0f}));
    EXPECT_EQ(lines[2].value, blue);
    EXPECT_EQ(lines[3].value, blue);
    EXPECT_EQ(lines[4].from, (vec2{105.0f, 125.0f})) << "the start's cross";
    EXPECT_EQ(lines[4].value, red);
    EXPECT_EQ(lines[5].value, red);
    // The last two lines run from the correct point along the rail by the tolerance of 10 in both
    // directions, to 190 and to 170.
    EXPECT_EQ(lines[6].from, (vec2{100.0f, 180.0f}));
    EXPECT_NEAR(lines[6].to.y, 190.0f, 1e-3f);
    EXPECT_NEAR(lines[7].to.y, 170.0f, 1e-3f);
    EXPECT_EQ(lines[7].value, blue);

    SMinigameHierarchy playing;
    auto live = playing.Make<CInteractiveLinkedSlider>("Live");
    renderer->m_Lines.clear();
    live->RefreshRenderState();
    EXPECT_TRUE(renderer->m_Lines.empty()) << "only while editing";
}

TEST(LinkedSliders, TheHoverCursorGoesWithTheSliderWhenItIsRemoved)
{
    SSliders world;
    SJournalCursorScope cursor;
    auto slider = world.Add("A", 0.0f, 0.5f, 1.0f);
    slider->SetHoverCursor(2);
    // Entering asks for the hand cursor and leaving takes the request back, written as "-". Take
    // also empties the journal, so each check sees just what came after the one before.
    slider->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 8 Hand"}));
    slider->FireMouseLeave(nullptr, vec2{});
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 8 -"}));

    slider->FireMouseEnter(nullptr, vec2{});
    cursor->Take();
    // The slider is destroyed while the pointer is over it, and no leave event follows. The
    // removal itself must take the cursor back, or it would stay on the screen.
    world.h->DestroyObject(slider);
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 8 -"}));

    auto quiet = world.Add("Quiet", 20.0f, 0.5f, 1.0f);
    quiet->SetHoverCursor(2);
    // A slider without input asks for no cursor at all, although one is set for it.
    quiet->SetNoInput(true);
    quiet->FireMouseEnter(nullptr, vec2{});
    EXPECT_TRUE(cursor->Take().empty());
}

TEST(LinkedSliders, ASliderOutsideAContainerIgnoresThePlayer)
{
    SMinigameWorld h;
    auto slider = h.Make<CInteractiveLinkedSlider>("Lone");
    slider->SetRail(vec2{0.0f, 0.0f}, vec2{0.0f, 100.0f});
    SDragGestureEventInfo record;
    // Holding a slider and moving it by a click both go through the container. With no container
    // above it, neither has an effect, while the list of gestures it expects stays the same.
    slider->DragStart(record);
    EXPECT_FALSE(slider->IsHeld());
    slider->ClickAt(vec2{0.0f, 60.0f});
    EXPECT_EQ(slider->GetPosition(), (vec2{0.0f, 0.0f}));
    std::set<int32_t> gestures;
    slider->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_TAP, GESTURE_DRAG}));
}
} // namespace Tovra::Test

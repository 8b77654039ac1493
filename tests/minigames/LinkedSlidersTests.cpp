// The linked sliders: a drag along the track, links the same way and reversed (tracks of other lengths, ends
// reached), the tolerance's edge, the correct-position events on changes only, one drag at a time, the drop
// that wins before its own event, a drop while paused, reset, skip, the hover cursor, a saved board.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/LinkedSliders/LinkedSliders.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Vertical tracks 100 long from y 0 (top) to y 100 (bottom): A at x 0, B at x 100.
struct SLinkedSliders
{
    // The body relies on the members being built already: the default initializers make the board
    // and both sliders first, and only their tracks and values are set here.
    SLinkedSliders()
    {
        h.Hear(m_Game, {"OnFinished"});
        for (const auto& slider : {m_A, m_B})
            h.HearLists(slider,
                        {"OnCorrectPosition", "OnIncorrectPosition", "OnSliderPickedUp", "OnSliderDropped"});
        m_A->SetTrack(vec2{0.0f, 0.0f}, vec2{0.0f, 100.0f});
        m_B->SetTrack(vec2{100.0f, 0.0f}, vec2{100.0f, 100.0f});
        for (const auto& slider : {m_A, m_B})
        {
            // Both start in the middle, at y 50, and are correct at the bottom, y 100. With the
            // tolerance of 5, anything from 95 down to the end solves a slider.
            slider->SetPercentages(0.5f, 1.0f);
            slider->SetTolerance(5.0f);
        }
    }
    std::shared_ptr<CLinkedSlider> Slider(const std::string& name)
    {
        auto slider = h.Make<CLinkedSlider>(name, m_Game);
        slider->SetWidth(20.0f);
        slider->SetHeight(20.0f);
        return slider;
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // A drag of the slider from where it stands by dy, through the given number of updates.
    static void Drag(CLinkedSlider& slider, float dy, bool end = true)
    {
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        drag.position = slider.GetPosition();
        slider.DragStart(drag);
        // This update at the unchanged position is needed: the first update of a drag only aims at
        // where it began. Without it the move by dy would be taken as that first update and lost.
        slider.DragUpdate(drag);
        drag.position = vec2{drag.position.x, drag.position.y + dy};
        slider.DragUpdate(drag);
        if (end)
            slider.DragEnd(drag);
    }

    // The world and the board must stay above the sliders, since Slider uses both while the
    // members are being initialized.
    SMinigameWorld h;
    std::shared_ptr<CLinkedSlidersMinigame> m_Game = h.Make<CLinkedSlidersMinigame>("Sliders");
    std::shared_ptr<CLinkedSlider> m_A = Slider("A");
    std::shared_ptr<CLinkedSlider> m_B = Slider("B");
};
} // namespace

TEST(LinkedSlidersGame, ADragMovesLinkedSlidersTheSameDistanceAlongTheirOwnTracks)
{
    struct SCase
    {
        const char* what;
        bool reverse;
        float dy;
        vec2 bottom;
        float start;
        float expectedY;
    };
    // The links hand over a distance. On the track of 200 the slider starts at 0.25, which is y
    // 50, and 30 more gives 80, just 0.15 of that track. A slider that reaches an end stops there
    // and does not come in at the other: 100 plus 30 stays 100.
    const SCase cases[] = {
        {"linked, towards the bottom", false, 30.0f, {100.0f, 100.0f}, 0.5f, 80.0f},
        {"reverse, towards the bottom", true, 30.0f, {100.0f, 100.0f}, 0.5f, 20.0f},
        {"linked, towards the top", false, -30.0f, {100.0f, 100.0f}, 0.5f, 20.0f},
        {"twice as long a track: half the fraction", false, 30.0f, {100.0f, 200.0f}, 0.25f, 80.0f},
        {"already at the bottom stays", false, 30.0f, {100.0f, 100.0f}, 1.0f, 100.0f},
        {"from the bottom towards the top by the full distance",
         false,
         -30.0f,
         {100.0f, 100.0f},
         1.0f,
         70.0f},
    };
    for (const SCase& c : cases)
    {
        SLinkedSliders board;
        board.m_A->AddLinkedSlider(board.m_B, c.reverse);
        // The track and the start are changed before the launch, because the launch is what places
        // the slider on them.
        board.m_B->SetTrack(vec2{100.0f, 0.0f}, c.bottom);
        board.m_B->SetPercentages(c.start, 1.0f);
        board.Start();
        // The cases are worked out for a drag from the middle, so a wrong start should stop the
        // test here.
        ASSERT_NEAR(board.m_A->GetPosition().y, 50.0f, 1e-4f);
        SLinkedSliders::Drag(*board.m_A, c.dy);
        EXPECT_NEAR(board.m_A->GetPosition().y, 50.0f + c.dy, 1e-3f) << c.what;
        EXPECT_NEAR(board.m_B->GetPosition().y, c.expectedY, 1e-3f) << c.what;
        EXPECT_NEAR(board.m_B->GetPosition().x, 100.0f, 1e-3f) << c.what;
    }
}

TEST(LinkedSlidersGame, TheDragStaysOnTheTrackAndTheFirstUpdateAimsAtTheStart)
{
    SLinkedSliders board;
    board.Start();
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    // The pointer takes hold 5 above the slider's position of 50. The first update moves the
    // slider to 45, although the pointer is at 47 by then.
    drag.position = vec2{7.0f, 45.0f}; // grabbed off its centre
    board.m_A->DragStart(drag);
    drag.position = vec2{9.0f, 47.0f};
    board.m_A->DragUpdate(drag);
    EXPECT_NEAR(board.m_A->GetPosition().y, 45.0f, 1e-4f) << "the first update aims at where the drag began";
    // The pointer travels from 47 to 57, and these 10 are added to the slider's 45. The gap of 2
    // between the two remains.
    drag.position = vec2{9.0f, 57.0f};
    board.m_A->DragUpdate(drag);
    EXPECT_NEAR(board.m_A->GetPosition().y, 55.0f, 1e-4f) << "then follows the pointer's travel";
    // The sideways part of the movement is dropped and the rest is cut off at the track's end.
    drag.position = vec2{500.0f, 500.0f};
    board.m_A->DragUpdate(drag);
    EXPECT_NEAR(board.m_A->GetPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(board.m_A->GetPosition().y, 100.0f, 1e-4f) << "held at the bottom end";
}

TEST(LinkedSlidersGame, ExactlyTheToleranceIsCorrectAndTheEventsFireOnChangesOnly)
{
    SLinkedSliders board;
    board.Start();
    CCapturedLog log;
    // From 50 the slider goes to 95, exactly 5 from the correct point at 100. The drag is not
    // ended, so the updates below go on with it.
    SLinkedSliders::Drag(*board.m_A, 45.0f, false);
    EXPECT_TRUE(board.m_A->IsAtCorrectPosition()) << "5 from the correct point with a tolerance of 5";
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    // The pointer goes to 97, 60 and 99. At 97 the slider is still in place and tells nothing, at
    // 60 it leaves, and at 99 it comes back, so the correct event is told twice and the incorrect
    // one once.
    drag.position = vec2{0.0f, 97.0f};
    board.m_A->DragUpdate(drag);
    drag.position = vec2{0.0f, 60.0f};
    board.m_A->DragUpdate(drag);
    drag.position = vec2{0.0f, 99.0f};
    board.m_A->DragUpdate(drag);
    EXPECT_EQ(JournalLines("actions On"),
              std::vector<std::string>({"actions OnSliderPickedUp", "actions OnCorrectPosition",
                                        "actions OnIncorrectPosition", "actions OnCorrectPosition"}));
    EXPECT_EQ(log.CountLine("OnCorrectPosition"), 2);
    EXPECT_EQ(log.CountLine("OnIncorrectPosition"), 1);
}

TEST(LinkedSlidersGame, OnlyOneSliderDragsAtATime)
{
    SLinkedSliders board;
    board.Start();
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.position = board.m_A->GetPosition();
    board.m_A->DragStart(drag);
    SDragGestureEventInfo second;
    second.type = GESTURE_DRAG;
    // The layer gets a value that the start is expected to overwrite, so the check shows that it
    // was written even though the drag is refused.
    second.layer = -1;
    second.position = board.m_B->GetPosition();
    board.m_B->DragStart(second);
    EXPECT_EQ(second.layer, 7) << "the layer request is set whatever follows";
    EXPECT_FALSE(board.m_B->IsDragging());
    second.position = vec2{100.0f, 90.0f};
    board.m_B->DragUpdate(second);
    board.m_B->DragUpdate(second);
    EXPECT_NEAR(board.m_B->GetPosition().y, 50.0f, 1e-4f);
    // The drop of the first slider gives the board back. Until then no other slider can start a
    // drag.
    board.m_A->DragEnd(drag);
    board.m_B->DragStart(second);
    EXPECT_TRUE(board.m_B->IsDragging()) << "free again after the first drop";
}

TEST(LinkedSlidersSolve, TheWinningDropFinishesBeforeItsDroppedEventAndALosingOneRunsOn)
{
    SLinkedSliders board;
    board.m_A->AddLinkedSlider(board.m_B, false);
    board.Start();
    // Both go from 50 to 70, still 30 away from their correct points, so this drop tests the
    // solution and finds none.
    SLinkedSliders::Drag(*board.m_A, 20.0f);
    EXPECT_FALSE(board.m_Game->IsFinished()) << "neither is within 5 of its bottom";
    MinigameJournal().clear();
    // Both go on from 70 to 100. The two correct events come during the move, one from each
    // slider, and the drop then tests the solution and finishes before telling that it happened.
    SLinkedSliders::Drag(*board.m_A, 30.0f);
    EXPECT_EQ(JournalLines("actions "),
              std::vector<std::string>({"actions OnSliderPickedUp", "actions OnCorrectPosition",
                                        "actions OnCorrectPosition", "actions OnFinished",
                                        "actions OnSliderDropped"}));
    EXPECT_FALSE(board.m_Game->WasSkipped());
}

TEST(LinkedSlidersSolve, ADropWhilePausedReleasesTheDragSoThatPlayGoesOnAfterTheResume)
{
    SLinkedSliders board;
    board.Start();
    SLinkedSliders::Drag(*board.m_A, 20.0f, false);
    board.m_Game->PauseGame();
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    // The board is paused, but the drop must still release it. Otherwise it would count as held
    // after the resume and refuse the drags below.
    board.m_A->DragEnd(drag);
    EXPECT_TRUE(board.m_Game->IsSliderDragFree());
    EXPECT_FALSE(board.m_A->IsDragging());
    EXPECT_TRUE(JournalLines("actions OnSliderDropped").empty()) << "no solution test or drop while paused";
    // Launching again resumes and does not place the sliders anew: A stays at 70, so the 30 below
    // are just enough to bring it to 100.
    board.m_Game->LaunchGame();
    SLinkedSliders::Drag(*board.m_B, 50.0f);
    SLinkedSliders::Drag(*board.m_A, 30.0f);
    EXPECT_TRUE(board.m_Game->IsFinished());
}

TEST(LinkedSlidersSolve, ResetAndSkip)
{
    SLinkedSliders board;
    // A reset before the first launch must do no harm, and the launch afterwards still places the
    // sliders at their starts.
    board.m_Game->ResetSliders();
    board.Start();
    SLinkedSliders::Drag(*board.m_A, 20.0f);
    // The reset takes A from 70 back to its start at 50, and the skip then puts both sliders at
    // their correct points with a single finish event.
    board.m_Game->ResetSliders();
    EXPECT_NEAR(board.m_A->GetPosition().y, 50.0f, 1e-4f);
    board.m_Game->InvokeSkip();
    EXPECT_NEAR(board.m_A->GetPosition().y, 100.0f, 1e-4f);
    EXPECT_NEAR(board.m_B->GetPosition().y, 100.0f, 1e-4f);
    EXPECT_TRUE(board.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(LinkedSlidersSolve, DefaultsStartAtTheTopAndAreCorrectWithinFiftyOfTheBottom)
{
    SMinigameWorld h;
    auto game = h.Make<CLinkedSlidersMinigame>("Sliders");
    auto slider = h.Make<CLinkedSlider>("S", game);
    // Nothing but the track is set. Its length of 200 puts the top well outside the default
    // tolerance, and y 150 lies exactly 50 from the bottom, on the edge that still counts.
    slider->SetTrack(vec2{0.0f, 0.0f}, vec2{0.0f, 200.0f});
    game->LaunchGame();
    EXPECT_NEAR(slider->GetPosition().y, 0.0f, 1e-4f);
    EXPECT_FALSE(slider->IsAtCorrectPosition());
    slider->SetPosition(vec2{0.0f, 150.0f});
    EXPECT_TRUE(slider->IsAtCorrectPosition());
}

TEST(LinkedSlidersSolve, ASavedBoardKeepsItsPositionsAndIsNotPlacedAgain)
{
    SLinkedSliders board;
    board.Start();
    SLinkedSliders::Drag(*board.m_A, 20.0f);
    auto world = LoadedWorld(SavedText(board.h));
    auto game = FindObjectNamed<CLinkedSlidersMinigame>(*world->m_Hierarchy, "Sliders");
    auto a = FindObjectNamed<CLinkedSlider>(*world->m_Hierarchy, "A");
    ASSERT_TRUE(game && a);
    EXPECT_TRUE(game->IsLoadedFromSave());
    // Launching the loaded board would move A back to 50 if the saved flag did not tell that the
    // sliders had been placed. A must stay at 70.
    game->LaunchGame();
    EXPECT_NEAR(a->GetPosition().y, 70.0f, 1e-3f);
    // The skip shows that the loaded board can still be finished, so its links to its sliders were
    // restored along with the positions.
    game->InvokeSkip();
    EXPECT_TRUE(game->IsFinished());
}
} // namespace Tovra::Test

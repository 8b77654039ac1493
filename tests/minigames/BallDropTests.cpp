// The ball drop: the board generated from its description, the arrow buttons and their limit, dragging a
// row and its snap, balls riding along and falling onto what lies below, the win and the improper ball's
// event, the reset and the skip, a saved game, and damaged fields read from a document.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart1/CBallDropMinigame.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// The fixture sets neither the block size nor the shift limit, so the positions the tests expect
// rest on the minigame's default values for both.
constexpr float kBlock = 40.0f;

// A rack generated from the description, with "Max Row Shift" 2 and blocks of 40.
struct SBallDrop
{
    // Editing the description builds the board at once, which is why tests can look up rows and
    // balls before any launch. The three textures are set first, so their names are in place when
    // the wall images are made. In these strings "\\n" is a backslash and an n, the two characters
    // that end a row.
    explicit SBallDrop(const std::string& description)
    {
        h.Hear(m_Game, {"OnFinished", CBallDropMinigame::kNotProperEvent});
        EditFieldText(*m_Game, "Edge Block Texture", "edge.png");
        EditFieldText(*m_Game, "Block Texture", "block.png");
        EditFieldText(*m_Game, "Button Texture", "arrow.png");
        EditFieldText(*m_Game, "Board description", description);
    }
    // Clearing the journal last drops whatever entering and launching wrote, so the counts in the
    // tests cover only what happens after the start.
    void Launch()
    {
        m_Game->EnterLocation();
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // At the usual 0.1 s a frame, the 12 frames of a click make 1.2 s, enough for a ride of 0.5 s
    // followed by a fall of 0.5 s.
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // Looks the object up anew on each call, so a piece dropped when the board is rebuilt comes
    // back as null instead of being kept alive by the fixture.
    template <class T>
    std::shared_ptr<T> Named(const std::string& name) const
    {
        return FindObjectNamed<T>(*h.m_Hierarchy, name);
    }
    std::shared_ptr<CBDBall> Ball(int k) const { return Named<CBDBall>("Ball" + std::to_string(k)); }
    std::shared_ptr<CBDBlocksRow> Row(int r) const { return Named<CBDBlocksRow>("Row" + std::to_string(r)); }
    // A click on a row's arrow, then the frames its flights and falls take.
    void Click(int row, bool left, int frames = 12)
    {
        auto button = Named<CBDControllButton>(std::string(left ? "ControllButtonL" : "ControllButtonR") +
                                               std::to_string(row));
        // A failed ASSERT leaves only this helper, not the test that called it; it is here to keep
        // the null button from being used below.
        ASSERT_NE(button, nullptr);
        button->FireClickEvents(CLICK_LEFT, button->GetPositionAbsolute());
        Frames(frames);
    }
    // A drag of the row by the distance along x, let go there.
    void DragRow(int row, float distance)
    {
        // One update carries the whole distance and no frame is run, so callers see the snapped
        // row straight after the release. The start at x 100 drops out: only the difference to the
        // last position counts.
        auto target = Row(row);
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        drag.position = vec2{100.0f, 10.0f};
        target->DragStart(drag);
        drag.position.x += distance;
        target->DragUpdate(drag);
        target->DragEnd(drag);
    }
    // Gives {row, cell in that row}. The cell is counted from the row's own start, so a shifted
    // row leaves it alone while the ball's x changes.
    std::vector<int32_t> Cell(int k) const
    {
        auto ball = Ball(k);
        return {ball->GetCurrentRow(), ball->GetPositionInRow()};
    }

    // The world has to stay declared before the game, because the game's initializer calls Make on
    // it.
    SMinigameWorld h;
    std::shared_ptr<CBallDropMinigame> m_Game = h.Make<CBallDropMinigame>("Rack");
};
} // namespace

// ---- The board -------------------------------------------------------------------------------------------

TEST(BallDrop, TheDescriptionGeneratesRowsBallsAndButtons)
{
    SBallDrop rack("#_@_#");
    auto row = rack.Row(0);
    ASSERT_NE(row, nullptr);
    // Only '#' becomes a 1. The ball's cell is as empty as '_' in the block list, since the ball
    // is an object of its own at column 2, x = 2 * 40 = 80.
    EXPECT_EQ(row->GetBlocks(), (std::vector<int32_t>{1, 0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(row->GetWidth(), 5 * kBlock);
    auto ball = rack.Ball(0);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(rack.Cell(0), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(ball->GetPosition(), (vec2{2 * kBlock, 0.0f}));
    EXPECT_EQ(ball->GetStartPosition(), ball->GetPosition());
    // The arrows stand one cell outside the row: the left one at -40, the right one just past the
    // fifth cell at 5 * 40 = 200.
    EXPECT_EQ(rack.Named<CBDControllButton>("ControllButtonL0")->GetPosition(), (vec2{-kBlock, 0.0f}));
    EXPECT_EQ(rack.Named<CBDControllButton>("ControllButtonR0")->GetPosition(), (vec2{5 * kBlock, 0.0f}));
    ASSERT_EQ(row->GetBlockImages().size(), 2u) << "one image a wall";
    for (const auto& image : row->GetBlockImages())
        EXPECT_EQ(image->AsImage2D()->GetTextureName(), "edge.png") << "both walls are at an edge";
}

TEST(BallDrop, LinesMayDifferAndAFinalNewlineGivesAnEmptyRow)
{
    SBallDrop rack("##\\n");
    ASSERT_EQ(rack.m_Game->GetRowCount(), 2u);
    auto empty = rack.Row(1);
    EXPECT_TRUE(empty->GetBlocks().empty());
    EXPECT_TRUE(empty->GetBlockImages().empty());
    // With no cells the right arrow's x is 0 * 40 = 0, and the second row lies one block down at y
    // 40.
    EXPECT_EQ(rack.Named<CBDControllButton>("ControllButtonR1")->GetPosition(), (vec2{0.0f, kBlock}));
    EXPECT_EQ(empty->GetPosition(), (vec2{0.0f, kBlock}));
}

TEST(BallDrop, AnUnknownCharacterIsSkippedWithAWarningOnce)
{
    // The log has to be captured before the rack exists, because the constructor already reads the
    // description. The 'x', the space and the carriage return are all unknown, yet one line is
    // logged; the three known characters close up to {1, 0, 0}.
    CCapturedLog log;
    SBallDrop rack("#x_ @\r");
    EXPECT_EQ(log.CountLine(CBallDropMinigame::kUnknownCharacterLine), 1);
    EXPECT_EQ(rack.Row(0)->GetBlocks(), (std::vector<int32_t>{1, 0, 0}));
}

TEST(BallDrop, ANewDescriptionReplacesTheWholeBoard)
{
    SBallDrop rack("@_\\n__");
    EditFieldText(*rack.m_Game, "Board description", "_");
    EXPECT_EQ(rack.m_Game->GetRowCount(), 1u);
    EXPECT_EQ(rack.Ball(0), nullptr);
    EXPECT_EQ(rack.Row(1), nullptr);
}

// ---- Moves -----------------------------------------------------------------------------------------------

TEST(BallDrop, ArrowsShiftARowUpToItsLimitAndItsBallsRideAlong)
{
    // The full row of walls below keeps the ball from falling, so its x shows the ride alone: one
    // click left gives (2 - 1) * 40 = 40.
    SBallDrop rack("#_@_#\\n#####");
    rack.Launch();
    rack.Click(0, true);
    EXPECT_EQ(rack.Row(0)->GetShift(), -1);
    EXPECT_EQ(rack.Row(0)->GetPosition().x, -kBlock);
    EXPECT_EQ(rack.Ball(0)->GetPosition().x, kBlock);
    EXPECT_EQ(rack.Cell(0), (std::vector<int32_t>{0, 2})) << "its cell in the row stays";
    rack.Click(0, true);
    rack.Click(0, true);
    EXPECT_EQ(rack.Row(0)->GetShift(), -2) << "a third click past the limit does nothing";
    // From -2 four clicks reach 2, and the fifth is refused at the right-hand limit.
    for (int i = 0; i < 5; ++i)
        rack.Click(0, false);
    EXPECT_EQ(rack.Row(0)->GetShift(), 2);
}

TEST(BallDrop, AClickWhileAnythingFliesIsIgnored)
{
    SBallDrop rack("#_@_#\\n#####");
    rack.Launch();
    // One frame of 0.1 s leaves the row in flight when the second click arrives. Had that click
    // counted, the shift would end at -2.
    rack.Click(0, true, 1);
    rack.Click(0, true, 12);
    EXPECT_EQ(rack.Row(0)->GetShift(), -1);
}

TEST(BallDrop, ADraggedRowStopsAtItsReachAndSnapsToTheNearestCell)
{
    struct SCase
    {
        float distance;
        int32_t shift;
    };
    // A tie goes to the right: half a block gives 1, but minus one and a half gives -1 and not -2,
    // as floor(x + 0.5) does. The drags of 500 either way are held at two blocks, 80.
    const SCase cases[] = {{0.5f * kBlock, 1}, {0.49f * kBlock, 0}, {-1.5f * kBlock, -1}, {500.0f, 2}, {-500.0f, -2}};
    for (const SCase& c : cases)
    {
        // A new rack for every case, so that one drag's shift does not add to the next.
        SBallDrop rack("#_@_#\\n#####");
        rack.Launch();
        rack.DragRow(0, c.distance);
        EXPECT_EQ(rack.Row(0)->GetShift(), c.shift) << c.distance;
        EXPECT_FLOAT_EQ(rack.Row(0)->GetPosition().x, static_cast<float>(c.shift) * kBlock) << c.distance;
        EXPECT_FLOAT_EQ(rack.Ball(0)->GetPosition().x, static_cast<float>(2 + c.shift) * kBlock) << c.distance;
        EXPECT_FALSE(rack.m_Game->IsDragging());
    }
}

TEST(BallDrop, ABallFallsOntoTheBallsBelowItInOneHalfSecondFlight)
{
    // Two balls rest above a wall; the third, shifted over them, lands on the upper one.
    SBallDrop rack("@__\\n#__\\n_@_\\n_@_\\n_#_");
    rack.Launch();
    // Frames after the launch give a ball that could fall the time to do so. Ball1 rests on Ball2
    // and Ball2 on the wall in the last row, so nothing moves. Balls are numbered in reading
    // order, row by row.
    rack.Frames(6);
    EXPECT_EQ(rack.Cell(0), (std::vector<int32_t>{0, 0})) << "a wall below keeps it";
    EXPECT_EQ(rack.Cell(1), (std::vector<int32_t>{2, 1})) << "a ball below keeps it";
    // Six frames are just enough for the row's 0.5 s ride. Ball0 is then over column 1, where row
    // 1 is open and Ball1 fills row 2, so it has one row to fall.
    rack.Click(0, false, 6);
    EXPECT_EQ(rack.Cell(0), (std::vector<int32_t>{0, 0})) << "riding along keeps its cell of the row";
    ASSERT_TRUE(rack.Ball(0)->IsFlying()) << "the row has landed: the ball falls";
    rack.Frames(3);
    EXPECT_TRUE(rack.Ball(0)->IsFlying()) << "a fall of one row lasts 0.5 s as any other";
    rack.Frames(4);
    // On landing the cell is rewritten for the new row: row 1 is unshifted, so column 1 on the
    // board is cell 1.
    EXPECT_EQ(rack.Cell(0), (std::vector<int32_t>{1, 1}));
    EXPECT_FLOAT_EQ(rack.Ball(0)->GetPosition().y, kBlock);
}

// ---- Winning ---------------------------------------------------------------------------------------------

TEST(BallDrop, OneArrowClickDropsTheBallToTheBottomAndFinishes)
{
    SBallDrop rack("@__\\n#__\\n___");
    rack.Launch();
    EXPECT_EQ(rack.Cell(0), (std::vector<int32_t>{0, 0}));
    // The shift carries the ball from above the wall to column 1, which is open in both rows
    // below, so it drops two rows in a single fall and the win test runs on landing.
    rack.Click(0, false);
    EXPECT_EQ(rack.Cell(0), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(rack.m_Game->WasSkipped());
}

TEST(BallDrop, AnImproperBallOnTheBottomRowFiresItsEventAfterEveryMove)
{
    SBallDrop rack("@_\\n__");
    EditFieldText(*rack.Ball(0), "Proper Ball", "0");
    rack.Launch();
    // The ball stands over a gap from the start, so the launch itself sets it falling and the 0.8
    // s here cover that fall. The first event comes with no click at all.
    rack.Frames(8);
    EXPECT_EQ(rack.Cell(0), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(JournalLines(std::string("actions ") + CBallDropMinigame::kNotProperEvent).size(), 1u);
    // Moving the bottom row carries the ball along, and the end of that ride is a landing too. An
    // improper ball does not win, so the finish list stays silent.
    rack.Click(1, false);
    EXPECT_EQ(JournalLines(std::string("actions ") + CBallDropMinigame::kNotProperEvent).size(), 2u)
        << "the move's last landing tests again";
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
}

TEST(BallDrop, WithNoBallsTheFirstWinTestFinishes)
{
    SBallDrop rack("___");
    rack.Launch();
    // With no ball to miss, the win test passes trivially, but the launch does not run it. It
    // takes a move to come to that test.
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    rack.Click(0, true);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

// ---- Reset, skip, saved games, damaged fields ------------------------------------------------------------

TEST(BallDrop, ResetPutsRowsAndBallsBackWithoutAFall)
{
    SBallDrop rack("@__\\n#__\\n#__");
    rack.Launch();
    // After 0.7 s the ride is over and the fall is under way, so the reset has to cut off a flight
    // and not just move pieces at rest.
    rack.Click(0, false, 7);
    ASSERT_TRUE(rack.Ball(0)->IsFlying());
    // Reset is the rack's own and puts everything back at once, with no frame run before the
    // checks. ResetGame further down is a different call, which here only logs its line.
    rack.m_Game->Reset();
    EXPECT_EQ(rack.Row(0)->GetShift(), 0);
    EXPECT_EQ(rack.Row(0)->GetPosition().x, 0.0f);
    EXPECT_EQ(rack.Cell(0), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(rack.Ball(0)->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_FALSE(rack.m_Game->IsBusy());
    CCapturedLog log;
    rack.m_Game->ResetGame();
    EXPECT_TRUE(log.Has("Reset function not implemented")) << "the minigame's reset is the base's";
}

TEST(BallDrop, ASkipShowsTheProperBallsInTheFirstFreeCellsOfTheBottomRow)
{
    SBallDrop rack("@@_@@\\n#####\\n_#___");
    // Ball2 is the one at column 3, as the gap in the top row gets no number. It takes no cell in
    // the skip: the free bottom cells 0, 2 and 3 go to balls 0, 1 and 3, with the wall at 1 passed
    // over.
    EditFieldText(*rack.Ball(2), "Proper Ball", "0");
    rack.Launch();
    rack.m_Game->InvokeSkip();
    EXPECT_TRUE(rack.m_Game->WasSkipped());
    EXPECT_EQ(rack.Ball(0)->GetPosition(), (vec2{0.0f, 2 * kBlock}));
    EXPECT_EQ(rack.Ball(1)->GetPosition(), (vec2{2 * kBlock, 2 * kBlock}));
    EXPECT_EQ(rack.Ball(2)->GetPosition(), (vec2{3 * kBlock, 0.0f})) << "not proper: left where it started";
    EXPECT_EQ(rack.Ball(3)->GetPosition(), (vec2{3 * kBlock, 2 * kBlock}));
    EXPECT_EQ(rack.Cell(3), (std::vector<int32_t>{0, 4})) << "its row fields stay";
}

TEST(BallDrop, ASavedRackKeepsShiftsAndBallsAndPlaysOnToTheFinish)
{
    SBallDrop rack("_@__\\n##__\\n____");
    rack.Launch();
    rack.Click(0, true);
    ASSERT_EQ(rack.Row(0)->GetShift(), -1);
    auto world = LoadedWorld(SavedText(rack.h));
    auto game = FindObjectNamed<CBallDropMinigame>(*world->m_Hierarchy, "Rack");
    ASSERT_NE(game, nullptr);
    // Entering and launching the loaded game must not put the row back to its start, so the shift
    // is read after both calls.
    game->EnterLocation();
    game->LaunchGame();
    auto row = FindObjectNamed<CBDBlocksRow>(*world->m_Hierarchy, "Row0");
    auto ball = FindObjectNamed<CBDBall>(*world->m_Hierarchy, "Ball0");
    EXPECT_EQ(row->GetShift(), -1);
    EXPECT_EQ(row->GetBlocks(), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(ball->GetPositionInRow(), 1);
    EXPECT_EQ(game->GetRowCount(), 3u);
    auto right = FindObjectNamed<CBDControllButton>(*world->m_Hierarchy, "ControllButtonR0");
    // The first click brings the row from -1 to 0, with the ball over the wall at column 1. The
    // second puts it over column 2, where it falls to the bottom row and finishes.
    for (int click = 0; click < 2; ++click)
    {
        right->FireClickEvents(CLICK_LEFT, right->GetPositionAbsolute());
        for (int i = 0; i < 12; ++i)
            world->m_Hierarchy->Update(0.1f);
    }
    EXPECT_EQ(ball->GetCurrentRow(), 2);
    EXPECT_TRUE(game->IsFinished());
}

TEST(BallDrop, DamagedFieldsKeepEveryPieceFiniteAndASkipStillFinishes)
{
    struct SCase
    {
        const char* object;
        const char* field;
        const char* value;
    };
    const SCase cases[] = {
        {"Rack", "Block Size", "nan"},         {"Rack", "Block Size", "0"},
        {"Rack", "Block Size", "-40"},         {"Rack", "Block Size", "1e30"},
        {"Rack", "Max Row Shift", "-2147483648"}, {"Rack", "Max Row Shift", "2147483647"},
        {"Row0", "Current Shift", "2147483647"}, {"Row0", "Row Number", "-5"},
        {"Ball0", "Current Row", "2147483647"},
        {"Ball0", "Position In Row", "-2147483648"},
    };
    for (const SCase& c : cases)
    {
        SBallDrop rack("@__\\n#__\\n___");
        // The rack's own fields matter while the board is generated, so the board is emptied, the
        // bad value set and the description given again. The fields of a row or ball are edited on
        // the finished board.
        if (std::string(c.object) == "Rack")
            EditFieldText(*rack.m_Game, "Board description", "");
        std::shared_ptr<CHierarchyObject> object = rack.Named<CHierarchyObject>(c.object);
        ASSERT_NE(object, nullptr) << c.object;
        EditFieldText(*object, c.field, c.value);
        if (std::string(c.object) == "Rack")
            EditFieldText(*rack.m_Game, "Board description", "@__\\n#__\\n___");
        // Saving and loading sends the damaged value through the document as well, so both the
        // edit and the read have to cope with it.
        auto world = LoadedWorld(SavedText(rack.h));
        auto game = FindObjectNamed<CBallDropMinigame>(*world->m_Hierarchy, "Rack");
        ASSERT_NE(game, nullptr);
        game->EnterLocation();
        game->LaunchGame();
        for (const char* name : {"ControllButtonR0", "ControllButtonL1", "ControllButtonR2"})
        {
            // A button that is not found is passed over: these cases ask for finite positions and
            // an end to all flights, whatever the moves themselves do.
            if (auto button = FindObjectNamed<CBDControllButton>(*world->m_Hierarchy, name))
                button->FireClickEvents(CLICK_LEFT, vec2{});
            for (int i = 0; i < 12; ++i)
                world->m_Hierarchy->Update(0.1f);
        }
        if (auto row = FindObjectNamed<CBDBlocksRow>(*world->m_Hierarchy, "Row1"))
        {
            SDragGestureEventInfo drag;
            drag.position = vec2{0.0f, 0.0f};
            row->DragStart(drag);
            drag.position = vec2{1e30f, 0.0f};
            row->DragUpdate(drag);
            row->DragEnd(drag);
        }
        // The snapped row may set balls falling, so these frames let them land before the busy
        // check.
        for (int i = 0; i < 12; ++i)
            world->m_Hierarchy->Update(0.1f);
        EXPECT_FALSE(game->IsBusy()) << c.field << " " << c.value;
        for (const auto& entry : game->GetBalls())
        {
            const vec2 at = entry.lock()->GetPosition();
            EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << c.field << " " << c.value;
        }
        for (const auto& entry : game->GetRows())
            EXPECT_TRUE(std::isfinite(entry.lock()->GetPosition().x)) << c.field << " " << c.value;
        game->InvokeSkip();
        EXPECT_TRUE(game->IsFinished()) << c.field << " " << c.value;
    }
}
} // namespace Tovra::Test

// The adder: tiles that turn a quarter a click and show one of their four numbers, connectors that add up
// their tiles and tell when the sum becomes right or wrong, the check-solution minigame over them (a solve
// by clicks, a skip), the clicks that do not turn, and a saved game's tiles and connectors.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/Minigames/Adder/CAdderElement.h"
#include "core/Source/Minigames/MinigamesPart1/CCheckSolutionMinigame.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CursorDouble.h"

namespace Tovra::Test
{
namespace
{
using Lines = std::vector<std::string>;
// Expected angles are written as multiples of this step: state 2 rests at 2 * kQuarter, and a full
// circle is 4 * kQuarter.
constexpr float kQuarter = CAdderElement::kQuarterTurn;

// Four tiles under a check-solution minigame; connector A adds tiles 0 and 1, connector B tiles 1, 2 and 3.
struct SAdder
{
    // The default member initialisers have already made the game and both connectors when this
    // body runs, so the tiles can be given the game and the connectors can be given the tiles.
    SAdder()
    {
        h.Hear(m_Game, {"OnSkipped", "OnFinished"});
        for (int i = 0; i < 4; ++i)
            m_Tiles.push_back(h.Make<CAdderElement>("Tile" + std::to_string(i), m_Game));
        // Up, right, down, left.
        m_Tiles[0]->SetNumbers(1, 2, 3, 4);
        // Each of the first three tiles has its own decimal place, so a sum shows which sides are
        // up: 325 can only be 20 + 300 + 5.
        m_Tiles[1]->SetNumbers(10, 20, 30, 40);
        m_Tiles[2]->SetNumbers(100, 200, 300, 400);
        // The repeated 5 gives this tile two states, 1 and 3, that count the same, so a right sum
        // need not mean that the tile stands at its solution state.
        m_Tiles[3]->SetNumbers(0, 5, 0, 5);
        m_A->AddElement(m_Tiles[0]);
        m_A->AddElement(m_Tiles[1]);
        m_B->AddElement(m_Tiles[1]);
        m_B->AddElement(m_Tiles[2]);
        m_B->AddElement(m_Tiles[3]);
        // A wants 2 + 20 (tile 0 at 1, tile 1 at 1); B wants 20 + 300 + 5 (tile 2 at 2, tile 3 at 1 or 3).
        m_A->SetSolutionNumber(22);
        m_B->SetSolutionNumber(325);
        // These states are where a skip puts the tiles. They have to agree with the solution
        // numbers above, or a skipped game would end on wrong sums.
        m_Tiles[0]->SetSolution(1);
        m_Tiles[1]->SetSolution(1);
        m_Tiles[2]->SetSolution(2);
        m_Tiles[3]->SetSolution(1);
        m_Game->AddConnector(m_A);
        m_Game->AddConnector(m_B);
        // Journal lines carry the event's name but not the connector's. Only A is heard here, so
        // an OnCorrect line in a test that adds no listener is A's.
        h.HearLists(m_A, {"OnCorrectCombinationSet", "OnCorrectCombinationFailed"});
    }
    void Launch()
    {
        // The journal is cleared after the launch, so tests see only what their own clicks and
        // frames cause.
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // A click and the frames of its whole turn.
    void Turn(size_t tile, int times = 1)
    {
        // A turn lasts 0.5 s, and six frames of 0.1 s outlast it. Each further click therefore
        // finds the tile at rest; without those frames it would be ignored. The game must be
        // launched first, or no click turns anything.
        for (int i = 0; i < times; ++i)
        {
            m_Tiles[tile]->FireClickEvents(CLICK_LEFT, vec2{});
            for (int frame = 0; frame < 6; ++frame)
                h->Update(0.1f);
        }
    }

    // Members are initialised in the order of declaration, and the initialisers below call h.Make,
    // so h has to stay first and m_Game has to stay before the connectors.
    SMinigameWorld h;
    std::shared_ptr<CCheckSolutionMinigame> m_Game = h.Make<CCheckSolutionMinigame>("Adder");
    std::vector<std::shared_ptr<CAdderElement>> m_Tiles;
    std::shared_ptr<CAdderConnector> m_A = h.Make<CAdderConnector>("A", m_Game);
    std::shared_ptr<CAdderConnector> m_B = h.Make<CAdderConnector>("B", m_Game);
};

class CHiddenAdderCursor final : public CCursorDouble
{
public:
    // Only the visible flag differs from a default SCursorInfo, so a refused click can be put down
    // to that flag.
    SCursorInfo GetCurrentCursor() override
    {
        SCursorInfo info;
        info.visible = false;
        return info;
    }
};
} // namespace

TEST(Adder, AnEmptyListIsSatisfiedOnlyByTheSolutionNumberZero)
{
    // With no tiles the sum is 0, so 0 is the one number that matches; -1 and the largest int32_t
    // show that neither sign nor size matters.
    for (const int32_t number : {0, 1, -1, 2147483647})
    {
        SMinigameHierarchy h;
        auto connector = h.Make<CAdderConnector>("C");
        connector->SetSolutionNumber(number);
        EXPECT_EQ(connector->IsSolved(), number == 0) << number;
        EXPECT_EQ(connector->IsCombinationSet(), number == 0) << number;
    }
}

TEST(Adder, EachStateCountsItsSideAndAStateOutsideTheTurnCountsNumberUp)
{
    struct SCase
    {
        int32_t state;
        int32_t counted;
    };
    // States 7 and -1 show that a state is not wrapped round: 7 modulo 4 is 3 and would count 4,
    // and -1 wrapped to 3 would count 4 too, but both count the first number, 1.
    for (const SCase c : {SCase{0, 1}, SCase{1, 2}, SCase{2, 3}, SCase{3, 4}, SCase{7, 1}, SCase{-1, 1},
                          SCase{4, 1}})
    {
        SMinigameHierarchy h;
        auto tile = h.Make<CAdderElement>("T");
        tile->SetNumbers(1, 2, 3, 4);
        tile->SetRotationState(c.state);
        auto connector = h.Make<CAdderConnector>("C");
        connector->AddElement(tile);
        connector->SetSolutionNumber(c.counted);
        EXPECT_EQ(tile->GetCountingNumber(), c.counted) << c.state;
        EXPECT_TRUE(connector->IsSolved()) << c.state;
    }
}

TEST(Adder, FourClicksTurnATileFullCircleBackToStateZeroAndAClickMidTurnDoesNothing)
{
    SAdder adder;
    adder.Launch();
    auto& tile = adder.m_Tiles[0];
    tile->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(tile->GetRotationState(), 1) << "the state moves as the turn starts";
    EXPECT_TRUE(tile->IsTurning());
    // Half of the 0.5 s turn has passed, so the angle is half a quarter.
    adder.h->Update(0.25f);
    EXPECT_NEAR(tile->GetRotation(), kQuarter / 2.0f, 1e-4f);
    tile->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(tile->GetRotationState(), 1) << "a click while turning";
    // The total is now 0.55 s, past the end of the turn, yet the angle stops at exactly one
    // quarter and does not overshoot.
    adder.h->Update(0.3f);
    EXPECT_FALSE(tile->IsTurning());
    EXPECT_NEAR(tile->GetRotation(), kQuarter, 1e-5f);
    // Three more turns take the state from 1 through 2 and 3 to 0. The angle may have grown to a
    // whole circle by then, so the check below takes it modulo four quarters.
    adder.Turn(0, 3);
    EXPECT_EQ(tile->GetRotationState(), 0);
    EXPECT_NEAR(std::fmod(tile->GetRotation(), 4.0f * kQuarter), 0.0f, 1e-4f);
    // The next turn starts from the exact angle of its state, whatever the last turn left.
    tile->SetRotationAbsolute(0.3f);
    // The state is 0 while the angle was set to 0.3. Ending at one quarter, and not at 0.3 plus a
    // quarter, shows that the angle follows the state.
    adder.Turn(0);
    EXPECT_NEAR(tile->GetRotation(), kQuarter, 1e-5f);
}

TEST(Adder, ClicksOutsideARunningGameWithOtherButtonsOrAHiddenCursorDoNotTurn)
{
    enum class EWhy
    {
        NotLaunched,
        Finished,
        RightButton,
        MiddleButton,
        HiddenCursor,
        NoMinigame,
    };
    // Each reason gets its own world and changes one condition, with the others left as they are
    // for a click that turns.
    for (const EWhy why : {EWhy::NotLaunched, EWhy::Finished, EWhy::RightButton, EWhy::MiddleButton,
                           EWhy::HiddenCursor, EWhy::NoMinigame})
    {
        SCOPED_TRACE(static_cast<int>(why));
        SAdder adder;
        if (why != EWhy::NotLaunched)
            adder.Launch();
        if (why == EWhy::Finished)
            adder.m_Game->FinishGame();
        std::shared_ptr<CAdderElement> tile = adder.m_Tiles[2];
        // The loose tile has no minigame as parent, though a launched one exists in the same
        // world, so a running game elsewhere is not enough.
        if (why == EWhy::NoMinigame)
            tile = adder.h.Make<CAdderElement>("Loose");
        std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor;
        if (why == EWhy::HiddenCursor)
            cursor = std::make_shared<CHiddenAdderCursor>();
        // The scope object is named so that it lives to the end of the iteration, past the click.
        // For the other reasons it is given the cursor already in place.
        CSceneServiceScope<std::shared_ptr<ICursor>> scope(SceneServices().m_Cursor, cursor);
        const int32_t kind = why == EWhy::RightButton ? CLICK_RIGHT : why == EWhy::MiddleButton ? CLICK_MIDDLE : CLICK_LEFT;
        tile->FireClickEvents(kind, vec2{});
        EXPECT_EQ(tile->GetRotationState(), 0);
        EXPECT_FALSE(tile->IsTurning());
    }
    // This is the counterpart to the loop: the same tile in a launched game does turn, so the
    // refusals above are not due to the setup.
    SAdder touched;
    touched.Launch();
    touched.m_Tiles[2]->FireClickEvents(CLICK_TOUCH, vec2{});
    EXPECT_EQ(touched.m_Tiles[2]->GetRotationState(), 1) << "a touch turns as a left click does";
}

TEST(Adder, ASharedTileCountsInBothSums)
{
    SAdder adder;
    // Setting a state directly starts no turn, so the sums can be asked at once, without a launch
    // or a frame.
    adder.m_Tiles[1]->SetRotationState(1);
    adder.m_Tiles[0]->SetRotationState(1);
    adder.m_Tiles[2]->SetRotationState(2);
    adder.m_Tiles[3]->SetRotationState(3);
    EXPECT_TRUE(adder.m_A->IsSolved());
    EXPECT_TRUE(adder.m_B->IsSolved());
    // Tile 1 now counts 30 in place of 20, which takes A from 22 to 32 and B from 325 to 335, so
    // one tile spoils both.
    adder.m_Tiles[1]->SetRotationState(2);
    EXPECT_FALSE(adder.m_A->IsSolved());
    EXPECT_FALSE(adder.m_B->IsSolved());
}

TEST(Adder, ATurningTileMakesItsConnectorAnswerFalseAndFireNothingUntilTheTurnEnds)
{
    SAdder adder;
    adder.Launch();
    adder.m_Tiles[1]->SetRotationState(1);
    // The click moves tile 0's state to 1 at once, so the sum is 2 + 20 = 22 before the tile has
    // finished turning. That makes the turn the only reason for the false answers below.
    adder.m_Tiles[0]->FireClickEvents(CLICK_LEFT, vec2{});
    ASSERT_TRUE(adder.m_Tiles[0]->IsTurning());
    EXPECT_FALSE(adder.m_A->IsSolved()) << "the sum is right, but a tile turns";
    EXPECT_FALSE(adder.m_A->IsCombinationSet());
    EXPECT_TRUE(JournalLines("actions OnCorrect").empty());
    for (int frame = 0; frame < 6; ++frame)
        adder.h->Update(0.1f);
    EXPECT_TRUE(adder.m_A->IsCombinationSet()) << "the minigame's frame asked again";
    EXPECT_EQ(JournalLines("actions OnCorrect"), Lines{"actions OnCorrectCombinationSet"});
}

TEST(Adder, RightWrongRightFiresSetFailedAndSetOnceEach)
{
    SAdder adder;
    adder.Launch();
    // A's sum goes 21, then 22 (set), then 23 (failed), then through 24 and 21 back to 22 (set).
    // The first wrong sum fires no failure, since nothing was set before it, and the wrong sums
    // after the failure do not repeat it.
    adder.Turn(1);
    adder.Turn(0);
    adder.Turn(0);
    adder.Turn(0, 3);
    // These frames ask again while the sum stays right, and no second set event may come from
    // them.
    for (int frame = 0; frame < 3; ++frame)
        adder.h->Update(0.1f);
    EXPECT_EQ(JournalLines("actions OnCorrect"),
              (Lines{"actions OnCorrectCombinationSet", "actions OnCorrectCombinationFailed",
                     "actions OnCorrectCombinationSet"}));
    // B stands at 20 + 100 + 0 = 120.
    EXPECT_FALSE(adder.m_Game->IsFinished()) << "connector B is still wrong";
}

TEST(Adder, TheTilesTurnedRightFinishTheCheckSolutionMinigameOnce)
{
    SAdder adder;
    adder.Launch();
    adder.Turn(0);
    adder.Turn(1);
    // A is right at 22 by now, and B is at 20 + 300 + 0 = 320, so one right connector does not
    // finish the game.
    adder.Turn(2, 2);
    EXPECT_FALSE(adder.m_Game->IsFinished());
    adder.Turn(3, 3);
    EXPECT_TRUE(adder.m_Game->IsFinished()) << "tile 3's left side counts 5 as its right side does";
    EXPECT_FALSE(adder.m_Game->WasSkipped());
    adder.h->Update(0.1f);
    // The prefix also matches OnSkipped and OnCorrectCombinationFailed, so the exact list shows
    // that neither fired.
    EXPECT_EQ(JournalLines("actions On"), (Lines{"actions OnCorrectCombinationSet", "actions OnFinished"}));
}

TEST(Adder, EveryBarIsAskedEachFrameSoALaterBarLightsWhileAnEarlierOneIsWrong)
{
    SAdder adder;
    adder.h.HearLists(adder.m_B, {"OnCorrectCombinationSet", "OnCorrectCombinationFailed"});
    adder.Launch();
    // Tile 0 stays at 1, so A (1 + 20) never comes right; B comes to 20 + 300 + 5.
    adder.Turn(1);
    adder.Turn(2, 2);
    adder.Turn(3);
    // A was added first and is wrong in every frame, so B can only light if the check goes on past
    // a wrong connector.
    EXPECT_FALSE(adder.m_A->IsCombinationSet());
    EXPECT_TRUE(adder.m_B->IsCombinationSet());
    // Both connectors are heard here, but A never comes right, so the single line is B's.
    EXPECT_EQ(JournalLines("actions OnCorrectCombination"), Lines{"actions OnCorrectCombinationSet"});
    EXPECT_FALSE(adder.m_Game->IsFinished());
}

TEST(Adder, ASkipTurnsEveryTileToItsSolutionAtOnceAndTheNextCheckFiresTheSetEvent)
{
    SAdder adder;
    adder.Launch();
    // The skip comes while tile 2 is in its first quarter. The tile must still land exactly on
    // state 2, so the running turn may not carry on afterwards.
    adder.m_Tiles[2]->FireClickEvents(CLICK_LEFT, vec2{});
    adder.m_Game->InvokeSkip();
    // The states already add up, but no frame has run since the skip. Code that reads the flag
    // right after a skip sees the old answer.
    EXPECT_FALSE(adder.m_A->IsCombinationSet()) << "a solve leaves the flag to the next check";
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(adder.m_Tiles[i]->GetRotationState(), adder.m_Tiles[i]->GetSolution()) << i;
        EXPECT_NEAR(adder.m_Tiles[i]->GetRotationAbsolute(), adder.m_Tiles[i]->GetSolution() * kQuarter, 1e-5f) << i;
    }
    // The skip has not waited for any frame so far; these 0.8 s let the game ask its connectors
    // and finish.
    for (int frame = 0; frame < 8; ++frame)
        adder.h->Update(0.1f);
    EXPECT_TRUE(adder.m_Game->IsFinished());
    EXPECT_TRUE(adder.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    // The finishing frame asked the bars, so each knows its sum right and A (the one heard) told it once.
    EXPECT_TRUE(adder.m_A->IsCombinationSet());
    EXPECT_TRUE(adder.m_B->IsCombinationSet());
    EXPECT_EQ(JournalLines("actions OnCorrectCombination"), Lines{"actions OnCorrectCombinationSet"});
}

TEST(Adder, ASavedGameKeepsTheTurnsAndASetCombinationFiresNothingMore)
{
    SAdder adder;
    adder.Launch();
    adder.Turn(0);
    adder.Turn(1);
    ASSERT_TRUE(adder.m_A->IsCombinationSet());
    // The loaded world is a second set of objects, so they are looked up by name; the pointers in
    // adder still belong to the first world.
    auto loaded = LoadedWorld(SavedText(adder.h));
    auto game = FindObjectNamed<CCheckSolutionMinigame>(*loaded->m_Hierarchy, "Adder");
    auto a = FindObjectNamed<CAdderConnector>(*loaded->m_Hierarchy, "A");
    auto tile = FindObjectNamed<CAdderElement>(*loaded->m_Hierarchy, "Tile1");
    ASSERT_TRUE(game && a && tile);
    // The loaded connector is listened to before the launch and the frame, so an event it fired
    // again would show in the journal.
    loaded->HearLists(a, {"OnCorrectCombinationSet", "OnCorrectCombinationFailed"});
    EXPECT_EQ(tile->GetRotationState(), 1);
    EXPECT_NEAR(tile->GetRotation(), kQuarter, 1e-5f);
    EXPECT_TRUE(a->IsCombinationSet());
    game->LaunchGame();
    MinigameJournal().clear();
    (*loaded)->Update(0.1f);
    // The connector was loaded with its flag set and its sum is still 22, so asking again is no
    // change from wrong to right and fires nothing.
    EXPECT_TRUE(a->IsSolved());
    EXPECT_TRUE(JournalLines("actions OnCorrect").empty());
}
} // namespace Tovra::Test

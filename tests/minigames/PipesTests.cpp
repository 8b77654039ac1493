// The pipes: which sides each turn opens, where the water leaks (at the edge, onto a gap, against a closed
// neighbour), a solve by clicks with its finish delay and tints, clicks refused while the finish waits,
// fixed pieces, the skip home (also of a board that cannot be solved), the reset, a saved board and the
// first load's deal.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Minigames/Pipes/CPipesMinigame.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
using Lines = std::vector<std::string>;
// One step of the rotation state expressed as an angle. The tests pair state and angle by hand, so
// state 2 goes with 2 * kQuarter.
constexpr float kQuarter = CPipesElement::kQuarterTurn;

// Compares all four channels exactly, with no tolerance, so a tint that is only part of the way to
// its target counts as different.
bool SameColor(const color& a, const color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A row of three cells 100 apart: the origin open right, a straight pipe turned a quarter off (open up and
// down), the outflow open left.
struct SPipes
{
    // Builds a one-row board that is a single click from solved. The flows given to Piece are the
    // openings at state 0, where all three pieces already connect; only the straight's state 1
    // breaks the line.
    SPipes()
    {
        h.Hear(m_Game, {"OnSkipped", "OnFinished"});
        h.HearLists(m_Game, {"OnSolved", "OnPipeChanged"});
        m_Origin = Piece("Origin", 0, 0, false, false, false, true);
        m_Straight = Piece("Straight", 1, 0, false, false, true, true);
        m_Outflow = Piece("Outflow", 2, 0, false, false, true, false);
        m_Origin->SetOrigin(true);
        m_Outflow->SetOutflow(true);
        // State 1 carries the left opening up and the right one down, so neither neighbour
        // connects. One more turn gives state 2, where left and right have swapped places and the
        // row is joined again.
        m_Straight->SetRotationState(1);
        // State and drawn angle are set separately, and later checks read both: a click must end
        // at 2 * kQuarter, a skip back at 0.
        m_Straight->SetRotation(kQuarter);
    }
    std::shared_ptr<CPipesElement> Piece(const std::string& name, int column, int row, bool up, bool down, bool left,
                                         bool right)
    {
        auto piece = h.Make<CPipesElement>(name, m_Game);
        piece->SetPosition(vec2{100.0f * column, 100.0f * row});
        piece->SetFlows(up, down, left, right);
        return piece;
    }
    // Clears the journal after the launch, so every count in a test covers only what happens from
    // then on.
    void Launch()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }

    // Must stay declared before m_Game, whose initialiser calls h.Make. Members are built in order
    // of declaration.
    SMinigameWorld h;
    std::shared_ptr<CPipesMinigame> m_Game = h.Make<CPipesMinigame>("Pipes");
    std::shared_ptr<CPipesElement> m_Origin;
    std::shared_ptr<CPipesElement> m_Straight;
    std::shared_ptr<CPipesElement> m_Outflow;
};
} // namespace

TEST(Pipes, EachQuarterTurnBringsTheLeftOpeningUp)
{
    // A piece open only to the left: the side it opens to at each state.
    const char* expected[] = {"left", "up", "right", "down", "", "", ""};
    // States outside 0 to 3 open no side at all. They are not wrapped round, so 4 does not behave
    // like 0.
    const int32_t states[] = {0, 1, 2, 3, 4, -1, 99};
    for (size_t i = 0; i < std::size(states); ++i)
    {
        SMinigameHierarchy h;
        auto piece = h.Make<CPipesElement>("P");
        piece->SetFlows(false, false, true, false);
        piece->SetRotationState(states[i]);
        std::string open;
        // The open sides are joined into one string, so a second side open by mistake fails as
        // well: "upleft" matches no expected text.
        open += piece->HasFlowUp() ? "up" : "";
        open += piece->HasFlowDown() ? "down" : "";
        open += piece->HasFlowLeft() ? "left" : "";
        open += piece->HasFlowRight() ? "right" : "";
        EXPECT_EQ(open, expected[i]) << states[i];
    }
}

TEST(Pipes, OpeningsOutwardAtTheEdgeOntoAGapOrAgainstAClosedNeighbourLeakAndStopTheWater)
{
    enum class ECase
    {
        OutwardAtTheEdge,
        OntoAGap,
        AgainstAClosedNeighbour,
    };
    for (const ECase which : {ECase::OutwardAtTheEdge, ECase::OntoAGap, ECase::AgainstAClosedNeighbour})
    {
        SCOPED_TRACE(static_cast<int>(which));
        SPipes pipes;
        // Puts the straight in line, so that the water gets past the origin and each case decides
        // where it stops. The drawn angle stays a quarter off, which does not matter here: the
        // flow follows the state.
        pipes.m_Straight->SetRotationState(0);
        if (which == ECase::OutwardAtTheEdge)
            pipes.m_Outflow->SetFlows(false, false, true, true);
        // With pieces at x = 0, 100 and 400 the row gets four cells, not the five that steps of
        // 100 would give: the wide gap counts as a single empty column.
        if (which == ECase::OntoAGap)
        {
            // The outflow moves two cells on: column 3 stays empty between them.
            pipes.m_Outflow->SetPosition(vec2{400.0f, 0.0f});
            pipes.m_Outflow->SetFlows(false, false, true, true);
        }
        // The outflow now opens only upwards, so the straight's right opening meets a closed side.
        // The leak belongs to the piece that opens, not to the closed one.
        if (which == ECase::AgainstAClosedNeighbour)
            pipes.m_Outflow->SetFlows(true, false, false, false);
        pipes.Launch();
        const auto& leaking = which == ECase::OntoAGap ? pipes.m_Straight : pipes.m_Outflow;
        if (which == ECase::OntoAGap)
            ASSERT_EQ(pipes.m_Game->GetBoard().front().size(), 4u) << "the gap became an empty column";
        if (which == ECase::AgainstAClosedNeighbour)
        {
            EXPECT_TRUE(pipes.m_Straight->m_Leaking);
            EXPECT_FALSE(pipes.m_Outflow->m_Reached) << "the water stopped before it";
            EXPECT_TRUE(SameColor(pipes.m_Outflow->GetColor(), color{1.0f, 1.0f, 1.0f, 1.0f}));
        }
        else
            EXPECT_TRUE(leaking->m_Leaking);
        EXPECT_TRUE(SameColor(pipes.m_Origin->GetColor(), pipes.m_Game->GetGoodColor()));
        // Picks whichever piece leaks in this case: the straight for the gap and the closed
        // neighbour, the outflow at the edge.
        EXPECT_TRUE(SameColor(pipes.m_Straight->m_Leaking ? pipes.m_Straight->GetColor() : pipes.m_Outflow->GetColor(),
                              pipes.m_Game->GetBadColor()));
        EXPECT_FALSE(pipes.m_Game->IsSolved());
    }
}

TEST(Pipes, AClickTurnSolvesTheBoardAndTheGameFinishesAfterItsDelay)
{
    struct SCase
    {
        float delay;
        int framesBeforeFinish;
    };
    for (const SCase c : {SCase{0.0f, 0}, SCase{2.0f, 8}})
    {
        SCOPED_TRACE(c.delay);
        SPipes pipes;
        pipes.m_Game->SetFinishDelay(c.delay);
        pipes.Launch();
        EXPECT_FALSE(pipes.m_Game->IsSolved());
        pipes.m_Straight->FireClickEvents(CLICK_LEFT, vec2{});
        EXPECT_TRUE(pipes.m_Straight->IsTurning());
        // Four frames make 0.4 s of the half-second turn, so nothing may be solved yet. The next
        // frame is slightly longer than 0.1 s to carry the sum past 0.5 despite float rounding.
        pipes.Frames(4);
        EXPECT_TRUE(JournalLines("actions OnSolved").empty());
        // The turn's half second ends in this frame's piece update, which solves the board.
        pipes.Frames(1, 0.1001f);
        EXPECT_EQ(JournalLines("actions OnSolved").size(), 1u);
        EXPECT_EQ(pipes.m_Straight->GetRotationState(), 2);
        EXPECT_NEAR(pipes.m_Straight->GetRotation(), 2.0f * kQuarter, 1e-5f);
        EXPECT_EQ(pipes.m_Game->IsFinished(), c.delay == 0.0f) << "a delay of 0 finishes in the solving update";
        if (c.delay > 0.0f)
        {
            // The outflow is a loose piece, so only the pending finish can be the reason it
            // refuses the click.
            pipes.m_Outflow->FireClickEvents(CLICK_LEFT, vec2{});
            EXPECT_FALSE(pipes.m_Outflow->IsTurning()) << "clicks wait while the finish is pending";
            // Frames of a quarter second add up to 2 s exactly.
            pipes.Frames(c.framesBeforeFinish, 0.25f);
            // Eight frames of 0.25 s reach exactly 2 s and must not finish the game, while the
            // ninth, at 2.25 s, does. The time of the solving frame is not counted towards the
            // delay.
            EXPECT_FALSE(pipes.m_Game->IsFinished()) << "2 s, not more";
            pipes.Frames(1, 0.25f);
            EXPECT_TRUE(pipes.m_Game->IsFinished());
        }
        EXPECT_FALSE(pipes.m_Game->WasSkipped());
        pipes.Frames(2);
        // The board's change is told after the board update that finished the game without a delay.
        EXPECT_EQ(JournalLines("actions On"),
                  c.delay == 0.0f ? (Lines{"actions OnSolved", "actions OnFinished", "actions OnPipeChanged"})
                                  : (Lines{"actions OnSolved", "actions OnPipeChanged", "actions OnFinished"}));
    }
}

TEST(Pipes, SolvingClearsTheTintsUnlessKeepColorsOnFinishIsSet)
{
    for (const bool keep : {false, true})
    {
        SCOPED_TRACE(keep);
        SPipes pipes;
        pipes.m_Game->SetKeepColorsOnFinish(keep);
        pipes.m_Straight->SetFloodAnimation("pipe_flood");
        pipes.Launch();
        pipes.m_Straight->FireClickEvents(CLICK_LEFT, vec2{});
        // 0.6 s, enough to complete the half-second turn that solves the board.
        pipes.Frames(6);
        ASSERT_EQ(JournalLines("actions OnSolved").size(), 1u);
        for (const auto& piece : {pipes.m_Origin, pipes.m_Straight, pipes.m_Outflow})
            EXPECT_TRUE(SameColor(piece->GetColor(), keep ? pipes.m_Game->GetGoodColor() : color{1.0f, 1.0f, 1.0f, 1.0f}))
                << piece->GetName();
        // Checked for both values of keep: the flood animation replaces the texture whether or not
        // the tints are cleared.
        EXPECT_EQ(pipes.m_Straight->GetTextureName(), "pipe_flood");
    }
}

TEST(Pipes, AFixedPieceNeverTurnsByClickOrResetButTheSkipSendsItHome)
{
    SPipes pipes;
    pipes.m_Straight->SetFixed(true);
    // Turns the origin away too, so the skip has a loose piece to send home beside the fixed one.
    pipes.m_Origin->SetRotationState(2);
    pipes.m_Origin->SetRotation(2.0f * kQuarter);
    pipes.Launch();
    pipes.m_Straight->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_FALSE(pipes.m_Straight->IsTurning());
    CCapturedLog log;
    NiloSrand(3);
    pipes.m_Game->ResetGame();
    EXPECT_TRUE(log.Lines().empty()) << "a reset is the kind's own: nothing logged";
    EXPECT_EQ(pipes.m_Straight->GetRotationState(), 1);
    EXPECT_NEAR(pipes.m_Straight->GetRotation(), kQuarter, 1e-6f);
    // One report covers the whole reset, however many pieces it turned, and the refused click
    // before it added none.
    EXPECT_EQ(JournalLines("actions OnPipeChanged").size(), 1u);
    pipes.m_Game->InvokeSkip();
    pipes.Frames(6);
    EXPECT_EQ(pipes.m_Straight->GetRotationState(), 0);
    EXPECT_NEAR(pipes.m_Straight->GetRotation(), 0.0f, 1e-5f) << "back to its designed angle, backwards";
    pipes.Frames(21);
    EXPECT_TRUE(pipes.m_Game->IsFinished());
    EXPECT_TRUE(pipes.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnSolved").size(), 1u);
}

TEST(Pipes, ASkipOfABoardItsDesignCannotSolveFinishesOnceTheLastTurnEnds)
{
    SPipes pipes;
    // Without an outflow no arrangement counts as solved, so the finish has to come from the end
    // of the turns and not from OnSolved.
    pipes.m_Outflow->SetOutflow(false);
    pipes.Launch();
    pipes.m_Game->InvokeSkip();
    pipes.Frames(4);
    EXPECT_FALSE(pipes.m_Game->IsFinished()) << "still turning";
    pipes.Frames(2);
    EXPECT_TRUE(pipes.m_Game->IsFinished());
    EXPECT_TRUE(pipes.m_Game->WasSkipped());
    EXPECT_TRUE(JournalLines("actions OnSolved").empty());
    SPipes empty;
    for (const auto& piece : {empty.m_Origin, empty.m_Straight, empty.m_Outflow})
        empty.h->DestroyObject(piece);
    empty.Launch();
    // With no pieces there is no turn to wait for: the game finishes inside InvokeSkip, before any
    // frame runs.
    empty.m_Game->InvokeSkip();
    EXPECT_TRUE(empty.m_Game->IsFinished()) << "no piece to turn";
}

TEST(Pipes, TheFirstLoadDealsLoosePiecesAndASavedBoardKeepsItsTurns)
{
    SPipes pipes;
    pipes.m_Origin->SetFixed(true);
    pipes.m_Origin->SetRotation(0.25f);
    NiloSrand(12);
    for (const auto& piece : {pipes.m_Origin, pipes.m_Straight, pipes.m_Outflow})
        piece->OnLoad();
    EXPECT_EQ(pipes.m_Origin->GetRotationState(), 0) << "fixed";
    EXPECT_NEAR(pipes.m_Origin->GetInitialRotation(), 0.25f, 1e-6f);
    EXPECT_NEAR(pipes.m_Straight->GetInitialRotation(), kQuarter, 1e-6f) << "its designed angle as found";
    // The rule for a dealt piece: its angle is its state times a quarter turn plus the angle it
    // was designed with. The straight was designed at one quarter, so state 3 means 3 + 1 = 4
    // quarters, the pair set by hand below.
    for (const auto& piece : {pipes.m_Straight, pipes.m_Outflow})
        EXPECT_NEAR(piece->GetRotation(), piece->GetRotationState() * kQuarter + piece->GetInitialRotation(), 1e-5f);
    pipes.m_Straight->SetRotationState(3);
    pipes.m_Straight->SetRotation(3.0f * kQuarter + kQuarter);
    pipes.Launch();

    auto loaded = LoadedWorld(SavedText(pipes.h));
    auto straight = FindObjectNamed<CPipesElement>(*loaded->m_Hierarchy, "Straight");
    auto game = FindObjectNamed<CPipesMinigame>(*loaded->m_Hierarchy, "Pipes");
    ASSERT_TRUE(straight && game);
    // A second deal on loading could replace the state, so the 3 set before saving must come back
    // unchanged.
    EXPECT_EQ(straight->GetRotationState(), 3) << "no second deal";
    EXPECT_NEAR(straight->GetInitialRotation(), kQuarter, 1e-4f);
    EXPECT_EQ(game->GetBoard().size(), 1u);
    EXPECT_EQ(game->GetOrigin()->GetName(), "Origin");
}

TEST(Pipes, BothWaysTheWaterIsAlsoTracedFromTheOutflow)
{
    for (const bool both : {false, true})
    {
        SCOPED_TRACE(both);
        SPipes pipes;
        pipes.m_Game->SetShowProgressBothWays(both);
        pipes.m_Straight->SetRotationState(0);
        // The outflow opens only upwards, out of the board: the water from the origin stops at the straight.
        pipes.m_Outflow->SetFlows(true, false, false, false);
        pipes.Launch();
        EXPECT_TRUE(pipes.m_Straight->m_Leaking);
        // The straight's water never enters the closed left side, so the outflow is reached only
        // when a second trace starts from the outflow itself. It then leaks through its top, as
        // the board has one row, and takes the bad colour.
        EXPECT_EQ(pipes.m_Outflow->m_Reached, both);
        EXPECT_TRUE(SameColor(pipes.m_Outflow->GetColor(),
                              both ? pipes.m_Game->GetBadColor() : color{1.0f, 1.0f, 1.0f, 1.0f}));
        EXPECT_FALSE(pipes.m_Game->IsSolved());
    }
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// Uses a 16 x 16 board of pieces open on all four sides, with the origin at row 8, column 8, so
// the water spreads in every direction until it meets the edge.
TEST(Pipes, ATankOfCrossesFilledFromTheMiddleStopsAtTheLeakingRimAndNeverReachesTheCorners)
{
    SMinigameHierarchy h;
    auto game = h.Make<CPipesMinigame>("Tank");
    std::vector<std::shared_ptr<CPipesElement>> pieces;
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
        {
            auto piece = h.Make<CPipesElement>("P", game);
            piece->SetPosition(vec2{100.0f * column, 100.0f * row});
            piece->SetFlows(true, true, true, true);
            piece->SetOrigin(row == 8 && column == 8);
            pieces.push_back(piece);
        }
    // The steps are called directly instead of launching the game, in the order they depend on
    // each other: the grid from the positions, then the origin, then the flow that starts there.
    game->BuildGrid("CPipesElement", CPipesMinigame::kGridTolerance);
    game->FindEndpoints();
    game->UpdateFlow();
    ASSERT_EQ(game->GetBoard().size(), 16u);
    int reached = 0;
    int leaking = 0;
    for (const auto& piece : pieces)
    {
        reached += piece->m_Reached ? 1 : 0;
        leaking += piece->m_Leaking ? 1 : 0;
    }
    // The rim's pieces leak outwards and pass nothing on: the corners, beside rim pieces only, stay dry.
    EXPECT_EQ(reached, 256 - 4);
    // The rim has 4 * 15 = 60 pieces, and all but the 4 corners are reached and leak. With the 14
    // * 14 = 196 inner pieces that makes the 252 reached.
    EXPECT_EQ(leaking, 60 - 4);
    // The pieces were added row by row, so the first is the top left corner.
    EXPECT_FALSE(pieces.front()->m_Reached);
}
} // namespace Tovra::Test

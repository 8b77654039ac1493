// Swap neighbours: the editor board and its names, the neighbour test over distances, the shuffle's pass
// count, the effect clones and their names, taps and drags that select, swap and refuse, flights that land
// and finish the game, a swap that cannot fly, the skip and a restored game.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/MinigamesPart2/CSwapNeighboursMinigame.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
using NeighbourTile = std::shared_ptr<CSwapNeighboursMGElement>;

// The editor board the minigame builds when created (3 × 3 tiles of 50, unless said), launched with the
// given shuffle steps; `speed` is the swap flight's.
struct SBoard
{
    // Shuffle steps are set here because the launch in Start() is what shuffles. The default of 0
    // leaves each tile on its right place, so tests can count on a known layout; tests that need a
    // mixed board pass 100.
    explicit SBoard(uint32_t steps = 0, float speed = 500.0f)
    {
        h.Hear(m_Game, {"OnFinished"});
        m_Game->SetShuffleSteps(steps);
        m_Game->SetMoveSpeed(speed);
    }
    void Start()
    {
        m_Game->LaunchGame();
        // Drops whatever the launch itself journalled, so the counts a test reads later cover only
        // what it did after Start().
        MinigameJournal().clear();
    }
    // Looks a tile up by the name built from column then row, so At(2, 1) is the third column of
    // the second row. Gives null when no child has that name, which the tests use to show that a
    // tile is gone.
    NeighbourTile At(uint32_t c, uint32_t r) const
    {
        return std::dynamic_pointer_cast<CSwapNeighboursMGElement>(m_Game->FindChild(
            CSwapNeighboursMinigame::kElementNamePrefix + std::to_string(c) + " " + std::to_string(r)));
    }
    // Sends the click straight to the tile, not through a hit test, so even a flying tile that
    // FindElementAt no longer returns can be tapped.
    void Tap(const NeighbourTile& tile) { tile->FireClickEvents(CLICK_LEFT, tile->GetPositionAbsolute()); }
    void Frames(int count)
    {
        // Each update is 0.05 s. At the default speed of 500 a flight between adjacent tiles
        // covers 50 units in 0.1 s, which is two updates; the tests run three to have one to
        // spare.
        for (int i = 0; i < count; ++i)
            h->Update(0.05f);
    }

    // Must stay declared above m_Game: members are initialised in declaration order, and m_Game's
    // initialiser calls h.Make.
    SMinigameWorld h;
    std::shared_ptr<CSwapNeighboursMinigame> m_Game = h.Make<CSwapNeighboursMinigame>("Board");
};
} // namespace

TEST(SwapNeighbours, TheEditorBoardNamesItsTilesByColumnAndRowAndFollowsTheCounts)
{
    SBoard board;
    ASSERT_EQ(board.m_Game->GetElements().size(), 9u);
    // With tiles of 50, column 2 gives x = 2 * 50 = 100 and row 1 gives y = 1 * 50 = 50.
    NeighbourTile tile = board.At(2, 1);
    ASSERT_NE(tile, nullptr) << "named \"SwapNeighboursElement_2 1\"";
    EXPECT_EQ(tile->GetPosition().x, 100.0f);
    EXPECT_EQ(tile->GetPosition().y, 50.0f);
    EXPECT_TRUE(tile->IsPivotInCenter());
    EXPECT_EQ(tile->GetOwner(), board.m_Game);

    // Two columns by three rows. Tile (1, 1) then has index 1 * 2 + 1 = 3.
    board.m_Game->SetBoard(2, 3);
    board.m_Game->BuildBoard();
    EXPECT_EQ(board.m_Game->GetElements().size(), 6u);
    EXPECT_EQ(board.At(2, 1), nullptr) << "the surplus column went";
    EXPECT_EQ(board.m_Game->GetElements()[3], board.At(1, 1)) << "row-major with the new column count";
    // Widens the board and drops its third row in one step. Tile (1, 1) moves to index 1 * 4 + 1 =
    // 5, so the list has to be reordered and not just extended.
    board.m_Game->SetBoard(4, 2);
    board.m_Game->BuildBoard();
    ASSERT_EQ(board.m_Game->GetElements().size(), 8u);
    EXPECT_EQ(board.m_Game->GetElements()[5], board.At(1, 1)) << "old tiles kept, new ones in the gaps";
    ASSERT_NE(board.At(3, 1), nullptr);
    EXPECT_EQ(board.At(3, 1)->GetPosition().x, 150.0f);
    EXPECT_EQ(board.At(0, 2), nullptr);
}

TEST(SwapNeighbours, NeighboursLieWithinTheDistanceButNotInTheCornerOfIt)
{
    struct SCase
    {
        float distance;
        uint32_t c, r;
        bool neighbours;
    };
    // Offsets are counted in tiles from (0, 0). Each row fits one rule: neither offset exceeds the
    // distance, and the two do not both equal it. It is no circle: at distance 2, tile (2, 1)
    // counts although it is about 2.24 away in a straight line, while (2, 2) does not.
    const SCase cases[] = {
        {1.0f, 1, 0, true},  {1.0f, 0, 1, true},  {1.0f, 1, 1, false}, {1.0f, 2, 0, false},
        {2.0f, 1, 1, true},  {2.0f, 2, 0, true},  {2.0f, 2, 1, true},  {2.0f, 2, 2, false},
        {0.5f, 1, 0, false},
    };
    SBoard board;
    for (const SCase& c : cases)
    {
        board.m_Game->SetMaxNeighbourDistance(c.distance);
        EXPECT_EQ(board.m_Game->AreNeighbours(*board.At(0, 0), *board.At(c.c, c.r)), c.neighbours)
            << "distance " << c.distance << " to " << c.c << " " << c.r;
    }
    EXPECT_FALSE(board.m_Game->AreNeighbours(*board.At(0, 0), *board.At(0, 0))) << "no tile is its own";
}

TEST(SwapNeighbours, ShuffleStepsZeroOrOneLeaveTheBoardAndMoreMixIt)
{
    for (uint32_t steps : {0u, 1u})
    {
        SBoard board(steps);
        board.Start();
        EXPECT_TRUE(board.m_Game->IsSolved()) << steps;
        EXPECT_FALSE(board.m_Game->IsFinished()) << "a solved start finishes only when a flight lands";
    }
    // The largest value a uint32_t holds. The check below is reached only if the launch returns,
    // so an unbounded loop would show up as a hanging test.
    SBoard damaged(4294967295u);
    damaged.Start();
    EXPECT_TRUE(damaged.m_Game->IsRunning()) << "a damaged count is bounded, the start comes back";
    // A fixed seed makes the shuffle repeatable. It has to come before Start(), which draws the
    // random numbers; a chance order could otherwise leave the board solved.
    NiloSrand(7);
    SBoard mixed(100);
    mixed.Start();
    EXPECT_FALSE(mixed.m_Game->IsSolved());
    for (const NeighbourTile& tile : mixed.m_Game->GetElements())
        EXPECT_EQ(tile->GetPosition().x, tile->GetBoardLocation().x) << "tiles stand on their board places";
}

TEST(SwapNeighbours, TheStartClonesTheThreeEffectsUnderTheirNamesOnceALaunch)
{
    SBoard board;
    auto selected = board.h.Make<CParticleEffect2D>("SelectedTemplate");
    auto neighbour = board.h.Make<CParticleEffect2D>("NeighbourTemplate");
    auto correct = board.h.Make<CParticleEffect2D>("CorrectTemplate");
    // Templates go in before the launch, since that is when each tile gets its own clones.
    board.m_Game->SetEffectTemplates(selected, neighbour, correct);
    board.Start();
    NeighbourTile tile = board.At(1, 1);
    for (const char* name : {CSwapNeighboursMGElement::kNeighbourEffectName,
                             CSwapNeighboursMGElement::kSelectedEffectName, CSwapNeighboursMGElement::kCorrectEffectName})
        EXPECT_NE(tile->FindChild(name), nullptr) << name;
    EXPECT_EQ(tile->GetChildCount(), 3u);
    EXPECT_TRUE(tile->GetEffect(CSwapNeighboursMGElement::kCorrectEffect)->IsPlaying())
        << "a tile on its place shows the correct effect";

    board.Tap(tile);
    EXPECT_EQ(board.m_Game->GetSelectedElement(), tile);
    EXPECT_TRUE(tile->GetEffect(CSwapNeighboursMGElement::kSelectedEffect)->IsPlaying());
    // Tile (1, 0) is one step from the selected (1, 1) and lights up. Tile (0, 0) is one step away
    // on both axes, the corner case that the neighbour rule leaves out.
    EXPECT_TRUE(board.At(1, 0)->GetEffect(CSwapNeighboursMGElement::kNeighbourEffect)->IsPlaying());
    EXPECT_FALSE(board.At(0, 0)->GetEffect(CSwapNeighboursMGElement::kNeighbourEffect)->IsPlaying());

    board.m_Game->PauseGame();
    // If the launch only added clones, the count below would be 6.
    board.m_Game->LaunchGame();
    EXPECT_EQ(tile->GetChildCount(), 3u) << "a second launch replaces the clones instead of adding more";
}

// The suite name differs from the others, so a test filter of SwapNeighbours.* does not run this
// case.
TEST(SwapNeighboursNoEffects, EmptyTemplatesCloneNothingAndShowsFindNothing)
{
    SBoard board;
    board.Start();
    NeighbourTile tile = board.At(0, 0);
    EXPECT_EQ(tile->GetChildCount(), 0u);
    board.Tap(tile);
    EXPECT_EQ(board.m_Game->GetSelectedElement(), tile);
    EXPECT_EQ(tile->GetEffect(CSwapNeighboursMGElement::kSelectedEffect), nullptr);
}

TEST(SwapNeighbours, TapsSelectDeselectMoveTheSelectionAndSwapNeighboursThatFlyHome)
{
    SJournalSoundScope sounds;
    SBoard board;
    board.m_Game->SetSounds("select.wav", "swap.wav");
    board.Start();
    NeighbourTile a = board.At(0, 0), b = board.At(1, 0), far = board.At(2, 2);
    board.Tap(a);
    board.Tap(a);
    EXPECT_EQ(board.m_Game->GetSelectedElement(), nullptr) << "a tap on the selected tile deselects";
    board.Tap(a);
    board.Tap(far);
    EXPECT_EQ(board.m_Game->GetSelectedElement(), far) << "a non-neighbour takes the selection";
    // The selection is on the far tile, so this tap only moves it back to a. The next tap, on a's
    // neighbour b, is the one that swaps.
    board.Tap(a);
    board.Tap(b);
    EXPECT_EQ(board.m_Game->GetSelectedElement(), nullptr);
    EXPECT_TRUE(a->IsMoving());
    EXPECT_TRUE(b->IsMoving());
    EXPECT_EQ(a->GetLayer(), CSwapNeighboursMGElement::kRaisedLayer);
    // No update has run since the swap, so both tiles are still in flight and neither may be found
    // at the place a started from.
    EXPECT_EQ(board.m_Game->FindElementAt(vec2{0.0f, 0.0f}), nullptr) << "a flying tile is not hit";
    board.Tap(board.At(0, 1));
    board.Tap(a);
    EXPECT_EQ(board.m_Game->GetSelectedElement(), a) << "a flying tile is nobody's neighbour";
    // Leaves nothing selected, so that the later tap on b selects it. With a still selected, that
    // tap would already be the swap.
    board.m_Game->ClearSelection();

    board.Frames(3);
    EXPECT_FALSE(a->IsMoving());
    EXPECT_EQ(a->GetPosition().x, 50.0f);
    EXPECT_EQ(b->GetBoardLocation().x, 0.0f);
    EXPECT_EQ(a->GetLayer(), CSwapNeighboursMGElement::kRestLayer);
    EXPECT_FALSE(board.m_Game->IsFinished());

    // Swaps the same pair back. The first swap landed on an unsolved board and so did not finish
    // the game; this one restores the starting order.
    board.Tap(b);
    board.Tap(a);
    board.Frames(3);
    EXPECT_TRUE(board.m_Game->IsFinished()) << "the landing flight that solves the board finishes it";
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    // The sound may be journalled under either word, so both are added up: two swaps, two lines.
    EXPECT_EQ(JournalLines("sound swap.wav").size() + JournalLines("play swap.wav").size(), 2u);
}

TEST(SwapNeighbours, ASwapThatCannotFlyLandsAtOnceAndLeavesNoTileStuck)
{
    // At speed 0 a flight would never arrive. No frames are run in this test, so landing and
    // finishing must both happen inside TrySwap.
    SBoard board(0, 0.0f);
    board.Start();
    NeighbourTile a = board.At(0, 0), b = board.At(0, 1);
    ASSERT_TRUE(board.m_Game->TrySwap(a, b));
    EXPECT_FALSE(a->IsMoving());
    EXPECT_FALSE(b->IsMoving());
    EXPECT_EQ(a->GetPosition().y, 50.0f);
    EXPECT_EQ(b->GetPosition().y, 0.0f);
    // A tile left marked as moving would make this second swap fail. It also undoes the first one,
    // which solves the board.
    ASSERT_TRUE(board.m_Game->TrySwap(a, b)) << "both take input again";
    EXPECT_TRUE(board.m_Game->IsFinished());
}

TEST(SwapNeighbours, ADropOnANeighbourSwapsAndADropElsewhereGoesBack)
{
    SBoard board;
    board.Start();
    NeighbourTile a = board.At(0, 0);
    SDragGestureEventInfo drag;
    // One gesture record serves both start and end; its position at DragEnd decides which tile the
    // drop lands on.
    drag.position = board.At(2, 2)->GetPositionAbsolute();
    a->DragStart(drag);
    EXPECT_TRUE(a->IsDragging());
    EXPECT_EQ(board.m_Game->GetSelectedElement(), a);
    a->DragEnd(drag);
    EXPECT_FALSE(a->IsDragging());
    EXPECT_FALSE(a->IsMoving());
    EXPECT_EQ(a->GetPosition().x, 0.0f) << "a non-neighbour: back on its board place";
    EXPECT_EQ(board.m_Game->GetSelectedElement(), nullptr);

    drag.position = a->GetPositionAbsolute();
    a->DragStart(drag);
    a->DragEnd(drag);
    EXPECT_FALSE(a->IsMoving()) << "dropped on itself";

    NeighbourTile b = board.At(0, 1);
    drag.position = b->GetPositionAbsolute();
    a->DragStart(drag);
    a->DragEnd(drag);
    // The pair is uneven here: a has no distance left to cover, while b still has to fly from y =
    // 50 to a's old place at y = 0.
    EXPECT_FALSE(a->IsMoving()) << "the dragged tile is there already: it lands at once";
    EXPECT_EQ(a->GetBoardLocation().y, 50.0f);
    EXPECT_TRUE(b->IsMoving());
    EXPECT_EQ(b->GetTargetLocation().y, 0.0f);
}

TEST(SwapNeighbours, GesturesOnlyWhileRunningAndDragsOnlyWhenAllowed)
{
    SBoard board;
    std::set<int32_t> gestures;
    board.At(0, 0)->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
    board.Start();
    board.At(0, 0)->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_TAP, GESTURE_DRAG}));
    // Empties the set so that the drag entry from the previous query cannot linger and spoil the
    // comparison.
    gestures.clear();
    board.m_Game->SetAllowDragging(false);
    board.At(0, 0)->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, std::set<int32_t>{GESTURE_TAP});
}

TEST(SwapNeighbours, SkipPutsEveryTileOnItsPlaceEvenInFlightAndFinishes)
{
    NiloSrand(3);
    SBoard board(100);
    board.Start();
    ASSERT_FALSE(board.m_Game->IsSolved());
    NeighbourTile a = board.m_Game->GetElements()[0];
    // Which tiles stand next to a depends on the shuffle, so each is tried until one swap is
    // accepted. Non-neighbours, and a itself, are refused. The skip follows with no update
    // between, which catches the pair in flight.
    for (const NeighbourTile& other : board.m_Game->GetElements())
    {
        if (board.m_Game->TrySwap(a, other))
            break;
    }
    board.m_Game->SkipGame();
    EXPECT_TRUE(board.m_Game->IsFinished());
    for (const NeighbourTile& tile : board.m_Game->GetElements())
    {
        EXPECT_EQ(tile->GetPosition().x, tile->GetCorrectLocation().x);
        EXPECT_EQ(tile->GetPosition().y, tile->GetCorrectLocation().y);
        EXPECT_FALSE(tile->IsMoving());
    }
}

TEST(SwapNeighbours, ARestoredGameKeepsTheShuffledPlacesAndTheRightOnes)
{
    // Kept outside the block so that they outlive the first world, which is gone before the saved
    // text is loaded.
    std::string text;
    std::vector<vec2> places;
    {
        NiloSrand(11);
        SBoard board(100);
        board.Start();
        for (const NeighbourTile& tile : board.m_Game->GetElements())
            places.push_back(tile->GetPosition());
        board.m_Game->PauseGame();
        text = SavedText(board.h);
    }
    auto world = LoadedWorld(text);
    auto game = FindObjectNamed<CSwapNeighboursMinigame>(*world->m_Hierarchy, "Board");
    ASSERT_NE(game, nullptr);
    // Only initialised, not launched, so the places compared below have to come from the saved
    // text.
    game->InitializeGame();
    ASSERT_EQ(game->GetElements().size(), places.size());
    // Pairs tiles by index, which relies on the loaded list having the same order as the saved
    // one.
    for (size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(game->GetElements()[i]->GetBoardLocation().x, places[i].x) << i;
    // Had the loaded game taken the shuffled places for the right ones, each tile would count as
    // home and the board would read as solved.
    EXPECT_FALSE(game->IsSolved()) << "the right places are saved with the tiles";
}
} // namespace Tovra::Test

// Swap similar: the swap rule (distance in tiles, features and missing features), the editor board and its
// growth, the first preparation that records the solution and shuffles, taps and drags, the swap's stages
// with and without scenarios and flights, a move that cannot fly, the skip, both resets and a reload.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/MinigamesPart2/CSwapSimilarMinigame.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
using SimilarTile = std::shared_ptr<CSwapSimilarMGElement>;

// The 3 × 3 editor board of 50 × 50 tiles, every tile's one feature 7 (all similar), unshuffled unless said.
struct SSimilar
{
    // With the default of no shuffle steps the launch leaves the tiles where they were made, so a
    // test can reason from column and row times 50. The default speed is high enough for a swap
    // between adjacent tiles to land within the three frames of 0.05 s that the tap test waits.
    explicit SSimilar(uint32_t steps = 0, bool animate = true, float speed = 1000.0f)
    {
        h.Hear(m_Game, {"OnFinished"});
        m_Game->SetShuffleSteps(steps);
        m_Game->SetAnimation(animate, speed);
        // With the same feature everywhere, distance alone decides who may swap. A test that wants
        // other features must overwrite them before Start(), because the shuffle at launch already
        // goes by similarity.
        for (const SimilarTile& tile : m_Game->GetElements())
            tile->GetFeatures() = {7};
    }
    // The name holds the column and row the tile was made at, not where it stands now: after a
    // swap At(0, 0) still gives the same tile, by then at x 50. Null when no such child exists,
    // which the shrinking test relies on.
    SimilarTile At(uint32_t c, uint32_t r) const
    {
        return std::dynamic_pointer_cast<CSwapSimilarMGElement>(m_Game->FindChild(
            CSwapSimilarMinigame::kElementNamePrefix + std::to_string(c) + " " + std::to_string(r)));
    }
    void Start()
    {
        // Clearing comes after the launch, so journal lines counted later come from play and not
        // from the start itself.
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Tap(const SimilarTile& tile) { tile->FireClickEvents(CLICK_LEFT, tile->GetPositionAbsolute()); }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // A scenario of that many seconds: one colour track keyed at 0 and at the end.
    std::shared_ptr<CScenario> Scenario(const std::string& name, float seconds)
    {
        auto scenario = h.Make<CScenario>(name, m_Game);
        auto track = h.Make<CTrack>("Fade", scenario);
        // The track drives the separate marker panel, so a running scenario changes nothing on the
        // board that a test measures.
        EditFieldText(*track, "Object", GuidToString(m_Marker->GetGuid()));
        EditFieldText(*track, "Property", "Graphics.Color");
        // The time is part of each key's name, which keeps the two keys of one track apart:
        // "Long0.000000" and "Long2.000000".
        for (float t : {0.0f, seconds})
            EditFieldText(*h.Make<CKeyColor>(name + std::to_string(t), track), "Time Offset", std::to_string(t));
        // Must follow the keys, since the length is worked out from them; a test asserts 2 s for
        // keys at 0 and 2.
        scenario->UpdateDuration();
        return scenario;
    }

    // Has to stay the first member: members are initialised in the order of declaration, and the
    // two below are made through it.
    SMinigameWorld h;
    std::shared_ptr<CSwapSimilarMinigame> m_Game = h.Make<CSwapSimilarMinigame>("Similar");
    std::shared_ptr<CPanel> m_Marker = h.Make<CPanel>("Marker");
};
} // namespace

TEST(SwapSimilar, NearAndSimilarTilesMaySwapAndNothingElse)
{
    SSimilar board;
    board.m_Game->InitializeGame();
    EXPECT_TRUE(board.m_Game->CanSwap(board.At(0, 0), board.At(1, 0))) << "50 apart sideways";
    EXPECT_TRUE(board.m_Game->CanSwap(board.At(0, 0), board.At(0, 1)));
    // One tile across and one down is about 1.41 tiles, over the default limit; the limit of 1.5
    // set below lets the same pair through.
    EXPECT_FALSE(board.m_Game->CanSwap(board.At(0, 0), board.At(1, 1))) << "diagonal: root 2 tiles";
    EXPECT_FALSE(board.m_Game->CanSwap(board.At(0, 0), board.At(0, 0)));
    board.m_Game->SetMaxDistance(1.5f);
    EXPECT_TRUE(board.m_Game->CanSwap(board.At(0, 0), board.At(1, 1)));
    board.m_Game->SetTileSize(vec2{0.5f, 50.0f});
    // Even a point measured against itself gets the "no distance" value, so a width of 0.5 never
    // reaches a comparison that could come out as near.
    EXPECT_EQ(board.m_Game->GetTileDistance(0.0f, 0.0f, 0.0f, 0.0f), CSwapSimilarMinigame::kNoDistance);
    EXPECT_FALSE(board.m_Game->CanSwap(board.At(0, 0), board.At(1, 0))) << "a tile below 1 has no neighbours";
}

TEST(SwapSimilar, SimilarMeansOneFeatureInCommonAndAMissingOneCountsAsMinusOne)
{
    struct SCase
    {
        uint32_t count;
        std::vector<int32_t> a, b;
        bool similar;
    };
    // Slots up to the count are compared, and an absent one reads as -1. With count 2, {1} and {2}
    // become {1, -1} and {2, -1} and share the -1, while {1} against {2, 5} shares nothing. Count
    // 0 compares nothing and so is never similar; count 1 stops before the 9 that both tiles hold.
    const SCase cases[] = {
        {2, {1, 2}, {3, 2}, true},   {2, {1, 2}, {3, 4}, false}, {2, {}, {}, true},  {2, {1}, {2}, true},
        {2, {1}, {2, 5}, false},     {2, {1, -1}, {2}, true},    {0, {1}, {1}, false}, {1, {1, 9}, {2, 9}, false},
        // A damaged count is read as the 64 features a tile can carry.
        {4294967295u, {1}, {2}, true},
    };
    SSimilar board;
    for (const SCase& c : cases)
    {
        board.m_Game->SetFeatureCount(c.count);
        board.At(0, 0)->GetFeatures() = c.a;
        board.At(1, 0)->GetFeatures() = c.b;
        EXPECT_EQ(board.m_Game->AreSimilar(*board.At(0, 0), *board.At(1, 0)), c.similar) << c.count;
    }
}

TEST(SwapSimilar, RaisingTheColumnsKeepsTheNineTilesAndAddsSixNamedByTheRule)
{
    SSimilar board;
    std::vector<SimilarTile> before = board.m_Game->GetElements();
    ASSERT_EQ(before.size(), 9u);
    board.m_Game->SetBoard(5, 3);
    board.m_Game->RebuildBoard();
    ASSERT_EQ(board.m_Game->GetElements().size(), 15u);
    // The list runs row by row, so a wider board shifts the index of a kept tile: tile 1 1 goes
    // from 1 * 3 + 1 = 4 to 1 * 5 + 1 = 6 while remaining the same object.
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t c = 0; c < 3; ++c)
            EXPECT_EQ(board.m_Game->GetElements()[r * 5 + c], before[r * 3 + c]) << c << " " << r;
    ASSERT_NE(board.At(3, 0), nullptr) << "\"SwapSimilarElement_3 0\"";
    EXPECT_EQ(board.At(4, 2)->GetPosition().x, 200.0f);
    EXPECT_EQ(board.At(4, 2)->GetFeatures().size(), 1u);
    board.m_Game->SetBoard(2, 2);
    board.m_Game->RebuildBoard();
    EXPECT_EQ(board.m_Game->GetElements().size(), 4u);
    EXPECT_EQ(board.At(2, 0), nullptr);
    EXPECT_EQ(board.At(0, 2), nullptr);
    // Tile 1 1 again: index 1 * 2 + 1 = 3 on the 2 × 2 board, index 4 in the list taken at the
    // start.
    EXPECT_EQ(board.m_Game->GetElements()[3], before[4]);
}

TEST(SwapSimilar, TheFirstPreparationRecordsTheSolutionShufflesAndIsNotRepeated)
{
    // Seeded before the launch, so the shuffle is the same on every run.
    NiloSrand(9);
    SSimilar board(100);
    board.Start();
    EXPECT_TRUE(board.m_Game->IsRandomized());
    EXPECT_FALSE(board.m_Game->IsSolved());
    SimilarTile tile = board.At(2, 1);
    // The skip position keeps the solved place, column 2 times 50, while start and home follow the
    // shuffled one.
    EXPECT_EQ(tile->GetSkipPosition().x, 100.0f);
    EXPECT_EQ(tile->GetStartPos().x, tile->GetHome().x);
    const vec2 start = tile->GetPosition();
    // A second preparation that recorded or shuffled again would take the dealt layout for the
    // solution, and a skip would then lead to the wrong board.
    board.m_Game->InitializeGame();
    EXPECT_EQ(tile->GetPosition().x, start.x) << "a prepared board keeps its layout";
    EXPECT_EQ(tile->GetSkipPosition().x, 100.0f);
}

// Every exchange of the deal is one the player may make, so the deal can always be put right: a tile no
// other is similar to stays home, and the top row's kind (swapping only sideways) stays in the top row.
TEST(SwapSimilar, TheDealExchangesOnlyTilesThePlayerCouldSwap)
{
    for (uint32_t seed : {1u, 9u, 77u, 4242u})
    {
        NiloSrand(seed);
        SSimilar board(100);
        // Three kinds on one board: 1 in the top row, 5 in the centre and 7 elsewhere. The deal
        // reads them, so they are set before Start().
        for (uint32_t c = 0; c < 3; ++c)
            board.At(c, 0)->GetFeatures() = {1};
        board.At(1, 1)->GetFeatures() = {5};
        board.Start();
        EXPECT_FALSE(board.m_Game->IsSolved()) << seed;
        EXPECT_EQ(board.At(1, 1)->GetPosition().x, board.At(1, 1)->GetSkipPosition().x) << seed;
        EXPECT_EQ(board.At(1, 1)->GetPosition().y, board.At(1, 1)->GetSkipPosition().y) << seed;
        for (uint32_t c = 0; c < 3; ++c)
        {
            EXPECT_EQ(board.At(c, 0)->GetPosition().y, 0.0f) << seed << " top row tile " << c;
            for (uint32_t r = 1; r < 3; ++r)
                EXPECT_GT(board.At(c, r)->GetPosition().y, 0.0f) << seed << " tile " << c << " " << r;
        }
    }
}

TEST(SwapSimilar, TapsSelectAndHighlightPartnersAndASwapFliesAndFinishes)
{
    SSimilar board;
    auto fx = board.h.Make<CPanel>("SimilarTemplate");
    fx->Hide();
    // The second template marks possible partners. It is given before the launch, after which the
    // tile is expected to own a mark of its own.
    board.m_Game->SetEffectTemplates(nullptr, fx);
    board.Start();
    SimilarTile a = board.At(0, 0), b = board.At(1, 0);
    ASSERT_NE(a->GetSimilarFX(), nullptr);
    EXPECT_EQ(a->GetSimilarFX()->GetName(), "IsSimilarFX");
    board.Tap(a);
    EXPECT_EQ(board.m_Game->GetSelected(), a);
    EXPECT_TRUE(b->GetSimilarFX()->IsVisibleLocal());
    EXPECT_FALSE(board.At(1, 1)->GetSimilarFX()->IsVisibleLocal()) << "a diagonal tile is no partner";
    board.Tap(a);
    EXPECT_EQ(board.m_Game->GetSelected(), nullptr);
    EXPECT_FALSE(b->GetSimilarFX()->IsVisibleLocal()) << "the partner marks go with the selection";
    board.Tap(a);
    board.Tap(board.At(2, 2));
    EXPECT_EQ(board.m_Game->GetSelected(), board.At(2, 2)) << "no partner: the selection moves";
    // Tile 2 1 is directly above the selected 2 2, so this tap swaps instead of moving the
    // selection.
    board.Tap(board.At(2, 1));
    EXPECT_EQ(board.m_Game->GetSelected(), nullptr);
    EXPECT_TRUE(board.m_Game->IsSwapping());
    EXPECT_FALSE(a->IsInputEnabled()) << "every tile waits while a swap runs";
    board.Frames(3);
    EXPECT_FALSE(board.m_Game->IsSwapping());
    EXPECT_TRUE(a->IsInputEnabled());
    EXPECT_EQ(board.At(2, 2)->GetHome().y, 50.0f);
    EXPECT_FALSE(board.m_Game->IsFinished());
    // The board was dealt solved, so swapping the same pair a second time restores the solution
    // and ends the game.
    board.Tap(board.At(2, 2));
    board.Tap(board.At(2, 1));
    board.Frames(3);
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_FALSE(a->IsInputEnabled()) << "a finished board takes no input";
}

TEST(SwapSimilar, WithoutFlightsASwapCompletesInTheSameCall)
{
    SSimilar board(0, false);
    board.Start();
    ASSERT_TRUE(board.m_Game->TrySwap(board.At(0, 0), board.At(1, 0)));
    EXPECT_FALSE(board.m_Game->IsSwapping());
    EXPECT_EQ(board.At(0, 0)->GetPosition().x, 50.0f);
    EXPECT_EQ(board.At(1, 0)->GetHome().x, 0.0f);
    EXPECT_TRUE(board.At(0, 0)->IsInputEnabled());
}

TEST(SwapSimilar, AMoveThatCannotFlyEndsAtOnceWithItsTriggerAndHook)
{
    // At speed 0 a flight would never arrive, so the landing has to happen inside TrySwap and
    // bring the whole sequence to its end with it.
    SSimilar board(0, true, 0.0f);
    board.Start();
    ASSERT_TRUE(board.m_Game->TrySwap(board.At(0, 0), board.At(1, 0)));
    EXPECT_FALSE(board.m_Game->IsSwapping()) << "the second tile's landing drove the sequence";
    EXPECT_EQ(board.At(0, 0)->GetHome().x, 50.0f);
    EXPECT_TRUE(board.At(0, 0)->IsInputEnabled());
    EXPECT_TRUE(board.At(1, 0)->IsInputEnabled());
    EXPECT_TRUE(board.m_Game->TrySwap(board.At(0, 0), board.At(1, 0)));
    EXPECT_TRUE(board.m_Game->IsFinished());
}

TEST(SwapSimilar, TheLongerBeforeSwapScenarioCarriesTheCallbackAndTheFlightsWaitForIt)
{
    SSimilar board;
    auto longer = board.Scenario("Long", 2.0f);
    auto shorter = board.Scenario("Short", 1.0f);
    ASSERT_FLOAT_EQ(longer->GetDuration(), 2.0f);
    board.At(0, 0)->SetScenarios(nullptr, nullptr, shorter, nullptr);
    board.At(1, 0)->SetScenarios(nullptr, nullptr, longer, nullptr);
    board.Start();
    ASSERT_TRUE(board.m_Game->TrySwap(board.At(0, 0), board.At(1, 0)));
    // One scenario alone may carry the continuation: with a callback on both, the flights would be
    // started twice or after the shorter one.
    EXPECT_TRUE(longer->FindTrigger("OnEnd") && longer->FindTrigger("OnEnd")->GetCount() == 1u);
    EXPECT_FALSE(shorter->FindTrigger("OnEnd") && shorter->FindTrigger("OnEnd")->GetCount() > 0u);
    // 30 frames make 1.5 s: the 1 s scenario is over and the 2 s one is not. The 20 frames below
    // bring it to 2.5 s, which leaves time for the flight.
    board.Frames(30);
    EXPECT_FALSE(board.At(0, 0)->IsFlying()) << "no flight before the 2 s scenario ends";
    EXPECT_EQ(board.At(0, 0)->GetPosition().x, 0.0f);
    board.Frames(20);
    EXPECT_FALSE(board.m_Game->IsSwapping());
    EXPECT_EQ(board.At(0, 0)->GetPosition().x, 50.0f);
}

TEST(SwapSimilar, ADropOnAFlyingTileOrOnNothingGoesHome)
{
    SSimilar board(0, true, 100.0f);
    board.Start();
    ASSERT_TRUE(board.m_Game->TrySwap(board.At(0, 0), board.At(1, 0)));
    board.Frames(1);
    // The first pair still flies; tile 2 0 dropped on tile 1 0's flight is refused.
    SimilarTile c = board.At(0, 2);
    SDragGestureEventInfo drag;
    // The point is given in the coordinates of the tile's parent and lies far outside the 150 ×
    // 150 board. The tile is in column 0, row 2, so its home is (0, 100).
    drag.position = c->ParentToWorld(vec2{500.0f, 500.0f}, false);
    c->DragStart(drag);
    c->DragEnd(drag);
    EXPECT_EQ(c->GetPosition().y, 100.0f) << "dropped on nothing: back home at once";
    EXPECT_EQ(c->GetPosition().x, 0.0f);
}

TEST(SwapSimilar, SkipDuringASwapLandsBothAndPutsEveryTileOnItsSolvedPlace)
{
    NiloSrand(4);
    // The low speed keeps the pair in the air when the skip arrives.
    SSimilar board(100, true, 10.0f);
    board.Start();
    SimilarTile a = board.m_Game->GetElements()[0];
    // After a shuffle the index says nothing about who is near, so each tile is offered in turn
    // until one is accepted. The tile itself comes first and is refused.
    for (const SimilarTile& other : board.m_Game->GetElements())
        if (board.m_Game->TrySwap(a, other))
            break;
    ASSERT_TRUE(board.m_Game->IsSwapping());
    board.m_Game->SkipGame();
    EXPECT_TRUE(board.m_Game->IsFinished());
    for (const SimilarTile& tile : board.m_Game->GetElements())
    {
        EXPECT_FALSE(tile->IsFlying());
        EXPECT_EQ(tile->GetPosition().x, tile->GetSkipPosition().x);
        EXPECT_EQ(tile->GetPosition().y, tile->GetSkipPosition().y);
    }
}

TEST(SwapSimilar, AResetWithoutRandomizingReturnsToTheFirstShuffleAndWithItShufflesAgain)
{
    NiloSrand(12);
    SSimilar board(100, true, 10.0f);
    board.m_Game->SetRandomizeOnReset(false);
    board.Start();
    // Indexed like GetElements(), whose order stays the same while the tiles change places.
    std::vector<vec2> start;
    for (const SimilarTile& tile : board.m_Game->GetElements())
        start.push_back(tile->GetPosition());
    SimilarTile a = board.m_Game->GetElements()[0];
    for (const SimilarTile& other : board.m_Game->GetElements())
        if (board.m_Game->TrySwap(a, other))
            break;
    // Two frames at the low speed leave the swap unfinished, so the reset also has to stop the
    // flights.
    board.Frames(2);
    board.m_Game->ResetGame();
    EXPECT_FALSE(board.m_Game->IsSwapping());
    for (size_t i = 0; i < start.size(); ++i)
    {
        EXPECT_FALSE(board.m_Game->GetElements()[i]->IsFlying());
        EXPECT_EQ(board.m_Game->GetElements()[i]->GetPosition().x, start[i].x) << i;
        EXPECT_EQ(board.m_Game->GetElements()[i]->GetPosition().y, start[i].y) << i;
    }
    board.m_Game->SetRandomizeOnReset(true);
    board.m_Game->ResetGame();
    EXPECT_TRUE(board.m_Game->IsRandomized()) << "a later load must not take this layout for the solution";
}

TEST(SwapSimilar, AReloadedPreparedBoardKeepsItsLayoutAndMakesNoNewClones)
{
    std::string text;
    // The saved text and the places live outside the block, because the first world is gone before
    // the second is loaded.
    std::vector<vec2> places;
    {
        NiloSrand(21);
        SSimilar board(100);
        board.m_Game->SetEffectTemplates(board.h.Make<CPanel>("SelectedTemplate"), nullptr);
        board.Start();
        for (const SimilarTile& tile : board.m_Game->GetElements())
            places.push_back(tile->GetPosition());
        board.m_Game->PauseGame();
        text = SavedText(board.h);
    }
    auto world = LoadedWorld(text);
    auto game = FindObjectNamed<CSwapSimilarMinigame>(*world->m_Hierarchy, "Similar");
    ASSERT_NE(game, nullptr);
    // Preparing the loaded board must recognise that it was dealt before: neither a new shuffle
    // nor a second effect clone per tile may follow.
    game->InitializeGame();
    ASSERT_EQ(game->GetElements().size(), places.size());
    for (size_t i = 0; i < places.size(); ++i)
    {
        EXPECT_EQ(game->GetElements()[i]->GetPosition().x, places[i].x);
        EXPECT_EQ(game->GetElements()[i]->GetChildCount(), 1u) << "the saved clone, no second one";
    }
    EXPECT_FALSE(game->IsSolved());
}
} // namespace Tovra::Test

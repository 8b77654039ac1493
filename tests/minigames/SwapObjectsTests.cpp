// Swap objects: pieces registered in their places at load, the random start that avoids a piece's proper
// place, drops that swap both ways under "Valid objects", easy mode's locked pieces, refused drops on
// flying pieces, the grab end kinds, the skip during a grab and the reset the board lacks.

#include <gtest/gtest.h>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Minigames/MinigamesPart2/CSwapObjectsMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Places 100 apart in a row; piece i starts in place start[i] (-1: none) and belongs in place i.
struct SSwapBoard
{
    explicit SSwapBoard(std::vector<int> start, size_t places = 0)
    {
        h.Hear(m_Game, {"OnFinished"});
        places = std::max(places, start.size());
        for (size_t i = 0; i < places; ++i)
        {
            auto slot = h.Make<CSwapObjectSlot>("Place" + std::to_string(i), m_Game);
            slot->SetPosition(vec2{100.0f * static_cast<float>(i), 0.0f});
            m_Slots.push_back(slot);
        }
        for (size_t i = 0; i < start.size(); ++i)
        {
            auto piece = h.Make<CSwapObject>("Piece" + std::to_string(i), m_Game);
            piece->SetPosition(vec2{0.0f, 500.0f});
            piece->SetProperSlot(m_Slots[i]);
            if (start[i] >= 0)
                piece->SetSlot(m_Slots[static_cast<size_t>(start[i])]);
            h.HearLists(piece, {"OnObjectPicked", "OnObjectDroped"});
            m_Pieces.push_back(piece);
        }
        // The load registers each piece in its place.
        for (auto& piece : m_Pieces)
            piece->OnLoad();
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            h->Update(0.05f);
    }
    SGrabGestureEventInfo Grab(int32_t kind, const std::shared_ptr<CWidget>& onto)
    {
        SGrabGestureEventInfo grab;
        grab.grabKind = kind;
        grab.dropTarget = onto;
        grab.source = onto;
        return grab;
    }
    void DragOnto(const std::shared_ptr<CSwapObject>& piece, const std::shared_ptr<CWidget>& onto)
    {
        SDragGestureEventInfo drag = DragRecordOver(onto);
        piece->DragStart(drag);
        piece->DragEnd(drag);
    }

    SMinigameWorld h;
    std::shared_ptr<CSwapObjectsMinigame> m_Game = h.Make<CSwapObjectsMinigame>("Swap");
    std::vector<std::shared_ptr<CSwapObjectSlot>> m_Slots;
    std::vector<std::shared_ptr<CSwapObject>> m_Pieces;
};
} // namespace

TEST(SwapObjects, TheLoadRegistersEachPieceInItsPlaceAndADragSwapsAndTheLandingFinishes)
{
    SSwapBoard board({1, 0});
    EXPECT_EQ(board.m_Slots[1]->GetObject(), board.m_Pieces[0]);
    EXPECT_EQ(board.m_Pieces[0]->GetPosition().x, 100.0f);
    board.Start();
    board.DragOnto(board.m_Pieces[0], board.m_Slots[0]);
    EXPECT_EQ(board.m_Slots[0]->GetObject(), board.m_Pieces[0]);
    EXPECT_EQ(board.m_Slots[1]->GetObject(), board.m_Pieces[1]);
    EXPECT_TRUE(board.m_Pieces[1]->IsFlying()) << "the displaced piece flies to the vacated place";
    EXPECT_EQ(board.m_Pieces[1]->GetLayer(), CSwapObject::kFlyingLayer);
    EXPECT_FALSE(board.m_Game->IsFinished()) << "not while a piece flies";
    board.Frames(10);
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_EQ(board.m_Pieces[1]->GetPosition().x, 100.0f);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(SwapObjects, TheRandomStartNeverGivesAProperPlaceWhileAnotherIsFree)
{
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        NiloSrand(seed);
        SSwapBoard board({-1, -1, -1});
        board.m_Game->SetRandomizeStartPositions(true);
        board.Start();
        // The first two pieces had a choice; the last took the one place left.
        EXPECT_FALSE(board.m_Pieces[0]->IsInProperSlot()) << seed;
        EXPECT_FALSE(board.m_Pieces[1]->IsInProperSlot() && board.m_Pieces[0]->GetSlot() != board.m_Slots[1]) << seed;
        for (auto& piece : board.m_Pieces)
            EXPECT_NE(piece->GetSlot(), nullptr) << seed;
    }
    CCapturedLog log;
    SSwapBoard crowded({-1, -1, -1}, 2);
    crowded.m_Slots.pop_back();
    crowded.m_Game->SetRandomizeStartPositions(true);
    crowded.h->DestroyObject(crowded.m_Game->FindChild("Place2"));
    crowded.Start();
    EXPECT_EQ(log.Count("Swap Objects Minigame: Not enough free slots"), 1);
    EXPECT_EQ(crowded.m_Pieces[2]->GetSlot(), nullptr);
}

TEST(SwapObjects, ValidObjectsBindBothWaysOfASwap)
{
    SSwapBoard board({1, 0});
    board.Start();
    // Place 1 takes only piece 0: piece 1 may not be sent there, so the drop of piece 0 into place 0 fails.
    board.m_Slots[1]->SetValidObjects({board.m_Pieces[0]});
    board.DragOnto(board.m_Pieces[0], board.m_Slots[0]);
    EXPECT_EQ(board.m_Slots[0]->GetObject(), board.m_Pieces[1]);
    EXPECT_EQ(board.m_Pieces[0]->GetSlot(), board.m_Slots[1]) << "a return flight";
    EXPECT_TRUE(board.m_Pieces[0]->IsFlying());
    board.Frames(10);
    board.m_Slots[1]->SetValidObjects({});
    board.m_Slots[0]->SetValidObjects({board.m_Pieces[1]});
    board.DragOnto(board.m_Pieces[0], board.m_Pieces[1]);
    EXPECT_EQ(board.m_Slots[0]->GetObject(), board.m_Pieces[1]) << "place 0 refuses piece 0";
}

TEST(SwapObjects, AnEasyModePieceInItsPlaceIsLockedAndNeverDisplaced)
{
    SSwapBoard board({0, 2, 1});
    board.m_Game->SetEasyMode(true);
    board.Start();
    EXPECT_FALSE(board.m_Pieces[0]->IsInputEnabled());
    EXPECT_TRUE(board.m_Pieces[1]->IsInputEnabled());
    board.DragOnto(board.m_Pieces[1], board.m_Slots[0]);
    EXPECT_EQ(board.m_Slots[0]->GetObject(), board.m_Pieces[0]) << "a locked piece is never displaced";
    board.Frames(10);
    board.DragOnto(board.m_Pieces[1], board.m_Slots[1]);
    EXPECT_EQ(board.m_Slots[1]->GetObject(), board.m_Pieces[1]);
    EXPECT_FALSE(board.m_Pieces[1]->IsInputEnabled()) << "locked once it stands in its place";
}

TEST(SwapObjects, ADropOnAFlyingPieceIsRefusedButOnItsPlaceIsAccepted)
{
    // Pieces 2 and 3 stand in each other's places, so the board stays unsolved throughout.
    SSwapBoard board({1, 0, 3, 2});
    board.Start();
    board.DragOnto(board.m_Pieces[0], board.m_Slots[0]);
    ASSERT_TRUE(board.m_Pieces[1]->IsFlying());
    board.DragOnto(board.m_Pieces[2], board.m_Pieces[1]);
    EXPECT_EQ(board.m_Slots[3]->GetObject(), board.m_Pieces[2]) << "refused: piece 2 flies back";
    EXPECT_EQ(board.m_Slots[1]->GetObject(), board.m_Pieces[1]);
    board.Frames(10);
    board.DragOnto(board.m_Pieces[0], board.m_Slots[1]);
    ASSERT_TRUE(board.m_Pieces[1]->IsFlying());
    board.DragOnto(board.m_Pieces[2], board.m_Slots[0]);
    EXPECT_EQ(board.m_Slots[0]->GetObject(), board.m_Pieces[2]) << "the place under a flying piece takes it";
    EXPECT_EQ(board.m_Pieces[1]->GetSlot(), board.m_Slots[3]) << "and the flying piece is sent on";
    board.Frames(10);
    EXPECT_EQ(board.m_Pieces[1]->GetPosition().x, 300.0f);
    EXPECT_FALSE(board.m_Game->IsFinished());
}

TEST(SwapObjects, TheGrabEndKindsKeepReturnOrPlaceAtOnce)
{
    SJournalSoundScope sounds;
    SSwapBoard board({1, 0});
    board.m_Game->SetSounds("", "in.wav");
    board.Start();
    auto piece = board.m_Pieces[0];
    SGrabGestureEventInfo grab = board.Grab(CSwapObject::kKeepGrab, nullptr);
    piece->GrabStart(grab);
    piece->GrabEnd(grab);
    EXPECT_TRUE(grab.dropPending);
    EXPECT_TRUE(piece->IsHeld()) << "kind 2 keeps the piece";

    SGrabGestureEventInfo player = board.Grab(0, nullptr);
    piece->GrabEnd(player);
    EXPECT_TRUE(player.dropPending) << "kind 0 on nothing: the piece stays on the pointer";
    EXPECT_TRUE(piece->IsHeld());
    EXPECT_EQ(piece->GetLayer(), CSwapObject::kHeldLayer);

    MinigameJournal().clear();
    piece->SetPosition(vec2{40.0f, 40.0f});
    SGrabGestureEventInfo atOnce = board.Grab(CSwapObject::kPlaceAtOnceGrab, nullptr);
    piece->GrabEnd(atOnce);
    EXPECT_FALSE(piece->IsHeld());
    EXPECT_FALSE(piece->IsFlying());
    EXPECT_EQ(piece->GetPosition().x, 100.0f) << "kind 3: back in its place at once";
    EXPECT_EQ(JournalLines("play in.wav").size(), 1u);
}

TEST(SwapObjects, SkipDuringAGrabPutsEveryPieceInItsProperPlace)
{
    SSwapBoard board({2, 0, 1});
    board.Start();
    SGrabGestureEventInfo grab = board.Grab(0, nullptr);
    board.m_Pieces[0]->GrabStart(grab);
    board.m_Game->SkipGame();
    EXPECT_TRUE(board.m_Game->IsFinished());
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(board.m_Pieces[i]->GetSlot(), board.m_Slots[i]) << i;
        EXPECT_EQ(board.m_Pieces[i]->GetPosition().x, 100.0f * static_cast<float>(i)) << i;
        EXPECT_FALSE(board.m_Pieces[i]->IsInputEnabled());
    }
}

TEST(SwapObjects, TheBoardHasNoResetOfItsOwn)
{
    SSwapBoard board({1, 0});
    board.Start();
    CCapturedLog log;
    board.m_Game->ResetGame();
    EXPECT_TRUE(log.Has("Reset function not implemented in this minigame"));
    EXPECT_EQ(board.m_Slots[1]->GetObject(), board.m_Pieces[0]);
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// A piece taken by its middle and let go with the pointer over another piece swaps with it, although the
// carried piece's corner (where the drag's record looks for the drop) lies over nothing: the drop is judged
// under the pointer. It used to fly back home, so that no board of real pieces could be played by drags.
TEST(SwapObjects, ADragLetGoOverAPieceSwapsWhereverTheCarriedPiecesCornerLies)
{
    SSwapBoard board({1, 0});
    for (auto& widget : std::vector<std::shared_ptr<CWidget>>{board.m_Slots[0], board.m_Slots[1], board.m_Pieces[0],
                                                              board.m_Pieces[1]})
    {
        widget->SetWidth(60.0f);
        widget->SetHeight(60.0f);
    }
    SGestureRig rig(board.h);
    board.Start();
    // From the first piece's middle (it stands in the place at 100) to the lower left of the second one, in the
    // place at 0: the carried piece's corner ends at (-20, 20), left of every place.
    rig.Drag(vec2{130.0f, 30.0f}, vec2{10.0f, 50.0f});
    board.Frames(10);
    EXPECT_EQ(board.m_Pieces[0]->GetSlot(), board.m_Slots[0]);
    EXPECT_EQ(board.m_Pieces[1]->GetSlot(), board.m_Slots[1]);
    EXPECT_EQ(board.m_Pieces[0]->GetPosition().x, 0.0f) << "landed in its place, not where it was let go";
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);

    // Let go over nothing, the piece flies back to its place.
    SSwapBoard lone({1, 0});
    for (auto& widget : std::vector<std::shared_ptr<CWidget>>{lone.m_Pieces[0], lone.m_Pieces[1]})
    {
        widget->SetWidth(60.0f);
        widget->SetHeight(60.0f);
    }
    SGestureRig again(lone.h);
    lone.Start();
    again.Drag(vec2{130.0f, 30.0f}, vec2{130.0f, 300.0f});
    lone.Frames(10);
    EXPECT_EQ(lone.m_Pieces[0]->GetSlot(), lone.m_Slots[1]);
    EXPECT_EQ(lone.m_Pieces[0]->GetPosition().x, 100.0f);
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
}
} // namespace Tovra::Test

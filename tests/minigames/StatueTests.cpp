// The statue: pieces placed by their slots at the first update, masks that decide what goes where, the win
// test that runs on every slot change (and finishes before the last insert has moved its piece or fired its
// events), the inserted picture, drops on occupied slots, on pieces and on the drop widget, the one-pass
// reset, the skip, and the hover hand only while the game runs.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Source/Minigames/MinigamesPart2/CStatueMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A minigame with the given number of slots in a row (100 apart), each with a piece of its own to start;
// `required` names, per slot, the index of the piece it requires (-1: a storage slot).
struct SStatue
{
    explicit SStatue(std::vector<int> required, std::vector<int> start = {})
    {
        h.Hear(m_Game, {"OnFinished"});
        if (start.empty())
            for (size_t i = 0; i < required.size(); ++i)
                start.push_back(static_cast<int>(i));
        for (size_t i = 0; i < required.size(); ++i)
        {
            auto slot = h.Make<CStatueObjectSlot>("Slot" + std::to_string(i), m_Game);
            slot->SetWidth(40.0f);
            slot->SetHeight(40.0f);
            slot->SetPosition(vec2{100.0f * static_cast<float>(i), 0.0f});
            h.HearLists(slot, {"OnInserted", "OnGoodInserted", "OnBadInserted", "OnPulledOut",
                               "OnGoodPulledOut", "OnBadPulledOut"});
            m_Slots.push_back(slot);
        }
        for (size_t i = 0; i < start.size(); ++i)
        {
            auto piece = h.Make<CStatueObject>("Piece" + std::to_string(i), m_Game);
            piece->SetWidth(20.0f);
            piece->SetHeight(30.0f);
            piece->SetTexture("loose" + std::to_string(i) + ".png");
            piece->SetInsertedTexture("fitted" + std::to_string(i) + ".png");
            piece->SetPosition(vec2{0.0f, 300.0f});
            m_Pieces.push_back(piece);
        }
        for (size_t i = 0; i < required.size(); ++i)
        {
            if (required[i] >= 0)
                m_Slots[i]->SetRequiredObject(m_Pieces[static_cast<size_t>(required[i])]);
            if (i < start.size() && start[i] >= 0)
                m_Slots[i]->SetStartObject(m_Pieces[static_cast<size_t>(start[i])]);
        }
        // Made by the test, the pieces ran their first load before they had a picture: once more, as a
        // scene's first load would with the picture set.
        for (auto& piece : m_Pieces)
        {
            EditFieldText(*piece, "Post Load Init", "0");
            EditFieldText(*piece, "Default Texture", "");
            piece->OnLoad();
        }
        m_Game->OnLoad();
    }
    // The first update places the start pieces; then the launch.
    void Start()
    {
        h->Update(0.02f);
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Drag(const std::shared_ptr<CStatueObject>& piece, const std::shared_ptr<CWidget>& onto)
    {
        SDragGestureEventInfo drag = DragRecordOver(onto);
        piece->DragStart(drag);
        piece->DragUpdate(drag);
        piece->DragEnd(drag);
    }

    SMinigameWorld h;
    std::shared_ptr<CStatueMinigame> m_Game = h.Make<CStatueMinigame>("Statue");
    std::vector<std::shared_ptr<CStatueObjectSlot>> m_Slots;
    std::vector<std::shared_ptr<CStatueObject>> m_Pieces;
};

size_t StatueCount(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}
} // namespace

TEST(Statue, TheFirstUpdatePlacesStartPiecesOnceAndALoadFillsTheLooseLook)
{
    SStatue statue({-1, -1});
    EXPECT_EQ(statue.m_Pieces[0]->GetDefaultTexture(), "loose0.png");
    EXPECT_EQ(statue.m_Pieces[0]->GetDefaultSize().x, 20.0f);
    EXPECT_EQ(statue.m_Game->GetStorage().size(), 2u) << "slots without a required piece store";
    EXPECT_TRUE(statue.m_Slots[0]->IsFirstLoad());
    statue.h->Update(0.02f);
    EXPECT_FALSE(statue.m_Slots[0]->IsFirstLoad());
    EXPECT_EQ(statue.m_Slots[1]->GetCurObject(), statue.m_Pieces[1]);
    EXPECT_EQ(statue.m_Pieces[1]->GetCurrentSlot(), statue.m_Slots[1]);
    EXPECT_EQ(statue.m_Pieces[1]->GetStartSlot(), statue.m_Slots[1]);
    EXPECT_EQ(statue.m_Pieces[1]->GetPositionAbsolute().x, statue.m_Slots[1]->GetPositionAbsolute().x);
    EXPECT_EQ(statue.m_Pieces[1]->GetWidth(), 40.0f) << "a piece takes its slot's size";
    EXPECT_EQ(statue.m_Pieces[1]->GetTextureName(), "loose1.png") << "a storage slot keeps the loose look";
    EXPECT_EQ(StatueCount(MinigameJournal(), "actions OnInserted"), 2u);

    statue.m_Slots[1]->PullOutObject();
    MinigameJournal().clear();
    statue.h->Update(0.02f);
    EXPECT_EQ(statue.m_Slots[1]->GetCurObject(), nullptr) << "the first-load step runs once";
    EXPECT_TRUE(MinigameJournal().empty());
}

TEST(Statue, AStartPieceOfAnotherMaskIsNotPlacedAndGetsNoStartSlot)
{
    SStatue statue({-1});
    statue.m_Pieces[0]->SetObjectMask(2);
    statue.h->Update(0.02f);
    EXPECT_EQ(statue.m_Slots[0]->GetCurObject(), nullptr);
    EXPECT_EQ(statue.m_Pieces[0]->GetStartSlot(), nullptr);
    EXPECT_FALSE(statue.m_Slots[0]->IsFirstLoad());
}

TEST(Statue, SlotsWithoutARequiredPieceFinishAtTheFirstInsertAfterLaunch)
{
    SStatue statue({-1, -1}, {0, -1});
    statue.Start();
    EXPECT_TRUE(statue.m_Game->IsRunning());
    statue.Drag(statue.m_Pieces[0], statue.m_Slots[1]);
    EXPECT_TRUE(statue.m_Game->IsFinished());
    EXPECT_TRUE(statue.m_Game->GetPieces().empty()) << "a finish lets go of the pieces";
}

TEST(Statue, TheLastRightInsertFinishesBeforeThePieceMovesOrItsEventsFire)
{
    // Piece 0 starts in slot 1 and piece 1 in slot 0; each slot requires the other.
    SStatue statue({0, 1, -1}, {1, 0});
    statue.Start();
    statue.Drag(statue.m_Pieces[0], statue.m_Slots[2]);
    EXPECT_FALSE(statue.m_Game->IsFinished());
    statue.Drag(statue.m_Pieces[1], statue.m_Slots[1]);
    EXPECT_FALSE(statue.m_Game->IsFinished());
    MinigameJournal().clear();
    statue.Drag(statue.m_Pieces[0], statue.m_Slots[0]);
    ASSERT_TRUE(statue.m_Game->IsFinished());
    const std::vector<std::string>& lines = MinigameJournal();
    const auto finished = std::find(lines.begin(), lines.end(), "actions OnFinished");
    const auto inserted = std::find(lines.begin(), lines.end(), "actions OnInserted");
    ASSERT_NE(finished, lines.end());
    ASSERT_NE(inserted, lines.end());
    EXPECT_LT(finished, inserted);
    EXPECT_EQ(*(inserted + 1), "actions OnGoodInserted");
    EXPECT_TRUE(statue.m_Pieces[0]->IsCorrectPos());
}

TEST(Statue, TheInsertedPictureShowsInAnySlotThatRequiresAPiece)
{
    // Slot 0 requires piece 1, so piece 0 is the wrong one there; slot 1 requires nothing.
    SStatue statue({1, -1, -1}, {0, -1, 1});
    statue.Start();
    EXPECT_EQ(statue.m_Pieces[0]->GetTextureName(), "fitted0.png") << "even the wrong piece is fitted";
    EXPECT_FALSE(statue.m_Pieces[0]->IsCorrectPos());
    statue.Drag(statue.m_Pieces[0], statue.m_Slots[1]);
    EXPECT_EQ(statue.m_Pieces[0]->GetTextureName(), "loose0.png");
    EXPECT_EQ(statue.m_Pieces[0]->GetWidth(), 40.0f);
    EXPECT_EQ(StatueCount(MinigameJournal(), "actions OnBadPulledOut"), 1u);
    EXPECT_EQ(StatueCount(MinigameJournal(), "actions OnBadInserted"), 1u);
}

TEST(Statue, ADropOnAnOccupiedSlotSendsTheOccupantToItsStartSlot)
{
    // Slot 3 waits for piece 2, which lies loose, so the game goes on; slot 2 is a spare.
    SStatue statue({-1, -1, -1, 2}, {0, 1, -1, -1});
    statue.Start();
    statue.Drag(statue.m_Pieces[0], statue.m_Slots[2]);
    statue.Drag(statue.m_Pieces[1], statue.m_Slots[0]);
    ASSERT_EQ(statue.m_Slots[0]->GetCurObject(), statue.m_Pieces[1]);
    // Piece 1 lies in piece 0's start slot; dropping piece 0 there sends piece 1 back to its own start slot.
    statue.Drag(statue.m_Pieces[0], statue.m_Slots[0]);
    EXPECT_EQ(statue.m_Slots[0]->GetCurObject(), statue.m_Pieces[0]);
    EXPECT_EQ(statue.m_Slots[1]->GetCurObject(), statue.m_Pieces[1]);
    EXPECT_EQ(statue.m_Pieces[1]->GetCurrentSlot(), statue.m_Slots[1]);
    EXPECT_EQ(statue.m_Slots[2]->GetCurObject(), nullptr);
}

TEST(Statue, AnOccupantThatCannotGoBackMakesTheDropSwapOrReturn)
{
    SStatue statue({-1, -1, 2}, {0, 1, -1});
    statue.Start();
    // Piece 1 sits in its own start slot, so it cannot make room: dropped on the slot, piece 0 goes back.
    statue.Drag(statue.m_Pieces[0], statue.m_Slots[1]);
    EXPECT_EQ(statue.m_Slots[0]->GetCurObject(), statue.m_Pieces[0]) << "back to the slot it came from";
    EXPECT_EQ(statue.m_Slots[1]->GetCurObject(), statue.m_Pieces[1]);

    statue.Drag(statue.m_Pieces[0], statue.m_Pieces[1]);
    EXPECT_EQ(statue.m_Slots[1]->GetCurObject(), statue.m_Pieces[0]) << "dropped on the piece: the two swap";
    EXPECT_EQ(statue.m_Slots[0]->GetCurObject(), statue.m_Pieces[1]);
    EXPECT_EQ(statue.m_Pieces[1]->GetCurrentSlot(), statue.m_Slots[0]);

    statue.m_Slots[0]->SetAllowedMask(2);
    statue.Drag(statue.m_Pieces[0], statue.m_Pieces[1]);
    EXPECT_EQ(statue.m_Slots[1]->GetCurObject(), statue.m_Pieces[0]) << "no swap into a slot of another mask";
    EXPECT_EQ(statue.m_Slots[0]->GetCurObject(), statue.m_Pieces[1]);
    EXPECT_FALSE(statue.m_Game->IsFinished());
}

TEST(Statue, ThePieceReleasedOverNothingGoesBackOrStaysWhereItWasNeverTakenFrom)
{
    SStatue statue({-1, -1, 2}, {0, -1, -1});
    statue.Start();
    statue.Drag(statue.m_Pieces[0], nullptr);
    EXPECT_EQ(statue.m_Slots[0]->GetCurObject(), statue.m_Pieces[0]);
    EXPECT_EQ(statue.m_Pieces[0]->GetPositionAbsolute().x, statue.m_Slots[0]->GetPositionAbsolute().x);
    statue.Drag(statue.m_Pieces[1], nullptr);
    EXPECT_EQ(statue.m_Pieces[1]->GetCurrentSlot(), nullptr);
    EXPECT_FALSE(statue.m_Pieces[1]->IsCarried());
    EXPECT_EQ(statue.m_Slots[1]->GetCurObject(), nullptr);
}

TEST(Statue, TheDropWidgetFillsTheFirstMatchingStorageSlot)
{
    // Slot 0 requires piece 0; slots 1 and 2 store, slot 1 only mask 2.
    SStatue statue({0, -1, -1}, {-1, -1, -1});
    auto tray = statue.h.Make<CWidget>("Tray", statue.m_Game);
    statue.m_Game->SetDropWidget(tray);
    statue.m_Slots[1]->SetAllowedMask(2);
    statue.Start();
    statue.Drag(statue.m_Pieces[0], tray);
    EXPECT_EQ(statue.m_Slots[2]->GetCurObject(), statue.m_Pieces[0]);
    EXPECT_EQ(statue.m_Slots[1]->GetCurObject(), nullptr);
    // The one matching storage slot is full: the drop falls to the other rules (back to its slot).
    statue.Drag(statue.m_Pieces[1], tray);
    EXPECT_EQ(statue.m_Pieces[1]->GetCurrentSlot(), nullptr);
    EXPECT_EQ(statue.m_Pieces[0]->GetCurrentSlot(), statue.m_Slots[2]);
}

TEST(Statue, ResetInOnePassMovesNeitherOfTwoPiecesInEachOthersStartSlots)
{
    // Slot 2 waits for piece 2, which lies loose, so the game goes on; slot 3 is the spare.
    SStatue statue({-1, -1, 2, -1}, {0, 1, -1, -1});
    statue.Start();
    statue.Drag(statue.m_Pieces[0], statue.m_Slots[3]);
    statue.Drag(statue.m_Pieces[1], statue.m_Slots[0]);
    statue.Drag(statue.m_Pieces[0], statue.m_Slots[1]);
    ASSERT_EQ(statue.m_Slots[0]->GetCurObject(), statue.m_Pieces[1]);
    ASSERT_EQ(statue.m_Slots[1]->GetCurObject(), statue.m_Pieces[0]);
    statue.m_Game->ResetGame();
    EXPECT_EQ(statue.m_Slots[0]->GetCurObject(), statue.m_Pieces[1]);
    EXPECT_EQ(statue.m_Slots[1]->GetCurObject(), statue.m_Pieces[0]);

    // Piece 0 on the spare: piece 1 goes home, piece 0 had its turn first and stays.
    statue.Drag(statue.m_Pieces[0], statue.m_Slots[3]);
    statue.m_Game->ResetGame();
    EXPECT_EQ(statue.m_Slots[1]->GetCurObject(), statue.m_Pieces[1]);
    EXPECT_EQ(statue.m_Slots[0]->GetCurObject(), nullptr);
    EXPECT_EQ(statue.m_Slots[3]->GetCurObject(), statue.m_Pieces[0])
        << "piece 0's turn came while piece 1 still held its start slot: no second pass";
    EXPECT_FALSE(statue.m_Game->IsFinished());
}

TEST(Statue, SkipPutsEveryRequiredPieceInAndFinishesAndTheHandShowsOnlyWhileRunning)
{
    SJournalCursorScope cursor;
    // Piece 1 starts in slot 1, which wants piece 0; slot 0 (wanting piece 1) is empty.
    SStatue statue({1, 0}, {-1, 1});
    statue.m_Pieces[0]->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(cursor->Take(), std::vector<std::string>{}) << "no hand before the launch";
    std::set<int32_t> gestures;
    statue.m_Pieces[0]->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());

    statue.Start();
    statue.m_Pieces[0]->FireMouseEnter(nullptr, vec2{});
    statue.m_Pieces[0]->FireMouseLeave(nullptr, vec2{});
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 8 Hand", "cursor 8 -"}));
    statue.m_Pieces[0]->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_DRAG, GESTURE_GRAB}));

    statue.m_Game->SkipGame();
    EXPECT_TRUE(statue.m_Game->IsFinished());
    EXPECT_EQ(statue.m_Slots[0]->GetCurObject(), statue.m_Pieces[1]) << "the empty required slot is filled";
    EXPECT_EQ(statue.m_Slots[1]->GetCurObject(), statue.m_Pieces[1]) << "and the slot it left keeps naming it";
    statue.m_Pieces[0]->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(cursor->Take(), std::vector<std::string>{}) << "no hand after the finish";
}

TEST(Statue, APickUpHidesTheCarriedLayerAndTheDropShowsIt)
{
    SJournalCursorScope cursor;
    SStatue statue({-1, -1}, {0, -1});
    statue.m_Slots[1]->SetAllowedMask(4);
    statue.Start();
    SGrabGestureEventInfo grab;
    grab.offset = vec2{5.0f, 5.0f};
    statue.m_Pieces[0]->GrabStart(grab);
    EXPECT_EQ(grab.offset.x, 0.0f) << "a grabbed piece follows the pointer itself";
    EXPECT_EQ(statue.m_Pieces[0]->GetWidth(), 20.0f) << "a picked piece has its loose size";
    EXPECT_EQ(statue.m_Slots[0]->GetCurObject(), nullptr);
    grab.dropTarget = statue.m_Slots[1];
    statue.m_Pieces[0]->GrabEnd(grab);
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"hide 8", "show 8"}));
    EXPECT_EQ(statue.m_Slots[0]->GetCurObject(), statue.m_Pieces[0]) << "a slot of another mask sends it back";
}

TEST(Statue, ASavedGameRestoresThePiecesWithoutRunningTheFirstLoadAgain)
{
    std::string text;
    {
        SStatue statue({-1, -1}, {0, -1});
        statue.Start();
        statue.m_Game->PauseGame();
        text = SavedText(statue.h);
    }
    auto world = LoadedWorld(text);
    auto slot0 = FindObjectNamed<CStatueObjectSlot>(*world->m_Hierarchy, "Slot0");
    auto piece0 = FindObjectNamed<CStatueObject>(*world->m_Hierarchy, "Piece0");
    ASSERT_TRUE(slot0 && piece0);
    EXPECT_FALSE(slot0->IsFirstLoad());
    EXPECT_EQ(slot0->GetCurObject(), piece0);
    EXPECT_EQ(piece0->GetStartSlot(), slot0);
    EXPECT_EQ(piece0->GetDefaultTexture(), "loose0.png");
    EXPECT_EQ(piece0->GetDefaultSize().y, 30.0f) << "the saved loose size, not the slot's";
}
} // namespace Tovra::Test

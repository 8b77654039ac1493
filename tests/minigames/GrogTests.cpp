// The grog: symbols drawn piece by piece in order, attempts thrown away by a piece out of order or a mask
// left, the phases between symbols and their strict ends, the symbols drawn again or never twice running,
// the cursor mode's focus, the fast-forward and the skip, a saved game and damaged fields; the ladle's
// gestures by its modes, its click and right-release, its flight home and its lone error.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Input/IInput.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "core/Source/Minigames/Grog/CGrogMinigame.h"
#include "core/Source/Minigames/Grog/GrogLadleObject.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Symbols of a mask and three pieces each, numbered 0 to 2 and added out of order; switch delay 1 s, fade
// 0.5 s.
struct SGrog
{
    explicit SGrog(int symbols = 1, int toGenerate = 1)
    {
        h.Hear(m_Game, {"OnFinished", "OnSymbolComplete", "OnFirstSymbolSet"});
        m_Game->SetSymbolsParent(m_Symbols);
        m_Game->SetTimes(toGenerate, 0.5f, 1.0f);
        for (int s = 0; s < symbols; ++s)
        {
            auto symbol = h.Make<CPanel>("Symbol" + std::to_string(s), m_Symbols);
            std::vector<std::shared_ptr<CGrogFocusObject>> pieces(3);
            for (int order : {2, 0, 1})
            {
                auto piece = h.Make<CGrogFocusObject>("P" + std::to_string(s) + std::to_string(order), symbol);
                piece->SetOrderNumber(order);
                piece->SetType(CGrogFocusObject::kSymbolPiece);
                pieces[static_cast<size_t>(order)] = piece;
            }
            auto mask = h.Make<CGrogFocusObject>("M" + std::to_string(s), symbol);
            m_Masks.push_back(mask);
            m_Pieces.push_back(pieces);
        }
        m_Game->OnLoad();
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    const std::vector<std::shared_ptr<CGrogFocusObject>>& Active() const
    {
        return m_Pieces.at(static_cast<size_t>(m_Game->GetActiveSymbol()));
    }
    void Draw()
    {
        for (const auto& piece : Active())
            piece->FireFocusEnter();
    }
    void Frames(int count, float seconds = 0.25f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }

    SMinigameWorld h;
    std::shared_ptr<CGrogMinigame> m_Game = h.Make<CGrogMinigame>("Grog");
    std::shared_ptr<CHierarchyObject2D> m_Symbols = h.Make<CHierarchyObject2D>("Symbols", m_Game);
    std::vector<std::vector<std::shared_ptr<CGrogFocusObject>>> m_Pieces;
    std::vector<std::shared_ptr<CGrogFocusObject>> m_Masks;
};
} // namespace

TEST(Grog, PiecesSortByTheirOrderWithTheMaskFirst)
{
    SGrog grog;
    ASSERT_EQ(grog.m_Game->GetSymbols().size(), 1u);
    std::vector<std::string> names;
    for (const auto& entry : grog.m_Game->GetSymbols()[0])
        names.push_back(entry.lock()->GetName());
    EXPECT_EQ(names, std::vector<std::string>({"M0", "P00", "P01", "P02"}));
}

TEST(Grog, OneSymbolIsDrawnThreeTimesAndTellsEachButTheLast)
{
    SGrog grog(1, 3);
    grog.Start();
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_EQ(grog.m_Game->GetActiveSymbol(), 0) << round;
        grog.Draw();
        EXPECT_EQ(grog.m_Game->GetState(), 1) << round;
        grog.Frames(10);
    }
    EXPECT_EQ(JournalLines("actions "),
              std::vector<std::string>({"actions OnFirstSymbolSet", "actions OnSymbolComplete",
                                        "actions OnFirstSymbolSet", "actions OnSymbolComplete",
                                        "actions OnFirstSymbolSet", "actions OnFinished"}));
    EXPECT_FALSE(grog.m_Game->WasSkipped());
    EXPECT_EQ(grog.m_Game->GetActiveSymbol(), -1) << "the finish lets the symbol go";
}

TEST(Grog, TwoSymbolsNeverFollowThemselves)
{
    SGrog grog(3, 1);
    grog.Start();
    for (int i = 0; i < 50; ++i)
    {
        const int32_t before = grog.m_Game->GetActiveSymbol();
        grog.m_Game->NextSymbol();
        EXPECT_NE(grog.m_Game->GetActiveSymbol(), before) << i;
        EXPECT_FALSE(DynamicCast<CWidget>(grog.m_Masks[static_cast<size_t>(before)]->GetParent())->IsVisibleLocal())
            << "the old symbol is hidden";
    }
}

TEST(Grog, PieceZeroAgainRestartsAndOutOfOrderPiecesThrowTheAttemptAway)
{
    SGrog grog;
    grog.Start();
    const auto& p = grog.Active();
    p[0]->FireFocusEnter();
    p[1]->FireFocusEnter();
    p[0]->FireFocusEnter();
    EXPECT_EQ(JournalLines("actions OnFirstSymbolSet").size(), 2u);
    EXPECT_TRUE(p[0]->IsVisited());
    EXPECT_FALSE(p[1]->IsVisited()) << "restarted from piece 0";
    p[2]->FireFocusEnter();
    EXPECT_FALSE(p[0]->IsVisited()) << "piece 2 after piece 0 skips piece 1";
    EXPECT_FLOAT_EQ(p[0]->GetColor().a, 0.0f);
    p[0]->FireFocusEnter();
    p[1]->FireFocusEnter();
    p[1]->FireFocusEnter();
    EXPECT_FALSE(p[1]->IsVisited()) << "a piece entered twice";
    p[0]->FireFocusEnter();
    grog.m_Masks[0]->FireFocusLeave();
    EXPECT_FALSE(p[0]->IsVisited()) << "leaving the mask";
    EXPECT_EQ(grog.m_Game->GetState(), 0);
}

TEST(Grog, ThePhasesEndStrictlyAfterTheirTimes)
{
    // Delay S = 1, fade F = 0.5: drawing to fading out after S, to fading in after S + F, to drawing after
    // 2F + S, in frames of a quarter second that meet each bound exactly.
    SGrog grog(2, 2);
    grog.Start();
    grog.Draw();
    const std::vector<int32_t> states = {1, 1, 1, 1, 1, 2, 2, 3, 3, 0};
    for (size_t frame = 0; frame < states.size(); ++frame)
    {
        EXPECT_EQ(grog.m_Game->GetState(), states[frame]) << "at " << 0.25f * static_cast<float>(frame) << " s";
        grog.Frames(1);
    }
    const auto& p = grog.Active();
    p[0]->FireFocusEnter();
    EXPECT_TRUE(p[0]->IsVisited()) << "drawing again";
}

TEST(Grog, PiecesDoNotReactBetweenSymbols)
{
    SGrog grog(1, 2);
    grog.Start();
    grog.Draw();
    grog.m_Masks[0]->FireFocusLeave();
    EXPECT_TRUE(grog.Active()[2]->IsVisited()) << "no reset while the drawn symbol waits";
    grog.Frames(2);
    grog.Active()[0]->FireFocusEnter();
    EXPECT_EQ(JournalLines("actions OnFirstSymbolSet").size(), 1u) << "no entry while it waits";
}

TEST(Grog, CursorModeLeavesBeforeItEntersAndResetsOffThePieces)
{
    SGrog grog;
    grog.Start();
    std::set<int32_t> gestures;
    grog.m_Game->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, std::set<int32_t>({GESTURE_DRAG}));
    const auto& p = grog.Active();
    grog.m_Game->SetFocusTarget(grog.m_Masks[0]);
    grog.m_Game->SetFocusTarget(p[0]);
    EXPECT_EQ(JournalLines("actions OnFirstSymbolSet").size(), 1u);
    EXPECT_TRUE(p[0]->IsVisited()) << "the mask left for its own piece keeps the attempt";
    grog.m_Game->SetFocusTarget(p[2]);
    EXPECT_FALSE(p[0]->IsVisited()) << "out of order";
    grog.m_Game->SetFocusTarget(p[1]);
    grog.m_Game->SetFocusTarget(p[0]);
    grog.m_Game->SetFocusTarget(p[0]);
    EXPECT_EQ(JournalLines("actions OnFirstSymbolSet").size(), 2u) << "the same piece again is nothing new";
    grog.m_Game->SetFocusTarget(p[1]);
    EXPECT_TRUE(p[1]->IsVisited());
    grog.m_Game->SetFocusTarget(nullptr);
    EXPECT_FALSE(p[1]->IsVisited()) << "off every piece";
    grog.m_Game->SetFocusTarget(p[0]);
    SDragGestureEventInfo drag;
    grog.m_Game->DragEnd(drag);
    EXPECT_FALSE(p[0]->IsVisited()) << "the drag's end";
}

// The masks are the groove round the strokes: the pointer that leaves a mask for the next stroke is still in
// it, so the stroke's entry is judged on the attempt as it stands (it once came first, and the mask's leave
// after it threw the attempt away), and the groove left for anything else throws it away. Alike for the drag
// and for the ladle, whose leave of a mask for the bare board throws the attempt away even where the ladle
// forgives leaving a stroke so.
TEST(Grog, AStrokeEnteredFromItsGrooveCountsAndTheGrooveLeftThrowsTheAttemptAway)
{
    enum class EPointer
    {
        kDrag,
        kLadle,
    };
    for (EPointer pointer : {EPointer::kDrag, EPointer::kLadle})
    {
        SCOPED_TRACE(pointer == EPointer::kDrag ? "drag" : "ladle");
        SGrog grog(2);
        std::shared_ptr<CGrogLadleObject> ladle;
        if (pointer == EPointer::kLadle)
        {
            ladle = grog.h.Make<CGrogLadleObject>("Ladle", grog.m_Game);
            grog.m_Game->SetLadle(ladle);
            ladle->SetModes(true, true, false);
        }
        grog.Start();
        auto moveTo = [&](const std::shared_ptr<CWidget>& widget)
        {
            if (ladle)
                ladle->SetFocusTarget(widget);
            else
                grog.m_Game->SetFocusTarget(widget);
        };
        const size_t active = static_cast<size_t>(grog.m_Game->GetActiveSymbol());
        const auto& p = grog.Active();
        const std::shared_ptr<CGrogFocusObject> groove = grog.m_Masks[active];
        const std::shared_ptr<CGrogFocusObject> otherGroove = grog.m_Masks[1 - active];
        auto bare = grog.h.Make<CPanel>("Board", grog.m_Game);

        moveTo(p[0]);
        moveTo(groove);
        moveTo(p[1]);
        EXPECT_TRUE(p[1]->IsVisited()) << "the second stroke, entered from the groove";
        moveTo(groove);
        moveTo(bare);
        EXPECT_FALSE(p[0]->IsVisited()) << "the groove left for the bare board";
        EXPECT_FALSE(p[1]->IsVisited());

        moveTo(p[0]);
        moveTo(groove);
        moveTo(otherGroove);
        EXPECT_FALSE(p[0]->IsVisited()) << "another symbol's groove is no part of this one";

        moveTo(p[0]);
        moveTo(bare);
        EXPECT_EQ(p[0]->IsVisited(), pointer == EPointer::kLadle)
            << "a stroke left for the bare board: the drag resets, the ladle here forgives";

        moveTo(p[0]);
        moveTo(groove);
        moveTo(p[1]);
        moveTo(groove);
        moveTo(p[2]);
        EXPECT_EQ(grog.m_Game->GetState(), 1) << "drawn through its groove";
    }
}

// ---- The pointer's drag through the input, pressed on the board or on its pieces --------------------------

namespace
{
// The board 400 x 300 at the origin, taking input; the three pieces in a row, 40 square, 10 apart (so the
// pointer goes from piece to piece without crossing the bare board); the mask, the groove, below piece 0.
struct SPointerBoard : SGrog
{
    SPointerBoard()
    {
        m_Game->SetWidth(400.0f);
        m_Game->SetHeight(300.0f);
        m_Game->SetNoInput(false);
        // The symbol's own panel takes no input, as in content: the board lies bare around the pieces.
        DynamicCast<CWidget>(m_Masks.front()->GetParent())->SetNoInput(true);
        const auto& p = m_Pieces.front();
        for (size_t i = 0; i < p.size(); ++i)
            Place(*p[i], vec2{100.0f + 50.0f * static_cast<float>(i), 100.0f});
        Place(*m_Masks.front(), vec2{100.0f, 150.0f});
        h.HearLists(p[1], {"OnClick"});
    }
    static void Place(CGrogFocusObject& piece, const vec2& at)
    {
        piece.SetPosition(at);
        piece.SetWidth(40.0f);
        piece.SetHeight(40.0f);
        piece.SetNoInput(false);
    }
    // The middle of piece i, or of the mask for -1.
    vec2 On(int i) const
    {
        const CGrogFocusObject& piece = i < 0 ? *m_Masks.front() : *m_Pieces.front()[static_cast<size_t>(i)];
        return piece.GetPosition() + vec2{20.0f, 20.0f};
    }
    std::vector<bool> Visited() const
    {
        std::vector<bool> visited;
        for (const auto& piece : m_Pieces.front())
            visited.push_back(piece->IsVisited());
        return visited;
    }
    std::set<int32_t> PieceGestures() const
    {
        std::set<int32_t> gestures;
        m_Pieces.front()[1]->GetExpectedGestures(gestures);
        return gestures;
    }
};
} // namespace

// The board hears only the drags pressed on it, and a player presses where the carving is: a drag pressed on
// a piece or on the mask traces exactly as one pressed on the bare board, the pressed piece counting from
// the drag's start (its first update comes only once the pointer has moved on, here onto the next piece).
TEST(Grog, ADragPressedOnAPieceOrTheMaskTracesAsOnePressedOnTheBoard)
{
    struct SCase
    {
        const char* name;
        int pressOn; // -2 the bare board, -1 the mask, else a piece
        std::vector<int> then;
    };
    const SCase cases[] = {
        {"the bare board", -2, {0, 1, 2}},
        {"the mask", -1, {0, 1, 2}},
        {"the first piece", 0, {1, 2}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SPointerBoard grog;
        SGestureRig rig(grog.h);
        grog.Start();
        rig.Press(c.pressOn == -2 ? vec2{30.0f, 30.0f} : grog.On(c.pressOn));
        for (size_t i = 0; i < c.then.size(); ++i)
        {
            rig.MoveTo(grog.On(c.then[i]));
            grog.Frames(1, 0.02f);
            EXPECT_TRUE(grog.Visited()[static_cast<size_t>(c.then[i])]) << "piece " << c.then[i];
        }
        EXPECT_EQ(grog.m_Game->GetState(), 1) << "the last piece ends the symbol";
        EXPECT_EQ(JournalLines("actions OnFirstSymbolSet").size(), 1u);
        rig.Release(grog.On(2));
        EXPECT_TRUE(JournalLines("actions OnClick").empty()) << "a drag is no click";
        EXPECT_EQ(grog.On(0), (vec2{120.0f, 120.0f})) << "the pressed piece is not carried";
        EXPECT_EQ(grog.On(-1), (vec2{120.0f, 170.0f}));
    }
}

// Off every piece the drag pressed on a piece throws the attempt away, and so does its release, as for the
// board's own; the next drag from a piece starts afresh. A drag pressed on a piece of a board that is not
// playing, or that traces with its ladle, is nothing of the board's: the piece takes clicks alone then.
TEST(Grog, ADragPressedOnAPieceIsThrownAwayAsTheBoardsOwnAndOnlyWhileTheBoardTakesThePointer)
{
    SPointerBoard grog;
    SGestureRig rig(grog.h);
    EXPECT_EQ(grog.PieceGestures(), std::set<int32_t>({GESTURE_TAP})) << "before the start";
    grog.Start();
    EXPECT_EQ(grog.PieceGestures(), std::set<int32_t>({GESTURE_TAP, GESTURE_DRAG}));

    rig.Press(grog.On(0));
    rig.MoveTo(grog.On(1));
    EXPECT_EQ(grog.Visited(), (std::vector<bool>{true, true, false}));
    rig.MoveTo(vec2{300.0f, 250.0f});
    EXPECT_EQ(grog.Visited(), (std::vector<bool>{false, false, false})) << "wandered off onto the bare board";
    rig.MoveTo(grog.On(0));
    EXPECT_EQ(grog.Visited(), (std::vector<bool>{true, false, false})) << "back onto the first piece";
    rig.Release(grog.On(0));
    EXPECT_EQ(grog.Visited(), (std::vector<bool>{false, false, false})) << "let go";

    rig.Press(grog.On(0));
    rig.MoveTo(grog.On(1));
    rig.MoveTo(grog.On(2));
    EXPECT_EQ(grog.m_Game->GetState(), 1) << "the next drag from a piece starts afresh";
    rig.Release(grog.On(2));

    SPointerBoard withLadle;
    auto ladle = withLadle.h.Make<CGrogLadleObject>("Ladle", withLadle.m_Game);
    ladle->SetPosition(vec2{350.0f, 250.0f});
    withLadle.m_Game->SetLadle(ladle);
    withLadle.Start();
    EXPECT_EQ(withLadle.PieceGestures(), std::set<int32_t>({GESTURE_TAP})) << "the ladle traces";
    SGestureRig ladleRig(withLadle.h);
    ladleRig.Drag(withLadle.On(0), withLadle.On(1));
    EXPECT_EQ(withLadle.Visited(), (std::vector<bool>{false, false, false}));
}

// A click on a piece while the board plays is the piece's own, as it always was: its click events, and the
// attempt untouched.
TEST(Grog, AClickOnAPieceStaysThePiecesOwn)
{
    SPointerBoard grog;
    SGestureRig rig(grog.h);
    grog.Start();
    grog.m_Game->SetFocusTarget(grog.m_Pieces.front()[0]);
    rig.Press(grog.On(1));
    rig.Release(grog.On(1));
    EXPECT_EQ(JournalLines("actions OnClick").size(), 1u);
    EXPECT_EQ(grog.Visited(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(grog.m_Game->GetState(), 0);
    // Pressed again where it was clicked, the drag is the board's.
    rig.Press(grog.On(1));
    rig.MoveTo(grog.On(1) + vec2{5.0f, 0.0f});
    rig.MoveTo(grog.On(2));
    EXPECT_EQ(grog.Visited(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(grog.m_Game->GetState(), 1);
    rig.Release(grog.On(2));
    EXPECT_EQ(JournalLines("actions OnClick").size(), 1u) << "the drag is no click";
}

TEST(Grog, AFastForwardFinishesSolvedAndASkipAsSkipped)
{
    {
        SGrog grog(2, 3);
        grog.Start();
        grog.h->FastForward(nullptr);
        EXPECT_TRUE(grog.m_Game->IsFinished());
        EXPECT_FALSE(grog.m_Game->WasSkipped());
    }
    {
        SGrog grog(2, 3);
        grog.Start();
        grog.m_Game->InvokeSkip();
        EXPECT_TRUE(grog.m_Game->IsFinished());
        EXPECT_TRUE(grog.m_Game->WasSkipped());
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
        grog.m_Game->FinishGame();
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << "a finished game finishes nothing more";
    }
}

TEST(Grog, ASavedAttemptPlaysOnAndASavedIndexPastTheListIsNone)
{
    SGrog grog(2, 2);
    grog.Start();
    const int32_t active = grog.m_Game->GetActiveSymbol();
    grog.Active()[0]->FireFocusEnter();
    const std::string text = SavedText(grog.h);
    {
        auto world = LoadedWorld(text);
        auto game = FindObjectNamed<CGrogMinigame>(*world->m_Hierarchy, "Grog");
        ASSERT_TRUE(game);
        EXPECT_EQ(game->GetActiveSymbol(), active);
        auto p1 = FindObjectNamed<CGrogFocusObject>(*world->m_Hierarchy, "P" + std::to_string(active) + "1");
        auto p2 = FindObjectNamed<CGrogFocusObject>(*world->m_Hierarchy, "P" + std::to_string(active) + "2");
        game->EnterLocation();
        p1->FireFocusEnter();
        p2->FireFocusEnter();
        EXPECT_EQ(game->GetState(), 1) << "the saved piece 0 still counts";
    }
    std::string damaged = text;
    const std::string field = XmlProperty("active_symbol", std::to_string(active));
    const size_t at = damaged.find(field);
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, field.size(), XmlProperty("active_symbol", "1000"));
    auto world = LoadedWorld(damaged);
    auto game = FindObjectNamed<CGrogMinigame>(*world->m_Hierarchy, "Grog");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->GetActiveSymbol(), -1);
    game->InvokeSkip();
    EXPECT_TRUE(game->IsFinished());
}

TEST(Grog, DamagedFieldsKeepTheCycleMoving)
{
    for (const char* text : {"nan", "-1", "1e30"})
    {
        SGrog grog(1, 1);
        EditFieldText(*grog.m_Game, "Fade time", text);
        EditFieldText(*grog.m_Game, "Switch delay", text);
        EditFieldText(*grog.m_Game, "Symbols to generate", "0");
        grog.Start();
        grog.Draw();
        grog.Frames(500);
        EXPECT_TRUE(grog.m_Game->IsFinished()) << text;
    }
    SGrog empty(0, 1);
    empty.Start();
    EXPECT_EQ(empty.m_Game->GetActiveSymbol(), -1);
    empty.m_Game->OnMaskLeave();
    empty.m_Game->InvokeSkip();
    EXPECT_TRUE(empty.m_Game->IsFinished());
}

// ---- The ladle -------------------------------------------------------------------------------------------

namespace
{
struct SLadle : SGrog
{
    SLadle()
    {
        m_Ladle->SetPosition(vec2{10.0f, 10.0f});
        m_Game->SetLadle(m_Ladle);
    }
    std::set<int32_t> Gestures()
    {
        std::set<int32_t> gestures;
        m_Ladle->GetExpectedGestures(gestures);
        gestures.erase(GESTURE_TAP);
        return gestures;
    }
    std::shared_ptr<CGrogLadleObject> m_Ladle = h.Make<CGrogLadleObject>("Ladle", m_Game);
};
} // namespace

TEST(GrogLadle, ItsModesChooseTheGestureItTakes)
{
    struct SCase
    {
        bool useDrag;
        bool overrideClick;
        std::set<int32_t> gestures;
    };
    const SCase cases[] = {
        {true, true, {GESTURE_DRAG}},
        {false, true, {GESTURE_GRAB}},
        {true, false, {}},
        {false, false, {}},
    };
    for (const SCase& c : cases)
    {
        SLadle grog;
        grog.m_Ladle->SetModes(c.useDrag, c.overrideClick, true);
        grog.m_Ladle->OnLoad();
        EXPECT_EQ(grog.Gestures(), c.gestures) << c.useDrag << c.overrideClick;
        std::set<int32_t> own;
        grog.m_Game->GetExpectedGestures(own);
        EXPECT_TRUE(own.empty()) << "with a ladle the board takes no drag of its own";
    }
}

TEST(GrogLadle, AClickTakesItUpAndASecondOrARightReleasePutsItDown)
{
    SLadle grog;
    grog.m_Ladle->OnLoad();
    SJournalCursorScope cursor;
    grog.Start();
    grog.m_Ladle->FireClickEvents(CLICK_RIGHT, vec2{});
    grog.m_Ladle->FireClickEvents(CLICK_MIDDLE, vec2{});
    EXPECT_FALSE(grog.m_Ladle->IsTaken());
    grog.m_Ladle->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_TRUE(grog.m_Ladle->IsTaken());
    EXPECT_EQ(grog.Gestures(), std::set<int32_t>({GESTURE_DRAG})) << "taken up, it follows a drag";
    grog.m_Ladle->FireClickEvents(CLICK_TOUCH, vec2{});
    EXPECT_FALSE(grog.m_Ladle->IsTaken());
    EXPECT_TRUE(grog.Gestures().empty());

    grog.m_Ladle->FireClickEvents(CLICK_LEFT, vec2{});
    SGrabGestureEventInfo grab;
    grog.m_Ladle->SetModes(false, false, true);
    grog.m_Ladle->GrabStart(grab);
    grog.m_Ladle->PutDown();
    EXPECT_TRUE(grog.m_Ladle->IsTaken()) << "not while grabbed";
    grog.m_Ladle->GrabEnd(grab);
    SGestureRig rig(grog.h);
    rig.Events().MouseButtonDown(vec2{}, 1, 0);
    rig.Frame();
    grog.Frames(1);
    EXPECT_TRUE(grog.m_Ladle->IsTaken()) << "the press alone keeps it";
    rig.Events().MouseButtonUp(vec2{}, 1, 0);
    rig.Frame();
    grog.Frames(1);
    EXPECT_FALSE(grog.m_Ladle->IsTaken()) << "the right release puts it down";
}

TEST(GrogLadle, ADraggedLadleTracesThePiecesAndFliesHomeInAThirdOfASecond)
{
    SLadle grog;
    grog.m_Ladle->SetModes(true, true, false);
    grog.m_Ladle->OnLoad();
    grog.Start();
    const auto& p = grog.Active();
    SDragGestureEventInfo drag;
    drag.position = vec2{10.0f, 10.0f};
    grog.m_Ladle->DragStart(drag);
    for (size_t i = 0; i < p.size(); ++i)
    {
        drag.position = vec2{100.0f + 50.0f * static_cast<float>(i), 100.0f};
        drag.source = p[i];
        grog.m_Ladle->DragUpdate(drag);
        if (i == 0)
        {
            drag.source = nullptr;
            grog.m_Ladle->DragUpdate(drag);
            EXPECT_TRUE(p[0]->IsVisited()) << "off the path without cancelling keeps the attempt";
        }
    }
    EXPECT_EQ(grog.m_Game->GetState(), 1);
    grog.m_Ladle->DragEnd(drag);
    EXPECT_TRUE(grog.m_Ladle->IsFlying());
    grog.Frames(1, 0.3f);
    EXPECT_TRUE(grog.m_Ladle->IsFlying());
    grog.Frames(1, 0.04f);
    EXPECT_FALSE(grog.m_Ladle->IsFlying());
    EXPECT_NEAR(grog.m_Ladle->GetPosition().x, 10.0f, 1e-3f);
    EXPECT_NEAR(grog.m_Ladle->GetPosition().y, 10.0f, 1e-3f);
}

TEST(GrogLadle, DraggedThroughTheInputItTracesThePiecesUnderItsPivot)
{
    // The input names the widget under the dragged ladle's pivot as the update's source; the drop target only
    // at the release, so a ladle that listened for that traced nothing until the drag was over.
    SLadle grog;
    grog.m_Ladle->SetModes(true, true, false);
    grog.m_Ladle->SetWidth(20.0f);
    grog.m_Ladle->SetHeight(20.0f);
    grog.m_Ladle->OnLoad();
    const auto& p = grog.m_Pieces.front();
    for (size_t i = 0; i < p.size(); ++i)
    {
        p[i]->SetPosition(vec2{100.0f + 50.0f * static_cast<float>(i), 100.0f});
        p[i]->SetWidth(40.0f);
        p[i]->SetHeight(40.0f);
        p[i]->SetNoInput(false);
    }
    // The mask lies clear of the path: the pivot is over a piece at every step.
    grog.m_Masks.front()->SetPosition(vec2{0.0f, 400.0f});
    SGestureRig rig(grog.h);
    grog.Start();
    // Held 5 px right of and below its pivot: the pivot lands 5 px up and left of each point.
    rig.Press(vec2{15.0f, 15.0f});
    rig.MoveTo(vec2{40.0f, 40.0f});
    for (size_t i = 0; i < p.size(); ++i)
    {
        rig.MoveTo(vec2{125.0f + 50.0f * static_cast<float>(i), 125.0f});
        grog.Frames(1, 0.02f);
        EXPECT_TRUE(p[i]->IsVisited()) << "piece " << i;
    }
    EXPECT_EQ(grog.m_Game->GetState(), 1) << "the last piece ends the symbol";
    rig.Release(vec2{225.0f, 125.0f});
}

TEST(GrogLadle, ItsCursorShowsWhileThePointerIsOverItAndTheTakenLadleHidesTheCarriedLayer)
{
    SLadle grog;
    SJournalCursorScope cursor;
    grog.Start();
    grog.m_Ladle->FireMouseEnter(nullptr, vec2{});
    grog.m_Ladle->FireMouseLeave(nullptr, vec2{});
    for (const std::string& line : cursor->Take())
        EXPECT_NE(line.rfind("cursor 3", 0), 0u) << "the default cursor asks for nothing of its own: " << line;
    EditFieldText(*grog.m_Ladle, "Cursor", "Hand");
    cursor->Take();
    grog.m_Ladle->FireMouseEnter(nullptr, vec2{});
    grog.m_Ladle->FireMouseLeave(nullptr, vec2{});
    std::vector<std::string> lines = cursor->Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "cursor 3 Hand"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "cursor 3 -"), lines.end());
    grog.m_Ladle->FireClickEvents(CLICK_LEFT, vec2{});
    lines = cursor->Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "hide 8"), lines.end());
    grog.m_Ladle->FireClickEvents(CLICK_LEFT, vec2{});
    lines = cursor->Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "remove 8"), lines.end());
}

TEST(GrogLadle, CancellingWithoutItsMinigameIsAnError)
{
    SMinigameWorld h;
    auto ladle = h.Make<CGrogLadleObject>("Ladle");
    CCapturedLog log;
    ladle->CancelAttempt(false);
    EXPECT_FALSE(log.Has("CGrogLadleObject::CancelAttempt()"));
    ladle->CancelAttempt(true);
    EXPECT_EQ(log.CountLetter('e'), 1);
    EXPECT_TRUE(log.Matches(".*CGrogLadleObject::CancelAttempt\\(\\) - Can't find a reference to Minigame Object!"));
    ladle->TakeUp();
    ladle->PutDown();
    ladle->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_FALSE(ladle->IsTaken()) << "a click without a minigame takes nothing up";
}
} // namespace Tovra::Test

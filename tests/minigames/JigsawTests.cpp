// The jigsaw: a piece's saved place and its editor action, the glide under the pointer at a drag's start,
// its input given back when a drop's flight ends; the place test (tolerance, the exact test, a degree of
// turn), drops pushed out of closed areas and kept above the bottom border, quarter-turn snaps, clicks into
// hold, turns and board clicks, pieces spread along home strips, decoys, a board solved by drags, the skip,
// the reset, a saved game whose plain pieces stay, and damaged fields read from a document.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart1/CJigsawMGPiece.h"
#include "core/Source/Minigames/MinigamesPart1/CJigsawMinigame.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
constexpr float kJigsawTestPi = std::numbers::pi_v<float>;

// Pieces keep their rotation in radians, while the cases below are easier to read in degrees.
float Degrees(float degrees)
{
    return degrees * kJigsawTestPi / 180.0f;
}

// A 1024 × 768 minigame whose board holds the pieces, 50 × 50 each; pieces are laid out as content left them
// unless a test spreads them.
struct SJigsaw
{
    SJigsaw()
    {
        // Only the events named here reach the journal, so a test that expects another event has
        // to have it added first.
        h.Hear(m_Game, {"OnStart", "OnFinished", "OnBlockRotated", "OnBlockLaidDownRight", "OnBlockLaidDownWrong"});
        m_Game->SetWidth(1024.0f);
        m_Game->SetHeight(768.0f);
        m_Board->SetWidth(1024.0f);
        m_Board->SetHeight(768.0f);
        m_Game->SetBlocksWidget(m_Board);
        // Otherwise the launch would spread the pieces and the positions given to Piece would be
        // lost.
        m_Game->SetRandomize(false);
    }
    // The first vector is the place where the piece belongs, the second where it lies now, both in
    // the board's space. The board stays at the origin, so the same numbers serve as scene
    // positions. Pieces are made before Start, because the launch gathers them from the board, and
    // the order of making is their order in the game's list.
    std::shared_ptr<CJigsawMGPiece> Piece(const std::string& name, const vec2& place, const vec2& at,
                                          float rotation = 0.0f, float placeRotation = 0.0f)
    {
        auto piece = h.Make<CJigsawMGPiece>(name, m_Board);
        piece->SetWidth(50.0f);
        piece->SetHeight(50.0f);
        piece->SetCorrectPlacement(place, placeRotation);
        piece->SetPosition(at);
        piece->SetRotation(rotation);
        h.HearLists(piece, {"OnCorrectPlacement"});
        return piece;
    }
    void Start()
    {
        // The journal is emptied after the launch, so that the lines counted later come from the
        // player's actions alone.
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // The default step is a twentieth of a second: 10 frames make half a second and 30 make one
    // and a half, which the tests use as time enough for a drop's flight to end.
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // A drag the way the router reports one: taken at the piece's pivot, moved and let go at `to`.
    static void Drag(CWidget& piece, const vec2& to, bool cancel = false)
    {
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        drag.position = piece.GetPositionAbsolute();
        drag.startPosition = drag.position;
        // With no offset between pointer and pivot there is nothing to glide over, so the piece is
        // let go exactly at the given point.
        drag.offset = vec2{0.0f, 0.0f};
        piece.FireDragStart(drag);
        drag.position = to;
        piece.FireDragUpdate(drag);
        if (cancel)
            piece.FireDragCancel(drag);
        else
            piece.FireDragEnd(drag);
    }
    static void Click(CWidget& piece) { piece.FireClickEvents(CLICK_LEFT, piece.GetPositionAbsolute()); }

    // The world comes first and the game before the board, as each initialiser uses the ones above
    // it.
    SMinigameWorld h;
    std::shared_ptr<CJigsawMinigame> m_Game = h.Make<CJigsawMinigame>("Jigsaw");
    std::shared_ptr<CPanel> m_Board = h.Make<CPanel>("Board", m_Game);
};

// Where the piece's saved place lies in the scene.
vec2 SavedPlaceInTest(CMinigameObject& piece)
{
    // A saved place is kept in the parent's space, whereas a drag is given in scene coordinates.
    // The vector is therefore mapped through the parent before the parent's own scene position is
    // added.
    return piece.GetParentPositionAbsolute() + piece.ParentVectorToWorld(piece.GetSavedPosition());
}

// Positions are compared in the scene with a thousandth of slack, far less than the 0.01 by which
// some cases miss the tolerance.
void ExpectAt(CHierarchyObject2D& object, const vec2& expected, const std::string& what)
{
    EXPECT_NEAR(object.GetPositionAbsolute().x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(object.GetPositionAbsolute().y, expected.y, 1e-3f) << what;
}

// A jigsaw as content writes it: the minigame with its board and two pieces, each given fields.
std::string JigsawDocument(const std::string& gameFields, const std::string& pieceFields)
{
    // Each object's GUID is its number followed by one fixed tail, so a reference elsewhere in the
    // document is built by writing the number before the same tail.
    const auto object = [](const char* name, const char* cls, int number, const std::string& fields,
                           const std::string& children = "") {
        return std::string("<OBJECT NAME=\"") + name + "\" CLASSNAME=\"" + cls + "\" GUID=\"" +
               std::to_string(number) + ":30:1:2:3:4:5:6:7:8:9\"><SCHEMA>" + fields + "</SCHEMA>" + children +
               "</OBJECT>";
    };
    // The extra fields stand last in the schema, after the defaults, so a case can give a field
    // such as the saved position a second time. The second piece is a plain minigame object, which
    // the game has to accept beside the jigsaw's own kind.
    const std::string pieces =
        object("P0", "CJigsawMGPiece", 4,
               XmlProperty("Transformation.Position", "100:400") + XmlProperty("Saved State.Position", "100:100") +
                   XmlProperty("Saved Position", "100:100") + pieceFields) +
        object("P1", "CMinigameObject", 5,
               XmlProperty("Transformation.Position", "200:400") + XmlProperty("Saved Position", "200:100"));
    // The Blocks reference carries the number 3, the board's; if the board were renumbered, the
    // game would find no pieces.
    return "<HIERARCHY>" +
           object("Loc", "CHierarchyRoot", 1, "",
                  object("Jigsaw", "CJigsawMinigame", 2,
                         XmlProperty("Blocks", "3:30:1:2:3:4:5:6:7:8:9") + XmlProperty("Randomize pieces", "0") +
                             gameFields,
                         object("Board", "CPanel", 3, "", pieces))) +
           "</HIERARCHY>";
}
} // namespace

// ---- The piece -------------------------------------------------------------------------------------------

TEST(JigsawPiece, SaveStateCapturesThePlaceAndAnEditOfOneGroupReachesTheCore)
{
    SJigsaw game;
    auto piece = game.Piece("P", vec2{0.0f, 0.0f}, vec2{30.0f, 40.0f}, 0.5f);
    // The editor's action is an ordinary field whose change is the signal. Reporting that change
    // by hand copies the present position and rotation into both the piece's own saved group and
    // the core's saved place.
    piece->OnPropertyChange(CJigsawMGPiece::GetStaticTypeInfo()->FindField("Saved State.Save State").get());
    EXPECT_FLOAT_EQ(piece->GetCorrectPosition().x, 30.0f);
    EXPECT_FLOAT_EQ(piece->GetCorrectPosition().y, 40.0f);
    EXPECT_FLOAT_EQ(piece->GetCorrectRotation(), 0.5f);
    EXPECT_FLOAT_EQ(piece->GetSavedPosition().y, 40.0f);
    EXPECT_FLOAT_EQ(piece->GetSavedRotation(), 0.5f);

    // Only the position is edited, so the rotation of 0.5 captured above must survive when the
    // group is passed on to the core.
    EditFieldText(*piece, "Saved State.Position", "1:2");
    EXPECT_FLOAT_EQ(piece->GetSavedPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(piece->GetSavedPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(piece->GetSavedRotation(), 0.5f) << "only the position changed";
    EXPECT_FLOAT_EQ(piece->GetPosition().x, 30.0f) << "the piece itself stays";
}

TEST(JigsawPiece, ADragTakenAwayFromThePivotGlidesItUnderThePointer)
{
    SJigsaw game;
    auto piece = game.Piece("P", vec2{0.0f, 0.0f}, vec2{100.0f, 100.0f});
    piece->SetDragOffsetAnimationLength(0.5f);
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    // The pointer is 40 to the right of the pivot, and the offset of -40 leads from the pointer
    // back to the piece.
    drag.position = vec2{140.0f, 100.0f};
    drag.offset = vec2{-40.0f, 0.0f};
    piece->DragStart(drag);
    piece->DragUpdate(drag);
    ExpectAt(*piece, vec2{100.0f, 100.0f}, "taken where it lay");
    // The glide wears the offset off over half a second: after 0.25 s half of it is left, 140 - 20
    // = 120, and after 0.5 s none. The third step shows that the piece then rests under the
    // pointer without overshooting.
    for (float x : {120.0f, 140.0f, 140.0f})
    {
        // The update moves the glide's time on, and the drag update that follows places the piece
        // by it.
        piece->Update(0.25f);
        piece->DragUpdate(drag);
        ExpectAt(*piece, vec2{x, 100.0f}, "gliding");
    }
}

TEST(JigsawPiece, GrabInAnyPointKeepsThePieceAndAnUpdateAtTheOriginIsIgnored)
{
    SJigsaw game;
    auto piece = game.Piece("P", vec2{0.0f, 0.0f}, vec2{100.0f, 100.0f});
    // Here the offset is kept for the whole drag instead of wearing off: (140, 110) plus (-40,
    // -10) is (100, 100), where the piece already lies.
    piece->SetAllowGrabInAnyPoint(true);
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.position = vec2{140.0f, 110.0f};
    drag.offset = vec2{-40.0f, -10.0f};
    piece->DragStart(drag);
    piece->DragUpdate(drag);
    ExpectAt(*piece, vec2{100.0f, 100.0f}, "the grab point stays where it was taken");
    // If this update were taken, the piece would jump to (-40, -10). It must also leave the stored
    // offset alone, which the next move checks: 150 - 40 = 110.
    drag.position = vec2{0.0f, 0.0f};
    piece->DragUpdate(drag);
    ExpectAt(*piece, vec2{100.0f, 100.0f}, "an update at the origin");
    drag.position = vec2{150.0f, 110.0f};
    piece->DragUpdate(drag);
    ExpectAt(*piece, vec2{110.0f, 100.0f}, "moved with the pointer");
}

TEST(JigsawPiece, ACancelledDragEndsTheGlideAndTheHighlight)
{
    SJigsaw game;
    auto piece = game.Piece("P", vec2{0.0f, 0.0f}, vec2{100.0f, 100.0f});
    EditFieldText(*game.m_Game, "Use Widget Highlighter", "1");
    // The game is not launched here, so the piece has to be told by hand which minigame it belongs
    // to; the highlighter's setting is on that game.
    piece->SetMinigame(game.m_Game);
    piece->SetDragOffsetAnimationLength(0.5f);
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.position = vec2{140.0f, 100.0f};
    drag.offset = vec2{-40.0f, 0.0f};
    piece->DragStart(drag);
    piece->DragUpdate(drag);
    EXPECT_TRUE(piece->HasHighlighter()) << "wholly on the board";
    piece->DragCancel(drag);
    // The position is read after the cancel, not before the drag, because the test is only about
    // what later updates do: half the glide's time passes and the piece may not move.
    const vec2 left = piece->GetPositionAbsolute();
    piece->Update(0.25f);
    ExpectAt(*piece, left, "no glide after the end");
}

TEST(JigsawPiece, ADropFlightGivesInputBackOnlyToAnUnplacedPieceOfARunningGame)
{
    // A placed piece has to stay without input when its flight lands, or the player could take it
    // out of its place again.
    for (const bool placed : {false, true})
    {
        SJigsaw game;
        auto piece = game.Piece("P", vec2{0.0f, 0.0f}, vec2{100.0f, 100.0f});
        game.Start();
        if (placed)
            piece->Solve();
        // Input is switched off by hand, as it is during a drop, so that only the flight's end can
        // bring it back. The flight takes 0.25 s and the frames below run for half a second.
        piece->SetNoInput(true);
        piece->StartFlight(piece->GetPositionAbsolute(), vec2{300.0f, 100.0f}, 0.25f, true, 0);
        game.Frames(10);
        EXPECT_EQ(piece->IsInputEnabled(), !placed) << placed;
    }
}

// ---- The place -------------------------------------------------------------------------------------------

TEST(Jigsaw, APlaceCountsWithinTheToleranceAndTheExactTestWithinOne)
{
    // The default tolerance of 15 includes its limit: 15 passes and 15.01 fails. The exact test
    // accepts half a unit and refuses one and a half, however wide the ordinary tolerance is.
    struct SCase
    {
        float off;
        bool exact;
        bool in;
    };
    const SCase cases[] = {
        {15.0f, false, true}, {15.01f, false, false}, {0.5f, true, true}, {1.5f, true, false}, {0.0f, true, true},
    };
    for (const SCase& c : cases)
    {
        SJigsaw game;
        // The piece is moved along x alone, so the offset is its whole distance from the place.
        auto piece = game.Piece("P", vec2{100.0f, 100.0f}, vec2{100.0f + c.off, 100.0f});
        EXPECT_EQ(game.m_Game->IsBlockInFinalPosition(piece, c.exact), c.in) << c.off << " " << c.exact;
    }
}

TEST(Jigsaw, ATurnWithinADegreeCountsAndAWrongTurnIsLogged)
{
    struct SCase
    {
        float rotation;
        float place;
        bool in;
    };
    // Turns are compared around the circle: 359.5 is half a degree from 0, and 450 is one full
    // turn past 90, so both count. 2 degrees is just too much, and 180 shows that an upside-down
    // piece is not taken for an upright one.
    const SCase cases[] = {
        {Degrees(359.5f), 0.0f, true}, {Degrees(-0.9f), 0.0f, true}, {Degrees(2.0f), 0.0f, false},
        {Degrees(450.0f), Degrees(90.0f), true}, {Degrees(180.0f), 0.0f, false},
    };
    for (const SCase& c : cases)
    {
        SJigsaw game;
        auto piece = game.Piece("P", vec2{100.0f, 100.0f}, vec2{100.0f, 100.0f}, c.rotation, c.place);
        CCapturedLog log;
        // The piece lies exactly on its place, so the position always passes and the turn alone
        // decides. The message is expected once for a wrong turn and not at all for a right one.
        EXPECT_EQ(game.m_Game->IsBlockInFinalPosition(piece, true), c.in) << c.rotation;
        EXPECT_EQ(log.Count("Position is ok, angle is wrong "), c.in ? 0 : 1) << c.rotation;
    }
}

TEST(Jigsaw, TheEndOfATurnGestureSnapsTheHeldPieceToAQuarterTurn)
{
    struct SCase
    {
        float from;
        float to;
    };
    // The turn goes to the nearest quarter and whole turns are dropped, with the sign kept. 400 /
    // 90 is about 4.4, so four quarters, which is a full turn and becomes 0. -300 / 90 is about
    // -3.3, so it becomes -270 and not the equal 90.
    const SCase cases[] = {{100.0f, 90.0f}, {-50.0f, -90.0f}, {400.0f, 0.0f}, {-44.0f, 0.0f}, {-300.0f, -270.0f}};
    for (const SCase& c : cases)
    {
        SJigsaw game;
        auto piece = game.Piece("P", vec2{100.0f, 100.0f}, vec2{300.0f, 300.0f});
        game.Start();
        SDragGestureEventInfo rotate;
        rotate.type = GESTURE_ROTATION;
        // Starting the gesture is what makes this the held piece. The rotation is then set
        // directly in place of the fingers' movement, and the end of the gesture does the
        // snapping.
        piece->FireRotateStart(rotate);
        ASSERT_EQ(game.m_Game->GetHeldPiece(), piece);
        piece->SetRotation(Degrees(c.from));
        piece->FireRotateEnd(rotate);
        EXPECT_NEAR(piece->GetRotation(), Degrees(c.to), 1e-5f) << c.from;
    }
}

// ---- Drops -----------------------------------------------------------------------------------------------

TEST(Jigsaw, ADropNearThePlaceLocksThePieceAndOneJustBeyondFliesWhereItWasLet)
{
    // The two drops lie on either side of the tolerance's limit and differ by a hundredth of a
    // unit.
    for (const float off : {15.0f, 15.01f})
    {
        SJigsaw game;
        auto piece = game.Piece("P", vec2{100.0f, 100.0f}, vec2{400.0f, 400.0f});
        // A second piece off its place keeps the board unsolved, so nothing seen below comes from
        // the game finishing.
        auto other = game.Piece("Q", vec2{200.0f, 100.0f}, vec2{500.0f, 400.0f});
        auto marking = game.h.Make<CPanel>("Marking", piece);
        game.Start();
        SJigsaw::Drag(*piece, vec2{100.0f + off, 100.0f});
        game.Frames(30);
        const bool locks = off <= 15.0f;
        // The whole list is compared, so a drop has to report exactly one verdict, the right one
        // or the wrong one.
        EXPECT_EQ(JournalLines("actions OnBlock"),
                  std::vector<std::string>{locks ? "actions OnBlockLaidDownRight" : "actions OnBlockLaidDownWrong"});
        EXPECT_EQ(JournalLines("actions OnCorrectPlacement").size(), locks ? 1u : 0u);
        ExpectAt(*piece, locks ? vec2{100.0f, 100.0f} : vec2{100.0f + off, 100.0f}, "after the flight");
        // Dragging and input are both taken from a locked piece, while one that missed gets both
        // back after its flight.
        EXPECT_EQ(piece->GetDragAllowed(), !locks);
        EXPECT_EQ(piece->IsInputEnabled(), !locks);
        EXPECT_EQ(game.m_Game->GetHeldPiece(), nullptr);
        EXPECT_EQ(marking->IsVisible(), !locks) << "a placed piece's children are hidden";
    }
}

TEST(Jigsaw, APlacedPieceGoesBelowTheOthersOrBackToItsListPlace)
{
    for (const bool toBottom : {true, false})
    {
        SJigsaw game;
        game.m_Game->SetCorrectPieceToBottom(toBottom);
        auto first = game.Piece("P0", vec2{100.0f, 100.0f}, vec2{100.0f, 400.0f});
        auto second = game.Piece("P1", vec2{200.0f, 100.0f}, vec2{200.0f, 400.0f});
        // The third piece makes the held one's position, last, differ from its own index 1, so
        // that a piece left on top would be noticed.
        game.Piece("P2", vec2{300.0f, 100.0f}, vec2{300.0f, 400.0f});
        game.Start();
        // Held, a piece is drawn above the others: the last child.
        SJigsaw::Drag(*second, vec2{200.0f, 100.0f});
        // No frame has run since the drop: the new order must be in place when the drop's call
        // returns. Index 0 means below the untouched first piece, and 1 is where the piece stood
        // before it was held.
        EXPECT_EQ(second->GetIndex(), toBottom ? 0 : 1) << toBottom;
    }
}

TEST(Jigsaw, ADropIsPushedOutOfClosedAreasAndKeptAboveTheBottomBorder)
{
    struct SCase
    {
        const char* name;
        vec2 areaCorner;
        vec2 areaSize;
        vec2 drop;
        vec2 lands;
    };
    // The piece starts at (500, 300). In the first case the way back is 300 long, and a fifth of
    // it, 60, lifts the drop from 600 to 540, just above the area's edge at 560. With everything
    // closed no point is free, so it returns to its start. The last two cases give the area no
    // size, so only the board's limits act: the bottom border, and the right edge at 1024.
    const SCase cases[] = {
        // One fifth of the drag back along y is free before any point further back on the line.
        {"closed area", {400.0f, 560.0f}, {200.0f, 140.0f}, {500.0f, 600.0f}, {500.0f, 540.0f}},
        {"all closed", {-10.0f, -10.0f}, {2000.0f, 2000.0f}, {500.0f, 600.0f}, {500.0f, 300.0f}},
        // 768 - 100 * 768 / 1024.
        {"bottom", {0.0f, 0.0f}, {0.0f, 0.0f}, {500.0f, 760.0f}, {500.0f, 693.0f}},
        {"off the right", {0.0f, 0.0f}, {0.0f, 0.0f}, {1500.0f, 300.0f}, {1024.0f, 300.0f}},
    };
    for (const SCase& c : cases)
    {
        SJigsaw game;
        auto piece = game.Piece("P", vec2{100.0f, 100.0f}, vec2{500.0f, 300.0f});
        auto area = game.h.Make<CPanel>("Area", game.m_Game);
        area->SetPosition(c.areaCorner);
        area->SetWidth(c.areaSize.x);
        area->SetHeight(c.areaSize.y);
        // The earlier slot stays unset, so the search for areas may not stop at the first empty
        // one.
        game.m_Game->SetClosedArea(2, area);
        game.Start();
        SJigsaw::Drag(*piece, c.drop);
        // Input stays off during the flight, so the piece cannot be taken again before it has
        // landed.
        EXPECT_FALSE(piece->IsInputEnabled()) << c.name << ": while it flies";
        game.Frames(10);
        ExpectAt(*piece, c.lands, c.name);
        EXPECT_TRUE(piece->IsInputEnabled()) << c.name << ": given back when it lands";
    }
}

// ---- Clicks ----------------------------------------------------------------------------------------------

TEST(Jigsaw, AClickHoldsAPieceASecondTurnsItAndLocksItWhenTheTurnIsRight)
{
    SJigsaw game;
    // The piece is already on its place but a quarter turn short, so that one turn to the right is
    // all it lacks.
    auto piece = game.Piece("P", vec2{100.0f, 100.0f}, vec2{100.0f, 100.0f}, -kJigsawTestPi / 2.0f);
    game.Start();
    SJigsaw::Click(*piece);
    EXPECT_EQ(game.m_Game->GetHeldPiece(), piece);
    EXPECT_TRUE(piece->HasHighlighter());
    // The first click only takes hold: nothing is turned and no event is sent.
    EXPECT_TRUE(JournalLines("actions").empty());
    SJigsaw::Click(*piece);
    // The order counts: the turn is reported first, then the piece's own placement, then the
    // game's verdict. The finish is absent here, because it comes with the next update.
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions OnBlockRotated", "actions OnCorrectPlacement",
                                                                 "actions OnBlockLaidDownRight"}));
    EXPECT_EQ(game.m_Game->GetHeldPiece(), nullptr);
    EXPECT_FALSE(piece->GetDragAllowed());
    game.Frames(1);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(game.m_Game->WasSkipped());
}

TEST(Jigsaw, AClickOnTheBoardPutsTheHeldPieceDownThereAndAMiddleClickDoesNothing)
{
    SJigsaw game;
    auto piece = game.Piece("P", vec2{100.0f, 100.0f}, vec2{400.0f, 400.0f});
    game.Piece("Q", vec2{200.0f, 100.0f}, vec2{500.0f, 400.0f});
    game.Start();
    SJigsaw::Click(*piece);
    // The held piece stays held, even though the middle click falls right on its place.
    game.m_Game->FireClickEvents(CLICK_MIDDLE, vec2{100.0f, 100.0f});
    EXPECT_EQ(game.m_Game->GetHeldPiece(), piece);
    game.m_Game->FireClickEvents(CLICK_LEFT, vec2{300.0f, 300.0f});
    // No frames are run: a click on the board puts the piece down within the call, without a
    // flight.
    ExpectAt(*piece, vec2{300.0f, 300.0f}, "put down");
    EXPECT_EQ(JournalLines("actions"), std::vector<std::string>{"actions OnBlockLaidDownWrong"});
    SJigsaw::Click(*piece);
    // The point is 4 across and 3 up from the place, a distance of 5 and so within 15. The piece
    // must then land on the place itself and not where the touch was.
    game.m_Game->FireClickEvents(CLICK_TOUCH, vec2{104.0f, 97.0f});
    EXPECT_EQ(JournalLines("actions OnBlockLaidDownRight").size(), 1u);
    ExpectAt(*piece, vec2{100.0f, 100.0f}, "snapped onto its place");
}

TEST(Jigsaw, TheHoldScenarioPlaysOnTheHeldPieceAndRewindsWhenItIsPutDown)
{
    SJigsaw game;
    auto first = game.Piece("P0", vec2{100.0f, 100.0f}, vec2{400.0f, 400.0f});
    auto second = game.Piece("P1", vec2{200.0f, 100.0f}, vec2{500.0f, 400.0f});
    auto scenario = game.h.Make<CScenario>("Hold", game.m_Game);
    auto track = game.h.Make<CTrack>("Pulse", scenario);
    EditFieldText(*track, "Property", "Graphics.Color");
    // Two keys a second apart give the track some length to play.
    for (const char* time : {"0", "1"})
        EditFieldText(*game.h.Make<CKeyVec2>(std::string("At") + time, track), "Time Offset", time);
    game.m_Game->SetHoldScenario(scenario);
    game.Start();
    SJigsaw::Click(*first);
    // The track belongs to no piece until one is held, so it must be given the held piece as its
    // target when the scenario starts.
    EXPECT_EQ(track->GetTarget(), first);
    EXPECT_TRUE(scenario->IsPlaying());
    // The second press comes with no drop in between, so the hold has to pass straight from one
    // piece to the other and take the running scenario along.
    SJigsaw::Click(*second);
    EXPECT_EQ(track->GetTarget(), second) << "a press on another piece holds that one";
    EXPECT_TRUE(scenario->IsPlaying());
    game.m_Game->DropHoldObject();
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.0f);
    EXPECT_EQ(game.m_Game->GetHeldPiece(), nullptr);
}

TEST(Jigsaw, TheTurnFunctionsTurnOnlyAHeldPiece)
{
    SJigsaw game;
    auto piece = game.Piece("P", vec2{100.0f, 100.0f}, vec2{400.0f, 400.0f});
    game.Start();
    game.m_Game->RotateBlockRight();
    // With nothing held, the call must neither turn a piece nor send an event.
    EXPECT_TRUE(JournalLines("actions").empty());
    SJigsaw::Click(*piece);
    game.m_Game->RotateBlockRight();
    game.m_Game->RotateBlockRight();
    game.m_Game->RotateBlockLeft();
    // Two turns to the right and one to the left leave a single quarter, yet each of the three is
    // reported.
    EXPECT_NEAR(piece->GetRotation(), kJigsawTestPi / 2.0f, 1e-5f);
    EXPECT_EQ(JournalLines("actions OnBlockRotated").size(), 3u);
    // The piece is still held, so from here on only this setting can stop the turn.
    EditFieldText(*game.m_Game, "Blocks rotation enabled", "0");
    game.m_Game->RotateBlockRight();
    EXPECT_NEAR(piece->GetRotation(), kJigsawTestPi / 2.0f, 1e-5f);
}

// ---- The board -------------------------------------------------------------------------------------------

TEST(Jigsaw, SpreadPiecesFillTheHomeStripsEvenlyAndTheAuthoredLayoutIsTheSolution)
{
    SJigsaw game;
    game.m_Game->SetRandomize(true);
    std::vector<std::shared_ptr<CJigsawMGPiece>> pieces;
    // The pieces lie in a row 60 apart with a saved place of (0, 0). The launch has to replace
    // that with the position each one has before it is spread.
    for (int i = 0; i < 6; ++i)
        pieces.push_back(game.Piece("P" + std::to_string(i), vec2{0.0f, 0.0f},
                                    vec2{60.0f * static_cast<float>(i), 50.0f}));
    auto home = game.h.Make<CPanel>("Home", game.m_Game);
    for (const float x : {0.0f, 400.0f})
    {
        auto strip = game.h.Make<CPanel>("Strip" + std::to_string(static_cast<int>(x)), home);
        strip->SetPosition(vec2{x, 600.0f});
        strip->SetWidth(300.0f);
        strip->SetHeight(20.0f);
    }
    game.m_Game->SetHomeParent(home);
    // A fixed seed makes the random turns the same in every run.
    NiloSrand(7);
    game.Start();
    // Two strips of 300 make 600 for six pieces, 100 each, and each piece sits in the middle of
    // its share: 50, 150 and 250 on the first strip, then 400 + 50 and so on along the second. The
    // gap between the strips is not counted.
    const float xs[] = {50.0f, 150.0f, 250.0f, 450.0f, 550.0f, 650.0f};
    for (int i = 0; i < 6; ++i)
    {
        ExpectAt(*pieces[i], vec2{xs[i], 600.0f}, "piece " + std::to_string(i));
        EXPECT_FLOAT_EQ(pieces[i]->GetSavedPosition().x, 60.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(pieces[i]->GetCorrectPosition().y, 50.0f);
        // Each spread piece may be turned, but only by whole quarters, so the division must give a
        // whole number.
        const float quarters = pieces[i]->GetRotation() / (kJigsawTestPi / 2.0f);
        EXPECT_NEAR(quarters, std::round(quarters), 1e-5f);
    }
}

TEST(Jigsaw, DecoysNeverLockAndAreNotNeededAndASkipMovesOneOffItsPlace)
{
    SJigsaw game;
    // The first three pieces in the list are the real ones; the last two, P3 and P4, are decoys.
    game.m_Game->SetNotFakeCount(3);
    std::vector<std::shared_ptr<CJigsawMGPiece>> pieces;
    for (int i = 0; i < 5; ++i)
        pieces.push_back(game.Piece("P" + std::to_string(i), vec2{100.0f * static_cast<float>(i + 1), 100.0f},
                                    vec2{100.0f * static_cast<float>(i + 1), 400.0f}));
    game.Start();
    SJigsaw::Drag(*pieces[3], vec2{400.0f, 100.0f});
    game.Frames(30);
    EXPECT_TRUE(pieces[3]->GetDragAllowed()) << "a decoy is never locked";
    // The decoy lies on its place and says that it is solved, but this brings neither a lock nor a
    // placement event.
    EXPECT_TRUE(pieces[3]->IsSolved());
    EXPECT_TRUE(JournalLines("actions OnCorrectPlacement").empty());
    // Two of the three real pieces are placed and P2 is left out, so the board must still be open,
    // even with a decoy on its place.
    for (int i = 0; i < 2; ++i)
        SJigsaw::Drag(*pieces[i], vec2{100.0f * static_cast<float>(i + 1), 100.0f});
    game.Frames(30);
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    game.m_Game->InvokeSkip();
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_TRUE(game.m_Game->WasSkipped());
    ExpectAt(*pieces[2], vec2{300.0f, 100.0f}, "the last real piece placed by the skip");
    EXPECT_FALSE(pieces[2]->GetDragAllowed());
    // The skip shifts this decoy by 100 both ways, from (400, 100) to (500, 200), so that it no
    // longer looks like part of the picture. P4 is not on its place and is left where it lies.
    ExpectAt(*pieces[3], vec2{500.0f, 200.0f}, "the decoy on its place moved aside");
    ExpectAt(*pieces[4], vec2{500.0f, 400.0f}, "the decoy elsewhere stays");
}

TEST(Jigsaw, DragsOntoEveryPlaceSolveTheBoardOnce)
{
    SJigsaw game;
    std::vector<std::shared_ptr<CJigsawMGPiece>> pieces;
    for (int i = 0; i < 4; ++i)
        pieces.push_back(game.Piece("P" + std::to_string(i), vec2{100.0f * static_cast<float>(i + 1), 100.0f},
                                    vec2{100.0f * static_cast<float>(i + 1), 400.0f}));
    game.Start();
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(JournalLines("actions OnFinished").empty()) << i;
        // Each piece is let go 3 across and 4 down from its place, a distance of 5, so it has to
        // be drawn onto it exactly. Only one frame passes before the next drag, so flights may
        // overlap.
        SJigsaw::Drag(*pieces[i], vec2{100.0f * static_cast<float>(i + 1) + 3.0f, 104.0f});
        game.Frames(1);
    }
    // The extra frames let the last flight end, and would also show a finish reported more than
    // once.
    game.Frames(30);
    EXPECT_EQ(JournalLines("actions OnBlockLaidDownRight").size(), 4u);
    EXPECT_EQ(JournalLines("actions OnCorrectPlacement").size(), 4u);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_EQ(JournalLines("actions").back(), "actions OnFinished");
    EXPECT_FALSE(game.m_Game->WasSkipped());
    for (int i = 0; i < 4; ++i)
        ExpectAt(*pieces[i], vec2{100.0f * static_cast<float>(i + 1), 100.0f}, "on its place");
}

TEST(Jigsaw, ASkipMidDragPlacesEveryPieceAndFinishesInItsCall)
{
    SJigsaw game;
    // This piece is wrong both in position and in rotation, so the skip has to put both right.
    auto held = game.Piece("P", vec2{100.0f, 100.0f}, vec2{400.0f, 400.0f}, 1.0f);
    auto other = game.Piece("Q", vec2{200.0f, 100.0f}, vec2{500.0f, 400.0f});
    game.Start();
    SJigsaw::Click(*held);
    game.m_Game->InvokeSkip();
    // The skip places the pieces without any laid-down events, even for the held one, and the
    // finish follows the last placement. No frame is run, so all of it happens inside the call.
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions OnCorrectPlacement",
                                                                 "actions OnCorrectPlacement", "actions OnFinished"}));
    EXPECT_TRUE(game.m_Game->WasSkipped());
    EXPECT_TRUE(game.m_Game->IsSolved());
    ExpectAt(*held, vec2{100.0f, 100.0f}, "held");
    EXPECT_FLOAT_EQ(held->GetRotation(), 0.0f);
    ExpectAt(*other, vec2{200.0f, 100.0f}, "other");
}

TEST(Jigsaw, AResetTellsThePlayerItDoesNothing)
{
    SJigsaw game;
    auto piece = game.Piece("P", vec2{100.0f, 100.0f}, vec2{400.0f, 400.0f});
    game.Start();
    CCapturedLog log;
    // The message in the log is the only effect; the piece keeps the position it had.
    game.m_Game->ResetGame();
    EXPECT_EQ(log.Count("Reset function not implemented in this minigame"), 1);
    ExpectAt(*piece, vec2{400.0f, 400.0f}, "unmoved");
}

// ---- Saved games -----------------------------------------------------------------------------------------

TEST(Jigsaw, AReloadKeepsEveryListedPieceNeitherSpreadsNorWiresAgainAndPlaysOn)
{
    SJigsaw game;
    game.m_Game->SetRandomize(true);
    // A spread may turn pieces by quarters, and a drag alone cannot put a turn right. With turning
    // off, dragging each piece to its place is enough to lock it.
    EditFieldText(*game.m_Game, "Blocks rotation enabled", "0");
    auto first = game.Piece("P0", vec2{0.0f, 0.0f}, vec2{100.0f, 100.0f});
    // This one is of the base kind and not a jigsaw piece, so a list restored as jigsaw pieces
    // only would lose it.
    auto plain = game.h.Make<CMinigameObject>("P1", game.m_Board);
    plain->SetPosition(vec2{200.0f, 100.0f});
    auto last = game.Piece("P2", vec2{0.0f, 0.0f}, vec2{300.0f, 100.0f});
    NiloSrand(3);
    game.Start();
    // The first piece is locked before saving, so the loaded game has to know it as placed: it is
    // not dragged again below.
    SJigsaw::Drag(*first, vec2{100.0f, 100.0f});
    game.Frames(30);
    ASSERT_FALSE(first->GetDragAllowed());

    auto world = LoadedWorld(SavedText(game.h));
    auto loaded = FindObjectNamed<CJigsawMinigame>(*world->m_Hierarchy, "Jigsaw");
    ASSERT_NE(loaded, nullptr);
    std::vector<vec2> before;
    // The positions are taken before the loaded game is launched, since the launch is what would
    // spread the pieces a second time.
    for (const char* name : {"P0", "P1", "P2"})
        before.push_back(FindObjectNamed<CMinigameObject>(*world->m_Hierarchy, name)->GetPositionAbsolute());
    MinigameJournal().clear();
    loaded->EnterLocation();
    loaded->LaunchGame();
    (*world)->Update(0.05f);
    ASSERT_EQ(loaded->GetPieces().size(), 3u) << "the plain piece stays in the game";
    EXPECT_TRUE(JournalLines("actions OnFinished").empty()) << "not solved by the reload";
    for (int i = 0; i < 3; ++i)
        ExpectAt(*loaded->GetPieces()[i], before[i], "not spread again");
    for (int i = 1; i < 3; ++i)
    {
        const auto& piece = loaded->GetPieces()[i];
        // The target comes from the loaded piece itself, so the drag also shows that its saved
        // place came through the save.
        SJigsaw::Drag(*piece, SavedPlaceInTest(*piece));
        for (int f = 0; f < 30; ++f)
            (*world)->Update(0.05f);
    }
    // Two drops give two events; pieces wired a second time on loading would report each drop
    // twice. The finish also needs the first piece, which only the save says is placed.
    EXPECT_EQ(JournalLines("actions OnBlockLaidDownRight").size(), 2u);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Jigsaw, ASavedListOfNoPieceReadsTheBoardAgainKeepingEachPiecesLock)
{
    SMinigameWorld h;
    CCapturedLog log;
    // The saved list names a GUID that no object in the document has, so nothing is left of it
    // after loading and the game must fall back on the board. The first-time flag of 0 marks the
    // document as a game already begun.
    h->LoadHierarchyFromNode(
        ParseXmlText(JigsawDocument(XmlProperty("Logic.FirstTimeInitialized", "0") +
                                        XmlProperty("blocksVec", "9:30:9:9:9:9:9:9:9:9:9"),
                                    XmlProperty("Allow Drag", "0"))),
        true, nullptr);
    auto game = FindObjectNamed<CJigsawMinigame>(*h.m_Hierarchy, "Jigsaw");
    auto locked = FindObjectNamed<CJigsawMGPiece>(*h.m_Hierarchy, "P0");
    ASSERT_TRUE(game && locked);
    game->EnterLocation();
    // Both the jigsaw piece and the plain one are read again from the board.
    EXPECT_EQ(game->GetPieces().size(), 2u);
    EXPECT_EQ(log.Count("Jigsaw: saved pieces list is empty, pieces read again from \"Blocks\""), 1);
    // Reading the pieces again must not set them up as new, or a piece placed before the save
    // could be dragged off.
    EXPECT_FALSE(locked->GetDragAllowed()) << "as the save left it";
    ExpectAt(*locked, vec2{100.0f, 400.0f}, "not spread");
}

// ---- Damaged fields --------------------------------------------------------------------------------------

TEST(Jigsaw, DamagedFieldsFromADocumentKeepThePiecesFiniteAndTheGameSkippable)
{
    struct SCase
    {
        const char* name;
        std::string game;
        std::string piece;
    };
    // Each case damages one field and leaves the rest as they are. A value that is not a number
    // fails every ordered comparison, so a plain check against a limit does not catch it. The
    // saved list holds one GUID that no object has and one that belongs to the board, which is no
    // piece, so neither may end up in the game's list.
    const SCase cases[] = {
        {"tolerance nan", XmlProperty("Final position tolerance", "nan"), ""},
        {"tolerance below 0", XmlProperty("Final position tolerance", "-5"), ""},
        {"bottom border huge", XmlProperty("Bottom border", "2147483647"), ""},
        {"bottom border below 0", XmlProperty("Bottom border", "-2147483647"), ""},
        {"turn per click nan", XmlProperty("Rotation per click", "nan"), ""},
        {"all decoys", XmlProperty("Not fake blocks count", "-5"), ""},
        {"saved list of nothing",
         XmlProperty("Logic.FirstTimeInitialized", "0") +
             XmlProperty("blocksVec", "9:30:9:9:9:9:9:9:9:9:9|3:30:1:2:3:4:5:6:7:8:9"),
         ""},
        {"saved place nan", "", XmlProperty("Saved Position", "nan:nan")},
        {"glide nan", "", XmlProperty("DragOffset Animation Length", "nan")},
    };
    for (const SCase& c : cases)
    {
        SMinigameWorld h;
        h->LoadHierarchyFromNode(ParseXmlText(JigsawDocument(c.game, c.piece)), true, nullptr);
        auto game = FindObjectNamed<CJigsawMinigame>(*h.m_Hierarchy, "Jigsaw");
        auto piece = FindObjectNamed<CJigsawMGPiece>(*h.m_Hierarchy, "P0");
        ASSERT_TRUE(game && piece) << c.name;
        // The game comes from the document and not from the fixture, so its finish has to be
        // listened to here.
        h.Hear(game, {"OnFinished"});
        game->LaunchGame();
        EXPECT_EQ(game->GetPieces().size(), 2u) << c.name;
        // The drop at 760 is close to the lower edge of the 768 high board, so the bottom border,
        // whatever its value, has a say in where the piece lands.
        SJigsaw::Drag(*piece, vec2{100.0f, 760.0f});
        game->RotateBlockRight();
        for (int i = 0; i < 20; ++i)
        {
            h->Update(0.05f);
            // Both values are checked in every frame and not only at the end, so a bad number that
            // appears during the flight or the glide is caught at once.
            const vec2 at = piece->GetPositionAbsolute();
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << c.name;
            ASSERT_TRUE(std::isfinite(piece->GetRotation())) << c.name;
        }
        // However large or negative the border is, the piece has to come to rest on the board,
        // where the player can reach it.
        EXPECT_GE(piece->GetPositionAbsolute().y, 0.0f) << c.name;
        EXPECT_LE(piece->GetPositionAbsolute().y, 768.0f) << c.name;
        // The skip must still end the game after all this, and the finish may be reported only
        // once.
        game->InvokeSkip();
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << c.name;
    }
}
} // namespace Tovra::Test

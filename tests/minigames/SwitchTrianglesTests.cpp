// The switch triangles: the triangle under a point, neighbours and their relabelling, the solution's
// tolerances, choosing a pair by hovering and switching it along the arc by a click, a press or a drag, when
// the solution is tested, the shuffle's fixed sequence, the authored start, switches without time, pieces
// destroyed under a living board, the editor's preview and labels, a skip, a reset, a saved board and
// damaged fields.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <functional>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/SwitchTriangles/CSwitchTrianglesMinigame.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
using CPiece = CSwitchTrianglesPiece;
using CGame = CSwitchTrianglesMinigame;

constexpr float kPi = CGame::kPi;
// Two thirds of the height of a triangle of width 100: the distance between neighbours' centres.
constexpr float kNeighbourDistance = 57.735027f;

// A strip of triangles of width 100 (and as tall as the triangle), upward and downward in turn: slot i's
// centre and turn.
vec2 SlotCentre(int slot)
{
    // Neighbours are 50 apart sideways, and a downward triangle's centre lies a third of the
    // height (28.867513) higher. Slot 1 is at (150, 171.13), and the root of 50² + 28.87² gives
    // the 57.735 between neighbours.
    return vec2{100.0f + 50.0f * static_cast<float>(slot), slot % 2 == 0 ? 200.0f : 200.0f - 28.867513f};
}
float SlotTurn(int slot)
{
    // Even slots point up, odd ones down; a piece standing correctly in a slot has this turn,
    // whichever piece it is.
    return slot % 2 == 0 ? 0.0f : kPi;
}


// The first number alone tells the objects apart. The document uses 1 to 4 for the root, the
// minigame, the frame and the arrows, and 10 + i for piece i, so a new fixed object needs a number
// below 10.
std::string Guid(int n)
{
    return std::to_string(n) + ":18:1:2:3:4:5:6:7:8:9";
}

// The board as content writes it: the minigame, its strip of pieces (pivots at their centres, each with the
// fields pieceFields gives it), and a selection frame and arrows when asked for.
std::string TrianglesDocument(int count, const std::string& gameFields,
                              const std::function<std::string(int)>& pieceFields = {}, bool markers = true)
{
    std::string pieces;
    for (int i = 0; i < count; ++i)
    {
        // The position is that of the pivot, and the pivot (50, 57.735027) is the triangle's
        // centre measured from the top left corner: 86.60254 - 28.867513. That is why tests can
        // compare a piece's absolute position with SlotCentre() directly.
        const vec2 centre = SlotCentre(i);
        pieces += "<OBJECT NAME=\"P" + std::to_string(i) + "\" CLASSNAME=\"CSwitchTrianglesPiece\" GUID=\"" +
                  Guid(10 + i) + "\"><SCHEMA>" + XmlProperty("|General|Graphics.Width", "100") +
                  XmlProperty("|General|Graphics.Height", "86.60254") +
                  XmlProperty("Transformation.Pivot", "50:57.735027") +
                  XmlProperty("Transformation.Position", std::to_string(centre.x) + ":" + std::to_string(centre.y)) +
                  XmlProperty("Transformation.Rotation", i % 2 == 0 ? "0" : "3.1415927") +
                  (pieceFields ? pieceFields(i) : std::string()) + "</SCHEMA></OBJECT>";
    }
    std::string marks;
    std::string references;
    // Without markers both the widgets and the references to them are left out, so the board has
    // to do without a frame and arrows.
    if (markers)
    {
        marks = "<OBJECT NAME=\"Frame\" CLASSNAME=\"CWidget\" GUID=\"" + Guid(3) + "\"/>"
                "<OBJECT NAME=\"Arrows\" CLASSNAME=\"CWidget\" GUID=\"" + Guid(4) + "\"/>";
        references = XmlProperty("Selection Frame", Guid(3)) + XmlProperty("Selection Arrows", Guid(4));
    }
    return "<HIERARCHY><OBJECT NAME=\"Loc\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + Guid(1) +
           "\"><OBJECT NAME=\"Triangles\" CLASSNAME=\"CSwitchTrianglesMinigame\" GUID=\"" + Guid(2) +
           "\"><SCHEMA>" + XmlProperty("|General|Graphics.Width", "600") +
           XmlProperty("|General|Graphics.Height", "400") + references + gameFields + "</SCHEMA>" + pieces + marks +
           "</OBJECT></OBJECT></HIERARCHY>";
}

struct STriangles
{
    // By default nothing is shuffled, so a launched board stands solved with piece i in slot i.
    // Passing other game fields replaces this default, so a test that still wants no shuffle has
    // to repeat "Shuffle Steps".
    explicit STriangles(int count = 4, const std::string& gameFields = XmlProperty("Shuffle Steps", "0"),
                        const std::function<std::string(int)>& pieceFields = {}, bool markers = true)
    {
        // The board is loaded from text instead of being built by calls, so the field names and
        // the reading of damaged values are tested along with the play.
        h->LoadHierarchyFromNode(ParseXmlText(TrianglesDocument(count, gameFields, pieceFields, markers)), true,
                                 nullptr);
        m_Game = FindObjectNamed<CGame>(*h.m_Hierarchy, "Triangles");
        for (int i = 0; i < count; ++i)
            m_Pieces.push_back(FindObjectNamed<CPiece>(*h.m_Hierarchy, "P" + std::to_string(i)));
        m_Frame = FindObjectNamed<CWidget>(*h.m_Hierarchy, "Frame");
        m_Arrows = FindObjectNamed<CWidget>(*h.m_Hierarchy, "Arrows");
        h.Hear(m_Game, {"OnStart", "OnFinished", "OnSkipped"});
    }
    void Launch()
    {
        m_Game->LaunchGame();
        // Drops the lines of the start itself, so that a count of OnFinished or of sounds covers
        // play alone.
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // The piece whose centre is at the slot, -1 for none.
    int PieceAtSlot(int slot) const
    {
        // The first match wins: of two pieces stacked on one slot the one with the lower number is
        // reported. Both axes must agree within 0.01, so a piece in flight is normally at no slot.
        // Every entry of m_Pieces must still be set.
        for (size_t i = 0; i < m_Pieces.size(); ++i)
        {
            const vec2 d = m_Pieces[i]->GetPositionAbsolute() - SlotCentre(slot);
            if (std::fabs(d.x) < 0.01f && std::fabs(d.y) < 0.01f)
                return static_cast<int>(i);
        }
        return -1;
    }
    // A point in the piece at `from`, 40 % of the way toward the centre of the piece at `to`.
    vec2 Toward(int from, int to) const
    {
        // The shared edge is at 50 %, so 40 % is still inside the first triangle but nearest to
        // the wanted neighbour: one point settles both the selected piece and the target. From
        // slot 0 to slot 1 it is (120, 188.45).
        const vec2 a = SlotCentre(from);
        return a + (SlotCentre(to) - a) * 0.4f;
    }
    std::vector<std::string> NeighbourNames(int piece) const
    {
        // The names come in stored order, which the tests compare too. A reference whose piece is
        // gone shows as "-" instead of being left out, so a stale entry cannot go unnoticed.
        std::vector<std::string> names;
        for (const auto& reference : m_Pieces[static_cast<size_t>(piece)]->GetNeighbours())
            names.push_back(reference.lock() ? reference.lock()->GetName() : "-");
        return names;
    }

    // Declared first and therefore destroyed last, after the pointers into it.
    SMinigameWorld h;
    std::shared_ptr<CGame> m_Game;
    std::vector<std::shared_ptr<CPiece>> m_Pieces;
    std::shared_ptr<CWidget> m_Frame;
    std::shared_ptr<CWidget> m_Arrows;
};

// How far apart two turns are, whole turns aside.
float TurnApart(float a, float b)
{
    // The remainder lies between 0 and a whole turn, and the shorter way round is taken: 350
    // against 10 degrees gives 340, then 20.
    const float d = std::fmod(std::fabs(a - b), CGame::kTwoPi);
    return std::min(d, CGame::kTwoPi - d);
}

// What the editor's button does.
void Press(CGame& game, const char* button)
{
    // The button is a field looked up by its label, and pressing it is reported as a change of
    // that field. The label must match exactly, or there is no field to pass on.
    game.OnPropertyChange(CGame::GetStaticTypeInfo()->FindField(button).get());
}

// A renderer that keeps the debug texts it is given.
class CTextRenderer final : public CGfxRenderer
{
public:
    struct SText
    {
        vec2 at;
        std::string text;
        color value;
        float scale;
    };
    void DrawDebugText(const vec2& centre, const std::string& text, const color& value, float scale) override
    {
        // Texts pile up in the order of the calls until a test clears the list.
        m_Texts.push_back({centre, text, value, scale});
    }
    std::vector<SText> m_Texts;
};
} // namespace

// ---- Geometry ------------------------------------------------------------------------------------------

TEST(SwitchTriangles, PointsOnTheBaseAreOutsideOnTheSlantedEdgesInsideAndTheEarlierPieceWins)
{
    STriangles board(2);
    CPiece& up = *board.m_Pieces[0];
    const vec2* v = up.GetVertices();
    EXPECT_NEAR(v[2].y, 0.0f, 1e-4f) << "the apex touches the top of a piece as tall as its triangle";
    // The piece at slot 0 is not turned, so position minus pivot is its top left corner. The
    // vertices are measured from there.
    const vec2 corner = up.GetPositionAbsolute() - up.GetPivot();
    ASSERT_NEAR(up.GetPivot().x, 50.0f, 1e-4f);
    ASSERT_NEAR(up.GetPivot().y, 86.60254f - 28.867513f, 1e-4f) << "the pivot at the triangle's centre";
    EXPECT_FALSE(up.ContainsPoint(corner + vec2{50.0f, 86.60254f})) << "the middle of the base";
    EXPECT_FALSE(up.ContainsPoint(corner + v[0])) << "a corner of the base";
    EXPECT_TRUE(up.ContainsPoint(corner + v[2])) << "the apex, on both slanted edges";
    EXPECT_TRUE(up.ContainsPoint(up.GetPositionAbsolute()));
    // At 10 below the apex the triangle is about 5.8 wide to each side of the middle, from 44 to
    // 56, so x 10 is well outside although the widget's rectangle contains it.
    EXPECT_FALSE(up.ContainsPoint(corner + vec2{10.0f, 10.0f})) << "in the rectangle, beside the triangle";

    // The middle of the slanted edge the two pieces share lies in both; the earlier piece of the list wins,
    // whichever it is.
    const vec2 shared = (SlotCentre(0) + SlotCentre(1)) * 0.5f;
    // Running both orders shows that the place in the list decides, not the way a piece points.
    for (bool reversed : {false, true})
    {
        STriangles pair(2, XmlProperty("Shuffle Steps", "0"), {}, false);
        if (reversed)
        {
            // The downward piece first in the tree, and so in the list.
            pair.m_Pieces[1]->MoveUp();
            // The tree must be reordered before the launch, after which the list of pieces is
            // expected to follow it.
            pair.m_Game->LaunchGame();
        }
        else
        {
            pair.m_Game->LaunchGame();
        }
        ASSERT_EQ(pair.m_Game->GetPieces().size(), 2u);
        EXPECT_EQ(pair.m_Game->PieceAt(shared), reversed ? pair.m_Pieces[1] : pair.m_Pieces[0]) << reversed;
    }
}

TEST(SwitchTriangles, NeighboursStandTwoThirdsOfAHeightApartAndAreReachedWithinFourThirds)
{
    STriangles board(3);
    board.Launch();
    // A tenth of the height 86.60254; the same tolerance serves for neighbours and for the
    // solution.
    EXPECT_NEAR(CPiece::GetPositionTolerance(), 8.660254f, 1e-6f);
    EXPECT_NEAR((board.m_Pieces[1]->GetPositionAbsolute() - board.m_Pieces[0]->GetPositionAbsolute()).x, 50.0f,
                1e-3f);
    EXPECT_TRUE(board.m_Pieces[0]->IsNeighbour(board.m_Pieces[1]));
    EXPECT_FALSE(board.m_Pieces[0]->IsNeighbour(board.m_Pieces[2])) << "100 apart";
    EXPECT_FALSE(board.m_Pieces[0]->IsNeighbour(nullptr));
    EXPECT_EQ(board.NeighbourNames(1), (std::vector<std::string>{"P0", "P2"}));
    // Piece 1 has two neighbours, so index 2 is past the end and gives null.
    EXPECT_EQ(board.m_Pieces[1]->GetNeighbour(2), nullptr);

    // Within the tolerance of the distance, and just beyond it.
    const vec2 start = board.m_Pieces[2]->GetPosition();
    // Dividing by the distance gives a unit vector from piece 1 to piece 2, so the gap can be set
    // directly. The limit is 57.735 + 8.660 = 66.395: a gap of 66.335 passes and 66.435 does not.
    const vec2 away = (start - board.m_Pieces[1]->GetPosition()) * (1.0f / kNeighbourDistance);
    board.m_Pieces[2]->SetPosition(board.m_Pieces[1]->GetPosition() + away * (kNeighbourDistance + 8.6f));
    EXPECT_TRUE(board.m_Pieces[1]->IsNeighbour(board.m_Pieces[2]));
    board.m_Pieces[2]->SetPosition(board.m_Pieces[1]->GetPosition() + away * (kNeighbourDistance + 8.7f));
    EXPECT_FALSE(board.m_Pieces[1]->IsNeighbour(board.m_Pieces[2]));
    // The checks below count on the original strip.
    board.m_Pieces[2]->SetPosition(start);

    // A neighbour exactly at the radius is not taken; a hair nearer it is.
    const float radius = board.m_Pieces[1]->GetTriangleHeight() * 4.0f / 3.0f;
    EXPECT_NEAR(radius, 115.47005f, 1e-4f);
    // The neighbour's centre as the piece finds it, through its parent.
    const vec2 centre = board.m_Pieces[1]->ParentToWorld(board.m_Pieces[0]->GetPosition(), false);
    // Subtracting the radius and measuring back may not give the radius exactly in floating point.
    // The two loops step x by single representable values, first outward while too near, then
    // inward while too far, and the assertion makes sure the distance is exact before the boundary
    // is tested.
    float x = centre.x - radius;
    while (centre.x - x < radius)
        x = std::nextafter(x, -1e9f);
    while (centre.x - x > radius)
        x = std::nextafter(x, 1e9f);
    ASSERT_EQ(centre.x - x, radius);
    EXPECT_EQ(board.m_Pieces[1]->GetNearestNeighbour({x, centre.y}), nullptr);
    float nearer = x;
    // Moves toward the centre until the measured distance first falls below the radius. The point
    // stays left of piece 0, so piece 2 is far out of reach and cannot be the answer.
    while (centre.x - nearer >= radius)
        nearer = std::nextafter(nearer, 1e9f);
    EXPECT_EQ(board.m_Pieces[1]->GetNearestNeighbour({nearer, centre.y}), board.m_Pieces[0]);
    // Between its two neighbours the earlier one wins a tie.
    const vec2 middle = (board.m_Pieces[0]->GetPositionAbsolute() + board.m_Pieces[2]->GetPositionAbsolute()) * 0.5f;
    // The point (150, 200) is 50 from both centres, so a later neighbour at an equal distance must
    // not replace the one already found.
    EXPECT_EQ(board.m_Pieces[1]->GetNearestNeighbour(middle), board.m_Pieces[0]);
}

TEST(SwitchTriangles, ExchangingNeighboursRelabelsThirdPiecesInPlace)
{
    STriangles board(5);
    board.Launch();
    EXPECT_EQ(board.NeighbourNames(3), (std::vector<std::string>{"P2", "P4"}));
    // Before this, piece 1 lists P0 and P2, and piece 2 lists P1 and P3. Each takes over the
    // other's third piece and keeps its partner, and the third pieces swap the label they hold, as
    // if the two had traded slots.
    board.m_Pieces[1]->ExchangeNeighbours(board.m_Pieces[2]);
    EXPECT_EQ(board.NeighbourNames(1), (std::vector<std::string>{"P3", "P2"}));
    EXPECT_EQ(board.NeighbourNames(2), (std::vector<std::string>{"P0", "P1"}));
    EXPECT_EQ(board.NeighbourNames(0), (std::vector<std::string>{"P2"}));
    EXPECT_EQ(board.NeighbourNames(3), (std::vector<std::string>{"P1", "P4"})) << "in the same place";
}

// ---- The solution --------------------------------------------------------------------------------------

TEST(SwitchTriangles, TheSolutionAllowsTheToleranceAndOneDegreeFoldedOnce)
{
    struct SCase
    {
        const char* name;
        vec2 offset;
        float savedDegrees;
        float turnDegrees;
        bool solved;
    };
    // The tolerances are 8.66 in distance and one degree in turn. A difference beyond half a turn
    // is taken from 360: 359 against 1 gives 358, then 2, too much; 359.5 against 0.2 gives 359.3,
    // then 0.7; and 360.5 against 0 gives 0.5.
    const SCase cases[] = {
        {"in place", {0.0f, 0.0f}, 0.0f, 0.0f, true},
        {"8.6 away", {8.6f, 0.0f}, 0.0f, 0.0f, true},
        {"8.7 away", {0.0f, 8.7f}, 0.0f, 0.0f, false},
        {"half a degree", {0.0f, 0.0f}, 0.0f, 0.5f, true},
        {"359 against 1 is 2", {0.0f, 0.0f}, 1.0f, 359.0f, false},
        {"359.5 against 0.2", {0.0f, 0.0f}, 0.2f, 359.5f, true},
        {"a turn more", {0.0f, 0.0f}, 0.0f, 360.5f, true},
    };
    for (const SCase& c : cases)
    {
        STriangles board(2);
        board.Launch();
        // Puts every piece right first, so that the offset and turn given to piece 0 are the one
        // thing the result can depend on.
        board.m_Game->RestoreSolvedLayout();
        const float radians = kPi / 180.0f;
        // Changes the turn the solution asks for, not the piece's own turn, which the next line
        // sets.
        board.m_Pieces[0]->SetSavedRotation(c.savedDegrees * radians);
        board.m_Pieces[0]->SetRotationAbsolute(c.turnDegrees * radians);
        board.m_Pieces[0]->SetPositionAbsolute(SlotCentre(0) + c.offset);
        EXPECT_EQ(board.m_Game->IsSolved(), c.solved) << c.name;
    }
}

TEST(SwitchTriangles, TheSolutionIsTestedOnThreeUpdatesAfterASwitchAndNeverAfterTheShuffle)
{
    STriangles board(4);
    board.Launch();
    board.Frames(10);
    EXPECT_FALSE(board.m_Game->IsFinished()) << "a board that starts solved is not tested";
    EXPECT_EQ(board.m_Game->GetCheckCountdown(), 0);

    // A switch there; the updates after it find the board wrong.
    board.m_Game->FireClickEvents(CLICK_LEFT, board.Toward(1, 2));
    int updates = 0;
    // The limit of 100 makes a switch that never ends fail the test instead of hanging it.
    while (board.m_Game->IsSwitching() && updates < 100)
    {
        board.Frames(1);
        ++updates;
    }
    // The countdown starts at three. The update that ends the switch already uses one, and the two
    // frames below use up the rest while the board is still wrong.
    EXPECT_EQ(board.m_Game->GetCheckCountdown(), 2) << "the ending update tested once";
    board.Frames(2);
    EXPECT_EQ(board.m_Game->GetCheckCountdown(), 0);
    // Put right by hand after the three tests: nothing tests it.
    for (size_t i = 0; i < board.m_Pieces.size(); ++i)
    {
        // Moving pieces directly is no switch, so it does not start the countdown again, and even
        // a correct board goes unnoticed.
        board.m_Pieces[i]->SetPositionAbsolute(SlotCentre(static_cast<int>(i)));
        board.m_Pieces[i]->SetRotationAbsolute(SlotTurn(static_cast<int>(i)));
    }
    board.Frames(5);
    EXPECT_FALSE(board.m_Game->IsFinished());
}

// ---- Playing -------------------------------------------------------------------------------------------

TEST(SwitchTriangles, HoverChoosesAPairAndAClickSwitchesItAlongTheArcToTheFinish)
{
    // Pieces 1 and 2 start exchanged.
    STriangles board(4, XmlProperty("Use Initial Positions", "1") + XmlProperty("Sound On Rotate", "turn"),
                     [](int i) { return XmlProperty("Initial Piece Slot", std::to_string(i == 1 ? 2 : i == 2 ? 1 : i)); });
    // The solved places are the authored ones, taken before the initial slots exchange pieces 1
    // and 2. One switch between slots 1 and 2 is therefore enough to solve the board.
    board.Launch();
    ASSERT_EQ(board.PieceAtSlot(1), 2);
    ASSERT_EQ(board.PieceAtSlot(2), 1);
    EXPECT_NEAR(TurnApart(board.m_Pieces[2]->GetRotationAbsolute(), kPi), 0.0f, 1e-5f) << "the slot's turn";
    EXPECT_TRUE(board.m_Game->IsInputEnabled());
    EXPECT_FALSE(board.m_Pieces[0]->IsInputEnabled()) << "the pieces take no input";
    EXPECT_FALSE(board.m_Frame->IsVisible());

    // The point lies in slot 1, where piece 2 stands, so piece 2 is selected and piece 1, standing
    // in slot 2, is the target.
    const vec2 point = board.Toward(1, 2);
    board.m_Game->FireMouseMoveOver(point);
    EXPECT_EQ(board.m_Game->GetSelectedPiece(), board.m_Pieces[2]);
    EXPECT_EQ(board.m_Game->GetTargetPiece(), board.m_Pieces[1]);
    EXPECT_TRUE(board.m_Frame->IsVisible());
    EXPECT_TRUE(board.m_Arrows->IsVisible());
    const vec2 edge = (SlotCentre(1) + SlotCentre(2)) * 0.5f;
    EXPECT_NEAR(board.m_Frame->GetPositionAbsolute().x, edge.x, 1e-3f);
    EXPECT_NEAR(board.m_Frame->GetPositionAbsolute().y, edge.y, 1e-3f);
    // From the target (slot 2) to the selected piece (slot 1): up and to the left, 120 degrees from (0, 1).
    EXPECT_NEAR(board.m_Frame->GetRotationAbsolute(), 2.0f * CGame::kThirdPi, 1e-5f);

    // Raised in that order, the markers above both.
    const uint32_t children = board.m_Game->GetChildCount();
    // The count is unsigned: with fewer than four children the subtraction in the loop would wrap
    // round to a huge index.
    ASSERT_GE(children, 4u);
    std::vector<std::string> last;
    for (uint32_t i = children - 4; i < children; ++i)
        last.push_back(board.m_Game->GetChildPtr(i)->GetName());
    EXPECT_EQ(last, (std::vector<std::string>{"P2", "P1", "Frame", "Arrows"}));

    // Moving within the selected piece keeps the target; the click switches.
    board.m_Game->FireMouseMoveOver(board.Toward(1, 0));
    // This point is nearest to piece 0, yet the target stays: it is chosen on entering a piece and
    // not on every move inside it.
    EXPECT_EQ(board.m_Game->GetTargetPiece(), board.m_Pieces[1]);
    board.m_Game->FireClickEvents(CLICK_LEFT, point);
    ASSERT_TRUE(board.m_Game->IsSwitching());
    EXPECT_TRUE(board.m_Game->IsBusy());
    EXPECT_FALSE(board.m_Arrows->IsVisible()) << "the arrows go as the switch starts";
    EXPECT_EQ(JournalLines("sound"), (std::vector<std::string>{"sound turn"}));
    // Piece 2 is still at slot 1 in space, but its list already describes slot 2, with P3 on the
    // far side.
    EXPECT_EQ(board.NeighbourNames(2), (std::vector<std::string>{"P3", "P1"})) << "relabelled at the start";
    // Ten frames are 0.5 s, half of the switch.
    board.Frames(10);
    // Half way along a half circle: off the straight line between the slots.
    const vec2 half = board.m_Pieces[2]->GetPositionAbsolute();
    // The arc is a half circle around the middle of the shared edge with a radius of half the
    // distance, about 28.9. Half way along it the two offsets add up to at least that, while on a
    // straight path the piece would be on the edge's middle and give 0.
    EXPECT_GT(std::fabs(half.x - edge.x) + std::fabs(half.y - edge.y), 20.0f);
    EXPECT_FALSE(board.m_Game->IsFinished());
    // 22 frames in all, 1.1 s, just past the end of the switch, so the ending update has also made
    // its first test of the solution.
    board.Frames(12);
    EXPECT_FALSE(board.m_Game->IsSwitching());
    EXPECT_EQ(board.PieceAtSlot(1), 1);
    EXPECT_EQ(board.PieceAtSlot(2), 2);
    EXPECT_NEAR(TurnApart(board.m_Pieces[2]->GetRotationAbsolute(), 0.0f), 0.0f, 1e-4f) << "half a turn on the way";
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_FALSE(board.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(board.m_Game->IsInputEnabled());
    EXPECT_FALSE(board.m_Frame->IsVisible());
    EXPECT_EQ(board.m_Game->GetSelectedPiece(), nullptr);
}

TEST(SwitchTriangles, APressChoosesAndItsReleaseSwitchesAndADragDoesWhenAllowed)
{
    {
        STriangles board(4);
        board.Launch();
        // The gestures asked for depend on the drag setting: without it the set holds tap and
        // press alone.
        std::set<int32_t> gestures;
        board.m_Game->GetExpectedGestures(gestures);
        EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_TAP, GESTURE_PRESS}));
        SGestureEventInfo touch;
        touch.type = GESTURE_SIMPLE_TOUCH;
        touch.position = board.Toward(0, 1);
        board.m_Game->SimpleTouchStart(touch);
        EXPECT_EQ(board.m_Game->GetSelectedPiece(), nullptr) << "only presses choose";
        touch.device = GESTURE_PRESS;
        touch.type = GESTURE_PRESS;
        board.m_Game->SimpleTouchStart(touch);
        EXPECT_EQ(board.m_Game->GetTargetPiece(), board.m_Pieces[1]);
        // A cancelled press drops the choice without switching. The press is then started anew,
        // since its end switches whatever pair is chosen at that time.
        board.m_Game->SimpleTouchCancel(touch);
        EXPECT_EQ(board.m_Game->GetSelectedPiece(), nullptr);
        board.m_Game->SimpleTouchStart(touch);
        board.m_Game->SimpleTouchEnd(touch);
        EXPECT_TRUE(board.m_Game->IsSwitching());
        SDragGestureEventInfo drag;
        drag.position = board.Toward(2, 3);
        board.m_Game->DragStart(drag);
        EXPECT_FALSE(board.m_Game->IsDragging()) << "no drags unless allowed";
    }
    STriangles board(4, XmlProperty("Shuffle Steps", "0") + XmlProperty("Enable Switching by Drag", "1"));
    board.Launch();
    std::set<int32_t> gestures;
    board.m_Game->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures.count(GESTURE_DRAG), 1u);
    SDragGestureEventInfo drag;
    drag.position = board.Toward(2, 3);
    board.m_Game->DragStart(drag);
    ASSERT_TRUE(board.m_Game->IsDragging());
    EXPECT_EQ(board.m_Game->GetTargetPiece(), board.m_Pieces[3]);
    // The point would select piece 0 if it counted. While dragging, the choice follows the drag's
    // own updates.
    board.m_Game->FireMouseEnter(nullptr, board.Toward(0, 1));
    EXPECT_EQ(board.m_Game->GetTargetPiece(), board.m_Pieces[3]) << "entering during a drag chooses nothing";
    drag.position = vec2{590.0f, 390.0f};
    board.m_Game->DragUpdate(drag);
    EXPECT_EQ(board.m_Game->GetSelectedPiece(), nullptr) << "off every piece: no choice";
    // The drag may come back onto a piece and choose a new pair. The end of the drag switches this
    // last pair, 2 and 1, not the pair 2 and 3 it began with.
    drag.position = board.Toward(2, 1);
    board.m_Game->DragUpdate(drag);
    board.m_Game->DragEnd(drag);
    EXPECT_FALSE(board.m_Game->IsDragging());
    EXPECT_TRUE(board.m_Game->IsSwitching());
    // 25 frames are 1.25 s, enough for a switch of default length to end.
    board.Frames(25);
    EXPECT_EQ(board.PieceAtSlot(1), 2);
    EXPECT_EQ(board.PieceAtSlot(2), 1);
}

TEST(SwitchTriangles, AClickDuringASwitchDoesNothingAndAResetWaitsForItsEnd)
{
    STriangles board(4);
    board.Launch();
    board.m_Game->FireClickEvents(CLICK_LEFT, board.Toward(0, 1));
    ASSERT_TRUE(board.m_Game->IsSwitching());
    board.Frames(2);
    // Slots 2 and 3 have no part in the running switch, and the click is ignored all the same: one
    // switch at a time for the whole board.
    board.m_Game->FireClickEvents(CLICK_LEFT, board.Toward(2, 3));
    // Resetting now would move pieces that are still in flight, so the request is kept and carried
    // out when the switch ends.
    board.m_Game->ResetGame();
    EXPECT_TRUE(board.m_Game->IsResetPending());
    board.Frames(25);
    EXPECT_FALSE(board.m_Game->IsSwitching());
    EXPECT_FALSE(board.m_Game->IsResetPending());
    // The reset (no shuffle steps) put every piece back; slots 2 and 3 were never switched.
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(board.PieceAtSlot(slot), slot) << slot;
}

TEST(SwitchTriangles, TenShuffleStepsFromSeedOneGiveAFixedBoard)
{
    // The seed must be set before the launch, where the draws are made. An additional draw
    // anywhere ahead of the shuffle would change the expected board.
    NiloSrand(1);
    STriangles board(4, XmlProperty("Shuffle Steps", "10"));
    board.Launch();
    // Drawn with the runtime's generator from seed 1: two draws a step, a piece and then its neighbour.
    const int expected[] = {0, 2, 3, 1};
    for (int slot = 0; slot < 4; ++slot)
    {
        const int piece = board.PieceAtSlot(slot);
        EXPECT_EQ(piece, expected[slot]) << slot;
        // A failed expectation does not stop the test, so a missing piece (-1) is turned into
        // index 0 rather than into a huge unsigned index.
        EXPECT_NEAR(TurnApart(board.m_Pieces[static_cast<size_t>(std::max(piece, 0))]->GetRotationAbsolute(),
                              SlotTurn(slot)),
                    0.0f, 1e-4f)
            << "a piece takes the turn of the slot it is put in";
    }
    // Counted by piece and not by slot: the shuffle moves the pieces, but the places saved as the
    // solution stay the ones the document gave.
    for (int piece = 0; piece < 4; ++piece)
    {
        EXPECT_NEAR(board.m_Pieces[static_cast<size_t>(piece)]->GetSavedPosition().x, SlotCentre(piece).x, 1e-3f);
        EXPECT_NEAR(board.m_Pieces[static_cast<size_t>(piece)]->GetSavedRotation(), SlotTurn(piece), 1e-5f);
    }
    EXPECT_EQ(board.m_Game->GetCheckCountdown(), 0) << "the shuffle arms no test";
}

TEST(SwitchTriangles, InitialSlotsArrangeTheStartAndASlotPastTheListStays)
{
    STriangles board(3, XmlProperty("Use Initial Positions", "1"),
                     [](int i) { return XmlProperty("Initial Piece Slot", i == 2 ? "7" : "0"); });
    // Pieces 0 and 1 both ask for slot 0, and piece 2 asks for a slot that does not exist.
    board.Launch();
    EXPECT_EQ(board.PieceAtSlot(0), 0);
    // Read from the piece itself, because PieceAtSlot(0) stops at piece 0 and would not show the
    // second one.
    EXPECT_NEAR(board.m_Pieces[1]->GetPositionAbsolute().x, SlotCentre(0).x, 1e-3f) << "stacked on slot 0";
    EXPECT_NEAR(TurnApart(board.m_Pieces[1]->GetRotationAbsolute(), 0.0f), 0.0f, 1e-5f);
    EXPECT_EQ(board.PieceAtSlot(2), 2) << "slot 7 of 3 leaves the piece in place";
}

// ---- Switches without time, and pieces that go -----------------------------------------------------------

TEST(SwitchTriangles, ASwitchWithoutTimeMovesAndTurnsAtOnceAndArmsTheTest)
{
    // Zero, negative and not-a-number times all have to take the path without a flight. A nan
    // fails every ordinary comparison, so a plain test for "zero or less" would let it through.
    for (const char* time : {"0", "-1", "nan"})
    {
        STriangles board(4, XmlProperty("Shuffle Steps", "0") + XmlProperty("Switch Time", time));
        board.Launch();
        board.m_Game->FireClickEvents(CLICK_LEFT, board.Toward(1, 2));
        EXPECT_FALSE(board.m_Game->IsSwitching()) << time;
        EXPECT_EQ(board.PieceAtSlot(1), 2) << time;
        EXPECT_EQ(board.PieceAtSlot(2), 1) << time;
        EXPECT_NEAR(TurnApart(board.m_Pieces[1]->GetRotationAbsolute(), 0.0f), 0.0f, 1e-4f) << time;
        EXPECT_NEAR(TurnApart(board.m_Pieces[2]->GetRotationAbsolute(), kPi), 0.0f, 1e-4f) << time;
        // The labels must be exchanged here as well as in a timed switch. Piece 1 now stands in
        // slot 2 between P3 and P2.
        EXPECT_EQ(board.NeighbourNames(1), (std::vector<std::string>{"P3", "P2"})) << time;
        EXPECT_EQ(board.NeighbourNames(2), (std::vector<std::string>{"P0", "P1"})) << time;
        // The full count is still there, because the click merely arms the test and no update has
        // run yet. A timed switch shows one less at its end, having ended inside an update.
        EXPECT_EQ(board.m_Game->GetCheckCountdown(), CGame::kCheckUpdates) << time;
        // And back: the board is solved on the next update.
        board.m_Game->FireClickEvents(CLICK_LEFT, board.Toward(2, 1));
        board.Frames(1);
        EXPECT_TRUE(board.m_Game->IsFinished()) << time;
    }
}

TEST(SwitchTriangles, APieceDestroyedUnderALivingBoardIsSkippedEverywhere)
{
    STriangles board(5, XmlProperty("Shuffle Steps", "40"));
    board.Launch();
    board.h->DestroyObject(board.m_Pieces[3]);
    // The test's own pointer has to go too, or it would keep the object alive and the board's
    // references would never expire.
    board.m_Pieces[3].reset();
    // A shuffle, switches of a piece whose neighbour went, the solution test and a reset.
    board.m_Game->ResetGame();
    // A second shuffle on top of the reset's own draws pieces and neighbours again with a gap in
    // the strip.
    board.m_Game->Shuffle();
    for (int slot = 0; slot < 5; ++slot)
    {
        // Each slot is hovered and clicked in turn, including any that no piece stands in. The 25
        // frames let a switch end before the next click, which would otherwise be ignored.
        board.m_Game->FireMouseMoveOver(SlotCentre(slot));
        board.m_Game->FireClickEvents(CLICK_LEFT, SlotCentre(slot) + vec2{3.0f, 0.0f});
        board.Frames(25);
    }
    board.m_Game->RestoreSolvedLayout();
    board.Frames(1);
    // Solved is judged by the four pieces that remain; waiting for the missing fifth would make
    // the board impossible to finish.
    EXPECT_TRUE(board.m_Game->IsFinished()) << "the pieces left are in place";
    for (size_t i = 0; i < board.m_Pieces.size(); ++i)
    {
        if (!board.m_Pieces[i])
            continue;
        for (const auto& reference : board.m_Pieces[i]->GetNeighbours())
            EXPECT_NE(reference.lock(), nullptr) << "P" << i << " lists a piece that went";
    }
}

// ---- Skip, reset, saved board ----------------------------------------------------------------------------

TEST(SwitchTriangles, ASkipMidSwitchLaysTheSolvedBoardAtOnce)
{
    NiloSrand(5);
    STriangles board(4, XmlProperty("Shuffle Steps", "10"));
    board.Launch();
    board.m_Game->FireClickEvents(CLICK_LEFT, board.Toward(0, 1));
    // 0.15 s into the switch, so both pieces are between slots when the skip comes.
    board.Frames(3);
    board.m_Game->SkipMinigame();
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_TRUE(board.m_Game->WasSkipped());
    for (int slot = 0; slot < 4; ++slot)
    {
        EXPECT_EQ(board.PieceAtSlot(slot), slot) << slot;
        EXPECT_NEAR(TurnApart(board.m_Pieces[static_cast<size_t>(slot)]->GetRotationAbsolute(), SlotTurn(slot)), 0.0f,
                    1e-4f);
    }
    // More updates after the skip show whether a flight is still alive: it would carry its piece
    // off the solved place again or report a second finish.
    board.Frames(5);
    EXPECT_FALSE(board.m_Game->IsSwitching());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(board.PieceAtSlot(slot), slot) << "the flights ended where the skip put them";
}

TEST(SwitchTriangles, AResetOnlyActsOnARunningBoard)
{
    STriangles board(4, XmlProperty("Shuffle Steps", "0") + XmlProperty("Use Initial Positions", "1"),
                     [](int i) { return XmlProperty("Initial Piece Slot", std::to_string(3 - i)); });
    // The board has not been launched, so its reset must leave the authored layout alone even
    // though a reversed start is set.
    board.m_Game->ResetGame();
    EXPECT_EQ(board.PieceAtSlot(0), 0) << "not running: nothing";
    board.Launch();
    EXPECT_EQ(board.PieceAtSlot(0), 3);
    // The authored start applied to the places the pieces hold now: reversed again.
    board.m_Game->ResetGame();
    // The slots are looked up among the places held at this time. Piece 0 asks for slot 3, the
    // place of piece 3, and after the first reversal piece 3 stands in slot 0, so piece 0 comes
    // home.
    EXPECT_EQ(board.PieceAtSlot(0), 0);
    EXPECT_EQ(board.NeighbourNames(0), (std::vector<std::string>{"P1"})) << "neighbours measured again";
}

TEST(SwitchTriangles, ASavedBoardIsNotDealtAgainAndPlaysOn)
{
    std::string saved;
    int before[4] = {};
    {
        NiloSrand(1);
        STriangles board(4, XmlProperty("Shuffle Steps", "10"));
        board.Launch();
        for (int slot = 0; slot < 4; ++slot)
            before[slot] = board.PieceAtSlot(slot);
        saved = SavedText(board.h);
    }
    // A seed other than the first world's, so that a fresh deal after loading would very probably
    // give a different board and be noticed.
    NiloSrand(99);
    std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(saved);
    auto game = FindObjectNamed<CGame>(*loaded->m_Hierarchy, "Triangles");
    ASSERT_NE(game, nullptr);
    // Entering the location is enough to go on with the saved game; LaunchGame() is not called on
    // the loaded board.
    game->EnterLocation();
    ASSERT_TRUE(game->IsRunning());
    std::vector<std::shared_ptr<CPiece>> pieces;
    for (int i = 0; i < 4; ++i)
        pieces.push_back(FindObjectNamed<CPiece>(*loaded->m_Hierarchy, "P" + std::to_string(i)));
    // The same search as PieceAtSlot(), repeated here because the loaded world has no STriangles
    // around it.
    auto at = [&](int slot)
    {
        for (int i = 0; i < 4; ++i)
        {
            const vec2 d = pieces[static_cast<size_t>(i)]->GetPositionAbsolute() - SlotCentre(slot);
            if (std::fabs(d.x) < 0.01f && std::fabs(d.y) < 0.01f)
                return i;
        }
        return -1;
    };
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(at(slot), before[slot]) << "no new deal: " << slot;
    EXPECT_NEAR(pieces[1]->GetSavedPosition().x, SlotCentre(1).x, 1e-3f) << "the solved places kept";
    // From the fixed board (0, 2, 3, 1): slots 2 and 3, then 1 and 2.
    ASSERT_EQ(before[1], 2);
    // The board reads 0, 2, 3, 1 by slot. Switching slots 2 and 3 gives 0, 2, 1, 3, and then slots
    // 1 and 2 give 0, 1, 2, 3, the solution.
    for (const auto& [from, to] : {std::pair<int, int>{2, 3}, {1, 2}})
    {
        game->FireClickEvents(CLICK_LEFT, SlotCentre(from) + (SlotCentre(to) - SlotCentre(from)) * 0.4f);
        for (int frame = 0; frame < 25; ++frame)
            (*loaded)->Update(0.05f);
    }
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(SwitchTriangles, DamagedFieldsKeepTheBoardFiniteAndTheSkipWorking)
{
    struct SCase
    {
        const char* name;
        std::string game;
        std::function<std::string(int)> piece;
        bool logged;
    };
    // The last column says whether the value is reported. The two huge numbers are; nan, a
    // negative step count and slots past the list are handled without a message.
    const SCase cases[] = {
        {"switch time nan", XmlProperty("Switch Time", "nan"), {}, false},
        {"switch time 1e30", XmlProperty("Switch Time", "1e30"), {}, true},
        {"shuffle -1", XmlProperty("Shuffle Steps", "-1"), {}, false},
        {"shuffle huge", XmlProperty("Shuffle Steps", "2147483647"), {}, true},
        {"slots past the list",
         XmlProperty("Use Initial Positions", "1"),
         [](int) { return XmlProperty("Initial Piece Slot", "4294967295"); },
         false},
        {"no references", XmlProperty("Selection Frame", "9:9:9:9:9:9:9:9:9:9:9"), {}, false},
    };
    for (const SCase& c : cases)
    {
        CCapturedLog log;
        STriangles board(4, c.game, c.piece);
        board.Launch();
        // Exactly one line for a reported value, so that damaged content does not fill the log.
        EXPECT_EQ(log.Count("Switch Time") + log.Count("Shuffle Steps"), c.logged ? 1 : 0) << c.name;
        for (int slot = 0; slot < 4; ++slot)
        {
            // The last round aims from slot 3 at slot 0, which are not adjacent. Its point is
            // about (190, 183), inside the triangle of slot 2, so that round acts from there.
            board.m_Game->FireMouseMoveOver(board.Toward(slot, (slot + 1) % 4));
            board.m_Game->FireClickEvents(CLICK_LEFT, board.Toward(slot, (slot + 1) % 4));
            board.Frames(20);
        }
        // 1300 frames are 65 s. For the board to be at rest after that, a switch time of 1e30 must
        // have been cut down to a playable length.
        board.Frames(1300);
        EXPECT_FALSE(board.m_Game->IsSwitching()) << c.name << ": nothing switches for ever";
        // The skip has to lead to a finished board from whatever state the damaged fields and the
        // clicks have left.
        board.m_Game->SkipMinigame();
        EXPECT_TRUE(board.m_Game->IsFinished()) << c.name;
        for (const auto& piece : board.m_Pieces)
        {
            // A single nan in a time or an angle would spread into positions and turns and stay
            // there, so every piece is checked.
            EXPECT_TRUE(std::isfinite(piece->GetPositionAbsolute().x) && std::isfinite(piece->GetPositionAbsolute().y))
                << c.name;
            EXPECT_TRUE(std::isfinite(piece->GetRotationAbsolute())) << c.name;
        }
    }
}

// ---- The editor ----------------------------------------------------------------------------------------

TEST(SwitchTriangles, TheEditorPreviewsTheStartAndLabelsThePiecesInRed)
{
    // The document is loaded directly here because STriangles gives a board outside the editor,
    // which is used at the end of this test for contrast.
    SMinigameHierarchy h(true);
    h->LoadHierarchyFromNode(
        ParseXmlText(TrianglesDocument(3, XmlProperty("Shuffle Steps", "0"),
                                       [](int i) { return XmlProperty("Initial Piece Slot", std::to_string(2 - i)); })),
        true, nullptr);
    auto game = FindObjectNamed<CGame>(*h.m_Hierarchy, "Triangles");
    auto first = FindObjectNamed<CPiece>(*h.m_Hierarchy, "P0");
    ASSERT_NE(game, nullptr);
    Press(*game, "Show Actual Positions");
    EXPECT_NEAR(first->GetPosition().x, SlotCentre(0).x, 1e-3f) << "no preview to end";
    // The preview reads the pieces' slots although "Use Initial Positions" is not set. Piece 0
    // asks for slot 2, at x 100 + 2 * 50 = 200.
    Press(*game, "Show Initial Positions");
    EXPECT_TRUE(game->IsInitialShown());
    EXPECT_NEAR(first->GetPosition().x, SlotCentre(2).x, 1e-3f);
    // Repeating the preview must not store the previewed places as the actual ones, or the way
    // back below would lead to x 200 instead of 100.
    Press(*game, "Show Initial Positions");
    EXPECT_NEAR(first->GetPosition().x, SlotCentre(2).x, 1e-3f) << "the second preview changes nothing";
    Press(*game, "Show Actual Positions");
    EXPECT_FALSE(game->IsInitialShown());
    EXPECT_NEAR(first->GetPosition().x, SlotCentre(0).x, 1e-3f);
    EXPECT_NEAR(first->GetRotation(), 0.0f, 1e-5f);

    // The pivot stays at the triangle's centre whatever the designer gives it.
    EditFieldText(*first, "Transformation.Pivot", "3:4");
    // Half of the width 100; the edit is accepted as text but the pivot is worked out again from
    // the triangle.
    EXPECT_NEAR(first->GetPivot().x, 50.0f, 1e-4f);

    auto renderer = std::make_shared<CTextRenderer>();
    // Puts the recording renderer into the scene's services until the end of the test, so the
    // played board at the end draws to it as well.
    CSceneServiceScope<std::shared_ptr<IGfxRenderer>> scope(SceneServices().m_Renderer, renderer);
    game->RefreshRenderState();
    ASSERT_EQ(renderer->m_Texts.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(renderer->m_Texts[i].text, std::to_string(i));
        EXPECT_EQ(renderer->m_Texts[i].value.r, 1.0f);
        EXPECT_EQ(renderer->m_Texts[i].value.g, 0.0f);
        EXPECT_EQ(renderer->m_Texts[i].scale, 1.0f);
        EXPECT_NEAR(renderer->m_Texts[i].at.x, SlotCentre(static_cast<int>(i)).x, 1e-3f);
    }

    // A piece that went is not labelled; the others keep their indices.
    h->DestroyObject(FindObjectNamed<CPiece>(*h.m_Hierarchy, "P1"));
    // The recorder never empties itself, so without this the three labels from before would be
    // counted again.
    renderer->m_Texts.clear();
    game->RefreshRenderState();
    ASSERT_EQ(renderer->m_Texts.size(), 2u);
    // The second label is "2" and not "1": the destroyed piece keeps its entry in the list, so the
    // numbers still match the slots that designers type in.
    EXPECT_EQ(renderer->m_Texts[1].text, "2");

    // Out of the editor nothing is labelled.
    STriangles played(3);
    // Emptied before the played board is drawn, so an empty list afterwards proves that it drew no
    // labels.
    renderer->m_Texts.clear();
    played.m_Game->RefreshRenderState();
    EXPECT_TRUE(renderer->m_Texts.empty());
}
} // namespace Tovra::Test

// The move-mirrors board: mirror geometry, the editor's box layout, the lasers traced from the emitters (an
// emitter at the edge, crossing lasers, rings of mirrors and mirrors that send a laser nowhere), exact
// colours, the targets' enter and leave actions, the win by a drag and the win of a board without targets,
// drops that fly back, swaps by drag and by grab, touch selection, the skip mid-move, a saved board and
// damaged fields read from a document.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MoveMirrors/CMoveMirrorsMGPieces.h"
#include "core/Source/Minigames/MoveMirrors/CMoveMirrorsMinigame.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"

// A namespace of its own: the unity build puts this file beside other kinds' tests with helpers of the
// same names.
namespace Tovra::Test::MoveMirrorsCases
{
namespace
{
using CBox = CMoveMirrorsMGBox;
using CMirror = CMoveMirrorsMGMirror;
using CEmiter = CMoveMirrorsMGEmiter;
using CTarget = CMoveMirrorsMGTarget;
using SPoint = MoveMirrors::SBoardPoint;
using SPoints = std::vector<SPoint>;

// Box side and grid step are the same number, so neighbouring boxes touch and box (2, 1) has its
// corner at (200, 100).
constexpr float kCell = 100.0f;
const color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Writes a path as one string without separators, such as "(0,0)(2,0)(2,1)", so that a failed
// comparison prints the whole route. An empty path gives an empty string.
std::string Points(const SPoints& points)
{
    std::string text;
    for (const SPoint& p : points)
        text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return text;
}

// Sets a reference field the way a document does, by the text of the target's GUID, so the link
// goes through the field reader and not through a setter.
void LinkField(CRttiClass& object, const std::string& field, const std::shared_ptr<CHierarchyObject>& target)
{
    EditFieldText(object, field, GuidToString(target->GetGuid()));
}

// Loads the parent before its children. The child count is read again on each pass, so children
// that a parent adds in its own OnLoad are loaded too.
void LoadTree(CHierarchyObject& object)
{
    object.OnLoad();
    for (uint32_t i = 0; i < object.GetChildCount(); ++i)
        LoadTree(*object.GetChildPtr(i));
}

// The tests fill this by position, so the order of the members must stay top, bottom, left, right:
// {false, true, true, false} means bottom and left. An empty {} is a mirror without reflecting
// sides, which stops a laser.
struct SSides
{
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
};

// A board whose boxes and pieces stand directly below the minigame, box (x, y) at (100 x, 100 y), with a
// laser panel 10 high and an end effect to copy.
struct SMoveMirrors
{
    // With withLaser false the "Laser" field stays unset while the end effect is still linked. One
    // test needs such a board to show that play cannot win there.
    explicit SMoveMirrors(bool withLaser = true)
    {
        h.Hear(m_Game, {"OnStart", "OnFinished"});
        m_LaserArt->SetHeight(10.0f);
        if (withLaser)
            LinkField(*m_Game, "Laser", m_LaserArt);
        LinkField(*m_Game, "Particle", m_Spark);
    }

    // Makes one box without adding it to m_Grid, so At does not find a box made by calling this
    // directly. Boxes stores what it makes; the far box in the damaged-fields test is kept out of
    // the grid on purpose.
    std::shared_ptr<CBox> Box(int32_t x, int32_t y)
    {
        auto box = h.Make<CBox>("Box_" + std::to_string(x) + "_" + std::to_string(y), m_Game);
        box->SetBoardPosition(SPoint{x, y});
        box->SetWidth(kCell);
        box->SetHeight(kCell);
        box->SetPosition(vec2{kCell * static_cast<float>(x), kCell * static_cast<float>(y)});
        return box;
    }
    // Every box of a width × height board, row by row.
    void Boxes(int32_t width, int32_t height)
    {
        EditFieldText(*m_Game, "Board width", std::to_string(width));
        EditFieldText(*m_Game, "Board height", std::to_string(height));
        // A second call would append to m_Grid, not replace it, and At would go on returning the
        // boxes made first.
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                m_Grid.push_back(Box(x, y));
    }
    // Searches by board position, not by index. It returns null when the grid has no such box, and
    // Emiter and Target use the box they are given without a check, so pass them a position that
    // exists.
    std::shared_ptr<CBox> At(int32_t x, int32_t y) const
    {
        for (const std::shared_ptr<CBox>& box : m_Grid)
        {
            if (box->GetBoardPosition() == SPoint{x, y})
                return box;
        }
        return nullptr;
    }
    // A null box leaves the mirror outside the board, which is enough for the pure geometry test.
    // The box given here is where the mirror starts; the box where it belongs is set apart, with
    // SetProperMirror.
    std::shared_ptr<CMirror> Mirror(const std::string& name, SSides sides, const std::shared_ptr<CBox>& in)
    {
        auto mirror = h.Make<CMirror>(name, m_Game);
        mirror->SetTexture("mirror.png");
        mirror->SetWidth(kCell);
        mirror->SetHeight(kCell);
        mirror->SetReflectingSides(sides.top, sides.bottom, sides.left, sides.right);
        h.HearLists(mirror, {"OnPicked", "OnDropped"});
        if (in)
            in->SetMirrorInBox(mirror);
        return mirror;
    }
    std::shared_ptr<CEmiter> Emiter(const std::string& name, const std::shared_ptr<CBox>& in,
                                    color value = kRed)
    {
        auto emiter = h.Make<CEmiter>(name, m_Game);
        emiter->SetEmiterColor(value);
        in->SetEmiterInBox(emiter);
        return emiter;
    }
    // The target listens for both laser actions, so their order can be read back from the journal.
    // A target that no laser reaches is also how many tests keep a board from being won.
    std::shared_ptr<CTarget> Target(const std::string& name, const std::shared_ptr<CBox>& in,
                                    color value = kRed)
    {
        auto target = h.Make<CTarget>(name, m_Game);
        target->SetProperColor(value);
        h.HearLists(target, {"OnCorrectLaserEnter", "OnCorrectLaserLeave"});
        in->SetTargetInBox(target);
        return target;
    }
    // Loaded and launched, the journal empty.
    void Start()
    {
        // The tree must be loaded before the launch, which already traces the lasers: the tests
        // read the paths straight after Start.
        LoadTree(*m_Game);
        m_Game->LaunchGame();
        // Drops the OnStart line and whatever else the launch wrote, so the expected journals
        // begin with the player's first move. A test that wants OnStart has to launch the game by
        // hand.
        MinigameJournal().clear();
    }
    // Six frames of the default length make 0.3 s, enough to finish a flight of a quarter second.
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // Copies the points, so a result kept by a test does not change when the board is traced
    // again.
    std::vector<SPoints> Paths() const
    {
        std::vector<SPoints> paths;
        for (const CMoveMirrorsMinigame::SLaserPath& path : m_Game->GetLaserPaths())
            paths.push_back(path.m_Points);
        return paths;
    }
    std::shared_ptr<CHierarchyObject> Group(const char* name) const { return m_Game->FindChild(name); }
    // A group that does not exist counts as empty, so a board that drew nothing and a board
    // without the group both give 0.
    uint32_t Count(const char* group) const
    {
        std::shared_ptr<CHierarchyObject> found = Group(group);
        return found ? found->GetChildCount() : 0u;
    }
    // Returns null for a missing group, for an index past the end and for a child that is not a 2D
    // object.
    std::shared_ptr<CHierarchyObject2D> Child(const char* group, uint32_t i) const
    {
        std::shared_ptr<CHierarchyObject> found = Group(group);
        return found && i < found->GetChildCount()
                   ? DynamicCast<CHierarchyObject2D>(found->GetChildPtr(i)->GetSelfAs<CHierarchyObject>())
                   : nullptr;
    }

    // Must stay the first member: the initialisers below call h.Make, and members are built in the
    // order of their declaration. It is also destroyed last, after the pointers to the objects it
    // made.
    SMinigameWorld h;
    std::shared_ptr<CMoveMirrorsMinigame> m_Game = h.Make<CMoveMirrorsMinigame>("Mirrors");
    std::shared_ptr<CPanel> m_LaserArt = h.Make<CPanel>("LaserArt");
    std::shared_ptr<CParticleEffect2D> m_Spark = h.Make<CParticleEffect2D>("Spark");
    std::vector<std::shared_ptr<CBox>> m_Grid;
};

// The observatory's board: 3 × 2, the emitter at (0, 0), the target at (2, 1), the mirror that turns the
// laser down waiting in (1, 1) for the player to put it into (2, 0).
struct SOneMirror : SMoveMirrors
{
    SOneMirror()
    {
        Boxes(3, 2);
        m_Emiter = Emiter("Emiter", At(0, 0));
        m_Target = Target("Target", At(2, 1));
        // Reflecting sides are bottom and left. Put into (2, 0), the mirror takes the rightward
        // laser in on its left and sends it out at the bottom, so the path becomes (0,0)(2,0)(2,1)
        // and ends on the target. In (1, 1) it stands clear of the laser's row.
        m_Mirror = Mirror("Mirror", {false, true, true, false}, At(1, 1));
        // The skip test relies on this link: it expects the skipped board to have the mirror in
        // this box.
        At(2, 0)->SetProperMirror(m_Mirror);
    }
    std::shared_ptr<CEmiter> m_Emiter;
    std::shared_ptr<CTarget> m_Target;
    std::shared_ptr<CMirror> m_Mirror;
};

// Plays a whole drag without a frame in between, so what the tests check afterwards has happened
// inside these calls. The start has nothing under the pointer; the move and the end carry the
// target, which may be a box or another mirror.
void DragOnto(const std::shared_ptr<CMirror>& mirror, const std::shared_ptr<CWidget>& target)
{
    SDragGestureEventInfo start = DragRecordOver(nullptr);
    start.position = mirror->GetPositionAbsolute();
    mirror->DragStart(start);
    SDragGestureEventInfo move = DragRecordOver(target);
    mirror->DragUpdate(move);
    SDragGestureEventInfo end = DragRecordOver(target);
    mirror->DragEnd(end);
}

// Fills source and drop target with the same widget. With a null widget both are empty and the
// position keeps its default, which stands for letting go over nothing.
SGrabGestureEventInfo GrabRecord(const std::shared_ptr<CWidget>& over, int32_t kind)
{
    SGrabGestureEventInfo grab;
    grab.grabKind = kind;
    grab.source = over;
    grab.dropTarget = over;
    if (over)
        grab.position = over->GetPositionAbsolute();
    return grab;
}
} // namespace

TEST(MoveMirrors, MirrorsTurnLasersByTheirSidesInTheOrderTopBottomLeftRight)
{
    using namespace MoveMirrors;
    // The expected leaving direction is filled in for laser directions that do not reflect, too:
    // the top-left mirror still answers kUp for an upward laser. That answer means something only
    // when CanReflect is true.
    struct SCase
    {
        const char* name;
        SSides sides;
        int32_t travelling;
        bool reflects;
        int32_t leaves;
    };
    // A rightward laser enters by the left side, a downward one by the top. It leaves by the first
    // reflecting side in the order top, bottom, left, right that is not the entry side. With top,
    // bottom and left set, a rightward laser skips left and takes top, so it goes up.
    const SCase cases[] = {
        {"top-left turns a rightward laser up", {true, false, true, false}, kRight, true, kUp},
        {"top-left turns a downward laser left", {true, false, true, false}, kDown, true, kLeft},
        {"top-left stops an upward laser", {true, false, true, false}, kUp, false, kUp},
        {"bottom-right turns a leftward laser down", {false, true, false, true}, kLeft, true, kDown},
        {"bottom-right turns an upward laser right", {false, true, false, true}, kUp, true, kRight},
        {"left-right passes a rightward laser on", {false, false, true, true}, kRight, true, kRight},
        {"three sides: the first in order wins", {true, true, true, false}, kRight, true, kUp},
        {"only the entry side sends it nowhere", {false, false, true, false}, kRight, true, kNoDirection},
        {"no direction never reflects", {true, true, true, true}, kNoDirection, false, kUp},
    };
    SMoveMirrors board;
    // One mirror without a box serves all the cases, since the answers depend on its sides and the
    // laser's direction alone.
    auto mirror = board.Mirror("M", {}, nullptr);
    for (const SCase& c : cases)
    {
        mirror->SetReflectingSides(c.sides.top, c.sides.bottom, c.sides.left, c.sides.right);
        EXPECT_EQ(mirror->CanReflect(c.travelling), c.reflects) << c.name;
        EXPECT_EQ(mirror->GetReflectedDirection(c.travelling), c.leaves) << c.name;
    }

    using M = CMoveMirrorsMinigame;
    // The step has length one however far apart the points are, and y grows downwards: from (2, 1)
    // to (2, 7) is (0, 1). Points that are equal or not in one row or column give (0, 0).
    EXPECT_EQ(M::GetStepVector({2, 1}, {2, 7}), (SPoint{0, 1}));
    EXPECT_EQ(M::GetStepVector({5, 1}, {2, 1}), (SPoint{-1, 0}));
    EXPECT_EQ(M::GetStepVector({1, 1}, {2, 2}), (SPoint{0, 0})) << "not aligned";
    EXPECT_EQ(M::GetStepVector({3, 3}, {3, 3}), (SPoint{0, 0}));
    // Every direction must survive the way to a vector and back, kNoDirection included. The loop
    // needs the directions to be consecutive numbers with kUp first and kNoDirection last.
    for (int32_t d = kUp; d <= kNoDirection; ++d)
        EXPECT_EQ(M::DirectionOfStep(M::DirectionToVector(d)), d);
}

// Runs the same edits with and without the editor. Editing a board field there rebuilds the
// "Boxes" group, while in play the same edits must leave the children alone.
TEST(MoveMirrors, TheEditorLaysOutOneBoxPerFieldOnlyInEditMode)
{
    for (const bool editor : {true, false})
    {
        SMinigameHierarchy h(editor);
        auto game = h.Make<CMoveMirrorsMinigame>("Mirrors");
        // This child exists before the boxes, so finding the group at index 0 later proves that it
        // was put in front and not appended.
        h.Make<CPanel>("Frame", game);
        // Size 50 and padding 10 give a step of 60 from box to box, which the positions below use.
        EditFieldText(*game, "Box size", "50");
        EditFieldText(*game, "Box padding", "10");
        EditFieldText(*game, "Board height", "3");
        EditFieldText(*game, "Board width", "3");
        std::shared_ptr<CHierarchyObject> group = game->FindChild("Boxes");
        if (!editor)
        {
            EXPECT_FALSE(group) << "outside the editor the boxes stay as they are";
            continue;
        }
        ASSERT_TRUE(group);
        EXPECT_EQ(game->GetChildPtr(0), group.get()) << "the boxes come first among the children";
        ASSERT_EQ(group->GetChildCount(), 9u) << "the 3 x 5 boxes of the first change are gone";
        uint32_t i = 0;
        for (int32_t y = 0; y < 3; ++y)
        {
            for (int32_t x = 0; x < 3; ++x, ++i)
            {
                auto box = DynamicCast<CBox>(group->GetChildPtr(i)->GetSelfAs<CHierarchyObject>());
                ASSERT_TRUE(box);
                EXPECT_EQ(box->GetName(), "Box_" + std::to_string(x) + "_" + std::to_string(y));
                EXPECT_EQ(box->GetBoardPosition(), (SPoint{x, y}));
                EXPECT_EQ(box->GetWidth(), 50.0f);
                // The pivot is half of the size, 25 of 50, so the box at column 1 has its position
                // at 85 and its corner at 60.
                EXPECT_EQ(box->GetPivot(), (vec2{25.0f, 25.0f}));
                // The pivot moved into the centre keeps the box's corner where the layout put it.
                EXPECT_EQ(box->GetPosition() - box->GetPivot(),
                          (vec2{60.0f * static_cast<float>(x), 60.0f * static_cast<float>(y)}));
            }
        }
        // The editor draws each box's diagonals in blue.
        auto renderer = std::make_shared<CLineRenderer>();
        // Replaces the scene's renderer while the scope lives, so the lines drawn by the box land
        // in a list the test can read.
        CSceneServiceScope<std::shared_ptr<IGfxRenderer>> scope(SceneServices().m_Renderer, renderer);
        // Child 1 is Box_1_0. Its corner is (60, 0) and its size 50, so the diagonals run between
        // x 60 and 110 and y 0 and 50.
        DynamicCast<CBox>(group->GetChildPtr(1)->GetSelfAs<CHierarchyObject>())->RefreshRenderState();
        ASSERT_EQ(renderer->m_Lines.size(), 2u);
        const color blue{0.0f, 0.0f, 1.0f, 1.0f};
        EXPECT_EQ(renderer->m_Lines[0].from, (vec2{60.0f, 0.0f}));
        EXPECT_EQ(renderer->m_Lines[0].to, (vec2{110.0f, 50.0f}));
        EXPECT_EQ(renderer->m_Lines[1].from, (vec2{110.0f, 0.0f}));
        EXPECT_EQ(renderer->m_Lines[1].to, (vec2{60.0f, 50.0f}));
        EXPECT_EQ(renderer->m_Lines[1].value, blue);
    }
}

// An emitter fires to the right, and from the last column there is no box to step to. The path
// then starts and ends in one box, and both the laser piece and the end effect must cope with a
// length of zero.
TEST(MoveMirrors, AnEmitterInTheLastColumnDrawsAnEmptyLaserAndItsEffectOnItsOwnBox)
{
    SMoveMirrors board;
    board.Boxes(3, 1);
    board.Emiter("Emiter", board.At(2, 0));
    // Stands behind the emitter, out of the laser's way. Without any target the board would count
    // as won.
    board.Target("Elsewhere", board.At(0, 0));
    // Not zero on purpose: the margin is laid along the laser's step, and here the step is (0, 0),
    // so the piece must stay at its box with width 0.
    EditFieldText(*board.m_Game, "Laser margin emiter", "25");
    board.Start();
    ASSERT_EQ(board.Paths().size(), 1u);
    EXPECT_EQ(Points(board.Paths()[0]), "(2,0)(2,0)");
    ASSERT_EQ(board.Count("Lasers"), 1u);
    auto piece = DynamicCast<CPanel>(board.Child("Lasers", 0));
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->GetWidth(), 0.0f) << "a zero step gives no emitter margin";
    EXPECT_EQ(piece->GetPosition(), board.At(2, 0)->GetPosition());
    EXPECT_EQ(piece->GetColor(), kRed);
    ASSERT_EQ(board.Count("Particles"), 1u);
    EXPECT_EQ(board.Child("Particles", 0)->GetPosition(), board.At(2, 0)->GetPosition());
}

// A laser that runs into a box already crossed by another one ends there and cuts the other short.
// On its own the first laser would go on to (3, 1), the second down to (2, 2); they meet at (2,
// 1).
TEST(MoveMirrors, CrossingLasersEndTogetherAtTheBoxWhereTheyMeet)
{
    SMoveMirrors board;
    board.Boxes(4, 3);
    // Set so that a wrong end shows: if either laser were taken to end at the board's edge, its
    // effect would be shifted by 30.
    EditFieldText(*board.m_Game, "Laser margin edge", "30");
    board.Emiter("Across", board.At(0, 1));
    board.Emiter("Down", board.At(0, 0));
    // Sits in the second emitter's row and turns that laser down column 2, across the first one.
    board.Mirror("Turn", {false, true, true, false}, board.At(2, 0));
    board.Target("Elsewhere", board.At(3, 2));
    board.Start();
    const std::vector<SPoints> paths = board.Paths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(Points(paths[0]), "(0,1)(2,1)") << "cut where the second laser stopped";
    EXPECT_EQ(Points(paths[1]), "(0,0)(2,0)(2,1)");
    ASSERT_EQ(board.Count("Particles"), 2u);
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_EQ(board.Child("Particles", i)->GetPosition(), board.At(2, 1)->GetPosition())
            << "no edge margin";
    // The box beyond the cut must not keep its laser mark. Box (1, 1) has one although it is no
    // point of the path, because paths list only the start, the turns and the end.
    EXPECT_FALSE(board.At(3, 1)->HasLaser());
    EXPECT_TRUE(board.At(1, 1)->HasLaser());
}

// Guards against an endless trace. A laser that comes back to a mirror and would leave it the way
// it did before must stop, and so must one whose mirror has no side left to send it out.
TEST(MoveMirrors, RingsOfMirrorsAndMirrorsThatSendALaserNowhereEndTheTrace)
{
    struct SCase
    {
        const char* name;
        SSides entry;
        const char* path;
    };
    // The laser enters the ring at (1, 2) and goes round (1, 1), (2, 1), (2, 2) back into (1, 2), which
    // sends it up again: it ends there.
    const SCase cases[] = {
        {"three-sided entry", {true, false, true, true}, "(0,2)(1,2)(1,1)(2,1)(2,2)(1,2)"},
        {"four-sided entry", {true, true, true, true}, "(0,2)(1,2)(1,1)(2,1)(2,2)(1,2)"},
        {"only its entry side reflects", {false, false, true, false}, "(0,2)(1,2)"},
    };
    for (const SCase& c : cases)
    {
        SMoveMirrors board;
        board.Boxes(3, 3);
        board.Emiter("Emiter", board.At(0, 2));
        board.Mirror("Entry", c.entry, board.At(1, 2));
        board.Mirror("UpRight", {false, true, false, true}, board.At(1, 1));
        board.Mirror("RightDown", {false, true, true, false}, board.At(2, 1));
        board.Mirror("DownLeft", {true, false, true, false}, board.At(2, 2));
        board.Target("Elsewhere", board.At(0, 0));
        // A negative margin must not disturb the traced points, which are board positions and not
        // pixels.
        EditFieldText(*board.m_Game, "Laser margin mirror", "-20");
        board.Start();
        ASSERT_EQ(board.Paths().size(), 1u) << c.name;
        EXPECT_EQ(Points(board.Paths()[0]), c.path) << c.name;
        EXPECT_FALSE(board.m_Game->IsFinished()) << c.name;
    }
}

// The colours are compared with alpha, so a laser that looks alike but differs in alpha leaves the
// target dark. The laser ends at the target either way.
TEST(MoveMirrors, OnlyALaserOfExactlyTheProperColourLightsATarget)
{
    struct SCase
    {
        const char* name;
        color proper;
        bool lit;
    };
    const SCase cases[] = {
        {"the same colour", kRed, true},
        {"another colour", color{0.0f, 0.0f, 1.0f, 1.0f}, false},
        {"alpha alone differs", color{1.0f, 0.0f, 0.0f, 0.5f}, false},
    };
    for (const SCase& c : cases)
    {
        SMoveMirrors board;
        board.Boxes(3, 1);
        board.Emiter("Emiter", board.At(0, 0));
        auto target = board.Target("Target", board.At(2, 0), c.proper);
        board.Start();
        // The laser reaches the target during the launch, and the finish waits for the launch to
        // end, so one frame is needed before IsFinished can be true.
        board.Frames(1);
        EXPECT_EQ(target->IsSolved(), c.lit) << c.name;
        EXPECT_EQ(board.m_Game->IsFinished(), c.lit) << c.name;
        EXPECT_EQ(board.Count("Particles"), 0u) << c.name << ": a target gets no end effect";
        EXPECT_EQ(board.Count("Lasers"), 1u) << c.name;
    }
}

TEST(MoveMirrors, PuttingTheMirrorIntoItsBoxLightsTheTargetAndWins)
{
    SOneMirror board;
    board.Start();
    // With the mirror out of the way the laser runs along row 0 to the edge.
    EXPECT_EQ(Points(board.Paths()[0]), "(0,0)(2,0)");
    EXPECT_FALSE(board.m_Target->IsSolved());
    DragOnto(board.m_Mirror, board.At(2, 0));
    EXPECT_EQ(board.At(2, 0)->GetMirror(), board.m_Mirror);
    EXPECT_FALSE(board.At(1, 1)->GetMirror());
    EXPECT_EQ(board.m_Mirror->GetPosition(), board.At(2, 0)->GetPosition()) << "at once";
    EXPECT_EQ(Points(board.Paths()[0]), "(0,0)(2,0)(2,1)");
    // OnDropped comes last: the mirror is placed, the lasers are traced and the win is declared
    // while the drop is still being handled. A handler of OnDropped therefore sees the finished
    // board.
    EXPECT_EQ(JournalLines("actions"),
              (std::vector<std::string>{"actions OnPicked", "actions OnCorrectLaserEnter",
                                        "actions OnFinished", "actions OnDropped"}));
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_FALSE(board.m_Game->WasSkipped());
    EXPECT_TRUE(board.m_Mirror->IsNoInput()) << "a finished board takes no input";
    // The set starts with a tap in it, so the check proves that the mirror takes gestures away and
    // does not merely add none.
    std::set<int32_t> gestures{GESTURE_TAP};
    board.m_Mirror->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
}

TEST(MoveMirrors, TheTargetsActionsFireOncePerChange)
{
    SOneMirror board;
    // The laser runs along row 0 and then down column 2, so it misses (0, 1). The board stays open
    // and the mirror can be moved again after the first target is lit.
    board.Target("Unreachable", board.At(0, 1));
    board.Start();
    DragOnto(board.m_Mirror, board.At(2, 0));
    // Picking it up again lets the laser through its box to the edge; dropping it back lights the target.
    DragOnto(board.m_Mirror, board.At(1, 1));
    // Lifting the mirror from (1, 1) and dropping it there touches no laser, so no action may fire
    // for it.
    DragOnto(board.m_Mirror, board.At(1, 1));
    EXPECT_EQ(JournalLines("actions OnCorrectLaser"),
              (std::vector<std::string>{"actions OnCorrectLaserEnter", "actions OnCorrectLaserLeave"}));
    DragOnto(board.m_Mirror, board.At(2, 0));
    // Enter, leave, enter: the third line comes from the mirror's return to (2, 0).
    EXPECT_EQ(JournalLines("actions OnCorrectLaser").size(), 3u);
    EXPECT_FALSE(board.m_Game->IsFinished());
}

// A held mirror counts as absent for the lasers, so picking one up can light a target or even win.
// The first round cancels the drag, the second wins while the mirror is in the hand.
TEST(MoveMirrors, ALiftedMirrorLetsTheLaserThroughUntilItIsPutBack)
{
    for (const bool winsInHand : {false, true})
    {
        SMoveMirrors board;
        board.Boxes(3, 2);
        board.Emiter("Emiter", board.At(0, 0));
        // Without reflecting sides the mirror is a plain block: the laser ends in its box at (1,
        // 0).
        auto mirror = board.Mirror("Block", {}, board.At(1, 0));
        auto target = board.Target("Target", board.At(2, 0));
        // A second target that stays dark keeps the lifted mirror from winning, so the cancel can
        // be tested on a running board.
        if (!winsInHand)
            board.Target("Unreachable", board.At(0, 1));
        board.Start();
        EXPECT_EQ(Points(board.Paths()[0]), "(0,0)(1,0)");
        SDragGestureEventInfo start = DragRecordOver(nullptr);
        mirror->DragStart(start);
        EXPECT_EQ(Points(board.Paths()[0]), "(0,0)(2,0)");
        EXPECT_TRUE(target->IsSolved());
        if (!winsInHand)
        {
            EXPECT_EQ(mirror->GetLayer(), MoveMirrors::kHeldLayer);
            SDragGestureEventInfo cancel = DragRecordOver(nullptr);
            mirror->DragCancel(cancel);
            // The cancel puts the block back and traces again within the call, so the target goes
            // dark without a frame passing.
            EXPECT_EQ(Points(board.Paths()[0]), "(0,0)(1,0)");
            EXPECT_EQ(mirror->GetPosition(), board.At(1, 0)->GetPosition());
            EXPECT_EQ(
                JournalLines("actions OnCorrectLaser"),
                (std::vector<std::string>{"actions OnCorrectLaserEnter", "actions OnCorrectLaserLeave"}));
            continue;
        }
        // Won with the mirror in the hand: the finished board takes no drop, so the mirror goes back.
        EXPECT_TRUE(board.m_Game->IsFinished());
        EXPECT_FALSE(mirror->IsLifted());
        EXPECT_EQ(mirror->GetLayer(), MoveMirrors::kFlyingLayer);
        SDragGestureEventInfo move = DragRecordOver(nullptr);
        // Far from every box, so a mirror that still followed the pointer would show it.
        move.position = vec2{900.0f, 900.0f};
        mirror->DragUpdate(move);
        // 6 × 0.05 s is 0.3 s, longer than the flight home.
        board.Frames(6);
        EXPECT_EQ(mirror->GetPosition(), board.At(1, 0)->GetPosition()) << "it no longer follows the pointer";
    }
}

TEST(MoveMirrors, ABoardWithoutTargetsFinishesRightAfterItsLaunch)
{
    SMoveMirrors board;
    board.Boxes(2, 1);
    board.Emiter("Emiter", board.At(0, 0));
    // Start is not used here because it clears the journal after the launch, and this test needs
    // the OnStart line to show that it comes before OnFinished.
    LoadTree(*board.m_Game);
    MinigameJournal().clear();
    board.m_Game->LaunchGame();
    // The win is found while the launch runs; the finish waits for the launch to end.
    EXPECT_FALSE(board.m_Game->IsFinished());
    board.Frames(1);
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions OnStart", "actions OnFinished"}));

    // Without the panel to copy there is no laser to draw, and the win that a board without
    // targets would get does not come either. The skip is then the way to finish, and it must
    // still work.
    SMoveMirrors bare(false);
    bare.Boxes(2, 1);
    bare.Emiter("Emiter", bare.At(0, 0));
    bare.Start();
    bare.Frames(2);
    EXPECT_FALSE(bare.m_Game->IsFinished()) << "without a laser panel play cannot win";
    EXPECT_EQ(bare.Count("Lasers"), 0u);
    bare.m_Game->InvokeSkip();
    EXPECT_TRUE(bare.m_Game->IsFinished());
    EXPECT_TRUE(bare.m_Game->WasSkipped());
}

// Emitter and target boxes refuse a mirror. It keeps its old box all the while and only its
// picture flies home, so the board stays consistent during the flight.
TEST(MoveMirrors, ADropWhereNoMirrorMayGoFliesBackInAQuarterSecond)
{
    for (const bool onEmiter : {true, false})
    {
        SOneMirror board;
        board.Start();
        const vec2 home = board.m_Mirror->GetPosition();
        DragOnto(board.m_Mirror, onEmiter ? board.At(0, 0) : board.At(2, 1));
        EXPECT_TRUE(board.m_Mirror->IsFlying());
        EXPECT_EQ(board.m_Mirror->GetLayer(), MoveMirrors::kFlyingLayer);
        EXPECT_EQ(board.At(1, 1)->GetMirror(), board.m_Mirror) << "it stays in its box";
        // 0.2 s is short of the quarter second and 0.26 s is past it, so the two steps bracket the
        // flight time.
        board.Frames(1, 0.2f);
        EXPECT_TRUE(board.m_Mirror->IsFlying());
        board.Frames(1, 0.06f);
        EXPECT_FALSE(board.m_Mirror->IsFlying());
        EXPECT_EQ(board.m_Mirror->GetPosition(), home);
        EXPECT_EQ(board.m_Mirror->GetLayer(), MoveMirrors::kRestLayer);
        // OnDropped fires for a refused drop too, and landing adds no second one.
        EXPECT_EQ(JournalLines("actions OnDropped").size(), 1u);
    }
}

// Both ways exchange the boxes of the two mirrors. After a drag the other mirror moves to its new
// box at once; after a quick grab it is handed to the player and keeps its shown place until the
// input service picks it up.
TEST(MoveMirrors, ADragOntoAMirrorSwapsBothAndAQuickGrabKeepsTheOtherInHand)
{
    for (const bool grab : {false, true})
    {
        SMoveMirrors board;
        // Supplies the frames of the input service. It is declared after the board, so it is
        // destroyed before the world it refers to.
        SGestureRig rig(board.h);
        board.Boxes(3, 2);
        board.Emiter("Emiter", board.At(0, 0));
        auto first = board.Mirror("First", {}, board.At(1, 0));
        auto second = board.Mirror("Second", {}, board.At(2, 0));
        board.Target("Elsewhere", board.At(0, 1));
        board.Start();
        const vec2 firstHome = board.At(1, 0)->GetPosition();
        const vec2 secondHome = board.At(2, 0)->GetPosition();
        if (grab)
        {
            SGrabGestureEventInfo start = GrabRecord(nullptr, CMirror::kFastGrab);
            start.position = first->GetPositionAbsolute();
            first->GrabStart(start);
            SGrabGestureEventInfo end = GrabRecord(second, CMirror::kFastGrab);
            first->GrabEnd(end);
        }
        else
        {
            // The pointer is over the other mirror here, not over its box, so the drop has to find
            // the box from the mirror.
            DragOnto(first, second);
        }
        EXPECT_EQ(board.At(1, 0)->GetMirror(), second);
        EXPECT_EQ(board.At(2, 0)->GetMirror(), first);
        EXPECT_EQ(first->GetPosition(), secondHome);
        if (!grab)
        {
            EXPECT_EQ(second->GetPosition(), firstHome);
            // Either mirror is a block without sides, so the laser still ends at (1, 0) after the
            // swap.
            EXPECT_EQ(Points(board.Paths()[0]), "(0,0)(1,0)");
            continue;
        }
        EXPECT_EQ(second->GetPosition(), secondHome) << "the displaced mirror stays where it was shown";
        EXPECT_TRUE(second->IsHeld());
        // Box (1, 0) already names this mirror, but while it waits for the hand it must not stop
        // the laser.
        EXPECT_FALSE(second->IsBlocking());
        rig.Frame();
        EXPECT_TRUE(second->IsLifted()) << "the input service grabbed it";
    }
}

TEST(MoveMirrors, AGrabEndsByItsKindInABoxFlyingBackOrStillInTheHand)
{
    struct SCase
    {
        const char* name;
        int32_t kind;
        // The end's widget is looked up from this position.
        SPoint over; // (-1, -1): let go over nothing
        SPoint box;
        bool flying;
        bool grabbedAgain;
    };
    // The mirror starts in (1, 1), and (0, 1) is empty. A return end flies home even over a free
    // box, the other kinds settle there. A quick grab over nothing does not end the hold: the
    // mirror keeps its box and is grabbed again on the next frame.
    const SCase cases[] = {
        {"a return end", CMirror::kReturnGrabEnd, {0, 1}, {1, 1}, true, false},
        {"a gesture grab on an empty box", CMirror::kGestureGrab, {0, 1}, {0, 1}, false, false},
        {"a gesture grab on the target's box", CMirror::kGestureGrab, {2, 1}, {1, 1}, true, false},
        {"a quick grab on an empty box", CMirror::kFastGrab, {0, 1}, {0, 1}, false, false},
        {"a quick grab on its own box", CMirror::kFastGrab, {1, 1}, {1, 1}, true, false},
        {"a quick grab over nothing", CMirror::kFastGrab, {-1, -1}, {1, 1}, false, true},
    };
    for (const SCase& c : cases)
    {
        SOneMirror board;
        SGestureRig rig(board.h);
        board.Start();
        SGrabGestureEventInfo start = GrabRecord(nullptr, c.kind);
        board.m_Mirror->GrabStart(start);
        ASSERT_TRUE(board.m_Mirror->IsLifted()) << c.name;
        SGrabGestureEventInfo end = GrabRecord(c.over.x < 0 ? nullptr : board.At(c.over.x, c.over.y), c.kind);
        board.m_Mirror->GrabEnd(end);
        // The selection is dropped at each end, also when the mirror is about to be grabbed again.
        EXPECT_FALSE(board.m_Game->GetSelectedMirror()) << c.name;
        EXPECT_EQ(board.m_Game->FindBoxOfMirror(board.m_Mirror), board.At(c.box.x, c.box.y)) << c.name;
        EXPECT_EQ(board.m_Mirror->IsFlying(), c.flying) << c.name;
        // A settled mirror must be in place without a frame. Flying ones are checked after the
        // frames below, and a mirror still in the hand has no fixed place.
        if (!c.flying && !c.grabbedAgain)
            EXPECT_EQ(board.m_Mirror->GetPosition(), board.At(c.box.x, c.box.y)->GetPosition()) << c.name;
        EXPECT_EQ(JournalLines("actions OnDropped").size(), 1u) << c.name;
        rig.Frame();
        EXPECT_EQ(board.m_Mirror->IsLifted(), c.grabbedAgain) << c.name;
        board.Frames(6);
        if (c.flying)
            EXPECT_EQ(board.m_Mirror->GetPosition(), board.At(1, 1)->GetPosition()) << c.name;
        // No case puts the mirror into (2, 0), the box that turns the laser onto the target.
        EXPECT_FALSE(board.m_Game->IsFinished()) << c.name;
    }
}

// A gesture grab without an end leaves the mirror selected, and a later touch on a box then acts
// as the drop.
TEST(MoveMirrors, ATouchOnABoxMovesTheSelectedMirrorThereButNotOntoAnEmitter)
{
    SOneMirror board;
    auto spare = board.Mirror("Spare", {}, board.At(1, 0));
    board.Start();
    SGrabGestureEventInfo pick = GrabRecord(nullptr, CMirror::kGestureGrab);
    board.m_Mirror->GrabStart(pick);
    EXPECT_EQ(board.m_Game->GetSelectedMirror(), board.m_Mirror);
    float remaining = 0.0f;
    EXPECT_TRUE(board.m_Game->IsAnimating(remaining)) << "a selection holds the game";
    board.At(0, 0)->FireClickEvents(CLICK_TOUCH, board.At(0, 0)->GetPositionAbsolute());
    EXPECT_EQ(board.m_Game->GetSelectedMirror(), board.m_Mirror) << "an emitter's box takes nothing";
    // The same box is clicked twice, first with the left button and then by touch, so the kind of
    // click is the one difference between being ignored and moving the mirror.
    board.At(1, 0)->FireClickEvents(CLICK_LEFT, board.At(1, 0)->GetPositionAbsolute());
    EXPECT_EQ(board.m_Game->GetSelectedMirror(), board.m_Mirror) << "only a touch moves it";
    board.At(1, 0)->FireClickEvents(CLICK_TOUCH, board.At(1, 0)->GetPositionAbsolute());
    EXPECT_FALSE(board.m_Game->GetSelectedMirror());
    EXPECT_EQ(board.At(1, 0)->GetMirror(), board.m_Mirror) << "the two mirrors swap boxes";
    EXPECT_EQ(board.At(1, 1)->GetMirror(), spare);
    // The mirror pushed out of (1, 0) moves to the selected mirror's old box, and its picture
    // follows at once.
    EXPECT_EQ(spare->GetPosition(), board.At(1, 1)->GetPosition());
}

// The skip arrives while the mirror is in the hand. It must let go of the mirror, free the old box
// and fill the proper one, or the mirror would belong to two boxes.
TEST(MoveMirrors, ASkipMidDragPutsEveryProperMirrorInItsBoxAndFinishes)
{
    SOneMirror board;
    board.Start();
    SDragGestureEventInfo start = DragRecordOver(nullptr);
    board.m_Mirror->DragStart(start);
    board.m_Game->InvokeSkip();
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_TRUE(board.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_EQ(board.At(2, 0)->GetMirror(), board.m_Mirror);
    EXPECT_FALSE(board.At(1, 1)->GetMirror()) << "the box it came from names it no more";
    EXPECT_FALSE(board.m_Mirror->IsLifted());
    EXPECT_TRUE(board.m_Target->IsSolved()) << "the mirror in its box turns the laser onto the target";
    EXPECT_EQ(board.m_Mirror->GetPosition(), board.At(2, 0)->GetPosition());
    // Half a second, twice the flight time, so a flight home left over from the broken drag would
    // show.
    board.Frames(10);
    EXPECT_EQ(board.m_Mirror->GetPosition(), board.At(2, 0)->GetPosition())
        << "no flight takes it away again";
    board.m_Game->InvokeSkip();
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << "a second finish does nothing";
}

TEST(MoveMirrors, ASavedBoardKeepsItsMirrorsBoxesAndPlaysOnToTheWin)
{
    SOneMirror board;
    board.Start();
    // An empty box off the laser's path: the layout changes but the board is not won, so the save
    // holds a moved mirror and an open game.
    DragOnto(board.m_Mirror, board.At(0, 1));
    ASSERT_EQ(board.At(0, 1)->GetMirror(), board.m_Mirror);
    const std::string saved = SavedText(board.h);

    auto world = LoadedWorld(saved);
    // The loaded world has objects of its own, so they are looked up by name; the pointers in
    // board still refer to the first world.
    auto game = FindObjectNamed<CMoveMirrorsMinigame>(*world->m_Hierarchy, "Mirrors");
    auto mirror = FindObjectNamed<CMirror>(*world->m_Hierarchy, "Mirror");
    auto into = FindObjectNamed<CBox>(*world->m_Hierarchy, "Box_2_0");
    auto moved = FindObjectNamed<CBox>(*world->m_Hierarchy, "Box_0_1");
    auto from = FindObjectNamed<CBox>(*world->m_Hierarchy, "Box_1_1");
    ASSERT_TRUE(game && mirror && into && moved && from);
    EXPECT_EQ(moved->GetMirror(), mirror);
    EXPECT_FALSE(from->GetMirror());
    EXPECT_EQ(mirror->GetPosition(), moved->GetPosition());
    // A loaded game goes on by entering its location, without a new launch, and must be running
    // afterwards.
    game->EnterLocation();
    ASSERT_TRUE(game->IsRunning());
    EXPECT_FALSE(game->IsFinished());
    // Cleared so that the counts below cover the winning drag alone.
    MinigameJournal().clear();
    DragOnto(mirror, into);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_EQ(JournalLines("actions OnCorrectLaserEnter").size(), 1u);
}

TEST(MoveMirrors, DamagedFieldsFromADocumentNeitherHangNorBreakTheSkip)
{
    struct SCase
    {
        const char* field;
        const char* value;
        bool logged;
    };
    // 1e39 is beyond the largest float, about 3.4e38, so it cannot be held as a finite number, and
    // the two fields given such a value must log it. 4294967295 does not fit a signed 32-bit
    // number. Whatever the field holds, the board must load, play and finish.
    const SCase cases[] = {
        {"Box size", "1e39", true},
        {"Laser margin edge", "-1e39", true},
        {"Laser margin mirror", "nan", false},
        {"Laser margin target", "inf", false},
        {"Board width", "4294967295", false},
        {"Board height", "0", false},
    };
    for (const SCase& c : cases)
    {
        // Declared before the board so that it also catches what is logged while the field is set
        // and the game is loaded.
        CCapturedLog log;
        SOneMirror board;
        // An emitter at the last column there can be: its laser must not step beyond.
        board.Emiter("Far", board.Box(2147483647, 0));
        EditFieldText(*board.m_Game, c.field, c.value);
        board.Start();
        DragOnto(board.m_Mirror, board.At(2, 0));
        board.Frames(3);
        EXPECT_EQ(
            log.Matches(".*Move Mirrors: " + std::string(c.field) + " of 'Mirrors' is no finite number.*"),
            c.logged)
            << c.field;
        EXPECT_TRUE(board.m_Game->IsFinished()) << c.field << ": the board is still won by its mirror";
        for (uint32_t i = 0; i < board.Count("Lasers"); ++i)
        {
            auto piece = board.Child("Lasers", i);
            // A NaN or infinite margin must not reach the drawn pieces: each one needs a finite
            // position even when the field itself was not reported.
            EXPECT_TRUE(std::isfinite(piece->GetPosition().x) && std::isfinite(piece->GetPosition().y))
                << c.field;
        }
    }
}
TEST(MoveMirrors, ATraceAllocatesNothingOnceItsListsHaveGrown)
{
    // Every row an emitter; every other column a mirror that turns the laser down and back right, so the
    // lasers cross, cut each other and continue.
    SMoveMirrors board;
    board.Boxes(12, 12);
    // Six emitters stand in the even rows, with mirror pairs in columns 3, 7 and 11. From (0, 0)
    // the laser turns down at (3, 0), right at (3, 1) and stops at (7, 1), whose mirror has no
    // left side.
    for (int32_t y = 0; y < 12; y += 2)
    {
        board.Emiter("E" + std::to_string(y), board.At(0, y));
        for (int32_t x = 3; x < 12; x += 4)
        {
            board.Mirror("D" + std::to_string(x) + "_" + std::to_string(y), {false, true, true, false},
                         board.At(x, y));
            board.Mirror("R" + std::to_string(x) + "_" + std::to_string(y), {true, false, false, true},
                         board.At(x, y + 1));
        }
    }
    board.Target("Elsewhere", board.At(11, 11));
    board.Start();
    const std::vector<SPoints> first = board.Paths();
    ASSERT_EQ(first.size(), 6u);
    // Counting starts after the launch has traced once and the path copy is made, so neither the
    // first growth of the lists nor the test's own vectors are counted.
    CAllocationCount count;
    for (int i = 0; i < 20; ++i)
        board.m_Game->TraceLasers();
    // Must be read before the next call of Paths, which allocates for its copy.
    EXPECT_EQ(count.Made(), 0);
    EXPECT_EQ(board.Paths(), first) << "each trace starts from the board as it is";
}

} // namespace Tovra::Test::MoveMirrorsCases

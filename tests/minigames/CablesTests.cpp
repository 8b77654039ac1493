// The first cable minigame and its cord: the rope's build, links, step, pulse, rebuild rules and mesh; the
// board's set-up from symbols and cables, its clamps and its saved state; moves, swaps, locks, returns and
// the end check with its log lines; the connectors' drag and grab handlers, gestures, cursor and clicks; the
// skip; the insert-cable action; and damaged fields.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Input/CLowLevelInput.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Cables/CCablesMinigame.h"
#include "core/Source/Minigames/Cables/CPhysicsCableObject.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// Notes "event <owner> <event>" into the journal, where its name is "<event>_Ear".
class CCablesEar : public CActionLogic
{
    TV_RTTI_CLASS(CCablesEar, CActionLogic)

protected:
    // The event is the part of the name before its first underscore, so an ear named
    // "OnCablePick_Ear" under "Cables" writes "event Cables OnCablePick". The tests compare these
    // lines whole, so the wording and the single spaces are part of the contract.
    bool DoFireAction() override
    {
        const std::string& name = GetName();
        std::shared_ptr<CHierarchyObject> owner = GetParent();
        // An ear without a parent writes "?" in place of the owner's name, so the null pointer is
        // not followed.
        MinigameJournal().push_back("event " + (owner ? owner->GetName() : std::string("?")) + " " +
                                    name.substr(0, name.find('_')));
        return true;
    }
};
TV_RTTI_IMPLEMENT(CCablesEar, 0)
bool CCablesEar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
// The cast is to a reference, so a drawable of another kind throws std::bad_cast and fails the
// test at once.
const SGfxMeshBuilder& CablesMeshOf(const std::shared_ptr<IGfxCustom2D>& drawable)
{
    return dynamic_cast<CGfxCustom2D&>(*drawable).GetMesh();
}

// Calls OnLoad on a parent before its children. The child count is read again on each pass, so
// children that a parent's OnLoad appends, such as the connectors and cords of a new board, are
// visited too.
void CablesLoadTree(CHierarchyObject& object)
{
    object.OnLoad();
    for (uint32_t i = 0; i < object.GetChildCount(); ++i)
        CablesLoadTree(*object.GetChildPtr(i));
}

// Reads a field through its type information, as text. A name the type does not know gives an
// empty string, which looks the same as a field that is empty.
std::string GetFieldText(const CRttiClass& object, const std::string& name)
{
    std::string text;
    const std::shared_ptr<CClassField> field = object.GetTypeInfo()->FindField(name);
    if (field)
        field->ToString(&object, text);
    return text;
}

// A document of one minigame with those fields and children, as a saved scene holds it.
std::unique_ptr<SMinigameWorld> CablesDocument(const std::string& fields, const std::string& children = "")
{
    // The prefix is shared by the GUIDs of the whole document: the root adds "1" and the minigame
    // "2". A child passed in must bring a suffix of its own, as "3" does in the test of stored
    // counts.
    const std::string id = "3735928559:cables:0:0:0:0:0:0:0:1:";
    return LoadedWorld("<HIERARCHY><OBJECT NAME=\"Root\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + id +
                       "1\"><SCHEMA></SCHEMA><OBJECT NAME=\"Cables\" CLASSNAME=\"CCablesMinigame\" GUID=\"" + id +
                       "2\"><SCHEMA>" + fields + "</SCHEMA>" + children + "</OBJECT></OBJECT></HIERARCHY>");
}

// Keeps just the lines written by the ears, in the order they were fired, and so leaves out the
// "actions" lines of the finish.
std::vector<std::string> CablesEvents()
{
    return JournalLines("event ");
}

// A board of 100 x 100 cells at the origin: four symbols "s0".."s3" by default; the cables are made by Cable.
struct SCables
{
    // Everything that set-up reads is put in place here or by Cable, and nothing is dealt until
    // Load. A test may therefore still edit fields between construction and Load.
    explicit SCables(int32_t columns = 4, int32_t rows = 4, int32_t symbols = 8)
    {
        // This gives the journal its "actions OnFinished" lines, which the tests count to see that
        // the game ended exactly once.
        h.Hear(m_Game, {"OnFinished"});
        m_Game->SetWidth(100.0f * static_cast<float>(columns));
        m_Game->SetHeight(100.0f * static_cast<float>(rows));
        // The two field names run crosswise to the parameters: the number of columns goes into
        // "Vertical Count" and the number of rows into "Horizontal Count".
        EditFieldText(*m_Game, "Vertical Count", std::to_string(columns));
        EditFieldText(*m_Game, "Horizontal Count", std::to_string(rows));
        std::vector<std::string> list;
        // With the default of eight the names run from "s0.png" to "s7.png". A cable refers to a
        // symbol by its index in this list, before any shuffle.
        for (int32_t i = 0; i < symbols; ++i)
            list.push_back("s" + std::to_string(i) + ".png");
        m_Game->SetSymbolsTextures(list);
        Ears(m_Game, {"OnCablePick", "OnCableDrop", "OnBlockedPick", "OnClick"});
    }
    // Names follow the order of creation, so the first cable is "Links_0", the name the log and
    // event checks expect. Call it before Load, as the deal gives connectors to the cables it
    // finds then.
    std::shared_ptr<CCableLink> Cable(int32_t first, int32_t second, bool connected = false)
    {
        auto link = h.Make<CCableLink>("Links_" + std::to_string(m_Count++), m_Game);
        link->SetSymbols(first, second);
        if (connected)
            EditFieldText(*link, "Initially Connected", "1");
        // "OnBlockedPick" has an ear on the cable as well as on the board. The two lines differ by
        // owner, which lets a test check who was told first.
        Ears(link, {"LinkOk", "LinkWrong", "OnBlockedPick"});
        return link;
    }
    void Ears(const std::shared_ptr<CHierarchyObject>& owner, const std::vector<std::string>& events)
    {
        for (const std::string& event : events)
            h.Make<CCablesEar>(event + "_Ear", owner);
    }
    void Load()
    {
        // The seed is set right before loading, so the shuffle and the deal come out the same on
        // each run, whatever random numbers earlier tests used up.
        NiloSrand(1);
        CablesLoadTree(*m_Game);
    }
    // The order matters: the board is dealt by Load before it is entered and launched. The journal
    // is cleared last, so a test counts just the events of its own moves.
    void Start()
    {
        Load();
        m_Game->EnterLocation();
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    std::shared_ptr<CCableLink> Link(size_t i) const { return m_Game->GetLinks()[i]; }
    // The middle of a 100-unit cell: cell (2, 1) gives the point (250, 150).
    static vec2 Centre(int32_t x, int32_t y)
    {
        return vec2{100.0f * static_cast<float>(x) + 50.0f, 100.0f * static_cast<float>(y) + 50.0f};
    }
    // Puts the connector into a free cell, as a set-up would.
    void Put(const std::shared_ptr<CCableConnector>& connector, const SCableCell& cell)
    {
        // The cell must be free. A fatal assertion leaves only this helper, so the calling test is
        // marked as failed but runs on.
        ASSERT_TRUE(m_Game->MoveConnectorToCell(connector, cell.x, cell.y)) << cell.x << "," << cell.y;
    }
    // The first free cell other than the cable's own cells.
    SCableCell FreeCell(const std::set<int32_t>& also = {}) const
    {
        for (int32_t i = 0; i < m_Game->GetColumns() * m_Game->GetRows(); ++i)
        {
            if (m_Game->GetConnectorAt(i) || also.count(i))
                continue;
            bool own = false;
            for (const std::shared_ptr<CCableLink>& link : m_Game->GetLinks())
            {
                const SCableCell s = link->GetStartCell();
                const SCableCell e = link->GetEndCell();
                // A cell's index is x + y * columns, the same numbering that GetConnectorAt takes.
                own = own || i == s.x + s.y * m_Game->GetColumns() || i == e.x + e.y * m_Game->GetColumns();
            }
            // Turns the index back into a cell: on four columns, index 6 is cell (2, 1).
            if (!own)
                return {i % m_Game->GetColumns(), i / m_Game->GetColumns()};
        }
        // A cell that lies on no board, returned when every cell is taken or excluded.
        return {-9, -9};
    }
    // Members are initialised in the order they are declared, and the next one is made through
    // this world, so it has to stay first. On destruction the world goes last for the same reason.
    SMinigameWorld h;
    std::shared_ptr<CCablesMinigame> m_Game = h.Make<CCablesMinigame>("Cables");
    int m_Count = 0;
};

SDragGestureEventInfo CablesDragTo(const vec2& point)
{
    SDragGestureEventInfo record;
    record.device = GESTURE_DEVICE_MOUSE;
    record.position = point;
    return record;
}

// A drag of the connector from where it stands to the point, through its handlers.
void CablesDrag(const std::shared_ptr<CCableConnector>& connector, const vec2& to)
{
    // The drag begins at the connector's own position, so the offset between pointer and connector
    // comes from a grip at its reference point.
    SDragGestureEventInfo start = CablesDragTo(connector->GetPositionAbsolute());
    connector->DragStart(start);
    SDragGestureEventInfo move = CablesDragTo(to);
    // DragStart may write the offset into its record. It is carried into the new record by hand,
    // since the handlers get the steps of one drag as separate records here.
    move.offset = start.offset;
    connector->DragUpdate(move);
    // The release repeats the last move, so the connector is let go exactly at the target point.
    SDragGestureEventInfo end = move;
    connector->DragEnd(end);
}

// Picks a connector up with grab kind 3 and releases it with the given kind. The release record is
// returned because the handler answers through it: the caller reads dropPending to learn whether
// the drop was refused.
SGrabGestureEventInfo CablesGrab(const std::shared_ptr<CCableConnector>& connector, const vec2& to, int32_t kind)
{
    SGrabGestureEventInfo start;
    start.grabKind = 3;
    start.position = connector->GetPositionAbsolute();
    connector->GrabStart(start);
    SGrabGestureEventInfo end = start;
    end.grabKind = kind;
    end.position = to;
    connector->GrabEnd(end);
    return end;
}
} // namespace

// ---- The cord --------------------------------------------------------------------------------------------------

TEST(CablesCord, AWidgetOutsideASceneMeasuresItsLengthAndWidthAndSpacesFiftyNodes)
{
    SMinigameHierarchy h;
    auto cable = h.Make<CPhysicsCableObject>("Cord");
    // The cord takes its length from the widget's width and its own width from the widget's
    // height.
    cable->SetWidth(100.0f);
    cable->SetHeight(10.0f);
    EXPECT_FLOAT_EQ(cable->GetUsedLength(), 100.0f);
    EXPECT_FLOAT_EQ(cable->GetUsedWidth(), 10.0f);
    const std::shared_ptr<CCableCord>& cord = cable->GetCord();
    ASSERT_NE(cord, nullptr);
    ASSERT_EQ(cord->GetNodes().size(), 50u);
    // Fifty nodes have 49 gaps between them, so the spacing is 100 / 49, about 2.04, and not 2.
    for (size_t i = 1; i < 50; ++i)
        EXPECT_NEAR(cord->GetNodes()[i].position.x - cord->GetNodes()[i - 1].position.x, 100.0f / 49.0f, 1e-4f);
    // Both ends are pinned and so are moved by the cable's ends and not by the force; node 1 is
    // the first that hangs free.
    EXPECT_TRUE(cord->GetNodes().front().pinned && cord->GetNodes().back().pinned);
    EXPECT_FALSE(cord->GetNodes()[1].pinned);
    // A free node's acceleration is a third of the force: the default force of 20 gives about
    // 6.67.
    EXPECT_FLOAT_EQ(cord->GetNodes()[1].acceleration.y, 20.0f / 3.0f);
    EXPECT_TRUE(cable->IsNoInput()) << "a cable never takes input itself";
}

TEST(CablesCord, TheFirstLayoutFallsThroughItsFamiliesWidestFirst)
{
    // Six nodes over a length of 50 lie 10 apart. The families tried span six, four, two and one
    // nodes, in that order.
    CCableCord cord(vec2{0.0f, 0.0f}, 50.0f, 4.0f, 6, 3, 4, 20.0f, false);
    std::vector<std::pair<int, int>> links;
    // A link holds pointers into the cord's node array, so subtracting the start of the array
    // gives the index. It follows that the nodes must stay where they are for as long as the links
    // are in use.
    for (const SCableLink& link : cord.GetLinks())
        links.emplace_back(static_cast<int>(link.a - cord.GetNodes().data()),
                           static_cast<int>(link.b - cord.GetNodes().data()));
    // The order is checked as well as the set, because the links are listed family by family and
    // the rest lengths below are read from the two ends of that list.
    const std::vector<std::pair<int, int>> expected{{0, 4}, {1, 5}, {0, 2}, {1, 3}, {2, 4}, {3, 5},
                                                    {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}};
    EXPECT_EQ(links, expected) << "six nodes have no six-apart link";
    // A rest length is the span times the spacing: the first link spans four nodes, 4 * 10, and
    // the last spans one, 1 * 10.
    EXPECT_FLOAT_EQ(cord.GetLinks()[0].rest, 40.0f);
    EXPECT_FLOAT_EQ(cord.GetLinks().back().rest, 10.0f);
}

TEST(CablesCord, TheSecondLayoutWeakensEachFamilyByAThird)
{
    CCableCord cord(vec2{0.0f, 0.0f}, 90.0f, 4.0f, 10, 3, 4, 20.0f, true);
    std::vector<float> stiffness;
    for (const SCableLink& link : cord.GetLinks())
    {
        // Notes a stiffness only where it differs from the one before. Four entries therefore also
        // prove that each family lies in one unbroken run; mixed families would give more.
        if (stiffness.empty() || stiffness.back() != link.stiffness)
            stiffness.push_back(link.stiffness);
    }
    ASSERT_EQ(stiffness.size(), 4u);
    EXPECT_FLOAT_EQ(stiffness[0], 1.0f);
    EXPECT_FLOAT_EQ(stiffness[1], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(stiffness[2], 1.0f / 9.0f);
    EXPECT_FLOAT_EQ(stiffness[3], 1.0f / 27.0f);
    // Family 1: node 0 links only onward; node 1 links back then on.
    const SCableLink& first = cord.GetLinks()[0];
    EXPECT_EQ(first.a - cord.GetNodes().data(), 0);
    EXPECT_EQ(first.b - cord.GetNodes().data(), 1);
    // The link that node 1 makes backwards joins the same pair as link 0 and is stored with the
    // lower node first. Neighbours are thus linked twice in this layout, once from either side.
    const SCableLink& second = cord.GetLinks()[1];
    EXPECT_EQ(second.a - cord.GetNodes().data(), 0);
    EXPECT_EQ(second.b - cord.GetNodes().data(), 1);
}

TEST(CablesCord, NewPhysicsStepsByAFixedTimeAndAFrameOfNoTimeDoesNothing)
{
    // Builds a new cord for each call, takes one step and returns how far node 1, the first free
    // node, has dropped. With a fresh cord no speed is left over from an earlier call, so two
    // results can be compared directly.
    const auto fall = [](bool fixed, float dt)
    {
        CCableCord cord(vec2{0.0f, 0.0f}, 30.0f, 4.0f, 4, 3, 1, 30.0f, fixed);
        cord.Step(vec2{0.0f, 0.0f}, 30.0f, 0.0f, dt);
        return cord.GetNodes()[1].position.y;
    };
    // Whatever the frame time, the fixed step moves a node as far as a frame of 0.02 s.
    EXPECT_FLOAT_EQ(fall(true, 1.0f / 60.0f), fall(true, 0.02f));
    // Even a half-second frame counts as one step of 0.02 s; the missing time is not made up by
    // further steps.
    EXPECT_FLOAT_EQ(fall(true, 0.5f), fall(true, 0.02f));
    EXPECT_GT(fall(true, 1.0f / 60.0f), 0.0f);
    EXPECT_LT(fall(false, 1.0f / 60.0f), fall(false, 0.02f)) << "the first layout takes the frame's time";
    // Exact equality is meant: a frame of zero or negative time must leave the node at its
    // starting height of 0, even in the layout that ignores the length of the frame.
    EXPECT_EQ(fall(true, 0.0f), 0.0f);
    EXPECT_EQ(fall(false, -1.0f), 0.0f);
}

TEST(CablesCord, ThePulseSwingsBetweenItsFadesAtItsFrequency)
{
    SMinigameHierarchy h;
    auto cable = h.Make<CPhysicsCableObject>("Cord");
    cable->SetMinFade(0.2f);
    cable->SetMaxFade(0.8f);
    // The frequency is an angular one, so pi makes a full swing last 2 * pi / pi = 2 s. The 200
    // updates of 0.01 s below cover exactly one period and meet both extremes.
    cable->SetFadeFreq(3.1415927f);
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        cable->Update(0.01f);
        low = std::min(low, cable->GetFadeFactor());
        high = std::max(high, cable->GetFadeFactor());
    }
    EXPECT_NEAR(low, 0.2f, 1e-3f);
    EXPECT_NEAR(high, 0.8f, 1e-3f);
    // The phase at this moment is arbitrary; one more whole period must bring the same value back.
    const float at = cable->GetFadeFactor();
    for (int i = 0; i < 200; ++i)
        cable->Update(0.01f);
    EXPECT_NEAR(cable->GetFadeFactor(), at, 1e-3f) << "two seconds make one period";
}

TEST(CablesCord, ALockedCordKeepsItsLengthOnAResizeButNotOnANewSegmentCount)
{
    SMinigameHierarchy h;
    auto cable = h.Make<CPhysicsCableObject>("Cord");
    cable->SetWidth(100.0f);
    cable->SetHeight(10.0f);
    // The lock comes after both sizes are set, so the cord it protects is the one of length 100.
    cable->LockCordChanges();
    const CCableCord* before = cable->GetCord().get();
    // The widget does become 300 wide, but the locked cord is left alone. The new width is picked
    // up later, when the segment count forces a rebuild.
    cable->SetWidth(300.0f);
    EXPECT_EQ(cable->GetCord().get(), before);
    EXPECT_FLOAT_EQ(cable->GetUsedLength(), 100.0f);
    cable->SetForce(900.0f);
    EXPECT_EQ(cable->GetCord().get(), before) << "the force alone waits for the next rebuild";
    // The cord still has the default force of 20; the 900 is held by the widget until a new cord
    // is built.
    EXPECT_FLOAT_EQ(cable->GetCord()->GetForce(), 20.0f);
    // A new node count cannot be applied to an existing cord, so it rebuilds in spite of the lock.
    // The rebuild reads all current settings, which is why the length of 300 and the force of 900
    // arrive together here.
    cable->SetSegmentsCount(12);
    ASSERT_NE(cable->GetCord().get(), before);
    EXPECT_FLOAT_EQ(cable->GetUsedLength(), 300.0f);
    EXPECT_EQ(cable->GetCord()->GetNodes().size(), 12u);
    EXPECT_FLOAT_EQ(cable->GetCord()->GetForce(), 900.0f);
}

TEST(CablesCord, TheStripIsTwoTrianglesASegmentAndNothingInTheEditor)
{
    // The same steps run outside and inside the editor, so the only difference that can empty the
    // mesh is the mode.
    for (const bool editor : {false, true})
    {
        SMinigameHierarchy h{editor};
        auto cable = h.Make<CPhysicsCableObject>("Cord");
        cable->SetWidth(30.0f);
        cable->SetHeight(4.0f);
        cable->SetSegmentsCount(4);
        cable->Update(0.02f);
        const SGfxMeshBuilder& mesh = CablesMeshOf(cable->GetCordDrawable());
        if (editor)
        {
            EXPECT_TRUE(mesh.positions.empty()) << "the editor never fills the mesh";
            continue;
        }
        // Each of the four nodes gives two vertices, one for either edge of the cord, which makes
        // eight.
        ASSERT_EQ(mesh.positions.size(), 8u);
        const std::vector<uint16_t> first(mesh.indices.begin(), mesh.indices.begin() + 6);
        // The first segment joins node 0, with vertices 0 and 1, to node 1, with vertices 2 and 3.
        // Both triangles share the diagonal from 1 to 2.
        EXPECT_EQ(first, (std::vector<uint16_t>{1, 0, 2, 1, 2, 3}));
        // Three segments of two triangles with three indices each: 3 * 2 * 3 = 18.
        EXPECT_EQ(mesh.indices.size(), 18u);
        // Texture coordinates are stored as two floats a vertex, so the last vertex, number 7, has
        // its pair at 14 and 15. The far corner of the strip must reach the far corner of the
        // texture.
        EXPECT_FLOAT_EQ(mesh.texCoords[2 * 7], 1.0f);
        EXPECT_FLOAT_EQ(mesh.texCoords[2 * 7 + 1], 1.0f);
        // A later frame rewrites the same vertices.
        cable->Update(0.02f);
        EXPECT_EQ(mesh.positions.size(), 8u);
        // Checks that the vertices hold the present node edges; a size of eight alone would not
        // tell a rewrite from a mesh left as it was.
        EXPECT_FLOAT_EQ(mesh.positions[0].x, cable->GetCord()->GetNodes()[0].edgeA.x);
    }
}

TEST(CablesCord, NumbersThatAreNoNumbersTakeTheLowerBound)
{
    // Any comparison with NaN is false, so an ordinary range check can let it pass. Once in a
    // position it would spread along the links to the other nodes.
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct
    {
        float length;
        float width;
        float force;
    } rows[] = {{nan, 4.0f, 20.0f}, {inf, nan, 20.0f}, {30.0f, inf, nan}, {-inf, 4.0f, inf}};
    for (const auto& row : rows)
    {
        CCableCord cord(vec2{0.0f, 0.0f}, row.length, row.width, 8, 3, 2, row.force, false);
        // Thirty steps of 0.1 s give a bad value time to travel from node to node before the
        // positions are checked.
        for (int i = 0; i < 30; ++i)
            cord.Step(vec2{0.0f, 0.0f}, 10.0f, 5.0f, 0.1f);
        EXPECT_TRUE(std::isfinite(cord.GetForce()) && std::isfinite(cord.GetWidth()));
        for (const SCordPoint& node : cord.GetNodes())
        {
            ASSERT_TRUE(std::isfinite(node.position.x) && std::isfinite(node.position.y));
            ASSERT_TRUE(std::isfinite(node.edgeA.x) && std::isfinite(node.edgeB.y));
        }
    }
    // Here each setting is NaN or zero, so the results show the lower bounds themselves: force 2,
    // width 0, four nodes, three iterations and one level.
    CCableCord clamped(vec2{0.0f, 0.0f}, nan, nan, 0, 0, 0, nan, false);
    EXPECT_FLOAT_EQ(clamped.GetForce(), 2.0f);
    EXPECT_FLOAT_EQ(clamped.GetWidth(), 0.0f);
    EXPECT_EQ(clamped.GetNodeCount(), 4);
    EXPECT_EQ(clamped.GetIterations(), 3);
    EXPECT_EQ(clamped.GetLevels(), 1);
}

// ---- The board's set-up --------------------------------------------------------------------------------------

TEST(CablesBoard, AFourByFourGridSetsUpEightCablesAndNotANinth)
{
    // Sixteen cells hold two connectors a cable, so eight cables fill the grid and the ninth finds
    // no room.
    SCables board;
    for (int i = 0; i < 9; ++i)
        board.Cable(i % 8, (i + 3) % 8);
    board.Load();
    ASSERT_EQ(board.m_Game->GetLinks().size(), 9u);
    // A set drops repeated pointers, so its size shows whether any connector was given to two
    // cables.
    std::set<CCableConnector*> seen;
    for (size_t i = 0; i < 8; ++i)
    {
        std::shared_ptr<CCableLink> link = board.Link(i);
        std::shared_ptr<CCableConnector> a = link->GetConnectorA();
        std::shared_ptr<CCableConnector> b = link->GetConnectorB();
        ASSERT_TRUE(a && b && link->GetCord()) << i;
        seen.insert(a.get());
        seen.insert(b.get());
        // On whole numbers this means A's column is at most B's. Both ends may share a column,
        // which is why the stricter check below is left out in that case.
        EXPECT_LT(a->GetCell().x, b->GetCell().x + 1) << "A is never right of B";
        if (a->GetCell().x == b->GetCell().x)
            continue;
        EXPECT_LT(a->GetCell().x, b->GetCell().x);
    }
    EXPECT_EQ(seen.size(), 16u) << "every cell holds one connector";
    // A cable that found no room has no connectors and no cord at all, so code that walks the
    // links must allow for null pointers.
    EXPECT_FALSE(board.Link(8)->GetConnectorA() || board.Link(8)->GetConnectorB() || board.Link(8)->GetCord());
    // The set-up counts as done even though one cable was left out, and so is not tried again on
    // the next load.
    EXPECT_FALSE(board.m_Game->NeedsInit());
}

TEST(CablesBoard, ConnectorsStandAtTheirCellCentresAndCablesKnowTheirSymbolsCells)
{
    SCables board;
    board.Cable(2, 5);
    board.Load();
    std::shared_ptr<CCableLink> link = board.Link(0);
    SCableCell start;
    // Symbol 2 means "s2.png" of the list as it was given. The shuffle moves the texture to
    // another cell, and this lookup finds where it went.
    ASSERT_TRUE(board.m_Game->FindSymbolCell(2, start));
    EXPECT_EQ(link->GetStartCell(), start);
    // The shuffled list is laid over the grid row by row, so the cell's index is also the index of
    // its texture.
    EXPECT_EQ(board.m_Game->GetTexturesOrder()[static_cast<size_t>(start.x + 4 * start.y)], "s2.png");
    for (const std::shared_ptr<CCableConnector>& c : {link->GetConnectorA(), link->GetConnectorB()})
    {
        const vec2 at = SCables::Centre(c->GetCell().x, c->GetCell().y);
        EXPECT_FLOAT_EQ(c->GetPositionAbsolute().x, at.x);
        EXPECT_FLOAT_EQ(c->GetPositionAbsolute().y, at.y);
        // The board's own table of cells must agree with the cell the connector remembers; swaps
        // and drops read both.
        EXPECT_EQ(board.m_Game->GetConnectorAt(c->GetCell().x + 4 * c->GetCell().y), c);
        EXPECT_FALSE(c->IsCorrectlyPlaced()) << "the deal avoids the cable's own cells";
    }
    // One panel for each of the eight names, although the grid has sixteen cells.
    ASSERT_EQ(board.m_Game->GetSymbolPanels().size(), 8u);
    EXPECT_EQ(board.m_Game->GetUpperSymbols().size(), 16u) << "a pair for each of the eight cables the grid holds";
}

TEST(CablesBoard, InitiallyConnectedCablesStartOnTheirCellsLockedAndPulsing)
{
    SCables board;
    // Set before Load, since the connected cable is locked during the set-up itself and not by a
    // later move.
    EditFieldText(*board.m_Game, "Lock Correct", "1");
    board.Cable(0, 1, true);
    board.Cable(2, 3);
    board.Load();
    std::shared_ptr<CCableLink> link = board.Link(0);
    EXPECT_TRUE(link->GetConnectorA()->IsCorrectlyPlaced() && link->GetConnectorB()->IsCorrectlyPlaced());
    EXPECT_TRUE(link->GetConnectorA()->IsLocked() && link->GetConnectorB()->IsLocked());
    EXPECT_TRUE(link->GetCord()->IsAdditiveEnabled());
    // The second cable is dealt away from its own cells, so with the same setting it must be
    // neither locked nor pulsing.
    EXPECT_FALSE(board.Link(1)->GetConnectorA()->IsLocked());
    EXPECT_FALSE(board.Link(1)->GetCord()->IsAdditiveEnabled());
}

TEST(CablesBoard, MissingCablesStayHiddenUntilTheStartAndTheLegacyFieldHidesOne)
{
    SCables board;
    EditFieldText(*board.m_Game, "Missing Cables Count", "2");
    board.Cable(0, 1, true);
    board.Cable(2, 3);
    board.Cable(4, 5);
    board.Load();
    // The first cables in the list are the ones hidden. With a count of two these are 0 and 1, and
    // cable 0 is hidden although it starts connected.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(board.Link(i)->GetConnectorA()->IsVisible(), i >= 2) << i;
    EXPECT_FALSE(board.Link(1)->GetCord()->IsVisible());
    // The launch shows every missing cable at once, connectors as well as cords.
    board.m_Game->LaunchGame();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(board.Link(i)->GetConnectorB()->IsVisible() && board.Link(i)->GetCord()->IsVisible()) << i;

    auto world = CablesDocument(XmlProperty("Hide First Cable", "0"));
    auto loaded = FindObjectNamed<CCablesMinigame>(*world->m_Hierarchy, "Cables");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetMissingCablesCount(), 1) << "whatever the old field held";
}

TEST(CablesBoard, EditedCountsAndSizesAreClampedAndStoredOnesToo)
{
    SCables board;
    const struct
    {
        const char* field;
        const char* value;
        const char* expected;
    } rows[] = {{"Horizontal Count", "25", "20"}, {"Vertical Count", "1", "2"}, {"Images Width", "5", "10"},
                {"Images Height", "5000", "1024"}};
    for (const auto& row : rows)
    {
        EditFieldText(*board.m_Game, row.field, row.value);
        EXPECT_EQ(GetFieldText(*board.m_Game, row.field), row.expected) << row.field;
    }
    // Never edited: the stored zeros would divide by zero at the first set-up.
    auto world = CablesDocument(XmlProperty("Symbols Textures", "a.png|b.png"),
                                "<OBJECT NAME=\"Links_0\" CLASSNAME=\"CCableLink\" GUID=\"3735928559:cables:0:0:0:0:0:0:0:1:3\">"
                                "<SCHEMA>" + XmlProperty("Symbol 2", "1") + "</SCHEMA></OBJECT>");
    auto loaded = FindObjectNamed<CCablesMinigame>(*world->m_Hierarchy, "Cables");
    ASSERT_NE(loaded, nullptr);
    // Neither count is in the document, and the lower bound of 2 is used for both. That makes four
    // cells, enough for the single cable's two connectors.
    EXPECT_EQ(loaded->GetColumns(), 2);
    EXPECT_EQ(loaded->GetRows(), 2);
    EXPECT_EQ(loaded->GetMatrixSize(), 4u);
    EXPECT_TRUE(loaded->GetLinks()[0]->GetConnectorA() && loaded->GetLinks()[0]->GetConnectorB());
}

TEST(CablesBoard, OneSeedShufflesBothSymbolListsAlike)
{
    std::vector<std::string> first;
    // Both runs load with seed 1, so the second must repeat the first deal exactly.
    for (int run = 0; run < 2; ++run)
    {
        SCables board(2, 2, 4);
        // The displayed names differ from the textures only in their first letter, so a pair can
        // still be recognised after the shuffle.
        board.m_Game->SetDisplayedSymbols({"d0.png", "d1.png", "d2.png", "d3.png"});
        board.Load();
        const std::vector<std::string>& order = board.m_Game->GetTexturesOrder();
        const std::vector<std::string>& shown = board.m_Game->GetDisplayedSymbols();
        ASSERT_EQ(order.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(order[i].substr(1), shown[i].substr(1)) << "one permutation for both lists";
        if (run == 0)
            first = order;
        else
            EXPECT_EQ(order, first) << "the same seed, the same deal";
        // Cell (1, 1) on two columns is index 1 + 2 * 1 = 3. The picture comes from the displayed
        // list when that list is as long as the textures.
        EXPECT_EQ(board.m_Game->GetSymbolTexture(1, 1), shown[3]);
    }
    SCables shorter(2, 2, 4);
    // Three names for four textures: a list of another length cannot follow the permutation, so it
    // stays in its given order and the cells show the textures instead.
    shorter.m_Game->SetDisplayedSymbols({"d0.png", "d1.png", "d2.png"});
    shorter.Load();
    EXPECT_EQ(shorter.m_Game->GetDisplayedSymbols(), (std::vector<std::string>{"d0.png", "d1.png", "d2.png"}));
    EXPECT_EQ(shorter.m_Game->GetSymbolTexture(0, 0), shorter.m_Game->GetTexturesOrder()[0]);
}

TEST(CablesBoard, ASymbolPastTheLastCellHasNoCellAndAShortSavedMatrixIsResized)
{
    // Six symbols on four cells: after the shuffle the two names at places 4 and 5 lie on no cell.
    SCables board(2, 2, 6);
    board.Cable(0, 5);
    board.Load();
    const std::vector<std::string>& order = board.m_Game->GetTexturesOrder();
    const auto place = [&](const std::string& name)
    { return std::find(order.begin(), order.end(), name) - order.begin(); };
    SCableCell cell{7, 7};
    // Which names fall off depends on the shuffle, so the expected answer is worked out from the
    // order: symbol 5 has a cell exactly when its place is below 4.
    EXPECT_EQ(board.m_Game->FindSymbolCell(5, cell), place("s5.png") < 4);
    // The valid symbols are 0 to 5, so the numbers just outside either end must be refused and not
    // used as an index.
    EXPECT_FALSE(board.m_Game->FindSymbolCell(6, cell));
    EXPECT_FALSE(board.m_Game->FindSymbolCell(-1, cell));
    EXPECT_EQ(board.m_Game->GetMatrixSize(), 4u);

    // This game says it needs no set-up but holds an empty matrix. Loading must still size it to 3
    // * 3 = 9, or later reads by cell index would run past its end.
    auto world = CablesDocument(XmlProperty("Horizontal Count", "3") + XmlProperty("Vertical Count", "3") +
                                XmlProperty("Need Init", "0") + XmlProperty("Connected Matrix", ""));
    auto loaded = FindObjectNamed<CCablesMinigame>(*world->m_Hierarchy, "Cables");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetMatrixSize(), 9u);
}

TEST(CablesBoard, ARestoredGameIsNotSetUpAgain)
{
    SCables board;
    board.Cable(0, 1);
    board.Cable(2, 3);
    board.Start();
    std::shared_ptr<CCableConnector> a = board.Link(0)->GetConnectorA();
    const SCableCell cell = board.FreeCell();
    // The connector is moved off its dealt cell first, so the saved state differs from a fresh
    // deal and a second set-up would show.
    board.Put(a, cell);
    const std::vector<std::string> order = board.m_Game->GetTexturesOrder();
    const std::string text = SavedText(board.h);
    // Another seed than the one used for the first deal, so a shuffle repeated on loading would
    // not simply give the same order again.
    NiloSrand(77);
    auto world = LoadedWorld(text);
    auto loaded = FindObjectNamed<CCablesMinigame>(*world->m_Hierarchy, "Cables");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetTexturesOrder(), order);
    ASSERT_EQ(loaded->GetLinks().size(), 2u);
    std::shared_ptr<CCableConnector> restored = loaded->GetLinks()[0]->GetConnectorA();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetCell(), cell);
    // The table of cells has to point to the restored connector itself, or the first drop on that
    // cell would miss it.
    EXPECT_EQ(loaded->GetConnectorAt(cell.x + 4 * cell.y), restored);
    EXPECT_EQ(loaded->GetSymbolPanels().size(), 8u) << "no second set of panels";
    std::shared_ptr<CHierarchyObject> root = loaded->FindChild(CCablesMinigame::kConnectorsRoot);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetChildCount(), 6u) << "four connectors and two cords, made once";
}

// ---- Moves, checks and the end ------------------------------------------------------------------------------

TEST(CablesMoves, PlacingBothConnectorsCorrectlyLogsTheChecksLightsTheCordAndFinishes)
{
    SCables board;
    board.Cable(0, 1);
    board.Start();
    std::shared_ptr<CCableLink> link = board.Link(0);
    std::shared_ptr<CCableConnector> a = link->GetConnectorA();
    std::shared_ptr<CCableConnector> b = link->GetConnectorB();
    CCapturedLog log;
    // With a single cable both of its own cells are free after the deal, so neither drag can turn
    // into a swap.
    CablesDrag(a, SCables::Centre(link->GetStartCell().x, link->GetStartCell().y));
    EXPECT_TRUE(a->IsCorrectlyPlaced());
    EXPECT_FALSE(link->GetCord()->IsAdditiveEnabled()) << "the pulse waits for both ends";
    EXPECT_TRUE(log.HasLine("Test links ..."));
    // The check lists each cable with its result, and it runs after every drop, also when nothing
    // is finished yet.
    EXPECT_TRUE(log.HasLine("  [0] = 0"));
    CablesDrag(b, SCables::Centre(link->GetEndCell().x, link->GetEndCell().y));
    EXPECT_TRUE(link->GetCord()->IsAdditiveEnabled());
    EXPECT_TRUE(log.HasLine("link Links_0 , Ok"));
    EXPECT_TRUE(log.HasLine("  [0] = 1"));
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(board.m_Game->WasSkipped());
    // The order is part of the test: the cable's "LinkOk" is fired while the drop is handled,
    // before the board's own "OnCableDrop". The first drop, with one end still wrong, reports
    // nothing for the cable.
    EXPECT_EQ(CablesEvents(), (std::vector<std::string>{"event Cables OnCablePick", "event Cables OnCableDrop",
                                                        "event Cables OnCablePick", "event Links_0 LinkOk",
                                                        "event Cables OnCableDrop"}));
}

TEST(CablesMoves, ReleasesBesideTheGridGoBackEvenWhereTheColumnTruncatesToZero)
{
    SCables board;
    board.Cable(0, 1);
    board.Start();
    std::shared_ptr<CCableConnector> a = board.Link(0)->GetConnectorA();
    const SCableCell home = a->GetCell();
    // One point beyond each side. For x = -50 the column is -0.5, which a cast to int turns into
    // 0, so a test of the column alone would accept it. The same goes for y = -30; x = 450 gives
    // column 4 and y = 900 gives row 9, both past the last.
    for (const vec2& point : {vec2{-50.0f, 150.0f}, vec2{150.0f, -30.0f}, vec2{450.0f, 50.0f}, vec2{50.0f, 900.0f}})
    {
        CablesDrag(a, point);
        EXPECT_EQ(a->GetCell(), home) << point.x << "," << point.y;
        EXPECT_FLOAT_EQ(a->GetPositionAbsolute().x, SCables::Centre(home.x, home.y).x);
        EXPECT_FALSE(a->IsHeld());
    }
}

TEST(CablesMoves, ADropOnAnotherConnectorSwapsThemUnlessLockCorrectHoldsItsCable)
{
    for (const bool lock : {false, true})
    {
        SCables board;
        EditFieldText(*board.m_Game, "Lock Correct", lock ? "1" : "0");
        board.Cable(0, 1);
        board.Cable(2, 3);
        board.Start();
        std::shared_ptr<CCableLink> first = board.Link(0);
        std::shared_ptr<CCableLink> second = board.Link(1);
        // The first cable made correct by hand.
        std::shared_ptr<CCableConnector> a = first->GetConnectorA();
        std::shared_ptr<CCableConnector> b = first->GetConnectorB();
        // Moves each end of the first cable to its own cell by a drag, so that the checks and, if
        // set, the locking run as they do in play.
        for (const auto& [connector, cell] : {std::pair{a, first->GetStartCell()}, std::pair{b, first->GetEndCell()}})
        {
            // If the second cable's connector stands there, it is parked first; the drag would
            // otherwise swap the two and put it into the cell this connector left.
            if (std::shared_ptr<CCableConnector> there = board.m_Game->GetConnectorAt(cell.x + 4 * cell.y))
                board.Put(there, board.FreeCell());
            CablesDrag(connector, SCables::Centre(cell.x, cell.y));
        }
        ASSERT_TRUE(first->IsLinkOk());
        EXPECT_EQ(a->IsLocked(), lock);
        std::shared_ptr<CCableConnector> mover = second->GetConnectorA();
        const SCableCell from = mover->GetCell();
        // Forgets the drops made while preparing the board, so the count below covers the swap
        // alone.
        MinigameJournal().clear();
        CablesDrag(mover, a->GetPositionAbsolute());
        if (lock)
        {
            EXPECT_EQ(mover->GetCell(), from) << "a locked correct cable is not displaced";
            EXPECT_EQ(a->GetCell(), first->GetStartCell());
            continue;
        }
        // After the swap each connector stands in the other's former cell, and the first cable,
        // correct a moment ago, is broken again.
        EXPECT_EQ(mover->GetCell(), first->GetStartCell());
        EXPECT_EQ(a->GetCell(), from) << "the dragged one's old cell takes the other";
        EXPECT_EQ(JournalLines("event Cables OnCableDrop").size(), 2u) << "a dragged swap drops twice";
        EXPECT_FALSE(first->IsLinkOk());
    }
}

TEST(CablesMoves, AReturnIntoATakenCellSaysSoAndLeavesTheConnectorStanding)
{
    SCables board;
    board.Cable(0, 1);
    board.Cable(2, 3);
    board.Start();
    std::shared_ptr<CCableConnector> a = board.Link(0)->GetConnectorA();
    std::shared_ptr<CCableConnector> other = board.Link(1)->GetConnectorA();
    // A last cell that is already taken is set by hand to reach the case where the way back is
    // blocked.
    a->SetLastCell(other->GetCell());
    CCapturedLog log;
    const vec2 before = a->GetPositionAbsolute();
    board.m_Game->ReturnCableToLastPos(a);
    // The line is compared whole, including the spaces around the comma and the one at its end.
    EXPECT_TRUE(log.HasLine("can't return connector " + a->GetName() + " to pos " + std::to_string(other->GetCell().x) +
                            " , " + std::to_string(other->GetCell().y) + " "));
    EXPECT_FLOAT_EQ(a->GetPositionAbsolute().x, before.x);
}

TEST(CablesMoves, TheCorrectConnectorEffectIsACloneBeforeItThatDeletesItself)
{
    SCables board;
    board.Cable(0, 1);
    auto holder = board.h.Make<CHierarchyObject2D>("Effects");
    // A sibling in front of the template makes the place of the copy visible: the order must
    // become "Before", the copy, "Spark", so the copy is child 1.
    board.h.Make<CPanel>("Before", holder);
    auto effect = board.h.Make<CParticleEffect2D>("Spark", holder);
    // The field refers to the effect by its GUID, written as text, and is set before the start.
    EditFieldText(*board.m_Game, "Correct Connector FX", GuidToString(effect->GetGuid()));
    board.Start();
    std::shared_ptr<CCableLink> link = board.Link(0);
    CCapturedLog log;
    const SCableCell start = link->GetStartCell();
    CablesDrag(link->GetConnectorA(), SCables::Centre(start.x, start.y));
    EXPECT_EQ(log.CountLine("Correct Connector Pos"), 1);
    ASSERT_EQ(holder->GetChildCount(), 3u);
    // The child comes as a plain pointer; GetSelf gives the shared pointer that the cast needs.
    auto copy = DynamicCast<CParticleEffect2D>(holder->GetChildPtr(1)->GetSelf());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, effect);
    // The copy removes itself once it has played, so repeated correct drops do not pile up effects
    // under the holder.
    EXPECT_TRUE(copy->IsAutoDelete());
    EXPECT_FLOAT_EQ(copy->GetPositionAbsolute().x, SCables::Centre(start.x, start.y).x);
    EXPECT_FALSE(effect->IsAutoDelete()) << "the template is never played";
}

TEST(CablesMoves, AHeldConnectorsCableIsNeverCorrect)
{
    SCables board;
    board.Cable(0, 1);
    board.Start();
    std::shared_ptr<CCableLink> link = board.Link(0);
    std::shared_ptr<CCableConnector> a = link->GetConnectorA();
    std::shared_ptr<CCableConnector> b = link->GetConnectorB();
    // Puts the first end right, so that the held second end is the only reason left for the cable
    // to be wrong.
    CablesDrag(a, SCables::Centre(link->GetStartCell().x, link->GetStartCell().y));
    SDragGestureEventInfo start = CablesDragTo(b->GetPositionAbsolute());
    b->DragStart(start);
    // Standing on its own cell while held: the cable is still wrong and its upper symbol hidden.
    board.m_Game->MoveConnectorToCell(b, link->GetEndCell().x, link->GetEndCell().y);
    // The check is called directly, as a move to a cell made by hand does not stand for a release
    // by the player.
    board.m_Game->CheckForEnd();
    EXPECT_FALSE(link->IsLinkOk());
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    // The upper symbols come in pairs, so entries 0 and 1 belong to the two ends of the first
    // cable. Entry 0 shows since that end is placed and released.
    EXPECT_FALSE(board.m_Game->GetUpperSymbols()[1]->IsVisibleLocal());
    EXPECT_TRUE(board.m_Game->GetUpperSymbols()[0]->IsVisibleLocal());
    // Released where it already stands, the connector changes no cell; letting go is what makes
    // the cable correct and ends the game.
    SDragGestureEventInfo end = CablesDragTo(b->GetPositionAbsolute());
    b->DragEnd(end);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(CablesMoves, TheSkipPutsEveryConnectorHomeAndFinishesOnlyWhileRunning)
{
    SCables board;
    board.Cable(0, 1);
    board.Cable(2, 3);
    board.Load();
    // The board has been dealt but not launched, so the skip must neither move a connector nor
    // finish.
    board.m_Game->SkipGame();
    EXPECT_FALSE(board.Link(0)->IsLinkOk()) << "not launched: nothing";
    board.m_Game->LaunchGame();
    board.m_Game->SkipMinigame();
    for (size_t i = 0; i < 2; ++i)
    {
        std::shared_ptr<CCableLink> link = board.Link(i);
        // Connectors may stand on each other's own cells when the skip begins, so it has to bring
        // all of them home whatever order it takes them in.
        EXPECT_EQ(link->GetConnectorA()->GetCell(), link->GetStartCell());
        EXPECT_EQ(link->GetConnectorB()->GetCell(), link->GetEndCell());
        EXPECT_TRUE(link->IsLinkOk());
    }
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_TRUE(board.m_Game->WasSkipped());
}

// ---- Input -------------------------------------------------------------------------------------------------

TEST(CablesInput, AGrabReleasedBesideTheGridStaysCarried)
{
    SCables board;
    board.Cable(0, 1);
    board.Start();
    std::shared_ptr<CCableConnector> a = board.Link(0)->GetConnectorA();
    const SCableCell home = a->GetCell();
    // The column of x = -40 would be cut to 0, as with a drag. Unlike a drag, a refused grab does
    // not send the connector back: dropPending tells the gesture to go on, and the connector stays
    // in hand.
    SGrabGestureEventInfo end = CablesGrab(a, vec2{-40.0f, 40.0f}, 3);
    EXPECT_TRUE(end.dropPending);
    EXPECT_TRUE(a->IsHeld());
    EXPECT_EQ(a->GetCell(), home);
    SGrabGestureEventInfo again = end;
    // The flag is cleared before the second release, so a false value afterwards is not just a
    // leftover from the copy.
    again.dropPending = false;
    // Its own former cell is a valid target, so this release is accepted and ends the grab.
    again.position = SCables::Centre(home.x, home.y);
    a->GrabEnd(again);
    EXPECT_FALSE(again.dropPending);
    EXPECT_FALSE(a->IsHeld());
}

TEST(CablesInput, AGrabSwapOfTheReleaseKindPutsTheOtherIntoTheCellThisOneLeft)
{
    SCables board;
    board.Cable(0, 1);
    board.Cable(2, 3);
    board.Start();
    std::shared_ptr<CCableConnector> mover = board.Link(0)->GetConnectorA();
    std::shared_ptr<CCableConnector> other = board.Link(1)->GetConnectorA();
    const SCableCell from = mover->GetCell();
    const SCableCell to = other->GetCell();
    // The release has the same kind as the start of the grab, 3. In that case the swap completes
    // at once and nothing is left in the player's hand.
    CablesGrab(mover, other->GetPositionAbsolute(), 3);
    EXPECT_EQ(mover->GetCell(), to);
    EXPECT_EQ(other->GetCell(), from);
    EXPECT_FALSE(other->IsHeld());
    EXPECT_EQ(JournalLines("event Cables OnCableDrop").size(), 1u) << "a grab swap drops once";
}

TEST(CablesInput, AGrabSwapOfAnotherKindHandsTheOtherConnectorToThePlayer)
{
    SCables board;
    board.Cable(0, 1);
    board.Cable(2, 3);
    // A real gesture is needed here: handing the other connector over works on the grab in
    // progress, which a bare call of GrabStart would not create.
    SGestureRig rig(board.h);
    board.Start();
    std::shared_ptr<CCableConnector> mover = board.Link(0)->GetConnectorA();
    std::shared_ptr<CCableConnector> other = board.Link(1)->GetConnectorA();
    for (const auto& c : {mover, other})
    {
        // The press is matched by position, so both get a known size that stays well inside their
        // 100-unit cells.
        c->SetWidth(40.0f);
        c->SetHeight(40.0f);
    }
    const SCableCell from = mover->GetCell();
    const SCableCell to = other->GetCell();
    // A click picks the connector up as a grab.
    rig.Press(mover->GetPositionAbsolute());
    rig.Release(mover->GetPositionAbsolute());
    // The click needs time to be settled as a grab; the wait and the frame after it let the input
    // code do so, and the assertion below confirms it.
    rig.Wait(500);
    rig.Frame();
    ASSERT_TRUE(mover->IsHeld());
    SGrabGestureEventInfo end;
    // Any kind but the one a grab starts with in CablesGrab would do for this case; here 0 leads
    // to the exchange in hand.
    end.grabKind = 0;
    end.position = other->GetPositionAbsolute();
    mover->GrabEnd(end);
    EXPECT_EQ(mover->GetCell(), to);
    EXPECT_FALSE(mover->IsHeld());
    ASSERT_TRUE(other->IsHeld()) << "the player carries the swapped-out connector";
    EXPECT_EQ(other->GetLastCell(), from) << "its last cell decoded from the complemented form";
    // While carried after the exchange it stands in no cell, marked by (-1, -1). Its last cell is
    // the one the first connector left, so a refused drop has a free place to return to.
    EXPECT_EQ(other->GetCell(), (SCableCell{-1, -1}));
    // Put down anywhere in the grid, it lands there.
    const SCableCell free = board.FreeCell();
    SGrabGestureEventInfo down;
    down.grabKind = 3;
    down.position = SCables::Centre(free.x, free.y);
    other->GrabEnd(down);
    EXPECT_EQ(other->GetCell(), free);
}

TEST(CablesInput, GesturesFollowTheRunTheLockTheTouchAndTheGrabSwitches)
{
    SCables board;
    board.Cable(0, 1);
    board.Load();
    std::shared_ptr<CCableConnector> a = board.Link(0)->GetConnectorA();
    // The set is filled by the connector and cleared before each call, so an answer from an
    // earlier state cannot satisfy a later check.
    std::set<int32_t> gestures;
    a->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_TAP})) << "not running";
    board.m_Game->LaunchGame();
    gestures.clear();
    a->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_DRAG, GESTURE_GRAB}));
    EXPECT_TRUE(a->BlocksFastGrab());
    EditFieldText(*board.m_Game, "Allow Fast Grab", "1");
    EXPECT_FALSE(a->BlocksFastGrab());
    {
        // On a touch screen a connector is only dragged, unless the board lets a touch grab it too.
        SGestureRig rig(board.h);
        rig.m_Input->SetEmulationMode(EMULATE_TOUCH_FROM_MOUSE | EMULATE_ADDITIVE);
        ASSERT_TRUE(rig.m_Input->IsTouchAvailable());
        gestures.clear();
        a->GetExpectedGestures(gestures);
        EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_DRAG})) << "touch without \"Allow Touch Grab\"";
        EditFieldText(*board.m_Game, "Allow Touch Grab", "1");
        gestures.clear();
        a->GetExpectedGestures(gestures);
        EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_DRAG, GESTURE_GRAB}));
        // Put back, so the checks below start from the board's usual settings again.
        EditFieldText(*board.m_Game, "Allow Touch Grab", "0");
    }
    a->SetLocked(true);
    gestures.clear();
    a->GetExpectedGestures(gestures);
    // A locked connector keeps the tap, through which a click on it can still be answered with
    // "OnBlockedPick".
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_TAP}));
    // Made without a board as its parent, so it has no game whose state it could ask.
    auto loose = board.h.Make<CCableConnector>("Loose");
    gestures.clear();
    loose->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty()) << "no minigame: nothing";
}

TEST(CablesInput, TheHoverCursorIsTheHandWhileMovableAndTheLockedCursorOtherwise)
{
    // Stands before the board, so it is in place for every cursor call of the test and is taken
    // down after the board.
    SJournalCursorScope cursor;
    SCables board;
    board.Cable(0, 1);
    board.Load();
    std::shared_ptr<CCableConnector> a = board.Link(0)->GetConnectorA();
    // Drops what the set-up may have written, so the list below starts with the first hover.
    cursor->Take();
    a->FireMouseEnter(nullptr, a->GetPositionAbsolute());
    a->FireMouseLeave(nullptr, a->GetPositionAbsolute());
    board.m_Game->LaunchGame();
    a->FireMouseEnter(nullptr, a->GetPositionAbsolute());
    // The first entry happens before the launch and asks for the locked cursor, type 34; the leave
    // withdraws it. After the launch the same connector asks for the hand, type 2.
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 8 " + CursorTypeToString(34), "remove 8",
                                                        "cursor 8 " + CursorTypeToString(2)}));
    // Going away while hovered takes the request along.
    board.h.m_Hierarchy->DestroyObject(a);
    // The test still holds a shared pointer to the connector, so the removal has to come from its
    // destruction in the hierarchy and not from the end of its last reference.
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"remove 8"}));
}

TEST(CablesInput, ALockedClickTellsTheCableThenTheMinigameAndNeverClicks)
{
    SCables board;
    board.Cable(0, 1);
    board.Start();
    std::shared_ptr<CCableConnector> a = board.Link(0)->GetConnectorA();
    a->FireClickEvents(CLICK_LEFT, a->GetPositionAbsolute());
    EXPECT_TRUE(CablesEvents().empty()) << "an unlocked connector says nothing";
    a->SetLocked(true);
    a->FireClickEvents(CLICK_LEFT, a->GetPositionAbsolute());
    // The cable hears of it before the board. The board also has an ear for "OnClick", so the
    // exact list shows that no click event was fired.
    EXPECT_EQ(CablesEvents(), (std::vector<std::string>{"event Links_0 OnBlockedPick", "event Cables OnBlockedPick"}));
    MinigameJournal().clear();
    SDragGestureEventInfo start = CablesDragTo(a->GetPositionAbsolute());
    a->DragStart(start);
    EXPECT_FALSE(a->IsHeld()) << "a locked connector is never picked up";
}

// ---- The insert-cable action -------------------------------------------------------------------------------

TEST(CablesAction, InsertingACableSucceedsCountsAsProgressionAndChangesNothing)
{
    SCables board;
    board.Cable(0, 1);
    board.Start();
    auto action = board.h.Make<CInsertCableAction>("Insert", board.m_Game);
    // The board has just one cable, so number 7 names none; the action must succeed all the same.
    EditFieldText(*action, "Link Number", "7");
    const SCableCell before = board.Link(0)->GetConnectorA()->GetCell();
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(action->IsGameProgressionAction());
    // Succeeding does not mean that anything was inserted: the connector has to be in the cell it
    // had before the action.
    EXPECT_EQ(board.Link(0)->GetConnectorA()->GetCell(), before);
    EXPECT_EQ(GetFieldText(*action, "Link Number"), "7");
    // The field is looked up by this exact spelling. Comparing with a new action shows that
    // neither the parent nor the firing has changed its value.
    EXPECT_EQ(GetFieldText(*action, "Miniagme"), GetFieldText(*board.h.Make<CInsertCableAction>("Other"), "Miniagme"));
}
} // namespace Tovra::Test

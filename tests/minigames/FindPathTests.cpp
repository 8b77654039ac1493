// The find-path map: a drag traced from the start over a checkpoint to the end, the tolerance of a drag's
// start and of the route (a whole-number distance), tracing back, releasing and straying, a checkpoint met
// twice, the stamps along a segment and their bounds, the map's gestures, the skip's route and marks, and a
// solved map entered again after a reload.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/ServiceScope.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/MinigamesPart1/CFindPathMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/SilentSoundManager.h"

namespace Tovra::Test
{
namespace
{
// The route along y = 100: S (0) - A (100) - C (200, a checkpoint) - B (300) - E (400), all special; a side
// way from A down to X (100, 300), and a checkpoint K off the route beside X.
struct SFindPath
{
    // Runs after the member initialisers below have made every object, so here they are only sized
    // and wired. The stamp is 10 wide, which is what makes a segment of 100 carry 10 stamps in the
    // counts the tests expect.
    SFindPath()
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        m_Map->SetWidth(600.0f);
        m_Map->SetHeight(400.0f);
        m_Stamp->SetTexture("stamp.png");
        m_Stamp->SetWidth(10.0f);
        m_Stamp->SetHeight(10.0f);
        m_Mark->SetTexture("mark.png");
        m_Mark->SetWidth(20.0f);
        m_Mark->SetHeight(20.0f);
        m_Mark->SetPivotInCenter(true);
        m_Game->SetMapPanel(m_Map);
        m_Game->SetStampPanels(m_Stamp, m_Mark);
        m_Game->SetMoveSound("pen.wav");
    }
    // Makes a point and sets a field for each flag word found anywhere in the string, so "Special
    // End" and "End Special" do the same and an empty string leaves a plain point. The point goes
    // into m_Points, as Launch loads just the points listed there; make them all before launching.
    std::shared_ptr<CPathpoint> Point(const std::string& name, float x, float y, const std::string& flags = "")
    {
        auto point = h.Make<CPathpoint>(name, m_Game);
        point->SetPosition(vec2{x, y});
        for (const char* flag : {"Start", "End", "Special", "Checkpoint"})
            if (flags.find(flag) != std::string::npos)
                EditFieldText(*point, std::string(flag) + " pathpoint", "1");
        m_Points.push_back(point);
        return point;
    }
    // Neighbours on the route stand 100 apart, so the trace passes from one to the next at x = 50,
    // 150, 250 and 350. Each link is made from one end only, yet a drag can be traced back over
    // it.
    void Route()
    {
        auto s = Point("S", 0.0f, 100.0f, "Start Special");
        auto a = Point("A", 100.0f, 100.0f, "Special");
        auto c = Point("C", 200.0f, 100.0f, "Special Checkpoint");
        auto b = Point("B", 300.0f, 100.0f, "Special");
        auto e = Point("E", 400.0f, 100.0f, "Special End");
        auto x = Point("X", 100.0f, 300.0f);
        auto k = Point("K", 150.0f, 300.0f, "Checkpoint");
        s->LinkTo(a);
        a->LinkTo(c);
        c->LinkTo(b);
        b->LinkTo(e);
        // The side way joins two points that are not both special, so a skip must leave it
        // undrawn, while K at its far end still gets its mark.
        a->LinkTo(x);
        x->LinkTo(k);
    }
    // The points and the minigame as a load leaves them, then the launch.
    void Launch()
    {
        // The points load before the minigame, whose own load and launch come after and find the
        // start and end among them.
        for (const auto& point : m_Points)
            point->OnLoad();
        m_Game->OnLoad();
        m_Game->LaunchGame();
        // Clearing last drops whatever the launch journalled, so the counts in the tests cover
        // only what the drag or skip did.
        MinigameJournal().clear();
    }
    // Fills in the position alone; a test that cares for another field, such as the layer, sets it
    // on the record it gets back.
    SDragGestureEventInfo Record(float x, float y) const
    {
        SDragGestureEventInfo drag;
        drag.position = vec2{x, y};
        return drag;
    }
    // Fires the gesture straight at the map, with no pointer or input service between. The record
    // is a local, so anything the map writes into it is lost to the caller.
    void Start(float x, float y)
    {
        SDragGestureEventInfo drag = Record(x, y);
        m_Map->FireDragStart(drag);
    }
    void Move(float x, float y)
    {
        SDragGestureEventInfo drag = Record(x, y);
        m_Map->FireDragUpdate(drag);
    }
    void End(float x, float y)
    {
        SDragGestureEventInfo drag = Record(x, y);
        m_Map->FireDragEnd(drag);
    }
    // A dash stands for no current point, so a failed comparison prints something readable instead
    // of dereferencing null.
    std::string Current() const
    {
        auto current = m_Game->GetCurrent();
        return current ? current->GetName() : "-";
    }
    // The cast is to a reference, so a drawable of another kind throws std::bad_cast. The pointer
    // itself is not checked: a caller unsure of having a drawable must test it first, as the
    // reload test does.
    static const SGfxMeshBuilder& Mesh(const std::shared_ptr<IGfxCustom2D>& drawable)
    {
        return dynamic_cast<CGfxMesh2DBase&>(*drawable).GetMesh();
    }
    // Each stamp is a quad of four vertices of its own, none shared, so 160 positions are 40
    // stamps. The marks are counted the same way.
    size_t Stamps() const { return Mesh(m_Game->GetPathDrawable()).positions.size() / 4; }
    size_t Marks() const { return Mesh(m_Game->GetCheckpointDrawable()).positions.size() / 4; }

    // Must stay the first member: the initialisers below call h.Make, and members are initialised
    // in the order they are declared. For the same reason m_Game precedes the panels that take it
    // as their parent.
    SMinigameWorld h;
    SJournalSoundScope m_Sounds;
    std::shared_ptr<CFindPathMinigame> m_Game = h.Make<CFindPathMinigame>("FindPath");
    std::shared_ptr<CMinigameObject> m_Map = h.Make<CMinigameObject>("Map", m_Game);
    std::shared_ptr<CPanel> m_Stamp = h.Make<CPanel>("PathStamp", m_Game);
    std::shared_ptr<CPanel> m_Mark = h.Make<CPanel>("CheckMark", m_Game);
    std::vector<std::shared_ptr<CPathpoint>> m_Points;
};
} // namespace

TEST(FindPath, ADragFromTheStartOverTheCheckpointToTheEndFinishes)
{
    SFindPath game;
    game.Route();
    // Captured before the launch, because the start and end lines checked next are logged during
    // it.
    CCapturedLog log;
    game.Launch();
    EXPECT_TRUE(log.HasLine("Start pathpoint"));
    EXPECT_TRUE(log.HasLine("End pathpoint"));
    game.Start(5.0f, 100.0f);
    EXPECT_TRUE(game.m_Game->IsOnPath());
    // Steps of 20 never jump over a point. E is already the nearer one at x = 360, so the moves to
    // 380 and 400 come after it is reached and must not finish the game a second time.
    for (float x = 20.0f; x <= 400.0f; x += 20.0f)
        game.Move(x, 104.0f);
    EXPECT_EQ(game.Current(), "E");
    EXPECT_EQ(log.CountLine("DragStart"), 1);
    EXPECT_EQ(log.CountLine("Finish minigame"), 1);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(game.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("play pen.wav").size(), 1u) << "the one checkpoint";
    EXPECT_EQ(game.m_Game->GetCommittedSegments().size(), 2u) << "S-A and A-C, up to the checkpoint";
    EXPECT_EQ(game.m_Game->GetCurrentSegments().size(), 2u) << "C-B and B-E since";
    EXPECT_EQ(game.Stamps(), 40u) << "four segments of 100 at a stamp every 10";
    EXPECT_EQ(game.Marks(), 1u);
    // Letting go normally drops the segments since the last checkpoint, here C-B and B-E; after
    // the finish all 40 stamps have to survive it.
    game.End(400.0f, 100.0f);
    EXPECT_EQ(log.CountLine("DragEnd"), 1);
    EXPECT_EQ(game.Stamps(), 40u) << "a finished map keeps its route";
}

TEST(FindPath, ADragBeginsOnlyWithinTheToleranceOfTheLastCheckpoint)
{
    // Exactly 40 away is already too far, and -39 shows that the distance counts on either side of
    // the start. No checkpoint has been reached yet, so the start itself is the place to begin
    // from.
    for (const auto& [x, onPath] : {std::pair{40.0f, false}, std::pair{39.9f, true}, std::pair{-39.0f, true}})
    {
        SFindPath game;
        game.Route();
        game.Launch();
        game.Start(x, 100.0f);
        EXPECT_EQ(game.m_Game->IsOnPath(), onPath) << x;
        // At x = 60 the pointer is 60 from S and 40 from A, so a drag that did begin steps to A
        // with one segment; a refused one stays at S with none.
        game.Move(60.0f, 100.0f);
        EXPECT_EQ(game.Current(), onPath ? "A" : "S") << x << ": updates of a drag that did not begin change nothing";
        EXPECT_EQ(game.m_Game->GetCurrentSegments().size(), onPath ? 1u : 0u) << x;
    }
}

// Each row is a single move from S. At x = 50 both points are equally near and S is kept; at 51 A
// is nearer. The point (60, 140) is nearer A too, but being off the route comes first and S stays
// current. The point (100, 200) lies on the way from A to X, yet from S only S-A counts, and it is
// 100 away from that.
TEST(FindPath, TheTraceAdvancesWhenNearerTheNextPointAndWithinTheWholeNumberTolerance)
{
    struct
    {
        const char* name;
        vec2 pointer;
        const char* current;
        bool onPath;
    } const cases[] = {
        {"half way", {50.0f, 100.0f}, "S", true},
        {"past half way", {51.0f, 100.0f}, "A", true},
        {"39.9 off the line reads 39", {60.0f, 139.9f}, "A", true},
        {"40 off the line", {60.0f, 140.0f}, "S", false},
        {"past A, not yet past half way to C", {130.0f, 100.0f}, "A", true},
        {"off the one way S has", {100.0f, 200.0f}, "S", false},
    };
    for (const auto& row : cases)
    {
        SFindPath game;
        game.Route();
        // The scenario is empty, so a forced time gives it a length; no frame is run after the
        // move, so it is still playing when checked.
        auto stray = game.h.Make<CScenario>("Stray");
        EditFieldText(*stray, "Force scenario time", "1");
        EditFieldText(*stray, "Forced scenario time", "1");
        game.m_Game->SetOutOfMapScenario(stray);
        game.Launch();
        game.Start(0.0f, 100.0f);
        game.Move(row.pointer.x, row.pointer.y);
        EXPECT_EQ(game.Current(), row.current) << row.name;
        EXPECT_EQ(game.m_Game->IsOnPath(), row.onPath) << row.name;
        EXPECT_EQ(stray->IsPlaying(), !row.onPath) << row.name << ": straying plays the scenario";
    }
}

// The segments traced are kept in two groups: those committed when a checkpoint is reached and
// those since. Reaching C at x = 160 commits S-A and A-C, and B at 260 adds C-B to the current
// group, which makes 30 stamps. Letting go clears the current group alone and leaves 20.
TEST(FindPath, TracingBackAddsNoSegmentAndReleasingDropsOnlyWhatCameAfterTheCheckpoint)
{
    SFindPath game;
    game.Route();
    game.Launch();
    game.Start(0.0f, 100.0f);
    game.Move(60.0f, 100.0f);
    game.Move(40.0f, 100.0f);
    EXPECT_EQ(game.Current(), "S") << "back along S-A";
    EXPECT_EQ(game.m_Game->GetCurrentSegments().size(), 1u);
    for (float x = 60.0f; x <= 260.0f; x += 20.0f)
        game.Move(x, 100.0f);
    EXPECT_EQ(game.Current(), "B");
    EXPECT_EQ(game.Stamps(), 30u);
    // Back to the checkpoint and on again: it commits once and sounds once.
    game.Move(240.0f, 100.0f);
    // The move to 240 has just taken the trace back to C, so this one goes on along A-C. From 140
    // A is the nearer point, 40 against 60.
    game.Move(140.0f, 100.0f);
    EXPECT_EQ(game.Current(), "A");
    game.Move(160.0f, 100.0f);
    EXPECT_EQ(game.Current(), "C");
    EXPECT_EQ(JournalLines("play pen.wav").size(), 1u);
    EXPECT_EQ(game.m_Game->GetReachedCheckpoints().size(), 1u);
    EXPECT_EQ(game.m_Game->GetCommittedSegments().size(), 2u);
    game.Move(260.0f, 100.0f);
    game.End(260.0f, 100.0f);
    EXPECT_FALSE(game.m_Game->IsOnPath());
    EXPECT_TRUE(game.m_Game->GetCurrentSegments().empty());
    EXPECT_EQ(game.Stamps(), 20u) << "the stamps up to the checkpoint stay";
    EXPECT_EQ(game.Marks(), 1u);
    game.Start(0.0f, 100.0f);
    EXPECT_FALSE(game.m_Game->IsOnPath()) << "the next drag begins at the checkpoint";
    game.End(0.0f, 100.0f);
    // About 7 from C, well within the tolerance, while the start refused above is 200 away from
    // it.
    game.Start(205.0f, 95.0f);
    EXPECT_TRUE(game.m_Game->IsOnPath());
    EXPECT_EQ(game.Current(), "C");
}

// The count is the length times the density over the stamp width, rounded up: 25 / 10 = 2.5 gives
// 3, density held to 10 gives 25, and density raised to 0.1 gives 0.25 and so one stamp. Both
// points are special, so a skip draws the segment without any drag.
TEST(FindPath, StampsStandEvenlyFromASegmentsFirstPointAndTheirCountIsBounded)
{
    struct
    {
        const char* name;
        float length;
        float density;
        float stampWidth;
        size_t stamps;
    } const cases[] = {
        {"25 at a stamp of 10", 25.0f, 1.0f, 10.0f, 3},
        {"density 20 draws as 10", 25.0f, 20.0f, 10.0f, 25},
        {"density of no number draws as 1", 25.0f, std::numeric_limits<float>::quiet_NaN(), 10.0f, 3},
        {"density 0 draws as 0.1", 25.0f, 0.0f, 10.0f, 1},
        {"a huge segment", 1.0e7f, 1.0f, 1.0f, CFindPathMinigame::kMaxSegmentStamps},
    };
    for (const auto& row : cases)
    {
        SFindPath game;
        game.m_Stamp->SetWidth(row.stampWidth);
        game.m_Game->SetPathDensity(row.density);
        auto s = game.Point("S", 0.0f, 0.0f, "Start Special");
        auto e = game.Point("E", row.length, 0.0f, "End Special");
        s->LinkTo(e);
        game.Launch();
        game.m_Game->InvokeSkip();
        // An ASSERT, since the checks below index the mesh on the strength of this count.
        ASSERT_EQ(game.Stamps(), row.stamps) << row.name;
        if (row.stamps != 3)
            continue;
        const SGfxMeshBuilder& mesh = SFindPath::Mesh(game.m_Game->GetPathDrawable());
        // The stamps divide the whole length evenly, 25 / 3 apart and not 10, and the last stops
        // one step short of E. These are their centres: vertex 0 of each quad lies 5 before and
        // above, vertex 3 lies 5 after and below.
        const float starts[] = {0.0f, 25.0f / 3.0f, 50.0f / 3.0f};
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(mesh.positions[4 * i].x, starts[i] - 5.0f, 1e-4f) << i;
            EXPECT_NEAR(mesh.positions[4 * i].y, -5.0f, 1e-4f) << i;
            EXPECT_NEAR(mesh.positions[4 * i + 3].x, starts[i] + 5.0f, 1e-4f) << i;
            EXPECT_NEAR(mesh.positions[4 * i + 3].y, 5.0f, 1e-4f) << i;
        }
        // The corner order 0, 1, 3, 0, 3, 2 shifted by 4, the number of vertices the first stamp
        // used.
        const std::vector<uint16_t> second{4, 5, 7, 4, 7, 6};
        EXPECT_EQ(std::vector<uint16_t>(mesh.indices.begin() + 6, mesh.indices.begin() + 12), second)
            << "vertices numbered on over the drawable";
        const std::vector<float> uv{0, 0, 1, 0, 0, 1, 1, 1};
        EXPECT_EQ(std::vector<float>(mesh.texCoords.begin(), mesh.texCoords.begin() + 8), uv);
    }
}

// Six segments of 5000 with a stamp 1 wide ask for up to 30000 stamps, while 16-bit indices can
// number only 65536 / 4 = 16384 quads.
TEST(FindPath, ARouteOfMoreStampsThanSixteenBitIndicesReachStopsThereWithOneWarning)
{
    SFindPath game;
    game.m_Stamp->SetWidth(1.0f);
    std::shared_ptr<CPathpoint> last = game.Point("P0", 0.0f, 0.0f, "Start Special");
    for (int i = 1; i <= 6; ++i)
    {
        auto next = game.Point("P" + std::to_string(i), 0.0f, 5000.0f * static_cast<float>(i),
                               i == 6 ? "End Special" : "Special");
        last->LinkTo(next);
        last = next;
    }
    game.Launch();
    CCapturedLog log;
    game.m_Game->InvokeSkip();
    // A second drawing meets the same limit and must not warn again.
    game.m_Game->RedrawPath(false);
    EXPECT_EQ(game.Stamps(), CFindPathMinigame::kMaxStamps);
    EXPECT_EQ(log.CountLetter('w'), 1);
    // Each quad's last index is its corner 2, so for n stamps the final one is 4(n - 1) + 2 = 4n -
    // 2.
    const SGfxMeshBuilder& mesh = SFindPath::Mesh(game.m_Game->GetPathDrawable());
    EXPECT_EQ(mesh.indices.back(), 4u * CFindPathMinigame::kMaxStamps - 2u) << "the last index still fits";
}

TEST(FindPath, TheMapReportsDragsWithoutMovingAndTheDragDrawsInTheDefaultLayer)
{
    SFindPath game;
    game.Route();
    game.m_Map->SetMoveWithDrag(true);
    game.Launch();
    std::set<int32_t> gestures;
    game.m_Map->GetExpectedGestures(gestures);
    EXPECT_TRUE(game.m_Map->GetDragAllowed());
    // Kept here rather than sent through game.Start, because the map writes the layer back into
    // the record and the test has to read it.
    SDragGestureEventInfo drag = game.Record(0.0f, 100.0f);
    drag.layer = 3;
    game.m_Map->FireDragStart(drag);
    EXPECT_EQ(drag.layer, CMinigameObject::kDefaultDragRenderGroup);
    game.Move(60.0f, 100.0f);
    EXPECT_EQ(game.m_Map->GetPosition(), (vec2{0.0f, 0.0f})) << "the map does not follow the drag";
}

TEST(FindPath, ASkipDrawsEverySpecialLinkAndEveryCheckpointAndASolvedMapEnteredAgainAddsNone)
{
    std::string saved;
    {
        SFindPath game;
        game.Route();
        game.Launch();
        // S-A is traced before the skip to show it is not drawn twice: 40 stamps in all, where a
        // repeat would make 50.
        game.Start(0.0f, 100.0f);
        game.Move(60.0f, 100.0f);
        game.m_Game->InvokeSkip();
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
        EXPECT_TRUE(game.m_Game->WasSkipped());
        EXPECT_EQ(game.Stamps(), 40u) << "S-A once, though traced, then A-C, C-B, B-E; not the side way";
        EXPECT_EQ(game.Marks(), 2u) << "C and K, though K is off the route";
        // Entering a solved map draws its solution, so entering it twice must leave the marks and
        // the reached checkpoints at two.
        game.m_Game->EnterLocation();
        game.m_Game->EnterLocation();
        EXPECT_EQ(game.Marks(), 2u);
        EXPECT_EQ(game.m_Game->GetReachedCheckpoints().size(), 2u);
        saved = SavedText(game.h);
    }
    // The first world is gone by now, so what is found below comes from the saved text alone: the
    // finished state is restored at once, the drawing only on entering.
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CFindPathMinigame>(*world->m_Hierarchy, "FindPath");
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->IsFinished());
    ASSERT_NE(game->GetPathDrawable(), nullptr);
    EXPECT_TRUE(SFindPath::Mesh(game->GetPathDrawable()).positions.empty()) << "the trace is not saved";
    game->EnterLocation();
    EXPECT_EQ(SFindPath::Mesh(game->GetPathDrawable()).positions.size(), 160u) << "the solved route shows";
    EXPECT_EQ(SFindPath::Mesh(game->GetCheckpointDrawable()).positions.size(), 8u);
}

// Lacking either end, the same drag neither draws nor finishes, and the skip has to supply the one
// finish. Lacking only the panels, the move to 60 already passes half way to E and the trace
// finishes by itself, so that row is not skipped.
TEST(FindPath, WithoutStartEndOrStampPanelsTheMapIsQuietAndASkipStillFinishes)
{
    struct
    {
        const char* name;
        bool start;
        bool end;
        bool panels;
    } const cases[] = {{"no start", false, true, true}, {"no end", true, false, true}, {"no panels", true, true, false}};
    for (const auto& row : cases)
    {
        SFindPath game;
        auto s = game.Point("S", 0.0f, 0.0f, row.start ? "Start" : "");
        auto e = game.Point("E", 100.0f, 0.0f, row.end ? "End" : "");
        s->LinkTo(e);
        if (!row.panels)
            game.m_Game->SetStampPanels(nullptr, nullptr);
        game.Launch();
        game.Start(0.0f, 0.0f);
        game.Move(60.0f, 0.0f);
        game.Move(100.0f, 0.0f);
        // Without panels nothing is drawn, but the route is traced all the same.
        EXPECT_EQ(JournalLines("actions OnFinished").size(), row.panels ? 0u : 1u) << row.name;
        if (row.panels)
        {
            EXPECT_EQ(game.Stamps(), 0u) << row.name;
            game.m_Game->InvokeSkip();
        }
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << row.name;
    }
}
} // namespace Tovra::Test

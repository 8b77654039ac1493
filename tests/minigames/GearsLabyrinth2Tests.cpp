// The second gears labyrinth: its segment graph and the gears' activation segments, the route search towards
// the pointer, the handle's travel and its goal, gears that turn with a handle, relink their spokes and drive
// each other, a saved game resumed mid-turn, a skip, damaged fields, and graphs that lose pieces in play.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <utility>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/GearsLabyrinth/GearsLabyrinth2.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CNonWideScene2D.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/SchemaAndProperty/IDropDownList.h"
#include "tests/minigames/GearsLabyrinthTestSupport.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// Runs the test's step inside the hierarchy's fast-forward pass, as an animation ending there would.
class CLabyrinthFastForwardProbe : public CHierarchyObject
{
    TV_RTTI_CLASS(CLabyrinthFastForwardProbe, CHierarchyObject)

public:
    // The step itself is the animation: the probe counts as animating exactly while a step is set,
    // and reports no time left, so it is due at once.
    bool IsAnimating(float& remaining) override
    {
        remaining = 0.0f;
        return static_cast<bool>(m_Step);
    }
    void FastForward() override
    {
        // The step is taken out of the member before it runs, so the probe already reads as idle
        // while its step executes and a nested pass cannot run it twice. A moved-from
        // std::function may hold anything, hence the explicit nullptr on the next line.
        std::function<void()> step = std::move(m_Step);
        m_Step = nullptr;
        if (step)
            step();
    }
    std::function<void()> m_Step;
};
TV_RTTI_IMPLEMENT(CLabyrinthFastForwardProbe, 0)
bool CLabyrinthFastForwardProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// What a connection scenario turns in the test: one float field.
class CLabyrinthScenarioTarget : public CHierarchyObject
{
    TV_RTTI_CLASS(CLabyrinthScenarioTarget, CHierarchyObject)

public:
    // Starts outside the 0 to 100 range that the scenario's keys write, so a field nobody touched
    // cannot be taken for one set to the first key's 0.
    float m_Level = -1.0f;
};
TV_RTTI_IMPLEMENT(CLabyrinthScenarioTarget, 0)
bool CLabyrinthScenarioTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Level", &CLabyrinthScenarioTarget::m_Level));
    return true;
}

namespace
{
using CLabyrinth2 = CGearsLabyrinthMinigame2;
using CGear2 = CGearsLabyrinthGear2;
// Radians in one degree. Gear angles are in radians, while the spoke test states its cases in
// degrees.
constexpr float kDegree2 = 3.1415927f / 180.0f;

bool IsFiniteLabyrinthPoint(const vec2& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// A labyrinth in a scene whose view is the scene itself, one handle, and path points added by the test.
struct SLabyrinth2
{
    // The members below are already built when this body runs, so the game and its handle exist.
    // The listening starts here, ahead of anything a test does to the game.
    SLabyrinth2()
    {
        h.Hear(m_Game, {"OnStart", "OnFinished"});
        m_Game->AddHandle(m_Handle);
    }

    // The point becomes a child of the game and is remembered in m_Points, which is what Launch
    // walks. A point made after Launch has therefore not had its load, and a test that adds one
    // must see to it itself.
    std::shared_ptr<CGLPathpoint2> Point(const std::string& name, float x, float y)
    {
        auto point = h.Make<CGLPathpoint2>(name, m_Game);
        point->SetPositionAbsolute(vec2{x, y});
        m_Points.push_back(point);
        return point;
    }
    std::shared_ptr<CGear2> Gear(const std::string& name, float x, float y)
    {
        auto gear = h.Make<CGear2>(name, m_Game);
        gear->SetPositionAbsolute(vec2{x, y});
        return gear;
    }
    // An activation record of the gear, from start to end.
    void Activate(const std::shared_ptr<CGear2>& gear, const std::shared_ptr<CGLPathpoint2>& start,
                  const std::shared_ptr<CGLPathpoint2>& end, float amount = 1.5707964f)
    {
        // The counter is shared with Connect, so record names stay unique across both kinds, for
        // instance "Activation Segments_1" and then "Connected Gears_2". The gear is the parent of
        // its records.
        auto record = h.Make<CGearsLabyrinthGear2ActivationSegment>(
            "Activation Segments_" + std::to_string(++m_Records), gear);
        record->Set(start, end, amount);
    }
    // Ties one gear to another with no scenario. A test that needs a scenario on the connection
    // builds the record by hand.
    void Connect(const std::shared_ptr<CGear2>& gear, const std::shared_ptr<CGear2>& driven, float multiplier)
    {
        auto connection =
            h.Make<CGearsLabyrinthGear2ConnectionData>("Connected Gears_" + std::to_string(++m_Records), gear);
        connection->Set(driven, nullptr, multiplier);
    }
    // Each point's load in creation order, then the launch.
    void Launch(const std::shared_ptr<CGLPathpoint2>& start, const std::shared_ptr<CGLPathpoint2>& goal)
    {
        // Links are mostly written on one side only, and it is the load that makes the other point
        // know of them. It has to come before the launch, which builds the segments from these
        // links.
        for (const auto& point : m_Points)
            point->OnLoad();
        m_Handle->SetPathpoints(start, goal);
        m_Game->LaunchGame();
        // Whatever the launch itself journalled is dropped, so the counts in the tests cover only
        // what happens after it.
        MinigameJournal().clear();
    }
    void Press(const vec2& at) { PressHandle(*m_Handle, at); }
    void Move(const vec2& to) { MoveHandle(*m_Handle, to); }
    void Release() { ReleaseHandle(*m_Handle, Where()); }
    // Time passes with no pointer event. That differs from DragFrames: a handle whose pointer
    // stays still keeps its old route, so a test must choose between the two on purpose.
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // The pointer held at the point, as a player's hand reports it: a move event every frame.
    void DragFrames(const vec2& to, int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
        {
            // The move comes before the update, so each frame steps towards a route worked out for
            // the handle's present place.
            Move(to);
            h->Update(seconds);
        }
    }
    vec2 Where() const { return m_Handle->GetPositionAbsolute(); }

    // The world comes first because the initializers below create their objects through it.
    // Members are destroyed in reverse order, so the pointers to those objects are let go before
    // the world is.
    SMinigameWorld h;
    std::shared_ptr<CNonWideScene2D> m_Scene = h.Make<CNonWideScene2D>("Scene");
    std::shared_ptr<CLabyrinth2> m_Game = h.Make<CLabyrinth2>("Labyrinth2", m_Scene);
    std::shared_ptr<CGearsLabyrinthHandle2> m_Handle = h.Make<CGearsLabyrinthHandle2>("Handle", m_Game);
    std::vector<std::shared_ptr<CGLPathpoint2>> m_Points;
    int m_Records = 0;
};

// A row of points 100 apart: P0 - P1 - ... along y = 100.
std::vector<std::shared_ptr<CGLPathpoint2>> PathRow(SLabyrinth2& lab, int count)
{
    // P0 stands at x = 100 and Pi at 100 + 100 * i, so P3 is at 400. Each link is given only from
    // the lower point to the higher one, which makes the lower point the first end of its segment.
    std::vector<std::shared_ptr<CGLPathpoint2>> points;
    for (int i = 0; i < count; ++i)
    {
        points.push_back(lab.Point("P" + std::to_string(i), 100.0f + 100.0f * static_cast<float>(i), 100.0f));
        if (i > 0)
            points[i - 1]->LinkTo(points[i]);
    }
    return points;
}
} // namespace

// ---- Path points and the graph ----------------------------------------------------------------------------

TEST(GearsLabyrinth2, PathpointsLinkBothWaysAndEditingReplacesOnlyThatPointsLinks)
{
    SLabyrinth2 lab;
    auto a = lab.Point("A", 0.0f, 0.0f);
    auto b = lab.Point("B", 100.0f, 0.0f);
    auto c = lab.Point("C", 200.0f, 0.0f);
    a->LinkTo(b);
    // Only A lists B. After the three loads B must list A too, and the duplicate add that follows
    // must find that link and leave the count at 1.
    a->OnLoad();
    b->OnLoad();
    c->OnLoad();
    EXPECT_TRUE(b->HasNeighbour(a.get())) << "listed on one side only";
    b->AddNextPathpoint(a);
    EXPECT_EQ(b->GetNeighbourCount(), 1u) << "added twice, kept once";
    b->RemoveNextPathpoint(c);
    EXPECT_EQ(b->GetNeighbourCount(), 1u) << "removing a link that is not there changes nothing";
    b->RemoveNextPathpoint(a);
    EXPECT_EQ(b->GetNeighbourCount(), 0u);

    // Imitates an edit in the property grid. The helper links to C, so its element 0 gives the
    // text form of a link to C. That text overwrites A's element 0, and OnPropertyChange then
    // tells A of the edit.
    const std::shared_ptr<CClassField> links = a->GetTypeInfo()->FindField("Next pathpoints");
    ASSERT_NE(links, nullptr);
    auto helper = lab.Point("Helper", 0.0f, 0.0f);
    helper->LinkTo(c);
    std::string text;
    ASSERT_TRUE(links->ElementToString(helper.get(), 0, text));
    ASSERT_TRUE(links->SetElementFromString(a.get(), 0, text.c_str(), 0));
    a->OnPropertyChange(links.get());
    ASSERT_EQ(a->GetNeighbourCount(), 1u);
    EXPECT_EQ(a->GetNextPathpoint(0), c);
    // Unlike a load, an edit is not mirrored: A now lists C, but C does not list A.
    EXPECT_FALSE(c->HasNeighbour(a.get()));
    EXPECT_FALSE(a->IsVisible()) << "in play a point is not drawn";
}

// Two segments are expected, A-B and B-C, although A and B list each other. Of the four records,
// the first two claim A-B from opposite ends, the third claims B-C from C, and the last names A-C,
// which no link joins and which can therefore only be reported.
TEST(GearsLabyrinth2, SegmentsAreOnePerPairAndTheActivationRecordsMarkThemWithTheirWarnings)
{
    SLabyrinth2 lab;
    auto a = lab.Point("A", 100.0f, 100.0f);
    auto b = lab.Point("B", 200.0f, 100.0f);
    auto c = lab.Point("C", 300.0f, 100.0f);
    a->LinkTo(b);
    b->LinkTo(a);
    b->LinkTo(c);
    auto first = lab.Gear("First", 500.0f, 500.0f);
    auto second = lab.Gear("Second", 600.0f, 500.0f);
    lab.Activate(first, a, b);
    lab.Activate(second, b, a);
    lab.Activate(second, c, b);
    lab.Activate(first, a, c);
    // The capture has to be in place before the launch, because the launch is what matches the
    // records to segments and writes the warnings.
    CCapturedLog log;
    lab.Launch(a, c);
    const auto& segments = lab.m_Game->GetSegments();
    ASSERT_EQ(segments.size(), 2u);
    // A was made first and lists B, so the segment runs from A to B. The record from B to A is
    // judged against that direction and comes out reversed.
    EXPECT_EQ(segments[0]->m_First.lock(), a);
    EXPECT_EQ(segments[0]->m_ActivatedGear.lock(), second) << "the gear processed later keeps the segment";
    EXPECT_TRUE(segments[0]->m_Reversed) << "a record from the second end";
    EXPECT_EQ(segments[1]->m_ActivatedGear.lock(), second);
    EXPECT_TRUE(segments[1]->m_Reversed);
    EXPECT_EQ(log.CountLine("Overriding activated gear for segment A, B"), 1);
    EXPECT_EQ(log.CountLine("Can not find activation segment for gear First"), 1);
    // The ends are given the other way round on purpose: B-A is the same segment as A-B, so the
    // call only logs and the list keeps its two entries.
    lab.m_Game->AddSegment(b, a);
    EXPECT_EQ(log.CountLine("Segment already exists, skipping add"), 1);
    EXPECT_EQ(segments.size(), 2u);
}

// The gear's two record lists are filled in the editor by picking a class for each new record: each list
// offers only its own record's class, so that a connection cannot be added where an activation belongs.
TEST(GearsLabyrinth2, TheGearsRecordListsOfferTheirRecordClassesInTheEditor)
{
    const struct
    {
        const char* m_Field;
        const char* m_Class;
    } lists[] = {{"Input Gear Data.Activation Segments", "CGearsLabyrinthGear2ActivationSegment"},
                 {"Input Gear Data.Connected Gears", "CGearsLabyrinthGear2ConnectionData"}};
    for (const auto& entry : lists)
    {
        const std::shared_ptr<CClassField> field =
            CGearsLabyrinthGear2::GetStaticTypeInfoPtr()->FindField(entry.m_Field);
        ASSERT_TRUE(field) << entry.m_Field;
        ASSERT_NE(field->GetDropDownFactory(), nullptr) << entry.m_Field;
        // The field holds a factory, not a list, hence the second pair of brackets, which calls
        // it.
        const std::shared_ptr<IDropDownList> list = field->GetDropDownFactory()();
        ASSERT_TRUE(list) << entry.m_Field;
        // Two entries: the "..." placeholder at index 0 and the single record class at index 1. A
        // third would mean that the list offers a class belonging elsewhere.
        ASSERT_EQ(list->GetItemCount(), 2) << entry.m_Field;
        EXPECT_EQ(list->GetItemValueText(0), "...") << entry.m_Field;
        EXPECT_EQ(list->GetItemValueText(1), entry.m_Class) << entry.m_Field;
    }
}

// ---- Route search -----------------------------------------------------------------------------------------

TEST(GearsLabyrinth2, EqualDistancesLeaveTheQueueInTheOrderTheyCameIn)
{
    // Both link orders are run, since a tie settled by name or position would satisfy one of them
    // by luck. The graph is a diamond: S to X, S to Y, X to T and Y to T are all about 141.4 long,
    // so only the queue order can decide.
    for (const bool xFirst : {true, false})
    {
        SLabyrinth2 lab;
        auto s = lab.Point("S", 100.0f, 200.0f);
        auto x = lab.Point("X", 200.0f, 100.0f);
        auto y = lab.Point("Y", 200.0f, 300.0f);
        auto t = lab.Point("T", 300.0f, 200.0f);
        auto u = lab.Point("U", 400.0f, 200.0f);
        s->LinkTo(xFirst ? x : y);
        s->LinkTo(xFirst ? y : x);
        x->LinkTo(t);
        y->LinkTo(t);
        t->LinkTo(u);
        lab.Launch(s, u);
        lab.m_Game->FindRoute(s, u, nullptr);
        const auto& route = lab.m_Game->GetRoute();
        // The start is not part of the route: from S to U it holds three points, the middle one of
        // the diamond, T and U.
        ASSERT_EQ(route.size(), 3u);
        EXPECT_EQ(route[0], xFirst ? x : y) << "the neighbour queued first is expanded first";
        EXPECT_EQ(route[1], t);
        EXPECT_EQ(route[2], u);
    }
}

// The points stand in a row, S, A, B, C, but C is created before B and is the one that lists it.
// That makes C the first end of the target segment, so a search heading for the first end would
// run through B to C instead of stopping at B.
TEST(GearsLabyrinth2, TheRouteStopsAtTheFirstEndOfTheTargetItReaches)
{
    SLabyrinth2 lab;
    auto s = lab.Point("S", 100.0f, 100.0f);
    auto a = lab.Point("A", 200.0f, 100.0f);
    auto c = lab.Point("C", 400.0f, 100.0f);
    auto b = lab.Point("B", 300.0f, 100.0f);
    s->LinkTo(a);
    c->LinkTo(b);
    a->LinkTo(b);
    lab.Launch(s, c);
    const std::shared_ptr<SGLSegment2> target = lab.m_Game->FindSegment(b.get(), c.get());
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->m_First.lock(), c) << "the target's first end lies behind it";
    lab.m_Game->FindRoute(s, c, target.get());
    EXPECT_EQ(lab.m_Game->GetRoute(), (std::vector<std::shared_ptr<CGLPathpoint2>>{a, b}));

    // A target next to the start, reached along itself: no route at all.
    lab.m_Game->ResetSearch();
    // The start S is itself an end of the segment S-A, so the target is reached before any step is
    // taken and the route stays empty.
    lab.m_Game->FindRoute(s, a, lab.m_Game->FindSegment(s.get(), a.get()).get());
    EXPECT_TRUE(lab.m_Game->GetRoute().empty());
    // An unreachable target: no route, no report.
    auto lone = lab.Point("Lone", 900.0f, 900.0f);
    // Lone was added after the launch and has no links, so the game is initialized again before it
    // is searched for. Failing to reach it is an ordinary outcome that must not be logged.
    lab.m_Game->InitializeGame();
    CCapturedLog log;
    lab.m_Game->FindRoute(s, lone, nullptr);
    EXPECT_TRUE(lab.m_Game->GetRoute().empty());
    EXPECT_EQ(log.Count("Gears labyrinth"), 0);
}

// The legs from S are 3e9 long and the legs to T about 4.24e9, both beyond the 2.147e9 or so that
// a signed 32-bit integer holds. A wrapped sum could turn negative and look cheap. With saturation
// the two ways tie, and Far1 wins because S links to it first.
TEST(GearsLabyrinth2, HugeDistancesSaturateInsteadOfWrappingAndTheRouteIsStillFound)
{
    SLabyrinth2 lab;
    auto s = lab.Point("S", 0.0f, 0.0f);
    auto far1 = lab.Point("Far1", 3.0e9f, 0.0f);
    auto far2 = lab.Point("Far2", -3.0e9f, 0.0f);
    auto t = lab.Point("T", 0.0f, 3.0e9f);
    s->LinkTo(far1);
    s->LinkTo(far2);
    far1->LinkTo(t);
    far2->LinkTo(t);
    lab.Launch(s, t);
    CCapturedLog log;
    lab.m_Game->FindRoute(s, t, nullptr);
    const auto& route = lab.m_Game->GetRoute();
    ASSERT_EQ(route.size(), 2u);
    EXPECT_EQ(route[0], far1) << "both ways cost the saturated most; the first queued wins";
    EXPECT_EQ(route[1], t);
    EXPECT_EQ(log.Count("Gears labyrinth"), 0);
}

// The handle stands at x = 350 on P2-P3, the middle one of five segments. That segment and its two
// neighbours count even at distance 0. The outer two begin at P1 and P4, each 150 away, and the
// limit is strict: 150 still gives 3 candidates, 151 gives 5, and 1000 finds no more because there
// are no more.
TEST(GearsLabyrinth2, TheCandidateSetReachesAsFarAsTheSearchDistanceAllows)
{
    struct
    {
        float distance;
        size_t candidates;
    } const cases[] = {{0.0f, 3u}, {150.0f, 3u}, {151.0f, 5u}, {1000.0f, 5u}};
    for (const auto& row : cases)
    {
        SLabyrinth2 lab;
        auto p = PathRow(lab, 6);
        lab.m_Game->SetSearchPathDistance(row.distance);
        lab.Launch(p[2], p[5]);
        // The handle is put in place directly, with no dragging, so its segment and its position
        // must be set as a matching pair: 350 lies on P2-P3.
        lab.m_Handle->SetSegment(lab.m_Game->FindSegment(p[2].get(), p[3].get()));
        lab.m_Handle->SetPositionAbsolute(vec2{350.0f, 100.0f});
        lab.m_Game->ResetSearch();
        lab.m_Game->UpdateRoute(*lab.m_Handle);
        EXPECT_EQ(lab.m_Game->GetCandidateCount(), row.candidates) << row.distance;
        EXPECT_TRUE(lab.m_Game->IsCandidate(lab.m_Handle->GetSegment().get()));
        EXPECT_EQ(lab.m_Game->GetTargetSegment(), lab.m_Handle->GetSegment()) << "the pointer is on its segment";
        EXPECT_TRUE(lab.m_Game->GetRoute().empty());
    }
}

// ---- Handle -----------------------------------------------------------------------------------------------

TEST(GearsLabyrinth2, ADraggedHandleTravelsTheRouteToItsGoalAndTheGameFinishes)
{
    SLabyrinth2 lab;
    auto p = PathRow(lab, 4);
    lab.h.HearLists(p[1], {"OnPathpointPassed"});
    lab.h.HearLists(p[2], {"OnPathpointPassed"});
    lab.Launch(p[0], p[3]);
    EXPECT_EQ(lab.Where(), p[0]->GetPositionAbsolute());
    EXPECT_EQ(lab.m_Handle->GetPrevPathpoint(), p[0]);
    lab.Press(lab.Where());
    // One move event only, and then 40 frames without another. The handle still gets as far as P2
    // on the route found at that moment, but the game is not finished until move events arrive
    // again.
    lab.Move(p[3]->GetPositionAbsolute());
    lab.Frames(40);
    EXPECT_EQ(lab.m_Handle->GetCurrentPathpoint(), p[2]) << "a still pointer keeps the route it had";
    EXPECT_FALSE(lab.m_Game->IsFinished());
    lab.DragFrames(p[3]->GetPositionAbsolute(), 10);
    EXPECT_EQ(lab.Where(), p[3]->GetPositionAbsolute());
    EXPECT_TRUE(lab.m_Game->IsFinished());
    EXPECT_FALSE(lab.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    // P1 and P2 are the only points listened to, and each is passed once on the way from P0 to P3.
    // A count above 2 would mean that the action repeats while the handle stays on a segment.
    EXPECT_EQ(JournalLines("actions OnPathpointPassed").size(), 2u) << "once per segment change";
    EXPECT_TRUE(lab.m_Handle->IsNoInput());
}

// The frames use different lengths to hit each case: 0.01 s at 1000 units a second is 10 units,
// from 100 to 110. The next 0.2 s would allow 200 more, to 310, but P1 at 200 is in the way, and
// what is left of the step is dropped there.
TEST(GearsLabyrinth2, AStepThatWouldOvershootStopsExactlyOnTheEndAndMakesItCurrent)
{
    SLabyrinth2 lab;
    auto p = PathRow(lab, 3);
    lab.m_Game->SetVelocity(1000.0f);
    lab.Launch(p[0], p[2]);
    lab.Press(lab.Where());
    lab.Move(vec2{290.0f, 100.0f});
    lab.Frames(1, 0.01f);
    EXPECT_NEAR(lab.Where().x, 110.0f, 1e-3f) << "1000 units a second for 0.01 s";
    lab.Frames(1, 0.2f);
    EXPECT_EQ(lab.Where(), p[1]->GetPositionAbsolute()) << "not 200 units on";
    EXPECT_EQ(lab.m_Handle->GetCurrentPathpoint(), p[1]);
    // A frame of zero length must neither move the handle nor upset it while it stands exactly on
    // a point.
    lab.Frames(1, 0.0f);
    EXPECT_EQ(lab.Where(), p[1]->GetPositionAbsolute()) << "no time, no move";
}

TEST(GearsLabyrinth2, TheVelocityIsMeasuredInViewUnits)
{
    for (const float zoom : {1.0f, 2.0f})
    {
        SLabyrinth2 lab;
        // Zoom 2 halves the view, so one scene unit covers two view units. At 100 view units a
        // second, 0.2 s is 20 view units: 20 scene units at zoom 1, ending at 120, and 10 at zoom
        // 2, ending at 110. The pointer at 180 is beyond both, so it does not limit the step.
        lab.m_Scene->SetViewSize(vec2{1024.0f / zoom, 768.0f / zoom});
        auto p = PathRow(lab, 3);
        lab.m_Game->SetVelocity(100.0f);
        lab.Launch(p[0], p[2]);
        lab.Press(lab.Where());
        lab.DragFrames(vec2{180.0f, 100.0f}, 1, 0.2f);
        EXPECT_NEAR(lab.Where().x, 100.0f + 20.0f / zoom, 1e-3f) << "20 view units at zoom " << zoom;
    }
}

TEST(GearsLabyrinth2, RequireManualFinishKeepsTheGameRunningAtTheGoal)
{
    SLabyrinth2 lab;
    auto p = PathRow(lab, 2);
    lab.m_Game->SetRequireManualFinish(true);
    lab.Launch(p[0], p[1]);
    lab.Press(lab.Where());
    lab.DragFrames(p[1]->GetPositionAbsolute(), 20);
    // The handle has truly arrived, so the game keeps running because of the setting and not
    // because the goal was missed. FinishGame then ends it by hand.
    EXPECT_EQ(lab.m_Handle->GetCurrentPathpoint(), p[1]);
    EXPECT_TRUE(lab.m_Game->IsRunning());
    EXPECT_FALSE(lab.m_Game->IsFinished());
    lab.m_Game->FinishGame();
    EXPECT_TRUE(lab.m_Game->IsFinished());
}

TEST(GearsLabyrinth2, AHandleThatWentAwayDoesNotKeepThePuzzleFromBeingSolved)
{
    SLabyrinth2 lab;
    auto p = PathRow(lab, 2);
    auto other = lab.h.Make<CGearsLabyrinthHandle2>("Other", lab.m_Game);
    // Start and goal are the same point, so this handle is solved from the outset and only the
    // main one has a way to go.
    other->SetPathpoints(p[0], p[0]);
    lab.m_Game->AddHandle(other);
    lab.Launch(p[0], p[1]);
    EXPECT_FALSE(lab.m_Game->IsFinished()) << "a handle starting on its goal alone does not finish";
    lab.h->DestroyObject(other);
    // The test's own pointer has to go as well, or it would keep the destroyed handle's memory
    // alive and hide a game that still looks at it.
    other.reset();
    lab.Press(lab.Where());
    lab.DragFrames(p[1]->GetPositionAbsolute(), 20);
    EXPECT_TRUE(lab.m_Game->IsFinished());
}

// ---- Gears ------------------------------------------------------------------------------------------------

TEST(GearsLabyrinth2, EnteringAnActivationSegmentStartsTheGearAtTheEndItCameFrom)
{
    struct
    {
        bool reversedRecord;
        bool atStart;
        float progress;
    } const cases[] = {{false, true, 0.0f}, {false, false, 1.0f}, {true, true, 1.0f}, {true, false, 0.0f}};
    // Progress is counted from the record's start, not from the segment's first end. With the
    // record P1 to P2 a handle at P1 starts the gear at 0, and with P2 to P1 the same handle
    // starts it at 1.
    for (const auto& row : cases)
    {
        SLabyrinth2 lab;
        auto p = PathRow(lab, 3);
        auto gear = lab.Gear("Gear", 500.0f, 500.0f);
        lab.h.HearLists(gear, {"On Rotate Start", "On Rotate End"});
        if (row.reversedRecord)
            lab.Activate(gear, p[2], p[1]);
        else
            lab.Activate(gear, p[1], p[2]);
        lab.Launch(p[0], p[2]);
        // The position goes first, because the segment change on the next line starts the rotation
        // and takes its progress from where the handle stands at that moment.
        lab.m_Handle->SetPositionAbsolute((row.atStart ? p[1] : p[2])->GetPositionAbsolute());
        lab.m_Handle->SetSegment(lab.m_Game->FindSegment(p[1].get(), p[2].get()));
        EXPECT_TRUE(gear->IsDuringRotation());
        EXPECT_EQ(gear->GetLastRotation(), row.progress) << row.reversedRecord << row.atStart;
        EXPECT_EQ(JournalLines("actions On Rotate Start").size(), 1u);
        // Moving to a segment that has no gear is what ends the rotation, and the end is
        // journalled once.
        lab.m_Handle->SetSegment(lab.m_Game->FindSegment(p[0].get(), p[1].get()));
        EXPECT_FALSE(gear->IsDuringRotation());
        EXPECT_EQ(JournalLines("actions On Rotate End").size(), 1u);
    }
}

TEST(GearsLabyrinth2, WhileTheHierarchyFastForwardsSegmentChangesTurnNoGear)
{
    SLabyrinth2 lab;
    auto p = PathRow(lab, 3);
    auto gear = lab.Gear("Gear", 500.0f, 500.0f);
    lab.Activate(gear, p[1], p[2]);
    lab.Launch(p[0], p[2]);
    auto probe = lab.h.Make<CLabyrinthFastForwardProbe>("Probe");
    // Guards against an empty success: were the probe never called, the gear would stand still for
    // the wrong reason and the expectations below would pass.
    bool ran = false;
    probe->m_Step = [&]
    {
        ran = true;
        lab.m_Handle->SetPositionAbsolute(vec2{250.0f, 100.0f});
        lab.m_Handle->SetSegment(lab.m_Game->FindSegment(p[1].get(), p[2].get()));
        lab.m_Handle->Update(0.1f);
    };
    lab.h->FastForward(reinterpret_cast<void*>(uintptr_t{8}));
    ASSERT_TRUE(ran);
    EXPECT_FALSE(gear->IsDuringRotation()) << "no rotation starts";
    EXPECT_EQ(gear->GetRotation(), 0.0f) << "and the drive step is skipped";
    // The handle is still on the activation segment, but its rotation was never started, so an
    // ordinary update must not begin turning the gear halfway along.
    lab.m_Handle->Update(0.1f);
    EXPECT_EQ(gear->GetRotation(), 0.0f) << "outside the pass, no phase runs for the segment it was given then";
}

// At 100 units a second each 0.1 s frame moves the handle 10 units. The 150 units from P0 to x =
// 250 take 15 of the 20 frames, and the spare ones show that a handle at rest neither turns the
// gear nor counts as a reversal.
TEST(GearsLabyrinth2, ADraggedHandleTurnsTheGearWithItsProgressAndAReversalIsToldOnce)
{
    SLabyrinth2 lab;
    auto p = PathRow(lab, 3);
    auto gear = lab.Gear("Gear", 500.0f, 500.0f);
    lab.h.HearLists(gear, {"On Rotate Dir Changed"});
    lab.Activate(gear, p[1], p[2], 2.0f);
    lab.m_Game->SetVelocity(100.0f);
    lab.Launch(p[0], p[2]);
    lab.Press(lab.Where());
    lab.DragFrames(vec2{250.0f, 100.0f}, 20, 0.1f);
    EXPECT_EQ(lab.Where(), (vec2{250.0f, 100.0f}));
    EXPECT_NEAR(gear->GetLastRotation(), 0.5f, 1e-5f);
    EXPECT_NEAR(gear->GetRotation(), 1.0f, 1e-5f) << "half of the segment's 2 radians";
    EXPECT_TRUE(JournalLines("actions On Rotate Dir Changed").empty());
    lab.DragFrames(vec2{220.0f, 100.0f}, 5, 0.1f);
    // x = 220 is progress 0.2 on the segment from 200 to 300, and 0.2 of 2 radians is 0.4. The way
    // back takes three frames, yet the reversal is told once.
    EXPECT_NEAR(gear->GetRotation(), 0.4f, 1e-4f);
    EXPECT_EQ(JournalLines("actions On Rotate Dir Changed").size(), 1u) << "once per reversal, not per frame";
    lab.DragFrames(vec2{270.0f, 100.0f}, 5, 0.1f);
    EXPECT_EQ(JournalLines("actions On Rotate Dir Changed").size(), 2u);
    // Back out at the end it entered: the gear stands where it started.
    lab.DragFrames(vec2{100.0f, 100.0f}, 30, 0.1f);
    EXPECT_EQ(lab.m_Handle->GetCurrentPathpoint(), p[0]);
    EXPECT_NEAR(gear->GetRotation(), 0.0f, 1e-4f);
    EXPECT_FALSE(gear->IsDuringRotation());
}

TEST(GearsLabyrinth2, SpokesLinkThePointsTheyPointAtWithinFiveDegrees)
{
    // The difference must be taken around the circle: 359 and 1 are 2 degrees apart and link,
    // while 1 and 355 are 6 apart and do not. 90 against 270 shows that a spoke points one way
    // only and does not link what lies behind the gear.
    struct
    {
        float spoke;
        float point;
        bool linked;
    } const cases[] = {{0.0f, 0.0f, true}, {0.0f, 4.0f, true}, {0.0f, 6.0f, false}, {359.0f, 1.0f, true},
                       {90.0f, 90.0f, true}, {90.0f, 270.0f, false}, {1.0f, 355.0f, false}};
    for (const auto& row : cases)
    {
        SLabyrinth2 lab;
        auto gear = lab.Gear("Gear", 500.0f, 500.0f);
        const float angle = row.point * kDegree2;
        // Angle 0 is straight up and grows clockwise, with y pointing down: 90 degrees gives (600,
        // 500) for a gear at (500, 500).
        auto point = lab.Point("Around", 500.0f + 100.0f * std::sin(angle), 500.0f - 100.0f * std::cos(angle));
        gear->SetPaths({row.spoke * kDegree2}, {point});
        // One point serves as both start and goal, since no travel is needed here: the launch
        // alone makes the centre and links the spokes.
        lab.Launch(point, point);
        std::shared_ptr<CGLPathpoint2> center = gear->GetCenterPathpoint();
        ASSERT_NE(center, nullptr);
        EXPECT_EQ(center->GetName(), "Gear_PathPoint");
        EXPECT_EQ(center->GetParent(), gear);
        EXPECT_FALSE(center->IsVisible());
        EXPECT_EQ(point->HasNeighbour(center.get()), row.linked) << row.spoke << " " << row.point;
        EXPECT_EQ(center->HasNeighbour(point.get()), row.linked);
        EXPECT_EQ(lab.m_Game->FindSegment(point.get(), center.get()) != nullptr, row.linked);
    }
    // A gear without connected points never gets a centre.
    SLabyrinth2 lab;
    auto bare = lab.Gear("Bare", 0.0f, 0.0f);
    bare->SetPaths({0.0f}, {});
    auto p = PathRow(lab, 2);
    lab.Launch(p[0], p[1]);
    EXPECT_EQ(bare->GetCenterPathpoint(), nullptr);
}

// The single spoke points at Up when the game starts, so Up is linked to the centre and Right is
// not. The gear is turned from a separate row of points, so cutting the spoke does not touch the
// handle's own way.
TEST(GearsLabyrinth2, ATurningGearCutsItsSpokesAndRelinksThePointsItFacesWhenItStops)
{
    SLabyrinth2 lab;
    auto p = PathRow(lab, 3);
    auto gear = lab.Gear("Gear", 500.0f, 500.0f);
    auto up = lab.Point("Up", 500.0f, 400.0f);
    auto right = lab.Point("Right", 600.0f, 500.0f);
    gear->SetPaths({0.0f}, {up, right});
    lab.Activate(gear, p[1], p[2], 1.5707964f);
    lab.Launch(p[0], p[2]);
    auto center = gear->GetCenterPathpoint();
    ASSERT_NE(center, nullptr);
    EXPECT_NE(lab.m_Game->FindSegment(up.get(), center.get()), nullptr);
    EXPECT_EQ(lab.m_Game->FindSegment(right.get(), center.get()), nullptr);
    lab.Press(lab.Where());
    // After these 0.8 s the handle must be past P1 but short of P2, over 100 and under 200 units
    // from its start, or the gear is not in mid-turn. The velocity is the game's default, so
    // changing that default can break this step.
    lab.DragFrames(p[2]->GetPositionAbsolute(), 8, 0.1f);
    EXPECT_TRUE(gear->IsDuringRotation());
    EXPECT_EQ(lab.m_Game->FindSegment(up.get(), center.get()), nullptr) << "cut while it turns";
    EXPECT_FALSE(up->HasNeighbour(center.get()));
    lab.DragFrames(p[2]->GetPositionAbsolute(), 20, 0.1f);
    EXPECT_EQ(lab.m_Handle->GetCurrentPathpoint(), p[2]);
    EXPECT_TRUE(lab.m_Game->IsFinished());
    EXPECT_NEAR(gear->GetRotation(), 1.5707964f, 1e-4f);
}

// The connections form a loop: First turns Second by -2, and Second turns First by 1. Were the
// drive passed round again, First's 0.5 would make -1.0 in Second and come back as another -1.0,
// leaving First at -0.5 instead of 0.5.
TEST(GearsLabyrinth2, TwoGearsConnectedToEachOtherTurnOnceAFrame)
{
    SLabyrinth2 lab;
    auto p = PathRow(lab, 3);
    auto first = lab.Gear("First", 500.0f, 500.0f);
    auto second = lab.Gear("Second", 700.0f, 500.0f);
    lab.Activate(first, p[1], p[2], 1.0f);
    lab.Connect(first, second, -2.0f);
    lab.Connect(second, first, 1.0f);
    lab.Launch(p[0], p[2]);
    lab.m_Handle->SetPositionAbsolute(p[1]->GetPositionAbsolute());
    lab.m_Handle->SetSegment(lab.m_Game->FindSegment(p[1].get(), p[2].get()));
    EXPECT_TRUE(second->IsDuringRotation()) << "the start is passed on";
    const std::shared_ptr<SGLSegment2> segment = lab.m_Handle->GetSegment();
    // The gear is driven by a direct call rather than by a game update, so the test clears the
    // marks itself before the first one.
    lab.m_Game->ClearGearMarks();
    first->SetRotationProgress(0.5f, *segment);
    EXPECT_NEAR(first->GetRotation(), 0.5f, 1e-6f);
    EXPECT_NEAR(second->GetRotation(), -1.0f, 1e-6f) << "turned once, by its multiplier";
    // Connected gears follow the change and not the total: from 0.5 to 0.75 is 0.25, which times
    // -2 takes Second from -1.0 to -1.5.
    first->SetRotationProgress(0.75f, *segment);
    EXPECT_NEAR(first->GetRotation(), 0.75f, 1e-6f);
    EXPECT_NEAR(second->GetRotation(), -1.5f, 1e-6f);
    lab.m_Handle->SetSegment(lab.m_Game->FindSegment(p[0].get(), p[1].get()));
    EXPECT_FALSE(second->IsDuringRotation()) << "the end is passed on";
}

TEST(GearsLabyrinth2, AConnectionScenarioOfNoKnownLengthMeasuresItselfBeforeItFollowsTheGear)
{
    SLabyrinth2 lab;
    auto p = PathRow(lab, 3);
    auto gear = lab.Gear("Gear", 500.0f, 500.0f);
    lab.Activate(gear, p[1], p[2]);
    auto target = lab.h.Make<CLabyrinthScenarioTarget>("Lid");
    auto scenario = lab.h.Make<CScenario>("LidTurn");
    auto track = lab.h.Make<CTrack>("Level", scenario);
    track->SetTarget(target->GetGuid());
    track->SetProperty("Level", "");
    // Two keys make the level run from 0 at time 0 to 100 at time 2, so the level reads as a
    // percentage of the scenario.
    for (const auto& [time, level] : {std::pair<const char*, const char*>{"0", "0"}, {"2", "100"}})
    {
        auto key = lab.h.Make<CKeyFloat>(std::string("Key") + time, track);
        EditFieldText(*key, "Time Offset", time);
        EditFieldText(*key, "Position", level);
    }
    // The premise of the test: if the duration were already known here, the measuring would not be
    // exercised at all.
    ASSERT_EQ(scenario->GetDuration(), 0.0f) << "not measured yet";
    // Made by hand because the Connect helper always passes a null scenario. Here it is the driven
    // gear that is null, so the connection moves the scenario alone.
    auto connection = lab.h.Make<CGearsLabyrinthGear2ConnectionData>("Connected Gears_1", gear);
    connection->Set(nullptr, scenario, 1.0f);
    lab.Launch(p[0], p[2]);
    lab.m_Handle->SetPositionAbsolute(p[1]->GetPositionAbsolute());
    lab.m_Handle->SetSegment(lab.m_Game->FindSegment(p[1].get(), p[2].get()));
    lab.m_Game->ClearGearMarks();
    gear->SetRotationProgress(0.5f, *lab.m_Handle->GetSegment());
    EXPECT_EQ(scenario->GetDuration(), 2.0f);
    // Progress 0.5 of the 2 s scenario is time 1, halfway between the keys, which gives 50. The
    // gear's own angle, half of a quarter turn, plays no part in it.
    EXPECT_NEAR(target->m_Level, 50.0f, 1e-3f) << "half the gear's progress, half the scenario";
    lab.m_Game->ClearGearMarks();
    gear->SetRotationProgress(1.0f, *lab.m_Handle->GetSegment());
    EXPECT_NEAR(target->m_Level, 100.0f, 1e-3f);
}

// At 20 units a second the 25 frames of 0.1 s carry the handle 50 units at most, half of P1-P2.
// The gear is therefore still turning at the end, and the count depends on the sound length and
// not on the rotation stopping.
TEST(GearsLabyrinth2, TheRotationSoundRepeatsAtMostOncePerSoundLengthAndADamagedLengthCountsAsOneSecond)
{
    for (const float length : {0.5f, std::numeric_limits<float>::quiet_NaN()})
    {
        SLabyrinth2 lab;
        auto p = PathRow(lab, 3);
        auto gear = lab.Gear("Gear", 500.0f, 500.0f);
        gear->SetRotationSound("gear.wav", length);
        lab.Activate(gear, p[1], p[2]);
        lab.m_Game->SetVelocity(20.0f);
        lab.Launch(p[0], p[2]);
        lab.m_Handle->SetPositionAbsolute(p[1]->GetPositionAbsolute());
        lab.Press(lab.Where());
        lab.DragFrames(p[2]->GetPositionAbsolute(), 25, 0.1f);
        // A NaN never compares equal, not even to itself, so the damaged case is told apart with
        // isnan.
        const size_t expected = std::isnan(length) ? 2u : 4u;
        EXPECT_EQ(JournalLines("sound gear.wav").size(), expected) << length;
    }
}

TEST(GearsLabyrinth2, WhileEditedAGearDrawsItsRimAndSpokesAndMakesNoCentre)
{
    for (const bool edited : {true, false})
    {
        SMinigameHierarchy h(edited);
        auto renderer = std::make_shared<CLineRenderer>();
        CSceneServiceScope<std::shared_ptr<IGfxRenderer>> scope(SceneServices().m_Renderer, renderer);
        auto gear = h.Make<CGear2>("Gear");
        auto point = h.Make<CGLPathpoint2>("Around");
        // Width 20 gives the rim its radius of 10, and the centred pivot makes the position (100,
        // 100) the middle of the wheel. The coordinates expected below rest on both.
        gear->SetWidth(20.0f);
        gear->SetPivotInCenter(true);
        gear->SetPosition(vec2{100.0f, 100.0f});
        point->SetPosition(vec2{100.0f, 50.0f});
        gear->SetPaths({0.0f, 1.5707964f}, {point});
        // Drops anything drawn during setup, so that the count covers this one refresh.
        renderer->m_Lines.clear();
        gear->RefreshRenderState();
        if (!edited)
        {
            EXPECT_TRUE(renderer->m_Lines.empty());
            continue;
        }
        EXPECT_EQ(gear->GetCenterPathpoint(), nullptr) << "an edited gear makes no centre";
        // A rim of radius 10 in chords of 1 radian, 0 to 6, then the two spokes.
        ASSERT_EQ(renderer->m_Lines.size(), 9u);
        EXPECT_EQ(renderer->m_Lines[0].value, (color{0.0f, 0.0f, 1.0f, 1.0f}));
        EXPECT_NEAR(renderer->m_Lines[0].from.x, 100.0f, 1e-3f);
        EXPECT_NEAR(renderer->m_Lines[0].from.y, 90.0f, 1e-3f) << "angle 0 is straight up";
        EXPECT_EQ(renderer->m_Lines[7].value, (color{0.0f, 1.0f, 0.0f, 1.0f}));
        // The second spoke's angle is a quarter turn, so its tip lies at (100 + 10, 100).
        EXPECT_NEAR(renderer->m_Lines[8].to.x, 110.0f, 1e-3f) << "a quarter turn points right";
        EXPECT_NEAR(renderer->m_Lines[8].to.y, 100.0f, 1e-3f);
    }
}

// ---- Saved games, skips, damaged fields, lost pieces --------------------------------------------------------

TEST(GearsLabyrinth2, AReloadMidTurnPutsTheHandleAtTheMidpointAndTheGearAtHalfItsTurn)
{
    std::string saved;
    {
        SLabyrinth2 lab;
        auto b = lab.Point("B", 200.0f, 100.0f);
        auto c = lab.Point("C", 300.0f, 100.0f);
        auto a = lab.Point("A", 100.0f, 100.0f);
        b->LinkTo(c);
        a->LinkTo(b);
        auto gear = lab.Gear("Gear", 500.0f, 500.0f);
        lab.Activate(gear, b, c, 2.0f);
        lab.m_Handle->SetPositionAbsolute(b->GetPositionAbsolute());
        lab.Launch(b, c);
        lab.Press(lab.Where());
        // Starting from B at 200, the handle must reach exactly 230 in 0.2 s: progress 0.3, times
        // 2 radians, is the 0.6 checked below. Anything other than 0.5 will do, as the reload has
        // to be seen to change it.
        lab.DragFrames(vec2{230.0f, 100.0f}, 4);
        ASSERT_TRUE(gear->IsDuringRotation());
        ASSERT_NEAR(gear->GetRotation(), 0.6f, 1e-4f);
        lab.Release();
        // The text is all that leaves this block. The first world is destroyed before the second
        // is loaded, so nothing can be carried over through shared objects.
        saved = SavedText(lab.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    SMinigameWorld& loaded = *world;
    auto game = FindObjectNamed<CLabyrinth2>(*loaded.m_Hierarchy, "Labyrinth2");
    auto handle = FindObjectNamed<CGearsLabyrinthHandle2>(*loaded.m_Hierarchy, "Handle");
    auto gear = FindObjectNamed<CGear2>(*loaded.m_Hierarchy, "Gear");
    ASSERT_TRUE(game && handle && gear);
    EXPECT_TRUE(game->IsInitializedMG());
    EXPECT_TRUE(gear->IsDuringRotation());
    // The rotation is already known to be under way before this call, but the handle's place is
    // checked only after it: 250 is the middle of B-C, and the gear goes from its saved 0.6 to
    // half of 2 radians, 1.0.
    game->EnterLocation();
    EXPECT_EQ(handle->GetPositionAbsolute(), (vec2{250.0f, 100.0f}));
    EXPECT_NEAR(gear->GetLastRotation(), 0.5f, 1e-6f);
    EXPECT_NEAR(gear->GetRotation(), 1.0f, 1e-4f) << "the saved turn moved on to half the segment's";
    EXPECT_EQ(handle->GetCurrentPathpoint()->GetName(), "B");
    // Played on to the finish.
    PressHandle(*handle, handle->GetPositionAbsolute());
    for (int i = 0; i < 20; ++i)
    {
        MoveHandle(*handle, vec2{300.0f, 100.0f});
        loaded->Update(0.05f);
    }
    EXPECT_TRUE(game->IsFinished());
}

TEST(GearsLabyrinth2, ASkipPutsTheHandlesOnTheirGoalsAndTheMarkedGearsOnTheirSkipRotation)
{
    SLabyrinth2 lab;
    auto p = PathRow(lab, 3);
    auto marked = lab.Gear("Marked", 500.0f, 500.0f);
    marked->SetSkipRotation(true, 2.5f);
    marked->SetRotation(0.3f);
    auto plain = lab.Gear("Plain", 700.0f, 500.0f);
    // The flag is off but a rotation is still given, so a skip that ignored the flag would show up
    // as 1.0 in place of 0.2.
    plain->SetSkipRotation(false, 1.0f);
    plain->SetRotation(0.2f);
    lab.Launch(p[0], p[2]);
    lab.m_Game->InvokeSkip();
    // A skip moves the handle without walking it there: the position is P2's while the current
    // path point is still P0, so code that runs after a skip must not expect the two to agree.
    EXPECT_EQ(lab.Where(), p[2]->GetPositionAbsolute());
    EXPECT_EQ(lab.m_Handle->GetCurrentPathpoint(), p[0]) << "its path point is left as it was";
    EXPECT_TRUE(lab.m_Handle->IsNoInput());
    EXPECT_EQ(marked->GetRotation(), 2.5f);
    EXPECT_FALSE(marked->IsDuringRotation());
    EXPECT_EQ(plain->GetRotation(), 0.2f);
    EXPECT_TRUE(lab.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    CCapturedLog log;
    lab.m_Game->ResetGame();
    EXPECT_TRUE(log.Has("Reset function not implemented"));
}

TEST(GearsLabyrinth2, DamagedSpeedsAndDistancesStillLetTheHandleReachItsGoal)
{
    struct
    {
        const char* field;
        const char* text;
    } const cases[] = {{"Velocity", "nan"},       {"Velocity", "-1"},  {"Velocity", "0"},
                       {"Velocity", "1e30"},      {"Velocity", "inf"}, {"Search Path Distance", "nan"},
                       {"Search Path Distance", "-1"}, {"Search Path Distance", "inf"},
                       {"Search Path Distance", "1e30"}};
    for (const auto& row : cases)
    {
        SLabyrinth2 lab;
        auto p = PathRow(lab, 4);
        // The value is written as field text, the way a damaged file would bring it in, and before
        // the launch, so the game runs with it from its first frame.
        EditFieldText(*lab.m_Game, row.field, row.text);
        lab.Launch(p[0], p[3]);
        lab.Press(lab.Where());
        // Allows 60 frames of 0.05 s, 3 s for the 300 units to P3, and looks at the position after
        // every frame, since a NaN may appear on the way and not only at the end.
        for (int i = 0; i < 60 && !lab.m_Game->IsFinished(); ++i)
        {
            lab.DragFrames(p[3]->GetPositionAbsolute(), 1);
            ASSERT_TRUE(IsFiniteLabyrinthPoint(lab.Where())) << row.field << " " << row.text;
        }
        EXPECT_TRUE(lab.m_Game->IsFinished()) << row.field << " " << row.text;
        // What the game reports as its velocity must be usable whatever the field was given,
        // including zero, a negative number and infinity.
        EXPECT_TRUE(std::isfinite(lab.m_Game->GetVelocity()) && lab.m_Game->GetVelocity() > 0.0f);
    }
}

TEST(GearsLabyrinth2, GearsPointsAndCoincidentEndsRemovedOrBrokenInPlayLeaveEveryPositionFinite)
{
    SLabyrinth2 lab;
    auto p = PathRow(lab, 4);
    // Twin lies exactly on P1, so the segment between them has no length. Projecting a position
    // onto it would divide by zero, which is why its progress is expected to be a plain 0.
    auto twin = lab.Point("Twin", 200.0f, 100.0f);
    p[1]->LinkTo(twin);
    p[1]->LinkTo(p[1]);
    auto gear = lab.Gear("Gear", 500.0f, 500.0f);
    auto up = lab.Point("Up", 500.0f, 400.0f);
    gear->SetPaths({0.0f}, {up});
    lab.Activate(gear, p[1], p[2]);
    lab.Launch(p[0], p[3]);
    const std::shared_ptr<SGLSegment2> degenerate = lab.m_Game->FindSegment(p[1].get(), twin.get());
    ASSERT_NE(degenerate, nullptr);
    EXPECT_EQ(lab.m_Game->GetSegmentProgress(vec2{260.0f, 170.0f}, *degenerate), 0.0f);
    EXPECT_EQ(lab.m_Game->FindSegment(p[1].get(), p[1].get()), nullptr) << "a self link is no segment";
    lab.Press(lab.Where());
    // The pointer is first held off the path, at y = 130 close to P1 and its twin, so the route
    // search has to deal with the zero-length segment. The second drag takes the handle onto P1-P2
    // and starts the gear.
    lab.DragFrames(vec2{210.0f, 130.0f}, 10);
    lab.DragFrames(vec2{260.0f, 100.0f}, 5);
    EXPECT_TRUE(gear->IsDuringRotation());
    lab.h->DestroyObject(gear);
    // The gear goes in mid-rotation, and the test lets go of it too, so the frames that follow run
    // without the gear that the handle's segment was turning.
    gear.reset();
    lab.Frames(5);
    // Here p and m_Points still hold P2, so the object outlives its removal from the hierarchy,
    // and an expired pointer cannot be what tells the game that it is gone. The handle was last
    // dragged onto the segment that ends there.
    lab.h->DestroyObject(p[2]);
    lab.DragFrames(p[3]->GetPositionAbsolute(), 30);
    EXPECT_TRUE(IsFiniteLabyrinthPoint(lab.Where()));
    EXPECT_FALSE(lab.m_Game->IsFinished()) << "the way to the goal went with P2";
    // P1 is the other end of that segment, so now both of its ends are gone. Where the handle
    // stops is left open: its position only has to stay finite.
    lab.h->DestroyObject(p[1]);
    lab.Frames(10);
    EXPECT_TRUE(IsFiniteLabyrinthPoint(lab.Where()));
}
} // namespace Tovra::Test

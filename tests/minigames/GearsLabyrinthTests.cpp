// The first gears labyrinth: path points linked both ways on load and drawn only while edited, gears that turn
// in steps, block, unblock and redirect, handles that follow the pointer along the graph with their speed
// limit and coast, the choice of the next segment, a saved game, a skip, and gears or points that go away.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/GearsLabyrinth/GearsLabyrinth.h"
#include "core/Source/Objects/CNonWideScene2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "tests/minigames/GearsLabyrinthTestSupport.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// Notes the rotation its gear shows when its event fires: "rotation <degrees>".
class CGearAngleProbe : public CActionLogic
{
    TV_RTTI_CLASS(CGearAngleProbe, CActionLogic)

protected:
    bool DoFireAction() override
    {
        if (auto* gear = dynamic_cast<CHierarchyObject2D*>(GetParentPtr()))
            MinigameJournal().push_back("rotation " + std::to_string(std::lround(gear->GetRotation() * 180.0 / M_PI)));
        return true;
    }
};
TV_RTTI_IMPLEMENT(CGearAngleProbe, 0)
bool CGearAngleProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
using CLabyrinth = CGearsLabyrinthMinigame;
constexpr float kLabyrinthHalfPi = 1.5707964f;

float HandleDistance(const vec2& a, const vec2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A labyrinth in a scene whose view is the scene itself, one handle, and path points added by the test.
struct SGearsLabyrinth
{
    SGearsLabyrinth()
    {
        h.Hear(m_Game, {"OnStart", "OnFinished"});
        m_Game->SetHandle(0, m_Handle);
    }

    std::shared_ptr<CGLPathpoint> Point(const std::string& name, float x, float y)
    {
        auto point = h.Make<CGLPathpoint>(name, m_Game);
        point->SetPositionAbsolute(vec2{x, y});
        m_Points.push_back(point);
        return point;
    }
    std::shared_ptr<CGearsLabyrinthGear> Gear(const std::string& name)
    {
        return h.Make<CGearsLabyrinthGear>(name, m_Game);
    }
    // Each point's load in creation order, then the launch with the handle on the start point.
    void Launch(const std::shared_ptr<CGLPathpoint>& start)
    {
        for (const auto& point : m_Points)
            point->OnLoad();
        m_Game->SetStartPathpoint(0, start);
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Press(const vec2& at) { PressHandle(*m_Handle, at); }
    void Move(const vec2& to) { MoveHandle(*m_Handle, to); }
    void Release(const vec2& at) { ReleaseHandle(*m_Handle, at); }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    vec2 Where() const { return m_Handle->GetPositionAbsolute(); }

    SMinigameWorld h;
    std::shared_ptr<CNonWideScene2D> m_Scene = h.Make<CNonWideScene2D>("Scene");
    std::shared_ptr<CLabyrinth> m_Game = h.Make<CLabyrinth>("Labyrinth", m_Scene);
    std::shared_ptr<CGearsLabyrinthHandle> m_Handle = h.Make<CGearsLabyrinthHandle>("Handle", m_Game);
    std::vector<std::shared_ptr<CGLPathpoint>> m_Points;
};

// A gear with its three points in a row and the middle one linked to both.
struct SLabyrinthGear
{
    SLabyrinthGear()
    {
        m_Gear->SetPathpoints(m_P1, m_P2, m_P3);
        h.HearLists(m_Gear, {"On Angle 0", "On Angle 90", "On Angle 180", "On Angle 270", "On Angle 45 135 225 315",
                             "On RotateLeft90 Start", "On RotateRight90 Start"});
    }
    void Frames(int count, float seconds)
    {
        for (int i = 0; i < count; ++i)
            m_Gear->Update(seconds);
    }

    SMinigameWorld h;
    std::shared_ptr<CGearsLabyrinthGear> m_Gear = h.Make<CGearsLabyrinthGear>("Gear");
    std::shared_ptr<CGLPathpoint> m_P1 = h.Make<CGLPathpoint>("P1");
    std::shared_ptr<CGLPathpoint> m_P2 = h.Make<CGLPathpoint>("P2");
    std::shared_ptr<CGLPathpoint> m_P3 = h.Make<CGLPathpoint>("P3");
};
} // namespace

// ---- Path points ------------------------------------------------------------------------------------------

TEST(GearsLabyrinth, PathpointsLinkBothWaysOnLoadAndEachPairGivesOneSegment)
{
    std::string saved;
    {
        SGearsLabyrinth lab;
        auto a = lab.Point("A", 0.0f, 0.0f);
        auto b = lab.Point("B", 100.0f, 0.0f);
        auto c = lab.Point("C", 0.0f, 100.0f);
        auto d = lab.Point("D", 100.0f, 100.0f);
        a->LinkTo(b);
        c->LinkTo(d);
        d->LinkTo(c);
        saved = SavedText(lab.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    SMinigameWorld& loaded = *world;
    auto a = FindObjectNamed<CGLPathpoint>(*loaded.m_Hierarchy, "A");
    auto b = FindObjectNamed<CGLPathpoint>(*loaded.m_Hierarchy, "B");
    auto c = FindObjectNamed<CGLPathpoint>(*loaded.m_Hierarchy, "C");
    auto d = FindObjectNamed<CGLPathpoint>(*loaded.m_Hierarchy, "D");
    ASSERT_TRUE(a && b && c && d);
    ASSERT_EQ(a->GetNeighbourCount(), 1u);
    EXPECT_EQ(a->GetNextPathpoint(0), b);
    ASSERT_EQ(b->GetNeighbourCount(), 1u) << "a link listed on one side only";
    EXPECT_EQ(b->GetNextPathpoint(0), a);
    EXPECT_EQ(c->GetNeighbourCount(), 1u);
    ASSERT_EQ(d->GetNeighbourCount(), 2u) << "the later point holds the earlier twice";
    EXPECT_EQ(d->GetNextPathpoint(0), c);
    EXPECT_EQ(d->GetNextPathpoint(1), c);
    EXPECT_EQ(a->GetNextPathpoint(1), nullptr);

    auto game = FindObjectNamed<CLabyrinth>(*loaded.m_Hierarchy, "Labyrinth");
    ASSERT_NE(game, nullptr);
    game->LaunchGame();
    ASSERT_EQ(game->GetSegments().size(), 2u);
    EXPECT_EQ(game->GetSegments()[0]->m_First.lock(), a) << "oriented from the point collected first";
    EXPECT_EQ(game->GetSegments()[1]->m_First.lock(), c);
    EXPECT_FALSE(a->IsVisible()) << "in play a point is not drawn";
}

TEST(GearsLabyrinth, EditingTheLinksRebuildsOnlyThatPointsNeighbours)
{
    SGearsLabyrinth lab;
    auto a = lab.Point("A", 0.0f, 0.0f);
    auto b = lab.Point("B", 100.0f, 0.0f);
    auto c = lab.Point("C", 0.0f, 100.0f);
    auto helper = lab.Point("Helper", 0.0f, 0.0f);
    a->LinkTo(b);
    helper->LinkTo(c);
    a->OnLoad();
    b->OnLoad();
    c->OnLoad();
    // The editor writes the entry's text, then tells the point of the changed list.
    const std::shared_ptr<CClassField> links = a->GetTypeInfo()->FindField("Next pathpoints");
    ASSERT_NE(links, nullptr);
    std::string text;
    ASSERT_TRUE(links->ElementToString(helper.get(), 0, text));
    ASSERT_TRUE(links->SetElementFromString(a.get(), 0, text.c_str(), 0));
    a->OnPropertyChange(links.get());
    ASSERT_EQ(a->GetNeighbourCount(), 1u);
    EXPECT_EQ(a->GetNextPathpoint(0), c);
    EXPECT_EQ(b->GetNeighbourCount(), 1u) << "B keeps its link back";
    EXPECT_EQ(b->GetNextPathpoint(0), a);
    EXPECT_EQ(c->GetNeighbourCount(), 0u) << "no link back is added by an edit";
}

TEST(GearsLabyrinth, WhileEditedAPointIsAWhiteMarkerWithWhiteLinesAndInPlayNothing)
{
    for (const bool edited : {true, false})
    {
        SMinigameHierarchy h(edited);
        auto renderer = std::make_shared<CLineRenderer>();
        CSceneServiceScope<std::shared_ptr<IGfxRenderer>> scope(SceneServices().m_Renderer, renderer);
        auto a = h.Make<CGLPathpoint>("A");
        auto b = h.Make<CGLPathpoint>("B");
        a->SetPosition(vec2{10.0f, 20.0f});
        b->SetPosition(vec2{110.0f, 20.0f});
        a->SetTexture("");
        a->SetWidth(3.0f);
        a->LinkTo(b);
        a->OnLoad();
        a->Update(0.1f);
        if (edited)
        {
            EXPECT_EQ(a->GetTextureName(), "_whitetex.png");
            EXPECT_EQ(a->GetWidth(), 10.0f);
            EXPECT_EQ(a->GetHeight(), 10.0f);
            EXPECT_TRUE(a->IsPivotInCenter());
            EXPECT_TRUE(a->IsVisible());
            ASSERT_EQ(renderer->m_Lines.size(), 1u);
            EXPECT_EQ(renderer->m_Lines[0].from, a->GetPositionAbsolute());
            EXPECT_EQ(renderer->m_Lines[0].to, b->GetPositionAbsolute());
            EXPECT_EQ(renderer->m_Lines[0].value, (color{1.0f, 1.0f, 1.0f, 1.0f}));
        }
        else
        {
            EXPECT_FALSE(a->IsVisible());
            EXPECT_TRUE(renderer->m_Lines.empty());
        }
    }
}

TEST(GearsLabyrinth, BlockAndUnblockAreReflectedAndLogged)
{
    SMinigameHierarchy h;
    auto point = h.Make<CGLPathpoint>("Door");
    EXPECT_NE(point->GetTypeInfo()->FindFunction("Block"), nullptr);
    EXPECT_NE(point->GetTypeInfo()->FindFunction("Unblock"), nullptr);
    CCapturedLog log;
    point->Block();
    EXPECT_TRUE(point->IsBlocked());
    point->Unblock();
    EXPECT_FALSE(point->IsBlocked());
    EXPECT_TRUE(log.HasLine("LAB: Block Door"));
    EXPECT_TRUE(log.HasLine("LAB: Unblock Door"));
}

// ---- Gears ------------------------------------------------------------------------------------------------

TEST(GearsLabyrinth, AGearTurnsItsSettingAndFiresTheEventOfTheNewAngle)
{
    struct
    {
        int32_t start;
        void (CGearsLabyrinthGear::*turn)();
        int32_t setting;
        float radians;
        const char* event;
    } const cases[] = {
        {270, &CGearsLabyrinthGear::RotateRight90, 0, kLabyrinthHalfPi, "actions On Angle 0"},
        {0, &CGearsLabyrinthGear::RotateLeft45, 315, -kLabyrinthHalfPi / 2.0f, "actions On Angle 45 135 225 315"},
        {90, &CGearsLabyrinthGear::RotateLeft90, 0, -kLabyrinthHalfPi, "actions On Angle 0"},
        {135, &CGearsLabyrinthGear::RotateRight45, 180, kLabyrinthHalfPi / 2.0f, "actions On Angle 180"},
        {10, &CGearsLabyrinthGear::RotateRight90, 100, kLabyrinthHalfPi, nullptr},
    };
    for (const auto& row : cases)
    {
        SLabyrinthGear gear;
        gear.m_Gear->SetCurrentSetting(row.start);
        (gear.m_Gear.get()->*row.turn)();
        EXPECT_EQ(gear.m_Gear->GetCurrentSetting(), row.setting) << row.start;
        gear.Frames(11, 0.05f);
        EXPECT_FALSE(gear.m_Gear->IsRotating());
        EXPECT_NEAR(gear.m_Gear->GetRotation(), row.radians, 1e-5f) << row.start;
        const std::vector<std::string> angles = JournalLines("actions On Angle");
        if (row.event == nullptr)
            EXPECT_TRUE(angles.empty()) << "no angle event for a setting off the 45-degree steps";
        else
            EXPECT_EQ(angles, std::vector<std::string>{row.event}) << row.start;
    }
}

TEST(GearsLabyrinth, ATurnLastsHalfASecondLinearlyAndIgnoresRequestsWhileItRuns)
{
    SLabyrinthGear gear;
    gear.m_Gear->RotateRight90();
    EXPECT_EQ(JournalLines("actions On Rotate"), std::vector<std::string>{"actions On RotateRight90 Start"});
    gear.Frames(1, 0.125f);
    EXPECT_NEAR(gear.m_Gear->GetRotation(), kLabyrinthHalfPi / 4.0f, 1e-5f);
    gear.m_Gear->RotateLeft90();
    gear.m_Gear->RotateRight45();
    EXPECT_EQ(gear.m_Gear->GetCurrentSetting(), 90) << "a request during a turn changes nothing";
    gear.Frames(1, 0.25f);
    EXPECT_NEAR(gear.m_Gear->GetRotation(), kLabyrinthHalfPi * 0.75f, 1e-5f);
    float remaining = 0.0f;
    EXPECT_TRUE(gear.m_Gear->IsAnimating(remaining));
    EXPECT_NEAR(remaining, 0.125f, 1e-5f);
    gear.Frames(1, 0.125f);
    EXPECT_TRUE(gear.m_Gear->IsRotating()) << "exactly 0.5 s is still the last frame of the turn";
    EXPECT_NEAR(gear.m_Gear->GetRotation(), kLabyrinthHalfPi, 1e-5f);
    gear.Frames(1, 0.01f);
    EXPECT_FALSE(gear.m_Gear->IsRotating());
    EXPECT_NEAR(gear.m_Gear->GetRotation(), kLabyrinthHalfPi, 1e-5f);
    EXPECT_EQ(JournalLines("actions On RotateLeft90"), std::vector<std::string>{});
}

TEST(GearsLabyrinth, AChangedDirectionTurnsTheNextRequestTheOtherWayOnce)
{
    SLabyrinthGear gear;
    CCapturedLog log;
    EXPECT_NE(gear.m_Gear->GetTypeInfo()->FindFunction("ChangeDirectionOfNextRotation"), nullptr);
    gear.m_Gear->ChangeDirectionOfNextRotation();
    gear.m_Gear->RotateLeft90();
    EXPECT_TRUE(log.HasLine("LAB: RotateLeft90 Gear"));
    EXPECT_TRUE(log.HasLine("LAB: RotateRight90 Gear"));
    gear.Frames(11, 0.05f);
    EXPECT_NEAR(gear.m_Gear->GetRotation(), kLabyrinthHalfPi, 1e-5f);
    EXPECT_EQ(gear.m_Gear->GetCurrentSetting(), 90);
    gear.m_Gear->RotateLeft90();
    gear.Frames(11, 0.05f);
    EXPECT_NEAR(gear.m_Gear->GetRotation(), 0.0f, 1e-5f) << "the change is used up";
}

TEST(GearsLabyrinth, AHandlePassingAGearIsSentOnAndThePointsOpenAfterTheTurn)
{
    SLabyrinthGear gear;
    CCapturedLog log;
    EXPECT_EQ(gear.m_Gear->CheckPath(gear.m_P1, gear.m_P2), gear.m_P3);
    EXPECT_TRUE(gear.m_P1->IsBlocked());
    EXPECT_TRUE(gear.m_P2->IsBlocked());
    EXPECT_TRUE(gear.m_Gear->IsRotating());
    EXPECT_EQ(gear.m_Gear->GetCurrentSetting(), 90) << "a right turn";
    EXPECT_TRUE(log.HasLine("LAB: CheckPath 1 block P1 and P2"));
    gear.Frames(11, 0.05f);
    EXPECT_TRUE(gear.m_P1->IsBlocked()) << "the point it came from stays shut";
    EXPECT_FALSE(gear.m_P2->IsBlocked());
    EXPECT_FALSE(gear.m_P3->IsBlocked());
    EXPECT_TRUE(log.HasLine("LAB: CheckSolution 2 unblock P3 and P2"));

    // Leaving the middle towards P3 while no turn runs opens P1 and P2 at once.
    gear.m_P2->Block();
    EXPECT_EQ(gear.m_Gear->CheckPath(gear.m_P2, gear.m_P3), nullptr);
    EXPECT_FALSE(gear.m_P1->IsBlocked());
    EXPECT_FALSE(gear.m_P2->IsBlocked());
    EXPECT_TRUE(log.HasLine("LAB: CheckPath 3 unblock P1 and P2"));

    // The mirror: from P3 to the middle turns left and sends the handle to P1.
    EXPECT_EQ(gear.m_Gear->CheckPath(gear.m_P3, gear.m_P2), gear.m_P1);
    EXPECT_EQ(gear.m_Gear->GetCurrentSetting(), 0);
    EXPECT_EQ(gear.m_Gear->CheckPath(nullptr, gear.m_P2), nullptr);

    // Without automatic unblocking the points stay shut for content to open.
    SLabyrinthGear shut;
    shut.m_Gear->SetUnblockAutomatically(false);
    shut.m_Gear->CheckPath(shut.m_P1, shut.m_P2);
    shut.Frames(11, 0.05f);
    EXPECT_TRUE(shut.m_P2->IsBlocked());
    EXPECT_TRUE(shut.m_P3->IsBlocked() == false);
}

TEST(GearsLabyrinth, FastForwardFiresTheAngleEventBeforeTheFinalAngleAndThenOpensTheBlockedPoint)
{
    for (const bool fastForward : {true, false})
    {
        SLabyrinthGear gear;
        auto door = gear.h.Make<CGLPathpoint>("Door");
        gear.m_Gear->SetPathpointToBlock(door);
        gear.h.Make<CGearAngleProbe>("On Angle 90_Probe", gear.m_Gear);
        CCapturedLog log;
        gear.m_Gear->RotateRight90();
        EXPECT_TRUE(door->IsBlocked());
        gear.Frames(1, 0.25f);
        MinigameJournal().clear();
        if (fastForward)
            gear.m_Gear->FastForward();
        else
            gear.Frames(6, 0.05f);
        EXPECT_NEAR(gear.m_Gear->GetRotation(), kLabyrinthHalfPi, 1e-5f);
        EXPECT_FALSE(door->IsBlocked());
        const std::vector<std::string> lines = log.Lines();
        const auto unblock = std::find(lines.begin(), lines.end(), "LAB: Unblock Door");
        const auto check = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& line) { return line.rfind("LAB: CheckSolution", 0) == 0; });
        ASSERT_NE(unblock, lines.end());
        ASSERT_NE(check, lines.end());
        if (fastForward)
        {
            EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions On Angle 90", "rotation 45"}));
            EXPECT_LT(check, unblock);
        }
        else
        {
            EXPECT_EQ(MinigameJournal().size(), 2u);
            EXPECT_LT(unblock, check) << "the normal end opens the point first";
        }
    }
}

// ---- The labyrinth ----------------------------------------------------------------------------------------

TEST(GearsLabyrinth, TheFirstLaunchPutsTheHandleOnItsStartWhichIsAlsoItsCurrentAndPreviousPoint)
{
    SGearsLabyrinth lab;
    auto a = lab.Point("A", 100.0f, 100.0f);
    auto b = lab.Point("B", 300.0f, 100.0f);
    a->LinkTo(b);
    lab.Launch(a);
    EXPECT_EQ(lab.Where(), (vec2{100.0f, 100.0f}));
    EXPECT_EQ(lab.m_Handle->GetRestPoint(), (vec2{100.0f, 100.0f}));
    EXPECT_EQ(lab.m_Game->GetCurrentPathpoint(0), a);
    EXPECT_EQ(lab.m_Game->GetPreviousPathpoint(0), a);
    EXPECT_TRUE(lab.m_Game->IsInitializedMG());
    ASSERT_NE(lab.m_Game->GetCurrentSegment(0), nullptr);
    EXPECT_EQ(lab.m_Game->GetCurrentSegment(0)->m_Second.lock(), b);
    // A handle that was never dragged does not slide, whatever time passes.
    lab.Frames(40);
    EXPECT_EQ(lab.Where(), (vec2{100.0f, 100.0f}));
    EXPECT_FALSE(lab.m_Game->IsFinished());
}

TEST(GearsLabyrinth, AFarPointerNeverDrivesTheHandleFasterThanTheLimitAndAReleasedHandleCoastsTwoSeconds)
{
    SGearsLabyrinth lab;
    auto a = lab.Point("A", 0.0f, 100.0f);
    auto b = lab.Point("B", 3000.0f, 100.0f);
    a->LinkTo(b);
    lab.Launch(a);
    lab.Press(lab.Where());
    lab.Move(vec2{2500.0f, 100.0f});
    const float dt = 0.05f;
    const float limit = 200.0f * (20.0f / 21.0f) * (20.0f / 21.0f);
    float fastest = 0.0f;
    for (int i = 0; i < 40; ++i)
    {
        const vec2 before = lab.Where();
        lab.Frames(1, dt);
        fastest = std::max(fastest, HandleDistance(before, lab.Where()) / dt);
    }
    EXPECT_LE(fastest, limit + 0.01f);
    EXPECT_GT(fastest, limit - 1.0f) << "the limit is reached";
    lab.Release(vec2{2500.0f, 100.0f});
    std::vector<float> steps;
    for (int i = 0; i < 50; ++i)
    {
        const vec2 before = lab.Where();
        lab.Frames(1, dt);
        steps.push_back(HandleDistance(before, lab.Where()));
    }
    EXPECT_GT(steps[0], 0.0f) << "it coasts";
    EXPECT_LT(steps[10], steps[0]) << "and slows";
    for (size_t i = 40; i < steps.size(); ++i)
        EXPECT_EQ(steps[i], 0.0f) << "stopped two seconds after the release, frame " << i;
}

TEST(GearsLabyrinth, TheSpeedLimitIsMeasuredInViewUnits)
{
    SGearsLabyrinth lab;
    lab.m_Scene->SetViewSize(vec2{512.0f, 384.0f});
    auto a = lab.Point("A", 0.0f, 100.0f);
    auto b = lab.Point("B", 3000.0f, 100.0f);
    a->LinkTo(b);
    lab.Launch(a);
    lab.Press(lab.Where());
    lab.Move(vec2{2500.0f, 100.0f});
    float fastest = 0.0f;
    for (int i = 0; i < 40; ++i)
    {
        const vec2 before = lab.Where();
        lab.Frames(1, 0.05f);
        fastest = std::max(fastest, HandleDistance(before, lab.Where()) / 0.05f);
    }
    const float limit = 200.0f * (20.0f / 21.0f) * (20.0f / 21.0f);
    EXPECT_NEAR(fastest, limit / 2.0f, 1.0f) << "the view shows the scene twice as large";
}

TEST(GearsLabyrinth, ADeadEndFiresItsEventOnEveryFrameTheHandleIsPulledPastIt)
{
    SGearsLabyrinth lab;
    auto a = lab.Point("A", 100.0f, 100.0f);
    auto b = lab.Point("B", 140.0f, 100.0f);
    a->LinkTo(b);
    lab.h.HearLists(b, {"OnPathpointPassed"});
    lab.Launch(a);
    lab.Press(lab.Where());
    lab.Move(vec2{400.0f, 100.0f});
    lab.Frames(30);
    ASSERT_EQ(lab.Where(), (vec2{140.0f, 100.0f}));
    EXPECT_EQ(lab.m_Game->GetCurrentPathpoint(0), b);
    EXPECT_EQ(lab.m_Game->GetPreviousPathpoint(0), a);
    MinigameJournal().clear();
    for (int i = 0; i < 5; ++i)
    {
        lab.Frames(1);
        EXPECT_EQ(JournalLines("actions OnPathpointPassed").size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(lab.m_Game->GetSpeed(0), 0.0f);
        EXPECT_EQ(lab.Where(), (vec2{140.0f, 100.0f}));
    }
}

TEST(GearsLabyrinth, AtAPointTheHandleTakesTheSegmentNearestThePointerAndAHalfwayTieReachesTheSecondEnd)
{
    SGearsLabyrinth lab;
    auto a = lab.Point("A", 100.0f, 100.0f);
    auto b = lab.Point("B", 200.0f, 100.0f);
    auto c = lab.Point("C", 300.0f, 100.0f);
    auto d = lab.Point("D", 200.0f, 200.0f);
    a->LinkTo(b);
    b->LinkTo(c);
    b->LinkTo(d);
    lab.Launch(a);
    CCapturedLog log;
    lab.Press(lab.Where());
    lab.Move(vec2{210.0f, 400.0f});
    lab.Frames(60);
    EXPECT_TRUE(log.HasLine("LAB: current B 0 prev A 0"));
    ASSERT_NE(lab.m_Game->GetCurrentSegment(0), nullptr);
    EXPECT_EQ(lab.m_Game->GetCurrentSegment(0)->m_Second.lock(), d) << "the way down, nearest the pointer";
    EXPECT_NEAR(lab.Where().x, 200.0f, 1e-3f);
    EXPECT_GT(lab.Where().y, 150.0f);

    // Exactly half-way along a segment the second end counts as reached.
    SGearsLabyrinth tie;
    auto e = tie.Point("E", 0.0f, 0.0f);
    auto f = tie.Point("F", 100.0f, 0.0f);
    e->LinkTo(f);
    tie.Launch(e);
    tie.m_Handle->SetPositionAbsolute(vec2{50.0f, 0.0f});
    tie.m_Game->SwitchToBestSegment(0);
    EXPECT_EQ(tie.m_Game->GetCurrentPathpoint(0), f);
    EXPECT_EQ(tie.m_Game->GetPreviousPathpoint(0), e);
}

TEST(GearsLabyrinth, ABlockedPointStopsTheHandleAndABlockedSegmentAtASpecialPointPinsIt)
{
    SGearsLabyrinth lab;
    auto a = lab.Point("A", 100.0f, 100.0f);
    auto b = lab.Point("B", 200.0f, 100.0f);
    auto c = lab.Point("C", 300.0f, 100.0f);
    a->LinkTo(b);
    b->LinkTo(c);
    b->Block();
    lab.Launch(a);
    lab.Press(lab.Where());
    lab.Move(vec2{300.0f, 100.0f});
    lab.Frames(40);
    EXPECT_EQ(lab.Where(), (vec2{200.0f, 100.0f}));
    EXPECT_EQ(lab.m_Game->GetCurrentPathpoint(0), a) << "a blocked point is never reached";

    a->SetSpecial(true);
    lab.Release(vec2{300.0f, 100.0f});
    lab.Frames(60);
    EXPECT_EQ(lab.Where(), (vec2{100.0f, 100.0f})) << "pinned to the special end, also after the drag";
}

TEST(GearsLabyrinth, AHandlePassingAGearFliesOnToItsOtherPointWhileTheGearTurns)
{
    SGearsLabyrinth lab;
    auto p1 = lab.Point("P1", 100.0f, 100.0f);
    auto p2 = lab.Point("P2", 200.0f, 100.0f);
    auto p3 = lab.Point("P3", 300.0f, 200.0f);
    p1->LinkTo(p2);
    p2->LinkTo(p3);
    auto gear = lab.Gear("Gear");
    gear->SetPathpoints(p1, p2, p3);
    lab.Launch(p1);
    lab.Press(lab.Where());
    lab.Move(vec2{320.0f, 220.0f});
    for (int i = 0; i < 40 && !lab.m_Handle->IsFlying(); ++i)
        lab.Frames(1, 0.02f);
    ASSERT_TRUE(lab.m_Handle->IsFlying());
    EXPECT_TRUE(gear->IsRotating());
    EXPECT_TRUE(p1->IsBlocked());
    lab.Frames(10, 0.02f);
    EXPECT_EQ(lab.m_Game->GetCurrentPathpoint(0), p2) << "in flight the handle passes no point";
    EXPECT_TRUE(p1->IsBlocked());

    // Landed on P3 and pulled on, the handle leaves the gear, which opens the way back once the turn is over.
    for (int i = 0; i < 40 && lab.m_Handle->IsFlying(); ++i)
        lab.Frames(1, 0.02f);
    lab.Frames(2, 0.02f);
    EXPECT_EQ(lab.Where(), (vec2{300.0f, 200.0f}));
    EXPECT_EQ(lab.m_Game->GetCurrentPathpoint(0), p3);
    EXPECT_EQ(lab.m_Game->GetPreviousPathpoint(0), p2);
    EXPECT_NEAR(gear->GetRotation(), kLabyrinthHalfPi, 1e-5f);
    EXPECT_FALSE(p1->IsBlocked());
    EXPECT_FALSE(p2->IsBlocked());
    EXPECT_FALSE(p3->IsBlocked());
}

TEST(GearsLabyrinth, ASavedGameResumesOnTheCurrentPointsAndKeepsThePreviousOnes)
{
    std::string saved;
    {
        SGearsLabyrinth lab;
        auto a = lab.Point("A", 100.0f, 100.0f);
        auto b = lab.Point("B", 140.0f, 100.0f);
        auto c = lab.Point("C", 180.0f, 100.0f);
        a->LinkTo(b);
        b->LinkTo(c);
        lab.Launch(a);
        lab.Press(lab.Where());
        lab.Move(vec2{180.0f, 100.0f});
        lab.Frames(12);
        ASSERT_EQ(lab.m_Game->GetCurrentPathpoint(0), b);
        lab.Release(lab.Where());
        lab.m_Handle->SetPositionAbsolute(vec2{150.0f, 100.0f});
        saved = SavedText(lab.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    SMinigameWorld& loaded = *world;
    auto game = FindObjectNamed<CLabyrinth>(*loaded.m_Hierarchy, "Labyrinth");
    auto handle = FindObjectNamed<CGearsLabyrinthHandle>(*loaded.m_Hierarchy, "Handle");
    auto a = FindObjectNamed<CGLPathpoint>(*loaded.m_Hierarchy, "A");
    auto b = FindObjectNamed<CGLPathpoint>(*loaded.m_Hierarchy, "B");
    ASSERT_TRUE(game && handle && a && b);
    EXPECT_TRUE(game->IsInitializedMG());
    EXPECT_TRUE(game->IsRunning()) << "the run came back with the save";
    game->EnterLocation();
    EXPECT_EQ(handle->GetPositionAbsolute(), (vec2{140.0f, 100.0f})) << "on the current point, not the start";
    EXPECT_EQ(game->GetCurrentPathpoint(0), b);
    EXPECT_EQ(game->GetPreviousPathpoint(0), a);
    EXPECT_EQ(game->GetSpeed(0), 0.0f);
}

TEST(GearsLabyrinth, ASkipPutsTheHandlesOnTheirSkipPointsTurnsTheMarkedGearsAndFinishes)
{
    SGearsLabyrinth lab;
    auto a = lab.Point("A", 100.0f, 100.0f);
    auto b = lab.Point("B", 300.0f, 100.0f);
    a->LinkTo(b);
    lab.m_Handle->SetSkipPathpoint(b);
    auto marked = lab.Gear("Marked");
    marked->SetSkipRotation(true, 270);
    marked->RotateRight90();
    auto plain = lab.Gear("Plain");
    plain->SetRotation(0.25f);
    plain->SetSkipRotation(false, 90);
    lab.m_Game->SetHandle(1, nullptr);
    lab.Launch(a);
    lab.m_Game->InvokeSkip();
    EXPECT_EQ(lab.Where(), (vec2{300.0f, 100.0f}));
    EXPECT_FALSE(marked->IsRotating());
    EXPECT_NEAR(marked->GetRotation(), 270.0f * 3.1415927f / 180.0f, 1e-5f);
    EXPECT_EQ(marked->GetCurrentSetting(), 90) << "the setting is left as it was";
    EXPECT_EQ(plain->GetRotation(), 0.25f);
    EXPECT_TRUE(lab.m_Game->IsFinished());
    EXPECT_TRUE(lab.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    lab.Frames(10);
    EXPECT_EQ(lab.Where(), (vec2{300.0f, 100.0f})) << "a finished labyrinth moves nothing";
    CCapturedLog log;
    lab.m_Game->ResetGame();
    EXPECT_TRUE(log.Has("Reset function not implemented"));
}

TEST(GearsLabyrinth, CoincidentEndsAndGearsOrPointsRemovedInPlayLeaveEveryPositionFinite)
{
    SGearsLabyrinth lab;
    auto a = lab.Point("A", 100.0f, 100.0f);
    auto same = lab.Point("Same", 100.0f, 100.0f);
    auto b = lab.Point("B", 200.0f, 100.0f);
    auto c = lab.Point("C", 300.0f, 100.0f);
    a->LinkTo(same);
    a->LinkTo(b);
    b->LinkTo(c);
    auto gear = lab.Gear("Gear");
    gear->SetPathpoints(b, c, nullptr);
    lab.Launch(a);
    const CLabyrinth::SSegment& degenerate = *lab.m_Game->GetSegments()[0];
    EXPECT_EQ(lab.m_Game->ProjectOnSegment(vec2{150.0f, 170.0f}, degenerate), 0.0f);
    EXPECT_EQ(ClosestPointOnSegment(vec2{150.0f, 170.0f}, vec2{1.0f, 2.0f}, vec2{1.0f, 2.0f}), (vec2{1.0f, 2.0f}));
    lab.Press(lab.Where());
    lab.Move(vec2{100.0f, 300.0f});
    lab.Frames(20);
    EXPECT_TRUE(std::isfinite(lab.Where().x) && std::isfinite(lab.Where().y));
    lab.Move(vec2{400.0f, 100.0f});
    lab.Frames(5);
    lab.h->DestroyObject(gear);
    lab.h->DestroyObject(c);
    gear.reset();
    lab.Frames(60);
    EXPECT_TRUE(std::isfinite(lab.Where().x) && std::isfinite(lab.Where().y));
    EXPECT_LE(lab.Where().x, 200.0f + 1e-3f) << "the way on went with C";
    lab.h->DestroyObject(b);
    lab.Frames(20);
    EXPECT_TRUE(std::isfinite(lab.Where().x) && std::isfinite(lab.Where().y));
}
} // namespace Tovra::Test

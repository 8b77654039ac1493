// The light beams: the box's finish, re-evaluation, blocked clicks and re-trace on entering; the skip; where a
// traced beam ends (border, corner, touched and parallel edges, its own source, ties); the plain beam, the beam
// root and the pool; reflection by the walls' flags, corners, two chains on one mirror, the depth limit and a
// turned mirror's events; clicks and the highlight; the targets' colour mixing and rules, their correctness and
// hit-state events; damaged rotations, sizes and edges of no length.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/Beams/BeamsMinigame.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test::BeamsCases
{
namespace
{
// Rotations are in radians. As y grows downwards, a positive rotation turns clockwise on the
// screen: pi/2 points down and -pi/4 up to the right.
constexpr float kPi = 3.14159265f;
// Room for the rounding of sines and cosines over distances of a few hundred units.
constexpr float kNear = 0.01f;
const color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const color kYellow{1.0f, 1.0f, 0.0f, 1.0f};
const color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
const color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The Text overloads spell out values for the failure messages.
std::string Text(const color& c)
{
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " + std::to_string(c.a);
}

std::string Text(const vec2& v)
{
    return std::to_string(v.x) + " " + std::to_string(v.y);
}

// A target of a class of its own: it hears its events but takes no part in the solution.
class CBeamsMGTargetForTests : public CBeamsMGTarget
{
    TV_RTTI_CLASS(CBeamsMGTargetForTests, CBeamsMGTarget)
};
TV_RTTI_IMPLEMENT(CBeamsMGTargetForTests, 0)
bool CBeamsMGTargetForTests::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A list field as a document writes it, its entries between bars.
void SetList(CRttiClass& object, const std::string& field, const std::string& text)
{
    // The assertion leaves only this helper when the field is missing; the calling test goes on
    // with the list unset.
    const std::shared_ptr<CClassField> record = object.GetTypeInfo()->FindField(field);
    ASSERT_TRUE(record) << field;
    EXPECT_TRUE(record->SetFromString(&object, text.c_str(), 0)) << field;
}

// A journal line names the event and not the object that fired it, so a count is clear only when a
// test hears that event on a single object.
size_t Count(const std::string& line)
{
    return JournalLines(line).size();
}

// A box of 400 x 300 at the scene's origin under a minigame that knows it. Pieces stand directly in the box,
// their position their upper left corner; a source's beam starts at its position. Sources are of no size
// unless asked, so that a beam coming back passes them.
struct SBeams
{
    SBeams()
    {
        h.Hear(m_Game, {"OnStart", "OnFinished"});
        m_Box->SetWidth(400.0f);
        m_Box->SetHeight(300.0f);
        // The game finds its box through this GUID, given as text; being the box's parent is not
        // what the fixture relies on.
        EditFieldText(*m_Game, "Bounding Box", GuidToString(m_Box->GetGuid()));
    }

    template <class T>
    std::shared_ptr<T> Piece(const std::string& name, vec2 at, vec2 size, float rotation = 0.0f)
    {
        // Pieces have to be made before Start() or TraceAlone(), since that is when the box
        // collects them. The rotation turns a piece about its upper left corner unless the test
        // moves the pivot.
        std::shared_ptr<T> piece = h.Make<T>(name, m_Box);
        piece->SetPosition(at);
        piece->SetWidth(size.x);
        piece->SetHeight(size.y);
        piece->SetRotation(rotation);
        return piece;
    }
    std::shared_ptr<CBeamsMGSource> Source(const std::string& name, vec2 at, float rotation = 0.0f)
    {
        // With no size, the source has no edges of any length that a returning beam could meet.
        return Piece<CBeamsMGSource>(name, at, vec2{0.0f, 0.0f}, rotation);
    }
    // A turning piece: clicks turn it by the step, the skip gives it the correct rotation.
    template <class T>
    std::shared_ptr<T> Turning(const std::string& name, vec2 at, vec2 size, float step, float correct)
    {
        // The piece starts at rotation 0; "correct" is applied by the skip alone, so a test that
        // wants a wrong start turns the piece itself.
        std::shared_ptr<T> piece = Piece<T>(name, at, size);
        EditFieldText(*piece, "Can be rotated", "1");
        EditFieldText(*piece, "Rotation angle", std::to_string(step));
        EditFieldText(*piece, "Correct Rotation", std::to_string(correct));
        return piece;
    }
    // The box collects its pieces and the minigame starts: beams traced.
    void Start()
    {
        // The order matters: the box must know its pieces before the launch traces them, and a box
        // without targets is already solved by that launch.
        m_Box->EnterLocation();
        m_Game->LaunchGame();
    }
    // Traced without a running minigame: the box of a scene that is no minigame's.
    void TraceAlone()
    {
        // Collecting comes first, as the trace works on the collected pieces. The trace is forced
        // here because no minigame is running; the tests with a running one pass false.
        m_Box->CollectElements();
        m_Box->UpdateBeams(true);
    }
    // A target out of every beam's way that wants red light: the minigame runs on.
    std::shared_ptr<CBeamsMGTarget> Unmet()
    {
        // The target stands in the lower right corner, away from the beams at y = 90 to 110.
        // Without an unmet target the game would finish at its start, and clicks would then do
        // nothing.
        auto target = Piece<CBeamsMGTarget>("Unmet", vec2{380.0f, 280.0f}, vec2{10.0f, 10.0f});
        SetList(*target, "Required beam colors", "1:0:0:1");
        return target;
    }
    // Beams stand in the order they were traced: a lone source's beam is 0 and its first
    // reflection 1. at() throws on a missing beam, where an index would read past the end.
    std::shared_ptr<CBeamsMGBeam> Beam(size_t index) const { return m_Box->GetActiveBeams().at(index); }

    // Must stay first, as the game and the box are made through it, and the box after the game
    // that is its parent.
    SMinigameWorld h;
    std::shared_ptr<CBeamsMinigame> m_Game = h.Make<CBeamsMinigame>("Beams");
    std::shared_ptr<CBeamsMGBoundingBox> m_Box = h.Make<CBeamsMGBoundingBox>("Box", m_Game);
};

void ExpectAt(const vec2& actual, const vec2& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, kNear) << what << ": " << Text(actual);
    EXPECT_NEAR(actual.y, expected.y, kNear) << what << ": " << Text(actual);
}

void ExpectColor(const color& actual, const color& expected, const std::string& what)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what << ": " << Text(actual);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what << ": " << Text(actual);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what << ": " << Text(actual);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what << ": " << Text(actual);
}
} // namespace

// ---- The minigame and its box ----------------------------------------------------------------------------------

TEST(Beams, ABoxWithoutTargetsFinishesAtItsStart)
{
    SBeams game;
    game.Source("Lamp", vec2{50.0f, 100.0f});
    game.Start();
    // With no target left to satisfy, the first evaluation already counts as solved, and it is no
    // skip.
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_FALSE(game.m_Game->WasSkipped());
    EXPECT_EQ(Count("actions OnFinished"), 1u);
    // Finishing does not put the light out: the lamp's beam stays in place.
    EXPECT_TRUE(game.m_Box->AreBeamsActive());
    ASSERT_EQ(game.m_Box->GetActiveBeams().size(), 1u);
}

TEST(Beams, TracingAgainEmitsNothingNewButEvaluatesTheTargetsAgain)
{
    SBeams game;
    game.Source("Lamp", vec2{50.0f, 100.0f});
    // The target covers y = 50 to 70 and the beam runs at y = 100, so it stays unlit. An unlit
    // target with requirements fires OnIncorrectHitStart at each evaluation, which makes the event
    // a counter of evaluations.
    auto target = game.Piece<CBeamsMGTarget>("Target", vec2{300.0f, 50.0f}, vec2{20.0f, 20.0f});
    SetList(*target, "Required beam colors", "1:0:0:1");
    game.h.HearLists(target, {"OnIncorrectHitStart"});
    game.Start();
    EXPECT_EQ(Count("actions OnIncorrectHitStart"), 1u);
    // The source already has its beam and keeps it, so neither the active nor the created count
    // moves; the targets are still judged a second time.
    game.m_Box->UpdateBeams(false);
    EXPECT_EQ(game.m_Box->GetActiveBeams().size(), 1u);
    EXPECT_EQ(game.m_Box->GetCreatedBeamCount(), 1u);
    EXPECT_EQ(Count("actions OnIncorrectHitStart"), 2u);
    EXPECT_FALSE(game.m_Game->IsFinished());
}

TEST(Beams, AfterTheFinishClicksAndUnforcedCallsDoNothingAndEnteringTracesAgain)
{
    SBeams game;
    auto lamp = game.Source("Lamp", vec2{50.0f, 100.0f});
    // The mirror covers y = 50 to 150 and sends the beam at y = 100 straight back: two beams in
    // all. There is no target, so the game is finished as soon as it starts.
    auto mirror = game.Turning<CBeamsMGMirror>("Mirror", vec2{200.0f, 50.0f}, vec2{20.0f, 100.0f}, kPi / 4.0f, 0.0f);
    game.Start();
    ASSERT_TRUE(game.m_Game->IsFinished());
    const size_t traced = game.m_Box->GetActiveBeams().size();
    ASSERT_EQ(traced, 2u);

    // The step is pi/4, so a click that was still taken would show in the rotation.
    mirror->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(mirror->GetRotation(), 0.0f);
    // The false marks the call as unforced, which the finished game refuses; both beams stay.
    game.m_Box->ClearBeams(false);
    EXPECT_EQ(game.m_Box->GetActiveBeams().size(), traced);

    game.m_Box->LeaveLocation();
    EXPECT_TRUE(game.m_Box->GetActiveBeams().empty());
    EXPECT_TRUE(game.m_Box->GetFreeBeams().empty()) << "the pool is given up with the location";
    // Leaving takes the beams but not this flag, and entering again brings back the same two
    // beams.
    EXPECT_TRUE(game.m_Box->AreBeamsActive());
    EXPECT_TRUE(lamp->GetOutgoingBeams().empty());
    game.m_Box->EnterLocation();
    EXPECT_EQ(game.m_Box->GetActiveBeams().size(), traced);
    // Tracing again on entering must not finish the game a second time.
    EXPECT_EQ(Count("actions OnFinished"), 1u);
}

TEST(Beams, TheSkipClearsTurnsEveryPieceTracesAndFinishesOnce)
{
    SBeams game;
    auto lamp = game.Source("Lamp", vec2{50.0f, 100.0f});
    // Turned an eighth off, the mirror sends the light up and away; at its correct rotation back onto the
    // target behind the lamp.
    auto mirror = game.Turning<CBeamsMGMirror>("Mirror", vec2{200.0f, 90.0f}, vec2{10.0f, 20.0f}, kPi / 4.0f, 0.0f);
    // The lamp's beam now meets the edge at x = 0 at (190, 100): the edge runs from the corner
    // (200, 90) down to the left, 10 across for 10 down.
    mirror->SetRotation(kPi / 4.0f);
    // Covers x = 20 to 30 around the beam's height, behind the lamp at x = 50, so that only light
    // coming back can reach it.
    auto target = game.Piece<CBeamsMGTarget>("Target", vec2{20.0f, 95.0f}, vec2{10.0f, 10.0f});
    SetList(*target, "Required beam colors", "1:1:1:1");
    game.h.HearLists(mirror, {"OnStartHit", "OnEndHit"});
    game.Start();
    ASSERT_FALSE(game.m_Game->IsFinished());
    ASSERT_EQ(game.m_Box->GetActiveBeams().size(), 2u);
    // The turned edge lies at 3pi/4. Twice that less the beam's 0 is 3pi/2, which is straight up,
    // from (190, 100) to the top border.
    ExpectAt(game.Beam(1)->GetEnd(), vec2{190.0f, 0.0f}, "sent up to the border");
    // Drops the start hit of the first trace, so that the counts below belong to the skip alone.
    MinigameJournal().clear();

    game.m_Game->InvokeSkip();
    EXPECT_EQ(mirror->GetRotation(), 0.0f);
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_TRUE(game.m_Game->WasSkipped());
    EXPECT_EQ(Count("actions OnFinished"), 1u);
    // The old reflection went away before the new one came.
    const std::vector<std::string>& journal = MinigameJournal();
    const auto ended = std::find(journal.begin(), journal.end(), "actions OnEndHit");
    // Clearing before turning is what gives this order. If the mirror turned first, the old
    // reflection would still be in place when the new one starts.
    EXPECT_LT(ended - journal.begin(), std::find(journal.begin(), journal.end(), "actions OnStartHit") - journal.begin());
    EXPECT_EQ(Count("actions OnEndHit"), 1u);
    EXPECT_EQ(Count("actions OnStartHit"), 1u);
    ASSERT_EQ(lamp->GetOutgoingBeams().size(), 1u);
    ASSERT_EQ(target->GetIncomingBeams().size(), 1u);
    // At rotation 0 the mirror's edge stands upright at x = 200 and returns the light along y =
    // 100, to the target's right edge at x = 30.
    ExpectAt(target->GetIncomingBeams()[0]->GetEnd(), vec2{30.0f, 100.0f}, "back onto the target");
}

// ---- Tracing ---------------------------------------------------------------------------------------------------

TEST(BeamsTracing, ABeamThatMeetsNothingEndsOnTheBorder)
{
    struct SCase
    {
        const char* name;
        vec2 start;
        float rotation;
        vec2 end;
    };
    // The last case runs 200 to the right and 200 up, so it ends exactly in the corner (400, 0),
    // where two borders meet. The diagonal before it ends on the bottom border, as y reaches 300
    // first.
    const SCase cases[] = {
        {"to the right", {50.0f, 100.0f}, 0.0f, {400.0f, 100.0f}},
        {"down", {50.0f, 100.0f}, kPi / 2.0f, {50.0f, 300.0f}},
        {"to the left", {50.0f, 100.0f}, kPi, {0.0f, 100.0f}},
        {"along the corner diagonal", {100.0f, 100.0f}, kPi / 4.0f, {300.0f, 300.0f}},
        {"up the other diagonal", {200.0f, 200.0f}, -kPi / 4.0f, {400.0f, 0.0f}},
    };
    for (const SCase& c : cases)
    {
        SBeams game;
        game.Source("Lamp", c.start, c.rotation);
        game.TraceAlone();
        ASSERT_EQ(game.m_Box->GetActiveBeams().size(), 1u) << c.name;
        ExpectAt(game.Beam(0)->GetEnd(), c.end, c.name);
        // The border ends a beam without counting as a piece that was hit.
        EXPECT_FALSE(game.Beam(0)->GetHitElement()) << c.name;
    }
}

TEST(BeamsTracing, TheBorderIsTheBoxsOwnRectangleWhereverTheBoxStands)
{
    SBeams game;
    game.m_Box->SetPosition(vec2{100.0f, 50.0f});
    game.Source("Lamp", vec2{50.0f, 100.0f});
    game.TraceAlone();
    // The lamp's position is relative to the box: 100 + 50 and 50 + 100. Beam ends are given in
    // the scene's coordinates, so the border on the right lies at 100 + 400 = 500.
    ExpectAt(game.Beam(0)->GetStart(), vec2{150.0f, 150.0f}, "start");
    ExpectAt(game.Beam(0)->GetEnd(), vec2{500.0f, 150.0f}, "end at x = W in the box");
    // The panel begins half its height behind the start, its centre line through it, and reaches the end.
    ExpectAt(game.Beam(0)->GetPositionAbsolute(), vec2{150.0f, 150.0f}, "panel's pivot on the start");
    // 500 - 150 is the beam's length of 350, and 2.5 is half the panel's height of 5.
    EXPECT_NEAR(game.Beam(0)->GetWidth(), 350.0f + 2.5f, kNear);
}

TEST(BeamsGeometry, SegmentsCrossWithTheirEndsIncludedAndParallelOnesNever)
{
    struct SCase
    {
        const char* name;
        vec2 a, b, c, d;
        bool crosses;
        vec2 at;
    };
    // Ends count as part of a segment, so a beam cannot slip through where two edges meet.
    // Segments along each other share many points and have no single crossing, so they count as
    // parallel. An end that is no number crosses nothing.
    const SCase cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
        {"touching at an end", {0, 5}, {10, 5}, {10, 0}, {10, 10}, true, {10, 5}},
        {"touching an edge's end", {0, 0}, {10, 0}, {5, 0}, {5, 10}, true, {5, 0}},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false, {}},
        {"lying along each other", {0, 0}, {10, 0}, {2, 0}, {8, 0}, false, {}},
        {"short of each other", {0, 0}, {4, 0}, {5, -1}, {5, 1}, false, {}},
        {"no number", {0, 0}, {10, 0}, {5, NAN}, {5, 1}, false, {}},
    };
    for (const SCase& c : cases)
    {
        // The point is checked only for a crossing; what it holds otherwise is left open.
        vec2 point{-1.0f, -1.0f};
        EXPECT_EQ(Beams::SegmentsIntersect(c.a, c.b, c.c, c.d, point), c.crosses) << c.name;
        if (c.crosses)
            ExpectAt(point, c.at, c.name);
    }
}

TEST(BeamsTracing, AnEdgeTouchedAtItsEndBlocksAndTheSourceNeverBlocksItself)
{
    {
        SBeams game;
        // The blocker's top edge lies along the beam: only its left edge, touched at its upper end, is crossed.
        game.Source("Lamp", vec2{50.0f, 100.0f});
        // Covers y = 100 to 140. The top edge is parallel to the beam and so is not crossed, which
        // leaves the left edge to stop it at (200, 100).
        auto blocker = game.Piece<CBeamsMGElement>("Blocker", vec2{200.0f, 100.0f}, vec2{40.0f, 40.0f});
        game.TraceAlone();
        EXPECT_EQ(game.Beam(0)->GetHitElement(), blocker);
        ExpectAt(game.Beam(0)->GetEnd(), vec2{200.0f, 100.0f}, "touched corner");
    }
    {
        SBeams game;
        // A source of a size of its own, its beam starting in its upper left corner, is passed; a piece
        // overlapping the start stops the beam where it leaves that piece.
        auto lamp = game.Piece<CBeamsMGSource>("Lamp", vec2{50.0f, 100.0f}, vec2{30.0f, 30.0f});
        // Covers x = 40 to 60 and so contains the beam's start at x = 50; the first edge on the
        // way is the right one, at x = 60.
        auto cover = game.Piece<CBeamsMGElement>("Cover", vec2{40.0f, 90.0f}, vec2{20.0f, 20.0f});
        game.TraceAlone();
        EXPECT_EQ(game.Beam(0)->GetHitElement(), cover);
        ExpectAt(game.Beam(0)->GetEnd(), vec2{60.0f, 100.0f}, "leaving the cover");
        // The beam starts on the lamp's own edges, which must be left out of the search or the
        // beam would end where it begins.
        EXPECT_TRUE(lamp->GetIncomingBeams().empty());
    }
}

TEST(BeamsTracing, TheNearestPieceIsHitAndTiesGoToTheEarlierOne)
{
    SBeams game;
    game.Source("Lamp", vec2{50.0f, 100.0f});
    // Made first but standing farther away, at x = 300: distance decides before order does.
    auto far = game.Piece<CBeamsMGElement>("Far", vec2{300.0f, 80.0f}, vec2{20.0f, 40.0f});
    auto first = game.Piece<CBeamsMGElement>("First", vec2{200.0f, 80.0f}, vec2{20.0f, 40.0f});
    // Its left edge also lies at x = 200, so it ties with "First", which was made earlier and
    // wins.
    auto twin = game.Piece<CBeamsMGElement>("Twin", vec2{200.0f, 90.0f}, vec2{10.0f, 20.0f});
    game.h.HearLists(first, {"OnStartHit"});
    game.TraceAlone();
    EXPECT_EQ(game.Beam(0)->GetHitElement(), first);
    ASSERT_EQ(first->GetIncomingBeams().size(), 1u);
    EXPECT_TRUE(twin->GetIncomingBeams().empty());
    EXPECT_TRUE(far->GetIncomingBeams().empty());
    EXPECT_EQ(Count("actions OnStartHit"), 1u);
}

TEST(BeamsTracing, WithoutATemplateABeamIsAPlainGreenPanelUnderTheLastChild)
{
    SBeams game;
    game.Piece<CBeamsMGElement>("Blocker", vec2{200.0f, 80.0f}, vec2{20.0f, 40.0f});
    game.m_Box->CollectElements();
    // Made directly, without a trace, to look at the panel the box builds when no beam template is
    // set.
    std::shared_ptr<CBeamsMGBeam> beam = game.m_Box->CreateBeam();
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->GetTextureName(), "_whiteTex.png");
    ExpectColor(beam->GetColor(), color{0.0f, 1.0f, 0.0f, 1.0f}, "plain colour");
    EXPECT_EQ(beam->GetHeight(), 5.0f);
    EXPECT_EQ(beam->IsNoInput(), 1) << "light takes no clicks";
    const std::shared_ptr<CHierarchyObject>& root = game.m_Box->GetBeamRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), "Beam Root");
    EXPECT_EQ(root->GetClassName(), "CGroup");
    EXPECT_EQ(beam->GetParentPtr(), root.get());
    // The root comes after the blocker among the box's children, though the blocker was there
    // before any beam.
    EXPECT_EQ(game.m_Box->GetChildPtr(game.m_Box->GetChildCount() - 1), root.get());
}

TEST(BeamsTracing, APooledBeamShowsAgainAndForgetsWhatItHit)
{
    SBeams game;
    auto lamp = game.Source("Lamp", vec2{50.0f, 100.0f});
    auto blocker = game.Piece<CBeamsMGElement>("Blocker", vec2{200.0f, 80.0f}, vec2{20.0f, 40.0f});
    game.TraceAlone();
    // A copy of the pointer and not a reference into the active list, which the retraction below
    // empties; it is compared later with the beam taken back from the pool.
    const std::shared_ptr<CBeamsMGBeam> beam = game.Beam(0);
    ASSERT_EQ(beam->GetHitElement(), blocker);
    // Retracting hides the beam, moves it to the pool and takes it off the blocker's incoming
    // list.
    lamp->RetractBeam();
    EXPECT_FALSE(beam->IsVisible());
    ASSERT_EQ(game.m_Box->GetFreeBeams().size(), 1u);
    EXPECT_TRUE(blocker->GetIncomingBeams().empty());

    // Moved below the beam's line at y = 100, so the beam's next trace runs free and a remembered
    // hit would show.
    blocker->SetPosition(vec2{200.0f, 200.0f});
    lamp->EmitBeam();
    // The second call has to change nothing, as the source already has its beam.
    lamp->EmitBeam();
    ASSERT_EQ(game.m_Box->GetActiveBeams().size(), 1u) << "one beam a source";
    EXPECT_EQ(game.Beam(0), beam);
    EXPECT_TRUE(beam->IsVisible());
    EXPECT_FALSE(beam->GetHitElement());
    // Still one beam made in all: the second emission took the pooled one.
    EXPECT_EQ(game.m_Box->GetCreatedBeamCount(), 1u);
}

TEST(BeamsTracing, AHitEffectFollowsTheEndAndIsDestroyedWithThePool)
{
    SBeams game;
    auto spark = game.h.Make<CParticleEffect2D>("Spark", game.m_Game);
    // The spark serves as a template: each beam that gets an effect has a copy of it, as the
    // comparison with the original shows.
    EditFieldText(*game.m_Box, "Beam Hit Effect", GuidToString(spark->GetGuid()));
    game.Source("Lamp", vec2{50.0f, 100.0f});
    // Opened before the start, as the line with the effect's position is written while the beams
    // are traced.
    CCapturedLog log;
    game.Start();
    const std::shared_ptr<CParticleEffect2D> copy = game.Beam(0)->GetHitFX();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, spark);
    // Nothing stands in the way, so the effect sits where the beam meets the right border.
    ExpectAt(copy->GetPositionAbsolute(), vec2{400.0f, 100.0f}, "hit effect");
    EXPECT_TRUE(log.HasLine("Setting effect pos: 400.000000,100.000000 "));
    const std::weak_ptr<CParticleEffect2D> gone = copy;
    // Leaving the location gives up the pool, and the hit effects are destroyed together with its
    // beams.
    game.m_Box->LeaveLocation();
    EXPECT_TRUE(log.HasLine("destroying effect"));
    EXPECT_EQ(log.CountLetter('e'), 0);
    EXPECT_EQ(log.CountLetter('w'), 0);
    EXPECT_TRUE(game.m_Box->GetFreeBeams().empty());
}

// ---- Mirrors ---------------------------------------------------------------------------------------------------

TEST(BeamsMirrors, TheEdgeAtXZeroReflectsByRightAndNotByLeft)
{
    struct SCase
    {
        const char* name;
        const char* left;
        const char* right;
        bool reflects;
    };
    // The beam comes from the left and meets the mirror's edge at x = 0, which follows the field
    // named Right. With that flag off, Left makes no difference.
    const SCase cases[] = {
        {"Right", "0", "1", true},
        {"neither", "0", "0", false},
        {"only Left", "1", "0", false},
    };
    for (const SCase& c : cases)
    {
        SBeams game;
        game.Source("Lamp", vec2{50.0f, 100.0f});
        auto mirror = game.Piece<CBeamsMGMirror>("Mirror", vec2{200.0f, 80.0f}, vec2{20.0f, 40.0f});
        EditFieldText(*mirror, "Active walls.Left", c.left);
        EditFieldText(*mirror, "Active walls.Right", c.right);
        game.h.HearLists(mirror, {"OnStartHit"});
        game.TraceAlone();
        ASSERT_EQ(game.m_Box->GetActiveBeams().size(), c.reflects ? 2u : 1u) << c.name;
        // An inactive wall still stops the light: the beam ends on the mirror in all three cases,
        // and only the reflection and its event are missing.
        EXPECT_EQ(game.Beam(0)->GetHitElement(), mirror) << c.name;
        EXPECT_EQ(Count("actions OnStartHit"), c.reflects ? 1u : 0u) << c.name;
        if (!c.reflects)
            continue;
        const std::shared_ptr<CBeamsMGBeam> back = game.Beam(1);
        // The edge stands at pi/2, and twice that less the beam's rotation of 0 is pi, straight
        // back.
        EXPECT_NEAR(back->GetRotation(), kPi, 1e-5f) << c.name;
        // A source's own beam has depth 0 and each reflection one more than the beam it came from.
        EXPECT_EQ(back->GetDepth(), 1u);
        EXPECT_EQ(back->GetEmitter(), mirror);
        // The emitter is the piece the beam leaves, here the mirror. The source is carried along
        // the whole chain and stays the lamp.
        EXPECT_EQ(back->GetSource(), game.Beam(0)->GetSource());
        ExpectAt(back->GetEnd(), vec2{0.0f, 100.0f}, c.name);
    }
}

TEST(BeamsMirrors, ACornerHitTakesTheTopEdge)
{
    SBeams game;
    game.Source("Lamp", vec2{100.0f, 100.0f}, kPi / 4.0f);
    // The corner lies exactly on the beam's diagonal, so the top edge and the edge at x = 0 are
    // met at the same distance.
    auto mirror = game.Piece<CBeamsMGMirror>("Mirror", vec2{200.0f, 200.0f}, vec2{40.0f, 40.0f});
    game.TraceAlone();
    ASSERT_EQ(game.m_Box->GetActiveBeams().size(), 2u);
    ExpectAt(game.Beam(0)->GetEnd(), vec2{200.0f, 200.0f}, "the corner");
    // The top edge's line is level: the beam comes back up at -pi/4 (the edge at x = 0 would send it to 3pi/4).
    EXPECT_NEAR(game.Beam(1)->GetRotation(), 7.0f * kPi / 4.0f, 1e-4f);
}

TEST(BeamsMirrors, TwoSourcesOnOneMirrorMakeTwoReflectionsAndEachGoesWithItsBeam)
{
    SBeams game;
    auto upper = game.Source("Upper", vec2{50.0f, 90.0f});
    auto lower = game.Source("Lower", vec2{50.0f, 110.0f});
    // Covers y = 80 to 120, so both lamps' beams, at 90 and 110, fall on the same edge.
    auto mirror = game.Piece<CBeamsMGMirror>("Mirror", vec2{200.0f, 80.0f}, vec2{20.0f, 40.0f});
    game.TraceAlone();
    ASSERT_EQ(mirror->GetIncomingBeams().size(), 2u);
    ASSERT_EQ(mirror->GetOutgoingBeams().size(), 2u);
    // Takes the upper lamp's beam and the reflection it caused, so four active beams become two.
    // The lower chain must not be touched, though it shares the mirror.
    upper->RetractBeam();
    ASSERT_EQ(mirror->GetOutgoingBeams().size(), 1u);
    EXPECT_EQ(mirror->GetOutgoingBeams()[0]->GetSource(), lower);
    ExpectAt(mirror->GetOutgoingBeams()[0]->GetEnd(), vec2{0.0f, 110.0f}, "the lower reflection stays");
    EXPECT_EQ(game.m_Box->GetActiveBeams().size(), 2u);
}

TEST(BeamsMirrors, TwoFacingMirrorsStopAfterTheSegmentOfDepthEleven)
{
    SBeams game;
    // The lamp stands between the mirrors and has no size, so the light passes it on each way
    // back.
    game.Source("Lamp", vec2{100.0f, 100.0f});
    auto right = game.Piece<CBeamsMGMirror>("Right", vec2{300.0f, 80.0f}, vec2{20.0f, 40.0f});
    auto left = game.Piece<CBeamsMGMirror>("Left", vec2{20.0f, 80.0f}, vec2{20.0f, 40.0f});
    game.TraceAlone();
    const auto& beams = game.m_Box->GetActiveBeams();
    // The lamp's beam has depth 0 and the reflections run from 1 to 11, which makes twelve.
    // Without a limit this pair of mirrors would go on for ever.
    ASSERT_EQ(beams.size(), 12u);
    for (size_t i = 0; i < beams.size(); ++i)
        EXPECT_EQ(beams[i]->GetDepth(), i);
    // Even depths run to the right mirror and odd ones to the left, so the last beam, of depth 11,
    // ends on the left one.
    EXPECT_EQ(beams.back()->GetHitElement(), beams.size() % 2 == 0 ? left : right);
    // One less than the active beams, as the first of them leaves the lamp and not a mirror.
    EXPECT_EQ(right->GetOutgoingBeams().size() + left->GetOutgoingBeams().size(), 11u);
}

TEST(BeamsMirrors, TurningAMirrorEndsEveryReflectionAndStartsOneForEachBeamStillOnAnActiveWall)
{
    SBeams game;
    game.Source("Upper", vec2{50.0f, 90.0f});
    game.Source("Lower", vec2{50.0f, 110.0f});
    auto mirror = game.Turning<CBeamsMGMirror>("Mirror", vec2{200.0f, 80.0f}, vec2{20.0f, 40.0f}, kPi / 8.0f, 0.0f);
    // Keeps the game unfinished, as a click on the mirror would otherwise be refused.
    game.Unmet();
    game.h.HearLists(mirror, {"OnStartHit", "OnEndHit"});
    game.Start();
    ASSERT_EQ(mirror->GetOutgoingBeams().size(), 2u);
    MinigameJournal().clear();

    mirror->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_NEAR(mirror->GetRotation(), kPi / 8.0f, 1e-6f);
    EXPECT_EQ(Count("actions OnEndHit"), 2u);
    EXPECT_EQ(Count("actions OnStartHit"), 2u);
    const std::vector<std::string>& journal = MinigameJournal();
    ASSERT_GE(journal.size(), 2u);
    // Both old reflections end before either new one starts; the count alone would not show a mix
    // of the two.
    EXPECT_EQ(journal[0], "actions OnEndHit");
    EXPECT_EQ(journal[1], "actions OnEndHit");
    ASSERT_EQ(mirror->GetOutgoingBeams().size(), 2u);
    // Mirrored about the turned edge, the light no longer comes straight back.
    for (const auto& reflection : mirror->GetOutgoingBeams())
        EXPECT_GT(std::fabs(reflection->GetRotation() - kPi), 0.1f);
}

TEST(BeamsMirrors, AfterTheWarmUpATurnMakesNoBeamAndTakesNoMemory)
{
    SBeams game;
    // The lamps stand at y = 60, 140 and 220, level with the three rows of mirrors.
    for (int s = 0; s < 3; ++s)
        game.Source("Lamp" + std::to_string(s), vec2{10.0f, 60.0f + 80.0f * static_cast<float>(s)});
    std::vector<std::shared_ptr<CBeamsMGMirror>> mirrors;
    for (int m = 0; m < 9; ++m)
    {
        auto mirror = game.Piece<CBeamsMGMirror>("Mirror" + std::to_string(m),
                                                 vec2{100.0f + 100.0f * static_cast<float>(m % 3),
                                                      50.0f + 80.0f * static_cast<float>(m / 3)},
                                                 vec2{30.0f, 30.0f});
        // The mirrors turn about their middle and so stay in their places in the grid.
        mirror->SetPivotInCenter(true);
        mirrors.push_back(mirror);
    }
    game.TraceAlone();
    // Does by hand what a click does in a running game: it turns the mirror and then tells the
    // box, which traces the light anew.
    auto turn = [&](size_t i) {
        const auto& mirror = mirrors[i % mirrors.size()];
        mirror->SetRotation(mirror->GetRotation() + kPi / 4.0f);
        game.m_Box->OnElementRotated(mirror);
    };
    // Nine mirrors of eight turns each make 72 turns of pi/4, a full circle for each mirror. The
    // pass below meets the same layouts again, so the pool and the lists have already reached the
    // size they need.
    for (size_t i = 0; i < mirrors.size() * 8; ++i)
        turn(i);
    const uint64_t created = game.m_Box->GetCreatedBeamCount();
    // Counting starts after the warm-up and stops mattering before anything else is built: a beam
    // or a list growing during a turn would show here.
    CAllocationCount count;
    for (size_t i = 0; i < mirrors.size() * 8; ++i)
        turn(i);
    EXPECT_EQ(count.Made(), 0);
    EXPECT_EQ(game.m_Box->GetCreatedBeamCount(), created);
    // More beams than the three lamps send out by themselves; without reflections the two checks
    // above would prove little.
    EXPECT_GT(game.m_Box->GetActiveBeams().size(), 3u) << "the mirrors do reflect";
}

// ---- Clicks on the pieces ------------------------------------------------------------------------------------------

TEST(BeamsElements, ClicksTurnByTheStepWithoutWrappingAndTheMiddleButtonOnlyEvaluates)
{
    SBeams game;
    auto piece = game.Turning<CBeamsMGElement>("Piece", vec2{200.0f, 200.0f}, vec2{20.0f, 20.0f}, kPi / 2.0f, 0.0f);
    // Unlit and asking for red, so its OnIncorrectHitStart counts the box's evaluations.
    auto target = game.Piece<CBeamsMGTarget>("Target", vec2{300.0f, 50.0f}, vec2{20.0f, 20.0f});
    SetList(*target, "Required beam colors", "1:0:0:1");
    game.h.HearLists(target, {"OnIncorrectHitStart"});
    game.Start();
    for (int i = 0; i < 3; ++i)
        piece->FireClickEvents(CLICK_LEFT, vec2{});
    // Three steps of pi/2 leave 3pi/2; a fourth would leave 2pi and not 0, as nothing wraps the
    // angle.
    EXPECT_NEAR(piece->GetRotation(), 3.0f * kPi / 2.0f, 1e-5f);
    piece->FireClickEvents(CLICK_RIGHT, vec2{});
    EXPECT_NEAR(piece->GetRotation(), kPi, 1e-5f);
    // A touch turns the same way as the left button.
    piece->FireClickEvents(CLICK_TOUCH, vec2{});
    EXPECT_NEAR(piece->GetRotation(), 3.0f * kPi / 2.0f, 1e-5f);
    // Three left clicks, one right and one touch, after the evaluation at the start.
    EXPECT_EQ(Count("actions OnIncorrectHitStart"), 6u) << "the start and five turns";

    // The middle button leaves the rotation alone, yet the box evaluates again and the count goes
    // from six to seven.
    piece->FireClickEvents(CLICK_MIDDLE, vec2{});
    EXPECT_NEAR(piece->GetRotation(), 3.0f * kPi / 2.0f, 1e-5f);
    EXPECT_TRUE(piece->HasHighlighter());
    EXPECT_EQ(Count("actions OnIncorrectHitStart"), 7u);
}

TEST(BeamsElements, ASecondClickRestartsTheHighlightTime)
{
    SBeams game;
    auto piece = game.Turning<CBeamsMGElement>("Piece", vec2{200.0f, 200.0f}, vec2{20.0f, 20.0f}, kPi / 2.0f, 0.0f);
    game.Unmet();
    game.Start();
    piece->FireClickEvents(CLICK_LEFT, vec2{});
    // 0.5 is the highlight time a piece has when the field is left unset.
    EXPECT_FLOAT_EQ(piece->GetHighlightTimeLeft(), 0.5f);
    piece->Update(0.3f);
    piece->FireClickEvents(CLICK_LEFT, vec2{});
    piece->Update(0.3f);
    // 0.5 less the last 0.3. If the second click had not restarted the time, 0.6 would have passed
    // and the highlight would be over.
    EXPECT_NEAR(piece->GetHighlightTimeLeft(), 0.2f, 1e-5f) << "the full time again after the second click";
    piece->Update(0.2f);
    // Roughly 0 is left here, and rounding decides what exactly, so the check only rules out a
    // negative time.
    EXPECT_GE(piece->GetHighlightTimeLeft(), 0.0f);
    piece->Update(0.01f);
    // Going below 0 sets the time to exactly 0, which is why this comparison needs no tolerance.
    EXPECT_EQ(piece->GetHighlightTimeLeft(), 0.0f) << "ended on the first frame below 0";
}

TEST(BeamsElements, AHighlightTimeOfNoLengthEndsAtTheNextFrame)
{
    // A time that is not a number would never compare as below 0 and would leave the highlight on
    // for good, so it has to end like the others.
    for (const char* time : {"0", "-1", "nan"})
    {
        SBeams game;
        auto piece = game.Turning<CBeamsMGElement>("Piece", vec2{200.0f, 200.0f}, vec2{20.0f, 20.0f}, 1.0f, 0.0f);
        game.Unmet();
        EditFieldText(*piece, "Highlight Time", time);
        game.Start();
        piece->FireClickEvents(CLICK_LEFT, vec2{});
        // Even a time of 0 or less counts as a running highlight until the next update.
        EXPECT_GT(piece->GetHighlightTimeLeft(), 0.0f) << time;
        piece->Update(0.02f);
        EXPECT_EQ(piece->GetHighlightTimeLeft(), 0.0f) << time;
    }
}

TEST(BeamsElements, AStepOfZeroFiresTheClickEventsOnlyAndUncollectedPiecesTakeNoClicks)
{
    SBeams game;
    auto piece = game.Turning<CBeamsMGElement>("Piece", vec2{200.0f, 200.0f}, vec2{20.0f, 20.0f}, 0.0f, 0.0f);
    auto target = game.Piece<CBeamsMGTarget>("Target", vec2{300.0f, 50.0f}, vec2{20.0f, 20.0f});
    SetList(*target, "Required beam colors", "1:0:0:1");
    game.h.HearLists(piece, {"OnClick"});
    game.h.HearLists(target, {"OnIncorrectHitStart"});
    // The piece has no box yet; the same click after the start fires the event.
    piece->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(Count("actions OnClick"), 0u) << "no box has collected the piece yet";
    game.Start();
    piece->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(Count("actions OnClick"), 1u);
    EXPECT_EQ(piece->GetRotation(), 0.0f);
    // With nothing to turn, the piece shows no highlight either.
    EXPECT_FALSE(piece->HasHighlighter());
    EXPECT_EQ(piece->GetHighlightTimeLeft(), 0.0f);
    // The one event comes from the start, so the click caused no evaluation.
    EXPECT_EQ(Count("actions OnIncorrectHitStart"), 1u) << "the box was not told";
}

TEST(BeamsElements, ASourceHitByAnotherSourcesBeamStopsIt)
{
    SBeams game;
    game.Source("Lamp", vec2{50.0f, 100.0f});
    // It has a size, unlike the lamps made by Source(), and so can stop a beam. Its own beam
    // points down, away from the lamp.
    auto other = game.Piece<CBeamsMGSource>("Other", vec2{200.0f, 80.0f}, vec2{20.0f, 40.0f}, kPi / 2.0f);
    game.h.HearLists(other, {"OnStartHit"});
    game.TraceAlone();
    EXPECT_EQ(game.Beam(0)->GetHitElement(), other);
    EXPECT_EQ(Count("actions OnStartHit"), 1u);
    EXPECT_EQ(game.m_Box->GetActiveBeams().size(), 2u) << "the other's own beam, nothing passed on";
}

// ---- Targets and colours -----------------------------------------------------------------------------------------

struct STargets : SBeams
{
    STargets()
    {
        m_Target = Piece<CBeamsMGTarget>("Target", vec2{300.0f, 50.0f}, vec2{20.0f, 20.0f});
        // The target is collected but nothing is launched or traced: the tests of this fixture put
        // beams on it by hand and judge it directly.
        m_Box->CollectElements();
    }
    std::shared_ptr<CBeamsMGColor> Rule(const std::string& name, const color& input, const color& output)
    {
        // The rule gets no reference to the target; only its name, which begins with the target's,
        // and its place in the box can tie the two, so the prefix must stay.
        auto rule = h.Make<CBeamsMGColor>("Target colors_" + name, m_Box);
        rule->SetRule(input, output);
        return rule;
    }
    // A beam of that colour from that source ending on the target.
    std::shared_ptr<CBeamsMGBeam> Arrive(const color& value, const std::shared_ptr<CBeamsMGElement>& source = {})
    {
        std::shared_ptr<CBeamsMGBeam> beam = m_Box->CreateBeam();
        beam->SetBeamColor(value);
        beam->SetSource(source);
        beam->SetHitElement(m_Target);
        // Comes last, as a target that changes colour mixes its beams at this call and needs the
        // beam's colour already set.
        m_Target->AddIncomingBeam(beam);
        return beam;
    }
    std::shared_ptr<CBeamsMGTarget> m_Target;
};

TEST(BeamsTargets, ColoursAddUpScaleToTheStrongestAndMeetTheFirstCloseRule)
{
    struct SCase
    {
        const char* name;
        std::vector<color> beams;
        std::vector<std::pair<color, color>> rules;
        color expected;
    };
    // Red and yellow add up to (2, 1, 0, 2). Dividing the three colours by the strongest, 2, gives
    // (1, 0.5, 0); the alpha is summed but not scaled and stays 2.
    const color orange{1.0f, 0.5f, 0.0f, 2.0f};
    const color mark{0.2f, 0.3f, 0.4f, 1.0f};
    const color other{0.9f, 0.9f, 0.9f, 1.0f};
    // A rule is met when red, green and blue each lie less than 0.1 away. The first one is off by
    // 0.05, 0.05 and 0.09 and is met although its alpha is 0, while 0.6 against 0.5 is too far.
    // Black has no strongest channel to divide by and stays as summed.
    const SCase cases[] = {
        {"red and yellow", {kRed, kYellow}, {}, orange},
        {"a dim red scales up", {{0.5f, 0.0f, 0.0f, 1.0f}}, {}, kRed},
        {"a rule within 0.1", {kRed, kYellow}, {{{1.05f, 0.45f, 0.09f, 0.0f}, mark}}, mark},
        {"a rule 0.1 off", {kRed, kYellow}, {{{1.0f, 0.6f, 0.0f, 1.0f}, mark}}, orange},
        {"the first of two", {kRed, kYellow}, {{{1.0f, 0.5f, 0.0f, 0.0f}, mark}, {orange, other}}, mark},
        {"black alone is left unscaled", {{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}, {}, {0, 0, 0, 2}},
        {"nothing", {}, {}, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const SCase& c : cases)
    {
        STargets game;
        for (size_t i = 0; i < c.rules.size(); ++i)
            game.Rule(std::to_string(i), c.rules[i].first, c.rules[i].second);
        ExpectColor(game.m_Target->MixColors(c.beams), c.expected, c.name);
    }
}

TEST(BeamsTargets, AChangingTargetTakesTheMixOfItsBeamsWithItsInitialColour)
{
    STargets game;
    EditFieldText(*game.m_Target, "Change color when hit", "1");
    EditFieldText(*game.m_Target, "Include Initial Color", "1");
    // Plays no part while white is mixed in; it is there for the last step.
    game.Rule("Orange", color{1.0f, 0.5f, 0.0f, 0.0f}, color{1.0f, 0.4f, 0.0f, 1.0f});
    const auto blue = game.Arrive(kBlue);
    // White and blue add up to (1, 1, 2, 2), and the strongest channel, 2, scales this to (0.5,
    // 0.5, 1) with the alpha left at 2. Adding the beam is enough; no separate update is needed.
    ExpectColor(game.m_Target->GetColor(), color{0.5f, 0.5f, 1.0f, 2.0f}, "white and blue");
    game.m_Target->RemoveIncomingBeam(blue);
    ExpectColor(game.m_Target->GetColor(), kWhite, "back to the initial colour");
    // With white still in the mix, red and yellow would give (1, 0.67, 0.33) and miss the rule.
    // Without it they give (1, 0.5, 0) and meet it.
    EditFieldText(*game.m_Target, "Include Initial Color", "0");
    game.Arrive(kRed);
    game.Arrive(kYellow);
    ExpectColor(game.m_Target->GetColor(), color{1.0f, 0.4f, 0.0f, 1.0f}, "through the rule");
}

TEST(BeamsTargets, RequiredColoursAreAMultisetMatchedExactly)
{
    struct SCase
    {
        const char* name;
        std::vector<color> beams;
        bool correct;
    };
    // The count matters as well as the colour, so a third red spoils the match. There is no
    // tolerance as in the mixing rules: an alpha of 0.99 is already another colour.
    const SCase cases[] = {
        {"no beam", {}, false},
        {"one red", {kRed}, false},
        {"two red", {kRed, kRed}, true},
        {"three red", {kRed, kRed, kRed}, false},
        {"red and almost red", {kRed, {1.0f, 0.0f, 0.0f, 0.99f}}, false},
    };
    for (const SCase& c : cases)
    {
        STargets game;
        SetList(*game.m_Target, "Required beam colors", "1:0:0:1|1:0:0:1");
        for (const color& value : c.beams)
            game.Arrive(value);
        EXPECT_EQ(game.m_Target->IsCorrectlyHit(), c.correct) << c.name;
    }
}

TEST(BeamsTargets, RequiredSourcesMustEachReachTheTarget)
{
    STargets game;
    // The lamps only lend their identity; the beams below are made by hand and name one of them as
    // their source.
    auto lamp = game.Source("Lamp", vec2{10.0f, 10.0f});
    auto other = game.Source("Other", vec2{10.0f, 20.0f});
    SetList(*game.m_Target, "Required beam sources", GuidToString(lamp->GetGuid()));
    SetList(*game.m_Target, "Required beam colors", "1:0:0:1");
    EXPECT_FALSE(game.m_Target->IsCorrectlyHit()) << "unlit";
    // The colour is right, so it is the source alone that fails.
    const auto wrong = game.Arrive(kRed, other);
    EXPECT_FALSE(game.m_Target->IsCorrectlyHit()) << "from another source";
    // The wrong beam has to go first: with two reds on the target, the single required red would
    // no longer match.
    game.m_Target->RemoveIncomingBeam(wrong);
    game.Arrive(kRed, lamp);
    EXPECT_TRUE(game.m_Target->IsCorrectlyHit());
}

TEST(BeamsTargets, HitStateEventsFollowTheChangesAndEachEndFiresOnce)
{
    STargets game;
    SetList(*game.m_Target, "Required beam colors", "1:0:0:1");
    game.h.HearLists(game.m_Target,
                     {"OnCorrectHitStart", "OnCorrectHitEnd", "OnIncorrectHitStart", "OnIncorrectHitEnd"});
    game.m_Target->UpdateHitState();
    game.m_Target->UpdateHitState();
    // Nothing changed between the two calls, and still each one fires the event.
    EXPECT_EQ(MinigameJournal(),
              (std::vector<std::string>{"actions OnIncorrectHitStart", "actions OnIncorrectHitStart"}))
        << "unlit with requirements, at every evaluation";
    MinigameJournal().clear();

    const auto red = game.Arrive(kRed);
    game.m_Target->UpdateHitState();
    // The change from unlit to correct fires the start alone; the list heard includes
    // OnIncorrectHitEnd, which does not come here.
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnCorrectHitStart"}));
    MinigameJournal().clear();

    game.m_Target->RemoveIncomingBeam(red);
    game.m_Target->UpdateHitState();
    // The order is fixed: the correct state ends before the incorrect one starts.
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnCorrectHitEnd", "actions OnIncorrectHitStart"}));
    MinigameJournal().clear();

    // Lit again, wrongly: from no beams to some, the incorrect state starts again; then it only lasts.
    game.Arrive(kBlue);
    game.m_Target->UpdateHitState();
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnIncorrectHitStart"}));
    MinigameJournal().clear();
    game.m_Target->UpdateHitState();
    // A wrongly lit target is silent while nothing changes, unlike the unlit one above, which
    // fires at each evaluation.
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{}));
}

TEST(BeamsTargets, ATargetWithoutRequirementsIsCorrectOnlyWhileUnlit)
{
    STargets game;
    game.h.HearLists(game.m_Target,
                     {"OnCorrectHitStart", "OnCorrectHitEnd", "OnIncorrectHitStart", "OnIncorrectHitEnd"});
    game.m_Target->UpdateHitState();
    // No requirements and no beams match each other, so the target starts out correct.
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnCorrectHitStart"}));
    MinigameJournal().clear();
    // A beam is now one more than the none required, so whatever its colour the target becomes
    // incorrect.
    game.Arrive(kRed);
    game.m_Target->UpdateHitState();
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnIncorrectHitStart"}));
}

TEST(BeamsTargets, OnlyThePlainTargetClassDecidesTheSolution)
{
    SBeams game;
    game.Source("Lamp", vec2{50.0f, 100.0f});
    // Unlit at y = 50 to 70 and asking for red: a plain target in its place would keep the game
    // from finishing.
    auto derived = game.Piece<CBeamsMGTargetForTests>("Derived", vec2{300.0f, 50.0f}, vec2{20.0f, 20.0f});
    SetList(*derived, "Required beam colors", "1:0:0:1");
    game.h.HearLists(derived, {"OnIncorrectHitStart"});
    game.Start();
    EXPECT_EQ(Count("actions OnIncorrectHitStart"), 1u) << "a derived target still hears its events";
    EXPECT_TRUE(game.m_Game->IsFinished());
}

// ---- Damaged pieces ----------------------------------------------------------------------------------------------

TEST(BeamsDamage, PiecesOfNoNumberSendBeamsNowhereAndAreHitByNone)
{
    // Says which property of the chosen piece a case damages.
    enum EWhat
    {
        kRotation,
        kWidth,
        kHeight
    };
    struct SCase
    {
        const char* name;
        EWhat what;
        float value;
        bool onSource;
        // Whether the light is lost: a source's beam of no direction, or a mirror no beam can meet.
        bool lost;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A huge but finite rotation such as 1e30 still has a sine and a cosine, so its beam gets a
    // direction; nan and infinity have none. The mirror of nan width still reflects, because its
    // edge at x = 0 does not depend on the width.
    const SCase cases[] = {
        {"a source turned to nan", kRotation, nan, true, true},
        {"a source turned to -inf", kRotation, -inf, true, true},
        {"a source turned to 1e30", kRotation, 1e30f, true, false},
        {"a mirror of nan width, its edge at x = 0 still whole", kWidth, nan, false, false},
        {"a mirror of infinite height", kHeight, inf, false, false},
        {"a mirror of 1e30 height", kHeight, 1e30f, false, false},
        {"a mirror turned to nan", kRotation, nan, false, true},
        {"a mirror of no width", kWidth, 0.0f, false, false},
    };
    for (const SCase& c : cases)
    {
        SBeams game;
        auto lamp = game.Source("Lamp", vec2{50.0f, 100.0f});
        auto mirror = game.Piece<CBeamsMGMirror>("Mirror", vec2{200.0f, 80.0f}, vec2{20.0f, 40.0f}, kPi / 8.0f);
        // Both pieces are reached through their common base, so the damage below is written once
        // for either.
        CHierarchyObject2D& piece = c.onSource ? static_cast<CHierarchyObject2D&>(*lamp) : *mirror;
        if (c.what == kRotation)
            piece.SetRotation(c.value);
        else if (c.what == kWidth)
            piece.SetWidth(c.value);
        else
            piece.SetHeight(c.value);
        game.h.HearLists(mirror, {"OnStartHit"});
        game.TraceAlone();
        // Holds for all cases: wherever the light goes, ends and panel widths stay finite and a
        // chain stops at the depth limit.
        for (const auto& beam : game.m_Box->GetActiveBeams())
        {
            EXPECT_TRUE(std::isfinite(beam->GetEnd().x) && std::isfinite(beam->GetEnd().y))
                << c.name << ": " << Text(beam->GetEnd());
            EXPECT_TRUE(std::isfinite(beam->GetWidth())) << c.name;
            EXPECT_LE(beam->GetDepth(), 11u) << c.name;
        }
        // Where the light survives, its path depends on the damage and is not pinned down further.
        if (!c.lost)
            continue;
        ASSERT_EQ(game.m_Box->GetActiveBeams().size(), 1u) << c.name;
        // Without a direction the beam still exists, but with no length. A mirror turned to nan
        // has no edge to meet, so there the beam runs on to the border.
        if (c.onSource)
            ExpectAt(game.Beam(0)->GetEnd(), game.Beam(0)->GetStart(), c.name);
        else
            ExpectAt(game.Beam(0)->GetEnd(), vec2{400.0f, 100.0f}, c.name);
        EXPECT_FALSE(game.Beam(0)->GetHitElement()) << c.name;
        EXPECT_EQ(Count("actions OnStartHit"), 0u) << c.name;
    }
}

TEST(BeamsDamage, AnEdgeOfNoLengthHasNoAngleAndReflectsNothing)
{
    EXPECT_EQ(Beams::GetLineAngle(vec2{5.0f, 5.0f}, vec2{5.0f, 5.0f}), 0.0f);
    // Adding 1e-30 to 5 changes nothing in a float, so these two points are the same again.
    EXPECT_EQ(Beams::GetLineAngle(vec2{5.0f, 5.0f}, vec2{5.0f, 5.0f + 1e-30f}), 0.0f);
    // The edge runs upwards, yet the angle is pi/2 and not -pi/2: a line's angle does not depend
    // on which end comes first.
    EXPECT_NEAR(Beams::GetLineAngle(vec2{0.0f, 10.0f}, vec2{0.0f, 0.0f}), kPi / 2.0f, 1e-6f);
    EXPECT_NEAR(Beams::GetLineAngle(vec2{0.0f, 0.0f}, vec2{10.0f, 0.0f}), 0.0f, 1e-6f);

    // A mirror of no width: the beam ends on it as on a wall that is not there, silently.
    SBeams game;
    game.Source("Lamp", vec2{50.0f, 100.0f});
    // All four of its edges shrink to the point (200, 100), which lies exactly on the beam's line.
    auto mirror = game.Piece<CBeamsMGMirror>("Mirror", vec2{200.0f, 100.0f}, vec2{0.0f, 0.0f});
    game.h.HearLists(mirror, {"OnStartHit"});
    game.TraceAlone();
    for (const auto& beam : game.m_Box->GetActiveBeams())
        EXPECT_TRUE(std::isfinite(beam->GetEnd().x) && std::isfinite(beam->GetEnd().y));
    // Only the lamp's own beam remains, as an edge without an angle has nothing to reflect by.
    EXPECT_EQ(game.m_Box->GetActiveBeams().size(), 1u);
    EXPECT_EQ(Count("actions OnStartHit"), 0u);
}
} // namespace Tovra::Test::BeamsCases

// The separate minigame: which circles overlap, the drift towards the strongest attraction point, the game
// area that keeps objects in, the cross-fade that separates a free object after one second, the scenario
// played forward when all are apart and backward when one is pushed back, the finish, drags, a second
// launch reusing the looks, an empty grouping list, and the editor's red circles.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Minigames/MinigamesPart2/CSeparateMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A game area of radius 1000 at the origin and one grouping object there; floating objects of radius 50.
struct SSeparate
{
    // The game takes its area and grouping object through explicit calls here, in addition to
    // their being its children in the hierarchy. Floating objects are registered the same way in
    // the helper below.
    SSeparate()
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        m_Area->SetRadius(1000.0f);
        m_Area->SetPositionAbsolute(vec2{0.0f, 0.0f});
        m_Game->SetArea(m_Area);
        m_Game->AddGroupingObject(m_Group);
    }
    std::shared_ptr<CSeparateMGFloatingObject> Floating(const std::string& name)
    {
        auto object = h.Make<CSeparateMGFloatingObject>(name, m_Game);
        object->SetWidth(100.0f);
        object->SetHeight(100.0f);
        object->SetTextures(name + "_apart.png", name + "_clumped.png");
        m_Game->AddFloatingObject(object);
        return object;
    }
    // The forced time makes the scenario last 0.5 s although it has no content of its own, so
    // tests can count frames to its end. It must be set before the part of the test that separates
    // the objects.
    std::shared_ptr<CScenario> Scenario()
    {
        auto scenario = h.Make<CScenario>("Shine");
        EditFieldText(*scenario, "Force scenario time", "1");
        EditFieldText(*scenario, "Forced scenario time", "0.5");
        m_Game->SetScenario(scenario);
        return scenario;
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // Updates the whole hierarchy, so game, objects, faders and scenario advance together. Small
    // steps matter, because the tests look at states in the middle of a fade.
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    size_t Finishes() const { return JournalLines("actions OnFinished").size(); }

    // The world has to be declared first and the game before its area and grouping object, since
    // each initialiser below uses the members above it.
    SMinigameWorld h;
    std::shared_ptr<CSeparateMinigame> m_Game = h.Make<CSeparateMinigame>("Nets");
    std::shared_ptr<CSeparateMGGameArea> m_Area = h.Make<CSeparateMGGameArea>("Area", m_Game);
    std::shared_ptr<CSeparateMGGroupingObject> m_Group = h.Make<CSeparateMGGroupingObject>("Hook", m_Game);
};
} // namespace

TEST(Separate, CirclesThatJustTouchAreBothFreeAndOverlappingOnesAreNot)
{
    struct SCase
    {
        float distance;
        bool free;
    };
    // Two radii of 50 make 100 the limit, and the limit itself counts as free. The answer must be
    // the same from both sides, so each case asks for both objects.
    for (const SCase& c : {SCase{100.0f, true}, SCase{99.9f, false}, SCase{0.0f, false}, SCase{250.0f, true}})
    {
        SCOPED_TRACE(c.distance);
        SSeparate game;
        auto a = game.Floating("A");
        auto b = game.Floating("B");
        a->SetPositionAbsolute(vec2{100.0f, 200.0f});
        b->SetPositionAbsolute(vec2{100.0f + c.distance, 200.0f});
        EXPECT_EQ(game.m_Game->IsFreeOfOthers(*a), c.free);
        EXPECT_EQ(game.m_Game->IsFreeOfOthers(*b), c.free);
    }
}

TEST(Separate, ObjectsDriftTowardsTheStrongestAttractionAndStopOnIt)
{
    SSeparate game;
    game.m_Group->SetPositionAbsolute(vec2{100.0f, 0.0f});
    auto weak = game.h.Make<CSeparateMGGroupingObject>("Weak", game.m_Game);
    weak->SetPositionAbsolute(vec2{-20.0f, 0.0f});
    weak->SetStrength(0.1f);
    game.m_Game->AddGroupingObject(weak);
    // Strength over distance: 1/100 beats 0.1/20 = 1/200.
    EXPECT_EQ(game.m_Game->GetAttraction(vec2{0.0f, 0.0f}), (vec2{100.0f, 0.0f}));
    game.m_Game->SetFloatSpeed(20.0f);
    // The step is speed times time, 20 * 0.5 = 10, along the line to the attraction point.
    EXPECT_EQ(game.m_Game->GetFloatPosition(vec2{0.0f, 0.0f}, 0.5f), (vec2{10.0f, 0.0f}));
    EXPECT_EQ(game.m_Game->GetFloatPosition(vec2{100.0f, 0.0f}, 0.5f), (vec2{100.0f, 0.0f}))
        << "on its attraction point an object stays";

    // A strength of zero or less pulls nothing. The position (3, 4) is used for the drift because
    // a result of (0, 0) would then stand out as a wrong move to the origin.
    for (const float strength : {0.0f, -1.0f})
    {
        game.m_Group->SetStrength(strength);
        weak->SetStrength(strength);
        EXPECT_EQ(game.m_Game->GetAttraction(vec2{0.0f, 0.0f}), (vec2{0.0f, 0.0f})) << strength;
        EXPECT_EQ(game.m_Game->GetFloatPosition(vec2{3.0f, 4.0f}, 1.0f), (vec2{3.0f, 4.0f}));
    }
}

TEST(Separate, TheAreaKeepsObjectsInsideItsCircleAndWithoutOneNothingIsConfined)
{
    SSeparate game;
    game.m_Area->SetRadius(200.0f);
    auto a = game.Floating("A");
    ASSERT_EQ(game.m_Area->GetPositionAbsolute(), (vec2{0.0f, 0.0f}));
    // The object's whole circle has to fit in the area, so its centre may go no further than 200 -
    // 50 = 150 from the middle. From 300 it is brought back along the same direction.
    a->SetPositionAbsolute(vec2{300.0f, 0.0f});
    game.m_Game->KeepInsideArea(*a);
    EXPECT_NEAR(a->GetPositionAbsolute().x, 150.0f, 1e-3f) << "onto the circle of radius R - r";
    EXPECT_NEAR(a->GetPositionAbsolute().y, 0.0f, 1e-3f);
    // Just inside the limit of 150, the position must stay exactly as it was, which is why the
    // comparison has no tolerance.
    a->SetPositionAbsolute(vec2{0.0f, 149.0f});
    game.m_Game->KeepInsideArea(*a);
    EXPECT_EQ(a->GetPositionAbsolute(), (vec2{0.0f, 149.0f}));
    // Every ordered comparison with NaN is false, and arithmetic with it gives NaN again, which
    // would spoil the position for good if it were stored.
    a->SetRadius(NAN);
    game.m_Game->KeepInsideArea(*a);
    EXPECT_EQ(a->GetPositionAbsolute(), (vec2{0.0f, 149.0f})) << "a radius no number holds moves nothing";

    game.m_Game->SetArea(nullptr);
    // The radius is still NaN from the check above and would by itself keep the object in place,
    // so it is restored to let the absent area be the only reason.
    a->SetRadius(50.0f);
    a->SetPositionAbsolute(vec2{5000.0f, 0.0f});
    game.m_Game->KeepInsideArea(*a);
    EXPECT_EQ(a->GetPositionAbsolute(), (vec2{5000.0f, 0.0f}));
}

TEST(Separate, ALoneObjectSeparatesOneSecondAfterTheStartAndWithoutAScenarioTheGameFinishes)
{
    SSeparate game;
    auto a = game.Floating("A");
    game.Start();
    auto grouped = a->GetGroupedFader();
    auto separated = a->GetSeparatedFader();
    // An assertion and not an expectation, because the lines below go through both pointers.
    ASSERT_TRUE(grouped && separated);
    EXPECT_EQ(separated->GetTextureName(), "A_apart.png");
    EXPECT_EQ(grouped->GetTextureName(), "A_clumped.png");
    EXPECT_EQ(a->GetTextureName(), "") << "the object shows its looks through the two faders";
    EXPECT_FALSE(separated->IsInputEnabled());
    // At the start the separated look is fully transparent and only the grouped one shows; the
    // fade swaps the two.
    EXPECT_EQ(separated->GetColor().a, 0.0f);
    // A lone object overlaps nothing, so the very first frame already begins its separation.
    game.Frames(1);
    EXPECT_TRUE(a->IsSeparating());
    // Nine frames make 0.9 s, just short of the full second. The next three bring it to 1.2 s,
    // which leaves room for the rounding that builds up when 0.1 is added repeatedly.
    game.Frames(8);
    EXPECT_FALSE(a->IsSeparated());
    EXPECT_EQ(game.Finishes(), 0u);
    game.Frames(3);
    EXPECT_TRUE(a->IsSeparated());
    EXPECT_NEAR(separated->GetColor().a, 1.0f, 1e-5f);
    EXPECT_NEAR(grouped->GetColor().a, 0.0f, 1e-5f);
    // With no scenario to wait for, the last separation itself finishes the game.
    EXPECT_EQ(game.Finishes(), 1u);
    EXPECT_FALSE(game.m_Game->WasSkipped());
}

TEST(Separate, AllApartPlaysTheScenarioAndOnePushedBackSendsItBackwardWithoutAFinish)
{
    SSeparate game;
    // Without drift the objects stay where the test puts them; otherwise the hook at the origin
    // would pull them together again.
    game.m_Game->SetFloatSpeed(0.0f);
    auto a = game.Floating("A");
    auto b = game.Floating("B");
    auto scenario = game.Scenario();
    game.Start();
    // Positions are set after the start, so whatever the launch does to them no longer matters. At
    // 600 apart both are free, and both are well inside the area of radius 1000.
    a->SetPositionAbsolute(vec2{-300.0f, 0.0f});
    b->SetPositionAbsolute(vec2{300.0f, 0.0f});
    // Of these 1.2 s about one second goes into the fade, so the 0.5 s scenario has begun but
    // cannot have ended.
    game.Frames(12);
    ASSERT_TRUE(a->IsSeparated() && b->IsSeparated());
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_EQ(game.Finishes(), 0u) << "the scenario's end finishes";

    // Pushed back onto the other before the scenario ends.
    b->SetPositionAbsolute(vec2{-280.0f, 0.0f});
    // The objects are now 20 apart with a limit of 100. Overlap works both ways, so the one that
    // was not moved loses its separated state too.
    game.Frames(1);
    EXPECT_FALSE(b->IsSeparated());
    EXPECT_FALSE(a->IsSeparated());
    EXPECT_FALSE(b->IsSeparating());
    // Long enough for the full second of fading back and for the short piece of scenario already
    // played.
    game.Frames(12);
    EXPECT_FALSE(scenario->IsPlaying()) << "played back to its start";
    EXPECT_EQ(game.Finishes(), 0u) << "a backward end finishes nothing";
    EXPECT_NEAR(b->GetGroupedFader()->GetColor().a, 1.0f, 1e-5f) << "the grouped look back";

    b->SetPositionAbsolute(vec2{300.0f, 0.0f});
    // Two seconds cover a new fade of one second and the whole 0.5 s scenario. The single finish
    // also shows that the earlier backward run left none behind.
    game.Frames(20);
    EXPECT_EQ(game.Finishes(), 1u);
}

TEST(Separate, AReversalMidFadeContinuesFromTheMixAndIsNoSeparation)
{
    SSeparate game;
    game.m_Game->SetFloatSpeed(0.0f);
    auto a = game.Floating("A");
    auto b = game.Floating("B");
    game.Start();
    a->SetPositionAbsolute(vec2{-300.0f, 0.0f});
    b->SetPositionAbsolute(vec2{300.0f, 0.0f});
    // Half a second into a fade of one second both looks are about half visible. The bounds are
    // wide so that one frame more or less does not matter.
    game.Frames(5);
    const float mix = b->GetGroupedFader()->GetColor().a;
    ASSERT_GT(mix, 0.2f);
    ASSERT_LT(mix, 0.8f);
    b->SetPositionAbsolute(vec2{-280.0f, 0.0f});
    game.Frames(1);
    EXPECT_FALSE(b->IsSeparated()) << "the separated look never finished fading in";
    // Both looks together stay near full opacity when the direction changes. The tolerance of 0.15
    // is a little more than the 0.1 that one frame moves the fade.
    EXPECT_NEAR(b->GetSeparatedFader()->GetColor().a + b->GetGroupedFader()->GetColor().a, 1.0f, 0.15f);
    // Enough time for a fade in either direction to end, so a separation started by mistake would
    // show up here, as would a finish.
    game.Frames(15);
    EXPECT_FALSE(a->IsSeparated());
    EXPECT_EQ(game.Finishes(), 0u);
}

TEST(Separate, ADraggedObjectFollowsThePointerAtTheDragSpeedAndStopsOnIt)
{
    SSeparate game;
    game.m_Game->SetFloatSpeed(0.0f);
    game.m_Game->SetUserDragSpeed(100.0f);
    auto a = game.Floating("A");
    std::set<int32_t> gestures;
    a->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty()) << "no drags before the start";
    game.Start();
    // The set is still empty from the call before the start, so it can be filled again without
    // clearing.
    a->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_DRAG}));
    a->SetPositionAbsolute(vec2{0.0f, 0.0f});
    SDragGestureEventInfo drag;
    drag.position = vec2{0.0f, 0.0f};
    a->FireDragStart(drag);
    drag.position = vec2{30.0f, 40.0f};
    a->FireDragUpdate(drag);
    EXPECT_EQ(a->GetPositionAbsolute(), (vec2{0.0f, 0.0f})) << "the update only aims";
    // Two frames at speed 100 cover 20 of the 50 units to the pointer. Along the direction (0.6,
    // 0.8) that is (12, 16).
    game.Frames(2);
    EXPECT_NEAR(a->GetPositionAbsolute().x, 12.0f, 1e-3f);
    EXPECT_NEAR(a->GetPositionAbsolute().y, 16.0f, 1e-3f);
    // Seven frames in all would reach 70 units. The object stops at 50, exactly on the pointer,
    // instead of swinging past it.
    game.Frames(5);
    EXPECT_EQ(a->GetPositionAbsolute(), (vec2{30.0f, 40.0f}));
    a->FireDragEnd(drag);
    EXPECT_FALSE(a->IsDragging());
}

TEST(Separate, ASecondLaunchReusesTheLooksAndAnEmptyGroupingListLeavesObjectsInPlace)
{
    SSeparate game;
    auto a = game.Floating("A");
    game.Start();
    EXPECT_EQ(a->GetChildCount(), 2u);
    // The game is paused between the launches. The two children are the grouped and the separated
    // look, and their number must not grow.
    game.m_Game->PauseGame();
    game.Start();
    EXPECT_EQ(a->GetChildCount(), 2u) << "a launch after a pause makes no second pair";

    SSeparate empty;
    empty.m_Game->SetScenario(nullptr);
    auto lone = empty.Floating("Lone");
    auto other = empty.Floating("Other");
    empty.m_Group->SetName("Hook");
    // Destroying the only grouping object leaves the game with none to place objects around. Start
    // and reset both have to cope with that and leave positions alone.
    empty.h->DestroyObject(empty.m_Group);
    lone->SetPositionAbsolute(vec2{40.0f, 40.0f});
    empty.Start();
    empty.m_Game->ResetGame();
    EXPECT_EQ(lone->GetPositionAbsolute(), (vec2{40.0f, 40.0f}));
}

TEST(Separate, TheScatterPutsObjectsOnOrUpAndLeftOfAGroupingObject)
{
    // The scatter is random, so thirty fixed seeds try many outcomes while every run of the test
    // repeats the same ones.
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        NiloSrand(seed);
        SSeparate game;
        game.m_Group->SetPositionAbsolute(vec2{100.0f, 100.0f});
        auto a = game.Floating("A");
        game.m_Game->ScatterFloatingObjects();
        const vec2 at = a->GetPositionAbsolute();
        EXPECT_LE(at.x, 100.0f);
        // The shift on each axis is at most 19, so from the hook at 100 the smallest coordinate is
        // 81.
        EXPECT_GE(at.x, 81.0f);
        EXPECT_LE(at.y, 100.0f);
        EXPECT_GE(at.y, 81.0f);
        // This fails only when y is exactly 100 and x is not. An object level with the hook must
        // therefore sit on it, while x at 100 with a smaller y passes.
        EXPECT_EQ(at.x == 100.0f, at.y == 100.0f || at.x == 100.0f) << "on it, or moved by -a, -b";
    }
}

TEST(Separate, ASkipPlaysTheScenarioInFullAndFinishes)
{
    SSeparate game;
    game.Floating("A");
    game.Floating("B");
    auto scenario = game.Scenario();
    game.Start();
    // The finish comes at once, although the scenario has only started and both objects may still
    // be grouped.
    game.m_Game->InvokeSkip();
    EXPECT_EQ(game.Finishes(), 1u);
    EXPECT_TRUE(game.m_Game->WasSkipped());
    EXPECT_TRUE(scenario->IsPlaying());
    // One second outlasts the 0.5 s scenario, so its end falls within these frames and must not
    // add a second finish.
    game.Frames(10);
    EXPECT_EQ(game.Finishes(), 1u);
}

TEST(Separate, TheEditorDrawsTwentyRedSegmentsAroundEveryPiece)
{
    auto renderer = std::make_shared<CLineRenderer>();
    // The line renderer has to be in place before anything is drawn, since the pieces reach it
    // through the scene services. It keeps the segments as a list that can be examined.
    CSceneServiceScope<std::shared_ptr<IGfxRenderer>> scope(SceneServices().m_Renderer, renderer);
    SMinigameHierarchy h(true);
    auto area = h.Make<CSeparateMGGameArea>("Area");
    area->SetPositionAbsolute(vec2{500.0f, 400.0f});
    auto group = h.Make<CSeparateMGGroupingObject>("Hook");
    group->SetStrength(2.0f);
    auto floating = h.Make<CSeparateMGFloatingObject>("Net");
    floating->SetRadius(30.0f);
    struct SCase
    {
        CHierarchyObject2D* piece;
        float radius;
    };
    // The area's radius is never set here, so 100 is its default. The hook's circle of 20 goes
    // with its strength of 2, and the floating object shows the radius it was given.
    for (const SCase& c : {SCase{area.get(), 100.0f}, SCase{group.get(), 20.0f}, SCase{floating.get(), 30.0f}})
    {
        SCOPED_TRACE(c.piece->GetName());
        renderer->m_Lines.clear();
        c.piece->RefreshRenderState();
        ASSERT_EQ(renderer->m_Lines.size(), 20u);
        const vec2 centre = c.piece->GetPositionAbsolute();
        EXPECT_NEAR(renderer->m_Lines[0].from.x, centre.x + c.radius, 1e-3f);
        EXPECT_NEAR(renderer->m_Lines[0].from.y, centre.y, 1e-3f);
        // Twenty segments are 18 degrees each, so the fifth one ends at 90 degrees, straight along
        // y from the centre.
        EXPECT_NEAR(renderer->m_Lines[4].to.x, centre.x, 1e-3f) << "a quarter of the way round";
        EXPECT_NEAR(renderer->m_Lines[4].to.y, centre.y + c.radius, 1e-3f);
        // The last segment has to end where the first began, or the circle would stay open.
        EXPECT_NEAR(renderer->m_Lines[19].to.x, centre.x + c.radius, 1e-3f);
        for (const SDebugLine& line : renderer->m_Lines)
            EXPECT_EQ(line.value, (color{1.0f, 0.0f, 0.0f, 1.0f}));
    }
    // Made without the flag that the hierarchy above was given, so this one is not an editor and
    // the same refresh must draw nothing.
    SMinigameHierarchy playing;
    auto live = playing.Make<CSeparateMGGameArea>("Live");
    renderer->m_Lines.clear();
    live->RefreshRenderState();
    EXPECT_TRUE(renderer->m_Lines.empty());
}
} // namespace Tovra::Test

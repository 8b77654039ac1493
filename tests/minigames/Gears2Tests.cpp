// The gear train: which gears mesh, a motor's turn through its train and the jams of an odd ring and of two
// motors, the pin search and its refusals, the put-down areas, a right press and a swap, the radius that
// follows the size, the selection effect copied once, the finish, the skip, and the lock action.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/Source/Input/CLowLevelInput.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Gears/CGears2Minigame.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A train puzzle in a scene whose view maps one to one; pins, gears and areas placed by the test and the
// minigame loaded as a location loads it.
struct SGearTrain2
{
    SGearTrain2()
    {
        m_Scene->SetViewSize(m_Scene->GetScreenSize());
        h.Hear(m_Game, {"OnFinished"});
    }
    std::shared_ptr<CGear2Pin> Pin(const std::string& name, vec2 at,
                                   const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        auto pin = h.Make<CGear2Pin>(name, parent ? parent : m_Game);
        pin->SetPosition(at);
        return pin;
    }
    // A speed other than zero makes the gear a locked motor. NaN also differs from zero, so it
    // takes this branch, which the test of unusable speeds relies on.
    std::shared_ptr<CGear2Object> Gear(const std::string& name, vec2 at, float radius, float speed = 0.0f)
    {
        auto gear = h.Make<CGear2Object>(name, m_Game);
        gear->SetPosition(at);
        gear->SetRadius(radius);
        if (speed != 0.0f)
        {
            gear->SetRotationSpeed(speed);
            gear->SetGearLocked(true);
        }
        return gear;
    }
    // The pivot is centred before the position is set, so the given point is the middle: 200 by
    // 100 at (500, 500) covers x 400 to 600 and y 450 to 550.
    std::shared_ptr<CGear2PutDownArea> Area(const std::string& name, vec2 at, vec2 size)
    {
        auto area = h.Make<CGear2PutDownArea>(name, m_Game);
        area->SetWidth(size.x);
        area->SetHeight(size.y);
        area->SetPivotInCenter(true);
        area->SetPositionAbsolute(at);
        return area;
    }
    // Call this once pins, gears and areas are in place, as the tests read the meshing and the
    // motors right after it. The journal is emptied so that the counts start from here.
    void Load()
    {
        m_Game->OnLoad();
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // Looks from a to b only. Meshing should be mutual, so a test that cares has to ask both ways
    // round.
    bool Meshed(const std::shared_ptr<CGear2Object>& a, const std::shared_ptr<CGear2Object>& b) const
    {
        const auto& neighbours = a->Train().m_Neighbours;
        return std::find(neighbours.begin(), neighbours.end(), b.get()) != neighbours.end();
    }

    // The order of these members matters: the scene is made in h, and the game is made as a child
    // of the scene.
    SMinigameWorld h;
    std::shared_ptr<CBaseScene2D> m_Scene = h.Make<CBaseScene2D>("Scene");
    std::shared_ptr<CGears2Minigame> m_Game = h.Make<CGears2Minigame>("Train", m_Scene);
};

size_t Heard(const std::string& line)
{
    return JournalLines(line).size();
}
} // namespace

TEST(Gears2, GearsMeshOnlyWhenBothSitOnPinsAndTheirCirclesOverlap)
{
    // The radii add up to 20. At 19.9 apart the circles overlap; at exactly 20 they merely touch,
    // and that is not enough.
    for (const auto& [apart, meshes] : {std::pair{19.9f, true}, std::pair{20.0f, false}})
    {
        SGearTrain2 train;
        train.Pin("P1", {100, 100});
        train.Pin("P2", {100 + apart, 100});
        auto a = train.Gear("A", {100, 100}, 10);
        auto b = train.Gear("B", {100 + apart, 100}, 10);
        // This gear is 10 units from A, well within the 20 their radii reach, so only its missing
        // pin keeps the two from meshing.
        auto loose = train.Gear("Loose", {110, 100}, 10);
        train.Load();
        EXPECT_EQ(train.Meshed(a, b), meshes) << apart;
        EXPECT_EQ(train.Meshed(b, a), meshes) << apart;
        EXPECT_FALSE(train.Meshed(a, loose)) << "a gear off the pins meshes with nothing";
    }
}

TEST(Gears2, AMotorTurnsItsTrainTheOtherWayByTheRatioOfRadiiAndDtZeroTurnsNothing)
{
    SGearTrain2 train;
    train.Pin("P1", {100, 100});
    train.Pin("P2", {155, 100});
    auto motor = train.Gear("Motor", {100, 100}, 40, 1.0f);
    auto small = train.Gear("Small", {155, 100}, 20);
    train.Load();
    ASSERT_EQ(train.m_Game->GetMotors().size(), 1u);
    train.Frames(1, 0.1f);
    EXPECT_NEAR(motor->GetRotation(), 0.1f, 1e-6f);
    // The rim speed is shared, so half the radius doubles the turn: 1.0 x 40 / 20 = 2.0, reversed,
    // over 0.1 s.
    EXPECT_NEAR(small->GetRotation(), -0.2f, 1e-6f) << "-2.0 x dt for half the radius";
    train.Frames(3, 0.0f);
    EXPECT_NEAR(small->GetRotation(), -0.2f, 1e-6f);
}

// In a ring of three equal gears the last one is asked to turn one way by the motor and the other
// way by its neighbour, so the steps differ by twice the motor's: 0.008 still turns, 0.010 jams.
// The pairs of cases sit on either side of that tolerance.
TEST(Gears2, AnOddRingAndTwoMotorsJamOnceTheStepsDisagreeByTheTolerance)
{
    struct SCase
    {
        const char* name;
        bool secondMotor; // else a ring of three
        float step;
        bool turns;
    };
    const SCase cases[] = {
        {"ring, step 0.004", false, 0.004f, true},
        {"ring, step 0.005", false, 0.005f, false},
        {"two motors, step 0.009", true, 0.009f, true},
        {"two motors, step 0.01", true, 0.01f, false},
    };
    for (const SCase& c : cases)
    {
        SGearTrain2 train;
        train.Pin("P1", {100, 100});
        train.Pin("P2", {140, 100});
        auto motor = train.Gear("Motor", {100, 100}, 25, c.step);
        auto second = train.Gear("Second", {140, 100}, 25, c.secondMotor ? 1.0f : 0.0f);
        std::shared_ptr<CGear2Object> third;
        if (!c.secondMotor)
        {
            train.Pin("P3", {120, 134.6f});
            // The three pins form a nearly equilateral triangle with sides of about 40, below the
            // 50 that two radii of 25 reach, so every gear meshes with both others.
            third = train.Gear("Third", {120, 134.6f}, 25);
        }
        train.Load();
        if (third)
            ASSERT_TRUE(train.Meshed(motor, third) && train.Meshed(second, third)) << c.name;
        // A frame of one second: the step is the speed, exactly.
        train.Frames(1, 1.0f);
        EXPECT_EQ(motor->GetRotation() != 0.0f, c.turns) << c.name;
        // In the ring all gears turn together or not at all. With two motors the second stays
        // still in both cases, even when the slow first one is let through.
        EXPECT_EQ(second->GetRotation() != 0.0f, c.turns && !c.secondMotor) << c.name;
    }
}

TEST(Gears2, RadiiOfNoUseMeshWithNothingAndSpeedsOfNoNumberJamTheirTrain)
{
    for (const float radius : {0.0f, -10.0f, NAN})
    {
        SGearTrain2 train;
        train.Pin("P1", {100, 100});
        train.Pin("P2", {110, 100});
        auto motor = train.Gear("Motor", {100, 100}, 20, 1.0f);
        // The gears are 10 apart and the motor alone reaches 20, so a radius of 0 would pass a
        // bare distance check. The radius itself has to be refused, since it would later divide
        // the speed.
        auto broken = train.Gear("Broken", {110, 100}, radius);
        train.Load();
        EXPECT_FALSE(train.Meshed(motor, broken)) << radius;
        train.Frames(2);
        EXPECT_EQ(broken->GetRotation(), 0.0f) << radius;
        EXPECT_TRUE(std::isfinite(motor->GetRotation())) << radius;
    }
    SGearTrain2 train;
    train.Pin("P1", {100, 100});
    train.Pin("P2", {130, 100});
    auto motor = train.Gear("Motor", {100, 100}, 20, NAN);
    auto driven = train.Gear("Driven", {130, 100}, 20);
    train.Load();
    ASSERT_EQ(train.m_Game->GetMotors().size(), 1u) << "a speed of no number is not 0";
    train.Frames(2);
    EXPECT_EQ(motor->GetRotation(), 0.0f);
    EXPECT_EQ(driven->GetRotation(), 0.0f);
}

// A pin takes a gear only if the drop is nearer than the radius and the seated gear would cover no
// other pin. A disabled pin cannot be chosen but still counts as covered.
TEST(Gears2, ThePinSearchIsStrictSkipsDisabledPinsYetCountsThemAsCovered)
{
    struct SCase
    {
        const char* name;
        vec2 drop;
        bool disableNear;
        bool attaches;
    };
    // Pin "Far" at (300, 100); pin "Near" 25 units from it, within the gear's radius 30.
    const SCase cases[] = {
        {"at the radius from Far", {330, 100}, false, false},
        {"just inside the radius of Far", {329.9f, 100}, true, false},
        {"onto Near, enabled, covering Far", {300, 125}, false, false},
    };
    for (const SCase& c : cases)
    {
        SGearTrain2 train;
        auto far = train.Pin("Far", {300, 100});
        auto near = train.Pin("Near", {300, 125});
        if (c.disableNear)
            near->SetEnabled(false);
        auto gear = train.Gear("Gear", {100, 400}, 30);
        train.h.HearLists(gear, {"OnAttachFailed"});
        train.Load();
        EXPECT_EQ(train.m_Game->TryAttachToPin(gear, c.drop, false), c.attaches) << c.name;
        // A refusal is announced once whatever its cause, and the gear is left without a pin.
        EXPECT_EQ(Heard("actions OnAttachFailed"), 1u) << c.name;
        EXPECT_FALSE(gear->GetAttachedPin()) << c.name;
    }
    // Alone, a pin takes the gear; the pin is told.
    SGearTrain2 train;
    auto pin = train.Pin("Pin", {300, 100});
    auto gear = train.Gear("Gear", {100, 400}, 30);
    train.h.HearLists(pin, {"OnGearAttached"});
    train.Load();
    // The drop is about 22.4 units from the pin, inside the radius of 30, and the gear ends on the
    // pin itself rather than where it was dropped.
    EXPECT_TRUE(train.m_Game->TryAttachToPin(gear, {320, 110}, false));
    EXPECT_EQ(gear->GetAttachedPin(), pin);
    EXPECT_EQ(gear->GetPositionAbsolute(), (vec2{300, 100}));
    EXPECT_EQ(Heard("actions OnGearAttached"), 1u);
}

TEST(Gears2, APutDownKeepsThePointWellInsideAndPullsInOneNearTheEdge)
{
    SGearTrain2 train;
    train.Area("Shelf", {500, 500}, {200, 100});
    auto gear = train.Gear("Gear", {100, 100}, 20);
    train.Load();
    EXPECT_TRUE(train.m_Game->TryPutDown(gear, {520, 490}, false));
    EXPECT_EQ(gear->GetPositionAbsolute(), (vec2{520, 490}));
    // The centre has to stay a radius of 20 inside the area, so x is held to 420..580 and y to
    // 470..530. The point lies 10 past the right edge and is still accepted, then pulled in on
    // both axes.
    EXPECT_TRUE(train.m_Game->TryPutDown(gear, {610, 545}, false));
    EXPECT_EQ(gear->GetPositionAbsolute(), (vec2{580, 530})) << "the radius from both near edges";
    EXPECT_FALSE(train.m_Game->TryPutDown(gear, {900, 900}, false)) << "outside, not forced";
}

TEST(Gears2, ARightPressWhileCarryingLaysTheGearInTheNearestAreaOrLeavesItWhereItIs)
{
    for (bool withArea : {true, false})
    {
        SGearTrain2 train;
        if (withArea)
        {
            // The far area is added first, so taking the first one found instead of the nearest
            // would fail the check below.
            train.Area("Far", {900, 100}, {100, 100});
            train.Area("Nearer", {500, 100}, {100, 100});
        }
        auto pin = train.Pin("Pin", {100, 100});
        auto gear = train.Gear("Gear", {100, 100}, 20);
        train.h.HearLists(gear, {"OnAttachFailed"});
        train.Load();
        SGrabGestureEventInfo grab;
        grab.device = GESTURE_DEVICE_MOUSE;
        gear->GrabStart(grab);
        ASSERT_TRUE(gear->IsCarried());
        gear->SetPositionAbsolute({200, 300});
        gear->FireMouseButtonDown(2, {200, 300});
        EXPECT_FALSE(gear->IsCarried());
        if (withArea)
        {
            // The nearer area covers x 450 to 550 and y 50 to 150. Less the radius of 20 on each
            // side, the spot closest to (200, 300) is (470, 130).
            EXPECT_EQ(gear->GetPositionAbsolute(), (vec2{470, 130})) << "pulled inside the nearer area";
            EXPECT_FALSE(gear->GetAttachedPin());
        }
        else
        {
            // With no area to take it, the gear stays where it was carried and the failure is
            // announced; it does not go back to its pin.
            EXPECT_EQ(gear->GetPositionAbsolute(), (vec2{200, 300}));
            EXPECT_EQ(Heard("actions OnAttachFailed"), 1u);
        }
    }
}

// Dropping a gear on an occupied pin displaces the one sitting there. A mouse can carry that gear
// on without a button held, while a touch has nothing left to hold it, so there it goes straight
// to the pin the first gear came from.
TEST(Gears2, ASwapHandsTheDisplacedGearToTheMouseOrPlacesItForATouch)
{
    for (bool touch : {false, true})
    {
        SGearTrain2 train;
        SGestureRig rig(train.h);
        if (touch)
            rig.m_Input->SetEmulationMode(EMULATE_TOUCH_FROM_MOUSE | EMULATE_ADDITIVE);
        auto home = train.Pin("Home", {100, 100});
        auto target = train.Pin("Target", {400, 100});
        auto moving = train.Gear("Moving", {100, 100}, 30);
        auto sitting = train.Gear("Sitting", {400, 100}, 30);
        train.Load();
        train.m_Game->LaunchGame();
        SGrabGestureEventInfo grab;
        grab.device = GESTURE_DEVICE_MOUSE;
        moving->GrabStart(grab);
        moving->SetPositionAbsolute({400, 100});
        grab.grabKind = 0;
        grab.position = {400, 100};
        moving->GrabEnd(grab);
        EXPECT_EQ(moving->GetAttachedPin(), target) << touch;
        if (touch)
        {
            EXPECT_EQ(sitting->GetAttachedPin(), home) << "placed on the pin the other came from";
            EXPECT_EQ(sitting->GetPositionAbsolute(), (vec2{100, 100}));
        }
        else
        {
            // The displaced gear is picked up in the next input frame, not inside GrabEnd, so the
            // check needs this call.
            rig.Frame();
            EXPECT_TRUE(sitting->IsCarried()) << "in the hand next";
            // Its start position becomes the pin the first gear left, because its own old pin is
            // now taken.
            EXPECT_EQ(sitting->GetStartPosition(), (vec2{100, 100})) << "and its way home is the other's";
        }
    }
}

TEST(Gears2, TheRadiusFollowsHalfTheSmallerSideAndTheHitTestIsStrict)
{
    SGearTrain2 train;
    auto gear = train.Gear("Gear", {0, 0}, 50);
    // The radius of 50 given above is lost as soon as a size is set. With both sides known it is
    // half of the smaller, first 80 / 2 and then 60 / 2.
    gear->SetWidth(100);
    gear->SetHeight(80);
    EXPECT_FLOAT_EQ(gear->GetRadius(), 40.0f);
    gear->SetWidth(60);
    EXPECT_FLOAT_EQ(gear->GetRadius(), 30.0f);
    gear->SetRadius(12.0f);
    // The smaller side is still the width of 60, so the result is 30 although the height changed.
    // A radius set by hand lasts only until the next change of size.
    gear->SetHeight(70);
    EXPECT_FLOAT_EQ(gear->GetRadius(), 30.0f) << "any change of the size sets it again";
    const vec2 centre = gear->GetPositionAbsolute();
    EXPECT_FALSE(gear->IsPointInside(centre.x + 30.0f, centre.y)) << "a point at the radius is outside";
    EXPECT_TRUE(gear->IsPointInside(centre.x + 29.9f, centre.y));
}

TEST(Gears2, DroppingTheMissingGearSolvesOnceLocksEveryGearAndARelaunchAddsNoSecondEffect)
{
    SGearTrain2 train;
    auto effect = train.h.Make<CParticleEffect2D>("Sparkle");
    train.m_Game->SetSelectedGearHighlight(effect);
    train.Pin("P1", {100, 100});
    // 62 apart: meshed, and overlapping by less than a quarter of the radius.
    train.Pin("P2", {162, 100});
    train.Pin("P3", {224, 100});
    train.Gear("Motor", {100, 100}, 35, 1.0f);
    auto hands = train.Gear("Hands", {224, 100}, 35);
    auto loose = train.Gear("Loose", {600, 500}, 35);
    train.m_Game->AddFinishGear(hands);
    train.Load();
    train.m_Game->LaunchGame();
    // The game is launched and then started, two chances to attach the effect, and the count below
    // must still find a single copy.
    train.m_Game->StartGame();
    size_t copies = 0;
    for (uint32_t i = 0; i < loose->GetChildCount(); ++i)
        copies += loose->GetChildPtr(i)->GetName() == CGear2Object::kSelectedFxName ? 1u : 0u;
    EXPECT_EQ(copies, 1u);
    // Time passes with the gap still open, which shows that the finish waits for the finish gear
    // to turn and not for time to run.
    train.Frames(3);
    EXPECT_EQ(Heard("actions OnFinished"), 0u);
    EXPECT_EQ(hands->GetRotation(), 0.0f);
    SDragGestureEventInfo drag;
    loose->DragStart(drag);
    // The drop is under 3 units from the middle pin and at least 60 from the other two, beyond the
    // radius of 35, so only that pin is in reach.
    drag.position = {164, 98};
    loose->DragEnd(drag);
    train.Frames(2);
    EXPECT_EQ(Heard("actions OnFinished"), 1u);
    EXPECT_FALSE(train.m_Game->WasSkipped());
    EXPECT_NE(hands->GetRotation(), 0.0f);
    for (const auto& gear : train.m_Game->GetGears())
        EXPECT_TRUE(gear->IsGearLocked()) << gear->GetName();
    std::set<int32_t> gestures;
    // A locked gear asks for no gestures, so the solved train can no longer be taken apart by
    // hand.
    loose->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
}

TEST(Gears2, SkipPutsGearsOnTheirSkipPinsWithTheEventAndFinishes)
{
    SGearTrain2 train;
    auto pin = train.Pin("P", {160, 100});
    auto loose = train.Gear("Loose", {600, 500}, 35);
    auto other = train.Gear("Other", {700, 500}, 35);
    loose->SetSkipAttachPin(pin);
    train.h.HearLists(pin, {"OnGearAttached"});
    train.Load();
    train.m_Game->LaunchGame();
    // No frame runs between the skip and the checks, so placing the gears and finishing both
    // happen inside this call.
    train.m_Game->InvokeSkip();
    EXPECT_EQ(loose->GetAttachedPin(), pin);
    EXPECT_EQ(loose->GetPositionAbsolute(), (vec2{160, 100}));
    // A gear without a skip pin is left alone, and the game finishes all the same.
    EXPECT_EQ(other->GetPositionAbsolute(), (vec2{700, 500}));
    // The pin is told of a gear placed by the skip just as of one dropped by hand, so whatever
    // hangs on that event still runs.
    EXPECT_EQ(Heard("actions OnGearAttached"), 1u);
    EXPECT_EQ(Heard("actions OnFinished"), 1u);
    EXPECT_TRUE(train.m_Game->WasSkipped());
}

TEST(Gears2, TheLockActionWritesTheFlagAndFailsWithoutATargetOfItsClass)
{
    SGearTrain2 train;
    auto gear = train.Gear("Gear", {0, 0}, 20);
    auto action = train.h.Make<CGears2MGChangeGearLockedAction>("Lock");
    action->Set(gear, false);
    // The result says whether there was a gear to write to, not whether the flag changed.
    EXPECT_TRUE(action->FireAction()) << "false on an unlocked gear still answers true";
    EXPECT_FALSE(gear->IsGearLocked());
    action->Set(gear, true);
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(gear->IsGearLocked());
    action->Set(nullptr, true);
    EXPECT_FALSE(action->FireAction());
}
} // namespace Tovra::Test

namespace Tovra::Test
{
namespace
{
// Takes the place of the real renderer and keeps the debug lines in the order they were drawn, so
// a test can check their number and where each starts.
class CGearLinesRenderer final : public CGfxRenderer
{
public:
    void AddDebugLine(const vec2& from, const vec2& to, const color& value) override
    {
        m_Lines.push_back({from, to});
        // Once one line has another colour the flag stays false, so a single check at the end
        // covers all of them.
        m_AllGreen = m_AllGreen && value.r == 0.0f && value.g == 1.0f && value.b == 0.0f && value.a == 1.0f;
    }
    std::vector<std::pair<vec2, vec2>> m_Lines;
    bool m_AllGreen = true;
};
} // namespace

// A file opened for inspection shows each gear's reach, two rings of fifty segments at its radius and three
// quarters of it, and a put-down area's outline in its scene; in play nothing is drawn.
TEST(Gears2, InspectedGearsShowTheirRingsAndAreasTheirOutlineInGreen)
{
    for (const bool inspected : {true, false})
    {
        SCOPED_TRACE(inspected);
        SMinigameHierarchy h(inspected);
        auto lines = std::make_shared<CGearLinesRenderer>();
        // The recorder has to be in place before anything refreshes, since RefreshRenderState is
        // where the lines are drawn.
        CSceneServiceScope<std::shared_ptr<IGfxRenderer>> scope(SceneServices().m_Renderer, lines);
        auto scene = h.Make<CBaseScene2D>("Scene");
        auto gear = h.Make<CGear2Object>("Gear", scene);
        gear->SetRadius(40.0f);
        gear->SetPositionAbsolute(vec2{100.0f, 100.0f});
        gear->RefreshRenderState();
        if (!inspected)
        {
            EXPECT_TRUE(lines->m_Lines.empty());
            continue;
        }
        ASSERT_EQ(lines->m_Lines.size(), 100u);
        EXPECT_TRUE(lines->m_AllGreen);
        EXPECT_NEAR(lines->m_Lines[0].first.y, 140.0f, 1e-3f) << "the first ring starts straight below";
        EXPECT_NEAR(lines->m_Lines[50].first.y, 130.0f, 1e-3f) << "the second at three quarters";
        // The gear's hundred lines are dropped so that the count below is the area's alone.
        lines->m_Lines.clear();
        auto area = h.Make<CGear2PutDownArea>("Shelf", scene);
        area->SetWidth(60.0f);
        area->SetHeight(20.0f);
        area->SetPositionAbsolute(vec2{300.0f, 200.0f});
        area->RefreshRenderState();
        ASSERT_EQ(lines->m_Lines.size(), 4u);
        // The outline starts at the upper left corner and the position is its centre: 300 - 60 / 2
        // = 270 and 200 - 20 / 2 = 190.
        EXPECT_NEAR(lines->m_Lines[0].first.x, 270.0f, 1e-3f);
        EXPECT_NEAR(lines->m_Lines[0].first.y, 190.0f, 1e-3f);
    }
}
} // namespace Tovra::Test

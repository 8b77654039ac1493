// Point-mass bodies and springs: one step of 1/60 s per update with a positive frame time, forces pending
// for one step or constant, sleep below a speed, the binding of a physics object to its first body, the
// inverse mass, and springs that pull their stretched ends back to rest from either end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/Source/Physics/CPhysicsObject2D.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// On a body of mass 1 a force of 60 adds 60 * 1/60 = 1 to the speed in one step, which is where
// the round velocities expected below come from.
constexpr float kBodyStep = 1.0f / 60.0f;

// The value starts as NaN, which equals nothing, so a field that cannot be read also fails the
// comparison made by the caller. The null check comes first because a missing name gives no
// property to ask.
float BodyFloatField(CRttiClass& object, const std::string& name)
{
    const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
    float value = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(property && property->GetValue(value)) << name;
    return value;
}

float Distance(const vec2& a, const vec2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A physics object with one point body under it, bound as loading binds them (the body first).
struct SBodied
{
    explicit SBodied(const vec2& at = {100.0f, 100.0f})
    {
        object = h.Make<CPhysicsObject2D>("Lamp");
        object->SetPosition(at);
        body = h.Make<CPhysicsBodyPoint2D>("PhysicsBody_Point", object);
        // The load wakes the body, which is asleep when made; the tests below rely on it being
        // awake before the first update.
        body->OnLoad();
        object->OnLoad();
    }

    // Members are destroyed in reverse order, so the two pointers below let go of the object and
    // the body before the hierarchy itself goes.
    SGameHierarchy h;
    std::shared_ptr<CPhysicsObject2D> object;
    std::shared_ptr<CPhysicsBodyPoint2D> body;
};

// A spring from a fixed anchor to the lamp (the lamp at "Node B", or at "Node A" when asked), loaded after
// the body so that it registers with it.
std::shared_ptr<CSpringJoint2D> Hang(SBodied& lamp, const std::shared_ptr<CPanel>& anchor, bool lampIsNodeA)
{
    // The spring is made in the lamp's own hierarchy, and its ends are given as GUID text, so the
    // anchor passed in has to come from that hierarchy too.
    auto spring = lamp.h.Make<CSpringJoint2D>("Spring");
    EditFieldText(*spring, lampIsNodeA ? "Node B" : "Node A", GuidToString(anchor->GetGuid()));
    EditFieldText(*spring, lampIsNodeA ? "Node A" : "Node B", GuidToString(lamp.object->GetGuid()));
    // The load measures the rest length from where the ends are now, so callers place the anchor
    // and the lamp before calling this and move the lamp only afterwards.
    spring->OnLoad();
    return spring;
}
} // namespace

TEST(PhysicsBodies, DefaultsOfTheSpringAndTheBody)
{
    // Nothing is loaded here, so the values read are those the objects are made with.
    SGameHierarchy h;
    auto spring = h.Make<CSpringJoint2D>("Spring");
    EXPECT_FLOAT_EQ(BodyFloatField(*spring, "k"), 2.0f);
    EXPECT_FLOAT_EQ(BodyFloatField(*spring, "b"), 1.0f);
    EXPECT_FLOAT_EQ(BodyFloatField(*spring, "x0"), 0.0f);
    auto body = h.Make<CPhysicsBodyPoint2D>("Body");
    EXPECT_FLOAT_EQ(BodyFloatField(*body, "Mass"), 1.0f);
    EXPECT_FLOAT_EQ(body->GetInverseMass(), 1.0f);
    EXPECT_FALSE(body->IsAwake()) << "a body is made asleep and woken by its load";
}

TEST(PhysicsBodies, OneStepOfASixtiethPerUpdateWithTimeAndNoneWithout)
{
    SBodied lamp;
    ASSERT_EQ(lamp.object->GetBody(), lamp.body);
    EXPECT_TRUE(lamp.body->IsAwake());
    // A constant force stays in place for the whole test, so every step taken adds 60 * 1/60 = 1
    // and a step too many or too few shows in the velocity.
    lamp.object->AddConstantForce(vec2{0.0f, 60.0f});
    // Whatever the frame time, one update moves the velocity by one step of the force.
    lamp.object->Update(0.5f);
    EXPECT_FLOAT_EQ(lamp.body->GetVelocity().y, 60.0f * kBodyStep);
    lamp.object->Update(0.001f);
    EXPECT_FLOAT_EQ(lamp.body->GetVelocity().y, 2.0f * 60.0f * kBodyStep);
    const vec2 before = lamp.object->GetPositionAbsolute();
    // Zero, negative and NaN times must take no step: the velocity stays at 2, where one more step
    // would make it 3. NaN fails every ordered comparison, so a check for a time above zero turns
    // it away, while a check for a time of zero or less would let it through.
    lamp.object->Update(0.0f);
    lamp.object->Update(-1.0f);
    lamp.object->Update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(lamp.body->GetVelocity().y, 2.0f * 60.0f * kBodyStep);
    EXPECT_EQ(lamp.object->GetPositionAbsolute(), before);
}

TEST(PhysicsBodies, APendingForceActsOnceAndAConstantOneEveryStep)
{
    SBodied lamp;
    // The push is only queued here and is used up by the next update, which adds 120 * 1/60 = 2 to
    // the velocity.
    lamp.object->AddForce(vec2{120.0f, 0.0f});
    ASSERT_EQ(lamp.body->GetPendingForces().size(), 1u);
    lamp.object->Update(kBodyStep);
    EXPECT_FLOAT_EQ(lamp.body->GetVelocity().x, 2.0f);
    EXPECT_TRUE(lamp.body->GetPendingForces().empty());
    lamp.object->Update(kBodyStep);
    EXPECT_FLOAT_EQ(lamp.body->GetVelocity().x, 2.0f) << "the push is gone after its step";

    // The steps use the constant force without removing it, so the velocity goes -1, -2, -3 while
    // the list still holds its one entry.
    lamp.object->AddConstantForce(vec2{0.0f, -60.0f});
    for (int step = 1; step <= 3; ++step)
    {
        lamp.object->Update(kBodyStep);
        EXPECT_FLOAT_EQ(lamp.body->GetVelocity().y, -1.0f * static_cast<float>(step));
    }
    EXPECT_EQ(lamp.body->GetConstantForces().size(), 1u);
}

TEST(PhysicsBodies, AForceMovesTheOwnerInItsStepByTheVelocityBeforeIt)
{
    SBodied lamp({10.0f, 20.0f});
    // The step moves the position by the old velocity, here 0, and only then raises the velocity
    // to 60 * 1/60 = 1. That is why the owner has not moved after its first push.
    lamp.object->AddForce(vec2{60.0f, 0.0f});
    lamp.object->Update(kBodyStep);
    EXPECT_EQ(lamp.object->GetPositionAbsolute(), (vec2{10.0f, 20.0f})) << "it was at rest";
    EXPECT_FLOAT_EQ(lamp.body->GetVelocity().x, 1.0f);
    // Without a force or a spring the velocity moves nothing, and the body stays awake.
    lamp.object->Update(kBodyStep);
    EXPECT_EQ(lamp.object->GetPositionAbsolute(), (vec2{10.0f, 20.0f}));
    EXPECT_TRUE(lamp.body->IsAwake());
    // A step with a force, even a zero one, moves it by the velocity it has.
    lamp.object->AddForce(vec2{0.0f, 0.0f});
    lamp.object->Update(kBodyStep);
    EXPECT_FLOAT_EQ(lamp.object->GetPositionAbsolute().x, 10.0f + 1.0f * kBodyStep);
    EXPECT_FLOAT_EQ(lamp.object->GetPositionAbsolute().y, 20.0f);
}

TEST(PhysicsBodies, ABodySleepsBelowTheSpeedLimitAndADragEndWakesIt)
{
    SBodied slow;
    // The squared speed is compared, so the limit lies at a speed of 0.001: this one gives
    // 0.00000081 and falls asleep, while 0.0011 further down gives 0.00000121 and stays awake.
    slow.body->SetVelocity(vec2{0.0009f, 0.0f});
    slow.object->Update(kBodyStep);
    EXPECT_FALSE(slow.body->IsAwake()) << "0.0009 squared is below 0.000001";
    slow.object->AddForce(vec2{0.0f, 0.0f});
    EXPECT_TRUE(slow.body->IsAwake()) << "a force wakes the body";
    // A zero force wakes the body but leaves its velocity as it was, so the same update finds it
    // too slow again and puts it back to sleep.
    slow.object->Update(kBodyStep);
    EXPECT_FALSE(slow.body->IsAwake());
    SDragGestureEventInfo drag;
    slow.object->DragEnd(drag);
    EXPECT_TRUE(slow.body->IsAwake());

    SBodied fast;
    fast.body->SetVelocity(vec2{0.0011f, 0.0f});
    fast.object->Update(kBodyStep);
    EXPECT_TRUE(fast.body->IsAwake()) << "0.0011 squared is above 0.000001";
}

TEST(PhysicsBodies, TheFirstOfSeveralBodiesIsUsedWithAWarning)
{
    SGameHierarchy h;
    auto object = h.Make<CPhysicsObject2D>("Crate");
    // Neither body is loaded: the object finds them as its children when it loads itself, and
    // takes the one added first.
    auto first = h.Make<CPhysicsBodyPoint2D>("PhysicsBody_One", object);
    h.Make<CPhysicsBodyPoint2D>("PhysicsBody_Two", object);
    CCapturedLog log;
    object->OnLoad();
    EXPECT_EQ(log.CountLine("Object " + object->GetPath() + " has more than one physics body! Using first one!"), 1);
    EXPECT_EQ(object->GetBody(), first);

    // An object without a body has nothing to pass forces or steps on to, so both calls have to
    // leave it where it is rather than use the null body.
    auto bare = h.Make<CPhysicsObject2D>("Bare");
    bare->OnLoad();
    EXPECT_EQ(bare->GetBody(), nullptr);
    bare->AddForce(vec2{1.0f, 1.0f});
    bare->Update(kBodyStep);
    EXPECT_EQ(bare->GetPositionAbsolute(), (vec2{0.0f, 0.0f}));
}

TEST(PhysicsBodies, ALoadedMassLeavesTheInverseMassUntilEdited)
{
    SGameHierarchy h;
    // Loading fills in the mass of 4 but leaves the inverse at the 1 it was made with. Only the
    // edit further down works it out again, as 1 / 2 = 0.5.
    LoadMap(h, Obj("Crate", "CPhysicsObject2D", "",
                   Obj("PhysicsBody_Point", "CPhysicsBodyPoint2D", Prop("Mass", "4"))));
    auto body = FindObjectNamed<CPhysicsBodyPoint2D>(*h.m_Hierarchy, "PhysicsBody_Point");
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->GetMass(), 4.0f);
    EXPECT_FLOAT_EQ(body->GetInverseMass(), 1.0f);
    EditFieldText(*body, "Mass", "2");
    EXPECT_FLOAT_EQ(body->GetInverseMass(), 0.5f);
}

TEST(PhysicsBodies, AnInvalidMassStopsTheBodyWithAWarning)
{
    // Each mass gets a fresh lamp and a fresh log, so the count of exactly one warning holds for
    // every value.
    for (const char* mass : {"0", "-2", "nan", "inf"})
    {
        SCOPED_TRACE(mass);
        SBodied lamp({50.0f, 50.0f});
        CCapturedLog log;
        EditFieldText(*lamp.body, "Mass", mass);
        EXPECT_EQ(log.CountLine("Object " + lamp.body->GetPath() + " has invalid mass! Body will not move!"), 1);
        // An inverse mass of 0 turns any force into no acceleration, so the push of 600 below
        // changes nothing and no infinite or NaN velocity can come from dividing by the mass.
        EXPECT_EQ(lamp.body->GetInverseMass(), 0.0f);
        lamp.object->AddForce(vec2{600.0f, 600.0f});
        lamp.object->Update(kBodyStep);
        EXPECT_EQ(lamp.object->GetPositionAbsolute(), (vec2{50.0f, 50.0f}));
        EXPECT_TRUE(std::isfinite(lamp.body->GetVelocity().x));
    }
}

TEST(PhysicsSprings, AFreshSpringRestsAtItsLoadedLength)
{
    SBodied lamp({100.0f, 150.0f});
    auto anchor = lamp.h.Make<CPanel>("Hook");
    anchor->SetPosition(vec2{100.0f, 100.0f});
    auto spring = Hang(lamp, anchor, false);
    EXPECT_TRUE(spring->IsInitialized());
    // The length is the distance between the ends at load: 150 - 100 = 50. It replaces the default
    // x0 of 0.
    EXPECT_FLOAT_EQ(spring->GetRestLength(), 50.0f);
    EXPECT_EQ(lamp.body->GetJointCount(), 1u);
    // With the lamp at the rest length the spring adds no velocity, so the body is below the sleep
    // limit and falls asleep in its first update.
    lamp.object->Update(kBodyStep);
    EXPECT_EQ(lamp.object->GetPositionAbsolute(), (vec2{100.0f, 150.0f}));
    EXPECT_EQ(lamp.body->GetVelocity(), (vec2{0.0f, 0.0f}));
    EXPECT_FALSE(lamp.body->IsAwake());
}

TEST(PhysicsSprings, AnInitialisedSpringKeepsItsRestLength)
{
    SBodied lamp({100.0f, 150.0f});
    auto anchor = lamp.h.Make<CPanel>("Hook");
    auto spring = lamp.h.Make<CSpringJoint2D>("Spring");
    EditFieldText(*spring, "x0", "30");
    // The flag has to be set before the load, which would otherwise measure the distance between
    // the ends and write it over the 30.
    EditFieldText(*spring, "initialized", "1");
    EditFieldText(*spring, "Node A", GuidToString(anchor->GetGuid()));
    EditFieldText(*spring, "Node B", GuidToString(lamp.object->GetGuid()));
    spring->OnLoad();
    EXPECT_FLOAT_EQ(spring->GetRestLength(), 30.0f);
}

// A spring stretched by 50 pixels pulls its end back to rest, whichever end the body is at: each end is
// accelerated towards the other by the stretch and damped by its own speed along the spring.
TEST(PhysicsSprings, AStretchedSpringSettlesFromEitherEnd)
{
    for (const bool lampIsNodeA : {false, true})
    {
        SCOPED_TRACE(lampIsNodeA ? "lamp at Node A" : "lamp at Node B");
        SBodied lamp({100.0f, 200.0f});
        auto anchor = lamp.h.Make<CPanel>("Hook");
        anchor->SetPosition(vec2{100.0f, 100.0f});
        auto spring = Hang(lamp, anchor, lampIsNodeA);
        ASSERT_FLOAT_EQ(spring->GetRestLength(), 100.0f);
        // The rest length of 100 is already taken, so moving the lamp to 250 makes the spring 150
        // long, a stretch of 50.
        lamp.object->SetPositionAbsolute(vec2{100.0f, 250.0f});
        lamp.body->Wake();
        float farthest = 0.0f;
        // 600 steps are 10 seconds. With the default k of 2, b of 1 and a mass of 1, a damped
        // spring swings with a size falling like e^(-t/2), so of the 50 pixels about a third of
        // one is left, inside the tolerance of 1.
        for (int frame = 0; frame < 600; ++frame)
        {
            lamp.object->Update(kBodyStep);
            farthest = std::max(farthest, Distance(lamp.object->GetPositionAbsolute(), anchor->GetPositionAbsolute()));
        }
        EXPECT_LE(farthest, 150.0f + 1e-3f) << "the stretch never grows";
        EXPECT_NEAR(Distance(lamp.object->GetPositionAbsolute(), anchor->GetPositionAbsolute()), 100.0f, 1.0f);
        EXPECT_NEAR(lamp.object->GetPositionAbsolute().x, 100.0f, 1e-3f) << "it moves along the spring only";
    }
}

TEST(PhysicsSprings, ACompressedSpringPushesItsEndOut)
{
    SBodied lamp({100.0f, 200.0f});
    auto anchor = lamp.h.Make<CPanel>("Hook");
    anchor->SetPosition(vec2{100.0f, 100.0f});
    Hang(lamp, anchor, false);
    // The spring is now 60 long against a rest length of 100, so it is 40 too short and has to
    // push the lamp towards larger y.
    lamp.object->SetPositionAbsolute(vec2{100.0f, 160.0f});
    lamp.body->Wake();
    lamp.object->Update(kBodyStep);
    EXPECT_GT(lamp.body->GetVelocity().y, 0.0f) << "away from the anchor";
    for (int frame = 0; frame < 600; ++frame)
        lamp.object->Update(kBodyStep);
    EXPECT_NEAR(lamp.object->GetPositionAbsolute().y, 200.0f, 1.0f);
}

TEST(PhysicsSprings, TwoBodiesOnOneSpringMeetAtItsRestLength)
{
    SBodied left({0.0f, 0.0f});
    // The second object is built by hand in the first one's hierarchy, because another SBodied
    // would bring a hierarchy of its own. The order is the same: the body loads before its object.
    auto right = left.h.Make<CPhysicsObject2D>("Right");
    right->SetPosition(vec2{80.0f, 0.0f});
    auto rightBody = left.h.Make<CPhysicsBodyPoint2D>("PhysicsBody_Point", right);
    rightBody->OnLoad();
    right->OnLoad();
    auto spring = left.h.Make<CSpringJoint2D>("Spring");
    EditFieldText(*spring, "Node A", GuidToString(left.object->GetGuid()));
    EditFieldText(*spring, "Node B", GuidToString(right->GetGuid()));
    spring->OnLoad();
    EXPECT_EQ(left.body->GetJointCount(), 1u);
    EXPECT_EQ(rightBody->GetJointCount(), 1u);
    // The rest length is 80 and the ends are now 120 apart. Equal masses pulled by opposite forces
    // keep their sum of 0 + 120, so they should end near 20 and 100. The left one steps first in
    // each frame and the right one sees it already moved, hence the tolerance.
    right->SetPositionAbsolute(vec2{120.0f, 0.0f});
    left.body->Wake();
    rightBody->Wake();
    for (int frame = 0; frame < 600; ++frame)
    {
        left.object->Update(kBodyStep);
        right->Update(kBodyStep);
    }
    EXPECT_NEAR(right->GetPositionAbsolute().x - left.object->GetPositionAbsolute().x, 80.0f, 1.0f);
    EXPECT_NEAR(right->GetPositionAbsolute().x + left.object->GetPositionAbsolute().x, 120.0f, 1.0f)
        << "the pair's middle stays";
}

TEST(PhysicsSprings, EndsAtOnePointChangeNothing)
{
    SBodied lamp({100.0f, 100.0f});
    auto anchor = lamp.h.Make<CPanel>("Hook");
    anchor->SetPosition(vec2{100.0f, 100.0f});
    auto spring = lamp.h.Make<CSpringJoint2D>("Spring");
    EditFieldText(*spring, "x0", "10");
    // Without this the load would measure a rest length of 0 from the two equal points. Keeping 10
    // leaves a compressed spring that has no direction to push in, as dividing the zero difference
    // by its zero length would give NaN.
    EditFieldText(*spring, "Init rest from position", "0");
    EditFieldText(*spring, "Node A", GuidToString(anchor->GetGuid()));
    EditFieldText(*spring, "Node B", GuidToString(lamp.object->GetGuid()));
    spring->OnLoad();
    lamp.body->SetVelocity(vec2{0.0f, 0.0f});
    lamp.object->Update(kBodyStep);
    EXPECT_EQ(lamp.object->GetPositionAbsolute(), (vec2{100.0f, 100.0f}));
}

TEST(PhysicsIntegration, EulerMovesByTheOldVelocityFirst)
{
    float position = 1.0f;
    float velocity = 2.0f;
    // With an acceleration of 10 over 0.5 s the position goes to 1 + 2 * 0.5 = 2 and the velocity
    // to 2 + 10 * 0.5 = 7. Updating the velocity first would put the position at 1 + 7 * 0.5 =
    // 4.5.
    IntegrateEulerAxis(10.0f, 0.5f, position, velocity);
    EXPECT_FLOAT_EQ(position, 2.0f);
    EXPECT_FLOAT_EQ(velocity, 7.0f);
}
} // namespace Tovra::Test

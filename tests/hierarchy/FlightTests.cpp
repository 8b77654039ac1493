// Flights of 2-D objects: the three paths and their durations, the frame-by-frame trip that ends exactly on
// the end point with one "OnFlightFinished", the flights that refuse to start, a flight replaced in mid-air,
// an absolute flight that follows its object into another scene, and the reflected flight object content
// places in a hierarchy.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HierarchyTestSupport.h"
#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CFlight.h"
#include "core/Source/Objects/CObject2DFlight.h"

namespace Tovra::Test
{
namespace
{
// A 2-D object that counts the flight triggers it is connected to.
class CFlightWatcher : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CFlightWatcher, CHierarchyObject2D)

public:
    void Moved() { ++m_Updates; }
    void Arrived() { ++m_Finishes; }
    int m_Updates = 0;
    int m_Finishes = 0;
};

TV_RTTI_IMPLEMENT(CFlightWatcher, 0)

bool CFlightWatcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Triggers find these methods by name, so the strings must match the ones passed to
    // ConnectTriggerTo and StartAnimation in this file.
    type->AddFunction(CreateFunction("Moved", &CFlightWatcher::Moved));
    type->AddFunction(CreateFunction("Arrived", &CFlightWatcher::Arrived));
    return true;
}

// A bird at the root of its own hierarchy, connected to its own two flight triggers, so its
// counters tell how often each one fired.
struct SFlightRig
{
    SFlightRig()
    {
        m_Bird = m_Holder->CreateObject<CFlightWatcher>("Bird", nullptr);
        EXPECT_TRUE(m_Bird->ConnectTriggerTo("OnFlightUpdate", m_Bird.get(), "Moved"));
        EXPECT_TRUE(m_Bird->ConnectTriggerTo("OnFlightFinished", m_Bird.get(), "Arrived"));
    }
    // Updates the bird directly and nothing else in the hierarchy, so the flight time is exactly
    // the sum of the frame times given here.
    void Frames(int count, float frameTime)
    {
        for (int i = 0; i < count; ++i)
            m_Bird->Update(frameTime);
    }

    // Declared before the bird because the constructor creates the bird through it. Members are
    // destroyed in reverse order, so the bird's reference goes first.
    SHierarchyHolder m_Holder;
    std::shared_ptr<CFlightWatcher> m_Bird;
};

// For positions on the way, which carry rounding. End points that must be hit exactly are compared
// with EXPECT_EQ instead.
void ExpectNear(const vec2& actual, const vec2& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}
} // namespace

TEST(Flight, AStraightFlightMovesLinearlyAndEndsExactlyOnItsEndPoint)
{
    SFlightRig rig;
    // With kTypeDuration the value is the length of the trip in seconds: after 0.5 of 2 seconds
    // the bird has covered a quarter of 100, which is 25.
    ASSERT_TRUE(rig.m_Bird->StartFlight({0, 0}, {100, 0}, 2.0f, false, CObject2DFlight::kTypeDuration));
    EXPECT_TRUE(rig.m_Bird->IsFlying());
    rig.Frames(2, 0.25f);
    ExpectNear(rig.m_Bird->GetPosition(), {25, 0}, "after 0.5 s");
    EXPECT_EQ(rig.m_Bird->m_Updates, 2);
    // Five more frames bring the time to 1.75 s, still short of the end, so each of the seven
    // frames so far has reported one update.
    rig.Frames(5, 0.25f);
    EXPECT_EQ(rig.m_Bird->m_Updates, 7);
    // The frame that reaches 2 s places the bird exactly and reports the end, with no last update.
    rig.Frames(1, 0.3f);
    // The time is now 2.05 s. The overshoot is cut off, so the position is compared exactly and
    // not with a tolerance.
    EXPECT_EQ(rig.m_Bird->GetPosition(), (vec2{100, 0}));
    EXPECT_EQ(rig.m_Bird->m_Updates, 7);
    EXPECT_EQ(rig.m_Bird->m_Finishes, 1);
    EXPECT_FALSE(rig.m_Bird->IsFlying());
    EXPECT_FALSE(rig.m_Bird->GetFlight());
    // Further frames after the end must not report the end a second time.
    rig.Frames(3, 0.25f);
    EXPECT_EQ(rig.m_Bird->m_Finishes, 1);
}

TEST(Flight, ThePathsAndTheirDurations)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Type 0 reads the value as seconds and type 1 as speed. The duration and the middle are
    // checked just for rows that start; the refused rows leave them at zero.
    struct SRow
    {
        const char* m_Name;
        std::shared_ptr<CObject2DFlight> m_Path;
        vec2 m_End;
        float m_Value;
        int32_t m_Type;
        bool m_Starts;
        float m_Duration;
        vec2 m_Middle;
    };
    // The half circle over 100 has radius 50 and is 157.08 long, which takes 3.1416 s at speed 50.
    // For the sine, each repetition is half a wave: one puts the peak at the middle, 10 off the
    // line, while two cross the line there. The estimate for two is (1.4142 * 10 * 2 + 100) / 10 =
    // 12.83 s.
    const SRow rows[] = {
        {"speed 50 over 100", std::make_shared<CObject2DFlight>(), {100, 0}, 50.0f, 1, true, 2.0f, {50, 0}},
        {"half circle at speed 50", std::make_shared<CObject2DCurveFlight>(), {100, 0}, 50.0f, 1, true,
         3.1415927f, {50, -50}},
        {"sine bulges to (d.y, -d.x)", std::make_shared<CObject2DSinFlight>(10.0f, 1), {100, 0}, 1.0f, 0, true,
         1.0f, {50, -10}},
        {"negative amplitude, other side", std::make_shared<CObject2DSinFlight>(-10.0f, 1), {100, 0}, 1.0f, 0, true,
         1.0f, {50, 10}},
        {"no repetitions is the line", std::make_shared<CObject2DSinFlight>(10.0f, 0), {100, 0}, 1.0f, 0, true,
         1.0f, {50, 0}},
        {"sine at speed: the wave's estimate", std::make_shared<CObject2DSinFlight>(10.0f, 2), {100, 0}, 10.0f, 1,
         true, (std::sqrt(2.0f) * 10.0f * 2.0f + 100.0f) / 10.0f, {50, 0}},
        {"speed 0", std::make_shared<CObject2DFlight>(), {100, 0}, 0.0f, 1, false, 0, {}},
        {"no distance at a speed", std::make_shared<CObject2DFlight>(), {0, 0}, 50.0f, 1, false, 0, {}},
        {"half circle of no distance", std::make_shared<CObject2DCurveFlight>(), {0, 0}, 50.0f, 1, false, 0, {}},
        {"time 0", std::make_shared<CObject2DFlight>(), {100, 0}, 0.0f, 0, false, 0, {}},
        {"an unknown type", std::make_shared<CObject2DFlight>(), {100, 0}, 1.0f, 2, false, 0, {}},
        {"a time that is not a number", std::make_shared<CObject2DFlight>(), {100, 0}, nan, 0, false, 0, {}},
    };
    for (const SRow& row : rows)
    {
        // A new rig for each row, so the counters start at zero and no flight is carried over from
        // the row before.
        SFlightRig rig;
        EXPECT_EQ(rig.m_Bird->StartFlight({0, 0}, row.m_End, row.m_Value, false, row.m_Type, row.m_Path),
                  row.m_Starts)
            << row.m_Name;
        if (!row.m_Starts)
        {
            // Refused silently: no flight is kept and nothing fires.
            EXPECT_FALSE(rig.m_Bird->GetFlight()) << row.m_Name;
            rig.Frames(2, 0.5f);
            // Both counters only ever go up, so a sum of zero means that neither trigger fired.
            EXPECT_EQ(rig.m_Bird->m_Finishes + rig.m_Bird->m_Updates, 0) << row.m_Name;
            continue;
        }
        // The duration is read from the row's own path object, the same one that StartFlight was
        // given.
        EXPECT_NEAR(row.m_Path->GetFlightDuration(), row.m_Duration, 1e-4f) << row.m_Name;
        vec2 middle;
        // Evaluate takes the fraction of the trip, not seconds: 0.5 is the middle of the 3.14 s
        // half circle as much as of a trip of 1 s.
        ASSERT_TRUE(row.m_Path->Evaluate(0.5f, middle));
        ExpectNear(middle, row.m_Middle, row.m_Name);
        vec2 start;
        row.m_Path->Evaluate(0.0f, start);
        ExpectNear(start, {0, 0}, row.m_Name);
    }
}

TEST(Flight, ANewFlightReplacesTheOldSilentlyAndStoppingEndsOnTheEndPoint)
{
    SFlightRig rig;
    ASSERT_TRUE(rig.m_Bird->StartFlight({0, 0}, {100, 0}, 1.0f, false, 0));
    rig.Frames(1, 0.5f);
    // The first trip is half done at this point. The second begins at its own start point and with
    // its own clock, so the next 0.5 s leads to (0, 20).
    ASSERT_TRUE(rig.m_Bird->StartFlight({0, 0}, {0, 40}, 1.0f, false, 0));
    rig.Frames(1, 0.5f);
    ExpectNear(rig.m_Bird->GetPosition(), {0, 20}, "half way on the second trip");
    EXPECT_EQ(rig.m_Bird->m_Finishes, 0);
    // Stopped half way, the bird still jumps to the end point and the end is reported, unlike the
    // flight that was replaced above.
    rig.m_Bird->StopFlight();
    EXPECT_EQ(rig.m_Bird->GetPosition(), (vec2{0, 40}));
    EXPECT_EQ(rig.m_Bird->m_Finishes, 1);

    // An absolute flight places the bird in scene coordinates inside a moved parent.
    auto nest = rig.m_Holder->CreateObject<CHierarchyObject2D>("Nest", nullptr);
    nest->SetPosition({300, 200});
    auto chick = rig.m_Holder->CreateObject<CHierarchyObject2D>("Chick", nest);
    ASSERT_TRUE(chick->StartFlight({300, 200}, {400, 200}, 1.0f, true, 0));
    // A single frame longer than the whole trip is enough to finish it on the end point.
    chick->Update(2.0f);
    ExpectNear(chick->GetPositionAbsolute(), {400, 200}, "absolute end");
    // The nest stands at (300, 200), so the scene point (400, 200) is (100, 0) inside it.
    ExpectNear(chick->GetPosition(), {100, 0}, "in the parent");
}

TEST(Flight, AnAbsoluteFlightPlacesItsObjectInTheSceneItIsInAtEachFrame)
{
    // The object itself, or a plain group above it, is moved from one scene into another mid-flight; so is
    // the object under a 2-D parent, whose space wins over any scene's.
    struct SCase
    {
        const char* m_Name;
        bool m_InGroup;
        bool m_Under2D;
    };
    const SCase cases[] = {
        {"the object moves", false, false},
        {"a plain group above it moves", true, false},
        {"its 2-D parent moves", false, true},
    };
    for (const SCase& c : cases)
    {
        SHierarchyHolder holder;
        // The two views are offset differently, so the same scene position needs another local
        // position once the object has changed scenes.
        auto left = MakeSceneWithView(holder, "Left", {100, 0});
        auto right = MakeSceneWithView(holder, "Right", {0, 300});
        // The mover is what gets carried to the other scene, and above is the flyer's parent. With
        // neither a group nor a shelf, the flyer itself is moved.
        std::shared_ptr<CHierarchyObject> mover;
        std::shared_ptr<CHierarchyObject> above = left;
        if (c.m_InGroup)
            above = mover = holder->CreateObject("Group", "CHierarchyObject", left);
        if (c.m_Under2D)
        {
            auto shelf = holder->CreateObject<CHierarchyObject2D>("Shelf", left);
            shelf->SetPosition({20, 10});
            above = mover = shelf;
        }
        auto flyer = holder->CreateObject<CHierarchyObject2D>("Flyer", above);
        if (!mover)
            mover = flyer;
        ASSERT_TRUE(flyer->StartFlight({100, 0}, {300, 0}, 1.0f, true, 0)) << c.m_Name;
        // A quarter of the way from 100 to 300 is 150.
        flyer->Update(0.25f);
        ExpectNear(flyer->GetPositionAbsolute(), {150, 0}, c.m_Name);
        ASSERT_TRUE(holder->MoveObject(mover, right, false)) << c.m_Name;
        // The flight goes on after the move: at 0.5 s the flyer is at 200 in scene coordinates,
        // now worked out against the right scene.
        flyer->Update(0.25f);
        ExpectNear(flyer->GetPositionAbsolute(), {200, 0}, c.m_Name);
        // The right view adds (0, 300), so (200, 0) needs the local position (200, -300). Under
        // the shelf its own (20, 10) comes off as well, which leaves (180, -310).
        const vec2 local = c.m_Under2D ? vec2{180, -310} : vec2{200, -300};
        ExpectNear(flyer->GetPosition(), local, c.m_Name);
    }
}

TEST(Flight, AFlightObjectFliesItsTargetToItsEndObjectAndCallsTheListenerAtTheEnd)
{
    SFlightRig rig;
    CCapturedLog log;
    auto flight = rig.m_Holder->CreateObject<CFlight>("Flight", nullptr);
    // Nothing is set yet, and the target is the first thing missed. Once it is set, the next
    // attempt gets as far as the end object. Each refusal returns false and logs its own line.
    EXPECT_FALSE(flight->StartAnimation(nullptr, ""));
    EXPECT_EQ(log.Count("No Target object in action"), 1);
    auto parent = rig.m_Holder->CreateObject<CHierarchyObject2D>("Shelf", nullptr);
    parent->SetPosition({200, 100});
    auto cup = rig.m_Holder->CreateObject<CHierarchyObject2D>("Cup", parent);
    flight->m_Target.Set(cup);
    EXPECT_FALSE(flight->StartAnimation(nullptr, ""));
    EXPECT_EQ(log.Count("No EndPos object in action"), 1);
    auto saucer = rig.m_Holder->CreateObject<CHierarchyObject2D>("Saucer", nullptr);
    saucer->SetPosition({260, 180});
    flight->m_EndPosition.Set(saucer);
    // In the parent's space: the cup arrives on the saucer although its own position is parent-relative.
    flight->m_AbsoluteFlight = false;
    flight->m_TypeValue = 0.5f;
    // The bird itself never flies in this test, so its finish counter can move just through this
    // listener call.
    ASSERT_TRUE(flight->StartAnimation(rig.m_Bird, "Arrived"));
    saucer->SetPosition({0, 0}); // read once: a moving end object is not followed
    cup->Update(0.25f);
    // The saucer at (260, 180) is (60, 80) in the space of the shelf at (200, 100). The cup starts
    // at (0, 0) there, so half way is (30, 40).
    ExpectNear(cup->GetPosition(), {30, 40}, "half way");
    EXPECT_EQ(rig.m_Bird->m_Finishes, 0);
    cup->Update(0.25f);
    ExpectNear(cup->GetPositionAbsolute(), {260, 180}, "on the saucer");
    EXPECT_EQ(rig.m_Bird->m_Finishes, 1);

    // The class creates by name with its fields.
    std::shared_ptr<CHierarchyObject> made = rig.m_Holder->CreateObject("Made", "CFlight", nullptr);
    ASSERT_TRUE(made);
    // The fields are looked up by their registered names, so changing one of those strings fails
    // here.
    for (const char* field : {"Target Object2D", "End Position Object2D", "Type", "Type Value", "Absolute Flight"})
        EXPECT_TRUE(made->GetTypeInfo()->FindField(field)) << field;
}
} // namespace Tovra::Test

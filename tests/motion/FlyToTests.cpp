// The fly-to actions: their errors, the straight and the sine trip to where the end object stands, the
// parent-space flight that still lands on the end object, and the fields they share with the flight
// object; and the dock object's placement in its scene and on the screen.

#include <gtest/gtest.h>

#include "MotionTestSupport.h"
#include "core/Source/Objects/CFlight.h"
#include "core/Source/GameObjects/Actions/CFlyToActions.h"
#include "core/Source/Objects/CNonWideScene2D.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/Objects/CSceneHelpers2D.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra::Test
{
namespace
{
// Allows a small rounding error for positions that come out of float arithmetic; where a test
// wants the landing point to the last bit it uses EXPECT_EQ on the vector instead. The text names
// the table row or step when a check fails.
void ExpectAt(const vec2& actual, const vec2& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// The coin is left at its starting position, the origin, and the jar stands at (100, 0), so the
// straight trip is 100 units along x and any y in the results comes from the swing. The holder is
// declared first and therefore destroyed last, after the pointers to its objects are released.
struct SFlyToRig
{
    SFlyToRig()
    {
        m_Coin = m_Holder->CreateObject<CHierarchyObject2D>("Coin", nullptr);
        m_Jar = m_Holder->CreateObject<CHierarchyObject2D>("Jar", nullptr);
        m_Jar->SetPosition({100, 0});
    }
    // Fills in just the two references an action can't do without. Type, type value and the
    // absolute flag keep their defaults, so a test states each setting it depends on.
    template <class A>
    std::shared_ptr<A> MakeAction()
    {
        auto action = m_Holder->CreateObject<A>("OnTimer_Fly", m_Jar);
        action->m_Target.Set(m_Coin);
        action->m_EndPosition.Set(m_Jar);
        return action;
    }

    SHierarchyHolder m_Holder;
    std::shared_ptr<CHierarchyObject2D> m_Coin;
    std::shared_ptr<CHierarchyObject2D> m_Jar;
};
} // namespace

TEST(FlyToAction, MissingObjectsAreLoggedWithTheActionsPathAndNothingFlies)
{
    SFlyToRig rig;
    auto action = rig.m_Holder->CreateObject<CFlyToAction>("OnTimer_Fly", rig.m_Jar);
    CCapturedLog log;
    EXPECT_FALSE(action->FireAction());
    EXPECT_EQ(log.Count("No Target object in action " + action->GetPath()), 1);
    action->m_Target.Set(rig.m_Coin);
    EXPECT_FALSE(action->FireAction());
    EXPECT_EQ(log.Count("No EndPos object in action " + action->GetPath()), 1);
    // Two failed firings, two errors: with both objects missing the first firing reported the
    // target alone, so the target is checked before the end position.
    EXPECT_EQ(log.CountLetter('e'), 2);
    EXPECT_FALSE(rig.m_Coin->IsFlying());
    // A destroyed end object counts as missing.
    auto gone = rig.m_Holder->CreateObject<CHierarchyObject2D>("Gone", nullptr);
    action->m_EndPosition.Set(gone);
    rig.m_Holder->DestroyObject(gone);
    // Drops the test's own strong pointer, which would otherwise keep the destroyed object in
    // memory while the action is fired.
    gone.reset();
    EXPECT_FALSE(action->FireAction());
    // The count is cumulative: one from the firing with no end object set, one from this firing.
    EXPECT_EQ(log.Count("No EndPos object in action"), 2);
}

TEST(FlyToAction, TheTripsToTheEndObject)
{
    struct SRow
    {
        const char* m_Name;
        float m_Amplitude;
        int32_t m_Repetitions; // < -1: a straight CFlyToAction
        bool m_Logs;
        vec2 m_Middle;
    };
    // The expected middles fit a y offset of -amplitude * sin(pi * repetitions * t) at t = 0.5.
    // Amplitude 10 with one repetition gives -10, two give sin(pi) = 0, and -1 turns the sign
    // round to +10. Zero repetitions leave no swing at all.
    const SRow rows[] = {
        {"straight", 0.0f, -9, false, {50, 0}},
        {"sine, one half wave", 10.0f, 1, false, {50, -10}},
        {"sine, the other side", -10.0f, 1, false, {50, 10}},
        {"sine, two half waves cross the line half way", 10.0f, 2, false, {50, 0}},
        {"no repetitions: logged, flies straight", 10.0f, 0, true, {50, 0}},
        {"negative repetitions: logged, the swing mirrored", 10.0f, -1, true, {50, 10}},
    };
    for (const SRow& row : rows)
    {
        SFlyToRig rig;
        std::shared_ptr<CFlyToAction> action;
        if (row.m_Repetitions < -1)
        {
            action = rig.MakeAction<CFlyToAction>();
        }
        else
        {
            auto sine = rig.MakeAction<CFlyToSinAction>();
            sine->m_Amplitude = row.m_Amplitude;
            sine->m_Repetitions = row.m_Repetitions;
            action = sine;
        }
        // With the default type the value is a duration in seconds, so each of the two updates of
        // 1.0 below covers exactly half the trip.
        action->m_TypeValue = 2.0f;
        CCapturedLog log;
        // A repetition count below 1 is logged, but the action still succeeds and the coin still
        // flies.
        ASSERT_TRUE(action->FireAction()) << row.m_Name;
        EXPECT_EQ(log.Count("Repetitions can not be lower than 1! " + action->GetPath()), row.m_Logs ? 1 : 0)
            << row.m_Name;
        ASSERT_TRUE(rig.m_Coin->IsFlying()) << row.m_Name;
        rig.m_Coin->Update(1.0f);
        ExpectAt(rig.m_Coin->GetPositionAbsolute(), row.m_Middle, row.m_Name);
        rig.m_Coin->Update(1.0f);
        // Compared exactly, unlike the middle: the flight has to finish on the end point itself,
        // without the tiny remainder a sine of a multiple of pi leaves in floats.
        EXPECT_EQ(rig.m_Coin->GetPositionAbsolute(), (vec2{100, 0})) << row.m_Name;
        EXPECT_FALSE(rig.m_Coin->IsFlying()) << row.m_Name;
    }
}

TEST(FlyToAction, AFlightInTheParentsSpaceLandsOnTheEndObject)
{
    SFlyToRig rig;
    auto shelf = rig.m_Holder->CreateObject<CHierarchyObject2D>("Shelf", nullptr);
    shelf->SetPosition({100, 0});
    auto cup = rig.m_Holder->CreateObject<CHierarchyObject2D>("Cup", shelf);
    rig.m_Jar->SetPosition({300, 50});
    auto action = rig.MakeAction<CFlyToAction>();
    action->m_Target.Set(cup);
    // The flight now runs in the shelf's coordinates, so the jar's global (300, 50) has to become
    // (200, 50) first. Taken over unconverted, it would put the cup at (400, 50) on the screen
    // after about 3.04 s.
    action->m_AbsoluteFlight = false;
    action->m_Type = CObject2DFlight::kTypeSpeed;
    action->m_TypeValue = 100.0f;
    ASSERT_TRUE(action->FireAction());
    // (200, 50) in the shelf's space: about 2.06 s at 100 a second.
    ASSERT_TRUE(cup->GetFlight());
    EXPECT_NEAR(cup->GetFlight()->GetFlightDuration(), std::sqrt(200.0f * 200.0f + 50.0f * 50.0f) / 100.0f, 1e-4f);
    // Far longer than the flight lasts: the overshoot must stop at the end point and not carry the
    // cup past it.
    cup->Update(5.0f);
    EXPECT_EQ(cup->GetPositionAbsolute(), (vec2{300, 50}));
    EXPECT_EQ(cup->GetPosition(), (vec2{200, 50}));
}

TEST(FlyToAction, AFlightThatCannotStartIsDroppedAndTheActionStillSucceeds)
{
    SFlyToRig rig;
    auto action = rig.MakeAction<CFlyToAction>();
    action->m_TypeValue = 0.0f;
    CCapturedLog log;
    // True here means that both objects were found, not that a flight is under way. A caller who
    // needs to know that has to ask the target, as the next check does.
    EXPECT_TRUE(action->FireAction());
    EXPECT_FALSE(rig.m_Coin->GetFlight());
    EXPECT_EQ(log.CountLetter('e'), 0);
}

TEST(FlyToAction, SharesTheFlightObjectsFieldsAndDefaults)
{
    SHierarchyHolder holder;
    // Saved with no "Type": a flight of one second.
    LoadObjectsText(*holder.m_Hierarchy,
                    "<OBJECT NAME=\"Coin\" CLASSNAME=\"CHierarchyObject2D\" GUID=\"1:2:0:0:0:0:0:0:0:0:1\"/>"
                    "<OBJECT NAME=\"Jar\" CLASSNAME=\"CHierarchyObject2D\" GUID=\"1:2:0:0:0:0:0:0:0:0:2\">"
                    "<SCHEMA><PROPERTY NAME=\"Position\">40 0</PROPERTY></SCHEMA></OBJECT>"
                    "<OBJECT NAME=\"Fly\" CLASSNAME=\"CFlyToSinAction\" GUID=\"1:2:0:0:0:0:0:0:0:0:3\"><SCHEMA>"
                    "<PROPERTY NAME=\"Target Object2D\">1:2:0:0:0:0:0:0:0:0:1</PROPERTY>"
                    "<PROPERTY NAME=\"End Position Object2D\">1:2:0:0:0:0:0:0:0:0:2</PROPERTY>"
                    "<PROPERTY NAME=\"Absolute Flight\">0</PROPERTY>"
                    "<PROPERTY NAME=\"Amplitude\">4.5</PROPERTY>"
                    "</SCHEMA></OBJECT>"
                    "<OBJECT NAME=\"Flight\" CLASSNAME=\"CFlight\" GUID=\"1:2:0:0:0:0:0:0:0:0:4\"><SCHEMA>"
                    "<PROPERTY NAME=\"Target Object2D\">1:2:0:0:0:0:0:0:0:0:1</PROPERTY>"
                    "<PROPERTY NAME=\"End Position Object2D\">1:2:0:0:0:0:0:0:0:0:2</PROPERTY>"
                    "<PROPERTY NAME=\"Absolute Flight\">0</PROPERTY>"
                    "</SCHEMA></OBJECT>");
    auto fly = FindObjectNamed<CFlyToSinAction>(*holder.m_Hierarchy, "Fly");
    auto flight = FindObjectNamed<CFlight>(*holder.m_Hierarchy, "Flight");
    auto coin = FindObjectNamed<CHierarchyObject2D>(*holder.m_Hierarchy, "Coin");
    ASSERT_TRUE(fly && flight && coin);
    EXPECT_EQ(fly->m_Type, 0);
    EXPECT_EQ(fly->m_TypeValue, 1.0f);
    EXPECT_FALSE(fly->m_AbsoluteFlight);
    EXPECT_EQ(fly->m_Amplitude, 4.5f);
    EXPECT_EQ(fly->m_Repetitions, 1);
    // Equality would also hold for two references that both failed to resolve; firing the action
    // below shows that they lead to real objects.
    EXPECT_EQ(fly->m_Target, flight->m_Target);
    EXPECT_EQ(fly->m_EndPosition, flight->m_EndPosition);
    EXPECT_EQ(fly->m_AbsoluteFlight, flight->m_AbsoluteFlight);
    ASSERT_TRUE(fly->FireAction());
    ASSERT_TRUE(coin->GetFlight());
    EXPECT_EQ(coin->GetFlight()->GetFlightDuration(), 1.0f);
    // The same five fields in the same order, "Type" picked from a list, for the action and the flight.
    for (const CRttiClass* object :
         {static_cast<const CRttiClass*>(fly.get()), static_cast<const CRttiClass*>(flight.get())})
    {
        for (const char* name : {"Target Object2D", "End Position Object2D", "Type", "Type Value", "Absolute Flight"})
        {
            const std::shared_ptr<CClassField> field = object->GetTypeInfo()->FindField(name);
            ASSERT_TRUE(field) << name;
            // Checked in both directions: the flag must be set on "Type" and clear on the other
            // four fields.
            EXPECT_EQ((field->GetFlags() & kFieldPickedFromList) != 0, std::string(name) == "Type") << name;
        }
    }
}

// ---- Dock object -------------------------------------------------------------------------------------------

TEST(DockObject, HandsItsScenePointToTheScenesMappingToGlobal)
{
    SHierarchyHolder holder;
    auto scene = holder->CreateObject<CNonWideScene2D>("Scene", nullptr);
    // A view half the screen wide: the scene's x doubles on the way to global coordinates.
    scene->AnimateView(vec2{0.0f, 0.0f}, vec2{512.0f, 768.0f}, 0.0f);
    auto dock = holder->CreateObject<CDockObject2D>("Dock", scene);
    dock->SetWidth(100.0f);
    dock->SetHeight(50.0f);
    // Horizontal 2 is the centre and vertical 3 the bottom. In a scene of 1024 x 768 that gives x
    // = (1024 - 100) / 2 = 462 and y = 768 - 50 = 718.
    dock->SetAlign(2, 3);
    dock->UpdateDock();
    // Checks the scene's own mapping first, so a failure shows whether the mapping or the docking
    // is off: x is scaled by 1024 / 512 = 2, y by 768 / 768 = 1.
    EXPECT_EQ(scene->SceneToView(vec2{462.0f, 718.0f}), (vec2{924.0f, 718.0f}));
    ExpectAt(dock->GetPositionAbsolute(), {924.0f, 718.0f}, "centre, bottom");
}

TEST(DockObject, RedocksOnAnAlignEditButNotOnTheScreenSwitchAlone)
{
    SHierarchyHolder holder;
    auto scene = holder->CreateObject<CNonWideScene2D>("Scene", nullptr);
    // With this view scene and global coordinates coincide, so the centred x of 462 can be read
    // directly from the absolute position.
    scene->ZoomToAnchor(0.0f);
    auto dock = holder->CreateObject<CDockObject2D>("Dock", scene);
    dock->SetWidth(100.0f);
    dock->SetHeight(50.0f);
    ExpectAt(dock->GetPositionAbsolute(), {0, 0}, "a new dock object sits top left");
    // No UpdateDock call follows: editing an align field must redock the object by itself.
    EditFieldText(*dock, "Horizontal Align", "2");
    ExpectAt(dock->GetPositionAbsolute(), {462, 0}, "centred at once");
    // Screen mode on a 1024 x 768 base screen, the object scaled up twice: its extent is 200 x 100.
    EditFieldText(*dock, "Dock To Screen", "1");
    ExpectAt(dock->GetPositionAbsolute(), {462, 0}, "the screen switch alone does not move it");
    dock->SetScale({2.0f, 2.0f});
    // Editing one axis redocks both, now by the screen: x = (1024 - 200) / 2 = 412 from the
    // horizontal align set earlier, y = 768 - 100 = 668.
    EditFieldText(*dock, "Vertical Align", "3");
    ExpectAt(dock->GetPositionAbsolute(), {412, 668}, "on the screen's bottom edge");
    // Mirrored, the corners run the other way: the extent is still 200 x 100.
    dock->SetScale({-2.0f, -2.0f});
    // A change of scale is not an align edit, so the test redocks explicitly. A signed extent of
    // -200 x -100 would give (612, 868) here.
    dock->UpdateDock();
    ExpectAt(dock->GetPositionAbsolute(), {412, 668}, "mirrored");
}

TEST(DockObject, OutsideAnySceneItStaysWhereItIs)
{
    SHierarchyHolder holder;
    auto dock = holder->CreateObject<CDockObject2D>("Dock", nullptr);
    dock->SetPosition({30, 40});
    // Bottom alignment would change y if there were a scene to dock in; without one both
    // coordinates must stay untouched, hence the exact comparison.
    dock->SetAlign(1, 3);
    dock->UpdateDock();
    EXPECT_EQ(dock->GetPositionAbsolute(), (vec2{30, 40}));
}
} // namespace Tovra::Test

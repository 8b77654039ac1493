// The rope: its cord of Verlet points held by links (clamped sizes, settling, a fixed step every frame), its
// ribbon in three drawables, the drag and grab that attach it on its target or send it flying home, its
// cursor and its hint hook.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CRopeHintHook.h"
#include "core/Source/GameObjects/Physics/CRopeObject.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Physics/CRopeObjectCord.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Without a pull a straight cord stays straight, which lets the tests below state exact positions.
const vec2 kNoGravity{0.0f, 0.0f};

// A rope from a reel to its nozzle at (300, 200), with a tap as its target, loaded as a map loads it.
struct SHose
{
    // The order matters. The reel and the tap must exist before their GUIDs can be written into
    // the rope's fields, and the fields must be set before OnLoad builds and settles the cord from
    // them.
    SHose()
    {
        reel = h.Make<CPanel>("Reel");
        reel->SetPosition(vec2{100.0f, 100.0f});
        tap = h.Make<CPanel>("Tap");
        tap->SetPosition(vec2{600.0f, 100.0f});
        tap->SetWidth(40.0f);
        tap->SetHeight(40.0f);
        rope = h.Make<CRopeObject>("Hose");
        rope->SetPosition(vec2{300.0f, 200.0f});
        rope->SetWidth(20.0f);
        rope->SetHeight(20.0f);
        EditFieldText(*rope, "Start Pos Widget", GuidToString(reel->GetGuid()));
        EditFieldText(*rope, "Target Widget", GuidToString(tap->GetGuid()));
        AddCountingAction(h, rope, "OnRopeAttached");
        // Firings are looked up by the action's name and not by rope, so the count is cleared
        // before each test starts using it.
        ResetCountedFirings();
        rope->OnLoad();
    }

    // This is the layer of the drawn ribbon, which rises while the rope is held. The layer of the
    // rope widget itself is a separate value.
    uint32_t RopeLayer() const { return rope->GetRopeDrawable()->GetLayer(); }

    // Declared first, so it is constructed before the widgets made from it and destroyed after the
    // three pointers below have been released.
    SGameHierarchy h;
    std::shared_ptr<CPanel> reel;
    std::shared_ptr<CPanel> tap;
    std::shared_ptr<CRopeObject> rope;
};

// The cast to a reference throws std::bad_cast for a drawable of another class. The mesh belongs
// to the drawable, so the reference must not outlive it.
const SGfxMeshBuilder& MeshOf(const std::shared_ptr<IGfxCustom2D>& drawable)
{
    return dynamic_cast<CGfxCustom2D&>(*drawable).GetMesh();
}

// Compares with == and no tolerance, so both cords must have gone through the same float
// operations in the same order. The size check comes first because the loop indexes both cords by
// the first one's size. A failed ASSERT leaves only this helper, and the calling test goes on.
void ExpectSamePoints(const CRopeObjectCord& actual, const CRopeObjectCord& expected)
{
    ASSERT_EQ(actual.GetPoints().size(), expected.GetPoints().size());
    for (size_t i = 0; i < actual.GetPoints().size(); ++i)
    {
        EXPECT_EQ(actual.GetPoints()[i].position, expected.GetPoints()[i].position) << i;
        EXPECT_EQ(actual.GetPoints()[i].edgeA, expected.GetPoints()[i].edgeA) << i;
        EXPECT_EQ(actual.GetPoints()[i].edgeB, expected.GetPoints()[i].edgeB) << i;
    }
}
} // namespace

TEST(RopeObject, DefaultsOfTheFields)
{
    SGameHierarchy h;
    auto rope = h.Make<CRopeObject>("Hose");
    // Reads a number field whichever of the two types it holds, trying float first and then
    // uint32_t, so the checks below can treat lengths and counts alike.
    const auto value = [&rope](const char* name)
    {
        float number = 0.0f;
        uint32_t count = 0;
        const std::shared_ptr<IProperty> property = rope->FindProperty(name, "");
        EXPECT_NE(property, nullptr) << name;
        if (property && property->GetValue(number))
            return number;
        if (property && property->GetValue(count))
            return static_cast<float>(count);
        // NaN equals nothing, itself included, so a missing or unreadable field fails the
        // comparison at the call instead of passing by chance.
        return std::numeric_limits<float>::quiet_NaN();
    };
    EXPECT_FLOAT_EQ(value("Rope Length"), 500.0f);
    EXPECT_FLOAT_EQ(value("Rope Width"), 20.0f);
    EXPECT_FLOAT_EQ(value("Rope Joints Count"), 15.0f);
    EXPECT_FLOAT_EQ(value("Update Time Multiplier"), 7.0f);
    std::string text;
    ASSERT_TRUE(rope->FindProperty("CursorType", "")->GetValue(text));
    EXPECT_EQ(text, "Use");
    bool hint = false;
    ASSERT_TRUE(rope->FindProperty("Hint", "")->GetValue(hint));
    EXPECT_TRUE(hint);
    // The gravity shows in the cord a loaded rope builds: every free point is pulled by (30, 20) / 3.
    rope->OnLoad();
    ASSERT_NE(rope->GetCord(), nullptr);
    // The joint count is the number of points in the cord, both ends included, and not the number
    // of links.
    EXPECT_EQ(rope->GetCord()->GetPoints().size(), 15u);
    EXPECT_FLOAT_EQ(rope->GetCord()->GetPoints()[1].acceleration.x, 10.0f);
    EXPECT_FLOAT_EQ(rope->GetCord()->GetPoints()[1].acceleration.y, 20.0f / 3.0f);
    EXPECT_FLOAT_EQ(rope->GetCord()->GetWidth(), 20.0f);
}

TEST(RopeCord, SizesAreClampedAndTheChainStartsStraight)
{
    // The arguments are the first point, length, width, point count, iterations, stiffness and
    // gravity. Two points are asked for and the minimum of four is made, 30 apart over the length
    // of 90, so the last stands at 10 + 90 = 100.
    const CRopeObjectCord few(vec2{10.0f, 5.0f}, 90.0f, 20.0f, 2, 8, 1, kNoGravity);
    ASSERT_EQ(few.GetPoints().size(), 4u);
    EXPECT_EQ(few.GetPoints()[3].position, (vec2{100.0f, 5.0f}));
    // Only the two end points are pinned. The points between them are left to gravity and the
    // links.
    EXPECT_TRUE(few.GetPoints()[0].pinned);
    EXPECT_FALSE(few.GetPoints()[1].pinned);
    EXPECT_TRUE(few.GetPoints()[3].pinned);
    EXPECT_EQ(CRopeObjectCord(vec2{}, 100.0f, 20.0f, 1000, 8, 1, kNoGravity).GetPoints().size(), 500u);
    const CRopeObjectCord none(vec2{}, 0.0f, 20.0f, 4, 8, 1, kNoGravity);
    // A length of 0 is raised to 0.01, so the links never start with a rest length of zero.
    EXPECT_FLOAT_EQ(none.GetPoints()[3].position.x, 0.01f);
    // Three limits at once: the iterations are raised from 1 to 3, the stiffness is cut from 9 to
    // 4 and the width is cut to 10000.
    const CRopeObjectCord clamped(vec2{}, 100.0f, 1e9f, 4, 1, 9, kNoGravity);
    EXPECT_EQ(clamped.GetIterations(), 3);
    EXPECT_EQ(clamped.GetStiffness(), 4);
    EXPECT_FLOAT_EQ(clamped.GetWidth(), 10000.0f);
}

TEST(RopeCord, StiffnessOneLinksNeighboursOnlyAndHigherAddsLongerLinks)
{
    const CRopeObjectCord plain(vec2{}, 140.0f, 20.0f, 15, 8, 1, kNoGravity);
    // Fifteen points have fourteen gaps, and 140 / 14 gives each link a rest length of 10.
    ASSERT_EQ(plain.GetLinks().size(), 14u);
    for (uint32_t j = 0; j < 14; ++j)
    {
        EXPECT_EQ(plain.GetLinks()[j].a, j);
        EXPECT_EQ(plain.GetLinks()[j].b, j + 1);
        EXPECT_FLOAT_EQ(plain.GetLinks()[j].rest, 10.0f);
    }
    // Stiffness 4: links over six, then four, then two points, then the neighbours.
    const CRopeObjectCord stiff(vec2{}, 140.0f, 20.0f, 15, 8, 4, kNoGravity);
    // A link over n points fits 15 - n times into the chain: 9 over six, 11 over four, 13 over two
    // and 14 between neighbours.
    EXPECT_EQ(stiff.GetLinks().size(), 9u + 11u + 13u + 14u);
    EXPECT_FLOAT_EQ(stiff.GetLinks().front().rest, 60.0f);
    // The links are stored longest first, so index 9 is the first one over four points, with rest
    // 4 x 10, and index 9 + 11 = 20 the first over two.
    EXPECT_FLOAT_EQ(stiff.GetLinks()[9].rest, 40.0f);
    EXPECT_FLOAT_EQ(stiff.GetLinks()[20].rest, 20.0f);
}

TEST(RopeCord, AStepPinsTheEndsHoldsTheLinksAndFramesTheRibbon)
{
    CRopeObjectCord cord(vec2{0.0f, 0.0f}, 30.0f, 4.0f, 4, 50, 1, kNoGravity);
    // The ends are pinned just where the chain already has them, so every link is at its rest
    // length and the step has nothing to correct.
    cord.Step(vec2{0.0f, 0.0f}, vec2{30.0f, 0.0f}, 0.5f);
    for (size_t i = 0; i < 4; ++i)
    {
        const SCordPoint& point = cord.GetPoints()[i];
        EXPECT_NEAR(point.position.x, 10.0f * static_cast<float>(i), 1e-4f);
        // The ribbon's edges lie half the width, 4 / 2, to either side of the point and at right
        // angles to the rope. On a rope running towards +x, edgeA is on the side of the smaller y.
        EXPECT_EQ(point.edgeA, (vec2{point.position.x, point.position.y - 2.0f}));
        EXPECT_EQ(point.edgeB, (vec2{point.position.x, point.position.y + 2.0f}));
    }
    // A step value of 0 does nothing, not even pin the ends.
    cord.Step(vec2{5.0f, 5.0f}, vec2{30.0f, 0.0f}, 0.0f);
    // Had the ends been pinned, this point would now be at (5, 5).
    EXPECT_EQ(cord.GetPoints()[0].position, (vec2{0.0f, 0.0f}));
}

// Several steps in one call move the points as that many calls of one step do and leave the ribbon framed
// around where the points came to rest, the stiff links, the gravity and a moved end included.
TEST(RopeCord, StepsInOneCallMatchAsManySingleSteps)
{
    const struct
    {
        // The cases cover a plain cord over many steps, the stiffest cord under a strong pull, and
        // the smallest run of one step.
        int32_t stiffness;
        vec2 gravity;
        int32_t steps;
    } cases[] = {{1, vec2{30.0f, 20.0f}, 100}, {4, vec2{0.0f, 50.0f}, 7}, {2, kNoGravity, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.steps);
        CRopeObjectCord together(vec2{0.0f, 0.0f}, 300.0f, 12.0f, 40, 8, c.stiffness, c.gravity);
        CRopeObjectCord oneByOne(vec2{0.0f, 0.0f}, 300.0f, 12.0f, 40, 8, c.stiffness, c.gravity);
        // Both ends are moved away from where the chain was made. They end up about 240 apart on a
        // rope of 300, so the cord is slack and its points have to travel.
        together.Step(vec2{20.0f, 40.0f}, vec2{250.0f, -30.0f}, 0.5f, c.steps);
        for (int32_t i = 0; i < c.steps; ++i)
            oneByOne.Step(vec2{20.0f, 40.0f}, vec2{250.0f, -30.0f}, 0.5f);
        // The edges are compared too. A run that framed the ribbon before its last movement would
        // match in positions and still fail here.
        ExpectSamePoints(together, oneByOne);
        // Framed around the points' last positions, as wide as the rope.
        const SCordPoint& middle = together.GetPoints()[20];
        EXPECT_NEAR((middle.edgeA.x + middle.edgeB.x) * 0.5f, middle.position.x, 1e-3f);
        EXPECT_NEAR((middle.edgeA.y + middle.edgeB.y) * 0.5f, middle.position.y, 1e-3f);
        // The distance between the edges gets half a pixel of leeway, as it is measured on a bent
        // cord and not on a straight one.
        EXPECT_NEAR(std::hypot(middle.edgeB.x - middle.edgeA.x, middle.edgeB.y - middle.edgeA.y), 12.0f, 0.5f);
    }
    // No step at all leaves the cord as it was, ribbon included.
    CRopeObjectCord still(vec2{}, 30.0f, 4.0f, 4, 8, 1, kNoGravity);
    // One real step comes first, so that the cord has a framed ribbon which the call with no steps
    // could spoil.
    still.Step(vec2{}, vec2{30.0f, 0.0f}, 0.5f);
    const CRopeObjectCord before = still;
    // The ends passed here differ from the earlier ones, so pinning them without stepping would
    // show up as a change.
    still.Step(vec2{5.0f, 5.0f}, vec2{60.0f, 0.0f}, 0.5f, 0);
    ExpectSamePoints(still, before);
}

TEST(RopeCord, CoincidentPointsStayFinite)
{
    // So far from the origin that every point of a 0.01-pixel chain rounds to the same position.
    CRopeObjectCord cord(vec2{1.0e6f, 0.0f}, 0.01f, 20.0f, 500, 8, 1, vec2{30.0f, 20.0f});
    // Floats near one million are 0.0625 apart, so the whole length of 0.01 is lost in rounding.
    // This check makes sure the test really starts from links of zero length, where dividing by
    // the distance would give NaN.
    ASSERT_EQ(cord.GetPoints().front().position, cord.GetPoints()[1].position);
    cord.Step(vec2{1.0e6f, 0.0f}, vec2{1.0e6f, 0.0f}, 0.35f);
    for (const SCordPoint& point : cord.GetPoints())
    {
        // Every point is looked at, since a single NaN could otherwise stay hidden in the middle
        // of the chain.
        ASSERT_TRUE(std::isfinite(point.position.x) && std::isfinite(point.position.y));
        ASSERT_TRUE(std::isfinite(point.edgeA.x) && std::isfinite(point.edgeB.y));
    }
}

TEST(RopeCord, TheRibbonIsATriangleStripOfTwoVerticesAPoint)
{
    SGameHierarchy h;
    // The panel is there only to supply a real drawable for the cord to write into.
    auto holder = h.Make<CPanel>("Holder");
    auto drawable = std::dynamic_pointer_cast<IGfxCustom2D>(holder->AddCustom2D());
    ASSERT_NE(drawable, nullptr);
    CRopeObjectCord cord(vec2{}, 30.0f, 4.0f, 4, 8, 1, kNoGravity);
    // The step has to come before BuildGeometry, which takes its vertices from the edges that the
    // step frames.
    cord.Step(vec2{}, vec2{30.0f, 0.0f}, 0.5f);
    // With true the whole mesh is set up, indices and texture coordinates included. The later call
    // passes false and updates the existing mesh.
    cord.BuildGeometry(*drawable, true);
    const SGfxMeshBuilder& mesh = MeshOf(drawable);
    ASSERT_EQ(mesh.positions.size(), 8u);
    // Four points have three gaps, each filled by two triangles of three indices: 3 x 2 x 3 = 18.
    ASSERT_EQ(mesh.indices.size(), 18u);
    // Point i owns vertex 2i on edgeA and 2i + 1 on edgeB. The first gap is therefore made of the
    // triangles 1, 0, 2 and 1, 2, 3, which share the diagonal from 1 to 2.
    EXPECT_EQ(mesh.indices[0], 1);
    EXPECT_EQ(mesh.indices[1], 0);
    EXPECT_EQ(mesh.indices[2], 2);
    EXPECT_EQ(mesh.indices[3], 1);
    EXPECT_EQ(mesh.indices[4], 2);
    EXPECT_EQ(mesh.indices[5], 3);
    // Coordinates are stored as u, v pairs, so vertex 6, edgeA of the last point, starts at index
    // 12. u runs along the rope from end to end, and v runs across it from 0 on edgeA to 1 on
    // edgeB.
    EXPECT_FLOAT_EQ(mesh.texCoords[2 * 6], 1.0f) << "the texture runs once along the rope";
    EXPECT_FLOAT_EQ(mesh.texCoords[2 * 6 + 1], 0.0f);
    EXPECT_FLOAT_EQ(mesh.texCoords[2 * 7 + 1], 1.0f);
    // Rewritten in place: the sizes stay.
    cord.Step(vec2{0.0f, 10.0f}, vec2{30.0f, 0.0f}, 0.35f);
    cord.BuildGeometry(*drawable, false);
    EXPECT_EQ(mesh.positions.size(), 8u);
    // mesh was taken before the rewrite and still shows the new positions, so the drawable keeps
    // the same mesh object.
    EXPECT_FLOAT_EQ(mesh.positions[0].x, cord.GetPoints()[0].edgeA.x);
    EXPECT_FLOAT_EQ(mesh.positions[0].y, cord.GetPoints()[0].edgeA.y);
    EXPECT_FLOAT_EQ(mesh.positions[1].y, cord.GetPoints()[0].edgeB.y);
}

TEST(RopeObject, ALoadedRopeSettlesAndThenStepsEveryFrameWhateverTheTime)
{
    SHose hose;
    ASSERT_NE(hose.rope->GetCord(), nullptr);
    // The rope has a start widget, so its drawables and all the cord's points are in that widget's
    // space. The expected cord must be given its ends in the same space.
    EXPECT_TRUE(hose.rope->AreDrawablesInStartSpace());
    EXPECT_EQ(hose.rope->GetRestPosition(), (vec2{300.0f, 200.0f}));
    // The same cord made and settled by hand, in the reel's space.
    CRopeObjectCord expected(vec2{300.0f, 200.0f}, 500.0f, 20.0f, 15, 8, 1, vec2{30.0f, 20.0f});
    // The cord's first end is the rope widget itself and its last end is the start widget.
    // Swapping the two would mirror the whole chain.
    const vec2 own = hose.reel->WorldToLocal(vec2{300.0f, 200.0f}, true);
    const vec2 start = hose.reel->WorldToLocal(vec2{100.0f, 100.0f}, true);
    // OnLoad settles the cord with 100 steps of 0.5, which lets the rope hang at rest in its first
    // frame instead of dropping into place.
    for (int i = 0; i < 100; ++i)
        expected.Step(own, start, 0.5f);
    ExpectSamePoints(*hose.rope->GetCord(), expected);
    // Fifteen points with two vertices each give 30.
    EXPECT_EQ(MeshOf(hose.rope->GetRopeDrawable()).positions.size(), 30u);

    // A frame of no time at all and one of a quarter second both advance the cord by one step of
    // 0.35. The movement therefore depends on the number of frames and not on their length.
    hose.rope->Update(0.0f);
    expected.Step(own, start, 0.35f);
    ExpectSamePoints(*hose.rope->GetCord(), expected);
    hose.rope->Update(0.25f);
    expected.Step(own, start, 0.35f);
    ExpectSamePoints(*hose.rope->GetCord(), expected);
    // The two glows are drawn from the same cord, so each has as many vertices as the rope's own
    // ribbon.
    EXPECT_EQ(MeshOf(hose.rope->GetWhiteGlow()).positions.size(), 30u);
    EXPECT_EQ(MeshOf(hose.rope->GetColouredGlow()).positions.size(), 30u);
}

TEST(RopeObject, ARopeWithoutAStartHangsFromTheOriginInItsOwnSpace)
{
    SGameHierarchy h;
    auto rope = h.Make<CRopeObject>("Loose");
    rope->SetPosition(vec2{40.0f, 30.0f});
    rope->OnLoad();
    EXPECT_FALSE(rope->AreDrawablesInStartSpace());
    ASSERT_NE(rope->GetCord(), nullptr);
    // Without a start widget the far end is pinned to the world's origin, expressed in the rope's
    // own space because there is no other space to use.
    EXPECT_EQ(rope->GetCord()->GetPoints().back().position, rope->WorldToLocal(vec2{0.0f, 0.0f}, false));
}

TEST(RopeObject, ADropOnTheTargetAttachesItOnceWhereItWasDropped)
{
    SHose hose;
    SDragGestureEventInfo drag;
    // A value other than the resting layer, so the next check shows that DragStart writes the
    // layer itself.
    drag.layer = 3;
    hose.rope->DragStart(drag);
    EXPECT_EQ(drag.layer, CRopeObject::kRestingLayer) << "the rope widget itself stays at layer 7";
    // The ribbon is drawn at layer 14 while it is held and returns to 7 once it is let go.
    EXPECT_EQ(hose.RopeLayer(), 14u);
    drag.position = vec2{610.0f, 110.0f};
    hose.rope->DragUpdate(drag);
    // The rope follows the pointer plus the offset in the event, so the expected position is built
    // from the same offset.
    EXPECT_EQ(hose.rope->GetPositionAbsolute(), (vec2{610.0f, 110.0f}) + drag.offset);
    // The test names the widget under the pointer itself. The position alone does not make a hit.
    drag.dropTarget = hose.tap;
    hose.rope->DragEnd(drag);
    EXPECT_EQ(CountedFirings("OnRopeAttached"), 1);
    EXPECT_EQ(hose.RopeLayer(), 7u);
    EXPECT_FALSE(hose.rope->IsFlying());
    // Sixty frames are a full second, twice as long as the flight home takes, so a flight started
    // by mistake would have moved the rope by now.
    for (int frame = 0; frame < 60; ++frame)
        hose.rope->Update(1.0f / 60.0f);
    EXPECT_EQ(hose.rope->GetPositionAbsolute(), (vec2{610.0f, 110.0f}) + drag.offset) << "it stays";
    EXPECT_EQ(CountedFirings("OnRopeAttached"), 1);
}

TEST(RopeObject, ADropElsewhereFliesHomeInHalfASecond)
{
    SHose hose;
    SDragGestureEventInfo drag;
    hose.rope->DragStart(drag);
    drag.position = vec2{450.0f, 400.0f};
    hose.rope->DragUpdate(drag);
    // The reel is a real widget but not the rope's target, so this drop counts as a miss just like
    // one on nothing.
    drag.dropTarget = hose.reel;
    hose.rope->DragEnd(drag);
    EXPECT_EQ(CountedFirings("OnRopeAttached"), 0);
    EXPECT_TRUE(hose.rope->IsFlying());
    // 29 frames are about 0.483 seconds, just short of the half second. The two frames after them
    // bring it to about 0.517, with a little room for rounding in the summed times.
    for (int frame = 0; frame < 29; ++frame)
        hose.rope->Update(1.0f / 60.0f);
    EXPECT_NE(hose.rope->GetPosition(), (vec2{300.0f, 200.0f})) << "still on the way";
    for (int frame = 0; frame < 2; ++frame)
        hose.rope->Update(1.0f / 60.0f);
    EXPECT_EQ(hose.rope->GetPosition(), (vec2{300.0f, 200.0f}));
    EXPECT_EQ(hose.RopeLayer(), 7u);
}

TEST(RopeObject, ACancelledDragPutsItHomeAtOnce)
{
    SHose hose;
    SDragGestureEventInfo drag;
    hose.rope->DragStart(drag);
    drag.position = vec2{450.0f, 400.0f};
    hose.rope->DragUpdate(drag);
    // Unlike a missed drop, a cancel does not start the flight. The position is right before any
    // Update has run.
    hose.rope->DragCancel(drag);
    EXPECT_EQ(hose.rope->GetPosition(), (vec2{300.0f, 200.0f}));
    EXPECT_FALSE(hose.rope->IsFlying());
    EXPECT_EQ(hose.RopeLayer(), 7u);
}

TEST(RopeObject, AGrabEndedFarFromHomeStaysHeldAndOneNearHomeFliesBack)
{
    SHose hose;
    SGrabGestureEventInfo grab;
    // The kind is set because the event's default is 3, which is never kept in the hand.
    grab.grabKind = 0;
    grab.offset = vec2{5.0f, 5.0f};
    hose.rope->GrabStart(grab);
    // GrabStart clears the offset it was handed, so the positions below are those of the rope
    // itself.
    EXPECT_EQ(grab.offset, (vec2{0.0f, 0.0f})) << "no device offset for a grab";
    EXPECT_EQ(hose.RopeLayer(), 14u);
    grab.position = vec2{500.0f, 300.0f};
    hose.rope->GrabUpdate(grab);
    hose.rope->GrabEnd(grab);
    // The grab ends about 224 pixels from home and on no target, so it is neither attached nor
    // sent back. dropPending tells the caller that the end is still held, and the ribbon stays on
    // its raised layer.
    EXPECT_TRUE(grab.dropPending) << "the end stays in the player's hand";
    EXPECT_EQ(hose.RopeLayer(), 14u);
    EXPECT_FALSE(hose.rope->IsFlying());

    // Within half the diagonal of the rope's 20 x 20 rectangle (about 14 pixels) of home it goes home.
    SGrabGestureEventInfo near;
    near.grabKind = 0;
    hose.rope->GrabStart(near);
    // This is (10, 5) from home, a distance of about 11.2, which is inside the limit of about
    // 14.1.
    near.position = vec2{310.0f, 205.0f};
    hose.rope->GrabUpdate(near);
    hose.rope->GrabEnd(near);
    EXPECT_FALSE(near.dropPending);
    EXPECT_TRUE(hose.rope->IsFlying());
    EXPECT_EQ(hose.RopeLayer(), 7u);

    // On the target a grab attaches it.
    SGrabGestureEventInfo onTap;
    onTap.grabKind = 0;
    // No Update has run since the last release, so the rope still counts as flying. A new grab
    // must be able to take it out of that flight.
    hose.rope->GrabStart(onTap);
    onTap.position = vec2{610.0f, 110.0f};
    hose.rope->GrabUpdate(onTap);
    onTap.dropTarget = hose.tap;
    hose.rope->GrabEnd(onTap);
    // The two grabs before this one fired nothing, so the count is exactly one.
    EXPECT_EQ(CountedFirings("OnRopeAttached"), 1);
    EXPECT_FALSE(onTap.dropPending);
}

TEST(RopeObject, AGrabOfKindThreeHighlightsWhileHeld)
{
    SHose hose;
    SGrabGestureEventInfo grab;
    // The test relies on the default kind, so a change of that default stops it here and not in a
    // puzzling check further down.
    ASSERT_EQ(grab.grabKind, 3);
    hose.rope->GrabStart(grab);
    EXPECT_TRUE(hose.rope->IsHighlighted());
    grab.position = vec2{500.0f, 300.0f};
    // The same far position that a grab of kind 0 was kept at above, so the different outcome
    // comes from the kind alone.
    hose.rope->GrabUpdate(grab);
    hose.rope->GrabEnd(grab);
    EXPECT_FALSE(hose.rope->IsHighlighted());
    EXPECT_FALSE(grab.dropPending) << "kind 3 is not kept";
}

TEST(RopeObject, ItExpectsDragsAndGrabsAndShowsItsCursorWhileHovered)
{
    SHose hose;
    std::set<int32_t> gestures;
    hose.rope->GetExpectedGestures(gestures);
    // The whole set is compared, so an extra gesture fails as well as a missing one.
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_DRAG, GESTURE_GRAB}));
    hose.rope->FireMouseEnter(nullptr, vec2{300.0f, 200.0f});
    EXPECT_EQ(CursorAt(CRopeObject::kCursorPriority), "Use");
    hose.rope->FireMouseLeave(nullptr, vec2{0.0f, 0.0f});
    EXPECT_EQ(CursorAt(CRopeObject::kCursorPriority), "");
}

TEST(RopeObject, ItsHookAnswersTheHintSystemThroughTheRope)
{
    SHose hose;
    auto hints = hose.h.Make<CHintSystem>("Hints");
    // The hint system is loaded before the hook is asked to show anything, and the path it was
    // last given is what the test reads back.
    hints->OnLoad();
    std::shared_ptr<CRopeHintHook> hook = hose.rope->GetHintHook();
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->GetName(), "HintHook");
    EXPECT_EQ(hook->GetParentPtr(), hose.rope.get());
    EXPECT_EQ(hook->GetTarget(), hose.rope);
    EXPECT_EQ(hook->GetHintName(), "Hose");
    EXPECT_EQ(hook->GetHintPath(), hose.rope->GetPath());
    // FakeUse only answers whether the hint could be carried out now. It attaches nothing, as the
    // count of one after DoHintAction below confirms.
    EXPECT_TRUE(hook->FakeUse());

    ASSERT_TRUE(hook->ShowHint());
    ASSERT_EQ(hints->GetLastHintPath().size(), 2u);
    // The path leads from the rope to its target, both as absolute positions.
    EXPECT_EQ(hints->GetLastHintPath()[0], hose.rope->GetPositionAbsolute());
    EXPECT_EQ(hints->GetLastHintPath()[1], hose.tap->GetPositionAbsolute());

    EditFieldText(*hose.rope, "Hint", "0");
    EXPECT_FALSE(hook->FakeUse());
    EditFieldText(*hose.rope, "Hint", "1");
    hose.tap->SetVisible(false);
    EXPECT_FALSE(hook->FakeUse()) << "a hidden target takes no hint";
    // The target is shown again because DoHintAction needs the hint to be available.
    hose.tap->SetVisible(true);

    // Carrying out the hint attaches the rope as a drop on the target would, firing the same
    // action once. It also shuts the rope off from further input.
    ASSERT_TRUE(hook->DoHintAction());
    EXPECT_EQ(CountedFirings("OnRopeAttached"), 1);
    EXPECT_TRUE(hose.rope->IsNoInput());
    EXPECT_FALSE(hose.rope->IsEnabled());
    // A rope that takes no moves any more answers nothing.
    EXPECT_FALSE(hook->FakeUse());
    EXPECT_FALSE(hook->DoHintAction());
    EXPECT_EQ(CountedFirings("OnRopeAttached"), 1);
    // A loaded rope keeps the hook it has.
    hose.rope->OnLoad();
    // Loading again must not replace the hook, since others may hold a pointer to it, as this test
    // does.
    EXPECT_EQ(hose.rope->GetHintHook(), hook);
}

TEST(RopeObject, WithoutATargetOnlyTheRopeIsPointedAt)
{
    SGameHierarchy h;
    auto hints = h.Make<CHintSystem>("Hints");
    hints->OnLoad();
    auto rope = h.Make<CRopeObject>("Hose");
    rope->SetPosition(vec2{5.0f, 6.0f});
    rope->OnLoad();
    // A hint cannot be carried out without a target, yet it can still be shown. The two questions
    // are answered separately.
    EXPECT_FALSE(rope->IsHintAvailable());
    ASSERT_TRUE(rope->ShowHint());
    ASSERT_EQ(hints->GetLastHintPath().size(), 1u);
    EXPECT_EQ(hints->GetLastHintPath()[0], (vec2{5.0f, 6.0f}));
    SDragGestureEventInfo drag;
    rope->DragStart(drag);
    // The event names no drop target and the rope has none either. Two missing widgets must not be
    // taken for a match, or the rope would attach to nothing.
    rope->DragEnd(drag);
    EXPECT_TRUE(rope->IsFlying()) << "every drop is a miss";
}

TEST(RopeObject, APlayedRopeKeepsItsShapeWhenItsFieldsChange)
{
    SHose hose;
    const std::shared_ptr<CRopeObjectCord> cord = hose.rope->GetCord();
    EditFieldText(*hose.rope, "Rope Length", "100");
    // Compares the pointers: the edit has not built a new cord, so the one made by OnLoad with the
    // length of 500 stays in use.
    EXPECT_EQ(hose.rope->GetCord(), cord);
}
} // namespace Tovra::Test

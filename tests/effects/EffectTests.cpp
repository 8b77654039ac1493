// The wavers' wave and rest states, the clip windows' crop, and the deformable image's twist.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Effects/CClipWindow.h"
#include "core/Source/GameObjects/Effects/CDeformableImage.h"
#include "core/Source/GameObjects/Effects/CFluidSurface.h"
#include "core/Source/GameObjects/Effects/CWaver.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/IProperty.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace Tovra::Test
{
namespace
{
// WaveValue takes its x in cycles, so the expected sine needs the factor: x = 0.25 is a quarter
// turn, the crest.
constexpr float kTwoPi = 2.0f * 3.1415927f;
} // namespace

// ---- Wavers --------------------------------------------------------------------------------------------

TEST(Waver, RandomizeZeroIsAPureSineWithMultiplierOne)
{
    SGameHierarchy h;
    LoadMap(h, Obj("Waver", "CWaver",
                   Prop("Amplitude", "10") + Prop("Frequency", "0.5") + Prop("Randomize", "0") +
                       Prop("Ampl Multipler", "1") + Prop("Rotation Fixed", "1")));
    auto waver = FindObjectNamed<CWaver>(*h.m_Hierarchy, "Waver");
    ASSERT_NE(waver, nullptr);
    // The phases are deliberately not zero. With Randomize at 0 they must have no influence, and
    // any that leaked in would shift the sine.
    waver->SetRandomPhases(1.0f, 2.0f);
    // At x = 0.25 the wave gives 10, at x = 0.6 about -5.88, so both signs are covered.
    for (const float x : {0.0f, 0.1f, 0.25f, 0.6f})
        EXPECT_NEAR(waver->WaveValue(x, 10.0f), 10.0f * std::sin(kTwoPi * x), 1e-4f) << x;
    // The edit goes through the clamp and also renews the multiplier: 1 at no randomness, a third
    // at full. Setting it back to 0 restores 1, so the multiplier follows from the field and does
    // not accumulate.
    EditFieldText(*waver, "Randomize", "2");
    EXPECT_FLOAT_EQ(waver->GetRandomize(), 1.0f) << "clamped into 0..1";
    EXPECT_FLOAT_EQ(waver->GetAmplitudeMultiplier(), 1.0f / 3.0f);
    EditFieldText(*waver, "Randomize", "0");
    EXPECT_FLOAT_EQ(waver->GetAmplitudeMultiplier(), 1.0f);
}

TEST(Waver, AnOldRotationOnlyWaverGrowsItsAmplitudeOnceIntoDegrees)
{
    // Only the combination of rotation alone and no "Rotation Fixed" mark is converted. "Both"
    // also moves x, and "Fixed" already carries the mark, so these two keep 0.5.
    const std::string rotationOnly = Prop("Amplitude", "0.5") + Prop("Affect.Rotation", "1");
    SGameHierarchy h;
    LoadMap(h, Obj("Old", "CWaver", rotationOnly) +
                   Obj("Both", "CWaver", rotationOnly + Prop("Affect.X", "1")) +
                   Obj("Fixed", "CWaver", rotationOnly + Prop("Rotation Fixed", "1")));
    // 0.5 becomes about 28.66. The factor uses 3.14, not a closer value of pi, and the expectation
    // must repeat it to match the stored amplitude.
    EXPECT_FLOAT_EQ(FindObjectNamed<CWaver>(*h.m_Hierarchy, "Old")->GetAmplitude(), 0.5f / 3.14f * 180.0f);
    EXPECT_FLOAT_EQ(FindObjectNamed<CWaver>(*h.m_Hierarchy, "Both")->GetAmplitude(), 0.5f);
    EXPECT_FLOAT_EQ(FindObjectNamed<CWaver>(*h.m_Hierarchy, "Fixed")->GetAmplitude(), 0.5f);
    auto old = FindObjectNamed<CWaver>(*h.m_Hierarchy, "Old");
    // Loading again runs the same conversion path. Were the object not marked as converted, the
    // amplitude would be multiplied by about 57.3 a second time.
    old->OnLoad();
    EXPECT_FLOAT_EQ(old->GetAmplitude(), 0.5f / 3.14f * 180.0f) << "a second load does not grow it again";
}

TEST(Waver, MovesItsTargetFromTheRestStateAndAChangeBlendsTheFrequency)
{
    SGameHierarchy h;
    auto lamp = h.Make<CPanel>("Lamp");
    lamp->SetPosition(vec2{100.0f, 50.0f});
    auto waver = h.Make<CWaver2>("Waver");
    // The target is added before OnLoad because that is when the waver takes down the rest state
    // it later moves the target from.
    waver->AddObject(lamp);
    EditFieldText(*waver, "Amplitude", "10");
    EditFieldText(*waver, "Frequency", "1");
    EditFieldText(*waver, "Affect.Y", "1");
    waver->OnLoad();
    // Zero phases start the wave at its zero crossing. At 1 cycle per second, 0.25 s later the
    // sine is 1 and y is 50 + 10 = 60.
    waver->SetRandomPhases(0.0f, 0.0f);
    waver->Update(0.25f);
    EXPECT_NEAR(lamp->GetPosition().y, 60.0f, 1e-3f) << "a quarter cycle is the crest";
    EXPECT_FLOAT_EQ(lamp->GetPosition().x, 100.0f) << "x is not affected";
    // The first argument is the duration, none here, the second the new frequency and the last the
    // delay of half a second.
    waver->AddChange(0.0f, 2.0f, 10.0f, 0x1, 0.5f);
    // Starts high so that the expectation shows the call wrote the waiting time, 0.5, over it.
    float remaining = 100.0f;
    EXPECT_TRUE(waver->IsAnimating(remaining));
    EXPECT_FLOAT_EQ(remaining, 0.5f);
    // This step covers the whole delay, so the change takes effect and leaves the pending list in
    // the same update.
    waver->Update(0.5f);
    EXPECT_FLOAT_EQ(waver->GetFrequency(), 2.0f) << "a change of no duration lands when its delay ends";
    EXPECT_EQ(waver->GetPendingChangeCount(), 0u);
    waver->FastForward();
    EXPECT_FLOAT_EQ(lamp->GetPosition().y, 50.0f) << "fast-forward puts the target at rest";
}

TEST(Waver, AWaver2MovesOnlyTheTargetsItHoldsRestStatesFor)
{
    // A target added after the load has no rest state: the waver walks the shorter of its two lists.
    SGameHierarchy h;
    auto lamp = h.Make<CPanel>("Lamp");
    lamp->SetPosition(vec2{100.0f, 50.0f});
    auto late = h.Make<CPanel>("Late");
    late->SetPosition(vec2{10.0f, 20.0f});
    auto waver = h.Make<CWaver2>("Waver");
    waver->AddObject(lamp);
    EditFieldText(*waver, "Amplitude", "10");
    EditFieldText(*waver, "Frequency", "1");
    EditFieldText(*waver, "Affect.Y", "1");
    waver->OnLoad();
    // The order matters: the lamp was there at OnLoad and has a rest state, this panel comes after
    // it and has none.
    waver->AddObject(late);
    waver->SetRandomPhases(0.0f, 0.0f);
    waver->Update(0.25f);
    EXPECT_NEAR(lamp->GetPosition().y, 60.0f, 1e-3f);
    // The position is compared exactly, since a target without a rest state must not be written at
    // all.
    EXPECT_EQ(late->GetPosition(), (vec2{10.0f, 20.0f}));
}

// ---- Clip windows --------------------------------------------------------------------------------------

TEST(ClipWindow, ASourceHalfInsideIsDrawnHalfWithTheMatchingTextureHalf)
{
    SGameHierarchy h;
    LoadMap(h,
            Obj("Map", "CPanel", Prop("m_Width", "200") + Prop("m_Height", "100")) +
                Obj("Window", "CClipWindow", Prop("m_Width", "300") + Prop("m_Height", "200")),
            true);
    auto map = FindObjectNamed<CPanel>(*h.m_Hierarchy, "Map");
    auto window = FindObjectNamed<CClipWindow>(*h.m_Hierarchy, "Window");
    map->SetWidth(200.0f);
    map->SetHeight(100.0f);
    window->SetWidth(300.0f);
    window->SetHeight(200.0f);
    // The window now covers x from 100 to 400 and y from 100 to 300, in absolute coordinates.
    window->SetPositionAbsolute(vec2{100.0f, 100.0f});
    // The second source is left null, so the second clip image has nothing to show; the last check
    // accepts it as absent or hidden.
    window->SetPanels(map, nullptr);
    std::shared_ptr<IGfxImage2D> image = window->GetClipImage(0);
    ASSERT_NE(image, nullptr);

    // The source covers x from 0 to 200 and y from 150 to 250. Only x from 100 to 200 lies in the
    // window, while the full height does.
    map->SetPositionAbsolute(vec2{0.0f, 150.0f});
    window->Update(0.01f);
    EXPECT_TRUE(image->IsVisible());
    EXPECT_FLOAT_EQ(image->GetWidth(), 100.0f);
    EXPECT_FLOAT_EQ(image->GetHeight(), 100.0f);
    // The piece is placed relative to the window: 100 - 100 = 0 across and 150 - 100 = 50 down.
    EXPECT_FLOAT_EQ(image->GetTransform()[12], 0.0f);
    EXPECT_FLOAT_EQ(image->GetTransform()[13], 50.0f);
    // The right half of the source: u from 0.5 to 1, all of v.
    const vec2* corners = dynamic_cast<CGfxImage2D&>(*image).GetCorners();
    // Corners 0 and 3 are opposite ones, so these two describe the whole texture rectangle.
    EXPECT_FLOAT_EQ(corners[0].x, 0.5f);
    EXPECT_FLOAT_EQ(corners[0].y, 0.0f);
    EXPECT_FLOAT_EQ(corners[3].x, 1.0f);
    EXPECT_FLOAT_EQ(corners[3].y, 1.0f);

    // With its left edge at 600 the source starts beyond the window's right edge at 400.
    map->SetPositionAbsolute(vec2{600.0f, 150.0f});
    window->Update(0.01f);
    EXPECT_FALSE(image->IsVisible()) << "a source wholly outside is hidden";
    EXPECT_FALSE(window->GetClipImage(1) && window->GetClipImage(1)->IsVisible()) << "no second source";
}

// ---- Deformable image ----------------------------------------------------------------------------------

TEST(DeformableImage, DeformationOneTurnsTheCentreHalfATurnAndCornersStay)
{
    // The point is 0.01 from the centre, where the turn is a little short of half a turn: cos(pi -
    // 0.02 pi) is -cos(0.02 pi), so x becomes about -0.00998.
    const vec2 nearCentre = CDeformableImage::DeformPoint(vec2{0.01f, 0.0f}, 1.0f);
    EXPECT_NEAR(nearCentre.x, -0.01f * std::cos(0.02f * 3.1415927f), 1e-4f);
    EXPECT_LT(nearCentre.x, 0.0f) << "turned about half a turn";
    // The opposite sign mirrors the turn, so x would be the same and y changes sign; y is what
    // tells the two directions apart.
    const vec2 other = CDeformableImage::DeformPoint(vec2{0.01f, 0.0f}, -1.0f);
    EXPECT_NEAR(other.y, -nearCentre.y, 1e-6f) << "minus one turns the other way";
    // These points lie at a distance of 0.5 or more from the centre. The last one, the middle of
    // an edge, is exactly at 0.5 and already stays put.
    for (const vec2 corner : {vec2{-0.5f, -0.5f}, vec2{0.5f, -0.5f}, vec2{0.5f, 0.5f}, vec2{0.5f, 0.0f}})
    {
        const vec2 moved = CDeformableImage::DeformPoint(corner, 1.0f);
        EXPECT_FLOAT_EQ(moved.x, corner.x);
        EXPECT_FLOAT_EQ(moved.y, corner.y);
    }
}

TEST(DeformableImage, SegmentCountsAreClampedAndTheTwistMovesVerticesInPlace)
{
    SGameHierarchy h;
    LoadMap(h,
            Obj("Whirl", "CDeformableImage",
                Prop("Segments X", "1") + Prop("Segments Y", "100") + Prop("m_Width", "100") +
                    Prop("m_Height", "100")),
            true);
    auto whirl = FindObjectNamed<CDeformableImage>(*h.m_Hierarchy, "Whirl");
    ASSERT_NE(whirl, nullptr);
    // One segment is raised to the minimum of 2 and a hundred are cut to the maximum of 40, each
    // axis on its own.
    EXPECT_EQ(whirl->GetSegmentsX(), 2);
    EXPECT_EQ(whirl->GetSegmentsY(), 40);
    EditFieldText(*whirl, "Segments X", "3");
    EditFieldText(*whirl, "Segments Y", "3");
    const auto& mesh = dynamic_cast<CGfxMesh2DBase&>(*whirl->GetMesh()).GetMesh();
    // The count is one of points, not cells: 3 by 3 gives 9 vertices, with 2 by 2 cells between
    // them and 6 indices per cell.
    ASSERT_EQ(mesh.positions.size(), 9u);
    EXPECT_EQ(mesh.indices.size(), 24u) << "four cells of two triangles";
    // Taken after both segment edits, so the later comparison sees only what the twist itself
    // causes.
    const int builds = whirl->GetMeshBuilds();
    EditFieldText(*whirl, "Deformation", "1");
    const auto& twisted = dynamic_cast<CGfxMesh2DBase&>(*whirl->GetMesh()).GetMesh();
    EXPECT_EQ(whirl->GetMeshBuilds(), builds) << "a twist moves vertices, it does not rebuild";
    // Vertices run row by row, so index 4 is the middle row's middle point. It has no distance to
    // turn at and stays, whatever the angle.
    EXPECT_NEAR(twisted.positions[4].x, 0.0f, 1e-6f) << "the centre vertex stays at the centre";
    EXPECT_FLOAT_EQ(twisted.positions[0].x, -0.5f) << "the corner stays";
    EXPECT_FLOAT_EQ(twisted.positions[0].y, -0.5f);
}

// ---- Fluid surface -------------------------------------------------------------------------------------

namespace
{
// A 400 x 200 surface of the grid given, loaded as a map makes it.
std::shared_ptr<CFluidSurface> LoadWater(SGameHierarchy& h, int segmentsX = 4, int segmentsY = 4)
{
    // The segment counts are counts of points along each side. The result is null if the object is
    // not found, and callers assert on it.
    LoadMap(h,
            Obj("Water", "CFluidSurface",
                Prop("m_Width", "400") + Prop("m_Height", "200") +
                    Prop("Mesh Segments X", std::to_string(segmentsX)) +
                    Prop("Mesh Segments Y", std::to_string(segmentsY))),
            true);
    return FindObjectNamed<CFluidSurface>(*h.m_Hierarchy, "Water");
}
} // namespace

TEST(FluidSurface, RowFractionsFollowTheVerticalStretch)
{
    // The function writes one entry more than the number of rows, so three rows need room for
    // four.
    float fractions[4] = {};
    CFluidSurface::RowFractions(3, 1.0f, fractions);
    EXPECT_FLOAT_EQ(fractions[0], 0.0f);
    // With a stretch of 1 the gaps between rows grow evenly: a third, two thirds, then one, which
    // gives 0, 1/3, 1 and 2.
    EXPECT_FLOAT_EQ(fractions[1], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(fractions[2], 1.0f);
    EXPECT_FLOAT_EQ(fractions[3], 2.0f) << "the scratch row lies beyond the bottom edge";
    CFluidSurface::RowFractions(3, 0.0f, fractions);
    EXPECT_FLOAT_EQ(fractions[1], 0.5f) << "no stretch spaces the rows evenly";
}

TEST(FluidSurface, FastInverseSqrtIsCloseAfterOneNewtonStep)
{
    // Multiplying by the true square root makes the error relative, so a single tolerance fits
    // inputs from 0.0001 to 10000.
    for (const float s : {0.25f, 1.0f, 2.0f, 1e-4f, 1e4f})
        EXPECT_NEAR(CFluidSurface::FastInverseSqrt(s) * std::sqrt(s), 1.0f, 2e-3f) << s;
}

TEST(FluidSurface, WithoutGeneratorsThreeBuiltInWavesAndA24GridNeedsNoAllocation)
{
    SGameHierarchy h;
    // No segment counts are given, so the default of 24 by 24 applies.
    LoadMap(h, Obj("Water", "CFluidSurface", Prop("m_Width", "400") + Prop("m_Height", "200")), true);
    auto water = FindObjectNamed<CFluidSurface>(*h.m_Hierarchy, "Water");
    ASSERT_NE(water, nullptr);
    ASSERT_NE(water->GetMesh(), nullptr);
    water->Update(0.1f);
    EXPECT_EQ(water->GetLastWaveCount(), 3u);
    // The simulation works on one more row and column than the mesh has, 25 by 25 points for 24 by
    // 24 vertices. The extra ones are not part of the mesh, as its 576 positions show.
    EXPECT_EQ(water->GetLastGridPoints(), 25u * 25u);
    // A grid of the default size fits the storage a frame has at hand, without a block from the
    // heap.
    EXPECT_FALSE(water->LastGridWasAllocated());
    const auto& mesh = dynamic_cast<CGfxMesh2DBase&>(*water->GetMesh()).GetMesh();
    EXPECT_EQ(mesh.positions.size(), 24u * 24u);
    for (const vec3& p : mesh.positions)
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST(FluidSurface, GeneratorsOfNoWavelengthAreSkippedAndCountsFromFilesClamped)
{
    SGameHierarchy h;
    LoadMap(h,
            Obj("Water", "CFluidSurface",
                Prop("Mesh Segments X", "100000") + Prop("Mesh Segments Y", "1") + Prop("m_Width", "400") +
                    Prop("m_Height", "200"),
                Obj("Generators", "CHierarchyObject", "",
                    Obj("Still", "CFluidWaveGenerator", Prop("Wave Frequency", "0")) +
                        Obj("Ripple", "CFluidWaveGenerator", Prop("Wave Frequency", "0.5")))),
            true);
    auto water = FindObjectNamed<CFluidSurface>(*h.m_Hierarchy, "Water");
    EXPECT_EQ(water->GetSegmentsX(), CFluidSurface::kMaxSegments);
    water->Update(0.1f);
    EXPECT_EQ(water->GetLastWaveCount(), 0u) << "one row is no surface: nothing is simulated";
    // With a usable grid the wave count is that of the generators: the one of frequency 0 has no
    // wavelength to divide by and is dropped, which leaves one.
    water->SetSegments(8, 8);
    water->Update(0.1f);
    EXPECT_EQ(water->GetLastWaveCount(), 1u) << "the generator of wavelength 0 is left out";
}

TEST(FluidSurface, AProbeBobsItsTargetOnTheWaterWithoutNan)
{
    SGameHierarchy h;
    LoadMap(h,
            Obj("Boat", "CPanel", "") +
                Obj("Water", "CFluidSurface", Prop("m_Width", "400") + Prop("m_Height", "200"),
                    Obj("Probes", "CHierarchyObject", "",
                        Obj("Probe", "CFluidSurfaceProbe",
                            Prop("Fluid X Pos", "0.5") + Prop("Fluid Y Pos", "0.5")))),
            true);
    auto water = FindObjectNamed<CFluidSurface>(*h.m_Hierarchy, "Water");
    auto boat = FindObjectNamed<CPanel>(*h.m_Hierarchy, "Boat");
    // The target is set after the load and before the first update, since each update places the
    // target it finds.
    FindObjectNamed<CFluidSurfaceProbe>(*h.m_Hierarchy, "Probe")->SetTarget(boat);
    std::vector<float> heights;
    // Twenty frames of 0.05 s cover one second, long enough for the water at the probe to rise and
    // fall.
    for (int frame = 0; frame < 20; ++frame)
    {
        water->Update(0.05f);
        const vec2 at = boat->GetPositionAbsolute();
        // Checked every frame before the height is stored, because a NaN would make the
        // comparisons of the minimum and maximum below meaningless.
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
        heights.push_back(at.y);
    }
    EXPECT_GT(*std::max_element(heights.begin(), heights.end()) -
                  *std::min_element(heights.begin(), heights.end()),
              0.01f)
        << "the boat moves with the waves";
}
// A projected probe point places its target only when the divide by w gives finite coordinates.
TEST(FluidSurface, AProbePointWithWZeroOrNotFiniteIsNotUsed)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct SCase
    {
        // The order is x, y, z, w. The expectations depend on x, y and w; z is the same in all the
        // rows.
        float q[4];
        bool usable;
    };
    // A negative w is usable, while negative zero compares equal to zero and is refused. An
    // infinite w would divide to a finite 0, yet it is refused too, so testing the quotient alone
    // would not be enough.
    const SCase cases[] = {
        {{10.0f, 20.0f, 0.5f, 1.0f}, true},   {{10.0f, 20.0f, 0.5f, -2.0f}, true},
        {{10.0f, 20.0f, 0.5f, 0.0f}, false},  {{10.0f, 20.0f, 0.5f, -0.0f}, false},
        {{nan, 20.0f, 0.5f, 1.0f}, false},    {{10.0f, inf, 0.5f, 1.0f}, false},
        {{10.0f, 20.0f, 0.5f, nan}, false},   {{10.0f, 20.0f, 0.5f, inf}, false},
    };
    for (const SCase& row : cases)
        EXPECT_EQ(CFluidSurface::IsProbePointUsable(row.q), row.usable)
            << row.q[0] << " " << row.q[1] << " " << row.q[3];
}

TEST(FluidSurface, ProbesOutsideTheUnitSquareClampToTheFirstOrTheExtraRowAndColumn)
{
    // Below 0 a probe sits on the first row and column; at 1 and beyond on the extra ones past the mesh.
    const std::pair<const char*, const char*> probes[] = {
        {"-0.5", "-3"}, {"0", "0"}, {"1", "1"}, {"4", "2.5"}};
    std::string boats;
    std::string members;
    // Each probe gets a panel of its own with the same number, so the resulting positions can be
    // compared in pairs.
    for (size_t i = 0; i < std::size(probes); ++i)
    {
        boats += Obj("Boat" + std::to_string(i), "CPanel", "");
        members += Obj("Probe" + std::to_string(i), "CFluidSurfaceProbe",
                       Prop("Fluid X Pos", probes[i].first) + Prop("Fluid Y Pos", probes[i].second));
    }
    SGameHierarchy h;
    LoadMap(h,
            boats + Obj("Water", "CFluidSurface", Prop("m_Width", "400") + Prop("m_Height", "200"),
                        Obj("Probes", "CHierarchyObject", "", members)),
            true);
    std::vector<std::shared_ptr<CPanel>> targets;
    // The targets are connected before the single update, which then places all four on the same
    // state of the water.
    for (size_t i = 0; i < std::size(probes); ++i)
    {
        targets.push_back(FindObjectNamed<CPanel>(*h.m_Hierarchy, "Boat" + std::to_string(i)));
        FindObjectNamed<CFluidSurfaceProbe>(*h.m_Hierarchy, "Probe" + std::to_string(i))
            ->SetTarget(targets.back());
    }
    FindObjectNamed<CFluidSurface>(*h.m_Hierarchy, "Water")->Update(0.05f);
    // Exact equality is right here: after clamping, both probes of a pair read the very same grid
    // point.
    EXPECT_EQ(targets[0]->GetPositionAbsolute(), targets[1]->GetPositionAbsolute());
    EXPECT_EQ(targets[2]->GetPositionAbsolute(), targets[3]->GetPositionAbsolute());
    // The two pairs must differ, otherwise the equalities above would also hold for probes that
    // ignore their coordinates.
    EXPECT_NE(targets[1]->GetPositionAbsolute(), targets[2]->GetPositionAbsolute());
}

TEST(FluidSurface, ATintOrDetailMappingChangedBetweenFramesReachesEveryVertex)
{
    // The frame leaves colours and detail coordinates alone while they stay: a change must still arrive.
    SGameHierarchy h(true);
    auto water = LoadWater(h, 6, 5);
    ASSERT_NE(water, nullptr);
    // The reference stays valid through the updates below because they write into the same arrays;
    // a change of the segment counts would replace the mesh and require a new one.
    const auto& mesh = dynamic_cast<CGfxMesh2DBase&>(*water->GetMesh()).GetMesh();
    // Two frames run first, so that the tint is already in place and the frame after the change
    // has to notice the difference.
    water->Update(0.05f);
    water->Update(0.05f);
    const color red{1.0f, 0.0f, 0.0f, 0.5f};
    water->SetColor(red);
    water->Update(0.05f);
    // Six columns by five rows make 30 vertices.
    ASSERT_EQ(mesh.colours.size(), 30u);
    for (const color& c : mesh.colours)
        ASSERT_TRUE(c == red);
    water->Update(0.05f);
    for (const color& c : mesh.colours)
        ASSERT_TRUE(c == red) << "an unchanged tint stays in place";

    // Two numbers per vertex, row by row: column / 5 and row / 4, so the last vertex of the 6 by 5
    // grid has (1, 1).
    auto gridCoords = [&]
    {
        std::vector<float> expected;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 6; ++c)
            {
                expected.push_back(static_cast<float>(c) / 5.0f);
                expected.push_back(static_cast<float>(r) / 4.0f);
            }
        return expected;
    }();
    ASSERT_EQ(mesh.texCoords2.size(), gridCoords.size());
    for (size_t i = 0; i < gridCoords.size(); ++i)
        ASSERT_FLOAT_EQ(mesh.texCoords2[i], gridCoords[i]) << i;
    // The field is found by this exact text, spelling included, so it must stay as it is in the
    // saved maps.
    EditFieldText(*water, "Screen SpaceDeatil Mapping", "1");
    water->Update(0.05f);
    size_t moved = 0;
    // A few coordinates may happen to agree in both mappings, so the test asks for more than half
    // of the 60 to move and not for all.
    for (size_t i = 0; i < gridCoords.size(); ++i)
        moved += std::fabs(mesh.texCoords2[i] - gridCoords[i]) > 1e-4f ? 1u : 0u;
    EXPECT_GT(moved, gridCoords.size() / 2) << "the detail follows the screen";
    // Switching back must write the grid coordinates again, although the frames before the switch
    // had left them unwritten as unchanged.
    EditFieldText(*water, "Screen SpaceDeatil Mapping", "0");
    water->Update(0.05f);
    for (size_t i = 0; i < gridCoords.size(); ++i)
        ASSERT_FLOAT_EQ(mesh.texCoords2[i], gridCoords[i]) << "back on the grid: " << i;
}

// A frame moves every vertex of every row, the editor's grid lines with the water, and gives each a
// reflection: a row written short, or onto another row's vertices, would leave some where the last frame put
// them.
TEST(FluidSurface, AFrameMovesEveryVertexAndTheGridLinesWithIt)
{
    SGameHierarchy h(true);
    auto water = LoadWater(h, 7, 5);
    ASSERT_NE(water, nullptr);
    const auto& mesh = dynamic_cast<CGfxMesh2DBase&>(*water->GetMesh()).GetMesh();
    // The grid is not reachable by a getter used here, so it is picked out as the custom drawable
    // that is not the water's mesh.
    std::shared_ptr<CGfxCustom2D> lines;
    for (const auto& gfx : water->GetDrawables())
        if (auto custom = std::dynamic_pointer_cast<CGfxCustom2D>(gfx);
            custom && custom != std::dynamic_pointer_cast<CGfxCustom2D>(water->GetMesh()))
            lines = custom;
    ASSERT_NE(lines, nullptr) << "the editor shows the grid";
    water->Update(0.05f);
    // Copies, not references: the next update overwrites the same arrays, and a reference would
    // compare the frame with itself.
    const std::vector<vec3> first = mesh.positions;
    const std::vector<float> firstCoords = mesh.texCoords;
    water->Update(0.3f);
    ASSERT_EQ(mesh.positions.size(), 35u);
    ASSERT_EQ(lines->GetMesh().positions.size(), 35u);
    for (size_t i = 0; i < mesh.positions.size(); ++i)
    {
        // The height of the water is kept in z, and the grid lines must take the same x and z to
        // lie on the surface.
        EXPECT_NE(mesh.positions[i].z, first[i].z) << "vertex " << i << " rides the waves";
        EXPECT_EQ(lines->GetMesh().positions[i].z, mesh.positions[i].z) << "grid vertex " << i;
        EXPECT_EQ(lines->GetMesh().positions[i].x, mesh.positions[i].x) << "grid vertex " << i;
        // One of the two reflection coordinates may stay the same by chance, so either of them
        // changing is enough.
        EXPECT_TRUE(mesh.texCoords[2 * i] != firstCoords[2 * i] ||
                    mesh.texCoords[2 * i + 1] != firstCoords[2 * i + 1])
            << "vertex " << i << " reflects anew";
    }
    // Rows lie one below the other and columns side by side, as the grid's points do.
    for (size_t row = 0; row + 1 < 5; ++row)
        EXPECT_LT(mesh.positions[row * 7].y, mesh.positions[(row + 1) * 7].y) << row;
    for (size_t column = 0; column + 1 < 7; ++column)
        EXPECT_LT(mesh.positions[column].x, mesh.positions[column + 1].x) << column;
}

TEST(FluidSurface, TheEditorGridLinesTakeTheTintAndARebuiltMeshGetsItAgain)
{
    SGameHierarchy h(true);
    auto water = LoadWater(h, 4, 4);
    ASSERT_NE(water, nullptr);
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    // The frame writes blue and remembers it as the tint in place, which is the state the rebuild
    // below has to undo.
    water->SetColor(blue);
    water->Update(0.05f);
    // A new mesh is built with the tint of its moment; the next frame must not take it as already written.
    water->SetSegments(5, 5);
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    water->SetColor(green);
    water->Update(0.05f);
    // Fetched only now, since the mesh before the resize is no longer the one drawn.
    const auto& mesh = dynamic_cast<CGfxMesh2DBase&>(*water->GetMesh()).GetMesh();
    ASSERT_EQ(mesh.colours.size(), 25u);
    for (const color& c : mesh.colours)
        ASSERT_TRUE(c == green);
    std::shared_ptr<CGfxCustom2D> lines;
    for (const auto& gfx : water->GetDrawables())
        if (auto custom = std::dynamic_pointer_cast<CGfxCustom2D>(gfx);
            custom && custom != std::dynamic_pointer_cast<CGfxCustom2D>(water->GetMesh()))
            lines = custom;
    ASSERT_NE(lines, nullptr) << "the editor shows the grid";
    // The grid lines were rebuilt with the mesh and have as many vertices, 5 × 5, each with the
    // tint too.
    ASSERT_EQ(lines->GetMesh().colours.size(), 25u);
    for (const color& c : lines->GetMesh().colours)
        ASSERT_TRUE(c == green);
}

// The editor's "Toggle Grid" hides and shows the grid drawable it has, without building another; "Show Grid"
// says whether it shows and is never written to the map.
TEST(FluidSurface, ToggleGridFlipsShowGridWhichIsNotSaved)
{
    SGameHierarchy h(true);
    LoadMap(h, Obj("Water", "CFluidSurface", Prop("Mesh Segments X", "4") + Prop("Mesh Segments Y", "4")), true);
    auto water = FindObjectNamed<CFluidSurface>(*h.m_Hierarchy, "Water");
    ASSERT_NE(water, nullptr);
    // Searches the drawables anew on each call, so a grid that had been replaced would come back
    // as a different pointer.
    auto findGrid = [&water]
    {
        std::shared_ptr<CGfxCustom2D> grid;
        for (const auto& gfx : water->GetDrawables())
            if (auto custom = std::dynamic_pointer_cast<CGfxCustom2D>(gfx);
                custom && custom != std::dynamic_pointer_cast<CGfxCustom2D>(water->GetMesh()))
                grid = custom;
        return grid;
    };
    const std::shared_ptr<CGfxCustom2D> grid = findGrid();
    ASSERT_NE(grid, nullptr);
    const std::shared_ptr<CClassField> toggle = water->GetTypeInfo()->FindField("Toggle Grid");
    const std::shared_ptr<CClassField> show = water->GetTypeInfo()->FindField("Show Grid");
    ASSERT_TRUE(toggle && show);
    // The first field is an action the editor offers, the second a state that can be read but is
    // excluded from saving.
    EXPECT_NE(toggle->GetFlags() & kFieldEditorAction, 0u);
    EXPECT_NE(show->GetFlags() & kFieldNotSerializedMask, 0u);
    auto showGrid = [&water]
    {
        bool value = false;
        EXPECT_TRUE(water->GetPropertyByName("Show Grid")->GetValue(value));
        return value;
    };
    EXPECT_TRUE(showGrid());
    EXPECT_TRUE(grid->IsVisible());

    // Reporting the action's field as changed is how the button takes effect; there is no value to
    // set.
    water->OnPropertyChange(toggle.get());
    EXPECT_FALSE(showGrid());
    EXPECT_FALSE(grid->IsVisible());
    // Only the grid is hidden, the water itself stays visible.
    EXPECT_TRUE(water->GetMesh()->IsVisible());
    EXPECT_EQ(findGrid(), grid) << "toggling rebuilds nothing";
    std::shared_ptr<IStream> saved = MemoryStream::Create("map");
    h.m_Hierarchy->SaveXmlToStream(StreamWriter::Create(saved, false));
    // The stream's data has a size and is not taken to end with a zero, so the length is passed
    // along.
    const std::string text(reinterpret_cast<const char*>(saved->GetData()), saved->GetSize());
    // Finding an ordinary field first proves that the surface was written, so the absence checked
    // next means something.
    EXPECT_NE(text.find("Mesh Segments X"), std::string::npos);
    EXPECT_EQ(text.find("Show Grid"), std::string::npos) << text;

    water->OnPropertyChange(toggle.get());
    EXPECT_TRUE(grid->IsVisible());
}

TEST(FluidSurface, GeneratorsCountInTheirListChildOrNamedAfterTheList)
{
    // The list is read each frame: a generator added later counts from the next frame on.
    SGameHierarchy h;
    // Four candidates: one inside the list object, one whose name is the list's name plus an
    // underscore, one lacking the underscore, and one with the right name but of another type. The
    // first two count.
    LoadMap(h,
            Obj("Water", "CFluidSurface",
                Prop("m_Width", "400") + Prop("m_Height", "200") + Prop("Mesh Segments X", "8") +
                    Prop("Mesh Segments Y", "8"),
                Obj("Generators", "CHierarchyObject", "", Obj("InList", "CFluidWaveGenerator", "")) +
                    Obj("Generators_Side", "CFluidWaveGenerator", "") +
                    Obj("GeneratorsSide", "CFluidWaveGenerator", "") + Obj("Generators_Panel", "CPanel", "")),
            true);
    auto water = FindObjectNamed<CFluidSurface>(*h.m_Hierarchy, "Water");
    ASSERT_NE(water, nullptr);
    water->Update(0.05f);
    EXPECT_EQ(water->GetLastWaveCount(), 2u)
        << "the list child's member and \"Generators_Side\"; not \"GeneratorsSide\" nor a panel in the list";
    auto container = FindObjectNamed<CHierarchyObject>(*h.m_Hierarchy, "Generators");
    ASSERT_NE(container, nullptr);
    // Made in the list after two lookups' worth of setup and one frame; a list remembered from the
    // first frame would still give 2.
    h.Make<CFluidWaveGenerator>("Later", container);
    water->Update(0.05f);
    EXPECT_EQ(water->GetLastWaveCount(), 3u);
}

TEST(FluidSurface, AFrameWithGeneratorsAndAProbeAllocatesNothing)
{
    SGameHierarchy h;
    LoadMap(h,
            Obj("Boat", "CPanel", "") +
                Obj("Water", "CFluidSurface",
                    Prop("m_Width", "400") + Prop("m_Height", "200") + Prop("Mesh Segments X", "64") +
                        Prop("Mesh Segments Y", "64"),
                    Obj("Generators", "CHierarchyObject", "", Obj("Ripple", "CFluidWaveGenerator", "")) +
                        Obj("Probes", "CHierarchyObject", "",
                            Obj("Probe", "CFluidSurfaceProbe",
                                Prop("Fluid X Pos", "0.25") + Prop("Fluid Y Pos", "0.75")))),
            true);
    auto water = FindObjectNamed<CFluidSurface>(*h.m_Hierarchy, "Water");
    ASSERT_NE(water, nullptr);
    FindObjectNamed<CFluidSurfaceProbe>(*h.m_Hierarchy, "Probe")
        ->SetTarget(FindObjectNamed<CPanel>(*h.m_Hierarchy, "Boat"));
    // The first frame may allocate, for it has buffers to prepare. The counter is created after it
    // and sees only the repeated frames.
    water->Update(0.05f);
    CAllocationCount count;
    for (int frame = 0; frame < 5; ++frame)
        water->Update(0.05f);
    EXPECT_EQ(count.Made(), 0);
    // Confirms that the counted frames did simulate a wave and did not pass by doing nothing.
    EXPECT_EQ(water->GetLastWaveCount(), 1u);
    EXPECT_FALSE(water->LastGridWasAllocated());
}
// A frame keeps each point's distances to the waves while the grid and the waves stay; a wave moved, a
// grid stretched or resized between frames must give the heights of a surface that had them from the start.
TEST(FluidSurface, WavesAndGridChangedBetweenFramesGiveTheHeightsOfAFreshSurface)
{
    // Each change takes both objects and uses the one it needs. The lambdas capture nothing, which
    // is what lets them be stored as plain function pointers.
    struct SChange
    {
        const char* name;
        void (*apply)(CFluidSurface& water, CFluidWaveGenerator& ripple);
    };
    const SChange changes[] = {
        {"origin moved",
         [](CFluidSurface&, CFluidWaveGenerator& ripple) {
             ripple.m_Origin = {1.5f, -0.5f};
         }},
        {"wavelength changed",
         [](CFluidSurface&, CFluidWaveGenerator& ripple) { ripple.m_Frequency = 0.3f; }},
        {"rows stretched",
         [](CFluidSurface& water, CFluidWaveGenerator&) { water.SetVerticalStretch(0.4f); }},
        {"grid resized", [](CFluidSurface& water, CFluidWaveGenerator&) { water.SetSegments(6, 9); }},
    };
    auto load = [](SGameHierarchy& h)
    {
        LoadMap(h,
                Obj("Water", "CFluidSurface",
                    Prop("m_Width", "400") + Prop("m_Height", "200") + Prop("Mesh Segments X", "8") +
                        Prop("Mesh Segments Y", "8"),
                    Obj("Generators", "CHierarchyObject", "", Obj("Ripple", "CFluidWaveGenerator", ""))),
                true);
        return std::make_pair(FindObjectNamed<CFluidSurface>(*h.m_Hierarchy, "Water"),
                              FindObjectNamed<CFluidWaveGenerator>(*h.m_Hierarchy, "Ripple"));
    };
    for (const SChange& change : changes)
    {
        // Both surfaces run two updates of 0.05 s, so their clocks agree; they differ only in
        // whether the change comes between the updates or before the first.
        SGameHierarchy changedLater;
        auto [water, ripple] = load(changedLater);
        ASSERT_TRUE(water && ripple);
        water->Update(0.05f);
        change.apply(*water, *ripple);
        // This is the frame at risk: distances kept from the first update no longer fit the
        // changed wave or grid and must be computed again.
        water->Update(0.05f);

        SGameHierarchy changedFirst;
        auto [fresh, freshRipple] = load(changedFirst);
        ASSERT_TRUE(fresh && freshRipple);
        change.apply(*fresh, *freshRipple);
        fresh->Update(0.05f);
        fresh->Update(0.05f);

        // The meshes are fetched after the last update, because the resize gives the surface a new
        // one.
        const auto& mesh = dynamic_cast<CGfxMesh2DBase&>(*water->GetMesh()).GetMesh();
        const auto& expected = dynamic_cast<CGfxMesh2DBase&>(*fresh->GetMesh()).GetMesh();
        ASSERT_EQ(mesh.positions.size(), expected.positions.size()) << change.name;
        for (size_t i = 0; i < mesh.positions.size(); ++i)
        {
            // Equality is exact on purpose: the same inputs go through the same arithmetic, so
            // even a small difference would point to a kept distance.
            ASSERT_EQ(mesh.positions[i].y, expected.positions[i].y) << change.name << ", vertex " << i;
            ASSERT_EQ(mesh.positions[i].z, expected.positions[i].z) << change.name << ", vertex " << i;
        }
    }
}

// A new grid's arrays take their size once, whatever the grid's size: grown vertex by vertex, a grid of 64 a
// side took over sixty blocks, copying each array a dozen times.
// A grid of 3 by 2 points: each cell's two triangles, the diagonal alternating from cell to cell; the
// detail coordinates span the grid and the reflections start at 0.
TEST(FluidSurface, TheGridsCellsAlternateTheirDiagonal)
{
    SGameHierarchy h;
    auto water = LoadWater(h, 3, 2);
    ASSERT_NE(water, nullptr);
    const auto& mesh = dynamic_cast<CGfxMesh2DBase&>(*water->GetMesh()).GetMesh();
    // The points are 0, 1, 2 in the first row and 3, 4, 5 in the second. The first cell is split
    // from 0 to 4, the second from 2 to 4, so both diagonals meet at point 4.
    EXPECT_EQ(mesh.indices, (std::vector<uint16_t>{0, 1, 4, 0, 4, 3, 1, 2, 4, 4, 2, 5}));
    EXPECT_EQ(mesh.primitiveCount, 4u);
    EXPECT_EQ(mesh.texCoords2, (std::vector<float>{0.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.5f, 1.0f,
                                                   1.0f, 1.0f}));
    // Two reflection coordinates for each of the 6 vertices, all zero, as no frame has run yet.
    EXPECT_EQ(mesh.texCoords, std::vector<float>(12, 0.0f));
    ASSERT_EQ(mesh.positions.size(), 6u);
    // The second row spreads a tenth wider and lies a tenth of a row lower.
    EXPECT_FLOAT_EQ(mesh.positions[0].x, -0.5f);
    EXPECT_FLOAT_EQ(mesh.positions[3].x, -0.55f);
    EXPECT_FLOAT_EQ(mesh.positions[3].y, 0.05f);
    // The columns are a third apart, not a half, since the extra column takes the place at 1. The
    // third one is at 2/3, and the second row's widening by 1.1 gives about 0.183.
    EXPECT_FLOAT_EQ(mesh.positions[5].x, (2.0f / 3.0f - 0.5f) * 1.1f);
}

TEST(FluidSurface, BuildingAGridTakesTheSameBlocksForAnySize)
{
    SGameHierarchy h;
    LoadMap(h, Obj("Water", "CFluidSurface", Prop("m_Width", "400") + Prop("m_Height", "200")), true);
    auto water = FindObjectNamed<CFluidSurface>(*h.m_Hierarchy, "Water");
    ASSERT_NE(water, nullptr);
    // Setting the counts only marks the mesh as out of date, so EnsureMesh is called inside the
    // counted stretch to make the build happen there.
    auto blocksFor = [&](int32_t side)
    {
        CAllocationCount count;
        water->SetSegments(side, side);
        water->EnsureMesh();
        return count.Made();
    };
    // The result is dropped: what is allocated only the first time must not enter the comparison.
    blocksFor(4);
    const auto small = blocksFor(4);
    EXPECT_EQ(blocksFor(64), small);
    const auto& mesh = dynamic_cast<CGfxMesh2DBase&>(*water->GetMesh()).GetMesh();
    EXPECT_EQ(mesh.positions.size(), 64u * 64u);
    // 64 points a side leave 63 × 63 = 3969 cells, which makes 7938 triangles and 23814 indices.
    EXPECT_EQ(mesh.primitiveCount, 2u * 63u * 63u);
    EXPECT_EQ(mesh.indices.size(), 6u * 63u * 63u);
    EXPECT_EQ(mesh.colours.size(), mesh.positions.size());
    EXPECT_EQ(mesh.texCoords2.size(), 2 * mesh.positions.size());
}
namespace
{
// The surface's drawables other than its mesh: the editor's grid lines.
std::vector<std::shared_ptr<CGfxCustom2D>> GridLinesOf(CFluidSurface& water)
{
    // Asked for before the drawables are walked, because this call builds a waiting mesh and
    // exchanges the drawables; the list read afterwards is the current one.
    const auto mesh = std::dynamic_pointer_cast<CGfxCustom2D>(water.GetMesh());
    std::vector<std::shared_ptr<CGfxCustom2D>> lines;
    for (const auto& gfx : water.GetDrawables())
        if (auto custom = std::dynamic_pointer_cast<CGfxCustom2D>(gfx); custom && custom != mesh)
            lines.push_back(custom);
    return lines;
}
} // namespace

// Counts set one after another, as content, scripts and the editor set them, build the grid once; whatever
// needs the mesh first (a frame, the pre-render before drawing, a reader) gets the one of the last counts,
// in place of the old one among the drawables.
TEST(FluidSurface, CountsSetInARowBuildTheMeshOnceForWhicheverNeedsItFirst)
{
    struct SReader
    {
        const char* name;
        std::function<void(SGameHierarchy&, CFluidSurface&)> read;
    };
    // Each entry is a different way to need the mesh, and each runs on a surface of its own, so no
    // reader profits from a build by another.
    const SReader readers[] = {
        {"a reader of the mesh", [](SGameHierarchy&, CFluidSurface& w) { (void)w.GetMesh(); }},
        {"a frame", [](SGameHierarchy&, CFluidSurface& w) { w.Update(0.05f); }},
        {"the pre-render", [](SGameHierarchy& h, CFluidSurface&) { h.m_Hierarchy->PreRender(); }},
        {"a simulation step", [](SGameHierarchy&, CFluidSurface& w) { w.Simulate(0.5f); }},
        {"a transform update", [](SGameHierarchy&, CFluidSurface& w) { w.UpdateTransform(); }},
    };
    for (const SReader& reader : readers)
    {
        SCOPED_TRACE(reader.name);
        SGameHierarchy h;
        const auto water = LoadWater(h);
        ASSERT_NE(water, nullptr);
        // Holding the old mesh keeps it alive, so the new one cannot reuse its address and the
        // comparison of pointers is meaningful.
        const std::shared_ptr<IGfxCustom2D> old = water->GetMesh();
        ASSERT_NE(old, nullptr);
        const int32_t builds = water->GetMeshBuilds();
        // The last value set for each axis counts: X goes 9, then 7, and Y goes 3, 9, then 5, so
        // the grid to build is 7 by 5.
        EditFieldText(*water, "Mesh Segments X", "9");
        EditFieldText(*water, "Mesh Segments Y", "3");
        water->SetSegments(7, 9);
        EditFieldText(*water, "Mesh Segments Y", "5");
        EXPECT_EQ(water->GetMeshBuilds(), builds) << "nothing needed the mesh yet";
        // Neither the build count nor this question builds the mesh, so they can watch the waiting
        // state without ending it.
        EXPECT_TRUE(water->IsMeshStale());

        reader.read(h, *water);
        EXPECT_FALSE(water->IsMeshStale());
        EXPECT_EQ(water->GetMeshBuilds(), builds + 1);
        const std::shared_ptr<IGfxCustom2D> mesh = water->GetMesh();
        EXPECT_EQ(water->GetMeshBuilds(), builds + 1) << "a built mesh is not built again";
        ASSERT_NE(mesh, old);
        const auto& arrays = dynamic_cast<CGfxMesh2DBase&>(*mesh).GetMesh();
        EXPECT_EQ(arrays.positions.size(), 7u * 5u);
        // Seven by five points enclose 6 × 4 cells of two triangles each, 48 in all.
        EXPECT_EQ(arrays.primitiveCount, 2u * 6u * 4u);
        const auto& drawables = water->GetDrawables();
        // The list holds drawables by another interface, so the mesh is cast to it before the
        // pointers are compared.
        const auto has = [&drawables](const std::shared_ptr<IGfxCustom2D>& custom)
        {
            const auto drawable = std::dynamic_pointer_cast<IGfxObject2D>(custom);
            return std::find(drawables.begin(), drawables.end(), drawable) != drawables.end();
        };
        EXPECT_TRUE(has(mesh));
        // The exchange has to remove as well as add; a mesh left in the list would be drawn under
        // the new one.
        EXPECT_FALSE(has(old)) << "the old mesh is drawn no more";
        EXPECT_TRUE(mesh->IsVisible());
    }
}

// A surface made and then given its counts (as the editor and scripts make one) builds only the grid of
// those counts, by its first frame, with the editor's grid lines beside it.
TEST(FluidSurface, ASurfaceMadeAndGivenItsCountsBuildsOneGrid)
{
    SGameHierarchy h(true);
    LoadMap(h, Obj("Pond", "CPanel", Prop("m_Width", "400") + Prop("m_Height", "200")), true);
    const auto pond = FindObjectNamed<CPanel>(*h.m_Hierarchy, "Pond");
    ASSERT_NE(pond, nullptr);
    // Made directly, not loaded from a map, so size and counts arrive one by one on an existing
    // object.
    const auto water = h.Make<CFluidSurface>("Water", pond);
    ASSERT_NE(water, nullptr);
    water->SetWidth(400.0f);
    water->SetHeight(200.0f);
    EditFieldText(*water, "Mesh Segments X", "5");
    EditFieldText(*water, "Mesh Segments Y", "3");
    // Nothing has been built up to here, not even a grid of the default counts.
    EXPECT_EQ(water->GetMeshBuilds(), 0);
    water->Update(0.05f);
    EXPECT_EQ(water->GetMeshBuilds(), 1);
    const auto& mesh = dynamic_cast<CGfxMesh2DBase&>(*water->GetMesh()).GetMesh();
    EXPECT_EQ(mesh.positions.size(), 5u * 3u);
    const auto lines = GridLinesOf(*water);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front()->GetMesh().positions.size(), 5u * 3u);
    // The mesh and its grid lines, with nothing left over from an earlier build.
    EXPECT_EQ(water->GetDrawables().size(), 2u);
    // One more than the mesh each way: (5 + 1) × (3 + 1) points.
    EXPECT_EQ(water->GetLastGridPoints(), 6u * 4u) << "the frame simulated the new grid";
}

// What is set while the mesh waits reaches the one built: the editor's grid shown or hidden, the blending
// and detail settings. The counts themselves are clamped at once, for whoever reads or saves them before
// the build.
TEST(FluidSurface, WhatIsSetWhileTheMeshWaitsReachesTheMeshBuilt)
{
    SGameHierarchy h(true);
    const auto water = LoadWater(h);
    ASSERT_NE(water, nullptr);
    ASSERT_EQ(GridLinesOf(*water).size(), 1u);
    // Kept so that the grid lines built later can be told from these by pointer.
    const std::shared_ptr<CGfxCustom2D> oldGrid = GridLinesOf(*water).front();
    const std::shared_ptr<CClassField> toggle = water->GetTypeInfo()->FindField("Toggle Grid");
    ASSERT_NE(toggle, nullptr);

    EditFieldText(*water, "Mesh Segments X", "100000");
    EXPECT_TRUE(water->IsMeshStale());
    EXPECT_EQ(water->GetSegmentsX(), CFluidSurface::kMaxSegments);
    std::shared_ptr<IStream> saved = MemoryStream::Create("map");
    // The save happens while the mesh still waits, so the clamped number in the text must come
    // from the field itself and not from a build.
    h.m_Hierarchy->SaveXmlToStream(StreamWriter::Create(saved, false));
    const std::string text(reinterpret_cast<const char*>(saved->GetData()), saved->GetSize());
    EXPECT_EQ(text.find("100000"), std::string::npos) << text;
    EXPECT_TRUE(water->IsMeshStale()) << "a save reads fields, not the mesh";

    EditFieldText(*water, "Mesh Segments X", "6");
    // The toggle arrives between the count edits and the build, when only the old grid lines
    // exist; the hidden state must carry over to the new ones.
    water->OnPropertyChange(toggle.get());
    // Three different numbers, so that settings stored in each other's place would be noticed.
    EditFieldText(*water, "Alpha Mode", "2");
    EditFieldText(*water, "Detail Texture Alpha Op", "3");
    EditFieldText(*water, "Detail Texture Color Op", "4");
    // Read before GetMesh, which is the first call here to need the mesh and therefore builds it.
    const int32_t builds = water->GetMeshBuilds();

    const std::shared_ptr<IGfxCustom2D> mesh = water->GetMesh();
    EXPECT_EQ(water->GetMeshBuilds(), builds + 1);
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->IsVisible());
    EXPECT_EQ(mesh->GetBlendMode(), 2);
    EXPECT_EQ(mesh->GetSecondAlphaOp(), 3);
    EXPECT_EQ(mesh->GetSecondColorOp(), 4);
    const auto lines = GridLinesOf(*water);
    ASSERT_EQ(lines.size(), 1u) << "the old grid lines went with the old mesh";
    EXPECT_NE(lines.front(), oldGrid);
    EXPECT_FALSE(lines.front()->IsVisible()) << "the grid was hidden while the mesh waited";
    // X was edited to 6 and Y is still the 4 it was loaded with; the clamped maximum set in
    // between was never built.
    EXPECT_EQ(lines.front()->GetMesh().positions.size(), 6u * 4u);

    // With no build pending, the toggle now acts on the existing grid lines at once.
    water->OnPropertyChange(toggle.get());
    EXPECT_TRUE(lines.front()->IsVisible());
    EXPECT_EQ(water->GetMeshBuilds(), builds + 1) << "toggling rebuilds nothing";
}
} // namespace Tovra::Test

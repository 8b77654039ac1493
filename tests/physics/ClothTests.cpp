// Cloth: control points from the two point descriptions or generated waves, their sine offsets, the grid
// they bend through the vertex image, the incremental mode that follows a new description without a jump,
// densities and counts held to their ranges, and the simple cloth's swaying lattice.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Physics/CCloth2D.h"
#include "core/Source/Physics/CSimpleCloth.h"
#include "core/Source/Physics/CVertexImage.h"
#include "core/Source/RTTI/IProperty.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"

namespace Tovra::Test
{
namespace
{
// The two sizes differ, so an exchange of width and height shows up in the expected points.
constexpr float kClothW = 200.0f;
constexpr float kClothH = 100.0f;

// The size goes in through the editable fields, and such an edit rebuilds the cloth. The cloth
// returned therefore already has its points and vertex image, and the tests need no load to get
// them.
template <class T>
std::shared_ptr<T> Sized(SGameHierarchy& h, const std::string& name, float width = kClothW, float height = kClothH)
{
    auto cloth = h.Make<T>(name);
    EditFieldText(*cloth, "|General|Graphics.Width", std::to_string(width));
    EditFieldText(*cloth, "|General|Graphics.Height", std::to_string(height));
    return cloth;
}

uint32_t CountField(CRttiClass& object, const std::string& name)
{
    // 0 lies outside the allowed ranges of both cloths, so a failed read cannot pass for a held
    // count.
    uint32_t value = 0;
    const std::shared_ptr<IProperty> property = object.GetPropertyByName(name);
    EXPECT_TRUE(property && property->GetValue(value)) << name;
    return value;
}

// One wave's offsets at time t, as the rules give them.
vec2 Wave(float xAmp, float xSpeed, float xShift, float yAmp, float ySpeed, float yShift, float t)
{
    return vec2{xAmp * std::sin(xSpeed * t + xShift), yAmp * std::sin(ySpeed * t + yShift)};
}

const SGfxMeshBuilder& ClothMesh(const CVertexImage& image)
{
    // The cast is to a reference, so a drawable of another type throws instead of giving a null to
    // follow. The mesh returned belongs to the drawable and must not be used after the image lets
    // go of it.
    return dynamic_cast<CGfxAnimatedCustom2D&>(*image.GetDrawable()).GetMesh();
}
} // namespace

TEST(Cloth, TheDefaultsMakeTheTopCornersSwaySideways)
{
    SGameHierarchy h;
    auto cloth = Sized<CCloth2D>(h, "Banner");
    const auto& points = cloth->GetControlPoints();
    ASSERT_EQ(points.size(), 2u);
    // The eight numbers are the position x and y, then amplitude, speed and shift of the sideways
    // wave, then the same three for the vertical wave. Here x swings by 20 * sin(1.5 t) and y
    // stays still.
    EXPECT_EQ(points[0], (CCloth2D::SControlPoint{0.0f, 0.0f, 20.0f, 1.5f, 0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(points[1], (CCloth2D::SControlPoint{kClothW, 0.0f, -20.0f, 1.0f, 60.0f, 0.0f, 0.0f, 0.0f}));
    ASSERT_NE(cloth->GetVertexImage(), nullptr);
    EXPECT_EQ(cloth->GetVertexImage()->GetCellCount(), 1u) << "one quad, its bottom corners fixed";
    const vec2 left = cloth->WaveOffset(points[0], 0.7f);
    EXPECT_FLOAT_EQ(left.x, 20.0f * std::sin(1.5f * 0.7f));
    EXPECT_FLOAT_EQ(left.y, 0.0f);
    const vec2 right = cloth->WaveOffset(points[1], 0.7f);
    EXPECT_FLOAT_EQ(right.x, -20.0f * std::sin(0.7f + 60.0f));

    // The frame times add up to a clock of 0.7, the time the offsets above were worked out for, so
    // the mesh can be compared with them directly.
    cloth->Update(0.5f);
    cloth->Update(0.2f);
    EXPECT_FLOAT_EQ(cloth->GetClock(), 0.7f);
    const SGfxMeshBuilder& mesh = ClothMesh(*cloth->GetVertexImage());
    // The vertices run round the quad from top left over top right and bottom right to bottom
    // left, so index 2 is the right bottom corner and 3 the left one. Only the first two carry a
    // wave.
    ASSERT_EQ(mesh.positions.size(), 4u);
    EXPECT_FLOAT_EQ(mesh.positions[0].x, left.x);
    EXPECT_FLOAT_EQ(mesh.positions[1].x, kClothW + right.x);
    EXPECT_EQ(mesh.positions[2], (vec3{kClothW, kClothH, 0.0f}));
    EXPECT_EQ(mesh.positions[3], (vec3{0.0f, kClothH, 0.0f}));
}

TEST(Cloth, DescriptionLinesOfZerosAddNothing)
{
    SGameHierarchy h;
    auto cloth = Sized<CCloth2D>(h, "Banner");
    // The empty text clears the two default points. ParsePointDescription adds to the list rather
    // than replacing it, so the counts below grow from 0.
    EditFieldText(*cloth, "Points DescriptionRelative", "");
    ASSERT_TRUE(cloth->GetControlPoints().empty());
    cloth->ParsePointDescription("0, 0");
    cloth->ParsePointDescription("0;;0,\n\n;,\n");
    EXPECT_TRUE(cloth->GetControlPoints().empty());
    // One number other than 0 anywhere in the line is enough to keep it. The numbers written
    // decide this, not the defaults: "0, 0" is dropped although its missing amplitudes would be
    // filled in with 1.
    cloth->ParsePointDescription("0, 0, 0, 0, 0, 0, 0, 0.5");
    ASSERT_EQ(cloth->GetControlPoints().size(), 1u);
    EXPECT_EQ(cloth->GetControlPoints()[0], (CCloth2D::SControlPoint{0, 0, 0, 0, 0, 0, 0, 0.5f}));
    // Two points, a line break written as backslash and n, words read as 0 and trailing text ignored.
    cloth->ParsePointDescription("x, y\\n10; 20abc\n 30 , 40 ; 5");
    ASSERT_EQ(cloth->GetControlPoints().size(), 3u);
    EXPECT_EQ(cloth->GetControlPoints()[1], (CCloth2D::SControlPoint{10, 20, 1, 1, 0, 1, 1, 0}));
    EXPECT_EQ(cloth->GetControlPoints()[2], (CCloth2D::SControlPoint{30, 40, 5, 1, 0, 1, 1, 0}));
    // An item of blanks at a line's end is 0: the number on the next line stays on its own line.
    cloth->ParsePointDescription("5; \t\r\n7, 8");
    ASSERT_EQ(cloth->GetControlPoints().size(), 5u);
    EXPECT_EQ(cloth->GetControlPoints()[3], (CCloth2D::SControlPoint{5, 0, 1, 1, 0, 1, 1, 0}));
    EXPECT_EQ(cloth->GetControlPoints()[4], (CCloth2D::SControlPoint{7, 8, 1, 1, 0, 1, 1, 0}));
}

TEST(Cloth, ALongDescriptionOfLinesWithoutSeparatorsReadsEveryLine)
{
    // Each line a single number: looking for the line's separator past its end made this text take minutes.
    SGameHierarchy h;
    auto cloth = Sized<CCloth2D>(h, "Banner");
    EditFieldText(*cloth, "Points DescriptionRelative", "");
    std::string text;
    // The text is 200,000 characters long. A search running from each line to the end of the text
    // would look at about 100,000 * 100,000 = 10 billion characters, while one that stops at the
    // line break looks at each character about once.
    for (int i = 0; i < 100000; ++i)
        text += "1\n";
    cloth->ParsePointDescription(text);
    ASSERT_EQ(cloth->GetControlPoints().size(), 100000u);
    EXPECT_EQ(cloth->GetControlPoints().back(), (CCloth2D::SControlPoint{1, 0, 1, 1, 0, 1, 1, 0}));
}

TEST(Cloth, FourteenNumbersCarryTwoWavesAndNineASecondWithDefaults)
{
    SGameHierarchy h;
    auto cloth = Sized<CCloth2D>(h, "Banner");
    EditFieldText(*cloth, "Points DescriptionRelative", "");
    // Fourteen numbers are the position and two waves of six. The nine of the next line give a
    // position, one full wave and only the sideways amplitude 6 of a second, whose other five
    // numbers become 1, 0, 1, 1, 0.
    cloth->ParsePointDescription("1, 2, 3, 0.5, 0.1, 4, 0.25, 0.2, 6, 2, 0.3, 7, 1.5, 0.4");
    cloth->ParsePointDescription("1, 2, 3, 0.5, 0.1, 4, 0.25, 0.2, 6");
    ASSERT_EQ(cloth->GetControlPoints().size(), 2u);
    const float t = 1.3f;
    // The time is passed in, so the offsets can be checked without moving the cloth's clock. The
    // two waves simply add up on each axis.
    const vec2 two = cloth->WaveOffset(cloth->GetControlPoints()[0], t);
    const vec2 expectedTwo = Wave(3, 0.5f, 0.1f, 4, 0.25f, 0.2f, t) + Wave(6, 2, 0.3f, 7, 1.5f, 0.4f, t);
    EXPECT_FLOAT_EQ(two.x, expectedTwo.x);
    EXPECT_FLOAT_EQ(two.y, expectedTwo.y);
    const vec2 nine = cloth->WaveOffset(cloth->GetControlPoints()[1], t);
    const vec2 expectedNine = Wave(3, 0.5f, 0.1f, 4, 0.25f, 0.2f, t) + Wave(6, 1, 0, 1, 1, 0, t);
    EXPECT_FLOAT_EQ(nine.x, expectedNine.x);
    EXPECT_FLOAT_EQ(nine.y, expectedNine.y);
}

TEST(Cloth, RelativePointsScaleAndAreHeldInsideTheRectangle)
{
    SGameHierarchy h;
    auto cloth = Sized<CCloth2D>(h, "Banner");
    // The first point would lie at 1.5 * 200 = 300 and is held to the width of 200, the negative
    // ones are held to 0, and the absolute y of 500 below is held to the height of 100.
    EditFieldText(*cloth, "Points DescriptionRelative", "1.5, 0.5\\n0.5, 0.5\\n-1, -3");
    // This edit builds the whole list again from both descriptions, three relative points and one
    // absolute, rather than adding to what was there.
    EditFieldText(*cloth, "Points Description", "50, 500");
    const auto& points = cloth->GetControlPoints();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0][0], kClothW);
    EXPECT_EQ(points[0][1], kClothH / 2.0f);
    EXPECT_EQ(points[1][0], kClothW / 2.0f);
    EXPECT_EQ(points[1][2], 1.0f) << "amplitudes are not scaled";
    EXPECT_EQ(points[2][0], 0.0f);
    EXPECT_EQ(points[2][1], 0.0f);
    EXPECT_EQ(points[3][0], 50.0f) << "absolute points follow, in pixels";
    EXPECT_EQ(points[3][1], kClothH);
}

TEST(Cloth, GeneratedColumnRowAndGridWaves)
{
    SGameHierarchy h;
    auto cloth = Sized<CCloth2D>(h, "Banner");
    EditFieldText(*cloth, "X density", "3");
    EditFieldText(*cloth, "Y density", "2");
    // Type 1 puts a point at the top and the bottom of each column, 3 * 2 = 6, listed column by
    // column. Index 2 is therefore the top of the middle column and index 3 its bottom.
    EditFieldText(*cloth, "Cloth type", "1");
    ASSERT_EQ(cloth->GetControlPoints().size(), 6u);
    // The middle column: amplitude 10 of the default incremental -20, phase half a turn.
    EXPECT_EQ(cloth->GetControlPoints()[2],
              (CCloth2D::SControlPoint{kClothW / 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f, 0.5f * 6.2831855f}));
    EXPECT_EQ(cloth->GetControlPoints()[3][1], kClothH);
    // Type 2 puts a point at both ends of each row, 2 * 2 = 4, and sways them sideways. Index 3 is
    // the right end of the last row, a full height down, so its phase is a full turn.
    EditFieldText(*cloth, "Cloth type", "2");
    ASSERT_EQ(cloth->GetControlPoints().size(), 4u);
    EXPECT_EQ(cloth->GetControlPoints()[3],
              (CCloth2D::SControlPoint{kClothW, kClothH, 5.0f, 10.0f, 6.2831855f, 0.0f, 0.0f, 0.0f}));
    // Type 3 has a point at each crossing, listed row by row, so index 4 is row 1, column 1. It
    // carries both waves at once: the sideways one of its row and the vertical one of its column.
    // Three by two points enclose 2 * 1 = 2 cells.
    EditFieldText(*cloth, "Cloth type", "3");
    ASSERT_EQ(cloth->GetControlPoints().size(), 6u);
    EXPECT_EQ(cloth->GetControlPoints()[4],
              (CCloth2D::SControlPoint{kClothW / 2.0f, kClothH, 5.0f, 10.0f, 6.2831855f, 10.0f, 10.0f, 3.1415927f}));
    ASSERT_NE(cloth->GetVertexImage(), nullptr);
    EXPECT_EQ(cloth->GetVertexImage()->GetCellCount(), 2u);
}

TEST(Cloth, AnUnknownTypeDropsTheDrawableUntilTheNextCreation)
{
    SGameHierarchy h;
    auto cloth = Sized<CCloth2D>(h, "Banner");
    ASSERT_NE(cloth->GetVertexImage(), nullptr);
    EditFieldText(*cloth, "Cloth type", "4");
    EXPECT_EQ(cloth->GetVertexImage(), nullptr);
    EXPECT_TRUE(cloth->GetDrawables().empty()) << "the drawable is detached from the widget";
    // A valid type alone does not bring the image back, because an edit only rebuilds one that is
    // there. The update that follows has to cope with having none, and the load creates it again.
    EditFieldText(*cloth, "Cloth type", "0");
    EXPECT_EQ(cloth->GetVertexImage(), nullptr);
    cloth->Update(0.1f);
    cloth->OnLoad();
    ASSERT_NE(cloth->GetVertexImage(), nullptr);
    EXPECT_EQ(cloth->GetControlPoints().size(), 2u);
}

TEST(Cloth, DensitiesAreHeldToTheirRangeOnEditAndOnLoad)
{
    SGameHierarchy h;
    auto cloth = Sized<CCloth2D>(h, "Banner");
    EditFieldText(*cloth, "X density", "1");
    EXPECT_EQ(CountField(*cloth, "X density"), 2u);
    EditFieldText(*cloth, "X density", "30");
    EXPECT_EQ(CountField(*cloth, "X density"), 20u);
    // Compared as signed numbers: 2^31 and more is below the range.
    ASSERT_TRUE(cloth->GetPropertyByName("Y density")->SetValue(uint32_t{2147483648u}));
    // As a signed number 2^31 is -2147483648, so it is held to the lower limit of 2 and not to the
    // upper one of 20.
    EXPECT_EQ(CountField(*cloth, "Y density"), 2u);

    // From a file: a density of 1 would divide 0 by 0, a huge one would ask for billions of points.
    SGameHierarchy loaded;
    LoadMap(loaded,
            Obj("Flag", "CCloth2D",
                Prop("|General|Graphics.Width", "200") + Prop("|General|Graphics.Height", "100") + Prop("Cloth type", "3") + Prop("X density", "1") +
                    Prop("Y density", "1000000000")));
    auto flag = FindObjectNamed<CCloth2D>(*loaded.m_Hierarchy, "Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(CountField(*flag, "X density"), 2u);
    EXPECT_EQ(CountField(*flag, "Y density"), 20u);
    // The points are made from the held densities: 2 columns by 20 rows give 40.
    ASSERT_EQ(flag->GetControlPoints().size(), 40u);
    for (const CCloth2D::SControlPoint& point : flag->GetControlPoints())
    {
        for (const float value : point)
            EXPECT_TRUE(std::isfinite(value));
    }
}

TEST(Cloth, ANewDescriptionContinuesFromTheCurrentShape)
{
    SGameHierarchy h;
    auto cloth = Sized<CCloth2D>(h, "Banner");
    for (int frame = 0; frame < 10; ++frame)
        cloth->Update(0.05f);
    // This is a copy, and has to be one, since the next update overwrites the positions the
    // comparison needs. The result after it can be taken by reference because it is checked before
    // the cloth moves again.
    const std::vector<vec2> before = cloth->GetAnimatedPositions();
    ASSERT_EQ(before.size(), 2u);
    const std::string other = "0,0; 5; 3; 0; 0; 0; 0\\n1,0; -5; 2; 1; 0; 0; 0\\n0.5, 1; 4; 1; 0; 0; 0; 0";
    cloth->SetRelativeDescription(other);
    EXPECT_TRUE(cloth->IsIncremental());
    EXPECT_EQ(cloth->GetRelativeDescription(), other);
    cloth->Update(0.05f);
    const std::vector<vec2>& after = cloth->GetAnimatedPositions();
    ASSERT_EQ(after.size(), 3u);
    const float t = cloth->GetClock();
    // The clock one frame earlier. In incremental mode a frame adds only the change of the wave's
    // offset between these two times to the position a point already has.
    const float t0 = t - 0.05f;
    const auto& points = cloth->GetControlPoints();
    for (size_t i = 0; i < 3; ++i)
    {
        // The old description had two points, so the third has no earlier position and starts from
        // 0, 0 rather than from its base.
        const vec2 from = i < 2 ? before[i] : vec2{0.0f, 0.0f};
        const vec2 step = cloth->WaveOffset(points[i], t) - cloth->WaveOffset(points[i], t0);
        EXPECT_FLOAT_EQ(after[i].x, from.x + step.x) << i;
        EXPECT_FLOAT_EQ(after[i].y, from.y + step.y) << i;
    }
    // The first point's wave has amplitude 5 and speed 3, so in 0.05 s it can move by at most 5 *
    // 3 * 0.05 = 0.75 pixels.
    EXPECT_LT(std::fabs(after[0].x - before[0].x), 1.0f) << "no jump to the new waves' full offset";
    // Entering a location ends the incremental mode: the next frame puts the points at base plus offset.
    cloth->EnterLocation();
    EXPECT_FALSE(cloth->IsIncremental());
    cloth->Update(0.05f);
    const vec2 placed = vec2{points[1][0], points[1][1]} + cloth->WaveOffset(points[1], cloth->GetClock());
    EXPECT_FLOAT_EQ(cloth->GetAnimatedPositions()[1].x, placed.x);
}

TEST(Cloth, TheClockScalesWithTheMultiplierAndAHiddenClothStaysStill)
{
    SGameHierarchy h;
    auto cloth = Sized<CCloth2D>(h, "Banner");
    EditFieldText(*cloth, "Time multiplier", "2");
    // The clock advances by 0.25 * 2 = 0.5 in each update, the hidden one included, which makes
    // 1.0 after both. Only the positions are left alone while the cloth is hidden.
    cloth->Update(0.25f);
    EXPECT_FLOAT_EQ(cloth->GetClock(), 0.5f);
    const std::vector<vec2> shown = cloth->GetAnimatedPositions();
    cloth->SetVisible(false);
    cloth->Update(0.25f);
    EXPECT_FLOAT_EQ(cloth->GetClock(), 1.0f) << "the clock runs on";
    EXPECT_EQ(cloth->GetAnimatedPositions(), shown);
}

TEST(Cloth, AZeroSizeBuildsNothing)
{
    SGameHierarchy h;
    auto cloth = h.Make<CCloth2D>("Banner");
    EditFieldText(*cloth, "|General|Graphics.Width", "0");
    // The text is kept although nothing can be built at width 0. Once the width is 200 it is used,
    // and its single point lands at 0.5 * 200 = 100.
    EditFieldText(*cloth, "Points DescriptionRelative", "0.5, 0.5");
    EXPECT_EQ(cloth->GetControlPoints().size(), 2u) << "the points of the last build stay";
    ASSERT_NE(cloth->GetVertexImage(), nullptr) << "kept for a size to come";
    EditFieldText(*cloth, "|General|Graphics.Width", "200");
    ASSERT_EQ(cloth->GetControlPoints().size(), 1u);
    EXPECT_EQ(cloth->GetControlPoints()[0][0], 100.0f);
}

TEST(SimpleCloth, ThreeColumnsSwayTheInnerTwoAtTheirPhases)
{
    SGameHierarchy h;
    auto cloth = Sized<CSimpleCloth>(h, "Curtain", 300.0f, 90.0f);
    // Three columns and one row, the defaults, have (3 + 1) * (1 + 1) = 8 lattice points, listed
    // row by row. Index 3 ends the top row and index 5 is the second point of the bottom one.
    ASSERT_EQ(cloth->GetLattice().size(), 8u);
    EXPECT_EQ(cloth->GetLattice()[3], (vec2{300.0f, 0.0f}));
    EXPECT_EQ(cloth->GetLattice()[5], (vec2{100.0f, 90.0f}));
    ASSERT_NE(cloth->GetVertexImage(), nullptr);
    EXPECT_EQ(cloth->GetVertexImage()->GetCellCount(), 3u);
    const float t = 0.8f;
    cloth->Animate(t);
    const auto& positions = cloth->GetPositions();
    const float pi = 3.1415927f;
    for (size_t n = 0; n < 8; ++n)
    {
        SCOPED_TRACE(n);
        const size_t column = n % 4;
        // The sway is a tenth of the column width, 0.1 * 100 = 10 pixels, with a phase of 137
        // degrees per column turned into radians. Columns 0 and 3 are the borders and stay fixed.
        // The sum mixes float and double, so the positions are compared with a small tolerance.
        const float sway = column == 1 || column == 2
                               ? static_cast<float>(std::sin(static_cast<double>(t) +
                                                             static_cast<double>(137.0f * static_cast<float>(column) *
                                                                                 pi) /
                                                                 180.0) *
                                                    0.1 * 100.0)
                               : 0.0f;
        EXPECT_NEAR(positions[n].x, cloth->GetLattice()[n].x + sway, 1e-4f);
        EXPECT_EQ(positions[n].y, cloth->GetLattice()[n].y) << "there is no inner row";
    }
    // Column 2 is 274 degrees along, column 1 137.
    EXPECT_NEAR(positions[2].x - 200.0f, 10.0f * std::sin(t + 274.0f * pi / 180.0f), 1e-4f);
    EXPECT_NEAR(positions[1].x - 100.0f, 10.0f * std::sin(t + 137.0f * pi / 180.0f), 1e-4f);
}

TEST(SimpleCloth, ItsClockIsTheHierarchysUpdateTime)
{
    SGameHierarchy h;
    auto cloth = Sized<CSimpleCloth>(h, "Curtain", 300.0f, 90.0f);
    // Two rows make a lattice of 4 * 3 = 12 points with a middle row at y = 45, where index 5 is
    // its second point and index 1 lies in the top row.
    EditFieldText(*cloth, "Rows Count", "2");
    h->Update(0.5f);
    h->Update(0.25f);
    EXPECT_FLOAT_EQ(h->GetTotalUpdateTime(), 0.75f);
    const std::vector<vec2> updated = cloth->GetPositions();
    // Animating again at the hierarchy's total of 0.75 gives exactly the same positions, so they
    // follow from the lattice and the time alone and nothing builds up from frame to frame.
    cloth->Animate(0.75f);
    EXPECT_EQ(cloth->GetPositions(), updated);
    // The inner row sways vertically; the border rows do not.
    EXPECT_NE(updated[5].y, 45.0f);
    EXPECT_EQ(updated[1].y, 0.0f);
}

TEST(SimpleCloth, CountsAreHeldToTheirRangeOnEditAndOnLoad)
{
    SGameHierarchy h;
    auto cloth = Sized<CSimpleCloth>(h, "Curtain");
    EditFieldText(*cloth, "Columns Count", "0");
    EXPECT_EQ(CountField(*cloth, "Columns Count"), 1u);
    EditFieldText(*cloth, "Columns Count", "12");
    EXPECT_EQ(CountField(*cloth, "Columns Count"), 8u);
    // Read as a signed number 3,000,000,000 is negative and is held to 1. The 1,000,000,000 in the
    // file below still fits a signed number, so it is held to the upper limit of 8.
    ASSERT_TRUE(cloth->GetPropertyByName("Rows Count")->SetValue(uint32_t{3000000000u}));
    EXPECT_EQ(CountField(*cloth, "Rows Count"), 1u);

    SGameHierarchy loaded;
    LoadMap(loaded, Obj("Curtain", "CSimpleCloth",
                        Prop("|General|Graphics.Width", "200") + Prop("|General|Graphics.Height", "100") + Prop("Columns Count", "0") +
                            Prop("Rows Count", "1000000000")));
    auto curtain = FindObjectNamed<CSimpleCloth>(*loaded.m_Hierarchy, "Curtain");
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(CountField(*curtain, "Columns Count"), 1u);
    EXPECT_EQ(CountField(*curtain, "Rows Count"), 8u);
    // One column and eight rows have (1 + 1) * (8 + 1) = 18 points, so the lattice was built from
    // the held counts and not from those in the file.
    EXPECT_EQ(curtain->GetLattice().size(), 2u * 9u);
}
} // namespace Tovra::Test

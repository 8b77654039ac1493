// The vertex image: control points arranged into rows (y within 10 pixels counts as one, the border only as
// itself) and columns, the grid completed with fixed vertices, a quad of four vertices per cell, vertices
// that move with their points while the texture stays, and grids it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/Source/Physics/CVertexImage.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A vertex image on an animated mesh drawable of a panel.
struct SImage
{
    SImage()
    {
        holder = h.Make<CPanel>("Holder");
        drawable = std::dynamic_pointer_cast<IGfxAnimatedCustom2D>(holder->AddAnimatedCustom2D());
        EXPECT_NE(drawable, nullptr);
        image = std::make_shared<CVertexImage>(drawable);
    }
    const SGfxMeshBuilder& Mesh() const { return dynamic_cast<CGfxAnimatedCustom2D&>(*drawable).GetMesh(); }

    SGameHierarchy h;
    std::shared_ptr<CPanel> holder;
    std::shared_ptr<IGfxAnimatedCustom2D> drawable;
    std::shared_ptr<CVertexImage> image;
};

std::vector<vec2> Lattice(int columns, int rows, float width, float height)
{
    std::vector<vec2> points;
    for (int i = 0; i <= rows; ++i)
    {
        for (int j = 0; j <= columns; ++j)
            points.push_back(vec2{width * static_cast<float>(j) / static_cast<float>(columns),
                                  height * static_cast<float>(i) / static_cast<float>(rows)});
    }
    return points;
}
} // namespace

TEST(VertexImage, CoordinatesWithinTenPixelsAreOneButTheBorderOnlyItself)
{
    EXPECT_TRUE(NearlyEqualCoordinate(50.0f, 59.9f, 100.0f));
    EXPECT_FALSE(NearlyEqualCoordinate(50.0f, 60.0f, 100.0f));
    EXPECT_TRUE(NearlyEqualCoordinate(0.0f, 0.0f, 100.0f));
    EXPECT_FALSE(NearlyEqualCoordinate(0.0f, 5.0f, 100.0f));
    EXPECT_FALSE(NearlyEqualCoordinate(95.0f, 100.0f, 100.0f));
    EXPECT_TRUE(NearlyEqualCoordinate(100.0f, 100.0f, 100.0f));
}

TEST(VertexImage, ALatticeGivesFourVerticesAndTwoTrianglesACell)
{
    for (const auto& size : {std::pair{1, 1}, std::pair{3, 1}, std::pair{4, 3}, std::pair{8, 8}})
    {
        const int c = size.first;
        const int r = size.second;
        SCOPED_TRACE(testing::Message() << c << " x " << r);
        SImage s;
        ASSERT_TRUE(s.image->BuildFromPoints(Lattice(c, r, 200.0f, 120.0f), 200.0f, 120.0f));
        EXPECT_EQ(s.image->GetRows().size(), static_cast<size_t>(r + 1));
        EXPECT_EQ(s.image->GetCellCount(), static_cast<uint32_t>(c * r));
        EXPECT_EQ(s.Mesh().positions.size(), static_cast<size_t>(4 * c * r));
        EXPECT_EQ(s.Mesh().indices.size(), static_cast<size_t>(3 * 2 * c * r));
        EXPECT_EQ(s.Mesh().primitiveCount, static_cast<uint32_t>(2 * c * r));
    }
}

TEST(VertexImage, TheQuadsRunRowByRowAndTheTextureFollowsTheBuild)
{
    SImage s;
    ASSERT_TRUE(s.image->BuildFromPoints(Lattice(2, 1, 100.0f, 50.0f), 100.0f, 50.0f));
    const SGfxMeshBuilder& mesh = s.Mesh();
    ASSERT_EQ(mesh.positions.size(), 8u);
    // The first cell: top left, top right, bottom right, bottom left.
    const vec3 expected[] = {{0.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 0.0f}, {50.0f, 50.0f, 0.0f}, {0.0f, 50.0f, 0.0f},
                             {50.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}, {100.0f, 50.0f, 0.0f}, {50.0f, 50.0f, 0.0f}};
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(mesh.positions[i], expected[i]) << i;
        EXPECT_FLOAT_EQ(mesh.texCoords[2 * i], expected[i].x / 100.0f) << i;
        EXPECT_FLOAT_EQ(mesh.texCoords[2 * i + 1], expected[i].y / 50.0f) << i;
    }
    const std::vector<uint16_t> quads{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(mesh.indices, quads);
}

TEST(VertexImage, PointsMoveTheirVerticesAndTheFixedOnesStay)
{
    SImage s;
    // Two points: the top corners' neighbours; the corners (0, 0) and (W, H) and the filled-in vertices stay.
    const std::vector<vec2> points{{100.0f, 0.0f}, {0.0f, 50.0f}};
    ASSERT_TRUE(s.image->BuildFromPoints(points, 100.0f, 50.0f));
    ASSERT_EQ(s.image->GetRows().size(), 2u);
    ASSERT_EQ(s.image->GetRows()[0].size(), 2u);
    EXPECT_EQ(s.image->GetRows()[0][0].source, 2) << "(0, 0) is no given point: fixed";
    EXPECT_EQ(s.image->GetRows()[0][1].source, 0);
    EXPECT_EQ(s.image->GetRows()[1][0].source, 1);
    EXPECT_EQ(s.image->GetRows()[1][1].source, 2);
    ASSERT_TRUE(s.image->UpdatePositions({{110.0f, -5.0f}, {-3.0f, 52.0f}}));
    const SGfxMeshBuilder& mesh = s.Mesh();
    EXPECT_EQ(mesh.positions[0], (vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(mesh.positions[1], (vec3{110.0f, -5.0f, 0.0f}));
    EXPECT_EQ(mesh.positions[2], (vec3{100.0f, 50.0f, 0.0f}));
    EXPECT_EQ(mesh.positions[3], (vec3{-3.0f, 52.0f, 0.0f}));
    EXPECT_FLOAT_EQ(mesh.texCoords[2], 1.0f) << "the texture stays where the build put it";
    EXPECT_FLOAT_EQ(mesh.texCoords[3], 0.0f);
}

TEST(VertexImage, NearRowsJoinAndTheBorderRowsNeverDo)
{
    SImage s;
    // y 40 and 47 are one row; y 3 is not the row of 0, and 97 not the row of 100.
    const std::vector<vec2> points{{0.0f, 3.0f},  {100.0f, 3.0f},  {0.0f, 40.0f}, {100.0f, 47.0f},
                                   {0.0f, 97.0f}, {100.0f, 97.0f}, {100.0f, 0.0f}, {0.0f, 100.0f}};
    ASSERT_TRUE(s.image->BuildFromPoints(points, 100.0f, 100.0f));
    const auto& rows = s.image->GetRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0][0].y, 0.0f);
    EXPECT_EQ(rows[1][0].y, 3.0f);
    EXPECT_EQ(rows[2][0].y, 40.0f);
    EXPECT_EQ(rows[2][1].y, 47.0f);
    EXPECT_EQ(rows[3][0].y, 97.0f);
    EXPECT_EQ(rows[4][0].y, 100.0f);
}

TEST(VertexImage, MissingColumnsAreFilledInAsFixedVertices)
{
    SImage s;
    // The middle point makes a column at x 50 in every row.
    const std::vector<vec2> points{{100.0f, 0.0f}, {50.0f, 30.0f}, {0.0f, 30.0f}, {100.0f, 30.0f}, {0.0f, 60.0f}};
    ASSERT_TRUE(s.image->BuildFromPoints(points, 100.0f, 60.0f));
    const auto& rows = s.image->GetRows();
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows)
    {
        ASSERT_EQ(row.size(), 3u);
        EXPECT_EQ(row[1].x, 50.0f);
    }
    EXPECT_EQ(rows[0][1].source, -1);
    EXPECT_EQ(rows[0][1].y, 0.0f) << "a filled-in vertex takes the y of its neighbour";
    EXPECT_EQ(rows[1][1].source, 1);
    EXPECT_EQ(s.image->GetCellCount(), 4u);
}

TEST(VertexImage, TwoPointsAtOnePlaceMakeOneVertexMovedByTheFirst)
{
    SImage s;
    const std::vector<vec2> points{{100.0f, 0.0f}, {0.0f, 50.0f}, {100.0f, 0.0f}};
    ASSERT_TRUE(s.image->BuildFromPoints(points, 100.0f, 50.0f));
    ASSERT_EQ(s.image->GetRows()[0].size(), 2u);
    EXPECT_EQ(s.image->GetRows()[0][1].source, 0);
}

TEST(VertexImage, AnIrregularGridGivesUpTheDrawable)
{
    SImage s;
    // The top row has columns at 50 and 58, the bottom row one at 54 that counts as both: the completion
    // finds every column present, and the rows stay of unequal length.
    const std::vector<vec2> points{{50.0f, 0.0f}, {58.0f, 0.0f}, {100.0f, 0.0f}, {54.0f, 60.0f}, {0.0f, 60.0f}};
    EXPECT_FALSE(s.image->BuildFromPoints(points, 100.0f, 60.0f));
    EXPECT_TRUE(s.image->GetRows().empty());
    EXPECT_EQ(s.image->GetDrawable(), nullptr);
    EXPECT_FALSE(s.image->UpdatePositions(points));
    EXPECT_FALSE(s.image->BuildFromPoints(points, 100.0f, 60.0f));
}

TEST(VertexImage, MoreCellsThanSixteenBitIndicesAddressFail)
{
    {
        SImage s;
        // 128 x 128 cells: 16,384.
        EXPECT_FALSE(s.image->BuildFromPoints(Lattice(128, 128, 2560.0f, 2560.0f), 2560.0f, 2560.0f));
        EXPECT_EQ(s.image->GetDrawable(), nullptr);
    }
    {
        SImage s;
        // 129 x 127 cells: 16,383, each quad's last index 65,531.
        ASSERT_TRUE(s.image->BuildFromPoints(Lattice(129, 127, 2580.0f, 2540.0f), 2580.0f, 2540.0f));
        EXPECT_EQ(s.image->GetCellCount(), 16383u);
        EXPECT_EQ(s.Mesh().indices.back(), 65531);
    }
}

// y values in a chain of steps below 10 pixels are no order a sort can use when compared pairwise within
// the tolerance: rows are made first, each y joining the row of the one before it, then sorted by x.
TEST(VertexImage, AChainOfNearRowsIsOneRowSortedByX)
{
    SImage s;
    std::vector<vec2> points;
    for (int i = 0; i < 200; ++i)
        points.push_back(vec2{static_cast<float>((i * 37) % 200) + 0.5f, 20.0f + 0.2f * static_cast<float>(i)});
    points.push_back(vec2{100.0f, 0.0f});
    points.push_back(vec2{100.0f, 300.0f});
    s.image->Build(points, 300.0f, 300.0f);
    const auto& rows = s.image->GetRows();
    ASSERT_EQ(rows.size(), 3u);
    // The given points in the row, in order of x (the filled-in border columns stand where the walk put them).
    float last = -1.0f;
    size_t given = 0;
    for (const SVertexImageVertex& vertex : rows[1])
    {
        if (vertex.source < 0 || vertex.source >= 200)
            continue;
        EXPECT_LT(last, vertex.x);
        last = vertex.x;
        ++given;
    }
    EXPECT_EQ(given, 200u);
}

TEST(VertexImage, ARegularGridComesOutTheSameAsFromTheSortedPoints)
{
    std::vector<vec2> shuffled = Lattice(5, 4, 300.0f, 200.0f);
    std::vector<vec2> reversed(shuffled.rbegin(), shuffled.rend());
    SImage a;
    SImage b;
    a.image->Build(shuffled, 300.0f, 200.0f);
    b.image->Build(reversed, 300.0f, 200.0f);
    ASSERT_EQ(a.image->GetRows().size(), 5u);
    for (size_t r = 0; r < 5; ++r)
    {
        ASSERT_EQ(a.image->GetRows()[r].size(), 6u);
        for (size_t j = 0; j < 6; ++j)
        {
            EXPECT_EQ(a.image->GetRows()[r][j].x, b.image->GetRows()[r][j].x);
            EXPECT_EQ(a.image->GetRows()[r][j].y, b.image->GetRows()[r][j].y);
        }
    }
}

TEST(VertexImage, NothingIsBuiltWithoutPointsOrADrawable)
{
    SImage s;
    EXPECT_FALSE(s.image->BuildFromPoints({}, 100.0f, 100.0f));
    CVertexImage bare(nullptr);
    EXPECT_FALSE(bare.BuildFromPoints({{1.0f, 1.0f}}, 100.0f, 100.0f));
    EXPECT_FALSE(bare.UpdatePositions({{1.0f, 1.0f}}));
}
} // namespace Tovra::Test

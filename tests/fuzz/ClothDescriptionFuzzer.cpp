// Cloth point descriptions: the input's first two bytes choose the cloth's size and whether the text is the
// relative or the absolute description, the rest is the text (numbers, separators, backslash-n, hundreds
// of lines). It is read into control points, their bases are held inside the rectangle as the cloth holds
// them, and the vertex image is built over them and moved by their waves. A point always has a position and
// one whole wave; the grid is either regular and within the 16-bit indices, or refused with its drawable.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Physics/CCloth2D.h"
#include "core/Source/Physics/CVertexImage.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
constexpr size_t kClothFuzzHeader = 2;

std::string ClothSeed(uint8_t size, bool relative, const std::string& text)
{
    return std::string{static_cast<char>(size), static_cast<char>(relative ? 1 : 0)} + text;
}

// A lattice in the description format, one line a point, the lines joined as the editor saves them.
std::string LatticeText(int columns, int rows, const char* joint)
{
    std::string text = "relpos_x, relpos_y;   x_amp; x_speed; x_shift;   y_amp; y_speed; y_shift";
    for (int i = 0; i <= rows; ++i)
    {
        for (int j = 0; j <= columns; ++j)
        {
            text += joint;
            text += std::to_string(static_cast<float>(j) / static_cast<float>(columns)) + ", " +
                    std::to_string(static_cast<float>(i) / static_cast<float>(rows)) + "; \t" +
                    std::to_string(j % 7) + "; 1.5; " + std::to_string(i) + "; \t3; 0.5; 0";
        }
    }
    return text;
}

void CheckGrid(const CVertexImage& image, const SGfxMeshBuilder& mesh, bool built, size_t points)
{
    if (!built)
    {
        TV_FUZZ_CHECK(image.GetRows().empty() || image.GetDrawable(), "a refused grid holds no rows");
        return;
    }
    const auto& rows = image.GetRows();
    for (const auto& row : rows)
    {
        TV_FUZZ_CHECK(row.size() == rows.front().size(), "a built grid's rows are of one length");
        for (const SVertexImageVertex& vertex : row)
        {
            TV_FUZZ_CHECK(vertex.source >= -1 && vertex.source <= static_cast<int32_t>(points),
                          "a vertex moves with a given point or is fixed");
            TV_FUZZ_CHECK(vertex.u >= 0.0f && vertex.u <= 1.0f && vertex.v >= 0.0f && vertex.v <= 1.0f,
                          "points held inside the rectangle map inside the texture");
        }
    }
    const uint32_t cells = image.GetCellCount();
    TV_FUZZ_CHECK(cells <= CVertexImage::kMaxCells, "16-bit indices address every cell");
    TV_FUZZ_CHECK(mesh.positions.size() == 4u * cells, "four vertices a cell");
    TV_FUZZ_CHECK(mesh.indices.size() == 6u * cells, "two triangles a cell");
    for (const uint16_t index : mesh.indices)
        TV_FUZZ_CHECK(index < mesh.positions.size(), "indices address the cell's own vertices");
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // The cloth's own default texts.
    const CCloth2D cloth;
    std::vector<std::string> seeds{ClothSeed(40, true, cloth.GetRelativeDescription())};
    seeds.push_back(ClothSeed(40, false, "pos_x, pos_y;\tx_amp; x_speed; x_shift;\ty_amp; y_speed; y_shift"));
    seeds.push_back(ClothSeed(20, true, LatticeText(4, 3, "\\n")));
    seeds.push_back(ClothSeed(90, true, LatticeText(20, 20, "\n")));
    // Hundreds of lines, some in chains of near rows, some beyond the rectangle: their grid (90 rows of some
    // 300 columns) is past what 16-bit indices address. Thousands made every input of the run tens of
    // kilobytes long, each some milliseconds, and found nothing these do not.
    std::string many;
    for (int i = 0; i < 400; ++i)
        many += std::to_string((i * 37) % 401) + ";" + std::to_string(20 + (i % 90) * 3) + ";;" +
                std::to_string(i % 5) + ",1," + std::to_string(i) + "\\n";
    seeds.push_back(ClothSeed(60, false, many));
    seeds.push_back(ClothSeed(255, false, "0,0\n\n;,;\n1e9;-1e9;nan;inf\n0.5;0.5;0;0;0;0;0;0;2;3\n"));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kClothFuzzHeader || size > Fuzz::kMaxInputSize)
        return 0;
    const float width = 10.0f + 8.0f * static_cast<float>(data[0]);
    const float height = 10.0f + 4.0f * static_cast<float>(data[0] ^ 0x5a);
    const bool relative = (data[1] & 1) != 0;
    const std::string text(reinterpret_cast<const char*>(data) + kClothFuzzHeader, size - kClothFuzzHeader);

    CCloth2D cloth;
    cloth.ParsePointDescription(text);
    const std::vector<CCloth2D::SControlPoint>& points = cloth.GetControlPoints();
    std::vector<vec2> bases;
    bases.reserve(points.size());
    for (const CCloth2D::SControlPoint& point : points)
    {
        TV_FUZZ_CHECK(point.size() >= 8, "a control point has a position and one whole wave");
        float x = relative ? point[0] * width : point[0];
        float y = relative ? point[1] * height : point[1];
        // As the cloth holds its bases: a coordinate that is no number ends on the far border.
        x = x < width ? x : width;
        x = x > 0.0f ? x : 0.0f;
        y = y < height ? y : height;
        y = y > 0.0f ? y : 0.0f;
        bases.push_back(vec2{x, y});
    }

    auto drawable = std::make_shared<CGfxAnimatedCustom2D>();
    CVertexImage image(drawable);
    const bool built = image.BuildFromPoints(bases, width, height);
    TV_FUZZ_CHECK(built || !image.GetDrawable() || bases.empty(), "a refused grid gives up its drawable");
    CheckGrid(image, drawable->GetMesh(), built, bases.size());
    if (!built)
        return 0;
    // Two frames of waves move the vertices in place.
    const size_t vertices = drawable->GetMesh().positions.size();
    for (const float t : {0.5f, 1.25f})
    {
        std::vector<vec2> moved = bases;
        for (size_t i = 0; i < points.size(); ++i)
            moved[i] = moved[i] + cloth.WaveOffset(points[i], t);
        TV_FUZZ_CHECK(image.UpdatePositions(moved), "a built grid moves");
        TV_FUZZ_CHECK(drawable->GetMesh().positions.size() == vertices, "moving keeps the vertex count");
    }
    return 0;
}

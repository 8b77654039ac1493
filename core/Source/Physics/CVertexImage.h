#pragma once
// A textured grid of quads over the control points of a cloth: the points are arranged into rows and
// columns (coordinates within 10 pixels count as one, the rectangle's border only as itself), missing grid
// vertices are filled in as fixed ones, and every cell becomes a quad of its own. Afterwards only the
// vertices move, following their points, while the texture coordinates stay, so the texture bends.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class IGfxAnimatedCustom2D;

struct SVertexImageVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    // The control point that moves the vertex; negative or past the point list: a fixed vertex.
    int32_t source = -1;
};

// Whether two coordinates count as one: equal, or within 10 pixels unless either lies on the border (0 or
// the edge), which equals only itself.
bool NearlyEqualCoordinate(float a, float b, float edge);

class CVertexImage
{
public:
    // Quads of four vertices each, addressed by 16-bit indices.
    static constexpr uint32_t kMaxCells = 16383;

    explicit CVertexImage(std::shared_ptr<IGfxAnimatedCustom2D> drawable);
    virtual ~CVertexImage() = default;

    void Build(const std::vector<vec2>& points, float width, float height);
    // False, with the rows and the drawable given up, when the rows are not all of one length or hold more
    // cells than the indices can address.
    bool Validate();
    void ComputeTexCoords(float width, float height);
    void BuildGeometry(bool rebuild);
    bool UpdatePositions(const std::vector<vec2>& points);
    bool BuildFromPoints(const std::vector<vec2>& points, float width, float height);

    const std::vector<std::vector<SVertexImageVertex>>& GetRows() const { return m_Rows; }
    const std::shared_ptr<IGfxAnimatedCustom2D>& GetDrawable() const { return m_Drawable; }
    uint32_t GetCellCount() const;

private:
    void CompleteGrid(float width);
    void Fail();

    std::shared_ptr<IGfxAnimatedCustom2D> m_Drawable;
    std::vector<std::vector<SVertexImageVertex>> m_Rows;
    // The last build found more cells than the indices can address.
    bool m_Oversized = false;
};
} // namespace Tovra

/*
 * Turns loose points into a complete grid of rows and columns and draws each cell as a textured
 * quad. Build sorts the points into rows, and CompleteGrid adds the vertices that rows lack so
 * that they can pair up. The order is Build, Validate, ComputeTexCoords, then BuildGeometry with
 * rebuild, as BuildFromPoints runs it; after that UpdatePositions can move the vertices without
 * changing the grid. Each vertex remembers the index of the point it came from, so updates must
 * pass the points in the order given to Build.
 */
#include "core/Source/Physics/CVertexImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"

namespace Tovra
{
namespace
{
constexpr float kCoordinateTolerance = 10.0f;

// A total order of coordinates: a coordinate that is not a number goes last.
bool CoordinateLess(float a, float b)
{
    return !std::isnan(a) && (std::isnan(b) || a < b);
}

uint64_t PointKey(const vec2& point)
{
    uint32_t x = 0;
    uint32_t y = 0;
    std::memcpy(&x, &point.x, 4);
    std::memcpy(&y, &point.y, 4);
    return static_cast<uint64_t>(x) << 32 | y;
}

struct SWorkEntry
{
    vec2 point;
    size_t row = 0;
};
} // namespace

bool NearlyEqualCoordinate(float a, float b, float edge)
{
    if (a == b)
        return true;
    // A border coordinate matches only itself, so a point near the border is not merged into it: 4
    // and 0 stay apart, while 50 and 57 count as one. The limit is strict, so a difference of
    // exactly 10 is too much.
    if (a == 0.0f || b == 0.0f || a == edge || b == edge)
        return false;
    return std::fabs(a - b) < kCoordinateTolerance;
}

CVertexImage::CVertexImage(std::shared_ptr<IGfxAnimatedCustom2D> drawable) : m_Drawable(std::move(drawable))
{
}

void CVertexImage::Build(const std::vector<vec2>& points, float width, float height)
{
    m_Rows.clear();
    m_Oversized = false;
    if (points.empty())
        return;
    std::vector<SWorkEntry> work;
    work.reserve(points.size() + 2);
    for (const vec2& point : points)
        work.push_back({point});
    // The two opposite corners make the grid span the whole rectangle even when no point lies on
    // its border.
    work.push_back({vec2{0.0f, 0.0f}});
    work.push_back({vec2{width, height}});
    // Rows first: by y, each entry joining the row of the one before it when their y count as one; then
    // by row and x. One row-and-x comparison within a tolerance is no order a sort may rely on.
    std::sort(work.begin(), work.end(),
              [](const SWorkEntry& a, const SWorkEntry& b) { return CoordinateLess(a.point.y, b.point.y); });
    // Comparing with the previous entry lets a row chain: y values of 50, 57 and 64 form one row
    // although the first and last are 14 apart. The vertices keep their own y.
    for (size_t i = 1; i < work.size(); ++i)
        work[i].row = work[i - 1].row + (NearlyEqualCoordinate(work[i].point.y, work[i - 1].point.y, height) ? 0 : 1);
    std::sort(work.begin(), work.end(),
              [](const SWorkEntry& a, const SWorkEntry& b)
              {
                  if (a.row != b.row)
                      return a.row < b.row;
                  if (a.point.x != b.point.x)
                      return CoordinateLess(a.point.x, b.point.x);
                  return CoordinateLess(a.point.y, b.point.y);
              });
    std::unordered_map<uint64_t, int32_t> sources;
    sources.reserve(points.size());
    // emplace keeps the first entry, so of several identical points the lowest index is the
    // source.
    for (size_t i = 0; i < points.size(); ++i)
        sources.emplace(PointKey(points[i]), static_cast<int32_t>(i));
    const auto sourceOf = [&](const vec2& point)
    {
        const auto found = sources.find(PointKey(point));
        // A corner that matches no given point gets an index one past the end, which
        // UpdatePositions skips, so it stays in place.
        return found != sources.end() && found->second >= 0 ? found->second : static_cast<int32_t>(points.size());
    };
    // No entry has this row number, so the first one opens a row.
    size_t row = SIZE_MAX;
    for (size_t i = 0; i < work.size(); ++i)
    {
        const vec2& point = work[i].point;
        // Equal points are neighbours after the second sort, so comparing with the previous entry
        // drops all duplicates, including a corner that was also given as a point.
        if (i > 0 && point.x == work[i - 1].point.x && point.y == work[i - 1].point.y)
            continue;
        if (work[i].row != row)
        {
            m_Rows.emplace_back();
            row = work[i].row;
        }
        m_Rows.back().push_back({point.x, point.y, 0.0f, 0.0f, sourceOf(point)});
    }
    // A completed grid has rows of one length L and (rows - 1) x (L - 1) cells: a row longer than the
    // indices allow for that many rows fails whatever else happens, so the completion stops there.
    const size_t longestAllowed = m_Rows.size() > 1 ? kMaxCells / (m_Rows.size() - 1) + 1 : SIZE_MAX;
    const auto tooLong = [&](const std::vector<SVertexImageVertex>& each) { return each.size() > longestAllowed; };
    if (std::any_of(m_Rows.begin(), m_Rows.end(), tooLong))
    {
        m_Rows.clear();
        m_Oversized = true;
        return;
    }
    CompleteGrid(width);
}

// Takes the x of each vertex as a column and makes sure that each other row has a vertex there.
// With a width of 100, rows at x 0, 50, 100 and 0, 100 meet at column 50: the second row is
// entered at 100, which lies beyond 60, so a vertex at 50 is inserted before it. Added vertices
// take the y of a neighbour and the source -1.
void CVertexImage::CompleteGrid(float width)
{
    const size_t longestAllowed = m_Rows.size() > 1 ? kMaxCells / (m_Rows.size() - 1) + 1 : SIZE_MAX;
    // Rows stay ordered by x unless a column is appended behind a border vertex; an ordered row is entered
    // where its vertices stop lying certainly left of the column, which skips only vertices the walk from
    // the left passes by.
    std::vector<char> ordered(m_Rows.size(), 1);
    for (size_t r = 0; r < m_Rows.size(); ++r)
    {
        for (size_t k = 0; k < m_Rows[r].size(); ++k)
        {
            const float x = m_Rows[r][k].x;
            const auto leftOfColumn = [x](const SVertexImageVertex& vertex)
            { return vertex.x < x && !(std::fabs(vertex.x - x) < kCoordinateTolerance); };
            for (size_t s = 0; s < m_Rows.size(); ++s)
            {
                if (s == r)
                    continue;
                std::vector<SVertexImageVertex>& other = m_Rows[s];
                size_t j = 0;
                if (ordered[s] != 0)
                    j = static_cast<size_t>(std::partition_point(other.begin(), other.end(), leftOfColumn) -
                                            other.begin());
                for (; j < other.size(); ++j)
                {
                    if (NearlyEqualCoordinate(other[j].x, x, width))
                        break;
                    if (other[j].x > x + kCoordinateTolerance)
                    {
                        other.insert(other.begin() + static_cast<std::ptrdiff_t>(j), {x, other[j].y, 0.0f, 0.0f, -1});
                        if (j > 0 && CoordinateLess(x, other[j - 1].x))
                            ordered[s] = 0;
                        break;
                    }
                }
                if (j == other.size() && !other.empty())
                {
                    other.push_back({x, other.back().y, 0.0f, 0.0f, -1});
                    // j still holds the size from before the append, so j - 1 is the vertex that
                    // used to be last. Once a row is out of order, the binary search no longer
                    // holds and the row is walked from its start.
                    if (CoordinateLess(x, other[j - 1].x))
                        ordered[s] = 0;
                }
                // Rows only grow here, so one that is too long can never pass and the work ends at
                // once.
                if (other.size() > longestAllowed)
                {
                    m_Rows.clear();
                    m_Oversized = true;
                    return;
                }
            }
        }
    }
}

uint32_t CVertexImage::GetCellCount() const
{
    if (m_Rows.size() < 2 || m_Rows[0].empty())
        return 0;
    // Two rows of 4 vertices give 3 cells. This takes the first row's length for all, so Validate
    // compares the lengths before it asks for the count.
    return static_cast<uint32_t>((m_Rows.size() - 1) * (m_Rows[0].size() - 1));
}

void CVertexImage::Fail()
{
    m_Rows.clear();
    // Without the drawable, BuildGeometry, UpdatePositions and BuildFromPoints return at their
    // first check.
    m_Drawable.reset();
}

bool CVertexImage::Validate()
{
    if (m_Oversized)
    {
        Fail();
        return false;
    }
    // Fewer than two rows enclose no cell; that counts as valid and draws nothing.
    if (m_Rows.size() < 2)
        return true;
    for (const auto& row : m_Rows)
    {
        if (row.size() != m_Rows[0].size())
        {
            Fail();
            return false;
        }
    }
    if (GetCellCount() > kMaxCells)
    {
        Fail();
        return false;
    }
    return true;
}

void CVertexImage::ComputeTexCoords(float width, float height)
{
    for (auto& row : m_Rows)
    {
        for (SVertexImageVertex& vertex : row)
        {
            // Uses the current positions, so calling it after UpdatePositions would fix the
            // texture to the moved shape.
            vertex.u = vertex.x / width;
            vertex.v = vertex.y / height;
        }
    }
}

void CVertexImage::BuildGeometry(bool rebuild)
{
    if (!m_Drawable)
        return;
    IGfxAnimatedCustom2D& drawable = *m_Drawable;
    if (rebuild)
    {
        const uint32_t cells = GetCellCount();
        drawable.Reserve(1, cells * 4, cells * 2);
        drawable.Begin(1);
    }
    else
    {
        drawable.BeginUpdate();
    }
    // Cells share no vertices: each writes its own four, and the next cell starts at base + 4. A
    // 16-bit index reaches 65536 vertices, or 16384 cells, which kMaxCells must not exceed.
    uint16_t base = 0;
    for (size_t i = 0; i + 1 < m_Rows.size(); ++i)
    {
        const auto& row = m_Rows[i];
        const auto& next = m_Rows[i + 1];
        for (size_t j = 0; j + 1 < row.size() && j + 1 < next.size(); ++j)
        {
            // The texture coordinates stay where the build put them: an update moves the vertices only.
            for (const SVertexImageVertex* vertex : {&row[j], &row[j + 1], &next[j + 1], &next[j]})
            {
                drawable.AddVertex(vertex->x, vertex->y);
                if (rebuild)
                    drawable.AddTexCoord(vertex->u, vertex->v);
            }
            if (rebuild)
                drawable.AddQuad(base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                 static_cast<uint16_t>(base + 3));
            base = static_cast<uint16_t>(base + 4);
        }
    }
    if (rebuild)
        drawable.End();
    else
        drawable.EndUpdate();
}

bool CVertexImage::UpdatePositions(const std::vector<vec2>& points)
{
    if (!m_Drawable)
        return false;
    for (auto& row : m_Rows)
    {
        for (SVertexImageVertex& vertex : row)
        {
            // The unsigned cast turns the -1 of an added vertex into 4294967295, so one comparison
            // skips both added vertices and unmatched corners.
            if (static_cast<uint32_t>(vertex.source) < points.size())
            {
                vertex.x = points[static_cast<size_t>(vertex.source)].x;
                vertex.y = points[static_cast<size_t>(vertex.source)].y;
            }
        }
    }
    BuildGeometry(false);
    return true;
}

bool CVertexImage::BuildFromPoints(const std::vector<vec2>& points, float width, float height)
{
    if (!m_Drawable || points.empty())
        return false;
    Build(points, width, height);
    // On failure Validate has already dropped the rows and the drawable, so a later call with
    // other points also returns false.
    if (!Validate())
        return false;
    ComputeTexCoords(width, height);
    BuildGeometry(true);
    return true;
}
} // namespace Tovra

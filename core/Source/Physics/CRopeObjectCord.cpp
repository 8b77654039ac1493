/*
 * Lays a rope out as a straight row of points joined by distance links, moves it, and derives the
 * ribbon drawn around it. Step runs Move for each step, which pins the ends, relaxes the links and
 * then integrates, and calls FrameRibbon once at the end to set the edge points. BuildGeometry
 * draws from those edge points, which sit at the origin until the first Step. A drawable needs one
 * call with rebuild first, since an update writes neither triangles nor texture coordinates.
 */
#include "core/Source/Physics/CRopeObjectCord.h"

#include <algorithm>
#include <cmath>

#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"

namespace Tovra
{
namespace
{
float CordDistance(const vec2& a, const vec2& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}
} // namespace

CRopeObjectCord::CRopeObjectCord(const vec2& position, float length, float width, int32_t points,
                                 int32_t iterations, int32_t stiffness, const vec2& gravity)
    : m_PointCount(std::clamp(points, 4, 500)), m_Iterations(std::clamp(iterations, 3, 50)),
      m_Stiffness(std::clamp(stiffness, 1, 4)), m_Width(std::clamp(width, 0.0f, 10000.0f)), m_Gravity(gravity)
{
    length = std::clamp(length, 0.01f, 10000.0f);
    // Both ends carry a point, so 4 points over a length of 30 leave 3 gaps of 10. The lower clamp
    // of 4 points keeps the divisor above zero.
    const float spacing = length / static_cast<float>(m_PointCount - 1);
    m_Points.resize(static_cast<size_t>(m_PointCount));
    for (int32_t j = 0; j < m_PointCount; ++j)
    {
        SCordPoint& point = m_Points[static_cast<size_t>(j)];
        point.position = vec2{position.x + static_cast<float>(j) * spacing, position.y};
        point.previous = point.position;
        point.mass = kMass;
        point.acceleration = gravity * (1.0f / kMass);
    }
    const auto link = [this](int32_t a, int32_t b)
    {
        m_Links.push_back({static_cast<uint32_t>(a), static_cast<uint32_t>(b),
                           CordDistance(m_Points[static_cast<size_t>(a)].position,
                                        m_Points[static_cast<size_t>(b)].position)});
    };
    // Rest lengths come from the straight layout, so links across several points resist bending.
    // Short chains get fewer of them: 4 points at stiffness 4 have none across 6 or 4, two across
    // 2 and three between neighbours.
    if (m_Stiffness >= 4)
        for (int32_t k = 0; k + 6 < m_PointCount; ++k)
            link(k, k + 6);
    if (m_Stiffness >= 3)
        for (int32_t k = 0; k + 4 < m_PointCount; ++k)
            link(k, k + 4);
    if (m_Stiffness >= 2)
        for (int32_t j = 1; j + 1 < m_PointCount; ++j)
            link(j - 1, j + 1);
    for (int32_t j = 1; j < m_PointCount; ++j)
        link(j - 1, j);
    m_Points.front().pinned = true;
    m_Points.back().pinned = true;
    m_Offsets.resize(m_Points.size());
}

// Inlined into the passes of a step: it runs iterations x links times a frame.
[[gnu::always_inline]] inline void CRopeObjectCord::Relax(const SCordLink& link)
{
    SCordPoint& a = m_Points[link.a];
    SCordPoint& b = m_Points[link.b];
    const vec2 d = b.position - a.position;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Two points on one spot have no direction to be pulled apart along.
    if (!(length >= kShortestLink))
        return;
    // Half the error goes to each end: at rest 10 and length 12, c is 1 long and both points move
    // 1 closer. With one end pinned the length only drops to 11, and later passes take up the
    // rest.
    const vec2 c = d * ((1.0f - link.rest / length) * 0.5f);
    if (!a.pinned)
        a.position = a.position + c;
    if (!b.pinned)
        b.position = b.position - c;
}

void CRopeObjectCord::Step(const vec2& ownEnd, const vec2& startEnd, float h, int32_t steps)
{
    // Written as !(h > 0) so that a step value that is not a number is refused as well.
    if (m_PointCount < 1 || static_cast<size_t>(m_PointCount) != m_Points.size() || !(h > 0.0f) || steps < 1)
        return;
    for (int32_t step = 0; step < steps; ++step)
        Move(ownEnd, startEnd, h);
    FrameRibbon();
}

void CRopeObjectCord::Move(const vec2& ownEnd, const vec2& startEnd, float h)
{
    m_Points.front().position = ownEnd;
    m_Points.back().position = startEnd;
    for (int32_t pass = 0; pass < m_Iterations; ++pass)
    {
        // Passes alternate direction so that corrections travel from both ends instead of
        // favouring the links relaxed last.
        if (pass % 2 == 0)
            for (const SCordLink& link : m_Links)
                Relax(link);
        else
            for (auto it = m_Links.rbegin(); it != m_Links.rend(); ++it)
                Relax(*it);
    }
    // Integrating after the passes matters: the corrections moved position but not previous, so
    // they enter the velocity here.
    for (SCordPoint& point : m_Points)
        point.Integrate(h);
}

void CRopeObjectCord::FrameRibbon()
{
    const size_t count = m_Points.size();
    for (size_t i = 0; i < count; ++i)
    {
        // The last point has no segment after it and takes the direction of the one before.
        const size_t from = i + 1 < count ? i : i - 1;
        vec2 direction = m_Points[from + 1].position - m_Points[from].position;
        const float squared = direction.x * direction.x + direction.y * direction.y;
        if (squared != 0.0f)
            direction = direction * (1.0f / std::sqrt(squared));
        m_Offsets[i] = vec2{-direction.y, direction.x} * (m_Width * 0.5f);
    }
    vec2 previous = m_Offsets[0];
    for (size_t i = 0; i < count; ++i)
    {
        // Averaging the offsets of the two segments at a point closes the ribbon at bends. The
        // first point is averaged with itself.
        const vec2 average = (m_Offsets[i] + previous) * 0.5f;
        previous = m_Offsets[i];
        m_Points[i].edgeB = m_Points[i].position + average;
        m_Points[i].edgeA = m_Points[i].position - average;
    }
}

void CRopeObjectCord::BuildGeometry(IGfxCustom2D& drawable, bool rebuild) const
{
    const size_t count = m_Points.size();
    if (rebuild)
    {
        drawable.Reserve(1, static_cast<uint32_t>(count * 2), static_cast<uint32_t>((count - 1) * 2));
        drawable.Begin(1);
    }
    else
    {
        drawable.BeginUpdate();
    }
    // The texture runs once along the rope; its coordinates never change, so an update leaves them.
    const float step = 1.0f / static_cast<float>(count - 1);
    for (size_t i = 0; i < count; ++i)
    {
        const float u = step * static_cast<float>(i);
        drawable.AddVertex(m_Points[i].edgeA);
        if (rebuild)
            drawable.AddTexCoord(u, 0.0f);
        drawable.AddVertex(m_Points[i].edgeB);
        if (rebuild)
            drawable.AddTexCoord(u, 1.0f);
    }
    if (rebuild)
    {
        for (size_t i = 0; i + 1 < count; ++i)
        {
            // Point i owns vertices 2i (edge A) and 2i + 1 (edge B). For the first segment b is 2,
            // giving triangles 1, 0, 2 and 1, 2, 3.
            const auto b = static_cast<uint16_t>(2 + 2 * i);
            drawable.AddTriangle(static_cast<uint16_t>(b - 1), static_cast<uint16_t>(b - 2), b);
            drawable.AddTriangle(static_cast<uint16_t>(b - 1), b, static_cast<uint16_t>(b + 1));
        }
        drawable.End();
    }
    else
    {
        drawable.EndUpdate();
    }
}
} // namespace Tovra

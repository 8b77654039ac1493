#pragma once
// The simulation of a rope or hose: a chain of points moved by position-based (Verlet) integration and held
// together by distance links, its two end points pinned to where the rope's ends are, and the ribbon around
// it written into a custom drawable as a strip of triangles. The step value is no time: every frame steps by
// the same value.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class IGfxCustom2D;

struct SCordPoint
{
    vec2 position{0.0f, 0.0f};
    vec2 previous{0.0f, 0.0f};
    vec2 edgeA{0.0f, 0.0f};
    vec2 edgeB{0.0f, 0.0f};
    vec2 acceleration{0.0f, 0.0f};
    float mass = 3.0f;
    bool pinned = false;

    // Verlet with velocity damping 0.8; the acceleration is taken once by the step, not its square, which
    // is what the step values content tunes for expect.
    void Integrate(float dt)
    {
        if (pinned)
            return;
        const vec2 velocity = (position - previous) * 0.8f + acceleration * dt;
        previous = position;
        position = position + velocity;
    }
};

struct SCordLink
{
    uint32_t a = 0;
    uint32_t b = 0;
    float rest = 0.0f;
};

class CRopeObjectCord
{
public:
    static constexpr float kMass = 3.0f;
    // Links between points closer than this are skipped: their direction is undefined.
    static constexpr float kShortestLink = 1e-6f;

    CRopeObjectCord(const vec2& position, float length, float width, int32_t points, int32_t iterations,
                    int32_t stiffness, const vec2& gravity);

    // Moves the points that many steps, then frames the ribbon around where they came to rest: the edges
    // follow from the points alone and feed nothing back, so a settle of many steps frames it once.
    void Step(const vec2& ownEnd, const vec2& startEnd, float h, int32_t steps = 1);
    // The ribbon as a triangle list; without rebuild the existing vertices are overwritten in place.
    void BuildGeometry(IGfxCustom2D& drawable, bool rebuild) const;

    const std::vector<SCordPoint>& GetPoints() const { return m_Points; }
    const std::vector<SCordLink>& GetLinks() const { return m_Links; }
    int32_t GetIterations() const { return m_Iterations; }
    int32_t GetStiffness() const { return m_Stiffness; }
    float GetWidth() const { return m_Width; }

private:
    void Relax(const SCordLink& link);
    void Move(const vec2& ownEnd, const vec2& startEnd, float h);
    void FrameRibbon();

    std::vector<SCordPoint> m_Points;
    std::vector<SCordLink> m_Links;
    int32_t m_PointCount = 0;
    int32_t m_Iterations = 0;
    int32_t m_Stiffness = 0;
    float m_Width = 0.0f;
    vec2 m_Gravity{0.0f, 0.0f};
    // The ribbon's half-width offsets, kept between steps so a step allocates nothing.
    std::vector<vec2> m_Offsets;
};
} // namespace Tovra
